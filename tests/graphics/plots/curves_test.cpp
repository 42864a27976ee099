// Curves, markers, bars, rectangles and legend entries.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

constexpr float kMissing = 1.0e30f;

TEST_F(PlotsTest, ACurveBreaksAtAMissingPointAndEndsAtTheAxisEnd) {
  StandardAxes();
  const std::vector<float> x{0.0f, 2.0f, 4.0f, 6.0f, 8.0f}, y{0.0f, 20.0f, kMissing, 60.0f, 80.0f};
  PLOTAB(x, y, 5, 1);
  const Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 2u);
  ASSERT_EQ(d.lines[0].points.size(), 2u);
  ASSERT_EQ(d.lines[1].points.size(), 2u);
  EXPECT_TRUE(Near(d.lines[0].points[0].x, 0.15f) && Near(d.lines[0].points[1].y, 0.29f));
  EXPECT_TRUE(Near(d.lines[1].points[0].x, 0.57f) && Near(d.lines[1].points[0].y, 0.57f));
  EXPECT_TRUE(Near(d.lines[1].points[1].x, 0.71f) && Near(d.lines[1].points[1].y, 0.71f));
  // The pen waits at the right end of the x axis for a legend entry.
  EXPECT_TRUE(Near(Presentation().penX, 0.85f) && Near(Presentation().penY, 0.71f));
  // A curve whose table is shorter than N stops at its end.
  Clear();
  PLOTAB(std::span<const float>(x).first(2), y, 5, 1);
  EXPECT_EQ(Drawn().lines.size(), 1u);
}

TEST_F(PlotsTest, MarkersAreDrawnFromTheMarkerFont) {
  StandardAxes();
  const std::vector<float> x{5.0f}, y{50.0f};
  const float size = 3.0f * kMillimetre;  // the kernel has no marker size: 3 mm
  struct Case {
    int32_t imark;
    std::size_t outlines;  // polylines that are not hatch lines
    std::size_t points;    // points of the first outline
    bool hatched;
    float halfWidth;  // of the first outline, grid units / 80 of the size
  };
  const Case cases[] = {
      {3, 2, 2, false, 0.0f},    // a plus: two open strokes
      {43, 1, 5, true, 40.0f},   // a flat diamond, filled
      {105, 1, 5, true, 40.0f},  // a square, filled
      {95, 1, 5, false, 20.0f},  // past 89: marker 0
      {-1, 1, 5, false, 20.0f},  // a caller's marker: none defined, marker 0
      {8, 4, 2, false, 40.0f},   // a plus and a cross
  };
  for (const Case& c : cases) {
    Clear();
    PLOMAR(x, y, 1, c.imark);
    const Drawing d = Drawn();
    std::vector<Polyline> outlines, hatches;
    for (const Polyline& l : d.lines) {
      const bool level = l.points.size() == 2 && Near(l.points[0].y, l.points[1].y, 1e-6f);
      (c.hatched && level && outlines.empty() ? hatches : outlines).push_back(l);
    }
    EXPECT_EQ(outlines.size(), c.outlines) << c.imark;
    EXPECT_EQ(!hatches.empty(), c.hatched) << c.imark;
    ASSERT_FALSE(outlines.empty());
    EXPECT_EQ(outlines[0].points.size(), c.points) << c.imark;
    float right = 0.0f;
    for (const Polyline& l : outlines) {
      for (const Point& p : l.points) right = std::max(right, p.x - 0.5f);
    }
    if (c.imark != 3) {
      EXPECT_TRUE(Near(right, c.halfWidth / 80.0f * size, 1e-5f)) << c.imark;
    }
    for (const Polyline& h : hatches) {
      EXPECT_TRUE(h.points[0].y >= 0.5f - size / 2 && h.points[0].y <= 0.5f + size / 2);
    }
  }
  // The plus of marker 3 spans the marker size up and across.
  Clear();
  PLOMAR(x, y, 1, 3);
  const Drawing d = Drawn();
  EXPECT_TRUE(Near(d.lines[0].points[0].y, 0.5f - size / 2.0f) && Near(d.lines[0].points[1].y, 0.5f + size / 2.0f));
  EXPECT_TRUE(Near(d.lines[1].points[0].x, 0.5f - size / 2.0f) && Near(d.lines[1].points[1].x, 0.5f + size / 2.0f));
  // The hatch lines of a filled marker are 0.3 mm apart.
  Clear();
  PLOMAR(x, y, 1, 105);
  const Drawing filled = Drawn();
  ASSERT_GE(filled.lines.size(), 3u);
  EXPECT_TRUE(Near(filled.lines[1].points[0].y - filled.lines[0].points[0].y, 0.3f * kMillimetre, 1e-6f));
}

