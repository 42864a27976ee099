// The damage and statistics of one check position: from the transfer-
// function amplitudes of the position (TFAMP, TFCMP of the work arrays) to
// its response spectral moments, the moments of every sea state, the most
// probable largest stress per wave direction, the part damage and part
// cycles of every sea state, the usage factor over the design life and the
// element's worst sea state.
//
// Damage per sea state is closed-form narrow band (KVDAMD), or by rainflow
// counting of a simulated stress history (the environment library's
// fd_rfcdam) when the run's rainflow option is on. Everything works on the
// run's preallocated work arrays (FatigueWork()) and the wave environment
// (WaveEnv()); nothing is allocated per position.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fatigue/moments.h"

namespace korvel {

// The run constants of the per-position computation.
struct KvPositionRun {
  float T = 0.0f;         // design fatigue life, years
  bool XSPR = false;      // some off-diagonal spreading weight is non-zero
  bool rainflow = false;  // damage by rainflow counting
  int seed = 0;           // rainflow: seed of the random phases
  int nexp = 0;           // rainflow: the history has 2**nexp points
  float dt = 0.0f;        // rainflow: time step, seconds
  bool wideBand = false;  // Wirsching-Light correction of the closed form
  KvStaticFactors statics;
  int weibull = 0;                      // the run's Weibull switch: 1 asks for the fit
  std::string_view element;             // element name for messages (8)
  std::string_view routine = "KVSTOM";  // the element routine, for messages
  // A sea state without probability takes part in the search for the
  // largest stress with 0 (hot-spot points).
  bool zeroProbabilityCompetes = false;
};

// The worst sea state of an element over its positions so far.
struct KvWorstSeaState {
  float usage = 0.0f;   // largest part damage of one sea state (or cell)
  float cycles = 0.0f;  // its part cycles
  int sea = 0;          // its sea state (or scatter-diagram cell when SAMSTA)
  int point = 0;        // the stress point where it occurs
};

// One check position.
struct KvPosition {
  int J = 1;                          // position index 1..NPT
  int P = 1;                          // its stress-point number
  std::string_view SNNAME;            // S-N curve name (16)
  std::span<const float> SNPAR;       // its 10 S-N parameters
  std::span<const float> THKFAC;      // thickness factor of every position
  std::span<const float, 6> STA;      // static stress of the position
  std::span<const double, 9> DIRMAT;  // principal axes of its dynamic stress
  int IPRIN = 1;                      // index of the principal stress taken
};

// Statistics of the fatigue stress of position POS. FREQ gives the run's
// frequencies (its AMP is ignored: the position's TFAMP column is used).
// Writes MOMM0..MOMM4, DMGSEA, CYCSEA, DMGDIR, CYCDIR, SMAXDR, WSTSEA,
// DMGTOT, CYCTOT and WEIBPT of position J, IPOS(J) = P, and keeps WORST.
// WEIBPT holds the long-term Weibull fit (KVLTFP) when the run's Weibull
// switch is 1, else zeros. STATUS 0; 1 when the rainflow computation failed
// (nothing stored; a message has been issued).
void KvPositionDamage(const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                      std::span<int32_t> IPOS, KvWorstSeaState& WORST, int& STATUS);

// Moments m0, m2 (CMPM0S, CMPM2S) and the most probable largest stress per
// direction (SMAXCM, WSTSCM) of long-term stress component C of position
// POS, from TFCMP. STATUS 0.
void KvComponentStatistics(int C, const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                           int& STATUS);

}  // namespace korvel
