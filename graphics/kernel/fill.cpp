// The kernel's own fills: the scan-line generator that turns a polygon into
// hatch lines (window coordinates, rotated so that the lines run along x)
// or into horizontal pixel runs (device pixels), the pixel runs coloured
// from the pattern table, and the matrix from window coordinates to pixels.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/poly.h"

namespace korvel {
namespace {

// Truncation toward zero that stays inside the integer range.
int32_t Whole(float v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// Remainder in 0 .. m - 1, also for negative pixel positions.
int32_t Wrap(int32_t v, int32_t m) {
  const int32_t r = v % m;
  return r < 0 ? r + m : r;
}

void SendPoint(int32_t sub, const std::array<float, 4>& p) {
  const int32_t words[3] = {PutReal(p[0]), PutReal(p[1]), PutReal(p[2])};
  G1CMDA(5, sub, words, 3);
}

}  // namespace

void G1SCAN(int32_t mode, float* x, float* y, float* z, int32_t n) {
  if (n < 1) return;
  const bool hatch = mode == 1;
  GraphicsMatrix back{};
  G2IDMT(back);
  if (hatch) {
    const float theta = HatchAngle(Polygon().fillIndex);
    const float s = std::sin(theta), c = std::cos(theta);
    for (int32_t i = 1; i <= n; ++i) {
      const float xr = c * x[i] + s * y[i];
      const float yr = c * y[i] - s * x[i];
      x[i] = xr;
      y[i] = yr;
    }
    back[0] = c;
    back[1] = s;
    back[4] = -s;
    back[5] = c;
  }
  float ymin = y[1], ymax = y[1];
  for (int32_t i = 2; i <= n; ++i) {
    ymin = std::min(ymin, y[i]);
    ymax = std::max(ymax, y[i]);
  }
  const KernelState& k = Kernel();
  const GraphicsDeviceRecord& d = k.device[static_cast<std::size_t>(k.currentIndex)];
  const int32_t p = Polygon().fillIndex;
  const bool deviceRuns = (d.capability & 4) != 0 && p <= d.countA;

  constexpr float kStep = 0.01f;
  float kFirst = std::floor(ymax / kStep);
  if (kFirst * kStep > ymax) kFirst -= 1.0f;
  const float bottom = hatch ? ymin : ymin - 0.1f;
  bool leftToRight = true;
  bool reported = false;
  std::array<float, kScanCrossings> cx{}, cz{};
  for (float line = 0.0f;; line += 1.0f) {
    const float yline = hatch ? (kFirst - line) * kStep : ymax - line;
    if (yline < bottom) break;
    int32_t m = 0;
    bool tooMany = false;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t j = i == n ? 1 : i + 1;
      if ((y[i] <= yline) == (y[j] <= yline)) continue;
      if (m == kScanCrossings) {
        tooMany = true;
        break;
      }
      const float t = (yline - y[i]) / (y[j] - y[i]);
      cx[static_cast<std::size_t>(m)] = (1.0f - t) * x[i] + t * x[j];
      cz[static_cast<std::size_t>(m)] = z[j] + (yline - y[j]) * (z[i] - z[j]) / (y[i] - y[j]);
      ++m;
    }
    if (tooMany) {
      // The line cannot be filled within the crossing limit: the polygon is
      // reported once and the other lines are filled.
      if (!reported) G1ERR(533, n);
      reported = true;
      leftToRight = !leftToRight;
      continue;
    }
    if (m % 2 != 0) G1ERR(543, m);
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int32_t i = 0; i + 1 < m; ++i) {
        const auto a = static_cast<std::size_t>(i), b = a + 1;
        if (cx[a] > cx[b]) {
          std::swap(cx[a], cx[b]);
          std::swap(cz[a], cz[b]);
          swapped = true;
        }
      }
    }
    if (!hatch) {
      for (int32_t i = 0; i + 1 < m; i += 2) {
        const auto a = static_cast<std::size_t>(i);
        if (deviceRuns) {
          const int32_t words[3] = {Whole(cx[a]), Whole(cx[a + 1]), Whole(yline)};
          G1CMDA(11, 8, words, 3);
        } else {
          G1PRUN(cx[a], cx[a + 1], yline);
        }
      }
      continue;
    }
    for (int32_t pair = 0; pair + 1 < m; pair += 2) {
      const auto from = static_cast<std::size_t>(leftToRight ? pair : m - 1 - pair);
      const auto to = leftToRight ? from + 1 : from - 1;
      std::array<float, 4> a{cx[from], yline, cz[from], 1.0f}, b{cx[to], yline, cz[to], 1.0f};
      G2VMAT(a, back);
      G2VMAT(b, back);
      SendPoint(1, a);
      SendPoint(3, b);
    }
    leftToRight = !leftToRight;
  }
}

void G1PRUN(float xa, float xb, float y) {
  const PatternEntry& e = PatternOf(Polygon().fillIndex);
  if (e.nx <= 0 || e.ny <= 0) return;
  const int32_t x1 = Whole(xa + 0.5f);
  const int32_t x2 = Whole(xb - 0.5f);
  const int32_t row = Whole(y + 0.5f);
  const int32_t pixels = Whole(static_cast<float>(x2 - x1) + 0.1f) + 1;
  if (pixels <= 0) return;
  const int32_t r = e.ny - Wrap(row, e.ny);
  const int32_t rowStart = (r - 1) * e.nx;  // 0-based first cell of the row
  int32_t column = Wrap(x1, e.nx);
  // Chunks of at most 117 pixels after the column and row words.
  std::array<int32_t, 119> words{};
  int32_t first = x1;
  int32_t used = 0;
  for (int32_t i = 0; i < pixels; ++i) {
    words[static_cast<std::size_t>(2 + used)] = e.cells[static_cast<std::size_t>(rowStart + column)];
    ++used;
    column = column + 1 == e.nx ? 0 : column + 1;
    if (used == 117 || i + 1 == pixels) {
      words[0] = first;
      words[1] = row;
      G1CMDA(11, 6, words.data(), 2 + used);
      first += used;
      used = 0;
    }
  }
}

void G2PIXM(GraphicsMatrix& f) {
  KernelState& k = Kernel();
  for (int i = 1; i <= 7; ++i) k.reals[static_cast<std::size_t>(i)] = 1.0f;
  k.params[1] = 0;
  k.params[2] = 1;
  k.params[3] = 7;
  k.params[4] = 81;
  G1INQ(4, 65);
  KernelState& s = Kernel();
  if (s.reals[7] > 0.99f) s.reals[7] = s.reals[5];
  const std::array<float, 2> size{s.reals[5], s.reals[7]};
  G2IDMT(f);
  for (std::size_t a = 0; a < 2; ++a) {
    // Whole pixels per viewport unit; a device that gives no pixel size
    // counts one.
    const float perUnit = size[a] > 0.0f ? std::max(std::trunc(1.0f / size[a]), 1.0f) : 1.0f;
    const float vw = s.vpWidth[a] * perUnit;
    const float ww = s.winWidth[a] != 0.0f ? s.winWidth[a] : 1.0f;
    const float scale = vw / ww;
    const float offset = (s.vpCentre[a] * perUnit - vw / 2.0f) - (s.winCentre[a] - ww / 2.0f) * scale;
    f[a * 5] = scale;
    f[12 + a] = offset;
  }
}

}  // namespace korvel
