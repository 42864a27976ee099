// Wave spectrum formulas against their closed forms: the zeroth moment of
// every shape on a fine grid against Hs**2/16, the peak against the given
// peak period or the period relation of the shape, the zero up-crossing
// period of the spectrum against the given one, the JONSWAP integrals
// against the Pierson-Moskowitz values, and the cache of those integrals.
// Moments in these tests are trapezoidal sums in double precision written
// here, independent of the library's own moment routine.
#include "envfat/spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/gengamma.h"
#include "envfat/spectra_par.h"
#include "envfat/twopeak.h"

namespace korvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kG = 9.81f;

std::vector<float> Grid(float from, float to, int n) {
  std::vector<float> w(n);
  for (int i = 0; i < n; ++i) w[i] = from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1);
  return w;
}

// Trapezoidal moment of order k in double precision.
double Moment(const std::vector<float>& w, const std::vector<float>& s, int k) {
  double m = 0.0;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    const double a = s[i] * std::pow(static_cast<double>(w[i]), k);
    const double b = s[i + 1] * std::pow(static_cast<double>(w[i + 1]), k);
    m += 0.5 * (a + b) * (static_cast<double>(w[i + 1]) - w[i]);
  }
  return m;
}

float PeakFrequency(const std::vector<float>& w, const std::vector<float>& s) {
  return w[std::max_element(s.begin(), s.end()) - s.begin()];
}

bool AllFinite(const std::vector<float>& s) {
  return std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
}

// Arguments of one ZUSPEV call with the usual JONSWAP widths.
struct Call {
  float hs = 0, tz = 0, alpha = 0, wp = 0, u = 0, gamma = 1.0f, siga = 0.07f, sigb = 0.09f;
  int status = 99;
  std::vector<float> spec;
  void Run(int code, const std::vector<float>& w) {
    spec.assign(w.size(), -1.0f);
    ZUSPEV(code, static_cast<int>(w.size()), w, spec, hs, tz, alpha, wp, u, gamma, siga, sigb, kG, status);
  }
};

class Spectra : public ::testing::Test {
 protected:
  void SetUp() override { ResetSpectraState(); }
  void TearDown() override { ResetSpectraState(); }
};

TEST_F(Spectra, PiersonMoskowitzAtItsPeakAndBelowTheCut) {
  const std::vector<float> w = {0.05f, 0.0999f, 0.5f, 1.0f, 2.0f};
  Call c;
  c.hs = 2.0f;
  c.tz = 4.4610615f;
  c.Run(1, w);
  EXPECT_EQ(c.wp, 1.0f);
  EXPECT_FLOAT_EQ(c.spec[3], 0.3125f * 4.0f * std::exp(-1.25f));
  EXPECT_EQ(c.spec[0], 0.0f);  // below 0.1 WP
  EXPECT_EQ(c.spec[1], 0.0f);
  EXPECT_GT(c.spec[2], 0.0f);
  EXPECT_EQ(c.status, 99);  // single-peak codes leave STATUS
  // The same cut for ISSC at a tenth of 2 pi / T1.
  Call issc;
  issc.hs = 2.0f;
  issc.tz = 6.2831855f;  // mean frequency 1
  issc.Run(4, w);
  EXPECT_EQ(issc.spec[0], 0.0f);
  EXPECT_EQ(issc.spec[1], 0.0f);
  EXPECT_GT(issc.spec[3], 0.0f);
  EXPECT_FLOAT_EQ(issc.wp, 0.77177143f);
}

TEST_F(Spectra, JonswapWithUnitPeakFactorIsPiersonMoskowitz) {
  const std::vector<float> w = Grid(0.05f, 3.0f, 50);
  Call c;
  c.hs = 3.0f;
  c.tz = 7.0f;
  c.gamma = 1.0f;
  c.Run(2, w);
  // Recover the integrals from what the call returns:
  // WP = sqrt(M0n/M2n) 2 pi / TZ, ALPHA = M0n / M2n**2 (pi**2 HS / (g TZ**2))**2.
  const double r = std::pow(c.wp * c.tz / (2.0 * kPi), 2);
  const double q = kPi * kPi * c.hs / (kG * c.tz * c.tz);
  const double m2n = r * q * q / c.alpha;
  const double m0n = r * m2n;
  EXPECT_NEAR(m0n, 0.2, 1e-4);                           // 1 / (4 * 1.25)
  EXPECT_NEAR(m2n, 0.25 * std::sqrt(kPi / 1.25), 1e-4);  // 0.39633
  Call pm;
  pm.hs = 3.0f;
  pm.tz = 7.0f;
  pm.Run(1, w);
  EXPECT_NEAR(c.wp, pm.wp, 1e-3f * pm.wp);
  // The peak frequencies differ by the ratio of 0.71 to sqrt(M0n/M2n), so
  // the densities agree to a small part of the peak density.
  const float peak = *std::max_element(pm.spec.begin(), pm.spec.end());
  for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(c.spec[i], pm.spec[i], 0.01f * peak) << w[i];
}

