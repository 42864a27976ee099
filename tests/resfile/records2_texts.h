// Text records as the tests lay them out and read them back: text items
// packed into a record's words, and the two text descriptions that the
// hand-laid and the built files both start with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resfile/records/gtxt.h"
#include "resfile/storage/storage.h"

namespace korvel::records2test {

// A text item as the record's words, one float per 4-byte word; on a
// big-endian file in its 8-byte words (the header as an 8-byte integer, then
// four characters and four blanks a word), as the builder writes singles.
inline void AppendText(std::vector<float>& rec, std::string text, bool bigEndian = false) {
  std::array<std::int32_t, 21> words{};
  std::int64_t nchar = 0, nw = 0;
  CNVT02(std::span<char>(text.data(), text.size()), nchar, words, nw, 1);
  if (!bigEndian) {
    for (std::int64_t k = 0; k < nw; ++k) rec.push_back(std::bit_cast<float>(words[static_cast<std::size_t>(k)]));
    return;
  }
  rec.push_back(std::bit_cast<float>(std::int32_t{0}));
  rec.push_back(std::bit_cast<float>(words[0]));
  for (std::int64_t k = 1; k < nw; ++k) {
    unsigned char c[4];
    std::memcpy(c, &words[static_cast<std::size_t>(k)], 4);
    // The builder writes a single's value most significant byte first.
    const std::uint32_t first = (std::uint32_t{c[0]} << 24) | (std::uint32_t{c[1]} << 16) |
                                (std::uint32_t{c[2]} << 8) | std::uint32_t{c[3]};
    rec.push_back(std::bit_cast<float>(first));
    rec.push_back(std::bit_cast<float>(0x20202020u));
  }
}

// Line I of three 10-character lines.
inline std::string TextLine(const std::array<char, 30>& text, int i) { return std::string(text.data() + 10 * i, 10); }

// TDNODE 1 is a description of one text line "ABCDE" (text code 105),
// TDNODE 2 one of the name "NODE NAME 12" alone (name code 112): read both
// and check what comes back, the unused line blanked.
inline void ExpectNameAndTextDescriptions(std::array<char, 12>& tname, std::array<char, 30>& text) {
  std::int32_t nname = 0, nline = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1}, two = {2};
  GTXT73("TDNODE", one, 1, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nname, 0);
  EXPECT_EQ(nline, 1);
  EXPECT_EQ(TextLine(text, 0), "ABCDE     ");
  text.fill('#');
  GTXT73("TDNODE", two, 1, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nname, 1);
  EXPECT_EQ(std::string(tname.data(), 12), "NODE NAME 12");
  EXPECT_EQ(nline, 0);
  EXPECT_EQ(TextLine(text, 0), std::string(10, ' '));
}

}  // namespace korvel::records2test
