// Short-term statistics of one response variable in one sea state: the
// direction weights of a wave spreading function about a main direction
// (SPRWGT), the significant response, its zero up-crossing period and the
// wave spectrum's period (SIGRSP), and the amplitudes of complex transfer
// function values that the spectral products need (TFAMPL).
//
// Directions are passed in degrees; the stored lists hold radians. The
// transfer functions are read in the directory current at the call, wave
// spectra and spreading functions in directory 1 (the common data set); the
// current directory is current again on every return.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvel {

// Room of the direction lists: a transfer function has at most this many
// directions, and a half circle at most half of them (its list is doubled
// with the opposite directions).
inline constexpr int kStMaxDirections = 360;
inline constexpr int kStMaxHalfCircle = 180;
// Points of the wave-frequency grid.
inline constexpr int kStGrid = 201;

// Weights of the N directions D (degrees) about the main direction BETA
// (degrees) for the spreading function SPREAD. TYPE gets the spreading's
// type word (16 characters). MATCH and OPP have room for 2N integers, W for
// 2N reals. Full circle (|D(N) - D(1)| > 180) or a tabulated spreading:
// W(k) is the weight of direction k, MATCH(k) = k, OPP all 0. Half circle
// with cosine spreading ("WAV-SPR-COS"): the list is doubled with the
// opposite directions, the entries within a quarter circle of BETA are
// selected, MATCH(i) (i = 1..2N) is the position of entry i among them (0
// when not selected), OPP(k) is 1 when the opposite of direction k is
// selected, and W is indexed by position among the selected. STATUS 0; -1
// when the spreading function or its table cannot be read (reported by the
// table access) or when the list is larger than the limits above (message).
void SPRWGT(float BETA, int N, std::span<const float> D, std::string_view SPREAD, std::span<char> TYPE,
            std::span<int> MATCH, std::span<int> OPP, std::span<float> W, int& STATUS);

// One sea state of the response variable NAME: main direction BETA
// (degrees), Froude number FROUDE, the spreading SPREAD ("NONE" for none)
// with the TYPE, W, MATCH and OPP that SPRWGT gave for the same BETA, N and
// D. DRIFT 1: the transfer function is a real mean-drift coefficient and R
// is the expected value 2 m0; otherwise R = 4 sqrt(m0). TR = 2 pi
// sqrt(m0 / m2), P the wave spectrum's PAR(3). STATUS 0, or -1 when a
// transfer function (reported by its accessor) or the wave spectrum
// ("Cannot find wavespectrum:", severity 1) cannot be read, -2 when it is a
// General Gamma spectrum whose L and N the moments cannot be computed with
// (reported, with the range and what to change).
void SIGRSP(std::string_view NAME, float BETA, float FROUDE, int N, std::span<const float> D, std::string_view SPECTRUM,
            std::string_view SPREAD, std::string_view TYPE, std::span<const float> W, std::span<const int> MATCH,
            std::span<const int> OPP, int DRIFT, float& P, float& TR, float& R, int& STATUS);

// Whether every one of the wave spectra SPECTRA that exists and is of the
// General Gamma type has an L and N its moments can be computed with; each
// that has not is reported, with the range and what to change.
bool GammaSpectraUsable(std::span<const std::string> SPECTRA);

// Amplitudes of M transfer-function points with real parts C1 and imaginary
// parts C2 into AMP (at position M + 1 - k for point k when REVERSE is 1):
// the real part itself with DRIFT 1, else the squared modulus (METHOD 4) or
// the modulus (other methods). Unless SKIP is 1, column j (j = 1..4) of COEF
// (column length LDC) gets C_j: interpolated linearly onto the G points of
// GRID (zero outside FRQ's range) for methods other than 4, point for point
// (reversed with REVERSE) for method 4.
void TFAMPL(int M, int G, int REVERSE, int DRIFT, int METHOD, int SKIP, std::span<const float> FRQ,
            std::span<const float> GRID, std::span<const float> C1, std::span<const float> C2,
            std::span<const float> C3, std::span<const float> C4, int LDC, std::span<float> AMP, std::span<float> COEF);

// The label of a response curve (at most 46 characters): the response
// names, the direction, the Froude number when the current data set has
// forward speed, the wave spectra and the spreading unless "NONE".
std::string RSLABL(std::string_view R1, std::string_view R2, float DIR, std::string_view W1, std::string_view W2,
                   std::string_view SPREAD, float FROUDE);

// Short-term response curves of NAME over the NSEA sea states SEAS for the
// NDIR main directions DIRS (degrees) and every Froude number of NAME, named
// "ISTR" and the counter "MAX_ST_RESP" of the current data set. STATUS 0, or
// -1 when NAME cannot be read.
void RSSHTR(std::string_view NAME, int NDIR, int NSEA, std::span<const float> DIRS, std::span<const std::string> SEAS,
            std::string_view SPREAD, int& STATUS);
// Specific point NAME of the common data set: MODE 1 creates it (refused
// when the name is taken), 2 changes it (refused when it does not exist);
// the description and the three coordinates XYZ replace earlier ones.
// STATUS 0, or 1 after the message of a refusal.
void CRESPP(int MODE, std::string_view NAME, std::string_view DESCR, std::span<const float> XYZ, int& STATUS);
struct RsComputations;
void RsInstallSpecificPoints(RsComputations& c);

// CHANGE of a response variable: its description and its transfer function
// at the dialog's direction and Froude number ("WavDir", "Froud" when it
// has several, "Freq", "RPart", "IPart"). STATUS 0, or 1 when refused.
void CHARVA(std::string_view NAME, std::string_view DESCR, int& STATUS);
// Mirrors the transfer functions of the N names (LEN characters each) onto
// 360 - direction with the sign of their symmetry; names of no symmetry
// class are passed over. STATUS 0, or -1 when the last access failed.
void MIRRVA(int N, std::span<const char> NAMES, int LEN, int& STATUS);
void RsInstallVariableChanges(RsComputations& c);

// CREATE SHORT-TERM-RESPONSE from its dialog: STATUS 0, or 1 after a
// refusal or when the last response failed.
void CRESTR(std::string_view ACTION, int& STATUS);

}  // namespace korvel
