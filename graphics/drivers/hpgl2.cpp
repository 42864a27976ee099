// The HP-GL/2 driver. Coordinates are plotter units of 0.025 mm, written
// mostly as relative moves in the polyline-encoded form ("PE7"); attributes
// are kept as pending and as written and written only when they differ.
#include "graphics/drivers/hpgl2.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/drivers/hpgl_output.h"
#include "graphics/drivers/paper.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kEsc = 27;
// Width in millimetres that corresponds to a line width factor of 1. It is also the width each
// picture starts with.
constexpr float kNominalWidth = 0.2f;

struct FontDef {
  int32_t typeface, weight, posture;
};
// Rows are indexed by Hpgl2State::font, which Execute keeps within 0 to 7. Text writes the three
// columns as SD kinds 7, 6 and 5.
constexpr FontDef kFonts[8] = {{48, 0, 0}, {52, 0, 0},  {5, 0, 0}, {5, 0, 1},
                               {52, 3, 0}, {101, 0, 0}, {5, 3, 0}, {3, 0, 0}};
constexpr int32_t kCharSets[12] = {0, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19};
// Shading percentages for FT type 10. AreaFill picks one by the fill value modulo 7, so the length
// of this table and that divisor must stay equal.
constexpr int32_t kShades[7] = {2, 5, 15, 30, 40, 60, 90};
constexpr int32_t kDefaultColours[8][3] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                                           {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
// Pattern character of line styles 0 to 9 (0: solid).
constexpr char kPattern[10] = {0, 0, 0, '1', '2', '5', '3', '4', '6', '8'};

// A polyline of n grid points. Every marker row holds two of these, and n = 0 leaves the second
// one undrawn.
struct Stroke {
  int32_t n;
  int32_t xy[9][2];
};
// Marker figures on a 5-by-5 grid; type 3 and 4 are one figure of two
// strokes each, type 8 draws the strokes of 3 and 4.
constexpr Stroke kMarkerStrokes[][2] = {
    {{5, {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}}, {0, {}}},
    {{4, {{0, 0}, {4, 0}, {2, 4}, {0, 0}}}, {0, {}}},
    {{4, {{2, 0}, {4, 4}, {0, 4}, {2, 0}}}, {0, {}}},
    {{2, {{2, 0}, {2, 4}}}, {2, {{0, 2}, {4, 2}}}},
    {{2, {{0, 0}, {4, 4}}}, {2, {{0, 4}, {4, 0}}}},
    {{5, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}, {0, {}}},
    {{5, {{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}}}, {0, {}}},
    {{9, {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}}}, {0, {}}},
};

struct Point {
  float x = 0.0f, y = 0.0f;
};

// Everything the driver remembers between calls. Position only records points; Draw, Arc and Text
// write the move to the recorded point when a stroke or label really starts there. The pairs of
// pending and written values let the setters run freely while WriteAttributes sends only the
// differences.
struct Hpgl2State {
  hpgl::CharOut out;
  bool pcl = true;
  int32_t paper = 0;
  int32_t mode = 0;
  bool portrait = false;
  float width = 0.0f, height = 0.0f, unit = 1.0f;  // plotter units; unit = S
  std::array<float, 7> reals{};
  // transformation
  float vxe = 1, vxo = 0.5f, vye = 1, vyo = 0.5f;
  float wxe = 1, wxo = 0.5f, wye = 1, wyo = 0.5f;
  float xs = 1, ys = 1, xo = 0, yo = 0;
  bool transformCurrent = false;
  // points
  Point current, second, reference;
  // prevX and prevY are the point where the next stroke begins. lastX and lastY are where the
  // plotter was last sent, and so the base of every relative move.
  int32_t prevX = 0, prevY = 0, lastX = 0, lastY = 0;
  int32_t penState = 2;  // 0 drawing, 1 after a label, 2 lifted
  // peOpen: a PE list is running and must be ended before another command. drawn: the pen may be
  // down, so PU is needed before an absolute move. needAbsolute: the plotter may not be at lastX,
  // lastY, so no relative move may follow. changed: WriteAttributes returns at once while this is
  // false, so code that alters a pending pen or line attribute must set it.
  bool peOpen = false, drawn = false, needAbsolute = true, changed = true;
  // attributes, pending and written (-1: none written)
  int32_t pen = 1, penW = -1;
  // The requested colour index, kept beside pen because in mode 0 only pens 0 and 1 exist while
  // the index still selects a grey in AreaFill.
  int32_t colour = 1;
  int32_t lineType = 1, lineTypeW = -1;
  float dash = 1.0f, dashW = -1.0f;
  float lineWidth = kNominalWidth, lineWidthW = -1.0f;
  int32_t fillW = -1;
  int32_t highestPen = 1, highestColour = 255, highestFill = 7;
  // text
  int32_t charSetIndex = 2, font = 0;
  float widthFactor = 0.67f, heightFactor = 0.5f;
  std::array<int32_t, 4> fontW{-1, -1, -1, -1};
  // The starting values lie far outside the real range, so the first label writes its size,
  // direction and spacing. The slant starts at 0 and is written only once a label is slanted.
  float siW = -1, siH = -1, diRun = 1e9f, diRise = 1e9f, esW = -1e9f, slW = 0.0f;
  // fills
  int32_t fillType = 0, fillOption = 0, savedPen = -1, bank = 0;
  bool patternOpen = false;
  int32_t patternCells = 0;
  std::array<int32_t, 256> grey{};
  int32_t markerSize = 80;
};

