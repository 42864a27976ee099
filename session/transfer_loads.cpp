// Load cases and wave directions of FILE TRANSFER.
#include "session/transfer_loads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "envfat/defaults.h"
#include "envfat/lists.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/records.h"
#include "session/transfer_records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Attribute codes.
constexpr int kTimeInstant = 2;
constexpr int kSecondFrequency = 4;
constexpr int kWaveDirection = 5;
constexpr int kWaveHeight = 6;
constexpr int kWaveFrequency = 7;
// Entries from this one (from 1) hold the "WDRESREF" triples.
constexpr int kWaveDataEntry = 11;

constexpr float kDirectionTolerance = 0.00017453292f;
constexpr float kFrequencyTolerance = 1.0e-5f;

struct LoadsState {
  bool waveData = false;
  KvWaveTables tables;
};
LoadsState& State() { return ModuleState<LoadsState, Lifetime::Model, ResetLayer::Session>::Get(); }

void PutText(const YxField& f, int iarec, std::string_view text, int len) {
  if (!f.ok) return;
  std::string buf(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(len))));
  buf.resize(static_cast<std::size_t>(len), ' ');
  int n = len;
  QBFC1(JPUT, f.tab, iarec, f.fld, std::span<char>(buf.data(), buf.size()), n);
}
void PutReal(const YxField& f, int iarec, float value) {
  if (f.ok) QBFR1(JPUT, f.tab, iarec, f.fld, value);
}
void PutInts(const YxField& f, int iarec, std::vector<int32_t> values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFIA1(JPUT, f.tab, iarec, f.fld, values, n, n);
}
void PutReals(const YxField& f, int iarec, std::vector<float> values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFRA1(JPUT, f.tab, iarec, f.fld, values, n, n);
}

void Line(std::string_view text, int severity) {
  MSGPUT(text);
  MSGUSE(severity);
}
void LineInt(std::string_view text, int value, int severity) {
  MSGPUT(text);
  MSGADI(1, value);
  MSGUSE(severity);
}

// ------------------------------------------------------------------ KVCRES

struct ResFields {
  YxField nam, txt, rif, irs, cal, cpx, lim, fac, atr, idr, ref, cnb, cnm, cfc, cph;
};
ResFields ResolveRes() {
  return {YxResolve("RES.NAM"), YxResolve("RES.TXT"), YxResolve("RES.RIF"), YxResolve("RES.IRS"), YxResolve("RES.CAL"),
          YxResolve("RES.CPX"), YxResolve("RES.LIM"), YxResolve("RES.FAC"), YxResolve("RES.ATR"), YxResolve("RES.IDR"),
          YxResolve("RES.REF"), YxResolve("RES.CNB"), YxResolve("RES.CNM"), YxResolve("RES.CFC"), YxResolve("RES.CPH")};
}

void ReadFailure(std::string_view routine, int status) {
  MSGPUT(" ");
  MSGPUT("An error occurred during the reading of loadcases");
  MSGPUT("Routine KVCRES, Call to $$$$$$, Status = $$$$$");
  MSGCHR(routine);
  MSGINT(status);
  MSGPUT("Please contact your local VANTO representative");
  MSGUSE(0);
}

// A record whose counts announce more words than it delivered.
void ShortRecord(std::string_view type, int irs, int need, int nwg) {
  MSGPUT(" ");
  MSGPUT("An error occurred during the reading of loadcases");
  MSGPUT("Record $$$$$$$$ of result case $$$$$$$$");
  MSGCHR(type);
  MSGINT(irs);
  MSGPUT("needs $$$$$ words but holds $$$$$");
  MSGINT(need);
  MSGINT(nwg);
  MSGUSE(2);
}

struct Triple {
  int32_t code = 0, ident = 0;
  float value = 0.0f;
};

}  // namespace

KvWaveTables& KvWaveRunArea() { return State().tables; }
bool KvWaveDataFlag() { return State().waveData; }
void ResetKvTransferLoadsState() { ModuleState<LoadsState, Lifetime::Model, ResetLayer::Session>::Reset(); }

