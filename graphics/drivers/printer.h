// The printer driver of device slot 7 (device number 6): the kernel's
// pictures on the default printer, one print document per page.
#pragma once

#include <cstdint>

namespace korvel {

// The driver entry: 2 executes the pending command, 3 closes the printer, 4
// answers the pending inquiry; 1 does nothing.
void DRWPRN(int32_t& code);
void DRPCMD();
void DRPINQ();

}  // namespace korvel
