// Private to the storage engine: the pool helpers the buffered transfers
// share (the routines with fixed names are in storage.h).
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Enters buffer B, whose LAD is set, in the hashing table of file INDX.
void EnterInHashTable(std::int64_t indx, std::int64_t b);
// Takes buffer B of file INDX out of the hashing table and its chain and
// puts it, free, at the end of the free chain; false when its slot holds
// neither B nor a shared count.
bool DropBuffer(std::int64_t indx, std::int64_t b);
// Stores the use counter in B's stamp and advances the counter.
void StampUse(std::int64_t b);
// The NWR data words of buffer B.
std::span<std::int64_t> BufferData(std::int64_t b);
// Writes every modified buffer of file INDX back and marks it clean; the
// number written, or -1 when a write failed. The buffers stay in the pool.
std::int64_t WriteBackModifiedBuffers(std::int64_t indx);

}  // namespace korvel
