// Public routines of picture segments, named parts and picture buffers.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Begins picture segment ID (1 to 268,435,455) on the current device; the
// viewport and window set so far travel with it.
void BGNPIC(int32_t ID);
// Ends the open segment (open names are closed with a warning).
void ENDPIC();
// Begins named part NAME (1 to 4,095; at most 10 open) and ends the
// innermost one.
void BGNNAM(int32_t NAME);
void ENDNAM();
// Retained mode for the following segments: 0 off, 1 on.
void RETAIN(int32_t FLAG);
// Brings the current device's picture up to date (MODE 0 or 1).
void UPDAT(int32_t MODE);

}  // namespace korvel
