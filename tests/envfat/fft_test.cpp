// The radix-2 transform against a naive discrete Fourier transform in
// double precision, in its complex, real and half-complex forms and in two
// dimensions, its round trip, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "envfat/fft.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

using Cd = std::complex<double>;
// Checks FOUR2 against slow sums evaluated directly from the transform's definition in double
// precision. Random data from a fixed seed is copied before each call, because FOUR2 works in
// place, and the result is compared with the sum over the copy. The last argument selects the
// form: 1 for complex data, 0 for real data to a half spectrum and -1 for the way back. Larger
// sizes are covered by round trips instead, and the last test checks that refused calls write to
// the log and leave the data alone.
constexpr double kPi = 3.14159265358979323846;

// y_j = (1/sqrt(n)) sum_k x_k exp(s i 2 pi j k / n).
std::vector<Cd> NaiveDft(const std::vector<Cd>& x, int sign) {
  const std::size_t n = x.size();
  std::vector<Cd> y(n);
  for (std::size_t j = 0; j < n; ++j) {
    Cd sum = 0.0;
    // The product j k is reduced modulo n before it becomes an angle. Whole turns change nothing,
    // and a small angle loses less precision: for n = 16, j = k = 15 gives 225, which reduces to
    // 1.
    for (std::size_t k = 0; k < n; ++k)
      sum += x[k] * std::polar(1.0, sign * 2.0 * kPi * static_cast<double>(j * k % n) / static_cast<double>(n));
    // Scaling by 1/sqrt(n) in both directions makes a forward and an inverse transform return the
    // data without a further division.
    y[j] = sum / std::sqrt(static_cast<double>(n));
  }
  return y;
}

// A fixed seed gives the same numbers on each run, so a failure can be repeated.
std::vector<float> RandomReals(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = dist(gen);
  return v;
}

constexpr double kTolerance = 2e-6;

TEST(Four2Test, ComplexDataEqualsTheNaiveTransformAtSixteenPoints) {
  for (int sign : {-1, 1}) {
    std::vector<float> data = RandomReals(32, 7);
    std::vector<Cd> x(16);
    for (int k = 0; k < 16; ++k) x[k] = Cd(data[2 * k], data[2 * k + 1]);
    const std::int32_t nn[1] = {16};
    FOUR2(data, nn, 1, sign, 1);
    const std::vector<Cd> y = NaiveDft(x, sign);
    for (int j = 0; j < 16; ++j) {
      EXPECT_NEAR(data[2 * j], y[j].real(), kTolerance) << "sign " << sign << " j " << j;
      EXPECT_NEAR(data[2 * j + 1], y[j].imag(), kTolerance) << "sign " << sign << " j " << j;
    }
  }
}

TEST(Four2Test, RealDataGivesTheHalfSpectrumOfTheNaiveTransform) {
  for (int sign : {-1, 1}) {
    // 16 real values need 18 floats, because the result written over them holds 9 complex values.
    std::vector<float> data = RandomReals(18, 11);
    std::vector<Cd> x(16);
    for (int k = 0; k < 16; ++k) x[k] = data[k];
    const std::int32_t nn[1] = {16};
    FOUR2(data, nn, 1, sign, 0);
    const std::vector<Cd> y = NaiveDft(x, sign);
    // For real input, values 9 to 15 are the conjugates of 7 down to 1, so the array ends at j =
    // 8.
    for (int j = 0; j <= 8; ++j) {
      EXPECT_NEAR(data[2 * j], y[j].real(), kTolerance) << "sign " << sign << " j " << j;
      EXPECT_NEAR(data[2 * j + 1], y[j].imag(), kTolerance) << "sign " << sign << " j " << j;
    }
  }
}

