// Matrix surfaces: the data box from the heights, node visibility along the
// line of sight, and segments cut where their visibility changes.
#include <cmath>

#include "graphics/kernel/transform.h"
#include "tests/graphics/plots/surface_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(SurfaceTest, AFlatSurfaceStillGetsAZRange) {
  struct Case {
    float h, xmax;
  } cases[] = {{2.0f, 10.0f}, {0.0f, 10.0f}, {-3.0f, 1.0f}, {5000.0f, 2.0f}};
  for (const Case& c : cases) {
    const std::vector<float> z(16, c.h);
    std::vector<int32_t> w(4, 0);
    PLOMA3(z, 4, 4, 0.0f, c.xmax, 0.0f, 1.0f, w, 4);
    float lo = 0, hi = 0, step = 0;
    NICLAB(c.h, std::fmax(c.h * 1.001f, c.h + 0.001f * c.xmax), 5, lo, hi, step);
    EXPECT_EQ(ThreeD().zlo, lo) << c.h;
    EXPECT_EQ(ThreeD().zhi, hi) << c.h;
    EXPECT_LT(ThreeD().zlo, ThreeD().zhi) << c.h;
    EXPECT_LE(ThreeD().zlo, c.h);
    EXPECT_GE(ThreeD().zhi, c.h);
    EXPECT_EQ(ThreeD().base, ThreeD().zlo);
  }
}

TEST_F(SurfaceTest, NodesBehindASpikeAreHiddenAndNodesInFrontAreSeen) {
  // A plane at 0 over 0..10 with a spike of 10 at (5, 5); the viewer is at
  // +x, -y, above.
  const std::vector<float> z = Matrix(11, 11, [](int32_t i, int32_t j) { return i == 6 && j == 6 ? 10.0f : 0.0f; });
  std::vector<int32_t> w(8, 0);
  PLOMA3(z, 11, 11, 0.0f, 10.0f, 0.0f, 10.0f, w, 8);
  struct Case {
    int32_t i, j, code;
  } cases[] = {{5, 7, 0}, {4, 8, 0}, {7, 5, 1}, {1, 1, 1}, {11, 11, 1}, {6, 6, 1}};
  for (const Case& c : cases) EXPECT_EQ(G7GETC(w, c.i, c.j), c.code) << c.i << "," << c.j;
  // A point under the plane near its front corner looks out below it.
  EXPECT_EQ(G7VISI(z, 11, 9.5f, 0.5f, -2.0f), 2);
  EXPECT_EQ(G7VISI(z, 11, 5.0f, 5.0f, -0.5f), 0);
  // Outside the grid and seeing nothing in the way: from above.
  EXPECT_EQ(G7VISI(z, 11, 12.0f, -2.0f, 0.0f), 1);
}

TEST_F(SurfaceTest, ASegmentFromBelowToAboveLosesItsHiddenMiddle) {
  DEFAX(-1.0f, 1.0f, 0.5f, 3);
  const std::vector<float> z(121, 0.0f);
  std::vector<int32_t> w(8, 0);
  PLOMA3(z, 11, 11, 0.0f, 10.0f, 0.0f, 10.0f, w, 8);
  Clear();
  const Point from = PageOf(9.5f, 0.5f, -0.5f), to = PageOf(0.5f, 9.5f, 0.5f);
  ASSERT_EQ(G7VISI(z, 11, 9.5f, 0.5f, -0.5f), 2);
  ASSERT_EQ(G7VISI(z, 11, 0.5f, 9.5f, 0.5f), 1);
  BGNTRN();
  MODTRN(0);
  COMP(ThreeD().view);
  G7DRAW(z, 11, w, 9.5f, 0.5f, -0.5f, 0, 0, 0);
  G7DRAW(z, 11, w, 0.5f, 9.5f, 0.5f, 0, 0, 1);
  ENDTRN();
  const Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 2u);
  const Point a = d.lines[0].points.front(), b = d.lines[0].points.back();
  const Point c = d.lines[1].points.front(), e = d.lines[1].points.back();
  EXPECT_TRUE(Near(a.x, from.x) && Near(a.y, from.y));
  EXPECT_TRUE(Near(e.x, to.x) && Near(e.y, to.y));
  // The hidden middle: the gap runs along the segment between the parts.
  const float whole = std::hypot(to.x - from.x, to.y - from.y);
  const float gap = std::hypot(c.x - b.x, c.y - b.y);
  EXPECT_GT(gap, 0.05f * whole);
  EXPECT_LT(std::hypot(b.x - from.x, b.y - from.y), std::hypot(c.x - from.x, c.y - from.y));
}

TEST_F(SurfaceTest, AHoleIsDrawnAtTheBaseHeightWithDropsFromItsNeighbours) {
  const float missing = 1.0e30f;
  const std::vector<float> z =
      Matrix(3, 3, [&](int32_t i, int32_t j) { return i == 2 && j == 2 ? missing : 4.5f + static_cast<float>(i); });
  VUAND(0.0f, 80.0f, 0.0f);  // from above, so that the drops are in sight
  DEFAX(0.0f, 10.0f, 2.0f, 3);
  std::vector<int32_t> w(1, 0);
  PLOMA3(z, 3, 3, 0.0f, 2.0f, 0.0f, 2.0f, w, 1);
  const Drawing d = Drawn();
  const float base = ThreeD().base;
  EXPECT_LT(base, 5.0f);
  // The hole's node at the base height is reached, and the drop from its
  // left neighbour: (0, 1) high and low (drawn up or down by the line's
  // direction).
  const Point hole = PageOf(1, 1, base), top = PageOf(0, 1, 5.5f), foot = PageOf(0, 1, base);
  bool holeSeen = false, dropSeen = false;
  for (const Polyline& l : d.lines)
    for (std::size_t k = 0; k < l.points.size(); ++k) {
      holeSeen = holeSeen || (Near(l.points[k].x, hole.x) && Near(l.points[k].y, hole.y));
      if (k == 0) continue;
      const Point p = l.points[k - 1], q = l.points[k];
      const bool down = Near(p.x, top.x) && Near(p.y, top.y) && Near(q.x, foot.x) && Near(q.y, foot.y);
      const bool up = Near(q.x, top.x) && Near(q.y, top.y) && Near(p.x, foot.x) && Near(p.y, foot.y);
      dropSeen = dropSeen || down || up;
    }
  EXPECT_TRUE(holeSeen);
  EXPECT_TRUE(dropSeen);
}

TEST_F(SurfaceTest, BadSurfaceArgumentsAreRefused) {
  static const std::vector<float> z(16, 1.0f);
  static std::vector<int32_t> w(4, 0);
  ExpectFatal([] { PLOMA3(z, 1, 4, 0, 1, 0, 1, w, 4); }, 11, 3, 700, 2);
  ExpectFatal([] { PLOMA3(z, 4, 1001, 0, 1, 0, 1, w, 4); }, 11, 3, 700, 3);
  ExpectFatal([] { PLOMA3(z, 4, 4, 1, 1, 0, 1, w, 4); }, 11, 4, 700, 4);
  ExpectFatal([] { PLOMA3(z, 4, 4, 0, 1, 2, 1, w, 4); }, 11, 4, 700, 6);
  ExpectFatal([] { PLOMA3(z, 4, 4, 0, 1, 0, 1, w, 0); }, 71, 4, 700, 9);
  // A matrix shorter than NX x NY is refused before it is read.
  ExpectFatal([] { PLOMA3(std::span<const float>(z).first(8), 4, 4, 0, 1, 0, 1, w, 4); }, 71, 4, 700, 1);
}

}  // namespace
}  // namespace korvel::plotstest
