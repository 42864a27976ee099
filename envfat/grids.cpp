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

  for (int k = first_interval; k + 1 < NX; ++k) {
    while (r < NG && (G[r] - X[k + 1]) * h <= eps) {
      OUT[r] = make(r, interpolate(k, G[r]));
      ++r;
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
  M0 = M1 = M2 = M4 = 0.0f;
  for (int i = 0; i + 1 < N; ++i) {
    const float d = std::fabs(X[i + 1] - X[i]) * 0.5f;
    const float w0 = W[i], w1 = W[i + 1];
    const float s0 = S[i], s1 = S[i + 1];
    M0 += (s0 + s1) * d;
    M1 += (s0 * w0 + s1 * w1) * d;
    M2 += (s0 * (w0 * w0) + s1 * (w1 * w1)) * d;
    M4 += (s0 * ((w0 * w0) * (w0 * w0)) + s1 * ((w1 * w1) * (w1 * w1))) * d;
  }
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
