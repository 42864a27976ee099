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

namespace korvel {

namespace {

// The response-statistics module: its callbacks join the registration of
// the session's, and its tables are the source of the print of response
// variables.
void (*gBeforeResponseStatistics)() = nullptr;
void RegisterResponseStatistics() {
  if (gBeforeResponseStatistics != nullptr) gBeforeResponseStatistics();
  KvRegisterResponseStatisticsCallbacks();
  KvRegisterHydrodynamicCallbacks();
  KvRegisterResponseDisplayCallbacks();
}
void KvInstallResponseStatistics() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != RegisterResponseStatistics) gBeforeResponseStatistics = h.registerCallbacks;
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
