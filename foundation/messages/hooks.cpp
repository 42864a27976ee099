// The upward hooks and their console defaults.
#include "foundation/messages/hooks.h"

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
  int windup_depth = 0;        // wind-ups now running
  std::string message_text;    // message being assembled by the console sink
  std::string banner_text;     // banner lines being assembled
};

HookState& HState() {
  static HookState state;
  return state;
}

std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\0' ||
                   text[n - 1] == '\r' || text[n - 1] == '\n'))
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

void ResetHooks() {
  HookState& s = HState();
  s.hooks = UpwardHooks{};
  s.message_text.clear();
  s.banner_text.clear();
}

void AIMSGL(int KIND, int CODE, std::string_view TEXT) {
  (Hooks().message_sink ? Hooks().message_sink : ConsoleMessageSink)(KIND, CODE, TEXT);
}

void AIBANL(int KIND, std::string_view TEXT) {
  (Hooks().banner_sink ? Hooks().banner_sink : ConsoleBannerSink)(KIND, TEXT);
}

void AIPRTL(std::string_view TEXT) { (Hooks().print_sink ? Hooks().print_sink : ConsolePrintSink)(TEXT); }

int WxPrintPageEnd() { return (Hooks().page_end ? Hooks().page_end : ConsolePageEnd)(); }

bool PrintAbortRequested() { return (Hooks().print_abort ? Hooks().print_abort : NoPrintAbort)(); }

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
    s.message_text += TrimRight(text);
    s.message_text += '\n';
    return;
  }
  if (kind < -1) return;
  // The console shows the message unless the log already goes to the console.
  std::string shown;
  shown.swap(s.message_text);
  const int log_unit = msg::State().log_unit;
  const bool log_on_console = log_unit == kStandardOutputUnit && UnitName(log_unit).empty();
  if (log_unit <= 0 || !log_on_console) {
    std::fputs(shown.c_str(), stdout);
    std::fflush(stdout);
  }
  MSGLOG(shown);
}

void ConsoleBannerSink(int kind, std::string_view text) {
  HookState& s = HState();
  if (kind == 0) {
    s.banner_text += TrimRight(text);
    s.banner_text += '\n';
    return;
  }
  if (kind < 0) return;
  std::fputs(s.banner_text.c_str(), stdout);
  std::fflush(stdout);
  s.banner_text.clear();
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

}  // namespace korvel
