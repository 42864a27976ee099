// Number formats of axis and pie labels: the automatic choice of a format
// for a range of values and the writing of one value as a label text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

constexpr int kField = 30;

// Decimal exponent and significant digits of one value.
struct Digits {
  int32_t exponent = 0;
  int32_t significant = 1;
};

Digits DigitsOf(float v) {
  Digits d;
  const float magnitude = std::fabs(v);
  // An infinite value (the step of a range from -3.4E+38 to 3.4E+38 is
  // one) has no exponent of its own: it counts as the largest a float has,
  // and the label is written in the exponent form.
  if (!std::isfinite(magnitude)) {
    d.exponent = std::numeric_limits<float>::max_exponent10;
    return d;
  }
  d.exponent = static_cast<int32_t>(std::floor(std::log10(magnitude) + 1e-4f));
  float m = magnitude * std::pow(10.0f, static_cast<float>(-d.exponent));
  float t = 1e-4f;
  d.significant = 1;
  while (d.significant < 6) {
    const float fraction = m - std::trunc(m);
    if (fraction < t || fraction > 1.0f - t) break;
    m *= 10.0f;
    t *= 10.0f;
    ++d.significant;
  }
  return d;
}

void FillStars(std::string& text) {
  for (char& c : text) c = '*';
}

}  // namespace

void NICFMT(float A, float B, float STEP, int32_t& KIND, int32_t& WIDTH, int32_t& NDEC) {
  G6ENTR(644);
  const float values[3] = {STEP, B, A};
  int32_t least = 0;
  int32_t decimals = 0, width = 0, significant = 0;
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const float v = values[i];
    if (!(std::fabs(v) > 1e-30f)) continue;
    const Digits d = DigitsOf(v);
    if (i == 0) {
      least = d.exponent;
    } else if (d.exponent < least) {
      continue;
    }
    const int32_t w = std::max(d.exponent + 1, 1) + (v < 0.0f ? 1 : 0);
    decimals = any ? std::max(decimals, d.significant - (d.exponent + 1)) : d.significant - (d.exponent + 1);
    width = std::max(width, w);
    significant = std::max(significant, d.significant);
    any = true;
  }
  decimals = std::max(decimals, 0);
  const int32_t limit = significant + 5;
  if (width <= limit && decimals == 0) {
    KIND = 1;
    WIDTH = width;
    NDEC = 0;
  } else if (width <= limit && decimals + width + 1 <= limit) {
    KIND = 2;
    WIDTH = decimals + width + 1;
    NDEC = decimals;
  } else {
    KIND = 3;
    WIDTH = (limit == 6 ? 7 : limit) + (A < 0.0f ? 1 : 0);
    NDEC = significant == 1 ? 1 : significant - 1;
  }
  G6EXIT();
}

void NIGFMT(float A, float B, int32_t& KIND, int32_t& WIDTH, int32_t& NDEC) {
  G6ENTR(645);
  const float a = std::pow(10.0f, std::trunc(A)), b = std::pow(10.0f, std::trunc(B));
  NICFMT(a, b, a, KIND, WIDTH, NDEC);
  G6EXIT();
}

int32_t G6IFMT(int32_t value, int32_t base, std::string& text) {
  if (base < 2 || base > 16) return -2;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char& c : text) c = ' ';
  int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[v % base]);
    v /= base;
  } while (v > 0);
  if (value < 0) digits.insert(digits.begin(), '-');
  if (digits.size() > text.size()) {
    FillStars(text);
    return -1;
  }
  const std::size_t start = text.size() - digits.size();
  text.replace(start, digits.size(), digits);
  return static_cast<int32_t>(start);
}

int32_t G6RFMT(float value, char letter, int32_t ndec, std::string& text) {
  for (char& c : text) c = ' ';
  const bool exponentForm = letter == 'E' || letter == 'e';
  std::string out;
  const bool zero = !(std::fabs(value) > 1e-30f);
  if (zero) {
    out = "0.";
    out.append(static_cast<std::size_t>(std::max(ndec, 0)), '0');
    if (exponentForm) {
      out += letter;
      out += "+00";
    }
  } else {
    float m = std::fabs(value);
    int32_t x = 0;
    while (m >= 10.0f) {
      m /= 10.0f;
      ++x;
    }
    while (m < 1.0f) {
      m *= 10.0f;
      --x;
    }
    const int32_t last = exponentForm ? ndec : ndec + x;  // decimals of the mantissa printed
    m += 0.5000001f * std::pow(10.0f, static_cast<float>(-last));
    if (m >= 10.0f) {
      m /= 10.0f;
      ++x;
    }
    if (value < 0.0f) out += '-';
    auto digit = [&m]() {
      int32_t d = static_cast<int32_t>(m);
      d = std::clamp(d, 0, 9);
      m = (m - static_cast<float>(d)) * 10.0f;
      return static_cast<char>('0' + d);
    };
    if (exponentForm) {
      out += digit();
      out += '.';
      for (int32_t i = 0; i < ndec; ++i) out += digit();
      out += letter;
      out += x < 0 ? '-' : '+';
      const int32_t e = x < 0 ? -x : x;
      if (e >= 100) out += static_cast<char>('0' + e / 100);
      out += static_cast<char>('0' + (e / 10) % 10);
      out += static_cast<char>('0' + e % 10);
    } else {
      if (x < 0) {
        out += '0';
      } else {
        for (int32_t i = 0; i <= x; ++i) out += digit();
      }
      out += '.';
      for (int32_t i = 1; i <= ndec; ++i) out += (x < 0 && i < -x) ? '0' : digit();
    }
  }
  if (out.size() > text.size()) {
    FillStars(text);
    return -1;
  }
  const std::size_t start = text.size() - out.size();
  text.replace(start, out.size(), out);
  return static_cast<int32_t>(start);
}

std::string G6LFMT(float value, int32_t kind, int32_t width, int32_t ndec) {
  std::string field(kField, ' ');
  int32_t start = 0;
  if (kind == 1) {
    const float rounded = value < 0.0f ? -std::floor(-value + 0.5f) : std::floor(value + 0.5f);
    const int32_t whole = std::fabs(rounded) < 2.0e9f ? static_cast<int32_t>(rounded) : 0;
    start = std::fabs(rounded) < 2.0e9f ? G6IFMT(whole, 10, field) : (FillStars(field), -1);
  } else if (kind == 2) {
    start = G6RFMT(value, 'F', ndec, field);
    if (start >= 0 && width - ndec == 1 && value > 0.0f && value < 1.0f &&
        field[static_cast<std::size_t>(start)] == '0') {
      ++start;
    } else if (start >= 0 && width - ndec == 2 && value < 0.0f && value > -1.0f &&
               field.compare(static_cast<std::size_t>(start), 2, "-0") == 0) {
      field[static_cast<std::size_t>(start) + 1] = '-';
      ++start;
    }
  } else {
    start = G6RFMT(value, 'E', ndec, field);
  }
  if (start < 0) start = 0;
  return field.substr(static_cast<std::size_t>(start));
}

}  // namespace korvel
