// Platform services behind one narrow interface. Only the .cpp files of this
// folder include operating-system headers; _posix.cpp files build natively,
// _win32.cpp files in the Windows build. The services are split by topic:
//   platform/process.h  start programs, wait for them, their exit codes
//   platform/files.h    working directory, access tests, executable path,
//                       environment variables, system folders
//   platform/profile.h  ini-file (profile string) lookup
//   platform/dialog.h   message box and beep
#pragma once

namespace korvel::platform {

// Name of the platform this build runs on ("POSIX" or "WIN32").
const char* PlatformName();

// True in the Windows build.
bool IsWindows();

}  // namespace korvel::platform
