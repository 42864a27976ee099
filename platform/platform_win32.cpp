#include "platform/platform.h"

namespace korvel::platform {

const char* PlatformName() { return "WIN32"; }

}  // namespace korvel::platform
