// The one check of a value that enters the model (typed in a CREATE or
// CHANGE, read from a file): it must be a finite number no larger in size
// than the computations and the graphics can hold. The computations and the
// drawing work in single precision, where sums, squares and axis scales of
// values much beyond 1E+30 overflow; a value beyond it is refused where it
// enters, and a display that still meets one (a model made before the check)
// refuses the graph instead of stopping the program.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/messages/msg.h"

namespace korvel {

// The largest size of a value the model takes.
inline constexpr double kLargestModelValue = 1.0e30;

// True for a finite value of at most kLargestModelValue in size.
inline bool IsUsableValue(double value) {
  return std::isfinite(value) && std::fabs(value) <= kLargestModelValue * (1.0 + 1.0e-6);
}

// True for a finite value above 0 of at most kLargestModelValue.
inline bool IsUsablePositive(double value) { return IsUsableValue(value) && value > 0.0; }

// The position of the first value of VALUES that is not usable, or -1.
inline int FirstUnusableValue(std::span<const float> values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!IsUsableValue(values[i])) return static_cast<int>(i);
  return -1;
}

// The value as the refusals print it: six significant digits, or the
// words for the values that are not numbers.
inline std::string UnusableValueText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.6G", value);
  return text;
}

// Puts "The value of <what> = <value>" and "is not a finite number of at
// most 1.0E+30 in size." as the first lines of a message; the caller adds
// what was not done and issues it.
inline void PutUnusableValue(std::string_view what, double value) {
  MSGPUT("The value of " + std::string(what) + " = " + UnusableValueText(value));
  MSGPUT("is not a finite number of at most 1.0E+30 in size.");
}

// The values of a command, each list under the name its refusal gives it.
using NamedValues = std::pair<std::string_view, std::span<const float>>;

// True when every value of LISTS is usable; else puts the message of the
// first that is not (PutUnusableValue) and gives false: the caller adds what
// was not done and issues it.
inline bool ValuesUsable(std::initializer_list<NamedValues> lists) {
  for (const auto& [what, values] : lists) {
    const int bad = FirstUnusableValue(values);
    if (bad < 0) continue;
    PutUnusableValue(what, values[static_cast<std::size_t>(bad)]);
    return false;
  }
  return true;
}

}  // namespace korvel
