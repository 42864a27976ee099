// The Newton inverse mapping of the element families, the direct solutions
// of the linear ones and the moves to a boundary, surface or face.
#include "hotspot/locate.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/messages/msg.h"
#include "foundation/numerics/dmlu.h"
#include "foundation/numerics/luinverse.h"
#include "foundation/numerics/matvec.h"
#include "foundation/state/module_state.h"
#include "hotspot/geom.h"
#include "hotspot/geom_write.h"
#include "resfile/records/element_type.h"

namespace korvel {

using geom::Mat3;
using geom::V1;

namespace {

// Limit for one pass of the search, not for the whole call, because each restart sets the count
// back to 0. The pass that reaches iteration 51 ends with IERR = 1 - 51 = -50.
constexpr int kMaxIterations = 50;
// Counts passes that converged outside the element. The count is not cleared when the face phase
// begins, so both phases share the limit.
constexpr int kMaxRestarts = 50;

// The step norm of the last iteration, kept by each search between calls.
struct LocateState {
  // Seeds the convergence test of the next shell search: its first step norm is compared with the
  // last one kept here. The number of iterations can therefore depend on the preceding call.
  double epsqShell = 0.0;
  double epsqSolid = 0.0;
};

LocateState& State() { return ModuleState<LocateState, Lifetime::Model, ResetLayer::Results>::Get(); }

// How a family's natural coordinates are bounded.
enum class Shape { kQuad, kTriangle, kTetrahedron };

struct Family {
  int type;
  int nodes;
  Shape shape;
  bool shell;
  // Start values of XI, ET and ZE: the middle of the element. The fourth coordinate is not stored,
  // since it follows as 1 minus the others (1/3 for a triangle, 0.25 for a tetrahedron).
  double start[3];
};

// The flat triangle 25 and the linear tetrahedron 33 have no row because their callers solve them
// directly. With a wrong node count they miss that branch, find no family here and end with IERR =
// -1.
constexpr Family kFamilies[] = {
    {24, 4, Shape::kQuad, true, {0.0, 0.0, 0.0}},
    {28, 8, Shape::kQuad, true, {0.0, 0.0, 0.0}},
    {26, 6, Shape::kTriangle, true, {1.0 / 3.0, 1.0 / 3.0, 0.0}},
    {20, 20, Shape::kQuad, false, {0.0, 0.0, 0.0}},
    {21, 8, Shape::kQuad, false, {0.0, 0.0, 0.0}},
    {30, 15, Shape::kTriangle, false, {1.0 / 3.0, 1.0 / 3.0, 0.0}},
    {32, 6, Shape::kTriangle, false, {1.0 / 3.0, 1.0 / 3.0, 0.0}},
    {31, 10, Shape::kTetrahedron, false, {0.25, 0.25, 0.25}},
};

const Family* FamilyOf(int type) {
  for (const Family& f : kFamilies)
    if (f.type == type) return &f;
  return nullptr;
}

// Sets one coordinate to 0 and rescales the others to sum 1; when they sum
// to nothing the point goes to the middle of the remaining face.
void ZeroAndRescale(double* l, int count, int which) {
  l[which] = 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += l[i];
  for (int i = 0; i < count; ++i) {
    if (i == which) continue;
    // Example: (-0.2, 0.5, 0.7) with the first coordinate zeroed sums to 1.2 and becomes (0,
    // 0.4167, 0.5833). If the rest sums to 0 or less, each gets an equal share: 1/2 in a triangle,
    // 1/3 in a tetrahedron.
    l[i] = sum > 0.0 ? l[i] * (1.0 / sum) : 1.0 / (count - 1);
  }
}

// The triangle rule: a coordinate below E counts as negative; two negative
// put the point on the remaining corner, one on the opposite edge.
void TriangleRule(double& l1, double& l2, double& l3, double e) {
  // Callers pass -EPS as the limit, so a coordinate that is only slightly negative through
  // rounding does not move the point.
  const bool n1 = l1 < e, n2 = l2 < e, n3 = l3 < e;
  double l[3] = {l1, l2, l3};
  // The pairs are tested before the single coordinates. Rescaling after zeroing just one would
  // leave the other negative value in the result.
  if (n1 && n2) {
    l[0] = 0.0, l[1] = 0.0, l[2] = 1.0;
  } else if (n1 && n3) {
    l[0] = 0.0, l[2] = 0.0, l[1] = 1.0;
  } else if (n2 && n3) {
    l[1] = 0.0, l[2] = 0.0, l[0] = 1.0;
  } else if (n1) {
    ZeroAndRescale(l, 3, 0);
  } else if (n2) {
    ZeroAndRescale(l, 3, 1);
  } else if (n3) {
    ZeroAndRescale(l, 3, 2);
  }
  l1 = l[0], l2 = l[1], l3 = l[2];
}

// The tetrahedron rule: every coordinate below E becomes 0 and the others
// are rescaled to sum 1.
void TetrahedronRule(double& l1, double& l2, double& l3, double& l4, double e) {
  double* l[4] = {&l1, &l2, &l3, &l4};
  bool negative = false;
  double sum = 0.0;
  for (double* v : l) {
    if (*v < e) {
      *v = 0.0;
      negative = true;
    }
    sum += *v;
  }
  // Without a coordinate below the limit nothing is rescaled, so an inside point keeps its exact
  // values even when their sum is off 1 by rounding.
  if (!negative) return;
  // Example: (-0.2, 0.4, 0.4, 0.4) becomes (0, 1/3, 1/3, 1/3). The centroid value 0.25 is used
  // when nothing positive is left to scale.
  for (double* v : l) *v = sum > 0.0 ? *v * (1.0 / sum) : 0.25;
}

// Tetrahedron face MODE 1 to 4: Li = 0, the others rescaled.
void TetrahedronFace(int mode, double& l1, double& l2, double& l3, double& l4) {
  if (mode < 1 || mode > 4) return;
  double l[4] = {l1, l2, l3, l4};
  ZeroAndRescale(l, 4, mode - 1);
  l1 = l[0], l2 = l[1], l3 = l[2], l4 = l[3];
}

// The face, edge or corner of a solid (or the surface of a quadrilateral
// shell) that MODE selects; a mode without an entry sets nothing.
void ApplyFace(int type, int mode, double& xi, double& et, double& ze, double& fourth) {
  // Only the coordinate normal to the chosen face is overwritten on shells and bricks; the other
  // two stay, so the point slides along its own coordinate line onto the face.
  switch (type) {
    case kThinShellQuad4:
    case kThickShellQuad8:
      if (mode == 1) ze = -1.0;
      if (mode == 2) ze = 1.0;
      return;
    case kSolidBrick20:
      switch (mode) {
        case 1: xi = -1.0; break;
        case 2: xi = 1.0; break;
        case 3: et = -1.0; break;
        case 4: et = 1.0; break;
        case 5: ze = -1.0; break;
        case 6: ze = 1.0; break;
        default: break;
      }
      return;
    // The numbering differs from the 20-node brick: mode 1 is ZE = 1 here but XI = -1 there. A
    // mode must be chosen for the actual element type.
    case kSolidBrick8:
      switch (mode) {
        case 1: ze = 1.0; break;
        case 2: et = 1.0; break;
        case 3: xi = -1.0; break;
        case 4: et = -1.0; break;
        case 5: xi = 1.0; break;
        case 6: ze = -1.0; break;
        default: break;
      }
      return;
    case kSolidPrism15:
    case kSolidPrism6: {
      // For prisms XI, ET and the fourth value are the three area coordinates and ZE runs along
      // the axis, so they are gathered here in the order L1, L2, L3.
      double l[3] = {xi, et, fourth};
      int zero = 0;  // 1-3: that coordinate 0, rescaled
      int corner = 0;
      double z = ze;
      // Example: mode 52 gives zero = 2 and z = 1, the edge with L2 = 0 on the top face. A mode
      // that matches no branch leaves the point where it is, since z starts as the incoming ZE.
      if (mode >= 1 && mode <= 3) zero = mode;
      else if (mode == 4) z = -1.0;
      else if (mode == 5) z = 1.0;
      else if (mode >= 41 && mode <= 43) zero = mode - 40, z = -1.0;
      else if (mode >= 51 && mode <= 53) zero = mode - 50, z = 1.0;
      else if (mode == 423 || mode == 523) corner = 1;
      else if (mode == 413 || mode == 513) corner = 2;
      else if (mode == 412 || mode == 512) corner = 3;
      // A corner fixes all coordinates, whatever the incoming point was: mode 423 yields L1 = 1,
      // L2 = L3 = 0 at ZE = -1, and mode 523 the same corner at ZE = +1.
      if (corner != 0) {
        z = mode < 500 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i) l[i] = (i == corner - 1) ? 1.0 : 0.0;
      }
      if (zero != 0) ZeroAndRescale(l, 3, zero - 1);
      xi = l[0], et = l[1], fourth = l[2], ze = z;
      return;
    }
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: TetrahedronFace(mode, xi, et, ze, fourth); return;
    default: return;
  }
}

// One element as the search sees it.
struct Element {
  // Null for the directly solved flat triangle and for unsupported types. The type is therefore
  // held separately, so that the failure lines can print it without touching the family.
  const Family* family;
  int type;
  const double* x;
  const double* y;
  const double* z;
  // Read for shells only; the solid search passes null.
  const double* thk;
  int iel;
  int iw;
  int ipsw;
};

// The global point of natural coordinates (the family's mapping).
int GlobalPoint(const Element& e, double xi, double et, double ze, double& fourth, double* xc) {
  // Only the three shell mappings report a status. The solid mappings have none, so for them the
  // result stays 0.
  int ierr = 0;
  switch (e.family->type) {
    case kThinShellQuad4:
      XYZ204(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, e.thk, e.iel, e.iw, e.ipsw, ierr);
      break;
    case kThickShellQuad8:
      XYZ208(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, e.thk, e.iel, e.iw, e.ipsw, ierr);
      break;
    case kThickShellTriangle6:
      XYZ206(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, e.thk, e.iel, e.iw, e.ipsw, ierr);
      break;
    case kSolidBrick20: XYZ20(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, e.iel, e.iw, e.ipsw); break;
    case kSolidBrick8: XYZ08(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, e.iel, e.iw, e.ipsw); break;
    case kSolidPrism15: XYZ15(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, fourth, ze, e.iel, e.iw, e.ipsw); break;
    case kSolidPrism6: XYZ06(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, fourth, ze, e.iel, e.iw, e.ipsw); break;
    case kSolidTetrahedron10: XYZ10(xc[0], xc[1], xc[2], e.x, e.y, e.z, xi, et, ze, fourth, e.iel, e.iw, e.ipsw); break;
    default: ierr = -1; break;
  }
  return ierr;
}

// Work arrays of the Jacobians, kept between calls.
struct JacobianWork {
  // Sized for the largest family, the 20-node brick. The arrays are shared by all searches, so
  // nothing in them may be expected to survive a Jacobian call for another element.
  std::array<double, 20> d1{}, d2{}, d3{}, n{};
  std::array<double, 8> nd1{}, nd2{}, nn{};
  std::array<double, 8 * 9> dircos{};
  std::array<double, 18> dn{};
  std::array<double, 9> jac{}, t{};
};

JacobianWork& JWork() {
  static JacobianWork work;
  return work;
}

// The nodal normals of a curved shell: each node's axes from the surface
// derivatives at the node's own position.
template <class AtNode>
int NodalAxes(const Element& e, int nodes, AtNode atNode) {
  JacobianWork& w = JWork();
  int ierr = 0;
  for (int k = 1; k <= nodes; ++k) {
    // The shape derivatives at node k go straight into RCOS30, which fills that node's part of
    // dircos. All nodes must be done before JACO30 reads the array, and the first failing node
    // ends the loop.
    atNode(k, w.nd1.data(), w.nd2.data(), w.nn.data());
    RCOS30(e.x, e.y, e.z, w.nd1.data(), w.nd2.data(), w.nn.data(), w.dircos.data(), e.iel, k, nodes, 0, e.iw, e.ipsw,
           ierr);
    if (ierr != 0) return ierr;
  }
  return 0;
}

// JINV and the determinant at the natural coordinates (the family's
// Jacobian routine). Returns the status of that routine, or -2 for a
// negative determinant of the shells and the 8-node brick.
int Jacobian(const Element& e, double xi, double et, double ze, double fourth, double* jinv, double& det) {
  JacobianWork& w = JWork();
  int ierr = 0;
  switch (e.family->type) {
    case kThinShellQuad4: {
      // Bilinear shape functions with the nodes running round the element: (-1,-1), (1,-1), (1,1),
      // (-1,1). Each is 1 at its own node and 0 at the others. The derivative arrays below must
      // keep the same order.
      const double n[4] = {(1 - xi) * (1 - et) / 4, (1 + xi) * (1 - et) / 4, (1 + xi) * (1 + et) / 4,
                           (1 - xi) * (1 + et) / 4};
      const double dxi[4] = {-(1 - et) / 4, (1 - et) / 4, (1 + et) / 4, -(1 + et) / 4};
      const double det4[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
      DIRC30(w.t.data(), e.x, e.y, e.z, e.iw, ierr);
      if (ierr != 0) return ierr;
      const geom::NodeAxes<double> dc{w.dircos.data(), 4};
      // The 4-node shell gets a single set of axes from DIRC30. It is copied to each node because
      // JACO30 expects axes per node.
      for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j) dc(k, i, j) = Mat3(w.t.data())(i, j);
      JACO30(w.jac.data(), jinv, det, dxi, det4, n, e.x, e.y, e.z, e.thk, w.dircos.data(), ze, e.iel, 4, e.iw, e.ipsw,
             ierr);
      break;
    }
    case kThickShellQuad8: {
      ierr = NodalAxes(e, 8, [](int k, double* d1, double* d2, double* n) {
        QUDE30(d1, d2, n, kQuad8Xi[k - 1], kQuad8Et[k - 1], kQuad8Xi, kQuad8Et);
      });
      if (ierr != 0) return ierr;
      // The work arrays now receive the derivatives at the searched position. The nodal pass above
      // uses nd1, nd2 and nn instead, so the two evaluations do not overwrite each other.
      QUDE30(w.d1.data(), w.d2.data(), w.n.data(), xi, et, kQuad8Xi, kQuad8Et);
      JACO30(w.jac.data(), jinv, det, w.d1.data(), w.d2.data(), w.n.data(), e.x, e.y, e.z, e.thk, w.dircos.data(), ze,
             e.iel, 8, e.iw, e.ipsw, ierr);
      break;
    }
    case kThickShellTriangle6: {
      ierr = NodalAxes(
          e, 6, [](int k, double* d1, double* d2, double* n) { TRDE30(d1, d2, n, kTri6L1[k - 1], kTri6L2[k - 1]); });
      if (ierr != 0) return ierr;
      TRDE30(w.d1.data(), w.d2.data(), w.n.data(), xi, et);
      JACO30(w.jac.data(), jinv, det, w.d1.data(), w.d2.data(), w.n.data(), e.x, e.y, e.z, e.thk, w.dircos.data(), ze,
             e.iel, 6, e.iw, e.ipsw, ierr);
      break;
    }
    case kSolidBrick20:
      HXDE30(w.d1.data(), w.d2.data(), w.d3.data(), xi, et, ze);
      JACI31(w.jac.data(), jinv, det, w.d1.data(), w.d2.data(), w.d3.data(), e.x, e.y, e.z, e.iel, 20, e.iw, e.ipsw,
             ierr);
      // The solids that use JACI31 return its status directly and so skip the determinant sign
      // test at the end of the function.
      return ierr;
    // HXJA30 hands back no status, so for this brick the determinant sign below is the only check.
    case kSolidBrick8: HXJA30(jinv, e.x, e.y, e.z, xi, et, ze, det, 1); break;
    case kSolidPrism15:
      PRDE30(w.d1.data(), w.d2.data(), w.d3.data(), xi, et, fourth, ze);
      JACI31(w.jac.data(), jinv, det, w.d1.data(), w.d2.data(), w.d3.data(), e.x, e.y, e.z, e.iel, 15, e.iw, e.ipsw,
             ierr);
      return ierr;
    case kSolidPrism6:
      TPDE30(w.dn.data(), xi, et, ze, e.iel, e.iw, e.ipsw);
      TPJA30(e.x, e.y, e.z, w.dn.data(), 1, det, jinv, e.iel, e.iw, e.ipsw, ierr);
      return ierr;
    case kSolidTetrahedron10:
      TEDE30(w.d1.data(), w.d2.data(), w.d3.data(), xi, et, ze, fourth);
      JACI31(w.jac.data(), jinv, det, w.d1.data(), w.d2.data(), w.d3.data(), e.x, e.y, e.z, e.iel, 10, e.iw, e.ipsw,
             ierr);
      return ierr;
    default: return -1;
  }
  if (ierr != 0) return ierr;
  return det < 0.0 ? -2 : 0;
}

// ---- the lines of the failures -----------------------------------------------

void ErrorHead(int iw, std::string_view name, int ierr) {
  geom::Write(iw, "(///,' *** ERROR RETURN FROM ',A,' ***')", name);
  geom::Write(iw, "(/,'     ERROR FLAG =',I4)", ierr);
}

void NotFoundBlock(int iw, std::string_view headline, double xi, double et, double ze, double xg, double yg,
                   double zg) {
  geom::Write(iw, "(A,' XI,ET,ZE:')", headline);
  geom::Write(iw, "(4X,1P3E13.5)", xi, et, ze);
  geom::Write(iw, "('    FOR POINT WITH COORDINATES X,Y AND Z:')");
  geom::Write(iw, "(4X,1P3E13.5)", xg, yg, zg);
  geom::Write(iw, "('    IF NODE IS FOUND LATER IN ANOTHER ELEMENT, DISREGARD',' THIS ERROR MESSAGE.')");
}

void ShellTail(int iw, double xg, double yg, double zg, int iel, int type, int k, double epsq, double xi, double et,
               double ze) {
  geom::Write(iw, "(/,5X,'THE GLOBAL COORD. IN THE POINT:  X=',1PE10.3,3X,'Y=',E10.3,3X,'Z=',E10.3)", xg, yg, zg);
  geom::Write(iw, "(/,' LEAVING XHZ230 FOR (SHELL) ELEMENT NO:',I6,' OF TYPE:',I6)", iel, type);
  // The counter is raised on entry to an iteration, so a failure inside iteration 7 prints 6, the
  // number completed.
  geom::Write(iw, "('    NUMBER OF ITERATIONS:',I5,'  EPSQ:',1PE13.5)", k - 1, epsq);
  geom::Write(iw, "('    XI, ET AND ZE:   ',1P3E13.5)", xi, et, ze);
}

void SolidLeaving(int iw, int iel, int type) {
  geom::Write(iw, "(/,' LEAVING XHZ330 FOR (SOLID) ELEMENT NO:',I6,' OF TYPE:',I6)", iel, type);
}

constexpr std::string_view kDeterminantZero = "    NOT POSSIBLE TO FIND XI, ET AND ZE. DETERMINANT= ZERO.";
constexpr std::string_view kNotConverging = "    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING.";

// The arguments of one search.
struct Search {
  bool shell;
  // The coordinates, flags and status are references to the caller's arguments: the search works
  // directly in them, and they hold the current iterate at whatever point it stops.
  double& xi;
  double& et;
  double& ze;
  // Both result and target: the Newton residual is measured against this point. Overwriting it in
  // mid-search changes what the iteration converges to, which is how a point is moved to a
  // boundary or face.
  double* point;
  int mode;
  Element element;
  double xg, yg, zg, eps, tol;
  bool aux;
  bool& notConverged;
  double* first;
  bool& outside;
  int& ierr;
  // Refers to the kept step norm for the iterated elements, but to a local copy for the flat
  // triangle, which runs no iteration and must leave the kept value alone.
  double& epsq;
  int k = 0;
  double fourth = 0.0;
  // The point mapped most recently; SetPoint(xc) makes it the new target.
  double xc[3] = {0.0, 0.0, 0.0};