using Store = ModuleState<Hpgl2State, Lifetime::Program, ResetLayer::Interface>;
Hpgl2State& St() { return Store::Get(); }

// Word 0 is the command itself, so arguments count from 1. Arg reads a word as a real, IArg as an
// integer.
float Arg(int i) { return GetReal(Kernel().words[static_cast<std::size_t>(i)]); }
int32_t IArg(int i) { return Kernel().words[static_cast<std::size_t>(i)]; }

// PE data runs until a semicolon, so a command written without this call would be read as more
// coordinates. It does nothing when no list is open.
void ClosePe() {
  Hpgl2State& s = St();
  if (s.peOpen) {
    s.out.Put(';');
    s.peOpen = false;
  }
}

// Combines window and viewport into one scale and offset per axis, so that the window centre lands
// on the viewport centre. With the default extents and centres and unit 7800, xs is 7800 and xo is
// 3900 - 3900 = 0, so x = 0.5 becomes 3900. The window extents are divisors and must not be zero;
// Execute keeps the old window when either one is.
void Transform() {
  Hpgl2State& s = St();
  s.xs = s.vxe / s.wxe * s.unit;
  s.ys = s.vye / s.wye * s.unit;
  s.xo = s.vxo * s.unit - s.wxo * s.xs;
  s.yo = s.vyo * s.unit - s.wyo * s.ys;
  s.transformCurrent = true;
}

Point Device(float x, float y) {
  Hpgl2State& s = St();
  if (!s.transformCurrent) Transform();
  return {x * s.xs + s.xo, y * s.ys + s.yo};
}

// Plots the point (X, Y) with the pen down or up.
void Plot(int32_t x, int32_t y, bool down) {
  // The absolute branch only positions the pen and ignores down. The relative branch writes the
  // distance from the last point, and a point equal to the last one writes nothing, so repeated
  // moves to the same place cost no output.
  Hpgl2State& s = St();
  if (s.needAbsolute) {
    ClosePe();
    if (s.drawn) s.out.Put("PU");
    s.drawn = false;
    s.out.Put("PA");
    s.out.Int(x);
    s.out.Put(',');
    s.out.Int(y);
    s.needAbsolute = false;
  } else if (x != s.lastX || y != s.lastY) {
    if (!s.peOpen) {
      s.out.Put("PE7");
      s.peOpen = true;
    }
    // The '<' lifts the pen for the next coordinate pair only. The "__" after that pair is a zero
    // move in the 7-bit encoding; it sets the pen down again at the new point, which for style 2
    // makes the dot.
    if (!down) s.out.Put('<');
    hpgl::EncodeValue(s.out, x - s.lastX);
    hpgl::EncodeValue(s.out, y - s.lastY);
    if (!down) s.out.Put("__");
    s.drawn = true;
  }
  s.lastX = x;
  s.lastY = y;
}

void WriteLineType() {
  Hpgl2State& s = St();
  // The last digit of lineType is the style; the two digits above it carry a length and, from 10
  // upwards, a flag. 54 is style 4 with length 5, 154 is the same with the flag, and 4 has no
  // length of its own and takes 5 times the dash factor.
  const int32_t style = s.lineType % 10;
  const int32_t written = s.lineTypeW < 0 ? -1 : s.lineTypeW % 10;
  ClosePe();
  // LA1,4 selects round line ends. A bare LA restores the default ends and is needed only when the
  // style last written had changed them.
  if (style == 2 || style == 3) {
    s.out.Put("LA1,4");
  } else if (written == 2 || written == 3) {
    s.out.Put("LA");
  }
  // LT without parameters means a solid line. Style 2 also ends here, because Draw makes its dots
  // from single points and not from a plotter pattern.
  s.out.Put("LT");
  if (style > 2) {
    int32_t tens = (s.lineType % 1000) / 10;
    const bool fixed = tens >= 10;
    if (fixed) tens -= 10;
    float length = tens != 0 ? static_cast<float>(tens) : s.dash * 5.0f;
    if (style == 3) length *= 0.5f;
    if (style == 8 || style == 9) length *= 2.0f;
    // A negative pattern number selects the adaptive form, which fits whole patterns between the
    // end points.
    if (fixed) s.out.Put('-');
    s.out.Put(kPattern[style]);
    s.out.Put(',');
    s.out.Real(length);
    // The last parameter gives the unit of the length: 1 for millimetres when it comes from the
    // dash factor, 0 for a percentage of the distance between P1 and P2 when it comes from the
    // digits.
    s.out.Put(tens == 0 ? ",1" : ",0");
  }
  s.lineTypeW = s.lineType;
  s.dashW = s.dash;
}

