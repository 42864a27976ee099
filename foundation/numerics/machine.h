// Machine constants of the numerical module and its version texts.
//
// The three tables are the program-wide tolerances and unit numbers. They are
// fixed bit patterns, not the <limits> values: the largest single-precision
// magnitude is 2**127 and the double-precision spacings lie two units above
// the powers of two, and callers' overflow guards and zero tests rely on
// exactly these numbers.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Single-precision constant I: 1 smallest positive magnitude, 2 largest
// magnitude, 3 smallest relative spacing, 4 largest relative spacing
// (2**-23), 5 log10 of the base. Any other I gives a quiet NaN.
float R1MACH(int I);

// Double-precision constant I, same meanings as R1MACH. Any other I gives a
// quiet NaN.
double D1MACH(int I);

// Integer constant I (1 to 16): units 5, 6, 7 and 6 (input, output, punch,
// error messages), word sizes, bases and exponent ranges. Any other I writes
// "1ERROR    1 IN I1MACH - I OUT OF BOUNDS" on the output unit and ends the
// run through the fatal wind-up with exit code 1.
int32_t I1MACH(int I);

// The module's six version texts: "VOMLIB", " ", "5.4-06", " ", " ",
// "13-APR-2011" (name, description, version, two blank texts, date), each
// blank-padded or cut to its area.
void VERSION_11(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                std::span<char> notes, std::span<char> date);

}  // namespace korvel
