// Wave number against the dispersion relation itself and its deep-water
// limit, and the abscissa conversion with gravity from a model's settings.
#include "envfat/wavenum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "qb/src/store.h"
#include "tests/qb/store_fixture.h"

namespace korvel {
namespace {

TEST(Zuwnum, ShallowWaterSatisfiesTheDispersionRelation) {
  float k = 0;
  int iter = 0;
  // By hand: k h is 0.527 and its tanh 0.483, so k tanh(k h) is 0.02548, which is w**2 / g = 0.25
  // / 9.81.
  ZUWNUM(0.5f, k, 9.81f, 10.0f, 0.0f, iter);
  EXPECT_NEAR(k, 0.052729f, 2e-6f);
  EXPECT_EQ(iter, 5);
  EXPECT_NEAR(k * std::tanh(10.0f * k), 0.25f / 9.81f, 1e-6f);
  // Across depths: w**2 = g k tanh(k h) to the iteration's tolerance, and k
  // never below the deep-water value.
  for (float h : {0.5f, 3.0f, 25.0f, 60.0f}) {
    for (float w : {0.2f, 0.8f, 1.5f}) {
      ZUWNUM(w, k, 9.81f, h, 0.0f, iter);
      // The residual is relative to w**2, so one bound serves w**2 from 0.04 to 2.25. It is formed
      // in double precision to keep the rounding of the check itself out of the result.
      const double residual = 9.81 * k * std::tanh(static_cast<double>(k) * h) / (w * w) - 1.0;
      EXPECT_LT(std::fabs(residual), 1e-4) << w << " " << h;
      // tanh never exceeds 1, so k = w**2 / (g tanh(k h)) cannot fall below w**2 / g.
      EXPECT_GE(k, w * w / 9.81f) << w << " " << h;
      EXPECT_GE(iter, 0);
      EXPECT_LE(iter, 200);
    }
  }
}

TEST(Zuwnum, DeepWaterAndDegenerateInput) {
  float k = 0;
  int iter = -1;
  // Depth 0 stands for deep water: k is w**2 / g directly, with no iteration. The start value -1
  // shows that iter is written.
  ZUWNUM(1.0f, k, 9.81f, 0.0f, 0.0f, iter);
  EXPECT_FLOAT_EQ(k, 1.0f / 9.81f);
  EXPECT_EQ(iter, 0);
  ZUWNUM(1.0f, k, 9.81f, 1000.0f, 0.0f, iter);  // k0 h about 102
  EXPECT_NEAR(k, 1.0f / 9.81f, 1e-6f);
  EXPECT_EQ(iter, 0);
  for (float w : {0.3f, 2.0f}) {
    ZUWNUM(w, k, 9.81f, 1000.0f, 0.0f, iter);
    EXPECT_NEAR(k, w * w / 9.81f, 1e-6f) << w;
  }
  // The start value 5 shows that k is really set. Zero frequency or zero gravity gives k = 0 and
  // iter 1000, a value outside the 0 to 200 that solved cases return.
  k = 5;
  ZUWNUM(0.0f, k, 9.81f, 10.0f, 0.0f, iter);
  EXPECT_EQ(k, 0.0f);
  EXPECT_EQ(iter, 1000);
  k = 5;
  ZUWNUM(1.0f, k, 0.0f, 10.0f, 0.0f, iter);
  EXPECT_EQ(k, 0.0f);
  EXPECT_EQ(iter, 1000);
}

// A model whose "GRAVITY" setting is 9.81, as a new model's defaults are.
class Abscissa : public qbtest::StoreTest {
 protected:
  // The cached gravity is dropped and the setting made before a test first calls ZUABSC, since
  // that call keeps the gravity it reads.
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    ResetAbscissaState();
    Bring(true);
    int ierr = 0;
    HBDFRC("GRAVITY", 9.81f, "RESET", ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Cleared again here so that the gravity of this model does not reach a later test.
  void TearDown() override {
    ResetAbscissaState();
    qbtest::StoreTest::TearDown();
  }
};

TEST_F(Abscissa, PeriodsWaveLengthsAndFrequencies) {
  EXPECT_FLOAT_EQ(ZUABSC(2, 6.2831855f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(ZUABSC(3, 1.0f, 0.0f), 6.2831855f * 9.81f);  // 2 pi g / w**2
  EXPECT_FLOAT_EQ(ZUABSC(3, 2.0f, -5.0f), 6.2831855f * 9.81f / 4.0f);
  float k = 0;
  int iter = 0;
  // At a finite depth the length is 2 pi / k with k from ZUWNUM: 6.2832 / 0.0527, about 119.
  // Depths of 0 and below take the deep-water form instead.
  ZUWNUM(0.5f, k, 9.81f, 10.0f, 0.0f, iter);
  EXPECT_FLOAT_EQ(ZUABSC(3, 0.5f, 10.0f), 6.2831855f / k);
  // Kinds 0 and 1 hand the angular frequency back as it is, whatever the depth.
  EXPECT_EQ(ZUABSC(1, 0.7f, 10.0f), 0.7f);
  EXPECT_EQ(ZUABSC(0, 0.7f, 10.0f), 0.7f);
}

TEST_F(Abscissa, GravityIsReadOncePerRun) {
  EXPECT_FLOAT_EQ(ZUABSC(3, 1.0f, 0.0f), 6.2831855f * 9.81f);
  // The stored setting changes, yet the length stays at 61.6 until the reset; only then does it
  // become 62.8.
  HBCHRC("GRAVITY", 10.0f);
  EXPECT_FLOAT_EQ(ZUABSC(3, 1.0f, 0.0f), 6.2831855f * 9.81f);
  ResetAbscissaState();  // another model: read again
  EXPECT_FLOAT_EQ(ZUABSC(3, 1.0f, 0.0f), 6.2831855f * 10.0f);
}

TEST_F(Abscissa, ListsAreConvertedAndReversed) {
  std::array<float, 3> list = {0.5f, 1.0f, 2.0f}, val = {10.0f, 20.0f, 30.0f};
  // Period falls as frequency rises, so the list is turned round to stay ascending and val is
  // turned with it: w = 2 gives the shortest period, 3.1416, and brings its 30 to the front.
  ZUABSA(2, 0.0f, 3, list, val);
  EXPECT_NEAR(list[0], 3.1416f, 1e-4f);
  EXPECT_NEAR(list[1], 6.2832f, 1e-4f);
  EXPECT_NEAR(list[2], 12.566f, 1e-3f);
  EXPECT_EQ(val, (std::array<float, 3>{30.0f, 20.0f, 10.0f}));

  // An even count has no middle element that stays in place, unlike the three values above.
  std::array<float, 4> even = {0.5f, 1.0f, 1.5f, 2.0f}, v4 = {1, 2, 3, 4};
  ZUABSA(3, 0.0f, 4, even, v4);
  for (int i = 0; i < 4; ++i) {
    // Slot i holds the length of the frequency that stood at the mirrored place: slot 0 comes from
    // w = 2.0, slot 3 from 0.5.
    const float w = 2.0f - 0.5f * static_cast<float>(i);
    EXPECT_FLOAT_EQ(even[i], 6.2831855f * 9.81f / (w * w)) << i;
  }
  EXPECT_TRUE(even[0] < even[1] && even[1] < even[2] && even[2] < even[3]);
  EXPECT_EQ(v4, (std::array<float, 4>{4, 3, 2, 1}));

  std::array<float, 3> same = {0.5f, 1.0f, 2.0f}, vs = {1, 2, 3};
  ZUABSA(1, 0.0f, 3, same, vs);  // angular frequency: unchanged
  EXPECT_EQ(same, (std::array<float, 3>{0.5f, 1.0f, 2.0f}));
  EXPECT_EQ(vs, (std::array<float, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace korvel
