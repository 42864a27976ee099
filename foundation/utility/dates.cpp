// Date texts, conversions, day numbers and process timing (see dates.h).
#include "foundation/utility/dates.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "foundation/text/chars.h"

namespace korvel {

namespace {

constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

struct DatesState {
  // Configuration: the clock of the current date and time.
  LocalClock clock = nullptr;
  // Changing state: the origin of ELPTIM, fixed by its first call.
  bool elapsedOriginSet = false;
  std::chrono::steady_clock::time_point elapsedOrigin{};
};

DatesState& State() { return ModuleState<DatesState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// Month number from the position of three letters in the abbreviations:
// (position + 2) div 3, 0 when they are not found.
int MonthFromLetters(std::string_view letters) {
  const std::size_t at = kMonths.find(letters);
  if (letters.size() != 3 || at == std::string_view::npos) return 0;
  return static_cast<int>((at + 1 + 2) / 3);
}

// The three letters of month 1 to 12, or three blanks.
std::string_view MonthLetters(int month) {
  if (month < 1 || month > 12) return "   ";
  return kMonths.substr(static_cast<std::size_t>(month - 1) * 3, 3);
}

// Reads an unsigned number from digits, blanks ignored (a blank field is 0);
// any other character makes it unreadable.
std::optional<int> ReadDigits(std::string_view field) {
  int value = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string TwoDigits(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v % 100);
  return buffer;
}

std::string FourDigits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", v);
  return std::string(buffer).substr(0, 4);
}

// Length of a text's first word: its trimmed length, cut at the first blank
// after its first character.
std::size_t FirstWordLength(std::string_view text) {
  text = PaddedTrim(text);
  const std::size_t blank = text.find(' ', 1);
  return blank == std::string_view::npos ? text.size() : blank;
}

char DayDigit(char c) { return c == ' ' ? '0' : c; }

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  bool compact = false;  // given as YYYYMMDD
};

std::string UpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Reads DD-MON-YYYY or YYYYMMDD (already upper-cased).
std::optional<Date> ParseDate(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank != std::string_view::npos && blank >= 2) text = text.substr(0, blank);
  text = PaddedTrim(text);
  Date d;
  std::optional<int> year, month, day;
  if (text.size() == 11) {
    day = ReadDigits(text.substr(0, 2));
    month = MonthFromLetters(text.substr(3, 3));
    year = ReadDigits(text.substr(7, 4));
  } else if (text.size() == 8) {
    year = ReadDigits(text.substr(0, 4));
    month = ReadDigits(text.substr(4, 2));
    day = ReadDigits(text.substr(6, 2));
    d.compact = true;
  } else {
    return std::nullopt;
  }
  if (!year || !month || !day) return std::nullopt;
  if (*day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
  d.year = *year;
  d.month = *month;
  d.day = *day;
  return d;
}

// Day number of a calendar date (integer division as in the original formula;
// 1 January 2000 gives 2451545).
std::int32_t DayNumber(const Date& d) {
  const int y = d.year;
  const int m = d.month;
  return 367 * y - 7 * (y + (m + 9) / 12) / 4 + 275 * m / 9 + d.day + 1721014;
}

std::string LongForm(const Date& d) {
  return TwoDigits(d.day) + "-" + std::string(MonthLetters(d.month)) + "-" + FourDigits(d.year);
}

std::string CompactForm(const Date& d) { return FourDigits(d.year) + TwoDigits(d.month) + TwoDigits(d.day); }

}  // namespace

void SetLocalClock(LocalClock clock) { State().clock = clock; }

platform::LocalDateTime CurrentDateTime() {
  const LocalClock clock = State().clock;
  return clock != nullptr ? clock() : platform::CurrentLocalDateTime();
}

void ResetDatesState() { ModuleState<DatesState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

void DATTXT(std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  if (text.size() < 11) return;
  const auto now = CurrentDateTime();
  PadInto(text, LongForm({now.year, now.month, now.day, false}));
}

void TIMTXT(std::span<char> text) {
  const auto now = CurrentDateTime();
  PadInto(text, TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second));
}

void NOWDAT(std::span<char> text) {
  const auto now = CurrentDateTime();
  PadInto(text, CompactForm({now.year, now.month, now.day, true}));
}

void TODAY8(std::span<char> text) { NOWDAT(text); }

void CVTDAT(std::string_view input, std::span<char> output) {
  const std::size_t length = FirstWordLength(input);
  const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : ' '; };
  std::string result;
  switch (length) {
    case 11:
    case 9: {  // DD-MON-YYYY or DD-MON-YY to YYYYMMDD or YYMMDD
      const int month = MonthFromLetters(input.substr(3, 3));
      result = std::string(input.substr(7, length - 7)) + TwoDigits(month) + DayDigit(at(0)) + at(1);
      break;
    }
    case 8:
    case 6: {                            // YYYYMMDD or YYMMDD to DD-MON-YYYY or DD-MON-YY
      const std::size_t y = length - 4;  // digits of the year
      const auto month = ReadDigits(input.substr(y, 2));
      result = std::string{DayDigit(at(y + 2)), at(y + 3)} + "-" + std::string(MonthLetters(month.value_or(0))) + "-" +
               std::string(input.substr(0, y));
      break;
    }
    default: return;
  }
  if (output.size() < result.size()) return;
  PadInto(output, result);
}

void CALDAT(std::string_view operation, std::string_view date1, std::span<char> date2, int& result) {
  result = 0;
  const std::string op(PaddedTrim(UpperCopy(operation.substr(0, std::min<std::size_t>(operation.size(), 20)))));
  const auto first = ParseDate(UpperCopy(date1));
  if (!first) {
    result = -1;
    return;
  }
  if (op == "DIF") {
    const auto second = ParseDate(UpperCopy(std::string_view(date2.data(), date2.size())));
    result = second ? DayNumber(*first) - DayNumber(*second) : -1;
  } else if (op == "JULIAN") {
    result = DayNumber(*first);
  } else if (op == "FORMAT") {
    result = first->compact ? 1 : 2;
  } else if (op == "LONG") {
    if (date2.size() < 11) {
      result = -1;
      return;
    }
    PadInto(date2, LongForm(*first));
  } else if (op == "SHORT") {
    if (date2.size() < 8) {
      result = -1;
      return;
    }
    PadInto(date2, CompactForm(*first));
  } else {
    result = -1;
  }
}

void CPUTIM(std::int32_t& time) {
  const double hundredths = std::floor(platform::ProcessCpuSeconds() * 100.0);
  time = static_cast<std::int32_t>(static_cast<std::int64_t>(hundredths) - time);
}

void ELPTIM(std::int32_t& time) {
  auto& st = State();
  const auto now = std::chrono::steady_clock::now();
  if (!st.elapsedOriginSet) {
    st.elapsedOriginSet = true;
    st.elapsedOrigin = now;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - st.elapsedOrigin).count();
  time = static_cast<std::int32_t>(static_cast<std::int64_t>(seconds) * 100 - time);
}

}  // namespace korvel
