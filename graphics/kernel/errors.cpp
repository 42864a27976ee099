// Error reports and the wind-up of the graphics kernel.
//
// A report is seven labelled lines on the program's output unit. Severities
// 3 and 4 end the process; before it ends every open device is cleared and
// closed, and the program's own wind-up runs so that an open model file is
// saved. The resource conditions 13 (record full), 53 (no buffer for a stored
// segment) and 533 (too complex polygon) are reported and the drawing goes on
// with the picture not stored, as their callers expect. A device whose
// driver cannot open it (233 at the opening: no default printer, no display)
// is reported only: NITDEV gives it up and the session goes on, so that the
// user can choose another device.
#include "graphics/kernel/kernel.h"

#include <cstdio>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/state/module_state.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

struct ErrorState {
  GraphicsExitHook exitHook = nullptr;
  bool ending = false;  // the fatal path is running: later errors only report
};

ErrorState& EState() { return ModuleState<ErrorState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool IsResourceCondition(int32_t code) { return code == 13 || code == 53 || code == 533; }

void DefaultExitHook() { WINDUP(); }

[[noreturn]] void EndAfterFatalError() {
  G1WNDP();
  const GraphicsExitHook hook = EState().exitHook;
  (hook != nullptr ? hook : DefaultExitHook)();
  PRGEXI(1);
}

}  // namespace

void SetGraphicsExitHook(GraphicsExitHook hook) { EState().exitHook = hook; }

void G1WRTV(std::string_view label, int32_t value) {
  char number[16];
  std::snprintf(number, sizeof number, "%10d", static_cast<int>(value));
  std::string line = " ";
  line += label.substr(0, 48);
  line += ' ';
  line += number;
  int in = 0, out = 0;
  IOUNIT(2, in, out);
  UnitWriteLine(out, line);
}

void G1ERRD(const GraphicsErrorRecord& r) {
  G1WRTV("**VRAX ERROR   ", r.message);
  G1WRTV("* SEVERITY     ", r.severity);
  G1WRTV("* CALL NO.     ", r.call);
  G1WRTV("* ROUTINE NO.  ", r.routine);
  G1WRTV("* ARGUMENT NO. ", r.argument);
  G1WRTV("* VALUE        ", r.value);
  G1WRTV("**VRAX VERSION ", r.version);
}

void G1ERRO(const GraphicsErrorRecord& record) { G1ERRD(record); }

void GraphicsReportOnly(int32_t code, int32_t value) {
  KernelState& k = Kernel();
  k.error.value = value;
  k.error.message = code / 10;
  k.error.severity = code % 10;
  k.error.version = kGraphicsVersion;
  if (k.segment != 0) {
    // What was drawn becomes visible before the report.
    k.inquiry = 71;
    G1DRIV(kDriverInquiry);
  }
  G1ERRO(Kernel().error);
}

void G1ERR(int32_t code, int32_t value) {
  GraphicsReportOnly(code, value);
  if (code % 10 < 3 || IsResourceCondition(code)) return;
  // An error met while a wind-up runs (a device failing to close, the
  // program's wind-up closing the graphics) is reported only: the wind-up
  // goes on and ends the process itself.
  if (EState().ending || WindupInProgress()) return;
  EState().ending = true;
  EndAfterFatalError();
}

void G1WNDP() {
  KernelState& k = Kernel();
  if (!k.initialised) return;
  if (k.segment != 0) {
    G1CMD1(10, 0);
    Kernel().segment = 0;
  }
  for (int e = 1; e <= kOpenDevices; ++e) {
    KernelState& s = Kernel();
    const int32_t slot = s.openSlot[static_cast<std::size_t>(e)];
    if (slot == 0) continue;
    s.currentIndex = e;
    s.currentSlot = slot;
    s.currentNumber = s.deviceTable[static_cast<std::size_t>(slot)];
    G1CMDV(8, 4, 255);
    G1DRIV(kDriverTerminate);
    Kernel().openSlot[static_cast<std::size_t>(e)] = 0;
  }
  KernelState& s = Kernel();
  s.currentIndex = 0;
  s.currentSlot = 0;
  s.currentNumber = -1;
  s.initialised = false;
  s.bufferHead = 0;
}

}  // namespace korvel
