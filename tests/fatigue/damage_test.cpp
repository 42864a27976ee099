// Narrow-band damage and Rayleigh statistics against references computed
// here: the classical closed forms, and a quadrature of the Rayleigh density
// of stress ranges times 1/N(S) on the S-N curve.
#include "fatigue/damage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "envfat/zugamma.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

using envfattest::IssuedMessages;
using Par = std::array<float, 10>;

constexpr double kPiD = 3.14159265358979323846;
constexpr double kYear = 3.1536e7;

class DamageTest : public envfattest::EnvfatTest {};

// One segment N = 10**logA S**-m with no cut-off.
Par OneSlope(float m, float loga) { return {m, 0.0f, 0.0f, loga, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; }

// Damage over T years by Simpson quadrature of the Rayleigh density of
// stress ranges, p(S) = S / (4 m0) exp(-S**2 / (8 m0)), times 1/N(S) of the
// segments (slope m, log A, lower end of the segment; below the last end
// nothing counts).
struct Segment {
  double m, loga, lower;
};
double QuadratureDamage(double m0, double m2, double years, const std::vector<Segment>& curve) {
  const double sigma = std::sqrt(m0);
  const double top = 2.0 * sigma * 12.0;  // ranges beyond 12 sigma amplitude add nothing
  const int n = 400000;
  const double h = top / n;
  auto f = [&](double s) {
    if (s <= 0.0) return 0.0;
    for (const Segment& seg : curve) {
      if (s >= seg.lower) {
        const double p = s / (4.0 * m0) * std::exp(-s * s / (8.0 * m0));
        return p * std::pow(s, seg.m) / std::pow(10.0, seg.loga);
      }
    }
    return 0.0;
  };
  // Split at the segment ends so that Simpson's rule sees smooth pieces.
  std::vector<double> cuts{0.0};
  for (const Segment& seg : curve)
    if (seg.lower > 0.0 && seg.lower < top) cuts.push_back(seg.lower);
  cuts.push_back(top);
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    const double a = cuts[c], b = cuts[c + 1];
    int k = std::max(2, static_cast<int>((b - a) / h));
    if (k % 2) ++k;
    const double w = (b - a) / k;
    double part = f(a) + f(b);
    for (int i = 1; i < k; ++i) part += f(a + i * w) * (i % 2 ? 4.0 : 2.0);
    sum += part * w / 3.0;
  }
  return std::sqrt(m2 / m0) / (2.0 * kPiD) * kYear * years * sum;
}

TEST(WirschingLight, FactorAtKnownPointsAndThroughTheDamage) {
  EXPECT_NEAR(KvWirschingLight(3.0f, 0.5f), 0.85893f, 5e-6f);
  EXPECT_FLOAT_EQ(KvWirschingLight(3.0f, 0.0f), 1.0f);
  EXPECT_NEAR(KvWirschingLight(4.0f, 1.0f), 0.926f - 0.033f * 4.0f, 1e-6f);
  EXPECT_FLOAT_EQ(KvWirschingLight(0.0f, 0.5f), 1.0f);

  // m2**2 / (m0 m4) = 0.75 is the bandwidth 0.5.
  const Par curve = OneSlope(3.0f, 12.0f);
  float narrow = 0.0f, wide = 0.0f;
  int st1 = 9, st2 = 9;
  KVDAMD(1.0f, 1.0f, 1.0f, 4.0f / 3.0f, "C", curve, false, narrow, st1);
  KVDAMD(1.0f, 1.0f, 1.0f, 4.0f / 3.0f, "C", curve, true, wide, st2);
  EXPECT_EQ(st1, 0);
  EXPECT_EQ(st2, 0);
  EXPECT_NEAR(wide / narrow, 0.85893f, 1e-5f);
}

TEST(NarrowBandDamage, UnitMomentsOneYearOneSlope) {
  // D = nu0 T q**m gamma(1 + m/2) / A, q = 2 sqrt(2 m0), nu0 = 1 / (2 pi).
  const double q = 2.0 * std::sqrt(2.0);
  const double reference = kYear / (2.0 * kPiD) * std::pow(q, 3.0) * std::tgamma(2.5) / 1e12;
  EXPECT_NEAR(reference, 1.5097e-4, 1e-8);

  float d = 0.0f;
  int status = 9;
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "NO-D-S", OneSlope(3.0f, 12.0f), false, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(d, reference, reference * 1e-5);

  float r[1] = {-1.0f};
  float n = -1.0f;
  KVRAYL("STRESS", 1.0f, 1.0f, 1.0f, 1.0f, 1, {}, r, n);
  EXPECT_NEAR(n, 5019110.0f, 2.0f);
  EXPECT_NEAR(r[0], 5.555f, 5e-4f);
}

