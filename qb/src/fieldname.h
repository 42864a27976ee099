// Records by place in key order, and the library's version routine. (Name
// resolution is QBGTID of names.h; finishing and closing files QBDBFS of
// dbfile.h.)
#pragma once

#include <span>

namespace korvel {

// The record at place IXKEY (1 = first) of the sorted order of key field
// IDFLD of table IDTAB. JKSIGN selects the order of a two-order key
// (JFORWD or JREVER) and is JNONE for every other key.
void QBADIX(int IDTAB, int IDFLD, int JKSIGN, int IXKEY, int& IAREC);

// Version texts of the database library.
void VERSION_17(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date);

}  // namespace korvel
