// The interrupt key (Ctrl-C at the console): once the handler is installed
// the key no longer ends the program; it raises a flag that the running
// command polls, so that the command can stop at a point where nothing is
// left half made.
#pragma once

#include <string>

namespace korvel::platform {

// Installs the handler of the interrupt key (SIGINT, or the console control
// handler under Windows); a second call does nothing.
void InstallInterruptHandler();

// True when the interrupt key was pressed since the flag was last cleared.
bool InterruptRequested();

// Clears the flag (a command starts, or an interrupt has been dealt with).
void ClearInterrupt();

// Raises the flag as the key does (for tests and for callers that stop a
// command the same way).
void RequestInterrupt();

// True when the interrupt key was pressed (or an end signal came) since the
// program started or since ForgetInterruptSinceStart: the note of a key
// pressed while the session was starting, which the flag above loses when
// the start-up's own commands clear it.
bool InterruptSinceStart();
void ForgetInterruptSinceStart();

// The handler also takes the signals that end a session from outside
// (SIGHUP when the terminal closes, SIGTERM; the console's close, log-off
// and shut-down events under Windows): each raises the interrupt flag, so
// that a running command stops at a safe point, and is kept here, so that
// the session then ends with its finished commands saved. 0 while none came.
int EndSignal();

// The signal's name and what it means, for the message that ends the session.
std::string EndSignalText(int signal);

}  // namespace korvel::platform
