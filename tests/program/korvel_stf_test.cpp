// DISPLAY STRESS-TRANSFER-FUNCTION through the real program on the bundled
// example, by command file: the dialog's lists offer the typed element's
// stress points and components and the model's wave directions, so a command
// names them; the curves go to a viewer file that passes the format checker,
// or to the program's own graph that PLOT puts on a PostScript page; an
// element the model does not hold and a component the element does not
// offer are refused with the reason, and the command file stops there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/session/example_hotspots.h"
#include "tests/program/curve_series.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

namespace fs = std::filesystem;

// The Ghostscript that renders the plots, or none: then the plot files are
// checked as text and the tests skip their renders.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

// The example's panel transferred; the transfer functions need no wave
// statistics or probabilities.
std::string Model() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n";
}

// The series names of a curve-plot file, in order.
std::vector<std::string> SeriesNames(const std::string& text) {
  std::vector<std::string> names;
  const std::regex name(R"re(%SERIES_NAME "([^"]*)")re");
  for (std::sregex_iterator i(text.begin(), text.end(), name), end; i != end; ++i) names.push_back((*i)[1].str());
  return names;
}

std::string CheckerFaults(const std::string& file, const std::string& folder) {
  static const bool python = std::system("python3 -c \"import sys\" > /dev/null 2>&1") == 0;
  if (!python) return {};
  const std::string out = (fs::path(folder) / "vtf_check.txt").string();
  const std::string cmd = "python3 \"" KORVEL_VTF_CHECKER "\" \"" + file + "\" > \"" + out + "\" 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string text = ReadFile(out);
  if (rc != 0 && text.empty()) text = "checker failed to run";
  return text;
}

class KorvelStf : public KorvelRun {};

// An element of the model in local axes, one of the results file and the
// mid-plane of a shell in global axes, the last two appended to the file.
TEST_F(KorvelStf, ElementCurvesGoToTheViewerFile) {
  const std::string dir = Folder("file");
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          Model() +
              "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Panel-stf' NEW FREQUENCY ELEMENT 5001 RESULT-POINT LOCAL "
              "( 1 2 ) ( SXXRE SP1 ) ( 0 90 )\n"
              "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Panel-stf' OLD PERIOD VKB-FILE 5002 ( 3 ) ( SEQ ) ( 30 )\n"
              "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Panel-stf' OLD ANGULAR-FREQUENCY ELEMENT 5003 MIDDLE-PLANE "
              "GLOBAL ( 5 ) ( SZZRE ) ( 330 )\n"
              "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(run.out, {"Display Element Stress Transfer: Function: 8 transfer functions selected",
                                "Stress transfer functions written to the VTF file Panel-stf.vtf",
                                "Display VKB File Stress Transfer: Function: 1 transfer functions selected",
                                "Display Element Stress Transfer: Function: 1 transfer functions selected"}))
      << run.out;
  EXPECT_EQ(run.out.find("Cannot match"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("No wave directions found"), std::string::npos) << run.out;

  const std::string file = In(dir, "Panel-stf.vtf");
  ASSERT_TRUE(fs::exists(file));
  const std::string text = ReadFile(file);
  // Components, then directions, then points, in the lists' order; the
  // mid-plane of the 4-node shell offers its 5 points.
  const std::vector<std::string> expected = {
      "Blk001\\Ele\\Sp1\\El5001-1\\StrP\\Loc\\WavD0.0",    "Blk001\\Ele\\Sp1\\El5001-2\\StrP\\Loc\\WavD0.0",
      "Blk001\\Ele\\Sp1\\El5001-1\\StrP\\Loc\\WavD90.0",   "Blk001\\Ele\\Sp1\\El5001-2\\StrP\\Loc\\WavD90.0",
      "Blk001\\Ele\\SxxRe\\El5001-1\\StrP\\Loc\\WavD0.0",  "Blk001\\Ele\\SxxRe\\El5001-2\\StrP\\Loc\\WavD0.0",
      "Blk001\\Ele\\SxxRe\\El5001-1\\StrP\\Loc\\WavD90.0", "Blk001\\Ele\\SxxRe\\El5001-2\\StrP\\Loc\\WavD90.0"};
  std::vector<std::string> names = SeriesNames(text);
  ASSERT_EQ(names.size(), 10u) << text;
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), expected);
  EXPECT_NE(names[8].find("\\Seq\\El5002-3\\VktData\\WavD30.0"), std::string::npos) << names[8];
  EXPECT_NE(names[9].find("\\SzzRe\\El5003-5\\MidP\\Glo\\WavD330.0"), std::string::npos) << names[9];

  // Every curve has the model's 20 frequencies; the abscissa of the first
  // request is the frequency in Hz, that of the second the period of the
  // same frequency, and the plate's out-of-plane stress is zero.
  const auto data = SeriesData(text);
  ASSERT_EQ(data.size(), 10u);
  for (const auto& curve : data) EXPECT_EQ(curve.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(data[8][i].first * data[0][i].first, 1.0, 1e-5) << i;
  for (const auto& [x, y] : data[9]) EXPECT_EQ(y, 0.0) << x;
  bool stressed = false;
  for (const auto& [x, y] : data[0]) stressed = stressed || y > 0.0;
  EXPECT_TRUE(stressed) << "the plate's largest principal stress";
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << "the file ends with its blank line (written trimmed)";
  EXPECT_EQ(CheckerFaults(file, dir), "");
}

