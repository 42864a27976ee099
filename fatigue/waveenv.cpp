// Assembly of the wave environment of a run (KVGENV) and its ENV record.
//
// The build walks the FWD records in creation order; each direction with a
// probability contributes the cells of its scatter diagram as sea states,
// numbered over the directions and then the cells. Sea states that share a
// spectrum shape and a period (within 0.1 per cent) share one spectrum
// combination; those that share a spreading function and a main direction
// (within 0.01 degree) share one direction/spreading pair, so the spectra
// and spreading weights are computed once per combination and pair.
//
// The ENV record keeps what the sea-state numbering of a run's results
// depends on (counts, probabilities, combinations, pairs and sea states);
// a report of the run reads it back and recomputes the rest from the
// tables. A run name used again gets its ENV record replaced.
#include "fatigue/waveenv.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "fatigue/runsettings.h"
#include "fatigue/waveenv_internal.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/format.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

using waveenv::EnvField;
using waveenv::EnvTables;

struct WaveEnvState {
  WaveEnvironment env;
  // The equal-frequency warning is given once while the program runs.
  bool equalWarned = false;
};

WaveEnvState& State() { return ModuleState<WaveEnvState, Lifetime::Program, ResetLayer::Interface>::Get(); }

enum class Mode { kPut, kGet, kNon };

Mode ModeOf(std::string_view text) {
  const std::string_view m = text.substr(0, std::min<size_t>(text.size(), 3));
  if (m == "PUT") return Mode::kPut;
  if (m == "GET") return Mode::kGet;
  return Mode::kNon;
}

constexpr std::string_view kCannot = "Cannot perform a fatigue analysis.";

void Fail(int& STATUS) { STATUS = -1; }

void NoWaveData(int& STATUS) {
  MSGPUT("KVGENV: No wave data found.");
  MSGUSE(2);
  Fail(STATUS);
}

std::string Trimmed(std::string_view s) { return std::string(PaddedTrim(s)); }

