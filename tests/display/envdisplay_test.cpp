// The environment library's DISPLAY callback and its plot/refresh repeat,
// in the test process on a new model with the built-in S-N curves: what the
// graph store holds after an S-N curve display, that a failed accept stays
// a failure once its drawing is ended, and that the repeat writes the last
// display to a PostScript file and gives "DISP DESTINA" back.
#include "display/envdisplay.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/defaults.h"
#include "envfat/snlib.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "graphics/drivers/install.h"
#include "qb/src/accessors.h"
#include "qb/src/defaults.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/store.h"
#include "sketra/src/graph.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"
#include "tests/envfat/env_fixture.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel::envtest {
namespace {

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
void Record(int kind, int /*code*/, std::string_view text) {
  if (kind != -1) return;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == '*' || text[i] == ' ')) ++i;
  std::size_t n = text.size();
  while (n > i && text[n - 1] == ' ') --n;
  Lines().emplace_back(text.substr(i, n - i));
}
bool Heard(std::string_view line) {
  for (const std::string& l : Lines())
    if (l == line) return true;
  return false;
}

class EnvDisplay : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    sketra::ResetSketraState();
    ResetEnvironmentDisplayState();
    GrInstallDrivers();
    BringModel(true);
    int st = 0;
    HBINCD("/work/models/", "HULL", "KORVEL", "1.0", "01-JAN-2026", 0, 11, st);
    ASSERT_EQ(st, 0);
    ZUDEFS(st);
    ASSERT_EQ(st, 0);
    ZULIBR(st);
    ASSERT_EQ(st, 0);
    Lines().clear();
    Hooks().messageSink = &Record;
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    // Displays go to the dummy device; plots to PostScript files in the
    // test's folder.
    HBCHIC("DISP DEVICE ", 1);
    HBCHIC("DISP DESTINA", 1);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHTC("FIL PLO PRFX", "./");
    HBCHTC("FIL PLO NAME", "ZUREPEAT");
    std::filesystem::remove("ZUREPEAT.PS");
  }
  void TearDown() override {
    ResetHooksState();
    sketra::ResetSketraState();
    ResetEnvironmentDisplayState();
    std::filesystem::remove("ZUREPEAT.PS");
    Close();
    EnvTest::TearDown();
  }
  WorkInRunFolder here_;
  // Gives the curve NAME the ten parameters PAR and the log-capacity
  // deviation SIGMA.
  static void Reshape(std::string_view name, std::array<float, 10> par, float sigma) {
    int tab = 0, nam = 0, fpar = 0, slk = 0, kind = 0, ierr = 0;
    QBGTID("SNC.NAM", tab, nam, kind, ierr);
    QBGTID("SNC.PAR", tab, fpar, kind, ierr);
    QBGTID("SNC.SLK", tab, slk, kind, ierr);
    ASSERT_EQ(ierr, 0);
    int pos = 0, iarec = JNOADR;
    QBKCH1(tab, nam, Chars<16>(name).view(), pos, iarec);
    ASSERT_GT(iarec, 0);
    int nval = 10;
    QBFRA1(JPUT, tab, iarec, fpar, par, 10, nval);
    QBFR1(JPUT, tab, iarec, slk, sigma);
  }
  static void Pick(std::string_view key, std::string_view names, int count) {
    XSRSET();
    int32_t put = 0;
    int st = 0;
    XSPTVC(key, names, count, put, st, 16);
    ASSERT_EQ(st, 0);
  }
  static std::vector<float> Vector(int32_t id) {
    std::vector<float> v(static_cast<std::size_t>(SKWLDV(id)));
    int32_t n = static_cast<int32_t>(v.size()), st = 0;
    SKWGDA(id, 1, n, v, st);
    return v;
  }
  static std::string Text(std::string_view key) {
    Chars<60> t;
    HBGETC(key, t.span());
    return std::string(t.trimmed());
  }
};

// One curve asked for, with a log-capacity deviation: its three points
// (the last two decades on at S0, 10^8 cycles for logN0 6.3) and the
// stochastic mean, every stress times 10^(2 sigma / m).
TEST_F(EnvDisplay, OneSegmentCurveAndItsStochasticMean) {
  Reshape("YTX2010_D-AIR", {3, 100, 6.3f, 12.3f, 0, 0, 0, 0, 0, 0}, 0.2f);
  Pick("MName", "YTX2010_D-AIR   ", 1);
  int st = 9;
  ZUCDIS("Dis+SNC+Acc", st);
  ASSERT_EQ(st, 0);
  // Cycles and stresses of the deterministic curve, then of the mean.
  const std::vector<float> n = Vector(1), s = Vector(2), meanN = Vector(3), meanS = Vector(4);
  ASSERT_EQ(n.size(), 3u);
  ASSERT_EQ(meanS.size(), 3u);
  EXPECT_FLOAT_EQ(n[2], 1e8f);
  EXPECT_FLOAT_EQ(s[2], 100.0f);
  EXPECT_NEAR(std::log10(n[0]), 12.3 - 3 * 3, 1e-5);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(meanN[i], n[i]);
    EXPECT_NEAR(meanS[i] / s[i], std::pow(10.0, 0.4 / 3.0), 1e-5);
  }
  EXPECT_EQ(Text("DISPLAY ACTION"), "Dis+SNC+Acc");
  EXPECT_EQ(Text("DISPLAY ORIGIN"), "ZUNLIB");
}

