// Matrix surfaces: a height matrix drawn as a wire mesh in the current 3-D
// view. Every node gets a visibility code once (the line of sight from it to
// the viewer is followed across the grid), and every segment is cut where the
// code changes, by bisection.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/surfaces.h"

namespace korvel {
namespace {

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

float Height(std::span<const float> z, int32_t nx, int32_t i, int32_t j) { return z[U((i - 1) + (j - 1) * nx)]; }

bool Undefined(float h) { return h >= Presentation().undefinedValue; }

// What of a segment is drawn, by side mode, previous code and new code.
constexpr int32_t kRule[3][3][3] = {
    {{0, 1, 2}, {1, 3, -1}, {2, -2, 3}}, {{0, 1, 0}, {1, 3, 1}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 2}, {2, 2, 3}}};

struct Walk {
  bool above = false, below = false, hidden = false;
  // Compares the sight line's height with h; true when the point is hidden.
  bool Compare(float zc, float h, float tol) {
    const bool up = zc > h + tol, down = zc < h - tol;
    if ((up && below) || (down && above)) {
      hidden = true;
      return true;
    }
    if (up) above = true;
    if (down) below = true;
    return false;
  }
};

// The grid as one walk sees it: P the coordinate along the walk (the grid
// lines crossed are P = constant), Q the cross coordinate. Direction 0 walks
// the columns (x = x_i), direction 1 the rows.
struct WalkAxes {
  int dir = 0;
  float p = 0, q = 0, dp = 0, dq = 0, dz = 0;
  float p0 = 0, q0 = 0, pstep = 0, qstep = 0;
  int32_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  float pmax = 0, qmax = 0;
  bool forward = false;

