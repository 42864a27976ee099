// The curves of the graph being drawn: points with markers and a polyline,
// histograms, surfaces and contour maps of a matrix built from the data,
// and pies placed in a grid of cells, each with its legend entry.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/surfaces.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::CurveSlot;
using drawing::GraphOptions;
using drawing::Module;
using drawing::State;

constexpr int32_t kMaxSegments = 30;

// Rounds to the nearest whole number, halves away from zero.
int32_t Nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

// The marker and line type a curve is drawn with, and its legend place.
struct Pens {
  int32_t marker = -1;
  int32_t line = 1;
};

// Refuses curve K of slot S: the message begun by the caller, its tail, the
// slot no longer drawable.
void Refuse(std::string_view word, int32_t number, CurveSlot& s, std::string_view legend, int32_t& status) {
  drawing::RefusalTail(word, number, legend, 2);
  s.drawable = false;
  status = 1;
}

void Log10All(std::vector<float>& v) {
  for (float& x : v) x = std::log10(x);
}

}  // namespace

namespace drawing {

std::vector<int32_t> MarkedPoints(int32_t n, int32_t line) {
  std::vector<int32_t> points;
  if (n > 20 && line != 0) {
    for (int32_t j = 0; j < 5; ++j) points.push_back((2 * j + 1) * n / 10);
  } else {
    for (int32_t j = 1; j <= n; ++j) points.push_back(j);
  }
  return points;
}

MatrixShape MatrixOf(std::size_t nx, std::size_t ny, std::size_t nz) {
  if (nx == 0 || ny == 0 || nz == 0) return {};
  if (nz == nx * ny) return {2 * static_cast<int32_t>(nx), 2 * static_cast<int32_t>(ny), true};
  if (nx == ny && ny == nz) {
    const int32_t side = 2 * Nearest(std::sqrt(static_cast<double>(nz)));
    return {side, side, false};
  }
  return {};
}

std::vector<std::array<float, 2>> BarsOf(std::span<const float> x, std::span<const float> widths) {
  const std::size_t n = x.size();
  std::vector<std::array<float, 2>> bars(n, {0.0f, 1.0f});
  for (std::size_t j = 0; j < n; ++j) {
    bars[j][0] = x[j];
    if (widths.size() == n) {
      bars[j][1] = widths[j];
    } else if (n < 2) {
      // One bar without a width is one unit wide.
    } else if (j == 0) {
      bars[j][1] = x[1] - x[0];
    } else if (j == n - 1) {
      bars[j][1] = x[j] - x[j - 1];
    } else {
      bars[j] = {(x[j - 1] + 2 * x[j] + x[j + 1]) / 4, (x[j + 1] - x[j - 1]) / 2};
    }
  }
  return bars;
}

PiePlace PieOf(int32_t n, int32_t q, float left, float right, float top, float bottom) {
  PiePlace place;
  int32_t& c = place.columns;
  int32_t& r = place.rows;
  if (n <= 1) {
    c = r = 1;
  } else if (n == 2) {
    c = 2;
    r = 1;
  } else if (n <= 4) {
    c = r = 2;
  } else if (n <= 6) {
    c = 3;
    r = 2;
  } else if (n <= 9) {
    c = r = 3;
  } else {
    c = (n + 3) / 4;
    r = 4;
  }
  const int32_t p = q - 1;
  const float cellW = (right - left) / static_cast<float>(c), cellH = (top - bottom) / static_cast<float>(r);
  const int32_t col = p % c, row = (p / c) % r;
  // An incomplete last row moves to the middle (grids of up to 15 pies).
  float shift = 0.0f;
  const int32_t before = (n - 1) / c, inLast = n - before * c;
  if (n <= 15 && p / c == before && inLast < c) shift = 0.5f * static_cast<float>(c - inLast) * cellW;
  const float cellLeft = left + static_cast<float>(col) * cellW;
  const float cellTop = top - static_cast<float>(row) * cellH;
  const float spread = 0.1f * static_cast<float>(std::min(c - 1, 3));
  place.radius = 0.5f * std::min(cellW, cellH) * (0.75f - spread);
  place.x = cellLeft + shift + 0.5f * cellW;
  place.y = cellTop - 0.5f * cellH + place.radius * 0.5f * (0.25f + spread);
  place.cellBottom = cellTop - cellH;
  return place;
}

}  // namespace drawing

