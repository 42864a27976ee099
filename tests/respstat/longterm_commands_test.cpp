// The long-term commands from their dialogs: closed-form fatigue damage
// against an independent quadrature, long-term fatigue rows, speed-reduction
// curves and the attainable speed, response type codes, and long-term
// slamming with its temporary variables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/snlib.h"
#include "envfat/wavestat.h"
#include "modeldir/records.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "respstat/accessors.h"
#include "respstat/longterm.h"
#include "respstat/longterm_env.h"
#include "respstat/ltfatigue.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "respstat/speedred.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The upper incomplete gamma function by Simpson's rule on [x, 80]: the
// integrand e^-t t^(a-1) is smooth there for a >= 1.
double UpperGamma(double a, double x) {
  const int n = 200000;
  const double hi = 80.0, h = (hi - x) / n;
  double s = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = x + i * h, f = std::exp(-t) * std::pow(t, a - 1);
    s += (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2) * f;
  }
  return s * h / 3;
}

TEST(LongTermFatigueDamage, ClosedFormsAgainstAnIndependentQuadrature) {
  // M0 3, S0 10, logA0 12; second segment M1 5, logA1 15.
  const std::array<float, 10> sn{3, 10, 0, 12, 5, 0, 0, 15, 0, 0};
  struct Case {
    const char *o1, *o2;
    float q;
    double want;
  };
  const double g25 = std::tgamma(2.5), g25x = UpperGamma(2.5, 1.0);
  const double bilinear = 0.1 * (1000.0 / 1e12 * g25x + 1e5 / 1e15 * (std::tgamma(3.5) - UpperGamma(3.5, 1.0)));
  const Case cases[] = {
      {"Aligned with first", "Aligned with second", 10, 0.1 * 1000 / 1e12 * g25},  // 1.329e-10
      {"Horisontal tail", "Aligned with second", 10, 0.1 * 1e-9 * g25x},           // 1.129e-10
      // Neither aligned: the first option chooses, as above.
      {"Horisontal tail", "Horisontal tail", 10, 0.1 * 1e-9 * g25x},
      {"Arbitrary tail", "Horisontal tail", 10, bilinear},
      {"Aligned with first", "Aligned with second", 0, 0.0},
  };
  EXPECT_NEAR(cases[0].want, 1.329e-10, 1e-13);
  EXPECT_NEAR(cases[1].want, 1.129e-10, 1e-13);
  for (const Case& c : cases) {
    float d = -1;
    int st = 9;
    WEIDAM(c.q, 2.0f, 0.1f, sn, c.o1, c.o2, d, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(d, c.want, 1e-5 * c.want + 1e-30) << c.o1 << " / " << c.o2;
  }
}

TEST(LongTermResponseTypes, CodesAndFactorsGiveTheResponseBackInItsUnits) {
  // The factor times the scale is L for every kind: the non-dimensional
  // response times SCALE is the response itself.
  const float L = 100, rho = 1.025f, g = 9.81f;
  struct Case {
    const char *name, *type;
    int code;
  };
  const Case cases[] = {{"HEAVE", "RIGID-MOTION", 1}, {"PITCH", "RIGID-MOTION", 2},  {"R", "GENERAL-RESPONSE", 3},
                        {"R", "RES-VAR-USER", 3},     {"R", "RES-VAR-DISP", 1},      {"R", "RES-VAR-VELOCITY", 4},
                        {"R", "RES-VAR-ACCEL", 5},    {"F3", "EXCITATION-FORCE", 6}, {"F5", "SECTIONAL-FORCE", 7},
                        {"P", "PANEL-PRESSURE", 8},   {"E", "SEA-SURFACE-ELEV", 9},  {"X", "SOMETHING-ELSE", 3}};
  for (const Case& c : cases) {
    int code = -7;
    float f = 0;
    RSPTYP(c.name, c.type, rho, g, L, code, f);
    EXPECT_EQ(code, c.code) << c.type;
    EXPECT_NEAR(f * KvLongTermScale(code, rho, g, L), L, 1e-4f * L) << c.type;
  }
}

class LongTermCommands : public rstest::RsTest {
 protected:
  void SetUp() override {
    rstest::RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    ZuEnsureShape("PDPM1", "WAV-SHA-PM");
    int st = 0;
    ZuStoreScatter("TWO", "two", 2, std::array<float, 2>{2, 4}, std::array<float, 2>{6, 8},
                   std::array<float, 2>{0.25f, 0.75f}, 1.0f, st);
    ASSERT_EQ(st, 0);
    Chars<72> text("head");
    Chars<8> sta("TWO");
    float p = 1.0f;
    ACCFWD("PUT", 0.0f, text.span(), p, sta.span(), st);
    const std::array<float, 1> l{100.0f};
    HBPURA("CHAR LENGTH", 1, l, 2, st);
    rstest::Select(2);
    for (const char* k : {"WavDi1", "WavDi2", "ResNam", "SncD", "LTRTyp", "PoiNam", "Slam", "Thres", "UHs", "UFro"}) {
      XSPUND(k, st);
    }
  }
  // A transfer function of the given type at direction 0, Froude numbers
  // FNS, over the frequency range, of value H(w).
  template <typename F>
  static void Make(std::string_view name, std::string_view type, std::vector<float> fns, F h,
                   std::vector<float> dirs = {0.0f}) {
    Chars<16> t(type);
    Chars<216> text("Test");
    int32_t cpx = 1;
    float dep = 0;
    int st = 0;
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    for (float d : dirs) {
      for (float fn : fns) {
        std::vector<float> frq, re, im;
        for (int i = 0; i <= 20; ++i) {
          const float w = 0.05f + 0.05f * i;
          const std::complex<float> v = h(w, fn);
          frq.push_back(w), re.push_back(v.real()), im.push_back(v.imag());
        }
        int n = static_cast<int>(frq.size());
        PUTTRD(name, d, fn, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
      }
    }
  }
  static void Reals(const char* key, std::vector<float> v) {
    int st = 0, nput = 0;
    XSPRVC(key, v, static_cast<int32_t>(v.size()), nput, st);
  }
  static void Names(const char* key, std::vector<std::string> names) {
    std::string all;
    for (const auto& n : names) all += std::string(Chars<8>(n).view());
    int st = 0, nput = 0;
    XSPTVC(key, all, static_cast<int32_t>(names.size()), nput, st, 8);
  }
};

TEST_F(LongTermCommands, FatigueStoresTheDamageOfEachSeaStateAndTheTotal) {
  Make("STRESS", "GENERAL-RESPONSE", {0.0f}, [](float, float) { return std::complex<float>(20.0f, 0.0f); });
  {
    const ScopedDirectory common(1);
    int st = 0;
    ZULIBC(st);
    ASSERT_EQ(st, 0);
  }
  const SnLibraryRow curve = ZuLibraryRowC(0);
  Reals("WavDi1", {0.0f});
  Names("ResNam", {"STRESS", "NOSUCH"});
  int st = 0;
  XSPTXT("SncD", curve.name.view(), st);
  CRELTF("Cre+LTF+Acc", st);
  // STRESS is stored; NOSUCH has no transfer function: a failure, not a
  // success.
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Creating long term fatigue for variable STRESS", 0));
  ASSERT_TRUE(ZUEXIS("FAC.NAM", "", "STRESS"));
  const auto f = respstat::Fields(
      "test", {"FAC.NAM", "FAC.TDM", "FAC.FAD", "FAD.HSV", "FAD.TZV", "FAD.OCC", "FAD.PDM", "FAC.SDM", "FAC.PRO"});
  ASSERT_EQ(f.size(), 9u);
  const int rec = respstat::FindKey(f[0], "STRESS", 8);
  const std::vector<float> tdm = respstat::Reals(f[1], rec, 10), sdm = respstat::Reals(f[7], rec, 10);
  const std::vector<int32_t> fad = respstat::Ints(f[2], rec, 10);
  ASSERT_EQ(tdm.size(), 1u);
  ASSERT_EQ(fad.size(), 1u);
  const std::vector<float> hs = respstat::Reals(f[3], fad[0], 10), tz = respstat::Reals(f[4], fad[0], 10),
                           occ = respstat::Reals(f[5], fad[0], 10), pdm = respstat::Reals(f[6], fad[0], 10);
  EXPECT_EQ(hs, (std::vector<float>{2, 4}));
  EXPECT_EQ(tz, (std::vector<float>{6, 8}));
  EXPECT_EQ(occ, (std::vector<float>{0.25f, 0.75f}));
  ASSERT_EQ(pdm.size(), 2u);
  EXPECT_GT(pdm[0], 0.0f);
  EXPECT_GT(pdm[1], pdm[0]);
  EXPECT_NEAR(sdm[0], pdm[0] + pdm[1], 1e-6f * sdm[0]);
  EXPECT_NEAR(tdm[0], sdm[0] * 1.0f, 1e-6f * sdm[0]);
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
  // CHANGE of a fatigue that does not exist computes nothing.
  rstest::IssuedMessages().clear();
  Names("ResNam", {"OTHER"});
  CRELTF("Cha+LTF+Acc", st);
  EXPECT_TRUE(Issued("Long term fatigue does not exist for OTHER", 2));
}

TEST_F(LongTermCommands, SpeedReductionCurvesAndTheAttainableSpeed) {
  // Three heights and two Froude numbers: a curve of two points.
  Reals("UHs", {2, 4, 6});
  Reals("UFro", {0.25f, 0.20f});
  int st = 0;
  CRESPD("SHORT", "Short", st);
  EXPECT_EQ(st, 0);
  std::array<float, 10> hs{}, fro{};
  Chars<216> text;
  int n = 10;
  ACCSPD("GET", "SHORT", text.span(), 72, n, hs, fro, st);
  EXPECT_EQ(n, 2);
  Reals("UHs", {2, 4, 6});
  Reals("UFro", {0.25f, 0.20f, 0.10f});
  CRESPD("CURVE", "Curve", st);
  Reals("UFro", {});
  CRESPD("NONE", "None", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("No values for a user specifed Speed-reduction", 2));
  std::array<float, 2> dirs{0.0f, 90.0f};
  n = 2;
  ACCSPC("PUT", "CURVE", n, dirs, st);
  struct Case {
    float dir, hs;
    std::vector<float> speeds;
    float f1, f2, w;
    int flag;
  };
  const Case cases[] = {
      {0, 5, {0.0f, 0.1f, 0.2f}, 0.1f, 0.2f, 0.5f, 0},    // Fr 0.15
      {90, 1, {0.0f, 0.1f, 0.3f}, 0.1f, 0.3f, 0.75f, 0},  // Fr 0.25, the first point
      {0, 7, {0.0f, 0.1f, 0.2f}, 0.0f, 0.0f, 0.0f, -1},   // beyond the curve
      {45, 5, {0.0f, 0.1f, 0.2f}, 0.0f, 0.0f, 0.0f, -1},  // no curve for 45
      {0, 5, {0.3f}, 0.3f, 0.3f, 0.0f, 0},                // one speed
      {0, 1, {0.0f, 0.1f, 0.2f}, 0.2f, 0.2f, 0.0f, 0},    // Fr 0.25 above every speed
  };
  for (const Case& c : cases) {
    float f1 = -1, f2 = -1, w = -1;
    int flag = 9;
    FNDSPR(c.dir, c.hs, c.speeds, static_cast<int>(c.speeds.size()), f1, f2, w, flag, st);
    EXPECT_EQ(flag, c.flag) << c.dir << " " << c.hs;
    EXPECT_NEAR(f1, c.f1, 1e-6f) << c.dir << " " << c.hs;
    EXPECT_NEAR(f2, c.f2, 1e-6f) << c.dir << " " << c.hs;
    EXPECT_NEAR(w, c.w, 1e-5f) << c.dir << " " << c.hs;
  }
}

TEST_F(LongTermCommands, SlammingMakesAndDeletesItsRelativeMotionAndVelocity) {
  for (const char* n : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
    const bool heave = std::string(n) == "HEAVE";
    Make(n, "RIGID-MOTION", {0.0f},
         [heave](float w, float) { return std::complex<float>(heave ? 1.0f / (1 + w) : 0.0f, 0.0f); });
  }
  {
    const ScopedDirectory common(1);
    int st = 0;
    CRESPP(1, "BOW", "Bow", std::array<float, 3>{40, 0, -2}, st);
    ASSERT_EQ(st, 0);
  }
  int st = 0;
  XSPALT("LTRTyp", "Slamming", st);
  XSPTXT("PoiNam", "BOW", st);
  XSPREA("Slam", 1.0f, st);
  XSPREA("Thres", 0.01f, st);
  Reals("WavDi2", {0.0f});
  CRELTR("Cre+LTR+Acc", st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Issued("Creating long term slamming in station BOW", 0));
  EXPECT_NEAR(KvLastSlammingThreshold(), 0.02f, 1e-7f);  // -z / L with z = -2, L = 100
  EXPECT_FALSE(ZUEXIS("TRC.NAM", "", "SLAM__RM"));
  EXPECT_FALSE(ZUEXIS("TRC.NAM", "", "SLAM__RV"));
  EXPECT_TRUE(ZUEXIS("LTC.NAM", "SLAMMING", "BOW"));
  std::array<float, 10> q{}, x{}, p{};
  int nq = 0, np = 10;
  GETLTD("BOW", 0.0f, 0.0f, nq, q, x, np, p, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(p[0], 10000.0f * 9.81f);  // SCALE of slamming
  EXPECT_EQ(p[8], 2.0f);              // a three-parameter fit above the threshold
  {
    const ScopedDirectory common(1);
    EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
  }
  // CREATE again is refused; a station without a point fails and keeps
  // nothing made for it.
  CRELTR("Cre+LTR+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Long term slamming already exist in BOW", 2));
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(LongTermCommands, DirectionsWithoutCyclesAndMissingVariables) {
  // A variable of no response in any sea state: no cycles in the only
  // direction, whose probability is 1.
  Make("ZERO", "GENERAL-RESPONSE", {0.0f}, [](float, float) { return std::complex<float>(0.0f, 0.0f); });
  int st = 0;
  XSPALT("LTRTyp", "Response Variable", st);
  Reals("WavDi1", {0.0f});
  Names("ResNam", {"ZERO"});
  CRELTR("Cre+LTR+Acc", st);
  ASSERT_EQ(st, 0);
  std::array<float, 10> q{}, x{}, p{};
  int nq = 0, np = 10;
  GETLTD("ZERO", 0.0f, 0.0f, nq, q, x, np, p, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nq, 5);
  for (int i = 0; i < nq; ++i) EXPECT_EQ(x[i], 0.0f);
  EXPECT_EQ(p[3], 0.0f);  // no cycles
  // No row for all directions rather than one that repeats a direction's.
  GETLTD("ZERO", 361.0f, 0.0f, nq, q, x, np, p, st);
  EXPECT_EQ(st, -1);
  // Without a fit: the fixed layout, all zero, and no row at 361 either.
  XSPALT("LTRTyp", "No Weibull-fit", st);
  Reals("WavDi1NW", {0.0f});
  Names("ResNamNW", {"ZERO"});
  CRELTR("Cha+LTR+Acc", st);
  ASSERT_EQ(st, 0);
  np = 10;
  GETLTD("ZERO", 0.0f, 0.0f, nq, q, x, np, p, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nq, 10);
  EXPECT_EQ(std::vector<float>(q.begin(), q.end()), (std::vector<float>{2, 4, 6, 8, 10, 1, 5, 10, 50, 100}));
  for (int i = 0; i < nq; ++i) EXPECT_EQ(x[i], 0.0f);
  GETLTD("ZERO", 361.0f, 0.0f, nq, q, x, np, p, st);
  EXPECT_EQ(st, -1);
  // A variable without a transfer function ends the command with status 1.
  XSPALT("LTRTyp", "Response Variable", st);
  Names("ResNam", {"NOSUCH"});
  CRELTR("Cre+LTR+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Transfer function named NOSUCH", 2));
}

TEST_F(LongTermCommands, AMissingSpectrumShapeIsAGeneralGammaOfDefinedParameters) {
  {
    const ScopedDirectory common(1);
    int st = 0;
    ZuStoreScatter("NOSH", "no shape", 1, std::array<float, 1>{2}, std::array<float, 1>{7}, std::array<float, 1>{1.0f},
                   1.0f, st);
    const WstFields wf = ZuWstFields();
    std::string spc = "NOSHAPE ";
    int n = 1;
    DEDYAC(JPUT, wf.tab, ZuFindWst("NOSH"), wf.spc, 1, n, std::span<char>(spc), 8);
    Chars<72> text("beam");
    Chars<8> sta("NOSH");
    float p = 1.0f;
    ACCFWD("PUT", 90.0f, text.span(), p, sta.span(), st);
  }
  std::vector<std::string> stats;
  std::vector<float> par3;
  int st = 0;
  ESTENV(1, 1, std::vector<float>{90.0f}, 0.01f, 9.81f, 100.0f, stats, par3, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Issued("Wave spectrum shape with name NOSHAPE  does not exist", 1));
  EXPECT_TRUE(Issued("General Gamma shape assumed", 1));
  const ScopedDirectory common(1);
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9;
  ZUAFUN("GET", "L_1_1", type.span(), text.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(type.trimmed(), "WAV-SPC-GAMMA");
  ASSERT_EQ(npar, 6);
  EXPECT_EQ(par[2], 7.0f);
  EXPECT_EQ(par[4], 5.0f);  // the Pierson-Moskowitz shape of the family
  EXPECT_EQ(par[5], 4.0f);
  KvDeleteLongTermSpectra();
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(LongTermCommands, SpeedReductionTakesEachSeaStateAtItsAttainableSpeed) {
  // Amplitude 1 at Froude 0, 3 at 0.2 in beam seas (no encounter shift);
  // the curve gives Froude 0.1 in the one sea state, so the response is that
  // of amplitude 2, stored at forward speed 0 in one pass. (The transfer
  // functions of the fixture are at 0 degrees.)
  {
    const ScopedDirectory common(1);
    int s1 = 0;
    ZuStoreScatter("ONE", "one", 1, std::array<float, 1>{3}, std::array<float, 1>{8}, std::array<float, 1>{1.0f}, 1.0f,
                   s1);
    Chars<72> text("beam");
    Chars<8> sta("ONE");
    float pr = 1.0f;
    ACCFWD("PUT", 90.0f, text.span(), pr, sta.span(), s1);
  }
  Make("V", "GENERAL-RESPONSE", {0.0f, 0.2f},
       [](float, float fn) { return std::complex<float>(fn < 0.1f ? 1.0f : 3.0f, 0.0f); }, {90.0f});
  Make("TWICE", "GENERAL-RESPONSE", {0.0f}, [](float, float) { return std::complex<float>(2.0f, 0.0f); }, {90.0f});
  int st = 0;
  Reals("UHs", {10.0f});
  Reals("UFro", {0.1f});
  CRESPD("CURVE", "Constant", st);
  std::array<float, 1> dirs{90.0f};
  int n = 1;
  ACCSPC("PUT", "CURVE", n, dirs, st);
  XSPALT("LTRTyp", "Response Variable", st);
  Reals("WavDi1", {90.0f});
  Names("ResNam", {"TWICE"});
  CRELTR("Cre+LTR+Acc", st);
  ASSERT_EQ(st, 0);
  const std::array<int32_t, 1> on{1};
  HBPUIA("SPEED_REDUCT", 1, on, 1, st);
  Names("ResNam", {"V"});
  CRELTR("Cre+LTR+Acc", st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Issued("Speed Reduction is inferred. Wave direction:", 0));
  std::array<float, 10> q{}, x{}, p{}, q2{}, x2{}, p2{};
  int nq = 0, np = 10, nq2 = 0, np2 = 10;
  GETLTD("V", 90.0f, 0.0f, nq, q, x, np, p, st);
  ASSERT_EQ(st, 0);
  GETLTD("TWICE", 90.0f, 0.0f, nq2, q2, x2, np2, p2, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nq, nq2);
  for (int i = 0; i < nq; ++i) EXPECT_NEAR(x[i], x2[i], 1e-4f * x2[i]) << i;
  int nd = 0, nf = 0;
  std::array<float, 10> ld{}, lf{};
  FNDLTC("V", nd, ld, nf, lf, st);
  EXPECT_EQ(nf, 1);  // one pass, at forward speed 0
  const std::array<int32_t, 1> off{0};
  HBPUIA("SPEED_REDUCT", 1, off, 1, st);
}

}  // namespace
}  // namespace korvel
