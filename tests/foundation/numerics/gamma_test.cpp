// Gamma function family: values against 40-digit references, identities
// that tie the branches together, the limits and the error reports.
#include "foundation/numerics/gamma.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/numerics/errors.h"
#include "foundation/numerics/gamma_tables.h"
#include "tests/foundation/numerics/errors_capture.h"

namespace korvel {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

// Relative tolerance for a value computed as an exponential: a rounding of
// the exponent of one unit moves the result by |ln value| units, so large and
// tiny results get that much more room on top of 1e-14.
double Tolerance(double reference) { return 1e-14 + 4.0 * kEps * std::fabs(std::log(std::fabs(reference))); }

void ExpectRelative(double got, double reference, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(got - reference), tolerance * std::fabs(reference))
      << what << ": got " << got << ", reference " << reference;
}

class Gamma : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorPackageState();
    ResetGammaState();
  }
};

using GammaDeathTest = Gamma;

// References: tools/gamma_reference.py (40-digit arithmetic at the exact
// double arguments).
struct OneArgument {
  double x, value;
};
struct TwoArguments {
  double a, x, value;
};

const OneArgument kGammaTable[] = {
    {1e-300, 9.9999999999999997494e+299},
    {1e-5, 9.9999422794225559493e+4},
    {0.25, 3.6256099082219083119},
    {0.5, 1.7724538509055160273},
    {0.999999, 1.000000577216653975},
    {1, 1.0},
    {1.5, 8.8622692545275801365e-1},
    {1.75, 9.1906252684888323385e-1},
    {2.25, 1.1330030963193463475},
    {3.7, 4.1706517837966040301},
    {7.5, 1.8712543057977883465e+3},
    {9.99, 3.5480201701983109757e+5},
    {10, 3.6288e+5},
    {10.5, 1.1332783889487855673e+6},
    {25.75, 6.9109472975524995228e+24},
    {50.3, 1.9628298224091642775e+63},
    {100, 9.3326215443944152682e+155},
    {150.5, 4.6610726270973779184e+261},
    {171.6, 1.585896909667256509e+308},
    {-1e-5, -1.0000057722555554405e+5},
    {-0.5, -3.5449077018110320546},
    {-1.5, 2.3632718012073547031},
    {-2.3, -1.4471073942559181166},
    {-5.75, 9.8074555189534682858e-3},
    {-9.7, 2.1575324901235475706e-6},
    {-10.5, -2.6401218205477163162e-7},
    {-20.2, -1.1995681949848198344e-18},
    {-55.55, 2.7435017064978847789e-74},
    {-99.25, 1.5068454285960577862e-156},
    {-170.5, -3.3127395215386073148e-308},
};

const OneArgument kLnGammaTable[] = {
    {1e-200, 4.6051701859880913682e+2},   {0.5, 5.7236494292470008707e-1},        {2.25, 1.248717148923965943e-1},
    {8, 8.5251613610654143002},           {-2.3, 3.6956666345500803746e-1},       {-9.5, -1.2795895333554363459e+1},
    {10.5, 1.3940625219403763633e+1},     {100, 3.5913420536957539878e+2},        {1e6, 1.281550456914761166e+7},
    {1e100, 2.2925850929940457206e+102},  {1e305, 7.0128845336318389096e+307},    {-20.2, -4.1264570019368570723e+1},
    {-100.75, -3.6570848501793128737e+2}, {-999999.5, -1.2815510332172879793e+7},
};

