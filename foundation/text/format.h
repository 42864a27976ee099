// The edit-descriptor engine: Fortran-style formatted write and read.
//
// A format text such as "(1PE12.4,2X,I8)" is compiled once into a Format and
// then applied any number of times. Writing fills a caller-supplied buffer;
// records (the "/" descriptor, or format reversion) are separated by '\n'.
// Nothing is allocated while writing or reading.
//
// Supported descriptors: Iw, Iw.m, Fw.d, Ew.d, Ew.dEe, Dw.d, Gw.d, Gw.dEe,
// kP, nX, Tn, TLn, TRn, A, Aw, '/', ':', BN, BZ, S, SP, SS, quoted literals
// ('..' and "..", a doubled quote stands for one), repeat counts and
// parenthesised groups with repeat counts. I0 and F0.d give the minimal
// width. Letters may be upper or lower case; blanks outside literals are
// ignored. Rounding is correct rounding of the exact binary value (ties to
// even); a value that does not fit its field fills it with '*'. A float is
// written as a REAL, a double as a DOUBLE PRECISION.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Statuses of compiling, writing and reading; the numbers are those of the
// I/O status table of the numbered units.
enum FormatStatus : int {
  kFormatOk = 0,
  kFormatLoop = 60,            // values left but the format has no data descriptor
  kFormatTypeMismatch = 61,    // descriptor does not suit the value's type
  kFormatSyntax = 62,          // malformed format text
  kFormatOutputError = 63,     // descriptor unusable for output (e.g. scale factor)
  kFormatInputError = 64,      // field cannot be read as a number
  kFormatRecordOverflow = 66,  // output buffer too small
};

// Results of the single-field helpers besides the FormatStatus errors.
enum FieldStatus : int {
  kFieldWritten = 0,
  kFieldStars = 1,  // the value did not fit: the field holds '*'
};

enum class EditKind : std::uint8_t {
  kI,
  kF,
  kE,
  kD,
  kG,
  kA,  // data descriptors
  kX,
  kT,
  kTL,
  kTR,
  kSlash,
  kColon,  // positioning and control
  kLiteral,
  kScale,
  kBN,
  kBZ,
  kS,
  kSP,
  kSS,
  kGroupOpen,
  kGroupClose,
};

// One compiled descriptor. w < 0 means "no width given" (A without w).
struct EditItem {
  EditKind kind = EditKind::kX;
  std::int32_t repeat = 1;
  std::int32_t w = -1;
  std::int32_t d = 0;
  std::int32_t e = 0;    // exponent digits; 0 = default
  std::int32_t m = -1;   // Iw.m minimum digits; -1 = none
  std::int32_t n = 0;    // X/T/TL/TR count, P scale, literal offset, group partner
  std::int32_t len = 0;  // literal length
};

class Format {
 public:
  Format() = default;
  // Compiles `text` (must begin with '('; text after the closing ')' is
  // ignored). On error status is kFormatSyntax and the Format is not ok().
  static Format Compile(std::string_view text, int& status);
  static Format Compile(std::string_view text) {
    int status = 0;
    return Compile(text, status);
  }

  bool ok() const { return ok_; }
  std::span<const EditItem> items() const { return items_; }
  std::string_view literal(const EditItem& item) const {
    return std::string_view(literals_).substr(static_cast<std::size_t>(item.n), static_cast<std::size_t>(item.len));
  }
  // Index of the item where format reversion starts.
  std::size_t reversion() const { return reversion_; }
  bool hasDataItem() const { return hasData_; }

 private:
  std::vector<EditItem> items_;
  std::string literals_;
  std::size_t reversion_ = 0;
  bool hasData_ = false;
  bool ok_ = false;
};

// A value to be written: INTEGER, REAL, DOUBLE PRECISION or a text.
class FormatValue {
 public:
  enum class Type : std::uint8_t { kInt, kFloat, kDouble, kText };
  FormatValue(std::int32_t v) : type_(Type::kInt), i_(v) {}       // NOLINT
  FormatValue(float v) : type_(Type::kFloat), f_(v) {}            // NOLINT
  FormatValue(double v) : type_(Type::kDouble), d_(v) {}          // NOLINT
  FormatValue(std::string_view v) : type_(Type::kText), s_(v) {}  // NOLINT
  FormatValue(const char* v) : type_(Type::kText), s_(v) {}       // NOLINT
  template <std::size_t N>
  FormatValue(const std::array<char, N>& v) : type_(Type::kText), s_(v.data(), N) {}  // NOLINT

