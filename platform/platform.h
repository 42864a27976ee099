// Platform services behind one narrow interface. Only the .cpp files of this
// folder include operating-system headers; _posix.cpp files build natively,
// _win32.cpp files in the Windows build.
#pragma once

namespace korvel::platform {

// Name of the platform this build runs on ("POSIX" or "WIN32").
const char* PlatformName();

}  // namespace korvel::platform
