// Windows, viewports and the current 4x4 transformation: building and
// combining matrices, the matrix stack, conversions between user, window and
// normalised device coordinates, and the clipping of segments against the
// window box. Arithmetic is in single precision with the constants as given,
// so that stored and truncated values come out the same everywhere.
#include "foundation/numerics/constants.h"
#include "graphics/kernel/transform.h"

#include <cmath>

#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// Rows and columns count from 1, as in matrix notation, while storage is row by row from 0: row 4,
// column 1 (the x translation) is element (4 - 1) * 4 + 1 - 1 = 12.
float& At(GraphicsMatrix& m, int row, int column) { return m[static_cast<std::size_t>((row - 1) * 4 + column - 1)]; }
float At(const GraphicsMatrix& m, int row, int column) {
  return m[static_cast<std::size_t>((row - 1) * 4 + column - 1)];
}

GraphicsMatrix Identity() {
  GraphicsMatrix m{};
  G2IDMT(m);
  return m;
}

GraphicsMatrix FromSpan(std::span<const float, 16> values) {
  GraphicsMatrix m{};
  for (std::size_t i = 0; i < 16; ++i) m[i] = values[i];
  return m;
}

// Stores axis K's minimum and maximum from A into MIN, MAX (and WIDTH,
// CENTRE); false, with code 152 reported, for a degenerate axis.
bool StoreAxis(int k, const float* a, float* min, float* max, float* width, float* centre) {
  // A holds minimum and maximum pairs, so axis 1 reads a[2] and a[3]. A reversed pair gives a
  // negative difference and is refused just like an empty one. The error carries the 1-based
  // position of the axis's minimum in the argument list, 3 for axis 1.
  const float lo = a[2 * k];
  const float hi = a[2 * k + 1];
  if (hi - lo < 1e-6f) {
    G1ERR(152, 2 * k + 1);
    return false;
  }
  // G1VPRT passes null here because a viewport is kept only as width and centre; a window needs
  // its edges as well for clipping.
  if (min != nullptr) min[k] = lo;
  if (max != nullptr) max[k] = hi;
  width[k] = hi - lo;
  centre[k] = lo + width[k] / 2.0f;
  return true;
}

// Builds the view matrix of AXON (kind 0) and PERS (kind 1).
void G1VIEW(int kind, float vx, float vy, float vz) {
  // The columns of W are the axes of the view, since points are row vectors: column 3 is the unit
  // eye direction, column 1 is horizontal and perpendicular to it, column 2 completes the set. An
  // eye at (0, 0, 5) gives r = d = 5 and leaves the rotation part the identity.
  KernelState& k = Kernel();
  const float d = std::sqrt(vx * vx + vy * vy + vz * vz);
  // The tolerance follows the window's x width (see G1WIND), so what counts as a zero direction
  // scales with the window.
  if (d <= k.tolerance) {
    G1ERR(113, 0);
    return;
  }
  const float nx = vx / d, ny = vy / d, nz = vz / d;
  GraphicsMatrix w = Identity();
  At(w, 1, 3) = nx;
  At(w, 2, 3) = ny;
  At(w, 3, 3) = nz;
  // R is the length of the eye direction projected on the x-z plane. It divides the entries of
  // columns 1 and 2, so a direction nearly parallel to y needs the other branch.
  const float r = std::sqrt(vx * vx + vz * vz);
  if (r / d >= 1e-5f) {
    At(w, 1, 1) = vz / r;
    At(w, 3, 1) = -vx / r;
    At(w, 1, 2) = -ny * vx / r;
    At(w, 2, 2) = (nz * vz + nx * vx) / r;
    At(w, 3, 2) = -ny * vz / r;
  } else {
    // Looking along y, the horizontal axis is undefined, so x is kept as it is. For the direction
    // (0, 1, 0) this gives y' = -z and z' = y.
    At(w, 2, 2) = nz;
    At(w, 3, 2) = -ny;
  }
  if (kind == 1) {
    // The fourth column makes w = 1 - (p . n) / d. With d = 5, a point in the plane through the
    // origin keeps w = 1, one 2.5 towards the eye has w = 0.5 and appears twice as large, and one
    // at the eye has w = 0, which is why G1CLIP tests w.
    At(w, 1, 4) = -nx / d;
    At(w, 2, 4) = -ny / d;
    At(w, 3, 4) = -nz / d;
  }
  G1CONC(w);
}

