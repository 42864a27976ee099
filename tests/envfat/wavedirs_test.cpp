// Wave-direction services: cosine-power sector weights, direction weights
// about a main direction, the FWD direction list, and the ASSIGN of
// individual waves on DWD rows of a new model.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "envfat/tables.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "tests/envfat/env_fixture.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using envfattest::Issued;
using envfattest::IssuedMessages;

constexpr double kPi = 3.14159265358979323846;
constexpr float kRad = 0.017453292f;  // radians per degree

std::vector<float> Radians(std::initializer_list<float> degrees) {
  std::vector<float> r;
  for (float d : degrees) r.push_back(d * kRad);
  return r;
}

// ---- ZUCOSW -------------------------------------------------------------------

TEST(ZucoswTest, SquaredCosineOverThreeDirections) {
  // The sectors meet halfway between neighbours: -90 to -45, -45 to 45 and 45 to 90 degrees. The
  // integral of cos^2 is pi/8 - 1/4 over each outer sector and pi/4 + 1/2 over the middle one;
  // divided by the total pi/2 that gives 0.0908 and 0.8183.
  std::vector<float> rel = Radians({-90, 0, 90});
  std::vector<float> w(3);
  float sum = 0.0f;
  ZUCOSW(2, rel, 3, w, sum);
  const double side = (kPi / 4 - 0.5) / kPi;
  const double middle = (kPi / 2 + 1) / kPi;
  EXPECT_NEAR(w[0], side, 1e-6);
  EXPECT_NEAR(w[1], middle, 1e-6);
  EXPECT_NEAR(w[2], side, 1e-6);
  EXPECT_NEAR(w[0], 0.0908, 5e-5);
  EXPECT_NEAR(w[1], 0.8183, 5e-5);
  EXPECT_NEAR(sum, kPi / 2, 1e-6);  // the integral of cos^2 over the half circle
}

// Sector weights against the integral by the midpoint rule, for even and odd
// exponents; angles outside the half circle are clamped to its edges.
TEST(ZucoswTest, WeightsAreTheSectorIntegralsOfTheCosinePower) {
  const std::vector<float> directions = Radians({-120, -50, -10, 20, 75});
  for (int m : {0, 1, 3, 4, 7}) {
    // ZUCOSW writes the clamped angles back into its argument, so each exponent starts from a
    // fresh copy. The -120 degrees come back as -90.
    std::vector<float> rel = directions;
    std::vector<float> w(rel.size());
    float sum = 0.0f;
    ZUCOSW(m, rel, static_cast<int>(rel.size()), w, sum);
    EXPECT_FLOAT_EQ(rel[0], -1.5707964f);
    // Sector limits are the midpoints between neighbouring angles, closed by the edges of the half
    // circle. The first midpoint uses the clamped angle: -90 and -50 give -70 degrees, where the
    // unclamped -120 would give -85.
    const std::vector<double> bounds = {
        -kPi / 2, (-kPi / 2 + rel[1]) / 2, (rel[1] + rel[2]) / 2.0, (rel[2] + rel[3]) / 2.0, (rel[3] + rel[4]) / 2.0,
        kPi / 2};
    // The midpoint rule never evaluates the cosine exactly at the edges. Exponent 0 makes the
    // integrand 1, so the weights are then plain sector widths over pi.
    auto integral = [m](double a, double b) {
      const int steps = 20000;
      double s = 0.0;
      for (int i = 0; i < steps; ++i) s += std::pow(std::cos(a + (i + 0.5) * (b - a) / steps), m);
      return s * (b - a) / steps;
    };
    const double total = integral(-kPi / 2, kPi / 2);
    double weights = 0.0;
    for (std::size_t k = 0; k < w.size(); ++k) {
      EXPECT_NEAR(w[k], integral(bounds[k], bounds[k + 1]) / total, 2e-5) << "m " << m << " k " << k;
      weights += w[k];
    }
    EXPECT_NEAR(weights, 1.0, 1e-5);
    EXPECT_NEAR(sum, total, 1e-4) << m;
  }
  // With no directions the sum must still be written: it starts at -1 and has to come back as 0.
  std::vector<float> none;
  float sum = -1.0f;
  ZUCOSW(2, none, 0, none, sum);
  EXPECT_EQ(sum, 0.0f);
}

