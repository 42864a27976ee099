#include "ui/debug.h"

namespace korvel {

WxDebugSwitches& WxDebug() {
  static WxDebugSwitches switches;
  return switches;
}

void WxDebugReset() { WxDebug() = WxDebugSwitches{}; }

}  // namespace korvel
