// The PostScript/EPS driver: state, character writers, open and page
// geometry, paths, arcs, markers, attributes, pages and the trailer, text,
// area fills, user patterns, pixel rows and images. The prolog's text is in
// postscript_prolog.cpp.
#include "graphics/drivers/postscript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/state/module_state.h"
#include "graphics/drivers/paper.h"
#include "graphics/drivers/plotfile.h"
#include "graphics/drivers/postscript_prolog.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kThreshold = 300;
constexpr int32_t kChunkPoints = 100;
constexpr int32_t kPathLimit = 501;
constexpr float kNominalWidth = 1.5f;
constexpr int32_t kStyleNone = 999;
constexpr int32_t kUserSlots = 5;
constexpr int32_t kHexPerGroup = 10000;

enum PathMode { kNone, kNewPath, kContinuing, kSubPath, kPolyStart, kPolyContinuing };

constexpr uint8_t kDefaultColours[16][3] = {
    {255, 255, 255}, {0, 0, 0},     {255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {0, 255, 255},
    {255, 0, 255},   {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219},
    {204, 127, 50},  {204, 50, 50}, {142, 35, 107},  {165, 42, 42},
};

struct FontEntry {
  const char* entry;  // the text written when the font is first used on a page
  int32_t base;       // the font an outline copies; -1 none
  float f1, f2;
};

constexpr FontEntry kFonts[20] = {
    {"/Courier /GfA ", -1, 1.71526f, 0.87f},
    {"/Helvetica /GfB ", -1, 1.37174f, 0.8f},
    {"/Times-Roman /GfC ", -1, 1.51057f, 0.72f},
    {"/Times-Italic /GfD ", -1, 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE ", -1, 1.37174f, 0.8f},
    {"/Bookman-Light /GfF ", -1, 1.46843f, 0.89f},
    {"/Times-Bold /GfG ", -1, 1.46843f, 0.72f},
    {"/GfH ", 4, 1.37174f, 0.8f},
    {"/AvantGarde-Book /GfI ", -1, 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Roman /GfJ ", -1, 1.38504f, 0.8f},
    {"/Palatino-Roman /GfK ", -1, 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL ", -1, 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM ", -1, 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Bold /GfN ", -1, 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO ", -1, 1.46413f, 0.72f},
    {"/GfP ", 11, 1.46843f, 0.94f},
    {"/GfQ ", 12, 1.35318f, 0.8f},
    {"/ZapfChancery-MediumItalic /GfR ", -1, 1.70358f, 0.63f},
    {"/Symbol", -1, 1.48588f, 0.71f},
    {"/ZapfDingbats", -1, 1.33511f, 1.15f},
};

// The characters a national set replaces, and the octal codes per set 2 to
// 11 (0 keeps the character).
constexpr char kNationalChars[12] = {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'};
constexpr int32_t kNational[10][12] = {
    {0, 0, 0, 0306, 0330, 0305, 0, 0, 0346, 0370, 0345, 0257},
    {0, 0244, 0, 0304, 0326, 0305, 0, 0, 0344, 0366, 0345, 0257},
    {0, 0, 0247, 0304, 0326, 0334, 0, 0, 0344, 0366, 0374, 0337},
    {0243, 0, 0340, 0260, 0347, 0247, 0, 0, 0351, 0371, 0350, 0250},
    {0243, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0257},
    {0243, 0, 0247, 0260, 0347, 0351, 0, 0371, 0340, 0362, 0350, 0354},
    {0243, 0, 0247, 0241, 0321, 0277, 0, 0, 0260, 0361, 0347, 0},
    {0, 0, 0247, 0303, 0307, 0325, 0, 0, 0343, 0347, 0365, 0260},
    {0247, 0, 0, 0306, 0330, 0305, 0, 0, 0346, 0370, 0345, 0},
    {0, 0244, 0311, 0304, 0326, 0305, 0334, 0351, 0344, 0366, 0345, 0374},
};

struct Point {
  float x = 0.0f, y = 0.0f;
};

struct UserPattern {
  int32_t columns = 0, rows = 0;
  std::vector<int32_t> cells;
  bool sent = false;
};

struct PsState {
  PlotWriter out{kThreshold};
  bool open = false;
  // geometry
  int32_t left = 20, bottom = 25, width = 0, height = 0, unit = 0;
  bool landscape = false, encapsulated = false, colour = false;
  // The picture's origin on the sheet in points (never turned: a
  // landscape page is drawn on a landscape sheet).
  int32_t originX = 20, originY = 25;
  float pixelSize = 2.0f;
  int32_t dpi = 150;
  std::array<float, 6> reals{};
  int32_t highestPattern = 24;
  // transformation
  std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
  std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
  float xs = 1.0f, ys = 1.0f, xo = 0.0f, yo = 0.0f;
  bool stale = true;
  // points
  Point current, second, reference;
  // path
  std::array<Point, kChunkPoints> points{};
  int32_t count = 0;
  PathMode mode = kNone;
  int32_t pathCount = 0;
  Point chunkEnd;
  int32_t pen = 2;
  bool arcOpen = false;
  bool imageGroup = false;
  // attributes
  int32_t colourPending = 1, colourWritten = -1;
  int32_t stylePending = 1, styleWritten = kStyleNone;
  float widthPending = kNominalWidth, widthWritten = -1.0f;
  float dashPending = 1.0f, dashWritten = -1.0f;
  int32_t cap = 0, join = 0;
  float miter = 2.613f;
  int32_t charset = 2, font = 0;
  float widthFactor = 0.7f, heightFactor = 1.0f, justification = 0.0f;
  float markerSize = 14.7f;
  // colour table
  std::array<std::array<int32_t, 3>, 256> rgb{};
  std::array<int32_t, 256> grey{};
  // text
  std::array<bool, 20> fontDefined{};
  int32_t lastFont = -1;
  float lastWidth = 0.0f, lastHeight = 0.0f, lastSlant = 0.0f, lastAngle = 0.0f;
  // fills
  int32_t fillMode = 0, bank = 0;
  bool polygonContinued = false;
  float polyMinX = 0, polyMinY = 0, polyMaxX = 0, polyMaxY = 0;
  std::array<UserPattern, kUserSlots> patterns{};
  int32_t defining = -1;  // slot of a definition that continues, -1 none
  // images
  bool imageMode = false;
  int32_t rowWidth = 0, received = 0, hexCount = 0;
  std::array<int32_t, 3> previousLevel{-1, -1, -1};
  // document
  float boxMinX = 0, boxMinY = 0, boxMaxX = 0, boxMaxY = 0;
  float pad = 0.0f;  // half the widest line drawn, so strokes stay inside the box
  int32_t pages = 0;
  // The encapsulated variant holds its body until the bounding box is known,
  // so that the header can carry it.
  bool holding = false;
  std::string held;
  int32_t heldColumn = 0;
  PostScriptPrologOptions prolog;
};

using Store = ModuleState<PsState, Lifetime::Program, ResetLayer::Interface>;
PsState& PS() { return Store::Get(); }

// Writes the decimal digits of MAGNITUDE (not negative) at OUT; returns the
// end of the written digits.
// The numbers of a page have at most four digits nearly always: those are
// written by pairs from a table, longer ones by the library.
char* Digits(char* out, uint64_t magnitude) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const auto pair = [&](char* at, uint32_t v) {
    at[0] = kPairs[2 * v];
    at[1] = kPairs[2 * v + 1];
  };
  if (magnitude < 10) {
    *out = static_cast<char>('0' + magnitude);
    return out + 1;
  }
  const auto m = static_cast<uint32_t>(magnitude);
  if (magnitude < 100) {
    pair(out, m);
    return out + 2;
  }
  if (magnitude < 1000) {
    *out = static_cast<char>('0' + m / 100);
    pair(out + 1, m % 100);
    return out + 3;
  }
  if (magnitude < 10000) {
    pair(out, m / 100);
    pair(out + 2, m % 100);
    return out + 4;
  }
  return std::to_chars(out, out + 20, magnitude).ptr;
}

// The characters of PostScriptRealChars; inlined where a path writes its
// numbers.
[[gnu::always_inline]] inline std::size_t RealChars(float value, int32_t decimals, char* out) {
  static constexpr float kHalf[4] = {0.0f, 0.05f, 0.005f, 0.0005f};
  static constexpr int32_t kScale[4] = {1, 10, 100, 1000};
  const int32_t d = std::clamp(decimals, 0, 3);
  if (!std::isfinite(value)) value = 0.0f;
  // Far beyond any page: kept within what the integer part can hold.
  value = std::clamp(value, -1.0e9f, 1.0e9f);
  const float magnitude = std::fabs(value) + kHalf[d];
  // The whole part by conversion: MAGNITUDE is far below 2^63 and every
  // whole float is exact, so this is its truncation.
  const int64_t units = static_cast<int64_t>(magnitude);
  const float whole = static_cast<float>(units);
  char* p = out;
  if (value < 0.0f) *p++ = '-';
  p = Digits(p, static_cast<uint64_t>(units));
  if (d == 1) {
    // One decimal, left out when it is zero.
    const int32_t tenth = std::clamp(static_cast<int32_t>((magnitude - whole) * 10.0f), 0, 9);
    if (tenth != 0) {
      *p++ = '.';
      *p++ = static_cast<char>('0' + tenth);
    }
  } else if (d > 0) {
    int32_t fraction =
        std::clamp(static_cast<int32_t>((magnitude - whole) * static_cast<float>(kScale[d])), 0, kScale[d] - 1);
    // The decimals without their trailing zeros; none when all are zero.
    int32_t places = d;
    while (places > 0 && fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    if (places > 0) {
      *p++ = '.';
      for (int32_t k = places - 1; k >= 0; --k) {
        p[k] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
      }
      p += places;
    }
  }
  *p++ = ' ';
  return static_cast<std::size_t>(p - out);
}

// ---- character writers ----

void Put(int32_t c) {
  PsState& s = PS();
  if (!s.holding) {
    s.out.Put(c);
    return;
  }
  s.held.push_back(static_cast<char>(c & 0xFF));
  s.heldColumn = (c & 0xFF) == '\n' ? 0 : s.heldColumn + 1;
}

int32_t Column() {
  const PsState& s = PS();
  return s.holding ? s.heldColumn : s.out.column();
}

// A piece of text where "^" is a line end written only when the line is
// not empty.
void TextW(std::string_view piece) {
  for (const char c : piece) {
    if (c == '^') {
      if (Column() > 0) Put('\n');
    } else {
      Put(static_cast<unsigned char>(c));
    }
  }
}

void NewLineAfter(int32_t column) {
  if (Column() > column) Put('\n');
}

// Characters without line-end marks, straight to the output.
void PutChars(const char* text, std::size_t n) {
  PsState& s = PS();
  if (s.holding) {
    for (std::size_t i = 0; i < n; ++i) Put(static_cast<unsigned char>(text[i]));
    return;
  }
  s.out.Text(std::string_view(text, n));
}

void IntW(int32_t value) {
  char t[kPostScriptNumberChars];
  PutChars(t, PostScriptIntegerChars(value, t));
}
void RealW(float value, int32_t decimals) {
  char t[kPostScriptNumberChars];
  PutChars(t, PostScriptRealChars(value, decimals, t));
}

// A number without its blank, then a line end (the trailer's counts).
void IntLine(int32_t value) {
  std::string t = PostScriptInteger(value);
  t.pop_back();
  TextW(t);
  Put('\n');
}

void HexByte(int32_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Put(kDigits[(b >> 4) & 15]);
  Put(kDigits[b & 15]);
}

float Round1(float v) { return std::trunc(10.0f * v + 0.5f) / 10.0f; }

void Extend(float x, float y) {
  PsState& s = PS();
  s.boxMinX = std::min(s.boxMinX, x);
  s.boxMinY = std::min(s.boxMinY, y);
  s.boxMaxX = std::max(s.boxMaxX, x);
  s.boxMaxY = std::max(s.boxMaxY, y);
}

float AngleOf(float dx, float dy) {
  float a = std::atan2(dy, dx) * 57.29578f;
  if (a < 0.0f) a += 360.0f;
  if (a > 359.995f) a = 0.0f;
  return a;
}

// ---- transformation ----

void Transformation() {
  PsState& s = PS();
  const float S = static_cast<float>(s.unit);
  s.xs = s.viewport[0] / s.window[0] * S;
  s.ys = s.viewport[2] / s.window[2] * S;
  s.xo = s.viewport[1] * S - s.window[1] * s.xs;
  s.yo = s.viewport[3] * S - s.window[3] * s.ys;
  if (!std::isfinite(s.xs)) s.xs = S;
  if (!std::isfinite(s.ys)) s.ys = S;
  if (!std::isfinite(s.xo)) s.xo = 0.0f;
  if (!std::isfinite(s.yo)) s.yo = 0.0f;
  s.stale = false;
}

Point Transform(int32_t xw, int32_t yw) {
  PsState& s = PS();
  if (s.stale) Transformation();
  return {GetReal(xw) * s.xs + s.xo, GetReal(yw) * s.ys + s.yo};
}

// ---- paths ----

bool InPolygon() { return PS().mode == kPolyStart || PS().mode == kPolyContinuing; }

// The characters of a path collected in a piece and handed to the output
// whole (or a piece at a time for a long path), its column followed here as
// the output would follow it, so that the line ends fall where they would
// if every number were written on its own.
class PathText {
 public:
  PathText() : column_(Column()) {}
  PathText(const PathText&) = delete;
  PathText& operator=(const PathText&) = delete;
  ~PathText() { Flush(); }

  void Real(float value) {
    Room();
    Count(RealChars(value, 1, text_ + n_));
  }
  void Int(int32_t value) {
    Room();
    Count(PostScriptIntegerChars(value, text_ + n_));
  }
  // As TextW: "^" is a line end written only when the line is not empty.
  void Text(std::string_view piece) {
    Room();
    for (const char c : piece) {
      if (c != '^') {
        text_[n_++] = c;
        ++column_;
      } else if (column_ > 0) {
        text_[n_++] = '\n';
        column_ = 0;
      }
    }
  }
  // As NewLineAfter.
  void NewLineAfter(int32_t column) {
    if (column_ <= column) return;
    Room();
    text_[n_++] = '\n';
    column_ = 0;
  }

 private:
  void Count(std::size_t n) {
    n_ += n;
    column_ += static_cast<int32_t>(n);
  }
  // Room for the longest piece, the collected characters handed over first
  // when there is not.
  void Room() {
    if (n_ + 2 * kPostScriptNumberChars > sizeof text_) Flush();
  }
  void Flush() {
    if (n_ > 0) PutChars(text_, n_);
    n_ = 0;
  }

  char text_[2048];
  std::size_t n_ = 0;
  int32_t column_;
};

void WritePath(int32_t flag) {
  PsState& s = PS();
  if (s.count < 1) return;
  const bool polygon = InPolygon();
  const bool dots = s.styleWritten == 2 && !polygon;
  // A dot or a very short solid segment with butt caps becomes about one
  // line width long, so that it shows.
  if (s.styleWritten == 1 && s.count == 2 && s.cap == 0 && (s.mode == kNewPath || s.mode == kSubPath)) {
    Point& a = s.points[0];
    Point& b = s.points[1];
    const float w = s.widthWritten;
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
      a.x -= std::trunc(5.0f * w) / 10.0f;
      b = {a.x + std::trunc(10.0f * w) / 10.0f, a.y};
    } else {
      const float length = std::sqrt(dx * dx + dy * dy);
      if (length < w) {
        const float sx = std::trunc(5.0f * dx * (1.0f - w / length)) / 10.0f;
        const float sy = std::trunc(5.0f * dy * (1.0f - w / length)) / 10.0f;
        a = {a.x + sx, a.y + sy};
        b = {b.x - sx, b.y - sy};
      }
    }
  }
  {
    PathText t;
    if (s.mode == kNewPath || s.mode == kPolyStart) {
      t.Real(s.points[0].x);
      t.Real(s.points[0].y);
      t.Text("VxS^");
    }
    if (!dots) {
      t.Int(flag);
    }
    for (int32_t i = s.count - 1; i >= 1; --i) {
      t.NewLineAfter(63);
      t.Real(s.points[static_cast<std::size_t>(i)].x - s.points[static_cast<std::size_t>(i - 1)].x);
      t.Real(s.points[static_cast<std::size_t>(i)].y - s.points[static_cast<std::size_t>(i - 1)].y);
    }
    t.Int(s.count - 1);
    if (s.mode == kSubPath) {
      t.NewLineAfter(60);
      t.Real(s.points[0].x - s.chunkEnd.x);
      t.Real(s.points[0].y - s.chunkEnd.y);
      t.Text("VxR^");
    } else if (polygon) {
      t.Text("VxP^");
    } else {
      t.Text(dots ? "Vx2^" : "VxV^");
    }
  }
  s.chunkEnd = s.points[static_cast<std::size_t>(s.count - 1)];
  s.pathCount += s.count;
  s.count = 0;
  if (flag == 1) {
    s.mode = kNone;
    s.pathCount = 0;
    s.pen = 2;
  }
}

void CloseImageGroup() {
  PsState& s = PS();
  if (!s.imageGroup) return;
  TextW("PxE^");
  s.imageGroup = false;
}

void EndPath() {
  PsState& s = PS();
  if (s.count >= 2) {
    WritePath(1);
  } else if (s.arcOpen) {
    TextW("VxE^");
    s.arcOpen = false;
    s.pen = 2;
    s.mode = kNone;
    s.pathCount = 0;
  } else {
    CloseImageGroup();
  }
  s.count = 0;
}

// Ends a path or an arc path but keeps an image-row group open (the next
// pixel row continues it).
void EndLines() {
  PsState& s = PS();
  if (s.count >= 2) {
    WritePath(1);
  } else if (s.arcOpen) {
    TextW("VxE^");
    s.arcOpen = false;
    s.pen = 2;
    s.mode = kNone;
    s.pathCount = 0;
  }
  s.count = 0;
}

void Append(Point p) {
  PsState& s = PS();
  s.points[static_cast<std::size_t>(s.count++)] = {Round1(p.x), Round1(p.y)};
}

void DrawTo(Point p) {
  PsState& s = PS();
  if (s.pen == 0) {
    if (s.arcOpen) {
      s.arcOpen = false;
      s.mode = kContinuing;
      s.count = 0;
      Append(s.current);
    } else if (s.count == kChunkPoints) {
      const Point kept = s.points[kChunkPoints - 1];
      if (s.pathCount < kPathLimit && s.styleWritten != 2) {
        WritePath(0);
        s.mode = kContinuing;
      } else {
        WritePath(1);
        s.mode = kNewPath;
      }
      s.count = 0;
      s.points[0] = kept;
      s.count = 1;
    }
  } else {
    if (s.count < 2) {
      if (s.arcOpen) {
        TextW("VxE^");
        s.arcOpen = false;
      } else {
        CloseImageGroup();
      }
      s.pathCount = 0;
      s.mode = kNewPath;
    } else if (s.pathCount < kPathLimit && s.styleWritten != 2) {
      WritePath(0);
      s.mode = kSubPath;
    } else {
      WritePath(1);
      s.mode = kNewPath;
    }
    s.count = 0;
    Append(s.current);
  }
  Append(p);
  s.pen = 0;
}

void PolygonPoint(Point p) {
  PsState& s = PS();
  if (s.count == kChunkPoints) {
    const Point kept = s.points[kChunkPoints - 1];
    WritePath(0);
    s.mode = kPolyContinuing;
    s.polygonContinued = true;
    s.points[0] = kept;
    s.count = 1;
  }
  Append(p);
  s.polyMinX = std::min(s.polyMinX, p.x);
  s.polyMinY = std::min(s.polyMinY, p.y);
  s.polyMaxX = std::max(s.polyMaxX, p.x);
  s.polyMaxY = std::max(s.polyMaxY, p.y);
}

// ---- attributes ----

void WriteColour() {
  PsState& s = PS();
  const auto i = static_cast<std::size_t>(s.colourPending);
  if (s.colour) {
    RealW(static_cast<float>(s.rgb[i][0]) / 255.0f, 2);
    RealW(static_cast<float>(s.rgb[i][1]) / 255.0f, 2);
    RealW(static_cast<float>(s.rgb[i][2]) / 255.0f, 2);
    TextW("RGB^");
  } else {
    RealW(static_cast<float>(s.grey[i]) / 25500.0f, 3);
    TextW("Gv^");
  }
  s.colourWritten = s.colourPending;
}

void WriteStyle() {
  PsState& s = PS();
  if (s.cap != 1) {
    if (s.styleWritten == 2 && s.stylePending != 2) {
      IntW(s.cap);
      TextW("SlC^");
    } else if (s.stylePending == 2 && s.styleWritten != 2) {
      TextW("1 SlC^");
    }
  }
  if (s.stylePending < 3 && s.styleWritten > 2) TextW("Lt1^");
  if (s.stylePending > 2) {
    const bool six = s.stylePending == 6;
    IntW(six ? 4 : s.stylePending);
    IntW(static_cast<int32_t>(std::lround(s.dashPending * (six ? 15.0f : 30.0f))));
    TextW("Ldef^");
  }
  s.styleWritten = s.stylePending;
  s.dashWritten = s.dashPending;
}

void WriteWidth() {
  PsState& s = PS();
  RealW(s.widthPending, 2);
  TextW("SlW^");
  s.widthWritten = s.widthPending;
  s.pad = std::max(s.pad, s.widthWritten / 2.0f + 1.0f);
}

// A colour-table entry in its paper shade (the page is white).
void SetColour(int32_t index, int32_t red, int32_t green, int32_t blue) {
  PsState& s = PS();
  const auto e = static_cast<std::size_t>(index);
  const std::array<int32_t, 3> c = PaperShadeOf(index, red, green, blue);
  for (std::size_t j = 0; j < 3; ++j) s.rgb[e][j] = c[j];
  s.grey[e] = s.rgb[e][0] * 30 + s.rgb[e][1] * 59 + s.rgb[e][2] * 11;
}

void ColourTable() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  const int32_t first = k.words[1];
  const int32_t triples = std::max(k.wordCount - 2, int32_t{0}) / 3;
  if (first < 0 || first > 255) return;
  const int32_t last = std::min(first + triples - 1, int32_t{255});
  for (int32_t i = first; i <= last; ++i) {
    const std::size_t w = static_cast<std::size_t>(2 + 3 * (i - first));
    SetColour(i, k.words[w], k.words[w + 1], k.words[w + 2]);
  }
  for (UserPattern& p : s.patterns) p.sent = false;
  if (s.colourWritten >= first && s.colourWritten <= last) {
    s.colourWritten = -1;
    EndPath();
    WriteColour();
    s.out.Hand();
  }
}

// ---- markers and arcs ----

void Marker(int32_t type) {
  PsState& s = PS();
  EndPath();
  IntW(type > 8 || type < 0 ? 0 : type);
  RealW(s.markerSize, 1);
  RealW(s.current.x, 1);
  RealW(s.current.y, 1);
  TextW("Mark^");
  s.pen = 2;
  // The figure reaches one marker size from its centre, plus its stroke.
  const float reach = s.markerSize * 1.1f + 1.0f;
  Extend(s.current.x - reach, s.current.y - reach);
  Extend(s.current.x + reach, s.current.y + reach);
}

bool AngleInSweep(float angle, float from, float to) {
  float sweep = to - from;
  while (sweep < 0.0f) sweep += 360.0f;
  if (to - from >= 360.0f) return true;
  float d = angle - from;
  while (d < 0.0f) d += 360.0f;
  return d <= sweep;
}

void Arc(int32_t direction) {
  PsState& s = PS();
  int32_t fresh = 1;
  if (s.count < 2) {
    if (!s.arcOpen) {
      CloseImageGroup();
      fresh = 1;
    } else if (s.pen != 0) {
      TextW("VxE^");
      s.arcOpen = false;
      fresh = 1;
    } else {
      fresh = 0;
    }
  } else {
    fresh = s.pen != 0 ? 1 : 0;
    WritePath(fresh);
  }
  s.count = 0;
  const Point m = s.reference, p = s.current, e = s.second;
  if (std::fabs(p.x - m.x) < 1.0f && std::fabs(p.y - m.y) < 1.0f) {
    s.current = e;
    s.pen = 2;
    return;
  }
  const float r = std::hypot(p.x - m.x, p.y - m.y);
  const float a1 = AngleOf(p.x - m.x, p.y - m.y);
  const bool full = !(std::fabs(e.x - p.x) >= 2.0f || std::fabs(e.y - p.y) >= 2.0f);
  const float a2 = full ? a1 + 360.0f : AngleOf(e.x - m.x, e.y - m.y);
  RealW(m.x, 1);
  RealW(m.y, 1);
  RealW(r, 1);
  RealW(a1, 1);
  RealW(a2, 1);
  IntW(direction != 0 ? 1 : 0);
  IntW(fresh);
  TextW("GcA^");
  if (fresh == 1) s.pathCount = 0;
  s.pathCount += static_cast<int32_t>(std::fabs(a2 - a1) / 5.0f);
  if (full) {
    Extend(m.x - r, m.y - r);
    Extend(m.x + r, m.y + r);
  } else {
    Extend(p.x, p.y);
    Extend(e.x, e.y);
    const float from = direction != 0 ? a2 : a1;
    const float to = direction != 0 ? a1 : a2;
    const float quadrant[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int q = 0; q < 4; ++q) {
      if (AngleInSweep(90.0f * static_cast<float>(q), from, to))
        Extend(m.x + r * quadrant[q][0], m.y + r * quadrant[q][1]);
    }
  }
  s.mode = kContinuing;
  s.current = e;
  s.pen = 0;
  s.arcOpen = true;
}

// ---- pages ----

void ForgetWritten() {
  PsState& s = PS();
  s.colourWritten = -1;
  s.styleWritten = kStyleNone;
  s.widthWritten = -1.0f;
  s.dashWritten = -1.0f;
  for (UserPattern& p : s.patterns) p.sent = false;
  s.fontDefined.fill(false);
  s.lastFont = -1;
}

// The bounding box of everything drawn, in points on the sheet.
std::array<int32_t, 4> BoundingBox() {
  PsState& s = PS();
  int32_t llx = 0, lly = 0, urx = 0, ury = 0;
  // Nothing drawn: an empty box at the origin rather than one whose
  // minimum exceeds its maximum.
  if (s.boxMaxX >= s.boxMinX && s.boxMaxY >= s.boxMinY) {
    const auto t = [](float v) { return static_cast<int32_t>(std::trunc(v * 0.24f)); };
    s.boxMinX -= s.pad;
    s.boxMinY -= s.pad;
    s.boxMaxX += s.pad;
    s.boxMaxY += s.pad;
    llx = t(s.boxMinX) + s.originX;
    lly = t(s.boxMinY) + s.originY;
    urx = t(s.boxMaxX) + 1 + s.originX;
    ury = t(s.boxMaxY) + 1 + s.originY;
  }
  return {llx, lly, urx, ury};
}

void WriteProlog() {
  for (const std::string& line : PostScriptProlog(PS().prolog)) {
    TextW(line);
    Put('\n');
  }
}

void Trailer() {
  PsState& s = PS();
  const std::array<int32_t, 4> box = BoundingBox();
  std::string numbers =
      PostScriptInteger(box[0]) + PostScriptInteger(box[1]) + PostScriptInteger(box[2]) + PostScriptInteger(box[3]);
  numbers.pop_back();
  if (s.holding) {
    // The header with the box, then the body held so far.
    s.holding = false;
    s.prolog.boundingBox = "%%BoundingBox: " + numbers;
    WriteProlog();
    for (const char c : s.held) Put(static_cast<unsigned char>(c));
    s.held.clear();
  }
  TextW("%%Trailer^");
  TextW("Vx$End Vx$Ps restore^");
  if (!s.encapsulated) {
    TextW("%%BoundingBox: ");
    TextW(numbers);
    Put('\n');
  }
  TextW("%%Pages: ");
  IntLine(s.pages);
}

void Page(int32_t value, bool atOpen) {
  PsState& s = PS();
  if (!atOpen) {
    EndPath();
    TextW("PgEnd^");
  }
  if (value == 255) {
    Trailer();
    s.out.Drain();
    s.open = false;
    return;
  }
  ++s.pages;
  TextW("%%Page: ? ");
  IntLine(s.pages);
  // Every page is upright on its sheet as drawn (see the header).
  if (!s.encapsulated) TextW("%%PageOrientation: Portrait^");
  TextW("PgSta^");
  IntW(s.cap);
  TextW("SlC ");
  IntW(s.join);
  TextW("SlJ ");
  RealW(s.miter, 3);
  TextW("SmL^");
  ForgetWritten();
  s.mode = kNone;
  s.pathCount = 0;
  s.pen = 2;
  s.out.Drain();
}

// ---- open ----

void Open() {
  PsState& s = PS();
  KernelState& k = Kernel();
  std::array<int32_t, 11> opt{};
  for (int i = 1; i <= 10; ++i) opt[static_cast<std::size_t>(i)] = k.params[static_cast<std::size_t>(6 + i)];
  const int32_t hundreds = k.params[1] % 4096;
  const int32_t charset = k.params[3] & 255;
  s = PsState{};
  s.out.Open(PlotChannel(hundreds, opt[1]));
  s.charset = std::min(charset, int32_t{11});
  k.params[4] = 0;
  k.params[5] = 0;
  k.params[6] = 683;
  s.encapsulated = opt[2] == 1;
  s.colour = opt[3] == 1;
  const int32_t form = opt[4] > 3 || opt[4] < 0 ? 0 : opt[4];
  static constexpr int32_t kPaper[4][2] = {{297, 210}, {210, 297}, {420, 297}, {297, 420}};
  float paperW = static_cast<float>(kPaper[form][0]);
  float paperH = static_cast<float>(kPaper[form][1]);
  if (opt[6] > 0 && opt[7] > 0) {
    paperW = static_cast<float>(opt[6]);
    paperH = static_cast<float>(opt[7]);
  }
  s.landscape = form == 0 || form == 2;
  s.dpi = opt[5] > 0 ? opt[5] : 150;
  s.pixelSize = opt[5] > 0 ? 300.0f / static_cast<float>(opt[5]) : 2.0f;
  s.highestPattern = s.colour ? 672 : 24;
  for (int32_t i = 0; i < 16; ++i) SetColour(i, kDefaultColours[i][0], kDefaultColours[i][1], kDefaultColours[i][2]);
  const auto points = [](int32_t mm) { return static_cast<int32_t>(static_cast<float>(mm) / 25.4f * 72.0f + 0.5f); };
  s.left = opt[8] > 0 ? points(opt[8]) : 20;
  s.bottom = opt[9] > 0 ? points(opt[9]) : 25;
  const int32_t across = s.landscape ? s.bottom : s.left;
  const int32_t up = s.landscape ? s.left : s.bottom;
  s.width = static_cast<int32_t>(paperW / 25.4f * 72.0f) - 2 * across;
  s.height = static_cast<int32_t>(paperH / 25.4f * 72.0f) - 2 * up;
  // Margins wider than the paper leave at least one point to draw on.
  s.width = std::max(s.width, int32_t{1});
  s.height = std::max(s.height, int32_t{1});
  // The picture is drawn upright on its sheet (a landscape sheet is asked
  // for wider than high), with the margins that gave its size; a paper
  // area smaller than the sheet that holds it (a printer's printable area)
  // is centred on the sheet.
  const PaperSheet sheet = PaperSheetOf(paperW, paperH);
  const int32_t sheetW = paperW > paperH ? sheet.longSide : sheet.shortSide;
  const int32_t sheetH = paperW > paperH ? sheet.shortSide : sheet.longSide;
  s.originX = across + std::max(sheetW - static_cast<int32_t>(paperW / 25.4f * 72.0f), int32_t{0}) / 2;
  s.originY = up + std::max(sheetH - static_cast<int32_t>(paperH / 25.4f * 72.0f), int32_t{0}) / 2;
  const int32_t m = std::min(s.width, s.height);
  s.unit = std::max(static_cast<int32_t>(static_cast<float>(m) / 72.0f * 300.0f), int32_t{1});
  const float S = static_cast<float>(s.unit);
  s.reals = {static_cast<float>(s.width) / static_cast<float>(m),
             static_cast<float>(s.height) / static_cast<float>(m),
             10000.0f,
             S / 300.0f * 0.0254f,
             s.pixelSize / (S + 0.1f),
             5.0f};
  s.boxMinX = s.boxMinY = 10.0f * S;
  s.boxMaxX = s.boxMaxY = 0.0f;
  s.open = true;
  PostScriptPrologOptions& o = s.prolog;
  o.colour = s.colour;
  o.encapsulated = s.encapsulated;
  // The sheet as the picture spans it: wider than high when the paper is.
  o.landscape = paperW > paperH;
  o.left = s.originX;
  o.bottom = s.originY;
  o.dpi = s.dpi;
  o.sheetShort = sheet.shortSide;
  o.sheetLong = sheet.longSide;
  o.sheetName = std::string(sheet.name);
  if (s.encapsulated) {
    s.holding = true;
  } else {
    WriteProlog();
  }
  Page(0, true);
}

// ---- text ----

void DefineFont(int32_t f) {
  PsState& s = PS();
  const FontEntry& e = kFonts[f];
  if (f >= 18) return;
  if (e.base >= 0) {
    if (!s.fontDefined[static_cast<std::size_t>(e.base)]) {
      TextW(kFonts[e.base].entry);
      IntW(e.base);
      TextW("Cfont ");
      s.fontDefined[static_cast<std::size_t>(e.base)] = true;
    }
    TextW(std::string_view(e.entry).substr(0, 5));
    IntW(f);
    IntW(e.base);
    TextW("MfO^");
  } else {
    TextW(e.entry);
    IntW(f);
    TextW("Cfont^");
  }
}

void Text() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  EndPath();
  // No more characters than the argument words hold.
  const int32_t n = std::clamp(k.words[0] >> 8, int32_t{0}, 2 * std::max(k.wordCount - 1, int32_t{0}));
  std::string chars;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t w = k.words[static_cast<std::size_t>(1 + i / 2)];
    chars += static_cast<char>(i % 2 == 0 ? (w >> 8) & 0xFF : w & 0xFF);
  }
  const int32_t f = s.font;
  bool definedNow = false;
  if (!s.fontDefined[static_cast<std::size_t>(f)]) {
    DefineFont(f);
    s.fontDefined[static_cast<std::size_t>(f)] = true;
    definedNow = true;
  }
  const Point o = s.current, e = s.second, u0 = s.reference;
  const float bx = e.x - o.x, by = e.y - o.y, ux = u0.x - o.x, uy = u0.y - o.y;
  const float length = std::sqrt(bx * bx + by * by);
  const float a = AngleOf(bx, by);
  const auto finish = [&](bool written) {
    if (written) {
      Extend(e.x, e.y);
      Extend(u0.x, u0.y);
      Extend(e.x + ux, e.y + uy);
      // Descenders reach below the base line.
      Extend(o.x - 0.4f * ux, o.y - 0.4f * uy);
      Extend(e.x - 0.4f * ux, e.y - 0.4f * uy);
    }
    s.pen = s.justification != 0.0f ? 2 : 1;
    s.current = e;
    s.lastAngle = a;
  };
  if (n < 1 || length <= 0.0f) {
    finish(false);
    return;
  }
  const float w = length / static_cast<float>(n);
  const float cw = w * s.widthFactor;
  const float cross = bx * uy - by * ux;
  const float h = cross / length * s.heightFactor;
  if (cw < 1.0f || h < 1.0f || !std::isfinite(h)) {
    finish(false);
    return;
  }
  const float slant = (ux * bx + uy * by) / cross;
  const FontEntry& fe = kFonts[f];
  if (!(f == s.lastFont && !definedNow && std::fabs(cw - s.lastWidth) < 0.1f && std::fabs(h - s.lastHeight) < 0.1f &&
        std::fabs(slant - s.lastSlant) < 0.01f)) {
    if (f >= 18) {
      TextW(fe.entry);
      TextW(" findfont ");
    }
    TextW("[");
    RealW(cw * fe.f1 / 0.7f, 2);
    TextW("0 ");
    RealW(h * fe.f1 * slant, 2);
    RealW(h * fe.f1, 2);
    TextW("0 0] ");
    if (f >= 18) {
      TextW("makefont setfont^");
    } else {
      IntW(f);
      TextW("Sfont^");
    }
    s.lastFont = f;
    s.lastWidth = cw;
    s.lastHeight = h;
    s.lastSlant = slant;
  }
  const bool spacing = std::fabs(s.widthFactor - 0.7f) > 0.01f;
  float extra = 0.0f;
  if (spacing) {
    extra = w * fe.f1 * (0.7f - s.widthFactor) * fe.f2;
    RealW(extra, 2);
  }
  NewLineAfter(60 - n);
  Put('(');
  const bool national = s.charset >= 2 && f <= 17;
  for (const char ch : chars) {
    if (Column() > 70) {
      Put('\\');
      Put('\n');
    }
    int32_t c = static_cast<unsigned char>(ch);
    if (national) {
      for (int j = 0; j < 12; ++j) {
        if (ch == kNationalChars[j] && kNational[s.charset - 2][j] != 0) c = kNational[s.charset - 2][j];
      }
    }
    if (c == '(' || c == ')' || c == '\\') {
      Put('\\');
      Put(c);
    } else if (c > 128) {
      Put('\\');
      Put('0' + ((c >> 6) & 7));
      Put('0' + ((c >> 3) & 7));
      Put('0' + (c & 7));
    } else {
      Put(c);
    }
  }
  Put(')');
  Put(' ');
  NewLineAfter(44);
  if (s.pen == 1) {
    RealW(a - s.lastAngle, 2);
    RealW(s.lastAngle, 2);
    TextW(spacing ? "Gax2^" : "Gtx2^");
  } else {
    RealW(a, 1);
    if (s.justification == 0.0f) {
      RealW(o.x, 1);
      RealW(o.y, 1);
      TextW(spacing ? "GaX^" : "GtX^");
    } else {
      const float j = s.justification;
      if (spacing) RealW(extra * static_cast<float>(n - 1), 1);
      RealW(j, 2);
      const float along = (length - w + cw) / length * j;
      RealW(o.x + bx * along, 1);
      RealW(o.y + by * along, 1);
      TextW(spacing ? "GaxJ^" : "GtxJ^");
    }
  }
  finish(true);
}

