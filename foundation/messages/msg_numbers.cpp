// Number-to-text conversions of the message module's fields, on the
// edit-descriptor engine.
#include "foundation/messages/msg_numbers.h"

#include <cstdint>

#include "foundation/text/format.h"

namespace korvel::msg {
namespace {

// Each conversion blanks a string to the field width and lets the engine write into it, so the
// width travels as the string's length. Widths are checked first, since a negative one would
// become a huge size_t. The result tells whether the engine wrote the field.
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
  // Narrowing comes before conversion, so the digits are those of the float and not of the wider
  // double.
  if (single) return WriteField(static_cast<float>(value), letter, w, d, scale, out);
  return WriteField(value, letter, w, d, scale, out);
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
  // The value must fit 32 bits before the cast: 3000000000 is refused even when w is 12, and out
  // then holds w blanks.
  if (value < INT32_MIN || value > INT32_MAX) return false;
  return WriteIntField(std::span<char>(out), static_cast<int32_t>(value)) == kFieldWritten;
}

}  // namespace korvel::msg
