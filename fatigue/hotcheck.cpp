// The hot-spot fatigue check of a run.
#include "fatigue/hotcheck.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/sncurve.h"
#include "fatigue/capacity.h"
#include "fatigue/checkinputs.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/runsettings.h"
#include "fatigue/stochastic.h"
#include "fatigue/userec.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/runset.h"
#include "frame/selection.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/eltypes.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

// The per-position blocks of a point (thickness factors in USE.THC, static
// stresses) hold this many positions.
constexpr int kMaxPointPositions = 10;
constexpr int kMaxTypes = 200;
constexpr std::size_t kBatch = 1000;

struct HotStepState {
  int current = -1;  // current HOT record
};
HotStepState& Step() { return ModuleState<HotStepState, Lifetime::Model, ResetLayer::Session>::Get(); }

Chars<12> Text12(int tab, int iarec, int fld) {
  Chars<12> t;
  int n = 12;
  QBFC1(JGET, tab, iarec, fld, t.span(), n);
  return t;
}

}  // namespace

bool KvIsHotSpotRecord(int IAREC) {
  const YxField nme = FatigueField(2, "HOT.NME");
  return IAREC > 0 && nme.ok && QBRECX(IAREC, nme.tab);
}

std::vector<int32_t> KvRunHotSpots(int RUNRECORD) {
  std::vector<int32_t> live;
  const YxField list = FatigueField(2, "RUN.HOT");
  int n = 0;
  if (!list.ok || RUNRECORD < 1) return live;
  KVNREC(list.tab, RUNRECORD, list.fld, n);
  if (n < 1) return live;
  std::vector<int32_t> all(static_cast<std::size_t>(n));
  int got = n;
  DEDYIA(JGET, list.tab, RUNRECORD, list.fld, 1, got, all);
  all.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
  for (int32_t h : all)
    if (KvIsHotSpotRecord(h)) live.push_back(h);
  return live;
}

