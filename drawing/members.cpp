// Member drawing.
#include "drawing/members.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "drawing/hidden.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

// The spacing of one member, set up by SKWSCL in mode 0 and read by its later calls in other
// modes. There is one copy for the whole program, so a member must finish its steps before another
// is set up. The fraction is the part of the length covered by the first 0.45 of the parameter,
// and likewise by the last.
struct Spacing {
  float length = 0.0f;
  float fraction = 0.45f;
};
using Store = ModuleState<Spacing, Lifetime::Program, ResetLayer::Interface>;

using Vec = std::array<double, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec Unit(const Vec& a) {
  // A zero vector comes back as zero instead of being divided by its length; SKDSEC relies on this
  // to detect an axis along V.
  const double n = Norm(a);
  return n > 0 ? Vec{a[0] / n, a[1] / n, a[2] / n} : Vec{0, 0, 0};
}

// A member's local frame: world point = origin + a·e1 + b·e2 + c·e3.
struct Frame {
  Vec origin{}, e1{}, e2{}, e3{};
  void Map(double a, double b, double c, float& x, float& y, float& z) const {
    x = static_cast<float>(origin[0] + a * e1[0] + b * e2[0] + c * e3[0]);
    y = static_cast<float>(origin[1] + a * e1[1] + b * e2[1] + c * e3[1]);
    z = static_cast<float>(origin[2] + a * e1[2] + b * e2[2] + c * e3[2]);
  }
};

// Rounds to the nearest integer, halves away from zero, into [LO, HI].
int32_t Count(double v, int32_t lo, int32_t hi) {
  // NaN fails the comparison and gives LO; the cast below must not see a value that is not finite.
  if (!std::isfinite(v)) return v > 0 ? hi : lo;
  return static_cast<int32_t>(std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi)));
}

double WindowWidth() {
  std::array<float, 6> w{};
  SKWIND("GETtemp", w);
  // The result is the diagonal of the window, not one side: 3 by 4 gives 5.
  return std::hypot(static_cast<double>(w[1]) - w[0], static_cast<double>(w[3]) - w[2]);
}

// The tube's frame from point 1 along D (unit), with the reference axis the
// coordinate axis along which D has its smallest component.
Frame TubeFrame(const Vec& p1, const Vec& d) {
  // Crossing D with the axis it leans on least keeps the product well away from zero. For D = (0,
  // 0, 1) the x axis is taken, giving e1 = (0, 1, 0) and e2 = (-1, 0, 0), so e1, e2 and D are
  // right-handed.
  const double ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
  Vec axis = ax <= ay ? Vec{1, 0, 0} : Vec{0, 1, 0};
  if (az < std::min(ax, ay)) axis = {0, 0, 1};
  Frame f;
  f.origin = p1;
  f.e1 = Unit(Cross(d, axis));
  f.e2 = Unit(Cross(d, f.e1));
  f.e3 = d;
  return f;
}

