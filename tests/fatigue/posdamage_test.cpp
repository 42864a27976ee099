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

#include "envfat/gengamma.h"
#include "envfat/grids.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

constexpr int kGrid = 201;
constexpr double kPi = 3.14159265358979323846;

// Pierson-Moskowitz spectrum of significant height HS and zero up-crossing
// period TZ: A w**-5 exp(-B w**-4) with m0 = HS**2/16 and Tz = 2 pi sqrt(m0/m2).
double PiersonMoskowitz(double w, double hs, double tz) {
  const double wz4 = std::pow(2.0 * kPi / tz, 4.0);
  return hs * hs / (4.0 * kPi) * wz4 * std::pow(w, -5.0) * std::exp(-wz4 / kPi * std::pow(w, -4.0));
}

// Moment of order Q of |H|**2 S over [0.1, 2.5] by Simpson's rule on a
// fine grid.
double ReferenceMoment(int q, double hs, double tz, double (*h2)(double)) {
  const int n = 40000;
  const double a = 0.1, b = 2.5, step = (b - a) / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double w = a + i * step;
    const double wt = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    sum += wt * std::pow(w, q) * h2(w) * PiersonMoskowitz(w, 1.0, tz);
  }
  return sum * step / 3.0 * hs * hs;
}

// One wave direction with NSEA sea states of the PM spectrum (TZ) on
// frequencies and grid alike from 0.1 to 2.5 rad/s, integrated numerically.
void SetUpEnvironment(int nf, float tz, std::vector<float> heights, std::vector<float> probabilities) {
  ResetWaveEnvState();
  WaveEnvironment& e = WaveEnv();
  const int nsea = static_cast<int>(heights.size());
  e.NFWDIR = e.NWADIR = 1;
  e.NWFREQ = nf;
  e.NSPGRD = kGrid;
  e.NSPCMB = 1;
  e.NSPRPR = 1;
  e.NSEAST = e.NSSTAB = nsea;
  e.SAMSTA = false;
  e.PRD = {1.0f};
  e.DIRPOS = {1};
  e.OMEGA.resize(nf);
  ZULINS(2.5f, 0.1f, e.OMEGA, nf);
  e.OMEGAD.assign(1, 0.0);
  for (float w : e.OMEGA) e.OMEGAD.push_back(w);
  e.OMGRID.resize(kGrid);
  ZULINS(2.5f, 0.1f, e.OMGRID, kGrid);
  e.SPLEXP = {5.0};
  e.SPNEXP = {0.0};  // integrated on the grid
  e.SPACOF = {0.0};
  e.SPBCOF = {0.0};
  e.SPORDN.resize(kGrid);
  for (int g = 0; g < kGrid; ++g) e.SPORDN[g] = static_cast<float>(PiersonMoskowitz(e.OMGRID[g], 1.0, tz));
  e.GAMCOM.resize(1);
  e.GAMINC.resize(1);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * nf, 0.0);
  e.SPRWGT = {1.0f};
  e.KTZ.assign(nsea, 1);
  e.KDI.assign(nsea, 1);
  e.KMW.assign(nsea, 1);
  e.HSS = heights;
  e.PRS = probabilities;

  FatigueWorkArrays& w = FatigueWork();
  w.sizes = {nf, 1, 1, nsea, kGrid, 1, 1};
  int st = 0;
  KVALL1(0, st);
  ASSERT_EQ(st, 0);
  KVALL2(st);
  ASSERT_EQ(st, 0);
  KVALL4(st);
  ASSERT_EQ(st, 0);
  KVALL5(1, st);
  ASSERT_EQ(st, 0);
}

// The narrow-band damage of one segment over T years: nu0 T (2 sqrt(2 m0))**m
// gamma(1 + m/2) / A.
double NarrowBand(double m0, double m2, double years, double m, double logA) {
  const double nu0 = std::sqrt(m2 / m0) / (2.0 * kPi);
  return nu0 * 3.1536e7 * years * std::pow(2.0 * std::sqrt(2.0 * m0), m) * std::tgamma(1.0 + m / 2.0) /
         std::pow(10.0, logA);
}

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

class PositionDamageTest : public envfattest::EnvfatTest {};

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

TEST_F(PositionDamageTest, AWeibullFitIsRefusedAndNothingIsTaken) {
  SetUpEnvironment(20, 8.0f, {4.0f}, {1.0f});
  KvPositionRun run;
  run.T = 1.0f;
  run.weibull = 1;
  run.element = "5001";
  FatigueWork().DMGTOT(1) = 0.0f;
  const Computed c = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.usage, 0.0f);
  bool said = false;
  for (const auto& m : envfattest::IssuedMessages())
    for (const auto& l : m.lines) said = said || l.find("KVLTFP") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace korvel
