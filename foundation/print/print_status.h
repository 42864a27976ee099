// The print module's statuses, named once (print_status.def), and where
// each finds its text in kMessageTexts (print_texts.h). The routines keep
// their int status; they set it only from a name.
#pragma once

#include <array>
#include <cstddef>

namespace korvel::print {

enum class PrintStatus : int {
#define KORVEL_PRINT_STATUS(name, number) name = number,
#include "foundation/print/print_status.def"
#undef KORVEL_PRINT_STATUS
};

// Every named status, in the order of print_status.def.
inline constexpr std::array kPrintStatuses{
#define KORVEL_PRINT_STATUS(name, number) PrintStatus::name,
#include "foundation/print/print_status.def"
#undef KORVEL_PRINT_STATUS
};

// The number a routine stores in its status.
constexpr int Code(PrintStatus status) { return static_cast<int>(status); }

// The refusals 1 to 126 and the statuses -1 to -9, and the entry of the
// text table that holds the text of each: refusal n at n - 1, status -n at
// 126 + n - 1.
inline constexpr int kLastRefusal = Code(PrintStatus::kNoDeviceNames);
inline constexpr int kLastFailure = Code(PrintStatus::kFreeTextWriteFailed);
constexpr bool HasText(int status) {
  return (status >= 1 && status <= kLastRefusal) || (status <= -1 && status >= kLastFailure);
}
constexpr std::size_t TextIndex(int status) {
  return static_cast<std::size_t>(status > 0 ? status - 1 : kLastRefusal - status - 1);
}

}  // namespace korvel::print
