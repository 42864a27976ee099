#include "envfat/sncurve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "envfat/newmodel.h"
#include "envfat/snlib.h"
#include "tests/envfat/env_fixture.h"

namespace korvel::envtest {
namespace {

struct BranchCase {
  const char* what;
  std::array<float, 10> par;
  int nbr;
  std::array<float, 9> br;
};

TEST(SnBranches, UnpackingByTheSlopesAndEndStresses) {
  const BranchCase cases[] = {
      {"one segment: horizontal tail at S0",
       {3, 5e7f, 7, 30.1f, 0, 0, 0, 0, 0, 0},
       1,
       {30.1f, 3, 0, 0, 0, 0, 0, 0, 5e7f}},
      {"second segment without end: no lower limit",
       {3, 5e7f, 7, 30.1f, 5, 0, 0, 45.6f, 0, 0},
       2,
       {30.1f, 3, 45.6f, 5, 5e7f, 0, 0, 0, 0}},
      {"second segment ending at S1: lower limit S1",
       {3, 5e7f, 7, 30.1f, 5, 2e7f, 8, 45.6f, 0, 0},
       2,
       {30.1f, 3, 45.6f, 5, 5e7f, 0, 0, 0, 2e7f}},
      {"M2 = 0.001 is no third segment, and no lower limit",
       {3, 5e7f, 7, 30.1f, 5, 2e7f, 8, 45.6f, 0.001f, 60},
       2,
       {30.1f, 3, 45.6f, 5, 5e7f, 0, 0, 0, 0}},
      {"M2 = 0.002 is a third segment counting every range",
       {3, 5e7f, 7, 30.1f, 5, 2e7f, 8, 45.6f, 0.002f, 60},
       3,
       {30.1f, 3, 45.6f, 5, 5e7f, 60, 0.002f, 2e7f, 0}},
      {"M1 just below 0.001 is one segment",
       {3, 5e7f, 7, 30.1f, 0.0009f, 2e7f, 8, 45.6f, 7, 60},
       1,
       {30.1f, 3, 0, 0, 0, 0, 0, 0, 5e7f}},
  };
  for (const BranchCase& c : cases) {
    std::array<float, 9> br{};
    int nbr = 0;
    ZUSNBR(c.par, br, nbr);
    EXPECT_EQ(nbr, c.nbr) << c.what;
    EXPECT_EQ(br, c.br) << c.what;
  }
}

// The refusal issues a message, so the message module must be started.
using SnThicknessFactor = EnvTest;

TEST_F(SnThicknessFactor, CorrectionFactorAndItsRefusal) {
  float f = 0;
  int st = 9;
  const std::array<float, 3> standard{25, 25, 0.25f};
  ZUTHCH(standard, 16, f, st);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(st, 0);
  ZUTHCH(standard, 50, f, st);
  EXPECT_FLOAT_EQ(f, std::pow(2.0f, 0.25f));
  EXPECT_EQ(st, 0);
  const std::array<float, 3> cutoff{25, 30, 0.25f};
  ZUTHCH(cutoff, 16, f, st);
  EXPECT_FLOAT_EQ(f, std::pow(30.0f / 25.0f, 0.25f));
  const std::array<float, 3> none{0, 0, 0};
  for (float t : {0.0f, 10.0f, -3.0f}) {
    ZUTHCH(none, t, f, st);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(st, 0);
  }
  f = 7;
  ZUTHCH(standard, 0, f, st);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(st, 1);
}

TEST(SnThickness, StandardCurvesAreKnownByTheirExactNames) {
  int flag = 0;
  int count = 0;
  for (int i = 0; i < 82; ++i) {
    ZUTHCK(ZuLibraryRowS(i).name, flag);
    count += flag == -1 ? 1 : 0;
    EXPECT_EQ(flag == -1, i >= 12) << i;
  }
  EXPECT_EQ(count, 70);
  ZUTHCK("NO-C-S          ", flag);
  EXPECT_EQ(flag, -1);
  for (const char* name : {"NO-C-SX", "no-c-s", "YTX2010_D-AIR", "", "ABS-W-FC2"}) {
    ZUTHCK(name, flag);
    EXPECT_EQ(flag, 0) << name;
  }
}

TEST(SnStochastic, SwitchStartsOnAndFollowsThePutValue) {
  ResetSnCurveState();
  int flag = 0;
  ZUSTSW("GET", flag);
  EXPECT_EQ(flag, 1);
  flag = 0;
  ZUSTSW("PUT", flag);
  ZUSTSW("GET", flag);
  EXPECT_EQ(flag, 0);
  flag = 5;
  ZUSTSW("SET", flag);
  flag = 0;
  ZUSTSW("GET", flag);
  EXPECT_EQ(flag, 1);
  ResetSnCurveState();
}

class SnRowTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    BringModel(true);
    int st = 0;
    ZULIBR(st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    Close();
    EnvTest::TearDown();
  }
};

TEST_F(SnRowTest, WholeRowIsReadToTheCallersLengths) {
  Chars<72> typ, txt;
  std::array<char, 40> opt{};
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  int npar = 10, st = 9;
  ZUGSNC("YTX2010_D-AIR", typ.span(), txt.span(), opt, par, npar, thi, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(typ.str(), "LIBRARY-YTXRPQ417-2010");
  EXPECT_EQ(txt.str(), "D-curve air weld connection          YTX-RP-Q417-2010 (N/m^2)");
  EXPECT_EQ(std::string(opt.data(), 40), "Arbitrary tail      Aligned with second ");
  EXPECT_EQ(npar, 10);
  EXPECT_EQ(par[4], 5.0f);
  EXPECT_EQ(thi, (std::array<float, 3>{0.025f, 0.025f, 0.2f}));
  npar = 4;
  par.fill(-1);
  ZUGSNC("YTX2010_D-AIR", typ.span(), txt.span(), opt, par, npar, thi, st);
  EXPECT_EQ(npar, 4);
  EXPECT_EQ(par[4], -1.0f);
  // A missing name leaves the outputs.
  npar = 10;
  ZUGSNC("NO-SUCH", typ.span(), txt.span(), opt, par, npar, thi, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(npar, 10);
  EXPECT_EQ(typ.str(), "LIBRARY-YTXRPQ417-2010");
  EXPECT_TRUE(Said("SN-curve named NO-SUCH does not exist. Cannot get SN-curve data"));
}

TEST_F(SnRowTest, ThicknessCorrectionIsGotAndPut) {
  std::array<float, 3> thi{};
  int st = 9;
  ZUTSNC("GET", "YTX2010_CN-AIR", thi, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(thi, (std::array<float, 3>{0.038f, 0.038f, 0.15f}));
  thi = {0.03f, 0.02f, 0.3f};
  ZUTSNC("PUT", "YTX2010_CN-AIR", thi, st);
  thi = {};
  ZUTSNC("GET", "YTX2010_CN-AIR", thi, st);
  EXPECT_EQ(thi, (std::array<float, 3>{0.03f, 0.02f, 0.3f}));
  thi = {-1, 5, 5};
  ZUTSNC("PUT", "YTX2010_CN-AIR", thi, st);
  thi = {9, 9, 9};
  ZUTSNC("GET", "YTX2010_CN-AIR", thi, st);
  EXPECT_EQ(thi, (std::array<float, 3>{0, 0, 0}));

  ZUTSNC("GET", "MISSING", thi, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Said("MISSING is not an SN curve"));
  EXPECT_TRUE(Said("Cannot access thickness correction for MISSING"));
  thi = {1, 2, 3};
  ZUTSNC("put", "YTX2010_CN-AIR", thi, st);
  EXPECT_EQ(st, -2);
  EXPECT_TRUE(Said("ERROR: Illegal ACTION in ZUTSNC"));
  EXPECT_TRUE(Said("ZUTSNC called with ACTION: put, SNCNAM: YTX2010_CN-AIR"));
  ZUTSNC("GET", "YTX2010_CN-AIR", thi, st);
  EXPECT_EQ(thi, (std::array<float, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace korvel::envtest
