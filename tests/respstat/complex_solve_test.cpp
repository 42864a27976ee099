// The equation solver's complex systems: its in-line magnitude and
// division against the library's, and its solution of split real and
// imaginary parts against the one worked in the library's complex
// arithmetic, bit for bit, over systems of every kind it meets: ordinary,
// badly scaled, singular, overflowing and not finite.
#include "respstat/complex_solve.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvel::respstat {
namespace {

// The solver's magnitude gives std::abs's value, bit for bit, over parts of
// every size, signed zeros, subnormals, the largest values, infinities and
// NaNs, and a spread of random parts.
TEST(ComplexSolveTest, MagnitudeEqualsTheLibrarysAbsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  std::vector<float> parts{0.0f,  -0.0f, 1.0f, -1.0f, 3.0f, 4.0f, 1e-20f, 1e-38f, tiny,    1e19f,
                           1e20f, 2e38f, big,  -big,  inf,  -inf, nan,    0.1f,   7.3e-3f, 123456.789f};
  std::mt19937 random(5);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-45, 38);
  for (int k = 0; k < 4000; ++k) parts.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (float x : parts)
    for (std::size_t j = 0; j < parts.size(); j += 7) {
      const std::complex<float> z(x, parts[j]);
      const float want = std::abs(z), got = Magnitude(z);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << x << " " << parts[j];
      } else {
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << x << " " << parts[j];
      }
    }
}

// The solver's complex division gives the library's quotient, bit for bit,
// over the same parts as numerators and denominators, zero and infinite
// denominators among them.
TEST(ComplexSolveTest, QuotientEqualsTheLibrarysDivisionBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  std::vector<float> parts{0.0f,  -0.0f, 1.0f, -1.0f, 3.0f, -4.0f, 1e-20f, 1e-38f, tiny,    1e19f,
                           1e20f, 2e38f, big,  -big,  inf,  -inf,  nan,    0.1f,   7.3e-3f, 123456.789f};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-45, 38);
  for (int k = 0; k < 400; ++k) parts.push_back(std::ldexp(mantissa(random), exponent(random)));
  const auto same = [](float x, float y) {
    return std::isnan(x) ? std::isnan(y) : std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
  };
  const std::size_t n = parts.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; j += 3) {
      const std::complex<float> num(parts[i], parts[(i * 7 + j) % n]), den(parts[j], parts[(j * 5 + i + 1) % n]);
      const std::complex<float> want = num / den, got = Quotient(num, den);
      EXPECT_TRUE(same(got.real(), want.real()) && same(got.imag(), want.imag())) << num << " / " << den;
    }
}

// A system of N unknowns whose entries MAKE gives, (i, j) at a time.
struct Family {
  std::string name;
  std::function<std::complex<float>(int i, int j, std::mt19937& random)> make;
  std::function<void(int n, SolveMatrix& a)> alter = [](int, SolveMatrix&) {};
};

std::complex<float>& At(SolveMatrix& a, int i, int j) { return a[static_cast<std::size_t>(i + kSolveMaxN * j)]; }

float Spread(std::mt19937& random, int low, int high) {
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  return std::ldexp(mantissa(random), std::uniform_int_distribution<int>(low, high)(random));
}

bool SameBits(float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); }

// Whatever the system, SolveChecked refuses it exactly when the plain
// solution does and otherwise gives the same motions, every bit, NaN
// payloads and signed zeros included. The families reach each of the
// split solution's ways out: inputs not finite, a zero pivot, products
// that overflow, and a condition number too large for single precision.
TEST(ComplexSolveTest, SplitPartsSolveAsTheLibrarysComplexArithmeticBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const auto plain = [](int lo, int hi) {
    return [lo, hi](int, int, std::mt19937& r) { return std::complex<float>(Spread(r, lo, hi), Spread(r, lo, hi)); };
  };
  // The equation's own shape: -w^2 (M + A) + K + i w B with a heavy,
  // stiff diagonal and weak coupling, at wave frequencies.
  const auto motion = [](int i, int j, std::mt19937& r) {
    const float w = std::uniform_real_distribution<float>(0.05f, 3.0f)(r);
    const float m = i == j ? std::ldexp(1.0f, 20 + (i % 6) * 3) : Spread(r, 8, 20);
    const float k = i == j ? std::ldexp(1.0f, 16 + (i % 6) * 4) : Spread(r, 4, 18);
    return std::complex<float>(-w * w * (m + Spread(r, 10, 18)) + k, w * Spread(r, 6, 20));
  };
  const std::vector<Family> families{
      {"ordinary", plain(-2, 2)},
      {"badly scaled", plain(-40, 40)},
      {"the equation of motion", motion},
      {"tiny, with subnormal products", plain(-75, -60)},
      {"huge, with overflowing products", plain(120, 127)},
      {"a zero column", plain(-2, 2),
       [](int n, SolveMatrix& a) {
         for (int i = 0; i < n; ++i) At(a, i, n / 2) = 0.0f;
       }},
      {"two equal rows", plain(-2, 2),
       [](int n, SolveMatrix& a) {
         for (int j = 0; j < n; ++j) At(a, n - 1, j) = At(a, 0, j);
       }},
      {"two rows equal but for the last bit", plain(-2, 2),
       [](int n, SolveMatrix& a) {
         for (int j = 0; j < n; ++j) At(a, n - 1, j) = At(a, 0, j);
         At(a, n - 1, 1) *= 1.0f + std::numeric_limits<float>::epsilon();
       }},
      {"an infinite entry", plain(-2, 2),
       [inf](int n, SolveMatrix& a) {
         At(a, n - 1, 0) = {1.0f, inf};
       }},
      {"a NaN entry", plain(-2, 2),
       [nan](int, SolveMatrix& a) {
         At(a, 0, 0) = {nan, 0.0f};
       }},
  };
  std::mt19937 random(23);
  for (const Family& family : families)
    for (int n : {6, 12, 18, 5}) {
      int solved = 0, refused = 0;
      for (int trial = 0; trial < 60; ++trial) {
        SolveMatrix a{};
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) At(a, i, j) = family.make(i, j, random);
        family.alter(n, a);
        SolveVector b{};
        for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = {Spread(random, -4, 4), Spread(random, -4, 4)};
        SolveVector want = b, got = b;
        const bool wanted = SolveCheckedPlain(n, a, want), gave = SolveChecked(n, a, got);
        ASSERT_EQ(gave, wanted) << family.name << ", " << n << " unknowns, trial " << trial;
        (wanted ? solved : refused) += 1;
        if (!wanted) continue;
        for (int i = 0; i < n; ++i) {
          const std::complex<float> x = got[static_cast<std::size_t>(i)], y = want[static_cast<std::size_t>(i)];
          ASSERT_TRUE(SameBits(x.real(), y.real()) && SameBits(x.imag(), y.imag()))
              << family.name << ", " << n << " unknowns, trial " << trial << ", unknown " << i << ": " << x
              << " against " << y;
        }
      }
      SCOPED_TRACE(family.name + ", " + std::to_string(n) + " unknowns");
      if (family.name == "ordinary" || family.name == "the equation of motion") {
        EXPECT_EQ(refused, 0);
      }
      if (family.name == "a zero column" || family.name == "two equal rows") {
        EXPECT_EQ(solved, 0);
      }
    }
}

