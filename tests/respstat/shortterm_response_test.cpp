// CREATE SHORT-TERM-RESPONSE: one curve per main direction and Froude
// number over a family of sea states, its label, texts and refusals.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// Stores five sea states in directory 1 and two response variables in directory 2, runs CRESTR on
// dialog values and reads the resulting curves back by name. Create fills the dialog fields and
// returns the status of CRESTR; Read fetches a curve's type, texts, parameters and points. Both
// work in the current directory, which SetUp leaves at 2.
class ShortTermResponseTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    // Five PM-like sea states SEA1..SEA5 of periods 5..9.
    for (int k = 1; k <= 5; ++k) {
      ScopedDirectory common(1);
      std::vector<float> w(201), s(201);
      for (int i = 0; i < 201; ++i) {
        w[std::size_t(i)] = 0.2f + 0.01f * static_cast<float>(i);
        s[std::size_t(i)] = 0.1f * static_cast<float>(k) * std::exp(-w[std::size_t(i)]);
      }
      const std::string name = "SEA" + std::to_string(k);
      Chars<16> t("WAV-SPC-PM");
      Chars<216> text("Sea");
      std::array<int32_t, 2> scl{1, 1};
      // The third value is the period, 5 for SEA1 up to 9 for SEA5; the curves return it as their
      // x.
      std::vector<float> par{201, 1, static_cast<float>(4 + k), 1};
      int npar = 4, st = 0;
      ZUAFUN("PUT", name, t.span(), text.span(), scl, npar, par, st);
      ZUPFUA(name, 201, w, s, st);
    }
    Select(2);
    std::array<int32_t, 1> fws{1};
    int ierr = 0;
    HBPUIA("FORWARD SPEED", 1, fws, 2, ierr);
    MakeVariable("HEAVE", "RIGID-MOTION", 1.0f);
    MakeVariable("DRIFT", "MEAN-DRIFT-FORCE", 0.5f);
  }
  static void MakeVariable(std::string_view name, std::string_view type, float value) {
    Chars<16> t(type);
    Chars<216> text("Response");
    int32_t cpx = 1;
    float dep = 0.0f;
    int st = -9;
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    for (float fn : {0.0f, 0.1f}) {
      for (float dir : {0.0f, 90.0f}) {
        // Equal values at 0.1 and 2.5 make the response constant over a range that covers the sea
        // states' 0.2 to 2.2, so the expected results follow from the density and one factor.
        std::vector<float> frq{0.1f, 2.5f}, re{value, value}, im{0.0f, 0.0f};
        int n = 2;
        PUTTRD(name, dir, fn, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
      }
    }
  }
  struct Curve {
    bool found = false;
    std::string type, text1, text3;
    std::vector<float> par, x, y;
  };
  static Curve Read(std::string_view name) {
    Curve c;
    Chars<16> type;
    Chars<216> text;
    std::array<int32_t, 2> scl{};
    std::array<float, 9> par{};
    // npar goes in as the room in par and comes back as the number of values stored, which sets
    // the length copied below.
    int npar = 9, st = 0;
    ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
    if (st != 0) return c;
    c.found = true;
    c.type = std::string(type.trimmed());
    // The text is three fields of 72 characters: the first starts at 0, the third at 144.
    c.text1 = std::string(PaddedTrim(text.view().substr(0, 72)));
    c.text3 = std::string(PaddedTrim(text.view().substr(144, 72)));
    c.par.assign(par.begin(), par.begin() + npar);
    std::array<float, 201> x{}, y{};
    int n = 0;
    ZUGFUA(name, n, x, y, st);
    c.x.assign(x.begin(), x.begin() + n);
    c.y.assign(y.begin(), y.begin() + n);
    return c;
  }
  static int Create(std::vector<float> dirs, std::string_view res, int lo = 1, int hi = 5,
                    std::string_view spread = "NONE") {
    int st = 0, nput = 0;
    XSPUND("WavDir", st);  // another dialog may have left a single direction
    XSPRVC("WavDir", dirs, static_cast<int32_t>(dirs.size()), nput, st);
    XSPTXT("Prefix", "SEA", st);
    XSPINT("MinS", lo, st);
    XSPINT("MaxS", hi, st);
    XSPTXT("WavSpr", spread, st);
    // The name is padded to 8 characters to match the length given as the last argument.
    XSPTVC("ResNam", std::string(Chars<8>(res).view()), 1, nput, st, 8);
    CRESTR("Cre+STR+Acc", st);
    return st;
  }
};

