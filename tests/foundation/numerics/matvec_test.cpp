/*
 * Calls the matrix and vector routines on small inputs and compares the results, often exactly,
 * with values worked out beside the call. Matrices are flat arrays stored by columns, so A(i, j)
 * of a matrix with m rows sits at index (i - 1) + (j - 1) * m, and the shapes travel as separate
 * arguments. Output arrays are often filled beforehand with a marker such as 9, which tells a
 * cleared, an overwritten and an untouched result apart. The tests share no state and may run in
 * any order.
 */
#include "foundation/numerics/matvec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"

namespace korvel {
namespace {

TEST(MatVec, VersionTexts) {
  // Registered by name with the other module version routines.
  const VersionRoutine routine = &VERSION_12;
  ASSERT_NE(routine, nullptr);
  Chars<8> p;
  Chars<40> s;
  Chars<20> v;
  // The preset text shows that the routine blanks these arguments itself instead of leaving them
  // alone.
  Chars<20> i("junk");
  Chars<100> r("junk");
  Chars<20> d;
  VERSION_12(p, s, v, i, r, d);
  EXPECT_EQ(p.view(), "QUANLIB ");
  EXPECT_EQ(s.trimmed(), "VARE Mathematical Library");
  EXPECT_EQ(v.trimmed(), "5.3-10");
  EXPECT_EQ(i.trimmed(), "");
  EXPECT_EQ(r.trimmed(), "");
  EXPECT_EQ(d.trimmed(), "13-APR-2011");
  // The name is cut or blank-padded to the length of the argument: 8 characters give "QUANLIB ", 4
  // give "QUAN".
  Chars<4> cut;
  VERSION_12(cut, s, v, i, r, d);
  EXPECT_EQ(cut.view(), "QUAN");
}

TEST(MatVec, MatrixProductAgainstDefinition) {
  // A(2, 3) = [[1, 2, 3], [4, 5, 6]], B(3, 2) = [[1, 0], [0, 1], [2, -1]], by columns.
  const float a[6] = {1, 4, 2, 5, 3, 6};
  const float b[6] = {1, 0, 2, 0, 1, -1};
  float c[4] = {9, 9, 9, 9};
  // C(1, 1) = 1*1 + 2*0 + 3*2 = 7 and C(2, 1) = 4*1 + 5*0 + 6*2 = 16. The old nines must not enter
  // the sums.
  RMMULT(a, b, c, 2, 3, 2);
  const float expected[4] = {7, 16, -1, -1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c[k], expected[k]) << k;

  // N = 0 clears C; M or L below 1 leaves it alone.
  float z[4] = {9, 9, 9, 9};
  RMMULT(a, b, z, 2, 0, 2);
  for (float x : z) EXPECT_EQ(x, 0.0f);
  float untouched[4] = {9, 9, 9, 9};
  RMMULT(a, b, untouched, 0, 3, 2);
  RMMULT(a, b, untouched, 2, 3, 0);
  for (float x : untouched) EXPECT_EQ(x, 9.0f);

  // Random shapes against the definition accumulated in the same order.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3);
  for (int m : {1, 3, 4}) {
    for (int n : {1, 2, 5}) {
      for (int l : {1, 3}) {
        // The huge start value in the output would swamp any sum that was added to it instead of
        // replacing it.
        std::vector<float> x(m * n), y(n * l), out(m * l, 1e30f);
        for (float& v : x) v = u(rng);
        for (float& v : y) v = u(rng);
        RMMULT(x.data(), y.data(), out.data(), m, n, l);
        for (int i = 0; i < m; ++i) {
          for (int k = 0; k < l; ++k) {
            float s = 0.0f;
            // Float addition is not associative, so the exact comparison holds only while the
            // routine also adds the terms from j = 0 upwards in single precision.
            for (int j = 0; j < n; ++j) s += x[i + j * m] * y[j + k * n];
            EXPECT_EQ(out[i + k * m], s);
          }
        }
      }
    }
  }
}

// RMZERO is the same product under (L, M, N): A(L, M) B(M, N).
TEST(MatVec, ZeroedProductUnderItsOwnArgumentOrder) {
  const float a[6] = {1, 4, 2, 5, 3, 6};   // 2 by 3
  const float b[6] = {1, 0, 2, 0, 1, -1};  // 3 by 2
  float c[4] = {9, 9, 9, 9};
  RMZERO(a, b, c, 2, 3, 2);
  const float expected[4] = {7, 16, -1, -1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c[k], expected[k]) << k;
  // A 3 by 3 rotation times a 3 by 1 vector, as the drawing code uses it.
  const float turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // 90 degrees about z
  const float p[3] = {2, 3, 4};
  float q[3] = {9, 9, 9};
  // The first row of the rotation is (0, -1, 0), so x becomes -3; the second is (1, 0, 0), so y
  // becomes 2; z stays 4.
  RMZERO(turn, p, q, 3, 3, 1);
  EXPECT_EQ(q[0], -3.0f);
  EXPECT_EQ(q[1], 2.0f);
  EXPECT_EQ(q[2], 4.0f);
  float z[4] = {9, 9, 9, 9};
  RMZERO(a, b, z, 2, 0, 2);  // no inner dimension: zero
  for (float x : z) EXPECT_EQ(x, 0.0f);
  float untouched[4] = {9, 9, 9, 9};
  RMZERO(a, b, untouched, 0, 3, 2);
  RMZERO(a, b, untouched, 2, 3, 0);
  for (float x : untouched) EXPECT_EQ(x, 9.0f);
}

TEST(MatVec, IdentityTransposeAndCopies) {
  float a[6] = {7, 7, 7, 7, 7, 7};
  // With two rows, (1, 1) is index 0 and (2, 2) is index 3. The sevens show that the other
  // elements, the third column included, are cleared.
  RMIDEN(a, 2, 3);  // ones at (1, 1) and (2, 2) only
  const float iden[6] = {1, 0, 0, 1, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], iden[k]) << k;

