// The raster stand-in of the graphics layer: an RGB canvas per device window,
// lines by Bresenham's method with the five pen styles and square pens,
// even-odd polygon fill, a fixed-metric font drawn from the kernel's stroke
// font 0, a scripted input queue, and PNG pictures of the canvases. There is
// no printer: GwPrnOpen fails.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/drivers/gw.h"
#include "graphics/drivers/gw_png.h"
#include "graphics/drivers/gw_raster.h"
#include "graphics/kernel/text.h"
#include "platform/bigarray.h"

namespace korvel {
namespace {

// Keeps windows, colours, mouse and script queue in one shared RasterState, reached through R(),
// and draws straight into the canvases. Drawing goes to the current window, set by GwSelectWindow
// or by creating a window of kind 1; with none current, nothing is drawn. Drawing heights count up
// from the bottom, and Row turns them into canvas rows, which count down. GwRequestInput replays
// scripted events until one answers the request or the queue is empty. GwInitDisplay discards
// every window, so it has to come before GwCreateWindow.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;

using Canvas = std::vector<uint32_t, platform::UnclearedArrayAllocator<uint32_t>>;

// One slot of the window table. Assigning a fresh RasterWindow{} is how a slot is emptied, and
// Window() treats a slot without exists as no window.
struct RasterWindow {
  bool exists = false;
  int32_t kind = 0;
  intptr_t parent = 0;
  int32_t width = 0, height = 0;  // canvas size
  int32_t left = 0, top = 0;      // position in the parent's client area
  int32_t storedW1 = 0, storedH1 = 0;
  int32_t background = 0;
  bool visible = false;
  int32_t cursor = -1;
  int32_t pending = 0;  // 0 none, 1 resized, 2 repaint; +10 after a close request
  std::string title;
  // Every pixel is written when the canvas is made: it comes uncleared
  // (and, large, in large pages).
  Canvas canvas;
};

struct RasterState {
  intptr_t host = 0, instance = 0;
  int32_t displayW = 1024, displayH = 768, displayMm = 340, bits = 24;
  bool failDisplay = false;
  int32_t displayColours = 256;
  bool palette = true;
  // GwSetColours reaches only 0 to 255. Entry 256 catches every larger index and stays black.
  std::array<uint32_t, 257> colours{};
  // One slot more than there are windows, so that ids from 1 index directly; slot 0 is not handed
  // out by Window().
  std::array<RasterWindow, kGwWindows + 1> windows{};
  int32_t current = 0;
  // While this is 0 or more, ColourOf returns that colour for whatever is drawn; -1 turns it off.
  int32_t erase = -1;
  bool reportWindowEvents = false;
  std::deque<GwScriptEvent> queue;
  std::vector<GwTextRecord> texts;
  std::vector<intptr_t> hostMessages;
  int32_t mouseX = 0, mouseY = 0, mouseWindow = 0;
  bool left = false, right = false;
  bool busy = false;
  // the style pattern runs on along a polyline
  int32_t patternStep = 0;
};

using Store = ModuleState<RasterState, Lifetime::Program, ResetLayer::Interface>;
RasterState& R() { return Store::Get(); }

// The erase colour is put in first, so it also replaces the fixed colours -1, -2 and the greys
// below them.
uint32_t ColourOf(int32_t c) {
  RasterState& s = R();
  if (s.erase >= 0) c = s.erase;
  if (c == -1) return kBlack;
  if (c == -2) return kWhite;
  if (c < 0) return kGrey;
  return s.colours[static_cast<std::size_t>(std::min(c, 256))];
}

// The one gate from id to slot: ids out of range and unused slots both give nullptr. The pointer
// leads into the shared table, so changes made through it last.
RasterWindow* Window(int32_t id) {
  if (id < 1 || id > kGwWindows) return nullptr;
  RasterWindow& w = R().windows[static_cast<std::size_t>(id)];
  return w.exists ? &w : nullptr;
}

// All clipping happens here, so lines, pens and glyphs may run off the canvas freely.
void Plot(RasterWindow& w, int32_t col, int32_t row, uint32_t rgb) {
  if (col < 0 || row < 0 || col >= w.width || row >= w.height) return;
  w.canvas[static_cast<std::size_t>(row) * static_cast<std::size_t>(w.width) + static_cast<std::size_t>(col)] = rgb;
}

// A square pen of WIDTH pixels centred on the point.
void Stamp(RasterWindow& w, int32_t col, int32_t row, int32_t width, uint32_t rgb) {
  // Width 3 covers -1 to 1. Width 4 covers -1 to 2, the extra pixel lying to the right and below.
  const int32_t lo = -(width - 1) / 2, hi = width / 2;
  for (int32_t dr = lo; dr <= hi; ++dr)
    for (int32_t dc = lo; dc <= hi; ++dc) Plot(w, col + dc, row + dr, rgb);
}

// Whether step K of the pattern of STYLE draws (3 dotted, 4 dashed, 5 dash-dot).
bool PatternOn(int32_t style, int32_t k) {
  // Dotted draws 2 steps and skips 2, dashed draws 8 and skips 4, dash-dot draws 7, skips 3, draws
  // 2 and skips 4.
  switch (style) {
    case 3: return k % 4 < 2;
    case 4: return k % 12 < 8;
    case 5: {
      const int32_t m = k % 16;
      return m < 7 || (m >= 10 && m < 12);
    }
    default: return true;
  }
}

// With last false the end point is neither drawn nor counted, as the next segment starts on it;
// otherwise the pattern would advance twice at each corner.
void Segment(RasterWindow& w, int32_t c0, int32_t r0, int32_t c1, int32_t r1, int32_t style, int32_t width,
             uint32_t rgb, bool last) {
  RasterState& s = R();
  const int32_t dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
  const int32_t sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
  // The error term decides which axis moves. From (0,0) to (2,1) it starts at 2 - 1 = 1, and the
  // points are (0,0), (1,1), (2,1).
  int32_t err = dc + dr;
  int32_t c = c0, r = r0;
  // The pattern step is followed here and written back at the end; a pen
  // of one pixel (or none) plots the point itself.
  int32_t step = s.patternStep;
  const bool solid = style < 3 || style > 5;
  const bool thin = width == 0 || width == 1;
  for (;;) {
    const bool end = c == c1 && r == r1;
    if (end && !last) break;
    if (solid || PatternOn(style, step)) {
      if (thin) {
        Plot(w, c, r, rgb);
      } else {
        Stamp(w, c, r, width, rgb);
      }
    }
    ++step;
    if (end) break;
    // Taken once before both tests, since the first one changes err; when both hold, the step is
    // diagonal.
    const int32_t e2 = 2 * err;
    if (e2 >= dr) {
      err += dr;
      c += sc;
    }
    if (e2 <= dc) {
      err += dc;
      r += sr;
    }
  }
  s.patternStep = step;
}

// In a canvas 100 rows high, y 0 is row 99 and y 99 is row 0.
int32_t Row(const RasterWindow& w, int32_t y) { return w.height - 1 - y; }

// The default colours 0 and 1 and the fixed colours.
void BaseColours(bool dark) {
  RasterState& s = R();
  s.colours.fill(kBlack);
  s.colours[0] = dark ? kBlack : kWhite;
  s.colours[1] = dark ? kWhite : kBlack;
}

// The same lookup as ColourOf but without the erase colour, so backgrounds and colours read back
// do not change while erasing.
uint32_t ColourOfBackground(int32_t index) {
  RasterState& s = R();
  if (index == -1) return kBlack;
  if (index == -2) return kWhite;
  if (index < 0) return kGrey;
  return s.colours[static_cast<std::size_t>(std::min(index, 256))];
}

void FillCanvas(RasterWindow& w) { std::fill(w.canvas.begin(), w.canvas.end(), ColourOfBackground(w.background)); }

}  // namespace

// ---- display and windows ----

void GwSetHandles(intptr_t host, intptr_t instance) {
  // New handles also drop the current window and the erase colour, so a window must be selected
  // again before drawing.
  RasterState& s = R();
  s.host = host;
  s.instance = instance;
  s.current = 0;
  s.erase = -1;
}

void GwInitDisplay(int32_t paletteChoice, int32_t backgroundChoice, GwDisplayInfo& info, int32_t& status) {
  RasterState& s = R();
  // A failure leaves windows, colours and info as they were; only status tells the caller.
  if (s.failDisplay) {
    status = 1;
    return;
  }
  // Depth is capped at 8 bits: 24 bits count as 256 colours and give colours1 = 255, while 1 bit
  // gives 2 colours, the monochrome case tested below.
  const int32_t bits = std::min(s.bits, 8);
  s.displayColours = 1 << bits;
  bool dark = true;
  // Dark means a black colour 0 and a white colour 1. With colours, choices 1 and 2 turn that
  // round; on a monochrome display choices 0 and 3 do.
  if (s.displayColours >= 3 && (backgroundChoice == 1 || backgroundChoice == 2)) dark = false;
  if (s.displayColours < 3 && (backgroundChoice == 0 || backgroundChoice == 3)) dark = false;
  s.palette = s.displayColours >= 3 && paletteChoice >= 0;
  BaseColours(dark);
  for (RasterWindow& w : s.windows) w = RasterWindow{};
  s.current = 0;
  info.width = s.displayW;
  info.height = s.displayH;
  info.widthMm = s.displayMm;
  info.colours1 = s.displayColours - 1;
  info.extra = 235;
  status = 0;
}

void GwCreateWindow(int32_t id, int32_t kind, intptr_t parent, const GwWindowOptions& options, std::string_view title,
                    std::string_view second) {
  (void)second;
  if (id < 1 || id > kGwWindows) return;
  RasterState& s = R();
  RasterWindow& w = s.windows[static_cast<std::size_t>(id)];
  // An id already in use is simply replaced: its old canvas, cursor and pending state go.
  w = RasterWindow{};
  w.exists = true;
  w.kind = kind;
  w.parent = parent;
  if (kind == 4) {
    // An adopted host window: the display's size stands in for its client area.
    w.width = s.displayW / 2;
    w.height = s.displayH / 2;
  } else {
    w.width = std::max(options.width, 1);
    w.height = std::max(options.height, 1);
  }
  w.left = options.left;
  w.top = options.top;
  // Has to be set before FillCanvas below, which paints with it.
  w.background = std::clamp(options.background, -3, 256);
  w.title = std::string(title);
  // The allocator leaves the new pixels uncleared, so FillCanvas must follow before anything reads
  // them.
  w.canvas.resize(static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height));
  FillCanvas(w);
  // Adopted windows send no host message and ignore the hidden option.
  if (kind != 4) {
    s.hostMessages.push_back(static_cast<intptr_t>(id));
    w.visible = options.hidden == 0;
  } else {
    w.visible = true;
  }
  // Windows of other kinds do not become current by being created; they need GwSelectWindow.
  if (kind == 1) s.current = id;
}

