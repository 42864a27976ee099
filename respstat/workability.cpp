// Workability analyses of response variables against allowable levels.
#include "respstat/workability.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/longterm_env.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Bounds each of the three lists read from the dialog: variables, allowable levels and wave
// directions. The name buffer is sized from it at 72 characters a name, so raising it costs 72
// bytes per extra entry there.
constexpr int kMaxSelected = 10000;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Reads one entry of a stored list, the one numbered DIR. Numbers below 1 read entry 1, and a
// failed or empty read gives FALLBACK.
float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

}  // namespace

// Each pass of the main loop judges one variable in all directions and stores its shares; the
// flags gathered on the way give the combined shares at the end. STATS and PAR3 must hold an entry
// for each direction analysed, since both are indexed up to that count without a check.
void WORKAN(std::string_view NAME, std::string_view TEXT, const std::vector<std::string>& NAMES,
            const std::vector<float>& ALLOW, int N, std::span<const float> DIRS, const std::vector<std::string>& STATS,
            const std::vector<float>& PAR3, int& STATUS) {
  STATUS = 0;
  // Surplus names or levels are ignored. With no complete pair the routine returns with STATUS 0
  // and stores nothing.
  const int nvar = static_cast<int>(std::min(NAMES.size(), ALLOW.size()));
  if (nvar < 1) return;
  std::vector<float> tdirs(U(kRsMaxRows)), speeds(U(kRsMaxRows));
  int ntd = kRsMaxRows, nfs = kRsMaxRows, st = 0;
  FNDTRC(NAMES[0], ntd, tdirs, nfs, speeds, st);
  if (st != 0 || nfs < 1) {
    // Reported by the lookup: nothing can be analysed, which is a failure.
    STATUS = -1;
    return;
  }
  // The first speed of the first variable serves for all variables. The test on nfs above guards
  // this read.
  const float V = speeds[0];
  const LongTermEnvironment& env = KvLongTermEnvironment();
  // The smallest of the three counts keeps every later index inside both the environment's
  // directions and DIRS.
  const int ndir = std::min({N, static_cast<int>(env.Dirs.size()), static_cast<int>(DIRS.size())});
  // One flag per direction and sea-state cell, shared by all variables. It starts at 1, and the
  // first variable to exceed its level clears it for good.
  std::vector<std::vector<char>> workable(U(ndir));
  for (int d = 0; d < ndir; ++d) workable[U(d)].assign(env.Dirs[U(d)].Cells.size(), 1);
  std::vector<float> W(U(ndir));
  for (int v = 0; v < nvar; ++v) {
    const std::string& name = NAMES[U(v)];
    Chars<16> type;
    Chars<216> text;
    int32_t cpx = 0;
    float dep = 0.0f;
    ACCTRC("GET", name, type.span(), text.span(), 72, cpx, dep, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    if (type == "DRIFT-FORCE" || type == "MEAN-DRIFT-FORCE") {
      MSGPUT("Cannot included drift forces in a workability analysis");
      MSGUSE(0);
      STATUS = -1;
      return;
    }
    MSGPUT("Response variable $$$$$$$$ is analysed");
    MSGCHR(name);
    MSGUSE(0);
    std::vector<float> vd(U(kRsMaxRows)), vf(U(kRsMaxRows));
    int nvd = kRsMaxRows, nvf = kRsMaxRows;
    FNDTRC(name, nvd, vd, nvf, vf, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    std::array<char, 16> sprType{};
    const std::size_t room = 2 * U(std::max(nvd, 1));
    std::vector<int> match(room), opp(room);
    std::vector<float> w(room);
    const float allow = ALLOW[U(v)];
    for (int d = 0; d < ndir; ++d) {
      const LtDirection& dir = env.Dirs[U(d)];
      const float theta = DIRS[U(d)];
      if (dir.Spreading != "NONE") {
        SPRWGT(theta, nvd, vd, Chars<8>(dir.Spreading).view(), sprType, match, opp, w, st);
        if (st != 0) {
          STATUS = -1;
          return;
        }
      }
      // The response is computed once per entry of Pairs, and the cells below scale it by their
      // own wave height. Many cells can thus share one costly SIGRSP call.
      std::vector<float> R(dir.Pairs.size());
      for (std::size_t k = 0; k < dir.Pairs.size(); ++k) {
        float p = 0.0f, tr = 0.0f;
        SIGRSP(name, theta, V, nvd, vd, dir.Pairs[k], Chars<8>(dir.Spreading).view(),
               std::string_view(sprType.data(), sprType.size()), w, match, opp, 0, p, tr, R[k], st);
        if (st != 0) {
          STATUS = -1;
          return;
        }
      }
      // W is reused for every variable, so each direction's sum must restart from zero.
      W[U(d)] = 0.0f;
      for (std::size_t c = 0; c < dir.Cells.size(); ++c) {
        const LtSeaStateCell& cell = dir.Cells[c];
        // Pair counts from 1. With R = 1.5 and a level of 4.5, a cell of Hs 3 gives 4.5 and adds
        // its probability, while Hs 4 gives 6.0 and clears the cell's flag.
        const float r = cell.Hs * R[U(cell.Pair - 1)];
        // A response equal to the level is workable.
        if (r > allow) {
          workable[U(d)][c] = 0;
        } else {
          W[U(d)] += cell.Prob;
        }
      }
    }
    // The analysis record is written once, ahead of the first PUTWAD. It waits until the first
    // variable has been computed, so a failure there leaves no record behind.
    if (v == 0) {
      Chars<72> t(TEXT);
      std::string sca;
      // The statistic names go over as one string in steps of eight characters, so three
      // directions make 24.
      for (int d = 0; d < ndir; ++d) sca += std::string(Chars<8>(STATS[U(d)]).view());
      std::vector<float> dirs(DIRS.begin(), DIRS.begin() + ndir), occ(PAR3.begin(), PAR3.begin() + ndir);
      int n = ndir;
      ACCWAC("PUT", NAME, t.span(), n, dirs, std::span<char>(sca), occ, st);
      if (st != 0) {
        STATUS = -1;
        return;
      }
    }
    int n = ndir;
    PUTWAD(NAME, name, allow, n, W, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
  }
  // The combined share cannot be derived from the single ones. Take cells of probability 0.5, 0.3
  // and 0.2: if one variable fails the third and another the second, their shares are 0.8 and 0.7,
  // but the combined share is 0.5. A single variable gets no combined record, as it would repeat
  // its own.
  if (nvar > 1) {
    for (int d = 0; d < ndir; ++d) {
      W[U(d)] = 0.0f;
      for (std::size_t c = 0; c < env.Dirs[U(d)].Cells.size(); ++c) {
        if (workable[U(d)][c]) W[U(d)] += env.Dirs[U(d)].Cells[c].Prob;
      }
    }
    int n = ndir;
    // The record carries the last variable's level, although each cell was judged against every
    // variable's own.
    PUTWAD(NAME, "WAA_COMB", ALLOW[U(nvar - 1)], n, W, st);
    if (st != 0) STATUS = -1;
  }
}

// Checks the dialog's input before any computing starts, and turns every failure, including the -1
// of WORKAN, into STATUS 1.
void CREWOR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  (void)ACTION;
  const float L = DataSetReal(settings::kCharLengths.key, respstat::CurrentDir(), 1.0f);
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const float tolTz = respstat::RealSetting(settings::kToleranceTz.key, 0.01f);
  Chars<8> name;
  Chars<72> descr;
  int st = 0, s2 = 0;
  XSGTXT("Name", name.span(), st);
  XSGTXT("Descr", descr.span(), s2);
  if (st != 0 || s2 != 0) {
    STATUS = 1;
    return;
  }
  // Names lie end to end in blocks of 72 characters, so the third starts at offset 144.
  std::vector<char> all(U(kMaxSelected) * 72, ' ');
  int32_t nres = 0;
  XSGTVC("Resp", all, kMaxSelected, nres, st, 72);
  if (st != 0 || nres < 1) {
    MSGPUT("No response variables specified");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::vector<std::string> names;
  for (int i = 0; i < nres; ++i) {
    std::string n(PaddedTrim(std::string_view(all.data() + U(i) * 72, 72)));
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // have.
    for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // One unknown name ends the whole command, unlike a surplus level, which is only skipped
    // further down.
    if (!ZUEXIS("TRC.NAM", "", Chars<8>(n).view())) {
      MSGPUT("Response variable $$$$$$$$ does not exist");
      MSGPUT("Combination terminated");
      MSGCHR(n);
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    names.push_back(std::string(Chars<8>(n).view()));
  }
  std::vector<float> allow(U(kMaxSelected));
  int32_t nallow = 0;
  XSGRVC("Allow", allow, kMaxSelected, nallow, st);
  // A failed read counts as no levels, so the command ends at the empty-list message below.
  if (st != 0) nallow = 0;
  std::vector<float> dirs(U(kMaxSelected));
  int32_t ndir = 0;
  XSGRVC("WavDir", dirs, kMaxSelected, ndir, st);
  if (st != 0 || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // The levels read give the number of variables; a level without a name
  // is a missing variable, and a name without a level is not analysed.
  std::vector<std::string> vars;
  std::vector<float> levels;
  for (int i = 0; i < nallow; ++i) {
    if (U(i) >= names.size()) {
      MSGPUT("Response variable $$$$$$$$ does not exist");
      MSGPUT("This is skipped in the workability analysis");
      MSGCHR("");
      MSGUSE(2);
      continue;
    }
    // Name and level are appended together because WORKAN matches them by position.
    vars.push_back(names[U(i)]);
    levels.push_back(allow[U(i)]);
  }
  if (vars.empty()) {
    MSGPUT("No response variable specified exists.");
    MSGPUT("Workability analysis is terminated.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::vector<std::string> stats;
  std::vector<float> par3;
  // Must precede WORKAN, which takes the statistics and third parameters returned here.
  ESTENV(2, ndir, dirs, tolTz, g, L, stats, par3, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  WORKAN(name.view(), descr.view(), vars, levels, ndir, dirs, stats, par3, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  KvDeleteLongTermSpectra();
}

void RsInstallWorkability(RsComputations& c) { c.CREWOR = CREWOR; }

}  // namespace korvel
