// The demo's command files (examples/*.jnl) through the shipped program, in
// the order scripts/demo runs them: the bundled panel transferred and its
// plate, webs and whole panel checked, the results printed to list and CSV
// files, the viewer file written and checked, the usage factors plotted;
// then the response-statistics module on the synthetic WAMIT barge, its
// response spectra and long-term responses, the S-N curve and the scatter
// diagram's spectra plotted; members of a small frame selected by line, by
// section and by the window of its display, which is plotted. Every plot is
// rendered with Ghostscript when there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/barge_changes.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel::sessiontest {
namespace {

#if defined(KORVEL_EXAMPLE_DIR) && defined(KORVEL_DEMO_EXAMPLES)

namespace fs = std::filesystem;

std::string Example(const std::string& file) { return ReadFile(std::string(KORVEL_DEMO_EXAMPLES) + "/" + file); }

// The rows of a run's table of highest usage factors ("|  5010  | 2.44542 |").
std::vector<double> TableUsage(const std::string& out) {
  std::vector<double> values;
  const std::regex row(R"(\|  (5[0-9]{3}) +\| +([0-9.]+) \|)");
  for (std::sregex_iterator i(out.begin(), out.end(), row), end; i != end; ++i) values.push_back(std::stod((*i)[2]));
  return values;
}

// The element rows of a printed results file: "5221     *FAIL ..." in a list
// file, "5221    ;*FAIL ;..." in a CSV file.
int ElementRows(const std::string& file) {
  std::istringstream in(ReadFile(file));
  const std::regex row(R"(^ ?5[0-9]{3} *[ ;].*)");
  int n = 0;
  for (std::string l; std::getline(in, l);) n += std::regex_match(l, row) ? 1 : 0;
  return n;
}

// The Ghostscript that renders the plots, or none: then the plot files are
// checked as text only and each test that plots skips at its end.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif
constexpr const char* kNoGhostscript =
    "Ghostscript (gs) was not found when the tests were configured: the plots were not rendered";

// Renders the first page of PS to a PNG beside it, which must hold more
// than LEAST bytes; without a Ghostscript it does nothing.
void ExpectRendered(const std::string& ps, std::uintmax_t least) {
  if (kGhostscript.empty()) return;
  const std::string png = ps.substr(0, ps.size() - 3) + ".png";
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r60 -dLastPage=1 -sOutputFile=\"" + png +
                          "\" \"" + ps + "\" > \"" + ps + ".gs.txt\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ps << ":\n" << ReadFile(ps + ".gs.txt");
  ASSERT_TRUE(fs::exists(png)) << ps;
  EXPECT_GT(fs::file_size(png), least) << ps;
}

class KorvelDemo : public KorvelRun {
 protected:
  // Runs the example command file FILE on model NAME with STATUS; the run
  // must end without error.
  KorvelResult Part(const std::string& folder, const std::string& name, const std::string& status,
                    const std::string& file, const std::string& extra = "/FORCED-EXIT=ON") {
    KorvelResult r = Run(folder, name, status, Example(file), extra);
    EXPECT_EQ(r.code, 0) << file << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("was refused"), std::string::npos) << file << "\n" << r.out;
    return r;
  }
};

