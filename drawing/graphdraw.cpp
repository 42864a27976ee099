// The layout and the axes of the graph display being drawn: the curves'
// data are checked, the axis ranges found, the plot area placed inside the
// window around the title lines, the legend and the text block (the
// character size shrinks until they fit), and the page, the axes and every
// curve drawn through the presentation graphics.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/machine.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/text/chars.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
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

enum class Kind { Plain, Pie, Surface, Contour };
enum class LegendPlace { None, Below, Right };

Kind KindOf(const GraphOptions& g) {
  if (g.curveCount < 1) return Kind::Plain;
  switch (g.slots[0].type) {
    case drawing::kPie2D: return Kind::Pie;
    case drawing::kSurface: return Kind::Surface;
    case drawing::kContour: return Kind::Contour;
    default: return Kind::Plain;
  }
}

std::size_t AxisOf(std::string_view axis) {
  if (axis == "X") return 0;
  if (axis == "Y") return 1;
  if (axis == "Z") return 2;
  return 3;
}

std::string_view LegendOf(const CurveSlot& s) {
  const drawing::Curve* c = drawing::CurveOf(s.curve);
  return c == nullptr ? std::string_view() : std::string_view(c->legend);
}

void Text(float x, float y, std::string_view text) {
  LINE(x, y, 0);
  CHARC(text);
}

// Where the legend goes, from the number of legend lines and text lines.
LegendPlace PlaceOf(int32_t legendLines, int32_t textLines) {
  if (legendLines == 0) {
    if (textLines == 0) return LegendPlace::None;
    return textLines <= 8 ? LegendPlace::Below : LegendPlace::Right;
  }
  if (legendLines <= 7) return textLines <= 8 ? LegendPlace::Below : LegendPlace::Right;
  return LegendPlace::Right;
}

// The label call of one axis by its format code.
void Labels(bool log, bool xAxis, int32_t format) {
  if (xAxis && format != 0) AXANOT("LAST", 1);
  const int32_t kind = format == 1 ? 1 : format == 2 ? 2 : 3;
  const int32_t decimals = format == 1 ? 0 : format == 2 ? 3 : 1;
  if (log) {
    if (format == 0) {
      AXXLAB();
    } else {
      AXGLAB(kind, 8, decimals);
    }
  } else if (format == 0) {
    AXALAB();
  } else {
    AXLAB(kind, 8, decimals);
    if (xAxis) AXANOT("BOTH", 1);
  }
}

}  // namespace

void SKWCRG(std::string_view axis, int32_t icur, float& min, float& max, int32_t& status) {
  status = drawing::kNoSuchCurve;
  const GraphOptions& g = drawing::SelectedGraph();
  const int32_t slot = drawing::SlotOf(g, icur);
  const std::size_t a = AxisOf(PaddedTrim(axis));
  const drawing::Curve* c = drawing::CurveOf(icur);
  if (slot < 0 || a > 2 || c == nullptr) return;
  const CurveSlot& s = g.slots[static_cast<std::size_t>(slot)];
  const int32_t id = c->ids[a];
  const drawing::DataVector* v = drawing::FindVector(id, 0);
  if (v != nullptr && v->kind == drawing::kTextVector) {
    min = max = 0.0f;
    status = 1;
    return;
  }
  const std::vector<float> values = drawing::RealValues(id);
  const std::size_t n = values.size();
  status = 0;
  if (a == 0 && s.type == drawing::kHistogram && n >= 1) {
    const std::vector<float> widths = drawing::RealValues(c->ids[drawing::kWidth]);
    if (widths.size() == n) {
      min = values.front() - widths.front() / 2;
      max = values.back() + widths.back() / 2;
    } else if (n >= 2) {
      min = values[0] - (values[1] - values[0]) / 2;
      max = values[n - 1] + (values[n - 1] - values[n - 2]) / 2;
    } else {
      // One bar without a width is drawn one unit wide.
      min = values[0] - 0.5f;
      max = values[0] + 0.5f;
    }
    return;
  }
  min = R1MACH(2);
  max = -R1MACH(2);
  for (const float x : values) {
    min = std::min(min, x);
    max = std::max(max, x);
  }
  const bool bars = s.type == drawing::kHistogram || s.type == drawing::kBar2D || s.type == drawing::kBar3D;
  if (a == 1 && bars && n >= 1 && min * max > 0.0f) {
    if (min > 0.0f) {
      min = 0.0f;
    } else {
      max = 0.0f;
    }
  }
}

