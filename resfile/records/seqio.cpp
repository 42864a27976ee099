// Line and record images of the formatted and unformatted results files,
// and the small helpers the writers share (see writer_internal.h).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/text/format.h"
#include "foundation/utility/units.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer_internal.h"

namespace korvel {

// Converts between values and the two record forms: text lines with an 8-character name followed
// by fields of 16 or 24 characters, and binary records of packed floats or doubles. The name is
// cut or blank-filled to exactly 8 characters, which is what lets ReadValueFields find the first
// field at offset 8 of a line built by ValueLine. The trace helpers print through WriterLine and
// share the same name form.
std::string TypeName8(std::string_view name) {
  std::string n(name.substr(0, std::min<std::size_t>(8, name.size())));
  n.resize(8, ' ');
  return n;
}

std::int64_t RoundWord(double value) {
  // Casting a NaN, an infinity or a value outside the 64-bit range is undefined, so these cases
  // leave first. The limit 9.0e18 lies below 2^63 (about 9.22e18), so values between the two
  // saturate as well.
  if (!std::isfinite(value)) return 0;
  if (value > 9.0e18) return INT64_MAX;
  if (value < -9.0e18) return INT64_MIN;
  // Half away from zero, as llround, without the library call: a value of
  // 2^52 or more is a whole number already; below that the fraction left by
  // truncation is exact, so comparing it with one half decides the rounding.
  if (std::fabs(value) >= 4503599627370496.0) return static_cast<std::int64_t>(value);
  // For -2.5 the cast gives -2 and the fraction is -0.5, so the result is -3. Adding 0.5 before
  // truncating could round a value just under 0.5 up to 1.
  std::int64_t whole = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  else if (fraction <= -0.5) --whole;
  return whole;
}

std::int64_t SlotWidth(const FileSlot& slot) { return slot.valueWidth <= 16 ? 16 : slot.valueWidth; }

// Only width 24 selects the wide form; any other width, 20 for instance, gives 16 characters.
std::string ValueField(double value, std::int64_t width) {
  const bool wide = width == 24;
  std::string field(wide ? 24 : 16, ' ');
  RealEdit edit;
  edit.letter = 'E';
  edit.d = wide ? 16 : 8;
  edit.scale = 1;
  WriteRealField(std::span<char>(field), value, edit);
  return field;
}

// Values after the fourth are dropped, so a longer list needs several calls. A full line has 8 + 4
// * 16 = 72 characters, or 104 in the wide form.
std::string ValueLine(std::string_view name, std::span<const double> values, std::int64_t width) {
  std::string line = TypeName8(name);
  for (std::size_t k = 0; k < values.size() && k < 4; ++k) line += ValueField(values[k], width);
  return line;
}

std::string FixedLine(std::string_view name, std::span<const double> values) {
  std::string line = TypeName8(name);
  for (std::size_t k = 0; k < values.size() && k < 4; ++k) {
    std::string field(16, ' ');
    RealEdit edit;
    edit.letter = 'F';
    edit.d = 2;
    WriteRealField(std::span<char>(field), values[k], edit);
    line += field;
  }
  return line;
}

// Returns 0, -1 for a field that can't be read, or 981 for a value out of range. Fields before the
// failing one are already in out. For k = 2 and width 16 the field starts at 8 + 2 * 16 = 40.
int ReadValueFields(std::string_view line, std::int64_t width, int count, bool single, std::span<double> out) {
  const std::size_t w = width == 24 ? 24 : 16;
  for (int k = 0; k < count && static_cast<std::size_t>(k) < out.size(); ++k) {
    const std::size_t from = 8 + static_cast<std::size_t>(k) * w;
    // The test keeps substr from throwing on a short line; a missing field goes to ReadRealField
    // as empty text.
    std::string_view field = from < line.size() ? line.substr(from, w) : std::string_view();
    double v = 0.0;
    if (ReadRealField(field, v) != kFormatOk) return -1;
    if (single && std::isfinite(v)) {
      const double a = std::fabs(v);
      if (a > static_cast<double>(FLT_MAX)) return 981;
      // Refuses a nonzero value that would become zero as a float, such as 1e-60; a true zero
      // passes.
      if (a != 0.0 && static_cast<float>(a) == 0.0f) return 981;
    } else if (!std::isfinite(v)) {
      return 981;
    }
    out[static_cast<std::size_t>(k)] = v;
  }
  return 0;
}

// A null name leaves the 8 name bytes out. With a name, four values take 8 + 4 * 8 = 40 bytes as
// doubles or 24 as floats, in the machine's own byte order.
int WriteValueRecord(std::int32_t unit, const std::string* name, std::span<const double> values, bool double_) {
  std::vector<std::byte> bytes;
  bytes.reserve(8 + values.size() * 8);
  if (name != nullptr) {
    const std::string n = TypeName8(*name);
    for (char c : n) bytes.push_back(static_cast<std::byte>(c));
  }
  for (double v : values) {
    std::byte raw[8];
    if (double_) {
      std::memcpy(raw, &v, 8);
      bytes.insert(bytes.end(), raw, raw + 8);
    } else {
      const float f = static_cast<float>(v);
      std::memcpy(raw, &f, 4);
      bytes.insert(bytes.end(), raw, raw + 4);
    }
  }
  return UnitWriteRecord(unit, bytes);
}

void WriterLine(const std::string& line) { WriteIW(line); }

void TracePiece(std::string_view head, std::string_view name, std::int64_t first, std::int64_t last,
                std::int64_t count) {
  WriterLine(IWLine(head).T(TypeName8(name)).I(first, 8).I(last, 8).I(count, 8).str());
}

// Six values give one line of four and one of two; an empty span prints nothing.
void TraceValues(std::span<const float> values) {
  for (std::size_t k = 0; k < values.size(); k += 4) {
    IWLine line("        ");
    for (std::size_t j = k; j < values.size() && j < k + 4; ++j) line.E(values[j], 16, 8);
    WriterLine(line.str());
  }
}

}  // namespace korvel
