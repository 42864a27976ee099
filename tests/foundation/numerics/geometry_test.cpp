/*
 * Checks the routines that lay planes through points, drop a point onto a hyperplane or a line,
 * and build a local axis system from three points. Small tables hold answers worked by hand. For
 * planes and axis systems, seeded random points follow, where the tests check what a right answer
 * must satisfy, such as unit length, orientation and the given points lying where they belong.
 * Outputs of the table cases are preset to values the case does not expect, so a result left
 * unwritten shows up. The tests share only small vector helpers and no state, so their order does
 * not matter.
 */
#include "foundation/numerics/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace korvel {
namespace {

using P3 = std::array<float, 3>;

// Takes bare pointers so that a four-element plane can be passed as well as a P3. Only the first
// three elements are read, which keeps the plane's offset out of the product.
float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

P3 Cross(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

P3 Minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

TEST(Geometry, PlaneThroughThreePointsHandCases) {
  struct Case {
    const char* what;
    P3 p1, p2, p3;
    bool ok;
    std::array<float, 4> plane;
  };
  // Each expected plane is a unit normal followed by the offset d in n . x = d. In the shifted
  // case (P3 - P1) x (P2 - P1) is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and z = 2 at P1 gives d = 2.
  // Refused triangles expect four zeros.
  const Case cases[] = {
      {"unit triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, {0, 0, -1, 0}},
      {"shifted along the normal", {0, 0, 2}, {0, 1, 2}, {1, 0, 2}, true, {0, 0, 1, 2}},
      // The angle at P3 is far too small for the first pair (E1, E2); the
      // pair (E1, E3), whose angle is the one at P2, serves instead.
      {"sharp angle at P3", {0, 0, 0}, {1, 0, 0}, {0, 1000, 0}, true, {0, 0, -1, 0}},
      {"P1 = P2", {1, 1, 1}, {1, 1, 1}, {2, 3, 4}, false, {0, 0, 0, 0}},
      {"P2 = P3", {1, 1, 1}, {2, 3, 4}, {2, 3, 4}, false, {0, 0, 0, 0}},
      {"P1 = P3", {2, 3, 4}, {1, 1, 1}, {2, 3, 4}, false, {0, 0, 0, 0}},
      {"all equal", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false, {0, 0, 0, 0}},
      {"collinear", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, false, {0, 0, 0, 0}},
      {"collinear, P3 between", {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 4> plane = {9, 9, 9, 9};
    // Starts as the opposite of the expected flag, so a call that never sets it fails in both
    // directions.
    bool ok = !c.ok;
    PLANE3(c.p1.data(), c.p2.data(), c.p3.data(), 1.0e-6f, 0.01f, ok, plane.data());
    EXPECT_EQ(ok, c.ok) << c.what;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(plane[k], c.plane[k], 1e-6f) << c.what << " " << k;
  }
}

TEST(Geometry, PlaneThroughGeneratedTriangles) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-10, 10);
  for (int trial = 0; trial < 200; ++trial) {
    // Braced initialisers are evaluated left to right, so the draws reach the coordinates in a
    // fixed order and the seed repeats the same triangles.
    const P3 p1{u(rng), u(rng), u(rng)}, p2{u(rng), u(rng), u(rng)}, p3{u(rng), u(rng), u(rng)};
    std::array<float, 4> plane{};
    bool ok = false;
    PLANE3(p1.data(), p2.data(), p3.data(), 1.0e-4f, 1.0e-3f, ok, plane.data());
    const P3 orient = Cross(Minus(p3, p1), Minus(p2, p1));
    // Length of the cross product, which is twice the triangle's area. It also equals the product
    // of two side lengths and the sine of the angle between them.
    const float area = std::sqrt(Dot(orient.data(), orient.data()));
    if (!ok) {
      // Only nearly degenerate triangles may be refused: every angle's sine
      // is then below the 1.0E-3 limit.
      const float e1 = std::sqrt(Dot(Minus(p3, p2).data(), Minus(p3, p2).data()));
      const float e2 = std::sqrt(Dot(Minus(p3, p1).data(), Minus(p3, p1).data()));
      // Dividing by the two sides that meet at P3 leaves the sine of the angle there.
      EXPECT_LT(area / (e1 * e2), 1.0e-3f) << trial;
      continue;
    }
    EXPECT_NEAR(Dot(plane.data(), plane.data()), 1.0f, 1e-5f) << "unit normal";
    EXPECT_GT(Dot(plane.data(), orient.data()), 0.0f) << "normal along (P3 - P1) x (P2 - P1)";
    // A point p lies on the plane when n . p equals the stored offset, so all three corners must
    // give plane[3].
    for (const P3* p : {&p1, &p2, &p3}) EXPECT_NEAR(Dot(plane.data(), p->data()), plane[3], 1e-3f);
  }
}

TEST(Geometry, PlaneThroughPointNormalToDirection) {
  const float p1[3] = {1, 2, 3}, p2[3] = {1, 2, 5};
  float plane[4] = {9, 9, 9, 9};
  bool ok = false;
  UNITDV(p1, p2, 1.0e-6f, ok, plane);
  EXPECT_TRUE(ok);
  // The direction (0, 0, 2) is scaled to (0, 0, 1), and the offset is its product with P1, here 3.
  const float expected[4] = {0, 0, 1, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(plane[k], expected[k]);
  // In float this literal rounds to 3, so q2 equals p1 and there is no direction to normalise. The
  // call must then clear all four elements, which still hold the previous plane.
  const float q2[3] = {1, 2, 3.0000001f};
  UNITDV(p1, q2, 1.0e-3f, ok, plane);
  EXPECT_FALSE(ok);
  for (float v : plane) EXPECT_EQ(v, 0.0f);
}

TEST(Geometry, FootOnHyperplane) {
  struct Case {
    const char* what;
    int n;
    // The N normal components come first and the right-hand side follows at h[n]; the normal need
    // not have unit length. {0, 0, 2, 4} with N = 3 means 2z = 4, while {1, 1, 2, 0} with N = 2
    // means x + y = 2 and leaves the last element unused.
    std::array<float, 4> h;
    std::array<float, 3> p;
    std::array<float, 3> q;
    float dist;
    // -1 where the point lies against the normal, +1 otherwise, including a point on the
    // hyperplane.
    float side;
  };
  const Case cases[] = {
      {"below z = 2", 3, {0, 0, 2, 4}, {1, 1, 0}, {1, 1, 2}, 2, -1},
      {"on z = 2", 3, {0, 0, 2, 4}, {1, 1, 2}, {1, 1, 2}, 0, 1},
      {"above z = 2", 3, {0, 0, 2, 4}, {1, 1, 5}, {1, 1, 2}, 3, 1},
      {"line x + y = 2 in the plane", 2, {1, 1, 2, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(2.0f), -1},
      // No hyperplane at all: the point is returned with no distance.
      {"zero normal", 3, {0, 0, 0, 1}, {1, 2, 3}, {1, 2, 3}, 0, 1},
  };
  for (const Case& c : cases) {
    std::array<float, 3> q = {9, 9, 9};
    float dist = -1, side = 0;
    LINPNT(c.p.data(), c.h.data(), c.n, q.data(), dist, side);
    // Only the first N components are compared; with N = 2 the third is not part of the result.
    for (int k = 0; k < c.n; ++k) EXPECT_FLOAT_EQ(q[k], c.q[k]) << c.what << " " << k;
    EXPECT_FLOAT_EQ(dist, c.dist) << c.what;
    EXPECT_EQ(side, c.side) << c.what;
  }
}

TEST(Geometry, FootOnLine) {
  struct Case {
    const char* what;
    P3 p, a, b, q;
    float dist;
    // Position along the line as a fraction of A to B, not limited to 0..1. For P = (6, -2, 0) and
    // B = (2, 0, 0) from the origin it is 6 * 2 / 4 = 3, which puts the foot at (6, 0, 0).
    float t;
  };
  const Case cases[] = {
      {"between the ends", {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1, 0.5f},
      {"beyond B", {6, -2, 0}, {0, 0, 0}, {2, 0, 0}, {6, 0, 0}, 2, 3},
      {"before A", {-1, 0, 3}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, 1, 2},
      {"zero-length line is A", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 5, 0},
  };
  for (const Case& c : cases) {
    P3 q = {9, 9, 9};
    float dist = -1, t = -1;
    LINCMB(c.p.data(), c.a.data(), c.b.data(), 3, q.data(), dist, t);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(q[k], c.q[k]) << c.what << " " << k;
    EXPECT_FLOAT_EQ(dist, c.dist) << c.what;
    EXPECT_FLOAT_EQ(t, c.t) << c.what;
  }
}

// Global to local with T(3, 4) stored by columns.
P3 ToLocal(const float* t, const P3& g) {
  P3 l{};
  // Elements 0 to 8 are the rotation and 9 to 11 the shift added afterwards. In the hand case
  // below the shift is (-1, 0, 0), so P0 = (1, 0, 0) maps to the origin.
  for (int i = 0; i < 3; ++i) l[i] = t[i] * g[0] + t[i + 3] * g[1] + t[i + 6] * g[2] + t[i + 9];
  return l;
}

TEST(Geometry, LocalSystemOfThreePoints) {
  float t[12];
  int ierr = 99;
  const P3 p0{1, 0, 0}, p1{2, 0, 0}, p2{1, 1, 0};
  VPERP3(p0.data(), p1.data(), p2.data(), 1.0e-6f, t, ierr);
  EXPECT_EQ(ierr, 0);
  const float expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(t[k], expected[k]) << k;

  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-5, 5);
  for (int trial = 0; trial < 100; ++trial) {
    const P3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)}, c{u(rng), u(rng), u(rng)};
    VPERP3(a.data(), b.data(), c.data(), 1.0e-3f, t, ierr);
    // A refused triple defines no axes, so the checks below would have nothing valid to look at.
    if (ierr != 0) continue;
    // Rows of the rotation are orthonormal and right-handed.
    const P3 x{t[0], t[3], t[6]}, y{t[1], t[4], t[7]}, z{t[2], t[5], t[8]};
    EXPECT_NEAR(Dot(x.data(), x.data()), 1, 1e-5f);
    EXPECT_NEAR(Dot(y.data(), y.data()), 1, 1e-5f);
    EXPECT_NEAR(Dot(x.data(), y.data()), 0, 1e-5f);
    // With x and y already unit length and perpendicular, z matching their cross product settles
    // its length, its direction and the right-handedness in one step.
    const P3 xy = Cross(x, y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xy[k], z[k], 1e-5f);
    // P0 is the origin, P1 on the local x axis, P2 in the local x-y plane with y > 0.
    const P3 l0 = ToLocal(t, a), l1 = ToLocal(t, b), l2 = ToLocal(t, c);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(l0[k], 0, 1e-4f);
    const P3 d1 = Minus(b, a);
    EXPECT_NEAR(l1[0], std::sqrt(Dot(d1.data(), d1.data())), 1e-4f);
    EXPECT_NEAR(l1[1], 0, 1e-4f);
    EXPECT_NEAR(l1[2], 0, 1e-4f);
    // The sign matters: turning y and z half a turn about x would also keep P2 in the x-y plane,
    // but with y negative.
    EXPECT_GT(l2[1], 0);
    EXPECT_NEAR(l2[2], 0, 1e-4f);
  }

  struct Bad {
    const char* what;
    P3 p0, p1, p2;
  };
  const Bad bad[] = {
      {"P1 = P0", {1, 1, 1}, {1, 1, 1}, {2, 0, 0}},
      {"P2 = P0", {1, 1, 1}, {2, 0, 0}, {1, 1, 1}},
      {"collinear", {0, 0, 0}, {1, 0, 0}, {-3, 0, 0}},
  };
  for (const Bad& c : bad) {
    // Reset for each case, since the -1 left by the previous one would otherwise satisfy the
    // check.
    ierr = 99;
    VPERP3(c.p0.data(), c.p1.data(), c.p2.data(), 1.0e-6f, t, ierr);
    EXPECT_EQ(ierr, -1) << c.what;
  }
}

}  // namespace
}  // namespace korvel