// A run name as shown: left-adjusted and trimmed.
std::string Shown(std::string_view s) {
  const std::string t = Trimmed(s);
  return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

// "$" fields are not used here: a "$" in a name would be taken for one.
void Add(std::string_view text) { MSGADD(1, text); }

void VaryingFrequencies(int count, float degrees, int first, int& STATUS) {
  MSGPUT("Number of wave frequencies must be the");
  Add("same for all wave directions,");
  Add("but is varying,");
  MSGADI(1, count);
  Add("for direction");
  MSGADR(1, degrees, "Pretty", 2);
  Add("degrees and");
  MSGADI(1, first);
  Add("for previous.");
  MSGUSE(2);
  Fail(STATUS);
}

void TooManyFrequencies(int count, float degrees, int& STATUS) {
  MSGPUT("Number of wave frequencies");
  MSGADI(1, count);
  Add("for direction");
  MSGADR(1, degrees, "Pretty", 2);
  Add("degrees is more than a run can hold:");
  MSGADI(1, kEnvMaxFrequencies);
  MSGADD(0, ".");
  Add(kCannot);
  MSGUSE(2);
  Fail(STATUS);
}

void TooManyCells(std::string_view name, int cells, int& STATUS) {
  MSGPUT("Wave statistics with name");
  Add(Trimmed(name));
  Add("has");
  MSGADI(1, cells);
  Add("sea states, more than");
  MSGADI(1, kEnvMaxCells);
  MSGADD(0, ".");
  Add(kCannot);
  MSGUSE(2);
  Fail(STATUS);
}

void TooManySeaStates(int nfwdir, int& STATUS) {
  MSGPUT("Total number of seastates when summed");
  Add("over all wave directions is too large.");
  Add("Number must be less than");
  MSGADI(1, kEnvMaxSeaStates);
  MSGADD(0, ", or about");
  MSGADI(1, kEnvMaxSeaStates / std::max(nfwdir, 1));
  Add("seastates in each scatter diagram when");
  MSGADI(1, nfwdir);
  Add("directions.");
  Add(kCannot);
  MSGUSE(2);
  Fail(STATUS);
}

void TooManyPairs(int& STATUS) {
  MSGPUT("Total number of wave directions/wave");
  Add("spreading functions too large. Number");
  Add("of different pairs must be less than");
  MSGADI(1, kEnvMaxPairs);
  MSGADD(0, ". Cannot perform a fatigue analysis.");
  MSGUSE(2);
  Fail(STATUS);
}

void StoredRecordUnfit(std::string_view run, int& STATUS) {
  MSGPUT("KVGENV: The stored wave environment of run");
  Add(Shown(run));
  Add("does not fit the wave directions of the model.");
  Add(kCannot);
  MSGUSE(2);
  Fail(STATUS);
}

// A fixed-point number of WIDTH characters with DECIMALS decimals.
std::string Fixed(float v, int width, int decimals) {
  std::string s(static_cast<size_t>(width), ' ');
  WriteRealField(std::span<char>(s), v, RealEdit{'F', decimals, 0, 0});
  return s;
}

// Lines of the values six to a line, each F10.6, one blank between.
void PutSixToALine(const std::vector<float>& v) {
  for (size_t i = 0; i < v.size(); i += 6) {
    std::string line;
    for (size_t k = i; k < std::min(v.size(), i + 6); ++k) line += (k > i ? " " : "") + Fixed(v[k], 10, 6);
    MSGPUT(line);
  }
}

void WarnEqualFrequencies(const WaveEnvironment& e, const std::vector<float>& equal) {
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT("*** WARNING ***");
  MSGUSE(1);
  MSGPUT("Two or more wave frequencies are of");
  Add("are equal magnitude.");
  MSGPUT("Number of frequencies =");
  MSGADI(1, e.NWFREQ);
  MSGADD(0, ":");
  PutSixToALine(e.OMEGA);
  if (equal.size() <= 4) {
    std::string line = "Equal frequencies:    ";
    for (size_t k = 0; k < equal.size(); ++k) line += (k > 0 ? " " : "") + Fixed(equal[k], 10, 6);
    MSGPUT(line);
  } else {
    MSGPUT("Equal frequencies:");
    PutSixToALine(equal);
  }
  MSGUSE(0);
}

// OMGRID and OMEGAD from OMEGA, and the equal-frequency check.
void BuildFrequencies(WaveEnvironment& e) {
  const int n = e.NWFREQ;
  e.NSPGRD = kEnvGridPoints;
  e.OMGRID.assign(kEnvGridPoints, 0.0f);
  const float first = e.OMEGA[0];
  const float last = e.OMEGA[static_cast<size_t>(n - 1)];
  e.OMGRID[0] = first;
  for (int j = 1; j <= kEnvGridPoints - 2; ++j)
    e.OMGRID[static_cast<size_t>(j)] = first + static_cast<float>(j) * (last - first) / 200.0f;
  e.OMGRID[kEnvGridPoints - 1] = last;
  e.OMEGAD.assign(static_cast<size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) e.OMEGAD[static_cast<size_t>(i)] = e.OMEGA[static_cast<size_t>(i - 1)];

  std::vector<float> equal;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const float w = e.OMEGA[static_cast<size_t>(i)];
      if (w != e.OMEGA[static_cast<size_t>(j)]) continue;
      if (std::find(equal.begin(), equal.end(), w) == equal.end()) equal.push_back(w);
    }
  }
  e.EQLFRQ = !equal.empty();
  if (e.EQLFRQ && !State().equalWarned) {
    State().equalWarned = true;
    WarnEqualFrequencies(e, equal);
  }
}

// Sizes the per-direction and frequency arrays for NFWDIR and NWFREQ.
void SizeDirections(WaveEnvironment& e) {
  const auto nd = static_cast<size_t>(e.NFWDIR);
  e.PRD.assign(nd, 0.0f);
  e.DIRRAD.assign(nd, 0.0f);
  e.DIRDEG.assign(nd, 0.0f);
  e.WDS.assign(nd, Chars<8>());
  e.DIRPOS.assign(nd, 0);
  e.DIRRES.assign(nd * static_cast<size_t>(e.NWFREQ), 0);
  e.OMEGA.assign(static_cast<size_t>(e.NWFREQ), 0.0f);
  e.PDIRIX.clear();
  e.PDIRPR.clear();
  e.PDIRAN.clear();
}

// Column I of DIRRES from the direction's result cases; false (after a
// message) when the direction holds more than a run can, or another number
// than the first direction.
bool ReadResultCases(const EnvTables& t, WaveEnvironment& e, int i, int iarec, int& STATUS) {
  std::vector<int32_t> res;
  const int nres = waveenv::ReadInts(t.fwdRes, iarec, res, kEnvMaxFrequencies);
  if (nres > kEnvMaxFrequencies) {
    TooManyFrequencies(nres, e.DIRDEG[static_cast<size_t>(i - 1)], STATUS);
    return false;
  }
  // Every column of DIRRES holds NWFREQ result cases.
  if (nres != e.NWFREQ) {
    VaryingFrequencies(nres, e.DIRDEG[static_cast<size_t>(i - 1)], e.NWFREQ, STATUS);
    return false;
  }
  for (int f = 1; f <= std::min(nres, e.NWFREQ); ++f) e.dirres(f, i) = res[static_cast<size_t>(f - 1)];
  return true;
}

