/*
 * Converts numbers to and from text, and edits, matches and splits texts held in fixed,
 * blank-filled buffers. Numbers going out are first written to a small local area by the format
 * engine, then stripped or tidied, and Place puts the result into the caller's text. Numbers
 * coming in share TextToReal, and the integer reader goes through the double one. Routines that
 * append find the current end with LSTNBL on each call, so the buffer's own content is the only
 * state carried from one call to the next. Positions handed out are 1-based, while indexes inside
 * are 0-based, so an LSTNBL result serves directly as the index just behind the last character.
 */
#include "foundation/text/padded.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "foundation/text/format.h"
#include "foundation/text/str.h"

namespace korvel {
namespace {

// NUL counts as blank here, so a buffer that was only zero-initialised has no significant part. A
// tab is significant.
bool Significant(char c) { return c != ' ' && c != '\0'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string_view View(std::span<char> s) { return {s.data(), s.size()}; }

// Places `value` (length n) into text by the justification letter:
// 'C' centred and 'R' right-justified in ltext columns (lout = ltext),
// otherwise at position 1 (lout = n). The rest of text is blank. A result
// longer than its columns is shown as "*" rather than cut.
void Place(std::string_view value, char just, std::span<char> text, int ltext, int& lout) {
  // The text is blanked before the value is copied, so value must not view the same storage as
  // text.
  std::fill(text.begin(), text.end(), ' ');
  const int size = static_cast<int>(text.size());
  const int cols = std::clamp(ltext, 0, size);
  const int n = static_cast<int>(value.size());
  if (just == 'C' || just == 'R') {
    lout = cols;
    if (n > cols) {
      std::fill_n(text.begin(), cols, '*');
      return;
    }
    // An odd spare blank goes behind the value when centring: 3 characters in 8 columns get 5 / 2
    // = 2 blanks in front and 3 behind.
    const int front = just == 'C' ? (cols - n) / 2 : cols - n;
    std::copy(value.begin(), value.end(), text.begin() + front);
    return;
  }
  // Without justification ltext plays no part; the whole text is the limit.
  if (n > size) {
    std::fill(text.begin(), text.end(), '*');
    lout = size;
    return;
  }
  std::copy(value.begin(), value.end(), text.begin());
  lout = n;
}

// Unlike Place, this leaves the characters behind the stars as they were, and lout receives ltext
// itself rather than the clamped column count.
void FillStars(std::span<char> text, int ltext, int& lout) {
  const int cols = std::clamp(ltext, 0, static_cast<int>(text.size()));
  std::fill_n(text.begin(), cols, '*');
  lout = ltext;
}

// Writes x with the format text into a working area of `width` characters;
// false when the write fails (bad format, more than one record, too wide).
template <class T>
bool WriteWithFormat(std::string_view form, T x, char* area, int width, std::string_view& out) {
  int status = 0;
  const Format f = Format::Compile(form, status);
  if (status != kFormatOk) return false;
  std::size_t length = 0;
  const FormatValue values[] = {FormatValue(x)};
  if (FormatWrite(f, std::span<char>(area, static_cast<std::size_t>(width)), values, length) != kFormatOk) return false;
  const std::string_view written(area, length);
  if (written.find('\n') != std::string_view::npos) return false;
  out = written;
  return true;
}

// The significant part: without leading and trailing blanks and NULs.
std::string_view Strip(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && !Significant(s[b])) ++b;
  std::size_t e = s.size();
  while (e > b && !Significant(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Tidies a number written by the general form: the integer part, the point
// and one decimal, further decimals up to the last nonzero one, then the
// exponent part (from the exponent letter, or from the sign of a
// three-digit exponent that has no letter), without a zero exponent. The
// number ends at its first blank.
std::size_t Tidy(std::string_view s, bool doubleLetter, char* out) {
  // Needs room in out for the whole number; the result is never longer than that. "1.250000E+05"
  // becomes "1.25E+05", and "1.500000E+00" becomes "1.5" because the zero exponent is dropped.
  std::size_t b = 0;
  while (b < s.size() && !Significant(s[b])) ++b;
  std::size_t e = b;
  while (e < s.size() && s[e] != ' ') ++e;
  const std::string_view num = s.substr(b, e - b);
  const std::size_t point = num.find('.');
  // A field of stars has no point and is copied unchanged.
  if (point == std::string_view::npos) {
    std::memcpy(out, num.data(), num.size());
    return num.size();
  }
  // Where the exponent begins.
  std::size_t ex = num.size();
  for (std::size_t i = point + 1; i < num.size(); ++i) {
    const char c = num[i];
    if (c == 'E' || (doubleLetter && c == 'D') || c == '+' || c == '-') {
      ex = i;
      break;
    }
  }
  // The limit ex covers a point followed directly by the exponent, where there is no decimal to
  // keep.
  std::size_t keep = std::min(point + 2, ex);  // point and one decimal
  // Each nonzero decimal moves keep just behind itself, so zeros between nonzero decimals stay and
  // only trailing ones are cut.
  for (std::size_t i = keep; i < ex; ++i) {
    if (num[i] != '0') keep = i + 1;
  }
  std::size_t n = 0;
  std::memcpy(out, num.data(), keep);
  n = keep;
  std::string_view exponent = num.substr(ex);
  if (exponent == "E+00" || (doubleLetter && exponent == "D+00")) exponent = {};
  std::memcpy(out + n, exponent.data(), exponent.size());
  return n + exponent.size();
}

// Chooses the written form, then justifies it. Both area and tidy are declared outside the
// branches because result views one of them until Place has copied it. With x = 123.456, 6 digits
// and a text of 12, the pretty form uses w = 16, the engine writes 123.456 with blanks around it,
// and Tidy returns "123.456".
template <class T>
void RealToText(T x, std::string_view just, std::string_view form, int ndig, std::span<char> text, int ltext,
                int& lout) {
  constexpr bool kSingle = sizeof(T) == sizeof(float);
  constexpr int kArea = kSingle ? 24 : 30;
  char area[kArea];
  std::string_view written;
  char tidy[kArea + 8];
  std::string_view result;
  const char j = just.empty() ? ' ' : just[0];
  if (!form.empty() && form[0] == '(') {
    if (!WriteWithFormat(form, x, area, kArea, written)) {
      FillStars(text, ltext, lout);
      return;
    }
    result = Strip(written);
  } else if (!form.empty() && form[0] == 'P') {
    int d = ndig == 0 ? (kSingle ? 6 : 11) : ndig;
    if (d > 34) d = 35;
    const double a = std::fabs(static_cast<double>(x));
    const bool negative = x < 0;
    const int length = static_cast<int>(text.size());
    int w;
    // Digit, point and a four-character exponent take 6 places, and a minus sign one more; what
    // remains of the width limits the decimals.
    auto exponentForm = [&]() {
      w = std::min(length, kArea);
      const int most = w - (negative ? 7 : 6);
      if (d > most) d = most;
    };
    // Outside 0.1 to 10**d the general form switches to an exponent, which needs the other split
    // of the width. Zero is kept out of this test because it is below 0.1 yet needs no exponent.
    if (x != 0 && (a < 0.1 || a > std::pow(10.0, d))) {
      exponentForm();
    } else {
      // The general form ends a number without exponent in four blanks. The field is widened by
      // these, and by one for a minus sign, so that they don't use up the text's own columns; Tidy
      // stops at the first blank and drops them.
      const int overhead = negative ? 5 : 4;
      w = std::min(length + overhead, kArea);
      if (d > w - overhead) d = w - overhead;
      // Cutting d can leave too few digits for the integer part, so the range is tested again. For
      // 1234567890 with d = 11 and a text of 8, d falls to 8, 10**8 is too small, and the exponent
      // form takes over with w = 8 and d = 2.
      if (std::pow(10.0, d) < a) exponentForm();
    }
    if (d < 0) d = 0;
    // The general form 1PGw.d in the first w columns of the working area.
    if (w < 1 ||
        WriteRealField(std::span<char>(area, static_cast<std::size_t>(w)), x, RealEdit{'G', d, 0, 1}) > kFieldStars) {
      FillStars(text, ltext, lout);
      return;
    }
    // A field of stars also gets here, since only statuses above kFieldStars count as failure.
    written = std::string_view(area, static_cast<std::size_t>(w));
    result = std::string_view(tidy, Tidy(written, !kSingle, tidy));
  } else {
    // A form that starts with neither "(" nor "P" yields a blank text and length 0, without an
    // error sign.
    std::fill(text.begin(), text.end(), ' ');
    lout = 0;
    return;
  }
  Place(result, j, text, ltext, lout);
}

template <class T>
T TextToReal(std::string_view text, int& istat) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  istat = 0;
  // A blank text is a valid zero, with istat 0.
  if (n == 0) return 0;
  const std::string_view s = text.substr(0, n);
  // This test has to come before the read, so that a text such as "-" or "." gives -3 and not
  // whatever the reader makes of it.
  if (std::none_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    istat = -3;
    return 0;
  }
  T value = 0;
  const int st = ReadRealField(s, value, 0, 0);
  if (st != kFormatOk) {
    istat = st;
    return 0;
  }
  return value;
}

}  // namespace

int LSTNBL(std::string_view text) { return static_cast<int>(PaddedLength(text)); }

int BEGNBL(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Significant(text[i])) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(text.size()) + 1;
}

void STRMOD(std::span<char> text, std::string_view mode) {
  const char m1 = mode.size() > 0 ? Upper(mode[0]) : ' ';
  const char m2 = mode.size() > 1 ? Upper(mode[1]) : ' ';
  const std::string_view s = View(text);
  const int first = BEGNBL(s);  // 1-based
  const int last = LSTNBL(s);
  const int size = static_cast<int>(text.size());
  // Requires front plus the significant length to stay within the text. Source and target may
  // overlap, hence memmove, and the blanks are filled in only after the move so they can't
  // overwrite characters still to be moved.
  auto justify = [&](int front) {  // significant part moved to position front + 1
    if (last == 0) return;
    const int n = last - first + 1;
    std::memmove(text.data() + front, text.data() + first - 1, static_cast<std::size_t>(n));
    std::fill(text.begin(), text.begin() + front, ' ');
    std::fill(text.begin() + front + n, text.end(), ' ');
  };
  if (m1 == 'U') {
    for (char& c : text) c = Upper(c);
  } else if (m1 == 'L' && m2 == 'O') {
    for (char& c : text) c = Lower(c);
  } else if (m1 == 'I') {
    // A text that already has a lower-case letter is taken as it is. Otherwise each capital not
    // preceded by a blank is lowered: "HELLO WORLD" becomes "Hello World", but "A-B" becomes
    // "A-b".
    if (std::any_of(text.begin(), text.end(), IsLowerLetter)) return;
    for (int i = 1; i < size; ++i) {
      if (IsUpperLetter(text[i]) && text[i - 1] != ' ') text[i] = Lower(text[i]);
    }
  } else if (m1 == 'L' && m2 == 'E') {
    justify(0);
  } else if (m1 == 'R') {
    if (last > 0) justify(size - (last - first + 1));
  } else if (m1 == 'C') {
    if (last == 0) return;
    const int spare = size - (last - first + 1);
    int front = spare / 2;
    // The seventh character of the mode tells "CenterL" from "Center"; with 5 spare blanks it
    // raises front from 2 to 3.
    if (spare % 2 == 1 && mode.size() >= 7 && (mode[6] == 'L' || mode[6] == 'l')) ++front;
    justify(front);
  } else if ((m1 == '+' || m1 == '-') && (m2 == 'H' || m2 == 'T')) {
    if (m1 == '+' && m2 == 'T') return;
    const char from = m1 == '+' ? ' ' : (m2 == 'H' ? '-' : '\t');
    const char to = m1 == '+' ? '-' : ' ';
    // The first and last significant characters are never changed: "-H" turns "-A-B-" into "-A
    // B-". As first is 1-based, it is already the index of the character after the first.
    for (int i = first; i < last - 1; ++i) {  // between first and last (0-based first..last-1)
      if (text[i] == from) text[i] = to;
    }
  } else if (m1 == 'X' && m2 == ':') {
    std::string_view remove = mode.substr(2);
    const std::string_view trimmed = PaddedTrim(remove);
    // A list consisting only of blanks is used untrimmed, so that "X: " can remove blanks.
    if (!trimmed.empty()) remove = trimmed;
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Compacts in place; out never runs ahead of i, so no unread character is overwritten.
      if (remove.find(text[i]) == std::string_view::npos) text[out++] = text[i];
    }
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(out), text.end(), ' ');
  }
}

