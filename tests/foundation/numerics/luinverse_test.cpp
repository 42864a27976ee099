#include "foundation/numerics/luinverse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace korvel {
namespace {

// Builds a column-major N by N matrix from its rows, as written on paper.
std::vector<float> FromRows(int n, const std::vector<float>& rows) {
  std::vector<float> a(n * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i + j * n] = rows[i * n + j];
  }
  return a;
}

struct Inverted {
  std::vector<float> inverse;
  std::vector<int32_t> ipiv;
  int ierr;
};

Inverted Invert(const std::vector<float>& a, int n, float sentinel = 7.0f) {
  Inverted out{std::vector<float>(std::max(n * n, 1), sentinel), std::vector<int32_t>(std::max(n, 1)), 99};
  std::vector<float> work(std::max(n * (n + 2), 1));
  LINEQS(a.data(), n, out.inverse.data(), work.data(), out.ipiv.data(), out.ierr);
  return out;
}

// Largest |A B - I| over the elements.
double IdentityError(const std::vector<float>& a, const std::vector<float>& b, int n) {
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += static_cast<double>(a[i + k * n]) * b[k + j * n];
      worst = std::max(worst, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  }
  return worst;
}

TEST(LuInverse, HandMadeMatrices) {
  struct Case {
    const char* what;
    int n;
    std::vector<float> rows;
    std::vector<float> inverseRows;
    int firstPivot;
  };
  const Case cases[] = {
      {"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
      // First column (0, 2, 1): row 2 is the first pivot; determinant -1.
      {"first column 0, 2, 1", 3, {0, 1, 0, 2, 0, 1, 1, 0, 1}, {0, 1, -1, 1, 0, 0, 0, -1, 2}, 2},
      {"1 by 1", 1, {4}, {0.25f}, 1},
      {"2 by 2", 2, {4, 7, 2, 6}, {0.6f, -0.7f, -0.2f, 0.4f}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<float> a = FromRows(c.n, c.rows);
    const std::vector<float> copy = a;
    const Inverted r = Invert(a, c.n);
    EXPECT_EQ(r.ierr, 0) << c.what;
    EXPECT_EQ(a, copy) << c.what << ": A is left unchanged";
    EXPECT_EQ(r.ipiv[0], c.firstPivot) << c.what;
    const std::vector<float> expected = FromRows(c.n, c.inverseRows);
    for (int k = 0; k < c.n * c.n; ++k) EXPECT_NEAR(r.inverse[k], expected[k], 1e-6f) << c.what << " " << k;
  }
}

// The 3 by 3 Hilbert matrix (condition about 524) has the integer inverse
// below; single precision must reach it to a few units in the fourth digit.
TEST(LuInverse, HilbertMatrixOfOrderThree) {
  const std::vector<float> h =
      FromRows(3, {1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 3, 1.0f / 4, 1.0f / 5});
  const std::vector<float> exact = FromRows(3, {9, -36, 30, -36, 192, -180, 30, -180, 180});
  const Inverted r = Invert(h, 3);
  ASSERT_EQ(r.ierr, 0);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r.inverse[k], exact[k], 1e-4 * std::abs(exact[k])) << k;
}

TEST(LuInverse, PivotChoiceAmongEqualCandidates) {
  // The first largest in the current pivot order wins; the order changes
  // with each exchange, so the tie at step 2 is decided by it.
  struct Case {
    const char* what;
    std::vector<float> rows;
    std::vector<int32_t> ipiv;
  };
  const Case cases[] = {
      {"tie at step 1", {1, 0, 0, -1, 1, 0, 0.5f, 0, 1}, {1, 2, 3}},
      // Step 1 takes row 2; rows 1 and 3 then tie with 1 and -1 in column 2.
      {"tie at step 2, row 1 first", {1, 1, 0, 3, 0, 1, 2, -1, 0}, {2, 1, 3}},
      // Step 1 takes row 3 and puts row 1 last; row 2 now comes first.
      {"tie at step 2, row 2 first", {1, -1, 0, 2, 1, 1, 3, 0, 0}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<float> a = FromRows(3, c.rows);
    std::vector<int32_t> ipiv(3);
    int ierr = 99;
    RMLUFA(a.data(), ipiv.data(), 3, ierr);
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_EQ(ipiv, c.ipiv) << c.what;
  }
}

TEST(LuInverse, SingularAndEmptyLeaveTheInverseAlone) {
  struct Case {
    const char* what;
    int n;
    std::vector<float> rows;
    int ierr;
  };
  const Case cases[] = {
      {"zero column", 3, {1, 0, 2, 3, 0, 4, 5, 0, 6}, -2},
      {"zero first column", 2, {0, 1, 0, 2}, -2},
      {"dependent rows", 2, {1, 2, 2, 4}, -2},
      {"zero matrix", 2, {0, 0, 0, 0}, -2},
      {"no rows", 0, {}, -1},
      {"negative order", -3, {}, -1},
  };
  for (const Case& c : cases) {
    const int n = std::max(c.n, 0);
    const std::vector<float> a = FromRows(n, c.rows);
    const Inverted r = Invert(a.empty() ? std::vector<float>(1) : a, c.n, 7.0f);
    EXPECT_EQ(r.ierr, c.ierr) << c.what;
    for (float v : r.inverse) EXPECT_EQ(v, 7.0f) << c.what;
  }
  // The same statuses from the factorisation and the solve themselves.
  float a[1] = {0};
  int32_t ipiv[1];
  int ierr = 0;
  RMLUFA(a, ipiv, 0, ierr);
  EXPECT_EQ(ierr, -1);
  RMLUFA(a, ipiv, 1, ierr);
  EXPECT_EQ(ierr, -2);
  float x[1] = {5};
  const float b[1] = {1};
  RMLUSL(a, ipiv, 0, x, b, ierr);
  EXPECT_EQ(ierr, -1);
  RMLUSL(a, ipiv, 1, x, b, ierr);  // a zero diagonal factor
  EXPECT_EQ(ierr, -2);
}

TEST(LuInverse, SolveUsesStoredRowOrder) {
  // Solution component j lands at X(IPIV(j)); B is indexed by stored rows and kept.
  const std::vector<float> a0 = FromRows(3, {0, 1, 0, 2, 0, 1, 1, 0, 1});
  std::vector<float> a = a0;
  std::vector<int32_t> ipiv(3);
  int ierr = 99;
  RMLUFA(a.data(), ipiv.data(), 3, ierr);
  ASSERT_EQ(ierr, 0);
  // x = (1, 2, 3): b = A x = (2, 5, 4).
  const float b[3] = {2, 5, 4};
  float x[3] = {0, 0, 0};
  RMLUSL(a.data(), ipiv.data(), 3, x, b, ierr);
  EXPECT_EQ(ierr, 0);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[ipiv[j] - 1], j + 1.0f, 1e-6f) << j;
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 5);
  EXPECT_EQ(b[2], 4);
}

