// Menu description scanner: normal, string, comment and range contexts.
#include "ui/menu_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>
#include <cstdlib>

#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include <cstring>

#include "foundation/text/str.h"
#include "platform/files.h"
#include "ui/menu.h"

namespace korvel::menu {

namespace {

static_assert(kKeywordCount == 88);

constexpr std::size_t kTokenLimit = 200;
constexpr int kVariableLimit = 200;

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Classes of the characters for the runs taken from a built-in line.
enum CharKind : unsigned char { kOther = 0, kBlank = 1, kLetter = 2, kDigit = 3 };
constexpr auto kCharKinds = [] {
  std::array<unsigned char, 256> kinds{};
  kinds[' '] = kinds['\t'] = kinds['\r'] = kBlank;
  for (int c = 'a'; c <= 'z'; ++c) kinds[static_cast<std::size_t>(c)] = kLetter;
  for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = kLetter;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = kDigit;
  return kinds;
}();
inline unsigned char CharClass(char c) { return kCharKinds[static_cast<unsigned char>(c)]; }

int RawGet() {
  ScanState& s = Scan();
  while (!s.includes.empty()) {
    const int c = s.includes.back().stream.GetChar();
    if (c != -1) return c;
    // End of an include file: back to the source that included it.
    s.includes.back().stream.Close();
    std::vector<int> below = std::move(s.includes.back().below);
    s.includes.pop_back();
    s.menuLine = s.includes.empty() ? s.builtinLine + 1 : s.includes.back().lines;
    if (!below.empty()) {
      s.pushback = std::move(below);
      return -2;
    }
  }
  if (s.builtin == nullptr || s.fromFile) return -1;
  while (true) {
    if (s.cursor == nullptr) {
      const char* line = s.builtin[s.builtinLine];
      if (line == nullptr) return -1;
      s.cursor = line;
      s.lineEnd = line + std::strlen(line);
      s.newlineGiven = false;
    }
    if (s.cursor < s.lineEnd) return static_cast<unsigned char>(*s.cursor++);
    if (!s.newlineGiven) {
      s.newlineGiven = true;
      return '\n';
    }
    ++s.builtinLine;
    s.cursor = nullptr;
    s.lineEnd = nullptr;
  }
}

// True when the next characters come straight from the built-in line
// being read: nothing pushed back, no include open, characters left.
bool InLine(const ScanState& s) { return s.pushback.empty() && s.includes.empty() && s.cursor < s.lineEnd; }

int SlowGet() {
  ScanState& s = Scan();
  while (true) {
    if (!s.pushback.empty()) {
      const int c = s.pushback.back();
      s.pushback.pop_back();
      return c;
    }
    const int c = RawGet();
    if (c != -2) return c;
  }
}

inline int Get() {
  ScanState& s = Scan();
  if (InLine(s)) return static_cast<unsigned char>(*s.cursor++);
  return SlowGet();
}

void Unget(int c) { Scan().pushback.push_back(c); }

// Appends to TEXT the characters that follow for as long as KEEP holds for
// them; the first for which it does not is left to be read next. Within a
// built-in line the characters are taken as a run.
template <typename Keep>
void TakeWhile(std::string& text, Keep keep) {
  ScanState& s = Scan();
  while (true) {
    if (InLine(s)) {
      const char* p = s.cursor;
      while (p < s.lineEnd && keep(static_cast<unsigned char>(*p))) ++p;
      text.append(s.cursor, p);
      s.cursor = p;
      if (p < s.lineEnd) return;
      continue;
    }
    const int c = Get();
    if (c == -1 || !keep(c)) {
      Unget(c);
      return;
    }
    text += static_cast<char>(c);
  }
}

void CountLine() {
  ScanState& s = Scan();
  ++s.menuLine;
  if (!s.includes.empty()) ++s.includes.back().lines;
}

// A character the scanner passes over is printed (kept while tokens are made).
void PassOver(int c) {
  if (std::string* passed = Scan().passedOver) *passed += static_cast<char>(c);
  else std::fputc(c, stdout);
}

void CheckLength(const std::string& text) {
  if (text.size() < kTokenLimit) return;
  if (Scan().faultsThrown) throw ScanFault{};
  WxMenuError("Token too long (more than 199 characters)");
}

[[noreturn]] void EmptyString() {
  if (Scan().faultsThrown) throw ScanFault{};
  std::fprintf(stderr, "SCAN:Character constant cannot be empty.Line %d\n", Scan().menuLine);
  std::fflush(stderr);
  PRGEXI(1);
}

Token StringToken() {
  Token t;
  std::string& text = t.text;
  while (true) {
    TakeWhile(text, [](int c) { return c != '"' && c != '\n'; });
    CheckLength(text);
    const int c = Get();
    if (c == '"') {
      const int d = Get();
      if (d == '"') {
        text += '"';
        CheckLength(text);
        continue;
      }
      Unget(d);
      break;
    }
    if (c == '\n' || c == -1) {
      if (c == '\n') CountLine();
      const std::size_t q = text.rfind('"');
      if (q == std::string::npos) EmptyString();
      text.resize(q);
      break;
    }
    text += static_cast<char>(c);
    CheckLength(text);
  }
  if (text.empty()) EmptyString();
  t.kind = Tok::kString;
  return t;
}

// A number starting with c (a digit or a point); REAL in the range context
// or when it has a point or exponent.
Token NumberToken(int c) {
  std::string text;
  bool real = false;
  while (IsDigit(c)) {
    text += static_cast<char>(c);
    c = Get();
  }
  if (c == '.') {
    const int d = Get();
    if (text.empty() && !IsDigit(d)) {
      Unget(d);
      Unget('.');
      return Token{};
    }
    real = true;
    text += '.';
    c = d;
    while (IsDigit(c)) {
      text += static_cast<char>(c);
      c = Get();
    }
  }
  if (c == 'e' || c == 'E') {
    const int d = Get();
    int e = d;
    std::string exp(1, static_cast<char>(c));
    if (d == '+' || d == '-') {
      exp += static_cast<char>(d);
      e = Get();
    }
    if (IsDigit(e)) {
      real = true;
      while (IsDigit(e)) {
        exp += static_cast<char>(e);
        e = Get();
      }
      text += exp;
      c = e;
    } else {
      Unget(e);
      if (d == '+' || d == '-') Unget(d);
    }
  }
  Unget(c);
  CheckLength(text);
  Token t;
  if (real || Scan().range) {
    t.kind = Tok::kReal;
    t.real = std::strtod(text.c_str(), nullptr);
  } else {
    t.kind = Tok::kInteger;
    t.integer = std::strtoll(text.c_str(), nullptr, 10);
  }
  return t;
}

bool IsWordChar(int c) { return IsLetter(c) || IsDigit(c); }

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The lengths of the keywords, beside the table.
constexpr auto kKeywordLengths = [] {
  std::array<unsigned char, kKeywordCount> lengths{};
  for (int i = 0; i < kKeywordCount; ++i) {
    lengths[static_cast<std::size_t>(i)] = static_cast<unsigned char>(std::string_view(kKeywords[i]).size());
  }
  return lengths;
}();

// The keywords that a word could differ from in case alone: those of its
// length whose first letter is the word's in upper case (the keywords all
// begin with a capital). Their indices, in the table's order, are a run of
// kKeywordsByGroup.
constexpr std::size_t kGroupLengths = 16;
struct KeywordGroup {
  unsigned char first = 0;
  unsigned char count = 0;
};
constexpr std::size_t GroupOf(char initial, std::size_t length) {
  return static_cast<std::size_t>(initial - 'A') * kGroupLengths + length;
}
constexpr auto kKeywordGroups = [] {
  std::array<KeywordGroup, 26 * kGroupLengths> groups{};
  for (int i = 0; i < kKeywordCount; ++i) ++groups[GroupOf(kKeywords[i][0], kKeywordLengths[i])].count;
  unsigned char first = 0;
  for (KeywordGroup& g : groups) {
    g.first = first;
    first = static_cast<unsigned char>(first + g.count);
  }
  return groups;
}();
constexpr auto kKeywordsByGroup = [] {
  std::array<unsigned char, kKeywordCount> indices{};
  std::array<unsigned char, 26 * kGroupLengths> filled{};
  for (int i = 0; i < kKeywordCount; ++i) {
    const std::size_t g = GroupOf(kKeywords[i][0], kKeywordLengths[i]);
    indices[kKeywordGroups[g].first + filled[g]++] = static_cast<unsigned char>(i);
  }
  return indices;
}();
static_assert(std::all_of(std::begin(kKeywords), std::end(kKeywords), [](const char* k) {
  return k[0] >= 'A' && k[0] <= 'Z' && std::string_view(k).size() < kGroupLengths;
}));

KeywordGroup KeywordsLike(std::string_view word) {
  const char first = FoldCase(word[0]);
  if (first < 'A' || first > 'Z' || word.size() >= kGroupLengths) return {};
  return kKeywordGroups[GroupOf(first, word.size())];
}

// The keywords by a hash of a word's length and its first, middle and last
// characters, in a table of open places searched onward from the hash: a word
// is compared with the one or two keywords found there, whatever its length
// (the factors are chosen so that the 88 keywords take 86 places).
constexpr std::size_t kHashPlaces = 256;
constexpr unsigned char kNoKeyword = 0xFF;
constexpr std::size_t WordHash(std::string_view word) {
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(word[i])); };
  return (word.size() * 11 + at(0) + at(word.size() - 1) * 18 + at(word.size() / 2) * 10) & (kHashPlaces - 1);
}
constexpr auto kKeywordPlaces = [] {
  std::array<unsigned char, kHashPlaces> places{};
  places.fill(kNoKeyword);
  for (int i = 0; i < kKeywordCount; ++i) {
    std::size_t h = WordHash(kKeywords[i]);
    while (places[h] != kNoKeyword) h = (h + 1) & (kHashPlaces - 1);
    places[h] = static_cast<unsigned char>(i);
  }
  return places;
}();

