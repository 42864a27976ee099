/*
 * Checks that action codes in padded fields compare by their text without the padding, as a whole,
 * by prefix, suffix or position.
 */
#include "foundation/callbyname/action.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ActionCodes, CompareWholeCodesPartsAndSuffixesAfterPadding) {
  const std::string_view padded = "Del+Hot+Upd         ";
  EXPECT_TRUE(ActionIs(padded, "Del+Hot+Upd"));
  // The explicit length keeps both NULs in the view, so NUL padding is covered as well as blanks.
  EXPECT_TRUE(ActionIs(std::string_view("Del+Hot+Upd\0\0", 13), "Del+Hot+Upd"));
  EXPECT_FALSE(ActionIs(padded, "Del+Hot"));
  EXPECT_FALSE(ActionIs(padded, "del+hot+upd"));  // exact case
  EXPECT_TRUE(ActionStartsWith(padded, "Del+"));
  EXPECT_TRUE(ActionEndsWith(padded, "+Upd"));
  EXPECT_FALSE(ActionEndsWith(padded, "+Acc"));
  EXPECT_TRUE(ActionHas(padded, "Hot", 4));
  EXPECT_FALSE(ActionHas(padded, "Hot", 3));
  EXPECT_FALSE(ActionHas(padded, "Upd ", 8));  // trailing blanks are not part of the code
  EXPECT_FALSE(ActionHas(padded, "x", 99));
  EXPECT_TRUE(ActionContains(padded, "+Hot"));
  EXPECT_EQ(ActionSuffix(padded), "+Upd");
  EXPECT_EQ(ActionStem(padded), "Del+Hot");
  EXPECT_EQ(ActionSuffix("Initiate"), "");
  EXPECT_EQ(ActionStem("Initiate  "), "Initiate");
  // Compiles only if ActionIs can be evaluated at compile time, which keeps it usable in constant
  // expressions.
  static_assert(ActionIs("Fil+Exit  ", "Fil+Exit"));
}

}  // namespace
}  // namespace korvel
