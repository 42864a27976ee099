// Symbol table, built-in functions and procedure, the random generator and
// the special functions of programming mode.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/numerics/constants.h"
#include "foundation/numerics/gamma.h"
#include "foundation/state/module_state.h"
#include "ui/channel.h"
#include "ui/progmode.h"
#include "ui/progmode_internal.h"

namespace korvel {

// Keeps the symbol table of programming mode and the numerical code behind its names. The table,
// the last status, the three generator words and two constants of the normal distribution share
// one program-long state, which WxProgInit fills once. A built-in first checks its argument count
// and range, then returns its value and leaves the outcome in the shared status. WxProgCheck reads
// that status and reports it, so it has to run before another built-in overwrites it. The normal
// density and distribution depend on constants set in WxProgInit and need it to have run.
ProgSymbolState& ProgSymbols() { return ModuleState<ProgSymbolState, Lifetime::Program, ResetLayer::Interface>::Get(); }

namespace {

// Ignores case, so "PI" finds "pi". The casts to unsigned char are needed because std::tolower is
// undefined for negative values, which plain char can hold for non-ASCII letters.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Returned with every failure, but the value alone does not prove one: exp(1000) also gives
// infinity, with status kProgOk. Tell the cases apart by the status.
const double kHuge = HUGE_VAL;

double Fail(int32_t status) {
  ProgSymbols().status = status;
  return kHuge;
}

// Callers must test this before reading an argument, as the array may hold fewer than the wanted
// number. On a mismatch only the status is set; the caller chooses what to return.
bool Count(int count, int wanted) {
  if (count == wanted) return true;
  ProgSymbols().status = kProgBadCount;
  return false;
}

// Clears the status of an earlier failure. Without this a correct call after a bad one would still
// be reported as an error.
double Ok(double v) {
  ProgSymbols().status = kProgOk;
  return v;
}

// Past the cut-off of about 37.6 the density is taken as exactly zero, before the exponential gets
// near the smallest normal double.
double StdNormDens(double x) {
  const ProgSymbolState& s = ProgSymbols();
  if (std::fabs(x) > s.cutoff) return 0.0;
  return std::exp(-x * x / 2.0) / s.sqrt2pi;
}

// Builds a complete one-argument built-in around an expression in x. Only functions without a
// range check of their own fit here, since the sole failure it can report is a wrong argument
// count.
#define ONE_ARG(name, expr)             \
  double name(const double* a, int n) { \
    if (!Count(n, 1)) return kHuge;     \
    const double x = a[0];              \
    return Ok(expr);                    \
  }

ONE_ARG(BAbs, std::fabs(x))
ONE_ARG(BAtan, std::atan(x))
ONE_ARG(BCos, std::cos(x))
ONE_ARG(BExp, std::exp(x))
ONE_ARG(BFrac, x - std::floor(x))
ONE_ARG(BInt, std::trunc(x))
ONE_ARG(BSin, std::sin(x))
ONE_ARG(BTan, std::tan(x))
ONE_ARG(BStdNormDens, StdNormDens(x))
ONE_ARG(BStdNormDist, WxStdNormDist(x))

double BAcos(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (a[0] < -1.0 || a[0] > 1.0) return Fail(kProgBadValue);
  return Ok(std::acos(a[0]));
}
double BAsin(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (a[0] < -1.0 || a[0] > 1.0) return Fail(kProgBadValue);
  return Ok(std::asin(a[0]));
}
double BGamma(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (a[0] < 0.0) return Fail(kProgBadValue);
  const double v = WxGamma(a[0]);
  // WxGamma signals by value only, so its infinity is turned into a status here. gamma(0) passes
  // the test for negatives and ends up as kProgCannot, as does gamma(200).
  if (v == kHuge) return Fail(kProgCannot);
  return Ok(v);
}
double BInGamma(const double* a, int n) {
  if (!Count(n, 2)) return kHuge;
  // The integral from a negative lower bound has no meaning here.
  if (a[0] < 0.0 || a[1] < 0.0) return Fail(kProgBadValue);
  const double v = WxInGamma(a[0], a[1]);
  if (v == kHuge) return Fail(kProgCannot);
  return Ok(v);
}
double BIrnd(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  const double t = std::trunc(a[0]);
  // The limits are applied before the cast because converting a double outside the range of int is
  // undefined. An argument of 6.9 becomes 6 and draws from 1 to 6; 1e12 is held at 2147483647.
  const int whole = t > 2147483647.0 ? 2147483647 : t < -2147483647.0 ? -2147483647 : static_cast<int>(t);
  return Ok(WxRandInt(whole));
}
double BLog(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  // Written as a negated comparison so that NaN, for which every comparison is false, is rejected
  // along with zero and negatives.
  if (!(a[0] > 0.0)) return Fail(kProgBadValue);
  return Ok(std::log(a[0]));
}
double BLog10(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (!(a[0] > 0.0)) return Fail(kProgBadValue);
  return Ok(std::log10(a[0]));
}
double BMax(const double* a, int n) {
  // Count does not fit here, as any number of arguments from one upwards is accepted; the test
  // also protects the read of a[0].
  if (n < 1) return Fail(kProgBadCount);
  double m = a[0];
  for (int i = 1; i < n; ++i) m = a[i] > m ? a[i] : m;
  return Ok(m);
}
double BMin(const double* a, int n) {
  if (n < 1) return Fail(kProgBadCount);
  double m = a[0];
  for (int i = 1; i < n; ++i) m = a[i] < m ? a[i] : m;
  return Ok(m);
}
double BMod(const double* a, int n) {
  if (!Count(n, 2)) return kHuge;
  if (a[1] == 0.0) return Fail(kProgBadValue);
  // Truncation towards zero gives the result the sign of the first argument: mod(-7,3) is -7 -
  // (-2)*3 = -1, and mod(7,-3) is 1.
  return Ok(a[0] - std::trunc(a[0] / a[1]) * a[1]);
}
double BNormalDens(const double* a, int n) {
  if (!Count(n, 3)) return kHuge;
  if (!(a[2] > 0.0)) return Fail(kProgBadValue);
  // The second division by the deviation keeps the area under the curve at one: normaldens(5,5,2)
  // is 0.39894 / 2 = 0.19947.
  return Ok(StdNormDens((a[0] - a[1]) / a[2]) / a[2]);
}
double BNormalDist(const double* a, int n) {
  if (!Count(n, 3)) return kHuge;
  if (!(a[2] > 0.0)) return Fail(kProgBadValue);
  return Ok(WxStdNormDist((a[0] - a[1]) / a[2]));
}
double BNormalInv(const double* a, int n) {
  if (!Count(n, 3)) return kHuge;
  // Both ends of the probability range are excluded because the inverse is infinite there.
  if (!(a[2] > 0.0) || !(a[0] > 0.0 && a[0] < 1.0)) return Fail(kProgBadValue);
  return Ok(a[1] + a[2] * WxStdNormInv(a[0]));
}
double BRand(const double*, int n) {
  if (!Count(n, 0)) return kHuge;
  return Ok(WxRand());
}
double BStdNormInv(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (!(a[0] > 0.0 && a[0] < 1.0)) return Fail(kProgBadValue);
  return Ok(WxStdNormInv(a[0]));
}
double BSqrt(const double* a, int n) {
  if (!Count(n, 1)) return kHuge;
  if (a[0] < 0.0) return Fail(kProgBadValue);
  return Ok(std::sqrt(a[0]));
}
// Unlike the functions, this procedure returns its status as the value, on failure too;
// WxProgCheckProc takes such a status directly.
double BSetSeed(const double* a, int n) {
  if (!Count(n, 1)) return ProgSymbols().status;
  const double t = std::trunc(a[0]);
  // Reduced modulo 2^32 first so that the integer cast stays in range; going through int64_t lets
  // negatives wrap, so -1 seeds with 4294967295. A result of 0, as from 4294967296, makes
  // WxRandSeed use the clock.
  WxRandSeed(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(t, 4294967296.0))));
  ProgSymbols().status = kProgOk;
  return ProgSymbols().status;
}

