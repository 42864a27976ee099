// Page, axes and scaling: the page ranges and axis definitions, the nice
// ranges, the plot-to-page scaling with its tick data, the selection of the
// current axis and the conversion of millimetres.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/kernel.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

// Keeps the page range and axis definition of each direction in the shared PresentationState and
// turns them into a linear plot-to-page scaling. The defining calls only store numbers, set
// changed flags and clear scalingValid; G6AXTR does the arithmetic later, when PLOPAG or PAGPLO
// needs it. SELAX copies one axis into the current record, and G6SAVO files that record's offset
// before the selection is dropped or replaced.
std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

// Truncation toward zero of a real that may lie outside the integer range.
float Trunc(float v) { return std::trunc(v); }

// The axis definition common to DEFAX, DEFAXA and DEFAXX.
void Define(int32_t k, float a, float b, float step) {
  PresentationState& p = Presentation();
  p.dmin[U(k)] = a;
  p.dmax[U(k)] = b;
  p.step[U(k)] = step;
  G6AXDF(k);
}

}  // namespace

// Must run before axis, side or the current record changes, because it files the offset under the
// selection that still stands. With axis 0 it does nothing.
void G6SAVO() {
  PresentationState& p = Presentation();
  if (p.axis >= 1 && p.axis <= 3 && p.side >= 1 && p.side <= 2) p.savedOffset[U(p.axis)][U(p.side)] = p.current.offset;
}

void G6AXDF(int32_t k) {
  PresentationState& p = Presentation();
  p.axisChanged[U(k)] = true;
  p.axisDefined[U(k)] = true;
  p.scalingValid = false;
  G6SAVO();
  p.axis = 0;
  G6PEN(0.5f, 1.0f, 0);
}

void DEFPAG(float PMIN, float PMAX, int32_t IDIR) {
  G6ENTR(600);
  G6SAVO();
  G6ARGN(3);
  const int32_t k = G6ICHK(IDIR, 1, 3);
  if (PMIN >= PMAX) {
    G6ARGN(2);
    G6ERR(623, 0);
  }
  PresentationState& p = Presentation();
  p.pmin[U(k)] = PMIN;
  p.pmax[U(k)] = PMAX;
  p.pageChanged[U(k)] = true;
  p.scalingValid = false;
  p.axis = 0;
  G6EXIT();
}

void DEFAX(float A, float B, float STEP, int32_t IDIR) {
  G6ENTR(601);
  G6ARGN(4);
  G6ICHK(IDIR, -1, 3);
  // Zero and -1 count back from direction 3: 0 gives 3 and -1 gives 2.
  const int32_t k = IDIR <= 0 ? IDIR + 3 : IDIR;
  if (A == B) {
    G6ARGN(2);
    G6ERR(623, 0);
  }
  if ((B > A && STEP <= 0.0f) || (A > B && STEP >= 0.0f)) {
    G6ARGN(3);
    G6ERR(623, 0);
  }
  Define(k, A, B, STEP);
  G6EXIT();
}

// The sign of N carries the direction: a negative N swaps the limits and negates the step, so the
// step still runs from the first limit towards the second, as DEFAX demands.
void DEFAXA(std::span<const float> Y, int32_t N, int32_t IDIR) {
  G6ENTR(670);
  G6ARGN(2);
  const int32_t n = G6ICHK(N < 0 ? -N : N, 1, 10000);
  G6ARGN(3);
  const int32_t k = G6ICHK(IDIR, 1, 3);
  float lo = 0.0f, hi = 0.0f, step = 0.0f, ymin = 0.0f, ymax = 0.0f;
  MIMATB(Y, n, 1, ymin, ymax);
  NICLAB(ymin, ymax, 5, lo, hi, step);
  if (N > 0) {
    Define(k, lo, hi, step);
  } else {
    Define(k, hi, lo, -step);
  }
  G6EXIT();
}

