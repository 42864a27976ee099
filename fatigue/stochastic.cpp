// The stochastic fatigue of one element: phase 1 turns the complex stresses
// of every wave load case into the transfer-function amplitudes of the
// fatigue stress (and of the long-term stress components) at each check
// position; phase 2 turns those into moments, damage and statistics per
// position.
#include "fatigue/stochastic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/dumpprint.h"
#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/posdamage.h"
#include "fatigue/principal.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/slt.h"
#include "fatigue/static.h"
#include "fatigue/stresscs.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "hotspot/ckstress.h"
#include "hotspot/hsstress.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_read.h"
#include "session/run_positions.h"
#include "session/vtf_output.h"
#include "session/transfer_loads.h"

namespace korvel {
namespace {

constexpr float kEps = kSingleEpsilon;
// Room for the stress-point matrices: one per point number.
constexpr int kMaxStressPoints = 27;

struct StochasticState {
  // Run constants, set at the first element of a run.
  float T = 0.0f;
  float scaling = 1.0f;
  Chars<12> kind;
  bool XSPR = false;
  PhaseSearchLevels search;
  // The check-point layout of the last call.
  int lastType = -1;
  Chars<12> lastKind;
  Chars<8> lastSurface;
  int NSP = 0, NPT = 0;
  std::array<int32_t, kMaxCheckPoints> points{};
  // The stress definition read last.
  int lastDefinition = -1;
  int NCD = 0;
  std::array<int32_t, 20> map{};
  // Buffers, grown to the largest record met.
  std::vector<float> record, sext, sscf, slt, tmat, out, hout, cout, chout;
  std::vector<double> omgenc;
  // The complex switch and result number of the load-case records read in
  // this run (they do not change while it runs), by record address.
  std::unordered_map<int, std::array<int, 2>> cases;
};

StochasticState& State() { return ModuleState<StochasticState, Lifetime::Model, ResetLayer::Session>::Get(); }

// The result number and complex switch of a load-case record.
void LoadCase(StochasticState& s, int IAREC, int& ICPX, int& IRS, int& ISTAT) {
  if (const auto known = s.cases.find(IAREC); known != s.cases.end()) {
    ICPX = known->second[0];
    IRS = known->second[1];
    ISTAT = 0;
    return;
  }
  int ical = 0;
  Chars<8> name;
  KVRESG(IAREC, ical, ICPX, IRS, name, ISTAT);
  // Only what was read is kept: a failure is asked (and reported) anew.
  if (ISTAT == 0) s.cases[IAREC] = {ICPX, IRS};
}

// The internal element number (MEM.CON) of an element record.
int InternalNumber(int IAREC) {
  int npos = 0, type = 0;
  std::array<int32_t, 27> icon{};
  KVMEMG(IAREC, npos, type, icon);
  return npos > 0 ? icon[0] : 0;
}

std::string Trimmed(std::string_view text) { return std::string(PaddedTrim(text)); }

// The run constants of the first element: design life, stress scaling,
// check-point kind, the spreading switch and the phase search.
void RunConstants(StochasticState& s) {
  KvRunSetting(settings::kFatigueLife, s.T);
  KvRunSetting(settings::kFatigueCheckPoints, s.kind.span());
  KvRunSetting(settings::kStressScalingFactor, s.scaling);
  if (s.scaling == 0.0f) s.scaling = 1.0f;
  WaveEnvironment& env = WaveEnv();
  s.XSPR = false;
  for (int i = 1; i <= env.NFWDIR; ++i)
    for (int j = 1; j <= env.NSPRPR; ++j)
      if (i != j && env.sprwgt(i, j) != 0.0f) s.XSPR = true;
  s.search = StandardPhaseSearch();
  s.cases.clear();
}

// The component range of the element: [first, last], empty when last < first.
void ComponentRange(int& first, int& last) {
  RunAreas& a = FatigueState().areas;
  first = 1;
  last = 0;
  if (!a.L(runlog::kLongTerm)) return;
  const int nc = std::clamp(a.I(runint::kLongTermComponents), 0, 10);
  if (a.L(runlog::kVtfDuringRun)) {
    const std::string code = Trimmed(a.T(runtxt::kVtfCodes)).substr(0, 3);
    for (int c = 1; c <= nc; ++c) {
      if (Trimmed(a.T(runtxt::kLongTermCodes + c - 1)).substr(0, 3) == code) {
        first = last = c;
        return;
      }
    }
    return;
  }
  if (a.L(runlog::kSaveResults)) last = nc;
}

// The long-term values of the viewer file for the NPT check points of the
// element just computed: the moments of component K are taken into the
// component set, from which the parameter the viewer file asks for is made.
void ViewerLongTerm(int K, int NPT) {
  FatigueWorkArrays& w = FatigueWork();
  auto take = [K](auto& from, auto& to) {
    if (!from.allocated || !to.allocated || K < 1 || K > from.extent[2]) return false;
    for (int i = 1; i <= std::min(from.extent[0], to.extent[0]); ++i)
      for (int p = 1; p <= std::min(from.extent[1], to.extent[1]); ++p) to(i, p) = from(i, p, K);
    return true;
  };
  if (!take(w.CMPM0S, w.CMPM0V) || !take(w.CMPM2S, w.CMPM2V) || !take(w.WSTSCM, w.WSTCMP) || !w.STACMP.allocated ||
      K > w.STACMP.extent[1] || !w.STSCMP.allocated)
    return;
  for (int p = 1; p <= std::min(w.STACMP.extent[0], static_cast<int>(w.STSCMP.size())); ++p)
    w.STSCMP(p) = w.STACMP(p, K);
  KvViewerLongTermValues(NPT);
}

// The moment frequencies of the run's directions.
KvMomentInput Frequencies(StochasticState& s) {
  WaveEnvironment& env = WaveEnv();
  const KvWaveTables& loads = KvWaveRunArea();
  KvMomentInput in;
  in.OMGTRN = env.OMEGA;
  const size_t nf = static_cast<size_t>(env.NWFREQ), nd = static_cast<size_t>(env.NFWDIR);
  s.omgenc.assign(nf * nd, 0.0);
  const bool known = !loads.omega.empty();
  in.FRQPAR = known && loads.frequencyDiffers;
  in.SAMFRQ = !known || loads.sameFrequencies;
  const size_t rows = static_cast<size_t>(std::max(loads.rows, 0));
  for (size_t i = 0; i < nd; ++i)
    for (size_t f = 0; f < nf; ++f) {
      const size_t at = f + rows * i;
      s.omgenc[f + nf * i] =
          in.FRQPAR && rows >= nf && at < loads.secondOmega.size() ? loads.secondOmega[at] : env.OMEGA[f];
    }
  in.OMGENC = s.omgenc;
  return in;
}

void Grow(std::vector<float>& v, size_t n) {
  if (v.size() < n) v.assign(n, 0.0f);
}

// The buffers of one load case's stress path, ROOM words each.
void GrowBuffers(StochasticState& s, size_t room) {
  Grow(s.sext, room);
  Grow(s.sscf, room);
  Grow(s.slt, room);
  Grow(s.out, room);
  Grow(s.cout, room);
  Grow(s.tmat, 9 * (kMaxStressPoints + 1));
  Grow(s.hout, 12);
  Grow(s.chout, 12);
}

// The stress components of the stress definition DEFINITION (its
// "RDSTRESS" record) and their slots among the six tensor components,
// read when the definition changes; NCD 0 when it cannot be read.
void StressDefinition(StochasticState& s, int definition) {
  if (definition == s.lastDefinition) return;
  std::array<int32_t, 20> codes{};
  int32_t ref = definition, ncd = 0, vst = 0;
  VKTRRS("RDSTRESS", ref, 20, codes, ncd, vst);
  s.NCD = std::clamp<int32_t>(vst == 0 ? ncd : 0, 0, 20);
  std::array<int, 20> icodes{}, slots{};
  for (int c = 0; c < s.NCD; ++c) icodes[static_cast<size_t>(c)] = codes[static_cast<size_t>(c)];
  int kept = 0, ist = 0;
  IXLOW7(icodes, s.NCD, kept, slots, ist);
  for (int c = 0; c < 20; ++c) s.map[static_cast<size_t>(c)] = c < s.NCD ? slots[static_cast<size_t>(c)] : -1;
  s.lastDefinition = s.NCD > 0 ? definition : -1;
}

// Clears what the element's computation leaves behind, so that a failed
// element shows no other element's results.
void ClearElement(int npt, float& DMGSEA, float& CYCSEA, int& ISEA, int& IPSEA) {
  FatigueWorkArrays& w = FatigueWork();
  DMGSEA = CYCSEA = 0.0f;
  ISEA = IPSEA = 0;
  for (int j = 1; j <= npt; ++j) {
    if (static_cast<size_t>(j) <= w.DMGTOT.size()) w.DMGTOT(j) = 0.0f;
    if (static_cast<size_t>(j) <= w.CYCTOT.size()) w.CYCTOT(j) = 0.0f;
  }
}

// The rainflow option of the run, read for every element or point.
void RainflowSettings(KvPositionRun& run) {
  int32_t rainflow = 0;
  KvRunSetting(settings::kRainflowOption, rainflow);
  run.rainflow = rainflow != 0;
  if (run.rainflow) {
    KvRunSetting(settings::kRainflowTimeSteps, run.dt);
    KvRunSetting(settings::kRainflowNofSteps, run.nexp);
    KvRunSetting(settings::kRainflowSeed, run.seed);
  }
}

// The run constants (read at the run's first element) and the switches of
// the run that the per-position computation takes.
// The long-term stress choices of the run (DEFINE LONG-TERM-STRESS) for the
// stress path: whether the long-term stresses take the K-factors and the
// axes they are given in.
void LongTermStressSettings() {
  RunAreas& a = FatigueState().areas;
  CheckStressSettings& settings = CheckStressRunSettings();
  settings.longTermStress = a.L(runlog::kLongTermStress);
  settings.longTermScf = a.L(runlog::kStressScf);
  settings.longTermGlobal = a.L(runlog::kGlobalSystem);
}

void RunSettings(StochasticState& s, KvPositionRun& run, std::string_view name, std::string_view routine) {
  RunAreas& a = FatigueState().areas;
  if (a.I(runint::kCompleted) <= 1 || s.T == 0.0f) RunConstants(s);
  LongTermStressSettings();
  run.T = s.T;
  run.XSPR = s.XSPR;
  run.wideBand = a.L(runlog::kWideBand);
  run.statics = {a.L(runlog::kStaticStress), a.R(runreal::kCompressionWeight), a.R(runreal::kTensionWeight)};
  run.weibull = a.I(runint::kWeibullPrint);
  run.element = name;
  run.routine = routine;
}

// The run's exceedance levels, while none are held.
void ExceedanceLevels() {
  RunAreas& a = FatigueState().areas;
  if (a.I(runint::kExceedanceLevels) != 0) return;
  int32_t levels = 0;
  KvRunSetting(settings::kExceedenceLevels, levels);
  a.I(runint::kExceedanceLevels) = levels;
}

// Clears the sums of position J before its load cases, and the component
// maxima of the element or point.
void ClearPosition(int j) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  // N values of column J of A from its first row on.
  auto clear = [j](WorkArray<float>& a, int n) {
    n = std::min(n, a.extent[0]);
    if (n <= 0 || a.values.empty()) return;
    const auto at = a.values.begin() + static_cast<std::ptrdiff_t>(a.Offset({a.lower[0], j, a.lower[2], a.lower[3]}));
    std::fill(at, at + n, 0.0f);
  };
  clear(w.DMGDIR, env.NWADIR);
  clear(w.CYCDIR, env.NWADIR);
  clear(w.SMAXDR, env.NWADIR + 1);
  clear(w.DMGSEA, env.NSEAST);
  clear(w.CYCSEA, env.NSEAST);
}

void ClearComponentMaxima() {
  FatigueWorkArrays& w = FatigueWork();
  std::fill(w.WSTSCM.values.begin(), w.WSTSCM.values.end(), 1);
  std::fill(w.SMAXCM.values.begin(), w.SMAXCM.values.end(), 0.0f);
}

// One load case's stresses of the element IELNO: read (scaled) into the
// record buffer with their stress definition, the buffers of the stress
// path grown for them. The outcome, and for a loaded case its complex flag
// CX (0 or 1), the words LP of a complex stress vector and the field length
// NFIELD.
enum class LoadRead { loaded, unreadable, noComponents };
struct LoadedCase {
  int cx = 0, irs = 0, lst = 0, ierr = 0, lp = 6, nfield = 5;
};
LoadRead ReadLoadCase(StochasticState& s, int IAREC, int ielno, LoadedCase& lc) {
  LoadCase(s, IAREC, lc.cx, lc.irs, lc.lst);
  lc.ierr = lc.lst != 0 ? lc.lst : KvReadStressRecord(lc.irs, ielno, s.record);
  if (lc.ierr != 0) return LoadRead::unreadable;
  lc.cx = lc.cx != 0 ? 1 : 0;
  std::vector<float>& rec = s.record;
  StressDefinition(s, static_cast<int>(std::lround(rec[4])));
  if (s.NCD < 1) return LoadRead::noComponents;
  lc.lp = 6 * (lc.cx + 1);
  const int ls = s.NCD * (lc.cx + 1);
  const int words = std::clamp(static_cast<int>(std::lround(rec[0])), 5, static_cast<int>(rec.size()));
  lc.nfield = (words - 5) * lc.lp / ls + 5;
  // A factor of 1 changes no value.
  if (s.scaling != 1.0f)
    for (int k = 5; k < words; ++k) rec[static_cast<size_t>(k)] *= s.scaling;
  GrowBuffers(s, static_cast<size_t>(std::max(lc.nfield, 5 + lc.lp * kMaxStressPoints)) + 1);
  return LoadRead::loaded;
}

// The text of the record layer for a failed read, or of a load case that
// cannot be read.
std::string ReadFailure(const LoadedCase& lc) {
  if (lc.lst != 0) return "the load case of the wave direction cannot be read.";
  Chars<72> text;
  GERR73(lc.ierr, text.span());
  return std::string(text.trimmed());
}

// The value of long-term component C of a load case: a principal stress
// (codes 1, 9, 10) of CSP, or the component of code 2 to 8 of the complex
// vector VS about the static stress ST by KVSCMP.
float ComponentValue(StochasticState& s, int c, int kd, int f, int cx, bool statics, const std::array<float, 3>& csp,
                     std::span<const float> vs, std::span<const float, 6> st) {
  RunAreas& a = FatigueState().areas;
  const int code = a.I(runint::kLongTermNumbers + c - 1);
  if (code == 1) return csp[0];
  if (code == 9) return csp[1];
  if (code == 10) return csp[2];
  float value = 0.0f;
  if (code >= 2 && code <= 8) {
    float ph = 0.0f, stv = 0.0f;
    int kst = 0;
    const std::string code3 = Trimmed(a.T(runtxt::kLongTermCodes + c - 1)).substr(0, 3);
    KVSCMP(kd, f, code3, cx, s.search.NLEV, s.search.counts, statics, s.search.steps, vs, st, value, ph, stv, kst);
  }
  return value;
}

// Stores the results of the element or point, or prints its dump.
void StoreResults(std::string_view kind, int ITYP, int& STATUS) {
  RunAreas& a = FatigueState().areas;
  if (a.L(runlog::kSaveResults)) {
    int rst = 0;
    KVDSPG("PUT", rst);
    // The long-term data of the stress components beside them.
    if (rst == 0) KVDSLT("PUT", 0, rst);
  }
  if (a.L(runlog::kDumpRequested) && !a.L(runlog::kDumpOutside) && !a.L(runlog::kSaveResults))
    KVDMPR(kind, ITYP, STATUS);
}

}  // namespace

