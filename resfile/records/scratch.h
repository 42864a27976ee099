// The CD-array slot table of the interface-file toolkit: one slot per
// CD-array number 1 to 99 of the storage engine, through which the
// pointer-table writer reserves and finds scratch CD-arrays and the closing
// routines release them.
//
// Slot states: -2 not opened (beyond the number of CD-arrays), 0 free, 1 held
// by a caller, 2 internal (the toolkit's own and, with 50 or more CD-arrays,
// the engine's 10 to 50).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr int kScratchSlots = 99;

// Reserves the first free slot for OWNER (6 characters) with the description
// DESCR (50 characters): ISLOT the slot, ISTAT 0; -1 when none is free.
void SCRRES(std::string_view OWNER, std::string_view DESCR, int& ISLOT, int& ISTAT);
// Releases slot ISLOT: 0 a held slot released (ISLOT -1: every held slot);
// -1 ISLOT outside 1 to 99; -2 an internal slot (kept); +1 a slot that was
// not held (a free slot stays free, a not-opened slot stays not opened).
void SCRREL(int ISLOT, int& ISTAT);
// Finds a held slot whose owner is OWNER and whose description begins with
// DESCR (without its trailing blanks). With ISLOT 1 to 99 the search runs from
// ISLOT to 99 and then from 1; otherwise from the slot after the one found
// last. Found: DESCR receives the whole description, ISLOT the slot, ISTAT 0;
// not found: ISTAT 1.
void SCRFND(std::string_view OWNER, std::span<char> DESCR, int& ISLOT, int& ISTAT);

// Lays the table out for NCD CD-arrays: every slot not opened, slots 1 to NCD
// free, with NCD 50 or more slots 10 to 50 the engine's, then the toolkit's
// own arrays (10, 7, 8, 9; or 10, 45 to 50) internal.
void ScratchSlotsStart(int NCD);

// One slot as the table holds it (tests and traces).
struct ScratchSlot {
  int state = -2;
  std::string owner = "<NONE>";
  std::string description = "NOT OPENED";
};
ScratchSlot ScratchSlotOf(int slot);

// Back to the state of a fresh run: every slot not opened.
void ResetScratchState();

}  // namespace korvel
