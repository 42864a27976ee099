// Long-term response at probability levels and return periods: one sea
// state makes the long-term distribution an exact Rayleigh (Weibull with
// shape 2 and scale sqrt(2 m0)), so every value has a hand value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "session/run_positions.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

constexpr float kYear = 3.1536e7f;

class LongTermTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    WaveEnvironment& e = WaveEnv();
    e.NFWDIR = 1;
    e.NWADIR = 1;
    e.NSEAST = 1;
    e.PRD = {1.0f};
    e.DIRPOS = {1};
    e.PRS = {1.0f};
    e.KMW = {1};
    WorkSizes& n = FatigueWork().sizes;
    n.NWFREQ = 1;
    n.NWADIR = 1;
    n.NFWDIR = 1;
    n.NSEAST = 1;
    n.NPT = 2;
    int st = 0;
    KVALL2(st);
    ASSERT_EQ(st, 0);
    KVALL8(1, st);
    ASSERT_EQ(st, 0);
    FatigueWorkArrays& w = FatigueWork();
    // Position 1: m0 4, m2 1; position 2: m0 9, m2 1.
    for (int p = 1; p <= 2; ++p) {
      w.MOMM0(1, p) = w.CMPM0V(1, p) = p == 1 ? 4.0f : 9.0f;
      w.MOMM2(1, p) = w.CMPM2V(1, p) = 1.0f;
      w.STSCMP(p) = 0.0f;
    }
    RunAreas& a = FatigueState().areas;
    a.R(runreal::kDesignLife) = 20.0f;
    a.I(runint::kExceedanceLevels) = 10;
    a.I(runint::kProbabilityCount) = 2;
    a.I(runint::kProbabilityExponents) = 8;
    a.I(runint::kProbabilityExponents + 1) = 4;
    a.I(runint::kReturnPeriodCount) = 2;
    a.R(runreal::kReturnPeriods) = 1.0f;
    a.R(runreal::kReturnPeriods + 1) = 100.0f;
    a.L(runlog::kProbabilityFit) = true;
    a.L(runlog::kReturnPeriodFit) = true;
    a.L(runlog::kPrintProbability) = true;
    a.L(runlog::kPrintReturnPeriod) = false;
    HBDFRC("FATIGUE LIFE", 20.0f, "RESET", st);
  }
  void TearDown() override {
    ResetWaveEnvState();
    ResetFatigueWorkState();
    FatigueTest::TearDown();
  }
  struct Values {
    std::array<float, 5> amp{}, nexc{}, retp{}, plev{}, smax{}, smin{}, wscl{}, wshp{}, sdf{};
    float atop = 0, atopn = 0, etop = 0, ptop = 0, rtop = 0, a1 = 0, b1 = 0;
  };
  static Values Print(int pos) {
    Values v;
    int st = -1;
    KVLTRD(0, 1, 2, pos, v.amp, v.nexc, v.retp, v.plev, v.smax, v.smin, v.wscl, v.wshp, v.sdf, v.atop, v.atopn, v.etop,
           v.ptop, v.rtop, v.a1, v.b1, st);
    EXPECT_EQ(st, 0);
    return v;
  }
  // The hand values of position 1: f0 = sqrt(m2/m0)/(2 pi), TZ = 1/f0, the
  // cycles over 20 years.
  static constexpr float kM0 = 4.0f;
  static float F0() { return 0.5f * 0.15915494f; }
  static float Cycles() { return 20.0f * kYear * F0(); }
};

