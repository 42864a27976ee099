// The S-N curve model: what the ten stored parameters of an SNC row mean to
// the damage computations, and the small services every user of S-N curves
// calls. Segment i of a curve is log10 N = logA_i - m_i log10 S.
//
// SNC.PAR: M0, S0, logN0, logA0, M1, S1, logN1, logA1, M2, logA2. A slope
// below 0.001 means the segment is absent; S1 0 means the second segment
// has no end. SNC.THI: reference thickness, cut-off thickness, exponent
// (all zero: no correction).
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// Unpacks a parameter row into the S-N branch list BR (nine values: logA
// and slope of branch 1, logA and slope of branch 2, the stress where branch
// 1 ends, logA and slope of branch 3, the stress where branch 2 ends, the
// lowest stress range counted) and the branch count NBR (1 to 3). Positions
// that do not apply to NBR are not written: callers clear BR beforehand.
void ZUSNBR(std::span<const float> PAR, std::span<float> BR, int& NBR);

// Reads the row of curve NAME in the current directory: TYP and TXT (each to
// the caller's length), OPT two texts of OPT.size() / 2 characters, up to
// NPAR parameters when NPAR > 0 on entry (NPAR out: the number delivered)
// and the three thickness values. STATUS 0, or -1 with a message (severity
// 2) when there is no such curve; the outputs are then unchanged.
void ZUGSNC(std::string_view NAME, std::span<char> TYP, std::span<char> TXT, std::span<char> OPT, std::span<float> PAR,
            int& NPAR, std::span<float> THI, int& STATUS);

// "GET" copies the thickness values of curve NAME into THI; "PUT" stores
// THI, or three zeros when THI[0] <= 0. STATUS 0; -1 when NAME is no curve;
// -2 for another action word (nothing read or stored). Both failures issue
// a message (severity 2).
void ZUTSNC(std::string_view ACTION, std::string_view NAME, std::span<float> THI, int& STATUS);

// The thickness-correction factor of a curve with thickness values THI for
// the nominal thickness T: 1 without a correction; (max(T, t_cut) / t_ref)
// to the power k otherwise. STATUS 0, or 1 (with a message, severity 2, and
// FACTOR 1) when the curve has a correction but T is not positive.
void ZUTHCH(std::span<const float> THI, float T, float& FACTOR, int& STATUS);

// FLAG -1 when NAME is one of the 70 standard library curves whose
// thicknesses the fatigue engine scales by its length-unit factor (the
// NORSOK, HSE, DOE and ABS curves), else 0. Names compare blank-padded and
// case-sensitive.
void ZUTHCK(std::string_view NAME, int& FLAG);

// The switch that enables stochastic S-N curves (initially 1): "GET"
// returns it in FLAG, any other action sets it to 1 when FLAG is non-zero,
// else to 0.
void ZUSTSW(std::string_view ACTION, int& FLAG);

// Puts the stochastic switch back to 1 (a new run in tests).
void ResetSnCurveState();

}  // namespace korvel
