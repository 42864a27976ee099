// The hot-spot commands' part of the program start: their callbacks are
// registered by name after those already registered.
#include "hscommands/install.h"

#include "foundation/callbyname/callbyname.h"
#include "foundation/state/module_state.h"
#include "hscommands/delete.h"
#include "hscommands/hotspots.h"
#include "hscommands/weldlines.h"
#include "session/engine_hooks.h"
#include "ui/callbacks.h"

namespace korvel {
namespace {

// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }

void RegisterHotspotCommands() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, Kind1Routine(KVHOTS), "KVHOTS");
  AIRGCB(1, Kind1Routine(KVWLDC), "KVWLDC");
  AIRGCB(1, Kind1Routine(KVWLDA), "KVWLDA");
  AIRGCB(1, Kind1Routine(KVDELU), "KVDELU");
}

}  // namespace

void KvInstallHotspotCommands() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != RegisterHotspotCommands) Chain().before = h.registerCallbacks;
  h.registerCallbacks = RegisterHotspotCommands;
}

}  // namespace korvel