// ---- fills, patterns and pixels ----

// Levels of one pixel: one grey level, or the red, green and blue levels.
std::array<int32_t, 3> Levels(int32_t index) {
  const PsState& s = PS();
  const auto i = static_cast<std::size_t>(index < 0 || index > 255 ? 1 : index);
  if (s.colour) return {s.rgb[i][0] / 2, s.rgb[i][1] / 2, s.rgb[i][2] / 2};
  return {s.grey[i] / 200, 0, 0};
}

void HexOut(int32_t b) {
  PsState& s = PS();
  HexByte(b);
  ++s.hexCount;
  NewLineAfter(70);
}

// The run-length code of a sequence of pixels (colour indices) that the
// prolog's decoder unpacks.
void EncodePixels(std::span<const int32_t> cells, std::array<int32_t, 3>& previous) {
  PsState& s = PS();
  const std::size_t n = cells.size();
  if (!s.colour) {
    std::size_t i = 0;
    while (i < n) {
      const int32_t level = Levels(cells[i])[0];
      if (level == previous[0]) {
        int32_t run = 0;
        while (i < n && run < 127 && Levels(cells[i])[0] == level) {
          ++run;
          ++i;
        }
        HexOut(128 + run);
      } else {
        HexOut(level);
        previous[0] = level;
        ++i;
      }
    }
    return;
  }
  std::array<std::size_t, 3> skipUntil{0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<int32_t, 3> l = Levels(cells[i]);
    for (std::size_t c = 0; c < 3; ++c) {
      if (i < skipUntil[c]) continue;
      if (l[c] == previous[c]) {
        std::size_t j = i;
        while (j < n && j - i < 127 && Levels(cells[j])[c] == l[c]) ++j;
        HexOut(128 + static_cast<int32_t>(j - i));
        skipUntil[c] = j;
      } else {
        HexOut(l[c]);
        previous[c] = l[c];
      }
    }
  }
}

