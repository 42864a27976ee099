// The built-in scatter diagrams as data: per diagram its name, text, the
// number of Hs rows (Hs 1, 2, ... m), the 14 Tz columns and the occurrence
// counts per 100000 sea states, row by row (0: empty cell).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

struct BuiltinScatter {
  std::string_view name;
  std::string_view text;
  int hsRows;
  std::array<float, 14> tz;
  const int32_t* counts;  // hsRows x 14, row by row
};

// "YTX-NA", then "YTX-WW".
std::span<const BuiltinScatter> BuiltinScatterDiagrams();

}  // namespace korvel
