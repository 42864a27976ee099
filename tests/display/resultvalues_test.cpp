// The value table of an element's check points for the fatigue-result
// display: rows dropped for the weaker of two coinciding surface points,
// each remaining row naming its own point, and the lives derived from the
// design life and the safety factor.
#include <gtest/gtest.h>

#include <vector>

#include "display/resultvalues.h"

namespace korvel {
namespace {

KvCheckPointResult Point(float usage, float location, bool both) {
  KvCheckPointResult p;
  p.usage = usage;
  p.location = location;
  p.bothSides = both;
  p.weibull = {usage * 10.0f, 1.0f, 2.0f};
  p.cycles = usage * 1.0e6f;
  p.thickness = 1.0f + usage;
  return p;
}

// A shell of four corners on both surfaces (bottom 1-4, top 5-8): each
// corner keeps the surface of the larger usage factor, and the rows that
// remain name their points in column 4, so that the label of a top point
// lands on its own corner and not on that of the row's position.
TEST(KvFail, TheWeakerOfTwoCoincidingSurfacePointsGetsNoRowAndEachRowNamesItsPoint) {
  const std::vector<KvCheckPointResult> points = {Point(0.2f, 1, true), Point(0.9f, 2, true), Point(0.4f, 4, true),
                                                  Point(0.3f, 3, true), Point(0.6f, 1, true), Point(0.1f, 2, true),
                                                  Point(0.4f, 4, true), Point(0.7f, 3, true)};
  std::vector<KvValueRow> rows;
  int st = -1;
  KVFAIL(points, {1.1f, 1.2f, 1.3f}, 20.0f, 1.0f, rows, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(rows.size(), 4u);
  // Corner 1: the top (point 5); corner 2: the bottom (2); corner 4: a tie
  // keeps the later point (7); corner 3: the top (8).
  const std::vector<int> kept = {2, 5, 7, 8};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    const int p = kept[r];
    const KvCheckPointResult& in = points[static_cast<std::size_t>(p - 1)];
    EXPECT_EQ(KvValue(rows[r], 4), static_cast<float>(p));
    EXPECT_FLOAT_EQ(KvValue(rows[r], 1), in.usage);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 2), 20.0f / in.usage);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 10), in.location);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 12), in.weibull[0]);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 15), in.thickness);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 17), in.cycles);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 6), 1.1f);
    EXPECT_FLOAT_EQ(KvValue(rows[r], 8), 1.3f);
    for (int zero : {3, 5, 9, 11, 16, 18, 25}) EXPECT_EQ(KvValue(rows[r], zero), 0.0f) << zero;
  }
  // The corner each row's label is written at (element type 24).
  std::vector<int> nodes;
  for (const KvValueRow& r : rows) nodes.push_back(KvCheckPointNode(24, static_cast<int>(KvValue(r, 4))));
  EXPECT_EQ(nodes, (std::vector<int>{2, 1, 4, 3}));
}

// Points on one surface only, or at different places, all keep their rows;
// the life comes from the safety factor times the design life, and a usage
// factor of 0 is taken as 1e-10.
TEST(KvFail, LivesFollowTheRequiredLifeAndNoPointIsDroppedWithoutASecondSurface) {
  struct Case {
    std::vector<KvCheckPointResult> points;
    float life, safety;
    std::size_t rows;
    float firstLife;
  };
  const std::vector<Case> cases = {
      {{Point(0.5f, 1, false), Point(0.2f, 1, false)}, 20.0f, 1.0f, 2, 40.0f},
      {{Point(0.5f, 1, true), Point(0.2f, 2, true)}, 20.0f, 2.0f, 2, 80.0f},
      {{Point(0.0f, 1, false)}, 20.0f, 1.0f, 1, 20.0f * 1.0e10f},
      // A product below 1e-5 leaves the design life itself.
      {{Point(0.5f, 1, false)}, 20.0f, 0.0f, 1, 40.0f},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<KvValueRow> rows;
    int st = -1;
    KVFAIL(cases[c].points, {}, cases[c].life, cases[c].safety, rows, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(rows.size(), cases[c].rows);
    EXPECT_FLOAT_EQ(KvValue(rows[0], 2), cases[c].firstLife);
    EXPECT_GE(KvValue(rows[0], 1), 1.0e-10f);
  }
}

TEST(KvFail, CheckPointNodesOfTheShownTypes) {
  EXPECT_EQ(KvCheckPointNode(20, 5), 13);
  EXPECT_EQ(KvCheckPointNode(21, 1), 3);
  EXPECT_EQ(KvCheckPointNode(30, 4), 10);
  EXPECT_EQ(KvCheckPointNode(25, 7), 0);
  EXPECT_EQ(KvCheckPointNode(15, 1), 0) << "a beam's results are not shown per point";
  EXPECT_EQ(KvCheckPointNode(24, 9), 0);
}

}  // namespace
}  // namespace korvel
