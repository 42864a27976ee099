#include "foundation/numerics/complexlu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "foundation/numerics/complexlu_kernels.h"

namespace korvel {
namespace {

using Cx = std::complex<float>;

// A column-major complex matrix with a leading dimension that may exceed N,
// the way the motion solver passes its 18-row work matrix.
struct Matrix {
  int lda;
  int n;
  std::vector<Cx> a;
  Matrix(int lda_, int n_) : lda(lda_), n(n_), a(static_cast<size_t>(lda_) * n_, Cx(99.0f, 99.0f)) {}
  Cx& operator()(int i, int j) { return a[(i - 1) + static_cast<size_t>(j - 1) * lda]; }
  Cx operator()(int i, int j) const { return a[(i - 1) + static_cast<size_t>(j - 1) * lda]; }
};

Matrix RandomMatrix(std::mt19937& rng, int lda, int n) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Matrix m(lda, n);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) m(i, j) = Cx(u(rng), u(rng));
  }
  return m;
}

// CABS1 1-norm of a matrix: the largest column sum.
double Norm1(const Matrix& m) {
  double best = 0.0;
  for (int j = 1; j <= m.n; ++j) {
    double s = 0.0;
    for (int i = 1; i <= m.n; ++i) s += CABS1(m(i, j));
    best = std::max(best, s);
  }
  return best;
}

// Largest CABS1 of (op(A) x - b) relative to |A| |x| + |b|, in double.
double RelativeResidual(const Matrix& a, const std::vector<Cx>& x, const std::vector<Cx>& b, bool conjTranspose) {
  double worst = 0.0;
  double scale = 0.0;
  for (const Cx& v : x) scale = std::max(scale, static_cast<double>(CABS1(v)));
  scale *= Norm1(a) + 1.0;
  for (int i = 1; i <= a.n; ++i) {
    std::complex<double> s(0.0, 0.0);
    for (int j = 1; j <= a.n; ++j) {
      const std::complex<double> aij =
          conjTranspose ? std::conj(std::complex<double>(a(j, i))) : std::complex<double>(a(i, j));
      s += aij * std::complex<double>(x[j - 1]);
    }
    s -= std::complex<double>(b[i - 1]);
    worst = std::max(worst, std::abs(s.real()) + std::abs(s.imag()));
  }
  return worst / scale;
}

TEST(ComplexKernels, SumsAndSearchesUseCabs1AndStrides) {
  const std::vector<Cx> x = {{1, 1}, {2, 0}, {-3, 0.5f}, {0, -3.5f}, {1, -2}};
  EXPECT_FLOAT_EQ(SCASUM(5, x.data(), 1), 2 + 2 + 3.5f + 3.5f + 3);
  EXPECT_FLOAT_EQ(SCASUM(3, x.data(), 2), 2 + 3.5f + 3);
  EXPECT_EQ(SCASUM(0, x.data(), 1), 0.0f);
  EXPECT_EQ(SCASUM(3, x.data(), 0), 0.0f);

  // Equal CABS1: the first wins; the modulus is not the measure.
  EXPECT_EQ(ICAMAX(2, x.data(), 1), 1);
  EXPECT_EQ(ICAMAX(5, x.data(), 1), 3);  // (-3, 0.5) and (0, -3.5) tie at 3.5
  EXPECT_EQ(ICAMAX(2, x.data() + 2, 1), 1);
  EXPECT_EQ(ICAMAX(2, x.data() + 1, 2), 2);  // (2, 0), (0, -3.5)
  EXPECT_EQ(ICAMAX(1, x.data(), 1), 1);
  EXPECT_EQ(ICAMAX(0, x.data(), 1), 0);
  const std::vector<Cx> moduli = {{3, 0}, {2, 2}};  // modulus 3 > 2.83, CABS1 3 < 4
  EXPECT_EQ(ICAMAX(2, moduli.data(), 1), 2);
}

