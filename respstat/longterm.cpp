// The long-term response computation and its command.
#include "respstat/longterm.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/weibullfit.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/longterm_env.h"
#include "respstat/longterm_kernel.h"
#include "respstat/ltfatigue.h"
#include "respstat/workability.h"
#include "respstat/respvar_create.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "respstat/speedred.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Used as "nothing above zero" in the tests on periods, summed weights and mean periods, so a
// value that later divides is first compared with it.
constexpr float kEps = FLT_MIN;
constexpr int kMaxLevels = 10;
constexpr int kMaxReturnPeriods = 5;
constexpr int kMaxSelected = 10000;

// Casts without a check: a negative index would wrap to a huge one, so callers pass 0 or more. The
// 1-based k, j and c loops subtract 1 before they index.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The relative slamming threshold of the last long-term computation, as
// long as the model is open.
struct SlammingState {
  float threshold = 0.0f;
};

// Returns a reference into the module state, so CRELTR assigns through it and
// KvLastSlammingThreshold reads the same value.
float& SlammingThreshold() { return ModuleState<SlammingState, Lifetime::Model, ResetLayer::Session>::Get().threshold; }

// One real of a data set's row. Directories below 1 are read as 1, and a failed or empty read
// gives the fallback, so the caller cannot tell a missing value from a stored one equal to it.
float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

// A failed or empty read gives 0, the same as a stored 0. CRELTR relies on this: a speed-reduction
// setting that was never made counts as off.
int FirstInt(std::string_view key) {
  std::array<int32_t, 1> v{0};
  int n = 1, ierr = 0;
  HBGEIA(key, 1, 1, n, v, ierr);
  return (ierr < 0 || n < 1) ? 0 : v[0];
}

// A transfer function read for the computation: its directions (degrees),
// forward speeds, type word and the spreading weights of one direction.
struct Variable {
  std::string name;
  int ntd = 0, nfs = 0;
  // Sized to the most rows before Read, because FNDTRC fills them in place; only the first ntd and
  // nfs entries then count.
  std::vector<float> dirs = std::vector<float>(U(kRsMaxRows)), speeds = std::vector<float>(U(kRsMaxRows));
  Chars<16> type;
  Chars<216> text;
  // Multiplies what Response returns. Response itself leaves it out, so each caller applies it.
  float factor = 1.0f;
  int itype = 0;
  // Spreading of the current direction.
  std::array<char, 16> sprType{};
  // These hold one direction at a time: Weights fills them, and Response and SPDINT read them.
  // Calling Response for another direction without calling Weights first would use the wrong
  // spreading.
  std::vector<int> match, opp;
  std::vector<float> w;

  // The order matters: FNDTRC gives the counts that size the weight arrays, and ACCTRC the type
  // word that RSPTYP turns into itype and factor. False means that the transfer function could not
  // be found or read.
  bool Read(float RHO, float G, float L) {
    int st = 0;
    FNDTRC(name, ntd, dirs, nfs, speeds, st);
    if (st != 0) return false;
    int32_t cpx = 0;
    float dep = 0.0f;
    ACCTRC("GET", name, type.span(), text.span(), 72, cpx, dep, st);
    if (st != 0) return false;
    factor = 1.0f;
    RSPTYP(name, type.view(), RHO, G, L, itype, factor);
    // Two entries for each direction, and at least two when there is none, so that the arrays are
    // never empty: ntd 0 gives 2, ntd 12 gives 24.
    const std::size_t room = 2 * U(std::max(ntd, 1));
    match.assign(room, 0);
    opp.assign(room, 0);
    w.assign(room, 0.0f);
    return true;
  }
  bool Drift() const { return type == "DRIFT-FORCE" || type == "MEAN-DRIFT-FORCE"; }
  bool Weights(float theta, std::string_view spreading) {
    // A long crested sea needs no weights; the arrays keep their earlier content, and Response
    // passes them on together with the word NONE.
    if (spreading == "NONE") return true;
    int st = 0;
    SPRWGT(theta, ntd, dirs, Chars<8>(spreading).view(), sprType, match, opp, w, st);
    return st == 0;
  }
  bool Response(float theta, float froude, std::string_view spectrum, std::string_view spreading, float& r, float& tz) {
    float p = 0.0f;
    int st = 0;
    SIGRSP(name, theta, froude, ntd, dirs, spectrum, Chars<8>(spreading).view(),
           std::string_view(sprType.data(), sprType.size()), w, match, opp, 0, p, tz, r, st);
    return st == 0;
  }
};

std::string TextLine(std::string_view first, std::string_view name, bool shortCrested) {
  std::string l = std::string(first) + std::string(Chars<8>(name).view());
  // Pads to a fixed column so that the sea wording lines up: the longer opening has 24 characters
  // and the name 8, which makes 32 and leaves one blank.
  l.resize(33, ' ');
  l += shortCrested ? "using short crested sea" : "using long crested sea";
  return l;
}

// One long-term computation (CALLTR with a fit, CALLTN without): its inputs
// and the tables it fills direction by direction, with the steps that fill
// them. A step that returns false has met an error (IERR -1).
class LongTermRun {
 public:
  // Keeps views and spans, not copies, of the name, directions and slamming inputs, so the
  // caller's storage must outlive the run. LongTerm meets this by building and running the object
  // in one statement.
  LongTermRun(bool fit, std::string_view name, int ndirs, int islam, int ispred, float rho, float g, float l,
              float vthr, std::span<const float> dirs, std::span<const float> slamc, std::span<const float> zrel)
      : FIT(fit),
        NAME(name),
        NDIR(ndirs),
        ISLAM(islam),
        ISPRED(ispred),
        RHO(rho),
        G(g),
        L(l),
        VTHR(vthr),
        DIRS(dirs),
        SLAMC(slamc),
        ZREL(zrel),
        nrsp(fit ? 10 : 200),
        env(KvLongTermEnvironment()),
        tab(KvLongTermSeaStates()) {}

