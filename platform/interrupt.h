// The interrupt key (Ctrl-C at the console): once the handler is installed
// the key no longer ends the program; it raises a flag that the running
// command polls, so that the command can stop at a point where nothing is
// left half made.
#pragma once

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

}  // namespace korvel::platform
