// Pie charts: the circle, the segment values with their rounded
// percentages, the options by name, and the drawing of one segment with its
// label inside the segment or outside with a leader arrow.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/constants.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

constexpr std::size_t kLabelMost = 120;
constexpr std::size_t kOptionText = 20;

constexpr std::string_view kOptions =
    "INS   ROT   EXP   BOXDI ARROW ANG   JUS   DAT   PER   PRE   TEXTCOBOXCO FRAMECTEXTBOFRAMEBSUM   OUTLINPIEDI "
    "ARRCOLSEGBLADFORM PFORM TEXTJUDEF   ARRLENBOXWI ARRSIZBOXPOS";

struct Vec {
  float x = 0.0f, y = 0.0f;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(float s, Vec a) { return {s * a.x, s * a.y}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
float Length(Vec a) { return std::hypot(a.x, a.y); }

void G6PINI() {
  PieState& pie = Presentation().pie;
  if (pie.flag == 0) {
    pie.count = 0;
    pie.scale = 0.0f;
  }
  pie.options = PieOptions{};
  pie.flag = 1;
}

void Initialise() {
  if (Presentation().pie.flag == 0) G6PINI();
}

int32_t CurrentColour() {
  std::array<int32_t, 5> ints{};
  std::array<float, 1> reals{};
  DATATR(ints, 5, reals, 0);
  return ints[4];
}

// The part of OPTION after its first blank, cut at 20 characters; an
// option without a blank leaves TEXT as it is.
void OptionText(std::string_view option, std::string& text) {
  const std::size_t blank = option.find(' ');
  if (blank == std::string_view::npos) return;
  text = std::string(option.substr(blank + 1, kOptionText));
}

// Appends PIECE to LABEL without passing 120 characters.
void Append(std::string& label, std::string_view piece) {
  if (label.size() >= kLabelMost) return;
  label += piece.substr(0, kLabelMost - label.size());
}

// A number of the label: the formatted text from its first character, but
// at least the last WIDTH characters of the field.
std::string Number(float value, NumberFormat format) {
  std::string text = G6LFMT(value, format.kind, format.width, format.decimals);
  if (text.size() > 20) text = text.substr(text.size() - 20);
  if (format.width > 0 && text.size() < static_cast<std::size_t>(std::min(format.width, 20)))
    text.insert(0, static_cast<std::size_t>(std::min(format.width, 20)) - text.size(), ' ');
  return text;
}

NumberFormat Automatic(float value) {
  NumberFormat f;
  NICFMT(value, value, value, f.kind, f.width, f.decimals);
  return f;
}

// The box corners (page), counter-clockwise from the first.
using Box = std::array<Vec, 4>;

// Distance from C of the point of segment P-Q nearest to it.
float NearestDistance(Vec c, Vec p, Vec q) {
  const Vec d = q - p;
  const float l2 = Dot(d, d);
  float t = l2 > 0.0f ? Dot(c - p, d) / l2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return Length(p + t * d - c);
}

// Where an upright box of BW x BH sits with the middle of its near side at
// P: DIRECTION the axis direction a (a unit vector along x or y).
struct Upright {
  Vec low;  // lower left corner
  Vec nearA, nearB;
};
Upright UprightAt(Vec p, Vec a, float bw, float bh) {
  Upright u;
  if (std::fabs(a.x) > 0.5f) {
    u.low = a.x > 0.0f ? Vec{p.x, p.y - bh / 2.0f} : Vec{p.x - bw, p.y - bh / 2.0f};
    const float x = a.x > 0.0f ? p.x : p.x;
    u.nearA = {x, p.y - bh / 2.0f};
    u.nearB = {x, p.y + bh / 2.0f};
  } else {
    u.low = a.y > 0.0f ? Vec{p.x - bw / 2.0f, p.y} : Vec{p.x - bw / 2.0f, p.y - bh};
    u.nearA = {p.x - bw / 2.0f, p.y};
    u.nearB = {p.x + bw / 2.0f, p.y};
  }
  return u;
}

// The least t in [LO, HI] for which CLEAR(t) holds, CLEAR being false at LO
// and true at HI.
template <typename F>
float LeastClear(float lo, float hi, F clear) {
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (clear(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// The largest s at which |P + s r| = RHO (the corner leaves the circle
// going along r); false when the line never meets the circle.
bool CircleExit(Vec p, Vec r, float rho, float& s) {
  const float b = Dot(p, r);
  const float disc = b * b - (Dot(p, p) - rho * rho);
  if (disc < 0.0f) return false;
  s = -b + std::sqrt(disc);
  return true;
}

// Slides the box corners (relative to the centre) along R until the
// corner farthest out lies on the circle RHO.
bool SlideToCircle(std::array<Vec, 4>& corners, Vec r, float rho) {
  float shift = 0.0f;
  bool first = true;
  for (const Vec& c : corners) {
    float s = 0.0f;
    if (!CircleExit(c, r, rho, s)) return false;
    if (first || s < shift) shift = s;
    first = false;
  }
  for (Vec& c : corners) c = c + shift * r;
  return true;
}

// Places the upright inside box; CORNERS relative to the segment's centre.
bool UprightInside(float radius, float d1, float a0, float w, Vec u, float bw, float bh, std::array<Vec, 4>& corners) {
  const float rho = radius - d1;
  corners = {Vec{-bw / 2.0f, -bh / 2.0f}, Vec{bw / 2.0f, -bh / 2.0f}, Vec{bw / 2.0f, bh / 2.0f},
             Vec{-bw / 2.0f, bh / 2.0f}};
  const Vec k{u.x >= 0.0f ? bw / 2.0f : -bw / 2.0f, u.y >= 0.0f ? bh / 2.0f : -bh / 2.0f};
  if (!(std::fabs(Cross(u, k)) < rho)) return false;
  if (!SlideToCircle(corners, u, rho)) return false;
  for (const Vec& c : corners)
    if (Dot(c, u) < d1) return false;
  if (w >= kSinglePi) return true;
  const float a1 = a0 + w;
  const Vec inner0{-std::sin(a0), std::cos(a0)}, inner1{std::sin(a1), -std::cos(a1)};
  const Vec along0{std::cos(a0), std::sin(a0)}, along1{std::cos(a1), std::sin(a1)};
  bool corrected0 = false, corrected1 = false;
  for (int pass = 0; pass < 4; ++pass) {
    float least0 = 1e30f, least1 = 1e30f;
    for (const Vec& c : corners) {
      least0 = std::min(least0, Dot(c, inner0));
      least1 = std::min(least1, Dot(c, inner1));
    }
    const bool short0 = least0 < 0.99f * d1, short1 = least1 < 0.99f * d1;
    if (!short0 && !short1) return true;
    if ((short0 && corrected1) || (short1 && corrected0) || (short0 && short1)) return false;
    const Vec normal = short0 ? inner0 : inner1;
    const Vec along = short0 ? along0 : along1;
    const float shortfall = d1 - (short0 ? least0 : least1);
    for (Vec& c : corners) c = c + shortfall * normal;
    // Back along the bounding radius to the circle: first inward as far
    // as needed, then outward until the outermost corner touches.
    for (Vec& c : corners) c = c - (2.0f * radius) * along;
    if (!SlideToCircle(corners, along, rho)) return false;
    (short0 ? corrected0 : corrected1) = true;
  }
  return false;
}

}  // namespace

void DEFPIE(float X, float Y, float R) {
  G6ENTR(660);
  PieState& pie = Presentation().pie;
  pie.x = X;
  pie.y = Y;
  pie.radius = R;
  G6EXIT();
}

void PIEDEF(std::span<const float> VALUES, int32_t N) {
  G6ENTR(665);
  Initialise();
  G6ARGN(2);
  const int32_t n = G6ICHK(N, 1, 30);
  PieState& pie = Presentation().pie;
  pie.count = n;
  float sum = 0.0f;
  auto value = [&](int32_t i) {
    return static_cast<std::size_t>(i) < VALUES.size() ? std::fabs(VALUES[static_cast<std::size_t>(i)]) : 0.0f;
  };
  for (int32_t i = 0; i < n; ++i) sum += value(i);
  if (sum < Presentation().tiny) {
    pie.count = 0;
    G6ARGN(1);
    G6ERR(113, 0);
    G6EXIT();
    return;
  }
  pie.scale = sum / kSingleTwoPi;
  pie.bounds[0] = 0.0f;
  for (int32_t k = 1; k < n; ++k)
    pie.bounds[static_cast<std::size_t>(k)] = pie.bounds[static_cast<std::size_t>(k - 1)] + value(k - 1) / pie.scale;
  pie.bounds[static_cast<std::size_t>(n)] = kSingleTwoPi;

  // The automatic data format: the widest any value needs.
  NumberFormat automatic{0, 0, 0};
  for (int32_t i = 0; i < n; ++i) {
    const NumberFormat f = Automatic(value(i));
    automatic.kind = std::max(automatic.kind, f.kind);
    automatic.width = std::max(automatic.width, f.width);
    automatic.decimals = std::max(automatic.decimals, f.decimals);
  }
  Presentation().pie.automaticFormat = automatic;

  const int32_t decimals = pie.options.percentFormat.decimals;
  const float power = std::pow(10.0f, static_cast<float>(decimals));
  std::array<int64_t, 31> whole{}, rest{};
  int64_t total = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const float x = value(i - 1) / sum * 100.0f * power;
    whole[static_cast<std::size_t>(i)] = static_cast<int64_t>(x + 0.5f);
    rest[static_cast<std::size_t>(i)] =
        static_cast<int64_t>((x - static_cast<float>(whole[static_cast<std::size_t>(i)])) * 1000.0f);
    total += whole[static_cast<std::size_t>(i)];
  }
  if (pie.options.sum) {
    const int64_t d = total - static_cast<int64_t>(std::lround(100.0f * power));
    const int64_t s = d >= 0 ? 1 : -1;
    for (int64_t step = 0; step < (d < 0 ? -d : d); ++step) {
      int32_t chosen = 0;
      int64_t best = 10000;
      for (int32_t k = 1; k <= n; ++k) {
        const int64_t key = s * rest[static_cast<std::size_t>(k)];
        if (key < 10000 && key < best) {
          best = key;
          chosen = k;
        }
      }
      if (chosen == 0) chosen = 1;
      whole[static_cast<std::size_t>(chosen)] -= s;
      rest[static_cast<std::size_t>(chosen)] = s * 10000;
    }
  }
  for (int32_t i = 1; i <= n; ++i)
    pie.percent[static_cast<std::size_t>(i)] = static_cast<float>(whole[static_cast<std::size_t>(i)]) / power;
  G6EXIT();
}

void PIESET(std::string_view OPTION, std::span<const int32_t> IVAL, std::span<const float> RVAL) {
  G6ENTR(666);
  Initialise();
  const int32_t option = G6OPTN(kOptions, 28, OPTION, 6);
  if (option == 0) {
    G6ARGN(1);
    G6ERR(682, -1);
    G6EXIT();
    return;
  }
  auto I = [&](std::size_t k) { return k < IVAL.size() ? IVAL[k] : 0; };
  auto R = [&](std::size_t k) { return k < RVAL.size() ? RVAL[k] : 0.0f; };
  auto Check = [&](int32_t low, int32_t high) {
    G6ARGN(2);
    return G6ICHK(I(0), low, high);
  };
  auto Flag = [&]() { return Check(0, 1) == 1; };
  PieState& pie = Presentation().pie;
  PieOptions& o = pie.options;
  switch (option) {
    case 1: o.inside = Check(0, 2); break;
    case 2: o.rotate = Flag(); break;
    case 3: o.explode = Flag() ? R(0) : 0.0f; break;
    case 4: o.boxMargin = R(0); break;
    case 5: o.arrow = Check(0, 2); break;
    case 6:
      o.angleMode = Check(0, 3);
      o.angle = R(0);
      break;
    case 7:
      o.justify = Flag();
      o.justifyDistance = R(0);
      break;
    case 8:
      o.showData = Flag();
      OptionText(OPTION, o.dataText);
      break;
    case 9:
      o.showPercent = Flag();
      OptionText(OPTION, o.percentText);
      break;
    case 10: OptionText(OPTION, o.prefix); break;
    case 11: o.textColour = Check(-1, 32767); break;
    case 12: o.boxColour = Check(-8191, 32767); break;
    case 13: o.frameColour = Check(-1, 32767); break;
    case 14: o.textBox = Flag(); break;
    case 15: o.frameBox = Flag(); break;
    case 16: o.sum = Flag(); break;
    case 17: o.outline = Check(-1, 32767); break;
    case 18:
      if (I(0) != 2) o.innerDistance = R(0);
      if (I(0) != 1) o.outerDistance = R(0);
      break;
    case 19: o.arrowColour = Check(-1, 32767); break;
    case 20: o.segmentBlanking = Flag(); break;
    case 21:
      o.dataFormat.kind = Check(0, 3);
      if (o.dataFormat.kind >= 1) o.dataFormat.width = I(1);
      if (o.dataFormat.kind >= 2) o.dataFormat.decimals = I(2);
      break;
    case 22: {
      const int32_t kind = Check(0, 3);
      if (kind == 0) {
        o.percentFormat = NumberFormat{2, 3, 1};
      } else {
        G6ARGN(2);
        const int32_t decimals = kind == 1 ? 0 : G6ICHK(I(2), 0, 4);
        o.percentFormat = NumberFormat{kind, I(1), decimals};
      }
      break;
    }
    case 23: {
      const int32_t j = Check(0, 5);
      o.textJustify = j == 0 ? 2 : j;
      break;
    }
    case 24:
      pie.flag = 2;
      G6PINI();
      break;
    case 25:
      o.arrowMode = std::max(Check(0, 3) - 1, 0);
      o.arrowLength1 = R(0);
      o.arrowLength2 = R(1);
      break;
    case 26:
      o.boxWidthMode = Check(0, 2);
      o.boxWidth = R(0);
      break;
    case 27: o.arrowSize = R(0) > 0.0f ? R(0) : 0.3f; break;
    case 28: o.boxPosition = Check(0, 2); break;
    default: break;
  }
  G6EXIT();
}

namespace {

enum class Place { None, Inside, Outside };

// One segment as it is drawn: its angles and polygon, its label and the
// label's box, and where the box goes.
struct Segment {
  PieOptions o;
  int32_t colour = 0;
  float radius = 0.0f;
  Vec centre{};

  // The angles, the middle radius's direction U (V across it) and the
  // exploded centre C.
  float a0 = 0.0f, a1 = 0.0f, w = 0.0f, m = 0.0f;
  Vec u{}, v{}, c{};

  // The polygon about the exploded centre.
  std::array<float, 84> xs{}, ys{};
  int32_t npts = 0;

  // The label.
  std::string label;
  std::string_view shown;
  bool hasLabel = false;

  // The label box: character height and size, text width and lines,
  // margin, box size, distances to the circle, and the leader's unit.
  char escape = ' ';
  float h = 0.0f, q = 0.0f;
  float width = 0.0f;
  int32_t lines = 1;
  float b = 0.0f, textHeight = 0.0f, bw = 0.0f, bh = 0.0f, d1 = 0.0f, d2 = 0.0f, e = 0.0f;
  float savedRotation = 0.0f, savedH = 0.0f, savedV = 0.0f;

  // Where the label goes.
  Place place = Place::None;
  Box box{};                 // corners on the page
  bool alongRadius = false;  // the box lies along the middle radius
  float nearEnd = 0.0f;      // its end nearer the centre (along the radius)
  Vec anchor{}, bend{}, boxPoint{}, axis{};
  float lr = 0.0f, la = 0.0f;
};

// 1. The angles of segment K.
void SegmentAngles(Segment& s, const PieState& pie, int32_t k) {
  const PieOptions& o = s.o;
  const float start = o.angle * kSinglePi / 180.0f;
  const float first = pie.bounds[1] - pie.bounds[0];
  const float base = o.angleMode == 2 ? start - first / 2.0f : o.angleMode == 3 ? start - first : start;
  s.a0 = base + pie.bounds[static_cast<std::size_t>(k - 1)];
  s.a1 = base + pie.bounds[static_cast<std::size_t>(k)];
  s.w = s.a1 - s.a0;
  s.m = 0.5f * (s.a0 + s.a1);
  s.u = Vec{std::cos(s.m), std::sin(s.m)};
  s.v = Vec{-s.u.y, s.u.x};
}

// 2. The segment polygon about the exploded centre, leaving room for the
// label box's corners as a hole of a hatched segment.
void SegmentPolygon(Segment& s, int32_t flag) {
  s.c = s.centre + s.o.explode * s.u;
  const int32_t most = (flag < 0 && s.o.textBox) ? 76 : 80;
  G6ARCP(s.c.x, s.c.y, s.radius, s.a0, s.w, most, s.xs.data(), s.ys.data(), s.npts);
}

// 3. The label text: the caller's text, the prefix, the value and the
// percentage with their units.
void LabelText(Segment& s, const PieState& pie, std::string_view text, int32_t k) {
  const PieOptions& o = s.o;
  s.label = std::string(G6TRIM(text));
  Append(s.label, o.prefix);
  if (o.showData) {
    const float value = s.w * pie.scale;
    NumberFormat format = o.dataFormat;
    if (format.kind == 0) format = pie.automaticFormat.kind > 0 ? pie.automaticFormat : Automatic(value);
    Append(s.label, Number(value, format));
    Append(s.label, o.dataText);
  }
  if (o.showPercent) {
    Append(s.label, Number(pie.percent[static_cast<std::size_t>(k)], o.percentFormat));
    Append(s.label, o.percentText);
  }
  s.shown = G6TRIM(s.label);
  s.hasLabel = !s.shown.empty();
}

// 4. The label box from the character attributes; a box width taken from
// the first label is kept for the others.
void MeasureLabel(Segment& s) {
  std::array<int32_t, 2> ints{};
  std::array<float, 10> chars{};
  DATCHR(ints, 2, chars, 10);
  s.escape = static_cast<char>(ints[1] & 0xFF);
  s.h = chars[1];
  s.q = chars[3];
  s.savedRotation = chars[7];
  s.savedH = chars[8];
  s.savedV = chars[9];
  const float h = s.h, q = s.q;
  s.width = 0.0f;
  s.lines = 1;
  if (s.hasLabel) DATCXC(s.shown, s.width, s.lines);
  s.lines = std::max(s.lines, 1);
  if (s.hasLabel) {
    PieOptions& live = Presentation().pie.options;
    if (live.boxWidthMode == 2) {
      s.width = std::max(s.width, live.boxWidth);
    } else if (live.boxWidthMode == 1) {
      live.boxWidthMode = 2;
      live.boxWidth = s.width;
    }
  }
  const PieOptions& o = s.o;
  s.b = o.boxMargin * h;
  s.textHeight = h * static_cast<float>(s.lines - 1) + q * h;
  s.bw = s.width + 2.0f * s.b;
  s.bh = s.textHeight + 2.0f * s.b;
  s.d1 = std::max(o.innerDistance, 0.01f) * h;
  s.d2 = std::max(o.outerDistance, 0.01f) * h;
  s.e = std::min(h, s.d2) / 8.0f;
}

// The box inside the segment: along the middle radius as far out as the
// circle allows (rotated labels), or upright; the place stays None when it
// does not fit.
void PlaceInside(Segment& s) {
  const float radius = s.radius, d1 = s.d1, bw = s.bw, bh = s.bh, w = s.w;
  if (s.o.rotate) {
    const float rho = radius - d1;
    if (!(bh / 2.0f < rho)) return;
    const float x0 = std::sqrt(rho * rho - (bh / 2.0f) * (bh / 2.0f)) - bw;
    bool fits = true;
    if (w >= kSinglePi) {
      fits = x0 >= d1;
    } else {
      const float r = std::hypot(x0, bh / 2.0f);
      const float phi = std::atan2(bh / 2.0f, x0);
      fits = r >= d1 && r * std::sin(w / 2.0f - phi) >= d1;
    }
    if (fits) {
      s.place = Place::Inside;
      s.alongRadius = true;
      s.nearEnd = x0;
    }
    return;
  }
  std::array<Vec, 4> corners{};
  if (!UprightInside(radius, d1, s.a0, w, s.u, bw, bh, corners)) return;
  s.place = Place::Inside;
  Vec low = corners[0];
  for (const Vec& corner : corners) low = Vec{std::min(low.x, corner.x), std::min(low.y, corner.y)};
  const Vec l = s.c + low;
  s.box = {l, l + Vec{bw, 0.0f}, l + Vec{bw, bh}, l + Vec{0.0f, bh}};
}

// Whether the upright box at the end of a leader of LENGTHRADIAL along the
// middle radius, then LENGTHAXIS along the axis, keeps RHO from the centre.
bool ClearAt(const Segment& s, float rho, float lengthRadial, float lengthAxis) {
  const Vec p = s.anchor + lengthRadial * s.u + lengthAxis * s.axis;
  const Upright up = UprightAt(p, s.axis, s.bw, s.bh);
  return NearestDistance(s.c, up.nearA, up.nearB) >= rho;
}

// Leaders of justified labels: the boxes end in a column at the
// justification distance (or just outside the circle).
void JustifiedLeader(Segment& s) {
  const PieOptions& o = s.o;
  const float e = s.e;
  const float jus = std::fabs(o.justifyDistance);
  const float column = jus > s.radius ? jus : s.radius + 8.0f * e;
  const float ua = Dot(s.u, s.axis);
  const float reachA = Dot(s.anchor - s.centre, s.axis);
  if (o.arrowMode == 0) {
    s.lr = o.arrowLength1 > 0.0f ? o.arrowLength1 : 6.0f * e;
    s.la = column - Dot(s.anchor + s.lr * s.u - s.centre, s.axis);
    if (s.la <= 0.0f) {
      s.lr = ua > 1e-6f ? (column - reachA) / ua : 0.0f;
      s.lr = std::max(s.lr, 0.0f);
      s.la = 0.0f;
    }
  } else {
    s.la = o.arrowLength1 > 0.0f ? o.arrowLength1 : 2.0f * e;
    s.lr = ua > 1e-6f ? (column - s.la - reachA) / ua : -1.0f;
    if (s.lr < 0.0f) {
      s.lr = 0.0f;
      s.la = std::max(column - reachA, 0.0f);
    }
  }
}

// Leaders that are as short as keeps the box clear of the circle RHO:
// along the radius first (mode 0), or along the axis first; FAR the
// longest leader tried.
void ShortestLeader(Segment& s, float rho, float far) {
  const PieOptions& o = s.o;
  auto clearAt = [&](float lengthRadial, float lengthAxis) { return ClearAt(s, rho, lengthRadial, lengthAxis); };
  if (o.arrowMode == 0) {
    const float nominal = o.arrowLength1 > 0.0f ? o.arrowLength1 : 6.0f * s.e;
    if (clearAt(nominal, 0.0f)) {
      s.lr = clearAt(0.0f, 0.0f) ? 0.0f : LeastClear(0.0f, nominal, [&](float t) { return clearAt(t, 0.0f); });
      s.la = 0.0f;
    } else {
      s.lr = nominal;
      const float lr = s.lr;
      s.la = clearAt(lr, far) ? LeastClear(0.0f, far, [&](float t) { return clearAt(lr, t); }) : far;
    }
  } else {
    const float nominal = o.arrowLength1 > 0.0f ? o.arrowLength1 : 2.0f * s.e;
    if (clearAt(0.0f, nominal)) {
      s.la = clearAt(0.0f, 0.0f) ? 0.0f : LeastClear(0.0f, nominal, [&](float t) { return clearAt(0.0f, t); });
      s.lr = 0.0f;
    } else {
      s.la = nominal;
      const float la = s.la;
      s.lr = clearAt(far, la) ? LeastClear(0.0f, far, [&](float t) { return clearAt(t, la); }) : far;
    }
  }
}

// An upright box outside the circle, beside it (on the x axis) or above or
// below it, at the end of a leader from the segment's edge.
void PlaceOutside(Segment& s) {
  const PieOptions& o = s.o;
  const Vec u = s.u;
  bool beside = o.boxPosition == 0 || (o.boxPosition == 2 && std::fabs(u.x) >= std::fabs(u.y));
  s.axis = beside ? Vec{u.x >= 0.0f ? 1.0f : -1.0f, 0.0f} : Vec{0.0f, u.y >= 0.0f ? 1.0f : -1.0f};
  s.anchor = s.c + s.radius * u;
  const float rho = s.radius + s.d2;
  const float far = 4.0f * (s.radius + s.bw + s.bh) + 1.0f;
  if (o.arrowMode == 2) {
    s.lr = std::max(o.arrowLength1, 0.0f);
    s.la = std::max(o.arrowLength2, 0.0f);
  } else if (o.justify) {
    JustifiedLeader(s);
  } else {
    ShortestLeader(s, rho, far);
  }
  s.bend = s.anchor + s.lr * u;
  s.boxPoint = s.bend + s.la * s.axis;
  const Upright up = UprightAt(s.boxPoint, s.axis, s.bw, s.bh);
  s.box = {up.low, up.low + Vec{s.bw, 0.0f}, up.low + Vec{s.bw, s.bh}, up.low + Vec{0.0f, s.bh}};
}

// 5 to 7. Where the label goes: inside when asked and it fits, else
// outside unless only inside is allowed; a rotated label's box lies along
// the middle radius.
void PlaceLabel(Segment& s) {
  const PieOptions& o = s.o;
  if (s.hasLabel && (o.inside == 1 || o.inside == 2)) {
    PlaceInside(s);
    if (s.place == Place::None && o.inside == 1) s.place = Place::Outside;
  } else if (s.hasLabel) {
    s.place = Place::Outside;
  }
  if (s.place == Place::Outside && o.rotate) {
    s.alongRadius = true;
    s.nearEnd = s.radius + s.d2;
  } else if (s.place == Place::Outside) {
    PlaceOutside(s);
  }
  if (s.alongRadius) {
    const float x0 = s.nearEnd, bw = s.bw, bh = s.bh;
    const Vec c = s.c, u = s.u, v = s.v;
    s.box = {c + x0 * u - (bh / 2.0f) * v, c + (x0 + bw) * u - (bh / 2.0f) * v, c + (x0 + bw) * u + (bh / 2.0f) * v,
             c + x0 * u + (bh / 2.0f) * v};
  }
}

// 9. The segment's area (a hatched one with the label box as a hole) and
// its outline.
void DrawArea(Segment& s, int32_t flag, AreaRoutine area, float angle, float spacing) {
  const PieOptions& o = s.o;
  const int32_t colour = s.colour, npts = s.npts;
  if (flag != 0 && area != nullptr) {
    int32_t n = npts;
    std::array<int32_t, 1> parts{};
    int32_t holes = 0;
    if (flag < 0 && s.place == Place::Inside && o.textBox) {
      for (const Vec& corner : s.box) {
        s.xs[static_cast<std::size_t>(n)] = corner.x;
        s.ys[static_cast<std::size_t>(n)] = corner.y;
        ++n;
      }
      parts[0] = npts + 1;
      holes = 1;
    }
    area(std::span<float>(s.xs.data(), static_cast<std::size_t>(n)),
         std::span<float>(s.ys.data(), static_cast<std::size_t>(n)), n, parts, holes, s.xs[0], s.ys[0], spacing, angle,
         flag < 0 ? 1 : flag);
  }
  const int32_t outline = (o.outline < 0 || flag == 0) ? colour : o.outline;
  if (!(flag == 1 && outline == colour)) {
    if (outline != colour) COTIND(outline);
    G6PLIN(std::span<const float>(s.xs.data(), static_cast<std::size_t>(npts)),
           std::span<const float>(s.ys.data(), static_cast<std::size_t>(npts)), npts, true, 1);
    if (outline != colour) COTIND(colour);
  }
}

// 8. The leader of an outside label: an arrow to the segment's edge, bent
// where the leader turns from the radius to the axis.
void DrawLeader(const Segment& s) {
  const PieOptions& o = s.o;
  const int32_t colour = s.colour;
  const float e = s.e;
  const int32_t arrowColour = o.arrowColour < 0 ? colour : o.arrowColour;
  if (arrowColour != colour) COTIND(arrowColour);
  const bool fill = o.arrow == 1;
  if (s.alongRadius) {
    const Vec from = s.c + (s.radius + s.d2 - e) * s.u, to = s.c + (s.radius + e) * s.u;
    PLARRW(from.x, from.y, to.x, to.y, o.arrowSize, 1.0f, fill);
  } else {
    const Vec tip = s.anchor + e * s.u;
    if (s.lr > e) {
      if (s.la > e) {
        const Vec p = s.boxPoint - e * s.axis;
        const float lx[2] = {p.x, s.bend.x}, ly[2] = {p.y, s.bend.y};
        G6PLIN(lx, ly, 2, false, 1);
        PLARRW(s.bend.x, s.bend.y, tip.x, tip.y, o.arrowSize, 1.0f, fill);
      } else {
        const Vec from = s.bend - (e - s.la) * s.u;
        PLARRW(from.x, from.y, tip.x, tip.y, o.arrowSize, 1.0f, fill);
      }
    } else if (s.la > e) {
      const Vec bentTip = s.anchor + s.lr * s.u + (e - s.lr) * s.axis;
      const Vec from = s.boxPoint - e * s.axis;
      PLARRW(from.x, from.y, bentTip.x, bentTip.y, o.arrowSize, 1.0f, fill);
    }
  }
  if (arrowColour != colour) COTIND(colour);
}

// 10. The box behind the text (filled segments only); the background
// colour the text stands on.
int32_t DrawTextBox(const Segment& s, int32_t flag, float spacing) {
  const PieOptions& o = s.o;
  const int32_t colour = s.colour;
  int32_t background = s.place == Place::Inside && flag == 1 ? colour : 0;
  if (!o.textBox) return background;
  background = o.boxColour >= 0 ? o.boxColour : colour;
  if (flag <= 0) return background;
  int32_t style = 1;
  int32_t boxColour = colour;
  if (o.boxColour < -2) {
    style = -o.boxColour;
  } else if (o.boxColour < 0) {
    style = flag;
  } else {
    boxColour = o.boxColour;
  }
  const bool same = s.place == Place::Inside && style == flag && !(style == 1 && boxColour != colour);
  if (!same) {
    if (boxColour != colour) COTIND(boxColour);
    const Box& box = s.box;
    std::array<float, 4> bx{box[0].x, box[1].x, box[2].x, box[3].x}, by{box[0].y, box[1].y, box[2].y, box[3].y};
    G6FILL(bx, by, 4, std::span<const int32_t>{}, 0, bx[0], by[0], spacing, 0.0f, style);
    if (boxColour != colour) COTIND(colour);
  }
  return background;
}

// 11. The frame.
void DrawFrame(const Segment& s) {
  const int32_t colour = s.colour;
  const int32_t frame = s.o.frameColour < 0 ? colour : s.o.frameColour;
  if (frame != colour) COTIND(frame);
  const Box& box = s.box;
  const float fx[4] = {box[0].x, box[1].x, box[2].x, box[3].x}, fy[4] = {box[0].y, box[1].y, box[2].y, box[3].y};
  G6PLIN(fx, fy, 4, true, 1);
  if (frame != colour) COTIND(colour);
}

// 12. The text, line by line at the justification, upright or along the
// middle radius reading outwards; the text attributes are restored after.
void DrawLabelText(const Segment& s, int32_t flag, int32_t background) {
  const PieOptions& o = s.o;
  const int32_t colour = s.colour;
  const float h = s.h, q = s.q, b = s.b, width = s.width;
  const Vec c = s.c, u = s.u, v = s.v;
  int32_t textColour = o.textColour;
  if (textColour < 0) textColour = (flag > 0 && background == colour) ? colour + 1 : colour;
  if (textColour != colour) COTIND(textColour);
  const bool rightHalf = u.x >= 0.0f;
  float rotation = 0.0f;
  if (s.alongRadius) rotation = rightHalf ? s.m : std::fmod(s.m + kSinglePi, kSingleTwoPi);
  const int32_t justify = o.textJustify;
  float j = 0.5f;
  if (justify == 1) j = 0.0f;
  if (justify == 3) j = 1.0f;
  if (justify == 4) j = rightHalf ? 1.0f : 0.0f;
  if (justify == 5) j = rightHalf ? 0.0f : 1.0f;
  CROTA(rotation);
  CJUST(j, 0.0f);
  Vec dir{1.0f, 0.0f}, up{0.0f, 1.0f}, origin{};
  const float baseline = s.textHeight / 2.0f - q * h;
  if (s.alongRadius) {
    if (rightHalf) {
      dir = u;
      up = v;
      origin = c + (s.nearEnd + b) * u + baseline * v;
    } else {
      dir = -1.0f * u;
      up = -1.0f * v;
      origin = c + (s.nearEnd + b + width) * u - baseline * v;
    }
  } else {
    origin = Vec{s.box[0].x + b, s.box[0].y + s.bh / 2.0f + baseline};
  }
  const std::string_view shown = s.shown;
  if (j == 0.0f) {
    G6PEN(origin.x, origin.y, 0);
    CHARC(shown);
  } else {
    const std::string separator{s.escape, 'N'};
    std::size_t from = 0;
    for (int32_t line = 0; from <= shown.size(); ++line) {
      std::size_t end = shown.find(separator, from);
      if (end == std::string_view::npos) end = shown.size();
      const Vec at = origin + (j * width) * dir - (static_cast<float>(line) * h) * up;
      G6PEN(at.x, at.y, 0);
      CHARC(shown.substr(from, end - from));
      if (end >= shown.size()) break;
      from = end + 2;
    }
  }
  CROTA(s.savedRotation);
  CJUST(s.savedH, s.savedV);
  if (textColour != colour) COTIND(colour);
}

// The common body of HACSEG (FLAG -1 hatched, 0 no interior) and FILSEG
// (FLAG = the fill style).
void G6PSEG(int32_t iseg, std::string_view text, int32_t flag, AreaRoutine area, float angle, float spacing) {
  const PieState& pie = Presentation().pie;
  Segment s;
  s.o = pie.options;
  const int32_t k = iseg < 0 ? -iseg : iseg;
  s.radius = pie.radius;
  s.centre = Vec{pie.x, pie.y};
  s.colour = CurrentColour();
  SegmentAngles(s, pie, k);
  SegmentPolygon(s, flag);
  LabelText(s, pie, text, k);
  MeasureLabel(s);
  PlaceLabel(s);
  if (iseg > 0) DrawArea(s, flag, area, angle, spacing);
  if (s.place == Place::None) return;
  if (s.place == Place::Outside && s.o.arrow != 0) DrawLeader(s);
  const int32_t background = DrawTextBox(s, flag, spacing);
  if (s.o.frameBox) DrawFrame(s);
  DrawLabelText(s, flag, background);
}

// Common entry of HACSEG and FILSEG: false when no pie is defined.
bool SegmentReady(int32_t iseg) {
  Initialise();
  const int32_t n = Presentation().pie.count;
  if (n == 0) {
    G6ERR(662, 0);
    return false;
  }
  G6ARGN(1);
  const int32_t k = iseg < 0 ? -iseg : iseg;
  G6ICHK(k, 1, n);
  return true;
}

}  // namespace

void HACSEG(int32_t ISEG, std::string_view TEXT, float ANGLE) {
  G6ENTR(667);
  if (SegmentReady(ISEG)) {
    float xmm = 0.0f, ymm = 0.0f;
    MMLENG("PAGE", xmm, ymm);
    const float spacing = Presentation().hatchSpacing * xmm;
    G6PSEG(ISEG, TEXT, ANGLE >= 0.0f ? -1 : 0, G6HATC, ANGLE * kSinglePi / 180.0f, spacing);
  }
  G6EXIT();
}

void FILSEG(int32_t ISEG, std::string_view TEXT, int32_t IFILL) {
  G6ENTR(668);
  if (SegmentReady(ISEG)) {
    G6ARGN(3);
    G6ICHK(IFILL, 1, 8191);
    G6PSEG(ISEG, TEXT, IFILL, G6FILL, 0.0f, 0.0f);
  }
  G6EXIT();
}

}  // namespace korvel
