// Natural coordinates of a point in an element: the Newton search with its
// outside correction, restarts and moves, the direct solutions of the linear
// elements, the move onto a flat shell's surface and the corner weights.
#include "hotspot/locate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hotspot/geom.h"
#include "hotspot/geom_write.h"
#include "tests/hotspot/geom_fixture.h"

namespace korvel {
namespace {

using geomtest::GeometryTest;
using geomtest::Nodes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// kEps is the tolerance at which a search counts as settled; kTol is how far a natural coordinate
// may pass the boundary before the point counts as outside, so 1.005 still passes as inside.
constexpr double kEps = 1e-6;
constexpr double kTol = 0.01;

// One distorted element of a supported type, with its forward mapping.
struct Element {
  int type;
  Nodes nodes;
  // Decides in Locate between XHZ230, which also needs the nodal thicknesses, and XHZ330.
  bool shell;
  // natural (xi, et, ze) -> global point
  std::function<void(const Nodes&, const double*, double*)> map;
};

// The pairs are L1 and L2 of the corners, with L3 = 1 - L1 - L2, so the third corner (0, 0) is the
// one where L3 = 1.
std::vector<std::array<double, 2>> Tri3Natural() { return {{1, 0}, {0, 1}, {0, 0}}; }

// Each case pairs the node positions with the library's own forward routine for that type. A test
// maps known natural coordinates to a global point, has Locate search for that point, and compares
// the answer with what it started from, so no global coordinates have to be written down.
Element Make(int type) {
  using namespace geomtest;
  switch (type) {
    case 20:
      return {20, SolidNodes(Hex20Natural(), BrickMap), false, [](const Nodes& n, const double* s, double* p) {
                XYZ20(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
              }};
    case 21:
      return {21, SolidNodes(Hex8Natural(), BrickMap), false, [](const Nodes& n, const double* s, double* p) {
                XYZ08(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
              }};
    case 30:
      return {30, SolidNodes(Prism15Natural(), PrismMap), false, [](const Nodes& n, const double* s, double* p) {
                // The third area coordinate is derived here, so s carries only the two free ones
                // and the height; the quadratic tetrahedron below gets its fourth coordinate the
                // same way.
                XYZ15(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], 1 - s[0] - s[1], s[2], 1, 6, 0);
              }};
    case 32:
      return {32, SolidNodes(Prism6Natural(), PrismMap), false, [](const Nodes& n, const double* s, double* p) {
                double l3;
                XYZ06(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], l3, s[2], 1, 6, 0);
              }};
    case 31:
      return {31, SolidNodes(Tet10Natural(), TetraMap), false, [](const Nodes& n, const double* s, double* p) {
                XYZ10(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1 - s[0] - s[1] - s[2], 1,
                      6, 0);
              }};
    case 33:
      return {33, SolidNodes(Tet4Natural(), TetraMap), false, [](const Nodes& n, const double* s, double* p) {
                XYZ04(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
              }};
    case 24:
      return {24, ShellNodes(Quad4Natural(), true), true, [](const Nodes& n, const double* s, double* p) {
                int ierr = 0;
                XYZ204(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], n.thk.data(), 1, 6, 0,
                       ierr);
              }};
    case 28:
      return {28, ShellNodes(Quad8Natural(), false), true, [](const Nodes& n, const double* s, double* p) {
                int ierr = 0;
                XYZ208(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], n.thk.data(), 1, 6, 0,
                       ierr);
              }};
    case 26:
      return {26, ShellNodes(Tri6Natural(), false), true, [](const Nodes& n, const double* s, double* p) {
                int ierr = 0;
                XYZ206(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], n.thk.data(), 1, 6, 0,
                       ierr);
              }};
    // Any number without a case of its own ends up here and yields the flat triangle, type 25.
    default: {
      Nodes n = ShellNodes(Tri3Natural(), true);
      // XHZ03 takes a single thickness, read from thk[0] below, so all nodes are given the same
      // one.
      for (double& t : n.thk) t = 0.3;
      return {25, n, true, [](const Nodes& e, const double* s, double* p) {
                int ierr = 0;
                double l1 = s[0], l2 = s[1], l3 = 1 - s[0] - s[1], ze = s[2];
                XHZ03(l1, l2, l3, ze, e.x.data(), e.y.data(), e.z.data(), e.thk[0], p[0], p[1], p[2], 1, true, 6, 0,
                      ierr);
              }};
    }
  }
}

