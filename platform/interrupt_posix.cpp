#include <csignal>

#include "platform/interrupt.h"

namespace korvel::platform {
namespace {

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
