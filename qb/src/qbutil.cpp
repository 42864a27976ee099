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
  for (size_t w = 0; w < whole; ++w) {
    uint32_t v = 0;
    std::memcpy(&v, text.data() + 4 * w, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    words[w] = static_cast<int32_t>(v & 0x7F7F7F7Fu);
  }
  size_t w = whole;
  if (w < words.size() && 4 * w < text.size()) {
    uint32_t v = 0;
    for (size_t b = 0; b < 4; ++b) {
      const size_t i = 4 * w + b;
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
      v = (v << 8) | (c & 0x7Fu);
    }
    words[w++] = static_cast<int32_t>(v);
  }
  for (; w < words.size(); ++w) words[w] = 0x20202020;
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
