// Printed output to the print window or, in line mode, standard output.
#include "ui/printout.h"
#include "foundation/state/module_state.h"

#include <cstdio>
#include <new>
#include <string>

#include "foundation/messages/hooks.h"
#include "ui/linemode.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

struct PrintState {
  bool started = false;
  bool window = false;  // a print window was opened (window mode)
};

PrintState& State() { return ModuleState<PrintState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool AbortAsked() { return WxInterruptCheck(); }

}  // namespace

void WxAiprtl(std::string_view TEXT) {
  std::size_t n = TEXT.size();
  while (n > 0 && std::string_view(" \t\n\r\v\f\0", 7).find(TEXT[n - 1]) != std::string_view::npos) --n;
  const std::string_view kept = TEXT.substr(0, n);
  if (State().window) {
    std::string line;
    try {
      line.reserve(n + 2);
    } catch (const std::bad_alloc&) {
      return;  // a line that cannot be copied for want of memory is not shown
    }
    line.append(kept);
    line.append("\r\n");
    WxWin().printWindowText(line);
    return;
  }
  // Without a print window the line would be lost: line mode shows printed
  // output on standard output.
  std::fwrite(kept.data(), 1, kept.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int AIPEND() { return WxPrintPageAnswer(); }

void WxPrintStart(const std::string& title, intptr_t owner) {
  if (owner != 0) {
    WxWin().printWindowOpen(title, owner);
    State().window = true;
  }
  State().started = true;
}

void WxPrintEnd() {
  if (State().started && State().window) WxWin().printWindowEnd();
}

int WxPrintPageAnswer() { return WxInterruptCheck() ? 2 : 1; }

void WxPrintInstallHooks() {
  Hooks().printSink = WxAiprtl;
  Hooks().pageEnd = WxPrintPageAnswer;
  Hooks().printAbort = AbortAsked;
}

void ResetPrintoutState() { ModuleState<PrintState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
