// Switching the sorting of a key index off during a bulk load and sorting
// the whole index again: a range of the index is sorted in work memory taken
// from the page area as soon as it fits there; larger ranges are first
// partitioned in place, block by block, quicksort fashion.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// JSORT JSTOFF: direction JDIR (JFORWD or JREVER for two-way keys, JNONE for
// the others) stops being kept sorted; JSTON: it is sorted and kept sorted
// again (nothing happens when it is sorted already). At check level 5 a
// JDIR that does not fit the key is error -90, another JSORT error -38.
void QBSORT(int IDTAB, int IDFLD, int JDIR, int JSORT);

// Sorts direction DIR of the index of IDFLD (NW key words).
void QBIKYS(int IDTAB, int IDFLD, int DIR, int NW);

// Reorder IDX[0..n-1] so that the keys starting at KEYS[IDX[k] - 1] (1-based
// starts, one word or NW words a key) ascend. Not stable.
void QBIQS1(int n, std::span<const int32_t> KEYS, std::span<int32_t> IDX);
void QBIQSN(int n, int NW, std::span<const int32_t> KEYS, std::span<int32_t> IDX);

}  // namespace korvel
