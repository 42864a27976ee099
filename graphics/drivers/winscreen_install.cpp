// The screen and printer drivers in their kernel slots.
#include "graphics/drivers/winscreen_install.h"

#include "graphics/drivers/device_table.h"

namespace korvel {

// The printer's row holds its driver in the Windows build only.
void GrInstallScreenDrivers() { GrInstallDriverSet(GraphicsDriverSet::kScreen); }

}  // namespace korvel