namespace {

// What the transfer of the result cases counts over the whole file.
struct CaseTransfer {
  int loadCases = 0, modeShapes = 0;
  int timeInstants = 0, timeCases = 0;
  float startTime = 0.0f, timeStep = 0.0f;
  bool failed = false;
  // Result-case number to RES record, for the basic cases of combinations
  // (the key index is not in order while the records are made).
  std::unordered_map<int32_t, int32_t> byNumber;
};

// The attribute entries of one case: its triples, then from entry 11 its
// wave-data triples.
struct CaseAttributes {
  std::vector<int32_t> atr, idr;
  std::vector<float> ref;
  int written = 0, entries = 0;
};

// The name and description of result case IRS from TDRESREF: the case
// number, right-adjusted, when it has no name. False after a read failure
// (reported).
bool CaseName(int32_t irs, std::string& name, std::string& description) {
  std::array<char, 72> tname{}, text{};
  std::fill(tname.begin(), tname.end(), ' ');
  std::fill(text.begin(), text.end(), ' ');
  std::int32_t nname = 0, nline = 0, ierr = 0;
  const std::array<std::int32_t, 1> key{irs};
  GTXT73("TDRESREF", key, 1, tname, nname, 1, text, text.size(), nline, ierr);
  description = "NONE";
  if ((ierr == 0 || ierr == kRecordTextCut) && nname == 1) {
    name = std::string(PaddedTrim(std::string_view(tname.data(), tname.size())));
    const std::string_view d = nline >= 1 ? PaddedTrim(std::string_view(text.data(), text.size())) : "";
    if (!d.empty()) description = std::string(d);
    return true;
  }
  if (ierr == 0 || ierr == kRecordTextCut || RecordMissing(ierr)) {
    char number[16];
    std::snprintf(number, sizeof number, "%8d", static_cast<int>(irs));
    name = number;
    return true;
  }
  ReadFailure("GTXT73", ierr);
  return false;
}

// The case's own wave data (WDRESREF) into WREC: HASWAVE and its triple
// count M. False after a read failure or a short record (reported).
bool CaseWaveData(int32_t irs, std::vector<float>& wrec, std::int32_t& nwd, bool& hasWave, int32_t& m) {
  hasWave = false;
  m = 0;
  nwd = 0;
  if (!State().waveData) return true;
  std::int32_t ierr = 0;
  const std::array<std::int32_t, 1> key{irs};
  GRES73("WDRESREF", nwd, key, 1, wrec, kTransferRecordWords, ierr);
  if (ierr == 0) {
    hasWave = true;
    m = std::max(0, YxWordInt(wrec, nwd, 4));
    if (4 + 3 * m > nwd) {
      ShortRecord("WDRESREF", irs, 4 + 3 * m, nwd);
      return false;
    }
  } else if (ierr < 0) {
    ReadFailure("GRES73", ierr);
    return false;
  }
  return true;
}

// The attribute entries of a case of N triples in REC and M wave-data
// triples in WREC. A wave frequency entry of the case takes the first time
// instant of its wave data.
CaseAttributes Attributes(const std::vector<float>& rec, std::int32_t nwg, int32_t n, bool hasWave,
                          const std::vector<float>& wrec, std::int32_t nwd, int32_t m) {
  CaseAttributes a;
  a.written = hasWave ? kWaveDataEntry - 1 + m : n;
  a.entries = std::max(kKvAttributeEntries, a.written);
  a.atr.assign(static_cast<std::size_t>(a.entries), 0);
  a.idr = a.atr;
  a.ref.assign(static_cast<std::size_t>(a.entries), 0.0f);
  for (int k = 1; k <= n; ++k) {
    a.atr[k - 1] = YxWordInt(rec, nwg, 5 + 3 * k);
    a.idr[k - 1] = YxWordInt(rec, nwg, 6 + 3 * k);
    a.ref[k - 1] = RecordWord(rec, nwg, 7 + 3 * k);
  }
  float waveFrequency = 0.0f;
  bool haveWaveFrequency = false;
  for (int k = 1; k <= m; ++k) {
    const int e = kWaveDataEntry - 1 + k - 1;
    a.atr[e] = YxWordInt(wrec, nwd, 2 + 3 * k);
    a.idr[e] = YxWordInt(wrec, nwd, 3 + 3 * k);
    a.ref[e] = RecordWord(wrec, nwd, 4 + 3 * k);
    if (a.atr[e] == kTimeInstant && !haveWaveFrequency) {
      waveFrequency = a.ref[e];
      haveWaveFrequency = true;
    }
  }
  if (haveWaveFrequency) {
    for (int k = 0; k < n; ++k) {
      if (a.atr[k] == kWaveFrequency) a.ref[k] = waveFrequency;
    }
  }
  return a;
}

// Counts the case's time instants into the file's: the first gives the
// start time, the second the time step.
void CountTimeInstants(const CaseAttributes& a, int32_t n, CaseTransfer& t) {
  for (int k = 0; k < n; ++k) {
    if (a.atr[k] != kTimeInstant) continue;
    ++t.timeInstants;
    if (t.timeInstants == 1) {
      t.startTime = a.ref[k];
      t.timeCases = 1;
    } else if (t.timeInstants == 2) {
      t.timeStep = a.ref[k] - t.startTime;
    }
  }
}

// A new RES record of the case with its texts, numbers and attributes;
// JNOADR after a failure (reported).
int StoreCase(const ResFields& f, int INDEX, int32_t irs, int32_t cal, int32_t cpx, const std::string& name,
              const std::string& description, CaseAttributes& a) {
  int iarec = JNOADR, st = 0;
  const std::array<int32_t, 3> sizes{a.entries, a.entries, a.entries};
  const std::array<int32_t, 3> fields{f.atr.fld, f.idr.fld, f.ref.fld};
  QBNEWV(f.nam.tab, 3, sizes, fields, iarec, st);
  if (iarec == JNOADR) {
    ReadFailure("QBNEWV", st);
    return JNOADR;
  }
  PutText(f.nam, iarec, name, 8);
  PutText(f.txt, iarec, description, 72);
  YxPutInt(f.rif, iarec, INDEX);
  YxPutInt(f.irs, iarec, irs);
  YxPutInt(f.cal, iarec, cal);
  YxPutInt(f.cpx, iarec, cpx);
  PutText(f.lim, iarec, "NORMAL", 6);
  PutReal(f.fac, iarec, 1.0f);
  int na = a.written, ni = a.written;
  QBFIA2(JPUT, f.atr.tab, iarec, f.atr.fld, a.atr, a.entries, na, f.idr.fld, a.idr, a.entries, ni);
  int nr = a.written;
  QBFRA1(JPUT, f.ref.tab, iarec, f.ref.fld, a.ref, a.entries, nr);
  return iarec;
}

// The basic cases of combination IRS (RDRESCMB), each already transferred,
// with their factors and phases, stored with record IAREC. False after a
// read failure or a short record (reported); a basic case not found is
// reported and left out.
bool StoreCombination(const ResFields& f, int32_t irs, int iarec, const CaseTransfer& t, std::vector<float>& crec) {
  std::int32_t ncw = 0, ierr = 0;
  const std::array<std::int32_t, 1> key{irs};
  GRES73("RDRESCMB", ncw, key, 1, crec, kTransferRecordWords, ierr);
  if (ierr != 0) {
    ReadFailure("GRES73", ierr);
    return false;
  }
  const int32_t c = std::max(0, YxWordInt(crec, ncw, 4));
  if (3 * c + 4 > ncw) {
    ShortRecord("RDRESCMB", irs, 3 * c + 4, ncw);
    return false;
  }
  std::vector<int32_t> basic(static_cast<std::size_t>(c), JNOADR);
  std::vector<float> factors(static_cast<std::size_t>(c)), phases(static_cast<std::size_t>(c));
  for (int k = 1; k <= c; ++k) {
    const int32_t number = YxWordInt(crec, ncw, 2 + 3 * k);
    factors[k - 1] = RecordWord(crec, ncw, 3 + 3 * k);
    phases[k - 1] = RecordWord(crec, ncw, 4 + 3 * k);
    const auto it = t.byNumber.find(number);
    if (it != t.byNumber.end()) {
      basic[k - 1] = it->second;
      continue;
    }
    MSGPUT("Error in load combination from Results file.");
    MSGPUT("Combination: $$$$$$$$  Resultcase: $$$$$$$$ ");
    MSGINT(irs);
    MSGINT(number);
    MSGUSE(2);
  }
  YxPutInt(f.cnb, iarec, c);
  if (c > 0) {
    int nc = c;
    if (f.cnm.ok) DEDYIA(JPUT, f.cnm.tab, iarec, f.cnm.fld, 1, nc, basic);
    nc = c;
    if (f.cfc.ok) DEDYAR(JPUT, f.cfc.tab, iarec, f.cfc.fld, 1, nc, factors);
    nc = c;
    if (f.cph.ok) DEDYAR(JPUT, f.cph.tab, iarec, f.cph.fld, 1, nc, phases);
  }
  return true;
}

// Transfers the RDRESREF records one by one until the group ends; sets
// T.failed and stops at the first failure.
void TransferCases(const ResFields& f, int INDEX, int& COUNT, std::vector<int32_t>& RECORDS, CaseTransfer& t) {
  std::vector<float> rec(kTransferRecordWords), wrec(kTransferRecordWords), crec(kTransferRecordWords);
  std::int32_t ierr = 0;
  GTYP73("RDRESREF", 0, ierr);
  if (ierr == kRecordNoTable) return;
  for (;;) {
    std::int32_t nwg = 0;
    GREC73("RDRESREF", nwg, rec, kTransferRecordWords, ierr);
    if (ierr == kRecordEndOfGroup || ierr == kRecordNoTable) return;
    if (ierr != 0) {
      ReadFailure("GREC73", ierr);
      t.failed = true;
      return;
    }
    const int32_t irs = YxWordInt(rec, nwg, 2);
    const int32_t cal = YxWordInt(rec, nwg, 5);
    const int32_t cpx = YxWordInt(rec, nwg, 6);
    const int32_t n = std::max(0, YxWordInt(rec, nwg, 7));
    if (7 + 3 * n > nwg) {
      ShortRecord("RDRESREF", irs, 7 + 3 * n, nwg);
      t.failed = true;
      return;
    }
    ++COUNT;
    if (cal == 1) {
      ++t.modeShapes;
    } else {
      ++t.loadCases;
    }
    std::string name, description;
    bool hasWave = false;
    int32_t m = 0;
    std::int32_t nwd = 0;
    if (!CaseName(irs, name, description) || !CaseWaveData(irs, wrec, nwd, hasWave, m)) {
      t.failed = true;
      return;
    }
    if (hasWave && n > kWaveDataEntry - 1) {
      MSGPUT(" ");
      MSGPUT("Result case $$$$$$$$ has $$$$$ attributes besides its wave");
      MSGINT(irs);
      MSGINT(n);
      MSGPUT("data; at most 10 can be kept with it.");
      MSGUSE(2);
      t.failed = true;
      return;
    }
    CaseAttributes a = Attributes(rec, nwg, n, hasWave, wrec, nwd, m);
    CountTimeInstants(a, n, t);
    const int iarec = StoreCase(f, INDEX, irs, cal, cpx, name, description, a);
    if (iarec == JNOADR) {
      --COUNT;
      t.failed = true;
      return;
    }
    RECORDS.push_back(iarec);
    t.byNumber.emplace(irs, iarec);
    if (cal >= 100 && !StoreCombination(f, irs, iarec, t, crec)) {
      t.failed = true;
      return;
    }
  }
}

// The counts of the transfer, and the fatigue check settings of a file
// with time instants (a time history) or without (automatic).
void ReportCasesAndSettings(const CaseTransfer& t, int COUNT, int& STATUS) {
  LineInt("Number of Loadcases Transferred...... :", t.loadCases, 0);
  if (t.modeShapes > 0) LineInt("Number of Modeshapes Transferred..... :", t.modeShapes, 0);
  Line(" ", 0);
  if (COUNT == 0) STATUS = 1;

  settings::kRainflowThSteps.set(t.timeInstants);
  settings::kTimeHistoryLoadCases.set(t.timeCases);
  std::int32_t nput = 0;
  int st = 0;
  if (t.timeInstants == 0) {
    XSPTVC("SetAppState", "AUTO", 1, nput, st, 4);
    return;
  }
  settings::kFatigueCheck.set("TIME HISTORY");
  settings::kRainflowOption.set(1);
  settings::kRainflowNofSteps.set(t.timeInstants);
  settings::kRainflowTimeSteps.set(t.timeStep);
  settings::kDamageFactorsOption.set(0);
  settings::kFatigueTimeOption.set(1);
  XSPTVC("SetAppState", "TIME", 1, nput, st, 4);
}

}  // namespace

