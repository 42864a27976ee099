#include "foundation/memory/memory.h"

#include <cassert>
#include <cstdlib>

#include "foundation/text/chars.h"

namespace korvel {

namespace {

constexpr std::ptrdiff_t kWordBytes = 4;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Byte distance from base to block, computed on the integer addresses.
std::ptrdiff_t ByteIndex(const void* base, const void* block) {
  return static_cast<std::ptrdiff_t>(Address(block) - Address(base));
}

std::ptrdiff_t WordIndex(const std::int32_t* base, const void* block) {
  const std::ptrdiff_t bytes = ByteIndex(base, block);
  assert(bytes % kWordBytes == 0 && "word block not at a whole number of words from its base");
  return bytes / kWordBytes;
}

void* BlockAt(const void* base, std::ptrdiff_t byteIndex) {
  return reinterpret_cast<void*>(Address(base) + static_cast<std::uintptr_t>(byteIndex));
}

// Bytes to allocate for n elements of the given size; 0 when n is negative or
// the size overflows. A request of 0 elements still gets one element.
std::size_t BlockBytes(std::int64_t n, std::size_t elementSize) {
  if (n < 0) return 0;
  const auto count = static_cast<std::uint64_t>(n == 0 ? 1 : n);
  if (count > SIZE_MAX / elementSize) return 0;
  return static_cast<std::size_t>(count) * elementSize;
}

}  // namespace

void DYNALW(std::int64_t n, const std::int32_t* base, std::ptrdiff_t& index) {
  index = 0;
  const std::size_t bytes = BlockBytes(n, kWordBytes);
  if (bytes == 0) return;
  void* block = std::malloc(bytes);
  if (block != nullptr) index = WordIndex(base, block);
}

void DYNFRW(const std::int32_t* base, std::ptrdiff_t& index) {
  if (index != 0) std::free(BlockAt(base, index * kWordBytes));
  index = 0;
}

void DYNREW(std::int64_t n, std::int64_t nold, const std::int32_t* base, std::ptrdiff_t& index, int& istat) {
  if (n < 1) {
    DYNFRW(base, index);
    istat = 0;
    return;
  }
  const std::size_t bytes = BlockBytes(n, kWordBytes);
  void* old = index == 0 ? nullptr : BlockAt(base, index * kWordBytes);
  void* block = bytes == 0 ? nullptr : std::realloc(old, bytes);
  if (block == nullptr) {
    istat = 9999;
    return;
  }
  index = WordIndex(base, block);
  istat = 0;
}

std::int32_t* DynWords(const std::int32_t* base, std::ptrdiff_t index) {
  return static_cast<std::int32_t*>(BlockAt(base, index * kWordBytes));
}

void DYNALB(std::int64_t n, const void* base, std::ptrdiff_t& index) {
  index = 0;
  const std::size_t bytes = BlockBytes(n, 1);
  if (bytes == 0) return;
  void* block = std::malloc(bytes);
  if (block != nullptr) index = ByteIndex(base, block);
}

void DYNFRB(const void* base, std::ptrdiff_t& index) {
  if (index != 0) std::free(BlockAt(base, index));
  index = 0;
}

unsigned char* DynBytes(const void* base, std::ptrdiff_t index) {
  return static_cast<unsigned char*>(BlockAt(base, index));
}

void VERSION_13(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date) {
  PadInto(name, "RUXLIB");
  PadInto(description, " ");
  PadInto(version, "2.1-04");
  PadInto(spare1, " ");
  PadInto(spare2, " ");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
