// KVFATC: the element loop of a fatigue run.
#include "fatigue/elemcheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "envfat/sncurve.h"
#include "fatigue/capacity.h"
#include "fatigue/checkinputs.h"
#include "fatigue/dumpprint.h"
#include "fatigue/engine.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/stochastic.h"
#include "fatigue/userec.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/text/str.h"
#include "foundation/utility/files.h"
#include "frame/runset.h"
#include "frame/selection.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "ui/linemode.h"
#include "session/vtf_output.h"
#include "resfile/records/eltypes.h"
#include "modeldir/records.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

constexpr int kShellCategory = 2;
// Room for the per-position values of an element: the largest result-point
// count of the element types the check handles.
constexpr int kMaxPositions = 32;
// Long-term values per position handed out by the stochastic step.
constexpr int kLongTermValues = 16;

// The stochastic step: KVSTOM, or the stand-in a test has set.
void Stochastic(int type, std::string_view curve, std::span<const float> params, std::span<const float> thfac,
                std::span<const float, 3> kfac, int isurf, std::span<int32_t> ipos, std::span<float> ltdata,
                float& dmgsea, float& cycsea, int& isea, int& ipsea, int& status) {
  auto* seam = FatigueState().testSteps.stochastic;
  if (seam != nullptr) seam(type, curve, params, thfac, kfac, isurf, ipos, ltdata, dmgsea, cycsea, isea, ipsea, status);
  else KVSTOM(type, curve, params, thfac, kfac, isurf, ipos, ltdata, dmgsea, cycsea, isea, ipsea, status);
}

// The element list of the run: RUN.MEM of its RUN record (directory 2
// current), at most as many values as the record holds.
bool ReadElementList(int runRecord, int count, std::vector<int32_t>& list) {
  const YxField mem = FatigueField(2, "RUN.MEM");
  int stored = 0;
  if (mem.ok && runRecord > 0) DEDYLA(mem.tab, runRecord, mem.fld, stored);
  const int n = std::clamp(std::min(count, stored), 0, stored);
  try {
    if (static_cast<int>(list.size()) != n) list.assign(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    list.clear();
    MsgSay({" "}, 0);
    MsgSay({"Error in dynamic allocation of arrays. Subroutine", "Kvfatc"}, 2);
    return false;
  }
  if (n > 0) {
    int got = n;
    DEDYIA(JGET, mem.tab, runRecord, mem.fld, 1, got, list);
  }
  return true;
}

}  // namespace

KvCheckScope::~KvCheckScope() { YSMREL(); }

bool KvCheckInterrupted() {
  if (!WxInterruptCheck()) return false;
  MsgSay({" "}, 0);
  MsgSay({"The fatigue check was interrupted (Ctrl-C) before it ended."}, 2);
  return true;
}

void KvStartOfCheck() {
  RunAreas& a = FatigueState().areas;
  for (int p = runreal::kProgressTimes; p < runreal::kProgressTimes + 24; ++p) a.R(p) = 0.0f;
  a.I(runint::kCompleted) = 0;
  a.R(runreal::kStaticScreening) = 0.5f;
  KvStartCurveAccount();
  if (a.I(runint::kExceedanceLevels) == 0) {
    int32_t levels = 0;
    KvRunSetting(settings::kExceedenceLevels, levels);
    a.I(runint::kExceedanceLevels) = levels;
  }
}

bool KvCapacityStops() {
  RunAreas& a = FatigueState().areas;
  if (!a.L(runlog::kSaveResults) || a.I(runint::kCompleted) < a.I(runint::kCapacityMark)) return false;
  int cap = 0;
  KVRCAP("run", cap);
  return cap > 0;
}

