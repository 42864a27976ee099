// The CGM metafile driver: which elements are written, when, and with which
// values. The encodings themselves are cgm_encoding.cpp's.
#include "graphics/drivers/cgm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/state/module_state.h"
#include "graphics/drivers/cgm_encoding.h"
#include "graphics/drivers/hpgl_output.h"
#include "graphics/drivers/paper.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// Shared limit for polylines and fill outlines, which use the same two point arrays. Line flushes
// and continues when it is reached, while Position drops any further fill vertices.
constexpr int kMaxPoints = 128;
constexpr int32_t kDefaultColours[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                           {0, 0, 255}, {0, 255, 255},   {255, 0, 255}, {255, 255, 0}};
// One byte for each pattern row, eight rows to a bitmap. PatternEntry reads each byte from its
// high bit down and doubles the twelve bitmaps to 24 table slots by exchanging the two colours.
constexpr int32_t kBitmaps[12][8] = {
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00}, {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01}, {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08}, {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81}, {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11}, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05}, {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0}};
// Indexed by the kernel's marker number, 0 to 8. CGM leaves negative marker types to private use,
// so how those look depends on the reader.
constexpr int32_t kMarkerTypes[9] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
// The order matters: the character set index written later with element (5, 19) is a position in
// this list, counted from 1.
constexpr char kDesignations[11] = {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48};
// Largest cell count of one pattern table element (its length must fit the
// 15 bits of a long-form element header).
constexpr int32_t kMaxPatternCells = 16379;

constexpr int kHollow = 1, kSolid = 2, kPattern = 3, kHatch = 4;

// The attribute values the reader of the metafile is taken to hold at this point. The initial
// values have to agree with what a new picture starts from, or a needed element would be left out.
// The -1 for marker size and height matches no real size, so the first marker or text of a picture
// writes its own.
struct Cache {
  int32_t lineType = 1, lineColour = 1, markerType = 3, markerColour = 1, font = 1, charSet = 1, textColour = 1;
  int32_t interior = kHollow, fillColour = 1, hatch = 1, pattern = 1;
  float lineWidth = 1.0f, markerSize = -1.0f, height = -1.0f, spacing = 0.0f, expansion = 1.0f;
  std::array<float, 4> orientation{0.0f, 1.0f, 1.0f, 0.0f};
};

// Everything that lives between two driver calls. Set-up commands change the wanted values here
// (colour, lineType, charSet and so on); a primitive then compares them with the cache and writes
// the differences just before itself. Points collect in px and py, as a polyline or, while fill is
// set, as an area outline.
struct CgmState {
  cgm::Writer w;
  int encoding = cgm::kCharacter;
  bool metric = false, writeExtent = true;
  // Page width and height in metafile coordinates, with S the smaller of the two. Kernel
  // coordinates are multiplied by S, so the unit square fits the page: 27 by 19 gives S = 19.
  float W = 1.42f, H = 1.0f, S = 1.0f;
  int32_t rx = 512, ry = 512;
  float cx = 1.0f / 512, cy = 1.0f / 512;
  float vxe = 1, vxo = 0.5f, vye = 1, vyo = 0.5f;
  float wxe = 1, wxo = 0.5f, wye = 1, wyo = 0.5f;
  float sx = 1, sy = 1, ox = 0, oy = 0;
  bool valid = false;
  // The pen position, the second point (end of an arc or of a text baseline) and the reference
  // point (arc centre, or the tip of the text's up vector).
  float curX = 0, curY = 0, secX = 0, secY = 0, refX = 0, refY = 0;
  // Nonzero means that the next line must start a new polyline with the pen position as its first
  // point. Line treats 1 and 2 alike.
  int moved = 2;
  std::array<float, kMaxPoints> px{}, py{};
  int np = 0;
  bool fill = false;
  // kernelStyle is the style number as the kernel gave it and lineType its CGM counterpart. Both
  // are kept because style 2 is drawn as single dots although it maps to type 1.
  int32_t kernelStyle = 1, lineType = 1, colour = 1;
  float lineWidth = 1.0f;
  float markerSize = 0.0f, widthFactor = 0.7f, heightFactor = 0.5f;
  int32_t charSet = 1, font = 1, bank = 0, bankMode = 0;
  Cache cache;
  int32_t patternCols = -1, patternRows = -1;
  // Columns and rows of the user patterns, indexed by pattern number minus 2, so 1 to 8 are in
  // use. Zeros mean not defined, and AreaFill then falls back to a hollow area.
  std::array<std::array<int32_t, 2>, 9> userSizes{};
  // For each of the 24 built-in slots, the number of the colour pair last written plus 1; 0 means
  // that the slot has not been written yet.
  std::array<int32_t, 24> slots{};
  bool patternOpen = false;
  int32_t patternCells = 0, patternWritten = 0;
  std::array<std::array<int32_t, 3>, 8> colours{};
  std::array<int32_t, 3> background{};
  bool paper = false;  // a white background: colours take their paper shade
  int32_t picture = 0;
  bool pictureOpen = false;
  int32_t initialCharSet = 1;
};

