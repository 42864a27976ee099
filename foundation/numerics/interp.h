// Table lookups of the mathematical library: linear interpolation in a table
// of (x, y) pairs with a choice of extrapolation at each end, and the search
// for the interval of a value among consecutive intervals.
//
// Texts are blank-padded; comparisons with a literal ignore trailing blanks
// (and NULs) and are case-sensitive. Nothing here prints.
#pragma once

#include <string_view>

namespace korvel {

// Y = value at X of the table XTAB(N), YTAB(N) (abscissae strictly
// increasing), linear between nodes.
// Below the table (X < XTAB(1)): Y = YTAB(1), or linear extrapolation when
// CLOW begins with "L" or "l". Above the table: linear extrapolation, or
// Y = YTAB(N) when CHIGH begins with "C" or "c".
// IFLAG: 0 inside, 1 below, 2 above; -1 when N < 2; -2 when the abscissae
// examined are not strictly increasing (only those up to the bracketing pair
// are examined). Y is not written when IFLAG is negative.
void TABINT(std::string_view CLOW, std::string_view CHIGH, int N, const float* XTAB, const float* YTAB, float X,
            float& Y, int& IFLAG);

// Interval k (1..N) of the bounds B(N + 1) that holds X; interval k runs from
// B(k) to B(k + 1). TEXT chooses the closed side: beginning with "[" closed on
// the left ("[+" also closes the last interval on the right); "]" closed on
// the right ("+]" also closes the first interval on the left).
// Returns 0 below the first interval, N + 1 above the last, -1 when N < 1,
// -2 when TEXT is none of these.
int INTVAL(std::string_view TEXT, float X, int N, const float* B);

}  // namespace korvel
