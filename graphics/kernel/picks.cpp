// The pick search of the hit device: walks the visible and detectable stored
// segments of the current device, replays each record's items without
// sending anything, and tests every primitive drawn inside a named part
// against a pick window around the pick position. The first hit decides.
//
// A driver asks for one of its polygon apertures with a width below -10;
// the kernel has no pick polygon, so such a pick is a point pick (both half
// sizes 0).
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/numerics/constants.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kLongForm = 1024;
constexpr int32_t kHalf = 16384;
constexpr int32_t kMaxHeld = 9;

struct PickWindow {
  double cx = 0, cy = 0, hw = 0, hh = 0;
  double left = 0, right = 0, bottom = 0, top = 0;
};

struct Point {
  double x = 0, y = 0;
};

int32_t Outcode(const PickWindow& p, Point q) {
  int32_t c = 0;
  if (q.x < p.left) c += 1;
  if (q.x > p.right) c += 8;
  if (q.y < p.bottom) c += 2;
  if (q.y > p.top) c += 4;
  return c;
}

bool Inside(const PickWindow& p, Point q) { return Outcode(p, q) == 0; }

bool LineHit(const PickWindow& p, Point a, Point b) {
  const int32_t ca = Outcode(p, a), cb = Outcode(p, b);
  if ((ca & cb) != 0) return false;
  if (ca == 0 || cb == 0 || ca * cb == 8) return true;
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dy == 0.0) return false;
  const double x = a.x + (p.cy - a.y) * dx / dy;
  return std::fabs(x - p.cx) <= p.hw + p.hh * std::fabs(dx / dy);
}

// Even-odd test of the pick centre against a closed boundary.
bool CentreInside(const PickWindow& p, const std::vector<Point>& boundary) {
  bool in = false;
  const std::size_t n = boundary.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = boundary[i], b = boundary[j];
    if ((a.y > p.cy) != (b.y > p.cy)) {
      const double x = a.x + (p.cy - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.cx < x) in = !in;
    }
  }
  return in;
}

double Angle(Point c, Point q) {
  double a = std::atan2(q.y - c.y, q.x - c.x);
  if (a < 0) a += 2 * kDoublePi;
  return a;
}

// Whether angle T lies on the counter-clockwise arc from A to B.
bool Within(double t, double a, double b) {
  const double span = std::fmod(b - a + 4 * kDoublePi, 2 * kDoublePi);
  const double at = std::fmod(t - a + 4 * kDoublePi, 2 * kDoublePi);
  return at <= span;
}

bool Meets(const PickWindow& p, double x0, double x1, double y0, double y1) {
  return x0 <= p.right && x1 >= p.left && y0 <= p.top && y1 >= p.bottom;
}

// The arc about C from E1 counter-clockwise to E2 (a full circle when they
// coincide).
bool ArcHit(const PickWindow& p, Point c, Point e1, Point e2) {
  const double r = std::trunc(std::hypot(e1.x - c.x, e1.y - c.y));
  const bool full = e1.x == e2.x && e1.y == e2.y;
  if (!Meets(p, c.x - r, c.x + r, c.y - r, c.y + r)) return false;
  if (!full && (Inside(p, e1) || Inside(p, e2))) return true;
  const double a = Angle(c, e1), b = Angle(c, e2);
  // The circle's crossings of the window's four sides.
  auto onArc = [&](Point q) { return full || Within(Angle(c, q), a, b); };
  for (const double x : {p.left, p.right}) {
    const double d = r * r - (x - c.x) * (x - c.x);
    if (d < 0) continue;
    for (const double s : {-1.0, 1.0}) {
      const Point q{x, c.y + s * std::sqrt(d)};
      if (q.y >= p.bottom && q.y <= p.top && onArc(q)) return true;
    }
  }
  for (const double y : {p.bottom, p.top}) {
    const double d = r * r - (y - c.y) * (y - c.y);
    if (d < 0) continue;
    for (const double s : {-1.0, 1.0}) {
      const Point q{c.x + s * std::sqrt(d), y};
      if (q.x >= p.left && q.x <= p.right && onArc(q)) return true;
    }
  }
  return false;
}

struct Search {
  PickWindow window;
  std::array<int32_t, 10> report{};
  bool hit = false;
  bool stop = false;  // an unexpected stored word ended the search
};

// The replay of one record's items: the points, the names open around
// them and the filled area being collected.
struct Replay {
  Replay(int32_t buffer, int32_t record, int32_t last)
      : reader(buffer, record, last), ox(reader.Word(4)), oy(reader.Word(5)) {}
  HitItemReader reader;
  double ox, oy;                  // the record's origin
  Point current, centre, corner;  // corner: the last point of sub-code 5
  int32_t lineType = 1;
  int32_t names[kMaxHeld] = {};
  int32_t depth = 0;
  int32_t fill = 0;  // fill value of the open filled area, 0 none
  std::vector<Point> boundary;
};

// What an item leaves the walk with: read on, a hit, a stored word the
// search does not expect, or the record's end.
enum class Step { Next, Hit, Damage, End };

// The hit report: the segment's name and the names held open.
void Report(Search& s, const Replay& r) {
  s.hit = true;
  s.report.fill(0);
  s.report[0] = static_cast<int32_t>(static_cast<uint32_t>(r.reader.Word(1)) & 0x0FFFFFFFu);
  const int32_t held = std::min(r.depth, kMaxHeld);
  for (int32_t i = 0; i < held; ++i) s.report[static_cast<std::size_t>(i + 1)] = r.names[i];
}

