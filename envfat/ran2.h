// The library's uniform random generator: a linear congruential generator
// (modulus 714025, multiplier 1366, increment 150889) whose outputs are
// shuffled through a table of 97 entries. Its state lives for the whole run
// and is shared by every caller; the rainflow simulation re-seeds it on each
// call, so a positive seed always gives the same phases.
#pragma once

#include <cstdint>

namespace korvel {

// Returns the next uniform number in [0, 1) and advances IDUM.
//
// A negative IDUM, or the first call of the run, (re)initialises the shuffle
// table from IDUM; IDUM then carries the congruential sequence from call to
// call. The result is the shuffled integer times 1.4005112e-6 (about
// 1/714025) in single precision. The integer arithmetic is exact for every
// 32-bit IDUM, and the start value of the table is folded into
// [0, 714025), so the table index always lies in 1 .. 97.
float RAN2(std::int32_t& IDUM);

// The generator's constants.
inline constexpr std::int32_t kRan2Modulus = 714025;
inline constexpr std::int32_t kRan2Multiplier = 1366;
inline constexpr std::int32_t kRan2Increment = 150889;
inline constexpr int kRan2TableSize = 97;
inline constexpr float kRan2Scale = 1.4005112e-6f;

// The shuffled integer that the last call returned (scaled) as its result.
std::int32_t Ran2LastInteger();

// Puts the generator back into its state at program start (not initialised).
void ResetRan2State();

}  // namespace korvel
