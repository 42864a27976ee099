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

// The common body of HACSEG (FLAG -1 hatched, 0 no interior) and FILSEG
// (FLAG = the fill style).
void G6PSEG(int32_t iseg, std::string_view text, int32_t flag, AreaRoutine area, float angle, float spacing) {
  PieState& pie = Presentation().pie;
  const PieOptions o = pie.options;
  const int32_t k = iseg < 0 ? -iseg : iseg;
  const float radius = pie.radius;
  const Vec centre{pie.x, pie.y};
  const int32_t colour = CurrentColour();

  // 1. The angles.
  const float start = o.angle * kSinglePi / 180.0f;
  const float first = pie.bounds[1] - pie.bounds[0];
  const float base = o.angleMode == 2 ? start - first / 2.0f : o.angleMode == 3 ? start - first : start;
  const float a0 = base + pie.bounds[static_cast<std::size_t>(k - 1)];
  const float a1 = base + pie.bounds[static_cast<std::size_t>(k)];
  const float w = a1 - a0;
  const float m = 0.5f * (a0 + a1);
  const Vec u{std::cos(m), std::sin(m)};
  const Vec v{-u.y, u.x};

  // 2. The segment polygon about the exploded centre.
  const Vec c = centre + o.explode * u;
  std::array<float, 84> xs{}, ys{};
  int32_t npts = 0;
  const int32_t most = (flag < 0 && o.textBox) ? 76 : 80;
  G6ARCP(c.x, c.y, radius, a0, w, most, xs.data(), ys.data(), npts);

  // 3. The label text.
  std::string label(G6TRIM(text));
  Append(label, o.prefix);
  if (o.showData) {
    const float value = w * pie.scale;
    NumberFormat format = o.dataFormat;
    if (format.kind == 0) format = pie.automaticFormat.kind > 0 ? pie.automaticFormat : Automatic(value);
    Append(label, Number(value, format));
    Append(label, o.dataText);
  }
  if (o.showPercent) {
    Append(label, Number(pie.percent[static_cast<std::size_t>(k)], o.percentFormat));
    Append(label, o.percentText);
  }
  const std::string_view shown = G6TRIM(label);
  const bool hasLabel = !shown.empty();

  // 4. The label box.
  std::array<int32_t, 2> ints{};
  std::array<float, 10> chars{};
  DATCHR(ints, 2, chars, 10);
  const char escape = static_cast<char>(ints[1] & 0xFF);
  const float h = chars[1], q = chars[3];
  float width = 0.0f;
  int32_t lines = 1;
  if (hasLabel) DATCXC(shown, width, lines);
  lines = std::max(lines, 1);
  if (hasLabel) {
    PieOptions& live = Presentation().pie.options;
    if (live.boxWidthMode == 2) {
      width = std::max(width, live.boxWidth);
    } else if (live.boxWidthMode == 1) {
      live.boxWidthMode = 2;
      live.boxWidth = width;
    }
  }
  const float b = o.boxMargin * h;
  const float textHeight = h * static_cast<float>(lines - 1) + q * h;
  const float bw = width + 2.0f * b, bh = textHeight + 2.0f * b;
  const float d1 = std::max(o.innerDistance, 0.01f) * h;
  const float d2 = std::max(o.outerDistance, 0.01f) * h;
  const float e = std::min(h, d2) / 8.0f;

  // 5 to 7. Where the label goes.
  enum class Place { None, Inside, Outside };
  Place place = Place::None;
  Box box{};                 // corners on the page
  bool alongRadius = false;  // the box lies along the middle radius
  float nearEnd = 0.0f;      // its end nearer the centre (along the radius)
  Vec anchor{}, bend{}, boxPoint{}, axis{};
  float lr = 0.0f, la = 0.0f;
  if (hasLabel && (o.inside == 1 || o.inside == 2)) {
    if (o.rotate) {
      const float rho = radius - d1;
      if (bh / 2.0f < rho) {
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
          place = Place::Inside;
          alongRadius = true;
          nearEnd = x0;
        }
      }
    } else {
      std::array<Vec, 4> corners{};
      if (UprightInside(radius, d1, a0, w, u, bw, bh, corners)) {
        place = Place::Inside;
        Vec low = corners[0];
        for (const Vec& corner : corners) low = Vec{std::min(low.x, corner.x), std::min(low.y, corner.y)};
        const Vec l = c + low;
        box = {l, l + Vec{bw, 0.0f}, l + Vec{bw, bh}, l + Vec{0.0f, bh}};
      }
    }
    if (place == Place::None && o.inside == 1) place = Place::Outside;
  } else if (hasLabel) {
    place = Place::Outside;
  }
  if (place == Place::Outside && o.rotate) {
    alongRadius = true;
    nearEnd = radius + d2;
  } else if (place == Place::Outside) {
    bool beside = o.boxPosition == 0 || (o.boxPosition == 2 && std::fabs(u.x) >= std::fabs(u.y));
    axis = beside ? Vec{u.x >= 0.0f ? 1.0f : -1.0f, 0.0f} : Vec{0.0f, u.y >= 0.0f ? 1.0f : -1.0f};
    anchor = c + radius * u;
    const float rho = radius + d2;
    auto clearAt = [&](float lengthRadial, float lengthAxis) {
      const Vec p = anchor + lengthRadial * u + lengthAxis * axis;
      const Upright up = UprightAt(p, axis, bw, bh);
      return NearestDistance(c, up.nearA, up.nearB) >= rho;
    };
    const float far = 4.0f * (radius + bw + bh) + 1.0f;
    const int32_t mode = o.arrowMode;
    if (mode == 2) {
      lr = std::max(o.arrowLength1, 0.0f);
      la = std::max(o.arrowLength2, 0.0f);
    } else if (o.justify) {
      const float jus = std::fabs(o.justifyDistance);
      const float column = jus > radius ? jus : radius + 8.0f * e;
      const float ua = Dot(u, axis);
      const float reachA = Dot(anchor - centre, axis);
      if (mode == 0) {
        lr = o.arrowLength1 > 0.0f ? o.arrowLength1 : 6.0f * e;
        la = column - Dot(anchor + lr * u - centre, axis);
        if (la <= 0.0f) {
          lr = ua > 1e-6f ? (column - reachA) / ua : 0.0f;
          lr = std::max(lr, 0.0f);
          la = 0.0f;
        }
      } else {
        la = o.arrowLength1 > 0.0f ? o.arrowLength1 : 2.0f * e;
        lr = ua > 1e-6f ? (column - la - reachA) / ua : -1.0f;
        if (lr < 0.0f) {
          lr = 0.0f;
          la = std::max(column - reachA, 0.0f);
        }
      }
    } else if (mode == 0) {
      const float nominal = o.arrowLength1 > 0.0f ? o.arrowLength1 : 6.0f * e;
      if (clearAt(nominal, 0.0f)) {
        lr = clearAt(0.0f, 0.0f) ? 0.0f : LeastClear(0.0f, nominal, [&](float t) { return clearAt(t, 0.0f); });
        la = 0.0f;
      } else {
        lr = nominal;
        la = clearAt(lr, far) ? LeastClear(0.0f, far, [&](float t) { return clearAt(lr, t); }) : far;
      }
    } else {
      const float nominal = o.arrowLength1 > 0.0f ? o.arrowLength1 : 2.0f * e;
      if (clearAt(0.0f, nominal)) {
        la = clearAt(0.0f, 0.0f) ? 0.0f : LeastClear(0.0f, nominal, [&](float t) { return clearAt(0.0f, t); });
        lr = 0.0f;
      } else {
        la = nominal;
        lr = clearAt(far, la) ? LeastClear(0.0f, far, [&](float t) { return clearAt(t, la); }) : far;
      }
    }
    bend = anchor + lr * u;
    boxPoint = bend + la * axis;
    const Upright up = UprightAt(boxPoint, axis, bw, bh);
    box = {up.low, up.low + Vec{bw, 0.0f}, up.low + Vec{bw, bh}, up.low + Vec{0.0f, bh}};
  }
  if (alongRadius) {
    const float x0 = nearEnd;
    box = {c + x0 * u - (bh / 2.0f) * v, c + (x0 + bw) * u - (bh / 2.0f) * v, c + (x0 + bw) * u + (bh / 2.0f) * v,
           c + x0 * u + (bh / 2.0f) * v};
  }

  // 9. The segment's area and outline.
  if (iseg > 0) {
    if (flag != 0 && area != nullptr) {
      int32_t n = npts;
      std::array<int32_t, 1> parts{};
      int32_t holes = 0;
      if (flag < 0 && place == Place::Inside && o.textBox) {
        for (const Vec& corner : box) {
          xs[static_cast<std::size_t>(n)] = corner.x;
          ys[static_cast<std::size_t>(n)] = corner.y;
          ++n;
        }
        parts[0] = npts + 1;
        holes = 1;
      }
      area(std::span<float>(xs.data(), static_cast<std::size_t>(n)),
           std::span<float>(ys.data(), static_cast<std::size_t>(n)), n, parts, holes, xs[0], ys[0], spacing, angle,
           flag < 0 ? 1 : flag);
    }
    const int32_t outline = (o.outline < 0 || flag == 0) ? colour : o.outline;
    if (!(flag == 1 && outline == colour)) {
      if (outline != colour) COTIND(outline);
      G6PLIN(std::span<const float>(xs.data(), static_cast<std::size_t>(npts)),
             std::span<const float>(ys.data(), static_cast<std::size_t>(npts)), npts, true, 1);
      if (outline != colour) COTIND(colour);
    }
  }
  if (place == Place::None) return;

  // 8. The leader of an outside label.
  if (place == Place::Outside && o.arrow != 0) {
    const int32_t arrowColour = o.arrowColour < 0 ? colour : o.arrowColour;
    if (arrowColour != colour) COTIND(arrowColour);
    const bool fill = o.arrow == 1;
    if (alongRadius) {
      const Vec from = c + (radius + d2 - e) * u, to = c + (radius + e) * u;
      PLARRW(from.x, from.y, to.x, to.y, o.arrowSize, 1.0f, fill);
    } else {
      const Vec tip = anchor + e * u;
      if (lr > e) {
        if (la > e) {
          const Vec p = boxPoint - e * axis;
          const float lx[2] = {p.x, bend.x}, ly[2] = {p.y, bend.y};
          G6PLIN(lx, ly, 2, false, 1);
          PLARRW(bend.x, bend.y, tip.x, tip.y, o.arrowSize, 1.0f, fill);
        } else {
          const Vec from = bend - (e - la) * u;
          PLARRW(from.x, from.y, tip.x, tip.y, o.arrowSize, 1.0f, fill);
        }
      } else if (la > e) {
        const Vec bentTip = anchor + lr * u + (e - lr) * axis;
        const Vec from = boxPoint - e * axis;
        PLARRW(from.x, from.y, bentTip.x, bentTip.y, o.arrowSize, 1.0f, fill);
      }
    }
    if (arrowColour != colour) COTIND(colour);
  }

  // 10. The box behind the text (filled segments only).
  int32_t background = place == Place::Inside && flag == 1 ? colour : 0;
  if (o.textBox) {
    background = o.boxColour >= 0 ? o.boxColour : colour;
    if (flag > 0) {
      int32_t style = 1;
      int32_t boxColour = colour;
      if (o.boxColour < -2) {
        style = -o.boxColour;
      } else if (o.boxColour < 0) {
        style = flag;
      } else {
        boxColour = o.boxColour;
      }
      const bool same = place == Place::Inside && style == flag && !(style == 1 && boxColour != colour);
      if (!same) {
        if (boxColour != colour) COTIND(boxColour);
        std::array<float, 4> bx{box[0].x, box[1].x, box[2].x, box[3].x}, by{box[0].y, box[1].y, box[2].y, box[3].y};
        G6FILL(bx, by, 4, std::span<const int32_t>{}, 0, bx[0], by[0], spacing, 0.0f, style);
        if (boxColour != colour) COTIND(colour);
      }
    }
  }

  // 11. The frame.
  if (o.frameBox) {
    const int32_t frame = o.frameColour < 0 ? colour : o.frameColour;
    if (frame != colour) COTIND(frame);
    const float fx[4] = {box[0].x, box[1].x, box[2].x, box[3].x}, fy[4] = {box[0].y, box[1].y, box[2].y, box[3].y};
    G6PLIN(fx, fy, 4, true, 1);
    if (frame != colour) COTIND(colour);
  }

  // 12. The text.
  int32_t textColour = o.textColour;
  if (textColour < 0) textColour = (flag > 0 && background == colour) ? colour + 1 : colour;
  if (textColour != colour) COTIND(textColour);
  const bool rightHalf = u.x >= 0.0f;
  float rotation = 0.0f;
  if (alongRadius) rotation = rightHalf ? m : std::fmod(m + kSinglePi, kSingleTwoPi);
  const int32_t justify = o.textJustify;
  float j = 0.5f;
  if (justify == 1) j = 0.0f;
  if (justify == 3) j = 1.0f;
  if (justify == 4) j = rightHalf ? 1.0f : 0.0f;
  if (justify == 5) j = rightHalf ? 0.0f : 1.0f;
  const float savedRotation = chars[7], savedH = chars[8], savedV = chars[9];
  CROTA(rotation);
  CJUST(j, 0.0f);
  Vec dir{1.0f, 0.0f}, up{0.0f, 1.0f}, origin{};
  const float baseline = textHeight / 2.0f - q * h;
  if (alongRadius) {
    if (rightHalf) {
      dir = u;
      up = v;
      origin = c + (nearEnd + b) * u + baseline * v;
    } else {
      dir = -1.0f * u;
      up = -1.0f * v;
      origin = c + (nearEnd + b + width) * u - baseline * v;
    }
  } else {
    origin = Vec{box[0].x + b, box[0].y + bh / 2.0f + baseline};
  }
  if (j == 0.0f) {
    G6PEN(origin.x, origin.y, 0);
    CHARC(shown);
  } else {
    const std::string separator{escape, 'N'};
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
  CROTA(savedRotation);
  CJUST(savedH, savedV);
  if (textColour != colour) COTIND(colour);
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