// The result of one search.
struct Found {
  // s and point are the answer in natural and global coordinates. first has a fourth slot for the
  // dependent coordinate: L3 for triangles and wedges, L4 for tetrahedra.
  double s[3];
  double point[3];
  double first[4];
  bool outside, notConverged;
  int ierr;
};

// Runs one search on a zeroed result, with the trace switch at 0. The two routines order their
// trailing outputs differently: XHZ230 has notConverged before first, XHZ330 has it after outside.
// Tests that need a preset point, a trace or a wrong node count call the routines directly.
Found Locate(const Element& e, const double* target, int mode, int iw, double tol = kTol,
             std::string_view kind = "Id-hot", double eps = kEps) {
  Found f{};
  const Nodes& n = e.nodes;
  if (e.shell)
    XHZ230(f.s[0], f.s[1], f.s[2], f.point, mode, n.x.data(), n.y.data(), n.z.data(), n.thk.data(), target[0],
           target[1], target[2], eps, tol, kind, e.type, 7, n.count(), iw, 0, f.notConverged, f.first, f.outside,
           f.ierr);
  else
    XHZ330(f.s[0], f.s[1], f.s[2], f.point, mode, n.x.data(), n.y.data(), n.z.data(), target[0], target[1], target[2],
           eps, tol, kind, e.type, 7, n.count(), iw, 0, f.first, f.outside, f.notConverged, f.ierr);
  return f;
}

// In these types the first two coordinates are area coordinates with a sum of at most 1, while the
// third runs from -1 to 1 through the thickness or height. Shells and wedges are both included.
bool Triangular(int type) { return type == 25 || type == 26 || type == 30 || type == 32; }
bool Tetrahedral(int type) { return type == 31 || type == 33; }

