// The long-term records of a checked element or hot-spot point.
#include "fatigue/slt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

struct SltState {
  // The first capacity test of each component number's M0 directory has
  // been made; the usage remembered at the last test (one for all).
  std::array<bool, 11> tested{};
  int remembered = 0;
  // The saved integer settings of a stored run, reused while their length
  // stays the same.
  std::vector<int32_t> savedInts;
  KvLongTermViewerComponent viewer;
};
SltState& State() { return ModuleState<SltState, Lifetime::Model, ResetLayer::Session>::Get(); }

// The component lists of a run: count N, codes L1 and numbers COMP of the
// long-term components, and the viewer file's long-term group NB, L3.
struct ComponentLists {
  int N = 0, NB = 0;
  std::array<std::string, 10> L1, L3;
  std::array<int, 10> COMP{};
};

std::string Code(std::string_view text) {
  std::string c(PaddedTrim(text).substr(0, std::min<std::size_t>(3, PaddedTrim(text).size())));
  c.resize(3, ' ');
  return c;
}

ComponentLists CurrentLists() {
  RunAreas& a = FatigueState().areas;
  ComponentLists l;
  l.N = std::clamp(a.I(runint::kLongTermComponents), 0, 10);
  l.NB = std::clamp(a.I(runint::kLtVtfGroup), 0, 10);
  for (int k = 0; k < 10; ++k) {
    l.COMP[static_cast<std::size_t>(k)] = a.I(runint::kLongTermComponents + 1 + k);
    l.L1[static_cast<std::size_t>(k)] = Code(a.T(runtxt::kLongTermCodes + k));
    l.L3[static_cast<std::size_t>(k)] = Code(a.T(runtxt::kLtVtfCodes + k));
  }
  return l;
}

// Counts the records are sized by.
struct Sizes {
  int nseast = 0, nwadir = 0, npt = 0;
};
Sizes RunSizes() {
  const WorkSizes& w = FatigueWork().sizes;
  return {std::max(w.NSEAST, 0), std::max(w.NWADIR, 0), std::max(FatigueState().areas.I(runint::kCheckPoints), 0)};
}

std::array<int32_t, 4> Key(int k) {
  RunAreas& a = FatigueState().areas;
  return {a.I(runint::kRunRecord), a.I(runint::kCheckedRecord), a.I(runint::kCheckedNumber), k};
}

int Base() { return FatigueState().areas.I(runint::kDirComponentBase); }
std::string M0Table(int c) { return kComponentM0Tables[static_cast<std::size_t>(c - 1)]; }
std::string M2Table(int c) { return kComponentM2Tables[static_cast<std::size_t>(c - 1)]; }

// The first LENGTH values of slice K of index DIM (0-based, the component
// index) of a work array, first index fastest; empty when the array does
// not hold them.
template <typename T>
std::span<T> Slice(WorkArray<T>& a, std::size_t dim, int k, int length) {
  if (!a.allocated || length < 0 || dim > 3) return {};
  std::size_t per = 1;
  for (std::size_t d = 0; d < dim; ++d) per *= static_cast<std::size_t>(std::max(a.extent[d], 0));
  if (k < 1 || k > a.extent[dim] || static_cast<std::size_t>(length) > per) return {};
  return std::span<T>(a.values.data() + per * static_cast<std::size_t>(k - 1), static_cast<std::size_t>(length));
}

// --- PUT ------------------------------------------------------------------------

// The space test of the M0 directory of component C before its records.
bool HasRoom(int c, int lsea) {
  SltState& s = State();
  const int dir = Base() + 2 * c - 1;
  int total = 0, used = 0, free = 0, st = 0;
  KVDIRO(dir, total, used, free, st);
  const int previous = s.tested[static_cast<std::size_t>(c)] ? s.remembered : used - lsea;
  s.tested[static_cast<std::size_t>(c)] = true;
  s.remembered = used;
  const int req = std::max(used - previous, 0);
  if (req <= free) return true;
  const Sizes n = RunSizes();
  KvSayNoRoom(2 * c - 1, "(Component stress spectral moment M0):", "assigned", req, free, n.nwadir, n.nseast);
  return false;
}