  int type() const { return element.type; }

  void ErrorExit() {
    const int iw = element.iw;
    if (shell) {
      ErrorHead(iw, "KVX230", ierr);
      ShellTail(iw, xg, yg, zg, element.iel, type(), k, epsq, xi, et, ze);
    } else {
      ErrorHead(iw, "XHZ330", ierr);
      NotFoundBlock(iw, kDeterminantZero, xi, et, ze, xg, yg, zg);
      SolidLeaving(iw, element.iel, type());
    }
  }

  void NotConvergingLines() {
    const int iw = element.iw;
    // The flag is printed as 0 because this path is not an error: IERR stays 0 and the point is
    // reported through OUTSIDE.
    ErrorHead(iw, shell ? "XHZ230" : "XHZ330", 0);
    NotFoundBlock(iw, kNotConverging, xi, et, ze, xg, yg, zg);
    if (shell) ShellTail(iw, xg, yg, zg, element.iel, type(), k, epsq, xi, et, ze);
    else SolidLeaving(iw, element.iel, type());
  }

  void SetPoint(const double* p) {
    for (int c = 0; c < 3; ++c) point[c] = p[c];
  }
  void SetFirst() { first[0] = xi, first[1] = et, first[2] = ze, first[3] = fourth; }
  void UpdateFourth() {
    // Newton solves for three unknowns, so the fourth coordinate must be renewed after each step.
    // For a prism with XI = 0.2 and ET = 0.3 it becomes 0.5, whatever ZE is. Quadrilaterals and
    // bricks leave it at 0.
    const Shape s = element.family->shape;
    if (s == Shape::kTriangle) fourth = 1.0 - xi - et;
    if (s == Shape::kTetrahedron) fourth = 1.0 - xi - et - ze;
  }

