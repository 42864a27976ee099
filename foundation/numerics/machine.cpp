// Machine constants as stored bit patterns (IEEE binary32 and binary64).
#include "foundation/numerics/machine.h"

#include <array>
#include <bit>
#include <limits>

#include "foundation/numerics/errors_internal.h"
#include "foundation/text/chars.h"

namespace korvel {

namespace {

constexpr std::array<uint32_t, 5> kSingleBits = {
    0x00800001u,  // one unit above the smallest normalised number
    0x7F000000u,  // 2**127
    0x33800000u,  // 2**-24
    0x34000000u,  // 2**-23
    0x3E9A2099u,  // log10 2, two units in the last place below the nearest value
};

constexpr std::array<uint64_t, 5> kDoubleBits = {
    0x00100000000F383CULL,  // just above the smallest normalised number
    0x7FEFFFFFFFBE12CAULL,  // just below the largest finite number
    0x3CA0000000000002ULL,  // two units above 2**-53
    0x3CB0000000000002ULL,  // two units above 2**-52
    0x3FD34413509F79FFULL,  // log10 2
};

// Entries 12 to 16 hold the values the program has always used, not the
// IEEE exponent ranges and digit counts.
constexpr std::array<int32_t, 16> kIntegers = {
    5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127,
};

}  // namespace

float R1MACH(int I) {
  if (I < 1 || I > 5) return std::numeric_limits<float>::quiet_NaN();
  return std::bit_cast<float>(kSingleBits[static_cast<std::size_t>(I - 1)]);
}

double D1MACH(int I) {
  if (I < 1 || I > 5) return std::numeric_limits<double>::quiet_NaN();
  return std::bit_cast<double>(kDoubleBits[static_cast<std::size_t>(I - 1)]);
}

int32_t I1MACH(int I) {
  if (I < 1 || I > 16) {
    numerics_detail::WriteErrorRecord("1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    numerics_detail::FatalEnd();
  }
  return kIntegers[static_cast<std::size_t>(I - 1)];
}

void VERSION_11(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                std::span<char> notes, std::span<char> date) {
  PadInto(name, "VOMLIB");
  PadInto(description, " ");
  PadInto(version, "5.4-06");
  PadInto(update, " ");
  PadInto(notes, " ");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
