// Large zeroed blocks of memory taken straight from the operating system
// (bigmem_posix.cpp, bigmem_win32.cpp), for the database's page area: the
// pages are zero without being written, are touched only when first used,
// and are backed by large pages where the system offers them, so that a
// scattered walk over tens of megabytes does not miss the address
// translation cache at every step.
#pragma once

#include <cstddef>

namespace korvel::platform {

// BYTES zeroed bytes, nullptr when the system has none to give.
void* BigZeroedAlloc(std::size_t bytes);
// Gives back a block of BigZeroedAlloc of BYTES bytes (nullptr: nothing).
void BigFree(void* block, std::size_t bytes);

}  // namespace korvel::platform
