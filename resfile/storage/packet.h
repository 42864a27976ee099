// The 19-word file packet of the storage engine (in memory only).
//
// Every file of the engine (MD-files 1 to NMDF, save files NMDF + 1 to
// NMDF + NSF, then the master file and the CD-file) owns 19 consecutive words
// of the work area IBUF. Its packet index INDX = 19 x F is the index of the
// packet's middle word; the words are IBUF(INDX - 9) to IBUF(INDX + 9). The
// same words are also numbered as descriptor words 1 to 19: descriptor word
// d is IBUF(INDX - 10 + d), that is packet offset j = d - 10. The engine word
// table A(k) = IBUF(k + 9) numbers the same memory with the table index, so
// the descriptor of file F spans A(19 (F - 1) + 1) to A(19 F), and the
// catalogue identifier of the file's entry is 19 (F - 1) + 1 = INDX - 18.
//
// Some routines read the packet by its offset j, others by its descriptor
// word d; the two numberings name the same words, and a few words carry more
// than one meaning. The layout below holds the union of all of them; each
// meaning is used only by the routines that read and write it.
//
// | j  | d  | field            | meaning                                                     |
// |----|----|------------------|-------------------------------------------------------------|
// | -9 |  1 | E1 (physical)    | catalogue: physical length in file words (negative: a lower  |
// |    |    |                  | bound known from transfers; -1 an empty "OLD"/"READ" file)   |
// | -8 |  2 | E2 (position)    | catalogue: word position of a sequential unit (1 at open)   |
// | -7 |  3 | E3 (unit)        | catalogue: unit number                                      |
// | -6 |  4 | E4 (sector)      | catalogue: sector size NWS in file words                    |
// | -5 |  5 | E5 (organisation)| catalogue: 1 sequential, 2 direct access                    |
// | -4 |  6 | E6 (counter)     | catalogue: transfer counter, -1 when not counting           |
// | -3 |  7 | E7 (handle)      | catalogue: file-layer handle (direct) or unit (sequential)  |
// | -2 |  8 | E8               | kept by the catalogue and the sector transfers              |
// | -1 |  9 | extension        | next file of an extension chain (0 for none)                |
// |  0 | 10 | sequential mark  | save files: -1 on a magnetic tape, else 0                   |
// |  1 | 11 | state            | 0 an open MD-file, -1 a reserved packet                     |
// |  2 | 12 | pending          | pending write-behind mark; below 0: an asynchronous         |
// |    |    |                  | transfer of buffer -value is in progress                    |
// |  3 | 13 | format           | word-format code 1000 x NSPI + integer factor R             |
// |  4 | 14 | block / mode     | block word: 1, the block size, or minus it (direct mode);   |
// |    |    |                  | 0 for a memory-resident file                                |
// |  5 | 15 | limit (KMAX)     | maximum length in words; 0 not open; negative read-only;    |
// |    |    |                  | 1,000,000,000 a magnetic tape                               |
// |  6 | 16 | catalogue        | catalogue identifier of the file's entry                    |
// |  7 | 17 | previous link    | backward link of the file's buffer chain (INDX when empty)  |
// |  8 | 18 | next link        | forward link of the file's buffer chain (INDX when empty)   |
// |  9 | 19 | high water (MRC) | highest word address in use                                 |
#pragma once

#include <cstdint>

namespace korvel {

inline constexpr std::int64_t kPacketLength = 19;  // LCP

// Packet offsets j (word INDX + j).
enum PacketOffset : std::int64_t {
  kPkE1 = -9,
  kPkE2 = -8,
  kPkE3 = -7,
  kPkE4 = -6,
  kPkE5 = -5,
  kPkE6 = -4,
  kPkE7 = -3,
  kPkE8 = -2,
  kPkExtension = -1,
  kPkSequentialMark = 0,
  kPkState = 1,
  kPkPending = 2,
  kPkFormat = 3,
  kPkBlock = 4,
  kPkLimit = 5,
  kPkCatalogue = 6,
  kPkPrevious = 7,
  kPkNext = 8,
  kPkHighWater = 9,
};

// Offset j of descriptor word d (1 to 19).
constexpr std::int64_t DescriptorOffset(std::int64_t d) { return d - 10; }

// Catalogue entry words E1..E7 relative to the identifier x: E_k = A(x + k - 1).
enum CatalogueWord : std::int64_t {
  kE1 = 1,  // physical length
  kE2 = 2,  // sequential position
  kE3 = 3,  // unit number
  kE4 = 4,  // sector size
  kE5 = 5,  // organisation
  kE6 = 6,  // transfer counter
  kE7 = 7,  // handle or unit
};

inline constexpr std::int64_t kOrgSequential = 1;
inline constexpr std::int64_t kOrgDirect = 2;

// The maximum length the catalogue gives a sequential unit, which the start
// treats as a magnetic tape.
inline constexpr std::int64_t kTapeLength = 1000000000;

}  // namespace korvel
