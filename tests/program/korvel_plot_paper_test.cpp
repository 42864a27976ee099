// Plots a person can read: the fatigue results of the bundled example
// plotted on every paper device the SET PLOT dialog offers, checked for
// colours that show on white paper, the colour key of the usage classes,
// the page the file declares and the encapsulated picture other programs
// import.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/session/example_hotspots.h"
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

class KorvelPaper : public KorvelRun {};

// The highest luminance (0.30 R + 0.59 G + 0.11 B of 255) a drawn colour
// may have: anything lighter is hard to see on white paper.
constexpr double kLightest = 160.0;

double Luminance(double r, double g, double b) { return 0.30 * r + 0.59 * g + 0.11 * b; }

// The fatigue results of the first two rows of the panel (usage factors
// set so that all three classes are drawn) plotted on DEVICE with PAGE,
// into the plot file PREFIX + "PANEL" + its extension.
std::string PlotCommands(const std::string& device, const std::string& page, const std::string& prefix) {
  return "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n"
         "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR BETWEEN 10 20\n"
         "SET PLOT ON " +
         device + " " + page + " '" + prefix + "' 'PANEL'\n" + "PLOT\n";
}

std::string ModelCommands() {
  std::string model = ExampleModelCommands();
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  model.replace(model.find(four), four.size(), "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n");
  return model + "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK NO\n";
}

// The red, green and blue (0 to 255) of every colour a PostScript file
// selects ("r g b RGB", each of 0 to 1), but white: the paper's own colour,
// which fills the legend's box to blank what lies under it.
std::vector<std::array<double, 3>> PostScriptColours(const std::string& ps) {
  std::vector<std::array<double, 3>> out;
  std::istringstream in(ps);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    double r = 0, g = 0, b = 0;
    std::string op;
    if (l >> r >> g >> b >> op && op == "RGB" && !(r == 1 && g == 1 && b == 1))
      out.push_back({255 * r, 255 * g, 255 * b});
  }
  return out;
}

// The pen colours of an HP-GL/2 file ("PCn,r,g,b"), pen 0 (the paper) left
// out.
std::vector<std::array<double, 3>> PenColours(const std::string& hpgl) {
  std::vector<std::array<double, 3>> out;
  for (std::size_t at = hpgl.find("PC"); at != std::string::npos; at = hpgl.find("PC", at + 2)) {
    int pen = -1, r = 0, g = 0, b = 0;
    if (std::sscanf(hpgl.c_str() + at, "PC%d,%d,%d,%d", &pen, &r, &g, &b) == 4 && pen != 0)
      out.push_back({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
  }
  return out;
}

// The colour-table entries of a clear-text CGM (a record "ColrTable", one
// with the first index, then one "r,g,b" record an entry up to ";"), index
// 0 (the background) left out.
std::vector<std::array<double, 3>> CgmColours(const std::string& cgm) {
  std::vector<std::array<double, 3>> out;
  std::istringstream in(cgm);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("ColrTable") == std::string::npos) continue;
    int index = 0;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "%d", &index) != 1) continue;
    int r = 0, g = 0, b = 0;
    for (; std::getline(in, line) && std::sscanf(line.c_str(), " %d,%d,%d", &r, &g, &b) == 3; ++index)
      if (index != 0) out.push_back({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
  }
  return out;
}

