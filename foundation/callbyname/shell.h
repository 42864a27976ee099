// Running an operating-system command through the command interpreter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace korvel {

// The interpreter's command line ("<interpreter> /C <command>" on Windows,
// "/bin/sh -c <command>" on POSIX) is limited to this many characters,
// its terminating NUL included.
inline constexpr std::size_t kShellLineSize = 520;

// Runs the command through the command interpreter in the current working
// directory, with inherited handles and (on Windows) a hidden window. With
// noWait 0 it returns when the command has ended, otherwise at once.
//   Windows: the interpreter is <system directory>\cmd.exe, else
//            <system directory>\command.exe, else <Windows directory>\command.com,
//            looked for on every call.
//   POSIX:   /bin/sh.
// Nothing is reported. A null command, or one whose interpreter command line
// would not fit in kShellLineSize characters, is not run at all: running a
// cut command could run something other than what was asked.
void RunShellCommand(const char* command, int noWait);

// The interpreter's command line that RunShellCommand would start for the
// command; none for a null command or one too long for kShellLineSize.
std::optional<std::string> ShellCommandLine(const char* command);

}  // namespace korvel