// A word of fewer than 16 characters as two numbers: its characters in order
// and zeros after them, in sixteen bytes. Two words are the same when their
// numbers are.
struct WordBits {
  uint64_t low = 0;
  uint64_t high = 0;
  constexpr bool operator==(const WordBits&) const = default;
};
struct WordBytes {
  char bytes[16] = {};
};
static_assert(sizeof(WordBits) == sizeof(WordBytes));
constexpr WordBits BitsOf(std::string_view word) {
  WordBytes w;
  for (std::size_t i = 0; i < word.size() && i < 16; ++i) w.bytes[i] = word[i];
  return std::bit_cast<WordBits>(w);
}
constexpr auto kKeywordBits = [] {
  std::array<WordBits, kKeywordCount> bits{};
  for (int i = 0; i < kKeywordCount; ++i) bits[static_cast<std::size_t>(i)] = BitsOf(kKeywords[i]);
  return bits;
}();

// The same at run time for a word of 1 to 15 characters, its characters
// copied as two pieces of a fixed size that overlap where the word is shorter
// than both (a copy of a size known when compiling is a move or two).
inline WordBits BitsNow(std::string_view word) {
  WordBytes w;
  const char* const from = word.data();
  const std::size_t n = word.size();
  if (n >= 8) {
    std::memcpy(w.bytes, from, 8);
    std::memcpy(w.bytes + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(w.bytes, from, 4);
    std::memcpy(w.bytes + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(w.bytes, from, 2);
    std::memcpy(w.bytes + n - 2, from + n - 2, 2);
  } else {
    w.bytes[0] = from[0];
  }
  return std::bit_cast<WordBits>(w);
}

// The index of the keyword written as WORD (not empty), -1 for none.
template <typename Bits>
constexpr int ExactKeywordWith(std::string_view word, Bits bits) {
  if (word.size() >= kGroupLengths) return -1;
  const WordBits b = bits(word);
  for (std::size_t h = WordHash(word); kKeywordPlaces[h] != kNoKeyword; h = (h + 1) & (kHashPlaces - 1)) {
    const unsigned char k = kKeywordPlaces[h];
    if (kKeywordBits[k] == b) return k;
  }
  return -1;
}
constexpr int ExactKeyword(std::string_view word) { return ExactKeywordWith(word, BitsOf); }
static_assert([] {
  for (int i = 0; i < kKeywordCount; ++i) {
    if (ExactKeyword(kKeywords[i]) != i) return false;
  }
  return ExactKeyword("Labels") < 0 && ExactKeyword("label") < 0 && ExactKeyword("X") < 0;
}());

// The kind of a word that is no keyword: a variable or a name; a word that
// differs from a keyword in case alone is noted for the error report.
[[gnu::noinline]] void ClassifyOtherWord(Token& t) {
  const std::string_view word = t.Text();
  const KeywordGroup group = KeywordsLike(word);
  const unsigned char* const from = kKeywordsByGroup.data() + group.first;
  const unsigned char* const to = from + group.count;
  for (const unsigned char* k = from; k < to; ++k) {
    if (SameNoCase(kKeywords[*k], word)) {
      char note[512];
      std::snprintf(note, sizeof note, "NOTE: %.*s looks like %s, but uses different case.\n",
                    static_cast<int>(word.size()), word.data(), kKeywords[*k]);
      Scan().caseNote = note;
    }
  }
  const int v = FindVariable(word);
  if (v >= 0) {
    t.kind = Tok::kVariable;
    t.variable = v;
    return;
  }
  t.kind = Tok::kName;
}

// The kind of the word T holds: a keyword written as in the table, else as
// ClassifyOtherWord finds.
inline void ClassifyWord(Token& t) {
  const int keyword = ExactKeywordWith(t.text, BitsNow);
  if (keyword < 0) return ClassifyOtherWord(t);
  t.kind = Tok::kKeyword;
  t.keyword = keyword;
}

Token WordToken(int c) {
  Token t;
  std::string& word = t.text;
  word += static_cast<char>(c);
  TakeWhile(word, IsWordChar);
  CheckLength(word);
  ClassifyWord(t);
  return t;
}

Token Punct(Tok kind) {
  Token t;
  t.kind = kind;
  return t;
}

// "#include" in lower case or all in upper case; otherwise the "#" is
// copied out and skipped.
bool IncludeDirective() {
  static const char* const kForms[] = {"include", "INCLUDE"};
  std::string read;
  for (int i = 0; i < 7; ++i) {
    const int c = Get();
    read += static_cast<char>(c);
    if (c != kForms[0][i] && c != kForms[1][i]) break;
  }
  if (read == kForms[0] || read == kForms[1]) {
    const int c = Get();
    Unget(c);
    if (!IsLetter(c) && !IsDigit(c)) return true;
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) Unget(static_cast<unsigned char>(*it));
  return false;
}

Token RangeToken() {
  while (true) {
    const int c = Get();
    if (c == -1) return Token{};
    if (IsDigit(c) || c == '.') {
      Token t = NumberToken(c);
      if (t.kind != Tok::kEnd) return t;
      PassOver(Get());
      continue;
    }
    switch (c) {
      case '+': return Punct(Tok::kPlus);
      case '-': return Punct(Tok::kMinus);
      case ':': return Punct(Tok::kColon);
      case ']': Scan().range = false; return Punct(Tok::kRBracket);
      case '>': Scan().range = false; return Punct(Tok::kGreater);
      case '*': Scan().range = false; return Punct(Tok::kStar);
      case '\n':
        CountLine();
        PassOver(c);
        break;
      default: PassOver(c); break;
    }
  }
}

// The next token taken straight from the built-in line being read, when it
// lies whole in the line: a string, a word, a whole number or a punctuation
// mark, read as the character-by-character scan reads it. False, with nothing
// read, for anything else, which that scan then reads.
bool LineToken(ScanState& s, Token& t) {
  const char* p = s.cursor;
  const char* const end = s.lineEnd;
  const char c = *p;
  if (c == '"') {
    // The closing quote: a quote not followed by another one.
    const char* from = p + 1;
    const char* close = nullptr;
    std::size_t doubled = 0;
    while (true) {
      const auto* q = static_cast<const char*>(std::memchr(from, '"', static_cast<std::size_t>(end - from)));
      if (q == nullptr) return false;
      if (q + 1 < end && q[1] == '"') {
        ++doubled;
        from = q + 2;
        continue;
      }
      close = q;
      break;
    }
    std::string& text = t.text;
    if (doubled == 0) {
      text.append(p + 1, static_cast<std::size_t>(close - p - 1));  // the text is empty
    } else {
      text.reserve(static_cast<std::size_t>(close - p - 1) - doubled);
      for (const char* q = p + 1; q < close; ++q) {
        text += *q;
        if (*q == '"') ++q;
      }
    }
    // The text only grows, so that its length is checked once at the end.
    CheckLength(text);
    s.cursor = close + 1;
    if (text.empty()) EmptyString();
    t.kind = Tok::kString;
    return true;
  }
  const unsigned char cls = CharClass(c);
  if (cls == kLetter) {
    const char* q = p + 1;
    while (CharClass(*q) >= kLetter) ++q;
    t.text.append(p, static_cast<std::size_t>(q - p));  // the text is empty
    s.cursor = q;
    CheckLength(t.text);
    ClassifyWord(t);
    return true;
  }
  if (cls == kDigit) {
    const char* q = p;
    long long value = 0;
    // Only the first 18 digits are summed, which a whole number surely
    // holds; a longer run, a point or an exponent is read by the general
    // scan.
    for (; CharClass(*q) == kDigit; ++q) {
      if (q - p < 18) value = value * 10 + (*q - '0');
    }
    if (q - p > 18 || (q < end && (*q == '.' || *q == 'e' || *q == 'E'))) return false;
    s.cursor = q;
    t.kind = Tok::kInteger;
    t.integer = value;
    return true;
  }
  Tok kind = Tok::kEnd;
  switch (c) {
    case ':': kind = Tok::kColon; break;
    case ',': kind = Tok::kComma; break;
    case '{': kind = Tok::kLBrace; break;
    case '}': kind = Tok::kRBrace; break;
    case '(': kind = Tok::kLParen; break;
    case ')': kind = Tok::kRParen; break;
    case '=': kind = Tok::kEquals; break;
    case '+': kind = Tok::kPlus; break;
    case '-': kind = Tok::kMinus; break;
    case '[': kind = Tok::kLBracket; break;
    case '<': kind = Tok::kLess; break;
    case '*': kind = Tok::kStar; break;
    default: return false;
  }
  if (kind == Tok::kLBracket || kind == Tok::kLess || kind == Tok::kStar) s.range = true;
  s.cursor = p + 1;
  t.kind = kind;
  return true;
}

}  // namespace

const char* KeywordName(int index) { return index >= 0 && index < kKeywordCount ? kKeywords[index] : "??????"; }

int KeywordIndex(const char* word) {
  const auto* end = kKeywords + kKeywordCount;
  const auto* it =
      std::lower_bound(kKeywords, end, word, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return it != end && std::strcmp(*it, word) == 0 ? static_cast<int>(it - kKeywords) : -1;
}

namespace {

// The next token read character by character, from any source.
Token CharToken() {
  while (true) {
    const int c = Get();
    if (c == -1) return Token{};
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == '\n') {
      CountLine();
      continue;
    }
    if (c == '%') {
      int d = Get();
      while (d != '\n' && d != -1) d = Get();
      if (d == '\n') CountLine();
      continue;
    }
    if (c == '"') return StringToken();
    if (c == '#') {
      if (IncludeDirective()) return Punct(Tok::kInclude);
      PassOver('#');
      continue;
    }
    if (IsLetter(c)) return WordToken(c);
    if (IsDigit(c) || c == '.') {
      Token t = NumberToken(c);
      if (t.kind != Tok::kEnd) return t;
      PassOver(Get());
      continue;
    }
    switch (c) {
      case ':': return Punct(Tok::kColon);
      case ',': return Punct(Tok::kComma);
      case '{': return Punct(Tok::kLBrace);
      case '}': return Punct(Tok::kRBrace);
      case '(': return Punct(Tok::kLParen);
      case ')': return Punct(Tok::kRParen);
      case '=': return Punct(Tok::kEquals);
      case '+': return Punct(Tok::kPlus);
      case '-': return Punct(Tok::kMinus);
      case '[': Scan().range = true; return Punct(Tok::kLBracket);
      case '<': Scan().range = true; return Punct(Tok::kLess);
      case '*': Scan().range = true; return Punct(Tok::kStar);
      default: PassOver(c); break;
    }
  }
}

// ---- The made tokens ----

uint64_t ReadCount(const unsigned char*& p) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char b = *p++;
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return value;
  }
}