void SendUserPattern(int32_t slot) {
  PsState& s = PS();
  UserPattern& p = s.patterns[static_cast<std::size_t>(slot)];
  IntW(slot);
  Put('<');
  std::array<int32_t, 3> previous{-1, -1, -1};
  EncodePixels(p.cells, previous);
  Put('>');
  Put(' ');
  IntW(static_cast<int32_t>(p.cells.size()));
  TextW("UdP^");
  p.sent = true;
}

void BeginPolygon(int32_t style) {
  PsState& s = PS();
  int32_t mode = 0;
  if (style == 1 || (style >= 3 && style <= 7)) mode = style;
  if (style >= 128) {
    mode = s.bank * 128 + style;
    if (mode - 127 > s.highestPattern) mode = 0;
  }
  // A user pattern that was never defined fills nothing.
  if (mode >= 3 && mode <= 7) {
    const UserPattern& p = s.patterns[static_cast<std::size_t>(mode - 3)];
    if (p.columns < 1 || p.rows < 1 || p.cells.empty()) mode = 0;
  }
  if (mode == 0) return;
  EndPath();
  s.fillMode = mode;
  s.mode = kPolyStart;
  s.count = 0;
  s.polygonContinued = false;
  const float S = static_cast<float>(s.unit);
  s.polyMinX = s.polyMinY = 10.0f * S;
  s.polyMaxX = s.polyMaxY = 0.0f;
  if (mode >= 3 && mode <= 7 && !s.patterns[static_cast<std::size_t>(mode - 3)].sent) SendUserPattern(mode - 3);
}