void ResetStochasticState() { ModuleState<StochasticState, Lifetime::Model, ResetLayer::Session>::Reset(); }

namespace {

// The start that an element and a hot-spot point share: the rainflow
// option (read for every call), the element category of ITYP, and cleared
// outputs.
void StartCall(int ITYP, KvPositionRun& run, int& icat, float& DMGSEA, float& CYCSEA, int& ISEA, int& IPSEA,
               int& STATUS) {
  RainflowSettings(run);
  int cerr = 0;
  ELCATG(ITYP, icat, cerr);
  STATUS = 0;
  DMGSEA = CYCSEA = 0.0f;
  ISEA = IPSEA = 0;
}

// The outputs of the worst sea state of the element or point.
void TakeWorst(const KvWorstSeaState& worst, float& DMGSEA, float& CYCSEA, int& ISEA, int& IPSEA) {
  DMGSEA = worst.usage;
  CYCSEA = worst.cycles;
  ISEA = worst.sea;
  IPSEA = worst.point;
}

// The weld-normal system of the stress path's first load case, when the
// run asks for weld normals: its flag, the sector and the normal of each
// point (three words a point).
struct WeldNormals {
  int weldFlag = 0;
  float sector = 0.0f;
  std::array<float, 30> weldDirs{};
};

// Finds the weld normals of the NSP points of the stress path of KIND for
// element or hot spot NAME.
void WeldNormalSystem(StochasticState& s, int NSP, std::string_view kind, std::string_view name, WeldNormals& weld) {
  // The point matrices of the stress path are held by columns; the
  // weld normal routine takes rows.
  std::vector<float> rows(9 * static_cast<size_t>(std::max(NSP, 1)), 0.0f);
  for (int p = 0; p < NSP && p < kMaxStressPoints; ++p)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        rows[static_cast<size_t>(9 * p + 3 * r + c)] = s.tmat[static_cast<size_t>(9 * p + 3 * c + r)];
  weld.weldFlag = 0;
  KVSCSY(std::min(NSP, 10), kind, name, "", rows, weld.weldFlag, weld.sector, weld.weldDirs, 12, 8, 12);
}

// What the steps of one element's computation share: the element, the
// run's switches, the positions checked, the static stresses, and the
// principal axes of each position's largest fatigue-stress amplitude over
// all load cases, for its static/dynamic factor.
struct ElementCall {
  std::string element;
  KvPositionRun run;
  int icat = 0, cfirst = 1, clast = 0, ielno = 0, npt = 0;
  bool components = false, midPlane = false;
  std::array<float, 6 * kStaticPositions> sta{}, stc{};
  WeldNormals weld;
  std::array<std::array<double, 9>, kMaxCheckPoints> dirmat{};
  std::array<float, kMaxCheckPoints> dirAmp{};
  std::array<int, kMaxCheckPoints> dirIndex{};
};

// The element's check points, found again when the element type, the kind
// of check point or the shell side changed; the number of positions
// checked.
int ElementCheckPoints(StochasticState& s, int ITYP, int ISURF) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  Chars<8> surface(a.T(runtxt::kShellSide));
  if (ITYP != s.lastType || !(s.kind == s.lastKind.view()) || !(surface == s.lastSurface.view())) {
    int isurf = ISURF;
    s.points.fill(0);
    KVFPNT(s.kind.view(), ITYP, isurf, surface.view(), s.NSP, s.NPT, s.points);
    s.lastType = ITYP;
    s.lastKind = s.kind.view();
    s.lastSurface = surface.view();
  }
  const int npt = std::clamp(s.NPT, 0, std::min<int>(kMaxCheckPoints, w.sizes.NPT > 0 ? w.sizes.NPT : kMaxCheckPoints));
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = npt;
  return npt;
}