// The record that the end of the tokens leaves next: the end again, with no
// lines counted.
constexpr unsigned char kEndAgain[] = {static_cast<unsigned char>(Tok::kEnd)};

// The scanner's state from a resume record; the text is read from there.
void Resume(ScanState& s, const unsigned char* p) {
  s.tokens = nullptr;
  s.builtinLine = static_cast<int>(ReadCount(p));
  const uint64_t place = ReadCount(p);
  s.cursor = nullptr;
  s.lineEnd = nullptr;
  if (place != 0) {
    const char* line = s.builtin[s.builtinLine];
    s.cursor = line + (place - 1);
    s.lineEnd = line + std::strlen(line);
  }
  s.newlineGiven = *p++ != 0;
  s.range = *p++ != 0;
  s.menuLine = static_cast<int>(ReadCount(p));
  s.pushback.resize(ReadCount(p));
  for (int& c : s.pushback) c = static_cast<int>(ReadCount(p)) - 1;
}

// The characters passed over before the token at P are printed; P is left at
// the token's record. False, with the scanner's state set from it, for a
// resume record.
[[gnu::noinline]] bool PassedOver(ScanState& s, const unsigned char*& p) {
  while (*p == kPassedOverRecord) {
    ++p;
    const auto n = static_cast<std::size_t>(ReadCount(p));
    std::fwrite(p, 1, n, stdout);
    p += n;
  }
  if (*p != kResumeRecord) return true;
  Resume(s, p + 1);
  return false;
}

