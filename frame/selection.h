// Selection lists of members (MEM), joints (JNT) and load cases (RES): a
// selection name ("CURRENT", "ALL", one object's name or a named object
// set) turned into a stream of record addresses. Each family has a list
// routine that resolves the name and prepares the stream, a key routine
// that hands out the next record address (-1 at the end) and a release
// routine that ends it. Objects of a set come in ascending order of their
// upper-cased names (YSKLCB).
//
// Calling order: the list routine once; when IERR is not negative, the key
// routine until it returns -1; then the release routine.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// One selection slot: kept for the whole run, starting at 0.
struct YsSlot {
  int32_t set = 0;     // current selection's set; 0 none (members and joints: every record); < 0 undefined
  int32_t cursor = 0;  // the single object found by name, or the walk's position; -1 none
  int32_t mode = 0;    // odd (-1) list mode, even (0) single mode
};

// The member slot is shared with the main program's element selection.
YsSlot& YsMemberSlot();
YsSlot& YsJointSlot();
YsSlot& YsLoadCaseSlot();

// --- members: IERR -1 on failure, else 0 or the member's record address
// when NAME names one member.
void YSMLST(std::string_view NAME, int& IERR);
void YSMKEY(int& IADR);
void YSMREL();

// --- joints.
void YSJLST(std::string_view NAME, int& IERR);
void YSJKEY(int& IADR);
void YSJREL();

// --- load cases (directory 1; no named sets, no walk over all).
void YSLLST(std::string_view NAME, int& IERR);
void YSLKEY(int& IADR);
void YSLREL();

// Sort key of one object of a set: the 8-character name in field IFLD of
// record IREC of table ITAB, upper-cased, as two big-endian words (characters
// 1 to 4 in KEY(1), 5 to 8 in KEY(2)). Reads in directory IDIR, the current
// directory being the same afterwards.
void YSKLCB(int IDIR, int IDIR2, int ITAB, int IREC, int IFLD, std::span<int32_t> KEY);

// YSKLCB in the shape the set module's sort calls: DATA points to the name
// field's handle (an int).
void YsSortKey(int DIR, int DIR2, int TYPE, int OBJ, void* DATA, std::span<int32_t> KEYS);

// Clears the three slots (a new model file, tests).
void ResetYsSelectionState();

}  // namespace korvel