// Each curve against the quadrature; the moments put the stress ranges
// across the segment ends.
TEST(NarrowBandDamage, SegmentedCurvesAgreeWithQuadrature) {
  const float s1 = 52.63f;                                              // end of the first segment, N = 1e7
  const float loga2 = 7.0f + 5.0f * std::log10(s1);                     // second segment meets the first there
  const float s2 = 20.0f;                                               // end of the second segment
  const float loga3 = std::log10(1e8f) + 9.0f * std::log10(s2) - 1.0f;  // a third, steeper one
  struct Case {
    const char* name;
    Par par;
    std::vector<Segment> curve;
  };
  const std::vector<Case> cases = {
      {"one slope, cut-off", {3, s1, 7, 12.164f, 0, 0, 0, 0, 0, 0}, {{3, 12.164, s1}}},
      {"two slopes", {3, s1, 7, 12.164f, 5, 0, 0, loga2, 0, 0}, {{3, 12.164, s1}, {5, loga2, 0}}},
      {"two slopes, cut-off", {3, s1, 7, 12.164f, 5, s2, 0, loga2, 0, 0}, {{3, 12.164, s1}, {5, loga2, s2}}},
      {"three slopes",
       {3, s1, 7, 12.164f, 5, s2, 0, loga2, 9, loga3},
       {{3, 12.164, s1}, {5, loga2, s2}, {9, loga3, 0}}},
  };
  for (const float m0 : {50.0f, 300.0f, 2000.0f}) {
    const float m2 = 0.3f * m0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(m0);
      float d = 0.0f;
      int status = 9;
      KVDAMD(20.0f, m0, m2, 0.2f * m0, "X", c.par, false, d, status);
      EXPECT_EQ(status, 0);
      const double ref = QuadratureDamage(m0, m2, 20.0, c.curve);
      EXPECT_NEAR(d, ref, ref * 2e-3);
    }
  }
}

// A series of sea states gives, value for value and status for status,
// what KVDAMD gives one sea state at a time: for the curves the series takes
// its own way (one whole slope, two whole slopes without cut-off) and those
// it hands on, with moments that put x = (S / q)**2 into every range of the
// incomplete gamma function (series, Gauss-Laguerre, asymptotic, out of
// range) and moments at and below the vanishing limit.
TEST(NarrowBandDamage, ASeriesOfSeaStatesAgreesWithOneAtATime) {
  const float s1 = 52.63f, loga2 = 7.0f + 5.0f * std::log10(s1);
  const Par curves[] = {OneSlope(3.0f, 12.164f),
                        OneSlope(4.0f, 13.0f),
                        OneSlope(3.5f, 12.5f),
                        {3, s1, 7, 12.164f, 5, 0, 0, loga2, 0, 0},
                        {3, 30.0f, 7, 11.5f, 4, 0, 0, 13.0f, 0, 0},
                        {3.5f, s1, 7, 12.164f, 5, 0, 0, loga2, 0, 0},
                        {3, s1, 7, 12.164f, 5, 20.0f, 0, loga2, 0, 0}};
  std::vector<float> m0s = {0.0f, 1e-6f, 1.2e-6f};
  for (int i = 0; i <= 60; ++i) m0s.push_back(1e-3f * std::pow(10.0f, 0.125f * static_cast<float>(i)));
  const size_t n = m0s.size();
  std::vector<float> m2s(n), m4s(n);
  for (size_t i = 0; i < n; ++i) {
    m2s[i] = 0.37f * m0s[i];
    m4s[i] = 0.21f * m0s[i];
  }
  for (const Par& par : curves) {
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(testing::Message() << par[0] << " " << par[4] << " " << par[5] << (wide ? " wide band" : ""));
      std::vector<float> d(n, -7.0f);
      std::vector<int> status(n, 9);
      KvDamageSeries(20.0f, m0s, m2s, m4s, par, wide, d, status);
      for (size_t i = 0; i < n; ++i) {
        float one = -7.0f;
        int st = 9;
        KVDAMD(20.0f, m0s[i], m2s[i], m4s[i], "X", par, wide, one, st);
        EXPECT_EQ(d[i], one) << m0s[i];
        EXPECT_EQ(status[i], st) << m0s[i];
      }
    }
  }
}