using Store = ModuleState<CgmState, Lifetime::Program, ResetLayer::Interface>;
CgmState& St() { return Store::Get(); }
cgm::Writer& W() { return St().w; }

float Arg(int i) { return GetReal(Kernel().words[static_cast<std::size_t>(i)]); }
int32_t IArg(int i) { return Kernel().words[static_cast<std::size_t>(i)]; }

// Folds the window (w) and viewport (v) extents and origins into one scale and offset for each
// axis. With wxe = 2, wxo = 0, vxe = 1, vxo = 0.5 and S = 1, sx and ox are both 0.5, so x from -1
// to 1 lands on 0 to 1. The window extents are divisors and must not be zero; Execute refuses such
// a window.
void Transform() {
  CgmState& s = St();
  s.sx = s.vxe / s.wxe * s.S;
  s.sy = s.vye / s.wye * s.S;
  s.ox = s.vxo * s.S - s.wxo * s.sx;
  s.oy = s.vyo * s.S - s.wyo * s.sy;
  s.valid = true;
}

// ---- attributes ----

void IndexAttr(int32_t& cached, int32_t value, int cls, int id) {
  if (cached == value) return;
  cached = value;
  W().Begin(cls, id);
  W().Index(value);
  W().End();
}

// The comparison is with the last value written, not the last one asked for, so a slow drift is
// still written once its sum passes the tolerance.
void RealAttr(float& cached, float value, float tolerance, int id) {
  if (std::fabs(cached - value) <= tolerance) return;
  cached = value;
  W().Begin(5, id);
  W().Real(value);
  W().End();
}

// Styles count from 1 here but from 0 in CGM, hence style - 1 for the number and the empty first
// name. The style must be 1 to 4, as it indexes the names directly.
void Interior(int32_t style) {
  CgmState& s = St();
  if (s.cache.interior == style) return;
  s.cache.interior = style;
  static constexpr const char* kNames[] = {"", "HOLLOW", "SOLID", "PAT", "HATCH"};
  W().Begin(5, 22);
  W().Enum(style - 1, kNames[style]);
  W().End();
}

// ---- polylines ----

void FlushPolyline() {
  CgmState& s = St();
  if (s.np >= 2) {
    W().Begin(4, 1);
    W().Length(8 * s.np);
    for (int i = 0; i < s.np; ++i)
      W().ListPoint(s.px[static_cast<std::size_t>(i)], s.py[static_cast<std::size_t>(i)], i == 0);
    W().End();
  }
  s.np = 0;
  s.moved = 2;
}

// Does no bounds check of its own: Line flushes at kMaxPoints before it appends, and Position
// tests the count for fills.
void Append(float x, float y) {
  CgmState& s = St();
  s.px[static_cast<std::size_t>(s.np)] = x;
  s.py[static_cast<std::size_t>(s.np)] = y;
  ++s.np;
}

// Extends the open polyline to (x, y). The pen still holds the previous point during this call,
// because Position moves it afterwards; that is what allows a new polyline to begin at the right
// place.
void Line(float x, float y) {
  CgmState& s = St();
  if (s.colour != s.cache.lineColour || std::fabs(s.lineWidth - s.cache.lineWidth) > 0.00001f) {
    // The buffered points belong to the old colour and width, so they have to be written before
    // the attribute elements.
    FlushPolyline();
    IndexAttr(s.cache.lineColour, s.colour, 5, 4);
    RealAttr(s.cache.lineWidth, s.lineWidth, 0.00001f, 3);
  }
  // Style 2 puts a dot at the end point: a polyline of two equal points with solid line type. The
  // flush leaves moved set, so no segment joins one dot to the next.
  if (s.kernelStyle == 2) {
    FlushPolyline();
    IndexAttr(s.cache.lineType, 1, 5, 2);
    Append(x, y);
    Append(x, y);
    FlushPolyline();
    return;
  }
  // After 128 points the buffer is written and the next polyline repeats the pen position, so the
  // 129th point is joined to the 128th.
  if (s.np >= kMaxPoints) FlushPolyline();
  IndexAttr(s.cache.lineType, s.lineType, 5, 2);
  if (s.moved != 0) {
    FlushPolyline();
    Append(s.curX, s.curY);
  }
  Append(x, y);
  s.moved = 0;
}

// ---- pictures and the header ----

void Name(std::string_view text) { W().String(text.substr(0, std::min<std::size_t>(text.size(), 64))); }

