// Spectral moments of a position: the closed form against the trapezoidal
// integration on the spectrum grid, the piecewise polynomials of |H|**2,
// and the moments and static/dynamic factor of a sea state. The wave
// environment is set up by hand with the environment library's own
// spectrum and gamma routines.
#include "fatigue/moments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "envfat/gengamma.h"
#include "envfat/grids.h"
#include "fatigue/waveenv.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

using envfattest::IssuedMessages;

constexpr int kGrid = 201;

// One wave direction, NF frequencies from 0.1 to 2.5 rad/s and one
// Pierson-Moskowitz combination (General Gamma L = 5, N = 4) of period TZ.
void SetUpEnvironment(int nf, float tz) {
  ResetWaveEnvState();
  WaveEnvironment& e = WaveEnv();
  e.NFWDIR = 1;
  e.NWFREQ = nf;
  e.NSPGRD = kGrid;
  e.NSPCMB = 1;
  e.PRD = {1.0f};
  e.DIRPOS = {1};
  e.OMEGA.resize(nf);
  ZULINS(2.5f, 0.1f, e.OMEGA, nf);
  e.OMEGAD.assign(1, 0.0);
  for (float w : e.OMEGA) e.OMEGAD.push_back(w);
  e.OMGRID.resize(kGrid);
  ZULINS(2.5f, 0.1f, e.OMGRID, kGrid);
  e.SPLEXP = {5.0};
  e.SPNEXP = {4.0};
  e.SPACOF = {0.0};
  e.SPBCOF = {0.0};
  ZUGGCO(tz, 5.0, 4.0, e.SPACOF[0], e.SPBCOF[0]);
  e.SPORDN.resize(kGrid);
  int st = 0;
  ZUGGSP(kGrid, e.OMGRID, 1.0f, tz, 5.0f, 4.0f, e.SPORDN, st);
  e.GAMCOM.resize(1);
  e.GAMINC.resize(1);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * nf, 0.0);
  KVGAMF(4, nf, 2, 5.0, 4.0, e.OMEGAD, e.SPBCOF[0], e.GAMCOM[0], e.GAMINC[0], e.gamfrqSlice(1));
}

// A response bump that is small at both ends of the frequency range.
std::vector<float> Bump(int nf, float scale) {
  std::vector<float> a(nf);
  for (int f = 0; f < nf; ++f) {
    const float w = WaveEnv().OMEGA[f];
    a[f] = scale * std::exp(-8.0f * (w - 0.8f) * (w - 0.8f));
  }
  return a;
}

struct Moments {
  std::vector<float> spcmom = std::vector<float>(5, -7.0f);
  std::vector<float> grdspc = std::vector<float>(kGrid, -7.0f);
};

Moments Compute(int icomp, bool numeric, const std::vector<float>& amp, bool frqpar = false,
                const std::vector<double>& enc = {}) {
  Moments m;
  KvMomentInput in;
  in.AMP = amp;
  in.OMGTRN = WaveEnv().OMEGA;
  in.OMGENC = enc;
  in.FRQPAR = frqpar;
  KvMomentTables out{m.spcmom, m.grdspc};
  int status = 9;
  KVSMOM(icomp, false, numeric, in, out, status);
  EXPECT_EQ(status, 0);
  return m;
}

class MomentsTest : public envfattest::EnvfatTest {};

TEST_F(MomentsTest, ClosedFormAgreesWithTrapezoidalMoments) {
  for (const float tz : {5.0f, 8.0f, 12.0f}) {
    SCOPED_TRACE(tz);
    SetUpEnvironment(40, tz);
    const std::vector<float> amp = Bump(40, 30.0f);
    const Moments gamma = Compute(0, false, amp);
    const Moments numeric = Compute(0, true, amp);
    for (const int q : {0, 1, 2, 4}) {
      SCOPED_TRACE(q);
      EXPECT_GT(numeric.spcmom[q], 0.0f);
      EXPECT_NEAR(gamma.spcmom[q], numeric.spcmom[q], 0.01f * numeric.spcmom[q]);
    }
    EXPECT_EQ(gamma.grdspc[100], -7.0f);  // the closed form writes no grid spectrum
    EXPECT_GT(numeric.grdspc[60], 0.0f);
  }
}

