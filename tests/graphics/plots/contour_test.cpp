// Contour maps: tracing through saddles, borders and closed rings, the
// level checks, and labels along straight, sparse stretches.
#include <cmath>
#include <limits>

#include "tests/graphics/plots/surface_fixture.h"

namespace korvel::plotstest {
namespace {

class ContourTest : public SurfaceTest {
 protected:
  // Contours of Z at the given levels; labels kept off the map by a
  // character too large for the plot area unless LABELS.
  Drawing Contour(const std::vector<float>& z, int32_t nx, int32_t ny, float zlo, float zhi, float zstep,
                  bool labels = false) {
    if (!labels) CSIZES(0.5f, 1.0f);
    work_.assign(4096, 0);
    PLOCON(z, nx, ny, zlo, zhi, zstep, 1, work_, 4096);
    return Drawn();
  }
  std::vector<int32_t> work_;
};

bool At(Point p, float x, float y) { return Near(p.x, x, 1e-4f) && Near(p.y, y, 1e-4f); }

TEST_F(ContourTest, ASaddleIsResolvedByTheMeanOfItsCorners) {
  struct Case {
    float z3;            // height of the upper right corner
    float exitX, exitY;  // where the line from the bottom edge leaves
  } cases[] = {
      {1.2f, 0.85f, 0.15f + 0.7f / 2.2f},  // mean above: exits right
      {0.5f, 0.15f, 0.5f},                 // mean below: exits left
  };
  for (const Case& c : cases) {
    Clear();
    const std::vector<float> z{1.0f, -1.0f, -1.0f, c.z3};  // corners 1, 2, 4, 3
    const Drawing d = Contour(z, 2, 2, 0.0f, 0.0f, 1.0f);
    // The line from the middle of the bottom edge, in either direction.
    bool found = false;
    int32_t segments = 0;
    for (const Polyline& l : d.lines)
      for (std::size_t k = 1; k < l.points.size(); ++k) {
        const Point p = l.points[k - 1], q = l.points[k];
        if (At(p, q.x, q.y)) continue;
        ++segments;
        found =
            found || (At(p, 0.5f, 0.15f) && At(q, c.exitX, c.exitY)) || (At(q, 0.5f, 0.15f) && At(p, c.exitX, c.exitY));
      }
    EXPECT_TRUE(found) << c.z3;
    EXPECT_EQ(segments, 2) << c.z3;  // and the second line of the saddle
  }
}

TEST_F(ContourTest, ALineStartedInsideTheGridIsReversedAndDrawnFromBorderToBorderInOnePiece) {
  // A trough open to the top border: the scan finds it on an inner edge.
  const std::vector<float> z = Matrix(
      7, 6, [](int32_t i, int32_t j) { return static_cast<float>(j) - 0.5f * static_cast<float>((i - 4) * (i - 4)); });
  const Drawing d = Contour(z, 7, 6, 3.3f, 3.3f, 1.0f);
  ASSERT_EQ(d.lines.size(), 1u);
  const Polyline& l = d.lines[0];
  EXPECT_GT(l.points.size(), 6u);
  EXPECT_NEAR(l.points.front().y, 0.85f, 1e-4f);
  EXPECT_NEAR(l.points.back().y, 0.85f, 1e-4f);
  EXPECT_LT((l.points.front().x - 0.5f) * (l.points.back().x - 0.5f), 0.0f);
  // The bottom of the trough is on the line.
  float lowest = 1.0f;
  for (const Point& p : l.points) lowest = std::fmin(lowest, p.y);
  EXPECT_NEAR(lowest, 0.15f + 0.7f * 2.3f / 5.0f, 0.01f);
}

TEST_F(ContourTest, ARingIsClosedAndNodesAtTheLevelAreNudgedOffIt) {
  const std::vector<float> bowl =
      Matrix(7, 7, [](int32_t i, int32_t j) { return static_cast<float>((i - 4) * (i - 4) + (j - 4) * (j - 4)); });
  Drawing d = Contour(bowl, 7, 7, 2.5f, 2.5f, 1.0f);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_TRUE(At(d.lines[0].points.front(), d.lines[0].points.back().x, d.lines[0].points.back().y));
  EXPECT_GE(d.lines[0].points.size(), 9u);

  // Level 1 passes through the nodes next to the centre: every crossing
  // lies strictly inside an edge.
  Clear();
  d = Contour(bowl, 7, 7, 1.0f, 1.0f, 1.0f);
  ASSERT_FALSE(d.lines.empty());
  const float step = 0.7f / 6.0f;
  for (const Polyline& l : d.lines)
    for (const Point& p : l.points) {
      const float u = (p.x - 0.15f) / step, v = (p.y - 0.15f) / step;
      EXPECT_FALSE(Near(u, std::round(u), 1e-5f) && Near(v, std::round(v), 1e-5f)) << p.x << " " << p.y;
    }
}

TEST_F(ContourTest, LevelRangesThatAreEmptyOrTooLongAreRefusedBeforeAnyDivision) {
  const std::vector<float> z = Matrix(4, 4, [](int32_t i, int32_t) { return static_cast<float>(i); });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float zlo, zhi, zstep;
    bool refused;
  } cases[] = {
      {0, 1000, 1, true},      // 1000 steps
      {0, 999, 1, false},      // 999 steps
      {2, 1, 1, true},         // empty range
      {1, 3, 0, true},         // no step: the count is infinite
      {1, 3, -1, true},        // a step backwards
      {1, 3, 1e-30f, true},    // a count too large for any integer
      {1, 3, nan, true},       // an undefined step
      {nan, 3, 1, true},       // an undefined level
      {2.5f, 2.5f, 0, false},  // one level, no step needed
  };
  for (const Case& c : cases) {
    Clear();
    const Drawing d = Contour(z, 4, 4, c.zlo, c.zhi, c.zstep);
    if (c.refused) {
      ExpectReport(15, 2, 740, 6);
      EXPECT_TRUE(d.lines.empty()) << c.zlo << " " << c.zhi << " " << c.zstep;
    } else {
      EXPECT_FALSE(d.lines.empty()) << c.zlo << " " << c.zhi << " " << c.zstep;
    }
  }
}

TEST_F(ContourTest, BadGridsAndWorkArraysAreRefused) {
  static const std::vector<float> z(16, 1.0f);
  static std::vector<int32_t> w(4096, 0);
  ExpectFatal([] { PLOCON(z, 0, 4, 0, 1, 1, 1, w, 4096); }, 11, 3, 740, 2);
  ExpectFatal([] { PLOCON(z, 4, 1001, 0, 1, 1, 1, w, 4096); }, 11, 3, 740, 3);
  PLOCON(z, 1, 4, 0, 1, 1, 1, w, 4096);
  ExpectReport(73, 2, 740, 2);
  PLOCON(z, 4, 4, 0, 1, 1, 1, w, 40);
  ExpectReport(71, 2, 740, 9);
  // A work array shorter than its stated size counts by its real size.
  PLOCON(z, 4, 4, 0, 1, 1, 1, std::span<int32_t>(w).first(40), 4096);
  ExpectReport(71, 2, 740, 9);
  EXPECT_TRUE(Drawn().lines.empty());
  // Room for four points a line: a ring of a bowl holds more, which ends
  // the run.
  static const std::vector<float> bowl =
      Matrix(7, 7, [](int32_t i, int32_t j) { return static_cast<float>((i - 4) * (i - 4) + (j - 4) * (j - 4)); });
  ExpectFatal([] { PLOCON(bowl, 7, 7, 2.5f, 2.5f, 1.0f, 1, w, 52); }, 71, 4, 740, 0);
}

TEST_F(ContourTest, StraightSparseLinesCarryTheirLevelAndDenseLinesNone) {
  // Heights rising along x: vertical, straight contour lines.
  struct Case {
    float slope, step;
    bool labelled;
  } cases[] = {{20.0f, 5.0f, true}, {2000.0f, 5.0f, false}};
  for (const Case& c : cases) {
    Clear();
    const std::vector<float> z =
        Matrix(21, 21, [&](int32_t i, int32_t) { return c.slope * static_cast<float>(i - 1) / 20.0f; });
    CSIZES(0.01f, 0.02f);
    SOFCHA(0);
    CROTAD(10.0f);
    CJUST(1.0f, 0.0f);
    const Drawing d = Contour(z, 21, 21, c.step, c.slope - c.step, c.step, true);
    EXPECT_FALSE(d.lines.empty());
    // The caller's text rotation and justification are back.
    std::array<int32_t, 4> ints{};
    std::array<float, 10> chars{};
    DATCHR(ints, 0, chars, 10);
    EXPECT_NEAR(chars[7], 10.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(chars[8], 1.0f);
    EXPECT_EQ(chars[9], 0.0f);
    CROTAD(0.0f);
    CJUST(0.0f, 0.0f);
    if (!c.labelled) {
      EXPECT_TRUE(d.texts.empty()) << c.slope;
      continue;
    }
    ASSERT_FALSE(d.texts.empty());
    // Each label sits on its own level's line, turned upright along it.
    for (const Text& t : d.texts) {
      const float level = std::stof(t.text);
      const float x = 0.15f + 0.7f * level / c.slope;
      EXPECT_NEAR(t.at.x, x, 0.01f) << t.text;
      EXPECT_NEAR(std::fabs(t.Angle()), 90.0f, 1.0f) << t.text;
    }
  }
}

}  // namespace
}  // namespace korvel::plotstest