void SKWAXE(std::string_view axis, std::span<float, 2> range, float& step, int32_t& status) {
  const std::string_view name = PaddedTrim(axis);
  const std::size_t a = AxisOf(name);
  if (a > 2) {
    MSGPUT("SKWAXE called with illegal AXIS value:");
    MSGADD(1, name);
    MSGUSE(2);
    status = 1;
    return;
  }
  GraphOptions& g = drawing::SelectedGraph();
  const drawing::GraphAxis& x = g.axes[a];
  const bool log = x.scale == 2;
  range[0] = x.min;
  range[1] = x.max;
  step = x.step;
  status = 0;
  if (x.fixed && log) {
    if (x.min <= 0.0f || x.max <= 0.0f) {
      MSGPUT("The fixed limits on the " + std::string(name) + " axis are not");
      MSGADD(1, "both positive. Please change the limits or");
      MSGADD(1, "select a linear axis.");
      MSGUSE(2);
      status = 1;
      return;
    }
    range[0] = std::log10(x.min);
    range[1] = std::log10(x.max);
    step = 1.0f;
  } else if (x.fixed) {
    if (step <= 0.0f) {
      MSGPUT("The step between ticks on the " + std::string(name) + " axis is not");
      MSGADD(1, "positive. A default value has been used.");
      MSGUSE(2);
      step = 0.1f * (x.max - x.min);
    }
  } else {
    bool first = true;
    for (int32_t i = 0; i < g.curveCount; ++i) {
      CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
      if (!s.drawable) continue;
      float lo = 0.0f, hi = 0.0f;
      int32_t st = 0;
      SKWCRG(name, s.curve, lo, hi, st);
      if (st != 0) {
        MSGPUT("Internal storage confusion. Cannot find ID");
        MSGADD(1, "for " + std::string(name) + " vector in graph number");
        MSGADI(1, i + 1);
        MSGUSE(5);
        status = 1;
        return;
      }
      if (log && lo <= 0.0f) {
        MSGPUT("One or more values on the " + std::string(name) + " axis is 0 or negative.");
        drawing::RefusalTail("Graph number", i + 1, LegendOf(s), 2);
        s.drawable = false;
        continue;
      }
      if (first) {
        range[0] = lo;
        range[1] = hi;
        first = false;
      } else {
        range[0] = std::min(range[0], lo);
        range[1] = std::max(range[1], hi);
      }
    }
    step = 0.1f * (range[1] - range[0]);
    if (log) {
      // Ends that are not positive (no usable curve) give the decade 1 to 10.
      range[0] = range[0] > 0.0f ? std::log10(range[0]) : 0.0f;
      range[1] = range[1] > 0.0f ? std::log10(range[1]) : 1.0f;
      step = 1.0f;
    }
  }
  if (range[0] == range[1]) {
    const float v = range[0];
    if (v < 0.0f) {
      range[0] = 1.5f * v;
      range[1] = 0.75f * v;
    } else if (v > 0.0f) {
      range[0] = 0.5f * v;
      range[1] = 1.5f * v;
    } else {
      range[0] = -1.0f;
      range[1] = 1.0f;
    }
    MSGPUT("The " + std::string(name) + " values are all identical.");
    MSGPUT("Using axis limits: ");
    MSGADR(0, range[0], "Pretty", 6);
    MSGADR(1, range[1], "Pretty", 6);
    MSGUSE(1);
    if (x.fixed && !log) step = 0.1f * (range[1] - range[0]);
  }
}

