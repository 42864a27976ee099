// The screen driver's command interpreter and inquiries, and the drawing
// core it shares with the printer driver.
#include "graphics/drivers/winscreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/drivers/winscreen_install.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// Turns packed kernel command words into polylines, polygons, text and pixel rows for a screen
// window or the printer page. DrawCommand splits a word into class, subcode and value, and its
// handlers change one DrawState. Lines gather in that state's buffer until DrawFlush sends them
// through the Out helpers, which pick the screen or printer layer. Both states share one geometry,
// whose version number tells them when to work out their scale again. Errors wait in the state's
// pending field until an inquiry fetches them. Screen commands need Initialise first, since it
// resets the state and opens window 1.
struct GeometryStore {
  DrawGeometry geometry;
};
struct ScreenStore {
  DrawState state;
  ScreenInput input;
};
// The printer flag is set while the state is built because nothing later in this code sets it;
// DrawReset leaves it as it is. The Out helpers and the screen-only branches rely on it.
struct PrinterStore {
  DrawState state = PrinterDrawState();
  static DrawState PrinterDrawState() {
    DrawState s;
    s.printer = true;
    return s;
  }
};
struct HandleStore {
  intptr_t window = 0, instance = 0;
};

GeometryStore& G() { return ModuleState<GeometryStore, Lifetime::Program, ResetLayer::Interface>::Get(); }
ScreenStore& Scr() { return ModuleState<ScreenStore, Lifetime::Program, ResetLayer::Interface>::Get(); }
PrinterStore& Prn() { return ModuleState<PrinterStore, Lifetime::Program, ResetLayer::Interface>::Get(); }
HandleStore& Handles() { return ModuleState<HandleStore, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Word 0 holds the command itself, so operands count from 1.
int32_t Arg(int i) { return Kernel().words[static_cast<std::size_t>(i)]; }
float RealArg(int i) { return GetReal(Arg(i)); }

// Output through the layer of the driver.
void OutPolyline(DrawState& s, const int32_t* x, const int32_t* y, int32_t n, int32_t c, int32_t st, int32_t w) {
  if (s.printer) {
    GwPrnPolyline(x, y, n, c, st, w);
  } else {
    GwPolyline(x, y, n, c, st, w);
  }
}
void OutPolygon(DrawState& s, const int32_t* x, const int32_t* y, int32_t n, int32_t c, int32_t f) {
  if (s.printer) {
    GwPrnPolygon(x, y, n, c, f);
  } else {
    GwPolygon(x, y, n, c, f);
  }
}
void OutPixelRow(DrawState& s, int32_t x, int32_t y, const int32_t* c, int32_t n) {
  if (s.printer) {
    GwPrnPixelRow(x, y, c, n);
  } else {
    GwPixelRow(x, y, c, n);
  }
}
void OutColours(DrawState& s, int32_t first, const int32_t* rgb, int32_t n) {
  if (s.printer) {
    GwPrnSetColours(first, rgb, n);
  } else {
    GwSetColours(first, rgb, n);
  }
}
int32_t OutText(DrawState& s, const std::string& t, int32_t x, int32_t y, int32_t c, int32_t font, int32_t h,
                int32_t slant, int32_t just, int32_t esc, bool draw) {
  return s.printer ? GwPrnText(t, x, y, c, font, h, slant, just, esc, draw)
                   : GwText(t, x, y, c, font, h, slant, just, esc, draw);
}

// Marks the page as drawn on. DrawPrinterPage ejects a page only when this flag is false, so a
// drawing path that forgets the call can lose its page at the next clear.
void Touch(DrawState& s) { s.pageEmpty = false; }

// ---- the national character sets ----

// The characters that replace # $ @ [ \ ] ^ ` { | } ~ in sets 2 to 11.
constexpr const char* kNational[10] = {
    "#$@ÆØÅ^`æøå¯", "#¤@ÄÖÅ^`äöå¯", "#$§ÄÖÜ^`äöüß", "£$à°ç§^`éùè¨", "£$@[\\]^`{|}¯",
    "£$§°çé^ùàòèì", "£$§¡Ñ¿^`°ñç~", "#$§ÃÇÕ^`ãçõ°", "§$@ÆØÅ^`æøå~", "#¤ÉÄÖÅÜéäöåü",
};
constexpr char kReplaced[] = "#$@[\\]^`{|}~";

// The twelve replacements of set SET as Latin-1 bytes.
std::string NationalBytes(int32_t set) {
  std::string out;
  const std::string_view utf8 = kNational[set - 2];
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (i + 1 < utf8.size()) {
      const auto d = static_cast<unsigned char>(utf8[++i]);
      out.push_back(static_cast<char>(((c & 0x1F) << 6) | (d & 0x3F)));
    }
  }
  return out;
}

// ---- markers ----

struct Stroke {
  char op;  // 'M' or 'D'
  int8_t x, y;
};
constexpr Stroke kMarkers[9][10] = {
    {{'M', 1, 1}, {'D', 1, 3}, {'D', 3, 3}, {'D', 3, 1}, {'D', 1, 1}},
    {{'M', 0, 0}, {'D', 4, 0}, {'D', 2, 4}, {'D', 0, 0}},
    {{'M', 2, 0}, {'D', 4, 4}, {'D', 0, 4}, {'D', 2, 0}},
    {{'M', 2, 0}, {'D', 2, 4}, {'M', 0, 2}, {'D', 4, 2}},
    {{'M', 0, 0}, {'D', 4, 4}, {'M', 0, 4}, {'D', 4, 0}},
    {{'M', 0, 0}, {'D', 4, 0}, {'D', 4, 4}, {'D', 0, 4}, {'D', 0, 0}},
    {{'M', 2, 0}, {'D', 4, 2}, {'D', 2, 4}, {'D', 0, 2}, {'D', 2, 0}},
    {{'M', 1, 0},
     {'D', 3, 0},
     {'D', 4, 1},
     {'D', 4, 3},
     {'D', 3, 4},
     {'D', 1, 4},
     {'D', 0, 3},
     {'D', 0, 1},
     {'D', 1, 0}},
    {},
};

// Scales the grid by markerHalf pixels around the current position: with markerHalf 3 and curX
// 100, grid column 0 lands on 94 and column 4 on 106. An unset markerHalf of -1 counts as 0, so
// that the points fall on one pixel. The strokes go out solid and with width 0, whatever line
// style is set.
void MarkerStrokes(DrawState& s, int32_t type) {
  const int32_t h = std::max(s.markerHalf, 0);
  int32_t xs[10], ys[10];
  int32_t n = 0;
  auto out = [&] {
    if (n > 0) OutPolyline(s, xs, ys, n, s.colour, 1, 0);
    n = 0;
  };
  for (const Stroke& st : kMarkers[type]) {
    if (st.op == 0) break;
    const auto px = static_cast<int32_t>(s.curX) + (st.x - 2) * h;
    const auto py = static_cast<int32_t>(s.curY) + (st.y - 2) * h;
    // A move sends off the part collected so far before its own point starts the next polyline;
    // without this the two bars of a cross would be joined.
    if (st.op == 'M') out();
    xs[n] = px;
    ys[n] = py;
    ++n;
  }
  out();
}

