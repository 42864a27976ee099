// CREATE RESPONSE-SPECTRUM and CROSS-SPECTRUM: numbering and labels, the
// stored parameters against a hand quadrature with encounter frequencies,
// co-spectra, spreading over a half circle and the refusals.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/funtab.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/response_spectra.h"
#include "tests/respstat/access_counts.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// Containers are indexed through this cast because loop counters are ints. The argument must not
// be negative, since it would wrap to a huge index.
constexpr std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// Holds what Read got back from the store. Tests must look at found before the other members,
// because they keep their empty defaults when the name is missing or its header cannot be read. x
// and y can be empty even when found is true, as for a spectrum stored with parameters only.
struct Stored {
  bool found = false;
  std::string type, text1, text2, text3;
  std::vector<float> par, x, y;
};

class ResponseSpectrumTest : public RsTest {
 protected:
  // The order matters. Spectrum switches to directory 1 by itself, but HBPUIA and Variable write
  // to whichever directory is current, so Select(2) must come before them. HEAVE gets six rows
  // here: two directions times three Froude numbers, the numbers on which the spectrum counts in
  // the tests rest.
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    Spectrum("SEA1", 1.0f);
    Spectrum("SEA2", 2.0f);
    Select(2);
    std::array<int32_t, 1> fws{1};
    int ierr = 0;
    HBPUIA("FORWARD SPEED", 1, fws, 2, ierr);
    Variable("HEAVE", {0, 90}, {0.0f, 0.1f, 0.2f});
    Clear();
  }
  // The dialog items are undefined at both ends of a test, so that a selection typed by one test
  // cannot reach the command of the next.
  void TearDown() override {
    Clear();
    RsTest::TearDown();
  }
  // Must name every item that Create types. A key left out of this list would keep its value into
  // the next command. The status is ignored, so it does not matter whether an item was typed at
  // all.
  static void Clear() {
    int st = 0;
    for (const char* key : {"WavDir", "WavSpc", "WavSpr", "ResNam", "Resp1", "Resp2"}) XSPUND(key, st);
  }
  // A tabulated sea of 201 points from 0.2 to 2.2 rad/s.
  static std::vector<float> Omega() {
    std::vector<float> w(201);
    // Each point is computed from its index rather than by adding steps, so rounding does not pile
    // up. Index 100 gives 1.2 and index 200 gives 2.2.
    for (int i = 0; i < 201; ++i) w[Z(i)] = 0.2f + 0.01f * static_cast<float>(i);
    return w;
  }
  // A smooth curve with its peak at w = 1, well inside the tabulated range. It is linear in scale,
  // so every moment of a sea with scale 2 is twice that of scale 1; the directional test relies on
  // this.
  static float Density(float w, float scale) { return scale * w * w * std::exp(-2.0f * w); }
  // Writes the header with ZUAFUN first and then the points with ZUPFUA under the same name. The
  // first parameter, 201, equals the number of points in Omega and has to follow it if the grid
  // changes.
  static void Spectrum(const std::string& name, float scale, std::string_view type = "WAV-SPC-PM",
                       std::vector<float> par = {201, 1, 8, 1}) {
    // Seas belong to directory 1. The guard makes it current for this function only, so callers
    // can stay in the body directory.
    const ScopedDirectory common(1);
    std::vector<float> w = Omega(), s;
    for (float x : w) s.push_back(Density(x, scale));
    Chars<16> t(type);
    Chars<216> text("Sea");
    std::array<int32_t, 2> scl{1, 1};
    int npar = static_cast<int>(par.size()), st = 0;
    ZUAFUN("PUT", name, t.span(), text.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
    ZUPFUA(name, 201, w, s, st);
  }
  // |H| = 1 (with a phase that turns with frequency) at every direction and
  // Froude number given, on the sea's frequency range.
  static void Variable(std::string_view name, std::vector<float> dirs, std::vector<float> fns,
                       std::string_view type = "RIGID-MOTION", float depth = 30.0f) {
    Chars<16> t(type);
    Chars<216> text("Response");
    int32_t cpx = 1;
    // Starts at a value that is not success, so a call that leaves the status untouched fails the
    // assertion below.
    int st = -9;
    // The control row with type, texts and depth is written once per variable. The loops below
    // then add one value row for each pair of Froude number and direction.
    ACCTRC("PUT", name, t, text, 72, cpx, depth, st);
    ASSERT_EQ(st, 0);
    for (float fn : fns) {
      for (float d : dirs) {
        // The phase is 0, 90 and 180 degrees at the three points, with modulus 1 at each. Halfway
        // between two points the interpolated parts would be (0.5, 0.5) with modulus 0.707, so the
        // expectations of |H| = 1 hold only if the modulus itself is interpolated.
        std::vector<float> frq{0.2f, 1.2f, 2.2f}, re{1.0f, 0.0f, -1.0f}, im{0.0f, 1.0f, 0.0f};
        int n = 3;
        PUTTRD(name, d, fn, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
      }
    }
  }
  // Reads from the current directory, which must be the one where the spectrum was made. The
  // 216-character text is cut into three fields of 72: the label, the abscissa text and the
  // ordinate text.
  static Stored Read(std::string_view name) {
    Stored c;
    Chars<16> type;
    Chars<216> text;
    std::array<int32_t, 2> scl{};
    std::array<float, 10> par{};
    // On entry npar is the room in par; after the call it is the number of parameters stored, and
    // only that many are copied to the result.
    int npar = 10, st = 0;
    // A missing name returns the default Stored before any read is tried. Tests use this to show
    // that a number was not given out.
    if (!ZUEXIS("FUN.NAM", "", name)) return c;
    ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
    if (st != 0) return c;
    c.found = true;
    c.type = std::string(type.trimmed());
    c.text1 = std::string(PaddedTrim(text.view().substr(0, 72)));
    c.text2 = std::string(PaddedTrim(text.view().substr(72, 72)));
    c.text3 = std::string(PaddedTrim(text.view().substr(144, 72)));
    c.par.assign(par.begin(), par.begin() + npar);
    // Room for exactly the 201 points of the sea's grid. n stays 0 when no curve is stored, and x
    // and y then come out empty.
    std::array<float, 201> x{}, y{};
    int n = 0;
    ZUGFUA(name, n, x, y, st);
    c.x.assign(x.begin(), x.begin() + n);
    c.y.assign(y.begin(), y.begin() + n);
    return c;
  }
  // Plays the dialog: it types the items, runs the command through CRERCS and returns its status,
  // 0 when the command went through and 1 when it was refused. An empty list is not typed at all,
  // which is how the tests produce a missing selection.
  static int Create(std::string_view action, std::vector<float> dirs, std::vector<std::string> spectra,
                    std::vector<std::string> responses, std::string_view spread = "NONE") {
    int st = 0, nput = 0;
    // Has to come before the items are typed; otherwise an empty argument would leave the previous
    // command's list in force.
    Clear();
    if (!dirs.empty()) XSPRVC("WavDir", dirs, static_cast<int32_t>(dirs.size()), nput, st);
    std::string all;
    // Names are packed end to end in fields of fixed width, and the same width is passed to
    // XSPTVC. Two spectra make a string of 144 characters, the second starting at position 72.
    for (const auto& s : spectra) all += std::string(Chars<72>(s).view());
    if (!spectra.empty()) XSPTVC("WavSpc", all, static_cast<int32_t>(spectra.size()), nput, st, 72);
    XSPTXT("WavSpr", spread, st);
    // The action string decides which items carry the responses. The match is case-sensitive, so
    // "Cre+RCS+Acc" takes the pair Resp1 and Resp2, while "Cre+RSp+Acc" takes the list ResNam with
    // fields of 8 characters.
    if (action.find("RCS") != std::string_view::npos) {
      // Both names go in together or not at all: a list of any other length types neither.
      if (responses.size() == 2) XSPTXT("Resp1", responses[0], st), XSPTXT("Resp2", responses[1], st);
    } else if (!responses.empty()) {
      std::string names;
      for (const auto& r : responses) names += std::string(Chars<8>(r).view());
      XSPTVC("ResNam", names, static_cast<int32_t>(responses.size()), nput, st, 8);
    }
    CRERCS(action, st);
    return st;
  }
  // Reads an integer of the current directory. The array is zeroed first, and the tests expect 0
  // for a counter when no spectrum of its kind has been made.
  static int Counter(const char* key) {
    std::array<int32_t, 1> v{};
    int n = 1, ierr = 0;
    HBGEIA(key, 1, 2, n, v, ierr);
    return v[0];
  }
  // The number is right-aligned in four places, so 1 gives "INRS   1" and 1000 gives "INRS1000".
  // Above 9999 this would write five digits, unlike the stored names, which is why the numbering
  // test spells its names out.
  static std::string Name(const char* prefix, int k) {
    char b[16];
    std::snprintf(b, sizeof b, "%s%4d", prefix, k);
    return b;
  }
  // Hand trapezoid of the sea with |H| = 1 and encounter frequencies.
  static std::array<double, 5> Moments(float scale, double fn, double betaDeg) {
    // The speed is Fn times the square root of g L with L = 1. For Fn = 0.2 it is 0.626 and c is
    // 0.0639 in head seas, so a wave frequency of 1.2 is met at 1.2 + 0.0639 * 1.44 = 1.292. At
    // 180 degrees c changes sign and the result is 1.108.
    const double g = 9.81, u = fn * std::sqrt(g * 1.0), c = u / g * std::cos(betaDeg * 3.14159265358979 / 180.0);
    const std::vector<float> w = Omega();
    std::array<double, 5> m{};
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
      const double a = w[i], b = w[i + 1], sa = Density(w[i], scale), sb = Density(w[i + 1], scale);
      const double ea = a + c * a * a, eb = b + c * b * b;
      // The step b - a is in wave frequency and only the powers use the encounter frequency, so m0
      // does not depend on speed. The array index is the power: m[3] is not computed and stays 0.
      for (int j : {0, 1, 2, 4}) m[Z(j)] += 0.5 * (b - a) * (std::pow(ea, j) * sa + std::pow(eb, j) * sb);
    }
    return m;
  }
};