TEST_F(GeometryTest, RoundTripInEveryFamily) {
  for (int type : {20, 21, 24, 25, 26, 28, 30, 31, 32, 33}) {
    const Element e = Make(type);
    std::vector<std::array<double, 3>> points;
    // The later points sit just inside a boundary, where a faulty inside test would show: for
    // {0.4, 0.2, 0.3995} L4 is only 0.0005.
    if (Tetrahedral(type)) points = {{0.2, 0.3, 0.1}, {0.25, 0.25, 0.25}, {0.0005, 0.3, 0.6}, {0.4, 0.2, 0.3995}};
    else if (Triangular(type))
      points = {{0.2, 0.3, 0.4}, {1.0 / 3, 1.0 / 3, 0.0}, {0.0005, 0.999, -0.999}, {0.6, 0.3995, 0.9995}};
    else points = {{0.3, -0.2, 0.4}, {0.0, 0.0, 0.0}, {0.9995, -0.999, 0.998}, {-1.0, 1.0, -1.0}};
    for (const auto& s : points) {
      double target[3];
      e.map(e.nodes, s.data(), target);
      const Found f = Locate(e, target, 0, iw_.unit());
      EXPECT_EQ(f.ierr, 0) << "type " << type;
      EXPECT_FALSE(f.outside) << "type " << type;
      EXPECT_FALSE(f.notConverged) << "type " << type;
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f.s[i], s[static_cast<size_t>(i)], 1e-6) << "type " << type << " coordinate " << i + 1;
        EXPECT_NEAR(f.point[i], target[i], 1e-6) << "type " << type;
        // Nothing is moved for an inside point, so the first search and the final answer have to
        // agree.
        EXPECT_NEAR(f.first[i], s[static_cast<size_t>(i)], 1e-6) << "type " << type;
      }
      if (Triangular(type)) {
        EXPECT_NEAR(f.first[3], 1 - s[0] - s[1], 1e-6) << "type " << type;
      }
      if (Tetrahedral(type)) {
        EXPECT_NEAR(f.first[3], 1 - s[0] - s[1] - s[2], 1e-6) << "type " << type;
      }
    }
  }
  // A successful search with the trace switch at 0 writes nothing to the unit.
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, OutsidePointsComeBackOnTheBoundary) {
  struct Case {
    int type;
    std::array<double, 3> given;     // natural coordinates of the point
    std::array<double, 3> expected;  // where it comes back
    bool outside;
  };
  // Area and volume coordinates are not clipped one by one, as that would break their sum of 1.
  // The negative one becomes 0 and the others are divided by what remains: for {-0.2, 0.5} L3 is
  // 0.7, the rest add up to 1.2, and L2 becomes 0.5 / 1.2. Bricks and quadrilateral shells clip
  // each coordinate to -1 or 1.
  const Case cases[] = {
      {20, {1.3, 0.2, -0.1}, {1.0, 0.2, -0.1}, true},  // clipped
      {21, {0.5, -1.25, 1.1}, {0.5, -1.0, 1.0}, true},
      {28, {1.2, -0.3, 0.5}, {1.0, -0.3, 0.5}, true},
      {24, {0.3, 0.2, 1.3}, {0.3, 0.2, 1.0}, true},
      {20, {1.005, 0.0, 0.0}, {1.005, 0.0, 0.0}, false},         // within TOL: not moved
      {32, {-0.2, 0.5, 0.3}, {0.0, 0.5 / 1.2, 0.3}, true},       // projected on the edge L1 = 0
      {30, {-0.2, -0.1, 0.3}, {0.0, 0.0, 0.3}, true},            // two negative: the corner L3 = 1
      {26, {0.7, 0.5, 0.2}, {0.7 / 1.2, 0.5 / 1.2, 0.2}, true},  // L3 negative
      {33, {-0.1, 0.3, 0.3}, {0.0, 0.3 / 1.1, 0.3 / 1.1}, true},
  };
  for (const Case& c : cases) {
    const Element e = Make(c.type);
    // moved is the image of the corrected natural coordinates. The returned point has to be that
    // image, which on a distorted element need not be the boundary point nearest to the target.
    double target[3], moved[3];
    e.map(e.nodes, c.given.data(), target);
    e.map(e.nodes, c.expected.data(), moved);
    const Found f = Locate(e, target, 0, iw_.unit());
    EXPECT_EQ(f.ierr, 0) << c.type;
    EXPECT_EQ(f.outside, c.outside) << c.type;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.s[i], c.expected[static_cast<size_t>(i)], 1e-6) << "type " << c.type << " coordinate " << i + 1;
      EXPECT_NEAR(f.point[i], moved[i], 1e-6) << "type " << c.type;
    }
    // The shells keep the coordinates of the first search, the solids the
    // final ones.
    if (c.outside) {
      // Type 33 is the one solid in the table that goes with the shells here: its first values are
      // the given ones, from before the correction.
      const bool firstSearch = e.shell || c.type == 33;
      EXPECT_NEAR(f.first[0], firstSearch ? c.given[0] : c.expected[0], 1e-6) << c.type;
    }
  }
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, PointOutsideAQuadraticTetrahedronIsReportedNotMoved) {
  const Element e = Make(31);
  // The sum of the three is 1.3, so only the dependent coordinate is negative and none of the
  // three passed on shows by itself that the point is outside.
  const std::array<double, 3> s = {0.6, 0.5, 0.2};  // L4 = -0.3
  double target[3];
  e.map(e.nodes, s.data(), target);
  const Found f = Locate(e, target, 0, iw_.unit());
  EXPECT_EQ(f.ierr, 0);
  EXPECT_TRUE(f.outside);
  // The linear tetrahedron, type 33, is brought back to its face in the test above; here the point
  // stays where it was given.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.point[i], target[i], 1e-6);
  const std::vector<std::string> lines = iw_.Lines();
  // The error block is written although ierr is 0, so a caller has to look at the outside flag as
  // well. The count is asserted first because the checks below index into the lines.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[3], " *** ERROR RETURN FROM XHZ330 ***");
  EXPECT_EQ(lines[5], "     ERROR FLAG =   0");
  EXPECT_EQ(lines[6], "    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING. XI,ET,ZE:");
  EXPECT_EQ(lines[7], "      6.00000E-01  5.00000E-01  2.00000E-01");
  EXPECT_EQ(lines[8], "    FOR POINT WITH COORDINATES X,Y AND Z:");
  EXPECT_EQ(lines[10], "    IF NODE IS FOUND LATER IN ANOTHER ELEMENT, DISREGARD THIS ERROR MESSAGE.");
  EXPECT_EQ(lines[12], " LEAVING XHZ330 FOR (SOLID) ELEMENT NO:     7 OF TYPE:    31");
}

