// Synthesis of a Gaussian stress history from a one-sided response
// spectrum, and the entry of the rainflow damage.
//
// The history is a sum of cosines on the grid w_j = j DELW with amplitudes
// sqrt(2 S(w_j) DELW) and random phases, made in one inverse real transform
// of the half spectrum H_j = sqrt(S(w_j) pi / DT) exp(i p_j): the transform's
// 1/sqrt(N) scaling turns that amplitude into the cosine's. The history is
// periodic over its length N DT, and its mean square is the sum of
// S(w_j) DELW over the inner grid frequencies (plus the two end terms).
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "envfat/fft.h"
#include "envfat/rainflow.h"
#include "envfat/rainflow_internal.h"
#include "envfat/ran2.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"

namespace korvel {
namespace {

// Longest history: N + 2 reals must be addressable by a 32-bit count.
constexpr int kMaxStepExponent = 30;

}  // namespace

int rfcloc(std::span<const float> XX, int N, float X) {
  const bool ascending = XX[static_cast<std::size_t>(N - 1)] > XX[0];
  int lo = 0;
  int hi = N + 1;
  // Conditional moves rather than branches: a grid of frequencies is
  // located point by point, and the branch would be taken at random.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const float v = XX[static_cast<std::size_t>(mid - 1)];
    const bool at_or_before = ascending ? v <= X : v >= X;
    lo = at_or_before ? mid : lo;
    hi = at_or_before ? hi : mid;
  }
  return lo;
}

float rfclin(float X1, float Y1, float X2, float Y2, float X) { return ((X2 - X) * Y1 + (X - X1) * Y2) / (X2 - X1); }

float rfcspv(float X, std::span<const float> XX, std::span<const float> YY, int N, int IOPT1, float C1, int IOPT2,
             float C2) {
  if (N < 1) return C1;
  if (N == 1) return YY[0];
  const int j = rfcloc(XX, N, X);
  const auto last = static_cast<std::size_t>(N - 1);
  if (j == 0) {
    if (IOPT1 == 1) return rfclin(XX[0], YY[0], XX[1], YY[1], X);
    if (IOPT1 == 2) return YY[0];
    return C1;
  }
  if (j == N) {
    if (IOPT2 == 1) return rfclin(XX[last - 1], YY[last - 1], XX[last], YY[last], X);
    if (IOPT2 == 2) return YY[last];
    return C2;
  }
  const auto i = static_cast<std::size_t>(j - 1);
  return rfclin(XX[i], YY[i], XX[i + 1], YY[i + 1], X);
}

float rfcuni(std::int32_t& K, float LO, float HI, int IFLAG) {
  float r = 0.0f;
  if (IFLAG < 1) {
    // -K of the most negative seed is not an integer; its neighbour serves.
    std::int32_t temporary =
        K == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -K;
    r = RAN2(temporary);
  } else {
    r = RAN2(K);
  }
  return LO + r * (HI - LO);
}

void rfcphs(int ISEED, int NF, std::span<float> PH) {
  std::int32_t k = ISEED;
  rfcuni(k, 0.0f, kSingleTwoPi, 0);
  for (int i = 0; i < NF; ++i) PH[static_cast<std::size_t>(i)] = rfcuni(k, 0.0f, kSingleTwoPi, 1);
}

void rfcamp(int NF, std::span<const float> SV, std::span<const float> PH, float C, std::span<float> H) {
  for (int j = 0; j < NF; ++j) {
    const auto i = static_cast<std::size_t>(j);
    const float a = std::sqrt(SV[i] * C);
    // Most of the grid lies above the spectrum, where the amplitude is 0
    // whatever the phase.
    if (a == 0.0f) {
      H[2 * i] = 0.0f;
      H[2 * i + 1] = 0.0f;
      continue;
    }
    H[2 * i] = a * std::cos(PH[i]);
    H[2 * i + 1] = a * std::sin(PH[i]);
  }
}

void rfcfft(std::span<float> DATA, int N, int IFLAG) {
  const std::int32_t nn[1] = {N};
  if (IFLAG == 1) FOUR2(DATA, nn, 1, -1, 0);
  else FOUR2(DATA, nn, 1, 1, -1);
}

void RainflowSynthesis(std::span<const float> S, std::span<const float> W, int NPTS, int ISEED, int NEXP, float DT,
                       std::span<float> SV, std::span<float> PH, std::span<float> H) {
  const int n = 1 << NEXP;
  const float delw = kSingleTwoPi / (static_cast<float>(n) * DT);
  const int nf = n / 2 + 1;
  for (int j = 0; j < nf; ++j) {
    const float w = static_cast<float>(j) * delw;
    SV[static_cast<std::size_t>(j)] = rfcspv(w, W, S, NPTS, 0, 0.0f, 0, 0.0f);
  }
  rfcphs(ISEED, nf, PH);
  const float c = 0.5f * delw * static_cast<float>(n);
  rfcamp(nf, SV, PH, c, H);
  rfcfft(H, n, 0);
}

void fd_rfcdam(std::span<const float> S, std::span<const float> W, int NPTS, int ISEED, int NEXP, float DT, int NBR,
               BranchList BR, float SCALE, float& DRATE, int& NRANGE, int IRANGE, std::span<float> RANGES,
               int& STATUS) {
  assert(NPTS <= static_cast<int>(S.size()) && NPTS <= static_cast<int>(W.size()));
  STATUS = 0;
  if (NEXP > kMaxStepExponent) {
    // 2^NEXP is no 32-bit length: the transform refuses the length the
    // step count wraps to, and nothing is simulated.
    DRATE = 0.0f;
    if (NPTS < 1) return;
    const std::int32_t wrapped[1] = {NEXP == kMaxStepExponent + 1 ? std::numeric_limits<std::int32_t>::min() : 0};
    FOUR2({}, wrapped, 1, 1, -1);
    return;
  }
  // A negative exponent leaves no steps (2^NEXP in integers is 0).
  const std::int64_t n = NEXP < 0 ? 0 : std::int64_t{1} << NEXP;
  using rainflow::Work;
  struct Release {
    ~Release() {
      rainflow::ReleaseWork(Work::kSpectrumValues);
      rainflow::ReleaseWork(Work::kPhases);
      rainflow::ReleaseWork(Work::kHalfSpectrum);
    }
  } release;
  std::span<float> values = rainflow::AcquireWork(Work::kSpectrumValues, n + 2);
  std::span<float> phases = values.data() ? rainflow::AcquireWork(Work::kPhases, n + 2) : std::span<float>{};
  std::span<float> spectrum = phases.data() ? rainflow::AcquireWork(Work::kHalfSpectrum, n + 2) : std::span<float>{};
  if (spectrum.data() == nullptr) {
    MSGPUT("/fd_rfcdam/ ERROR IN MEMORY ALLOCATION");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  DRATE = 0.0f;
  if (NPTS < 1 || NEXP < 1) return;
  RainflowSynthesis(S, W, NPTS, ISEED, NEXP, DT, values, phases, spectrum);
  rfcdam(spectrum.first(static_cast<std::size_t>(n)), static_cast<int>(n), DT, NBR, BR, SCALE, DRATE, NRANGE, IRANGE,
         RANGES, STATUS);
}

}  // namespace korvel
