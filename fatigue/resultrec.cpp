// The result records of a checked element or hot-spot point in the eight
// result tables, and the readers of MEM and RES records.
#include "fatigue/resultrec.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "modeldir/records.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

// The eight tables in writing order, with the run-area position of their
// directory number.
enum Table { kFs1, kFs2, kPcs, kPds, kMm0, kMm1, kMm2, kMm4, kTables };
constexpr std::array<const char*, kTables> kTableNames{"FS1", "FS2", "PCS", "PDS", "MM0", "MM1", "MM2", "MM4"};
constexpr std::array<int, kTables> kDirPositions{runint::kDirFs1, runint::kDirFs2, runint::kDirPcs, runint::kDirPds,
                                                 runint::kDirMm0, runint::kDirMm1, runint::kDirMm2, runint::kDirMm4};

int Dir(Table t) { return FatigueState().areas.I(kDirPositions[static_cast<std::size_t>(t)]); }
YxField Fld(Table t, std::string_view letters) {
  return FatigueField(Dir(t), std::string(kTableNames[static_cast<std::size_t>(t)]) + "." + std::string(letters));
}

// The counts the records are sized by: the run's work-array sizes and the
// current element's number of check points.
struct Counts {
  int nwfreq = 0, nfwdir = 0, nwadir = 0, nseast = 0, npt = 0;
  int Lsp() const { return nwfreq * nfwdir * npt; }
  int Lsmx() const { return (nwadir + 1) * npt; }
  int Lsea() const { return nseast * npt; }
};
Counts RunCounts() {
  const WorkSizes& w = FatigueWork().sizes;
  Counts c;
  c.nwfreq = std::max(w.NWFREQ, 0);
  c.nfwdir = std::max(w.NFWDIR, 0);
  c.nwadir = std::max(w.NWADIR, 0);
  c.nseast = std::max(w.NSEAST, 0);
  c.npt = std::max(FatigueState().areas.I(runint::kCheckPoints), 0);
  return c;
}

// The result key of the current element or point.
std::array<int32_t, 3> ResultKey() {
  RunAreas& a = FatigueState().areas;
  return {a.I(runint::kRunRecord), a.I(runint::kCheckedRecord), a.I(runint::kCheckedNumber)};
}

bool ElementRun() { return PaddedTrim(FatigueState().areas.T(runtxt::kRunKind)) == "ELEMENT"; }

// Makes the saved directory current again; its status is not the caller's.
void Back(int saved) {
  int st = 0;
  if (saved > 0) RSSELD(saved, st);
}

// --- capacity -------------------------------------------------------------------

// The space test of FS1 or PCS before the element's records are written;
// ESTIMATE the size of one record for the first test of the program run.
// False (with the message) when the directory has no room.
bool HasRoom(Table t, int estimate) {
  FatigueEngineState& s = FatigueState();
  RunAreas& a = s.areas;
  if (ElementRun() && a.I(runint::kCompleted) <= a.I(runint::kCapacityMark)) return true;
  int total = 0, used = 0, free = 0, st = 0;
  KVDIRO(Dir(t), total, used, free, st);
  bool& tested = t == kFs1 ? s.fs1Tested : s.pcsTested;
  int32_t& remembered = a.I(t == kFs1 ? runint::kFs1Usage : runint::kPcsUsage);
  const int previous = tested ? remembered : used - estimate;
  tested = true;
  remembered = used;
  const int req = std::max(used - previous, 0);
  if (req <= free) return true;

  const bool fs1 = t == kFs1;
  const Counts c = RunCounts();
  KvSayNoRoom(Dir(t), fs1 ? "(Stress results data I):" : "(Part Cycles of Sea States):", fs1 ? "assiged" : "assigned",
              req, free, c.nwadir, fs1 ? -1 : c.nseast);
  return false;
}

// --- PUT ------------------------------------------------------------------------

// A record of table T with the variable fields LETTERS of LENGTHS; false
// (with the message, ISTAT the database's status) when it cannot be made.
bool Create(Table t, std::initializer_list<std::pair<const char*, int>> fields, int& iarec, int& ISTAT) {
  std::vector<int32_t> sizes, ids;
  int tab = 0;
  for (const auto& [letters, length] : fields) {
    const YxField f = Fld(t, letters);
    tab = f.tab;
    ids.push_back(f.fld);
    sizes.push_back(length);
  }
  int st = 0;
  RSSELD(Dir(t), st);
  iarec = JNOADR;
  if (st == 0) QBRECV(tab, static_cast<int>(ids.size()), sizes, ids, iarec, st);
  if (st == 0 && iarec > 0) return true;
  MSGPUT("KVDSPG: QB database error in creating new record");
  MSGADD(1, "on directory");
  MSGADI(1, Dir(t));
  MSGUSE(2);
  ISTAT = st != 0 ? st : -1;
  return false;
}

