// Reading helpers shared by the tests on hand-laid and on built results
// files: text items packed into a record's words, the two text descriptions
// both kinds of file start with, and the element reference options of the
// same "GELREF1" record.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resfile/records/gtxt.h"
#include "resfile/records/toolkit_read.h"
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
    const std::uint32_t first =
        (std::uint32_t{c[0]} << 24) | (std::uint32_t{c[1]} << 16) | (std::uint32_t{c[2]} << 8) | std::uint32_t{c[3]};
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

// "GELREF1" of element 1 holds MATNO 7, FIXNO 5, ECCNO 0 and the per-node
// lists GEONO 11 12 13 and TRANSNO 21 22 23 (element 1 has three nodes):
// what VKTGF1 gives for each, ECCNO 0 giving no value.
inline void ExpectElementReferenceOptions() {
  std::array<std::int32_t, 3> v{};
  std::int32_t nval = 0, istat = 0;
  VKTGF1("MATNO", 1, 3, nval, v, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(nval, 1);
  EXPECT_EQ(v[0], 7);
  VKTGF1("ECCNO", 0, 0, nval, v, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(nval, 0);
  VKTGF1("FIXNO", 0, 3, nval, v, istat);
  EXPECT_EQ(v[0], 5);
  VKTGF1("TRANSNO", 0, 3, nval, v, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::array<std::int32_t, 3>{21, 22, 23}), v);
  VKTGF1("GEONO", 0, 2, nval, v, istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(nval, 2);
  EXPECT_EQ(v[0], 11);
}

}  // namespace korvel::records2test
