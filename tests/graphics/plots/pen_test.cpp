// Polylines, sector polygons and arrows in page coordinates.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, PolylinesMoveToTheirFirstPointAndCloseWhenAsked) {
  const float x[3] = {0.1f, 0.5f, 0.5f}, y[3] = {0.1f, 0.1f, 0.4f};
  G6PLIN(x, y, 2, true, 3);
  Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0].lineType, 3);
  ASSERT_EQ(d.lines[0].points.size(), 3u);  // there and back
  EXPECT_TRUE(Near(d.lines[0].points[2].x, 0.1f));
  Clear();
  G6PLIN(x, y, 3, true, 1);
  d = Drawn();
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0].points.size(), 4u);
  Clear();
  G6PLIN(x, y, 1, false, 1);  // a move only
  EXPECT_TRUE(Drawn().lines.empty());
  EXPECT_EQ(Presentation().penX, 0.1f);
  G6PEN(0.7f, 0.7f, -1);  // nothing at all
  EXPECT_EQ(Presentation().penX, 0.1f);
  EXPECT_EQ(G6BLNK(x, y, 3, 0), 1);
}

TEST_F(PlotsTest, SectorPolygonsFollowTheKernelsCircleApproximation) {
  Kernel().circleData[0] = 36;
  std::array<float, 80> x{}, y{};
  int32_t n = 0;
  G6ARCP(0.5f, 0.5f, 0.2f, 0.0f, 1.5707964f, 80, x.data(), y.data(), n);
  ASSERT_EQ(n, 10);  // 9 arc points and the centre
  EXPECT_TRUE(Near(x[0], 0.7f) && Near(y[0], 0.5f));
  EXPECT_TRUE(Near(x[8], 0.5f) && Near(y[8], 0.7f));
  EXPECT_TRUE(Near(x[9], 0.5f) && Near(y[9], 0.5f));
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Near(std::hypot(x[i] - 0.5f, y[i] - 0.5f), 0.2f)) << i;
  // A tiny span still makes three arc points; the array bound is kept.
  G6ARCP(0.5f, 0.5f, 0.2f, 0.0f, 0.001f, 80, x.data(), y.data(), n);
  EXPECT_EQ(n, 4);
  G6ARCP(0.5f, 0.5f, 0.2f, 0.0f, 6.2831853f, 20, x.data(), y.data(), n);
  EXPECT_EQ(n, 20);
  // Without a fixed count the chord tolerance decides, at least 7 a circle.
  Kernel().circleData[0] = 1;
  G6ARCP(0.5f, 0.5f, 0.2f, 0.0f, 6.2831853f, 80, x.data(), y.data(), n);
  EXPECT_EQ(n, 59);
  G6ARCP(0.5f, 0.5f, 0.0002f, 0.0f, 6.2831853f, 80, x.data(), y.data(), n);
  EXPECT_EQ(n, 8);
}

TEST_F(PlotsTest, ArrowsHaveAHeadOfCharacterHeightsAndAShaft) {
  CSIZES(0.01f, 0.02f);
  PLARRW(0.1f, 0.5f, 0.5f, 0.5f, 2.0f, 1.0f, false);
  Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 2u);
  // The head: tip, then the two base corners 0.04 back, 0.02 either side.
  ASSERT_EQ(d.lines[0].points.size(), 4u);
  EXPECT_TRUE(Near(d.lines[0].points[0].x, 0.5f));
  EXPECT_TRUE(Near(d.lines[0].points[1].x, 0.46f) && Near(d.lines[0].points[1].y, 0.52f));
  EXPECT_TRUE(Near(d.lines[0].points[2].x, 0.46f) && Near(d.lines[0].points[2].y, 0.48f));
  // The shaft from the head's base back to the start.
  ASSERT_EQ(d.lines[1].points.size(), 2u);
  EXPECT_TRUE(Near(d.lines[1].points[1].x, 0.1f));

  // A head longer than the arrow: only the head, its base at the start.
  Clear();
  PLARRW(0.1f, 0.5f, 0.12f, 0.5f, 2.0f, 1.0f, false);
  d = Drawn();
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_TRUE(Near(d.lines[0].points[1].x, 0.1f));

  // A filled head is hatched along the arrow 0.3 mm apart.
  Clear();
  PLARRW(0.1f, 0.5f, 0.5f, 0.5f, 2.0f, 1.0f, true);
  d = Drawn();
  const std::size_t hatches = d.lines.size() - 2;
  EXPECT_EQ(hatches, static_cast<std::size_t>(std::ceil(0.04f / (0.3f * kMillimetre))) - 1);
  for (std::size_t i = 0; i < hatches; ++i) {
    const Polyline& l = d.lines[i];
    ASSERT_EQ(l.points.size(), 2u);
    EXPECT_TRUE(Near(l.points[0].y, l.points[1].y));  // parallel to the arrow
    EXPECT_TRUE(Near(l.points[0].x, 0.46f));          // from the base line
    EXPECT_LE(l.points[1].x, 0.5f + 1e-5f);
  }
}

}  // namespace
}  // namespace korvel::plotstest