// Writes the attributes that changed. Dotted and dashed-dot styles (2 and 3)
// draw with round ends and a width of at least 0.36 mm; the true width comes
// back when the style changes.
void WriteAttributes() {
  Hpgl2State& s = St();
  if (!s.changed) return;
  if (s.pen != s.penW) {
    ClosePe();
    s.out.Put("SP");
    s.out.Int(s.pen);
    s.penW = s.pen;
  }
  if (s.lineType != s.lineTypeW || s.dash != s.dashW) WriteLineType();
  const int32_t style = s.lineType % 10;
  const float width = (style == 2 || style == 3) ? std::max(s.lineWidth, 0.36f) : s.lineWidth;
  // The comparison uses the width actually sent, not the pending one. A 0.2 line in style 3
  // records 0.36, so going back to style 1 finds a difference and writes 0.2 again.
  if (width != s.lineWidthW) {
    ClosePe();
    s.out.Put("PW");
    s.out.Real(width);
    s.lineWidthW = width;
  }
  s.changed = false;
}

void MarkChanged() { St().changed = true; }

void Draw(const Point& p) {
  Hpgl2State& s = St();
  WriteAttributes();
  const int32_t style = s.lineType % 10;
  // The move to the start of the stroke is written only now, so a series of moves without drawing
  // produces no output. Style 2 skips it, because a dot needs no start point.
  if (s.penState != 0 && style != 2) Plot(s.prevX, s.prevY, false);
  const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
  const bool absolute = s.needAbsolute;
  Plot(x, y, style != 2);
  if (style == 2 && absolute) {
    // An absolute move only carries the pen there: the dot is a pen-down
    // zero move of its own.
    s.out.Put("PE7__");
    s.peOpen = true;
    s.drawn = true;
  }
  s.penState = 0;
}

bool InPolygon() { return St().fillType != 0; }

void Position(int32_t sub) {
  Hpgl2State& s = St();
  const Point p = Device(Arg(1), Arg(2));
  switch (sub) {
    case 0:
    case 1:
    case 2:
      // In a fill the start point is written at once, since PM takes the current pen position as
      // the first vertex. The pen-up move that Draw makes to the same point later then writes
      // nothing.
      if (InPolygon()) {
        s.needAbsolute = true;
        Plot(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), false);
        s.out.Put("PM");
      }
      s.penState = 2;
      break;
    case 3: Draw(p); break;
    // The second and reference points return early, leaving current and the stroke start
    // untouched. Arc reads them as end point and centre, Text as end of the baseline and upward
    // direction.
    case 5: s.second = p; return;
    case 9: s.reference = p; return;
    default: return;
  }
  s.current = p;
  s.prevX = static_cast<int32_t>(p.x);
  s.prevY = static_cast<int32_t>(p.y);
}

void Marker(int32_t type) {
  Hpgl2State& s = St();
  // Markers are drawn solid. The line type is put back afterwards and marked changed, so the next
  // stroke writes its style again.
  const int32_t kept = s.lineType;
  if (s.lineType != 1) MarkChanged();
  s.lineType = 1;
  WriteAttributes();
  if (type < 0 || type > 8) type = 0;
  // Grid value 2 falls on the marker centre and 0 and 4 on its edges. Size 80 gives h = 40 and q =
  // 20, hence offsets of -40, 0 and 40.
  const int32_t h = s.markerSize / 2, q = h / 2;
  const int32_t cx = static_cast<int32_t>(s.current.x), cy = static_cast<int32_t>(s.current.y);
  auto strokes = [&](int32_t t) {
    for (const Stroke& st : kMarkerStrokes[t]) {
      for (int32_t i = 0; i < st.n; ++i) Plot(st.xy[i][0] * q + cx - h, st.xy[i][1] * q + cy - h, i != 0);
    }
  };
  // Type 8 has no row in the table and must not be used as an index.
  if (type == 8) {
    strokes(3);
    strokes(4);
  } else {
    strokes(type);
  }
  if (kept != 1) MarkChanged();
  s.lineType = kept;
  // The pen is now at the end of the marker, so the next Draw must first go back to prevX, prevY.
  s.penState = 2;
}

