/*
 * Fixed answers for the POSIX build, settled when it is compiled.
 */
#include "platform/platform.h"

namespace korvel::platform {

const char* PlatformName() { return "POSIX"; }

bool IsWindows() { return false; }

}  // namespace korvel::platform
