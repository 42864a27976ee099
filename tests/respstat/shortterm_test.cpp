// Sea-state statistics of a response variable: the moments against a
// trapezoid of the test's own, the drift expectation, encounter frequencies,
// cosine and tabulated spreading weights, and the refusals.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "respstat/accessors.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

constexpr double kPiD = std::numbers::pi;

struct Moments {
  double m0 = 0, m2 = 0;
};

// Trapezoid over (w, s) with the powers of the encounter frequencies
// w + c w^2.
Moments Trapezoid(const std::vector<float>& w, const std::vector<float>& s, double c = 0.0) {
  Moments m;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    const double a = w[i], b = w[i + 1];
    const double ea = a + c * a * a, eb = b + c * b * b;
    const double h = std::fabs(b - a) / 2.0;
    m.m0 += (double(s[i]) + double(s[i + 1])) * h;
    m.m2 += (double(s[i]) * ea * ea + double(s[i + 1]) * eb * eb) * h;
  }
  return m;
}

// Integral of cos^2 from a to b (radians).
double Cos2(double a, double b) { return (b - a) / 2.0 + (std::sin(2 * b) - std::sin(2 * a)) / 4.0; }

class ShortTermTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    MakeSpectrum("PMTEST", "WAV-SPC-PM", {201.0f, 1.0f, 7.5f, 0.8f});
    Select(2);
  }

  // A 201-point spectrum of a made-up shape from 0.2 to 2.2 rad/s, stored
  // in directory 1 with its parameters.
  void MakeSpectrum(std::string_view name, std::string_view type, std::vector<float> par) {
    grid.assign(201, 0.0f);
    dens.assign(201, 0.0f);
    for (int i = 0; i < 201; ++i) {
      const float w = 0.2f + 0.01f * static_cast<float>(i);
      grid[std::size_t(i)] = w;
      dens[std::size_t(i)] = static_cast<float>(0.5 * std::pow(w, -5.0) * std::exp(-1.2 / std::pow(w, 4.0)));
    }
    PutFunction(name, type, par, grid, dens);
  }
  static void PutFunction(std::string_view name, std::string_view type, std::vector<float> par,
                          const std::vector<float>& x, const std::vector<float>& y) {
    ScopedDirectory common(1);
    Chars<16> t(type);
    Chars<216> text("Test function");
    std::array<int32_t, 2> scl{1, 1};
    int npar = static_cast<int>(par.size()), st = -9;
    ZUAFUN("PUT", name, t.span(), text.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
    if (!x.empty()) {
      ZUPFUA(name, static_cast<int>(x.size()), x, y, st);
      ASSERT_EQ(st, 0);
    }
  }
  // A transfer function of constant value (re, im) from 0.1 to 2.5 rad/s at
  // each direction and Froude number.
  static void MakeTransfer(std::string_view name, std::vector<float> dirs, std::vector<float> values, float fn = 0.0f,
                           bool create = true) {
    if (create) {
      Chars<16> t("RIGID-MOTION");
      Chars<216> text("Motion");
      int32_t cpx = 1;
      float dep = 0.0f;
      int st = -9;
      ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
      ASSERT_EQ(st, 0);
    }
    for (std::size_t k = 0; k < dirs.size(); ++k) {
      std::vector<float> frq{0.1f, 0.9f, 1.7f, 2.5f}, re(4, values[k]), im(4, 0.0f);
      int n = 4, st = -9;
      PUTTRD(name, dirs[k], fn, n, frq, re, im, st);
      ASSERT_EQ(st, 0);
    }
  }
  struct Result {
    float p = -1, tr = -1, r = -1;
    int status = -9;
  };
  static Result NoSpreading(std::string_view name, float beta, float fn, std::string_view spectrum, int drift = 0) {
    Result res;
    std::array<float, 1> d{beta};
    std::array<float, 2> w{};
    std::array<int, 2> match{}, opp{};
    SIGRSP(name, beta, fn, 1, d, spectrum, "NONE", "", w, match, opp, drift, res.p, res.tr, res.r, res.status);
    return res;
  }

  std::vector<float> grid, dens;
};

