// Hot-spot stresses: the extrapolation from the read-out points to the hot
// spot, the interpolation of corner stresses to a point, the dispatch by
// check-point kind and the refusals of the point interpolation.
#include "hotspot/hsstress.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hotspot/locate.h"
#include "hotspot/search.h"
#include "tests/hotspot/ckstress_fixture.h"

namespace korvel::hotspottest {
namespace {

std::array<double, 9>& Hij() {
  static std::array<double, 9> p{};
  return p;
}
bool FixedPoints(int, std::array<double, 9>& HIJ) {
  HIJ = Hij();
  return true;
}
int NoHotSpots() { return 0; }
int OneHotSpot() { return 1; }
// The point lies at x = 50, far outside the brick of the last test, whose corners are at plus and
// minus 1. The element name is right-justified to eight characters and matches element 101 there.
bool FarPoint(int, int, std::string& REF, HotSpotPoint& P) {
  REF = "CURRENT-SUPERELEMENT";
  P.element = "     101";
  P.xyz = {50, 0, 0};
  P.surface = -1;
  return true;
}

class HotSpotStressTest : public ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    ResetHotSpotStressState();
    // The default is one hot spot at the far point. A test that needs another count replaces the
    // whole set of hooks.
    SetHotSpotAccess({&OneHotSpot, &FarPoint, &FixedPoints});
  }
  void TearDown() override {
    ResetHotSpotStressState();
    ResultsFileTest::TearDown();
  }
};

TEST_F(HotSpotStressTest, ReadOutValuesExtrapolateAlongTheDistances) {
  struct Case {
    const char* what;
    std::array<double, 9> hij;
    float expected;
  };
  const std::vector<Case> cases = {
      {"on one line at 0, t/2, 3t/2", {0, 0, 0, 0.5, 0, 0, 1.5, 0, 0}, 110},
      {"I and J together", {0, 0, 0, 1, 0, 0, 1, 0, 0}, 100},
      {"H at I", {1, 0, 0, 1, 0, 0, 3, 0, 0}, 100},
      {"H at J", {3, 0, 0, 1, 0, 0, 3, 0, 0}, 80},
      {"H off the line: distances only", {0, 1, 0, 1, 1, 0, 2, 0, 0}, 80 + 20 * std::sqrt(5.0f) / std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hij() = c.hij;
    const std::array<float, 2> a = {100, -10}, b = {80, -20};
    std::array<float, 2> r{};
    KVHCOR(1, 2, a, b, r);
    EXPECT_NEAR(r[0], c.expected, 1e-4);
  }
  // Back to the first case, so each component pair of 100 and 80 should again give 110; the check
  // takes the last of the 12 values.
  Hij() = {0, 0, 0, 0.5, 0, 0, 1.5, 0, 0};
  std::array<float, 12> a{}, b{}, r{};
  a.fill(100);
  b.fill(80);
  int status = 7;
  KVHCRD(1, a, b, r, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r[11], 110, 1e-4);
}

TEST_F(HotSpotStressTest, ATopSurfaceShellPointUsesTheTopCornersOnly) {
  // Weights of a point on the top surface of a quadrilateral shell.
  std::array<double, 4> xi = {0.2, -0.4, 1.0, 0};
  std::array<double, 8> wd{};
  KVCWGT(24, xi.data(), wd.data());
  std::array<float, 8> w{};
  // KVCWGT delivers double weights while KVHINT takes float ones, hence the tolerance of 1e-3
  // below.
  for (std::size_t m = 0; m < 8; ++m) w[m] = static_cast<float>(wd[m]);
  // Eight corner points, 6 real values each: bottom corners 1000, top corners 10 m.
  std::vector<float> out(8 * 6);
  // Value k of point p stands at p * 6 + k. The fifth point, the first top corner, therefore holds
  // 50 to 55.
  for (std::size_t p = 0; p < 8; ++p)
    for (std::size_t k = 0; k < 6; ++k) out[p * 6 + k] = p < 4 ? 1000.0f : 10.0f * static_cast<float>(p + 1) + k;
  const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 7, 8};
  std::array<float, 6> res{};
  int status = 0;
  KVHINT(24, 6, 0, 8, list, w, out, res, status);
  ASSERT_EQ(status, 0);
  double expected = 0;
  for (std::size_t m = 4; m < 8; ++m) expected += wd[m] * 10.0 * static_cast<double>(m + 1);
  EXPECT_NEAR(res[0], expected, 1e-3);
  // The top corners hold 50, 60, 70 and 80 as first values; a bottom weight of 0.1 alone would add
  // 100.
  EXPECT_LT(res[0], 100.0f);  // no bottom corner contributes

  // The zero entry stands at a bottom corner, which adds nothing to this point, yet the call must
  // still be refused.
  const std::array<std::int32_t, 8> gap = {1, 2, 0, 4, 5, 6, 7, 8};
  KVHINT(24, 6, 0, 8, gap, w, out, res, status);
  EXPECT_EQ(status, -1);
  // A count of zero real values per point is refused too, even with a complete list.
  KVHINT(24, 0, 0, 8, list, w, out, res, status);
  EXPECT_EQ(status, -1);
}

