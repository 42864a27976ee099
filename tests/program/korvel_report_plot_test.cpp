// Plots put into a report: the landscape page stays upright when it is
// converted to PDF with the converter's defaults, the failing elements are
// labelled first and the legend says when labels were left out, the colour
// key names only the classes the picture draws, each with its own range,
// and no text of a page runs into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/korvel_run.h"
#include "tests/support/test_files.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// The tools that read the plot files back, or none: then the tests check
// the files' text and skip what needs the tool.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif
#if defined(KORVEL_PS2PDF) && defined(KORVEL_PDFINFO)
constexpr std::string_view kPs2pdf = KORVEL_PS2PDF, kPdfinfo = KORVEL_PDFINFO;
#else
constexpr std::string_view kPs2pdf, kPdfinfo;
#endif

class KorvelReportPlot : public KorvelRun {};

// Forty elements of the panel checked with their results kept, so that
// every parameter can be displayed; texts drawn as hardware characters,
// which the plot file holds as strings.
std::string ModelCommands() {
  std::string model = ExampleModelCommands();
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  model.replace(model.find(four), four.size(), "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5040 1\n");
  return model + "RUN FATIGUE-CHECK 'E1' 'Display' ELEMENT-FATIGUE-CHECK YES\n" +
         "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n";
}

// DISPLAY (a display command) plotted in colour (or not) on PAGE into NAME.PS.
std::string Plot(const std::string& display, const std::string& name, const std::string& page = "A4",
                 bool colour = true) {
  return "SET PLOT " + std::string(colour ? "ON" : "OFF") + " POSTSCRIPT " + page + " './' '" + name + "'\n" + display +
         "\nPLOT\n";
}

// The strings a PostScript file shows, in the order it shows them.
std::vector<std::string> Strings(const std::string& ps) {
  std::vector<std::string> out;
  static const std::regex shown(R"(^\((.*)\) [-0-9. ]+ Gt(X|xJ)$)");
  std::istringstream in(ps);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, shown)) out.push_back(m[1]);
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Runs a command line; its output in OUT. True when it ended with 0.
bool Shell(const std::string& command, const std::string& log, std::string& out) {
  const int code = std::system((command + " > \"" + log + "\" 2>&1").c_str());
  out = ReadFile(log);
  return code == 0;
}

// Every landscape page is drawn upright on a landscape sheet and says so,
// so that a PDF converter with its defaults, Ghostscript and a printer all
// show it the way up it is drawn: the result display on A4 and A3, and a
// graph whose turned axis labels once led the converter's guess astray.
TEST_F(KorvelReportPlot, LandscapePagesStayUprightInAPdfMadeWithTheConvertersDefaults) {
  const std::string dir = Folder("upright");
  const std::string result = "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.5";
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               ModelCommands() + Plot(result, "A4PANEL") + Plot(result, "A3PANEL", "A3") +
                                   Plot("DISPLAY SN-CURVE ( YTXC-I )", "SNCURVE") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  struct Case {
    const char* file;
    const char* size;  // the page device's sheet, as drawn
    const char* pdf;   // pdfinfo's page size
  };
  for (const Case& c : {Case{"A4PANEL", "/PageSize [ 842 595 ]", "842 x 595 pts"},
                        Case{"A3PANEL", "/PageSize [ 1191 842 ]", "1191 x 842 pts"},
                        Case{"SNCURVE", "/PageSize [ 842 595 ]", "842 x 595 pts"}}) {
    const std::string file = In(dir, std::string(c.file) + ".PS");
    const std::string ps = ReadFile(file);
    EXPECT_NE(ps.find(c.size), std::string::npos) << c.file;
    EXPECT_NE(ps.find("%%Orientation: Portrait\n"), std::string::npos) << c.file;
    EXPECT_NE(ps.find("%%Page: ? 1\n%%PageOrientation: Portrait\nPgSta\n"), std::string::npos) << c.file;
    EXPECT_EQ(ps.find("rotate 0.24 0.24 scale"), std::string::npos) << c.file << ": the page is not turned";
    EXPECT_EQ(ps.find("/Orientation 1"), std::string::npos) << c.file;
    if (kPs2pdf.empty() || kPdfinfo.empty()) continue;
    const std::string pdf = In(dir, std::string(c.file) + ".pdf");
    std::string out;
    ASSERT_TRUE(Shell("\"" + std::string(kPs2pdf) + "\" \"" + file + "\" \"" + pdf + "\"", In(dir, "ps2pdf.txt"), out))
        << out;
    ASSERT_TRUE(Shell("\"" + std::string(kPdfinfo) + "\" \"" + pdf + "\"", In(dir, "pdfinfo.txt"), out)) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Page rot: +0\n"))) << c.file << ":\n" << out;
    EXPECT_NE(out.find(c.pdf), std::string::npos) << c.file << ":\n" << out;
  }
  if (kPs2pdf.empty() || kPdfinfo.empty()) GTEST_SKIP() << "ps2pdf or pdfinfo was not found: no PDF made";
}