// Fault mended: ending the drawing returned 0 and so turned a failed
// accept into a success. A failed display stays a failure and stores
// nothing, so the repeat still finds the display before it.
TEST_F(EnvDisplay, AFailedAcceptStaysAFailureAfterItsDrawingIsEnded) {
  Pick("MName", "YTX2010_D-AIR   ", 1);
  int st = 9;
  ZUCDIS("Dis+SNC+Acc", st);
  ASSERT_EQ(st, 0);
  struct Case {
    const char* what;
    const char* names;
    const char* said;
  };
  for (const Case& c : {Case{"nothing picked", "                ", "No SN curves are selected"},
                        Case{"no such curve", "NO-SUCH         ", "No SN curve is displayed"}}) {
    SCOPED_TRACE(c.what);
    Lines().clear();
    Pick("MName", c.names, 1);
    st = 0;
    ZUCDIS("Dis+SNC+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(Heard(c.said));
  }
  Lines().clear();
  XSRSET();
  int put = 0;
  XSPTXT("Name", "NO-SUCH", put);
  ZUCDIS("Dis+WSF+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Heard("There is no Wave Spreading Function called NO-SUCH"));
  EXPECT_EQ(Text("DISPLAY ACTION"), "Dis+SNC+Acc");
}

TEST_F(EnvDisplay, RepeatBeforeAnyDisplayOrWithAnIllegalCodeRefusesAndKeepsTheDestination) {
  for (const char* code : {"Plo+Acc", "Dis+Ref+Acc", "Plo+Upd"}) {
    SCOPED_TRACE(code);
    Lines().clear();
    int st = 0;
    ZUCPLO(code, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(Heard(std::string_view(code) == "Plo+Upd" ? "Callback to S/R ZUCPLO is illegal. Action code:"
                                                          : "No display has been performed"));
    int32_t destination = 0;
    HBGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
  }
}

// The repeat on the plot device draws the last display again into a
// PostScript file and gives the screen destination back.
TEST_F(EnvDisplay, PlotRepeatWritesTheLastDisplayToAPostScriptFile) {
  Pick("MName", "YTX2010_D-AIR   ", 1);
  int st = 9;
  ZUCDIS("Dis+SNC+Acc", st);
  ASSERT_EQ(st, 0);
  const int32_t points = SKWLDV(1);
  ASSERT_GE(points, 3);
  ASSERT_FALSE(std::filesystem::exists("ZUREPEAT.PS"));
  // The data buffer is another dialog's by now.
  XSRSET();
  Lines().clear();
  ZUCPLO("Fil+Plo+Acc", st);
  EXPECT_EQ(st, 0) << ::testing::PrintToString(Lines());
  int32_t destination = 0;
  HBGEIC("DISP DESTINA", destination);
  EXPECT_EQ(destination, 1);
  // The same curve again, from the names the display kept.
  EXPECT_EQ(SKWLDV(1), points);
  SKEXIT(st);
  const std::string ps = ReadAll("ZUREPEAT.PS");
  EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
  EXPECT_NE(ps.find("%%Trailer"), std::string::npos);
}

// The repeat of a sorted S-N curve display reads the same society's list
// again: the names, the society and the maker's group come back from what
// the display kept, not from the other displays' 8-character name list.
TEST_F(EnvDisplay, RefreshOfASortedDisplayPicksTheSameGroupsCurves) {
  XSRSET();
  int st = 0, put = 0;
  XSPALT("SNSoc", "YTX", st);
  XSPALT("SNGrpYTX", "RP-Q417-2010", st);
  XSPTVC("NameRP-Q417-2010", "YTX2010_D-AIR   YTX2010_C-AIR   ", 2, put, st, 16);
  ASSERT_EQ(st, 0);
  ZUCDIS("Dis+SNG+Acc", st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Text("SN CURVE SOCIETY"), "RP-Q417-2010");
  const std::vector<float> first = Vector(1), second = Vector(3);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  XSRSET();
  XSPTVC("NameRP-Q417-2010", "YTX2010_C-AIR   ", 1, put, st, 16);
  ZUCPLO("Dis+Ref+Acc", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Vector(1), first);
  EXPECT_EQ(Vector(3), second);
}

}  // namespace
}  // namespace korvel::envtest