  void Run(int& IERR);

 private:
  bool ReadLevels();
  bool ReadVariables(int& IERR);
  void Allocate();
  bool SpectrumStatistics(float V);
  void ProbabilityWindow(float& qmin, float& qmax) const;
  void AnnounceDirection(const LtDirection& d, float theta, float V);
  bool AccumulateCells(int k, const LtDirection& d, int iswstd, float theta, std::vector<double>& cellq,
                       std::array<float, 3>& parstd, double& s);
  bool Distribution(int k, float V);
  bool StoreTexts();
  bool StoreFitted(float vStored, const std::array<float, kMaxLevels>& levp, const std::array<float, kMaxLevels>& logq,
                   float xmax);
  int ReturnPeriods(std::array<float, kMaxReturnPeriods>& rp) const;
  bool StoreTabulated(float vStored, const std::array<float, kMaxLevels>& levp, float xmax);

  const bool FIT;
  const std::string_view NAME;
  const int NDIR, ISLAM, ISPRED;
  const float RHO, G, L, VTHR;
  const std::span<const float> DIRS, SLAMC, ZREL;
  // Response levels per direction, and the stride of levsav and qk: direction k starts at nrsp *
  // (k - 1). A fit makes do with 10 levels, while a tabulated curve takes 200.
  const int nrsp;
  const LongTermEnvironment& env;
  LtSeaStateTables& tab;
  // Exponents, not probabilities: a level of 8 stands for an exceedance probability of 1e-8.
  std::array<int32_t, kMaxLevels> lev{};
  int nlev = 0;
  bool slam = false;
  Variable rm, rv;
  float scale = 0.0f;
  int ndir = 0;
  // The tables by direction have ndir + 1 columns; in T, par and xout the extra last one serves
  // all directions together in StoreFitted. rsplev belongs to the direction being computed and is
  // saved to levsav.
  std::vector<float> rsplev, levsav, T, P, par, xout;
  // qlong collects the direction at hand, and qk keeps the finished result of each direction for
  // StoreTabulated.
  std::vector<double> qlong, qk;
  std::vector<int> nit, iswltd;
  std::string lines;
};

// The probability levels (L_T_PROBABILITY), cut at the first one below 1
// and, without a fit, at the levels a row holds.
bool LongTermRun::ReadLevels() {
  {
    int n = 0, ierr = 0;
    settings::kLtProbability.get(kMaxLevels, 1, n, lev, ierr);
    if (ierr < 0) {
      MSGPUT("The probability levels (L_T_PROBABILITY) cannot be read");
      MSGUSE(2);
      return false;
    }
    int kept = 0;
    while (kept < std::min(n, kMaxLevels) && lev[U(kept)] >= 1) ++kept;
    // Clears what follows the first value below 1, so that a later level cannot come back into
    // use: 2, 4, 0, 8 becomes 2, 4, 0, 0 and nlev is 2.
    std::fill(lev.begin() + kept, lev.end(), 0);
  }
  nlev = 0;
  while (nlev < kMaxLevels && lev[U(nlev)] >= 1) ++nlev;
  // StoreTabulated puts the return periods in the slots from kLtRowLevels on, so further levels
  // would run into them. The fitted path stores plain levels and keeps up to kMaxLevels.
  if (!FIT && nlev > kLtRowLevels) {
    MSGPUT("Only the first $ probability levels are used without a Weibull fit");
    MSGINT(kLtRowLevels);
    MSGUSE(1);
    nlev = kLtRowLevels;
  }
  return true;
}

// The transfer functions of the response (and of the relative velocity for
// slamming); false, with IERR as the caller returns it, when there is
// nothing to compute.
bool LongTermRun::ReadVariables(int& IERR) {
  slam = ISLAM >= 1;
  // Slamming works on the two temporary variables that CRELTR makes under these same names; NAME
  // is then the station and serves only for texts and storing.
  rm.name = slam ? "SLAM__RM" : std::string(PaddedTrim(NAME));
  rv.name = "SLAM__RV";
  if (!rm.Read(RHO, G, L) || (slam && !rv.Read(RHO, G, L))) {
    IERR = -1;
    return false;
  }
  // Returns false with IERR still 0, as Run set it: the variable is passed over with a message,
  // and CRELTR goes on with the next one selected.
  if (rm.Drift()) {
    MSGPUT("Cannot create long term response for drift forces");
    MSGUSE(0);
    return false;
  }
  return true;
}

// Needs ndir and nrsp, so Run calls it after ndir is settled. It runs once for all forward speeds;
// Distribution resets the levels, parameters, period and try count of its direction on each pass.
void LongTermRun::Allocate() {
  rsplev.assign(U(nrsp), 0.0f);
  levsav.assign(U(nrsp * (ndir + 1)), 0.0f);
  T.assign(U(ndir + 1), 0.0f);
  P.assign(U(ndir + 1), 0.0f);
  par.assign(U(4 * (ndir + 1)), 0.0f);
  xout.assign(U(10 * (ndir + 1)), 0.0f);
  qlong.assign(U(nrsp), 0.0);
  qk.assign(U(nrsp * (ndir + 1)), 0.0);
  nit.assign(U(ndir + 1), 0);
  iswltd.assign(U(ndir + 1), 0);
}