namespace detail {

// Walks key and item together until one of them ends or they differ. For "SO-CU" against
// "SORT-CURVE", the hyphen meets "R", the item skips to just behind its own hyphen, and "CU" then
// ends the key. The item comes through a callback so that lists of different element types share
// this code.
int KeyMatch(std::string_view key, int count, std::string_view (*item)(const void*, int), const void* list) {
  const int n = LSTNBL(key);
  int matches = 0, found = 0;
  for (int j = 0; j < count; ++j) {
    const std::string_view it = item(list, j);
    const int m = LSTNBL(it);
    bool exact = n == m;
    bool match = false;
    int ik = 0, ii = 0;
    while (true) {
      const char ck = ik < n ? Upper(key[ik]) : ' ';
      const char ci = ii < m ? Upper(it[ii]) : ' ';
      if (ck == ci) {
        // Either text may end first, so a key longer than the item also matches: "SORTED" is
        // accepted for "SORT", though not as exact.
        if (ik + 1 >= n || ii + 1 >= m) {
          match = true;
          break;
        }
        ++ik;
        ++ii;
        continue;
      }
      exact = false;
      if (ck != '-') break;
      // Skip in the item to its next hyphen; a blank or the end first means no match.
      int h = ii;
      while (h < m && it[h] != '-' && it[h] != ' ') ++h;
      if (h >= m || it[h] != '-') break;
      ii = h + 1;
      ++ik;
    }
    if (!match) continue;
    // An exact match wins at once, even after several abbreviation matches, so a keyword that is
    // the start of another one can still be selected.
    if (exact) return j + 1;
    ++matches;
    found = j + 1;
  }
  return matches == 1 ? found : -matches;
}

}  // namespace detail