void GwSelectWindow(int32_t id) {
  // An unknown id leaves the selection as it is.
  if (Window(id) != nullptr) R().current = id;
}

// Operation 1 destroys the window, 4 shows or hides it, 7 moves it and 8 resizes it. Other codes
// change nothing, not even the pending state.
void GwWindowOp(int32_t op, int32_t id, int32_t a, int32_t b) {
  RasterWindow* w = Window(id);
  if (w == nullptr) return;
  switch (op) {
    case 1:
      *w = RasterWindow{};
      // Without this, current would go on naming a destroyed window, and a new one created under
      // the same id would be drawn on unselected.
      if (R().current == id) R().current = 0;
      return;
    case 4: w->visible = a != 0; break;
    case 7:
      w->left = a;
      w->top = b;
      break;
    case 8: {
      const int32_t nw = std::max(a, 1), nh = std::max(b, 1);
      // The new canvas starts as plain background and takes over the part both sizes share,
      // anchored at the top left. The row lengths differ, so each pixel's index is worked out for
      // both.
      Canvas canvas(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh), ColourOfBackground(w->background));
      for (int32_t r = 0; r < std::min(nh, w->height); ++r)
        for (int32_t c = 0; c < std::min(nw, w->width); ++c)
          canvas[static_cast<std::size_t>(r) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(c)] =
              w->canvas[static_cast<std::size_t>(r) * static_cast<std::size_t>(w->width) + static_cast<std::size_t>(c)];
      w->canvas = std::move(canvas);
      w->width = nw;
      w->height = nh;
      break;
    }
    default: return;
  }
  // The program's own operation settles a waiting resize or repaint, but a close request survives:
  // 1 becomes 0, 11 becomes 10.
  w->pending = w->pending >= 10 ? 10 : 0;
}

