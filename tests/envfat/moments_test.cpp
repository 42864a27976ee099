// Closed-form spectral moments against an independent numerical quadrature
// of the same integrand (the same linear pieces from the origin and the same
// power-law tail), the kernel example, the scale factor, and the size
// checks: a table the kernels cannot hold comes back as a status from
// ZUSMOM and as a system error from the kernels themselves.
#include "envfat/moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "envfat/gengamma.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"

namespace korvel {
namespace {

// Integral of w**k T(w) A w**-L exp(-B w**-NG) over 0 .. infinity, T linear
// through (0, 0) and the table, CT w**-NG above the last point; composite
// Simpson on every piece and on the tail mapped to (0, 1] by w = W_N / s.
double Quadrature(const std::vector<double>& w, const std::vector<double>& t, int k, double A, double B, double L,
                  double NG) {
  auto s_of = [&](double x) { return A * std::pow(x, -L) * std::exp(-B * std::pow(x, -NG)); };
  auto simpson = [](auto f, double a, double b) {
    const int n = 4000;
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
    return sum * h / 3.0;
  };
  double total = 0.0;
  double w0 = 0.0, t0 = 0.0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double w1 = w[i], t1 = t[i];
    total += simpson(
        [&](double x) {
          if (x <= 0.0) return 0.0;
          const double tx = t0 + (t1 - t0) * (x - w0) / (w1 - w0);
          return std::pow(x, k) * tx * s_of(x);
        },
        w0, w1);
    w0 = w1;
    t0 = t1;
  }
  const double wn = w.back();
  const double ct = t.back() * std::pow(wn, NG);
  total += simpson(
      [&](double s) {
        if (s <= 0.0) return 0.0;
        const double x = wn / s;
        return std::pow(x, k) * ct * std::pow(x, -NG) * s_of(x) * wn / (s * s);
      },
      0.0, 1.0);
  return total;
}

// Kernel-level moments of the table for given A and B.
std::vector<double> KernelMoments(const std::vector<double>& w, const std::vector<double>& t, double A, double B,
                                  double L, double NG) {
  const int n = static_cast<int>(w.size());
  std::vector<double> w0(n + 1, 0.0), t0(n + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    w0[i + 1] = w[i];
    t0[i + 1] = t[i];
  }
  static ZuGammaTable gam, gicn;
  static ZuNodeGammaTable gicm;
  static ZuNodeWeights weights;
  GAMMAF(2, n, 1, L, NG, w0, B, gam, gicn, gicm);
  INTP(NG, 1, n, w0, t0, weights);
  std::vector<double> m(3);
  for (int k = 0; k <= 2; ++k) SPCLL(m[k], k, 2, L, NG, 1, n, A, B, weights, gam, gicn, gicm);
  return m;
}

TEST(SpectralMoments, KernelExample) {
  const std::vector<double> w = {0.3, 0.5, 0.8, 1.2, 2.0};
  const std::vector<double> t = {1.0, 3.0, 2.0, 0.5, 0.2};
  const std::vector<double> m = KernelMoments(w, t, 1.0, 0.8, 5.0, 4.0);
  EXPECT_NEAR(m[0], 0.35578, 5e-6);
  EXPECT_NEAR(m[1], 0.33353, 5e-6);
  EXPECT_NEAR(m[2], 0.33166, 5e-6);
  for (int k = 0; k <= 2; ++k) EXPECT_NEAR(m[k], Quadrature(w, t, k, 1.0, 0.8, 5.0, 4.0), 1e-9) << k;
}

TEST(SpectralMoments, OtherShapesAgreeWithQuadrature) {
  // Exponents where a - 1/NG is 0 or negative, so the incomplete gamma
  // function of a non-positive order is used.
  struct Case {
    double L, NG, B;
  };
  const std::vector<double> w = {0.2, 0.45, 0.7, 1.0, 1.6, 2.4, 3.0};
  const std::vector<double> t = {0.0, 2.0, 5.0, 1.0, 0.4, 0.3, 0.05};
  for (const Case& c : {Case{4.0, 2.0, 0.5}, Case{5.5, 3.0, 1.3}, Case{4.2, 4.0, 0.2}, Case{7.0, 5.0, 2.0}}) {
    const std::vector<double> m = KernelMoments(w, t, 2.0, c.B, c.L, c.NG);
    for (int k = 0; k <= 2; ++k) {
      const double q = Quadrature(w, t, k, 2.0, c.B, c.L, c.NG);
      EXPECT_NEAR(m[k], q, 1e-8 * std::fabs(q) + 1e-12) << c.L << " " << c.NG << " " << k;
    }
  }
}

TEST(SpectralMoments, ZusmomScalesTheGeneralGammaSea) {
  const std::vector<float> w = {0.3f, 0.5f, 0.8f, 1.2f, 2.0f};
  const std::vector<float> t = {1.0f, 3.0f, 2.0f, 0.5f, 0.2f};
  std::vector<float> mom(3, -1.0f), mom2(3, -1.0f);
  int status = -1;
  ZUSMOM(5, w, t, 2.5f, 8.0f, 5.0f, 4.0f, mom, status);
  EXPECT_EQ(status, 0);
  double a = 0, b = 0;
  ZUGGCO(8.0, 5.0, 4.0, a, b);
  const std::vector<double> wd(w.begin(), w.end()), td(t.begin(), t.end());
  for (int k = 0; k <= 2; ++k) {
    const double q = 6.25 * Quadrature(wd, td, k, a, b, 5.0, 4.0);
    EXPECT_NEAR(mom[k], q, 1e-6 * q) << k;
  }
  ZUSMOM(5, w, t, 5.0f, 8.0f, 5.0f, 4.0f, mom2, status);  // doubled F: four times the moments
  for (int k = 0; k <= 2; ++k) EXPECT_FLOAT_EQ(mom2[k], 4.0f * mom[k]) << k;
}

TEST(SpectralMoments, ATableStartingAtZeroAddsNothingBelowItsFirstPoint) {
  const std::vector<float> w = {0.5f, 1.0f, 2.0f}, t = {0.0f, 2.0f, 1.0f};
  const std::vector<float> w2 = {0.2f, 0.35f, 0.5f, 1.0f, 2.0f}, t2 = {0.0f, 0.0f, 0.0f, 2.0f, 1.0f};
  std::vector<float> m(3), m2(3);
  int status = 0;
  ZUSMOM(3, w, t, 1.0f, 7.0f, 5.0f, 4.0f, m, status);
  ZUSMOM(5, w2, t2, 1.0f, 7.0f, 5.0f, 4.0f, m2, status);
  for (int k = 0; k <= 2; ++k) EXPECT_NEAR(m2[k], m[k], 1e-6f * m[k]) << k;
}

TEST(SpectralMoments, LongTablesUpToTheLimitAndBeyond) {
  std::vector<float> w(MXOMG + 1), t(MXOMG + 1);
  for (int i = 0; i <= MXOMG; ++i) {
    w[i] = 0.05f + 0.015f * static_cast<float>(i);
    t[i] = 1.0f / (1.0f + (w[i] - 1.0f) * (w[i] - 1.0f) * 10.0f);
  }
  std::vector<float> mom(3, -1.0f);
  int status = -1;
  ZUSMOM(MXOMG, w, t, 1.0f, 9.0f, 5.0f, 4.0f, mom, status);
  EXPECT_EQ(status, 0);
  double a = 0, b = 0;
  ZUGGCO(9.0, 5.0, 4.0, a, b);
  const std::vector<double> wd(w.begin(), w.end() - 1), td(t.begin(), t.end() - 1);
  for (int k = 0; k <= 2; ++k) {
    const double q = Quadrature(wd, td, k, a, b, 5.0, 4.0);
    EXPECT_NEAR(mom[k], q, 1e-5 * q) << k;
  }
  // One point more, or none: a status and no moments.
  for (int n : {MXOMG + 1, 0, -4}) {
    std::vector<float> keep = {7.0f, 8.0f, 9.0f};
    ZUSMOM(n, w, t, 1.0f, 9.0f, 5.0f, 4.0f, keep, status);
    EXPECT_EQ(status, 1) << n;
    EXPECT_EQ(keep, (std::vector<float>{7.0f, 8.0f, 9.0f})) << n;
  }
}

// The kernels' own checks end the run through the system error.
void StartChild() {
  ResetRunState();
  ResetMessagesState();
  ResetHooksState();
  Hooks().messageSink = [](int kind, int, std::string_view text) {
    // The module indents continuation lines by six columns; the pattern
    // sees each line without that indent and without trailing blanks.
    std::string_view line = PaddedTrim(text);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (kind == -1) std::fprintf(stderr, "LINE:%.*s>", static_cast<int>(line.size()), line.data());
  };
  Hooks().windup = [] {};
  int nstars = 5;
  int mstaru = 2;
  TIDMEL(0, nstars, mstaru);
}

TEST(SpectralMomentsDeathTest, KernelSizeChecks) {
  static std::vector<double> w(MXOMG + 3, 1.0), t(MXOMG + 3, 1.0);
  static ZuGammaTable gam, gicn;
  static ZuNodeGammaTable gicm;
  static ZuNodeWeights weights;
  EXPECT_EXIT(
      {
        StartChild();
        GAMMAF(2, MXOMG + 1, 1, 5.0, 4.0, w, 1.0, gam, gicn, gicm);
      },
      ::testing::ExitedWithCode(1),
      "SYSTEM ERROR IN ROUTINE: GAMMAF.*LINE:TO MANY FREQUENCIES 202>LINE:WHILE ARRAY LIMITATION IS 201>"
      "LINE:REMEDY : CHANGE MXOMG IN GAMMAF>");
  EXPECT_EXIT(
      {
        StartChild();
        GAMMAF(3, 5, 1, 5.0, 4.0, w, 1.0, gam, gicn, gicm);
      },
      ::testing::ExitedWithCode(1),
      "GAMMAF.*LINE:TO HIGH ORDER OF SPECTRAL MOMENTS  3>LINE:WHILE  ARRAY  LIMITATION  IS  2>"
      "LINE:REMEDY : CHANGE MXMOMT IN GAMMAF>");
  EXPECT_EXIT(
      {
        StartChild();
        INTP(4.0, 2, 5, w, t, weights);
      },
      ::testing::ExitedWithCode(1),
      "INTP.*LINE:TO HIGH ORDER OF INTERPOLATION  2>LINE:WHILE   ARRAY   LIMITATION  IS  1>"
      "LINE:REMEDY : CHANGE MXPOL IN INTP>");
  EXPECT_EXIT(
      {
        StartChild();
        INTP(4.0, 0, 5, w, t, weights);
      },
      ::testing::ExitedWithCode(1), "INTP.*LINE:ORDER OF INTERPOLATION  0>LINE:<= 0 has no meaning>");
  EXPECT_EXIT(
      {
        StartChild();
        double r = 0;
        SPCLL(r, 3, 2, 5.0, 4.0, 1, 5, 1.0, 1.0, weights, gam, gicn, gicm);
      },
      ::testing::ExitedWithCode(1),
      "SPCLL.*LINE:REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED>LINE:REQUESTED SPECTRAL MOMENT IS  3>");
  EXPECT_EXIT(
      {
        StartChild();
        double r = 0;
        SPCLL(r, 0, 2, 5.0, 4.0, 1, MXOMG + 1, 1.0, 1.0, weights, gam, gicn, gicm);
      },
      ::testing::ExitedWithCode(1), "SPCLL.*LINE:REMEDY : CHANGE MXOMG IN SPCLL>");
}

}  // namespace
}  // namespace korvel