void Marker(DrawState& s, int32_t type) {
  // Lines still in the buffer go out first, so that the marker is drawn over them and not under
  // them.
  DrawFlush(s);
  Touch(s);
  if (type > 8) type = 8;
  if (type < 0) type = 0;
  // Type 8 has an empty row in the table and is put together from the upright and the diagonal
  // cross.
  if (type == 8) {
    MarkerStrokes(s, 3);
    MarkerStrokes(s, 4);
  } else {
    MarkerStrokes(s, type);
  }
}

// ---- lines ----

void Transform(const DrawState& s, float x, float y, float& X, float& Y) {
  X = x * s.sx + s.ox;
  Y = y * s.sy + s.oy;
}

// The pixel of a device coordinate. The coordinate is first taken to the
// nearest 1/1024 of a pixel, so that the rounding noise of the arithmetic
// that placed it (a glyph far along a text line lands a few millionths of a
// pixel off where the same glyph stands nearer its start) does not decide
// which pixel it falls in: the dots of a colon after "Parameter" and after
// a blank are the same pixels.
// std::round(X) (halves away from zero) without the library call: below
// 2^23 the truncation and the fraction are exact; above it X is whole.
float RoundHalfAway(float x) {
  if (!(std::fabs(x) < 8388608.0f)) return std::round(x);
  const float whole = static_cast<float>(static_cast<int32_t>(x));
  const float fraction = x - whole;
  if (fraction >= 0.5f) return whole + 1.0f;
  if (fraction <= -0.5f) return whole - 1.0f;
  return whole;
}

// After the 1/1024 step the value is truncated, not rounded; the half pixel that makes this a
// rounding is already in the offsets from DrawScale. For example 10.9999 becomes 11264 / 1024 = 11
// and falls in pixel 11 rather than 10.
int32_t PixelOf(float v) { return static_cast<int32_t>(RoundHalfAway(v * 1024.0f) / 1024.0f); }

// Keeps the rounded pixel for the output and the exact position for KeepShortStrokesApart. The
// index cannot run past the buffer: once it is full, a further point replaces the last one. LineTo
// flushes before that happens, but an open area cannot be flushed, so there the newest vertex
// takes the last place.
void Append(DrawState& s, float X, float Y) {
  int32_t at = s.count < kDrawBuffer ? s.count++ : kDrawBuffer - 1;
  s.bx[static_cast<std::size_t>(at)] = PixelOf(X);
  s.by[static_cast<std::size_t>(at)] = PixelOf(Y);
  s.fx[static_cast<std::size_t>(at)] = X;
  s.fy[static_cast<std::size_t>(at)] = Y;
}

// The screen's pixels are coarse beside a small stroke text: the dot of an
// "i" stands a little more than a pixel above its stem, and rounding both
// to the nearest pixel can make them touch ("Llmlt"). So a short stroke
// drawn half a pixel or more from the end of a stroke just before it, and
// pointing away from there, is kept a background pixel apart from it: its
// near end is taken back along the stroke, and a stroke too short for that
// becomes one pixel beyond. Everything else keeps its rounded points, and the
// printer, whose dots are fine enough, draws as before.
constexpr float kShortStroke = 12.0f;  // longer than any glyph's stroke at these sizes

// Distance in pixels along the longer axis. A value of 1 means touching, also diagonally, and 2
// means one free pixel between them.
int32_t Apart(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return std::max(std::abs(x1 - x0), std::abs(y1 - y0)); }

// Stores the exact point together with the pixel it was finally given, after any shift, in a ring
// where new points overwrite old ones.
void RememberStrokePoints(DrawState& s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const auto from = static_cast<std::size_t>(i), to = static_cast<std::size_t>(s.nearNext);
    s.nearPoints[to] = {s.fx[from], s.fy[from], static_cast<float>(s.bx[from]), static_cast<float>(s.by[from])};
    s.nearNext = (s.nearNext + 1) % kNearPoints;
    s.nearCount = std::min(s.nearCount + 1, kNearPoints);
  }
}

// Works on the buffer just before it is sent and changes only the pixel arrays; the decisions use
// the exact coordinates, so an earlier shift does not distort them. Only a buffer of exactly two
// points, a single stroke, is moved, because taking back the end of a longer polyline would bend
// it.
void KeepShortStrokesApart(DrawState& s) {
  const int32_t n = std::min(s.count, kDrawBuffer);
  bool small = true;
  for (int32_t i = 1; i < n && small; ++i)
    small = std::fabs(s.fx[static_cast<std::size_t>(i)] - s.fx[0]) <= kShortStroke &&
            std::fabs(s.fy[static_cast<std::size_t>(i)] - s.fy[0]) <= kShortStroke;
  if (!small) {
    // A long line ends the strokes the next ones are kept apart from.
    s.nearCount = 0;
    return;
  }
  if (n == 2) {
    for (int32_t k = 0; k < s.nearCount; ++k) {
      const std::array<float, 4>& p = s.nearPoints[static_cast<std::size_t>(k)];
      // E is the stroke's end nearer the point, F the other.
      const float d0 = std::hypot(s.fx[0] - p[0], s.fy[0] - p[1]), d1 = std::hypot(s.fx[1] - p[0], s.fy[1] - p[1]);
      const std::size_t e = d0 <= d1 ? 0 : 1, f = 1 - e;
      const float gap = std::min(d0, d1);
      const float ux = s.fx[f] - s.fx[e], uy = s.fy[f] - s.fy[e];
      const float away = ux * (s.fx[e] - p[0]) + uy * (s.fy[e] - p[1]);
      const auto px = static_cast<int32_t>(p[2]), py = static_cast<int32_t>(p[3]);
      // The stroke is left alone in three cases: its end is less than half a pixel from the point,
      // so the two are meant to join; its direction is 60 degrees or more off the line leading
      // straight away from the point (the dot product is at most half the product of the lengths);
      // or a background pixel already lies between them.
      if (gap < 0.5f || away <= 0.5f * std::hypot(ux, uy) * gap || Apart(s.bx[e], s.by[e], px, py) >= 2) continue;
      // One pixel at a time along the longer axis, from E towards F and at
      // most one pixel beyond it.
      const bool alongY = std::fabs(uy) >= std::fabs(ux);
      const int32_t steps = alongY ? std::abs(s.by[f] - s.by[e]) : std::abs(s.bx[f] - s.bx[e]);
      // Example with the remembered pixel at y 10 and a vertical stroke from 11 to 12: step 1
      // gives 12, which is 2 away, so the near end moves there and one pixel remains. The extra
      // step beyond F serves strokes with no such pixel of their own; if even that is too near,
      // the stroke stays unchanged.
      for (int32_t step = 1; step <= steps + 1; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(std::max(steps, 1));
        int32_t x =
            static_cast<int32_t>(std::lround(static_cast<float>(s.bx[e]) + t * static_cast<float>(s.bx[f] - s.bx[e])));
        int32_t y =
            static_cast<int32_t>(std::lround(static_cast<float>(s.by[e]) + t * static_cast<float>(s.by[f] - s.by[e])));
        if (steps == 0) {
          // A stroke of one pixel: the pixel beyond it, away from the point.
          x = s.bx[e] + (alongY ? 0 : (ux > 0.0f ? 1 : -1));
          y = s.by[e] + (alongY ? (uy > 0.0f ? 1 : -1) : 0);
        }
        if (Apart(x, y, px, py) < 2) continue;
        s.bx[e] = x;
        s.by[e] = y;
        // The pixel found lies beyond F, so both ends are set to it; moving E alone would draw the
        // stroke back towards the point.
        if (step > steps) {
          s.bx[f] = x;
          s.by[f] = y;
        }
        break;
      }
    }
  }
  RememberStrokePoints(s, n);
}