// First phase: the statistics of every spectrum pair at forward speed V.
bool LongTermRun::SpectrumStatistics(float V) {
  for (int k = 1; k <= ndir; ++k) {
    const LtDirection& d = env.Dirs[U(k - 1)];
    const float theta = DIRS[U(k - 1)];
    // The weights belong to one direction, so they are made before the pairs of that direction are
    // evaluated, and for both variables when slamming.
    if (!rm.Weights(theta, d.Spreading) || (slam && !rv.Weights(theta, d.Spreading))) return false;
    for (int j = 1; j <= static_cast<int>(d.Pairs.size()); ++j) {
      tab.SIG(j, k) = tab.TND(j, k) = 0.0f;
      float r = 0.0f, tz = 0.0f;
      if (!rm.Response(theta, V, d.Pairs[U(j - 1)], d.Spreading, r, tz)) return false;
      tab.SIG(j, k) = rm.factor * r;
      // The period is stored without dimension: with L = 100, G = 9.81 and tz = 10 the factor is
      // about 0.313 and the entry about 3.13. It is stored before the velocity call below, which
      // overwrites tz.
      tab.TND(j, k) = tz * std::sqrt(G / L);
      if (slam) {
        if (!rv.Response(theta, V, d.Pairs[U(j - 1)], d.Spreading, r, tz)) return false;
        tab.SIGV(j, k) = rv.factor * r;
      }
    }
  }
  return true;
}

// The exceedance probabilities between which the response levels are
// searched: around the highest probability level.
void LongTermRun::ProbabilityWindow(float& qmin, float& qmax) const {
  qmax = 0.0f;
  qmin = 0.0f;
  if (nlev > 0) {
    // The window hangs on the last level kept. For level 8 a response is searched between 1e-10
    // and 1e-8, and slamming between 1e-7 and 1e-6. Without levels both ends stay 0 and
    // Distribution does not search.
    const float top = std::pow(10.0f, -static_cast<float>(lev[U(nlev - 1)]));
    qmax = slam ? 100.0f * top : top;
    // Only slamming can get here, through its factor of 100: level 1 would give 10, which is no
    // probability, so the window becomes 0.01 to 0.1.
    if (qmax >= 1.0f) qmax = 0.1f;
    qmin = slam ? qmax / 10.0f : qmax / 100.0f;
  }
}

// The texts of the result and the message naming the direction computed.
void LongTermRun::AnnounceDirection(const LtDirection& d, float theta, float V) {
  const bool shortCrested = d.Spreading != "NONE";
  // Three texts of 72 characters each, which together fill the 216 characters that StoreTexts
  // hands to ACCLTC.
  lines =
      std::string(Chars<72>(TextLine(slam ? "Long term slamming in: " : "Long term response for: ", NAME, shortCrested))
                      .view()) +
      std::string(Chars<72>("-Log(Q)").view()) + std::string(Chars<72>("Long term response").view());
  if (ISPRED == 1) {
    MSGPUT("Speed Reduction is inferred. Wave direction: $$$$F$$$");
    MSGREA(theta);
  } else {
    MSGPUT("Forward speed $$$F$$$$ and wave direction $$$$F$$$");
    MSGREA(V);
    MSGREA(theta);
  }
  MSGUSE(0);
}

// The exceedance rates of the response levels summed over the sea states of
// direction k, each weighted by its probability over its period; s is the
// sum of the weights, parstd the short-term parameters of the last sea state.
bool LongTermRun::AccumulateCells(int k, const LtDirection& d, int iswstd, float theta, std::vector<double>& cellq,
                                  std::array<float, 3>& parstd, double& s) {
  int st = 0;
  for (int c = 1; c <= static_cast<int>(d.Cells.size()); ++c) {
    const LtSeaStateCell& cell = d.Cells[U(c - 1)];
    // Kind 1 has its probability worked out by PRSEAS from the parameters of the direction; for
    // other kinds the cell carries it.
    const float p = d.Kind == 1 ? PRSEAS(k, c, d.ISWSEA, L, d.HLIM, d.V, d.NCOMP, d.W, d.A, d.B, d.K, d.NH, d.HsMax,
                                         d.D, d.EXPO, d.NT)
                                : cell.Prob;
    float period = 0.0f;
    if (ISPRED == 1) {
      float rs = 0.0f, tz = 0.0f;
      // Each sea state gets its own speed from its wave height, so the response is evaluated here
      // and not taken from the first phase. The weights in rm must be those of this direction,
      // which Distribution sees to.
      SPDINT(theta, cell.Hs, std::span<const float>(rm.speeds.data(), U(rm.nfs)), rm.nfs, rm.name, rm.ntd, rm.dirs,
             d.Pairs[U(cell.Pair - 1)], Chars<8>(d.Spreading).view(),
             std::string_view(rm.sprType.data(), rm.sprType.size()), rm.w, rm.match, rm.opp, tz, rs, st);
      if (st != 0) return false;
      // The division by L pairs with the factor of RSPTYP: factor times KvLongTermScale is L, so
      // multiplying by scale when storing gives back the response in its own units.
      parstd = {rs * rm.factor * cell.Hs / L / 2.828427f, tz, 0.0f};
      period = tz;
    } else {
      STDPAR(ISLAM, ISPRED, k, cell.Pair, iswstd, G, VTHR, cell.Hs, L, SLAMC, ZREL, period, parstd);
    }
    // Written as a negated test so that a NaN period is skipped too. Such a cell adds nothing to
    // the rates or to s; this is also how a sea state for which SPDINT finds no speed drops out.
    if (!(period > kEps)) continue;
    bool dropped = false;
    // The cell is gathered apart and added to qlong only when complete, so a cell dropped halfway
    // through the levels leaves no partial sum behind.
    std::fill(cellq.begin(), cellq.end(), 0.0);
    for (int i = 0; i < nrsp; ++i) {
      const float q = CDFSTD(rsplev[U(i)], parstd, iswstd);
      // Negative results are codes: below -4 ends the computation, from there up to -1 (not
      // included) drops the whole cell, and from -1 to 0 leaves this level at 0 for the cell.
      if (q < -4.0f) return false;
      if (q < -1.0f) {
        dropped = true;
        break;
      }
      if (q < 0.0f) continue;
      // Dividing by the period turns a probability per response into a rate: q = 0.5, p = 0.2 and
      // a period of 10 add 0.01 here and 0.02 to s, whose ratio is again 0.5.
      cellq[U(i)] = static_cast<double>(q) * static_cast<double>(p) / static_cast<double>(period);
    }
    if (dropped) continue;
    for (int i = 0; i < nrsp; ++i) qlong[U(i)] += cellq[U(i)];
    s += static_cast<double>(p) / static_cast<double>(period);
  }
  return true;
}

