// Second stage of the wave-environment assembly: the spectrum of unit
// significant wave height of every spectrum combination on the 201-point
// grid, the closed form S(w) = A w**-L exp(-B w**-N) with its gamma tables
// for the shapes of the General Gamma family (Pierson-Moskowitz, ISSC,
// General Gamma), and the energy weights of every direction/spreading pair
// over the run's directions.
//
// JONSWAP and Ochi-Hubble combinations have no closed form: their L and N
// stay 0 and the moments are integrated from the ordinates.
#include <cmath>
#include <limits>

#include "envfat/gengamma.h"
#include "envfat/spectra.h"
#include "envfat/wavedirs.h"
#include "fatigue/waveenv_internal.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/gamma.h"
#include "foundation/text/padded.h"
#include "qb/src/jcon.h"

namespace korvel {
namespace {

using waveenv::EnvTables;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string Trimmed(std::string_view s) { return std::string(PaddedTrim(s)); }

// Complete gamma. At a pole (0 or a negative integer) or beyond the range
// of double precision the value is +infinity: the moment it belongs to
// does not exist. Negative non-integer arguments, where the numerical
// library would stop the program near a pole, are left to the standard
// library.
double CompleteGamma(double a) {
  if (std::isnan(a)) return a;
  double xmin = 0.0, xmax = 0.0;
  D9GAML(xmin, xmax);
  if (a > xmax) return kInfinity;
  if (a > 0.0) return DGAMMA(a);
  if (a == std::floor(a)) return kInfinity;
  return std::tgamma(a);
}

// Complementary incomplete gamma for X > 0 and finite; Γ(a, ∞) = 0 and
// Γ(a, 0) = Γ(a).
double IncompleteGamma(double a, double x) {
  if (std::isnan(a) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x)) return 0.0;
  if (!(x > 0.0)) return a > 0.0 ? CompleteGamma(a) : kInfinity;
  return DGAMIC(a, x);
}

[[noreturn]] void LimitStop(std::string_view what, int value, std::string_view limitLine, int limit,
                            std::string_view remedy, int width) {
  const std::string field(static_cast<size_t>(width), '$');
  MSGPUT(std::string(what) + " " + field);
  MSGINT(value);
  MSGPUT(std::string(limitLine) + " " + field);
  MSGINT(limit);
  MSGPUT(remedy);
  MSGSYS("KVGAMF");
}

struct ShapeData {
  std::string type;
  float p[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Type word and parameters of the shape function NAME; Pierson-Moskowitz
// with a warning when there is none.
ShapeData ReadShape(const EnvTables& t, std::string_view name) {
  ShapeData d;
  const int iarec = waveenv::FindByName(t.funNam, name);
  if (iarec == JNOADR) {
    MSGPUT("Wave spectrum shape with name");
    MSGADD(1, Trimmed(name));
    MSGADD(1, "does not exist. Pierson-Moskowitz shape");
    MSGADD(1, "assumed");
    MSGUSE(1);
    d.type = "WAV-SHA-PM";
    return d;
  }
  d.type = Trimmed(waveenv::ReadText(t.funTyp, iarec, 16));
  std::vector<float> par;
  const int n = std::min(waveenv::ReadReals(t.funPar, iarec, par, 7), 7);
  for (int k = 0; k < n; ++k) d.p[k] = par[static_cast<size_t>(k)];
  return d;
}

// A General Gamma shape has finite m0 and m2 only for L > 3 and N > 0,
// and the gamma functions and powers of its closed form take L and N only
// within their range.
bool UsableGamma(std::string_view name, float L, float N) {
  if (ZuGammaShapeUsable(L, N)) return true;
  MSGPUT("Wave spectrum shape");
  MSGADD(1, Trimmed(name));
  MSGADD(1, "of type WAV-SHA-GAMMA has L =");
  MSGADR(1, L, "Pretty", 5);
  MSGADD(1, "and N =");
  MSGADR(1, N, "Pretty", 5);
  MSGADD(0, ";");
  ZuPutGammaShapeRange(N);
  MSGADD(1, "Pierson-Moskowitz shape assumed.");
  MSGUSE(2);
  return false;
}

bool UsableJonswap(std::string_view name, const ShapeData& d) {
  if (d.p[1] > 0.0f && d.p[2] != 0.0f && d.p[3] != 0.0f) return true;
  MSGPUT("Wave spectrum shape");
  MSGADD(1, Trimmed(name));
  MSGADD(1, "of type WAV-SHA-JONSWAP needs a positive peak factor and");
  MSGADD(1, "nonzero widths. Pierson-Moskowitz shape assumed.");
  MSGUSE(2);
  return false;
}

void BuildSpectrum(const EnvTables& t, WaveEnvironment& e, int k) {
  const auto u = static_cast<size_t>(k - 1);
  const float T = e.TZC[u];
  const float H = e.HSC[u];
  const Chars<8> name = e.SPC[u];
  const int ng = e.NSPGRD;
  std::span<float> column = std::span<float>(e.SPORDN).subspan(static_cast<size_t>(ng) * u, static_cast<size_t>(ng));
  const std::span<const float> grid(e.OMGRID);
  ShapeData d = ReadShape(t, name);
  e.SPLEXP[u] = 0.0;
  e.SPNEXP[u] = 0.0;
  float hs = 1.0f, tz = T, alpha = 0.0f, wp = 0.0f;
  int st = 0;

  if (d.type == "WAV-SHA-JONSWAP" && UsableJonswap(name, d)) {
    ZUSPEV(2, ng, grid, column, hs, tz, alpha, wp, 0.0f, d.p[1], d.p[2], d.p[3], 1.0f, st);
    return;
  }
  if (d.type == "WAV-SHA-OCHIHUBB") {
    // A first sea state of height 0 gives the second component no height.
    const float h2 = H > 0.0f ? d.p[2] / H : 0.0f;
    ZUOHSP(ng, grid, 1.0f, T, d.p[1], h2, d.p[3], d.p[4], hs, tz, column, st);
    return;
  }
  if (d.type == "WAV-SHA-GAMMA" && !UsableGamma(name, d.p[1], d.p[2])) d.type = "WAV-SHA-PM";
  if (d.type == "WAV-SHA-GAMMA") ZUGGSP(ng, grid, 1.0f, T, d.p[1], d.p[2], column, st);
  if (d.type == "WAV-SHA-JONSWAP") d.type = "WAV-SHA-PM";
  if (d.type != "WAV-SHA-PM" && d.type != "WAV-SHA-ISSC" && d.type != "WAV-SHA-GAMMA") {
    MSGPUT("Unknown spectrum shape type.");
    MSGADD(0, ". Pierson-Moskowitz shape assumed.");
    MSGUSE(2);
    d.type = "WAV-SHA-PM";
  }
  double L = 5.0, N = 4.0;
  float tg = T;
  if (d.type == "WAV-SHA-PM") {
    ZUSPEV(1, ng, grid, column, hs, tz, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, st);
  } else if (d.type == "WAV-SHA-ISSC") {
    tg = 0.92044175f * T;
    ZUSPEV(4, ng, grid, column, hs, tz, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, st);
  } else {
    L = d.p[1];
    N = d.p[2];
  }
  e.SPLEXP[u] = L;
  e.SPNEXP[u] = N;
  ZUGGCO(tg, L, N, e.SPACOF[u], e.SPBCOF[u]);
  KVGAMF(4, e.NWFREQ, 2, L, N, e.OMEGAD, e.SPBCOF[u], e.GAMCOM[u], e.GAMINC[u], e.gamfrqSlice(k));
}

void BuildSpreading(const EnvTables& t, WaveEnvironment& e, int q) {
  const auto u = static_cast<size_t>(q - 1);
  const float theta = e.ANG[u];
  const Chars<8> name = e.SPR[u];
  waveenv::Spreading s;
  std::string type;
  switch (waveenv::ReadSpreading(t, name, s, type)) {
    case waveenv::SpreadingLookup::kNone: break;
    case waveenv::SpreadingLookup::kMissing:
      MSGPUT("Wave spreading function");
      MSGADD(1, Trimmed(name));
      MSGADD(1, "does not exist. Long crested sea assumed");
      MSGUSE(2);
      break;
    case waveenv::SpreadingLookup::kCosine: e.COSPOW = s.power; break;
    case waveenv::SpreadingLookup::kUser: break;
    case waveenv::SpreadingLookup::kUnknownType:
      MSGPUT("Unknown spreading function shape type");
      MSGADD(1, Trimmed(type));
      MSGADD(0, ". Long crested sea assumed.");
      MSGUSE(2);
      break;
  }
  std::vector<float> w(static_cast<size_t>(e.NFWDIR), 0.0f);
  int st = 0;
  ZUMDIR(s.points, s.power, s.angles, s.weights, e.NFWDIR, e.DIRRAD, theta, kEnvDirectionTolerance, w, st);
  if (st != 0) {
    MSGPUT("Error discretising spreading function");
    MSGADD(1, Trimmed(name));
    MSGADD(1, "for wave dir");
    MSGADR(1, theta * kSingleDegreesPerRadian, "Pretty", 2);
    MSGUSE(1);
  }
  for (int i = 1; i <= e.NFWDIR; ++i) e.sprwgt(i, q) = w[static_cast<size_t>(i - 1)];
}

}  // namespace

void KVGAMF(int MMOM, int NFREQ, int NPOL, double L, double N, std::span<const double> OMEGA, double B,
            EnvGammaTable& GCOM, EnvGammaTable& GINC, std::span<double> GFRQ) {
  // The per-frequency table is sized by the caller for the model's
  // frequencies; only a table too small for them is a programming error.
  const int room = static_cast<int>(std::min(GFRQ.size() / kEnvGammaRows, OMEGA.empty() ? 0 : OMEGA.size() - 1));
  if (NFREQ > room)
    LimitStop(" TO MANY FREQUENCIES", NFREQ, " WHILE ARRAY LIMITATION IS", room, " REMEDY : CHANGE MXOMG IN KVGAMF", 3);
  if (MMOM > 4)
    LimitStop(" TO HIGH ORDER OF SPECTRAL MOMENTS", MMOM, " WHILE  ARRAY  LIMITATION  IS", 4,
              " REMEDY : CHANGE MXMOMT IN KVGAMF", 2);
  if (NPOL > 3)
    LimitStop(" TO HIGH ORDER OF INTERPOLATION", NPOL, " WHILE   ARRAY   LIMITATION  IS", 3,
              " REMEDY : CHANGE MXPOL IN KVGAMF", 2);

  const double b = (L - 1.0) / N;
  const double X = NFREQ >= 1 ? B * std::pow(OMEGA[static_cast<size_t>(NFREQ)], -N) : 0.0;
  for (int m = 0; m <= MMOM; ++m) {
    auto& gc = GCOM[static_cast<size_t>(m)];
    auto& gi = GINC[static_cast<size_t>(m)];
    gc[0] = 0.0;
    for (int p = 0; p <= NPOL; ++p) {
      const double a = p + b - m / N;
      if (p >= 1) gc[static_cast<size_t>(p)] = CompleteGamma(a);
      gi[static_cast<size_t>(p)] = IncompleteGamma(a, X);
    }
  }
  for (int i = 1; i <= NFREQ; ++i) {
    const double xi = B * std::pow(OMEGA[static_cast<size_t>(i)], -N);
    for (int j = 1; j <= MMOM + NPOL + 1; ++j)
      GFRQ[static_cast<size_t>(j - 1) + kEnvGammaRows * static_cast<size_t>(i - 1)] =
          IncompleteGamma(L / N - j / N, xi);
  }
}

namespace waveenv {

void BuildSpectraAndSpreading(const EnvTables& t, WaveEnvironment& e) {
  const auto nc = static_cast<size_t>(e.NSPCMB);
  e.SPORDN.assign(static_cast<size_t>(e.NSPGRD) * nc, 0.0f);
  e.SPLEXP.assign(nc, 0.0);
  e.SPNEXP.assign(nc, 0.0);
  e.SPACOF.assign(nc, 0.0);
  e.SPBCOF.assign(nc, 0.0);
  e.GAMCOM.assign(nc, EnvGammaTable{});
  e.GAMINC.assign(nc, EnvGammaTable{});
  e.GAMFRQ.assign(kEnvGammaRows * static_cast<size_t>(e.NWFREQ) * nc, 0.0);
  for (int k = 1; k <= e.NSPCMB; ++k) BuildSpectrum(t, e, k);

  e.SPRWGT.assign(static_cast<size_t>(e.NFWDIR) * static_cast<size_t>(e.NSPRPR), 0.0f);
  for (int q = 1; q <= e.NSPRPR; ++q) BuildSpreading(t, e, q);
}

}  // namespace waveenv
}  // namespace korvel
