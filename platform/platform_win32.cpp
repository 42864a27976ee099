/*
 * Fixed answers for the Windows build, settled when it is compiled.
 */
#include "platform/platform.h"

namespace korvel::platform {

const char* PlatformName() { return "WIN32"; }

bool IsWindows() { return true; }

}  // namespace korvel::platform
