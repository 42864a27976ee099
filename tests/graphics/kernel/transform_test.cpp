// Windows, viewports, the current transformation and its stack, the
// inverse, and the clipping of segments.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

std::array<float, 3> ToWindow(float x, float y, float z) {
  std::array<float, 3> w{};
  USRWIN(x, y, z, w[0], w[1], w[2]);
  return w;
}

void ExpectNear(const std::array<float, 3>& got, const std::array<float, 3>& want) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
}

TEST_F(KernelTest, ModellingModeDecidesWhetherANewTransformationActsFirstOrLast) {
  IDEN();
  XLAT3(1, 0, 0);
  ROTAD(90, 3);
  ExpectNear(ToWindow(1, 0, 0), {1, 1, 0});  // rotation first, then translation
  IDEN();
  MODTRN(1);
  XLAT3(1, 0, 0);
  ROTAD(90, 3);
  ExpectNear(ToWindow(1, 0, 0), {0, 2, 0});
  // With the matrix switched off points pass unchanged.
  IDEN();
  ExpectNear(ToWindow(3, 4, 5), {3, 4, 5});
  // TRAN replaces whatever was there; SAVTRN gives it back.
  std::array<float, 16> m{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
  TRAN(m);
  ExpectNear(ToWindow(1, 1, 1), {3, 3, 3});
  std::array<float, 16> saved{};
  SAVTRN(saved);
  EXPECT_EQ(saved, m);
  SCAL(0.5f, 0);  // mode 1: acts last
  ExpectNear(ToWindow(1, 1, 1), {1.5f, 1.5f, 1.5f});
}

// The batch conversion gives each point to the bit what USRWIN gives it
// (both what the product that skips zero coordinates gives), counts an
// entry check for each and leaves the kernel's point as the last
// USRWIN would: with the matrix off, a finite one with zero coordinates in
// the points (whose rows the single conversion skips), a perspective one,
// and one with an infinite entry met by a zero coordinate (0 times infinity
// would make a NaN that the skipped row never adds).
TEST_F(KernelTest, PointsConvertedTogetherMatchThemConvertedOneByOne) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> x{0.0f, -0.0f, 1.5f, 3.0f, -2.25f, 1e-30f};
  const std::vector<float> y{0.0f, 2.0f, 0.0f, -7.0f, 0.125f, 4.0f};
  const std::vector<float> z{0.0f, 0.0f, 5.0f, 0.0f, -1.0f, -0.0f};
  struct Case {
    const char* what;
    bool active;
    std::array<float, 16> m;
  };
  const Case cases[] = {
      {"no matrix", false, {}},
      {"rotation and shift", true, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0.3f, -0.7f, 0.1f, 1}},
      {"perspective", true, {0.8f, 0.1f, 0, 0.05f, -0.2f, 0.9f, 0, -0.1f, 0.3f, 0.4f, 1, 0.2f, 0, 0, 0, 1}},
      {"an infinite entry", true, {1, 0, 0, 0, kInf, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  for (const Case& c : cases) {
    if (c.active) {
      TRAN(c.m);
    } else {
      IDEN();
    }
    std::vector<std::array<float, 3>> single;
    const int32_t before = Kernel().callCount;
    for (std::size_t i = 0; i < x.size(); ++i) single.push_back(ToWindow(x[i], y[i], z[i]));
    const int32_t singleCalls = Kernel().callCount - before;
    const std::array<float, 4> singlePoint = Kernel().point;
    std::vector<float> wx(x.size()), wy(x.size()), wz(x.size());
    const int32_t start = Kernel().callCount;
    UserPointsToWindow(x, y, z, wx, wy, wz);
    EXPECT_EQ(Kernel().callCount - start, singleCalls) << c.what;
    EXPECT_EQ(Kernel().error.call, Kernel().callCount) << c.what;
    EXPECT_EQ(Kernel().error.routine, 250) << c.what;
    for (std::size_t a = 0; a < 4; ++a) EXPECT_EQ(bits(Kernel().point[a]), bits(singlePoint[a])) << c.what;
    for (std::size_t i = 0; i < x.size(); ++i) {
      // Both as the product that skips the rows of zero coordinates makes it.
      std::array<float, 4> h{x[i], y[i], z[i], 1.0f};
      if (c.active) G2VMAT(h, c.m);
      for (std::size_t a = 0; a < 3; ++a) EXPECT_EQ(bits(single[i][a]), bits(h[a] / h[3])) << c.what << " point " << i;
      EXPECT_EQ(bits(wx[i]), bits(single[i][0])) << c.what << " point " << i;
      EXPECT_EQ(bits(wy[i]), bits(single[i][1])) << c.what << " point " << i;
      EXPECT_EQ(bits(wz[i]), bits(single[i][2])) << c.what << " point " << i;
    }
  }
}

TEST_F(KernelTest, ViewsBuildTheirMatrices) {
  AXON(0, 1, 0);  // a view along the y axis takes the special case
  std::array<float, 16> m{};
  SAVTRN(m);
  EXPECT_EQ(m, (std::array<float, 16>{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}));
  IDEN();
  AXON(0, 0, 1);  // from the front: the identity
  SAVTRN(m);
  EXPECT_EQ(m, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  IDEN();
  PERS(0, 0, 10);  // w = 1 - z / 10: a point halfway to the eye doubles
  ExpectNear(ToWindow(1, 1, 5), {2, 2, 10});
  IDEN();
  EXPECT_EXIT(AXON(0, 0, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Report(), WithConsoleWindup(ReportLines(11, 3, 10, 38, 0, 0)));
}

TEST_F(KernelTest, WindowAndViewportSetTheirAxesAndTheCharacterSize) {
  WINDW(0, 200, 0, 100);
  EXPECT_FLOAT_EQ(Kernel().charWidth, 2.5f);
  EXPECT_FLOAT_EQ(Kernel().charHeight, 2.5f);
  EXPECT_FLOAT_EQ(Kernel().winCentre[0], 100.0f);
  EXPECT_FLOAT_EQ(Kernel().tolerance, 200e-6f);
  std::array<float, 6> w{};
  DATWIN(w);
  EXPECT_EQ(w, (std::array<float, 6>{0, 200, 0, 100, 0, 1}));

  // A degenerate axis: a warning, and the axes from it on keep their values.
  WINDW(5, 5, 0, 1);
  EXPECT_EQ(Report(), ReportLines(15, 2, 3, 20, 1, 1));
  DATWIN(w);
  EXPECT_EQ(w[1], 200.0f);
  WINDW(0, 10, 3, 3);
  DATWIN(w);
  EXPECT_EQ(w[1], 10.0f);
  EXPECT_EQ(w[3], 100.0f);
  EXPECT_EQ(Report().size(), 14u);
  EXPECT_EQ(Report()[13 - 1], " * VALUE                  3");

  // Window and normalised device coordinates, through a viewport.
  WINDW(0, 200, 0, 100);
  VPORT(0.5f, 1.0f, 0.0f, 0.5f);
  float xn = 0, yn = 0, zn = 0, xw = 0, yw = 0, zw = 0;
  WINNDC(100, 100, 0.5f, xn, yn, zn);
  EXPECT_FLOAT_EQ(xn, 0.75f);
  EXPECT_FLOAT_EQ(yn, 0.5f);
  EXPECT_FLOAT_EQ(zn, 0.5f);
  NDCWIN(xn, yn, zn, xw, yw, zw);
  EXPECT_FLOAT_EQ(xw, 100.0f);
  EXPECT_FLOAT_EQ(yw, 100.0f);
}

TEST_F(KernelTest, DefaultWindowAndViewportCoincide) {
  for (float v : {0.0f, 0.25f, 1.0f}) {
    float xn = 0, yn = 0, zn = 0;
    WINNDC(v, v, v, xn, yn, zn);
    EXPECT_FLOAT_EQ(xn, v);
    EXPECT_FLOAT_EQ(yn, v);
    EXPECT_FLOAT_EQ(zn, v);
  }
}

TEST_F(KernelTest, WindowChangeInsideASegmentGoesToTheDevice) {
  const int32_t slot = OpenRecorded(72);
  WINDW(0, 4, 0, 2);
  BGNPIC(3);
  RecorderClear(slot);
  WINDW(0, 2, 0, 8);
  const std::vector<int32_t> words = RecorderWords(slot);
  ASSERT_EQ(words.size(), 7u);
  EXPECT_EQ(words[0], 4 + 11 * 16 + 6 * 256);
  EXPECT_EQ(GetReal(words[1]), 2.0f);
  EXPECT_EQ(GetReal(words[4]), 4.0f);
  EXPECT_EQ(GetReal(words[6]), 0.5f);
}

TEST_F(KernelTest, StackKeepsTenLevelsAndWarnsBeyond) {
  for (int level = 1; level <= 10; ++level) {
    XLAT3(1, 0, 0);
    BGNTRN();
  }
  XLAT3(1, 0, 0);  // 11 translations in all
  BGNTRN();        // the eleventh push is refused
  EXPECT_EQ(Report(), ReportLines(16, 2, 22, 35, 0, 10));
  ENDTRN();  // level 10's matrix: 10 translations
  ExpectNear(ToWindow(0, 0, 0), {10, 0, 0});
  for (int level = 1; level < 10; ++level) ENDTRN();
  ExpectNear(ToWindow(0, 0, 0), {1, 0, 0});
  ENDTRN();
  EXPECT_EQ(Report().size(), 14u);
  EXPECT_EQ(Report()[12], " * VALUE                  0");
  // The modelling mode comes back with its level.
  MODTRN(1);
  BGNTRN();
  MODTRN(0);
  ENDTRN();
  EXPECT_EQ(Kernel().modellingMode, 1);
}

// An inverse by cofactors in double precision, independent of the kernel's.
std::array<double, 16> CofactorInverse(const std::array<float, 16>& m) {
  auto minor = [&](int r, int c) {
    double s[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
      if (i == r) continue;
      for (int j = 0, sj = 0; j < 4; ++j) {
        if (j == c) continue;
        s[si][sj++] = m[static_cast<std::size_t>(i * 4 + j)];
      }
      ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
  };
  double det = 0;
  for (int j = 0; j < 4; ++j) det += ((j % 2) ? -1 : 1) * m[static_cast<std::size_t>(j)] * minor(0, j);
  std::array<double, 16> inv{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) inv[static_cast<std::size_t>(j * 4 + i)] = (((i + j) % 2) ? -1 : 1) * minor(i, j) / det;
  }
  return inv;
}

TEST_F(KernelTest, InverseAgreesWithAnIndependentOneAndRefusesSingularMatrices) {
  std::mt19937 random(57);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  for (int trial = 0; trial < 200; ++trial) {
    GraphicsMatrix m{};
    for (float& v : m) v = value(random);
    if (trial % 3 == 0) {
      for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i * 4 + 3)] = i == 3 ? 1.0f : 0.0f;  // affine
    }
    const std::array<double, 16> want = CofactorInverse(m);
    double scale = 0;
    for (double v : want) scale = std::max(scale, std::fabs(v));
    GraphicsMatrix got = m;
    int32_t status = 9;
    G2MINV(got, status);
    ASSERT_EQ(status, 0) << trial;
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-3 * scale) << trial << " " << i;
  }
  GraphicsMatrix singular{1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t status = 0;
  G2MINV(singular, status);
  EXPECT_EQ(status, -1);
}

TEST_F(KernelTest, WindowToUserUsesTheInverseOfTheLastModeOneCall) {
  float x = 0, y = 0, z = 0;
  WINUSR(0, 3, 4, 5, x, y, z);  // before any inverse: the identity
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{3, 4, 5}));
  XLAT3(1, 2, 3);
  WINUSR(1, 1, 2, 3, x, y, z);
  ExpectNear({x, y, z}, {0, 0, 0});
  IDEN();
  WINUSR(0, 1, 2, 3, x, y, z);  // still the inverse of the translation
  ExpectNear({x, y, z}, {0, 0, 0});
  SCAL(0, 1);
  EXPECT_EXIT(WINUSR(1, 1, 1, 1, x, y, z), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Report()[0], " **VRAX ERROR            50");
}

