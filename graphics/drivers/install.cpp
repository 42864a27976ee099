// The installer of the folder's drivers.
#include "graphics/drivers/install.h"

#include "graphics/drivers/cgm_hpgl_install.h"
#include "graphics/drivers/device_table.h"
#include "graphics/drivers/unloaded.h"
#include "graphics/drivers/winscreen_install.h"

namespace korvel {

void GrInstallDrivers() {
  GrInstallDriverSet(GraphicsDriverSet::kBase);
  GrInstallCgmHpglDrivers();
  GrInstallScreenDrivers();
  // Last, so that the stubs fill only the slots no driver has taken.
  GrInstallUnloadedDrivers();
}

}  // namespace korvel
