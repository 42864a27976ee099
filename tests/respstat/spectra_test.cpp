// CREATE WAVE-SPECTRUM through the module's CREATE callback: ranges of
// periods and their names, prefixes, scatter diagrams, single spectra of the
// shapes, user spectra with their moments, taken names and refusals.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/spectra.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// With found false the other members stay empty, so a test has to look at found before it indexes
// par.
struct Fun {
  bool found = false;
  std::string type, text1, text2;
  std::vector<float> par, frq, amp;
};

// Collects in one call what the table holds under a name: type, two description lines, parameters
// and points. A name that cannot be read comes back as a default Fun, which is how the tests show
// that a spectrum was not made.
Fun Read(std::string_view name) {
  ScopedDirectory common(1);
  Fun f;
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  if (st != 0) return f;
  f.found = true;
  f.type = std::string(type.trimmed());
  // The description is one block of characters in which a line takes 72 places: the first line
  // starts at 0 and the second at 72. Both are padded, hence the trimming.
  f.text1 = std::string(PaddedTrim(text.view().substr(0, 72)));
  f.text2 = std::string(PaddedTrim(text.view().substr(72, 72)));
  f.par.assign(par.begin(), par.begin() + npar);
  std::array<float, 201> x{}, y{};
  int n = 0;
  ZUGFUA(name, n, x, y, st);
  f.frq.assign(x.begin(), x.begin() + n);
  f.amp.assign(y.begin(), y.begin() + n);
  return f;
}

// A new model per test with just the creating callbacks installed. The helpers fill dialog items
// by key, and Accept then runs the command on whatever the items hold at that moment.
class SpectraTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    RsInstallWaveSpectra(KvResponseComputations());
  }
  static void Text(std::string_view key, std::string_view v) {
    int st = -9;
    XSPTXT(key, v, st);
    ASSERT_EQ(st, 0) << key;
  }
  static void Alt(std::string_view key, std::string_view v) {
    int st = -9;
    XSPALT(key, v, st);
    ASSERT_EQ(st, 0) << key;
  }
  static void Real(std::string_view key, float v) {
    int st = -9;
    XSPREA(key, v, st);
    ASSERT_EQ(st, 0) << key;
  }
  static void Vec(std::string_view key, std::vector<float> v) {
    int st = -9, nput = 0;
    XSPRVC(key, v, static_cast<int32_t>(v.size()), nput, st);
    ASSERT_EQ(st, 0) << key;
  }
  // Returns the status, 0 for done and 1 for refused, so that tests can check refusals too. The -9
  // set beforehand matches neither.
  static int Accept() {
    int st = -9;
    KCCREF("Cre+WSP+Acc", st);
    return st;
  }
  // Sets the description even when none is given, so that a text from an earlier call does not
  // carry over into the next range.
  static void PmRange(std::string_view name, float tmin, float tmax, float inc, std::string_view descr = "") {
    Alt("SpcTyp", "Pierson Moskowitz");
    Alt("PSFR", "Full Range");
    Text("Name", name);
    Text("Descr", descr);
    Real("PTzMin", tmin);
    Real("PTzMax", tmax);
    Real("PInc", inc);
  }
};

// The periods run from the minimum in steps of the increment, and the maximum closes the range
// even when the step does not hit it: 4 to 10 by 4 gives 4, 8 and 10. The number is appended to at
// most four characters of the name, so NORTHSEA gives NORT1. Equal limits give one spectrum.
TEST_F(SpectraTest, FullRangeNamesTheSpectraFromThePrefixWithUnitHeight) {
  struct Case {
    const char* name;
    float tmin, tmax, inc;
    std::vector<std::pair<std::string, float>> made;
  };
  for (const Case& c :
       {Case{"PM", 4, 10, 4, {{"PM1", 4}, {"PM2", 8}, {"PM3", 10}}}, Case{"NORTHSEA", 6, 6, 1, {{"NORT1", 6}}},
        Case{"X", 4, 12, 1, {{"X1", 4}, {"X5", 8}, {"X9", 12}}}}) {
    SCOPED_TRACE(c.name);
    PmRange(c.name, c.tmin, c.tmax, c.inc, "North Atlantic winter storms of the year");
    ASSERT_EQ(Accept(), 0);
    // The list may leave names out: for X it holds the first, fifth and ninth of the nine periods
    // from 4 to 12.
    for (const auto& [nm, t] : c.made) {
      const Fun f = Read(nm);
      ASSERT_TRUE(f.found) << nm;
      EXPECT_EQ(f.type, "WAV-SPC-PM");
      ASSERT_EQ(f.par.size(), 4u);
      EXPECT_EQ(f.par[0], 201.0f);
      EXPECT_EQ(f.par[1], 1.0f);
      EXPECT_FLOAT_EQ(f.par[2], t);
      // The description is cut to 25 characters to make room for the period, which follows after a
      // colon: 25 characters and the 7 of ": Tz = " make the 32 compared.
      EXPECT_EQ(f.text1.substr(0, 32), "North Atlantic winter sto: Tz = ");
      EXPECT_EQ(f.text2, "Angular Frequency (rad/s)");
      ASSERT_EQ(f.frq.size(), 201u);
      // The grid of the new model's range, 0.1 to 1.0 rad/s.
      EXPECT_FLOAT_EQ(f.frq.front(), 0.1f);
      EXPECT_FLOAT_EQ(f.frq.back(), 1.0f);
    }
  }
  // The next number after the last expected one must be free, which shows that the ranges stopped
  // at 3, 1 and 9 spectra.
  EXPECT_FALSE(Read("PM4").found);
  EXPECT_FALSE(Read("NORT2").found);
  EXPECT_FALSE(Read("X10").found);
  EXPECT_TRUE(Issued("Creating full range of Pierson Moskowitz spectra named", 0));
}

