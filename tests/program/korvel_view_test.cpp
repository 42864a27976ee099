// VIEW through the real program in line mode, as a user types it: every
// VIEW button refuses with its reason before a display, so a pick can no
// longer stop the program; a button does only its own action (no FRAME
// follows a rotation, no PAN follows a FRAME); a rotation without a typed
// angle turns by the remembered one; and a zoom, which needs two points
// marked in a graphics window, is refused in line mode.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

class KorvelView : public KorvelRun {
 protected:
  // The example's panel transferred, then LINES, then a plot of the display
  // to P.PS when PLOT is among them.
  KorvelResult RunView(const std::string& folder, const std::string& lines) {
    const std::string commands = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                 "/' 'PANEL' VKB\n"
                                 "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n" +
                                 lines + "FILE EXIT\n";
    return Run(folder, "EXA", "NEW", commands);
  }
  // The plot file of FOLDER without its creation date.
  static std::string Plot(const std::string& folder) {
    std::string text = ReadFile(In(folder, "P.PS"));
    const std::size_t at = text.find("%%CreationDate:");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
    return text;
  }
};

constexpr const char* kPlot = "SET PLOT ON POSTSCRIPT A4 './' 'P'\nPLOT\n";

TEST_F(KorvelView, EveryButtonBeforeADisplayIsRefusedWithItsReasonAndStopsTheCommandFile) {
  for (const char* button : {"ZOOM-IN", "ZOOM-OUT", "PAN", "FRAME", "ROTATE-UP", "ROTATE-TO", "POSITION"}) {
    SCOPED_TRACE(button);
    const std::string folder = Folder(std::string("before-") + button);
    const KorvelResult r = RunView(folder, std::string("VIEW ") + button + "\nPRINT RUN-OVERVIEW\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(
        InOrder(r.out, {std::string("VIEW ") + button, "No display is currently selected.", "use DISPLAY first."}))
        << r.out;
    EXPECT_EQ(r.out.find("Mark point"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Programming error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("PRINT RUN-OVERVIEW"), std::string::npos) << "the rest of the file is not run\n" << r.out;
    const std::string log = ReadFile(In(folder, "KORVEL.MLG"));
    EXPECT_EQ(log.find("VRAX ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WINDUP"), std::string::npos) << log;
  }
}

TEST_F(KorvelView, EachButtonAfterADisplayDoesItsOwnActionOnly) {
  const std::string display = "DISPLAY SUPERELEMENTS\n";
  struct Case {
    const char* name;
    std::string lines;
  };
  const Case cases[] = {
      {"plain", display},
      {"up", display + "VIEW ROTATE-UP\n"},
      {"up-framed", display + "VIEW ROTATE-UP\nVIEW FRAME\n"},
      {"up-typed", display + "VIEW UP-ANGLE 10\nVIEW ROTATE-UP\n"},
      {"up-typed-20", display + "VIEW UP-ANGLE 20\nVIEW ROTATE-UP\n"},
  };
  std::map<std::string, std::string> plots;
  for (const Case& c : cases) {
    const std::string folder = Folder(c.name);
    const KorvelResult r = RunView(folder, c.lines + kPlot);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.out;
    EXPECT_EQ(r.out.find("Mark point"), std::string::npos) << c.name << "\n" << r.out;
    EXPECT_EQ(r.out.find("Programming error"), std::string::npos) << c.name << "\n" << r.out;
    plots[c.name] = Plot(folder);
    ASSERT_NE(plots[c.name].find("stroke"), std::string::npos) << c.name;
  }
  // The rotation turns the view by the remembered 10 degrees, as by a typed
  // 10 and unlike a typed 20; no FRAME follows it, so a FRAME asked for
  // changes the view again.
  EXPECT_NE(plots["up"], plots["plain"]);
  EXPECT_EQ(plots["up"], plots["up-typed"]);
  EXPECT_NE(plots["up"], plots["up-typed-20"]);
  EXPECT_NE(plots["up"], plots["up-framed"]);
  // The typed angle is journalled with its command, the button alone after it.
  const std::string journal = JournalBody(ReadFile(In(Folder("up-typed-20"), "EXA.JNL")));
  EXPECT_TRUE(InOrder(journal, {"VIEW UP-ANGLE 20\n", "VIEW ROTATE-UP\n", "PLOT\n"})) << journal;
}

TEST_F(KorvelView, AZoomOrPanInLineModeIsRefusedForWantOfAGraphicsWindow) {
  for (const char* button : {"ZOOM-IN", "ZOOM-OUT", "PAN"}) {
    SCOPED_TRACE(button);
    const std::string folder = Folder(std::string("line-") + button);
    const KorvelResult r = RunView(folder, std::string("DISPLAY SUPERELEMENTS\nVIEW ") + button + "\n" + kPlot);
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {std::string("VIEW ") + button, "Points cannot be marked in line mode"})) << r.out;
    EXPECT_EQ(r.out.find("Mark point"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Opened plot file"), std::string::npos) << "the rest of the file is not run\n" << r.out;
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
