// Layout of the parameter list `FUN.PAR` of the stored wave spectra (type
// words beginning "WAV-SPC"), as the commands that create and change them
// write it after the spectrum has been evaluated. All values are reals; the
// number of frequencies is stored as a real too. `FUN.FRQ` and `FUN.AMP`
// hold the frequencies and densities. A "WAV-SPC-US2D" spectrum keeps
// (number of frequencies, HS, TZ) in `DWC.PAR` instead.
#pragma once

#include <array>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

struct WaveSpectrumPar {
  std::string_view type;  // `FUN.TYP`
  int count;              // values in `FUN.PAR`
};

inline constexpr std::array<WaveSpectrumPar, 7> kWaveSpectrumPars = {{
    {"WAV-SPC-PM", 4},        // n, HS, TZ, WP
    {"WAV-SPC-ISSC", 4},      // n, HS, mean period T1, WP
    {"WAV-SPC-JONSWAP", 9},   // n, HS, TZ, WP, ALPHA, GAMMA, SIGA, SIGB, definition
    {"WAV-SPC-TH", 5},        // n, HS, TZ (returned), WP, TP
    {"WAV-SPC-OCHIHUBB", 9},  // n, HS, TZ (both returned), swell HS, TP, lambda, wind-sea HS, TP, lambda
    {"WAV-SPC-GAMMA", 6},     // 0, HS, TZ, 0, L, N
    {"WAV-SPC-USER", 3},      // number of value pairs, HS, TZ
}};

// Number of `FUN.PAR` values of a wave spectrum type (compared after
// trimming trailing blanks); 0 for any other type word.
constexpr int WaveSpectrumParCount(std::string_view type) {
  for (const WaveSpectrumPar& p : kWaveSpectrumPars) {
    if (p.type == PaddedTrim(type)) return p.count;
  }
  return 0;
}

// 1-based positions in `FUN.PAR`.
namespace wavpar {
inline constexpr int kFrequencies = 1;  // number of frequencies (0 for "WAV-SPC-GAMMA")
inline constexpr int kHs = 2;
inline constexpr int kTz = 3;  // "WAV-SPC-ISSC": the mean period T1
inline constexpr int kWp = 4;  // not "WAV-SPC-OCHIHUBB", "WAV-SPC-GAMMA", "WAV-SPC-USER"
// "WAV-SPC-JONSWAP"
inline constexpr int kAlpha = 5;
inline constexpr int kGamma = 6;
inline constexpr int kSigA = 7;
inline constexpr int kSigB = 8;
inline constexpr int kDefinition = 9;  // 1 from HS and TZ (shape code 2), 2 from ALPHA and WP (code 12)
// "WAV-SPC-TH"
inline constexpr int kTp = 5;
// "WAV-SPC-OCHIHUBB"
inline constexpr int kSwellHs = 4;
inline constexpr int kSwellTp = 5;
inline constexpr int kSwellLambda = 6;
inline constexpr int kWindHs = 7;
inline constexpr int kWindTp = 8;
inline constexpr int kWindLambda = 9;
// "WAV-SPC-GAMMA"
inline constexpr int kGammaL = 5;
inline constexpr int kGammaN = 6;
}  // namespace wavpar

inline constexpr int kJonswapFromHsTz = 1;
inline constexpr int kJonswapFromAlphaWp = 2;

}  // namespace korvel