// Class 3: a name opened (non-zero) or the innermost one closed.
void NameItem(Replay& r, int32_t w) {
  if ((w >> 4) != 0) {
    r.names[std::min(r.depth, kMaxHeld - 1)] = w >> 4;
    ++r.depth;
  } else if (r.depth > 0) {
    --r.depth;
  }
}

// Class 5: a point, short or long form. A line to it (sub-code 3) is
// tested inside a name and adds to an open filled area; sub-codes 9 and 5
// carry the centre and the far end of an arc (the corners of a box); the
// other points move the current point.
Step PointItem(const PickWindow& p, Replay& r, int32_t w) {
  int32_t items[160] = {};
  const bool longForm = (w & kLongForm) != 0;
  if (r.reader.Read(longForm ? 4 : 2, items) != 0) return Step::End;
  const double x = (longForm ? items[0] * kHalf + items[1] : items[0]) + r.ox;
  const double y = (longForm ? items[2] * kHalf + items[3] : items[1]) + r.oy;
  const Point q{x, y};
  const int32_t s5 = ((w & ~kLongForm) >> 4) & 15;
  if (s5 == 3) {
    if (r.fill != 0) {
      if (r.boundary.empty()) r.boundary.push_back(r.current);
      r.boundary.push_back(q);
    }
    if (r.depth > 0) {
      const bool hit = r.lineType == 2 ? Inside(p, q) : LineHit(p, r.current, q);
      if (hit) return Step::Hit;
    }
  }
  if (s5 == 9) {
    r.centre = q;
  } else if (s5 == 5) {
    r.corner = q;
  } else {
    r.current = q;
  }
  return Step::Next;
}

// Classes 4, 7 and 11: operands, text and colour runs, skipped. A run
// longer than any the kernel sends is damage.
Step SkipItem(Replay& r, int32_t kind, int32_t sub, int32_t value) {
  int32_t items[160] = {};
  int32_t n = 0;
  if (kind == 4) {
    n = (sub == 4 || sub == 7) ? 2 : (sub == 6 ? 1 : 0);
  } else {
    n = kind == 7 ? (value + 1) / 2 : value;
    if (n > kCommandWords - 1) return Step::Damage;
  }
  return r.reader.Read(n, items) != 0 ? Step::End : Step::Next;
}

// Class 8: markers, arcs and boxes tested inside a name, the line type,
// and the end of a filled area, whose inside is tested.
Step PrimitiveItem(const PickWindow& p, Replay& r, int32_t sub, int32_t value) {
  if (sub == 4 || sub == 10) return Step::Damage;
  if (sub == 1) r.lineType = value;
  const bool named = r.depth > 0;
  if (named && sub == 0 && Inside(p, r.current)) return Step::Hit;
  if (named && (sub == 8 || sub == 9)) {
    const Point from = value == 0 ? r.current : r.corner, to = value == 0 ? r.corner : r.current;
    if (ArcHit(p, r.centre, from, to)) return Step::Hit;
  }
  if (named && sub == 14 && Inside(p, r.centre) && Inside(p, r.corner)) return Step::Hit;
  if (sub == 11) {
    if (value == 0) {
      if (named && r.fill != 2 && r.boundary.size() >= 3 && CentreInside(p, r.boundary)) return Step::Hit;
      r.boundary.clear();
    }
    r.fill = value;
  }
  return Step::Next;
}

Step Item(const PickWindow& p, Replay& r, int32_t w) {
  const int32_t kind = w & 15, sub = (w >> 4) & 15;
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(w) >> 8);
  switch (kind) {
    case 3: NameItem(r, w); return Step::Next;
    case 4:
    case 7:
    case 11: return SkipItem(r, kind, sub, value);
    case 5: return PointItem(p, r, w);
    case 8: return PrimitiveItem(p, r, sub, value);
    case 12: return Step::Next;
    default: return Step::Damage;
  }
}

// Tests one record; true ends the walk (a hit, or a word the search does not
// expect).
bool HitTest(int32_t buffer, int32_t record, int32_t last, void* context) {
  Search& s = *static_cast<Search*>(context);
  Replay r(buffer, record, last);
  for (;;) {
    int32_t w = 0;
    if (r.reader.Read(1, &w) != 0 || w == 0) return false;
    switch (Item(s.window, r, w)) {
      case Step::Next: break;
      case Step::Hit: Report(s, r); return true;
      case Step::Damage: s.stop = true; return true;
      case Step::End: return false;
    }
  }
}

}  // namespace

std::array<int32_t, 10> G1HITS(float x, float y, float width, float height, int32_t window) {
  Search s;
  PickWindow& p = s.window;
  p.cx = std::trunc(static_cast<double>(x) * kHitScale);
  p.cy = std::trunc(static_cast<double>(y) * kHitScale);
  if (width >= -10.0f) {
    p.hw = std::max(0.0, static_cast<double>(width) * kHitScale * 0.5);
    p.hh = std::max(0.0, static_cast<double>(height) * kHitScale * 0.5);
  }
  p.left = p.cx - p.hw;
  p.right = p.cx + p.hw;
  p.bottom = p.cy - p.hh;
  p.top = p.cy + p.hh;
  KernelState& k = Kernel();
  const int32_t current = k.currentIndex > 0 ? k.deviceWindow[static_cast<std::size_t>(k.currentIndex)] : 1;
  const bool other = window != -1 && window != current;
  auto select = [](int32_t w) {
    KernelState& kernel = Kernel();
    kernel.words[0] = CommandWord(2, 3, w);
    kernel.wordCount = 1;
    kernel.executeStatus = 0;
    G1DRIV(kDriverExecute);
  };
  if (other) select(window);
  G1HWLK(3, window, HitTest, &s);
  if (other) select(current);
  if (!s.hit) s.report.fill(0);
  return s.report;
}

}  // namespace korvel