void SKWDMK(int32_t k, int32_t& marker) {
  static constexpr std::array<int32_t, 7> kMarkers = {1, 3, 5, 2, 4, 6, 7};
  if (marker < 0) marker = kMarkers[static_cast<std::size_t>(((std::max(k, 1) - 1) % 7))];
}

void SKWDLT(int32_t k, int32_t& linetype) {
  static constexpr std::array<int32_t, 4> kLines = {1, 4, 3, 5};
  if (linetype >= 0) return;
  linetype = State().colourMode ? 1 : kLines[static_cast<std::size_t>(((std::max(k, 1) - 1) % 4))];
}

namespace {

// The drawable curve ICUR of the graph: its slot, its number K among the
// drawable curves and the legend LINES written above its own (the legend
// title and the legends of the drawable curves before it). Slot -1 when ICUR
// is not a drawable curve of the graph.
struct CurvePlace {
  int32_t slot = -1, k = 0, lines = 0;
};

CurvePlace FindCurve(const GraphOptions& g, int32_t icur) {
  CurvePlace p;
  p.lines = PaddedTrim(g.legendTitle).empty() ? 0 : 1;
  for (int32_t i = 0; i < g.curveCount; ++i) {
    const CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable) continue;
    ++p.k;
    if (s.curve == icur) {
      p.slot = i;
      break;
    }
    const drawing::Curve* c = drawing::CurveOf(s.curve);
    if (c != nullptr && !PaddedTrim(c->legend).empty()) ++p.lines;
  }
  return p;
}

// The values of the curve's X, Y, Z and bar-width vectors.
struct CurveData {
  std::vector<float> x, y, z, w;
};

// The curve's data, in decimal logarithms on the logarithmic axes; false,
// with the message begun, when they cannot be drawn so: values at or below
// 0 on a logarithmic axis, no X values, not enough memory.
bool ReadCurveData(const drawing::Curve& c, int32_t icur, const std::array<bool, 3>& log, CurveData& d) {
  static constexpr std::array<std::string_view, 2> kAxis = {"X", "Y"};
  for (std::size_t a = 0; a < 2; ++a) {
    if (!log[a]) continue;
    float lo = 0, hi = 0;
    int32_t st = 0;
    SKWCRG(kAxis[a], icur, lo, hi, st);
    if (lo > 0.0f) continue;
    MSGPUT("One or more values on the " + std::string(kAxis[a]) + " axis is 0 or");
    MSGPUT("negative.");
    return false;
  }
  if (SKWLDV(c.ids[drawing::kX]) == 0) {
    MSGPUT("The length of the X vector is 0");
    return false;
  }
  try {
    d.x = drawing::RealValues(c.ids[drawing::kX]);
    d.y = drawing::RealValues(c.ids[drawing::kY]);
    d.z = drawing::RealValues(c.ids[drawing::kZ]);
    d.w = drawing::RealValues(c.ids[drawing::kWidth]);
  } catch (const std::bad_alloc&) {
    MSGPUT("Not enough memory.");
    return false;
  }
  // Heights at or below 0 have no logarithm; a surface graph has refused
  // them with its Z axis already, a contour map refuses them here.
  if (log[2] && std::any_of(d.z.begin(), d.z.end(), [](float v) { return !(v > 0.0f); })) {
    MSGPUT("One or more values on the Z axis is 0 or");
    MSGPUT("negative.");
    return false;
  }
  if (log[0]) Log10All(d.x);
  if (log[1]) Log10All(d.y);
  if (log[2]) Log10All(d.z);
  return true;
}

// The marker (with its size) and the line type of the K-th curve in slot I.
Pens PensOf(const GraphOptions& g, std::size_t i, int32_t k) {
  Pens pen;
  if (g.markers) {
    pen.marker = g.markerTypes[i];
    SKWDMK(k, pen.marker);
    if (pen.marker > 0 && g.markerSize > 0.0f) {
      float xmm = 0, ymm = 0;
      MMLENG("NDC", xmm, ymm);
      MSIZE(g.markerSize * xmm);
    }
  }
  pen.line = g.lineTypes[i];
  SKWDLT(k, pen.line);
  return pen;
}

