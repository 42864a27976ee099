// CREATE RESPONSE-VARIABLE: derivatives, linear combinations, user tables
// and the motion of a point, through the dialog's accept and the makers.
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "respstat/respvar_create.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

using Cf = std::complex<float>;
// Makes an int usable as a container index; the argument must not be negative.
constexpr std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// The values of a row: frequencies with their complex transfer function.
struct Values {
  // frq and h run in parallel: h[i] is the value at frq[i].
  std::vector<float> frq;
  std::vector<Cf> h;
};

class ResponseVariableTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    Select(2);
    Clear();
  }
  void TearDown() override {
    Clear();
    RsTest::TearDown();
  }
  // The dialog items these tests type, left by no other dialog.
  static void Clear() {
    // The list covers the items of every kind of variable, including both user tables: the plain
    // one and the one with speeds, whose items start with S. An item typed by a new test has to be
    // added here.
    int st = 0;
    for (const char* key : {"Name",   "Descr",  "RType", "FirNam", "SecNam", "GResp", "Fact",   "Spedopt",
                            "Depth",  "SDepth", "UDir",  "UFreq",  "Real",   "Imag",  "SFronu", "SUDir",
                            "SUFreq", "SReal",  "SImag", "PoiNam", "ResNam", "MType", "RelAbs", "AMode"}) {
      XSPUND(key, st);
    }
  }
  // A variable over the directions and Froude numbers given, with three
  // frequencies and the value H(dir, fn, w).
  template <typename F>
  static void Make(std::string_view name, std::vector<float> dirs, std::vector<float> fns, F h,
                   std::string_view type = "RIGID-MOTION", std::vector<float> frq = {0.4f, 0.8f, 1.2f}) {
    Chars<16> t(type);
    Chars<216> text("Motion");
    int32_t cpx = 1;
    float dep = 0.0f;
    int st = -9;
    // The control row comes first, then one value row for each pair of Froude number and
    // direction. Rows go to the current directory, which SetUp leaves at the body.
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    for (float fn : fns) {
      for (float d : dirs) {
        std::vector<float> re, im;
        for (float w : frq) re.push_back(h(d, fn, w).real()), im.push_back(h(d, fn, w).imag());
        int n = static_cast<int>(frq.size());
        PUTTRD(name, d, fn, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
      }
    }
  }
  // n starts at 0, and ExpectNear compares the sizes first, so a row that yields no points is
  // reported as a size mismatch.
  static Values Get(std::string_view name, float dir, float fn = 0.0f) {
    std::array<float, 201> f{}, r{}, i{};
    int n = 0, st = 0;
    GETTRD(name, dir, fn, n, f, r, i, st);
    Values v;
    for (int k = 0; k < n; ++k) v.frq.push_back(f[Z(k)]), v.h.emplace_back(r[Z(k)], i[Z(k)]);
    return v;
  }
  // Joins the type and the second text field, which holds the axis text, with a bar, so one
  // comparison checks both. A variable that cannot be read gives an empty string.
  static std::string Type(std::string_view name) {
    Chars<16> type;
    Chars<216> text;
    int32_t cpx = 0;
    float dep = 0.0f;
    int st = 0;
    ACCTRC("GET", name, type, text, 72, cpx, dep, st);
    return st == 0 ? std::string(type.trimmed()) + "|" + std::string(PaddedTrim(text.view().substr(72, 72))) : "";
  }
  // The name is padded to the 8 characters of the key before the lookup.
  static bool Stored(std::string_view name) { return ZUEXIS("TRC.NAM", "", Chars<8>(name).view()); }
  // Packs the names in fields of len characters, the width that is also passed to XSPTVC. No name
  // may be longer than len, because the unsigned difference would wrap round.
  static void Texts(const char* key, std::vector<std::string> names, int len) {
    std::string all;
    for (const auto& n : names) all += std::string(n) + std::string(Z(len) - n.size(), ' ');
    int st = 0, nput = 0;
    XSPTVC(key, all, static_cast<int32_t>(names.size()), nput, st, len);
  }
  static void Reals(const char* key, std::vector<float> v) {
    int st = 0, nput = 0;
    XSPRVC(key, v, static_cast<int32_t>(v.size()), nput, st);
  }
  // Types only the name, the description and the kind. The items that belong to the kind must be
  // typed before the call, and they stay in force for the next one, so a test changes just what
  // differs.
  static int Accept(std::string_view name, std::string_view kind) {
    int st = 0;
    XSPTXT("Name", name, st);
    XSPTXT("Descr", "Made by the test", st);
    XSPALT("RType", kind, st);
    CRERVA(st);
    return st;
  }
  static void ExpectNear(const Values& a, const std::vector<Cf>& b) {
    // Stops the helper before the loop could index past the shorter vector.
    ASSERT_EQ(a.h.size(), b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
      EXPECT_NEAR(a.h[i].real(), b[i].real(), 1e-5f) << i;
      EXPECT_NEAR(a.h[i].imag(), b[i].imag(), 1e-5f) << i;
    }
  }
};

