// Result component names of the results interface file (8 characters,
// blank-padded) by result type and component number, and the version routine
// of the data definitions.
#pragma once

#include <cstddef>
#include <span>

namespace korvel {

// Names of the NCOMP components ICOMP of result type IRTYP (1 to 7) into
// NAMES, an array of texts of `nameLength` characters each laid end to end
// (each name blank-padded or cut to that length). IERR 0; -1 an unknown
// result type (nothing filled, a three-line message of severity 3); -2 at the
// first component number out of range: that element gets the dummy name
// "COMP" followed by the number, a warning is issued and the later elements
// stay as they were. NCOMP <= 0 fills nothing.
void CMPNAM(int IRTYP, int NCOMP, std::span<const int> ICOMP, std::span<char> NAMES, int& IERR, std::size_t nameLength);

// The data definitions' version texts: "KOLDEF", "VANTO data definitions",
// "5.5-04", blank, blank, "13-APR-2011".
void VERSION_10(std::span<char> NAME, std::span<char> DESCR, std::span<char> VERSION, std::span<char> SPARE1,
                std::span<char> SPARE2, std::span<char> DATE);

}  // namespace korvel