TEST(NarrowBandDamage, StressesFarAboveACutOffKeepTheirDamage) {
  // With the cut-off 1e-7 the argument (S/q)**2 is about 1e-17, where the
  // library's incomplete gamma reports its exponent limit although the value
  // is nearly gamma(a): the damage is that of the curve without cut-off.
  Par cut = OneSlope(5.0f, 15.0f);
  cut[1] = 1e-7f;
  float d_cut = 0.0f, d_free = 0.0f;
  int st_cut = 9, st_free = 9;
  KVDAMD(1.0f, 100.0f, 10.0f, 5.0f, "X", cut, false, d_cut, st_cut);
  KVDAMD(1.0f, 100.0f, 10.0f, 5.0f, "X", OneSlope(5.0f, 15.0f), false, d_free, st_free);
  EXPECT_EQ(st_cut, 0);
  EXPECT_GT(d_free, 0.0f);
  EXPECT_NEAR(d_cut, d_free, d_free * 1e-4f);
}

TEST(UpperGamma, ValuesTheLibraryCallsOutOfRange) {
  double g = 0.0;
  int status = 0;
  ZUDGIC(25.0, 0.01, g, status);
  ASSERT_EQ(status, 3);  // the case this wrapper exists for

  struct Case {
    double a, x, value;
  };
  // gamma(a, x) = gamma(a) - x**a / a (1 + ...) for tiny x; the library's
  // series stops at a relative change of 1e-4.
  for (const Case& c : {Case{25.0, 0.01, std::tgamma(25.0)}, Case{3.5, 1e-17, std::tgamma(3.5)},
                        Case{30.5, 1e-6, std::tgamma(30.5)}, Case{2.0, 3.0, 4.0 * std::exp(-3.0)}}) {
    KvUpperGamma(c.a, c.x, g, status);
    EXPECT_EQ(status, 0) << c.a << " " << c.x;
    EXPECT_NEAR(g, c.value, c.value * 2e-4) << c.a << " " << c.x;
  }
  g = 7.0;
  KvUpperGamma(2.5, 300.0, g, status);  // about 5e-126: truly out of range
  EXPECT_EQ(status, 3);
  EXPECT_EQ(g, 0.0);
}

TEST_F(DamageTest, CurvesThatCannotBeUsedAreRejectedWithAMessage) {
  struct Case {
    const char* name;
    Par par;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing curve (zero parameters)", {}, "Slope of SN-curve is negative or null"},
      {"negative slope", OneSlope(-3.0f, 12.0f), "Slope of SN-curve is negative or null"},
      {"zero slope with cut-off", {0, 10, 0, 12, 0, 0, 0, 0, 0, 0}, "Slope of SN-curve is negative or null"},
      {"two slopes, no intersection",
       {3, 0, 0, 12, 5, 0, 0, 15, 0, 0},
       "S at intersection of SN-curve segments is negative or null"},
      {"negative cut-off",
       {3, -5, 0, 12, 0, 0, 0, 0, 0, 0},
       "S at intersection of SN-curve segments is negative or null"},
      {"three slopes, second end negative",
       {3, 50, 0, 12, 5, -1, 0, 15, 7, 18},
       "S at intersection of SN-curve segments is negative or null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IssuedMessages().clear();
    float d = 5.0f;
    int status = 9;
    KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", c.par, false, d, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(d, 0.0f);
    ASSERT_EQ(IssuedMessages().size(), 1u);
    EXPECT_EQ(IssuedMessages()[0].severity, 2);
    EXPECT_EQ(IssuedMessages()[0].lines.at(0), c.message);
  }
}

// The damage keeps what it made of the curve it used last: a rejected curve
// is rejected with its message at every call, and a curve used again after
// others gives the damage it gave the first time.
TEST_F(DamageTest, CurvesInTurnKeepTheirOwnResultsAndMessages) {
  const Par good = OneSlope(3.0f, 12.0f), other = OneSlope(5.0f, 15.0f), bad = OneSlope(-3.0f, 12.0f);
  float first = 0.0f, d = 0.0f;
  int status = 9;
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", good, false, first, status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 2; ++k) {
    IssuedMessages().clear();
    d = 5.0f;
    KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", bad, false, d, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(IssuedMessages().size(), 1u) << "call " << k;
  }
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", other, false, d, status);
  EXPECT_NE(d, first);
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", good, false, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d, first);
}