TEST_F(KorvelDemo, ThePanelsPlateWebsAndWholePanelAreCheckedPrintedWrittenAndPlotted) {
  const std::string dir = Folder("demo");
  fs::copy_file(std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKU", In(dir, "PANEL.VKU"));
  const KorvelResult plate = Part(dir, "DEMO", "NEW", "demo.jnl");
  EXPECT_TRUE(InOrder(plate.out, {"Number of Elements Transferred....... : 360", "Set    PLATE has    200 elements",
                                  "Set     WEBS has    160 elements", "Run PLATE completed."}))
      << plate.out;
  const std::vector<double> p = TableUsage(plate.out);
  ASSERT_EQ(p.size(), 200u) << "every plate element fails with the default K = 1.5";
  EXPECT_NEAR(p.front(), 2.445, 0.01);
  EXPECT_NEAR(p.back(), 1.592, 0.01);

  const KorvelResult webs = Part(dir, "DEMO", "OLD", "webs.jnl");
  EXPECT_TRUE(InOrder(webs.out, {"Number of Elements in DEFAULT selection..............: 160", "Run WEBS completed.",
                                 "Element fatigue results printed for run PLATE", "PLATE.LIS",
                                 "Element fatigue results printed for run PLATE", "PLATE.csv",
                                 "Element fatigue results printed for run WEBS", "WEBS.LIS",
                                 "Element fatigue results printed for run WEBS", "WEBS.csv"}))
      << webs.out;
  const std::vector<double> w = TableUsage(webs.out);
  ASSERT_EQ(w.size(), 160u);
  // The tops of the webs at the floors, where the stiffener bends most.
  EXPECT_GT(w.front(), 2.0 * p.front());
  for (const auto& [file, rows] : {std::pair{"PLATE.LIS", 200}, std::pair{"PLATE.csv", 200}, std::pair{"WEBS.LIS", 160},
                                   std::pair{"WEBS.csv", 160}}) {
    EXPECT_EQ(ElementRows(In(dir, file)), rows) << file;
  }
  EXPECT_NE(ReadFile(In(dir, "WEBS.csv")).find("Element ;Status;UsageFactor;"), std::string::npos);

  const KorvelResult panel = Part(dir, "DEMO", "OLD", "panel.jnl");
  EXPECT_TRUE(
      InOrder(panel.out, {"K-factors assigned to 200 elements.", "K-factors assigned to 160 elements.",
                          "Number of Elements in DEFAULT selection..............: 360",
                          "Print of fatigue results to VTF file for run PANEL completed", "Run PANEL completed.",
                          "DISPLAY FATIGUE-CHECK-RESULTS", "Opened plot file: ./PANEL.PS"}))
      << panel.out;
  // With K = 1 the usage factors are 1.5^3 and more times smaller: a few
  // web elements still fail, the rest fall in the display's lower classes.
  const std::vector<double> k1 = TableUsage(panel.out);
  EXPECT_GT(k1.size(), 0u);
  EXPECT_LT(k1.size(), 60u);
  EXPECT_NEAR(k1.front(), w.front() / 3.375, 0.25 * w.front() / 3.375);

  const std::string vtf = In(dir, "PANEL.vtf");
  ASSERT_TRUE(fs::exists(vtf));
  if (std::system("python3 -c \"import sys\" > /dev/null 2>&1") == 0) {
    const std::string cmd =
        "python3 \"" KORVEL_VTF_CHECKER "\" \"" + vtf + "\" > \"" + In(dir, "vtf_check.txt") + "\" 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(dir, "vtf_check.txt"));
  }
  const std::string ps = ReadFile(In(dir, "PANEL.PS"));
  // Yellow and green in their paper shades.
  for (const char* colour : {"1 0 0 RGB", "0.62 0.62 0 RGB", "0 0.93 0 RGB"}) {
    EXPECT_NE(ps.find(colour), std::string::npos) << "the three usage classes: " << colour;
  }
  ExpectRendered(In(dir, "PANEL.PS"), 5000u);

  // The barge read into the same model with the response-statistics menu,
  // beside the superelement; reopened with the main menu, the runs remain.
  ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(dir, "barge")));
  fs::copy_file(fs::path(program_).parent_path() / "respstat.mnu", In(dir, "respstat.mnu"));
  const KorvelResult beside = Part(dir, "DEMO", "OLD", "beside.jnl", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  EXPECT_TRUE(InOrder(beside.out, {"Transfer of body data completed", "PRINT SUPERELEMENTS", "PANEL",
                                   "Current super element is : PANEL", "Current data set is : BODY"}))
      << beside.out;
  EXPECT_EQ(beside.out.find("already in use"), std::string::npos) << beside.out;
  const KorvelResult again = Run(dir, "DEMO", "OLD", "PRINT RUN-OVERVIEW ALL\n", "/FORCED-EXIT=ON");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_TRUE(InOrder(again.out, {"Current Superelement is..... PANEL", "PLATE     ELEMENTS", "PANEL     ELEMENTS"}))
      << again.out;
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
}

// The CHANGE lines of barge.jnl are the barge's own mass and restoring, as
// the generator makes them.
std::string BodyMatrixLines() { return sessiontest::BargeMatrixChanges(wamitgen::MakeBarge(wamitgen::BargeSet{})); }

