// Rainflow damage of a simulated stress history: the random generator, the
// spectrum on the grid, the synthesis, the count against an independent
// four-point count, the damage over the S-N branches, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "envfat/rainflow.h"
#include "envfat/ran2.h"
#include "envfat/sncurve.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

using envfattest::IssuedMessages;

constexpr double kPi = 3.14159265358979323846;

// ---- Independent reference count -------------------------------------------

// Strict local maxima and minima among the interior values.
std::vector<float> Reversals(const std::vector<float>& x) {
  std::vector<float> r;
  for (std::size_t k = 1; k + 1 < x.size(); ++k) {
    const bool peak = x[k] > x[k - 1] && x[k] > x[k + 1];
    const bool valley = x[k] < x[k - 1] && x[k] < x[k + 1];
    if (peak || valley) r.push_back(x[k]);
  }
  return r;
}

// The reversals of a sequence taken as it stands, its ends included.
std::vector<float> PeaksAndValleys(const std::vector<float>& x) {
  std::vector<float> r;
  for (float v : x) {
    if (!r.empty() && v == r.back()) continue;
    if (r.size() >= 2 && (r.back() - r[r.size() - 2]) * (v - r.back()) > 0.0f)
      r.back() = v;  // the move goes on: v replaces the point it passes
    else r.push_back(v);
  }
  return r;
}

// Full cycles of the points taken as a periodic history, by the four-point
// rule of ASTM E1049: the history is started and ended at its highest
// point, the inner range of four successive points is a cycle when it is
// no larger than both outer ranges, and the residue left (highest, lowest,
// highest) is the last cycle.
std::vector<float> FourPointPeriodic(const std::vector<float>& points) {
  if (points.size() < 2) return {};
  const auto top = std::max_element(points.begin(), points.end());
  std::vector<float> seq(top, points.end());
  seq.insert(seq.end(), points.begin(), top);
  seq.push_back(*top);
  seq = PeaksAndValleys(seq);
  std::vector<float> stack;
  std::vector<float> cycles;
  for (float v : seq) {
    stack.push_back(v);
    while (stack.size() >= 4) {
      const std::size_t n = stack.size();
      const float outer1 = std::abs(stack[n - 4] - stack[n - 3]);
      const float inner = std::abs(stack[n - 3] - stack[n - 2]);
      const float outer2 = std::abs(stack[n - 2] - stack[n - 1]);
      if (inner > outer1 || inner > outer2) break;
      cycles.push_back(inner);
      stack.erase(stack.end() - 3, stack.end() - 1);
    }
  }
  EXPECT_LE(stack.size(), 3u);
  if (stack.size() == 3) cycles.push_back(std::abs(stack[0] - stack[1]));
  return cycles;
}

std::vector<float> Count(const std::vector<float>& p) {
  std::vector<float> r(p.size() + 1);
  int m = -1;
  int status = -1;
  rfccnt(p, static_cast<int>(p.size()), r, m, status);
  EXPECT_EQ(status, 0);
  r.resize(static_cast<std::size_t>(std::max(m, 0)));
  return r;
}

