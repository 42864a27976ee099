#include "platform/bigmem.h"

namespace korvel::platform {

namespace {

struct PieceBlock {
  char* next = nullptr;
  char* end = nullptr;
};

PieceBlock gPieces;  // constant-initialised: no guard on the way in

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