void ResetHotSpotCheckState() { ModuleState<HotStepState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVHACT(int& IAREC, Chars<12>& NAME, int& IAHOT, int& NCOUNT, int& STATUS) {
  RunAreas& a = FatigueState().areas;
  HotStepState& s = Step();
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  auto back = [&] {
    int s2 = 0;
    if (saved > 0) RSSELD(saved, s2);
  };
  const YxField nme = FatigueField(2, "HOT.NME"), sta = FatigueField(2, "HOT.STA"), elh = FatigueField(2, "HOT.ELH"),
                eli = FatigueField(2, "HOT.ELI"), elj = FatigueField(2, "HOT.ELJ"), mem = FatigueField(2, "MEM.NAM");
  int count = 0;
  if (st == 0 && nme.ok) QBNREC(nme.tab, count);
  if (count < 1 || !sta.ok || !elh.ok || !eli.ok || !elj.ok || !mem.ok) {
    MsgSay({" "}, 0);
    MsgSay({"Cannot Execute Hotspot Fatigue Check.", "NO Hotpots are present!!!"}, 1);
    STATUS = -1;
    IAREC = -1;
    return back();
  }
  if (IAREC == -1) {
    int active = 0;
    for (int r = JNOADR;;) {
      QBADAD(nme.tab, JALLNX, r);
      if (r == JNOADR) break;
      if (Text12(sta.tab, r, sta.fld) == "ACTIVE") ++active;
    }
    if (active == 0) {
      MsgSay({" "}, 0);
      MsgSay({"Cannot Execute Hotspot Fatigue Check.", "NO Hotpots are active!!!"}, 1);
      STATUS = -1;
      return back();
    }
    s.current = -1;
    a.I(runint::kHotSpotPoint) = 1;
    NCOUNT = 0;
  }
  for (;;) {
    int& phase = a.I(runint::kHotSpotPoint);
    phase = phase + 1;
    int field = eli.fld;
    const char* which = "at t/2";
    if (phase == 2 || phase > 4 || phase < 2) {
      phase = 2;
      int r = s.current;
      for (;;) {
        QBADAD(nme.tab, JALLNX, r);
        if (r == JNOADR || !(Text12(sta.tab, r, sta.fld) == "INACTIVE")) break;
      }
      IAHOT = r == JNOADR ? -1 : r;
      if (r == JNOADR) {
        IAREC = -1;
        phase = 1;
        NCOUNT = 0;
        s.current = -1;
        return back();
      }
      s.current = r;
      ++NCOUNT;
    } else if (phase == 3) {
      field = elj.fld;
      which = "at 3t/2";
    } else {
      phase = 1;
      field = elh.fld;
      which = "of the hot spot";
    }
    NAME = Text12(nme.tab, s.current, nme.fld).view();
    Chars<12> element = Text12(elh.tab, s.current, field);
    STRMOD(element.span(), "Left");
    a.SetText(runtxt::kCheckedName, element.view());
    // Element names are stored right-adjusted in 8 characters; a name
    // stored left-adjusted is found too.
    int pos = 0, rec = JNOADR;
    const std::string_view bare = element.trimmed();
    if (bare.size() <= 8) {
      const std::string right = std::string(8 - bare.size(), ' ') + std::string(bare);
      QBKCH1(mem.tab, mem.fld, right, pos, rec);
      if (rec <= 0) QBKCH1(mem.tab, mem.fld, Chars<8>(bare).view(), pos, rec);
    }
    if (rec > 0) {
      IAREC = rec;
      return back();
    }
    // The element of this point is not in the model: the hot spot cannot
    // be checked, the others still are.
    MsgSay({"Hot spot", NAME.trimmed(), "is not checked: the element", element.trimmed(), "of its point", which,
            "is not in the model."},
           1);
    phase = 1;
  }
}

namespace {

// What the check of every hot-spot point takes from the start of the run.
struct HotSpotRun {
  Chars<12> kind;
  std::array<int32_t, kMaxTypes> supported{};
  int runRecord = 0, nlt = 0;
  bool first = true;
  UseAccumulators acc;
  std::vector<int32_t> batch;  // checked hot spots not yet added to the run's list
  int checked = 0;
};

// What the stochastic computation of a point gives for its USE record.
struct PointResult {
  float dmgsea = 0, cycsea = 0;
  int isea = 0, ipsea = 0, isurf = 0;
};

// The USE record of point K of hot spot IAHOT (the NCOUNT-th of the run)
// in ELEMENT: the single check point is the worst; its position is the
// point number.
void PointUseRecord(HotSpotRun& run, const Chars<8>& element, int K, int category, int iahot, int ncount,
                    const KvPointSn& sn, const std::vector<float>& thfac, const PointResult& r) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  a.I(runint::kWorstPoint) = 1;
  UseRecordInput use;
  use.element = element.view();
  use.usage = w.DMGTOT(1) > 0.0f ? w.DMGTOT(1) : 0.0f;
  use.cycles = w.DMGTOT(1) > 0.0f ? w.CYCTOT(1) : 0.0f;
  use.position = K;
  if (w.DMGTOT(1) > 0.0f) use.weibull = {w.WEIBPT(1, 1), w.WEIBPT(2, 1), w.WEIBPT(3, 1)};
  use.checkPoints = run.kind.view();
  use.surface = r.isurf;
  use.runRecord = run.runRecord;
  use.snCurve = sn.curve.view();
  use.kFactors = sn.kfac;
  use.thickness.fill(0.0f);
  std::copy(thfac.begin(), thfac.end(), use.thickness.begin());
  use.hotRecord = iahot;
  use.hotNumber = ncount;
  use.point = K;
  use.category = category;
  use.seaUsage = r.dmgsea;
  use.seaCycles = r.cycsea;
  use.seaState = r.isea;
  use.seaPosition = r.ipsea;
  KVUSEW(use, run.acc);
}

// The check of one hot-spot point: element IAREC of point K of hot spot
// IAHOT, named HOTNAME: its element, S-N curves, K-factors and thickness
// factors, the stochastic computation and its USE record. Returns 0 to go
// on with the next point and a status to end the run with; STOP when the
// database is full.
int CheckPoint(HotSpotRun& run, int iarec, const Chars<12>& hotName, int iahot, int ncount, bool& stop) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  int st = 0;
  auto isSupported = [&](int t) {
    return t >= 1 && t <= kMaxTypes && run.supported[static_cast<std::size_t>(t - 1)] == t;
  };
  const int K = a.I(runint::kHotSpotPoint);
  a.I(runint::kCheckedRecord) = iahot;
  Chars<12> name12(hotName.view());
  STRMOD(name12.span(), "Left");
  a.SetText(runtxt::kCheckedName, name12.view());
  a.I(runint::kCheckedNumber) = K;

  int npos = 0, type = 0;
  std::array<int32_t, kMaxPointPositions + 30> icon{};
  KVMEMG(iarec, npos, type, icon);
  if (!isSupported(type)) return 0;
  Chars<8> element;
  KVMNAM(iarec, element);
  int category = 0, ierr = 0;
  ELCATG(type, category, ierr);
  if (npos < 1 || npos > kMaxPointPositions) {
    // The per-position blocks of a point hold at most ten positions.
    MsgSay({"Hot spot", name12.trimmed(), "point", std::to_string(K), "is not checked: its element", element.trimmed(),
            "has", std::to_string(npos), "positions, at most", std::to_string(kMaxPointPositions), "can be checked."},
           1);
    return 0;
  }
  if (K == 1 && !KvHotSpotReadOutsReady(iahot)) {
    MsgSay({"Hot spot", name12.trimmed(), "is not checked: its read-out points at t/2 and 3t/2 were not both",
            "computed."},
           1);
    return 0;
  }
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = 1;

  if (KvCapacityStops()) {
    stop = true;
    return 0;
  }
  bool& first = run.first;
  const int nlt = run.nlt;
  if (first) {
    w.sizes.NPT = 1;
    KVALL2(st);
    if (st == 0) KVALL4(st);
    if (st == 0) KVALL5(nlt > 0 ? nlt : 1, st);
    if (st == 0) KVALL6(nlt > 0 ? nlt : 1, st);
    if (st != 0) return st;
    first = false;
  }

  KvPointSn sn;
  bool skip = false;
  st = KvPointSnData(iarec, Chars<12>(element.view()), element.trimmed(), npos, sn, skip);
  if (st != 0) return st;
  if (skip) return 0;
  const Chars<16>& curve = sn.curve;
  const std::array<float, 3>& kfac = sn.kfac;

  // Thickness factors of all the element's positions.
  std::vector<float> thfac(static_cast<std::size_t>(npos), 1.0f);
  bool thicknessRead = true;
  st = KvThicknessFactors(category, std::span<const int32_t>(icon.data(), icon.size()), sn, thfac, thicknessRead);
  if (st != 0) return st;
  if (!thicknessRead) {
    MsgSay({"Hot spot", name12.trimmed(), "point", std::to_string(K),
            "is not checked: the plate thickness of its element could not be read."},
           1);
    return 0;
  }

  ++a.I(runint::kCompleted);
  KvHotSpotPointElement(iarec);
  std::array<int32_t, kMaxPointPositions> ipos{};
  PointResult r;
  KVSTOC(type, curve.view(), sn.params, thfac, kfac, r.isurf, ipos, r.dmgsea, r.cycsea, r.isea, r.ipsea, st);
  if (st != 0) return st;

  PointUseRecord(run, element, K, category, iahot, ncount, sn, thfac, r);
  ++run.checked;
  std::vector<int32_t>& batch = run.batch;
  batch.push_back(iahot);
  if (batch.size() == kBatch) {
    KVRLST("HOT", run.runRecord, batch, static_cast<int>(batch.size()));
    batch.clear();
  }
  return 0;
}

}  // namespace

