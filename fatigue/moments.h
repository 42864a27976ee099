// Response spectral moments of one stress at one check position, per wave
// direction and spectrum combination of the run, and the moments of one sea
// state with the static/dynamic factor.
//
// Two integrations: numerically, the response spectrum |H|**2 S on the
// run's 201-point spectrum grid by the trapezoidal rule; or in closed form
// for a spectrum A w**-L exp(-B w**-N), with |H|**2 as piecewise
// polynomials (KVINTP) summed against the run's gamma tables (KVSPCL).
//
// Table layouts (1-based indices as the formulas use them):
//   coefficients C(p, i), p = 0..3, i = 0..n+1, at [p + 4 i];
//   SPCMOM(q, k, s), q = 0..4, at [q + 5 ((k-1) + NSPCMB (s-1))];
//   GRDSPC(g, k, s) at [(g-1) + NSPGRD ((k-1) + NSPCMB (s-1))].
#pragma once

#include <array>
#include <span>

#include "fatigue/waveenv.h"

namespace korvel {

// Number of doubles of a coefficient table for n frequencies.
inline constexpr size_t KvIntpSize(int n) { return 4 * (static_cast<size_t>(n) + 2); }

// Piecewise polynomials of order P (1 or 2) through (OMEGA(i), H(i)),
// i = 0..n, in the difference form KVSPCL sums: column i = 1..n the
// polynomial in w on (OMEGA(i-1), OMEGA(i)] less column i + 1 (column n as
// it is), column n + 1 the tail beyond OMEGA(n), a polynomial in w**-NEXP
// without constant term. OMEGA(0) is set to 0; H(0) should be 0. A quotient
// with a zero divisor (equal frequencies) is taken as 0, and an interval of
// zero length gets zero coefficients. n above MXOMG, P above 3, P = 3 or P
// below 1 end the program with a system error. C holds KvIntpSize(n).
void KVINTP(double NEXP, int P, int n, int MXOMG, std::span<double> OMEGA, std::span<const double> H,
            std::span<double> C);

// MOMENT = the moment of order Q of the piecewise polynomial C (KVINTP,
// order P, NFREQ frequencies) times A w**-L exp(-B w**-N), from the gamma
// tables of the combination (KVGAMF: GCOM, GINC, GFRQ). Q outside 0..MAXQ,
// NFREQ above MXOMG or P above 3 end the program with a system error.
void KVSPCL(double& MOMENT, int Q, int MAXQ, double L, double N, int P, int NFREQ, int MXOMG, double A, double B,
            std::span<const double> C, const EnvGammaTable& GCOM, const EnvGammaTable& GINC,
            std::span<const double> GFRQ);

// What KVSMOM needs of the run besides the wave environment.
struct KvMomentInput {
  // Transfer-function amplitudes of the stress at the position for each
  // processed direction: AMP[(f-1) + NWFREQ (d-1)].
  std::span<const float> AMP;
  std::span<const float> OMGTRN;   // wave frequencies of the load cases (NWFREQ)
  std::span<const double> OMGENC;  // moment frequency of each (NWFREQ x NFWDIR)
  bool FRQPAR = false;             // the results are for a forward speed
  bool SAMFRQ = true;              // all directions have the same frequencies
};

// Where KVSMOM writes.
struct KvMomentTables {
  std::span<float> SPCMOM;  // 5 x NSPCMB x NFWDIR
  std::span<float> GRDSPC;  // NSPGRD x NSPCMB x NFWDIR
};

// Moments of every combination and wave direction of WaveEnv() for one
// stress: ICOMP 0 the stress of the fatigue check (orders 0, 1, 2, 4), a
// positive entry a stress component (orders 0 and 2 in closed form). XSPR
// processes every direction, otherwise only those with a probability.
// NUMERIC integrates every combination numerically. With forward speed
// (FRQPAR) every combination is integrated numerically with the encounter
// frequencies as moment weights, as the closed form holds in wave
// frequencies only. Negative moments are stored as 0. An empty OUT.GRDSPC
// asks for the moments alone (no grid spectra are formed). STATUS 0.
void KVSMOM(int ICOMP, bool XSPR, bool NUMERIC, const KvMomentInput& IN, KvMomentTables& OUT, int& STATUS);

// The static stress definition of the run.
struct KvStaticFactors {
  bool on = false;           // the static-stress switch
  float compression = 1.0f;  // factor of the part of a cycle in compression
  float tension = 1.0f;      // factor of the part in tension
};

// Principal stresses (descending) of a symmetric tensor given in stress-
// vector order: the run passes its principal-stress routine.
using KvPrincipalValues = void (*)(std::span<const double, 6> tensor, std::span<double, 3> SP);

// Static/dynamic factor FAC of a stress cycle of range R about the static
// stress STA (six components), both taken in the principal axes DIRMAT
// (rows, nine doubles) of the dynamic stress: with s the principal static
// stress of largest magnitude, u = max(s + R/2, 0) and l = |min(s - R/2, 0)|,
// FAC = (TEN u + COM l) / (u + l), 1 when u + l is 0. IPRIN is not used.
void KVSDFC(int IPRIN, std::span<const float, 6> STA, float R, std::span<const double, 9> DIRMAT, float COM, float TEN,
            KvPrincipalValues PRINCIPAL, float& FAC);

// Moments of sea state K (1-based) of WaveEnv() from the direction moments
// SPCMOM and grid spectra GRDSPC (as KVSMOM writes them), for check point
// IPNT (1-based into THKFAC). GRDRSP receives the unscaled response spectrum
// of the sea state (NSPGRD); an empty GRDRSP forms none. IDIR = DIRPOS of the main direction. M0 .. M4
// are scaled by (thickness factor times static/dynamic factor)**2, M0 and M2
// limited to 1e18; M0U, M2U the unscaled moments, SCALE the factor, FSD the
// static/dynamic factor (formed for ICOMP 0 with the switch on). A main
// direction without probability leaves the moments 0 and M0U .. FSD as they
// were. STATUS 0.
void KVSTDY(int ICOMP, int IPNT, int K, int IPRIN, std::span<const float> THKFAC, std::span<const float, 6> STA,
            std::span<const double, 9> DIRMAT, std::span<const float> SPCMOM, std::span<const float> GRDSPC,
            const KvStaticFactors& STATIC, KvPrincipalValues PRINCIPAL, std::span<float> GRDRSP, int& IDIR, float& M0,
            float& M1, float& M2, float& M4, float& M0U, float& M2U, float& SCALE, float& FSD, int& STATUS);

}  // namespace korvel
