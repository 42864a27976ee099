// Grid transfer and trapezoidal moments. The four transfer variants share
// one walk over the source intervals; they differ in how a grid value is
// made from the interpolated ordinate and in the precision of the
// interpolation.
#include "envfat/grids.h"

#include <cassert>
#include <cmath>

#include "foundation/numerics/constants.h"
#include "foundation/numerics/machine.h"

namespace korvel {

namespace {

// Walks the grid for one variant. Real is the precision of the
// interpolation; make(r, yi) forms OUT(r) (0-based r) from an ordinate.
// With restart_first (ZUGRDS) a grid that starts inside the source range
// gets its first value from the interval holding G(1), also when G(1) lies
// on X(1).
template <typename Real, typename YList, typename Make>
void Transfer(int NX, std::span<const float> X, YList Y, int NG, std::span<const float> G, std::span<float> OUT,
              Make make, bool restart_first) {
  if (NG < 1) return;
  assert(static_cast<int>(G.size()) >= NG && static_cast<int>(OUT.size()) >= NG);
  for (int r = 0; r < NG; ++r) OUT[r] = 0.0f;
  if (NX < 1) return;
  assert(static_cast<int>(X.size()) >= NX && static_cast<int>(Y.size()) >= NX);
  const float eps = R1MACH(4);
  const float h = NG > 1 ? (G[NG - 1] - G[0]) / static_cast<float>(NG - 1) : 1.0f;

  int j = 0;
  while (j < NG && !((X[0] - G[j]) * h <= eps)) ++j;
  if (j == NG) return;
  // The first grid point at or after X(1) takes Y(1) when it lies on X(1);
  // one past it is interpolated in its interval like the points after it
  // (and stays 0 beyond X(NX)).
  int r = j;
  if ((G[j] - X[0]) * h <= eps) {
    OUT[j] = make(j, static_cast<Real>(Y[0]));
    r = j + 1;
  }

  auto interpolate = [&](int k, float g) {  // interval X(k)..X(k+1), 0-based k
    const Real y0 = static_cast<Real>(Y[k]);
    const Real y1 = static_cast<Real>(Y[k + 1]);
    return y0 + (y1 - y0) * (static_cast<Real>(g) - static_cast<Real>(X[k])) /
                    (static_cast<Real>(X[k + 1]) - static_cast<Real>(X[k]));
  };

  int first_interval = 0;
  if (restart_first && j == 0) {
    r = 1;
    // The first source point beyond G(1) closes the interval that holds it.
    int k = 0;
    while (k < NX && !((X[k] - G[0]) * h > 0.0f)) ++k;
    if (k == NX) {
      // The grid starts at or beyond the last source point: only a start on
      // it has a value.
      if (NX >= 2 && (G[0] - X[NX - 1]) * h <= eps) OUT[0] = make(0, interpolate(NX - 2, G[0]));
      return;
    }
    if (k == 0) k = 1;  // X(1) lies within the tolerance after G(1)
    if (k >= NX) return;
    OUT[0] = make(0, interpolate(k - 1, G[0]));
    first_interval = k - 1;
  }

  // The interval's ends taken once for the grid points in it (OUT, cleared
  // above, is none of the lists read).
  for (int k = first_interval; k + 1 < NX; ++k) {
    const float xk = X[k], xk1 = X[k + 1];
    const Real y0 = static_cast<Real>(Y[k]);
    const Real dy = static_cast<Real>(Y[k + 1]) - y0;
    const Real dx = static_cast<Real>(xk1) - static_cast<Real>(xk);
    for (; r < NG; ++r) {
      const float g = G[r];
      if (!((g - xk1) * h <= eps)) break;
      OUT[r] = make(r, y0 + dy * (static_cast<Real>(g) - static_cast<Real>(xk)) / dx);
    }
  }
}

}  // namespace

void ZUGRDT(int NX, int NG, std::span<const float> X, std::span<const float> Y, std::span<const float> G,
            std::span<float> OUT) {
  Transfer<float>(
      NX, X, Y, NG, G, OUT, [](int, float yi) { return yi; }, false);
}

void ZUGRDM(int NX, std::span<const float> X, std::span<const double> Y, int NG, std::span<const float> G,
            std::span<float> OUT) {
  Transfer<double>(
      NX, X, Y, NG, G, OUT, [](int, double yi) { return static_cast<float>(yi); }, false);
}

void ZUGRDW(int NX, std::span<const float> X, std::span<const float> Y, int NG, std::span<const float> G,
            std::span<const float> S, std::span<float> OUT) {
  assert(static_cast<int>(S.size()) >= NG);
  Transfer<float>(
      NX, X, Y, NG, G, OUT, [S](int r, float yi) { return yi * S[r]; }, false);
}

void ZUGRDS(int NX, std::span<const float> X, std::span<const float> Y, int NG, std::span<const float> G,
            std::span<const float> S, std::span<float> OUT) {
  assert(static_cast<int>(S.size()) >= NG);
  Transfer<float>(
      NX, X, Y, NG, G, OUT, [S](int r, float yi) { return S[r] * (yi * yi); }, true);
}

void ZUGRDI(int N, std::span<const float> X, std::span<const float> W, std::span<const float> S, float& M0, float& M1,
            float& M2, float& M4, float& HS, float& TZ, float& EPSB) {
  // Each point's weighted powers s, s w, s w^2 and s w^4 are made once and
  // serve the intervals on both sides of it; the sums are those of the
  // intervals one after another.
  struct Powers {
    float s, w1, w2, w4;
  };
  const auto powers = [](float s, float w) {
    const float ww = w * w;
    return Powers{s, s * w, s * ww, s * (ww * ww)};
  };
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f;
  if (N >= 2) {
    const float* const x = X.data();
    const float* const w = W.data();
    const float* const v = S.data();
    Powers left = powers(v[0], w[0]);
    for (int i = 0; i + 1 < N; ++i) {
      const float d = std::fabs(x[i + 1] - x[i]) * 0.5f;
      const Powers right = powers(v[i + 1], w[i + 1]);
      m0 += (left.s + right.s) * d;
      m1 += (left.w1 + right.w1) * d;
      m2 += (left.w2 + right.w2) * d;
      m4 += (left.w4 + right.w4) * d;
      left = right;
    }
  }
  M0 = m0;
  M1 = m1;
  M2 = m2;
  M4 = m4;
  if (M2 < 1e-15f && M4 < 1e-15f) {
    HS = TZ = EPSB = 0.0f;
    return;
  }
  // A negative or undefined quantity (a zero divisor) gives 0, not NaN.
  auto root = [](float q) { return q > 0.0f ? std::sqrt(q) : 0.0f; };
  HS = 4.0f * root(M0);
  TZ = kSingleTwoPi * root(M0 / M2);
  EPSB = root(1.0f - (M2 / M0) * (M2 / M4));
}

void ZULINS(float XEND, float XSTART, std::span<float> X, int N) {
  if (N < 1) return;
  assert(static_cast<int>(X.size()) >= N);
  if (N == 1) {
    X[0] = XSTART;
    return;
  }
  const float span = XEND - XSTART;
  const float steps = static_cast<float>(N - 1);
  for (int i = 0; i < N; ++i) X[i] = XSTART + static_cast<float>(i) * span / steps;
}

}  // namespace korvel
