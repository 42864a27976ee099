// Gamma function family: Chebyshev series on (1, 2) with recurrence for
// small arguments, Stirling's form with a Chebyshev-fitted correction for
// large ones, and for the complementary incomplete gamma function a choice
// between a continued fraction (large X), Tricomi's incomplete gamma
// function (series or continued fraction) and a series about the negative
// integers.
//
// Accuracy: the series and continued fractions are summed to double
// precision, but a result is only as good as the problem is conditioned.
// Near a pole of gamma (X close to 0 or to a negative integer n) the
// relative error grows like eps / |X - n|: DGAMMA and DLNGAM warn ("half
// precision") once X is within sqrt(eps) of n, relatively, and the digits
// left shrink towards none at the pole itself. In the incomplete gamma
// function, gamma(A, X) = gamma(A) (1 - X**A gstar) cancels for a tiny A and
// for A close to a negative integer: about log10(1 / |h|) digits of the
// bracket h are lost, and DGAMIC (h) and D9LGIT (h*) warn once h falls below
// sqrt(eps). Elsewhere the results carry close to full double precision.
#include "foundation/numerics/constants.h"
#include "foundation/numerics/gamma.h"
#include "foundation/state/module_state.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "foundation/numerics/errors.h"
#include "foundation/numerics/gamma_tables.h"
#include "foundation/numerics/machine.h"

