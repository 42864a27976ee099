/*
 * Looks up S-N curves in the current directory and turns their stored rows into what a damage
 * computation needs: a branch list and a thickness factor. Both routines that take a curve name
 * and touch its row resolve the SNC fields afresh, find the record by its name key, and report a
 * missing curve before any field access. The branch and thickness computations work only on the
 * arrays passed in, so the caller reads the row first. The one state kept here is the stochastic
 * switch, which belongs to the model.
 */
#include "envfat/sncurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "envfat/snlib_data.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

struct SnCurveState {
  int stochastic = 1;  // stochastic S-N curves enabled
};

SnCurveState& State() { return ModuleState<SnCurveState, Lifetime::Model, ResetLayer::Environment>::Get(); }

struct SncIds {
  int idtab = 0;
  int nam = 0, txt = 0, typ = 0, opt = 0, par = 0, thi = 0;
  bool resolved = false;
};

// The SNC fields of the current directory, resolved at each call so that
// no identifier of one model is used in another.
SncIds Resolve() {
  SncIds f;
  int kind = 0;
  int ierr = 0;
  int bad = 0;
  for (auto [name, id] : {std::pair{"SNC.NAM", &f.nam},
                          {"SNC.TXT", &f.txt},
                          {"SNC.TYP", &f.typ},
                          {"SNC.OPT", &f.opt},
                          {"SNC.PAR", &f.par},
                          {"SNC.THI", &f.thi}}) {
    QBGTID(name, f.idtab, *id, kind, ierr);
    bad += ierr != 0 ? 1 : 0;
  }
  // One unresolved field is enough to make FindCurve find nothing, so callers then report the
  // curve as missing instead of using a bad identifier.
  f.resolved = bad == 0;
  return f;
}

int FindCurve(const SncIds& f, std::string_view name) {
  if (!f.resolved) return JNOADR;
  int pos = 0;
  int iarec = JNOADR;
  QBKCH1(f.idtab, f.nam, Chars<16>(name), pos, iarec);
  return iarec;
}

// Serves as the zero limit for the slopes M1 and M2 and also for the stress S1.
constexpr float kNoSegment = 0.001f;

}  // namespace

void ZUSNBR(std::span<const float> PAR, std::span<float> BR, int& NBR) {
  const float m0 = PAR[0], s0 = PAR[1], loga0 = PAR[3];
  const float m1 = PAR[4], s1 = PAR[5], loga1 = PAR[7];
  const float m2 = PAR[8], loga2 = PAR[9];
  BR[0] = loga0;
  BR[1] = m0;
  // Tested before M2, so a third segment is ignored when the second is absent; counting then stops
  // at S0.
  if (m1 < kNoSegment) {
    NBR = 1;
    BR[8] = s0;
    return;
  }
  BR[2] = loga1;
  BR[3] = m1;
  BR[4] = s0;
  if (m2 < kNoSegment && s1 > kNoSegment) {
    NBR = 2;
    BR[8] = s1;
    return;
  }
  if (m2 > kNoSegment) {
    NBR = 3;
    BR[5] = loga2;
    BR[6] = m2;
    BR[7] = s1;
    return;
  }
  // Reached with M1 = 5, S1 = 0 and M2 = 0, for example: two branches with no lower end, so BR[8]
  // keeps the value the caller cleared it to.
  NBR = 2;
}

