// Global coordinates of a point from its natural coordinates, for the six
// solid and three shell mappings.
#include <array>
#include <string_view>

#include "hotspot/geom.h"
#include "hotspot/geom_write.h"

namespace korvel {

using geom::kHex20Et;
using geom::kHex20Xi;
using geom::kHex20Ze;
using geom::V1;

namespace {

// Node signs of the 8-node brick (node 1 at (+1,+1,-1)).
constexpr double kHex8Xi[8] = {1, -1, -1, 1, 1, -1, -1, 1};
// Read down the three tables for a node's corner: node 3 is (-1,-1,-1), the corner that is node 1
// in the 20-node tables, so the two numberings cannot be interchanged.
constexpr double kHex8Et[8] = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr double kHex8Ze[8] = {-1, -1, -1, -1, 1, 1, 1, 1};

// Per-node work arrays of the shell mappings, kept between calls.
struct XyzWork {
  // Weights of XYZ20; the shells pass their own local weight arrays instead.
  std::array<double, 20> n{};
  std::array<double, 8> d1{}, d2{}, nk{};
  // Sized for the 8-node shell. The 6-node shell uses the first 54 entries, with a stride of 6
  // between components, so the layout depends on the node count of the current call.
  std::array<double, 8 * 9> dircos{};
};

// Returns the same static instance to XYZ20 and CurvedShell, so calls must not overlap. Nothing is
// cleared between calls; what is read must be written first in the same call.
XyzWork& Work() {
  static XyzWork work;
  return work;
}

// Interpolates the nodal coordinates with the weights N. The outputs are zeroed before the arrays
// are read, so they must not refer to elements of the inputs.
void Sum(const double* n, int count, const double* x, const double* y, const double* z, double& xg, double& yg,
         double& zg) {
  xg = yg = zg = 0.0;
  for (int k = 1; k <= count; ++k) {
    xg += V1(n)(k) * V1(x)(k);
    yg += V1(n)(k) * V1(y)(k);
    zg += V1(n)(k) * V1(z)(k);
  }
}

// Entry and exit traces of the linear solids (XYZ04, XYZ06, XYZ08).
void ShortEntry(int iw, std::string_view name, std::string_view coords, double a, double b, double c, const double* x,
                const double* y, const double* z, int nodes, int iel, int ipsw) {
  geom::Blank(iw, 1);
  geom::Dashes(iw);
  geom::Write(iw, "(' ENTERING SUBROUTINE ',A)", name);
  geom::Write(iw, "('     WITH INPUT PARAMETERS:')");
  // The caller's format must hold three real edits, in the order of A, B and C.
  geom::Write(iw, coords, a, b, c);
  geom::Blank(iw, 1);
  geom::WriteArray(iw, "     X-COORD     : ", x, nodes, "E10.4,4X");
  geom::WriteArray(iw, "     Y-COORD     : ", y, nodes, "E10.4,4X");
  geom::WriteArray(iw, "     Z-COORD     : ", z, nodes, "E10.4,4X");
  geom::Write(iw, "('     IELNO       : ',I5)", iel);
  geom::Write(iw, "('     IW          : ',I5)", iw);
  geom::Write(iw, "('     IPSW        : ',I5)", ipsw);
}

void ShortExit(int iw, std::string_view name, double xg, double yg, double zg) {
  geom::Write(iw, "(/,' LEAVING SUBROUTINE ',A)", name);
  geom::Write(iw, "('     WITH OUTPUT PARAMETERS:')");
  geom::Write(iw, "('     COORDINATES OF THE POINT : ')");
  // By Fortran rules the 1P scale factor stays in force for the later E edits of the same format,
  // so all three values show one digit before the point: 12.5 gives 1.250E+01.
  geom::Write(iw, "('     XGP= ',1PE10.3,' YGP= ',E10.3,' ZGP= ',E10.3)", xg, yg, zg);
}

// Entry and exit traces of the quadratic solids and the shells.
void LongEntry(int iw, std::string_view name, const double* x, const double* y, const double* z, int nodes, int iel) {
  geom::Write(iw, "(///,' ENTERING ',A,' FOR ELEMENT NO:',I4)", name, iel);
  geom::Write(iw, "(/,5X,'NODAL POINT COORDINATES:')");
  geom::Write(iw, "('            NODE','         XG         YG         ZG    ')");
  for (int k = 1; k <= nodes; ++k)
    geom::Write(iw, "(8X,I5,10X,1PE10.3,1X,E10.3,1X,E10.3)", k, V1(x)(k), V1(y)(k), V1(z)(k));
}

// Separate from LongEntry because the callers print their natural coordinates between the two.
void LongEntryEnd(int iw, int iel, int ipsw) {
  geom::Write(iw, "(/,5X,'IEL=',I4,3X,'IW=',I4,3X,'IPSW=',I4)", iel, iw, ipsw);
}

void LongExit(int iw, std::string_view name, double xg, double yg, double zg, int iel) {
  geom::Write(iw, "(/,5X,'THE GLOBAL COORDINATES IN THE POINT:  X=',1PE10.3,3X,'Y=',E10.3,3X,'Z=',E10.3)", xg, yg, zg);
  geom::Write(iw, "(/,' LEAVING ',A,' FOR ELEMENT NO:',I4)", name, iel);
}

void Normalized(int iw, double xi, double et, double ze) {
  geom::Write(iw, "(/,5X,'NORMALIZED COORDINATES: XI=',1PE12.4,3X,'ET=',E12.4,3X,'ZE=',E12.4)", xi, et, ze);
}

// Called whatever the trace level. The shells have not yet assigned their outputs at this point,
// so the coordinates printed are those the caller passed in.
void ShellFailure(int iw, std::string_view name, int ierr, double xg, double yg, double zg, int iel) {
  geom::Write(iw, "(/,' *** ERROR RETURN FROM ',A)", name);
  geom::Write(iw, "('     ERROR FLAG =',I5)", ierr);
  LongExit(iw, name, xg, yg, zg, iel);
}

// The curved shells: each node's point moved by ZE/2 times its thickness
// along the element's own normal at that node.
template <class NodeDerivatives>
void CurvedShell(std::string_view name, int nodes, NodeDerivatives derivatives, const double* n, double& XGP,
                 double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double ZE,
                 const double* THK, int IEL, int IW, int IPSW, int& IERR) {
  XyzWork& w = Work();
  // View of the storage RCOS30 is given below. Its leading dimension must equal the node count
  // passed there, or the axes of different nodes would be mixed.
  const geom::NodeAxes<const double> dc{w.dircos.data(), nodes};
  // Summed in locals so that a failure at a later node leaves XGP, YGP and ZGP untouched.
  double xg = 0.0, yg = 0.0, zg = 0.0;
  IERR = 0;
  for (int k = 1; k <= nodes; ++k) {
    // Must run before RCOS30, which takes these three arrays for the same node K.
    derivatives(k, w.d1.data(), w.d2.data(), w.nk.data());
    RCOS30(X, Y, Z, w.d1.data(), w.d2.data(), w.nk.data(), w.dircos.data(), IEL, k, nodes, 0, IW, IPSW, IERR);
    if (IERR != 0) {
      ShellFailure(IW, name, IERR, XGP, YGP, ZGP, IEL);
      return;
    }
    // Signed offset from the mid-surface: a thickness of 0.2 gives 0.1 at ZE=1, 0 at ZE=0 and -0.1
    // at ZE=-1.
    const double h = (ZE / 2.0) * V1(THK)(k);
    // Weight of node K at the requested point, not to be confused with the work array w.nk, which
    // was filled for the node's own position.
    const double nk = V1(n)(k);
    // Axis 3 of node K is the normal; the last index picks its X, Y or Z component.
    xg += nk * (V1(X)(k) + h * dc(k, 3, 1));
    yg += nk * (V1(Y)(k) + h * dc(k, 3, 2));
    zg += nk * (V1(Z)(k) + h * dc(k, 3, 3));
  }
  XGP = xg;
  YGP = yg;
  ZGP = zg;
  if (IPSW >= 3) LongExit(IW, name, XGP, YGP, ZGP, IEL);
}

}  // namespace

void XYZ04(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, int IELNO, int IW, int IPSW) {
  if (IPSW >= 3)
    ShortEntry(IW, "XYZ04", "('     RL1= ',1PE10.3,' RL2= ',E10.3,' RL3= ',E10.3)", RL1, RL2, RL3, X, Y, Z, 4, IELNO,
               IPSW);
  // The fourth weight is derived, so the weights sum to one: 0.2, 0.3 and 0.1 leave 0.4 for node
  // 4.
  const double n[4] = {RL1, RL2, RL3, 1.0 - RL1 - RL2 - RL3};
  Sum(n, 4, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) ShortExit(IW, "XYZ04", XGP, YGP, ZGP);
}

void XYZ06(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double& RL3, double ZE, int IELNO, int IW, int IPSW) {
  if (IPSW >= 3)
    ShortEntry(IW, "XYZ06", "('     RL1= ',1PE10.3,' RL2= ',E10.3,' ZE= ',E10.3)", RL1, RL2, ZE, X, Y, Z, 6, IELNO,
               IPSW);
  // RL3 is an output here: any value passed in is overwritten, and the entry trace above therefore
  // shows ZE in its place.
  RL3 = 1.0 - RL1 - RL2;
  // Linear blend between the faces: nodes 1 to 3 lie at ZE=-1 and nodes 4 to 6 at ZE=+1. ZE=0.5
  // gives 0.25 and 0.75.
  const double lo = (1.0 - ZE) / 2.0, hi = (1.0 + ZE) / 2.0;
  const double n[6] = {RL1 * lo, RL2 * lo, RL3 * lo, RL1 * hi, RL2 * hi, RL3 * hi};
  Sum(n, 6, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) ShortExit(IW, "XYZ06", XGP, YGP, ZGP);
}

void XYZ10(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, double RL4, int IEL, int IW, int IPSW) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ10", X, Y, Z, 10, IEL);
    geom::Write(IW, "(/,5X,'TRIANGULAR VOLUME COORDINATES: RL1=',1PE10.3,', RL2=',E10.3)", RL1, RL2);
    geom::Write(IW, "(36X,'RL3=',1PE10.3,', RL4=',E10.3)", RL3, RL4);
    LongEntryEnd(IW, IEL, IPSW);
  }
  const double L1 = RL1, L2 = RL2, L3 = RL3, L4 = RL4;
  // Corners are nodes 1, 3, 5 and 10; the others are midside nodes. RL4 is taken as given, so the
  // caller must supply four values that sum to one, or the weights will not. At L1=L2=0.5 nodes 1
  // and 3 get 0 and node 2 gets 1.
  const double n[10] = {L1 * (2.0 * L1 - 1.0), 4.0 * L1 * L2,        L2 * (2.0 * L2 - 1.0), 4.0 * L2 * L3,
                        L3 * (2.0 * L3 - 1.0), 4.0 * L3 * L1,        4.0 * L1 * L4,         4.0 * L2 * L4,
                        4.0 * L3 * L4,         L4 * (2.0 * L4 - 1.0)};
  Sum(n, 10, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) LongExit(IW, "XYZ10", XGP, YGP, ZGP, IEL);
}

