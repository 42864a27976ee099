// The environment pre-check KVENVP and the run driver KVRUNF.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "fatigue/capacity.h"
#include "fatigue/deleterun.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/hotcheck.h"
#include "fatigue/listhooks.h"
#include "fatigue/runcmd.h"
#include "fatigue/runrecord.h"
#include "fatigue/runsettings.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/selection.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "session/run_positions.h"
#include "session/select.h"
#include "session/transfer_loads.h"

namespace korvel {
namespace {

constexpr int kMaxFrequencies = 240, kMaxSeaStates = 1000;

// The spectrum shapes a run may use: code and description.
struct SpectrumShape {
  const char* code;
  const char* description;
};
constexpr SpectrumShape kSpectrumShapes[] = {
    {"PDPM", "Pierson Moskowitz"}, {"PDJO", "Jonswap"}, {"PDGM", "General Gamma"}, {"PDIS", "ISSC"},
    {"PDOH", "Ochi Hubble"},
};

// The header label of each element type of the element families.
struct TypeLabel {
  int type;
  const char* label;
};
constexpr TypeLabel kTypeLabels[] = {
    {kSolidBrick20, "20-nodes solid brick, IHEX20..............:"},
    {kSolidBrick8, "8-nodes solid brick, LHEX21...............:"},
    {kThinShellQuad4, "4-nodes qudarilateral thin shell, FQUS24..:"},
    {kThinShellTriangle3, "3-nodes triangular thin shell, FTRS25.....:"},
    {kThickShellTriangle6, "6-nodes triangular thick shell, SCTS26....:"},
    {kThickShellQuad8, "8-nodes qudarilateral thick shell, SCQS28.:"},
    {kSolidPrism15, "15-nodes solid triangular prism, IPRI30...:"},
    {kSolidTetrahedron10, "10-nodes solid tetrahedron, ITET31........:"},
    {kSolidPrism6, "6-nodes solid triangular prism, TPRI32....:"},
    {kSolidTetrahedron4, "4-nodes solid tetrahedron, ITETR33........:"},
};

// Each step of the run: the engine's routine, or the stand-in a test has set
// (FatigueTestSteps).

// The run's wave environment: KVGENV "PUT" with reporting off stores the
// ENV record of the run NAME; the counts the driver reads are copied from it.
int WaveEnvironmentStep(const Chars<8>& name) {
  FatigueEngineState& s = FatigueState();
  if (s.testSteps.waveEnvironment != nullptr) return s.testSteps.waveEnvironment();
  WaveEnvRun run = KvWaveEnvRunFor(name);
  run.precheck = KVENVP;
  int status = 0;
  KVGENV("PUT", false, run, status);
  if (status != 0) return status;
  const WaveEnvironment& e = WaveEnv();
  s.NFWDIR = e.NFWDIR;
  s.NWADIR = e.NWADIR;
  s.NSEAST = e.NSEAST;
  s.NSPCMB = e.NSPCMB;
  s.NFLGDR = e.NFLGDR;
  s.COSUSE = e.COSUSE;
  s.SPRUSE = e.SPRUSE;
  s.spectrumCodes.clear();
  for (const Chars<8>& code : e.SPC) s.spectrumCodes.push_back(std::string(code.view()));
  return 0;
}
int CapacityStep() {
  FatigueEngineState& s = FatigueState();
  if (s.testSteps.capacity != nullptr) return s.testSteps.capacity();
  // The estimate of the run's result space; a run that will not fit has
  // had its stop report.
  int status = 0;
  KVRCAP("pre", status);
  return status;
}
void DirectionSummaryStep() {
  // KVWDSU only reports; a run goes on whatever it says.
  const WaveEnvironment& e = WaveEnv();
  int status = 0;
  KVWDSU(e.NFWDIR, e.NWADIR, e.NSTADR, e.NCOSDR, e.NFLGDR, e.EVNSPC, status);
}
int CheckStep(bool hotspots) {
  FatigueEngineState& s = FatigueState();
  if (hotspots) return KVFATH();
  if (s.testSteps.elementCheck != nullptr) return s.testSteps.elementCheck();
  return KVFATC();
}

// Removes what a refused run has stored so far.
void DeleteRun(const Chars<8>& name) {
  int status = 0;
  KVDRUN(name.view(), status);
}

// Ends a refused run.
void Refuse(int& STATUS, const Chars<8>& name) {
  STATUS = 1;
  DeleteRun(name);
}

// The FWD records of a run: a direction that only a body of the response
// statistics brought (no frequencies, probability 0) is left out, as in the
// run's wave environment.
std::vector<int> RunDirections(const YxField& dir, const YxField& omg, const YxField& prb) {
  std::vector<int> records;
  if (!dir.ok) return records;
  for (int iarec = JNOADR;;) {
    QBADAD(dir.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    // The number of frequencies set (-1 before the first write).
    int room = 0, frequencies = -1, ns = 0, nsmax = 0;
    if (omg.ok) QBFLDL(omg.tab, iarec, omg.fld, room, frequencies, ns, nsmax);
    float probability = 0.0f;
    if (frequencies < 1 && prb.ok) QBFR1(JGET, prb.tab, iarec, prb.fld, probability);
    if (frequencies >= 1 || probability != 0.0f) records.push_back(iarec);
  }
  return records;
}

// The fields of the wave statistics a direction names.
struct StatisticsFields {
  YxField wnam = YxResolve("WST.NAM"), wtyp = YxResolve("WST.TYP"), tzi = YxResolve("WST.TZI");
};

// The sea states of the wave statistics STATISTICS that direction DEGREES
// names; -1, said when REPORT, when they are none, missing or not a
// scatter diagram.
int SeaStatesOf(const StatisticsFields& f, const Chars<8>& statistics, float degrees, bool REPORT) {
  const YxField &wnam = f.wnam, &wtyp = f.wtyp, &tzi = f.tzi;
  if (statistics == "NONE" || statistics == "$NONE") {
    if (REPORT) {
      MSGPUT("Wave statistics have not been assigned to");
      MSGADD(1, "wave direction");
      MSGADR(1, degrees, "(F7.2)", 0);
      MSGADD(1, "Cannot perform a fatigue analysis");
      MSGUSE(2);
    }
    return -1;
  }
  int pos = 0, wst = JNOADR;
  if (wnam.ok) QBKCH1(wnam.tab, wnam.fld, statistics.view(), pos, wst);
  if (wst == JNOADR) {
    if (REPORT) {
      MSGPUT("Wave statistics with name");
      MSGADD(1, statistics.trimmed());
      MSGADD(1, "does not exist, but is referred from");
      MSGADD(1, "direction");
      MSGADR(1, degrees, "(F7.2)", 0);
      MSGADD(0, ". Cannot perform a fatigue analysis.");
      MSGUSE(2);
    }
    return -1;
  }
  Chars<72> type;
  int nch = 72;
  if (wtyp.ok) QBFC1(JGET, wtyp.tab, wst, wtyp.fld, type.span(), nch);
  const std::string_view head = type.view().substr(0, 4);
  if (head != "SCAT" && head != "ISSC" && head != "ALL-") {
    if (REPORT) {
      MSGPUT("Wave statistics with name");
      MSGADD(1, statistics.trimmed());
      MSGADD(1, "is referred from direction");
      MSGADR(1, degrees, "Pretty", 7);
      MSGADD(1, "and is type");
      MSGADD(1, type.trimmed());
      MSGADD(1, "but must be SCATTER for fatigue.");
      MSGPUT("Cannot perform a fatigue analysis.");
      MSGUSE(2);
    }
    return -1;
  }
  int cells = 0;
  if (tzi.ok) DEDYLA(tzi.tab, wst, tzi.fld, cells);
  return std::clamp(cells, 0, kMaxSeaStates);
}

// KVENVP over the FWD records of directory 1 (current).
void CheckDirections(bool REPORT, int& STATUS) {
  FatigueEngineState& s = FatigueState();
  const YxField dir = YxResolve("FWD.DIR"), ang = YxResolve("FWD.ANG"), prb = YxResolve("FWD.PRB"),
                sta = YxResolve("FWD.STA"), omg = YxResolve("FWD.OMG");
  const StatisticsFields wst;
  const std::vector<int> records = RunDirections(dir, omg, prb);
  const int count = static_cast<int>(records.size());
  if (!dir.ok || !ang.ok || !prb.ok || !sta.ok || !omg.ok || count < 1) {
    MSGPUT("No frequency wave directions found");
    MSGPUT("Cannot perform a fatigue analysis");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  if (count != s.directionCountAllocated) {
    try {
      s.PDIRAN.assign(static_cast<std::size_t>(count + 1), 0.0f);
      s.PDIRPR.assign(static_cast<std::size_t>(count + 1), 0.0f);
      s.directionCountAllocated = count;
    } catch (const std::bad_alloc&) {
      s.PDIRAN.clear();
      s.PDIRPR.clear();
      s.directionCountAllocated = -1;
      MsgSay({" "}, 0);
      MsgSay({"Error in dynamic allocation of arrays. Subroutine", "Kvenvp"}, 2);
      STATUS = 2;
      return;
    }
  }
  s.NFWDIR = count;
  const KvWaveTables& waves = KvWaveRunArea();
  const bool doubled = waves.frequencyDiffers || !waves.sameFrequencies;
  int firstFrequencies = -1;
  for (const int iarec : records) {
    int32_t number = 0;
    float angle = 0, probability = 0;
    QBFI1(JGET, dir.tab, iarec, dir.fld, number);
    QBFR1(JGET, ang.tab, iarec, ang.fld, angle);
    QBFR1(JGET, prb.tab, iarec, prb.fld, probability);
    const float degrees = angle * kSingleDegreesPerRadian;
    if (probability == 0.0f && REPORT) {
      MSGPUT("Zero probability.");
      MSGADD(1, "Fatigue check not performed for wave");
      MSGADD(1, "direction");
      MSGADR(1, degrees, "(F7.2)", 0);
      MSGUSE(1);
    }
    std::array<float, kMaxFrequencies> omega{};
    int n = 0;
    QBFRA1(JGET, omg.tab, iarec, omg.fld, omega, kMaxFrequencies, n);
    const int frequencies = doubled ? n / 2 : n;
    if (frequencies == 0 && probability != 0.0f) {
      // A heading that only a body of the response statistics has.
      MSGPUT("Wave direction");
      MSGADR(1, degrees, "(F7.2)", 0);
      MSGADD(1, "degrees has a probability but");
      MSGPUT("no wave load cases of the superelement (a heading");
      MSGPUT("of a body read with FILE READ): give it probability 0.");
      MSGUSE(2);
      STATUS = -1;
      return;
    }
    if (firstFrequencies < 0) {
      firstFrequencies = frequencies;
    } else if (frequencies != firstFrequencies) {
      MSGPUT("Number of wave frequencies must be the");
      MSGADD(1, "same for all wave directions,");
      MSGADD(1, "but is varying,");
      MSGADI(1, frequencies);
      MSGADD(1, "for direction");
      MSGADR(1, degrees, "(F7.2)", 0);
      MSGADD(1, "degrees and");
      MSGADI(1, firstFrequencies);
      MSGADD(1, "for previous");
      MSGUSE(2);
      STATUS = -1;
      return;
    }
    Chars<8> statistics;
    int nch = 8;
    QBFC1(JGET, sta.tab, iarec, sta.fld, statistics.span(), nch);
    if (probability == 0.0f) continue;
    s.PDIRPR[static_cast<std::size_t>(s.NWADIR)] = probability;
    s.PDIRAN[static_cast<std::size_t>(s.NWADIR)] = angle;
    ++s.NWADIR;
    const int cells = SeaStatesOf(wst, statistics, degrees, REPORT);
    if (cells < 0) {
      STATUS = -1;
      return;
    }
    s.NSEAST += cells;
  }
  if (!REPORT) return;
  if (s.NWADIR == 0) {
    MsgSay({"No wave directions with assigned probability."}, 2);
    STATUS = -1;
  }
  if (s.NSEAST == 0) {
    MsgSay({"No wave statistics assigned."}, 2);
    STATUS = -1;
  }
}

// The settings a run starts from, taken from the run's copy of the store.
struct RunChoice {
  Chars<8> name;
  Chars<72> text, crsys;
  Chars<16> checkType, fatigueCheck;
  Chars<12> checkPoints;
  float threshold = 0, life = 0, failure = 0;
  int32_t selected = 0;
};

// Reads the run's identification, check and design settings from the
// copy; a failure criterion below zero means 1.
RunChoice ReadRunChoice() {
  RunChoice c;
  KvRunSetting(settings::kRunName, c.name.span());
  KvRunSetting(settings::kRunText, c.text.span());
  KvRunSetting(settings::kThreshold, c.threshold);
  KvRunSetting(settings::kCheckType, c.checkType.span());
  KvRunSetting(settings::kFatigueCheck, c.fatigueCheck.span());
  KvRunSetting(settings::kFatigueCheckPoints, c.checkPoints.span());
  KvRunSetting(settings::kCoordRefSystem, c.crsys.span());
  KvRunSetting(settings::kFatigueLife, c.life);
  KvRunSetting(settings::kDamageFailureCriterion, c.failure);
  if (c.failure < 0.0f) c.failure = 1.0f;
  STRMOD(c.name.span(), "Right");
  return c;
}

// True when the run's check is stochastic; otherwise says why the run
// cannot go on.
bool StochasticCheckChosen(const RunChoice& c) {
  if (c.fatigueCheck == "STOCHASTIC") return true;
  MsgSay({"Cannot perform fatigue analysis by Korvel", "since fatigue check type has been set to",
          c.fatigueCheck.trimmed()},
         2);
  return false;
}

// Selects the run's elements, takes the element count the selection left
// into the copy, and names the damage method of the run.
void SelectRunElements(RunChoice& c) {
  FatigueEngineState& s = FatigueState();
  MsgSay({" "}, 0);
  YSMREL();
  int iel = 0;
  KVESEL("        ", iel);
  KvRecopyRunSetting(settings::kElementsSoFar);
  KvRunSetting(settings::kElementsSoFar, c.selected);
  int32_t rainflow = 0;
  KvRunSetting(settings::kRainflowOption, rainflow);
  s.dampingMethod = rainflow != 0 ? "Rainflow counting" : "Spectral moments";
}

// The run's spectrum-shape list: the shapes of its spectrum combinations.
void ListSpectrumShapes() {
  FatigueEngineState& s = FatigueState();
  s.spectrumShapes.fill(std::string());
  std::size_t shapes = 0;
  for (const SpectrumShape& shape : kSpectrumShapes) {
    const bool used = std::any_of(s.spectrumCodes.begin(), s.spectrumCodes.end(), [&](const std::string& code) {
      return code.substr(0, 4) == std::string_view(shape.code).substr(0, 4);
    });
    if (used) s.spectrumShapes[shapes++] = shape.description;
  }
}

// Creates the run record from the run's settings; false (after a message)
// when it could not be created.
bool StoreRunRecord(const RunChoice& c) {
  FatigueEngineState& s = FatigueState();
  RunAreas& a = s.areas;
  RunIdentification run;
  run.name = c.name.view();
  run.text = c.text.view();
  run.chkpos = c.checkPoints.view();
  run.code = c.fatigueCheck.view();
  run.ctype = c.checkType.view();
  run.strmin = c.threshold;
  run.method = s.dampingMethod;
  for (std::size_t i = 0; i < 5; ++i) run.wspec[i] = s.spectrumShapes[i];
  run.dlife = c.life;
  run.crsys = c.crsys.view();
  run.faillv = c.failure;
  a.I(runint::kRunRecord) = JNOADR;
  KVRREC("PUT", run);
  if (a.I(runint::kRunRecord) >= 1) return true;
  MsgSay({"The run record of the run could not be created."}, 2);
  return false;
}

// Warns of wave spreading over a single direction, or summarises the
// directions of a spread run.
void ReportWaveSpreading() {
  FatigueEngineState& s = FatigueState();
  if (s.NFWDIR == 1 && (s.COSUSE || s.SPRUSE)) {
    MSGPUT(" ");
    MSGPUT("WARNING! Wave spreading is used but only");
    MSGADD(1, "ONE wave direction is available.");
    MSGPUT("Apply results with care!");
    MSGUSE(0);
  } else if (s.NFWDIR > 1 && s.COSUSE && s.NFLGDR > 0) {
    DirectionSummaryStep();
  }
}

// Sets up a hot-spot run and reports its hot spots; false (after a
// message) when there are none, or none active.
bool PrepareHotSpotRun(const RunChoice& c) {
  RunAreas& a = FatigueState().areas;
  // A hot-spot run writes no viewer file as it goes; a user who asked for
  // one is told why there is none.
  if (a.L(runlog::kVtfRequested) && !a.L(runlog::kVtfOutside)) {
    MSGPUT(" ");
    MSGPUT("MESSAGE: Print of fatigue results in ViewTech");
    MSGPUT("File (VTF) format is requested. However,");
    MSGPUT("hotspot fatigue check results are NOT");
    MSGPUT("printed to the VTF file since they can not be");
    MSGPUT("displayed in PELVOR");
    MSGUSE(0);
  }
  a.L(runlog::kVtfRequested) = false;
  a.L(runlog::kVtfDuringRun) = false;
  for (int p = runint::kVtfRunWords; p < runint::kVtfRunWords + 4; ++p) a.I(p) = 0;
  MSGPUT("The fatigue check is performed for selected");
  MSGADD(0, ".....:");
  MSGADD(1, c.checkPoints.trimmed());
  MSGUSE(0);
  int all = 0;
  int active = 0;
  FatigueCountHotSpots(all, active);
  if (all < 1) {
    MsgSay({" "}, 0);
    MsgSay({"Cannot Execute Hotspot Fatigue Check.", "No Hotpots are present!!!"}, 1);
    return false;
  }
  a.SetText(runtxt::kRunKind, "HOTSPOT ");
  if (active == 0) {
    MsgSay({" "}, 0);
    MsgSay({"Cannot Execute Hotspot Fatigue Check.", "No Hotpots are active!!!"}, 1);
    return false;
  }
  MSGPUT("The number of hotspots to be checked is");
  MSGADD(0, ".........:");
  MSGADI(1, active);
  MSGUSE(0);
  return true;
}

// Sets up an element run: reports where its check points lie and how many
// elements of each family it checks, and corrects the stored element count
// (in the store and the run's copy) to the families' total.
void PrepareElementRun(const RunChoice& c) {
  RunAreas& a = FatigueState().areas;
  MSGPUT("The fatigue check is carried out for selected");
  MSGADD(0, "...:");
  MSGADD(1, "ELEMENTS");
  MSGPUT("The Fatigue check points are located at");
  const std::string_view kind = c.checkPoints.trimmed();
  MSGADD(1, kind == "STRS-PNT"   ? "........: Element stress points"
            : kind == "CORN-PNT" ? "........: Element corner points"
            : kind == "SURF-PNT" ? "........: Element surface points"
                                 : "........: Element mid-planes ");
  MSGUSE(0);
  a.SetText(runtxt::kRunKind, "ELEMENT ");
  const int families = std::clamp(a.I(runint::kFamilyCount), 0, 10);
  int total = 0;
  for (int f = 0; f < families; ++f) total += a.I(runint::kFamilyCounts + f);
  if (total != c.selected) KvChangeRunSetting(settings::kElementsSoFar, total);
  MSGPUT("The number of elements to be checked is");
  MSGADD(0, ".........:");
  MSGADI(1, total);
  MSGUSE(0);
  for (int f = 0; f < families; ++f) {
    const int type = a.I(runint::kFamiliesPresentTypes + f);
    for (const TypeLabel& l : kTypeLabels) {
      if (l.type != type) continue;
      MSGPUT(l.label);
      MSGADI(1, a.I(runint::kFamilyCounts + f));
    }
  }
  if (families > 0) MSGUSE(0);
}

// Runs the check and saves the run areas into the run record; STATUS 1
// when the check failed, and the run is refused when the program has no
// such check.
void PerformCheck(bool hotspots, const RunChoice& c, int& STATUS) {
  MSGPUT(" ");
  MSGPUT("Performing fatigue check........................:");
  MSGADD(1, "Please Wait");
  MSGUSE(0);
  const int check = CheckStep(hotspots);
  if (check == kStepNotAvailable) {
    Refuse(STATUS, c.name);
    return;
  }
  // An interrupted run, or one that left elements unchecked, is removed
  // with what it stored so far.
  if (check == kStepInterrupted || check == kStepCurveRefused) {
    Refuse(STATUS, c.name);
    Chars<8> shown = c.name;
    STRMOD(shown.span(), "Left");
    MsgSay({"Run", shown.trimmed(),
            check == kStepInterrupted ? "was interrupted: it is deleted, and the model is as it was before the run."
                                      : "is deleted: correct the S-N curves and run it again."},
           2);
    return;
  }
  // A check that failed has reported why (a results file that cannot be
  // read, a viewer file that cannot be written): every output of a run is
  // part of it, so the run is removed with what it stored, as an
  // interrupted run is, and the same command can be given again.
  if (check != 0) {
    Refuse(STATUS, c.name);
    Chars<8> shown = c.name;
    STRMOD(shown.span(), "Left");
    MsgSay({"Run", shown.trimmed(), "failed: it is deleted, and the model is as it was before the run."}, 2);
    return;
  }
  KVRESV("PUT", FatigueState().areas.I(runint::kRunRecord));
}

// The run from its settings to the saved run areas, with the run's copy of
// the settings in force.
void RunWithCopy(int& STATUS) {
  FatigueEngineState& s = FatigueState();
  RunChoice c = ReadRunChoice();
  if (!StochasticCheckChosen(c)) return Refuse(STATUS, c.name);
  SelectRunElements(c);
  if (WaveEnvironmentStep(c.name) != 0) return Refuse(STATUS, c.name);
  ListSpectrumShapes();
  if (!StoreRunRecord(c)) return Refuse(STATUS, c.name);
  const bool hotspots = c.checkPoints == "HOTSPOTS";
  if (!hotspots && c.selected == 0) {
    MsgSay({" "}, 0);
    MsgSay({"Cannot Execute Element Fatigue Check. No", "Elements have been selected !!!"}, 1);
    return Refuse(STATUS, c.name);
  }
  if (s.areas.L(runlog::kSaveResults) && CapacityStep() != 0) return Refuse(STATUS, c.name);
  ReportWaveSpreading();
  MsgSay({"The type of fatigue check you selected is.......:", c.fatigueCheck.trimmed()}, 0);
  if (hotspots) {
    if (!PrepareHotSpotRun(c)) return Refuse(STATUS, c.name);
  } else {
    PrepareElementRun(c);
  }
  PerformCheck(hotspots, c, STATUS);
}

}  // namespace

void KVENVP(bool REPORT, int& STATUS) {
  FatigueEngineState& s = FatigueState();
  STATUS = 0;
  s.NFWDIR = s.NWADIR = s.NSEAST = 0;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(1, st);
  if (st == 0) {
    CheckDirections(REPORT, STATUS);
  } else {
    STATUS = -1;
  }
  if (saved > 0) RSSELD(saved, st);
}

void KVRUNF(int& STATUS) {
  // The settings are read from the store once, here; every step of the run
  // reads this copy, and the store is read again once the run is over.
  RunSettingsScope copy;
  RunWithCopy(STATUS);
}

}  // namespace korvel
