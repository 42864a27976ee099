// The damage and statistics of one check position against references
// computed here on their own: the narrow-band usage factor of a constant
// transfer function in a Pierson-Moskowitz sea, rainflow counting of a
// narrow-band response, and the bookkeeping of sea states without
// probability and of the worst sea state.
#include "fatigue/posdamage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/fatigue/pm_environment.h"

namespace korvel {
namespace {

using namespace fatiguetest;

struct Computed {
  float usage = 0, cycles = 0;
  KvWorstSeaState worst;
  int status = -9;
};

Computed Position(const std::vector<float>& amp, KvPositionRun run, const std::array<float, 10>& sn) {
  FatigueWorkArrays& w = FatigueWork();
  for (size_t f = 0; f < amp.size(); ++f) w.TFAMP(static_cast<int>(f) + 1, 1, 1) = amp[f];
  for (int k = 1; k <= w.sizes.NPT * w.sizes.NSEAST; ++k) w.DMGSEA.values[k - 1] = w.CYCSEA.values[k - 1] = 0;
  const std::array<float, 1> thk{1.0f};
  const std::array<float, 6> sta{};
  const std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const KvPosition pos{1, 3, "TEST-CURVE", sn, thk, sta, axes, 1};
  KvMomentInput freq;
  freq.OMGTRN = WaveEnv().OMEGA;
  std::array<int32_t, 1> ipos{0};
  Computed c;
  KvPositionDamage(pos, freq, run, ipos, c.worst, c.status);
  c.usage = w.DMGTOT(1);
  c.cycles = w.CYCTOT(1);
  if (c.status == 0) {
    EXPECT_EQ(ipos[0], 3);
  }
  return c;
}

// m = 3, log A = 12.164, no second segment.
constexpr std::array<float, 10> kOneSlope{3.0f, 0.0f, 0.0f, 12.164f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

class PositionDamageTest : public fatiguetest::FatigueTest {};

TEST_F(PositionDamageTest, UsageFactorOfOneSeaStateAgreesWithTheNarrowBandFormula) {
  const float tz = 8.0f, hs = 4.0f, amp = 25.0f;
  SetUpEnvironment(20, tz, {hs}, {1.0f});
  KvPositionRun run;
  run.T = 20.0f;
  const Computed c = Position(std::vector<float>(20, amp), run, kOneSlope);
  ASSERT_EQ(c.status, 0);
  auto constant = [](double) { return 625.0; };
  const double m0 = ReferenceMoment(0, hs, tz, constant), m2 = ReferenceMoment(2, hs, tz, constant);
  const double expected = NarrowBand(m0, m2, 20.0, 3.0, 12.164);
  EXPECT_NEAR(c.usage, expected, 1e-3 * expected);
  const double cycles = 3.1536e7 * 20.0 / (2.0 * kPi * std::sqrt(m0 / m2));
  EXPECT_NEAR(c.cycles, cycles, 1e-3 * cycles);
  EXPECT_NEAR(FatigueWork().MOMM0(1, 1), m0, 1e-3 * m0);
  // The worst sea state is the only one, at the position's stress point.
  EXPECT_FLOAT_EQ(c.worst.usage, c.usage);
  EXPECT_EQ(c.worst.sea, 1);
  EXPECT_EQ(c.worst.point, 3);
}

TEST_F(PositionDamageTest, SeaStatesWithoutProbabilityAndTheWorstSeaState) {
  // Three sea states: the second without probability, the third the
  // highest and so the worst, the first the most probable.
  SetUpEnvironment(20, 8.0f, {2.0f, 6.0f, 5.0f}, {0.7f, 0.0f, 0.3f});
  KvPositionRun run;
  run.T = 1.0f;
  const Computed c = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  ASSERT_EQ(c.status, 0);
  FatigueWorkArrays& w = FatigueWork();
  EXPECT_EQ(w.DMGSEA(2, 1), 0.0f);
  EXPECT_EQ(w.CYCSEA(2, 1), 0.0f);
  EXPECT_GT(w.MOMM0(2, 1), 0.0f);  // its moments are still formed
  EXPECT_EQ(w.WSTSEA(1, 1), 3);    // largest stress among states with probability
  EXPECT_EQ(w.WSTSEA(2, 1), 3);
  EXPECT_EQ(c.worst.sea, 3);
  EXPECT_FLOAT_EQ(c.usage, w.DMGSEA(1, 1) + w.DMGSEA(3, 1));
  EXPECT_FLOAT_EQ(w.DMGDIR(1, 1), c.usage);
}

TEST_F(PositionDamageTest, RainflowIsReproducibleAndNearTheNarrowBandDamage) {
  SetUpEnvironment(40, 8.0f, {3.0f}, {1.0f});
  // A narrow response: a sharp resonance at 0.7 rad/s.
  std::vector<float> amp(40);
  for (int f = 0; f < 40; ++f) {
    const float wv = WaveEnv().OMEGA[f];
    amp[f] = 40.0f * std::exp(-200.0f * (wv - 0.7f) * (wv - 0.7f));
  }
  KvPositionRun closed;
  closed.T = 1.0f;
  const Computed nb = Position(amp, closed, kOneSlope);
  ASSERT_EQ(nb.status, 0);
  KvPositionRun rf = closed;
  rf.rainflow = true;
  rf.seed = 4711;
  rf.nexp = 17;
  rf.dt = 0.5f;
  const Computed first = Position(amp, rf, kOneSlope);
  const Computed again = Position(amp, rf, kOneSlope);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.usage, again.usage);
  EXPECT_NEAR(first.usage, nb.usage, 0.1f * nb.usage);
}

TEST_F(PositionDamageTest, TheWeibullSwitchStoresTheRangeDistributionOfTheOneSeaState) {
  // One sea state: the long-term amplitudes are Rayleigh, so the ranges are
  // Weibull with shape 2 and scale 2 sqrt(2 m0).
  SetUpEnvironment(20, 8.0f, {4.0f}, {1.0f});
  KvPositionRun run;
  run.T = 1.0f;
  const Computed off = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  ASSERT_EQ(off.status, 0);
  FatigueWorkArrays& w = FatigueWork();
  EXPECT_EQ(w.WEIBPT(1, 1), 0.0f);
  run.weibull = 1;
  const Computed on = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  ASSERT_EQ(on.status, 0);
  EXPECT_EQ(on.usage, off.usage);
  const float m0 = w.MOMM0(1, 1), m2 = w.MOMM2(1, 1);
  EXPECT_NEAR(w.WEIBPT(2, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(w.WEIBPT(1, 1), 2.0f * std::sqrt(2.0f * m0), 1e-3f * w.WEIBPT(1, 1));
  const float n = 5019110.0f * std::sqrt(m2 / m0);
  EXPECT_NEAR(w.WEIBPT(3, 1), 2.0f * std::sqrt(2.0f * m0 * std::log(n)), 1e-4f * w.WEIBPT(3, 1));
}

}  // namespace
}  // namespace korvel