void Arc(int32_t value) {
  Hpgl2State& s = St();
  WriteAttributes();
  ClosePe();
  if (s.penState != 0) {
    s.needAbsolute = true;
    Plot(s.prevX, s.prevY, false);
  }
  // AA draws only with the pen down, and the move above leaves it up.
  if (!s.drawn) s.out.Put("PD");
  s.drawn = true;
  // Differences below one plotter unit count as zero, so rounding in the transformation does not
  // turn a closed circle into a tiny arc.
  auto zeroed = [](float v) { return std::fabs(v) < 1.0f ? 0.0f : v; };
  float ex = zeroed(s.second.x - s.current.x), ey = zeroed(s.second.y - s.current.y);
  if (ex == 0.0f || ey == 0.0f) {
    if (std::fabs(s.second.x - s.current.x) < 1.0f && std::fabs(s.second.y - s.current.y) < 1.0f) ex = ey = 0.0f;
  }
  const float cx = zeroed(s.reference.x - s.current.x), cy = zeroed(s.reference.y - s.current.y);
  if (cx != 0.0f || cy != 0.0f) {
    const float dot = ex * cx + ey * cy;
    // half is the angle from the chord to the direction of the centre, and the sweep is twice its
    // complement. With start (1000,0), end (0,1000) and centre (0,0) it is 45 degrees, which gives
    // a sweep of 90. A zero dot product, as with equal start and end, gives 180 times 2 = 360.
    const float half =
        dot == 0.0f ? -90.0f : static_cast<float>(std::atan2(ex * cy - cx * ey, dot) * 180.0 / kDoublePi);
    float sweep = (90.0f - half) * 2.0f;
    // Value 1 takes the other way round: 90 becomes -270. A full circle stays at 360, as it would
    // otherwise shrink to nothing.
    if (value == 1 && sweep != 360.0f) sweep -= 360.0f;
    const float radius = std::sqrt(cx * cx + cy * cy);
    // Chord angle in degrees. Up to a radius of 1600 units it is 5; beyond that it falls with the
    // radius, to 2 at 4000, so the segments stay about 140 units long.
    const float chord = std::min(5.0f, 8000.0f / radius);
    s.out.Put("AA");
    s.out.Int(static_cast<int32_t>(s.reference.x));
    s.out.Put(',');
    s.out.Int(static_cast<int32_t>(s.reference.y));
    s.out.Put(',');
    s.out.Real(sweep);
    s.out.Put(',');
    s.out.Real(chord);
    s.out.Put(';');
  }
  s.current = s.second;
  // AA leaves the pen at the end of the arc, so the last position is set by hand to keep the
  // following relative moves right.
  s.prevX = s.lastX = static_cast<int32_t>(s.second.x);
  s.prevY = s.lastY = static_cast<int32_t>(s.second.y);
  s.penState = 0;
}