// Every paper device draws the usage classes, the legend and its colour
// key in colours that show on white: none is lighter than the limit (the
// table's yellow, cyan and white were).
TEST_F(KorvelPaper, NoDrawnColourOnAPaperDeviceIsCloseToWhite) {
  const std::string dir = Folder("paper");
  std::string commands = ModelCommands();
  commands += PlotCommands("POSTSCRIPT", "A4", "ps_") + PlotCommands("HPGL-2", "A4", "hp_") +
              PlotCommands("CGM-CLEAR-TEXT", "A4", "cgm_") + "FILE EXIT\n";
  const KorvelResult run = Run(dir, "EXA", "NEW", commands);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(run.out, {"Opened plot file: ps_PANEL.PS", "Opened plot file: hp_PANEL.HPG2",
                                "Opened plot file: cgm_PANEL.CGMT"}))
      << run.out;
  struct Case {
    std::string file;
    std::vector<std::array<double, 3>> (*colours)(const std::string&);
  };
  for (const Case& c : {Case{"ps_PANEL.PS", PostScriptColours}, Case{"hp_PANEL.HPG2", PenColours},
                        Case{"cgm_PANEL.CGMT", CgmColours}}) {
    const std::string text = ReadFile(In(dir, c.file));
    const std::vector<std::array<double, 3>> colours = c.colours(text);
    EXPECT_GE(colours.size(), 3u) << c.file;
    for (const std::array<double, 3>& rgb : colours)
      EXPECT_LE(Luminance(rgb[0], rgb[1], rgb[2]), kLightest)
          << c.file << ": " << rgb[0] << " " << rgb[1] << " " << rgb[2];
  }
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  // The rendered page: every pixel is the paper or a colour that shows.
  const std::string ppm = In(dir, "ps.ppm");
  const std::string cmd = "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r50 " +
                          "-sOutputFile=\"" + ppm + "\" \"" + In(dir, "ps_PANEL.PS") + "\" > \"" + In(dir, "gs.txt") +
                          "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  const std::string data = ReadFile(ppm);
  std::istringstream header(data);
  // The header's words, past its comment lines.
  auto next = [&header]() {
    std::string t;
    while (header >> t && t[0] == '#') std::getline(header, t);
    return t;
  };
  const std::string magic = next();
  const int w = std::atoi(next().c_str()), h = std::atoi(next().c_str());
  ASSERT_EQ(magic, "P6");
  EXPECT_GT(w, h) << "the landscape page is upright";
  const std::size_t start = data.size() - static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
  int light = 0, inked = 0;
  for (std::size_t i = start; i + 2 < data.size(); i += 3) {
    const int r = static_cast<unsigned char>(data[i]), g = static_cast<unsigned char>(data[i + 1]),
              b = static_cast<unsigned char>(data[i + 2]);
    if (r == 255 && g == 255 && b == 255) continue;
    ++inked;
    if (Luminance(r, g, b) > kLightest) ++light;
  }
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(light, 0) << "pixels lighter than the limit";
}