TEST_F(Spectra, JonswapFromAlphaAndPeakGivesBackHeightAndPeriod) {
  const std::vector<float> w = Grid(0.1f, 3.0f, 40);
  for (float gamma : {1.0f, 3.3f, 7.0f}) {
    Call first;
    first.hs = 4.5f;
    first.tz = 8.5f;
    first.gamma = gamma;
    first.Run(2, w);
    Call second;
    second.alpha = first.alpha;
    second.wp = first.wp;
    second.gamma = gamma;
    second.Run(12, w);
    EXPECT_NEAR(second.hs, 4.5f, 4.5e-6f * 4) << gamma;
    EXPECT_NEAR(second.tz, 8.5f, 8.5e-6f * 4) << gamma;
    for (size_t i = 0; i < w.size(); ++i) EXPECT_FLOAT_EQ(second.spec[i], first.spec[i]) << i;
  }
}

TEST_F(Spectra, JonswapIntegralsAreReusedWhileTheKeyStaysWithin1e5) {
  const std::vector<float> w = Grid(0.2f, 2.0f, 10);
  Call c;
  c.hs = 2.0f;
  c.tz = 6.0f;
  c.gamma = 3.3f;
  c.Run(2, w);
  EXPECT_EQ(ZuJonswapIntegralCount(), 1);
  const float alpha = c.alpha;
  c.gamma = 3.300009f;  // within 1e-5: the first integrals
  c.Run(2, w);
  EXPECT_EQ(ZuJonswapIntegralCount(), 1);
  EXPECT_EQ(c.alpha, alpha);
  c.Run(12, w);  // code 12 shares the cache
  EXPECT_EQ(ZuJonswapIntegralCount(), 1);
  c.gamma = 3.31f;
  c.Run(2, w);
  EXPECT_EQ(ZuJonswapIntegralCount(), 2);
  EXPECT_NE(c.alpha, alpha);
  c.sigb = 0.1f;  // a width alone also changes the key
  c.Run(2, w);
  EXPECT_EQ(ZuJonswapIntegralCount(), 3);
  Call pm;  // other codes do not touch it
  pm.hs = 2.0f;
  pm.tz = 6.0f;
  pm.Run(1, w);
  EXPECT_EQ(ZuJonswapIntegralCount(), 3);
}

TEST_F(Spectra, UnrecognisedCodesTouchNothing) {
  const std::vector<float> w = {0.5f, 1.0f};
  for (int code : {0, 7, 8, 9, 10, 13, -1, -2, 100}) {
    Call c;
    c.hs = 1.0f;
    c.tz = 2.0f;
    c.alpha = 3.0f;
    c.wp = 4.0f;
    c.Run(code, w);
    EXPECT_EQ(c.status, -1) << code;
    EXPECT_EQ(c.spec, (std::vector<float>{-1.0f, -1.0f})) << code;
    EXPECT_EQ(c.hs, 1.0f);
    EXPECT_EQ(c.tz, 2.0f);
    EXPECT_EQ(c.alpha, 3.0f);
    EXPECT_EQ(c.wp, 4.0f);
  }
}

// One sea state of the table test.
struct SeaState {
  int code;
  float hs;     // given height (codes 11 and 12: unused, the height is returned)
  float t;      // TZ (codes 1, 2), T1 (code 4), TP (codes 3, 5, 6), U (11), WP (12)
  float gamma;  // JONSWAP peak factor (codes 2, 12); ALPHA for code 12
  float m0_tolerance;
  float peak_tolerance;  // relative distance of the maximum from the expected peak
};

std::string Name(const SeaState& s) {
  return "code " + std::to_string(s.code) + " hs " + std::to_string(s.hs) + " t " + std::to_string(s.t) + " gamma " +
         std::to_string(s.gamma);
}