// Second phase: the long-term distribution of direction k, its response
// levels widened until they reach the probability levels (five tries).
bool LongTermRun::Distribution(int k, float V) {
  const LtDirection& d = env.Dirs[U(k - 1)];
  const float theta = DIRS[U(k - 1)];
  // Slamming fixes both the short-term and the long-term distribution type at 2, whatever the
  // environment says for the direction.
  const int iswstd = slam ? 2 : d.ISWSTD;
  iswltd[U(k - 1)] = slam ? 2 : d.ISWLTD;
  P[U(k - 1)] = d.DirProb;
  float qmax = 0.0f, qmin = 0.0f;
  ProbabilityWindow(qmin, qmax);
  AnnounceDirection(d, theta, V);
  // The sea states at their reduced speed need the spreading weights of
  // this direction again (the first phase ends with the last one's).
  if (ISPRED == 1 && !rm.Weights(theta, d.Spreading)) return false;
  nit[U(k - 1)] = 1;
  // Kept across the tries: INIRSP sets the levels with it and CHCKPR receives it when judging
  // them.
  float gm = 1.0f;
  T[U(k - 1)] = 0.0f;
  double s = 0.0;
  float xlimit = 0.0f;
  while (true) {
    // Each try sums again over new levels, so the results of the last try must go first.
    std::fill(qlong.begin(), qlong.end(), 0.0);
    std::fill(levsav.begin() + nrsp * (k - 1), levsav.begin() + nrsp * k, 0.0f);
    std::fill(par.begin() + 4 * (k - 1), par.begin() + 4 * k, 0.0f);
    int st = 0;
    INIRSP(ISLAM, ISPRED, k, iswstd, nrsp, G, d.HsMax, L, gm, VTHR, SLAMC, rsplev, st);
    if (st != 0) return false;
    s = 0.0;
    std::array<float, 3> parstd{};
    std::vector<double> cellq(U(nrsp));
    if (!AccumulateCells(k, d, iswstd, theta, cellq, parstd, s)) return false;
    // No sea state counted. Leaving before the division keeps T at 0, the mark by which
    // StoreTabulated knows a direction without cycles.
    if (s <= kEps) break;
    // Turns the summed rates into exceedance probabilities per response, which is what CHCKPR
    // compares with the window.
    for (double& q : qlong) q /= s;
    // Slamming: the pressure at the threshold velocity, the same for
    // every cell.
    xlimit = slam ? parstd[1] : 0.0f;
    // After the fifth try the levels are taken as they are, without an error; the try count is
    // stored with the row, so the result shows it.
    if (nit[U(k - 1)] >= 5 || nlev == 0) break;
    int irep = 0;
    CHCKPR(rsplev, qlong, nrsp, xlimit, iswltd[U(k - 1)], qmin, qmax, gm, irep, st);
    if (st < 0) return false;
    // Only -1 asks for another try; any other answer accepts the levels.
    if (irep != -1) break;
    ++nit[U(k - 1)];
  }
  // A direction without cycles is no error, so the other directions are still computed.
  if (s <= kEps) return true;
  if (FIT) FITLTD(rsplev, qlong, nrsp, xlimit, iswltd[U(k - 1)], std::span<float, 4>(par.data() + 4 * (k - 1), 4));
  // The mean period over the sea states, weighted by rate: two states of probability 0.5 with
  // periods 10 and 5 give s = 0.15 and T of about 6.67.
  T[U(k - 1)] = static_cast<float>(1.0 / s);
  // rsplev and qlong are used again by the next direction, so the results are copied out to the
  // columns of this one.
  std::copy(rsplev.begin(), rsplev.end(), levsav.begin() + nrsp * (k - 1));
  std::copy(qlong.begin(), qlong.end(), qk.begin() + nrsp * (k - 1));
  return true;
}

// The type and texts of the result, stored once (first speed).
bool LongTermRun::StoreTexts() {
  const Chars<16> ltype(slam ? "SLAMMING" : "RESPONSE");
  Chars<16> t(ltype);
  // lines holds what AnnounceDirection wrote for the last direction, so the crested wording stored
  // for the whole result is that direction's.
  Chars<216> text(lines);
  int st = 0;
  ACCLTC("PUT", NAME, t.span(), text.span(), 72, st);
  return st == 0;
}