// The element's stresses of load case (KD, F) along the stress path: the
// fatigue stress and, for the long-term components, the stress components
// extrapolated to the points, and at the first load case the weld normals.
void ElementStressPath(StochasticState& s, ElementCall& e, int kd, int f, const LoadedCase& lc, int ISURF,
                       std::span<const float, 3> KFAC) {
  RunAreas& a = FatigueState().areas;
  std::vector<float>& rec = s.record;
  const int cx = lc.cx, lp = lc.lp, nfield = lc.nfield;
  a.I(runint::kHotSpotPoint) = 1;
  int type = 0;
  KVGLB(true, type, kd, f, s.NCD, cx, std::span<const int32_t>(s.map.data(), static_cast<size_t>(s.NCD)),
        static_cast<int>(s.record.size()), nfield, s.kind.view().substr(0, 8), 1, 0, KFAC, rec, s.sext, s.sscf, s.slt,
        s.tmat);
  int face = ISURF, est = 0;
  KVEXTR(kd, f, lp, cx, s.kind.view().substr(0, 8), 0, face, 1, nfield, s.sext, s.out, s.hout, est);
  if (e.components) {
    int cface = ISURF;
    KVEXTR(kd, f, lp, cx, s.kind.view().substr(0, 8), 0, cface, 1, nfield, s.slt, s.cout, s.chout, est);
  }
  if (kd == 1 && f == 1 && a.L(runlog::kWeldNormals)) WeldNormalSystem(s, s.NSP, s.kind.view(), e.element, e.weld);
}