TEST_F(ShortTermResponseTest, OneCurvePerDirectionAndFroudeNumberInThatOrder) {
  ASSERT_EQ(Create({0.0f, 45.0f, 90.0f}, "HEAVE"), 0);  // 45 is not a direction of HEAVE
  const std::vector<std::string> labels{"HEAVE  Dir=0.0  Fro=0.00  SEA1-SEA5", "HEAVE  Dir=0.0  Fro=0.10  SEA1-SEA5",
                                        "HEAVE  Dir=90.0  Fro=0.00  SEA1-SEA5", "HEAVE  Dir=90.0  Fro=0.10  SEA1-SEA5"};
  for (int i = 1; i <= 4; ++i) {
    // Four letters, three blanks and the number make an eight-character name.
    const Curve c = Read("ISTR   " + std::to_string(i));
    ASSERT_TRUE(c.found) << i;
    EXPECT_EQ(c.type, "SHO-TRM-RESP");
    EXPECT_EQ(c.text1, labels[std::size_t(i - 1)]);
    EXPECT_EQ(c.text3, "Significant response (unit per HS)");
    EXPECT_EQ(c.par, (std::vector<float>{5.0f}));
    EXPECT_EQ(c.x, (std::vector<float>{5, 6, 7, 8, 9}));
    // |H| = 1: R = 4 sqrt(m0), and m0 grows with the sea state's factor k.
    ASSERT_EQ(c.y.size(), 5u);
    // SEA4 has four times the density of SEA1, so m0 is four times as large and the response
    // sqrt(4) = 2 times.
    EXPECT_NEAR(c.y[3] / c.y[0], std::sqrt(4.0f), 1e-4f);
  }
  // Two stored directions times two Froude numbers give four curves; 45 degrees must not add a
  // fifth.
  EXPECT_FALSE(Read("ISTR   5").found);
  EXPECT_TRUE(Issued("Created short term response", 0));
}

TEST_F(ShortTermResponseTest, DriftForcesGiveTheExpectedValueAndRefusalsSayWhy) {
  // With equal bounds the family is SEA2 alone: one point, and a label without a range.
  ASSERT_EQ(Create({0.0f}, "DRIFT", 2, 2), 0);
  const Curve c = Read("ISTR   1");
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.text3, "Expected value (unit per HS*HS)");
  EXPECT_EQ(c.text1, "DRIFT  Dir=0.0  Fro=0.00  SEA2");
  ASSERT_EQ(c.y.size(), 1u);
  // 2 m0 of 0.5 S(w), S = 0.2 exp(-w) on [0.2, 2.2]: about 0.2 (e^-0.2 - e^-2.2).
  EXPECT_NEAR(c.y[0], 0.2 * (std::exp(-0.2) - std::exp(-2.2)), 1e-4);

  IssuedMessages().clear();
  // Create clears the field first, so direction 0 of the call above does not remain and the list
  // is really empty.
  EXPECT_EQ(Create({}, "HEAVE"), 1);
  EXPECT_TRUE(Issued("No wave directions selected.", 2));
  EXPECT_EQ(Create({0.0f}, "HEAVE", 1, 5, "COSX"), 1);
  EXPECT_TRUE(Issued("Wave spreading function COSX does not exist.", 2));
  EXPECT_EQ(Create({0.0f}, "HEAVE", 5, 1), 1);
  // A family of more than 25 sea states does not fit one curve.
  EXPECT_EQ(Create({0.0f}, "HEAVE", 1, 26), 1);
  EXPECT_TRUE(Issued("The range of sea states must hold from 1 to 25 numbers.", 2));
  // DRIFT left curves 1 and 2, one per Froude number; a third would mean that a refused call had
  // stored something.
  EXPECT_FALSE(Read("ISTR   3").found);
  EXPECT_EQ(Create({0.0f}, "NOVAR"), 1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

}  // namespace
}  // namespace korvel::rstest