// The next made token into T, as the scanner read it; false when a resume
// record says the text is read from here on.
[[gnu::noinline]] bool ReplayToken(ScanState& s, Token& t) {
  const unsigned char* p = s.tokens;
  if ((*p & 0x1F) >= kPassedOverRecord && !PassedOver(s, p)) return false;
  const unsigned char head = *p++;
  const unsigned kind = head & 0x1F;
  unsigned lines = head >> kRecordKindBits;
  if (lines == 7) [[unlikely]]
    lines = static_cast<unsigned>(ReadCount(p));
  s.menuLine += static_cast<int>(lines);
  t.kind = static_cast<Tok>(kind);
  t.text.clear();
  t.made = {};
  t.keyword = -1;
  t.integer = 0;
  t.real = 0.0;
  t.variable = -1;
  switch (t.kind) {
    case Tok::kKeyword: t.keyword = *p++; break;  // (named by its index alone)
    case Tok::kString:
    case Tok::kName: {
      // The text stays in the record.
      const auto n = static_cast<std::size_t>(ReadCount(p));
      t.made = std::string_view(reinterpret_cast<const char*>(p), n);
      p += n;
      if (t.kind == Tok::kName) ClassifyOtherWord(t);
      break;
    }
    case Tok::kInteger: t.integer = static_cast<long long>(ReadCount(p)); break;
    case Tok::kReal:
      std::memcpy(&t.real, p, sizeof t.real);
      p += sizeof t.real;
      break;
    case Tok::kEnd: p = kEndAgain; break;
    default: break;
  }
  s.tokens = p;
  return true;
}

}  // namespace