TEST_F(LongTermTest, ProbabilityLevelsGiveTheRayleighAmplitudesAndReturnPeriods) {
  const Values v = Print(1);
  const float A = std::sqrt(2.0f * kM0), TZ = 1.0f / F0();
  const int exponents[] = {8, 4};
  for (int i = 0; i < 2; ++i) {
    const float p = std::pow(10.0f, -static_cast<float>(exponents[i]));
    SCOPED_TRACE(exponents[i]);
    EXPECT_NEAR(v.amp[i], A * std::sqrt(-std::log(p)), 2e-3f * A);
    EXPECT_NEAR(v.retp[i], TZ / (p * kYear), 1e-4f * v.retp[i]);
    EXPECT_NEAR(v.nexc[i], p * Cycles(), 1e-3f * p * Cycles());
    EXPECT_FLOAT_EQ(v.plev[i], -static_cast<float>(exponents[i]));
    EXPECT_NEAR(v.wscl[i], A, 1e-3f * A);
    EXPECT_NEAR(v.wshp[i], 2.0f, 1e-3f);
    // No static stress: the maximum and minimum are plus and minus the
    // amplitude and the static-to-dynamic factor is 0.
    EXPECT_EQ(v.smax[i], v.amp[i]);
    EXPECT_EQ(v.smin[i], -v.amp[i]);
    EXPECT_EQ(v.sdf[i], 0.0f);
  }
  EXPECT_EQ(v.amp[2], 0.0f);
  // The first pass tops out at the most probable largest amplitude of the
  // life: probability 1/n, once in the life (20 years), one exceedance.
  EXPECT_NEAR(v.ptop, std::log10(Cycles()), 1e-3f);
  EXPECT_NEAR(v.rtop, 20.0f, 0.02f);
  EXPECT_NEAR(v.etop, 1.0f, 1e-3f);
  EXPECT_NEAR(v.atop, std::sqrt(2.0f * kM0 * std::log(Cycles())), 1e-3f * v.atop);
  EXPECT_EQ(v.atopn, -v.atop);
}

TEST_F(LongTermTest, ReturnPeriodsGiveAPositiveProbabilityLevel) {
  RunAreas& a = FatigueState().areas;
  a.L(runlog::kPrintProbability) = false;
  a.L(runlog::kPrintReturnPeriod) = true;
  const Values v = Print(1);
  const float A = std::sqrt(2.0f * kM0), TZ = 1.0f / F0();
  const float periods[] = {1.0f, 100.0f};
  for (int i = 0; i < 2; ++i) {
    const float p = TZ / (periods[i] * kYear);
    EXPECT_EQ(v.retp[i], periods[i]);
    EXPECT_NEAR(v.plev[i], -std::log10(p), 1e-4f);
    EXPECT_GT(v.plev[i], 0.0f);
    EXPECT_NEAR(v.amp[i], A * std::sqrt(-std::log(p)), 2e-3f * A);
  }
  // The numerical method interpolates between the computed levels: close to
  // the exact value, not equal to the Weibull one.
  a.L(runlog::kReturnPeriodFit) = false;
  const Values n = Print(1);
  for (int i = 0; i < 2; ++i) {
    const float p = TZ / (periods[i] * kYear);
    EXPECT_NEAR(n.amp[i], A * std::sqrt(-std::log(p)), 0.03f * A) << i;
    EXPECT_NEAR(n.wshp[i], 2.0f, 0.01f);
  }
}

TEST_F(LongTermTest, StaticStressesShiftTheRangeAndLargeRatiosReportZero) {
  RunAreas& a = FatigueState().areas;
  a.L(runlog::kIncludeStatic) = true;
  FatigueWork().STSCMP(1) = 50.0f;
  Values v = Print(1);
  EXPECT_FLOAT_EQ(v.smax[0], 50.0f + v.amp[0]);
  EXPECT_FLOAT_EQ(v.smin[0], 50.0f - v.amp[0]);
  EXPECT_FLOAT_EQ(v.sdf[0], (50.0f + v.amp[0]) / 50.0f);
  // max / static above 1000 is shown as 0.
  FatigueWork().STSCMP(1) = 0.001f;
  v = Print(1);
  EXPECT_EQ(v.sdf[0], 0.0f);
  // A position whose worst sea state has no probability has no values.
  WaveEnv().PRS = {0.0f};
  v = Print(1);
  EXPECT_EQ(v.amp[0], 0.0f);
  EXPECT_EQ(v.atop, 0.0f);
}