int KvPointSnData(int IAREC, const Chars<12>& NAME12, std::string_view SHOWN, int NPOS, KvPointSn& SN, bool& SKIP) {
  SKIP = false;
  const auto n = static_cast<std::size_t>(NPOS);
  const std::vector<float> along(n, 0.0f);
  std::vector<float> props(n * kMaterialValues, 0.0f);
  int nout = kMaterialValues, st = 0;
  KVTMRM("MAT", IAREC, NAME12.view(), NPOS, along, nout, props, st);
  if (st != 0) return st;
  SN.curves.assign(n, Chars<16>());
  SN.params.assign(n * kSnParameters, 0.0f);
  SN.triples.assign(n * kThicknessTriple, 0.0f);
  KVSNCV(IAREC, NPOS, props, kSnParameters, SN.curves, SN.params, SN.triples, st);
  if (st != 0) return st;
  int slope = 0;
  KvSnSlopeCheck(SHOWN, NPOS, SN.curves, SN.params, kSnParameters, slope);
  if (slope != 0) {
    SKIP = true;
    return 0;
  }
  SN.curve = SN.curves[0];
  SN.kfac = KvElementKFactors(IAREC);
  FatigueState().areas.L(runlog::kEqualKFactors) = SN.kfac[0] == SN.kfac[1] && SN.kfac[1] == SN.kfac[2];
  if (SN.curve.view().substr(0, 9) == "YTX2020_T" &&
      std::any_of(SN.kfac.begin(), SN.kfac.end(), [](float k) { return k > 10.0f; })) {
    for (std::size_t p = 0; p < n; ++p) SN.triples[p * kThicknessTriple + 2] = 0.30f;
  }
  return 0;
}

int KvThicknessFactors(int CATEGORY, std::span<const int32_t> ICON, KvPointSn& SN, std::span<float> THFAC, bool& READ) {
  READ = true;
  float unitLength = 1.0f;
  KvRunSetting(settings::kUnitLenFactor, unitLength);
  std::fill(THFAC.begin(), THFAC.end(), 1.0f);
  if (CATEGORY != kShellCategory) return 0;
  const std::size_t n = std::min({THFAC.size(), ICON.size(), SN.triples.size() / kThicknessTriple});
  for (std::size_t j = 0; j < n; ++j) {
    float thick = 0;
    int tst = 0;
    KVELTH(ICON[j], thick, tst);
    // Without its plate thickness the point cannot be corrected for it: it
    // is not checked (no earlier thickness is used).
    if (tst != 0) {
      READ = false;
      return 0;
    }
    int library = 0;
    ZUTHCK(SN.curve.view(), library);
    const std::span<float> triple(SN.triples.data() + j * kThicknessTriple, 3);
    if (library != 0 || SnLibraryCurveSwitch()) {
      triple[0] *= unitLength;
      triple[1] *= unitLength;
    }
    float factor = 1.0f;
    int zst = 0;
    ZUTHCH(triple, thick, factor, zst);
    if (zst < 0) return zst;
    THFAC[j] = factor;
  }
  return 0;
}

std::array<float, 3> KvElementKFactors(int iarec) {
  std::array<float, 3> k{};
  const YxField kfc = FatigueField(2, "MEM.KFC");
  if (kfc.ok) {
    int n = 0;
    QBFRA1(JGET, kfc.tab, iarec, kfc.fld, k, 3, n);
  }
  if (k[0] <= 0.0f && k[1] <= 0.0f && k[2] <= 0.0f) {
    std::array<float, 24> scf{};
    int n = 0, ierr = 0;
    settings::kShellScf.get(24, 1, n, scf, ierr);
    k = {scf[6], scf[12], scf[18]};
  }
  return k;
}

int KvEndOfCheck(std::string_view kind, UseAccumulators& acc, std::string_view runName) {
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kRunPhase, "POS");
  // Elements left unchecked for their S-N curve make the run a failed one:
  // its table of highest usage factors would show only part of the check.
  const bool refused = KvEndCurveAccount() != 0;
  if (!refused) {
    MsgSay({" "}, 0);
    MsgSay({"Fatigue check completed - Sorting Results.......: Please Wait"}, 0);
    KVRWST(kind, a.I(runint::kRunRecord), acc.failures, acc.worstRecord, acc.maxUsage, acc.maxSeaUsage, false);
    // Usage factors this high come, as a rule, from an S-N curve given for
    // other stress units than the results file's (a curve in MPa against
    // stresses in N/m2 is 10**(6 m) too severe).
    if (acc.maxUsage > 1.0e6f) {
      MSGPUT("The highest usage factor of the run is " + StrFromFloat(acc.maxUsage) + ":");
      MSGPUT("the S-N curves' units may not match the stresses'. An S-N curve's stress");
      MSGPUT("ranges must be in the units of the results file's stresses; the library");
      MSGPUT("curves are for N/m2 (their log a is that of a curve in MPa plus 6 m).");
      MSGUSE(1);
    }
  }

  int status = 0;
  if (a.L(runlog::kDumpRequested) && !a.L(runlog::kDumpOutside)) {
    if (a.L(runlog::kSaveResults)) {
      KVPDMP(status);
    } else {
      // The dump was printed element by element during the run.
      int st = 0;
      KvCloseDumpFiles(st);
      MsgSay({" "}, 0);
      MsgSay({"Dump print of fatigue results for run", runName, "completed"}, 0);
    }
    a.L(runlog::kDumpRequested) = false;
  }
  return refused ? kStepCurveRefused : status;
}