// The phase step of one position's stress vector VS. With a weld normal
// line (WELDFLAG not 0) KVPHAS's chosen stress, whose axes and index are
// kept when its amplitude AMP passes LARGEST; without one principal stress 1,
// whose axes are formed only for a new largest amplitude.
void PositionPhaseStep(const StochasticState& s, int weldFlag, int cx, float sector, std::span<const float, 3> normal,
                       std::span<const float> vs, float& amp, float& largest, std::span<double, 9> axes, int& index) {
  if (weldFlag == 0) {
    // Principal stress 1 is the chosen one.
    if (KvPositionPrincipalPhase(cx, s.search, vs, amp, largest, axes)) index = 1;
    return;
  }
  float phase = 0.0f;
  std::array<float, 3> sp{};
  Matrix3 t{};
  int chosen = 1, status = 0;
  KVPHAS(weldFlag, cx, s.search.NLEV, s.search.counts, s.search.steps, sector, normal, vs, amp, sp, t, phase, chosen,
         status);
  if (!(amp > largest)) return;
  largest = amp;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      axes[static_cast<size_t>(3 * r + c)] = t[static_cast<size_t>(r)][static_cast<size_t>(c)];
  index = chosen;
}

// The complex stress vector V of check point P (its LP words) in BLOCK, the
// mean of both sides' for a mid-plane check. The point's six components
// (pairs when complex) are taken in their order: ZERWRK with the slots 1 to
// 6, as a copy of the point's LP words; V is left as it is when the block
// does not hold the point.
void PointVector(const StochasticState& s, const ElementCall& e, int lp, int p, std::span<const float> block,
                 std::array<float, 12>& v) {
  std::array<float, 12> second{};
  auto at = [&](int point) {
    const size_t off = static_cast<size_t>(std::max(point - 1, 0) * lp);
    return off + static_cast<size_t>(lp) <= block.size() ? block.subspan(off, static_cast<size_t>(lp))
                                                         : std::span<const float>();
  };
  const std::span<const float> first = at(p);
  if (first.empty()) return;
  std::copy(first.begin(), first.end(), v.begin());
  if (e.midPlane) {
    const std::span<const float> other = at(p + s.NSP / 2);
    if (other.empty()) return;
    std::copy(other.begin(), other.end(), second.begin());
    for (int k = 0; k < lp; ++k)
      v[static_cast<size_t>(k)] = 0.5f * (v[static_cast<size_t>(k)] + second[static_cast<size_t>(k)]);
  }
}

// The phase step of every check position of a complex load case without a
// weld normal line at once: the amplitudes to AMPS, each position's largest
// amplitude and axes as PositionPhaseStep leaves them.
void PositionsPhaseStep(const StochasticState& s, ElementCall& e, const LoadedCase& lc,
                        std::array<float, kMaxCheckPoints>& amps) {
  std::array<std::array<float, 12>, kMaxCheckPoints> vs{};
  const size_t npt = static_cast<size_t>(std::clamp(e.npt, 0, kMaxCheckPoints));
  for (size_t j = 0; j < npt; ++j) PointVector(s, e, lc.lp, s.points[j], s.out, vs[j]);
  std::array<uint8_t, kMaxCheckPoints> replaced{};
  KvPositionPrincipalPhases(1, s.search, std::span<const std::array<float, 12>>(vs.data(), npt),
                            std::span<float>(amps.data(), npt), std::span<float>(e.dirAmp.data(), npt),
                            std::span<std::array<double, 9>>(e.dirmat.data(), npt),
                            std::span<uint8_t>(replaced.data(), npt));
  for (size_t j = 0; j < npt; ++j)
    if (replaced[j] != 0) e.dirIndex[j] = 1;
}

