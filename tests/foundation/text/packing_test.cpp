#include "foundation/text/packing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace korvel {
namespace {

constexpr std::int32_t Word(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return static_cast<std::int32_t>((a << 24) | (b << 16) | (c << 8) | d);
}

TEST(Packing, PacksFourCharactersMostSignificantFirst) {
  struct Case {
    std::string text;
    int nwords;
    std::array<std::int32_t, 3> words;
  } cases[] = {
      {"AB", 1, {Word('A', 'B', ' ', ' '), 7, 7}},
      {"ABCD", 1, {Word('A', 'B', 'C', 'D'), 7, 7}},
      {"ABCDE", 2, {Word('A', 'B', 'C', 'D'), Word('E', ' ', ' ', ' '), 7}},
      {"ABCDEFGH", 1, {Word('A', 'B', 'C', 'D'), 7, 7}},  // only the words asked for
      {"AB", 3, {Word('A', 'B', ' ', ' '), Word(' ', ' ', ' ', ' '), Word(' ', ' ', ' ', ' ')}},
      {"\xC1\xFF", 1, {Word('A', 0x7F, ' ', ' '), 7, 7}},  // cut to 7 bits
      {"ABC", 0, {7, 7, 7}},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 3> words = {7, 7, 7};
    CHRWRD(words, c.text, c.nwords);
    EXPECT_EQ(words, c.words) << c.text << " " << c.nwords;
  }
  // The most significant byte may set the sign bit of the word only through
  // the text, never through the 7-bit cut.
  std::array<std::int32_t, 1> w{};
  CHRWRD(w, "\xFF\xFF\xFF\xFF", 1);
  EXPECT_EQ(w[0], 0x7F7F7F7F);
  // More words than the area holds: stops at the area's end.
  std::array<std::int32_t, 1> one{};
  CHRWRD(one, "ABCDEFGH", 5);
  EXPECT_EQ(one[0], Word('A', 'B', 'C', 'D'));
}

TEST(Packing, UnpacksAndDropsCharactersPastTheText) {
  const std::array<std::int32_t, 3> words = {Word('A', 'B', 'C', 'D'), Word('E', 'F', 'G', 'H'),
                                             Word('I', 'J', 'K', 'L')};
  struct Case {
    std::size_t length;
    int nwords;
    std::string text;
  } cases[] = {
      {5, 3, "ABCDE"},                              // two words used, only E of the second
      {4, 3, "ABCD"},          {8, 1, "ABCD    "},  // fewer words than the text needs: rest blank
      {12, 3, "ABCDEFGHIJKL"}, {14, 3, "ABCDEFGHIJKL  "}, {3, 0, "   "},
  };
  for (const Case& c : cases) {
    std::string text(c.length, '?');
    WRDCHR(text, words, c.nwords);
    EXPECT_EQ(text, c.text) << c.length << " " << c.nwords;
  }
  // Round trip at each length across a word boundary.
  for (const std::string s : {"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEFGHI"}) {
    std::array<std::int32_t, 3> w{};
    CHRWRD(w, s, static_cast<int>((s.size() - 1) / 4 + 1));
    std::string back(s.size(), '?');
    WRDCHR(back, w, 3);
    EXPECT_EQ(back, s);
  }
}

}  // namespace
}  // namespace korvel
