// Node results of load cases: the factored, phase-rotated sum of result
// vectors and the turn of node values from a node's own axes into global
// axes.
#pragma once

#include <span>

namespace korvel {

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
