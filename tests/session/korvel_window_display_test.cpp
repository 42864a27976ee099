// The real program in window mode on the bundled example (Windows build,
// under Wine with a virtual display): the command file of the line-mode
// display test opens the panel's results, transfers them, runs a fatigue
// check and displays the elements whose usage factor is above 0.8 in the
// graphics window of the main window; PLOT then prints the display on the
// Windows printer, and the VIEW dialog's Zoom In takes its corners from two
// clicks in the graphics window. The pictures of the main window and the
// printed PostScript stay in the build folder to be looked at (the Windows stage
// renders the printer's pages). VIEW typed into the command-line panel
// zooms by two clicks as well, and VIEW FRAME there frames without a pick.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/window_run.h"

namespace korvel::sessiontest {
namespace {

namespace fs = std::filesystem;

class WindowModeDisplay : public WindowRun {};

#ifdef KORVEL_WINDOW_EXAMPLE_DIR
TEST_F(WindowModeDisplay, TheFatigueCheckResultsAreDrawnInTheGraphicsWindowPrintedAndZoomedByTwoClicks) {
  const std::string folder = Folder("display");
  for (const char* ext : {".VKB"}) {
    fs::copy_file(std::string(KORVEL_WINDOW_EXAMPLE_DIR) + "/PANEL" + ext, In(folder, std::string("PANEL") + ext));
  }
  const std::string commands =
      "FILE OPEN ' ' 'PANEL' VKB\n"
      "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
      "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
      "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
      "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
      "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n"
      "DISPLAY SUPERELEMENTS\n"
      "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n"
      "SET PLOT ON WINDOWS-PRINTER A4 ' ' 'PANEL'\n"
      "PLOT\n"
      "DISPLAY REFRESH\n";
  // After the first look, the VIEW dialog's Zoom In takes its two corners
  // from clicks in the graphics window.
  const std::string script = Look(folder, "main") + "facts " + WindowsPath(In(folder, "facts.txt")) +
                             "\nopen ViewG\nwait\npress Zoom In\nclick graphics 2 45\nclick graphics 40 78\nwait\n" +
                             Look(folder, "zoomed") + "facts " + WindowsPath(In(folder, "zoomed-facts.txt")) +
                             "\nclose ViewG\nwait\npanel\nwait\ntype FILE EXIT\n";
  const int code = RunWindow(folder, "EXA", "NEW", commands, script);
  const std::string log = ReadFile(In(folder, "script.txt.log"));
  const std::string facts = "\n" + ReadFile(In(folder, "facts.txt"));
  ASSERT_EQ(code, 0) << log << ReadFile(In(folder, "err.txt")) << facts;
  const std::string output = WindowFact(facts, "output");
  EXPECT_TRUE(InOrder(output, {"DISPLAY SUPERELEMENTS", "DISPLAY FATIGUE-CHECK-RESULTS", "PLOT", "DISPLAY REFRESH"}))
      << facts;
  EXPECT_EQ(output.find("KVDISP:"), std::string::npos) << facts;
  // The graphics window sits in the main window and shows the panel: its
  // failing elements are outlined in red on the black background, the
  // others in the colours of their classes.
  const std::string graphics = WindowFact(facts, "graphics");
  ASSERT_NE(graphics, "none") << facts;
  ASSERT_NE(graphics, "<missing>") << facts;
  const std::map<std::string, long> pixels = Counts(ReadFile(In(folder, "main.txt")));
  ASSERT_FALSE(pixels.empty()) << log;
  EXPECT_GT(pixels.at("black"), 10000) << "the background";
  EXPECT_GT(pixels.at("red"), 200) << "the 40 failing elements";
  ASSERT_TRUE(fs::exists(In(folder, "main.png"))) << log;
  Keep(In(folder, "main.png"), "korvel_window", "fatigue-results.png");
  // Zoomed in on the rectangle of the two clicks.
  ASSERT_TRUE(fs::exists(In(folder, "zoomed.png"))) << log;
  Keep(In(folder, "zoomed.png"), "korvel_window", "fatigue-results-zoomed.png");
  // The two corners were asked for and marked; the outlines now run off the
  // window's right edge and the panel stands higher than before (the boxes
  // of the red outlines, without the colour key's red line).
  const std::string zoomFacts = "\n" + ReadFile(In(folder, "zoomed-facts.txt"));
  EXPECT_TRUE(InOrder(WindowFact(zoomFacts, "output"),
                      {"Mark point 1 of 2 within graphics display.", "Mark point 2 of 2 within graphics display."}))
      << zoomFacts;
  const std::array<int, 4> before = ColourBox(ReadFile(In(folder, "main.txt")), "red", "part");
  const std::array<int, 4> after = ColourBox(ReadFile(In(folder, "zoomed.txt")), "red", "part");
  const int width = std::atoi(graphics.c_str());
  EXPECT_LT(before[2], width * 9 / 10) << "the whole panel is shown before";
  EXPECT_GE(after[2], width - 3) << "zoomed in";
  EXPECT_GT(after[3] - after[1], (before[3] - before[1]) * 14 / 10) << "zoomed in";
  // The printer's page: PostScript of the printer driver, the elements'
  // outlines among its paths.
  const std::string page = ReadFile(In(folder, "printer-1.ps"));
  ASSERT_EQ(page.rfind("%!PS", 0), 0u) << page.substr(0, 80) << "\n" << output;
  EXPECT_NE(page.find("stroke"), std::string::npos);
  EXPECT_NE(page.find("1.00 0.00 0.00 setrgbcolor"), std::string::npos) << "the failing elements in red";
  Keep(In(folder, "printer-1.ps"), "screen", "printer-fatigue-results-1.ps");
}

// VIEW typed into the command-line panel of window mode: ZOOM-IN takes its
// two corners from clicks in the graphics window and the zoom stays (no
// FRAME follows it); VIEW FRAME then shows the whole panel again and asks
// for no point (no PAN follows it).
TEST_F(WindowModeDisplay, ViewTypedOnTheCommandLineZoomsByTwoClicksAndFrameAsksForNoPoint) {
  const std::string folder = Folder("typed");
  fs::copy_file(std::string(KORVEL_WINDOW_EXAMPLE_DIR) + "/PANEL.VKB", In(folder, "PANEL.VKB"));
  const std::string commands =
      "FILE OPEN ' ' 'PANEL' VKB\n"
      "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
      "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
      "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
      "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
      "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n"
      "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n";
  const auto facts = [&folder](const std::string& name) {
    return "facts " + WindowsPath(In(folder, name + "-facts.txt")) + "\n";
  };
  const std::string script = "panel\nwait\n" + Look(folder, "before") + facts("before") +
                             "type VIEW ZOOM-IN\nwait\nclick graphics 2 45\nclick graphics 40 78\nwait\n" +
                             Look(folder, "zoomed") + facts("zoomed") + "type VIEW FRAME\nwait\n" +
                             Look(folder, "framed") + facts("framed") + "type FILE EXIT\n";
  const int code = RunWindow(folder, "EXA", "NEW", commands, script);
  const std::string log = ReadFile(In(folder, "script.txt.log"));
  const std::string framedFacts = "\n" + ReadFile(In(folder, "framed-facts.txt"));
  ASSERT_EQ(code, 0) << log << ReadFile(In(folder, "err.txt")) << framedFacts;
  const std::string output = WindowFact(framedFacts, "output");
  EXPECT_TRUE(InOrder(output, {"VIEW ZOOM-IN", "Mark point 1 of 2 within graphics display.",
                               "Mark point 2 of 2 within graphics display.", "VIEW FRAME"}))
      << framedFacts;
  EXPECT_EQ(output.find("Mark point", output.find("VIEW FRAME")), std::string::npos) << "FRAME takes no point\n"
                                                                                     << framedFacts;
  const int width = std::atoi(WindowFact(framedFacts, "graphics").c_str());
  ASSERT_GT(width, 0) << framedFacts;
  const std::array<int, 4> before = ColourBox(ReadFile(In(folder, "before.txt")), "red", "part");
  const std::array<int, 4> zoomed = ColourBox(ReadFile(In(folder, "zoomed.txt")), "red", "part");
  const std::array<int, 4> framed = ColourBox(ReadFile(In(folder, "framed.txt")), "red", "part");
  ASSERT_GE(before[0], 0) << log;
  EXPECT_LT(before[2], width - 3) << "the whole panel is shown before";
  EXPECT_GE(zoomed[2], width - 3) << "zoomed in, and no FRAME undid it";
  EXPECT_GT(zoomed[3] - zoomed[1], (before[3] - before[1]) * 14 / 10) << "zoomed in, and no FRAME undid it";
  EXPECT_LT(framed[2], width - 3) << "VIEW FRAME shows the whole panel again";
  EXPECT_LT(framed[3] - framed[1], (zoomed[3] - zoomed[1]) * 8 / 10) << "VIEW FRAME shows the whole panel again";
  Keep(In(folder, "zoomed.png"), "korvel_window", "view-typed-zoomed.png");
}
// The white pixels of a PNG of the window test interpreter (stored deflate
// blocks, no filters), as rows of booleans; empty when it cannot be read.
std::vector<std::vector<bool>> WhitePixels(const std::string& png) {
  auto u32 = [&](std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  const std::size_t idat = png.find("IDAT");
  if (png.size() < 45 || png.compare(1, 3, "PNG") != 0 || idat == std::string::npos) return {};
  const auto width = static_cast<std::size_t>(u32(16)), height = static_cast<std::size_t>(u32(20));
  std::string raw;
  const std::size_t stop = idat + 4 + u32(idat - 4) - 4;
  for (std::size_t at = idat + 6; at + 5 <= stop;) {
    const std::size_t n = static_cast<unsigned char>(png[at + 1]) |
                          (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 2])) << 8);
    raw.append(png, at + 5, n);
    at += 5 + n;
  }
  if (raw.size() < height * (3 * width + 1)) return {};
  std::vector<std::vector<bool>> white(height, std::vector<bool>(width));
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t p = y * (3 * width + 1) + 1 + 3 * x;
      white[y][x] = static_cast<unsigned char>(raw[p]) > 200 && static_cast<unsigned char>(raw[p + 1]) > 200 &&
                    static_cast<unsigned char>(raw[p + 2]) > 200;
    }
  return white;
}