// Gives the largest coordinates, one less than the size; a missing window gives 0 for both. With
// mode 3 the id is not looked at.
void GwClientSize(int32_t mode, intptr_t id, bool store, int32_t& width1, int32_t& height1) {
  RasterState& s = R();
  if (mode == 3) {
    // A host window: the stand-in knows only the display.
    width1 = s.displayW - 1;
    height1 = s.displayH - 1;
    return;
  }
  RasterWindow* w = Window(static_cast<int32_t>(id));
  if (w == nullptr) {
    width1 = 0;
    height1 = 0;
    return;
  }
  width1 = w->width - 1;
  height1 = w->height - 1;
  if (store) {
    w->storedW1 = width1;
    w->storedH1 = height1;
  }
}

// The id itself serves as the handle, with 0 for no window.
intptr_t GwGetHwnd(int32_t id) { return Window(id) != nullptr ? static_cast<intptr_t>(id) : 0; }

void GwSetupFonts() {}
void GwDeleteFont() {}

void GwClearWindow(int32_t id) {
  RasterWindow* w = Window(id);
  if (w == nullptr) return;
  FillCanvas(*w);
  // Clearing settles a repaint only; a pending resize stays to be reported, and 12 keeps its close
  // request as 10.
  if (w->pending == 2) w->pending = 0;
  if (w->pending == 12) w->pending = 10;
}

// Raised to at least 0, because a negative erase value means that erasing is off.
void GwSetEraseColour(int32_t mode, int32_t colour) { R().erase = mode == 2 ? std::max(colour, 0) : -1; }

// ---- drawing ----