// Ends the open picture, then either closes the metafile (value 255) or starts the next picture.
// The order is fixed by CGM: name, picture descriptor elements, then the begin of the body.
void Picture(int32_t value) {
  CgmState& s = St();
  if (s.pictureOpen) {
    FlushPolyline();
    W().Begin(0, 5);
    W().End();
    s.pictureOpen = false;
  }
  if (value == 255) {
    W().Begin(0, 2);
    W().End();
    W().Flush();
    return;
  }
  // A CGM picture starts from the defaults again, whatever the previous one set, so the cache must
  // forget the old values. The character set is the exception to the built-in value, since Header
  // may have written another default for it.
  s.cache = Cache{};
  s.cache.charSet = s.initialCharSet;
  // The first text of a picture names its colour even when it is the
  // default 1: a common reader does not apply that default to texts.
  s.cache.textColour = -1;
  ++s.picture;
  char name[16];
  // The number wraps at 1000, so the thousandth picture is called PICTURE 000.
  std::snprintf(name, sizeof name, "PICTURE %03d", static_cast<int>(s.picture % 1000));
  W().Begin(0, 3);
  W().String(name);
  W().End();
  W().Begin(2, 7);
  W().Rgb(s.background[0], s.background[1], s.background[2]);
  W().End();
  if (s.metric) {
    W().Begin(2, 1);
    W().Enum(1, "METRIC");
    W().MetricFactor();
    W().End();
  }
  W().Begin(0, 4);
  W().End();
  W().Flush();
  s.pictureOpen = true;
}

// Writes count colours from index first on, cut off at index 255: first 250 with count 10 writes
// six entries. A start outside 0 to 255 or an empty list is ignored.
void ColourTable(int32_t first, const int32_t* rgb, int32_t count, bool inDefaults) {
  CgmState& s = St();
  if (first > 255 || first < 0 || count < 1) return;
  const int32_t last = std::min(first + count - 1, 255);
  const int32_t n = last - first + 1;
  if (!inDefaults) W().Flush();
  W().Begin(5, 34);
  W().Length(2 + 3 * n);
  W().ColourIndex(first);
  if (W().Encoding() == cgm::kCharacter) W().Int(0);
  for (int32_t i = 0; i < n; ++i) {
    std::array<int32_t, 3> c{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    // On the white page colours take their paper shade.
    if (s.paper) c = PaperShadeOf(first + i, c[0], c[1], c[2]);
    W().Rgb(c[0], c[1], c[2]);
  }
  W().End();
  // Colour 0 is also the background, which CGM takes in the picture descriptor, so a change made
  // here is written there with the next Picture call.
  if (first == 0) s.background = {std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255)};
}

// Writes the metafile descriptor once, before the first picture. The precision elements come early
// because they tell the reader how the numbers after them are coded; the clear text encoding
// states ranges where the others state bit counts.
void Header() {
  CgmState& s = St();
  cgm::Writer& w = W();
  const int e = w.Encoding();
  std::array<char, 64> date{};
  int32_t n = 0;
  G2HTXT(5, date, n);
  w.Begin(0, 1);
  // The date is cut to 60 characters, which with the four of the prefix fills the 64 that Name
  // lets through.
  Name("CGM " + std::string(date.data(), static_cast<std::size_t>(std::clamp(n, 0, 60))));
  w.End();
  w.Begin(1, 1), w.Int(1), w.End();
  w.Begin(1, 2), w.String("VRAX-F: CGM driver 1994-06"), w.End();
  w.Begin(1, 3), w.Enum(1, "REAL"), w.End();
  w.Begin(1, 4);
  if (e == cgm::kClearText) {
    w.Int(-32767), w.Int(32767);
  } else {
    w.Int(16);
  }
  w.End();
  // Used twice, for ordinary reals and for real coordinates, so that both have the same precision.
  auto realPrecision = [&](int cls, int id) {
    w.Begin(cls, id);
    if (e == cgm::kCharacter) {
      w.Int(16), w.Int(-16), w.Int(-16), w.Enum(1, "FORBIDDEN");
    } else if (e == cgm::kBinary) {
      w.Enum(1, "FIXEDPOINT"), w.Int(16), w.Int(16);
    } else {
      w.Real(-32767.0f), w.Real(32767.0f), w.Int(5);
    }
    w.End();
  };
  realPrecision(1, 5);
  w.Begin(1, 6);
  if (e == cgm::kClearText) {
    w.Int(-8191), w.Int(8191);
  } else {
    w.Int(e == cgm::kCharacter ? 14 : 16);
  }
  w.End();
  w.Begin(1, 7), w.Int(e == cgm::kClearText ? 255 : 8), w.End();
  w.Begin(1, 8), w.Int(e == cgm::kClearText ? 32767 : 16), w.End();
  // The largest index the driver writes: indices above 255 are drawn as 1
  // and colour tables end at 255 (readers with a table of 256 colours refuse
  // a larger maximum).
  w.Begin(1, 9), w.ColourIndex(255), w.End();
  w.Begin(1, 10), w.Rgb(0, 0, 0), w.Rgb(255, 255, 255), w.End();
  w.Begin(1, 11);
  if (e == cgm::kCharacter) {
    w.String("A");
  } else if (e == cgm::kBinary) {
    w.Int(1), w.Int(-1), w.Int(1);
  } else {
    w.String("DRAWINGPLUS");
  }
  w.End();
  w.Begin(1, 14);
  for (char d : kDesignations) {
    w.Enum(0, "STD94");
    w.String(std::string(1, d));
  }
  w.End();
  // Starts the defaults replacement: the elements up to the second Begin(1, 12) become the
  // defaults of every picture. That one, followed by End, closes the group.
  w.Begin(1, 12);
  realPrecision(3, 2);
  // Marker sizes are absolute, in metafile coordinates, which is why Execute multiplies them by S.
  // Line widths stay scale factors.
  w.Begin(2, 4), w.Enum(1, "ABSOLUTE"), w.End();
  if (s.writeExtent) {
    w.Begin(2, 6), w.Point(0.0f, 0.0f), w.Point(s.W, s.H), w.End();
  }
  w.Begin(5, 11), w.Enum(2, "STROKE"), w.End();
  if (s.initialCharSet != 1) {
    w.Begin(5, 19), w.Index(s.initialCharSet), w.End();
  }
  ColourTable(0, &s.colours[0][0], 8, true);
  w.Begin(1, 12);
  w.End();
}