// Depends on direction, Froude number and frequency alike, so a result taken from the wrong row
// cannot match. At 90 degrees, Froude number 0 and w = 0.4 it is (1.9, 0.2).
Cf Heave(float d, float fn, float w) { return {1.0f + d / 100.0f + fn, 0.5f * w}; }

TEST_F(ResponseVariableTest, DerivativesMultiplyByIOmegaAndMinusOmegaSquaredOfEncounter) {
  Make("HEAVE", {0, 90}, {0.0f, 0.2f}, Heave);
  int st = 0;
  XSPTXT("FirNam", "HEAVE", st);
  XSPTXT("SecNam", "HEAVE", st);
  ASSERT_EQ(Accept("VEL", "First Derivated"), 0);
  ASSERT_EQ(Accept("ACC", "Second"), 0);  // an abbreviation picks the kind
  // The axis texts of the two kinds differ in the capital of "Frequency", and the comparison is
  // exact.
  EXPECT_EQ(Type("VEL"), "RES-VAR-FIR-DER|Angular frequency (rad/s)");
  EXPECT_EQ(Type("ACC"), "RES-VAR-SEC-DER|Angular Frequency (rad/s)");
  const std::vector<float> w{0.4f, 0.8f, 1.2f};
  for (float d : {0.0f, 90.0f}) {
    std::vector<Cf> vel, acc;
    // For 0 degrees and w = 0.4 the motion is (1, 0.2). Multiplying by i w gives (-0.08, 0.4), and
    // by minus w squared (-0.16, -0.032).
    for (float x : w) vel.push_back(Cf(0, x) * Heave(d, 0, x)), acc.push_back(-x * x * Heave(d, 0, x));
    ExpectNear(Get("VEL", d), vel);
    ExpectNear(Get("ACC", d), acc);
    EXPECT_EQ(Get("VEL", d).frq, w);
  }
  // With forward speed in head seas the frequency of encounter enters the
  // values; the stored frequencies stay the wave frequencies.
  const float g = 9.81f, u = 0.2f * std::sqrt(g * 1.0f);
  std::vector<Cf> acc;
  for (float x : w) {
    // With u / g = 0.0639, w = 1.2 is met at 1.292, so the factor is -1.669 instead of -1.44.
    const float we = x + u / g * x * x;
    acc.push_back(-we * we * Heave(0, 0.2f, x));
  }
  ExpectNear(Get("ACC", 0.0f, 0.2f), acc);
  EXPECT_EQ(Get("ACC", 0.0f, 0.2f).frq, w);
}

TEST_F(ResponseVariableTest, GeneralCombinationUsesAsManyVariablesAsHaveAFactor) {
  Make("HEAVE", {0, 90}, {0.0f}, Heave);
  Make("PITCH", {0, 90}, {0.0f}, [](float d, float, float w) { return Cf(w, d); });
  // One and minus one of the same variable give zeros at every row.
  Texts("GResp", {"heave", "HEAVE"}, 72);  // names are upper-cased
  Reals("Fact", {1.0f, -1.0f});
  ASSERT_EQ(Accept("ZERO", "Gen"), 0);
  EXPECT_EQ(Type("ZERO"), "RES-VAR-GENERAL|Angular Frequency (rad/s)");
  for (float d : {0.0f, 90.0f}) ExpectNear(Get("ZERO", d), {Cf(), Cf(), Cf()});
  // More factors than names: the third factor has no variable and is not
  // used; more names than factors: the third name is not used.
  const struct {
    std::vector<std::string> names;
    std::vector<float> factors;
  } cases[] = {{{"HEAVE", "PITCH"}, {2.0f, 3.0f, 100.0f}}, {{"HEAVE", "PITCH", "HEAVE"}, {2.0f, 3.0f}}};
  int k = 0;
  for (const auto& c : cases) {
    // Each case needs a new name, because Accept refuses a variable that already exists.
    const std::string name = "SUM" + std::to_string(++k);
    Texts("GResp", c.names, 72);
    Reals("Fact", c.factors);
    ASSERT_EQ(Accept(name, "General Combination"), 0) << name;
    std::vector<Cf> want;
    // The number of terms is the smaller of the two list lengths, so both cases give the same sum.
    // At w = 0.4 it is 2 * (1.9, 0.2) + 3 * (0.4, 90) = (5.0, 270.4).
    for (float w : {0.4f, 0.8f, 1.2f}) want.push_back(2.0f * Heave(90, 0, w) + 3.0f * Cf(w, 90));
    ExpectNear(Get(name, 90.0f), want);
  }
}

