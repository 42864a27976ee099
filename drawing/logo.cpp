// The maker's logo: box, colours and the 22 filled shapes.
#include "drawing/logo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/vrax.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using Store = ModuleState<LogoBuffer, Lifetime::Program, ResetLayer::Interface>;

constexpr float kDesignWidth = 376.0f;
constexpr float kDesignHeight = 588.0f;
constexpr float kDesignX0 = 8.0f;
constexpr float kDesignY0 = 12.0f;

// One step of a shape's outline: a move, a straight segment or a cubic
// Bezier curve (two control points and the end point).
enum class Op { Move, Line, Curve };
struct Step {
  Op op;
  float x1, y1, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
struct Shape {
  int which;  // 1, 2 or 3: COLOUR1, COLOUR2 or COLOUR3
  std::vector<Step> steps;
};

Step M(float x, float y) { return {Op::Move, x, y}; }
Step L(float x, float y) { return {Op::Line, x, y}; }
Step B(float x1, float y1, float x2, float y2, float x3, float y3) { return {Op::Curve, x1, y1, x2, y2, x3, y3}; }

// A circle of radius R about (CX, CY) as four Bezier quarters.
std::vector<Step> Circle(float cx, float cy, float r) {
  const float k = 0.5523f * r;
  return {M(cx + r, cy), B(cx + r, cy + k, cx + k, cy + r, cx, cy + r), B(cx - k, cy + r, cx - r, cy + k, cx - r, cy),
          B(cx - r, cy - k, cx - k, cy - r, cx, cy - r), B(cx + k, cy - r, cx + r, cy - k, cx + r, cy)};
}

// A wave band across the panel from base height Y, THICK high, with crests
// of height AMP.
std::vector<Step> Wave(float y, float thick, float amp, float x0, float x1) {
  const float xm = (x0 + x1) / 2, q = (x1 - x0) / 6;
  return {M(x0, y),
          B(x0 + q, y + amp, x0 + 2 * q, y - amp, xm, y),
          B(xm + q, y + amp, xm + 2 * q, y - amp, x1, y),
          L(x1, y + thick),
          B(xm + 2 * q, y + thick - amp, xm + q, y + thick + amp, xm, y + thick),
          B(x0 + 2 * q, y + thick - amp, x0 + q, y + thick + amp, x0, y + thick)};
}

// Ray I of the 11 rays of the sun over the upper half circle.
std::vector<Step> Ray(int i) {
  constexpr float cx = 196, cy = 400, inner = 134, outer = 178;
  const double mid = kDoublePi * i / 10.0;
  const double half = kDoublePi * 4.0 / 180.0;
  auto at = [&](double a, float r) {
    return std::array<float, 2>{cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))};
  };
  const auto p = at(mid - half, inner), q = at(mid + half, inner), t = at(mid, outer);
  return {M(p[0], p[1]), L(t[0], t[1]), L(q[0], q[1])};
}

// The 22 shapes in drawing order: a blue panel, three white waves with blue
// crests, a white sun disc holding a green disc, eleven white rays, a green
// hull riding the waves and a white sail on the disc.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s;
    s.push_back({1,
                 {M(48, 12), L(344, 12), B(366, 12, 384, 30, 384, 52), L(384, 560), B(384, 582, 366, 600, 344, 600),
                  L(48, 600), B(26, 600, 8, 582, 8, 560), L(8, 52), B(8, 30, 26, 12, 48, 12)}});
    for (float y : {56.0f, 116.0f, 176.0f}) s.push_back({3, Wave(y, 22, 24, 30, 362)});
    for (float y : {62.0f, 122.0f, 182.0f}) s.push_back({1, Wave(y, 6, 20, 60, 332)});
    s.push_back({3, Circle(196, 400, 122)});
    s.push_back({2, Circle(196, 400, 98)});
    for (int i = 0; i <= 10; ++i) s.push_back({3, Ray(i)});
    s.push_back(
        {2, {M(84, 232), L(308, 232), B(296, 214, 280, 204, 258, 204), L(134, 204), B(112, 204, 96, 214, 84, 232)}});
    s.push_back({3, {M(190, 318), L(190, 478), L(268, 336), B(244, 326, 216, 320, 190, 318)}});
    return s;
  }();
  return shapes;
}

void Fatal(std::string_view what, std::string_view value) {
  MSGPUT("YTXSIZ called with illegal");
  MSGADD(1, what);
  MSGADD(1, value);
  MSGSYS("YTXSIZ");
}

}  // namespace

LogoBuffer& LogoState() { return Store::Get(); }
void ResetLogoState() { Store::Reset(); }

void YTXSIZ(std::string_view anchor, float x, float y, std::string_view wh, float size, float& xmin, float& xmax,
            float& ymin, float& ymax) {
  const std::string_view kind = PaddedTrim(wh);
  float w = 0, h = 0;
  if (kind == "W" || kind == "w") {
    w = size;
    h = kDesignHeight * size / kDesignWidth;
  } else if (kind == "H" || kind == "h") {
    h = size;
    w = kDesignWidth * size / kDesignHeight;
  } else {
    Fatal("size kind:", kind);
  }
  const std::string_view a = PaddedTrim(anchor);
  if (a == "UL") {
    xmin = x, xmax = x + w, ymin = y - h, ymax = y;
  } else if (a == "UR") {
    xmin = x - w, xmax = x, ymin = y - h, ymax = y;
  } else if (a == "LL") {
    xmin = x, xmax = x + w, ymin = y, ymax = y + h;
  } else if (a == "LR") {
    xmin = x - w, xmax = x, ymin = y, ymax = y + h;
  } else if (a == "C") {
    xmin = x - w / 2, xmax = x + w / 2, ymin = y - h / 2, ymax = y + h / 2;
  } else {
    Fatal("ANCHOR:", a);
  }
}