int KVFATH() {
  FatigueEngineState& fs = FatigueState();
  RunAreas& a = fs.areas;
  const KvCheckScope scope;
  if (!scope.ok()) return 1;

  // Start values of the run, as the element check.
  KvStartOfCheck();
  HotSpotRun run;
  Chars<12>& kind = run.kind;
  Chars<8> runName;
  KvRunSetting(settings::kFatigueCheckPoints, kind.span());
  KvRunSetting(settings::kRunName, runName.span());
  STRMOD(runName.span(), "Left");
  std::array<int32_t, kMaxTypes>& supported = run.supported;
  {
    int n = 0, ierr = 0;
    settings::kKorvelElements.get(kMaxTypes, 1, n, supported, ierr);
    if (ierr < 0) supported.fill(0);
  }

  // The usage-factor key is sorted once when the run's records are stored,
  // not after each one.
  YGUSEF("MEMBER", "OFF");
  KvWorkSizesFromEnvironment(1);
  int st = 0;
  KVALL1(a.I(runint::kExceedanceLevels), st);
  if (st != 0) return st;
  a.I(runint::kHotSpotPoint) = 1;
  a.SetText(runtxt::kRunPhase, "ANA");
  YSMREL();
  {
    int ierr = 0;
    YSMLST(" ", ierr);
  }

  const int runRecord = run.runRecord = a.I(runint::kRunRecord);
  run.nlt = a.I(runint::kLongTermComponents);
  std::vector<int32_t>& batch = run.batch;
  batch.reserve(kBatch);
  int iarec = -1, iahot = -1, ncount = 0, hst = 0;
  Chars<12> hotName;
  KVHACT(iarec, hotName, iahot, ncount, hst);
  for (; iarec != -1; KVHACT(iarec, hotName, iahot, ncount, hst)) {
    if (hst < 0) return hst;
    if (KvCheckInterrupted()) return kStepInterrupted;
    bool stop = false;
    st = CheckPoint(run, iarec, hotName, iahot, ncount, stop);
    if (st != 0) return st;
    if (stop) break;
  }

  a.SetText(runtxt::kRunPhase, "POS");
  if (!batch.empty()) {
    KVRLST("HOT", runRecord, batch, static_cast<int>(batch.size()));
    batch.clear();
  }
  a.I(runint::kHotSpotsInRun) = run.checked;
  return KvEndOfCheck("HOTSPOTS", run.acc, runName.trimmed());
}

}  // namespace korvel