// Reads the kernel's parameters, resets all driver state, then sets up page, raster and colours
// before it writes the header and starts the first picture. The reset has to precede the settings,
// and the colours must be final before Header, which writes them as the default table.
void Open() {
  KernelState& k = Kernel();
  const std::array<int32_t, 11> o{0,
                                  k.params[7],
                                  k.params[8],
                                  k.params[9],
                                  k.params[10],
                                  k.params[11],
                                  k.params[12],
                                  k.params[13],
                                  k.params[14],
                                  k.params[15],
                                  k.params[16]};
  const int32_t channel = hpgl::OutputDescriptor(k.params[1] & 0xFF, o[1]);
  const int32_t initial = k.params[3] & 0xFF;
  Store::Reset();
  CgmState& s = St();
  // Encoding numbers 2 to 4 are taken as given; any other value gives the character encoding.
  s.encoding = o[3] >= 2 && o[3] <= 4 ? o[3] : cgm::kCharacter;
  s.w.Reset(s.encoding, channel);
  s.metric = o[2] > 0;
  if (s.metric) {
    // For metric pages a size of 0 selects the default and a negative one gives its absolute value
    // but suppresses the extent element: -30 makes W = 30 with no extent written.
    s.W = o[6] == 0 ? 27.0f : static_cast<float>(std::abs(o[6]));
    s.H = o[7] == 0 ? 19.0f : static_cast<float>(std::abs(o[7]));
    s.writeExtent = o[6] >= 0 && o[7] >= 0;
  } else {
    // Otherwise sizes are given in hundredths: 142 gives W = 1.42.
    s.W = o[6] < 1 ? 1.42f : static_cast<float>(o[6]) / 100.0f;
    s.H = o[7] < 1 ? 1.0f : static_cast<float>(o[7]) / 100.0f;
  }
  s.S = std::min(s.W, s.H);
  s.rx = o[4] <= 0 ? 512 : o[4];
  // Without a first raster count both axes get 512. With the first alone, the second copies it.
  s.ry = o[4] <= 0 ? 512 : (o[5] <= 0 ? o[4] : o[5]);
  s.cx = s.S / static_cast<float>(s.rx);
  s.cy = s.S / static_cast<float>(s.ry);
  for (int i = 0; i < 8; ++i) {
    for (int c = 0; c < 3; ++c)
      s.colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = kDefaultColours[i][c];
  }
  s.paper = o[8] != 0;
  if (s.paper) {
    s.colours[0] = {255, 255, 255};
    s.colours[1] = {0, 0, 0};
  }
  s.background = s.colours[0];
  s.initialCharSet = initial;
  s.charSet = initial;
  k.params[4] = 0;
  k.params[5] = 0;
  k.params[6] = 1067;
  Header();
  Picture(0);
}