TEST_F(PlotsTest, BarsAreOutlinedHatchedOrFilled) {
  StandardAxes();
  const std::vector<float> pos{2.0f, 4.0f, 6.0f}, base{0.0f, 0.0f, 10.0f}, value{40.0f, kMissing, 10.0f};
  PLOBAR(pos, base, value, 3, 1.0f, 1);
  Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 2u);  // the missing bar is not drawn; the flat one is
  ASSERT_EQ(d.lines[0].points.size(), 5u);
  // From the corner at the right of the base, round to it again.
  EXPECT_TRUE(Near(d.lines[0].points[0].x, 0.325f) && Near(d.lines[0].points[0].y, 0.15f));
  EXPECT_TRUE(Near(d.lines[0].points[1].x, 0.255f) && Near(d.lines[0].points[2].y, 0.43f));
  EXPECT_TRUE(Near(d.lines[1].points[0].y, d.lines[1].points[2].y));

  // Filled bars: style 1 is not outlined, another style is.
  for (int32_t style : {1, 2}) {
    Clear();
    FILBAR(pos, base, value, 1, 1.0f, style, 1);
    d = Drawn();
    ASSERT_EQ(d.fills.size(), 1u);
    EXPECT_EQ(d.fills[0].style, style);
    EXPECT_EQ(d.lines.size(), style == 1 ? 0u : 1u);
  }

  // Horizontal bars hatched at 45 degrees get lines at 135 degrees, 2 mm
  // apart, inside the bar.
  Clear();
  const std::vector<float> along{4.0f};
  HACBAR(pos, base, along, 1, 10.0f, 45.0f, 2);
  d = Drawn();
  ASSERT_GE(d.lines.size(), 3u);
  const Polyline& outline = d.lines.back();
  float xlo = 1, xhi = 0, ylo = 1, yhi = 0;
  for (const Point& p : outline.points) {
    xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  }
  EXPECT_TRUE(Near(xlo, 0.15f) && Near(xhi, 0.15f + 0.7f * 0.4f));  // the value along x
  EXPECT_TRUE(Near(yhi - ylo, 0.07f));                              // 10 units of the y axis wide
  for (std::size_t i = 0; i + 1 < d.lines.size(); ++i) {
    const Polyline& h = d.lines[i];
    const float angle = std::atan2(h.points[1].y - h.points[0].y, h.points[1].x - h.points[0].x) * 57.29578f;
    EXPECT_TRUE(Near(std::fmod(angle + 360.0f, 180.0f), 135.0f, 0.01f)) << angle;
    for (const Point& p : h.points) {
      EXPECT_TRUE(p.x >= xlo - 1e-5f && p.x <= xhi + 1e-5f && p.y >= ylo - 1e-5f && p.y <= yhi + 1e-5f);
    }
  }
  // A direction other than 1 or 2 is refused.
  EXPECT_EXIT(PLOBAR(pos, base, value, 1, 1.0f, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[4], graphicstest::ReportLines(0, 0, 0, 0, 6, 0)[4]);
}

TEST_F(PlotsTest, RectanglesStartAtTheMiddleOfTheirLowerSide) {
  PLOREC(0.2f, 0.4f, 0.1f, 0.3f, 2);
  const Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 1u);
  ASSERT_EQ(d.lines[0].points.size(), 6u);
  EXPECT_EQ(d.lines[0].lineType, 2);
  EXPECT_TRUE(Near(d.lines[0].points[0].x, 0.3f) && Near(d.lines[0].points[5].x, 0.3f));
  Clear();
  PLOREC(0.2f, 0.4f, 0.1f, 0.3f, 0);
  EXPECT_TRUE(Drawn().lines.empty());
}

TEST_F(PlotsTest, LegendEntriesStackDownwardByTheirLinesAndAHalf) {
  SOFCHA(0);
  const float w = 0.0125f, h = 0.025f;
  LINE(0.5f, 0.8f, 0);
  TABLEG(1, 3, "first");
  TABLEG(2, -1, "second");
  TABLEG(1, 0, "two*Nlines");
  FILLEG(0.0f, 2, "filled");
  const Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 5u);  // the two-line text is two runs
  EXPECT_TRUE(Near(d.texts[0].at.x, 0.5f + 4.0f * w) && Near(d.texts[0].at.y, 0.8f));
  EXPECT_TRUE(Near(d.texts[1].at.y, 0.8f - 1.5f * h));
  EXPECT_TRUE(Near(d.texts[2].at.y, 0.8f - 3.0f * h));
  EXPECT_TRUE(Near(d.texts[4].at.y, 0.8f - 5.5f * h));  // after two lines and a half
  EXPECT_TRUE(Near(d.texts[4].at.x, 0.5f + 4.0f * w));  // 2 x the box size of 2 w
  // The line sample of the second entry at half a character width up.
  bool sample = false;
  for (const Polyline& l : d.lines) {
    if (l.lineType == 2) {
      sample = true;
      EXPECT_TRUE(Near(l.points[0].x, 0.5f + w) && Near(l.points[1].x, 0.5f + 3.0f * w));
      EXPECT_TRUE(Near(l.points[0].y, 0.8f - 1.5f * h + w / 2.0f));
    }
  }
  EXPECT_TRUE(sample);
  // The filled box twice the character width wide and one high.
  ASSERT_EQ(d.fills.size(), 1u);
  float xlo = 1, xhi = 0, ylo = 1, yhi = 0;
  for (const Point& p : d.fills[0].points) {
    xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  }
  EXPECT_TRUE(Near(xhi - xlo, 2.0f * w) && Near(yhi - ylo, w));
  EXPECT_TRUE(Near(xlo, 0.5f + w));
}

TEST_F(PlotsTest, BarLegendBoxesAreHatchedAtTheirAngle) {
  SOFCHA(0);
  LINE(0.5f, 0.8f, 0);
  BARLEG(0.04f, 90.0f, "hatched");
  const Drawing d = Drawn();
  std::size_t vertical = 0;
  for (const Polyline& l : d.lines) {
    if (l.points.size() == 2 && Near(l.points[0].x, l.points[1].x, 1e-6f)) {
      ++vertical;
      EXPECT_TRUE(l.points[0].x >= 0.52f - 1e-5f && l.points[0].x <= 0.56f + 1e-5f);
    }
  }
  EXPECT_EQ(vertical, 5u);  // 0.04 wide, 2 mm = 0.01 apart, from the centre
}

}  // namespace
}  // namespace korvel::plotstest
