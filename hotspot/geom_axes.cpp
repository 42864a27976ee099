// Local axes of shells and beams, the direct inverse mappings of the linear
// elements and the handedness test of tetrahedra.
#include <array>
#include <cmath>
#include <initializer_list>

#include "foundation/print/pages.h"
#include "hotspot/geom.h"
#include "hotspot/geom_write.h"

namespace korvel {

using geom::ColMajor;
using geom::Mat3;
using geom::NodeAxes;
using geom::V1;

namespace {

// The linear systems of the direct inverses and their inverses, kept between
// calls.
struct AxesWork {
  // Sized for a 4 by 4 system; the beam's 3 by 3 system uses the first nine entries. cof carries
  // the cofactors from the determinant step to the inversion within one call.
  std::array<double, 16> system{};
  std::array<double, 16> inverse{};
  std::array<double, 16> cof{};
};

// XHZ02, XHZ03 and XHZ04 share this one instance, so the contents behind its pointers last until
// the next of these calls fills in its own system.
AxesWork& Work() {
  static AxesWork work;
  return work;
}

void Difference(const double* x, const double* y, const double* z, int to, int from, double* d) {
  d[0] = V1(x)(to) - V1(x)(from);
  d[1] = V1(y)(to) - V1(y)(from);
  d[2] = V1(z)(to) - V1(z)(from);
}

void Scale(double* v, double s) {
  for (int i = 0; i < 3; ++i) v[i] *= s;
}

// The node lists of an RCOS30 trace or failure: coordinates, then the
// derivatives and shape functions, each node group of six set apart.
void Rcos30Lists(int iw, const double* x, const double* y, const double* z, const double* d1, const double* d2,
                 const double* n, int nn) {
  geom::Blank(iw, 3);
  for (int i = 1; i <= nn; ++i) {
    geom::Write(iw, "('     XG',I1,'  = ',1PE12.5)", i, V1(x)(i));
    geom::Write(iw, "('     YG',I1,'  = ',1PE12.5)", i, V1(y)(i));
    geom::Write(iw, "('     ZG',I1,'  = ',1PE12.5)", i, V1(z)(i));
    if (i % 6 == 0 && i < nn) geom::Blank(iw, 1);
  }
  geom::Blank(iw, 3);
  for (int i = 1; i <= nn; ++i) {
    geom::Write(iw, "('  DNDL1',I1,'  = ',1PE12.5)", i, V1(d1)(i));
    geom::Write(iw, "('  DNDL2',I1,'  = ',1PE12.5)", i, V1(d2)(i));
    geom::Write(iw, "('  NL1L2',I1,'  = ',1PE12.5)", i, V1(n)(i));
    if (i % 6 == 0 && i < nn) geom::Blank(iw, 1);
  }
}

// The input block of the direct inverses' traces and failure lines.
void InputBlock(int iw, const double* point, const double* x, const double* y, const double* z, int nodes, int iel,
                int ipsw) {
  geom::Write(iw, "('     WITH INPUT PARAMETERS:')");
  if (point != nullptr) geom::WriteArray(iw, " XGP, YGP, ZGP: ", point, 3, "E10.4,4X");
  geom::WriteArray(iw, "     X-COORD  : ", x, nodes, "E10.4,4X");
  geom::WriteArray(iw, "     Y-COORD  : ", y, nodes, "E10.4,4X");
  geom::WriteArray(iw, "     Z-COORD  : ", z, nodes, "E10.4,4X");
  geom::Write(iw, "('     IEL      : ',I5)", iel);
  geom::Write(iw, "('     IW       : ',I5)", iw);
  geom::Write(iw, "('     IPSW     : ',I5)", ipsw);
}

void Entering(int iw, std::string_view name, const double* point, const double* x, const double* y, const double* z,
              int nodes, int iel, int ipsw) {
  // The print switch is graded: 6 traces entry and exit, 7 adds the input block and 8 adds the
  // results.
  if (ipsw < 6) return;
  geom::Blank(iw, 1);
  geom::Dashes(iw);
  geom::Write(iw, "(' ENTERING SUBROUTINE ',A)", name);
  if (ipsw >= 7) InputBlock(iw, point, x, y, z, nodes, iel, ipsw);
}

// Prints whatever the print switch says and ends with the LEAVING line, so a failing routine
// returns right after this call without its usual exit trace.
void FailureLines(int iw, std::string_view name, int ierr, const double* point, const double* x, const double* y,
                  const double* z, int nodes, int iel, int ipsw) {
  geom::Write(iw, "(/,' *** ERROR RETURN FROM ',A)", name);
  geom::Write(iw, "('     ERROR FLAG = ',I3)", ierr);
  InputBlock(iw, point, x, y, z, nodes, iel, ipsw);
  geom::Write(iw, "(/,' LEAVING SUBROUTINE ',A)", name);
}

void ValueLine(int iw, std::string_view text, std::initializer_list<double> values) {
  geom::WriteArray(iw, text, values.begin(), static_cast<int>(values.size()), "E10.4,4X");
}

}  // namespace

// Sums the nodal coordinates with the shape derivatives into two surface tangents, takes their
// cross product as the normal and stores three unit axes in row K of DIRCOS. ICOS below 1 lays the
// first axis along the L1 tangent; otherwise LNCS30 derives it from a global axis. On failure IERR
// is -1 and DIRCOS is not written.
void RCOS30(const double* X, const double* Y, const double* Z, const double* DNDL1, const double* DNDL2,
            const double* NL1L2, double* DIRCOS, int IEL, int K, int NN, int ICOS, int IW, int IPSW, int& IERR) {
  IERR = 0;
  if (IPSW >= 4) {
    geom::Write(IW, "(///,' ENTERING RCOS30 FOR ELEMENT ',I5,' :')", IEL);
    Rcos30Lists(IW, X, Y, Z, DNDL1, DNDL2, NL1L2, NN);
  }
  double v1[3] = {0, 0, 0}, v2[3] = {0, 0, 0}, v3[3];
  for (int i = 1; i <= NN; ++i) {
    const double p[3] = {V1(X)(i), V1(Y)(i), V1(Z)(i)};
    for (int c = 0; c < 3; ++c) {
      v1[c] += V1(DNDL1)(i) * p[c];
      v2[c] += V1(DNDL2)(i) * p[c];
    }
  }
  geom::Cross(v1, v2, v3);
  double d[3];
  Difference(X, Y, Z, NN, 1, d);
  // The length of the normal has the dimension of an area, so it is measured against the squared
  // distance between nodes 1 and NN, which keeps the test independent of the element's size. At a
  // distance of 2 the length must exceed about 4.0E-5. The negated test below also sends a value
  // that is not a number to the failure branch.
  const double size = geom::Norm(v3) - static_cast<double>(1.0E-5f) * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(size > 0.0)) {
    IERR = -1;
    geom::Write(IW, "(///,' *** ERROR RETURN FROM RCOS30 ***')");
    geom::Write(IW, "(/,'     ERROR FLAG =',I3)", IERR);
    Rcos30Lists(IW, X, Y, Z, DNDL1, DNDL2, NL1L2, NN);
    geom::Write(IW, "(/,'     ELEMENT ',I5,'   IN ERROR')", IEL);
    geom::Write(IW, "(/,' LEAVING RCOS30 FOR ELEMENT ',I5)", IEL);
    return;
  }
  double axis[3][3];
  for (int c = 0; c < 3; ++c) axis[2][c] = v3[c] / geom::Norm(v3);
  if (ICOS < 1) {
    for (int c = 0; c < 3; ++c) axis[0][c] = v1[c] / geom::Norm(v1);
    double w[3];
    // Normal cross first tangent completes a right-handed set: a normal along z and a tangent
    // along x give y. The tangent v2 need not be perpendicular to v1, so it does not serve as an
    // axis itself.
    geom::Cross(v3, v1, w);
    const double nw = geom::Norm(w);
    for (int c = 0; c < 3; ++c) axis[1][c] = w[c] / nw;
  } else {
    std::array<double, 9> t{};
    const ColMajor<double> T = Mat3(t.data());
    // LNCS30 reads the unit normal from column 3 and fills columns 1 and 2, so the normal must be
    // in place before the call.
    for (int c = 1; c <= 3; ++c) T(c, 3) = axis[2][c - 1];
    int status = 0;
    LNCS30(t.data(), ICOS, status);
    for (int c = 1; c <= 3; ++c) {
      axis[0][c - 1] = T(c, 1);
      axis[1][c - 1] = T(c, 2);
    }
  }
  const NodeAxes<double> dc{DIRCOS, NN};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) dc(K, i, j) = axis[i - 1][j - 1];
  if (IPSW >= 4) {
    PRMN30(DIRCOS, NN, 9, 1);
    geom::Write(IW, "(/,' LEAVING RCOS30 FOR ELEMENT ',I5)", IEL);
  }
}