  float t[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  RMTRNS(t, 3);
  const float tt[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(t[k], tt[k]) << k;
  float one[1] = {5};
  RMTRNS(one, 1);
  EXPECT_EQ(one[0], 5);

  // Copies move the words without looking at them: a signalling NaN payload
  // survives both the 8-byte and the 4-byte copy.
  const double dsrc[4] = {1.5, std::bit_cast<double>(0x7FF0000000000123ull), -0.0, 4};
  double ddst[4] = {};
  // The number of elements is the product of the two dimensions, here 4. The bytes are compared
  // because a NaN is unequal to itself and -0.0 equals 0.0.
  MCOPYD(dsrc, ddst, 2, 2);
  EXPECT_EQ(std::memcmp(dsrc, ddst, sizeof dsrc), 0);
  const float fsrc[3] = {std::bit_cast<float>(0x7F800123u), 2, 3};
  float fdst[3] = {};
  MCOPYW(fsrc, fdst, 3, 1);
  EXPECT_EQ(std::memcmp(fsrc, fdst, sizeof fsrc), 0);
  const int32_t isrc[4] = {-1, 2, INT32_MIN, 4};
  int32_t idst[4] = {0, 0, 0, 0};
  // 1 * 3 words are copied, so the fourth element of the target keeps its 0.
  MCOPYW(isrc, idst, 1, 3);
  EXPECT_EQ(idst[2], INT32_MIN);
  EXPECT_EQ(idst[3], 0);

  float fill[3] = {0, 0, 0};
  // The count comes first; the element after it must stay as it was, and a count of 0 writes
  // nothing.
  VFILLR(2, 2.5f, fill);
  EXPECT_EQ(fill[1], 2.5f);
  EXPECT_EQ(fill[2], 0.0f);
  int32_t ifill[3] = {0, 0, 0};
  IFILLA(3, -7, ifill);
  EXPECT_EQ(ifill[2], -7);
  IFILLA(0, 1, ifill);
  EXPECT_EQ(ifill[0], -7);
}

TEST(MatVec, VectorProductsLengthsAndNormalisation) {
  const float a[3] = {1, 2, 3};
  const float b[3] = {4, -5, 6};
  float s = -1;
  RVDOT(a, b, 3, s);
  EXPECT_EQ(s, 12.0f);
  // An empty product overwrites the 12 left by the previous call with 0.
  RVDOT(a, b, 0, s);
  EXPECT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(RVDIST(3, a, b), std::sqrt(9.0f + 49.0f + 9.0f));
  EXPECT_EQ(RVDIST(0, a, b), 0.0f);
  for (int n : {-1, 0, 1, 2, 3}) {
    EXPECT_EQ(VDIST3(n, a, b), RVDIST(n, a, b)) << n;
    // VDOT3 is held to the distance RVDIST gives, not to a dot product, and bit-equal results are
    // wanted also for lengths of 0 and below.
    EXPECT_EQ(VDOT3(n, a, b), RVDIST(n, a, b)) << n;
  }
  const float p0[3] = {1, 1, 1}, p1[3] = {4, 5, 1};
  EXPECT_EQ(VDOT3(3, p0, p1), 5.0f);
  // The third coordinates are equal, so lengths 2 and 3 both give sqrt(3*3 + 4*4) = 5.
  EXPECT_EQ(VDIST3(2, p0, p1), 5.0f);

  float c[3];
  CROSS3(a, b, c);
  EXPECT_EQ(c[0], 2 * 6 - 3 * -5);
  EXPECT_EQ(c[1], 3 * 4 - 1 * 6);
  EXPECT_EQ(c[2], 1 * -5 - 2 * 4);
  float alias[3] = {1, 2, 3};
  // The components are (27, 6, -13). Storing 27 in the first element before the others are
  // computed would spoil them, since both still need the old 1.
  CROSS3(alias, b, alias);  // the result may overwrite an input
  EXPECT_EQ(alias[0], c[0]);
  EXPECT_EQ(alias[1], c[1]);
  EXPECT_EQ(alias[2], c[2]);

  struct Case {
    float in[3];
    float out[3];
  };
  // A zero vector has no direction and comes back as zeros, not as the NaN of 0 / 0.
  const Case cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, -2, 0}, {0, -1, 0}}};
  for (const Case& k : cases) {
    float y[3] = {9, 9, 9};
    VNORML(k.in, 3, y);
    float inPlace[3] = {k.in[0], k.in[1], k.in[2]};
    VNORML(inPlace, 3, inPlace);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(y[i], k.out[i]);
      EXPECT_FLOAT_EQ(inPlace[i], k.out[i]);
    }
  }
}

