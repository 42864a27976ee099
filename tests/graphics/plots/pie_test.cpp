// Pies: segment angles and rounded percentages, options by name, labels
// inside their segment or outside with a leader, and hatched, exploded and
// filled segments.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

constexpr float kPiF = 3.14159265f;
const std::array<int32_t, 3> kNone{0, 0, 0};
const std::array<float, 2> kNoReals{0.0f, 0.0f};

void Set(std::string_view option, std::array<int32_t, 3> ints = kNone, std::array<float, 2> reals = kNoReals) {
  PIESET(option, ints, reals);
}

TEST_F(PlotsTest, SegmentsTakeTheirShareOfTheCircleAndRoundedPercentages) {
  const std::vector<float> values{1.0f, -1.0f, 2.0f};  // a negative value counts by its size
  PIEDEF(values, 3);
  const PieState& pie = Presentation().pie;
  EXPECT_EQ(pie.count, 3);
  EXPECT_FLOAT_EQ(pie.bounds[1], kPiF / 2.0f);
  EXPECT_FLOAT_EQ(pie.bounds[2], kPiF);
  EXPECT_FLOAT_EQ(pie.bounds[3], 2.0f * kPiF);
  EXPECT_EQ(pie.percent[1], 25.0f);
  EXPECT_EQ(pie.percent[2], 25.0f);
  EXPECT_EQ(pie.percent[3], 50.0f);

  struct Case {
    std::vector<float> values;
    bool sum;
    std::vector<float> percent;
  };
  const Case cases[] = {
      {{1.0f, 1.0f, 1.0f}, false, {33.0f, 33.0f, 33.0f}},
      {{1.0f, 1.0f, 1.0f}, true, {34.0f, 33.0f, 33.0f}},
      {{2.0f, 2.0f, 2.0f, 1.0f, 1.0f, 1.0f}, true, {23.0f, 22.0f, 22.0f, 11.0f, 11.0f, 11.0f}},
      {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, true, {16.0f, 16.0f, 17.0f, 17.0f, 17.0f, 17.0f}},
  };
  for (const Case& c : cases) {
    Set("DEFAULT");
    Set("PFORM", {1, 3, 0});
    Set("SUM", {c.sum ? 1 : 0, 0, 0});
    const int32_t n = static_cast<int32_t>(c.values.size());
    PIEDEF(c.values, n);
    for (int32_t i = 0; i < n; ++i)
      EXPECT_EQ(Presentation().pie.percent[static_cast<std::size_t>(i + 1)], c.percent[static_cast<std::size_t>(i)])
          << n << " " << c.sum << " " << i;
  }
}

TEST_F(PlotsTest, TheLabelJoinsTextPrefixValueAndPercentage) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.3f);
  const std::vector<float> values{1.0f, 1.0f, 2.0f};
  PIEDEF(values, 3);
  struct Case {
    std::vector<std::string_view> options;
    int32_t segment;
    std::string_view text, label;
  };
  const Case cases[] = {
      {{}, 1, "text", "text 25.0%"},
      {{"DATA kN"}, 3, "Load", "Load 2kN50.0%"},   // the unit text is what follows the blank
      {{"PREFIX : ", "PER"}, 2, "Part", "Part:"},  // percentage off
      {{"PERCENT  per cent"}, 1, "", " 25.0 per cent"},
  };
  for (const Case& c : cases) {
    Set("DEF");
    for (std::string_view o : c.options) Set(o, {1, 0, 0});
    if (c.options.size() == 2) Set(c.options[1], {0, 0, 0});  // percentage off
    Clear();
    HACSEG(c.segment, c.text, -1.0f);
    const Drawing d = Drawn();
    ASSERT_EQ(d.texts.size(), 1u) << c.label;
    EXPECT_EQ(d.texts[0].text, c.label);
  }
  // Nothing to say: no label, no box, no leader, the segment still outlined.
  Set("DEF");
  Set("PER", {0, 0, 0});
  Clear();
  HACSEG(1, "", -1.0f);
  const Drawing d = Drawn();
  EXPECT_TRUE(d.texts.empty());
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_GT(d.lines[0].points.size(), 4u);
}

// The segment's points: the arc about CENTRE, then the centre.
bool InSector(Point p, Point centre, float radius, float a0, float a1) {
  const float r = std::hypot(p.x - centre.x, p.y - centre.y);
  if (r > radius + 1e-4f) return false;
  if (r < 1e-4f) return true;
  float a = std::atan2(p.y - centre.y, p.x - centre.x);
  while (a < a0 - 1e-3f) a += 2.0f * kPiF;
  return a <= a1 + 1e-3f;
}