// Projects global x, y or z (ICOS 1, 2 or 3) onto the plane normal to column 3 and puts the unit
// result in column 1; column 2 is the normal cross that global axis. Column 3 must hold a unit
// vector. A negative ICOS means x, while 0 or more than 3 means x with IERR = 3. IERR is not
// cleared on success, so the caller sets it to 0 first.
void LNCS30(double* T, int ICOS, int& IERR) {
  const ColMajor<double> t = Mat3(T);
  const double nx = t(1, 3), ny = t(2, 3), nz = t(3, 3);
  int option = ICOS;
  if (ICOS == 0 || ICOS > 3) {
    IERR = 3;
    option = 1;
  } else if (ICOS < 0) {
    option = 1;
  }
  double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
  for (int tries = 0; tries < 3; ++tries) {
    bool ok = false;
    // The root is the sine of the angle between the normal and global x. Below 1.0E-3 the
    // projection is too short to give a reliable direction.
    if (option == 1 && std::sqrt(ny * ny + nz * nz) >= 1.0E-3) {
      x[0] = ny * ny + nz * nz, x[1] = -nx * ny, x[2] = -nx * nz;
      y[0] = 0.0, y[1] = nz, y[2] = -ny;
      ok = true;
    } else if (option == 2 && std::sqrt(nx * nx + nz * nz) >= 1.0E-3) {
      x[0] = -nx * ny, x[1] = nx * nx + nz * nz, x[2] = -ny * nz;
      y[0] = -nz, y[1] = 0.0, y[2] = nx;
      ok = true;
    } else if (option == 3 && std::sqrt(nx * nx + ny * ny) >= 1.0E-3) {
      x[0] = -nx * nz, x[1] = -ny * nz, x[2] = nx * nx + ny * ny;
      y[0] = ny, y[1] = -nx, y[2] = 0.0;
      ok = true;
    }
    if (ok) break;
    IERR = 3;
    // Goes from 1 to 2 to 3 and back to 1. For the normal (1, 0, 0) and option 1 the root is 0, so
    // IERR becomes 3 and option 2 gives x = (0, 1, 0), y = (0, 0, 1). A unit normal cannot lie
    // close to two global axes, so the second try succeeds.
    option = option % 3 + 1;
  }
  const double lx = geom::Norm(x), ly = geom::Norm(y);
  for (int c = 1; c <= 3; ++c) {
    t(c, 1) = x[c - 1] / lx;
    t(c, 2) = y[c - 1] / ly;
  }
  if (IERR != 0) {
    geom::Write(6, "(///,' *** ERROR RETURN FROM LNCS30 ***')");
    geom::Write(6, "(/,'     ERROR FLAG=',I3)", IERR);
  }
}