const TwoArguments kIncompleteTable[] = {
    {0.5, 0, 1.7724538509055160273},         {2.5, 0, 1.3293403881791370205},
    {1e-3, 0, 9.994237724845954453e+2},      {1, 1, 3.678794411714423216e-1},
    {1, 3, 4.9787068367863942979e-2},        {0.5, 4, 8.2910693806726673632e-3},
    {3, 5, 2.4930403896616228258e-1},        {10, 12, 8.795926762699552109e+4},
    {-1.7, 3, 1.4503975351414904423e-3},     {0, 2, 4.8900510708061119567e-2},
    {-4.5, 1.5, 5.7415233367699881922e-3},   {0.25, 30, 7.1273042552598226833e-15},
    {50, 60, 5.1343053312616835847e+61},     {-30.5, 100, 2.8340588050831990073e-107},
    {3, 2, 1.3533528323661269189},           {5, 1, 2.3912163676143750904e+1},
    {10, 3, 3.6247992910734369471e+5},       {2, 2, 4.0600584970983807568e-1},
    {50, 40, 5.654983185797163337e+62},      {120, 100, 5.4172130089777844605e+196},
    {0.5, 0.3, 7.7735931124980805179e-1},    {3, 0.2, 1.9977030375102757348},
    {0.3, 0.999, 2.5263477140865076087e-1},  {7.5, 0.99, 1.8712023928665928479e+3},
    {30, 0.5, 8.8417619937397019545e+30},    {0.5, 1e-8, 1.772253850906182694},
    {2, 1e-10, 9.9999999999999999999e-1},    {-0.5, 0.3, 1.150367047355164337},
    {-0.25, 1e-3, 1.7599482475740373747e+1}, {-1.7, 0.4, 1.3644948583980265893},
    {-3.2, 0.5, 1.4436076756580262783},      {-3.2, 0.01, 7.7365010069422630095e+5},
    {-2.5, 0.9, 1.4333687073688597272e-1},   {-10.3, 0.5, 7.0471588856162323184e+1},
    {-1.2, 0.5, 6.8759555011901357686e-1},   {-3.2, 1e-6, 4.9527840223876302151e+18},
    {-7.6, 0.05, 9.5945872602017857886e+8},  {0, 0.5, 5.5977359477616081175e-1},
    {0, 1e-5, 1.0935719800043695533e+1},     {-1, 0.5, 6.5328772464910603546e-1},
    {-2, 0.5, 8.8641745710071382948e-1},     {-3, 0.1, 2.8773609074837718212e+2},
    {-5, 0.7, 5.0599574857416064612e-1},     {-12, 0.9, 1.1095074827750337498e-1},
};

// Near an integer but outside the series about it, 1 - X**A gstar cancels
// and about 13 digits remain.
const TwoArguments kIncompleteNearIntegerTable[] = {
    {1e-3, 0.5, 5.5974393065283081221e-1},
    {-0.999, 0.2, 2.8680953043875031758},
    {-1.0005, 0.5, 6.5336664751393280227e-1},
    {-4.0003, 0.3, 2.0862239826708243301e+1},
};

TEST_F(Gamma, GammaAgreesWithReference) {
  for (const auto& c : kGammaTable) {
    ExpectRelative(DGAMMA(c.x), c.value, Tolerance(c.value), "DGAMMA(" + std::to_string(c.x) + ")");
  }
}

TEST_F(Gamma, LogGammaAgreesWithReference) {
  for (const auto& c : kLnGammaTable) {
    // Absolute error of a logarithm: relative 1e-14 of the value or 1e-15.
    EXPECT_LE(std::fabs(DLNGAM(c.x) - c.value), std::fmax(1e-14 * std::fabs(c.value), 1e-15))
        << "DLNGAM(" << c.x << ")";
  }
}

TEST_F(Gamma, IncompleteGammaAgreesWithReference) {
  for (const auto& c : kIncompleteTable) {
    ExpectRelative(DGAMIC(c.a, c.x), c.value, Tolerance(c.value),
                   "DGAMIC(" + std::to_string(c.a) + ", " + std::to_string(c.x) + ")");
  }
  for (const auto& c : kIncompleteNearIntegerTable) {
    ExpectRelative(DGAMIC(c.a, c.x), c.value, 1e-12,
                   "DGAMIC(" + std::to_string(c.a) + ", " + std::to_string(c.x) + ")");
  }
}

TEST_F(Gamma, PublishedValues) {
  const double sqrtPi = std::sqrt(3.14159265358979323846);
  struct Case {
    double x, value;
  };
  const Case cases[] = {{1, 1}, {0.5, sqrtPi}, {11, 3628800}, {-0.5, -2 * sqrtPi}, {2, 1}, {3, 2}, {6, 120}};
  // A few units of the exponent beyond 10, where the value is an exponential.
  for (const Case& c : cases) {
    const double units = 4 * kEps * std::fmax(1.0, std::fabs(std::log(c.value)));
    ExpectRelative(DGAMMA(c.x), c.value, units, "DGAMMA(" + std::to_string(c.x) + ")");
  }
  double lnFactorial99 = 0;
  for (int k = 2; k <= 99; ++k) lnFactorial99 += std::log(static_cast<double>(k));
  ExpectRelative(DLNGAM(100), lnFactorial99, 1e-14, "DLNGAM(100)");
}