// The first run makes PM1. The second asks for the periods 4, 8 and 12, finds PM1 taken, reports
// it and goes on with PM2 and PM3, and its status is still 0. A minimum above the maximum stops
// the whole command with status 1.
TEST_F(SpectraTest, ATakenNameSkipsOnlyThatSpectrumAndAReversedRangeIsRefused) {
  PmRange("PM", 4, 4, 1);
  ASSERT_EQ(Accept(), 0);
  // Emptied so that the messages found below can only come from the second run.
  IssuedMessages().clear();
  PmRange("PM", 4, 12, 4);
  EXPECT_EQ(Accept(), 0);
  EXPECT_TRUE(Issued("Cannot create wave spectrum PM", 2));
  EXPECT_TRUE(Issued("The name has already been used.", 2));
  EXPECT_TRUE(Read("PM2").found);
  EXPECT_TRUE(Read("PM3").found);
  EXPECT_FLOAT_EQ(Read("PM1").par[2], 4.0f);

  IssuedMessages().clear();
  PmRange("QM", 10, 4, 1);
  EXPECT_EQ(Accept(), 1);
  EXPECT_TRUE(Issued("Maximum Tz value must be greater or", 2));
  EXPECT_TRUE(Issued("equal to minimum Tz value specified", 2));
  EXPECT_FALSE(Read("QM1").found);
}

TEST_F(SpectraTest, ScatterDiagramGivesOneSpectrumPerDistinctPeriod) {
  {
    // The diagram and the tolerance are stored with the common directory selected. The block ends
    // that selection before the dialog is filled.
    ScopedDirectory common(1);
    // 5.0 and 5.004 differ by less than the tolerance of 0.01 set below and count as one period,
    // represented by 5.0. Three entries therefore give two spectra.
    const std::vector<float> hs{1.0f, 2.0f, 3.0f}, tz{5.0f, 5.004f, 7.0f}, prb{0.3f, 0.3f, 0.4f};
    int st = -9;
    ZuStoreScatter("SD1", "Test diagram", 3, hs, tz, prb, 1.0f, st);
    ASSERT_EQ(st, 0);
    HBCHRC("TOLERANCE TZ", 0.01f);
  }
  Alt("SpcTyp", "JONSWAP");
  Alt("JSFR", "Scatter Diagram");
  Text("Name", "SCAT");
  // Without a description the stored text begins directly with the period, with no colon in front.
  Text("Descr", "");
  Text("JSDNam", "SD1");
  Real("JSDGam", 3.3f);
  Real("JSDSiA", 0.07f);
  Real("JSDSiB", 0.09f);
  ASSERT_EQ(Accept(), 0);
  const Fun a = Read("SCAT1"), b = Read("SCAT2");
  ASSERT_TRUE(a.found);
  ASSERT_TRUE(b.found);
  EXPECT_FALSE(Read("SCAT3").found);
  EXPECT_FLOAT_EQ(a.par[2], 5.0f);
  EXPECT_FLOAT_EQ(b.par[2], 7.0f);
  EXPECT_EQ(a.par[1], 1.0f);
  EXPECT_EQ(a.par[8], 0.0f);  // made from a scatter diagram
  EXPECT_EQ(a.text1.substr(0, 5), "Tz = ");
  EXPECT_EQ(a.type, "WAV-SPC-JONSWAP");
}