// Builds triangle axes: the first along side 1-2, the third normal to the plane, the second
// completing a right-handed set. They become the rows of T, whereas LNCS30 works in columns. IERR
// is set to 0 or -3, and on -3 T is not written.
void DIRC30(double* T, const double* X, const double* Y, const double* Z, int IW, int& IERR) {
  double a1[3], a2[3], a3[3], d[3];
  Difference(X, Y, Z, 2, 1, a1);
  const double l1 = geom::Norm(a1);
  bool xFailed = !(l1 >= 1.0E-6);
  bool zFailed = false;
  if (!xFailed) {
    Scale(a1, 1.0 / l1);
    Difference(X, Y, Z, 3, 1, d);
    // As a1 already has unit length, the length of this product is the distance of node 3 from the
    // line through nodes 1 and 2. Nodes (0,0,0), (4,0,0), (1,3,0) give (0,0,3), a height of 3.
    geom::Cross(a1, d, a3);
    const double l3 = geom::Norm(a3);
    zFailed = !(l3 >= 1.0E-6);
    if (!zFailed) Scale(a3, 1.0 / l3);
  }
  if (xFailed || zFailed) {
    IERR = -3;
    CHGLIN(1);
    WRLINE(std::string_view(" *** ERROR *** Bad element shape "));
    if (xFailed) {
      WRLINE(std::string_view("               Local X-axis cannot be defined "));
      WRLINE(std::string_view("               Coinciding nodes "));
    } else {
      WRLINE(std::string_view("               Local Z-axis cannot be defined "));
      WRLINE(std::string_view("               Coinciding nodes or three nodes on a straight line"));
    }
    geom::Write(IW, "(/,' *** ERROR RETURN FROM DIRC30 ')");
    geom::Write(IW, "('     ERROR FLAG =',I5)", IERR);
    return;
  }
  geom::Cross(a3, a1, a2);
  Scale(a2, 1.0 / geom::Norm(a2));
  const ColMajor<double> t = Mat3(T);
  for (int j = 1; j <= 3; ++j) {
    t(1, j) = a1[j - 1];
    t(2, j) = a2[j - 1];
    t(3, j) = a3[j - 1];
  }
  IERR = 0;
}

