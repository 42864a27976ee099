// Menu description scanner: normal, string, comment and range contexts.
#include "ui/menu_scan.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include <cstring>

#include "foundation/text/str.h"
#include "platform/files.h"
#include "ui/menu.h"

namespace korvel::menu {
namespace {

// Sorted by byte value for the binary search.
constexpr const char* kKeywords[] = {
    "Accel",       "ActTxt",       "Action",    "AppDef",       "AttDialogBox", "Bitmap",     "Bounds",
    "CbkAcc",      "CbkEch",       "CbkFil",    "CbkHlp",       "CbkPck",       "CbkUpd",     "Default",
    "DefineList",  "Delete",       "DialogBox", "Dirname",      "Double",       "Exit",       "Filename",
    "Filter",      "FinalButtons", "FixedMenu", "Graphics",     "Height",       "HelpKey",    "Ident",
    "IfAppState",  "IfFlag",       "IfState",   "Init",         "Integer",      "Interrupt",  "JnlNewline",
    "JnlReplace",  "Label",        "LastAsDef", "Length",       "Line",         "List",       "ListBox",
    "Loop",        "MListBox",     "Matrix",    "MenuBar",      "MenuButton",   "Name",       "NoLabel",
    "Nolog",       "NotFromList",  "Obsolete",  "OptionButton", "OptionMenu",   "PFListBox",  "PopUp",
    "PosGlob",     "PosInp",       "PosLab",    "Prompt",       "PullDownMenu", "PushButton", "RadioBox",
    "RadioButton", "Real",         "RefCopy",   "RefJump",      "Return",       "Select",     "Selection",
    "Separator",   "SetState",     "Slider",    "Text",         "TextEdit",     "Tip",        "ToggleButton",
    "ToolBar",     "TopLabel",     "Transient", "Transparent",  "Type",         "UpdateList", "UpperCase",
    "Validate",    "VantoDbs",     "VantoJnl",  "Width"};
constexpr int kKeywordCount = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]);
static_assert(kKeywordCount == 88);

constexpr std::size_t kTokenLimit = 200;
constexpr int kVariableLimit = 200;

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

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
    const char* line = s.builtin[s.builtinLine];
    if (line == nullptr) return -1;
    if (s.builtinChar < 0) s.builtinChar = 0;
    if (line != s.measuredLine) {
      s.measuredLine = line;
      s.lineLength = static_cast<int>(std::strlen(line));
    }
    const int n = s.lineLength;
    if (s.builtinChar < n) return static_cast<unsigned char>(line[s.builtinChar++]);
    if (s.builtinChar == n) {
      ++s.builtinChar;
      return '\n';
    }
    ++s.builtinLine;
    s.builtinChar = 0;
  }
}

int Get() {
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

void Unget(int c) { Scan().pushback.push_back(c); }

void CountLine() {
  ScanState& s = Scan();
  ++s.menuLine;
  if (!s.includes.empty()) ++s.includes.back().lines;
}

void CheckLength(const std::string& text) {
  if (text.size() >= kTokenLimit) WxMenuError("Token too long (more than 199 characters)");
}

[[noreturn]] void EmptyString() {
  std::fprintf(stderr, "SCAN:Character constant cannot be empty.Line %d\n", Scan().menuLine);
  std::fflush(stderr);
  PRGEXI(1);
}

Token StringToken() {
  std::string text;
  while (true) {
    const int c = Get();
    if (c == '"') {
      const int d = Get();
      if (d == '"') {
        text += '"';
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
  Token t;
  t.kind = Tok::kString;
  t.text = text;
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

Token WordToken(int c) {
  std::string word;
  while (IsLetter(c) || IsDigit(c)) {
    word += static_cast<char>(c);
    CheckLength(word);
    c = Get();
  }
  Unget(c);
  Token t;
  t.text = word;
  const int k = KeywordIndex(word.c_str());
  if (k >= 0) {
    t.kind = Tok::kKeyword;
    t.keyword = k;
    return t;
  }
  for (const char* kw : kKeywords) {
    if (StrEqualNoCase(kw, word)) {
      char note[512];
      std::snprintf(note, sizeof note, "NOTE: %s looks like %s, but uses different case.\n", word.c_str(), kw);
      Scan().caseNote = note;
    }
  }
  const int v = FindVariable(word);
  if (v >= 0) {
    t.kind = Tok::kVariable;
    t.variable = v;
    return t;
  }
  t.kind = Tok::kName;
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
      std::fputc(Get(), stdout);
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
        std::fputc(c, stdout);
        break;
      default: std::fputc(c, stdout); break;
    }
  }
}

}  // namespace

ScanState& Scan() {
  static ScanState state;
  return state;
}

const char* KeywordName(int index) { return index >= 0 && index < kKeywordCount ? kKeywords[index] : "??????"; }

int KeywordIndex(const char* word) {
  const auto* end = kKeywords + kKeywordCount;
  const auto* it =
      std::lower_bound(kKeywords, end, word, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return it != end && std::strcmp(*it, word) == 0 ? static_cast<int>(it - kKeywords) : -1;
}

Token NextToken() {
  if (Scan().range) return RangeToken();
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
      std::fputc('#', stdout);
      continue;
    }
    if (IsLetter(c)) return WordToken(c);
    if (IsDigit(c) || c == '.') {
      Token t = NumberToken(c);
      if (t.kind != Tok::kEnd) return t;
      std::fputc(Get(), stdout);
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
      default: std::fputc(c, stdout); break;
    }
  }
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

int FindVariable(const std::string& name) {
  const auto& vars = Scan().variables;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    if (StrEqualNoCase(vars[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int NewVariable(const std::string& name, double value) {
  auto& vars = Scan().variables;
  if (static_cast<int>(vars.size()) >= kVariableLimit) WxMenuError("Too many variables. Cannot create " + name + "\n");
  vars.push_back(Variable{name, value});
  return static_cast<int>(vars.size()) - 1;
}

void InitLayoutVariables(double W, double H, double F, double M) {
  const double hlb = 2.0 * M / H + 6.0 * F + 1.0;
  const Variable layout[] = {{"iop", 0.0}, {"hop", 1.1},       {"hpb", 1.1},
                             {"hlb", hlb}, {"hpf", hlb + 1.3}, {"hmx", hlb + 3.2},
                             {"ytb", 0.5}, {"wtb", 26.02 / W}, {"htb", 23.02 / H + 0.3},
                             {"btm", 0.5}, {"ybt", 0.2},       {"xAC", 26.0},
                             {"xOA", 40.0}};
  Scan().variables.assign(std::begin(layout), std::end(layout));
}

}  // namespace korvel::menu