void XYZ15(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double RL1,
           double RL2, double RL3, double ZE, int IEL, int IW, int IPSW) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ15", X, Y, Z, 15, IEL);
    geom::Write(IW, "(/,5X,'TRIANGULAR AREA COORDINATES: RL1=',1PE10.3,3X,'RL2=',E10.3,3X,'RL3=',E10.3)", RL1, RL2,
                RL3);
    geom::Write(IW, "(/,5X,'ZETA COORDINATE: ZE=',1PE10.3)", ZE);
    LongEntryEnd(IW, IEL, IPSW);
  }
  const double z = ZE;
  // Corner weight of the face ZE=-1, equal to L(2L-1)(1-z)/2 - L(1-z*z)/2 multiplied out. For L=1
  // it is 1 at z=-1 and 0 at z=0 and z=1.
  auto bottom = [&](double L) { return L * (L - 1.0) - L * L * z + L * (z + z * z) / 2.0; };
  // The same expression with the sign of z reversed, so it is 1 at L=1, z=1.
  auto top = [&](double L) { return L * (L - 1.0) + L * L * z + L * (z * z - z) / 2.0; };
  const double L1 = RL1, L2 = RL2, L3 = RL3;
  // Nodes 1 to 6 go round the lower face, corner and midside in turn, 7 to 9 are at mid-height,
  // and 10 to 15 repeat the first six on the upper face. RL3 is not derived here; the three area
  // coordinates must sum to one.
  const double n[15] = {bottom(L1),
                        2.0 * (1.0 - z) * L1 * L2,
                        bottom(L2),
                        2.0 * (1.0 - z) * L2 * L3,
                        bottom(L3),
                        2.0 * (1.0 - z) * L3 * L1,
                        L1 * (1.0 - z * z),
                        L2 * (1.0 - z * z),
                        L3 * (1.0 - z * z),
                        top(L1),
                        2.0 * (1.0 + z) * L1 * L2,
                        top(L2),
                        2.0 * (1.0 + z) * L2 * L3,
                        top(L3),
                        2.0 * (1.0 + z) * L3 * L1};
  Sum(n, 15, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) LongExit(IW, "XYZ15", XGP, YGP, ZGP, IEL);
}

