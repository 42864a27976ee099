// Puts the CGM, HP-GL/2 and pen-plotter drivers into their device slots.
#include "graphics/drivers/cgm_hpgl_install.h"

#include "graphics/drivers/cgm.h"
#include "graphics/drivers/hpgl2.h"
#include "graphics/drivers/hpgl_plotter.h"
#include "graphics/kernel/kernel.h"

namespace korvel {

void GrInstallCgmHpglDrivers() {
  G1SETD(kCgmSlot, DRCGM);
  G1SETD(kHpgl2Slot, DRHPG2);
  G1SETD(kHp04Slot, DRHP04);
  G1SETD(kHp09Slot, DRHP09);
  G1SETD(kHp18Slot, DRHP18);
  G1SETD(kHp80Slot, DRHP80);
  G1SETD(kHp83Slot, DRHP83);
}

}  // namespace korvel