// The common body of both tubes: radius R1 at c = 0 and R2 at c = L.
void Tube(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, float r1,
          float r2, int32_t& status) {
  // Written as a negated test so that a NaN radius is refused too. A bad radius is reported before
  // a zero length.
  if (!(r1 > 0.0f) || !(r2 > 0.0f)) {
    status = -3;
    return;
  }
  Vec d{static_cast<double>(x[1]) - x[0], static_cast<double>(y[1]) - y[0], static_cast<double>(z[1]) - z[0]};
  const double l = Norm(d);
  if (!(l > 0)) {
    status = -2;
    return;
  }
  status = 0;
  d = Unit(d);
  const Frame f = TubeFrame({x[0], y[0], z[0]}, d);

  // The corners of a box round the tube: bits 0 and 1 of i choose the signs across the axis, and i
  // from 4 up the far end. A tube found outside by this box returns with STATUS still 0.
  std::array<float, 8> bx{}, by{}, bz{};
  for (int32_t i = 0; i < 8; ++i) {
    const double r = 1.42 * (i < 4 ? r1 : r2);
    const double a = (i & 1) != 0 ? r : -r, b = (i & 2) != 0 ? r : -r;
    const auto k = static_cast<std::size_t>(i);
    f.Map(a, b, i < 4 ? 0.0 : l, bx[k], by[k], bz[k]);
  }
  int32_t eight = 8;
  SKWCTR("ADD", eight, bx, by, bz);
  if (SKWOUT(1, 8, bx, by, bz)) return;

  const TubeCounts counts = TubeCountsFor((r1 + r2) / 2, static_cast<float>(l));
  const int32_t nf = counts.facets, ns = counts.segments;
  // SKWSCL reads this as the member's size in mode 0 and leaves it unchanged; the mean radius
  // stands for both ends.
  float ignored = (r1 + r2) / 2;
  SKWSCL(0, static_cast<float>(l), ignored);
  // One entry more than the facets, so that facet i can take entries i - 1 and i without wrapping
  // round.
  std::vector<double> cs(static_cast<std::size_t>(nf) + 1), sn(static_cast<std::size_t>(nf) + 1);
  for (int32_t i = 0; i <= nf; ++i) {
    const double t = i * 2 * kDoublePi / nf;
    cs[static_cast<std::size_t>(i)] = std::cos(t);
    sn[static_cast<std::size_t>(i)] = std::sin(t);
  }
  auto radius = [&](double c) { return r1 - c * (r1 - r2) / l; };
  float param = 0.0f;
  double c0 = 0.0;
  for (int32_t j = 1; j <= ns; ++j) {
    param += 1.0f / static_cast<float>(ns);
    float c1f = 0.0f;
    SKWSCL(1, param, c1f);
    const double c1 = c1f;
    const double ra = radius(c0), rb = radius(c1);
    for (int32_t i = 1; i <= nf; ++i) {
      const auto p = static_cast<std::size_t>(i - 1), q = static_cast<std::size_t>(i);
      std::array<float, 4> qx{}, qy{}, qz{};
      // The corners go round the quadrilateral, out along one ring and back along the next.
      // Neighbouring facets compute their shared corners from the same values, so no gaps open
      // between them.
      f.Map(ra * cs[p], ra * sn[p], c0, qx[0], qy[0], qz[0]);
      f.Map(ra * cs[q], ra * sn[q], c0, qx[1], qy[1], qz[1]);
      f.Map(rb * cs[q], rb * sn[q], c1, qx[2], qy[2], qz[2]);
      f.Map(rb * cs[p], rb * sn[p], c1, qx[3], qy[3], qz[3]);
      int32_t st = 0;
      SKDPOL(id, 0, {}, qx, qy, qz, 4, 1, st);
      // Any negative status ends the tube; the facets already passed on stay.
      if (st < 0) {
        status = st;
        return;
      }
    }
    c0 = c1;
  }
}

}  // namespace

// Counts grow with the size of the tube relative to the window. With a fineness factor of 1, a
// radius of 0.01 of the window measure gives 20 facets and a length of a third of it 25 segments.
// A window without extent gives the least counts, 7 and 1.
TubeCounts TubeCountsFor(float r, float l) {
  const double k = FinenessFactor(), w = WindowWidth();
  const double nf = w > 0 ? 2000.0 * k * r / w : 0.0, ns = w > 0 ? 75.0 * k * l / w : 0.0;
  return {Count(nf, 7, 250), Count(ns, 1, 150)};
}

}  // namespace drawing

void SKWSCL(int32_t mode, float a, float& b) {
  drawing::Spacing& s = drawing::Store::Get();
  if (mode == 0) {
    s.length = a;
    const float rho = b != 0.0f ? a / b : 1e30f;
    // The middle formula meets both limits: 0.7 - 3/12 = 0.45 and 0.7 - 6/12 = 0.2. A size of zero
    // counts as very slender.
    s.fraction = rho >= 6.0f ? 0.2f : (rho <= 3.0f ? 0.45f : 0.7f - rho / 12.0f);
    return;
  }
  const float f = s.fraction;
  float g = 0.0f;
  // Three straight pieces joined at 0.45 and 0.55. With a fraction of 0.45 the spacing is even;
  // with 0.2 the parameter 0.45 falls at 0.2 of the length and 0.55 at 0.8, so steps are short
  // near the ends and long in the middle.
  if (a <= 0.45f) {
    g = a * f / 0.45f;
  } else if (a <= 0.55f) {
    g = f + (a - 0.45f) * (1.0f - 2.0f * f) / 0.1f;
  } else {
    g = 1.0f - (1.0f - a) * f / 0.45f;
  }
  b = s.length * g;
}

void SKDTUB(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, float r,
            int32_t& status) {
  drawing::Tube(id, x, y, z, r, r, status);
}

void SKDTUC(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, float r1,
            float r2, int32_t& status) {
  drawing::Tube(id, x, y, z, r1, r2, status);
}