  // The P of grid line I.
  float At(int32_t i) const { return p0 + static_cast<float>(i - a0) * pstep; }
  // The grid line at a relative position, kept on the grid.
  int32_t ClampIndex(float v) const {
    if (!(v > -1e9f)) return a0;
    if (v > 1e9f) return a1;
    return std::clamp(static_cast<int32_t>(std::trunc(v)) + a0, a0, a1);
  }
};

WalkAxes AxesOf(const SurfaceGrid& g, int dir, float x, float y, const float d[3]) {
  WalkAxes a;
  a.dir = dir;
  const bool cols = dir == 0;
  a.p = cols ? x : y;
  a.q = cols ? y : x;
  a.dp = cols ? d[0] : d[1];
  a.dq = cols ? d[1] : d[0];
  a.dz = d[2];
  a.p0 = cols ? g.x0 : g.y0;
  a.q0 = cols ? g.y0 : g.x0;
  a.pstep = cols ? g.dx : g.dy;
  a.qstep = cols ? g.dy : g.dx;
  a.a0 = cols ? g.i0 : g.j0;
  a.a1 = cols ? g.i1 : g.j1;
  a.b0 = cols ? g.j0 : g.i0;
  a.b1 = cols ? g.j1 : g.i1;
  a.pmax = a.p0 + static_cast<float>(a.a1 - a.a0) * a.pstep;
  a.qmax = a.q0 + static_cast<float>(a.b1 - a.b0) * a.qstep;
  a.forward = a.dp > 0.0f;
  return a;
}

// The first grid line at or past the point, in the walk's direction.
int32_t FirstLine(const WalkAxes& a) {
  const float rel = (a.p - a.p0) / a.pstep;
  int32_t first = a.ClampIndex(a.forward ? rel + 0.99f : rel + 0.01f);
  if (a.forward && a.At(first) < a.p - 0.01f * a.pstep) ++first;
  if (!a.forward && a.At(first) > a.p + 0.01f * a.pstep) --first;
  return first;
}

// The last grid line the sight line crosses: where it leaves the grid
// sideways, or where it passes above the highest (below the lowest) height.
int32_t LastLine(const WalkAxes& a, const ThreeDState& t, float zp, int32_t first) {
  int32_t last = a.forward ? a.a1 : a.a0;
  if (std::fabs(a.dq) >= 1e-6f) {
    const float pa = a.p + (a.q0 - a.q) * a.dp / a.dq, pb = a.p + (a.qmax - a.q) * a.dp / a.dq;
    const float pe = a.forward ? std::fmax(pa, pb) : std::fmin(pa, pb);
    if (pe >= a.p0 && pe <= a.pmax) last = a.ClampIndex((pe - a.p0) / a.pstep + (a.forward ? 0.01f : 0.99f));
  }
  const float perLine = a.dz * a.pstep / std::fabs(a.dp);
  if (std::fabs(perLine) > t.tol) {
    const float zlim = a.dz > 0.0f ? t.zhi : t.zlo;
    const float lines = (zlim - zp) / perLine;
    if (lines >= 0.0f && lines < 1e6f) {
      const int32_t n = static_cast<int32_t>(std::trunc(lines)) + 1;
      last = a.forward ? std::min(last, first + n) : std::max(last, first - n);
    }
  }
  return last;
}

// The cell of the grid line crossed at relative cross position R: its
// first node J and the fraction F; a position just outside the grid is
// taken to its edge, one farther out gives false.
bool CrossCell(const WalkAxes& a, float r, int32_t& j, float& f) {
  j = static_cast<int32_t>(std::trunc(a.dq >= 0.0f ? r + 0.01f : r - 0.01f));
  f = r - static_cast<float>(j);
  if (j < a.b0) {
    if (j != a.b0 - 1 || !(f > 0.99f)) return false;
    j = a.b0;
    f = 0.0f;
  } else if (j > a.b1 - 1) {
    if (j != a.b1 || !(f < 0.01f)) return false;
    j = a.b1 - 1;
    f = 1.0f;
  }
  return true;
}

// The heights of the matrix by walk coordinates (line, cross node).
struct WalkHeights {
  std::span<const float> z;
  int32_t nx;
  int dir;
  float operator()(int32_t a, int32_t b) const { return dir == 0 ? Height(z, nx, a, b) : Height(z, nx, b, a); }
};

// Compares the sight line with the surface on grid line I; true when the
// point is hidden. The point's own line is compared once, with the base
// height where the next line has a hole; the outer lines also compare with
// the wall, lines beside a hole with the base.
bool LineHides(const WalkAxes& a, const WalkHeights& h, const ThreeDState& t, int32_t i, float zp, Walk& w,
               bool& ownTested) {
  const float pi = a.At(i);
  const float qc = a.q + (pi - a.p) * a.dq / a.dp;
  const float zc = zp + (pi - a.p) * a.dz / a.dp;
  const float r = (qc - a.q0) / a.qstep + static_cast<float>(a.b0);
  if (!(std::fabs(r) < 1e7f)) return false;
  int32_t j = 0;
  float f = 0.0f;
  if (!CrossCell(a, r, j, f)) return false;
  const bool own = std::fabs(pi - a.p) < 0.01f * a.pstep;
  if (own && ownTested) return false;
  const float h1 = h(i, j), h2 = h(i, j + 1);
  const bool hole = Undefined(h1) || Undefined(h2);
  float cmp = t.base;
  if (own) {
    ownTested = true;
    const int32_t next = i + (a.forward ? 1 : -1);
    const bool nextFine = next < a.a0 || next > a.a1 || (!Undefined(h(next, j)) && !Undefined(h(next, j + 1)));
    if (!hole && nextFine) cmp = h1 + (h2 - h1) * f;
    return w.Compare(zc, cmp, t.tol);
  }
  if (!hole) cmp = h1 + (h2 - h1) * f;
  if (w.Compare(zc, cmp, t.tol)) return true;
  const bool wall = a.dir == 0 ? t.xWall : t.yWall;
  if (i == a.a0 || i == a.a1) return wall && w.Compare(zc, t.zlo, t.tol);
  bool drop = false;
  for (int32_t k : {i - 1, i + 1}) drop = drop || Undefined(h(k, j)) || Undefined(h(k, j + 1));
  return drop && w.Compare(zc, t.base, t.tol);
}

// One walk across the grid lines of one direction from the point (X, Y,
// ZP) along the sight direction D; true when the point is hidden.
bool WalkLines(std::span<const float> z, int32_t nx, int dir, float x, float y, float zp, const float d[3], Walk& w,
               bool& ownTested) {
  const ThreeDState& t = ThreeD();
  const WalkAxes a = AxesOf(t.grid, dir, x, y, d);
  if (std::fabs(a.dp) < 1e-6f) return false;
  if (a.forward && a.p > a.pmax + 0.01f * a.pstep) return false;
  if (!a.forward && a.p < a.p0 - 0.01f * a.pstep) return false;
  const int32_t first = FirstLine(a);
  const int32_t last = LastLine(a, t, zp, first);
  const WalkHeights h{z, nx, dir};
  const int32_t inc = a.forward ? 1 : -1;
  for (int32_t i = first; a.forward ? i <= last : i >= last; i += inc) {
    if (i < a.a0 || i > a.a1) break;
    if (LineHides(a, h, t, i, zp, w, ownTested)) return true;
  }
  return false;
}

}  // namespace

