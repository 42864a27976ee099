// Output lines on the engine's print unit (see toolkit_lines.h).
#include "resfile/records/toolkit_lines.h"

#include <charconv>
#include <limits>
#include <span>

#include "foundation/text/format.h"
#include "foundation/utility/units.h"
#include "resfile/storage/storage.h"

namespace korvel {

IWLine& IWLine::I(std::int64_t value, int width) {
  if (width <= 0) return *this;
  std::string field(static_cast<std::size_t>(width), ' ');
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    WriteIntField(std::span<char>(field), static_cast<std::int32_t>(value));
  } else {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const auto n = static_cast<std::size_t>(end - digits);
    if (ec != std::errc() || n > field.size()) field.assign(field.size(), '*');
    else field.replace(field.size() - n, n, digits, n);
  }
  text_ += field;
  return *this;
}

IWLine& IWLine::F(double value, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  RealEdit edit;
  edit.letter = 'F';
  edit.d = decimals;
  WriteRealField(std::span<char>(field), value, edit);
  text_ += field;
  return *this;
}

IWLine& IWLine::E(double value, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  RealEdit edit;
  edit.letter = 'E';
  edit.d = decimals;
  WriteRealField(std::span<char>(field), value, edit);
  text_ += field;
  return *this;
}

std::int32_t EngineUnitIW() {
  std::int64_t iw = 6;
  IDHS00("IW", iw, 2);
  return static_cast<std::int32_t>(iw);
}

void WriteIW(std::string_view line) { UnitWriteLine(EngineUnitIW(), line); }

void WriteIWBlank(int count) {
  for (int i = 0; i < count; ++i) WriteIW(std::string_view());
}

}  // namespace korvel