// A pivot row exchanged after the first step moves the multipliers of the
// earlier steps with it: the solves must take them in the rows' final
// order. Column 0 pivots on row 0, column 1 then on row 2 in place of
// row 1; the exact solution is 1, 2, 3 (and 1 for the unknowns of the
// identity block that makes the system six unknowns).
TEST(ComplexSolveTest, AnExchangeAfterTheFirstStepSolvesTheSystem) {
  for (int n : {3, 6}) {
    SolveMatrix a{};
    const float rows[3][3] = {{4, 0, 1}, {2, 1, 0}, {1, 5, 0}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) At(a, i, j) = rows[i][j];
    for (int i = 3; i < n; ++i) At(a, i, i) = 1.0f;
    SolveVector b{};
    const std::complex<float> x[6] = {1, 2, 3, 1, 1, 1};
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) b[static_cast<std::size_t>(i)] += At(a, i, j) * x[j];
    for (bool split : {false, true}) {
      SolveVector got = b;
      ASSERT_TRUE(split ? SolveChecked(n, a, got) : SolveCheckedPlain(n, a, got));
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(std::abs(got[static_cast<std::size_t>(i)] - x[i]), 0.0, 1e-6)
            << n << " unknowns, " << (split ? "split" : "plain") << ", unknown " << i;
    }
  }
}

// Over well-conditioned systems of every size the solution leaves a
// residual of single precision's order: A x - b, worked in double
// precision, against the sizes of A and x.
TEST(ComplexSolveTest, SolutionsLeaveASinglePrecisionResidual) {
  std::mt19937 random(41);
  for (int n : {2, 5, 6, 12, 18})
    for (int trial = 0; trial < 40; ++trial) {
      SolveMatrix a{};
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) At(a, i, j) = {Spread(random, -2, 2), Spread(random, -2, 2)};
      // A strong diagonal keeps the systems well conditioned; pivots still
      // move rows, as the first column's largest entry is seldom on it.
      for (int i = 0; i < n; ++i) At(a, i, i) += std::complex<float>(0.5f * static_cast<float>(n), 0.0f);
      SolveVector b{};
      for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = {Spread(random, -2, 2), Spread(random, -2, 2)};
      for (bool split : {false, true}) {
        SolveVector x = b;
        ASSERT_TRUE(split ? SolveChecked(n, a, x) : SolveCheckedPlain(n, a, x));
        double worst = 0.0, anorm = 0.0, xnorm = 0.0;
        for (int i = 0; i < n; ++i) {
          std::complex<double> r = -std::complex<double>(b[static_cast<std::size_t>(i)]);
          double row = 0.0;
          for (int j = 0; j < n; ++j) {
            r += std::complex<double>(At(a, i, j)) * std::complex<double>(x[static_cast<std::size_t>(j)]);
            row += std::abs(std::complex<double>(At(a, i, j)));
          }
          worst = std::max(worst, std::abs(r));
          anorm = std::max(anorm, row);
          xnorm = std::max(xnorm, std::abs(std::complex<double>(x[static_cast<std::size_t>(i)])));
        }
        EXPECT_LE(worst / (anorm * xnorm), 1e-5)
            << n << " unknowns, trial " << trial << (split ? ", split" : ", plain");
      }
    }
}

}  // namespace
}  // namespace korvel::respstat