TEST_F(Spectra, EveryCodeHasItsHeightAndPeakOnAFineGrid) {
  const SeaState table[] = {
      {1, 1.0f, 4.0f, 1.0f, 0.01f, 0.005f},
      {1, 6.0f, 9.0f, 1.0f, 0.01f, 0.005f},
      {1, 14.0f, 14.0f, 1.0f, 0.01f, 0.005f},
      {2, 2.0f, 5.0f, 1.0f, 0.01f, 0.005f},
      {2, 4.0f, 7.0f, 3.3f, 0.01f, 0.005f},
      {2, 9.0f, 10.0f, 5.0f, 0.01f, 0.005f},
      {2, 12.0f, 13.0f, 7.0f, 0.01f, 0.005f},
      {4, 2.0f, 6.0f, 1.0f, 0.01f, 0.005f},
      {4, 8.0f, 11.0f, 1.0f, 0.01f, 0.005f},
      {11, 0.0f, 10.0f, 1.0f, 0.01f, 0.005f},
      {11, 0.0f, 25.0f, 1.0f, 0.01f, 0.005f},
      {12, 0.0f, 0.8f, 0.0081f, 0.01f, 0.005f},
      {12, 0.0f, 0.5f, 0.004f, 0.01f, 0.005f},
      // Two-peak codes: code 3 is scaled to HS on the grid itself; codes 5
      // and 6 carry their analytic scale, whose peak-factor correction is an
      // approximation. Wind-sea dominated (TP below 6.6 HS**(1/3)) and swell
      // dominated states of each.
      {3, 2.0f, 6.0f, 0, 1e-4f, 0.005f},
      {3, 4.0f, 14.0f, 0, 1e-4f, 0.005f},
      {3, 10.0f, 12.0f, 0, 1e-4f, 0.005f},
      {5, 2.0f, 6.0f, 0, 0.03f, 0.005f},
      {5, 4.0f, 14.0f, 0, 0.03f, 0.005f},
      {5, 10.0f, 12.0f, 0, 0.03f, 0.005f},
      {6, 2.0f, 6.0f, 0, 0.03f, 0.005f},
      {6, 4.0f, 14.0f, 0, 0.03f, 0.005f},
      {6, 10.0f, 12.0f, 0, 0.03f, 0.005f},
  };
  const std::vector<float> w = Grid(0.0f, 20.0f, 8001);
  for (const SeaState& s : table) {
    SCOPED_TRACE(Name(s));
    Call c;
    c.hs = s.hs;
    float expected_peak = 0;
    switch (s.code) {
      case 1:
        c.tz = s.t;
        expected_peak = 4.4610615f / s.t;  // peak period TZ / 0.71
        break;
      case 2:
        c.tz = s.t;
        c.gamma = s.gamma;
        break;
      case 4:
        c.tz = s.t;
        // x**-5 exp(-0.44347063 x**-4) peaks at x = (0.8 * 0.44347063)**0.25.
        expected_peak = static_cast<float>(std::pow(0.8 * 0.44347063, 0.25) * 2.0 * kPi / s.t);
        break;
      case 11:
        c.u = s.t;
        expected_peak = 0.87716323f * kG / s.t;
        break;
      case 12:
        c.wp = s.t;
        c.alpha = s.gamma;
        c.gamma = 3.3f;
        expected_peak = s.t;
        break;
      default:
        c.wp = 2.0f * static_cast<float>(kPi) / s.t;
        expected_peak = c.wp;
        break;
    }
    c.Run(s.code, w);
    ASSERT_TRUE(AllFinite(c.spec));
    if (s.code == 2) expected_peak = c.wp;  // checked below through the period
    const double m0 = Moment(w, c.spec, 0);
    const double m1 = Moment(w, c.spec, 1);
    const double m2 = Moment(w, c.spec, 2);
    const double hs = s.code == 11 || s.code == 12 ? c.hs : s.hs;
    EXPECT_NEAR(m0 / (hs * hs / 16.0), 1.0, s.m0_tolerance);
    EXPECT_NEAR(PeakFrequency(w, c.spec) / expected_peak, 1.0, s.peak_tolerance);
    const double tz = 2.0 * kPi * std::sqrt(m0 / m2);
    switch (s.code) {
      case 1:
      case 2:
        EXPECT_NEAR(tz / s.t, 1.0, 0.01);  // the spectrum's own zero up-crossing period
        break;
      case 4:
        EXPECT_NEAR(2.0 * kPi * m0 / m1 / s.t, 1.0, 0.01);  // the mean period T1
        break;
      case 11:
        EXPECT_NEAR(c.alpha, 0.0081f, 0.0f);
        EXPECT_NEAR(c.hs, 0.20924576f * s.t * s.t / kG, 1e-5f * c.hs);
        EXPECT_NEAR(tz / c.tz, 1.0, 0.01);  // the period returned with it
        break;
      case 12:
      case 3:
        EXPECT_NEAR(tz / c.tz, 1.0, 0.01);  // the returned TZ is the spectrum's
        break;
      default:  // 5, 6: TZ from the scaled copy, close to the analytic spectrum's
        EXPECT_NEAR(tz / c.tz, 1.0, 0.02);
        EXPECT_EQ(c.status, 0);
        break;
    }
  }
}

