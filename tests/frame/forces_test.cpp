// Element forces at result points, between them and from the database.
#include <array>
#include <cmath>
#include <vector>

#include "frame/forces.h"
#include "qb/src/dynarray.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

TEST(PolynomialFitTest, ThroughItsPointsAndItsLimits) {
  // y = 2 x^2 - x + 3 through three points.
  const std::vector<float> x{-1, 0.5f, 2}, y{6, 3, 9};
  std::array<float, 3> coef{};
  int ierr = 9;
  YXPFIT(2, x, y, coef, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(coef[0], 2.0f, 1e-5f);
  EXPECT_NEAR(coef[1], -1.0f, 1e-5f);
  EXPECT_NEAR(coef[2], 3.0f, 1e-5f);
  const std::vector<float> at{1.5f, -2};
  std::array<float, 2> values{};
  YXPVAL(2, coef, 2, at, values);
  EXPECT_NEAR(values[0], 6.0f, 1e-4f);
  EXPECT_NEAR(values[1], 13.0f, 1e-4f);
  // Degree 6 is beyond the fit; two equal abscissae give no solution.
  const std::vector<float> seven(7, 1.0f);
  std::array<float, 7> c7{};
  YXPFIT(6, seven, seven, c7, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<float> twice{1, 1}, ys{1, 2};
  YXPFIT(1, twice, ys, coef, ierr);
  EXPECT_EQ(ierr, -2);
}

// Result case 1 real, 2 complex. Elements: 1 three points at -1, 0, 1;
// 2 two points at -1, 1 with a definition without moments; 3 seven
// points; 4 three points whose matrix turns x around; 5 no forces.
ResultsFileSpec ElementForces() {
  const std::vector<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  auto points = [&](float element, float ic, float nx, std::vector<float> matrix, float indicator = 1) {
    std::vector<float> r{1, element, ic, 0, 0, nx, indicator, 0};
    r.insert(r.end(), matrix.begin(), matrix.end());
    return r;
  };
  // Element 1: component 1 (1, 0, 0), 2 (0, 1, 0), 3 (0, 0, 1), moments 1.
  std::vector<float> e1{1, 1, 1, 1};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 6; ++k) e1.push_back(k < 3 ? (k == j ? 1.0f : 0.0f) : 1.0f);
  std::vector<float> e3{1, 3, 1, 1};
  for (int j = 0; j < 7; ++j)
    for (int k = 0; k < 6; ++k) e3.push_back(static_cast<float>(j));
  std::vector<float> e4{1, 4, 1, 1};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 6; ++k) e4.push_back(1.0f);
  // The complex case on element 1: point j has real part j and imaginary
  // part 10 j in every component.
  std::vector<float> c1{2, 1, 1, 1};
  for (int j = 1; j <= 3; ++j)
    for (int k = 0; k < 6; ++k) {
      c1.push_back(static_cast<float>(j));
      c1.push_back(10.0f * static_cast<float>(j));
    }
  // Elements 6 and 7 use their own axes: 6 runs along y, 7 has no
  // geometry.
  std::vector<float> e6{1, 6, 1, 1}, e7{1, 7, 1, 1};
  for (int j = 0; j < 3; ++j)
    for (float v : {1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f}) {
      e6.push_back(v);
      e7.push_back(v);
    }
  ResultsFileSpec spec;
  spec.groups = {
      {"GELMNT1", 31, {{106, 6, 15, 0, 1, 2}}},
      {"GCOORD", 21, {{1, 0, 0, 0}, {2, 0, 4, 0}}},
      {"GELREF1", 21, {{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}},
      {"GUNIVEC", 21, {{3, 0, 0, 1}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 1}}},
      {"RDFORCES", 21, {{1, 6, 1, 2, 3, 10, 11, 12}, {2, 3, 1, 2, 3}}},
      {"RDIELCOR", 21, {{1, 0, -1, 0, 1}, {2, 0, -1, 1}, {3, 0, -1, -0.66f, -0.33f, 0, 0.33f, 0.66f, 1}}},
      {"RDPOINTS",
       22,
       {points(1, 1, 3, identity), points(2, 2, 2, identity), points(3, 3, 7, identity),
        points(4, 1, 3, {-1, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f}), points(6, 1, 3, {}, 0), points(7, 1, 3, {}, 0)}},
      {"RVFORCES", 22, {e1, {1, 2, 1, 2, 2, 0, 0, 4, 0, 0}, e3, e4, c1, e6, e7}},
  };
  return spec;
}

