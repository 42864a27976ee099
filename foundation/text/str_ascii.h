// ASCII character helpers shared by the text routines. They never consult the
// locale, so case folding and white space are the same on every machine.
#pragma once

#include <string>
#include <string_view>

namespace korvel::str_detail {

constexpr char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsDigitAscii(char c) { return c >= '0' && c <= '9'; }
// Blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsSpaceAscii(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool EqualNoCase(char a, char b) { return ToUpperAscii(a) == ToUpperAscii(b); }

constexpr bool AllSpace(std::string_view s) {
  for (char c : s)
    if (!IsSpaceAscii(c)) return false;
  return true;
}

}  // namespace korvel::str_detail

namespace korvel {

// The text with its ASCII letters in upper case.
inline std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = str_detail::ToUpperAscii(c);
  return out;
}

}  // namespace korvel
