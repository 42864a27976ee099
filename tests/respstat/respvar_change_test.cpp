// CHANGE of response variables: values typed for one direction, and the
// transfer functions of one side mirrored onto the other.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "respstat/accessors.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

class VariableChangeTest : public RsTest {
 protected:
  // Everything below works in the body directory, so Select(2) has to follow AddBody, which leaves
  // directory 1 current.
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
  // The dialog items this test types, left by no other dialog.
  static void Clear() {
    int st = 0;
    for (const char* key : {"WavDir", "Freq", "RPart", "IPart"}) XSPUND(key, st);
  }
  static void Make(std::string_view name, std::vector<float> dirs) {
    Chars<16> t("RIGID-MOTION");
    Chars<216> text("Motion");
    int32_t cpx = 1;
    float dep = 0.0f;
    int st = -9;
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    for (float d : dirs) {
      // The direction is written into the values, so a row copied from the wrong direction shows
      // up. At 45 degrees the values are (45, 2) and (1, -45).
      std::vector<float> frq{0.5f, 1.0f}, re{d, 1.0f}, im{2.0f, -d};
      int n = 2;
      PUTTRD(name, d, 0.0f, n, frq, re, im, st);
      ASSERT_EQ(st, 0);
    }
  }
  static std::vector<float> Directions(std::string_view name) {
    std::vector<float> dirs(360), fns(360);
    // nd and nf hold the room on entry and the counts on return, hence the resize.
    int nd = 360, nf = 360, st = 0;
    FNDTRC(name, nd, dirs, nf, fns, st);
    dirs.resize(std::size_t(nd));
    // Rounded to hundredths so that the lists can be compared exactly with whole degrees.
    for (float& d : dirs) d = std::round(d * 100.0f) / 100.0f;
    return dirs;
  }
  // Returns frequency, real and imaginary part in turn for each point, so one vector comparison
  // covers the whole row and its order.
  static std::vector<float> Values(std::string_view name, float dir) {
    std::array<float, 201> f{}, r{}, i{};
    int n = 0, st = 0;
    GETTRD(name, dir, 0.0f, n, f, r, i, st);
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.insert(v.end(), {f[std::size_t(k)], r[std::size_t(k)], i[std::size_t(k)]});
    return v;
  }
};

TEST_F(VariableChangeTest, MirroringAddsTheOtherSideWithTheSignOfTheSymmetry) {
  Make("HEAVE", {0, 45, 90, 135, 180});
  Make("SWAY", {0, 45, 90, 135, 180});
  Make("ACCEL1", {45});
  const std::string names = std::string(Chars<72>("HEAVE").view()) + std::string(Chars<72>("SWAY").view()) +
                            std::string(Chars<72>("ACCEL1").view());
  int st = -9;
  // The names are packed in fields of 72 characters, and the count and the width passed here must
  // match that string.
  MIRRVA(3, names, 72, st);
  ASSERT_EQ(st, 0);
  // Direction d is mirrored onto 360 - d: 45 gives 315, 90 gives 270 and 135 gives 225. 0 and 180
  // are their own mirror images and add nothing.
  EXPECT_EQ(Directions("HEAVE"), (std::vector<float>{0, 45, 90, 135, 180, 225, 270, 315}));
  EXPECT_EQ(Values("HEAVE", 315.0f), Values("HEAVE", 45.0f));
  // Sway changes sign. The row at 135 holds (135, 2) and (1, -135), and both parts are negated at
  // 225.
  EXPECT_EQ(Values("SWAY", 225.0f), (std::vector<float>{0.5f, -135.0f, -2.0f, 1.0f, -1.0f, 135.0f}));
  // ACCEL1 keeps its single direction, and the call still returns 0.
  EXPECT_EQ(Directions("ACCEL1"), (std::vector<float>{45}));
  EXPECT_TRUE(Issued("is mirrored onto direction 315.00", 0));
}

TEST_F(VariableChangeTest, TypedValuesAreSortedAndReplaceTheRowOfTheirDirection) {
  Make("HEAVE", {30});
  int st = 0, nput = 0;
  XSPREA("WavDir", 30.0f, st);
  // Real parts are ten times the frequency and imaginary parts their negatives, so a sort that
  // moved one column without the others would be seen.
  const std::vector<float> f{0.5f, 0.3f, 0.4f}, r{5, 3, 4}, i{-5, -3, -4};
  XSPRVC("Freq", f, 3, nput, st);
  XSPRVC("RPart", r, 3, nput, st);
  XSPRVC("IPart", i, 3, nput, st);
  CHARVA("HEAVE", "Heave of the hull", st);
  ASSERT_EQ(st, 0);
  // The old row had a point at 1.0. It is gone, so the typed values replace the row and are not
  // merged into it.
  EXPECT_EQ(Values("HEAVE", 30.0f), (std::vector<float>{0.3f, 3, -3, 0.4f, 4, -4, 0.5f, 5, -5}));
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0;
  ACCTRC("GET", "HEAVE", type, text, 72, cpx, dep, st);
  EXPECT_EQ(PaddedTrim(text.view().substr(0, 72)), "Heave of the hull");

  // Only the imaginary column is emptied. The other items keep their three values, and the command
  // is refused.
  XSPRVC("IPart", std::vector<float>{}, 0, nput, st);
  CHARVA("HEAVE", "Emptied", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("The reponse variable is not changed", 2));
}

}  // namespace
}  // namespace korvel::rstest
