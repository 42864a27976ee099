// Generalised wave spectra: the General Gamma spectrum
// S(w) = A w**-L exp(-B w**-N) and the six-parameter Ochi-Hubble spectrum
// (a swell and a wind-sea peak, each of its own height, peak period and
// shape). Frequencies are angular (rad/s), densities per rad/s, heights in
// metres, periods in seconds. Frequency lists are spans of at least NFRQ
// values.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// General Gamma coefficients, double precision, for unit significant wave
// height and zero up-crossing period T: with them S has zeroth moment 1/16
// and zero up-crossing period T. Meaningful for L > 3 and N > 0; L = 5,
// N = 4 is the Pierson-Moskowitz form with B = (2 pi / T)**4 / pi.
void ZUGGCO(double T, double L, double N, double& A, double& B);

// The largest L and N of a usable General Gamma shape. With N above 12 the
// closed-form moments lose their accuracy as L nears 3 (at N = 20 every
// digit), and (2 pi / Tz)**N soon leaves single precision; with L above 40
// (2 pi / Tz)**(L - 1) does for ordinary periods.
inline constexpr float kZuGammaMaxL = 40.0f;
inline constexpr float kZuGammaMaxN = 12.0f;

// Whether the computations can take a General Gamma shape of L and N: the
// moments m0 and m2 are finite (L > 3 and N > 0) and their closed form
// keeps its digits ((L - 3) / N at least 1E-3), L and N are at most
// kZuGammaMaxL and kZuGammaMaxN, and the gamma terms of the densities'
// single-precision coefficients, gamma((L - 1) / N) and gamma((L - 3) / N),
// their powers (L - 3) / 2 and (L - 1) / 2 and the power N / 2 of their
// ratio, lie between 1E-30 and 1E+30 (single precision leaves the wave
// height and the powers of 2 pi / Tz eight decades beside them).
bool ZuGammaShapeUsable(float L, float N);

// Puts the range a usable shape lies in as lines of a message: for a
// usable N also the largest L it allows with it.
void ZuPutGammaShapeRange(float N);

// The first lines of the message about an unusable shape: "<WHAT> has
// L = <L> and N = <N>:" and its range; the caller says what was not done
// or what to change, and issues the message.
void ZuPutUnusableGamma(std::string_view what, float L, float N);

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
