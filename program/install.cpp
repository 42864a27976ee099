// The program's modules, each installed through its own header.
#include "program/install.h"

#include "fatigue/engine.h"
#include "graphics/drivers/install.h"
#include "hscommands/install.h"
#include "reports/printcb.h"
#include "sketra/src/install.h"

namespace korvel {

void KvInstallModules() {
  KvInstallFatigueEngine();
  KvInstallResultReports();
  KvInstallHotspotCommands();
  GrInstallDrivers();
  SkInstallSessionHooks();
}

}  // namespace korvel
