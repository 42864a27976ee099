// ESTENV: the sea states of the selected wave directions and their
// generated unit-height wave spectra.
#include "respstat/longterm_env.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "envfat/funtab.h"
#include "envfat/gengamma.h"
#include "envfat/grids.h"
#include "envfat/spectra.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/longterm_kernel.h"
#include "respstat/matrices.h"

namespace korvel {
namespace {

constexpr int kGrid = 201;
constexpr int kMaxPar = 150;
// The first line of the text of a generated spectrum: a spectrum of that
// name without it is the user's and is never overwritten.
constexpr std::string_view kGeneratedText = "Long-term sea state of unit wave height";

std::size_t U(int i) { return static_cast<std::size_t>(i); }

float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

int Round(float x) { return static_cast<int>(std::lround(x)); }

void PurposeLine(int purpose) {
  MSGPUT(purpose == 1 ? "Cannot calculate long term response" : "Cannot perform workability analysis");
}

std::string Text(int tab, int rec, int fld, int len) {
  std::string t(U(len), ' ');
  int n = len;
  QBFC1(JGET, tab, rec, fld, std::span<char>(t), n);
  return t;
}

// Cell lists of a WST row: at most kMaxSeaStates values; more is refused by
// the caller through the count.
std::vector<float> Reals(int tab, int rec, int fld, int n) {
  std::vector<float> v(U(std::max(n, 0)), 0.0f);
  int m = n;
  if (n > 0) DEDYAR(JGET, tab, rec, fld, 1, m, v);
  return v;
}

std::vector<std::string> Names(int tab, int rec, int fld, int n) {
  std::string all(U(8 * std::max(n, 0)), ' ');
  int m = n;
  if (n > 0) DEDYAC(JGET, tab, rec, fld, 1, m, std::span<char>(all), 8);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(all.substr(U(8 * i), 8));
  return v;
}

bool IsGenerated(std::string_view name) {
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  return st == 0 && std::string_view(text.view()).substr(0, kGeneratedText.size()) == kGeneratedText;
}

// Stores the unit-height spectrum NAME of the shape SHAPE at period T;
// STATUS -2 (its message put) for a General Gamma shape outside its range,
// -1 when the spectrum cannot be stored.
void StoreSpectrum(const std::string& name, std::string_view shape, float T, float G,
                   const std::array<float, kGrid>& grid, int& STATUS) {
  Chars<16> stype;
  Chars<216> stext;
  std::array<int32_t, 2> sscl{};
  std::array<float, kMaxPar> spar{};
  int npar = kMaxPar, st = 0;
  ZUAFUN("GET", shape, stype.span(), stext.span(), sscl, npar, spar, st);
  if (st != 0) {
    MSGPUT("Wave spectrum shape with name $$$$$$$$ does not exist");
    MSGPUT("General Gamma shape assumed");
    MSGCHR(PaddedTrim(shape));
    MSGUSE(1);
    // The General Gamma shape of the Pierson-Moskowitz spectrum.
    stype = Chars<16>("WAV-SHA-GAMMA");
    spar.fill(0.0f);
    spar[1] = 5.0f;
    spar[2] = 4.0f;
  }
  const std::string_view t = stype.trimmed();
  if (t == "WAV-SHA-GAMMA" && !ZuGammaShapeUsable(spar[1], spar[2])) {
    // A shape of a model made before its range was checked.
    ZuPutUnusableGamma("Wave spectrum shape " + std::string(PaddedTrim(shape)), spar[1], spar[2]);
    MSGPUT("Assign the wave statistics a shape in that range (ASSIGN WAVE-SPECTRUM-SHAPE).");
    STATUS = -2;
    return;
  }
  const std::string suffix(t.substr(std::min<std::size_t>(t.size(), 8)));
  Chars<16> type("WAV-SPC-" + suffix);
  const std::string all = std::string(Chars<72>(kGeneratedText).view()) +
                          std::string(Chars<72>("Angular Frequency (rad/s)").view()) +
                          std::string(Chars<72>("Energy density ((l**2)*s)").view());
  Chars<216> text(all);
  std::array<int32_t, 2> scl{1, 1};
  std::array<float, kGrid> spec{};
  std::array<float, 9> par{};
  int n = 4;
  const int code = t == "WAV-SHA-JONSWAP" ? 2 : t == "WAV-SHA-ISSC" ? 4 : t == "WAV-SHA-PM" ? 1 : 0;
  if (code != 0) {
    float hs = 1.0f, tz = T, alpha = 0.0f, wp = 0.0f;
    int s2 = 0;
    ZUSPEV(code, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, spar[1], spar[2], spar[3], G, s2);
    par = {static_cast<float>(kGrid), 1.0f, T, wp, 0, 0, 0, 0, 0};
    if (code == 2) {
      par[4] = alpha;
      par[5] = spar[1];
      par[6] = spar[2];
      par[7] = spar[3];
      par[8] = 1.0f;
      n = 9;
    }
  } else {
    // A spectrum of its parameters; the densities on the grid are stored
    // with it so that every reader finds the grid.
    par = {0.0f, 1.0f, T, 0.0f, spar[1], spar[2], 0, 0, 0};
    n = 6;
    int s2 = 0;
    if (t == "WAV-SHA-GAMMA") ZUGGSP(kGrid, grid, 1.0f, T, spar[1], spar[2], spec, s2);
  }
  ZUAFUN("PUT", name, type.span(), text.span(), scl, n, par, st);
  if (st == 0) ZUPFUA(name, kGrid, grid, spec, st);
  if (st != 0) STATUS = -1;
}

}  // namespace

namespace {

// The long-term environment worked out of the model's, as long as the model
// is open.
struct EnvironmentState {
  LongTermEnvironment environment;
};

}  // namespace

LongTermEnvironment& KvLongTermEnvironment() {
  return ModuleState<EnvironmentState, Lifetime::Model, ResetLayer::Session>::Get().environment;
}

std::string KvLongTermSpectrumName(int D, int K) {
  std::string n = "L_" + std::to_string(D) + "_" + std::to_string(K);
  return n.size() > 8 ? std::string() : n;
}

void KvDeleteLongTermSpectra() {
  const ScopedDirectory common(1);
  for (const LtDirection& d : KvLongTermEnvironment().Dirs) {
    for (const std::string& p : d.Pairs) {
      int st = 0;
      RSDELF(p, "WAV-SPC", st);
    }
  }
}

namespace {

// How one step of ESTENV ends: go on; fail (the caller adds the line of
// the purpose that cannot be met); stop (reported, STATUS set).
enum class EnvStep { kNext, kFail, kStop };

// What ESTENV is asked for, the same for every direction.
struct EnvRequest {
  int PURPOSE;
  float TOLTZ, G, L;
};

// The sea states of a scatter diagram (WST row rec): each cell with the
// pair of its period and shape (periods within TOLTZ of one shape share a
// pair); false, reported, when there are too many cells or pairs.
bool ScatterDiagram(const WstFields& wf, int rec, std::string_view name, float TOLTZ, LtDirection& dir,
                    std::vector<float>& pairT, std::vector<std::string>& pairShape) {
  int n = 0;
  DEDYLA(wf.tab, rec, wf.tzi, n);
  if (n > kMaxSeaStates) {
    MSGPUT("Wave statistics $$$$$$$$ has $$$$$ sea states; at most $$$ can be used");
    MSGCHR(name);
    MSGINT(n);
    MSGINT(kMaxSeaStates);
    return false;
  }
  const std::vector<float> hs = Reals(wf.tab, rec, wf.hsi, n), tz = Reals(wf.tab, rec, wf.tzi, n),
                           pr = Reals(wf.tab, rec, wf.prb, n);
  const std::vector<std::string> spc = Names(wf.tab, rec, wf.spc, n), spr = Names(wf.tab, rec, wf.spr, n);
  float hmax = 0.0f;
  for (int c = 0; c < n; ++c) {
    int pair = 0;
    for (std::size_t k = 0; k < pairT.size(); ++k) {
      if (pairShape[k] == spc[U(c)] && std::fabs(pairT[k] - tz[U(c)]) < TOLTZ) {
        pair = static_cast<int>(k) + 1;
        break;
      }
    }
    if (pair == 0) {
      if (static_cast<int>(pairT.size()) >= kLtMaxPairs) {
        MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
        MSGPUT("Number of different pairs values must be less than $$$$$");
        MSGINT(kLtMaxPairs);
        return false;
      }
      pairT.push_back(tz[U(c)]);
      pairShape.push_back(spc[U(c)]);
      pair = static_cast<int>(pairT.size());
    }
    dir.Cells.push_back({hs[U(c)], pr[U(c)], pair});
    hmax = std::max(hmax, hs[U(c)]);
    dir.Spreading = std::string(PaddedTrim(spr[U(c)]));
  }
  dir.HsMax = hmax;
  dir.Kind = 2;
  dir.ISWSTD = dir.ISWLTD = 1;
  return true;
}

// The sea states of a Nordenstrom model of parameters par: its components,
// the periods of its Tz classes (one pair each) and the cells of every Hs
// class; false, reported, when its class counts are out of range.
bool NordenstromModel(const WstFields& wf, int rec, std::string_view name, const std::vector<float>& par, float G,
                      float L, LtDirection& dir, std::vector<float>& pairT, std::vector<std::string>& pairShape) {
  dir.ISWSEA = static_cast<int>(par[0]);
  dir.ISWSTD = static_cast<int>(par[1]);
  dir.ISWLTD = static_cast<int>(par[2]);
  dir.NCOMP = Round(par[3]);
  dir.NH = Round(par[4]);
  dir.NT = Round(par[5]);
  if (dir.NCOMP < 0 || dir.NCOMP > kLtMaxClasses || dir.NH < 0 || dir.NH > kLtMaxClasses || dir.NT < 0 ||
      dir.NT > kLtMaxClasses || dir.NH * dir.NT > kLtMaxCells) {
    MSGPUT("Wave statistics $$$$$$$$ has $$$ components, $$$ Hs and $$$ Tz classes;");
    MSGPUT("each must be from 0 to 25 and the classes at most 625");
    MSGCHR(name);
    MSGINT(dir.NCOMP);
    MSGINT(dir.NH);
    MSGINT(dir.NT);
    return false;
  }
  dir.D = par[9];
  dir.EXPO = par[10];
  dir.HsMax = par[8];
  dir.Kind = 1;
  std::array<float, 25> tv{}, tzs{};
  for (int m = 1; m <= dir.NCOMP; ++m) {
    const std::size_t at = U(16 + 5 * (m - 1));
    tv[U(m - 1)] = par[at - 1];
    dir.W[U(m - 1)] = par[at];
    dir.A[U(m - 1)] = par[at + 1];
    dir.B[U(m - 1)] = par[at + 2];
    dir.K[U(m - 1)] = par[at + 3];
  }
  float dlog = 0.0f;
  if (dir.NT > 0 && dir.NCOMP > 0) {
    ZUNORD(dir.NT, dir.NCOMP, Round(par[6]), Round(par[7]), L, par[14], par[11], G, par[12], par[13], tv, dlog, tzs,
           dir.HLIM);
    ZUPMOD(tzs, dlog, dir.NT, tv, dir.NCOMP, par[12], par[13], par[14], L, Round(par[6]), G, 1.0e-5f, dir.V);
  }
  const std::vector<std::string> spc = Names(wf.tab, rec, wf.spc, 1), spr = Names(wf.tab, rec, wf.spr, 1);
  dir.Spreading = spr.empty() ? "NONE" : std::string(PaddedTrim(spr[0]));
  for (int j = 1; j <= dir.NT; ++j) {
    pairT.push_back(std::sqrt(L / G) * tzs[U(j - 1)]);
    pairShape.push_back(spc.empty() ? std::string(8, ' ') : spc[0]);
    for (int i = 1; i <= dir.NH; ++i)
      dir.Cells.push_back({(static_cast<float>(i) - 0.5f) * par[8] / static_cast<float>(dir.NH), 0.0f, j});
  }
  return true;
}

// The unit-height spectrum of every pair of direction d, named
// L_<d>_<pair>; false, reported, when one cannot be named or stored.
bool StorePairSpectra(int d, const std::vector<float>& pairT, const std::vector<std::string>& pairShape, float G,
                      const std::array<float, kGrid>& grid, LtDirection& dir, int& STATUS) {
  for (std::size_t k = 0; k < pairT.size(); ++k) {
    const std::string sname = KvLongTermSpectrumName(d, static_cast<int>(k) + 1);
    if (sname.empty()) {
      MSGPUT("Wave direction $$ has $$$$$ sea-state spectra; the names made for them");
      MSGPUT("(L_ direction _ number) would be longer than 8 characters");
      MSGINT(d);
      MSGINT(static_cast<int>(pairT.size()));
      return false;
    }
    if (ZUEXIS("FUN.NAM", "", sname) && !IsGenerated(sname)) {
      MSGPUT("Wave spectrum $$$$$$$$ exists and was not made by a long-term command.");
      MSGPUT("Rename or delete it: it is not overwritten");
      MSGCHR(sname);
      return false;
    }
    StoreSpectrum(sname, pairShape[k], pairT[k], G, grid, STATUS);
    if (STATUS == -2) return false;  // its shape cannot be computed, as reported
    if (STATUS != 0) {
      MSGPUT("Wave spectrum $$$$$$$$ cannot be stored");
      MSGCHR(sname);
      return false;
    }
    dir.Pairs.push_back(sname);
  }
  return true;
}

// The sea states of wave direction d (theta degrees) from the wave
// statistics assigned to it, and their spectra; its statistics' name goes
// to stat, the third parameter to par3 and its probability into sum.
EnvStep Direction(const EnvRequest& in, int d, float theta, const WstFields& wf, const std::array<float, kGrid>& grid,
                  LtDirection& dir, std::string& stat, float& par3, double& sum, int& STATUS) {
  Chars<72> ftext;
  Chars<8> sta;
  float p = 0.0f;
  int st = 0;
  ACCFWD("GET", theta, ftext.span(), p, sta.span(), st);
  if (st != 0) {
    MSGPUT("Wave direction $$$$$$F$$ does not exist");
    MSGREA(theta);
    return EnvStep::kFail;
  }
  stat = std::string(sta.view());
  if (in.PURPOSE == 1 && p == 0.0f) {
    MSGPUT("Direction probability is set to zero. Long term");
    MSGPUT("response is not performed for wave direction $$$$$$F$$");
    MSGREA(theta);
    MSGUSE(1);
    return EnvStep::kNext;
  }
  const std::string_view name = sta.trimmed();
  if (name == "NONE" || name == "$NONE") {
    MSGPUT("Wave statistics have not been assigned to wave direction $$$$$F$$");
    MSGREA(theta);
    return EnvStep::kFail;
  }
  const int rec = ZuFindWst(name);
  if (rec == JNOADR) {
    MSGPUT("Wave statistics with name $$$$$$$$ does not exist");
    MSGPUT("but is referred from direction $$$$$$$$E$$$");
    MSGCHR(name);
    MSGREA(theta);
    return EnvStep::kFail;
  }
  const std::string type = Text(wf.tab, rec, wf.typ, 72);
  std::vector<float> par(U(kMaxPar), 0.0f);
  {
    int npar = kMaxPar, nval = 0;
    QBFRA1(JGET, wf.tab, rec, wf.par, par, npar, nval);
  }
  sum += static_cast<double>(p);
  dir.DirProb = p;
  par3 = par[2];
  if (type.substr(0, 16) == "ALL-PARAM-SCATTE") {
    MSGPUT("Wave statistics with name $$$$$$$$ is an All-Parameter");
    MSGPUT("scatter diagram. This is not handled in Kelmarin");
    MSGCHR(name);
    MSGUSE(2);
    STATUS = -1;
    return EnvStep::kStop;
  }
  // Pairs of (period, shape): the period of each and its shape.
  std::vector<float> pairT;
  std::vector<std::string> pairShape;
  if (PaddedTrim(type) != "NORDENSTROM") {
    if (!ScatterDiagram(wf, rec, name, in.TOLTZ, dir, pairT, pairShape)) return EnvStep::kFail;
  } else {
    if (in.PURPOSE == 2) {
      MSGPUT("Wave statistics with name $$$$$$$$ is a Nordenstroems");
      MSGPUT("model. It cannot be used in a workability analysis");
      MSGCHR(name);
      MSGUSE(2);
      STATUS = -1;
      return EnvStep::kStop;
    }
    if (!NordenstromModel(wf, rec, name, par, in.G, in.L, dir, pairT, pairShape)) return EnvStep::kFail;
  }
  if (dir.Spreading.empty()) dir.Spreading = "NONE";
  if (!StorePairSpectra(d, pairT, pairShape, in.G, grid, dir, STATUS)) return EnvStep::kFail;
  return EnvStep::kNext;
}

// The long-term response of all directions together needs direction
// probabilities that sum to 1.
void CheckDirectionProbabilities(double sum, LongTermEnvironment& env) {
  env.WholeSet = 1;
  if (sum < 0.001) {
    MSGPUT("Sum of wave direction probabilities is zero. Cannot");
    MSGPUT("calculate long term response for all directions included");
    MSGUSE(1);
    env.WholeSet = 0;
  } else if (std::fabs(sum - 1.0) > 0.001) {
    MSGPUT("Sum of wave direction probabilities is $$$$$F$$$$ Cannot");
    MSGPUT("calculate long term response for all directions included");
    MSGREA(static_cast<float>(sum));
    MSGUSE(1);
    env.WholeSet = 0;
  }
}

}  // namespace

void ESTENV(int PURPOSE, int N, std::span<const float> DIRS, float TOLTZ, float G, float L,
            std::vector<std::string>& STATS, std::vector<float>& PAR3, int& STATUS) {
  STATUS = 0;
  LongTermEnvironment& env = KvLongTermEnvironment();
  env.Dirs.clear();
  KvForgetSeaStateProbabilities();
  STATS.assign(U(std::max(N, 0)), std::string(8, ' '));
  PAR3.assign(U(std::max(N, 0)), 0.0f);
  const ScopedDirectory kept;
  int current = 0;
  RSCURD(current);
  ZULINS(DataSetReal(settings::kUpperFreq.key, current, 1.0f), DataSetReal(settings::kLowerFreq.key, current, 0.1f),
         env.Grid, kGrid);
  {
    int st = 0;
    RSSELD(1, st);
  }
  const auto fail = [&] {
    PurposeLine(PURPOSE);
    MSGUSE(2);
    STATUS = -1;
  };
  MSGPUT("Establishing environmental data for $$ wave directions");
  MSGINT(N);
  MSGUSE(0);
  if (N > kLtMaxDirections || N > static_cast<int>(DIRS.size())) {
    MSGPUT("At most $$ wave directions can be analysed, $$$$$ are selected");
    MSGINT(kLtMaxDirections);
    MSGINT(N);
    return fail();
  }
  const WstFields wf = ZuWstFields();
  double sum = 0.0;
  env.Dirs.resize(U(std::max(N, 0)));
  const EnvRequest in{PURPOSE, TOLTZ, G, L};
  for (int d = 1; d <= N; ++d) {
    const EnvStep step = Direction(in, d, DIRS[U(d - 1)], wf, env.Grid, env.Dirs[U(d - 1)], STATS[U(d - 1)],
                                   PAR3[U(d - 1)], sum, STATUS);
    if (step == EnvStep::kFail) return fail();
    if (step == EnvStep::kStop) return;
  }
  if (PURPOSE == 1) CheckDirectionProbabilities(sum, env);
}

}  // namespace korvel