// The dotted i's among the white pixels of the top third (where the legend
// stands): a lone pixel column of a dot, a background row, and a stem of at
// least four rows, nothing beside them.
int DottedIs(const std::vector<std::vector<bool>>& white) {
  int found = 0;
  for (std::size_t y = 1; y + 7 < white.size() && y < white.size() / 3; ++y)
    for (std::size_t x = 1; x + 1 < white[y].size(); ++x) {
      auto lone = [&](std::size_t row) { return white[row][x] && !white[row][x - 1] && !white[row][x + 1]; };
      if (white[y - 1][x] || !lone(y) || white[y + 1][x]) continue;
      std::size_t stem = y + 2;
      while (stem < white.size() && lone(stem)) ++stem;
      if (stem - (y + 2) >= 4) ++found;
    }
  return found;
}

// The legend of the fatigue-results display in window mode: its "Limit"
// shows both its i's dotted on the screen (they read "Llmlt" when the dot's
// row ran into the stem's).
TEST_F(WindowModeDisplay, TheLegendsSmallTextsShowTheDotsOfTheirIs) {
  const std::string folder = Folder("dotted");
  fs::copy_file(std::string(KORVEL_WINDOW_EXAMPLE_DIR) + "/PANEL.VKB", In(folder, "PANEL.VKB"));
  const std::string commands =
      "FILE OPEN ' ' 'PANEL' VKB\n"
      "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
      "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
      "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
      "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
      "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n"
      "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.8\n";
  const std::string script =
      "wait\nwait\nshot graphics " + WindowsPath(In(folder, "graphics.png")) + "\npanel\nwait\ntype FILE EXIT\n";
  const int code = RunWindow(folder, "EXA", "NEW", commands, script);
  ASSERT_EQ(code, 0) << ReadFile(In(folder, "script.txt.log")) << ReadFile(In(folder, "err.txt"));
  ASSERT_TRUE(fs::exists(In(folder, "graphics.png")));
  Keep(In(folder, "graphics.png"), "korvel_window", "fatigue-results-legend.png");
  const std::vector<std::vector<bool>> white = WhitePixels(ReadFile(In(folder, "graphics.png")));
  ASSERT_FALSE(white.empty());
  // The legend's only small i's are the two of "Limit".
  EXPECT_EQ(DottedIs(white), 2);
}
#else
TEST_F(WindowModeDisplay, TheFatigueCheckResultsAreDrawnInTheGraphicsWindowPrintedAndZoomedByTwoClicks) {
  GTEST_SKIP() << "the bundled example is made by a native build: configure this build with "
                  "KORVEL_EXAMPLE_FILES_DIR naming its examples folder";
}
#endif

}  // namespace
}  // namespace korvel::sessiontest

#endif  // _WIN32
