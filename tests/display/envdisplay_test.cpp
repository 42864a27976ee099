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
#include <numbers>
#include <string>
#include <vector>

#include "envfat/defaults.h"
#include "envfat/funtab.h"
#include "envfat/spectra.h"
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
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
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
    drawing::ResetDrawingState();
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
    drawing::ResetDrawingState();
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
  // Stores the spectrum NAME of TYPE with its parameters and points, as
  // the spectrum commands leave one.
  static void Spectrum(std::string_view name, std::string_view type, std::vector<float> par,
                       const std::vector<float>& w, const std::vector<float>& s) {
    Chars<16> t(type);
    std::array<char, 3 * 72> text{};
    text.fill(' ');
    const std::array<std::string_view, 3> lines{"Test spectrum", "Angular frequency (rad/s)", "Spectral density"};
    for (std::size_t k = 0; k < 3; ++k) std::copy(lines[k].begin(), lines[k].end(), text.begin() + 72 * k);
    std::array<int32_t, 2> scl{1, 1};
    int npar = static_cast<int>(par.size()), st = 0;
    ZUAFUN("PUT", name, t.span(), text, scl, npar, par, st);
    ASSERT_EQ(st, 0);
    if (!w.empty()) ZUPFUA(name, static_cast<int>(w.size()), w, s, st);
    ASSERT_EQ(st, 0);
  }
  static void PickNames(std::string_view names, int count) {
    XSRSET();
    int32_t put = 0;
    int st = 0;
    XSPTVC("MName", names, count, put, st, 8);
    ASSERT_EQ(st, 0);
  }
  struct Curve {
    std::string legend;
    std::vector<float> x, y;
  };
  // The curves of the graph store, in order.
  static std::vector<Curve> Curves() {
    std::vector<Curve> curves;
    for (int32_t icur = 1;; ++icur) {
      int32_t cur = icur, s = 0;
      SKWSCU(cur, s);
      if (s != 0) break;
      Curve c;
      Chars<60> legend;
      SKOLEG("GET", legend.span());
      c.legend = legend.str();
      int32_t idx = 0, idy = 0;
      SKOARR("GET", "X", idx);
      SKOARR("GET", "Y", idy);
      c.x = Vector(idx);
      c.y = Vector(idy);
      curves.push_back(c);
    }
    return curves;
  }
  // The text box, the axis titles and title line 5 of the library's graph.
  static std::vector<std::string> Box() {
    int32_t st = 0;
    SKSDIS("GRAPH", "ZUNLIB GRAPH", st);
    std::array<std::array<char, 26>, 20> areas{};
    std::vector<std::span<char>> spans;
    for (auto& a : areas) spans.emplace_back(a);
    int32_t n = 20;
    SKOPTX("GET", n, spans);
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
      lines.emplace_back(PaddedTrim(std::string_view(areas[static_cast<std::size_t>(i)].data(), 26)));
    return lines;
  }
  static std::string GraphText(std::string_view what) {
    int32_t st = 0;
    SKSDIS("GRAPH", "ZUNLIB GRAPH", st);
    Chars<60> t;
    if (what == "X" || what == "Y") SKOATI("GET", what, t.span());
    else SKOTIT("GET", 5, t.span());
    return t.str();
  }
  static std::string Spacing(std::string_view axis) {
    int32_t st = 0;
    SKSDIS("GRAPH", "ZUNLIB GRAPH", st);
    Chars<8> t;
    SKOASP("GET", axis, t.span());
    return t.str();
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

namespace korvel::envtest {
namespace {

// The frequencies of the test spectra: 0.2 to 2.0 rad/s in steps of 0.05.
std::vector<float> Frequencies() {
  std::vector<float> w;
  for (int i = 0; i <= 36; ++i) w.push_back(0.2f + 0.05f * static_cast<float>(i));
  return w;
}

// The Pierson-Moskowitz spectrum of HS and TZ written out here: peak at
// 2 pi 0.71 / TZ, nothing below a tenth of it.
double PiersonMoskowitz(double hs, double tz, double w) {
  const double wp = 2.0 * std::numbers::pi * 0.71 / tz, x = w / wp;
  return x < 0.1 ? 0.0 : 0.3125 * hs * hs / wp * std::pow(x, -5.0) * std::exp(-1.25 * std::pow(x, -4.0));
}

// The JONSWAP shape: the peak factor GAMMA raised to a Gaussian of widths
// SA below and SB above the peak, on the Pierson-Moskowitz form.
double JonswapShape(double gamma, double sa, double sb, double x) {
  const double sig = x < 1.0 ? sa : sb;
  return std::exp(std::log(gamma) * std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sig * sig)) - 1.25 * std::pow(x, -4.0));
}

// The JONSWAP density at W of the Phillips constant ALPHA and peak WP.
double Jonswap(double alpha, double wp, double gamma, double sa, double sb, double w) {
  const double g = 9.81, x = w / wp;
  return x < 0.1 ? 0.0 : alpha * g * g * std::pow(w, -5.0) * JonswapShape(gamma, sa, sb, x);
}

// The Phillips constant and the peak that give a JONSWAP spectrum the
// height HS and period TZ, from its shape integrals by a fine Simpson rule.
std::pair<double, double> JonswapConstants(double hs, double tz, double gamma, double sa, double sb) {
  const int n = 200000;
  const double a = 0.2, b = 40.0, h = (b - a) / n;
  double m0 = 0.0, m2 = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double x = a + h * i, c = (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    m0 += c * JonswapShape(gamma, sa, sb, x) * std::pow(x, -5.0);
    m2 += c * JonswapShape(gamma, sa, sb, x) * std::pow(x, -3.0);
  }
  m0 *= h / 3.0;
  m2 *= h / 3.0;
  const double g = 9.81, wp = std::sqrt(m0 / m2) * 2.0 * std::numbers::pi / tz;
  const double alpha = m0 / (m2 * m2) * std::pow(std::numbers::pi * std::numbers::pi * hs / (g * tz * tz), 2.0);
  return {alpha, wp};
}

class SpectrumDisplay : public EnvDisplay {
 protected:
  // PM2 and PM3: Pierson-Moskowitz spectra of height 2 and 3 m and period
  // 8 s; JS: a JONSWAP spectrum of 2 m and 8 s; EMPTY not computed. The
  // library's own spectrum routine gives the densities.
  void SetUp() override {
    EnvDisplay::SetUp();
    const std::vector<float> w = Frequencies();
    const int n = static_cast<int>(w.size());
    for (float hs : {2.0f, 3.0f}) {
      std::vector<float> s(w.size());
      float h = hs, tz = 8.0f, alpha = 0, wp = 0;
      int st = 0;
      ZUSPEV(1, n, w, s, h, tz, alpha, wp, 0, 0, 0, 0, 9.81f, st);
      Spectrum(hs == 2.0f ? "PM2" : "PM3", "WAV-SPC-PM", {static_cast<float>(n), hs, 8.0f, wp}, w, s);
    }
    std::vector<float> s(w.size());
    float h = 2.0f, tz = 8.0f, alpha = 0, wp = 0;
    int st = 0;
    ZUSPEV(2, n, w, s, h, tz, alpha, wp, 0, 3.3f, 0.07f, 0.09f, 9.81f, st);
    Spectrum("JS", "WAV-SPC-JONSWAP", {static_cast<float>(n), 2.0f, 8.0f, wp, alpha, 3.3f, 0.07f, 0.09f, 1.0f}, w, s);
    Spectrum("EMPTY", "WAV-SPC-PM", {0, 1, 5, 1}, {}, {});
  }
};

// Two spectra that differ only in height: one curve each with the stored
// points against the period (ascending), equal to the spectrum written out
// in the test, and a box of the parameters they share. A missing and an
// empty spectrum are skipped with their messages: the display still
// succeeds and is kept for a repeat under the names asked for.
TEST_F(SpectrumDisplay, WaveSpectraAgainstPeriodWithTheirSharedParameters) {
  HBCHIC("ABSCISSA AXIS", 2);
  PickNames("PM2     PM3     NOPE    EMPTY   ", 4);
  int st = 9;
  ZUCDIS("Dis+WSP+Acc", st);
  ASSERT_EQ(st, 0) << ::testing::PrintToString(Lines());
  EXPECT_TRUE(Heard("Wave spectrum NOPE     does not exist.")) << ::testing::PrintToString(Lines());
  EXPECT_TRUE(Heard("Wave spectrum EMPTY    has not been calculated."));
  const std::vector<Curve> curves = Curves();
  ASSERT_EQ(curves.size(), 2u);
  const std::vector<float> w = Frequencies();
  for (std::size_t c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(curves[c].legend, c == 0 ? "PM2" : "PM3");
    ASSERT_EQ(curves[c].x.size(), w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
      const double omega = w[w.size() - 1 - i];
      EXPECT_NEAR(curves[c].x[i], 2.0 * std::numbers::pi / omega, 1e-5 * curves[c].x[i]);
      const double expected = PiersonMoskowitz(c == 0 ? 2.0 : 3.0, 8.0, omega);
      EXPECT_NEAR(curves[c].y[i], expected, 1e-5 * expected + 1e-12) << "period " << curves[c].x[i];
    }
  }
  // The peak of PM2 (period 8/0.71 = 11.3 s) is Hs^2 0.3125 e^-1.25 / wp.
  const auto peak = std::max_element(curves[0].y.begin(), curves[0].y.end());
  EXPECT_NEAR(curves[0].x[static_cast<std::size_t>(peak - curves[0].y.begin())], 8.0 / 0.71, 0.5);
  const std::vector<std::string> box = Box();
  ASSERT_EQ(box.size(), 3u) << ::testing::PrintToString(box);
  EXPECT_EQ(box[0], "Identical parameters");
  EXPECT_EQ(box[1].substr(0, 8), "Tz      ");
  EXPECT_EQ(box[2].substr(0, 8), "Omega-P ");
  EXPECT_EQ(box[1].size(), 20u);
  EXPECT_EQ(GraphText("X"), "Wave period (seconds)");
  EXPECT_EQ(GraphText("Y"), "Spectral density");
  EXPECT_EQ(GraphText("title"), "Wave Spectrum");
  EXPECT_EQ(Text("DISPLAY ACTION"), "Dis+WSP+Acc");
  std::string names(4 * 8, ' ');
  int n = 4, ierr = 0;
  HBGETA("DISPLAY ID Mname", 4, 1, n, names, ierr, 8);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(names, "PM2     PM3     NOPE    EMPTY   ");
}

// One JONSWAP spectrum against circular frequency: its densities against
// the spectrum written out here (its own shape integrals), its seven
// parameters in the box; then against wave length, 2 pi g / w^2 ascending.
TEST_F(SpectrumDisplay, OneJonswapSpectrumWithItsParametersAndAgainstWaveLength) {
  HBCHIC("ABSCISSA AXIS", 1);
  PickNames("JS      ", 1);
  int st = 9;
  ZUCDIS("Dis+WSP+Acc", st);
  ASSERT_EQ(st, 0) << ::testing::PrintToString(Lines());
  std::vector<Curve> curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  const std::vector<float> w = Frequencies();
  ASSERT_EQ(curves[0].x.size(), w.size());
  const std::vector<std::string> box = Box();
  ASSERT_EQ(box.size(), 8u) << ::testing::PrintToString(box);
  EXPECT_EQ(box[0], "Parameter values");
  const char* labels[] = {"Hs", "Tz", "Omega-P", "Alpha", "Gamma", "Sigma-A", "Sigma-B"};
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(PaddedTrim(box[k + 1].substr(0, 8)), labels[k]);
  // Values right-justified to column 20.
  ASSERT_EQ(box[1].size(), 20u);
  EXPECT_NEAR(std::stof(box[1].substr(8)), 2.0f, 1e-4f);
  EXPECT_NEAR(std::stof(box[6].substr(8)), 0.07f, 1e-6f);
  // The Phillips constant and the peak shown agree with the shape
  // integrals computed here (the library's 60-point rule is good to about
  // 0.1 % on this narrow peak), and the curve is the spectrum they give.
  const double alpha = std::stod(box[4].substr(8)), wp = std::stod(box[3].substr(8));
  const auto [alphaHere, wpHere] = JonswapConstants(2.0, 8.0, 3.3, 0.07, 0.09);
  EXPECT_NEAR(alpha, alphaHere, 3e-3 * alphaHere);
  EXPECT_NEAR(wp, wpHere, 2e-3 * wpHere);
  float shownAlpha = 0, shownWp = 0;
  {
    Chars<16> type;
    std::array<char, 3 * 72> text{};
    std::array<int32_t, 2> scl{};
    std::array<float, 9> par{};
    int npar = 9, st2 = 0;
    ZUAFUN("GET", "JS", type.span(), text, scl, npar, par, st2);
    shownWp = par[3];
    shownAlpha = par[4];
  }
  for (std::size_t i = 0; i < w.size(); ++i) {
    EXPECT_FLOAT_EQ(curves[0].x[i], w[i]);
    const double expected = Jonswap(shownAlpha, shownWp, 3.3, 0.07, 0.09, w[i]);
    EXPECT_NEAR(curves[0].y[i], expected, 2e-5 * expected + 1e-12) << "w " << w[i];
  }
  EXPECT_EQ(GraphText("X"), "Angular frequency (rad/s)");

  HBCHIC("ABSCISSA AXIS", 3);
  ZUCDIS("Dis+WSP+Acc", st);
  ASSERT_EQ(st, 0);
  curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double omega = w[w.size() - 1 - i];
    EXPECT_NEAR(curves[0].x[i], 2.0 * std::numbers::pi * 9.81 / (omega * omega), 1e-4 * curves[0].x[i]);
  }
  EXPECT_TRUE(std::is_sorted(curves[0].x.begin(), curves[0].x.end()));
  EXPECT_EQ(GraphText("X"), "Wave length (m)");
}