void KVCRES(int INDEX, int& COUNT, std::vector<int32_t>& RECORDS, int& STATUS) {
  LoadsState& s = State();
  STATUS = 0;
  COUNT = 0;
  RECORDS.clear();
  const ResFields f = ResolveRes();
  Line("Transferring Loadcases............... : Please wait", 0);

  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> iref{};
  GNRC73("WDRESREF", nrec, iref, nref, ierr);
  s.waveData = ierr == 0 && nrec > 0;

  nrec = 0;
  GNRC73("RDRESREF", nrec, iref, nref, ierr);
  if (nrec <= 0) {
    Line(" ", 0);
    Line(" ", 0);
    MSGPUT("No RDRESREF cards found on the interface");
    MSGPUT(" file.");
    MSGUSE(2);
    STATUS = -1;
    return;
  }

  CaseTransfer t;
  if (f.nam.ok) {
    QbCreateMany(f.nam.tab, [&] { TransferCases(f, INDEX, COUNT, RECORDS, t); });
  } else {
    ReadFailure("QBGTID", -1);
    t.failed = true;
  }
  if (t.failed) {
    STATUS = 1;
    return;
  }
  ReportCasesAndSettings(t, COUNT, STATUS);
}

// ------------------------------------------------------------------ KVDIRL