// Answers the kernel's request for device properties. Entry 0 of both tables is a filler, since
// the replies start at index 1, and the requested counts are held to the table sizes; a real count
// of 0 or less means all seven.
void DeviceData() {
  KernelState& k = Kernel();
  CgmState& s = St();
  std::array<int32_t, 25> items{};
  items[12] = 1, items[13] = 33, items[14] = 1, items[15] = 1, items[16] = 4, items[18] = 255, items[19] = 1,
  items[20] = 2, items[21] = 8, items[23] = 1;
  const int32_t ni = std::clamp(k.params[1], 0, 24);
  for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)];
  const std::array<float, 8> reals{0.0f,
                                   s.W / s.S,
                                   s.H / s.S,
                                   10000.0f,
                                   s.metric ? s.S / 100.0f : s.S,
                                   1.0f / (static_cast<float>(s.rx) + 0.1f),
                                   10.0f,
                                   1.0f / (static_cast<float>(s.ry) + 0.1f)};
  const int32_t nr = k.params[3] <= 0 ? 7 : std::min(k.params[3], 7);
  for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = reals[static_cast<std::size_t>(i)];
}

// ---- primitives ----

void Marker(int32_t value) {
  CgmState& s = St();
  FlushPolyline();
  const int32_t type = value >= 0 && value <= 8 ? kMarkerTypes[value] : 1;
  IndexAttr(s.cache.markerType, type, 5, 6);
  IndexAttr(s.cache.markerColour, s.colour, 5, 8);
  RealAttr(s.cache.markerSize, s.markerSize, 0.00001f, 7);
  W().Begin(4, 3);
  W().Point(s.curX, s.curY);
  W().End();
  s.moved = 2;
}

// Draws from the pen to the second point around the reference point, then leaves the pen at the
// second point. When the two points coincide within the tolerance, a full circle is written.
void Arc(int32_t value) {
  CgmState& s = St();
  FlushPolyline();
  const float zx = s.refX, zy = s.refY;
  const float r = std::hypot(s.curX - zx, s.curY - zy);
  if (std::fabs(s.secX - s.curX) > 0.00001f || std::fabs(s.secY - s.curY) > 0.00001f) {
    IndexAttr(s.cache.lineType, s.lineType, 5, 2);
    IndexAttr(s.cache.lineColour, s.colour, 5, 4);
    RealAttr(s.cache.lineWidth, s.lineWidth, 0.00001f, 3);
    float ax = s.curX - zx, ay = s.curY - zy, bx = s.secX - zx, by = s.secY - zy;
    // CGM runs this arc counter-clockwise from the first vector to the second, so exchanging the
    // vectors selects the opposite direction between the same two points.
    if (value == 1) std::swap(ax, bx), std::swap(ay, by);
    W().Begin(4, 15);
    W().Point(zx, zy);
    W().Vdc(ax), W().Vdc(ay), W().Vdc(bx), W().Vdc(by);
    W().Vdc(r);
    W().End();
  } else {
    // A circle is a filled element in CGM. With hollow interior its outline takes the fill colour,
    // so that is set here and not the line colour.
    IndexAttr(s.cache.fillColour, s.colour, 5, 23);
    Interior(kHollow);
    W().Begin(4, 12);
    W().Point(zx, zy);
    W().Vdc(r);
    W().End();
  }
  s.curX = s.secX, s.curY = s.secY;
  s.moved = 2;
}

// The baseline runs from the pen to the second point and fixes the total width of the n
// characters; the up vector runs from the pen to the reference point. Degenerate vectors skip the
// geometry and keep the last attributes, but the text is still written.
void Text(int32_t n) {
  CgmState& s = St();
  FlushPolyline();
  n = std::clamp(n, 0, std::min(254, 2 * (kCommandWords - 1)));
  const float dx = s.secX - s.curX, dy = s.secY - s.curY;
  const float ux = s.refX - s.curX, uy = s.refY - s.curY;
  const float L = std::hypot(dx, dy), U = std::hypot(ux, uy);
  const float h = U * s.heightFactor;
  if (h > 0.0f && L > 0.0f && n > 0) {
    RealAttr(s.cache.height, h, 0.00001f, 15);
    const float a = L / static_cast<float>(n);
    const float f = s.widthFactor;
    // a is the advance of one character. Spacing and expansion are in units of the height and add
    // up to a / h: with a = h = 0.02 and a width factor of 0.35 both are 0.5, and at 0.7 the
    // spacing is 0.
    RealAttr(s.cache.spacing, (1.0f - f / 0.7f) * a / h, 0.0001f, 13);
    RealAttr(s.cache.expansion, (a * f / 0.7f) / h, 0.0001f, 12);
    // h is U times the height factor, so the first pair reduces to the unit up vector. The second
    // pair is the unit baseline vector.
    const std::array<float, 4> orientation{ux * s.heightFactor / h, uy * s.heightFactor / h, dx / L, dy / L};
    bool differs = false;
    for (int i = 0; i < 4; ++i)
      differs = differs || std::fabs(orientation[static_cast<std::size_t>(i)] -
                                     s.cache.orientation[static_cast<std::size_t>(i)]) > 0.0001f;
    if (differs) {
      s.cache.orientation = orientation;
      W().Begin(5, 16);
      for (float v : orientation) W().Vdc(v);
      W().End();
    }
  }
  IndexAttr(s.cache.textColour, s.colour, 5, 14);
  IndexAttr(s.cache.charSet, s.charSet, 5, 19);
  IndexAttr(s.cache.font, s.font, 5, 10);
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += static_cast<char>(hpgl::PackedChar(&Kernel().words[1], i) & 0x7F);
  W().MakeRoom(n + 16);
  W().Begin(4, 4);
  W().Point(s.curX, s.curY);
  W().Enum(1, "FINAL");
  W().String(text);
  W().End();
  s.curX = s.secX, s.curY = s.secY;
  s.moved = 1;
}