// Beam axes as rows of T: the first from node 1 to node 2, the second perpendicular to the plane
// of the three nodes, the third in that plane towards node 3. Nodes (0,0,0), (2,0,0), (0,0,1) give
// x, y and z. Coinciding or collinear nodes are not tested here; XHZ02 detects them through its
// determinant.
void BMAX30(double* T, const double* X, const double* Y, const double* Z) {
  double a1[3], a2[3], a3[3], d[3];
  Difference(X, Y, Z, 2, 1, a1);
  Scale(a1, 1.0 / geom::Norm(a1));
  Difference(X, Y, Z, 3, 1, d);
  geom::Cross(d, a1, a2);
  Scale(a2, 1.0 / geom::Norm(a2));
  geom::Cross(a1, a2, a3);
  Scale(a3, 1.0 / geom::Norm(a3));
  const ColMajor<double> t = Mat3(T);
  for (int j = 1; j <= 3; ++j) {
    t(1, j) = a1[j - 1];
    t(2, j) = a2[j - 1];
    t(3, j) = a3[j - 1];
  }
}

// Solves point - node 1 = M * (XI + 1, ET, ZE) for the natural coordinates of a global point; they
// are written on success only. For nodes (0,0,0), (2,0,0), (0,0,1) and HY = HZ = 1, the point
// (1.5, 0.25, 0) gives XI = 0.5, ET = 0.5, ZE = 0.
void XHZ02(double& XI, double& ET, double& ZE, const double* X, const double* Y, const double* Z, double HY, double HZ,
           double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR) {
  IERR = 0;
  const double point[3] = {XGP, YGP, ZGP};
  Entering(IW, "XHZ02", point, X, Y, Z, 3, IEL, IPSW);
  std::array<double, 9> t{};
  BMAX30(t.data(), X, Y, Z);
  const ColMajor<double> T = Mat3(t.data());
  double* m = Work().system.data();
  double* inv = Work().inverse.data();
  const ColMajor<double> M = Mat3(m);
  double d[3];
  Difference(X, Y, Z, 2, 1, d);
  for (int c = 1; c <= 3; ++c) {
    M(c, 1) = d[c - 1] / 2.0;
    M(c, 2) = (HY / 2.0) * T(2, c);
    M(c, 3) = (HZ / 2.0) * T(3, c);
  }
  // The axes are right-handed, so this is length * HY * HZ / 8, which is 0.25 for a length of 2
  // and HY = HZ = 1. It turns negative when HY and HZ differ in sign.
  const double D = geom::Cofactors3(m, Work().cof.data());
  if (D < 0.0) IERR = -1;
  // A degenerate beam has axes that are not numbers: it fails as a flat one.
  else if (!(std::fabs(D) >= 1.0E-5)) IERR = -2;
  if (IERR != 0) {
    FailureLines(IW, "XHZ02", IERR, point, X, Y, Z, 3, IEL, IPSW);
    return;
  }
  geom::InverseFromCofactors3(Work().cof.data(), D, inv);
  const double r[3] = {XGP - V1(X)(1), YGP - V1(Y)(1), ZGP - V1(Z)(1)};
  double s[3];
  for (int i = 1; i <= 3; ++i) s[i - 1] = Mat3(inv)(i, 1) * r[0] + Mat3(inv)(i, 2) * r[1] + Mat3(inv)(i, 3) * r[2];
  // The system starts at node 1, where XI is -1, so the first unknown runs from 0 to 2 along the
  // beam.
  XI = s[0] - 1.0;
  ET = s[1];
  ZE = s[2];
  if (IPSW >= 6) {
    geom::Write(IW, "(/,' LEAVING SUBROUTINE XHZ02')");
    if (IPSW >= 8) {
      geom::Write(IW, "('     WITH OUTPUT PARAMETERS:')");
      PRMA30(m, 3, 3, IW);
      PRMA30(inv, 3, 3, IW);
      ValueLine(IW, "     XI,ET,ZE : ", {XI, ET, ZE});
      ValueLine(IW, "     VOLUME   : ", {4.0 * D});
      geom::Write(IW, "('     IERR     : ',I6)", IERR);
      geom::Dashes(IW);
    }
  }
}