// A new record of TABLE in DIR with variable fields of LENGTHS, its key,
// size and run kind written; JNOADR (with the message and ISTAT) when the
// record cannot be made.
int Create(int dir, const std::string& table, std::initializer_list<std::pair<std::string, int>> fields,
           std::array<int32_t, 4> key, int npt, int& ISTAT) {
  std::vector<int32_t> sizes, ids;
  int tab = 0;
  for (const auto& [name, length] : fields) {
    const YxField f = FatigueField(dir, table + "." + name);
    tab = f.tab;
    ids.push_back(f.fld);
    sizes.push_back(length);
  }
  int st = 0, iarec = JNOADR;
  RSSELD(dir, st);
  if (st == 0) QBRECV(tab, static_cast<int>(ids.size()), sizes, ids, iarec, st);
  if (st != 0 || iarec <= 0) {
    MSGPUT("KVDSLT: QB database error in creating new record");
    MSGADD(1, "on directory");
    MSGADI(1, dir);
    MSGUSE(2);
    ISTAT = st != 0 ? st : -1;
    return JNOADR;
  }
  const YxField idt = FatigueField(dir, table + ".IDT"), nsz = FatigueField(dir, table + ".NSZ"),
                fcc = FatigueField(dir, table + ".FCC");
  std::array<int32_t, 1> size{npt};
  int n1 = 4, n2 = 1;
  QBFIA2(JPUT, idt.tab, iarec, idt.fld, key, 4, n1, nsz.fld, size, 1, n2);
  Chars<8> kind(FatigueState().areas.T(runtxt::kRunKind));
  int nch = 8;
  QBFC1(JPUT, fcc.tab, iarec, fcc.fld, kind.span(), nch);
  return iarec;
}

bool PutMoments(int dir, const std::string& table, std::span<float> values, int k, int npt, int& ISTAT) {
  const int iarec = Create(dir, table, {{table, static_cast<int>(values.size())}}, Key(k), npt, ISTAT);
  if (iarec <= 0) return false;
  const YxField v = FatigueField(dir, table + "." + table);
  int n = static_cast<int>(values.size());
  QBFRA1(JPUT, v.tab, iarec, v.fld, values, n, n);
  return true;
}

bool PutSta(int k, int slice, int& ISTAT) {
  FatigueWorkArrays& w = FatigueWork();
  const Sizes n = RunSizes();
  const int lsmx = (n.nwadir + 1) * n.npt;
  std::span<int32_t> smx = Slice(w.WSTSCM, 2, slice, lsmx);
  std::span<float> str = Slice(w.STACMP, 1, slice, n.npt);
  if (static_cast<int>(smx.size()) != lsmx || static_cast<int>(str.size()) != n.npt) return false;
  const int dir = Base();
  const int iarec = Create(dir, "STA", {{"STR", n.npt}, {"SMX", lsmx}}, Key(k), n.npt, ISTAT);
  if (iarec <= 0) return false;
  const YxField fs = FatigueField(dir, "STA.SMX"), fr = FatigueField(dir, "STA.STR");
  int m = lsmx;
  QBFIA1(JPUT, fs.tab, iarec, fs.fld, smx, lsmx, m);
  m = n.npt;
  QBFRA1(JPUT, fr.tab, iarec, fr.fld, str, n.npt, m);
  return true;
}

// The components [K1, K2] of the lists L whose records the run stores.
void StoredRange(const ComponentLists& l, int& k1, int& k2) {
  RunAreas& a = FatigueState().areas;
  k1 = 1;
  k2 = 0;
  if (!a.L(runlog::kLongTerm)) return;
  if (a.L(runlog::kVtfDuringRun)) {
    const std::string code = Code(a.T(runtxt::kVtfCodes));
    for (int k = 1; k <= l.N; ++k)
      if (l.L1[static_cast<std::size_t>(k - 1)] == code) {
        k1 = k2 = k;
        return;
      }
  } else if (a.L(runlog::kSaveResults)) {
    k2 = l.N;
  }
}