void XYZ08(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
           double ET, double ZE, int IELNO, int IW, int IPSW) {
  if (IPSW >= 3)
    ShortEntry(IW, "XYZ08", "('     XI= ',1PE10.3,' ET= ',E10.3,' ZE= ',E10.3)", XI, ET, ZE, X, Y, Z, 8, IELNO, IPSW);
  double n[8];
  // At a node its own three factors are 2, so its weight is 8/8=1, while another node has at least
  // one factor 0.
  for (int i = 0; i < 8; ++i)
    n[i] = (1.0 / 8.0) * (1.0 + kHex8Xi[i] * XI) * (1.0 + kHex8Et[i] * ET) * (1.0 + kHex8Ze[i] * ZE);
  Sum(n, 8, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) ShortExit(IW, "XYZ08", XGP, YGP, ZGP);
}

void XYZ20(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
           double ET, double ZE, int IEL, int IW, int IPSW) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ20", X, Y, Z, 20, IEL);
    Normalized(IW, XI, ET, ZE);
    LongEntryEnd(IW, IEL, IPSW);
  }
  double* n = Work().n.data();
  for (int i = 0; i < 20; ++i) {
    const double a = kHex20Xi[i] * XI, b = kHex20Et[i] * ET, c = kHex20Ze[i] * ZE;
    // A zero in one sign table marks a midside node on an edge along that direction. No node has
    // two zeros, so the order of the tests does not matter, and the exact comparison works because
    // the tables hold literal values. Corners take the last branch: at the node itself a+b+c-2 is
    // 1, giving 8/8=1.
    if (kHex20Xi[i] == 0.0) n[i] = (1.0 / 4.0) * (1.0 - XI * XI) * (1.0 + b) * (1.0 + c);
    else if (kHex20Et[i] == 0.0) n[i] = (1.0 / 4.0) * (1.0 - ET * ET) * (1.0 + a) * (1.0 + c);
    else if (kHex20Ze[i] == 0.0) n[i] = (1.0 / 4.0) * (1.0 - ZE * ZE) * (1.0 + a) * (1.0 + b);
    else n[i] = (1.0 / 8.0) * (1.0 + a) * (1.0 + b) * (1.0 + c) * (a + b + c - 2.0);
  }
  Sum(n, 20, X, Y, Z, XGP, YGP, ZGP);
  if (IPSW >= 3) LongExit(IW, "XYZ20", XGP, YGP, ZGP, IEL);
}

