// The presentation pen and polylines, the blanking test, sector polygons
// and arrows, all in page coordinates.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {

// Draws through one pen routine that passes each step to LINE and remembers the position in the
// shared PresentationState. G6PLIN strings pen steps into polylines, and PLARRW builds an arrow's
// head and shaft from those. G6ARCP draws nothing: it fills the caller's arrays with a sector
// polygon.
void G6PEN(float x, float y, int32_t ltype) {
  // Line type -1 leaves the remembered position alone too.
  if (ltype == -1) return;
  LINE(x, y, ltype);
  PresentationState& p = Presentation();
  p.penX = x;
  p.penY = y;
}

void G6PLIN(std::span<const float> x, std::span<const float> y, int32_t n, bool closed, int32_t ltype) {
  const int32_t count = std::min<int32_t>(n, static_cast<int32_t>(std::min(x.size(), y.size())));
  if (count < 1) return;
  G6PEN(x[0], y[0], 0);
  for (int32_t i = 1; i < count; ++i) G6PEN(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], ltype);
  if (closed) G6PEN(x[0], y[0], ltype);
}

// No area is ever recorded as blanked: every polygon is free.
int32_t G6BLNK(std::span<const float>, std::span<const float>, int32_t, int32_t) { return 1; }

// Writes k arc points and then the centre, so n = k + 1. Both arrays must hold nmax elements, and
// nmax must be at least 3 for the step to have a nonzero divisor.
void G6ARCP(float cx, float cy, float r, float a1, float span, int32_t nmax, float* x, float* y, int32_t& n) {
  int32_t count = 0, tolerance = 0;
  DATCIR(count, tolerance);
  int32_t segments = 0;
  if (count >= 2) {
    segments = count;
  } else {
    float t = static_cast<float>(tolerance);
    std::array<float, 6> window{};
    DATWIN(window);
    const float width = std::fabs(window[1] - window[0]);
    if (1e-5f * width > t) t = 30.0f * 1e-5f * width;
    const float radius = std::fabs(r);
    if (0.5f * radius >= t && radius - t > 0.0f) {
      // q is the tangent of half the angle whose chord strays t from the circle. For radius 1000
      // and t = 10, q is 0.1425 and 23 segments result. The bound 0.4816 is tan(pi / 7), matching
      // the minimum of 7.
      const float q = std::sqrt((2.0f * radius - t) * t) / (radius - t);
      if (q <= 0.4816f && q > 0.0f) {
        const float value = 3.14159f / std::atan(q) + 0.9999f;
        segments = value < 1.0e6f ? static_cast<int32_t>(value) : 1000000;
      }
    }
    segments = std::max(segments, 7);
  }
  const float points = static_cast<float>(segments) * std::fabs(span) / 6.2832f + 0.99999f;
  int32_t k = points < 1.0e6f ? static_cast<int32_t>(points) : 1000000;
  k = std::max(k, 3);
  k = std::min(k, nmax - 1);
  const float step = span / static_cast<float>(k - 1);
  const float c = std::cos(step), s = std::sin(step);
  float dx = r * std::cos(a1), dy = r * std::sin(a1);
  for (int32_t j = 0; j < k; ++j) {
    x[j] = cx + dx;
    y[j] = cy + dy;
    // Each offset is the previous one turned by the step; nx holds the new dx because dy still
    // needs the old.
    const float nx = dx * c - dy * s;
    dy = dx * s + dy * c;
    dx = nx;
  }
  x[k] = cx;
  y[k] = cy;
  n = k + 1;
}

void PLARRW(float X1, float Y1, float X2, float Y2, float HEAD, float WIDTH, bool FILL) {
  G6ENTR(694);
  std::array<int32_t, 1> ints{};
  std::array<float, 2> chars{};
  DATCHR(ints, 0, chars, 2);
  const float h = chars[1];
  float xmm = 0.0f, ymm = 0.0f;
  MMLENG("PAGE", xmm, ymm);
  const float dx = X2 - X1, dy = Y2 - Y1;
  // The floor of a tenth of a millimetre keeps the division below defined when both ends coincide.
  const float d = std::max(std::hypot(dx, dy), 0.1f * xmm);
  const float ux = dx / d, uy = dy / d;
  const float nx = -uy, ny = ux;
  const float length = std::min(HEAD * h, d);
  const float w = 0.5f * WIDTH * length;
  const float bx = X1 + (d - length) * ux, by = Y1 + (d - length) * uy;
  const int32_t outline = Presentation().outlineLineType;
  if (FILL && w > 0.0f && ymm > 0.0f) {
    const float gap = 0.3f * ymm;
    // Fills the head with strokes parallel to the shaft, 0.3 mm apart, each ending on a slanted
    // edge: halfway from axis to corner, the stroke is half the head's length.
    for (int32_t j = 1;; ++j) {
      const float o = -w + gap * static_cast<float>(j);
      if (!(o < w)) break;
      const float reach = length * (1.0f - std::fabs(o) / w);
      const float sx = bx + o * nx, sy = by + o * ny;
      const float lx[2] = {sx, sx + reach * ux}, ly[2] = {sy, sy + reach * uy};
      G6PLIN(lx, ly, 2, false, 1);
      if (j > 100000) break;
    }
  }
  const float tx[3] = {X2, bx + w * nx, bx - w * nx}, ty[3] = {Y2, by + w * ny, by - w * ny};
  G6PLIN(tx, ty, 3, true, 1);
  // A head as long as the whole arrow leaves no shaft to draw.
  if (length < d) {
    const float sx[2] = {bx, X1}, sy[2] = {by, Y1};
    G6PLIN(sx, sy, 2, false, outline);
  }
  G6EXIT();
}

}  // namespace korvel
