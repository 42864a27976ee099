// A display of the response statistics in the graphics window of the main
// window (Windows build, under Wine with a virtual display): the long-term
// responses of a unit heave, made in line mode, are displayed against the
// probability by a command file of the window-mode program. The picture of
// the main window stays in the build folder to be looked at.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/window_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;
using sessiontest::OpenedModel;
using sessiontest::WindowFact;
using sessiontest::WindowRun;

class WindowModeDisplay : public WindowRun {};

TEST_F(WindowModeDisplay, LongTermResponsesAreDrawnInTheGraphicsWindow) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("disp");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  const std::string tf = "USER-SPECIFIED ZERO-SPEED 0 ( 0 0.01 1 0  0 10 1 0 )\n";
  KorvelResult r = Run(folder, "M", "NEW",
                       "CREATE RESPONSE-VARIABLE HEAVE 'Unit heave' " + tf +
                           "CREATE RESPONSE-VARIABLE HV2 'Unit heave' " + tf + "FILE EXIT\n",
                       "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  Environment(In(folder, "M.MOD"), 1.0f, true);
  r = Run(folder, "M", "OLD",
          "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
          "CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT HV2 0\n"
          "FILE EXIT\n",
          "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  const int code =
      RunWindow(folder, "M", "OLD", "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE HV2 ) 0 LOG-Q 0\n",
                Looked(folder), "/MENUFILE=respstat.mnu");
  const std::string log = korvel::testing::ReadFile(In(folder, "script.txt.log"));
  const std::string facts = "\n" + korvel::testing::ReadFile(In(folder, "facts.txt"));
  ASSERT_EQ(code, 0) << log << korvel::testing::ReadFile(In(folder, "err.txt")) << facts;
  const std::string output = WindowFact(facts, "output");
  EXPECT_NE(output.find("DISPLAY LONG-TERM-RESPONSE"), std::string::npos) << facts;
  EXPECT_EQ(output.find("ERROR"), std::string::npos) << facts;
  {
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_EQ(OpenedModel::Text("DISPLAY ACTION"), "Dis+LTR+RVa+Acc");
  }
  // The graph in the graphics window: its frame, axes, texts and two curves
  // drawn on the black background.
  const std::string graphics = WindowFact(facts, "graphics");
  ASSERT_NE(graphics, "none") << facts;
  ASSERT_NE(graphics, "<missing>") << facts;
  const std::map<std::string, long> pixels = sessiontest::Counts(korvel::testing::ReadFile(In(folder, "main.txt")));
  ASSERT_FALSE(pixels.empty()) << log;
  EXPECT_GT(pixels.at("black"), 10000) << "the background";
  long drawn = 0;
  for (const auto& [name, count] : pixels) {
    if (name != "black") drawn += count;
  }
  EXPECT_GT(drawn, 1000) << "the graph's lines and texts";
  ASSERT_TRUE(std::filesystem::exists(In(folder, "main.png"))) << log;
  Keep(In(folder, "main.png"), "korvel_window", "long-term-responses.png");
}

}  // namespace
}  // namespace korvel

#endif  // _WIN32
