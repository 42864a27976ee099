// The damage and statistics of one check position against references
// computed here on their own: the narrow-band usage factor of a constant
// transfer function in a Pierson-Moskowitz sea, rainflow counting of a
// narrow-band response, and the bookkeeping of sea states without
// probability and of the worst sea state; and the sea-state pass against
// the moment, Rayleigh and damage routines called one sea state at a time.
#include "fatigue/posdamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "fatigue/damage.h"
#include "fatigue/moments.h"
#include "fatigue/principal.h"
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

// Three wave directions, the second without probability, two spectrum
// classes and two direction/spreading pairs with spreading into the
// neighbours; eight sea states, among them one without probability and
// two whose main direction has none.
void SpreadEnvironment() {
  SetUpEnvironment(20, 8.0f, {2.0f, 6.0f, 5.0f, 3.0f, 4.0f, 1.0f, 7.0f, 2.5f},
                   {0.2f, 0.0f, 0.3f, 0.1f, 0.15f, 0.05f, 0.1f, 0.1f});
  WaveEnvironment& e = WaveEnv();
  e.NFWDIR = 3;
  e.NWADIR = 2;
  e.NSPCMB = 2;
  e.NSPRPR = 2;
  e.PRD = {0.5f, 0.0f, 0.5f};
  e.DIRPOS = {1, 0, 2};
  e.SPLEXP.assign(2, 5.0);
  e.SPNEXP.assign(2, 0.0);
  e.SPACOF.assign(2, 0.0);
  e.SPBCOF.assign(2, 0.0);
  e.GAMCOM.resize(2);
  e.GAMINC.resize(2);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * 20 * 2, 0.0);
  e.SPORDN.resize(2 * kGrid);
  for (int g = 0; g < kGrid; ++g) e.SPORDN[kGrid + g] = static_cast<float>(PiersonMoskowitz(e.OMGRID[g], 1.0, 11.0));
  // sprwgt(direction, pair), first index fastest.
  e.SPRWGT = {0.6f, 0.25f, 0.15f, 0.0f, 0.3f, 0.7f};
  e.KTZ = {1, 2, 1, 2, 2, 1, 2, 1};
  e.KDI = {1, 1, 2, 2, 1, 2, 1, 2};
  e.KMW = {1, 1, 3, 3, 2, 1, 3, 2};
  FatigueWorkArrays& w = FatigueWork();
  w.sizes = {20, 2, 3, 8, kGrid, 2, 1};
  int st = 0;
  KVALL1(0, st);
  KVALL2(st);
  KVALL4(st);
  KVALL5(1, st);
  ASSERT_EQ(st, 0);
  for (int d = 1; d <= 2; ++d)
    for (int f = 1; f <= 20; ++f) w.TFAMP(f, d, 1) = 8.0f + 1.5f * static_cast<float>(f) / static_cast<float>(d);
}

void Principal(std::span<const double, 6> tensor, std::span<double, 3> SP) {
  Matrix3 t{};
  KVPRIN(tensor, SP, t);
}

// The results of the position as the routines give them called one sea
// state at a time.
struct Reference {
  std::vector<float> m0, m1, m2, m4, dmg, cyc, smax;
  std::vector<int32_t> wst;
  double usage = 0.0, cycles = 0.0;
};