std::vector<float> Sorted(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The turning points of a history and their count by both methods; the
// last turning point takes no part in the count.
void ExpectCountsAgree(const std::vector<float>& history) {
  std::vector<float> tp(history.size());
  int ntp = 0;
  rfctrn(history, static_cast<int>(history.size()), tp, ntp);
  tp.resize(static_cast<std::size_t>(ntp));
  ASSERT_EQ(tp, Reversals(history));
  const std::vector<float> without_last(tp.begin(), tp.end() - (tp.empty() ? 0 : 1));
  EXPECT_EQ(Sorted(Count(tp)), Sorted(FourPointPeriodic(without_last)));
}

class RainflowTest : public envfattest::EnvfatTest {
 protected:
  void SetUp() override {
    EnvfatTest::SetUp();
    ResetRainflowState();
    ResetRan2State();
  }
  void TearDown() override {
    ResetRainflowState();
    ResetRan2State();
    EnvfatTest::TearDown();
  }
};

// ---- Counting ----------------------------------------------------------------

TEST_F(RainflowTest, CountsTheSmallCasesInTheirOrder) {
  struct Case {
    std::vector<float> points;
    std::vector<float> ranges;
  } cases[] = {
      {{0, 10, -10, 10, -10, 10, -10}, {20, 10, 20}},
      {{1, 1, 5}, {}},   // the first value unlike the first point is the last
      {{1, 5, 5}, {4}},  // one cycle, from the closing pass
      {{3, 3, 3, 3}, {}},
      {{2}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Count(c.points), c.ranges) << testing::PrintToString(c.points);
}

TEST_F(RainflowTest, CountsOfRandomHistoriesAgreeWithTheFourPointRule) {
  std::mt19937 gen(20240607);
  std::normal_distribution<float> dist(0.0f, 100.0f);
  std::vector<float> history(100000);
  for (float& x : history) x = dist(gen);
  ExpectCountsAgree(history);
  // Another start, and an odd number of turning points.
  history.resize(99999);
  for (float& x : history) x = dist(gen);
  ExpectCountsAgree(history);
  // Few levels, so that ranges tie and points repeat.
  std::uniform_int_distribution<int> level(-4, 4);
  for (float& x : history) x = static_cast<float>(level(gen));
  ExpectCountsAgree(history);
}

// A history whose swings keep growing leaves all its turning points in the
// residue; the stack grows past its first 1000 reals and the count stays
// right.
TEST_F(RainflowTest, GrowingSwingsOverflowNoStack) {
  std::vector<float> history = {0.0f};
  for (int k = 1; k <= 5000; ++k) history.push_back(static_cast<float>(k % 2 == 0 ? k : -k));
  history.push_back(0.0f);
  ExpectCountsAgree(history);
  std::vector<float> shrinking(history.rbegin(), history.rend());
  ExpectCountsAgree(shrinking);
}

TEST_F(RainflowTest, TurningPointsAreStrictInteriorExtrema) {
  const std::vector<float> x = {5, 1, 1, 2, 2, 0, 3, 3, 3, 1, 4};
  std::vector<float> tp(x.size());
  int ntp = -1;
  rfctrn(x, static_cast<int>(x.size()), tp, ntp);
  tp.resize(static_cast<std::size_t>(ntp));
  EXPECT_EQ(tp, (std::vector<float>{0, 1}));
  rfctrn(x, 2, tp, ntp);
  EXPECT_EQ(ntp, 0);
}

// ---- Random generator and phases -----------------------------------------

// The sequence of the shuffled generator from the seed -1: the first
// shuffled integers and the congruential values after each draw.
TEST_F(RainflowTest, Ran2ReproducesItsIntegerSequence) {
  const std::array<std::int32_t, 8> shuffled = {157787, 119308, 399988, 163260, 327917, 27820, 52381, 672382};
  const std::array<std::int32_t, 8> congruential = {134611, 525090, 542729, 360753, 262237, 640106, 569085, 661799};
  std::int32_t idum = -1;
  for (std::size_t i = 0; i < shuffled.size(); ++i) {
    const float r = RAN2(idum);
    EXPECT_EQ(Ran2LastInteger(), shuffled[i]) << i;
    EXPECT_EQ(r, static_cast<float>(shuffled[i]) * 1.4005112e-6f) << i;
    EXPECT_EQ(idum, congruential[i]) << i;
  }
  // A negative IDUM starts the sequence again.
  idum = -1;
  RAN2(idum);
  EXPECT_EQ(Ran2LastInteger(), shuffled[0]);
  EXPECT_EQ(idum, congruential[0]);
}

TEST_F(RainflowTest, PhasesRepeatForAPositiveSeedAndLieInOneTurn) {
  std::vector<float> a(500);
  std::vector<float> b(500);
  std::vector<float> c(500);
  rfcphs(123456, 500, a);
  rfcphs(123457, 500, c);
  rfcphs(123456, 500, b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (float p : a) {
    EXPECT_GE(p, 0.0f);
    EXPECT_LT(p, 6.2831855f);
  }
  // The first phase is the first draw after the table was filled from -K
  // and the congruential value restarted from K itself.
  ResetRan2State();
  std::int32_t t = -123456;
  RAN2(t);
  std::int32_t k = 123456;
  EXPECT_EQ(a[0], 0.0f + RAN2(k) * (6.2831855f - 0.0f));
}

// A seed of 0 or below continues the sequence from call to call; seeds at
// the integer limits and a first draw with a large positive value work
// (they used to overflow or index the table below its start).
TEST_F(RainflowTest, SeedsAtTheLimitsGiveValidPhases) {
  std::vector<float> a(50);
  std::vector<float> b(50);
  rfcphs(0, 50, a);
  rfcphs(0, 50, b);
  EXPECT_NE(a, b);
  for (int seed : {-200000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1999999999}) {
    ResetRan2State();
    rfcphs(seed, 50, a);
    for (float p : a) {
      EXPECT_GE(p, 0.0f) << seed;
      EXPECT_LT(p, 6.2831855f) << seed;
    }
  }
  ResetRan2State();
  std::int32_t idum = 1000000;
  const float r = RAN2(idum);
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 1.0f);
  EXPECT_GE(idum, 0);
  EXPECT_LT(idum, kRan2Modulus);
}

// ---- Spectrum on the grid ----------------------------------------------------

TEST_F(RainflowTest, SpectrumValuesInsideAndOutsideTheTable) {
  const std::vector<float> w = {1.0f, 2.0f, 4.0f};
  const std::vector<float> s = {10.0f, 20.0f, 0.0f};
  const std::vector<float> w_down(w.rbegin(), w.rend());
  const std::vector<float> s_down(s.rbegin(), s.rend());
  struct Case {
    float x;
    int opt1;
    int opt2;
    float expected;
  } cases[] = {
      {1.0f, 0, 0, 10.0f},                        // the first frequency
      {1.5f, 0, 0, 15.0f},                        // inside
      {3.0f, 0, 0, 10.0f},  {4.0f, 0, 0, -7.0f},  // the last frequency of an ascending table is outside
      {0.5f, 0, 0, -3.0f},                        // below: the constant
      {0.5f, 1, 0, 5.0f},                         // below: through the first two points
      {0.5f, 2, 0, 10.0f},                        // below: the end value
      {5.0f, 1, 1, -10.0f},                       // above: through the last two points
      {5.0f, 0, 2, 0.0f},                         // above: the end value
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(rfcspv(c.x, w, s, 3, c.opt1, -3.0f, c.opt2, -7.0f), c.expected) << c.x;
  // A descending table: the same values, its first frequency inside.
  EXPECT_FLOAT_EQ(rfcspv(4.0f, w_down, s_down, 3, 0, -3.0f, 0, -7.0f), 0.0f);
  EXPECT_FLOAT_EQ(rfcspv(3.0f, w_down, s_down, 3, 0, -3.0f, 0, -7.0f), 10.0f);
  EXPECT_FLOAT_EQ(rfcspv(1.0f, w_down, s_down, 3, 0, -3.0f, 0, -7.0f), -7.0f);
  EXPECT_EQ(rfcloc(w_down, 3, 2.0f), 2);
  // One point: its value everywhere.
  EXPECT_FLOAT_EQ(rfcspv(0.0f, w, s, 1, 0, -3.0f, 0, -7.0f), 10.0f);
  EXPECT_FLOAT_EQ(rfcspv(15.7f, w, s, 1, 0, -3.0f, 0, -7.0f), 10.0f);
}

// ---- Synthesis -----------------------------------------------------------------

struct History {
  std::vector<float> sv;
  std::vector<float> ph;
  std::vector<float> x;
};

History Synthesise(const std::vector<float>& s, const std::vector<float>& w, int seed, int nexp, float dt) {
  const std::size_t n = std::size_t{1} << nexp;
  History h{std::vector<float>(n + 2), std::vector<float>(n + 2), std::vector<float>(n + 2)};
  RainflowSynthesis(s, w, static_cast<int>(s.size()), seed, nexp, dt, h.sv, h.ph, h.x);
  h.x.resize(n);
  return h;
}

TEST_F(RainflowTest, GridOfTheDefaultSettings) {
  const std::vector<float> w = {3.0f};
  const std::vector<float> s = {1.0f};
  const History h = Synthesise(s, w, 123456, 14, 0.2f);
  EXPECT_EQ(h.x.size(), 16384u);
  const float delw = 6.2831855f / (16384.0f * 0.2f);
  EXPECT_NEAR(delw, 0.0019175f, 1e-7f);
  // A one-point table gives its value at every grid frequency, 0 and
  // Nyquist included.
  EXPECT_EQ(std::count(h.sv.begin(), h.sv.begin() + 8193, 1.0f), 8193);
  EXPECT_NEAR(8192 * delw, 15.70796f, 1e-4f);
}

// The mean square of the history is the sum of S(w_j) DELW over the grid
// (the spectrum is 0 at frequency 0 and at Nyquist, so the end terms add
// nothing), whatever the phases.
TEST_F(RainflowTest, VarianceOfTheHistoryIsTheSumOfTheSpectrumOnTheGrid) {
  const std::vector<float> w = {0.2f, 0.6f, 1.0f, 2.5f};
  const std::vector<float> s = {0.0f, 40.0f, 25.0f, 0.0f};
  for (int seed : {123456, 99}) {
    const int nexp = 12;
    const float dt = 0.25f;
    const History h = Synthesise(s, w, seed, nexp, dt);
    const int n = 1 << nexp;
    const float delw = 6.2831855f / (static_cast<float>(n) * dt);
    double expected = 0.0;
    for (int j = 0; j <= n / 2; ++j) {
      const double wj = double(static_cast<float>(j) * delw);
      double sj = 0.0;
      for (std::size_t i = 0; i + 1 < w.size(); ++i)
        if (wj >= w[i] && wj < w[i + 1]) sj = s[i] + (s[i + 1] - s[i]) * (wj - w[i]) / (w[i + 1] - w[i]);
      expected += sj * delw;
    }
    double mean = 0.0;
    double square = 0.0;
    for (float x : h.x) {
      mean += x;
      square += double{x} * x;
    }
    mean /= n;
    EXPECT_NEAR(mean, 0.0, 1e-4);
    EXPECT_NEAR(square / n - mean * mean, expected, 1e-4 * expected) << seed;
  }
}

// ---- Damage ------------------------------------------------------------------

std::array<float, 9> OneBranch(float loga, float m, float cut) { return {loga, m, 0, 0, 0, 0, 0, 0, cut}; }

struct Damage {
  float drate = -1.0f;
  int nrange = -1;
  int status = -1;
  std::vector<float> ranges;
};

Damage Simulate(const std::vector<float>& s, const std::vector<float>& w, int seed, int nexp, float dt, int nbr,
                const std::array<float, 9>& br, float scale = 1.0f, int irange = 0) {
  Damage d;
  d.ranges.assign(std::size_t{1} << std::max(nexp, 0), -1.0f);
  fd_rfcdam(s, w, static_cast<int>(s.size()), seed, nexp, dt, nbr, br, scale, d.drate, d.nrange, irange, d.ranges,
            d.status);
  return d;
}

// A narrow-band process has Rayleigh amplitudes: the damage rate is
// nu0 (2 sqrt(2 m0))^m Gamma(1 + m/2) / A, nu0 = sqrt(m2/m0) / (2 pi). The
// time step resolves the peaks (0.2 rad of phase a step; at 1 rad a step
// the sampled peaks fall short by sin(0.5)/0.5 on average, 12 % of damage
// at m = 3), and 2^18 steps hold about 33000 cycles.
TEST_F(RainflowTest, NarrowBandDamageRateIsNearTheRayleighClosedForm) {
  const std::vector<float> w = {4.5f, 5.0f, 5.5f};
  const std::vector<float> s = {0.0f, 100.0f, 0.0f};
  const int nexp = 18;
  const float dt = 0.04f;
  const int n = 1 << nexp;
  const float delw = 6.2831855f / (static_cast<float>(n) * dt);
  double m0 = 0.0;
  double m2 = 0.0;
  for (int j = 1; j < n / 2; ++j) {
    const float wj = static_cast<float>(j) * delw;
    const double sj = rfcspv(wj, w, s, 3, 0, 0.0f, 0, 0.0f);
    m0 += sj * delw;
    m2 += sj * double{wj} * wj * delw;
  }
  const double m = 3.0;
  const double loga = 12.0;
  const double nu0 = std::sqrt(m2 / m0) / (2.0 * kPi);
  const double rayleigh =
      nu0 * std::pow(2.0 * std::sqrt(2.0 * m0), m) * std::tgamma(1.0 + m / 2.0) / std::pow(10.0, loga);
  const Damage d = Simulate(s, w, 123456, nexp, dt, 1, OneBranch(12.0f, 3.0f, 0.0f));
  ASSERT_EQ(d.status, 0);
  EXPECT_NEAR(d.drate / rayleigh, 1.0, 0.03) << d.drate << " against " << rayleigh;
  // About one cycle per zero up-crossing.
  EXPECT_NEAR(d.nrange / (nu0 * n * dt), 1.0, 0.02);
}

TEST_F(RainflowTest, SameSeedSameDamageOtherSeedOtherDamage) {
  const std::vector<float> w = {0.3f, 0.8f, 1.5f};
  const std::vector<float> s = {0.0f, 1.0e12f, 0.0f};
  const auto br = OneBranch(12.0f, 3.0f, 0.0f);
  const Damage a = Simulate(s, w, 123456, 12, 0.2f, 1, br);
  const Damage b = Simulate(s, w, 123456, 12, 0.2f, 1, br);
  const Damage c = Simulate(s, w, 654321, 12, 0.2f, 1, br);
  EXPECT_GT(a.drate, 0.0f);
  EXPECT_EQ(a.drate, b.drate);
  EXPECT_EQ(a.nrange, b.nrange);
  EXPECT_NE(a.drate, c.drate);
}

// A history of two full cycles of range 20 and one of range 10:
// turning points 10, -10, 10, 0, 10, -10, (10) give 10 from the main pass,
// then 20 and 20 from the closing pass.
std::vector<float> ThreeCycles() { return {0, 10, -10, 10, 0, 10, -10, 10, 0}; }

float Rate(const std::vector<float>& x, float dt, int nbr, const std::array<float, 9>& br, float scale,
           int* nrange = nullptr) {
  float drate = -1.0f;
  int m = -1;
  int status = -1;
  std::vector<float> ranges(x.size());
  rfcdam(x, static_cast<int>(x.size()), dt, nbr, br, scale, drate, m, 0, ranges, status);
  EXPECT_EQ(status, 0);
  if (nrange != nullptr) *nrange = m;
  return drate;
}

TEST_F(RainflowTest, DamageOverTheBranchesAndTheirBoundaries) {
  const std::vector<float> x = ThreeCycles();
  const float dt = 0.5f;
  const double f = 3.0 / (9 * 0.5);  // cycles per second
  struct Case {
    const char* what;
    int nbr;
    std::array<float, 9> br;
    double expected;  // damage per cycle, averaged
  } cases[] = {
      {"one branch", 1, {2, 3, 0, 0, 0, 0, 0, 0, 0}, (2 * 8000.0 + 1000.0) / 3 / 100},
      {"one branch, cut-off 10 counts 10", 1, {2, 3, 0, 0, 0, 0, 0, 0, 10}, (2 * 8000.0 + 1000.0) / 3 / 100},
      {"one branch, cut-off above 10", 1, {2, 3, 0, 0, 0, 0, 0, 0, 10.5f}, 2 * 8000.0 / 3 / 100},
      {"two branches, 20 = Sa is branch 2", 2, {2, 3, 1, 5, 20, 0, 0, 0, 0}, (2 * 3.2e6 + 1e5) / 3 / 10},
      {"two branches, 20 above Sa", 2, {2, 3, 1, 5, 15, 0, 0, 0, 0}, 2 * 8000.0 / 3 / 100 + 1e5 / 3 / 10},
      {"three branches, 10 = Sb is branch 3", 3, {2, 3, 1, 5, 15, 0, 1, 10, 0}, 2 * 8000.0 / 3 / 100 + 10.0 / 3},
      {"three branches, 10 in branch 2", 3, {2, 3, 1, 5, 15, 0, 1, 5, 0}, 2 * 8000.0 / 3 / 100 + 1e5 / 3 / 10},
      {"NBR 7 is three branches", 7, {2, 3, 1, 5, 15, 0, 1, 10, 0}, 2 * 8000.0 / 3 / 100 + 10.0 / 3},
      {"cut-off under branch 3", 3, {2, 3, 1, 5, 25, 0, 1, 15, 12}, 2 * 3.2e6 / 3 / 10},
  };
  for (const Case& c : cases) {
    int m = 0;
    EXPECT_FLOAT_EQ(Rate(x, dt, c.nbr, c.br, 1.0f, &m), static_cast<float>(f * c.expected)) << c.what;
    EXPECT_EQ(m, 3) << c.what;
  }
  // With a cut-off above every range nothing is damaged, but the cycles count.
  int m = 0;
  EXPECT_EQ(Rate(x, dt, 1, OneBranch(2, 3, 25), 1.0f, &m), 0.0f);
  EXPECT_EQ(m, 3);
}

// The branch list as the fatigue engine makes it: cleared, then unpacked
// from an S-N curve's parameters. A curve whose first segment ends at 20
// puts the ranges of 20 on its second segment.
TEST_F(RainflowTest, BranchListOfAnSnCurve) {
  const std::vector<float> x = ThreeCycles();
  struct Case {
    const char* what;
    std::array<float, 10> par;  // M0 S0 logN0 logA0 M1 S1 logN1 logA1 M2 logA2
    double expected;            // damage per cycle, averaged
  } cases[] = {
      {"one segment, cut-off 15", {3, 15, 0, 2, 0, 0, 0, 0, 0, 0}, 2 * 8000.0 / 3 / 100},
      {"two segments, 20 ends the first", {3, 20, 0, 2, 5, 0, 0, 1, 0, 0}, (2 * 3.2e6 + 1e5) / 3 / 10},
      {"two segments, cut-off 12", {3, 15, 0, 2, 5, 12, 0, 1, 0, 0}, 2 * 8000.0 / 3 / 100},
      {"three segments, 10 ends the second", {3, 15, 0, 2, 5, 10, 0, 1, 1, 0}, 2 * 8000.0 / 3 / 100 + 10.0 / 3},
  };
  for (const Case& c : cases) {
    std::array<float, 9> br{};
    int nbr = 0;
    ZUSNBR(c.par, br, nbr);
    EXPECT_FLOAT_EQ(Rate(x, 0.5f, nbr, br, 1.0f), static_cast<float>(3.0 / 4.5 * c.expected)) << c.what;
  }
}

TEST_F(RainflowTest, RangesAreReturnedUnscaledWhileTheDamageUsesTheScaledOnes) {
  const std::vector<float> x = ThreeCycles();
  float drate = 0.0f;
  int m = 0;
  int status = -1;
  std::vector<float> ranges(x.size(), -1.0f);
  rfcdam(x, static_cast<int>(x.size()), 0.5f, 1, OneBranch(2, 3, 0), 2.0f, drate, m, 1, ranges, status);
  ASSERT_EQ(m, 3);
  EXPECT_EQ(std::vector<float>(ranges.begin(), ranges.begin() + 3), (std::vector<float>{10, 20, 20}));
  EXPECT_EQ(ranges[3], -1.0f);
  EXPECT_FLOAT_EQ(drate, 8.0f * Rate(x, 0.5f, 1, OneBranch(2, 3, 0), 1.0f));
}

TEST_F(RainflowTest, NothingToCountGivesNoDamage) {
  // A spectrum that is zero on the whole grid: a flat history.
  const Damage flat = Simulate({0.0f, 0.0f}, {0.1f, 5.0f}, 123456, 10, 0.2f, 1, OneBranch(12, 3, 0));
  EXPECT_EQ(flat.status, 0);
  EXPECT_EQ(flat.drate, 0.0f);
  EXPECT_EQ(flat.nrange, 0);
  // No spectrum points, or no steps: DRATE 0 and NRANGE untouched.
  for (int nexp : {0, -3}) {
    const Damage none = Simulate({1.0f}, {1.0f}, 123456, nexp, 0.2f, 1, OneBranch(12, 3, 0));
    EXPECT_EQ(none.drate, 0.0f);
    EXPECT_EQ(none.nrange, -1);
    EXPECT_EQ(none.status, 0);
  }
  const Damage empty = Simulate({}, {}, 123456, 8, 0.2f, 1, OneBranch(12, 3, 0));
  EXPECT_EQ(empty.drate, 0.0f);
  EXPECT_EQ(empty.nrange, -1);
  EXPECT_TRUE(IssuedMessages().empty());
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(RainflowTest, StepCountsBeyondThirtyBitsAreRefusedByTheTransform) {
  for (int nexp : {31, 40}) {
    float drate = -1.0f;
    int m = -1;
    int status = -1;
    std::vector<float> ranges(1);
    fd_rfcdam(std::vector<float>{1.0f}, std::vector<float>{1.0f}, 1, 123456, nexp, 0.2f, 1, OneBranch(12, 3, 0), 1.0f,
              drate, m, 0, ranges, status);
    EXPECT_EQ(drate, 0.0f);
    EXPECT_EQ(m, -1);
    EXPECT_EQ(status, 0);
  }
  // 2^31 wraps to the most negative integer, too wide for its field.
  const std::vector<std::string> expected = {"", "ERROR IN FOUR2.  N( 1) = ********** IS NOT A POWER OF TWO.", "",
                                             "ERROR IN FOUR2.  N( 1) =          0 IS NOT A POWER OF TWO."};
  EXPECT_EQ(LogLines(), expected);
}

// The work arrays come through a seam that fails the n-th allocation: the
// three of the synthesis, then the two of the count, then the stack.
TEST_F(RainflowTest, AllocationFailuresAreReportedWithStatusOne) {
  const std::vector<float> w = {0.3f, 0.8f, 1.5f};
  const std::vector<float> s = {0.0f, 100.0f, 0.0f};
  const auto br = OneBranch(12.0f, 3.0f, 0.0f);
  struct Case {
    int fail;
    const char* text;
    float drate;  // as left by the call
  } cases[] = {
      {1, "/fd_rfcdam/ ERROR IN MEMORY ALLOCATION", -1.0f}, {3, "/fd_rfcdam/ ERROR IN MEMORY ALLOCATION", -1.0f},
      {4, "/rfcdam/ ERROR IN MEMORY ALLOCATION", 0.0f},     {5, "/rfcdam/ ERROR IN MEMORY ALLOCATION", 0.0f},
      {6, "/rfcdam/ ERROR IN MEMORY ALLOCATION", 0.0f},
  };
  for (const Case& c : cases) {
    ResetRainflowState();
    IssuedMessages().clear();
    RainflowFailNthAllocation(c.fail);
    const Damage d = Simulate(s, w, 123456, 10, 0.2f, 1, br);
    EXPECT_EQ(d.status, 1) << c.fail;
    EXPECT_EQ(d.drate, c.drate) << c.fail;
    EXPECT_EQ(d.nrange, -1) << c.fail;
    ASSERT_EQ(IssuedMessages().size(), 1u) << c.fail;
    EXPECT_EQ(IssuedMessages()[0].lines, std::vector<std::string>{c.text});
    EXPECT_EQ(IssuedMessages()[0].severity, 2);
  }
  // Once the seam is spent, the same call succeeds.
  const Damage d = Simulate(s, w, 123456, 10, 0.2f, 1, br);
  EXPECT_EQ(d.status, 0);
  EXPECT_GT(d.nrange, 0);
}

}  // namespace
}  // namespace korvel