void ColourPatterns(int32_t i, int32_t out[3]) {
  int32_t p = i / 24 + 1;
  const int32_t k = i % 24;
  int32_t c1 = 1;
  while (p > c1) {
    p -= c1;
    ++c1;
  }
  const int32_t c2 = p - 1;
  static constexpr int32_t kBits[8] = {7, 0, 1, 2,
                                       4, 6, 5, 3};  // white, black, red, green, blue, cyan, magenta, yellow
  const int32_t fg = kBits[std::clamp(c1, 0, 7)], bg = kBits[std::clamp(c2, 0, 7)];
  for (int c = 0; c < 3; ++c) {
    const int32_t bit = 1 << c;  // red, green, blue
    const bool f = (fg & bit) != 0, b = (bg & bit) != 0;
    out[c] = f && b ? 25 : f ? (k >= 12 ? k - 12 : k + 12) : b ? k : 24;
  }
}

void EndPolygon() {
  PsState& s = PS();
  const int32_t mode = s.fillMode;
  if (s.count < 3 && !s.polygonContinued) {
    s.count = 0;
  } else if (mode == 1) {
    WritePath(1);
  } else {
    WritePath(0);
    TextW("ClP ");
    const float px = s.pixelSize;
    if (mode >= 128) {
      const float c = 8.0f * px;
      const float x0 = std::trunc(s.polyMinX / c) * c;
      const int32_t n = static_cast<int32_t>((s.polyMaxX - x0 + 1.0f) / c) + 1;
      const float y0 = std::trunc(s.polyMinY / c) * c;
      const int32_t rows = static_cast<int32_t>((s.polyMaxY - y0 + 1.0f) / px) + 1;
      IntW(n);
      RealW(x0, 1);
      RealW(y0, 1);
      const int32_t i = mode - 128;
      if (s.colour) {
        int32_t p[3];
        ColourPatterns(i, p);
        IntW(p[0]);
        IntW(p[1]);
        IntW(p[2]);
      } else {
        IntW(i);
      }
      IntW(rows);
      TextW("Fpdf^");
    } else {
      const UserPattern& u = s.patterns[static_cast<std::size_t>(mode - 3)];
      const float cw = static_cast<float>(u.columns) * px;
      const float ch = static_cast<float>(u.rows) * px;
      const float x0 = std::trunc(s.polyMinX / cw) * cw;
      const int32_t n = static_cast<int32_t>((s.polyMaxX - x0 + 1.0f) / cw) + 1;
      const float y0 = std::trunc(s.polyMaxY / ch + 1.0f) * ch;
      const int32_t rows = static_cast<int32_t>((y0 - s.polyMinY) / px) + 1;
      IntW(n);
      RealW(x0, 1);
      RealW(y0, 1);
      IntW(mode - 3);
      IntW(u.columns);
      IntW(rows);
      TextW("Fudf^");
    }
  }
  s.fillMode = 0;
  s.count = 0;
  s.mode = kNone;
  s.pathCount = 0;
  s.pen = 2;
}

