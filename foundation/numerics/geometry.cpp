// Plane, projection and local-system routines on 3-vectors and N-vectors,
// in single precision, built on the vector helpers.
#include "foundation/numerics/geometry.h"

#include <cmath>

#include "foundation/numerics/matvec.h"

namespace korvel {

namespace {

struct Vec3 {
  float v[3];
};

Vec3 Difference(const float* a, const float* b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }

// Works for any dimension: the square root of v's dot product with itself, so dot may overflow or
// underflow before the root is taken.
float Length(const float* v, int n) {
  float dot = 0.0f;
  RVDOT(v, v, n, dot);
  return std::sqrt(dot);
}

void Scale(float* v, int n, float divisor) {
  for (int i = 0; i < n; ++i) v[i] /= divisor;
}

// Unit normal of two unit edges, or false when the sine of their angle is
// below stol.
bool UnitNormal(const Vec3& ea, const Vec3& eb, float stol, Vec3& normal, float& length) {
  CROSS3(ea.v, eb.v, normal.v);
  // With unit edges this length is the sine of their angle. The normal keeps that length until
  // PLANE3 divides by it.
  length = Length(normal.v, 3);
  return length >= stol;
}

}  // namespace

void PLANE3(const float* P1, const float* P2, const float* P3, float TOL, float STOL, bool& OK, float* PLANE) {
  OK = false;
  // Clearing first lets the early return leave zeros. PLANE must not overlap the points, which are
  // read afterwards.
  VFILLR(4, 0.0f, PLANE);
  Vec3 e1 = Difference(P3, P2);
  Vec3 e2 = Difference(P3, P1);
  Vec3 e3 = Difference(P2, P1);
  const float l1 = Length(e1.v, 3);
  const float l2 = Length(e2.v, 3);
  const float l3 = Length(e3.v, 3);

  // Every pair (E1, E2), (E1, E3), (E2, E3) gives a normal along
  // (P3 - P1) x (P2 - P1), so any usable pair serves.
  Vec3 normal{};
  float nlength = 0.0f;
  bool found = false;
  if (l1 >= TOL && l2 >= TOL) {
    Scale(e1.v, 3, l1);
    Scale(e2.v, 3, l2);
    found = UnitNormal(e1, e2, STOL, normal, nlength);
    // E1 and E2 are already unit vectors here, so only E3 is scaled. The || stops at the first
    // usable pair, so normal and nlength belong to the same pair.
    if (!found && l3 >= TOL) {
      Scale(e3.v, 3, l3);
      found = UnitNormal(e1, e3, STOL, normal, nlength) || UnitNormal(e2, e3, STOL, normal, nlength);
    }
  } else if (l1 >= TOL && l3 >= TOL) {
    Scale(e1.v, 3, l1);
    Scale(e3.v, 3, l3);
    found = UnitNormal(e1, e3, STOL, normal, nlength);
  } else if (l1 < TOL && l2 >= TOL && l3 >= TOL) {
    Scale(e2.v, 3, l2);
    Scale(e3.v, 3, l3);
    found = UnitNormal(e2, e3, STOL, normal, nlength);
  }
  if (!found) return;

  Scale(normal.v, 3, nlength);
  PLANE[0] = normal.v[0];
  PLANE[1] = normal.v[1];
  PLANE[2] = normal.v[2];
  // D is N . P1, which puts P1 on the plane.
  RVDOT(normal.v, P1, 3, PLANE[3]);
  OK = true;
}

void UNITDV(const float* P1, const float* P2, float TOL, bool& OK, float* PLANE) {
  Vec3 d = Difference(P2, P1);
  const float length = Length(d.v, 3);
  // Written as a negated >= so that a not-a-number length also counts as failure.
  if (!(length >= TOL)) {
    OK = false;
    VFILLR(4, 0.0f, PLANE);
    return;
  }
  PLANE[0] = d.v[0] / length;
  PLANE[1] = d.v[1] / length;
  PLANE[2] = d.v[2] / length;
  RVDOT(PLANE, P1, 3, PLANE[3]);
  OK = true;
}

void LINPNT(const float* P, const float* H, int N, float* Q, float& DIST, float& SIDE) {
  float s = 0.0f;
  RVDOT(H, H, N, s);
  if (s == 0.0f) {
    for (int i = 0; i < N; ++i) Q[i] = P[i];
    DIST = 0.0f;
    SIDE = 1.0f;
    return;
  }
  float hp = 0.0f;
  RVDOT(H, P, N, hp);
  // t counts multiples of H, not distance, hence the factor sqrt(s) in DIST. For H = (0, 2, 6), N
  // = 2 and P = (1, 5): s = 4, hp = 10, t = -1, so Q = (1, 3), DIST = 2 and SIDE = +1.
  const float t = (H[N] - hp) / s;
  DIST = std::fabs(t) * std::sqrt(s);
  for (int i = 0; i < N; ++i) Q[i] = P[i] + t * H[i];
  SIDE = t > 0.0f ? -1.0f : 1.0f;
}

void LINCMB(const float* P, const float* A, const float* B, int N, float* Q, float& DIST, float& T) {
  float s = 0.0f;
  float along = 0.0f;
  for (int i = 0; i < N; ++i) {
    const float ab = B[i] - A[i];
    s += ab * ab;
    along += ab * (P[i] - A[i]);
  }
  // Projection of P - A on B - A. With A = (0, 0), B = (4, 0), P = (6, 3), t = 24 / 16 = 1.5,
  // giving Q = (6, 0) and DIST = 3.
  const float t = s > 0.0f ? along / s : 0.0f;
  float dist2 = 0.0f;
  for (int i = 0; i < N; ++i) {
    Q[i] = t * B[i] + (1.0f - t) * A[i];
    // P is read after Q is written, so sharing their storage would make DIST zero.
    const float d = Q[i] - P[i];
    dist2 += d * d;
  }
  DIST = std::sqrt(dist2);
  T = t;
}

// T doubles as work space: its first three columns hold the axes while they are built, the fourth
// the translation.
void VPERP3(const float* P0, const float* P1, const float* P2, float TOL, float* T, int& IERR) {
  float* x = T;
  float* y = T + 3;
  float* z = T + 6;
  float* origin = T + 9;
  for (int i = 0; i < 3; ++i) {
    x[i] = P1[i] - P0[i];
    y[i] = P2[i] - P0[i];
  }
  IERR = -1;
  const float lx = Length(x, 3);
  const float ly = Length(y, 3);
  if (lx <= TOL || ly <= TOL) return;
  Scale(x, 3, lx);
  Scale(y, 3, ly);
  CROSS3(x, y, z);
  // x and y are unit vectors by now, so lz is the sine of their angle and TOL acts as an angle
  // limit.
  const float lz = Length(z, 3);
  if (lz <= TOL) return;
  Scale(z, 3, lz);
  // Replaces the slanted P2 direction by one square to x. z and x are perpendicular unit vectors,
  // so no further scaling is needed.
  CROSS3(z, x, y);
  // Turns the axes from columns into rows, as the global-to-local rotation needs. This must
  // precede the product with P0.
  RMTRNS(T, 3);
  RMMULT(T, P0, origin, 3, 3, 1);
  // The translation is minus the rotated P0, so P0 itself maps to the local origin.
  for (int i = 0; i < 3; ++i) origin[i] = -origin[i];
  IERR = 0;
}

}  // namespace korvel
