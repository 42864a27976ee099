// Private to the record layer: the control sections of a direct-access
// results file as the file-set definition and the superelement selection
// walk them, and the close of one MD-file.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/chars.h"

namespace korvel {

// More sections than this in one walk means a damaged chain (IEXT links
// that loop): the walk gives up as on a file without results.
inline constexpr std::int64_t kMaxSections = 100000;

// Words of a RESULTS section after its length word: the superelement's
// reference, then the address of its PTAB directory (low and high word on a
// file of two singles per integer).
inline constexpr std::size_t kResultsReference = 1;
inline constexpr std::size_t kResultsDirectory = 2;

struct ControlSection {
  Chars<8> name;
  std::int64_t address = 0;               // single address of the name
  std::int64_t extent = 0;                // singles the name takes
  std::int64_t N = 0;                     // the length word
  std::array<std::int64_t, 101> words{};  // words(0) = N, then the words after it

  // Singles per integer word that a GRAMEK section declares.
  std::int64_t IntegerWidth() const { return N <= 3 ? 1 : words[3]; }
  // A 64-bit value stored from word k on (one single, or low and high).
  std::int64_t Wide(std::size_t k, std::int64_t width) const {
    if (width != 2) return words[k];
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(words[k])) |
           (static_cast<std::int64_t>(static_cast<std::int32_t>(words[k + 1])) << 32);
  }
  std::int64_t Link(std::int64_t width) const { return Wide(2, width); }
  std::int64_t Next() const { return address + extent + N; }
};

// Reads the section at single ADDRESS of MD-file FILE; N 0 when its name
// cannot be unpacked, and words(1..N-1) read only for N of 1 to 100. False
// when the engine failed (its flag is left set).
bool ReadControlSection(std::int64_t file, std::int64_t address, ControlSection& section);

// Writes MD-file FILE's modified buffers back and closes it.
void CloseMdFile(std::int64_t file);

}  // namespace korvel
