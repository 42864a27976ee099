// Operating-system helpers of the utility module for the interface code:
// path pieces, access tests, the working directory, the installation's home
// directory from its ini file, locating and starting helper programs, and the
// message box.
//
// Paths are NUL-terminated texts; both '/' and '\' are separators. An absent
// (null) text gives the failure result. Returned texts are new copies owned
// by the caller; none is std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

// Path pieces ------------------------------------------------------------

// Index (from 0) of the last separator; -1 when there is none.
int PathLastSep(const char* path);

// Index of the first "." in the file-name part (after the last separator);
// -1 when there is none or the file-name part is empty.
int PathExtPos(const char* path);

// The path up to and including the last separator; none without separator.
std::optional<std::string> PathDirPart(const char* path);

// The file-name part without its extension (the whole part when it has no
// "."); none when the file-name part begins with ".".
std::optional<std::string> PathBaseName(const char* path);

// Files and directories ----------------------------------------------------

// 1 when the file can be accessed as asked, else 0. Letters R, r, X, x ask
// for read access, W, w for write access, other letters are ignored; an
// empty (or null) letter text asks only whether the file exists.
int PathAccess(const char* path, const char* mode);

// The current working directory, asked for with buffers of 50, 100, ...
// characters up to 1000; none when it does not fit or cannot be asked for.
std::optional<std::string> PathCwd();

// Ini file and home directory ------------------------------------------------

// The value (up to 255 characters) of key in section of the ini file; none
// when absent. On POSIX a bare file name is looked for along VANTO_INI_PATH,
// the user's configuration folder and /etc.
std::optional<std::string> IniGetString(const char* section, const char* key, const char* iniFile);

// The installation's home directory: key VANTO_HOME of section Vanto in
// vanto.ini; none when absent.
std::optional<std::string> HomeDirFromIni();

// The home directory followed by "\bin\", or by "/bin/" when it contains a
// slash; none without home directory.
std::optional<std::string> HomeBinDir();

// Helper programs ---------------------------------------------------------

// Full path of a helper program: the lower-case name with ".exe" (on POSIX
// also without it) in the running program's own folder, else in HomeBinDir;
// the first one that can be read and run. None when not found.
std::optional<std::string> ProgramPath(const char* name);

// Starts the program with two arguments: its path (argument zero; quoted on
// the Windows command line) and the argument text. Waiting (noWait 0): the
// program's exit code. Not waiting: a process handle (never -1). -1 when the
// program could not be started.
std::intptr_t SpawnProgram(const char* path, const char* arguments, int noWait);

// SpawnProgram; title and size are not used.
std::intptr_t LaunchProgram(const char* title, const char* path, const char* arguments, int size, int noWait);

// Starts the status-list helper program for this program and version,
// without waiting. status 0 when started, 1 when no helper program is found
// (or it could not be started).
void StatusListLaunch(int& status);

// The argument text for the status-list helper, from the main program's
// program and version texts: empty for the program "VANTO PILOTAN" (any
// letter case); otherwise "/program=<program>" followed by
// "/version=<version>" when a version is passed: the version text is cut at
// its first blank, a leading "V" is dropped, and a version that then is
// empty or begins with "D" or "M" is not passed.
std::string StatusListArguments(const std::string& program, const std::string& version);

// Message box -------------------------------------------------------------

inline constexpr int kBoxInformation = 100;
inline constexpr int kBoxWarning = 101;
inline constexpr int kBoxError = 102;
inline constexpr int kBoxHelp = 110;

enum class MessageBoxIcon { kInformation, kWarning, kError, kQuestion };

struct MessageBoxContent {
  std::string title;
  std::string text;
  MessageBoxIcon icon = MessageBoxIcon::kError;
  bool beep = false;  // a beep of 440 Hz for 100 ms before the box
};

// What ShowMessageBox shows for the kind: the first length characters of the
// text (up to a NUL) without trailing white space and NULs, then CR LF.
// 100 "Information", 101 "Warning", 102 "Error" (with the beep), 110 "Help"
// with their icons; any other kind an empty title with the error icon.
MessageBoxContent MessageBoxFor(int kind, const char* text, int length);

// Shows a modal message box without owner window and one OK button (on
// POSIX: the title and text on standard error) and returns when it is closed.
void ShowMessageBox(int kind, const char* text, int length);

}  // namespace korvel