void Put(int IARG, int& ISTAT) {
  FatigueWorkArrays& w = FatigueWork();
  const ComponentLists l = CurrentLists();
  int k1 = 1, k2 = 0;
  StoredRange(l, k1, k2);
  const Sizes n = RunSizes();
  const int lsea = n.nseast * n.npt;
  for (int k = k1; k <= k2; ++k) {
    const int c = l.COMP[static_cast<std::size_t>(k - 1)];
    std::span<float> m0 = Slice(w.CMPM0S, 2, k, lsea), m2 = Slice(w.CMPM2S, 2, k, lsea);
    if (c < 1 || c > 10 || static_cast<int>(m0.size()) != lsea || static_cast<int>(m2.size()) != lsea) {
      // A component without tables of its own, or data that the work
      // arrays do not hold, is not stored.
      MSGPUT("KVDSLT: the long-term data of stress component");
      MSGADD(1, l.L1[static_cast<std::size_t>(k - 1)]);
      MSGADD(1, "cannot be stored; it is skipped.");
      MSGUSE(1);
      continue;
    }
    if (!HasRoom(c, lsea)) return;
    if (!PutMoments(Base() + 2 * c - 1, M0Table(c), m0, k, n.npt, ISTAT)) return;
    if (!PutMoments(Base() + 2 * c, M2Table(c), m2, k, n.npt, ISTAT)) return;
    if (!PutSta(k, k, ISTAT) && ISTAT != 0) return;
  }
  if (l.N == 0 && IARG == 0) PutSta(1, 1, ISTAT);
}

// --- GET ------------------------------------------------------------------------

// The record of KEY (LEN values) in TABLE of DIR; JNOADR with the message
// when there is none.
int Find(int dir, const std::string& table, std::span<const int32_t> key) {
  int st = 0;
  RSSELD(dir, st);
  const YxField idt = FatigueField(dir, table + ".IDT");
  int pos = 0, iarec = JNOADR;
  if (st == 0 && idt.ok) QBKIA1(idt.tab, idt.fld, JNONE, key, static_cast<int>(key.size()), pos, iarec);
  if (iarec > 0) return iarec;
  MSGPUT("Could not get fatigue results data from database.");
  MSGADD(1, "directory");
  MSGADI(1, dir);
  MSGADD(0, ".");
  MSGPUT("Data not saved or error in input address");
  MSGADD(1, "parameters.");
  MSGPUT("Address parameters: Run name =");
  MSGADD(1, PaddedTrim(FatigueState().areas.T(runtxt::kRunName)));
  MSGADD(0, ". Element/hotspot record =");
  MSGADI(1, FatigueState().areas.I(runint::kCheckedRecord));
  MSGUSE(2);
  return JNOADR;
}

template <typename T>
bool ReadInto(int dir, const std::string& field, int iarec, WorkArray<T>& a, int length) {
  if (!a.allocated || a.size() < static_cast<std::size_t>(length)) return false;
  const YxField f = FatigueField(dir, field);
  std::span<T> to(a.values.data(), static_cast<std::size_t>(length));
  int n = 0;
  if constexpr (std::is_same_v<T, int32_t>) {
    QBFIA1(JGET, f.tab, iarec, f.fld, to, length, n);
  } else {
    QBFRA1(JGET, f.tab, iarec, f.fld, to, length, n);
  }
  return true;
}

int StoredSize(int dir, const std::string& table, int iarec) {
  const YxField f = FatigueField(dir, table + ".NSZ");
  std::array<int32_t, 1> size{0};
  int n = 0;
  QBFIA1(JGET, f.tab, iarec, f.fld, size, 1, n);
  return size[0];
}