constexpr int32_t kIgnoring = 99;  // the rest of a refused definition follows

void PatternDefinition() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  const int32_t first = k.words[1];
  const bool more = first >= 256;
  const int32_t number = first % 256;
  if (s.defining == -1) {
    const int32_t columns = k.words[2], rows = k.words[3];
    if (!PlotPatternAccepted("PostScript", number, columns, rows)) {
      s.defining = more ? kIgnoring : -1;
      return;
    }
    const int32_t slot = number - kPlotFirstUserPattern;
    UserPattern& p = s.patterns[static_cast<std::size_t>(slot)];
    p.columns = std::min(columns, kPlotPatternCells);
    p.rows = std::min(rows, kPlotPatternCells / p.columns);
    p.cells.clear();
    p.sent = false;
    s.defining = slot;
  } else if (s.defining == kIgnoring) {
    if (!more) s.defining = -1;
    return;
  }
  UserPattern& p = s.patterns[static_cast<std::size_t>(s.defining)];
  const std::size_t limit = static_cast<std::size_t>(p.columns * p.rows);
  for (int32_t i = 4; i < k.wordCount && p.cells.size() < limit; ++i) {
    const int32_t c = k.words[static_cast<std::size_t>(i)];
    p.cells.push_back(c > 255 || c < 0 ? 1 : c);
  }
  if (!more) {
    // A definition with fewer cells than its size repeats what it has.
    if (!p.cells.empty()) {
      const std::size_t have = p.cells.size();
      for (std::size_t i = have; i < limit; ++i) p.cells.push_back(p.cells[i % have]);
    }
    s.defining = -1;
  }
}