TEST(LuInverse, GeneratedMatricesInvertBothWays) {
  std::mt19937 rng(4711);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int n = 1; n <= 9; ++n) {
    for (int trial = 0; trial < 6; ++trial) {
      std::vector<float> a(n * n);
      for (float& v : a) v = u(rng);
      // Every other trial is made diagonally dominant; the rest are general.
      if (trial % 2 == 0) {
        for (int i = 0; i < n; ++i) a[i + i * n] += static_cast<float>(n);
      }
      const Inverted r = Invert(a, n);
      ASSERT_EQ(r.ierr, 0);
      std::vector<int32_t> sorted = r.ipiv;
      std::sort(sorted.begin(), sorted.end());
      for (int k = 0; k < n; ++k) EXPECT_EQ(sorted[k], k + 1) << "IPIV is a permutation";
      // Bound grows with the size of the inverse (a rough condition number).
      double invMax = 0.0;
      for (float v : r.inverse) invMax = std::max(invMax, static_cast<double>(std::abs(v)));
      const double bound = 1e-5 * n * std::max(1.0, invMax);
      EXPECT_LT(IdentityError(a, r.inverse, n), bound) << "n " << n << " trial " << trial;
      EXPECT_LT(IdentityError(r.inverse, a, n), bound) << "n " << n << " trial " << trial;
    }
  }
}

}  // namespace
}  // namespace korvel
