// The HP-GL pen-plotter driver: plot files of the five families, pens,
// paper and labels per model, and online plotters on a serial line, where
// the driver reads replies, waits for the operator and gives up on a
// plotter that does not answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "graphics/drivers/hpgl_plotter.h"
#include "tests/graphics/cgm_hpgl/driver_fixture.h"
#include "tests/graphics/cgm_hpgl/hpgl_decoder.h"
#ifndef _WIN32
#include "tests/graphics/cgm_hpgl/plotter_fake.h"
#endif

namespace korvel::plottest {
namespace {

struct Model {
  int32_t number;
  Entry entry;
  int32_t option5;
  const char* name;
};
const Model kModels[] = {{4, DRHP04, 0, "7475"},     {9, DRHP09, 0, "7470"},  {18, DRHP18, 0, "7580"},
                         {18, DRHP18, 9001, "9001"}, {80, DRHP80, 0, "7550"}, {83, DRHP83, 0, "7440"}};

class PlotterTest : public DriverTest {
 protected:
  // Opens NUMBER into a new plot file (option 3 = 1: file mode).
  void OpenFile(Entry e, int32_t number, int32_t option4 = 0, int32_t option5 = 0) {
    Open(e, number, {CreateFile("plot-" + std::to_string(number) + ".HPGL"), 0, 1, option4, option5});
  }
  void BeginPicture(Entry e) {
    Kernel().words[0] = 10 + 16;
    Kernel().wordCount = 1;
    int32_t fc = kDriverExecute;
    e(fc);
  }
  void EndPicture(Entry e) {
    Kernel().words[0] = 10;
    Kernel().wordCount = 1;
    int32_t fc = kDriverExecute;
    e(fc);
  }
  std::string Written(Entry e) {
    Inquire(e, 71);
    return Bytes();
  }
};

TEST_F(PlotterTest, ALineAfterAMoveStartsAbsoluteAndContinuesRelative) {
  OpenFile(DRHP80, 80);
  BeginPicture(DRHP80);
  const std::size_t start = Written(DRHP80).size();
  // 7550 on A3 (paper code 3): S = 10870 plotter units
  Move(DRHP80, 0.1f, 0.1f);
  Draw(DRHP80, 0.2f, 0.1f);
  Draw(DRHP80, 0.2f, 0.2f);
  Move(DRHP80, 0.3f, 0.3f);
  Draw(DRHP80, 0.4f, 0.3f);
  Run(DRHP80, 8, 1, 2);  // dots
  Draw(DRHP80, 0.5f, 0.3f);
  EXPECT_EQ(Written(DRHP80).substr(start), "SP1PUPA1087,1087LTPDPR1087,0,0,1087PU,1087,1087PD,1087,0PU,1087,0PD,0,0");
}

TEST_F(PlotterTest, RollFeedAdvancesWithAhOnPageChangeAndAtTheEnd) {
  OpenFile(DRHP18, 18, 1, 9001);
  BeginPicture(DRHP18);
  Move(DRHP18, 0.1f, 0.1f);
  Draw(DRHP18, 0.2f, 0.1f);
  Run(DRHP18, 8, 4, 0);  // page control: the change waits for the next drawing
  std::string file = Written(DRHP18);
  EXPECT_EQ(file.find("AH;"), std::string::npos);
  Move(DRHP18, 0.1f, 0.1f);
  file = Written(DRHP18);
  EXPECT_NE(file.find("AH;"), std::string::npos);
  Code(DRHP18, kDriverTerminate);
  file = Bytes();
  EXPECT_EQ(file.substr(file.size() - 8), "SPAH;\x1b.)");
  // A sheet-fed 7580 unloads its sheet with NR instead.
  ResetHpglPlotterState();
  GsCloseFile(descriptor_);
  OpenFile(DRHP18, 18, 1, 0);
  Code(DRHP18, kDriverTerminate);
  file = Bytes();
  EXPECT_EQ(file.substr(file.size() - 8), "SPNR;\x1b.)");
}

TEST_F(PlotterTest, CharacterSetsAndNationalCharactersFollowTheModel) {
  const struct {
    int32_t number;
    Entry entry;
    const char* set;
    const char* label;
  } cases[] = {{9, DRHP09, "3", "\\[A|_ _"}, {18, DRHP18, "32", "[\\]_"}};
  for (const auto& c : cases) {
    ResetHpglPlotterState();
    if (descriptor_ > 0) GsCloseFile(descriptor_);
    OpenFile(c.entry, c.number, 1);
    BeginPicture(c.entry);
    Run(c.entry, 8, 12, 2);  // character set index 2
    Move(c.entry, 0.1f, 0.1f);
    Second(c.entry, 0.5f, 0.1f);
    Reference(c.entry, 0.1f, 0.15f);
    Text(c.entry, "[\\]_");
    const HpglDecoded d = DecodeHpgl(Written(c.entry));
    ASSERT_TRUE(d.error.empty()) << d.error;
    ASSERT_FALSE(ParamsOf(d, "CS").empty());
    EXPECT_EQ(ParamsOf(d, "CS").back(), c.set) << c.number;
    ASSERT_FALSE(ParamsOf(d, "LB").empty());
    // index 2 on the older models: "[" prints as "\", "\" as "[", "]" as
    // "A" with "|", "_" as a blank and "_"
    EXPECT_EQ(ParamsOf(d, "LB").back(), c.number == 9 ? "\\[A| _" : "[\\]_") << c.number;
  }
}

TEST_F(PlotterTest, LabelsCannotEndEarlyOrCarryEscapes) {
  OpenFile(DRHP80, 80);
  BeginPicture(DRHP80);
  Move(DRHP80, 0.1f, 0.1f);
  Second(DRHP80, 0.5f, 0.1f);
  Reference(DRHP80, 0.1f, 0.15f);
  Text(DRHP80, std::string("T\x03"
                           "1\x07"
                           "2\x1b.(",
                           8));
  const HpglDecoded d = DecodeHpgl(Written(DRHP80));
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_EQ(ParamsOf(d, "LB").back(), "T?1?2?.(");
}

TEST_F(PlotterTest, EveryModelsPlotFileDecodesAndRenders) {
  for (const Model& m : kModels) {
    ResetHpglPlotterState();
    if (descriptor_ > 0) GsCloseFile(descriptor_);
    OpenFile(m.entry, m.number, m.number == 83 ? 1 : 0, m.option5);
    BeginPicture(m.entry);
    Run(m.entry, 4, 6, 1, {PutReal(0.02f)});
    Move(m.entry, 0.05f, 0.05f);
    for (auto [x, y] : {std::pair{1.35f, 0.05f}, {1.35f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}}) Draw(m.entry, x, y);
    Run(m.entry, 11, 0, 1, {2});
    Run(m.entry, 8, 1, 4);
    Move(m.entry, 0.2f, 0.2f);
    Draw(m.entry, 0.8f, 0.6f);
    Run(m.entry, 8, 1, 1);
    Move(m.entry, 0.5f, 0.3f);
    Draw(m.entry, 0.5f, 0.3f);
    Second(m.entry, 0.5f, 0.3f);
    Reference(m.entry, 0.6f, 0.3f);
    Run(m.entry, 8, 8, 0);
    Move(m.entry, 1.0f, 0.5f);
    Run(m.entry, 8, 0, 3);
    Run(m.entry, 11, 0, 1, {1});
    Move(m.entry, 0.2f, 0.75f);
    Second(m.entry, 0.9f, 0.75f);
    Reference(m.entry, 0.2f, 0.85f);
    Text(m.entry, std::string("MODEL ") + m.name);
    EndPicture(m.entry);
    Code(m.entry, kDriverTerminate);
    const HpglDecoded d = DecodeHpgl(Bytes());
    ASSERT_TRUE(d.error.empty()) << m.name << ": " << d.error;
    EXPECT_GE(d.segments.size(), 5u) << m.name;
    if (!HaveTool("hp2xx")) GTEST_SKIP() << "hp2xx is not installed: the plots are not rendered";
    // hp2xx reads the file as written once the device-control escapes are
    // taken out
    std::string file = Bytes(), plain;
    for (std::size_t i = 0; i < file.size(); ++i) {
      if (file[i] == 27 && i + 2 < file.size()) {
        const char k = file[i + 2];
        if (k == '(' || k == ')' || k == 'O' || k == 'L') {
          i += 2;
        } else {
          const std::size_t end = file.find(':', i);
          i = end == std::string::npos ? file.size() : end;
        }
        continue;
      }
      plain += file[i];
    }
    // hp2xx is given names relative to the run folder, the working
    // directory: it gives up on long paths.
    const std::string leaf = std::string("model-") + m.name;
    const std::string base = RunFolderText() + leaf;
    WriteFile(base + ".hpgl", plain);
    KeepPicture(base + ".hpgl", std::string("model-") + m.name + ".hpgl");
    ASSERT_EQ(Shell("hp2xx -q -m png -f '" + leaf + ".png' '" + leaf + ".hpgl' >/dev/null 2>&1"), 0) << m.name;
    ASSERT_EQ(Shell("hp2xx -q -m pbm -f '" + leaf + ".pbm' '" + leaf + ".hpgl' >/dev/null 2>&1"), 0) << m.name;
    // A paper advance makes hp2xx start a new page file (base.1.png ...):
    // the drawing is on one of them.
    long total = 0, dark = -1;
    std::string shown;
    for (const std::string& page : {std::string(""), std::string(".1"), std::string(".2")}) {
      long t = 0;
      const std::string pbm = base + page + ".pbm";
      const long k = std::filesystem::exists(pbm) ? DarkPixels(pbm, &t) : -1;
      if (k > dark) dark = k, total = t, shown = base + page + ".png";
    }
    EXPECT_GT(dark, 200) << m.name << ": the rendered plot is blank";
    EXPECT_LT(dark, total / 2) << m.name;
    if (!shown.empty()) KeepPicture(shown, std::string("model-") + m.name + ".png");
  }
}

// Online plotters: a pseudo-terminal stands in for the serial line (POSIX
// only; the Windows serial layer refuses every line).
#ifndef _WIN32
class OnlinePlotterTest : public PlotterTest {
 protected:
  int32_t Attach(FakePlotter& fake) {
    std::string error;
    const int32_t d = GrOpenPlotterLine(fake.Line(), error);
    EXPECT_GT(d, 0) << error;
    return d;
  }
};

TEST_F(OnlinePlotterTest, TheDriverReadsThePlottersReplies) {
  FakePlotter fake({{"\x1b.O", {"10"}}, {"\x1b.L", {"1024"}}, {"OH;", {"-15720,-11360,15720,11360"}}});
  GrSetPlotterWaits(2000, 0, 0);
  const int32_t line = Attach(fake);
  Open(DRHP18, 18, {line, 0, 0});  // online 7580: roll feed reported, area read
  Inquire(DRHP18, 67);
  EXPECT_EQ(Kernel().params[1], 0);
  Inquire(DRHP18, 65, {24, 1, 6, 81});
  EXPECT_FLOAT_EQ(Kernel().reals[1], 31440.0f / 22720.0f);
  EXPECT_FLOAT_EQ(Kernel().reals[4], 22720.0f * 0.000025f);
  EXPECT_EQ(fake.Answered("OH;"), 1);
  BeginPicture(DRHP18);
  Move(DRHP18, 0.0f, 0.0f);
  Draw(DRHP18, 0.1f, 0.0f);
  EndPicture(DRHP18);
  // origin shift: the unit square's corner is the area's lower left corner
  EXPECT_TRUE(fake.WaitFor("PUPA-15720,-11360")) << fake.Received();
}

TEST_F(OnlinePlotterTest, AHandLoadedPenWaitsForTheOperatorTwice) {
  // status 0 twice before the digitize key, then the point
  FakePlotter fake({{"OS;", {"0", "0", "4"}}, {"OD;", {"120,340,1"}}});
  const int32_t line = Attach(fake);
  Open(DRHP09, 9, {line, 0, 0});
  BeginPicture(DRHP09);
  Run(DRHP09, 11, 0, 1, {3});
  // The first drawing carries out the paper change (the operator puts a
  // sheet in) and then the change to pen 3 (the operator puts the pen in).
  Move(DRHP09, 0.1f, 0.1f);
  EXPECT_EQ(fake.Answered("OD;"), 2);
  EXPECT_GE(fake.Answered("OS;"), 4);
  Run(DRHP09, 11, 0, 1, {1});
  Move(DRHP09, 0.2f, 0.1f);
  Inquire(DRHP09, 71);
  EXPECT_EQ(fake.Answered("OD;"), 3);  // the hand-loaded pen goes back first
  EXPECT_TRUE(fake.WaitFor("SPDP;"));
  EXPECT_TRUE(fake.WaitFor("SPDP;OS;OD;DP;OS;OD;PA0,3820SP1")) << fake.Received();
  // the digitized point is the operator's answer
  Inquire(DRHP09, 72, {5 * 256 + 13, 1, 1, 2, 81});
  EXPECT_EQ(Kernel().words[1], 1);
  EXPECT_FLOAT_EQ(Kernel().reals[1], 120.0f / 7649.0f);
}

TEST_F(OnlinePlotterTest, APlotterThatDoesNotAnswerEndsTheWaitsWithAnError) {
  FakePlotter fake({});  // reads everything, answers nothing
  GrSetPlotterWaits(200, 3, 3);
  const int32_t line = Attach(fake);
  const auto start = std::chrono::steady_clock::now();
  Open(DRHP18, 18, {line, 0, 0});
  Inquire(DRHP18, 67);
  EXPECT_EQ(Kernel().params[1], kPlotterSilent);
  Inquire(DRHP18, 67);
  EXPECT_EQ(Kernel().params[1], 0);  // reported once
  BeginPicture(DRHP18);
  Run(DRHP18, 8, 4, 0);
  Move(DRHP18, 0.1f, 0.1f);  // a paper change would poll: the driver no longer waits
  Draw(DRHP18, 0.2f, 0.1f);
  EndPicture(DRHP18);
  Code(DRHP18, kDriverTerminate);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_TRUE(fake.WaitFor("NR;")) << fake.Received();
}

TEST_F(OnlinePlotterTest, ALineThatIsNoTerminalIsRefused) {
  std::string error;
  const std::string path = RunFolderText() + "not-a-line";
  WriteFile(path, "");
  EXPECT_LT(GrOpenPlotterLine(path, error), 0);
  EXPECT_NE(error.find("not-a-line"), std::string::npos) << error;
}

#endif  // _WIN32

}  // namespace
}  // namespace korvel::plottest