namespace {

// The axis blocks (decimal logarithms on a logarithmic axis) and tick steps
// of the graph's axes.
struct AxisBlocks {
  std::array<std::array<float, 2>, 3> blocks{};
  std::array<float, 3> steps{};
};

// Widths in characters of the legend and the text block, and the number of
// their lines.
struct LegendSize {
  std::string_view title;
  std::size_t legendChars = 0, textChars = 0;
  int32_t legendLines = 0, textLines = 0;
};

// The title lines, each centred within the longest.
struct TitleBlock {
  std::vector<std::string> lines;
  std::size_t longest = 0;
};

// The plot area inside the window, the character size it was found with and
// the place of the legend.
struct Layout {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  float f = 1.0f;  // the character factor, smaller while the viewport is too small
  float cw = 0, ch = 0;
  float left = 0, right = 0, bottom = 0, top = 0, plotTop = 0, titleY = 0, allowance = 0;
  LegendPlace place = LegendPlace::None;
};

int32_t AxisCount(Kind kind) { return kind == Kind::Surface ? 3 : 2; }

// Refuses the curves whose data cannot be drawn: no X vector, or in a plain
// graph a Y vector of another length.
void RefuseCurvesWithoutData(GraphOptions& g, bool plain) {
  for (int32_t i = 0; i < g.curveCount; ++i) {
    CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable) continue;
    const drawing::Curve* c = drawing::CurveOf(s.curve);
    const int32_t nx = c == nullptr ? 0 : SKWLDV(c->ids[drawing::kX]);
    if (nx == 0) {
      MSGPUT("The length of the X vector is 0");
    } else if (plain && SKWLDV(c->ids[drawing::kY]) != nx) {
      MSGPUT("The length of the X and Y vector is not");
      MSGPUT("the same");
    } else {
      continue;
    }
    drawing::RefusalTail("Graph number", i + 1, LegendOf(s), 2);
    s.drawable = false;
  }
}

// Whether every value of the drawable curves and the fixed axis limits can
// be drawn: a value that is not finite, or beyond what the entry checks take
// (a model made before them), would overflow the axis scales and labels of
// the presentation graphics, whose errors end the program. The whole
// display is refused, with the graph named, when one cannot.
bool ValuesDrawable(const GraphOptions& g) {
  for (const drawing::GraphAxis& x : g.axes) {
    if (!x.fixed || (IsUsableValue(x.min) && IsUsableValue(x.max) && IsUsableValue(x.step))) continue;
    MSGPUT("The fixed axis limits are not finite numbers of at most 1.0E+30 in size.");
    MSGPUT("No display has been performed.");
    MSGUSE(2);
    return false;
  }
  for (int32_t i = 0; i < g.curveCount; ++i) {
    const CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    const drawing::Curve* c = s.drawable ? drawing::CurveOf(s.curve) : nullptr;
    if (c == nullptr) continue;
    for (const drawing::CurveArray a : {drawing::kX, drawing::kY, drawing::kZ, drawing::kWidth}) {
      const drawing::DataVector* v = drawing::FindVector(c->ids[a], 0);
      if (v == nullptr || v->kind == drawing::kTextVector) continue;
      for (const float value : drawing::RealValues(c->ids[a])) {
        if (IsUsableValue(value)) continue;
        PutUnusableValue("a point of the graph", value);
        MSGPUT("It cannot be drawn: change or delete the object shown.");
        drawing::RefusalTail("Graph number", i + 1, LegendOf(s), 2);
        MSGPUT("No display has been performed.");
        MSGUSE(2);
        return false;
      }
    }
  }
  return true;
}

// The ranges and steps of every axis a graph of KIND has (a pie has none);
// false when one of them cannot be found.
bool RangeAxes(Kind kind, AxisBlocks& a) {
  if (kind == Kind::Pie) return true;
  static constexpr std::array<std::string_view, 3> kNames = {"X", "Y", "Z"};
  for (int32_t axis = 0; axis < AxisCount(kind); ++axis) {
    int32_t st = 0;
    const auto i = static_cast<std::size_t>(axis);
    SKWAXE(kNames[i], a.blocks[i], a.steps[i], st);
    if (st != 0) return false;
  }
  return true;
}

// Whether a curve is left to draw; reported when none is.
bool AnyDrawable(const GraphOptions& g) {
  int32_t drawable = 0;
  for (int32_t i = 0; i < g.curveCount; ++i) drawable += g.slots[static_cast<std::size_t>(i)].drawable ? 1 : 0;
  if (drawable != 0) return true;
  MSGPUT("There is no graph with legal data.");
  MSGPUT("No display has been performed.");
  MSGUSE(2);
  return false;
}

