// Two-peak spectra. The shape of a peak is
//   x**-N exp(ln(GAM) exp(-(x-1)**2 / (2 sigma**2)) - (N/M) x**-M),
// x = omega T / 2 pi, sigma 0.07 below the peak and 0.09 above; it has its
// maximum at x = 1. The single-precision constants (6.2831855 for 2 pi,
// 0.39999998 for 1 - 0.6, the exponents 0.857 and 0.85714287) are part of
// the results and kept as they stand.
#include "envfat/twopeak.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "envfat/grids.h"
#include "envfat/spectra_work.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/gamma.h"

namespace korvel {

namespace {

// Normalisation of the shape: M (N/M)**((N-1)/M) / gamma((N-1)/M).
float ShapeNorm(float N, float M) {
  // With lower limit 0 the upper incomplete gamma function is the complete one. N must exceed 1 to
  // keep its argument positive. For N = M = 4 the argument is 0.75 and the result 4 / 1.2254 =
  // 3.264, which other routines here use rounded as 3.26.
  const float a = (N - 1.0f) / M;
  const float gam = static_cast<float>(DGAMIC(a, 0.0));
  return M * std::pow(N / M, a) / gam;
}

// The analytic factor of the peak enhancement.
float GammaFactor(float GAM) {
  // Both branches give 1 at GAM = 1. Below 1 the logarithm is negative and its fractional power
  // would be NaN, hence the plain reciprocal.
  if (GAM > 1.0f) return (1.0f + 1.1f * std::pow(std::log(GAM), 1.19f)) / GAM;
  return 1.0f / GAM;
}

// Wind-sea period and the two period ratios of the sea state.
struct Periods {
  // tf divides wind sea from swell. eps_u runs from 0 at TP = tf to 1 at TP = 25, eps_l from 0 at
  // tf to 1 at tl.
  float tf, tl, eps_u, eps_l;
};

// HS must be positive. For HS = 8, tf is 6.6 * 2 = 13.2 and tl is 5.66. The ratios are not limited
// to 0..1 here.
Periods PeriodsOf(float HS, float TP) {
  Periods p{};
  p.tf = 6.6f * std::pow(HS, 0.33333334f);
  p.tl = 2.0f * std::sqrt(HS);
  p.eps_u = (TP - p.tf) / (25.0f - p.tf);
  p.eps_l = (p.tf - TP) / (p.tf - p.tl);
  return p;
}

// Both shares are 1 at TP = tf, where the second peak vanishes, and fall towards 0.6 for swell and
// 0.7 for wind sea. At eps_u = 0.3 the swell share is 0.6 + 0.4 * 0.368 = 0.747.
float SwellShare(float eps_u) { return 0.6f + 0.39999998f * std::exp(-((eps_u / 0.3f) * (eps_u / 0.3f))); }
float WindShare(float eps_l) { return 0.7f + 0.3f * std::exp(-((eps_l / 0.5f) * (eps_l / 0.5f))); }

// Height of the second peak from the share r of the first.
float Remainder(float r, float HS) { return std::sqrt(std::max(0.0f, 1.0f - r * r)) * HS; }

}  // namespace

void ZUTHPR(float HS, float TP, float G, float& H1, float& T1, float& GAM1, float& N1, float& M1, float& G01, float& H2,
            float& T2, float& GAM2, float& N2, float& M2, float& G02, int& STATUS) {
  STATUS = 0;
  const Periods p = PeriodsOf(HS, TP);
  const float n = 0.5f * std::sqrt(HS) + 3.2f;
  // Takes the place of the plain 35 in ZUTHPA: about 80 at HS = 1, approaching 35 as HS grows.
  const float k = 35.0f * (1.0f + 3.5f * std::exp(-HS));
  if (TP > p.tf) {
    const float rs = SwellShare(p.eps_u);
    H1 = rs * HS;
    T1 = TP;
    // The swell branch takes the steepness from HS and tf, the wind-sea branch from H1 and TP.
    GAM1 = k * std::pow(kSingleTwoPi * HS / (G * (p.tf * p.tf)), 0.857f) * (1.0f + 6.0f * p.eps_u);
    N1 = n;
    M1 = 4.0f;
    G01 = ShapeNorm(n, 4.0f);
    // The squares of H1 and H2 add up to HS squared, so the split keeps the total energy: a share
    // of 0.8 leaves 0.6 HS.
    H2 = Remainder(rs, HS);
    GAM2 = 1.0f;
    N2 = n;
    // Rises from 1.2 towards 4 with HS; at HS = 3 it is 2.97. G02 therefore needs its own
    // normalisation, after M2 is set.
    M2 = 4.0f * (1.0f - 0.7f * std::exp(-HS / 3.0f));
    G02 = ShapeNorm(n, M2);
    const float s4 = 0.08f * (1.0f - std::exp(-HS / 3.0f));
    // With no wind-sea height left the base is infinite and T2 comes out 0;
    // ZUTHSP then adds nothing for that peak.
    T2 = std::pow(16.0f * s4 * std::pow(0.4f, n) / (G02 * (H2 * H2)), -1.0f / (n - 1.0f));
    return;
  }
  const float rw = WindShare(p.eps_l);
  H1 = rw * HS;
  T1 = TP;
  GAM1 = k * std::pow(kSingleTwoPi * H1 / (G * (TP * TP)), 0.857f);
  N1 = n;
  M1 = 4.0f;
  G01 = ShapeNorm(n, 4.0f);
  H2 = Remainder(rw, HS);
  // Since TP is at most tf in this branch, the second peak period is at least 2 longer than the
  // first.
  T2 = p.tf + 2.0f;
  GAM2 = 1.0f;
  N2 = n;
  M2 = 4.0f;
  // Both peaks have the same exponents here, so the normalisation is shared.
  G02 = G01;
}

// Same split as ZUTHPR, but with both exponents fixed at 4, the rounded normalisation that belongs
// to them, and no HS-dependent factor on GAM1.
void ZUTHPA(float HS, float TP, float G, float& H1, float& T1, float& GAM1, float& N1, float& M1, float& G01, float& H2,
            float& T2, float& GAM2, float& N2, float& M2, float& G02, int& STATUS) {
  STATUS = 0;
  const Periods p = PeriodsOf(HS, TP);
  if (TP > p.tf) {
    const float rs = SwellShare(p.eps_u);
    H1 = rs * HS;
    GAM1 = 35.0f * std::pow(kSingleTwoPi * HS / (G * (p.tf * p.tf)), 0.857f) * (1.0f + 6.0f * p.eps_u);
    H2 = Remainder(rs, HS);
    // The formula for tf applied to the height left for the second peak.
    T2 = 6.6f * std::pow(H2, 0.33333334f);
  } else {
    const float rw = WindShare(p.eps_l);
    H1 = rw * HS;
    GAM1 = 35.0f * std::pow(kSingleTwoPi * H1 / (G * (TP * TP)), 0.857f);
    H2 = Remainder(rw, HS);
    T2 = p.tf + 2.0f;
  }
  T1 = TP;
  N1 = M1 = N2 = M2 = 4.0f;
  G01 = G02 = 3.26f;
  GAM2 = 1.0f;
}

// Adds one peak to SPEC, so the caller must set SPEC beforehand and call once per peak. GAM must
// be positive for its logarithm.
void ZUTHSP(int FLAG, float H, float T, float GAM, float N, float M, float G0, int NFRQ, std::span<const float> FRQ,
            std::span<float> SPEC, int& STATUS) {
  STATUS = 0;
  float agam = GammaFactor(GAM);
  // H * H / 16 is the area under the spectrum, and T / 2 pi turns the density over x into one over
  // angular frequency. An even FLAG drops this and the peak factor, leaving the shape times G0.
  float e = 0.0625f * (H * H) * T / kSingleTwoPi;
  if (FLAG % 2 == 0) agam = e = 1.0f;
  const float cf = e * agam * G0;
  const float lngam = std::log(GAM);
  const float nm = N / M;
  for (int i = 0; i < NFRQ; ++i) {
    const float x = FRQ[i] * T / kSingleTwoPi;
    if (!(x > 0.0f)) continue;  // the shape tends to 0 at zero frequency
    const float sigma = x < 1.0f ? 0.07f : 0.09f;
    const float d = x - 1.0f;
    // For small x this underflows to 0: x = 0.1 with N = M = 4 gives an exponent near -10000. An
    // infinite x**-N times that 0 would be NaN.
    const float ex = std::exp(lngam * std::exp(-(d * d) / (2.0f * (sigma * sigma))) - nm * std::pow(x, -M));
    if (ex == 0.0f) continue;  // also where x**-N alone would overflow
    SPEC[i] += cf * std::pow(x, -N) * ex;
  }
}

// Rescales SPEC in place to height H and returns the mean period from its moments over x =
// frequency / wp. Because x is relative to the peak, sqrt(m0 / m2) only needs the factor T.
void ZUSPNM(int NFRQ, std::span<const float> FRQ, float H, float T, std::span<float> SPEC, float& TZ, int& STATUS) {
  STATUS = 0;
  const float wp = kSingleTwoPi / T;
  std::span<float> x = SpectraWork().normalised(NFRQ);
  for (int i = 0; i < NFRQ; ++i) x[i] = FRQ[i] / wp;
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hm = 0, tz = 0, epsb = 0;
  ZUGRDI(NFRQ, x, x, SPEC, m0, m1, m2, m4, hm, tz, epsb);
  // This and the test on hm keep the divisions finite for an empty spectrum, whose zeros stay
  // zeros.
  if (m2 <= 0.0f) m2 = 1e-6f;
  TZ = std::sqrt(m0 / m2) * T;
  if (hm <= 0.0f) hm = 1.0f;
  const float ratio = H / hm;
  // Density goes with height squared: if H is twice hm, SPEC is multiplied by 4. Dividing by wp
  // changes from density over x to density over frequency.
  const float r2 = ratio * ratio;
  for (int i = 0; i < NFRQ; ++i) SPEC[i] = SPEC[i] * r2 / wp;
}

void ZUTHPE(float G, float UNUSED, float HS, float TP, float& H1, float& T1, float& GAM1, float& H2, float& T2,
            float& GAM2, int& IWIND) {
  const float tl = 2.0f * std::sqrt(HS);
  const float tf = 6.6f * std::cbrt(HS);
  // Outside tl to 25 both ratios stay at 1, which gives shares of about 0.705 for wind sea and 0.6
  // for swell.
  float eps_l = 1.0f;
  float eps_u = 1.0f;
  if (TP > tl && TP < 25.0f) {
    eps_l = (tf - TP) / (tf - tl);
    eps_u = (TP - tf) / (25.0f - tf);
  }
  if (TP <= tf) {
    const float rw = WindShare(eps_l);
    H1 = rw * HS;
    GAM1 = 35.0f * std::pow(kSingleTwoPi * H1 / (G * (TP * TP)), 0.85714287f);
    T2 = tf + 2.0f;
    H2 = Remainder(rw, HS);
    IWIND = 1;
  } else {
    const float rs = SwellShare(eps_u);
    H1 = rs * HS;
    GAM1 = 35.0f * std::pow(kSingleTwoPi * HS / (G * (tf * tf)), 0.85714287f) * (1.0f + 6.0f * eps_u);
    H2 = Remainder(rs, HS);
    T2 = 6.6f * std::cbrt(H2);
    IWIND = 0;
  }
  T1 = TP;
  GAM2 = 1.0f;
}

// Evaluates one peak with both exponents 4 at the frequencies F1 + i * DF. IUNIT 1 means angular
// frequency: the peak moves up by 2 pi and the density drops by 2 pi, so the area is unchanged.
// IADD 1 adds to SPEC; other values clear it first.
void ZUTHPK(int IUNIT, int IADD, float H, float T, float GAM, float F1, float DF, int NFRQ, std::span<float> SPEC) {
  assert(NFRQ <= static_cast<int>(SPEC.size()));
  float c1 = 0.0625f * (H * H) * T * 3.26f * GammaFactor(GAM);
  if (IADD != 1) std::fill_n(SPEC.begin(), std::max(NFRQ, 0), 0.0f);
  float fp = 1.0f / T;
  if (IUNIT == 1) {
    fp = kSingleTwoPi * fp;
    c1 = c1 / kSingleTwoPi;
  }
  for (int i = 0; i < NFRQ; ++i) {
    const float f = F1 + static_cast<float>(i) * DF;
    if (f <= 0.0f) {
      SPEC[i] = 0.0f;
      continue;
    }
    const float x = f / fp;
    const float sigma = x <= 1.0f ? 0.07f : 0.09f;
    const float y = std::pow(x, -4.0f);
    const float ey = std::exp(-y);
    if (ey == 0.0f) continue;  // also where x**-4 overflows
    const float d = x - 1.0f;
    SPEC[i] += c1 * y * ey * std::pow(GAM, std::exp(-(d * d) / (2.0f * (sigma * sigma))));
  }
}

void ZUTHEQ(float G, int IUNIT, int NFRQ, float F1, float DF, std::span<float> SPEC, float HS, float TP) {
  float h1 = 0, t1 = 0, gam1 = 0, h2 = 0, t2 = 0, gam2 = 0;
  int iwind = 0;
  ZUTHPE(G, 0.0f, HS, TP, h1, t1, gam1, h2, t2, gam2, iwind);
  // The first peak must come first, since IADD 0 clears SPEC before the second is added below.
  ZUTHPK(IUNIT, 0, h1, TP, gam1, F1, DF, NFRQ, SPEC);
  // A swell share of 1 leaves h2 and t2 at 0, and 1 / t2 would be infinite. The negated test also
  // stops on NaN.
  if (!(t2 >= 1e-12f)) return;
  float c2 = 0.0625f * (h2 * h2) * t2 * 3.26f;
  float fp = 1.0f / t2;
  if (IUNIT == 1) {
    c2 = c2 / kSingleTwoPi;
    fp = kSingleTwoPi * fp;
  }
  for (int i = 0; i < NFRQ; ++i) {
    const float f = F1 + static_cast<float>(i) * DF;
    if (f <= 0.0f) {
      SPEC[i] = 0.0f;
      continue;
    }
    const float y = std::pow(f / fp, -4.0f);
    // The limit skips frequencies below about 0.376 of the peak, where exp(-y) is under 2e-22, and
    // also an infinite y, which would give NaN.
    if (y <= 50.0f) SPEC[i] += c2 * y * std::exp(-y);
  }
}

}  // namespace korvel