TEST_F(KorvelDemo, TheBargesResponseSpectraTheSnCurveAndTheScatterSpectraArePlotted) {
  const std::string demo = Example("barge.jnl");
  EXPECT_NE(demo.find(BodyMatrixLines()), std::string::npos) << "barge.jnl's matrices differ from the generator's";
  const std::string dir = Folder("barge");
  ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(dir, "barge")));
  fs::copy_file(fs::path(program_).parent_path() / "respstat.mnu", In(dir, "respstat.mnu"));

  const KorvelResult rs = Part(dir, "BARGE", "NEW", "barge.jnl", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  EXPECT_TRUE(InOrder(
      rs.out, {"Characteristic length:     80.0", "Current body is now: BODY1",
               "Created Pierson Moskowitz spectrum PM4 with Hs = 4.0 and Tz = 8.0", "The spectra are named from NA1",
               "Number:    1  using: HEAVE  Dir=0.0  PM4", "Number:    2  using: PITCH  Dir=0.0  PM4",
               "Number:    3  using: ROLL  Dir=90.0  PM4", "Response Spectra Created                =      3",
               "PRINT RESPONSE-SPECTRUM SPECTRUM-TABLE 1", "Print of auto response spectrum: 1", "   Freq     Ordinate",
               "DISPLAY RESPONSE-SPECTRUM", "Opened plot file: ./RESPONSE.PS"}))
      << rs.out;
  EXPECT_EQ(rs.out.find("Singular"), std::string::npos) << rs.out;
  EXPECT_EQ(rs.out.find("not available"), std::string::npos) << rs.out;
  ExpectRendered(In(dir, "RESPONSE.PS"), 3000u);
  // One graph per unit: each DISPLAY RESPONSE-SPECTRUM of barge.jnl draws
  // the spectra of translations (m^2 s) or of rotations (rad^2 s), never
  // both on one axis; each is plotted to a file of its own.
  {
    std::map<int, std::string> variable;  // spectrum number -> response variable
    static const std::regex made(R"(Number: +([0-9]+) +using: ([A-Z0-9]+))");
    for (auto m = std::sregex_iterator(rs.out.begin(), rs.out.end(), made); m != std::sregex_iterator(); ++m)
      variable[std::stoi((*m)[1])] = (*m)[2];
    const auto rotation = [](const std::string& v) { return v == "ROLL" || v == "PITCH" || v == "YAW"; };
    static const std::regex display(R"(DISPLAY RESPONSE-SPECTRUM \(([ 0-9]+)\))");
    int graphs = 0;
    for (auto m = std::sregex_iterator(demo.begin(), demo.end(), display); m != std::sregex_iterator(); ++m) {
      std::istringstream numbers((*m)[1]);
      std::vector<bool> kinds;
      for (int n = 0; numbers >> n;) {
        ASSERT_TRUE(variable.count(n)) << "spectrum " << n;
        kinds.push_back(rotation(variable[n]));
      }
      ASSERT_FALSE(kinds.empty());
      EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kinds.front()), static_cast<long>(kinds.size()))
          << (*m)[0] << ": translations and rotations on one axis";
      ++graphs;
    }
    EXPECT_EQ(graphs, 2);
    EXPECT_TRUE(InOrder(rs.out, {"Opened plot file: ./RESPONSE.PS", "Opened plot file: ./ROTATION.PS"})) << rs.out;
    ExpectRendered(In(dir, "ROTATION.PS"), 3000u);
  }

  // The model reopened has the barge current again: the module's own
  // ASSIGN gives its heading the long-term environment, the module computes
  // the long-term responses, and a deletion leaves one of them.
  const KorvelResult lt = Part(dir, "BARGE", "OLD", "barge_longterm.jnl", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  EXPECT_TRUE(InOrder(
      lt.out, {"Current body is now: BODY1", "Creating long term response for variable HEAVE",
               "Creating long term response for variable PITCH", "PRINT OVERVIEW LONG-TERM-RESPONSES",
               "HEAVE    Long term response for: HEAVE", "PITCH    Long term response for: PITCH",
               "Opened plot file: ./LONGTERM.PS", "Closed plot file: ./LONGTERM.PS", "Opened plot file: ./LONGPITCH.PS",
               "Deleted L-T-R Response Variable: PITCH", "PRINT OVERVIEW LONG-TERM-RESPONSES",
               "HEAVE    Long term response for: HEAVE", "Closed plot file: ./LONGPITCH.PS"}))
      << lt.out;
  const std::string last = lt.out.substr(lt.out.rfind("PRINT OVERVIEW LONG-TERM-RESPONSES"));
  EXPECT_EQ(last.find("PITCH    Long term"), std::string::npos) << last;
  EXPECT_EQ(lt.out.find("Cannot"), std::string::npos) << lt.out;
  EXPECT_EQ(lt.out.find("already exist"), std::string::npos) << lt.out;
  EXPECT_EQ(lt.out.find("Direction probability is set to zero"), std::string::npos) << lt.out;
  ExpectRendered(In(dir, "LONGTERM.PS"), 3000u);
  ExpectRendered(In(dir, "LONGPITCH.PS"), 3000u);
  // One graph per unit here too: the largest heave (m) and the largest
  // pitch (rad) are not drawn on one axis.
  {
    const std::string longterm = Example("barge_longterm.jnl");
    static const std::regex display(R"(DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE \(([ A-Z0-9]+)\))");
    int graphs = 0;
    for (auto m = std::sregex_iterator(longterm.begin(), longterm.end(), display); m != std::sregex_iterator(); ++m) {
      std::istringstream names((*m)[1]);
      std::vector<bool> kinds;
      for (std::string v; names >> v;) kinds.push_back(v == "ROLL" || v == "PITCH" || v == "YAW");
      ASSERT_FALSE(kinds.empty());
      EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kinds.front()), static_cast<long>(kinds.size()))
          << (*m)[0] << ": translations and rotations on one axis";
      ++graphs;
    }
    EXPECT_EQ(graphs, 2);
  }

  // The spectra of SPECTRA.PS are tabulated over the barge's frequencies
  // (its periods 12 to 5 s): the demo draws those whose peaks lie inside,
  // well clear of the ends. A Pierson-Moskowitz spectrum of zero-crossing
  // period Tz peaks at (4 / (5 pi))^(1/4) 2 pi / Tz.
  {
    const std::string plotted = Example("curves.jnl");
    static const std::regex display(R"(DISPLAY WAVE-SPECTRUM \(([ A-Z0-9]+)\))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(plotted, m, display));
    std::istringstream names(m[1].str());
    const double pi = 3.14159265358979, low = 2 * pi / 12, high = 2 * pi / 5, margin = 0.02 * (high - low);
    int spectra = 0;
    for (std::string name; names >> name; ++spectra) {
      std::smatch t;
      ASSERT_TRUE(std::regex_search(rs.out, t, std::regex(name + R"( +North Atlantic: Tz = ([0-9.]+))"))) << name;
      const double tz = std::stod(t[1]);
      const double peak = std::pow(4.0 / (5.0 * pi), 0.25) * 2 * pi / tz;
      EXPECT_GT(peak, low + margin) << name << " (Tz " << tz << ") peaks at " << peak << " rad/s";
      EXPECT_LT(peak, high - margin) << name << " (Tz " << tz << ") peaks at " << peak << " rad/s";
    }
    EXPECT_GE(spectra, 3);
  }
  const KorvelResult curves = Part(dir, "BARGE", "OLD", "curves.jnl");
  EXPECT_TRUE(
      InOrder(curves.out, {"Opened plot file: ./SNCURVE.PS", "Opened plot file: ./SPECTRA.PS", "Closed plot file"}))
      << curves.out;
  EXPECT_EQ(curves.out.find("KVDISP"), std::string::npos) << curves.out;
  for (const char* ps : {"SNCURVE.PS", "SPECTRA.PS"}) {
    EXPECT_NE(ReadFile(In(dir, ps)).find("PgEnd"), std::string::npos) << ps << ": a complete page";
    ExpectRendered(In(dir, ps), 3000u);
  }
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
}

