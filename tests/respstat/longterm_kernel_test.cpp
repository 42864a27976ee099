// The long-term kernel: short-term exceedance probabilities and their error
// codes, the initial level grids, the parametric sea-state table, the grid
// check, the inversion of fitted distributions, the tabulated curves and the
// combination of directions.
#include "respstat/longterm_kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/respstat/respstat_fixture.h"

namespace korvel {
namespace {

class LongTermKernel : public rstest::RsTest {
 protected:
  void SetUp() override {
    rstest::RsTest::SetUp();
    KvLongTermSeaStates().Clear();
    KvForgetSeaStateProbabilities();
  }
};

TEST_F(LongTermKernel, ShortTermExceedanceAndItsErrorCodes) {
  struct Case {
    float x;
    std::array<float, 3> par;
    int sw;
    float want;
  };
  const float e1 = std::exp(-1.0f);
  const Case cases[] = {
      {0.0f, {2, 5, 0}, 1, 1.0f},   {0.0f, {3, 1, 0}, 2, 1.0f},   // X = 0
      {2.0f, {2, 5, 0}, 1, e1},     {20.0f, {2, 5, 0}, 1, 0.0f},  // U = 100: 0, not tiny
      {1.0f, {3, 1, 0}, 2, 1.0f},   {4.0f, {3, 1, 0}, 2, e1},     // at PSTAR, PSTAR + PSCALE
      {-1.0f, {2, 5, 0}, 1, -1.0f}, {1.0f, {0, 5, 0}, 1, -2.0f},  // errors
      {2.0f, {0, 1, 0}, 2, -3.0f},  {2.0f, {3, -1, 0}, 2, -4.0f}, {1.0f, {2, 5, 0}, 3, -5.0f},
  };
  for (const Case& c : cases) {
    const std::array<float, 3> p = c.par;
    EXPECT_NEAR(CDFSTD(c.x, p, c.sw), c.want, 1e-6f) << c.x << " switch " << c.sw;
  }
  EXPECT_TRUE(Issued("ERROR INPUT TO S/R CDFSTD, X =", 2));
  EXPECT_TRUE(Issued("UNKNOWN DISTRIBUTION IN S/R CDFSTD", 2));
}

TEST_F(LongTermKernel, InitialGridsFromTheLargestResponseOfTheDirection) {
  LtSeaStateTables& t = KvLongTermSeaStates();
  t.SIG(1, 2) = 0.5f;
  t.SIG(7, 2) = 1.5f;  // the largest of direction 2
  t.SIG(3, 1) = 9.0f;  // another direction's
  t.SIGV(2, 2) = 0.8f;
  const float hsmax = 10, L = 100, g = 9.81f, gm = 1.2f;
  std::vector<float> lev(10);
  int ierr = 9;
  INIRSP(0, 0, 2, 1, 10, g, hsmax, L, gm, 0.0f, {}, lev, ierr);
  EXPECT_EQ(ierr, 0);
  const float top = hsmax * gm * 1.5f / L / 2.828427f * 2.0f;
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(lev[i - 1], 0.1f * i * top, 1e-6f * top) << i;
  // Slamming: from the pressure at the threshold velocity up 3 GM scales of
  // the relative velocity.
  const std::array<float, 1> slamc{0.7f};
  const float vthr = 0.1f;
  INIRSP(1, 0, 2, 2, 10, g, hsmax, L, gm, vthr, slamc, lev, ierr);
  EXPECT_EQ(ierr, 0);
  const float c0 = vthr * 1.4f * vthr * L * g, s = 0.8f * hsmax / L / 2.828427f, c1 = 3 * gm * 1.4f * s * s * L * g;
  EXPECT_NEAR(lev[0], c0 + c1 / 10, 1e-5f * c0);
  EXPECT_NEAR(lev[9], c0 + c1, 1e-5f * c0);
  INIRSP(0, 0, 2, 4, 10, g, hsmax, L, gm, 0.0f, {}, lev, ierr);
  EXPECT_EQ(ierr, -1);
  for (float v : lev) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(Issued("INPUT TO S/R INIRSP, ISWSTD=", 2));
  // A response switch of slamming without a station is no grid either.
  INIRSP(0, 0, 2, 2, 10, g, hsmax, L, gm, 0.1f, {}, lev, ierr);
  EXPECT_EQ(ierr, -1);
  // A cleared table leaves no level of an earlier computation.
  t.Clear();
  INIRSP(0, 0, 1, 1, 10, g, hsmax, L, 1.0f, 0.0f, {}, lev, ierr);
  for (float v : lev) EXPECT_EQ(v, 0.0f);
}

TEST_F(LongTermKernel, ShortTermParametersOfResponseAndSlamming) {
  LtSeaStateTables& t = KvLongTermSeaStates();
  const float L = 100, g = 9.81f;
  t.SIG(3, 1) = 2.0f;
  t.TND(3, 1) = 8.0f * std::sqrt(g / L);
  std::array<float, 3> p{};
  float tout = 0;
  STDPAR(0, 0, 1, 3, 1, g, 0, 4.0f, L, {}, {}, tout, p);
  EXPECT_NEAR(p[0], 2.0f * 4.0f / L / 2.828427f, 1e-7f);
  EXPECT_NEAR(p[1], 8.0f, 1e-5f);
  EXPECT_NEAR(tout, 8.0f, 1e-5f);
  // Slamming with an exponent of 90: no slams, the mean time 1e38.
  t.SIGV(3, 1) = 1.0f;
  const float sm = 2.0f * 4.0f / L / 2.828427f, sv = 4.0f / L / 2.828427f;
  const std::array<float, 1> slamc{0.5f}, zrel{std::sqrt(89.0f) * sm};
  const float vthr = sv;  // (VTHR / SV)^2 = 1
  STDPAR(1, 0, 1, 3, 2, g, vthr, 4.0f, L, slamc, zrel, tout, p);
  EXPECT_EQ(tout, 1.0e38f);
  EXPECT_NEAR(p[1], vthr * vthr * L * g, 1e-6f);
  EXPECT_NEAR(p[0], sv * sv * L * g, 1e-6f);
  // An exponent of 2: the mean time Tz e^2.
  const std::array<float, 1> z1{sm};
  STDPAR(1, 0, 1, 3, 2, g, vthr, 4.0f, L, slamc, z1, tout, p);
  EXPECT_NEAR(tout, 8.0f * std::exp(2.0f), 1e-3f);
  STDPAR(0, 0, 1, 3, 5, g, 0, 4.0f, L, {}, {}, tout, p);
  EXPECT_EQ(tout, 0.0f);
  EXPECT_TRUE(Issued("UNKNOWN DISTRIBUTION IN S/R STDPAR", 2));
}

TEST_F(LongTermKernel, SeaStateTableOfOneComponentIsTheSumOfItsClassDifferences) {
  // One component, K = 1, W V = 1, no height limit: class i holds
  // exp(-(r(i-1) - A)/B) - exp(-(r(i) - A)/B) above A.
  const int nh = 5, nt = 2;
  const float hmax = 10, d = 2, expo = 1, a = 0.5f, b = 1.5f;
  std::vector<float> v(625, 0.0f), hlim(25, 1.0e6f);
  v[0] = 1.0f;
  v[25] = 1.0f;
  const std::array<float, 1> w{1}, aa{a}, bb{b}, kk{1};
  double sum = 0;
  for (int cell = 1; cell <= nh; ++cell) {
    const float p = PRSEAS(1, cell, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, nt);
    sum += p;
  }
  const double rmax = hmax / d;
  EXPECT_NEAR(sum, 1.0 - std::exp(-(rmax - a) / b), 1e-6);
  // The first class: r = 1 above A from G = 1.
  EXPECT_NEAR(PRSEAS(1, 1, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, nt), 1.0 - std::exp(-(1.0 - a) / b),
              1e-6);
  // The second period class repeats it.
  EXPECT_NEAR(PRSEAS(1, nh + 1, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, nt),
              1.0 - std::exp(-(1.0 - a) / b), 1e-6);
  // 2 (1 - e^...) > 0.99: no warning. NT = 0 for another direction: all
  // zero, one warning; asked again, the kept table and no second warning.
  EXPECT_FALSE(Issued("sum of scatter diagram"));
  EXPECT_EQ(PRSEAS(2, 1, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, 0), 0.0f);
  EXPECT_EQ(PRSEAS(2, 2, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, 0), 0.0f);
  int warnings = 0;
  for (const auto& m : rstest::IssuedMessages())
    warnings += m.lines[0].find("sum of scatter diagram") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Forgotten: the same direction number with other statistics is built
  // again, not taken from the kept table.
  KvForgetSeaStateProbabilities();
  EXPECT_GT(PRSEAS(2, 1, 1, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, nt), 0.1f);
  EXPECT_EQ(PRSEAS(3, 1, 2, 100, hlim, v, 1, w, aa, bb, kk, nh, hmax, d, expo, nt), 0.0f);
  EXPECT_TRUE(Issued("Unknown wave statistics, ISWSEA =", 2));
}

TEST_F(LongTermKernel, GridCheckAcceptsTheBandOrRescalesToItsMiddle) {
  // Rayleigh Q = exp(-x^2): a straight line of slope 2 in Weibull
  // coordinates, so the interpolated level is exact.
  std::vector<float> lev(10);
  std::vector<double> q(10);
  const auto fill = [&](float top) {
    for (int i = 1; i <= 10; ++i) {
      lev[i - 1] = top * i / 10;
      q[i - 1] = std::exp(-double(lev[i - 1]) * lev[i - 1]);
    }
  };
  fill(std::sqrt(-std::log(1e-5f)));
  float gm = 1;
  int irep = 9, ierr = 9;
  CHCKPR(lev, q, 10, 0, 1, 1e-6f, 1e-4f, gm, irep, ierr);
  EXPECT_EQ(irep, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(gm, 1.0f);
  EXPECT_TRUE(rstest::IssuedMessages().empty());
  fill(4.0f);  // Q(4) = 1.1e-7, below the band
  CHCKPR(lev, q, 10, 0, 1, 1e-6f, 1e-4f, gm, irep, ierr);
  EXPECT_EQ(irep, -1);
  EXPECT_NEAR(gm, std::sqrt(-std::log(0.5 * (1e-6 + 1e-4))) / 4.0, 1e-4);
  fill(1.0f);  // every level more frequent than the target: 1.5 times the top
  gm = 2;
  CHCKPR(lev, q, 10, 0, 1, 1e-6f, 1e-4f, gm, irep, ierr);
  EXPECT_NEAR(gm, 3.0f, 1e-5f);
  std::fill(q.begin(), q.end(), 1.0);
  CHCKPR(lev, q, 10, 0, 1, 1e-6f, 1e-4f, gm, irep, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(gm, 1.0f);
  EXPECT_TRUE(Issued("NO LEGAL PAIRS"));
}

TEST_F(LongTermKernel, GetrspInvertsTheFittedDistribution) {
  // Entry 1: two-parameter (2, 1.5); entry 2: three-parameter at 0.5.
  const std::vector<float> par{2, 1.5f, 0, 0, 2, 0.5f, 1.5f, 0}, tm{8, 8};
  const std::vector<int> sw{1, 2};
  const std::vector<float> logq{-2.302585f * 2, -2.302585f * 6, 0.0f};
  std::vector<float> x(20, -1);
  GETRSP(par, tm, 2, logq, 3, 1, sw, 3.0f, x);
  for (int k = 0; k < 2; ++k) {
    const std::array<float, 4> pv{par[4 * k], par[4 * k + 1], par[4 * k + 2], par[4 * k + 3]};
    EXPECT_NEAR(CDFLTD(x[10 * k] / 3.0f, pv, sw[k]), 1e-2f, 1e-6f);
    EXPECT_NEAR(CDFLTD(x[10 * k + 1] / 3.0f, pv, sw[k]), 1e-6f, 1e-10f);
    EXPECT_EQ(x[10 * k + 2], 0.0f);  // probability 1
  }
  // Return periods: ln Q = ln(T / (R year)).
  const std::vector<float> years{1.0f};
  GETRSP(par, tm, 1, years, 1, 2, sw, 1.0f, x);
  EXPECT_NEAR(x[0], 2.0f * std::pow(-std::log(8.0f / 31536000.0f), 1 / 1.5f), 1e-4f);
  // CDFLTD: U above 87 gives 0.
  const std::array<float, 4> pv{1, 1, 0, 0};
  EXPECT_EQ(CDFLTD(87.5f, pv, 1), 0.0f);
}

TEST_F(LongTermKernel, CurveInterpolationAndExtrapolation) {
  const std::vector<float> xc{1, 2, 3}, yc{10, 20, 30}, xq{1.8f, 2.5f, 3.5f, 0.5f, 2.0f};
  std::vector<float> yq(5);
  int ierr = 9;
  CURINT(xc, yc, 3, xq, yq, 5, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<float> want{18, 25, 35, 5, 20};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(yq[i], want[i], 1e-5f) << xq[i];
}

TEST_F(LongTermKernel, CombinationsLeaveOutDirectionsWithoutCycles) {
  // Two directions of the same distribution, one without cycles: the
  // combination is that distribution with its period.
  std::vector<float> par{2, 1.5f, 0, 0, 5, 1, 0, 0}, tm{6, 0}, p{0.5f, 0.5f};
  std::array<float, 4> all{};
  float tall = 0;
  LTDCMB(par, tm, p, 2, 8.0f, 10, 1, all, tall);
  EXPECT_NEAR(tall, 12.0f, 1e-4f);  // 1 / (0.5 / 6)
  EXPECT_NEAR(all[0], 2.0f, 1e-3f);
  EXPECT_NEAR(all[1], 1.5f, 1e-3f);
  tm = {0, 0};
  LTDCMB(par, tm, p, 2, 8.0f, 10, 1, all, tall);
  EXPECT_EQ(tall, 0.0f);
  // Tabulated: a Rayleigh curve of 50 points in direction 1.
  const int n = 50;
  std::vector<float> xk(2 * n), yk(2 * n, NAN);
  for (int i = 1; i <= n; ++i) {
    xk[i - 1] = 5.0f * i / n;
    yk[i - 1] = float(xk[i - 1] * xk[i - 1] / std::log(10.0));
  }
  std::vector<float> tm2{6, 0}, lev{2, 4}, rp{1, 10};
  std::array<float, kLtRowSlots> row{};
  LTDCMN(xk, yk, tm2, p, 2, 5.0f, n, lev, rp, 2, tall, row);
  EXPECT_NEAR(tall, 12.0f, 1e-4f);
  EXPECT_NEAR(row[0], std::sqrt(2 * std::log(10.0)), 0.02);
  EXPECT_NEAR(row[1], std::sqrt(4 * std::log(10.0)), 0.02);
  EXPECT_EQ(row[2], 0.0f);  // unused level slots stay 0
  EXPECT_NEAR(row[5], std::sqrt(-std::log(12.0 / 31536000.0)), 0.02);
  EXPECT_GT(row[6], row[5]);
  EXPECT_EQ(row[7], 0.0f);
  tm2 = {0, 0};
  LTDCMN(xk, yk, tm2, p, 2, 5.0f, n, lev, rp, 2, tall, row);
  EXPECT_EQ(tall, 0.0f);
  for (float v : row) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace korvel
