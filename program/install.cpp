// The program's modules, each installed through its own header.
#include "program/install.h"
#include "display/modeldisplay.h"
#include "display/vtfrun.h"
#include "display/envdisplay.h"

#include "fatigue/engine.h"
#include "framedisplay/memberdisplay.h"
#include "graphics/drivers/install.h"
#include "hscommands/install.h"
#include "reports/printcb.h"
#include "reports/resvar.h"
#include "respstat/callbacks.h"
#include "respstat/fileread.h"
#include "rsdisplay/rsdisplay.h"
#include "session/engine_hooks.h"
#include "drawing/install.h"
#include "drawing/pltdev.h"
#include "foundation/state/module_state.h"

namespace korvel {

namespace {

// The response-statistics module: its callbacks join the registration of
// the session's, and its tables are the source of the print of response
// variables.
// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }
void RegisterResponseStatistics() {
  if (Chain().before != nullptr) Chain().before();
  KvRegisterResponseStatisticsCallbacks();
  KvRegisterHydrodynamicCallbacks();
  KvRegisterResponseDisplayCallbacks();
}
void KvInstallResponseStatistics() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != RegisterResponseStatistics) Chain().before = h.registerCallbacks;
  h.registerCallbacks = RegisterResponseStatistics;
  KvInstallTransferSource();
}

}  // namespace

void KvInstallModules() {
  KvInstallFatigueEngine();
  KvInstallResultReports();
  KvInstallHotspotCommands();
  GrInstallDrivers();
  // The device list asks each slot what it holds, so it comes after the drivers.
  SkInstallDeviceList();
  KvInstallResponseStatistics();
  SkInstallSessionHooks();
  KvInstallVtfOutput();
  KvInstallModelDisplay();
  KvInstallEnvironmentDisplay();
  KvInstallFrameDisplay();
}

}  // namespace korvel
