// The wave environment of a fatigue run: which wave directions take part and
// with which probability, the sea states their scatter diagrams contribute,
// the spectrum combinations (shape and period) and direction/spreading pairs
// the sea states use, the spectra of unit significant wave height on a
// 201-point frequency grid with the gamma tables of the closed-form moment
// integration, the spreading weights, and the data of the wave-direction
// summary that warns about cosine spreading over unsuitable directions.
//
// KVGENV assembles it from the FWD, WST and FUN tables of the common-data
// directory and stores its counts and sea-state arrays as the run's ENV
// record; reports of a finished run read that record back. The environment
// lives in one module-wide object (WaveEnv) between calls, as every later
// step of a run reads it.
//
// Index conventions: the arrays are 0-based vectors; the element the
// routines' descriptions call X(i) (1-based) is x[i - 1]. Two-dimensional
// arrays are column-major with the accessors below taking 1-based indices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"

namespace korvel {

// --- limits ----------------------------------------------------------------

inline constexpr int kEnvGridPoints = 201;                       // points of the spectrum grid
inline constexpr int kEnvMaxFrequencies = 120;                   // wave frequencies a run holds
inline constexpr int kEnvMaxOmegaValues = 240;                   // FWD.OMG values read per direction
inline constexpr int kEnvMaxCells = 625;                         // cells of one scatter diagram
inline constexpr int kEnvMaxSeaStates = 7500;                    // sea states over all directions
inline constexpr int kEnvMaxPairs = 72;                          // direction/spreading pairs
inline constexpr int kEnvMaxUserPoints = 36;                     // points of a user spreading function
inline constexpr float kEnvDirectionTolerance = 0.00017453292f;  // 0.01 degree, radians

// Gamma tables of one spectrum combination: index [m][p], moment order m
// 0..4 and polynomial order p 0..3.
using EnvGammaTable = std::array<std::array<double, 4>, 5>;
// Rows of the per-frequency gamma table of one combination (j = 1..8).
inline constexpr int kEnvGammaRows = 8;

// --- the environment ---------------------------------------------------------

struct WaveEnvironment {
  // Counts (the run area's values of the same names).
  int32_t NFWDIR = 0;   // FWD records
  int32_t NWADIR = 0;   // directions with a probability above 0
  int32_t NWFREQ = 0;   // wave frequencies of a direction
  int32_t NSPGRD = 0;   // spectrum grid points, 201 when built
  int32_t NSEAST = 0;   // sea states over all directions with probability
  int32_t NSSTAB = 0;   // length of the sea-state arrays (= NSEAST)
  int32_t NSPRPR = 0;   // direction/spreading pairs
  int32_t NSPCMB = 0;   // spectrum combinations
  int32_t MXSCAT = 0;   // largest scatter diagram among directions with probability
  bool SAMSTA = true;   // every direction with probability has the same statistics
  bool EQLFRQ = false;  // two or more wave frequencies are equal
  int32_t COSPOW = 0;   // power of the last cosine spreading function discretised

  // Direction summary values (set by a "PUT" assembly; COSUSE and SPRUSE are
  // cleared by every "PUT" or "NON" build).
  bool EVNSPC = true;
  bool COSUSE = false;
  bool SPRUSE = false;
  int32_t NSTADR = 0;
  int32_t NCOSDR = 0;
  int32_t NFLGDR = 0;

  // Per FWD record (NFWDIR).
  std::vector<float> PRD, DIRRAD, DIRDEG;
  std::vector<Chars<8>> WDS;
  std::vector<int32_t> DIRPOS;
  std::vector<int32_t> DIRRES;  // NWFREQ x NFWDIR
  // Per direction with probability (NWADIR).
  std::vector<int32_t> PDIRIX;
  std::vector<float> PDIRPR, PDIRAN;
  // Frequencies.
  std::vector<float> OMEGA;    // NWFREQ
  std::vector<double> OMEGAD;  // 0..NWFREQ, OMEGAD[0] = 0
  std::vector<float> OMGRID;   // NSPGRD
  // Per spectrum combination (NSPCMB).
  std::vector<Chars<8>> SPC;
  std::vector<float> TZC, HSC;
  std::vector<float> SPORDN;  // NSPGRD x NSPCMB
  std::vector<double> SPLEXP, SPNEXP, SPACOF, SPBCOF;
  std::vector<EnvGammaTable> GAMCOM, GAMINC;
  std::vector<double> GAMFRQ;  // 8 x NWFREQ x NSPCMB
  // Per direction/spreading pair (NSPRPR).
  std::vector<Chars<8>> SPR;
  std::vector<float> ANG;
  std::vector<float> SPRWGT;  // NFWDIR x NSPRPR
  // Per sea state (NSSTAB).
  std::vector<int32_t> KTZ, KDI, KMW;
  std::vector<float> HSS, PRS;
  // Direction summary.
  std::vector<float> SUMWGT;    // NFWDIR x NFWDIR
  std::vector<int32_t> COVREC;  // 5 x NFWDIR
  std::vector<float> FLGANG;    // NFWDIR