void PixelRow() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  if (s.imageMode) {
    // Words 1 and 2 are the row's pixel position; the pixels follow.
    std::vector<int32_t> cells;
    for (int32_t i = 3; i < k.wordCount; ++i) cells.push_back(k.words[static_cast<std::size_t>(i)]);
    std::size_t at = 0;
    while (at < cells.size()) {
      if (s.received == 0) {
        Put('<');
        s.previousLevel = {-1, -1, -1};
      }
      const std::size_t take = std::min(cells.size() - at, static_cast<std::size_t>(s.rowWidth - s.received));
      EncodePixels(std::span<const int32_t>(cells).subspan(at, take), s.previousLevel);
      at += take;
      s.received += static_cast<int32_t>(take);
      if (s.received >= s.rowWidth) {
        TextW("> PhP^");
        s.received = 0;
      }
    }
    return;
  }
  EndLines();
  if (k.wordCount < 3) return;
  if (!s.imageGroup) {
    TextW("PsS^");
    s.imageGroup = true;
    s.hexCount = 0;
  } else if (s.hexCount > kHexPerGroup) {
    TextW("PxE PsS^");
    s.hexCount = 0;
  }
  const int32_t x = k.words[1], y = k.words[2];
  const int32_t n = std::min(k.wordCount - 3, kPlotPatternCells);
  const float px = s.pixelSize;
  RealW(static_cast<float>(x) * px, 1);
  RealW(static_cast<float>(y) * px, 1);
  Put('<');
  std::array<int32_t, 3> previous{-1, -1, -1};
  EncodePixels(std::span<const int32_t>(k.words.data() + 3, static_cast<std::size_t>(n)), previous);
  Put('>');
  Put(' ');
  IntW(n);
  TextW("PxW^");
  s.pen = 2;
  Extend(static_cast<float>(x) * px, static_cast<float>(y) * px);
  Extend(static_cast<float>(x + n) * px, static_cast<float>(y + 1) * px);
}