TEST(ComplexKernels, UpdatesDotProductsAndScalings) {
  // CDOTC conjugates its first vector.
  const std::vector<Cx> i1 = {{0, 1}};
  EXPECT_EQ(CDOTC(1, i1.data(), 1, i1.data(), 1), Cx(1, 0));
  EXPECT_EQ(CDOTC(0, i1.data(), 1, i1.data(), 1), Cx(0, 0));
  const std::vector<Cx> a = {{1, 2}, {3, -1}, {0, 1}};
  const std::vector<Cx> b = {{2, 0}, {1, 1}, {-1, 4}};
  // conj(1+2i)*2 + conj(3-i)*(1+i) + conj(i)*(-1+4i) = (2-4i) + (2+4i) + (4+i)
  EXPECT_EQ(CDOTC(3, a.data(), 1, b.data(), 1), Cx(8, 1));
  // A negative stride walks its vector from the far end.
  EXPECT_EQ(CDOTC(3, a.data(), 1, b.data(), -1),
            std::conj(a[0]) * b[2] + std::conj(a[1]) * b[1] + std::conj(a[2]) * b[0]);

  std::vector<Cx> y = b;
  CAXPY(3, Cx(0, 1), a.data(), 1, y.data(), 1);
  EXPECT_EQ(y[0], Cx(0, 1) * a[0] + b[0]);
  EXPECT_EQ(y[2], Cx(0, 1) * a[2] + b[2]);
  // A zero factor leaves CY alone, even where CX would poison it.
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Cx> bad = {{inf, 0}, {0, inf}};
  y = b;
  CAXPY(2, Cx(0, 0), bad.data(), 1, y.data(), 1);
  EXPECT_EQ(y, b);
  y = b;
  CAXPY(2, Cx(1, 0), a.data(), 2, y.data(), 1);  // x(1), x(3) into y(1), y(2)
  EXPECT_EQ(y[0], a[0] + b[0]);
  EXPECT_EQ(y[1], a[2] + b[1]);
  EXPECT_EQ(y[2], b[2]);

  std::vector<Cx> z = a;
  CSCAL(3, Cx(0, 2), z.data(), 1);
  EXPECT_EQ(z[0], Cx(-4, 2));
  z = a;
  CSSCAL(2, -0.5f, z.data(), 2);
  EXPECT_EQ(z[0], Cx(-0.5f, -1));
  EXPECT_EQ(z[1], a[1]);
  EXPECT_EQ(z[2], Cx(0, -0.5f));
}

TEST(RealKernels, RvscalSpecialFactorsAndDcopyStrides) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float sa;
    float in;
    float out;
  };
  const Case cases[] = {{0.0f, inf, 0.0f},  {0.0f, nan, 0.0f},  {-1.0f, 2.5f, -2.5f},
                        {-1.0f, -inf, inf}, {3.0f, 2.0f, 6.0f}, {1.0f, 7.0f, 7.0f}};
  for (const Case& c : cases) {
    float x[3] = {c.in, 42.0f, c.in};
    RVSCAL(2, c.sa, x, 2);
    EXPECT_EQ(x[0], c.out) << "SA " << c.sa;
    EXPECT_EQ(x[1], 42.0f) << "stride skips the middle element";
    EXPECT_EQ(x[2], c.out);
  }
  // SA = 1 leaves a not-a-number exactly as it was; N < 1 does nothing.
  float x[2] = {nan, 5.0f};
  RVSCAL(2, 1.0f, x, 1);
  EXPECT_TRUE(std::isnan(x[0]));
  RVSCAL(0, 0.0f, x, 1);
  EXPECT_EQ(x[1], 5.0f);

  const double dx[4] = {1, 2, 3, 4};
  double dy[4] = {0, 0, 0, 0};
  DCOPY(4, dx, 1, dy, -1);
  EXPECT_EQ(dy[0], 4);
  EXPECT_EQ(dy[3], 1);
  double dz[4] = {9, 9, 9, 9};
  DCOPY(2, dx, 2, dz, 1);
  EXPECT_EQ(dz[0], 1);
  EXPECT_EQ(dz[1], 3);
  EXPECT_EQ(dz[2], 9);
  DCOPY(0, dx, 1, dz, 1);
  EXPECT_EQ(dz[0], 1);
}