void ReadAngle(const EnvTables& t, WaveEnvironment& e, int i, int iarec) {
  float ang = 0.0f;
  if (t.fwdAng.ok) QBFR1(JGET, t.fwdAng.tab, iarec, t.fwdAng.fld, ang);
  e.DIRRAD[static_cast<size_t>(i - 1)] = ang;
  e.DIRDEG[static_cast<size_t>(i - 1)] = ang * kSingleDegreesPerRadian;
}

// The direction's frequencies: OMEGA from the first NWFREQ values of its
// FWD.OMG list; COUNT the list's frequency count (halved when the list
// holds two values a frequency). False after a message when the list holds
// more values than a run reads or fewer frequencies than result cases.
bool ReadFrequencies(const EnvTables& t, const WaveEnvRun& run, WaveEnvironment& e, int i, int iarec, int& count,
                     int& STATUS) {
  std::vector<float> omg;
  const int nomg = waveenv::ReadReals(t.fwdOmg, iarec, omg, kEnvMaxOmegaValues);
  const float degrees = e.DIRDEG[static_cast<size_t>(i - 1)];
  if (nomg > kEnvMaxOmegaValues) {
    TooManyFrequencies(nomg / 2, degrees, STATUS);
    return false;
  }
  if (nomg < e.NWFREQ) {
    MSGPUT("KVGENV: Direction");
    MSGADR(1, degrees, "Pretty", 2);
    Add("has");
    MSGADI(1, nomg);
    Add("wave frequencies for");
    MSGADI(1, e.NWFREQ);
    Add("result cases.");
    Add(kCannot);
    MSGUSE(2);
    Fail(STATUS);
    return false;
  }
  std::copy_n(omg.begin(), e.NWFREQ, e.OMEGA.begin());
  count = run.frqpar || !run.samfrq ? nomg / 2 : nomg;
  return true;
}

// Checks of the wave statistics NAME of direction I with probability; the
// WST record, or -1 after the message (when REPORT) and STATUS -1.
int CheckStatistics(const EnvTables& t, std::string_view name, float degrees, bool REPORT, int& STATUS) {
  if (waveenv::IsNoneName(name)) {
    if (REPORT) {
      MSGPUT("Wave statistics have not been assigned to");
      Add("wave direction");
      MSGADR(1, degrees, "Pretty", 5);
      MSGADD(0, ". Cannot perform a fatigue analysis.");
      MSGUSE(2);
    }
    Fail(STATUS);
    return JNOADR;
  }
  const int wrec = waveenv::FindByName(t.wstNam, name);
  if (wrec == JNOADR) {
    if (REPORT) {
      MSGPUT("Wave statistics with name");
      Add(Trimmed(name));
      Add("does not exist, but is referred from");
      Add("direction");
      MSGADR(1, degrees, "Pretty", 2);
      MSGADD(0, ". Cannot perform a fatigue analysis.");
      MSGUSE(2);
    }
    Fail(STATUS);
    return JNOADR;
  }
  const std::string type = waveenv::ReadText(t.wstTyp, wrec, 72);
  const std::string_view head = std::string_view(type).substr(0, 4);
  if (head != "SCAT" && head != "ISSC" && head != "ALL-") {
    if (REPORT) {
      MSGPUT("Wave statistics with name");
      Add(Trimmed(name));
      Add("is referred from direction");
      MSGADR(1, degrees, "Pretty", 7);
      Add("and is type");
      Add(Trimmed(type));
      Add("but must be SCATTER for fatigue.");
      MSGPUT(kCannot);
      MSGUSE(2);
    }
    Fail(STATUS);
    return JNOADR;
  }
  return wrec;
}

// The scatter diagram of one direction.
struct Cells {
  int n = 0;
  std::vector<float> hs, tz, prb;
  std::vector<Chars<8>> spc, spr;
};