namespace korvel {

namespace {

constexpr double kLnSqrt2Pi = 0.91893853320467274178032973640562;       // ln sqrt(2 pi)
constexpr double kLnSqrtPiOver2 = 0.225791352644727432363097614947441;  // ln sqrt(pi / 2)
constexpr double kEuler = 0.57721566490153286060651209008240;

// First-call values of each routine; a zero marks a value not yet computed.
struct GammaState {
  struct {
    int NGAM = 0;
    double XMIN = 0, XMAX = 0, DXREL = 0;
  } dgamma;
  struct {
    int NALGM = 0;
    double XBIG = 0, XMAX = 0;
  } d9lgmc;
  struct {
    double XMAX = 0, DXREL = 0;
  } dlngam;
  struct {
    double EPS = 0, SQEPS = 0, ALNEPS = 0, BOT = 0;
  } dgamic;
  struct {
    double EPS = 0;
  } d9lgic;
  struct {
    double EPS = 0, SQEPS = 0;
  } d9lgit;
  struct {
    double EPS = 0, BOT = 0;
  } d9gmit, d9gmic;
};

GammaState& State() { return ModuleState<GammaState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// Reports through the error package with the message's exact length.
void Report(std::string_view message, int number, int option) {
  SETERR(message, static_cast<int>(message.size()), number, option);
}

// Fortran AINT: the integer part, as a double.
double Aint(double x) { return std::trunc(x); }

// True when X lies within the relative distance DXREL of the nearest integer.
bool TooNearInteger(double x, double dxrel) { return std::fabs((x - Aint(x - 0.5)) / x) < dxrel; }

}  // namespace

double DCSEVL(double X, std::span<const double> A, int N) {
  if (N < 1) Report("DCSEVL  NUMBER OF TERMS LE 0", 2, 2);
  if (N > 1000) Report("DCSEVL  NUMBER OF TERMS GT 1000", 3, 2);
  if (X < -1.1 || X > 1.1) Report("DCSEVL  X OUTSIDE (-1,+1)", 1, 1);
  assert(static_cast<std::size_t>(N) <= A.size());
  const double twox = 2.0 * X;
  double b0 = 0, b1 = 0, b2 = 0;
  for (int i = N; i >= 1; --i) {
    b2 = b1;
    b1 = b0;
    b0 = twox * b1 - b2 + A[static_cast<std::size_t>(i - 1)];
  }
  return 0.5 * (b0 - b2);
}

int INITDS(std::span<const double> OS, int NOS, float ETA) {
  if (NOS < 1) Report("INITDS  NUMBER OF COEFFICIENTS LT 1", 2, 2);
  assert(static_cast<std::size_t>(NOS) <= OS.size());
  float err = 0.0f;
  int i = NOS;
  for (; i >= 1; --i) {
    err += std::fabs(static_cast<float>(OS[static_cast<std::size_t>(i - 1)]));
    if (err > ETA) break;
  }
  if (i < 1) i = 1;
  if (i == NOS) Report("INITDS  ETA MAY BE TOO SMALL", 1, 2);
  return i;
}

void D9GAML(double& XMIN, double& XMAX) {
  // Newton iterations on Stirling's form: gamma(-XMIN) just above the
  // smallest magnitude, gamma(XMAX) just below the largest.
  const double alnsml = std::log(D1MACH(1));
  XMIN = -alnsml;
  bool found = false;
  for (int i = 1; i <= 10 && !found; ++i) {
    const double xold = XMIN;
    const double xln = std::log(XMIN);
    XMIN = XMIN - XMIN * ((XMIN + 0.5) * xln - XMIN - 0.2258 + alnsml) / (XMIN * xln + 0.5);
    found = std::fabs(XMIN - xold) < 0.005;
  }
  if (!found) Report("D9GAML  UNABLE TO FIND XMIN", 1, 2);
  XMIN = -XMIN + 0.01;

  const double alnbig = std::log(D1MACH(2));
  XMAX = alnbig;
  found = false;
  for (int i = 1; i <= 20 && !found; ++i) {
    const double xold = XMAX;
    const double xln = std::log(XMAX);
    XMAX = XMAX - XMAX * ((XMAX - 0.5) * xln - XMAX + 0.9189 - alnbig) / (XMAX * xln - 0.5);
    found = std::fabs(XMAX - xold) < 0.005;
  }
  if (!found) Report("D9GAML  UNABLE TO FIND XMAX", 2, 2);
  XMAX = XMAX - 0.01;
  XMIN = std::fmax(XMIN, -XMAX + 1.0);
}

double D9LGMC(double X) {
  auto& s = State().d9lgmc;
  if (s.NALGM == 0) {
    s.NALGM = INITDS(ALGMCS, 15, static_cast<float>(D1MACH(3)));
    s.XBIG = 1.0 / std::sqrt(D1MACH(3));
    s.XMAX = std::exp(std::fmin(std::log(D1MACH(2) / 12.0), -std::log(12.0 * D1MACH(1))));
  }
  if (X < 10.0) Report("D9LGMC  X MUST BE GE 10", 1, 2);
  if (X >= s.XMAX) {
    Report("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 2, 1);
    return 0.0;
  }
  if (X >= s.XBIG) return 1.0 / (12.0 * X);
  const double r = 10.0 / X;
  return DCSEVL(2.0 * r * r - 1.0, ALGMCS, s.NALGM) / X;
}

double DGAMMA(double X) {
  auto& s = State().dgamma;
  if (s.NGAM == 0) {
    s.NGAM = INITDS(GAMCS, 42, 0.1f * static_cast<float>(D1MACH(3)));
    D9GAML(s.XMIN, s.XMAX);
    s.DXREL = std::sqrt(D1MACH(4));
  }
  double y = std::fabs(X);
  if (y <= 10.0) {
    // gamma(1 + y) on 0 <= y < 1, then the recurrence up or down to X.
    double n = Aint(X);
    if (X < 0.0) n -= 1.0;
    y = X - n;
    n -= 1.0;
    double value = 0.9375 + DCSEVL(2.0 * y - 1.0, GAMCS, s.NGAM);
    if (n == 0.0) return value;
    if (n > 0.0) {
      for (int i = 1; i <= static_cast<int>(n); ++i) value = (y + i) * value;
      return value;
    }
    const int down = static_cast<int>(-n);
    if (X == 0.0) Report("DGAMMA  X IS 0", 4, 2);
    if (X < 0.0 && X + (down - 2) == 0.0) Report("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
    if (X < -0.5 && TooNearInteger(X, s.DXREL)) {
      Report("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
    }
    for (int i = 1; i <= down; ++i) value = value / (X + (i - 1));
    return value;
  }

  if (X > s.XMAX) Report("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3, 2);
  if (X < s.XMIN) {
    Report("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 2, 1);
    return 0.0;
  }
  const double value = std::exp((y - 0.5) * std::log(y) - y + kLnSqrt2Pi + D9LGMC(y));
  if (X > 0.0) return value;
  if (TooNearInteger(X, s.DXREL)) {
    Report("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 1, 1);
  }
  const double sinpiy = std::sin(kDoublePi * y);
  if (sinpiy == 0.0) Report("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
  return -kDoublePi / (y * sinpiy * value);
}

double DLNGAM(double X) {
  auto& s = State().dlngam;
  if (s.XMAX == 0.0) {
    s.XMAX = D1MACH(2) / std::log(D1MACH(2));
    s.DXREL = std::sqrt(D1MACH(4));
  }
  const double y = std::fabs(X);
  if (y <= 10.0) return std::log(std::fabs(DGAMMA(X)));

  if (y > s.XMAX) Report("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 2, 2);
  if (X > 0.0) return kLnSqrt2Pi + (X - 0.5) * std::log(X) - X + D9LGMC(y);

  const double sinpiy = std::fabs(std::sin(kDoublePi * y));
  if (sinpiy == 0.0) Report("DLNGAM  X IS A NEGATIVE INTEGER", 3, 2);
  if (TooNearInteger(X, s.DXREL)) {
    Report("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
  }
  return kLnSqrtPiOver2 + (X - 0.5) * std::log(y) - X - std::log(sinpiy) - D9LGMC(y);
}

void DLGAMS(double X, double& DLGAM, double& SGNGAM) {
  DLGAM = DLNGAM(X);
  SGNGAM = 1.0;
  if (X > 0.0) return;
  // gamma is negative where the integer part of -X is even.
  if (std::fmod(-Aint(X), 2.0) + 0.1 < 1.0) SGNGAM = -1.0;
}

double D9LGIC(double A, double X, double ALX) {
  auto& s = State().d9lgic;
  if (s.EPS == 0.0) s.EPS = 0.5 * D1MACH(3);
  const double xpa = X + 1.0 - A;
  const double xma = X - 1.0 - A;
  double r = 0.0, p = 1.0, sum = p;
  bool converged = false;
  for (int k = 1; k <= 300 && !converged; ++k) {
    const double fk = k;
    const double t = fk * (A - fk) * (1.0 + r);
    r = -t / ((xma + 2.0 * fk) * (xpa + 2.0 * fk) + t);
    p = r * p;
    sum += p;
    converged = std::fabs(p) < s.EPS * sum;
  }
  if (!converged) Report("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 1, 2);
  return A * ALX - X + std::log(sum / xpa);
}

double D9LGIT(double A, double X, double ALGAP1) {
  auto& s = State().d9lgit;
  if (s.EPS == 0.0) s.EPS = 0.5 * D1MACH(3);
  if (s.SQEPS == 0.0) s.SQEPS = std::sqrt(D1MACH(4));
  if (X <= 0.0 || A < X) Report("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 2, 2);

  const double ax = A + X;
  const double a1x = ax + 1.0;
  double r = 0.0, p = 1.0, sum = p;
  bool converged = false;
  for (int k = 1; k <= 200 && !converged; ++k) {
    const double fk = k;
    const double t = (A + fk) * X * (1.0 + r);
    r = t / ((ax + fk) * (a1x + fk) - t);
    p = r * p;
    sum += p;
    converged = std::fabs(p) < s.EPS * sum;
  }
  if (!converged) Report("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 3, 2);

  const double hstar = 1.0 - X * sum / a1x;
  if (hstar < s.SQEPS) Report("D9LGIT  RESULT LESS THAN HALF PRECISION", 1, 1);
  return -X - ALGAP1 - std::log(hstar);
}

double D9GMIT(double A, double X, double ALGAP1, double SGNGAM, double ALX) {
  auto& s = State().d9gmit;
  if (s.EPS == 0.0) {
    s.EPS = 0.5 * D1MACH(3);
    s.BOT = std::log(D1MACH(1));
  }
  if (X <= 0.0) Report("D9GMIT  X SHOULD BE GT 0", 1, 2);

  // Below -0.5 the series runs in the fractional part AEPS of A and is
  // carried to A by the recurrence in A.
  const double ma = A < 0.0 ? Aint(A - 0.5) : Aint(A + 0.5);
  const double aeps = A - ma;
  const double ae = A < -0.5 ? aeps : A;

  double t = 1.0, te = ae, sum = t;
  bool converged = false;
  for (int k = 1; k <= 200 && !converged; ++k) {
    const double fk = k;
    te = -X * te / fk;
    t = te / (ae + fk);
    sum += t;
    converged = std::fabs(t) < s.EPS * std::fabs(sum);
  }
  if (!converged) Report("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 2, 2);

  if (A >= -0.5) return std::exp(-ALGAP1 + std::log(sum));

  double algs = -DLNGAM(1.0 + aeps) + std::log(sum);
  sum = 1.0;
  const double m = -ma - 1.0;
  t = 1.0;
  for (double k = 1.0; k <= m; k += 1.0) {
    t = X * t / (aeps - (m + 1.0 - k));
    sum += t;
    if (std::fabs(t) < s.EPS * std::fabs(sum)) break;
  }

  algs = -ma * std::log(X) + algs;
  if (sum == 0.0 || aeps == 0.0) return std::exp(algs);

  const double sgng2 = SGNGAM * std::copysign(1.0, sum);
  const double alg2 = -X - ALGAP1 + std::log(std::fabs(sum));
  double value = 0.0;
  if (alg2 > s.BOT) value = sgng2 * std::exp(alg2);
  if (algs > s.BOT) value += std::exp(algs);
  return value;
}

double D9GMIC(double A, double X, double ALX) {
  auto& s = State().d9gmic;
  if (s.EPS == 0.0) {
    s.EPS = 0.5 * D1MACH(3);
    s.BOT = std::log(D1MACH(1));
  }
  if (A > 0.0) Report("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 2, 2);
  if (X <= 0.0) Report("D9GMIC  X MUST BE GT ZERO", 3, 2);

  // The value at the negative integer -M nearest to A.
  const double m = Aint(-(A - 0.5));
  const double fm = m;

  double te = 1.0, t = 1.0, sum = t;
  bool converged = false;
  for (int k = 1; k <= 200 && !converged; ++k) {
    const double fkp1 = k + 1;
    te = -X * te / (fm + fkp1);
    t = te / fkp1;
    sum += t;
    converged = std::fabs(t) < s.EPS * sum;
  }
  if (!converged) Report("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 4, 2);

  double value = -ALX - kEuler + X * sum / (fm + 1.0);
  if (m == 0.0) return value;
  if (m == 1.0) return -value - 1.0 + 1.0 / X;

  te = fm;
  t = 1.0;
  sum = t;
  for (double k = 1.0; k <= m - 1.0; k += 1.0) {
    te = -X * te / k;
    t = te / (fm - k);
    sum += t;
    if (std::fabs(t) < s.EPS * std::fabs(sum)) break;
  }

  for (double k = 1.0; k <= m; k += 1.0) value += 1.0 / k;

  const double sgng = std::fmod(m, 2.0) == 1.0 ? -1.0 : 1.0;
  const double alng = std::log(value) - DLNGAM(fm + 1.0);

  value = 0.0;
  if (alng > s.BOT) value = sgng * std::exp(alng);
  if (sum != 0.0) value += std::copysign(std::exp(-fm * ALX + std::log(std::fabs(sum) / fm)), sum);
  if (value == 0.0 && sum == 0.0) Report("D9GMIC  RESULT UNDERFLOWS", 1, 1);
  return value;
}

double DGAMIC(double A, double X) {
  auto& s = State().dgamic;
  if (s.EPS == 0.0) {
    s.EPS = 0.5 * D1MACH(3);
    s.SQEPS = std::sqrt(D1MACH(4));
    s.ALNEPS = -std::log(D1MACH(3));
    s.BOT = std::log(D1MACH(1));
  }
  if (X < 0.0) Report("DGAMIC  X IS NEGATIVE", 2, 2);
  if (X <= 0.0) {
    if (A <= 0.0) Report("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 3, 2);
    return std::exp(DLNGAM(A + 1.0) - std::log(A));
  }

  const double alx = std::log(X);
  const double sga = A != 0.0 ? std::copysign(1.0, A) : 1.0;
  const double ainta = Aint(A + 0.5 * sga);
  const double aeps = A - ainta;

  // ln of Tricomi's incomplete gamma function, its sign, and ln abs gamma(A + 1)
  // with its sign; a zero Tricomi term is marked by gstarZero.
  double algap1 = 0.0, sgngam = 1.0, alngs = 0.0, sgngs = 1.0;
  bool gstarZero = false;
  if (X < 1.0) {
    if (A <= 0.5 && std::fabs(aeps) <= 0.001) {
      double e = 2.0;
      if (-ainta > 1.0) e = 2.0 * (-ainta + 2.0) / (ainta * ainta - 1.0);
      e = e - alx * std::pow(X, -0.001);
      if (e * std::fabs(aeps) <= s.EPS) return D9GMIC(A, X, alx);
    }
    DLGAMS(A + 1.0, algap1, sgngam);
    const double gstar = D9GMIT(A, X, algap1, sgngam, alx);
    gstarZero = gstar == 0.0;
    if (!gstarZero) {
      alngs = std::log(std::fabs(gstar));
      sgngs = std::copysign(1.0, gstar);
    }
  } else {
    if (A < X) return std::exp(D9LGIC(A, X, alx));
    algap1 = DLNGAM(A + 1.0);
    alngs = D9LGIT(A, X, algap1);
  }

  // gamma(A, X) = gamma(A) (1 - X**A gstar), computed in logarithms.
  double h = 1.0;
  if (!gstarZero) {
    double t = A * alx + alngs;
    if (t > s.ALNEPS) {
      const double sgng = -sgngs * sga * sgngam;
      t = t + algap1 - std::log(std::fabs(A));
      if (t < s.BOT) ERROFF();
      return sgng * std::exp(t);
    }
    if (t > -s.ALNEPS) h = 1.0 - sgngs * std::exp(t);
    if (std::fabs(h) < s.SQEPS) {
      ERROFF();
      Report("DGAMIC  RESULT LT HALF PRECISION", 1, 1);
    }
  }
  const double sgng = std::copysign(1.0, h) * sga * sgngam;
  const double t = std::log(std::fabs(h)) + algap1 - std::log(std::fabs(A));
  if (t < s.BOT) ERROFF();
  return sgng * std::exp(t);
}

void ResetGammaState() { ModuleState<GammaState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

}  // namespace korvel
