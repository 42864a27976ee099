#include <csignal>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

// The two stay plain globals of the platform layer, which lies below the
// foundation's module states. The flag is written by the signal handler,
// which may run between any two instructions of the program: it needs an
// object at a fixed address that exists before any code runs (a volatile
// std::sig_atomic_t), never one built on first use. The handler is
// installed once for the process and no reset undoes that, so its note is
// not cleared either.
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
