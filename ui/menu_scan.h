// Scanner of the menu description: character sources (built-in text and
// the include stack), tokens, layout variables. Private to the library.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  std::string text;  // STRING, NAME, keyword
  int keyword = -1;  // index into the keyword table
  long long integer = 0;
  double real = 0.0;
  int variable = -1;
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
  int builtinChar = -1;  // -1: before the first line
  // The line whose length lineLength holds (the scan takes a line's
  // characters one at a time).
  const char* measuredLine = nullptr;
  int lineLength = 0;
  std::vector<IncludeRecord> includes;
  int menuLine = 1;
  std::vector<int> pushback;
  bool range = false;
  std::optional<std::string> caseNote;
  std::vector<Variable> variables;
};

ScanState& Scan();
Token NextToken();
const char* KeywordName(int index);
int KeywordIndex(const char* word);
void PushInclude(const std::string& name);
void OpenMenuFile(const std::string& path);
void ResetScan();
// Variable index by name ignoring case, -1 when none; a new variable.
int FindVariable(const std::string& name);
int NewVariable(const std::string& name, double value);
void InitLayoutVariables(double W, double H, double F, double M);

}  // namespace korvel::menu