void ImageBegin() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  EndPath();
  const int32_t x = k.words[1], y = k.words[2], n = std::clamp(k.words[3], int32_t{1}, kPlotPatternCells);
  const int32_t rows = std::max(k.words[4], int32_t{1});
  const float a5 = static_cast<float>(std::max(k.words[5], int32_t{1}));
  const float a6 = static_cast<float>(std::max(k.words[6], int32_t{1}));
  const float px = s.pixelSize;
  const float width = a5 * static_cast<float>(n) * px;
  const float height = a6 * px;
  const float x0 = std::trunc(static_cast<float>(x) * px + 0.5f);
  const float y0 = static_cast<float>(y) * px;
  const float top = y0 + static_cast<float>(rows) * height;
  const float y1 = std::trunc(top - height + 0.5f);
  RealW(width, 3);
  RealW(height, 3);
  RealW(x0, 1);
  RealW(y1, 1);
  IntW(n);
  TextW("PhS^");
  Extend(x0, y0);
  Extend(x0 + width, top);
  s.imageMode = true;
  s.rowWidth = n;
  s.received = 0;
}

// ---- commands and inquiries ----

void Geometry(int32_t sub) {
  PsState& s = PS();
  const KernelState& k = Kernel();
  const auto real = [&](int i) { return GetReal(k.words[static_cast<std::size_t>(i)]); };
  switch (sub) {
    case 4: s.justification = real(1); return;
    case 6:
      s.markerSize = real(1) * static_cast<float>(s.unit) * 0.5f;
      if (!(s.markerSize >= 3.0f)) s.markerSize = 14.7f;
      return;
    case 7:
      s.widthFactor = real(1);
      s.heightFactor = real(2);
      return;
    case 8:
    case 9:
      for (int i = 0; i < 4; ++i) s.viewport[static_cast<std::size_t>(i)] = real(i + 1);
      s.stale = true;
      return;
    case 10:
    case 11:
      for (int i = 0; i < 4; ++i) s.window[static_cast<std::size_t>(i)] = real(i + 1);
      Transformation();
      return;
    default: return;
  }
}

