#include <windows.h>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

// The two stay plain globals of the platform layer, which lies below the
// foundation's module states. The flag is written by the console control
// handler, on a thread of its own, at any moment: it needs an object at a
// fixed address that exists before any code runs (a volatile LONG, changed
// with the interlocked calls), never one built on first use. The handler is
// installed once for the process and no reset undoes that, so its note is
// not cleared either.
volatile LONG g_interrupt = 0;
bool g_installed = false;

// Ctrl-C and Ctrl-Break raise the flag and are handled; closing the console
// or logging off are left to the default handler.
BOOL WINAPI OnConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&g_interrupt, 1);
  return TRUE;
}

}  // namespace

void InstallInterruptHandler() {
  if (g_installed) return;
  g_installed = true;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool InterruptRequested() { return InterlockedCompareExchange(&g_interrupt, 0, 0) != 0; }
void ClearInterrupt() { InterlockedExchange(&g_interrupt, 0); }
void RequestInterrupt() { InterlockedExchange(&g_interrupt, 1); }

}  // namespace korvel::platform
