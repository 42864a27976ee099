// Private state of the message module, shared by its source files.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel::msg {

inline constexpr int kMaxLines = 24;
inline constexpr int kLineLength = 80;
inline constexpr int kBufferSize = kMaxLines * kLineLength;  // last search position
inline constexpr int kChannelWidth = 100;                    // width of a line sent to the sink
inline constexpr int kLevelCount = 10;                       // level counters, severities 0 to 9

struct MessageState {
  // Buffer. Line k (1-based) is lines[k - 1]; the search position runs
  // through the buffer row by row, (line - 1) * 80 + column.
  std::array<Chars<kLineLength>, kMaxLines> lines;
  int lineCount = 0;
  int searchPosition = 1;

  // Settings of the set-up.
  int logUnit = 0;
  int nstars = 0;  // star columns in front of issued lines
  int mstaru = 0;  // highest severity
  int lstaru = 0;  // default severity
  int iwar = 2;
  int ierr = 4;
  std::array<int, kLevelCount> levels{};

  // The log unit is asked once per run whether it is open.
  bool logChecked = false;
  bool logOpen = false;
  std::vector<std::string> logLines;  // the room of the lines written to it

  // Status record.
  int statusCode = 0;
  int statusSeverity = 0;
  Chars<40> statusIn;
  Chars<40> statusSetBy;
  int trace = 0;

  // Usage reports: "NO ABORT" clears the abort flag for the next report.
  bool abortNext = true;
  bool initialised = false;
};

MessageState& State();

// Line K (1-based) of the buffer.
inline Chars<kLineLength>& Line(int k) { return State().lines[static_cast<std::size_t>(k - 1)]; }

// Empties the buffer: no lines, search from position 1.
inline void EmptyBuffer() {
  State().lineCount = 0;
  State().searchPosition = 1;
}

// A non-fatal usage report.
void ReportNoAbort(std::string_view routine, std::string_view text, int value);

// Adds a new line (the line count grows by one) holding TEXT, padded to 80.
void AddLine(std::string_view text);

}  // namespace korvel::msg