Reference OneAtATime(const KvPosition& pos, const KvPositionRun& run) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& e = WaveEnv();
  KvMomentInput in;
  in.OMGTRN = e.OMEGA;
  in.AMP = std::span<const float>(w.TFAMP.values).first(40);
  KvMomentTables tables{w.SPCMOM.values, std::span<float>()};
  int st = 0;
  KVSMOM(0, false, false, in, tables, st);
  Reference r;
  r.smax.assign(3, 0.0f);
  r.wst.assign(3, 1);
  for (int s = 1; s <= e.NSEAST; ++s) {
    int kd = 0;
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, m0u = 0, m2u = 0, c = 1, fsd = 1;
    KVSTDY(0, 1, s, 1, pos.THKFAC, pos.STA, pos.DIRMAT, tables.SPCMOM, tables.GRDSPC, run.statics, Principal,
           std::span<float>(), kd, m0, m1, m2, m4, m0u, m2u, c, fsd, st);
    r.m0.push_back(m0);
    r.m1.push_back(m1);
    r.m2.push_back(m2);
    r.m4.push_back(m4);
    const float p = e.PRS[s - 1];
    float largest = 0.0f, n = 0.0f;
    if (p > 0.0f && m0 > 1e-30f && m2 > 1.1920929e-7f) {
      std::array<float, 1> x{}, res{};
      KVRAYL("STRESS", m0, m2, p, run.T, 1, x, res, n);
      largest = res[0];
    }
    if (p > 0.0f) {
      for (int slot : {3, kd}) {
        if (slot >= 1 && largest >= r.smax[slot - 1]) {
          r.smax[slot - 1] = largest;
          r.wst[slot - 1] = s;
        }
      }
    }
    float d = 0.0f;
    KVDAMD(run.T, m0, m2, m4, pos.SNNAME, pos.SNPAR, run.wideBand, d, st);
    const float tz = m2 > 1.1920929e-7f ? 2.0f * 3.1415927f * std::sqrt(m0 / m2) : 0.0f;
    r.dmg.push_back(d * p);
    r.cyc.push_back(tz > 1.0f ? 3.1536e7f * run.T / tz * p : 0.0f);
    r.usage += r.dmg.back();
    r.cycles += r.cyc.back();
  }
  return r;
}

TEST_F(PositionDamageTest, TheSeaStatePassAgreesWithTheRoutinesCalledOneSeaStateAtATime) {
  SpreadEnvironment();
  // Curves: one integer slope, a non-integer slope, two slopes with a
  // cut-off under the wide-band correction; with and without static stress.
  const std::array<float, 10> halfSlope{3.5f, 0.0f, 0.0f, 13.0f, 0, 0, 0, 0, 0, 0};
  const std::array<float, 10> twoSlopes{3.0f, 30.0f, 7.0f, 11.5f, 5.0f, 8.0f, 0.0f, 14.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    std::array<float, 10> sn;
    bool wide, statics;
  };
  const Case cases[] = {{"one slope", kOneSlope, false, false},
                        {"slope 3.5 with static stress", halfSlope, false, true},
                        {"two slopes, cut-off, wide band", twoSlopes, true, false},
                        {"one slope, wide band, static stress", kOneSlope, true, true}};
  const std::array<float, 1> thk{1.2f};
  const std::array<float, 6> sta{40.0f, -15.0f, 0.0f, 5.0f, 0.0f, 0.0f};
  const std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KvPositionRun run;
    run.T = 20.0f;
    run.wideBand = c.wide;
    run.statics = {c.statics, 0.6f, 1.0f};
    const KvPosition pos{1, 5, "TEST-CURVE", c.sn, thk, sta, axes, 1};
    const Reference ref = OneAtATime(pos, run);
    FatigueWorkArrays& w = FatigueWork();
    for (int s = 1; s <= 8; ++s) w.DMGSEA(s, 1) = w.CYCSEA(s, 1) = 0.0f;
    for (int d = 1; d <= 2; ++d) w.DMGDIR(d, 1) = w.CYCDIR(d, 1) = 0.0f;
    KvMomentInput freq;
    freq.OMGTRN = WaveEnv().OMEGA;
    std::array<int32_t, 1> ipos{0};
    KvWorstSeaState worst;
    int status = -9;
    KvPositionDamage(pos, freq, run, ipos, worst, status);
    ASSERT_EQ(status, 0);
    double dirsum = 0.0;
    for (int s = 1; s <= 8; ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(w.MOMM0(s, 1), ref.m0[s - 1]);
      EXPECT_EQ(w.MOMM1(s, 1), ref.m1[s - 1]);
      EXPECT_EQ(w.MOMM2(s, 1), ref.m2[s - 1]);
      EXPECT_EQ(w.MOMM4(s, 1), ref.m4[s - 1]);
      EXPECT_EQ(w.DMGSEA(s, 1), ref.dmg[s - 1]);
      EXPECT_EQ(w.CYCSEA(s, 1), ref.cyc[s - 1]);
    }
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(w.SMAXDR(d, 1), ref.smax[d - 1]);
      EXPECT_EQ(w.WSTSEA(d, 1), ref.wst[d - 1]);
    }
    for (int d = 1; d <= 2; ++d) dirsum += w.DMGDIR(d, 1);
    // Sea states 5 and 8 have a main direction without probability: no
    // moments, no damage, and in no direction's sum.
    EXPECT_EQ(w.MOMM0(5, 1), 0.0f);
    EXPECT_EQ(w.DMGSEA(8, 1), 0.0f);
    EXPECT_EQ(w.DMGTOT(1), static_cast<float>(ref.usage));
    EXPECT_EQ(w.CYCTOT(1), static_cast<float>(ref.cycles));
    EXPECT_NEAR(dirsum, ref.usage, 1e-6 * ref.usage);
    EXPECT_GT(ref.usage, 0.0);
  }
}