// ---- ZUMDIR -------------------------------------------------------------------

class ZumdirTest : public envfattest::EnvfatTest {};

TEST_F(ZumdirTest, LongCrestedTakesTheOneMatchingDirection) {
  const std::vector<float> ang = Radians({0, 90, 180});
  // The weights start at -1 and the status at -9, values the checks never expect, so an entry that
  // the call leaves alone shows up as a failure.
  std::vector<float> w(3, -1.0f);
  int status = -9;
  // The leading 1 selects the long-crested case, in which the direction within the tolerance gets
  // the whole weight. The tolerance of 0.005 rad is about 0.29 degrees. The return value is 3, the
  // number of directions passed, and stays 3 when none of them matches.
  EXPECT_EQ(ZUMDIR(1, 0, {}, {}, 3, ang, 90 * kRad, 0.005f, w, status), 3);
  EXPECT_EQ(w, (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(IssuedMessages().empty());

  // No direction at the main direction.
  EXPECT_EQ(ZUMDIR(1, 0, {}, {}, 3, ang, 45 * kRad, 0.005f, w, status), 3);
  // The array still holds 0, 1, 0 from the call before, so the zeros also show that old weights
  // are cleared when nothing matches.
  EXPECT_EQ(w, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(status, -1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"Error in correspondence relative and main wave directions",
                                      "Only    0 of    1 matches for main direction    45.000"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
}

// Directions 0, 45, 90, 180, 270 about 90 (given out of order): 270 lies
// behind; the others take the sector weights of -90, -45, 0, 90.
TEST_F(ZumdirTest, CosinePowerWeighsTheDirectionsInFront) {
  // Relative to 90 degrees these are 90, -90, 180, 0 and -45. The sector weights need ascending
  // angles, yet the results belong at the caller's positions, hence the crossed indices below:
  // w[1] is direction 0 and takes the first weight, w[0] is direction 180 and takes the last.
  const std::vector<float> ang = Radians({180, 0, 270, 90, 45});
  std::vector<float> w(5, -1.0f);
  int status = -9;
  ZUMDIR(0, 2, {}, {}, 5, ang, 90 * kRad, 0.005f, w, status);
  EXPECT_EQ(status, 0);
  std::vector<float> rel = Radians({-90, -45, 0, 90});
  std::vector<float> expected(4);
  float sum = 0.0f;
  ZUCOSW(2, rel, 4, expected, sum);
  EXPECT_FLOAT_EQ(w[1], expected[0]);
  EXPECT_FLOAT_EQ(w[4], expected[1]);
  EXPECT_FLOAT_EQ(w[3], expected[2]);
  EXPECT_FLOAT_EQ(w[0], expected[3]);
  EXPECT_EQ(w[2], 0.0f);
  // The direction behind takes no share, so the four in front add up to 1 by themselves.
  EXPECT_NEAR(w[0] + w[1] + w[3] + w[4], 1.0f, 1e-6f);
}

// A direction of 350 degrees about a main direction of 10 lies 20 degrees
// to its side; one of 200 degrees behind it.
TEST_F(ZumdirTest, RelativeAnglesAreWrappedOnce) {
  // 350 - 10 = 340 wraps to -20, inside the half circle, while 200 - 10 = 190 wraps to -170 and
  // gets no weight. Without the wrap, 350 would be dropped as well.
  const std::vector<float> ang = Radians({350, 10, 200});
  std::vector<float> w(3, -1.0f);
  int status = -9;
  ZUMDIR(0, 2, {}, {}, 3, ang, 10 * kRad, 0.005f, w, status);
  std::vector<float> rel = Radians({-20, 0});
  std::vector<float> expected(2);
  float sum = 0.0f;
  ZUCOSW(2, rel, 2, expected, sum);
  EXPECT_FLOAT_EQ(w[0], expected[0]);
  EXPECT_FLOAT_EQ(w[1], expected[1]);
  EXPECT_EQ(w[2], 0.0f);
}

TEST_F(ZumdirTest, TabulatedSpreadingNeedsEveryPointMatched) {
  // The tabulated angles are relative to the main direction: with 90 degrees added they are 45, 90
  // and 135. The directions are passed in another order, so the weights must follow the direction
  // and not the table position.
  const std::vector<float> a = Radians({-45, 0, 45});
  const std::vector<float> b = {0.25f, 0.5f, 0.25f};
  const std::vector<float> ang = Radians({135, 45, 90});
  std::vector<float> w(3, -1.0f);
  int status = -9;
  ZUMDIR(3, 0, a, b, 3, ang, 90 * kRad, 0.005f, w, status);
  EXPECT_EQ(w, (std::vector<float>{0.25f, 0.25f, 0.5f}));
  EXPECT_EQ(status, 0);
  // Without the direction at 135 only two of the three points match; the
  // weights found are returned.
  const std::vector<float> two = Radians({45, 90});
  std::vector<float> w2(2, -1.0f);
  ZUMDIR(3, 0, a, b, 2, two, 90 * kRad, 0.005f, w2, status);
  EXPECT_EQ(w2, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_EQ(status, -1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines[1], "Only    2 of    3 matches for main direction    90.000");
}

// ---- FWD and DWD rows ------------------------------------------------------------

class WaveDirTablesTest : public envtest::EnvTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last. The interface buffer is emptied at both
    // ends so that values entered by one test do not reach the next, and the message hook is
    // installed after the old messages are cleared.
    envtest::EnvTest::SetUp();
    korvel::testing::ResetInterface();
    IssuedMessages().clear();
    Hooks().messageSink = envfattest::RecordMessage;
    int nstars = 5;
    int mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    MSGDSU(2);
  }
  void TearDown() override {
    korvel::testing::ResetInterface();
    ResetHooksState();
    envtest::EnvTest::TearDown();
  }

  // Returns the field id and, if asked, the table id. A name that does not resolve is recorded as
  // a failure, but the test goes on with whatever id came back.
  static int Id(std::string_view name, int* idtab = nullptr) {
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID(name, tab, fld, kind, ierr);
    EXPECT_EQ(ierr, 0) << name;
    if (idtab != nullptr) *idtab = tab;
    return fld;
  }

  // A FWD row at the angle in degrees.
  static void AddFwd(float degrees) {
    int idtab = 0;
    const int dir = Id("FWD.DIR", &idtab);
    // The two variable-length fields get their sizes when the row is created, in the order of the
    // ids in the fields array; the two arrays must stay in step.
    const std::array<int32_t, 2> sizes = {4, 4};
    const std::array<int32_t, 2> fields = {Id("FWD.OMG"), Id("FWD.RES")};
    int iarec = JNOADR;
    int st = 0;
    QBNEWV(idtab, 2, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    // The key is the angle in whole hundredths of a degree plus 36000, which keeps it non-negative
    // down to -360 degrees. For example -90 becomes 27000, 45.123 becomes 40512 and -0.004 becomes
    // 36000. The angle field below keeps the unrounded value in radians.
    int32_t key = static_cast<int32_t>(std::lround(degrees * 100.0f)) + 36000;
    QBFI1(JPUT, idtab, iarec, dir, key);
    float radians = degrees / 57.295776f;
    QBFR1(JPUT, idtab, iarec, Id("FWD.ANG"), radians);
  }

  // A DWD row at the angle in degrees with the heights, room for as many
  // occurrences.
  static int AddDwd(float degrees, std::vector<float> heights) {
    int idtab = 0;
    const int dir = Id("DWD.DIR", &idtab);
    const auto n = static_cast<int32_t>(heights.size());
    // DWD.RES gets one element and each of the other five fields one per height. This size is the
    // room that a later store of occurrences has to fit into.
    const std::array<int32_t, 6> sizes = {1, n, n, n, n, n};
    const std::array<int32_t, 6> fields = {Id("DWD.RES"), Id("DWD.HGT"), Id("DWD.PER"),
                                           Id("DWD.OCC"), Id("DWD.NST"), Id("DWD.DAF")};
    int iarec = JNOADR;
    int st = 0;
    QBNEWV(idtab, 6, sizes, fields, iarec, st);
    EXPECT_EQ(st, 0);
    int32_t key = static_cast<int32_t>(std::lround(degrees * 100.0f)) + 36000;
    QBFI1(JPUT, idtab, iarec, dir, key);
    float radians = degrees / 57.295776f;
    QBFR1(JPUT, idtab, iarec, Id("DWD.ANG"), radians);
    int nval = n;
    QBFRA1(JPUT, idtab, iarec, Id("DWD.HGT"), heights, n, nval);
    // Storing zero values leaves the occurrences empty while their room stays n. Tests rely on
    // that difference between a direction without occurrences and one whose occurrences are all 0.
    nval = 0;
    std::vector<float> none(1);
    QBFRA1(JPUT, idtab, iarec, Id("DWD.OCC"), none, 1, nval);
    return iarec;
  }

  static std::vector<float> Occurrences(int iarec) {
    int idtab = 0;
    const int occ = Id("DWD.OCC", &idtab);
    // Ten elements are enough for the rows built here, which have at most three heights. The
    // vector is then cut to the number of values stored.
    std::vector<float> v(10);
    int nval = 0;
    QBFRA1(JGET, idtab, iarec, occ, v, 10, nval);
    v.resize(static_cast<std::size_t>(nval));
    return v;
  }
  static std::string Distribution(int iarec) {
    int idtab = 0;
    const int dis = Id("DWD.DIS", &idtab);
    Chars<72> t;
    int nch = 72;
    QBFC1(JGET, idtab, iarec, dis, t.span(), nch);
    return std::string(PaddedTrim(t.view()));
  }

  static int Call(std::string_view action) {
    int status = -9;
    ZUAINW(action, status);
    return status;
  }
  static void Put(std::string_view ident, float value) {
    int s = 0;
    XSPREA(ident, value, s);
    ASSERT_EQ(s, 0);
  }
  static void PutAlt(std::string_view ident, std::string_view value) {
    int s = 0;
    XSPALT(ident, value, s);
    ASSERT_EQ(s, 0);
  }
  static void PutVector(std::string_view ident, std::vector<float> values) {
    int s = 0;
    int32_t nput = 0;
    XSPRVC(ident, values, static_cast<int32_t>(values.size()), nput, s);
    ASSERT_EQ(s, 0);
  }
  static std::vector<float> GetVector(std::string_view ident) {
    std::vector<float> v(20);
    int32_t got = 0;
    int s = 0;
    XSGRVC(ident, v, 20, got, s);
    EXPECT_EQ(s, 0) << ident;
    v.resize(static_cast<std::size_t>(got));
    return v;
  }
  static std::vector<std::string> Texts(const Issued& m) { return m.lines; }
};

TEST_F(WaveDirTablesTest, DirectionListInKeyOrderRoundedToHundredths) {
  BringModel(true);
  // The list is ordered by key and rounded to hundredths: 359.996 becomes 360 and is not wrapped
  // to 0, and -0.004 becomes 0, which must be a positive zero, as the sign check below demands.
  for (float d : {90.0f, 359.996f, -0.004f, 45.123f, -90.0f}) AddFwd(d);
  std::vector<float> ang(10, -1.0f);
  int n = 0;
  int status = -9;
  ZUGDIR(10, n, ang, status);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<float>(ang.begin(), ang.begin() + 5),
            (std::vector<float>{-90.0f, 0.0f, 45.12f, 90.0f, 360.0f}));
  EXPECT_FALSE(std::signbit(ang[1]));
  // Room for two: the first two in key order, three left out.
  std::fill(ang.begin(), ang.end(), -1.0f);
  // When the room is too small the status is the number of directions left out, here 5 - 2 = 3,
  // and nothing is written beyond the given room.
  ZUGDIR(2, n, ang, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ang[0], -90.0f);
  EXPECT_EQ(ang[1], 0.0f);
  EXPECT_EQ(ang[2], -1.0f);
}

// The directions listed again are those of the table as it stands, and
// each listing leaves the table's access count (kept in the model file)
// where reading every row would leave it, whether the rows were read or
// kept.
TEST_F(WaveDirTablesTest, KeptDirectionsFollowTheTableAndCountTheAccessesOfReadingIt) {
  BringModel(true);
  for (float d : {90.0f, 0.0f, 45.0f}) AddFwd(d);
  int idtab = 0;
  const int dir = Id("FWD.DIR", &idtab);
  const int ang = Id("FWD.ANG");
  // Gives the address of the k-th row in order of the direction key, counted from 1. It is looked
  // up at each use because the changes below add and delete rows.
  const auto row = [&](int k) {
    int iarec = JNOADR;
    QBADIX(idtab, dir, JNONE, k, iarec);
    return iarec;
  };
  const auto everyRow = [&] {
    int rows = 0;
    QBNREC(idtab, rows);
    for (int k = 1; k <= rows; ++k) {
      float radians = 0.0f;
      QBFR1(JGET, idtab, row(k), ang, radians);
    }
  };
  // Returns by how much a reading raises the table's access counter. Only the difference is
  // meaningful, since adding and changing rows may move the counter too.
  const auto counted = [&](const std::function<void()>& reading) {
    const int32_t before = qb::Rca(idtab, qb::kStNAREC);
    reading();
    return qb::Rca(idtab, qb::kStNAREC) - before;
  };
  const auto listed = [] {
    std::vector<float> v(10, -1.0f);
    int n = 0, status = -9;
    ZUGDIR(10, n, v, status);
    EXPECT_EQ(status, 0);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<float> after;
  };
  // The changes build on each other, so each expected list starts from the one before. The
  // rewritten angle belongs to the second row, whose key still stands for 0 degrees: the list
  // takes its order from the key but its values from the angle field.
  const std::vector<Change> changes = {
      {"nothing", [] {}, {0.0f, 45.0f, 90.0f}},
      {"a direction added", [] { AddFwd(-30.0f); }, {-30.0f, 0.0f, 45.0f, 90.0f}},
      {"an angle rewritten",
       [&] {
         float radians = 10.0f / 57.295776f;
         QBFR1(JPUT, idtab, row(2), ang, radians);
       },
       {-30.0f, 10.0f, 45.0f, 90.0f}},
      {"a direction deleted", [&] { QBDELR(idtab, row(1)); }, {10.0f, 45.0f, 90.0f}},
      {"the model closed and opened again",
       [this] {
         Close();
         BringModel(false);
       },
       {10.0f, 45.0f, 90.0f}},
  };
  for (const Change& c : changes) {
    // The change is made outside the counted part, so that accesses of its own do not enter the
    // comparison.
    c.make();
    // Twice: as read, and as kept.
    for (int k = 0; k < 2; ++k) {
      std::vector<float> got;
      const int32_t byList = counted([&] { got = listed(); });
      EXPECT_EQ(got, c.after) << c.what << ", " << k;
      // The reference count is taken by really reading every row, so it follows the number of rows
      // as they are added and deleted.
      EXPECT_EQ(byList, counted(everyRow)) << c.what << ", " << k;
      EXPECT_GT(byList, 0) << c.what;
    }
  }
}

TEST_F(WaveDirTablesTest, DeterministicDirectionsAreListedAndShown) {
  BringModel(true);
  // The rows are added out of order; the list of directions filled in below must come back
  // ascending.
  const int row = AddDwd(45.0f, {10.0f, 5.0f, 2.0f});
  AddDwd(-90.0f, {3.0f});
  AddDwd(0.5f, {3.0f});
  EXPECT_EQ(Call("Ass+IWa+Upd"), 0);
  EXPECT_EQ(WxAiGetValidate("OccVec"), 0);
  EXPECT_EQ(Call("Ass+IWa+Dir+Fil"), 0);
  EXPECT_EQ(GetVector("WavDir"), (std::vector<float>{-90.0f, 0.5f, 45.0f}));

  // A direction without occurrences: value-less total and vector.
  XSRSET();
  Put("WavDir", 45.0f);
  EXPECT_EQ(Call("Ass+IWa+Dir+Upd"), 0);
  EXPECT_EQ(WxAiGetValidate("OccVec"), -1);
  EXPECT_EQ(WxAiGetType("Total"), std::optional<std::string>("UND"));
  EXPECT_EQ(WxAiGetType("OccVec"), std::optional<std::string>("UND"));

  // One label per height.
  EXPECT_EQ(Call("Ass+IWa+Occ+Fil"), 0);
  // The labels lie back to back, 36 characters each and without terminators, so the i-th one
  // starts at 36 * i. The fixed text takes 26 characters and the height the remaining 10, blanks
  // included.
  std::vector<char> labels(3 * 36);
  int32_t got = 0;
  int s = 0;
  XSGTVC("OccVec", labels, 3, got, s, 36);
  ASSERT_EQ(got, 3);
  for (int i = 0; i < 3; ++i) {
    const float h = std::array{10.0f, 5.0f, 2.0f}[static_cast<std::size_t>(i)];
    Chars<10> text;
    int used = 0;
    RTOCHR(h, "Left", "Pretty", 3, text.span(), 10, used);
    EXPECT_EQ(std::string(labels.data() + 36 * i, 36), "Number of waves with H <= " + std::string(text.view()));
  }

  // The linear law from 1000 waves.
  PutAlt("Distr", "Linear");
  Put("Total", 1000.0f);
  EXPECT_EQ(Call("Ass+IWa+Acc"), 0);
  const std::vector<float> occ = Occurrences(row);
  ASSERT_EQ(occ.size(), 3u);
  // The occurrences are cumulative and follow 1000 - 1000**(1 - H/10) below the largest height: H
  // = 5 gives 1000 - 31.6228 and H = 2 gives 1000 - 251.1886. At the largest height the formula
  // would give 999, but the full total is expected.
  EXPECT_FLOAT_EQ(occ[0], 1000.0f);
  EXPECT_NEAR(occ[1], 968.3772f, 1e-3f);
  EXPECT_NEAR(occ[2], 748.8114f, 1e-3f);
  EXPECT_EQ(Distribution(row), "LINEAR");
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(Texts(IssuedMessages()[0]), std::vector<std::string>{"Wave direction      45.00 updated"});
  EXPECT_EQ(IssuedMessages()[0].severity, 0);

  // Shown again: the distribution, the total and the occurrences.
  XSRSET();
  Put("WavDir", 45.0f);
  EXPECT_EQ(Call("Ass+IWa+Dir+Upd"), 0);
  Chars<20> alt;
  XSGALT("Distr", alt.span(), s);
  EXPECT_EQ(PaddedTrim(alt.view()), "LINEAR");
  float total = 0.0f;
  XSGREA("Total", total, s);
  EXPECT_EQ(total, 1000.0f);
  EXPECT_EQ(GetVector("OccVec"), occ);
}

TEST_F(WaveDirTablesTest, AcceptedDistributionsAndRefusals) {
  BringModel(true);
  const int row = AddDwd(45.0f, {10.0f, 5.0f, 2.0f});
  // The chosen direction stays in the buffer for all the accepts below until it is replaced by 30
  // degrees, so each step only enters what it changes.
  Put("WavDir", 45.0f);

  // Fewer than one wave: every occurrence 0, stored.
  PutAlt("Distr", "Linear");
  Put("Total", 0.5f);
  EXPECT_EQ(Call("Ass+IWa+Acc"), 0);
  // Three zeros, not an empty vector: the row now counts as having occurrences, and the next
  // refusal is checked against them.
  EXPECT_EQ(Occurrences(row), (std::vector<float>{0, 0, 0}));

  // Entered occurrences that do not descend: one message per pair, then the
  // refusal; nothing stored.
  IssuedMessages().clear();
  PutAlt("Distr", "Piecewise");
  // The values belong to the heights 10, 5 and 2 in that order. The pair 100, 60 is in order, but
  // the equal pair 60, 60 is refused, so the numbers must descend strictly. One faulty pair plus
  // the refusal makes two messages.
  PutVector("OccVec", {100, 60, 60});
  EXPECT_EQ(Call("Ass+IWa+Acc"), 1);
  EXPECT_EQ(Occurrences(row), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(Distribution(row), "LINEAR");
  ASSERT_EQ(IssuedMessages().size(), 2u);
  ASSERT_EQ(IssuedMessages()[0].lines.size(), 2u);
  EXPECT_EQ(IssuedMessages()[0].lines[0].substr(0, 7), "N (H <=");
  EXPECT_NE(IssuedMessages()[0].lines[0].find("is greater than"), std::string::npos);
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
  EXPECT_EQ(Texts(IssuedMessages()[1]),
            (std::vector<std::string>{"Wave direction    45.00 is NOT updated since occurrences not descending.",
                                      "Cumulative distribution must be specified."}));
  EXPECT_EQ(IssuedMessages()[1].severity, 1);

  // Descending: stored as entered.
  PutVector("OccVec", {100, 60, 20});
  EXPECT_EQ(Call("Ass+IWa+Acc"), 0);
  EXPECT_EQ(Occurrences(row), (std::vector<float>{100, 60, 20}));
  EXPECT_EQ(Distribution(row), "PIECEWISE");

  // More occurrences than the row has room for would overwrite the fields
  // behind them: refused.
  IssuedMessages().clear();
  // The row was created with three heights, so a fourth value has no room. The values do descend,
  // which leaves the length as the reason for the refusal.
  PutVector("OccVec", {100, 60, 20, 5});
  EXPECT_EQ(Call("Ass+IWa+Acc"), 1);
  EXPECT_EQ(Occurrences(row), (std::vector<float>{100, 60, 20}));
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(Texts(IssuedMessages()[0]),
            std::vector<std::string>{"Wave direction    45.00 is NOT updated: room for    3 occurrences only."});

  // An alternative the dialog does not offer is refused.
  IssuedMessages().clear();
  PutAlt("Distr", "Constant");
  EXPECT_EQ(Call("Ass+IWa+Acc"), 1);
  EXPECT_EQ(Distribution(row), "PIECEWISE");
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].severity, 2);

  // A direction that does not exist.
  IssuedMessages().clear();
  // No row was added at 30 degrees. The lookup fails before anything is stored, and the message
  // shows the angle with three decimals.
  Put("WavDir", 30.0f);
  EXPECT_EQ(Call("Ass+IWa+Acc"), 1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(Texts(IssuedMessages()[0]), std::vector<std::string>{"Wave direction      30.000 does not exist"});
  EXPECT_EQ(IssuedMessages()[0].severity, 2);

  // No chosen direction in the buffer: STATUS 1 without a message of ours.
  XSRSET();
  IssuedMessages().clear();
  EXPECT_EQ(Call("Ass+IWa+Acc"), 1);
  EXPECT_EQ(Occurrences(row), (std::vector<float>{100, 60, 20}));
}

TEST_F(WaveDirTablesTest, NoDirectionsAndIllegalCodes) {
  // A model without DWD: nothing to work on.
  BringModel(true, [] {
    int e = 0;
    ZUDFUN(e);
  });
  // No direction has been entered in the buffer either, yet the one message is about the missing
  // directions, so that condition is reported ahead of a missing choice.
  for (std::string_view code : {"Ass+IWa+Dir+Fil", "Ass+IWa+Dir+Upd", "Ass+IWa+Occ+Fil", "Ass+IWa+Acc"}) {
    IssuedMessages().clear();
    EXPECT_EQ(Call(code), 1) << code;
    ASSERT_EQ(IssuedMessages().size(), 1u) << code;
    EXPECT_EQ(Texts(IssuedMessages()[0]), std::vector<std::string>{"No deterministic wave directions exist"});
    EXPECT_EQ(IssuedMessages()[0].severity, 2);
  }
  IssuedMessages().clear();
  // The model still has no directions, but the message is about the action code: an unknown code
  // is refused without regard to the tables.
  EXPECT_EQ(Call("Ass+IWa+Hlp"), 1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(Texts(IssuedMessages()[0]),
            (std::vector<std::string>{"Callback to S/R ZUAINW is illegal. Action code:", "Ass+IWa+Hlp"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 2);  // 5, capped at the highest
}

}  // namespace
}  // namespace korvel
