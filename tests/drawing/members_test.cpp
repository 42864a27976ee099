// Members: the spacing along them, the facet and segment counts of tubes,
// the reference axis of the tube's frame, the section centre of an outline,
// and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/members.h"
#include "tests/drawing/drawing_fixture.h"

namespace korvel::drawingtest {
namespace {

using drawing::Items;

class Members : public DrawingTest {};

TEST_F(Members, TheSpacingCrowdsSegmentsTowardsTheEndsOfLongMembersOnly) {
  struct Case {
    float a, b, t, position;
  };
  for (const Case& c : {Case{10, 1, 0.45f, 2}, Case{10, 1, 0.5f, 5}, Case{10, 1, 0.55f, 8}, Case{10, 1, 1, 10},
                        Case{2, 1, 0.25f, 0.5f}, Case{2, 1, 0.5f, 1}, Case{2, 1, 0.8f, 1.6f},
                        // rho 4.5: f = 0.7 - 4.5 / 12 = 0.325, continuous between the limits
                        Case{4.5f, 1, 0.45f, 4.5f * 0.325f}}) {
    float size = c.b;
    SKWSCL(0, c.a, size);
    float at = -1;
    SKWSCL(1, c.t, at);
    EXPECT_NEAR(at, c.position, 1e-5) << c.a << "/" << c.b << " at " << c.t;
  }
}

TEST_F(Members, TubeCountsFollowTheSizeOnTheScreenAndTheFineness) {
  // Before the hidden display was ever on: 7 facets, 1 segment.
  Collect();
  const std::array<float, 2> x{1, 9}, y{5, 5}, z{5, 5};
  int32_t status = 9;
  SKDTUB(3, x, y, z, 0.5f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().count, 7) << "seven quadrilaterals";
  SKWFRE();
  Items().pickState = 0;

  SKBHID("ON", 1.0f, status);
  const float w = std::hypot(10.0f, 10.0f);
  const drawing::TubeCounts c = drawing::TubeCountsFor(0.01f * w, 0.4f * w);
  EXPECT_EQ(c.facets, 20);
  EXPECT_EQ(c.segments, 30);
  const drawing::TubeCounts big = drawing::TubeCountsFor(10 * w, 10 * w);
  EXPECT_EQ(big.facets, 250);
  EXPECT_EQ(big.segments, 150);
}

TEST_F(Members, TheTubeFrameTakesTheAxisOfTheSmallestComponentAsReference) {
  struct Case {
    std::array<float, 3> d;
    std::array<double, 3> u;  // the first cross vector
  };
  const double r2 = 1 / std::sqrt(2.0), r5 = 1 / std::sqrt(5.0);
  for (const Case& c : {Case{{0, 0, 1}, {0, 1, 0}},            // along z: x
                        Case{{1, 0, 0}, {0, 0, 1}},            // along x: y
                        Case{{1, 1, 0}, {r2, -r2, 0}},         // 45 degrees in x-y: z
                        Case{{1, 1, 2}, {0, 2 * r5, -r5}}}) {  // |dx| = |dy| below |dz|: x
    SKWFRE();
    Collect();
    const std::array<float, 2> x{5, 5 + c.d[0]}, y{5, 5 + c.d[1]}, z{5, 5 + c.d[2]};
    int32_t status = 9;
    SKDTUB(1, x, y, z, 0.5f, status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(Items().count, 0);
    // The first corner of the first quadrilateral: point 1 + R u.
    const drawing::Item first = drawing::DecodeItem(Items().pointers[0]);
    EXPECT_NEAR(first.x[0], 5 + 0.5 * c.u[0], 1e-5) << c.d[0] << c.d[1] << c.d[2];
    EXPECT_NEAR(first.y[0], 5 + 0.5 * c.u[1], 1e-5) << c.d[0] << c.d[1] << c.d[2];
    EXPECT_NEAR(first.z[0], 5 + 0.5 * c.u[2], 1e-5) << c.d[0] << c.d[1] << c.d[2];
  }
}

TEST_F(Members, ATaperedTubeNarrowsAlongItsAxisAndRefusalsDrawNothing) {
  Collect();
  const std::array<float, 2> x{5, 5}, y{5, 5}, z{2, 8};
  int32_t status = 9;
  SKDTUC(1, x, y, z, 1.0f, 0.5f, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(Items().count, 7);
  const drawing::Item q = drawing::DecodeItem(Items().pointers[0]);
  EXPECT_NEAR(std::hypot(q.x[0] - 5, q.y[0] - 5), 1.0, 1e-5) << "radius 1 at point 1";
  EXPECT_NEAR(std::hypot(q.x[2] - 5, q.y[2] - 5), 0.5, 1e-5) << "radius 0.5 at point 2";
  EXPECT_NEAR(q.z[2], 8, 1e-5);

  SKWFRE();
  Collect();
  struct Refusal {
    std::array<float, 2> z;
    float r1, r2;
    int32_t status;
  };
  for (const Refusal& r : {Refusal{{5, 5}, 1, 1, -2}, Refusal{{2, 8}, 0, 1, -3}, Refusal{{2, 8}, 1, -1, -3}}) {
    SKDTUC(1, x, y, r.z, r.r1, r.r2, status);
    EXPECT_EQ(status, r.status);
    SKDTUB(1, x, y, r.z, r.r2 > 0 ? r.r1 : r.r2, status);
    EXPECT_EQ(status, r.status);
  }
  EXPECT_EQ(Items().count, 0);
  // A tube wholly outside the window is not drawn and is no refusal.
  const std::array<float, 2> far{50, 60};
  SKDTUB(1, far, y, z, 0.5f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().count, 0);
}

TEST_F(Members, ASectionOutlineIsCentredOnItsWeightedMiddleAndSkipsZeroLengthSegments) {
  Collect();
  // An L of legs 1 from the origin along y and z, and a segment of no length.
  const std::array<float, 6> ys{0, 1, 0, 0, 0.5f, 0.5f}, zs{0, 0, 0, 1, 0.5f, 0.5f};
  const std::array<float, 3> wt{1, 1, 1};
  const std::array<float, 2> x{2, 8}, y{5, 5}, z{5, 5};
  const std::array<float, 3> v{0, 0, 1};
  int32_t status = 9;
  SKDSEC(4, x, y, z, v, 3, ys, zs, wt, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(Items().count, 4) << "two legs of two steps each";
  const drawing::Item q = drawing::DecodeItem(Items().pointers[0]);
  // (0, y1 - 0.25, z1 - 0.25) on the frame: along x, section y along world y.
  EXPECT_NEAR(q.x[0], 2, 1e-5);
  EXPECT_NEAR(q.y[0], 5 - 0.25, 1e-5);
  EXPECT_NEAR(q.z[0], 5 - 0.25, 1e-5);
  EXPECT_EQ(q.pickId, 4);

  const std::array<float, 3> none{0, 0, 0};
  SKDSEC(4, x, y, z, v, 3, ys, zs, none, status);
  EXPECT_EQ(status, -4) << "no weighted length, no centre";
  EXPECT_EQ(Items().count, 4);
}

}  // namespace
}  // namespace korvel::drawingtest