bool ReadCells(const EnvTables& t, std::string_view name, int wrec, Cells& c, int& STATUS) {
  const int nh = waveenv::ReadDynReals(t.wstHsi, wrec, c.hs, kEnvMaxCells);
  const int nt = waveenv::ReadDynReals(t.wstTzi, wrec, c.tz, kEnvMaxCells);
  const int np = waveenv::ReadDynReals(t.wstPrb, wrec, c.prb, kEnvMaxCells);
  waveenv::ReadDynNames(t.wstSpc, wrec, c.spc, kEnvMaxCells);
  waveenv::ReadDynNames(t.wstSpr, wrec, c.spr, kEnvMaxCells);
  const int n = std::min({nh, nt, np});
  if (n > kEnvMaxCells) {
    TooManyCells(name, n, STATUS);
    return false;
  }
  c.n = n;
  return true;
}

// The first combination of shape NAME and period T (within 0.1 per cent),
// appended when there is none.
int Combination(WaveEnvironment& e, const Chars<8>& name, float T, float hs) {
  for (int k = 1; k <= e.NSPCMB; ++k) {
    const auto q = static_cast<size_t>(k - 1);
    if (e.SPC[q].view() == name.view() && std::fabs(T - e.TZC[q]) < 0.001f * T) return k;
  }
  const auto q = static_cast<size_t>(e.NSPCMB);
  if (q < e.SPC.size()) {
    e.SPC[q] = name;
    e.TZC[q] = T;
    e.HSC[q] = hs;
  } else {
    e.SPC.push_back(name);
    e.TZC.push_back(T);
    e.HSC.push_back(hs);
  }
  return ++e.NSPCMB;
}

// The first pair of spreading function NAME and main direction ANGLE
// (within 0.01 degree), appended when there is none; 0 above the limit.
int Pair(WaveEnvironment& e, const Chars<8>& name, float angle) {
  for (int q = 1; q <= e.NSPRPR; ++q) {
    const auto p = static_cast<size_t>(q - 1);
    if (e.SPR[p].view() == name.view() && std::fabs(angle - e.ANG[p]) < kEnvDirectionTolerance) return q;
  }
  if (e.NSPRPR >= kEnvMaxPairs) return 0;
  const auto p = static_cast<size_t>(e.NSPRPR);
  if (p < e.SPR.size()) {
    e.SPR[p] = name;
    e.ANG[p] = angle;
  } else {
    e.SPR.push_back(name);
    e.ANG.push_back(angle);
  }
  return ++e.NSPRPR;
}

bool IsBuiltinScatter(std::string_view name) {
  const std::string_view n = PaddedTrim(name);
  return n == "YTX-WW" || n == "YTX-NA";
}

// The sea states of one direction with probability P.
bool AddSeaStates(WaveEnvironment& e, const Cells& c, std::string_view name, int i, float p, int& STATUS) {
  float unitLength = 1.0f;
  KvRunSetting(settings::kUnitLenFactor, unitLength);
  const float scale = IsBuiltinScatter(name) ? unitLength : 1.0f;
  const float angle = e.DIRRAD[static_cast<size_t>(i - 1)];
  for (int j = 0; j < c.n; ++j) {
    if (e.NSEAST + 1 > kEnvMaxSeaStates) {
      TooManySeaStates(e.NFWDIR, STATUS);
      return false;
    }
    ++e.NSEAST;
    e.NSSTAB = e.NSEAST;
    const auto u = static_cast<size_t>(j);
    const float hs = c.hs[u] * scale;
    const int comb = Combination(e, c.spc[u], c.tz[u], hs);
    const int pair = Pair(e, c.spr[u], angle);
    if (pair == 0) {
      TooManyPairs(STATUS);
      return false;
    }
    e.KTZ.push_back(comb);
    e.KDI.push_back(pair);
    e.KMW.push_back(i);
    e.HSS.push_back(hs);
    e.PRS.push_back(p * c.prb[u]);
  }
  return true;
}

void ResetBuild(WaveEnvironment& e) {
  e.NSEAST = e.NSSTAB = e.NSPCMB = e.NSPRPR = e.MXSCAT = 0;
  e.SAMSTA = true;
  e.COSUSE = e.SPRUSE = false;
  // Stay as preset only when no sea state exists.
  e.SPC.assign(1, Chars<8>("$NULL"));
  e.TZC.assign(1, 0.0f);
  e.HSC.assign(1, 0.0f);
  e.SPR.assign(1, Chars<8>("$NULL"));
  e.ANG.assign(1, 0.0f);
  e.KTZ.clear();
  e.KDI.clear();
  e.KMW.clear();
  e.HSS.clear();
  e.PRS.clear();
}

