#include "foundation/text/printf.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace korvel {

std::string StrPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

std::string StrFixed(float X, int DECIMALS) {
  // A float below a million has 24 significant bits: times 10 or 100 it
  // is exact in a double, and so are its whole part and the rest.
  if (X >= 0.0f && X < 1.0e6f && !std::signbit(X) && (DECIMALS == 1 || DECIMALS == 2)) {
    const double scaled = static_cast<double>(X) * (DECIMALS == 1 ? 10.0 : 100.0);
    const double whole = std::floor(scaled);
    const double rest = scaled - whole;
    if (rest != 0.5) {
      auto units = static_cast<long long>(whole) + (rest > 0.5 ? 1 : 0);
      std::array<char, 16> digits;  // the units' digits, last first
      int n = 0;
      while (units > 0 || n <= DECIMALS) {
        digits[static_cast<std::size_t>(n++)] = static_cast<char>('0' + units % 10);
        units /= 10;
      }
      std::string out;
      out.reserve(static_cast<std::size_t>(n) + 1);
      for (int i = n - 1; i >= 0; --i) {
        out += digits[static_cast<std::size_t>(i)];
        if (i == DECIMALS) out += '.';
      }
      return out;
    }
  }
  std::array<char, 64> b{};
  std::snprintf(b.data(), b.size(), "%.*f", DECIMALS, static_cast<double>(X));
  return b.data();
}

}  // namespace korvel
