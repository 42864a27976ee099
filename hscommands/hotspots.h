// CREATE of fatigue check points: the element check dialog (where element
// checks take their stresses) and the hotspot dialog (a named hot spot from
// the hot spot H and the read-out points I at t/2 and J at 3t/2, with an
// optional auxiliary point that chooses the element face they are moved
// onto), with the activity actions Only, Include and Exclude.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// The callback of the dialogs "Element Check" and "Hotspot Check".
void KVHOTS(std::string_view ACTION, int& STATUS);

// PP := the point on the line through A and B (N coordinates each) nearest
// P, RD its place on the line (0 at A, 1 at B, not limited), DP its
// distance from P. N < 1 gives RD = DP = 0 and leaves PP unchanged.
void KVHLIN(std::span<const double> P, std::span<const double> A, std::span<const double> B, int N,
            std::span<double> PP, double& DP, double& RD);

// The face of element ELEMENT (internal IELNO) on which the auxiliary point
// XYZ lies: shells 0 middle plane, 1 the -z side, 2 the +z side; bricks and
// prisms their face numbers; tetrahedra 0; -2 for other elements. STATUS 0,
// -1 when the element record cannot be read (SURFACE unchanged), else the
// search's status.
void KVHSUR(int ELEMENT, int IELNO, std::span<const double, 3> XYZ, int& SURFACE, int& STATUS);

// Back to the state of a fresh program run.
void ResetHotSpotCommands();

}  // namespace korvel
