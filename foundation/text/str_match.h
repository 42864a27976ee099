// Matching over a sequence of texts, shared by the text vectors and lists.
#pragma once

#include <algorithm>
#include <span>

#include "foundation/text/str.h"

namespace korvel::str_detail {

// The text of an element that is a text itself.
struct TheText {
  const std::string& operator()(const std::string& text) const { return text; }
};

// Index of the text that input names (StrAbbrevMatch): two exact matches give
// -1 at once, one exact match wins over abbreviations, then exactly one
// abbreviation gives its index, several give -1, none gives -2. TEXT_OF gives
// the text of an element (the element itself by default).
template <typename Texts, typename TextOf = TheText>
int AbbrevFind(const Texts& texts, StrArg input, TextOf textOf = {}) {
  int exact = -1;
  int abbrev = -1;
  int abbrevCount = 0;
  int i = 0;
  for (const auto& element : texts) {
    const int m = StrAbbrevMatch(textOf(element), input);
    if (m == -1) {
      if (exact >= 0) return -1;
      exact = i;
    } else if (m != 0) {
      abbrev = i;
      ++abbrevCount;
    }
    ++i;
  }
  if (exact >= 0) return exact;
  if (abbrevCount == 1) return abbrev;
  return abbrevCount > 1 ? -1 : -2;
}

// Sets flags[i] to 1 for each text that matches pattern; returns the count.
template <typename Texts>
int WildMatchAll(StrArg pattern, const Texts& texts, std::span<int> flags, bool exactCase) {
  int count = 0;
  std::size_t i = 0;
  for (const std::string& text : texts) {
    if (i >= flags.size()) break;
    if (StrWildMatch(pattern, text, exactCase)) {
      flags[i] = 1;
      ++count;
    }
    ++i;
  }
  return count;
}

}  // namespace korvel::str_detail
