// CHANGE WAVE-SPECTRUM: the dialog filled from the stored spectrum, the
// spectra recomputed, replaced or turned, and the refusals.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/funtab.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/fields.h"
#include "respstat/rows.h"
#include "respstat/spectra.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// Npar goes in as the room in par, 9, and the vector is cut to the value that comes back, so its
// length is a result too: 4 for a Pierson Moskowitz spectrum and 5 for a Torsethaugen one. A
// nonzero status gives an empty vector.
std::vector<float> Par(std::string_view name) {
  ScopedDirectory common(1);
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  if (st != 0) return {};
  return std::vector<float>(par.begin(), par.begin() + npar);
}

// Returns the frequencies by default and the densities when amplitudes is true. Both arrays have
// 201 places, which is also the largest number of frequencies a spectrum may have, and the first n
// of them are returned.
std::vector<float> Points(std::string_view name, bool amplitudes = false) {
  ScopedDirectory common(1);
  std::array<float, 201> x{}, y{};
  int n = 0, st = 0;
  ZUGFUA(name, n, x, y, st);
  const auto& v = amplitudes ? y : x;
  return std::vector<float>(v.begin(), v.begin() + n);
}

// The states the filling asks the dialog to set.
bool HasState(std::string_view s) {
  // The names are trimmed before the comparison because the interface hands them over padded; an
  // untrimmed one would not equal the short literal.
  StrVec set;
  WxAiGetTvc("SetAppState", set);
  return std::any_of(set.begin(), set.end(), [&](const std::string& t) { return PaddedTrim(t) == s; });
}

// Drives the callbacks the way the dialog does: values are put into items by key, then a command
// string ending in Acc or Upd is run. Items keep their values between commands, so a test must
// refill what an earlier step left there.
class SpectrumChangeTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    // The creating callbacks are needed besides the changing ones, because the tests make their
    // spectra through KCCREF before they change them.
    RsComputations& c = KvResponseComputations();
    RsInstallWaveSpectra(c);
    RsInstallWaveSpectrumChanges(c);
  }
  static void Put(std::string_view key, float v) {
    // Starts at a value no success has, so a call that left the status untouched would fail the
    // assertion as well. The assertion ends this helper but not the test that called it.
    int st = -9;
    XSPREA(key, v, st);
    ASSERT_EQ(st, 0) << key;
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
  static void Vec(std::string_view key, const std::vector<float>& v) {
    int st = -9, nput = 0;
    XSPRVC(key, v, static_cast<int32_t>(v.size()), nput, st);
    ASSERT_EQ(st, 0) << key;
  }
  static float Get(std::string_view key) {
    float v = -1;
    int st = -9;
    XSGREA(key, v, st);
    EXPECT_EQ(st, 0) << key;
    return v;
  }
  static void Single(std::string_view shape, std::string_view alt, std::string_view name,
                     std::vector<std::pair<const char*, float>> items) {
    Alt("SpcTyp", shape);
    Alt(alt, "Single");
    // JONSWAP has a second choice, taken from the first item: JHs in front selects Hs Tz, anything
    // else Alpha OmegaP. The order of the list therefore matters, and for this shape it must not
    // be empty.
    if (shape == "JONSWAP") Alt("SHsAl", items[0].first == std::string("JHs") ? "Hs Tz" : "Alpha OmegaP");
    Text("Name", name);
    Text("Descr", "Before");
    for (const auto& [k, v] : items) Put(k, v);
    int st = -9;
    KCCREF("Cre+WSP+Acc", st);
    ASSERT_EQ(st, 0);
  }
  // Hands the status back instead of asserting on it, so that a test can expect a refusal, which
  // is 1.
  static int Change(std::string_view name) {
    Text("Name", name);
    int st = -9;
    KCCHAF("Cha+WSP+Acc", st);
    return st;
  }
};