// The history formula of the rainflow synthesis: the inverse of a half-
// complex array uses only the real parts of its first and last values.
TEST(Four2Test, HalfComplexInverseEqualsTheCosineSumAtSixteenPoints) {
  std::vector<float> data = RandomReals(18, 13);
  const std::vector<float> h = data;
  const std::int32_t nn[1] = {16};
  FOUR2(data, nn, 1, 1, -1);
  for (int k = 0; k < 16; ++k) {
    // h[0] and h[16] are the real parts of values 0 and 8, the latter changing sign with each k.
    // Their imaginary parts h[1] and h[17] hold random numbers here and must have no effect.
    double sum = h[0] + (k % 2 == 0 ? 1.0 : -1.0) * h[16];
    for (int j = 1; j < 8; ++j) {
      const double theta = 2.0 * kPi * j * k / 16.0;
      // The factor 2 accounts for the conjugate partner of each inner value, which the
      // half-complex array does not hold.
      sum += 2.0 * (h[2 * j] * std::cos(theta) - h[2 * j + 1] * std::sin(theta));
    }
    // Dividing by 4 is the 1/sqrt(16) scaling.
    EXPECT_NEAR(data[k], sum / 4.0, kTolerance) << "k " << k;
  }
}

TEST(Four2Test, ForwardAndInverseReturnTheData) {
  // Lengths 1 and 2 are the smallest powers of two, where a half spectrum has no inner values or
  // none beyond its two ends.
  for (std::int32_t n : {1, 2, 4, 1024, 16384}) {
    const std::vector<float> original = RandomReals(static_cast<std::size_t>(n) + 2, 17);
    std::vector<float> data = original;
    const std::int32_t nn[1] = {n};
    FOUR2(data, nn, 1, -1, 0);
    FOUR2(data, nn, 1, 1, -1);
    double worst = 0.0;
    // The two extra floats at the end are room for the half spectrum and are not compared.
    for (std::int32_t k = 0; k < n; ++k) worst = std::max(worst, std::abs(double{data[k]} - original[k]));
    EXPECT_LT(worst, 1e-5) << "n " << n;

    std::vector<float> complex_data = RandomReals(2 * static_cast<std::size_t>(n), 19);
    const std::vector<float> complex_original = complex_data;
    // The complex round trip starts with the positive sign, so both orders of the two directions
    // are covered.
    FOUR2(complex_data, nn, 1, 1, 1);
    FOUR2(complex_data, nn, 1, -1, 1);
    worst = 0.0;
    for (std::size_t k = 0; k < complex_data.size(); ++k)
      worst = std::max(worst, std::abs(double{complex_data[k]} - complex_original[k]));
    EXPECT_LT(worst, 1e-5) << "n " << n;
  }
}

// y(j1, j2) = (1/sqrt(n1 n2)) sum x(k1, k2) exp(s i 2 pi (j1 k1 / n1 + j2 k2 / n2)).
Cd Naive2d(const std::vector<Cd>& x, int n1, int n2, int j1, int j2, int sign) {
  Cd sum = 0.0;
  for (int k2 = 0; k2 < n2; ++k2)
    for (int k1 = 0; k1 < n1; ++k1)
      sum += x[k1 + n1 * k2] * std::polar(1.0, sign * 2.0 * kPi * (double(j1 * k1) / n1 + double(j2 * k2) / n2));
  return sum / std::sqrt(double(n1 * n2));
}