// The curves drawn by the program itself: PLOT puts them on a PostScript
// page, each curve in its own colour with its legend.
TEST_F(KorvelStf, TheGraphOfTheCurvesIsPlotted) {
  const std::string dir = Folder("graph");
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          Model() +
              "DISPLAY STRESS-TRANSFER-FUNCTION KORVEL 'Panel-stf' NEW PERIOD ELEMENT 5001 RESULT-POINT GLOBAL "
              "( 1 3 ) ( SZZRE SP1 ) ( 0 90 )\n"
              "SET PLOT ON POSTSCRIPT A4 'stf_' 'GRAPH'\n"
              "PLOT\n"
              "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(run.out, {"8 transfer functions selected", "PLOT", "Opened plot file: stf_GRAPH.PS"})) << run.out;
  EXPECT_FALSE(fs::exists(In(dir, "Panel-stf.vtf"))) << "the graph writes no viewer file";
  const std::string ps = In(dir, "stf_GRAPH.PS");
  ASSERT_TRUE(fs::exists(ps));
  EXPECT_NE(ReadFile(ps).find("PgEnd"), std::string::npos) << "a complete page";
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string ppm = In(dir, "graph.ppm");
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r60 -sOutputFile=\"" + ppm + "\" \"" + ps +
                          "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  std::ifstream in(ppm, std::ios::binary);
  auto next = [&in]() {
    std::string t;
    while (in >> t && t[0] == '#') std::getline(in, t);
    return t;
  };
  ASSERT_EQ(next(), "P6");
  const int w = std::atoi(next().c_str()), h = std::atoi(next().c_str());
  next();
  in.get();
  std::vector<unsigned char> data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  std::map<std::tuple<int, int, int>, int> colours;
  for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
    const int r = data[i], g = data[i + 1], b = data[i + 2];
    const bool grey = r == g && g == b;
    if (!grey) ++colours[{r, g, b}];
  }
  int drawn = 0;
  for (const auto& [colour, n] : colours) drawn += n >= 100 ? 1 : 0;
  EXPECT_GE(drawn, 7) << "the curves and their legend lines in their own colours";
  // The two curves of the largest principal stress in head seas rise far
  // above the others: the first two colours, yellow and cyan, in the darker
  // shades they take on paper.
  int yellow = 0, cyan = 0;
  for (const auto& [colour, n] : colours) {
    const auto [r, g, b] = colour;
    if (std::abs(r - g) < 8 && r > 120 && r < 200 && b < 40) yellow += n;
    if (r < 40 && std::abs(g - b) < 8 && g > 150 && g < 230) cyan += n;
  }
  EXPECT_GT(yellow, 400);
  EXPECT_GT(cyan, 400);
}