// Writes one built-in pattern as table entry slot + 8, leaving entries 1 to 8 to the user
// patterns. Slots 13 to 24 repeat bitmaps 1 to 12 with the colours exchanged.
void PatternEntry(int32_t slot, int32_t i, int32_t j) {
  const int bitmap = (slot - 1) % 12;
  if (slot > 12) std::swap(i, j);
  cgm::Writer& w = W();
  w.Begin(5, 32);
  w.Length(136);
  w.Index(slot + 8), w.Int(8), w.Int(8), w.Int(0);
  if (w.Encoding() == cgm::kCharacter) w.Int(0);
  for (int row = 0; row < 8; ++row) {
    std::array<int32_t, 8> cells{};
    for (int col = 0; col < 8; ++col)
      cells[static_cast<std::size_t>(col)] = ((kBitmaps[bitmap][row] >> (7 - col)) & 1) != 0 ? i : j;
    w.Ints(cells.data(), 8);
  }
  w.End();
}

void PatternSize(int32_t cols, int32_t rows) {
  CgmState& s = St();
  if (cols == s.patternCols && rows == s.patternRows) return;
  s.patternCols = cols, s.patternRows = rows;
  W().Begin(5, 33);
  // The two vectors span the whole pattern, height first, so that one pattern cell covers one
  // raster cell.
  W().Vdc(0.0f), W().Vdc(static_cast<float>(rows) * s.cy), W().Vdc(static_cast<float>(cols) * s.cx), W().Vdc(0.0f);
  W().End();
}

// A nonzero v chooses the interior and opens an outline that Position fills with points; v = 0
// writes it as a polygon. Values that match no case give a hollow area.
void AreaFill(int32_t v) {
  CgmState& s = St();
  if (v == 0) {
    if (!s.fill) return;
    W().Begin(4, 7);
    W().Length(8 * s.np);
    for (int i = 0; i < s.np; ++i)
      W().ListPoint(s.px[static_cast<std::size_t>(i)], s.py[static_cast<std::size_t>(i)], i == 0);
    W().End();
    s.np = 0;
    s.fill = false;
    s.moved = 2;
    return;
  }
  if (s.fill) return;  // a fill is open: its end comes first
  FlushPolyline();
  int32_t style = kHollow;
  if (v == 1) {
    style = kSolid;
  } else if (v >= 3) {
    const int32_t vv = v >= 128 ? s.bank * 128 + v : v;
    if (s.bankMode == 1) {
      if (vv >= 128) {
        style = kHatch;
        IndexAttr(s.cache.hatch, vv - 127, 5, 24);
      }
    } else if (vv >= 3 && vv <= 10) {
      const auto& size = s.userSizes[static_cast<std::size_t>(vv - 2)];
      if (size[0] > 0 && size[1] > 0) {
        style = kPattern;
        PatternSize(size[0], size[1]);
        IndexAttr(s.cache.pattern, vv - 2, 5, 25);
      }
    } else if (vv >= 128) {
      // Values from 128 on combine 24 slots with 28 colour pairs, 672 in all; larger ones fall
      // back to the first. For vv = 178, k is 50, so slot is 3 and q is 2.
      int32_t k = vv - 128;
      if (k > 671) k = 0;
      const int32_t slot = k % 24 + 1, q = k / 24;
      int32_t i = 1;
      while ((i + 1) * i / 2 <= q) ++i;
      const int32_t j = q - i * (i - 1) / 2;
      // The table entry is rewritten just when the slot last held another colour pair.
      if (s.slots[static_cast<std::size_t>(slot - 1)] != q + 1) {
        PatternEntry(slot, i, j);
        s.slots[static_cast<std::size_t>(slot - 1)] = q + 1;
      }
      style = kPattern;
      PatternSize(8, 8);
      IndexAttr(s.cache.pattern, slot + 8, 5, 25);
    }
  }
  Interior(style);
  // A pattern carries its own colours in its cells, so the fill colour matters for the other
  // styles alone.
  if (style != kPattern) IndexAttr(s.cache.fillColour, s.colour, 5, 23);
  s.fill = true;
  s.np = 0;
}