TEST(ComplexLu, HandMadeSystems) {
  // 1 by 1 (2, 0): RCOND = 1 and b becomes b / 2.
  Matrix one(1, 1);
  one(1, 1) = Cx(2, 0);
  int32_t ipvt[2] = {0, 0};
  Cx z[2];
  float rcond = -1;
  CGECO(one.a.data(), 1, 1, ipvt, rcond, z);
  EXPECT_EQ(rcond, 1.0f);
  Cx b1[1] = {Cx(3, -4)};
  CGESL(one.a.data(), 1, 1, ipvt, b1, 0);
  EXPECT_EQ(b1[0], Cx(1.5f, -2));

  // Pivoting by CABS1: row 2 (2, 2) beats row 1 (3, 0) although its modulus is smaller.
  Matrix m(3, 2);
  m(1, 1) = Cx(3, 0);
  m(2, 1) = Cx(2, 2);
  m(1, 2) = Cx(1, 0);
  m(2, 2) = Cx(0, -1);
  const Matrix original = m;
  int info = -1;
  CGEFA(m.a.data(), 3, 2, ipvt, info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(ipvt[0], 2);
  EXPECT_EQ(ipvt[1], 2);
  EXPECT_EQ(m(3, 1), Cx(99, 99)) << "rows beyond N are not touched";
  const std::vector<Cx> rhs = {Cx(1, 1), Cx(-2, 0.5f)};
  for (int job : {0, 1}) {
    std::vector<Cx> x = rhs;
    CGESL(m.a.data(), 3, 2, ipvt, x.data(), job);
    EXPECT_LT(RelativeResidual(original, x, rhs, job != 0), 1e-6) << "JOB " << job;
  }
}

TEST(ComplexLu, ZeroPivotsAndSingularStatuses) {
  struct Case {
    const char* what;
    std::vector<Cx> columns;  // 2 by 2, by columns
    int info;
  };
  const Case cases[] = {
      {"all zero", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 2},
      {"zero first column", {{0, 0}, {0, 0}, {1, 0}, {0, 1}}, 1},
      {"zero first column and last pivot", {{0, 0}, {0, 0}, {1, 0}, {0, 0}}, 2},
      {"dependent rows", {{1, 1}, {2, 2}, {2, 0}, {4, 0}}, 2},
      {"regular", {{1, 0}, {0, 0}, {0, 0}, {1, 0}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Cx> a = c.columns;
    int32_t ipvt[2];
    int info = -1;
    CGEFA(a.data(), 2, 2, ipvt, info);
    EXPECT_EQ(info, c.info) << c.what;

    a = c.columns;
    float rcond = -1;
    Cx z[2];
    CGECO(a.data(), 2, 2, ipvt, rcond, z);
    EXPECT_TRUE(std::isfinite(rcond)) << c.what;
    EXPECT_EQ(1.0f + rcond == 1.0f, c.info != 0) << c.what << " rcond " << rcond;
  }
  // The all-zero matrix gives exactly 0.
  std::vector<Cx> zero(9, Cx(0, 0));
  int32_t ipvt[3];
  Cx z[3];
  float rcond = -1;
  CGECO(zero.data(), 3, 3, ipvt, rcond, z);
  EXPECT_EQ(rcond, 0.0f);
  // No rows at all: nothing is read or written.
  int info = -1;
  CGEFA(nullptr, 1, 0, nullptr, info);
  EXPECT_EQ(info, 0);
  CGECO(nullptr, 1, 0, nullptr, rcond, nullptr);
  EXPECT_EQ(rcond, 0.0f);
}

TEST(ComplexLu, ConditionEstimateOnKnownMatrices) {
  // Diagonal (1, 0), (1.0E-8, 0): the estimate is below single-precision
  // resolution, so the motion solver gives up.
  Matrix d(2, 2);
  d(1, 1) = Cx(1, 0);
  d(2, 1) = d(1, 2) = Cx(0, 0);
  d(2, 2) = Cx(1.0e-8f, 0);
  int32_t ipvt[18];
  Cx z[18];
  float rcond = -1;
  CGECO(d.a.data(), 2, 2, ipvt, rcond, z);
  EXPECT_TRUE(1.0f + rcond == 1.0f) << rcond;
  EXPECT_NEAR(rcond, 1.0e-8, 1.0e-12);

  // Matrices whose CABS1 condition is known by hand. The estimate never falls
  // below the truth (it underestimates the norm of the inverse) and stays
  // within a small factor of it.
  struct Case {
    const char* what;
    int n;
    std::vector<Cx> columns;
    double truth;
  };
  const Cx o(0, 0);
  // 1 on the diagonal, -1 above it, order 8: |A| = 8 and the inverse holds
  // 2^(j-i-1) above the diagonal, so |inv A| = 2^7. Only well-chosen signs of
  // the estimator's right-hand side find that growth.
  std::vector<Cx> minusOnes(64, o);
  for (int j = 1; j <= 8; ++j) {
    for (int i = 1; i <= j; ++i) minusOnes[(i - 1) + (j - 1) * 8] = Cx(i == j ? 1.0f : -1.0f, 0);
  }
  const std::vector<Case> cases = {
      {"unit upper with minus ones", 8, minusOnes, 1.0 / 1024.0},
      {"3 I", 3, {{3, 0}, o, o, o, {3, 0}, o, o, o, {3, 0}}, 1.0},
      {"complex diagonal",
       4,
       // |A| = CABS1(-8, 2) = 10, |inv A| = CABS1(1 / (0, -0.5)) = 2
       {{4, 0}, o, o, o, o, {0, -0.5f}, o, o, o, o, {1, 1}, o, o, o, o, {-8, 2}},
       0.05},
      // [[1, -1], [0, 1]]: |A| = 2, inverse [[1, 1], [0, 1]] with norm 2.
      {"upper triangular", 2, {{1, 0}, o, {-1, 0}, {1, 0}}, 0.25},
      // [[1, i], [i, 1]]: inverse [[1, -i], [-i, 1]] / 2, |A| = 2, |inv A| = 1.
      {"unitary times sqrt 2", 2, {{1, 0}, {0, 1}, {0, 1}, {1, 0}}, 0.5},
  };
  for (const Case& c : cases) {
    Matrix m(18, c.n);
    for (int j = 1; j <= c.n; ++j) {
      for (int i = 1; i <= c.n; ++i) m(i, j) = c.columns[(i - 1) + (j - 1) * c.n];
    }
    CGECO(m.a.data(), 18, c.n, ipvt, rcond, z);
    EXPECT_GE(rcond, c.truth * (1 - 1e-6)) << c.what;
    EXPECT_LE(rcond, c.truth * 3) << c.what;
  }
}

// Inverse by columns with CGESL, for the true condition number.
double TrueRcond(const Matrix& original, const Matrix& factors, const int32_t* ipvt) {
  const int n = original.n;
  double invNorm = 0.0;
  for (int j = 1; j <= n; ++j) {
    std::vector<Cx> e(n, Cx(0, 0));
    e[j - 1] = Cx(1, 0);
    CGESL(factors.a.data(), factors.lda, n, ipvt, e.data(), 0);
    double s = 0.0;
    for (const Cx& v : e) s += CABS1(v);
    invNorm = std::max(invNorm, s);
  }
  return 1.0 / (Norm1(original) * invNorm);
}

TEST(ComplexLu, GeneratedSystemsSolveWithSmallResiduals) {
  std::mt19937 rng(20261215);
  for (int n : {1, 2, 3, 5, 8, 12, 18}) {
    for (int trial = 0; trial < 5; ++trial) {
      const Matrix original = RandomMatrix(rng, 18, n);
      Matrix a = original;
      std::vector<int32_t> ipvt(n);
      std::vector<Cx> z(n);
      float rcond = -1;
      CGECO(a.a.data(), a.lda, n, ipvt.data(), rcond, z.data());
      ASSERT_GT(rcond, 0.0f);
      ASSERT_LE(rcond, 1.0f);
      for (int k = 0; k < n; ++k) {
        EXPECT_GE(ipvt[k], k + 1);
        EXPECT_LE(ipvt[k], n);
      }

      // The estimate bounds the norm of the inverse from below, so RCOND is
      // at least the true value, and in practice within a small factor of it.
      const double truth = TrueRcond(original, a, ipvt.data());
      EXPECT_GE(rcond, truth * 0.999) << "n " << n;
      EXPECT_LE(rcond, truth * 50.0) << "n " << n;

      std::vector<Cx> b(n);
      std::uniform_real_distribution<float> u(-2.0f, 2.0f);
      for (Cx& v : b) v = Cx(u(rng), u(rng));
      for (int job : {0, 1}) {
        std::vector<Cx> x = b;
        CGESL(a.a.data(), a.lda, n, ipvt.data(), x.data(), job);
        const double bound = 50.0 * std::numeric_limits<float>::epsilon() * n / rcond;
        EXPECT_LT(RelativeResidual(original, x, b, job != 0), bound) << "n " << n << " JOB " << job;
      }
      // Rows of the work matrix beyond N are left alone.
      if (n < 18) {
        EXPECT_EQ(a(n + 1, 1), Cx(99, 99));
      }
    }
  }
}

}  // namespace
}  // namespace korvel
