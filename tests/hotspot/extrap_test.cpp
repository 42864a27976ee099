/*
 * Checks the routines that carry values from an element's stress points out to its corners and
 * faces, by comparing them with fields whose exact values are known. KVEXPM forms a corner matrix
 * and a 2 x 2 through matrix from the stress point ranges, and KVSPCN picks the grid points that
 * stand for the corners. KVCNST applies a corner matrix to a block of results, while KVTHST and
 * KVTHCO apply a through matrix along lines of points. The last tests reach the matrices through
 * KVEXTM, which needs an open results file with the element's definition and coordinates.
 */
#include "hotspot/extrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/hotspot/ckstress_fixture.h"

namespace korvel {
namespace {

using Matrix = std::array<float, kCornerMatrixWords>;
using Point3 = std::array<float, 3>;

// Row R of the N x N corner matrix (stored by columns) times VALUES.
float RowTimes(const Matrix& m, int n, int r, const std::vector<float>& values) {
  // The stride is the order N, not the capacity of the array, so a smaller matrix is packed at the
  // front: with N = 3, row 1 and column 2 (from zero) is word 1 + 2 * 3 = 7.
  float s = 0.0f;
  for (int c = 0; c < n; ++c) s += m[static_cast<std::size_t>(r + c * n)] * values[static_cast<std::size_t>(c)];
  return s;
}

TEST(ThroughMatrix, SymmetricPairReproducesALinearFieldAndAZeroRangeKeepsTheValues) {
  Matrix ex{};
  std::array<float, 4> thk{};
  int status = -9;
  const std::array<float, 2> in = {-0.57735f, 0.57735f}, k = {-0.57735f, 0.57735f};
  // The weight of the first point at -1 is (1 + 0.57735) / (2 * 0.57735) = 1.366 and that of the
  // second is 1 - 1.366 = -0.366; at +1 they change places. The status starts at -9, so the 0 has
  // to come from the call.
  KVEXPM(24, 2, 4, 2, 2, 2, in, in, k, 0, ex, thk, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(thk[0], 1.366f, 1e-3f);
  EXPECT_NEAR(thk[1], -0.366f, 1e-3f);
  EXPECT_NEAR(thk[2], -0.366f, 1e-3f);
  EXPECT_NEAR(thk[3], 1.366f, 1e-3f);
  // v(z) = 4 + 3 z through the two points gives 1 at -1 and 7 at +1.
  const float v1 = 4.0f - 3.0f * 0.57735f, v2 = 4.0f + 3.0f * 0.57735f;
  // Storage by columns makes entries 0 and 2 the row for -1, here 1.366 * 2.268 - 0.366 * 5.732 =
  // 1, and entries 1 and 3 the row for +1.
  EXPECT_NEAR(thk[0] * v1 + thk[2] * v2, 1.0f, 1e-5f);
  EXPECT_NEAR(thk[1] * v1 + thk[3] * v2, 7.0f, 1e-5f);

  const std::array<float, 2> flat = {0.25f, 0.25f};
  // Both ends of the K range coincide, so the weights would divide by zero; the unit matrix is the
  // expected answer. The array still holds the weights of the first call, which shows that it is
  // written again.
  KVEXPM(24, 2, 4, 1, 2, 2, in, in, flat, 0, ex, thk, status);
  EXPECT_EQ(thk, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
}

// The direction the through matrix works along, told by its first entry:
// the I range gives f = 1, the J range f = 2, the K range f = 4, none the
// unit matrix.
TEST(ThroughMatrix, DirectionByTypeAndFace) {
  struct Case {
    int type, ndim, nnod, face;
    float expected;
  };
  const std::vector<Case> cases = {
      {21, 3, 8, 1, 4.5f},  {20, 3, 20, 1, 1.5f}, {20, 3, 20, 3, 2.5f}, {20, 3, 20, 6, 4.5f},
      {21, 3, 8, 3, 1.5f},  {21, 3, 8, 2, 2.5f},  {30, 3, 15, 4, 4.5f}, {32, 3, 6, 2, 1.0f},
      {31, 3, 10, 0, 1.0f}, {33, 3, 4, 5, 1.0f},  {28, 2, 8, 0, 4.5f},  {24, 2, 4, 1, 4.5f},
  };
  const std::array<float, 2> i = {-0.5f, 0.5f}, j = {-0.25f, 0.25f}, k = {-0.125f, 0.125f};
  for (const Case& c : cases) {
    Matrix ex{};
    std::array<float, 4> thk{};
    int status = -9;
    KVEXPM(c.type, c.ndim, c.nnod, 2, 2, 2, i, j, k, c.face, ex, thk, status);
    EXPECT_FLOAT_EQ(thk[0], c.expected) << "type " << c.type << " face " << c.face;
  }
}

TEST(CornerMatrix, QuadrilateralRowOfTheGaussPointsIsCleanedToExactHalves) {
  std::array<float, 16> ex{};
  const std::array<float, 2> gauss = {-0.57735f, 0.57735f};
  // A corner weight is the product of two line weights: 1.366 * 1.366 = 1.866 at the near point,
  // 1.366 * -0.366 = -0.5 at its two neighbours and 0.366 * 0.366 = 0.134 opposite. With the
  // rounded 0.57735 the middle product comes to about -0.5000007, so the exact comparison holds
  // only because the routine cleans it.
  KVXQUA(gauss, gauss, ex);
  EXPECT_NEAR(ex[0], 1.866f, 1e-3f);
  EXPECT_EQ(ex[4], -0.5f);
  EXPECT_EQ(ex[8], -0.5f);
  EXPECT_NEAR(ex[12], 0.134f, 1e-3f);

  // Here the same product is -(1 - 0.577 * 0.577) / (4 * 0.577 * 0.577) = -0.500911. It is too far
  // from a half to be cleaned, which keeps the tolerance from swallowing real differences.
  const std::array<float, 2> rough = {-0.577f, 0.577f};
  KVXQUA(rough, rough, ex);
  EXPECT_NEAR(ex[4], -0.500911f, 2e-6f);
  EXPECT_NE(ex[4], -0.5f);
}

TEST(CornerMatrix, TetrahedronIsTheFixedGaussPointMatrix) {
  Matrix ex{};
  std::array<float, 4> thk{};
  int status = -9;
  // The lopsided range has nothing to do with the four-point rule; the expected entries come out
  // all the same, and the face given leaves the through matrix a unit matrix.
  const std::array<float, 2> r = {-0.3f, 0.4f};
  KVEXPM(33, 3, 4, 2, 2, 2, r, r, r, 1, ex, thk, status);
  // The entries invert the rule's own matrix, which has a on the diagonal and b elsewhere. With a
  // + 3b = 1 the inverse has (1 - b) / (a - b) = 1.92705 on the diagonal and -b / (a - b) =
  // -0.30902 beside it, so each row adds to 1.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_FLOAT_EQ(ex[static_cast<std::size_t>(row + 4 * col)], row == col ? 1.9270511f : -0.30901703f);
  EXPECT_EQ(thk, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
  // A linear field over the four-point rule (point c nearest corner c) is
  // carried to the corners.
  const float a = 0.58541020f, b = 0.13819660f;
  const std::array<float, 4> corner = {2.0f, -1.0f, 5.0f, 0.5f};
  std::vector<float> at(4);
  for (int p = 0; p < 4; ++p) {
    // The value at point p weights its nearest corner by a and the other three by b. The matrix
    // has to undo this mixing and give the corner values back.
    at[static_cast<std::size_t>(p)] = 0.0f;
    for (int c = 0; c < 4; ++c)
      at[static_cast<std::size_t>(p)] += (p == c ? a : b) * corner[static_cast<std::size_t>(c)];
  }
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(RowTimes(ex, 4, c, at), corner[static_cast<std::size_t>(c)], 1e-5f);
}

// Each shape reproduces at its corners every field spanned by its
// monomials, from values at its selected stress points.
TEST(CornerMatrix, EveryShapeReproducesItsMonomialFieldsAtTheCorners) {
  struct Shape {
    std::string name;
    int type, ndim, nnod;
    std::array<float, 2> i, j, k;
    std::vector<Point3> points, corners;  // natural coordinates used by the shape
    std::function<float(const Point3&)> field;
  };
  // J and K are not symmetric about zero, so a mix-up of two ranges or of their ends would change
  // the result and not cancel out.
  const std::array<float, 2> i = {-0.57735f, 0.57735f}, j = {-0.7f, 0.6f}, k = {-0.45f, 0.8f};
  auto quadPoints = [&](float z) {
    return std::vector<Point3>{{i[0], j[0], z}, {i[1], j[0], z}, {i[0], j[1], z}, {i[1], j[1], z}};
  };
  // The triangle's first coordinate runs along J and its second is minus I. The third point stands
  // for the apex and lies on the middle line, hence the plain 0.
  auto triPoints = [&](float z) { return std::vector<Point3>{{j[0], -i[0], z}, {j[0], -i[1], z}, {j[1], 0.0f, z}}; };
  const std::vector<Point3> quadCorners = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  const std::vector<Point3> triCorners = {{-1, 1, 0}, {-1, -1, 0}, {1, 0, 0}};
  // The lower K layer comes first and the upper one after it, in points and corners alike; the
  // prism lists below follow the same order.
  std::vector<Point3> hexPoints = quadPoints(k[0]), hexCorners;
  for (const Point3& p : quadPoints(k[1])) hexPoints.push_back(p);
  for (float z : {-1.0f, 1.0f})
    for (const Point3& c : quadCorners) hexCorners.push_back({c[0], c[1], z});
  std::vector<Point3> priPoints = triPoints(k[0]), priCorners;
  for (const Point3& p : triPoints(k[1])) priPoints.push_back(p);
  for (float z : {-1.0f, 1.0f})
    for (const Point3& c : triCorners) priCorners.push_back({c[0], c[1], z});

  // Each field has as many coefficients as the shape has points (4, 3, 8 and 6), so the values at
  // the points fix it completely and the corner values have one right answer.
  const std::vector<Shape> shapes = {
      {"quadrilateral", 24, 2, 4, i, j, k, quadPoints(0), quadCorners,
       [](const Point3& p) { return 3.0f + 2.0f * p[0] - 1.5f * p[1] + 0.75f * p[0] * p[1]; }},
      {"triangle", 25, 2, 3, i, j, k, triPoints(0), triCorners,
       [](const Point3& p) { return 2.0f + 1.5f * p[0] - 0.5f * p[1]; }},
      {"hexahedron", 21, 3, 8, i, j, k, hexPoints, hexCorners,
       [](const Point3& p) {
         return 1.0f + p[0] - 2.0f * p[1] + 0.5f * p[2] + 0.3f * p[0] * p[1] - 0.4f * p[1] * p[2] + 0.2f * p[0] * p[2] +
                0.6f * p[0] * p[1] * p[2];
       }},
      {"prism", 32, 3, 6, i, j, k, priPoints, priCorners,
       [](const Point3& p) {
         return -1.0f + 0.5f * p[0] + 2.0f * p[1] - 0.7f * p[2] + 0.9f * p[0] * p[2] - 0.3f * p[1] * p[2];
       }},
  };
  for (const Shape& s : shapes) {
    Matrix ex{};
    std::array<float, 4> thk{};
    int status = -9;
    KVEXPM(s.type, s.ndim, s.nnod, 2, 2, 2, s.i, s.j, s.k, 0, ex, thk, status);
    // Stops the test at a failed shape, since its matrix would have no meaning for the corner
    // checks below.
    ASSERT_EQ(status, 0) << s.name;
    const int n = static_cast<int>(s.corners.size());
    std::vector<float> values;
    for (const Point3& p : s.points) values.push_back(s.field(p));
    for (int c = 0; c < n; ++c)
      EXPECT_NEAR(RowTimes(ex, n, c, values), s.field(s.corners[static_cast<std::size_t>(c)]), 2e-4f)
          << s.name << " corner " << c + 1;
  }
}

TEST(CornerMatrix, ASingleInPlanePointGivesEveryCornerItsValue) {
  for (const auto& [type, nnod, ncorn] : std::vector<std::array<int, 3>>{{24, 4, 4}, {26, 6, 3}}) {
    Matrix ex{};
    // The fill makes an unwritten first column visible: it would give 7 * 3.5 = 24.5 in place of
    // 3.5.
    ex.fill(7.0f);
    std::array<float, 4> thk{};
    int status = -9;
    const std::array<float, 2> zero = {0.0f, 0.0f}, k = {-0.5f, 0.5f};
    KVEXPM(type, 2, nnod, 2, 1, 1, zero, zero, k, 0, ex, thk, status);
    // Only the first value differs from zero, so each row comes down to its entry in column 1,
    // which has to be 1 for every corner.
    const std::vector<float> values = {3.5f, 0.0f, 0.0f, 0.0f};
    for (int c = 0; c < ncorn; ++c) EXPECT_FLOAT_EQ(RowTimes(ex, ncorn, c, values), 3.5f) << "type " << type;
  }
}

TEST(CornerPoints, SelectionByShape) {
  StressPointGrid g{};
  // Every grid place gets a number that spells its indices, K then J then I, so a wrong choice can
  // be read from the result: 132 is K = 1, J = 3, I = 2.
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) g[GridAt(k, j, i)] = 100 * k + 10 * j + i;
  struct Case {
    int type, noi, noj, nok;
    std::vector<int> expected;
  };
  // Bricks and quadrilaterals take the ends of each direction, so with three points the middle one
  // is passed over. Triangles and prisms take both ends of the first J line and the middle of the
  // last one (132). The tetrahedron adds the middle of the last K layer, 322.
  const std::vector<Case> cases = {
      {28, 2, 2, 2, {111, 112, 121, 122, 211, 212, 221, 222}},
      {26, 3, 3, 2, {111, 113, 132, 211, 213, 232}},
      {20, 3, 3, 3, {111, 113, 131, 133, 311, 313, 331, 333}},
      {30, 3, 3, 3, {111, 113, 132, 311, 313, 332}},
      {31, 3, 3, 3, {111, 113, 132, 322}},
      {23, 3, 1, 1, {111, 113}},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 8> list{};
    int n = 0;
    KVSPCN(c.type, g, c.noi, c.noj, c.nok, list, n);
    ASSERT_EQ(n, static_cast<int>(c.expected.size())) << "type " << c.type;
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), list.begin())) << "type " << c.type;
  }
  std::array<std::int32_t, 8> list{};
  int n = 0;
  KVSPCN(99, g, 2, 2, 2, list, n);  // not an element type
  EXPECT_EQ(n, -1);
}

// A trilinear complex field on a 2 x 2 x 2 brick: the corner values replace
// those of the selected points, real and imaginary part alike; a selected
// point that is missing leaves the output as it was.
TEST(CornerApplier, HexahedronBlockComplexValues) {
  const std::array<float, 2> r = {-0.57735f, 0.57735f};
  Matrix ex{};
  KVXHEX(r, r, r, ex);
  // The field is trilinear, so the corner matrix carries it exactly apart from rounding. The
  // factor 1 or -2 keeps the two values of a component different, which shows up any exchange of
  // real and imaginary part.
  auto field = [](float x, float y, float z, int comp, int v) {
    return static_cast<float>(comp) + (v == 1 ? 1.0f : -2.0f) * (x + 0.5f * y * z) + 0.25f * x * y * z;
  };
  const int ncomp = 6, nval = 2, nf = 8 * ncomp * nval;
  std::vector<float> in(static_cast<std::size_t>(nf)), out(in.size(), -1.0f);
  const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int p = 1; p <= 8; ++p) {
    const float x = r[(p - 1) % 2], y = r[((p - 1) / 2) % 2], z = r[(p - 1) / 4];
    for (int c = 1; c <= ncomp; ++c)
      for (int v = 1; v <= nval; ++v)
        in[static_cast<std::size_t>((p - 1) * ncomp * nval + (c - 1) * nval + v - 1)] = field(x, y, z, c, v);
  }
  int status = -9;
  KVCNST(21, ncomp, 1, 1, 8, list, ex, nf, in, out, status);
  EXPECT_EQ(status, 0);
  for (int p = 1; p <= 8; ++p) {
    const float x = (p - 1) % 2 ? 1.0f : -1.0f, y = ((p - 1) / 2) % 2 ? 1.0f : -1.0f, z = (p - 1) / 4 ? 1.0f : -1.0f;
    for (int c = 1; c <= ncomp; ++c)
      for (int v = 1; v <= nval; ++v)
        EXPECT_NEAR(out[static_cast<std::size_t>((p - 1) * ncomp * nval + (c - 1) * nval + v - 1)],
                    field(x, y, z, c, v), 1e-4f);
  }
  // Point 4 is marked missing by -1. The corner matrix needs all eight values, so no corner may be
  // written, not even those of the points that are present.
  const std::array<std::int32_t, 8> holed = {1, 2, 3, -1, 5, 6, 7, 8};
  std::fill(out.begin(), out.end(), -1.0f);
  KVCNST(21, ncomp, 1, 1, 8, holed, ex, nf, in, out, status);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == -1.0f; }));
  KVCNST(99, ncomp, 1, 1, 8, list, ex, nf, in, out, status);
  EXPECT_NE(status, 0);
}

