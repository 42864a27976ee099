// Dynamic arrays: a record's integer, real, double precision or text array
// of any length, held in a chain of chunk records of the directory's table
// "VAR". The owning record keeps a six-integer descriptor:
//   1 dynamic kind (JIARD, JRARD, JDARD, JCARD)
//   2 first chunk record, -1 when no value is stored
//   3 IDTAB of "VAR"
//   4 IDFLD of the chunk field of the kind ("VAR.INT", "VAR.REA", "VAR.DBL",
//     "VAR.CHR")
//   5 number of values (texts: number of entries)
//   6 last chunk record, -1 when none
// An integer or real chunk holds at most 5000 values; a text array keeps one
// entry per chunk, as long as the caller's element was when it was appended.
// The routines report failures as one-line messages beginning "ERROR" and
// take no status; a failed call changes nothing unless it says so. A change
// of an array's values in place is noted as a write of its owning record
// too (QbWrittenSince), as every other change writes the owner's
// descriptor: a reader that keeps an array's values need only watch its
// owner.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

inline constexpr int kDynChunk = 5000;  // values per integer or real chunk

// Defines table "VAR" in the current directory; STATUS 0.
void DEDYDT(int& STATUS);

// Writes an empty descriptor of kind KDYN into the field.
void DEDYIF(int IDTAB, int IDFLD, int IAREC, int KDYN);

// Array operations. JOP: JPUT (1) overwrite from IPOS (on an empty array
// with IPOS 1: append), JGET (2) read from IPOS (0: all values, N out the
// count; N 0: all from IPOS), 5 replace (delete all, then append), JAPP (6)
// append. N is in/out: for a read it comes back as the number delivered.
// A read or overwrite whose start lies outside the array is rejected.
void DEDYIA(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<int32_t> IVAL);
void DEDYAR(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<float> RVAL);
// Texts: CVAL holds elements of LEN characters each, one after another. A
// read fills each element with the entry and blanks after it.
void DEDYAC(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<char> CVAL, int LEN);

// Deletes every chunk of the field and empties the descriptor.
void DEDYDL(int IDTAB, int IAREC, int IDFLD);
// N := the number of values (entries) of the field.
void DEDYLA(int IDTAB, int IAREC, int IDFLD, int& N);
// QBFLDL corrected for dynamic-array fields: NA and NAMAX are the count, or
// 0 and -1 for an array without values.
void DEDYNV(int IDTAB, int IAREC, int IDFLD, int& NA, int& NAMAX, int& NS, int& NSMAX);

}  // namespace korvel