TEST_F(SpectraTest, SingleSpectraOfEachShapeStoreTheirParameters) {
  struct Case {
    const char* shape;
    const char* alt;
    std::vector<std::pair<const char*, float>> items;
    const char* type;
    std::vector<float> par;  // NaN: not checked
  };
  // Marks values that are computed rather than entered. NaN equals nothing, itself included, so
  // the loop below has to ask with isnan and skip the place.
  const float x = NAN;
  const std::vector<Case> cases{
      {"General Gamma", "GSFR", {{"GHs", 2}, {"GTz", 8}, {"GSL", 5}, {"GSN", 4}}, "WAV-SPC-GAMMA", {0, 2, 8, 0, 5, 4}},
      {"ISSC", "ISFR", {{"IHs", 3}, {"IT1", 9}}, "WAV-SPC-ISSC", {201, 3, 9, x}},
      {"Torsethaugen", "TSFR", {{"THs", 4}, {"TTp", 10}}, "WAV-SPC-TH", {201, 4, x, 6.2831855f / 10, 10}},
      {"JONSWAP",
       "JSFR",
       {{"JHs", 2}, {"JTz", 7}, {"JSHGam", 3.3f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f}},
       "WAV-SPC-JONSWAP",
       {201, 2, 7, x, x, 3.3f, 0.07f, 0.09f, 1}},
  };
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    // The shapes share one model, and a name already used would be refused, so the number makes
    // the names differ.
    const std::string name = "ONE" + std::to_string(number);
    Alt("SpcTyp", c.shape);
    Alt(c.alt, "Single");
    if (std::string(c.shape) == "JONSWAP") Alt("SHsAl", "Hs Tz");
    Text("Name", name);
    Text("Descr", "A single sea");
    for (const auto& [k, v] : c.items) Real(k, v);
    ASSERT_EQ(Accept(), 0);
    const Fun f = Read(name);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.text1, "A single sea");
    // The count is compared before the values, as it depends on the shape: 6 for General Gamma, 4
    // for ISSC, 5 for Torsethaugen and 9 for JONSWAP. It also keeps the index below within f.par.
    ASSERT_EQ(f.par.size(), c.par.size());
    for (std::size_t i = 0; i < c.par.size(); ++i) {
      if (!std::isnan(c.par[i])) {
        EXPECT_FLOAT_EQ(f.par[i], c.par[i]) << i;
      }
    }
    // The densities are there and carry the energy of the height given.
    double m0 = 0;
    // Trapezoid sum over the points. Writing i + 1 < size instead of subtracting from the unsigned
    // size keeps an empty spectrum from running past its end; the sum then stays 0 and the check
    // fails.
    for (std::size_t i = 0; i + 1 < f.frq.size(); ++i) m0 += (f.amp[i] + f.amp[i + 1]) * (f.frq[i + 1] - f.frq[i]) / 2;
    EXPECT_GT(m0, 0.0);
    ++number;
  }
}

// Height and period are not entered for this shape but derived from the points. The three pairs
// are sorted by frequency, so the densities 1, 3, 2 come back as 3, 2, 1.
TEST_F(SpectraTest, UserSpectrumIsSortedWithHeightAndPeriodOfItsOwnTrapezoid) {
  Alt("SpcTyp", "User Specified");
  Text("Name", "USR");
  Text("Descr", "Measured");
  Vec("Freq", {0.8f, 0.2f, 0.5f});
  Vec("Dens", {1.0f, 3.0f, 2.0f});
  ASSERT_EQ(Accept(), 0);
  const Fun f = Read("USR");
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.type, "WAV-SPC-USER");
  EXPECT_EQ(f.frq, (std::vector<float>{0.2f, 0.5f, 0.8f}));
  EXPECT_EQ(f.amp, (std::vector<float>{3.0f, 2.0f, 1.0f}));
  ASSERT_EQ(f.par.size(), 3u);
  EXPECT_EQ(f.par[0], 3.0f);
  // The density falls linearly from 3 at 0.2 to 1 at 0.8: 201 points of a
  // straight line, trapezoid by hand.
  double m0 = 0, m2 = 0;
  for (int i = 0; i < 200; ++i) {
    const double a = 0.2 + 0.6 * i / 200.0, b = 0.2 + 0.6 * (i + 1) / 200.0;
    // The line drops by 1 per 0.3 rad/s: 3 at 0.2, 2 at 0.5 and 1 at 0.8. The area m0 is 1.2, so
    // the height 4 * sqrt(m0) is about 4.38.
    const double sa = 3.0 - (a - 0.2) / 0.3, sb = 3.0 - (b - 0.2) / 0.3;
    m0 += (sa + sb) * (b - a) / 2;
    m2 += (sa * a * a + sb * b * b) * (b - a) / 2;
  }
  EXPECT_NEAR(f.par[1], 4 * std::sqrt(m0), 1e-5 * f.par[1]);
  EXPECT_NEAR(f.par[2], 2 * std::numbers::pi * std::sqrt(m0 / m2), 1e-5 * f.par[2]);
  EXPECT_TRUE(Issued("Created user defined wave spectrum: USR", 0));

  // The name again, and no values: refused, nothing stored.
  IssuedMessages().clear();
  // Nothing was refilled, so the dialog still holds USR with its valid points and the name is the
  // one thing to refuse.
  EXPECT_EQ(Accept(), 1);
  EXPECT_TRUE(Issued("Cannot create wave spectrum USR", 2));
  Text("Name", "EMPTY");
  Vec("Freq", {});
  Vec("Dens", {});
  EXPECT_EQ(Accept(), 1);
  EXPECT_TRUE(Issued("No wave frequencies specified", 2));
  EXPECT_FALSE(Read("EMPTY").found);
}