TEST_F(ShortTermTest, UnitTransferGivesTheSpectrumsOwnStatisticsAndTheDriftExpectation) {
  MakeTransfer("HEAVE", {30.0f}, {1.0f});
  MakeTransfer("DRIFT", {30.0f}, {0.5f});
  const Moments m = Trapezoid(grid, dens);
  Result r = NoSpreading("HEAVE", 30.0f, 0.0f, "PMTEST");
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.r, 4.0 * std::sqrt(m.m0), 1e-5 * r.r);
  EXPECT_NEAR(r.tr, 2.0 * kPiD * std::sqrt(m.m0 / m.m2), 1e-5 * r.tr);
  EXPECT_FLOAT_EQ(r.p, 7.5f);
  // A drift force is evaluated as the expected value 2 m0 of Re H times S.
  r = NoSpreading("DRIFT", 30.0f, 0.0f, "PMTEST", 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.r, 2.0 * 0.5 * m.m0, 1e-5 * r.r);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(ShortTermTest, ForwardSpeedRaisesTheMomentsWithEncounterFrequencyPowersInHeadSeas) {
  MakeTransfer("HEAVE", {0.0f, 180.0f}, {1.0f, 1.0f}, 0.2f);
  const double g = respstat::RealSetting("GRAVITY", 9.81f);
  const double u = 0.2 * std::sqrt(g * 1.0);  // "CHAR LENGTH" 1 in a new model
  for (const auto& [beta, sign] : std::vector<std::pair<float, double>>{{0.0f, 1.0}, {180.0f, -1.0}}) {
    SCOPED_TRACE(beta);
    const Moments m = Trapezoid(grid, dens, sign * u / g);
    const Result r = NoSpreading("HEAVE", beta, 0.2f, "PMTEST");
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.r, 4.0 * std::sqrt(m.m0), 1e-5 * r.r);
    EXPECT_NEAR(r.tr, 2.0 * kPiD * std::sqrt(m.m0 / m.m2), 1e-4 * r.tr);
  }
}

TEST_F(ShortTermTest, UserSpectrumIsInterpolatedOntoAUniformGridOfItsOwnRange) {
  // Density S = w on [0.5, 1.5]: the trapezoid of a straight line is exact,
  // m0 = 1 and R = 4 whatever the grid.
  PutFunction("USR", "WAV-SPC-USER", {2.0f, 4.0f, 5.0f}, {0.5f, 1.5f}, {0.5f, 1.5f});
  MakeTransfer("HEAVE", {30.0f}, {1.0f});
  const Result r = NoSpreading("HEAVE", 30.0f, 0.0f, "USR");
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.r, 4.0f, 1e-5f);
  EXPECT_FLOAT_EQ(r.p, 5.0f);
}

TEST_F(ShortTermTest, GeneralGammaSeaIsIntegratedInWaveFrequencyWithItsOwnHeightAndPeriod) {
  // A constant |H| = 2 in a sea of Hs 2 and Tz 8: R = 2 * Hs and Tr = Tz,
  // but for the little energy outside the transfer function's range, and
  // no encounter correction at forward speed.
  PutFunction("GAM", "WAV-SPC-GAMMA", {0.0f, 2.0f, 8.0f, 0.0f, 5.0f, 4.0f}, grid, dens);
  MakeTransfer("HEAVE", {0.0f}, {2.0f});
  MakeTransfer("HEAVE", {0.0f}, {2.0f}, 0.2f, false);
  const Result r0 = NoSpreading("HEAVE", 0.0f, 0.0f, "GAM");
  const Result r1 = NoSpreading("HEAVE", 0.0f, 0.2f, "GAM");
  ASSERT_EQ(r0.status, 0);
  ASSERT_EQ(r1.status, 0);
  // The transfer function's tail falls off above 2.5 rad/s, which takes a
  // little of m2 (the sea's m2 converges slowly) and lengthens the period.
  EXPECT_NEAR(r0.r, 4.0f, 5e-3f);
  EXPECT_GT(r0.tr, 8.0f);
  EXPECT_LT(r0.tr, 8.3f);
  EXPECT_FLOAT_EQ(r1.r, r0.r);
  EXPECT_FLOAT_EQ(r1.tr, r0.tr);
  EXPECT_FLOAT_EQ(r0.p, 8.0f);
}

