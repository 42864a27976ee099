/*
 * Blocks come straight from VirtualAlloc, whose committed pages read as zero.
 */
#include "platform/bigmem.h"

#include <windows.h>

namespace korvel::platform {

void* BigZeroedAlloc(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void BigFree(void* block, std::size_t /*bytes*/) {
  // MEM_RELEASE demands size 0 and frees the whole reservation.
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace korvel::platform
