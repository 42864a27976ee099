// General Gamma and Ochi-Hubble spectra. Both are closed forms whose
// zeroth moments follow from the substitution u = B w**-N into gamma
// integrals; the coefficients are chosen so that the wave height and the
// period come out as given.
#include "envfat/gengamma.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "envfat/grids.h"
#include "envfat/spectra_work.h"
#include "foundation/numerics/constants.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/gamma.h"
#include "foundation/text/str.h"

namespace korvel {

namespace {

constexpr double kTwoPiDouble = 6.283185307179586;

// A w**-L exp(-B w**-N), with the limit 0 at w = 0 and where w**-L alone
// would overflow against a vanishing exponential.
template <typename Real>
Real PowerExp(Real A, Real B, Real L, Real N, Real w) {
  if (!(w > 0)) return 0;
  const Real e = std::exp(-B * std::pow(w, -N));
  if (e == 0) return 0;
  return A * std::pow(w, -L) * e;
}

}  // namespace

namespace {

// The smallest L of N: (L - 3) / N at least 1E-3, so that gamma((L - 3) / N)
// stays below about 1000. Nearer 3 the closed-form moments are differences
// of incomplete gamma functions far larger than the moments themselves.
double SmallestL(float N) { return 3.0 + 1e-3 * static_cast<double>(N); }

}  // namespace

bool ZuGammaShapeUsable(float L, float N) {
  if (!(N > 0.0f && N <= kZuGammaMaxN && L <= kZuGammaMaxL && (L - 1.0f) / N < 160.0f)) return false;
  // A margin of the rounding of a single-precision L about 3 (its spacing
  // there is 2.4E-7), so that an L typed as the smallest one is taken.
  if (!(static_cast<double>(L) >= SmallestL(N) - 2.5e-7)) return false;
  // The terms as ZUGGSP works them out.
  const float g1 = static_cast<float>(DGAMIC((L - 1.0f) / N, 0.0));
  const float g3 = static_cast<float>(DGAMIC((L - 3.0f) / N, 0.0));
  const auto fine = [](float v) { return v >= 1e-30f && v <= 1e30f; };
  return fine(g1) && fine(g3) && fine(std::pow(g1, (L - 3.0f) / 2.0f)) && fine(std::pow(g3, (L - 1.0f) / 2.0f)) &&
         fine(std::pow(g1 / g3, N / 2.0f));
}

void ZuPutGammaShapeRange(float N) {
  MSGPUT("N must be above 0 and at most 12, L at least 3 + N / 1000 and at most 40");
  // The L of this N: usable from the smallest up to a bound, where a gamma
  // term leaves its range.
  const float first = static_cast<float>(std::ceil(SmallestL(N) * 1000.0 - 1e-6) / 1000.0);
  if (!(N > 0.0f && N <= kZuGammaMaxN) || !ZuGammaShapeUsable(first, N)) {
    MSGADD(0, ".");
    return;
  }
  float lo = first, hi = kZuGammaMaxL;
  if (!ZuGammaShapeUsable(hi, N)) {
    for (int k = 0; k < 40; ++k) {
      const float mid = 0.5f * (lo + hi);
      (ZuGammaShapeUsable(mid, N) ? lo : hi) = mid;
    }
    hi = lo;
  }
  char bound[96];
  // The smallest shown rounded up and the largest rounded down, so that
  // both are themselves usable.
  std::snprintf(bound, sizeof bound, "with N = %g, L from %.3f to %.2f.", static_cast<double>(N),
                static_cast<double>(first), std::floor(static_cast<double>(hi) * 100.0) / 100.0);
  MSGADD(0, ";");
  MSGPUT(bound);
}

void ZuPutUnusableGamma(std::string_view what, float L, float N) {
  MSGPUT(std::string(what) + " has L = " + StrFromFloat(L) + " and N = " + StrFromFloat(N) + ":");
  ZuPutGammaShapeRange(N);
}

void ZUGGCO(double T, double L, double N, double& A, double& B) {
  const double g1 = DGAMMA((L - 1.0) / N);
  const double g3 = DGAMMA((L - 3.0) / N);
  double d = 0.0;
  if (g1 > 0.0 && g3 > 0.0) {
    d = std::exp(((L - 3.0) / 2.0) * std::log(g1) - ((L - 1.0) / 2.0) * std::log(g3));
  } else {
    d = std::pow(g1, (L - 3.0) / 2.0) / std::pow(g3, (L - 1.0) / 2.0);
  }
  const double wz = kTwoPiDouble / T;
  A = (N / 16.0) * d * std::pow(wz, L - 1.0);
  B = std::pow(wz, N) * std::pow(g1 / g3, N / 2.0);
}

void ZUGGSP(int NFRQ, std::span<const float> FRQ, float HS, float TZ, float L, float N, std::span<float> SPEC,
            int& STATUS) {
  const float g1 = static_cast<float>(DGAMIC((L - 1.0f) / N, 0.0));
  const float g3 = static_cast<float>(DGAMIC((L - 3.0f) / N, 0.0));
  const float wz = kSingleTwoPi / TZ;
  const float a = 0.0625f * (HS * HS) * N * std::pow(wz, L - 1.0f) * std::pow(g1, (L - 3.0f) / 2.0f) /
                  std::pow(g3, (L - 1.0f) / 2.0f);
  const float b = std::pow(wz, N) * std::pow(g1 / g3, N / 2.0f);
  for (int i = 0; i < NFRQ; ++i) SPEC[i] = PowerExp(a, b, L, N, FRQ[i]);
}

void ZUOHSP(int NFRQ, std::span<const float> FRQ, float H1, float T1, float L1, float H2, float T2, float L2, float& HS,
            float& TZ, std::span<float> SPEC, int& STATUS) {
  const int n = NFRQ > 0 ? NFRQ : 0;
  SpectraWorkLists& work = SpectraWork();
  std::span<float> second = work.ochi_peak(n);
  std::span<float> x1 = work.ochi_x1(n);
  std::span<float> x2 = work.ochi_x2(n);

  // Sj(w) = Hj**2 / (4 wj gamma(lj)) cj**lj x**-(4 lj + 1) exp(-cj x**-4),
  // x = w / wj, cj = (4 lj + 1) / 4; its zeroth moment is Hj**2 / 16 and its
  // maximum lies at x = 1.
  auto peak = [n, FRQ](float h, float t, float lam, std::span<float> out, std::span<float> x) {
    const float wj = kSingleTwoPi / t;
    const double gam = DGAMIC(lam, 0.0);
    const double c = (4.0 * lam + 1.0) / 4.0;
    const double scale = static_cast<double>(h) * h / (4.0 * wj * gam) * std::pow(c, static_cast<double>(lam));
    for (int i = 0; i < n; ++i) {
      x[i] = FRQ[i] / wj;
      out[i] = static_cast<float>(PowerExp(scale, c, 4.0 * lam + 1.0, 4.0, static_cast<double>(x[i])));
    }
    return wj;
  };
  const float w1 = peak(H1, T1, L1, SPEC, x1);
  const float w2 = peak(H2, T2, L2, second, x2);

  float m01 = 0, m11 = 0, m21 = 0, m41 = 0, hs = 0, tz = 0, eps = 0;
  ZUGRDI(n, x1, x1, SPEC, m01, m11, m21, m41, hs, tz, eps);
  float m02 = 0, m12 = 0, m22 = 0, m42 = 0;
  ZUGRDI(n, x2, x2, second, m02, m12, m22, m42, hs, tz, eps);
  const float m0 = m01 * w1 + m02 * w2;
  const float m2 = m21 * (w1 * w1 * w1) + m22 * (w2 * w2 * w2);
  HS = 4.0f * std::sqrt(m0);
  TZ = m2 > 0.0f ? kSingleTwoPi * std::sqrt(m0 / m2) : 0.0f;  // no spectrum, no period
  for (int i = 0; i < n; ++i) SPEC[i] += second[i];
}

}  // namespace korvel