// The component lists of the stored run at RUN record IARUN. False (with
// a message, ISTAT set) when they cannot be read.
bool StoredLists(int iarun, ComponentLists& l, int& ISTAT) {
  SltState& s = State();
  int st = 0;
  RSSELD(2, st);
  const YxField irz = FatigueField(2, "RUN.IRZ"), irs = FatigueField(2, "RUN.IRS"), trs = FatigueField(2, "RUN.TRS");
  if (st != 0 || !irz.ok || !irs.ok || !trs.ok || !QBRECX(iarun, irz.tab)) return false;
  std::array<int32_t, 4> sizes{};
  int n = 0;
  QBFIA1(JGET, irz.tab, iarun, irz.fld, sizes, 4, n);
  // The saved settings must reach the positions read below and stay within
  // the stored format.
  const int nints = sizes[0] + 1, ntexts = sizes[3];
  if (nints < runint::kLtVtfGroup || nints > kRunInts + 1 || ntexts < runtxt::kLtVtfCodes + 9 || ntexts > kRunTexts) {
    MSGPUT("The saved settings of the run are too short for its long-term components;");
    MSGADD(1, "nothing is read.");
    MSGUSE(2);
    ISTAT = -1;
    return false;
  }
  try {
    if (s.savedInts.size() != static_cast<std::size_t>(nints)) s.savedInts.assign(static_cast<std::size_t>(nints), 0);
  } catch (const std::bad_alloc&) {
    s.savedInts.clear();
    MSGPUT("/KVSLT/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    ISTAT = -6;
    return false;
  }
  QBFIA1(JGET, irs.tab, iarun, irs.fld, s.savedInts, nints, n);
  std::string texts(static_cast<std::size_t>(ntexts * kRunTextWidth), ' ');
  int nch = 0;
  QBFCA1(JGET, trs.tab, iarun, trs.fld, texts, ntexts, n, nch, kRunTextWidth);
  auto text = [&](int p) {
    return Code(std::string_view(texts).substr(static_cast<std::size_t>((p - 1) * kRunTextWidth), 3));
  };
  l.N = std::clamp(s.savedInts[runint::kLongTermComponents - 1], 0, 10);
  l.NB = std::clamp(s.savedInts[runint::kLtVtfGroup - 1], 0, 10);
  for (int k = 0; k < 10; ++k) {
    l.COMP[static_cast<std::size_t>(k)] = s.savedInts[static_cast<std::size_t>(runint::kLongTermComponents + k)];
    l.L1[static_cast<std::size_t>(k)] = text(runtxt::kLongTermCodes + k);
    l.L3[static_cast<std::size_t>(k)] = text(runtxt::kLtVtfCodes + k);
  }
  return true;
}

int Load(const ComponentLists& l, int k, const std::string& code, int& ISTAT, int& where);

void Get(int ICOMP, int& ISTAT) {
  RunAreas& a = FatigueState().areas;
  ComponentLists l;
  if (a.L(runlog::kVtfOutside)) {
    const int iarun = a.I(runint::kRunRecord);
    if (iarun <= 0) return;
    if (!StoredLists(iarun, l, ISTAT)) return;
  } else {
    l = CurrentLists();
  }
  const std::string code = ICOMP >= 1 && ICOMP <= 10 ? Code(a.T(runtxt::kVtfCodes + ICOMP - 1)) : std::string("   ");
  auto among = [&](const std::array<std::string, 10>& list, int count) {
    for (int k = 1; k <= count; ++k)
      if (list[static_cast<std::size_t>(k - 1)] == code) return k;
    return 0;
  };
  const int k = l.N >= 1 && l.NB >= 1 && among(l.L3, l.NB) > 0 ? among(l.L1, l.N) : 0;
  if (k == 0) {
    MSGPUT("Invalid name of stress component");
    MSGADD(1, code);
    MSGADD(0, ". Stress component is skipped.");
    MSGUSE(2);
    return;
  }
  int where = 0;
  Load(l, k, code, ISTAT, where);
}

// Loads the records of component K of the lists L (code CODE) of the
// current position: its own tables for a component number above 0, the
// run's moment tables for 0. Returns the component number, or -1 when it
// has no records. A missing record sets ISTAT -1 and WHERE to its directory.
int Load(const ComponentLists& l, int k, const std::string& code, int& ISTAT, int& where) {
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  const int c = l.COMP[static_cast<std::size_t>(k - 1)];
  if (c < 0) return -1;
  const std::array<int32_t, 4> key4 = Key(k);
  const std::span<const int32_t> key3(key4.data(), 3);
  const Sizes n = RunSizes();
  auto missing = [&](int dir) {
    ISTAT = -1;
    where = dir;
    return c;
  };
  auto tooSmall = [&]() {
    MSGPUT("KVDSLT: the work arrays cannot hold the stored long-term data;");
    MSGADD(1, "nothing more is read.");
    MSGUSE(2);
    ISTAT = -1;
    return c;
  };
  if (c > 10) return tooSmall();
  WorkArray<float>& m0 = c == 0 ? w.MOMM0 : w.CMPM0V;
  WorkArray<float>& m2 = c == 0 ? w.MOMM2 : w.CMPM2V;
  const int m0dir = c == 0 ? a.I(runint::kDirMm0) : Base() + 2 * c - 1;
  const int m2dir = c == 0 ? a.I(runint::kDirMm2) : Base() + 2 * c;
  const std::string m0tab = c == 0 ? "MM0" : M0Table(c), m2tab = c == 0 ? "MM2" : M2Table(c);
  const std::span<const int32_t> mkey = c == 0 ? key3 : std::span<const int32_t>(key4);

  const int r0 = Find(m0dir, m0tab, mkey);
  if (r0 <= 0) return missing(m0dir);
  const int nsz = StoredSize(m0dir, m0tab, r0);
  if (nsz < 1 || nsz > kMaxCheckPoints) return tooSmall();
  const int lsea = n.nseast * nsz, lsmx = (n.nwadir + 1) * nsz;
  if (c >= 1) {
    State().viewer.isLongTerm = true;
    State().viewer.code = code;
  }
  if (!ReadInto(m0dir, m0tab + "." + m0tab, r0, m0, lsea)) return tooSmall();
  const int r2 = Find(m2dir, m2tab, mkey);
  if (r2 <= 0) return missing(m2dir);
  if (!ReadInto(m2dir, m2tab + "." + m2tab, r2, m2, lsea)) return tooSmall();
  const int rs = Find(Base(), "STA", key4);
  if (rs <= 0) return missing(Base());
  const YxField fcc = FatigueField(Base(), "STA.FCC");
  Chars<8> kind;
  int nch = 8;
  QBFC1(JGET, fcc.tab, rs, fcc.fld, kind.span(), nch);
  a.SetText(runtxt::kRunKind, kind.view());
  if (!ReadInto(Base(), "STA.STR", rs, w.STSCMP, nsz)) return tooSmall();
  if (c >= 1) {
    if (!ReadInto(Base(), "STA.SMX", rs, w.WSTCMP, lsmx)) return tooSmall();
    return c;
  }
  const int dfs1 = a.I(runint::kDirFs1);
  const int rf = Find(dfs1, "FS1", key3);
  if (rf <= 0) return missing(dfs1);
  if (!ReadInto(dfs1, "FS1.SMX", rf, w.WSTCMP, lsmx)) return tooSmall();
  return c;
}

}  // namespace

