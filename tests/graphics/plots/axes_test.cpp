// Axis lines and ticks, labels (placed, turned, centred between ticks),
// titles, axes next to previous ones, grids and the errors of annotation.
#include <cmath>

#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

// The default character height and its half, the tick length.
constexpr float kHeight = 0.025f;

// The middle of a level text as the kernel measures it.
float VisualMiddle(const Text& t) {
  float width = 0.0f;
  int32_t lines = 0;
  DATCXC(t.text, width, lines);
  return t.at.x + 0.5f * width;
}

TEST_F(PlotsTest, AxesAreDrawnOnTheirPageEdgeWithTicksOutward) {
  StandardAxes();
  struct Case {
    int32_t iax;
    Point from, to;
    Point tickOut;  // the direction ticks take
  };
  const Case cases[] = {
      {1, {0.15f, 0.15f}, {0.85f, 0.15f}, {0.0f, -1.0f}},
      {-1, {0.15f, 0.85f}, {0.85f, 0.85f}, {0.0f, 1.0f}},
      {2, {0.15f, 0.15f}, {0.15f, 0.85f}, {-1.0f, 0.0f}},
      {-2, {0.85f, 0.15f}, {0.85f, 0.85f}, {1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Clear();
    AXIS(1, c.iax);
    const Drawing d = Drawn();
    ASSERT_EQ(d.lines.size(), 7u) << c.iax;  // the line and 6 ticks
    const Polyline& line = d.lines[0];
    EXPECT_TRUE(Near(line.points[0].x, c.from.x) && Near(line.points[0].y, c.from.y)) << c.iax;
    EXPECT_TRUE(Near(line.points[1].x, c.to.x) && Near(line.points[1].y, c.to.y)) << c.iax;
    for (int i = 0; i < 6; ++i) {
      const Polyline& tick = d.lines[static_cast<std::size_t>(1 + i)];
      const float along = 0.14f * static_cast<float>(i);
      const Point start{c.from.x + (c.to.x - c.from.x) / 0.7f * along, c.from.y + (c.to.y - c.from.y) / 0.7f * along};
      EXPECT_TRUE(Near(tick.points[0].x, start.x) && Near(tick.points[0].y, start.y)) << c.iax << " " << i;
      EXPECT_TRUE(Near(tick.points[1].x, start.x + c.tickOut.x * kHeight / 2.0f)) << c.iax << " " << i;
      EXPECT_TRUE(Near(tick.points[1].y, start.y + c.tickOut.y * kHeight / 2.0f)) << c.iax << " " << i;
    }
    EXPECT_TRUE(Near(std::fabs(Presentation().current.offset), kHeight / 2.0f));
  }
}

TEST_F(PlotsTest, LabelsStayLevelUnderTheTicksOrTurnWhenTheyWouldTouch) {
  SOFCHA(0);
  StandardAxes();
  AXIS(1, 1);
  Clear();
  AXALAB();
  Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 6u);
  const char* expected[] = {"0", "2", "4", "6", "8", "10"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(d.texts[i].text, expected[i]);
    EXPECT_TRUE(Near(d.texts[i].Angle(), 0.0f, 0.01f));
    EXPECT_TRUE(Near(VisualMiddle(d.texts[i]), 0.15f + 0.14f * static_cast<float>(i))) << i;
    EXPECT_LT(d.texts[i].at.y, 0.15f - kHeight / 2.0f);  // below the ticks
  }

  // Wide characters: each label with a character width more than the tick
  // spacing turns by 30.6 degrees, counter-clockwise on an x axis and
  // clockwise on a y axis; the rotation is restored afterwards.
  CSIZES(0.08f, 0.03f);
  AXIS(1, 1);
  Clear();
  AXLAB(1, 2, 0);
  d = Drawn();
  ASSERT_EQ(d.texts.size(), 6u);
  for (const Text& t : d.texts) EXPECT_TRUE(Near(t.Angle(), 30.6f, 0.05f)) << t.text;
  AXIS(1, 2);  // y labels along their axis read upward: 90 - 30.6 on the page
  Clear();
  AXLAB(1, 3, 0);
  d = Drawn();
  ASSERT_EQ(d.texts.size(), 6u);
  for (const Text& t : d.texts) EXPECT_TRUE(Near(t.Angle(), 59.4f, 0.05f)) << t.text << " " << t.Angle();
  EXPECT_EQ(Kernel().charAngle, 0.0f);

  // Labels across a y axis (level on the page) end just left of the ticks.
  CSIZES(0.0125f, 0.025f);
  CROTAD(-90.0f);
  AXIS(1, 2);
  Clear();
  AXALAB();
  d = Drawn();
  ASSERT_EQ(d.texts.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const Text& t = d.texts[i];
    EXPECT_TRUE(Near(t.Angle(), 0.0f, 0.05f)) << t.text;
    float width = 0.0f;
    int32_t lines = 0;
    DATCXC(t.text, width, lines);
    EXPECT_TRUE(Near(t.at.x + width, 0.15f - kHeight / 2.0f - 0.25f * kHeight)) << t.text;
  }
}

// Labels that would overprint the one written before them, even turned,
// are left out: the first is written, and every written label clears the
// one before it by most of a character's height across the turned lines.
TEST_F(PlotsTest, ALabelThatWouldOverprintTheOneBeforeIsLeftOut) {
  SOFCHA(0);
  StandardAxes();
  CSIZES(0.08f, 0.2f);  // far taller than the ticks' spacing of 0.14 allows
  AXIS(1, 1);
  Clear();
  AXLAB(1, 2, 0);
  const Drawing d = Drawn();
  ASSERT_GE(d.texts.size(), 2u);
  EXPECT_LT(d.texts.size(), 6u);
  EXPECT_EQ(d.texts[0].text, "0");
  for (std::size_t i = 1; i < d.texts.size(); ++i) {
    const float gap = VisualMiddle(d.texts[i]) - VisualMiddle(d.texts[i - 1]);
    EXPECT_GE(gap * std::sin(30.6f * 3.14159265f / 180.0f), 0.8f * 0.2f - 1e-4f) << d.texts[i].text;
  }
}

TEST_F(PlotsTest, CentredAnnotationLabelsTheMiddlesOfTheIntervals) {
  SOFCHA(0);
  StandardAxes();
  AXIS(1, 1);
  AXANOT("CEN", 1);
  Clear();
  AXLAB(1, 2, 0);
  const Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(Near(VisualMiddle(d.texts[i]), 0.15f + 0.14f * (static_cast<float>(i) + 0.5f))) << i;
  struct Case {
    std::string_view option;
    std::size_t count;
    std::string_view first;
  };
  const Case cases[] = {{"LAST", 5, "2"}, {"first", 5, "0"}, {"NONe", 4, "2"}, {"BOT", 6, "0"}};
  for (const Case& c : cases) {
    AXANOT(c.option, 1);
    AXIS(1, 1);
    Clear();
    AXLAB(1, 2, 0);
    const Drawing e = Drawn();
    ASSERT_EQ(e.texts.size(), c.count) << c.option;
    EXPECT_EQ(e.texts[0].text, c.first) << c.option;
  }
}

TEST_F(PlotsTest, AnAxisNextToThePreviousOneLiesBeyondItsTitle) {
  SOFCHA(0);
  StandardAxes();
  AXIS(1, 1);
  AXALAB();
  Clear();
  AXTIT("Frequency");
  Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 1u);
  const Text title = d.texts[0];
  EXPECT_EQ(title.text, "Frequency");
  EXPECT_TRUE(Near(title.end.x, 0.85f, 0.01f)) << title.end.x;  // it ends at the axis end
  EXPECT_LT(title.at.y, 0.15f - 0.04f);                         // below the labels
  Clear();
  AXIS(2, 1);
  d = Drawn();
  ASSERT_FALSE(d.lines.empty());
  const float second = d.lines[0].points[0].y;
  EXPECT_TRUE(Near(second, 0.15f - 0.075f));
  EXPECT_LT(second, title.at.y);

  // Next to previous on a side where nothing was drawn: a warning, and the
  // axis goes on the page edge.
  Clear();
  AXIS(2, -1);
  d = Drawn();
  EXPECT_TRUE(Near(d.lines[0].points[0].y, 0.85f));
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 7u);
  EXPECT_EQ(report[0], graphicstest::ReportLines(64, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[1], graphicstest::ReportLines(64, 2, 0, 0, 0, 0)[1]);
  EXPECT_EQ(report[3], graphicstest::ReportLines(0, 0, 0, 610, 0, 0)[3]);
  EXPECT_EQ(report[5], graphicstest::ReportLines(0, 0, 0, 0, 0, 2)[5]);
}

