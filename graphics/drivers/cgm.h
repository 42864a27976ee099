// The CGM metafile driver (device 35, slot 56): pictures as Computer
// Graphics Metafiles in the character (".CGMC"), binary (".CGM") or clear
// text (".CGMT") encoding, chosen by integer device option 3.
#pragma once

#include <cstdint>

namespace korvel {

// The driver entry: 2 executes the pending command, 4 answers the pending
// inquiry; 1 and 3 do nothing.
void DRCGM(int32_t& code);

// Back to a closed driver (registered for reset).
void ResetCgmState();

}  // namespace korvel