  bool OutsideTest() const {
    // TOL widens the element on each side: with TOL = 0.01, XI = 1.005 is still inside a brick,
    // and an area coordinate of -0.005 inside a triangle.
    switch (element.family->shape) {
      case Shape::kQuad: return std::fabs(xi) > 1.0 + tol || std::fabs(et) > 1.0 + tol || std::fabs(ze) > 1.0 + tol;
      case Shape::kTriangle: return xi < -tol || et < -tol || fourth < -tol || std::fabs(ze) > 1.0 + tol;
      case Shape::kTetrahedron: return xi < -tol || et < -tol || ze < -tol || fourth < -tol;
    }
    return false;
  }

  void Run();
};

// The inner loop iterates until the coordinates map onto POINT; the outer loop then ends, restarts
// with the point pulled to the boundary, or starts a second phase that holds it on the face MODE
// selects. The family must not be null and the flags must already be cleared by the caller,
// because OUTSIDE steers the first pass.
void Search::Run() {
  const Family& f = *element.family;
  if (aux)
    for (int c = 0; c < 3; ++c) xc[c] = point[c];
  const double given[3] = {xg, yg, zg};
  SetPoint(given);
  xi = f.start[0], et = f.start[1], ze = f.start[2];
  // The fourth coordinate starts consistent with the start values.
  UpdateFourth();
  // Phase 0 locates the given point and phase 1 holds it on the selected face. The settled count
  // is cumulative within a pass: an unsettled iteration in between does not reset it.
  int settled = 0, restarts = 0, phase = 0;
  double jinv[9];
  double det = 0.0;
  while (true) {
    // One search: Newton iterations until two have settled.
    while (true) {
      ++k;
      if (k > kMaxIterations) {
        bool inside = false;
        int check = 0;
        // The verdict of CHCK30 does not change the status, which is -50 either way. It decides
        // whether the point is also marked outside and FIRST and POINT are filled from the last
        // iterate.
        CHCK30(inside, xi, et, ze, 1.0 / 3.0, f.type, element.iel, element.iw, element.ipsw, check);
        ierr = 1 - k;
        notConverged = true;
        if (!inside) {
          SetFirst();
          SetPoint(xc);
          outside = true;
        }
        return;
      }
      if (phase == 1) {
        // The face condition is applied again in each iteration of phase 1, before mapping, so a
        // step cannot carry the point off the face. The target follows the last mapped point.
        SetPoint(xc);
        if (f.type == kThickShellTriangle6) {
          // The 6-node triangle is finished as soon as ZE is within EPS of 1 in magnitude: with
          // EPS = 0.001, ZE = 0.9995 ends the search here without another mapping.
          if (1.0 - eps < std::fabs(ze) && std::fabs(ze) < 1.0 + eps) {
            SetPoint(xc);
            return;
          }
          if (mode == 1) ze = -1.0;
          if (mode == 2) ze = 1.0;
        } else {
          ApplyFace(f.type, mode, xi, et, ze, fourth);
        }
      }
      // Pushes the auxiliary point outward after the first step. (0.5, 1.8, 0) is divided by 0.9 *
      // 1.8 = 1.62 and becomes about (0.309, 1.111, 0); (0.45, 0.18, 0) is divided by 0.9 and
      // becomes (0.5, 0.2, 0). The lower bound 1.0 in the maximum also prevents division by zero.
      if (aux && k == 2 && f.shape == Shape::kQuad) {
        const double m = static_cast<double>(0.9f) * std::max({std::fabs(xi), std::fabs(et), std::fabs(ze), 1.0});
        xi /= m, et /= m, ze /= m;
      }
      switch (f.shape) {
        case Shape::kQuad:
          // Clamping waits until a pass has ended outside. Before that the iterates may leave the
          // element freely, so a point beyond the boundary is first located where it really lies.
          if (outside && (std::fabs(xi) > 1.0 || std::fabs(et) > 1.0 || std::fabs(ze) > 1.0)) {
            SetPoint(xc);
            xi = std::clamp(xi, -1.0, 1.0), et = std::clamp(et, -1.0, 1.0), ze = std::clamp(ze, -1.0, 1.0);
          }
          break;
        case Shape::kTriangle:
          if (outside || aux) {
            // The fourth value is passed as L3, so all three area coordinates are corrected
            // together and keep their sum of 1. For an auxiliary point this already happens in the
            // first pass.
            TriangleRule(xi, et, fourth, -eps);
            ze = std::clamp(ze, -1.0, 1.0);
          }
          break;
        case Shape::kTetrahedron:
          if (outside || aux) TetrahedronRule(xi, et, ze, fourth, -eps);
          break;
      }
      ierr = GlobalPoint(element, xi, et, ze, fourth, xc);
      if (ierr != 0) return ErrorExit();
      // Makes the freshly mapped boundary, face or pushed point the target. The residual below is
      // then zero, and the iteration settles on that point instead of being drawn back to the
      // original one.
      if ((k == 1 && (outside || phase == 1)) || (k == 2 && aux)) SetPoint(xc);
      ierr = Jacobian(element, xi, et, ze, fourth, jinv, det);
      if (ierr != 0) return ErrorExit();
      // Newton step: JAC(i,j) = dx_j/ds_i, so ds_i = sum_j JINV(j,i) dx_j.
      const double r[3] = {xc[0] - point[0], xc[1] - point[1], xc[2] - point[2]};
      double d[3];
      for (int i = 1; i <= 3; ++i)
        d[i - 1] = Mat3(jinv)(1, i) * r[0] + Mat3(jinv)(2, i) * r[1] + Mat3(jinv)(3, i) * r[2];
      // The step is subtracted because the residual is the mapped point minus the target.
      xi -= d[0], et -= d[1], ze -= d[2];
      UpdateFourth();
      const double epsqNew = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Compares successive step norms, not the norm with zero. With norms 0.3, 0, 0, 0 and a
      // small EPS, iterations 3 and 4 are the settled ones, provided the value kept from the last
      // search is not close to 0.3.
      const bool unsettled = std::fabs(epsq - epsqNew) > eps;
      epsq = epsqNew;
      if (!unsettled && ++settled > 1) break;
    }
    // Skipped after a restart, so the coordinates found for an outside point are not replaced here
    // by those of the pulled-back one.
    if (restarts == 0) {
      SetFirst();
      SetPoint(xc);
    }
    // Leaves before the inside test, so OUTSIDE stays false here even for a point beyond the
    // element.
    if (mode == -2) return;
    if (OutsideTest()) {
      if (f.shape == Shape::kTetrahedron) {
        outside = true;
        NotConvergingLines();
        return;
      }
      if (++restarts > kMaxRestarts) {
        outside = true;
        NotConvergingLines();
        return;
      }
      // Setting the flag turns on the clamping in the next pass. It is never cleared again, so the
      // caller still learns that the point lay outside although the final coordinates are on the
      // boundary.
      outside = true;
      k = 0, settled = 0;
      continue;
    }
    // Reached only by a point that passed the inside test, possibly after being pulled back. An
    // outside point is thus brought to the boundary first and then moved to the face.
    if (mode > 0 && phase == 0) {
      phase = 1;
      k = 0, settled = 0;
      continue;
    }
    break;
  }
  if (phase == 1 || outside) SetPoint(xc);
  // A shell point that was pulled back keeps the coordinates of its first pass in FIRST, whereas
  // for a solid without a face move the final coordinates are stored.
  if (shell ? (phase == 0 && !outside) : phase == 0) first[0] = xi, first[1] = et, first[2] = ze;
}

bool IsAux(std::string_view kind) {
  while (!kind.empty() && (kind.back() == ' ' || kind.back() == '\0')) kind.remove_suffix(1);
  return kind == "Id-aux";
}

}  // namespace