void CheckProbabilitySum(float sum, int& STATUS) {
  if (sum < 0.001f) {
    MSGPUT("Sum of wave direction probabilities is zero.");
    Add(kCannot);
    MSGPUT(" ");
    MSGUSE(2);
    Fail(STATUS);
    return;
  }
  if (std::fabs(sum - 1.0f) <= 0.001f) return;
  MSGPUT("Sum of wave direction probabilities is");
  MSGADR(1, sum, "Pretty", 5);
  Add("usually be 1.000. Apply results with");
  Add("care");
  MSGPUT(" ");
  MSGUSE(1);
}

// The build from the tables ("PUT" and "NON").
void Build(const EnvTables& t, const std::vector<int32_t>& rows, const WaveEnvRun& run, bool put, bool REPORT,
           int& STATUS) {
  WaveEnvironment& e = WaveEnv();
  SizeDirections(e);
  ResetBuild(e);
  float sum = 0.0f;
  int firstCount = 0;
  Chars<8> previous;
  for (int i = 1; i <= e.NFWDIR; ++i) {
    const int iarec = rows[static_cast<size_t>(i - 1)];
    const auto u = static_cast<size_t>(i - 1);
    ReadAngle(t, e, i, iarec);
    float p = 0.0f;
    if (t.fwdPrb.ok) QBFR1(JGET, t.fwdPrb.tab, iarec, t.fwdPrb.fld, p);
    if (!ReadResultCases(t, e, i, iarec, STATUS)) return;
    int count = 0;
    if (!ReadFrequencies(t, run, e, i, iarec, count, STATUS)) return;
    if (i == 1) {
      firstCount = count;
      BuildFrequencies(e);
    } else if (count != firstCount) {
      VaryingFrequencies(count, e.DIRDEG[u], firstCount, STATUS);
      return;
    }
    e.WDS[u] = waveenv::ReadText(t.fwdSta, iarec, 8);
    if (!(p > 0.0f)) continue;

    const Chars<8> name = e.WDS[u];
    const int wrec = CheckStatistics(t, name, e.DIRDEG[u], REPORT, STATUS);
    if (wrec == JNOADR) return;
    if (!e.PDIRIX.empty() && name.view() != previous.view()) e.SAMSTA = false;
    previous = name;
    sum += p;
    e.PRD[u] = p;
    e.PDIRIX.push_back(i);
    e.PDIRPR.push_back(p);
    e.PDIRAN.push_back(e.DIRRAD[u]);
    e.DIRPOS[u] = static_cast<int32_t>(e.PDIRIX.size());

    Cells cells;
    if (!ReadCells(t, name, wrec, cells, STATUS)) return;
    e.MXSCAT = std::max(e.MXSCAT, cells.n);
    if (!AddSeaStates(e, cells, name, i, p, STATUS)) return;
  }
  e.NWADIR = static_cast<int32_t>(e.PDIRIX.size());
  if (put) {
    CheckProbabilitySum(sum, STATUS);
    if (STATUS != 0) return;
  }
  waveenv::BuildSpectraAndSpreading(t, e);
}

// --- the ENV record ------------------------------------------------------------

struct EnvFields {
  EnvField nam, nsz, prd, ang, spr, spc, tzc, hsc, ktz, kdi, kmw, hss, prs, wds;
};

EnvFields ResolveEnv() {
  using waveenv::Field;
  return {Field("ENV.NAM"), Field("ENV.NSZ"), Field("ENV.PRD"), Field("ENV.ANG"), Field("ENV.SPR"),
          Field("ENV.SPC"), Field("ENV.TZC"), Field("ENV.HSC"), Field("ENV.KTZ"), Field("ENV.KDI"),
          Field("ENV.KMW"), Field("ENV.HSS"), Field("ENV.PRS"), Field("ENV.WDS")};
}

bool AllResolved(const EnvFields& f) {
  for (const EnvField* x :
       {&f.nam, &f.nsz, &f.prd, &f.ang, &f.spr, &f.spc, &f.tzc, &f.hsc, &f.ktz, &f.kdi, &f.kmw, &f.hss, &f.prs, &f.wds})
    if (!x->ok) return false;
  return true;
}

void PutReals(const EnvField& f, int iarec, std::vector<float> v, int n) {
  if (n <= 0) return;
  v.resize(static_cast<size_t>(n));
  int nval = n;
  QBFRA1(JPUT, f.tab, iarec, f.fld, std::span<float>(v), n, nval);
}