// One row of the table from which functions are installed. The description is also the whole text
// WxTtySymShow prints for a function, so it has to include the name and arguments.
struct Builtin {
  const char* name;
  WxBuiltin routine;
  const char* description;
};

const Builtin kFunctions[] = {
    {"abs", BAbs, "abs(x) : absolute value of x"},
    {"acos", BAcos, "acos(x) : arccosinus function for x in [-1,1], returning radians"},
    {"asin", BAsin, "asin(x) : arcsinus function for x in [-1,1], returning radians"},
    {"atan", BAtan, "atan(x) : arctangens function, returning radians"},
    {"cos", BCos, "cos(x) : cosinus function at x radians"},
    {"exp", BExp, "exp(x) : exponential function (or use e^x)"},
    {"frac", BFrac, "frac(x) : decimal fraction"},
    {"gamma", BGamma, "gamma(x) : Gamma function"},
    {"ingamma", BInGamma, "ingamma(a,x) : Complem. incomplete gamma fct.. gamma(a) = ingamma(a,0)"},
    {"int", BInt, "int(x) : integer part"},
    {"irnd", BIrnd, "irnd(x) : random integer from 1 to (integer) x"},
    {"log", BLog, "log(x) : natural logarithm"},
    {"log10", BLog10, "log10(x) : logarithm with base 10"},
    {"max", BMax, "max(x1,x2,...) : the maximum of one or more values"},
    {"min", BMin, "min(x1,x2,...) : the minimum of one or more values"},
    {"mod", BMod, "mod(x1,x2) : x1 modulus x2 = x1 - int(x1/x2) * x2"},
    {"normaldens", BNormalDens, "normaldens(x,mean,stdv) : Density function for Normal distribution"},
    {"normaldist", BNormalDist, "normaldist(x,mean,stdv) : Distribution function for Normal distribution"},
    {"normalinv", BNormalInv, "normalinv(prob,mean,stdv) : Fractile in normal distribution"},
    {"rand", BRand, "rand() : random number between 0 and 1"},
    {"sin", BSin, "sin(x) : sinus function at x radians"},
    {"stdnormdens", BStdNormDens, "stdnormdens(x) : Standard normal density function"},
    {"stdnormdist", BStdNormDist, "stdnormdist(x) : Standard normal distribution function"},
    {"stdnorminv", BStdNormInv, "stdnorminv(prob) : Fractile in standard normal distribution"},
    {"sqrt", BSqrt, "sqrt(x) : square root"},
    {"tan", BTan, "tan(x) : tangens function at x radians"},
};

