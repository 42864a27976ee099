#include "display/vtfrun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/stfcommand.h"
#include "display/vtfmodel.h"
#include "fatigue/checkinputs.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "fatigue/runsettings.h"
#include "fatigue/slt.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "hotspot/ckstress.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "session/program.h"
#include "session/run_positions.h"
#include "session/run_settings.h"

namespace korvel {

namespace {

struct RunOutput {
  VtfWriter writer;
  VtfRun run;               // the run being written as it goes
  bool collecting = false;  // between the start and the end of such a run
  int failed = 0;           // elements that could not be taken
  int noLongTerm = 0;       // elements without long-term values
};

RunOutput& State() { return ModuleState<RunOutput, Lifetime::Model, ResetLayer::Session>::Get(); }

std::string KeyText(const settings::TextSetting& key, int length = 72) {
  std::string t(static_cast<std::size_t>(length), ' ');
  key.get(t);
  return std::string(PaddedTrim(t));
}

std::string LeftTrimmed(std::string s) {
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return std::string(PaddedTrim(s));
}

// The writer made ready for one output: the file name from the keyed
// store, the program's name and version, the definition of the session.
void Prepare(VtfWriter& w, const std::string& runName) {
  w.prefix = KeyText(settings::kVtfFilPrfx);
  w.name = KeyText(settings::kVtfFilName);
  w.extension = KeyText(settings::kVtfFilExt, 11);
  Chars<11> name, version, spare1, spare2, date;
  Chars<72> description;
  VERSION_0(name.span(), description.span(), version.span(), spare1.span(), spare2.span(), date.span());
  w.info.programName = std::string(name.trimmed());
  w.info.programVersion = std::string(version.trimmed());
  w.info.programDescription = std::string(description.trimmed());
  w.info.releaseDate = std::string(date.trimmed());
  const KvVtfSettings& v = KvVtf();
  VtfDefinition d;
  d.defined = v.defined;
  d.elementResults = v.elementResults;
  d.pointResults = v.pointResults;
  d.accumulated = v.accumulated;
  d.partDamage = v.partDamage;
  d.perDirection = v.perDirection;
  d.perSeaState = v.perSeaState;
  d.longTerm = v.longTerm;
  d.newFile = v.newFile;
  d.code = v.code;
  d.lifeLimit = v.lifeLimit;
  d.direction = v.direction;
  d.directionAngle = v.directionAngle;
  d.seaState = v.seaState;
  d.frequencyIndex = v.frequencyIndex;
  d.frequency = v.frequency;
  d.probabilityInput = v.byProbability;
  d.probabilityExponent = v.exponent;
  d.returnPeriod = v.period;
  d.probabilityWeibull = RsLog(runlog::kProbabilityFit);
  d.returnWeibull = RsLog(runlog::kReturnPeriodFit);
  d.ltDirection = v.ltDirectionName.empty() ? std::string("All") : v.ltDirectionName;
  if (!v.component.empty()) d.component = v.component;
  d.runLabel = runName;
  w.def = d;
  w.info.longTermDefined = v.longTerm;
  // The long-term settings the run was made with, as its header and result
  // names show them.
  w.info.globalStresses = RsLog(runlog::kGlobalSystem);
  w.info.scfApplied = RsLog(runlog::kStressScf);
  w.info.staticIncluded = RsLog(runlog::kIncludeStatic);
}

// The model nodes; failures leave the list empty (the writer then says
// that no nodes were found).
VtfNodeList Nodes() {
  VtfNodeList nodes;
  int st = 0;
  VtfReadNodes(nodes, st);
  if (st != 0) nodes.clear();
  return nodes;
}

void Completed(const std::string& run) {
  MSGPUT(" ");
  MSGPUT("Print of fatigue results to VTF file for run");
  MSGADD(1, run);
  MSGADD(1, "completed");
  MSGUSE(0);
}

void HotSpots() {
  MSGPUT(" ");
  MSGPUT("MESSAGE: Print of fatigue results in ViewTech");
  MSGPUT("File (VTF) format is requested. However,");
  MSGPUT("hotspot fatigue check results are NOT");
  MSGPUT("printed to the VTF file since they can not be");
  MSGPUT("displayed in PELVOR");
  MSGUSE(0);
}

// Writes RUN with W and reports what went wrong; ISTAT the failure.
void Write(VtfWriter& w, const VtfRun& run, bool last, int& ISTAT) {
  ISTAT = 0;
  if (run.elements.empty()) {
    MSGPUT("Print of results to vtf file for run");
    MSGADD(1, run.name);
    MSGADD(0, ": No elements found");
    MSGUSE(2);
    ISTAT = -1;
    return;
  }
  int st = 0;
  VtfWriteRun(w, run, st);
  if (st == 1 && w.IsOpen() == false && !w.message.empty() && w.message.find("No nodes") != std::string::npos) {
    MSGPUT(w.message);
    MSGUSE(0);
    st = 0;
  }
  if (st != 0) {
    MSGPUT("The VTF file");
    MSGADD(1, w.FullName());
    MSGADD(1, "could not be written:");
    MSGPUT(w.message.empty() ? std::string("status ") + std::to_string(st) : w.message);
    MSGUSE(2);
    ISTAT = st;
    return;
  }
  if (last) Completed(run.name);
}

// The values of every check point of one element of an executed run, read
// back from the run's stored results (KVDSPG) into the engine's work arrays
// and handed to the writer as the run itself hands them over.
bool StoredElement(int record, float life, const std::array<float, 10>& thickness, const std::array<float, 3>& kFactors,
                   std::string_view kind, std::string_view side) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  Chars<8> member;
  KVMNAM(record, member);
  const std::string name = LeftTrimmed(std::string(member.view()));
  int npos = 0, type = 0;
  std::array<int32_t, 27> icon{};
  KVMEMG(record, npos, type, icon);
  int surface = 0, nres = 0, npt = 0;
  std::array<int32_t, 64> points{};
  KVFPNT(kind, type, surface, side, nres, npt, points);
  npt = std::clamp(npt, 0, 10);
  if (npt < 1) return false;
  a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = npt;
  KvWorkSizesFromEnvironment(npt);
  int st = 0;
  KVALL2(st);
  if (st == 0) KVALL4(st);
  if (st != 0) return false;
  int cst = 0;
  const int number = CHRTOI(name, cst);
  a.I(runint::kCheckedRecord) = record;
  a.I(runint::kCheckedNumber) = cst == 0 ? number : 0;
  KVDSPG("GET", st);
  if (st != 0) return false;
  if (KvVtf().longTerm) {
    // The long-term records of the component (a missing one has been
    // reported), and its parameter at the level of the print.
    int lst = 0;
    const int c = KvLongTermComponentGet(KvVtf().component, lst);
    if (lst != 0 || c < 1 || !KvViewerLongTermValues(npt)) return false;
  }
  KvVtfElementValues v;
  v.record = record;
  v.internal = icon[0];
  v.type = type;
  v.surface = surface;
  v.pointKind = std::string(kind);
  v.designLife = life;
  v.kFactors = kFactors;
  const WaveEnvironment& env = WaveEnv();
  for (int j = 1; j <= npt; ++j) {
    v.points.push_back(points[static_cast<std::size_t>(j - 1)]);
    v.usage.push_back(w.DMGTOT(j));
    v.cycles.push_back(w.CYCTOT(j));
    v.thickness.push_back(thickness[static_cast<std::size_t>(j - 1)]);
  }
  v.directions = env.NWADIR;
  for (int j = 1; j <= npt; ++j)
    for (int d = 1; d <= v.directions; ++d) {
      v.damagePerDirection.push_back(w.DMGDIR(d, j));
      v.cyclesPerDirection.push_back(w.CYCDIR(d, j));
    }
  v.frequencies = env.NWFREQ;
  for (int j = 1; j <= npt; ++j)
    for (int f = 1; f <= v.frequencies; ++f)
      for (int d = 1; d <= v.directions; ++d) v.principalTf.push_back(w.TFAMP(f, d, j));
  v.seaStates = env.NSEAST;
  v.sharedScatter = env.SAMSTA;
  for (int j = 1; j <= npt; ++j)
    for (int q = 1; q <= v.seaStates; ++q) {
      v.damagePerSeaState.push_back(w.DMGSEA(q, j));
      v.cyclesPerSeaState.push_back(w.CYCSEA(q, j));
    }
  int vst = 0;
  KvVtfTakeElement(v, vst);
  return vst == 0;
}

// Why a long-term write of the run named by PRINT cannot be made: its
// records hold no long-term results of the component being written (the
// run was made without long-term stress, did not save its results, or
// wrote a VTF file of another component as it went). Empty when they do.
// SKIP is set when the run did not compute the component at all: that
// write is passed over, as PRINT does with a component a run lacks.
std::string NoLongTermResults(int runRecord, bool& skip) {
  RunAreas& a = FatigueState().areas;
  const std::string code = KvVtf().component;
  skip = false;
  if (!a.L(runlog::kLongTerm)) return "was made without long-term stress (DEFINE LONG-TERM-STRESS)";
  const std::vector<std::string> computed = KvStoredLongTermCodes(runRecord);
  if (std::find(computed.begin(), computed.end(), code) == computed.end()) {
    skip = true;
    return {};
  }
  const std::vector<std::string> stored = KvLongTermCodesStored();
  if (std::find(stored.begin(), stored.end(), code) != stored.end()) return {};
  if (!a.L(runlog::kSaveResults)) return "did not save its results";
  if (a.L(runlog::kVtfDuringRun))
    return "wrote its VTF file as it went, which keeps the long-term results of that file's component only";
  return "has no tables of its own for it";
}

// Point results, or long-term response, of the run named by PRINT: its wave
// environment and settings are read back, every element's stored results
// are taken in the run's order (for long-term response its records of the
// component, from which the parameter is computed at the print's level as
// the run computes it), and the run areas are as they were afterwards.
void FromStoredResults(const std::string& name, const std::string& key, int runRecord, float life, bool last,
                       int& ISTAT) {
  RunAreas& a = FatigueState().areas;
  const RunAreas saved = a;
  RunOutput& s = State();
  const bool longTerm = KvVtf().longTerm;
  // A long-term response takes the settings the run was made with (its
  // exceedance levels, fits and static stresses).
  if (longTerm) KVRESV("GET", runRecord);
  a.I(runint::kRunRecord) = runRecord;
  a.SetText(runtxt::kRunName, key);
  a.SetText(runtxt::kRunKind, "ELEMENT");
  a.R(runreal::kDesignLife) = life;
  WaveEnvRun env;
  env.runName = key;
  int st = 0;
  KVGENV("GET", false, env, st);
  RunIdentification rid;
  rid.name = key;
  if (st == 0) KVRREC("GET", rid);
  RSSELD(2, st);
  if (longTerm) {
    bool skip = false;
    const std::string why = NoLongTermResults(runRecord, skip);
    if (skip || !why.empty()) {
      if (skip) {
        MSGPUT("Invalid name of stress component");
        MSGADD(1, KvVtf().component);
        MSGADD(0, ". Stress component is skipped.");
      } else {
        MSGPUT("Print of long term response to VTF file for run");
        MSGADD(1, name);
        MSGADD(0, ":");
        MSGPUT("the run holds no long-term results of stress component");
        MSGADD(1, KvVtf().component);
        MSGADD(0, "; it");
        MSGADD(1, why);
        MSGADD(0, ". Nothing is written.");
      }
      MSGUSE(2);
      a = saved;
      ISTAT = skip ? kVtfWriteSkipped : 1;
      return;
    }
  }
  const YxField useRun = YxResolve("USE.RUN"), useMem = YxResolve("USE.MEM"), useFcp = YxResolve("USE.FCP"),
                useThc = YxResolve("USE.THC"), useScf = YxResolve("USE.SCF"), memNam = YxResolve("MEM.NAM");
  s.run = VtfRun{};
  s.run.name = name;
  s.run.shellSide = std::string(PaddedTrim(a.T(runtxt::kShellSide)));
  s.failed = s.noLongTerm = 0;
  s.collecting = true;
  int missing = 0;
  if (useRun.ok && useMem.ok && memNam.ok) {
    for (int iarec = JNOADR;;) {
      QBADAD(useRun.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      if (YxGetInt(useRun, iarec, 0) != runRecord) continue;
      std::string member(8, ' ');
      int n = 8;
      QBFC1(JGET, useMem.tab, iarec, useMem.fld, std::span<char>(member), n);
      const std::string right = std::string(8 - PaddedTrim(LeftTrimmed(member)).size(), ' ') + LeftTrimmed(member);
      const int mem = YxFindKey(memNam, right, 8);
      if (mem == JNOADR) continue;
      std::string fcp(8, ' ');
      n = 8;
      if (useFcp.ok) QBFC1(JGET, useFcp.tab, iarec, useFcp.fld, std::span<char>(fcp), n);
      if (s.run.elements.empty() && !PaddedTrim(fcp).empty()) s.run.pointKind = std::string(PaddedTrim(fcp));
      std::array<float, 10> thc{};
      thc.fill(1.0f);
      int got = 0;
      if (useThc.ok) QBFRA1(JGET, useThc.tab, iarec, useThc.fld, thc, 10, got);
      std::array<float, 3> scf{};
      if (useScf.ok) QBFRA1(JGET, useScf.tab, iarec, useScf.fld, scf, 3, got);
      if (!StoredElement(mem, life, thc, scf, s.run.pointKind, s.run.shellSide)) ++missing;
      RSSELD(2, st);
      // A missing long-term record has been reported; the next ones would
      // only repeat it.
      if (longTerm && missing > 0) break;
    }
  }
  s.collecting = false;
  if (missing > 0) {
    a = saved;
    if (longTerm) {
      MSGPUT("Print of long term response to VTF file for run");
      MSGADD(1, name);
      MSGADD(0, ":");
      MSGPUT("the stored long-term results of stress component");
      MSGADD(1, KvVtf().component);
      MSGADD(1, "cannot be read; nothing is written.");
    } else {
      MSGPUT("Print of fatigue point results to VTF file for run");
      MSGADD(1, name);
      MSGADD(0, ":");
      MSGADI(1, missing);
      MSGADD(1, "elements have no stored results of their check points");
      MSGADD(1, "(the run must save its results); nothing is written.");
    }
    MSGUSE(2);
    s.run = VtfRun{};
    ISTAT = 1;
    return;
  }
  s.run.nodes = Nodes();
  s.run.localStresses = !RsLog(runlog::kGlobalSystem);
  VtfWriter& w = s.writer;
  // The header and names show the settings of the run (restored above).
  Prepare(w, name);
  a = saved;
  Write(w, s.run, last, ISTAT);
  s.run = VtfRun{};
}

// The run named by PRINT written from its usage-factor records: one value
// per element (the worst check point's), so element results only.
void FromRecords(bool last, int& ISTAT) {
  ISTAT = 0;
  const KvVtfSettings& v = KvVtf();
  const std::string name = LeftTrimmed(v.printRun);
  const ScopedDirectory in(2);
  const YxField runName = YxResolve("RUN.NAM"), runCheck = YxResolve("RUN.CHK");
  const YxField useRun = YxResolve("USE.RUN"), useMem = YxResolve("USE.MEM"), useRea = YxResolve("USE.REA"),
                useCyc = YxResolve("USE.CYC"), useThc = YxResolve("USE.THC"), useScf = YxResolve("USE.SCF"),
                useFcp = YxResolve("USE.FCP");
  const YxField memNam = YxResolve("MEM.NAM"), memCon = YxResolve("MEM.CON");
  const std::string key = std::string(8 - std::min<std::size_t>(name.size(), 8), ' ') + name.substr(0, 8);
  const int runRecord = runName.ok ? YxFindKey(runName, key, 8) : JNOADR;
  if (runRecord == JNOADR) {
    MSGPUT("Print of results to vtf file for run");
    MSGADD(1, name);
    MSGADD(0, ": the run does not exist");
    MSGUSE(2);
    ISTAT = 1;
    return;
  }
  std::string check(8, ' ');
  int n = 8;
  if (runCheck.ok) QBFC1(JGET, runCheck.tab, runRecord, runCheck.fld, std::span<char>(check), n);
  if (PaddedTrim(check) == "HOTSPOT") {
    HotSpots();
    return;
  }
  VtfRun run;
  run.name = name;
  // The design life the run was made with (the key's value when the run
  // record holds none).
  float life = 20.0f;
  settings::kFatigueLife.get(life);
  const YxField runReals = YxResolve("RUN.RRS");
  if (runReals.ok) {
    std::array<float, 50> reals{};
    int got = 0;
    QBFRA1(JGET, runReals.tab, runRecord, runReals.fld, reals, 50, got);
    if (got >= runreal::kDesignLife && reals[runreal::kDesignLife - 1] > 0.0f) life = reals[runreal::kDesignLife - 1];
  }
  if (v.pointResults || v.longTerm) return FromStoredResults(name, key, runRecord, life, last, ISTAT);
  if (useRun.ok && useMem.ok && memNam.ok && memCon.ok) {
    for (int iarec = JNOADR;;) {
      QBADAD(useRun.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      if (YxGetInt(useRun, iarec, 0) != runRecord) continue;
      std::string member(8, ' ');
      n = 8;
      QBFC1(JGET, useMem.tab, iarec, useMem.fld, std::span<char>(member), n);
      const std::string right = std::string(8 - PaddedTrim(LeftTrimmed(member)).size(), ' ') + LeftTrimmed(member);
      const int mem = YxFindKey(memNam, right, 8);
      if (mem == JNOADR) continue;
      std::array<int32_t, 1> con{};
      int got = 0;
      QBFIA1(JGET, memCon.tab, mem, memCon.fld, con, 1, got);
      VtfElement element;
      int st = 0;
      if (got < 1) continue;
      VtfReadElement(con[0], element, st);
      if (st != 0) continue;
      VtfElementData data;
      data.type = element.type;
      data.pointNumbers = {1};
      float usage = 0, cycles = 0;
      QBFR1(JGET, useRea.tab, iarec, useRea.fld, usage);
      if (useCyc.ok) QBFR1(JGET, useCyc.tab, iarec, useCyc.fld, cycles);
      std::array<float, 10> thc{};
      thc.fill(1.0f);
      if (useThc.ok) QBFRA1(JGET, useThc.tab, iarec, useThc.fld, thc, 10, got);
      std::array<float, 3> scf{};
      if (useScf.ok) QBFRA1(JGET, useScf.tab, iarec, useScf.fld, scf, 3, got);
      data.usage = {usage};
      data.cycles = {cycles};
      data.partDamage = {0.0f};
      data.thickness = {thc[0]};
      data.kFactors = scf;
      data.designLife = life;
      if (run.elements.empty()) {
        std::string fcp(8, ' ');
        n = 8;
        if (useFcp.ok) QBFC1(JGET, useFcp.tab, iarec, useFcp.fld, std::span<char>(fcp), n);
        if (!PaddedTrim(fcp).empty()) run.pointKind = std::string(PaddedTrim(fcp));
      }
      run.elements.push_back(element);
      run.data.push_back(data);
    }
  }
  run.nodes = Nodes();
  VtfWriter& w = State().writer;
  Prepare(w, name);
  Write(w, run, last, ISTAT);
}

}  // namespace

VtfWriter& KvVtfFileWriter() { return State().writer; }

void KVVTFF(int ICASE, int IMODE, int IPOS, int ISER, bool LAST, int& ISTAT) {
  (void)ICASE;
  (void)IPOS;
  (void)ISER;
  ISTAT = 0;
  RunOutput& s = State();
  if (IMODE == 0) return FromRecords(LAST, ISTAT);
  Chars<8> runName;
  KvRunSetting(settings::kRunName, runName.span());
  const std::string name = LeftTrimmed(std::string(runName.view()));
  if (IMODE == 1) {
    s.run = VtfRun{};
    s.run.name = name;
    Chars<12> kind;
    KvRunSetting(settings::kFatigueCheckPoints, kind.span());
    s.run.pointKind = std::string(PaddedTrim(kind.view()));
    s.run.shellSide = std::string(PaddedTrim(FatigueState().areas.T(runtxt::kShellSide)));
    s.failed = 0;
    s.noLongTerm = 0;
    s.collecting = KvVtf().defined;
    if (!s.collecting) {
      // The request outlived its definition (another model session):
      // nothing is written, and the user is told.
      MSGPUT("No VTF output is defined for run");
      MSGADD(1, name);
      MSGADD(0, ": no VTF file is written.");
      MSGUSE(1);
      return;
    }
    if (s.run.pointKind == "HOTSPOTS") {
      HotSpots();
      s.collecting = false;
    }
    return;
  }
  if (IMODE != 3 || !s.collecting) return;
  s.collecting = false;
  s.run.nodes = Nodes();
  Prepare(s.writer, s.run.name);
  if (s.failed > 0) {
    MSGPUT("VTF file of run");
    MSGADD(1, s.run.name);
    MSGADD(0, ":");
    MSGADI(1, s.failed);
    MSGADD(1, "elements whose check points could not be read are left out.");
    MSGUSE(1);
  }
  if (s.noLongTerm > 0) {
    MSGPUT("VTF file of run");
    MSGADD(1, s.run.name);
    MSGADD(0, ":");
    MSGADI(1, s.noLongTerm);
    MSGADD(1, "elements have no long-term response of stress component");
    MSGADD(1, KvVtf().component);
    MSGADD(0, "; they are left out. The component must be one of the");
    MSGADD(1, "long-term stress components of the run (DEFINE LONG-TERM-STRESS).");
    MSGUSE(2);
    if (s.run.elements.empty()) {
      ISTAT = 1;
      s.run = VtfRun{};
      return;
    }
  }
  Write(s.writer, s.run, LAST, ISTAT);
  s.run = VtfRun{};
}

void KvVtfTakeElement(const KvVtfElementValues& element, int& STATUS) {
  STATUS = 0;
  RunOutput& s = State();
  if (!s.collecting) return;
  VtfElement e;
  int st = 0;
  VtfReadElement(element.internal, e, st);
  std::array<float, 27 * 3> xyz{};
  std::array<std::int32_t, 27> nodes{};
  std::array<std::int32_t, 10> list{};
  int count = 0;
  if (st == 0) {
    KVCPOS(element.internal, element.pointKind, element.surface, KeyText(settings::kCoordRefSystem), xyz, nodes, list,
           count, st);
  }
  if (st != 0 || count < 0 || count > 10) {
    ++s.failed;
    STATUS = -1;
    return;
  }
  VtfElementData d;
  d.type = e.type;
  d.nodemap.assign(list.begin(), list.begin() + count);
  d.pointNumbers = element.points;
  d.usage = element.usage;
  d.cycles = element.cycles;
  d.thickness = element.thickness;
  d.partDamage.assign(element.points.size(), 0.0f);
  // The part damage of each check point by the definition (the writer's
  // rule, a damage fraction of a point without damage being 0).
  const std::size_t m = static_cast<std::size_t>(std::max(element.directions, 0));
  VtfWriter& w = s.writer;
  w.def.pointResults = KvVtf().pointResults;
  w.def.partDamage = KvVtf().partDamage;
  w.def.perDirection = KvVtf().perDirection;
  w.def.perSeaState = KvVtf().perSeaState;
  w.def.code = KvVtf().code;
  w.def.direction = KvVtf().direction;
  w.def.seaState = KvVtf().seaState;
  w.def.frequencyIndex = KvVtf().frequencyIndex;
  w.def.frequency = KvVtf().frequency;
  const std::size_t k = static_cast<std::size_t>(std::max(element.seaStates, 0));
  // Values J of check point J of a per-point list of N each.
  auto slice = [](const std::vector<float>& all, std::size_t j, std::size_t n) {
    if ((j + 1) * n > all.size()) return std::vector<float>(n, 0.0f);
    return std::vector<float>(all.begin() + static_cast<std::ptrdiff_t>(j * n),
                              all.begin() + static_cast<std::ptrdiff_t>((j + 1) * n));
  };
  for (std::size_t j = 0; j < element.points.size() && m > 0; ++j) {
    VtfPointDamage point;
    point.damagePerDirection = slice(element.damagePerDirection, j, m);
    point.cyclesPerDirection = slice(element.cyclesPerDirection, j, m);
    point.principalTf = slice(element.principalTf, j, m * static_cast<std::size_t>(std::max(element.frequencies, 0)));
    point.partDamage = slice(element.damagePerSeaState, j, k);
    point.partCycles = slice(element.cyclesPerSeaState, j, k);
    point.sharedScatter = element.sharedScatter;
    w.PartDamage(point, d.partDamage[j]);
  }
  d.kFactors = element.kFactors;
  d.designLife = element.designLife;
  KvVtfLongTermPoints& lt = KvVtfLongTermOfElement();
  if (KvVtf().longTerm) {
    if (!lt.valid) {
      ++s.noLongTerm;
      STATUS = -1;
      return;
    }
    d.hasLongTerm = true;
    d.longTerm = lt.values;
    d.longTerm.resize(element.points.size(), 0.0f);
    d.longTermIndex = lt.index;
    lt.valid = false;
  }
  s.run.elements.push_back(e);
  s.run.data.push_back(d);
}

void KvInstallVtfOutput() {
  KvVtfHook().results = KVVTFF;
  KvVtfHook().element = KvVtfTakeElement;
  KvInstallStressTransfer();
}

}  // namespace korvel
