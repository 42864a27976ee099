// The table RESVAR of response variables, fed by a hand-made transfer
// function (amplitude and phase, the abscissa axes, landscape columns, a
// real-valued variable, unknown actions), and the choices that the dialog
// of added run fatigues keeps (factors at Apply, the count check, the
// wave-direction match of the part-damage choice).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/waveenv.h"
#include "foundation/print/print.h"
#include "qb/src/store.h"
#include "reports/addrun.h"
#include "reports/resvar.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using fatiguetest::FatigueTest;

// The variable "HEAVE": omega 0.5 and 1.0 with values (3, 4) and (0, 0);
// "REALONLY" has real values only.
bool Control(std::string_view name, TransferControl& c) {
  // The third value separates the two variables: HEAVE has 1 and gets a phase, REALONLY has 0 and
  // gets none, although Row hands the same imaginary parts to both. Names match by their first
  // letters, so blanks after the name do no harm.
  if (name.substr(0, 5) == "HEAVE") c = {"MOTION", "Heave of the hull at the centre of gravity", 1, 0.0f};
  else if (name.substr(0, 8) == "REALONLY") c = {"MOTION", "Real", 0, 0.0f};
  else return false;
  return true;
}
bool Row(std::string_view, float, float, TransferRow& r) {
  r.omega = {0.5f, 1.0f};
  r.re = {3.0f, 0.0f};
  r.im = {4.0f, 0.0f};
  return true;
}

// Prints into a temporary folder of its own, which is the working directory while a test runs.
// Print gives each call a new file and returns its lines, which the tests then search with Find.
class ResvarTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    ResetResponseVariablePrint();
    // The source is shared by the whole process, so TearDown has to empty it again, or later tests
    // would still see these two variables.
    KvTransferSource() = {Control, Row, nullptr};
    int st = 0;
    PTINIT(0, st);
    PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, st);
    int device = 0;
    PTDDEV("FILE", 47, 0, device, st);
    PTSDEV("FILE", device, st);
    // The random number makes it unlikely that test processes running at the same time share a
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("kvrv" + std::to_string(std::random_device{}() % 1000000));
    std::filesystem::create_directories(dir_);
    // The print file's prefix is relative to the folder (a prefix holds 80
    // characters; the folder's full path may be longer).
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    KvTransferSource() = {};
    ResetPrintState();
    std::error_code ec;
    // The old working directory comes back before the folder is removed, because some platforms
    // refuse to delete the current directory. The error codes keep a failed clean-up from
    // throwing.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
    FatigueTest::TearDown();
  }
  // The rows printed for NAME with AXIS and ORIENT.
  std::vector<std::string> Print(std::string_view name, int axis, int orient) {
    // One test calls this several times with different axes, so each value is set again by HBCHIC
    // after the HBDFIC call with KEEP.
    int ierr = 0;
    HBDFIC("ABSCISSA AXIS", axis, "KEEP", ierr);
    HBCHIC("ABSCISSA AXIS", axis);
    HBDFIC("PRINT ORIENT", orient, "KEEP", ierr);
    HBCHIC("PRINT ORIENT", orient);
    // The counter lives as long as the process, so each call writes to rv1, rv2 and so on, and the
    // lines read back are those of this call alone.
    static int count = 0;
    const std::string file = "rv" + std::to_string(++count);
    int st = 0;
    PTDFIL("FILE", "./", file, st);
    int device = 0;
    PTSDEV("FILE", device, st);
    int istat = 0;
    // Action 2 prints the variable, and it has to stand between action 1, which comes first, and
    // action 3, which ends the table.
    KVPRVA(1, "", 0, 0, istat);
    KVPRVA(2, name, 30.0f, 0.1f, istat);
    KVPRVA(3, "", 0, 0, istat);
    EXPECT_EQ(istat, 0);
    // The file is closed before it is read, so that no lines are still waiting in a buffer. The
    // print module adds the extension: the name "rv1" becomes rv1.LIS.
    PTCLOS(1, 0, st);
    std::ifstream in(dir_.string() + "/" + file + ".LIS");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Gives the first line that holds the text, or an empty string when there is none, so callers
  // test for absence with empty() or a failed find.
  static std::string Find(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return {};
  }
  std::filesystem::path dir_, previous_;
};

