// Programming mode of the line-mode command language: a part of an input
// line between dollars is parsed into a small program for a stack machine
// and run at once. Expression values are queued as number tokens, quoted
// texts as command words; assignments define variables that live for the
// whole run. The symbol table holds variables, constants, built-in
// functions and procedures and the keyword "show".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvel {

// Token codes of the scanner; a name's code is its symbol's type.
enum WxProgToken : int32_t {
  kProgShow = 257,
  kProgConst = 258,
  kProgVar = 259,
  kProgProc = 260,
  kProgBltin = 261,
  kProgUndef = 262,
  kProgNumber = 263,
  kProgString = 265,
  kProgPow = 266,
};

// Status of the last built-in call.
enum WxProgStatus : int32_t {
  kProgOk = 0,
  kProgBadCount = 1000,
  kProgBadValue = 1001,
  kProgCannot = 1002,
};

constexpr int kProgAreaWords = 1000;
constexpr int kProgStackSize = 1000;
constexpr int kProgSymbolsMax = 1000;

// A built-in routine gets its arguments in written order and their count.
using WxBuiltin = double (*)(const double* args, int count);

struct WxSymbol {
  std::string name;
  std::optional<std::string> description;
  int32_t type = kProgUndef;
  double value = 0.0;
  WxBuiltin routine = nullptr;
};

// --- stack machine ---------------------------------------------------------
void WxProgReset();
// Sets the expression text the next parse reads (a newline is added when
// it does not end in one).
void WxProgSetText(const std::string& text);
int WxProgParse();
int WxProgExecute();
// Next token of the expression text; value holds a number, symbol number
// or text.
struct WxProgTokenValue {
  double number = 0.0;
  int symbol = -1;
  std::string text;
};
int WxProgScan(WxProgTokenValue& value);
void WxExecError(const std::string& text, const std::optional<std::string>& detail);
// Whether an error was reported since the last parse or execution began.
bool WxProgFailed();

// Evaluates one programming-mode part (the text between the dollars):
// reset, parse and, when a statement was generated, execute. Values and
// texts it substitutes go to the command queue. 1 on success, 0 when the
// rest of the line is to be dropped.
int WxProgRun(const std::string& text);

// --- symbols and built-ins --------------------------------------------------
// Installs the keyword, constants and built-ins and seeds the random
// generator from the clock. Runs once; later calls do nothing.
void WxProgInit();
int WxTtySymLookup(const std::string& name);
int WxTtySymInstall(const std::string& name, const std::optional<std::string>& description, int type, double value,
                    WxBuiltin routine = nullptr);
int WxTtySetVariable(const std::string& name, const std::optional<std::string>& description, double value);
// The symbol of that number; null (after an error report) outside the table.
WxSymbol* WxTtySymGet(int number);
void DestroySymbol(WxSymbol& symbol);
int WxTtySymCount(int type);
// Adds the names of all symbols of a type to the pending message in columns.
void WxTtySymList(int type);
void WxTtySymShow(const WxSymbol& symbol);
// Adds the Help menu's list of a category (0 constants, 1 functions,
// 2 procedures, 3 variables) to the pending message.
void WxTtySymHelp(int category);

double WxProgCheck(double value, const std::string& name);
int WxProgCheckProc(int status, const std::string& name);
int32_t WxProgBuiltinStatus();

// Random generator and special functions.
void WxRandSeed(uint32_t seed);
double WxRand();
int WxRandInt(int n);
double WxGamma(double x);
double WxInGamma(double a, double x);
double WxContFrac(const std::function<double(int)>& aTerm, const std::function<double(int)>& bTerm, double tolerance,
                  int maxTerms);
double WxStdNormDist(double x);
double WxStdNormInv(double p);
// The huge value returned by a failing built-in.
double WxProgHuge();

void ResetProgModeState();

}  // namespace korvel