namespace {

// The next token read from the text.
[[gnu::noinline]] void ScanToken(Token& t) {
  ScanState& s = Scan();
  if (!s.range) {
    while (s.pushback.empty() && s.includes.empty() && s.cursor != nullptr) {
      // Within a built-in line (its characters end with a null): blanks,
      // and a comment to the end of the line, passed over at once; at the
      // end of the line its newline is taken and the next line begun.
      const char* p = s.cursor;
      while (CharClass(*p) == kBlank) ++p;
      if (*p == '%') p = s.lineEnd;
      s.cursor = p;
      if (p == s.lineEnd) {
        if (s.newlineGiven) break;
        ++s.menuLine;
        ++s.builtinLine;
        const char* line = s.builtin[s.builtinLine];
        s.cursor = line;
        s.lineEnd = line != nullptr ? line + std::strlen(line) : nullptr;
        if (line != nullptr) continue;
        t = Token{};
        return;
      }
      // The token's text keeps its room for the next one.
      t.kind = Tok::kEnd;
      t.text.clear();
      t.made = {};
      t.keyword = -1;
      t.integer = 0;
      t.real = 0.0;
      t.variable = -1;
      if (LineToken(s, t)) return;
      break;
    }
  }
  t = s.range ? RangeToken() : CharToken();
}

}  // namespace

