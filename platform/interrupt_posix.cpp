#include <csignal>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

// The notes stay plain globals of the platform layer, which lies below the
// foundation's module states. They are written by the signal handlers,
// which may run between any two instructions of the program: they need
// objects at fixed addresses that exist before any code runs (volatile
// std::sig_atomic_t), never ones built on first use. The handlers are
// installed once for the process and no reset undoes that, so their notes
// are not cleared by one either.
volatile std::sig_atomic_t g_interrupt = 0;
volatile std::sig_atomic_t g_startInterrupt = 0;
volatile std::sig_atomic_t g_endSignal = 0;
bool g_installed = false;

extern "C" void OnInterrupt(int) {
  g_interrupt = 1;
  g_startInterrupt = 1;
}

// The session is asked to end: the running command stops at its next safe
// point as after the interrupt key, and the session then ends.
extern "C" void OnEnd(int signal) {
  g_endSignal = signal;
  g_interrupt = 1;
  g_startInterrupt = 1;
}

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
  // A read at the prompt ends at the signal (no restart): the session is
  // to end, not to wait for a line that will not come.
  struct sigaction end {};
  end.sa_handler = OnEnd;
  sigemptyset(&end.sa_mask);
  end.sa_flags = 0;
  sigaction(SIGHUP, &end, nullptr);
  sigaction(SIGTERM, &end, nullptr);
}

bool InterruptRequested() { return g_interrupt != 0; }
void ClearInterrupt() { g_interrupt = 0; }
void RequestInterrupt() { g_interrupt = 1; }

bool InterruptSinceStart() { return g_startInterrupt != 0; }
void ForgetInterruptSinceStart() { g_startInterrupt = 0; }

int EndSignal() { return g_endSignal; }

std::string EndSignalText(int signal) {
  switch (signal) {
    case SIGHUP: return "SIGHUP: the terminal of the session was closed";
    case SIGTERM: return "SIGTERM: the system or another program asked the program to end";
    default: break;
  }
  return "signal " + std::to_string(signal);
}

}  // namespace korvel::platform