namespace {

// What KVDIRL reads of one RES record.
struct LoadCase {
  int32_t iarec = JNOADR;
  int32_t cpx = 0, cal = 0;
  bool hasDirection = false, hasFrequency = false, hasHeight = false, hasTime = false;
  float angle = 0.0f, frequency = 0.0f, second = 0.0f, height = 0.0f, time = 0.0f;
  int32_t series = 0;  // identification of the direction attribute
};

LoadCase ReadCase(const YxField& cpx, const YxField& cal, const YxField& atr, const YxField& idr, const YxField& ref,
                  int iarec, bool waveData) {
  LoadCase c;
  c.iarec = iarec;
  c.cpx = YxGetInt(cpx, iarec);
  c.cal = YxGetInt(cal, iarec);
  std::vector<int32_t> codes(64), idents(64);
  std::vector<float> values(64);
  int na = 0, ni = 0, nr = 0;
  auto read = [&] {
    const int dim = static_cast<int>(codes.size());
    QBFIA2(JGET, atr.tab, iarec, atr.fld, codes, dim, na, idr.fld, idents, dim, ni);
    QBFRA1(JGET, ref.tab, iarec, ref.fld, values, dim, nr);
  };
  read();
  const int longest = std::max({na, ni, nr});
  if (longest > static_cast<int>(codes.size())) {
    codes.resize(static_cast<std::size_t>(longest));
    idents.resize(codes.size());
    values.resize(codes.size());
    read();
  }
  const int n = std::min({na, ni, nr});
  bool hasSecond = false;
  for (int k = 0; k < std::min(n, kWaveDataEntry - 1); ++k) {
    const float v = values[k];
    switch (codes[k]) {
      case kTimeInstant:
        if (!c.hasTime) c.hasTime = true, c.time = v;
        break;
      case kWaveDirection:
        if (!c.hasDirection) c.hasDirection = true, c.angle = v, c.series = idents[k];
        break;
      case kWaveHeight:
        if (!c.hasHeight) c.hasHeight = true, c.height = v;
        break;
      case kWaveFrequency:
        if (!c.hasFrequency) c.hasFrequency = true, c.frequency = v;
        break;
      default: break;
    }
  }
  if (waveData) {
    bool waveFrequency = false;
    for (int k = kWaveDataEntry - 1; k < n; ++k) {
      if (codes[k] == kTimeInstant && !waveFrequency) {
        waveFrequency = true;
        c.hasFrequency = true;
        c.frequency = values[k];
      } else if (codes[k] == kSecondFrequency && !hasSecond) {
        hasSecond = true;
        c.second = values[k];
      }
    }
  }
  if (!hasSecond) c.second = c.frequency;
  return c;
}

// The cases that do not fit the check type.
bool Skipped(const LoadCase& c, std::string_view type) {
  if (c.cal == 0) return true;
  if (c.cpx == 0 && type == "STOCHASTIC") return true;
  if (c.cpx == 1 && (type == "DETERMINISTIC" || type == "TIME HISTORY")) return true;
  return false;
}

// The key of a direction of ANGLE radians: its hundredths of a degree,
// rounded, plus 36000, as the wave-direction commands find it.
int32_t DirectionKey(float angle) { return ZuDirectionKey(angle * kSingleDegreesPerRadian, 0.0f, 36000); }

// The cases of one direction in the second pass.
struct DirectionCases {
  std::vector<float> frequency, second;
  std::vector<int32_t> records;
  // Deterministic and time history: per wave height its cases.
  std::vector<float> heights;
  std::vector<std::vector<int32_t>> heightCases;
  std::array<float, 6> time{};
  int32_t fwd = JNOADR;
};

// One listing of the wave directions: the check type, the load cases of
// the results and, direction by direction, the cases of each.
struct DirectionListing {
  explicit DirectionListing(KvWaveTables& tables) : run(tables) {}
  KvWaveTables& run;
  bool waveData = false;
  std::string type;
  int32_t seriesSteps = 0, seriesCount = 0;
  // The results file current before the listing, selected again after it.
  int saved = 0;
  std::vector<LoadCase> cases;
  std::vector<float> angles;
  bool timeMet = false;
  bool stochastic = false;
  // Whether the last case taken for a deterministic or time-history
  // direction had a wave height (carried from one direction to the next).
  bool lastHadHeight = false;
  std::vector<DirectionCases> dirs;
  int directions() const { return static_cast<int>(angles.size()); }
};

// The check type and the time-series settings of the model.
void ReadCheckSettings(DirectionListing& l) {
  Chars<16> typeText;
  settings::kFatigueCheck.get(typeText);
  l.type = std::string(typeText.trimmed());
  settings::kRainflowThSteps.get(l.seriesSteps);
  settings::kTimeHistoryLoadCases.get(l.seriesCount);
  RSCURD(l.saved);
}

// Selects the results file of before again and stores the check type; a
// failed listing sets it to "NONE".
void FinishListing(DirectionListing& l, int& STATUS) {
  int st = 0;
  RSSELD(l.saved, st);
  if (st != 0) STATUS = 1;
  if (STATUS != 0) {
    l.type = "NONE";
    Line("You may NOT perform a fatigue analysis", 1);
  }
  settings::kFatigueCheck.set(l.type);
  MSGPUT("Fatigue check type is set to ........ :");
  MSGADD(1, l.type);
  MSGUSE(0);
}

void NoMemory(int& STATUS, bool blankLine) {
  Line("/KVGENV/ ERROR IN MEMORY ALLOCATION", 2);
  if (blankLine) Line(" ", 2);
  STATUS = -6;
}

// The load cases of the first results file. False (STATUS set) when it has
// none.
bool ReadLoadCases(DirectionListing& l, int& STATUS) {
  int st = 0;
  RSSELD(1, st);
  const YxField nam = YxResolve("RES.NAM"), cpx = YxResolve("RES.CPX"), cal = YxResolve("RES.CAL"),
                atr = YxResolve("RES.ATR"), idr = YxResolve("RES.IDR"), ref = YxResolve("RES.REF");
  int nres = 0;
  if (nam.ok) QBNREC(nam.tab, nres);
  if (st != 0 || nres == 0 || !atr.ok || !idr.ok || !ref.ok) {
    Line("No results exists in database", 1);
    STATUS = 1;
    return false;
  }
  try {
    l.cases.reserve(static_cast<std::size_t>(nres));
    for (int k = 1; k <= nres; ++k) {
      int iarec = JNOADR;
      QBADIX(nam.tab, nam.fld, JNONE, k, iarec);
      if (iarec != JNOADR) l.cases.push_back(ReadCase(cpx, cal, atr, idr, ref, iarec, l.waveData));
    }
  } catch (const std::bad_alloc&) {
    NoMemory(STATUS, false);
    return false;
  }
  return true;
}

void TooManyDirections(int& STATUS) {
  MSGPUT("Maximum number of wave directions");
  MSGADD(1, "exceeded ..... :");
  MSGADI(1, kKvMaxWaveDirections);
  MSGUSE(1);
  STATUS = 1;
}

// The first pass over the cases: the distinct directions, and the check
// type that "AUTO" stands for (frequencies make it stochastic, wave heights
// deterministic, a long time series a time history). False (STATUS set)
// when the directions do not fit the tables or there are none.
bool FindDirectionsAndType(DirectionListing& l, int& STATUS) {
  int32_t seriesId = 0;
  int seriesLength = 0;
  for (const LoadCase& c : l.cases) {
    if (!c.hasDirection || Skipped(c, l.type)) continue;
    if (ZUFTOL(c.angle, l.angles, l.directions(), kDirectionTolerance) < 0) {
      // The direction tables hold no more: refuse rather than drop cases.
      if (l.directions() >= kKvMaxWaveDirections) return TooManyDirections(STATUS), false;
      l.angles.push_back(c.angle);
    }
    if (l.type == "AUTO" && c.hasFrequency) l.type = "STOCHASTIC";
    if (l.type == "AUTO" && c.hasHeight) l.type = "DETERMINISTIC";
    if (c.hasTime) {
      l.timeMet = true;
      if (seriesLength > 0 && c.series == seriesId) {
        ++seriesLength;
      } else {
        seriesId = c.series;
        seriesLength = 1;
      }
      if (seriesLength > kKvLongTimeSeries && (l.type == "AUTO" || l.type == "DETERMINISTIC")) {
        l.type = "TIME HISTORY";
      }
    }
    if (c.hasFrequency && c.cpx == 1) l.run.complexStochastic = true;
  }
  if (l.directions() == 0) {
    STATUS = 1;
    return false;
  }
  return true;
}

void ReportDirectionsFound(const DirectionListing& l) {
  LineInt("Number of wave directions found ..... :", l.directions(), 0);
  MSGPUT("Maximum number of wave directions ... :");
  MSGADI(1, kKvMaxWaveDirections);
  if (l.type == "TIME HISTORY") {
    MSGPUT("Number of time series found ......... : $$$$$");
    MSGINT(l.seriesCount);
    MSGPUT("Time steps of longest time series ....: $$$$$");
    MSGINT(l.seriesSteps);
  }
  MSGUSE(0);
}

// The cases must carry what the check type needs. False (STATUS set) when
// the type found has none.
bool CheckTypeHasData(DirectionListing& l, int& STATUS) {
  l.stochastic = l.type == "STOCHASTIC";
  if (l.stochastic || l.type == "DETERMINISTIC" || l.type == "TIME HISTORY") return true;
  MSGPUT("No wave frequencies/wave heights/");
  MSGADD(1, "time instants associated with results");
  MSGUSE(1);
  STATUS = 1;
  return false;
}

bool AllocateDirections(DirectionListing& l, int& STATUS) {
  try {
    l.dirs.resize(static_cast<std::size_t>(l.directions()));
    if (l.timeMet) l.run.timeTable.assign(static_cast<std::size_t>(6 * l.directions()), 0.0f);
  } catch (const std::bad_alloc&) {
    NoMemory(STATUS, true);
    return false;
  }
  return true;
}

// The time series met in one direction: its last series gives the
// direction's row of the time table (start, last, step, count, series,
// direction).
struct SeriesTrack {
  int32_t series = 0;
  int count = 0;
  float start = 0.0f, last = 0.0f, step = 0.0f;

