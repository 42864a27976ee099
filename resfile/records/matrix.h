// Matrix utilities of the finite element library; matrices are double
// precision, stored by columns (the first index fastest).
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Sets A(1..M, 1..N) to 0 when M and N are both above 0; otherwise nothing.
void ZERM11(std::span<double> A, std::int32_t M, std::int32_t N);

// Copies the MB x NB submatrix of A(MA, NA) starting at (IA, JA) into
// B(MB, NB). IERR 0; -1 when a dimension or start is not above 0 or the
// submatrix passes the edge of A (or an array is shorter than its
// dimensions), with the error block on IW and B untouched. With the engine's
// first trace switch above 0 the entry and exit are traced on IW.
void EXTM11(std::span<const double> A, std::span<double> B, std::int64_t MA, std::int64_t NA, std::int64_t MB,
            std::int64_t NB, std::int64_t IA, std::int64_t JA, std::int64_t& IERR);

}  // namespace korvel