// A 20-node brick with three points along I: face 1 extrapolates along I,
// the first and last point of each line get the face values, the middle
// point is not written; the coordinate applier does the same in place.
TEST(ThroughApplier, LinesAlongTheFaceDirection) {
  StressPointGrid g{};
  g.fill(-1);
  // Only one line of the grid is filled; the other places stay at -1, the mark for no point.
  for (int i = 1; i <= 3; ++i) g[GridAt(1, 1, i)] = i;
  const std::array<float, 4> thk = {1.5f, -0.5f, -0.5f, 1.5f};  // points at -0.5 and 0.5
  // The record carries five words ahead of the results, the output none, so component c of point p
  // is at 5 + (p - 1) * 6 + c - 1 in one and five words earlier in the other. The fill of 9 marks
  // what was not written.
  std::vector<float> record(5 + 3 * 6, 0.0f), out(3 * 6, 9.0f);
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= 6; ++c) record[static_cast<std::size_t>(5 + (p - 1) * 6 + c - 1)] = c * (p - 2) * 0.5f + 1.0f;
  int status = -9;
  KVTHST(20, 6, 0, 1, 1, 1, 3, thk, static_cast<int>(record.size()), record, g, out, status);
  EXPECT_EQ(status, 0);
  // The points hold 1 - c/2, 1 and 1 + c/2. At -1 the weights give 1.5 * (1 - c/2) - 0.5 * (1 +
  // c/2) = 1 - c, and at +1 likewise 1 + c.
  for (int c = 1; c <= 6; ++c) {
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c - 1)], 1.0f - c);       // at -1
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(6 + c - 1)], 9.0f);       // middle untouched
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(12 + c - 1)], 1.0f + c);  // at +1
  }
  // Working in place needs both old end values before either is replaced: with the new -1 already
  // stored, the far end would become 0.5 + 0.75 = 1.25 and not 1.
  std::vector<float> xyz = {-0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0};
  KVTHCO(20, 1, g, 1, 1, 3, thk, xyz, status);
  EXPECT_EQ(xyz, (std::vector<float>{-1.0f, 0, 0, 0, 0, 0, 1.0f, 0, 0}));
}

