// Scanner of the menu description: character sources (built-in text and
// the include stack), tokens, layout variables. Private to the library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/state/module_state.h"
#include "platform/textfile.h"

namespace korvel::menu {

enum class Tok {
  kEnd,
  kString,
  kName,
  kInteger,
  kVariable,
  kReal,
  kInclude,
  kKeyword,
  kColon,
  kComma,
  kLBrace,
  kRBrace,
  kLParen,
  kRParen,
  kLBracket,
  kRBracket,
  kLess,
  kGreater,
  kStar,
  kPlus,
  kMinus,
  kEquals,
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;  // STRING, NAME, keyword (a keyword's only when read from the text)
  // The text of a STRING or NAME read back from the made tokens, in their
  // records (TEXT is left empty then); null for a token read from the text.
  std::string_view made;
  int keyword = -1;  // index into the keyword table
  long long integer = 0;
  double real = 0.0;
  int variable = -1;

  // The text of a STRING or NAME, wherever it is held.
  std::string_view Text() const { return made.data() != nullptr ? made : std::string_view(text); }
  // The same as a text of its own; a text the token holds is moved out.
  std::string MoveText() { return made.data() != nullptr ? std::string(made) : std::move(text); }
};

struct IncludeRecord {
  std::string name;  // the path it was opened with
  platform::TextFile stream;
  int lines = 0;
  std::vector<int> below;  // characters pushed back by the source below
};

struct Variable {
  std::string name;
  double value = 0.0;
};

struct ScanState {
  const char* const* builtin = nullptr;
  // A menu file is read in place of the built-in text: once its bottom
  // record ends, so does the description.
  bool fromFile = false;
  int builtinLine = 0;
  // The characters of the built-in line being read: the next one and the
  // end of the line (both null before the line is begun). The newline that
  // ends the line is given once its characters are all read.
  const char* cursor = nullptr;
  const char* lineEnd = nullptr;
  bool newlineGiven = false;
  std::vector<IncludeRecord> includes;
  int menuLine = 1;
  std::vector<int> pushback;
  bool range = false;
  std::optional<std::string> caseNote;
  std::vector<Variable> variables;
  // Bit N set when a variable's name has N characters (63: 63 or more), so
  // that a word of another length is no variable at once.
  uint64_t variableLengths = 0;
  // The built-in text's tokens as the scanner read them when the program was
  // built (MakeBuiltinTokens), read in place of the text while they last:
  // the next record, null when the text itself is read.
  const unsigned char* tokens = nullptr;
  // Set while the tokens are made: the characters the scanner passes over
  // are kept here instead of being printed, and a fault of the text is
  // thrown as a ScanFault instead of being reported.
  std::string* passedOver = nullptr;
  bool faultsThrown = false;
};

// A fault of the text met while its tokens are made.
struct ScanFault {};

// The records of the made tokens: a head byte holds the record's kind in its
// low five bits (a Tok value, or one of the two below) and, for a token, the
// lines the scanner counted while reading it in the upper three (7: a count
// follows). A keyword is followed by its index, a string or other word by its
// length and characters, a whole number by its value, a real number by its
// eight bytes; counts and lengths are written seven bits a byte, lowest
// first, the upper bit set on every byte but the last.
inline constexpr unsigned char kPassedOverRecord = 30;  // characters printed: length and characters
inline constexpr unsigned char kResumeRecord = 31;      // the scanner's state: the text is read from there
inline constexpr unsigned kRecordKindBits = 5;

// The keywords of the description, sorted by byte value.
inline constexpr const char* kKeywords[] = {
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
inline constexpr int kKeywordCount = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]);

// The index of a keyword, for the parser's comparisons made at build time
// (a word that is no keyword does not compile).
consteval int Keyword(std::string_view word) {
  for (int i = 0; i < kKeywordCount; ++i) {
    if (word == kKeywords[i]) return i;
  }
  throw "not a keyword";
}

// Clears the scanner's state and closes its include files; the built-in
// text it was given stays.
void ResetScan();

// The scanner's state: one for the program, cleared by ResetScan.
inline ScanState& Scan() { return ModuleState<ScanState, Lifetime::Program, ResetLayer::Interface, ResetScan>::Get(); }

// The most of the made tokens are read by NextToken itself, in line where
// the parser asks for them, as ReplayToken (menu_scan.cpp) reads them: by
// their head byte, a keyword, a punctuation mark, or a string (shorter than
// 128 characters, its length one byte), with fewer than seven lines counted
// before it; the others (kMadeOther) are left to NextTokenRest.
enum MadeKind : unsigned char { kMadeOther, kMadePunct, kMadeKeyword, kMadeString };
inline constexpr auto kMadeKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (unsigned head = 0; head < 256; ++head) {
    const unsigned kind = head & 0x1F;
    if (head >> kRecordKindBits == 7) continue;
    if (kind == static_cast<unsigned>(Tok::kKeyword)) kinds[head] = kMadeKeyword;
    else if (kind > static_cast<unsigned>(Tok::kKeyword) && kind <= static_cast<unsigned>(Tok::kEquals))
      kinds[head] = kMadePunct;
    else if (kind == static_cast<unsigned>(Tok::kString)) kinds[head] = kMadeString;
  }
  return kinds;
}();

// The tokens NextToken does not read itself: the other made tokens, and
// those read from the text.
void NextTokenRest(Token& t);

// The next token into T, whose text keeps its room.
inline void NextToken(Token& t) {
  ScanState& s = Scan();
  if (const unsigned char* p = s.tokens) {
    const unsigned head = *p;
    const unsigned kind = kMadeKinds[head];
    if (kind != kMadeOther && (kind != kMadeString || p[1] < 0x80)) {
      s.menuLine += static_cast<int>(head >> kRecordKindBits);
      t.kind = static_cast<Tok>(head & 0x1F);
      t.text.clear();
      t.integer = 0;
      t.real = 0.0;
      t.variable = -1;
      if (kind == kMadeString) {
        const std::size_t n = p[1];
        t.made = std::string_view(reinterpret_cast<const char*>(p + 2), n);
        t.keyword = -1;
        s.tokens = p + 2 + n;
      } else if (kind == kMadeKeyword) {
        t.made = {};
        t.keyword = p[1];
        s.tokens = p + 2;
      } else {
        t.made = {};
        t.keyword = -1;
        s.tokens = p + 1;
      }
      return;
    }
  }
  NextTokenRest(t);
}
Token NextToken();
const char* KeywordName(int index);
int KeywordIndex(const char* word);
void PushInclude(const std::string& name);
void OpenMenuFile(const std::string& path);
// Variable index by name ignoring case, -1 when none; a new variable.
int FindVariable(std::string_view name);
int NewVariable(const std::string& name, double value);
void InitLayoutVariables(double W, double H, double F, double M);
// The tokens of a built-in text as records (see above): every token the
// scanner reads from it, up to its end, or up to a token that it cannot take
// over (an include, or a fault of the text), where a resume record gives the
// scanner's state before that token, so that the text is read from there.
std::vector<unsigned char> MakeBuiltinTokens(const char* const* lines);

}  // namespace korvel::menu
