// Shape-function derivatives and the Jacobians of the element families.
#include <array>
#include <cmath>

#include "hotspot/geom.h"
#include "hotspot/geom_write.h"

namespace korvel {

using geom::ColMajor;
using geom::kHex20Et;
using geom::kHex20Xi;
using geom::kHex20Ze;
using geom::Mat3;
using geom::NodeAxes;
using geom::V1;

// Nodes run round the edge from corner (-1, -1), corners odd and mid-sides even. QUDE30 picks its
// formulas by node number, so this order must match its branches.
const double kQuad8Xi[8] = {-1.0, 0.0, 1.0, 1.0, 1.0, 0.0, -1.0, -1.0};
const double kQuad8Et[8] = {-1.0, -1.0, -1.0, 0.0, 1.0, 1.0, 1.0, 0.0};
// Corners 1 to 3 come first, then the mid-sides of 1-2, 2-3 and 3-1, in the order of the functions
// in TRDE30. Node 5 has L1 = 0 and L2 = 0.5, which leaves L3 = 0.5.
const double kTri6L1[6] = {1.0, 0.0, 0.0, 0.5, 0.0, 0.5};
const double kTri6L2[6] = {0.0, 1.0, 0.0, 0.5, 0.5, 0.0};

namespace {

// Work storage of the Jacobian routines, kept between calls.
struct ShapeWork {
  std::array<double, 9> cof{};
  // Nine direction cosines for up to eight nodes. JACO30 turns away larger node counts before it
  // copies into this array.
  std::array<double, 8 * 9> dircos{};
};

ShapeWork& Work() {
  static ShapeWork work;
  return work;
}

// The nodal coordinate table of a trace: node number and x, y, z.
void NodeTable(int iw, std::string_view head, std::string_view rowFormat, const double* x, const double* y,
               const double* z, int n) {
  geom::Write(iw, head);
  for (int k = 1; k <= n; ++k) geom::Write(iw, rowFormat, k, V1(x)(k), V1(y)(k), V1(z)(k));
}

void Jaci31Entry(int iw, int iel, int mek, int ipsw, const double* dnxi, const double* dnet, const double* dnze,
                 const double* x, const double* y, const double* z) {
  geom::Write(iw, "(///,2X,'*ENTERING*JACI31  FOR ELEMENT ',I5,' :')", iel);
  geom::Blank(iw, 2);
  NodeTable(iw, "('     NODAL POINT COORDINATES:',/,'         NODE','         XG         YG         ZG    ')",
            "(7X,I5,10X,1PE10.3,1X,E10.3,1X,E10.3)", x, y, z, mek);
  geom::Write(iw, "(/,5X,'THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT ','TO XI (DNXI):')");
  PRMA30(dnxi, mek, 1, iw);
  geom::Write(iw, "(/,5X,'THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT ','TO ETTA (DNET):')");
  PRMA30(dnet, mek, 1, iw);
  geom::Write(iw, "(/,5X,'THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT ','TO ZETA (DNZE):')");
  PRMA30(dnze, mek, 1, iw);
  geom::Write(iw, "(//,5X,'NUMBER OF NODES (MEK):',I5,'  PRINT SWITCH (IPSW):',I5)", mek, ipsw);
}

void Jaci31Leaving(int iw, int iel, double detj) {
  geom::Write(iw, "(/,'     THE DETERMINANT HAS THE VALUE (DETJ):  ',1PE10.3)", detj);
  geom::Write(iw, "(//,2X,'*LEAVING*JACI31* FOR ELEMENT:',I5)", iel);
}

void Tpja30Input(int iw, const double* x, const double* y, const double* z, const double* dn, int iopt, int id, int iwr,
                 int ipsw) {
  geom::Write(iw, "('     WITH INPUT PARAMETERS:')");
  geom::WriteArray(iw, "     X-COORD   : ", x, 6, "E10.4,4X");
  geom::WriteArray(iw, "     Y-COORD   : ", y, 6, "E10.4,4X");
  geom::WriteArray(iw, "     Z-COORD   : ", z, 6, "E10.4,4X");
  geom::Write(iw, "('     DERIVATIVES OF THE SHAPE FUNCTIONS : ')");
  PRMA30(dn, 6, 3, iw);
  geom::Write(iw, "('     IOPT      : ',I5)", iopt);
  geom::Write(iw, "('     ID        : ',I5)", id);
  geom::Write(iw, "('     IWR       : ',I5)", iwr);
  geom::Write(iw, "('     IPSW      : ',I5)", ipsw);
}

}  // namespace

// Evaluates the eight-node quadrilateral at (XI, ET). XIN and ETN must list the nodes in the order
// of kQuad8Xi and kQuad8Et, since the branches rely on a zero XIN at nodes 2 and 6 and a zero ETN
// at 4 and 8. At the centre the corners give -1/4 and the mid-sides 1/2, which sum to 1.
void QUDE30(double* DNDXI, double* DNDET, double* N, double XI, double ET, const double* XIN, const double* ETN) {
  for (int k = 1; k <= 8; ++k) {
    const double a = XI * V1(XIN)(k);
    const double b = ET * V1(ETN)(k);
    if (k == 2 || k == 6) {
      V1(DNDXI)(k) = -XI * (1.0 + b);
      V1(DNDET)(k) = V1(ETN)(k) * (1.0 - XI * XI) / 2.0;
      V1(N)(k) = (1.0 + b) * (1.0 - XI * XI) / 2.0;
    } else if (k == 4 || k == 8) {
      V1(DNDXI)(k) = V1(XIN)(k) * (1.0 - ET * ET) / 2.0;
      V1(DNDET)(k) = -ET * (1.0 + a);
      V1(N)(k) = (1.0 + a) * (1.0 - ET * ET) / 2.0;
    } else {
      // The factor 2a + b is the derivative of (1 + a)(a + b - 1) with respect to a. For node 5 at
      // XI = ET = 0.5, a = b = 0.5 and the result is 1.5 * 1.5 / 4 = 0.5625.
      V1(DNDXI)(k) = V1(XIN)(k) * (2.0 * a + b) * (1.0 + b) / 4.0;
      V1(DNDET)(k) = V1(ETN)(k) * (2.0 * b + a) * (1.0 + a) / 4.0;
      V1(N)(k) = (1.0 + a) * (1.0 + b) * (a + b - 1.0) / 4.0;
    }
  }
}

// Six-node triangle with L3 eliminated: the derivatives hold for independent L1 and L2, so a term
// in L3 contributes with reversed sign. That is why the third corner, L3 * (2 * L3 - 1), gives 1 -
// 4 * L3, written here as 4 * (L1 + L2) - 3.
void TRDE30(double* D1, double* D2, double* N, double L1, double L2) {
  const double L3 = 1.0 - L1 - L2;
  const double n[6] = {L1 * (2.0 * L1 - 1.0), L2 * (2.0 * L2 - 1.0), L3 * (2.0 * L3 - 1.0),
                       4.0 * L1 * L2,         4.0 * L2 * L3,         4.0 * L1 * L3};
  const double d1[6] = {4.0 * L1 - 1.0, 0.0, 4.0 * (L1 + L2) - 3.0, 4.0 * L2, -4.0 * L2, 4.0 - 8.0 * L1 - 4.0 * L2};
  const double d2[6] = {0.0, 4.0 * L2 - 1.0, 4.0 * (L1 + L2) - 3.0, 4.0 * L1, 4.0 - 4.0 * L1 - 8.0 * L2, -4.0 * L1};
  for (int k = 0; k < 6; ++k) {
    N[k] = n[k];
    D1[k] = d1[k];
    D2[k] = d2[k];
  }
}

// Derivatives for the ten-node tetrahedron with respect to L1, L2 and L3, taking L4 as dependent.
// The caller must pass L4 = 1 - L1 - L2 - L3, as this is not checked. Corners are nodes 1, 3, 5
// and 10; the others are mid-edges, such as node 7 with 4 * L1 * L4, whose L1 derivative is 4 *
// (L4 - L1).
void TEDE30(double* D1, double* D2, double* D3, double L1, double L2, double L3, double L4) {
  const double d1[10] = {4.0 * L1 - 1.0, 4.0 * L2,        0.0,       0.0,       0.0,
                         4.0 * L3,       4.0 * (L4 - L1), -4.0 * L2, -4.0 * L3, 1.0 - 4.0 * L4};
  const double d2[10] = {0.0, 4.0 * L1,  4.0 * L2 - 1.0,  4.0 * L3,  0.0,
                         0.0, -4.0 * L1, 4.0 * (L4 - L2), -4.0 * L3, 1.0 - 4.0 * L4};
  const double d3[10] = {0.0,      0.0,       0.0,       4.0 * L2,        4.0 * L3 - 1.0,
                         4.0 * L1, -4.0 * L1, -4.0 * L2, 4.0 * (L4 - L3), 1.0 - 4.0 * L4};
  for (int k = 0; k < 10; ++k) {
    D1[k] = d1[k];
    D2[k] = d2[k];
    D3[k] = d3[k];
  }
}

// Derivatives for the fifteen-node prism: nodes 1 to 6 on the bottom face, 7 to 9 halfway up, 10
// to 15 on top. L3 is passed in but treated as 1 - L1 - L2, so the caller must keep the three
// consistent.
void PRDE30(double* D1, double* D2, double* D3, double L1, double L2, double L3, double ZE) {
  const double z = ZE;
  const double zz = z * z;
  // Derivative of a corner function with respect to its own coordinate L and
  // with respect to ZE, at the bottom (ZE = -1) and top (ZE = +1) faces.
  auto bottomL = [&](double L) { return 2.0 * L - 1.0 - 2.0 * L * z + (z + zz) / 2.0; };
  // Mirror image of bottomL with z replaced by -z. At z = 1 it reduces to 4 * L - 1, the corner
  // derivative of the six-node triangle, and at z = -1 it vanishes.
  auto topL = [&](double L) { return 2.0 * L - 1.0 + 2.0 * L * z + (zz - z) / 2.0; };
  auto bottomZ = [&](double L) { return L / 2.0 - L * L + L * z; };
  auto topZ = [&](double L) { return -L / 2.0 + L * L + L * z; };
  const double lo = 2.0 * (1.0 - z);
  const double hi = 2.0 * (1.0 + z);
  const double mid = 1.0 - zz;
  // dN/dL1, dN/dL2, dN/dZE node by node (L3 depends on L1 and L2).
  const double d1[15] = {bottomL(L1), lo * L2,  0.0,     -lo * L2, -bottomL(L3), lo * (L3 - L1), mid,           0.0,
                         -mid,        topL(L1), hi * L2, 0.0,      -hi * L2,     -topL(L3),      hi * (L3 - L1)};
  const double d2[15] = {0.0,  lo * L1, bottomL(L2), lo * (L3 - L2), -bottomL(L3),   -lo * L1,  0.0,     mid,
                         -mid, 0.0,     hi * L1,     topL(L2),       hi * (L3 - L2), -topL(L3), -hi * L1};
  const double d3[15] = {bottomZ(L1),    -2.0 * L1 * L2, bottomZ(L2),   -2.0 * L2 * L3, bottomZ(L3),
                         -2.0 * L3 * L1, -2.0 * L1 * z,  -2.0 * L2 * z, -2.0 * L3 * z,  topZ(L1),
                         2.0 * L1 * L2,  topZ(L2),       2.0 * L2 * L3, topZ(L3),       2.0 * L3 * L1};
  for (int k = 0; k < 15; ++k) {
    D1[k] = d1[k];
    D2[k] = d2[k];
    D3[k] = d3[k];
  }
}

// Six-node prism with functions L * (1 - ZET) / 2 below and L * (1 + ZET) / 2 above. DN gets one
// row per node and the columns L1, L2 and ZET, the layout TPJA30 reads. Nodes 3 and 6 carry minus
// signs because L3 falls as L1 or L2 grows.
void TPDE30(double* DN, double AL1, double AL2, double ZET, int ID, int IWR, int IPSW) {
  if (IPSW >= 6) {
    geom::Blank(IWR, 1);
    geom::Dashes(IWR);
    geom::Write(IWR, "(' ENTERING SUBROUTINE TPDE30')");
    if (IPSW >= 7) {
      geom::Write(IWR, "('     WITH INPUT PARAMETERS:')");
      geom::Write(IWR, "('     AL1    : ',E10.4)", AL1);
      geom::Write(IWR, "('     AL2    : ',E10.4)", AL2);
      geom::Write(IWR, "('     ZET    : ',E10.4)", ZET);
      geom::Write(IWR, "('     ID     : ',I3)", ID);
      geom::Write(IWR, "('     IWR    : ',I3)", IWR);
      geom::Write(IWR, "('     IPSW   : ',I3)", IPSW);
    }
  }
  const double L3 = 1.0 - AL1 - AL2;
  const double lo = (1.0 - ZET) / 2.0;
  const double hi = (1.0 + ZET) / 2.0;
  const ColMajor<double> dn{DN, 6};
  const double c1[6] = {lo, 0.0, -lo, hi, 0.0, -hi};
  const double c2[6] = {0.0, lo, -lo, 0.0, hi, -hi};
  const double c3[6] = {-AL1 / 2.0, -AL2 / 2.0, -L3 / 2.0, AL1 / 2.0, AL2 / 2.0, L3 / 2.0};
  for (int i = 1; i <= 6; ++i) {
    dn(i, 1) = c1[i - 1];
    dn(i, 2) = c2[i - 1];
    dn(i, 3) = c3[i - 1];
  }
  if (IPSW >= 6) {
    geom::Write(IWR, "(/,' LEAVING SUBROUTINE TPDE30')");
    if (IPSW >= 8) {
      geom::Write(IWR, "('     WITH OUTPUT PARAMETERS:')");
      geom::Write(IWR, "('     DERIVATIVES OF THE SHAPE FUNCTIONS ')");
      geom::Write(IWR, "('     WITH RESPECT TO :')");
      geom::Write(IWR, "('         L1            L2           ZETA ',1X)");
      for (int i = 1; i <= 6; ++i) geom::Write(IWR, "('     ',1X,3(E10.4,4X))", dn(i, 1), dn(i, 2), dn(i, 3));
      geom::Dashes(IWR);
    }
  }
}

// Twenty-node hexahedron. A mid-edge function is quadratic along its own edge and linear in the
// other two directions, and the node number decides which direction that is. The kHex20 tables
// must therefore hold 0 for XI at nodes 2, 6, 14 and 18, for ET at 4, 8, 16 and 20, and for ZE at
// 9 to 12.
void HXDE30(double* DNXI, double* DNET, double* DNZE, double XI, double ET, double ZE) {
  for (int i = 0; i < 20; ++i) {
    const double xi = kHex20Xi[i];
    const double et = kHex20Et[i];
    const double ze = kHex20Ze[i];
    const int node = i + 1;
    if (node == 2 || node == 6 || node == 14 || node == 18) {
      DNXI[i] = -(1.0 / 2.0) * XI * (1.0 + et * ET) * (1.0 + ze * ZE);
      DNET[i] = (1.0 / 4.0) * et * (1.0 - XI * XI) * (1.0 + ze * ZE);
      DNZE[i] = (1.0 / 4.0) * ze * (1.0 - XI * XI) * (1.0 + et * ET);
    } else if (node == 4 || node == 8 || node == 16 || node == 20) {
      DNXI[i] = (1.0 / 4.0) * xi * (1.0 - ET * ET) * (1.0 + ze * ZE);
      DNET[i] = -(1.0 / 2.0) * ET * (1.0 + xi * XI) * (1.0 + ze * ZE);
      DNZE[i] = (1.0 / 4.0) * ze * (1.0 - ET * ET) * (1.0 + xi * XI);
    } else if (node >= 9 && node <= 12) {
      DNXI[i] = (1.0 / 4.0) * xi * (1.0 - ZE * ZE) * (1.0 + et * ET);
      DNET[i] = (1.0 / 4.0) * et * (1.0 - ZE * ZE) * (1.0 + xi * XI);
      DNZE[i] = -(1.0 / 2.0) * ZE * (1.0 + xi * XI) * (1.0 + et * ET);
    } else {
      const double a = xi * XI;
      const double b = et * ET;
      const double c = ze * ZE;
      // Product rule on the corner function (1 + a)(1 + b)(1 + c)(a + b + c - 2) / 8. At the
      // centre a, b and c are 0, leaving -xi / 8.
      DNXI[i] = (1.0 / 8.0) * xi * (1.0 + b) * (1.0 + c) * (2.0 * a + b + c - 1.0);
      DNET[i] = (1.0 / 8.0) * et * (1.0 + a) * (1.0 + c) * (a + 2.0 * b + c - 1.0);
      DNZE[i] = (1.0 / 8.0) * ze * (1.0 + a) * (1.0 + b) * (a + b + 2.0 * c - 1.0);
    }
  }
}

// Jacobian of the eight-node hexahedron, with the shape derivatives written out as differences
// along the edges. Rows are XI, ET and ZE, columns x, y and z. Node 1 sits at (1, 1, -1), node 2
// at (-1, 1, -1), and nodes 5 to 8 lie above 1 to 4. A box with edges of 2 along the matching axes
// gives the unit matrix and DETJ = 1.
void HXJA30(double* JINV, const double* X, const double* Y, const double* Z, double XI, double ET, double ZE,
            double& DETJ, int IOPT) {
  std::array<double, 9> jac{};
  const ColMajor<double> J = Mat3(jac.data());
  const double zm = 1.0 - ZE, zp = 1.0 + ZE, em = 1.0 - ET, ep = 1.0 + ET, xm = 1.0 - XI, xp = 1.0 + XI;
  const double* c[3] = {X, Y, Z};
  for (int j = 1; j <= 3; ++j) {
    const auto v = V1(c[j - 1]);
    J(1, j) =
        (1.0 / 8.0) * (((v(1) - v(2)) * zm + (v(5) - v(6)) * zp) * ep - ((v(3) - v(4)) * zm + (v(7) - v(8)) * zp) * em);
    J(2, j) =
        (1.0 / 8.0) * (((v(1) - v(4)) * zm + (v(5) - v(8)) * zp) * xp + ((v(2) - v(3)) * zm + (v(6) - v(7)) * zp) * xm);
    J(3, j) =
        (1.0 / 8.0) * (((v(5) - v(1)) * ep + (v(8) - v(4)) * em) * xp + ((v(6) - v(2)) * ep + (v(7) - v(3)) * em) * xm);
  }
  DETJ = geom::Cofactors3(jac.data(), Work().cof.data());
  if (IOPT > 0) {
    // A determinant of zero or less leaves the inverse at zero with no error flag, so the caller
    // has to check DETJ. With IOPT of 0 or less JINV is not touched.
    for (int k = 0; k < 9; ++k) JINV[k] = 0.0;
    if (DETJ > 0.0) geom::InverseFromCofactors3(Work().cof.data(), DETJ, JINV);
  }
}

// Jacobian for an element with MEK nodes, summed from the given shape derivatives. IERR becomes -1
// when the determinant is numerically zero but is not reset on success, so the caller must clear
// it beforehand. After a failure JINV is not written.
void JACI31(double* JAC, double* JINV, double& DETJ, const double* DNXI, const double* DNET, const double* DNZE,
            const double* X, const double* Y, const double* Z, int IEL, int MEK, int IW, int IPSW, int& IERR) {
  if (IPSW >= 3) Jaci31Entry(IW, IEL, MEK, IPSW, DNXI, DNET, DNZE, X, Y, Z);
  const ColMajor<double> J = Mat3(JAC);
  for (int k = 0; k < 9; ++k) JAC[k] = 0.0;
  const double* d[3] = {DNXI, DNET, DNZE};
  for (int i = 1; i <= 3; ++i) {
    for (int k = 1; k <= MEK; ++k) {
      const double dk = V1(d[i - 1])(k);
      J(i, 1) += dk * V1(X)(k);
      J(i, 2) += dk * V1(Y)(k);
      J(i, 3) += dk * V1(Z)(k);
    }
  }
  const double D = geom::Cofactors3(JAC, Work().cof.data());
  if (std::fabs(D) - geom::ZeroBound() > 0.0) {
    geom::InverseFromCofactors3(Work().cof.data(), D, JINV);
    // The inverse above uses the signed determinant and stays correct for reversed node numbering,
    // while the caller receives the magnitude, as needed for an integration weight.
    DETJ = std::fabs(D);
    if (IPSW >= 4) {
      geom::Write(IW, "(/,'     PRINT OF THE JACOBI MATRIX :')");
      PRMA30(JAC, 3, 3, IW);
      geom::Write(IW, "(/,'     PRINT OF THE INVERTED JACOBI MATRIX: ')");
      PRMA30(JINV, 3, 3, IW);
    }
    if (IPSW >= 3) Jaci31Leaving(IW, IEL, DETJ);
    return;
  }
  DETJ = D;
  IERR = -1;
  // At 3 and above the entry listing has already been printed, so it is added here for lower print
  // levels.
  if (IPSW < 3) Jaci31Entry(IW, IEL, MEK, IPSW, DNXI, DNET, DNZE, X, Y, Z);
  geom::Write(IW, "(///,' *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT ','IS NUMERICALLY ZERO')");
  geom::Write(IW, "(/,'     ERROR FLAG=',I3)", IERR);
  geom::Write(IW, "(/,'     ELEMENT ',I5,'   IN ERROR')", IEL);
  Jaci31Leaving(IW, IEL, DETJ);
}

// Jacobian of the six-node prism from the table that TPDE30 fills. Row i belongs to L1, L2 or ZET
// and column j to x, y or z. IERR is set on both outcomes.
void TPJA30(const double* X, const double* Y, const double* Z, const double* DN, int IOPT, double& DETJ, double* JINV,
            int ID, int IWR, int IPSW, int& IERR) {
  if (IPSW >= 6) {
    geom::Blank(IWR, 1);
    geom::Dashes(IWR);
    geom::Write(IWR, "(' ENTERING SUBROUTINE TPJA30')");
    if (IPSW >= 7) Tpja30Input(IWR, X, Y, Z, DN, IOPT, ID, IWR, IPSW);
  }
  std::array<double, 9> jac{};
  const ColMajor<double> J = Mat3(jac.data());
  const ColMajor<const double> dn{DN, 6};
  const double* c[3] = {X, Y, Z};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 6; ++k) s += dn(k, i) * V1(c[j - 1])(k);
      J(i, j) = s;
    }
  double* cof = Work().cof.data();
  DETJ = geom::Cofactors3(jac.data(), cof);
  const ColMajor<double> inv = Mat3(JINV);
  // Stores the first row of cofactors, not yet divided by the determinant, in column 1 of JINV.
  // This happens before the determinant test and regardless of IOPT, so JINV must point to nine
  // doubles even if no inverse is wanted.
  for (int i = 1; i <= 3; ++i) inv(i, 1) = Mat3(cof)(1, i);
  // A negative determinant fails here too, unlike in JACI31 and JACO30, which test the magnitude.
  if (DETJ < geom::ZeroBound()) {
    IERR = -1;
    geom::Write(IWR, "(/,' *** ERROR RETURN FROM TPJA30')");
    geom::Write(IWR, "('     ERROR FLAG = ',I3)", IERR);
    Tpja30Input(IWR, X, Y, Z, DN, IOPT, ID, IWR, IPSW);
    return;
  }
  IERR = 0;
  if (IOPT > 0) geom::InverseFromCofactors3(cof, DETJ, JINV);
  if (IPSW >= 6) {
    geom::Write(IWR, "(/,' LEAVING SUBROUTINE TPJA30')");
    if (IPSW >= 8) {
      geom::Write(IWR, "('     WITH OUTPUT PARAMETERS:')");
      geom::Write(IWR, "('     JACOBI DETERMINANT : ',E10.4)", DETJ);
      if (IOPT > 0) {
        geom::Write(IWR, "('     INVERSE JACOBIAN MATRIX : ')");
        PRMA30(JINV, 3, 3, IWR);
      }
      geom::Write(IWR, "('     IERR   = ',I6)", IERR);
      geom::Dashes(IWR);
    }
  }
}

