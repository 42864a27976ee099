// Direction weights, sea-state statistics and transfer-function amplitudes
// of a response variable. Single precision throughout, as the moments of the
// environment library are; the constants are single-precision literals.
#include "respstat/shortterm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "envfat/gengamma.h"
#include "envfat/funtab.h"
#include "envfat/grids.h"
#include "envfat/moments.h"
#include "envfat/nint.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "respstat/accessors.h"
#include "respstat/rows.h"

namespace korvel {
namespace {

// Computes short-term response statistics by combining transfer functions with a wave spectrum
// and, for a spread sea, direction weights. In a spread sea SPRWGT runs first, and its TYPE,
// MATCH, OPP and W go to SIGRSP together with the same direction list D. SIGRSP then reads the
// transfer function per direction, gets amplitudes from TFAMPL, forms spectral moments and sums
// them by weight. Spectra and spreading functions are read with the common data set selected,
// transfer functions outside that scope. GammaSpectraUsable lets a caller test a list of spectra
// beforehand.
constexpr float kThreeHalfPi = 3.0f * kSingleHalfPi;
constexpr float kSmall = 1e-15f;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

bool IsCosine(std::string_view type) { return PaddedTrim(type) == "WAV-SPR-COS"; }

// Direction tolerance in radians: the setting is kept in degrees.
float DirectionTolerance() {
  // Without a setting the tolerance is 0.005 degrees, about 0.000087 radians.
  return respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f) * kSingleRadiansPerDegree;
}

// 4 sqrt(m0) (2 m0 for a drift force) and 2 pi sqrt(m0 / m2) when either
// moment reaches 1e-15, otherwise both 0.
void FromMoments(float m0, float m2, int drift, float& r, float& tr) {
  if (m0 >= kSmall || m2 >= kSmall) {
    r = drift == 1 ? 2.0f * m0 : (m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0));
    const float ratio = m0 / m2;
    // A zero m2 makes the ratio infinite and gives period 0. With m0 = 4 and m2 = 1 the response
    // is 8 and the period 4 pi, about 12.57.
    tr = (ratio < 0.0f || !std::isfinite(ratio)) ? 0.0f : kSingleTwoPi * std::sqrt(ratio);
  } else {
    r = 0.0f;
    tr = 0.0f;
  }
}

void LimitMessage(std::string_view first, int limit) {
  MSGPUT(first);
  MSGADD(1, std::to_string(limit));
  MSGUSE(2);
}

}  // namespace

// Amplitudes come from the pair C1, C2: for 3 and 4 the result is 5, or 25 with METHOD 4. A drift
// force takes C1 with its sign and ignores C2. REVERSE 1 stores the amplitudes in opposite order,
// so with M = 5 the first one lands in the last place.
void TFAMPL(int M, int G, int REVERSE, int DRIFT, int METHOD, int SKIP, std::span<const float> FRQ,
            std::span<const float> GRID, std::span<const float> C1, std::span<const float> C2,
            std::span<const float> C3, std::span<const float> C4, int LDC, std::span<float> AMP,
            std::span<float> COEF) {
  // C3 and C4 do not limit M, because SIGRSP passes them empty.
  M = std::clamp(M, 0, static_cast<int>(std::min({FRQ.size(), C1.size(), C2.size(), AMP.size()})));
  for (int k = 1; k <= M; ++k) {
    const float a = C1[U(k - 1)], b = C2[U(k - 1)];
    float amp = 0.0f;
    if (DRIFT == 1) {
      amp = a;
    } else if (METHOD == 4) {
      amp = a * a + b * b;
    } else {
      amp = std::sqrt(a * a + b * b);
    }
    AMP[U(REVERSE == 1 ? M - k : k - 1)] = amp;
  }
  if (SKIP == 1) return;
  const std::array<std::span<const float>, 4> cols{C1, C2, C3, C4};
  for (int j = 0; j < 4; ++j) {
    // COEF holds four columns, each starting LDC values after the one before; columns that begin
    // beyond its end are not written.
    const std::size_t base = U(j * LDC);
    if (LDC <= 0 || base >= COEF.size()) break;
    std::span<float> col = COEF.subspan(base, std::min(U(LDC), COEF.size() - base));
    const std::span<const float> c = cols[U(j)];
    if (METHOD == 4) {
      const int n = std::min({M, static_cast<int>(col.size()), static_cast<int>(c.size())});
      for (int k = 1; k <= n; ++k) col[U(REVERSE == 1 ? n - k : k - 1)] = c[U(k - 1)];
    } else {
      const int g = std::min({G, static_cast<int>(col.size()), static_cast<int>(GRID.size())});
      // A column with fewer than M values is left as it was, since ZUGRDT is told to take M of
      // them.
      if (static_cast<int>(c.size()) < M || g <= 0) continue;
      ZUGRDT(M, g, FRQ, c, GRID, col);
    }
  }
}

