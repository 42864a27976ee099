// Handle checks of the database library and the element ranges of field
// values in records.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Access modes: 1 a user's access to an existing item (failures are fatal),
// 2 a definition that needs the item, 3 a definition in which it may exist,
// 4 a definition that needs a free slot. IERR 0 or the error reported.
void QBICTB(int MODE, int IDTAB, int& IERR);
void QBICFL(int MODE, int IDFLD, int& IERR);
// Checks that IAREC is the address of a live record (-74 deleted, -75 none;
// both fatal). The record's table is not compared with IDTAB.
void QBICAD(int IDTAB, int IAREC, int& IERR);

// First and last element index of the field's value in the page area: word
// indexes, or 8-byte unit indexes (unit d = words 2d-1 and 2d) for the double
// precision kinds.
void QBFLDA(int IDTAB, int IAREC, int IDFLD, int64_t& IFIRST, int64_t& ILAST);
// Element counts (NA, NAMAX) and text lengths (NS, NSMAX) of the field's
// value; JNONE where they do not apply. A fixed array gives its length in
// both NA and NAMAX. A variable array gives the room the record holds for
// it in NA and the number of elements set in NAMAX (-1 before its first
// write), as its descriptor stores them; callers size their transfers by NA.
void QBFLDL(int IDTAB, int IAREC, int IDFLD, int& NA, int& NAMAX, int& NS, int& NSMAX);

// What directory slot SLOT holds: unit, directory number and description;
// zeros and blanks for a number outside 1..MCDIR.
void QBTABQ(int SLOT, int& DBUNI, int& IDDIR, std::span<char> TEXT);

namespace qb {

// Whether every check of an access to field IDFLD of the record at IAREC
// of table IDTAB holds without a report (the table and field are defined,
// the record's page is resident and its block starts with IAREC); R is
// then the page-area index of the block's first word. Nothing is counted.
bool ResidentRecord(int idtab, int iarec, int idfld, int64_t& r);
// Counts one access to table IDTAB, as the checks of a field access do at
// checking level 4 and above (the table must be valid).
void CountAccess(int idtab);

}  // namespace qb

}  // namespace korvel
