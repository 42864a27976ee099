// Number-to-text conversions of the message module's fields.
//
// Follows the edit descriptors of formatted output: Fw.d fixed point (the
// leading zero dropped when it does not fit), 1PEw.d one digit before the
// point and a two-digit exponent ("E+dd", or "+ddd" beyond 99), Gw.d fixed
// point for magnitudes from 0.1 to 10**d (then four blanks) and 1PEw.d
// otherwise. Numbers always use a decimal point, whatever the locale, because
// snprintf runs in the "C" locale unless the program changes it.
#include "foundation/messages/msg_numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvel::msg {
namespace {

bool RightJustify(std::string text, int w, std::string& out) {
  if (w <= 0 || static_cast<int>(text.size()) > w) return false;
  out.assign(static_cast<std::size_t>(w) - text.size(), ' ');
  out += text;
  return true;
}

bool NotFinite(double value, int w, std::string& out) {
  std::string text = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  if (!std::isnan(value) && static_cast<int>(text.size()) > w) text = value < 0 ? "-Inf" : "Inf";
  return RightJustify(text, w, out);
}

std::string Fixed(double value, int d) {
  char text[400];
  std::snprintf(text, sizeof text, "%#.*f", d, value);
  return text;
}

bool WriteFixed(double value, int w, int d, std::string& out) {
  std::string text = Fixed(value, d);
  if (static_cast<int>(text.size()) > w) {
    // The optional zero before the point goes first.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  }
  return RightJustify(text, w, out);
}

// One digit before the point, D after, exponent in the descriptor's form.
bool WriteExponent(double value, int w, int d, std::string& out) {
  char text[80];
  std::snprintf(text, sizeof text, "%#.*E", d, value);
  std::string s = text;
  const std::size_t e = s.find('E');
  const int exponent = std::atoi(s.c_str() + e + 1);
  const int magnitude = std::abs(exponent);
  if (magnitude > 999) return false;
  char tail[8];
  if (magnitude <= 99) std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  else std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  return RightJustify(s.substr(0, e) + tail, w, out);
}

// Decimal exponent N of VALUE rounded to D significant digits:
// 10**(N-1) <= |rounded| < 10**N.
int RoundedExponent(double value, int d) {
  char text[80];
  std::snprintf(text, sizeof text, "%.*E", std::max(d - 1, 0), std::fabs(value));
  const char* e = std::strchr(text, 'E');
  return std::atoi(e + 1) + 1;
}

bool WriteGeneral(double value, int w, int d, std::string& out) {
  if (d <= 0) return WriteExponent(value, w, d, out);
  int n = 0;
  if (value != 0.0) {
    n = RoundedExponent(value, d);
    if (n < 0 || n > d) return WriteExponent(value, w, d, out);
  }
  const int decimals = value == 0.0 ? d - 1 : d - n;
  std::string fixed;
  if (!WriteFixed(value, w - 4, decimals, fixed)) return false;
  out = fixed + "    ";
  return true;
}

// The "Pretty" form: the shortest tidy text of the value in 1PGw.d.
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
  if (!WriteGeneral(value, w, d, written)) return std::string(static_cast<std::size_t>(std::max(ltext, 0)), '*');

  // Tidy: keep up to one digit after the point, further digits up to the
  // last that is not 0, then the exponent unless it is E+00.
  const std::size_t first = written.find_first_not_of(' ');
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

// Parses a one-descriptor format text "(1PEw.d)", "(Fw.d)", "(Gw.d)",
// "(Ew.d)" or "(Iw)".
struct Descriptor {
  bool scale = false;
  char letter = ' ';
  int w = 0;
  int d = 0;
};

bool ParseFormat(std::string_view form, Descriptor& out) {
  std::string f;
  for (char c : form)
    if (c != ' ') f += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (f.size() < 3 || f.front() != '(' || f.back() != ')') return false;
  f = f.substr(1, f.size() - 2);
  if (f.rfind("1P", 0) == 0) {
    out.scale = true;
    f.erase(0, 2);
    if (!f.empty() && f[0] == ',') f.erase(0, 1);
  }
  if (f.empty() || std::string_view("FEGDI").find(f[0]) == std::string_view::npos) return false;
  out.letter = f[0] == 'D' ? 'E' : f[0];
  char* end = nullptr;
  out.w = static_cast<int>(std::strtol(f.c_str() + 1, &end, 10));
  if (end == f.c_str() + 1 || out.w <= 0) return false;
  if (*end == '.') {
    const char* start = end + 1;
    out.d = static_cast<int>(std::strtol(start, &end, 10));
    if (end == start) return false;
  } else if (out.letter != 'I') {
    return false;
  }
  return *end == '\0';
}

// Ew.d without a scale factor: "0." followed by D digits.
bool WriteExponentNoScale(double value, int w, int d, std::string& out) {
  if (d <= 0) return false;
  char text[80];
  std::snprintf(text, sizeof text, "%.*E", d - 1, std::fabs(value));
  std::string digits;
  for (const char* p = text; *p != 'E'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
  const int exponent = value == 0 ? 0 : std::atoi(std::strchr(text, 'E') + 1) + 1;
  const int magnitude = std::abs(exponent);
  if (magnitude > 999) return false;
  char tail[8];
  if (magnitude <= 99) std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  else std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  std::string s = std::string(value < 0 ? "-" : "") + "0." + digits + tail;
  if (static_cast<int>(s.size()) > w) s.erase(value < 0 ? 1 : 0, 1);  // optional zero
  return RightJustify(s, w, out);
}

}  // namespace

bool WriteReal(double value, bool single, char letter, int w, int d, std::string& out) {
  if (w <= 0 || d < 0) return false;
  if (!std::isfinite(value)) return NotFinite(value, w, out);
  (void)single;  // the value of a single is exact in a double
  switch (letter) {
    case 'F': return WriteFixed(value, w, d, out);
    case 'E': return WriteExponent(value, w, d, out);
    case 'G': return WriteGeneral(value, w, d, out);
    default: return false;
  }
}

bool WriteInteger(int64_t value, int w, std::string& out) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return RightJustify(text, w, out);
}

std::string RealText(double value, bool single, std::string_view form, int ndig, int ltext) {
  const std::string stars(static_cast<std::size_t>(std::max(ltext, 0)), '*');
  const std::size_t at = form.find_first_not_of(' ');
  if (at == std::string_view::npos) return "";
  if (form[at] == 'P') return Pretty(value, single, ndig, ltext);
  if (form[at] != '(') return "";
  Descriptor desc;
  const int area = single ? 24 : 30;
  if (!ParseFormat(form.substr(at), desc) || desc.w > area) return stars;
  std::string written;
  bool ok = false;
  if (!std::isfinite(value)) ok = NotFinite(value, desc.w, written);
  else if (desc.letter == 'I') ok = false;  // a real cannot be written with I
  else if (desc.letter == 'E' && !desc.scale) ok = WriteExponentNoScale(value, desc.w, desc.d, written);
  else ok = WriteReal(value, single, desc.letter, desc.w, desc.d, written);
  if (!ok) return stars;
  const std::size_t first = written.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = written.find_last_not_of(' ');
  return written.substr(first, last - first + 1);
}

}  // namespace korvel::msg
