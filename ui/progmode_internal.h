// State shared by the two halves of programming mode.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/progmode.h"

namespace korvel {

struct ProgSymbolState {
  bool initialised = false;
  std::vector<WxSymbol> table;
  int32_t status = 0;
  uint32_t r1 = 0, r2 = 0, r3 = 0;
  double cutoff = 0.0;
  double sqrt2pi = 0.0;
};

ProgSymbolState& ProgSymbols();

}  // namespace korvel