TEST_F(PlotsTest, AnExplodedHatchedSegmentKeepsItsHatchingInsideAndAroundTheLabelBox) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.3f);
  const std::vector<float> values{3.0f, 1.0f};
  PIEDEF(values, 2);
  Set("EXPLODE", {1, 0, 0}, {0.05f, 0.0f});
  HACSEG(1, "big", 45.0f);
  const Drawing d = Drawn();
  const Point centre{0.5f + 0.05f * std::cos(0.75f * kPiF), 0.5f + 0.05f * std::sin(0.75f * kPiF)};
  ASSERT_EQ(d.texts.size(), 1u);
  // The frame of the box: the last 4-corner closed polyline before the text.
  const Polyline* frame = nullptr;
  for (const Polyline& l : d.lines)
    if (l.points.size() == 5) frame = &l;
  ASSERT_NE(frame, nullptr);
  float xlo = 1, xhi = 0, ylo = 1, yhi = 0;
  for (const Point& p : frame->points) {
    xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  }
  // The box lies inside the segment.
  for (const Point& p : frame->points) EXPECT_TRUE(InSector(p, centre, 0.3f, 0.0f, 1.5f * kPiF));
  std::size_t hatches = 0;
  for (const Polyline& l : d.lines) {
    if (l.points.size() != 2) continue;
    const float angle = std::atan2(l.points[1].y - l.points[0].y, l.points[1].x - l.points[0].x) * 57.29578f;
    if (!Near(std::fmod(angle + 360.0f, 180.0f), 45.0f, 0.05f)) continue;
    ++hatches;
    for (const Point& p : l.points) EXPECT_TRUE(InSector(p, centre, 0.3f, 0.0f, 1.5f * kPiF)) << p.x << " " << p.y;
    // No hatch line crosses the label box: its middle lies outside it.
    const Point m{0.5f * (l.points[0].x + l.points[1].x), 0.5f * (l.points[0].y + l.points[1].y)};
    EXPECT_FALSE(m.x > xlo + 1e-4f && m.x < xhi - 1e-4f && m.y > ylo + 1e-4f && m.y < yhi - 1e-4f);
  }
  EXPECT_GT(hatches, 20u);
  // A negative angle draws the outline and the label only.
  Clear();
  HACSEG(2, "small", -1.0f);
  for (const Polyline& l : Drawn().lines) EXPECT_NE(l.points.size(), 2u);
}

TEST_F(PlotsTest, ALabelThatDoesNotFitGoesOutsideWithALeaderOrIsDropped) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.1f);
  const std::vector<float> values{1.0f, 9.0f};
  PIEDEF(values, 2);
  HACSEG(1, "a long label", -1.0f);
  Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 1u);
  // Beside the pie on the right, its box clear of the circle R + one
  // character height.
  EXPECT_GT(d.texts[0].at.x, 0.6f);
  const Polyline* frame = nullptr;
  for (const Polyline& l : d.lines)
    if (l.points.size() == 5) frame = &l;
  ASSERT_NE(frame, nullptr);
  float nearest = 1.0f;
  for (const Point& p : frame->points) nearest = std::min(nearest, std::hypot(p.x - 0.5f, p.y - 0.5f));
  EXPECT_GE(nearest, 0.1f + 0.025f - 1e-4f);
  // The leader's arrow head ends at the pie's edge, 1/8 of a character height out.
  const float tip = 0.1f + 0.025f / 8.0f;
  bool head = false;
  for (const Polyline& l : d.lines) {
    if (l.points.size() == 4 && Near(std::hypot(l.points[0].x - 0.5f, l.points[0].y - 0.5f), tip, 1e-4f)) head = true;
  }
  EXPECT_TRUE(head);

  // Inside only when it fits: dropped.
  Set("INSIDE", {2, 0, 0});
  Clear();
  HACSEG(1, "a long label", -1.0f);
  d = Drawn();
  EXPECT_TRUE(d.texts.empty());
  EXPECT_EQ(d.lines.size(), 1u);
}

TEST_F(PlotsTest, FilledSegmentsFillTheirAreaAndLabelBox) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.3f);
  const std::vector<float> values{1.0f, 1.0f};
  PIEDEF(values, 2);
  Set("ANG", {2, 0, 0}, {90.0f, 0.0f});  // segment 1 centred on the upward vertical
  COTIND(3);
  FILSEG(1, "up", 2);
  const Drawing d = Drawn();
  ASSERT_GE(d.fills.size(), 2u);  // the segment and its label box
  EXPECT_EQ(d.fills[0].style, 2);
  const Point first = d.fills[0].points.front();
  EXPECT_TRUE(Near(first.x, 0.8f) && Near(first.y, 0.5f)) << first.x << " " << first.y;  // from 0 to 180 degrees
  EXPECT_EQ(d.fills[1].style, 1);
  EXPECT_EQ(d.fills[1].colour, 0);  // box colour 0
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_GT(d.texts[0].at.y, 0.5f);
  EXPECT_EQ(Kernel().colourIndex, 3);
}

// The width of the last label box frame drawn (a closed 4-corner polyline).
float LastFrameWidth(const Drawing& d) {
  for (auto l = d.lines.rbegin(); l != d.lines.rend(); ++l) {
    if (l->points.size() != 5) continue;
    return std::hypot(l->points[1].x - l->points[0].x, l->points[1].y - l->points[0].y);
  }
  return 0.0f;
}