void Position(int32_t sub) {
  PsState& s = PS();
  const KernelState& k = Kernel();
  const Point p = Transform(k.words[1], k.words[2]);
  switch (sub) {
    case 0:
    case 1:
    case 2:
      if (!InPolygon()) s.pen = 2;
      s.current = p;
      Extend(p.x, p.y);
      return;
    case 3:
      if (InPolygon()) {
        PolygonPoint(p);
      } else {
        DrawTo(p);
      }
      s.current = p;
      Extend(p.x, p.y);
      return;
    case 5: s.second = p; return;
    case 9: s.reference = p; return;
    default: return;
  }
}

void Attribute(int32_t sub, int32_t value) {
  PsState& s = PS();
  switch (sub) {
    case 0: Marker(value); return;
    case 1:
      s.stylePending = value > 9 || value < 1 ? 1 : value;
      if (s.stylePending != s.styleWritten) {
        EndPath();
        WriteStyle();
      }
      return;
    case 2: {
      const float w = value < 128 ? std::max(static_cast<float>(value) * kNominalWidth / 128.0f, 0.01f)
                                  : kNominalWidth + static_cast<float>(value - 128) * (12.0f - kNominalWidth) / 127.0f;
      s.widthPending = w;
      if (std::fabs(w - s.widthWritten) > 0.1f) {
        EndPath();
        WriteWidth();
      }
      return;
    }
    case 4: Page(value, false); return;
    case 8:
    case 9: Arc(value); return;
    case 11:
      if (s.fillMode != 0) {
        EndPolygon();
      } else if (value != 0) {
        BeginPolygon(value);
      }
      return;
    case 12: s.charset = value > 11 || value < 0 ? 11 : value; return;
    case 13: s.font = value > 19 || value < 0 ? 0 : value; return;
    default: return;
  }
}

void PictureBracket(int32_t operand) {
  PsState& s = PS();
  if (operand >= 1) {
    if (s.stale) Transformation();
    EndPath();
    s.stylePending = 1;
    s.widthPending = kNominalWidth;
    s.dashPending = 1.0f;
    s.colourPending = 1;
    if (s.colourWritten != s.colourPending) WriteColour();
    if (s.styleWritten != s.stylePending) WriteStyle();
    if (s.widthWritten != s.widthPending) WriteWidth();
    s.mode = kNone;
    s.pathCount = 0;
    return;
  }
  EndPath();
  s.out.Hand();
}

void Execute() {
  PsState& s = PS();
  if (!s.open) return;
  const KernelState& k = Kernel();
  const int32_t word = k.words[0];
  const int32_t kind = word & 15;
  const int32_t sub = (word >> 4) & 15;
  const int32_t value = word >> 8;
  switch (kind) {
    case 4: Geometry(sub); return;
    case 5: Position(sub); return;
    case 7:
      if (sub == 1) Text();
      return;
    case 8: Attribute(sub, value); return;
    case 10: PictureBracket(word >> 4); return;
    case 11:
      switch (sub) {
        case 0: {
          const int32_t c = k.words[1];
          s.colourPending = c > 255 || c < 0 ? 1 : c;
          if (s.colourPending != s.colourWritten) {
            EndPath();
            WriteColour();
          }
          return;
        }
        case 1: ColourTable(); return;
        case 2:
          if (k.words[1] % 256 < 8) PatternDefinition();
          return;
        case 4: ImageBegin(); return;
        case 5:
          TextW("PxE^");
          s.imageMode = false;
          s.pen = 2;
          return;
        case 6: PixelRow(); return;
        default: return;
      }
    case 12:
      switch (sub) {
        case 1: s.bank = value >> 2; return;
        case 2: {
          s.widthPending = value / 10 == 0 ? 0.01f : kNominalWidth * static_cast<float>(value) / 10.0f;
          if (s.widthPending != s.widthWritten) {
            EndPath();
            WriteWidth();
          }
          return;
        }
        case 3:
          s.dashPending = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
          if (s.dashPending != s.dashWritten && s.stylePending > 2) {
            EndPath();
            WriteStyle();
          }
          return;
        default: return;
      }
    default: return;
  }
}

void DeviceData() {
  const PsState& s = PS();
  KernelState& k = Kernel();
  static constexpr int32_t kItems[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, 1, 255, 1, 2, 5, 0, 1, 0};
  const int32_t ni = std::clamp(k.params[1], int32_t{0}, int32_t{24});
  for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = kItems[i - 1];
  if (ni >= 17 && s.colour) k.words[17] = 0;
  const int32_t nr = std::clamp(k.params[3], int32_t{0}, int32_t{6});
  for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = s.reals[static_cast<std::size_t>(i - 1)];
}

void Escape() {
  PsState& s = PS();
  const KernelState& k = Kernel();
  EndPath();
  if (k.params[1] == 2335 && k.params[2] > 0) {
    s.cap = std::clamp(k.words[1], int32_t{0}, int32_t{2});
    IntW(s.cap);
    TextW("SlC^");
  }
  if (k.params[1] == 2336) {
    if (k.params[2] > 0) {
      s.join = std::clamp(k.words[1], int32_t{0}, int32_t{2});
      IntW(s.join);
      TextW("SlJ^");
    }
    if (k.params[4] > 0) {
      s.miter = std::max(k.reals[1], 1.0f);
      RealW(s.miter, 3);
      TextW("SmL^");
    }
  }
}

void Inquiry() {
  PsState& s = PS();
  KernelState& k = Kernel();
  switch ((k.inquiry & 63) + 64) {
    case 64: Open(); return;
    case 65: DeviceData(); return;
    case 67: k.params[1] = 0; return;
    case 71:
      if (!s.open) return;
      EndPath();
      s.pen = 2;
      s.out.Drain();
      return;
    case 73:
      if (s.open) Escape();
      return;
    default: return;
  }
}

}  // namespace

void DRPOST(int32_t& code) {
  if (code == kDriverExecute) Execute();
  if (code == kDriverInquiry) Inquiry();
}

PostScriptGeometry PostScriptPageGeometry() {
  const PsState& s = PS();
  PostScriptGeometry g;
  g.left = s.left;
  g.bottom = s.bottom;
  g.width = s.width;
  g.height = s.height;
  g.unit = s.unit;
  g.landscape = s.landscape;
  g.pixelSize = s.pixelSize;
  for (int i = 0; i < 6; ++i) g.reals[i] = s.reals[static_cast<std::size_t>(i)];
  g.descriptor = s.out.descriptor();
  return g;
}

std::size_t PostScriptIntegerChars(int32_t value, char* out) {
  char* p = out;
  if (value < 0) *p++ = '-';
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  p = Digits(p, static_cast<uint64_t>(magnitude));
  *p++ = ' ';
  return static_cast<std::size_t>(p - out);
}

std::size_t PostScriptRealChars(float value, int32_t decimals, char* out) { return RealChars(value, decimals, out); }

std::string PostScriptInteger(int32_t value) {
  char t[kPostScriptNumberChars];
  return std::string(t, PostScriptIntegerChars(value, t));
}

std::string PostScriptReal(float value, int32_t decimals) {
  char t[kPostScriptNumberChars];
  return std::string(t, PostScriptRealChars(value, decimals, t));
}

void ResetPostScriptState() { Store::Reset(); }

}  // namespace korvel
