// Hatching of polygons with holes, cross-hatching and repeated lines.
#include <algorithm>

#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

// A square 0.2 to 0.6 with a square hole 0.3 to 0.5.
std::array<float, 8> kX{0.2f, 0.6f, 0.6f, 0.2f, 0.3f, 0.5f, 0.5f, 0.3f};
std::array<float, 8> kY{0.2f, 0.2f, 0.6f, 0.6f, 0.3f, 0.3f, 0.5f, 0.5f};

TEST_F(PlotsTest, HatchLinesStopAtHolesAndRepeatAsAsked) {
  const std::array<int32_t, 1> hole{5};
  std::array<float, 8> x = kX, y = kY;
  EXPECT_EQ(G6HATC(x, y, 8, hole, 1, 0.425f, 0.425f, 0.05f, 0.0f, 1), 0);
  EXPECT_EQ(x, kX);  // the points are given back as they were
  Drawing d = Drawn();
  // Scan lines at 0.425 + k 0.05 from 0.2 to 0.6: 8; those through the hole
  // (0.325 to 0.475) are cut in two.
  ASSERT_EQ(d.lines.size(), 12u);
  for (const Polyline& l : d.lines) {
    ASSERT_EQ(l.points.size(), 2u);
    EXPECT_TRUE(Near(l.points[0].y, l.points[1].y));
    const float y0 = l.points[0].y, xa = std::min(l.points[0].x, l.points[1].x),
                xb = std::max(l.points[0].x, l.points[1].x);
    if (y0 > 0.3f - 1e-4f && y0 < 0.5f + 1e-4f) {
      EXPECT_TRUE(xb <= 0.3f + 1e-4f || xa >= 0.5f - 1e-4f) << y0;
    }
  }
  // Consecutive scan lines run in opposite directions.
  EXPECT_LT(d.lines[0].points[0].x, d.lines[0].points[1].x);
  EXPECT_GT(d.lines[1].points[0].x, d.lines[1].points[1].x);

  // Cross-hatching adds the lines at right angles; three lines a stroke
  // over half the spacing triple each direction.
  HACREP(1, 0.0f, 1, 0.0f);
  Clear();
  G6HATC(x, y, 8, hole, 1, 0.425f, 0.425f, 0.05f, 0.0f, 1);
  d = Drawn();
  EXPECT_EQ(d.lines.size(), 24u);
  HACREP(3, 0.5f, 0, 0.0f);
  Clear();
  G6HATC(x, y, 4, hole, 0, 0.425f, 0.425f, 0.05f, 0.0f, 1);  // the outer square alone
  d = Drawn();
  std::vector<float> levels;
  for (const Polyline& l : d.lines) levels.push_back(l.points[0].y);
  std::sort(levels.begin(), levels.end());
  ASSERT_GE(levels.size(), 3u);
  EXPECT_TRUE(Near(levels[1] - levels[0], 0.0125f));  // offsets -0.0125, 0, 0.0125
  EXPECT_EQ(Presentation().hatchBand, 0.5f);
  EXPECT_EXIT(HACREP(0, 0.0f, 0, 0.0f), ::testing::ExitedWithCode(1), "");

  HACREP(1, 0.0f, 0, 0.0f);
  // No spacing: nothing drawn, nothing hangs.
  EXPECT_EQ(G6HATC(x, y, 4, hole, 0, 0.4f, 0.4f, 0.0f, 0.0f, 1), 0);
}

}  // namespace
}  // namespace korvel::plotstest