// Where the curve's legend entry goes, when it has one that fits above the
// window's bottom.
struct LegendEntry {
  float x = 0, y = 0;
  bool write = false;
};

// The message on X and Y vectors of different lengths; false then.
bool SameLengths(const CurveData& d) {
  if (d.y.size() == d.x.size()) return true;
  MSGPUT("The length of the X and Y vector is not the");
  MSGPUT("same");
  return false;
}

// Points: markers (five along a long polyline) and the polyline; false,
// with the message begun, when X and Y differ in length.
bool DrawPoints(const CurveData& d, const Pens& pen, const LegendEntry& entry, const std::string& legend) {
  if (!SameLengths(d)) return false;
  const auto n = static_cast<int32_t>(d.x.size());
  if (pen.marker > 0) {
    // A long polyline shows five markers, spread along it.
    std::vector<float> mx, my;
    for (const int32_t p : drawing::MarkedPoints(n, pen.line)) {
      mx.push_back(d.x[static_cast<std::size_t>(p - 1)]);
      my.push_back(d.y[static_cast<std::size_t>(p - 1)]);
    }
    PLOMAR(mx, my, static_cast<int32_t>(mx.size()), pen.marker);
  }
  if (pen.line > 0 && n >= 2) PLOTAB(d.x, d.y, n, pen.line);
  if (entry.write) {
    LINE(entry.x, entry.y, 0);
    TABLEG(pen.line, pen.marker, legend);
  }
  return true;
}

// A histogram: one bar a value, hatched, filled or outlined; false, with
// the message begun, when the vectors' lengths differ.
bool DrawHistogram(const Module& m, const CurveSlot& s, const CurveData& d, const LegendEntry& entry,
                   const std::string& legend) {
  if (!SameLengths(d)) return false;
  if (!d.w.empty() && d.w.size() != d.x.size()) {
    MSGPUT("The length of the X and bar width vector is not");
    MSGPUT("the same");
    return false;
  }
  const auto n = static_cast<int32_t>(d.x.size());
  const int32_t fill = s.fill >= 0 ? s.fill : (m.colourMode ? 2 : 0);
  const std::vector<std::array<float, 2>> bars = drawing::BarsOf(d.x, d.w);
  for (int32_t j = 0; j < n; ++j) {
    const auto u = static_cast<std::size_t>(j);
    const float centre = bars[u][0], width = bars[u][1];
    const std::array<float, 1> cx{centre}, base{0.0f}, value{d.y[u]};
    if (fill == 1) {
      HACBAR(cx, base, value, 1, width, 45.0f, 1);
    } else if (fill == 2) {
      FILBAR(cx, base, value, 1, width, 1, 1);
    } else {
      PLOBAR(cx, base, value, 1, width, 1);
    }
  }
  if (entry.write) {
    LINE(entry.x, entry.y, 0);
    if (fill == 2) {
      FILLEG(0.0f, 1, legend);
    } else {
      BARLEG(0.0f, fill == 1 ? 45.0f : -1.0f, legend);
    }
  }
  return true;
}

