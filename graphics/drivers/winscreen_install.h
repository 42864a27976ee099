// Installs the screen driver (device 72) and, in the Windows build, the
// printer driver (device 6) in their kernel slots.
#pragma once

#include <cstdint>

namespace korvel {

void GrInstallScreenDrivers();

// The host program's main window and instance handles at their full width.
// The drawing module passes them as 32-bit device options 14 and 15; the
// drivers take the full handle given here whose low 32 bits match the
// option, so that a 64-bit handle is not cut.
void GrSetScreenHandles(intptr_t window, intptr_t instance);
// The full handle for option VALUE (sign-extended when none matches).
intptr_t GrWidenHandle(int32_t value);

}  // namespace korvel
