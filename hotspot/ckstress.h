// Stresses at element check points: one element's stress record of the
// results file turned into six-component records at its stress points (with
// the thick-shell shear rules of the check-point kind, the stress
// concentration factors and the stress point transformations), their
// extrapolation to surfaces and corners, the positions of the check points,
// the transformation of one stress tensor and the current superelement's
// transformation.
//
// Six-component record: word 1 the number of words NFIELD as a real, words
// 2 to 5 the result case, the internal element number, the stress point
// alternative and the stress component definition reference of the stress
// record, then for every stress point p, component c (Sxx, Syy, Szz, Sxy,
// Szx, Syz) and value v (NVAL = 1 real, 2 complex: real part, imaginary
// part) word 5 + (p-1) 6 NVAL + (c-1) NVAL + v. A value block is the same
// without the header. Check-point kinds are 8-character words: "STRS-PNT",
// "SURF-PNT", "CORN-PNT", "MID-PLAN", "MEMBRANE", "HOTSPOTS".
//
// Records, matrices and the transformations are single precision; nothing
// here is reentrant (the definition read at an element's first call is kept
// for the calls that follow).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "hotspot/extrap.h"

namespace korvel {

// Run settings that the stress path reads; the fatigue engine sets them
// for each run (the K-factors flag for each element).
struct CheckStressSettings {
  bool kFactorsEqual = false;   // the element's three K-factors are equal
  bool longTermStress = false;  // long-term stresses asked for ("LTSPar")
  bool longTermScf = false;     // long-term stresses with K-factors ("Scf Yes")
  bool longTermGlobal = false;  // long-term stress system "Global" (else "Local")
};
CheckStressSettings& CheckStressRunSettings();

// Reads the four natural coordinates of hot-spot point IHPNT (1 the hot
// spot, 2 the t/2 point, 3 the 3t/2 point) of hot spot IHREC; false when
// the fields cannot be resolved. The default reads HOT.XIH, HOT.XII or
// HOT.XIJ in the current directory; tests install their own.
using HotSpotPointReader = bool (*)(int IHPNT, int IHREC, std::array<double, 4>& XI);
void SetHotSpotPointReader(HotSpotPointReader reader);  // nullptr: the default

// The six-component records of one element's stress record STRESS (NCOMP
// components per point, NVAL = ICMPLX + 1 values each; MAP(c) the tensor
// component 1..6 that input component c carries, other values none):
// SEXT the stresses for extrapolation, SSCF with the K-factors SCFAC (axial,
// bending, shear) when SCF is set, SLT the long-term stresses; all NFIELD
// words. The stress point definition is read when ICOUNT1 and ICOUNT2 are
// both 1 (IELTYP then set to its element type, and T(3, 3, s) to the
// transformation of stress point s; room for one matrix per point number);
// LBUF is the first room tried for it, grown to the record's length. A
// definition that cannot be read is reported, IELTYP becomes 0 and the
// outputs stay unwritten, also at the element's following calls.
void KVGLB(bool SCF, int& IELTYP, int ICOUNT1, int ICOUNT2, int NCOMP, int ICMPLX, std::span<const std::int32_t> MAP,
           int LBUF, int NFIELD, std::string_view KIND, int IHPNT, int IHREC, std::span<const float, 3> SCFAC,
           std::span<const float> STRESS, std::span<float> SEXT, std::span<float> SSCF, std::span<float> SLT,
           std::span<float> T);

// Extrapolates the six-component record IN (NFIELD words, NSP points,
// NWPP = 6 NVAL words a point) of one element to its surfaces ("SURF-PNT",
// face IFACE) or its corners (other kinds) into the value block OUT; LIST
// and NLIST the stress points that carry the corners. The matrices are
// kept for the next element of the same type, stress point alternative,
// grid coordinates, grid counts and face. STATUS 0; -1 an element number
// below 1 or a type unknown to the element tables; -2 a type without
// extrapolation; else the failing step's status (reported).
void KVEXCO(int NWPP, int ICMPLX, std::string_view KIND, int IFACE, int NFIELD, int NSP, std::span<const float> IN,
            std::span<std::int32_t, 8> LIST, int& NLIST, std::span<float> OUT, int& STATUS);

// The same extrapolation for the coordinates XYZ(3, NPTS) of the stress
// points of element IELNO (grid IJK with NOK, NOJ, NOI), in place.
void KVCOEX(int IELNO, int IELTYP, std::string_view KIND, int IFACE, const StressPointGrid& IJK, int NOK, int NOJ,
            int NOI, int NPTS, std::span<float> XYZ, int& STATUS);

// Positions XYZ(3, COUNT) of the check points of element IELNO for KIND and
// face IFACE, in the system REPSYS ("CURRENT-SUPERELEMENT" or
// "HIGHEST-SUPERELEMENT"); NODES the external numbers of the corner
// positions' nodes, LIST their element node numbers. XYZ has room for 27
// points. STATUS 0; -1 a failed read of the element, a node or its
// coordinates; otherwise the status of the definition or coordinate read.
void KVCPOS(int IELNO, std::string_view KIND, int IFACE, std::string_view REPSYS, std::span<float> XYZ,
            std::span<std::int32_t> NODES, std::span<std::int32_t, 10> LIST, int& COUNT, int& STATUS);

// SP = T^T S T for the stress S (Sxx, Syy, Szz, Sxy, Szx, Syz) and the 3 x 3
// matrix T (by columns); results below 1.0e-10 of the largest become 0.
void KVTTRF(std::span<const float, 6> S, std::span<const float, 9> T, std::span<float, 6> SP);

// Transformation S of the stress point definition BUF (BUF[0] its field 1;
// the transformations from field P on, nine values a row at a time) into T
// (by columns); IDENT set when it is the unit matrix.
void KVSPTR(int S, int P, std::span<const float> BUF, std::span<float, 9> T, bool& IDENT);

// The 4 x 4 transformation of the current superelement into the highest
// (words 3 to 18 of its first RSUPTRAN record, by columns) and its inverse;
// unit matrices when the file holds none. STATUS 0, the failed read's
// status, or the inversion's flag (reported).
void KVCTRN(std::span<float, 16> T, std::span<float, 16> TINV, int& STATUS);

// Back to the state of a fresh program run.
void ResetCheckStressState();

}  // namespace korvel