void XHZ03(double& XI, double& ET, double& L3, double& ZE, const double* X, const double* Y, const double* Z,
           double THK, double& XGP, double& YGP, double& ZGP, int IEL, bool OUTSIDE, int IW, int IPSW, int& IERR) {
  // The inverse direction is left to the one-way overload; the rest of this function only maps
  // natural coordinates to a global point.
  if (!OUTSIDE) {
    XHZ03(XI, ET, L3, ZE, X, Y, Z, THK, XGP, YGP, ZGP, IEL, IW, IPSW, IERR);
    return;
  }
  geom::FlatTriangleEntering(IW, IPSW, X, Y, Z, XGP, YGP, ZGP, IEL);
  double* a = nullptr;
  double* inv = nullptr;
  double volume = 0.0;
  IERR = geom::FlatTriangleSystem(X, Y, Z, THK, XGP, YGP, ZGP, IEL, IW, IPSW, a, inv, volume);
  if (IERR != 0) return;
  const geom::ColMajor<const double> m{a, 4};
  const double s[4] = {XI, ET, L3, ZE};
  double p[4];
  // Multiplies the matrix of the flat triangle by (L1, L2, L3, ZE). Rows 2 to 4 give X, Y and Z;
  // the product of row 1 is not returned.
  for (int i = 1; i <= 4; ++i) p[i - 1] = m(i, 1) * s[0] + m(i, 2) * s[1] + m(i, 3) * s[2] + m(i, 4) * s[3];
  XGP = p[1];
  YGP = p[2];
  ZGP = p[3];
  geom::FlatTriangleExit(IW, IPSW, a, inv, XI, ET, L3, ZE, volume, IERR);
}