TEST_F(LongTermTest, ViewerParametersPerPositionAndTheirSelection) {
  LongTermViewerChoice& c = KvLongTermViewer();
  c = LongTermViewerChoice{};
  c.X = 8.0f;
  c.code = 20;  // stress amplitude
  std::vector<float> values(2, -1.0f);
  int ierr = -1;
  KVLTWF(2, 1, 1, values, ierr);
  EXPECT_EQ(ierr, 0);
  const float p = 1.0e-8f;
  EXPECT_NEAR(values[0], std::sqrt(2.0f * 4.0f) * std::sqrt(-std::log(p)), 0.01f);
  EXPECT_NEAR(values[1], std::sqrt(2.0f * 9.0f) * std::sqrt(-std::log(p)), 0.015f);
  EXPECT_EQ(c.maxStressPosition, 2);
  // The viewer file's probability level is log10 p (negative), the largest
  // amplitude names position 2 for every position.
  const std::pair<int, float> selected[] = {{23, -8.0f}, {26, 2.0f}, {5, 2.0f}, {99, 0.0f}};
  for (const auto& [code, value] : selected) {
    c.code = code;
    KVLTWF(2, 2, 1, values, ierr);
    EXPECT_NEAR(values[0], value, 2e-3f) << code;
  }
  c.byReturnPeriod = true;
  c.R = 100.0f;
  c.code = 23;
  KVLTWF(2, 1, 1, values, ierr);
  EXPECT_NEAR(values[0], std::log10((1.0f / (0.5f * 0.15915494f)) / (100.0f * kYear)), 1e-4f);
  EXPECT_LT(values[0], 0.0f);

  // Numerically: above the first level's probability the amplitude of
  // level 2, never an extrapolation below it.
  c = LongTermViewerChoice{};
  c.X = 0.0f;
  c.code = 20;
  KVLTNF(2, 1, 1, values, ierr);
  const float atZero = values[0];
  c.X = 8.0f;
  KVLTNF(2, 1, 1, values, ierr);
  EXPECT_GT(atZero, 0.0f);
  EXPECT_NEAR(atZero * 5.0f, values[0], 0.35f * values[0]);  // level 2 of 10 near the top
  EXPECT_NEAR(values[0], std::sqrt(8.0f) * std::sqrt(-std::log(1.0e-8f)), 0.03f * values[0]);
}

