// Heap blocks addressed relative to a caller's array.
//
// The computational code keeps heap blocks as positions relative to one of
// its own arrays (the base): a word block of N 4-byte words is reached as the
// base's words index .. index + N - 1 (0-based), a byte block of N bytes as
// the base's bytes index .. index + N - 1. An index of 0 means no block.
//
// How this is kept well-defined in C++: an index is the difference of two
// addresses computed on their integer values (std::uintptr_t), never by
// subtracting pointers into different objects, which the language leaves
// undefined. Word blocks come from std::malloc, whose result is aligned for
// every fundamental type; the word base is an std::int32_t array, aligned to
// 4 bytes; so the byte distance between them is always a whole number of
// words and the word index is exact. The block is reached again only through
// DynWords / DynBytes, which turn base + index back into the address of the
// block itself (the integer round trip of a pointer to a live allocation);
// writing base[index] directly would index outside the base array and is not
// allowed.
//
// The block never lies at the base's own address (the base is a separate live
// object), so a real block never has index 0. A request of 0 words or bytes
// gets a block of its own all the same (one word or byte is allocated), so it
// has a non-zero index and can be freed and resized like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel {

// Word blocks -------------------------------------------------------------

// Allocates n 4-byte words; index is set to the block's word index relative
// to base, or 0 when memory ran out or n is negative.
void DYNALW(std::int64_t n, const std::int32_t* base, std::ptrdiff_t& index);

// Frees the word block at base + index words (nothing when index is 0);
// index becomes 0.
void DYNFRW(const std::int32_t* base, std::ptrdiff_t& index);

// Resizes the word block at base + index to n words, keeping its contents up
// to the smaller size, or allocates a new block when index is 0. nold (the
// caller's current size) is not used. n below 1 frees the block: index and
// istat become 0. On success index is the new word index (the block may move)
// and istat 0; when memory runs out istat is 9999, index is unchanged and the
// old block stays valid.
void DYNREW(std::int64_t n, std::int64_t nold, const std::int32_t* base, std::ptrdiff_t& index, int& istat);

// The first word of the block at base + index words.
std::int32_t* DynWords(const std::int32_t* base, std::ptrdiff_t index);

// Byte blocks ---------------------------------------------------------------

// Allocates n bytes; index is the byte index relative to base, or 0 when
// memory ran out or n is negative.
void DYNALB(std::int64_t n, const void* base, std::ptrdiff_t& index);

// Frees the byte block at base + index bytes (nothing when index is 0);
// index becomes 0.
void DYNFRB(const void* base, std::ptrdiff_t& index);

// The first byte of the block at base + index bytes.
unsigned char* DynBytes(const void* base, std::ptrdiff_t index);

// Identification of the module: "RUXLIB", " ", "2.1-04", " ", " ",
// "13-APR-2011", each blank-padded into its area.
void VERSION_13(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date);

}  // namespace korvel
