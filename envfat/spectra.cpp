// Wave spectrum formulas by shape code. The JONSWAP shape integrals
//   M0n = integral x**-5 f(x) dx,  M2n = integral x**-3 f(x) dx,
//   f(x) = exp(ln(GAMMA) exp(-(x-1)**2 / (2 sigma**2)) - 1.25 x**-4),
// tie the Phillips constant and the peak frequency to HS and TZ; they are
// computed in double precision by a 60-point Gauss-Legendre rule on
// [0.6, 4] plus the Pierson-Moskowitz tail above 4, and cached under the
// peak factor and the two widths, so that a scatter diagram run with one
// JONSWAP shape computes them once.
#include "envfat/spectra.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "envfat/spectra_work.h"
#include "envfat/twopeak.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/quadrature.h"
#include "foundation/state/module_state.h"

namespace korvel {

SpectraWorkLists& SpectraWork() {
  return ModuleState<SpectraWorkLists, Lifetime::Model, ResetLayer::Environment>::Get();
}

namespace {

constexpr int kGaussNodes = 60;

struct JonswapIntegrals {
  // Gauss-Legendre rule on (-1, 1), made at the first JONSWAP evaluation.
  bool have_rule = false;
  std::array<double, kGaussNodes> t{}, w{};
  // The integrals and the key they belong to.
  bool have_key = false;
  double m0n = 0.0, m2n = 0.0;
  float gamma = 0.0f, siga = 0.0f, sigb = 0.0f;
  int computations = 0;
};

JonswapIntegrals& JonswapState() {
  return ModuleState<JonswapIntegrals, Lifetime::Model, ResetLayer::Environment>::Get();
}

double PeakShape(double x, double lngam, double siga, double sigb) {
  const double sigma = x < 1.0 ? siga : sigb;
  const double d = x - 1.0;
  return std::exp(lngam * std::exp(-(d * d) / (2.0 * sigma * sigma)) - 1.25 / ((x * x) * (x * x)));
}

// M0n and M2n for the peak factor and widths, from the cache when all three
// lie within 1e-5 of the previous call's; the key becomes this call's.
void ShapeIntegrals(float GAMMA, float SIGA, float SIGB, double& m0n, double& m2n) {
  JonswapIntegrals& s = JonswapState();
  const bool reuse = s.have_key && std::fabs(GAMMA - s.gamma) < 1e-5f && std::fabs(SIGA - s.siga) < 1e-5f &&
                     std::fabs(SIGB - s.sigb) < 1e-5f;
  if (!reuse) {
    if (!s.have_rule) {
      std::array<double, kGaussNodes> b{};
      GAUSSQ(1, kGaussNodes, 0.0, 0.0, 0, {}, b, s.t, s.w);
      s.have_rule = true;
    }
    const double lngam = std::log(static_cast<double>(GAMMA));
    double sum0 = 0.0, sum2 = 0.0;
    for (int i = 0; i < kGaussNodes; ++i) {
      const double x = 1.7 * s.t[i] + 2.3;
      const double f = PeakShape(x, lngam, SIGA, SIGB);
      const double x3 = x * x * x;
      sum0 += s.w[i] * f / (x3 * x * x);
      sum2 += s.w[i] * f / x3;
    }
    // Pierson-Moskowitz tails from x = 4 to infinity (-0.0048828125 is
    // -1.25 / 4**4).
    s.m0n = 1.7 * sum0 + 0.2 * (1.0 - std::exp(-0.0048828125));
    s.m2n = 1.7 * sum2 + 0.031199211875597637;
    ++s.computations;
  }
  s.have_key = true;
  s.gamma = GAMMA;
  s.siga = SIGA;
  s.sigb = SIGB;
  m0n = s.m0n;
  m2n = s.m2n;
}

// Frequencies below a tenth of the reference get 0; shape(x, w) gives the
// density from the normalised and the angular frequency.
template <typename Shape>
void SinglePeak(int NFRQ, std::span<const float> FRQ, std::span<float> SPEC, float wref, Shape shape) {
  for (int i = 0; i < NFRQ; ++i) {
    const float x = FRQ[i] / wref;
    SPEC[i] = x < 0.1f ? 0.0f : shape(x, FRQ[i]);
  }
}

void Jonswap(int NFRQ, std::span<const float> FRQ, std::span<float> SPEC, float ALPHA, float WP, float GAMMA,
             float SIGA, float SIGB, float G) {
  const float lngam = std::log(GAMMA);
  const float c = ALPHA * (G * G);
  SinglePeak(NFRQ, FRQ, SPEC, WP, [&](float x, float w) {
    const float sigma = x < 1.0f ? SIGA : SIGB;
    const float d = x - 1.0f;
    const float w2 = w * w;
    const float f = std::exp(lngam * std::exp(-(d * d) / (2.0f * (sigma * sigma))) - 1.25f / ((x * x) * (x * x)));
    return c / (w2 * w2 * w) * f;
  });
}

void Zero(int NFRQ, std::span<float> a) { std::fill_n(a.begin(), NFRQ, 0.0f); }

void Add(int NFRQ, std::span<float> to, std::span<const float> from) {
  for (int i = 0; i < NFRQ; ++i) to[i] += from[i];
}

}  // namespace

void ZUSPEV(int ISHAPE, int NFRQ, std::span<const float> FRQ, std::span<float> SPEC, float& HS, float& TZ, float& ALPHA,
            float& WP, float U, float GAMMA, float SIGA, float SIGB, float G, int& STATUS) {
  switch (ISHAPE) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 12: break;
    default: STATUS = -1; return;
  }
  NFRQ = std::max(NFRQ, 0);
  assert(static_cast<int>(FRQ.size()) >= NFRQ && static_cast<int>(SPEC.size()) >= NFRQ);

