// Fixed-length blank-padded texts, the text type of the computational code.
//
// A Chars<N> always holds exactly N characters, blank-initialised. Assigning
// a shorter text pads it with blanks, a longer one is cut at N. It converts to
// std::string_view (input text) and std::span<char> (output text), so a
// routine taking either accepts it directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvel {

// Length of a blank-padded text without its trailing blanks and NULs.
// Run time skips the padding eight characters at a time first: a word whose
// every byte is a blank or a NUL is unchanged by setting the blank's bit
// in each byte.
constexpr std::size_t PaddedLength(std::string_view text) {
  std::size_t n = text.size();
  if (!std::is_constant_evaluated()) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    while (n >= sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + n - sizeof word, sizeof word);
      if ((word | kBlanks) != kBlanks) break;
      n -= sizeof word;
    }
  }
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return n;
}

// The text without trailing blanks and NULs.
constexpr std::string_view PaddedTrim(std::string_view text) { return text.substr(0, PaddedLength(text)); }

// Copies `text` into `area`, padding with blanks or cutting at the area's size.
// Returns true when the text had to be cut.
inline bool PadInto(std::span<char> area, std::string_view text) {
  const std::size_t n = std::min(area.size(), text.size());
  std::copy_n(text.data(), n, area.data());
  std::fill(area.begin() + static_cast<std::ptrdiff_t>(n), area.end(), ' ');
  return text.size() > area.size();
}

template <std::size_t N>
class Chars {
 public:
  constexpr Chars() { data_.fill(' '); }
  constexpr Chars(std::string_view text) { assign(text); }  // NOLINT: implicit by design
  constexpr Chars(const char* text) : Chars(std::string_view(text)) {}

  constexpr Chars& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  constexpr Chars& operator=(const char* text) { return *this = std::string_view(text); }

  // Pads or cuts; returns true when the text was cut.
  constexpr bool assign(std::string_view text) {
    const std::size_t n = std::min(N, text.size());
    if (std::is_constant_evaluated()) {
      for (std::size_t i = 0; i < n; ++i) data_[i] = text[i];
      for (std::size_t i = n; i < N; ++i) data_[i] = ' ';
    } else {
      // A byte loop here cannot become one copy (the text may lie in the
      // area), and texts are assigned all through the computational code.
      if (n > 0) std::memmove(data_.data(), text.data(), n);
      std::memset(data_.data() + n, ' ', N - n);
    }
    return text.size() > N;
  }

  static constexpr std::size_t size() { return N; }
  constexpr char* data() { return data_.data(); }
  constexpr const char* data() const { return data_.data(); }
  constexpr char& operator[](std::size_t i) { return data_[i]; }
  constexpr char operator[](std::size_t i) const { return data_[i]; }

  constexpr std::string_view view() const { return {data_.data(), N}; }
  constexpr std::string_view trimmed() const { return PaddedTrim(view()); }
  std::string str() const { return std::string(trimmed()); }

  constexpr operator std::string_view() const { return view(); }      // NOLINT
  constexpr operator std::span<char>() { return {data_.data(), N}; }  // NOLINT
  constexpr std::span<char> span() { return {data_.data(), N}; }

  // Comparison after padding: trailing blanks and NULs do not count.
  friend constexpr bool operator==(const Chars& a, std::string_view b) { return a.trimmed() == PaddedTrim(b); }

 private:
  // Every constructor writes all N characters, so none is zeroed first.
  std::array<char, N> data_;
};

}  // namespace korvel
