// Conversions between heap texts and numbers.
//
// Reading uses std::from_chars, which is locale-independent and accepts
// decimal numbers only (no hexadecimal forms). Writing uses a printf-style
// format held in the module's state; only formats with a single
// floating-point conversion are accepted, so a format can never make the
// output routine read arguments it was not given.
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "foundation/state/module_state.h"
#include "foundation/text/str.h"
#include "foundation/text/str_ascii.h"

namespace korvel {

namespace {

struct StrState {
  // Printf formats of StrFromFloat and StrFromDouble; unset until first use
  // or an explicit setting.
  std::optional<std::string> floatFormat;
  std::optional<std::string> doubleFormat;
  // StrFromFloat's last texts by the value's bits, under the float format
  // and the locale's decimal point they were written with: lists of numbers
  // (a dialog's directions) write the same values again at every command,
  // and the formatted print is the dear part.
  struct Written {
    uint32_t bits = 0;
    char point = 0;
    bool used = false;
    std::string text;
  };
  std::array<Written, 64> floats{};  // indexed by a 6-bit hash
};

StrState& State() { return ModuleState<StrState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// "%.<p>g" with p found by adding ever smaller powers of ten to 1 until the
// sum no longer differs from 1 (evaluated in double precision; the float
// format holds the power of ten in single precision first). With IEEE
// arithmetic both give 14 significant digits.
std::string DefaultFormat(bool singlePowers) {
  int k = 1;
  for (;; ++k) {
    const double power = std::pow(10.0, -k);
    const double term = singlePowers ? static_cast<double>(static_cast<float>(power)) : power;
    volatile double sum = 1.0 + term;
    if (sum == 1.0) break;
  }
  const int precision = (k - 1 >= 2) ? k - 2 : k - 1;
  return "%." + std::to_string(precision) + "g";
}

// True when format holds exactly one conversion of a floating-point value,
// made of flags, digits of width and precision and a conversion letter, and
// otherwise only "%%".
bool IsFloatingFormat(std::string_view format) {
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && str_detail::IsDigitAscii(format[i])) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && str_detail::IsDigitAscii(format[i])) ++i;
    }
    if (i >= format.size() || std::string_view("eEfFgGaA").find(format[i]) == std::string_view::npos) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string PrintDouble(const std::string& format, double value) {
  char small[64];
  const int n = std::snprintf(small, sizeof small, format.c_str(), value);
  if (n < 0) return {};
  std::string out;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
  }
  // Numbers are always written with a decimal point, whatever the locale.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0' && point[0] != '.' && point[1] == '\0') {
    for (char& c : out)
      if (c == point[0]) c = '.';
  }
  return out;
}

bool SetFormat(std::optional<std::string>& slot, StrArg format, bool singlePowers) {
  if (format.is_null()) {
    slot = DefaultFormat(singlePowers);
    return true;
  }
  if (!IsFloatingFormat(format.view())) return false;
  slot = std::string(format.view());
  return true;
}

const std::string& FormatOf(std::optional<std::string>& slot, bool singlePowers) {
  if (!slot) slot = DefaultFormat(singlePowers);
  return *slot;
}

}  // namespace

bool StrToDouble(StrArg text, double& value) {
  const std::string_view view = text.view();
  if (view.empty() || str_detail::AllSpace(view)) return false;
  if (std::string_view("0123456789.+-").find(view.front()) == std::string_view::npos) return false;
  std::string s(view);
  for (char& c : s)
    if (c == 'd' || c == 'D') c = 'e';
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') {  // from_chars takes no plus sign
    ++first;
    if (first == last || *first == '+' || *first == '-') return false;
  }
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (error != std::errc()) return false;
  if (!str_detail::AllSpace(std::string_view(end, static_cast<std::size_t>(last - end)))) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool StrToFloat(StrArg text, float& value) {
  double parsed = 0.0;
  if (!StrToDouble(text, parsed) || !(std::fabs(parsed) < FLT_MAX)) return false;
  value = static_cast<float>(parsed);
  return true;
}

bool StrToInt(StrArg text, int& value) {
  double parsed = 0.0;
  if (!StrToDouble(text, parsed)) return false;
  if (parsed != std::trunc(parsed) || !(parsed > -2147483647.0 && parsed < 2147483647.0)) return false;
  value = static_cast<int>(parsed);
  return true;
}

std::string StrFromInt(int value) { return std::to_string(value); }

std::string StrFromFloat(float value) {
  StrState& state = State();
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const char* point = std::localeconv()->decimal_point;
  const char p = point != nullptr ? point[0] : '\0';
  // Round numbers differ in their high bits only: a multiplicative hash
  // spreads them over the slots.
  static_assert(std::tuple_size_v<decltype(state.floats)> == 64);
  StrState::Written& w = state.floats[(bits * 0x9E3779B1u) >> 26];
  if (w.used && w.bits == bits && w.point == p) return w.text;
  w.text = *StrNumTidy(PrintDouble(FormatOf(state.floatFormat, true), static_cast<double>(value)));
  w.bits = bits;
  w.point = p;
  w.used = true;
  return w.text;
}

std::string StrFromDouble(double value) {
  return *StrNumTidy(PrintDouble(FormatOf(State().doubleFormat, false), value));
}

bool StrSetFloatFormat(StrArg format) {
  StrState& state = State();
  state.floats.fill({});  // written under the former format
  return SetFormat(state.floatFormat, format, true);
}

bool StrSetDoubleFormat(StrArg format) { return SetFormat(State().doubleFormat, format, false); }

std::optional<std::string> StrNumTidy(StrArg text) {
  if (text.is_null()) return std::nullopt;
  const std::string_view s = text.view();
  std::size_t split = s.find('e');
  if (split == std::string_view::npos) split = s.find('E');
  std::string mantissa(s.substr(0, split));
  const std::string_view exponent = split == std::string_view::npos ? std::string_view() : s.substr(split);
  const bool keepExponent = exponent.find_first_of("123456789") != std::string_view::npos;
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.push_back('0');
  } else {
    mantissa += ".0";
  }
  if (keepExponent) mantissa.append(exponent);
  return mantissa;
}

void ResetStrState() { ModuleState<StrState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

}  // namespace korvel