TEST_F(ResponseVariableTest, CombinationLeavesOutVariablesOfOtherDirectionsOrFrequencies) {
  Make("HEAVE", {0, 90}, {0.0f}, Heave);
  // HEAVE comes first in the list and sets the grid. ROLL has one direction instead of two, and
  // SWAY has two frequencies instead of three.
  Make("ROLL", {0}, {0.0f}, Heave);
  Make("SWAY", {0, 90}, {0.0f}, Heave, "RIGID-MOTION", {0.4f, 0.8f});
  int st = 0;
  RSGENC("SUM", "Sum", std::vector<std::string>{"HEAVE", "ROLL", "SWAY"}, std::vector<float>{1, 1, 1}, 3, st);
  // Variables that do not fit are reported but do not fail the call; the sum then consists of
  // HEAVE alone.
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Issued("Number of wave direction:   1 for variable ROLL"));
  EXPECT_TRUE(Issued("Number of Frequencies:   2 for variable SWAY"));
  std::vector<Cf> want;
  for (float w : {0.4f, 0.8f, 1.2f}) want.push_back(Heave(90, 0, w));
  ExpectNear(Get("SUM", 90.0f), want);
}

TEST_F(ResponseVariableTest, RefusalsSayWhatIsWrongAndStoreNothing) {
  Make("HEAVE", {0}, {0.0f}, Heave);
  int st = 0;
  // No user table has been typed either, but the message is about the name that is already taken.
  EXPECT_EQ(Accept("HEAVE", "User Specified"), 1);
  // The name is printed in its full 8 characters, which accounts for the extra blanks in these
  // messages.
  EXPECT_TRUE(Issued("Response variable HEAVE    already exist", 2));
  XSPTXT("FirNam", "NOSUCH", st);
  EXPECT_EQ(Accept("VEL", "First Derivated"), 1);
  EXPECT_TRUE(Issued("Response variable NOSUCH   does not exist", 2));
  EXPECT_TRUE(Issued("Derivation terminated", 2));
  // One name that does not exist ends the whole combination, unlike a variable with a different
  // grid, which is merely left out.
  Texts("GResp", {"HEAVE", "NOSUCH"}, 72);
  Reals("Fact", {1, 1});
  EXPECT_EQ(Accept("SUM", "General Combination"), 1);
  EXPECT_TRUE(Issued("Combination terminated", 2));
  // Factors left empty: nothing to combine.
  int u = 0;
  Texts("GResp", {"HEAVE"}, 72);
  // Undefines the factors typed for the previous case, which would otherwise still be in force.
  XSPUND("Fact", u);
  EXPECT_EQ(Accept("SUM", "General Combination"), 1);
  EXPECT_TRUE(Issued("No response variables selected", 2));
  XSPTXT("PoiNam", "BOW", st);
  Texts("ResNam", {"HEAVE"}, 8);
  EXPECT_EQ(Accept("BOWZ", "Combined Motion"), 1);
  EXPECT_TRUE(Issued("Please use the CREATE SPECIFIC-POINT command", 2));
  XSPALT("Spedopt", "Zero-speed", st);
  XSPREA("Depth", 0.0f, st);
  EXPECT_EQ(Accept("USR", "User Specified"), 1);
  EXPECT_TRUE(Issued("No values for a user specifed response", 2));
  // A refused command must leave no control row behind, so each name stays free.
  for (const char* n : {"VEL", "SUM", "BOWZ", "USR"}) EXPECT_FALSE(Stored(n)) << n;
}

