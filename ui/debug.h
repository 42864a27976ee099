// Debug switches of the interface. All are Off at start; the Debug menu
// changes them.
#pragma once

namespace korvel {

// Callback header and XS print: 0 Off, 1 Error, 2 All.
// Data-buffer dump: 0 Off, 1 From Wendix, 2 To Wendix, 3 All.
struct WxDebugSwitches {
  int callbackHeader = 0;
  int xsPrint = 0;
  int dataBufferDump = 0;
};

WxDebugSwitches& WxDebug();
void WxDebugReset();

}  // namespace korvel