void Text(int32_t n) {
  Hpgl2State& s = St();
  WriteAttributes();
  ClosePe();
  // After a label penState is 1 and no move is written, so the next label continues where the
  // plotter ended the previous one.
  if (s.penState == 2) {
    s.needAbsolute = true;
    Plot(s.prevX, s.prevY, false);
  }
  const int32_t index = s.charSetIndex >= 0 && s.charSetIndex <= 11 ? s.charSetIndex : 2;
  const FontDef& f = kFonts[s.font];
  const std::array<int32_t, 4> def{kCharSets[index], f.typeface, f.weight, f.posture};
  if (def != s.fontW) {
    ClosePe();
    s.out.Put("SD1,");
    s.out.Int(def[0]);
    s.out.Put(",2,");
    // Kind 2 is the spacing: fixed for font 7, proportional for the others. SS then makes the font
    // just defined the active one.
    s.out.Int(s.font == 7 ? 0 : 1);
    s.out.Put(",5,");
    s.out.Int(def[3]);
    s.out.Put(",6,");
    s.out.Int(def[2]);
    s.out.Put(",7,");
    s.out.Int(def[1]);
    s.out.Put("SS");
    s.fontW = def;
  }
  const float bx = s.second.x - s.current.x, by = s.second.y - s.current.y;
  const float ux = s.reference.x - s.current.x, uy = s.reference.y - s.current.y;
  const float length = std::sqrt(bx * bx + by * by);
  // At most two characters for each command word after the first.
  n = std::clamp(n, 0, 2 * (kCommandWords - 1));
  if (length >= 1.0f && n > 0) {
    const float cross = bx * uy - by * ux;
    // The height is the distance of the reference point from the baseline. SI takes centimetres,
    // and 400 units make one. A baseline of 4000 units with 10 characters and a height of 400
    // gives, with the default factors, a width of 0.67 and a height of 0.5.
    const float h = std::fabs(cross) / length * s.heightFactor / 400.0f;
    const float w = length / static_cast<float>(n) * s.widthFactor / 400.0f;
    if (std::fabs(w - s.siW) > 0.0005f || std::fabs(h - s.siH) > 0.0005f) {
      s.out.Put("SI");
      s.out.Real(w);
      s.out.Put(',');
      s.out.Real(h);
      s.siW = w;
      s.siH = h;
    }
    const float big = std::max(std::fabs(bx), std::fabs(by));
    // DI needs only the ratio of run to rise. Scaling the larger one down to 127 makes the
    // tolerance of 1 below a small angle for long baselines.
    const float k = big > 127.0f ? 127.0f / big : 1.0f;
    const float run = bx * k, rise = by * k;
    if (std::fabs(run - s.diRun) > 1.0f || std::fabs(rise - s.diRise) > 1.0f) {
      s.out.Put("DI");
      s.out.Real(run);
      s.out.Put(',');
      s.out.Real(rise);
      s.diRun = run;
      s.diRise = rise;
    }
    // Extra space as a fraction of the character width; 0.5 gives 0.4. The divisor cannot be zero,
    // because Execute accepts only positive width factors.
    const float es = (0.7f - s.widthFactor) / s.widthFactor;
    if (std::fabs(es - s.esW) > 0.0005f) {
      s.out.Put("ES");
      s.out.Real(es);
      s.esW = es;
    }
    // The tangent of the slant: up vector (100,400) on baseline (4000,0) gives 400000 / 1600000 =
    // 0.25. SL without a value turns the slant off.
    const float slant = cross != 0.0f ? (ux * bx + uy * by) / cross : 0.0f;
    if (std::fabs(slant - s.slW) > 0.0005f) {
      s.out.Put("SL");
      if (std::fabs(slant) >= 0.01f) s.out.Real(slant);
      s.slW = slant;
    }
    // Empties the buffer first when the label might not fit, so that the text and its terminator
    // go out together.
    if (s.out.Count() + n + 6 >= hpgl::kBufferLimit) s.out.Flush();
    s.out.Put("LB");
    const int32_t* chars = &Kernel().words[1];
    for (int32_t i = 0; i < n; ++i) s.out.Put(hpgl::LabelChar(hpgl::PackedChar(chars, i)));
    // Character 7 ends the label; Open declares it as the terminator with DT.
    s.out.Put(7);
  }
  s.penState = 1;
  // The plotter advanced the pen by the width of the text, which the driver does not know, so
  // relative moves are ruled out until the next absolute one.
  s.needAbsolute = true;
  s.current = s.second;
  s.prevX = static_cast<int32_t>(s.second.x);
  s.prevY = static_cast<int32_t>(s.second.y);
}

// Loads count RGB triples from index first onwards. Mode 0 writes nothing and keeps a grey
// percentage for AreaFill, modes 1 and 3 send each colour with PC, and mode 2 ignores the table.
void ColourTable(bool atOpen, const int32_t* triples, int32_t first, int32_t count) {
  Hpgl2State& s = St();
  if (s.mode == 2) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = first + i;
    // The page is white: colours take their paper shade.
    const std::array<int32_t, 3> c = PaperShadeOf(index, triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]);
    const int32_t r = c[0], g = c[1], b = c[2];
    if (s.mode == 0) {
      if (index < 0 || index > s.highestColour) break;
      // The weights add up to 100, so the result is a percentage of black: a shade of
      // (255,255,255) gives 0, (0,0,0) gives 100 and (255,0,0) gives 70.
      s.grey[static_cast<std::size_t>(index)] = 100 - (r * 30 + g * 59 + b * 11) / 255;
    } else {
      if (index < 0 || index > s.highestPen) break;
      if (!atOpen) ClosePe();
      s.out.Put("PC");
      s.out.Int(index);
      s.out.Put(',');
      s.out.Int(r);
      s.out.Put(',');
      s.out.Int(g);
      s.out.Put(',');
      s.out.Int(b);
    }
  }
}

void AreaFill(int32_t value) {
  Hpgl2State& s = St();
  // The second call ends the fill whatever its value: PM2 closes the polygon, FP fills it, and the
  // pen borrowed for a shade is given back.
  if (s.fillType != 0) {
    ClosePe();
    s.out.Put(";PM2FP");
    s.fillType = 0;
    s.penState = 2;
    s.needAbsolute = true;
    if (s.savedPen >= 0) {
      s.pen = s.savedPen;
      s.savedPen = -1;
      MarkChanged();
    }
    return;
  }
  if (s.mode == 2 || value == 0) return;
  int32_t type = 0, option = 0;
  if (value == 1) {
    type = 1;
    if (s.mode == 0 && s.pen > 0) {
      type = 10;
      option = s.grey[static_cast<std::size_t>(std::clamp(s.colour, 0, 255))];
    }
  } else if (value >= 3 && value <= 10) {
    // Values 3 to 10 are raster slots 1 to 8, the same shift by 2 that RasterPattern uses when it
    // defines them.
    type = 11;
    option = value - 2;
  } else if (value >= 128 && value - 127 <= s.highestFill) {
    type = 10;
    // Seven shades per pen: value 143 is 15 above 128, so it takes shade 1 (5 percent) and pen 3.
    // The former pen is kept until the fill ends.
    option = kShades[(value - 128) % 7];
    s.savedPen = s.pen;
    s.pen = (value - 128) / 7 + 1;
  }
  if (type == 0) return;
  s.fillType = type;
  s.fillOption = option;
  s.lineType = 1;
  MarkChanged();
  // The attributes go out here, before Position opens the polygon with PM.
  WriteAttributes();
  ClosePe();
  // Type and option are joined into one number for the comparison: shade 15 is 1015, raster slot 3
  // is 1103.
  if (type * 100 + option != s.fillW) {
    s.out.Put("FT");
    s.out.Int(type);
    if (type > 9) {
      s.out.Put(',');
      s.out.Int(option);
    }
    s.fillW = type * 100 + option;
  }
}