// The fitted distribution of each direction, and of all directions together
// where the environment asks for it, at the probability levels.
bool LongTermRun::StoreFitted(float vStored, const std::array<float, kMaxLevels>& levp,
                              const std::array<float, kMaxLevels>& logq, float xmax) {
  int nent = ndir;
  std::array<float, 4> parall{};
  float tall = 0.0f;
  if (env.WholeSet == 1 && ndir >= 1) {
    // The directions are combined under one distribution type, that of the last direction.
    LTDCMB(par, T, P, ndir, xmax, nrsp, iswltd[U(ndir - 1)], parall, tall);
    // No cycles in all directions together: no row for them at all,
    // rather than one that repeats the last direction's values.
    if (tall > kEps) {
      // Index ndir is the extra column. It must be filled before GETRSP, which then treats all
      // directions together as one more entry.
      T[U(ndir)] = tall;
      iswltd[U(ndir)] = iswltd[U(ndir - 1)];
      std::copy(parall.begin(), parall.end(), par.begin() + 4 * ndir);
      nent = ndir + 1;
    }
  }
  // The table serves every forward speed, so the responses of the pass before are cleared.
  std::fill(xout.begin(), xout.end(), 0.0f);
  GETRSP(par, T, nent, logq, nlev, 1, iswltd, scale, xout);
  for (int k = 1; k <= ndir; ++k) {
    const float* pk = par.data() + 4 * (k - 1);
    // Only the first fitted parameter is multiplied by scale; the other three are stored as
    // fitted.
    const std::array<float, 9> p9{scale,       P[U(k - 1)],   static_cast<float>(nit[U(k - 1)]),
                                  T[U(k - 1)], scale * pk[0], pk[1],
                                  pk[2],       pk[3],         static_cast<float>(iswltd[U(k - 1)])};
    int nq = nlev, st = 0;
    PUTLTD(NAME, DIRS[U(k - 1)], vStored, nq, levp, std::span<const float>(xout.data() + 10 * (k - 1), 10), 9, p9, st);
    if (st != 0) return false;
  }
  if (nent == ndir + 1) {
    const std::array<float, 8> p8{scale, 0, 0, tall, scale * parall[0], parall[1], parall[2], parall[3]};
    int nq = nlev, st = 0;
    // Direction 361 lies outside the compass and marks the row for all directions together. Its
    // probability and try count are stored as 0, and it has 8 values, without the distribution
    // type.
    PUTLTD(NAME, 361.0f, vStored, nq, levp, std::span<const float>(xout.data() + 10 * ndir, 10), 8, p8, st);
    if (st != 0) return false;
  }
  return true;
}

// The return periods (RETURN PERIOD) up to the first one not above 0, at
// most as many as probability levels; their count.
int LongTermRun::ReturnPeriods(std::array<float, kMaxReturnPeriods>& rp) const {
  int nrp = 0;
  int n = 0, ierr = 0;
  settings::kReturnPeriod.get(kMaxReturnPeriods, 1, n, rp, ierr);
  // A failed read counts as no return periods, and the levels are still stored.
  if (ierr < 0) n = 0;
  while (nrp < std::min(n, kMaxReturnPeriods) && rp[U(nrp)] > 0.0f) ++nrp;
  // Five return periods with three probability levels leave the first three periods.
  return std::min(nrp, nlev);
}

// Without a fit: the tabulated curve of each direction, at the probability
// levels and the return periods, and of all directions together.
bool LongTermRun::StoreTabulated(float vStored, const std::array<float, kMaxLevels>& levp, float xmax) {
  std::array<float, kMaxReturnPeriods> rp{};
  const int nrp = ReturnPeriods(rp);
  // One row holds both kinds of entry: levels from slot 0 and return periods from slot
  // kLtRowLevels. Unused slots stay 0, and the responses in row follow the same layout.
  std::array<float, kLtRowSlots> qjf{};
  for (int i = 0; i < nlev; ++i) qjf[U(i)] = levp[U(i)];
  for (int m = 0; m < nrp; ++m) qjf[U(kLtRowLevels + m)] = rp[U(m)];
  std::vector<float> xk(U(nrsp * ndir)), yk(U(nrsp * ndir));
  for (int k = 1; k <= ndir; ++k) {
    std::array<float, kLtRowSlots> row{};
    if (T[U(k - 1)] > kEps) {
      // A direction without cycles has no curve: its responses are 0.
      std::vector<float> y, r;
      KvTabulatedCurve(std::span<const float>(levsav.data() + nrsp * (k - 1), U(nrsp)),
                       std::span<const double>(qk.data() + nrsp * (k - 1), U(nrsp)), nrsp, scale, y, r);
      // Room for kLtRowLevels is enough for both lookups, since ReadLevels cuts nlev to that
      // number and ReturnPeriods gives no more than nlev.
      std::vector<float> at(U(kLtRowLevels)), out(U(kLtRowLevels));
      int ierr = 0;
      for (int i = 0; i < nlev; ++i) at[U(i)] = levp[U(i)];
      CURINT(y, r, static_cast<int>(y.size()), at, out, nlev, ierr);
      for (int i = 0; i < nlev; ++i) row[U(i)] = out[U(i)];
      // A return period becomes a level by counting the responses in it: with T = 10 seconds, 20
      // years hold about 6.3e7 responses, so the curve is read at about 7.8. at and out are used
      // again, so the level results are copied to row first.
      for (int m = 0; m < nrp; ++m)
        at[U(m)] = static_cast<float>(-std::log10(static_cast<double>(T[U(k - 1)]) / (rp[U(m)] * kLtSecondsPerYear)));
      CURINT(y, r, static_cast<int>(y.size()), at, out, nrp, ierr);
      for (int m = 0; m < nrp; ++m) row[U(kLtRowLevels + m)] = out[U(m)];
    }
    for (int i = 0; i < nrsp; ++i) {
      const double q = qk[U(nrsp * (k - 1) + i)];
      // Scaled here already, unlike in StoreFitted, which is why LTDCMN below gets xmax times
      // scale and its row is stored without further scaling.
      xk[U(nrsp * (k - 1) + i)] = scale * levsav[U(nrsp * (k - 1) + i)];
      // A probability of 0 has no logarithm; NAN marks the point as having no level.
      yk[U(nrsp * (k - 1) + i)] = q > 0.0 ? static_cast<float>(-std::log10(q)) : NAN;
    }
    const std::array<float, 9> p9{scale, P[U(k - 1)], static_cast<float>(nit[U(k - 1)]),   T[U(k - 1)], 0, 0,
                                  0,     0,           static_cast<float>(iswltd[U(k - 1)])};
    // The full slot count goes in, not nlev, because the return periods stand after a possible gap
    // in the levels.
    int nq = kLtRowSlots, st = 0;
    PUTLTD(NAME, DIRS[U(k - 1)], vStored, nq, qjf, row, 9, p9, st);
    if (st != 0) return false;
  }
  if (env.WholeSet == 1) {
    float tall = 0.0f;
    std::array<float, kLtRowSlots> row{};
    LTDCMN(xk, yk, T, P, ndir, scale * xmax, nrsp, levp, rp, nlev, tall, row);
    // As with a fit, a combined row is stored only when there are cycles, here with zeros for the
    // fit parameters.
    if (tall > kEps) {
      const std::array<float, 8> p8{scale, 0, 0, tall, 0, 0, 0, 0};
      int nq = kLtRowSlots, st = 0;
      PUTLTD(NAME, 361.0f, vStored, nq, qjf, row, 8, p8, st);
      if (st != 0) return false;
    }
  }
  return true;
}

