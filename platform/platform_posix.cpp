#include "platform/platform.h"

namespace korvel::platform {

const char* PlatformName() { return "POSIX"; }

}  // namespace korvel::platform