namespace geom {

// Sets up and inverts the system for three area coordinates and the thickness coordinate. Returns
// 0, or -1 for a negative volume, -2 for one too close to zero and -3 when DIRC30 finds no axes. A
// and AINV are pointed at the shared work storage: the caller does not own them and must finish
// with them before the next direct inverse. After a nonzero return AINV does not hold this
// system's inverse.
int FlatTriangleSystem(const double* X, const double* Y, const double* Z, double THK, double XGP, double YGP,
                       double ZGP, int IEL, int IW, int IPSW, double*& A, double*& AINV, double& VOLUME) {
  A = Work().system.data();
  AINV = Work().inverse.data();
  const double point[3] = {XGP, YGP, ZGP};
  std::array<double, 9> t{};
  int ierr = 0;
  DIRC30(t.data(), X, Y, Z, IW, ierr);
  if (ierr != 0) {
    FailureLines(IW, "XHZ03", -3, point, X, Y, Z, 3, IEL, IPSW);
    return -3;
  }
  const ColMajor<double> a{A, 4};
  for (int k = 1; k <= 3; ++k) {
    a(1, k) = 1.0;
    a(2, k) = V1(X)(k);
    a(3, k) = V1(Y)(k);
    a(4, k) = V1(Z)(k);
  }
  a(1, 4) = 0.0;
  for (int c = 1; c <= 3; ++c) a(c + 1, 4) = Mat3(t.data())(3, c) * THK / 2.0;
  double* cof = Work().cof.data();
  // The determinant equals the triangle's area times THK: nodes (0,0,0), (4,0,0), (0,3,0) with THK
  // = 0.1 give 6 * 0.1 = 0.6. The normal follows the node order, so a negative value stems from a
  // negative THK.
  VOLUME = Cofactors4(A, cof);
  if (VOLUME < 0.0) ierr = -1;
  else if (!(std::fabs(VOLUME) >= 1.0E-5)) ierr = -2;
  if (ierr != 0) {
    FailureLines(IW, "XHZ03", ierr, point, X, Y, Z, 3, IEL, IPSW);
    return ierr;
  }
  const ColMajor<double> inv{AINV, 4};
  const ColMajor<const double> c{cof, 4};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) inv(i, j) = c(j, i) / VOLUME;
  return 0;
}

void FlatTriangleExit(int iw, int ipsw, const double* a, const double* ainv, double rl1, double rl2, double rl3,
                      double ze, double volume, int ierr) {
  if (ipsw < 6) return;
  geom::Write(iw, "(/,' LEAVING SUBROUTINE XHZ03')");
  if (ipsw < 8) return;
  geom::Write(iw, "('     WITH OUTPUT PARAMETERS:')");
  PRMA30(a, 4, 4, iw);
  PRMA30(ainv, 4, 4, iw);
  ValueLine(iw, " RL1, RL2, RL3: ", {rl1, rl2, rl3});
  ValueLine(iw, "     ZE       : ", {ze});
  ValueLine(iw, "     VOLUME   : ", {volume});
  geom::Write(iw, "('     IERR     : ',I6)", ierr);
  geom::Dashes(iw);
}

