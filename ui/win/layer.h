// Registration of the Win32 window layer as the layer of window mode. The
// program's Windows build registers it when it starts (also done by the
// layer itself when its library is linked whole); WxInit installs it when
// it selects window mode.
#pragma once

#include <cstdint>

namespace korvel {

void WiRegisterWindowLayer();

// Called once the main window exists, with its window and instance handles
// at their full width: the "HWND" and "HINST" options hold only their low 32
// bits, and the graphics drivers need the whole handle of a 64-bit build.
using WiMainWindowHook = void (*)(intptr_t window, intptr_t instance);
void WiSetMainWindowHook(WiMainWindowHook hook);

}  // namespace korvel