TEST_F(Gamma, RecurrenceHoldsAcrossTheBranches) {
  // gamma(x + 1) = x gamma(x), with pairs on both sides of the switch to
  // Stirling's form at 10 and in the reflected region.
  for (double x : {0.3, 1.7, 9.25, 9.5, 9.999, 10.0, 10.5, 33.3, 150.1, -0.7, -9.5, -10.25, -10.75, -44.4}) {
    ExpectRelative(DGAMMA(x + 1), x * DGAMMA(x), 2 * Tolerance(DGAMMA(x + 1)), "x = " + std::to_string(x));
  }
  // gamma(a + 1, x) = a gamma(a, x) + x**a exp(-x), across the regions of X
  // and A of the incomplete function.
  const double pairs[][2] = {{0.5, 0.3}, {2.5, 0.7}, {-1.7, 0.4}, {3.5, 2}, {0.5, 3}, {8.2, 8}, {-2.6, 5}, {20.5, 12}};
  for (const auto& p : pairs) {
    const double a = p[0], x = p[1];
    const double lhs = DGAMIC(a + 1, x);
    ExpectRelative(lhs, a * DGAMIC(a, x) + std::pow(x, a) * std::exp(-x), 1e-13,
                   "a = " + std::to_string(a) + ", x = " + std::to_string(x));
  }
}

TEST_F(Gamma, SignOfGamma) {
  struct Case {
    double x, sign;
  };
  const Case cases[] = {{2.5, 1}, {-0.5, -1}, {-1.5, 1}, {-2.5, -1}, {-11.5, 1}, {-12.5, -1}};
  for (const Case& c : cases) {
    double lg = 0, sg = 0;
    DLGAMS(c.x, lg, sg);
    EXPECT_EQ(sg, c.sign) << c.x;
    EXPECT_EQ(sg, std::copysign(1.0, DGAMMA(c.x))) << c.x;
    EXPECT_DOUBLE_EQ(lg, DLNGAM(c.x)) << c.x;
  }
}

TEST_F(Gamma, IncompleteGammaOfOneHalfIsErfc) {
  const double sqrtPi = std::sqrt(3.14159265358979323846);
  // Up to 30: beyond it the library's erfc loses more digits than DGAMIC.
  for (double x : {1e-6, 0.01, 0.3, 0.99, 1.0, 2.5, 7.0, 12.0, 30.0}) {
    const double expected = sqrtPi * std::erfc(std::sqrt(x));
    ExpectRelative(DGAMIC(0.5, x), expected, 2 * Tolerance(expected), "x = " + std::to_string(x));
  }
}

TEST_F(Gamma, IncompleteGammaOfIntegerOrder) {
  // gamma(n, x) = (n - 1)! exp(-x) sum_{k < n} x**k / k!; A = 1 gives exp(-X).
  for (int n = 1; n <= 7; ++n) {
    for (double x : {0.1, 0.5, 0.999, 1.0, 2.5, 7.0, 20.0}) {
      double term = 1, sum = 1, factorial = 1;
      for (int k = 1; k < n; ++k) {
        term *= x / k;
        sum += term;
        factorial *= k;
      }
      ExpectRelative(DGAMIC(n, x), factorial * std::exp(-x) * sum, 1e-14,
                     "n = " + std::to_string(n) + ", x = " + std::to_string(x));
    }
  }
}

TEST_F(Gamma, LimitsOfTheArgument) {
  double xmin = 0, xmax = 0;
  D9GAML(xmin, xmax);
  EXPECT_NEAR(xmax, 171.614, 1e-3);
  EXPECT_NEAR(xmin, -170.567, 1e-3);
  EXPECT_TRUE(std::isfinite(DGAMMA(xmax)));
  EXPECT_GT(DGAMMA(xmax), 1e308);
  const double atMin = DGAMMA(xmin);
  EXPECT_NE(atMin, 0.0);
  EXPECT_LT(std::fabs(atMin), 1e-307);
}

TEST_F(Gamma, ChebyshevSeriesAndTermCount) {
  const std::array<double, 4> series = {2.0, 1.0, 0.25, 0.125};
  // 1 + x + 0.25 T2(x) + 0.125 T3(x)
  for (double x : {-1.0, -0.3, 0.0, 0.6, 1.0}) {
    const double expected = 1 + x + 0.25 * (2 * x * x - 1) + 0.125 * (4 * x * x * x - 3 * x);
    EXPECT_DOUBLE_EQ(DCSEVL(x, series, 4), expected) << x;
  }
  EXPECT_EQ(INITDS(series, 4, 0.3f), 3);   // 0.125 + 0.25 first exceeds 0.3
  EXPECT_EQ(INITDS(series, 4, 10.0f), 1);  // never exceeded
  // The stored tables: their first coefficients and the terms in use.
  EXPECT_EQ(GAMCS[0], 0.8571195590989331e-2);
  EXPECT_NEAR(ALGMCS[0], 0.1666389480451863, 1e-16);
  // Terms in use at the accuracies of DGAMMA and D9LGMC: the tails beyond
  // GAMCS(23), about 4.2e-18, and beyond ALGMCS(6), about 2.7e-18, stay
  // below 1.1e-17 and 1.1e-16.
  EXPECT_EQ(INITDS(GAMCS, 42, 0.1f * static_cast<float>(1.110223024625157e-16)), 23);
  EXPECT_EQ(INITDS(ALGMCS, 15, static_cast<float>(1.110223024625157e-16)), 6);
}