void PutInts(const EnvField& f, int iarec, std::vector<int32_t> v, int n) {
  if (n <= 0) return;
  v.resize(static_cast<size_t>(n));
  int nval = n;
  QBFIA1(JPUT, f.tab, iarec, f.fld, std::span<int32_t>(v), n, nval);
}

void PutNames(const EnvField& f, int iarec, const std::vector<Chars<8>>& v, int n) {
  if (n <= 0) return;
  std::string texts(static_cast<size_t>(8 * n), ' ');
  for (int k = 0; k < n && static_cast<size_t>(k) < v.size(); ++k)
    texts.replace(static_cast<size_t>(8 * k), 8, v[static_cast<size_t>(k)].view());
  int nval = n, nch = 8;
  QBFCA1(JPUT, f.tab, iarec, f.fld, std::span<char>(texts), n, nval, nch, 8);
}

std::array<int32_t, 9> Counts(const WaveEnvironment& e) {
  return {e.NFWDIR, e.NWADIR, e.NWFREQ, e.NSPGRD, e.NSEAST, e.NSSTAB, e.NSPRPR, e.NSPCMB, e.MXSCAT};
}

void CreateFailed(int st, int& STATUS) {
  MSGPUT("KVGENV: QB database error in creating new record");
  Add("for environmental data. Directory");
  MSGADI(1, 1);
  MSGUSE(2);
  STATUS = st != 0 ? st : -1;
}

// Replaces the run's ENV record (KEY right-adjusted) by one of the
// environment; the key is written as the run area holds the name.
void WriteEnvRecord(const WaveEnvironment& e, const Chars<8>& key, const Chars<8>& held, int& STATUS) {
  const EnvFields f = ResolveEnv();
  if (!AllResolved(f)) {
    CreateFailed(-1, STATUS);
    return;
  }
  int rows = 0;
  QBNREC(f.nam.tab, rows);
  for (int k = 0; k < rows; ++k) {
    const int old = waveenv::FindByName(f.nam, key);
    if (old == JNOADR) break;
    QBDELR(f.nam.tab, old);
  }

  const int nd = e.NFWDIR, np = e.NSPRPR, nc = e.NSPCMB, ns = e.NSEAST;
  const std::array<int32_t, 12> sizes{nd, np, np, nc, nc, nc, ns, ns, ns, ns, ns, nd};
  const std::array<int32_t, 12> fields{f.prd.fld, f.ang.fld, f.spr.fld, f.spc.fld, f.tzc.fld, f.hsc.fld,
                                       f.ktz.fld, f.kdi.fld, f.kmw.fld, f.hss.fld, f.prs.fld, f.wds.fld};
  int iarec = JNOADR, st = 0;
  QBRECV(f.nam.tab, 12, sizes, fields, iarec, st);
  if (st != 0 || iarec == JNOADR) {
    CreateFailed(st, STATUS);
    return;
  }
  Chars<8> name = held;
  int nch = 8;
  QBFC1(JPUT, f.nam.tab, iarec, f.nam.fld, name, nch);
  std::array<int32_t, 9> nsz = Counts(e);
  int nval = 9;
  QBFIA1(JPUT, f.nsz.tab, iarec, f.nsz.fld, nsz, 9, nval);
  PutReals(f.prd, iarec, e.PRD, nd);
  PutReals(f.ang, iarec, e.ANG, np);
  PutNames(f.spr, iarec, e.SPR, np);
  PutNames(f.spc, iarec, e.SPC, nc);
  PutReals(f.tzc, iarec, e.TZC, nc);
  PutReals(f.hsc, iarec, e.HSC, nc);
  PutInts(f.ktz, iarec, e.KTZ, ns);
  PutInts(f.kdi, iarec, e.KDI, ns);
  PutInts(f.kmw, iarec, e.KMW, ns);
  PutReals(f.hss, iarec, e.HSS, ns);
  PutReals(f.prs, iarec, e.PRS, ns);
  PutNames(f.wds, iarec, e.WDS, nd);
}

// Reads an array of exactly N values; false when the record holds another
// number.
bool GetReals(const EnvField& f, int iarec, std::vector<float>& v, int n) {
  return waveenv::ReadReals(f, iarec, v, n) == n || n == 0;
}

bool GetInts(const EnvField& f, int iarec, std::vector<int32_t>& v, int n) {
  return waveenv::ReadInts(f, iarec, v, n) == n || n == 0;
}

