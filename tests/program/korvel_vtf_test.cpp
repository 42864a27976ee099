// Viewer (VTF) files through the real program on the bundled example:
// DEFINE FATIGUE-RESULTS-VTF-FILE before a run makes the run write the
// file, PRINT FATIGUE-RESULTS-VTF-FILE writes an executed run again or
// appends it, and the choices the program cannot serve are refused with a
// message and a failing status. Every file written passes the format
// checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/session/example_hotspots.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

namespace fs = std::filesystem;

std::string Model() { return ExampleModelCommands(); }

const char* const kDefine = "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-RESULTS MAX-USAGE-FACTOR 'PANEL' NEW\n";

std::string RunCommand(const std::string& name) {
  return "RUN FATIGUE-CHECK '" + name + "' 'Viewer file' ELEMENT-FATIGUE-CHECK NO\n";
}

// The checker's complaints about FILES (empty when they pass). Without
// python3 the format is left to the display tests' own check, which skips
// likewise, and only the program's part is tested here.
std::string CheckerFaults(const std::vector<std::string>& files, const std::string& folder) {
  static const bool python = std::system("python3 -c \"import sys\" > /dev/null 2>&1") == 0;
  if (!python) return {};
  const std::string out = (fs::path(folder) / "vtf_check.txt").string();
  std::string cmd = "python3 \"" KORVEL_VTF_CHECKER "\"";
  for (const std::string& f : files) cmd += " \"" + f + "\"";
  cmd += " > \"" + out + "\" 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string text = ReadFile(out);
  if (rc != 0 && text.empty()) text = "checker failed to run";
  return text;
}

// The lines of the block that starts with HEADER (up to the next block).
std::vector<std::string> Block(const std::string& file, const std::string& header) {
  std::istringstream in(file);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '*') inside = l == header;
    else if (inside) lines.push_back(l);
  }
  return lines;
}

// The usage factors of the run's table in OUT ("|  5004       |     1.39932 |"),
// in exponent form with four decimals as the file writes them.
std::vector<std::string> TableUsage(const std::string& out) {
  std::vector<std::string> values;
  const std::regex row(R"(\|  (500[1-4]) +\| +([0-9.]+) \|)");
  for (std::sregex_iterator i(out.begin(), out.end(), row), end; i != end; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%12.4E", std::stod((*i)[2].str()));
    values.emplace_back(text);
  }
  return values;
}

class KorvelVtf : public KorvelRun {};

// The run writes the file it was defined with; PRINT of the executed run
// appends a second element block naming the same nodes, and a PRINT to a
// "New" file keeps the old one as its backup.
TEST_F(KorvelVtf, ARunWritesItsFileAndPrintAppendsOrStartsAgain) {
  const std::string dir = Folder("model");
  const KorvelResult run = Run(dir, "EXA", "NEW", Model() + kDefine + RunCommand("E1") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(InOrder(
      run.out, {"H I G H E S T", "Print of fatigue results to VTF file for run E1 completed", "Run E1 completed."}));
  const std::string file = In(dir, "PANEL.vtf");
  ASSERT_TRUE(fs::exists(file));
  std::string text = ReadFile(file);
  EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with LF";
  EXPECT_EQ(text.rfind("*VTF-1.00\n", 0), 0u);
  EXPECT_NE(text.find("# Run name       : E1\n"), std::string::npos);

  // One value per element: the element's largest usage factor, as the
  // run's table prints them (the table is sorted, the file in run order).
  std::vector<std::string> values = Block(text, "*RESULTS 1");
  ASSERT_EQ(values.size(), 6u) << text;
  EXPECT_EQ(values[1], "%PER_ELEMENT #1");
  std::vector<std::string> inFile(values.begin() + 2, values.end()), inTable = TableUsage(run.out);
  std::sort(inFile.begin(), inFile.end());
  std::sort(inTable.begin(), inTable.end());
  EXPECT_EQ(inFile, inTable) << run.out;
  EXPECT_EQ(CheckerFaults({file}, dir), "");
  const std::string first = In(dir, "first.vtf");
  fs::copy_file(file, first);

  // The print of the run appended: element block 2 on nodes block 1, the
  // geometry lists both; the stress cycles of the worst points this time.
  const KorvelResult appended = Run(
      dir, "EXA", "OLD", "PRINT FATIGUE-RESULTS-VTF-FILE 'E1' ELEMENT-RESULTS STRESS-CYCLES 'PANEL' OLD\nFILE EXIT\n");
  ASSERT_EQ(appended.code, 0) << appended.out << appended.err;
  EXPECT_NE(appended.out.find("Print of fatigue results to VTF file for run E1 completed"), std::string::npos);
  text = ReadFile(file);
  EXPECT_EQ(text.rfind(ReadFile(first).substr(0, ReadFile(first).find("*GLVIEWGEOMETRY 1")), 0), 0u)
      << "the first output is kept up to its geometry block";
  const std::vector<std::string> elements = Block(text, "*ELEMENTS 2");
  ASSERT_GE(elements.size(), 3u) << text;
  EXPECT_EQ(elements[2], "%NODES #1");
  EXPECT_EQ(Block(text, "*NODES 1").size(), Block(ReadFile(first), "*NODES 1").size()) << "no second nodes block";
  const std::vector<std::string> geometry = Block(text, "*GLVIEWGEOMETRY 1");
  ASSERT_FALSE(geometry.empty());
  EXPECT_EQ(geometry.back(), "    1,    2");
  EXPECT_NE(text.find("*GLVIEWSCALAR 2\n%NAME \"AccuDam: StrCycle Run E1_2\""), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(file + ".bak"));
  EXPECT_EQ(CheckerFaults({file}, dir), "");

  // "New" starts the file again and keeps the old one.
  const KorvelResult again = Run(
      dir, "EXA", "OLD", "PRINT FATIGUE-RESULTS-VTF-FILE 'E1' ELEMENT-RESULTS FATIGUE-LIFE 0 'PANEL' NEW\nFILE EXIT\n");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  ASSERT_TRUE(fs::exists(file + ".bak"));
  EXPECT_EQ(ReadFile(file + ".bak"), text);
  EXPECT_EQ(Block(ReadFile(file), "*ELEMENTS 2").size(), 0u);
  // The lives are the run's design life (20 years) over its usage factors.
  std::vector<std::string> lives = Block(ReadFile(file), "*RESULTS 1");
  ASSERT_EQ(lives.size(), 6u);
  std::vector<double> got, expected;
  for (std::size_t k = 2; k < lives.size(); ++k) got.push_back(std::stod(lives[k]));
  for (const std::string& u : TableUsage(run.out)) expected.push_back(20.0 / std::stod(u));
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 2e-4 * expected[k]) << k;
  EXPECT_EQ(CheckerFaults({file}, dir), "");
}

