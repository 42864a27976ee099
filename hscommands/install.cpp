// The hot-spot commands' part of the program start: their callbacks are
// registered by name after those already registered.
#include "hscommands/install.h"

#include "foundation/callbyname/callbyname.h"
#include "hscommands/delete.h"
#include "hscommands/hotspots.h"
#include "hscommands/weldlines.h"
#include "session/engine_hooks.h"
#include "ui/callbacks.h"

namespace korvel {
namespace {

void (*gPrevious)() = nullptr;

void RegisterHotspotCommands() {
  if (gPrevious != nullptr) gPrevious();
  AIRGCB(1, Kind1Routine(KVHOTS), "KVHOTS");
  AIRGCB(1, Kind1Routine(KVWLDC), "KVWLDC");
  AIRGCB(1, Kind1Routine(KVWLDA), "KVWLDA");
  AIRGCB(1, Kind1Routine(KVDELU), "KVDELU");
}

}  // namespace

void KvInstallHotspotCommands() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != RegisterHotspotCommands) gPrevious = h.registerCallbacks;
  h.registerCallbacks = RegisterHotspotCommands;
}

}  // namespace korvel