bool GetNames(const EnvField& f, int iarec, std::vector<Chars<8>>& v, int n) {
  v.assign(static_cast<size_t>(n), Chars<8>());
  if (n == 0) return true;
  std::string texts(static_cast<size_t>(8 * n), ' ');
  int nval = 0, nch = 8;
  QBFCA1(JGET, f.tab, iarec, f.fld, std::span<char>(texts), n, nval, nch, 8);
  for (int k = 0; k < n; ++k) v[static_cast<size_t>(k)] = std::string_view(texts).substr(static_cast<size_t>(8 * k), 8);
  return nval == n;
}

// The counts of the ENV record, checked against the limits and the model's
// FWD records.
bool ReadCounts(const EnvFields& f, int iarec, int nfwd, WaveEnvironment& e) {
  std::array<int32_t, 9> nsz{};
  int nval = 0;
  QBFIA1(JGET, f.nsz.tab, iarec, f.nsz.fld, nsz, 9, nval);
  const auto [nfwdir, nwadir, nwfreq, nspgrd, nseast, nsstab, nsprpr, nspcmb, mxscat] = nsz;
  const bool fits = nval == 9 && nfwdir == nfwd && nwadir >= 0 && nwadir <= nfwdir && nwfreq >= 1 &&
                    nwfreq <= kEnvMaxFrequencies && nspgrd == kEnvGridPoints && nseast >= 0 &&
                    nseast <= kEnvMaxSeaStates && nsstab == nseast && nsprpr >= 0 && nsprpr <= kEnvMaxPairs &&
                    nspcmb >= 0 && nspcmb <= std::max(nseast, 1) && mxscat >= 0 && mxscat <= kEnvMaxCells;
  if (!fits) return false;
  e.NFWDIR = nfwdir;
  e.NWADIR = nwadir;
  e.NWFREQ = nwfreq;
  e.NSPGRD = nspgrd;
  e.NSEAST = nseast;
  e.NSSTAB = nsstab;
  e.NSPRPR = nsprpr;
  e.NSPCMB = nspcmb;
  e.MXSCAT = mxscat;
  return true;
}

bool ReadStoredArrays(const EnvFields& f, int iarec, WaveEnvironment& e) {
  const int nd = e.NFWDIR, np = e.NSPRPR, nc = e.NSPCMB, ns = e.NSEAST;
  bool ok = GetReals(f.prd, iarec, e.PRD, nd) && GetReals(f.ang, iarec, e.ANG, np) &&
            GetReals(f.tzc, iarec, e.TZC, nc) && GetReals(f.hsc, iarec, e.HSC, nc) &&
            GetReals(f.hss, iarec, e.HSS, ns) && GetReals(f.prs, iarec, e.PRS, ns);
  ok = ok && GetInts(f.ktz, iarec, e.KTZ, ns) && GetInts(f.kdi, iarec, e.KDI, ns) && GetInts(f.kmw, iarec, e.KMW, ns);
  ok =
      ok && GetNames(f.spr, iarec, e.SPR, np) && GetNames(f.spc, iarec, e.SPC, nc) && GetNames(f.wds, iarec, e.WDS, nd);
  if (!ok) return false;
  // Every sea state must name a combination, a pair and a direction the
  // record holds.
  for (int s = 0; s < ns; ++s) {
    const auto u = static_cast<size_t>(s);
    if (e.KTZ[u] < 1 || e.KTZ[u] > nc || e.KDI[u] < 1 || e.KDI[u] > np || e.KMW[u] < 1 || e.KMW[u] > nd) return false;
  }
  return true;
}

