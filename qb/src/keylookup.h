// Lookups by key value: the first record, in index order, whose key equals
// the value given, and the position where that key stands or would stand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Checks a key-field argument (all errors fatal): CLASS 0 any key, 1 integer
// or address key, 2 text key (LEN at least LSFLD), 3 array key (LEN at least
// LAFLD); CHKSORT also asks for a sorted index.
void QBICKY(int IDTAB, int IDFLD, int CLASS, bool CHKSORT, int LEN, int& IERR);

// Text key: KEY packed four characters a word over the key's length
// (blank-padded or cut).
void QBKCH1(int IDTAB, int IDFLD, std::string_view KEY, int& IPOS, int& IAREC);
// Integer or address key.
void QBKIN1(int IDTAB, int IDFLD, int KEY, int& IPOS, int& IAREC);
// Array key in the index chosen by JKSIGN (JFORWD or JREVER for two-way
// keys, JNONE otherwise); the first LAFLD of the LEN elements take part.
void QBKIA1(int IDTAB, int IDFLD, int JKSIGN, std::span<const int32_t> KEY, int LEN, int& IPOS, int& IAREC);

// Finds a record by the key field NAME ("TABLE.FIELD"): NKEY 1 an integer
// key IKEY[0], NKEY <= 0 the text key CKEY, NKEY >= 2 an array key of NKEY
// elements in the index CKEY names ("FORWARD", "REVERSE", else none).
// Returns the record or -1; IERR 0 found, 1 not found, 2 unknown name.
int QBFNDK(std::string_view NAME, int NKEY, std::span<const int32_t> IKEY, std::string_view CKEY, int& IERR);

}  // namespace korvel
