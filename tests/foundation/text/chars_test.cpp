#include "foundation/text/chars.h"

#include <gtest/gtest.h>

#include <string>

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

// The length without the padding, at compile time and at run time (which
// skips whole words of blanks and NULs): every text of up to 20 characters
// whose last non-padding character (one that differs from a blank or a NUL
// in one bit, or the high bit) stands at each place, followed by blanks and
// NULs mixed.
TEST(Chars, PaddedLengthStopsAtTheLastCharacterThatIsNeitherBlankNorNul) {
  static_assert(PaddedLength(std::string_view("AB \0 ", 5)) == 2);
  static_assert(PaddedLength("") == 0);
  for (const char last : {'A', '!', '@', '\x01', '\xA0', '\x80', '0'}) {
    for (std::size_t size = 0; size <= 20; ++size) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text(size, 'x');
        for (std::size_t i = at; i < size; ++i) text[i] = (i * 7 + size) % 3 == 0 ? '\0' : ' ';
        if (at > 0) text[at - 1] = last;
        EXPECT_EQ(PaddedLength(text), at) << size << " " << at << " " << static_cast<int>(last);
      }
    }
  }
}

}  // namespace
}  // namespace korvel
