// Views of the data box and the 3-D axes on its edges.
#include <cmath>

#include "graphics/kernel/kernel.h"
#include "tests/graphics/plots/surface_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(SurfaceTest, WithoutAViewCallTheViewIsParallelFromOneMinusOneOneAndTheBoxFillsThePlotArea) {
  UnitBox();
  const ThreeDState& t = ThreeD();
  EXPECT_EQ(t.viewKind, 2);
  EXPECT_FALSE(t.perspective);
  // The viewer's direction in data coordinates.
  EXPECT_NEAR(t.eye[0], 0.0f, 1e-6f);
  const float n = std::hypot(t.eye[1], std::hypot(t.eye[2], t.eye[3]));
  EXPECT_NEAR(t.eye[1] / n, 1.0f / std::sqrt(3.0f), 1e-4f);
  EXPECT_NEAR(t.eye[2] / n, -1.0f / std::sqrt(3.0f), 1e-4f);
  EXPECT_NEAR(t.eye[3] / n, 1.0f / std::sqrt(3.0f), 1e-4f);
  // The corners lie in the plot area and touch it on the constraining side.
  float lo[3] = {1, 1, 1}, hi[3] = {0, 0, 0};
  for (int c = 0; c < 8; ++c) {
    std::array<float, 4> p{(c & 1) ? 10.0f : 0.0f, (c & 2) ? 10.0f : 0.0f, (c & 4) ? 10.0f : 0.0f, 1.0f};
    G2VMAT(p, t.view);
    for (std::size_t a = 0; a < 3; ++a) lo[a] = std::fmin(lo[a], p[a] / p[3]), hi[a] = std::fmax(hi[a], p[a] / p[3]);
  }
  int filled = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], 0.15f - 1e-4f);
    EXPECT_LE(hi[a], 0.85f + 1e-4f);
    filled += Near(lo[a], 0.15f) && Near(hi[a], 0.85f);
  }
  EXPECT_GE(filled, 1);
  // Up is up: z rises on the page; the viewer at +x -y sees the corner
  // (10, 0) in front, so the corner (0, 10) lies behind it, higher.
  EXPECT_GT(PageOf(5, 5, 10).y, PageOf(5, 5, 0).y);
  EXPECT_LT(PageOf(0, 0, 0).x, PageOf(10, 0, 0).x);
}

TEST_F(SurfaceTest, ViewAnglesSetTheViewKindAndANegativeDistanceFallsBackToAParallelView) {
  struct Case {
    float a, b, r;
    int32_t kind;
    bool reported;
  } cases[] = {{50, 40, 0, 4, false}, {50, 40, 0.02f, 3, false}, {30, 20, -1, 4, true}};
  for (const Case& c : cases) {
    VUAND(c.a, c.b, c.r);
    EXPECT_EQ(ThreeD().viewKind, c.kind);
    EXPECT_FALSE(ThreeD().viewValid);
    if (c.reported) ExpectReport(11, 2, 724, 3);
  }
  // The parallel view's vector points from azimuth and elevation: A = 0
  // looks along +y, so the viewer stands on the -y side (depth +).
  VUAND(0, 0, 0);
  EXPECT_NEAR(ThreeD().viewVector[0], 0.0f, 1e-3f);
  EXPECT_NEAR(ThreeD().viewVector[2], 1000.0f, 1e-1f);
  UnitBox();
  EXPECT_TRUE(ThreeD().viewValid);
  EXPECT_NEAR(ThreeD().eye[1] / ThreeD().eye[2], 0.0f, 1e-4f);
  EXPECT_LT(ThreeD().eye[2], 0.0f);
  // A perspective view has its viewer at a finite point in front.
  VUAND(0, 0, 0.02f);
  UnitBox();
  EXPECT_TRUE(ThreeD().perspective);
}

TEST_F(SurfaceTest, AZScaleOfTwoDoublesTheHeightBeforeThePageFit) {
  VUAND(0, 0, 0);  // from the front: height on the page is height in data
  UnitBox();
  const float width1 = PageOf(10, 0, 0).x - PageOf(0, 0, 0).x;
  const float height1 = PageOf(0, 0, 10).y - PageOf(0, 0, 0).y;
  VUSCA(2.0f, 3);
  EXPECT_FALSE(ThreeD().viewValid);
  UnitBox();
  const float width2 = PageOf(10, 0, 0).x - PageOf(0, 0, 0).x;
  const float height2 = PageOf(0, 0, 10).y - PageOf(0, 0, 0).y;
  EXPECT_NEAR(height1 / width1, 1.0f, 1e-3f);
  EXPECT_NEAR(height2 / width2, 2.0f, 1e-3f);
  EXPECT_LE(height2, 0.7f + 1e-4f);  // still fits
  ExpectFatal([] { VUSCA(1.0f, 4); }, 11, 3, 725, 2);
}