TEST_F(Spectra, TwoPeakCodeIsScaledExactlyOnTheCallersGrid) {
  const std::vector<float> w = Grid(0.05f, 3.05f, 201);
  Call c;
  c.hs = 5.0f;
  c.wp = 0.6f;
  c.Run(3, w);
  EXPECT_EQ(c.status, 0);
  EXPECT_NEAR(Moment(w, c.spec, 0), 25.0 / 16.0, 1e-5 * 25.0 / 16.0);
  EXPECT_NEAR(2.0 * kPi * std::sqrt(Moment(w, c.spec, 0) / Moment(w, c.spec, 2)), c.tz, 1e-4 * c.tz);
}

TEST_F(Spectra, TwoPeakSpectrumIsContinuousAtTheWindSeaPeriod) {
  const float hs = 3.0f;
  const float tf = 6.6f * std::pow(hs, 0.33333334f);
  float h1, t1, g1, n1, m1, c1, h2, t2, g2, n2, m2, c2;
  int st = -1;
  ZUTHPR(hs, tf, kG, h1, t1, g1, n1, m1, c1, h2, t2, g2, n2, m2, c2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(h1, hs);  // wind-sea branch, Rw = 1
  EXPECT_EQ(h2, 0.0f);
  const float wind_gamma = g1;
  ZUTHPR(hs, tf * 1.0001f, kG, h1, t1, g1, n1, m1, c1, h2, t2, g2, n2, m2, c2, st);
  EXPECT_NEAR(h1, hs, 1e-4f * hs);  // swell branch, Rs close to 1
  EXPECT_LT(h2, 0.01f * hs);
  EXPECT_NEAR(g1, wind_gamma, 1e-3f * wind_gamma);
  EXPECT_EQ(n1, 0.5f * std::sqrt(hs) + 3.2f);

  // The spectra on both sides, and just above Tf where Rs rounds to 1 in
  // single precision: the wind-sea peak then has no height and a period of
  // 0, and adds nothing (rather than making every density NaN).
  const std::vector<float> w = Grid(0.05f, 3.05f, 201);
  std::vector<float> ref;
  for (float factor : {0.9999f, 1.0f, 1.00001f, 1.0001f}) {
    Call c;
    c.hs = hs;
    c.wp = 6.2831855f / (tf * factor);
    c.Run(3, w);
    ASSERT_TRUE(AllFinite(c.spec)) << factor;
    EXPECT_GT(c.tz, 0.0f);
    if (ref.empty()) {
      ref = c.spec;
      continue;
    }
    const float peak = *std::max_element(ref.begin(), ref.end());
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(c.spec[i], ref[i], 0.01f * peak) << factor << " " << w[i];
  }
}

TEST_F(Spectra, ZeroFrequencyGetsTheLimitOfEveryShape) {
  const std::vector<float> w = {0.0f, 0.3f, 0.6f, 0.9f, 1.2f};
  for (int code : {1, 2, 3, 4, 5, 6}) {
    Call c;
    c.hs = 2.0f;
    c.tz = 6.0f;
    c.wp = 0.9f;
    c.gamma = 3.3f;
    c.Run(code, w);
    ASSERT_TRUE(AllFinite(c.spec)) << code;
    EXPECT_EQ(c.spec[0], 0.0f) << code;
    EXPECT_TRUE(std::isfinite(c.tz)) << code;
  }
  std::vector<float> s(w.size());
  int st = 0;
  ZUGGSP(5, w, 2.0f, 6.0f, 5.0f, 4.0f, s, st);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_TRUE(AllFinite(s));
  float hs = 0, tz = 0;
  ZUOHSP(5, w, 2.0f, 12.0f, 3.0f, 1.0f, 6.0f, 1.5f, hs, tz, s, st);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_TRUE(AllFinite(s));
}

TEST_F(Spectra, ScalingGivesTheHeightOnTheGrid) {
  const std::vector<float> w = Grid(0.1f, 2.5f, 97);
  // Any shape: a bump per unit of normalised frequency.
  std::vector<float> s(w.size());
  for (size_t i = 0; i < w.size(); ++i) s[i] = std::exp(-std::pow((w[i] - 0.8f) / 0.2f, 2.0f));
  float tz = 0;
  int st = -1;
  ZUSPNM(97, w, 3.0f, 9.0f, s, tz, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(Moment(w, s, 0), 9.0 / 16.0, 1e-5);
  EXPECT_NEAR(tz, 2.0 * kPi * std::sqrt(Moment(w, s, 0) / Moment(w, s, 2)), 1e-4 * tz);
  // A spectrum of zeros stays zero and has no period.
  std::vector<float> zero(w.size(), 0.0f);
  ZUSPNM(97, w, 3.0f, 9.0f, zero, tz, st);
  EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](float v) { return v == 0.0f; }));
  EXPECT_EQ(tz, 0.0f);
}