int32_t G7GETC(std::span<const int32_t> w, int32_t i, int32_t j) {
  const SurfaceGrid& g = ThreeD().grid;
  const int64_t b = 2 * ((i - g.i0) + static_cast<int64_t>(j - g.j0) * g.ni);
  return static_cast<int32_t>((static_cast<uint32_t>(w[static_cast<std::size_t>(b / 32)]) >> (b % 32)) & 3u);
}

void G7SETC(std::span<int32_t> w, int32_t i, int32_t j, int32_t code) {
  const SurfaceGrid& g = ThreeD().grid;
  const int64_t b = 2 * ((i - g.i0) + static_cast<int64_t>(j - g.j0) * g.ni);
  uint32_t word = static_cast<uint32_t>(w[static_cast<std::size_t>(b / 32)]);
  word &= ~(3u << (b % 32));
  word |= (static_cast<uint32_t>(code) & 3u) << (b % 32);
  w[static_cast<std::size_t>(b / 32)] = static_cast<int32_t>(word);
}

int32_t G7VISI(std::span<const float> z, int32_t nx, float x, float y, float zp) {
  const ThreeDState& t = ThreeD();
  const SurfaceGrid& g = t.grid;
  const float d[3] = {t.eye[1] - x * t.eye[0], t.eye[2] - y * t.eye[0], t.eye[3] - zp * t.eye[0]};
  Walk w;
  bool own = false;
  if (WalkLines(z, nx, 0, x, y, zp, d, w, own)) return 0;
  if (WalkLines(z, nx, 1, x, y, zp, d, w, own)) return 0;
  if (!own) {
    const float fx = (x - g.x0) / g.dx, fy = (y - g.y0) / g.dy;
    if (fx >= 0.0f && fy >= 0.0f && fx <= static_cast<float>(g.ni - 1) && fy <= static_cast<float>(g.nj - 1)) {
      const int32_t i = std::min(static_cast<int32_t>(fx) + g.i0, g.i1 - 1);
      const int32_t j = std::min(static_cast<int32_t>(fy) + g.j0, g.j1 - 1);
      const float u = fx - static_cast<float>(i - g.i0), v = fy - static_cast<float>(j - g.j0);
      const float h00 = Height(z, nx, i, j), h10 = Height(z, nx, i + 1, j);
      const float h01 = Height(z, nx, i, j + 1), h11 = Height(z, nx, i + 1, j + 1);
      float h = t.base;
      if (!Undefined(h00) && !Undefined(h10) && !Undefined(h01) && !Undefined(h11))
        h = (1 - u) * (1 - v) * h00 + u * (1 - v) * h10 + (1 - u) * v * h01 + u * v * h11;
      if (w.Compare(zp, h, t.tol)) return 0;
    }
  }
  return w.below ? 2 : 1;
}

