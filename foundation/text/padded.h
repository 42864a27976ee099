// Routines on blank-padded texts for the computational code: significant
// length, case and justification, keyword matching, number <-> text
// conversion, appending, items and wildcard matching.
//
// Input texts are std::string_view (their size is the declared length),
// output texts std::span<char> (filled and blank-padded, never written past).
// Positions are 1-based as the callers count them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// Position of the last character that is neither blank nor NUL; 0 when none.
int LSTNBL(std::string_view text);
// Position of the first such character; size + 1 when none.
int BEGNBL(std::string_view text);

// Changes TEXT in place by the mode word: "Upper", "LOwer", "Initial",
// "LEft", "Right", "Center" ("CenterL" puts an odd spare blank in front),
// "+H", "-H", "-T", "X:<characters to remove>". Unknown modes do nothing.
void STRMOD(std::span<char> text, std::string_view mode);

// Index (1-based) of KEY in the N-element keyword list, or minus the number
// of abbreviation matches (0 none, -2 or less ambiguous). Case is ignored;
// a "-" in KEY skips to the next "-" of the item ("SO-CU" matches
// "SORT-CURVE").
int KEYMAT(std::string_view key, std::span<const std::string_view> list, int n);
template <std::size_t L>
int KEYMAT(std::string_view key, std::span<const Chars<L>> list, int n);

// Real to text. FORM "(...)" is a format text, "P..." the "Pretty" form with
// NDIG significant digits (0: 6 for single, 11 for double precision). JUST
// "C" centres and "R" right-justifies in LTEXT columns (LOUT = LTEXT); any
// other JUST puts the result at position 1 (LOUT = its length). A failed
// write fills the first LTEXT characters with "*".
void RTOCHR(float x, std::string_view just, std::string_view form, int ndig, std::span<char> text, int ltext,
            int& lout);
void DTOCHR(double x, std::string_view just, std::string_view form, int ndig, std::span<char> text, int ltext,
            int& lout);
// Integer to text: JUST "C", "R", "Z" (right-justified, zero-filled, "-" in
// column 1) in LTEXT columns; otherwise left at position 1.
void ITOCHR(std::int32_t ival, std::string_view just, std::span<char> text, int ltext, int& lout);

// Text to number. ISTAT: 0 success, -3 no digit at all, a positive read
// error number; CHRTOI also -1 (magnitude above 2147483647, value
// +-2147483647) and -2 (a fraction was cut off).
float CHRTOR(std::string_view text, int& istat);
double CHRTOD(std::string_view text, int& istat);
std::int32_t CHRTOI(std::string_view text, int& istat);

// MODE "Append": writes ADD after TEXT's last significant character and
// NBLANK blanks when its end (LNEED) is within LMAX.
void CHRAPP(std::span<char> text, std::string_view mode, int nblank, std::string_view add, int lmax, int& lneed);
// The N-th item of TEXT between occurrences of DELIM; ISTAT -1 when none.
void CHRITM(std::string_view text, int n, std::string_view delim, std::span<char> item, int& istat);
// Blanks TEXT after IPOS, writes ADD(1:LADD) after NBLANK blanks, advances IPOS.
void CHRPUT(std::span<char> text, int& ipos, int nblank, std::string_view add, int ladd);
// Append an integer / a text after the last significant character and NBLANK blanks.
void CHRAIN(std::span<char> text, int nblank, std::int32_t ival);
void CHRATX(std::span<char> text, int nblank, std::string_view add);

// TEXT(1:LTEXT) matches PATTERN(1:LPAT), trailing blanks removed, case
// significant; "*" any run of characters, "&" exactly one.
bool CHRWLD(std::string_view text, int ltext, std::string_view pattern, int lpat);

// The module's identification.
void VERSION_16(std::span<char> name, std::span<char> title, std::span<char> version, std::span<char> text4,
                std::span<char> text5, std::span<char> date);

// ---------------------------------------------------------------------------

namespace detail {
int KeyMatch(std::string_view key, int n, std::string_view (*item)(const void*, int), const void* list);
}

template <std::size_t L>
int KEYMAT(std::string_view key, std::span<const Chars<L>> list, int n) {
  return detail::KeyMatch(
      key, n < 0 ? 0 : std::min(n, static_cast<int>(list.size())),
      [](const void* p, int i) { return static_cast<const Chars<L>*>(p)[i].view(); }, list.data());
}

}  // namespace korvel