// Without grid spectra the trapezoidal moments take |H|**2 on the grid as
// ZUGRDS interpolates it, whether the grid starts before, at or inside the
// transfer frequencies and ends inside or beyond them: the moments are, bit
// for bit, the sums in grid order of ZUGRDS's squares times spectrum,
// trapezoid weight and power of the frequency.
TEST_F(MomentsTest, TrapezoidalMomentsTakeTheSquaresOnTheGridAsZugrdsGivesThem) {
  const int nf = 20;
  const std::array<std::array<float, 2>, 5> grids = {
      {{0.1f, 2.5f}, {0.05f, 2.0f}, {0.3f, 3.0f}, {0.2263158f, 2.5f}, {0.0f, 2.6f}}};
  for (const auto& range : grids) {
    SCOPED_TRACE(testing::Message() << range[0] << " " << range[1]);
    SetUpEnvironment(nf, 8.0f);
    WaveEnvironment& e = WaveEnv();
    ZULINS(range[1], range[0], e.OMGRID, kGrid);
    int st = 0;
    ZUGGSP(kGrid, e.OMGRID, 1.0f, 8.0f, 5.0f, 4.0f, e.SPORDN, st);
    const std::vector<float> amp = Bump(nf, 30.0f);
    std::vector<float> ones(kGrid, 1.0f), h2(kGrid, -1.0f);
    ZUGRDS(nf, e.OMEGA, amp, kGrid, e.OMGRID, ones, h2);
    std::vector<float> trap(kGrid, 0.0f);
    for (int g = 0; g + 1 < kGrid; ++g) {
      const float d = std::fabs(e.OMGRID[g + 1] - e.OMGRID[g]) * 0.5f;
      trap[g] += d;
      trap[g + 1] += d;
    }
    std::array<float, 4> want{};
    for (int g = 0; g < kGrid; ++g) {
      const float w = e.OMGRID[g], w2 = w * w, base = e.SPORDN[g] * trap[g];
      const float powers[4] = {1.0f, w, w2, w2 * w2};
      for (int q = 0; q < 4; ++q) want[q] += h2[g] * (base * powers[q]);
    }
    std::vector<float> spcmom(5, -7.0f);
    KvMomentInput in;
    in.AMP = amp;
    in.OMGTRN = e.OMEGA;
    KvMomentTables out{spcmom, std::span<float>()};
    int status = 9;
    KVSMOM(0, false, true, in, out, status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(want[0], 0.0f);
    EXPECT_EQ(spcmom[0], std::max(want[0], 0.0f));
    EXPECT_EQ(spcmom[1], std::max(want[1], 0.0f));
    EXPECT_EQ(spcmom[2], std::max(want[2], 0.0f));
    EXPECT_EQ(spcmom[4], std::max(want[3], 0.0f));
  }
}

// Combinations of one run share the polynomial coefficients of their
// exponent N and keep the powers of their own spectra: each gives the
// moments it gives alone, whatever the combinations before it.
TEST_F(MomentsTest, EachCombinationGivesItsMomentsAlone) {
  struct Spectrum {
    float tz;
    double L, N;
  };
  // Combinations of one exponent N are summed together, up to four at a
  // time, also when others lie between them.
  const std::vector<Spectrum> spectra = {{6.0f, 5.0, 4.0},  {6.0f, 6.0, 3.0}, {10.0f, 5.0, 4.0}, {9.0f, 6.0, 3.0},
                                         {4.0f, 5.0, 4.0},  {8.0f, 5.0, 4.0}, {12.0f, 5.0, 4.0}, {7.0f, 6.0, 3.0},
                                         {14.0f, 5.0, 4.0}, {5.0f, 6.0, 3.0}};
  const int nf = 30, nk = static_cast<int>(spectra.size());
  SetUpEnvironment(nf, 6.0f);
  const std::vector<float> amp = Bump(nf, 10.0f);
  std::vector<std::array<float, 5>> alone;
  for (const Spectrum& sp : spectra) {
    SetUpEnvironment(nf, sp.tz);
    WaveEnvironment& e = WaveEnv();
    e.SPLEXP = {sp.L};
    e.SPNEXP = {sp.N};
    ZUGGCO(sp.tz, sp.L, sp.N, e.SPACOF[0], e.SPBCOF[0]);
    KVGAMF(4, nf, 2, sp.L, sp.N, e.OMEGAD, e.SPBCOF[0], e.GAMCOM[0], e.GAMINC[0], e.gamfrqSlice(1));
    const Moments m = Compute(0, false, amp);
    alone.push_back({m.spcmom[0], m.spcmom[1], m.spcmom[2], m.spcmom[3], m.spcmom[4]});
    EXPECT_GT(alone.back()[0], 0.0f);
  }
  SetUpEnvironment(nf, 6.0f);
  WaveEnvironment& e = WaveEnv();
  e.NSPCMB = nk;
  e.SPLEXP.assign(nk, 0.0);
  e.SPNEXP.assign(nk, 0.0);
  e.SPACOF.assign(nk, 0.0);
  e.SPBCOF.assign(nk, 0.0);
  e.GAMCOM.resize(nk);
  e.GAMINC.resize(nk);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * nf * nk, 0.0);
  e.SPORDN.assign(static_cast<size_t>(kGrid) * nk, 0.0f);
  for (int k = 0; k < nk; ++k) {
    const Spectrum& sp = spectra[static_cast<size_t>(k)];
    e.SPLEXP[k] = sp.L;
    e.SPNEXP[k] = sp.N;
    ZUGGCO(sp.tz, sp.L, sp.N, e.SPACOF[k], e.SPBCOF[k]);
    KVGAMF(4, nf, 2, sp.L, sp.N, e.OMEGAD, e.SPBCOF[k], e.GAMCOM[k], e.GAMINC[k], e.gamfrqSlice(k + 1));
  }
  std::vector<float> spcmom(5 * static_cast<size_t>(nk), -7.0f);
  KvMomentInput in;
  in.AMP = amp;
  in.OMGTRN = e.OMEGA;
  KvMomentTables out{spcmom, std::span<float>()};
  int status = 9;
  KVSMOM(0, false, false, in, out, status);
  for (int k = 0; k < nk; ++k)
    for (const int q : {0, 1, 2, 4})
      EXPECT_EQ(spcmom[static_cast<size_t>(5 * k + q)], alone[static_cast<size_t>(k)][static_cast<size_t>(q)])
          << "combination " << k + 1 << " order " << q;
}