  void WriteRow(DirectionCases& dc, int d) const {
    dc.time = {start, last, step, static_cast<float>(count), static_cast<float>(series), static_cast<float>(d + 1)};
  }
  // A time instant of a case: the series goes on, or another begins.
  void Take(const LoadCase& c, DirectionCases& dc, int d, KvWaveTables& run) {
    if (count > 0 && c.series == series) {
      ++count;
      if (count == 2) step = c.time - start;
      last = c.time;
    } else {
      if (count > 0) WriteRow(dc, d);
      series = c.series;
      count = 1;
      start = last = c.time;
      step = 0.0f;
    }
    if (count > kKvLongTimeSeries) run.longTimeSeries = true;
  }
};

// A frequency case of a stochastic direction. False (STATUS set) when the
// direction holds no more.
bool TakeFrequencyCase(DirectionListing& l, DirectionCases& dc, const LoadCase& c, float deg, int& STATUS) {
  if (static_cast<int>(dc.records.size()) >= kKvMaxWaveFrequencies) {
    MSGPUT("Max number of frequencies exceeded for");
    MSGADD(1, "direction :");
    MSGADR(1, deg, "Pretty", 3);
    MSGPUT("Maximum number of wave frequencies is");
    MSGADD(1, ".......... :");
    MSGADI(1, kKvMaxWaveFrequencies);
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  dc.frequency.push_back(c.frequency);
  dc.second.push_back(c.second);
  dc.records.push_back(c.iarec);
  l.run.frequencyDiffers = std::fabs(c.second - c.frequency) > 0.0f;
  return true;
}

// The index of the wave height H among the direction's heights (equal
// within a thousandth), a new one when it is not there; -1 (STATUS set)
// when the direction holds no more heights.
int HeightIndex(DirectionCases& dc, float h, float deg, int& STATUS) {
  for (std::size_t k = 0; k < dc.heights.size(); ++k) {
    if (std::fabs(h - dc.heights[k]) <= 0.001f * std::fabs(h)) return static_cast<int>(k);
  }
  if (static_cast<int>(dc.heights.size()) >= kKvMaxWaveHeights) {
    MSGPUT("Max number of of waves exceeded for");
    MSGADD(1, "direction .. :");
    MSGADR(1, deg, "Pretty", 3);
    MSGPUT("Maximum number of wave heights is");
    MSGADD(1, ".............. :");
    MSGADI(1, kKvMaxWaveHeights);
    MSGUSE(1);
    STATUS = 1;
    return -1;
  }
  dc.heights.push_back(h);
  dc.heightCases.emplace_back();
  return static_cast<int>(dc.heights.size()) - 1;
}

void TooManySteps(float h, float deg, int& STATUS) {
  MSGPUT("Max number of steps exceeded for wave");
  MSGADD(1, "heigth ... :");
  MSGADR(1, h, "Pretty", 3);
  MSGPUT("                              and");
  MSGADD(1, "direction .... :");
  MSGADR(1, deg, "Pretty", 3);
  MSGPUT("Maximum number of steps is");
  MSGADD(1, "..................... :");
  MSGADI(1, kKvMaxWaveSteps);
  MSGUSE(2);
  STATUS = 1;
}

// A wave-height or time-instant case of a deterministic or time-history
// direction, filed under its wave height. False (STATUS set) when the
// direction holds no more.
bool TakeHeightCase(DirectionListing& l, DirectionCases& dc, const LoadCase& c, float deg, int d, SeriesTrack& track,
                    int& STATUS) {
  l.lastHadHeight = c.hasHeight;
  const float h = c.hasHeight ? c.height : 0.0f;
  const int at = HeightIndex(dc, h, deg, STATUS);
  if (at < 0) return false;
  std::vector<int32_t>& steps = dc.heightCases[static_cast<std::size_t>(at)];
  // A time series is longer than the steps of individual waves by
  // nature; the step limit holds for the deterministic check.
  if (l.type == "DETERMINISTIC" && static_cast<int>(steps.size()) >= kKvMaxWaveSteps) {
    TooManySteps(h, deg, STATUS);
    return false;
  }
  steps.push_back(c.iarec);
  dc.records.push_back(c.iarec);
  if (c.hasTime) track.Take(c, dc, d, l.run);
  return true;
}

// The second pass for direction D: its cases of the check type. False
// (STATUS set) when a limit of the tables is passed.
bool GatherDirectionCases(DirectionListing& l, int d, int& STATUS) {
  DirectionCases& dc = l.dirs[static_cast<std::size_t>(d)];
  const float deg = l.angles[static_cast<std::size_t>(d)] * kSingleDegreesPerRadian;
  SeriesTrack track;
  for (const LoadCase& c : l.cases) {
    if (!c.hasDirection || Skipped(c, l.type)) continue;
    if (ZUFTOL(c.angle, l.angles, l.directions(), kDirectionTolerance) != d + 1) continue;
    if (l.stochastic) {
      if (!c.hasFrequency) continue;
      if (!TakeFrequencyCase(l, dc, c, deg, STATUS)) return false;
      continue;
    }
    if (l.type == "DETERMINISTIC" ? !c.hasHeight : !c.hasTime) continue;
    if (!TakeHeightCase(l, dc, c, deg, d, track, STATUS)) return false;
  }
  if (track.count > 0) track.WriteRow(dc, d);
  if (l.stochastic && dc.records.empty()) {
    Line(" ", 0);
    MSGPUT("Error reading Results Interface File:");
    MSGADD(1, "No results found for wave direction");
    MSGADI(1, d + 1);
    MSGUSE(2);
    STATUS = 1;
  }
  return true;
}

// The cases of a deterministic or time-history direction in ascending
// order of wave height, with the number of cases of each height.
void OrderByHeight(DirectionListing& l, int d, std::vector<int32_t>& ordered, std::vector<int32_t>& nst) {
  DirectionCases& dc = l.dirs[static_cast<std::size_t>(d)];
  const int n = static_cast<int>(dc.records.size());
  const int nh = static_cast<int>(dc.heights.size());
  std::vector<float> periods(static_cast<std::size_t>(nh), 0.0f), occurrences(periods);
  std::vector<int32_t> idx(static_cast<std::size_t>(nh));
  ZUISRT(2, nh, std::span<float>(dc.heights), std::span<float>(periods), std::span<float>(occurrences),
         std::span<int32_t>(idx));
  for (int k = 0; k < nh; ++k) {
    const std::vector<int32_t>& hc = dc.heightCases[static_cast<std::size_t>(idx[k] - 1)];
    ordered.insert(ordered.end(), hc.begin(), hc.end());
    nst.push_back(static_cast<int32_t>(hc.size()));
  }
  if (l.lastHadHeight && nh > 0 && dc.heights[0] > 0.0f) l.run.deterministicHeights = true;
  if (static_cast<int>(ordered.size()) != n) {
    MSGPUT("Result list of direction $$ holds $$$$$ cases of $$$$$");
    MSGINT(d + 1);
    MSGINT(static_cast<int>(ordered.size()));
    MSGINT(n);
    MSGSYS("KVDIRL");
  }
}

// A frequency-direction record for a stochastic direction; JNOADR when it
// cannot be made (ST the status of the attempt).
int WriteFrequencyDirection(DirectionListing& l, int d, const YxField& fwdDir, int key, int& st) {
  DirectionCases& dc = l.dirs[static_cast<std::size_t>(d)];
  const int n = static_cast<int>(dc.records.size());
  int iarec = JNOADR;
  const YxField omg = YxResolve("FWD.OMG"), res = YxResolve("FWD.RES");
  if (fwdDir.ok && omg.ok && res.ok) {
    const std::array<int32_t, 2> sizes{2 * n, n}, fields{omg.fld, res.fld};
    QBNEWV(fwdDir.tab, 2, sizes, fields, iarec, st);
  }
  if (iarec == JNOADR) return iarec;
  YxPutInt(fwdDir, iarec, key);
  PutText(YxResolve("FWD.TXT"), iarec, "NONE", 72);
  PutReal(YxResolve("FWD.ANG"), iarec, l.angles[static_cast<std::size_t>(d)]);
  PutInts(res, iarec, dc.records);
  PutReal(YxResolve("FWD.PRB"), iarec, 0.0f);
  PutText(YxResolve("FWD.STA"), iarec, "$NONE", 8);
  std::vector<float> omega(dc.frequency);
  omega.insert(omega.end(), dc.second.begin(), dc.second.end());
  PutReals(omg, iarec, omega);
  dc.fwd = iarec;
  return iarec;
}

// A wave-height direction record for a deterministic or time-history
// direction, with its cases in height order (ORDERED, NST the cases of
// each height) and its row of the time table;
// JNOADR when it cannot be made (ST the status of the attempt).
int WriteHeightDirection(DirectionListing& l, int d, const YxField& fwdDir, int key,
                         const std::vector<int32_t>& ordered, const std::vector<int32_t>& nst, int& st) {
  DirectionCases& dc = l.dirs[static_cast<std::size_t>(d)];
  const int n = static_cast<int>(dc.records.size());
  const int nh = static_cast<int>(dc.heights.size());
  int iarec = JNOADR;
  const YxField res = YxResolve("DWD.RES"), hgt = YxResolve("DWD.HGT"), per = YxResolve("DWD.PER"),
                occ = YxResolve("DWD.OCC"), nsf = YxResolve("DWD.NST"), daf = YxResolve("DWD.DAF");
  if (fwdDir.ok && res.ok && hgt.ok && per.ok && occ.ok && nsf.ok && daf.ok) {
    const std::array<int32_t, 6> sizes{n, nh, nh, nh, nh, nh},
        fields{res.fld, hgt.fld, per.fld, occ.fld, nsf.fld, daf.fld};
    QBNEWV(fwdDir.tab, 6, sizes, fields, iarec, st);
  }
  if (iarec == JNOADR) return iarec;
  YxPutInt(fwdDir, iarec, key);
  PutText(YxResolve("DWD.TXT"), iarec, "NONE", 72);
  PutReal(YxResolve("DWD.ANG"), iarec, l.angles[static_cast<std::size_t>(d)]);
  PutInts(res, iarec, ordered);
  PutText(YxResolve("DWD.DIS"), iarec, "PIECEWISE", 72);
  PutReals(hgt, iarec, std::vector<float>(dc.heights.begin(), dc.heights.begin() + nh));
  PutReals(per, iarec, std::vector<float>(static_cast<std::size_t>(nh), 0.0f));
  PutReals(occ, iarec, std::vector<float>(static_cast<std::size_t>(nh), 0.0f));
  PutInts(nsf, iarec, nst);
  const YxField tim = YxResolve("DWD.TIM");
  if (tim.ok) {
    int six = 6;
    QBFRA1(JPUT, tim.tab, iarec, tim.fld, dc.time, six, six);
  }
  if (l.timeMet) std::copy(dc.time.begin(), dc.time.end(), l.run.timeTable.begin() + 6 * d);
  return iarec;
}

// True when the FWD record IAREC lists no result cases.
bool HoldsNoCases(int iarec) {
  const YxField res = YxResolve("FWD.RES");
  if (!res.ok) return false;
  // The number of result cases set (-1 before the first write).
  int room = 0, cases = -1, ns = 0, nsmax = 0;
  QBFLDL(res.tab, iarec, res.fld, room, cases, ns, nsmax);
  return cases < 1;
}

// The record of direction D under its direction key; a key already taken
// or a record that cannot be made is a system error.
void WriteDirectionRecord(DirectionListing& l, int d, const YxField& fwdDir, const std::vector<int32_t>& ordered,
                          const std::vector<int32_t>& nst) {
  const float deg = l.angles[static_cast<std::size_t>(d)] * kSingleDegreesPerRadian;
  const int key = DirectionKey(l.angles[static_cast<std::size_t>(d)]);
  int pos = 0, found = JNOADR;
  if (fwdDir.ok) QBKIN1(fwdDir.tab, fwdDir.fld, key, pos, found);
  // A direction that a body of the response statistics brought (FILE READ
  // before the transfer) holds no result cases: the superelement's record
  // takes its place, keeping a probability and wave statistics the user
  // gave it.
  float keptProbability = 0.0f;
  std::string keptStatistics;
  if (found != JNOADR && l.stochastic && HoldsNoCases(found)) {
    const YxField prb = YxResolve("FWD.PRB"), sta = YxResolve("FWD.STA");
    if (prb.ok) QBFR1(JGET, prb.tab, found, prb.fld, keptProbability);
    if (keptProbability != 0.0f && sta.ok) {
      Chars<8> statistics;
      int nch = 8;
      QBFC1(JGET, sta.tab, found, sta.fld, statistics.span(), nch);
      keptStatistics = statistics.str();
    }
    QBDELR(fwdDir.tab, found);
    found = JNOADR;
  }
  if (found != JNOADR) {
    MSGPUT("Wave direction");
    MSGADR(1, deg, "Pretty", 3);
    MSGADD(1, "already exists");
    MSGUSE(2);
    MSGPUT("Duplicate wave direction key $$$$$$");
    MSGINT(key);
    MSGSYS("KVDIRL");
  }
  int st = -1;
  const int iarec = l.stochastic ? WriteFrequencyDirection(l, d, fwdDir, key, st)
                                 : WriteHeightDirection(l, d, fwdDir, key, ordered, nst, st);
  if (iarec == JNOADR) {
    MSGPUT("Cannot establish wave direction");
    MSGADR(1, deg, "Pretty", 3);
    MSGADD(1, "status");
    MSGADI(1, st);
    MSGUSE(2);
    MSGSYS("KVDIRL");
  }
  if (keptProbability != 0.0f) {
    PutReal(YxResolve("FWD.PRB"), iarec, keptProbability);
    PutText(YxResolve("FWD.STA"), iarec, keptStatistics, 8);
  }
}

// The direction whose frequencies order the wave-frequency list: the first,
// unless the directions' frequencies differ (not with wave data), then the
// first at 90 degrees or more.
void ChooseReferenceDirection(DirectionListing& l) {
  KvWaveTables& run = l.run;
  run.referenceDirection = 1;
  run.sameFrequencies = true;
  if (l.waveData || l.directions() <= 1) return;
  const DirectionCases& first = l.dirs.front();
  for (const DirectionCases& dc : l.dirs) {
    bool equal = dc.frequency.size() == first.frequency.size();
    for (std::size_t k = 0; equal && k < dc.frequency.size(); ++k) {
      equal = std::fabs(dc.frequency[k] - first.frequency[k]) <= kFrequencyTolerance;
    }
    if (!equal) run.sameFrequencies = false;
  }
  if (run.sameFrequencies) return;
  for (int d = 0; d < l.directions(); ++d) {
    if (l.angles[static_cast<std::size_t>(d)] * kSingleDegreesPerRadian + kDirectionTolerance >= 90.0f) {
      run.referenceDirection = d + 1;
      break;
    }
  }
}

// The reference direction's frequencies in ascending order and the grid of
// frequencies evenly over their range.
void MakeFrequencyGrid(DirectionListing& l) {
  KvWaveTables& run = l.run;
  const DirectionCases& rd = l.dirs[static_cast<std::size_t>(run.referenceDirection - 1)];
  run.omega = rd.frequency;
  std::vector<int32_t> perm(run.omega.size());
  ZUSORT(1, static_cast<int>(run.omega.size()), run.omega, perm);
  run.omegaDouble.assign(run.omega.begin(), run.omega.end());
  if (run.omega.empty()) {
    run.grid.fill(0.0f);
    return;
  }
  const float lo = run.omega.front(), hi = run.omega.back();
  for (int k = 0; k < kKvFrequencyGridPoints; ++k) {
    run.grid[static_cast<std::size_t>(k)] = lo + static_cast<float>(k) * (hi - lo) / 200.0f;
  }
  run.grid.back() = hi;
}

// Every direction in ascending order of its frequencies, in the tables of
// the run and in its record (equal values keep the order they were met in).
void SortDirectionsByFrequency(DirectionListing& l) {
  KvWaveTables& run = l.run;
  const int nd = l.directions();
  std::size_t rows = 0;
  for (const DirectionCases& dc : l.dirs) rows = std::max(rows, dc.records.size());
  run.rows = static_cast<int>(rows);
  run.angles = l.angles;
  run.secondOmega.assign(rows * static_cast<std::size_t>(nd), 0.0f);
  run.casesMet.assign(rows * static_cast<std::size_t>(nd), JNOADR);
  run.cases.assign(rows * static_cast<std::size_t>(nd), JNOADR);
  const YxField omg = YxResolve("FWD.OMG"), res = YxResolve("FWD.RES");
  for (int d = 0; d < nd; ++d) {
    DirectionCases& dc = l.dirs[static_cast<std::size_t>(d)];
    const int n = static_cast<int>(dc.records.size());
    std::vector<float> sorted(dc.frequency);
    std::vector<int32_t> p(static_cast<std::size_t>(n));
    ZUSORT(1, n, sorted, p);
    std::vector<float> omega(sorted);
    std::vector<int32_t> records(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const std::size_t from = static_cast<std::size_t>(p[k] - 1);
      records[k] = dc.records[from];
      omega.push_back(dc.second[from]);
      const std::size_t cell = static_cast<std::size_t>(k) * nd + d;
      run.casesMet[cell] = dc.records[static_cast<std::size_t>(k)];
      run.cases[cell] = records[k];
      run.secondOmega[cell] = dc.second[from];
    }
    if (dc.fwd != JNOADR && n > 0) {
      PutInts(res, dc.fwd, records);
      PutReals(omg, dc.fwd, omega);
    }
  }
}

// The run's sizes, and for a stochastic check its frequency tables.
void CompleteRunTables(DirectionListing& l) {
  KvWaveTables& run = l.run;
  const int nf = static_cast<int>(l.dirs.back().records.size());
  run.directions = l.directions();
  run.frequencies = l.stochastic ? nf : 0;
  run.gridPoints = kKvFrequencyGridPoints;
  if (!l.stochastic) return;
  LineInt("Number of wave frequencies found .... :", nf, 0);
  MSGPUT("Maximum number of wave frequencies .. :");
  MSGADI(1, kKvMaxWaveFrequencies);
  MSGUSE(0);
  ChooseReferenceDirection(l);
  MakeFrequencyGrid(l);
  SortDirectionsByFrequency(l);
}

// The listing up to the tables of the run; false when it stopped (STATUS
// says why).
bool ListDirections(DirectionListing& l, int& STATUS) {
  if (l.type == "NONE") {
    STATUS = 1;
    return false;
  }
  if (!ReadLoadCases(l, STATUS)) return false;
  if (!FindDirectionsAndType(l, STATUS)) return false;
  ReportDirectionsFound(l);
  if (!CheckTypeHasData(l, STATUS)) return false;
  if (!AllocateDirections(l, STATUS)) return false;
  const YxField fwdDir = YxResolve(l.stochastic ? "FWD.DIR" : "DWD.DIR");
  for (int d = 0; d < l.directions(); ++d) {
    if (!GatherDirectionCases(l, d, STATUS)) return false;
    std::vector<int32_t> ordered, nst;
    if (!l.stochastic) OrderByHeight(l, d, ordered, nst);
    WriteDirectionRecord(l, d, fwdDir, ordered, nst);
  }
  CompleteRunTables(l);
  return true;
}

}  // namespace

void KVDIRL(int& STATUS) {
  STATUS = 0;
  DirectionListing l(State().tables);
  l.waveData = State().waveData;
  l.run.complexStochastic = l.run.deterministicHeights = l.run.longTimeSeries = false;
  ReadCheckSettings(l);
  ListDirections(l, STATUS);
  FinishListing(l, STATUS);
}

}  // namespace korvel
