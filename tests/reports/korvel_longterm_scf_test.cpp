// The K-factors in the long-term stresses through the shipped program: the
// bundled example's elements 5001 and 5002 (default K = 1.5) run with
// DEFINE LONG-TERM-STRESS SCF-NO, with SCF-YES, and with SCF-NO after their
// K-factors were set to 1. The long-term print and the viewer file of the
// long-term response carry the stresses without the K-factors for SCF-NO
// (as with K = 1) and with them for SCF-YES (1.5 times as large); the
// fatigue check itself takes the K-factors in every case.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

class KorvelLongTermScf : public KorvelRun {
 protected:
  struct Made {
    std::string out, sp1, seq, vtf;
  };
  // One run of the example with SCF (NO or YES) and, when given, K-factors
  // of 1 for both elements; its long-term prints of Sp1 and Seq and its
  // viewer file of the maximum long-term Sp1 stress.
  Made MakeRun(const std::string& tag, const std::string& scf, bool unitK, bool vtf = false) {
    const std::string folder = Folder("scf-" + tag);
    std::string commands = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                           "/' 'PANEL' VKB\n"
                           "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                           "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5002 1\n"
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                           "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                           "ASSIGN WAVE-STATISTICS 90 YTX-WW\n";
    if (unitK) commands += "ASSIGN K-FACTORS 5001 1 1 1 1 1\nASSIGN K-FACTORS 5002 1 1 1 1 1\n";
    commands +=
        "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 4 3 )\n"
        "DEFINE LONG-TERM-STRESS ON SCF-" +
        scf + " GLOBAL STATIC-NO ( Sp1 Seq )\n";
    // A viewer file written as the run goes computes its one component
    // only: the prints come from a run without it.
    if (vtf)
      commands +=
          "DEFINE FATIGUE-RESULTS-VTF-FILE YES LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 4 "
          "( Sp1 ) ALL ( 'MAX STRESS' ) 'LT' NEW\n";
    commands +=
        "RUN FATIGUE-CHECK 'R1' 'Saved' ELEMENT-FATIGUE-CHECK YES\n"
        "PRINT LONG-TERM-RESPONSE 'Sp1' NEW R1 ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ALL Sp1 "
        "( 'Max Stress' 'Stress Amplitude' )\n"
        "PRINT LONG-TERM-RESPONSE 'Seq' NEW R1 ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ALL Seq "
        "( 'Max Stress' 'Stress Amplitude' )\n"
        "FILE EXIT\n";
    const KorvelResult r = Run(folder, "EXA", "NEW", commands);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    return {r.out, ReadFile(In(folder, "Sp1.lis")), ReadFile(In(folder, "Seq.lis")), ReadFile(In(folder, "LT.vtf"))};
  }
};

// The numbers of the element tables of a long-term print (from the first
// "ELEMENT:" on), the element and point numbers and headings among them;
// whether each was written with an exponent.
struct Numbers {
  std::vector<double> v;
  std::vector<bool> exponent;
};
Numbers TableNumbers(const std::string& print) {
  Numbers n;
  const std::size_t at = print.find("ELEMENT:");
  if (at == std::string::npos) return n;
  std::istringstream in(print.substr(at));
  for (std::string w; in >> w;) {
    if (w.find_first_of("0123456789") == std::string::npos) continue;
    try {
      std::size_t used = 0;
      const double d = std::stod(w, &used);
      if (used == w.size()) {
        n.v.push_back(d);
        n.exponent.push_back(w.find('E') != std::string::npos);
      }
    } catch (...) {
    }
  }
  return n;
}

// The values of the first "*RESULTS" block of a viewer file.
std::vector<double> VtfValues(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  bool inside = false;
  int line = 0;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '*') {
      if (inside) break;
      inside = l == "*RESULTS 1";
      continue;
    }
    // The block's first two lines name it and its element block.
    if (inside && ++line > 2) v.push_back(std::stod(l));
  }
  return v;
}

// The stress values of the print whose ratio to BASE is RATIO: those that
// differ from the same entry of BASE (point numbers, headings, exponents
// and levels stand alike in both).
void ExpectScaled(const Numbers& baseNumbers, const Numbers& scaledNumbers, double ratio, const std::string& what) {
  const std::vector<double>&base = baseNumbers.v, &scaled = scaledNumbers.v;
  const std::vector<bool>& exponent = baseNumbers.exponent;
  ASSERT_EQ(base.size(), scaled.size()) << what;
  int stresses = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    // Not a stress of the example (Pa): an element or point number, a
    // heading, an exponent.
    if (std::fabs(base[i]) < 1e3 || !exponent[i]) continue;
    ++stresses;
    EXPECT_NEAR(scaled[i] / base[i], ratio, 2e-3 * ratio) << what << " entry " << i << ": " << base[i];
  }
  EXPECT_GT(stresses, 10) << what;
}

TEST_F(KorvelLongTermScf, TheLongTermStressesTakeTheKFactorsOnlyWhenAsked) {
  const Made no = MakeRun("no", "NO", false), yes = MakeRun("yes", "YES", false), unit = MakeRun("k1", "NO", true);
  EXPECT_NE(no.sp1.find("# SCF factors           : Not applied\n"), std::string::npos) << no.sp1;
  EXPECT_NE(yes.sp1.find("# SCF factors           : Applied\n"), std::string::npos) << yes.sp1;
  // The fatigue check takes the K-factors whatever the long-term stresses
  // do: the runs with the default K print the same usage factors.
  const auto usage = [](const std::string& out) {
    const std::size_t at = out.find("H I G H E S T");
    return at == std::string::npos ? std::string() : out.substr(at, out.find("Run R1 completed") - at);
  };
  ASSERT_NE(usage(no.out), "") << no.out;
  EXPECT_EQ(usage(no.out), usage(yes.out));
  EXPECT_NE(usage(no.out), usage(unit.out));
  for (const auto& [what, base, withK, oneK] :
       {std::tuple{"Sp1", no.sp1, yes.sp1, unit.sp1}, std::tuple{"Seq", no.seq, yes.seq, unit.seq}}) {
    ExpectScaled(TableNumbers(oneK), TableNumbers(base), 1.0, std::string(what) + " SCF-NO against K = 1");
    ExpectScaled(TableNumbers(base), TableNumbers(withK), 1.5, std::string(what) + " SCF-YES against SCF-NO");
  }
  // The viewer file of the long-term response alike.
  const std::vector<double> vtfNo = VtfValues(MakeRun("vtf-no", "NO", false, true).vtf),
                            vtfYes = VtfValues(MakeRun("vtf-yes", "YES", false, true).vtf);
  ASSERT_EQ(vtfNo.size(), 2u);
  ASSERT_EQ(vtfYes.size(), 2u);
  for (std::size_t i = 0; i < vtfNo.size(); ++i) EXPECT_NEAR(vtfYes[i] / vtfNo[i], 1.5, 3e-3) << i;
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
