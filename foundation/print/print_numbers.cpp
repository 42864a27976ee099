// Number fields of the print module: integers, fixed point and exponent form.
//
// The decimal digits come from std::to_chars with nine digits beyond the
// ones kept; those nine decide the rounding, except when they read exactly
// 500000000, where the value may be an exact tie: then the exact expansion
// (every float has one of at most 150 digits) settles it, and a tie rounds
// away from zero.
#include "foundation/print/print_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace korvel::print {
namespace {

constexpr int kGuard = 9;

void Stars(std::span<char> field) { std::fill(field.begin(), field.end(), '*'); }

// Right-aligns text[0..n) in the field; false (and stars) when too long.
bool Place(std::span<char> field, const char* text, int n) {
  const int w = static_cast<int>(field.size());
  if (n > w) {
    Stars(field);
    return false;
  }
  std::fill_n(field.begin(), w - n, ' ');
  std::memcpy(field.data() + (w - n), text, static_cast<std::size_t>(n));
  return true;
}

bool NonFinite(std::span<char> field, float value) {
  if (std::isfinite(value)) return false;
  if (std::isnan(value)) {
    Place(field, "NaN", 3);
    return true;
  }
  const bool negative = value < 0;
  const int w = static_cast<int>(field.size());
  if (w >= 8 + (negative ? 1 : 0)) Place(field, negative ? "-Infinity" : "Infinity", negative ? 9 : 8);
  else Place(field, negative ? "-Inf" : "Inf", negative ? 4 : 3);
  return true;
}

// True when the digits after the kept ones, taken exactly, are at least half
// a unit of the last kept digit. `tail` holds the kGuard digits that
// to_chars gave; `exact` is called for an exact expansion when needed.
template <class Exact>
bool RoundsUp(const char* tail, Exact exact) {
  static constexpr char kHalf[kGuard + 1] = "500000000";
  const int c = std::memcmp(tail, kHalf, kGuard);
  if (c != 0) return c > 0;
  return exact();
}

// Adds one unit to the last of n digits; true when a carry runs out of the
// first digit (all nines), which then become "1000...".
bool Increment(char* digits, int n) {
  for (int k = n - 1; k >= 0; --k) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  if (n > 0) digits[0] = '1';
  return true;
}

// The first p significant digits of x > 0, rounded half away from zero, and
// the decimal exponent of the first one (x ~ d1.d2... * 10^exp10).
void Significant(double x, int p, char* digits, int& exp10) {
  char buf[200];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, p - 1 + kGuard);
  *r.ptr = '\0';
  // buf: d.ddddde[+-]XX
  char mant[64];
  int n = 0;
  const char* c = buf;
  for (; *c != 'e'; ++c) {
    if (*c != '.') mant[n++] = *c;
  }
  exp10 = std::atoi(c + 1);
  std::memcpy(digits, mant, static_cast<std::size_t>(p));
  const bool up = RoundsUp(mant + p, [&] {
    char full[400];
    auto e = std::to_chars(full, full + sizeof full, x, std::chars_format::scientific, 160);
    *e.ptr = '\0';
    // Digits after the p-th significant one: skip "d." and p - 1 digits.
    const char* rest = full + 1 + p;
    if (*rest != '5') return *rest > '5';
    for (++rest; *rest != 'e'; ++rest) {
      if (*rest != '0') return true;
    }
    return true;  // an exact tie rounds away from zero
  });
  if (up && Increment(digits, p)) ++exp10;
}

}  // namespace

void IntegerField(std::span<char> field, std::int32_t value) {
  char text[16];
  char* end = text + sizeof text;
  char* p = end;
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  Place(field, p, static_cast<int>(end - p));
}

bool FixedOverflows(float value, int width, int decimals) {
  // Limits in single precision, as the field's value is.
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  const float upper = (std::pow(10.0f, static_cast<float>(width - 1)) - 1.0f) / scale;
  const float lower = (1.0f - std::pow(10.0f, static_cast<float>(width - 2))) / scale;
  return value >= 0 ? value > upper : value < lower;
}