TEST_F(GeometryTest, MovesToSurfacesAndFaces) {
  struct Case {
    int type, mode;
    std::array<double, 3> given, expected;
  };
  // For shells mode 1 is the bottom surface and mode 2 the top. For solids each digit of the mode
  // names a face, and several digits their intersection. On a wedge, faces 1 to 3 are L1, L2 or L3
  // = 0 and faces 4 and 5 are ze = -1 and 1. So 51 sets ze = 1 and L1 = 0, which leaves L2 = 0.3 /
  // 0.8, and 423 sets ze = -1 and L2 = L3 = 0, the corner L1 = 1.
  const Case cases[] = {
      {28, 1, {0.2, 0.1, 0.3}, {0.2, 0.1, -1.0}},  // bottom surface
      {26, 2, {0.2, 0.3, 0.1}, {0.2, 0.3, 1.0}},   // top surface
      {24, 3, {0.2, 0.3, 0.1}, {0.2, 0.3, 0.1}},   // no such surface
      {20, 1, {0.2, 0.3, 0.1}, {-1.0, 0.3, 0.1}},  // the two bricks number faces differently
      {21, 1, {0.2, 0.3, 0.1}, {0.2, 0.3, 1.0}},
      {20, 4, {0.2, 0.3, 0.1}, {0.2, 1.0, 0.1}},
      {21, 4, {0.2, 0.3, 0.1}, {0.2, -1.0, 0.1}},
      {32, 3, {0.2, 0.3, 0.1}, {0.4, 0.6, 0.1}},          // L3 = 0, rescaled
      {30, 51, {0.2, 0.3, 0.1}, {0.0, 0.3 / 0.8, 1.0}},   // an edge
      {32, 423, {0.2, 0.3, 0.1}, {1.0, 0.0, -1.0}},       // a corner
      {31, 4, {0.2, 0.3, 0.1}, {1.0 / 3, 0.5, 1.0 / 6}},  // L4 = 0
      {33, 2, {0.2, 0.3, 0.1}, {0.2 / 0.7, 0.0, 0.1 / 0.7}},
  };
  for (const Case& c : cases) {
    const Element e = Make(c.type);
    double target[3], moved[3];
    e.map(e.nodes, c.given.data(), target);
    e.map(e.nodes, c.expected.data(), moved);
    const Found f = Locate(e, target, c.mode, iw_.unit());
    EXPECT_EQ(f.ierr, 0) << c.type << " mode " << c.mode;
    // outside tells where the given point lay, not that it was moved: the given points are inside,
    // so the flag stays false even after a move to a face.
    EXPECT_FALSE(f.outside) << c.type << " mode " << c.mode;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.s[i], c.expected[static_cast<size_t>(i)], 1e-6) << c.type << " mode " << c.mode << " " << i + 1;
      EXPECT_NEAR(f.point[i], moved[i], 1e-6) << c.type << " mode " << c.mode;
    }
  }
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, RawModeSkipsTheInsideTest) {
  const Element e = Make(28);
  const std::array<double, 3> s = {1.4, -0.2, 0.1};
  double target[3];
  e.map(e.nodes, s.data(), target);
  // Mode -2 returns the coordinates as found: 1.4 is far beyond kTol, yet it is neither clipped
  // nor flagged.
  const Found f = Locate(e, target, -2, iw_.unit());
  EXPECT_EQ(f.ierr, 0);
  EXPECT_FALSE(f.outside);
  EXPECT_NEAR(f.s[0], 1.4, 1e-6);
}

