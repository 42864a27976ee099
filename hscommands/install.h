// The hot-spot commands' part of the program start.
#pragma once

namespace korvel {

// Registers the hot-spot commands' callbacks (KVHOTS, KVWLDC, KVWLDA,
// KVDELU) by name after those already registered; installed after the
// result reports.
void KvInstallHotspotCommands();

}  // namespace korvel