// The labels of the result display are written worst first: where labels
// would overprint, the failing elements' values are the ones shown, and
// the legend says how many of the labels asked for are shown.
TEST_F(KorvelReportPlot, TheWorstValuesAreLabelledFirstAndTheLegendCountsTheLabelsShown) {
  const std::string dir = Folder("labels");
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          ModelCommands() + Plot("DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.5", "USF") +
              Plot("DISPLAY FATIGUE-CHECK-RESULTS 'E1' CYCLES ABOVE 0", "CYCLES") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  for (const char* name : {"USF", "CYCLES"}) {
    const std::vector<std::string> shown = Strings(ReadFile(In(dir, std::string(name) + ".PS")));
    std::vector<double> values;
    static const std::regex number(R"([0-9]+\.[0-9]+(E[-+][0-9]+)?)");
    for (const std::string& s : shown)
      if (std::regex_match(s, number)) values.push_back(std::atof(s.c_str()));
    ASSERT_GE(values.size(), 3u) << name;
    // All forty elements fail, so the usage factors at their centres come
    // in the order of their values.
    if (std::string(name) == "USF") {
      EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), std::greater<>()));
    }
    std::string legend;
    for (const std::string& s : shown)
      if (s.rfind("Labels   : ", 0) == 0) legend = s;
    int written = 0, wanted = 0;
    ASSERT_EQ(std::sscanf(legend.c_str(), "Labels   : %d of %d shown", &written, &wanted), 2) << name << ": " << legend;
    EXPECT_EQ(written, static_cast<int>(values.size())) << name;
    EXPECT_GT(wanted, written) << name;
  }
  // The usage factors: the highest of the run comes first.
  const std::vector<std::string> usf = Strings(ReadFile(In(dir, "USF.PS")));
  EXPECT_TRUE(Has(usf, "1.68")) << "the highest usage factor is labelled";
}

// The key of the colour classes: each class with its own range, only the
// classes the picture draws, and no key where the picture has no class
// colours (drawn without colour, or shaded by the hidden display).
TEST_F(KorvelReportPlot, TheColourKeyNamesTheClassesDrawnEachWithItsOwnRange) {
  const std::string dir = Folder("key");
  const std::string e1 = "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ";
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          ModelCommands() + Plot(e1 + "ABOVE 0.5", "ABOVE05") + Plot(e1 + "ABOVE 1.0", "ABOVE10") +
              Plot(e1 + "ABOVE 1.5", "ABOVE15") + Plot(e1 + "BELOW 1.5", "BELOW15") +
              Plot(e1 + "BETWEEN 1.2 1.5", "BETWEEN") + Plot(e1 + "ABOVE 0.5", "BLACK", "A4", false) +
              "DISPLAY PRESENTATION HIDDEN-SURFACE 1.0\n" + Plot(e1 + "ABOVE 0.5", "HIDDEN") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string red = "Red      : usage factor 1.0 or more";
  struct Case {
    const char* file;
    std::vector<std::string> key;  // the key's lines, in order
  };
  // Every element of the run fails (usage factors 1.10 to 1.68): red only,
  // whatever the range.
  for (const Case& c : {Case{"ABOVE05", {red}}, Case{"ABOVE10", {red}}, Case{"ABOVE15", {red}}, Case{"BELOW15", {red}},
                        Case{"BETWEEN", {red}}, Case{"BLACK", {}}, Case{"HIDDEN", {}}}) {
    const std::vector<std::string> shown = Strings(ReadFile(In(dir, std::string(c.file) + ".PS")));
    std::vector<std::string> key;
    for (const std::string& s : shown)
      if (s.rfind("Red ", 0) == 0 || s.rfind("Yellow ", 0) == 0 || s.rfind("Green ", 0) == 0) key.push_back(s);
    EXPECT_EQ(key, c.key) << c.file;
    EXPECT_TRUE(Has(shown, "Parameter: USFmax")) << c.file << ": the rest of the legend stays";
  }
}

