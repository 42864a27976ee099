// Small helpers of the database library: texts packed in words, integer
// fields and time stamps.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

#include "foundation/text/packing.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/files.h"
#include "qb/src/qbint.h"

namespace korvel::qb {

void PackText(std::span<int32_t> words, std::string_view text) {
  // Packed as CHRWRD packs it, here without the call (every field name and
  // text value passes): the words that four characters of the text fill
  // four characters at a time (7 bits each, the first in the high byte),
  // then the word the text ends in, blank-padded, then words of blanks.
  const size_t whole = std::min(words.size(), text.size() / 4);
  const char* const from = text.data();
  int32_t* const to = words.data();
  size_t w = 0;
  // Two words from eight characters at a time: swapping the eight bytes
  // and then the two halves puts each word's first character in its high
  // byte with the first word first.
  for (; w + 2 <= whole; w += 2) {
    uint64_t v = 0;
    std::memcpy(&v, from + 4 * w, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = std::rotr(__builtin_bswap64(v), 32);
    v &= 0x7F7F7F7F7F7F7F7Full;
    std::memcpy(to + w, &v, sizeof v);
  }
  const auto one = [&](const char* four) {
    uint32_t v = 0;
    std::memcpy(&v, four, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    to[w++] = static_cast<int32_t>(v & 0x7F7F7F7Fu);
  };
  if (w < whole) one(from + 4 * w);
  if (w < words.size() && 4 * w < text.size()) {
    // The one to three characters left, then blanks.
    std::array<char, 4> last{' ', ' ', ' ', ' '};
    const size_t left = text.size() - 4 * w;
    last[0] = from[4 * w];
    if (left > 1) last[1] = from[4 * w + 1];
    if (left > 2) last[2] = from[4 * w + 2];
    one(last.data());
  }
  std::fill(to + w, to + words.size(), 0x20202020);
}

void UnpackText(std::span<char> text, std::span<const int32_t> words) {
  WRDCHR(text, words, static_cast<int>(words.size()));
}

std::string UnpackString(std::span<const int32_t> words, size_t length) {
  std::string text(length, ' ');
  UnpackText(text, words);
  return text;
}

void IntField(std::span<char> text, int first, int last, int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) {
    // Too wide for any field of a report.
    if (first >= 1 && last >= first && static_cast<size_t>(last) <= text.size()) {
      std::fill(text.begin() + (first - 1), text.begin() + last, '*');
    }
    return;
  }
  INTFLD(text, first, last, static_cast<int32_t>(value));
}

std::string StampNow() {
  // The 11-character date DD-MON-YYYY without its 8th and 9th characters
  // (the century), a blank, and the time HH:MM:SS.
  std::array<char, 11> date{};
  std::array<char, 8> time{};
  DATTXT(date);
  TIMTXT(time);
  std::string stamp(date.data(), 7);
  stamp.append(date.data() + 9, 2);
  stamp += ' ';
  stamp.append(time.data(), time.size());
  return stamp;
}

void StampInto(int64_t i) {
  std::span<int32_t> words = Words(i, 5);
  if (words.empty()) return;
  PackText(words, StampNow());
}

}  // namespace korvel::qb