TEST_F(PositionDamageTest, ComponentStatisticsAgreeWithTheSeaStateRoutines) {
  SpreadEnvironment();
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& e = WaveEnv();
  for (int d = 1; d <= 2; ++d)
    for (int f = 1; f <= 20; ++f) w.TFCMP(f, d, 1, 1) = 3.0f + static_cast<float>(f * d) / 4.0f;
  std::fill(w.SMAXCM.values.begin(), w.SMAXCM.values.end(), 0.0f);
  std::fill(w.WSTSCM.values.begin(), w.WSTSCM.values.end(), 1);
  const std::array<float, 1> thk{1.0f};
  const std::array<float, 6> sta{};
  const std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const KvPosition pos{1, 5, "TEST-CURVE", kOneSlope, thk, sta, axes, 1};
  KvPositionRun run;
  run.T = 1.0f;
  KvMomentInput freq;
  freq.OMGTRN = e.OMEGA;
  int status = -9;
  KvComponentStatistics(1, pos, freq, run, status);
  ASSERT_EQ(status, 0);
  // The same from the routines, sea state by sea state; a sea state
  // without probability still competes, with 0.
  KvMomentInput in = freq;
  in.AMP = std::span<const float>(w.TFCMP.values).subspan(w.TFCMP.Offset({1, 1, 1, 1}), 40);
  std::vector<float> spcmom(w.SPCMOM.values.size());
  KvMomentTables tables{spcmom, std::span<float>()};
  KVSMOM(1, false, false, in, tables, status);
  std::array<float, 3> smax{};
  std::array<int32_t, 3> wst{1, 1, 1};
  for (int s = 1; s <= 8; ++s) {
    SCOPED_TRACE(s);
    int kd = 0, st = 0;
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, m0u = 0, m2u = 0, c = 1, fsd = 1;
    KVSTDY(1, 1, s, 1, thk, sta, axes, spcmom, std::span<const float>(), run.statics, Principal, std::span<float>(), kd,
           m0, m1, m2, m4, m0u, m2u, c, fsd, st);
    EXPECT_EQ(w.CMPM0S(s, 1, 1), m0u);
    EXPECT_EQ(w.CMPM2S(s, 1, 1), m2u);
    float largest = 0.0f, n = 0.0f;
    if (e.PRS[s - 1] > 0.0f && m0u > 1e-30f && m2u > 1.1920929e-7f) {
      std::array<float, 1> x{}, r{};
      KVRAYL("STRESS", m0u, m2u, e.PRS[s - 1], run.T, 1, x, r, n);
      largest = r[0];
    }
    for (int slot : {3, kd})
      if (slot >= 1 && largest >= smax[slot - 1]) {
        smax[slot - 1] = largest;
        wst[slot - 1] = s;
      }
  }
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(w.SMAXCM(d, 1, 1), smax[d - 1]);
    EXPECT_EQ(w.WSTSCM(d, 1, 1), wst[d - 1]);
  }
}