class ExtrapolationMatrixFile : public hotspottest::ResultsFileTest {};

// Element 1 has alternatives 1 (points at +-0.5) and 2 (at +-0.25); element
// 2 refuses 4 transformations for 8 points; element 3 has no coordinates.
TEST_F(ExtrapolationMatrixFile, TheAlternativeAskedForTheFailuresReported) {
  using hotspottest::Definition;
  using hotspottest::FullGrid;
  using hotspottest::GridCoordinates;
  const std::vector<float> half = {-0.5f, 0.5f}, quarter = {-0.25f, 0.25f};
  ResultsFileSpec spec;
  // The third number of a definition is its reference to a coordinate record. References 1 and 2
  // are found in RDIELCOR below, while the 7 of element 3 has no record there.
  spec.groups.push_back({"RDPOINTS",
                         2,
                         {Definition(1, 1, 1, 28, 2, 2, 2, FullGrid(half, half, half)),
                          Definition(2, 1, 2, 28, 2, 2, 2, FullGrid(quarter, quarter, quarter)),
                          Definition(1, 2, 1, 28, 2, 2, 2, FullGrid(half, half, half), 4, std::vector<float>(36, 0.0f)),
                          Definition(1, 3, 7, 28, 2, 2, 2, FullGrid(half, half, half))}});
  spec.groups.push_back(
      {"RDIELCOR", 21, {GridCoordinates(1, half, half, half), GridCoordinates(2, quarter, quarter, quarter)}});
  Open(spec, "EXTM.VKB");

  Matrix ex{};
  std::array<float, 4> thk{};
  int status = -9;
  // The two alternatives differ only in their point ranges, so the first through entry tells which
  // was read: 1.5 / 1 = 1.5 for points at 0.5 and 1.25 / 0.5 = 2.5 for points at 0.25.
  KVEXTM(1, 1, 0, 2, 2, 2, ex, thk, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(thk[0], 1.5f);
  KVEXTM(1, 2, 0, 2, 2, 2, ex, thk, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(thk[0], 2.5f);
  EXPECT_TRUE(hotspottest::Captured().empty());

  KVEXTM(1, 3, 0, 2, 2, 2, ex, thk, status);  // no such alternative
  EXPECT_GT(status, 0);
  EXPECT_TRUE(Said("ERROR READING RDPOINTS FAILED IN S/R KVEXTM."));

  // Captured lines pile up from call to call. Without clearing them, the RDPOINTS line of the call
  // before would satisfy the same check below.
  hotspottest::Captured().clear();
  KVEXTM(2, 1, 0, 2, 2, 2, ex, thk, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Said("ERROR DETECTED IN S/R CRAXPM:,  IELNO =      2"));
  EXPECT_TRUE(Said("NOI    =      2, NSP =      8,  NSPTRA =      4"));
  EXPECT_TRUE(Said("ERROR READING RDPOINTS FAILED IN S/R KVEXTM."));

  hotspottest::Captured().clear();
  // The definition is found this time and the coordinates are not, so the message names RDIELCOR
  // and the reference that could not be followed.
  KVEXTM(3, 1, 0, 2, 2, 2, ex, thk, status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Said("ERROR READING RDIELCOR FAILED IN S/R KVEXTM."));
  EXPECT_TRUE(Said("INTERNAL COORD. SYSTEM REFERENCE     =      7"));
}

TEST_F(ExtrapolationMatrixFile, NoDefinitionsAtAll) {
  ResultsFileSpec spec;
  // The file is valid but has no RDPOINTS group, a different case from a group that lacks the
  // alternative; it has the status 1 of its own.
  spec.groups.push_back({"GCOORD", 21, {{1, 0, 0, 0}}});
  Open(spec, "NODEF.VKB");
  Matrix ex{};
  std::array<float, 4> thk{};
  int status = -9;
  KVEXTM(1, 1, 0, 2, 2, 2, ex, thk, status);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace korvel
