// Earthquake response data of the three global directions: earthquake
// spectra ("EQU-SPC-ACC", "-DIS", "-VEL") and damping functions
// ("EQU-DMP-CON", "EQU-DMP-FRQ") as named FUN rows, and per direction an
// EQD row naming the spectrum, its scale and the damping. CREATE (ZUCEQS,
// ZUCEQD), ASSIGN (ZUAEQS, ZUAEQD) and DELETE (ZUDLQS, ZUDLQD) are reached
// through the frame's dispatchers with the object words "EqS" and "EqD".
// Tables are stored as entered: nothing converts between displacement,
// velocity and acceleration.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// STATUS 0 success; 1 a refusal, a data-buffer failure or an illegal code.
void ZUCEQS(std::string_view ACTION, int& STATUS);
void ZUCEQD(std::string_view ACTION, int& STATUS);
void ZUAEQS(std::string_view ACTION, int& STATUS);
void ZUAEQD(std::string_view ACTION, int& STATUS);
void ZUDLQS(std::string_view ACTION, int& STATUS);
void ZUDLQD(std::string_view ACTION, int& STATUS);

// Sorts the N pairs (X, Y) by X, ascending for IOPT 1 and descending for
// any other IOPT, by exchange (equal values change places when
// descending). IPERM(i) is the position the entry now at i had before.
void ZUSRTF(int IOPT, int N, std::span<float> X, std::span<float> Y, std::span<int32_t> IPERM);

// The position (1 to N) of the first of the N texts of LEN characters in
// LIST that equals WORD (blank-padded comparison); -1 when none or N < 1.
int ZULIDX(std::string_view WORD, std::string_view LIST, int N, int LEN);

}  // namespace korvel
