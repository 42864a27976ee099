// The element-geometry library: the isoparametric geometry of the solid,
// shell and beam elements that points are located in.
//
// Element families (element type, nodes, natural coordinates):
//   15 beam, 2 end nodes and an orientation point; XI along the axis
//   20 20-node brick, 21 8-node brick: XI, ET, ZE in [-1, 1]
//   24 4-node flat quadrilateral shell, 28 8-node curved quadrilateral shell:
//      XI, ET in the surface, ZE through the thickness
//   25 3-node flat triangular shell, 26 6-node curved triangular shell:
//      area coordinates L1, L2 (L3 = 1 - L1 - L2) and ZE
//   30 15-node prism, 32 6-node prism: L1, L2 and ZE along the axis
//   31 10-node tetrahedron, 33 4-node tetrahedron: volume coordinates
//      L1, L2, L3 (L4 = 1 - L1 - L2 - L3)
// The nodal coordinates come as three arrays X, Y, Z of one value per node in
// the family's node order (listed with each routine family below).
//
// Arrays are 1-based in the descriptions and stored by columns: a Jacobian
// JAC(3,3) holds in row i the derivatives of x, y, z with respect to the i-th
// natural coordinate, JAC(i,j) = d(x_j)/d(s_i), stored at JAC[(i-1)+(j-1)*3];
// JINV is its inverse in the same layout. Local axes T(3,3) hold axis i in
// row i (except in LNCS30, which works on columns). DIRCOS(NN,3,3) holds at
// DIRCOS(k,i,j) the j-th global component of axis i at node k.
//
// IERR is 0 on success and negative for the failures each routine names.
// Most routines take a print switch IPSW and an output unit IW: trace lines
// are written on IW when IPSW reaches the routine's threshold, failure lines
// always. The routines keep work arrays in module storage and are not
// reentrant. INCO30 must have run before the library is used.
#pragma once

#include <cstdint>