TEST_F(ResvarTest, AmplitudeAndPhaseByTheAbscissaAxis) {
  // Period 2 pi / omega, deep-water wave length 2 pi g / omega^2.
  const float g = 9.81f;
  struct Case {
    int axis;
    std::string heading, abscissa;
  };
  char length[16];
  // For omega 0.5 the square is 0.25, so the length is 2 pi 9.81 / 0.25 = 246.552; the period is 2
  // pi / 0.5 = 12.566.
  std::snprintf(length, sizeof length, "%.3f", 2.0 * 3.14159265 * g / 0.25);
  for (const Case& c : {Case{1, "Frequency", "0.500"}, Case{2, "Period", "12.566"}, Case{3, "WaveLen", length}}) {
    SCOPED_TRACE(c.axis);
    const std::vector<std::string> lines = Print("HEAVE", c.axis, 2);
    EXPECT_FALSE(Find(lines, c.heading).empty());
    // The search minds upper and lower case, so the name matches but the descriptive text "Heave
    // of the hull" does not. The first match is the row of omega 0.5, which Row delivers first.
    const std::string row = Find(lines, "HEAVE");
    ASSERT_FALSE(row.empty());
    EXPECT_NE(row.find(c.abscissa), std::string::npos) << row;
    EXPECT_NE(row.find("5.000E+00"), std::string::npos) << row;
    EXPECT_NE(row.find("53.130"), std::string::npos) << row;
    // Find returns an empty string when no line matches, so this holds only if the heading was not
    // printed at all.
    EXPECT_EQ(Find(lines, "Description").find("Description"), std::string::npos) << "portrait has eight columns";
  }
  // The zero value has phase 0; landscape adds the extras and the text.
  const std::vector<std::string> wide = Print("HEAVE", 1, 1);
  EXPECT_FALSE(Find(wide, "Heave of the hull").empty());
  // The axis is frequency here, so 12.566, the period for omega 0.5, must come from one of the
  // extra columns.
  EXPECT_FALSE(Find(wide, "12.566").empty());
}

TEST_F(ResvarTest, RealVariablesActionsAndAMissingSource) {
  const std::vector<std::string> lines = Print("REALONLY", 1, 2);
  const std::string row = Find(lines, "REALONLY");
  // The imaginary part 4 from Row is left out for this variable, so the amplitude is 3 and not 5.
  EXPECT_NE(row.find("3.000E+00"), std::string::npos) << row;
  EXPECT_EQ(row.find("53.130"), std::string::npos) << "no phase without imaginary parts";
  int istat = 0;
  KVPRVA(4, "", 0, 0, istat);
  EXPECT_EQ(istat, -1);
  KvTransferSource() = {};
  // Cleared so that the 1 expected below comes from this call and is not confused with the -1 of
  // the unknown action.
  istat = 0;
  KVPRVA(2, "HEAVE", 0, 0, istat);
  EXPECT_EQ(istat, 1) << "no stand-in claims rows";
}

// ---- added run fatigues -----------------------------------------------------------

class AddRunTest : public FatigueTest {
 protected:
  // The message list outlives a test, so it is emptied here; otherwise Said could find a text
  // issued by an earlier test.
  void SetUp() override {
    FatigueTest::SetUp();
    ResetAddRun();
    XSRSET();
    envfattest::IssuedMessages().clear();
  }
  // Stores the life in the RUN.DFL field of the run's row, from which Apply forms the mean.
  static void Life(int run, float years) {
    const frametest::Field dfl = frametest::Id("RUN.DFL");
    QBFR1(JPUT, dfl.tab, run, dfl.fld, years);
  }
  // Packs the names into cells of 12 characters, the width given to XSPTVC. For "A" and "H" the
  // string has 24 characters and H starts at offset 12; a longer name would be cut.
  static void Runs(std::string_view key, const std::vector<std::string>& names) {
    std::string all;
    for (std::string n : names) {
      n.resize(12, ' ');
      all += n;
    }
    int n = 0, st = 0;
    XSPTVC(key, all, static_cast<int32_t>(names.size()), n, st, 12);
  }
  // Joins the lines with a blank, so that a sentence broken over two lines can still be found as
  // one text.
  static std::string Said() {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages())
      for (const std::string& l : m.lines) all += l + " ";
    return all;
  }
};

