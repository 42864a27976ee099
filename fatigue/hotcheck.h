// The hot-spot fatigue check of a run: the stepping over the points of the
// active hot spots (KVHACT) and the driver that checks each point (KVFATH).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel {

// The next point of the active hot spots, in table order: for each hot spot
// its read-out point at t/2 (HOT.ELI), at 3t/2 (HOT.ELJ), then the hot spot
// (HOT.ELH); the run's current hot-spot point number becomes 2, 3, 1. IAREC
// is -1 on the first call of a check; on return the MEM record of the
// point's element, or -1 when there are no more points (also when there are
// no hot spots or none is active: STATUS -1 and the message). NAME the hot
// spot's name, IAHOT its HOT record, NCOUNT the active hot spots delivered
// so far. A hot spot with an element name that is not in the model is
// reported and skipped; the stepping goes on with the next hot spot.
void KVHACT(int& IAREC, Chars<12>& NAME, int& IAHOT, int& NCOUNT, int& STATUS);

// Checks every point of every active hot spot of the current run and ends
// the run (worst results, dump). 0 when the check ran to its end, otherwise
// the status of a reported failure.
int KVFATH();

// True when IAREC is still a HOT record of directory 2. Runs (RUN.HOT) and
// result records (USE.HOT) keep the addresses of the hot spots they
// checked; a hot spot deleted since leaves them pointing at no hot spot,
// and every reader passes such an address by.
bool KvIsHotSpotRecord(int IAREC);

// The entries of RUN.HOT of run record RUNRECORD that are still HOT
// records, in stored order (a hot spot stands once for each of its checked
// points); empty when the run has no list.
std::vector<int32_t> KvRunHotSpots(int RUNRECORD);

// Forgets the stepping state (registered in the reset registry).
void ResetHotSpotCheckState();

}  // namespace korvel