// Adds a line from the current position to (X, Y), joining it to the buffered polyline where it
// can. One buffer has one colour, width and style, so a change of any of these sends the old
// points first. The caller moves curX and curY only afterwards, since the start point may still be
// needed here.
void LineTo(DrawState& s, float X, float Y) {
  if (s.colour != s.penColour || s.width != s.penWidth) {
    DrawFlush(s);
    // The pen values are replaced only after the flush, because DrawFlush draws the waiting points
    // with them.
    s.penColour = s.colour;
    s.penWidth = s.width;
  }
  if (s.count >= kDrawBuffer) DrawFlush(s);
  if (s.style != s.penStyle) {
    DrawFlush(s);
    s.penStyle = s.style;
  }
  // A new polyline has to begin with its start point: after a move or a text, or when one of the
  // flushes above emptied the buffer. After a flush for a full buffer this repeats the last
  // position, so that the line continues without a gap.
  if (s.penState == 1 || s.penState == 2 || s.count == 0) {
    DrawFlush(s);
    Append(s, s.curX, s.curY);
  }
  Append(s, X, Y);
  s.penState = 0;
  Touch(s);
}

// ---- fills, colours, pixel rows ----

void AreaFill(DrawState& s, int32_t v) {
  if (s.fill != 0) {
    // The end of the open fill: the collected outline is filled.
    if (s.count > 0) {
      int32_t colour = s.colour;
      OutPolygon(s, s.bx.data(), s.by.data(), s.count, colour, s.fill);
      Touch(s);
    }
    // The points must be dropped along with the fill mode; otherwise the next DrawFlush would find
    // them and draw the outline as a line too.
    s.count = 0;
    s.fill = 0;
    s.penState = 2;
    return;
  }
  if (v == 0) return;
  // This has to come before s.fill is set, because DrawFlush does nothing while an area is open
  // and the waiting lines would be lost with the count reset below.
  DrawFlush(s);
  if (v == 2) {
    s.fill = 0;
  } else if (v == 1 || s.erase != 0) {
    s.fill = 1;
  } else if (v < 128) {
    s.fill = 0;
  } else {
    // Pattern modes run from 128 to patterns + 127, and a mode above that opens no area. With bank
    // 1 and value 130 the mode is 258; with 8 colours there are 24 * 36 = 864 patterns, so the
    // highest mode is 991. When no area is opened, the points that follow are drawn as ordinary
    // lines.
    const int32_t mode = s.bank * 128 + v;
    s.fill = mode > s.patterns + 127 ? 0 : mode;
  }
  s.count = 0;
}

void ColourTable(DrawState& s) {
  const int32_t first = Arg(1);
  if (first > s.colours || s.colours <= 1 || first < 0) return;
  DrawFlush(s);
  // Word 0 is the command and word 1 the first index, so the colours take the remaining words in
  // threes. The count is then cut so that the last index does not pass s.colours: from 250 with
  // 255 colours at most 6 entries are set.
  int32_t n = (Kernel().wordCount - 2) / 3;
  n = std::min(n, s.colours - first + 1);
  if (n <= 0) return;
  OutColours(s, first, &Kernel().words[2], n);
}

int32_t BackgroundOf(const DrawState& s) {
  if (s.printer) return 0;
  // A current window outside the valid range falls back to window 1, which keeps the array index
  // valid.
  const int32_t c = s.current >= 1 && s.current <= kGwWindows ? s.current : 1;
  return s.windows[static_cast<std::size_t>(c)].background;
}

void PixelRow(DrawState& s) {
  DrawFlush(s);
  const int32_t x = Arg(1), y = Arg(2);
  const int32_t n = std::max(Kernel().wordCount - 3, 0);
  if (n == 0) return;
  Touch(s);
  // In erase mode the colours in the command are ignored and the whole row is covered by one
  // background line of n pixels.
  if (s.erase != 0) {
    const int32_t xs[2] = {x, x + n - 1}, ys[2] = {y, y};
    OutPolyline(s, xs, ys, 2, BackgroundOf(s), 1, 0);
    return;
  }
  std::array<int32_t, kDrawBuffer> row{};
  // The row goes out in pieces of at most kDrawBuffer pixels, the size of the local array, each
  // placed at x plus the pixels already sent. Indexes above s.colours are replaced by colour 1.
  for (int32_t at = 0; at < n; at += kDrawBuffer) {
    const int32_t m = std::min(kDrawBuffer, n - at);
    for (int32_t i = 0; i < m; ++i) {
      const int32_t c = Arg(3 + at + i);
      row[static_cast<std::size_t>(i)] = c > s.colours ? 1 : c;
    }
    OutPixelRow(s, x + at, y, row.data(), m);
  }
}

// ---- screen windows ----

void ReleaseWindow(DrawState& s, int32_t id, bool destroy) {
  DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
  GwWindowOp(1, id, destroy && w.kind != 4 ? 1 : 0, 0);
  w = DrawWindow{};
}

// Closes the gap in place and keeps the order of the remaining windows. When input is taken from
// all windows the list is left untouched.
void RemoveFromInputList(int32_t id) {
  ScreenInput& in = Scr().input;
  if (in.allWindows) return;
  int32_t k = 0;
  for (int32_t i = 0; i < in.listCount; ++i)
    if (in.list[static_cast<std::size_t>(i)] != id)
      in.list[static_cast<std::size_t>(k++)] = in.list[static_cast<std::size_t>(i)];
  in.listCount = k;
}

void Open(DrawState& s, int32_t id, int32_t kind, int32_t parentWord);

// The refresh flag means that a window is already clear and its size is to be read again. It
// prevents a second clear in a row, and it makes the next PictureBegin activate the window anew.
void ClearAll(DrawState& s) {
  for (int32_t id = 1; id <= kGwWindows; ++id) {
    DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
    if (w.kind == 0) continue;
    if (!w.refresh) GwClearWindow(id);
    w.refresh = true;
  }
}