// A record of one element of type TYPE with NSP points of six real values.
std::vector<float> Record(int type, int nsp) {
  // The five leading values start with the total record length, 29 for four points, and end with
  // the element type. The stresses then count up from 1, so a shifted copy shows at once.
  std::vector<float> r = {static_cast<float>(5 + 6 * nsp), 1, 101, 1, static_cast<float>(type)};
  for (int k = 0; k < 6 * nsp; ++k) r.push_back(static_cast<float>(k + 1));
  return r;
}

TEST_F(HotSpotStressTest, PointKindsPassTheStressPointsThrough) {
  for (auto [kind, type] : std::vector<std::pair<const char*, int>>{
           {"STRS-PNT", 20}, {"MID-PLAN", 24}, {"MEMBRANE", 28}, {"SURF-PNT", 31}, {"SURF-PNT", 33}}) {
    SCOPED_TRACE(kind);
    const std::vector<float> in = Record(type, 4);
    // Filling with -1 tells written values from untouched ones: the 24 stresses must arrive
    // without the five leading values, and the hot-spot line must stay as it was.
    std::vector<float> out(24, -1), hout(6, -1);
    int face = 0, status = 9;
    KVEXTR(1, 1, 6, 0, kind, 1, face, 1, static_cast<int>(in.size()), in, out, hout, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[23], 24);
    EXPECT_EQ(hout[0], -1);
  }
}

TEST_F(HotSpotStressTest, NoHotSpotsLeavesItsLineForTheCaller) {
  SetHotSpotAccess({&NoHotSpots, &FarPoint, &FixedPoints});
  // The 5 in hout shows that the call itself clears the line, even when it returns without a
  // result.
  std::vector<float> out(48, 1), hout(6, 5);
  const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 7, 8};
  int face = 0, status = 0;
  KVEXHO(1, 1, 1, 1, 1, 6, 0, 8, list, 53, out, hout, face, status);
  // An empty set of hot spots has its own status, -2, apart from the -1 of a refused point.
  EXPECT_EQ(status, -2);
  EXPECT_EQ(hout[0], 0);
  std::array<char, 132> line{};
  int len = 0;
  MSGGET(line, len);
  // A negative length would become a huge size in the cast, so it is cut to zero first.
  EXPECT_NE(std::string(line.data(), static_cast<std::size_t>(std::max(len, 0))).find("No hotspots exist in data base"),
            std::string::npos);
}

TEST_F(HotSpotStressTest, APointOutsideItsElementIsRefusedAlsoAtLaterCalls) {
  ResultsFileSpec spec;
  ResultsDataGroup coords{"GCOORD", 21, {}}, elements{"GELMNT1", 31, {}};
  const std::array<std::array<float, 3>, 8> corners = {
      {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}};
  // The element's number, 101, comes first and its eight node numbers follow the first four
  // values; the coordinate records carry the same numbers 1 to 8.
  std::vector<float> el = {101, 1, 21, 0};
  for (std::size_t n = 0; n < 8; ++n) {
    coords.records.push_back({static_cast<float>(n + 1), corners[n][0], corners[n][1], corners[n][2]});
    el.push_back(static_cast<float>(n + 1));
  }
  elements.records.push_back(el);
  spec.groups = {coords, elements};
  Open(spec, "brick8.rf");
  SetSearchHooks({nullptr, [](int& s) {
                    s = 0;
                    return 1;
                  }});
  std::vector<float> out(48, 1), hout(6, 5);
  const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 7, 8};
  int face = 0, status = 0;
  KVEXHO(1, 1, 1, 1, 1, 6, 0, 8, list, 53, out, hout, face, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(face, -1);  // the stored surface number is handed back
  EXPECT_TRUE(Said("ERROR RETURN FROM KVSMEL"));
  EXPECT_EQ(hout[0], 0);
  // The second call differs only in its first argument and must be refused like the first, with
  // the hot-spot line still zero.
  KVEXHO(2, 1, 1, 1, 1, 6, 0, 8, list, 53, out, hout, face, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(hout[0], 0);
  // The search hooks were set in this test, not in SetUp, so they are dropped here. The checks
  // above are EXPECT ones, so a failing one does not skip this line.
  ResetSearchState();
}

}  // namespace
}  // namespace korvel::hotspottest