void GwPolyline(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t style, int32_t width) {
  RasterWindow* w = Window(R().current);
  if (w == nullptr || n <= 0 || style == 0) return;
  const uint32_t rgb = ColourOf(colour);
  const int32_t pen = std::max(width, 1);
  if (style == 2) {
    // End-point style: a dot on every vertex.
    for (int32_t i = 0; i < n; ++i) Stamp(*w, x[i], Row(*w, y[i]), pen, rgb);
    return;
  }
  // Each polyline starts its pattern afresh; from there Segment carries the step from one segment
  // to the next.
  R().patternStep = 0;
  // A single point has no segment, so it is stamped here.
  if (n == 1) {
    Stamp(*w, x[0], Row(*w, y[0]), pen, rgb);
    return;
  }
  // Only the last segment draws its end point, so inner corners are not drawn twice.
  for (int32_t i = 1; i < n; ++i)
    Segment(*w, x[i - 1], Row(*w, y[i - 1]), x[i], Row(*w, y[i]), style, pen, rgb, i == n - 1);
}

// Fills row by row between pairs of edge crossings, then draws a closed outline over the fill. The
// outline has the fill colour in mode 1 and colour 0 otherwise.
void GwPolygon(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t fillMode) {
  RasterWindow* w = Window(R().current);
  if (w == nullptr || n <= 0) return;
  const uint32_t fill = ColourOf(colour);
  const uint32_t edge = fillMode == 1 ? fill : ColourOf(0);
  int32_t rowLo = w->height, rowHi = -1;
  for (int32_t i = 0; i < n; ++i) {
    rowLo = std::min(rowLo, Row(*w, y[i]));
    rowHi = std::max(rowHi, Row(*w, y[i]));
  }
  std::vector<double> cross;
  for (int32_t r = std::max(rowLo, 0); r <= std::min(rowHi, w->height - 1); ++r) {
    cross.clear();
    const double yc = r + 0.5;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = (i + 1) % n;
      const double r0 = Row(*w, y[i]) + 0.5, r1 = Row(*w, y[j]) + 0.5;
      // Counts an edge from its upper end up to, but not including, its lower end. Vertices lie
      // exactly on the scan lines, so this keeps a shared corner from counting twice and skips
      // level edges; the number of crossings stays even.
      if ((r0 <= yc && r1 > yc) || (r1 <= yc && r0 > yc)) {
        const double t = (yc - r0) / (r1 - r0);
        cross.push_back(x[i] + t * (x[j] - x[i]));
      }
    }
    std::sort(cross.begin(), cross.end());
    for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
      // A pixel is filled when its centre lies between the crossings: 2.0 and 5.0 give columns 2
      // to 4. The outline adds column 5.
      const auto c0 = static_cast<int32_t>(std::ceil(cross[k] - 0.5));
      const auto c1 = static_cast<int32_t>(std::floor(cross[k + 1] - 0.5));
      for (int32_t c = c0; c <= c1; ++c) Plot(*w, c, r, fill);
    }
  }
  R().patternStep = 0;
  // The modulo closes the figure; with n = 1 the segment runs from the point to itself and leaves
  // one dot.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    Segment(*w, x[i], Row(*w, y[i]), x[j], Row(*w, y[j]), 1, 1, edge, true);
  }
}

void GwPixelRow(int32_t x, int32_t y, const int32_t* colours, int32_t n) {
  RasterWindow* w = Window(R().current);
  if (w == nullptr) return;
  // At most 200 pixels are taken per call; the rest of a longer row is ignored.
  for (int32_t i = 0; i < std::min(n, 200); ++i) Plot(*w, x + i, Row(*w, y), ColourOf(colours[i]));
}

void GwSetColours(int32_t first, const int32_t* rgb, int32_t count) {
  RasterState& s = R();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = first + i;
    // An index out of range is skipped alone; the remaining entries are still set.
    if (index < 0 || index > 255) continue;
    auto part = [&](int k) { return static_cast<uint32_t>(std::clamp(rgb[3 * i + k], 0, 255)); };
    uint32_t c = (part(0) << 16) | (part(1) << 8) | part(2);
    // On a monochrome display brightness decides: (128,128,128) adds up to 384 and is white,
    // (127,128,128) to 383 and is black.
    if (s.displayColours < 3) c = (part(0) + part(1) + part(2)) >= 384 ? kWhite : kBlack;
    s.colours[static_cast<std::size_t>(index)] = c;
  }
}