void SKDSEC(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> v, int32_t nseg, std::span<const float> ys, std::span<const float> zs,
            std::span<const float> wt, int32_t& status) {
  status = 0;
  // A negative NSEG counts as no segments and is then refused below for want of weight.
  const auto n = static_cast<std::size_t>(std::max(nseg, int32_t{0}));
  if (ys.size() < 2 * n || zs.size() < 2 * n || wt.size() < n) {
    MSGPUT("SKDSEC called with fewer outline values than segments:");
    MSGADI(1, nseg);
    MSGUSE(2);
    status = -4;
    return;
  }
  double total = 0, yc = 0, zc = 0, longest = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double y1 = ys[2 * j], y2 = ys[2 * j + 1], z1 = zs[2 * j], z2 = zs[2 * j + 1];
    const double len = std::hypot(y2 - y1, z2 - z1);
    // Each segment pulls the centre to its midpoint by weight times length. Length 2 with weight 1
    // at y = 0 and length 1 with weight 2 at y = 3 give a centre of y = 1.5.
    const double w = static_cast<double>(wt[j]) * len;
    total += w;
    yc += w * (y1 + y2) / 2;
    zc += w * (z1 + z2) / 2;
    longest = std::max(longest, len);
  }
  using drawing::Vec;
  const Vec axis{static_cast<double>(x[1]) - x[0], static_cast<double>(y[1]) - y[0], static_cast<double>(z[1]) - z[0]};
  const double l = drawing::Norm(axis);
  const Vec d = drawing::Unit(axis);
  // V need not be perpendicular to the axis: e3 below becomes its perpendicular part. An axis
  // along x with V along z gives e2 along y and e3 along z.
  const Vec w = drawing::Unit(drawing::Cross(drawing::Unit({v[0], v[1], v[2]}), d));
  // An outline without weight has no centre, and an axis without length or
  // along V no frame: such a member cannot be drawn.
  if (!(total > 0) || !(longest > 0) || !(l > 0) || drawing::Norm(w) == 0) {
    MSGPUT("SKDSEC cannot draw member");
    MSGADI(1, id);
    MSGADD(1, !(total > 0) || !(longest > 0) ? ": its outline has no weighted length."
                                             : ": its axis has no length or lies along V.");
    MSGUSE(2);
    status = -4;
    return;
  }
  yc /= total;
  zc /= total;
  drawing::Frame f;
  f.origin = {x[0], y[0], z[0]};
  f.e1 = d;
  f.e2 = w;
  f.e3 = drawing::Unit(drawing::Cross(d, w));
  float size = static_cast<float>(longest);
  SKWSCL(0, static_cast<float>(l), size);
  const double steps = std::round(drawing::FinenessFactor() * l / longest);
  // The count is even and at least 2; the cap keeps the cast and the doubling within int32_t. A
  // member four times as long as its longest segment gets 8 steps at fineness 1.
  const int32_t ns = std::max(int32_t{2}, 2 * static_cast<int32_t>(std::min(steps, 1.0e6)));
  // Subtracting the centre puts the weighted centre of the section on the line from point 1 to
  // point 2.
  for (std::size_t j = 0; j < n; ++j) {
    const double y1 = ys[2 * j] - yc, y2 = ys[2 * j + 1] - yc, z1 = zs[2 * j] - zc, z2 = zs[2 * j + 1] - zc;
    if (std::hypot(y2 - y1, z2 - z1) == 0) continue;
    float param = 0.0f;
    double a0 = 0.0;
    for (int32_t i = 1; i <= ns; ++i) {
      param += 1.0f / static_cast<float>(ns);
      float a1f = 0.0f;
      SKWSCL(1, param, a1f);
      const double a1 = a1f;
      std::array<float, 4> qx{}, qy{}, qz{};
      f.Map(a0, y1, z1, qx[0], qy[0], qz[0]);
      f.Map(a0, y2, z2, qx[1], qy[1], qz[1]);
      f.Map(a1, y2, z2, qx[2], qy[2], qz[2]);
      f.Map(a1, y1, z1, qx[3], qy[3], qz[3]);
      int32_t st = 0;
      SKDPOL(id, 0, {}, qx, qy, qz, 4, 1, st);
      // Only -1 stops the member; after any other status the remaining quadrilaterals are still
      // drawn and STATUS stays 0.
      if (st == -1) {
        status = -1;
        return;
      }
      a0 = a1;
    }
  }
}

}  // namespace korvel