// Writes the key, the size and the run kind of a new record.
void PutHead(Table t, int iarec, std::array<int32_t, 3> key, int npt) {
  const YxField idt = Fld(t, "IDT"), nsz = Fld(t, "NSZ"), fcc = Fld(t, "FCC");
  std::array<int32_t, 1> size{npt};
  int n1 = 3, n2 = 1;
  QBFIA2(JPUT, idt.tab, iarec, idt.fld, key, 3, n1, nsz.fld, size, 1, n2);
  Chars<8> kind(FatigueState().areas.T(runtxt::kRunKind));
  int nch = 8;
  QBFC1(JPUT, fcc.tab, iarec, fcc.fld, kind.span(), nch);
}

// The first LENGTH values of a work array; false when it holds fewer (the
// arrays were not made for the current element).
template <typename T>
bool Holds(const WorkArray<T>& a, int length) {
  return length >= 0 && a.size() >= static_cast<std::size_t>(length);
}
template <typename T>
std::span<T> First(WorkArray<T>& a, int length) {
  return std::span<T>(a.values.data(), static_cast<std::size_t>(length));
}

// One table of a single sea-state field (PCS, PDS and the moments).
bool PutSeaStateTable(Table t, WorkArray<float>& values, int lsea, std::array<int32_t, 3> key, int npt, int& ISTAT) {
  const char* letters = kTableNames[static_cast<std::size_t>(t)];
  int iarec = JNOADR;
  if (!Create(t, {{letters, lsea}}, iarec, ISTAT)) return false;
  PutHead(t, iarec, key, npt);
  const YxField v = Fld(t, letters);
  int n = lsea;
  QBFRA1(JPUT, v.tab, iarec, v.fld, First(values, lsea), lsea, n);
  return true;
}

void Put(int& ISTAT) {
  FatigueWorkArrays& w = FatigueWork();
  const Counts c = RunCounts();
  const int lsp = c.Lsp(), lsmx = c.Lsmx(), lsea = c.Lsea();
  const std::array<int32_t, 3> key = ResultKey();
  if (!Holds(w.WSTSEA, lsmx) || !Holds(w.TFAMP, lsp) || !Holds(w.WEIBPT, 3 * c.npt) || !Holds(w.CYCSEA, lsea) ||
      !Holds(w.DMGSEA, lsea) || !Holds(w.MOMM0, lsea) || !Holds(w.MOMM1, lsea) || !Holds(w.MOMM2, lsea) ||
      !Holds(w.MOMM4, lsea)) {
    MSGPUT("KVDSPG: the work arrays do not hold the results of the");
    MSGADD(1, "current element; nothing is stored.");
    MSGUSE(2);
    ISTAT = 1;
    return;
  }
  // Every table of the element is tested before any is written, so that a
  // refusal leaves no part of the element stored.
  if (!HasRoom(kFs1, 2 * lsp + lsmx) || !HasRoom(kPcs, lsea)) {
    ISTAT = 1;
    return;
  }
  // The principal-stress fields keep their stored lengths; no computation
  // of a run fills them, so they hold zeros.
  std::vector<float> zeros(static_cast<std::size_t>(lsp), 0.0f);

  int iarec = JNOADR;
  if (!Create(kFs1, {{"SP1", lsp}, {"SP2", lsp}, {"SMX", lsmx}}, iarec, ISTAT)) return;
  {
    const YxField idt = Fld(kFs1, "IDT"), nsz = Fld(kFs1, "NSZ"), smx = Fld(kFs1, "SMX"), fcc = Fld(kFs1, "FCC"),
                  sp1 = Fld(kFs1, "SP1"), sp2 = Fld(kFs1, "SP2");
    std::array<int32_t, 3> k = key;
    std::array<int32_t, 1> size{c.npt};
    int n1 = 3, n2 = 1, n3 = lsmx;
    QBFIA3(JPUT, idt.tab, iarec, idt.fld, k, 3, n1, nsz.fld, size, 1, n2, smx.fld, First(w.WSTSEA, lsmx), lsmx, n3);
    Chars<8> kind(FatigueState().areas.T(runtxt::kRunKind));
    int nch = 8;
    QBFC1(JPUT, fcc.tab, iarec, fcc.fld, kind.span(), nch);
    int m1 = lsp, m2 = lsp;
    QBFRA2(JPUT, sp1.tab, iarec, sp1.fld, zeros, lsp, m1, sp2.fld, zeros, lsp, m2);
  }
  if (!Create(kFs2, {{"SP3", lsp}, {"SPM", lsp}, {"WBP", 3 * c.npt}, {"STA", 6 * c.npt}}, iarec, ISTAT)) return;
  {
    PutHead(kFs2, iarec, key, c.npt);
    const YxField sp3 = Fld(kFs2, "SP3"), spm = Fld(kFs2, "SPM"), wbp = Fld(kFs2, "WBP");
    int m1 = lsp, m2 = lsp, m3 = 3 * c.npt;
    QBFRA3(JPUT, sp3.tab, iarec, sp3.fld, zeros, lsp, m1, spm.fld, First(w.TFAMP, lsp), lsp, m2, wbp.fld,
           First(w.WEIBPT, 3 * c.npt), 3 * c.npt, m3);
  }
  const std::pair<Table, WorkArray<float>*> seaTables[] = {{kPcs, &w.CYCSEA}, {kPds, &w.DMGSEA}, {kMm0, &w.MOMM0},
                                                           {kMm1, &w.MOMM1},  {kMm2, &w.MOMM2},  {kMm4, &w.MOMM4}};
  for (const auto& [t, values] : seaTables) {
    if (!PutSeaStateTable(t, *values, lsea, key, c.npt, ISTAT)) return;
  }
}