// Carries out one window operation. A refused request only leaves its number in s.pending, to be
// fetched by an inquiry, and the checks stand before the changes so that a refusal leaves the
// window records as they were. Apart from opening, a subcode needs a window that exists.
void WindowCommand(DrawState& s, int32_t sub, int32_t id) {
  if (id > kGwWindows || id < 1) {
    s.pending = 1051;
    return;
  }
  DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
  if (sub != 0 && w.kind == 0) {
    s.pending = 1001;
    return;
  }
  switch (sub) {
    case 0: {
      if (w.kind != 0) {
        s.pending = 1011;
        return;
      }
      const int32_t kind = Arg(1), parent = Arg(2);
      if (kind == 2 && (parent > kGwWindows || parent < 1 || s.windows[static_cast<std::size_t>(parent)].kind == 0)) {
        s.pending = 1071;
        return;
      }
      DrawFlush(s);
      Open(s, id, kind, parent);
      return;
    }
    case 1: {
      if (id == 1) {
        s.pending = 1021;
        return;
      }
      DrawFlush(s);
      ReleaseWindow(s, id, true);
      RemoveFromInputList(id);
      // Descendants, breadth first: their windows went with the parent.
      std::array<int32_t, kGwWindows + 1> queue{};
      int32_t head = 0, tail = 0;
      queue[static_cast<std::size_t>(tail++)] = id;
      while (head < tail) {
        const int32_t p = queue[static_cast<std::size_t>(head++)];
        for (int32_t c = 1; c <= kGwWindows; ++c) {
          DrawWindow& cw = s.windows[static_cast<std::size_t>(c)];
          if (cw.kind == 2 && cw.parent == p) {
            ReleaseWindow(s, c, false);
            RemoveFromInputList(c);
            queue[static_cast<std::size_t>(tail++)] = c;
          }
        }
      }
      // Neither number may go on naming a window that is gone. The current one falls back to
      // window 1, which this command cannot close; active 0 makes the next picture activate its
      // window.
      if (s.windows[static_cast<std::size_t>(s.current)].kind == 0) s.current = 1;
      if (s.active == id || s.windows[static_cast<std::size_t>(s.active)].kind == 0) s.active = 0;
      return;
    }
    case 2:
      DrawFlush(s);
      if (!w.refresh) GwClearWindow(id);
      w.refresh = true;
      return;
    case 3:
      DrawFlush(s);
      // Only the number changes here; the scale and the selected window follow when the next
      // picture begins.
      s.current = id;
      return;
    case 4: GwWindowOp(4, id, Arg(1) != 0 ? 1 : 0, w.kind == 1 ? 1 : 0); return;
    case 6:
      if (Arg(1) != 0) GwWindowOp(6, id, 1, 0);
      return;
    case 7:
    case 8: {
      if (w.kind == 4) {
        s.pending = 1061;
        return;
      }
      auto value = [](int i) {
        const int32_t raw = Arg(i);
        // Reals or integers: a word that reads as a sensible real is one.
        const float f = GetReal(raw);
        return (std::isfinite(f) && std::fabs(f) >= 1e-3f && std::fabs(f) < 1e7f) ? static_cast<int32_t>(f) : raw;
      };
      int32_t x = value(1), y = value(2);
      const int32_t unit = value(3);
      const int32_t anchor = sub == 7 ? value(4) : 4;
      // Positions refer to the area the window sits in: the screen for a window of its own, the
      // parent's client area for kind 2, and the host window's for kind 3.
      int32_t pw1 = s.screenW1, ph1 = s.screenH1;
      if (w.kind == 2) {
        const DrawWindow& p = s.windows[static_cast<std::size_t>(w.parent)];
        pw1 = p.width1;
        ph1 = p.height1;
      } else if (w.kind == 3) {
        GwClientSize(3, w.host, false, pw1, ph1);
      }
      // Unit 0 means percent of the shorter side for both directions, so equal numbers give equal
      // lengths: on an area of 1920 by 1080, 50 becomes 540 pixels across as well as up.
      if (unit == 0) {
        const int32_t shorter = std::min(pw1, ph1) + 1;
        x = x * shorter / 100;
        y = y * shorter / 100;
      }
      if (sub == 8) {
        GwWindowOp(8, id, x, y);
        w.refresh = true;
        return;
      }
      const int32_t outerW = w.width1 + 1, outerH = w.height1 + 1;
      // Commands measure y from the bottom, the window system from the top. In an area 1080 high,
      // a window 400 high at y 0 gets top 680. Anchors 2 and 3 measure x from the right edge,
      // anchors 3 and 4 measure y from the top edge, and other values mean the lower left corner.
      int32_t left = x, top = (ph1 + 1) - y - outerH;
      if (anchor == 2 || anchor == 3) left = (pw1 + 1) - x - outerW;
      if (anchor == 3 || anchor == 4) top = y;
      GwWindowOp(7, id, left, top);
      return;
    }
    case 9:
      if (w.kind == 1) {
        s.pending = 1041;
        return;
      }
      if (Arg(2) == 0) {
        const int32_t p = Arg(1);
        if (p < 1 || p > kGwWindows || s.windows[static_cast<std::size_t>(p)].kind == 0) {
          s.pending = 1031;
          return;
        }
        // Only the record changes here. Later positions are worked out against the new parent, and
        // a kind 2 window is released together with it.
        w.parent = p;
        w.kind = 2;
      } else {
        w.parent = 0;
        w.host = GrWidenHandle(Arg(1));
        w.kind = 3;
      }
      return;
    default: return;
  }
}

// Kinds 1 and 3 are destroyed one by one, except window 1 when its keep option is 1; kinds 2 and 4
// get no call of their own. The records are cleared in either case, so a window left standing is
// no longer known here.
void CloseScreen(DrawState& s) {
  DrawFlush(s);
  for (int32_t id = 1; id <= kGwWindows; ++id) {
    DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
    if (w.kind == 1 || w.kind == 3) {
      const bool keep = id == 1 && s.keepWindow1 == 1;
      if (!keep) GwWindowOp(1, id, 1, 0);
    }
    w = DrawWindow{};
  }
  s.active = 0;
  GwDeleteFont();
}

void PictureBegin(DrawState& s) {
  if (s.printer) {
    if (s.geometrySeen != SharedGeometry().version) DrawScale(s);
  } else {
    DrawWindow& w = s.windows[static_cast<std::size_t>(s.current)];
    // A window that is already active and has been drawn on needs at most a new scale. Otherwise
    // DrawActivate runs first, because it reads the size only while refresh is still set, and the
    // flag is cleared after that.
    if (s.current == s.active && !w.refresh) {
      if (s.geometrySeen != SharedGeometry().version) DrawScale(s);
    } else {
      DrawActivate(s, s.current);
      w.refresh = false;
    }
  }
  s.style = 1;
  s.width = 0;
  if (s.erase == 1) {
    s.colour = BackgroundOf(s);
  } else {
    s.colour = 1;
  }
  // Set again at each picture, since the window selected may have changed since the erase command.
  if (s.erase == 2 && !s.printer) GwSetEraseColour(2, s.eraseColour);
}