// Installs without looking for duplicates, so it must run once per table; the guard in WxProgInit
// sees to that. Constants get a type other than kProgVar, which is why WxTtySetVariable refuses to
// assign to "e" or "E".
void WxProgInitBuiltins() {
  WxTtySymInstall("pi", std::nullopt, kProgConst, kDoublePi);
  WxTtySymInstall("e", std::nullopt, kProgConst, 2.718281828459045);
  WxTtySymInstall("deg", "Radians*deg = Degrees", kProgConst, 57.29577951308232);
  WxTtySymInstall("goldr", "Golden ratio", kProgConst, 1.618033988749895);
  for (const Builtin& b : kFunctions) WxTtySymInstall(b.name, b.description, kProgBltin, 0.0, b.routine);
  WxTtySymInstall("setseed", "setseed(x) : set seed for random generator to x", kProgProc, 0.0, BSetSeed);
}

void ListNames(int type) {
  StrList names;
  for (const WxSymbol& s : ProgSymbols().table)
    if (s.type == type) names.push_back(s.name);
  if (!names.empty()) WxMsgColumns(names);
}

}  // namespace

void WxProgInit() {
  ProgSymbolState& s = ProgSymbols();
  if (s.initialised) return;
  s.initialised = true;
  WxTtySymInstall("show", "show  item    gives information on that item", kProgShow, 0.0);
  WxProgInitBuiltins();
  // Zero asks for a seed from the clock, so sequences differ between runs until setseed is given a
  // nonzero seed.
  WxRandSeed(0);
  // The cut-off is taken from the largest finite value, since the huge
  // value of the library is infinite.
  s.cutoff = std::sqrt(2.0 * std::log(0.1 * DBL_MAX));
  // asin(1) is pi/2, so this is the square root of 2*pi, about 2.5066.
  s.sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
}