int KEYMAT(std::string_view key, std::span<const std::string_view> list, int n) {
  return detail::KeyMatch(
      key, n < 0 ? 0 : std::min(n, static_cast<int>(list.size())),
      [](const void* p, int i) { return static_cast<const std::string_view*>(p)[i]; }, list.data());
}

void RTOCHR(float x, std::string_view just, std::string_view form, int ndig, std::span<char> text, int ltext,
            int& lout) {
  RealToText<float>(x, just, form, ndig, text, ltext, lout);
}

void DTOCHR(double x, std::string_view just, std::string_view form, int ndig, std::span<char> text, int ltext,
            int& lout) {
  RealToText<double>(x, just, form, ndig, text, ltext, lout);
}

void ITOCHR(std::int32_t ival, std::string_view just, std::span<char> text, int ltext, int& lout) {
  char area[20];
  // The field is wider than the longest value, "-2147483648" with 11 characters, so stars can only
  // come from the caller's columns.
  WriteIntField(area, ival);
  const std::string_view value = Strip(std::string_view(area, sizeof area));
  const char j = just.empty() ? ' ' : just[0];
  if (j != 'Z') {
    Place(value, j, text, ltext, lout);
    return;
  }
  // Zero-filled: digits right-justified, "0" in front, "-" in column 1.
  std::fill(text.begin(), text.end(), ' ');
  const int cols = std::clamp(ltext, 0, static_cast<int>(text.size()));
  lout = cols;
  const int n = static_cast<int>(value.size());
  if (n > cols) {
    std::fill_n(text.begin(), cols, '*');
    return;
  }
  std::fill_n(text.begin(), cols, '0');
  std::copy(value.begin(), value.end(), text.begin() + (cols - n));
  if (ival < 0) {
    // The copied minus sign is replaced by "0" before column 1 is set: -42 in 6 columns goes from
    // "000-42" to "-00042". The order matters when the value fills all columns, because both
    // writes then hit column 1.
    text[static_cast<std::size_t>(cols - n)] = '0';
    text[0] = '-';
  }
}