// The transfer-function amplitude of the fatigue stress at check position
// J for load case (KD, F), the position's axes when it is its largest so
// far, and the values of the long-term components. SEARCHED, when given,
// is the amplitude of the phase step PositionsPhaseStep took already.
void PositionTransferFunction(StochasticState& s, ElementCall& e, int kd, int f, const LoadedCase& lc, int j,
                              const float* searched) {
  FatigueWorkArrays& w = FatigueWork();
  const int cx = lc.cx, lp = lc.lp;
  const int weldFlag = e.weld.weldFlag;
  const float sector = e.weld.sector;
  const std::array<float, 30>& weldDirs = e.weld.weldDirs;
  const int p = s.points[static_cast<size_t>(j - 1)];
  auto vector = [&](std::span<const float> block, std::array<float, 12>& v) { PointVector(s, e, lp, p, block, v); };
  std::array<float, 12> v{};
  vector(s.out, v);
  std::array<float, 3> normal{};
  if (weldFlag != 0 && p >= 1 && p <= 10)
    for (int k = 0; k < 3; ++k) normal[static_cast<size_t>(k)] = weldDirs[static_cast<size_t>(3 * (p - 1) + k)];
  float amp = 0.0f;
  int pst = 0;
  const std::span<const float> vs(v.data(), static_cast<size_t>(lp));
  if (searched != nullptr) {
    amp = *searched;
  } else {
    PositionPhaseStep(s, weldFlag, cx, sector, normal, vs, amp, e.dirAmp[static_cast<size_t>(j - 1)],
                      std::span<double, 9>(e.dirmat[static_cast<size_t>(j - 1)]),
                      e.dirIndex[static_cast<size_t>(j - 1)]);
  }
  w.TFAMP(f, kd, j) = amp;
  if (!e.components) return;
  std::array<float, 12> cv{};
  vector(s.cout, cv);
  float camp = 0.0f, cphase = 0.0f;
  std::array<float, 3> csp{};
  Matrix3 ct{};
  int cindex = 1;
  const std::span<const float> cvs(cv.data(), static_cast<size_t>(lp));
  KVPHAS(weldFlag, cx, s.search.NLEV, s.search.counts, s.search.steps, sector, normal, cvs, camp, csp, ct, cphase,
         cindex, pst);
  const std::span<const float, 6> cst(e.stc.data() + 6 * (j - 1), 6);
  for (int c = e.cfirst; c <= e.clast; ++c)
    w.TFCMP(f, kd, j, c) = ComponentValue(s, c, kd, f, cx, e.run.statics.on, csp, cvs, cst);
}

// Phase 1: the transfer functions of every check position, load case by
// load case over the wave directions (those with a probability, unless the
// spreading mixes them) and frequencies. False, with the message, when a
// load case cannot be read.
bool ElementTransferFunctions(StochasticState& s, ElementCall& e, int ISURF, std::span<const float, 3> KFAC) {
  WaveEnvironment& env = WaveEnv();
  const std::string& element = e.element;
  for (auto& m : e.dirmat) m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  e.dirIndex.fill(1);

  int kd = 0;
  for (int i = 1; i <= env.NFWDIR; ++i) {
    if (!s.XSPR && env.PRD[static_cast<size_t>(i - 1)] < kEps) continue;
    ++kd;
    for (int f = 1; f <= env.NWFREQ; ++f) {
      LoadedCase lc;
      const LoadRead read = ReadLoadCase(s, env.dirres(f, i), e.ielno, lc);
      if (read == LoadRead::unreadable) {
        MSGPUT("Error in KVSTOM");
        MSGADD(1, ReadFailure(lc));
        MSGPUT("The stresses of element");
        MSGADD(1, element);
        MSGADD(1, "for result case");
        MSGADI(1, lc.irs);
        MSGADD(1, "cannot be read; the element is not checked.");
        MSGUSE(2);
        return false;
      }
      std::vector<float>& rec = s.record;
      if (read == LoadRead::noComponents) {
        MSGPUT("Error in KVSTOM: the stress components of element");
        MSGADD(1, element);
        MSGADD(1, "(RDSTRESS");
        MSGADI(1, static_cast<int>(std::lround(rec[4])));
        MSGADD(0, ") cannot be read; the element is not checked.");
        MSGUSE(2);
        return false;
      }
      ElementStressPath(s, e, kd, f, lc, ISURF, KFAC);
      // Each check position; without a weld normal line the phase steps of
      // a complex load case's positions are taken together.
      if (e.weld.weldFlag == 0 && lc.cx == 1 && lc.lp == 12) {
        std::array<float, kMaxCheckPoints> amps{};
        PositionsPhaseStep(s, e, lc, amps);
        for (int j = 1; j <= e.npt; ++j)
          PositionTransferFunction(s, e, kd, f, lc, j, &amps[static_cast<size_t>(j - 1)]);
      } else {
        for (int j = 1; j <= e.npt; ++j) PositionTransferFunction(s, e, kd, f, lc, j, nullptr);
      }
    }
  }
  return true;
}

}  // namespace

