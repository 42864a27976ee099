// Dates, times and timing of the utility module.
//
// Date forms (texts):
//   long           11  DD-MON-YYYY   (MON from "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC")
//   short long      9  DD-MON-YY
//   compact         8  YYYYMMDD
//   short compact   6  YYMMDD
// Texts are blank-padded; an output text is blanked or padded as stated per
// routine and never written past its size. The current date and time come
// from the local clock (a test may install its own).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/sysinfo.h"

namespace korvel {

// ---- current date and time ----

// The current date as DD-MON-YYYY. The text is blanked first and stays blank
// when shorter than 11 characters.
void DATTXT(std::span<char> text);

// The current time as HH:MM:SS (eight characters, padded or cut to the text).
void TIMTXT(std::span<char> text);

// The current date as YYYYMMDD (padded or cut to the text).
void NOWDAT(std::span<char> text);
void TODAY8(std::span<char> text);

// ---- conversions and day arithmetic ----

// Converts a date by the length L of its first word: 11 (DD-MON-YYYY) gives
// YYYYMMDD, 9 (DD-MON-YY) YYMMDD, 8 (YYYYMMDD) DD-MON-YYYY, 6 (YYMMDD)
// DD-MON-YY. The output is written (blank-padded) only when it is long
// enough for the result; other lengths leave it unchanged. A blank first day
// digit becomes "0"; a month number outside 1 to 12 leaves the month blank.
void CVTDAT(std::string_view input, std::span<char> output);

// Day arithmetic on dates given as DD-MON-YYYY or YYYYMMDD (letter case
// ignored). Operations: "JULIAN" day number of date 1 (01-JAN-2000 is
// 2451545); "DIF" day number of date 1 minus that of date 2 (read from the
// third argument); "FORMAT" 1 when date 1 is YYYYMMDD, 2 when DD-MON-YYYY;
// "LONG" and "SHORT" write date 1 into the third argument as DD-MON-YYYY or
// YYYYMMDD (result -1 when it is shorter than 11 or 8). Result 0 for a done
// conversion, -1 for a bad date, a bad operation or a short output.
void CALDAT(std::string_view operation, std::string_view date1, std::span<char> date2, int& result);

// ---- timing ----

// Processor time of the process in hundredths of a second minus the value
// passed in: pass 0 to start, the start value to measure.
void CPUTIM(std::int32_t& time);

// Wall-clock time since the first call in the process, in whole seconds
// times 100, minus the value passed in.
void ELPTIM(std::int32_t& time);

// ---- test seams ----

using LocalClock = platform::LocalDateTime (*)();

// Installs the clock read by DATTXT, TIMTXT, NOWDAT, TODAY8 and the date
// fallback of the host number; nullptr restores the system clock.
void SetLocalClock(LocalClock clock);

// The date and time of the installed clock.
platform::LocalDateTime CurrentDateTime();

// Forgets the elapsed-time origin and restores the system clock.
void ResetDatesState();

}  // namespace korvel
