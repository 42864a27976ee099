// Geometry and element loads of a beam element from the results file, and
// the section forces between its result points that follow from them by
// equilibrium of the part of the element between end 1 and the position.
#pragma once

#include <span>

namespace korvel {

// Geometry of beam element ELNO (internal number): type 15 (two nodes) or 23
// (three nodes); XYZ(3,2) its end points, eccentric where it has
// eccentricities; ELEN the node-to-node length, CLEN the length between the
// eccentric ends; ECC1, ECC2 the signed offsets along the axis from the
// eccentric ends to the end nodes' projections (positive outside); TRANS(3,3)
// by columns whose rows are the local axes x, y, z (TRANS v turns a global
// vector into local components). IERR 0; -1 an element or node record is
// missing or the type is neither 15 nor 23; -2 no local axes.
void YXBGEO(int ELNO, int& ITYP, std::span<float> XYZ, float& ELEN, float& CLEN, float& ECC1, float& ECC2,
            std::span<float> TRANS, int& IERR);

// The element loads of the load cases combined by the load-combination
// record LCB (word 4 the number of cases, then triplets of load case, factor
// and phase), factored and, with ITRANS 1, rotated into element axes. PLOAD
// and DLOAD: word 1 the number of point loads (stride 8 real, 11 complex:
// position, components) and of line-load segments (stride 8 real, 14
// complex: start, end, intensities at start and end, then the imaginary
// ones); NMAXP, NMAXD their capacities in words (at most the spans' sizes).
// IPMAX, IDMAX the first word (from 1) of the largest entry, -1 for none.
// IERR 0; -1 geometry failed, a three-node beam in a complex case or a wrong
// number of values; -2 a list is full; -3 a following record failed.
void YXELOD(int ELNO, std::span<const float> LCB, int ICPLX, int ITRANS, int NMAXP, int NMAXD, float& ELEN, float& CLEN,
            std::span<float> TRANS, std::span<float> PLOAD, std::span<float> DLOAD, int& IPMAX, int& IDMAX, int& IERR);

// Section forces at the natural coordinate XI (-1 end 1, +1 end 2) from the
// forces of the first result point of the element-force record REC (NC
// components per point; component k at position ICODE(k), ordered axial,
// shear y, shear z, torsion, bending about y, bending about z) and the load
// lists of YXELOD. OUT(6) for a real case (ICPLX 0), OUTC(12) for a complex
// one. STATUS 0.
void YXLFRC(int ICPLX, int NC, std::span<const int> ICODE, float XI, float CLEN, std::span<const float> REC,
            std::span<const float> PLOAD, std::span<const float> DLOAD, std::span<float> OUT, std::span<float> OUTC,
            int& STATUS);

// B becomes the value at X of the intensity varying linearly from A at 0 to
// B at L (B unchanged when L is 0).
void YXLINT(float A, float& B, float L, float X);

}  // namespace korvel
