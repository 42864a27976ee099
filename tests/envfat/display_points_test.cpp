// The point lists of the S-N curve and spreading function graphs.
#include "envfat/display_points.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "tests/envfat/envfat_fixture.h"

namespace korvel::envfattest {
namespace {

// The end of each kind of curve: a one-segment curve runs two decades on at
// S0 (logN0 6.3 ends at 10^8, not 10^8.3), a second branch without a third
// ends two decades after its own end, a third branch ends at a tenth of S1,
// a second branch without an end at a tenth of S0.
TEST(SnCurvePoints, LastPointFollowsTheBranchesGiven) {
  struct Case {
    const char* what;
    std::array<float, 10> par;
    std::size_t count;
    float lastStress, lastLogN;
  };
  const Case cases[] = {
      {"one segment", {3, 100, 6.3f, 12.3f, 0, 0, 0, 0, 0, 0}, 3, 100, 8.0f},
      {"second branch, no third", {3, 100, 7, 13, 5, 10, 12.5f, 17, 0, 0}, 4, 10, 14.0f},
      {"third branch", {3, 100, 7, 13, 5, 10, 12, 17, 7, 19}, 4, 1, 19.0f},
      {"second branch without end", {3, 100, 7, 13, 5, 0, 0, 17, 0, 0}, 3, 10, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SnPoint> p = ZuSnCurvePoints(c.par);
    ASSERT_EQ(p.size(), c.count);
    // The first point lies on the first branch at ten times S0.
    EXPECT_FLOAT_EQ(p[0].stress, 10.0f * c.par[1]);
    EXPECT_NEAR(std::log10(p[0].cycles), c.par[3] - c.par[0] * std::log10(10.0f * c.par[1]), 1e-4);
    EXPECT_FLOAT_EQ(p[1].stress, c.par[1]);
    EXPECT_FLOAT_EQ(p.back().stress, c.lastStress);
    EXPECT_NEAR(std::log10(p.back().cycles), c.lastLogN, 1e-4);
  }
}

TEST(SnCurvePoints, StochasticMeanScalesEveryStress) {
  const std::array<float, 10> par{3, 100, 6.3f, 12.3f, 0, 0, 0, 0, 0, 0};
  const std::vector<SnPoint> p = ZuSnCurvePoints(par);
  const std::vector<SnPoint> mean = ZuSnMeanPoints(p, 0.2f, 3.0f);
  ASSERT_EQ(mean.size(), p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(mean[i].stress / p[i].stress, std::pow(10.0, 0.4 / 3.0), 1e-5);
    EXPECT_EQ(mean[i].cycles, p[i].cycles);
  }
}

class SpreadingPoints : public EnvfatTest {};

TEST_F(SpreadingPoints, EndPointsZeroInnerWeightsSumToOne) {
  struct Case {
    float spacing;
    std::vector<float> directions;
  };
  for (const Case& c : {Case{30, {-90, -60, -30, 0, 30, 60, 90}}, Case{90, {-90, 0, 90}}}) {
    SCOPED_TRACE(c.spacing);
    std::vector<float> d, w;
    int st = 9;
    ZuSpreadingPoints("COS2", 2, c.spacing, d, w, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(d.size(), c.directions.size());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.directions[i], 1e-4);
    EXPECT_EQ(w.front(), 0.0f);
    EXPECT_EQ(w.back(), 0.0f);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-6);
  }
}

TEST_F(SpreadingPoints, SpacingAtOrBelowTheLimitIsRefused) {
  for (float spacing : {0.5f, 180.0f / 358.0f, 0.0f, -1.0f}) {
    SCOPED_TRACE(spacing);
    IssuedMessages().clear();
    std::vector<float> d{1}, w{1};
    int st = 0;
    ZuSpreadingPoints("COS2", 2, spacing, d, w, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(d.empty());
    ASSERT_EQ(IssuedMessages().size(), 1u);
    const Issued& m = IssuedMessages().front();
    EXPECT_EQ(m.severity, 2);
    ASSERT_EQ(m.lines.size(), 2u);
    EXPECT_EQ(m.lines[0], "Spacing too small. Max value is: 0.5027933");
    EXPECT_EQ(m.lines[1], "Cannot display wave spreading function: COS2");
  }
  std::vector<float> d, w;
  int st = 0;
  ZuSpreadingPoints("COS2", 2, 0.51f, d, w, st);
  EXPECT_EQ(st, 0);
  // -90, 352 inner directions up to 89.52, and +90: within the 360 points
  // the graph holds.
  EXPECT_EQ(d.size(), 354u);
}

}  // namespace
}  // namespace korvel::envfattest