KvLongTermViewerComponent& KvViewerComponent() { return State().viewer; }

int KvLongTermComponentGet(std::string_view code, int& ISTAT) {
  ISTAT = 0;
  int where = 0;
  const ScopedDirectory kept;
  ComponentLists l;
  if (!StoredLists(FatigueState().areas.I(runint::kRunRecord), l, ISTAT)) {
    if (ISTAT == 0) ISTAT = -1;
    return -1;
  }
  const std::string wanted = Code(code);
  for (int k = 1; k <= l.N; ++k) {
    if (l.L1[static_cast<std::size_t>(k - 1)] == wanted) return Load(l, k, wanted, ISTAT, where);
  }
  return -1;
}

std::vector<std::string> KvStoredLongTermCodes(int iarun) {
  const ScopedDirectory kept(2);
  ComponentLists l;
  int st = 0;
  if (iarun <= 0 || !StoredLists(iarun, l, st)) return {};
  std::vector<std::string> codes;
  for (int k = 0; k < l.N; ++k) {
    const std::string_view c = PaddedTrim(l.L1[static_cast<std::size_t>(k)]);
    if (!c.empty()) codes.emplace_back(c);
  }
  return codes;
}

std::vector<std::string> KvLongTermCodesStored() {
  const ComponentLists l = CurrentLists();
  int k1 = 1, k2 = 0;
  StoredRange(l, k1, k2);
  std::vector<std::string> codes;
  // The records are stored beside the run's saved results only.
  if (!FatigueState().areas.L(runlog::kSaveResults)) return codes;
  for (int k = k1; k <= k2; ++k) {
    const int c = l.COMP[static_cast<std::size_t>(k - 1)];
    const std::string_view code = PaddedTrim(l.L1[static_cast<std::size_t>(k - 1)]);
    if (c >= 1 && c <= 10 && !code.empty()) codes.emplace_back(code);
  }
  return codes;
}

void ResetLongTermRecordState() { ModuleState<SltState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVDSLT(std::string_view MODE, int IARG, int& ISTAT) {
  ISTAT = 0;
  const std::string_view mode = PaddedTrim(MODE);
  if (mode != "PUT" && mode != "GET") return;
  int saved = 0;
  RSCURD(saved);
  if (mode == "PUT") Put(IARG, ISTAT);
  else Get(IARG, ISTAT);
  int st = 0;
  if (saved > 0) RSSELD(saved, st);
}

}  // namespace korvel
