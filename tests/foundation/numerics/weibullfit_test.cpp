// The weighted Weibull fit: exact Weibull data, the weights i^2/385 of ten
// levels against an independent double-precision fit, and the dummy
// distribution when no line can be drawn.
#include "foundation/numerics/weibullfit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

class WeibullFitTest : public envfattest::EnvfatTest {};

TEST_F(WeibullFitTest, ExactWeibullDataGiveTheirScaleAndShape) {
  std::vector<float> x;
  std::vector<double> q;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(0.5f * static_cast<float>(i));
    q.push_back(std::exp(-std::pow(x.back() / 2.0, 1.5)));
  }
  std::array<float, 4> par{};
  EXPECT_EQ(FITLTD(x, q, 10, 0.0f, 1, par), 0);
  EXPECT_NEAR(par[0], 2.0f, 2e-5f);
  EXPECT_NEAR(par[1], 1.5f, 2e-5f);
  EXPECT_NEAR(par[2], 0.0f, 1e-3f);
}

TEST_F(WeibullFitTest, TheTopLevelWeighs100Of385AgainstAnIndependentWeightedFit) {
  // Data off any one line: the fitted line depends on the weights, and a
  // weighted fit of the normal equations in double precision with
  // w_i = i^2 / 385 must give the same scale and shape.
  std::vector<float> x;
  std::vector<double> q;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(static_cast<float>(i));
    const double y = 1.2 * std::log(i) - 1.0 + (i % 2 == 0 ? 0.15 : -0.15) + (i == 10 ? 0.4 : 0.0);
    q.push_back(std::exp(-std::exp(y)));
  }
  double s0 = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 1; i <= 10; ++i) {
    const double w = i * i / 385.0, X = std::log(static_cast<double>(x[i - 1])), Y = std::log(-std::log(q[i - 1]));
    s0 += w;
    sx += w * X;
    sy += w * Y;
    sxx += w * X * X;
    sxy += w * X * Y;
  }
  const double det = s0 * sxx - sx * sx, a = (s0 * sxy - sx * sy) / det, b = (sxx * sy - sx * sxy) / det;
  std::array<float, 4> par{};
  ASSERT_EQ(FITLTD(x, q, 10, 0.0f, 1, par), 0);
  EXPECT_NEAR(par[1], a, 1e-4 * a);
  EXPECT_NEAR(par[0], std::exp(-b / a), 1e-4 * std::exp(-b / a));
  // Equal weights would give another line.
  double e0 = 0, ex = 0, ey = 0, exx = 0, exy = 0;
  for (int i = 1; i <= 10; ++i) {
    const double X = std::log(static_cast<double>(x[i - 1])), Y = std::log(-std::log(q[i - 1]));
    e0 += 1;
    ex += X;
    ey += Y;
    exx += X * X;
    exy += X * Y;
  }
  const double ae = (e0 * exy - ex * ey) / (e0 * exx - ex * ex);
  EXPECT_GT(std::fabs(ae - a), 0.01);
}

TEST_F(WeibullFitTest, NoLineOrTooFewPointsGiveTheDummyDistribution) {
  // All levels equal: the determinant vanishes and the scale would divide
  // by a zero slope.
  std::array<float, 4> par{9, 9, 9, 9};
  EXPECT_EQ(FITLTD(std::vector<float>{2, 2, 2}, std::vector<double>{0.5, 0.1, 0.01}, 3, 0.0f, 2, par), -1);
  EXPECT_EQ(par, (std::array<float, 4>{1, 1, 0, 0}));
  EXPECT_TRUE(std::isfinite(par[0]));
  par = {9, 9, 9, 9};
  // A level at the location and a probability of 0 are left out: two left.
  EXPECT_EQ(FITLTD(std::vector<float>{1, 2, 3, 4}, std::vector<double>{0.5, 0.1, 0.0, 0.01}, 4, 1.0f, 2, par), 1);
  EXPECT_EQ(par, (std::array<float, 4>{1, 1, 0, 0}));
  EXPECT_EQ(FITLTD(std::vector<float>{1, 2, 3}, std::vector<double>{0.5, 0.1, 0.01}, 3, 0.0f, 3, par), -2);
  EXPECT_EQ(par, (std::array<float, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace korvel