TEST_F(Spectra, EarlierSetOnAnEquidistantGrid) {
  const float hs = 4.0f;
  const float tp = 30.0f;  // beyond 25: both ratios clamp to 1
  const float tf = 6.6f * std::cbrt(hs);
  float h1, t1, g1, h2, t2, g2;
  int iwind = -1;
  ZUTHPE(kG, 0.0f, hs, tp, h1, t1, g1, h2, t2, g2, iwind);
  EXPECT_EQ(iwind, 0);
  const float rs = 0.6f + 0.39999998f * std::exp(-1.0f / 0.09f);
  EXPECT_FLOAT_EQ(h1, rs * hs);
  EXPECT_FLOAT_EQ(g1, 7.0f * 35.0f * std::pow(6.2831855f * hs / (kG * tf * tf), 0.85714287f));
  EXPECT_FLOAT_EQ(h2, std::sqrt(1.0f - rs * rs) * hs);
  EXPECT_FLOAT_EQ(t2, 6.6f * std::cbrt(h2));
  EXPECT_EQ(t1, tp);
  EXPECT_EQ(g2, 1.0f);
  // The parameter routine of code 5 does not clamp.
  float n1, m1, c1, n2, m2, c2;
  int st = 0;
  float a1, at1, ag1, a2, at2, ag2;
  ZUTHPA(hs, tp, kG, a1, at1, ag1, n1, m1, c1, a2, at2, ag2, n2, m2, c2, st);
  const float eps_u = (tp - 6.6f * std::pow(hs, 0.33333334f)) / (25.0f - 6.6f * std::pow(hs, 0.33333334f));
  EXPECT_GT(eps_u, 1.0f);
  EXPECT_NE(ag1, g1);
  EXPECT_EQ(c1, 3.26f);

  // Densities per rad/s and per Hz both integrate to about HS**2 / 16.
  for (int iunit : {1, 0}) {
    const int n = 4001;
    const float f1 = 0.0f, df = iunit == 1 ? 0.001f : 0.001f / 6.2831855f;
    std::vector<float> s(n), f(n);
    for (int i = 0; i < n; ++i) f[i] = f1 + static_cast<float>(i) * df;
    ZUTHEQ(kG, iunit, n, f1, df, s, 2.5f, 9.0f);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_NEAR(Moment(f, s, 0) / (2.5 * 2.5 / 16.0), 1.0, 0.05) << iunit;
  }
  // Its one-peak half adds to or replaces what SPEC holds.
  std::vector<float> s(3, 1.0f);
  ZUTHPK(1, 1, 2.0f, 8.0f, 1.0f, 0.5f, 0.25f, 3, s);
  std::vector<float> t(3, 1.0f);
  ZUTHPK(1, 0, 2.0f, 8.0f, 1.0f, 0.5f, 0.25f, 3, t);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s[i], t[i] + 1.0f) << i;
}