TEST_F(PlotsTest, AnAxisThroughThePenLiesAtThePensPosition) {
  StandardAxes();
  LINE(0.3f, 0.5f, 0);
  AXIS(0, 1);
  LINE(0.4f, 0.6f, 0);
  AXIS(3, 2);
  const Drawing d = Drawn();
  ASSERT_EQ(d.lines.size(), 14u);
  EXPECT_TRUE(Near(d.lines[0].points[0].x, 0.15f) && Near(d.lines[0].points[0].y, 0.5f));
  EXPECT_TRUE(Near(d.lines[0].points[1].x, 0.85f) && Near(d.lines[0].points[1].y, 0.5f));
  EXPECT_TRUE(Near(d.lines[7].points[0].x, 0.4f) && Near(d.lines[7].points[0].y, 0.15f));
  EXPECT_TRUE(Near(d.lines[7].points[1].x, 0.4f) && Near(d.lines[7].points[1].y, 0.85f));
  EXPECT_EQ(Presentation().side, 0);
  // A negative position places the axis for labels without drawing it.
  Clear();
  AXIS(-1, 1);
  EXPECT_TRUE(Drawn().lines.empty());
  EXPECT_EQ(Presentation().axis, 1);
}

TEST_F(PlotsTest, LogarithmicGridsDivideEachDecade) {
  DEFAX(0.0f, 3.0f, 1.0f, 1);
  DEFAX(0.0f, 1.0f, 0.5f, 2);
  AXIS(1, 1);
  Clear();
  AXGGRD(9, 1);
  const Drawing d = Drawn();
  std::vector<float> expected;
  const float sp = 0.7f / 3.0f;
  for (int decade = 0; decade < 3; ++decade)
    for (int k = 1; k <= 9; ++k)
      expected.push_back(0.15f + (static_cast<float>(decade) + std::log10(static_cast<float>(k))) * sp);
  expected.push_back(0.85f);
  ASSERT_EQ(d.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Polyline& l = d.lines[i];
    EXPECT_TRUE(Near(l.points[0].x, expected[i]) && Near(l.points[1].x, expected[i])) << i;
    // Across the whole plot, the direction alternating from line to line.
    const float from = i % 2 == 0 ? 0.85f : 0.15f, to = i % 2 == 0 ? 0.15f : 0.85f;
    EXPECT_TRUE(Near(l.points[0].y, from) && Near(l.points[1].y, to)) << i;
  }
  // A linear grid of 2 lines per interval in line type 3, all one way.
  Clear();
  AXGRD(2, 3);
  const Drawing e = Drawn();
  ASSERT_EQ(e.lines.size(), 7u);
  for (const Polyline& l : e.lines) {
    EXPECT_EQ(l.lineType, 3);
    EXPECT_TRUE(Near(l.points[0].y, 0.85f));
  }
  // Dots at the other axis's ticks.
  Clear();
  AXGRD(1, 2);
  EXPECT_EQ(Drawn().lines.size(), 4u * 3u);
  Clear();
  AXGRD(1, 0);
  EXPECT_TRUE(Drawn().lines.empty());
}