bool FixedField(std::span<char> field, float value, int decimals) {
  if (NonFinite(field, value)) return true;
  const double x = std::fabs(static_cast<double>(value));
  char buf[200];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals + kGuard);
  // buf: iii.fffffffff (decimals + kGuard fraction digits)
  const int length = static_cast<int>(r.ptr - buf);
  const int point = static_cast<int>(std::find(buf, r.ptr, '.') - buf);
  char digits[80];
  int n = 0;
  for (int k = 0; k < point && n < 60; ++k) digits[n++] = buf[k];
  const int intDigits = n;
  if (point + 1 + decimals + kGuard > length || intDigits >= 60) {
    Stars(field);
    return false;
  }
  std::memcpy(digits + n, buf + point + 1, static_cast<std::size_t>(decimals));
  n += decimals;
  const bool up = RoundsUp(buf + point + 1 + decimals, [&] {
    char full[400];
    auto e = std::to_chars(full, full + sizeof full, x, std::chars_format::fixed, 160);
    const char* rest = std::find(full, e.ptr, '.') + 1 + decimals;
    if (*rest != '5') return *rest > '5';
    for (++rest; rest < e.ptr; ++rest) {
      if (*rest != '0') return true;
    }
    return true;
  });
  int whole = intDigits;
  if (up && Increment(digits, n)) {
    // All nines became 1000...: one more integer digit.
    digits[n++] = '0';
    ++whole;
  }
  // Compose: sign, integer digits (a lone zero may go), point, decimals.
  char text[96];
  int t = 0;
  if (value < 0) text[t++] = '-';
  const bool zeroWhole = whole == 1 && digits[0] == '0';
  const int needed = t + whole + 1 + decimals;
  const bool dropZero = zeroWhole && needed > static_cast<int>(field.size());
  for (int k = dropZero ? 1 : 0; k < whole; ++k) text[t++] = digits[k];
  text[t++] = '.';
  for (int k = 0; k < decimals; ++k) text[t++] = digits[whole + k];
  return Place(field, text, t);
}

int ExponentField(std::span<char> field, float value, int decimals, int exponentDigits, int scale) {
  if (NonFinite(field, value)) return 1;
  if (scale > decimals + 1 || scale <= -decimals) return -1;
  const int p = scale > 0 ? decimals + 1 : decimals + scale;
  if (p < 1 || p > 40) return -1;
  char digits[48];
  int exp10 = 0;
  const double x = std::fabs(static_cast<double>(value));
  if (x == 0.0) {
    std::fill_n(digits, p, '0');
    exp10 = scale > 0 ? scale - 1 : -1 + scale;  // exponent printed as 0
  } else {
    Significant(x, p, digits, exp10);
  }
  const int exponent = x == 0.0 ? 0 : exp10 + 1 - scale;
  char text[96];
  int t = 0;
  if (value < 0) text[t++] = '-';
  if (scale > 0) {
    for (int k = 0; k < scale; ++k) text[t++] = digits[k];
    text[t++] = '.';
    for (int k = scale; k < p; ++k) text[t++] = digits[k];
  } else {
    const int lengthWithZero = t + 2 + (-scale) + p + 2 + exponentDigits;
    if (lengthWithZero <= static_cast<int>(field.size())) text[t++] = '0';
    text[t++] = '.';
    for (int k = 0; k < -scale; ++k) text[t++] = '0';
    for (int k = 0; k < p; ++k) text[t++] = digits[k];
  }
  text[t++] = 'E';
  text[t++] = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  const int e = std::max(exponentDigits, 1);
  for (int k = e - 1; k >= 0; --k) {
    text[t + k] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  t += e;
  if (magnitude != 0) {
    Stars(field);
    return 0;
  }
  return Place(field, text, t) ? 1 : 0;
}

}  // namespace korvel::print
