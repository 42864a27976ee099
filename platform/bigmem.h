// Large zeroed blocks of memory taken straight from the operating system
// (bigmem_posix.cpp, bigmem_win32.cpp), for the database's page area: the
// pages are zero without being written, are touched only when first used,
// and are backed by large pages where the system offers them, so that a
// scattered walk over tens of megabytes does not miss the address
// translation cache at every step.
#pragma once

#include <cstddef>

namespace korvel::platform {

// BYTES zeroed bytes, nullptr when the system has none to give. A block of
// a quarter of a large page and more is mapped in whole large pages, where
// the system offers them, so that each part of it can be one.
void* BigZeroedAlloc(std::size_t bytes);
// Gives back a block of BigZeroedAlloc of BYTES bytes (nullptr: nothing).
void BigFree(void* block, std::size_t bytes);

// The size of the shared blocks BigPieceTake cuts its pieces from: one large
// page where the system offers them.
inline constexpr std::size_t kBigPieceBlock = std::size_t{2} * 1024 * 1024;

// The size from which BigZeroedAlloc maps a block in whole large pages, and
// the array allocators take an array from it rather than from the heap.
inline constexpr std::size_t kBigWholeFrom = kBigPieceBlock / 4;

// BYTES zeroed bytes (rounded up to 64) for a pool that keeps its memory for
// the whole run: cut one after another from shared blocks of
// BigZeroedAlloc of kBigPieceBlock bytes, so that the few pools made at
// start (the menu tree's records, the text lists' nodes) share one large
// page instead of each faulting in its 4 KiB pages one by one. A piece is
// never given back. More than kBigPieceBlock bytes come as a block of their
// own. nullptr when the system has none to give.
void* BigPieceTake(std::size_t bytes);

}  // namespace korvel::platform
