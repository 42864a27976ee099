#include "platform/bigmem.h"

#include <sys/mman.h>

namespace korvel::platform {

namespace {

// A block of a quarter of a large page and more is mapped in whole large
// pages: the system then places it on a large-page boundary, so that every
// part of it can be a large page. A block of another size may start
// anywhere, and its head and tail short of a boundary are 4 KiB pages, each
// faulted in (and cleared) one by one.
std::size_t Mapped(std::size_t bytes) {
  if (bytes < kBigWholeFrom) return bytes;
  return bytes + (kBigPieceBlock - bytes % kBigPieceBlock) % kBigPieceBlock;
}

}  // namespace

void* BigZeroedAlloc(std::size_t bytes) {
  if (bytes == 0 || bytes > static_cast<std::size_t>(-1) - kBigPieceBlock) return nullptr;
  void* p = mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, Mapped(bytes), MADV_HUGEPAGE);  // a hint: refused, the block still serves
#endif
  return p;
}

void BigFree(void* block, std::size_t bytes) {
  if (block != nullptr && bytes != 0) munmap(block, Mapped(bytes));
}

}  // namespace korvel::platform
