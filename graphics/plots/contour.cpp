// Contour maps: the levels of a height matrix traced cell by cell over the
// plot area and drawn as polylines in page units, each labelled with its
// level in gaps left along straight stretches of the line.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/constants.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/surfaces.h"

namespace korvel {
namespace {

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

struct Map {
  std::span<const float> z;
  std::span<int32_t> w;
  int32_t nx = 0, ny = 0;
  float zlo = 0, zhi = 0, zstep = 0;
  int32_t iline = 0;
  int32_t m = 0;  // room for points per line
  float eps = 0;
  float undefined = 0;
  // Label settings.
  float h = 0, k = 0, boxHeight = 0;
  bool manyLevels = false;
};

float Raw(const Map& m, int32_t i, int32_t j) { return m.z[U((i - 1) + (j - 1) * m.nx)]; }
bool Defined(const Map& m, float v) { return v < m.undefined; }

// Nudged height of node (i, j) at level c; false when it is outside the grid
// or undefined.
bool Nudged(const Map& m, int32_t i, int32_t j, float c, float& v) {
  if (i < 1 || j < 1 || i > m.nx || j > m.ny) return false;
  v = Raw(m, i, j);
  if (!Defined(m, v)) return false;
  if (std::fabs(v - c) < m.eps) v = v >= c ? c + m.eps : c - m.eps;
  return true;
}

// Edge marks: bit 1 the edge from (i, j) to (i + 1, j), bit 2 to (i, j + 1).
int32_t Marks(const Map& m, int32_t i, int32_t j) {
  if (i < 1 || j < 1 || i > m.nx || j > m.ny) return 3;
  return G7GETC(m.w, i, j);
}
void Mark(const Map& m, int32_t i, int32_t j, int32_t bit) {
  if (i < 1 || j < 1 || i > m.nx || j > m.ny) return;
  G7SETC(m.w, i, j, G7GETC(m.w, i, j) | bit);
}
// The marks of cell (i, j)'s edge e (1 bottom, 2 right, 3 top, 4 left).
bool EdgeMarked(const Map& m, int32_t i, int32_t j, int32_t e) {
  switch (e) {
    case 1: return (Marks(m, i, j) & 1) != 0;
    case 2: return (Marks(m, i + 1, j) & 2) != 0;
    case 3: return (Marks(m, i, j + 1) & 1) != 0;
    default: return (Marks(m, i, j) & 2) != 0;
  }
}
void MarkEdge(const Map& m, int32_t i, int32_t j, int32_t e) {
  switch (e) {
    case 1: Mark(m, i, j, 1); break;
    case 2: Mark(m, i + 1, j, 2); break;
    case 3: Mark(m, i, j + 1, 1); break;
    default: Mark(m, i, j, 2); break;
  }
}

struct Cell {
  float v[5]{};    // corners 1..4 (nudged heights)
  int32_t s[5]{};  // signs
  float px[5]{}, py[5]{};
};

constexpr int32_t kCornerDi[5] = {0, 0, 1, 1, 0};
constexpr int32_t kCornerDj[5] = {0, 0, 0, 1, 1};

int32_t Cyc(int32_t e) { return ((e - 1) % 4 + 4) % 4 + 1; }

Cell ReadCell(const Map& m, int32_t i, int32_t j, float c) {
  const SurfaceGrid& g = ThreeD().grid;
  Cell cell;
  bool hole = false;
  for (int32_t q = 1; q <= 4; ++q) {
    const int32_t a = i + kCornerDi[q], b = j + kCornerDj[q];
    cell.px[q] = g.x0 + static_cast<float>(a - 1) * g.dx;
    cell.py[q] = g.y0 + static_cast<float>(b - 1) * g.dy;
    float v = 0.0f;
    if (Nudged(m, a, b, c, v)) {
      cell.v[q] = v;
      cell.s[q] = v >= c ? 1 : -1;
    } else {
      cell.s[q] = 10;
      if (a >= 1 && b >= 1 && a <= m.nx && b <= m.ny) hole = true;
    }
  }
  if (hole)
    for (int32_t q = 1; q <= 4; ++q) cell.s[q] = 10;
  return cell;
}

bool Crossed(const Cell& cell, int32_t e) { return cell.s[e] + cell.s[Cyc(e + 1)] == 0; }

void Neighbour(int32_t e, int32_t& i, int32_t& j) {
  if (e == 1) --j;
  if (e == 2) ++i;
  if (e == 3) ++j;
  if (e == 4) --i;
}

struct Line {
  std::vector<float> x, y;
  bool closed = false;
};

void Append(const Map& m, Line& line, const Cell& cell, int32_t e, float c) {
  if (static_cast<int32_t>(line.x.size()) > m.m - 2) {
    G6ERR(714, m.m);
    return;
  }
  const int32_t f = Cyc(e + 1);
  const float t = (c - cell.v[e]) / (cell.v[f] - cell.v[e]);
  line.x.push_back(cell.px[e] + (cell.px[f] - cell.px[e]) * t);
  line.y.push_back(cell.py[e] + (cell.py[f] - cell.py[e]) * t);
}

// Traces the line at level c that starts on edge e of cell (i, j).
Line Trace(const Map& m, int32_t si, int32_t sj, int32_t se, float c) {
  Line line;
  for (int pass = 0; pass < 2; ++pass) {
    int32_t i = si, j = sj, e = se;
    bool first = true;
    if (pass == 1) {
      // Continue from the start edge into the cell on its other side.
      Neighbour(se, i, j);
      e = Cyc(se + 2);
      first = false;
      std::reverse(line.x.begin(), line.x.end());
      std::reverse(line.y.begin(), line.y.end());
    }
    for (int32_t guard = 0; guard < 4 * m.nx * m.ny + 8; ++guard) {
      // The ring of cells just outside the grid is entered too: its edge
      // on the grid gives the line's last point, and nothing leads on.
      if (i < 0 || j < 0 || i > m.nx || j > m.ny) break;
      const Cell cell = ReadCell(m, i, j, c);
      if (!(first && pass == 1)) {
        if (!Crossed(cell, e)) break;
        Append(m, line, cell, e, c);
        MarkEdge(m, i, j, e);
      }
      first = false;
      const int32_t a = Cyc(e - 1), b = Cyc(e + 1), d = Cyc(e + 2);
      int32_t exit = 0;
      if (Crossed(cell, a) && Crossed(cell, b)) {
        const float mean = 0.25f * (cell.v[1] + cell.v[2] + cell.v[3] + cell.v[4]);
        exit = ((c - mean < 0.0f) == (cell.v[e] - c < 0.0f)) ? a : b;
      } else if (Crossed(cell, a)) {
        exit = a;
      } else if (Crossed(cell, b)) {
        exit = b;
      } else if (Crossed(cell, d)) {
        exit = d;
      }
      if (exit == 0) break;
      if (EdgeMarked(m, i, j, exit)) {
        line.closed = pass == 0;
        return line;
      }
      Neighbour(exit, i, j);
      e = Cyc(exit + 2);
    }
  }
  return line;
}

float Dist(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

void DrawLine(const Map& m, const Line& line, const std::string& label, float w) {
  const int32_t n = static_cast<int32_t>(line.x.size());
  const bool draw = m.iline > 0;
  if (label.empty()) {
    if (!draw) return;
    G6PEN(line.x[0], line.y[0], 0);
    for (int32_t k = 1; k < n; ++k) G6PEN(line.x[U(k)], line.y[U(k)], m.iline);
    return;
  }
  std::vector<float> arc(U(n), 0.0f);
  for (int32_t k = 1; k < n; ++k)
    arc[U(k)] = arc[U(k - 1)] + Dist(line.x[U(k - 1)], line.y[U(k - 1)], line.x[U(k)], line.y[U(k)]);
  const float total = arc[U(n - 1)];
  const float s = std::min(std::max(0.8f - w, w), total);
  const float f = line.closed ? s : std::max(0.2f * total - w / 2.0f, w);
  float running = line.closed ? s + 0.01f : s - f;
  bool firstLabel = true;
  bool more = true;
  const PresentationState& p = Presentation();
  const SurfaceGrid& g = ThreeD().grid;
  if (draw) G6PEN(line.x[0], line.y[0], 0);
  for (int32_t k = 1; k < n; ++k) {
    running += arc[U(k)] - arc[U(k - 1)];
    const float need = (line.closed || firstLabel) ? w : w / 2.0f + f;
    bool placed = false;
    if (more && running >= s) {
      if (total - arc[U(k)] <= need) {
        more = false;
      } else {
        bool ok = true;
        const float xk = line.x[U(k)], yk = line.y[U(k)];
        if (m.manyLevels) {
          // Too dense where the level step covers less than the box height.
          const int32_t i = std::min(static_cast<int32_t>((xk - g.x0) / g.dx) + 1, m.nx - 1);
          const int32_t j = std::min(static_cast<int32_t>((yk - g.y0) / g.dy) + 1, m.ny - 1);
          const float z00 = Raw(m, i, j), z10 = Raw(m, i + 1, j), z01 = Raw(m, i, j + 1), z11 = Raw(m, i + 1, j + 1);
          float gx = Defined(m, z10) ? std::max(std::fabs(z10 - z00), std::fabs(z11 - z01)) / g.dx : 0.0f;
          float gy = Defined(m, z01) ? std::max(std::fabs(z01 - z00), std::fabs(z11 - z10)) / g.dy : 0.0f;
          if (!std::isfinite(gx)) gx = 0.0f;
          if (!std::isfinite(gy)) gy = 0.0f;
          const float grad = std::sqrt(gx * gx + gy * gy);
          if (grad > 0.0f && m.zstep / grad < m.boxHeight) ok = false;
        }
        int32_t mm = k + 1;
        while (ok && mm < n && Dist(xk, yk, line.x[U(mm)], line.y[U(mm)]) < w) ++mm;
        if (mm >= n) ok = false;
        if (ok) {
          const float chord = Dist(xk, yk, line.x[U(mm)], line.y[U(mm)]);
          const float along = arc[U(mm)] - arc[U(k)];
          if (along <= 0.0f || chord / along < 0.95f) ok = false;
        }
        if (ok && !firstLabel && !line.closed && total - arc[U(mm - 1)] < f) {
          ok = false;
          more = false;
        }
        float ex = 0, ey = 0;
        if (ok) {
          const float ax = line.x[U(mm - 1)], ay = line.y[U(mm - 1)], bx = line.x[U(mm)], by = line.y[U(mm)];
          float sx = bx, sy = by;
          for (int q = 1; q <= 5; ++q) {
            sx = ax + (bx - ax) * 0.2f * static_cast<float>(q);
            sy = ay + (by - ay) * 0.2f * static_cast<float>(q);
            if (Dist(xk, yk, sx, sy) > w) break;
          }
          const float r = Dist(xk, yk, sx, sy);
          ex = xk + (sx - xk) * w / r;
          ey = yk + (sy - yk) * w / r;
          float theta = std::atan2(ey - yk, ex - xk);
          if (ex - xk < 0.0f) theta += kSinglePi;
          const float cx = 0.5f * (xk + ex), cy = 0.5f * (yk + ey);
          // The box, widened by half a character height, inside the plot
          // area.
          const float ct = std::fabs(std::cos(theta)), st = std::fabs(std::sin(theta));
          const float hw = 0.5f * w * ct + 0.5f * m.boxHeight * st + 0.5f * m.h;
          const float hh = 0.5f * w * st + 0.5f * m.boxHeight * ct + 0.5f * m.h;
          std::array<float, 4> bxs{cx - hw, cx + hw, cx + hw, cx - hw}, bys{cy - hh, cy - hh, cy + hh, cy + hh};
          if (G6BLNK(bxs, bys, 4, 0) == 0) ok = false;
          if (cx - hw < p.pmin[1] || cx + hw > p.pmax[1] || cy - hh < p.pmin[2] || cy + hh > p.pmax[2]) ok = false;
          if (ok) {
            if (draw) {
              G6PEN(xk, yk, m.iline);
              G6PEN(ex, ey, 0);
              G6PEN(line.x[U(mm)], line.y[U(mm)], m.iline);
            }
            std::array<int32_t, 8> ia{};
            std::array<float, 4> ra{};
            DATATR(ia, 5, ra, 0);
            LINE(cx, cy, 0);
            CROTA(theta);
            const std::size_t start = label.find_first_not_of(' ');
            CHARC(label.substr(start == std::string::npos ? 0 : start));
            COTIND(ia[4]);
            if (draw) LINE(line.x[U(mm)], line.y[U(mm)], 0);
            running = Dist(cx, cy, line.x[U(mm)], line.y[U(mm)]);
            firstLabel = false;
            placed = true;
            k = mm;
          }
        }
      }
    }
    if (!placed && draw) G6PEN(line.x[U(k)], line.y[U(k)], m.iline);
  }
}

// A step that can be used: positive and finite.
bool StepUsable(float zstep) { return zstep > 0.0f && std::isfinite(zstep); }

// The argument checks, each reported with its argument number; M the room
// for points per line the work array leaves. False when the map is refused.
bool ArgumentsAccepted(std::span<const float> Z, int32_t NX, int32_t NY, float ZLO, float ZHI, float ZSTEP,
                       std::span<int32_t> W, int32_t NW, int32_t& m) {
  G6ARGN(2);
  if (NX < 1 || NX > 1000) {
    G6ERR(113, NX);
    return false;
  }
  G6ARGN(3);
  if (NY < 1 || NY > 1000) {
    G6ERR(113, NY);
    return false;
  }
  // The level count is compared in floating point after the step is known
  // to be positive, so that no division by zero and no cast of an infinite
  // or undefined number happens; a zero step gives one level when the range
  // is one level, else it is refused.
  G6ARGN(6);
  const bool single = ZHI == ZLO && std::isfinite(ZLO);
  const bool stepOk = StepUsable(ZSTEP);
  if (!(ZHI - ZLO >= 0.0f) || (!stepOk && !single) || (stepOk && !((ZHI - ZLO) / ZSTEP < 1000.0f))) {
    G6ERR(152, 1000);
    return false;
  }
  if (NX < 2 || NY < 2) {
    G6ARGN(NX < 2 ? 2 : 3);
    G6ERR(732, NX < 2 ? NX : NY);
    return false;
  }
  if (Z.size() < static_cast<std::size_t>(NX) * static_cast<std::size_t>(NY)) {
    G6ARGN(1);
    G6ERR(712, static_cast<int32_t>(Z.size()));
    return false;
  }
  const int32_t codes = (NX * NY + 15) / 16;
  const int32_t ncx = std::max(NX / 8 + 2, 6), ncy = std::max(NY / 8 + 2, 6);
  const int32_t words = std::min<int32_t>(NW, static_cast<int32_t>(std::min<std::size_t>(W.size(), 0x7fffffff)));
  m = (words - (codes + 1 + ncx * ncy) + 1) / 3;
  if (m < 4) {
    G6ARGN(9);
    G6ERR(712, NW);
    return false;
  }
  return true;
}

// The highest and lowest defined heights of the map and of each of its
// 8 x 8 blocks of BX x BY cells.
struct Extremes {
  int32_t bx = 0, by = 0;
  float bmax[8][8], bmin[8][8];
  float largest = 0, smallest = 0;
};

Extremes FindExtremes(const Map& map) {
  Extremes x;
  x.bx = std::max(map.nx / 8 + 1, 5);
  x.by = std::max(map.ny / 8 + 1, 5);
  x.largest = -map.undefined;
  x.smallest = map.undefined;
  for (int32_t a = 0; a < 8; ++a)
    for (int32_t b = 0; b < 8; ++b) {
      x.bmax[a][b] = -map.undefined;
      x.bmin[a][b] = map.undefined;
    }
  for (int32_t j = 1; j <= map.ny; ++j)
    for (int32_t i = 1; i <= map.nx; ++i) {
      const float v = Raw(map, i, j);
      if (!Defined(map, v)) continue;
      // A block also holds the cells whose corners reach into the next one.
      for (int32_t di = 0; di <= 1; ++di)
        for (int32_t dj = 0; dj <= 1; ++dj) {
          const int32_t ci = std::max(i - 1 - di, 0) / x.bx, cj = std::max(j - 1 - dj, 0) / x.by;
          if (ci > 7 || cj > 7) continue;
          x.bmax[ci][cj] = std::max(x.bmax[ci][cj], v);
          x.bmin[ci][cj] = std::min(x.bmin[ci][cj], v);
        }
      x.largest = std::max(x.largest, v);
      x.smallest = std::min(x.smallest, v);
    }
  return x;
}

// The label of level C without its leading blanks, and the width of its
// gap: the text and half a character height each side.
std::string LevelLabel(const Map& map, float c, float& w) {
  int32_t kind = 0, width = 0, ndec = 0;
  NICFMT(c, c + (map.zstep > 0.0f ? map.zstep : 1.0f), map.zstep > 0.0f ? map.zstep : 1.0f, kind, width, ndec);
  const std::string label = G6LFMT(c, kind, width, ndec);
  std::string trimmed(G6TRIM(label));
  const std::size_t lead = trimmed.find_first_not_of(' ');
  trimmed = lead == std::string::npos ? std::string() : trimmed.substr(lead);
  int32_t lines = 0;
  float textWidth = 0.0f;
  if (!trimmed.empty()) DATCXC(trimmed, textWidth, lines);
  w = textWidth + 2.0f * 0.5f * map.h;
  return trimmed;
}

// Traces and draws the lines of level C in the blocks whose range holds
// it: a line starts on an unmarked bottom or left edge the level crosses.
void TraceLevel(const Map& map, const Extremes& x, float c, const std::string& label, float w) {
  for (int32_t bi = 0; bi < 8; ++bi)
    for (int32_t bj = 0; bj < 8; ++bj) {
      if (!(x.bmin[bi][bj] <= c && c <= x.bmax[bi][bj])) continue;
      const int32_t ifirst = bi * x.bx + 1, jfirst = bj * x.by + 1;
      for (int32_t i = ifirst; i < std::min(ifirst + x.bx, map.nx + 1); ++i)
        for (int32_t j = jfirst; j < std::min(jfirst + x.by, map.ny + 1); ++j) {
          const Cell cell = ReadCell(map, i, j, c);
          int32_t start = 0;
          if (Crossed(cell, 1) && !EdgeMarked(map, i, j, 1)) {
            start = 1;
          } else if (Crossed(cell, 4) && !EdgeMarked(map, i, j, 4)) {
            start = 4;
          }
          if (start == 0) continue;
          Line line = Trace(map, i, j, start, c);
          if (line.x.size() < 2) continue;
          if (line.closed) {
            line.x.push_back(line.x[0]);
            line.y.push_back(line.y[0]);
          }
          DrawLine(map, line, label.empty() ? std::string() : label, w);
        }
    }
}

// Draws the levels from ZLO up to ZHI that the map's heights reach, with
// the label settings taken from the character attributes; the text and
// colour attributes are restored after.
void DrawLevels(Map& map, const Extremes& x, float ZLO, float ZHI, float ZSTEP, bool stepOk) {
  const PresentationState& p = Presentation();
  map.eps = 0.0002f * 1.1f * (x.largest - x.smallest);
  std::array<int32_t, 8> ia{};
  std::array<float, 10> ra{};
  DATATR(ia, 5, ra, 0);
  std::array<int32_t, 4> ci{};
  std::array<float, 10> chars{};
  DATCHR(ci, 0, chars, 10);
  map.h = chars[1];
  map.k = chars[3];
  map.boxHeight = 2.0f * 0.25f * map.h + map.h * map.k;
  map.manyLevels = ZLO + ZSTEP <= ZHI && stepOk;
  CJUST(0.5f, map.k / 2.0f);
  for (int32_t level = 0; level < 1000; ++level) {
    const float c = ZLO + static_cast<float>(level) * map.zstep;
    if (!(c <= ZHI + 0.001f * map.zstep) || c > x.largest) break;
    if (c >= x.smallest) {
      std::fill(map.w.begin(), map.w.end(), 0);
      float w = 0.0f;
      const std::string label = LevelLabel(map, c, w);
      TraceLevel(map, x, c, label, w);
    }
  }
  CROTA(chars[7]);
  CJUST(chars[8], chars[9]);
  COTIND(ia[4]);
  if (map.iline > 0) G6PEN(p.penX, p.penY, -1);
}

}  // namespace

void PLOCON(std::span<const float> Z, int32_t NX, int32_t NY, float ZLO, float ZHI, float ZSTEP, int32_t ILINE,
            std::span<int32_t> W, int32_t NW) {
  G7ENTR(740);
  PresentationState& p = Presentation();
  // Set-up: counts, levels, grid and work array.
  int32_t m = 0;
  if (!ArgumentsAccepted(Z, NX, NY, ZLO, ZHI, ZSTEP, W, NW, m)) {
    G6EXIT();
    return;
  }
  const bool stepOk = StepUsable(ZSTEP);
  const int32_t codes = (NX * NY + 15) / 16;
  ThreeDState& t = ThreeD();
  t.grid = SurfaceGrid{p.pmin[1],
                       p.pmax[1],
                       p.pmin[2],
                       p.pmax[2],
                       1,
                       NX,
                       1,
                       NY,
                       NX,
                       NY,
                       (p.pmax[1] - p.pmin[1]) / static_cast<float>(NX - 1),
                       (p.pmax[2] - p.pmin[2]) / static_cast<float>(NY - 1)};
  Map map;
  map.z = Z;
  map.w = W.subspan(0, U(codes));
  map.nx = NX;
  map.ny = NY;
  map.zlo = ZLO;
  map.zhi = ZHI;
  map.zstep = stepOk ? ZSTEP : 0.0f;
  map.iline = ILINE;
  map.m = m;
  map.undefined = 0.9f * p.undefinedValue;

  LINE3(p.pmin[1], p.pmin[2], 0.0f, 0);
  const Extremes x = FindExtremes(map);
  if (!((x.largest - x.smallest) * 1.1f <= 0.0f) && !(x.largest < ZLO) && !(ZHI < x.smallest))
    DrawLevels(map, x, ZLO, ZHI, ZSTEP, stepOk);
  G6EXIT();
}

}  // namespace korvel