// --- GET ------------------------------------------------------------------------

// The record of the current key in table T; JNOADR when there is none
// (with the message of the reader WHO).
int Find(Table t, bool reduced) {
  int st = 0;
  RSSELD(Dir(t), st);
  const YxField idt = Fld(t, "IDT");
  const std::array<int32_t, 3> key = ResultKey();
  int pos = 0, iarec = JNOADR;
  if (st == 0 && idt.ok) QBKIA1(idt.tab, idt.fld, JNONE, key, 3, pos, iarec);
  if (iarec > 0) return iarec;
  MSGPUT("Could not get fatigue results data from database.");
  MSGADD(1, "directory");
  MSGADI(1, Dir(t));
  MSGADD(0, ".");
  if (reduced) {
    MSGPUT("Data not saved or error in address");
    MSGADD(1, "parameters.");
    MSGPUT("Run name =");
    MSGADD(1, FatigueState().areas.T(runtxt::kRunName));
  } else {
    Chars<8> name;
    KvRunSetting(settings::kRunName, name.span());
    MSGPUT("Data not saved or error in input address");
    MSGADD(1, "parameters.");
    MSGPUT("Address parameters: Run name =");
    MSGADD(1, name.view());
    MSGADD(0, ". Element/hotspot record =");
    MSGADI(1, FatigueState().areas.I(runint::kCheckedRecord));
  }
  MSGUSE(2);
  return JNOADR;
}

// Reads the values of field F into A, at most LENGTH and never more than A
// holds; the values A has room for beyond what is stored become 0.
template <typename T>
void Read(const YxField& f, int iarec, WorkArray<T>& a, int length) {
  const int room = static_cast<int>(std::min<std::size_t>(a.size(), static_cast<std::size_t>(std::max(length, 0))));
  std::fill(a.values.begin(), a.values.begin() + room, T{});
  int n = 0;
  if constexpr (std::is_same_v<T, int32_t>) {
    QBFIA1(JGET, f.tab, iarec, f.fld, First(a, room), room, n);
  } else {
    QBFRA1(JGET, f.tab, iarec, f.fld, First(a, room), room, n);
  }
}

// The sums per direction with probability and the totals of one sea-state
// array over the NSZ check points.
void Aggregate(WorkArray<float>& sea, WorkArray<float>& perDirection, WorkArray<float>& total, int nseast, int nsz) {
  std::fill(perDirection.values.begin(), perDirection.values.end(), 0.0f);
  std::fill(total.values.begin(), total.values.end(), 0.0f);
  const WaveEnvironment& e = WaveEnv();
  const int nwadir = std::max(FatigueWork().sizes.NWADIR, 0);
  for (int s = 1; s <= nseast; ++s) {
    if (static_cast<std::size_t>(s) > e.KMW.size()) break;
    const int row = e.KMW[static_cast<std::size_t>(s - 1)];
    if (row < 1 || static_cast<std::size_t>(row) > e.DIRPOS.size()) continue;
    const int d = e.DIRPOS[static_cast<std::size_t>(row - 1)];
    if (d < 1 || d > nwadir) continue;
    for (int p = 1; p <= nsz; ++p) {
      perDirection(d, p) += sea(s, p);
      total(p) += sea(s, p);
    }
  }
}