  Type type() const { return type_; }
  std::int32_t asInt() const { return i_; }
  float asFloat() const { return f_; }
  double asDouble() const { return d_; }
  std::string_view asText() const { return s_; }

 private:
  Type type_;
  union {
    std::int32_t i_;
    float f_;
    double d_;
  };
  std::string_view s_;
};

// Writes `values` with `format` into `out`; `length` receives the number of
// characters written (records separated by '\n', no trailing blanks from
// positioning alone). Returns a FormatStatus.
int FormatWrite(const Format& format, std::span<char> out, std::span<const FormatValue> values, std::size_t& length);

template <class... Args>
int FormatWriteValues(const Format& format, std::span<char> out, std::size_t& length, const Args&... args) {
  const FormatValue values[sizeof...(Args) + 1] = {FormatValue(args)..., FormatValue(0)};
  return FormatWrite(format, out, std::span<const FormatValue>(values, sizeof...(Args)), length);
}

// A small fixed line for formatted output.
template <std::size_t N>
struct FormatLine {
  std::array<char, N> data{};
  std::size_t length = 0;
  int status = kFormatOk;
  std::string_view view() const { return {data.data(), length}; }
};

template <std::size_t N = 256, class... Args>
FormatLine<N> FormatToLine(const Format& format, const Args&... args) {
  FormatLine<N> line;
  line.status = FormatWriteValues(format, line.data, line.length, args...);
  return line;
}

// A place a read value goes to.
class FormatTarget {
 public:
  enum class Type : std::uint8_t { kInt, kFloat, kDouble, kText };
  FormatTarget(std::int32_t* p) : type_(Type::kInt), p_(p) {}                                   // NOLINT
  FormatTarget(float* p) : type_(Type::kFloat), p_(p) {}                                        // NOLINT
  FormatTarget(double* p) : type_(Type::kDouble), p_(p) {}                                      // NOLINT
  FormatTarget(std::span<char> text) : type_(Type::kText), p_(text.data()), n_(text.size()) {}  // NOLINT

  Type type() const { return type_; }
  void* pointer() const { return p_; }
  std::span<char> text() const { return {static_cast<char*>(p_), n_}; }

 private:
  Type type_;
  void* p_;
  std::size_t n_ = 0;
};

// Reads `targets` from `input` (records separated by '\n'; a record shorter
// than the format needs reads as blanks). Blanks in numeric fields are
// ignored unless BZ is in effect. Returns a FormatStatus; on error the
// targets read so far keep their new values and the rest are unchanged.
int FormatRead(const Format& format, std::string_view input, std::span<const FormatTarget> targets);

// Single-field helpers. The field's width is the span's size.
struct RealEdit {
  char letter = 'F';  // 'F', 'E', 'D' or 'G'
  int d = 0;
  int e = 0;      // exponent digits, 0 = default
  int scale = 0;  // kP
};

// Iw (m < 0) or Iw.m. Returns kFieldWritten or kFieldStars.
int WriteIntField(std::span<char> field, std::int32_t value, int m = -1);
// Returns kFieldWritten, kFieldStars or kFormatOutputError (bad d or scale).
int WriteRealField(std::span<char> field, double value, const RealEdit& edit);
int WriteRealField(std::span<char> field, float value, const RealEdit& edit);

// Reads one field: blanks ignored, empty gives 0. Real fields accept any
// number form (sign, digits, point, exponent with E, D, Q or a bare sign);
// without a point the last d digits are the fraction. Returns kFormatOk or
// kFormatInputError (value left at 0).
int ReadIntField(std::string_view field, std::int32_t& value);
int ReadRealField(std::string_view field, double& value, int d = 0, int scale = 0);
int ReadRealField(std::string_view field, float& value, int d = 0, int scale = 0);

}  // namespace korvel
