// Small single-precision matrix, vector and unit-conversion helpers of the
// mathematical library, used in the inner loops of element, hot-spot and
// member coordinate transformations, drawing geometry and the conversion of
// imported hydrodynamic results.
//
// Matrices are stored by columns: an M by N matrix has leading dimension M
// (element (i, j), 1-based, at A[(i - 1) + (j - 1) * M]). A count of zero or
// less means nothing is done unless a routine says otherwise. No routine
// allocates, keeps state or reports an error: the guards below replace
// failures.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// --- Library version --------------------------------------------------------

// Fills the six version texts of the library (program, description, version,
// two blank texts, date), each blank-padded or cut to its area.
void VERSION_12(std::span<char> P, std::span<char> S, std::span<char> V, std::span<char> I, std::span<char> R,
                std::span<char> D);

// --- Matrices ---------------------------------------------------------------

// C(M, L) = A(M, N) B(N, L). Each element is accumulated over j = 1..N in
// order. C must not share storage with A or B. Nothing when M < 1 or L < 1;
// C becomes zero when N < 1.
void RMMULT(const float* A, const float* B, float* C, int M, int N, int L);

// C(L, N) = A(L, M) B(M, N), the same product under the argument names the
// element, hot-spot and drawing code use: C is cleared, then accumulated over
// M. Nothing when L < 1 or N < 1; C becomes zero when M < 1. C must not share
// storage with A or B.
void RMZERO(const float* A, const float* B, float* C, int L, int M, int N);

// Copies the M by N array of 8-byte elements A into B, column by column.
void MCOPYD(const double* A, double* B, int M, int N);

// Copies the M by N array of 4-byte words A into B, column by column, without
// looking at the words (real and integer forms).
void MCOPYW(const float* A, float* B, int M, int N);
void MCOPYW(const int32_t* A, int32_t* B, int M, int N);

// Transposes the N by N matrix A in place; nothing for N < 2.
void RMTRNS(float* A, int N);

// Sets the M by N matrix A to zero with 1.0 at (i, i), i = 1..min(M, N).
void RMIDEN(float* A, int M, int N);

// --- Vectors ----------------------------------------------------------------

// Euclidean distance between A(N) and B(N); 0.0 for N < 1.
float RVDIST(int N, const float* A, const float* B);

// The same distance |A - B| over N components under the two names its callers
// use (member geometry and the drawing module); 0.0 for N < 1.
float VDIST3(int N, const float* A, const float* B);
float VDOT3(int N, const float* A, const float* B);

// S = sum of A(i) B(i), i = 1..N; 0.0 for N < 1.
void RVDOT(const float* A, const float* B, int N, float& S);

// Y = X / |X|; when the length is not positive Y = X unchanged. Y may be X.
void VNORML(const float* X, int N, float* Y);

// C = A x B for 3-vectors. C may be A or B.
void CROSS3(const float* A, const float* B, float* C);

// X(1..N) = V (real form) and IX(1..N) = V (integer form).
void VFILLR(int N, float V, float* X);
void IFILLA(int N, int32_t V, int32_t* IX);

// Smallest (RVEXT1) or largest (RVEXT2) of the N elements X(1), X(1 + INC),
// X(1 + 2 INC), ...; the first extreme element wins on ties. 0.0 when N < 1;
// X(1) when INC < 1.
float RVEXT1(int N, const float* X, int INC);
float RVEXT2(int N, const float* X, int INC);

// --- Unit conversions -------------------------------------------------------

// X converted from radians to degrees (CODE "R2D") or from degrees to radians
// (CODE "D2R"); 0.0 for any other CODE. CODE is compared whole after blank
// padding and is case-sensitive.
float ANGFAC(std::string_view CODE, float X);

// 2 pi / X, turning a period into an angular frequency and back; 0.0 when
// |X| <= R1MACH(3).
float PERFRQ(float X);

}  // namespace korvel