void NextTokenRest(Token& t) {
  ScanState& s = Scan();
  if (s.tokens != nullptr && ReplayToken(s, t)) return;
  ScanToken(t);
}

Token NextToken() {
  Token t;
  NextToken(t);
  return t;
}

void PushInclude(const std::string& name) {
  const auto env = [](const char* var) { return platform::GetEnvironment(var).value_or(std::string()); };
  const std::string candidates[] = {env("VANTO_WRK") + "\\" + name, env("VANTO_MAIN") + "\\inc\\" + name,
                                    env("VANTO_OFF") + "\\inc\\" + name};
  for (const std::string& path : candidates) {
    platform::TextFile f;
    int err = 0;
    if (!f.Open(NativePath(path), platform::TextFile::Mode::kRead, err)) continue;
    Scan().includes.push_back(IncludeRecord{path, std::move(f), 1, std::move(Scan().pushback)});
    Scan().pushback.clear();
    Scan().menuLine = 1;
    return;
  }
  WxMenuError("Cannot open menu file: " + name);
}

void OpenMenuFile(const std::string& path) {
  platform::TextFile f;
  int err = 0;
  if (!f.Open(NativePath(path), platform::TextFile::Mode::kRead, err)) return;
  Scan().includes.push_back(IncludeRecord{path, std::move(f), 1, {}});
  Scan().menuLine = 1;
  Scan().fromFile = true;
}