// Jacobian of a thick shell whose nodes lie on the mid-surface: each has a thickness and a unit
// normal, the third axis in DIRCOS. Rows 1 and 2 are the derivatives along L1 and L2, row 3 that
// along ZE. IERR becomes -3 on failure and is left alone on success, so the caller clears it
// first.
void JACO30(double* JAC, double* JINV, double& DETJ, const double* DNDL1, const double* DNDL2, const double* NL1L2,
            const double* X, const double* Y, const double* Z, const double* THK, const double* DIRCOS, double ZE,
            int IEL, int NN, int IW, int IPSW, int& IERR) {
  const bool trace = IPSW >= 4;
  auto failure = [&]() {
    IERR = -3;
    geom::Write(IW, "(///,' *** ERROR RETURN FROM JACO30 ***')");
    geom::Write(IW, "(/,'     ERROR FLAG =',I3)", IERR);
    geom::Write(IW, "(/,'     ELEMENT ',I5,'   IN ERROR')", IEL);
    geom::Write(IW, "(/,' LEAVING JACO30 FOR ELEMENT ',I5)", IEL);
  };
  // Tested before the trace and the copy, because both run over NN nodes. JAC and JINV are not
  // written in this case.
  if (NN < 1 || NN > 8) {
    DETJ = 0.0;
    failure();
    return;
  }
  if (trace) {
    geom::Write(IW, "(///,' ENTERING JACO30 FOR ELEMENT ',I5,' :')", IEL);
    const double* rows[7] = {DNDL1, DNDL2, NL1L2, X, Y, Z, THK};
    for (int m = 0; m < 7; ++m) PRMN30(rows[m], 1, NN, m + 1);
    PRMN30(DIRCOS, NN, 9, 8);
    PRMN30(&ZE, 1, 1, 9);
  }
  // The nodal axes are kept in the module's own storage.
  double* axes = Work().dircos.data();
  for (int k = 0; k < NN * 9; ++k) axes[k] = DIRCOS[k];
  const NodeAxes<const double> dc{axes, NN};
  const ColMajor<double> J = Mat3(JAC);
  const double* c[3] = {X, Y, Z};
  for (int j = 1; j <= 3; ++j) {
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    for (int k = 1; k <= NN; ++k) {
      const double v3 = dc(k, 3, j);
      const double t = V1(THK)(k);
      // Moves the node along its normal to the level ZE: with a thickness of 0.2 and ZE = 1 the
      // shift is 0.1.
      const double pos = V1(c[j - 1])(k) + (ZE / 2.0) * t * v3;
      r1 += V1(DNDL1)(k) * pos;
      r2 += V1(DNDL2)(k) * pos;
      // Derivative of the position with respect to ZE. A flat plate of thickness 0.2 with normals
      // (0, 0, 1) and shape functions summing to 1 gives the row (0, 0, 0.1).
      r3 += V1(NL1L2)(k) * t * v3 / 2.0;
    }
    J(1, j) = r1;
    J(2, j) = r2;
    J(3, j) = r3;
  }
  const double D = geom::Cofactors3(JAC, Work().cof.data());
  if (std::fabs(D) - geom::ZeroBound() > 0.0) {
    geom::InverseFromCofactors3(Work().cof.data(), D, JINV);
    DETJ = std::fabs(D);
    if (trace) {
      geom::Write(IW, "(///,' ENTERING JACO30 FOR ELEMENT ',I5,' :')", IEL);
      PRMN30(JAC, 3, 3, 1);
      geom::Write(IW, "(/,' LEAVING JACO30 FOR ELEMENT ',I5)", IEL);
    }
    return;
  }
  // Here the determinant keeps its sign, and JAC holds the matrix that failed while JINV is
  // unchanged.
  DETJ = D;
  failure();
}

}  // namespace korvel