// The ranges of the classes when all three are drawn: the plate's check of
// a whole panel with K = 1 spreads its usage factors over them.
TEST_F(KorvelReportPlot, EachColourClassOfTheKeyHasItsOwnRange) {
  const std::string dir = Folder("ranges");
  std::string model = ExampleModelCommands();
  const std::string four = "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n";
  model.replace(model.find(four), four.size(), "SELECT ELEMENTS DEFAULT ONLY ALL\n");
  const std::string e1 = "DISPLAY FATIGUE-CHECK-RESULTS 'K1' MAX-USAGE-FACTOR ";
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          model + "ASSIGN K-FACTORS PLATE 1 1 1 1 1\nASSIGN K-FACTORS WEBS 1 1 1 1 1\n" +
              "RUN FATIGUE-CHECK 'K1' 'K = 1' ELEMENT-FATIGUE-CHECK NO\n" +
              "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 3.5 1.0\n" + Plot(e1 + "ABOVE 0.2", "ABOVE") +
              Plot(e1 + "BELOW 0.2", "BELOW") + Plot(e1 + "BETWEEN 0.1 0.2", "BETWEEN") +
              Plot(e1 + "BETWEEN 0.2 3.0", "TOPPED") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  struct Case {
    const char* file;
    std::vector<std::string> key;
  };
  const std::string red = "Red      : usage factor 1.0 or more";
  for (const Case& c : {Case{"ABOVE", {red, "Yellow   : 0.2 to 1.0", "Green    : below 0.2"}},
                        Case{"BELOW", {red, "Yellow   : 0.2 or less", "Green    : above 0.2"}},
                        Case{"BETWEEN", {red, "Yellow   : 0.1 to 0.2", "Green    : below 0.1, above 0.2"}},
                        Case{"TOPPED", {red, "Yellow   : 0.2 to 1.0", "Green    : below 0.2"}}}) {
    const std::string ps = ReadFile(In(dir, std::string(c.file) + ".PS"));
    const std::vector<std::string> shown = Strings(ps);
    std::vector<std::string> key;
    for (const std::string& s : shown)
      if (s.rfind("Red ", 0) == 0 || s.rfind("Yellow ", 0) == 0 || s.rfind("Green ", 0) == 0) key.push_back(s);
    EXPECT_EQ(key, c.key) << c.file;
    // Each line in its class's colour (the colour selected last before it).
    for (const std::string& line : key) {
      const std::size_t at = ps.find("(" + line + ")");
      const std::size_t rgb = ps.rfind(" RGB", at);
      ASSERT_NE(rgb, std::string::npos) << line;
      const std::string colour = ps.substr(ps.rfind('\n', rgb) + 1, rgb + 4 - ps.rfind('\n', rgb) - 1);
      EXPECT_EQ(colour, line[0] == 'R' ? "1 0 0 RGB" : line[0] == 'Y' ? "0.62 0.62 0 RGB" : "0 0.93 0 RGB") << line;
    }
  }
}

// The boxes of the texts a page shows, in points of the page: Ghostscript
// runs the file after a prologue that prints, for every string shown, the
// four corners of its glyphs' box along its own baseline ("TEXT x1 y1 ...
// x4 y4 string"), and "PAGE" at the end of each page.
constexpr const char* kTextBoxes = R"(/KvD { matrix defaultmatrix } def
/KvToPage { transform KvD itransform } def
/KvBox {
  gsave
  currentpoint KvToPage /Kpy exch def /Kpx exch def
  currentpoint 1 0 rmoveto currentpoint KvToPage Kpy sub /Kdy exch def Kpx sub /Kdx exch def moveto
  /Ks Kdx dup mul Kdy dup mul add sqrt def
  /Kang Kdy Kdx atan def
  KvD setmatrix Kpx Kpy translate Ks Ks scale
  newpath 0 0 moveto dup false charpath flattenpath
  { pathbbox } stopped { 0 0 0 0 } if
  /Kt exch def /Kr exch def /Kb exch def /Kl exch def
  (TEXT ) print
  [ Kl Kb Kr Kb Kr Kt Kl Kt ] /Kc exch def
  0 2 6 { /Ki exch def
    Kc Ki get Ks mul /Kx exch def Kc Ki 1 add get Ks mul /Ky exch def
    Kx Kang cos mul Ky Kang sin mul sub Kpx add 20 string cvs print ( ) print
    Kx Kang sin mul Ky Kang cos mul add Kpy add 20 string cvs print ( ) print
  } for
  grestore dup print (\n) print
} def
/show { KvBox systemdict /show get exec } def
/ashow { KvBox systemdict /ashow get exec } def
/showpage { (PAGE\n) print systemdict /showpage get exec } def
)";

std::string Within(const std::string& dir, const std::string& file) { return dir + "/" + file; }

struct TextBox {
  std::array<std::array<double, 2>, 4> corner;
  std::string text;
};

