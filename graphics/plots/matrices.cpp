// Matrices for the surfaces and contour maps from other data: a matrix on an
// irregular rectilinear grid resampled bilinearly onto a regular one, and
// heights at scattered points spread onto a regular grid by inverse-distance
// weights within a small window of cells around each point.
//
// The arrays arrive as spans, so every count is checked against the array
// it counts before anything is read or written: a short array, a grid of
// fewer than two nodes a side, an empty rectangle or input values that do
// not rise are reported (severity 2) and leave the output untouched.
#include <algorithm>
#include <cmath>

#include "graphics/plots/presentation.h"
#include "graphics/plots/surfaces.h"

namespace korvel {
namespace {

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

// Count N of an array that must hold at least NEED elements.
bool Holds(std::size_t size, int64_t need) { return need >= 0 && static_cast<int64_t>(size) >= need; }

// Reports CODE for argument ARG with VALUE and says the call goes no further.
bool Refuse(int32_t arg, int32_t code, int32_t value) {
  G6ARGN(arg);
  G6ERR(code, value);
  return false;
}

// Both extents finite and rising.
bool Rising(float lo, float hi) { return std::isfinite(lo) && std::isfinite(hi) && hi > lo; }

// The cell of each output node along one direction: entry k (from 0) is the
// 1-based input cell i whose values X(i), X(i + 1) serve node k. One forward
// walk: the cell index never goes back.
void WalkCells(std::span<const float> x, int32_t nxi, float lo, float step, int32_t n, std::span<int32_t> cells) {
  cells[0] = 1;
  int32_t i = 1;
  for (int32_t k = 2; k <= n - 1; ++k) {
    const float xk = lo + static_cast<float>(k - 1) * step;
    while (i < nxi - 1 && !(x[U(i)] > xk)) ++i;  // x[U(i)] is X(i + 1)
    cells[U(k - 1)] = i;
  }
  cells[U(n - 1)] = nxi - 1;
}

}  // namespace

void IRRMAT(std::span<const float> X, int32_t NXI, std::span<const float> Y, int32_t NYI, std::span<const float> ZIN,
            std::span<float> ZOUT, int32_t NX, int32_t NY, std::span<int32_t> IWORK, float XMIN, float XMAX, float YMIN,
            float YMAX) {
  G7ENTR(731);
  const bool ok = [&] {
    if (NXI < 2) return Refuse(2, 732, NXI);
    if (NYI < 2) return Refuse(4, 732, NYI);
    if (NX < 2) return Refuse(7, 732, NX);
    if (NY < 2) return Refuse(8, 732, NY);
    if (!Holds(X.size(), NXI)) return Refuse(1, 712, static_cast<int32_t>(std::min<std::size_t>(X.size(), 1 << 30)));
    if (!Holds(Y.size(), NYI)) return Refuse(3, 712, static_cast<int32_t>(std::min<std::size_t>(Y.size(), 1 << 30)));
    if (!Holds(ZIN.size(), static_cast<int64_t>(NXI) * NYI))
      return Refuse(5, 712, static_cast<int32_t>(std::min<std::size_t>(ZIN.size(), 1 << 30)));
    if (!Holds(ZOUT.size(), static_cast<int64_t>(NX) * NY))
      return Refuse(6, 712, static_cast<int32_t>(std::min<std::size_t>(ZOUT.size(), 1 << 30)));
    if (!Holds(IWORK.size(), static_cast<int64_t>(NX) + NY))
      return Refuse(9, 712, static_cast<int32_t>(std::min<std::size_t>(IWORK.size(), 1 << 30)));
    // Each input cell divides by its width: the values must rise strictly.
    for (int32_t i = 1; i < NXI; ++i)
      if (!Rising(X[U(i - 1)], X[U(i)])) return Refuse(1, 152, i + 1);
    for (int32_t j = 1; j < NYI; ++j)
      if (!Rising(Y[U(j - 1)], Y[U(j)])) return Refuse(3, 152, j + 1);
    if (!Rising(XMIN, XMAX)) return Refuse(11, 112, 0);
    if (!Rising(YMIN, YMAX)) return Refuse(13, 112, 0);
    return true;
  }();
  if (ok) {
    const float dx = (XMAX - XMIN) / static_cast<float>(NX - 1);
    const float dy = (YMAX - YMIN) / static_cast<float>(NY - 1);
    WalkCells(X, NXI, XMIN, dx, NX, IWORK.first(U(NX)));
    WalkCells(Y, NYI, YMIN, dy, NY, IWORK.subspan(U(NX), U(NY)));
    auto zin = [&](int32_t i, int32_t j) { return ZIN[U(i - 1) + U(j - 1) * U(NXI)]; };
    for (int32_t l = 1; l <= NY; ++l) {
      const int32_t j = IWORK[U(NX + l - 1)];
      const float yl = YMIN + static_cast<float>(l - 1) * dy;
      const float ty = (yl - Y[U(j - 1)]) / (Y[U(j)] - Y[U(j - 1)]);
      for (int32_t k = 1; k <= NX; ++k) {
        const int32_t i = IWORK[U(k - 1)];
        const float xk = XMIN + static_cast<float>(k - 1) * dx;
        const float tx = (xk - X[U(i - 1)]) / (X[U(i)] - X[U(i - 1)]);
        const float a = zin(i, j) + (zin(i, j + 1) - zin(i, j)) * ty;
        const float b = zin(i + 1, j) + (zin(i + 1, j + 1) - zin(i + 1, j)) * ty;
        ZOUT[U(k - 1) + U(l - 1) * U(NX)] = a + (b - a) * tx;
      }
    }
  }
  G6EXIT();
}

void PTSMAT(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t NPTS,
            std::span<float> ZMAT, int32_t NX, int32_t NY, std::span<float> WORK, float XMIN, float XMAX, float YMIN,
            float YMAX) {
  G7ENTR(730);
  const bool ok = [&] {
    if (NPTS < 0 || !Holds(X.size(), NPTS) || !Holds(Y.size(), NPTS) || !Holds(Z.size(), NPTS))
      return Refuse(4, 112, NPTS);
    if (NX < 2) return Refuse(6, 732, NX);
    if (NY < 2) return Refuse(7, 732, NY);
    if (!Holds(ZMAT.size(), static_cast<int64_t>(NX) * NY))
      return Refuse(5, 712, static_cast<int32_t>(std::min<std::size_t>(ZMAT.size(), 1 << 30)));
    if (!Holds(WORK.size(), static_cast<int64_t>(NX) * NY))
      return Refuse(8, 712, static_cast<int32_t>(std::min<std::size_t>(WORK.size(), 1 << 30)));
    if (!Rising(XMIN, XMAX)) return Refuse(10, 112, 0);
    if (!Rising(YMIN, YMAX)) return Refuse(12, 112, 0);
    return true;
  }();
  if (ok) {
    const ThreeDState& t = ThreeD();
    const float undefined = Presentation().undefinedValue;
    const std::size_t nodes = U(NX) * U(NY);
    std::fill_n(ZMAT.begin(), nodes, 0.0f);
    std::fill_n(WORK.begin(), nodes, 0.0f);
    const float dx = (XMAX - XMIN) / static_cast<float>(NX - 1);
    const float dy = (YMAX - YMIN) / static_cast<float>(NY - 1);
    // The window of nodes around the point's cell along one direction,
    // numbered from 1 and clamped to the grid; empty (lo > hi) when the
    // point lies too far outside. The cell is taken in floating point and
    // clamped before it becomes an integer.
    auto window = [](float rel, int32_t radius, int32_t n, int32_t& lo, int32_t& hi) {
      const float c = std::trunc(rel);
      if (!(c > static_cast<float>(-radius - 2)) || !(c < static_cast<float>(n + radius))) {
        lo = 1, hi = 0;
        return;
      }
      const int32_t cell = static_cast<int32_t>(c);
      lo = std::max(1, cell - radius + 2);
      hi = std::min(n, cell + radius + 1);
    };
    for (int32_t n = 0; n < NPTS; ++n) {
      const float xn = X[U(n)], yn = Y[U(n)], zn = Z[U(n)];
      if (!(zn < undefined) || !std::isfinite(zn) || !std::isfinite(xn) || !std::isfinite(yn)) continue;
      int32_t k0 = 1, k1 = 0, l0 = 1, l1 = 0;
      window((xn - XMIN) / dx, t.radiusX, NX, k0, k1);
      window((yn - YMIN) / dy, t.radiusY, NY, l0, l1);
      for (int32_t l = l0; l <= l1; ++l)
        for (int32_t k = k0; k <= k1; ++k) {
          const float u = (XMIN + static_cast<float>(k - 1) * dx - xn) / dx;
          const float v = (YMIN + static_cast<float>(l - 1) * dy - yn) / dy;
          const float d = std::sqrt(u * u + v * v);
          const float w = d >= 0.005f ? 1.0f / std::pow(d, t.power) : 1e6f;
          const std::size_t at = U(k - 1) + U(l - 1) * U(NX);
          WORK[at] += w;
          ZMAT[at] += w * zn;
        }
    }
    for (std::size_t at = 0; at < nodes; ++at) {
      if (WORK[at] != 0.0f) {
        ZMAT[at] /= WORK[at];
      } else {
        UNDEF(ZMAT[at]);
      }
    }
  }
  G6EXIT();
}

}  // namespace korvel