void SaveOrRestore(DrawState& s, bool save) {
  if (save) {
    s.saved = {s.curX, s.curY, s.heightFactor, s.style, s.width, s.colour, s.markerHalf, s.font, s.charset};
    return;
  }
  // Waiting lines belong to the state before the restore and go out first. The pen state then
  // makes the next line start at the restored position. The geometry is not part of what is saved.
  DrawFlush(s);
  s.penState = 2;
  if (!s.printer && s.current != s.active) DrawActivate(s, s.current);
  s.curX = s.saved.x;
  s.curY = s.saved.y;
  s.heightFactor = s.saved.heightFactor;
  s.style = s.saved.style;
  s.width = s.saved.width;
  s.colour = s.saved.colour;
  s.markerHalf = s.saved.markerHalf;
  s.font = s.saved.font;
  s.charset = s.saved.charset;
}

// A value below 255 empties the page or the windows; 255 and above closes the screen. The printer
// ignores the latter, as its closing comes through the driver's terminate code.
void Clear(DrawState& s, int32_t v) {
  if (s.printer) {
    if (v < 255) DrawPrinterPage(s);
    return;
  }
  if (v < 255) {
    DrawFlush(s);
    ClearAll(s);
    return;
  }
  CloseScreen(s);
}

}  // namespace

DrawGeometry& SharedGeometry() { return G().geometry; }
DrawState& ScreenState() { return Scr().state; }
DrawState& PrinterState() { return Prn().state; }
ScreenInput& ScreenInputState() { return Scr().input; }

void GrSetScreenHandles(intptr_t window, intptr_t instance) {
  Handles().window = window;
  Handles().instance = instance;
}

// Kernel parameters carry 32 bits, but an instance handle in a 64-bit process is an address that
// may need more. If the low 32 bits match one of the two handles registered with
// GrSetScreenHandles, the full handle is returned; any other value is sign-extended.
intptr_t GrWidenHandle(int32_t value) {
  const HandleStore& h = Handles();
  for (intptr_t full : {h.window, h.instance}) {
    if (full != 0 && static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(full))) == value) return full;
  }
  return static_cast<intptr_t>(value);
}

