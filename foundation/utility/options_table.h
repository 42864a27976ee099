// The fixed table of command-line options. The position of an option is its
// index; keyword options list their keywords, whose order gives the
// keyword's integer value.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/utility/options.h"

namespace korvel {

struct OptionDef {
  std::string_view name;
  bool negatable;  // a "NO"+name form exists
  int kind;
  std::span<const std::string_view> keywords;
};

// The option table, in its fixed order.
std::span<const OptionDef> OptionTable();

// Index of the option named exactly so, or -1.
int OptionIndex(std::string_view name);

}  // namespace korvel
