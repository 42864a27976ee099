// The upward hooks and their console defaults.
#include "foundation/messages/hooks.h"
#include "foundation/utility/banner.h"
#include "foundation/state/module_state.h"

#include <cstdio>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/messages/msg_state.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

struct HookState {
  UpwardHooks hooks{};
  int windup_depth = 0;     // wind-ups now running
  std::string messageText;  // message being assembled by the console sink
  std::string bannerText;   // banner lines being assembled
};

HookState& HState() {
  return ModuleState<HookState, Lifetime::Program, ResetLayer::Foundation, ResetHooksState>::Get();
}

std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\0' || text[n - 1] == '\r' ||
                   text[n - 1] == '\n'))
    --n;
  return text.substr(0, n);
}

int OutputUnit() {
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  return out;
}

}  // namespace

UpwardHooks& Hooks() { return HState().hooks; }

void ResetHooksState() {
  HookState& s = HState();
  s.hooks = UpwardHooks{};
  s.messageText.clear();
  s.bannerText.clear();
}

void AIMSGL(int KIND, int CODE, std::string_view TEXT) {
  (Hooks().messageSink ? Hooks().messageSink : ConsoleMessageSink)(KIND, CODE, TEXT);
}

void AIBANL(int KIND, std::string_view TEXT) {
  (Hooks().bannerSink ? Hooks().bannerSink : ConsoleBannerSink)(KIND, TEXT);
}

void AIPRTL(std::string_view TEXT) { (Hooks().printSink ? Hooks().printSink : ConsolePrintSink)(TEXT); }

int WxPrintPageEnd() { return (Hooks().pageEnd ? Hooks().pageEnd : ConsolePageEnd)(); }

bool PrintAbortRequested() { return (Hooks().printAbort ? Hooks().printAbort : NoPrintAbort)(); }

void WINDUP() {
  HookState& s = HState();
  ++s.windup_depth;
  (s.hooks.windup ? s.hooks.windup : ConsoleWindup)();
  --s.windup_depth;
}

bool WindupInProgress() { return HState().windup_depth > 0; }

void ConsoleMessageSink(int kind, int code, std::string_view text) {
  HookState& s = HState();
  if (kind == -1) {
    s.messageText += TrimRight(text);
    s.messageText += '\n';
    return;
  }
  if (kind < -1) return;
  // The console shows the message unless the log already goes to the console.
  std::string shown;
  shown.swap(s.messageText);
  const int logUnit = msg::State().logUnit;
  const bool log_on_console = logUnit == kStandardOutputUnit && UnitName(logUnit).empty();
  if (logUnit <= 0 || !log_on_console) {
    std::fputs(shown.c_str(), stdout);
    std::fflush(stdout);
  }
  MSGLOG(shown);
}

void ConsoleBannerSink(int kind, std::string_view text) {
  HookState& s = HState();
  if (kind == 0) {
    s.bannerText += TrimRight(text);
    s.bannerText += '\n';
    return;
  }
  if (kind < 0) return;
  std::fputs(s.bannerText.c_str(), stdout);
  std::fflush(stdout);
  s.bannerText.clear();
}

void ConsolePrintSink(std::string_view text) {
  const std::string line(TrimRight(text));
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

int ConsolePageEnd() { return 1; }

bool NoPrintAbort() { return false; }

void ConsoleWindup() {
  const int unit = OutputUnit();
  UnitWriteLine(unit, " ***** WINDUP ROUTINE FOR KORVEL CALLED");
  bool guard = false;
  WUPGET(guard);
  if (guard) {
    UnitWriteLine(unit, " ***** ERROR WHEN SAVING MODEL FILE");
    UnitWriteLine(unit, "       PROGRAM TERMINATED BY \"KORVEL:WINDUP\"");
    WALK();
    PRGEXI(1);
  }
  WUPSET();
  // No model database or results-file library is open at this level; the
  // session's own wind-up closes them before it ends the run.
  UnitWriteLine(unit, " KORVEL FILES SAVED BY \"KORVEL:WINDUP\"");
  PRGEND("KORVEL");
}

namespace {
// The banner writer of the utility routines sends its lines to the sink.
[[maybe_unused]] const bool kBannerLineInstalled = (SetBannerLineHook(AIBANL), true);
}  // namespace

}  // namespace korvel