#ifdef KORVEL_FRAMEGEN
// The counts each selection of frame.jnl leaves on the frame of
// korvel_framegen, in order.
std::vector<int> Counts(const std::string& out) {
  std::vector<int> counts;
  const std::string head = "Number of Elements in DEFAULT selection";
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
    counts.push_back(std::stoi(out.substr(out.find(": ", at) + 2)));
  }
  return counts;
}

TEST_F(KorvelDemo, MembersOfTheFrameAreSelectedAlongLinesAndBySection) {
  const std::string dir = Folder("frame");
  const std::string tool = std::string("\"") + KORVEL_FRAMEGEN + "\"";
  ASSERT_EQ(std::system((tool + " \"" + In(dir, "FRAME.VKB") + "\" > \"" + In(dir, "gen.txt") + "\"").c_str()), 0);
  Part(dir, "FRAME", "NEW", "frame_transfer.jnl");
  ASSERT_EQ(
      std::system((tool + " --members \"" + In(dir, "FRAME.MOD") + "\" > \"" + In(dir, "gen.txt") + "\"").c_str()), 0)
      << ReadFile(In(dir, "gen.txt"));
  const KorvelResult r = Part(dir, "FRAME", "OLD", "frame.jnl");
  // Line 1-3: 11 12 15; with line 1-4: 13 too; PIPE1: 11 12 13; with
  // HEB300: 14 15 too; less line 1-2: 12 13 14 15. Then on the display of
  // the frame's elements, Window: the five members (not the shell); less
  // HEB300: 11 12 13.
  EXPECT_EQ(Counts(r.out), (std::vector<int>{3, 4, 3, 5, 4, 5, 3})) << r.out;
  EXPECT_EQ(r.out.find("Element skipped"), std::string::npos) << "every element is drawn:\n" << r.out;
  const std::string ps = In(dir, "FRAME.PS");
  EXPECT_NE(ReadFile(ps).find("PgEnd"), std::string::npos) << "FRAME.PS: a complete page";
  ExpectRendered(ps, 3000u);
  if (kGhostscript.empty()) GTEST_SKIP() << kNoGhostscript;
}
#endif

#endif

}  // namespace
}  // namespace korvel::sessiontest
