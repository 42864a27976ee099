// The chain of a table's records: entering a block as the table's last
// record and taking it out again, with the table's counts. The record
// routines and the key indexes (whose index blocks are records of their
// key table) both build on these two.
#pragma once

#include <cstdint>

namespace korvel {

// Enters the block at LOC (LW words, address IAREC) as the table's last
// record: header, trailer, chain and counts.
void QBIRCA(int IDTAB, int IAREC, int64_t LOC, int LW);
// Takes the block out of its table's chain and counts (not out of the key
// indexes). A block of another table is error -76 (fatal).
void QBIRCD(int IDTAB, int IAREC);

}  // namespace korvel
