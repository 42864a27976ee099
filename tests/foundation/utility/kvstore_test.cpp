// The utility module's key/value store and program-name slot.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/chars.h"
#include "foundation/utility/kvstore.h"

namespace korvel {
namespace {

class UtilityStore : public ::testing::Test {
 protected:
  void SetUp() override { ResetUtilityStoreState(); }
  void TearDown() override { ResetUtilityStoreState(); }

  static void Put(std::string_view key, std::string_view value) {
    Chars<90> v(value);
    ENVVAL("PUT", key, v);
  }
  static std::string Get(std::string_view key) {
    Chars<90> v("not touched");
    ENVVAL("GET", key, v);
    return std::string(v.view());
  }
};

TEST_F(UtilityStore, PutAndGet) {
  const std::string blanks(90, ' ');
  EXPECT_EQ(Get("OUTNAME"), blanks);  // never put
  Put("INSTALLATION", "first");
  Put("INSTALLATION   ", "second");  // trailing blanks do not matter
  EXPECT_EQ(Chars<90>(Get("INSTALLATION")).str(), "second");
  EXPECT_EQ(Get("installation"), blanks);           // letter case matters
  Put(std::string(95, 'K'), std::string(95, 'V'));  // both cut at 90
  EXPECT_EQ(Get(std::string(90, 'K')), std::string(90, 'V'));

  Chars<90> v("x");
  ENVVAL("get", "INSTALLATION", v);  // unknown operations do nothing
  EXPECT_EQ(v.str(), "x");
  ENVVAL("GET", "INSTALLATION", v);
  EXPECT_EQ(v.str(), "second");
}

TEST_F(UtilityStore, HundredEntriesAtMost) {
  for (int i = 1; i <= 100; ++i) Put("KEY" + std::to_string(i), "v" + std::to_string(i));
  Put("KEY101", "dropped");
  EXPECT_EQ(Get("KEY101"), std::string(90, ' '));
  Put("KEY100", "replaced");  // an existing key can still change
  EXPECT_EQ(Chars<90>(Get("KEY100")).str(), "replaced");
  EXPECT_EQ(Chars<90>(Get("KEY1")).str(), "v1");
}

TEST_F(UtilityStore, ProgramNameSlot) {
  Chars<20> name("ignored");
  PRGNAM("GET", name);
  EXPECT_EQ(name.str(), "");  // blank at the start
  Chars<20> korvel("KORVEL");
  PRGNAM("PUT", korvel);
  Chars<20> blank;
  PRGNAM("put", blank);  // a blank name leaves the slot alone
  Chars<30> longer("x");
  PRGNAM("GET", longer);
  EXPECT_EQ(longer.str(), "KORVEL");
}

}  // namespace
}  // namespace korvel