// Hot spots: only the 3t/2 point is asked for, so only its curve is
// written, though the t/2 point is computed for it too. The hot spots offer
// all 24 components, also after a flat shell in local axes offered 15.
TEST_F(KorvelStf, AHotSpotsReadOutPointGoesToTheViewerFile) {
  const std::string dir = Folder("hot");
  ASSERT_EQ(Run(dir, "EXA", "NEW", Model() + "FILE EXIT\n").code, 0);
  AddHotSpots(In(dir, "EXA.MOD"), {{"HS1", "ACTIVE", 0.05, 0.12}, {"HS2", "ACTIVE", 0.45, 0.36}});
  const KorvelResult run = Run(dir, "EXA", "OLD",
                               "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Ele-stf' NEW FREQUENCY ELEMENT 5001 "
                               "RESULT-POINT LOCAL ( 1 ) ( SP1 ) ( 60 )\n"
                               "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Hot-stf' NEW FREQUENCY HOTSPOT ( HS2 ) "
                               "( 3t/2 ) ( SP1 SZZRE ) ( 60 )\n"
                               "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Display Hotspot Stress Transfer: Function: 2 transfer functions selected"), std::string::npos)
      << run.out;
  const std::string file = In(dir, "Hot-stf.vtf");
  ASSERT_TRUE(fs::exists(file)) << run.out;
  const std::vector<std::string> names = SeriesNames(ReadFile(file));
  ASSERT_EQ(names.size(), 2u) << ReadFile(file);
  for (const std::string& n : names) EXPECT_NE(n.find("HS2"), std::string::npos) << n;
  EXPECT_NE(names[0].find("Sp1"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("SzzRe"), std::string::npos) << names[1];
  EXPECT_EQ(CheckerFaults(file, dir), "");
}

// What the model or the element does not hold is refused with the reason;
// the command file stops at the refused line and writes no file.
TEST_F(KorvelStf, WhatTheModelDoesNotHoldIsRefusedAndTheFileStops) {
  struct Case {
    const char* what;
    const char* command;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"an element the model does not hold", "ELEMENT 99999 RESULT-POINT LOCAL ( 1 ) ( SP1 ) ( 0 )",
       "Display Stress Transfer Functions: Element 99999 is not found in current"},
      {"a component a flat shell does not offer in local axes", "ELEMENT 5001 RESULT-POINT LOCAL ( 1 ) ( SZZRE ) ( 0 )",
       "Stress Components: Cannot match: SZZRE"},
      {"a stress point the element does not have", "ELEMENT 5001 MIDDLE-PLANE LOCAL ( 7 ) ( SP1 ) ( 0 )",
       "Stress Points: Cannot match: 7"},
      {"a direction the model does not hold", "ELEMENT 5001 RESULT-POINT LOCAL ( 1 ) ( SP1 ) ( 45 )",
       "Wave Directions: Cannot match: 45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = Folder(std::string("refused-") + std::to_string(&c - cases.data()));
    const KorvelResult run = Run(dir, "EXA", "NEW",
                                 Model() + "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Refused' NEW FREQUENCY " +
                                     c.command + "\nSET TITLE 'After' ' ' ' ' ' '\nFILE EXIT\n");
    EXPECT_NE(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("The rest of the file was not run"), std::string::npos) << all;
    EXPECT_EQ(run.out.find("SET TITLE"), std::string::npos) << "nothing after the refused line runs";
    EXPECT_FALSE(fs::exists(In(dir, "Refused.vtf")));
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