// The legend of the fatigue results names the classes the picture draws,
// each line in its class's colour: every element of these rows fails, so
// the key has the red line only, whatever the range (an empty class is
// not in the key).
TEST_F(KorvelPaper, TheResultLegendCarriesTheColourKeyOfTheClasses) {
  const std::string dir = Folder("key");
  const KorvelResult run =
      Run(dir, "EXA", "NEW", ModelCommands() + PlotCommands("POSTSCRIPT", "A4", "key_") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string ps = ReadFile(In(dir, "key_PANEL.PS"));
  const std::size_t at = ps.find("(Red      : usage factor 1.0 or more)");
  ASSERT_NE(at, std::string::npos);
  const std::size_t colour = ps.rfind(" RGB", at);
  ASSERT_NE(colour, std::string::npos);
  const std::size_t line = ps.rfind('\n', colour);
  EXPECT_EQ(ps.substr(line + 1, colour + 4 - line - 1), "1 0 0 RGB");
  EXPECT_EQ(ps.find("(Yellow "), std::string::npos) << "no element is yellow";
  EXPECT_EQ(ps.find("(Green "), std::string::npos) << "no element is green";
  EXPECT_NE(ps.find("(Range    : Between)"), std::string::npos);
}

// The sheet each plot file declares follows the page size: A3 and A1
// PostScript pages name their sheets (a viewer no longer cuts them to
// A4), as they are drawn, wider than high, with the pages upright on them;
// the PCL file of an A3 plot selects A3 paper.
TEST_F(KorvelPaper, EachPlotFileDeclaresThePageItsSizeSays) {
  const std::string dir = Folder("pages");
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          ModelCommands() + PlotCommands("POSTSCRIPT", "A4", "a4_") + PlotCommands("POSTSCRIPT", "A3", "a3_") +
              PlotCommands("POSTSCRIPT", "A1", "a1_") + PlotCommands("HPGL-2", "A4", "a4_") +
              PlotCommands("HPGL-2", "A3", "a3_") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  struct Case {
    const char* file;
    const char* media;
    const char* device;
  };
  for (const Case& c : {Case{"a4_PANEL.PS", "%%DocumentMedia: A4 842 595 0 () ()", "/PageSize [ 842 595 ]"},
                        Case{"a3_PANEL.PS", "%%DocumentMedia: A3 1191 842 0 () ()", "/PageSize [ 1191 842 ]"},
                        Case{"a1_PANEL.PS", "%%DocumentMedia: A1 2384 1684 0 () ()", "/PageSize [ 2384 1684 ]"}}) {
    const std::string ps = ReadFile(In(dir, c.file));
    EXPECT_EQ(ps.rfind("%!PS-Adobe-2.0\n", 0), 0u) << c.file << ": a page file, not EPSF";
    EXPECT_NE(ps.find(c.media), std::string::npos) << c.file;
    EXPECT_NE(ps.find(c.device), std::string::npos) << c.file;
    EXPECT_NE(ps.find("%%Orientation: Portrait"), std::string::npos) << c.file;
    EXPECT_EQ(ps.find("/Orientation"), std::string::npos) << c.file << ": nothing turns the page";
  }
  EXPECT_EQ(ReadFile(In(dir, "a4_PANEL.HPG2")).find("\x1b&l26a1o"), 2u) << "A4 paper";
  EXPECT_EQ(ReadFile(In(dir, "a3_PANEL.HPG2")).find("\x1b&l27a1o"), 2u) << "A3 paper";
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  // The A3 page renders whole and upright: 1191 by 842 points.
  const std::string cmd = "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox \"" +
                          In(dir, "a3_PANEL.PS") + "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  std::istringstream box(ReadFile(In(dir, "gs.txt")).substr(ReadFile(In(dir, "gs.txt")).find("%%BoundingBox:") + 14));
  int llx = 0, lly = 0, urx = 0, ury = 0;
  box >> llx >> lly >> urx >> ury;
  EXPECT_GT(urx, 900) << "wider than an A4 sheet is tall";
  EXPECT_LE(urx, 1191);
  EXPECT_LE(ury, 842);
}

// The encapsulated picture: offered by SET PLOT as POSTSCRIPT-EPS, written
// to a ".EPS" file that calls itself EPSF, with its bounding box in the
// header and the picture upright inside it; Ghostscript takes it cropped.
TEST_F(KorvelPaper, TheEncapsulatedPictureHasItsBoxInTheHeader) {
  const std::string dir = Folder("eps");
  const KorvelResult run =
      Run(dir, "EXA", "NEW", ModelCommands() + PlotCommands("POSTSCRIPT-EPS", "A4", "pic_") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Opened plot file: pic_PANEL.EPS"), std::string::npos) << run.out;
  const std::string eps = ReadFile(In(dir, "pic_PANEL.EPS"));
  ASSERT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-1.2\n", 0), 0u);
  const std::size_t box = eps.find("%%BoundingBox: ");
  ASSERT_NE(box, std::string::npos);
  EXPECT_LT(box, eps.find("%%EndComments")) << "the box is in the header";
  std::istringstream numbers(eps.substr(box + 15));
  int llx = 0, lly = 0, urx = 0, ury = 0;
  ASSERT_TRUE(numbers >> llx >> lly >> urx >> ury) << eps.substr(box, 60);
  EXPECT_GT(urx, llx);
  EXPECT_GT(ury, lly);
  EXPECT_EQ(eps.find("-90 rotate"), std::string::npos) << "the picture is not turned";
  EXPECT_EQ(eps.find("setpagedevice"), std::string::npos);
  EXPECT_EQ(eps.find("showpage"), std::string::npos);
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string png = In(dir, "pic.png");
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r72 -sOutputFile=\"" + png +
                          "\" \"" + In(dir, "pic_PANEL.EPS") + "\" > \"" + In(dir, "gs.txt") + "\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "gs.txt"));
  EXPECT_GT(fs::file_size(png), 1000u);
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
