// Spectra of unit wave height on the spectrum grid, the closed-form
// coefficients and gamma tables of the General Gamma family, and the
// spreading weights of the direction/spreading pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "envfat/gengamma.h"
#include "envfat/grids.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/padded.h"
#include "foundation/utility/run.h"
#include "tests/fatigue/waveenv_fixture.h"

namespace korvel::waveenvtest {
namespace {

// The default frequency list reaches 12 rad/s so that the grid takes in the high-frequency tail;
// the moment checks integrate over that grid and would lose more of the tail with a shorter list.
const std::vector<float> kWide{0.1f, 6.0f, 12.0f};

// OneShape leaves the model file open, so a test that calls it in a loop must Close() before the
// next call. The reference it returns is to the environment WaveEnv() hands out, not to a copy.
class WaveEnvSpectra : public WaveEnvTest {
 protected:
  // One direction with one cell of shape SHAPE (function type TYPE,
  // parameters PAR) and period T.
  const WaveEnvironment& OneShape(std::string_view type, std::vector<float> par, float T,
                                  const std::vector<float>& freqs = kWide) {
    Model(true);
    Function("SH", type, std::move(par));
    Statistics("S1", {{1, T, 1, "SH", "NONE"}});
    Direction(0, 1, "S1", freqs);
    // An EXPECT, since a fatal ASSERT needs a void function and this one returns a value.
    EXPECT_EQ(Assemble("NON"), 0) << AllText();
    return WaveEnv();
  }
  // K counts from 1 and the columns lie end to end, NSPGRD values each: column 2 is the values
  // from NSPGRD up to, not including, 2*NSPGRD.
  static std::vector<float> Column(const WaveEnvironment& e, int k) {
    return std::vector<float>(e.SPORDN.begin() + (k - 1) * e.NSPGRD, e.SPORDN.begin() + k * e.NSPGRD);
  }
  // The column against A w**-L exp(-B w**-N) where it is above a
  // thousandth of its peak, within the relative tolerance TOL.
  static void ExpectClosedForm(const WaveEnvironment& e, double A, double B, double L, double N, double tol) {
    const std::vector<float> s = Column(e, 1);
    const float peak = *std::max_element(s.begin(), s.end());
    for (int i = 0; i < e.NSPGRD; ++i) {
      const double w = e.OMGRID[static_cast<size_t>(i)];
      const double closed = A * std::pow(w, -L) * std::exp(-B * std::pow(w, -N));
      // The peak is taken from the computed column. Were that column all zero, the limit would be
      // 0, nothing would be skipped and the comparison would fail, so an empty spectrum cannot
      // pass unnoticed.
      if (closed < 1e-3 * peak) continue;
      EXPECT_NEAR(s[static_cast<size_t>(i)], closed, tol * closed) << "w = " << w;
    }
  }
};

TEST_F(WaveEnvSpectra, PiersonMoskowitzOfUnitHeightHasZerothMomentASixteenthAndPeriodT) {
  const float T = 8.0f;
  const WaveEnvironment& e = OneShape("WAV-SHA-PM", {}, T);
  const std::vector<float> s = Column(e, 1);
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
  ZUGRDI(e.NSPGRD, e.OMGRID, e.OMGRID, s, m0, m1, m2, m4, hs, tz, eps);
  // Significant height is 4 sqrt(m0), so height 1 gives m0 = 1/16 = 0.0625.
  EXPECT_NEAR(m0, 1.0f / 16, 1e-4f);
  // The integrand of m2 falls only as w**-3, so ending the grid early loses a little of m2 and
  // makes tz slightly long. The tolerance here is 0.005 * 8 = 0.04 s.
  EXPECT_NEAR(tz, T, 0.005f * T);  // the grid ends at 12 rad/s
  EXPECT_EQ(e.SPLEXP[0], 5.0);
  EXPECT_EQ(e.SPNEXP[0], 4.0);
  double A = 0, B = 0;
  ZUGGCO(T, 5, 4, A, B);
  EXPECT_EQ(e.SPACOF[0], A);
  EXPECT_EQ(e.SPBCOF[0], B);
}

TEST_F(WaveEnvSpectra, IsscCoefficientsUseTheZeroUpcrossingPeriodOfTheMeanPeriod) {
  const WaveEnvironment& e = OneShape("WAV-SHA-ISSC", {}, 10.0f);
  double A = 0, B = 0;
  // The factor is gamma(3/4) / pi**(1/4), the ratio of zero up-crossing to mean period when L = 5
  // and N = 4. Mean period 10 gives 9.2044. The comparisons below are exact, so the float product
  // must be formed in the same precision as in the assembly.
  ZUGGCO(0.92044175f * 10.0f, 5, 4, A, B);
  EXPECT_EQ(e.SPACOF[0], A);
  EXPECT_EQ(e.SPBCOF[0], B);
  // The ISSC shape of mean period T1 is the closed form of zero
  // up-crossing period 0.92044175 T1.
  ExpectClosedForm(e, A, B, 5, 4, 1e-4);
}

TEST_F(WaveEnvSpectra, GammaTablesAgreeWithTheGammaFunctionAndItsRecurrence) {
  struct Case {
    const char* type;
    std::vector<float> par;
    double L, N;
  };
  // For the gamma shape the second and third parameters are L and N. The two cases give b = 1 and
  // b = 5/3, so both whole and fractional gamma arguments are tried.
  const Case cases[] = {{"WAV-SHA-PM", {}, 5, 4}, {"WAV-SHA-GAMMA", {0, 6, 3}, 6, 3}};
  for (const Case& c : cases) {
    const WaveEnvironment& e = OneShape(c.type, c.par, 9.0f, {0.3f, 0.7f, 1.5f, 3.0f});
    ASSERT_EQ(e.SPLEXP[0], c.L) << c.type;
    const double b = (c.L - 1) / c.N;
    // The table is indexed by shape, moment order m and interpolation order p, with zero at p = 0.
    // For Pierson-Moskowitz, m = 2 and p = 1 give gamma(1 + 1 - 2/4) = gamma(1.5) = 0.8862. The
    // smallest argument, at m = 4 and p = 1, is still positive in both cases.
    for (int m = 0; m <= 4; ++m) {
      EXPECT_EQ(e.GAMCOM[0][static_cast<size_t>(m)][0], 0.0);
      for (int p = 1; p <= 2; ++p) {
        const double want = std::tgamma(p + b - m / c.N);
        EXPECT_NEAR(e.GAMCOM[0][static_cast<size_t>(m)][static_cast<size_t>(p)], want, 1e-12 * want) << m << p;
      }
    }
    // gamma(a + 1, x) = a gamma(a, x) + x**a exp(-x) links rows j and j - N
    // of the per-frequency table (a = (L - j)/N); the rows hold a <= 0 too.
    WaveEnvironment& w = WaveEnv();
    const int n = static_cast<int>(c.N);
    // Frequencies are read from index 1 of OMEGAD, not 0.
    for (int i = 1; i <= w.NWFREQ; ++i) {
      const double x = w.SPBCOF[0] * std::pow(w.OMEGAD[static_cast<size_t>(i)], -c.N);
      // Starting at N + 1 keeps row j - N at 1 or above. With L = 5 and N = 4, j = 5 gives a = 0,
      // so row 1 must equal exp(-x); j = 7 gives a = -1/2.
      for (int j = n + 1; j <= 7; ++j) {
        const double a = (c.L - j) / c.N;
        const double want = a * w.gamfrq(j, i, 1) + std::pow(x, a) * std::exp(-x);
        // For negative a the two terms of the recurrence have opposite signs and partly cancel,
        // hence a small absolute allowance beside the relative one.
        EXPECT_NEAR(w.gamfrq(j - n, i, 1), want, 1e-9 * std::fabs(want) + 1e-14) << c.type << " i " << i << " j " << j;
      }
    }
    // The next case creates the same model file on the same unit, so this one must be closed
    // first.
    Close();
  }
}

TEST_F(WaveEnvSpectra, SpectraWithoutClosedFormLeaveTheirGammaTablesEmpty) {
  const struct {
    const char* type;
    std::vector<float> par;
  } cases[] = {{"WAV-SHA-JONSWAP", {0, 3.3f, 0.07f, 0.09f}}, {"WAV-SHA-OCHIHUBB", {0, 3.0f, 1.0f, 6.0f, 1.5f}}};
  for (const auto& c : cases) {
    const WaveEnvironment& e = OneShape(c.type, c.par, 8.0f);
    // Zero exponents mark a shape without closed form; the spectrum column itself must still be
    // filled, which the m0 check below shows with a loose lower bound, about half of 1/16.
    EXPECT_EQ(e.SPLEXP[0], 0.0) << c.type;
    EXPECT_EQ(e.SPNEXP[0], 0.0) << c.type;
    EXPECT_EQ(e.GAMCOM[0], EnvGammaTable{}) << c.type;
    const std::vector<float> s = Column(e, 1);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
    ZUGRDI(e.NSPGRD, e.OMGRID, e.OMGRID, s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_GT(m0, 0.03f) << c.type;
    Close();
  }
}

TEST_F(WaveEnvSpectra, MissingAndUnknownShapesFallBackToPiersonMoskowitz) {
  Model(true);
  Function("ODD", "WAV-SHA-XYZ", {});
  // Cells 2 and 3 name the same missing shape at periods 8 and 9, and each brings its own warning,
  // hence the count of 2 below. Cell 4 names a function that exists but has an unknown type, which
  // gives a different message of severity 2.
  Statistics("S1", {{1, 8, 0.25f, "PM1"}, {1, 8, 0.25f, "NOSHAPE"}, {1, 9, 0.25f, "NOSHAPE"}, {1, 8, 0.25f, "ODD"}});
  Direction(0, 1, "S1", kWide);
  ASSERT_EQ(Assemble("NON"), 0);
  const WaveEnvironment& e = WaveEnv();
  ASSERT_EQ(e.NSPCMB, 4);
  int missing = 0;
  for (const envfattest::Issued& m : IssuedMessages())
    missing += m.severity == 1 &&
               Joined(m) == "Wave spectrum shape with name NOSHAPE does not exist. Pierson-Moskowitz shape assumed";
  EXPECT_EQ(missing, 2) << AllText();
  EXPECT_TRUE(Said("Unknown spectrum shape type.. Pierson-Moskowitz shape assumed.", 2)) << AllText();
  EXPECT_EQ(Column(e, 2), Column(e, 1));
  EXPECT_EQ(Column(e, 4), Column(e, 1));
  EXPECT_EQ(e.SPLEXP[1], 5.0);
  // Column 3 differs because the assumed shape keeps the cell's own period, 9 instead of 8.
  EXPECT_NE(Column(e, 3), Column(e, 1));
}

TEST_F(WaveEnvSpectra, AGammaShapeWithoutFiniteMomentsIsRefusedForPiersonMoskowitz) {
  // With L = 2.5 the integrand of the second moment goes as w**-0.5 at high frequency, so m2 is
  // infinite and no zero up-crossing period exists.
  const WaveEnvironment& e = OneShape("WAV-SHA-GAMMA", {0, 2.5f, 4}, 8.0f);
  EXPECT_TRUE(Said("of type WAV-SHA-GAMMA has L =", 2)) << AllText();
  EXPECT_EQ(e.SPLEXP[0], 5.0);
  for (const auto& row : e.GAMCOM[0])
    for (double g : row) EXPECT_TRUE(std::isfinite(g));
}

// --- spreading ---------------------------------------------------------------

// The integral of cos**n over [a, b] (radians), by Simpson's rule.
double CosPowerIntegral(int n, double a, double b) {
  // Simpson's rule needs an even number of steps for its weights 1, 4, 2, ..., 4, 1.
  const int steps = 2000;
  const double h = (b - a) / steps;
  double sum = 0;
  for (int k = 0; k <= steps; ++k) {
    // At 90 degrees the cosine may round to just below zero; a whole-number n keeps pow from
    // returning NaN there. Equal limits give h = 0 and so an integral of 0, which the directions
    // behind rely on.
    const double f = std::pow(std::cos(a + k * h), n);
    sum += f * (k == 0 || k == steps ? 1 : (k % 2 == 1 ? 4 : 2));
  }
  return sum * h / 3;
}

class WaveEnvSpreading : public WaveEnvTest {
 protected:
  // Directions at DEGREES; the first has probability 1 and a scatter
  // diagram of one cell with spreading SPR.
  const WaveEnvironment& Directions(const std::vector<float>& degrees, std::string_view spr) {
    Model(true);
    Statistics("S1", {{1, 8, 1, "PM1", std::string(spr)}});
    for (size_t k = 0; k < degrees.size(); ++k) Direction(degrees[k], k == 0 ? 1.0f : 0.0f, "S1", {0.2f, 0.5f});
    EXPECT_EQ(Assemble("NON"), 0) << AllText();
    return WaveEnv();
  }
  // The weights of one direction/spreading pair are NFWDIR values in a row; this takes the first
  // pair.
  static std::vector<float> Weights(const WaveEnvironment& e) {
    return std::vector<float>(e.SPRWGT.begin(), e.SPRWGT.begin() + e.NFWDIR);
  }
};

TEST_F(WaveEnvSpreading, CosineWeightsAreTheSectorIntegrals) {
  constexpr double kD = 3.14159265358979 / 180;
  struct Case {
    float p1;
    int power;
    std::vector<float> degrees;
    // Sector of each direction in degrees relative to the main one; a
    // direction behind has none.
    std::vector<std::pair<double, double>> sectors;
  };
  const std::vector<float> every45{0, 45, 90, 135, 180, 225, 270, 315};
  // Sectors meet halfway between neighbouring directions and are cut off at -90 and +90. For power
  // 2 the main direction gets 0.4751, each neighbour at 45 degrees 0.25 and each at 90 degrees
  // 0.0125, which add up to 1.
  const std::vector<std::pair<double, double>> sectors45{{-22.5, 22.5}, {22.5, 67.5}, {67.5, 90},   {0, 0},
                                                         {0, 0},        {0, 0},       {-90, -67.5}, {-67.5, -22.5}};
  // The power is the parameter rounded to the nearest whole number, with a half going up: 2.5
  // gives 3 and 2.49 gives 2.
  const Case cases[] = {
      {2.0f, 2, every45, sectors45},
      {2.5f, 3, every45, sectors45},
      {2.49f, 2, every45, sectors45},
      {4.0f, 4, {0, 90, 180, 270}, {{-45, 45}, {45, 90}, {0, 0}, {-90, -45}}},
  };
  for (const Case& c : cases) {
    Model(true);
    Function("COSN", "WAV-SPR-COS", {c.p1});
    Statistics("S1", {{1, 8, 1, "PM1", "COSN"}});
    for (size_t k = 0; k < c.degrees.size(); ++k) Direction(c.degrees[k], k == 0 ? 1.0f : 0.0f, "S1", {0.2f, 0.5f});
    ASSERT_EQ(Assemble("NON"), 0) << AllText();
    const WaveEnvironment& e = WaveEnv();
    EXPECT_EQ(e.COSPOW, c.power) << c.p1;
    const double total = CosPowerIntegral(c.power, -90 * kD, 90 * kD);
    const std::vector<float> w = Weights(e);
    for (size_t k = 0; k < w.size(); ++k) {
      const double want = CosPowerIntegral(c.power, c.sectors[k].first * kD, c.sectors[k].second * kD) / total;
      EXPECT_NEAR(w[k], want, 2e-6) << "P1 " << c.p1 << " direction " << c.degrees[k];
    }
    Close();
  }
}

TEST_F(WaveEnvSpreading, LongCrestedUserAndFallbackWeights) {
  // Long-crested: weight 1 on the main direction only.
  EXPECT_EQ(Weights(Directions({0, 90, 180}, "NONE")), (std::vector<float>{1, 0, 0}));
  Close();

  // Two directions at the same angle: both get weight 1, with the warning.
  IssuedMessages().clear();
  // The weight is not shared between the coinciding directions, so this column adds up to 2.
  EXPECT_EQ(Weights(Directions({30, 30, 90}, "NONE")), (std::vector<float>{1, 1, 0}));
  EXPECT_TRUE(Said("Error discretising spreading function NONE for wave dir", 1)) << AllText();
  Close();

  // A user function places its weights on the directions it names.
  Model(true);
  // The angles are radians relative to the main direction, so with main direction 0 the entry at
  // -45 degrees falls on direction 315. In the order 0, 45, 180, 315 the weights become 0.5, 0.25,
  // 0, 0.25.
  Function("USR", "WAV-SPR-USER", {3}, {-45 * kRad, 0, 45 * kRad}, {0.25f, 0.5f, 0.25f});
  Function("ODD", "WAV-SPR-XYZ", {1});
  Statistics("S1", {{1, 8, 0.5f, "PM1", "USR"}, {1, 8, 0.25f, "PM1", "NOSPR"}, {1, 8, 0.25f, "PM1", "ODD"}});
  for (float d : {0.0f, 45.0f, 180.0f, 315.0f}) Direction(d, d == 0 ? 1.0f : 0.0f, "S1", {0.2f, 0.5f});
  ASSERT_EQ(Assemble("NON"), 0) << AllText();
  const WaveEnvironment& e = WaveEnv();
  ASSERT_EQ(e.NSPRPR, 3);
  // Three pairs times four directions. The two fallback cells keep a pair each, although their
  // weights are the same.
  std::vector<float> all(e.SPRWGT.begin(), e.SPRWGT.begin() + 12);
  EXPECT_EQ(all, (std::vector<float>{0.5f, 0.25f, 0, 0.25f, 1, 0, 0, 0, 1, 0, 0, 0})) << AllText();
  EXPECT_TRUE(Said("Wave spreading function NOSPR does not exist. Long crested sea assumed", 2)) << AllText();
  EXPECT_TRUE(Said("Unknown spreading function shape type WAV-SPR-XYZ. Long crested sea assumed.", 2)) << AllText();
}

}  // namespace
}  // namespace korvel::waveenvtest

namespace korvel {
namespace {

// Runs in the child process of a death test, so the resets and hooks set here do not reach the
// parent's state.
void StartChild() {
  ResetRunState();
  ResetMessagesState();
  ResetHooksState();
  Hooks().messageSink = [](int kind, int, std::string_view text) {
    std::string_view line = PaddedTrim(text);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // EXPECT_EXIT matches its pattern against the child's stderr, so the message lines must be
    // written there. The LINE: and > marks show where each trimmed line begins and ends.
    if (kind == -1) std::fprintf(stderr, "LINE:%.*s>", static_cast<int>(line.size()), line.data());
  };
  Hooks().windup = [] {};
  int nstars = 5;
  int mstaru = 2;
  TIDMEL(0, nstars, mstaru);
}

// The tables take any number of frequencies the caller has room for; a
// table too small for them, or orders beyond the tables, end the run.
TEST(GammaTablesDeathTest, OnlyTablesTooSmallStopTheProgram) {
  static std::vector<double> omega(201, 1.0);
  // Eight values per frequency: 1600 values hold 200 frequencies, and 201 is one too many.
  static std::vector<double> gfrq(8 * 200, 0.0);
  static EnvGammaTable gcom, ginc;
  // The largest call that must succeed: moment order 4, 200 frequencies and interpolation order 3,
  // each at its limit.
  KVGAMF(4, 200, 3, 5.0, 4.0, omega, 0.5, gcom, ginc, gfrq);
  // The first value of the 200th frequency, which shows that the table was filled to its last
  // block.
  EXPECT_GT(gfrq[8 * 199], 0.0);
  EXPECT_EXIT(
      {
        StartChild();
        KVGAMF(4, 201, 2, 5.0, 4.0, omega, 0.5, gcom, ginc, gfrq);
      },
      ::testing::ExitedWithCode(1),
      "KVGAMF.*LINE:TO MANY FREQUENCIES 201>LINE:WHILE ARRAY LIMITATION IS 200>LINE:REMEDY : CHANGE MXOMG IN KVGAMF>");
  // Three frequencies fit easily, so the moment order 5 is what stops this run.
  EXPECT_EXIT(
      {
        StartChild();
        KVGAMF(5, 3, 2, 5.0, 4.0, omega, 0.5, gcom, ginc, gfrq);
      },
      ::testing::ExitedWithCode(1), "LINE:TO HIGH ORDER OF SPECTRAL MOMENTS  5>LINE:WHILE  ARRAY  LIMITATION  IS  4>");
  EXPECT_EXIT(
      {
        StartChild();
        KVGAMF(4, 3, 4, 5.0, 4.0, omega, 0.5, gcom, ginc, gfrq);
      },
      ::testing::ExitedWithCode(1), "LINE:TO HIGH ORDER OF INTERPOLATION  4>LINE:WHILE   ARRAY   LIMITATION  IS  3>");
}

}  // namespace
}  // namespace korvel