TEST_F(PlotsTest, LabelOptionsTurnWidenAndFormatTheLabels) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.3f);
  const std::vector<float> values{1.5f, 2.0f, 0.5f};
  PIEDEF(values, 3);
  // One data format for all values: the decimals the widest one needs.
  Set("DATA", {1, 0, 0});
  HACSEG(2, "B", -1.0f);
  Drawing d = Drawn();
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_EQ(d.texts[0].text, "B 2.0 50.0%");

  // Labels along the middle radius, turned to read outward on the right
  // half and turned round on the left half.
  Set("DEF");
  Set("ROTATE", {1, 0, 0});
  const std::vector<float> quarter{1.0f, 3.0f};
  PIEDEF(quarter, 2);
  Clear();
  HACSEG(1, "q", -1.0f);
  HACSEG(2, "rest", -1.0f);
  d = Drawn();
  ASSERT_EQ(d.texts.size(), 2u);
  EXPECT_TRUE(Near(d.texts[0].Angle(), 45.0f, 0.05f)) << d.texts[0].Angle();
  EXPECT_TRUE(Near(d.texts[1].Angle(), 45.0f, 0.05f)) << d.texts[1].Angle();
  EXPECT_LT(d.texts[1].at.x, 0.5f);  // in the lower left, reading towards the centre
  EXPECT_LT(d.texts[1].at.y, 0.5f);

  // The first label drawn sets the least box width of those after it.
  Set("DEF");
  Set("BOXWI", {1, 0, 0});
  Clear();
  HACSEG(1, "a longer label", -1.0f);
  const float first = LastFrameWidth(Drawn());
  Clear();
  HACSEG(2, "b", -1.0f);
  EXPECT_TRUE(Near(LastFrameWidth(Drawn()), first));
  Set("BOXWI", {0, 0, 0});
  Clear();
  HACSEG(2, "b", -1.0f);
  EXPECT_LT(LastFrameWidth(Drawn()), first / 2.0f);
}

TEST_F(PlotsTest, AnOutsideLabelAboveThePieSitsAtTheGivenLeaderLengths) {
  SOFCHA(0);
  DEFPIE(0.5f, 0.5f, 0.1f);
  const std::vector<float> values{1.0f, 20.0f};
  PIEDEF(values, 2);
  Set("BOXPOS", {1, 0, 0});
  PIESET("ARRLEN", std::array<int32_t, 3>{3, 0, 0}, std::array<float, 2>{0.05f, 0.03f});
  HACSEG(1, "small", -1.0f);
  const Drawing d = Drawn();
  const float m = 3.14159265f / 21.0f;
  const Point bend{0.5f + 0.15f * std::cos(m), 0.5f + 0.15f * std::sin(m)};
  const Point boxPoint{bend.x, bend.y + 0.03f};
  const Polyline* frame = nullptr;
  for (const Polyline& l : d.lines) {
    if (l.points.size() == 5) frame = &l;
  }
  ASSERT_NE(frame, nullptr);
  float xlo = 1, xhi = 0, ylo = 1;
  for (const Point& p : frame->points) xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x), ylo = std::min(ylo, p.y);
  EXPECT_TRUE(Near(ylo, boxPoint.y)) << ylo;
  EXPECT_TRUE(Near(0.5f * (xlo + xhi), boxPoint.x)) << xlo << " " << xhi;
  // The leader: a line up from the box back to the bend, and an arrow from
  // the bend to the pie's edge.
  bool up = false;
  for (const Polyline& l : d.lines) {
    if (l.points.size() == 2 && Near(l.points[1].x, bend.x) && Near(l.points[1].y, bend.y)) up = true;
  }
  EXPECT_TRUE(up);
}

TEST_F(PlotsTest, PieMisuseIsReported) {
  // A segment before the values, and an unknown option: warnings.
  HACSEG(1, "none", 0.0f);
  Set("COLOUR");
  EXPECT_TRUE(Drawn().lines.empty());
  std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 14u);
  EXPECT_EQ(report[0], graphicstest::ReportLines(66, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[3], graphicstest::ReportLines(0, 0, 0, 667, 0, 0)[3]);
  EXPECT_EQ(report[7], graphicstest::ReportLines(68, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[10], graphicstest::ReportLines(0, 0, 0, 666, 0, 0)[3]);
  EXPECT_EQ(report[12], graphicstest::ReportLines(0, 0, 0, 0, 0, -1)[5]);
  EXPECT_EQ(GraphicsMessageText(66).find("Pie chart not defined."), 0u);
  // An option value out of its range, and values that add up to nothing.
  EXPECT_EXIT(Set("INSIDE", {5, 0, 0}), ::testing::ExitedWithCode(1), "");
  report = LastReport();
  EXPECT_EQ(report[0], graphicstest::ReportLines(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[4], graphicstest::ReportLines(0, 0, 0, 0, 2, 0)[4]);
  const std::vector<float> zeros{0.0f, 0.0f};
  EXPECT_EXIT(PIEDEF(zeros, 2), ::testing::ExitedWithCode(1), "");
  report = LastReport();
  EXPECT_EQ(report[3], graphicstest::ReportLines(0, 0, 0, 665, 0, 0)[3]);
}

}  // namespace
}  // namespace korvel::plotstest