// A user raster pattern. Pattern numbers below 3 (no raster slot) and
// definitions without columns or rows are ignored.
void RasterPattern() {
  Hpgl2State& s = St();
  const KernelState& k = Kernel();
  if (s.mode == 2 || k.wordCount < 4) return;
  // The low 8 bits are the pattern number, and 256 or more means that further cells follow. Head
  // 259 starts pattern 3 (slot 1) and leaves the RF command open; a later head of 3 completes it.
  // Size words are used only by the packet that opens the pattern.
  const int32_t head = IArg(1);
  const int32_t p = head % 256;
  if (p >= 11) return;
  const int32_t columns = std::min(IArg(2), 64), rows = std::min(IArg(3), 64);
  if (!s.patternOpen) {
    if (p < 3 || columns < 1 || rows < 1) return;
    ClosePe();
    s.out.Put("RF");
    s.out.Int(p - 2);
    s.out.Put(',');
    s.out.Int(columns);
    s.out.Put(',');
    s.out.Int(rows);
    s.patternOpen = true;
    s.patternCells = columns * rows;
  }
  // patternCells counts down across packets, so surplus cells are dropped. A cell that names no
  // available pen becomes pen 1.
  for (int32_t i = 4; i < k.wordCount && s.patternCells > 0; ++i, --s.patternCells) {
    int32_t cell = IArg(i);
    if (cell > s.highestPen || cell < 0) cell = 1;
    s.out.Put(',');
    s.out.Int(cell);
  }
  if (head < 256) {
    s.out.Put(';');
    s.patternOpen = false;
  }
}

void PageControl(int32_t value) {
  Hpgl2State& s = St();
  // Plain HP-GL/2 advances the page with PG. In PCL framing the driver leaves HP-GL/2 with %0A,
  // sends a form feed and enters again with %0B; value 255 ends the job with a printer reset
  // instead.
  if (!s.pcl) {
    Plot(0, 0, false);
    s.out.Put(';');
    // The semicolon just written has already ended any PE list.
    s.peOpen = false;
    if (value == 255) s.out.Put("SP");
    s.out.Put("PG;");
  } else {
    ClosePe();
    s.out.Put(kEsc);
    s.out.Put("%0A");
    if (value < 255) {
      s.out.Put(12);
      s.out.Put(kEsc);
      s.out.Put("%0B");
    } else {
      s.out.Put(kEsc);
      s.out.Put('E');
    }
  }
  // Forgetting the written values makes the next page send its pen, line and fill attributes
  // again.
  s.penW = s.fillW = s.lineTypeW = -1;
  s.lineWidthW = s.dashW = -1.0f;
  s.changed = true;
  s.out.Put(13);
  s.out.Put(10);
  s.out.Flush();
}

void Picture(int32_t operand) {
  Hpgl2State& s = St();
  // A nonzero operand opens a picture with default attributes; zero closes it, lifting the pen and
  // flushing the output.
  if (operand >= 1) {
    if (!s.transformCurrent) Transform();
    s.lineType = 1;
    s.dash = 1.0f;
    s.pen = 1;
    s.colour = 1;
    s.lineWidth = kNominalWidth;
    s.changed = true;
    s.needAbsolute = true;
  } else {
    ClosePe();
    if (s.drawn) s.out.Put("PU;");
    s.drawn = false;
    s.out.Flush();
  }
}