void XYZ204(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
            double ET, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ204", X, Y, Z, 4, IEL);
    Normalized(IW, XI, ET, ZE);
    LongEntryEnd(IW, IEL, IPSW);
  }
  std::array<double, 9> t{};
  // One set of axes serves the whole element, unlike the curved shells, which compute axes at each
  // node.
  DIRC30(t.data(), X, Y, Z, IW, IERR);
  if (IERR != 0) {
    ShellFailure(IW, "XYZ204", IERR, XGP, YGP, ZGP, IEL);
    return;
  }
  // Nodes run from (-1,-1) through (1,-1) and (1,1) to (-1,1).
  const double n[4] = {(1.0 - XI) * (1.0 - ET) / 4.0, (1.0 + XI) * (1.0 - ET) / 4.0, (1.0 + XI) * (1.0 + ET) / 4.0,
                       (1.0 - XI) * (1.0 + ET) / 4.0};
  double xg, yg, zg;
  Sum(n, 4, X, Y, Z, xg, yg, zg);
  double thk = 0.0;
  // Thickness is interpolated to the point first: nodal values 1, 1, 2, 2 give 1.5 at the centre,
  // hence an offset of 0.75 at ZE=1.
  for (int k = 1; k <= 4; ++k) thk += V1(n)(k) * V1(THK)(k);
  // The cast selects the const overload of Mat3, whose result type differs from the mutable one.
  // Row 3 is the normal, at offsets 2, 5 and 8 of the array.
  const geom::ColMajor<const double> T = geom::Mat3(static_cast<const double*>(t.data()));
  const double h = (ZE / 2.0) * thk;
  XGP = xg + h * T(3, 1);
  YGP = yg + h * T(3, 2);
  ZGP = zg + h * T(3, 3);
  if (IPSW >= 3) LongExit(IW, "XYZ204", XGP, YGP, ZGP, IEL);
}

