// Small helpers of the report printers: typed reads of one database field
// of one record (a field that does not resolve reads as zero or blank),
// number texts and padded lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fatigue/engine.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "hotspot/search.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"

namespace korvel::reports {

inline YxField F(std::string_view name) { return FatigueField(2, name); }

inline int32_t GetInt(const YxField& f, int iarec) {
  int32_t v = 0;
  if (f.ok && iarec > 0) QBFI1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
inline float GetReal(const YxField& f, int iarec) {
  float v = 0;
  if (f.ok && iarec > 0) QBFR1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
template <std::size_t N>
Chars<N> GetText(const YxField& f, int iarec) {
  Chars<N> t;
  int n = static_cast<int>(N);
  if (f.ok && iarec > 0) QBFC1(JGET, f.tab, iarec, f.fld, t.span(), n);
  return t;
}
template <std::size_t N>
std::array<float, N> GetReals(const YxField& f, int iarec) {
  std::array<float, N> v{};
  int n = 0;
  if (f.ok && iarec > 0) QBFRA1(JGET, f.tab, iarec, f.fld, std::span<float>(v), static_cast<int>(N), n);
  return v;
}
template <std::size_t N>
std::array<double, N> GetDoubles(const YxField& f, int iarec) {
  std::array<double, N> v{};
  int n = 0;
  if (f.ok && iarec > 0) QBFDA1(JGET, f.tab, iarec, f.fld, std::span<double>(v), static_cast<int>(N), n);
  return v;
}
// At most N values of an integer array; COUNT the number read.
template <std::size_t N>
std::array<int32_t, N> GetInts(const YxField& f, int iarec, int& count, int want = static_cast<int>(N)) {
  std::array<int32_t, N> v{};
  count = 0;
  if (want > static_cast<int>(N)) want = static_cast<int>(N);
  if (f.ok && iarec > 0 && want > 0) QBFIA1(JGET, f.tab, iarec, f.fld, std::span<int32_t>(v), want, count);
  return v;
}
inline int Count(const YxField& f) {
  int n = 0;
  if (f.ok) QBNREC(f.tab, n);
  return n;
}

// A point of the current superelement in the top level's frame: the
// inverse of the superelement transformation applied to (x, y, z, 1).
inline std::array<double, 3> IntoHighest(const std::array<double, 3>& p) {
  std::array<double, 16> t{}, tinv{};
  int st = 0;
  KVCTRN(t, tinv, st);
  const std::array<double, 4> v{p[0], p[1], p[2], 1.0};
  std::array<double, 4> r{};
  KVMXVC(4, tinv.data(), v.data(), r.data());
  return {r[0], r[1], r[2]};
}

// TEXT without leading and trailing blanks.
inline std::string Trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(PaddedTrim(s.substr(b)));
}
// An integer, left-adjusted.
inline std::string IntText(int32_t v) {
  Chars<12> t;
  int lout = 0;
  ITOCHR(v, "Left", t.span(), 12, lout);
  return Trimmed(t.view());
}
// A real in the format FORM right-adjusted in WIDTH columns.
inline std::string RealRight(float v, std::string_view form, int width) {
  Chars<32> t;
  int lout = 0;
  RTOCHR(v, "R", form, 0, t.span(), width, lout);
  return std::string(t.view().substr(0, static_cast<std::size_t>(width)));
}
inline std::string DoubleRight(double v, std::string_view form, int width) {
  Chars<32> t;
  int lout = 0;
  DTOCHR(v, "R", form, 0, t.span(), width, lout);
  return std::string(t.view().substr(0, static_cast<std::size_t>(width)));
}
// A real in the "Pretty" form with NDIG significant digits, left-adjusted.
inline std::string Pretty(float v, int ndig) {
  Chars<24> t;
  int lout = 0;
  RTOCHR(v, "Left", "Pretty", ndig, t.span(), 24, lout);
  return Trimmed(t.view());
}

// A line of fixed columns: text placed at 1-based columns, blank between.
class Line {
 public:
  explicit Line(std::size_t width = 79) : s_(width, ' ') {}
  // TEXT from column COL on, at most MAX characters (0: all).
  Line& At(std::size_t col, std::string_view text, std::size_t max = 0) {
    if (max != 0 && text.size() > max) text = text.substr(0, max);
    if (col == 0) return *this;
    if (s_.size() < col - 1 + text.size()) s_.resize(col - 1 + text.size(), ' ');
    s_.replace(col - 1, text.size(), text);
    return *this;
  }
  // TEXT right-adjusted in columns FIRST to LAST.
  Line& Right(std::size_t first, std::size_t last, std::string_view text) {
    const std::size_t w = last - first + 1;
    if (text.size() > w) text = text.substr(text.size() - w);
    return At(last - text.size() + 1, text);
  }
  // The line up to its last non-blank character.
  std::string Text() const { return std::string(PaddedTrim(s_)); }

 private:
  std::string s_;
};

}  // namespace korvel::reports