namespace {

// The fixed-metric font: the advance and the ascent of a font of pixel
// height SIZE (the layer asks for twice the text height, as for a window
// font, whose cell holds the leading as well).
int32_t Advance(int32_t size) { return std::max(1, (size * 53) / 100); }
// Size 20 has an ascent of 16 and an advance of 10; both stay at least 1, so tiny text still moves
// forward.
int32_t Ascent(int32_t size) { return std::max(1, (size * 4) / 5); }

// Draws character CODE of stroke font 0 with its baseline origin at
// (OX, OY) (canvas columns and rows, as reals), rotated by ANGLE.
void Glyph(RasterWindow& w, int32_t code, double ox, double oy, int32_t size, double angle, uint32_t rgb) {
  // Scales the stroke grid so that 4 units across take 0.7 of the advance and 6 units up take 0.75
  // of the ascent. Size 20 gives 1.75 and 2.0 pixels per unit.
  const double xunit = Advance(size) * 0.7 / 4.0, yunit = Ascent(size) * 0.75 / 6.0;
  const double cs = std::cos(angle), sn = std::sin(angle);
  auto place = [&](int32_t gx, int32_t gy, int32_t& c, int32_t& r) {
    const double px = gx * xunit, py = gy * yunit;
    c = static_cast<int32_t>(std::lround(ox + px * cs - py * sn));
    // The rotated height is subtracted because canvas rows count downwards.
    r = static_cast<int32_t>(std::lround(oy - (px * sn + py * cs)));
  };
  // Signed coordinates in four bits: 0 to 10 stand for themselves, 11 to 15 for -1 to -5.
  auto nibble = [](int32_t v) { return v > 10 ? 10 - v : v; };
  int32_t pos = G2SFIX(code, 1);
  std::array<int32_t, 8> stack{};
  int32_t depth = 0, gx = 0, gy = 0, c0 = 0, r0 = 0;
  place(0, 0, c0, r0);
  const int32_t pen = std::max(1, size / 16);
  // The limit ends the loop even if the stroke data never comes to an end byte.
  for (int step = 0; step < 4096; ++step) {
    const int32_t b = G2SFBY(pos++);
    // A byte below 32 returns from a shared stroke sequence, or ends the character when none is
    // open.
    if (b < 32) {
      if (depth == 0) break;
      pos = stack[static_cast<std::size_t>(--depth)];
      continue;
    }
    if (b >= 128) {
      // A call to a shared sequence: the low four bits and the next byte form its address, so 0x81
      // 0x20 goes to 256 + 32 = 288. That byte is read before pos is saved, so the return lands
      // behind the call.
      const int32_t address = (b % 16) * 256 + G2SFBY(pos++);
      // A ninth nested call would overrun the stack, so the character ends there.
      if (depth == 8) break;
      stack[static_cast<std::size_t>(depth++)] = pos;
      pos = address;
      continue;
    }
    // Operation 1 changes only x, 2 only y, and 3 takes y from this byte and x from the next. Byte
    // 0x3D is operation 1 with the draw bit set and nibble 13, a line to x = -3.
    const int32_t op = b / 32, v = nibble(b % 16);
    const bool draw = (b & 16) != 0;
    if (op == 1) {
      gx = v;
    } else if (op == 2) {
      gy = v;
    } else {
      gy = v;
      gx = nibble(G2SFBY(pos++) % 16);
    }
    int32_t c1 = 0, r1 = 0;
    place(gx, gy, c1, r1);
    if (draw) {
      R().patternStep = 0;
      Segment(w, c0, r0, c1, r1, 1, pen, rgb, true);
    }
    // The position moves on undrawn steps as well, which is how the pen is lifted between strokes.
    c0 = c1;
    r0 = r1;
  }
}

}  // namespace

int32_t GwText(std::string_view text, int32_t x, int32_t y, int32_t colour, int32_t font, int32_t height, int32_t slant,
               int32_t justification1000, int32_t escapement, bool draw) {
  (void)font;
  (void)slant;
  RasterState& s = R();
  RasterWindow* w = Window(s.current);
  const int32_t size = 2 * height;
  // Height 10 and five characters give size 20, advance 10 and width 50, whatever the angle.
  const int32_t width = Advance(size) * static_cast<int32_t>(text.size());
  // Also serves for measuring: without draw, or without a current window, the width comes back and
  // no text is recorded.
  if (w == nullptr || !draw) return width;
  // Escapement comes in tenths of a degree.
  const double angle = escapement / 10.0 * kDoublePi14 / 180.0;
  // Justification is in thousandths of the width: 0 starts at x, 500 centres, 1000 ends there. A
  // width of 50 at 500 starts 25 columns earlier.
  const double startC = x - static_cast<double>(width) * justification1000 / 1000.0;
  const double startR = Row(*w, y);
  const uint32_t rgb = ColourOf(colour);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const double along = static_cast<double>(i) * Advance(size);
    // Through unsigned char, Latin-1 bytes above 127 give positive codes.
    Glyph(*w, static_cast<unsigned char>(text[i]), startC + along * std::cos(angle), startR - along * std::sin(angle),
          size, angle, rgb);
  }
  s.texts.push_back({s.current, std::string(text), x, y, colour, height, escapement, width});
  return width;
}

// ---- input ----

void GwSetCursor(int32_t id, int32_t code) {
  RasterWindow* w = Window(id);
  if (w != nullptr) w->cursor = code;
}