// The signs suit row vectors: a positive quarter turn takes y to z about axis 1, z to x about axis
// 2 and x to y about axis 3. Values other than 1 and 2 take the axis 3 branch.
void Rotate(float radians, int axis) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  GraphicsMatrix w = Identity();
  if (axis == 1) {
    At(w, 2, 2) = c;
    At(w, 2, 3) = s;
    At(w, 3, 2) = -s;
    At(w, 3, 3) = c;
  } else if (axis == 2) {
    At(w, 1, 1) = c;
    At(w, 3, 1) = s;
    At(w, 1, 3) = -s;
    At(w, 3, 3) = c;
  } else {
    At(w, 1, 1) = c;
    At(w, 1, 2) = s;
    At(w, 2, 1) = -s;
    At(w, 2, 2) = c;
  }
  G1CONC(w);
}

// Divides the first three components by the fourth (unchanged when w is 1).
void Divide(const std::array<float, 4>& h, float* out) {
  for (int i = 0; i < 3; ++i)
    out[i] = h[3] == 1.0f ? h[static_cast<std::size_t>(i)] : h[static_cast<std::size_t>(i)] / h[3];
}

// Moves P onto the plane of the highest bit of CODE, along the segment to Q.
void G1CLPT(float* p, const float* q, int32_t code) {
  const KernelState& k = Kernel();
  int axis = 0;
  float plane = 0.0f;
  // Bits 0 and 1 stand for the x minimum and maximum, 2 and 3 for y, 4 and 5 for z. Code 9 (bits 3
  // and 0) therefore moves P to the y maximum first; the caller computes a new code and calls
  // again for what is left.
  for (int bit = 5; bit >= 0; --bit) {
    if ((code & (1 << bit)) == 0) continue;
    axis = bit / 2;
    plane = (bit % 2 == 0) ? k.winMin[static_cast<std::size_t>(axis)] : k.winMax[static_cast<std::size_t>(axis)];
    break;
  }
  // T is the fraction of the way from P to Q: with p = 12, q = 2 and the plane at 10 it is 0.2. P
  // and Q must differ on this axis, which holds when Q is not beyond the same plane.
  const float t = (p[axis] - plane) / (p[axis] - q[axis]);
  for (int i = 0; i < 3; ++i) {
    if (i != axis) p[i] = p[i] + t * (q[i] - p[i]);
  }
  // The plane's value is assigned, not interpolated, so that rounding can't leave P just outside
  // and set the same bit again.
  p[axis] = plane;
}

}  // namespace

void G2IDMT(GraphicsMatrix& m) {
  m.fill(0.0f);
  for (int i = 1; i <= 4; ++i) At(m, i, i) = 1.0f;
}

// D becomes B x A, so with row vectors B acts before A. D is cleared first and must not be the
// same matrix as A or B.
void G2MMUL(const GraphicsMatrix& a, const GraphicsMatrix& b, GraphicsMatrix& d) {
  d.fill(0.0f);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      for (int l = 1; l <= 4; ++l) At(d, i, j) = At(d, i, j) + At(b, i, l) * At(a, l, j);
    }
  }
}

void G2VMAT(std::array<float, 4>& p, const GraphicsMatrix& m) { TimesMatrix(p, m); }

void G1CONC(const GraphicsMatrix& w) {
  KernelState& k = Kernel();
  // Without an active matrix W is taken over as it stands, whatever the modelling mode, because
  // both orders give the same result with an identity.
  if (!k.matrixActive) {
    k.matrix = w;
    k.matrixActive = true;
    return;
  }
  GraphicsMatrix product{};
  // With a current translation by 5 and W a scaling by 2, x = 1 goes to 2 and then 7 in mode 0,
  // but to 6 and then 12 in mode 1.
  if (k.modellingMode == 0) {
    G2MMUL(k.matrix, w, product);  // W acts first
  } else {
    G2MMUL(w, k.matrix, product);  // W acts last
  }
  k.matrix = product;
}

void G1TPNT() {
  KernelState& k = Kernel();
  if (k.matrixActive) TimesMatrix(k.point, k.matrix);
}

