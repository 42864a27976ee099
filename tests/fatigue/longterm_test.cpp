// Long-term response at probability levels and return periods: one sea
// state makes the long-term distribution an exact Rayleigh (Weibull with
// shape 2 and scale sqrt(2 m0)), so every value has a hand value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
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
    a.L(ltslot::kPrintProbability) = true;
    a.L(ltslot::kPrintReturnPeriod) = false;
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
  a.L(ltslot::kPrintProbability) = false;
  a.L(ltslot::kPrintReturnPeriod) = true;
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
  a.L(ltslot::kAddStatic) = true;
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

}  // namespace
}  // namespace korvel::fatiguetest
