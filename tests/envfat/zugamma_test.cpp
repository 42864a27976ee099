// Gamma and incomplete gamma with status codes: published values, the
// recurrence, closed forms of the incomplete function (a = 1 gives exp(-x),
// a = 2 gives (x + 1) exp(-x)) in each of its three ranges, and every
// status with the result it leaves.
#include "envfat/zugamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace korvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Zudgam, PublishedValuesAndRecurrence) {
  struct Case {
    double x, value;
  };
  const Case cases[] = {{5.0, 24.0},
                        {0.5, std::sqrt(kPi)},
                        {1.0, 1.0},
                        {3.5, 3.32335097044784255},
                        {10.0, 362880.0},
                        {0.1, 9.51350769866873183},
                        {33.0, 2.63130836933693530e35}};
  for (const Case& c : cases) {
    double g = -1.0;
    int status = -1;
    ZUDGAM(c.x, g, status);
    EXPECT_EQ(status, 0) << c.x;
    EXPECT_NEAR(g / c.value, 1.0, 1e-10) << c.x;
  }
  // gamma(x + 1) = x gamma(x) across the recurrence limit at 5.
  for (double x : {0.3, 2.7, 4.9, 5.0, 7.25}) {
    double g0 = 0, g1 = 0;
    int s0 = 0, s1 = 0;
    ZUDGAM(x, g0, s0);
    ZUDGAM(x + 1.0, g1, s1);
    EXPECT_NEAR(g1 / (x * g0), 1.0, 1e-10) << x;
  }
}

TEST(Zudgam, OutOfRangeLeavesTheValue) {
  for (const auto& [x, expected] : {std::pair{35.0, 2}, {34.0001, 2}, {1e-39, 1}, {0.0, 1}, {-2.5, 1}}) {
    double g = 123.0;
    int status = 0;
    ZUDGAM(x, g, status);
    EXPECT_EQ(status, expected) << x;
    EXPECT_EQ(g, 123.0) << x;
  }
  double g = 0;
  int status = -1;
  ZUDGAM(34.0, g, status);  // the limit itself is computed
  EXPECT_EQ(status, 0);
}