void KvWorkSizesFromEnvironment(int NPT) {
  const WaveEnvironment& e = WaveEnv();
  WorkSizes& w = FatigueWork().sizes;
  w.NWFREQ = e.NWFREQ;
  w.NWADIR = e.NWADIR;
  w.NFWDIR = e.NFWDIR;
  w.NSEAST = e.NSEAST;
  w.NSPGRD = e.NSPGRD;
  w.NSPCMB = e.NSPCMB;
  w.NPT = NPT;
}

namespace {

// What the check of every element takes from the start of the run.
struct ElementRun {
  Chars<12> kind;
  int runRecord = 0, nlt = 0;
  int32_t soFar = 0;
  int progress = 0;
  bool first = true;
  UseAccumulators acc;
  float life = 0;    // the design fatigue life
  bool vtf = false;  // the viewer file is written as the run goes
};

// The element under check: its names, positions, type and category, and
// its check points.
struct CheckedElement {
  Chars<8> name;
  Chars<12> name12;
  int npos = 0, type = 0, category = 0;
  std::array<int32_t, kMaxPositions> icon{};
  int isurf = 0, nres = 0, npt = 0;
  std::array<int32_t, kMaxCheckPoints> points{};
};

// Makes element IAREC the run's checked element: its record, name and
// number in the run areas, its positions, type and category.
void TakeElement(int32_t iarec, CheckedElement& e) {
  RunAreas& a = FatigueState().areas;
  a.I(runint::kCheckedRecord) = iarec;
  Chars<8>& name = e.name;
  KVMNAM(iarec, name);
  Chars<12>& name12 = e.name12;
  name12 = name.view();
  STRMOD(name12.span(), "Left");
  a.SetText(runtxt::kCheckedName, name12.view());
  int ist = 0;
  a.I(runint::kCheckedNumber) = CHRTOI(name12.trimmed(), ist);
  KVMEMG(iarec, e.npos, e.type, e.icon);
  int ierr = 0;
  ELCATG(e.type, e.category, ierr);
}

// The check points of the element of the run's kind; false, with the
// message, when it has none and is not checked.
bool ElementCheckPoints(const Chars<12>& kind, CheckedElement& e) {
  RunAreas& a = FatigueState().areas;
  const int type = e.type;
  int &nres = e.nres, &npt = e.npt;
  KVFPNT(kind.view(), type, e.isurf, a.T(runtxt::kShellSide), nres, npt, e.points);
  if (npt < 1 || nres < 1 || nres > kMaxPositions) {
    MSGPUT("Element");
    MSGADD(1, e.name12.trimmed());
    MSGADD(1, "of type");
    MSGADI(1, type);
    MSGADD(1, "has no fatigue check points and is not checked.");
    MSGUSE(1);
    return false;
  }
  e.npos = nres;
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = npt;
  return true;
}

// The work arrays of an element of NPT check points, sized again when their
// size changes, and the long-term arrays of the NLT components; the status
// of the allocation.
int ElementWorkArrays(FatigueEngineState& s, int npt, int nlt, bool& first) {
  FatigueWorkArrays& w = FatigueWork();
  int st = 0;
  w.sizes.NPT = npt;
  const int64_t product = int64_t{npt} * w.sizes.NWADIR * w.sizes.NSEAST * w.sizes.NWFREQ;
  if (first || product != s.workProduct) {
    KVALL2(st);
    if (st == 0) KVALL4(st);
    if (st != 0) return st;
    s.workProduct = product;
  }
  first = false;
  KVALL5(nlt > 0 ? nlt : 1, st);
  return st;
}

// The worst check point of the element: its usage factor, cycles, position
// and Weibull parameters; ties keep the earlier point.
struct WorstPoint {
  float worst = 0.0f, cycles = 0.0f;
  int position = 1;
  std::array<float, 3> weibull{};
};
WorstPoint WorstCheckPoint(const Chars<12>& kind, const CheckedElement& e) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  WorstPoint p;
  float &worst = p.worst, &cycles = p.cycles;
  int& position = p.position;
  std::array<float, 3>& weibull = p.weibull;
  a.I(runint::kWorstPoint) = 1;
  for (int j = 1; j <= e.npt; ++j) {
    if (w.DMGTOT(j) > worst) {
      worst = w.DMGTOT(j);
      cycles = w.CYCTOT(j);
      position = kind == "HOTSPOTS" ? a.I(runint::kHotSpotPoint) : e.points[static_cast<std::size_t>(j - 1)];
      weibull = {w.WEIBPT(1, j), w.WEIBPT(2, j), w.WEIBPT(3, j)};
      a.I(runint::kWorstPoint) = j;
    }
  }
  return p;
}