// Point results of the two-surface shells: a bottom and a top block, lives
// capped at the upper limit, and a node shared by two elements has one
// value in each (the check points are mapped to the right nodes).
TEST_F(KorvelVtf, PointResultsOfBothSurfacesWithCappedLives) {
  const std::string dir = Folder("points");
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               Model() +
                                   "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS "
                                   "ACCUMULATED-DAMAGE FATIGUE-LIFE 20 'PTS' NEW\n" +
                                   RunCommand("P1") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string file = In(dir, "PTS.vtf");
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("%NAME \"AccuDam: FatLife ShlBot Run P1_1\""), std::string::npos) << text;
  EXPECT_NE(text.find("%NAME \"AccuDam: FatLife ShlTop Run P1_1\""), std::string::npos) << text;
  // The element lines and the 16 values of each surface block.
  std::vector<std::string> elements = Block(text, "*ELEMENTS 1");
  ASSERT_EQ(elements.size(), 9u) << text;
  for (const char* header : {"*RESULTS 1", "*RESULTS 2"}) {
    SCOPED_TRACE(header);
    const std::vector<std::string> values = Block(text, header);
    ASSERT_EQ(values.size(), 18u);
    std::map<int, std::string> atNode;
    bool capped = false;
    for (int e = 0; e < 4; ++e) {
      std::istringstream line(elements[static_cast<std::size_t>(5 + e)]);
      int number = 0;
      line >> number;
      for (int k = 0; k < 4; ++k) {
        int node = 0;
        line >> node;
        const std::string v = values[static_cast<std::size_t>(2 + 4 * e + k)];
        EXPECT_LE(std::stod(v), 20.0) << v;
        capped = capped || v == "  2.0000E+01";
        if (atNode.count(node) != 0) {
          EXPECT_EQ(atNode[node], v) << "node " << node;
        }
        atNode[node] = v;
      }
    }
    EXPECT_TRUE(capped) << "some lives above 20 years";
  }
  EXPECT_EQ(CheckerFaults({file}, dir), "");
}