// A fill-pattern definition, over one or more commands. Pattern numbers
// below 3 (no table slot) and sizes without cells are ignored; the element
// always holds columns x rows cells, whatever the commands bring.
void PatternDefinition() {
  CgmState& s = St();
  const KernelState& k = Kernel();
  if (k.wordCount < 4) return;
  const int32_t head = IArg(1);
  // The head word is the pattern number, plus 256 when more commands follow: 259 is pattern 3, to
  // be continued. The element stays open in the writer until a command without that mark ends it.
  const int32_t p = head % 256;
  const bool more = head >= 256;
  if (p >= 11) return;
  cgm::Writer& w = W();
  if (!s.patternOpen) {
    const int32_t nx = IArg(2), ny = IArg(3);
    if (p < 3 || nx < 1 || ny < 1 || static_cast<int64_t>(nx) * ny > kMaxPatternCells) return;
    FlushPolyline();
    s.userSizes[static_cast<std::size_t>(p - 2)] = {nx, ny};
    w.Begin(5, 32);
    // Two bytes for each cell and 8 for the start: the largest allowed pattern, 16379 cells, gives
    // 32766.
    w.Length(nx * ny * 2 + 8);
    w.Index(p - 2), w.Int(nx), w.Int(ny), w.Int(0);
    if (w.Encoding() == cgm::kCharacter) w.Int(0);
    s.patternOpen = true;
    s.patternCells = nx * ny;
    s.patternWritten = 0;
  }
  std::array<int32_t, 8> group{};
  int g = 0;
  // Cells start at word 4 in every command of the definition. Those beyond the announced count are
  // ignored.
  for (int32_t i = 4; i < k.wordCount && s.patternWritten < s.patternCells; ++i, ++s.patternWritten) {
    group[static_cast<std::size_t>(g++)] = IArg(i);
    if (g == 8) w.Ints(group.data(), 8), g = 0;
  }
  if (!more) {
    // The last command fills missing cells with 0, because the element has already announced its
    // length.
    while (s.patternWritten < s.patternCells) {
      group[static_cast<std::size_t>(g++)] = 0;
      ++s.patternWritten;
      if (g == 8) w.Ints(group.data(), 8), g = 0;
    }
  }
  if (g > 0) w.Ints(group.data(), g);
  if (!more) {
    w.End();
    s.patternOpen = false;
  }
}

// Writes one row of colour indices, placed in raster units. The row hangs below its y position:
// the corners are (px, py), (qx, py - cy) and (qx, py).
void CellArray() {
  CgmState& s = St();
  const KernelState& k = Kernel();
  const int32_t n = k.wordCount - 3;
  if (n < 1) return;
  FlushPolyline();
  cgm::Writer& w = W();
  w.MakeRoom(34);
  const float px = static_cast<float>(IArg(1)) * s.cx, py = static_cast<float>(IArg(2)) * s.cy;
  const float qx = px + static_cast<float>(n) * s.cx;
  w.Begin(4, 9);
  w.Length(2 * n + 32);
  w.Point(px, py), w.Point(qx, py - s.cy), w.Point(qx, py);
  w.Int(n), w.Int(1), w.Int(0);
  if (w.Encoding() == cgm::kCharacter) w.Int(0);
  if (w.Encoding() == cgm::kBinary) w.Enum(1, "");
  for (int32_t i = 0; i < n; i += 8) {
    std::array<int32_t, 8> group{};
    const int m = static_cast<int>(std::min<int32_t>(8, n - i));
    for (int j = 0; j < m; ++j) group[static_cast<std::size_t>(j)] = IArg(3 + i + j);
    w.Ints(group.data(), m);
  }
  w.End();
}

// Transforms a point and uses it according to sub: 0 to 2 move the pen, 3 draws, 5 and 9 set the
// second and reference points without moving the pen. Other codes change nothing but may bring the
// transformation up to date.
void Position(int32_t sub) {
  CgmState& s = St();
  if (!s.valid) Transform();
  const float x = Arg(1) * s.sx + s.ox, y = Arg(2) * s.sy + s.oy;
  if (sub == 3) {
    if (s.fill) {
      // A fill keeps its first 128 vertices and cannot be split like a polyline, since each part
      // would close on itself.
      if (s.np < kMaxPoints) Append(x, y);
    } else {
      Line(x, y);
    }
  } else if (sub <= 2) {
    s.moved = 2;
  } else if (sub == 5) {
    s.secX = x, s.secY = y;
    return;
  } else if (sub == 9) {
    s.refX = x, s.refY = y;
    return;
  } else {
    return;
  }
  s.curX = x, s.curY = y;
}