TEST_F(SpectrumChangeTest, FillingShowsOnlyTheStoredShapeWithItsParameters) {
  Single("JONSWAP", "JSFR", "JHT", {{"JHs", 2}, {"JTz", 7}, {"JSHGam", 3.3f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f}});
  Single("Torsethaugen", "TSFR", "TOR", {{"THs", 4}, {"TTp", 10}});
  int st = -9;
  CHAWSP("Cha+WSP+Acc", st);  // not an update: nothing to do
  EXPECT_EQ(st, 0);

  Text("Name", "JHT");
  CHAWSP("Cha+WSP+Upd", st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(HasState("SpcJonswap"));
  EXPECT_TRUE(HasState("JonHsTz"));
  EXPECT_FALSE(HasState("JonOmega"));
  EXPECT_FALSE(HasState("SpcTh"));
  EXPECT_FLOAT_EQ(Get("JHs"), 2.0f);
  EXPECT_FLOAT_EQ(Get("JTz"), 7.0f);
  EXPECT_FLOAT_EQ(Get("JSHGam"), 3.3f);

  Text("Name", "TOR");
  CHAWSP("Cha+WSP+Upd", st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(HasState("SpcTh"));
  EXPECT_FALSE(HasState("SpcJonswap"));
  // For JHT the alternative that was not used stayed out of the set. For a spectrum of another
  // shape both JONSWAP alternatives are in it.
  EXPECT_TRUE(HasState("JonHsTz"));
  EXPECT_TRUE(HasState("JonOmega"));
  EXPECT_FLOAT_EQ(Get("THs"), 4.0f);
  EXPECT_FLOAT_EQ(Get("TTp"), 10.0f);  // the peak period, not the stored Tz

  Text("Name", "NOSUCH");
  CHAWSP("Cha+WSP+Upd", st);
  EXPECT_EQ(st, 1);
  // One message line, wrapped where it passes the line's width.
  EXPECT_TRUE(Issued("Change wave spectrum: Wave spectrum NOSUCH does not exists or is not", 2));
  EXPECT_TRUE(Issued("supported by the command.", 2));
}

TEST_F(SpectrumChangeTest, ParametricSpectraAreRecomputedOnTheCurrentRange) {
  Single("Pierson Moskowitz", "PSFR", "PM", {{"PHs", 1}, {"PTz", 6}});
  Single("Torsethaugen", "TSFR", "TOR", {{"THs", 4}, {"TTp", 10}});
  const std::vector<float> before = Points("PM", true);
  std::array<float, 1> high{2.0f};
  int ierr = 0;
  // The upper frequency is raised after both spectra were stored. A last frequency of 2.0 after
  // the change thus shows that the grid comes from the current setting and not from the stored
  // points.
  HBPURA("UPPER FREQ", 1, high, 1, ierr);
  ASSERT_EQ(ierr, 0);
  Text("Descr", "After");
  Put("PHs", 3);
  Put("PTz", 8);
  ASSERT_EQ(Change("PM"), 0);
  const std::vector<float> p = Par("PM");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1], 3.0f);
  EXPECT_EQ(p[2], 8.0f);
  const std::vector<float> w = Points("PM");
  ASSERT_EQ(w.size(), 201u);
  EXPECT_FLOAT_EQ(w.back(), 2.0f);
  EXPECT_NE(Points("PM", true), before);

  Put("THs", 4);
  Put("TTp", 12);
  ASSERT_EQ(Change("TOR"), 0);
  const std::vector<float> t = Par("TOR");
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[4], 12.0f);
  EXPECT_NE(t[2], 12.0f);  // the zero-crossing period the kernel returned
  EXPECT_GT(t[2], 0.0f);
}

