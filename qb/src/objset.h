// Named object sets: sets of records of one object type kept in the set
// table "DM" of the current directory, each with one object-type entry
// whose B-tree holds either the members or, in complement form, the records
// excluded from the whole object table. At most three sets are worked on at
// a time: a set opened for iteration keeps one of three working slots until
// it is closed; every other operation takes a free slot for its duration.
// Logical values are passed as bool; record addresses are -1 for none.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// "INIT" defines the set table, "RESTART" finds its fields by name; both
// then free the working slots, as does any other MODE.
void DMINIT(std::string_view MODE);

// The set named NAME (8 characters) with an entry of object type TYPE.
void DMFNAM(std::string_view NAME, int TYPE, int& SET, bool& FOUND);
// A new set without entry; the caller writes its name ("SET.NAM").
void DMNEWS(int& SET);
// Adds the object-type entry (a set holds one; a second stops the run).
void DMADDT(int SET, int DIR, int DIR2, int TYPE);
// Form (true: complement) and object count of the entry.
void DMGTYP(int SET, int DIR, int DIR2, int TYPE, bool& CMPL, int& COUNT);
// Empties the entry of TYPE (DIR -1: any directories).
void DMCLRT(int SET, int DIR, int DIR2, int TYPE);
// Makes the entry of TYPE hold all objects (DIR -1: any directories).
void DMSALL(int SET, int DIR, int DIR2, int TYPE);
// Includes or excludes the object OBJ.
void DMADDO(int SET, int DIR, int DIR2, int TYPE, int OBJ);
void DMREMO(int SET, int DIR, int DIR2, int TYPE, int OBJ);
// DMADDO (DMREMO) for each object of OBJS in turn, with the same result,
// in the tree and the set record, as those calls; the set's entry is found
// once and the object tree's nodes are written back once, at the end.
void DmIncludeMany(int SET, int DIR, int DIR2, int TYPE, std::span<const int32_t> OBJS);
void DmExcludeMany(int SET, int DIR, int DIR2, int TYPE, std::span<const int32_t> OBJS);
// SET1 := SET1 + SET2, SET1 := SET1 - SET2 (SET2 must not be open).
void DMUNIO(int SET1, int SET2);
void DMDIFF(int SET1, int SET2);

// Computes the NKEY sort keys of object OBJ into KEYS.
using DmKeyRoutine = void (*)(int DIR, int DIR2, int TYPE, int OBJ, void* DATA, std::span<int32_t> KEYS);
// Gives the entry a sort order by the keys KEYFN computes (1..10 keys).
void DMSORT(int SET, int DIR, int DIR2, int TYPE, int NKEY, bool ASCENDING, bool reserved, DmKeyRoutine KEYFN,
            void* DATA);

// Iteration: open, start at the entry of TYPE, next member (OBJ -1 at the
// end), close.
void DMOPEN(int SET);
void DMFRST(int SET, int TYPE);
void DMNEXT(int SET, int& DIR, int& DIR2, int& TYPE, int& OBJ);
void DMCLOS(int SET);

// Version texts of the set module.
void VERSION_15(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date);

// Closes every set without touching the database and forgets the set
// table's identifiers (tests).
void QbResetObjectSets();

}  // namespace korvel