TEST(Zudgic, ClosedFormsInEachRange) {
  // Series range (x <= 5): within the series' relative tolerance of 1e-4.
  double gic = 0;
  int status = -1;
  ZUDGIC(1.0, 2.0, gic, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(gic, 0.135344, 5e-7);              // the truncated series ...
  EXPECT_NEAR(gic / std::exp(-2.0), 1.0, 1e-4);  // ... against exp(-2) = 0.135335
  // Gauss-Laguerre range (5 < x <= 25): about ten digits.
  for (double x : {5.5, 10.0, 25.0}) {
    ZUDGIC(1.0, x, gic, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(gic / std::exp(-x), 1.0, 1e-10) << x;
    ZUDGIC(2.0, x, gic, status);
    EXPECT_NEAR(gic / ((x + 1.0) * std::exp(-x)), 1.0, 1e-10) << x;
  }
  // Asymptotic range (x > 25): exact for a = 1 and a = 2, where the
  // expansion terminates.
  for (double x : {25.5, 30.0, 80.0}) {
    ZUDGIC(1.0, x, gic, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(gic / std::exp(-x), 1.0, 1e-14) << x;
    ZUDGIC(2.0, x, gic, status);
    EXPECT_NEAR(gic / ((x + 1.0) * std::exp(-x)), 1.0, 1e-14) << x;
  }
  // A non-integer a against gamma(a, x) = gamma(0.5) erfc(sqrt x) for a = 1/2.
  for (double x : {1.0, 12.0}) {
    ZUDGIC(0.5, x, gic, status);
    EXPECT_NEAR(gic / (std::sqrt(kPi) * std::erfc(std::sqrt(x))), 1.0, 1e-4) << x;
  }
}

// The damage's exponents 1 + m/2 (m = 3 and 5) in every range against
// gamma(a + 1, x) = a gamma(a, x) + x**a exp(-x) from gamma(1/2, x) =
// sqrt(pi) erfc(sqrt x); asked in turn, as the segments of one curve are,
// so that the kept complete gamma of the series range serves both.
TEST(Zudgic, HalfIntegerExponentsOfTheDamage) {
  auto closed = [](double a, double x) {
    double g = std::sqrt(kPi) * std::erfc(std::sqrt(x));
    for (double b = 0.5; b < a - 0.25; b += 1.0) g = b * g + std::pow(x, b) * std::exp(-x);
    return g;
  };
  for (int round = 0; round < 2; ++round) {
    for (double x : {0.7, 4.0, 5.5, 9.0, 17.0, 25.0, 31.0}) {
      for (double a : {2.5, 3.5}) {
        double gic = 0;
        int status = -1;
        ZUDGIC(a, x, gic, status);
        EXPECT_EQ(status, 0) << a << " " << x;
        // The series stops at a relative term of 1e-4, the asymptotic form
        // after four terms; the Laguerre rule is good to about ten digits.
        const double tolerance = x <= 5.0 ? 1e-4 : x > 25.0 ? 2e-4 : 1e-9;
        EXPECT_NEAR(gic / closed(a, x), 1.0, tolerance) << a << " " << x;
      }
    }
  }
}

TEST(Zudgic, Statuses) {
  struct Case {
    double a, x;
    int status;
    bool keeps;  // GIC left as it was; otherwise set to 0
  };
  const Case cases[] = {
      {0.0, 1.0, 1, true},                            // a not positive
      {-1.0, 1.0, 1, true},   {1.0, 0.0, 2, true},    // x not positive
      {1.0, -3.0, 2, true},   {1.0, 86.0, 3, false},  // x - (a-1) ln x above 85
      {40.0, 1.0, 7, true},                           // series range, gamma(40) above ZUDGAM's range
      {40.0, 1.5, 7, true},                           // ... again, from the kept complete gamma
      {1e-39, 1.0, 6, true},                          // series range, a below ZUDGAM's range
      {30.0, 20.0, 3, false},                         // a Laguerre exponent above 85
  };
  for (const Case& c : cases) {
    double gic = 7.0;
    int status = -1;
    ZUDGIC(c.a, c.x, gic, status);
    EXPECT_EQ(status, c.status) << c.a << " " << c.x;
    EXPECT_EQ(gic, c.keeps ? 7.0 : 0.0) << c.a << " " << c.x;
  }
}

// The pair gives what two ZUDGIC calls give: the same statuses, the same
// values left or set, and values equal to the last digits, in every range
// and at the range limits, for the damage's half-integers, whole numbers, and
// exponents that are neither (which the pair hands to ZUDGIC).
TEST(ZudgicPair, AgreesWithTwoCalls) {
  const double pairs[][2] = {{3.5, 2.5}, {2.5, 3.5}, {1.5, 2.0}, {7.0, 21.5}, {2.3, 3.5}, {30.0, 2.5}, {40.0, 3.5}};
  // Beyond 200 some pairs are out of range at both arguments (found
  // without the logarithm in a series), others at one or none.
  const double xs[] = {1e-6, 0.2,  1.0,  4.999, 5.0,   5.001, 9.0, 17.0,  25.0, 25.001,
                       31.0, 60.0, 86.0, 200.0, 300.0, 350.0, 1e4, 1e301, 0.0,  -1.0};
  for (const auto& a : pairs) {
    for (double x : xs) {
      double g1 = 7.0, g2 = 7.0, r1 = 7.0, r2 = 7.0;
      int s1 = -1, s2 = -1, t1 = -1, t2 = -1;
      ZudgicPair(a[0], a[1], x, g1, s1, g2, s2);
      ZUDGIC(a[0], x, r1, t1);
      ZUDGIC(a[1], x, r2, t2);
      EXPECT_EQ(s1, t1) << a[0] << " " << x;
      EXPECT_EQ(s2, t2) << a[1] << " " << x;
      EXPECT_NEAR(g1, r1, 1e-14 * std::fabs(r1)) << a[0] << " " << x;
      EXPECT_NEAR(g2, r2, 1e-14 * std::fabs(r2)) << a[1] << " " << x;
      // The Gauss-Laguerre range uses the same products: equal values.
      if (x > 5.0 && x <= 25.0) {
        EXPECT_EQ(g1, r1) << a[0] << " " << x;
        EXPECT_EQ(g2, r2) << a[1] << " " << x;
      }
    }
    // The series of all of them gives what the pair gives at each.
    const size_t n = std::size(xs);
    std::vector<double> g1(n, 7.0), g2(n, 7.0);
    std::vector<int> s1(n, -1), s2(n, -1);
    ZudgicPairs(a[0], a[1], xs, g1, s1, g2, s2);
    for (size_t i = 0; i < n; ++i) {
      double p1 = 7.0, p2 = 7.0;
      int t1 = -1, t2 = -1;
      ZudgicPair(a[0], a[1], xs[i], p1, t1, p2, t2);
      EXPECT_EQ(s1[i], t1) << a[0] << " " << xs[i];
      EXPECT_EQ(s2[i], t2) << a[1] << " " << xs[i];
      EXPECT_EQ(g1[i], p1) << a[0] << " " << xs[i];
      EXPECT_EQ(g2[i], p2) << a[1] << " " << xs[i];
    }
  }
}

}  // namespace
}  // namespace korvel