// Spectra that differ in every parameter get no box; a selection without a
// single drawable spectrum fails, keeps the dialog and stores nothing.
TEST_F(SpectrumDisplay, NoSharedParametersNoBoxAndNothingDrawableFails) {
  PickNames("PM2     JS      ", 2);
  int st = 9;
  ZUCDIS("Dis+WSP+Acc", st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Curves().size(), 2u);
  // Hs and Tz are shared: the JONSWAP's own labels, the shared values.
  const std::vector<std::string> box = Box();
  ASSERT_EQ(box.size(), 3u) << ::testing::PrintToString(box);
  EXPECT_EQ(PaddedTrim(box[1].substr(0, 8)), "Hs");
  EXPECT_EQ(PaddedTrim(box[2].substr(0, 8)), "Tz");
  PickNames("PM3     JS      ", 2);
  ZUCDIS("Dis+WSP+Acc", st);
  ASSERT_EQ(st, 0);
  const std::vector<std::string> one = Box();
  ASSERT_EQ(one.size(), 2u) << ::testing::PrintToString(one);
  EXPECT_EQ(PaddedTrim(one[1].substr(0, 8)), "Tz");

  for (const char* picked : {"        ", "NOPE    "}) {
    SCOPED_TRACE(picked);
    Lines().clear();
    PickNames(picked, 1);
    ZUCDIS("Dis+WSP+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(
        Heard(std::string_view(picked)[0] == ' ' ? "No wave spectra are selected" : "No wave spectrum is displayed"))
        << ::testing::PrintToString(Lines());
  }
  std::string names(2 * 8, ' ');
  int n = 2, ierr = 0;
  HBGETA("DISPLAY ID Mname", 2, 1, n, names, ierr, 8);
  EXPECT_EQ(names, "PM3     JS      ");
}