void FlatTriangleEntering(int iw, int ipsw, const double* x, const double* y, const double* z, double xgp, double ygp,
                          double zgp, int iel) {
  const double point[3] = {xgp, ygp, zgp};
  Entering(iw, "XHZ03", point, x, y, z, 3, iel, ipsw);
}

}  // namespace geom

// Multiplies the inverse by (1, XGP, YGP, ZGP); the leading 1 makes the area coordinates sum to 1.
// For nodes (0,0,0), (4,0,0), (0,3,0) and THK = 0.1, the point (1, 1, 0.05) gives RL1 = 5/12, RL2
// = 1/4, RL3 = 1/3 and ZE = 1, the upper face. On failure the four outputs keep their old values.
void XHZ03(double& RL1, double& RL2, double& RL3, double& ZE, const double* X, const double* Y, const double* Z,
           double THK, double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR) {
  geom::FlatTriangleEntering(IW, IPSW, X, Y, Z, XGP, YGP, ZGP, IEL);
  double* a = nullptr;
  double* inv = nullptr;
  double volume = 0.0;
  IERR = geom::FlatTriangleSystem(X, Y, Z, THK, XGP, YGP, ZGP, IEL, IW, IPSW, a, inv, volume);
  if (IERR != 0) return;
  const double rhs[4] = {1.0, XGP, YGP, ZGP};
  double s[4];
  const ColMajor<const double> m{inv, 4};
  for (int i = 1; i <= 4; ++i) s[i - 1] = m(i, 1) * rhs[0] + m(i, 2) * rhs[1] + m(i, 3) * rhs[2] + m(i, 4) * rhs[3];
  RL1 = s[0];
  RL2 = s[1];
  RL3 = s[2];
  ZE = s[3];
  geom::FlatTriangleExit(IW, IPSW, a, inv, RL1, RL2, RL3, ZE, volume, IERR);
}

// Judges the node order by the triple product of the edges from node 1 to nodes 2, 3 and 4, six
// times the signed volume. Nodes (0,0,0), (1,0,0), (0,1,0), (0,0,1) give 1, so LEFT is false. A
// nearly flat element prints an error and counts as left-handed; the caller gets no error flag.
void CHLR30(const double* X, const double* Y, const double* Z, int IEL, int IW, int IPSW, bool& LEFT) {
  if (IPSW >= 6) {
    geom::Blank(IW, 1);
    geom::Dashes(IW);
    geom::Write(IW, "(' ENTERING SUBROUTINE CHLR30')");
    if (IPSW >= 7) InputBlock(IW, nullptr, X, Y, Z, 4, IEL, IPSW);
  }
  double a[3], b[3], c[3], n[3];
  Difference(X, Y, Z, 2, 1, a);
  Difference(X, Y, Z, 3, 1, b);
  Difference(X, Y, Z, 4, 1, c);
  geom::Cross(a, b, n);
  const double s = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
  const double bound = geom::ZeroBound();
  if (std::fabs(s) < bound) {
    LEFT = true;
    geom::Write(IW, "(/,' *** ERROR RETURN FROM CHLR30')");
    geom::Write(IW, "('     ERROR FLAG = ',I3,'  SCALAR PRODUCT: ',E10.4)", -2, s);
    InputBlock(IW, nullptr, X, Y, Z, 4, IEL, IPSW);
    geom::Write(IW, "(/,' LEAVING SUBROUTINE CHLR30')");
    return;
  }
  LEFT = s < bound;
  if (IPSW >= 6) {
    geom::Write(IW, "(/,' LEAVING SUBROUTINE CHLR30')");
    if (IPSW >= 8) {
      geom::Write(IW, "('     WITH OUTPUT PARAMETERS:')");
      geom::Write(IW, "('     LEFT     : ',I6)", LEFT ? -1 : 0);
      geom::Write(IW, "('     IERR     : ',I6)", 0);
      geom::Dashes(IW);
    }
  }
}

