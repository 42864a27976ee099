// The two geometric helpers of hot-spot creation: the point of the line
// from the hot spot to the 3t/2 point nearest the t/2 point, and the face of
// an element on which the auxiliary point lies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "hscommands/hotspots.h"
#include "hotspot/search.h"
#include "tests/hotspot/ckstress_fixture.h"
#include "tests/hotspot/search_fixture.h"

namespace korvel::hotspottest {
namespace {

TEST(HotSpotLine, NearestPointOnTheLineAndItsPlace) {
  struct Case {
    std::array<double, 3> p, a, b;
    double rd, dp;
    std::array<double, 3> pp;
  };
  const std::vector<Case> cases{
      {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0.5, 0.0, {1, 0, 0}},              // on the line, between
      {{1, 0.3, 0}, {0, 0, 0}, {2, 0, 0}, 0.5, 0.3, {1, 0, 0}},            // beside it
      {{3, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1.5, 1.0, {3, 0, 0}},              // beyond B: not limited to 0..1
      {{-1, 0, 2}, {0, 0, 0}, {2, 0, 0}, -0.5, 2.0, {-1, 0, 0}},           // before A
      {{1, 1, 1}, {4, 4, 4}, {4, 4, 4}, 0.0, std::sqrt(27.0), {4, 4, 4}},  // A = B
  };
  for (const Case& c : cases) {
    std::array<double, 3> pp{};
    double dp = -1, rd = -1;
    KVHLIN(c.p, c.a, c.b, 3, pp, dp, rd);
    EXPECT_NEAR(rd, c.rd, 1e-12);
    EXPECT_NEAR(dp, c.dp, 1e-12);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(pp[k], c.pp[k], 1e-12);
  }
  std::array<double, 3> pp = {7, 7, 7};
  double dp = -1, rd = -1;
  KVHLIN(cases[1].p, cases[1].a, cases[1].b, 0, pp, dp, rd);
  EXPECT_EQ(rd, 0.0);
  EXPECT_EQ(dp, 0.0);
  EXPECT_EQ(pp, (std::array<double, 3>{7, 7, 7})) << "no coordinates: PP stays";
}

class AuxiliarySurfaceTest : public ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    ResetSearchState();
    SetSearchHooks({&NextOfSelection, &NoSuperelement});
    Selection() = {1, 2};
    Cursor() = 0;
    Open(TwoBricks(false), "bricks.rf");
  }
  void TearDown() override {
    ResetSearchState();
    ResultsFileTest::TearDown();
  }
};

TEST_F(AuxiliarySurfaceTest, ThePointChoosesTheBrickFaceOfItsLargestNaturalCoordinate) {
  struct Case {
    std::array<double, 3> xyz;
    int face;
  };
  // Brick 101 spans x 0..2 (xi = x - 1), y and z -1..1.
  for (const Case& c : {Case{{1.95, 0.1, 0.2}, 2}, Case{{0.05, 0.1, 0.2}, 1}, Case{{1.0, -0.9, 0.2}, 3},
                        Case{{1.0, 0.9, 0.2}, 4}, Case{{1.0, 0.1, -0.95}, 5}, Case{{1.0, 0.5, 0.5}, 6}}) {
    SCOPED_TRACE(c.face);
    int surface = -99, status = -99;
    KVHSUR(101, 1, c.xyz, surface, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(surface, c.face) << "ties go to zeta over eta over xi";
  }
}

TEST_F(AuxiliarySurfaceTest, AnUnreadableElementLeavesTheSurfaceAndSaysSo) {
  int surface = -7, status = 0;
  const std::array<double, 3> p = {1, 0, 0};
  KVHSUR(999, 99, p, surface, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(surface, -7);
  EXPECT_TRUE(Said("ERROR: Could not find element definition"));
}

}  // namespace
}  // namespace korvel::hotspottest
