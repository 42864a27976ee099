// Point, line and plane geometry on single-precision points: the plane
// through three points or through a point normal to a direction, the foot of
// the perpendicular on a hyperplane or a line, and the local coordinate system
// spanned by three points. Used for element faces in 3-D displays, element
// selection by a plane, member selection near joints and local element axes.
//
// A plane is PLANE(4) = (Nx, Ny, Nz, D) with a unit normal: x lies on it when
// N . x = D. A hyperplane H(N + 1) is the set of x with H(1..N) . x = H(N + 1),
// H(1..N) not necessarily of unit length. A local system T(3, 4) is stored by
// columns: T(1..3, 1..3) is a rotation whose rows are the local unit axes and
// T(1..3, 4) the translation, local = T(1..3, 1..3) g + T(1..3, 4).
// Nothing here prints; failures show only in OK, IERR and zeroed results.
#pragma once

namespace korvel {

// Plane through P1, P2, P3 with the normal along (P3 - P1) x (P2 - P1).
// TOL is the smallest usable edge length, STOL the smallest usable sine of
// the angle between two edges; the edge pairs are tried in a fixed order so
// that a short edge or a bad angle falls back to another pair. OK true and
// PLANE set on success; OK false and PLANE all zero on failure.
void PLANE3(const float* P1, const float* P2, const float* P3, float TOL, float STOL, bool& OK, float* PLANE);

// Plane through P1 with its normal along P2 - P1. OK false and PLANE all zero
// when |P2 - P1| < TOL.
void UNITDV(const float* P1, const float* P2, float TOL, bool& OK, float* PLANE);

// Q(N) = foot of the perpendicular from P(N) on the hyperplane H, DIST the
// distance from P to it, SIDE -1.0 when H . P < H(N + 1) and +1.0 otherwise
// (also on the hyperplane). A zero H(1..N) defines no hyperplane: Q = P,
// DIST = 0 and SIDE = +1.0 then, so that no infinity or not-a-number escapes.
void LINPNT(const float* P, const float* H, int N, float* Q, float& DIST, float& SIDE);

// Q(N) = foot of the perpendicular from P(N) on the line through A and B,
// T its parameter (0 at A, 1 at B, not limited to 0..1), DIST = |Q - P|.
// A zero-length line is the point A (T = 0).
void LINCMB(const float* P, const float* A, const float* B, int N, float* Q, float& DIST, float& T);

// Local system T(3, 4) of the three points: x axis towards P1, y axis in the
// plane of the points on the side of P2, z axis normal to that plane, origin
// P0. IERR 0 on success; -1 when |P1 - P0| or |P2 - P0| is <= TOL or the sine
// of the angle between them is <= TOL (T then holds intermediate values).
void VPERP3(const float* P0, const float* P1, const float* P2, float TOL, float* T, int& IERR);

}  // namespace korvel
