#include "platform/bigmem.h"

namespace korvel::platform {

namespace {

struct PieceBlock {
  char* next = nullptr;
  char* end = nullptr;
};

// The block being cut: a plain global of the platform layer, which lies
// below the foundation's module states. It is constant-initialised (no
// guard on the way in), and no reset may clear it: the pieces it has handed
// out are the pools' own for the rest of the program, and a block is never
// given back.
PieceBlock gPieces;

}  // namespace

void* BigPieceTake(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes > kBigPieceBlock - 63) return BigZeroedAlloc(bytes);
  bytes = (bytes + 63) & ~std::size_t{63};
  PieceBlock& b = gPieces;
  if (static_cast<std::size_t>(b.end - b.next) < bytes) {
    // The rest of the former block stays unused: its pieces are a pool's
    // own, and the pools ask for a few sizes only.
    char* block = static_cast<char*>(BigZeroedAlloc(kBigPieceBlock));
    if (block == nullptr) return nullptr;
    b.next = block;
    b.end = block + kBigPieceBlock;
  }
  void* piece = b.next;
  b.next += bytes;
  return piece;
}

}  // namespace korvel::platform