// D and BETA are in degrees. MATCH holds 1-based positions in W, 0 meaning no weight: entry k is
// for direction k itself and entry N + k for its opposite. OPP is 1 where the opposite takes part.
// With N below 1 the call returns STATUS 0 and leaves the outputs untouched.
void SPRWGT(float BETA, int N, std::span<const float> D, std::string_view SPREAD, std::span<char> TYPE,
            std::span<int> MATCH, std::span<int> OPP, std::span<float> W, int& STATUS) {
  STATUS = 0;
  if (N < 1) return;
  if (N > kStMaxDirections || static_cast<int>(D.size()) < N || static_cast<int>(MATCH.size()) < 2 * N ||
      static_cast<int>(OPP.size()) < 2 * N || static_cast<int>(W.size()) < 2 * N) {
    LimitMessage("Spreading weights: the number of wave directions exceeds", kStMaxDirections);
    STATUS = -1;
    return;
  }
  const float tol = DirectionTolerance();
  // The covered arc is taken from the first and last entries alone, so D has to be in order.
  const float range = std::fabs(D[U(N - 1)] - D[0]);
  float beta = BETA * kSinglePi / 180.0f;

  // Control row of the spreading function in the common data set.
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  std::array<float, kStGrid> tabA{}, tabB{};
  int ntab = 0;
  {
    ScopedDirectory common(1);
    ZUAFUN("GET", SPREAD, type.span(), text.span(), scl, npar, par, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    const bool cosine = IsCosine(type.view());
    if (!cosine) {
      ZUGFUA(SPREAD, ntab, tabA, tabB, st);
      if (st != 0) {
        STATUS = -1;
        return;
      }
      if (ntab < 1) {
        // Without points the table would be taken for the cosine rule.
        MSGPUT("Spreading function");
        MSGADD(1, PaddedTrim(SPREAD));
        MSGADD(1, "has no table of relative directions and weights");
        MSGUSE(2);
        STATUS = -1;
        return;
      }
    }
  }
  // The type goes back to the caller because SIGRSP needs it to tell which layout W has.
  std::copy_n(type.view().begin(), std::min<std::size_t>(16, TYPE.size()), TYPE.begin());
  const bool cosine = IsCosine(type.view());
  int n = cosine && npar >= 1 ? ZuNint(par[0]) : 0;

  std::fill(MATCH.begin(), MATCH.begin() + 2 * N, 0);
  std::fill(OPP.begin(), OPP.begin() + 2 * N, 0);
  std::fill(W.begin(), W.begin() + 2 * N, 0.0f);
  std::array<float, 2 * kStMaxDirections> list{};
  for (int k = 0; k < N; ++k) {
    float d = D[U(k)] * kSinglePi / 180.0f;
    if (d < 0.0f) d += kSingleTwoPi;
    list[U(k)] = d;
  }
  int status = 0;
  // Here W has one weight per direction in the order of D, and OPP stays 0. SIGRSP repeats this
  // test as fullList, so the two conditions must be changed together.
  if (range > 180.0f || !cosine) {
    if (beta < 0.0f) beta += kSingleTwoPi;
    if (!cosine) n = 0;
    for (int k = 0; k < N; ++k) MATCH[U(k)] = k + 1;
    ZUMDIR(cosine ? 0 : ntab, n, tabA, tabB, N, list, beta, tol, W, status);
    return;
  }
  // Half circle with cosine spreading: the opposite directions join the
  // list, and the entries within a quarter circle of the main direction
  // share the spreading.
  if (N > kStMaxHalfCircle) {
    LimitMessage("Spreading weights: a half circle holds at most this number of wave directions:", kStMaxHalfCircle);
    STATUS = -1;
    return;
  }
  for (int k = 0; k < N; ++k) {
    const float d = list[U(k)];
    // Turning back by pi from pi upwards keeps the list below a full circle: 30 degrees gives 210,
    // and 270 gives 90.
    list[U(N + k)] = d < kSinglePi ? d + kSinglePi : d - kSinglePi;
  }
  std::array<float, 2 * kStMaxDirections> selected{};
  int nsel = 0;
  for (int i = 0; i < 2 * N; ++i) {
    const float e = list[U(i)];
    // Below 90 degrees the window reaches across zero and is tested as two arcs: a main direction
    // of 30 takes 0 to 120 and 300 to 360.
    const bool in = beta < kSingleHalfPi
                        ? ((e >= 0.0f && e <= beta + kSingleHalfPi) || (e >= beta + kThreeHalfPi && e < kSingleTwoPi))
                        : (e >= beta - kSingleHalfPi && e <= beta + kSingleHalfPi);
    if (!in) continue;
    selected[U(nsel)] = e;
    ++nsel;
    // Weights are packed by order of selection. For directions 0, 60, 120 and main direction 20,
    // the entries 0, 60 and 300 are chosen, giving MATCH 1, 2, 0, 0, 0, 3 and OPP 0, 0, 1.
    MATCH[U(i)] = nsel;
    if (i >= N) OPP[U(i - N)] = 1;
  }
  if (nsel > 0) ZUMDIR(0, n, tabA, tabB, nsel, selected, beta, tol, W, status);
}

namespace {

// The message about a General Gamma spectrum of a model made before its
// range was checked.
void PutUnusableSpectrum(std::string_view name, float L, float N) {
  ZuPutUnusableGamma("General Gamma wave spectrum " + std::string(PaddedTrim(name)), L, N);
  MSGPUT("Change its L and N (CHANGE CHANGE-WAVE-SPECTRUM) or choose another spectrum.");
  MSGUSE(2);
}

}  // namespace

// The loop goes on after a bad spectrum, so each one gets its message. Names that do not exist or
// cannot be read, and spectra of other types, do not make the result false.
bool GammaSpectraUsable(std::span<const std::string> SPECTRA) {
  bool usable = true;
  const ScopedDirectory common(1);
  for (const std::string& name : SPECTRA) {
    Chars<16> type;
    Chars<216> text;
    std::array<int32_t, 2> scl{};
    std::array<float, 9> par{};
    int npar = 9, st = 0;
    if (!ZUEXIS("FUN.NAM", "", PaddedTrim(name))) continue;
    ZUAFUN("GET", PaddedTrim(name), type.span(), text.span(), scl, npar, par, st);
    if (st != 0 || type != "WAV-SPC-GAMMA" || ZuGammaShapeUsable(par[4], par[5])) continue;
    PutUnusableSpectrum(name, par[4], par[5]);
    usable = false;
  }
  return usable;
}

// With SPREAD "NONE" there is one pass at BETA, and D, W, MATCH and OPP are not used. STATUS is -1
// for a bad direction count or a failing read and -2 for a gamma spectrum with unusable L and N;
// in these cases P, TR and R keep their old values.
void SIGRSP(std::string_view NAME, float BETA, float FROUDE, int N, std::span<const float> D, std::string_view SPECTRUM,
            std::string_view SPREAD, std::string_view TYPE, std::span<const float> W, std::span<const int> MATCH,
            std::span<const int> OPP, int DRIFT, float& P, float& TR, float& R, int& STATUS) {
  STATUS = 0;
  const bool spreading = PaddedTrim(SPREAD) != "NONE";
  const int loops = spreading ? N : 1;
  if (spreading && (N < 1 || N > kStMaxDirections || static_cast<int>(D.size()) < N)) {
    LimitMessage("Short-term statistics: the number of wave directions must be from 1 to", kStMaxDirections);
    STATUS = -1;
    return;
  }
  const bool fullList = spreading && (!IsCosine(TYPE) || std::fabs(D[U(N - 1)] - D[0]) > 180.0f);
  float s0 = 0.0f, s2 = 0.0f;
  std::array<float, kRsMaxFrequencies> frq{}, re{}, im{}, amp{};
  std::array<float, kStGrid> grid{}, dens{}, sr{}, we{};
  std::array<float, 9> par{};
  for (int l = 1; l <= loops; ++l) {
    const float theta = spreading ? D[U(l - 1)] : BETA;
    int m = 0, st = 0;
    GETTRD(NAME, theta, FROUDE, m, frq, re, im, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    // The wave spectrum, in the common data set.
    Chars<16> type;
    {
      ScopedDirectory common(1);
      Chars<216> text;
      std::array<int32_t, 2> scl{};
      std::array<float, kStGrid> sf{}, sa{};
      int npar = 9, ns = 0;
      par.fill(0.0f);
      ZUAFUN("GET", SPECTRUM, type.span(), text.span(), scl, npar, par, st);
      if (st == 0) ZUGFUA(SPECTRUM, ns, sf, sa, st);
      if (st != 0 || ns < 1) {
        MSGPUT("Cannot find wavespectrum:");
        MSGADD(1, PaddedTrim(SPECTRUM));
        MSGUSE(1);
        STATUS = -1;
        return;
      }
      if (type == "WAV-SPC-USER") {
        // A user's spectrum may have any spacing, so it is interpolated to kStGrid points between
        // its own end points.
        ZULINS(sf[U(ns - 1)], sf[0], grid, kStGrid);
        ZUGRDT(ns, kStGrid, sf, sa, grid, dens);
      } else {
        ns = std::min(ns, kStGrid);
        std::copy_n(sf.begin(), ns, grid.begin());
        std::copy_n(sa.begin(), ns, dens.begin());
        // A stored grid of fewer points ends where it ends.
        for (int i = ns; i < kStGrid; ++i) {
          // Repeating the last abscissa gives steps of zero width, so the padding adds nothing to
          // an integral.
          grid[U(i)] = sf[U(ns - 1)];
          dens[U(i)] = 0.0f;
        }
      }
    }
    const bool gamma = type == "WAV-SPC-GAMMA";
    if (gamma && !ZuGammaShapeUsable(par[4], par[5])) {
      PutUnusableSpectrum(SPECTRUM, par[4], par[5]);
      STATUS = -2;
      return;
    }
    // METHOD 4 hands ZUSMOM squared amplitudes, except for a drift force. SKIP 1 allows the empty
    // COEF.
    TFAMPL(m, kStGrid, 0, DRIFT, gamma ? 4 : 1, 1, frq, grid, re, im, {}, {}, kRsMaxFrequencies, amp, {});
    float m0 = 0.0f, m2 = 0.0f;
    float r = 0.0f, tr = 0.0f;
    if (gamma) {
      std::array<float, 3> mom{};
      int sm = 0;
      ZUSMOM(m, frq, amp, par[1], par[2], par[4], par[5], mom, sm);
      m0 = mom[0];
      m2 = mom[2];
      FromMoments(m0, m2, DRIFT, r, tr);
    } else {
      if (DRIFT == 1) {
        ZUGRDW(m, frq, amp, kStGrid, grid, dens, sr);
      } else {
        ZUGRDS(m, frq, amp, kStGrid, grid, dens, sr);
      }
      // GETGCL works in place on a copy, because ZUGRDI needs the unchanged grid as well.
      we = grid;
      GETGCL(kStGrid, FROUDE, theta * kSingleRadiansPerDegree, we);
      float m1 = 0.0f, m4 = 0.0f, hs = 0.0f, tz = 0.0f, eps = 0.0f;
      ZUGRDI(kStGrid, grid, we, sr, m0, m1, m2, m4, hs, tz, eps);
      r = hs;
      tr = tz;
      if (DRIFT == 1) r = 2.0f * m0;
    }
    if (!spreading) {
      R = r;
      TR = tr;
      break;
    }
    float w = 0.0f;
    if (fullList) {
      w = W[U(l - 1)];
    } else {
      // A direction can count through itself, its opposite or both. In a list where only the
      // opposite was chosen, i is 0 and the weight comes from j alone.
      const int i = MATCH[U(l - 1)], j = MATCH[U(N + l - 1)];
      if (i != 0) w += W[U(i - 1)];
      if (OPP[U(l - 1)] == 1 && j != 0) w += W[U(j - 1)];
    }
    // Moments are summed rather than responses, since a square root does not add up: m0 of 4 and 9
    // at weights 0.5 give 6.5 and a response of about 10.2, not the mean 10 of 8 and 12.
    s0 += m0 * w;
    s2 += m2 * w;
  }
  // The same spectrum is read in each pass, so the parameters left by the last one serve for P.
  P = par[2];
  if (spreading) FromMoments(s0, s2, DRIFT, R, TR);
}

}  // namespace korvel