void Execute() {
  Hpgl2State& s = St();
  // Bits 0 to 3 are the kind, bits 4 to 7 the sub-kind and the rest the value. Word 0x0308 is kind
  // 8, sub 0, value 3: a marker of type 3. The unsigned shift keeps the value from being negative.
  const int32_t word = IArg(0);
  const int32_t kind = word & 15, sub = (word & 255) / 16,
                value = static_cast<int32_t>(static_cast<uint32_t>(word) >> 8);
  switch (kind) {
    case 4:
      switch (sub) {
        case 6: {
          int32_t size = static_cast<int32_t>(Arg(1) * s.unit);
          s.markerSize = size < 5 ? 80 : size;
          break;
        }
        case 7:
          s.widthFactor = Arg(1) > 0.0f ? Arg(1) : s.widthFactor;
          s.heightFactor = Arg(2);
          break;
        case 8:
        case 9:
          s.vxe = Arg(1), s.vxo = Arg(2), s.vye = Arg(3), s.vyo = Arg(4);
          // The viewport is only noted; Device recomputes the factors when a point next needs
          // them.
          s.transformCurrent = false;
          break;
        case 10:
        case 11:
          if (Arg(1) != 0.0f && Arg(3) != 0.0f) {
            s.wxe = Arg(1), s.wxo = Arg(2), s.wye = Arg(3), s.wyo = Arg(4);
          }
          Transform();
          break;
        default: break;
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
          const int32_t style = value % 10;
          // Styles 0 to 2 have no pattern length, so their upper digits are dropped: 152 becomes
          // 2.
          s.lineType = style <= 2 ? style : value;
          if (style == 2) s.lineTypeW = -1;
          MarkChanged();
          break;
        }
        case 4: PageControl(value); break;
        case 8:
        case 9: Arc(value); break;
        case 11: AreaFill(value); break;
        case 12: s.charSetIndex = value; break;
        case 13: s.font = value > 7 ? 0 : value; break;
        default: break;
      }
      break;
    case 10: Picture(static_cast<int32_t>(static_cast<uint32_t>(word) >> 4)); break;
    case 11:
      if (sub == 0) {
        const int32_t a = IArg(1);
        // The two limits differ in mode 0: index 5 gives pen 1 but colour 5, which picks the grey
        // of a solid fill.
        s.pen = a > s.highestPen || a < 0 ? 1 : a;
        s.colour = a > s.highestColour || a < 0 ? 1 : a;
        MarkChanged();
      } else if (sub == 1) {
        // Word 1 is the first index and the triples start at word 2; the division drops an
        // incomplete triple.
        const int32_t count = (Kernel().wordCount - 2) / 3;
        ColourTable(false, &Kernel().words[2], IArg(1), count);
      } else if (sub == 2) {
        RasterPattern();
      }
      break;
    case 12:
      if (sub == 1) s.bank = value >> 2;
      if (sub == 2) {
        // The value counts tenths of the nominal width: 25 gives 0.5 mm, below 10 gives the
        // nominal width, and 5 mm is the upper limit.
        s.lineWidth =
            value / 10 == 0 ? kNominalWidth : std::min(kNominalWidth * static_cast<float>(value) / 10.0f, 5.0f);
        MarkChanged();
      }
      if (sub == 3) {
        s.dash = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
        MarkChanged();
      }
      break;
    default: break;
  }
}

