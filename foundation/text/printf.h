// printf-style formatting into a std::string of whatever length the text
// needs: the one formatter for messages and listings that are built with
// C format strings.
#pragma once

#include <string>

namespace korvel {

[[gnu::format(printf, 1, 2)]] std::string StrPrintf(const char* format, ...);

// X with DECIMALS (1 or 2) decimals as "%.*f" writes it, without leading
// blanks: written here where the digits are certain (X not negative and
// below a million, its tenths or hundredths, exact in a double, not half
// way between two), by the library otherwise.
std::string StrFixed(float X, int DECIMALS);

}  // namespace korvel
