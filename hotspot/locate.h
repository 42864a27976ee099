// Natural coordinates of a global point in one element, with the moves of
// the point onto the element's boundary, a shell surface or a solid face,
// and the corner weights of a point in an element.
//
// XHZ230 (shells: 24, 25, 26, 28) and XHZ330 (solids: 20, 21, 30, 31, 32,
// 33) run a Newton iteration on the element's isoparametric map (the flat
// triangle 25 and the linear tetrahedron 33 are solved directly), test the
// converged point with the inside tolerance TOL and, by MODE, move it:
//   -2           no inside test; the converged coordinates are final
//   0 and below  inside test; an outside point comes back on the boundary
//   1, 2         shells: bottom (ZE = -1) or top (ZE = +1) surface;
//                solids: a face (the two bricks number faces differently)
//   3 to 6       brick faces; prisms: 1-3 L1/L2/L3 = 0, 4 ZE = -1, 5 ZE = +1,
//                41-43 and 51-53 an edge, 423/413/412 and 523/513/512 a
//                corner; tetrahedra: 1-4 Li = 0
// Natural coordinates: quadrilaterals and bricks XI, ET, ZE; triangles and
// prisms L1, L2, ZE with the fourth value L3; tetrahedra L1, L2, L3 with the
// fourth value L4. POINT(3) returns the point actually located; FIRST(4) the
// coordinates of the first search. IERR: 0 (also for an outside point);
// -2 a negative Jacobian determinant; -50 no convergence in 50 iterations;
// otherwise the status of the geometry routine that failed (-1 also for an
// element type the routine does not handle or a node count that does not
// match it). Failures print their lines on unit IW.
//
// The routines keep their working state between calls and are not reentrant.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel {

// Shell elements. KIND "Id-aux" marks the auxiliary point of a hot spot,
// which starts from the incoming POINT and is pushed towards the boundary.
void XHZ230(double& XI, double& ET, double& ZE, double* POINT, int MODE, const double* X, const double* Y,
            const double* Z, const double* THK, double XG, double YG, double ZG, double EPS, double TOL,
            std::string_view KIND, int ITYP, int IEL, int NODES, int IW, int IPSW, bool& NOTCONV, double* FIRST,
            bool& OUTSIDE, int& IERR);

// Solid elements (note the order of the two flags).
void XHZ330(double& XI, double& ET, double& ZE, double* POINT, int MODE, const double* X, const double* Y,
            const double* Z, double XG, double YG, double ZG, double EPS, double TOL, std::string_view KIND, int ITYP,
            int IEL, int NODES, int IW, int IPSW, double* FIRST, bool& OUTSIDE, bool& NOTCONV, int& IERR);

// Moves (XG, YG, ZG) along the normal of the triangle of nodes 1, 2, 3 onto
// the bottom (MODE 1) or top (MODE 2) surface of a shell of thickness THK;
// other modes return the point itself. Computed in single precision. When
// the nodes do not span a triangle a message is issued, FLAG = 1 and POINT
// is not written; FLAG is left unchanged otherwise.
void KVLOC3(int IEL, int MODE, const double* X, const double* Y, const double* Z, double THK, double XG, double YG,
            double ZG, double* POINT, int& FLAG);

// The flat triangle with thickness both ways: with OUTSIDE false the area
// coordinates XI = L1, ET = L2, L3 and ZE of (XGP, YGP, ZGP); with OUTSIDE
// true the global point of (XI, ET, L3, ZE) into XGP, YGP, ZGP. IERR as the
// one-way form.
void XHZ03(double& XI, double& ET, double& L3, double& ZE, const double* X, const double* Y, const double* Z,
           double THK, double& XGP, double& YGP, double& ZGP, int IEL, bool OUTSIDE, int IW, int IPSW, int& IERR);

// Unit axes in the rows of T(3,3): row 3 along A x B, row 2 along
// row 3 x A, row 1 = row 2 x row 3 (along A). IERR is always 0.
void RVAXES(const float* A, const float* B, float* T, int& IERR);

// Weights of the corner nodes of an element of type ITYP at natural
// coordinates COORDS(4); all eight of W are written. Bricks and quadrilateral
// shells: trilinear weights of the corners (-1,-1,-1), (1,-1,-1), (-1,1,-1),
// (1,1,-1), (-1,-1,1), (1,-1,1), (-1,1,1), (1,1,1) in that order (not the
// node order); triangles and prisms: L1, L2, L3 at the bottom, then at the
// top; tetrahedra: L1 to L4; other types all 0. Weights within 1e-5 of 0,
// 0.5 or 1 in magnitude are set to that value.
void KVCWGT(int ITYP, const double* COORDS, double* W);

// Clears the kept step norms of the two searches.
void ResetLocateState();

}  // namespace korvel
