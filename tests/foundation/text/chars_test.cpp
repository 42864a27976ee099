#include "foundation/text/chars.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(Chars, PadsCutsAndComparesAfterPadding) {
  Chars<6> c("AB");
  EXPECT_EQ(c.view(), "AB    ");
  EXPECT_EQ(c.trimmed(), "AB");
  EXPECT_TRUE(c.assign("ABCDEFGH"));
  EXPECT_EQ(c.view(), "ABCDEF");
  EXPECT_FALSE(c.assign("XYZ"));
  EXPECT_TRUE(c == "XYZ");
  EXPECT_TRUE(c == std::string_view("XYZ\0\0", 5));
  Chars<6> blank;
  EXPECT_EQ(blank.view(), "      ");
  EXPECT_EQ(blank.trimmed(), "");
}

TEST(Chars, FillsAnOutputSpan) {
  Chars<4> c;
  std::span<char> out = c;
  EXPECT_TRUE(PadInto(out, "HELLO"));
  EXPECT_EQ(c.view(), "HELL");
  EXPECT_FALSE(PadInto(out, "A"));
  EXPECT_EQ(c.view(), "A   ");
}

}  // namespace
}  // namespace korvel