TEST_F(ResponseSpectrumTest, TwelveSpectraAreNumberedInTheOrderFroudeSpectrumDirection) {
  // 45 degrees is not a direction of the transfer function: left out, no
  // message.
  ASSERT_EQ(Create("Cre+RSp+Acc", {0, 45, 90}, {"SEA1", "SEA2"}, {"HEAVE"}), 0);
  // Three Froude numbers times two spectra times two directions. The direction runs fastest and
  // the Froude number slowest, so the number is 4 * f + 2 * s + d + 1 with indices from 0. The
  // first Froude step therefore lands on number 5.
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 12);
  // Shows that the direction left out did not use up a number.
  EXPECT_FALSE(Read(Name("INRS", 13)).found);
  const struct {
    int k;
    const char* label;
  } cases[] = {{1, "HEAVE  Dir=0.0  Fro=0.00  SEA1"},
               {2, "HEAVE  Dir=90.0  Fro=0.00  SEA1"},
               {3, "HEAVE  Dir=0.0  Fro=0.00  SEA2"},
               {5, "HEAVE  Dir=0.0  Fro=0.10  SEA1"},
               {12, "HEAVE  Dir=90.0  Fro=0.20  SEA2"}};
  for (const auto& c : cases) {
    const Stored s = Read(Name("INRS", c.k));
    ASSERT_TRUE(s.found) << c.k;
    EXPECT_EQ(s.text1, c.label);
    EXPECT_EQ(s.type, "RES-SPC-AUTO");
    EXPECT_EQ(s.text2, "Angular Frequency (rad/s)");
    EXPECT_EQ(s.text3, "Energy density ((l**2)*s)");
  }
  EXPECT_TRUE(Issued("Created response spectrum", 0));
  EXPECT_TRUE(Issued("Number:   12  using: HEAVE  Dir=90.0  Fro=0.20  SEA2", 0));
  // The counter goes on from its last value.
  ASSERT_EQ(Create("Cre+RSp+Acc", {90}, {"SEA1"}, {"HEAVE"}), 0);
  // One direction and one sea at three Froude numbers add numbers 13 to 15.
  EXPECT_TRUE(Read(Name("INRS", 15)).found);
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 15);
}

