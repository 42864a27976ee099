// Gamma and upper incomplete gamma function with status codes. The Gauss-
// Laguerre rule of the middle range is made once by the foundation's
// Golub-Welsch routine (weight exp(-t) on (0, infinity), 20 nodes from
// 0.0705398897 to 66.5244165) and kept for the rest of the run.
#include "envfat/zugamma.h"

#include <array>
#include <cmath>

#include "foundation/numerics/quadrature.h"

namespace korvel {

namespace {

constexpr int kLaguerreNodes = 20;

struct LaguerreRule {
  bool made = false;
  std::array<double, kLaguerreNodes> t{};
  std::array<double, kLaguerreNodes> w{};
  std::array<double, kLaguerreNodes> lnw{};  // ln of the weights
};

LaguerreRule& Laguerre() {
  static LaguerreRule rule;
  if (!rule.made) {
    std::array<double, kLaguerreNodes> b{};
    GAUSSQ(6, kLaguerreNodes, 0.0, 0.0, 0, {}, b, rule.t, rule.w);
    for (int i = 0; i < kLaguerreNodes; ++i) rule.lnw[i] = std::log(rule.w[i]);
    rule.made = true;
  }
  return rule;
}

// An exponent beyond this gives a result outside the range the callers keep.
constexpr double kExponentLimit = 85.0;
// exp(kExponentLimit): the same limit for a term computed without its
// logarithm.
const double kTermLimit = std::exp(kExponentLimit);

// The largest power 2(A - 1) taken by products and a square root; the
// damage's exponents are half-integers 1 + m/2 of small inverse slopes m.
constexpr int kLargestHalfPower = 40;

// 2(A - 1) when it is a whole number from 0 to kLargestHalfPower, else -1.
int HalfPower(double A) {
  const double h = 2.0 * (A - 1.0);
  if (!(h >= 0.0) || h > kLargestHalfPower || h != std::floor(h)) return -1;
  return static_cast<int>(h);
}

// y**(k/2) by products and, for odd k, one square root.
inline double HalfIntegerPower(double y, int k) {
  double p = (k & 1) != 0 ? std::sqrt(y) : 1.0;
  double base = y;
  for (int n = k >> 1; n > 0; n >>= 1) {
    if ((n & 1) != 0) p *= base;
    base *= base;
  }
  return p;
}

// The complete gamma function of the series branch, kept for the arguments
// asked last: a damage evaluation asks the same one or two arguments (the
// segments of one S-N curve) for sea state after sea state.
struct GammaMemo {
  double a[2] = {-1.0, -1.0};
  double gam[2] = {0.0, 0.0};
  int status[2] = {0, 0};
  int next = 0;
};

void MemoisedGamma(double A, double& GAM, int& STATUS) {
  static GammaMemo memo;
  for (int i = 0; i < 2; ++i) {
    if (memo.a[i] == A) {
      GAM = memo.gam[i];
      STATUS = memo.status[i];
      return;
    }
  }
  GAM = 0.0;
  ZUDGAM(A, GAM, STATUS);
  const int i = memo.next;
  memo.a[i] = A, memo.gam[i] = GAM, memo.status[i] = STATUS;
  memo.next = 1 - i;
}

}  // namespace

void ZUDGAM(double X, double& GAM, int& STATUS) {
  if (X < 1e-38) {
    STATUS = 1;
    return;
  }
  if (X > 34.0) {
    STATUS = 2;
    return;
  }
  STATUS = 0;
  double p = 1.0;
  while (X < 5.0) {
    p *= X;
    X += 1.0;
  }
  const double x2 = X * X;
  const double x3 = x2 * X;
  const double x5 = x3 * x2;
  const double x7 = x5 * x2;
  const double x9 = x7 * x2;
  const double ss =
      1.0 / (12.0 * X) - 1.0 / (360.0 * x3) + 1.0 / (1260.0 * x5) - 1.0 / (1680.0 * x7) + 1.0 / (1188.0 * x9);
  GAM = 2.506628274631 * std::exp((X - 0.5) * std::log(X) - X + ss) / p;
}

void ZUDGIC(double A, double X, double& GIC, int& STATUS) {
  if (A <= 0.0) {
    STATUS = 1;
    return;
  }
  if (X <= 0.0) {
    STATUS = 2;
    return;
  }
  const double lnx = std::log(X);
  const double t = X - (A - 1.0) * lnx;
  if (t > kExponentLimit || t < -kExponentLimit) {
    GIC = 0.0;
    STATUS = 3;
    return;
  }
  if (X > 25.0) {
    const double a1 = A - 1.0;
    const double a2 = A - 2.0;
    const double a3 = A - 3.0;
    GIC = std::exp(-t) * (1.0 + a1 / X + a1 * a2 / (X * X) + a1 * a2 * a3 / (X * X * X));
    STATUS = 0;
    return;
  }
  if (X <= 5.0) {
    // Lower function gamma(A) - GIC = X**A exp(-X) / A * SER.
    double ser = 1.0;
    double term = 1.0;
    for (int n = 1; n <= 200; ++n) {
      term *= X / (A + n);
      ser += term;
      if (term < 1e-4 * ser || term < 1e-35) break;
    }
    double gam = 0.0;
    int gstat = 0;
    MemoisedGamma(A, gam, gstat);
    if (gstat != 0) {
      STATUS = gstat + 5;
      return;
    }
    GIC = gam - ser * std::exp(A * lnx - X) / A;
    STATUS = 0;
    return;
  }
  const LaguerreRule& rule = Laguerre();
  double sum = 0.0;
  if (const int k = HalfPower(A); k >= 0) {
    // w (t + X)**(A - 1) by products: the same terms as exp((A - 1)
    // ln(t + X) + ln w) to the last digits, without a logarithm and an
    // exponential per node.
    for (int i = 0; i < kLaguerreNodes; ++i) {
      const double term = rule.w[i] * HalfIntegerPower(rule.t[i] + X, k);
      if (term > kTermLimit) {
        GIC = 0.0;
        STATUS = 3;
        return;
      }
      sum += term;
    }
    GIC = std::exp(-X) * sum;
    STATUS = 0;
    return;
  }
  for (int i = 0; i < kLaguerreNodes; ++i) {
    const double e = (A - 1.0) * std::log(rule.t[i] + X) + rule.lnw[i];
    if (e > kExponentLimit) {
      GIC = 0.0;
      STATUS = 3;
      return;
    }
    sum += std::exp(e);
  }
  GIC = std::exp(-X) * sum;
  STATUS = 0;
}

}  // namespace korvel