void ResetScan() {
  ScanState& s = Scan();
  for (IncludeRecord& r : s.includes) r.stream.Close();
  const char* const* builtin = s.builtin;
  s = ScanState{};
  s.builtin = builtin;
}

namespace {

uint64_t LengthBit(std::size_t length) { return uint64_t{1} << std::min<std::size_t>(length, 63); }

}  // namespace

int FindVariable(std::string_view name) {
  const ScanState& s = Scan();
  const auto& vars = s.variables;
  const std::size_t n = name.size();
  if ((s.variableLengths & LengthBit(n)) == 0) return -1;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const std::string& v = vars[i].name;
    if (v.size() == n && SameNoCase(v, name)) return static_cast<int>(i);
  }
  return -1;
}

int NewVariable(const std::string& name, double value) {
  auto& vars = Scan().variables;
  if (static_cast<int>(vars.size()) >= kVariableLimit) WxMenuError("Too many variables. Cannot create " + name + "\n");
  vars.push_back(Variable{name, value});
  Scan().variableLengths |= LengthBit(name.size());
  return static_cast<int>(vars.size()) - 1;
}

void InitLayoutVariables(double W, double H, double F, double M) {
  const double hlb = 2.0 * M / H + 6.0 * F + 1.0;
  const Variable layout[] = {{"iop", 0.0}, {"hop", 1.1},       {"hpb", 1.1},
                             {"hlb", hlb}, {"hpf", hlb + 1.3}, {"hmx", hlb + 3.2},
                             {"ytb", 0.5}, {"wtb", 26.02 / W}, {"htb", 23.02 / H + 0.3},
                             {"btm", 0.5}, {"ybt", 0.2},       {"xAC", 26.0},
                             {"xOA", 40.0}};
  ScanState& s = Scan();
  s.variables.assign(std::begin(layout), std::end(layout));
  s.variableLengths = 0;
  for (const Variable& v : layout) s.variableLengths |= LengthBit(v.name.size());
}

}  // namespace korvel::menu
