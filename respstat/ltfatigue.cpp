// Long-term fatigue damage of response variables.
#include "respstat/ltfatigue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "envfat/funtab.h"
#include "envfat/sncurve.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/gamma.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/longterm.h"
#include "respstat/longterm_env.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Computes the long-term fatigue damage of the selected response variables and stores it by speed,
// direction and sea state. CRELTF reads the dialog's selections, has ESTENV prepare the sea
// states, and calls LTFATG for one variable after another until one fails. LTFATG fetches the S-N
// curve, turns the response in each sea-state cell into a stress-range scale and a cycle rate, and
// passes these to WEIDAM for the closed-form damage. The environment is not an argument but comes
// from KvLongTermEnvironment, so ESTENV has to run before LTFATG. Cells are weighted by their
// probability within a direction, and directions by theirs within a speed.
constexpr int kMaxSelected = 10000;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Gives the fallback when the read reports a negative status or delivers no value, so the caller
// needs no error path. A directory number below 1 is read as 1.
float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

// The word must have exactly three letters, since it is compared with the first three of the
// trimmed option: "Aligned" gives "Ali".
bool Begins(std::string_view option, std::string_view word) { return PaddedTrim(option).substr(0, 3) == word; }

// q^m / 10^logA in single precision, as the closed forms take it.
float Ratio(float q, float m, float logA) { return std::exp(m * std::log(q) - 2.3025851f * logA); }

}  // namespace

void WEIDAM(float Q, float H, float NU0, std::span<const float> SN, std::string_view OPT1, std::string_view OPT2,
            float& DAMAGE, int& STATUS) {
  STATUS = 0;
  DAMAGE = 0.0f;
  // No stress means zero damage with STATUS 0. The test has to precede the formulas, which take
  // the logarithm of Q and divide by it.
  if (Q <= 0.0f || SN.size() < 8) return;
  const float m0 = SN[0], s0 = SN[1], la0 = SN[3], m1 = SN[4], la1 = SN[7];
  // The mean of range^m over a Weibull distribution is Q^m times Gamma(1 + m/H). With m0 = 3 and H
  // = 2, a0 is 2.5 and the gamma function about 1.329.
  const double a0 = 1.0 + static_cast<double>(m0) / H;
  if (Begins(OPT1, "Ali") && Begins(OPT2, "Ali")) {
    DAMAGE = static_cast<float>(static_cast<double>(NU0) * Ratio(Q, m0, la0) * DGAMMA(a0));
    return;
  }
  // The third segment never enters the damage, so the first option alone
  // chooses the formula (also when neither option is "Aligned").
  const float x = std::pow(s0 / Q, H);
  // DGAMIC is the upper incomplete gamma function, so this is the part of the integral from ranges
  // above S0. With S0 = 50, Q = 100 and H = 2, x is 0.25.
  const double upper0 = DGAMIC(a0, x);
  if (Begins(OPT1, "Hor")) {
    DAMAGE = static_cast<float>(static_cast<double>(NU0) * Ratio(Q, m0, la0) * upper0);
    return;
  }
  const double a1 = 1.0 + static_cast<double>(m1) / H;
  // Ranges below S0 follow the second slope. The complete function less its upper part at the same
  // x leaves just these, so no range is counted twice.
  const double lower1 = DGAMMA(a1) - DGAMIC(a1, x);
  DAMAGE = static_cast<float>(static_cast<double>(NU0) *
                              (Ratio(Q, m0, la0) * upper0 + static_cast<double>(Ratio(Q, m1, la1)) * lower1));
}