TEST_F(PositionDamageTest, AChangedSeaStateIsTakenAtTheNextPosition) {
  // The sea-state pass keeps what it made of the wave environment: a new
  // height or direction of a sea state with the same counts must be used.
  SpreadEnvironment();
  KvPositionRun run;
  run.T = 1.0f;
  const Computed before = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  ASSERT_EQ(before.status, 0);
  FatigueWorkArrays& w = FatigueWork();
  const float m0 = w.MOMM0(1, 1), m0third = w.MOMM0(3, 1), d1 = w.DMGSEA(1, 1);
  WaveEnv().HSS[0] *= 2.0f;
  WaveEnv().KDI[2] = 1;
  const Computed after = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
  ASSERT_EQ(after.status, 0);
  EXPECT_FLOAT_EQ(w.MOMM0(1, 1), 4.0f * m0);
  EXPECT_NE(w.MOMM0(3, 1), m0third);
  // Twice the height: the damage of slope 3 grows by 2**3.
  EXPECT_NEAR(w.DMGSEA(1, 1), 8.0f * d1, 1e-5f * 8.0f * d1);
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

TEST_F(PositionDamageTest, TheLargestStressIsThatOfTheLastOfEqualSeaStates) {
  // Close heights and probabilities, the highest and most probable sea
  // state several times over, some without probability: the largest stress
  // and its sea state as a pass one sea state at a time keeps them (KVRAYL's
  // value, the last of equal ones), with and without the sea states without
  // probability taking part with 0, and with none that has one.
  struct Case {
    const char* what;
    bool anyProbability, zeroCompetes;
  };
  for (const Case& c :
       {Case{"close sea states", true, false}, Case{"zero-probability ones take part", true, true},
        Case{"none with probability, all take part", false, true}, Case{"none with probability", false, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<float> hs, ps;
    for (int i = 0; i < 36; ++i) {
      const bool top = i == 6 || i == 20 || i == 33;
      hs.push_back(top ? 4.006f : 4.0f + 0.001f * static_cast<float>(i % 7));
      ps.push_back(!c.anyProbability || i % 11 == 5 ? 0.0f : top ? 0.1f : 0.01f * static_cast<float>(1 + (i * 7) % 10));
    }
    SetUpEnvironment(20, 8.0f, hs, ps);
    KvPositionRun run;
    run.T = 20.0f;
    run.zeroProbabilityCompetes = c.zeroCompetes;
    const Computed got = Position(std::vector<float>(20, 10.0f), run, kOneSlope);
    ASSERT_EQ(got.status, 0);
    FatigueWorkArrays& w = FatigueWork();
    float smax = 0.0f;
    int wst = 1;
    for (int s = 1; s <= 36; ++s) {
      const float p = ps[static_cast<size_t>(s - 1)], m0 = w.MOMM0(s, 1), m2 = w.MOMM2(s, 1);
      if (!(p > 0.0f || c.zeroCompetes)) continue;
      float largest = 0.0f, n = 0.0f;
      if (p > 0.0f && m0 > 1e-30f && m2 > 1.1920929e-7f) {
        std::array<float, 1> x{}, res{};
        KVRAYL("STRESS", m0, m2, p, run.T, 1, x, res, n);
        largest = res[0];
      }
      if (largest >= smax) {
        smax = largest;
        wst = s;
      }
    }
    for (int d = 1; d <= 2; ++d) {
      EXPECT_EQ(w.SMAXDR(d, 1), smax) << d;
      EXPECT_EQ(w.WSTSEA(d, 1), wst) << d;
    }
    if (c.anyProbability) {
      EXPECT_GE(wst, 33);  // the last of the highest
    } else {
      EXPECT_EQ(wst, c.zeroCompetes ? 36 : 1);
    }
  }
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