// Red, green and blue of the start colours. They are loaded from index 2 on, so the first row
// becomes colour 2, and indexes 0 and 1 are not covered here. The order matters: the printer takes
// only the first 14 rows.
const int32_t kDrawDefaultColours[18][3] = {
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {0, 255, 255},   {255, 0, 255},   {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50},  {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},  {0, 0, 0},     {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
};

std::string DrawNational(const std::string& text, int32_t set) {
  if (set < 2 || set > 11) return text;
  const std::string with = NationalBytes(set);
  std::string out = text;
  for (char& c : out) {
    // The position found in kReplaced is also the position in the replacement string. In set 3, [
    // is the fourth character and becomes Ä. The length 12 keeps the terminating zero out of the
    // search.
    const char* at = std::char_traits<char>::find(kReplaced, 12, c);
    if (at != nullptr && with.size() == 12) c = with[static_cast<std::size_t>(at - kReplaced)];
  }
  return out;
}

// Whole degrees from 0 to 359, counter-clockwise where y points up. A vector shorter than one
// pixel gives 0. Negative angles are moved up by 360, so -45 becomes 315, and the final remainder
// turns 359.7, which rounds to 360, into 0.
int32_t DrawAngle(float dx, float dy) {
  if (std::hypot(dx, dy) < 1.0f) return 0;
  double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kDoublePi14;
  if (a < 0) a += 360.0;
  if (a > 359.995) a = 0;
  return static_cast<int32_t>(std::lround(a)) % 360;
}

// Millimetres covered by one normalised unit, that is by s.scale pixels. With a scale of 1000 on a
// surface 2000 pixels and 500 mm wide the result is 250. Without a known width it is 1, which
// avoids a division by zero.
float DrawUnitMm(const DrawState& s) {
  const int32_t w = s.printer ? s.pageW1 + 1 : s.screenW1 + 1;
  const int32_t mm = s.printer ? s.pageMm : s.screenMm;
  if (w <= 0) return 1.0f;
  return s.scale * static_cast<float>(mm) / static_cast<float>(w);
}

void DrawScale(DrawState& s) {
  const DrawGeometry& g = SharedGeometry();
  const float S = s.scale;
  s.sx = (g.viewport[0] / g.window[0]) * S;
  s.sy = (g.viewport[2] / g.window[2]) * S;
  s.ox = g.viewport[1] * S - g.window[1] * s.sx + 0.5f;
  s.oy = g.viewport[3] * S - g.window[3] * s.sy + 0.5f;
  s.geometrySeen = g.version;
}

void DrawFlush(DrawState& s) {
  if (s.fill != 0) return;  // an outline is being collected
  // An empty buffer leaves the pen state alone, so that a text after a text
  // still continues it.
  if (s.count == 0) return;
  // The shift must come before the output, as it changes the pixels that are about to be sent.
  if (!s.printer) KeepShortStrokesApart(s);
  OutPolyline(s, s.bx.data(), s.by.data(), s.count, s.penColour, s.penStyle, s.penWidth);
  Touch(s);
  s.count = 0;
  // The next line has to put its start point into the emptied buffer again.
  s.penState = 2;
}

void DrawReset(DrawState& s) {
  // The version goes on counting through the reset, because the geometry is shared: the other
  // driver would otherwise miss the change if the number returned to one it had already seen.
  const int32_t version = G().geometry.version;
  G().geometry = DrawGeometry{};
  G().geometry.version = version + 1;
  s.geometrySeen = -1;
  s.count = 0;
  s.penState = 0;
  s.picture = 0;
  s.erase = 0;
  s.pending = 0;
  s.fill = 0;
  s.nearCount = 0;
  // No line attribute has the value -100, so the first line is sure to differ and sets all three.
  s.penColour = s.penStyle = s.penWidth = -100;
  s.font = 0;
  s.colour = 1;
  s.style = 1;
  s.width = 0;
  for (DrawWindow& w : s.windows) w = DrawWindow{};
  s.current = 1;
  s.active = 0;
  if (!s.printer) Scr().input = ScreenInput{};
}

// Draws a text along the baseline from the current to the second point, or with draw false only
// measures it along the vectors passed in. It returns the width in pixels, or 0 for an empty text
// or one lower than a pixel. Measuring leaves the pen and the position unchanged.
int32_t DrawText(DrawState& s, const std::string& chars, bool draw, float dx, float dy, float vx, float vy) {
  if (draw) {
    DrawFlush(s);
    dx = s.secX - s.curX;
    dy = s.secY - s.curY;
    vx = s.refX - s.curX;
    vy = s.refY - s.curY;
  }
  const auto count = static_cast<int32_t>(chars.size());
  if (count == 0) return 0;
  const float L = std::max(static_cast<float>(static_cast<int32_t>(std::hypot(dx, dy))), 1.0f);
  const float cell = L / static_cast<float>(count);
  // The height is the reference point's distance from the baseline. With a baseline of (120, 0)
  // and a reference of (4, 20), cross is 2400 and the height 2400 / 120 = 20 before the height
  // factor. The dot product 480 over 2400 is 0.2, above 0.1, so the text is also slanted. A
  // reference on the other side gives a negative height and nothing is drawn.
  const float cross = dx * vy - dy * vx;
  const float h = (cross / L) * s.heightFactor;
  if (h < 1.0f) {
    if (draw) {
      // Even a text too small to show moves the pen to its end, so that what follows is placed as
      // if it had been drawn.
      s.curX = s.secX;
      s.curY = s.secY;
      s.penState = 2;
    }
    return 0;
  }
  const int32_t a = DrawAngle(dx, dy);
  const float dot = vx * dx + vy * dy;
  const int32_t slant = (cross != 0.0f && dot / cross > 0.1f) || s.font > 7 ? 1 : 0;
  const std::string text = DrawNational(chars, s.charset);
  float x0 = 0, y0 = 0;
  // A text straight after a left-justified one starts where that one really ended, as measured by
  // the output layer, not at the nominal position. This keeps runs sent in pieces together.
  if (draw && s.penState == 1) {
    x0 = s.textX;
    y0 = s.textY;
  } else {
    // The blank part of the last cell is left out of the justified length. For 6 characters over
    // 120 pixels the cell is 20; with width factor 0.8 and justification 0.5 the start moves by
    // (120 - 4) / 2 = 58 pixels.
    const float f = (L - cell * (1.0f - s.widthFactor)) / L * s.justification;
    x0 = s.curX + dx * f;
    y0 = s.curY + dy * f;
  }
  const int32_t w =
      OutText(s, text, static_cast<int32_t>(x0), static_cast<int32_t>(y0), s.colour, s.font, static_cast<int32_t>(h),
              slant, static_cast<int32_t>(s.justification * 1000.0f), 10 * a, draw);
  if (!draw) return w;
  Touch(s);
  if (s.justification == 0.0f) {
    s.penState = 1;
    const double r = a * kDoublePi14 / 180.0;
    s.textX = x0 + static_cast<float>(w * std::cos(r));
    s.textY = y0 + static_cast<float>(w * std::sin(r));
  } else {
    s.penState = 2;
  }
  s.curX = s.secX;
  s.curY = s.secY;
  return w;
}

namespace {

// Class 4: text justification, marker size, character factors, and the
// viewport and window of the picture.
void SettingCommand(DrawState& s, int32_t sub) {
  switch (sub) {
    case 4: s.justification = RealArg(1); return;
    case 6: {
      const float U = DrawUnitMm(s);
      float m = RealArg(1) * U;
      // Sizes under half a millimetre are replaced by 2.5 mm. With 250 mm to the unit and a scale
      // of 1000 that is 10 pixels, so markerHalf becomes 5.
      if (m < 0.5f) m = 2.5f;
      s.markerHalf = static_cast<int32_t>((m / U) * s.scale) / 2;
      return;
    }
    case 7:
      s.widthFactor = RealArg(1);
      s.heightFactor = RealArg(2);
      return;
    case 8:
    case 9:
      for (int i = 0; i < 4; ++i) G().geometry.viewport[static_cast<std::size_t>(i)] = RealArg(i + 1);
      if (G().geometry.viewport[0] == 0.0f) G().geometry.viewport[0] = 1.0f;
      if (G().geometry.viewport[2] == 0.0f) G().geometry.viewport[2] = 1.0f;
      // Raising the version is enough here: PositionCommand and PictureBegin compare it and
      // rescale. Points already in the buffer are pixels and are not affected by the change.
      ++G().geometry.version;
      return;
    case 10:
    case 11:
      for (int i = 0; i < 4; ++i) G().geometry.window[static_cast<std::size_t>(i)] = RealArg(i + 1);
      if (G().geometry.window[0] == 0.0f) G().geometry.window[0] = 1.0f;
      if (G().geometry.window[2] == 0.0f) G().geometry.window[2] = 1.0f;
      ++G().geometry.version;
      DrawScale(s);
      return;
    default: return;
  }
}

// Class 5: a point: a move, a line (or a vertex of the open area), the
// second point of a text or arc, or the reference point.
void PositionCommand(DrawState& s, int32_t sub) {
  float X = 0, Y = 0;
  if (s.geometrySeen != G().geometry.version) DrawScale(s);
  Transform(s, RealArg(1), RealArg(2), X, Y);
  if (sub <= 2) {
    // A move does not flush; it only notes that the next line starts anew, and LineTo sends the
    // old points then. In an open area a move adds no vertex, but the first line after it takes
    // the current position as the starting vertex.
    if (s.fill == 0) s.penState = 2;
  } else if (sub == 3) {
    if (s.fill != 0) {
      if (s.count == 0) Append(s, s.curX, s.curY);
      Append(s, X, Y);
    } else {
      LineTo(s, X, Y);
    }
  } else if (sub == 5) {
    s.secX = X;
    s.secY = Y;
  } else if (sub == 9) {
    s.refX = X;
    s.refY = Y;
  }
  // The position follows only now, because the line and area branches above still use the old one
  // as their start. The second point and the reference point do not move the pen.
  if (sub <= 3) {
    s.curX = X;
    s.curY = Y;
  }
}

// Class 7: a text run, two characters a word.
void TextCommand(DrawState& s, int32_t sub, int32_t value) {
  if (sub != 1 && sub != 2) return;
  std::string chars;
  for (int32_t i = 0; i < value; ++i) {
    const int32_t w = Arg(1 + i / 2);
    // The first character sits in bits 8 to 15 and the second in bits 0 to 7, so 0x4142 is "AB".
    // With an odd count the low byte of the last word is not read.
    chars.push_back(static_cast<char>(i % 2 == 0 ? (w >> 8) & 255 : w & 255));
  }
  DrawText(s, chars, true);
}

// Class 8: markers, line style and width, clearing, arcs, area fills,
// character set and font.
void PrimitiveCommand(DrawState& s, int32_t sub, int32_t value) {
  switch (sub) {
    case 0: Marker(s, value); return;
    case 1: s.style = value > 10 || value < 1 ? 1 : value; return;
    case 2: {
      // Maps the value to a width in steps of 25.5: 140 gives 1, which is stored as 0, while 141
      // gives 2 and 167 gives 3. Width 1 is not passed on as such.
      const int32_t w = static_cast<int32_t>((static_cast<float>(value) - 115.25f) / 25.5f) + 1;
      s.width = w <= 1 ? 0 : w;
      return;
    }
    case 4: Clear(s, value); return;
    case 8:
    case 9:
      // Arcs are not drawn: the pen goes to the arc's end.
      DrawFlush(s);
      Touch(s);
      s.curX = s.secX;
      s.curY = s.secY;
      s.penState = 2;
      return;
    case 11: AreaFill(s, value); return;
    case 12: s.charset = value > 11 ? 11 : value; return;
    case 13: s.font = value > 15 ? 0 : value; return;
    default: return;
  }
}

// Class 10: a picture begins (a positive number) or ends.
void PictureCommand(DrawState& s, int32_t operand) {
  s.picture = operand;
  if (operand < 1) {
    DrawFlush(s);
  } else {
    PictureBegin(s);
  }
}

// Class 11: the colour, the colour table, a row of pixels.
void ColourCommand(DrawState& s, int32_t sub) {
  switch (sub) {
    case 0:
      // In an erase mode the colour stays what PictureBegin chose, so that drawing with changing
      // colours still erases. An index the device does not have becomes colour 1.
      if (s.erase == 0) s.colour = Arg(1) > s.colours ? 1 : Arg(1);
      return;
    case 1: ColourTable(s); return;
    case 6: PixelRow(s); return;
    default: return;
  }
}

// Class 12: the colour bank and the pen width.
void PenCommand(DrawState& s, int32_t sub, int32_t value) {
  if (sub == 1) s.bank = value / 4;
  if (sub == 2) {
    // Tenths cut to at most 6: 35 gives 3, 100 gives 6, and 19 gives 1, which is stored as 0 like
    // any width below 2.
    const int32_t w = std::min(value / 10, 6);
    s.width = w < 2 ? 0 : w;
  }
}

// Class 13: a new page, a picture restarted, the picture saved or
// restored, and the erase mode and colour.
void PageCommand(DrawState& s, int32_t sub, int32_t value) {
  switch (sub) {
    case 0:
      if (s.printer) {
        DrawPrinterPage(s);
      } else {
        DrawFlush(s);
        ClearAll(s);
      }
      return;
    case 1: {
      DrawFlush(s);
      const int32_t keep = s.picture;
      PictureBegin(s);
      s.picture = keep;
      return;
    }
    case 2:
      // Value 1 saves and needs no flush; other values restore, which replaces the attributes.
      if (value != 1) DrawFlush(s);
      SaveOrRestore(s, value == 1);
      return;
    case 3:
      DrawFlush(s);
      s.erase = value;
      return;
    case 4:
      if (s.printer) return;
      if (value == 1) {
        s.erase = 2;
        s.eraseColour = static_cast<int32_t>(RealArg(1));
        GwSetEraseColour(2, s.eraseColour);
      } else {
        s.erase = 0;
        GwSetEraseColour(0, 0);
      }
      return;
    default: return;
  }
}

}  // namespace

// Bits 0 to 3 of word 0 are the class, bits 4 to 7 the subcode and the rest the value: 0x8D28 is
// class 8, subcode 2, value 141. Class 10 has no subcode and takes all bits above the class as one
// signed number, so that a picture can end with zero or a negative one. Window commands have no
// meaning for the printer and are dropped.
void DrawCommand(DrawState& s) {
  KernelState& k = Kernel();
  const auto word = static_cast<uint32_t>(k.words[0]);
  const int32_t cls = static_cast<int32_t>(word & 15u);
  const int32_t sub = static_cast<int32_t>((word & 255u) / 16u);
  const auto value = static_cast<int32_t>(word >> 8);
  const auto operand = static_cast<int32_t>(k.words[0]) / 16;
  switch (cls) {
    case 2:
      if (!s.printer) WindowCommand(s, sub, value);
      return;
    case 4: SettingCommand(s, sub); return;
    case 5: PositionCommand(s, sub); return;
    case 7: TextCommand(s, sub, value); return;
    case 8: PrimitiveCommand(s, sub, value); return;
    case 10: PictureCommand(s, operand); return;
    case 11: ColourCommand(s, sub); return;
    case 12: PenCommand(s, sub, value); return;
    case 13: PageCommand(s, sub, value); return;
    default: return;
  }
}

// ---- the screen driver ----

void DrawReadSize(DrawState& s, int32_t id) {
  DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
  GwClientSize(1, id, true, w.width1, w.height1);
  w.scale = static_cast<float>(std::min(w.width1, w.height1));
  // The scale is used as a divisor, so a window shrunk to nothing still counts as 1.
  if (w.scale < 1.0f) w.scale = 1.0f;
}

void DrawActivate(DrawState& s, int32_t id) {
  if (id < 1 || id > kGwWindows) return;
  DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
  if (w.kind == 0) return;
  if (w.refresh) DrawReadSize(s, id);
  // The state's scale must be set before DrawUnitMm and DrawScale, which read it. The normalised
  // size has 1 for the shorter side of the window: last pixels 1199 and 799 give about 1.5 by 1.
  s.scale = w.scale;
  s.reals[1] = static_cast<float>(w.width1) / w.scale;
  s.reals[2] = static_cast<float>(w.height1) / w.scale;
  s.reals[4] = DrawUnitMm(s) / 1000.0f;
  s.reals[5] = 1.0f / (w.scale + 0.1f);
  s.active = id;
  DrawScale(s);
  GwSelectWindow(id);
}

namespace {

void Open(DrawState& s, int32_t id, int32_t kind, int32_t parentWord) {
  std::array<int32_t, 20> opt{};
  std::array<float, 20> reals{};
  std::array<int32_t, 10> lengths{};
  std::array<std::string, 10> texts{};
  DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
  GwWindowOptions o;
  std::string title, second;
  intptr_t parentHandle = 0;
  if (kind == 4) {
    G1GOPT(opt.data(), 7, reals.data(), 0, lengths.data(), texts.data(), 0);
    o.background = opt[1];
    parentHandle = GrWidenHandle(parentWord);
    w.host = parentHandle;
  } else {
    G1GOPT(opt.data(), 13, reals.data(), 0, lengths.data(), texts.data(), 2);
    title = texts[0].substr(0, 40);
    second = texts[1].substr(0, 40);
    if (title.empty()) {
      title = "VRAX-F 00";
      // The two digits of the window number overwrite the zeros at the end of the default title,
      // so window 3 ends in 03.
      title[7] = static_cast<char>('0' + id / 10);
      title[8] = static_cast<char>('0' + id % 10);
    }
    o.hidden = opt[0];
    o.background = opt[1] > s.colours ? 0 : opt[1];
    int32_t pw1 = s.screenW1, ph1 = s.screenH1;
    if (kind == 2) {
      const DrawWindow& p = s.windows[static_cast<std::size_t>(parentWord)];
      pw1 = p.width1;
      ph1 = p.height1;
      w.parent = parentWord;
      parentHandle = GwGetHwnd(parentWord);
    } else if (kind == 3) {
      parentHandle = GrWidenHandle(parentWord);
      w.host = parentHandle;
      GwClientSize(3, parentHandle, false, pw1, ph1);
    }
    int32_t left = opt[2], right = opt[3], bottom = opt[4], top = opt[5];
    bool percent = opt[6] % 10 == 0;
    // An empty or reversed rectangle is replaced by a default in percent. On a screen of 1920 by
    // 1080, kind 1 gets left 432, right 1296, bottom 0 and top 648, hence 864 by 648 pixels with
    // its upper edge at 1080 - 648 = 432.
    if (left >= right || bottom >= top) {
      percent = true;
      if (kind == 1) {
        left = 40, right = 120, bottom = 0, top = 60;
      } else {
        left = 20, right = 80, bottom = 25, top = 75;
      }
    }
    if (percent) {
      const int32_t shorter = std::min(pw1, ph1) + 1;
      left = left * shorter / 100;
      right = right * shorter / 100;
      bottom = bottom * shorter / 100;
      top = top * shorter / 100;
    }
    o.left = left;
    o.top = (ph1 + 1) - top;
    o.width = right - left;
    o.height = top - bottom;
    o.backBuffer = opt[7];
    o.border = opt[10];
    if (id == 1) s.keepWindow1 = opt[12];
  }
  GwCreateWindow(id, kind, parentHandle, o, title, second);
  w.kind = kind;
  w.background = std::clamp(o.background, -3, 256);
  // The flag stays set although the size is read below, so the first picture still activates the
  // window.
  w.refresh = true;
  s.current = id;
  DrawReadSize(s, id);
}

void DeviceData(DrawState& s) {
  KernelState& k = Kernel();
  const bool mono = s.colours <= 1;
  const int32_t items[27] = {
      0, 1, 10, 0, 1,    0, 12, 4,  1, 1, 0, 1, 33, 16, 1, 2, mono ? 1 : 0, s.colours, mono ? 0 : 2,
      2, 0, 0,  1, 4095, 0, 30, 235};
  const int32_t ni = std::min(k.params[1], 27);
  for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = items[i - 1];
  DrawWindow& w = s.windows[static_cast<std::size_t>(s.current)];
  // The real values describe the active window, so the current one is activated before they are
  // copied if another is active or its size may be out of date.
  if (s.current != s.active || w.refresh) DrawActivate(s, s.current);
  const int32_t nr = std::min(k.params[3], 6);
  for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = s.reals[i];
}

void Initialise(DrawState& s) {
  KernelState& k = Kernel();
  s.charset = k.params[3] & 255;
  k.params[4] = 4;
  k.params[5] = 417;
  k.params[6] = 35;
  const int32_t palette = k.params[16], background = k.params[15];
  std::array<int32_t, 20> opt{};
  std::array<float, 20> reals{};
  std::array<int32_t, 10> lengths{};
  std::array<std::string, 10> texts{};
  G1GOPT(opt.data(), 16, reals.data(), 0, lengths.data(), texts.data(), 0);
  GwSetHandles(GrWidenHandle(opt[13]), GrWidenHandle(opt[14]));
  GwDisplayInfo info;
  int32_t status = 0;
  GwInitDisplay(palette, background, info, status);
  if (status != 0) {
    // The screen cannot be opened: the device is given up (severity 3), so
    // that the user can choose another.
    s.pending = 233;
    return;
  }
  s.screenW1 = info.width - 1;
  s.screenH1 = info.height - 1;
  s.screenMm = info.widthMm;
  s.colours = std::min(info.colours1, 255);
  s.colourTable = s.colours >= 2;
  const int32_t n = std::min(s.colours, 26);
  s.patterns = 24 * n * (n + 1) / 2;
  // The reset comes before Open, because it wipes the window records and the pending error. The
  // screen size and colour count set above are not touched by it, and Open needs both.
  DrawReset(s);
  Kernel().words[1] = 0;
  // Window 1 goes inside the host program's window when option 16 asks for
  // that and option 14 names one; a program without a main window (line
  // mode, a test program) gives handle 0, and a child of no window cannot be
  // made: window 1 is then a window of its own.
  const int32_t kind = opt[15] != 0 && opt[13] != 0 ? 3 : 1;
  Open(s, 1, kind, opt[13]);
  s.current = 1;
  GwSetupFonts();
  if (s.colourTable) {
    // Loading starts at index 2, so one less than s.colours fits: with 8 colours 7 rows fill
    // indexes 2 to 8.
    const int32_t count = std::min(18, s.colours - 1);
    if (count > 0) GwSetColours(2, &kDrawDefaultColours[0][0], count);
  }
}

// Here the characters come one to a word, unlike in TextCommand, and their count arrives negated
// in params[1]. It is limited to the words available. The vectors are normalised units, scaled to
// pixels for DrawText; the width goes back divided by the same scale, over the parameters that
// held the first vector.
void TextExtent(DrawState& s) {
  KernelState& k = Kernel();
  const int32_t n = std::clamp(-k.params[1], 0, kCommandWords - 1);
  std::string chars;
  for (int32_t i = 1; i <= n; ++i) chars.push_back(static_cast<char>(k.words[static_cast<std::size_t>(i)] & 255));
  const float S = s.scale;
  const float dx = GetReal(k.params[2]) * S, dy = GetReal(k.params[3]) * S;
  const float vx = GetReal(k.params[4]) * S, vy = GetReal(k.params[5]) * S;
  const int32_t w = DrawText(s, chars, false, dx, dy, vx, vy);
  k.params[2] = PutReal(static_cast<float>(w) / S);
  k.params[3] = PutReal(0.0f);
}

}  // namespace

void DRWCMD() { DrawCommand(ScreenState()); }

void DRWINQ() {
  KernelState& k = Kernel();
  DrawState& s = ScreenState();
  // The mask and the offset bring the inquiry number into the range 64 to 127, so that 3 and 67
  // select the same case.
  switch ((k.inquiry & 63) + 64) {
    case 64: Initialise(s); return;
    case 65: DeviceData(s); return;
    case 67:
      k.params[1] = s.pending;
      s.pending = 0;
      return;
    case 70: DRWREQ(); return;
    case 71:
      // DrawFlush does nothing while an area is open, so a request to bring the picture up to date
      // has to close and fill the area instead.
      if (s.fill != 0) {
        AreaFill(s, 0);
      } else {
        DrawFlush(s);
      }
      return;
    case 72: DRWGET(); return;
    case 73: DRWSET(); return;
    case 74: TextExtent(s); return;
    default: return;
  }
}

void DRWSCR(int32_t& code) {
  if (code == kDriverExecute) DRWCMD();
  if (code == kDriverInquiry) DRWINQ();
}

// Shared with the printer driver.
void DrawTextExtent(DrawState& s) { TextExtent(s); }
// With no area open this does nothing, since AreaFill returns at once for the value 0.
void DrawAreaEnd(DrawState& s) { AreaFill(s, 0); }

}  // namespace korvel