TEST_F(ShortTermTest, ZeroTransferAndMissingDataGiveZeroOrFailure) {
  MakeTransfer("ZERO", {30.0f}, {0.0f});
  Result r = NoSpreading("ZERO", 30.0f, 0.0f, "PMTEST");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.r, 0.0f);
  EXPECT_EQ(r.tr, 0.0f);

  r = NoSpreading("ZERO", 30.0f, 0.0f, "NOSUCH");
  EXPECT_EQ(r.status, -1);
  EXPECT_TRUE(Issued("Cannot find wavespectrum: NOSUCH", 1));
  EXPECT_EQ(CurrentDirectory(), 2);

  r = NoSpreading("ZERO", 60.0f, 0.0f, "PMTEST");  // no row at 60 degrees
  EXPECT_EQ(r.status, -1);
  r = NoSpreading("NOVAR", 30.0f, 0.0f, "PMTEST");
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

struct Spread {
  std::array<char, 16> type{};
  std::array<int, 2 * kStMaxDirections> match{}, opp{};
  std::array<float, 2 * kStMaxDirections> w{};
  int status = -9;
};

Spread Weights(float beta, const std::vector<float>& d, std::string_view name) {
  Spread s;
  SPRWGT(beta, static_cast<int>(d.size()), d, name, s.type, s.match, s.opp, s.w, s.status);
  return s;
}

TEST_F(ShortTermTest, HalfCircleCosineSpreadingSelectsTheOppositeEntriesWithinAQuarterCircle) {
  PutFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {});
  const std::vector<float> d{0.0f, 45.0f, 90.0f, 135.0f};
  const Spread s = Weights(150.0f, d, "COS2");
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(std::string(s.type.data(), 11), "WAV-SPR-COS");
  // Entries 0..315: the selected are 90, 135, 180 and 225.
  EXPECT_EQ((std::vector<int>(s.match.begin(), s.match.begin() + 8)), (std::vector<int>{0, 0, 1, 2, 3, 4, 0, 0}));
  EXPECT_EQ((std::vector<int>(s.opp.begin(), s.opp.begin() + 4)), (std::vector<int>{1, 1, 0, 0}));
  const double deg = kPiD / 180.0;
  const std::array<double, 5> cut{-90, -37.5, 7.5, 52.5, 90};
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.w[std::size_t(i)], Cos2(cut[i] * deg, cut[i + 1] * deg) / (kPiD / 2), 1e-5) << i;
    sum += s.w[std::size_t(i)];
  }
  EXPECT_NEAR(sum, 1.0, 1e-6);

  // The sea state sums each direction's m0 with its weight: 0 degrees with
  // the share of 180, 45 with that of 225, 90 and 135 with their own.
  MakeTransfer("HEAVE", d, {1.0f, 2.0f, 3.0f, 4.0f});
  float p = 0, tr = 0, r = 0;
  int st = -9;
  SIGRSP("HEAVE", 150.0f, 0.0f, 4, d, "PMTEST", "COS2", "WAV-SPR-COS", s.w, s.match, s.opp, 0, p, tr, r, st);
  ASSERT_EQ(st, 0);
  const Moments m = Trapezoid(grid, dens);
  const double factor = 1 * s.w[2] + 4 * s.w[3] + 9 * s.w[0] + 16 * s.w[1];
  EXPECT_NEAR(r, 4.0 * std::sqrt(m.m0 * factor), 2e-5 * r);
  EXPECT_NEAR(tr, 2.0 * kPiD * std::sqrt(m.m0 / m.m2), 2e-5 * tr);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(ShortTermTest, FullCircleAndTabulatedSpreadingWeighEachDirectionInListOrder) {
  PutFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {});
  const float half = static_cast<float>(kPiD / 2);
  PutFunction("TAB3", "WAV-SPR-USER", {3.0f}, {-half, 0.0f, half}, {0.25f, 0.5f, 0.25f});
  const std::vector<float> d{0.0f, 90.0f, 180.0f, 270.0f};
  const double side = Cos2(kPiD / 4, kPiD / 2) / (kPiD / 2), mid = Cos2(-kPiD / 4, kPiD / 4) / (kPiD / 2);
  struct Case {
    float beta;
    const char* spread;
    std::array<double, 4> w;
  };
  for (const Case& c : {Case{0.0f, "COS2", {mid, side, 0.0, side}}, Case{-270.0f, "COS2", {side, mid, side, 0.0}},
                        Case{90.0f, "TAB3", {0.25, 0.5, 0.25, 0.0}}}) {
    SCOPED_TRACE(std::string(c.spread) + " " + std::to_string(c.beta));
    const Spread s = Weights(c.beta, d, c.spread);
    ASSERT_EQ(s.status, 0);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(s.w[std::size_t(k)], c.w[std::size_t(k)], 1e-5) << k;
      EXPECT_EQ(s.match[std::size_t(k)], k + 1);
      EXPECT_EQ(s.opp[std::size_t(k)], 0);
    }
  }
}

