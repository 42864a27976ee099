// Sorting helpers of the mathematical library: a stable radix sort of
// non-negative integer keys with one companion word each, and the ranking of
// a short real vector.
//
// The drawing module sorts the polygons of a hidden-surface display and the
// objects of a pick by integer depth keys with KEYSRT, and the element
// attribute lists sort their identifiers with it, so it must be linear in N
// and allocation-free; RVRANK lists a few dozen distinct values in order.
#pragma once

#include <cstdint>

namespace korvel {

// Sorts KEYS(N) ascending, moving ITEMS(N) with them; equal keys keep their
// input order. WKEYS(N) and WITEMS(N) are work arrays whose contents on
// return are undefined. IERR = 0 on success (also for N < 1, nothing done),
// -1 when a key is negative, with KEYS and ITEMS then untouched.
// Cost: N times the number of hexadecimal digits of the largest key.
void KEYSRT(int N, int32_t* KEYS, int32_t* ITEMS, int32_t* WKEYS, int32_t* WITEMS, int& IERR);

// IORD(1..|N|) receives 1-based indices into X(|N|) in ascending order of X
// (N > 0; equal values lowest index first) or descending order (N < 0; equal
// values highest index first). X is unchanged; N = 0 does nothing.
// Quadratic in |N|: meant for short vectors.
void RVRANK(int N, const float* X, int32_t* IORD);

// INDEX(1..|N|) receives 1-based positions into X(|N|) in ascending order of
// X (N > 0) or descending order (N < 0); in both directions equal values keep
// their input order (lowest position first). X is unchanged; N = 0 does
// nothing. N log N, for longer lists than RVRANK takes.
void RVMAXV(int N, const float* X, int32_t* INDEX);

}  // namespace korvel