// PRINT of the point results of an executed run that saved its results
// reads them back: the file holds what the run wrote while it executed,
// for both surfaces; part damage per wave direction likewise. A run that
// saved nothing is refused with the reason.
TEST_F(KorvelVtf, PrintOfPointResultsReadsTheRunsStoredResults) {
  const std::string dir = Folder("printpoints");
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               Model() +
                                   "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS "
                                   "ACCUMULATED-DAMAGE FATIGUE-LIFE 20 'PTS' NEW\n"
                                   "RUN FATIGUE-CHECK 'P1' 'Points' ELEMENT-FATIGUE-CHECK YES\n"
                                   "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE "
                                   "WAVE-DIRECTION 90 DAMAGE-FRACTION 'PDR' NEW\n"
                                   "RUN FATIGUE-CHECK 'P2' 'Part damage' ELEMENT-FATIGUE-CHECK YES\n"
                                   "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // One PRINT a session: the dialog's run list keeps the runs chosen before.
  for (const char* command :
       {"PRINT FATIGUE-RESULTS-VTF-FILE 'P1' ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE FATIGUE-LIFE 20 'PRI' "
        "NEW",
        "PRINT FATIGUE-RESULTS-VTF-FILE 'P2' ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE WAVE-DIRECTION 90 "
        "DAMAGE-FRACTION 'PDP' NEW"}) {
    const KorvelResult print = Run(dir, "EXA", "OLD", std::string(command) + "\nFILE EXIT\n");
    ASSERT_EQ(print.code, 0) << print.out << print.err;
    EXPECT_NE(print.out.find("completed"), std::string::npos) << print.out;
  }
  for (const auto& [during, printed] :
       {std::pair<const char*, const char*>{"PTS.vtf", "PRI.vtf"}, {"PDR.vtf", "PDP.vtf"}}) {
    SCOPED_TRACE(printed);
    const std::string a = ReadFile(In(dir, during)), b = ReadFile(In(dir, printed));
    for (const char* header : {"*ELEMENTS 1", "*RESULTS 1", "*RESULTS 2", "*GLVIEWSCALAR 1", "*GLVIEWSCALAR 2"}) {
      EXPECT_FALSE(Block(a, header).empty()) << header << a;
      EXPECT_EQ(Block(a, header), Block(b, header)) << header;
    }
    EXPECT_EQ(CheckerFaults({In(dir, printed)}, dir), "");
  }
  // A run without saved results has nothing to read back.
  ASSERT_EQ(Run(dir, "EXA", "OLD", RunCommand("N1") + "FILE EXIT\n").code, 0);
  const KorvelResult none =
      Run(dir, "EXA", "OLD",
          "PRINT FATIGUE-RESULTS-VTF-FILE 'N1' ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE USAGE-FACTOR 'NN' NEW\n"
          "FILE EXIT\n");
  EXPECT_NE(none.code, 0) << none.out;
  EXPECT_NE(none.out.find("no stored results of their check points"), std::string::npos) << none.out;
  EXPECT_FALSE(fs::exists(In(dir, "NN.vtf")));
}

// A PRINT changes the settings for its own writes only: the next run
// writes what DEFINE chose. DEFINE "No" ends the output: the run after it
// writes nothing.
TEST_F(KorvelVtf, PrintKeepsTheDefinitionAndNoClearsIt) {
  const std::string dir = Folder("keep");
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               Model() + RunCommand("E1") + kDefine +
                                   "PRINT FATIGUE-RESULTS-VTF-FILE 'E1' ELEMENT-RESULTS STRESS-CYCLES 'OTHER' NEW\n" +
                                   RunCommand("E2") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  ASSERT_TRUE(fs::exists(In(dir, "OTHER.vtf")));
  const std::string panel = ReadFile(In(dir, "PANEL.vtf"));
  EXPECT_NE(panel.find("%NAME \"AccuDam: MaxUsgFact Run E2_1\""), std::string::npos) << panel;
  EXPECT_EQ(ReadFile(In(dir, "OTHER.vtf")).find("Run E2"), std::string::npos);

  const std::string off = Folder("off");
  const KorvelResult no = Run(
      off, "EXA", "NEW", Model() + kDefine + "DEFINE FATIGUE-RESULTS-VTF-FILE NO\n" + RunCommand("E3") + "FILE EXIT\n");
  ASSERT_EQ(no.code, 0) << no.out << no.err;
  EXPECT_FALSE(fs::exists(In(off, "PANEL.vtf")));
  EXPECT_EQ(no.out.find("VTF file for run"), std::string::npos) << no.out;
}