// The closed-form moments of the fatigue stress are, bit for bit, KVSPCL's
// moments of KVINTP's polynomials of |H|**2, whichever coefficients are 0:
// a smooth response, one that is 0 over its lower frequencies and one of a
// single frequency.
TEST_F(MomentsTest, ClosedFormMomentsAreKvspclsBitForBit) {
  constexpr int nf = 20;
  SetUpEnvironment(nf, 8.0f);  // the frequencies of the responses
  std::vector<std::vector<float>> responses = {Bump(nf, 30.0f), Bump(nf, 2.0f), std::vector<float>(nf, 0.0f)};
  std::fill(responses[1].begin(), responses[1].begin() + 8, 0.0f);
  responses[2][11] = 5.0f;
  for (const float tz : {4.0f, 9.0f, 15.0f}) {
    SetUpEnvironment(nf, tz);
    const WaveEnvironment& e = WaveEnv();
    for (size_t r = 0; r < responses.size(); ++r) {
      SCOPED_TRACE(testing::Message() << "tz " << tz << " response " << r);
      const Moments got = Compute(0, false, responses[r]);
      std::vector<double> omega = e.OMEGAD, h2(nf + 1, 0.0), c(KvIntpSize(nf));
      for (int f = 0; f < nf; ++f)
        h2[f + 1] = static_cast<double>(responses[r][f]) * static_cast<double>(responses[r][f]);
      KVINTP(e.SPNEXP[0], 2, nf, nf, omega, h2, c);
      for (const int q : {0, 1, 2, 4}) {
        double moment = 0.0;
        KVSPCL(moment, q, 4, e.SPLEXP[0], e.SPNEXP[0], 2, nf, nf, e.SPACOF[0], e.SPBCOF[0], c, e.GAMCOM[0], e.GAMINC[0],
               std::span<const double>(e.GAMFRQ));
        EXPECT_EQ(got.spcmom[q], static_cast<float>(std::max(moment, 0.0))) << "order " << q;
      }
    }
  }
}

