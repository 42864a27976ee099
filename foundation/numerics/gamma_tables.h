// Chebyshev coefficient tables of the gamma routines (generated data, see
// tools/gamma_chebyshev.py).
#pragma once

#include <array>

namespace korvel {

// Gamma function on (1, 2): gamma(1 + y) = 0.9375 + series at 2 y - 1.
extern const std::array<double, 42> GAMCS;

// Log-gamma correction for x >= 10: series at 2 (10 / x)**2 - 1, over x.
extern const std::array<double, 15> ALGMCS;

}  // namespace korvel
