// Heap texts: copies, trimming, case, quoting, comparisons and matching.
#include "foundation/text/str.h"

#include <algorithm>
#include <new>

#include "foundation/text/str_ascii.h"

namespace korvel {

using str_detail::EqualNoCase;
using str_detail::IsDigitAscii;
using str_detail::IsSpaceAscii;
using str_detail::ToLowerAscii;
using str_detail::ToUpperAscii;

namespace {

// Character i of s, or '\0' past its end, as a NUL-terminated text reads.
char CharAt(std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// Compares the first n characters, stopping where both texts end.
bool PrefixEqual(std::string_view a, std::string_view b, int n, bool exactCase) {
  // A negative n would turn into a huge unsigned count, so it is raised to 0; the loop then never
  // runs and the prefixes count as equal.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)); ++i) {
    const char ca = CharAt(a, i);
    const char cb = CharAt(b, i);
    if (exactCase ? ca != cb : !EqualNoCase(ca, cb)) return false;
    // Here ca and cb already match, so both texts end at i. "abc" against "abc" with n = 10 stops
    // at i = 3, while "abc" against "abcd" fails one line earlier, on '\0' against 'd'.
    if (ca == '\0') return true;
  }
  return true;
}

int IndexOf(std::string_view sub, std::string_view text, bool exactCase) {
  if (sub.size() > text.size()) return -1;
  for (std::size_t i = 0; i + sub.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < sub.size() && (exactCase ? sub[k] == text[i + k] : EqualNoCase(sub[k], text[i + k]))) ++k;
    // An empty sub gets here at once with i = 0 and k = 0, so it is found at offset 0 even in an
    // empty text.
    if (k == sub.size()) return static_cast<int>(i);
  }
  return -1;
}

// back() is undefined on an empty text, hence the test in front of it.
bool EndsInDigit(std::string_view s) { return !s.empty() && IsDigitAscii(s.back()); }

// s widened to length n by blanks inserted in front of its trailing digits.
std::string AlignTrailingNumber(std::string_view s, std::size_t n) {
  std::size_t start = s.size();
  while (start > 0 && IsDigitAscii(s[start - 1])) --start;
  std::string out(s.substr(0, start));
  // n must be at least s.size(), because the difference is unsigned. "A7" widened to 4 becomes
  // "A", two blanks, "7"; a blank sorts below any digit, so it comes before "A123".
  out.append(n - s.size(), ' ');
  out.append(s.substr(start));
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Letters are folded to upper case, so 'a' sorts before '_'. The unsigned type puts bytes
    // above 127 after ASCII whether or not plain char is signed.
    const auto ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // The shorter text is a prefix of the longer one here and sorts first.
  return a.size() < b.size() ? -1 : 1;
}

bool CharsMatch(char p, char t, bool exactCase) { return exactCase ? p == t : EqualNoCase(p, t); }

}  // namespace

// ---------------------------------------------------------------------------
// Copies, concatenation, trimming, case

std::size_t StrLen(StrArg text) { return text.size(); }

std::optional<std::string> StrDup(StrArg text) {
  if (text.is_null()) return std::nullopt;
  return std::string(text.view());
}