TEST_F(SpectrumChangeTest, UserPointsAreReplacedOrTheChangeRefused) {
  Alt("SpcTyp", "User Specified");
  Text("Name", "USR");
  Text("Descr", "Measured");
  Vec("Freq", {0.2f, 0.5f});
  Vec("Dens", {1.0f, 1.0f});
  int st = -9;
  KCCREF("Cre+WSP+Acc", st);
  ASSERT_EQ(st, 0);

  // Given out of order on purpose. Each density must move with its frequency: 0.9 with 3, 0.3 with
  // 1 and 0.6 with 2 become 0.3, 0.6, 0.9 with 1, 2, 3.
  Vec("Freq", {0.9f, 0.3f, 0.6f});
  Vec("Dens", {3.0f, 1.0f, 2.0f});
  ASSERT_EQ(Change("USR"), 0);
  EXPECT_EQ(Points("USR"), (std::vector<float>{0.3f, 0.6f, 0.9f}));
  EXPECT_EQ(Points("USR", true), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(Par("USR")[0], 3.0f);

  // One value more than the 201 that fit, rising from 0.1 to 2.11, so the count is what gets
  // refused.
  std::vector<float> many(202, 1.0f);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = 0.1f + 0.01f * static_cast<float>(i);
  Vec("Freq", many);
  Vec("Dens", many);
  EXPECT_EQ(Change("USR"), 1);
  EXPECT_TRUE(Issued("Maximum number of frequencies is: 201", 2));
  Vec("Freq", {});
  Vec("Dens", {});
  EXPECT_EQ(Change("USR"), 1);
  EXPECT_TRUE(Issued("All wave frequencies removed", 2));
  // Neither refusal touched the stored points: they are still those of the last change that
  // succeeded.
  EXPECT_EQ(Points("USR"), (std::vector<float>{0.3f, 0.6f, 0.9f}));
}

// The rotation is subtracted and the result brought into 0 to 360: 0 - 90 gives 270, and 350 + 20
// gives 10. The headings keep the order they were entered in, so 270 stays in front of 0.
TEST_F(SpectrumChangeTest, DirectionalHeadingsAreTurnedIntoOneFullCircle) {
  struct Case {
    std::vector<float> heads;
    float rot;
    std::vector<float> turned;
  };
  int k = 0;
  for (const Case& c :
       {Case{{0, 90, 180}, 90, {270, 0, 90}}, Case{{0, 90, 180}, -90, {90, 180, 270}}, Case{{350}, -20, {10}}}) {
    const std::string name = "D" + std::to_string(++k);
    SCOPED_TRACE(name);
    Alt("SpcTyp", "2D User Specified");
    Text("Name", name);
    Text("Descr", "Turned");
    std::vector<float> frq, dns;
    // One point per heading is enough, as the headings are what is compared.
    for (std::size_t i = 0; i < c.heads.size(); ++i) frq.push_back(0.5f), dns.push_back(1.0f);
    Vec("Head", c.heads);
    Vec("Freq-2D", frq);
    Vec("Dens-2D", dns);
    int st = -9;
    KCCREF("Cre+WSP+Acc", st);
    ASSERT_EQ(st, 0);
    Put("Rot", c.rot);
    ASSERT_EQ(Change(name), 0);
    ScopedDirectory common(1);
    const auto f = respstat::Fields("test", {"DWC.NAM", "DWC.DIR"});
    const std::vector<float> dir = respstat::Reals(f[1], respstat::FindKey(f[0], name, 8), 360);
    ASSERT_EQ(dir.size(), c.turned.size());
    // The directions are stored in radians and the expected values are in degrees, hence the
    // factor.
    for (std::size_t i = 0; i < dir.size(); ++i) EXPECT_NEAR(dir[i] * 57.295776f, c.turned[i], 1e-3f) << i;
  }
  Text("Name", "NODIR");
  int st = -9;
  // Called directly rather than through KCCHAF, which shows the routine's own status of -1 for a
  // name without directional data.
  CHAU2D(st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("No Directional wave spectrum data fetched", 2));
}

}  // namespace
}  // namespace korvel::rstest