namespace korvel {

// ---- constants, families, the inside test, matrix prints -------------------

// Number of entries of the constants table.
inline constexpr int kCons30Size = 44;

// Fills the constants table (pi, 0 .. 9, fractions, tolerances, powers of ten).
// May be called any number of times.
void INCO30();

// Entry INDEX (1 to 44) of the constants table; 0 before INCO30 has run and
// for an index outside the table.
double CONS30(int INDEX);

// LMATCH = true when (XI, ET, ZE) lies inside an element of type IELTYP
// within EPSPND (2 EPSPND on coordinates whose range is [-1, 1]). For area
// or volume coordinates XI, ET, ZE carry L1, L2, ZE or L1, L2, L3. IEL is
// used in the lines only. IERR: 0; -1 for a type the library does not know
// (with its failure lines).
void CHCK30(bool& LMATCH, double XI, double ET, double ZE, double EPSPND, int IELTYP, int IEL, int IW, int IPSW,
            int& IERR);

// Prints the M by N matrix A on unit IW in blocks of six columns.
void PRMA30(const double* A, int M, int N, int IW);
// Prints the M by N matrix A with its number MATNO on the matrix trace unit
// in blocks of nine columns.
void PRMN30(const double* A, int M, int N, int MATNO);
// The matrix trace unit of PRMN30 (6, standard output, unless set).
void SetMatrixTraceUnit(int unit);
int MatrixTraceUnit();

// ---- shape-function derivatives and Jacobians --------------------------------

// 8-node quadrilateral (types 28, 35; nodes (-1,-1), (0,-1), (1,-1), (1,0),
// (1,1), (0,1), (-1,1), (-1,0)): derivatives and shape functions at (XI, ET);
// XIN, ETN hold the nodes' own coordinates.
void QUDE30(double* DNDXI, double* DNDET, double* N, double XI, double ET, const double* XIN, const double* ETN);
// Node coordinates of the 8-node quadrilateral in its node order.
extern const double kQuad8Xi[8];
extern const double kQuad8Et[8];

// 6-node triangle (types 26, 34; corners L1, L2, L3 = 1, then the mid-sides
// 1-2, 2-3, 3-1): total derivatives with respect to L1 and L2, and the shape
// functions.
void TRDE30(double* D1, double* D2, double* N, double L1, double L2);
// (L1, L2) of the six nodes of the 6-node triangle.
extern const double kTri6L1[6];
extern const double kTri6L2[6];

// 10-node tetrahedron: derivatives with respect to L1, L2, L3 (L4 as passed).
void TEDE30(double* D1, double* D2, double* D3, double L1, double L2, double L3, double L4);
// 15-node prism: derivatives with respect to L1, L2 (L3 as passed) and ZE.
void PRDE30(double* D1, double* D2, double* D3, double L1, double L2, double L3, double ZE);
// 6-node prism: DN(6,3), the derivatives with respect to L1, L2 and ZE.
void TPDE30(double* DN, double AL1, double AL2, double ZET, int ID, int IWR, int IPSW);
// 20-node brick: derivatives with respect to XI, ET, ZE.
void HXDE30(double* DNXI, double* DNET, double* DNZE, double XI, double ET, double ZE);

// 8-node brick: the signed determinant DETJ and, for IOPT above 0, JINV (set
// to zero, then the inverse when DETJ is above 0). No status.
void HXJA30(double* JINV, const double* X, const double* Y, const double* Z, double XI, double ET, double ZE,
            double& DETJ, int IOPT);
// Any solid of MEK nodes: JAC, JINV and DETJ = |det| from derivative arrays.
// IERR (written on failure only): -1 when |det| is at most 100 eps, with
// DETJ the signed value.
void JACI31(double* JAC, double* JINV, double& DETJ, const double* DNXI, const double* DNET, const double* DNZE,
            const double* X, const double* Y, const double* Z, int IEL, int MEK, int IW, int IPSW, int& IERR);
// 6-node prism: signed DETJ and, for IOPT above 0, JINV from DN(6,3).
// IERR: 0; -1 when DETJ is below 100 eps (a negative one included).
void TPJA30(const double* X, const double* Y, const double* Z, const double* DN, int IOPT, double& DETJ, double* JINV,
            int ID, int IWR, int IPSW, int& IERR);
// Curved thick shell of NN nodes (at most 8): JAC, JINV and DETJ = |det| at
// thickness coordinate ZE from the surface derivatives DNDL1, DNDL2, the
// shape functions NL1L2, the thicknesses and the nodal axes DIRCOS(NN,3,3).
// IERR (written on failure only): -3 when |det| is at most 100 eps (DETJ
// the signed value) or NN is outside 1 to 8.
void JACO30(double* JAC, double* JINV, double& DETJ, const double* DNDL1, const double* DNDL2, const double* NL1L2,
            const double* X, const double* Y, const double* Z, const double* THK, const double* DIRCOS, double ZE,
            int IEL, int NN, int IW, int IPSW, int& IERR);

// ---- local axes and the direct inverses of the linear elements --------------

// Axes of a curved shell at node K into row K of DIRCOS(NN,3,3), from the
// surface derivatives and shape functions evaluated at node K. ICOS below 1:
// axis 1 along the first surface coordinate; 1 to 3: the projection of the
// global X, Y or Z axis. IERR: 0; -1 when the surface tangents do not span
// (size test), with the failure lines.
void RCOS30(const double* X, const double* Y, const double* Z, const double* DNDL1, const double* DNDL2,
            const double* NL1L2, double* DIRCOS, int IEL, int K, int NN, int ICOS, int IW, int IPSW, int& IERR);
// Columns 1 and 2 of T(3,3) from its unit column 3 and the option ICOS.
// IERR is set to 3 when the option was invalid or had to be changed, else
// left as passed; then two lines go to standard output.
void LNCS30(double* T, int ICOS, int& IERR);
// Axes of a flat element from its nodes 1, 2, 3. IERR: 0; -3 for coinciding
// nodes or three nodes on a line (lines on the print file and on IW).
void DIRC30(double* T, const double* X, const double* Y, const double* Z, int IW, int& IERR);
// Axes of a beam from node 1, node 2 and the orientation point (X(3) etc.).
void BMAX30(double* T, const double* X, const double* Y, const double* Z);

// Natural coordinates in a beam of section HY by HZ. IERR: 0; -1 negative
// determinant; -2 determinant below 1e-5 in magnitude, or not a number (a
// degenerate beam).
void XHZ02(double& XI, double& ET, double& ZE, const double* X, const double* Y, const double* Z, double HY, double HZ,
           double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR);
// Area coordinates and ZE in a flat triangular shell of thickness THK.
// IERR: 0; -1 negative volume; -2 volume below 1e-5; -3 no element axes.
void XHZ03(double& RL1, double& RL2, double& RL3, double& ZE, const double* X, const double* Y, const double* Z,
           double THK, double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR);
// Volume coordinates in a 4-node tetrahedron. IERR: 0; -1 the determinant's
// sign disagrees with the handedness; -2 determinant numerically zero. The
// first right-handed tetrahedron of a run gets one warning on IW.
void XHZ04(double& RL1, double& RL2, double& RL3, double& RL4, const double* X, const double* Y, const double* Z,
           double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR);
// LEFT = true when the 4-node tetrahedron is left-handed (node 4 opposite
// to (P2 - P1) x (P3 - P1)), and for a flat one (with failure lines).
void CHLR30(const double* X, const double* Y, const double* Z, int IEL, int IW, int IPSW, bool& LEFT);
// Right-handed tetrahedra met by XHZ04 in this run (2 once warned).
int RightHandedTetrahedra();

// ---- global coordinates from natural coordinates -----------------------------

// 4-node tetrahedron (node i the corner Li = 1).
void XYZ04(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, int IELNO, int IW, int IPSW);
// 6-node prism (nodes 1-3 at ZE = -1, 4-6 at ZE = +1); RL3 = 1 - RL1 - RL2 out.
void XYZ06(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double& RL3, double ZE, int IELNO, int IW, int IPSW);
// 10-node tetrahedron (corner L1, mid L1-L2, corner L2, mid L2-L3, corner L3,
// mid L3-L1, mids L1-L4, L2-L4, L3-L4, corner L4).
void XYZ10(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, double RL4, int IEL, int IW, int IPSW);
// 15-node prism (corners and mid-sides alternating at ZE = -1, the middle
// nodes 7-9, then the same at ZE = +1).
void XYZ15(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, double ZE, int IEL, int IW, int IPSW);
// 8-node brick (node 1 at (+1,+1,-1)).
void XYZ08(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
           double ET, double ZE, int IELNO, int IW, int IPSW);
// 20-node brick (node 1 at (-1,-1,-1)).
void XYZ20(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
           double ET, double ZE, int IEL, int IW, int IPSW);
// 4-node flat quadrilateral shell with nodal thicknesses. IERR: 0; -3 when
// the element has no axes.
void XYZ204(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
            double ET, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR);
// 6-node curved triangular shell. IERR: 0; -1 when a nodal normal fails.
void XYZ206(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double L1,
            double L2, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR);
// 8-node curved quadrilateral shell. IERR: 0; -1 when a nodal normal fails.
void XYZ208(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
            double ET, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR);

// Clears the module state that a run keeps (the right-handed count, the
// matrix trace unit); the constants table keeps its fixed values.
void ResetGeometryState();

}  // namespace korvel