// The check of one element of the run (record IAREC): its check points,
// work arrays, S-N curves, K-factors and thickness factors, the stochastic
// computation and the USE record of its worst point. Returns 0 to go on
// with the next element and a status to end the run with; STOP when the
// database is full.
int CheckElement(FatigueEngineState& s, ElementRun& run, int32_t iarec, bool& stop) {
  RunAreas& a = s.areas;
  const Chars<12>& kind = run.kind;
  int st = 0;
  // The element.
  CheckedElement e;
  TakeElement(iarec, e);
  const Chars<8>& name = e.name;
  const Chars<12>& name12 = e.name12;
  const int type = e.type, category = e.category;

  // Check points.
  if (!ElementCheckPoints(kind, e)) return 0;
  const int npt = e.npt, npos = e.npos;
  int& isurf = e.isurf;

  // Database capacity.
  if (KvCapacityStops()) {
    stop = true;
    return 0;
  }

  // Work arrays of the element.
  st = ElementWorkArrays(s, npt, run.nlt, run.first);
  if (st != 0) return st;

  // 11 to 13. Material, S-N curves of every position and K-factors.
  KvPointSn sn;
  bool skip = false;
  st = KvPointSnData(iarec, name12, name12.trimmed(), npos, sn, skip);
  if (st != 0) return st;
  if (skip) return 0;
  const Chars<16>& curve = sn.curve;
  const std::array<float, 3>& kfac = sn.kfac;

  // 14, 15. Thickness factors of the check points.
  std::array<float, 10> thfac{};
  thfac.fill(1.0f);
  bool thicknessRead = true;
  st = KvThicknessFactors(category, std::span<const int32_t>(e.icon.data(), e.icon.size()), sn,
                          std::span<float>(thfac.data(), static_cast<std::size_t>(std::min(npt, 10))), thicknessRead);
  if (st != 0) return st;
  if (!thicknessRead) {
    MSGPUT("Element");
    MSGADD(1, name12.trimmed());
    MSGADD(1, "is not checked: its plate thickness could not be read.");
    MSGUSE(1);
    return 0;
  }

  // 16, 17. The stochastic computation.
  ++a.I(runint::kCompleted);
  a.I(runint::kHotSpotPoint) = 1;
  std::array<int32_t, kMaxPositions> ipos{};
  std::vector<float> ltdata(static_cast<std::size_t>(npos * kLongTermValues), 0.0f);
  float dmgsea = 0, cycsea = 0;
  int isea = 0, ipsea = 0;
  Stochastic(type, curve.view(), sn.params, thfac, kfac, isurf, std::span<int32_t>(ipos.data(), npos), ltdata, dmgsea,
             cycsea, isea, ipsea, st);
  if (st != 0) return st;

  // The worst check point.
  const WorstPoint p = WorstCheckPoint(kind, e);

  // The USE record.
  UseRecordInput use;
  use.element = name.view();
  use.usage = p.worst;
  use.cycles = p.cycles;
  use.position = p.position;
  use.weibull = p.weibull;
  use.checkPoints = kind.view();
  use.surface = isurf;
  use.runRecord = run.runRecord;
  use.snCurve = curve.view();
  use.kFactors = kfac;
  use.thickness = thfac;
  use.hotRecord = -1;
  use.hotNumber = 0;
  use.point = a.I(runint::kHotSpotPoint);
  use.category = category;
  use.seaUsage = dmgsea;
  use.seaCycles = cycsea;
  use.seaState = isea;
  use.seaPosition = ipsea;
  KVUSEW(use, run.acc);

  // The element's values for the viewer file; an element the writer cannot
  // place is reported once at the end and does not stop the run.
  if (run.vtf) {
    KvVtfElementValues v;
    FatigueWorkArrays& w = FatigueWork();
    v.record = iarec;
    v.internal = e.icon[0];
    v.type = type;
    v.surface = isurf;
    v.pointKind = std::string(kind.trimmed());
    v.designLife = run.life;
    v.kFactors = kfac;
    for (int j = 1; j <= npt; ++j) {
      v.points.push_back(e.points[static_cast<std::size_t>(j - 1)]);
      v.usage.push_back(w.DMGTOT(j));
      v.cycles.push_back(w.CYCTOT(j));
      v.thickness.push_back(j <= 10 ? thfac[static_cast<std::size_t>(j - 1)] : 1.0f);
    }
    v.directions = WaveEnv().NWADIR;
    for (int j = 1; j <= npt; ++j)
      for (int d = 1; d <= v.directions; ++d) {
        v.damagePerDirection.push_back(w.DMGDIR(d, j));
        v.cyclesPerDirection.push_back(w.CYCDIR(d, j));
      }
    v.frequencies = WaveEnv().NWFREQ;
    for (int j = 1; j <= npt; ++j)
      for (int f = 1; f <= v.frequencies; ++f)
        for (int d = 1; d <= v.directions; ++d) v.principalTf.push_back(w.TFAMP(f, d, j));
    v.seaStates = WaveEnv().NSEAST;
    v.sharedScatter = WaveEnv().SAMSTA;
    for (int j = 1; j <= npt; ++j)
      for (int q = 1; q <= v.seaStates; ++q) {
        v.damagePerSeaState.push_back(w.DMGSEA(q, j));
        v.cyclesPerSeaState.push_back(w.CYCSEA(q, j));
      }
    int vst = 0;
    KvVtfWriteElement(v, vst);
  }

  // Progress.
  if (PaddedTrim(a.T(runtxt::kRunKind)) == "ELEMENT" && run.soFar >= 10) {
    ++run.progress;
    KVPTIM(1, run.progress, run.soFar);
  }
  return 0;
}

}  // namespace

