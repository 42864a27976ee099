// Puts the CGM, HP-GL/2 and pen-plotter drivers into the slots of their
// device numbers.
#include "graphics/drivers/cgm_hpgl_install.h"

#include "graphics/drivers/device_table.h"

namespace korvel {

void GrInstallCgmHpglDrivers() { GrInstallDriverSet(GraphicsDriverSet::kCgmHpgl); }

}  // namespace korvel