TEST_F(ResponseVariableTest, UserTableTypedInAnyOrderIsStoredSortedByDirectionAndFrequency) {
  int st = 0;
  XSPALT("Spedopt", "Zero-speed", st);
  XSPREA("Depth", 50.0f, st);
  // Directions 30 and 30.005 make one row, stored at the first after sorting.
  Reals("UDir", {90, 30.005f, 30, 90, 30});
  // The columns belong together by position: the first entry is direction 90 at frequency 1.0 with
  // value (1, -1).
  Reals("UFreq", {1.0f, 0.8f, 0.6f, 0.5f, 0.4f});
  Reals("Real", {1, 2, 3, 4, 5});
  Reals("Imag", {-1, -2, -3, -4, -5});
  ASSERT_EQ(Accept("USR", "User Specified"), 0);
  EXPECT_EQ(Type("USR"), "RES-VAR-USER|Angular Frequency (rad/s)");
  const Values r30 = Get("USR", 30.0f), r90 = Get("USR", 90.0f);
  // The three entries near 30 degrees are merged. In order of frequency they are the fifth, third
  // and second typed, which gives the values 5, 3 and 2 below.
  EXPECT_EQ(r30.frq, (std::vector<float>{0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(r30.h, (std::vector<Cf>{{5, -5}, {3, -3}, {2, -2}}));
  EXPECT_EQ(r90.frq, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(r90.h, (std::vector<Cf>{{4, -4}, {1, -1}}));
  // Each stored direction is a wave direction of the model.
  Chars<72> text;
  Chars<8> sta;
  float prb = -1.0f;
  ACCFWD("GET", 90.0f, text.span(), prb, sta.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(sta.trimmed(), "NONE");
}

TEST_F(ResponseVariableTest, UserTableWithSpeedsStoresARowPerFroudeNumberAndCountsTheSpeeds) {
  int st = 0;
  XSPALT("Spedopt", "Speed-included", st);
  XSPREA("SDepth", 0.0f, st);
  Reals("SFronu", {0.1f, 0.0f, 0.1f, 0.0f});
  Reals("SUDir", {45, 45, 45, 45});
  // The four entries are mixed on purpose. Sorted by speed and then by frequency, the real parts
  // become 1, 2 for Froude number 0 and 3, 4 for 0.1.
  Reals("SUFreq", {0.9f, 0.9f, 0.3f, 0.3f});
  Reals("SReal", {4, 2, 3, 1});
  Reals("SImag", {0, 0, 0, 0});
  ASSERT_EQ(Accept("USRF", "User Specified"), 0);
  EXPECT_EQ(Type("USRF"), "RES-VAR-USER-FWS|Angular Frequency (rad/s)");
  EXPECT_EQ(Get("USRF", 45.0f, 0.0f).h, (std::vector<Cf>{1, 2}));
  EXPECT_EQ(Get("USRF", 45.0f, 0.1f).h, (std::vector<Cf>{3, 4}));
  EXPECT_EQ(Get("USRF", 45.0f, 0.1f).frq, (std::vector<float>{0.3f, 0.9f}));
  std::array<int32_t, 1> v{};
  int n = 1, ierr = 0;
  HBGEIA("FORWARD SPEED", 1, 2, n, v, ierr);
  // Two different speeds among four entries: repeated values count once.
  EXPECT_EQ(v[0], 2);
  // Columns of unequal length: only the entries that have every value.
  Reals("SFronu", {0.0f, 0.0f});
  // These columns have three entries but the Froude numbers only two, so the entry at 0.9 is
  // dropped.
  Reals("SUDir", {0, 0, 0});
  Reals("SUFreq", {0.3f, 0.6f, 0.9f});
  Reals("SReal", {1, 2, 3});
  Reals("SImag", {0, 0, 0});
  ASSERT_EQ(Accept("SHORT", "User Specified"), 0);
  EXPECT_EQ(Get("SHORT", 0.0f).frq, (std::vector<float>{0.3f, 0.6f}));
}

TEST(ResponseVariableSort, GroupSortOrdersTheSecondKeyWithinRunsOfTheFirst) {
  std::vector<float> k1{10, 10.005f, 20, 20, 20}, k2{3, 1, 9, 7, 8};
  std::vector<int> order(5);
  // 10 and 10.005 lie within the tolerance of 0.01 and form one run; the three values of 20 form
  // the other. order gives the former positions counted from 1: in the second run 7, 8 and 9 came
  // from places 4, 5 and 3.
  RSGSRT(1, 0.01f, 5, k1, k2, order);
  EXPECT_EQ(k2, (std::vector<float>{1, 3, 7, 8, 9}));
  EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 5, 3}));
  // Mode 2 sorts downwards within the same runs. It starts from the k2 that the first call left
  // sorted upwards.
  RSGSRT(2, 0.01f, 5, k1, k2, order);
  EXPECT_EQ(k2, (std::vector<float>{3, 1, 9, 8, 7}));
}

class MotionAtPointTest : public ResponseVariableTest {
 protected:
  void SetUp() override {
    ResponseVariableTest::SetUp();
    for (const char* n : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
      // The names start at multiples of 6 in this string, so the position divided by 6 plus 1
      // numbers them from 1 for SURGE to 6 for YAW. The padding blanks must stay as they are.
      const float s = static_cast<float>(std::string("SURGE SWAY  HEAVE ROLL  PITCH YAW").find(n)) / 6.0f + 1.0f;
      Make(n, {0, 90}, {0.0f}, [s](float d, float, float w) { return Cf(s * w, s + d / 90.0f); });
    }
    Point("MAST", {0, 0, 10});
    Point("ORIGIN", {0, 0, 0});
    Point("SIDE", {5, 2, 0});
    // Makes the body directory current for the tests, whatever the calls before have left
    // selected.
    Select(2);
  }
  static void Point(std::string_view name, std::array<float, 3> xyz) {
    int st = 0;
    CRESPP(1, name, "Point", xyz, st);
    ASSERT_EQ(st, 0);
  }
  // Repeats the formula that SetUp stored, with k as the number of the degree of freedom. Dof(5,
  // 90, 0.4), for PITCH, is (2, 6). The two have to be changed together.
  static Cf Dof(int k, float d, float w) { return Cf(static_cast<float>(k) * w, static_cast<float>(k) + d / 90.0f); }
  static std::vector<std::string> All() { return {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}; }
};

TEST_F(MotionAtPointTest, RigidPointKinematicsInEachDirection) {
  // X at (0, 0, z): SURGE + z PITCH, through the dialog.
  int st = 0;
  XSPTXT("PoiNam", "MAST", st);
  Texts("ResNam", All(), 8);
  XSPALT("MType", "Displacement", st);
  XSPALT("RelAbs", "Absolute", st);
  XSPALT("AMode", "X", st);
  ASSERT_EQ(Accept("MASTX", "Combined Motion"), 0);
  EXPECT_EQ(Type("MASTX"), "RES-VAR-DISP|Angular Frequency (rad/s)");
  const struct {
    const char* point;
    int dirn;
    // A plain function pointer is enough because the lambdas below capture nothing.
    Cf (*want)(float d, float w);
  } cases[] = {
      {"MAST", 1, [](float d, float w) { return Dof(1, d, w) + 10.0f * Dof(5, d, w); }},
      {"SIDE", 2, [](float d, float w) { return Dof(2, d, w) + 5.0f * Dof(6, d, w); }},
      {"SIDE", 3, [](float d, float w) { return Dof(3, d, w) + 2.0f * Dof(4, d, w) - 5.0f * Dof(5, d, w); }},
      {"ORIGIN", 3, [](float d, float w) { return Dof(3, d, w); }},
  };
  int k = 0;
  for (const auto& c : cases) {
    const std::string name = "PT" + std::to_string(++k);
    float z = 0.0f;
    // The two numbers after the list are the motion type, here 2 for displacement, and 1 for
    // absolute motion; dirn is 1, 2 or 3 for X, Y or Z. For SIDE in Z at 0 degrees and w = 0.4 the
    // result is (1.2 + 3.2 - 10, 3 + 8 - 25) = (-5.6, -14).
    RSPNTM(name, "Point", c.point, All(), 2, 1, c.dirn, false, z, st);
    ASSERT_EQ(st, 0) << name;
    for (float d : {0.0f, 90.0f}) {
      std::vector<Cf> want;
      for (float w : {0.4f, 0.8f, 1.2f}) want.push_back(c.want(d, w));
      ExpectNear(Get(name, d), want);
    }
  }
  std::vector<Cf> want;
  for (float w : {0.4f, 0.8f, 1.2f}) want.push_back(Dof(1, 90, w) + 10.0f * Dof(5, 90, w));
  // The variable made through the dialog must equal the one that the direct call gives for the
  // first case.
  ExpectNear(Get("MASTX", 90.0f), want);
}

TEST_F(MotionAtPointTest, RelativeMotionSubtractsTheWaveAndDerivativesFollowTheMotionType) {
  int st = 0;
  float z = -1.0f;
  // Relative at the origin in deep water: heave minus a wave of value 1.
  RSPNTM("REL", "Relative", "ORIGIN", std::vector<std::string>{"HEAVE"}, 2, 2, 3, false, z, st);
  ASSERT_EQ(st, 0);
  std::vector<Cf> rel, vel, acc;
  for (float w : {0.4f, 0.8f, 1.2f}) {
    // At the origin the wave has no phase, so its value 1 is taken from the real part only.
    rel.push_back(Dof(3, 0, w) - 1.0f);
    vel.push_back(Cf(0, w) * Dof(3, 0, w));
    acc.push_back(-w * w * Dof(3, 0, w));
  }
  ExpectNear(Get("REL", 0.0f), rel);
  // At (5, 2) in head seas the wave's phase is k x, k = w^2 / g.
  RSPNTM("RELS", "Relative", "SIDE", std::vector<std::string>{"HEAVE"}, 2, 2, 3, false, z, st);
  ASSERT_EQ(st, 0);
  std::vector<Cf> rels;
  for (float w : {0.4f, 0.8f, 1.2f}) {
    // For w = 1.2 the phase is 1.44 / 9.81 * 5 = 0.734, and the wave to subtract is (0.743,
    // -0.670). The y coordinate of SIDE plays no part in head seas.
    const float th = w * w / 9.81f * 5.0f;
    rels.push_back(Dof(3, 0, w) - Cf(std::cos(th), -std::sin(th)));
  }
  ExpectNear(Get("RELS", 0.0f), rels);
  // Velocity and acceleration at Froude number 0; a list without ROLL and
  // PITCH has no rotation terms at SIDE.
  RSPNTM("VEL", "Velocity", "SIDE", std::vector<std::string>{"HEAVE"}, 3, 1, 3, false, z, st);
  // Type 3 in the call above is velocity and type 1 here is acceleration, so the numbers do not
  // follow the order of differentiation.
  RSPNTM("ACC", "Acceleration", "SIDE", std::vector<std::string>{"HEAVE"}, 1, 1, 3, false, z, st);
  ExpectNear(Get("VEL", 0.0f), vel);
  ExpectNear(Get("ACC", 0.0f), acc);
  EXPECT_EQ(Type("VEL").substr(0, 16), "RES-VAR-VELOCITY");
  EXPECT_EQ(Type("ACC").substr(0, 13), "RES-VAR-ACCEL");
  // The point-shift option uses (x, 0, 0) and gives z back.
  RSPNTM("SHIFT", "Shifted", "MAST", std::vector<std::string>{"HEAVE", "ROLL"}, 2, 1, 3, true, z, st);
  // The height of MAST comes back through the argument, which held another value before the call.
  EXPECT_EQ(z, 10.0f);
  // With x and y both 0 at MAST, ROLL adds nothing to the vertical motion and the heave is left.
  ExpectNear(Get("SHIFT", 0.0f), {Dof(3, 0, 0.4f), Dof(3, 0, 0.8f), Dof(3, 0, 1.2f)});
}

TEST_F(MotionAtPointTest, AVariableOfOtherFrequenciesIsLeftOutWithAMessage) {
  Make("PITCH2", {0, 90}, {0.0f}, [](float, float, float) { return Cf(100, 100); }, "RIGID-MOTION", {0.4f, 0.8f});
  int st = 0;
  float z = 0.0f;
  RSPNTM("MIX", "Mixed", "SIDE", std::vector<std::string>{"HEAVE", "PITCH2"}, 2, 1, 3, false, z, st);
  // The call succeeds although the messages below have severity 2, so the status alone does not
  // tell that a variable was left out.
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Issued("Illegal combination detected for wave direction:", 2));
  EXPECT_TRUE(Issued("and for corresponding variable  PITCH2   :      2", 2));
  // PITCH2 has no name of a degree of freedom and counts as yaw; left out
  // here, the result is the heave.
  ExpectNear(Get("MIX", 90.0f), {Dof(3, 90, 0.4f), Dof(3, 90, 0.8f), Dof(3, 90, 1.2f)});
}

}  // namespace
}  // namespace korvel::rstest
