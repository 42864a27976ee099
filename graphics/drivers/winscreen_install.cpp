// The screen and printer drivers in their kernel slots.
#include "graphics/drivers/winscreen_install.h"

#include "graphics/drivers/printer.h"
#include "graphics/drivers/winscreen.h"
#include "graphics/kernel/kernel.h"

namespace korvel {

void GrInstallScreenDrivers() {
  G1SETD(GraphicsSlotOf(72), DRWSCR);
#ifdef _WIN32
  // Only the Windows build has a printer; elsewhere slot 7 stays a driver
  // that is not loaded, so the device lists leave device 6 out.
  G1SETD(GraphicsSlotOf(6), DRWPRN);
#endif
}

}  // namespace korvel
