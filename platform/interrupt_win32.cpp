#include <windows.h>

#include <string>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

// The notes stay plain globals of the platform layer, which lies below the
// foundation's module states. They are written by the console control
// handler, on a thread of its own, at any moment: they need objects at
// fixed addresses that exist before any code runs (volatile LONGs, changed
// with the interlocked calls), never ones built on first use. The handler
// is installed once for the process and no reset undoes that, so its notes
// are not cleared by one either.
volatile LONG g_interrupt = 0;
volatile LONG g_startInterrupt = 0;
volatile LONG g_endSignal = 0;
bool g_installed = false;

// The codes EndSignal gives for the console's events that end a session.
constexpr LONG kConsoleClosed = 1001, kLoggedOff = 1002, kShutDown = 1003;

// Ctrl-C and Ctrl-Break raise the flag and are handled. Closing the console,
// logging off and shutting down raise it too and ask the session to end; the
// system ends the process a few seconds after this handler returns, so it
// waits that long for the session to save its model and exit.
BOOL WINAPI OnConsoleControl(DWORD type) {
  LONG end = 0;
  if (type == CTRL_CLOSE_EVENT) end = kConsoleClosed;
  if (type == CTRL_LOGOFF_EVENT) end = kLoggedOff;
  if (type == CTRL_SHUTDOWN_EVENT) end = kShutDown;
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && end == 0) return FALSE;
  if (end != 0) InterlockedExchange(&g_endSignal, end);
  InterlockedExchange(&g_startInterrupt, 1);
  InterlockedExchange(&g_interrupt, 1);
  if (end != 0) Sleep(4500);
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

bool InterruptSinceStart() { return InterlockedCompareExchange(&g_startInterrupt, 0, 0) != 0; }
void ForgetInterruptSinceStart() { InterlockedExchange(&g_startInterrupt, 0); }

int EndSignal() { return static_cast<int>(InterlockedCompareExchange(&g_endSignal, 0, 0)); }

std::string EndSignalText(int signal) {
  switch (signal) {
    case kConsoleClosed: return "the console window of the session was closed";
    case kLoggedOff: return "the user logged off";
    case kShutDown: return "the system is shutting down";
    default: break;
  }
  return "signal " + std::to_string(signal);
}

}  // namespace korvel::platform