TEST_F(GeometryTest, FlatTriangleUsesEpsForItsPlate) {
  const Element e = Make(25);
  // The height is past the surface by 2e-6, twice kEps but far less than kTol. It still counts as
  // outside, so the thickness direction of this type is tested against eps and not against tol.
  const std::array<double, 3> above = {0.3, 0.3, 1.0 + 2 * kEps}, top = {0.3, 0.3, 1.0};
  double target[3], moved[3];
  e.map(e.nodes, above.data(), target);
  e.map(e.nodes, top.data(), moved);
  const Found f = Locate(e, target, 0, iw_.unit());
  EXPECT_EQ(f.ierr, 0);
  EXPECT_TRUE(f.outside);
  // The correction sets the height to the surface value itself, so the comparison can be exact.
  EXPECT_EQ(f.s[2], 1.0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.point[i], moved[i], 1e-12);
  // A move to the bottom surface goes through the single-precision move.
  const std::array<double, 3> inside = {0.2, 0.5, 0.4}, bottom = {0.2, 0.5, -1.0};
  e.map(e.nodes, inside.data(), target);
  e.map(e.nodes, bottom.data(), moved);
  const Found b = Locate(e, target, 1, iw_.unit());
  EXPECT_EQ(b.ierr, 0);
  EXPECT_NEAR(b.s[2], -1.0, 1e-5);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.point[i], moved[i], 1e-5);
}

TEST_F(GeometryTest, AuxiliaryPointIsPushedToTheBoundary) {
  // An auxiliary point inside a brick is scaled out by 1/0.9 at the second
  // iteration; from the centre line it lands on the nearest face.
  const Element e = Make(20);
  const std::array<double, 3> s = {0.95, 0.1, -0.05};
  double target[3];
  e.map(e.nodes, s.data(), target);
  Found f{};
  const Nodes& n = e.nodes;
  // For this kind the point is preset to the target before the call, which Locate cannot do
  // because it starts from a zeroed result.
  f.point[0] = target[0], f.point[1] = target[1], f.point[2] = target[2];
  XHZ330(f.s[0], f.s[1], f.s[2], f.point, 0, n.x.data(), n.y.data(), n.z.data(), target[0], target[1], target[2], kEps,
         kTol, "Id-aux", 20, 7, 20, iw_.unit(), 0, f.first, f.outside, f.notConverged, f.ierr);
  EXPECT_EQ(f.ierr, 0);
  // 0.95 / 0.9 is about 1.056, past the face at 1, so the coordinate ends on the face at 1
  // although the target itself was inside.
  EXPECT_NEAR(f.s[0], 1.0, 1e-6);
}

TEST_F(GeometryTest, ShellErrorExitBlockIsVerbatim) {
  // Nodes 1 and 2 coincide: the flat shell has no axes.
  const double x[4] = {0, 0, 1, 0}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0}, thk[4] = {0.1, 0.1, 0.1, 0.1};
  Found f{};
  XHZ230(f.s[0], f.s[1], f.s[2], f.point, 0, x, y, z, thk, 1.5, 2.5, 0.0, kEps, kTol, "Id-hot", 24, 7, 4, iw_.unit(), 0,
         f.notConverged, f.first, f.outside, f.ierr);
  // The failure comes before the first step, which is why the block below shows 0 iterations and
  // zero coordinates.
  EXPECT_EQ(f.ierr, -3);
  const std::vector<std::string> lines = iw_.Lines();
  // DIRC30 reports first and the error block of the search follows, so the block is compared from
  // the end. The size is asserted beforehand because end() - 12 and lines[1] need that many lines.
  ASSERT_GE(lines.size(), 14u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 12, lines.end()),
              ElementsAre("", "", "", " *** ERROR RETURN FROM KVX230 ***", "", "     ERROR FLAG =  -3", "",
                          "     THE GLOBAL COORD. IN THE POINT:  X= 1.500E+00   Y= 2.500E+00   Z= 0.000E+00", "",
                          " LEAVING XHZ230 FOR (SHELL) ELEMENT NO:     7 OF TYPE:    24",
                          "    NUMBER OF ITERATIONS:    0  EPSQ:  0.00000E+00",
                          "    XI, ET AND ZE:     0.00000E+00  0.00000E+00  0.00000E+00"));
  EXPECT_THAT(lines[1], " *** ERROR RETURN FROM DIRC30 ");
}