  if (ISHAPE == 1) {
    // 4.4610615 = 2 pi 0.71: the peak period is TZ / 0.71.
    WP = 4.4610615f / TZ;
    const float a = 0.3125f * (HS * HS) / WP;
    SinglePeak(NFRQ, FRQ, SPEC, WP, [a](float x, float) {
      const float x4 = (x * x) * (x * x);
      return a / (x4 * x) * std::exp(-1.25f / x4);
    });
    return;
  }
  if (ISHAPE == 11) {
    WP = 0.87716323f * G / U;
    HS = 2.0f * (U * U) / G * 0.10462288f;
    ALPHA = 0.0081f;
    TZ = 4.4610615f / WP;
    const float c = 0.0081f * (G * G);
    const float wp = WP;
    SinglePeak(NFRQ, FRQ, SPEC, WP, [c, wp](float, float w) {
      const float r = wp / w;
      const float w2 = w * w;
      return c / (w2 * w2 * w) * std::exp(-1.25f * ((r * r) * (r * r)));
    });
    return;
  }
  if (ISHAPE == 4) {
    // The Pierson-Moskowitz shape written with the mean period T1:
    // 0.11086766 and 0.44347063 are 0.3125 and 1.25 times 0.77177143**4.
    const float w1 = kSingleTwoPi / TZ;
    WP = 0.77177143f * w1;
    const float a = 0.11086766f * (HS * HS) / w1;
    SinglePeak(NFRQ, FRQ, SPEC, w1, [a](float x, float) {
      const float x4 = (x * x) * (x * x);
      return a / (x4 * x) * std::exp(-0.44347063f / x4);
    });
    return;
  }
  if (ISHAPE == 2 || ISHAPE == 12) {
    double m0n = 0.0, m2n = 0.0;
    ShapeIntegrals(GAMMA, SIGA, SIGB, m0n, m2n);
    if (ISHAPE == 2) {
      WP = static_cast<float>(std::sqrt(m0n / m2n) * static_cast<double>(kSingleTwoPi / TZ));
      const double q = static_cast<double>(9.869605f) * HS / (G * static_cast<double>(TZ) * TZ);  // pi**2
      ALPHA = static_cast<float>((m0n / (m2n * m2n)) * (q * q));
    } else {
      const double wp = WP;
      HS = static_cast<float>(4.0 * std::sqrt(ALPHA * m0n) * G / (wp * wp));
      TZ = static_cast<float>(std::sqrt(m0n / m2n) * static_cast<double>(kSingleTwoPi) / wp);
    }
    Jonswap(NFRQ, FRQ, SPEC, ALPHA, WP, GAMMA, SIGA, SIGB, G);
    return;
  }

  // Two-peak codes.
  const float tp = kSingleTwoPi / WP;
  std::span<float> second = SpectraWork().second(NFRQ);
  int st = 0;
  if (ISHAPE == 6) {
    const float df = NFRQ > 1 ? (FRQ[NFRQ - 1] - FRQ[0]) / static_cast<float>(NFRQ - 1) : 0.0f;
    ZUTHEQ(G, 1, NFRQ, NFRQ > 0 ? FRQ[0] : 0.0f, df, SPEC, HS, tp);
    std::copy_n(SPEC.begin(), NFRQ, second.begin());
    ZUSPNM(NFRQ, FRQ, HS, tp, second, TZ, st);
    STATUS = 0;
    return;
  }
  float h1 = 0, t1 = 0, gam1 = 0, n1 = 0, m1 = 0, g01 = 0;
  float h2 = 0, t2 = 0, gam2 = 0, n2 = 0, m2 = 0, g02 = 0;
  if (ISHAPE == 3) {
    ZUTHPR(HS, tp, G, h1, t1, gam1, n1, m1, g01, h2, t2, gam2, n2, m2, g02, st);
  } else {
    ZUTHPA(HS, tp, G, h1, t1, gam1, n1, m1, g01, h2, t2, gam2, n2, m2, g02, st);
  }
  Zero(NFRQ, SPEC);
  Zero(NFRQ, second);
  float tz = 0.0f;
  if (ISHAPE == 3) {
    // Each peak is scaled to its own height on the list, then the sum to HS.
    ZUTHSP(0, h1, t1, gam1, n1, m1, g01, NFRQ, FRQ, SPEC, st);
    ZUSPNM(NFRQ, FRQ, h1, t1, SPEC, tz, st);
    ZUTHSP(0, h2, t2, gam2, n2, m2, g02, NFRQ, FRQ, second, st);
    ZUSPNM(NFRQ, FRQ, h2, t2, second, tz, st);
    Add(NFRQ, SPEC, second);
    ZUSPNM(NFRQ, FRQ, HS, tp, SPEC, TZ, st);
  } else {
    // Analytic densities; TZ from a scaled copy.
    ZUTHSP(1, h1, t1, gam1, n1, m1, g01, NFRQ, FRQ, SPEC, st);
    ZUTHSP(1, h2, t2, gam2, n2, m2, g02, NFRQ, FRQ, second, st);
    Add(NFRQ, SPEC, second);
    std::copy_n(SPEC.begin(), NFRQ, second.begin());
    ZUSPNM(NFRQ, FRQ, HS, tp, second, TZ, st);
  }
  STATUS = 0;
}

int ZuJonswapIntegralCount() { return JonswapState().computations; }

void ResetSpectraState() {
  ModuleState<JonswapIntegrals, Lifetime::Model, ResetLayer::Environment>::Reset();
  ModuleState<SpectraWorkLists, Lifetime::Model, ResetLayer::Environment>::Reset();
}

}  // namespace korvel