TEST_F(DamageTest, GammaFailureReportsBothStatuses) {
  float d = 5.0f;
  int status = 9;
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", OneSlope(70.0f, 12.0f), false, d, status);  // gamma(36)
  EXPECT_EQ(status, -1);
  EXPECT_EQ(d, 0.0f);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"Error in gamma function IERR1=  2", "or in incomplete gamma IERR2=  0"}));
}

TEST_F(DamageTest, VanishingMomentsAndUnderflow) {
  const float tiny = 10.0f * 1.1920929e-7f;
  float d = 5.0f;
  int status = 9;
  KVDAMD(1.0f, tiny, 1.0f, 1.0f, "X", OneSlope(3.0f, 12.0f), false, d, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(d, 0.0f);
  EXPECT_TRUE(IssuedMessages().empty());

  KVDAMD(1.0f, std::nextafter(tiny, 1.0f), 1.0f, 1.0f, "X", OneSlope(3.0f, 12.0f), false, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(d, 0.0f);

  KVDAMD(1.0f, 1.0f, 0.0f, 1.0f, "X", OneSlope(3.0f, 12.0f), false, d, status);  // no cycles
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d, 0.0f);

  // A cut-off far above every stress range: nothing counts, status 1.
  Par cut = OneSlope(3.0f, 12.0f);
  cut[1] = 1000.0f;
  KVDAMD(1.0f, 1.0f, 1.0f, 1.0f, "X", cut, false, d, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(d, 0.0f);
}

TEST(Rayleigh, CyclesExceedancesAndDegenerateMoments) {
  // sigma = 2, Tz = 2 pi sqrt(4 / 0.25) = 8 pi s, half a year.
  const float n_ref = static_cast<float>(kYear * 0.5 * 0.4 / (8.0 * kPiD));
  const std::array<float, 5> levels = {0.0f, 2.0f, 4.0f, 100.0f, 3.0f};
  std::array<float, 5> r;
  r.fill(-1.0f);
  float n = 0.0f;
  KVRAYL("PROBEX", 4.0f, 0.25f, 0.4f, 0.5f, 5, levels, r, n);
  EXPECT_NEAR(n, n_ref, n_ref * 1e-6f);
  EXPECT_NEAR(r[0], n_ref, n_ref * 1e-6f);
  EXPECT_NEAR(r[1], n_ref * std::exp(-0.5f), n_ref * 1e-6f);
  EXPECT_NEAR(r[2], n_ref * std::exp(-2.0f), n_ref * 1e-6f);
  EXPECT_EQ(r[3], 0.0f);  // exp underflows: it and every later level are 0
  EXPECT_EQ(r[4], 0.0f);

  // Vanishing variance: nothing is written.
  r.fill(-1.0f);
  n = -1.0f;
  KVRAYL("STRESS", 1e-31f, 1.0f, 1.0f, 1.0f, 1, {}, r, n);
  EXPECT_EQ(n, -1.0f);
  EXPECT_EQ(r[0], -1.0f);

  // A period of 1 s or less counts no cycles.
  KVRAYL("STRESS", 1.0f, 50.0f, 1.0f, 1.0f, 1, {}, r, n);
  EXPECT_EQ(n, 0.0f);
  EXPECT_EQ(r[0], 0.0f);
  KVRAYL("PROBEX", 1.0f, 50.0f, 1.0f, 1.0f, 2, levels, r, n);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.0f);

  // A sea state of probability 0 has no largest stress.
  r[0] = -1.0f;
  KVRAYL("STRESS", 1.0f, 1.0f, 0.0f, 1.0f, 1, {}, r, n);
  EXPECT_EQ(n, 0.0f);
  EXPECT_EQ(r[0], 0.0f);

  // Another option gives the cycle count only.
  r[0] = -1.0f;
  KVRAYL("CYCLES", 1.0f, 1.0f, 1.0f, 1.0f, 1, {}, r, n);
  EXPECT_NEAR(n, 5019110.0f, 2.0f);
  EXPECT_EQ(r[0], -1.0f);
}

}  // namespace
}  // namespace korvel
