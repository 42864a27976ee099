/*
 * Turns the text of input fields into numbers and tests them against optional limits. Each numeric
 * check converts first, answers 0 when that fails, and otherwise returns what WxBoundsTest makes
 * of the number, or 1 when there are no bounds. No state is kept between calls.
 */
#include "ui/checks.h"

#include <cmath>

namespace korvel {
namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int Bounded(double value, const WxBounds* bounds) { return bounds != nullptr ? WxBoundsTest(value, *bounds) : 1; }

}  // namespace

int WxBoundsTest(double value, const WxBounds& b) {
  // The lower limit is tested first, so it decides when both fail. With a lower limit of 0, the
  // value 0 gives -1 under operator 1 but passes under operator 2.
  if (b.lowerOp == 1 && !(value > b.lower)) return -1;
  if (b.lowerOp == 2 && value < b.lower) return -1;
  if (b.upperOp == 3 && !(value < b.upper)) return -2;
  if (b.upperOp == 4 && value > b.upper) return -2;
  return 1;
}

bool WxIntegerValue(StrArg text, int32_t& value) {
  double parsed = 0.0;
  if (!StrToDouble(text, parsed)) return false;
  // The range must be tested before the cast, which is undefined for a double outside int32_t. The
  // limit is symmetric, so -2147483648 is refused.
  if (parsed != std::floor(parsed) || std::fabs(parsed) > kWxLargestInteger) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

bool WxRealValue(StrArg text, float& value) {
  double parsed = 0.0;
  if (!StrToDouble(text, parsed) || std::fabs(parsed) > kWxLargestReal) return false;
  value = static_cast<float>(parsed);
  return true;
}

int WxDoubleCheck(StrArg text, const WxBounds* bounds) {
  double value = 0.0;
  if (!StrToDouble(text, value)) return 0;
  return Bounded(value, bounds);
}

int WxRealCheck(StrArg text, const WxBounds* bounds) {
  float value = 0.0f;
  if (!WxRealValue(text, value)) return 0;
  // The bounds see the double, not the rounded float: 0.1 as a float is slightly more than 0.1 and
  // would fail an upper limit of 0.1.
  double parsed = 0.0;
  StrToDouble(text, parsed);
  return Bounded(parsed, bounds);
}

int WxIntegerCheck(StrArg text, const WxBounds* bounds) {
  int32_t value = 0;
  if (!WxIntegerValue(text, value)) return 0;
  return Bounded(value, bounds);
}

int WxTextCheck(StrArg, const WxBounds*) { return 1; }

int WxNameCheck(StrArg text, const WxBounds*) {
  const std::string_view t = text.view();
  if (t.empty() || !IsAlnum(t[0])) return 0;
  for (char c : t.substr(1)) {
    if (!IsAlnum(c) && c != '_' && c != '-') return 0;
  }
  return 1;
}

std::string WxBoundsText(const WxBounds& b) {
  std::string text;
  if (b.lowerOp == 1) text += " > " + StrFromDouble(b.lower);
  if (b.lowerOp == 2) text += " >= " + StrFromDouble(b.lower);
  if (b.lowerOp != 0 && b.upperOp != 0) text += " and";
  if (b.upperOp == 3) text += " < " + StrFromDouble(b.upper);
  if (b.upperOp == 4) text += " <= " + StrFromDouble(b.upper);
  return text;
}

}  // namespace korvel