TEST(MatVec, StridedExtremes) {
  const float x[5] = {5, 9, 1, 9, 3};
  struct Case {
    int n;
    int inc;
    float smallest;
    float largest;
  };
  const Case cases[] = {
      {3, 2, 1, 5},  // elements 1, 3, 5
      {5, 1, 1, 9},  // all
      {2, 3, 5, 9},  // elements 1, 4
      {0, 1, 0, 0},  // nothing
      {4, 0, 5, 5},  // stride below 1: X(1)
      {3, -1, 5, 5},
  };
  for (const Case& c : cases) {
    // The count is the number of elements visited, not the span: 3 with stride 2 looks at 5, 1 and
    // 3 and skips both nines.
    EXPECT_EQ(RVEXT1(c.n, x, c.inc), c.smallest) << c.n << " " << c.inc;
    EXPECT_EQ(RVEXT2(c.n, x, c.inc), c.largest) << c.n << " " << c.inc;
  }
  // On equal values the first stays: +0 before -0 and -0 before +0.
  const float zeros[2] = {0.0f, -0.0f};
  // The two zeros compare equal, so only the sign bit tells which one was kept.
  EXPECT_FALSE(std::signbit(RVEXT1(2, zeros, 1)));
  EXPECT_FALSE(std::signbit(RVEXT2(2, zeros, 1)));
  const float negFirst[2] = {-0.0f, 0.0f};
  EXPECT_TRUE(std::signbit(RVEXT1(2, negFirst, 1)));
  EXPECT_TRUE(std::signbit(RVEXT2(2, negFirst, 1)));
}

TEST(MatVec, AngleAndFrequencyConversions) {
  // The stored factors, bit for bit.
  EXPECT_EQ(std::bit_cast<uint32_t>(ANGFAC("R2D", 1.0f)), 0x42652EE0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(ANGFAC("D2R", 1.0f)), 0x3C8EFA35u);
  struct Case {
    std::string_view code;
    float x;
    float expected;
  };
  const Case cases[] = {
      {"R2D", 3.1415927f, 180.0f},
      {"R2D     ", 3.1415927f, 180.0f},                    // blank padding does not count
      {std::string_view("R2D\0", 4), 3.1415927f, 180.0f},  // nor a trailing NUL
      {"D2R", 180.0f, 3.1415927f},
      {"r2d", 3.1415927f, 0.0f},  // case-sensitive
      {" R2D", 3.1415927f, 0.0f},
      {"R2DX", 3.1415927f, 0.0f},
      {"R2", 3.1415927f, 0.0f},
      {"", 3.1415927f, 0.0f},
  };
  // The tolerance is relative, so an expected 0 for an unknown code must be met exactly.
  for (const Case& c : cases) EXPECT_NEAR(ANGFAC(c.code, c.x), c.expected, 2e-5f * c.expected) << c.code;

  EXPECT_EQ(PERFRQ(1.0e-8f), 0.0f);
  EXPECT_EQ(PERFRQ(-1.0e-8f), 0.0f);
  EXPECT_EQ(PERFRQ(0.0f), 0.0f);
  const float spacing = std::bit_cast<float>(0x33800000u);  // 2^-24
  EXPECT_EQ(PERFRQ(spacing), 0.0f);
  // The cutoff itself still gives 0; one float above it the result is about 2 pi * 2^24, or
  // 1.05e8.
  EXPECT_GT(PERFRQ(std::nextafter(spacing, 1.0f)), 1.0e8f);
  EXPECT_FLOAT_EQ(PERFRQ(2.0f), 3.1415927f);
  EXPECT_FLOAT_EQ(PERFRQ(-4.0f), -1.5707964f);
  // A period and its angular frequency turn into each other.
  EXPECT_FLOAT_EQ(PERFRQ(PERFRQ(7.5f)), 7.5f);
}

}  // namespace
}  // namespace korvel
