// Weighted least-squares line: exact lines, the weights' pull, the residual
// and the near-zero determinant.
#include "foundation/numerics/lsfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

class LsfitTest : public envfattest::EnvfatTest {};

TEST_F(LsfitTest, ExactLineOverTheChosenRangeOnly) {
  // Points 2..5 lie on y = 2x - 1; points 1 and 6 are far off and outside
  // the range.
  const std::vector<float> x{0, 1, 2, 3, 4, 100}, y{50, 1, 3, 5, 7, -40}, w{1, 1, 2, 3, 4, 1};
  float a = 0, b = 0, s = 9;
  int ierr = -1;
  LSFIT(x, y, w, 2, 5, a, b, s, ierr);
  EXPECT_NEAR(a, 2.0f, 1e-5f);
  EXPECT_NEAR(b, -1.0f, 1e-5f);
  EXPECT_LT(std::fabs(s), 1e-3f);
  // A rounding-negative variance is flagged 2 with a negative residual.
  EXPECT_TRUE(ierr == 0 || (ierr == 2 && s <= 0.0f)) << ierr << " " << s;
  EXPECT_TRUE(envfattest::IssuedMessages().empty());
}

TEST_F(LsfitTest, WeightsPullTheLineAndTheResidualIsTheWeightedDeviation) {
  // Three points with y = 0, 0, 3 at x = 0, 1, 2. With weights 1, 1, 1 the
  // line is y = 1.5x - 0.5; by hand the weighted mean squared deviation is
  // (0.25 + 1 + 0.25) / 3 = 0.5.
  const std::vector<float> x{0, 1, 2}, y{0, 0, 3};
  float a = 0, b = 0, s = 0;
  int ierr = -1;
  LSFIT(x, y, std::vector<float>{1, 1, 1}, 1, 3, a, b, s, ierr);
  EXPECT_NEAR(a, 1.5f, 1e-5f);
  EXPECT_NEAR(b, -0.5f, 1e-5f);
  EXPECT_NEAR(s, std::sqrt(0.5f), 1e-5f);
  EXPECT_EQ(ierr, 0);
  // A heavy last point draws the line through it: the residual there shrinks.
  LSFIT(x, y, std::vector<float>{1, 1, 100}, 1, 3, a, b, s, ierr);
  EXPECT_NEAR(a * 2.0f + b, 3.0f, 0.02f);
  EXPECT_EQ(ierr, 0);
}

TEST_F(LsfitTest, NearZeroDeterminantFailsWithTheMessage) {
  const std::vector<float> x{2, 2, 2}, y{1, 2, 3}, w{1, 1, 2};
  float a = 7, b = 7, s = 0;
  int ierr = -1;
  LSFIT(x, y, w, 1, 3, a, b, s, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_NEAR(s, std::sqrt((1.0f + 4.0f + 18.0f) / 4.0f), 1e-5f);  // sqrt(sum w y^2 / sum w)
  ASSERT_EQ(envfattest::IssuedMessages().size(), 1u);
  const auto& m = envfattest::IssuedMessages()[0];
  ASSERT_EQ(m.lines.size(), 2u);
  EXPECT_EQ(m.lines[0], "ERROR FROM S/R LSFIT: FAILURE DUE");
  EXPECT_EQ(m.lines[1], "TO NEAR-ZERO DIVISOR");

  // An empty range (I2 < I1) has no line and no residual.
  LSFIT(x, y, w, 3, 2, a, b, s, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace korvel
