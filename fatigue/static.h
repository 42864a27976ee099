// Array routines that put the components of a result record into fixed
// slots: the slot of each component code, and the copy of a record's values
// into their slots of a cleared target.
#pragma once

#include <span>

namespace korvel {

// SLOTS(i) = CODES(i) for the six tensor component codes 1..6 (codes below
// 7), -1 for any other code; COUNT = number of codes below 7 (0 when N < 1).
// STATUS 0.
void IXLOW7(std::span<const int> CODES, int N, int& COUNT, std::span<int> SLOTS, int& STATUS);

// Clears M values of TARGET (2 M when COMPLEX is non-zero) and copies item
// i = 1..N of SOURCE with slot j = SLOTS(i) > 0 to item j of TARGET (one
// value, or the pair of values when complex). C is a count that is only
// tested. STATUS 0; -1 when C < 1 or M < 1 (nothing touched); -3 when a slot
// passes M (the copying stops there).
void ZERWRK(std::span<const float> SOURCE, int C, int N, std::span<const int> SLOTS, int COMPLEX, int M,
            std::span<float> TARGET, int& STATUS);

}  // namespace korvel
