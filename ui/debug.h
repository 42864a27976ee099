// Debug switches of the interface and the two callbacks of a Debug pull-down
// that changes them. All switches are Off at start.
#pragma once

#include <cstdint>

namespace korvel {

struct WxMenuItem;

// Callback header and XS print: 0 Off, 1 Error, 2 All.
// Data-buffer dump: 0 Off, 1 From Wendix, 2 To Wendix, 3 All.
struct WxDebugSwitches {
  int callbackHeader = 0;
  int xsPrint = 0;
  int dataBufferDump = 0;
  WxMenuItem* pullDown = nullptr;  // the Debug pull-down of the menu bar, if any
};

WxDebugSwitches& WxDebug();
void ResetDebugState();

void WxDebugSetBufferDump(int32_t value);
int32_t WxDebugBufferDump();
void WxDebugSetXsPrint(int32_t value);
int32_t WxDebugXsPrint();

// Remembers the child PullDown of the menu bar labelled "Debug" (ignoring
// case), or none when no child is so labelled; a child so labelled that is
// not a PullDown leaves the earlier choice as it is.
void WxDebugMenuFind(WxMenuItem* menuBar);
// Registers the two callbacks by name as interface functions.
void WxDebugRegister();

// "Dbg+Vis+Acc" shows, "Dbg+Hid+Acc" hides the Debug pull-down; status 1
// without a pull-down or for another action.
void WxDebugVisCbk(const char* action, int* status);
// "Dbg+Cbk+Upd" fills the switch dialog ("Header", "XSPr", "Buffer"),
// "Dbg+Cbk+Acc" applies it; status 1 for another action.
void WxDebugCbkCbk(const char* action, int* status);

}  // namespace korvel