TEST_F(LongTermTest, RunFitOfOneSeaStateIsTheRayleighRangeDistribution) {
  // Ranges of a Rayleigh amplitude with variance m0: Weibull with shape 2
  // and scale 2 sqrt(2 m0), for any life.
  for (int p = 1; p <= 2; ++p) {
    const float m0 = FatigueWork().MOMM0(1, p);
    float A = -1, B = -1, rtop = -1;
    int ierr = -1;
    KVLTFP(p, 20.0f, A, B, rtop, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(B, 2.0f, 1e-3f) << p;
    EXPECT_NEAR(A, 2.0f * std::sqrt(2.0f * m0), 1e-3f * A) << p;
    const float n = 20.0f * 5019110.0f * std::sqrt(1.0f / m0);
    EXPECT_NEAR(rtop, 2.0f * std::sqrt(2.0f * m0 * std::log(n)), 1e-4f * rtop) << p;
  }
}

TEST_F(LongTermTest, RunFitWithoutADistributionGivesZerosNeverNaN) {
  FatigueWorkArrays& w = FatigueWork();
  const struct {
    const char* what;
    float prs, m0, life;
  } cases[] = {
      {"worst sea state without probability", 0.0f, 4.0f, 20.0f},
      {"worst sea state without variance", 1.0f, 0.0f, 20.0f},
      // Less than one cycle over the life: ln n is negative.
      {"less than one cycle", 1.0f, 4.0f, 1.0e-8f},
  };
  for (const auto& c : cases) {
    WaveEnv().PRS = {c.prs};
    w.MOMM0(1, 1) = c.m0;
    float A = -1, B = -1, rtop = -1;
    int ierr = -1;
    KVLTFP(1, c.life, A, B, rtop, ierr);
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_EQ(A, 0.0f) << c.what;
    EXPECT_EQ(B, 0.0f) << c.what;
    EXPECT_EQ(rtop, 0.0f) << c.what;
  }
}

class WeibullFit : public envfattest::EnvfatTest {};

TEST_F(WeibullFit, TwoPointsGiveTheirLineOrNoneWithoutDividingByZero) {
  auto q = [](float x) { return std::exp(-std::pow(static_cast<double>(x) / 3.0, 1.5)); };
  const double e1 = std::exp(-1.0);
  const struct {
    float x1;
    double q1;
    float x2;
    double q2;
    bool line;
  } cases[] = {
      {1.0f, q(1.0f), 4.0f, q(4.0f), true},  {4.0f, q(4.0f), 1.0f, q(1.0f), true},
      {1.0f, e1, 4.0f, q(4.0f), false},  // ln(-ln Q1) = 0
      {1.0f, q(1.0f), 4.0f, e1, false},  // ln(-ln Q2) = 0: no shape
      {1.0f, 0.5, 4.0f, 0.5, false},     // r = 1
      {1.0f, 1.0, 4.0f, q(4.0f), false},     {1.0f, 0.0, 4.0f, q(4.0f), false},
      {0.0f, q(1.0f), 4.0f, q(4.0f), false},
  };
  for (const auto& c : cases) {
    float A = -1.0f, B = -1.0f;
    EXPECT_EQ(KvWeibullThroughTwoPoints(c.x1, c.q1, c.x2, c.q2, A, B), c.line) << c.x1 << " " << c.q1 << " " << c.q2;
    if (c.line) {
      EXPECT_NEAR(A, 3.0f, 1e-4f);
      EXPECT_NEAR(B, 1.5f, 1e-4f);
    } else {
      EXPECT_EQ(A, -1.0f);
      EXPECT_EQ(B, -1.0f);
    }
  }
}

TEST_F(WeibullFit, RecoversExactPointsAndIgnoresUnusableOnes) {
  // Points on Q = exp(-(x/3)^1.5) and one at probability 1 (no point).
  std::vector<float> x{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  std::vector<double> q;
  for (float v : x) q.push_back(std::exp(-std::pow(v / 3.0, 1.5)));
  std::array<float, 4> par{};
  FITLTD(x, q, 5, 0.0f, 1, par);
  EXPECT_NEAR(par[0], 3.0f, 1e-4f);
  EXPECT_NEAR(par[1], 1.5f, 1e-4f);
  q[0] = 1.0;
  q[1] = 0.0;
  q[2] = 1.0;
  FITLTD(x, q, 5, 0.0f, 1, par);  // two points left: the dummy distribution
  EXPECT_EQ(par[0], 1.0f);
  EXPECT_EQ(par[1], 1.0f);
}

TEST_F(WeibullFit, AgreesWithAnIndependentFitWeightedByTheSquaredLevelIndex) {
  // Points near but not on a Weibull line; level 3 is unusable (Q = 0), so
  // the weights keep the levels' own indices. The line in Weibull
  // coordinates is fitted here in double precision by the normal equations.
  const std::vector<float> x{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  std::vector<double> q{0.9, 0.6, 0.0, 0.12, 0.03, 0.004};
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  std::vector<double> X, Y, W;
  for (int i = 1; i <= 6; ++i) {
    if (q[static_cast<size_t>(i - 1)] <= 0.0) continue;
    X.push_back(std::log(x[static_cast<size_t>(i - 1)]));
    Y.push_back(std::log(-std::log(q[static_cast<size_t>(i - 1)])));
    W.push_back(static_cast<double>(i * i) / 91.0);
  }
  for (size_t k = 0; k < X.size(); ++k) {
    sw += W[k];
    sx += W[k] * X[k];
    sy += W[k] * Y[k];
    sxx += W[k] * X[k] * X[k];
    sxy += W[k] * X[k] * Y[k];
  }
  const double slope = (sw * sxy - sx * sy) / (sw * sxx - sx * sx);
  const double icept = (sy - slope * sx) / sw;
  double res = 0;
  for (size_t k = 0; k < X.size(); ++k) res += W[k] * std::pow(Y[k] - slope * X[k] - icept, 2);
  std::array<float, 4> par{};
  FITLTD(x, q, 6, 0.0f, 1, par);
  EXPECT_NEAR(par[1], slope, 1e-4 * slope);
  EXPECT_NEAR(par[0], std::exp(-icept / slope), 1e-4 * par[0]);
  EXPECT_NEAR(par[2], std::sqrt(res / sw), 1e-3);
  // The three-parameter form with a location of 0 holds the same line.
  std::array<float, 4> par3{};
  FITLTD(x, q, 6, 0.0f, 2, par3);
  EXPECT_EQ(par3[0], par[0]);
  EXPECT_EQ(par3[1], 0.0f);
  EXPECT_EQ(par3[2], par[1]);
  EXPECT_EQ(par3[3], par[2]);
}

TEST_F(WeibullFit, AFailedLineGivesTheDummyDistributionRatherThanAnUndefinedScale) {
  // Three points at one level: no line through them.
  const std::vector<float> x{2.0f, 2.0f, 2.0f};
  const std::vector<double> q{0.5, 0.1, 0.01};
  std::array<float, 4> par{9, 9, 9, 9};
  EXPECT_EQ(FITLTD(x, q, 3, 0.0f, 1, par), -1);
  EXPECT_EQ(par, (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));
  std::vector<std::string> first;
  for (const auto& m : envfattest::IssuedMessages()) first.push_back(m.lines.empty() ? "" : m.lines[0]);
  EXPECT_EQ(first, (std::vector<std::string>{"ERROR FROM S/R LSFIT: FAILURE DUE",
                                             "ERROR IN S/R FITLTD: LEAST SQUARES FIT OF"}));
}

TEST_F(WeibullFit, WindowCheckAcceptsOrRescalesTheTopLevel) {
  // Amplitudes of a Rayleigh distribution Q = exp(-x^2 / 2) at levels
  // 1..5 * TOP / 5.
  auto levels = [](float top, std::vector<float>& x, std::vector<double>& q) {
    x.clear();
    q.clear();
    for (int j = 1; j <= 5; ++j) {
      x.push_back(top * static_cast<float>(j) / 5.0f);
      q.push_back(std::exp(-0.5 * x.back() * x.back()));
    }
  };
  const struct {
    float top;
    bool cont;
  } cases[] = {{6.2f, false}, {6.7f, false}, {4.0f, true}, {9.0f, true}};  // Q(top) 4.4e-9, 1.7e-10, 3e-4, 2.6e-18
  for (const auto& c : cases) {
    std::vector<float> x;
    std::vector<double> q;
    levels(c.top, x, q);
    float xlimit = 5.0f, scale = 1.0f;
    int isw = 0;
    bool cont = !c.cont, ierr = true;
    KVCHPR(x, q, 5, xlimit, isw, 1.0e-10f, 1.0e-8f, scale, cont, ierr);
    EXPECT_EQ(cont, c.cont) << c.top;
    EXPECT_FALSE(ierr);
    EXPECT_EQ(isw, 1);
    EXPECT_EQ(xlimit, 0.0f);
    if (!c.cont) {
      EXPECT_EQ(scale, 1.0f);
      continue;
    }
    // The proposed top level lies at the window's middle probability.
    const double target = std::sqrt(-2.0 * std::log(0.5 * (1.0e-10 + 1.0e-8)));
    if (c.top < 5.0f) {
      EXPECT_NEAR(scale * c.top, 1.5f * c.top, 1e-4f);  // beyond the last point
    } else {
      EXPECT_NEAR(scale * c.top, target, 0.05 * target);
    }
  }
  EXPECT_TRUE(envfattest::IssuedMessages().empty());
  // Probabilities all 1: no legal pair, message, scale 1.
  std::vector<float> x{1, 2, 3};
  std::vector<double> ones{1, 1, 1};
  float xlimit = 0, scale = 3.0f;
  int isw = 0;
  bool cont = true, ierr = false;
  KVCHPR(x, ones, 3, xlimit, isw, 1.0e-10f, 1.0e-8f, scale, cont, ierr);
  EXPECT_TRUE(ierr);
  EXPECT_FALSE(cont);
  EXPECT_EQ(scale, 1.0f);
  ASSERT_EQ(envfattest::IssuedMessages().size(), 1u);
  EXPECT_EQ(envfattest::IssuedMessages()[0].lines[0], "ERROR IN INPUT TO S/R KVCHPR, NO LEGAL PAIRS");
}

}  // namespace
}  // namespace korvel::fatiguetest