TEST_F(MomentsTest, ZeroTransferFunctionAndComponentOrders) {
  SetUpEnvironment(20, 8.0f);
  const std::vector<float> zero(20, 0.0f);
  for (const bool numeric : {false, true}) {
    const Moments m = Compute(0, numeric, zero);
    for (const int q : {0, 1, 2, 4}) EXPECT_EQ(m.spcmom[q], 0.0f) << numeric << q;
  }
  // A component needs orders 0 and 2 only: 1 and 4 stay as they were.
  const Moments c = Compute(3, false, Bump(20, 1.0f));
  EXPECT_GT(c.spcmom[0], 0.0f);
  EXPECT_GT(c.spcmom[2], 0.0f);
  EXPECT_EQ(c.spcmom[1], -7.0f);
  EXPECT_EQ(c.spcmom[4], -7.0f);
}

TEST_F(MomentsTest, ForwardSpeedIntegratesInEncounterFrequencies) {
  // Encounter frequencies 1.2 times the wave frequencies: the variance is
  // unchanged, m1 grows by 1.2, m2 by 1.44, m4 by 1.2**4, whatever the form
  // of the spectrum.
  SetUpEnvironment(40, 8.0f);
  const std::vector<float> amp = Bump(40, 30.0f);
  std::vector<double> enc;
  for (float w : WaveEnv().OMEGA) enc.push_back(1.2 * w);
  const Moments wave = Compute(0, false, amp);
  const Moments fwd = Compute(0, false, amp, true, enc);
  const std::array<float, 5> factor = {1.0f, 1.2f, 1.44f, 0.0f, 2.0736f};
  for (const int q : {0, 1, 2, 4}) {
    SCOPED_TRACE(q);
    EXPECT_NEAR(fwd.spcmom[q], factor[q] * wave.spcmom[q], 0.01f * factor[q] * wave.spcmom[q]);
  }
  EXPECT_GT(fwd.grdspc[60], 0.0f);  // integrated on the grid
  EXPECT_TRUE(IssuedMessages().empty());
}

// Undoes the difference form: the polynomial of interval i.
std::array<double, 3> Column(const std::vector<double>& c, int n, int i) {
  std::array<double, 3> v{};
  for (int k = i; k <= n; ++k)
    for (int p = 0; p < 3; ++p) v[p] += c[p + 4 * k];
  return v;
}

TEST(PiecewisePolynomials, ConstantQuadraticAndEqualFrequencies) {
  const int n = 6;
  std::vector<double> w = {9.0, 0.3, 0.5, 0.8, 1.0, 1.4, 1.9};
  std::vector<double> c(KvIntpSize(n));
  // A constant is reproduced on the interior intervals whose parabolas do
  // not reach the node at the origin; the tail decays as w**-N and w**-2N
  // and meets the last value.
  std::vector<double> h(n + 1, 2.5);
  h[0] = 0.0;
  KVINTP(4.0, 2, n, n, w, h, c);
  EXPECT_EQ(w[0], 0.0);
  for (int i = 3; i <= n - 1; ++i) {
    const auto v = Column(c, n, i);
    for (double x : {w[i - 1], 0.5 * (w[i - 1] + w[i]), w[i]})
      EXPECT_NEAR(v[0] + v[1] * x + v[2] * x * x, 2.5, 1e-9) << i << " " << x;
  }
  const double u = std::pow(w[n], -4.0);
  EXPECT_NEAR(c[1 + 4 * (n + 1)] * u + c[2 + 4 * (n + 1)] * u * u, 2.5, 1e-9);
  EXPECT_EQ(c[0 + 4 * (n + 1)], 0.0);

  // A parabola through the origin is exact on every interval, the first too.
  for (int i = 0; i <= n; ++i) h[i] = 3.0 * w[i] * w[i] - w[i];
  KVINTP(4.0, 2, n, n, w, h, c);
  for (int i = 1; i <= n; ++i) {
    const auto v = Column(c, n, i);
    EXPECT_NEAR(v[0], 0.0, 1e-9) << i;
    EXPECT_NEAR(v[1], -1.0, 1e-9) << i;
    EXPECT_NEAR(v[2], 3.0, 1e-9) << i;
  }

  // Two frequencies: only the first interval and the single parabola.
  std::vector<double> w2 = {0.0, 0.5, 1.0}, h2 = {0.0, 1.0, 4.0}, c2(KvIntpSize(2));
  KVINTP(4.0, 2, 2, 2, w2, h2, c2);
  const auto last = Column(c2, 2, 2);
  EXPECT_NEAR(last[0] + last[1] * 0.75 + last[2] * 0.5625, 4.0 * 0.5625, 1e-9);

  // Equal frequencies: finite coefficients, none for the empty interval.
  std::vector<double> we = {0.0, 0.3, 0.5, 0.5, 0.8, 1.0};
  std::vector<double> he = {0.0, 1.0, 2.0, 2.0, 1.5, 1.0}, ce(KvIntpSize(5));
  for (const int p : {1, 2}) {
    KVINTP(4.0, p, 5, 5, we, he, ce);
    for (double v : ce) EXPECT_TRUE(std::isfinite(v)) << p;
    const auto empty = Column(ce, 5, 3);
    EXPECT_EQ(empty[0] + empty[1] + empty[2], 0.0) << p;
  }

  // Straight lines: through the origin first, then through the points.
  KVINTP(4.0, 1, n, n, w, h, c);
  const auto first = Column(c, n, 1);
  EXPECT_NEAR(first[1] * w[1], h[1], 1e-12);
  const auto third = Column(c, n, 3);
  EXPECT_NEAR(third[0] + third[1] * w[2], h[2], 1e-12);
  EXPECT_NEAR(third[0] + third[1] * w[3], h[3], 1e-12);
}