TEST_F(KernelTest, OutcodesAndSegmentClipping) {
  WINDW(0, 10, 0, 10);
  const struct {
    float p[3];
    int32_t code;
  } points[] = {{{0, 10, 5}, 0}, {{-1, 5, 0}, 1}, {{11, 5, 0}, 2}, {{5, -1, 0}, 4}, {{5, 11, 0}, 8}, {{11, 11, 7}, 10}};
  for (const auto& p : points) EXPECT_EQ(G2OUTC(p.p), p.code) << p.p[0] << " " << p.p[1];
  // A coordinate that is not a number lies inside on its axis.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float unordered[3] = {nan, 11, 0};
  EXPECT_EQ(G2OUTC(unordered), 8);
  WINDW3(0, 10, 0, 10, 0, 1);
  const struct {
    float p[3];
    int32_t code;
  } deep[] = {{{5, 5, 2}, 32}, {{5, 5, -1}, 16}, {{-1, 11, -1}, 25}, {{11, -1, 2}, 38}, {{5, 5, nan}, 0}};
  for (const auto& p : deep) EXPECT_EQ(G2OUTC(p.p), p.code) << p.p[0] << " " << p.p[1] << " " << p.p[2];

  WINDW(0, 10, 0, 10);
  struct Segment {
    std::array<float, 4> a, b, clippedA, clippedB;
    int32_t result;
  };
  const Segment segments[] = {
      {{1, 1, 0, 1}, {9, 9, 0, 1}, {1, 1, 0, 1}, {9, 9, 0, 1}, 0},
      {{-10, 5, 0, 1}, {5, 5, 0, 1}, {0, 5, 0, 1}, {5, 5, 0, 1}, 1},
      {{5, 5, 0, 1}, {5, 20, 0, 1}, {5, 5, 0, 1}, {5, 10, 0, 1}, 2},
      {{-5, 5, 0, 1}, {15, 5, 0, 1}, {0, 5, 0, 1}, {10, 5, 0, 1}, 3},
      {{-5, -5, 0, 1}, {-1, 20, 0, 1}, {}, {}, 4},
      {{11, 0, 0, 1}, {20, 20, 0, 1}, {}, {}, 4},
  };
  for (const Segment& s : segments) {
    KernelState& k = Kernel();
    k.clipA = s.a;
    k.clipB = s.b;
    std::array<float, 4> ha = s.a, hb = s.b;
    const int32_t result = G1CLIP(ha, hb);
    EXPECT_EQ(result, s.result) << s.a[0] << " " << s.b[0];
    if (result == 4) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(Kernel().clipA[i], s.clippedA[i]);
      EXPECT_FLOAT_EQ(Kernel().clipB[i], s.clippedB[i]);
    }
  }
}

}  // namespace
}  // namespace korvel::graphicstest
