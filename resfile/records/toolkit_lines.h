// Output lines of the record layer's utilities on the storage engine's print
// unit IW, in the fixed columns of a formatted write: texts, blanks, and
// numbers edited as Iw, Fw.d and Ew.d by the foundation's edit engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

class IWLine {
 public:
  IWLine() = default;
  explicit IWLine(std::string_view text) : text_(text) {}
  IWLine& T(std::string_view text) {
    text_ += text;
    return *this;
  }
  IWLine& X(int blanks) {
    text_.append(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
    return *this;
  }
  IWLine& I(std::int64_t value, int width);  // Iw, '*' fill when it does not fit
  IWLine& F(double value, int width, int decimals);
  IWLine& E(double value, int width, int decimals);
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// The engine's print unit IW.
std::int32_t EngineUnitIW();
// Writes one line on IW (an empty line for an empty text).
void WriteIW(std::string_view line);
inline void WriteIW(const IWLine& line) { WriteIW(line.str()); }
void WriteIWBlank(int count = 1);

}  // namespace korvel