void LongTermRun::Run(int& IERR) {
  IERR = 0;
  // Every computation starts from empty tables.
  tab.Clear();
  KvForgetSeaStateProbabilities();
  if (!ReadLevels()) {
    IERR = -1;
    return;
  }
  // IERR is already right here: -1 when a variable cannot be read, 0 when it is passed over.
  if (!ReadVariables(IERR)) return;
  const int itype = slam ? 0 : rm.itype;
  scale = KvLongTermScale(itype, RHO, G, L);
  // The smallest of the three counts, so that neither the environment nor the direction list is
  // indexed past its end.
  ndir = std::min({NDIR, static_cast<int>(env.Dirs.size()), static_cast<int>(DIRS.size())});
  // With speed reduction each sea state finds its own speed, so one pass covers them all and is
  // stored under speed 0. Without forward speeds there is no pass and nothing is stored.
  const int passes = ISPRED == 1 ? std::min(rm.nfs, 1) : rm.nfs;
  Allocate();
  for (int pass = 0; pass < passes; ++pass) {
    const float V = rm.speeds[U(pass)];
    const float vStored = ISPRED == 1 ? 0.0f : V;
    bool ok = SpectrumStatistics(V);
    // The statistics of all directions must be ready before the first distribution; the first
    // failure stops the loop.
    for (int k = 1; ok && k <= ndir; ++k) ok = Distribution(k, V);
    // Third phase: the results.
    if (ok && pass == 0) ok = StoreTexts();
    if (!ok) {
      IERR = -1;
      return;
    }
    std::array<float, kMaxLevels> levp{}, logq{};
    for (int i = 0; i < nlev; ++i) {
      levp[U(i)] = static_cast<float>(lev[U(i)]);
      // The natural logarithm of the probability: level 8 gives about -18.42, the logarithm of
      // 1e-8.
      logq[U(i)] = -2.302585f * levp[U(i)];
    }
    float xmax = 0.0f;
    // Reads the last response level of each direction. A direction without cycles holds zeros and
    // does not raise the maximum.
    for (int k = 1; k <= ndir; ++k) xmax = std::max(xmax, levsav[U(nrsp * k - 1)]);
    if (!(FIT ? StoreFitted(vStored, levp, logq, xmax) : StoreTabulated(vStored, levp, xmax))) {
      IERR = -1;
      return;
    }
  }
}

// Shared by CALLTR (FIT) and CALLTN.
void LongTerm(bool FIT, std::string_view NAME, int NDIR, int ISLAM, int ISPRED, float RHO, float G, float L, float VTHR,
              std::span<const float> DIRS, std::span<const float> SLAMC, std::span<const float> ZREL, int& IERR) {
  LongTermRun(FIT, NAME, NDIR, ISLAM, ISPRED, RHO, G, L, VTHR, DIRS, SLAMC, ZREL).Run(IERR);
}

}  // namespace

