// The HP-GL/2 plot-file driver (device 93, slot 62): pictures as HP-GL/2,
// framed by default in PCL escapes so that a PCL printer switches into
// HP-GL/2 for the picture.
#pragma once

#include <cstdint>

namespace korvel {

// The driver entry: 2 executes the pending command, 4 answers the pending
// inquiry; other codes do nothing.
void DRHPG2(int32_t& code);

// Back to a closed driver (registered for reset).
void ResetHpgl2State();

}  // namespace korvel