// The "GET" path: the stored arrays and the directions and frequencies
// from the tables.
void Rebuild(const EnvTables& t, const std::vector<int32_t>& rows, const WaveEnvRun& run, const Chars<8>& key,
             int envRec, int& STATUS) {
  WaveEnvironment& e = WaveEnv();
  const EnvFields f = ResolveEnv();
  const int nwadir = e.NWADIR;
  SizeDirections(e);
  if (!ReadStoredArrays(f, envRec, e)) {
    StoredRecordUnfit(key, STATUS);
    return;
  }
  e.SAMSTA = true;
  const int reference = run.irefdr >= 1 && run.irefdr <= e.NFWDIR ? run.irefdr : 1;
  Chars<8> first;
  for (int i = 1; i <= e.NFWDIR; ++i) {
    const auto u = static_cast<size_t>(i - 1);
    const int iarec = rows[u];
    ReadAngle(t, e, i, iarec);
    if (e.PRD[u] > 0.0f) {
      if (e.PDIRIX.empty()) first = e.WDS[u];
      if (e.WDS[u].view() != first.view()) e.SAMSTA = false;
      e.PDIRIX.push_back(i);
      e.PDIRPR.push_back(e.PRD[u]);
      e.PDIRAN.push_back(e.DIRRAD[u]);
      e.DIRPOS[u] = static_cast<int32_t>(e.PDIRIX.size());
    }
    if (!ReadResultCases(t, e, i, iarec, STATUS)) return;
    if (i != reference) continue;
    int count = 0;
    if (!ReadFrequencies(t, run, e, i, iarec, count, STATUS)) return;
    BuildFrequencies(e);
  }
  if (static_cast<int>(e.PDIRIX.size()) != nwadir) {
    StoredRecordUnfit(key, STATUS);
    return;
  }
  waveenv::BuildSpectraAndSpreading(t, e);
}

// The number of result cases of the first FWD record.
int FirstFrequencyCount(const EnvTables& t, const std::vector<int32_t>& rows) {
  if (rows.empty() || !t.fwdRes.ok) return 0;
  std::vector<int32_t> res;
  return waveenv::ReadInts(t.fwdRes, rows.front(), res, 0);
}

void Assemble(std::string_view MODE, bool REPORT, const WaveEnvRun& RUN, int& STATUS) {
  Mode mode = ModeOf(MODE);
  Chars<8> key = RUN.runName;
  STRMOD(key, "Right");
  int st = 0;
  if (mode == Mode::kGet) {
    RSSELD(2, st);
    const bool hasRun = st == 0 && waveenv::FindByName(waveenv::Field("RUN.NAM"), key) != JNOADR;
    if (!hasRun) mode = Mode::kNon;
  }
  RSSELD(1, st);
  if (st != 0) {
    Fail(STATUS);
    return;
  }
  if (mode != Mode::kGet && RUN.precheck != nullptr) {
    int pre = 0;
    RUN.precheck(false, pre);
    if (pre != 0) {
      STATUS = pre;
      return;
    }
  }
  int envRec = JNOADR;
  if (mode == Mode::kGet) {
    envRec = waveenv::FindByName(waveenv::Field("ENV.NAM"), key);
    // A run without its stored environment is rebuilt from the tables.
    if (envRec == JNOADR) mode = Mode::kNon;
  }

  const EnvTables t = waveenv::ResolveTables();
  const std::vector<int32_t> rows = waveenv::RunDirectionRecords(t);
  WaveEnvironment& e = WaveEnv();
  if (mode == Mode::kGet) {
    if (!ReadCounts(ResolveEnv(), envRec, static_cast<int>(rows.size()), e)) {
      StoredRecordUnfit(key, STATUS);
      return;
    }
  } else {
    e.NFWDIR = static_cast<int32_t>(rows.size());
    e.NWFREQ = FirstFrequencyCount(t, rows);
  }
  if (e.NFWDIR == 0 || e.NWFREQ == 0) {
    NoWaveData(STATUS);
    return;
  }
  if (e.NWFREQ > kEnvMaxFrequencies) {
    float ang = 0.0f;
    QBFR1(JGET, t.fwdAng.tab, rows.front(), t.fwdAng.fld, ang);
    TooManyFrequencies(e.NWFREQ, ang * kSingleDegreesPerRadian, STATUS);
    return;
  }

  if (mode == Mode::kGet) {
    Rebuild(t, rows, RUN, key, envRec, STATUS);
    return;
  }
  Build(t, rows, RUN, mode == Mode::kPut, REPORT, STATUS);
  if (STATUS != 0 || mode != Mode::kPut) return;
  waveenv::BuildDirectionSummary(t, e);
  WriteEnvRecord(e, key, RUN.runName, STATUS);
}

}  // namespace

WaveEnvironment& WaveEnv() { return State().env; }

void ResetWaveEnvState() { ModuleState<WaveEnvState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void KVGENV(std::string_view MODE, bool REPORT, const WaveEnvRun& RUN, int& STATUS) {
  STATUS = 0;
  ScopedDirectory keep;
  try {
    Assemble(MODE, REPORT, RUN, STATUS);
  } catch (const std::bad_alloc&) {
    MSGPUT("/KVGENV/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    STATUS = -6;
  }
}

}  // namespace korvel
