// The limit of a GROUP <from> <to> <step> walk in the list items (matrix,
// multiple-selection list): every walked value is applied as a row or a
// match, so a walk is refused with a message before anything is applied
// when it would give more values than the limit (a tiny step would
// otherwise run for ever and fill the memory).
#pragma once

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace korvel {

inline constexpr double kWxGroupMaxValues = 100000;

// The refusal of a walk of COUNT values (COUNT may be infinite or not a
// number for a step too small to count), or none when it may run.
inline std::optional<std::string> WxGroupTooMany(double count, double from, double to, double step) {
  if (count <= kWxGroupMaxValues) return std::nullopt;
  char text[256];
  std::snprintf(text, sizeof text,
                "The group STEP value: %g will create more than %.0f values\nGroup FROM: %g    Group TO: %g\n", step,
                kWxGroupMaxValues, from, to);
  return std::string(text);
}

// The refusal of a step that is not a whole number where the walked values
// are whole numbers, or none.
inline std::optional<std::string> WxGroupNotWhole(double step) {
  if (step == std::trunc(step)) return std::nullopt;
  char text[128];
  std::snprintf(text, sizeof text, "The group STEP value: %g must be a whole number\n", step);
  return std::string(text);
}

}  // namespace korvel
