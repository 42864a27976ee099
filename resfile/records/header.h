// Private to the record layer: the pieces of the pointer-table header
// creation that the tests and the allocation seam reach.
#pragma once

#include <cstdint>

namespace korvel {

// True when a new header of NREF keys with the allocated lengths A1, A2, A3
// takes the compatible form on a file of SINGLES_PER_INTEGER (1: 32-bit
// integer words, whose range the packed values must stay within).
bool CompatibleHeaderFits(std::int64_t nref, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t singlesPerInteger);

// An area of NW integer words on MD-file FILE for a header and its table:
// the word address, or 0 / the engine flag negative on failure.
std::int64_t HeaderArea(std::int64_t file, std::int64_t nw);

// The allocation the header area uses: the engine's integer-word allocation
// IAMI03 in the file's account (a null allocator sets it back).
using HeaderAllocator = std::int64_t (*)(std::int64_t file, std::int64_t nw);
void SetHeaderAllocator(HeaderAllocator allocator);

}  // namespace korvel