// The page points of the axis start and of one unit across it.
struct AxisPlace {
  Point start, across;
};
AxisPlace PlaceOf(const CurrentAxisRecord& r) {
  return {{r.frame[12] / r.frame[15], r.frame[13] / r.frame[15]}, {r.frame[4], r.frame[5]}};
}

TEST_F(SurfaceTest, ThreeDAxesSitOnTheBoxEdgesTheViewerSeesAndANegativeAxisTakesTheUpperZ) {
  UnitBox();  // viewer at +x, -y, +z
  struct Case {
    int32_t iax;
    float sign;
    float x, y, z;  // data point at the axis start
  } cases[] = {
      {1, -1.0f, 0, 0, 0},    // x axis in front, at the bottom
      {-1, 1.0f, 0, 10, 10},  // opposite y edge, upper z
      {2, -1.0f, 10, 0, 0},   // y axis on the +x side, in front
      {3, 1.0f, 0, 0, 0},     // z axis at a silhouette corner
  };
  for (const Case& c : cases) {
    AXIS3(c.iax);
    const CurrentAxisRecord& r = Presentation().current;
    EXPECT_EQ(Presentation().axis, std::abs(c.iax));
    EXPECT_EQ(r.sign, c.sign) << c.iax;
    const Point want = PageOf(c.x, c.y, c.z);
    const float along = r.length;
    // The start of the axis and its end one axis length on.
    const AxisPlace at = PlaceOf(r);
    EXPECT_NEAR(at.start.x, want.x, 1e-4f) << c.iax;
    EXPECT_NEAR(at.start.y, want.y, 1e-4f) << c.iax;
    EXPECT_NEAR(std::fabs(along), 10.0f * ThreeD().fit, 1e-4f);
    EXPECT_FALSE(Presentation().standardRotation);
  }
  ExpectFatal([] { AXIS3(0); }, 11, 3, 710, 1);
  ExpectFatal([] { AXIS3(4); }, 11, 3, 710, 1);
}

TEST_F(SurfaceTest, AxisTicksStartAtTheFirstMultipleOfTheStepAndAreDrawn) {
  struct Case {
    float lo, hi, step, first;
    int32_t ticks;
  } cases[] = {{0, 10, 2, 0, 6}, {2.0001f, 10, 2, 2, 5}, {1, 9, 2, 2, 4}, {-3, 3, 2, -2, 3}};
  for (const Case& c : cases) {
    DEFAX(c.lo, c.hi, c.step, 1);
    UnitBox();
    Clear();
    AXIS3(1);
    const CurrentAxisRecord& r = Presentation().current;
    EXPECT_NEAR(r.t0, c.first, 1e-4f) << c.lo;
    EXPECT_EQ(r.ticks, c.ticks) << c.lo;
    // The axis line and one stroke per tick.
    const Drawing d = Drawn();
    int32_t strokes = 0;
    for (const Polyline& l : d.lines) strokes += static_cast<int32_t>(l.points.size()) - 1;
    EXPECT_EQ(strokes, 1 + c.ticks) << c.lo;
  }
}

}  // namespace
}  // namespace korvel::plotstest

namespace korvel::plotstest {
namespace {

TEST_F(SurfaceTest, APerspectiveViewerStandsAtTheViewingDistanceInTheViewDirection) {
  VUAND(30.0f, 20.0f, 0.02f);
  UnitBox();
  const ThreeDState& t = ThreeD();
  ASSERT_TRUE(t.perspective);
  ASSERT_NE(t.eye[0], 0.0f);
  const float x = t.eye[1] / t.eye[0] - 5.0f, y = t.eye[2] / t.eye[0] - 5.0f, z = t.eye[3] / t.eye[0] - 5.0f;
  const float a = 30.0f * 0.017453292f, b = 20.0f * 0.017453292f;
  const float d = std::hypot(x, std::hypot(y, z));
  EXPECT_NEAR(d, 50.0f, 0.5f);
  EXPECT_NEAR(x / d, std::sin(a) * std::cos(b), 1e-3f);
  EXPECT_NEAR(y / d, -std::cos(a) * std::cos(b), 1e-3f);
  EXPECT_NEAR(z / d, std::sin(b), 1e-3f);
  // Seen from there, the near top corner of a rising surface is in sight.
  const std::vector<float> z2 = Matrix(3, 3, [](int32_t i, int32_t j) { return static_cast<float>(i + j - 2) * 2.5f; });
  EXPECT_EQ(G7VISI(z2, 3, 10.0f, 0.0f, 5.0f), 1);
}

}  // namespace
}  // namespace korvel::plotstest
