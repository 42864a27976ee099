// What the member drawing needs to know about one member before it draws
// it: the eccentricities of its ends, its segments along its length, the
// type and values of a cross-section or a material, and a beam section's
// outline as a few plate mid-lines centred on the member axis.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// At most this many values of a section or a material are handed on.
inline constexpr int kYgMaxValues = 20;

// ECC(1..3) the eccentricity vector of end 1 of member IAREC, ECC(4..6) of
// end 2; all zero unless the setting "ECCENTRICITY USED" is 1. STATUS 0, or
// -1 for IAREC -1 while eccentricities are used.
void YGTECC(int IAREC, std::span<float, 6> ECC, int& STATUS);

// The segments of member IAREC with a positive length, in their order:
// NSEG of them, the element ELE, the length SLEN and the entry IDX (1-based,
// the position in MEM.CON, MEM.LEN, MEM.SEC, MEM.MAT) of each, and RPOS the
// relative start of each with 1.0 last. The spans hold 150 values (151 for
// RPOS).
void YGTSEG(int IAREC, int& NSEG, std::span<int> ELE, std::span<float> SLEN, std::span<float> RPOS, std::span<int> IDX);

// KIND "GEO": the type and geometry values (the properties for "GBEAMG") of
// section record IAREC of directory IDIR; "PRO": its type and properties;
// "MAT": "ELASTIC" and the properties of material record IAREC. N values
// in VAL, never more than VAL holds. Any other KIND is a programming error
// and stops the program. The current directory is the same afterwards.
void YGTMRM(std::string_view KIND, int IAREC, int IDIR, std::span<char> TYPE, std::span<float> VAL, int& N);

// The outline of a beam section of TYPE with values G (REF the segment
// length, for a section known by its properties only): N plate lines (2 to
// 4), line k from (Y[2k-2], Z[2k-2]) to (Y[2k-1], Z[2k-1]) with thickness
// T[k-1]. FLAG 0, or -1 (N 0) for a type that has no outline (a pipe, an
// unknown type). Y, Z hold 8 values, T 4.
void YXSOUT(std::string_view TYPE, std::span<const float> G, float REF, int& N, std::span<float> Y, std::span<float> Z,
            std::span<float> T, int& FLAG);

}  // namespace korvel