TEST_F(GeometryTest, NegativeJacobianOfAnEightNodeBrick) {
  Element e = Make(21);
  // Flipping the sign of x alone reverses the handedness of the element, so the Jacobian
  // determinant turns negative while the shape stays valid.
  for (double& v : e.nodes.x) v = -v;  // mirrored: left-handed natural axes
  const double target[3] = {0.1, 0.2, 0.1};
  const Found f = Locate(e, target, 0, iw_.unit());
  // A negative determinant gives the same code and text as a zero one, hence the wording of the
  // message below.
  EXPECT_EQ(f.ierr, -2);
  const std::vector<std::string> lines = iw_.Lines();
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
              ElementsAre(" *** ERROR RETURN FROM XHZ330 ***", "", "     ERROR FLAG =  -2",
                          "    NOT POSSIBLE TO FIND XI, ET AND ZE. DETERMINANT= ZERO. XI,ET,ZE:"));
  EXPECT_EQ(lines.back(), " LEAVING XHZ330 FOR (SOLID) ELEMENT NO:     7 OF TYPE:    21");
}

TEST_F(GeometryTest, UnsettledSearchStopsAfterFiftyIterations) {
  // A negative settling tolerance never settles.
  const Element e = Make(20);
  const std::array<double, 3> in = {0.1, 0.2, 0.3}, out = {2.5, 0.2, 0.3};
  // The same limit has to hold for a target inside the element and for one well outside it.
  for (const auto& s : {in, out}) {
    double target[3];
    e.map(e.nodes, s.data(), target);
    // The size of a step cannot fall below -1, so the search runs until its iteration limit.
    // Tolerance and kind are spelled out only to reach the last parameter.
    const Found f = Locate(e, target, 0, iw_.unit(), kTol, "Id-hot", -1.0);
    EXPECT_EQ(f.ierr, -50);
    EXPECT_TRUE(f.notConverged);
    // The outside flag is set even though the search never settled.
    EXPECT_EQ(f.outside, s[0] > 1.0);
    if (f.outside) {
      // first keeps the 2.5 that was found and not the clipped 1.0.
      EXPECT_NEAR(f.first[0], 2.5, 1e-6);
    }
  }
  // Running out of iterations is reported through ierr and notConverged alone; no error block is
  // written.
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, UnknownTypeOrNodeCountIsRefused) {
  const Element e = Make(20);
  const double target[3] = {0, 0, 0};
  Found f{};
  const Nodes& n = e.nodes;
  // Type 20 is known to this routine, but 8 nodes do not fit it, and the mismatch is refused.
  XHZ330(f.s[0], f.s[1], f.s[2], f.point, 0, n.x.data(), n.y.data(), n.z.data(), 0, 0, 0, kEps, kTol, "Id-hot", 20, 7,
         8, iw_.unit(), 0, f.first, f.outside, f.notConverged, f.ierr);
  EXPECT_EQ(f.ierr, -1);
  // Here the count fits the type, but type 20 is a solid and the shell routine refuses it. n.x
  // merely fills the thickness argument.
  XHZ230(f.s[0], f.s[1], f.s[2], f.point, 0, n.x.data(), n.y.data(), n.z.data(), n.x.data(), target[0], target[1],
         target[2], kEps, kTol, "Id-hot", 20, 7, 20, iw_.unit(), 0, f.notConverged, f.first, f.outside, f.ierr);
  EXPECT_EQ(f.ierr, -1);
  EXPECT_THAT(iw_.Text(), HasSubstr(" *** ERROR RETURN FROM KVX230 ***"));
}