TEST(PiecewisePolynomialsDeath, OrdersAndSizesOutsideTheLimitsStop) {
  std::vector<double> w = {0.0, 0.5, 1.0}, h = {0.0, 1.0, 1.0}, c(KvIntpSize(3));
  EXPECT_EXIT(KVINTP(4.0, 3, 2, 2, w, h, c), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(KVINTP(4.0, 0, 2, 2, w, h, c), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(KVINTP(4.0, 2, 3, 2, w, h, c), ::testing::ExitedWithCode(1), "");
}

// Principal values of the diagonal tensors the tests use, descending.
void DiagonalPrincipal(std::span<const double, 6> t, std::span<double, 3> sp) {
  std::array<double, 3> d = {t[0], t[1], t[2]};
  std::sort(d.begin(), d.end(), std::greater<>());
  std::copy(d.begin(), d.end(), sp.begin());
}

TEST(StaticDynamicFactor, CycleAgainstTheStaticStress) {
  const std::array<double, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Rows permuted: the static stress lands on other principal axes.
  const std::array<double, 9> swap = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  struct Case {
    std::array<float, 6> sta;
    float r;
    float expected;
  };
  const float com = 0.6f, ten = 1.0f;
  for (const auto& dir : {unit, swap}) {
    for (const Case& c : {
             Case{{0, 0, 0, 0, 0, 0}, 10.0f, 0.8f},      // zero static stress: the mean
             Case{{0, 0, 0, 0, 0, 0}, 0.0f, 1.0f},       // nothing at all
             Case{{10, 2, 0, 0, 0, 0}, 10.0f, 1.0f},     // s = +R: all in tension
             Case{{-10, 3, 1, 0, 0, 0}, 10.0f, 0.6f},    // s = -R: all in compression
             Case{{1, -2.5f, 0, 0, 0, 0}, 10.0f, 0.7f},  // s = -2.5: u = 2.5, l = 7.5
             Case{{0, 0, -4, 0, 0, 0}, 4.0f, 0.6f},      // largest magnitude on the third axis
         }) {
      float fac = -1.0f;
      KVSDFC(1, c.sta, c.r, dir, com, ten, DiagonalPrincipal, fac);
      EXPECT_NEAR(fac, c.expected, 1e-6f) << c.sta[0] << " " << c.sta[1] << " " << c.r;
    }
  }
}

// Two wave directions and two sea states for KVSTDY; the second sea state's
// main direction has no probability.
void SetUpSeaStates() {
  ResetWaveEnvState();
  WaveEnvironment& e = WaveEnv();
  e.NFWDIR = 2;
  e.NSPGRD = 3;
  e.NSPCMB = 1;
  e.PRD = {0.7f, 0.0f};
  e.DIRPOS = {1, 0};
  e.SPRWGT = {0.75f, 0.25f, 0.0f, 1.0f};  // pair 1 spreads over both, pair 2 only the second
  e.HSS = {2.0f, 3.0f};
  e.KTZ = {1, 1};
  e.KDI = {1, 2};
  e.KMW = {1, 2};
}

TEST(SeaStateMoments, SpreadingHeightThicknessAndLimits) {
  SetUpSeaStates();
  // Direction 1: m = 1, 2, 3, -, 4; direction 2: 10, 20, 30, -, 40.
  const std::vector<float> spcmom = {1, 2, 3, 0, 4, 10, 20, 30, 0, 40};
  const std::vector<float> grdspc = {1, 2, 3, 10, 20, 30};
  const std::array<float, 6> sta = {-50, 0, 0, 0, 0, 0};
  const std::array<double, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<float> thk = {1.0f, 1.5f};
  std::vector<float> rsp(3, -1.0f);
  int idir = 0, status = 9;
  float m0, m1, m2, m4, m0u = -1, m2u = -1, scale = -1, fsd = -1;

  // w = 4 (0.75, 0.25): m0 = 4 (0.75 + 2.5) = 13.
  KVSTDY(0, 2, 1, 1, thk, sta, unit, spcmom, grdspc, KvStaticFactors{}, DiagonalPrincipal, rsp, idir, m0, m1, m2, m4,
         m0u, m2u, scale, fsd, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(idir, 1);
  EXPECT_FLOAT_EQ(m0u, 13.0f);
  EXPECT_FLOAT_EQ(m2u, 4.0f * (0.75f * 3 + 0.25f * 30));
  EXPECT_FLOAT_EQ(fsd, 1.0f);
  EXPECT_FLOAT_EQ(scale, 2.25f);
  EXPECT_FLOAT_EQ(m0, 13.0f * 2.25f);
  EXPECT_FLOAT_EQ(m1, 4.0f * (0.75f * 2 + 0.25f * 20) * 2.25f);
  EXPECT_FLOAT_EQ(m4, 4.0f * (0.75f * 4 + 0.25f * 40) * 2.25f);
  EXPECT_EQ(rsp, (std::vector<float>{13.0f, 26.0f, 39.0f}));

  // The static stress in compression far beyond the cycle: the factor is
  // the compression factor, squared into the moments.
  const KvStaticFactors stat{true, 0.5f, 1.0f};
  KVSTDY(0, 1, 1, 1, thk, sta, unit, spcmom, grdspc, stat, DiagonalPrincipal, rsp, idir, m0, m1, m2, m4, m0u, m2u,
         scale, fsd, status);
  EXPECT_FLOAT_EQ(fsd, 0.5f);
  EXPECT_FLOAT_EQ(m0, 13.0f * 0.25f);
  // Not for a component entry.
  KVSTDY(2, 1, 1, 1, thk, sta, unit, spcmom, grdspc, stat, DiagonalPrincipal, rsp, idir, m0, m1, m2, m4, m0u, m2u,
         scale, fsd, status);
  EXPECT_FLOAT_EQ(fsd, 1.0f);
  EXPECT_FLOAT_EQ(m0, 13.0f);

  // Main direction without probability: zeros, the rest untouched.
  m0u = m2u = scale = fsd = -1.0f;
  KVSTDY(0, 1, 2, 1, thk, sta, unit, spcmom, grdspc, stat, DiagonalPrincipal, rsp, idir, m0, m1, m2, m4, m0u, m2u,
         scale, fsd, status);
  EXPECT_EQ(idir, 0);
  EXPECT_EQ(m0 + m1 + m2 + m4, 0.0f);
  EXPECT_EQ(rsp, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(m0u, -1.0f);
  EXPECT_EQ(fsd, -1.0f);

  // m0 and m2 are limited to 1e18, m1 and m4 are not.
  const std::vector<float> big = {1e18f, 1e18f, 1e18f, 0, 1e18f, 0, 0, 0, 0, 0};
  KVSTDY(0, 1, 1, 1, thk, sta, unit, big, grdspc, KvStaticFactors{}, DiagonalPrincipal, rsp, idir, m0, m1, m2, m4, m0u,
         m2u, scale, fsd, status);
  EXPECT_EQ(m0, 1.0e18f);
  EXPECT_EQ(m2, 1.0e18f);
  EXPECT_FLOAT_EQ(m1, 3e18f);
  EXPECT_FLOAT_EQ(m4, 3e18f);
}

}  // namespace
}  // namespace korvel