// M is overwritten only at the very end, so a status of -1 leaves it as it was.
void G2MINV(GraphicsMatrix& m, int32_t& status) {
  status = 0;
  double a[4][4];
  float rowScale[4], colScale[4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) a[i][j] = At(m, i + 1, j + 1);
  }
  // Scaling: every row by its largest magnitude, then every column whose
  // largest magnitude is below 1 by it, so that the pivot test compares
  // like with like.
  for (int i = 0; i < 4; ++i) {
    float big = 0.0f;
    for (int j = 0; j < 4; ++j) big = std::max(big, std::fabs(static_cast<float>(a[i][j])));
    // A row of zeros keeps the scale 1 to avoid a division by zero; the pivot test then finds the
    // matrix singular.
    rowScale[i] = big > 0.0f ? big : 1.0f;
    for (int j = 0; j < 4; ++j) a[i][j] = static_cast<float>(a[i][j]) / rowScale[i];
  }
  for (int j = 0; j < 4; ++j) {
    float big = 0.0f;
    for (int i = 0; i < 4; ++i) big = std::max(big, std::fabs(static_cast<float>(a[i][j])));
    colScale[j] = (big > 0.0f && big < 1.0f) ? big : 1.0f;
    for (int i = 0; i < 4; ++i) a[i][j] = static_cast<float>(a[i][j]) / colScale[j];
  }
  // Gauss-Jordan elimination with full pivoting, in single precision.
  float g[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) g[i][j] = static_cast<float>(a[i][j]);
  }
  // Marks the columns already used. The pivot is swapped onto the diagonal, so the row of the same
  // number is used up too.
  int pivoted[4] = {0, 0, 0, 0};
  int rowOf[4], colOf[4];
  for (int step = 0; step < 4; ++step) {
    float big = -1.0f;
    int prow = 0, pcol = 0;
    for (int i = 0; i < 4; ++i) {
      if (pivoted[i] == 1) continue;
      for (int j = 0; j < 4; ++j) {
        if (pivoted[j] != 0) continue;
        if (std::fabs(g[i][j]) > big) {
          big = std::fabs(g[i][j]);
          prow = i;
          pcol = j;
        }
      }
    }
    // The largest remaining element is no bigger than 1e-6 after scaling: the matrix counts as
    // singular. Otherwise the second half of the condition marks the column as used, a side effect
    // the next steps rely on.
    if (big <= 1e-6f || ++pivoted[pcol] > 1) {
      status = -1;
      return;
    }
    if (prow != pcol) {
      for (int j = 0; j < 4; ++j) std::swap(g[prow][j], g[pcol][j]);
    }
    rowOf[step] = prow;
    colOf[step] = pcol;
    const float inv = 1.0f / g[pcol][pcol];
    // Putting 1 in the pivot's place before the row is scaled, and 0 in the column below, lets the
    // inverse grow in the same array without a second matrix.
    g[pcol][pcol] = 1.0f;
    for (int j = 0; j < 4; ++j) g[pcol][j] *= inv;
    for (int i = 0; i < 4; ++i) {
      if (i == pcol) continue;
      const float f = g[i][pcol];
      g[i][pcol] = 0.0f;
      for (int j = 0; j < 4; ++j) g[i][j] -= g[pcol][j] * f;
    }
  }
  // Row swaps made during elimination appear as column swaps in the inverse and must be undone in
  // reverse order.
  for (int step = 3; step >= 0; --step) {
    if (rowOf[step] == colOf[step]) continue;
    for (int i = 0; i < 4; ++i) std::swap(g[i][rowOf[step]], g[i][colOf[step]]);
  }
  // The scaled matrix was R^-1 M C^-1, so M^-1 = C^-1 (scaled inverse) R^-1.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) At(m, i + 1, j + 1) = g[i][j] / colScale[i] / rowScale[j];
  }
}

int32_t G2OUTC(const float* p) { return WindowOutCode(Kernel(), p); }