// FACTOR and KvLongTermScale belong together: for each type from 1 to 9 their product is L. Type
// 5, for example, has L / G here and G there. A change to one needs the same change in the other,
// or stored responses come out in wrong units.
void RSPTYP(std::string_view NAME, std::string_view TYPE, float RHO, float G, float L, int& ITYPE, float& FACTOR) {
  const float a = L / 6.5f;
  const std::string_view t = PaddedTrim(TYPE), n = PaddedTrim(NAME);
  if (t == "EXCITATION-FORCE" || t == "SECTIONAL-FORCE") {
    const char last = n.empty() ? ' ' : n.back();
    // The component is read from the last character of the name: a 2 gives type 6, a 5 gives type
    // 7, and a name that ends in no digit counts as 0, hence type 6.
    const int digit = last >= '0' && last <= '9' ? last - '0' : 0;
    if (digit <= 3) {
      ITYPE = 6;
      FACTOR = L / (RHO * a * L * L);
    } else {
      ITYPE = 7;
      FACTOR = L / (RHO * a * L * L * L);
    }
  } else if (t == "RIGID-MOTION") {
    // The other rigid motions are rotations, which have no length to divide out: their factor is L
    // and their scale 1.
    if (n == "SURGE" || n == "SWAY" || n == "HEAVE") {
      ITYPE = 1;
      FACTOR = 1.0f;
    } else {
      ITYPE = 2;
      FACTOR = L;
    }
  } else if (t == "RES-VAR-DISP") {
    ITYPE = 1;
    FACTOR = 1.0f;
  } else if (t == "RES-VAR-VELOCITY") {
    ITYPE = 4;
    FACTOR = L / std::sqrt(G * L);
  } else if (t == "RES-VAR-ACCEL") {
    ITYPE = 5;
    FACTOR = L / G;
  } else if (t == "PANEL-PRESSURE") {
    ITYPE = 8;
    FACTOR = 1.0f;
  } else if (t == "SEA-SURFACE-ELEV") {
    ITYPE = 9;
    FACTOR = 1.0f;
  } else {
    // "GENERAL-RESPONSE", the other combinations, and a type word of no
    // known kind: a general response in its own units.
    ITYPE = 3;
    FACTOR = L;
  }
}

float KvLongTermScale(int ITYPE, float RHO, float G, float L) {
  const float a = L / 6.5f;
  switch (ITYPE) {
    // RSPTYP never gives type 0; Run passes it for slamming, in place of the type of the relative
    // motion.
    case 0: return 10000.0f * G;
    case 1:
    case 8:
    case 9: return L;
    case 2:
    case 3: return 1.0f;
    case 4: return std::sqrt(L * G);
    case 5: return G;
    case 6: return RHO * a * L * L;
    case 7: return RHO * a * L * L * L;
    default: return 1.0f;
  }
}

void SPDINT(float DIR, float HS, std::span<const float> SPEEDS, int NFS, std::string_view NAME, int NTD,
            std::span<const float> TDIRS, std::string_view SPECTRUM, std::string_view SPREAD, std::string_view SPRTYPE,
            std::span<const float> W, std::span<const int> MATCH, std::span<const int> OPP, float& TZ, float& RS,
            int& IERR) {
  IERR = 0;
  TZ = RS = 0.0f;
  float f1 = 0.0f, f2 = 0.0f, w = 0.0f;
  int flag = 0, st = 0;
  FNDSPR(DIR, HS, SPEEDS, NFS, f1, f2, w, flag, st);
  // No speed to use for this sea state: TZ and RS stay 0 with IERR 0, and the caller skips the
  // cell because its period is 0.
  if (flag != 0) return;
  float p = 0.0f, tz1 = 0.0f, r1 = 0.0f;
  SIGRSP(NAME, DIR, f1, NTD, TDIRS, SPECTRUM, SPREAD, SPRTYPE, W, MATCH, OPP, 0, p, tz1, r1, st);
  if (st != 0) {
    IERR = -1;
    return;
  }
  // Starting from the first speed's values makes the interpolation return them unchanged when the
  // second evaluation is not needed.
  float tz2 = tz1, r2 = r1;
  if (f2 != f1 && w != 0.0f) {
    SIGRSP(NAME, DIR, f2, NTD, TDIRS, SPECTRUM, SPREAD, SPRTYPE, W, MATCH, OPP, 0, p, tz2, r2, st);
    if (st != 0) {
      IERR = -1;
      return;
    }
  }
  // Linear between the two speeds: responses 2 and 3 with w = 0.25 give 2.25.
  RS = r1 + w * (r2 - r1);
  TZ = tz1 + w * (tz2 - tz1);
}

void CALLTR(std::string_view NAME, int NDIR, int ISLAM, int ISPRED, float RHO, float G, float L, float VTHR,
            std::span<const float> DIRS, std::span<const float> SLAMC, std::span<const float> ZREL, int& IERR) {
  LongTerm(true, NAME, NDIR, ISLAM, ISPRED, RHO, G, L, VTHR, DIRS, SLAMC, ZREL, IERR);
}

void CALLTN(std::string_view NAME, int NDIR, int ISLAM, int ISPRED, float RHO, float G, float L, float VTHR,
            std::span<const float> DIRS, std::span<const float> SLAMC, std::span<const float> ZREL, int& IERR) {
  LongTerm(false, NAME, NDIR, ISLAM, ISPRED, RHO, G, L, VTHR, DIRS, SLAMC, ZREL, IERR);
}

