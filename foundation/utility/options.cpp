// The option parser and the argument store. Parsing follows the syntax in
// options.h; every message of the parser goes to standard output and is
// counted as one error by the text being parsed.
#include "foundation/text/printf.h"
#include "foundation/utility/options.h"
#include "foundation/state/module_state.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "foundation/text/str.h"
#include "foundation/text/str_match.h"
#include "foundation/utility/options_table.h"
#include "foundation/utility/units.h"
#include "platform/textfile.h"

namespace korvel {

namespace {

// Report levels set by ARGINFO (its keyword's position; -1 for an unknown
// keyword, which reports nothing).
constexpr int kReportError = 1;
constexpr int kReportAll = 2;

constexpr int kArgFileLine = 255;  // characters of an argument-file line read at once
constexpr int kPositionalKept = 3;

struct StoredArgument {
  std::string name;
  int kind = kOptionText;
  std::int32_t ivalue = 0;
  double rvalue = 0.0;
  std::optional<std::string> text;
};

struct OptionsState {
  // Built once by ClInit: option names, then "NO"+name of the negatable ones.
  bool built = false;
  std::vector<std::string> lookupNames;
  std::vector<int> lookupOption;
  std::vector<bool> lookupNegated;
  std::vector<std::vector<std::string>> keywords;  // per option, empty unless a keyword option