// Returns 0 when both ends are unchanged, 1 when A moved, 2 when B moved, 3 when both did and 4
// when nothing is visible. On entry clipA and clipB of the state must hold the divided points of
// HA and HB; the clipped ends are left there.
int32_t G1CLIP(std::array<float, 4>& ha, std::array<float, 4>& hb) {
  KernelState& k = Kernel();
  float* a = k.clipA.data();
  float* b = k.clipB.data();
  bool movedA = false, movedB = false;
  if (k.windowDim != 2) {
    // Dividing by a w near zero or negative would throw the point to the wrong side, so such an
    // end is replaced using the homogeneous coordinates before any window codes are computed.
    const bool behindA = ha[3] < 1e-6f;
    const bool behindB = hb[3] < 1e-6f;
    if (behindA && behindB) return 4;
    if (behindA || behindB) {
      const float zmax = k.winMax[2];
      if ((behindA ? b : a)[2] > zmax) return 4;
      // The point behind the eye becomes the crossing of z = zmax.
      const float fa = ha[2] - zmax * ha[3];
      // FA and FB are zero where z / w equals zmax, so T finds the crossing without dividing by w.
      // The interpolation covers all four components and the division comes afterwards.
      const float fb = hb[2] - zmax * hb[3];
      const float t = fa / (fa - fb);
      std::array<float, 4> x{};
      for (std::size_t i = 0; i < 4; ++i) x[i] = ha[i] + t * (hb[i] - ha[i]);
      Divide(x, behindA ? a : b);
      (behindA ? a : b)[2] = zmax;
      (behindA ? movedA : movedB) = true;
    }
  }
  int32_t codeA = WindowOutCode(k, a);
  int32_t codeB = WindowOutCode(k, b);
  if (codeA == 0 && codeB == 0) return movedA ? (movedB ? 3 : 1) : (movedB ? 2 : 0);
  for (int round = 0; round < 3 && codeA != 0; ++round) {
    // A shared bit means both ends lie beyond the same plane, so the segment can't cross the box.
    // The test is repeated because moving A can reveal such a bit.
    if ((codeA & codeB) != 0) return 4;
    G1CLPT(a, b, codeA);
    movedA = true;
    codeA = WindowOutCode(k, a);
  }
  for (int round = 0; round < 3 && codeB != 0; ++round) {
    G1CLPT(b, a, codeB);
    movedB = true;
    codeB = WindowOutCode(k, b);
  }
  return movedA ? (movedB ? 3 : 1) : (movedB ? 2 : 0);
}

void G1WIND(int32_t n, const float* a) {
  KernelState& k = Kernel();
  k.windowDim = n;
  G1ARGN(1);
  for (int axis = 0; axis < n; ++axis) {
    if (!StoreAxis(axis, a, k.winMin.data(), k.winMax.data(), k.winWidth.data(), k.winCentre.data())) return;
  }
  KernelState& s = Kernel();
  // The limit for tiny lengths is a millionth of the x width: 0.0001 for a window from 0 to 100.
  s.tolerance = s.winWidth[0] * 1e-6f;
  // Until a character size has been set, it follows the window: 1/80 of the width and 1/40 of the
  // height, so 1.25 and 2.5 for a window of 100 by 100.
  if (!s.charSizeSet) {
    s.charWidth = std::fabs(a[1] - a[0]) * 0.0125f;
    s.charHeight = std::fabs(a[3] - a[2]) * 0.025f;
  }
  // With a segment open, the new window is also sent on, as width and centre of each axis. All
  // three axes go out even for a 2-D window, z with the values already stored.
  if (s.segment != 0) {
    const int32_t words[6] = {PutReal(s.winWidth[0]),  PutReal(s.winCentre[0]), PutReal(s.winWidth[1]),
                              PutReal(s.winCentre[1]), PutReal(s.winWidth[2]),  PutReal(s.winCentre[2])};
    G1CMDA(4, 11, words, 6);
  }
}

void G1VPRT(int32_t n, const float* a) {
  KernelState& k = Kernel();
  G1ARGN(1);
  for (int axis = 0; axis < n; ++axis) {
    if (!StoreAxis(axis, a, nullptr, nullptr, k.vpWidth.data(), k.vpCentre.data())) return;
  }
  Kernel().viewportDim = n;
}

void WINDW(float XMIN, float XMAX, float YMIN, float YMAX) {
  if (!G1ENTR(20, kNoRequirement)) return;
  const float a[4] = {XMIN, XMAX, YMIN, YMAX};
  G1WIND(2, a);
}

void WINDW3(float XMIN, float XMAX, float YMIN, float YMAX, float ZMIN, float ZMAX) {
  if (!G1ENTR(21, kNoRequirement)) return;
  const float a[6] = {XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX};
  G1WIND(3, a);
}

void VPORT(float XMIN, float XMAX, float YMIN, float YMAX) {
  if (!G1ENTR(40, kNoSegment)) return;
  const float a[4] = {XMIN, XMAX, YMIN, YMAX};
  G1VPRT(2, a);
}

void CLICTL(int32_t K) {
  if (!G1ENTR(22, kNoRequirement)) return;
  G1ARGN(1);
  Kernel().clipping = G2ICHK(K, 0, 1) == 1;
}

