// Number-to-text conversions of the message module's fields, on the
// edit-descriptor engine.
#include "foundation/messages/msg_numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "foundation/text/format.h"

namespace korvel::msg {
namespace {

template <class T>
bool WriteField(T value, char letter, int w, int d, int scale, std::string& out) {
  out.assign(static_cast<std::size_t>(w), ' ');
  RealEdit edit;
  edit.letter = letter;
  edit.d = d;
  edit.scale = scale;
  return WriteRealField(std::span<char>(out), value, edit) == kFieldWritten;
}

bool WriteScaled(double value, bool single, char letter, int w, int d, std::string& out) {
  const int scale = letter == 'F' ? 0 : 1;
  if (single) return WriteField(static_cast<float>(value), letter, w, d, scale, out);
  return WriteField(value, letter, w, d, scale, out);
}

// The "Pretty" form: the value in 1PGw.d with the width and digits chosen
// for it, then tidied to its shortest text.
std::string Pretty(double value, bool single, int ndig, int ltext) {
  int d = ndig == 0 ? (single ? 6 : 11) : ndig;
  if (d > 34) d = 35;
  const double a = std::fabs(value);
  const int area = single ? 24 : 30;
  const bool negative = value < 0;
  int w = 0;
  auto exponent_form = [&] {
    w = std::min(ltext, area);
    d = std::min(d, w - (negative ? 7 : 6));
  };
  if (value != 0 && (a < 0.1 || a > std::pow(10.0, d))) {
    exponent_form();
  } else {
    const int overhead = negative ? 5 : 4;
    w = std::min(ltext + overhead, area);
    d = std::min(d, w - overhead);
    if (std::pow(10.0, d) < a) exponent_form();
  }
  d = std::max(d, 0);
  std::string written;
  if (w <= 0 || !WriteScaled(value, single, 'G', w, d, written))
    return std::string(static_cast<std::size_t>(std::max(ltext, 0)), '*');

  // Keep up to one digit after the point, further digits up to the last that
  // is not 0, then the exponent unless it is E+00; end at the first blank.
  const std::size_t first = written.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string s = written.substr(first);
  s = s.substr(0, s.find(' '));
  const std::size_t exp_at = s.find_first_of("ED");
  std::string exponent = exp_at == std::string::npos ? "" : s.substr(exp_at);
  std::string mantissa = s.substr(0, exp_at);
  const std::size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    std::size_t keep = std::min(mantissa.size(), point + 2);
    for (std::size_t i = keep; i < mantissa.size(); ++i)
      if (mantissa[i] != '0') keep = i + 1;
    mantissa.resize(keep);
  }
  if (exponent == "E+00" || exponent == "D+00") exponent.clear();
  return mantissa + exponent;
}

}  // namespace

bool WriteReal(double value, bool single, char letter, int w, int d, std::string& out) {
  if (w <= 0 || d < 0) return false;
  if (letter != 'F' && letter != 'E' && letter != 'G') return false;
  return WriteScaled(value, single, letter, w, d, out);
}

bool WriteInteger(int64_t value, int w, std::string& out) {
  if (w <= 0) return false;
  out.assign(static_cast<std::size_t>(w), ' ');
  if (value < INT32_MIN || value > INT32_MAX) return false;
  return WriteIntField(std::span<char>(out), static_cast<int32_t>(value)) == kFieldWritten;
}

std::string RealText(double value, bool single, std::string_view form, int ndig, int ltext) {
  const std::string stars(static_cast<std::size_t>(std::max(ltext, 0)), '*');
  const std::size_t at = form.find_first_not_of(' ');
  if (at == std::string_view::npos) return "";
  if (form[at] == 'P') return Pretty(value, single, ndig, ltext);
  if (form[at] != '(') return "";
  int status = 0;
  const Format format = Format::Compile(form.substr(at), status);
  if (status != kFormatOk || !format.ok()) return stars;
  // The working area: 24 characters for a single, 30 for a double value.
  std::array<char, 30> area{};
  const std::span<char> out(area.data(), single ? 24 : 30);
  std::size_t length = 0;
  status = single ? FormatWriteValues(format, out, length, static_cast<float>(value))
                  : FormatWriteValues(format, out, length, value);
  if (status != kFormatOk) return stars;
  const std::string written(area.data(), length);
  const std::size_t first = written.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = written.find_last_not_of(' ');
  return written.substr(first, last - first + 1);
}

}  // namespace korvel::msg