// Part damages per wave direction: the damage fractions of the two
// directions of the run add up to one at every node of both surfaces. A
// direction is found by its angle to 0.01 degrees (90 is the file's
// direction of 1.570796 radians, 90.01 none; 30 is one without
// probability); a refused direction stops the command file and clears the
// output, so the run after it writes nothing.
TEST_F(KorvelVtf, PartDamagePerWaveDirectionAndSeaState) {
  const std::string dir = Folder("part");
  const auto define = [](const char* angle, const char* file) {
    return std::string(
               "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE WAVE-DIRECTION ") +
           angle + " DAMAGE-FRACTION '" + file + "' NEW\n";
  };
  const KorvelResult run =
      Run(dir, "EXA", "NEW",
          Model() + define("0.0", "D0") + RunCommand("A") + define("90", "D90") + RunCommand("B") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string d0 = ReadFile(In(dir, "D0.vtf")), d90 = ReadFile(In(dir, "D90.vtf"));
  EXPECT_NE(d90.find("%NAME \"PartDam: DamFrac ShlBot WavDir 90.0 Run B_1\""), std::string::npos) << d90;
  for (const char* header : {"*RESULTS 1", "*RESULTS 2"}) {
    SCOPED_TRACE(header);
    const std::vector<std::string> a = Block(d0, header), b = Block(d90, header);
    ASSERT_EQ(a.size(), 18u);
    ASSERT_EQ(b.size(), 18u);
    for (std::size_t k = 2; k < a.size(); ++k) EXPECT_NEAR(std::stod(a[k]) + std::stod(b[k]), 1.0, 2e-4) << k;
  }
  EXPECT_EQ(CheckerFaults({In(dir, "D0.vtf"), In(dir, "D90.vtf")}, dir), "");

  // One sea state: both directions share their scatter diagram, so the
  // fraction is that of the sea state in both; a share of the damage.
  const KorvelResult sea = Run(dir, "EXA", "OLD",
                               "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE "
                               "SEA-STATE 0.0 5 DAMAGE-FRACTION 'S5' NEW\n" +
                                   RunCommand("S") + "FILE EXIT\n");
  ASSERT_EQ(sea.code, 0) << sea.out;
  EXPECT_NE(sea.out.find("All wave directions have same scatter diagram."), std::string::npos) << sea.out;
  const std::string s5 = ReadFile(In(dir, "S5.vtf"));
  EXPECT_NE(s5.find("%NAME \"PartDam: DamFrac ShlTop SeaSta 5 Run S_1\""), std::string::npos) << s5;
  const std::vector<std::string> part = Block(s5, "*RESULTS 1");
  ASSERT_EQ(part.size(), 18u);
  for (std::size_t k = 2; k < part.size(); ++k) {
    EXPECT_GT(std::stod(part[k]), 0.0) << k;
    EXPECT_LT(std::stod(part[k]), 1.0) << k;
  }
  EXPECT_EQ(CheckerFaults({In(dir, "S5.vtf")}, dir), "");

  // The principal stress amplitude of one direction at one of the file's
  // frequencies (0.5 rad/s is its fifth).
  const KorvelResult principal = Run(dir, "EXA", "OLD",
                                     "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE "
                                     "WAVE-DIRECTION 0 PRINCIPAL-STRESS 0.5 'PS' NEW\n" +
                                         RunCommand("T") + "FILE EXIT\n");
  ASSERT_EQ(principal.code, 0) << principal.out;
  const std::string ps = ReadFile(In(dir, "PS.vtf"));
  EXPECT_NE(ps.find("%NAME \"PartDam: PrncpStr ShlBot WavDir 0.0 Freq 0.5 Run T_1\""), std::string::npos) << ps;
  const std::vector<std::string> amplitudes = Block(ps, "*RESULTS 1");
  ASSERT_EQ(amplitudes.size(), 18u);
  for (std::size_t k = 2; k < amplitudes.size(); ++k) EXPECT_GT(std::stod(amplitudes[k]), 0.0) << k;
  EXPECT_EQ(CheckerFaults({In(dir, "PS.vtf")}, dir), "");

  struct Case {
    const char* angle;
    bool unknown;  // no direction of that angle (else one without probability)
  };
  for (const Case c : {Case{"90.01", true}, Case{"30", false}}) {
    SCOPED_TRACE(c.angle);
    const KorvelResult r = Run(dir, "EXA", "OLD", define(c.angle, "BAD") + RunCommand("C") + "FILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"Print of part damage to VTF file.", "Direction is not valid.", "Print is cancelled."}))
        << r.out;
    EXPECT_EQ(r.out.find("Probability must be") != std::string::npos, c.unknown) << r.out;
    EXPECT_EQ(r.out.find("Run C completed."), std::string::npos);
    EXPECT_FALSE(fs::exists(In(dir, "BAD.vtf")));
  }
}

// Long-term response during a run: the component is matched ignoring case,
// the run hands each element's long-term values at every check point to the
// file, and the result set is named by parameter, component and level.
TEST_F(KorvelVtf, ALongTermRunWritesTheLongTermValuesOfItsComponent) {
  const std::string dir = Folder("longterm");
  const std::string longTerm =
      "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 8 )\n"
      "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sp1 Seq )\n";
  struct Case {
    const char* parameter;
    const char* name;
  };
  for (const Case c :
       {Case{"MAX STRESS", "\"LtrPar: MaxStress-Sp1/Glb PrbLev=-8.0 WeibFit WavDir=All\""},
        Case{"max amplitude point", "\"LtrPar: MaxAmplitudePoint-Sp1/Glb PrbLev=-8.0 WeibFit WavDir=All\""}}) {
    SCOPED_TRACE(c.parameter);
    const KorvelResult run =
        Run(dir, "EXA", "NEW",
            Model() + longTerm +
                "DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 "
                "( sp1 ) ALL ( '" +
                c.parameter + "' ) 'LT' NEW\n" + RunCommand("L1") + "FILE EXIT\n");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(InOrder(run.out, {"Print of fatigue results to VTF file for run L1 completed", "Run L1 completed."}))
        << run.out;
    const std::string file = In(dir, "LT.vtf");
    ASSERT_TRUE(fs::exists(file));
    const std::string text = ReadFile(file);
    EXPECT_EQ(CheckerFaults({file}, dir), "");
    EXPECT_NE(text.find("%NAME " + std::string(c.name) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("%DESCRIPTION \"Long Term Response. Element Fatigue Results\""), std::string::npos);
    const std::vector<std::string> values = Block(text, "*RESULTS 1");
    ASSERT_EQ(values.size(), 6u) << text;
    for (std::size_t i = 2; i < values.size(); ++i) {
      const double v = std::stod(values[i]);
      if (std::string(c.parameter) == "MAX STRESS") EXPECT_GT(v, 0.0) << values[i];
      else EXPECT_TRUE(v >= 1.0 && v == std::floor(v)) << values[i];  // a check point's number
    }
    fs::remove(file);
  }
}

// The values of every "*RESULTS" block of TEXT, by the name of its scalar
// block and the run its element block names ("Run L1_3" gives L1).
std::multimap<std::string, std::vector<std::string>> ResultSets(const std::string& text) {
  std::multimap<std::string, std::vector<std::string>> sets;
  for (int b = 1;; ++b) {
    const std::vector<std::string> values = Block(text, "*RESULTS " + std::to_string(b));
    const std::vector<std::string> scalar = Block(text, "*GLVIEWSCALAR " + std::to_string(b));
    if (values.size() < 3 || scalar.empty() || values[1].find('#') == std::string::npos) break;
    const std::vector<std::string> element = Block(text, "*ELEMENTS " + values[1].substr(values[1].find('#') + 1));
    if (element.empty()) break;
    const std::string run = element[0].substr(element[0].find("Run ") + 4);
    sets.emplace(run.substr(0, run.find('_')) + " " + scalar[0],
                 std::vector<std::string>(values.begin() + 2, values.end()));
  }
  return sets;
}

// PRINT of the long-term response of executed runs computes each run's
// values again from its stored long-term records, with the fit, static
// stresses and design life the run was made with: two runs times two
// parameters make four writes into one file, the first starting it anew,
// and each set equals what the run wrote while it executed. A run without
// the component's records is refused with the reason; a component the run
// did not compute is passed over, as a PRINT with nothing to write fails.
TEST_F(KorvelVtf, PrintOfLongTermResponseComputesWhatTheRunsWrote) {
  const std::string dir = Folder("printlongterm");
  const auto define = [](const char* parameters, const char* component, const char* file) {
    return std::string(
               "DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( ") +
           component + " ) ALL ( " + parameters + " ) '" + file + "' NEW\n";
  };
  const auto save = [](const char* name) {
    return std::string("RUN FATIGUE-CHECK '") + name + "' 'Long term' ELEMENT-FATIGUE-CHECK YES\n";
  };
  // L1 by a Weibull fit writing its maximum stresses, L2 by the numerical
  // fit its static stresses (a session each: the dialog's parameter list
  // keeps what was chosen before); L3 saves its results without a file, N1
  // writes a file without saving.
  const KorvelResult first = Run(dir, "EXA", "NEW",
                                 Model() +
                                     "DEFINE STATIC-LOAD-CASE ON STATIC-REDUCTION-FACTOR 241 1 0 0\n"
                                     "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 8 )\n"
                                     "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-YES ( Sp1 Seq )\n" +
                                     define("'MAX STRESS'", "Sp1", "LMAX") + save("L1") + "FILE EXIT\n");
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  const KorvelResult second =
      Run(dir, "EXA", "OLD",
          "DEFINE LONG-TERM-PROBABILITY ON NUMERICAL-FIT 10 ( ONLY 8 )\n" + define("'STATIC STRESS'", "Sp1", "LSTA") +
              save("L2") + "DEFINE FATIGUE-RESULTS-VTF-FILE NO\n" + save("L3") + "FILE EXIT\n");
  ASSERT_EQ(second.code, 0) << second.out << second.err;
  const KorvelResult third =
      Run(dir, "EXA", "OLD", define("'MAX STRESS'", "Sp1", "LN1") + RunCommand("N1") + "FILE EXIT\n");
  ASSERT_EQ(third.code, 0) << third.out << third.err;
  const std::string lmax = ReadFile(In(dir, "LMAX.vtf")), lsta = ReadFile(In(dir, "LSTA.vtf"));
  ASSERT_NE(lsta.find("%NAME \"LtrPar: StaticStress-Sp1/Glb WavDir=All\""), std::string::npos) << lsta;
  EXPECT_NE(lmax.find("# Static stresses            : Included\n"), std::string::npos) << lmax;

  // The file the print starts anew: the old one is kept.
  WriteFile(In(dir, "LT4.vtf"), "not a viewer file\n");
  const KorvelResult print = Run(dir, "EXA", "OLD",
                                 "PRINT FATIGUE-RESULTS-VTF-FILE ( 'L1' 'L2' ) LONG-TERM-RESPONSE ELEMENT-RESULTS "
                                 "PROBABILITY-EXPONENT 8 ( Sp1 ) ALL ( 'MAX STRESS' 'STATIC STRESS' ) 'LT4' NEW\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(print.code, 0) << print.out << print.err;
  EXPECT_NE(print.out.find("Print of fatigue results to VTF file for run"), std::string::npos) << print.out;
  EXPECT_EQ(ReadFile(In(dir, "LT4.vtf.bak")), "not a viewer file\n");
  const std::string lt4 = ReadFile(In(dir, "LT4.vtf"));
  EXPECT_EQ(lt4.rfind("*VTF-1.00\n", 0), 0u);
  EXPECT_EQ(lt4.find("*VTF-1.00", 1), std::string::npos) << "one file, started once";
  EXPECT_FALSE(Block(lt4, "*ELEMENTS 4").empty()) << lt4;
  EXPECT_TRUE(Block(lt4, "*ELEMENTS 5").empty());
  EXPECT_TRUE(Block(lt4, "*NODES 2").empty());
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Block(lt4, "*ELEMENTS " + std::to_string(b))[2], "%NODES #1") << b;
  const std::vector<std::string> geometry = Block(lt4, "*GLVIEWGEOMETRY 1");
  ASSERT_FALSE(geometry.empty());
  EXPECT_EQ(geometry.back(), "    1,    2,    3,    4");
  const auto sets = ResultSets(lt4);
  ASSERT_EQ(sets.size(), 4u) << lt4;
  const std::string maxWeibull = "%NAME \"LtrPar: MaxStress-Sp1/Glb PrbLev=-8.0 WeibFit WavDir=All\"",
                    maxNumerical = "%NAME \"LtrPar: MaxStress-Sp1/Glb PrbLev=-8.0 NumeFit WavDir=All\"",
                    statics = "%NAME \"LtrPar: StaticStress-Sp1/Glb WavDir=All\"";
  for (const std::string& key : {"L1 " + maxWeibull, "L1 " + statics, "L2 " + maxNumerical, "L2 " + statics}) {
    ASSERT_EQ(sets.count(key), 1u) << key << "\n" << lt4;
  }
  // What the runs wrote as they went, and the same static stresses in both
  // runs; four values each, one per element.
  const auto during = ResultSets(lmax), duringStatic = ResultSets(lsta);
  ASSERT_EQ(during.count("L1 " + maxWeibull), 1u) << lmax;
  EXPECT_EQ(sets.find("L1 " + maxWeibull)->second, during.find("L1 " + maxWeibull)->second);
  ASSERT_EQ(duringStatic.count("L2 " + statics), 1u) << lsta;
  const std::vector<std::string>& staticValues = duringStatic.find("L2 " + statics)->second;
  ASSERT_EQ(staticValues.size(), 4u);
  EXPECT_EQ(sets.find("L2 " + statics)->second, staticValues);
  EXPECT_EQ(sets.find("L1 " + statics)->second, staticValues);
  EXPECT_NE(sets.find("L1 " + maxWeibull)->second, sets.find("L2 " + maxNumerical)->second)
      << "each run by its own fit";
  for (const std::string& v : staticValues) EXPECT_GT(std::stod(v), 0.0) << v;
  EXPECT_EQ(CheckerFaults({In(dir, "LT4.vtf"), In(dir, "LMAX.vtf"), In(dir, "LSTA.vtf")}, dir), "");

  // A run that saved its results keeps every long-term component.
  const KorvelResult all = Run(dir, "EXA", "OLD",
                               "PRINT FATIGUE-RESULTS-VTF-FILE 'L3' LONG-TERM-RESPONSE ELEMENT-RESULTS "
                               "PROBABILITY-EXPONENT 8 ( Seq ) ALL ( 'MAX STRESS' ) 'SEQ' NEW\nFILE EXIT\n");
  ASSERT_EQ(all.code, 0) << all.out;
  const std::string seq = ReadFile(In(dir, "SEQ.vtf"));
  ASSERT_EQ(ResultSets(seq).count("L3 %NAME \"LtrPar: MaxStress-Seq/Glb PrbLev=-8.0 NumeFit WavDir=All\""), 1u) << seq;
  EXPECT_EQ(CheckerFaults({In(dir, "SEQ.vtf")}, dir), "");

  // Per check point, of one wave direction: both shell surfaces, a value at
  // every node of the four elements.
  const KorvelResult points =
      Run(dir, "EXA", "OLD",
          "PRINT FATIGUE-RESULTS-VTF-FILE 'L3' LONG-TERM-RESPONSE ELEMENT-FATIGUE-POINT-RESULTS "
          "PROBABILITY-EXPONENT 8 ( Sp1 ) 90 ( 'MAX STRESS' ) 'PNT' NEW\nFILE EXIT\n");
  ASSERT_EQ(points.code, 0) << points.out;
  const std::string pnt = ReadFile(In(dir, "PNT.vtf"));
  const auto surfaces = ResultSets(pnt);
  for (const char* side : {"ShlBot", "ShlTop"}) {
    const std::string key =
        std::string("L3 %NAME \"LtrPar: MaxStress-Sp1/Glb PrbLev=-8.0 NumeFit WavDir=90 ") + side + "\"";
    ASSERT_EQ(surfaces.count(key), 1u) << key << "\n" << pnt;
    const std::vector<std::string>& values = surfaces.find(key)->second;
    ASSERT_EQ(values.size(), 16u);
    for (const std::string& v : values) EXPECT_GT(std::stod(v), 0.0) << side;
  }
  EXPECT_EQ(CheckerFaults({In(dir, "PNT.vtf")}, dir), "");

  struct Case {
    const char* run;
    const char* component;
    std::vector<const char*> said;
  };
  const Case refused[] = {
      {"L1",
       "Seq",
       {"Print of long term response to VTF file for run L1:", "stress component Seq; it wrote its VTF",
        "file as it went"}},
      {"N1", "Sp1", {"Print of long term response to VTF file for run N1:", "did not save its results"}},
      {"L1", "Sxx", {"Invalid name of stress component Sxx. Stress component is skipped.", "no results were written."}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.run) + " " + c.component);
    const KorvelResult r = Run(dir, "EXA", "OLD",
                               std::string("PRINT FATIGUE-RESULTS-VTF-FILE '") + c.run +
                                   "' LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( " + c.component +
                                   " ) ALL ( 'MAX STRESS' ) 'NONE' NEW\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out;
    std::string flat = r.out;
    flat = std::regex_replace(flat, std::regex(R"(\s+)"), " ");
    for (const char* t : c.said) EXPECT_NE(flat.find(t), std::string::npos) << t << "\n" << r.out;
    EXPECT_FALSE(fs::exists(In(dir, "NONE.vtf")));
  }
}

// A long-term PRINT leaves the component of the DEFINE to the runs after
// it: the next run computes and names what it computed before the print.
TEST_F(KorvelVtf, ALongTermPrintLeavesTheDefinedComponentToTheNextRun) {
  const std::string dir = Folder("keepcomponent");
  const std::string define =
      "DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( Seq ) ALL "
      "( 'MAX STRESS' ) 'SEQ' NEW\n";
  // A run uses up the request: each run after its own DEFINE, the second
  // in a session of its own (the dialog's lists keep what was chosen).
  const KorvelResult run = Run(dir, "EXA", "NEW",
                               Model() +
                                   "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 8 )\n"
                                   "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sp1 Seq )\n"
                                   "RUN FATIGUE-CHECK 'S1' 'Saved' ELEMENT-FATIGUE-CHECK YES\n" +
                                   define + RunCommand("Q1") + "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const KorvelResult after =
      Run(dir, "EXA", "OLD",
          define +
              "PRINT FATIGUE-RESULTS-VTF-FILE 'S1' LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( Sp1 ) "
              "ALL ( 'MAX STRESS' ) 'SP1' NEW\n" +
              RunCommand("Q2") + "FILE EXIT\n");
  ASSERT_EQ(after.code, 0) << after.out << after.err;
  const std::string q1 = ReadFile(In(dir, "SEQ.vtf.bak")), q2 = ReadFile(In(dir, "SEQ.vtf")),
                    sp1 = ReadFile(In(dir, "SP1.vtf"));
  const std::string name = "%NAME \"LtrPar: MaxStress-Seq/Glb PrbLev=-8.0 WeibFit WavDir=All\"";
  const auto first = ResultSets(q1), second = ResultSets(q2), printed = ResultSets(sp1);
  ASSERT_EQ(first.count("Q1 " + name), 1u) << q1;
  ASSERT_EQ(second.count("Q2 " + name), 1u) << q2;
  EXPECT_EQ(first.find("Q1 " + name)->second, second.find("Q2 " + name)->second);
  ASSERT_EQ(printed.size(), 1u) << sp1;
  EXPECT_NE(printed.begin()->second, second.find("Q2 " + name)->second) << "Sp1 is not Seq";
}

// Choices the program cannot serve stop the command file with a message,
// and no file is written.
TEST_F(KorvelVtf, ChoicesThatCannotBeWrittenAreRefused) {
  const std::string dir = Folder("refused");
  ASSERT_EQ(Run(dir, "EXA", "NEW", Model() + RunCommand("E1") + "FILE EXIT\n").code, 0);
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( Sq1 ) ALL "
       "( 'MAX STRESS' ) 'LT' NEW",
       "Cannot match: Sq1"},
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 0 ( Sp1 ) ALL "
       "( 'MAX STRESS' ) 'LT' NEW",
       "No probability exponent selected  or"},
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( Sp1 ) ALL "
       "( 'MAX STRESSES' ) 'LT' NEW",
       "parameters to VTF file: No parameters selected"},
      {"PRINT FATIGUE-RESULTS-VTF-FILE 'E1' LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 8 ( Sp1 ) ALL "
       "( 'MAX STRESS' ) 'LT' NEW",
       "Print of long term response to VTF file for run E1"},
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE SEA-STATE 0 0 USAGE-FACTOR 'PD' "
       "NEW",
       "file: Sea state number 0 is not valid. Value"},
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE SEA-STATE 0 143 USAGE-FACTOR "
       "'PD' "
       "NEW",
       "must be in range from 1 to 142"},
      {"DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE WAVE-DIRECTION 90 "
       "PRINCIPAL-STRESS 0.5003 'PD' NEW",
       "file: Frequency 0.5003 is not valid."},
      {"PRINT FATIGUE-RESULTS-VTF-FILE 'E1' ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE USAGE-FACTOR 'PP' NEW",
       "Print of fatigue point results to VTF file for run E1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const KorvelResult r = Run(dir, "EXA", "OLD", std::string(c.command) + "\n" + RunCommand("E9") + "FILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Run E9 completed."), std::string::npos) << "the command file stops";
    for (const char* f : {"LT.vtf", "PD.vtf", "PP.vtf"}) EXPECT_FALSE(fs::exists(In(dir, f))) << f;
  }
}

