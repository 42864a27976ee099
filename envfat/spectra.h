// Sea-state wave spectra by shape code: the one entry through which the
// fatigue run and the response statistics evaluate a spectrum of a chosen
// shape on a list of angular frequencies.
//
// Shape codes (given -> returned besides the densities):
//    1  Pierson-Moskowitz            HS, TZ -> WP
//   11  Pierson-Moskowitz, wind      U -> WP, HS, ALPHA (and TZ = 4.4610615 / WP)
//    2  JONSWAP                      HS, TZ, GAMMA, SIGA, SIGB -> WP, ALPHA
//   12  JONSWAP                      ALPHA, WP, GAMMA, SIGA, SIGB -> HS, TZ
//    4  ISSC                         HS, TZ holding the mean period T1 -> WP
//    3  two-peak, current set, scaled to HS on the list      HS, WP -> TZ
//    5  two-peak, earlier set, analytic scale                HS, WP -> TZ
//    6  two-peak, earlier set, on the equidistant grid from FRQ(1) to FRQ(NFRQ)
//                                                            HS, WP -> TZ
// Single-peak shapes give 0 below a tenth of the reference frequency (WP;
// for ISSC 2 pi / T1). Frequencies in rad/s, densities per rad/s, G the
// acceleration of gravity (the setting "GRAVITY").
#pragma once

#include <span>

namespace korvel {

// Densities SPEC(1..NFRQ) of shape ISHAPE at FRQ(1..NFRQ); the arguments
// marked above as returned are written, the others only read. STATUS: -1
// for an unrecognised code (nothing else is touched), 0 from the two-peak
// codes, left as it was by the others. The caller gives positive periods,
// peak frequency, wave height, wind speed and gravity, GAMMA > 0 and nonzero
// peak widths.
void ZUSPEV(int ISHAPE, int NFRQ, std::span<const float> FRQ, std::span<float> SPEC, float& HS, float& TZ, float& ALPHA,
            float& WP, float U, float GAMMA, float SIGA, float SIGB, float G, int& STATUS);

// How many times the JONSWAP shape integrals have been computed in this run
// (they are reused while the peak factor and the widths stay within 1e-5).
int ZuJonswapIntegralCount();

// Forgets the JONSWAP integrals, their key and the count (tests).
void ResetSpectraState();

}  // namespace korvel