// GET of KVDSPG (MOMENTS) or KVDSPD.
void Get(bool moments, int& ISTAT) {
  FatigueWorkArrays& w = FatigueWork();
  const int iarec1 = Find(kFs1, !moments);
  if (iarec1 <= 0) {
    ISTAT = -1;
    return;
  }
  const YxField nsz = Fld(kFs1, "NSZ");
  std::array<int32_t, 1> size{0};
  int n = 0;
  QBFIA1(JGET, nsz.tab, iarec1, nsz.fld, size, 1, n);
  const int stored = size[0];
  if (stored < 1 || stored > kMaxCheckPoints) {
    MSGPUT("The stored results of element/hotspot record");
    MSGADI(1, FatigueState().areas.I(runint::kCheckedRecord));
    MSGADD(1, "give");
    MSGADI(1, stored);
    MSGADD(1, "check points; at most");
    MSGADI(1, kMaxCheckPoints);
    MSGADD(1, "are possible. Nothing is read.");
    MSGUSE(2);
    ISTAT = -1;
    return;
  }
  // The stored number of check points sets every length: the work arrays
  // are made for it when they were made for fewer (or not yet made).
  w.sizes.NPT = std::max(w.sizes.NPT, stored);
  int st = 0;
  KVALL2(st);
  if (st == 0) KVALL4(st);
  if (st != 0) {
    ISTAT = st;
    return;
  }
  Counts c = RunCounts();
  c.npt = stored;
  if (!Holds(w.WSTSEA, c.Lsmx()) || !Holds(w.TFAMP, c.Lsp()) || !Holds(w.WEIBPT, 3 * stored) ||
      !Holds(w.CYCSEA, c.Lsea()) || !Holds(w.DMGSEA, c.Lsea()) || !Holds(w.CYCDIR, c.nwadir * stored) ||
      !Holds(w.CYCTOT, stored) || !Holds(w.MOMM0, c.Lsea())) {
    MSGPUT("KVDSPG: the work arrays cannot hold the stored results;");
    MSGADD(1, "nothing is read.");
    MSGUSE(2);
    ISTAT = -1;
    return;
  }
  Read(Fld(kFs1, "SMX"), iarec1, w.WSTSEA, c.Lsmx());

  const int iarec2 = Find(kFs2, !moments);
  if (iarec2 <= 0) {
    ISTAT = -1;
    return;
  }
  Read(Fld(kFs2, "SPM"), iarec2, w.TFAMP, c.Lsp());
  Read(Fld(kFs2, "WBP"), iarec2, w.WEIBPT, 3 * stored);

  const int pcs = Find(kPcs, !moments);
  if (pcs <= 0) {
    ISTAT = -1;
    return;
  }
  Read(Fld(kPcs, "PCS"), pcs, w.CYCSEA, c.Lsea());
  Aggregate(w.CYCSEA, w.CYCDIR, w.CYCTOT, c.nseast, stored);

  const int pds = Find(kPds, !moments);
  if (pds <= 0) {
    ISTAT = -1;
    return;
  }
  Read(Fld(kPds, "PDS"), pds, w.DMGSEA, c.Lsea());
  Aggregate(w.DMGSEA, w.DMGDIR, w.DMGTOT, c.nseast, stored);
  if (!moments) return;

  const std::pair<Table, WorkArray<float>*> momentTables[] = {
      {kMm0, &w.MOMM0}, {kMm1, &w.MOMM1}, {kMm2, &w.MOMM2}, {kMm4, &w.MOMM4}};
  for (const auto& [t, values] : momentTables) {
    const int iarec = Find(t, false);
    if (iarec <= 0) {
      ISTAT = -1;
      return;
    }
    Read(Fld(t, kTableNames[static_cast<std::size_t>(t)]), iarec, *values, c.Lsea());
  }
}

}  // namespace

void KVDSPG(std::string_view MODE, int& ISTAT) {
  ISTAT = 0;
  const std::string_view mode = PaddedTrim(MODE);
  if (mode != "PUT" && mode != "GET") return;
  int saved = 0;
  RSCURD(saved);
  if (mode == "PUT") Put(ISTAT);
  else Get(true, ISTAT);
  Back(saved);
}

