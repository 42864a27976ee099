// Starting other programs and waiting for their end.
//
// On POSIX a program is started with fork and exec from an argument vector;
// on Windows with CreateProcess from a command line. A ProcessSpec carries
// both forms so one caller serves both systems: the argument vector is used
// on POSIX, the command line on Windows (built from the vector when empty).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel::platform {

struct ProcessSpec {
  std::string program;            // full path of the program file
  std::vector<std::string> args;  // argument zero first
  std::string commandLine;        // Windows only; empty: built from args
  std::string workingDirectory;   // empty: the caller's
  bool hideWindow = false;        // Windows only: start with the window hidden
};

// An opaque handle of a started process (a pid on POSIX, a process handle
// on Windows). Each handle is passed once to WaitProcess or ReleaseProcess.
using ProcessHandle = std::intptr_t;

// Starts the program; none when it could not be started (no such file, not
// executable, out of resources). Handles and environment are inherited.
std::optional<ProcessHandle> StartProcess(const ProcessSpec& spec);

// Waits for the end of the process and returns its exit code (on POSIX a
// process ended by a signal gives 128 + the signal number); -1 on failure.
int WaitProcess(ProcessHandle process);

// Gives up the handle of a process that is left running.
void ReleaseProcess(ProcessHandle process);

}  // namespace korvel::platform
