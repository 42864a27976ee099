// The inputs of one element's fatigue check: the material at each check
// position, which result points of the element type are check points, the
// S-N curve of each position (rescaled for the material when it is a
// library curve) with its thickness-correction triple, and the plate
// thickness of a shell element from the results interface file.
//
// Field identifiers are resolved by name once per database directory and
// kept until the module is reset (when another model is opened).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// Property values of a material per position, and S-N parameters per
// position (m1, S1, log N1, log A1, m2, S2, log N2, log A2, m3, log A3).
inline constexpr int kMaterialValues = 20;
inline constexpr int kSnParameters = 10;
inline constexpr int kThicknessTriple = 3;  // reference, cut-off, exponent
// Longest list of check points of an element type.
inline constexpr int kMaxCheckPoints = 8;

// --- material -----------------------------------------------------------------

// Material properties at NPOS positions of element IAREC (a MEM record of
// the current directory; ELNAME its name for messages). POSITIONS are
// relative positions along the element (0 start, 1 end); each lies in one
// segment of MEM.LEN, whose material name MEM.MAT is looked up in MAT.
// NOUT in: the leading dimension of PROPS (20); out: the number of values
// of the last position done. PROPS column p (PROPS[(p-1)*dim ...]) gets
// MAT.PRO of position p's material. STATUS 0, or 1 with a two-line message
// when a material is not in MAT (the columns done keep their values). CODE
// must be "MAT"; any other code, or a PROPS with less room than NPOS
// columns, is a programming error and stops the program.
void KVTMRM(std::string_view CODE, int IAREC, std::string_view ELNAME, int NPOS, std::span<const float> POSITIONS,
            int& NOUT, std::span<float> PROPS, int& STATUS);

// --- check points ---------------------------------------------------------------

// Check points of element type ITYPE for the check-point kind KIND ("MID-PLAN"
// and "MEMBRANE" take the bottom points of a shell) and the shell surface
// SURFACE ("BOTTOM", "TOP" or "BOTH"), texts compared after blank padding.
// ISURF the surface code (set to 2 first; 1 for a shell's bottom surface,
// the table's code for a solid), NRES the number of result points, NPT the
// number of check points and IPNT(1..NPT) their result-point numbers. A type
// the table does not hold changes only ISURF. IPNT gets at most its size.
void KVFPNT(std::string_view KIND, int ITYPE, int& ISURF, std::string_view SURFACE, int& NRES, int& NPT,
            std::span<int32_t> IPNT);

// --- S-N curve and thickness ------------------------------------------------------

// The S-N curve of each of the NPOS positions of element IAREC (current
// directory): the first name of POS.SNC of the element's MEM.FCK record, or
// of MEM.SNC where the model has no MEM.FCK, else the key "DEFAULT SN
// CURVE". PROPS holds the 20 material values per position (value 1 the
// Young's modulus). Per position p: NAMES[p-1], PARAMS[(p-1)*NPAR ...] the
// SNC.PAR values, TRIPLES[(p-1)*3 ...] the SNC.THI values read (values not
// stored are left as they were). A library curve (type beginning "LIBRARY")
// is rescaled by E/2.1e11: its stress ranges scale and its intercepts
// follow, so the segments still meet at the scaled ranges; it sets the
// library-curve switch, and any other curve clears it. A curve not in SNC
// gives "Cannot find SN curve" and zero parameters for that position (see
// KvSnSlopeCheck). STATUS the status of selecting the caller's directory
// again (0 on success).
void KVSNCV(int IAREC, int NPOS, std::span<const float> PROPS, int NPAR, std::span<Chars<16>> NAMES,
            std::span<float> PARAMS, std::span<float> TRIPLES, int& STATUS);

// The library-curve switch as the last KVSNCV left it.
bool SnLibraryCurveSwitch();

// Refuses S-N parameters that cannot give a damage: a first inverse slope at
// or below 1e-10 (a curve that was not found has all parameters 0), or a
// curve KVDAMD cannot use (KvSnCurveFault: a later slope, or segments that
// do not meet). STATUS 0, or 1 for the first such position: the element must
// not be checked. The message (severity 2), naming the curve and the element
// ELNAME, is issued for the first element of the run with that curve only;
// every refusal is counted for KvEndCurveAccount.
void KvSnSlopeCheck(std::string_view ELNAME, int NPOS, std::span<const Chars<16>> NAMES, std::span<const float> PARAMS,
                    int NPAR, int& STATUS);

// Starts a run's account of refused S-N curves (KvSnSlopeCheck).
void KvStartCurveAccount();

// Ends it: 0 when no element was refused; otherwise 1, after a message
// (severity 2) with the number of elements or points not checked.
int KvEndCurveAccount();

// Plate thickness THICK of the element with internal number IELNO: the
// geometry number in value 10 of its "GELREF1" record (nearest integer,
// halves away from zero) selects the "GELTH" record, whose value 3 is the
// thickness. STATUS 0, or the negative status of the failed read with a
// message; a record too short to hold the value counts as an empty record.
// On a failure THICK is set to 0, so no earlier element's thickness stays
// in use.
void KVELTH(int IELNO, float& THICK, int& STATUS);

// Clears the resolved field identifiers and the library-curve switch.
void ResetCheckInputsState();

}  // namespace korvel