  // Changing state of the run.
  std::vector<StoredArgument> store;
  std::string commandLine;
  int positionalCount = 0;
  std::optional<std::string> pending;
  int reportLevel = kReportError;
  bool replace = true;
};

OptionsState& State() {
  return ModuleState<OptionsState, Lifetime::Program, ResetLayer::Foundation, ResetOptionsState>::Get();
}

// Small text helpers -----------------------------------------------------------

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsBlankText(std::string_view text) {
  for (char c : text) {
    if (!IsWhite(c)) return false;
  }
  return true;
}

void Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// Store -----------------------------------------------------------------------

int FindStoredExact(std::string_view name) {
  const auto& store = State().store;
  for (std::size_t i = 0; i < store.size(); ++i) {
    if (EqualIgnoringCase(store[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Whether storing under the name would change the store (new name, or
// replacing allowed).
bool WouldStore(std::string_view name) { return State().replace || FindStoredExact(name) < 0; }

// The stored argument that the name matches (as an option name matches the
// table): index, -1 ambiguous, -2 none.
int FindStored(const char* name) {
  // As StrVecAbbrevFind over the stored names, read where they are kept.
  return str_detail::AbbrevFind(State().store, name,
                                [](const StoredArgument& a) -> const std::string& { return a.name; });
}

void SetPending(std::string message) { State().pending = std::move(message); }

// Parsing -----------------------------------------------------------------------

class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance(std::size_t n = 1) { pos_ = std::min(text_.size(), pos_ + n); }
  std::string_view Rest() const { return text_.substr(pos_); }

  void SkipWhite() {
    while (!AtEnd() && IsWhite(text_[pos_])) ++pos_;
  }
  void SkipToWhite() {
    while (!AtEnd() && !IsWhite(text_[pos_])) ++pos_;
  }

  // Runs up to white space, a slash or the end (and, with stopAtEquals, an
  // equals sign).
  std::string_view Word(bool stopAtEquals) {
    const std::size_t start = pos_;
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (IsWhite(c) || c == '/' || (stopAtEquals && c == '=')) break;
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // A value or positional argument: quoted up to the next identical quote
  // (or the end), otherwise a word.
  std::string Value() {
    const char q = Peek();
    if (q != '"' && q != '\'') return std::string(Word(false));
    ++pos_;
    const std::size_t close = text_.find(q, pos_);
    const std::size_t end = close == std::string_view::npos ? text_.size() : close;
    std::string value(text_.substr(pos_, end - pos_));
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// "-L" or "-LINE" at the start of a token: INTERFACE=LINE when it stands
// alone, else a message. The rest of the token is skipped.
void HandleLineSwitch(TextScanner& scan) {
  const std::string_view rest = scan.Rest();
  const std::size_t length = rest.size() >= 5 && EqualIgnoringCase(rest.substr(0, 5), "-LINE") ? 5 : 2;
  const bool alone = rest.size() == length || IsWhite(rest[length]);
  if (alone) {
    ClSetArg("INTERFACE", "LINE");
  } else {
    SetPending(StrPrintf("%s must stand by itself.\n", std::string(rest.substr(0, length)).c_str()));
  }
  scan.SkipToWhite();
}

bool StartsLineSwitch(const TextScanner& scan) {
  const std::string_view rest = scan.Rest();
  return rest.size() >= 2 && rest[0] == '-' && Upper(rest[1]) == 'L';
}

// An option after its slash. False when the parse of the text must end
// (a missing value).
bool HandleOption(TextScanner& scan) {
  scan.Advance();  // the slash
  const std::string name(scan.Word(true));
  scan.SkipWhite();
  std::optional<std::string> value;
  if (scan.Peek() == '=') {
    scan.Advance();
    scan.SkipWhite();
    if (scan.AtEnd() || scan.Peek() == '/') {
      SetPending(name.empty() ? std::string("Missing command line argument after / \n")
                              : StrPrintf("Missing value after /%s= \n", name.c_str()));
      return false;
    }
    value = scan.Value();
  }
  if (name.empty()) {
    SetPending("Missing command line argument after / \n");
    return true;
  }
  ClSetArg(name.c_str(), value ? value->c_str() : nullptr);
  return true;
}

void HandlePositional(TextScanner& scan) {
  const std::string value = scan.Value();
  OptionsState& s = State();
  ++s.positionalCount;
  if (s.positionalCount > kPositionalKept) return;
  const std::string name = "ARG" + std::to_string(s.positionalCount);
  ClStoreValue(name.c_str(), kOptionText, 0, 0.0, value.c_str());
}

void BuildLookup() {
  OptionsState& s = State();
  const auto table = OptionTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    s.lookupNames.emplace_back(table[i].name);
    s.lookupOption.push_back(static_cast<int>(i));
    s.lookupNegated.push_back(false);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].negatable) continue;
    s.lookupNames.push_back("NO" + std::string(table[i].name));
    s.lookupOption.push_back(static_cast<int>(i));
    s.lookupNegated.push_back(true);
  }
  for (const OptionDef& option : table) {
    s.keywords.emplace_back(option.keywords.begin(), option.keywords.end());
  }
  s.built = true;
}

bool EnsureInit() { return ClInit() == 1; }

// Stores a checked value of a table option under its full name.
void StoreOption(const OptionDef& option, int kind, std::int32_t ivalue, double rvalue,
                 const std::optional<std::string>& text) {
  const std::string name(option.name);
  ClStoreValue(name.c_str(), kind, ivalue, rvalue, text ? text->c_str() : nullptr);
}

}  // namespace

int ClInit() {
  OptionsState& s = State();
  if (s.built) return 1;
  try {
    BuildLookup();
  } catch (const std::bad_alloc&) {
    s.lookupNames.clear();
    s.lookupOption.clear();
    s.lookupNegated.clear();
    s.keywords.clear();
    return 0;
  }
  return 1;
}

std::vector<std::string> ClStoredNames() {
  std::vector<std::string> names;
  for (const StoredArgument& a : State().store) names.push_back(a.name);
  return names;
}

int ClParse(const char* program, int argc, const char* const* argv) {
  if (!EnsureInit()) return -99;
  OptionsState& s = State();
  try {
    s.commandLine.clear();
    for (int i = 0; i < argc; ++i) s.commandLine += std::string(" ") + (argv[i] ? argv[i] : "");
  } catch (const std::bad_alloc&) {
    return -99;
  }
  if (argc > 0 && argv[0] != nullptr) ClStoreValue("EXECUTABLE", kOptionFile, 0, 0.0, argv[0]);
  int errors = 0;
  const int parsed = ClParseArgs(argc > 1 ? argc - 1 : 0, argc > 1 ? argv + 1 : nullptr);
  if (parsed == -99) return -99;
  if (parsed > 0) errors += parsed;
  if (program != nullptr) {
    const int fromFile = ClReadArgFile(program);
    if (fromFile == -99) return -99;
    if (fromFile > 0) errors += fromFile;
  }
  return errors;
}

int ClParseArgs(int argc, const char* const* argv) {
  std::string text;
  try {
    text = " ";
    for (int i = 0; i < argc; ++i) {
      if (argv[i] != nullptr) text += argv[i];
      text += ' ';
    }
  } catch (const std::bad_alloc&) {
    Print("OUT OF MEMORY\n");
    return -99;
  }
  const int errors = ClParseText(text.c_str());
  if (errors == 1) Print("1 error in parsing of command line arguments.\n");
  if (errors > 1) Print(StrPrintf("%d errors in parsing of command line arguments.\n", errors));
  return errors;
}

int ClParseText(const char* text) {
  if (text == nullptr || IsBlankText(text)) return -1;
  if (!EnsureInit()) return -99;
  TextScanner scan(text);
  int errors = 0;
  for (;;) {
    scan.SkipWhite();
    if (scan.AtEnd()) break;
    bool goOn = true;
    if (StartsLineSwitch(scan)) {
      HandleLineSwitch(scan);
    } else if (scan.Peek() == '/') {
      goOn = HandleOption(scan);
    } else {
      HandlePositional(scan);
    }
    if (State().pending) {
      ++errors;
      ClReportError();
    }
    if (!goOn) break;
  }
  return errors;
}

void ClSetArg(const char* name, const char* value) {
  if (name == nullptr) return;
  int negated = 0;
  const int option = ClFindOption(name, negated);
  if (option >= 0) {
    SetKnownArg(option, negated, value);
    return;
  }
  if (option == -1) {
    SetPending(StrPrintf("Ambiguous match: /%s has been ignored.\n", name));
    return;
  }
  if (option == -2) ClStoreValue(name, kOptionText, 0, 0.0, value);
}

int ClFindOption(const char* name, int& negated) {
  negated = 0;
  if (!EnsureInit()) return -99;
  if (name == nullptr) return -2;
  const OptionsState& s = State();
  const int found = StrVecAbbrevFind(s.lookupNames, name);
  if (found < 0) return found;
  negated = s.lookupNegated[static_cast<std::size_t>(found)] ? 1 : 0;
  return s.lookupOption[static_cast<std::size_t>(found)];
}

int SetKnownArg(int option, int negated, const char* value) {
  const auto table = OptionTable();
  if (option < 0 || option >= static_cast<int>(table.size())) return -1;
  const OptionDef& def = table[static_cast<std::size_t>(option)];
  const std::string name(def.name);
  const std::optional<std::string> given = value ? std::optional<std::string>(value) : std::nullopt;
  switch (def.kind) {
    case kOptionSwitch: StoreOption(def, def.kind, negated ? 0 : 1, 0.0, std::string(negated ? "OFF" : "ON")); return 0;
    case kOptionKeyword: {
      std::int32_t position = 0;
      std::string text;
      if (negated) {
        text = std::string(def.keywords.front());
      } else if (!given) {
        SetPending(StrPrintf("/%s must have a value.\n", name.c_str()));
        return -1;
      } else {
        const int found = StrVecAbbrevFind(State().keywords[static_cast<std::size_t>(option)], *given);
        if (found == -1) return 0;  // several keywords match: ignored, no message
        position = found;
        text = found >= 0 ? std::string(def.keywords[static_cast<std::size_t>(found)]) : *given;
      }
      // ARGINFO governs the report level at once, its own echo included.
      if (name == "ARGINFO" && WouldStore(name)) State().reportLevel = position;
      StoreOption(def, def.kind, position, 0.0, text);
      return 0;
    }
    case kOptionFile:
    case kOptionText: StoreOption(def, def.kind, 0, 0.0, negated ? std::nullopt : given); return 0;
    case kOptionInteger: {
      if (negated) {
        StoreOption(def, def.kind, 0, 0.0, std::nullopt);
        return 0;
      }
      int v = 0;
      if (!given) {
        SetPending(StrPrintf("/%s must have an integer value.\n", name.c_str()));
        return -1;
      }
      if (!StrToInt(*given, v)) {
        SetPending(StrPrintf("/%s(=%s) must have an integer value.\n", name.c_str(), given->c_str()));
        return -1;
      }
      StoreOption(def, def.kind, v, 0.0, given);
      return 0;
    }
    case kOptionReal: {
      if (negated) {
        StoreOption(def, def.kind, 0, 0.0, std::nullopt);
        return 0;
      }
      double v = 0.0;
      if (!given) {
        SetPending(StrPrintf("/%s must have a numerical value.\n", name.c_str()));
        return -1;
      }
      if (!StrToDouble(*given, v)) {
        SetPending(StrPrintf("/%s(=%s) must have a numerical value.\n", name.c_str(), given->c_str()));
        return -1;
      }
      StoreOption(def, def.kind, 0, v, given);
      return 0;
    }
  }
  return -1;
}

int ClStoreValue(const char* name, int kind, std::int32_t ivalue, double rvalue, const char* text) {
  if (name == nullptr) return -2;
  OptionsState& s = State();
  int index = FindStoredExact(name);
  if (index >= 0 && !s.replace) return index;
  if (index < 0) {
    if (static_cast<int>(s.store.size()) >= kArgumentCapacity) {
      SetPending(StrPrintf("Too many command line arguments. Max %d allowed.\n", kArgumentCapacity));
      return -2;
    }
    StoredArgument added;
    added.name = name;
    s.store.push_back(std::move(added));
    index = static_cast<int>(s.store.size()) - 1;
  }
  StoredArgument& a = s.store[static_cast<std::size_t>(index)];
  a.kind = kind;
  a.ivalue = ivalue;
  a.rvalue = rvalue;
  a.text = text ? std::optional<std::string>(text) : std::nullopt;
  if (s.reportLevel == kReportAll) {
    Print(StrPrintf("     /%s = ", a.name.c_str()) + (a.text ? *a.text + "\n" : "(Not specified)\n"));
  }
  return index;
}

void ClReportError() {
  OptionsState& s = State();
  if (s.pending && s.reportLevel >= kReportError) Print(StrPrintf("Cmd.Line: %s", s.pending->c_str()));
  s.pending.reset();
}

int ClReadArgFile(const char* program) {
  if (!EnsureInit()) return -99;
  int status = 0;
  const std::optional<std::string> file = ClGetStr("ARGFILE", status);
  if (status == -99) return -99;
  if (status != 0 || !file) return -1;
  OptionsState& s = State();
  platform::TextFile in;
  int err = 0;
  if (!in.Open(NativePath(*file), platform::TextFile::Mode::kRead, err)) {
    if (s.reportLevel == kReportAll) {
      Print(StrPrintf("%s %s", "Arg. file : ", file->c_str()) + " not found\n");
    }
    return -1;
  }
  if (s.reportLevel == kReportAll) {
    Print(StrPrintf("%s %s %s", "Reading arg. file: ", file->c_str(), "\n"));
  }
  s.replace = false;
  int errors = 0;
  bool used = false;
  // A line longer than kArgFileLine is taken as several lines of that length.
  std::string buffer;
  std::size_t at = 0;
  while (true) {
    if (at >= buffer.size()) {
      std::optional<std::string> next = in.ReadLine();
      if (!next) break;
      buffer = std::move(*next);
      at = 0;
    }
    std::string_view line = std::string_view(buffer).substr(at, kArgFileLine);
    at += line.size();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    while (!line.empty() && IsWhite(line.front())) line.remove_prefix(1);
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string_view section = line.substr(1);
      section = section.substr(0, section.find(']'));
      used = EqualIgnoringCase(section, "VANTO") || (program != nullptr && EqualIgnoringCase(section, program));
      continue;
    }
    if (!used) continue;
    const std::string text = (line.front() == '/' ? "" : "/") + std::string(line);
    const int lineErrors = ClParseText(text.c_str());
    if (lineErrors > 0) {
      errors += lineErrors;
      if (s.reportLevel >= kReportError) {
        Print(StrPrintf("Cannot interpret: %s\n", std::string(line).c_str()));
      }
    }
  }
  s.replace = true;
  return errors;
}

int ClIsSet(const char* name) {
  if (!EnsureInit()) return -99;
  if (name == nullptr) return 0;
  return FindStored(name) >= 0 ? 1 : 0;
}

std::int32_t ClGetInt(const char* name, int& status) {
  if (!EnsureInit()) {
    status = -99;
    return 0;
  }
  const int found = name ? FindStored(name) : -2;
  if (found < 0) {
    status = found == -1 ? 2 : 1;
    return 0;
  }
  const StoredArgument& a = State().store[static_cast<std::size_t>(found)];
  if (a.kind == kOptionInteger) {
    status = 0;
    return a.ivalue;
  }
  if (!a.text) {
    status = 1;
    return 0;
  }
  int v = 0;
  if (!StrToInt(*a.text, v)) {
    status = -1;
    return 0;
  }
  status = 0;
  return v;
}

std::optional<std::string> ClGetStr(const char* name, int& status) {
  if (!EnsureInit()) {
    status = -99;
    return std::nullopt;
  }
  const int found = name ? FindStored(name) : -2;
  if (found < 0) {
    status = found == -1 ? 2 : 1;
    return std::nullopt;
  }
  const StoredArgument& a = State().store[static_cast<std::size_t>(found)];
  if (!a.text) {
    status = 1;
    return std::nullopt;
  }
  status = 0;
  return a.text;
}

int ClPutInt(const char* name, std::int32_t value) { return ClStoreValue(name, kOptionInteger, value, 0.0, nullptr); }

std::string ClGetLine() { return State().commandLine; }

void CLOTXT(std::string_view name, std::span<char> value, int& status) {
  const std::optional<std::string> key = PadToStr(name);
  if (!key) {
    status = -99;
    return;
  }
  const std::optional<std::string> text = ClGetStr(key->c_str(), status);
  if (StrToPad(text, value) == 1 && status == 0) status = -4;
}

void CLOINT(std::string_view name, std::int32_t& value, int& status) {
  const std::optional<std::string> key = PadToStr(name);
  if (!key) {
    status = -99;
    return;
  }
  value = ClGetInt(key->c_str(), status);
}

void CLLINE(std::span<char> line) { PadInto(line, State().commandLine); }

void ResetOptionsState() {
  OptionsState& s = State();
  s.store.clear();
  s.commandLine.clear();
  s.positionalCount = 0;
  s.pending.reset();
  s.reportLevel = kReportError;
  s.replace = true;
}

}  // namespace korvel