// Searches from the newest entry back, so a later symbol hides an earlier one of the same name.
// Returns its position in the table, or -1 when there is none.
int WxTtySymLookup(const std::string& name) {
  const auto& table = ProgSymbols().table;
  for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i)
    if (SameName(table[i].name, name)) return i;
  return -1;
}

// Returns the position of the new symbol, or -1 after reporting a full table. It does not check
// whether the name exists; callers that care look it up first.
int WxTtySymInstall(const std::string& name, const std::optional<std::string>& description, int type, double value,
                    WxBuiltin routine) {
  auto& table = ProgSymbols().table;
  if (static_cast<int>(table.size()) >= kProgSymbolsMax) {
    WxExecError("Not enough room in symbol table for ", name);
    return -1;
  }
  table.push_back(WxSymbol{name, description, type, value, routine});
  return static_cast<int>(table.size()) - 1;
}

// Returns 1 when the value is stored, -1 when the name belongs to a symbol that is not a variable,
// and 0 when the table is full. An existing variable also has its description replaced, even by
// none.
int WxTtySetVariable(const std::string& name, const std::optional<std::string>& description, double value) {
  WxProgInit();
  const int n = WxTtySymLookup(name);
  if (n >= 0) {
    WxSymbol& s = ProgSymbols().table[n];
    if (s.type != kProgVar) return -1;
    s.value = value;
    s.description = description;
    return 1;
  }
  // Tested here as well so that a full table is answered with 0, without the error message
  // WxTtySymInstall would raise.
  if (static_cast<int>(ProgSymbols().table.size()) >= kProgSymbolsMax) return 0;
  return WxTtySymInstall(name, description, kProgVar, value) >= 0 ? 1 : 0;
}

// The pointer leads into the vector, and a later install may move its storage. Keep the number
// rather than the pointer across installs.
WxSymbol* WxTtySymGet(int number) {
  auto& table = ProgSymbols().table;
  if (number < 0 || number >= static_cast<int>(table.size())) {
    WxExecError("WxTtySymGet called with illegal number: ", std::to_string(number));
    return nullptr;
  }
  return &table[number];
}

void DestroySymbol(WxSymbol& symbol) {
  switch (symbol.type) {
    case kProgConst: WxExecError("Cannot delete symbol for constant", symbol.name); break;
    case kProgProc: WxExecError("Cannot delete symbol for builtin procedure", symbol.name); break;
    case kProgBltin: WxExecError("Cannot delete symbol for builtin function", symbol.name); break;
    case kProgVar:
    case kProgUndef: break;
    default: WxExecError("DestroySymbol called with illegal type", std::nullopt); return;
  }
  // The entry stays in the table with its type and value, so the numbers of the other symbols do
  // not shift.
  symbol.name.clear();
  symbol.description.reset();
}

int WxTtySymCount(int type) {
  int n = 0;
  for (const WxSymbol& s : ProgSymbols().table) n += s.type == type ? 1 : 0;
  return n;
}

void WxTtySymList(int type) { ListNames(type); }

void WxTtySymShow(const WxSymbol& symbol) {
  char line[400];
  switch (symbol.type) {
    case kProgShow:
    case kProgBltin:
    case kProgProc: WxMsgAdd("  " + symbol.description.value_or("") + "\n"); break;
    case kProgConst:
      // The precision of 200 limits long names so that the whole line, number included, fits in
      // the buffer.
      std::snprintf(line, sizeof line, "  %.200s = %.10g is a constant\n", symbol.name.c_str(), symbol.value);
      WxMsgAdd(line);
      break;
    case kProgVar:
      std::snprintf(line, sizeof line, "  %.200s = %.10g is a variable\n", symbol.name.c_str(), symbol.value);
      WxMsgAdd(line);
      break;
    case kProgUndef:
      std::snprintf(line, sizeof line, "  %.200s is undefined\n", symbol.name.c_str());
      WxMsgAdd(line);
      break;
    default:
      WxMsgAdd("WxTtySymShow called with illegal type\n");
      WxMsgShow(kWxMsgError, WxMsgParent());
      return;
  }
  WxMsgShow(kWxMsgInfo, WxMsgParent());
}