  // 1-based element access to the two- and three-dimensional arrays.
  int32_t& dirres(int freq, int dir) { return DIRRES[At(freq, dir, NWFREQ)]; }
  float& spordn(int point, int comb) { return SPORDN[At(point, comb, NSPGRD)]; }
  double& gamfrq(int j, int freq, int comb) {
    return GAMFRQ[static_cast<size_t>(j - 1) +
                  kEnvGammaRows * (static_cast<size_t>(freq - 1) + static_cast<size_t>(NWFREQ) * (comb - 1))];
  }
  // The per-frequency gamma table of one combination, 8 x NWFREQ.
  std::span<double> gamfrqSlice(int comb) {
    const size_t n = kEnvGammaRows * static_cast<size_t>(NWFREQ);
    return std::span<double>(GAMFRQ).subspan(n * static_cast<size_t>(comb - 1), n);
  }
  float& sprwgt(int dir, int pair) { return SPRWGT[At(dir, pair, NFWDIR)]; }
  float& sumwgt(int dir, int main) { return SUMWGT[At(dir, main, NFWDIR)]; }
  int32_t& covrec(int item, int dir) { return COVREC[At(item, dir, 5)]; }

 private:
  static size_t At(int row, int col, int rows) {
    return static_cast<size_t>(row - 1) + static_cast<size_t>(rows) * static_cast<size_t>(col - 1);
  }
};

// The environment of the current run (one object for the process).
WaveEnvironment& WaveEnv();

// Empties the environment and forgets the equal-frequency warning (tests,
// and when another model file is opened). Registered in the reset registry.
void ResetWaveEnvState();

// --- what the assembly needs of the run ----------------------------------------

// The run-area values the assembly reads; the run driver fills it from its
// run areas, the start-up and the lists from theirs.
struct WaveEnvRun {
  Chars<8> runName;     // the run area's run name, right-adjusted
  bool samfrq = true;   // all directions have the same frequencies
  bool frqpar = false;  // the results hold encounter frequencies
  int32_t irefdr = 1;   // FWD position of the reference frequency list
  // The pre-check of the wave environment (with reporting off); a nonzero
  // status ends the assembly with that status. Null: no pre-check.
  void (*precheck)(bool REPORT, int& STATUS) = nullptr;
};

// --- the assembly ----------------------------------------------------------------

// Builds the wave environment into WaveEnv(). MODE "PUT" builds it from the
// tables, checks the probability sum, computes the direction summary data
// and stores it as the run's ENV record, replacing an ENV record the run
// name already has; "GET" reads the counts and sea-state arrays of the
// run's ENV record and rebuilds the frequency, spectrum and spreading arrays
// from the tables ("GET" for a run without RUN or ENV record builds from the
// tables as "NON"); any other mode builds from the tables without the
// probability-sum check, the direction summary and the record. REPORT lets
// the wave-statistics errors be reported (otherwise they end the routine
// silently). STATUS 0 success; -1 the environment is not usable (a message
// has been issued unless noted); -6 memory allocation failure; the status
// of the pre-check when it fails; the database status (or -1) when the ENV
// record cannot be created, after a message. Works in directories 2 (RUN)
// and 1 and selects the directory that was current again on every return.
void KVGENV(std::string_view MODE, bool REPORT, const WaveEnvRun& RUN, int& STATUS);

// Gamma tables of the closed-form moment integration of the spectrum
// S(w) = A w**-L exp(-B w**-N) on the frequencies OMEGA(0..NFREQ):
// with b = (L - 1)/N and X = B OMEGA(NFREQ)**-N,
//   GCOM[m][0] = 0, GCOM[m][p] = gamma(p + b - m/N), p = 1..NPOL;
//   GINC[m][p] = gamma(p + b - m/N, X), p = 0..NPOL;
//   GFRQ(j, i) = gamma(L/N - j/N, B OMEGA(i)**-N), j = 1..MMOM + NPOL + 1,
// for m = 0..MMOM; GFRQ is 8 x NFREQ, GFRQ(j, i) at [(j - 1) + 8 (i - 1)].
// gamma(a, x) is the complementary incomplete gamma function (not divided
// by gamma(a)). A complete gamma value at a pole or beyond the range of
// double precision is +infinity (that moment does not exist). MMOM above
// 4, NPOL above 3 or a GFRQ too small for NFREQ frequencies end the program
// (system error).
void KVGAMF(int MMOM, int NFREQ, int NPOL, double L, double N, std::span<const double> OMEGA, double B,
            EnvGammaTable& GCOM, EnvGammaTable& GINC, std::span<double> GFRQ);

// Issues the wave-direction summary of a run: counts, the causes of uneven
// cosine spreading, the flagged directions with their coverage, and the
// table of spreading weights of every main direction (all severity 0).
// Reads DIRDEG, SUMWGT, COVREC and FLGANG of WaveEnv(). STATUS 0.
void KVWDSU(int NFWDIR, int NWADIR, int NSTADR, int NCOSDR, int NFLGDR, bool EVNSPC, int& STATUS);

}  // namespace korvel