namespace {

// The position counts from 1 and is left untouched when the id is not listed.
bool Listed(const int32_t* list, int32_t count, int32_t id, int32_t& position) {
  for (int32_t i = 0; i < count; ++i) {
    if (list[i] == id) {
      position = i + 1;
      return true;
    }
  }
  return false;
}

// One input request: what it waits for, where its answer goes, and the
// band drawn while a button is held.
struct InputRequest {
  int32_t echo;
  // The references point at the arguments of GwRequestInput, so a request must not outlive that
  // call.
  const GwRequestFlags& flags;
  const int32_t* list;
  int32_t count;
  int32_t &x, &y, &x2, &y2;
  GwEvent& event;
  int32_t& position;
  bool band = false;
  // The band's fixed corner, in canvas columns and rows.
  int32_t bandWindow = 0, bandC = 0, bandR = 0;

  // Ends the wait with an event of KIND at the mouse's position.
  void Finish(RasterState& s, int32_t window, int32_t kind, int32_t key, int32_t down, int32_t modifiers) {
    event.window = window;
    event.kind = kind;
    event.key = key;
    event.down = down;
    event.modifiers = modifiers;
    x = s.mouseX;
    y = s.mouseY;
    // Kinds from 11 up are window events, whose callers set position to the window id themselves.
    if (kind < 11) Listed(list, count, window, position);
    s.busy = false;
  }
};

// The queue is empty: a window's pending resize, redraw or close is
// reported when window events are asked for; else the wait is broken off,
// as nothing more will come.
void QueueRunDry(RasterState& s, InputRequest& q) {
  if (s.reportWindowEvents) {
    for (int32_t id = 1; id <= kGwWindows; ++id) {
      RasterWindow* w = Window(id);
      if (w == nullptr || w->pending == 0) continue;
      const int32_t e = w->pending;
      // A resize or repaint is reported once. A close request stays, so it is reported again
      // whenever the queue runs dry.
      if (e < 10) w->pending = 0;
      // Pending 1 becomes kind 11 and 2 becomes 12; any value from 10 up is a close, kind 13.
      q.Finish(s, id, e < 10 ? e + 10 : 13, id, 0, 0);
      q.position = id;
      return;
    }
  }
  q.Finish(s, 0, 0, 0, 0, 0);
}

// A window closed or resized by the script; true when the close answers
// the request.
bool WindowChanged(RasterState& s, InputRequest& q, const GwScriptEvent& e, RasterWindow* w) {
  if (w == nullptr) return false;
  if (e.type == GwScriptEvent::Type::Resize) {
    GwWindowOp(8, e.window, e.code, e.code2);
    // Set after the resize, because GwWindowOp clears the pending state; a close request it left
    // at 10 becomes 11.
    w->pending = w->pending >= 10 ? 11 : 1;
    return false;
  }
  if (w->pending < 10) w->pending += 10;
  // Without window events the close is only remembered, and the wait goes on.
  if (!s.reportWindowEvents) return false;
  q.Finish(s, e.window, 13, e.window, 0, 0);
  q.position = e.window;
  return true;
}

// The mouse follows a move or a button; while a band is drawn it is
// captured inside the band's window.
void TrackMouse(RasterState& s, const InputRequest& q, const GwScriptEvent& e) {
  if (e.type != GwScriptEvent::Type::Move && e.type != GwScriptEvent::Type::Down && e.type != GwScriptEvent::Type::Up)
    return;
  s.mouseX = e.x;
  s.mouseY = e.y;
  s.mouseWindow = e.window;
  // Button code 2 is the right button; any other code counts as left.
  if (e.type != GwScriptEvent::Type::Move) (e.code == 2 ? s.right : s.left) = e.type == GwScriptEvent::Type::Down;
  if (RasterWindow* bw = q.band ? Window(q.bandWindow) : nullptr; bw != nullptr) {
    s.mouseX = std::clamp(s.mouseX, 0, bw->width - 1);
    s.mouseY = std::clamp(s.mouseY, 0, bw->height - 1);
    s.mouseWindow = q.bandWindow;
  }
}

// A button pressed: reported when asked for, or the start of a band from
// the mouse or from the given anchor.
bool ButtonDown(RasterState& s, InputRequest& q, const GwScriptEvent& e, const RasterWindow& w) {
  if (q.echo == 0 && q.flags.reportButtonDown) {
    q.Finish(s, e.window, 1, e.code, 1, e.modifiers);
    return true;
  }
  // Only echo 7 and 8 start a band, and a second press while one is drawn does not move its
  // anchor.
  if ((q.echo == 7 || q.echo == 8) && !q.band) {
    q.band = true;
    q.bandWindow = e.window;
    if (q.flags.anchorGiven) {
      // Anchor fractions refer to the shorter side. In a 400 x 300 window, (0.5, 0.5) gives column
      // 150 and row 299 - 150 = 149.
      const double scale = std::min(w.width, w.height);
      q.bandC = static_cast<int32_t>(scale * q.flags.anchorX);
      q.bandR = (w.height - 1) - static_cast<int32_t>(scale * q.flags.anchorY);
    } else {
      q.bandC = e.x;
      q.bandR = e.y;
    }
  }
  return false;
}

// The answer an input event gives, if any: true when the request ends.
bool Answer(RasterState& s, InputRequest& q, const GwScriptEvent& e, const RasterWindow& w) {
  switch (e.type) {
    case GwScriptEvent::Type::Up:
      // At echo 0 or below a release answers at once. Above that it counts only when it ends a
      // band; a release without one is passed over.
      if (q.echo <= 0) {
        q.Finish(s, e.window, 1, e.code, 0, e.modifiers);
        return true;
      }
      if (q.band) {
        // The fixed corner goes to x2 and y2, while Finish puts the mouse into x and y. The event
        // names the band's window even if the button came up over another.
        q.x2 = q.bandC;
        q.y2 = q.bandR;
        q.Finish(s, q.bandWindow, 1, e.code, 0, e.modifiers);
        return true;
      }
      return false;
    case GwScriptEvent::Type::Down: return ButtonDown(s, q, e, w);
    case GwScriptEvent::Type::Move:
      if (q.band) {
        // The band follows the mouse inside the window's client area.
        RasterWindow* bw = Window(q.bandWindow);
        if (bw != nullptr) {
          s.mouseX = std::clamp(s.mouseX, 0, bw->width - 1);
          s.mouseY = std::clamp(s.mouseY, 0, bw->height - 1);
        }
      } else if (q.flags.reportMotion) {
        q.Finish(s, e.window, 5, 0, 0, e.modifiers);
        return true;
      }
      return false;
    case GwScriptEvent::Type::Char:
      // Keys are swallowed while a band is drawn, so only a button release or a window event ends
      // it.
      if (q.band) return false;
      q.Finish(s, e.window, 2, e.code, 0, e.modifiers);
      return true;
    case GwScriptEvent::Type::FunctionKey:
      if (q.band) return false;
      q.Finish(s, e.window, 3, std::clamp(e.code, 1, 16), 0, e.modifiers);
      return true;
    case GwScriptEvent::Type::CursorKey:
      if (q.band) return false;
      // The key field holds the buttons down, 1 for left, 2 for right and 3 for both; the virtual
      // key itself goes into down.
      q.Finish(s, e.window, 4, (s.left ? 1 : 0) + (s.right ? 2 : 0), e.code, e.modifiers);
      return true;
    default: return false;
  }
}

}  // namespace

