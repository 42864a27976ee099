// Generalised wave spectra: the General Gamma spectrum
// S(w) = A w**-L exp(-B w**-N) and the six-parameter Ochi-Hubble spectrum
// (a swell and a wind-sea peak, each of its own height, peak period and
// shape). Frequencies are angular (rad/s), densities per rad/s, heights in
// metres, periods in seconds. Frequency lists are spans of at least NFRQ
// values.
#pragma once

#include <span>

namespace korvel {

// General Gamma coefficients, double precision, for unit significant wave
// height and zero up-crossing period T: with them S has zeroth moment 1/16
// and zero up-crossing period T. Meaningful for L > 3 and N > 0; L = 5,
// N = 4 is the Pierson-Moskowitz form with B = (2 pi / T)**4 / pi.
void ZUGGCO(double T, double L, double N, double& A, double& B);

// Whether a General Gamma shape of L and N has the finite moments m0 and m2
// (L > 3 and N > 0) and gamma arguments the library's gamma functions take
// ((L - 1) / N below 160).
inline bool ZuGammaShapeUsable(float L, float N) { return L > 3.0f && N > 0.0f && (L - 1.0f) / N < 160.0f; }

// General Gamma densities of wave height HS and zero up-crossing period TZ
// at every frequency, single precision (A includes HS**2). A zero frequency
// gets the limit 0. STATUS is not set.
void ZUGGSP(int NFRQ, std::span<const float> FRQ, float HS, float TZ, float L, float N, std::span<float> SPEC,
            int& STATUS);

// Ochi-Hubble densities: peak j of height Hj, peak period Tj and shape
// LAMj, each density evaluated in double precision and stored single; HS and
// TZ are the spectrum's significant wave height and zero up-crossing period
// from the trapezoidal moments of the two peaks on the list. STATUS is not
// set.
void ZUOHSP(int NFRQ, std::span<const float> FRQ, float H1, float T1, float L1, float H2, float T2, float L2, float& HS,
            float& TZ, std::span<float> SPEC, int& STATUS);

}  // namespace korvel