// The legend title and the legend lines of the drawable curves with a
// legend, and the text block; only a plain graph has them.
LegendSize MeasureLegend(const GraphOptions& g, bool plain) {
  LegendSize l;
  l.title = PaddedTrim(g.legendTitle);
  l.textLines = static_cast<int32_t>(g.textLines.size());
  if (!plain) return l;
  if (!l.title.empty()) {
    l.legendChars = l.title.size();
    l.legendLines = 1;
  }
  for (int32_t i = 0; i < g.curveCount; ++i) {
    const CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    const std::string_view legend = PaddedTrim(LegendOf(s));
    if (!s.drawable || legend.empty()) continue;
    l.legendChars = std::max(l.legendChars, legend.size() + 4);
    ++l.legendLines;
  }
  for (const std::string& t : g.textLines) l.textChars = std::max(l.textChars, PaddedTrim(t).size());
  return l;
}

// The title lines that are not blank, each centred within the longest.
TitleBlock CentredTitles(const std::array<std::string, 8>& given) {
  TitleBlock t;
  for (const std::string& line : given) {
    const std::string_view trimmed = PaddedTrim(line);
    if (trimmed.empty()) continue;
    t.lines.emplace_back(trimmed);
    t.longest = std::max(t.longest, trimmed.size());
  }
  for (std::string& line : t.lines) {
    const std::size_t pad = (t.longest - line.size()) / 2;
    line = std::string(pad, ' ') + line;
  }
  return t;
}

// The top of the plot area below TITLES lines of title (none: the top).
float PlotTop(const TitleBlock& titles, float top, float ch) {
  const auto lines = static_cast<float>(titles.lines.size());
  return titles.lines.empty() ? top : top - 1.25f * (lines + 1.5f) * ch;
}

// The pies' area: the window less a margin, below the titles.
void PlacePies(const TitleBlock& titles, Layout& l) {
  l.left = l.xmin + 2 * l.cw;
  l.right = l.xmax - 2 * l.cw;
  l.top = l.ymax - l.ch;
  l.bottom = l.ymin + l.ch;
  l.titleY = l.ymax - 2 * l.ch;
  l.plotTop = PlotTop(titles, l.top, l.ch);
}

// One try of the plot area of a graph with axes at the current character
// size; whether it fits in the window. The horizontal page is defined when
// the sides fit.
bool TryPlotArea(const Module& m, const GraphOptions& g, const LegendSize& legend, const TitleBlock& titles,
                 Layout& l) {
  const bool adjust = g.adjust == 1;
  const bool yTitleBlank = PaddedTrim(g.axes[1].title).empty();
  const bool xTitleBlank = PaddedTrim(g.axes[0].title).empty();
  l.cw = m.charWidth;
  l.ch = m.charHeight;
  const float cw = l.cw, ch = l.ch;
  const float wide = static_cast<float>(std::max(legend.legendChars, legend.textChars)) * cw;
  l.left = l.xmin + 2 * ch + ((adjust && yTitleBlank) ? 0.0f : 2 * ch);
  l.right = l.xmax - 5 * cw;
  if (l.place == LegendPlace::Right) l.right = adjust ? l.xmax - 5 * cw - wide - 4 * cw : l.xmax - 26 * cw;
  if (!(l.left < l.right)) return false;
  DEFPAG(l.left, l.right, 1);
  l.top = l.ymax - 2 * ch;
  l.titleY = l.ymax - 3 * ch;
  l.plotTop = PlotTop(titles, l.top, ch);
  // A logarithmic X axis turns its labels when they crowd (its decades'
  // labels are long), which puts its title about four character widths
  // deeper below the axis than a line of labels does.
  const float turnedLabels = g.axes[0].scale == 2 && !xTitleBlank ? 4 * cw : 0.0f;
  l.allowance = (adjust && xTitleBlank) ? 0.0f : ch + turnedLabels;
  l.bottom = l.ymin + 2 * ch + l.allowance;
  if (l.place == LegendPlace::Below)
    l.bottom += adjust ? static_cast<float>(std::max(legend.textLines, legend.legendLines) + 2) * ch : 9 * ch;
  return l.bottom < l.plotTop;
}

