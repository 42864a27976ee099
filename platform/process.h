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
  // Files the standard streams are redirected to; empty: inherited. The
  // input file must exist; the output and error files are made anew. They
  // are opened sharing reading, writing and removal, so that no other
  // opener of the same files is refused while the program runs.
  std::string standardInput, standardOutput, standardError;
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

// Waits at most SECONDS for the end of the process: its exit code as
// WaitProcess gives it, or none when it is still running (the handle then
// stays valid for another wait or for EndProcess).
std::optional<int> WaitProcessFor(ProcessHandle process, double seconds);

// Ends a process that is still running, waits for its end and gives up its
// handle.
void EndProcess(ProcessHandle process);

// Gives up the handle of a process that is left running.
void ReleaseProcess(ProcessHandle process);

}  // namespace korvel::platform
