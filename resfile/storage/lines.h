// The storage engine's output lines, which the record layer's utilities
// write with it too.
//
// Every engine line goes to the engine's print unit IW (a numbered unit,
// 6 by default) in the fixed columns of a Fortran formatted write. A line is
// built piece by piece: literal texts, blanks, and numbers edited as Iw and
// Fw.d by the foundation's edit-descriptor engine. Engine words are 64-bit;
// a value beyond the 32-bit range is edited here with the same rules (right-
// adjusted, minus sign, the field filled with '*' when it does not fit).
// Reals are edited as Fw.d and Ew.d.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

class EngineLine {
 public:
  EngineLine() = default;
  explicit EngineLine(std::string_view text) : text_(text) {}

  EngineLine& T(std::string_view text) {
    text_ += text;
    return *this;
  }
  EngineLine& X(int blanks) {
    text_.append(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
    return *this;
  }
  // Iw.
  EngineLine& I(std::int64_t value, int width);
  // Fw.d and Ew.d.
  EngineLine& F(double value, int width, int decimals);
  EngineLine& E(double value, int width, int decimals);

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Iw of a 64-bit value as a text of exactly `width` characters.
std::string EditInteger(std::int64_t value, int width);

// Writes one line on unit IW; an empty line for an empty text.
void PrintIW(std::string_view line);
inline void PrintIW(const EngineLine& line) { PrintIW(line.str()); }
void PrintEmptyLines(int count);

// The I/O error lines of the catalogue and the sector transfers: the line
// goes to the library message log as it is and to the print unit (WRLINE).
void ReportToLogAndPrint(std::string_view line);
// One line of an error report on the print unit (WRLINE); before the print
// file is open, on unit IW, so that a write that fails early (a full disc
// at the first scratch write) is reported rather than stopping the run.
void PrintErrorLine(std::string_view line);

}  // namespace korvel
