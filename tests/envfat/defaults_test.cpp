/*
 * Runs ZUDEFS on a model's store and reads the default settings back by key, as integers, reals
 * and texts. One test closes and reopens the model before reading, so the values must come from
 * what was stored. The other gives two keys their own values first and shows that only missing
 * keys are added. BringModel comes before any use of the store and Close ends it.
 */
#include "envfat/defaults.h"

#include <gtest/gtest.h>

#include "qb/src/store.h"
#include "tests/envfat/env_fixture.h"

namespace korvel::envtest {
namespace {

class DefaultsTest : public EnvTest {
 protected:
  static int32_t IKey(std::string_view key) {
    // No default checked here is -999, so a read that writes nothing shows as a mismatch.
    int32_t v = -999;
    HBGEIC(key, v);
    return v;
  }
  static float RKey(std::string_view key) {
    float v = -999;
    HBGERC(key, v);
    return v;
  }
  static std::string TKey(std::string_view key) {
    Chars<80> t("unread");
    HBGETC(key, t.span());
    return std::string(t.view());
  }
};

TEST_F(DefaultsTest, NewModelReadsBackEveryDefaultAfterReopening) {
  BringModel(true);
  int status = 99;
  ZUDEFS(status);
  EXPECT_EQ(status, 0);
  Close();
  BringModel(false);
  EXPECT_EQ(EnvDefaultKeys().size(), 19u);
  EXPECT_EQ(TKey("DISPLAY ID Name"), std::string(80, ' '));
  // Texts come back at the full 80 characters: 3 letters and 77 blanks.
  EXPECT_EQ(TKey("SN CURVE SOCIETY"), "YTX" + std::string(77, ' '));
  EXPECT_EQ(TKey("SN CURVE GROUP").substr(0, 6), "Older ");
  EXPECT_EQ(IKey("ABSCISSA AXIS"), 1);
  EXPECT_EQ(IKey("ORDINATE VALUES"), 1);
  EXPECT_EQ(IKey("RAINFLOW OPTION"), 0);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 14);
  EXPECT_EQ(IKey("RAINFLOW SEED"), 123456);
  // Keys count on 16 characters: "RAINFLOW NOF STEPS TIME" is the entry of
  // "RAINFLOW NOF STEPS", which keeps the first default written.
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS TIME"), 14);
  EXPECT_EQ(IKey("TIME HISTORY LOAD CASES"), 0);
  EXPECT_EQ(RKey("RAINFLOW TIME STEPS"), 0.2f);
  EXPECT_EQ(RKey("GRAVITY"), 9.81f);
  EXPECT_EQ(RKey("WATER DENSITY"), 1025.0f);
  EXPECT_EQ(RKey("TOLERANCE HS"), 0.01f);
  EXPECT_EQ(RKey("TOLERANCE TZ"), 0.01f);
  EXPECT_EQ(RKey("TOLERANCE FR"), 0.001f);
  EXPECT_EQ(RKey("TOLER DIR DEG"), 0.005f);
  EXPECT_EQ(RKey("TOLER FROUDE"), 0.0005f);
  EXPECT_EQ(RKey("DISPLAY ID Space"), 1.0f);
  // No read above may have met a missing key.
  EXPECT_FALSE(Said("non-existing"));
  Close();
}

TEST_F(DefaultsTest, KeyTheStoreHoldsKeepsItsValueAndMissingOnesAreAdded) {
  BringModel(true);
  int ierr = 0;
  HBDFRC("GRAVITY", 10.0f, " ", ierr);
  HBDFIC("RAINFLOW SEED", 7, " ", ierr);
  int status = 99;
  ZUDEFS(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RKey("GRAVITY"), 10.0f);
  EXPECT_EQ(IKey("RAINFLOW SEED"), 7);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 14);
  // A second run (the response-statistics start-up) changes nothing.
  HBCHIC("RAINFLOW NOF STEPS", 12);
  ZUDEFS(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 12);
  Close();
}

}  // namespace
}  // namespace korvel::envtest
