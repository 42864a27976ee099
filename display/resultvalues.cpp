#include "display/resultvalues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "session/run_positions.h"

namespace korvel {

namespace {

struct ValuesState {
  bool typeSaid = false;  // the unsupported-type message, once a program run
};
ValuesState& State() { return ModuleState<ValuesState, Lifetime::Program, ResetLayer::Session>::Get(); }

std::string LeftTrimmed(std::string_view s) {
  s = PaddedTrim(s);
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

// The node of each check point of the element types whose results are
// shown, in check-point order.
struct NodeRow {
  int type;
  std::array<int, 8> nodes;
};
constexpr std::array<NodeRow, 10> kNodes = {{{20, {1, 3, 7, 5, 13, 15, 19, 17}},
                                             {21, {3, 4, 2, 1, 7, 8, 6, 5}},
                                             {24, {1, 2, 4, 3, 1, 2, 4, 3}},
                                             {25, {1, 2, 3, 1, 2, 3, 0, 0}},
                                             {26, {1, 2, 3, 1, 2, 3, 0, 0}},
                                             {28, {1, 3, 7, 5, 1, 3, 7, 5}},
                                             {30, {1, 3, 5, 10, 12, 14, 0, 0}},
                                             {31, {1, 3, 5, 10, 1, 3, 5, 10}},
                                             {32, {1, 2, 3, 4, 5, 6, 0, 0}},
                                             {33, {1, 2, 3, 4, 1, 2, 3, 4}}}};

}  // namespace

int KvCheckPointNode(int TYPE, int POINT) {
  for (const NodeRow& r : kNodes)
    if (r.type == TYPE) return POINT >= 1 && POINT <= 8 ? r.nodes[static_cast<std::size_t>(POINT - 1)] : 0;
  return 0;
}

void KVFAIL(std::span<const KvCheckPointResult> POINTS, const std::array<float, 3>& SCF, float DLIFE, float SAFETY,
            std::vector<KvValueRow>& VALTAB, int& STATUS) {
  STATUS = 0;
  VALTAB.clear();
  float required = SAFETY * DLIFE;
  if (required < 1.0e-5f) required = DLIFE;
  // Of two points at one location on both surfaces the one of the smaller
  // usage factor gets no row. Every pair is compared, not only neighbours:
  // the surfaces of a shell are listed one after the other, so the two
  // points of a corner are never next to each other.
  const std::size_t n = POINTS.size();
  std::vector<bool> dropped(n, false);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t k = j + 1; k < n; ++k) {
      const KvCheckPointResult &a = POINTS[j], &b = POINTS[k];
      if (dropped[j] || dropped[k] || !a.bothSides || !b.bothSides) continue;
      if (std::fabs(a.location - b.location) >= 1.0e-5f) continue;
      dropped[a.usage > b.usage ? k : j] = true;
    }
  for (std::size_t j = 0; j < n; ++j) {
    if (dropped[j]) continue;
    const KvCheckPointResult& p = POINTS[j];
    KvValueRow r{};
    const float u = std::max(p.usage, 1.0e-10f);
    r[0] = u;
    r[1] = required / u;
    r[3] = static_cast<float>(j + 1);
    for (std::size_t k = 0; k < 3; ++k) r[5 + k] = SCF[k];
    r[9] = p.location;
    for (std::size_t k = 0; k < 3; ++k) r[11 + k] = p.weibull[k];
    r[14] = p.thickness;
    r[16] = p.cycles;
    VALTAB.push_back(r);
  }
}

struct KvResultRun::Saved {
  RunAreas areas;
};

KvResultRun::KvResultRun(int runRecord, std::string_view key) : saved_(new Saved{FatigueState().areas}) {
  RunAreas& a = FatigueState().areas;
  a.I(runint::kRunRecord) = runRecord;
  a.SetText(runtxt::kRunName, key);
  a.SetText(runtxt::kRunKind, "ELEMENT");
  RunIdentification rid;
  rid.name = Chars<8>(key);
  KVRREC("GET", rid);
  const std::string check = LeftTrimmed(rid.code.view());
  if (check != "STOCHASTIC") {
    MsgSay({"Cannot perform display of fatigue results", "since fatigue check type has been set to", check}, 2);
    status_ = 1;
    return;
  }
  if (rid.dlife > 0.0f) life_ = rid.dlife;
  WaveEnvRun env;
  env.runName = std::string(key);
  int st = 0;
  KVGENV("GET", false, env, st);
  if (st != 0) {
    MSGPUT("Display of results for run");
    MSGADD(1, LeftTrimmed(key));
    MSGADD(0, ": its wave environment cannot be read, the values");
    MSGADD(1, "of its check points can not be displayed");
    MSGUSE(2);
    status_ = 1;
    return;
  }
  side_ = std::string(PaddedTrim(a.T(runtxt::kShellSide)));
  kind_ = LeftTrimmed(rid.chkpos.view());
  // The run's logicals say whether it kept the results of its check points
  // (the word holds 1 when it kept none).
  RSSELD(2, st);
  const YxField lrs = YxResolve("RUN.LRS");
  std::array<int32_t, kRunLogicals> logicals{};
  logicals.fill(1);
  int n = 0;
  if (lrs.ok) QBFIA1(JGET, lrs.tab, runRecord, lrs.fld, logicals, kRunLogicals, n);
  saved_results_ = n >= runlog::kSaveResults && logicals[runlog::kSaveResults - 1] != 1;
}

KvResultRun::~KvResultRun() {
  FatigueState().areas = saved_->areas;
  delete saved_;
}

KvElementValues KvResultRun::Values(int memRecord, int useRecord, int code, Missing& why) {
  KvElementValues out;
  why = Missing::kNone;
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  Chars<8> member;
  KVMNAM(memRecord, member);
  const std::string name = LeftTrimmed(member.view());
  int npos = 0, type = 0;
  std::array<int32_t, 27> icon{};
  KVMEMG(memRecord, npos, type, icon);
  if (KvCheckPointNode(type, 1) == 0) {
    if (!State().typeSaid) {
      State().typeSaid = true;
      MSGPUT("Element type is not available for");
      MSGADD(1, "display in KORVEL.");
      MSGPUT("         Element number:");
      MSGADD(0, name);
      MSGADD(1, "  Element type:");
      MSGADI(1, type);
      MSGUSE(0);
    }
    why = Missing::kType;
    return out;
  }
  // The record's own check-point kind and the K-factors and thickness
  // factors it was checked with.
  const YxField useFcp = YxResolve("USE.FCP"), useScf = YxResolve("USE.SCF"), useThc = YxResolve("USE.THC"),
                useRea = YxResolve("USE.REA");
  std::string fcp(8, ' ');
  int n = 8;
  if (useFcp.ok) QBFC1(JGET, useFcp.tab, useRecord, useFcp.fld, std::span<char>(fcp), n);
  const std::string kind = PaddedTrim(fcp).empty() ? kind_ : LeftTrimmed(fcp);
  std::array<float, 3> scf{};
  std::array<float, 10> thc{};
  thc.fill(1.0f);
  int got = 0;
  if (useScf.ok) QBFRA1(JGET, useScf.tab, useRecord, useScf.fld, scf, 3, got);
  if (useThc.ok) QBFRA1(JGET, useThc.tab, useRecord, useThc.fld, thc, 10, got);
  float usage = 0.0f;
  if (useRea.ok) QBFR1(JGET, useRea.tab, useRecord, useRea.fld, usage);

  int surface = 0, nres = 0, npt = 0;
  std::array<int32_t, 64> points{};
  KVFPNT(kind, type, surface, side_, nres, npt, points);
  npt = std::clamp(npt, 0, kMaxCheckPoints);
  if (npt < 1) {
    why = Missing::kType;
    return out;
  }
  const bool both = side_ == "BOTH";
  std::vector<KvCheckPointResult> results(static_cast<std::size_t>(npt));
  for (int j = 1; j <= npt; ++j) {
    KvCheckPointResult& p = results[static_cast<std::size_t>(j - 1)];
    p.location = static_cast<float>(KvCheckPointNode(type, j));
    p.bothSides = both;
    p.thickness = thc[static_cast<std::size_t>(j - 1)];
  }
  // The element's own stored results; what is left in the work arrays by
  // the element before is never used.
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = npt;
  KvWorkSizesFromEnvironment(npt);
  int st = 0;
  KVALL2(st);
  if (st == 0) KVALL4(st);
  int cst = 0;
  const int number = CHRTOI(name, cst);
  a.I(runint::kCheckedRecord) = memRecord;
  a.I(runint::kCheckedNumber) = cst == 0 ? number : 0;
  if (st == 0 && saved_results_) KVDSPD("GET", st);
  else st = -1;
  RSSELD(2, cst);
  if (st == 0) {
    for (int j = 1; j <= npt; ++j) {
      KvCheckPointResult& p = results[static_cast<std::size_t>(j - 1)];
      p.usage = w.DMGTOT(j);
      p.cycles = w.CYCTOT(j);
      p.weibull = {w.WEIBPT(1, j), w.WEIBPT(2, j), w.WEIBPT(3, j)};
    }
  } else if (code == 6 || code == 7 || code == 8 || code == 15) {
    // The K-factors and thickness factors are the record's own: without
    // stored results every point carries the record's usage factor, and
    // no point of the two surfaces is dropped for the other.
    for (KvCheckPointResult& p : results) {
      p.usage = usage;
      p.bothSides = false;
    }
  } else {
    why = Missing::kResults;
    return out;
  }
  float safety = 1.0f;
  settings::kDefaultFatigueSf.get(safety);
  KVFAIL(results, scf, life_, safety, out.rows, st);
  out.shown = st == 0;
  return out;
}

void ResetResultValuesState() { State() = ValuesState{}; }

}  // namespace korvel