float CHRTOR(std::string_view text, int& istat) { return TextToReal<float>(text, istat); }

double CHRTOD(std::string_view text, int& istat) { return TextToReal<double>(text, istat); }

std::int32_t CHRTOI(std::string_view text, int& istat) {
  // A double holds every 32-bit integer exactly, so reading through it loses nothing and also
  // accepts points and exponents.
  const double v = CHRTOD(text, istat);
  if (istat != 0) return 0;
  constexpr double kMax = 2147483647.0;
  // NaN would pass the magnitude test below, and converting it to an integer is undefined.
  if (std::isnan(v)) {
    istat = kFormatInputError;
    return 0;
  }
  // The limit is symmetric, so -2147483648 is also reported as -1 and returned as -2147483647. It
  // is tested before the fraction: "2147483647.5" gives -1, while "3.7" gives 3 with -2.
  if (std::fabs(v) > kMax) {
    istat = -1;
    return v < 0 ? -2147483647 : 2147483647;
  }
  const double t = std::trunc(v);
  istat = t != v ? -2 : 0;
  return static_cast<std::int32_t>(t);
}

void CHRAPP(std::span<char> text, std::string_view mode, int nblank, std::string_view add, int lmax, int& lneed) {
  // The mode is compared with its case; with any other word lneed stays unset as well.
  if (PaddedTrim(mode) != "Append") return;
  const int start = LSTNBL(View(text)) + std::max(nblank, 0);  // 0-based start of ADD
  const int n = LSTNBL(add);
  // Set even when the text doesn't fit and is left unchanged, so the caller can see the length
  // required. "AB" with one blank and "XYZ" needs 2 + 1 + 3 = 6.
  lneed = start + n;
  if (lneed > lmax || lneed > static_cast<int>(text.size())) return;
  PadInto(text.subspan(static_cast<std::size_t>(start)), add.substr(0, static_cast<std::size_t>(n)));
}

