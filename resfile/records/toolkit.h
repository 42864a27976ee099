// The interface-file toolkit: the start of the results-file machinery, the
// superelement list and hierarchy path, record routines for the model and
// result code, and the toolkit's version texts. The CD-array slot routines
// are in scratch.h, the integer stack in stack.h.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/text/chars.h"

namespace korvel {

// ---- start ----

// Starts the results-file machinery once per run (again only when the
// engine's restart flag is set): the program's units, the toolkit's version
// texts, its own run start when the caller has not started one (ISTAT in
// differs from the host number of the installation information), the version
// message, the CD-array slot table and the MD-file table, and the storage
// engine with NCD CD-arrays (10 is raised to 30), the two CD-file units
// ICDU(1..2) and the NMD MD-file units MDU (negative units start the file
// without a unit); the results file set's MD-file table (records.h) then
// holds NMD and the absolute units. IWMSG is the engine's message unit during the start (-1:
// IPRT, with the engine's traces off). ISTAT out: 0; -1 more than 99 MD-files
// (refused, the engine is not started); the engine's negative flag when it
// does not start. Every failure ends with "ERROR RETURN FROM VKTTOL".
void VKTTOL(int IPRT, int IWMSG, int NCD, std::span<const int> ICDU, int NMD, std::span<const int> MDU, int& ISTAT);

// ---- record routines ----

// Fills the 4 x 4 matrix A (by columns) that extrapolates the four Gauss
// points of a tetrahedron rule to its corners: (1 + 3 sqrt 5) / 4 on the
// diagonal, (1 - sqrt 5) / 4 elsewhere, single precision.
void VKTFIL(std::span<float, 16> A);

// ---- version ----

// "RADEZED", "Vanto Interface File Toolkit", "8.3-07", blank, blank,
// "13-APR-2011".
void VKTVRS(std::span<char> NAME, std::span<char> DESCR, std::span<char> VERS, std::span<char> SPARE1,
            std::span<char> SPARE2, std::span<char> DATE);

// The six version texts of VKTVRS in fields of their own widths.
struct ToolkitVersion {
  Chars<8> name;
  Chars<50> descr;
  Chars<10> vers;
  Chars<1> spare1;
  Chars<1> spare2;
  Chars<11> date;
};
ToolkitVersion ToolkitVersionTexts();

// Back to the state of a fresh run (slot table, stack, the kept element
// record; the MD-file table goes with ResetRecordLayerState).
void ResetToolkitState();

}  // namespace korvel