void KVSTOM(int ITYP, std::string_view SNNAME, std::span<const float> SNPAR, std::span<const float> THFAC,
            std::span<const float, 3> KFAC, int ISURF, std::span<int32_t> IPOS, std::span<float> LTDATA, float& DMGSEA,
            float& CYCSEA, int& ISEA, int& IPSEA, int& STATUS) {
  (void)LTDATA;
  StochasticState& s = State();
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  ElementCall e;
  e.element = Trimmed(a.T(runtxt::kCheckedName)).substr(0, 8);
  const std::string& element = e.element;
  KvPositionRun& run = e.run;
  int& icat = e.icat;
  StartCall(ITYP, run, icat, DMGSEA, CYCSEA, ISEA, IPSEA, STATUS);

  // A viewer file of long-term results takes the values this call leaves.
  KvVtfLongTermOfElement() = KvVtfLongTermPoints{};

  int &cfirst = e.cfirst, &clast = e.clast;
  ComponentRange(cfirst, clast);
  RunSettings(s, run, element, "KVSTOM");

  const int record = a.I(runint::kCheckedRecord);
  int& ielno = e.ielno;
  ielno = record > 0 ? InternalNumber(record) : 0;
  if (ielno <= 0) ielno = a.I(runint::kCheckedNumber);
  if (ielno <= 0) ielno = 1;

  ExceedanceLevels();

  // The check points, when the layout changed.
  const int npt = e.npt = ElementCheckPoints(s, ITYP, ISURF);

  // Clear the element's arrays.
  for (int j = 1; j <= npt; ++j) ClearPosition(j);
  ClearComponentMaxima();

  // Static stresses.
  std::array<float, 6 *kStaticPositions>&sta = e.sta, &stc = e.stc;
  std::fill(w.STACMP.values.begin(), w.STACMP.values.end(), 0.0f);
  if (a.L(runlog::kStaticStress)) {
    int sst = 0;
    KVSTAR(ielno, ITYP, s.NSP, icat, 1, ISURF, KFAC, std::span<const int32_t>(s.points.data(), npt), sta, stc, sst);
    run.statics.on = a.L(runlog::kStaticStress);
  }

  // Phase 1: the transfer functions.
  e.components = (a.L(runlog::kVtfDuringRun) || a.L(runlog::kSaveResults)) && a.L(runlog::kLongTerm) &&
                 a.I(runint::kLongTermComponents) > 0 && clast >= cfirst;
  e.midPlane = icat == 2 && (s.kind == "MID-PLAN" || s.kind == "MEMBRANE");
  if (!ElementTransferFunctions(s, e, ISURF, KFAC)) {
    ClearElement(npt, DMGSEA, CYCSEA, ISEA, IPSEA);
    STATUS = 2;
    return;
  }

  // Phase 2: the statistics of every position.
  const KvMomentInput freq = Frequencies(s);
  KvWorstSeaState worst;
  for (int j = 1; j <= npt; ++j) {
    const int p = s.points[static_cast<size_t>(j - 1)];
    const std::span<const float, 6> stj(sta.data() + 6 * (j - 1), 6);
    const KvPosition pos{j,
                         p,
                         SNNAME,
                         SNPAR.subspan(static_cast<size_t>(kSnParameters * (j - 1)), kSnParameters),
                         THFAC,
                         stj,
                         std::span<const double, 9>(e.dirmat[static_cast<size_t>(j - 1)]),
                         e.dirIndex[static_cast<size_t>(j - 1)]};
    KvPositionDamage(pos, freq, run, IPOS, worst, STATUS);
    if (STATUS != 0) {
      ClearElement(npt, DMGSEA, CYCSEA, ISEA, IPSEA);
      return;
    }
    if (e.components) {
      for (int c = cfirst; c <= clast; ++c) {
        int cst = 0;
        KvComponentStatistics(c, pos, freq, run, cst);
      }
    }
  }
  TakeWorst(worst, DMGSEA, CYCSEA, ISEA, IPSEA);

  // Store the element's results, and the dump print of the run.
  StoreResults(s.kind.view(), ITYP, STATUS);
  if (STATUS == 0 && a.L(runlog::kVtfDuringRun) && KvVtf().longTerm && e.components) ViewerLongTerm(cfirst, npt);
}

}  // namespace korvel

// ---- one point of a hot spot ---------------------------------------------------