// The plot area of a graph with axes, the character size made smaller (ten
// times at most) until the area fits; false, reported, when it never does.
bool PlaceAxesArea(const Module& m, const GraphOptions& g, const LegendSize& legend, const TitleBlock& titles,
                   Layout& l) {
  l.place = PlaceOf(legend.legendLines, legend.textLines);
  for (int32_t shrinks = 0;;) {
    if (TryPlotArea(m, g, legend, titles, l)) return true;
    if (shrinks == 0) {
      MSGPUT("Viewport is too small -");
      MSGPUT("adjusting character size.");
      MSGUSE(1);
    }
    if (shrinks == 10) {
      MSGPUT("Viewport is too small -");
      MSGPUT("adjustment of character size failed.");
      MSGUSE(2);
      SKSCHS("ABSOLUTE", 1.25f);
      return false;
    }
    ++shrinks;
    l.f *= 0.8f;
    SKSCHS("ABSOLUTE", l.f);
  }
}

// The axes of the page: fixed limits, or the ranges of the data on a
// logarithmic or a linear scale.
void DefineAxes(const GraphOptions& g, Kind kind, const AxisBlocks& a) {
  for (int32_t axis = 0; axis < AxisCount(kind); ++axis) {
    const auto i = static_cast<std::size_t>(axis);
    const drawing::GraphAxis& x = g.axes[i];
    if (x.fixed) {
      DEFAX(a.blocks[i][0], a.blocks[i][1], a.steps[i], axis + 1);
    } else if (x.scale == 2) {
      DEFAXX(a.blocks[i], 2, axis + 1);
    } else {
      DEFAXA(a.blocks[i], 2, axis + 1);
    }
  }
}

// The scales and the view of a surface graph from its axes' extents; false,
// reported, when an axis has none.
bool ViewSurface(const AxisBlocks& a) {
  const float dx = std::fabs(a.blocks[0][1] - a.blocks[0][0]), dy = std::fabs(a.blocks[1][1] - a.blocks[1][0]),
              dz = std::fabs(a.blocks[2][1] - a.blocks[2][0]);
  static constexpr std::array<std::string_view, 3> kAxisWord = {"X", "Y", "Z"};
  const std::array<float, 3> ds = {dx, dy, dz};
  for (std::size_t i = 0; i < 3; ++i) {
    if (ds[i] != 0.0f) continue;
    MSGPUT("Upper and lower bound on the " + std::string(kAxisWord[i]) + " axsis is the");
    MSGPUT("same point. Surface plot is therefore not");
    MSGPUT("possible");
    MSGUSE(1);
    return false;
  }
  VUSCA(dx / dy, 2);
  VUSCA(0.5f * dx / dz, 3);
  VUAND(50.0f, 40.0f, 1.0f / (5.0f * std::sqrt(dx * dx + dy * dy + dz * dz)));
  return true;
}

// The title lines, centred in the window at a quarter larger characters;
// the character size is put back after.
void DrawTitles(const Module& m, const TitleBlock& titles, Layout& l) {
  if (titles.lines.empty()) return;
  SKSCHS("RELATIVE", 1.25f);
  const float x = 0.5f * (l.xmin + l.xmax) - 0.5f * m.charWidth * static_cast<float>(titles.longest);
  float y = l.titleY;
  for (const std::string& t : titles.lines) {
    Text(x, y, t);
    y -= m.charHeight;
  }
  SKSCHS("ABSOLUTE", l.f);
  l.cw = m.charWidth;
  l.ch = m.charHeight;
}

// The legend's anchor right of or below the plot area, the legend title at
// it and the framed text block.
void DrawLegendTitleAndText(const GraphOptions& g, bool plain, const LegendSize& legend, const Layout& l,
                            std::array<float, 2>& anchor) {
  const float cw = l.cw, ch = l.ch;
  anchor = l.place == LegendPlace::Right ? std::array<float, 2>{l.right + 3 * cw, l.plotTop - ch}
                                         : std::array<float, 2>{l.xmin + 3 * cw, l.bottom - 3.5f * ch - l.allowance};
  if (plain && !legend.title.empty()) Text(anchor[0], anchor[1], legend.title);
  if (legend.textLines <= 0) return;
  const float wt = static_cast<float>(legend.textChars) * cw;
  float x = anchor[0], y = anchor[1];
  if (l.place == LegendPlace::Right) {
    if (legend.legendLines >= 1) y -= static_cast<float>(legend.legendLines + 1) * 1.1f * ch;
  } else {
    x = l.xmax - wt - 3 * cw;
  }
  PLOREC(x - cw, x + wt + cw, y - (static_cast<float>(legend.textLines) - 0.5f) * ch, y + ch, 1);
  for (const std::string& t : g.textLines) {
    Text(x, y, PaddedTrim(t));
    y -= ch;
  }
}

