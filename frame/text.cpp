// Text routines for names and labels.
#include "frame/text.h"

#include <algorithm>

#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/paths_text.h"
#include "ui/xs.h"

namespace korvel {

// Fetches, justifies and joins texts in spans the caller owns. The number formatting is left to
// ITOCHR and RTOCHR, with widths kept within the buffer being written.
void YGRTXT(std::string_view KEY, std::span<char> VALUE, int& STATUS) {
  XSGTXT(KEY, VALUE, STATUS);
  STRMOD(VALUE, "Right");
}

void YXLADJ(std::span<char> TEXT) {
  const std::string_view text(TEXT.data(), TEXT.size());
  // Positions count from 1 and 0 means no text: "  AB" gives last 4 and first 3, so two characters
  // are taken from offset 2.
  const int last = LSTNBL(text);
  if (last == 0) return;
  const int first = BEGNBL(text);
  // The span goes through a buffer of 132 characters, which cuts it.
  Chars<132> buffer(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
  PadInto(TEXT, buffer.view());
}

void YXRADJ(int IVAL, std::span<char> TEXT, int WIDTH) {
  const int width = std::clamp(WIDTH, 0, static_cast<int>(TEXT.size()));
  int used = 0;
  ITOCHR(IVAL, "Right", TEXT, width, used);
}

void YXFNUM(std::string_view WORDS, float VALUE, std::span<char> LABEL) {
  std::fill(LABEL.begin(), LABEL.end(), ' ');
  // CHRPUT moves pos forward, so each piece follows the one before. The loop ends at the first
  // word number that CHRITM cannot deliver.
  int pos = 0;
  for (int k = 1;; ++k) {
    Chars<16> word;
    int status = 0;
    CHRITM(WORDS, k, " ", word, status);
    if (status != 0) break;
    if (k > 1) CHRPUT(LABEL, pos, 0, "-", 1);
    CHRPUT(LABEL, pos, 0, word.view(), LENTRM(word.view()));
  }
  if (LABEL.size() <= WORDS.size()) return;
  CHRPUT(LABEL, pos, 0, "-", 1);
  Chars<30> number;
  int used = 0;
  RTOCHR(VALUE, "Left", "(F6.4)", 0, number, 30, used);
  CHRPUT(LABEL, pos, 0, number.view(), used);
}

}  // namespace korvel