// Initialises first, so that help asked for before anything else still lists the built-ins. An
// unknown category adds no text.
void WxTtySymHelp(int category) {
  WxProgInit();
  switch (category) {
    case 0:
      WxMsgAdd("  Constants cannot be changed.\n  The following constants are available:\n");
      ListNames(kProgConst);
      break;
    case 1:
      WxMsgAdd("  The following builtin functions are available:\n");
      ListNames(kProgBltin);
      break;
    case 2:
      WxMsgAdd("  The following builtin procedures are available:\n");
      ListNames(kProgProc);
      break;
    case 3:
      WxMsgAdd(
          "  Variables are assigned a value using the syntax:\n"
          "        name = expression\n"
          "  The name of a variable must start with a-z or A-Z.  The following\n"
          "  letters can be a-z A-Z _ or 0-9.\n");
      if (WxTtySymCount(kProgVar) == 0) {
        WxMsgAdd("  No variables have been defined\n");
      } else {
        WxMsgAdd("  The following variables have been defined:\n");
        ListNames(kProgVar);
      }
      break;
    default: break;
  }
}

int32_t WxProgBuiltinStatus() { return ProgSymbols().status; }

namespace {
void CheckReport(int32_t status, const std::string& name) {
  switch (status) {
    case kProgOk: return;
    case kProgBadCount: WxExecError("Illegal number of arguments: ", name); return;
    case kProgBadValue: WxExecError("Illegal argument value:", name); return;
    case kProgCannot: WxExecError("Cannot calculate function:", name); return;
    default: WxExecError("", name); return;
  }
}
}  // namespace

// Hands the value on unchanged whatever the status, so a caller can wrap it around a call. In a
// nested expression the inner result must be checked before the outer function runs, or its status
// is lost.
double WxProgCheck(double value, const std::string& name) {
  CheckReport(ProgSymbols().status, name);
  return value;
}

int WxProgCheckProc(int status, const std::string& name) {
  CheckReport(status, name);
  return status;
}

// Fills all three words from the C library generator, so the same nonzero seed repeats the
// sequence with the same library. It also reseeds std::rand for the whole process.
void WxRandSeed(uint32_t seed) {
  std::srand(seed == 0 ? static_cast<unsigned>(std::time(nullptr)) : seed);
  ProgSymbolState& s = ProgSymbols();
  s.r1 = static_cast<uint32_t>(std::rand());
  s.r2 = static_cast<uint32_t>(std::rand());
  s.r3 = static_cast<uint32_t>(std::rand());
}

// Combines two generators by exclusive or: r3 is a linear congruential one that wraps at 2^32,
// while r1 and r2 hold the last two values of an additive one.
double WxRand() {
  ProgSymbolState& s = ProgSymbols();
  constexpr uint64_t kLow = uint64_t{1} << 30;
  s.r3 = 129u * s.r3 + 907633385u;
  // The words are split into 30 low bits and 2 high bits, so that carries can be handled
  // separately from the folding below.
  uint64_t low = (s.r1 & (kLow - 1)) + (s.r2 & (kLow - 1));
  uint64_t high = (s.r1 >> 30) + (s.r2 >> 30);
  if (low >= kLow) {
    low += s.r2 & (kLow - 1);
    high += s.r2 >> 30;
  }
  // Four units of 2^30 make 2^32, which leaves 99 when divided by 2^32 - 99. Dropping them and
  // adding 99 therefore keeps the sum unchanged for that modulus.
  if (high >= 4) {
    high -= 4;
    low += 99;
  }
  if (low >= kLow) {
    low -= kLow;
    high += 1;
  }
  // The carry just added can bring the high part back to four, so the fold is repeated.
  if (high >= 4) {
    high -= 4;
    low += 99;
  }
  const uint32_t t = static_cast<uint32_t>(low + high * kLow);
  s.r1 = s.r2;
  s.r2 = t;
  // The largest word is 2^32 - 1, so the result can be 0 but stays below 1. WxRandInt relies on
  // this to never exceed n.
  return static_cast<double>(s.r3 ^ t) * (1.0 / 4294967296.0);
}

int WxRandInt(int n) {
  // A bound below one leaves nothing to draw from; -1 lies outside the normal results and no
  // random number is used up.
  if (n < 1) return -1;
  return 1 + static_cast<int>(WxRand() * n);
}

