// Private to the storage engine: the pool helpers the buffered transfers
// share (the routines with fixed names are in storage.h).
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

struct StorageEngine;

// IBTS02 on the engine state at hand, for the transfers that already hold it.
std::int64_t FindInPool(StorageEngine& e, std::int64_t INDX, std::int64_t IP, std::int64_t& N);
// IBRD02 and IBWT02 on the engine state at hand.
std::int64_t BufferedRead(StorageEngine& e, std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> A,
                          std::int64_t& IP);
std::int64_t BufferedWrite(StorageEngine& e, std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> A,
                           std::int64_t& IP);

// The set-up leaves the free chain's buffers unlinked (buffers.cpp): while
// any is, the chain itself is empty and those buffers are its content, in
// address order. Links the next one at the chain's end; false when none is
// left.
bool LinkNextFreeBuffer(StorageEngine& e);
// Links every buffer still left unlinked, so that the chain and the buffers'
// link words are what a set-up linking them all would have made; done before
// anything else than taking the chain's first buffer looks at the chain or
// at a buffer by its place.
void LinkAllFreeBuffers(StorageEngine& e);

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
// Finishes the write-behind pending for file INDX: its buffer is clean and
// back at the least recently used end of the file's chain. 0 when none was
// pending, else the transfer's status (negative: the transfer failed).
std::int64_t FinishWriteBehind(std::int64_t indx);
// With LASY, for an MD-file without a pending write-behind whose chain holds
// at least two buffers: starts writing its least recently used buffer when
// that one is modified (the buffer is then in transit). 0, or the write's
// failing status with `buffer` naming the buffer, which stays modified on
// the chain.
std::int64_t StartWriteBehind(StorageEngine& e, std::int64_t indx, std::int64_t& buffer);
// The main area's buffers still in the pool (TPKT02 takes the topmost ones
// out for transfer-packet slots).
std::int64_t MainBuffersInPool();
// Writes every modified buffer of file INDX back and marks it clean; the
// number written, or -1 when a write failed. The buffers stay in the pool.
std::int64_t WriteBackModifiedBuffers(std::int64_t indx);

}  // namespace korvel
