// Value checks of input fields, lists and the value conversions: numbers of
// each kind against optional bounds, and names.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/text/str.h"

namespace korvel {

// One bounds record: lower operator 0 none, 1 greater than, 2 greater than
// or equal; upper operator 0 none, 3 less than, 4 less than or equal. A
// record without a lower operator holds the smallest positive double as its
// lower limit, one without an upper operator the largest double.
struct WxBounds {
  int32_t lowerOp = 0;
  int32_t upperOp = 0;
  double lower = std::numeric_limits<double>::min();
  double upper = std::numeric_limits<double>::max();
};
// A chain of bounds records, one per bounded value or column.
using WxBoundsChain = std::vector<WxBounds>;

inline constexpr double kWxLargestReal = 3.4028234663852886e38;
inline constexpr double kWxLargestInteger = 2147483647.0;

// The conversions of a field's text to its stored value, over the same
// ranges that the checks below accept: a whole number of at most
// kWxLargestInteger in magnitude (the help text names the edges as
// acceptable), and a real of at most kWxLargestReal in magnitude. False,
// with the value untouched, when the text is no such number.
bool WxIntegerValue(StrArg text, int32_t& value);
bool WxRealValue(StrArg text, float& value);

// Each check: 1 good, 0 not a number of the kind, -1 below the lower limit,
// -2 above the upper limit. bounds may be null.
int WxDoubleCheck(StrArg text, const WxBounds* bounds);
int WxRealCheck(StrArg text, const WxBounds* bounds);
int WxIntegerCheck(StrArg text, const WxBounds* bounds);
int WxTextCheck(StrArg text, const WxBounds* bounds);
// 1 when the first character is a letter or digit and the others letters,
// digits, "_" or "-"; else 0.
int WxNameCheck(StrArg text, const WxBounds* bounds = nullptr);
// The value against the bounds: 1, -1 or -2.
int WxBoundsTest(double value, const WxBounds& bounds);
// " > 0 and <= 100": the bounds as shown in prompts and messages.
std::string WxBoundsText(const WxBounds& bounds);

inline WxBoundsChain WxBoundsCopy(const WxBoundsChain& chain) { return chain; }
inline void WxBoundsFree(WxBoundsChain& chain) { chain.clear(); }

}  // namespace korvel
