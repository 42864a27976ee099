// The nearest integer of a real, halves away from zero: how integers held in
// real words (parameter lists, imported records) are read back.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvel {

inline int32_t ZuNint(float x) { return static_cast<int32_t>(std::lround(x)); }

}  // namespace korvel
