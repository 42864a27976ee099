// The 3-D state, the entry of the 3-D routines, the view settings, the
// viewing transformation that fits the data box into the plot area, and the
// 3-D axes placed on the box edges the viewer sees.
#include <algorithm>
#include <cmath>

#include "foundation/state/module_state.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/surfaces.h"

namespace korvel {
namespace {

using Store = ModuleState<ThreeDState, Lifetime::Program, ResetLayer::Interface>;

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

using Vec = std::array<float, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// p x A then x B, row vectors.
PresentationMatrix Times(const PresentationMatrix& a, const PresentationMatrix& b) {
  // Elements are stored row by row, element (r, c) at r * 4 + c. With row vectors the left factor
  // acts first and a translation sits in the last row.
  PresentationMatrix d{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a[U(r * 4 + k)] * b[U(k * 4 + c)];
      d[U(r * 4 + c)] = s;
    }
  return d;
}

PresentationMatrix Diagonal(float a, float b, float c) {
  PresentationMatrix m{};
  m[0] = a;
  m[5] = b;
  m[10] = c;
  m[15] = 1.0f;
  return m;
}

}  // namespace

ThreeDState& ThreeD() { return Store::Get(); }
void ResetThreeDState() { Store::Reset(); }

void G7INIT() {
  if (!Presentation().initialised) {
    G6INIT();
    Presentation().initialised = true;
  }
  // A fresh state drops earlier scales and view settings and leaves viewValid false, so the next
  // M3TRN or AXIS3 composes the view again.
  ThreeDState fresh;
  fresh.initialised = true;
  ThreeD() = fresh;
}

void G7ENTR(int32_t number) {
  if (!ThreeD().initialised) G7INIT();
  G6ENTR(number);
}

void VUSCA(float S, int32_t IAXIS) {
  G7ENTR(725);
  G6ARGN(2);
  if (IAXIS >= 1 && IAXIS <= 3) {
    ThreeDState& t = ThreeD();
    t.scaleFactor[U(IAXIS)] = S;
    t.scaleGiven[U(IAXIS)] = true;
    // The scale is part of the stored view matrix, which is therefore stale from here until G7VIEW
    // rebuilds it.
    t.viewValid = false;
  } else {
    G6ERR(113, IAXIS);
  }
  G6EXIT();
}

void VUANG(float A, float B, float R) {
  G7ENTR(723);
  ThreeDState& t = ThreeD();
  // The sines and cosines form a unit vector, so the result has length 1 / R: R = 0.25 puts the
  // viewer 4 units away. R = 0 would divide by zero; 0.001 gives a long vector instead, and kind 4
  // marks it as a direction for a parallel view.
  const float d = R == 0.0f ? 0.001f : R;
  t.viewVector = {std::sin(A) * std::cos(B) / d, std::sin(B) / d, std::cos(A) * std::cos(B) / d};
  t.viewKind = R != 0.0f ? 3 : 4;
  t.viewValid = false;
  G6EXIT();
}

void VUAND(float A, float B, float R) {
  G7ENTR(724);
  if (R < 0.0f) {
    G6ARGN(3);
    G6ERR(112, 0);
    R = 0.0f;
  }
  VUANG(A * 0.017453292f, B * 0.017453292f, R);
  G6EXIT();
}

// Composes the view without any fit, takes the viewer from its inverse, then measures the
// projected box and puts the fit in front. viewValid is set at the very end, so a singular view is
// tried again by the next M3TRN or AXIS3. The box limits must be set beforehand.
void G7VIEW() {
  ThreeDState& t = ThreeD();
  const PresentationState& p = Presentation();
  for (int k = 1; k <= 3; ++k)
    if (!t.scaleGiven[U(k)]) t.scaleFactor[U(k)] = 1.0f;
  const float sx = t.scaleFactor[1], sy = t.scaleFactor[2], sz = t.scaleFactor[3];
  if (t.viewKind == 0) {
    t.viewKind = 2;
    t.viewVector = {1.0f, -1.0f, 1.0f};
  }
  Vec v = t.viewVector;
  // Kind 2 is given along the data axes, so it is scaled and turned to the viewing axes, where the
  // second axis is up: (1, -1, 1) with unit scales becomes (1, 1, 1). VUANG already stores its
  // vector in viewing axes.
  if (t.viewKind == 2) v = {t.viewVector[0] * sx, t.viewVector[2] * sz, -t.viewVector[1] * sy};
  t.perspective = t.viewKind == 3;
  const float cx = 0.5f * (t.xlo + t.xhi), cy = 0.5f * (t.ylo + t.yhi), cz = 0.5f * (t.zlo + t.zhi);

  BGNTRN();
  MODTRN(0);
  IDEN();
  if (t.perspective) {
    PERS(v[0], v[1], v[2]);
  } else {
    AXON(v[0], v[1], v[2]);
  }
  // Calls made later act on a point first: scale, then turn z upright, then this shift. After the
  // turn the box centre is at (sx * cx, sz * cz, -sy * cy), which explains the order and signs
  // here.
  XLAT3(-sx * cx, -sz * cz, sy * cy);
  ROTAD(-90.0f, 1);
  for (int k = 1; k <= 3; ++k)
    if (t.scaleGiven[U(k)]) SCAL(t.scaleFactor[U(k)], k);
  SAVTRN(t.view);
  ENDTRN();

  // The viewer in data coordinates: the point the depth direction comes
  // from.
  GraphicsMatrix inverse = t.view;
  int32_t status = 0;
  G2MINV(inverse, status);
  if (status != 0) {
    G6ERR(754, 0);
    return;
  }
  // A point at infinity on the depth axis. An affine view maps it to W = 0, a pure direction; a
  // perspective one gives a finite viewer at X / W. G7VISI handles both by forming eye - W *
  // point.
  std::array<float, 4> e{0.0f, 0.0f, 1.0f, 0.0f};
  G2VMAT(e, inverse);
  const float div = e[3] + 1.0f;
  t.eye = {e[3] / div, e[0] / div, e[1] / div, e[2] / div};

  // Fit the projected box into the plot area.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  // The bits of c choose the corner: c = 5 is xhi, ylo, zhi.
  for (int c = 0; c < 8; ++c) {
    std::array<float, 4> q{(c & 1) ? t.xhi : t.xlo, (c & 2) ? t.yhi : t.ylo, (c & 4) ? t.zhi : t.zlo, 1.0f};
    G2VMAT(q, t.view);
    for (std::size_t a = 0; a < 3; ++a) {
      const float value = q[3] != 0.0f ? q[a] / q[3] : q[a];
      lo[a] = std::fmin(lo[a], value);
      hi[a] = std::fmax(hi[a], value);
    }
  }
  // One factor for all axes keeps the proportions, so the tightest axis decides: rooms 10 and 8
  // over extents 2 and 4 give 5 and 2, hence 2. Axes without extent are passed over.
  float f = 1e30f;
  for (std::size_t a = 0; a < 3; ++a) {
    const float extent = hi[a] - lo[a];
    const float room = p.pmax[a + 1] - p.pmin[a + 1];
    if (extent > 0.0f) f = std::fmin(f, room / extent);
  }
  if (f >= 1e30f) f = 1.0f;
  t.fit = f;
  BGNTRN();
  MODTRN(0);
  IDEN();
  XLAT3(0.5f * (p.pmin[1] + p.pmax[1]), 0.5f * (p.pmin[2] + p.pmax[2]), 0.5f * (p.pmin[3] + p.pmax[3]));
  SCAL(f, 0);
  XLAT3(-0.5f * (lo[0] + hi[0]), -0.5f * (lo[1] + hi[1]), -0.5f * (lo[2] + hi[2]));
  COMP(t.view);
  // Replaces the unfitted matrix; AXIS3 has to divide by fit to get page lengths through it.
  SAVTRN(t.view);
  ENDTRN();
  t.viewValid = true;
}

void M3TRN() {
  G7ENTR(706);
  if (!ThreeD().viewValid) G7VIEW();
  COMP(ThreeD().view);
  G6EXIT();
}

void G7TRNA() { M3TRN(); }

namespace {

// The line and the ticks of the current 3-D axis, in its frame.
void G7AXTK() {
  PresentationState& p = Presentation();
  p.standardRotation = false;
  G6CHRS();
  CurrentAxisRecord& r = p.current;
  const float t = r.sign * p.chars[1] * 0.5f;
  BGNTRN();
  MODTRN(0);
  COMP(r.frame);
  LINE3(0.0f, r.offset, 0.0f, 0);
  LINE3(r.length, r.offset, 0.0f, p.axisLineType);
  float a = r.d0;
  for (int32_t k = 0; k < r.ticks; ++k) {
    LINE3(a, r.offset, 0.0f, 0);
    LINE3(a, r.offset + t, 0.0f, p.axisLineType);
    a += r.spacing;
  }
  ENDTRN();
  // Leaves the axis record at the tick ends instead of on the axis line.
  r.offset += t;
}

}  // namespace

void AXIS3(int32_t IAX) {
  G7ENTR(710);
  ThreeDState& t = ThreeD();
  PresentationState& p = Presentation();
  if (!t.viewValid) G7VIEW();
  G6ARGN(1);
  if (IAX < -3 || IAX > 3 || IAX == 0) {
    G6ERR(113, IAX);
    G6EXIT();
    return;
  }
  const bool neg = IAX < 0;
  const int32_t a = IAX < 0 ? -IAX : IAX;
  p.axis = a;
  const float* s = &t.scaleFactor[1];
  const float lim[3][2] = {{t.xlo, t.xhi}, {t.ylo, t.yhi}, {t.zlo, t.zhi}};
  // e(k, b): on which side of the face k = limit b the viewer stands.
  auto e = [&](int k, int b) {
    const float ek = t.eye[U(k + 1)];
    return t.perspective ? (ek - lim[k][b] * t.eye[0]) * s[k] : ek * s[k];
  };
  Vec origin{}, ux{}, uy{};
  float sign = 1.0f;
  bool flipped = false;
  // The z axis goes on an outline edge of the box. The default view has e(0) > 0 and e(1) < 0,
  // which selects xlo, ylo; a negative IAX selects xhi, yhi.
  if (a == 3) {
    int xs = 0, ys = 0;
    if (e(0, 0) * e(0, 1) < 0.0f) {
      xs = e(1, 0) > 0.0f ? 1 : 0;
      ys = e(0, xs) >= 0.0f ? 0 : 1;
    } else {
      ys = e(0, 0) >= 0.0f ? 0 : 1;
      xs = e(1, ys) > 0.0f ? 1 : 0;
    }
    if (neg) {
      xs = 1 - xs;
      ys = 1 - ys;
    }
    origin = {lim[0][xs] * s[0], lim[1][ys] * s[1], t.zlo * s[2]};
    ux = {0.0f, 0.0f, 1.0f};
    const float exs = e(0, xs), eys = e(1, ys);
    // The ticks lie in the side face seen more squarely.
    if (std::fabs(exs) < std::fabs(eys)) {
      uy = ((eys > 0.0f && !neg) || (eys < 0.0f && neg)) ? Vec{1.0f, 0.0f, 0.0f} : Vec{-1.0f, 0.0f, 0.0f};
    } else {
      uy = ((exs > 0.0f && neg) || (exs < 0.0f && !neg)) ? Vec{0.0f, 1.0f, 0.0f} : Vec{0.0f, -1.0f, 0.0f};
    }
    if (neg) {
      ux = {0.0f, 0.0f, -1.0f};
      flipped = true;
    }
  } else {
    // The other horizontal axis, counted from 0; k picks its limit and zs picks the bottom or top
    // edge.
    const int o = a == 1 ? 1 : 0;
    sign = neg ? 1.0f : -1.0f;
    const int zs = neg ? 1 : 0;
    int k = 0;
    bool side = true;
    if (e(o, 0) * e(o, 1) < 0.0f) {
      k = std::fabs(e(o, 0)) < std::fabs(e(o, 1)) ? 0 : 1;
      side = neg;
    } else {
      k = e(o, 0) >= 0.0f ? 1 : 0;
    }
    // Seen from below, the bottom edge that was in front is exchanged for the opposite one.
    if (e(2, 0) < 0.0f) k = 1 - k;
    if (neg) k = 1 - k;
    if (a == 1) {
      origin = {t.xlo * s[0], lim[1][k] * s[1], lim[2][zs] * s[2]};
      ux = {1.0f, 0.0f, 0.0f};
      uy = {0.0f, 1.0f, 0.0f};
    } else {
      origin = {lim[0][k] * s[0], t.ylo * s[1], lim[2][zs] * s[2]};
      ux = {0.0f, -1.0f, 0.0f};
      uy = {1.0f, 0.0f, 0.0f};
      flipped = true;
    }
    const float eok = e(o, k);
    if ((eok < 0.0f && !side) || (eok >= 0.0f && side)) {
      // Reversing both vectors is a half turn that leaves their cross product unchanged; toggling
      // flipped keeps the values running from low to high.
      ux = {-ux[0], -ux[1], -ux[2]};
      uy = {-uy[0], -uy[1], -uy[2]};
      flipped = !flipped;
    }
    const float ez = e(2, zs);
    const Vec uz = Cross(ux, uy);
    if (std::fabs(ez) <= std::fabs(eok)) {
      uy = uz;  // standing upright
    } else if (ez <= 0.0f) {
      uy = {-uy[0], -uy[1], -uy[2]};
    }
  }
  const Vec uz = Cross(ux, uy);
  // The rows are the images of the frame's axes and origin, in scaled data units.
  PresentationMatrix placement{ux[0], ux[1], ux[2], 0.0f, uy[0],     uy[1],     uy[2],     0.0f,
                               uz[0], uz[1], uz[2], 0.0f, origin[0], origin[1], origin[2], 1.0f};

  CurrentAxisRecord& r = p.current;
  const float lo = lim[a - 1][0], hi = lim[a - 1][1];
  const float step = p.step[U(a)] != 0.0f ? p.step[U(a)] : (hi - lo);
  const float u = s[a - 1] * t.fit;
  r.dmin = lo;
  r.dmax = hi;
  r.step = step;
  r.length = (hi - lo) * u;
  // First multiple of step not below lo, with a small margin for rounding: lo = 0.3 and step =
  // 0.25 give trunc(2.1999) = 2, so 0.5; lo = -0.3 gives -0.25. With hi = 1 the next line then
  // counts 3 ticks from 0.5.
  r.t0 = step * std::trunc(lo >= 0.0f ? lo / step + 0.9999f : lo / step - 0.0001f);
  r.ticks = static_cast<int32_t>(std::trunc((hi - r.t0) / step + 1.0001f));
  r.d0 = (r.t0 - lo) * u;
  r.spacing = step * u;
  r.offset = 0.0f;
  r.sign = sign;
  if (flipped) {
    r.length = -r.length;
    r.d0 = -r.d0;
    r.spacing = -r.spacing;
  }
  const float inv = 1.0f / t.fit;
  // Lengths along the axis are already scaled and fitted, and t.view would apply both again, so 1
  // / fit and 1 / s cancel them around the placement.
  r.frame =
      Times(Times(Diagonal(inv, inv, inv), placement), Times(Diagonal(1.0f / s[0], 1.0f / s[1], 1.0f / s[2]), t.view));
  G7AXTK();
  G6EXIT();
}

}  // namespace korvel