void CRELTR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // Only the first three letters count, in this exact case; any other action is treated as a
  // change, which requires an existing result.
  const bool create = PaddedTrim(ACTION).substr(0, 3) == "Cre";
  const std::vector<std::string> motions{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
  // The fallback of 1 keeps the divisions by L defined when no length is stored.
  const float L = DataSetReal(settings::kCharLengths.key, respstat::CurrentDir(), 1.0f);
  const float rho = respstat::RealSetting(settings::kWaterDensity.key, 1.025f);
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const float tolTz = respstat::RealSetting(settings::kToleranceTz.key, 0.01f);
  // DEFINE SPEED-REDUCTION stores a logical (-1 on, 0 off); any value but 0
  // switches the reduced speeds on.
  const int ispred = FirstInt(settings::kSpeedReduct.key) != 0 ? 1 : 0;
  Chars<20> kind;
  int st = 0;
  XSGALT("LTRTyp", kind.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  const std::string_view k = kind.trimmed();
  // Any kind other than the two response words is taken as slamming.
  const bool weibull = k == "Response Variable", noFit = k == "No Weibull-fit", slamming = !weibull && !noFit;
  std::vector<float> dirs(U(kMaxSelected));
  int32_t ndir = 0;
  XSGRVC(weibull ? "WavDi1" : noFit ? "WavDi1NW" : "WavDi2", dirs, kMaxSelected, ndir, st);
  if (st != 0 || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::vector<std::string> stats;
  std::vector<float> par3;
  // Comes before the computations, which take their directions and sea states from the
  // environment; its stats and par3 results are not used here.
  ESTENV(1, ndir, dirs, tolTz, g, L, stats, par3, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  std::array<float, 1> slamc{0.0f}, zrel{0.0f};
  if (!slamming) {
    std::vector<char> names(U(kMaxSelected) * 8, ' ');
    int32_t nres = 0;
    XSGTVC(weibull ? "ResNam" : "ResNamNW", names, kMaxSelected, nres, st, 8);
    if (st != 0 || nres < 1) {
      MSGPUT("No response variable is selected.");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    for (int i = 0; i < nres; ++i) {
      // The names lie end to end in fields of 8 characters, so name i starts at 8 * i and keeps
      // its padding.
      const std::string name(names.data() + U(i) * 8, 8);
      const bool exists = ZUEXIS("LTC.NAM", "", name);
      if (create && exists) {
        MSGPUT("Long term response already exist for $$$$$$$$ ");
        MSGPUT("It can be modified by use of the CHANGE command");
        MSGCHR(name);
        MSGUSE(2);
        // Passes over this variable only; STATUS stays 0 and the rest of the selection is still
        // computed.
        continue;
      }
      if (!create && !exists) {
        MSGPUT("Long term response does not exist for $$$$$$$$ ");
        MSGPUT("It can be created by use of the CREATE command");
        MSGCHR(name);
        MSGUSE(2);
        continue;
      }
      // The old result goes before the new one is computed, so a failed change leaves the variable
      // without its former result.
      if (exists) RSDELF(name, "RESPONSE", st);
      MSGPUT("Creating long term response for variable $$$$$$$$ ");
      MSGCHR(name);
      MSGUSE(0);
      int ierr = 0;
      (noFit ? CALLTN : CALLTR)(name, ndir, 0, ispred, rho, g, L, 0.0f, dirs, slamc, zrel, ierr);
      if (ierr != 0) {
        STATUS = 1;
        return;
      }
    }
  } else {
    Chars<8> station;
    XSGTXT("PoiNam", station.span(), st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    const bool exists = ZUEXIS("LTC.NAM", "", station.view());
    if (create && exists) {
      MSGPUT("Long term slamming already exist in $$$$$$$$ ");
      MSGPUT("It can be modified by use of the CHANGE command");
      MSGCHR(station.view());
      MSGUSE(2);
      // Slamming handles a single station, so unlike in the loop over variables a refusal ends the
      // command.
      STATUS = 1;
      return;
    }
    if (!create && !exists) {
      MSGPUT("Long term slamming does not exist in $$$$$$$$ ");
      MSGPUT("It can be created by use of the CREATE command");
      MSGCHR(station.view());
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    if (exists) RSDELF(station.view(), "SLAMMING", st);
    float vthr = 0.0f;
    XSGREA("Slam", slamc[0], st);
    int st2 = 0;
    XSGREA("Thres", vthr, st2);
    if (st != 0 || st2 != 0) {
      STATUS = 1;
      return;
    }
    // Temporary variables of an earlier failed run are made again.
    for (const char* t : {"SLAM__RM", "SLAM__RV"}) {
      if (ZUEXIS("TRC.NAM", "", t)) RSDELF(t, "RES-VAR", st);
    }
    float z = 0.0f;
    RSPNTM("SLAM__RM", "Internal relative motion in point:" + std::string(station.trimmed()), station.view(), motions,
           2, 2, 3, true, z, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    // Slamming thresholds are given relative to the length, with the sign turned: z = -5 and L =
    // 100 give 0.05.
    zrel[0] = -z / L;
    // Set before the computation, so the value stays even if CALLTR then fails.
    SlammingThreshold() = zrel[0];
    float z2 = 0.0f;
    RSPNTM("SLAM__RV", "Internal relative velocity in point:" + std::string(station.trimmed()), station.view(), motions,
           3, 2, 3, true, z2, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    MSGPUT("Creating long term slamming in station $$$$$$$$ ");
    MSGCHR(station.view());
    MSGUSE(0);
    int ierr = 0;
    // Passes 0 for the speed reduction whatever the setting, so slamming is computed at each
    // forward speed of the variable.
    CALLTR(station.view(), ndir, 1, 0, rho, g, L, vthr, dirs, slamc, zrel, ierr);
    if (ierr != 0) {
      STATUS = 1;
      return;
    }
    // Reached only after success; a failed run leaves the temporary variables in place, and the
    // loop above removes them next time.
    RSDELF("SLAM__RM", "RES-VAR", st);
    RSDELF("SLAM__RV", "RES-VAR", st);
  }
  KvDeleteLongTermSpectra();
}

// Gives 0 as long as no slamming computation has set a threshold for the open model.
float KvLastSlammingThreshold() { return SlammingThreshold(); }

// Enters CRELTR in the table of computations and lets the related modules enter theirs, so one
// call installs the whole group.
void RsInstallLongTerm(RsComputations& c) {
  c.CRELTR = CRELTR;
  RsInstallSpeedReduction(c);
  RsInstallLongTermFatigue(c);
  RsInstallWorkability(c);
}

}  // namespace korvel
