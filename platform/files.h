// File-system and process-environment queries.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace korvel::platform {

// Working directory --------------------------------------------------------

// Writes the current directory, NUL-terminated, into the buffer. False when
// the buffer is too small or the directory cannot be asked for.
bool CurrentDirectoryInto(std::span<char> buffer);

// Makes the directory current; false when that fails.
bool ChangeDirectory(const std::string& path);

// Access tests (false for an empty path) -------------------------------------

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsReadable(const std::string& path);
// A file marked read-only (no write permission bit, or the read-only
// attribute) is not writable, even for a privileged user.
bool IsWritable(const std::string& path);

// The path made absolute (against the current directory) and lexically
// normalised ("a/./b/../c" is "a/c"); the path as given when that fails.
std::string AbsoluteNormalPath(const std::string& path);

// True when both names reach one existing file (a link, another spelling).
bool SameFile(const std::string& a, const std::string& b);

// Removes a file; false when it did not exist or could not be removed.
bool RemoveFile(const std::string& path);

// The running program's own file, as a full path.
std::optional<std::string> ExecutablePath();

// Environment variables ----------------------------------------------------

std::optional<std::string> GetEnvironment(const std::string& name);
// Sets the variable, or removes it when value is none; false on failure.
bool SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// The folder TMPDIR names for scratch files, none when it is unset or empty.
// On Windows a TMPDIR that names no folder (a path of another system, for
// instance) gives the system's temporary folder instead, with a warning on
// the error stream the first time.
std::optional<std::string> ScratchFolderSetting();

// System folders (Windows only; none on POSIX) --------------------------------

std::optional<std::string> SystemDirectory();
std::optional<std::string> WindowsDirectory();

// Command line -----------------------------------------------------------

// Windows: the raw command line after the program's own name, as the system
// gave it (leading white space removed; empty when there are no arguments).
// POSIX: none, as the arguments arrive already split.
std::optional<std::string> RawArguments();

// Standard streams -------------------------------------------------------

// Connects a closed standard input, output or error to the null device, so
// that no file the program opens later takes their place (a journal opened
// as descriptor 2 would receive every error message). Nothing to do on
// Windows, where the runtime keeps its own standard handles.
void EnsureStandardStreams();

// Whether standard input is a terminal (a console on Windows): a person
// types the lines, rather than a file or another program handing them on.
bool StandardInputIsTerminal();

}  // namespace korvel::platform