void LOGOCL(int32_t index1, int32_t index2) {
  const std::array<float, 1> r1{0.048f}, g1{0.254f}, b1{0.603f};
  const std::array<float, 1> r2{0.273f}, g2{0.605f}, b2{0.137f};
  COTRGB(index1, r1, g1, b1, 1);
  COTRGB(index2, r2, g2, b2, 1);
}

void LOGOPT(float x, float y) {
  LogoBuffer& b = LogoState();
  const auto i = static_cast<std::size_t>(b.n - 1);
  b.x[i] = x * b.sx + b.ox;
  b.y[i] = y * b.sy + b.oy;
  b.z[i] = 0.0f;
}

void LOGOMV(float x, float y) {
  LogoState().n = 1;
  LOGOPT(x, y);
}

void LOGOLN(float& xc, float& yc, float x, float y) {
  LogoBuffer& b = LogoState();
  // The tolerance is in device units, so the design-unit differences are
  // taken to the device before they are compared with it.
  if (std::fabs((xc - x) * b.sx) > b.tol || std::fabs((yc - y) * b.sy) > b.tol) {
    if (b.n >= kLogoPoints) return;  // the shapes stay far below the buffer
    ++b.n;
    LOGOPT(x, y);
    xc = x;
    yc = y;
  }
}

void LOGOBZ(float& xc, float& yc, float x1, float y1, float x2, float y2, float x3, float y3) {
  // The curve runs from the current point as it was when the curve began.
  const float x0 = xc, y0 = yc;
  for (int i = 1; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.0f, s = 1.0f - t;
    const float bx = s * s * s * x0 + 3 * t * s * s * x1 + 3 * t * t * s * x2 + t * t * t * x3;
    const float by = s * s * s * y0 + 3 * t * s * s * y1 + 3 * t * t * s * y2 + t * t * t * y3;
    LOGOLN(xc, yc, bx, by);
  }
  xc = x3;
  yc = y3;
}

void LOGOFL(int32_t colour) {
  const LogoBuffer& b = LogoState();
  // A shape that the tolerance has left without an area is not filled: the
  // kernel takes a polygon of fewer than three points as a fatal error.
  if (b.n < 3) return;
  const auto n = static_cast<std::size_t>(b.n);
  BGNPIC(1);
  COTIND(colour);
  POLY3(std::span<const float>(b.x.data(), n), std::span<const float>(b.y.data(), n),
        std::span<const float>(b.z.data(), n), b.n, 1);
  ENDPIC();
}

void LOGODR(float xmin, float xmax, float ymin, float ymax, int32_t colour1, int32_t colour2, int32_t colour3) {
  LogoBuffer& b = LogoState();
  b.sx = (xmax - xmin) / kDesignWidth;
  b.sy = (ymax - ymin) / kDesignHeight;
  b.ox = xmin - kDesignX0 * b.sx;
  b.oy = ymin - kDesignY0 * b.sy;
  std::array<int32_t, 1> noInts{};
  std::array<float, 7> reals{};
  DATDEV(noInts, 0, reals, 7);
  b.tol = 0.5f * std::min(reals[4], reals[6]);
  const std::array<int32_t, 4> colours{0, colour1, colour2, colour3};
  for (const Shape& shape : Shapes()) {
    float xc = 0, yc = 0;
    for (const Step& s : shape.steps) {
      switch (s.op) {
        case Op::Move:
          LOGOMV(s.x1, s.y1);
          xc = s.x1;
          yc = s.y1;
          break;
        case Op::Line: LOGOLN(xc, yc, s.x1, s.y1); break;
        case Op::Curve: LOGOBZ(xc, yc, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3); break;
      }
    }
    LOGOFL(colours[static_cast<std::size_t>(shape.which)]);
  }
}

void SKWLGO(float xlo, float xhi, float ylo, float yhi, int32_t c1, int32_t c2, int32_t c3) {
  LOGODR(xlo, xhi, ylo, yhi, c1, c2, c3);
}

void SKDYTX(std::string_view anchor, float x, float y, std::string_view mode, float size, float& xlo, float& xhi,
            float& ylo, float& yhi, int32_t& status) {
  status = -1;
  if (SKWCHK("Drawing DIS", false, true, "SKDYTX")) return;
  YTXSIZ(anchor, x, y, mode, size, xlo, xhi, ylo, yhi);
  ENDPIC();
  const drawing::Module& m = drawing::State();
  const drawing::ColourTable& t = m.colours;
  if (m.colourMode && t.logo1 >= 0 && t.logo2 >= 0) {
    SKWLGO(xlo, xhi, ylo, yhi, t.logo1, t.logo2, m.plotMode ? t.background : t.foreground);
  } else {
    SKWLGO(xlo, xhi, ylo, yhi, t.foreground, t.foreground, t.background);
  }
  BGNPIC(1);
  status = 0;
}

}  // namespace korvel