void ZUGSNC(std::string_view NAME, std::span<char> TYP, std::span<char> TXT, std::span<char> OPT, std::span<float> PAR,
            int& NPAR, std::span<float> THI, int& STATUS) {
  STATUS = 0;
  const SncIds f = Resolve();
  const int iarec = FindCurve(f, NAME);
  if (iarec == JNOADR) {
    MSGPUT("SN-curve named");
    // A blank NAME gives npos from the search; the min turns that into an empty text, where substr
    // would otherwise throw.
    MSGADD(1, PaddedTrim(NAME.substr(std::min(NAME.find_first_not_of(' '), NAME.size()))));
    MSGADD(1, "does not exist. Cannot get SN-curve data");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  int nch = 0;
  QBFC1(JGET, f.idtab, iarec, f.typ, TYP, nch);
  QBFC1(JGET, f.idtab, iarec, f.txt, TXT, nch);
  // OPT holds two texts of equal length back to back; with fewer than two characters the options
  // are not read.
  const int optLength = static_cast<int>(OPT.size() / 2);
  int nval = 0;
  if (optLength > 0) QBFCA1(JGET, f.idtab, iarec, f.opt, OPT, 2, nval, nch, optLength);
  if (NPAR > 0) {
    // Bounded by the buffer as well as by the request, so a large NPAR cannot overrun PAR.
    const int room = std::min<int>(NPAR, static_cast<int>(PAR.size()));
    QBFRA1(JGET, f.idtab, iarec, f.par, PAR, room, nval);
    NPAR = std::min(room, nval);
  }
  QBFRA1(JGET, f.idtab, iarec, f.thi, THI, std::min<int>(3, static_cast<int>(THI.size())), nval);
}

void ZUTSNC(std::string_view ACTION, std::string_view NAME, std::span<float> THI, int& STATUS) {
  STATUS = 0;
  const SncIds f = Resolve();
  const int iarec = FindCurve(f, NAME);
  const std::string name(PaddedTrim(NAME));
  if (iarec == JNOADR || !QBRECX(iarec, f.idtab)) {
    MSGPUT(name);
    MSGADD(1, "is not an SN curve");
    MSGPUT("Cannot access thickness correction for");
    MSGADD(1, name);
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  // The curve is checked before the action word, so an unknown curve gives -1 even when the action
  // is illegal too.
  const std::string_view action = PaddedTrim(ACTION);
  int nval = 3;
  if (action == "GET") {
    QBFRA1(JGET, f.idtab, iarec, f.thi, THI, 3, nval);
    return;
  }
  if (action == "PUT") {
    std::array<float, 3> values{0.0f, 0.0f, 0.0f};
    // Without a positive reference thickness the cut-off and exponent are dropped as well, so no
    // partial correction is stored.
    if (THI[0] > 0.0f) std::copy_n(THI.begin(), 3, values.begin());
    QBFRA1(JPUT, f.idtab, iarec, f.thi, values, 3, nval);
    return;
  }
  MSGPUT("PROGRAMMING ERROR: Illegal ACTION in ZUTSNC");
  MSGPUT("ZUTSNC called with ACTION: " + std::string(action) + ", SNCNAM: " + name);
  MSGPUT("Cannot access thickness correction for " + name);
  MSGUSE(2);
  STATUS = -2;
}

void ZUTHCH(std::span<const float> THI, float T, float& FACTOR, int& STATUS) {
  STATUS = 0;
  const float tref = THI[0], tcut = THI[1], k = THI[2];
  FACTOR = 1.0f;
  // Comes before the check of T, so a curve without correction accepts any thickness, and the
  // division below never sees a zero reference.
  if (tref <= kSingleEpsilon) return;
  if (T <= kSingleEpsilon) {
    MSGPUT("SN curve with thickness correction, but no nominal thickness");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // Below the cut-off the factor stays constant. With THI = {0.025, 0.025, 0.25}, T = 0.05 gives
  // 2^0.25, about 1.19, while T = 0.01 gives 1.
  FACTOR = T > tcut ? std::pow(T / tref, k) : std::pow(tcut / tref, k);
}

void ZUTHCK(std::string_view NAME, int& FLAG) {
  FLAG = 0;
  const std::string_view name = PaddedTrim(NAME);
  // The standard curves are orders 13 to 82 of the codes-and-societies library.
  for (const SnPointCurve& c : SnLibraryS().subspan(12)) {
    if (c.name == name) {
      FLAG = -1;
      return;
    }
  }
}

void ZUSTSW(std::string_view ACTION, int& FLAG) {
  if (PaddedTrim(ACTION) == "GET") {
    FLAG = State().stochastic;
    return;
  }
  State().stochastic = FLAG != 0 ? 1 : 0;
}

void ResetSnCurveState() { ModuleState<SnCurveState, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
