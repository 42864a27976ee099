// Displaced-shape options of the model display and the extreme node
// displacements and member forces of a load case, kept per load case in the
// extremes table when the database has one.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// The load-case record standing for every load case of the current
// load-case selection (force extremes only, never stored).
inline constexpr int kYxAllSelectedCases = -99;

// Shape code and scale from the display options. DISSHP by its first
// letter: "N" undisplaced (code 0), "D" 1, "O" 2, each 2 higher unless
// INTERP begins with "L". LCNAME the load case (trimmed, right-adjusted in 8
// characters). RELABS beginning with "R" scales so that the largest
// translation is drawn SCALE * 0.1 * SIZE long. IOPT(1) the code, IOPT(2) the
// load-case record (-1 none); ROPT(1) the scale factor, ROPT(2) SECOND. IERR
// 0; -1 an illegal shape option (undisplaced shape); -2 a blank or unknown
// load case (undisplaced shape).
void GTCSHP(std::string_view DISSHP, std::string_view LCNAME, std::string_view RELABS, float SIZE, float SCALE,
            float SECOND, std::string_view INTERP, std::span<int> IOPT, std::span<float> ROPT, int& IERR);

// Extremes of load case LCREC: WHAT "N-DISP" the 14 node-displacement
// values, "E-FORC" the 12 member-force values; MODE "MIN", "MAX" or
// "MAX-ABS". NVAL = min(N, available) values delivered. IERR 0; 1 fewer
// asked for than available, or the extremes could not be computed
// (reported; nothing delivered).
void GETXTR(int LCREC, std::string_view WHAT, std::string_view MODE, int N, std::span<float> VALUES, int& NVAL,
            int& IERR);

// Minimum and maximum over all nodes of the current superelement of the 14
// displacement values (real parts, imaginary parts, the lengths of the
// real and of the imaginary translation). IERR 0; 1 N below 14; -1 a node
// result failed; -2 no node records.
void XTRDIS(int LCREC, int N, std::span<float> VMIN, std::span<float> VMAX, int& NVAL, int& IERR);

// Minimum and maximum over all members and their check positions of the 12
// member-force values. IERR 0; -1 a member-force computation failed; the
// member selection's status when it cannot be opened.
void XTRFRC(int& LCREC, int N, std::span<float> VMIN, std::span<float> VMAX, int& NVAL, int& IERR);

}  // namespace korvel