// Earthquake spectra on log-log axes with their own titles and no box.
TEST_F(SpectrumDisplay, EarthquakeSpectraOnLogarithmicAxes) {
  Spectrum("ES1", "EQU-SPC-ACC", {3}, {1.0f, 2.0f, 10.0f}, {10.0f, 20.0f, 5.0f});
  PickNames("ES1     ES9     ", 2);
  int st = 9;
  ZUCDIS("Dis+EqS+Acc", st);
  ASSERT_EQ(st, 0) << ::testing::PrintToString(Lines());
  EXPECT_TRUE(Heard("Earthquake spectrum ES9      does not exist.")) << ::testing::PrintToString(Lines());
  const std::vector<Curve> curves = Curves();
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].x, (std::vector<float>{1.0f, 2.0f, 10.0f}));
  EXPECT_EQ(curves[0].y, (std::vector<float>{10.0f, 20.0f, 5.0f}));
  EXPECT_EQ(Spacing("X"), "LOG");
  EXPECT_EQ(Spacing("Y"), "LOG");
  EXPECT_TRUE(Box().empty());
  EXPECT_EQ(GraphText("title"), "Earthquake Spectrum");
  EXPECT_EQ(Text("DISPLAY ACTION"), "Dis+EqS+Acc");
  Lines().clear();
  PickNames("ES9     ", 1);
  ZUCDIS("Dis+EqS+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Heard("No Earthquake spectrum is displayed"));
}

}  // namespace
}  // namespace korvel::envtest