void XHZ230(double& XI, double& ET, double& ZE, double* POINT, int MODE, const double* X, const double* Y,
            const double* Z, const double* THK, double XG, double YG, double ZG, double EPS, double TOL,
            std::string_view KIND, int ITYP, int IEL, int NODES, int IW, int IPSW, bool& NOTCONV, double* FIRST,
            bool& OUTSIDE, int& IERR) {
  const bool aux = IsAux(KIND);
  if (ITYP == kThinShellTriangle3 && NODES == 3) {
    NOTCONV = false;
    OUTSIDE = false;
    IERR = 0;
    for (int i = 0; i < 4; ++i) FIRST[i] = 0.0;
    POINT[0] = XG, POINT[1] = YG, POINT[2] = ZG;
    XI = ET = ZE = 0.0;
    double L3 = 1.0 - XI - ET;
    const double t = THK[0];
    // The surface move comes before the solution, and the solve below reads POINT, so the
    // coordinates are those of the moved point. If the nodes span no triangle, KVLOC3 leaves POINT
    // at the given point.
    if (MODE > 0) {
      int flag = 0;
      KVLOC3(IEL, MODE, X, Y, Z, t, XG, YG, ZG, POINT, flag);
    }
    double epsq = State().epsqShell;
    // Built only for its failure lines, which do not read the family; the null pointer would not
    // do for Run.
    Search s{true,  XI,      ET,   ZE,  POINT, MODE, {nullptr, ITYP, X, Y, Z, THK, IEL, IW, IPSW},
             XG,    YG,      ZG,   EPS, TOL,   aux,  NOTCONV,
             FIRST, OUTSIDE, IERR, epsq};
    XHZ03(XI, ET, L3, ZE, X, Y, Z, t, POINT[0], POINT[1], POINT[2], IEL, false, IW, IPSW, IERR);
    if (IERR != 0) return s.ErrorExit();
    FIRST[0] = XI, FIRST[1] = ET, FIRST[2] = ZE, FIRST[3] = L3;
    if (MODE == -2) return;
    // This direct solution tests against EPS, not TOL. If the area coordinates are outside, ZE is
    // not examined here, but the clamp further down covers it in both cases.
    if (XI < -EPS || ET < -EPS || L3 < -EPS) {
      OUTSIDE = true;
      TriangleRule(XI, ET, L3, -EPS);
    } else if (std::fabs(ZE) > 1.0 + EPS) {
      OUTSIDE = true;
    } else {
      return;
    }
    ZE = std::clamp(ZE, -1.0, 1.0);
    // The opposite direction of the first call: the corrected coordinates are mapped back so that
    // POINT lies on the boundary and agrees with them.
    XHZ03(XI, ET, L3, ZE, X, Y, Z, t, POINT[0], POINT[1], POINT[2], IEL, true, IW, IPSW, IERR);
    if (IERR != 0) s.ErrorExit();
    return;
  }
  const Family* f = FamilyOf(ITYP);
  Search s{true,
           XI,
           ET,
           ZE,
           POINT,
           MODE,
           {f, ITYP, X, Y, Z, THK, IEL, IW, IPSW},
           XG,
           YG,
           ZG,
           EPS,
           TOL,
           aux,
           NOTCONV,
           FIRST,
           OUTSIDE,
           IERR,
           State().epsqShell};
  NOTCONV = false;
  OUTSIDE = false;
  IERR = 0;
  for (int i = 0; i < 4; ++i) FIRST[i] = 0.0;
  // This check guards the null family before Run dereferences it. It also turns away solids and
  // wrong node counts, such as type 28 with 6 nodes.
  if (f == nullptr || !f->shell || f->nodes != NODES) {
    XI = ET = ZE = 0.0;
    IERR = -1;
    return s.ErrorExit();
  }
  s.Run();
}