void G7DRAW(std::span<const float> z, int32_t nx, std::span<const int32_t> w, float x, float y, float zp, int32_t i,
            int32_t j, int32_t pen) {
  ThreeDState& t = ThreeD();
  if (!t.hidden) {
    LINE3(x, y, zp, pen);
    return;
  }
  int32_t c = 0;
  if (i == 0) {
    c = G7VISI(z, nx, x, y, zp);
  } else {
    const int32_t k = G7GETC(w, i, j);
    float zn = Height(z, nx, i, j);
    if (Undefined(zn)) zn = t.base;
    if (std::fabs(zn - zp) < std::fabs(zn * 1e-5f) || (zp >= zn && k == 1) || (zp < zn && k == 2)) {
      c = k;
    } else {
      c = G7VISI(z, nx, x, y, zp);
    }
  }
  if (pen == 0) {
    if (c != 0) LINE3(x, y, zp, 0);
  } else {
    const int32_t e = kRule[t.sideMode][t.pcode][c];
    if (e == 3 || e == -3) {
      LINE3(x, y, zp, pen);
    } else if (e != 0) {
      const int32_t parts = e > 0 ? 1 : 2;
      int32_t want = e > 0 ? e : -e;
      for (int32_t part = 0; part < parts; ++part, want = 3 - want) {
        // Bisect for the point where the code turns to or from WANT.
        float ax = t.px, ay = t.py, az = t.pz, bx = x, by = y, bz = zp;
        int32_t ca = t.pcode, cb = c;
        float mx = ax, my = ay, mz = az;
        for (int n = 0; n < 10; ++n) {
          mx = 0.5f * (ax + bx);
          my = 0.5f * (ay + by);
          mz = 0.5f * (az + bz);
          const int32_t cm = G7VISI(z, nx, mx, my, mz);
          if ((ca == want) != (cm == want)) {
            bx = mx, by = my, bz = mz, cb = cm;
          } else {
            ax = mx, ay = my, az = mz, ca = cm;
          }
        }
        (void)cb;
        if (c == want) {
          LINE3(mx, my, mz, 0);
          LINE3(x, y, zp, pen);
        } else {
          LINE3(mx, my, mz, pen);
        }
      }
    }
  }
  t.px = x;
  t.py = y;
  t.pz = zp;
  t.pcode = c;
}

namespace {

bool G7SURS(std::span<const float> z, int32_t nx, int32_t ny, float xmin, float xmax, float ymin, float ymax,
            int32_t nw) {
  G6ARGN(2);
  if (nx < 2 || nx > 1000) {
    G6ERR(113, nx);
    return false;
  }
  G6ARGN(3);
  if (ny < 2 || ny > 1000) {
    G6ERR(113, ny);
    return false;
  }
  if (!(xmax > xmin)) {
    G6ARGN(4);
    G6ERR(114, 0);
    return false;
  }
  if (!(ymax > ymin)) {
    G6ARGN(6);
    G6ERR(114, 0);
    return false;
  }
  const int32_t need = (nx * ny + 15) / 16;
  if (nw < need) {
    G6ARGN(9);
    G6ERR(714, need);
    return false;
  }
  if (z.size() < static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) {
    G6ARGN(1);
    G6ERR(714, nx * ny);
    return false;
  }
  ThreeDState& t = ThreeD();
  PresentationState& p = Presentation();
  SurfaceGrid& g = t.grid;
  g = SurfaceGrid{xmin,
                  xmax,
                  ymin,
                  ymax,
                  1,
                  nx,
                  1,
                  ny,
                  nx,
                  ny,
                  (xmax - xmin) / static_cast<float>(nx - 1),
                  (ymax - ymin) / static_cast<float>(ny - 1)};
  float lo = 0.0f, hi = 0.0f, step = 0.0f;
  if (!p.axisChanged[1]) {
    NICLAB(xmin, xmax, 5, lo, hi, step);
    p.dmin[1] = xmin, p.dmax[1] = xmax, p.step[1] = step;
  }
  if (!p.axisChanged[2]) {
    NICLAB(ymin, ymax, 5, lo, hi, step);
    p.dmin[2] = ymin, p.dmax[2] = ymax, p.step[2] = step;
  }
  if (!p.axisChanged[3]) {
    float zmin = p.undefinedValue, zmax = -p.undefinedValue;
    for (std::size_t k = 0; k < static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny); ++k) {
      if (Undefined(z[k])) continue;
      zmin = std::fmin(zmin, z[k]);
      zmax = std::fmax(zmax, z[k]);
    }
    if (zmin > zmax) {  // no defined height: a unit range at zero
      zmin = 0.0f;
      zmax = 1.0f;
    }
    if (zmax - zmin < p.tiny) zmax = std::fmax(zmin * 1.001f, zmin + 0.001f * (xmax - xmin));
    NICLAB(zmin, zmax, 5, lo, hi, step);
    p.dmin[3] = lo, p.dmax[3] = hi, p.step[3] = step;
  }
  t.xlo = p.dmin[1], t.xhi = p.dmax[1];
  t.ylo = p.dmin[2], t.yhi = p.dmax[2];
  t.zlo = p.dmin[3], t.zhi = p.dmax[3];
  t.tol = 1e-4f * (t.zhi - t.zlo);
  t.base = t.zlo;
  return true;
}

