// Number fields of the table print module, written into fixed buffers
// without allocation.
//
// Reals are rounded half away from zero on their exact binary value, so
// 1234.5 with three decimals in exponent form is "1.235E+03". A value that
// does not fit its field fills it with "*".
#pragma once

#include <cstdint>
#include <span>

namespace korvel::print {

// Iw: right-aligned decimal integer; stars when it needs more than W columns.
void IntegerField(std::span<char> field, std::int32_t value);

// Fw.d: fixed point with `decimals` digits after the point. False (and
// stars) when the value does not fit.
bool FixedField(std::span<char> field, float value, int decimals);

// kPEw.dEe: `scale` digits before the point (1 gives d.ddd), `decimals` -
// scale + 1 after it, an exponent of `exponentDigits` digits. False (and
// stars) when it does not fit; -1 for a scale the form cannot have.
int ExponentField(std::span<char> field, float value, int decimals, int exponentDigits, int scale);

// The overflow limits of an F field of width W and D decimals: a value
// above the upper or below the lower one prints as stars.
bool FixedOverflows(float value, int width, int decimals);

}  // namespace korvel::print
