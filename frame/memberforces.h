// A member's check positions mapped to its elements, and its section
// forces at them for a load case or a load combination.
#pragma once

#include <span>

namespace korvel {

// At most this many positions along a member.
inline constexpr int kYxMaxPositions = 300;

// The relative positions (0 end 1 to 1 end 2) of the member's check
// positions record; NPOS 0 when it has none. REL holds kYxMaxPositions.
void YXMCHK(int MEMREC, int& NPOS, std::span<float> REL);

// For each relative position REL(p), p = 1..NPOS, the element IELEM(p)
// (positive) that holds it and the internal coordinate XI(p) (-1 to +1 along
// the element's own direction). A position at a joint between elements goes
// to the first of them. NPOS below 1 is a programming error and stops the
// program.
void YXMPOS(int MEMREC, int NPOS, std::span<const float> REL, std::span<int> IELEM, std::span<float> XI);

// Section forces of member MEMREC at the positions (IELEM, XI) for load case
// LCREC (record address in the load-case table; -1 none), basic or combined,
// in the member's axes. CAL, CPX and NAME (8 characters) of the load case.
// RF(6, NPOS) real, CF(12, NPOS) complex. IERR 0; 1 some and 2 all positions
// without forces (basic case); -1 no load case; -2 an illegal combination; -3
// an earthquake case without member forces; other negative values from the
// element forces.
void YXMFRC(int NPOS, std::span<const int> IELEM, std::span<const float> XI, int MEMREC, int LCREC, int& CAL, int& CPX,
            std::span<char> NAME, std::span<float> RF, std::span<float> CF, int& IERR);

// Forgets the member transformation kept between calls.
void ResetMemberForcesState();

}  // namespace korvel
