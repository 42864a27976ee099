// Node results of load cases: the factored, phase-rotated sum of result
// vectors and the turn of node values from a node's own axes into global
// axes.
#pragma once

#include <span>

namespace korvel {

// Node result of load case LCREC (record address in the load-case table of
// directory 1; -1 none) at node NODE of the current superelement, basic or
// combined. MTYP 1 displacements, 2 velocities, 3 accelerations, 4 support
// reactions. CAL, CPX the load case's type and complex flag, NAME (8
// characters) its name; VR(6) the real and VC(12) the complex vector (real
// parts, then imaginary parts). IERR 0; 1 no such result at the node; -1 no
// load case; -2 an illegal combination; -3 an earthquake case without the
// result; -4 the read failed; other statuses of a basic case of a
// combination pass through.
void YXNRES(int NODE, int LCREC, int MTYP, int& CAL, int& CPX, std::span<char> NAME, std::span<float> VR,
            std::span<float> VC, int& IERR);

// Node result of the basic result case IRS of results file RIF (a negative
// RIF: a load case held in database directory -RIF). IERR 0; 1 no result for
// the node; -2 the load case is not in the load-case table; otherwise the
// database's or the record layer's status.
void YXRNOD(int NODE, int MTYP, int RIF, int IRS, std::span<float> VR, std::span<float> VC, int& IERR);

// Forgets the load case, file, result case and component definition kept
// between calls.
void ResetNodeResultsState();

// Vector layouts of a result vector of N components: 0 real (N values), 1
// complex as N (real, imaginary) pairs, 2 complex as the N real parts
// followed by the N imaginary parts.
//
// S = S + FAC * X rotated by the phase PHASE (radians), X in layout KIN and
// S in layout KOUT. A real input into a real sum keeps only the cosine share
// of the phase. IERR 0; -1 N not positive; -2 KIN not 0, 1 or 2; -3 KOUT not
// 0, 1 or 2 (S untouched on failure). X and S hold at least N values (2 N for
// the complex layouts).
void YXCMBR(int N, int KIN, std::span<const float> X, float FAC, float PHASE, int KOUT, std::span<float> S, int& IERR);

// Turns the node values V of node NODE from the node's transformed axes into
// global axes, with the 3 by 3 transformation of its "BNDOF" and "BNTRCOS"
// records. ICOMP(1..N) are the component codes of the values (1 to 3
// translations, 4 to 6 rotations; other codes are left as they are). MODE 0:
// V holds N reals; otherwise N (real, imaginary) pairs. STATUS 0; -1 when
// either record cannot be read (reported, V unchanged).
void TRNDIS(int NODE, int MODE, std::span<const int> ICOMP, int N, std::span<float> V, int& STATUS);

}  // namespace korvel