// The texts of each page of the plot file FILE.
std::vector<std::vector<TextBox>> PageTexts(const std::string& dir, const std::string& file) {
  WriteFile(Within(dir, "boxes.ps"), kTextBoxes);
  std::string out;
  const std::string cmd = "\"" + std::string(kGhostscript) + "\" -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage \"" +
                          Within(dir, "boxes.ps") + "\" \"" + Within(dir, file) + "\"";
  if (!Shell(cmd, Within(dir, "boxes.txt"), out)) return {};
  std::vector<std::vector<TextBox>> pages(1);
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "PAGE") pages.emplace_back();
    if (line.rfind("TEXT ", 0) != 0) continue;
    std::istringstream l(line.substr(5));
    TextBox b;
    for (auto& c : b.corner) l >> c[0] >> c[1];
    l.get();
    std::getline(l, b.text);
    pages.back().push_back(b);
  }
  return pages;
}

// How far apart two boxes are (negative: by how much they overlap), along
// the axis that separates them best.
double Apart(const TextBox& a, const TextBox& b) {
  double best = -1e30;
  for (const TextBox* box : {&a, &b})
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& p = box->corner[i];
      const auto& q = box->corner[(i + 1) % 4];
      double nx = -(q[1] - p[1]), ny = q[0] - p[0];
      const double n = std::hypot(nx, ny);
      if (n == 0) continue;
      nx /= n, ny /= n;
      double amin = 1e30, amax = -1e30, bmin = 1e30, bmax = -1e30;
      for (const auto& c : a.corner)
        amin = std::min(amin, c[0] * nx + c[1] * ny), amax = std::max(amax, c[0] * nx + c[1] * ny);
      for (const auto& c : b.corner)
        bmin = std::min(bmin, c[0] * nx + c[1] * ny), bmax = std::max(bmax, c[0] * nx + c[1] * ny);
      best = std::max(best, std::max(bmin - amax, amin - bmax));
    }
  return best;
}

// No text of a page runs into another: the graphs' axis labels (the first
// y label beside the first x label at the origin, the exponent labels of
// the S-N curve), the labels of the element values of every parameter and
// the legends keep a clear gap (a point, a tenth of their height) from
// every other text.
TEST_F(KorvelReportPlot, NoTextOfAPageRunsIntoAnother) {
  const std::string dir = Folder("clear");
  std::string commands = ModelCommands();
  const std::vector<std::string> parameters = {"MAX-USAGE-FACTOR ABOVE 0.5", "CYCLES ABOVE 0",
                                               "THICKNESS-CORRECTION ABOVE 0", "AXIAL-STRESS-K-FACTOR ABOVE 0"};
  for (std::size_t k = 0; k < parameters.size(); ++k)
    commands += Plot("DISPLAY FATIGUE-CHECK-RESULTS 'E1' " + parameters[k], "P" + std::to_string(k));
  // Graphs whose axes start at zero: a transfer function over frequency,
  // a spreading function over the direction from -90 degrees.
  commands += Plot("DISPLAY SN-CURVE ( YTXC-I )", "SNCURVE") +
              Plot(
                  "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'Stf' NEW FREQUENCY ELEMENT 5001 RESULT-POINT LOCAL "
                  "( 1 7 ) ( SP1 SEQ ) ( 30 )",
                  "STF") +
              "CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED ( -90 0 -30 2 0 3 30 2 90 0 )\n" +
              Plot("DISPLAY WAVE-SPREADING-FUNCTION USR 30", "SPREAD");
  commands += "SET DRAWING OFF OFF HARDWARE SIMPLE ABSOLUTE 2.0 1.0\n" + Plot("DISPLAY SN-CURVE ( YTXC-I )", "SNSMALL");
  const KorvelResult run = Run(dir, "EXA", "NEW", commands + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  std::vector<std::string> files = {"SNCURVE.PS", "SNSMALL.PS", "STF.PS", "SPREAD.PS"};
  for (std::size_t k = 0; k < parameters.size(); ++k) files.push_back("P" + std::to_string(k) + ".PS");
  for (const std::string& file : files) {
    const std::vector<std::vector<TextBox>> pages = PageTexts(dir, file);
    ASSERT_FALSE(pages.empty()) << file;
    std::size_t texts = 0;
    for (const std::vector<TextBox>& page : pages) {
      texts += page.size();
      for (std::size_t i = 0; i < page.size(); ++i)
        for (std::size_t j = i + 1; j < page.size(); ++j)
          EXPECT_GE(Apart(page[i], page[j]), 1.0)
              << file << ": \"" << page[i].text << "\" and \"" << page[j].text << "\"";
    }
    EXPECT_GE(texts, 5u) << file;
  }
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