TEST(GeneralGamma, CoefficientsGiveUnitHeightAndThePeriod) {
  struct Case {
    double t, l, n;
  };
  for (const Case& c : {Case{8.0, 5.0, 4.0}, Case{5.0, 6.0, 5.0}, Case{11.0, 4.5, 3.0}, Case{7.0, 5.0, 2.0}}) {
    double a = 0, b = 0;
    ZUGGCO(c.t, c.l, c.n, a, b);
    // m_k = (A/N) B**((k + 1 - L)/N) gamma((L - 1 - k)/N).
    const double m0 = a / c.n * std::pow(b, (1.0 - c.l) / c.n) * std::tgamma((c.l - 1.0) / c.n);
    const double m2 = a / c.n * std::pow(b, (3.0 - c.l) / c.n) * std::tgamma((c.l - 3.0) / c.n);
    EXPECT_NEAR(m0, 1.0 / 16.0, 1e-12) << c.l << " " << c.n;
    EXPECT_NEAR(2.0 * kPi * std::sqrt(m0 / m2), c.t, 1e-10 * c.t) << c.l << " " << c.n;
  }
  double a = 0, b = 0;
  ZUGGCO(8.0, 5.0, 4.0, a, b);
  EXPECT_NEAR(b, std::pow(2.0 * kPi / 8.0, 4) / kPi, 1e-14);  // the Pierson-Moskowitz form
  EXPECT_NEAR(a, std::pow(2.0 * kPi / 8.0, 4) / (4.0 * kPi), 1e-14);
}

TEST(GeneralGamma, DensitiesScaleWithTheHeight) {
  const std::vector<float> w = Grid(0.01f, 20.0f, 8000);
  std::vector<float> s(w.size());
  int st = 77;
  ZUGGSP(static_cast<int>(w.size()), w, 3.0f, 7.0f, 5.0f, 4.0f, s, st);
  EXPECT_EQ(st, 77);  // not set
  EXPECT_NEAR(Moment(w, s, 0) / (9.0 / 16.0), 1.0, 0.01);
  double a = 0, b = 0;
  ZUGGCO(7.0, 5.0, 4.0, a, b);
  for (size_t i = 100; i < w.size(); i += 500) {
    const double ref = 9.0 * a * std::pow(w[i], -5.0) * std::exp(-b * std::pow(w[i], -4.0));
    EXPECT_NEAR(s[i], ref, 1e-5 * ref + 1e-12) << w[i];
  }
}

TEST(OchiHubble, HeightsPeaksAndPeriod) {
  const std::vector<float> w = Grid(0.01f, 12.0f, 6000);
  const int n = static_cast<int>(w.size());
  std::vector<float> s(w.size());
  float hs = 0, tz = 0;
  int st = 55;
  // The second height 0: the first peak alone.
  ZUOHSP(n, w, 3.0f, 10.0f, 2.0f, 0.0f, 5.0f, 1.0f, hs, tz, s, st);
  EXPECT_EQ(st, 55);
  EXPECT_NEAR(hs, 3.0f, 0.01f * 3.0f);
  EXPECT_NEAR(Moment(w, s, 0) / (9.0 / 16.0), 1.0, 0.01);
  EXPECT_NEAR(PeakFrequency(w, s), 2.0 * kPi / 10.0, 0.01);
  EXPECT_NEAR(tz, 2.0 * kPi * std::sqrt(Moment(w, s, 0) / Moment(w, s, 2)), 1e-3 * tz);
  // Two peaks: the heights add in squares.
  ZUOHSP(n, w, 3.0f, 14.0f, 3.0f, 2.0f, 6.0f, 1.5f, hs, tz, s, st);
  EXPECT_NEAR(hs, std::sqrt(13.0f), 0.01f * std::sqrt(13.0f));
  EXPECT_NEAR(Moment(w, s, 0) / (13.0 / 16.0), 1.0, 0.01);
  EXPECT_NEAR(tz, 2.0 * kPi * std::sqrt(Moment(w, s, 0) / Moment(w, s, 2)), 1e-3 * tz);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST(WaveSpectrumPar, CountsOfEveryType) {
  static_assert(WaveSpectrumParCount("WAV-SPC-JONSWAP") == 9);
  EXPECT_EQ(kWaveSpectrumPars.size(), 7u);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-PM"), 4);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-ISSC    "), 4);  // blank-padded type word
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-TH"), 5);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-OCHIHUBB"), 9);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-GAMMA"), 6);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-USER"), 3);
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPC-US2D"), 0);  // kept in DWC
  EXPECT_EQ(WaveSpectrumParCount("WAV-SPR-COS"), 0);
  // Every position lies within its type's count.
  EXPECT_LE(wavpar::kDefinition, WaveSpectrumParCount("WAV-SPC-JONSWAP"));
  EXPECT_LE(wavpar::kTp, WaveSpectrumParCount("WAV-SPC-TH"));
  EXPECT_LE(wavpar::kWindLambda, WaveSpectrumParCount("WAV-SPC-OCHIHUBB"));
  EXPECT_LE(wavpar::kGammaN, WaveSpectrumParCount("WAV-SPC-GAMMA"));
}

}  // namespace
}  // namespace korvel
