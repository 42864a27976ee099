// Installs every driver of this folder in its device slot of the kernel.
#pragma once

namespace korvel {

// Puts the memory array (device 0), the command file (device 8), PostScript
// (device 90) and the other drivers of the folder into the slots of their
// device numbers, then the stubs of the devices that are not loaded into the slots still free, so a
// driver installed with G1SETD always takes precedence over a stub, in
// whichever order the installers run.
void GrInstallDrivers();

}  // namespace korvel