// The matrix a surface or contour map is drawn from, over the data's
// extent: from a grid of X by Y heights or from scattered points.
struct Matrix {
  std::vector<float> values;
  int32_t mx = 0, my = 0;
  bool grid = false;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The matrix of the data; false, with the message begun, when the numbers
// of points do not match or there is not enough memory.
bool BuildMatrix(const CurveData& d, Matrix& out) {
  static constexpr std::string_view kMismatch1 = "The number of points specified on the X Y and";
  static constexpr std::string_view kMismatch2 = "Z axis do not match each other.";
  if (d.x.empty() || d.y.empty() || d.z.empty()) {
    MSGPUT(kMismatch1);
    MSGPUT(kMismatch2);
    return false;
  }
  const auto [xlo, xhi] = std::minmax_element(d.x.begin(), d.x.end());
  const auto [ylo, yhi] = std::minmax_element(d.y.begin(), d.y.end());
  out.x0 = *xlo;
  out.x1 = *xhi;
  out.y0 = *ylo;
  out.y1 = *yhi;
  const std::size_t nx = d.x.size(), ny = d.y.size(), nz = d.z.size();
  const drawing::MatrixShape shape = drawing::MatrixOf(nx, ny, nz);
  if (shape.columns == 0) {
    MSGPUT(kMismatch1);
    MSGPUT(kMismatch2);
    return false;
  }
  out.grid = shape.grid;
  out.mx = shape.columns;
  out.my = shape.rows;
  const int32_t mx = out.mx, my = out.my;
  try {
    out.values.assign(static_cast<std::size_t>(mx) * static_cast<std::size_t>(my), 0.0f);
    if (out.grid) {
      std::vector<int32_t> iwork(static_cast<std::size_t>(mx + my));
      IRRMAT(d.x, static_cast<int32_t>(nx), d.y, static_cast<int32_t>(ny), d.z, out.values, mx, my, iwork, out.x0,
             out.x1, out.y0, out.y1);
    } else {
      std::vector<float> scratch(out.values.size());
      PTSMAT(d.x, d.y, d.z, static_cast<int32_t>(nz), out.values, mx, my, scratch, out.x0, out.x1, out.y0, out.y1);
    }
  } catch (const std::bad_alloc&) {
    MSGPUT("Not enough memory.");
    return false;
  }
  return true;
}

// A contour map of the matrix at the slot's levels, with markers at the
// data points when they are few.
void DrawContours(const CurveSlot& s, const CurveData& d, const Pens& pen, const Matrix& mat) {
  const std::size_t nx = d.x.size(), ny = d.y.size(), nz = d.z.size();
  const bool mark = nz <= 40 && pen.marker > 0;
  const std::array<float, 3>& lv = s.contour;
  const int32_t levels = Nearest((static_cast<double>(lv[1]) - lv[0]) / lv[2]);
  std::vector<int32_t> work(static_cast<std::size_t>(mat.mx * mat.my + 300 * std::max(levels, 0)), 0);
  PLOCON(mat.values, mat.mx, mat.my, lv[0], lv[1], lv[2], pen.line, work, static_cast<int32_t>(work.size()));
  if (mark && mat.grid) {
    for (std::size_t jy = 0; jy < ny; ++jy)
      for (std::size_t ix = 0; ix < nx; ++ix) {
        const std::array<float, 1> px{d.x[ix]}, py{d.y[jy]};
        PLOMAR(px, py, 1, pen.marker);
      }
  } else if (mark) {
    PLOMAR(d.x, d.y, static_cast<int32_t>(nz), pen.marker);
  }
}

// A surface of the matrix, with markers at the data points when they are
// few and the grid on the walls when the graph has one.
void DrawSurface(const Module& m, const GraphOptions& g, const CurveData& d, const Pens& pen,
                 const std::array<bool, 3>& log, const Matrix& mat) {
  const std::size_t nx = d.x.size(), nz = d.z.size();
  const bool mark = nz <= 40 && pen.marker > 0;
  std::vector<int32_t> work(static_cast<std::size_t>(mat.mx * mat.my + 100), 0);
  PLOMA3(mat.values, mat.mx, mat.my, mat.x0, mat.x1, mat.y0, mat.y1, work, static_cast<int32_t>(work.size()));
  if (mark) {
    BGNTRN();
    MODTRN(0);
    G7TRNA();
    for (std::size_t p = 0; p < nz; ++p) {
      const float px = mat.grid ? d.x[p % nx] : d.x[p], py = mat.grid ? d.y[p / nx] : d.y[p];
      LINE3(px, py, d.z[p], 0);
      MARKER(pen.marker);
    }
    ENDTRN();
  }
  if (g.grid != 0) {
    SKWSCO(0, m.colours.foreground);
    const int32_t gx = log[0] ? -9 : 1, gy = log[1] ? -9 : 1, gz = log[2] ? -9 : 1;
    M3GRID(32, gx, gy, gz, 1, 1, mat.values, mat.mx, work);
    M3GRID(64, gx, gy, gz, 2, 1, mat.values, mat.mx, work);
  }
}

}  // namespace

