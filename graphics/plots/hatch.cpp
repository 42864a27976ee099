// Hatching of polygons with holes, and the area routine that fills with the
// kernel's polygon routine.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/numerics/constants.h"
#include "graphics/kernel/poly.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

constexpr int kMostCrossings = 40;
constexpr int64_t kMostScanLines = 20000;

// Angle reduced into (-pi/2, pi/2].
float Reduce(float angle) {
  float a = std::fmod(angle, kSinglePi);
  if (a < 0.0f) a += kSinglePi;
  if (a > kSinglePi / 2.0f) a -= kSinglePi;
  return a;
}

void Rotate(std::span<float> x, std::span<float> y, int32_t n, float c, float s) {
  for (int32_t i = 0; i < n; ++i) {
    const float px = x[static_cast<std::size_t>(i)], py = y[static_cast<std::size_t>(i)];
    x[static_cast<std::size_t>(i)] = px * c + py * s;
    y[static_cast<std::size_t>(i)] = -px * s + py * c;
  }
}

// One hatch direction over the points (already turned so that the hatch
// lines run along x). Draws through (C, S) back to the page, after the
// translation by the reference point.
int32_t Direction(std::span<const float> x, std::span<const float> y, int32_t n, const std::vector<int32_t>& starts,
                  float spacing, int32_t lines, float band, float c, float s, float xref, float yref) {
  float lo = y[0], hi = y[0];
  for (int32_t i = 1; i < n; ++i) {
    lo = std::min(lo, y[static_cast<std::size_t>(i)]);
    hi = std::max(hi, y[static_cast<std::size_t>(i)]);
  }
  const int32_t m = lines < 2 ? 1 : lines;
  const float stepBand = m > 1 ? band / static_cast<float>(m - 1) : 0.0f;
  for (int32_t line = 0; line < m; ++line) {
    const float o = (m > 1 ? -band / 2.0f : 0.0f) + static_cast<float>(line) * stepBand;
    const double first = std::ceil((static_cast<double>(lo) - o) / spacing);
    const double last = std::floor((static_cast<double>(hi) - o) / spacing);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > static_cast<double>(kMostScanLines)) return -1;
    bool leftToRight = true;
    for (int64_t i = static_cast<int64_t>(first); i <= static_cast<int64_t>(last); ++i) {
      const float yy = static_cast<float>(i) * spacing + o;
      std::vector<float> crossings;
      for (std::size_t part = 0; part < starts.size(); ++part) {
        const int32_t begin = starts[part];
        const int32_t end = part + 1 < starts.size() ? starts[part + 1] : n;
        for (int32_t a = begin; a < end; ++a) {
          const int32_t b = a + 1 < end ? a + 1 : begin;
          const float xp = x[static_cast<std::size_t>(a)], yp = y[static_cast<std::size_t>(a)];
          const float xq = x[static_cast<std::size_t>(b)], yq = y[static_cast<std::size_t>(b)];
          if ((yy - yq <= 0.0f) != (yy - yp > 0.0f)) continue;
          const float t = (yy - yp) / (yq - yp);
          crossings.push_back((1.0f - t) * xp + t * xq);
        }
      }
      if (crossings.size() > kMostCrossings) return -1;
      if (crossings.size() % 2 != 0) return -2;
      std::sort(crossings.begin(), crossings.end());
      const std::size_t pairs = crossings.size() / 2;
      for (std::size_t k = 0; k < pairs; ++k) {
        const std::size_t pair = leftToRight ? k : pairs - 1 - k;
        float xa = crossings[2 * pair], xb = crossings[2 * pair + 1];
        if (!leftToRight) std::swap(xa, xb);
        // Back through the rotation (inverse of x' = x c + y s, y' = -x s + y c).
        const float px[2] = {xa * c - yy * s + xref, xb * c - yy * s + xref};
        const float py[2] = {xa * s + yy * c + yref, xb * s + yy * c + yref};
        G6PLIN(px, py, 2, false, 1);
      }
      leftToRight = !leftToRight;
    }
  }
  return 0;
}

}  // namespace

int32_t G6HATC(std::span<float> x, std::span<float> y, int32_t npts, std::span<const int32_t> parts, int32_t nholes,
               float xref, float yref, float spacing, float angle, int32_t style) {
  (void)style;
  const int32_t n = std::min<int32_t>(npts, static_cast<int32_t>(std::min(x.size(), y.size())));
  if (n < 2 || !(spacing > 0.0f) || !std::isfinite(spacing)) return 0;
  std::vector<int32_t> starts{0};
  for (int32_t h = 0; h < nholes && static_cast<std::size_t>(h) < parts.size(); ++h) {
    const int32_t start = parts[static_cast<std::size_t>(h)] - 1;
    if (start > starts.back() && start < n) starts.push_back(start);
  }
  std::vector<float> px(x.begin(), x.begin() + n), py(y.begin(), y.begin() + n);
  for (int32_t i = 0; i < n; ++i) {
    px[static_cast<std::size_t>(i)] -= xref;
    py[static_cast<std::size_t>(i)] -= yref;
  }
  const PresentationState& p = Presentation();
  const int32_t lines = p.hatchLines, cross = p.crossLines;
  const float band = p.hatchBand * spacing, crossBand = p.crossBand * spacing;
  int32_t status = 0;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && cross < 1) break;
    const float a = Reduce(pass == 0 ? angle : angle + kSinglePi / 2.0f);
    std::vector<float> rx = px, ry = py;
    float c = 1.0f, s = 0.0f;
    if (std::fabs(a) > 0.001f) {
      c = std::cos(a);
      s = std::sin(a);
      Rotate(rx, ry, n, c, s);
    }
    const int32_t result = Direction(rx, ry, n, starts, spacing, pass == 0 ? lines : cross,
                                     pass == 0 ? band : crossBand, c, s, xref, yref);
    if (result != 0) status = result;
  }
  return status;
}

int32_t G6FILL(std::span<float> x, std::span<float> y, int32_t npts, std::span<const int32_t>, int32_t, float, float,
               float, float, int32_t style) {
  const int32_t n = std::min<int32_t>(npts, static_cast<int32_t>(std::min(x.size(), y.size())));
  if (n >= 3) POLY(x.subspan(0, static_cast<std::size_t>(n)), y.subspan(0, static_cast<std::size_t>(n)), n, style);
  return 0;
}

void HACREP(int32_t N1, float F1, int32_t N2, float F2) {
  G6ENTR(689);
  G6ARGN(1);
  G6ICHK(N1, 1, 9);
  G6ARGN(3);
  G6ICHK(N2, 0, 9);
  PresentationState& p = Presentation();
  p.hatchLines = N1;
  p.hatchBand = N1 == 1 ? 0.0f : std::clamp(F1, 0.0f, 1.0f);
  p.crossLines = N2;
  p.crossBand = N2 < 2 ? 0.0f : std::clamp(F2, 0.0f, 1.0f);
  G6EXIT();
}

}  // namespace korvel
