// Two-peak (Torsethaugen-type) wave spectra: a wind-sea peak and a swell
// peak whose heights, periods and peak factors follow from the sea state's
// significant wave height HS (m) and peak period TP (s), and the scaling of a
// spectrum on a frequency list to a given wave height.
//
// Frequencies are angular (rad/s), densities per rad/s, G the acceleration
// of gravity (m/s**2). Everything is single precision. Frequency lists are
// spans of at least NFRQ values; element I of the formulas is at index I-1.
#pragma once

#include <span>

namespace korvel {

// --- parameters of the two peaks -----------------------------------------
// Each peak is H (its significant wave height), T (its peak period), GAM
// (peak enhancement), N (high-frequency exponent), M (spectral width
// exponent) and G0 (normalisation of the shape). The first peak is the
// dominant one at T = TP; the sea is swell-dominated when TP lies above the
// wind-sea period Tf = 6.6 HS**(1/3). STATUS 0.

// Current parameter set (shape code 3).
void ZUTHPR(float HS, float TP, float G, float& H1, float& T1, float& GAM1, float& N1, float& M1, float& G01, float& H2,
            float& T2, float& GAM2, float& N2, float& M2, float& G02, int& STATUS);

// Earlier parameter set (shape code 5): N = M = 4 and G0 = 3.26 for both.
void ZUTHPA(float HS, float TP, float G, float& H1, float& T1, float& GAM1, float& N1, float& M1, float& G01, float& H2,
            float& T2, float& GAM2, float& N2, float& M2, float& G02, int& STATUS);

// --- densities -----------------------------------------------------------

// Adds one peak's densities to SPEC(1..NFRQ). An odd FLAG scales the shape
// analytically to the wave height H; an even FLAG adds the bare shape (a
// density per unit of normalised frequency), to be scaled by ZUSPNM. A zero
// frequency gets the shape's limit there, 0. STATUS 0.
void ZUTHSP(int FLAG, float H, float T, float GAM, float N, float M, float G0, int NFRQ, std::span<const float> FRQ,
            std::span<float> SPEC, int& STATUS);

// Scales SPEC(1..NFRQ), given per unit of the normalised frequency
// FRQ / (2 pi / T), so that its trapezoidal zeroth moment over FRQ is H**2/16
// (a density per rad/s); TZ is the spectrum's zero up-crossing period. A
// spectrum of zeros stays zero with TZ = 0. STATUS 0.
void ZUSPNM(int NFRQ, std::span<const float> FRQ, float H, float T, std::span<float> SPEC, float& TZ, int& STATUS);

// --- the earlier set on an equidistant grid (shape code 6) ---------------

// The earlier two-peak spectrum of HS, TP on the grid F1, F1 + DF, ...
// (NFRQ points; IUNIT 1 angular frequencies, otherwise frequencies in Hz
// with densities per Hz). Points at or below 0 get 0.
void ZUTHEQ(float G, int IUNIT, int NFRQ, float F1, float DF, std::span<float> SPEC, float HS, float TP);

// The peak parameters ZUTHEQ uses; IWIND 1 when the wind sea dominates,
// 0 when the swell does. UNUSED is not read.
void ZUTHPE(float G, float UNUSED, float HS, float TP, float& H1, float& T1, float& GAM1, float& H2, float& T2,
            float& GAM2, int& IWIND);

// One gamma-enhanced peak of ZUTHEQ on the grid; IADD 1 adds to SPEC, any
// other value sets SPEC to zero first.
void ZUTHPK(int IUNIT, int IADD, float H, float T, float GAM, float F1, float DF, int NFRQ, std::span<float> SPEC);

}  // namespace korvel