void SKDCUR(int32_t icur, int32_t& status) {
  status = drawing::kNoGraphDisplay;
  if (SKWCHK("Drawing GRA", false, true, "SKDCUR")) return;
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  GraphOptions& g = d.graph;
  const CurvePlace place = FindCurve(g, icur);
  const int32_t k = place.k;
  const drawing::Curve* c = drawing::CurveOf(icur);
  if (place.slot < 0 || c == nullptr) {
    status = drawing::kNoSuchCurve;
    return;
  }
  CurveSlot& s = g.slots[static_cast<std::size_t>(place.slot)];
  const auto i = static_cast<std::size_t>(place.slot);
  const std::string legend = c->legend;
  const std::array<bool, 3> log = {g.axes[0].scale == 2, g.axes[1].scale == 2, g.axes[2].scale == 2};
  CurveData data;
  if (!ReadCurveData(*c, icur, log, data)) {
    Refuse("Curve number", k, s, legend, status);
    return;
  }

  SKWSCO(-k, s.colour);
  CSIZES(m.charWidth, m.charHeight);
  CFONT(d.font);
  const std::array<float, 2>& anchor = drawing::Graphs().legendAnchor;
  LegendEntry entry;
  entry.x = anchor[0];
  entry.y = anchor[1] - 1.05f * m.charHeight * static_cast<float>(place.lines);
  entry.write = !PaddedTrim(legend).empty() && entry.y > m.window[2] + m.charHeight;
  const Pens pen = PensOf(g, i, k);

  bool drawn = true;
  switch (s.type) {
    case drawing::kPoints: drawn = DrawPoints(data, pen, entry, legend); break;
    case drawing::kHistogram: drawn = DrawHistogram(m, s, data, entry, legend); break;
    case drawing::kSurface:
    case drawing::kContour: {
      Matrix mat;
      drawn = BuildMatrix(data, mat);
      if (!drawn) break;
      if (s.type == drawing::kContour) {
        DrawContours(s, data, pen, mat);
      } else {
        DrawSurface(m, g, data, pen, log, mat);
      }
      break;
    }
    default:
      // Bars and pies in a graph that is not a pie graph are not drawn.
      break;
  }
  if (!drawn) {
    Refuse("Curve number", k, s, legend, status);
    return;
  }
  status = 0;
}