// Every report prints " ERROR n IN ", "+" + 14 blanks + the message, and ends
// the run with exit code 1, recoverable ones included.
TEST_F(GammaDeathTest, ErrorReports) {
  struct Case {
    const char* name;
    void (*call)();
    int number;
    const char* message;
  };
  const Case cases[] = {
      {"gamma0", [] { DGAMMA(0); }, 4, "DGAMMA  X IS 0"},
      {"gammaneg3", [] { DGAMMA(-3); }, 4, "DGAMMA  X IS A NEGATIVE INTEGER"},
      {"gammanear", [] { DGAMMA(-2 - 1e-9); }, 1,
       "DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
      {"gamma172", [] { DGAMMA(172); }, 3, "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
      {"gammasmall", [] { DGAMMA(-171.5); }, 2, "DGAMMA  X SO SMALL GAMMA UNDERFLOWS"},
      {"gammafarnear", [] { DGAMMA(-20.00000001); }, 1,
       "DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER"},
      {"gamicneg", [] { DGAMIC(1, -1); }, 2, "DGAMIC  X IS NEGATIVE"},
      {"gamic0", [] { DGAMIC(-1, 0); }, 3, "DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED"},
      {"gamichalf", [] { DGAMIC(1e-9, 0.5); }, 1, "DGAMIC  RESULT LT HALF PRECISION"},
      {"lngambig", [] { DLNGAM(1e306); }, 2, "DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS"},
      {"lngamnear", [] { DLNGAM(-20.00000001); }, 1,
       "DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
      {"lgmcsmall", [] { D9LGMC(9.5); }, 1, "D9LGMC  X MUST BE GE 10"},
      {"lgmcbig", [] { D9LGMC(1e307); }, 2, "D9LGMC  X SO BIG D9LGMC UNDERFLOWS"},
      {"csevl0", [] { DCSEVL(0.5, GAMCS, 0); }, 2, "DCSEVL  NUMBER OF TERMS LE 0"},
      {"csevl1001", [] { DCSEVL(0.5, GAMCS, 1001); }, 3, "DCSEVL  NUMBER OF TERMS GT 1000"},
      {"csevlx", [] { DCSEVL(1.2, GAMCS, 5); }, 1, "DCSEVL  X OUTSIDE (-1,+1)"},
      {"initds0", [] { INITDS(GAMCS, 0, 1e-10f); }, 2, "INITDS  NUMBER OF COEFFICIENTS LT 1"},
      {"initdseta", [] { INITDS(GAMCS, 42, 1e-35f); }, 1, "INITDS  ETA MAY BE TOO SMALL"},
      {"lgitx", [] { D9LGIT(1, 2, 0); }, 2, "D9LGIT  X SHOULD BE GT 0.0 AND LE A"},
      {"lgitconv", [] { D9LGIT(1e4, 1e4, DLNGAM(1e4 + 1)); }, 3,
       "D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION"},
      {"gmitx", [] { D9GMIT(0.5, 0, 0, 1, 0); }, 1, "D9GMIT  X SHOULD BE GT 0"},
      {"gmitconv", [] { D9GMIT(0.5, 100, DLNGAM(1.5), 1, std::log(100.0)); }, 2,
       "D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES"},
      {"gmica", [] { D9GMIC(0.5, 0.5, std::log(0.5)); }, 2, "D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER"},
      {"gmicx", [] { D9GMIC(-1, 0, 0); }, 3, "D9GMIC  X MUST BE GT ZERO"},
      {"gmicconv", [] { D9GMIC(-1, 100, std::log(100.0)); }, 4,
       "D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION"},
  };
  for (const Case& c : cases) {
    const std::string path = testing::RecordFile(std::string("gamma_") + c.name);
    KORVEL_EXPECT_STOP(c.call(), 1, path);
    const auto records = testing::ReadRecords(path);
    std::string number = std::to_string(c.number);
    std::string message = c.message;
    message.resize(72, ' ');
    // No ASSERT in a loop of death tests: where a death test runs in a new
    // process, that process replays the earlier iterations.
    EXPECT_EQ(records.size() >= 2 ? records[0] : "", " ERROR " + std::string(4 - number.size(), ' ') + number + " IN ")
        << c.name;
    EXPECT_EQ(records.size() >= 2 ? records[1] : "", "+" + std::string(14, ' ') + message) << c.name;
  }
}

}  // namespace
}  // namespace korvel