TEST_F(SpectraTest, OchiHubbleStoresBothPeaksAndTheHeightOfTheirSum) {
  Alt("SpcTyp", "Ochi Hubble");
  Alt("OHFR", "Single");
  Text("Name", "OH");
  Text("Descr", "Swell and wind sea");
  for (const auto& [k, v] : std::vector<std::pair<const char*, float>>{
           {"OHHss", 2}, {"OHTps", 12}, {"OHShs", 3}, {"OHHsw", 1.5f}, {"OHTpw", 6}, {"OHShw", 1}}) {
    Real(k, v);
  }
  ASSERT_EQ(Accept(), 0);
  const Fun f = Read("OH");
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.type, "WAV-SPC-OCHIHUBB");
  ASSERT_EQ(f.par.size(), 9u);
  // The last six parameters are the entered values in the order swell height, period and shape,
  // then the same three for the wind sea.
  EXPECT_EQ((std::vector<float>(f.par.begin() + 3, f.par.end())), (std::vector<float>{2, 12, 3, 1.5f, 6, 1}));
  // The height of the sum lies between the larger peak and the root of the
  // sum of squares.
  EXPECT_GT(f.par[1], 0.0f);
  // The root of 4 + 2.25 is 2.5. The factor 1.001 leaves room for the sum over a finite number of
  // points.
  EXPECT_LE(f.par[1], std::sqrt(2.0f * 2.0f + 1.5f * 1.5f) * 1.001f);
  EXPECT_TRUE(Issued("Created Ochi-Hubble spectrum OH with Hs swell = 2.0 , Tp swell = 12.0", 0));
  Alt("OHFR", "Full Range");
  EXPECT_EQ(Accept(), 1);
}

TEST_F(SpectraTest, DirectionalUserSpectrumGroupsHeadingsWithinTheTolerance) {
  Alt("SpcTyp", "2D User Specified");
  Text("Name", "DIR2");
  Text("Descr", "Two headings");
  // Headings 10 and 10.004 are one within 0.005 degrees; 40 is another.
  Vec("Head", {40.0f, 10.0f, 10.004f, 40.0f, 10.0f});
  Vec("Freq-2D", {0.6f, 0.9f, 0.3f, 0.2f, 0.6f});
  Vec("Dens-2D", {4.0f, 3.0f, 1.0f, 5.0f, 2.0f});
  ASSERT_EQ(Accept(), 0);
  ScopedDirectory common(1);
  int n = 0, st = -9;
  std::array<float, 201> frq{}, dns{};
  ZUGDWF("DIR2", 10.0f, n, frq, dns, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ((std::vector<float>(frq.begin(), frq.begin() + n)), (std::vector<float>{0.3f, 0.6f, 0.9f}));
  EXPECT_EQ((std::vector<float>(dns.begin(), dns.begin() + n)), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  ZUGDWF("DIR2", 40.0f, n, frq, dns, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ((std::vector<float>(frq.begin(), frq.begin() + n)), (std::vector<float>{0.2f, 0.6f}));
  // A heading between the stored ones is not interpolated: 25 gives status -2.
  ZUGDWF("DIR2", 25.0f, n, frq, dns, st);
  EXPECT_EQ(st, -2);
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9;
  ZUADWC("GET", "DIR2", type.span(), text.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(type, "WAV-SPC-US2D");
  EXPECT_EQ(par[0], 2.0f);  // the points of the last heading stored
  EXPECT_TRUE(Issued("Created user defined 2D wave spectrum: DIR2", 0));

  Text("Name", "NONE2");
  Vec("Head", {});
  Vec("Freq-2D", {});
  Vec("Dens-2D", {});
  EXPECT_EQ(Accept(), 1);
  EXPECT_TRUE(Issued("Density not given for any headings                  or frequencies", 2));
}

}  // namespace
}  // namespace korvel::rstest
