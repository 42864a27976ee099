// What every plot-file driver shares: the choice of the output descriptor,
// opening a named plot file, the checks of a user fill-pattern definition,
// and the character output that collects a driver's characters and hands
// them to the kernel's GsWriteBytes.
//
// The drivers fill a buffer of their own size (300 characters for
// PostScript, 228 for HP-GL, ...) and hand it over when full and at their
// fixed points; the content is exactly what the driver hands over, in that
// order. Beneath the driver's buffer the writer keeps a larger block, so a
// plot file is not written in one small write for each driver buffer; the
// block is written out at the points where the file must be complete or
// visible: page ends, the trailer, an error notice, and Drain().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The output descriptor of a plot-file driver: integer device option 1 when
// it is given (positive), else the device number's hundreds when they are
// positive, else 1. Option 1 is preferred so that a descriptor handed over
// by the caller is never replaced by one the device number happens to name.
int32_t PlotChannel(int32_t hundreds, int32_t option1);

// Opens (creates or truncates) the plot file NAME for writing: trailing
// blanks and NULs are dropped, blanks inside the name are kept. Returns the
// descriptor, negative when the name is empty or the file cannot be made.
int32_t PlotOpenFile(std::string_view name);

// The user fill patterns a driver keeps: pattern numbers 3 to 7 (slots 1 to
// 5), at most 1024 cells.
inline constexpr int32_t kPlotFirstUserPattern = 3;
inline constexpr int32_t kPlotLastUserPattern = 7;
inline constexpr int32_t kPlotPatternCells = 1024;

// Checks the first command of a user fill-pattern definition: PATTERN (the
// number without the 256 of a continued definition) must be 3 to 7, COLUMNS
// and ROWS at least 1. True when the definition can be stored; otherwise a
// line naming DRIVER and what was wrong goes to the graphics error-report
// unit and the caller ignores the whole definition.
bool PlotPatternAccepted(std::string_view driver, int32_t pattern, int32_t columns, int32_t rows);

// The line a refused pattern definition writes (for the tests).
std::string PlotPatternRefusal(std::string_view driver, int32_t pattern, int32_t columns, int32_t rows);

// Character output of one plot-file driver.
class PlotWriter {
 public:
  // THRESHOLD: the size of the driver's buffer; it is handed over when it
  // holds that many characters after an append.
  explicit PlotWriter(int32_t threshold, int32_t block = 8192);

  // Starts output on DESCRIPTOR with empty buffers and column 0.
  void Open(int32_t descriptor);
  int32_t descriptor() const { return descriptor_; }

  // Appends one character (the low byte counts); a line feed resets the
  // column. Hands the buffer over when it is full.
  void Put(int32_t character) {
    block_[static_cast<std::size_t>(held_ + used_++)] = static_cast<char>(character & 0xFF);
    column_ = (character & 0xFF) == 10 ? 0 : column_ + 1;
    if (used_ >= threshold_) Hand();
  }
  // Appends every character of TEXT.
  void Text(std::string_view text);
  // Characters on the current line.
  int32_t column() const { return column_; }
  // Characters in the driver's buffer.
  int32_t pending() const { return used_; }

  // Hands the driver's buffer over (it reaches the block beneath).
  void Hand();
  // Hands the buffer over and writes everything collected to the descriptor.
  void Drain();

  // True once a write to the descriptor has failed (the characters of that
  // write and after it are lost).
  bool failed() const { return failed_; }
  // Number of times the driver's buffer was handed over with characters.
  int64_t handed() const { return handed_; }

 private:
  int32_t threshold_;
  int32_t blockSize_;
  int32_t descriptor_ = 1;
  int32_t column_ = 0;
  bool failed_ = false;
  int64_t handed_ = 0;
  // The block and, after its HELD characters, the driver's buffer with its
  // USED ones: handing the buffer over adds them to the block in place.
  // Room for a block that has not reached its size and a full buffer.
  std::vector<char> block_;
  int32_t held_ = 0;
  int32_t used_ = 0;
};

}  // namespace korvel
