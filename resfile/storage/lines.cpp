// The engine's output lines (see lines.h).
#include "resfile/storage/lines.h"

#include <charconv>
#include <limits>
#include <span>

#include "foundation/print/pages.h"
#include "foundation/text/format.h"
#include "foundation/utility/units.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

// Edits numbers into fixed-width fields, joins them into lines and sends these to a print unit.
// The EngineLine edits append to one string and return the line itself, so calls chain in column
// order. Finished text goes through PrintIW, which takes the unit from the shared engine state at
// each call; error lines go to the page writer instead once that is ready.
std::string EditInteger(std::int64_t value, int width) {
  if (width <= 0) return {};
  std::string field(static_cast<std::size_t>(width), ' ');
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    WriteIntField(std::span<char>(field), static_cast<std::int32_t>(value));
    return field;
  }
  // Beyond the 32-bit range: the same right-adjusted field, '*' on overflow.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const auto n = static_cast<std::size_t>(end - digits);
  // The longest 64-bit value takes 20 characters, so the field width decides: 3000000000 in width
  // 12 gets two leading blanks, in width 8 it becomes eight asterisks.
  if (ec != std::errc() || n > field.size()) return std::string(field.size(), '*');
  field.replace(field.size() - n, n, digits, n);
  return field;
}

EngineLine& EngineLine::I(std::int64_t value, int width) {
  text_ += EditInteger(value, width);
  return *this;
}

namespace {

std::string EditReal(char letter, double value, int width, int decimals) {
  // A negative width must be clamped before the cast, which would otherwise turn it into a huge
  // length.
  std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  RealEdit edit;
  edit.letter = letter;
  edit.d = decimals;
  WriteRealField(std::span<char>(field), value, edit);
  return field;
}

}  // namespace

EngineLine& EngineLine::F(double value, int width, int decimals) {
  text_ += EditReal('F', value, width, decimals);
  return *this;
}

EngineLine& EngineLine::E(double value, int width, int decimals) {
  text_ += EditReal('E', value, width, decimals);
  return *this;
}

void PrintIW(std::string_view line) {
  const std::int64_t iw = EngineState().IW();
  const auto unit = static_cast<std::int32_t>(iw);
  UnitWriteLine(unit, line);
}

void PrintEmptyLines(int count) {
  for (int i = 0; i < count; ++i) PrintIW(std::string_view());
}

void ReportToLogAndPrint(std::string_view line) {
  MLGW00(line, static_cast<std::int64_t>(line.size()));
  PrintErrorLine(line);
}

void PrintErrorLine(std::string_view line) {
  if (PrintPagesReady()) {
    WRLINE(line);
  } else {
    PrintIW(line);
  }
}

// Writes straight to unit IW, whether or not the print pages are ready. With the default width of
// 3, flags from -99 to 999 fit.
void PrintErrorReturn(std::string_view routine, std::int64_t flag, int width, bool blankBeforeFlag) {
  PrintEmptyLines(3);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(routine).T(" ***"));
  if (blankBeforeFlag) PrintEmptyLines(1);
  PrintIW(EngineLine("     ERROR FLAG =").I(flag, width));
}

}  // namespace korvel