void SKWPIE(int32_t icur, float left, float right, float top, float bottom, int32_t& status) {
  status = drawing::kNoGraphDisplay;
  if (SKWCHK("Drawing GRA", false, true, "SKWPIE")) return;
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  GraphOptions& g = d.graph;
  status = drawing::kNoSuchCurve;
  if (g.curveCount < 1) return;
  int32_t n = 0, p = -1, slot = -1;
  for (int32_t i = 0; i < g.curveCount; ++i) {
    const CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable || s.type != drawing::kPie2D) continue;
    if (s.curve == icur && slot < 0) {
      slot = i;
      p = n;
    }
    ++n;
  }
  const drawing::Curve* c = drawing::CurveOf(icur);
  if (slot < 0 || c == nullptr) return;
  CurveSlot& s = g.slots[static_cast<std::size_t>(slot)];
  const std::string legend = c->legend;
  const int32_t number = slot + 1;

  const int32_t count = SKWLDV(c->ids[drawing::kX]);
  const int32_t labelCount = SKWLDV(c->ids[drawing::kLabel]);
  if (count == 0) {
    MSGPUT("No pie segment sizes defined.");
    Refuse("Pie number", number, s, legend, status);
    return;
  }
  if (labelCount > 0 && labelCount != count) {
    MSGPUT("Number of pie segment labels does not match");
    MSGPUT("number of values");
    Refuse("Pie number", number, s, legend, status);
    return;
  }
  int32_t segments = count;
  if (count > kMaxSegments) {
    MSGPUT("The number of segments in a pie cannot be larger");
    MSGADD(1, "than");
    MSGADI(1, kMaxSegments);
    MSGPUT("Only the first");
    MSGADI(1, kMaxSegments);
    MSGADD(1, "segments will be drawn");
    if (!PaddedTrim(legend).empty()) {
      MSGADD(1, "for pie:");
      MSGADD(1, PaddedTrim(legend));
    }
    MSGUSE(1);
    segments = kMaxSegments;
  }
  std::array<float, kMaxSegments> values{};
  int32_t got = segments, st = 0;
  SKWGDA(c->ids[drawing::kX], 1, got, values, st);
  if (st != 0 || got != segments) {
    MSGPUT("Cannot access pie segment values.");
    Refuse("Pie number", number, s, legend, status);
    return;
  }
  std::array<Chars<60>, kMaxSegments> labels{};
  if (labelCount > 0) {
    std::array<std::span<char>, kMaxSegments> areas{};
    for (std::size_t j = 0; j < areas.size(); ++j) areas[j] = labels[j].span();
    int32_t read = segments;
    SKWGLA(c->ids[drawing::kLabel], 1, read,
           std::span<std::span<char>>(areas).first(static_cast<std::size_t>(segments)), st);
    if ((st != 0 && st != drawing::kTextsCut) || read != segments) {
      status = 1;
      return;
    }
  }

  CSIZES(m.charWidth, m.charHeight);
  CFONT(d.font);
  const drawing::PiePlace place = drawing::PieOf(n, p + 1, left, right, top, bottom);
  const float cx = place.x, cy = place.y, radius = place.radius;
  DEFPIE(cx, cy, radius);
  PIEDEF(std::span<const float>(values).first(static_cast<std::size_t>(segments)), segments);

  const int32_t fill = s.fill >= 0 ? s.fill : (m.colourMode ? 2 : 0);
  int32_t exploded = 0;
  const std::string_view explodeText = PaddedTrim(g.exploded);
  if (!explodeText.empty() && labelCount > 0) {
    std::vector<std::string_view> names;
    for (int32_t j = 0; j < segments; ++j) names.push_back(labels[static_cast<std::size_t>(j)].trimmed());
    exploded = std::max(0, KEYMAT(explodeText, names, static_cast<int>(names.size())));
  }
  const float distance = 0.04f / static_cast<float>(place.rows);

  const std::string_view pieLegend = PaddedTrim(legend);
  if (!pieLegend.empty()) {
    const float lx = cx - 0.5f * m.charWidth * static_cast<float>(pieLegend.size());
    const float ly = std::max(cy - radius - 3 * m.charHeight, place.cellBottom);
    LINE(lx, ly, 0);
    CHARC(pieLegend);
  }

  const int32_t fg = m.colours.foreground;
  const std::array<float, 1> none{0.0f};
  PIESET("DEFAULT", std::array<int32_t, 1>{0}, none);
  if (g.pieLabelsVisible && g.pieLabelValues) {
    PIESET("DATA", std::array<int32_t, 1>{0}, none);
    PIESET("PERCENT", std::array<int32_t, 1>{1}, none);
  } else {
    PIESET("PERCENT", std::array<int32_t, 1>{0}, none);
    PIESET("DATA", std::array<int32_t, 1>{0}, none);
  }
  PIESET("INSIDE", std::array<int32_t, 1>{g.pieLabelPosition}, none);
  PIESET("ROTATE", std::array<int32_t, 1>{g.pieLabelOrientation}, none);
  PIESET("OUTLINE", std::array<int32_t, 1>{fg}, none);
  PIESET("FRAMECOL", std::array<int32_t, 1>{fg}, none);
  PIESET("TEXTCOL", std::array<int32_t, 1>{fg}, none);

  for (int32_t j = 1; j <= segments; ++j) {
    SKWSCO(-j, -1);
    const std::string_view label =
        g.pieLabelsVisible ? labels[static_cast<std::size_t>(j - 1)].trimmed() : std::string_view();
    if (j == exploded) {
      PIESET("EXPLODE", std::array<int32_t, 1>{1}, std::array<float, 1>{distance});
    } else {
      PIESET("EXPLODE", std::array<int32_t, 1>{0}, none);
    }
    if (fill == 1) {
      if (j % 2 == 1) {
        HACREP(1, 0.0f, 1, 0.0f);
      } else {
        HACREP(1, 0.0f, 0, 0.0f);
      }
      HACSEG(j, label, 30.0f + 15.0f * static_cast<float>(j - 1));
    } else if (fill == 2) {
      FILSEG(j, label, 1);
    } else {
      HACSEG(j, label, -1.0f);
    }
  }
  status = 0;
}

}  // namespace korvel
