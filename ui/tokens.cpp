// Tokeniser and command queue.
#include "ui/tokens.h"
#include "foundation/state/module_state.h"

#include <cctype>
#include <cmath>
#include <deque>

#include "foundation/callbyname/shell.h"
#include "ui/channel.h"
#include "ui/interp.h"
#include "ui/linemode.h"
#include "ui/progmode.h"

namespace korvel {
namespace {

struct TokenState {
  std::deque<WxTtyToken> queue;
  bool readingFile = false;
};

TokenState& State() { return ModuleState<TokenState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsNameStart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return IsNameStart(c) || c == '_' || c == '-'; }

bool IsName(const std::string& word) {
  if (word.empty() || !IsNameStart(word[0])) return false;
  for (char c : word) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

bool ParseInt(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  std::size_t i = 0;
  if (word[0] == '+' || word[0] == '-') i = 1;
  if (i == word.size()) return false;
  long long v = 0;
  for (; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    v = v * 10 + (word[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (word[0] == '-') v = -v;
  if (v < -2147483648LL || v > 2147483647LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// A finite real number whose first character is a digit, a point or a sign;
// "D" and "d" are accepted as exponent letters. Read without the locale.
bool ParseReal(const std::string& word, double& value) {
  if (word.empty()) return false;
  const char c0 = word[0];
  if (!(std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.' || c0 == '+' || c0 == '-')) return false;
  std::size_t i = 0;
  bool negative = false;
  if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
  double mantissa = 0.0;
  int digits = 0, fraction = 0;
  std::string significand;
  while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) significand += word[i++], ++digits;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
      significand += word[i++];
      ++digits;
      ++fraction;
    }
  }
  if (digits == 0) return false;
  int exponent = 0;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E' || word[i] == 'd' || word[i] == 'D')) {
    ++i;
    bool eneg = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) eneg = word[i++] == '-';
    if (i == word.size()) return false;
    int e = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
      if (e < 100000) e = e * 10 + (word[i] - '0');
      ++i;
    }
    exponent = eneg ? -e : e;
  }
  if (i != word.size()) return false;
  // Exact decimal reading through the C library in the "C" form.
  std::string text = significand.substr(0, significand.size() - static_cast<std::size_t>(fraction));
  if (text.empty()) text = "0";
  text += ".";
  text += significand.substr(significand.size() - static_cast<std::size_t>(fraction));
  text += "e" + std::to_string(exponent);
  char* end = nullptr;
  mantissa = std::strtod(text.c_str(), &end);
  if (!std::isfinite(mantissa)) return false;
  value = negative ? -mantissa : mantissa;
  return true;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

WxTtyTokenPtr Make(int32_t kind, std::optional<std::string> value, std::optional<std::string> raw) {
  auto t = std::make_unique<WxTtyToken>();
  t->kind = kind;
  t->value = std::move(value);
  t->raw = std::move(raw);
  return t;
}

// The quoted text from pos (at the opening quote): value and raw text.
WxTtyTokenPtr Quoted(const std::string& text, std::size_t& pos) {
  std::string value;
  std::size_t i = pos + 1;
  while (i < text.size()) {
    if (text[i] == '\'') {
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        value += '\'';
        i += 2;
        continue;
      }
      std::string raw = text.substr(pos, i + 1 - pos);
      pos = i + 1;
      return Make(kTokQuoted, value.empty() ? std::string(" ") : value, raw);
    }
    value += text[i++];
  }
  std::string rest = text.substr(pos);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  WxTtyErrorMsg("Warning: Added missing ' at end of: " + rest, std::nullopt);
  rest += "'";
  pos = text.size();
  std::size_t p = 0;
  WxTtyTokenPtr t = Quoted(rest, p);
  return t;
}

// The text of a programming-mode part as the parser reads it: line ends
// written as carriage returns become newlines, and the text ends in one.
std::string ExpressionText(std::string text) {
  bool hadReturn = false;
  for (char& c : text) {
    if (c == '\r') {
      c = '\n';
      hadReturn = true;
    }
  }
  if (!hadReturn) text += '\n';
  return text;
}

}  // namespace

WxTtyTokenPtr WxTtyTokenNew() { return std::make_unique<WxTtyToken>(); }
WxTtyTokenPtr WxTtyTokenCopy(const WxTtyToken& token) { return std::make_unique<WxTtyToken>(token); }

WxTtyTokenPtr WxTtyTokenise(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  if (pos >= text.size()) return Make(kTokEnd, std::nullopt, std::nullopt);
  const char c = text[pos];
  if (c == '$') {
    const std::size_t close = text.find('$', pos + 1);
    const std::size_t stop = close == std::string::npos ? text.size() : close + 1;
    std::string value = text.substr(pos + 1, (close == std::string::npos ? text.size() : close) - pos - 1);
    std::string raw = text.substr(pos, stop - pos);
    pos = stop;
    return Make(kTokExpression, value, raw);
  }
  if (c == '%') {
    std::string raw = text.substr(pos);
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.pop_back();
    pos = text.size();
    return Make(kTokComment, std::nullopt, raw);
  }
  if (c == '\'') return Quoted(text, pos);
  if (c == '!') {
    std::string command = text.substr(pos + 1);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    pos = text.size();
    if (!StrIsBlank(command)) RunShellCommand(command.c_str(), 0);
    return Make(kTokShell, command, "!" + command);
  }
  if (c == '(' || c == ')') {
    ++pos;
    const std::string one(1, c);
    return Make(c == '(' ? kTokOpen : kTokClose, one, one);
  }
  if (c == ':' || c == ';') {
    ++pos;
    return Make(c == ':' ? kTokColon : kTokSemicolon, std::nullopt, std::nullopt);
  }
  std::size_t end = pos;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  if (end - pos > 1 && text[end - 1] == ')') --end;
  const std::string word = text.substr(pos, end - pos);
  const std::size_t after = end;
  pos = after;
  if (word == "..") return Make(kTokAbort, std::nullopt, word);
  if (word == "<<<") return Make(kTokBack, std::nullopt, word);
  const std::string upper = Upper(word);
  if (upper == "LOOP") return Make(kTokLoop, std::nullopt, upper);
  if (upper == "END") return Make(kTokEndLoop, std::nullopt, upper);
  if (word.size() >= 2 && word.compare(word.size() - 2, 2, "??") == 0) {
    std::optional<std::string> pattern;
    if (word.size() > 2) pattern = word.substr(0, word.size() - 2);
    return Make(kTokSpecificHelp, pattern, word);
  }
  if (word == "-?") return Make(kTokPrevious, std::nullopt, word);
  if (word == "@?") return Make(kTokFiles, std::nullopt, word);
  if (word == "@..") return Make(kTokCloseFile, std::nullopt, word);
  if (word.front() == '?' || word.back() == '?') {
    std::optional<std::string> pattern;
    if (word.size() > 1) pattern = word.back() == '?' ? word.substr(0, word.size() - 1) : word.substr(1);
    return Make(kTokHelp, pattern, word);
  }
  if (word.front() == '#') {
    pos = pos - word.size() + 1;
    return Make(kTokHash, std::nullopt, std::string("#"));
  }
  if (word.front() == '@') {
    pos = pos - word.size() + 1;
    return Make(kTokInputFile, std::nullopt, std::string("@"));
  }
  int32_t whole = 0;
  if (ParseInt(word, whole)) {
    WxTtyTokenPtr t = Make(kTokInteger, word, word);
    t->intValue = whole;
    t->realValue = whole;
    return t;
  }
  double real = 0.0;
  if (ParseReal(word, real)) {
    WxTtyTokenPtr t = Make(kTokReal, word, word);
    t->realValue = real;
    return t;
  }
  return Make(IsName(word) ? kTokName : kTokWord, word, word);
}

void WxTtySubstitute(const std::string& line) {
  std::size_t pos = 0;
  WxTtyTokenPtr token = WxTtyTokenise(line, pos);
  if (token->kind == kTokEnd) {
    if (!State().readingFile) WxTtyQueuePut(*Make(kTokColon, std::nullopt, std::nullopt));
    return;
  }
  while (token->kind != kTokEnd) {
    switch (token->kind) {
      case kTokExpression:
        // Programming-mode parts are kept as comments of the journal and
        // evaluated at once; a failed part drops the rest of the line and
        // is an input error.
        WxTtyQueueComment(token->raw.value_or(""));
        if (WxProgRun(ExpressionText(token->value.value_or(""))) != 1) {
          WxTtyNoteInputError();
          return;
        }
        break;
      case kTokShell: break;
      default: WxTtyQueuePut(*token); break;
    }
    token = WxTtyTokenise(line, pos);
  }
}

int WxTtyQueuePut(const WxTtyToken& token) {
  State().queue.push_back(token);
  return 1;
}

WxTtyTokenPtr WxTtyQueueGet() {
  TokenState& s = State();
  if (s.queue.empty()) return nullptr;
  auto t = std::make_unique<WxTtyToken>(std::move(s.queue.front()));
  s.queue.pop_front();
  return t;
}

void WxTtyQueueClear() { State().queue.clear(); }
bool WxTtyQueueEmpty() { return State().queue.empty(); }

void WxTtyQueueComment(const std::string& raw) { WxTtyQueuePut(*Make(kTokExpression, std::nullopt, "% " + raw)); }

void WxTtySetReadingFile(bool reading) { State().readingFile = reading; }
bool WxTtyReadingFile() { return State().readingFile; }

void ResetTokensState() { ModuleState<TokenState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
