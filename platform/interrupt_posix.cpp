#include <csignal>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

// The two stay plain globals of the platform layer, below the module states
// of the foundation: the flag is written by the signal handler, which may
// run between any two instructions of the program and so needs an object at
// a fixed address that exists before any code runs (a volatile std::sig_atomic_t), never
// one built on first use; and the handler is installed once for the
// process, which no reset undoes, so that its note is not cleared either.
volatile std::sig_atomic_t g_interrupt = 0;
bool g_installed = false;

extern "C" void OnInterrupt(int) { g_interrupt = 1; }

}  // namespace

void InstallInterruptHandler() {
  if (g_installed) return;
  g_installed = true;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A read at the prompt goes on after the key: the prompt stays.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() { return g_interrupt != 0; }
void ClearInterrupt() { g_interrupt = 0; }
void RequestInterrupt() { g_interrupt = 1; }

}  // namespace korvel::platform
