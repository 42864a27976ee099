// The environment library's print tables in this process on a print file:
// the wave spectrum tables one per type in type order, the tabulated values
// of a spectrum on the screen and on file, and the S-N curve table without
// the stochastic columns.
#include "envfat/print_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "envfat/display_points.h"
#include "envfat/funtab.h"
#include "envfat/sncurve.h"
#include "envfat/snlib.h"
#include "foundation/print/print.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "tests/envfat/env_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel::envtest {
namespace {

class PrintTablesTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    BringModel(true);
    work_ = std::make_unique<WorkInRunFolder>();
    int st = 0;
    PTINIT(0, st);
    PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, st);
    int device = 0;
    PTDDEV("FILE", 47, 0, device, st);
  }
  void TearDown() override {
    ResetPrintState();
    ResetSnCurveState();
    work_.reset();
    Close();
    EnvTest::TearDown();
  }
  // Runs PRINT with the print file FILE and returns its pages, the
  // date of each page heading masked.
  template <typename F>
  std::string Printed(const std::string& file, F print) {
    int st = 0, device = 0;
    PTDFIL("FILE", "./", file, st);
    PTSDEV("FILE", device, st);
    print();
    PTCLOS(1, 0, st);
    std::ifstream in(file + ".LIS", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    std::string out;
    std::istringstream lines(text);
    bool started = false;
    for (std::string l; std::getline(lines, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      const std::size_t at = l.find(" PROGRAM: ");
      if (at != std::string::npos) {
        started = true;
        l.replace(0, at, " DD-MMM-YYYY hh:mm");
      }
      if (started) out += l + "\n";
    }
    return out;
  }
  static void PutFunction(std::string_view name, std::string_view type, std::string_view text, std::vector<float> par) {
    Chars<16> typ(type);
    Chars<216> txt(text);
    std::array<int32_t, 2> scl{1, 1};
    int npar = static_cast<int>(par.size()), st = 0;
    ZUAFUN("PUT", name, typ.span(), txt.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
  }
  static int CountLines(const std::string& text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::unique_ptr<WorkInRunFolder> work_;
};

// A JONSWAP, a Pierson-Moskowitz and a second JONSWAP spectrum selected:
// the Pierson-Moskowitz table comes first with its one row, then the
// JONSWAP table with both rows in selection order, under the heading
// "Alhpa" as the system has always spelt it.
TEST_F(PrintTablesTest, WaveSpectraPrintOneTablePerTypeInTypeOrder) {
  PutFunction("J1", "WAV-SPC-JONSWAP", "First", {50, 4, 8, 0.55f, 0.0081f, 3.3f, 0.07f, 0.09f});
  PutFunction("P1", "WAV-SPC-PM", "Second", {50, 3, 7, 0.64f});
  PutFunction("J2", "WAV-SPC-JONSWAP", "Third", {50, 6, 10, 0.45f, 0.0062f, 2.0f, 0.07f, 0.09f});
  const std::string lis = Printed("wspfun", [] {
    XSRSET();
    int st = 0;
    XSPALT("Spec", "Spectrum Statistics", st);
    int32_t nput = 0;
    XSPTVC("MName", "J1      P1      J2      ", 3, nput, st, 8);
    ZUCPRI("Pri+WSP+Acc", st);
    EXPECT_EQ(st, 0);
  });
  korvel::testing::ExpectGolden(lis, KORVEL_ENVFAT_GOLDEN "/wspfun.LIS");
  const std::size_t pm = lis.find("Pierson-Moskowitz Wave Spectra"), jon = lis.find("Jonswap Wave Spectra");
  ASSERT_NE(pm, std::string::npos) << lis;
  ASSERT_NE(jon, std::string::npos) << lis;
  EXPECT_LT(pm, jon);
  EXPECT_NE(lis.find("Alhpa"), std::string::npos);
  EXPECT_LT(lis.find(" J1 "), lis.find(" J2 "));
  EXPECT_GT(lis.find(" J1 "), jon);
  EXPECT_LT(lis.find(" P1 "), jon);
}

// Seven tabulated points: three pairs a line on the screen (3, 3 and 1),
// one pair a line elsewhere, with the title and description as table
// headings; a General Gamma spectrum has no ordinates to show.
TEST_F(PrintTablesTest, TabulatedValuesThreePairsALineOnTheScreenOneOnFile) {
  PutFunction("U7", "WAV-SPC-USER", "Seven points", {7, 2, 8});
  std::vector<float> w{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f}, s{1, 2, 3, 4, 5, 6, 7};
  int st = 0;
  ZUPFUA("U7", 7, w, s, st);
  ASSERT_EQ(st, 0);
  PutFunction("G1", "WAV-SPC-GAMMA", "Gamma", {0, 2, 8, 0.8f, 5, 4});
  const std::string screen = Printed("dmp1", [&] { ZUPRSP(1, 1, "U7", st); });
  const std::string file = Printed("dmp2", [&] { ZUPRSP(1, 2, "U7", st); });
  const std::string gamma = Printed("dmp3", [&] { ZUPRSP(1, 2, "G1", st); });
  korvel::testing::ExpectGolden(screen + file, KORVEL_ENVFAT_GOLDEN "/dmpspc.LIS");
  // Value lines: one "E+" per value, two values per pair.
  auto valueLines = [](const std::string& text, int pairs) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      int values = 0;
      for (std::size_t at = l.find("E+"); at != std::string::npos; at = l.find("E+", at + 1)) ++values;
      for (std::size_t at = l.find("E-"); at != std::string::npos; at = l.find("E-", at + 1)) ++values;
      if (values > 0 && values <= 2 * pairs) ++n;
    }
    return n;
  };
  EXPECT_EQ(valueLines(screen, 3), 3) << screen;
  EXPECT_EQ(valueLines(file, 1), 7) << file;
  EXPECT_NE(screen.find("   Print of wave spectrum: U7"), std::string::npos) << screen;
  EXPECT_NE(file.find("Print of wave spectrum: U7"), std::string::npos) << file;
  EXPECT_NE(file.find("Seven points"), std::string::npos) << file;
  EXPECT_NE(gamma.find("No spectrum ordinates exist for a general gamma spectrum"), std::string::npos) << gamma;
}

// With the stochastic switch off the S-N table has its six fields only;
// curves of the standard library show their thickness corrections.
TEST_F(PrintTablesTest, SnCurveTableWithoutTheStochasticColumns) {
  int st = 0;
  ZULIBS(st);
  ASSERT_EQ(st, 0);
  int flag = 0;
  ZUSTSW("PUT", flag);
  const std::string lis = Printed("sncurv6", [&] {
    ZUPRSN(1, "NO-C-S", st);
    ASSERT_EQ(st, 0);
    for (const char* name : {"NO-C-S", "NO-B1-S"}) {
      ZUPRSN(2, name, st);
      EXPECT_EQ(st, 0) << name;
    }
    ZUPRSN(3, " ", st);
  });
  korvel::testing::ExpectGolden(lis, KORVEL_ENVFAT_GOLDEN "/sncurv6.LIS");
  EXPECT_EQ(lis.find("logK"), std::string::npos) << lis;
  EXPECT_EQ(lis.find("Std(lK)"), std::string::npos) << lis;
  EXPECT_NE(lis.find(" LogA"), std::string::npos) << lis;
  EXPECT_EQ(CountLines(lis, "Thickness correction:"), 2) << lis;
  int bad = 0;
  ZUPRSN(4, " ", bad);
  EXPECT_EQ(bad, -1);
}

// With the switch on, a curve with a standard deviation of log(K0) shows
// the mean log(K0) = logA0 + 2 sigma and the deviation with four decimals.
TEST_F(PrintTablesTest, StochasticColumnsShowTheMeanAndDeviationOfLogK) {
  int st = 0;
  ZULIBS(st);
  ASSERT_EQ(st, 0);
  int tab = 0, nam = 0, slk = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", tab, nam, kind, ierr);
  QBGTID("SNC.SLK", tab, slk, kind, ierr);
  ASSERT_EQ(ierr, 0);
  int pos = 0, iarec = 0;
  QBKCH1(tab, nam, Chars<16>("NO-C-S").view(), pos, iarec);
  ASSERT_GT(iarec, 0);
  float sigma = 0.2f;
  QBFR1(JPUT, tab, iarec, slk, sigma);
  const std::string lis = Printed("sncurv9", [&] {
    ZUPRSN(1, "NO-C-S", st);
    ZUPRSN(2, "NO-C-S", st);
    ZUPRSN(3, " ", st);
  });
  EXPECT_NE(lis.find("First      3.000  1.159E+08   6.000  30.192  30.592  0.2000"), std::string::npos) << lis;
}

// The constant damping: its value on every device, the name and
// description lines on the screen only.
TEST_F(PrintTablesTest, ConstantDampingShowsNameLinesOnTheScreenOnly) {
  const std::string text = std::string("Five percent").append(60, ' ') + std::string(144, ' ');
  const std::array<float, 1> par{0.05f};
  int st = 9;
  const std::string screen = Printed("dam1", [&] { ZUPRDM(1, "D5", text, par, st); });
  EXPECT_EQ(st, 0);
  const std::string file = Printed("dam2", [&] { ZUPRDM(2, "D5", text, par, st); });
  for (const std::string* out : {&screen, &file}) {
    EXPECT_NE(out->find("Damping as fraction of critical damping:  5.0E-02"), std::string::npos) << *out;
    EXPECT_NE(out->find("Print of constant damping: D5"), std::string::npos) << *out;
  }
  EXPECT_NE(screen.find("Print of constant damping function: D5"), std::string::npos) << screen;
  EXPECT_EQ(file.find("Print of constant damping function:"), std::string::npos) << file;
}

// A refresh of an S-N curve display gets back the displayed curves' full
// names under the dialog's own list key, with society and group, not the
// 8-character list of the other displays.
TEST_F(PrintTablesTest, SnDisplayKeptForARefreshComesBackWithItsDialog) {
  const std::vector<std::string> names{"YTX-RP-Q417-D", "NO-C-S"};
  int st = 9;
  ZuKeepSnDisplay(names, "NameRP-Q417-2010", "RP-Q417-2010", "RP-Q417-2010", st);
  ASSERT_EQ(st, 0);
  XSRSET();
  ZuRestoreSnDisplay(st);
  ASSERT_EQ(st, 0);
  std::string got(32, '?');
  int32_t n = 0;
  XSGTVC("NameRP-Q417-2010", got, 2, n, st, 16);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(got, "YTX-RP-Q417-D   NO-C-S          ");
  Chars<20> society, group;
  XSGALT("SNSoc", society.span(), st);
  EXPECT_EQ(society.trimmed(), "RP-Q417-2010");
  XSGALT("SNGrpYTX", group.span(), st);
  EXPECT_EQ(group.trimmed(), "RP-Q417-2010");
  // A second display replaces the first.
  ZuKeepSnDisplay(std::vector<std::string>{"U1"}, "MName", " ", " ", st);
  XSRSET();
  ZuRestoreSnDisplay(st);
  ASSERT_EQ(st, 0);
  std::string one(16, '?');
  XSGTVC("MName", one, 5, n, st, 16);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(one, "U1              ");
}

// A picked curve that no longer exists is skipped and the others printed
// (STATUS 0); empty selections keep the dialog for another try and fail
// with their message, as does an action code the callback does not know.
TEST_F(PrintTablesTest, PrintCallbackSkipsMissingCurvesAndRefusesEmptySelections) {
  int st = 0;
  ZULIBS(st);
  ASSERT_EQ(st, 0);
  const std::string lis = Printed("skip", [&] {
    XSRSET();
    int32_t nput = 0;
    XSPTVC("Name", "GONE            NO-C-S          ", 2, nput, st, 16);
    st = 9;
    ZUCPRI("Pri+SNC+Acc", st);
    EXPECT_EQ(st, 0);
  });
  EXPECT_NE(lis.find("NO-C-S           NORSOK curve C"), std::string::npos) << lis;
  EXPECT_EQ(lis.find("GONE"), std::string::npos) << lis;
  struct Case {
    const char* action;
    const char* message;
  };
  for (const Case c : {Case{"Pri+SNC+Acc", "No SN-curves selected"}, Case{"Pri+WST+Acc", "No wave statistics selected"},
                       Case{"Pri+WSP+Acc", "No wave spectra selected"},
                       Case{"Pri+XYZ+Acc", "Callback to S/R ZUCPRI is illegal. Action code:"}}) {
    SCOPED_TRACE(c.action);
    XSRSET();
    XSPALT("Spec", "Spectrum Statistics", st);
    qbtest::Messages().clear();
    st = 0;
    ZUCPRI(c.action, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(Said(c.message)) << c.message;
  }
}

}  // namespace
}  // namespace korvel::envtest
