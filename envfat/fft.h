// Radix-2 fast Fourier transform of the environment library, for complex
// data and for real data in half-complex form, in one or more dimensions.
//
// Our own transform, not a library's: the rainflow simulation needs one
// inverse real transform of a power-of-two length, the results must be the
// same in the native and the Windows build, and the routine takes no
// memory of its own (in place, no work arrays, no tables to cache).
//
// Layout of DATA (single-precision reals, dimensions first-fastest):
//   IFORM 1   complex data: the real and imaginary parts of element
//             (i1, .., id) at 2 (i1 + N1 (i2 + N2 (...))) and the next word.
//   IFORM 0   real data in, half-complex out; IFORM -1 half-complex in, real
//             out. A line of the first dimension takes N1 + 2 reals: the N1
//             real values, or the complex values 0 .. N1/2 (real and
//             imaginary part in turn). Element (i1, i2, ..) of the half-
//             complex array starts at 2 i1 + (N1 + 2) (i2 + N2 (...)).
//
// The transform with sign s of a dimension of length n is
//   y_j = (1 / sqrt(n)) sum over k of x_k exp(s i 2 pi j k / n),
// so a forward (s = -1) and an inverse (s = +1) transform together return
// the data they started from. The inverse of a half-complex line completes
// it with y_(n-j) = conj(y_j) and uses only the real parts of y_0 and y_(n/2):
//   x_k = (1/sqrt(n)) [Re y_0 + (-1)^k Re y_(n/2)
//                      + 2 sum over j = 1 .. n/2-1 of Re(y_j exp(s i 2 pi j k / n))].
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Transforms DATA in place. NN holds the NDIM lengths; ISIGN is +1 or -1;
// IFORM 1 complex data, 0 forward transform of real data, -1 inverse
// transform of half-complex data (the first dimension is the real one).
//
// With NDIM below 1, ISIGN not +1 or -1 or IFORM not -1, 0 or 1 the line
// "ERROR IN FOUR2.  EITHER NDIM = .. OR ISIGN = .. OR IFORM = .. HAS AN
// ILLEGAL VALUE." is written, and with a length that is not a power of two
// "ERROR IN FOUR2.  N( d) = .. IS NOT A POWER OF TWO."; each goes to the
// log unit (the program's output unit) after one blank line, and DATA is
// left as it was. DATA must hold at least the words its layout needs (a
// smaller DATA is a programming error, and is left alone).
void FOUR2(std::span<float> DATA, std::span<const std::int32_t> NN, int NDIM, int ISIGN, int IFORM);

// The steps of the transform, on complex elements spaced STRIDE reals apart
// from DATA on (element m at DATA[m STRIDE], DATA[m STRIDE + 1]).

// Reverses the bit order of the N element positions (N a power of two) and
// multiplies every element by SCALE.
void FOURBV(float* DATA, std::int64_t N, std::int64_t STRIDE, float SCALE);

// Radix-2 butterfly passes over bit-reversed elements: afterwards the N
// elements hold their transform with sign ISIGN (not scaled).
void FOURCT(float* DATA, std::int64_t N, std::int64_t STRIDE, int ISIGN);

// Real-data fix-up of one line of a real transform of length 2 M, held as
// M + 1 contiguous complex elements. FORWARD true: the line holds the
// transform of the M complex values x_2k + i x_2k+1 and becomes the half-
// complex transform of the 2 M reals. FORWARD false: the reverse, the half-
// complex line becomes the M complex values whose transform (same sign) are
// the reals in pairs.
void FOURFX(float* DATA, std::int64_t M, int ISIGN, bool FORWARD);

}  // namespace korvel