// Every axis with its labels, its grid (not on a surface) and its title.
void DrawAxes(const Module& m, const GraphOptions& g, Kind kind, float f) {
  const bool gridOn = g.grid != 0;
  for (int32_t a = 0; a < AxisCount(kind); ++a) {
    const drawing::GraphAxis& x = g.axes[static_cast<std::size_t>(a)];
    const bool log = x.scale == 2;
    SKWSCO(0, m.colours.foreground);
    if (kind == Kind::Surface) {
      AXIS3(a + 1);
    } else {
      SKSCHS("RELATIVE", 1.0f);
      AXIS(1, a + 1);
    }
    Labels(log, a == 0, x.decimals);
    if (gridOn && kind != Kind::Surface && a < 2) {
      if (log) {
        AXGGRD(9, g.grid);
      } else {
        AXGRD(1, g.grid);
      }
    }
    SKSCHS("ABSOLUTE", f);
    AXTIT(x.title);
  }
}

// Every drawable curve, as a pie in the pies' area or through SKDCUR.
void DrawCurves(const GraphOptions& g, Kind kind, const Layout& l) {
  for (int32_t i = 0; i < g.curveCount; ++i) {
    const CurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable) continue;
    int32_t st = 0;
    if (kind == Kind::Pie) {
      SKWPIE(s.curve, l.left, l.right, l.plotTop, l.bottom, st);
    } else {
      SKDCUR(s.curve, st);
    }
  }
}

// The frame round the legend lines the curves have written at the anchor.
void FrameLegend(const Module& m, const LegendSize& legend, const std::array<float, 2>& anchor) {
  SKWSCO(0, m.colours.foreground);
  const float cw = m.charWidth, ch = m.charHeight;
  if (legend.legendLines < 1) return;
  PLOREC(anchor[0] - cw, anchor[0] + static_cast<float>(legend.legendChars) * cw + cw,
         anchor[1] - 1.05f * (static_cast<float>(legend.legendLines) - 0.5f) * ch, anchor[1] + ch, 1);
}

}  // namespace

void SKDGRA(int32_t& status) {
  status = drawing::kNoGraphDisplay;
  if (SKWCHK("Drawing GRA", false, true, "SKDGRA")) return;
  status = 0;
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  GraphOptions& g = d.graph;
  SKWSCO(0, m.colours.foreground);
  CFONT(d.font);
  Layout l;
  l.xmin = m.window[0];
  l.xmax = m.window[1];
  l.ymin = m.window[2];
  l.ymax = m.window[3];
  l.f = d.charFactor;
  const Kind kind = KindOf(g);
  const bool plain = kind == Kind::Plain;

  if (!ValuesDrawable(g)) {
    status = 1;
    return;
  }
  RefuseCurvesWithoutData(g, plain);
  AxisBlocks axes;
  if (!RangeAxes(kind, axes) || !AnyDrawable(g)) {
    status = 1;
    return;
  }
  const LegendSize legend = MeasureLegend(g, plain);
  const TitleBlock titles = CentredTitles(m.titles);

  l.cw = m.charWidth;
  l.ch = m.charHeight;
  if (kind == Kind::Pie) {
    PlacePies(titles, l);
  } else {
    if (!PlaceAxesArea(m, g, legend, titles, l)) {
      status = 1;
      return;
    }
    DEFPAG(l.bottom, l.plotTop, 2);
    DefineAxes(g, kind, axes);
    if (kind == Kind::Surface && !ViewSurface(axes)) {
      status = 1;
      return;
    }
  }

  DrawTitles(m, titles, l);
  std::array<float, 2>& anchor = drawing::Graphs().legendAnchor;
  if (kind != Kind::Pie) {
    DrawLegendTitleAndText(g, plain, legend, l, anchor);
    DrawAxes(m, g, kind, l.f);
  }
  DrawCurves(g, kind, l);
  FrameLegend(m, legend, anchor);
  status = 0;
}

}  // namespace korvel