void XYZ206(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double L1,
            double L2, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ206", X, Y, Z, 6, IEL);
    geom::Write(IW, "(/,5X,'AREA/NORM. COORDINATES: L1=',1PE12.4,3X,'L2=',E12.4,3X,'ZE=',E12.4)", L1, L2, ZE);
    LongEntryEnd(IW, IEL, IPSW);
  }
  const double L3 = 1.0 - L1 - L2;
  // Corners come first (1 to 3), then the midsides 1-2, 2-3 and 1-3, unlike XYZ10 and XYZ15, which
  // alternate them.
  const double n[6] = {L1 * (2.0 * L1 - 1.0), L2 * (2.0 * L2 - 1.0), L3 * (2.0 * L3 - 1.0),
                       4.0 * L1 * L2,         4.0 * L2 * L3,         4.0 * L1 * L3};
  // Evaluates at node K's own position, not at (L1, L2), since CurvedShell needs the normal there.
  // K is 1-based and the tables are 0-based.
  auto atNode = [](int k, double* d1, double* d2, double* nk) { TRDE30(d1, d2, nk, kTri6L1[k - 1], kTri6L2[k - 1]); };
  CurvedShell("XYZ206", 6, atNode, n, XGP, YGP, ZGP, X, Y, Z, ZE, THK, IEL, IW, IPSW, IERR);
}

void XYZ208(double& XGP, double& YGP, double& ZGP, const double* X, const double* Y, const double* Z, double XI,
            double ET, double ZE, const double* THK, int IEL, int IW, int IPSW, int& IERR) {
  if (IPSW >= 3) {
    LongEntry(IW, "XYZ208", X, Y, Z, 8, IEL);
    Normalized(IW, XI, ET, ZE);
    LongEntryEnd(IW, IEL, IPSW);
  }
  double n[8];
  for (int k = 0; k < 8; ++k) {
    const double xk = kQuad8Xi[k], ek = kQuad8Et[k];
    // The zero node coordinate again selects the midside formula. At its own node a midside weight
    // is 0.5*1*2=1 and a corner weight 0.25*2*2*(1+1-1)=1.
    if (xk == 0.0) n[k] = 0.5 * (1.0 - XI * XI) * (1.0 + ek * ET);
    else if (ek == 0.0) n[k] = 0.5 * (1.0 - ET * ET) * (1.0 + xk * XI);
    else n[k] = 0.25 * (1.0 + xk * XI) * (1.0 + ek * ET) * (xk * XI + ek * ET - 1.0);
  }
  // As in XYZ206, the position is that of node K; the full tables are passed along as well.
  auto atNode = [](int k, double* d1, double* d2, double* nk) {
    QUDE30(d1, d2, nk, kQuad8Xi[k - 1], kQuad8Et[k - 1], kQuad8Xi, kQuad8Et);
  };
  CurvedShell("XYZ208", 8, atNode, n, XGP, YGP, ZGP, X, Y, Z, ZE, THK, IEL, IW, IPSW, IERR);
}

}  // namespace korvel
