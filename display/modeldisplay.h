// The DISPLAY and PLOT commands of the model and of a fatigue run's results
// (called by name as KVDISP): one 3-D display named "KVDISP", sized once to
// a cube that holds the model in any orientation, into which every display,
// refresh and plot redraws as one complete drawing session.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// The display command: ACTION the action code; STATUS 0, 1 after an unknown
// code or a failure (said in a message).
void KVDISP(std::string_view ACTION, int& STATUS);

// The bounding cube of the nodes of the open results file: centre the
// centre of their box, half side half the box's diagonal. STATUS 0 nodes
// found, 1 none, or the record layer's status of a failed read (BOX
// unchanged then).
void KVNODC(std::array<float, 6>& BOX, int& STATUS);

// Draws every element of the open results file into the 3-D display being
// drawn, each under the record address of its MEM record (the id a pick
// returns; 0 for an element without one), labelled with its external
// number (MEMFLG) and its nodes' (NODFLG); PREMOD beginning with "H" or
// "O" makes a hidden-surface picture of fineness RESOL. STATUS 0, 1 when
// elements were skipped (a node list that does not match the type's node
// count or names no node of the file; each is reported) or no element is
// available.
void DSPHID(std::string_view PREMOD, float RESOL, bool MEMFLG, bool NODFLG, int& STATUS);

// Draws hot spot IARHOT (its HOT record address, the id it is drawn
// under) into the 3-D display being drawn: the segments from the hot spot
// through its read-out points at t/2 and 3t/2 in COLOUR (shape modes 0, 2
// and 4), marked 8 at the hot spot and 4 at each read-out point, and as
// lines of type 4 (modes 1 to 4). With MEMFLG or NODFLG point 1 is labelled
// with the hot spot's name and points 2 and 3 with their elements; slot k
// of PTFLG and PTTXT adds a line at point k. The element-edge,
// polygon-surface and line colours are put back on every path. STATUS 0,
// -1 no such hot spot (said), -3 drawing failed.
void DSPHOT(int IARHOT, bool MEMFLG, bool NODFLG, std::span<const bool, 4> PTFLG, std::span<const std::string, 4> PTTXT,
            std::string_view COLOUR, int MODE, int& STATUS);

// Draws marker MTYPE at XYZ in the element-edge colour of the display being
// drawn (IOPT above 0 only chooses the colour). STATUS 0.
void KVDRWC(int IOPT, std::span<const float, 3> XYZ, int MTYPE, int& STATUS);

// The text of a result value V in a label: two decimals from 1 to 10, one
// to 100, none to 1000, else two significant digits; a value that rounds
// up to the next decade takes that decade's form.
std::string KvResultLabel(float V);

// Registers KVDISP by name.
void KvInstallModelDisplay();

// Back to the state at program start (tests).
void ResetModelDisplayState();

}  // namespace korvel