TEST_F(PlotsTest, AnnotationErrorsAreReported) {
  StandardAxes();
  // No axis selected since the definition.
  EXPECT_EXIT(AXLAB(1, 2, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[0], graphicstest::ReportLines(63, 3, 0, 0, 0, 0)[0]);
  EXPECT_EXIT(AXGRD(1, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[3], graphicstest::ReportLines(0, 0, 0, 617, 0, 0)[3]);
  EXPECT_EXIT(AXLAB(4, 2, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[0], graphicstest::ReportLines(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EXIT(SELAX(3), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[5], graphicstest::ReportLines(0, 0, 0, 0, 0, 3)[5]);

  // An oblique title and an unknown keyword are warnings: nothing changes.
  graphicstest::KernelTest::TearDown();
  SetUp();
  StandardAxes();
  AXIS(1, 1);
  AXANOT("CEN", 1);
  CROTAD(45.0f);
  Clear();
  AXTIT("Oblique");
  AXANOT("MIDDLE", 1);
  EXPECT_TRUE(Drawn().lines.empty());
  EXPECT_EQ(Presentation().annotation[1], 4);
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 14u);
  EXPECT_EQ(report[0], graphicstest::ReportLines(65, 1, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[7], graphicstest::ReportLines(68, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[12], graphicstest::ReportLines(0, 0, 0, 0, 0, -1)[5]);
}

}  // namespace
}  // namespace korvel::plotstest
