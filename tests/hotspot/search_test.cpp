// Locating points in a small model: two bricks sharing a face, the element
// search by selection and by given element, the closest element, the
// coordinates of natural-coordinate points and the superelement transform.
#include "hotspot/search.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/hotspot/ckstress_fixture.h"
#include "tests/hotspot/geom_fixture.h"
#include "tests/hotspot/search_fixture.h"

namespace korvel::hotspottest {
namespace {

class SearchTest : public ResultsFileTest {
 protected:
  // The selection, its cursor and the hooks are shared state outside the fixture, so they are
  // reset before they are filled here and again in TearDown. Without that, a test that puts
  // element 9 in the selection could leave it to the next.
  void SetUp() override {
    ResultsFileTest::SetUp();
    ResetSearchState();
    SetSearchHooks({&NextOfSelection, &NoSuperelement});
    Selection() = {1, 2};
    Cursor() = 0;
  }
  void TearDown() override {
    ResetSearchState();
    ResultsFileTest::TearDown();
  }
  struct Found {
    std::array<std::int32_t, 10> list{};
    std::array<double, 4> xn{}, xit{};
    std::array<double, 3> ep{};
    std::array<double, 8> w{};
    ClosestElement close{};
    bool outside = false, notconv = false;
    int status = 0;
    int mode = 0;
  };
  Found Search(std::array<double, 3> p, int mode, int iel, int surface = 0) {
    Found f;
    f.mode = mode;
    // The weights start at -7, a value no corner weight of a point inside a brick can take, so a
    // test can tell weights left alone from weights set to 0. The mode travels in f because KVSMEL
    // changes it: a 1 comes back as 0 when the given element cannot be used.
    f.w.fill(-7);
    KVSMEL("Id-hot", 0.001, p, iel, f.mode, surface, f.list, f.xn, f.xit, f.ep, f.w, f.close, f.outside, f.notconv,
           f.status);
    return f;
  }
};

TEST_F(SearchTest, APointOnTheSharedFaceLiesInBothBricks) {
  Open(TwoBricks(false), "bricks.rf");
  const Found f = Search({2.0, 0.25, -0.5}, 0, 0);
  EXPECT_EQ(f.status, 0);
  ASSERT_EQ(f.list[0], 2);
  EXPECT_EQ(f.list[1], 101);
  EXPECT_EQ(f.list[2], 102);
  EXPECT_EQ(f.close[0], 101);  // both at distance 0: the earlier one is kept
}

TEST_F(SearchTest, TheGivenElementGivesItsNaturalCoordinatesAndCornerWeights) {
  Open(TwoBricks(false), "bricks.rf");
  // Brick 102 runs over x 2..4, so xi = 3.5 - 3 = 0.5, while y and z are already eta and zeta. At
  // zeta = 1 the factor (1 - zeta) / 2 of the four bottom corners is exactly 0, hence the exact
  // comparison for the first four weights.
  const Found f = Search({3.5, 0.5, 1.0}, 1, 2);
  ASSERT_EQ(f.list[0], 1);
  EXPECT_EQ(f.list[1], 102);
  EXPECT_NEAR(f.xn[0], 0.5, 1e-6);
  EXPECT_NEAR(f.xn[1], 0.5, 1e-6);
  EXPECT_NEAR(f.xn[2], 1.0, 1e-6);
  double sum = 0;
  for (double w : f.w) sum += w;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  for (std::size_t m = 0; m < 4; ++m) EXPECT_EQ(f.w[m], 0.0);  // on the top face

  // The check mode finds the element but leaves the weights alone.
  const Found c = Search({3.5, 0.5, 1.0}, 1, 2, -1);
  EXPECT_EQ(c.list[0], 1);
  EXPECT_EQ(c.w[0], -7);
}

TEST_F(SearchTest, AFarPointFillsTheClosestElement) {
  Open(TwoBricks(false), "bricks.rf");
  const Found f = Search({4.5, 0.0, 0.0}, 0, 0, -1);
  EXPECT_EQ(f.list[0], 0);
  EXPECT_EQ(f.close[0], 102);
  // The brick ends at x = 4, so the nearest point is (4, 0, 0), at distance 4.5 - 4 = 0.5.
  EXPECT_NEAR(f.close[1], 0.5, 1e-6);
  EXPECT_NEAR(f.close[2], 4.0, 1e-6);
  EXPECT_EQ(f.close[13], 20);
}

TEST_F(SearchTest, AnUnsupportedGivenElementStartsASearchOfTheSelection) {
  Open(TwoBricks(false), "bricks.rf");
  const Found f = Search({1.0, 0.0, 0.0}, 1, 3);
  EXPECT_EQ(f.mode, 0);
  EXPECT_TRUE(Said("* Selected element is an element type not supported by KORVEL."));
  ASSERT_EQ(f.list[0], 1);
  EXPECT_EQ(f.list[1], 101);
}

TEST_F(SearchTest, AMissingElementEndsTheSearchWithItsReport) {
  Open(TwoBricks(false), "bricks.rf");
  // Element 9 has no definition and stands before brick 2, whose centre is the searched point. The
  // count of 0 therefore shows that the search stops at the failure and does not go on to the next
  // element.
  Selection() = {1, 9, 2};
  const Found f = Search({3.0, 0.0, 0.0}, 0, 0);
  EXPECT_EQ(f.list[0], 0);
  EXPECT_TRUE(Said("ERROR: Could not find element definition"));
}

TEST_F(SearchTest, NaturalCoordinatesGiveTheGlobalPoint) {
  Open(TwoBricks(false), "bricks.rf");
  std::array<double, 3> xyz{};
  int status = 0;
  KVHXYZ(2, std::array<double, 4>{0.5, -0.5, 0.25, 0}, xyz, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(xyz[0], 3.5, 1e-9);
  EXPECT_NEAR(xyz[1], -0.5, 1e-9);
  EXPECT_NEAR(xyz[2], 0.25, 1e-9);
  KVHXYZ(9, std::array<double, 4>{0, 0, 0, 0}, xyz, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Said("Could not find element among the GELMNT1 records"));
}

TEST_F(SearchTest, TheTransformationAndItsInverseRoundTripAPoint) {
  Open(TwoBricks(true), "bricks.rf");
  std::array<double, 16> t{}, tinv{};
  int status = 0;
  KVCTRN(t, tinv, status);
  ASSERT_EQ(status, 0);
  const std::array<double, 4> p = {1.5, -2.0, 3.0, 1.0};
  std::array<double, 4> q{}, back{};
  KVMXVC(4, t.data(), p.data(), q.data());
  EXPECT_NEAR(q[0], 5 + 2.0, 1e-6);  // x' = -y + 5
  EXPECT_NEAR(q[1], 6 + 1.5, 1e-6);  // y' = x + 6
  KVMXVC(4, tinv.data(), q.data(), back.data());
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(back[i], p[i], 1e-5);

  // No transformation in the file: the identities.
  file_.Close();
  Open(TwoBricks(false), "plain.rf");
  KVCTRN(t, tinv, status);
  EXPECT_EQ(status, 0);
  // t and tinv still hold the transformation of the first file, where x' has no share of x and
  // t[0] is 0, so the 1 here shows that the identity is written over them.
  EXPECT_EQ(t[0], 1.0);
  EXPECT_EQ(t[12], 0.0);
  EXPECT_EQ(tinv[15], 1.0);
}

}  // namespace
}  // namespace korvel::hotspottest
