// The installer of the folder's drivers.
#include "graphics/drivers/install.h"

#include "graphics/drivers/cgm_hpgl_install.h"
#include "graphics/drivers/cmdfile.h"
#include "graphics/drivers/memory.h"
#include "graphics/drivers/postscript.h"
#include "graphics/drivers/winscreen_install.h"
#include "graphics/drivers/unloaded.h"
#include "graphics/kernel/kernel.h"

namespace korvel {

void GrInstallDrivers() {
  G1SETD(1, DRMEMA);
  G1SETD(9, DRCMDF);
  G1SETD(58, DRPOST);
  GrInstallCgmHpglDrivers();
  GrInstallScreenDrivers();
  // Last, so that the stubs fill only the slots no driver has taken.
  GrInstallUnloadedDrivers();
}

}  // namespace korvel