class ElementForceTest : public BeamFileTest {
 protected:
  void SetUp() override {
    BeamFileTest::SetUp();
    TwoDirectories();
    DefineAbsentTables();
    SelectDirectory(1);
    int st = 0;
    DEDYDT(st);
    DEDCID(st);
    AddResultCase("      DB", -2, 9, 1, 0);
    SelectDirectory(2);
    std::vector<float> vec;
    for (float pos : {-1.0f, 0.2f, 1.0f})
      for (int i = 0; i < 6; ++i) vec.push_back(10.0f * pos + static_cast<float>(i));
    AddKeyed("FRC", 9, 1, {{"POS", {-1, 0.2f, 1}}, {"VEC", vec}});
    Open(ElementForces());
  }
  struct Forces {
    int ierr = 9;
    std::vector<float> rf, cf;
  };
  static Forces Get(std::vector<int> elements, std::vector<float> xi, int rif = 1, int irs = 1) {
    const std::array<float, 9> t{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Forces f;
    f.rf.assign(6 * elements.size(), 7.0f);
    f.cf.assign(12 * elements.size(), 7.0f);
    YXGBLC(static_cast<int>(elements.size()), elements, xi, t, rif, irs, f.rf, f.cf, f.ierr);
    return f;
  }
};

TEST_F(ElementForceTest, PointsAndInterpolationBetweenThem) {
  const Forces f = Get({1, 1, 2, 4}, {0.5f, 0.0f, 0.5f, -1.0f});
  EXPECT_EQ(f.ierr, 0);
  // Quadratic shape functions at 0.5.
  EXPECT_NEAR(f.rf[0], -0.125f, 1e-5f);
  EXPECT_NEAR(f.rf[1], 0.75f, 1e-5f);
  EXPECT_NEAR(f.rf[2], 0.375f, 1e-5f);
  EXPECT_NEAR(f.rf[3], 1.0f, 1e-5f);
  // At the middle point its own values.
  EXPECT_EQ(std::vector<float>(f.rf.begin() + 6, f.rf.begin() + 12), (std::vector<float>{0, 1, 0, 1, 1, 1}));
  // Two points: linear; no moment codes: zero moments.
  EXPECT_NEAR(f.rf[12], 3.5f, 1e-5f);
  EXPECT_EQ(f.rf[15], 0.0f);
  EXPECT_EQ(f.rf[17], 0.0f);
  // A matrix turning x around: the diagonal changes sign.
  EXPECT_EQ(std::vector<float>(f.rf.begin() + 18, f.rf.end()), (std::vector<float>{1, -0.5f, -0.5f, 1, -0.5f, -0.5f}));
}

TEST_F(ElementForceTest, PositionsWithoutForces) {
  IssuedMessages().clear();
  // Seven points cannot be interpolated; element 5 has no record.
  Forces f = Get({3, 1, 5}, {0.1f, 1.0f, 0.0f});
  EXPECT_EQ(f.ierr, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.rf[i], 0.0f);
  for (int i = 12; i < 18; ++i) EXPECT_EQ(f.rf[i], 0.0f);
  EXPECT_EQ(f.rf[8], 1.0f);
  bool found = false;
  for (const auto& m : IssuedMessages())
    for (const auto& line : m.lines)
      found = found || line.find("YXGBLC Result point not matching.") != std::string::npos;
  EXPECT_TRUE(found);
  // At a result point seven points are no obstacle.
  f = Get({3}, {1.0f});
  EXPECT_EQ(f.ierr, 0);
  EXPECT_EQ(f.rf[0], 6.0f);
  EXPECT_EQ(Get({5, 5}, {0, 0}).ierr, 2);
}

TEST_F(ElementForceTest, ResultPointsInTheElementsOwnAxes) {
  // Along y: local x is global y, local y is -x, local z is z.
  Forces f = Get({6}, {0.0f});
  EXPECT_EQ(f.ierr, 0);
  const std::vector<float> want{2, -1, 3, 2, -1, 3};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.rf[i], want[i], 1e-5f) << i;
  // Without geometry the axes cannot be formed: the call ends with the
  // record layer's status.
  IssuedMessages().clear();
  f = Get({7}, {0.0f});
  EXPECT_LT(f.ierr, 0);
  bool found = false;
  for (const auto& m : IssuedMessages())
    for (const auto& line : m.lines)
      found = found || line.find("Result transformation not defined.") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(ElementForceTest, ComplexCaseKeepsItsParts) {
  const Forces f = Get({1}, {0.0f}, 1, 2);
  EXPECT_EQ(f.ierr, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(f.cf[i], 2.0f) << i;
    EXPECT_FLOAT_EQ(f.cf[6 + i], 20.0f) << i;
  }
}

TEST_F(ElementForceTest, DatabaseHeldCaseInterpolatesOnItsStoredPositions) {
  Forces f = Get({1, 1, 2}, {0.2f, 0.6f, 0.0f}, -2, 9);
  EXPECT_EQ(f.ierr, 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(f.rf[i], 2.0f + i, 1e-5f) << i;
    // The values vary linearly with the stored positions.
    EXPECT_NEAR(f.rf[6 + i], 6.0f + i, 1e-4f) << i;
    EXPECT_EQ(f.rf[12 + i], 0.0f);
  }
  EXPECT_EQ(CurrentDirectory(), 2);
  // A load case that is not in the table.
  EXPECT_EQ(Get({1}, {0.0f}, -2, 8).ierr, -1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

// A cantilever along x of length 4 with a load of 3 along z over [1, 3],
// lumped at 2: its forces at the three result points -1, 0 and +1 with the
// load combination record of result case 1.
ResultsFileSpec LoadedCantilever() {
  std::vector<float> forces{1, 1, 1, 1, 0, 0, 6, 0, 12, 0, 0, 0, 6, 0, 0, 0};
  forces.resize(4 + 18, 0.0f);
  ResultsFileSpec spec;
  spec.groups = {
      {"GELMNT1", 31, {{101, 1, 15, 0, 1, 2}}},
      {"GCOORD", 21, {{1, 0, 0, 0}, {2, 4, 0, 0}}},
      {"GELREF1", 21, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}},
      {"GUNIVEC", 21, {{3, 0, 0, 1}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}}},
      {"RDFORCES", 21, {{1, 6, 1, 2, 3, 10, 11, 12}}},
      {"RDIELCOR", 21, {{1, 0, -1, 0, 1}}},
      {"RDPOINTS", 22, {{1, 1, 1, 0, 0, 3, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}},
      {"RVFORCES", 22, {forces}},
      {"RBLODCMB", 21, {{1, 0, 1, 1, 1.0f, 0}}},
      {"BELOAD1", 52, {{1, 2, 0, 1, 1, 1, 1, 6, 0, 0, 0, 3, 0, 0, 3}}},
  };
  return spec;
}

TEST_F(BeamFileTest, ElementLoadsDecideBetweenResultPointsWhenTheSettingAsks) {
  TwoDirectories();
  Open(LoadedCantilever());
  const std::array<float, 9> t{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<int> elements{1};
  const std::vector<float> xi{0.5f};
  std::vector<float> rf(6), cf(12);
  int ierr = 9;
  // Without the setting: the quadratic through the three points.
  YXGBLC(1, elements, xi, t, 1, 1, rf, cf, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(rf[2], -0.125f * 6 + 0.75f * 6, 1e-5f);
  // With it: equilibrium with the load, which the section at 3 has passed.
  ResetElementForcesState();
  SelectDirectory(1);
  HBDFIC("ELEMENT LOADS EXIST", 1, "RESET", ierr);
  ASSERT_EQ(ierr, 0);
  SelectDirectory(2);
  YXGBLC(1, elements, xi, t, 1, 1, rf, cf, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(rf[2], 0.0f, 1e-5f);
  EXPECT_NEAR(rf[4], 0.0f, 1e-4f);
  const std::vector<float> before{-0.5f};
  YXGBLC(1, elements, before, t, 1, 1, rf, cf, ierr);
  EXPECT_NEAR(rf[2], 6.0f, 1e-5f);
  EXPECT_NEAR(rf[4], 12.0f - 6.0f, 1e-4f);
}

}  // namespace
}  // namespace korvel::frametest