// Decodes word 0 of the command: four bits of kind, four of sub, and the remaining 24 as value.
// 0x1B8 is kind 8, sub 11, value 1, which begins a solid fill. Set-up commands mostly store values
// that the next primitive writes out.
void Execute() {
  CgmState& s = St();
  const KernelState& k = Kernel();
  const int32_t word = IArg(0);
  const int32_t kind = word & 15, sub = (word & 255) / 16,
                value = static_cast<int32_t>(static_cast<uint32_t>(word) >> 8);
  switch (kind) {
    case 4:
      if (sub == 6) {
        const float m0 = s.metric ? 0.3f : 0.003f;
        s.markerSize = Arg(1) * s.S;
        // Very small sizes are raised to a visible minimum: without metric scaling, anything below
        // about 0.00097 becomes 0.003.
        if (s.markerSize < m0 / 3.1f) s.markerSize = m0;
      } else if (sub == 7) {
        s.widthFactor = Arg(1), s.heightFactor = Arg(2);
      } else if (sub == 8 || sub == 9) {
        s.vxe = Arg(1), s.vxo = Arg(2), s.vye = Arg(3), s.vyo = Arg(4);
        // The viewport change is not applied at once: the next Position recomputes the
        // transformation.
        s.valid = false;
      } else if (sub == 10 || sub == 11) {
        // A window with a zero extent is ignored, since Transform divides by it; the previous
        // window stays in force.
        if (Arg(1) != 0.0f && Arg(3) != 0.0f) s.wxe = Arg(1), s.wxo = Arg(2), s.wye = Arg(3), s.wyo = Arg(4);
        Transform();
      }
      break;
    case 5: Position(sub); break;
    case 7:
      if (sub == 1) Text(value);
      break;
    case 8:
      switch (sub) {
        case 0: Marker(value); break;
        case 1: {
          static constexpr int32_t kTypes[7] = {0, 1, 1, 3, 2, 4, 5};
          s.kernelStyle = value;
          // Styles above 6 have no entry in the table and become negative, which CGM keeps for
          // private line types.
          s.lineType = value >= 0 && value <= 6 ? kTypes[value] : -value;
          break;
        }
        case 2:
          s.lineWidth =
              value <= 128 ? static_cast<float>(value) / 128.0f : static_cast<float>(value - 127) / 16.0f + 1.0f;
          break;
        case 4: Picture(value); break;
        case 8:
        case 9: Arc(value); break;
        case 11: AreaFill(value); break;
        case 12: s.charSet = value; break;
        case 13: s.font = value + 1; break;
        default: break;
      }
      break;
    case 10:
      if ((static_cast<uint32_t>(word) >> 4) >= 1) {
        Transform();
        s.kernelStyle = 1, s.lineType = 1, s.colour = 1, s.lineWidth = 1.0f;
      } else {
        FlushPolyline();
        W().Flush();
      }
      break;
    case 11:
      if (sub == 0) {
        s.colour = IArg(1) > 255 || IArg(1) < 0 ? 1 : IArg(1);
      } else if (sub == 1) {
        FlushPolyline();
        ColourTable(IArg(1), &Kernel().words[2], (k.wordCount - 2) / 3, false);
      } else if (sub == 2) {
        if (IArg(1) % 256 < 11) PatternDefinition();
      } else if (sub == 6) {
        CellArray();
      }
      break;
    case 12:
      // One value carries both settings: 5 gives bank 1 and mode 1, the mode in which AreaFill
      // uses hatches for numbers from 128 on.
      if (sub == 1) s.bank = value / 4, s.bankMode = value % 4;
      if (sub == 2) s.lineWidth = std::max(static_cast<float>(value) / 10.0f, 0.1f);
      break;
    default: break;
  }
}

void Inquiry() {
  KernelState& k = Kernel();
  // Folds the code into 64 to 127, so that 0 and 64 both open the driver and 1 and 65 both ask for
  // device data.
  switch (k.inquiry % 64 + 64) {
    case 64: Open(); break;
    case 65: DeviceData(); break;
    case 67: k.params[1] = 0; break;
    case 71:
      if (St().np >= 2) FlushPolyline();
      W().Flush();
      break;
    default: break;
  }
}

}  // namespace

// The driver's entry point. The code tells only which kind of call it is; the arguments and
// replies pass through the kernel's shared state.
void DRCGM(int32_t& code) {
  if (code == kDriverExecute) Execute();
  if (code == kDriverInquiry) Inquiry();
}

void ResetCgmState() { Store::Reset(); }

}  // namespace korvel