TEST_F(AddRunTest, ApplyGivesEqualFactorsAndTheMeanLife) {
  Life(NewRun("A"), 10.0f);
  Life(NewRun("B"), 20.0f);
  Life(NewRun("C"), 60.0f);
  int st = 0;
  XSPALT("PriAddFatTyp", "Element", st);
  Runs("PriAddEleRunNam", {"A", "B", "C"});
  int status = -1;
  KVPRAD("Pri+Add+Run+Upd", status);
  EXPECT_EQ(status, 0);
  std::vector<float> f(3, 0.0f);
  int n = 0;
  XSGRVC("PriAddEleFac", f, 3, n, st);
  ASSERT_EQ(n, 3);
  // Three runs give 1/3 each, compared exactly, so the factor must be the rounded float quotient.
  // The life is (10 + 20 + 60) / 3 = 30.
  for (float v : f) EXPECT_EQ(v, 1.0f / 3.0f);
  float life = 0;
  XSGREA("PriAddEleFatLif", life, st);
  EXPECT_FLOAT_EQ(life, 30.0f);
}

TEST_F(AddRunTest, AcceptChecksTheFactorCountAndTheRuns) {
  const int a = NewRun("A");
  // A hotspot run placed in the element list, to be turned down once the factor count is right.
  NewRun("H", "HOTSPOT");
  (void)a;
  int st = 0;
  XSPALT("PriAddFatTyp", "Element", st);
  Runs("PriAddEleRunNam", {"A", "H"});
  // Three factors for two runs: Accept reports the mismatch and keeps no run, yet the status stays
  // 0, so the message is the only sign of refusal.
  const std::vector<float> three{0.2f, 0.3f, 0.5f};
  int n = 0;
  XSPRVC("PriAddEleFac", three, 3, n, st);
  int status = -1;
  KVPRAD("Pri+Add+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Said().find("The number run factors 3 does not coincide with the number of runs to be added."),
            std::string::npos)
      << Said();
  EXPECT_TRUE(AddRun().runs.empty());

  envfattest::IssuedMessages().clear();
  // Now the count agrees, so the runs themselves are checked: H is left out with a message, and A
  // stays with its own factor 0.4.
  const std::vector<float> two{0.4f, 0.6f};
  XSPRVC("PriAddEleFac", two, 2, n, st);
  XSPALT("PriAddEleSel", "Table Print", st);
  XSPALT("PriAddEleFormat", "Full", st);
  XSPALT("PriAddElePrior", "Worst usage factor", st);
  XSPALT("PriAddEleRange", "Above", st);
  XSPREA("PriAddEleAbove", 0.5f, st);
  KVPRAD("Pri+Add+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Said().find("is not an element fatigue"), std::string::npos) << Said();
  ASSERT_EQ(AddRun().runs.size(), 1u);
  EXPECT_EQ(AddRun().factors[0], 0.4f);
  // The dialog's words are kept as short codes: "Table Print" becomes Tab and "Worst usage factor"
  // becomes MWL.
  EXPECT_EQ(AddRun().output, "Tab");
  EXPECT_EQ(AddRun().priority.trimmed(), "MWL");
  EXPECT_EQ(AddRun().format.trimmed(), "FULL");
  EXPECT_EQ(AddRun().limits[0], 0.5f);
}

TEST_F(AddRunTest, NinetyDegreesMatchesItsRadiansAndAZeroProbabilityIsNotAnalysed) {
  WaveEnvironment& e = WaveEnv();
  e.NWADIR = 3;
  e.PDIRAN = {0.0f, 1.5707964f, 3.1415927f};
  e.PDIRPR = {0.5f, 0.5f, 0.0f};
  struct Case {
    float degrees;
    int index;
  };
  // A positive result is the direction's number counted from 1. The -2 is a code and not a negated
  // number: 180 degrees is the third direction, found but with probability 0. The -1 means no
  // match, and 90.01 shows that a hundredth of a degree is already too far off.
  for (const Case& c : {Case{90.0f, 2}, Case{0.0f, 1}, Case{180.0f, -2}, Case{90.01f, -1}, Case{45.0f, -1}}) {
    float angle = -1.0f;
    EXPECT_EQ(AddRunDirectionIndex(c.degrees, angle), c.index) << c.degrees;
    // The angle is given back in degrees whenever the direction exists, even with probability 0;
    // after -1 its value is not checked.
    if (c.index != -1) {
      EXPECT_EQ(angle, c.degrees);
    }
  }
}

}  // namespace
}  // namespace korvel