TEST_F(GeometryTest, MoveOntoAFlatShellSurface) {
  const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
  double p[3] = {0, 0, 0};
  int flag = 0;
  // Mode 2 moves the point along the normal to the top surface, half the thickness from the
  // middle: 0.4 / 2 = 0.2. Mode 1 gives -0.2 on the other side, and mode 0 keeps the given height
  // of 0.05. The position within the plane is unchanged.
  KVLOC3(3, 2, x, y, z, 0.4, 0.2, 0.2, 0.05, p, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(p[0], 0.2, 1e-6);
  EXPECT_NEAR(p[1], 0.2, 1e-6);
  EXPECT_NEAR(p[2], 0.2, 1e-6);
  KVLOC3(3, 1, x, y, z, 0.4, 0.2, 0.2, 0.05, p, flag);
  EXPECT_NEAR(p[2], -0.2, 1e-6);
  KVLOC3(3, 0, x, y, z, 0.4, 0.2, 0.2, 0.05, p, flag);
  EXPECT_NEAR(p[2], 0.05, 1e-6);
  EXPECT_TRUE(geomtest::Messages().empty());

  // Collinear and coinciding nodes span no triangle: the point is left alone.
  const double lineX[3] = {0, 1, 2}, lineY[3] = {0, 0, 0};
  const double sameX[3] = {0, 0, 0}, sameY[3] = {0, 0, 1};
  // In the first shape the nodes lie on one line; in the second, nodes 1 and 2 coincide. Neither
  // has a normal to move along.
  const std::array<const double*, 2> shapes[2] = {{lineX, lineY}, {sameX, sameY}};
  for (const auto& shape : shapes) {
    // The 7s are markers: finding one again shows that the output was not written.
    double q[3] = {7, 7, 7};
    int bad = 0;
    KVLOC3(123, 1, shape[0], shape[1], z, 0.4, 0.2, 0.2, 0.05, q, bad);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(q[0], 7.0);
  }
  // Each refused shape adds two messages, a heading and the line naming the element, so two shapes
  // give four.
  ASSERT_EQ(geomtest::Messages().size(), 4u);
  EXPECT_THAT(geomtest::Messages()[0], HasSubstr("ERROR MESSAGE FROM KVLOC3:"));
  EXPECT_THAT(geomtest::Messages()[1], HasSubstr("Element    123 does not span a triangle"));
}

TEST_F(GeometryTest, AxesFromTwoVectors) {
  const float a[3] = {2, 0, 0}, b[3] = {1, 1, 0};
  float t[9];
  // Starts nonzero so that the 0 below proves RVAXES sets the flag on success.
  int ierr = 5;
  RVAXES(a, b, t, ierr);
  EXPECT_EQ(ierr, 0);
  // Rows: x along A, y in the plane of A and B, z = A x B.
  EXPECT_THAT(std::vector<float>(t, t + 9), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
}

TEST_F(GeometryTest, TracedSearchesWriteTheirTracesAndFindTheSamePoints) {
  // With the highest print switch every routine of the library that the
  // searches reach writes its trace; the results are those of an untraced
  // search, and every trace line is one the format engine accepted.
  SetMatrixTraceUnit(iw_.unit());
  for (int type : {20, 21, 24, 25, 26, 28, 30, 31, 32, 33}) {
    const Element e = Make(type);
    const std::array<double, 3> s = Tetrahedral(type)  ? std::array<double, 3>{0.2, 0.3, 0.1}
                                    : Triangular(type) ? std::array<double, 3>{0.2, 0.3, 0.4}
                                                       : std::array<double, 3>{0.3, -0.2, 0.4};
    double target[3];
    e.map(e.nodes, s.data(), target);
    // The reference run uses trace switch 0 and the traced one 9, with all other inputs alike, so
    // a difference could only come from the tracing.
    const Found plain = Locate(e, target, 0, iw_.unit());
    Found traced{};
    const Nodes& n = e.nodes;
    if (e.shell)
      XHZ230(traced.s[0], traced.s[1], traced.s[2], traced.point, 0, n.x.data(), n.y.data(), n.z.data(), n.thk.data(),
             target[0], target[1], target[2], kEps, kTol, "Id-hot", type, 7, n.count(), iw_.unit(), 9,
             traced.notConverged, traced.first, traced.outside, traced.ierr);
    else
      XHZ330(traced.s[0], traced.s[1], traced.s[2], traced.point, 0, n.x.data(), n.y.data(), n.z.data(), target[0],
             target[1], target[2], kEps, kTol, "Id-hot", type, 7, n.count(), iw_.unit(), 9, traced.first,
             traced.outside, traced.notConverged, traced.ierr);
    EXPECT_EQ(traced.ierr, 0) << type;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(traced.s[i], plain.s[i], 1e-12) << type;
  }
  double xi, et, ze;
  int ierr = 0;
  const double bx[3] = {0, 2, 0}, by[3] = {0, 0, 0}, bz[3] = {0, 0, 1};
  // XHZ02 and CHCK30 are called directly to get their traces written as well; their results are
  // not checked.
  XHZ02(xi, et, ze, bx, by, bz, 1.0, 1.0, 1.0, 0.0, 0.25, 1, iw_.unit(), 9, ierr);
  bool match = false;
  CHCK30(match, 0.1, 0.1, 0.1, 0.01, 31, 1, iw_.unit(), 9, ierr);
  // Checked after all the traced calls, so that a line refused in any of them counts.
  EXPECT_EQ(geom::FormatFailures(), 0);
  const std::string text = iw_.Text();
  for (const char* head :
       {" ENTERING XYZ20 FOR ELEMENT NO:   7", " ENTERING SUBROUTINE XYZ08",
        "  *ENTERING*JACI31  FOR ELEMENT     7 :", " ENTERING SUBROUTINE TPJA30", " ENTERING SUBROUTINE TPDE30",
        " ENTERING JACO30 FOR ELEMENT     7 :", " ENTERING RCOS30 FOR ELEMENT     7 :", " ENTERING SUBROUTINE XHZ03",
        " ENTERING SUBROUTINE XHZ04", " ENTERING SUBROUTINE CHLR30", " LEAVING SUBROUTINE XHZ02",
        "    MATRIX NUMBER       9", " LEAVING XYZ208 FOR ELEMENT NO:   7", " LEAVING SUBROUTINE XYZ06"})
    EXPECT_THAT(text, HasSubstr(head));
}

TEST(CornerWeights, SnappedTrilinearWedgeAndTetrahedralWeights) {
  double w[8];
  // The weights run with xi fastest, then et, then ze, so (1, 1, 1) is the last corner and takes
  // the whole weight.
  const double corner[4] = {1, 1, 1, 0};
  KVCWGT(20, corner, w);
  EXPECT_THAT(std::vector<double>(w, w + 8), ElementsAre(0, 0, 0, 0, 0, 0, 0, 1));
  // Halfway along an edge only its two end corners count, half each.
  const double edge[4] = {0, -1, -1, 0};
  KVCWGT(21, edge, w);
  EXPECT_THAT(std::vector<double>(w, w + 8), ElementsAre(0.5, 0.5, 0, 0, 0, 0, 0, 0));
  const double centre[4] = {0, 0, 0, 0};
  KVCWGT(28, centre, w);
  for (double v : w) EXPECT_EQ(v, 0.125);
  const double general[4] = {0.3, -0.6, 0.2, 0};
  KVCWGT(24, general, w);
  const double signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
  // Each weight is the product of three linear factors over 8. For corner 0 that is 0.7 * 1.6 *
  // 0.8 / 8 = 0.112.
  for (int c = 0; c < 8; ++c)
    EXPECT_NEAR(w[c], (1 + 0.3 * signs[c][0]) * (1 - 0.6 * signs[c][1]) * (1 + 0.2 * signs[c][2]) / 8, 1e-14);
  // For tetrahedra the weights are the four volume coordinates themselves and the last four slots
  // are 0.
  const double tet[4] = {0.1, 0.2, 0.3, 0.4};
  for (int type : {31, 33}) {
    KVCWGT(type, tet, w);
    EXPECT_THAT(std::vector<double>(w, w + 8), ElementsAre(0.1, 0.2, 0.3, 0.4, 0, 0, 0, 0));
  }
  // A wedge takes L1, L2, ze and L3 in this order; 0.2, 0.3 and 0.5 add up to 1, which the sum of
  // the weights relies on.
  const double prism[4] = {0.2, 0.3, 0.4, 0.5};
  KVCWGT(30, prism, w);
  double sum = 0;
  for (double v : w) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // The area coordinate is split between the two ends by height: with ze = 0.4 the lower end gets
  // (1 - 0.4) / 2 = 0.3 and the upper one 0.7.
  EXPECT_DOUBLE_EQ(w[0], 0.2 * 0.3);
  EXPECT_DOUBLE_EQ(w[3], 0.2 * 0.7);
  // Each value is a few millionths or less away from 0.5 or 0. Snapping has to give exactly those
  // numbers, as ElementsAre compares without a tolerance.
  const double near[4] = {0.5000001, 0.4999995, -0.000004, 0.0};
  KVCWGT(31, near, w);
  EXPECT_THAT(std::vector<double>(w, w + 4), ElementsAre(0.5, 0.5, 0, 0));
  // An unknown type clears all eight weights, so nothing from the previous call is left in w.
  KVCWGT(15, prism, w);
  for (double v : w) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace korvel