std::optional<std::string> StrNDup(StrArg text, int n) {
  if (text.is_null()) return std::nullopt;
  // substr stops at the end of the text by itself, so an n beyond the length copies all of it.
  return std::string(text.view().substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

std::optional<std::string> StrCat(StrArg a, StrArg b) {
  if (a.is_null() && b.is_null()) return std::nullopt;
  // An absent text views as empty, so one missing side adds nothing and needs no branch of its
  // own.
  std::string out(a.view());
  out.append(b.view());
  return out;
}

void StrAppend(std::optional<std::string>& p, StrArg b) {
  if (b.is_null()) return;
  // An absent p starts as an empty text, so appending a present but empty b still turns "none"
  // into "".
  if (!p) p.emplace();
  p->append(b.view());
}

void StrFree(std::optional<std::string>& p) { p.reset(); }

// q is taken by value, so it is complete before the old text goes: StrReplace(p, StrTrim(p))
// works.
void StrReplace(std::optional<std::string>& p, std::optional<std::string> q) { p = std::move(q); }

bool StrIsEmpty(StrArg text) { return text.size() == 0; }

// AllSpace is true for an empty view, which is also what an absent text gives; only the null test
// tells the two apart.
bool StrIsBlank(StrArg text) { return !text.is_null() && str_detail::AllSpace(text.view()); }

std::optional<std::string> StrTrim(StrArg text) {
  std::string_view s = text.view();
  while (!s.empty() && IsSpaceAscii(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpaceAscii(s.back())) s.remove_suffix(1);
  // An absent text arrives here as an empty view too, so this one test covers absent, empty and
  // all-space input.
  if (s.empty()) return std::nullopt;
  return std::string(s);
}

void StrCase(std::optional<std::string>& p, char letter) {
  if (!p) return;
  if (letter == 'L' || letter == 'l') {
    for (char& c : *p) c = ToLowerAscii(c);
  } else if (letter == 'U' || letter == 'u') {
    for (char& c : *p) c = ToUpperAscii(c);
  }
}

std::optional<std::string> StrUpperDup(StrArg text) {
  std::optional<std::string> out = StrDup(text);
  // StrCase leaves an absent value alone, so none in gives none out.
  StrCase(out, 'U');
  return out;
}

std::optional<std::string> StrLowerDup(StrArg text) {
  std::optional<std::string> out = StrDup(text);
  StrCase(out, 'L');
  return out;
}

// ---------------------------------------------------------------------------
// Quoting

std::optional<std::string> StrQuote(StrArg text, char q) {
  if (text.is_null() || q == '\0') return std::nullopt;
  const std::string_view s = text.view();
  // This must precede the next test, since front() and back() need at least one character.
  if (s.empty()) return std::string{q, ' ', q};
  if (s.front() == q && s.back() == q) return std::string(s);
  std::string out(1, q);
  for (char c : s) {
    out.push_back(c);
    // With q as the single quote, it's becomes 'it''s'; StrUnquote turns the doubled quote back
    // into one.
    if (c == q) out.push_back(q);
  }
  out.push_back(q);
  return out;
}

std::optional<std::string> StrQuoteIfBlank(StrArg text, char q) {
  if (text.is_null()) return std::nullopt;
  const std::string_view s = text.view();
  // Only the blank itself counts here; a tab does not bring quotes.
  if (s.empty() || s.find(' ') != std::string_view::npos) return StrQuote(text, q);
  return std::string(s);
}

std::optional<std::string> StrUnquote(StrArg text, char q, int& pos) {
  const std::string_view s = text.view();
  // The checks run in this order so that pos is known to be non-negative before the cast and
  // inside the text before it is used as an index.
  if (text.is_null() || q == '\0' || pos < 0 || static_cast<std::size_t>(pos) >= s.size() ||
      s[static_cast<std::size_t>(pos)] != q)
    return std::nullopt;
  std::string out;
  std::size_t i = static_cast<std::size_t>(pos) + 1;
  for (;;) {
    if (i >= s.size()) return std::nullopt;  // no closing quote
    if (s[i] != q) {
      out.push_back(s[i++]);
      continue;
    }
    // Two quotes in a row stand for one inside the text, and both are stepped over; a single one
    // falls through to the break as the closing quote.
    if (i + 1 < s.size() && s[i + 1] == q) {
      out.push_back(q);
      i += 2;
      continue;
    }
    break;
  }
  // pos is written only here, after success. For 'a''b' c read from pos 0, the result is a'b, the
  // closing quote is at 5 and pos becomes 6.
  pos = static_cast<int>(i + 1);
  // StrQuote writes an empty text as quote, blank, quote, so '' and ' ' both read back as one
  // blank.
  if (out.empty()) return std::string(1, ' ');
  return out;
}

// ---------------------------------------------------------------------------
// Comparisons

bool StrEqual(StrArg a, StrArg b) { return !a.is_null() && !b.is_null() && a.view() == b.view(); }

bool StrNEqual(StrArg a, StrArg b, int n) {
  return !a.is_null() && !b.is_null() && PrefixEqual(a.view(), b.view(), n, true);
}

bool StrEqualNoCase(StrArg a, StrArg b) {
  // The size test only saves a scan: CompareNoCase gives 0 for texts of equal length alone.
  return !a.is_null() && !b.is_null() && a.size() == b.size() && CompareNoCase(a.view(), b.view()) == 0;
}

bool StrNEqualNoCase(StrArg a, StrArg b, int n) {
  if (n < 1) return true;
  return !a.is_null() && !b.is_null() && PrefixEqual(a.view(), b.view(), n, false);
}

int StrIndex(StrArg sub, StrArg text) {
  // Without this test an absent sub would view as empty and be found at offset 0.
  if (sub.is_null() || text.is_null()) return -1;
  return IndexOf(sub.view(), text.view(), true);
}

int StrIndexNoCase(StrArg sub, StrArg text) {
  if (sub.is_null() || text.is_null()) return -1;
  return IndexOf(sub.view(), text.view(), false);
}

int StrCompareNatural(StrArg a, StrArg b) {
  if (a.is_null()) return b.is_null() ? 0 : -1;
  if (b.is_null()) return 1;
  const std::string_view x = a.view();
  const std::string_view y = b.view();
  // Texts of equal length would get no padding, and a text without a trailing number has nothing
  // to align, so these cases compare directly.
  if (x.size() == y.size() || !EndsInDigit(x) || !EndsInDigit(y)) return CompareNoCase(x, y);
  try {
    const std::size_t n = std::max(x.size(), y.size());
    return CompareNoCase(AlignTrailingNumber(x, n), AlignTrailingNumber(y, n));
  } catch (const std::bad_alloc&) {
    // When the padded copies cannot be allocated, the texts count as equal and no exception leaves
    // the call.
    return 0;
  }
}

// ---------------------------------------------------------------------------
// Wildcards and abbreviations

bool StrHasWildcard(StrArg text) { return text.view().find_first_of(std::string_view("*&")) != std::string_view::npos; }

// Matching with back-tracking to the last "*" seen: on a mismatch the text
// position after that "*" advances by one and matching resumes behind it.
// This takes at most pattern length times text length steps.
bool StrWildMatch(StrArg pattern, StrArg text, bool exactCase) {
  if (pattern.is_null() || text.is_null()) return false;
  const std::string_view p = pattern.view();
  const std::string_view t = text.view();
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t pi = 0, ti = 0, star = kNone, resume = 0;
  while (ti < t.size()) {
    // The "*" is tested before the literal comparison, so a "*" in the pattern never stands for
    // itself, even where the text holds one.
    if (pi < p.size() && p[pi] == kWildAnyRun) {
      // The run starts out empty, with resume at the current text position. A later "*" replaces
      // an earlier one, since only the last ever needs to be widened.
      star = pi++;
      resume = ti;
      continue;
    }
    if (pi < p.size() && (p[pi] == kWildOneChar || CharsMatch(p[pi], t[ti], exactCase))) {
      ++pi;
      ++ti;
      continue;
    }
    if (star == kNone) return false;
    // The last "*" takes one more character. "*ab" on "aab" first matches the a at 0, fails on b
    // against a, then resumes at text position 1 and matches to the end.
    pi = star + 1;
    ti = ++resume;
  }
  while (pi < p.size() && p[pi] == kWildAnyRun) ++pi;
  // The text is used up, and trailing "*" have matched empty runs; anything else left in the
  // pattern means no match.
  return pi == p.size();
}

int StrAbbrevMatch(StrArg keyword, StrArg input) {
  if (keyword.is_null() || input.is_null() || input.size() == 0) return 0;
  // The keyword's letters are compared upper-cased, without a copy.
  const std::string_view key = keyword.view();
  const std::string_view in = input.view();
  std::size_t k = 0;
  for (std::size_t i = 0; i < in.size(); ++i, ++k) {
    if (k >= key.size()) return 0;  // keyword ends before the input
    const char c = ToUpperAscii(in[i]);
    if (c == ToUpperAscii(key[k])) continue;
    // A hyphen of the input may skip the rest of a keyword word.
    const std::size_t hyphen = key.find('-', k + 1);
    // On success k moves to the keyword's next hyphen and the loop steps past it. For OUT-FI
    // against OUTPUT-FILE, the "-" meets P at k = 3, k becomes 6, and F is then compared at 7.
    if (c != '-' || i == 0 || key.find(' ') != std::string_view::npos || hyphen == std::string_view::npos) return 0;
    k = hyphen;
  }
  // A hyphen skip puts k ahead of i and makes the keyword longer than the input, so equal lengths
  // prove a match letter by letter.
  if (key.size() == in.size()) return -1;
  if (key.size() == 4 && CompareNoCase(key, "EXIT") == 0) return 0;
  // The input is not empty and fitted into the keyword, so this length is above 0 and cannot be
  // taken for "no match".
  return static_cast<int>(key.size());
}

bool StrMatch(StrArg keyword, StrArg input) {
  // The roles swap here: input is the pattern and keyword the text. Abbreviations are not tried
  // once input holds a wildcard.
  if (StrHasWildcard(input)) return StrWildMatch(input, keyword, false);
  // An exact match is -1, so the test is for non-zero, not for a positive value.
  return StrAbbrevMatch(keyword, input) != 0;
}

std::optional<std::string> PadToStr(std::string_view text) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));  // a NUL ends the text
  // The loop below stops at one character, so three blanks shrink to one blank, while an empty
  // text stays empty.
  std::size_t n = text.size();
  while (n > 1 && text[n - 1] == ' ') --n;
  try {
    return std::string(text.substr(0, n));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace korvel