// Hot-spot runs are not written: a run asked to write a VTF file says why
// there is none and completes; PRINT of its results is refused.
TEST_F(KorvelVtf, HotSpotRunsAreNotWritten) {
  const std::string dir = Folder("hot");
  ASSERT_EQ(Run(dir, "EXA", "NEW", Model() + "FILE EXIT\n").code, 0);
  AddHotSpots(In(dir, "EXA.MOD"), {{"HS1", "ACTIVE", 0.05, 0.12}});
  const KorvelResult run =
      Run(dir, "EXA", "OLD",
          std::string(kDefine) + "RUN FATIGUE-CHECK 'H1' 'Hot spots' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"hotspot fatigue check results are NOT", "displayed in PELVOR", "Run H1 completed."}))
      << run.out;
  EXPECT_FALSE(fs::exists(In(dir, "PANEL.vtf")));
  const KorvelResult print = Run(
      dir, "EXA", "OLD", "PRINT FATIGUE-RESULTS-VTF-FILE 'H1' ELEMENT-RESULTS MAX-USAGE-FACTOR 'HS' NEW\nFILE EXIT\n");
  EXPECT_NE(print.code, 0) << print.out;
  EXPECT_TRUE(
      InOrder(print.out, {"Print of fatigue results to VTF file:", "is a Hotspot fatigue check run.", "in PELVOR."}))
      << print.out;
  EXPECT_FALSE(fs::exists(In(dir, "HS.vtf")));
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