TEST(Four2Test, TwoDimensionsEqualTheNaiveTransform) {
  const int n1 = 8;
  const int n2 = 4;
  // Complex data, with a middle dimension of length 1 that changes nothing.
  {
    std::vector<float> data = RandomReals(2 * n1 * n2, 23);
    std::vector<Cd> x(n1 * n2);
    for (int k = 0; k < n1 * n2; ++k) x[k] = Cd(data[2 * k], data[2 * k + 1]);
    const std::int32_t nn[3] = {n1, 1, n2};
    FOUR2(data, nn, 3, -1, 1);
    for (int j2 = 0; j2 < n2; ++j2)
      for (int j1 = 0; j1 < n1; ++j1) {
        const Cd y = Naive2d(x, n1, n2, j1, j2, -1);
        const int at = 2 * (j1 + n1 * j2);
        EXPECT_NEAR(data[at], y.real(), kTolerance);
        EXPECT_NEAR(data[at + 1], y.imag(), kTolerance);
      }
  }
  // Real data in lines of n1 + 2, and back.
  {
    // Each line holds 8 values and 2 floats of padding, which the transform needs for its 5
    // complex values per line.
    std::vector<float> data((n1 + 2) * n2, 0.0f);
    const std::vector<float> values = RandomReals(n1 * n2, 29);
    std::vector<Cd> x(n1 * n2);
    for (int k2 = 0; k2 < n2; ++k2)
      for (int k1 = 0; k1 < n1; ++k1) {
        data[k1 + (n1 + 2) * k2] = values[k1 + n1 * k2];
        x[k1 + n1 * k2] = values[k1 + n1 * k2];
      }
    const std::vector<float> original = data;
    const std::int32_t nn[2] = {n1, n2};
    FOUR2(data, nn, 2, -1, 0);
    for (int j2 = 0; j2 < n2; ++j2)
      for (int j1 = 0; j1 <= n1 / 2; ++j1) {
        const Cd y = Naive2d(x, n1, n2, j1, j2, -1);
        // The first dimension is halved, the second kept in full. The last value, j1 = 4 and j2 =
        // 3, starts at 8 + 30 = 38 and so fills the 40 floats exactly.
        const int at = 2 * j1 + (n1 + 2) * j2;
        EXPECT_NEAR(data[at], y.real(), kTolerance);
        EXPECT_NEAR(data[at + 1], y.imag(), kTolerance);
      }
    FOUR2(data, nn, 2, 1, -1);
    for (int k2 = 0; k2 < n2; ++k2)
      for (int k1 = 0; k1 < n1; ++k1) EXPECT_NEAR(data[k1 + (n1 + 2) * k2], original[k1 + (n1 + 2) * k2], 1e-5);
  }
}

using Four2MessagesTest = envfattest::EnvfatTest;

TEST_F(Four2MessagesTest, IllegalArgumentsAreReportedAndTheDataLeftAsItWas) {
  const std::vector<float> original = RandomReals(34, 31);
  std::vector<float> data = original;
  // The first length is legal and the second is not, so the call with two dimensions must check
  // both lengths before it transforms anything; otherwise the data would already be changed.
  const std::int32_t nn[2] = {16, 12};
  FOUR2(data, nn, 0, 1, 1);
  FOUR2(data, nn, 1, 2, 1);
  FOUR2(data, nn, 1, 1, -2);
  FOUR2(data, nn, 2, 1, 1);
  const std::int32_t zero[1] = {0};
  FOUR2(data, zero, 1, 1, -1);
  EXPECT_EQ(data, original);
  const std::vector<std::string> expected = {
      "", "ERROR IN FOUR2.  EITHER NDIM =         0 OR ISIGN =         1 OR IFORM =         1 HAS AN ILLEGAL VALUE.",
      "", "ERROR IN FOUR2.  EITHER NDIM =         1 OR ISIGN =         2 OR IFORM =         1 HAS AN ILLEGAL VALUE.",
      "", "ERROR IN FOUR2.  EITHER NDIM =         1 OR ISIGN =         1 OR IFORM =        -2 HAS AN ILLEGAL VALUE.",
      "", "ERROR IN FOUR2.  N( 2) =         12 IS NOT A POWER OF TWO.",
      "", "ERROR IN FOUR2.  N( 1) =          0 IS NOT A POWER OF TWO.",
  };
  // LogLines closes the log unit, so it comes after the last call that reports. Each refusal
  // writes an empty record and then its text.
  EXPECT_EQ(LogLines(), expected);
}

}  // namespace
}  // namespace korvel
