// Messages of a run compared regardless of where the message module broke
// their lines.
#pragma once

#include <string>
#include <string_view>

namespace korvel::fatiguetest {

// TEXT with its line breaks, the star columns of issued lines and runs of
// blanks each made one blank, so that a message reads as one line
// wherever the message module broke it.
inline std::string Flat(std::string_view text) {
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (c == '\n' || c == ' ' || (c == '*' && (lineStart || blank))) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace korvel::fatiguetest