void GwRequestInput(int32_t echo, const GwRequestFlags& flags, const int32_t* list, int32_t count, int32_t& x,
                    int32_t& y, int32_t& x2, int32_t& y2, GwEvent& event, int32_t& position) {
  RasterState& s = R();
  event = GwEvent{};
  position = 0;
  s.busy = true;
  InputRequest q{echo, flags, list, count, x, y, x2, y2, event, position};
  for (;;) {
    if (s.queue.empty()) {
      QueueRunDry(s, q);
      return;
    }
    // Copied, not referenced, since pop_front destroys the element. It is removed before a
    // callback runs, so a callback may push events of its own.
    const GwScriptEvent e = s.queue.front();
    s.queue.pop_front();
    if (e.type == GwScriptEvent::Type::Callback) {
      if (e.callback != nullptr) e.callback();
      continue;
    }
    // Looked up for each event, as a callback or an earlier event may have changed the windows.
    RasterWindow* w = Window(e.window);
    // Handled before the list is consulted, so closing or resizing a window outside the list
    // counts too.
    if (e.type == GwScriptEvent::Type::Close || e.type == GwScriptEvent::Type::Resize) {
      if (WindowChanged(s, q, e, w)) return;
      continue;
    }
    if (w == nullptr) continue;
    // Runs before the list test, so the mouse and button state also follow events in unlisted
    // windows.
    TrackMouse(s, q, e);
    int32_t unused = 0;
    // While a band is drawn, events from any existing window get through, or a release over an
    // unlisted one would be lost.
    if (!q.band && !Listed(list, count, e.window, unused)) continue;
    if (Answer(s, q, e, *w)) return;
  }
}

void GwPollInput(int32_t& x, int32_t& y, int32_t& window, int32_t button, int32_t& state) {
  RasterState& s = R();
  // Dispatch what waits: the mouse ends where the queue leaves it.
  while (!s.queue.empty()) {
    // Empties the whole queue; events other than moves and buttons are discarded without effect.
    const GwScriptEvent e = s.queue.front();
    s.queue.pop_front();
    if (e.type == GwScriptEvent::Type::Move || e.type == GwScriptEvent::Type::Down ||
        e.type == GwScriptEvent::Type::Up) {
      s.mouseX = e.x;
      s.mouseY = e.y;
      s.mouseWindow = Window(e.window) != nullptr ? e.window : 0;
      if (e.type != GwScriptEvent::Type::Move) (e.code == 2 ? s.right : s.left) = e.type == GwScriptEvent::Type::Down;
    }
  }
  x = s.mouseX;
  y = s.mouseY;
  window = s.mouseWindow;
  // Button 1 asks for the left button and 2 for the right; any other number gives 0.
  state = button == 1 ? (s.left ? 1 : 0) : button == 2 ? (s.right ? 1 : 0) : 0;
}

