// Matrix clearing and submatrix copy (see matrix.h).
#include "resfile/records/matrix.h"

#include <algorithm>

#include "resfile/records/toolkit_lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

void ZERM11(std::span<double> A, std::int32_t M, std::int32_t N) {
  if (M <= 0 || N <= 0) return;
  // The product is formed in size_t, so two large 32-bit extents do not overflow, and the smaller
  // count keeps the fill inside a span shorter than M x N.
  const auto n = std::min(A.size(), static_cast<std::size_t>(M) * static_cast<std::size_t>(N));
  std::fill_n(A.begin(), n, 0.0);
}

namespace {

void EnteringBlock(std::int64_t MA, std::int64_t NA, std::int64_t MB, std::int64_t NB, std::int64_t IA,
                   std::int64_t JA) {
  WriteIWBlank();
  WriteIW(IWLine()
              .X(1)
              .T("ENTERING GRAMEK ROUTINE EXTM11")
              .T(" WITH MA,NA,MB,NB,IA,JA=")
              .I(MA, 5)
              .I(NA, 5)
              .I(MB, 5)
              .I(NB, 5)
              .I(IA, 5)
              .I(JA, 5));
  WriteIWBlank();
}

}  // namespace

void EXTM11(std::span<const double> A, std::span<double> B, std::int64_t MA, std::int64_t NA, std::int64_t MB,
            std::int64_t NB, std::int64_t IA, std::int64_t JA, std::int64_t& IERR) {
  IERR = 0;
  std::int64_t trace = 0;
  IDHS00("IPSW01", trace, 2);
  if (trace > 0) EnteringBlock(MA, NA, MB, NB, IA, JA);
  // The extents are tested before the casts to unsigned. Starts count from 1, so the last row
  // taken is IA + MB - 1: with MA = 5 and IA = 3, MB = 3 ends on row 5 and fits, MB = 4 does not.
  const bool valid = MA > 0 && NA > 0 && MB > 0 && NB > 0 && IA > 0 && JA > 0 && IA + MB - 1 <= MA &&
                     JA + NB - 1 <= NA && static_cast<std::uint64_t>(MA * NA) <= A.size() &&
                     static_cast<std::uint64_t>(MB * NB) <= B.size();
  if (!valid) {
    IERR = -1;
    WriteIWBlank();
    WriteIW(IWLine().X(1).T("*** ERROR RETURN FROM GRAMEK ROUTINE EXTM11 ***"));
    WriteIW(IWLine().X(5).T("ERROR FLAG IERR = ").I(IERR, 4));
    WriteIWBlank();
    // Printed whatever the trace switch says, so a traced call that fails shows its arguments
    // twice.
    EnteringBlock(MA, NA, MB, NB, IA, JA);
    return;
  }
  for (std::int64_t j = 0; j < NB; ++j) {
    // Zero-based offset of the column's first wanted element: MA = 5, IA = 2, JA = 3 gives 11,
    // then 16 for the next column, while B is filled without gaps.
    const auto from = static_cast<std::size_t>((JA - 1 + j) * MA + (IA - 1));
    const auto to = static_cast<std::size_t>(j * MB);
    std::copy_n(A.begin() + static_cast<std::ptrdiff_t>(from), MB, B.begin() + static_cast<std::ptrdiff_t>(to));
  }
  if (trace > 0) {
    WriteIWBlank();
    WriteIW(IWLine().X(1).T("LEAVING GRAMEK ROUTINE EXTM11"));
    WriteIWBlank();
  }
}

}  // namespace korvel
