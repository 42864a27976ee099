// The timing report (see timing.h). The clock reading is the counter modulo
// one day, so that it fits a single-precision value to the second; a day
// offset carries runs across the counter's day boundary.
#include "resfile/records/timing.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "foundation/state/module_state.h"
#include "resfile/records/toolkit_lines.h"

namespace korvel {

namespace {

// Takes clock and CPU seconds from replaceable sources, keeps the latest readings in the module
// state and prints times in one of three layouts. The mode given to TIMR00 decides whether it
// prints the caller's values as they are, hands out new readings, or turns earlier readings in the
// arguments into elapsed times.
constexpr double kDay = 86400.0;

double SystemClockSeconds() {
  const auto count = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(count).count();
}

double SystemCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct TimingState {
  // Sources.
  TimerSource clockSource = SystemClockSeconds;
  TimerSource cpuSource = SystemCpuSeconds;
  // Readings of the run.
  double lastReading = 0.0;
  double dayOffset = 0.0;
  double clock = 0.0;
  double cpu = 0.0;
  double chan = 0.0;
};

TimingState& Timing() { return ModuleState<TimingState, Lifetime::Model, ResetLayer::Results>::Get(); }

void TakeReadings() {
  TimingState& t = Timing();
  const double reading = std::fmod(t.clockSource(), kDay);
  // A reading below the last one means the day boundary was passed: 86390 followed by 10 raises
  // the offset to 86400 and gives a clock of 86410.
  if (reading < t.lastReading) t.dayOffset += kDay;
  t.lastReading = reading;
  t.clock = reading + t.dayOffset;
  t.cpu = t.cpuSource();
  t.chan = 0.0;
}

// Zero counts as channel form; only a CHAN of about -0.001 or below selects the CPU-only lines.
bool ChannelForm(float CHAN) { return CHAN + 0.001f > 0.0f; }

void StartReport(float CLOCK, float CPU, float CHAN) {
  // Rounded to whole seconds before the split, so the parts agree: 90061 gives 1 day and 01:01:01.
  auto seconds = static_cast<long long>(std::llround(static_cast<double>(CLOCK)));
  const long long days = seconds / 86400;
  seconds -= days * 86400;
  const long long h = seconds / 3600;
  const long long m = (seconds / 60) % 60;
  const long long s = seconds % 60;
  std::string hms;
  for (long long part : {h, m, s}) {
    if (!hms.empty()) hms += ':';
    hms += static_cast<char>('0' + (part / 10) % 10);
    hms += static_cast<char>('0' + part % 10);
  }
  WriteIWBlank();
  WriteIW(IWLine().X(5).T("REAL-CLOCK TIME:").X(12).I(days, 2).X(1).T(hms));
  if (ChannelForm(CHAN)) {
    WriteIW(IWLine().X(5).T("TOTAL CAU TIME IN SECONDS    :").X(3).F(CPU, 10, 3));
    WriteIW(IWLine().X(5).T("TOTAL CHANNEL TIME IN SECONDS:").X(3).F(CHAN, 10, 3));
  } else {
    WriteIW(IWLine().X(5).T("TOTAL CPU TIME IN SECONDS:").X(3).F(CPU, 10, 3));
  }
}

void ElapsedReport(float CLOCK, float CPU, float CHAN) {
  WriteIWBlank();
  WriteIW(IWLine().X(5).T("TIME USED  (IN SECONDS)"));
  if (ChannelForm(CHAN)) {
    WriteIW(IWLine().X(12).T(" CAU TIME        :").F(CPU, 10, 3));
    WriteIW(IWLine().X(12).T(" CHANNEL TIME    :").F(CHAN, 10, 3));
  } else {
    WriteIW(IWLine().X(12).T(" CPU TIME        :").F(CPU, 10, 3));
  }
  WriteIW(IWLine().X(12).T(" REAL-CLOCK TIME :").F(CLOCK, 10, 3));
}

void OneLineReport(float CLOCK, float CPU, float CHAN, int column) {
  WriteIW(IWLine()
              .X(column - 1)
              .T("CPU Time:")
              .F(CPU, 10, 2)
              .T("   Clock Time:")
              .F(CLOCK, 10, 2)
              .T("   Channel Time:")
              .F(CHAN, 10, 2));
}

}  // namespace

// Modes below zero only print the arguments. Modes 0 and 2 overwrite them with new readings; the
// remaining modes need the earlier readings in them on entry and leave the differences there, so a
// further interval needs fresh start values.
void TIMR00(float& CLOCK, float& CPU, float& CHAN, int MODE) {
  if (MODE == -1) {
    ElapsedReport(CLOCK, CPU, CHAN);
    return;
  }
  if (MODE == -2 || MODE <= -3) {
    OneLineReport(CLOCK, CPU, CHAN, MODE == -2 ? 47 : 6);
    return;
  }
  TakeReadings();
  const TimingState& t = Timing();
  if (MODE == 0 || MODE == 2) {
    CLOCK = static_cast<float>(t.clock);
    CPU = static_cast<float>(t.cpu);
    CHAN = static_cast<float>(t.chan);
    if (MODE == 2) StartReport(CLOCK, CPU, CHAN);
    return;
  }
  double clock = t.clock - static_cast<double>(CLOCK);
  // An earlier reading of 86390 against a clock of 10 gives -86380, which becomes 20 seconds.
  if (clock < 0.0) clock += kDay;
  CLOCK = static_cast<float>(clock);
  CPU = static_cast<float>(t.cpu - static_cast<double>(CPU));
  CHAN = static_cast<float>(t.chan - static_cast<double>(CHAN));
  if (MODE >= 3) ElapsedReport(CLOCK, CPU, CHAN);
}

// A null source brings back the built-in one. The last reading and the day offset stay as they
// are.
void SetTimerSources(TimerSource clockSeconds, TimerSource cpuSeconds) {
  TimingState& t = Timing();
  t.clockSource = clockSeconds ? clockSeconds : SystemClockSeconds;
  t.cpuSource = cpuSeconds ? cpuSeconds : SystemCpuSeconds;
}

// The sources sit in the same object as the readings, so both are reset together.
void ResetTimingState() { ModuleState<TimingState, Lifetime::Model, ResetLayer::Results>::Reset(); }

}  // namespace korvel