TEST_F(ShortTermTest, SpreadingIsRefusedWhenMissingOrWhenAHalfCircleHasTooManyDirections) {
  EXPECT_EQ(Weights(0.0f, {0.0f, 90.0f}, "NOSPREAD").status, -1);
  PutFunction("NOTAB", "WAV-SPR-USER", {1.0f}, {}, {});
  EXPECT_EQ(Weights(0.0f, {0.0f, 90.0f}, "NOTAB").status, -1);
  EXPECT_TRUE(Issued("has no table of relative directions and weights", 2));

  PutFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {});
  std::vector<float> d;
  for (int k = 0; k <= 180; ++k) d.push_back(static_cast<float>(k));  // 181 directions on a half circle
  IssuedMessages().clear();
  EXPECT_EQ(Weights(90.0f, d, "COS2").status, -1);
  EXPECT_TRUE(Issued("half circle", 2));
  d.pop_back();
  EXPECT_EQ(Weights(90.0f, d, "COS2").status, 0);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST(TransferAmplitudes, MethodsDriftReverseAndCoefficientColumns) {
  const std::vector<float> frq{1.0f, 2.0f}, c1{3.0f, -1.0f}, c2{4.0f, 0.0f}, c3{1.0f, 3.0f}, c4{2.0f, 2.0f};
  const std::vector<float> grid{0.5f, 1.0f, 1.5f, 2.0f};
  struct Case {
    int reverse, drift, method;
    std::array<float, 2> amp;
  };
  for (const Case& c : {Case{0, 0, 1, {5.0f, 1.0f}}, Case{0, 0, 4, {25.0f, 1.0f}}, Case{1, 0, 1, {1.0f, 5.0f}},
                        Case{0, 1, 1, {3.0f, -1.0f}}, Case{1, 1, 4, {-1.0f, 3.0f}}}) {
    std::array<float, 2> amp{};
    std::vector<float> coef(16, -7.0f);
    TFAMPL(2, 4, c.reverse, c.drift, c.method, 0, frq, grid, c1, c2, c3, c4, 4, amp, coef);
    EXPECT_EQ(amp, c.amp) << c.reverse << c.drift << c.method;
    if (c.method == 1) {
      // Column 3 interpolated onto the grid, zero outside the range.
      EXPECT_EQ((std::vector<float>(coef.begin() + 8, coef.begin() + 12)), (std::vector<float>{0, 1, 2, 3}));
    } else {
      EXPECT_EQ(coef[8], c.reverse == 1 ? 3.0f : 1.0f);
      EXPECT_EQ(coef[9], c.reverse == 1 ? 1.0f : 3.0f);
    }
  }
}

}  // namespace
}  // namespace korvel::rstest
