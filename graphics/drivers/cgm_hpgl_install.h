// Installs the CGM, HP-GL/2 and HP-GL pen-plotter drivers in their device
// slots.
#pragma once

namespace korvel {

void GrInstallCgmHpglDrivers();

}  // namespace korvel