void XHZ330(double& XI, double& ET, double& ZE, double* POINT, int MODE, const double* X, const double* Y,
            const double* Z, double XG, double YG, double ZG, double EPS, double TOL, std::string_view KIND, int ITYP,
            int IEL, int NODES, int IW, int IPSW, double* FIRST, bool& OUTSIDE, bool& NOTCONV, int& IERR) {
  const bool aux = IsAux(KIND);
  const Family* f = FamilyOf(ITYP);
  Search s{false,
           XI,
           ET,
           ZE,
           POINT,
           MODE,
           {f, ITYP, X, Y, Z, nullptr, IEL, IW, IPSW},
           XG,
           YG,
           ZG,
           EPS,
           TOL,
           aux,
           NOTCONV,
           FIRST,
           OUTSIDE,
           IERR,
           State().epsqSolid};
  NOTCONV = false;
  OUTSIDE = false;
  IERR = 0;
  for (int i = 0; i < 4; ++i) FIRST[i] = 0.0;
  // The map of the linear tetrahedron is linear, so one direct solve replaces the iteration and
  // the kept step norm is not used.
  if (ITYP == kSolidTetrahedron4 && NODES == 4) {
    XI = ET = ZE = 0.0;
    double L4 = 0.0;
    XHZ04(XI, ET, ZE, L4, X, Y, Z, XG, YG, ZG, IEL, IW, IPSW, IERR);
    if (IERR != 0) return s.ErrorExit();
    POINT[0] = XG, POINT[1] = YG, POINT[2] = ZG;
    FIRST[0] = XI, FIRST[1] = ET, FIRST[2] = ZE, FIRST[3] = L4;
    if (MODE == -2) return;
    // An outside point is returned on the boundary here, before the face move below is considered;
    // FIRST keeps the unmoved coordinates.
    if (XI < -EPS || ET < -EPS || ZE < -EPS || L4 < -EPS) {
      OUTSIDE = true;
      TetrahedronRule(XI, ET, ZE, L4, -EPS);
      XYZ04(POINT[0], POINT[1], POINT[2], X, Y, Z, XI, ET, ZE, IEL, IW, IPSW);
      return;
    }
    if (MODE >= 1 && MODE <= 4) {
      TetrahedronFace(MODE, XI, ET, ZE, L4);
      XYZ04(POINT[0], POINT[1], POINT[2], X, Y, Z, XI, ET, ZE, IEL, IW, IPSW);
    }
    return;
  }
  if (f == nullptr || f->shell || f->nodes != NODES) {
    XI = ET = ZE = 0.0;
    IERR = -1;
    return s.ErrorExit();
  }
  s.Run();
}