// Finds the four volume coordinates of a point from the inverse of the matrix with rows 1, x, y
// and z of the nodes. Both node orders are accepted; the outputs are set on success only.
void XHZ04(double& RL1, double& RL2, double& RL3, double& RL4, const double* X, const double* Y, const double* Z,
           double XGP, double YGP, double ZGP, int IEL, int IW, int IPSW, int& IERR) {
  const double point[3] = {XGP, YGP, ZGP};
  Entering(IW, "XHZ04", point, X, Y, Z, 4, IEL, IPSW);
  double* A = Work().system.data();
  double* inv = Work().inverse.data();
  double* cof = Work().cof.data();
  const ColMajor<double> a{A, 4};
  for (int k = 1; k <= 4; ++k) {
    a(1, k) = 1.0;
    a(2, k) = V1(X)(k);
    a(3, k) = V1(Y)(k);
    a(4, k) = V1(Z)(k);
  }
  const double D = geom::Cofactors4(A, cof);
  if (!(std::fabs(D) >= geom::ZeroBound())) {
    IERR = -2;
    FailureLines(IW, "XHZ04", IERR, point, X, Y, Z, 4, IEL, IPSW);
    return;
  }
  IERR = 0;
  bool left = false;
  CHLR30(X, Y, Z, IEL, IW, IPSW, left);
  double s = 1.0;
  int& rightHanded = geom::RightHandedCount();
  if (!left) {
    ++rightHanded;
    s = -1.0;
  }
  // D equals the triple product of CHLR30, and s makes D * s negative for either orientation, so a
  // positive product means that the two disagree. A right-handed element with D = 1 has s = -1 and
  // a volume of 1/6.
  if (D * s > 0.0) {
    IERR = -1;
    FailureLines(IW, "XHZ04", IERR, point, X, Y, Z, 4, IEL, IPSW);
    return;
  }
  const double volume = -D * s / 6.0;
  const ColMajor<double> m{inv, 4};
  const ColMajor<const double> c{cof, 4};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) m(i, j) = c(j, i) / D;
  const double rhs[4] = {1.0, XGP, YGP, ZGP};
  double r[4];
  for (int i = 1; i <= 4; ++i) r[i - 1] = m(i, 1) * rhs[0] + m(i, 2) * rhs[1] + m(i, 3) * rhs[2] + m(i, 4) * rhs[3];
  RL1 = r[0];
  RL2 = r[1];
  RL3 = r[2];
  RL4 = r[3];
  if (IPSW >= 6) {
    geom::Write(IW, "(/,' LEAVING SUBROUTINE XHZ04')");
    if (IPSW >= 8) {
      geom::Write(IW, "('     WITH OUTPUT PARAMETERS:')");
      PRMA30(inv, 4, 4, IW);
      ValueLine(IW, "     RL1, RL2 : ", {RL1, RL2});
      ValueLine(IW, "     RL3, RL4 : ", {RL3, RL4});
      ValueLine(IW, "     VOLUME   : ", {volume});
      geom::Write(IW, "('     IERR     : ',I6)", IERR);
      geom::Dashes(IW);
    }
  }
  // Warns at the first right-handed element. Raising the counter to 2 keeps a following
  // left-handed element, which does not count up, from repeating the warning; later right-handed
  // ones continue from 3.
  if (rightHanded == 1) {
    geom::Write(IW, "(/,' LEAVING SUBROUTINE XHZ04')");
    InputBlock(IW, point, X, Y, Z, 4, IEL, IPSW);
    geom::Write(IW, "(/,\" *** WARNING FROM XHZ04 - ABOVE 'GLOBAL' BASIS \",'4-NODED TETRAHEDRON ELEMENT IS')");
    geom::Write(IW, "(26X,'DEFINED RIGHT-HANDED. THE CORRECT IS LEFT-HANDED.',' THIS')");
    geom::Write(IW, "(26X,'MAY BE A PROBLEM. IT MAY BE MORE ELEMENTS AS ','WELL.')");
    geom::Blank(IW, 2);
    rightHanded = 2;
  }
}

}  // namespace korvel
