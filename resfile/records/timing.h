// Timing report of the finite element library: CPU and real-clock time taken
// at the start of a long command and reported at its end, on the storage
// engine's print unit IW.
#pragma once

namespace korvel {

// MODE 0: CLOCK, CPU, CHAN receive the clock value (seconds since the
// counter's day boundary, plus a day offset that grows each time the reading
// goes down), the process CPU seconds and the channel time (always 0).
// MODE 1: they receive the time elapsed since the values given (a negative
// clock difference gains 86400). MODE 2: as 0, then the start report. MODE 3
// or more: as 1, then the elapsed report. MODE -1: the elapsed report of the
// values given; -2: the one-line report from column 47; -3 or less: the same
// from column 6. The values are single precision; the caller keeps them.
void TIMR00(float& CLOCK, float& CPU, float& CHAN, int MODE);

// The two clock sources: wall seconds of a counter (taken modulo a day) and
// process CPU seconds. Tests install fixed sources; a null pointer restores
// the system's.
using TimerSource = double (*)();
void SetTimerSources(TimerSource clockSeconds, TimerSource cpuSeconds);
// Forgets the readings and the day offset; restores the system sources.
void ResetTimingState();

}  // namespace korvel