void DEFAXX(std::span<const float> Y, int32_t N, int32_t IDIR) {
  G6ENTR(671);
  G6ARGN(2);
  const int32_t n = G6ICHK(N < 0 ? -N : N, 1, 10000);
  G6ARGN(3);
  const int32_t k = G6ICHK(IDIR, 1, 3);
  float lo = 0.0f, hi = 0.0f, ymin = 0.0f, ymax = 0.0f;
  MIMATB(Y, n, 1, ymin, ymax);
  NIGLAB(ymin, ymax, lo, hi);
  if (N > 0) {
    Define(k, lo, hi, 1.0f);
  } else {
    Define(k, hi, lo, -1.0f);
  }
  G6EXIT();
}

// Reads values INC apart and stops early at the end of the span. If none is usable, YMIN stays
// 1e30 and YMAX -1e30, an inverted pair that NICLAB and NIGLAB report as error 113.
void MIMATB(std::span<const float> Y, int32_t N, int32_t INC, float& YMIN, float& YMAX) {
  G6ENTR(640);
  G6ARGN(2);
  G6ICHK(N, 1, 10000);
  const float undefined = Presentation().undefinedValue;
  float lo = 1.0e30f, hi = -1.0e30f;
  for (int32_t i = 0; i < N; ++i) {
    const int64_t at = static_cast<int64_t>(i) * INC;
    if (at < 0 || static_cast<std::size_t>(at) >= Y.size()) break;
    const float v = Y[static_cast<std::size_t>(at)];
    // The negated test also skips a NaN, for which the plain comparison is false.
    if (!(v < undefined)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  YMIN = lo;
  YMAX = hi;
  G6EXIT();
}

// Rounds (B - A) / N to 1, 2, 5 or 10 times a power of ten, then widens the limits to multiples of
// that step. For 0.3 to 9.7 with N = 5, the raw step 1.88 becomes 2 and the limits 0 and 10.
void NICLAB(float A, float B, int32_t N, float& LO, float& HI, float& STEP) {
  G6ENTR(642);
  if (A >= B) {
    G6ARGN(1);
    G6ERR(113, 0);
  }
  G6ARGN(3);
  G6ICHK(N, 1, 1000);
  const float d = (B - A) / static_cast<float>(N);
  float e = Trunc(std::log(d) / 2.3025851f);
  // Truncation rounds a negative logarithm up, so one more is taken off: d = 0.03 has logarithm
  // -1.52, giving -1 and then -2.
  if (d < 1.0f) e -= 1.0f;
  const float power = std::pow(10.0f, e);
  const float r = d / power;
  // The cuts are geometric means of neighbouring factors, such as sqrt(2 * 5) = 3.162278, so 3
  // goes to 2 and 4 to 5.
  const float m = r < 1.414214f ? 1.0f : r < 3.162278f ? 2.0f : r < 7.071068f ? 5.0f : 10.0f;
  const float step = m * power;
  float q = A / step;
  float k = Trunc(q);
  if (q < 0.0f) k -= 1.0f;
  // Undoes the step down when A already lies on a multiple: q = -2 gave k = -3, which returns to
  // -2.
  if (std::fabs(1.0f - q + k) < 2e-5f) k += 1.0f;
  LO = std::min(k * step, A);
  q = B / step;
  k = Trunc(q);
  if (!(q < -1.0f)) k += 1.0f;
  if (std::fabs(q + 1.0f - k) < 2e-5f) k -= 1.0f;
  HI = std::max(k * step, B);
  STEP = step;
  G6EXIT();
}

void NIGLAB(float A, float B, float& LO, float& HI) {
  G6ENTR(643);
  if (A >= B) {
    G6ARGN(1);
    G6ERR(113, 0);
  }
  float t = Trunc(A);
  // Rounds down here and up for HI, ignoring fractions below 1e-5: -2.3 to 2.3 becomes -3 to 3.
  LO = (A < 0.0f && std::fabs(A - t) >= 1e-5f) ? t - 1.0f : t;
  t = Trunc(B);
  HI = (B > 0.0f && std::fabs(B - t) >= 1e-5f) ? t + 1.0f : t;
  G6EXIT();
}

void UNDEF(float& VALUE) {
  G6ENTR(646);
  VALUE = Presentation().undefinedValue;
  G6EXIT();
}

void G6AXTR() {
  PresentationState& p = Presentation();
  if (p.scalingValid) return;
  for (int32_t k = 1; k <= 2; ++k) {
    if (!p.axisDefined[U(k)]) G6ERR(613, k);
    if (!p.axisChanged[U(k)] && !p.pageChanged[U(k)]) continue;
    p.axisChanged[U(k)] = false;
    p.pageChanged[U(k)] = false;
    const float dmin = p.dmin[U(k)], dmax = p.dmax[U(k)], step = p.step[U(k)];
    // Sends dmin to pmin and dmax to pmax: data 0 to 50 on page 2 to 12 gives scale 0.2 and offset
    // 2.
    const float s = (p.pmax[U(k)] - p.pmin[U(k)]) / (dmax - dmin);
    p.scale[U(k)] = s;
    p.offset[U(k)] = p.pmin[U(k)] - dmin * s;
    p.spacing[U(k)] = step * s;
    const float q = dmin / step;
    // The first tick is the first multiple of the step at or past dmin, with a small tolerance:
    // dmin 3 and step 2 give 1.5 + 0.9999, cut to 2, so t0 = 4. Truncation already rounds a
    // negative quotient up, so there only the tolerance is applied.
    const float f = std::fabs(q) > 1000.0f ? 0.99f : 0.9999f;
    const float g = q < 0.0f ? f - 1.0f : f;
    const float t0 = std::fabs(q) < 32000.0f ? Trunc(q + g) * step : dmin;
    p.t0[U(k)] = t0;
    // The added 1.0001 counts the first tick and absorbs rounding error: t0 = 4 to dmax = 10 by 2
    // gives 4.0001, so 4 ticks.
    const float count = (dmax - t0) / step + 1.0001f;
    p.ticks[U(k)] = count > 0.0f && count < 1.0e9f ? static_cast<int32_t>(count) : 0;
    p.d0[U(k)] = s * (t0 - dmin);
  }
  p.scalingValid = true;
}

void SELAX(int32_t IAX) {
  G6ENTR(603);
  G6SAVO();
  G6ARGN(1);
  int32_t c = IAX < 0 ? -IAX : IAX;
  if (c != 1 && c != 2) {
    G6ERR(113, IAX);
    c = IAX < 0 ? -IAX : IAX;
    if (c != 1 && c != 2) {
      G6EXIT();
      return;
    }
  }
  PresentationState& p = Presentation();
  p.axis = c;
  p.side = IAX > 0 ? 1 : 2;
  CurrentAxisRecord& r = p.current;
  // The sign times the frame's across vector points out of the page rectangle: down at the bottom
  // edge, left at the left edge.
  r.sign = c == 1 ? (p.side == 1 ? -1.0f : 1.0f) : (p.side == 1 ? 1.0f : -1.0f);
  PresentationMatrix& m = r.frame;
  m.fill(0.0f);
  m[10] = 1.0f;
  m[15] = 1.0f;
  if (c == 1) {
    m[0] = 1.0f;  // along
    m[5] = 1.0f;  // across
    m[12] = p.pmin[1];
    m[13] = p.side == 1 ? p.pmin[2] : p.pmax[2];
  } else {
    m[1] = 1.0f;
    m[4] = -1.0f;
    m[12] = p.side == 1 ? p.pmin[1] : p.pmax[1];
    m[13] = p.pmin[2];
  }
  r.offset = p.savedOffset[U(c)][U(p.side)];
  r.dmin = p.dmin[U(c)];
  r.dmax = p.dmax[U(c)];
  r.step = p.step[U(c)];
  r.t0 = p.t0[U(c)];
  r.length = p.pmax[U(c)] - p.pmin[U(c)];
  r.d0 = p.d0[U(c)];
  r.spacing = p.spacing[U(c)];
  r.ticks = p.ticks[U(c)];
  p.standardRotation = true;
  G6EXIT();
}

void PLOPAG(float XP, float YP, float& XG, float& YG) {
  G6ENTR(650);
  G6AXTR();
  const PresentationState& p = Presentation();
  XG = p.scale[1] * XP + p.offset[1];
  YG = p.scale[2] * YP + p.offset[2];
  G6EXIT();
}

void PAGPLO(float XG, float YG, float& XP, float& YP) {
  G6ENTR(651);
  G6AXTR();
  const PresentationState& p = Presentation();
  XP = (XG - p.offset[1]) / p.scale[1];
  YP = (YG - p.offset[2]) / p.scale[2];
  G6EXIT();
}

void MMLENG(std::string_view OPTION, float& XMM, float& YMM) {
  G6ENTR(699);
  const int32_t option = G6OPTN("PLOPAGWINNDC", 4, OPTION, 3);
  if (option == 0) {
    G6ARGN(1);
    G6ERR(682, -1);
    G6EXIT();
    return;
  }
  std::array<int32_t, 1> ints{};
  std::array<float, 4> reals{};
  DATDEV(ints, 0, reals, 4);
  const float r = reals[3];
  float lx = 1.0f, ly = 1.0f;
  if (option == 1 || option == 2) {
    float ux = 1.0f, uy = 1.0f;
    if (option == 1) {
      float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
      // Subtracting two mapped points cancels the offset and leaves the page length of one plot
      // unit.
      PLOPAG(0.0f, 0.0f, x0, y0);
      PLOPAG(1.0f, 1.0f, x1, y1);
      ux = x1 - x0;
      uy = y1 - y0;
    }
    const float user[3][2] = {{0.0f, 0.0f}, {ux, 0.0f}, {0.0f, uy}};
    float n[3][2];
    for (int i = 0; i < 3; ++i) {
      float xw = 0.0f, yw = 0.0f, zw = 0.0f, zn = 0.0f;
      USRWIN(user[i][0], user[i][1], 0.0f, xw, yw, zw);
      WINNDC(xw, yw, zw, n[i][0], n[i][1], zn);
    }
    lx = std::hypot(n[1][0] - n[0][0], n[1][1] - n[0][1]);
    ly = std::hypot(n[2][0] - n[0][0], n[2][1] - n[0][1]);
  } else if (option == 3) {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, z = 0.0f;
    WINNDC(0.0f, 0.0f, 0.0f, x0, y0, z);
    WINNDC(1.0f, 1.0f, 0.0f, x1, y1, z);
    lx = std::fabs(x1 - x0);
    ly = std::fabs(y1 - y0);
  }
  // With r = 0.2 and a unit 0.05 long, the result is 0.001 / 0.2 / 0.05 = 0.1. A zero length or
  // zero r yields 1e6 instead of a division by zero.
  XMM = (lx == 0.0f || r == 0.0f) ? 1.0e6f : 0.001f / r / lx;
  YMM = (ly == 0.0f || r == 0.0f) ? 1.0e6f : 0.001f / r / ly;
  G6EXIT();
}

// Index i counts from 1; outside the array the undefined value comes back unscaled. Scale and
// offset are read as they stand, so G6AXTR must have run before.
float G6TVAL(int32_t k, std::span<const float> array, int32_t i) {
  PresentationState& p = Presentation();
  const float r = (i >= 1 && static_cast<std::size_t>(i) <= array.size()) ? array[U(i - 1)] : p.undefinedValue;
  p.lastRaw[U(k)] = r;
  const int32_t a = p.coordinateAxis[U(k)];
  if (r < p.undefinedValue && a >= 1 && a <= 2) return p.scale[U(a)] * r + p.offset[U(a)];
  return r;
}

}  // namespace korvel