// Code 911 turns the reporting of window events on or off and 912 scrolls a window; unknown codes
// return 411.
int32_t GwControl(int32_t code, int32_t i1, int32_t i2) {
  if (code == 911) {
    R().reportWindowEvents = i1 != 0;
    return 0;
  }
  if (code == 912) {
    RasterWindow* w = Window(i1);
    if (w == nullptr) return 0;
    // Scrolls the canvas up by I2 rows (down for negative), background behind.
    Canvas moved(w->canvas.size(), ColourOfBackground(w->background));
    for (int32_t r = 0; r < w->height; ++r) {
      // With i2 = 10, row 0 takes old row 10, and the last ten rows have no source and keep the
      // background.
      const int32_t from = r + i2;
      if (from < 0 || from >= w->height) continue;
      std::copy_n(w->canvas.begin() + static_cast<std::ptrdiff_t>(from) * w->width, w->width,
                  moved.begin() + static_cast<std::ptrdiff_t>(r) * w->width);
    }
    w->canvas = std::move(moved);
    w->pending = w->pending >= 10 ? 10 : 0;
    return 0;
  }
  return 411;
}

void GwBeep() {}

bool GwInputBusy() { return R().busy; }

// ---- pictures ----

bool GwCapture(int32_t id, const std::string& path) {
  RasterWindow* w = Window(id);
  if (w == nullptr) return false;
  return GwWritePng(path, w->width, w->height, w->canvas);
}

// Here y counts from the top, unlike in the drawing calls. Colours stay within 0xFFFFFF, so -1
// cannot be mistaken for one.
int32_t GwPixel(int32_t id, int32_t x, int32_t y) {
  RasterWindow* w = Window(id);
  if (w == nullptr || x < 0 || y < 0 || x >= w->width || y >= w->height) return -1;
  return static_cast<int32_t>(
      w->canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(w->width) + static_cast<std::size_t>(x)]);
}

std::string GwTitle(int32_t id) {
  RasterWindow* w = Window(id);
  return w != nullptr ? w->title : std::string();
}

// ---- the printer: none in this build ----

void GwPrnSetHandles(intptr_t, intptr_t) {}
// Clears info and reports status 1 every time, so a caller has to check status before printing.
void GwPrnOpen(int32_t, int32_t, GwDisplayInfo& info, int32_t& status) {
  info = GwDisplayInfo{};
  status = 1;
}
void GwPrnSetupFonts() {}
void GwPrnClose() {}
void GwPrnNewPage() {}
void GwPrnPolyline(const int32_t*, const int32_t*, int32_t, int32_t, int32_t, int32_t) {}
void GwPrnPolygon(const int32_t*, const int32_t*, int32_t, int32_t, int32_t) {}
void GwPrnPixelRow(int32_t, int32_t, const int32_t*, int32_t) {}
void GwPrnSetColours(int32_t, const int32_t*, int32_t) {}
int32_t GwPrnText(std::string_view text, int32_t, int32_t, int32_t, int32_t, int32_t height, int32_t, int32_t, int32_t,
                  bool) {
  // The same width as GwText gives, so text can be measured even without a printer.
  return Advance(2 * height) * static_cast<int32_t>(text.size());
}
GwPrinterFacts GwPrnFacts() { return {}; }
void GwPrnSetOutput(const std::string&) {}

// ---- the stand-in's own ----

void GwRasterPush(const GwScriptEvent& event) { R().queue.push_back(event); }
int32_t GwRasterQueued() { return static_cast<int32_t>(R().queue.size()); }

// The depth and the failure flag take effect at the next GwInitDisplay. The size is also read
// directly by GwClientSize in mode 3 and by new windows of kind 4, which see it at once.
void GwRasterSetDisplay(int32_t width, int32_t height, int32_t widthMm, int32_t bits, bool fail) {
  RasterState& s = R();
  s.displayW = width;
  s.displayH = height;
  s.displayMm = widthMm;
  s.bits = bits;
  s.failDisplay = fail;
}

// Refers to the live list, which later GwText calls extend.
const std::vector<GwTextRecord>& GwRasterTexts() { return R().texts; }
// Uses the background lookup, so an active erase colour does not hide the real entry.
uint32_t GwRasterColour(int32_t index) { return ColourOfBackground(index); }
const std::vector<intptr_t>& GwRasterHostMessages() { return R().hostMessages; }
bool GwRasterVisible(int32_t id) {
  RasterWindow* w = Window(id);
  return w != nullptr && w->visible;
}
int32_t GwRasterCursor(int32_t id) {
  RasterWindow* w = Window(id);
  return w != nullptr ? w->cursor : -1;
}

}  // namespace korvel

namespace korvel {
intptr_t GwRasterHost() { return R().host; }
intptr_t GwRasterInstance() { return R().instance; }
}  // namespace korvel