// A and B must be nonzero and not parallel, since the lengths are divided by without a test. For A
// = (2,0,0) and B = (1,1,0) the rows are (1,0,0), (0,1,0) and (0,0,1).
void RVAXES(const float* A, const float* B, float* T, int& IERR) {
  auto cross = [](const float* a, const float* b, float* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
  };
  auto unit = [](float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] /= l;
  };
  float n[3], w[3], u[3];
  cross(A, B, n);
  unit(n);
  cross(n, A, w);
  unit(w);
  // Needs no scaling: the cross product of two perpendicular unit vectors already has length 1.
  cross(w, n, u);
  const geom::ColMajor<float> t{T, 3};
  for (int j = 1; j <= 3; ++j) {
    t(1, j) = u[j - 1];
    t(2, j) = w[j - 1];
    t(3, j) = n[j - 1];
  }
  IERR = 0;
}

// Works in axes with node 1 as origin, the first axis along the edge to node 2 and the third along
// the normal. Replacing the third local coordinate moves the point along the normal. In the plane
// z = 0 with upward normal, thickness 0.2 and MODE 2, a point at z = 0.03 goes to z = 0.1.
void KVLOC3(int IEL, int MODE, const double* X, const double* Y, const double* Z, double THK, double XG, double YG,
            double ZG, double* POINT, int& FLAG) {
  float p[3][3];
  for (int k = 0; k < 3; ++k) {
    p[k][0] = static_cast<float>(X[k]);
    p[k][1] = static_cast<float>(Y[k]);
    p[k][2] = static_cast<float>(Z[k]);
  }
  float e1[3], e3[3];
  for (int c = 0; c < 3; ++c) {
    e1[c] = p[1][c] - p[0][c];
    e3[c] = p[0][c] - p[2][c];
  }
  const float l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
  const float l3 = std::sqrt(e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2]);
  for (int c = 0; c < 3; ++c) e1[c] /= l1, e3[c] /= l3;
  // Coinciding nodes give no direction (not a number) and rounding may take
  // the cosine of collinear ones past 1: both count as no triangle.
  const float cosine = std::fabs(e1[0] * e3[0] + e1[1] * e3[1] + e1[2] * e3[2]);
  const float angle = std::acos(std::min(cosine, 1.0f));
  // Written as a negated comparison so that a NaN angle also takes this branch. Since the cosine
  // is taken as an absolute value, edges in the same and in opposite directions both give an angle
  // near 0.
  if (!(angle >= 1.0e-4f)) {
    MSGPUT("ERROR MESSAGE FROM KVLOC3:");
    MSGPUT("Element $$$$$$ does not span a triangle");
    MSGINT(IEL);
    MSGUSE(0);
    FLAG = 1;
    return;
  }
  // e3 points from node 3 to node 1. Its reverse starts at node 1 like e1, so the normal follows
  // the node order 1, 2, 3.
  const float b[3] = {-e3[0], -e3[1], -e3[2]};
  float t[9];
  int ierr = 0;
  RVAXES(e1, b, t, ierr);
  const float rel[3] = {static_cast<float>(XG) - p[0][0], static_cast<float>(YG) - p[0][1],
                        static_cast<float>(ZG) - p[0][2]};
  float local[3];
  RMMULT(t, rel, local, 3, 3, 1);
  const float half = static_cast<float>(THK) / 2.0f;
  if (MODE == 1) local[2] = -half;
  if (MODE == 2) local[2] = half;
  float tinv[9], work[15], back[3];
  int32_t ipiv[3];
  LINEQS(t, 3, tinv, work, ipiv, ierr);
  RMMULT(tinv, local, back, 3, 3, 1);
  for (int c = 0; c < 3; ++c) POINT[c] = static_cast<double>(back[c] + p[0][c]);
}

