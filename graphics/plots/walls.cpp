// 3-D lines and wall grids on the last matrix surface, drawn with its
// hidden-line removal: straight lines in data coordinates that disappear
// where the surface hides them, and reference grids on the vertical walls of
// the surface's data box, behind it or in front of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/surfaces.h"

namespace korvel {
namespace {

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

// The matrix and node codes passed again must cover the last surface's grid:
// G7VISI reads every node of it and G7DRAW the codes. A short array is
// reported (severity 2) and nothing is drawn.
bool GridFits(std::span<const float> z, int32_t nx, std::span<const int32_t> w, int32_t zArg) {
  const SurfaceGrid& g = ThreeD().grid;
  const int64_t need = static_cast<int64_t>(g.ni - 1) + static_cast<int64_t>(g.nj - 1) * nx + 1;
  if (nx < g.ni || static_cast<int64_t>(z.size()) < need) {
    G6ARGN(nx < g.ni ? zArg + 1 : zArg);
    G6ERR(712, nx < g.ni ? nx : static_cast<int32_t>(std::min<std::size_t>(z.size(), 1 << 30)));
    return false;
  }
  const int64_t words = (static_cast<int64_t>(g.ni) * g.nj + 15) / 16;
  if (static_cast<int64_t>(w.size()) < words) {
    G6ARGN(zArg + 2);
    G6ERR(712, static_cast<int32_t>(w.size()));
    return false;
  }
  return true;
}

// A visibility code as the side mode counts it: with the upper side only
// (mode 1) a point seen from below is hidden, with the lower side only (mode
// 2) a point seen from above.
int32_t Counted(int32_t code) {
  const int32_t mode = ThreeD().sideMode;
  if (mode == 1 && code == 2) return 0;
  if (mode == 2 && code == 1) return 0;
  return code;
}

// A draw from the previous point to (x, y, zp) that follows the surface: the
// segment is cut where it crosses the grid's column and row lines, and only
// the pieces along which the visibility changes are sampled more finely; a
// stretch of pieces of one code is drawn as one straight line.
void G7LINS(std::span<const float> z, int32_t nx, std::span<const int32_t> w, float x, float y, float zp) {
  const ThreeDState& t = ThreeD();
  const SurfaceGrid& g = t.grid;
  const int32_t pen = t.surfacePen;
  const float xa = t.px, ya = t.py, za = t.pz;
  const float ax = std::fabs(x - xa), ay = std::fabs(y - ya);
  if (ax < 1e-6f && ay < 1e-6f) {
    G7DRAW(z, nx, w, x, y, zp, 0, 0, pen);
    return;
  }
  // The parameters (0 to 1 along the segment) of the crossings with the
  // grid lines.
  std::vector<float> cuts;
  auto crossings = [&](float from, float to, float origin, float step, int32_t count) {
    if (std::fabs(to - from) < 1e-6f) return;
    for (int32_t k = 0; k < count; ++k) {
      const float line = origin + static_cast<float>(k) * step;
      const float s = (line - from) / (to - from);
      if (s > 1e-6f && s < 1.0f - 1e-6f) cuts.push_back(s);
    }
  };
  crossings(xa, x, g.x0, g.dx, g.ni);
  crossings(ya, y, g.y0, g.dy, g.nj);
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(1.0f);
  auto at = [&](float s, float& px, float& py, float& pz) {
    if (s >= 1.0f) {
      px = x, py = y, pz = zp;
      return;
    }
    px = xa + (x - xa) * s;
    py = ya + (y - ya) * s;
    pz = za + (zp - za) * s;
  };
  const float cell = std::fmin(g.dx, g.dy);
  const float length = std::sqrt((x - xa) * (x - xa) + (y - ya) * (y - ya));
  int32_t running = Counted(t.pcode);
  bool pending = false;
  float from = 0.0f;
  for (float to : cuts) {
    float px = 0, py = 0, pz = 0;
    at(to, px, py, pz);
    const int32_t code = Counted(G7VISI(z, nx, px, py, pz));
    if (code == running) {
      pending = true;
      from = to;
      continue;
    }
    const float piece = (to - from) * length;
    const float steps = std::fmin(10.0f, std::trunc(10.0f * piece / cell) + 1.0f);
    const int32_t n = steps >= 1.0f ? static_cast<int32_t>(steps) : 1;
    float qx = 0, qy = 0, qz = 0;
    at(from, qx, qy, qz);
    for (int32_t k = 1; k <= n; ++k) {
      float sx = 0, sy = 0, sz = 0;
      const float s = k == n ? to : from + (to - from) * static_cast<float>(k) / static_cast<float>(n);
      at(s, sx, sy, sz);
      const int32_t cs = k == n ? code : Counted(G7VISI(z, nx, sx, sy, sz));
      if (cs != running) {
        if (pending) G7DRAW(z, nx, w, qx, qy, qz, 0, 0, pen);
        G7DRAW(z, nx, w, sx, sy, sz, 0, 0, pen);
        running = cs;
        pending = false;
      } else {
        pending = true;
      }
      qx = sx, qy = sy, qz = sz;
    }
    from = to;
  }
  if (pending) G7DRAW(z, nx, w, x, y, zp, 0, 0, pen);
}

// M3LIN's work, also used by the wall grids.
void G7LIN3(float x, float y, float zp, int32_t ipen, std::span<const float> z, int32_t nx,
            std::span<const int32_t> w) {
  const ThreeDState& t = ThreeD();
  const int32_t pen = ipen == 0 ? 0 : t.surfacePen;
  if (!t.hidden) {
    LINE3(x, y, zp, pen);
  } else if (ipen == 1) {
    G7LINS(z, nx, w, x, y, zp);
  } else {
    G7DRAW(z, nx, w, x, y, zp, 0, 0, pen);
  }
}

// The grid values of one axis from LO to HI: major values at the label step
// S, each major interval divided into ND equal parts or, for ND < 0, into
// abs(ND) logarithmic parts of a decade. The current-axis record keeps the
// range, step, first major value and major count.
std::vector<float> GridValues(float lo, float hi, float s, int32_t nd) {
  std::vector<float> values;
  if (nd == 0 || !(s > 0.0f) || !std::isfinite(s) || !std::isfinite(lo) || !std::isfinite(hi) || !(hi >= lo))
    return values;
  // Thousands of majors would be a step far below the range's scale: such
  // an axis gets no grid rather than a flood of lines.
  if (!((hi - lo) / s < 1000.0f)) return values;
  float t0 = lo >= 0.0f ? s * std::trunc(lo / s + 0.999f) : s * std::trunc(lo / s - 0.001f);
  if (t0 > lo - 1e-6f) t0 -= s;
  int32_t count = static_cast<int32_t>(std::trunc((hi - t0) / s + 1.001f));
  if (t0 + static_cast<float>(count - 1) * s < hi - 1e-6f) ++count;
  CurrentAxisRecord& r = Presentation().current;
  r.dmin = lo, r.dmax = hi, r.step = s, r.t0 = t0, r.ticks = count;
  const int32_t parts = nd > 0 ? nd : -nd;
  auto keep = [&](float v) {
    if (v > hi + 1e-6f) return false;
    if (v >= lo - 1e-6f) values.push_back(v);
    return true;
  };
  for (int32_t m = 0; m + 1 < count; ++m) {
    const float t = t0 + static_cast<float>(m) * s;
    for (int32_t k = 0; k < parts; ++k) {
      const float f = nd > 0 ? static_cast<float>(k) / static_cast<float>(nd)
                             : std::log10(1.0f + static_cast<float>(k) * 9.0f / static_cast<float>(parts));
      if (!keep(t + s * f)) return values;
    }
  }
  keep(t0 + static_cast<float>(count - 1) * s);
  return values;
}

}  // namespace

std::array<int32_t, 4> G7WALL(const std::array<float, 4>& box, bool flag) {
  std::array<int32_t, 4> back{};
  if (!flag) return back;
  const ThreeDState& t = ThreeD();
  if (t.perspective && t.eye[0] != 0.0f) {
    const float ex = t.eye[1] / t.eye[0], ey = t.eye[2] / t.eye[0];
    back = {ex > box[0], box[1] > ex, ey > box[2], box[3] > ey};
  } else {
    back = {t.eye[1] > 0.0f, t.eye[1] <= 0.0f, t.eye[2] > 0.0f, t.eye[2] <= 0.0f};
  }
  return back;
}

void M3LIN(float X, float Y, float Z, int32_t IPEN, std::span<const float> ZMAT, int32_t NX,
           std::span<const int32_t> W) {
  G7ENTR(708);
  if (!ThreeD().hidden || GridFits(ZMAT, NX, W, 5)) G7LIN3(X, Y, Z, IPEN, ZMAT, NX, W);
  G6EXIT();
}

void M3GRID(int32_t IWALL, int32_t NDX, int32_t NDY, int32_t NDZ, int32_t IHID, int32_t IEDGE,
            std::span<const float> ZMAT, int32_t NX, std::span<const int32_t> W) {
  G7ENTR(713);
  const auto inRange = [](int32_t arg, int32_t value, int32_t low, int32_t high) {
    G6ARGN(arg);
    G6ICHK(value, low, high);
    return value >= low && value <= high;
  };
  if (!inRange(1, IWALL, 0, 127) || !inRange(2, NDX, -100, 100) || !inRange(3, NDY, -100, 100) ||
      !inRange(4, NDZ, -100, 100) || !inRange(5, IHID, 0, 2) || !inRange(6, IEDGE, 0, 2) || !GridFits(ZMAT, NX, W, 7)) {
    G6EXIT();
    return;
  }
  ThreeDState& t = ThreeD();
  const PresentationState& p = Presentation();
  if (!t.viewValid) G7VIEW();
  BGNTRN();
  MODTRN(0);
  COMP(t.view);

  int32_t selected = IWALL & 15;
  if (selected == 0) selected = 15;
  const bool onlyBack = (IWALL & 32) != 0 && (IWALL & 64) == 0;
  const bool onlyFront = (IWALL & 64) != 0 && (IWALL & 32) == 0;
  const std::array<int32_t, 4> back = G7WALL({t.xlo, t.xhi, t.ylo, t.yhi}, onlyBack || onlyFront || t.hidden);
  bool edgeX = IEDGE == 2, edgeY = IEDGE == 2;
  if (IEDGE == 1) {
    edgeX = ((selected & 1) != 0 && back[0] == 0) || ((selected & 2) != 0 && back[1] == 0);
    edgeY = ((selected & 4) != 0 && back[2] == 0) || ((selected & 8) != 0 && back[3] == 0);
  }
  const int32_t savedSide = t.sideMode;
  const bool savedHidden = t.hidden;
  t.sideMode = IHID;

  const std::vector<float> xs = GridValues(t.xlo, t.xhi, p.step[1], NDX);
  const std::vector<float> ys = GridValues(t.ylo, t.yhi, p.step[2], NDY);
  const std::vector<float> zs = GridValues(t.zlo, t.zhi, p.step[3], NDZ);
  const int32_t pen = t.surfacePen;
  for (int32_t wall = 0; wall < 4; ++wall) {
    if ((selected & (1 << wall)) == 0) continue;
    const bool isBack = back[U(wall)] != 0;
    if ((onlyBack && !isBack) || (onlyFront && isBack)) continue;
    if (isBack) {
      t.hidden = savedHidden;
      t.xWall = IHID != 1 && edgeX;
      t.yWall = IHID != 1 && edgeY;
    } else {
      t.hidden = IHID == 0 ? false : savedHidden;
      t.xWall = t.yWall = false;
    }
    // The wall's ends in the plane: along y for the x walls, along x for
    // the y walls.
    const bool xWall = wall < 2;
    const float fixed = wall == 0 ? t.xlo : wall == 1 ? t.xhi : wall == 2 ? t.ylo : t.yhi;
    const float a = xWall ? t.ylo : t.xlo, b = xWall ? t.yhi : t.xhi;
    auto point = [&](float along, float& x, float& y) {
      x = xWall ? fixed : along;
      y = xWall ? along : fixed;
    };
    bool forward = true;
    for (float v : zs) {
      float x = 0, y = 0;
      point(forward ? a : b, x, y);
      G7LIN3(x, y, v, 0, ZMAT, NX, W);
      point(forward ? b : a, x, y);
      G7LIN3(x, y, v, 1, ZMAT, NX, W);
      forward = !forward;
    }
    for (float v : xWall ? ys : xs) {
      float x = 0, y = 0;
      point(v, x, y);
      G7DRAW(ZMAT, NX, W, x, y, t.zlo, 0, 0, 0);
      G7DRAW(ZMAT, NX, W, x, y, t.zhi, 0, 0, pen);
    }
  }
  t.sideMode = savedSide;
  t.hidden = savedHidden;
  t.xWall = t.yWall = false;
  ENDTRN();
  G6EXIT();
}

}  // namespace korvel