// One grid line: along x (rows) when ROWS, else along y, from node FROM to
// TO.
void G7LINE(std::span<const float> z, int32_t nx, std::span<const int32_t> w, bool rows, int32_t line, int32_t from,
            int32_t to) {
  const ThreeDState& t = ThreeD();
  const SurfaceGrid& g = t.grid;
  auto node = [&](int32_t k, float& x, float& y, int32_t& i, int32_t& j) {
    i = rows ? k : line;
    j = rows ? line : k;
    x = g.x0 + static_cast<float>(i - g.i0) * g.dx;
    y = g.y0 + static_cast<float>(j - g.j0) * g.dy;
    return Height(z, nx, i, j);
  };
  const int32_t pen = ThreeD().surfacePen;
  float xa = 0, ya = 0, xb = 0, yb = 0;
  int32_t ia = 0, ja = 0, ib = 0, jb = 0;
  float za = node(from, xa, ya, ia, ja);
  G7DRAW(z, nx, w, xa, ya, Undefined(za) ? t.base : za, ia, ja, 0);
  const int32_t inc = to > from ? 1 : -1;
  for (int32_t k = from + inc; k != to + inc; k += inc) {
    const float zb = node(k, xb, yb, ib, jb);
    const bool da = !Undefined(za), db = !Undefined(zb);
    if (da && db) {
      G7DRAW(z, nx, w, xb, yb, zb, ib, jb, pen);
    } else if (da) {
      G7DRAW(z, nx, w, xa, ya, t.base, ia, ja, pen);
      G7DRAW(z, nx, w, xb, yb, t.base, ib, jb, pen);
    } else if (db) {
      G7DRAW(z, nx, w, xb, yb, t.base, ib, jb, pen);
      G7DRAW(z, nx, w, xb, yb, zb, ib, jb, pen);
    } else {
      G7DRAW(z, nx, w, xb, yb, t.base, ib, jb, pen);
    }
    xa = xb, ya = yb, za = zb, ia = ib, ja = jb;
  }
}

void G7SURF(std::span<const float> z, int32_t nx, std::span<int32_t> w) {
  ThreeDState& t = ThreeD();
  const SurfaceGrid& g = t.grid;
  t.xWall = t.yWall = false;
  t.hidden = true;
  for (int32_t j = g.j0; j <= g.j1; ++j)
    for (int32_t i = g.i0; i <= g.i1; ++i) {
      float h = Height(z, nx, i, j);
      if (Undefined(h)) h = t.base;
      G7SETC(w, i, j,
             G7VISI(z, nx, g.x0 + static_cast<float>(i - g.i0) * g.dx, g.y0 + static_cast<float>(j - g.j0) * g.dy, h));
    }
  bool forward = true;
  for (int32_t j = g.j0; j <= g.j1; ++j, forward = !forward)
    G7LINE(z, nx, w, true, j, forward ? g.i0 : g.i1, forward ? g.i1 : g.i0);
  forward = true;
  for (int32_t i = g.i0; i <= g.i1; ++i, forward = !forward)
    G7LINE(z, nx, w, false, i, forward ? g.j0 : g.j1, forward ? g.j1 : g.j0);
}

}  // namespace

void PLOMA3(std::span<const float> Z, int32_t NX, int32_t NY, float XMIN, float XMAX, float YMIN, float YMAX,
            std::span<int32_t> W, int32_t NW) {
  G7ENTR(700);
  if (NW > static_cast<int32_t>(W.size())) NW = static_cast<int32_t>(W.size());
  if (G7SURS(Z, NX, NY, XMIN, XMAX, YMIN, YMAX, NW)) {
    G7VIEW();
    BGNTRN();
    MODTRN(0);
    COMP(ThreeD().view);
    G7SURF(Z, NX, W);
    ENDTRN();
  }
  G6EXIT();
}

}  // namespace korvel