double WxGamma(double x) {
  // Zero, negative arguments and arguments whose gamma overflows have no
  // finite value; the rest goes to the double-precision gamma function,
  // which needs no recursion over the argument.
  if (!(x > 0.0) || x > 171.0) return kHuge;
  // Leaves the shared status alone, as WxInGamma also calls this function; the built-ins translate
  // the infinite result.
  return DGAMMA(x);
}

// Evaluates b0 + a1/(b1 + a2/(b2 + ...)) from the front, keeping the last two numerators and
// denominators. Returns infinity when a term is infinite, a denominator is zero or maxTerms is
// reached without convergence.
double WxContFrac(const std::function<double(int)>& aTerm, const std::function<double(int)>& bTerm, double tolerance,
                  int maxTerms) {
  double a2 = 1.0, a1 = bTerm(0), b2 = 0.0, b1 = 1.0;
  double previous = a1;  // f(0) = b0
  for (int n = 1; n <= maxTerms; ++n) {
    const double an = aTerm(n), bn = bTerm(n);
    if (std::fabs(an) == kHuge || std::fabs(bn) == kHuge) return kHuge;
    const double a0 = bn * a1 + an * a2;
    const double b0 = bn * b1 + an * b2;
    if (b0 == 0.0) return kHuge;
    const double f = a0 / b0;
    double change = std::fabs(f - previous);
    // The change is relative to the new value, except at zero, where dividing is impossible and
    // the absolute change is used.
    if (f != 0.0) change /= std::fabs(f);
    if (change <= tolerance) return f;
    previous = f;
    a2 = a1;
    a1 = a0;
    b2 = b1;
    b1 = b0;
    // Keep the recurrence within range; the ratio is unchanged.
    if (std::fabs(b1) > 1e150) {
      // All four values are divided by the same factor; scaling only the newest pair would spoil
      // the next step.
      a1 /= 1e150;
      a2 /= 1e150;
      b1 /= 1e150;
      b2 /= 1e150;
    }
  }
  return kHuge;
}

// Gives the integral from x to infinity as x^a * e^-x times a continued fraction. For a = 1 and x
// = 2 the first step gives 1/2, the second has numerator 1 - a = 0 and changes nothing, and the
// result is 0.5 * 2 * e^-2 = 0.1353.
double WxInGamma(double a, double x) {
  // The fraction starts with 1/x and breaks down near zero, where the integral is taken as the
  // full gamma function.
  if (std::fabs(x) < 1e-100) return WxGamma(a);
  const double e = std::exp(-x);
  const double p = std::pow(x, a);
  if (std::fabs(e) == kHuge || std::fabs(p) == kHuge) return kHuge;
  const double f =
      WxContFrac([a](int n) { return n == 1 ? 1.0 : (n % 2 == 0 ? n / 2 - a : static_cast<double>(n / 2)); },
                 [x](int n) { return n == 0 ? 0.0 : (n % 2 == 1 ? x : 1.0); }, 1e-8, 100);
  if (f == kHuge) return kHuge;
  return f * p * e;
}

double WxStdNormDist(double x) {
  const ProgSymbolState& s = ProgSymbols();
  if (x > s.cutoff) return 1.0;
  if (x < -s.cutoff) return 0.0;
  // The polynomial is only approximate, so the exact middle value is returned directly.
  if (x == 0.0) return 0.5;
  const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
  // This is the upper tail for the absolute value of x, and symmetry supplies the other side: for
  // x = 1 it is about 0.1587, giving 0.8413 for 1 and 0.1587 for -1.
  const double p = StdNormDens(x) * t *
                   (0.319381530 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  return x < 0.0 ? p : 1.0 - p;
}

// Expects p strictly between 0 and 1, which the built-ins check beforehand. The formula works on
// the smaller tail and the sign is restored last: p = 0.975 gives q = 0.025, t = 2.716 and z =
// 1.960, while p = 0.025 gives -1.960.
double WxStdNormInv(double p) {
  if (p == 0.5) return 0.0;
  const double q = p > 0.5 ? 1.0 - p : p;
  const double t = std::sqrt(-2.0 * std::log(q));
  const double z =
      t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  return p > 0.5 ? z : -z;
}

double WxProgHuge() { return kHuge; }

}  // namespace korvel