void KVCWGT(int ITYP, const double* COORDS, double* W) {
  // Clears all eight first, because the tetrahedra fill only four and unknown types none.
  for (int i = 0; i < 8; ++i) W[i] = 0.0;
  const double xi = COORDS[0], et = COORDS[1], ze = COORDS[2], fourth = COORDS[3];
  switch (ITYP) {
    case kSolidBrick20:
    case kSolidBrick8:
    case kThinShellQuad4:
    case kThickShellQuad8: {
      // Row c of M is P at corner c; the weights are P^T M^-1.
      static const double kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                            {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
      // The stride lets one routine fill both a row of the column-major matrix (start at c, step
      // 8) and a plain vector (step 1). Matrix and vector must use the same order of terms.
      auto terms = [](double a, double b, double c, double* p, int stride) {
        const double v[8] = {a * b * c, a * b, b * c, a * c, a, b, c, 1.0};
        for (int i = 0; i < 8; ++i) p[i * stride] = v[i];
      };
      std::array<double, 64> m{}, minv{};
      std::array<double, 80> lu{};
      int32_t ipiv[8];
      for (int c = 0; c < 8; ++c) terms(kCorners[c][0], kCorners[c][1], kCorners[c][2], m.data() + c, 8);
      int ierr = 0;
      DMINVS(8, m.data(), minv.data(), lu.data(), ipiv, ierr);
      double p[8];
      terms(xi, et, ze, p, 1);
      // At the element centre only the constant term is nonzero and each corner weighs 1/8; at (1,
      // 1, 1) the last weight is 1 and the others are 0.
      DMMULT(1, 8, 8, p, minv.data(), W);
      break;
    }
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kSolidPrism15:
    case kSolidPrism6: {
      // The bottom and top shares add up to 1. With L = (0.5, 0.25, 0.25) and ZE = 0 the weights
      // are 0.25, 0.125, 0.125 at the bottom and the same at the top.
      const double lo = (1.0 - ze) / 2.0, hi = (1.0 + ze) / 2.0;
      W[0] = xi * lo, W[1] = et * lo, W[2] = fourth * lo;
      W[3] = xi * hi, W[4] = et * hi, W[5] = fourth * hi;
      break;
    }
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: W[0] = xi, W[1] = et, W[2] = ze, W[3] = fourth; break;
    default: break;
  }
  // Removes rounding noise: 0.999998 becomes 1 and -0.499998 becomes -0.5, the sign being kept
  // because points outside an element have negative weights. The weights are not rescaled
  // afterwards, so their sum can shift slightly.
  for (int i = 0; i < 8; ++i) {
    const double w = W[i];
    const double a = std::fabs(w);
    if (a < 1.0e-5) W[i] = 0.0;
    else if (std::fabs(1.0 - a) < 1.0e-5) W[i] = std::copysign(1.0, w);
    else if (std::fabs(0.5 - a) < 1.0e-5) W[i] = std::copysign(0.5, w);
  }
}

// Removes the dependence on earlier searches: the next search starts its convergence test from
// cleared norms.
void ResetLocateState() { ModuleState<LocateState, Lifetime::Model, ResetLayer::Results>::Reset(); }

}  // namespace korvel
