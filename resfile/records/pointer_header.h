// Private to the record layer: the words of a pointer-table header on a
// results file, named once for the routine that writes the header (PHED73)
// and the superelement selection that reads it back (CSEL73).
//
// A header starts at IHDTAB with its name block of N integer words (the
// name's units, two a word on a 64-bit file); the L words below follow it,
// offsets counted from the length word (integer address IHDTAB + N):
//
// | offset | meaning                                                       |
// |--------|---------------------------------------------------------------|
// | 0      | L, the length word: 5 compatible, 7 or 9 expanded             |
// | 1      | class code: NRTAB (less 100 for single precision), keys mod 10 |
// | 2      | IPTAB, the address of the table                               |
// | 3      | used length NWTAB; compatible 2 keys NWTAB x 100000 + NWTAB2, |
// |        | 3 keys NWTAB x 1000000 + NWTAB2 x 1000 + NWTAB3               |
// | 4      | allocated length NWALL, packed as word 3 in the compatible form |
// | 5, 6   | expanded form only: NWTAB2, NWALL2                            |
// | 7, 8   | expanded form of 3 keys only: NWTAB3, NWALL3                  |
//
// The table itself follows the header, at IHDTAB + N + L.
#pragma once

#include <cstdint>

namespace korvel {

inline constexpr std::int64_t kPhLength = 0;
inline constexpr std::int64_t kPhClass = 1;
inline constexpr std::int64_t kPhTable = 2;
inline constexpr std::int64_t kPhUsed = 3;
inline constexpr std::int64_t kPhAllocated = 4;
inline constexpr std::int64_t kPhUsed2 = 5;
inline constexpr std::int64_t kPhAllocated2 = 6;
inline constexpr std::int64_t kPhUsed3 = 7;
inline constexpr std::int64_t kPhAllocated3 = 8;

// The values of the length word L: the compatible form (any number of keys)
// and the expanded forms of 2 and 3 keys; the largest is the most words a
// header has after its name.
inline constexpr std::int64_t kPhCompatibleLength = 5;
inline constexpr std::int64_t kPhExpanded2Length = 7;
inline constexpr std::int64_t kPhExpanded3Length = 9;
inline constexpr std::int64_t kPhMaxWords = kPhExpanded3Length;

static_assert(kPhCompatibleLength == kPhAllocated + 1 && kPhExpanded2Length == kPhAllocated2 + 1 &&
                  kPhExpanded3Length == kPhAllocated3 + 1,
              "each form of the header ends with its last allocated length");

}  // namespace korvel