namespace korvel {
namespace {

// What the calls for the read-out points of a hot spot leave for the call
// for the hot spot itself.
struct HotSpotCarry {
  int element = 0;            // MEM record of the current point's element
  int t2For = 0, t32For = 0;  // hot-spot record whose point was computed
  std::array<float, 6> staT2{}, staT32{}, stcT2{}, stcT32{};
  // The principal axes of the largest extrapolated amplitude.
  std::array<double, 9> dirmat{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int dirIndex = 1;
};
HotSpotCarry& Carry() { return ModuleState<HotSpotCarry, Lifetime::Model, ResetLayer::Session>::Get(); }

int SurfaceCode(int type) {
  switch (type) {
    case kSolidBrick20: return 6;
    case kSolidBrick8: return 1;
    case kSolidPrism15:
    case kSolidPrism6: return 5;
    default: return 2;
  }
}

}  // namespace

void KvHotSpotPointElement(int IAREC) { Carry().element = IAREC; }

bool KvHotSpotReadOutsReady(int IHREC) {
  const HotSpotCarry& c = Carry();
  return IHREC > 0 && c.t2For == IHREC && c.t32For == IHREC;
}

namespace {

// What the steps of one hot-spot point's computation share: the hot spot,
// which of its points the call computes (1 the hot spot, 2 the t/2 and 3
// the 3t/2 read-out point), the run's switches, the static stresses, the
// weld normals and the principal axes of the largest amplitude.
struct HotSpotCall {
  std::string name;
  int K = 0, hot = 0;
  KvPositionRun run;
  int icat = 0, cfirst = 1, clast = 0, ielno = 0;
  bool components = false;
  std::array<float, 6 * kStaticPositions> sta{}, stc{};
  WeldNormals weld;
  std::array<double, 9> dirmat{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int dirIndex = 1;
  float dirAmp = 0.0f, hotAmp = 0.0f;
};

// Static stresses: the read-out points' own, kept for the hot spot, which
// takes them extrapolated.
void HotSpotStatics(HotSpotCall& h, int ITYP, int ISURF, std::span<const float, 3> KFAC) {
  HotSpotCarry& carry = Carry();
  const int K = h.K, hot = h.hot;
  std::array<float, 6 *kStaticPositions>&sta = h.sta, &stc = h.stc;
  if (K == 2 || K == 3) {
    int sst = 0;
    const std::array<int32_t, 1> point{1};
    KVSTAR(h.ielno, ITYP, 1, h.icat, K, ISURF, KFAC, point, sta, stc, sst);
    std::array<float, 6>& keep = K == 2 ? carry.staT2 : carry.staT32;
    std::array<float, 6>& keepc = K == 2 ? carry.stcT2 : carry.stcT32;
    std::copy(sta.begin(), sta.begin() + 6, keep.begin());
    std::copy(stc.begin(), stc.begin() + 6, keepc.begin());
  } else {
    KVHCOR(hot, 6, carry.staT2, carry.staT32, std::span<float>(sta.data(), 6));
    if (h.clast >= h.cfirst) {
      KVHCOR(hot, 6, carry.stcT2, carry.stcT32, std::span<float>(stc.data(), 6));
      int cst = 0;
      KVSTCO(stc, cst);
    }
  }
}

// The hot spot's transfer functions: the amplitudes of the extrapolated
// complex vectors that the 3t/2 call formed, with their axes.
void ExtrapolatedTransferFunctions(HotSpotCall& h) {
  HotSpotCarry& carry = Carry();
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  constexpr int j = 1;
  for (int i = 1; i <= env.NFWDIR; ++i)
    for (int f = 1; f <= env.NWFREQ; ++f) {
      w.TFAMP(f, i, j) = w.HSPWK3(f, i);
      for (int c = h.cfirst; c <= h.clast; ++c) w.TFCMP(f, i, j, c) = w.HSPWK4(f, i, c);
    }
  h.dirmat = carry.dirmat;
  h.dirIndex = carry.dirIndex;
}

// The read-out point's stresses of load case (KD, F) extrapolated to the
// point, and at the first load case the weld normal; false, with the
// message, when the extrapolation fails.
bool ReadOutStressPath(StochasticState& s, HotSpotCall& h, int kd, int f, const LoadedCase& lc, int ISURF,
                       std::span<const float, 3> KFAC) {
  RunAreas& a = FatigueState().areas;
  const int K = h.K, hot = h.hot;
  std::vector<float>& rec = s.record;
  const int cx = lc.cx, lp = lc.lp, nfield = lc.nfield;
  int type = 0;
  KVGLB(true, type, kd, f, s.NCD, cx, std::span<const int32_t>(s.map.data(), static_cast<size_t>(s.NCD)),
        static_cast<int>(s.record.size()), nfield, "HOTSPOTS", K, hot, KFAC, rec, s.sext, s.sscf, s.slt, s.tmat);
  int face = ISURF, est = 0;
  std::fill(s.hout.begin(), s.hout.end(), 0.0f);
  KVEXTR(kd, f, lp, cx, "HOTSPOTS", hot, face, K, nfield, s.sext, s.out, s.hout, est);
  if (h.components) {
    int cface = ISURF;
    std::fill(s.chout.begin(), s.chout.end(), 0.0f);
    KVEXTR(kd, f, lp, cx, "HOTSPOTS", hot, cface, K, nfield, s.slt, s.cout, s.chout, est);
  }
  if (est != 0) {
    MSGPUT("Error from KVSTOC : $$$$$$$$$$");
    MSGINT(est);
    MSGUSE(2);
    return false;
  }
  if (kd == 1 && f == 1 && a.L(runlog::kWeldNormals)) WeldNormalSystem(s, 1, "HOTSPOTS", h.name, h.weld);
  return true;
}

// The transfer-function amplitude and component values of the read-out
// point for load case (KD, F); the t/2 point keeps its complex vectors, and
// the 3t/2 point extrapolates the hot spot's from both and keeps their
// amplitudes and axes for the hot spot's call.
void ReadOutAmplitudes(StochasticState& s, HotSpotCall& h, int kd, int f, const LoadedCase& lc) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  HotSpotCarry& carry = Carry();
  constexpr int j = 1;
  const int K = h.K, hot = h.hot, cfirst = h.cfirst, clast = h.clast;
  const bool components = h.components;
  const int weldFlag = h.weld.weldFlag;
  const float sector = h.weld.sector;
  const std::array<float, 30>& weldDirs = h.weld.weldDirs;
  const std::array<float, 6 *kStaticPositions>&sta = h.sta, &stc = h.stc;
  const int cx = lc.cx, lp = lc.lp;
  const std::array<int, 6> six{1, 2, 3, 4, 5, 6};
  std::array<float, 12> v{}, cv{};
  int zst = 0;
  ZERWRK(std::span<const float>(s.hout.data(), static_cast<size_t>(lp)), 6, 6, six, cx, 6, v, zst);
  if (components) ZERWRK(std::span<const float>(s.chout.data(), static_cast<size_t>(lp)), 6, 6, six, cx, 6, cv, zst);
  std::array<float, 3> normal{};
  if (weldFlag != 0)
    for (int k = 0; k < 3; ++k) normal[static_cast<size_t>(k)] = weldDirs[static_cast<size_t>(k)];
  const std::array<float, 6> stj{sta[0], sta[1], sta[2], sta[3], sta[4], sta[5]};
  const std::array<float, 6> stcj{stc[0], stc[1], stc[2], stc[3], stc[4], stc[5]};
  // Amplitude and component values of one complex vector V (and its
  // component vector CV); when the amplitude exceeds LARGEST, LARGEST, AXES
  // and INDEX become its own. Without a weld normal line the axes are
  // formed only for a new largest amplitude.
  auto evaluate = [&](const std::array<float, 12>& pv, const std::array<float, 12>& pcv, float& amp, float& largest,
                      std::array<double, 9>& axes, int& index, auto&& store) {
    int pst = 0;
    const std::span<const float> pvs(pv.data(), static_cast<size_t>(lp));
    PositionPhaseStep(s, weldFlag, cx, sector, normal, pvs, amp, largest, axes, index);
    if (!components) return;
    float camp = 0.0f, cphase = 0.0f;
    std::array<float, 3> csp{};
    Matrix3 ct{};
    int cindex = 1;
    const std::span<const float> pcvs(pcv.data(), static_cast<size_t>(lp));
    KVPHAS(weldFlag, cx, s.search.NLEV, s.search.counts, s.search.steps, sector, normal, pcvs, camp, csp, ct, cphase,
           cindex, pst);
    for (int c = cfirst; c <= clast; ++c) {
      // Component 2 is taken of the fatigue stress's own vector.
      const bool own = a.I(runint::kLongTermNumbers + c - 1) == 2;
      store(c, ComponentValue(s, c, kd, f, cx, h.run.statics.on, csp, own ? pvs : pcvs,
                              std::span<const float, 6>(own ? stj : stcj)));
    }
  };
  if (K == 2) {
    for (int k = 0; k < 12; ++k) {
      w.HSPWK1(k + 1, f, kd) = v[static_cast<size_t>(k)];
      w.HSPWK2(k + 1, f, kd) = cv[static_cast<size_t>(k)];
    }
  }
  float amp = 0.0f;
  evaluate(v, cv, amp, h.dirAmp, h.dirmat, h.dirIndex, [&](int c, float value) { w.TFCMP(f, kd, j, c) = value; });
  w.TFAMP(f, kd, j) = amp;
  if (K == 3) {
    // The hot spot: the complex vectors extrapolated from t/2 and 3t/2.
    std::array<float, 12> t2{}, t2c{}, hv{}, hcv{};
    for (int k = 0; k < 12; ++k) {
      t2[static_cast<size_t>(k)] = w.HSPWK1(k + 1, f, kd);
      t2c[static_cast<size_t>(k)] = w.HSPWK2(k + 1, f, kd);
    }
    int hst = 0;
    KVHCRD(hot, t2, v, hv, hst);
    if (components) KVHCRD(hot, t2c, cv, hcv, hst);
    float hamp = 0.0f;
    evaluate(hv, hcv, hamp, h.hotAmp, carry.dirmat, carry.dirIndex,
             [&](int c, float value) { w.HSPWK4(f, kd, c) = value; });
    w.HSPWK3(f, kd) = hamp;
  }
}

// Phase 1 of a read-out point: its transfer functions, load case by load
// case over the wave directions (those with a probability, unless the
// spreading mixes them) and frequencies. False, with the message, when a
// load case cannot be read or extrapolated.
bool ReadOutTransferFunctions(StochasticState& s, HotSpotCall& h, int ISURF, std::span<const float, 3> KFAC) {
  WaveEnvironment& env = WaveEnv();
  const std::string& name = h.name;
  int kd = 0;
  for (int i = 1; i <= env.NFWDIR; ++i) {
    if (!s.XSPR && env.PRD[static_cast<size_t>(i - 1)] < kEps) continue;
    ++kd;
    for (int f = 1; f <= env.NWFREQ; ++f) {
      LoadedCase lc;
      const LoadRead read = ReadLoadCase(s, env.dirres(f, i), h.ielno, lc);
      if (read == LoadRead::unreadable) {
        MSGPUT("Error in KVSTOC");
        MSGADD(1, ReadFailure(lc));
        MSGUSE(2);
        return false;
      }
      if (read == LoadRead::noComponents) {
        MSGPUT("Error in KVSTOC: the stress components of hot spot");
        MSGADD(1, name);
        MSGADD(1, "cannot be read.");
        MSGUSE(2);
        return false;
      }
      if (!ReadOutStressPath(s, h, kd, f, lc, ISURF, KFAC)) return false;
      ReadOutAmplitudes(s, h, kd, f, lc);
    }
  }
  return true;
}

}  // namespace

void KVSTOC(int ITYP, std::string_view SNNAME, std::span<const float> SNPAR, std::span<const float> THFAC,
            std::span<const float, 3> KFAC, int& ISURF, std::span<int32_t> IPOS, float& DMGSEA, float& CYCSEA,
            int& ISEA, int& IPSEA, int& STATUS) {
  StochasticState& s = State();
  HotSpotCarry& carry = Carry();
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  HotSpotCall h;
  h.name = Trimmed(a.T(runtxt::kCheckedName));
  const std::string& name = h.name;
  const int K = h.K = a.I(runint::kHotSpotPoint);
  const int hot = h.hot = a.I(runint::kCheckedRecord);
  constexpr int j = 1;

  KvPositionRun& run = h.run;
  StartCall(ITYP, run, h.icat, DMGSEA, CYCSEA, ISEA, IPSEA, STATUS);
  // A hot-spot run writes no viewer file as it goes.
  a.L(runlog::kVtfDuringRun) = false;
  ISURF = SurfaceCode(ITYP);
  if (K == 2) carry.t2For = carry.t32For = 0;
  if (K == 3) carry.t32For = 0;
  if (K == 1 && !KvHotSpotReadOutsReady(hot)) {
    // The driver asks first; a hot spot without both read-out points has
    // nothing to extrapolate from.
    MSGPUT("Hot spot");
    MSGADD(1, name);
    MSGADD(1, "is not checked: its read-out points were not both computed.");
    MSGUSE(1);
    return;
  }

  int &cfirst = h.cfirst, &clast = h.clast;
  ComponentRange(cfirst, clast);
  if (!(a.L(runlog::kLongTerm) && a.L(runlog::kSaveResults))) clast = 0;
  RunSettings(s, run, name, "KVSTOC");
  run.zeroProbabilityCompetes = true;

  int& ielno = h.ielno;
  ielno = carry.element > 0 ? InternalNumber(carry.element) : 0;
  if (ielno <= 0) ielno = 1;

  ExceedanceLevels();
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = 1;
  ClearPosition(j);
  for (int k = 1; k <= 3; ++k) w.WEIBPT(k, j) = 0.0f;
  ClearComponentMaxima();

  std::fill(w.STACMP.values.begin(), w.STACMP.values.end(), 0.0f);
  if (a.L(runlog::kStaticStress)) HotSpotStatics(h, ITYP, ISURF, KFAC);

  const bool components = h.components = clast >= cfirst && a.I(runint::kLongTermComponents) > 0;
  if (K == 1) ExtrapolatedTransferFunctions(h);
  else if (!ReadOutTransferFunctions(s, h, ISURF, KFAC)) return;

  // The statistics of the single position, with the frequencies of the
  // waves: the forward-speed frequency parameter is not used for a hot-spot
  // point, and only here (the run's own value stays for element runs).
  KvMomentInput freq = Frequencies(s);
  freq.FRQPAR = false;
  KvWorstSeaState worst;
  const std::span<const float, 6> stj(h.sta.data(), 6);
  const KvPosition pos{j,
                       1,
                       SNNAME,
                       SNPAR.first(static_cast<size_t>(kSnParameters)),
                       THFAC,
                       stj,
                       std::span<const double, 9>(h.dirmat),
                       h.dirIndex};
  KvPositionDamage(pos, freq, run, IPOS, worst, STATUS);
  if (STATUS != 0) {
    ClearElement(1, DMGSEA, CYCSEA, ISEA, IPSEA);
    return;
  }
  IPOS[0] = j;
  for (int c = cfirst; c <= clast && components; ++c) {
    int cst = 0;
    KvComponentStatistics(c, pos, freq, run, cst);
  }
  TakeWorst(worst, DMGSEA, CYCSEA, ISEA, IPSEA);
  if (K == 2) carry.t2For = hot;
  if (K == 3 && carry.t2For == hot) carry.t32For = hot;

  StoreResults("HOTSPOTS", ITYP, STATUS);
}

}  // namespace korvel