TEST_F(ResponseSpectrumTest, ParametersAreTheTrapezoidMomentsWithEncounterFrequencies) {
  ASSERT_EQ(Create("Cre+RSp+Acc", {0, 90}, {"SEA1"}, {"HEAVE"}), 0);
  // HEAVE has no row at 180 degrees, so following seas need a variable of their own. With a single
  // direction and Froude number it makes one spectrum, number 7 after the six of HEAVE.
  Variable("FOLLOW", {180}, {0.2f});
  ASSERT_EQ(Create("Cre+RSp+Acc", {180}, {"SEA1"}, {"FOLLOW"}), 0);
  // INRS 1: Fn 0; 5: Fn 0.2 at 0 degrees (head seas, encounter above the
  // wave frequency); 6: Fn 0.2 at 90 degrees (beam, none); 7: Fn 0.2 at
  // 180 degrees (following, below).
  const struct {
    int k;
    double fn, beta;
  } cases[] = {{1, 0.0, 0.0}, {5, 0.2, 0.0}, {6, 0.2, 90.0}, {7, 0.2, 180.0}};
  for (const auto& c : cases) {
    const Stored s = Read(Name("INRS", c.k));
    ASSERT_EQ(s.par.size(), 10u) << c.k;
    const std::array<double, 5> m = Moments(1.0f, c.fn, c.beta);
    // The layout checked from here on: number of points, m0, m1, m2, m4, 4 times the root of m0,
    // the period 2 pi sqrt(m0 / m2), the bandwidth from m0, m2 and m4, the depth and the Froude
    // number. There is no m3, so m4 sits at index 4 by position only.
    EXPECT_EQ(s.par[0], 201.0f);
    EXPECT_NEAR(s.par[1], m[0], 1e-5 * m[0]) << c.k;
    EXPECT_NEAR(s.par[2], m[1], 1e-5 * m[1]) << c.k;
    EXPECT_NEAR(s.par[3], m[2], 1e-5 * m[2]) << c.k;
    EXPECT_NEAR(s.par[4], m[4], 2e-5 * m[4]) << c.k;
    EXPECT_NEAR(s.par[5], 4.0 * std::sqrt(m[0]), 1e-5);
    EXPECT_NEAR(s.par[6], 2.0 * 3.14159265358979 * std::sqrt(m[0] / m[2]), 1e-4);
    EXPECT_NEAR(s.par[7], std::sqrt(1.0 - m[2] * m[2] / (m[0] * m[4])), 1e-4);
    EXPECT_EQ(s.par[8], 30.0f);
    EXPECT_NEAR(s.par[9], c.fn, 1e-6);
    ASSERT_EQ(s.x.size(), 201u);
    EXPECT_NEAR(s.y[100], Density(s.x[100], 1.0f), 1e-6);  // |H| = 1
  }
  // The fourth moment reacts most strongly to speed. At w = 1 the encounter factor is 1.064 in
  // head seas and 0.936 in following seas, and their fourth powers are about 1.28 and 0.77, well
  // outside the 10 percent margins.
  EXPECT_GT(Read(Name("INRS", 5)).par[4], Read(Name("INRS", 1)).par[4] * 1.1f);
  EXPECT_LT(Read(Name("INRS", 7)).par[4], Read(Name("INRS", 1)).par[4] * 0.9f);
}

