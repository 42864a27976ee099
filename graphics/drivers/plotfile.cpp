// Shared parts of the plot-file drivers.
#include "graphics/drivers/plotfile.h"

#include <algorithm>
#include <string>

#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/gs.h"

namespace korvel {

int32_t PlotChannel(int32_t hundreds, int32_t option1) {
  if (option1 > 0) return option1;
  if (hundreds > 0) return hundreds;
  return 1;
}

int32_t PlotOpenFile(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
  if (n == 0) return -1;
  std::vector<int32_t> chars;
  chars.reserve(n);
  for (std::size_t i = 0; i < n; ++i) chars.push_back(static_cast<unsigned char>(name[i]));
  return GsOpenFile(chars.data(), static_cast<int32_t>(n));
}

std::string PlotPatternRefusal(std::string_view driver, int32_t pattern, int32_t columns, int32_t rows) {
  std::string line(driver);
  line += ": fill pattern definition ignored: ";
  if (pattern < kPlotFirstUserPattern || pattern > kPlotLastUserPattern) {
    line += "pattern number " + std::to_string(pattern) + " is not 3 to 7";
  } else if (columns < 1) {
    line += "columns " + std::to_string(columns) + " is less than 1";
  } else {
    line += "rows " + std::to_string(rows) + " is less than 1";
  }
  return line;
}

bool PlotPatternAccepted(std::string_view driver, int32_t pattern, int32_t columns, int32_t rows) {
  if (pattern >= kPlotFirstUserPattern && pattern <= kPlotLastUserPattern && columns >= 1 && rows >= 1) return true;
  int in = 0, out = 0;
  IOUNIT(2, in, out);
  UnitWriteLine(out, PlotPatternRefusal(driver, pattern, columns, rows));
  return false;
}

PlotWriter::PlotWriter(int32_t threshold, int32_t block)
    : threshold_(threshold < 1 ? 1 : threshold),
      blockSize_(block < threshold ? threshold : block),
      block_(static_cast<std::size_t>(blockSize_) + static_cast<std::size_t>(threshold_)) {}

void PlotWriter::Open(int32_t descriptor) {
  descriptor_ = descriptor;
  column_ = 0;
  failed_ = false;
  handed_ = 0;
  held_ = 0;
  used_ = 0;
}

// As Put of every character: each run fills the buffer at most up to its
// threshold, so the buffer is handed over where Put would. The column is
// the characters after the run's last line feed, or grows by the run.
void PlotWriter::Text(std::string_view text) {
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(threshold_ - used_);
    const std::size_t n = text.size() < room ? text.size() : room;
    const std::string_view run = text.substr(0, n);
    std::copy(run.begin(), run.end(), block_.begin() + held_ + used_);
    const std::size_t lf = run.rfind('\n');
    column_ = lf == std::string_view::npos ? column_ + static_cast<int32_t>(n) : static_cast<int32_t>(n - 1 - lf);
    used_ += static_cast<int32_t>(n);
    text.remove_prefix(n);
    if (used_ >= threshold_) Hand();
  }
}

void PlotWriter::Hand() {
  if (used_ == 0) return;
  ++handed_;
  held_ += used_;
  used_ = 0;
  if (held_ >= blockSize_) Drain();
}

void PlotWriter::Drain() {
  if (used_ > 0) {
    ++handed_;
    held_ += used_;
    used_ = 0;
  }
  if (held_ == 0) return;
  if (!failed_ && GsWriteBytes(descriptor_, block_.data(), held_) != held_) failed_ = true;
  held_ = 0;
}

}  // namespace korvel