void Open() {
  KernelState& k = Kernel();
  const int32_t descriptor = hpgl::OutputDescriptor(k.params[1], k.params[7]);
  const int32_t charSet = k.params[3] & 0xFF;
  const int32_t paper = k.params[8], framing = k.params[9], sizeCode = k.params[10], mode = k.params[11];
  const int32_t paperW = k.params[12], paperH = k.params[13], portrait = k.params[14];
  ResetHpgl2State();
  Hpgl2State& s = St();
  s.out.Reset(descriptor);
  s.charSetIndex = charSet;
  s.pcl = framing == 0;
  s.paper = paper;
  s.mode = mode >= 0 && mode <= 3 ? mode : 0;
  s.portrait = portrait > 0;
  int32_t w = 11200, h = 7800;
  if (paperW > 0 && paperH > 0) {
    // 40 units make a millimetre, and 600 units (15 mm) are taken off each dimension: 210 gives
    // (1050 - 75) * 8 = 7800.
    w = (paperW * 5 - 75) * 8;
    h = (paperH * 5 - 75) * 8;
  } else if (sizeCode == 10) {
    w = 46080, h = 33200;
  } else if (sizeCode == 1) {
    w = 32160, h = 22280;
  } else if (sizeCode == 2) {
    w = 23320, h = 15320;
  } else if (sizeCode == 3) {
    w = s.mode == 2 ? 15320 : 16000, h = s.mode == 2 ? 11440 : 11200;
  } else if (s.mode == 2) {
    w = 10440;
  }
  w = std::max(w, 8);
  h = std::max(h, 8);
  s.width = static_cast<float>(w);
  s.height = static_cast<float>(h);
  // The shorter side is the unit, so normalized coordinates 0 to 1 span it and may run past 1
  // along the longer side.
  s.unit = std::min(s.width, s.height);
  const float S = s.unit;
  // DeviceData hands these out from index 1. Entries 1 and 2 are the page sides in units of S,
  // swapped for portrait; entry 4 is S in metres, 0.195 for 7800.
  s.reals = {0.0f,
             s.portrait ? s.height / S : s.width / S,
             s.portrait ? s.width / S : s.height / S,
             10000.0f,
             S / 40000.0f,
             1.0f / S,
             5.0f};
  if (s.pcl) {
    s.out.Put(kEsc);
    s.out.Put('E');
    s.out.Put(kEsc);
    // The paper the page size asks for (A4 when none is given); a page
    // larger than A3 has no PCL paper code and is printed on the paper the
    // printer holds.
    const PaperSheet sheet =
        paperW > 0 && paperH > 0 ? PaperSheetOf(static_cast<float>(paperW), static_cast<float>(paperH)) : PaperSheet{};
    const int32_t code = paperW > 0 && paperH > 0 ? sheet.pcl : 26;
    // Lower-case letters chain the PCL parameters into a single sequence, which the capital E
    // ends.
    s.out.Put("&l");
    if (code > 0) {
      s.out.Int(code);
      s.out.Put('a');
    }
    s.out.Put(s.portrait ? '0' : '1');
    s.out.Put('o');
    s.out.Put(s.paper == 0 ? '1' : '2');
    s.out.Put("h0E");
    s.out.Put(kEsc);
    s.out.Put("*p0x0Y");
    s.out.Put(kEsc);
    s.out.Put("*c");
    // Size of the picture frame in decipoints: 720 per inch against 1016 plotter units gives
    // 0.709. A side of 7800 units becomes 5530 plus a margin of 180.
    s.out.Int(static_cast<int32_t>(S * s.reals[1] * 0.709f + 0.5f) + 180);
    s.out.Put('x');
    s.out.Int(static_cast<int32_t>(S * s.reals[2] * 0.709f + 0.5f) + 180);
    s.out.Put("y0T");
    s.out.Put(kEsc);
    s.out.Put("%0B");
  }
  s.out.Put("IN");
  // IP after the rotation sets P1 and P2 again for the turned page.
  if (!s.pcl && s.portrait) s.out.Put("RO90;IP;");
  if (s.mode == 0) {
    s.highestPen = 1, s.highestColour = 255, s.highestFill = 7;
  } else {
    s.out.Put("NP");
    s.out.Int(s.mode == 2 ? 8 : 256);
    s.highestPen = s.mode == 2 ? 7 : 255;
    s.highestColour = s.highestPen;
    s.highestFill = s.mode == 2 ? 0 : 49;
  }
  if (s.mode != 2) s.out.Put("TR0AC");
  s.out.Put(";DT");
  s.out.Put(7);
  if (s.mode != 2) ColourTable(true, &kDefaultColours[0][0], 0, 8);
  s.out.Flush();
  k.params[4] = 0;
  k.params[5] = 0;
  k.params[6] = s.mode == 2 ? 1 : 1033;
}

void DeviceData() {
  KernelState& k = Kernel();
  Hpgl2State& s = St();
  std::array<int32_t, 25> items{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1, 0, 0, 0, 0, 1, 8, 0, 0, 0};
  constexpr int32_t kByMode[4][4] = {{3, 1, 1, 1}, {3, 0, 255, 1}, {1, 0, 7, 0}, {3, 1, 255, 1}};
  // The entries that depend on the mode replace items 16 to 19. The index is valid because Open
  // reduces every other mode to 0.
  for (int i = 0; i < 4; ++i) items[static_cast<std::size_t>(16 + i)] = kByMode[s.mode][i];
  const int32_t ni = std::clamp(k.params[1], 0, 24), nr = std::clamp(k.params[3], 0, 6);
  for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)];
  for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = s.reals[static_cast<std::size_t>(i)];
}

void Escape() {
  KernelState& k = Kernel();
  Hpgl2State& s = St();
  // Raw data may draw, so pending attributes go out first and the PE list is closed; otherwise the
  // data would be taken as coordinates. Afterwards the pen may be anywhere, hence the absolute
  // move.
  WriteAttributes();
  ClosePe();
  if (k.params[1] == 2324 && k.params[2] > 0) {
    const int32_t n = std::min(k.params[2], kCommandWords - 1);
    for (int32_t i = 1; i <= n; ++i) s.out.Put(k.words[static_cast<std::size_t>(i)]);
    s.out.Flush();
  }
  s.penState = 2;
  s.needAbsolute = true;
}

void Inquiry() {
  // Reduces the inquiry number to 64 to 127, so that 1, 65 and 129 all reach DeviceData.
  switch (Kernel().inquiry % 64 + 64) {
    case 64: Open(); break;
    case 65: DeviceData(); break;
    case 71: St().out.Flush(); break;
    case 73: Escape(); break;
    default: break;
  }
}

}  // namespace

void DRHPG2(int32_t& code) {
  if (code == kDriverExecute) Execute();
  if (code == kDriverInquiry) Inquiry();
}

void ResetHpgl2State() { Store::Reset(); }

}  // namespace korvel