void CHRITM(std::string_view text, int n, std::string_view delim, std::span<char> item, int& istat) {
  std::fill(item.begin(), item.end(), ' ');
  istat = 0;
  if (n < 1) {
    istat = -1;
    return;
  }
  // Must be handled before the loop: an empty delimiter would match at every position without
  // moving pos, and the skipping would never end.
  if (delim.empty()) {  // no delimiter: the whole text is the only item
    if (n == 1 && !text.empty()) PadInto(item, text);
    else istat = -1;
    return;
  }
  std::size_t pos = 0;
  // Delimiters in front of an item are skipped as a run, so there are no empty items: in "A,,B"
  // item 2 is "B".
  for (int k = 1;; ++k) {
    while (pos < text.size() && text.substr(pos, delim.size()) == delim) pos += delim.size();
    if (pos >= text.size()) {
      istat = -1;
      return;
    }
    const std::size_t end = text.find(delim, pos);
    if (k == n) {
      PadInto(item, text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
      return;
    }
    if (end == std::string_view::npos) {
      istat = -1;
      return;
    }
    pos = end;
  }
}

void CHRPUT(std::span<char> text, int& ipos, int nblank, std::string_view add, int ladd) {
  const int size = static_cast<int>(text.size());
  const int from = std::clamp(ipos, 0, size);
  std::fill(text.begin() + from, text.end(), ' ');
  // ipos counts the characters already used, which makes it the index of the next one. With ipos
  // 3, one blank and two characters, indexes 4 and 5 are written and ipos becomes 6.
  const int at = ipos + nblank;
  for (int i = 0; i < ladd; ++i) {
    const int to = at + i;
    // Characters outside the text are dropped one by one, yet ipos still advances by the full
    // amount and may end up beyond the text.
    if (to < 0 || to >= size) continue;
    text[static_cast<std::size_t>(to)] = i < static_cast<int>(add.size()) ? add[i] : ' ';
  }
  ipos += nblank + ladd;
}

void CHRAIN(std::span<char> text, int nblank, std::int32_t ival) {
  const int start = LSTNBL(View(text)) + std::max(nblank, 0);  // 0-based
  if (start >= static_cast<int>(text.size())) return;
  int lout = 0;
  // "Left" makes Place ignore the column count, hence the 0. A number too long for the remaining
  // space fills that space with "*".
  ITOCHR(ival, "Left", text.subspan(static_cast<std::size_t>(start)), 0, lout);
}

void CHRATX(std::span<char> text, int nblank, std::string_view add) {
  const int start = LSTNBL(View(text)) + std::max(nblank, 0);
  // Nothing is written when no column is left, and the caller isn't told.
  if (start >= static_cast<int>(text.size())) return;
  PadInto(text.subspan(static_cast<std::size_t>(start)), add);
}

bool CHRWLD(std::string_view text, int ltext, std::string_view pattern, int lpat) {
  // Clamping makes a negative length an empty text and an excessive one the whole view.
  const auto cut = [](std::string_view s, int n) {
    return s.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(s.size()))));
  };
  const std::optional<std::string> t = PadToStr(cut(text, ltext));
  const std::optional<std::string> p = PadToStr(cut(pattern, lpat));
  if (!t || !p) return false;  // out of memory
  return StrWildMatch(*p, *t, true);
}

void VERSION_16(std::span<char> name, std::span<char> title, std::span<char> version, std::span<char> text4,
                std::span<char> text5, std::span<char> date) {
  PadInto(name, "TOWLIB");
  PadInto(title, "Text handling routines");
  PadInto(version, "2.5-02");
  PadInto(text4, " ");
  PadInto(text5, " ");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