void MODTRN(int32_t MODE) {
  if (!G1ENTR(23, kNoRequirement)) return;
  G1ARGN(2);
  Kernel().modellingMode = G2ICHK(MODE, 0, 1);
}

void TRAN(std::span<const float, 16> M) {
  if (!G1ENTR(24, kNoRequirement)) return;
  Kernel().matrix = FromSpan(M);
  // Setting the flag matters as much as the values: while it is false, G1TPNT and USRWIN ignore
  // the matrix and G1CONC replaces it.
  Kernel().matrixActive = true;
}

void COMP(std::span<const float, 16> M) {
  if (!G1ENTR(25, kNoRequirement)) return;
  G1CONC(FromSpan(M));
}

void IDEN() {
  if (!G1ENTR(26, kNoRequirement)) return;
  G2IDMT(Kernel().matrix);
  Kernel().matrixActive = false;
}

void XLAT3(float DX, float DY, float DZ) {
  if (!G1ENTR(28, kNoRequirement)) return;
  GraphicsMatrix w = Identity();
  At(w, 4, 1) = DX;
  At(w, 4, 2) = DY;
  At(w, 4, 3) = DZ;
  G1CONC(w);
}

void SCAL(float S, int32_t AXIS) {
  if (!G1ENTR(30, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(AXIS, 0, 3);
  GraphicsMatrix w = Identity();
  for (int i = 1; i <= 3; ++i) {
    // AXIS 0 scales all three. A factor of 0 makes the matrix singular, and WINUSR in mode 1 then
    // reports code 503.
    if (AXIS == 0 || AXIS == i) At(w, i, i) = S;
  }
  G1CONC(w);
}

void ROTAD(float DEGREES, int32_t AXIS) {
  if (!G1ENTR(33, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(AXIS, 1, 3);
  Rotate(DEGREES * kSingleRadiansPerDegree, AXIS);
}

void SAVTRN(std::span<float, 16> M) {
  if (!G1ENTR(34, kNoRequirement)) return;
  for (std::size_t i = 0; i < 16; ++i) M[i] = Kernel().matrix[i];
}

void BGNTRN() {
  if (!G1ENTR(35, kNoRequirement)) return;
  KernelState& k = Kernel();
  if (k.stackLevel >= 10) {
    G1ERR(162, k.stackLevel);
    return;
  }
  // The modes of all levels share one integer as binary digits, the newest lowest. Pushing modes
  // 1, 0, 1 gives 1, 2, 5; ENDTRN takes them back as 5 % 2 = 1, 2 % 2 = 0 and 1 % 2 = 1. This
  // depends on the mode being only 0 or 1.
  if (k.stackLevel == 0) k.stackModes = 0;
  // Levels run from 1 to 10 and index the stack directly, so entry 0 stays unused. The current
  // matrix remains in force after the push.
  ++k.stackLevel;
  k.stackMatrix[static_cast<std::size_t>(k.stackLevel)] = k.matrix;
  k.stackActive[static_cast<std::size_t>(k.stackLevel)] = k.matrixActive;
  k.stackModes = 2 * k.stackModes + k.modellingMode;
}

void ENDTRN() {
  if (!G1ENTR(36, kNoRequirement)) return;
  KernelState& k = Kernel();
  if (k.stackLevel <= 0) {
    G1ERR(162, 0);
    return;
  }
  k.matrix = k.stackMatrix[static_cast<std::size_t>(k.stackLevel)];
  k.matrixActive = k.stackActive[static_cast<std::size_t>(k.stackLevel)];
  k.modellingMode = k.stackModes % 2;
  k.stackModes /= 2;
  --k.stackLevel;
}

void PERS(float VX, float VY, float VZ) {
  if (!G1ENTR(37, kNoRequirement)) return;
  G1VIEW(1, VX, VY, VZ);
}

void AXON(float VX, float VY, float VZ) {
  if (!G1ENTR(38, kNoRequirement)) return;
  G1VIEW(0, VX, VY, VZ);
}

void NDCWIN(float XN, float YN, float ZN, float& XW, float& YW, float& ZW) {
  if (!G1ENTR(247, kNoRequirement)) return;
  const KernelState& k = Kernel();
  const float n[3] = {XN, YN, ZN};
  float* w[3] = {&XW, &YW, &ZW};
  // The offset from the viewport's lower edge is scaled to the window: with a viewport from 0 to 1
  // and a window from 0 to 200, 0.25 becomes 50. The current matrix plays no part here or in
  // WINNDC, which reverses this.
  for (std::size_t a = 0; a < 3; ++a)
    *w[a] = (n[a] - k.vpCentre[a] + k.vpWidth[a] / 2.0f) * k.winWidth[a] / k.vpWidth[a] + k.winMin[a];
}

void WINNDC(float XW, float YW, float ZW, float& XN, float& YN, float& ZN) {
  if (!G1ENTR(248, kNoRequirement)) return;
  const KernelState& k = Kernel();
  const float w[3] = {XW, YW, ZW};
  float* n[3] = {&XN, &YN, &ZN};
  for (std::size_t a = 0; a < 3; ++a)
    *n[a] = ((w[a] - k.winMin[a]) / k.winWidth[a] - 0.5f) * k.vpWidth[a] + k.vpCentre[a];
}

void WINUSR(int32_t MODE, float XW, float YW, float ZW, float& XU, float& YU, float& ZU) {
  if (!G1ENTR(249, kNoRequirement)) return;
  G1ARGN(1);
  G2ICHK(MODE, 0, 1);
  KernelState& k = Kernel();
  if (MODE == 1) {
    // The inversion works on a copy, so the current matrix is untouched, and the stored inverse is
    // replaced only on success. Later changes to the matrix reach mode 0 only after another call
    // with mode 1.
    GraphicsMatrix inverse = k.matrixActive ? k.matrix : Identity();
    int32_t status = 0;
    G2MINV(inverse, status);
    if (status != 0) {
      G1ERR(503, -1);
      return;
    }
    Kernel().inverse = inverse;
  }
  // Mode 0 uses the inverse of the last mode-1 call: the identity before any.
  std::array<float, 4> p{XW, YW, ZW, 1.0f};
  G2VMAT(p, Kernel().inverse);
  XU = p[0] / p[3];
  YU = p[1] / p[3];
  ZU = p[2] / p[3];
}

void USRWIN(float XU, float YU, float ZU, float& XW, float& YW, float& ZW) {
  if (!G1ENTR(250, kNoRequirement)) return;
  KernelState& k = Kernel();
  // The undivided point stays in the state as the current point, so this conversion also changes
  // what later users of that point see.
  k.point = k.matrixActive ? AbsolutePointTimes(XU, YU, ZU, k.matrix) : std::array<float, 4>{XU, YU, ZU, 1.0f};
  XW = k.point[0] / k.point[3];
  YW = k.point[1] / k.point[3];
  ZW = k.point[2] / k.point[3];
}

void UserPointsToWindow(std::span<const float> XU, std::span<const float> YU, std::span<const float> ZU,
                        std::span<float> XW, std::span<float> YW, std::span<float> ZW) {
  const std::size_t n = XU.size();
  if (n == 0) return;
  // The entry check passes whatever the state: made once, the rest of the
  // points counted as their checks would count them.
  if (!G1ENTR(250, kNoRequirement)) return;
  KernelState& k = Kernel();
  // G1ENTR has accounted for the first point, so five points add four more calls, and the error
  // record is set to the last of them.
  k.callCount += static_cast<int32_t>(n - 1);
  k.error.call = k.callCount;
  const bool active = k.matrixActive;
  std::array<float, 4> p{};
  for (std::size_t i = 0; i < n; ++i) {
    p = active ? AbsolutePointTimes(XU[i], YU[i], ZU[i], k.matrix) : std::array<float, 4>{XU[i], YU[i], ZU[i], 1.0f};
    XW[i] = p[0] / p[3];
    YW[i] = p[1] / p[3];
    ZW[i] = p[2] / p[3];
  }
  // Only the last point is kept, the same state a series of USRWIN calls would leave behind.
  k.point = p;
}

void DATWIN(std::span<float, 6> W) {
  if (!G1ENTR(306, kNoRequirement)) return;
  const KernelState& k = Kernel();
  for (std::size_t a = 0; a < 3; ++a) {
    W[2 * a] = k.winMin[a];
    W[2 * a + 1] = k.winMax[a];
  }
}

void DATUSR(float& X, float& Y, float& Z) {
  if (!G1ENTR(320, kNoRequirement)) return;
  const KernelState& k = Kernel();
  // Without an open segment there is no current position, and zeros are returned instead of stale
  // values.
  const bool open = k.segment != 0;
  X = open ? k.userPoint[0] : 0.0f;
  Y = open ? k.userPoint[1] : 0.0f;
  Z = open ? k.userPoint[2] : 0.0f;
}

}  // namespace korvel
