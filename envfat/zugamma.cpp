// Gamma and upper incomplete gamma function with status codes. The Gauss-
// Laguerre rule of the middle range is made once by the foundation's
// Golub-Welsch routine (weight exp(-t) on (0, infinity), 20 nodes from
// 0.0705398897 to 66.5244165) when first asked for and kept in the module's
// state.
#include "envfat/zugamma.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/numerics/quadrature.h"
#include "foundation/state/module_state.h"

namespace korvel {

namespace {

constexpr int kLaguerreNodes = 20;

struct LaguerreRule {
  bool made = false;
  std::array<double, kLaguerreNodes> t{};
  std::array<double, kLaguerreNodes> w{};
  std::array<double, kLaguerreNodes> lnw{};  // ln of the weights
};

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
  if (!(h >= 0.0) || h > kLargestHalfPower) return -1;
  const int k = static_cast<int>(h);
  return static_cast<double>(k) == h ? k : -1;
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

// y**(k/2) as HalfIntegerPower gives it, with R = sqrt(y) given.
inline double HalfIntegerPowerOfRoot(double y, double r, int k) {
  double p = (k & 1) != 0 ? r : 1.0;
  double base = y;
  for (int n = k >> 1; n > 0; n >>= 1) {
    if ((n & 1) != 0) p *= base;
    base *= base;
  }
  return p;
}

#if defined(__SSE2__)
// HalfIntegerPowerOfRoot of K fixed at compile time for both lanes of Y
// and R: the same products in the same order.
template <int K>
inline __m128d HalfPowerOfRoot(__m128d y, __m128d r) {
  __m128d p = (K & 1) != 0 ? r : _mm_set1_pd(1.0);
  __m128d base = y;
  for (int n = K >> 1; n > 0; n >>= 1) {
    if ((n & 1) != 0) p = _mm_mul_pd(p, base);
    base = _mm_mul_pd(base, base);
  }
  return p;
}
#endif

// The complete gamma function of the series branch, kept for the arguments
// asked last: a damage evaluation asks the same one or two arguments (the
// segments of one S-N curve) for sea state after sea state.
struct GammaMemo {
  double a[2] = {-1.0, -1.0};
  double gam[2] = {0.0, 0.0};
  int status[2] = {0, 0};
  int next = 0;
};

struct PairGammas {
  double a[2] = {-1.0, -1.0};
  double gam[2] = {0.0, 0.0};
  int status[2] = {0, 0};
};

// The half powers 2(A - 1) of the pair ZudgicPair was asked last: a damage
// evaluation asks one pair sea state after sea state.
struct HalfPowers {
  double a1 = -1.0, a2 = -1.0;
  int k1 = -1, k2 = -1;
};

// What the module keeps from one call to the next: values worked out once
// and kept for the calls that ask for them again. A reset clears them; they
// are worked out again when next asked for.
struct GammaState {
  LaguerreRule rule;
  GammaMemo memo;
  PairGammas pair;
  HalfPowers halfPowers;
};

GammaState& GammaCaches() { return ModuleState<GammaState, Lifetime::Program, ResetLayer::Environment>::Get(); }

const LaguerreRule& Laguerre() {
  LaguerreRule& rule = GammaCaches().rule;
  if (!rule.made) {
    std::array<double, kLaguerreNodes> b{};
    GAUSSQ(6, kLaguerreNodes, 0.0, 0.0, 0, {}, b, rule.t, rule.w);
    for (int i = 0; i < kLaguerreNodes; ++i) rule.lnw[i] = std::log(rule.w[i]);
    rule.made = true;
  }
  return rule;
}

void MemoisedGamma(double A, double& GAM, int& STATUS) {
  GammaMemo& memo = GammaCaches().memo;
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

// The series branch of ZudgicPair (X at most 5) for the arguments inside
// the range check (IN1, IN2), EX = exp(-X), PAIR their complete gammas;
// K1 and K2 the half powers 2(A - 1) when fixed at compile time (those of
// the slopes 5 and 3, the common two-slope curve, so that the powers'
// products are spelled out), -1 when K1 and K2 are taken.
template <int K1 = -1, int K2 = -1>
void PairSeries(double A1, double A2, int k1, int k2, double X, double ex, bool in1, bool in2, const PairGammas& pair,
                double& G1, int& S1, double& G2, int& S2) {
  if constexpr (K1 >= 0) k1 = K1;
  if constexpr (K2 >= 0) k2 = K2;
  // The two series side by side, each term for term as ZUDGIC sums it
  // and stopped by its own test.
  double ser1 = 1.0, ser2 = 1.0;
  double term1 = 1.0, term2 = 1.0;
  bool more1 = in1, more2 = in2;
  int n = 1;
#if defined(__SSE2__)
  // While both go on, both in one vector of two doubles: each lane the
  // products, quotients and sums of its own series. The first test that
  // stops a lane ends the vector; the other lane goes on alone below.
  if (more1 && more2) {
    const __m128d one = _mm_set1_pd(1.0), x = _mm_set1_pd(X);
    const __m128d tolerance = _mm_set1_pd(1e-4), tiny = _mm_set1_pd(1e-35);
    __m128d sers = one, terms = one;
    // A + n, stepped by 1: A is a whole or half number below 22 here, so
    // that every step is exact and gives A + n as the sum would.
    __m128d den = _mm_add_pd(_mm_set_pd(A2, A1), one);
    for (; n <= 200; ++n, den = _mm_add_pd(den, one)) {
      terms = _mm_mul_pd(terms, _mm_div_pd(x, den));
      sers = _mm_add_pd(sers, terms);
      // term < 1e-4 ser or term < 1e-35 as one test against the larger of
      // the two, which is 1e-35 when 1e-4 ser is not a number (the second
      // operand of the maximum is taken then).
      const int stop = _mm_movemask_pd(_mm_cmplt_pd(terms, _mm_max_pd(_mm_mul_pd(tolerance, sers), tiny)));
      if (__builtin_expect(stop != 0, 0)) {
        more1 = (stop & 1) == 0, more2 = (stop & 2) == 0;
        break;
      }
    }
    if (n > 200) more1 = more2 = false;
    ++n;
    term1 = _mm_cvtsd_f64(terms), term2 = _mm_cvtsd_f64(_mm_unpackhi_pd(terms, terms));
    ser1 = _mm_cvtsd_f64(sers), ser2 = _mm_cvtsd_f64(_mm_unpackhi_pd(sers, sers));
  }
#endif
  // Each series still going, on its own, term for term as above.
  for (int i = n; more1 && i <= 200; ++i) {
    term1 *= X / (A1 + i);
    ser1 += term1;
    if (term1 < 1e-4 * ser1 || term1 < 1e-35) more1 = false;
  }
  for (int i = n; more2 && i <= 200; ++i) {
    term2 *= X / (A2 + i);
    ser2 += term2;
    if (term2 < 1e-4 * ser2 || term2 < 1e-35) more2 = false;
  }
  const double rx = std::sqrt(X);
  const auto finish = [&](int which, double A, int k, double ser, double& GIC, int& STATUS) {
    const double gam = pair.gam[which];
    const int gstat = pair.status[which];
    if (gstat != 0) {
      STATUS = gstat + 5;
      return;
    }
    // X**A exp(-X) with 2A = k + 2.
    GIC = gam - ser * (ex * HalfIntegerPowerOfRoot(X, rx, k + 2)) / A;
    STATUS = 0;
  };
  if (in1) finish(0, A1, k1, ser1, G1, S1);
  if (in2) finish(1, A2, k2, ser2, G2, S2);
}

// The values of the middle range from the node sums SUM1 and SUM2 of the
// arguments inside the range check (IN1, IN2): 0 with status 3 where a term
// passed the limit (OVER1, OVER2), else EX times the sum.
inline void TakeLaguerreSums(bool in1, bool in2, bool over1, bool over2, double sum1, double sum2, double ex,
                             double& G1, int& S1, double& G2, int& S2) {
  if (in1) {
    G1 = over1 ? 0.0 : ex * sum1;
    S1 = over1 ? 3 : 0;
  }
  if (in2) {
    G2 = over2 ? 0.0 : ex * sum2;
    S2 = over2 ? 3 : 0;
  }
}

// The middle range of ZudgicPair (5 < X <= 25) for the arguments inside the
// range check (IN1, IN2) of half powers K1 and K2 (fixed at compile time as
// in PairSeries, or taken), EX = exp(-X).
template <int K1 = -1, int K2 = -1>
void PairLaguerre(int k1, int k2, double X, double ex, bool in1, bool in2, double& G1, int& S1, double& G2, int& S2) {
  if constexpr (K1 >= 0) k1 = K1;
  if constexpr (K2 >= 0) k2 = K2;
  // The middle range: the terms of both sums from one square root per node,
  // each sum in ZUDGIC's order.
  // The powers are formed node by node in HalfIntegerPower's order of
  // products, a whole array of nodes per step.
  const LaguerreRule& rule = Laguerre();
  if constexpr (K1 >= 0 && K2 >= 0) {
    // Half powers fixed at compile time: each node's two powers from one
    // square root, in HalfIntegerPower's order of products (spelled out),
    // the terms of all nodes first, then the sums in ZUDGIC's order.
    // Two nodes at a time in a vector of two doubles where there is one:
    // each lane the same operations.
    double term1[kLaguerreNodes], term2[kLaguerreNodes];
    bool over1 = false, over2 = false;
    int i = 0;
#if defined(__SSE2__)
    const __m128d x = _mm_set1_pd(X), limit = _mm_set1_pd(kTermLimit);
    __m128d high1 = _mm_setzero_pd(), high2 = _mm_setzero_pd();
    for (; i + 2 <= kLaguerreNodes; i += 2) {
      const __m128d y = _mm_add_pd(_mm_loadu_pd(rule.t.data() + i), x);
      const __m128d r = _mm_sqrt_pd(y);
      const __m128d w = _mm_loadu_pd(rule.w.data() + i);
      const __m128d t1 = _mm_mul_pd(w, HalfPowerOfRoot<K1>(y, r));
      const __m128d t2 = _mm_mul_pd(w, HalfPowerOfRoot<K2>(y, r));
      _mm_storeu_pd(term1 + i, t1);
      _mm_storeu_pd(term2 + i, t2);
      high1 = _mm_or_pd(high1, _mm_cmpgt_pd(t1, limit));
      high2 = _mm_or_pd(high2, _mm_cmpgt_pd(t2, limit));
    }
    over1 = _mm_movemask_pd(high1) != 0;
    over2 = _mm_movemask_pd(high2) != 0;
#endif
    for (; i < kLaguerreNodes; ++i) {
      const double y = rule.t[i] + X;
      const double r = std::sqrt(y);
      term1[i] = rule.w[i] * HalfIntegerPowerOfRoot(y, r, K1);
      term2[i] = rule.w[i] * HalfIntegerPowerOfRoot(y, r, K2);
      over1 = over1 || term1[i] > kTermLimit;
      over2 = over2 || term2[i] > kTermLimit;
    }
    double sum1 = 0.0, sum2 = 0.0;
    for (int j = 0; j < kLaguerreNodes; ++j) {
      sum1 += term1[j];
      sum2 += term2[j];
    }
    TakeLaguerreSums(in1, in2, over1, over2, sum1, sum2, ex, G1, S1, G2, S2);
    return;
  }
  double y[kLaguerreNodes], r[kLaguerreNodes], p1[kLaguerreNodes], p2[kLaguerreNodes], base[kLaguerreNodes];
  for (int i = 0; i < kLaguerreNodes; ++i) {
    y[i] = rule.t[i] + X;
    r[i] = std::sqrt(y[i]);
  }
  const auto powers = [&](int k, double* p) {
    for (int i = 0; i < kLaguerreNodes; ++i) {
      p[i] = (k & 1) != 0 ? r[i] : 1.0;
      base[i] = y[i];
    }
    for (int n = k >> 1; n > 0; n >>= 1) {
      if ((n & 1) != 0)
        for (int i = 0; i < kLaguerreNodes; ++i) p[i] *= base[i];
      for (int i = 0; i < kLaguerreNodes; ++i) base[i] *= base[i];
    }
  };
  powers(k1, p1);
  powers(k2, p2);
  double sum1 = 0.0, sum2 = 0.0;
  bool over1 = false, over2 = false;
  for (int i = 0; i < kLaguerreNodes; ++i) {
    const double term1 = rule.w[i] * p1[i];
    const double term2 = rule.w[i] * p2[i];
    over1 = over1 || term1 > kTermLimit;
    over2 = over2 || term2 > kTermLimit;
    sum1 += term1;
    sum2 += term2;
  }
  TakeLaguerreSums(in1, in2, over1, over2, sum1, sum2, ex, G1, S1, G2, S2);
}

// The asymptotic range of ZudgicPair (X > 25) for the arguments inside the
// range check (IN1, IN2) of half powers K1 and K2, EX = exp(-X).
void PairAsymptotic(double A1, double A2, int k1, int k2, double X, double ex, bool in1, bool in2, double& G1, int& S1,
                    double& G2, int& S2) {
  const double rx = std::sqrt(X);
  const auto asymptotic = [&](double A, int k, double& GIC, int& STATUS) {
    const double a1 = A - 1.0;
    const double a2 = A - 2.0;
    const double a3 = A - 3.0;
    GIC = ex * HalfIntegerPowerOfRoot(X, rx, k) * (1.0 + a1 / X + a1 * a2 / (X * X) + a1 * a2 * a3 / (X * X * X));
    STATUS = 0;
  };
  if (in1) asymptotic(A1, k1, G1, S1);
  if (in2) asymptotic(A2, k2, G2, S2);
}

// The complete gammas of the pair asked last, as MemoisedGamma gives them: a
// damage evaluation asks one pair sea state after sea state.
PairGammas& PairGammasOf(double A1, double A2) {
  PairGammas& pair = GammaCaches().pair;
  if (!(pair.a[0] == A1 && pair.a[1] == A2)) {
    pair.a[0] = A1, pair.a[1] = A2;
    MemoisedGamma(A1, pair.gam[0], pair.status[0]);
    MemoisedGamma(A2, pair.gam[1], pair.status[1]);
  }
  return pair;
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

void ZudgicPair(double A1, double A2, double X, double& G1, int& S1, double& G2, int& S2) {
  HalfPowers& last = GammaCaches().halfPowers;
  if (!(A1 == last.a1 && A2 == last.a2)) {
    last.a1 = A1, last.a2 = A2;
    last.k1 = HalfPower(A1), last.k2 = HalfPower(A2);
  }
  const int k1 = last.k1, k2 = last.k2;
  if (k1 < 0 || k2 < 0 || !(X > 0.0)) {
    ZUDGIC(A1, X, G1, S1);
    ZUDGIC(A2, X, G2, S2);
    return;
  }
  // Both A are at least 1 here: only the range check can refuse them. With
  // a = A - 1 from 0 to 20, t = X - a ln X lies within (-40, 84) wherever
  // a / 83 <= X <= 80 (below 1, ln(1/X) <= 1/X - 1 bounds it; from 1 to
  // 80, t <= X and t >= a - a ln a), far inside the limit on both sides:
  // there the check passes without the logarithm, as it would with it.
  bool in1 = true, in2 = true;
  if (!(X <= 80.0 && 83.0 * X >= std::max(A1, A2) - 1.0)) {
    const double lnx = std::log(X);
    const double t1 = X - (A1 - 1.0) * lnx, t2 = X - (A2 - 1.0) * lnx;
    in1 = !(t1 > kExponentLimit || t1 < -kExponentLimit);
    in2 = !(t2 > kExponentLimit || t2 < -kExponentLimit);
    if (!in1) G1 = 0.0, S1 = 3;
    if (!in2) G2 = 0.0, S2 = 3;
    if (!in1 && !in2) return;
  }
  const double ex = std::exp(-X);
  if (X > 25.0) {
    PairAsymptotic(A1, A2, k1, k2, X, ex, in1, in2, G1, S1, G2, S2);
    return;
  }
  if (X <= 5.0) {
    PairGammas& pair = PairGammasOf(A1, A2);
    PairSeries(A1, A2, k1, k2, X, ex, in1, in2, pair, G1, S1, G2, S2);
    return;
  }
  PairLaguerre(k1, k2, X, ex, in1, in2, G1, S1, G2, S2);
}

void ZudgicPairs(double A1, double A2, std::span<const double> X, std::span<double> G1, std::span<int> S1,
                 std::span<double> G2, std::span<int> S2) {
  const size_t n = X.size();
  const int k1 = HalfPower(A1), k2 = HalfPower(A2);
  if (k1 < 0 || k2 < 0) {
    for (size_t i = 0; i < n; ++i) ZudgicPair(A1, A2, X[i], G1[i], S1[i], G2[i], S2[i]);
    return;
  }
  // The series branch inside the range check, where most of the damage's
  // arguments fall, without the calls; the rest as ZudgicPair takes them.
  const PairGammas& pair = PairGammasOf(A1, A2);
  const double amax = std::max(A1, A2) - 1.0;
  // Likewise the middle range, inside the range check wherever the series'
  // is (a at most 20), and the asymptotic range up to X = 80.
  // Beyond X = 25 an X so large that X - (A - 1) ln X passes the limit
  // for both arguments, by a bound above ln X from the exponent of X
  // (ln X < (e + 1) ln 2 for X below 2**(e + 1)) with room for the
  // roundings: both values are out of range, found without the logarithm.
  const double amin = std::min(A1, A2) - 1.0;
  const auto beyond = [&](double x) {
    const int e = std::ilogb(x);
    return x - amax * (static_cast<double>(e + 1) * 0.6931471805599453) > kExponentLimit + 1e-6 * x &&
           x - amin * (static_cast<double>(e + 1) * 0.6931471805599453) > kExponentLimit + 1e-6 * x;
  };
  const auto all = [&](auto series, auto laguerre) {
    for (size_t i = 0; i < n; ++i) {
      const double x = X[i];
      if (x > 0.0 && x <= 5.0 && 83.0 * x >= amax) {
        series(A1, A2, k1, k2, x, std::exp(-x), true, true, pair, G1[i], S1[i], G2[i], S2[i]);
      } else if (x > 5.0 && x <= 25.0 && 83.0 * x >= amax) {
        laguerre(k1, k2, x, std::exp(-x), true, true, G1[i], S1[i], G2[i], S2[i]);
      } else if (x > 25.0 && x <= 80.0 && 83.0 * x >= amax) {
        PairAsymptotic(A1, A2, k1, k2, x, std::exp(-x), true, true, G1[i], S1[i], G2[i], S2[i]);
      } else if (x > 200.0 && x < 1e300 && amin >= 0.0 && beyond(x)) {
        G1[i] = 0.0, S1[i] = 3;
        G2[i] = 0.0, S2[i] = 3;
      } else {
        ZudgicPair(A1, A2, x, G1[i], S1[i], G2[i], S2[i]);
      }
    }
  };
  if (k1 == 5 && k2 == 3) {
    all([](auto&&... v) { PairSeries<5, 3>(v...); }, [](auto&&... v) { PairLaguerre<5, 3>(v...); });
  } else {
    all([](auto&&... v) { PairSeries<>(v...); }, [](auto&&... v) { PairLaguerre<>(v...); });
  }
}

}  // namespace korvel
