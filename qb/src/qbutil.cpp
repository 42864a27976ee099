// Small helpers of the database library: texts packed in words, integer
// fields and time stamps.
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>

#include "qb/src/qbint.h"

namespace korvel::qb {

void PackText(std::span<int32_t> words, std::string_view text) {
  for (size_t w = 0; w < words.size(); ++w) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const size_t i = 4 * w + k;
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) & 0x7F : ' ';
      v = (v << 8) | c;
    }
    words[w] = static_cast<int32_t>(v);
  }
}

void UnpackText(std::span<char> text, std::span<const int32_t> words) {
  std::fill(text.begin(), text.end(), ' ');
  const size_t n = std::min(words.size(), (text.size() + 3) / 4);
  for (size_t w = 0; w < n; ++w) {
    const uint32_t v = static_cast<uint32_t>(words[w]);
    for (size_t k = 0; k < 4; ++k) {
      const size_t i = 4 * w + k;
      if (i < text.size()) text[i] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
    }
  }
}

std::string UnpackString(std::span<const int32_t> words, size_t length) {
  std::string text(length, ' ');
  UnpackText(text, words);
  return text;
}

void IntField(std::span<char> text, int first, int last, int64_t value) {
  if (first < 1 || last < first || static_cast<size_t>(last) > text.size()) return;
  const size_t width = static_cast<size_t>(last - first + 1);
  const std::string digits = std::to_string(value);
  char* at = text.data() + (first - 1);
  if (digits.size() > width) {
    std::fill(at, at + width, '*');
    return;
  }
  std::fill(at, at + width, ' ');
  std::copy(digits.begin(), digits.end(), at + (width - digits.size()));
}

std::string StampNow() {
  static constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &now);
#else
  localtime_r(&now, &t);
#endif
  // The 11-character date DD-MON-YYYY without its 8th and 9th characters
  // (the century), a blank, and the time HH:MM:SS.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%s-%02d %02d:%02d:%02d", t.tm_mday, kMonths[t.tm_mon % 12],
                (t.tm_year + 1900) % 100, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

void StampInto(int64_t i) {
  std::span<int32_t> words = Words(i, 5);
  if (words.empty()) return;
  PackText(words, StampNow());
}

}  // namespace korvel::qb