void LTFATG(std::string_view TEXT, std::string_view NAME, std::string_view SNC, int N, std::span<const float> DIRS,
            const std::vector<std::string>& STATS, int ISPRED, int& STATUS) {
  STATUS = 0;
  const float tolTz = respstat::RealSetting(settings::kToleranceTz.key, 0.01f);
  std::array<float, 10> sn{};
  std::string opt(40, ' ');
  {
    const ScopedDirectory common(1);
    Chars<72> typ, txt;
    std::array<float, 3> thi{};
    int npar = 10, st = 0;
    ZUGSNC(SNC, typ.span(), txt.span(), std::span<char>(opt), sn, npar, thi, st);
    if (st != 0) {
      STATUS = st;
      return;
    }
  }
  const std::string_view opt1 = std::string_view(opt).substr(0, 20), opt2 = std::string_view(opt).substr(20, 20);
  std::vector<float> tdirs(U(kRsMaxRows)), speeds(U(kRsMaxRows));
  int ntd = kRsMaxRows, nfs = kRsMaxRows, st = 0;
  FNDTRC(NAME, ntd, tdirs, nfs, speeds, st);
  if (st != 0) {
    // Reported by the lookup; after a CHANGE the old result is gone, so
    // this is a failure, not a success.
    STATUS = -1;
    return;
  }
  const LongTermEnvironment& env = KvLongTermEnvironment();
  // STATS is indexed by the same d but does not limit ndir, so it must hold at least this many
  // entries.
  const int ndir = std::min({N, static_cast<int>(env.Dirs.size()), static_cast<int>(DIRS.size())});
  // For ISPRED 1 a single pass is enough, as SPDINT is given the whole list of speeds for each
  // cell; V is then the first speed.
  const int passes = ISPRED == 1 ? std::min(nfs, 1) : nfs;
  std::vector<float> tdm(U(std::max(passes, 0)), 0.0f);
  std::array<char, 16> sprType{};
  const std::size_t room = 2 * U(std::max(ntd, 1));
  std::vector<int> match(room), opp(room);
  std::vector<float> w(room);
  for (int f = 0; f < passes; ++f) {
    const float V = speeds[U(f)];
    Chars<16> type;
    Chars<216> ttext;
    int32_t cpx = 0;
    float dep = 0.0f;
    ACCTRC("GET", NAME, type.span(), ttext.span(), 72, cpx, dep, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    if (type == "DRIFT-FORCE" || type == "MEAN-DRIFT-FORCE") {
      MSGPUT("Cannot include drift forces in a fatigue analysis");
      MSGUSE(0);
      STATUS = -1;
      return;
    }
    MSGPUT("Response variable $$$$$$$$ is analysed");
    MSGCHR(NAME);
    MSGUSE(0);
    int none = 0;
    ACCFAC("TDM", NAME, TEXT, SNC, none, {}, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    for (int d = 1; d <= ndir; ++d) {
      const LtDirection& dir = env.Dirs[U(d - 1)];
      const float theta = DIRS[U(d - 1)];
      if (dir.Spreading != "NONE") {
        SPRWGT(theta, ntd, tdirs, Chars<8>(dir.Spreading).view(), sprType, match, opp, w, st);
        if (st != 0) {
          STATUS = -1;
          return;
        }
      }
      // The response of each spectrum, once for all its cells.
      const int np = static_cast<int>(dir.Pairs.size());
      std::vector<float> rs(U(np)), tr(U(np)), period(U(np));
      for (int k = 0; k < np; ++k) {
        float p = 0.0f;
        SIGRSP(NAME, theta, V, ntd, tdirs, dir.Pairs[U(k)], Chars<8>(dir.Spreading).view(),
               std::string_view(sprType.data(), sprType.size()), w, match, opp, 0, p, tr[U(k)], rs[U(k)], st);
        if (st != 0) {
          STATUS = -1;
          return;
        }
        period[U(k)] = p;
      }
      const int nc = static_cast<int>(dir.Cells.size());
      std::vector<float> hs(U(nc)), tz(U(nc)), prob(U(nc)), pdm(U(nc));
      double sum = 0.0;
      for (int c = 0; c < nc; ++c) {
        const LtSeaStateCell& cell = dir.Cells[U(c)];
        // Cell.Pair counts from 1 and must lie within dir.Pairs; several cells may share one
        // spectrum's response.
        const std::size_t k = U(cell.Pair - 1);
        float r = rs[k], t = tr[k];
        if (ISPRED == 1) {
          // With speed reduction the response depends on the cell's Hs, so r and t are found anew
          // here. The period stored with the cell is still the one from SIGRSP.
          SPDINT(theta, cell.Hs, std::span<const float>(speeds.data(), U(nfs)), nfs, NAME, ntd, tdirs, dir.Pairs[k],
                 Chars<8>(dir.Spreading).view(), std::string_view(sprType.data(), sprType.size()), w, match, opp, t, r,
                 st);
          if (st != 0) {
            STATUS = -1;
            return;
          }
        }
        // Shape 2 makes the Weibull distribution a Rayleigh one, whose scale is the response times
        // Hs over the square root of 2: r = 20 and Hs = 3 give about 42.4.
        const float q = r * 0.70710677f * cell.Hs;
        // A period below the tolerance gives rate 0, and so no damage, instead of a division by
        // nearly zero.
        const float nu0 = t < tolTz ? 0.0f : 1.0f / t;
        float dmg = 0.0f;
        WEIDAM(q, 2.0f, nu0, sn, opt1, opt2, dmg, st);
        hs[U(c)] = cell.Hs;
        tz[U(c)] = period[k];
        prob[U(c)] = cell.Prob;
        pdm[U(c)] = dmg * cell.Prob;
        sum += static_cast<double>(pdm[U(c)]);
      }
      const float dd = static_cast<float>(sum);
      PUTFAD(NAME, theta, V, STATS[U(d - 1)], dir.DirProb, dd, nc, hs, tz, prob, pdm, st);
      if (st != 0) {
        STATUS = -1;
        return;
      }
      // The sum over cells already holds their probabilities, so just the direction's is applied:
      // dd = 2e-9 at probability 0.25 adds 5e-10.
      tdm[U(f)] += dd * dir.DirProb;
    }
  }
  int n = passes;
  ACCFAC("PUT", NAME, TEXT, SNC, n, tdm, st);
  if (st != 0) STATUS = -1;
}

void CRELTF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const bool create = PaddedTrim(ACTION).substr(0, 3) == "Cre";
  const ScopedDirectory kept;
  const float L = DataSetReal(settings::kCharLengths.key, respstat::CurrentDir(), 1.0f);
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const float tolTz = respstat::RealSetting(settings::kToleranceTz.key, 0.01f);
  std::array<int32_t, 1> spd{0};
  {
    int n = 1, ierr = 0;
    // The logical of DEFINE SPEED-REDUCTION: -1 on, 0 off.
    settings::kSpeedReduct.get(1, 1, n, spd, ierr);
  }
  std::vector<float> dirs(U(kMaxSelected));
  int32_t ndir = 0;
  int st = 0;
  XSGRVC("WavDi1", dirs, kMaxSelected, ndir, st);
  if (st != 0 || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::vector<std::string> stats;
  std::vector<float> par3;
  ESTENV(2, ndir, dirs, tolTz, g, L, stats, par3, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  std::vector<char> names(U(kMaxSelected) * 8, ' ');
  int32_t nres = 0;
  XSGTVC("ResNam", names, kMaxSelected, nres, st, 8);
  if (st != 0 || nres < 1) {
    MSGPUT("No response variable is selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // The first failure ends the loop. A variable refused because its result exists, or is missing
  // for a change, is skipped with a message and leaves STATUS at 0.
  for (int i = 0; i < nres && STATUS == 0; ++i) {
    const std::string name(names.data() + U(i) * 8, 8);
    const bool exists = ZUEXIS("FAC.NAM", "", name);
    if (create && exists) {
      MSGPUT("Long term fatigue already exist for $$$$$$$$ ");
      MSGPUT("It can be modified by use of the CHANGE command");
      MSGCHR(name);
      MSGUSE(2);
      continue;
    }
    if (!create && !exists) {
      MSGPUT("Long term fatigue does not exist for $$$$$$$$ ");
      MSGPUT("It can be created by use of the CREATE command");
      MSGCHR(name);
      MSGUSE(2);
      continue;
    }
    // A create was turned away above, so an existing result here belongs to a change, which
    // deletes it and computes everything again.
    if (exists) RSDELF(name, "FAT-CALC", st);
    Chars<16> snc;
    XSGTXT("SncD", snc.span(), st);
    if (st != 0) {
      STATUS = 1;
      break;
    }
    MSGPUT("Creating long term fatigue for variable $$$$$$$$ ");
    MSGCHR(name);
    MSGUSE(0);
    int ierr = 0;
    LTFATG("", name, snc.view(), ndir, dirs, stats, spd[0] != 0 ? 1 : 0, ierr);
    if (ierr != 0) STATUS = 1;
  }
  // The generated spectra are not left among the user's.
  KvDeleteLongTermSpectra();
}

void RsInstallLongTermFatigue(RsComputations& c) { c.CRELTF = CRELTF; }

}  // namespace korvel