void KVDSPD(std::string_view MODE, int& ISTAT) {
  ISTAT = 0;
  if (PaddedTrim(MODE) != "GET") return;
  int saved = 0;
  RSCURD(saved);
  Get(false, ISTAT);
  Back(saved);
}

void KVMEMG(int IAREC, int& NPOS, int& ITYP, std::span<int32_t> ICON) {
  const YxField nsp = FatigueField(2, "MEM.NSP"), typ = FatigueField(2, "MEM.TYP"), con = FatigueField(2, "MEM.CON");
  int32_t npos = 0, type = 0;
  std::array<int32_t, 5> buffer{};
  if (nsp.ok && typ.ok && con.ok) {
    int saved = 0, st = 0;
    RSCURD(saved);
    if (saved != 2) RSSELD(2, st);
    if (st == 0) {
      QBFI2(JGET, nsp.tab, IAREC, nsp.fld, npos, typ.fld, type);
      int n = 0;
      QBFIA1(JGET, con.tab, IAREC, con.fld, buffer, 5, n);
    }
    if (saved != 2) Back(saved);
  }
  NPOS = npos;
  ITYP = type;
  // Every entry the caller has room for: the check driver replaces NPOS by
  // the result-point count of the element type, which may be larger.
  std::fill(ICON.begin(), ICON.end(), buffer[0]);
}

void KVMNAM(int IAREC, Chars<8>& NAME) {
  NAME = Chars<8>();
  const YxField nam = FatigueField(2, "MEM.NAM");
  if (!nam.ok) return;
  int saved = 0, st = 0;
  RSCURD(saved);
  if (saved != 2) RSSELD(2, st);
  int n = 8;
  if (st == 0) QBFC1(JGET, nam.tab, IAREC, nam.fld, NAME.span(), n);
  if (saved != 2) Back(saved);
}

void KVRESG(int IAREC, int& ICAL, int& ICPX, int& IRS, Chars<8>& NAME, int& ISTAT) {
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(1, st);
  if (IAREC != -1 && st == 0) {
    const YxField nam = FatigueField(1, "RES.NAM"), cal = FatigueField(1, "RES.CAL"), cpx = FatigueField(1, "RES.CPX"),
                  irs = FatigueField(1, "RES.IRS");
    if (nam.ok && cal.ok && cpx.ok && irs.ok) {
      int n = 8;
      QBFC1(JGET, nam.tab, IAREC, nam.fld, NAME.span(), n);
      int32_t a = 0, b = 0, c = 0;
      QBFI2(JGET, cal.tab, IAREC, cal.fld, a, cpx.fld, b);
      QBFI1(JGET, irs.tab, IAREC, irs.fld, c);
      ICAL = a;
      ICPX = b;
      IRS = c;
    }
  }
  ISTAT = 0;
  if (saved > 0) RSSELD(saved, ISTAT);
  if (IAREC == -1) ISTAT = -1;
}

void KvSayNoRoom(int dir, std::string_view data, std::string_view assigned, int required, int free, int nwadir,
                 int nseast) {
  RunAreas& a = FatigueState().areas;
  MSGPUT(" ");
  MSGPUT("Exceeding capasity of database directory");
  MSGADI(1, dir);
  MSGADD(1, data);
  if (ElementRun()) {
    MSGPUT("Processing element");
    MSGADI(1, a.I(runint::kCompleted));
    MSGADD(1, "of total");
    MSGADI(1, a.I(runint::kElementsInRun));
    MSGADD(1, "elements.");
  } else {
    MSGPUT("Processing hotspot");
    MSGADD(1, PaddedTrim(a.T(runtxt::kCheckedName)));
    MSGADD(0, ".");
  }
  MSGPUT("Required record size");
  MSGADI(1, required);
  MSGADD(1, "exceeds free space");
  MSGADI(1, free);
  MSGADD(1, "on directory");
  MSGPUT("Too big problem to save all data. Reduce");
  MSGADD(1, std::string(assigned) + " parameters below.");
  MSGPUT("Elements =");
  MSGADI(1, a.I(runint::kElementsInRun));
  MSGADD(0, ". Wave directions =");
  MSGADI(1, nwadir);
  if (nseast >= 0) {
    MSGADD(0, ". Scatter points =");
    MSGADI(1, nwadir > 0 ? nseast / nwadir : 0);
  }
  MSGUSE(0);
}

}  // namespace korvel