int KVFATC() {
  FatigueEngineState& s = FatigueState();
  RunAreas& a = s.areas;
  KvCheckScope scope;
  if (!scope.ok()) return 1;

  // 1, 2. Start values and settings of the run.
  KvStartOfCheck();
  ElementRun run;
  Chars<12>& kind = run.kind;
  Chars<8> runName;
  float life = 0;
  int32_t& soFar = run.soFar;
  KvRunSetting(settings::kFatigueCheckPoints, kind.span());
  KvRunSetting(settings::kRunName, runName.span());
  STRMOD(runName.span(), "Left");
  KvRunSetting(settings::kFatigueLife, life);
  KvRunSetting(settings::kElementsSoFar, soFar);

  // A viewer file requested with the run is written as the run goes: the
  // writer is started here, takes each checked element and is closed at
  // the end. A writer that cannot start refuses the run before any work.
  a.L(runlog::kVtfDuringRun) = false;
  run.life = life;
  run.vtf = a.L(runlog::kVtfRequested) && !a.L(runlog::kVtfOutside) && !(kind == "HOTSPOTS");
  if (run.vtf) {
    a.L(runlog::kVtfDuringRun) = true;
    a.L(runlog::kVtfCompanion) = true;
    int vst = 0;
    KvVtfWriteResults(1, 1, 1, 1, false, vst);
    if (vst != 0) {
      a.L(runlog::kVtfDuringRun) = false;
      return vst;
    }
  }

  // Work arrays of the run.
  // The usage-factor key is sorted once when the run's records are stored,
  // not after each one.
  YGUSEF("MEMBER", "OFF");
  KvWorkSizesFromEnvironment(FatigueWork().sizes.NPT);
  int st = 0;
  KVALL1(a.I(runint::kExceedanceLevels), st);
  if (st != 0) return st;

  // The element list.
  a.SetText(runtxt::kRunPhase, "ANA");
  const int runRecord = run.runRecord = a.I(runint::kRunRecord);
  if (!ReadElementList(runRecord, a.I(runint::kElementsInRun), s.elementList)) return 1;

  run.nlt = a.I(runint::kLongTermComponents);
  for (const int32_t iarec : s.elementList) {
    if (iarec <= 0) continue;
    if (KvCheckInterrupted()) return kStepInterrupted;
    bool stop = false;
    st = CheckElement(s, run, iarec, stop);
    if (st != 0) return st;
    if (stop) break;
  }

  // The sorted worst results and the dump; then the viewer file's closing
  // blocks, the request being used up by the run.
  const int end = KvEndOfCheck("MEMBER", run.acc, runName.trimmed());
  if (run.vtf) {
    int vst = 0;
    KvVtfWriteResults(1, 3, 1, 1, true, vst);
    a.L(runlog::kVtfRequested) = false;
    if (end == 0 && vst != 0) return vst;
  }
  return end;
}

}  // namespace korvel
