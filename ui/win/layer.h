// Registration of the Win32 window layer as the layer of window mode. The
// program's Windows build registers it when it starts (also done by the
// layer itself when its library is linked whole); WxInit installs it when
// it selects window mode.
#pragma once

namespace korvel {

void WiRegisterWindowLayer();

}  // namespace korvel