TEST_F(ResponseSpectrumTest, CoSpectrumOfAVariableWithItselfIsFullyCorrelated) {
  // A phase turning by 0.1 rad between the transfer function's points.
  Chars<16> t("RIGID-MOTION");
  Chars<216> text("Turning phase");
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("PUT", "TURN", t, text, 72, cpx, dep, st);
  // These are the Froude numbers of the co-spectra to come: one for each, hence the count of 3
  // below.
  for (float fn : {0.0f, 0.1f, 0.2f}) {
    std::vector<float> f, re, im;
    for (int i = 0; i <= 10; ++i) {
      const float w = 0.2f + 0.2f * static_cast<float>(i);
      // Modulus 1 at every point. Halfway between two points the interpolated parts have modulus
      // cos(0.05) = 0.99875, which is the small loss of correlation tested below.
      f.push_back(w), re.push_back(std::cos(0.5f * w)), im.push_back(std::sin(0.5f * w));
    }
    int n = 11;
    PUTTRD("TURN", 90.0f, fn, n, f, re, im, st);
  }
  ASSERT_EQ(Create("Cre+RCS+Acc", {90}, {"SEA2"}, {"TURN", "TURN"}), 0);
  EXPECT_EQ(Counter("MAX_CO_SPEC"), 3);
  // Co-spectra have their own counter and their own name prefix, INRC, so they do not move the
  // numbering of the response spectra.
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
  const Stored s = Read(Name("INRC", 1));
  ASSERT_EQ(s.par.size(), 10u);
  EXPECT_EQ(s.type, "RES-SPC-CROSS");
  EXPECT_EQ(s.text1, "TURN-TURN  Dir=90.0  Fro=0.00  SEA2");
  // TURN stands on both sides, so the values at these two places must agree exactly.
  EXPECT_EQ(s.par[3], s.par[4]);
  // The co-spectrum interpolates the real and imaginary parts, the auto
  // spectra the modulus: close to, but below, full correlation.
  EXPECT_NEAR(s.par[2], 1.0f, 0.01f);
  EXPECT_LT(s.par[2], 0.9999f);
  // A co-spectrum has zeros at the places where a response spectrum keeps its height, period and
  // bandwidth.
  EXPECT_EQ(std::vector<float>(s.par.begin() + 5, s.par.begin() + 8), (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(Issued("Created response co spectrum", 0));
  // Where the transfer function's frequencies are the grid's, rho is 1.
  ACCTRC("PUT", "GRIDDED", t, text, 72, cpx, dep, st);
  std::vector<float> w = Omega(), re, im;
  for (float x : w) re.push_back(std::cos(3 * x)), im.push_back(std::sin(3 * x));
  int n = 201;
  PUTTRD("GRIDDED", 0.0f, 0.0f, n, w, re, im, st);
  ASSERT_EQ(Create("Cre+RCS+Acc", {0}, {"SEA1"}, {"GRIDDED", "GRIDDED"}), 0);
  EXPECT_NEAR(Read(Name("INRC", 4)).par[2], 1.0f, 1e-5f);
}

TEST_F(ResponseSpectrumTest, CosineSpreadingOverAHalfCircleWeighsEveryDirection) {
  // Only half the circle is stored, 0 to 180 degrees with both ends, in steps of 45.
  Variable("ROLL", {0, 45, 90, 135, 180}, {0.0f});
  {
    // The spreading function goes into directory 1 beside the seas. The block ends before Create
    // runs, because the command needs the body directory with ROLL current again.
    const ScopedDirectory common(1);
    Chars<16> t("WAV-SPR-COS");
    Chars<216> text("Cos2");
    std::array<int32_t, 2> scl{1, 1};
    std::vector<float> par{2};
    int npar = 1, st = 0;
    ZUAFUN("PUT", "COS2", t.span(), text.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
  }
  ASSERT_EQ(Create("Cre+RSp+Acc", {45}, {"SEA1"}, {"ROLL"}, "COS2"), 0);
  // |H| = 1 in every direction and weights that sum to 1: the sea's own
  // moments, and the statistics from the sums with m1 in the bandwidth.
  const Stored s = Read(Name("INRS", 1));
  ASSERT_EQ(s.par.size(), 10u);
  const std::array<double, 5> m = Moments(1.0f, 0.0, 0.0);
  EXPECT_NEAR(s.par[1], m[0], 1e-5 * m[0]);
  EXPECT_NEAR(s.par[3], m[2], 1e-5 * m[2]);
  EXPECT_NEAR(s.par[7], std::sqrt(1.0 - m[1] * m[1] / (m[0] * m[2])), 1e-4);
  // The name of the spreading function is added to the label; with "NONE" the label ends at the
  // sea.
  EXPECT_EQ(s.text1, "ROLL  Dir=45.0  Fro=0.00  SEA1  COS2");
  EXPECT_NEAR(s.y[100], Density(s.x[100], 1.0f), 1e-6);
  // A half circle of more than 180 directions does not fit the list that
  // doubles it with the opposite directions: refused, nothing stored.
  std::vector<float> many;
  // Both ends are included, which gives 181 directions, one more than the limit.
  for (int d = 0; d <= 180; ++d) many.push_back(static_cast<float>(d));
  Variable("MANY", many, {0.0f});
  EXPECT_EQ(Create("Cre+RSp+Acc", {45}, {"SEA1"}, {"MANY"}, "COS2"), 1);
  EXPECT_TRUE(Issued("holds at most 180 wave directions; it has 181", 2));
  EXPECT_FALSE(Read(Name("INRS", 2)).found);
  // Still 1 from the accepted command above: the refusal does not touch the counter.
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 1);
}

TEST_F(ResponseSpectrumTest, DirectionalSeaWeighsEachDirectionByItsShareOfTheCircle) {
  Variable("YAW", {0, 90, 180, 270}, {0.0f});
  {
    // Densities that differ by heading: 1, 2, 3 and 4 times the sea.
    const ScopedDirectory common(1);
    Chars<16> t("WAV-SPC-US2D");
    Chars<216> text("Directional");
    std::array<int32_t, 2> scl{1, 1};
    std::vector<float> par{201, 1, 8};
    int npar = 3, st = 0;
    // The header is stored first and names the sea "D2"; the loop then adds one curve for each
    // heading under that name.
    ZUADWC("PUT", "D2", t.span(), text.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
    for (int k = 0; k < 4; ++k) {
      std::vector<float> w = Omega(), s;
      for (float x : w) s.push_back(Density(x, static_cast<float>(k + 1)));
      // Headings 0, 90, 180 and 270 get scales 1, 2, 3 and 4, the same headings at which YAW has
      // its rows.
      ZUPDWF("D2", 201, 90.0f * static_cast<float>(k), w, s, st);
      ASSERT_EQ(st, 0);
    }
  }
  ASSERT_EQ(Create("Cre+RSp+Acc", {90}, {"D2"}, {"YAW"}), 0);
  // Each heading covers a quarter of the circle: the mean of 1..4 times the
  // sea's moments.
  const Stored s = Read(Name("INRS", 1));
  ASSERT_EQ(s.par.size(), 10u);
  // (1 + 2 + 3 + 4) / 4 = 2.5. Because the density is linear in its scale, the weighted sum equals
  // the moments of one sea with that scale.
  const std::array<double, 5> m = Moments(2.5f, 0.0, 0.0);
  EXPECT_NEAR(s.par[1], m[0], 1e-5 * m[0]);
  EXPECT_NEAR(s.par[3], m[2], 1e-5 * m[2]);
  EXPECT_NEAR(s.par[5], 4.0 * std::sqrt(m[0]), 1e-4);
  EXPECT_NEAR(s.y[100], Density(s.x[100], 2.5f), 1e-6);
}

TEST_F(ResponseSpectrumTest, GeneralGammaSeaStoresOnlyTheParameters) {
  Spectrum("GAM1", 1.0f, "WAV-SPC-GAMMA", {201, 2.0f, 8.0f, 0, 5.0f, 4.0f});
  ASSERT_EQ(Create("Cre+RSp+Acc", {0}, {"GAM1"}, {"HEAVE"}), 0);
  const Stored s = Read(Name("INRS", 1));
  ASSERT_EQ(s.par.size(), 10u);
  // The moments are not compared with a quadrature here, only with each other: m4 is stored as 0,
  // and the bandwidth is therefore checked against m0, m1 and m2.
  EXPECT_GT(s.par[1], 0.0f);
  EXPECT_EQ(s.par[4], 0.0f);
  EXPECT_NEAR(s.par[5], 4.0f * std::sqrt(s.par[1]), 1e-5f);
  EXPECT_NEAR(s.par[7], std::sqrt(1.0f - s.par[2] * s.par[2] / (s.par[1] * s.par[3])), 1e-5f);
  EXPECT_TRUE(s.x.empty());
}

// Each spectrum made takes the variable's type and depth as its control row
// holds them when it is made: a row written between two commands is read
// again.
TEST_F(ResponseSpectrumTest, TheVariablesDepthAndTypeAreThoseOfItsRowWhenMade) {
  // Three spectra a command, one for each Froude number; the second
  // command counts in the variable's directory what the first counted.
  std::vector<std::map<std::string, long>> rises;
  for (int k = 0; k < 2; ++k) {
    const auto before = respstat::AccessCounts();
    ASSERT_EQ(Create("Cre+RSp+Acc", {0}, {"SEA1"}, {"HEAVE"}), 0);
    std::map<std::string, long>& rise = rises.emplace_back();
    // Keeps only the tables whose count moved. The lookup with at() throws if a table is counted
    // now but was not in the earlier snapshot.
    for (const auto& [table, n] : respstat::AccessCounts())
      if (n != before.at(table)) rise[table] = n - before.at(table);
  }
  // Keeps the comparison below from passing on two empty maps. Equal rises then mean that the
  // second command went to the tables as often as the first and did not reuse rows kept from it.
  EXPECT_TRUE(rises[0].contains("TRC"));
  EXPECT_EQ(rises[1], rises[0]);
  ASSERT_EQ(Counter("MAX_RE_SPEC"), 6);
  const auto depth = [](int k) {
    const Stored s = Read(Name("INRS", k));
    // A spectrum that is missing or too short gives -1, which fails the comparison instead of
    // indexing past the end.
    return s.par.size() > 8 ? s.par[8] : -1.0f;
  };
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(depth(k), 30.0f) << k;
  // Replaces only the control row of HEAVE; its value rows stay as SetUp wrote them.
  const auto rewrite = [](std::string_view type, float dep) {
    Chars<16> t(type);
    Chars<216> text("Response");
    int32_t cpx = 1;
    int st = -9;
    ACCTRC("PUT", "HEAVE", t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
  };
  rewrite("RIGID-MOTION", 55.0f);
  ASSERT_EQ(Create("Cre+RSp+Acc", {0}, {"SEA1"}, {"HEAVE"}), 0);
  for (int k = 7; k <= 9; ++k) EXPECT_EQ(depth(k), 55.0f) << k;
  rewrite("DRIFT-FORCE", 55.0f);
  EXPECT_EQ(Create("Cre+RSp+Acc", {0}, {"SEA1"}, {"HEAVE"}), 0);
  EXPECT_TRUE(Issued("Cannot create response spectrum for drift forces", 0));
  // The drift force type makes the command skip the variable with status 0, so the count stays at
  // the nine spectra made before.
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 9);
}

// The number of a spectrum in its name (four places, the count past 9999
// starting again) and in its message (four places, stars past 9999).
TEST_F(ResponseSpectrumTest, NumbersAreWrittenInFourPlacesInNameAndMessage) {
  const struct {
    int32_t before;
    std::vector<std::string> names, lines;
  } cases[] = {
      {0, {"INRS   1", "INRS   2", "INRS   3"}, {"Number:    1  using:", "Number:    3  using:"}},
      {8, {"INRS   9", "INRS  10", "INRS  11"}, {"Number:    9  using:", "Number:   10  using:"}},
      {998, {"INRS 999", "INRS1000", "INRS1001"}, {"Number:  999  using:", "Number: 1000  using:"}},
      {9998, {"INRS9999", "INRS   0", "INRS   1"}, {"Number: 9999  using:", "Number: ****  using:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::array<int32_t, 1> counter{c.before};
    int ierr = 0;
    // Presets the count so that the three spectra of the next command cross a change in the number
    // of digits.
    HBPUIA("MAX_RE_SPEC", 1, counter, 2, ierr);
    ASSERT_EQ(ierr, 0);
    // Messages of the previous case would otherwise satisfy the search for this one.
    IssuedMessages().clear();
    ASSERT_EQ(Create("Cre+RSp+Acc", {0}, {"SEA1"}, {"HEAVE"}), 0);
    // The counter itself does not start again. From 9998 it goes to 10001, while number 10000 is
    // named "INRS   0" and 10001 "INRS   1".
    EXPECT_EQ(Counter("MAX_RE_SPEC"), c.before + 3);
    for (const std::string& name : c.names) EXPECT_TRUE(Read(name).found) << name;
    for (const std::string& line : c.lines) EXPECT_TRUE(Issued(line, 0)) << line;
  }
}

TEST_F(ResponseSpectrumTest, RefusalsAndSkipsSayWhy) {
  const struct {
    std::vector<float> dirs;
    std::vector<std::string> spectra, responses;
    const char* spread;
    const char* message;
  } refused[] = {
      {{}, {"SEA1"}, {"HEAVE"}, "NONE", "No wave directions selected."},
      {{0}, {}, {"HEAVE"}, "NONE", "No wave spectra selected."},
      {{0}, {"SEA1"}, {"HEAVE"}, "COSX", "Wave spreading function COSX does not exist."},
      {{0}, {"SEA1"}, {}, "NONE", "No response variable is selected."},
  };
  // Refusals return 1 with a message of severity 2. The skips further down return 0 with a milder
  // message and let the command finish.
  for (const auto& r : refused) {
    EXPECT_EQ(Create("Cre+RSp+Acc", r.dirs, r.spectra, r.responses, r.spread), 1) << r.message;
    EXPECT_TRUE(Issued(r.message, 2)) << r.message;
  }
  // A drift force stores nothing and leaves the counter as it was.
  Variable("DRIFT", {0}, {0.0f}, "MEAN-DRIFT-FORCE");
  EXPECT_EQ(Create("Cre+RSp+Acc", {0}, {"SEA1"}, {"DRIFT"}), 0);
  EXPECT_TRUE(Issued("Cannot create response spectrum for drift forces", 0));
  EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
  // A missing sea is reported and the next one still computed.
  EXPECT_EQ(Create("Cre+RSp+Acc", {0}, {"NOSEA", "SEA2"}, {"HEAVE"}), 0);
  EXPECT_TRUE(Issued("Cannot find wavespectrum: NOSEA", 1));
  // The missing sea used no number, so the first spectrum of SEA2 is number 1.
  EXPECT_EQ(Read(Name("INRS", 1)).text1, "HEAVE  Dir=0.0  Fro=0.00  SEA2");
  // A co-spectrum of variables of other directions is refused.
  Variable("SWAY", {0}, {0.0f, 0.1f, 0.2f});
  // The direction asked for exists in both variables, and their Froude numbers agree. The refusal
  // comes from the full lists of directions, {0, 90} against {0}.
  EXPECT_EQ(Create("Cre+RCS+Acc", {0}, {"SEA1"}, {"HEAVE", "SWAY"}), 1);
  EXPECT_TRUE(Issued("Directions and Froude numbers must be identical for the two response", 2));
  EXPECT_TRUE(Issued("Cannot create response co-spectrum from HEAVE and SWAY", 2));
  EXPECT_EQ(Counter("MAX_CO_SPEC"), 0);
}

}  // namespace
}  // namespace korvel::rstest
