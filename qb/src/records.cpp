// Record creation, deletion, stepping, counting and address checks.
#include "qb/src/records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/state/module_state.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/keysort.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/recchain.h"
#include "qb/src/records_internal.h"
#include "qb/src/space.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::kUndefined;
using qb::Rca;
using qb::Report;
using qb::Tab;
using qb::W;

int Level() { return W(qb::kICHCK); }

bool IsVariableKind(int k) { return k == JIARV || k == JAARV || k == JRARV || k == JDARV || k == JCVAV || k == JCAVF; }

void SetReal(int64_t i, float v) { W(i) = std::bit_cast<int32_t>(v); }

void SetDouble(int64_t i, double v) {
  int32_t words[2];
  std::memcpy(words, &v, sizeof v);
  W(i) = words[0];
  W(i + 1) = words[1];
}

// Words a variable field of n elements adds to the record.
int64_t AddedWords(int kind, int64_t n, int lsfld) {
  switch (kind) {
    case JIARV:
    case JAARV: return n;
    case JRARV: return 1 + (4 * n - 1) / 4;
    case JDARV: return 1 + (8 * n - 1) / 4;
    case JCVAV: return 1 + (n - 1) / 4;
    case JCAVF: return n * ((lsfld - 1) / 4 + 1);
    default: return -1;
  }
}

// Removes the new record at `iarec` again after a failed key entry.
void Undo(int idtab, int iarec) {
  QBIRCD(idtab, iarec);
  const int64_t p = qb::Locate(iarec);
  if (qb::InArea(p)) QBIDLB(p, iarec);
}

// Common end of a creation: initial address fields and key entries.
// The key entries of the new record; the record is undone when they fail.
void EnterKeys(int idtab, int& iarec, int& status) {
  if (Tab(idtab, qb::kTbNOKEY) <= 0) return;
  QBIKYA(idtab, iarec, status);
  if (status == 0) return;
  Undo(idtab, iarec);
  iarec = JNOADR;
}

// The address fields' initial value in the record at IAREC, whose word 1 is
// W(p) (see QBIRCI); its page is marked changed unless MARK is false (the
// caller then does, when W(p) lies in the area).
void SetAddressWords(int idtab, int iarec, int64_t p, bool mark = true);

void Finish(int idtab, int& iarec, int& status) {
  if (Tab(idtab, qb::kTbINIST) == JINIT) QBIRCI(idtab, iarec);
  EnterKeys(idtab, iarec, status);
}

// Zeros the data words of the record at IAREC, whose word 1 is W(p), and
// marks its page changed unless MARK is false (the caller then does).
void ZeroDataAt(int64_t p, int iarec, bool mark = true) {
  const int32_t lw = qb::Blk(p, qb::kBkLW);
  if (lw - 1 > 5 && qb::InArea(p + 5) && qb::InArea(p + lw - 2)) {
    std::memset(&W(p + 5), 0, sizeof(int32_t) * static_cast<size_t>(lw - 6));
  } else {
    for (int64_t k = 5; k < lw - 1; ++k) W(p + k) = 0;
  }
  if (mark) QBPAGE(JPDT, iarec);
}

// QBPAGE(JPDT, IAREC) TIMES times in a row, nothing paged in between: the
// page is marked changed and its frame takes as many ticks of the use
// clock, looked up once when QBPAGE would take each inline.
void MarkChanged(int iarec, int times) {
  const int64_t f = qb::ResidentFrame(iarec);
  if (f < 0) {
    for (int k = 0; k < times; ++k) QBPAGE(JPDT, iarec);
    return;
  }
  qb::ThePageCache().cd[f] = -1;
  qb::NoteWrite(iarec);
  for (int k = 0; k < times; ++k) qb::TickFrame(f);
}

void ZeroData(int idtab, int iarec) {
  if (Tab(idtab, qb::kTbINIST) != JINIT) return;
  ZeroDataAt(qb::Locate(iarec), iarec);
}

bool CheckTableForCreate(int idtab, bool variable) {
  if (Level() != 5) return qb::HaveDirectory() && idtab >= 1 && idtab <= qb::Dir(qb::kDcMXTAB);
  if (!qb::HaveDirectory()) {
    Report(QbStatus::kNoCurrentDirectory, variable ? "QBRECV" : "QBRECN", {});
    return false;
  }
  const bool inRange = idtab >= 1 && idtab <= qb::Dir(qb::kDcMXTAB);
  const int32_t l = inRange ? Tab(idtab, qb::kTbILTAB) : 1;
  if (inRange && !variable && l <= 0) Report(QbStatus::kTableIsVariable, "QBRECN", {idtab});
  if (inRange && variable && l > 0) Report(QbStatus::kTableIsFixed, "QBRECV", {idtab});
  // The table check finds nothing to report for a defined table in range.
  if (inRange && Tab(idtab, qb::kTbICODE) != 0) return true;
  int ierr = 0;
  QBICTB(1, idtab, ierr);
  return ierr == 0;
}

// An address field of a table as its records' initial values need it: the
// kind, the word offset in the record and the array length.
struct AddressField {
  int kind;
  int32_t offset;
  int32_t length;
};

// The address fields of each table, worked out once for the field
// definitions in force (the area's epoch and the count of definitions made
// name them) instead of at every record.
struct AddressFieldsState {
  struct Table {
    uint64_t epoch = ~uint64_t{0};
    uint64_t definitions = 0;
    const int32_t* words = nullptr;
    int32_t first = 0;
    int32_t mxfld = 0;
    std::vector<AddressField> fields;
  };
  std::vector<Table> tables;  // by table number
};

AddressFieldsState& AddressState() {
  return ModuleState<AddressFieldsState, Lifetime::Program, ResetLayer::Database>::Get();
}

// The table's fields in chain order, as TableFields gives them, walked
// without making the list; the address kinds among them are kept.
void WalkAddressFields(int idtab, std::vector<AddressField>& out) {
  out.clear();
  const int mxfld = qb::Dir(qb::kDcMXFLD);
  // The fields met so far, a bit a field (bit f % 64 of word f / 64; the
  // numbers below 1024 without an allocation), so that a chain that loops
  // ends the walk.
  std::array<uint64_t, 16> few{};
  const bool wide = mxfld >= 64 * static_cast<int>(few.size());
  std::vector<uint64_t> many(wide ? static_cast<size_t>(mxfld) / 64 + 1 : 0, 0);
  uint64_t* const seen = wide ? many.data() : few.data();
  int count = 0;
  // The field definitions are read in place when they all lie in the area.
  const std::span<const int32_t> defs =
      mxfld >= 1 ? qb::Words(qb::FieldIndex(1, 1), int64_t{qb::kFieldWords} * mxfld) : std::span<const int32_t>{};
  const auto fld = [&](int f, int k) {
    return defs.empty() ? Fld(f, k) : defs[static_cast<size_t>(qb::kFieldWords) * (f - 1) + (k - 1)];
  };
  for (int f = Tab(idtab, qb::kTbIFFLD);
       f >= 1 && f <= mxfld && count < mxfld && fld(f, qb::kFdIDTBF) == idtab && fld(f, qb::kFdKDFLD) != 0;
       f = fld(f, qb::kFdINFLD)) {
    uint64_t& bits = seen[static_cast<size_t>(f) / 64];
    const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(f) % 64);
    if ((bits & bit) != 0) break;
    bits |= bit;
    ++count;
    const int kind = fld(f, qb::kFdKDFLD);
    if (kind == JAVAR || kind == JAARF || kind == JAARV)
      out.push_back({kind, fld(f, qb::kFdIOFLD), kind == JAARF ? fld(f, qb::kFdLAFLD) : 0});
  }
}

const std::vector<AddressField>& AddressFieldsOf(int idtab) {
  static const std::vector<AddressField> kNone;
  if (idtab < 1 || idtab > qb::Dir(qb::kDcMXTAB)) return kNone;
  std::vector<AddressFieldsState::Table>& tables = AddressState().tables;
  if (static_cast<size_t>(idtab) >= tables.size()) tables.resize(static_cast<size_t>(idtab) + 1);
  AddressFieldsState::Table& t = tables[static_cast<size_t>(idtab)];
  const int32_t first = Tab(idtab, qb::kTbIFFLD);
  const int32_t mxfld = qb::Dir(qb::kDcMXFLD);
  if (t.epoch != qb::Area().epoch || t.definitions != qb::Area().definitions || t.words != qb::Area().words ||
      t.first != first || t.mxfld != mxfld) [[unlikely]] {
    WalkAddressFields(idtab, t.fields);
    t.epoch = qb::Area().epoch;
    t.definitions = qb::Area().definitions;
    t.words = qb::Area().words;
    t.first = first;
    t.mxfld = mxfld;
  }
  return t.fields;
}

// What QBRECV works out of the field definitions for one list of fields of
// a table: each field's kind, place and text length, kept for the
// definitions in force (the area's epoch and the count of definitions
// made name them, as for the address fields) once the checks of check
// level 5 found nothing to report. A creation with the same list then
// goes straight to the layout: its field and table checks would find
// what they found.
struct VariablePlan {
  struct Field {
    int32_t id;
    int32_t kind;
    int32_t iofld;
    int32_t lsfld;
  };
  uint64_t epoch = ~uint64_t{0};
  uint64_t definitions = 0;
  const int32_t* words = nullptr;
  bool checked = false;  // made at check level 5
  int nvfld = -1;
  std::vector<Field> fields;
};

struct VariablePlansState {
  std::vector<VariablePlan> tables;  // by table number
};

VariablePlansState& PlansState() {
  return ModuleState<VariablePlansState, Lifetime::Program, ResetLayer::Database>::Get();
}

// The kept plan of table `idtab` for these fields, when it holds.
const VariablePlan* KeptPlan(int idtab, int nvfld, std::span<const int32_t> aidfld, bool level5) {
  const std::vector<VariablePlan>& tables = PlansState().tables;
  if (idtab < 1 || static_cast<size_t>(idtab) >= tables.size()) return nullptr;
  const VariablePlan& v = tables[static_cast<size_t>(idtab)];
  if (v.epoch != qb::Area().epoch || v.definitions != qb::Area().definitions || v.words != qb::Area().words ||
      v.nvfld != nvfld || (level5 && !v.checked) || aidfld.size() < v.fields.size()) [[unlikely]]
    return nullptr;
  for (size_t i = 0; i < v.fields.size(); ++i) {
    if (v.fields[i].id != aidfld[i]) return nullptr;
  }
  return &v;
}

// Records a load must make before its index blocks are gathered.
constexpr int kGatherAtLeast = 1000;

}  // namespace

void QbCreateMany(int IDTAB, const std::function<void()>& CREATE) {
  // The directions switched off here: field and JDIR of QBSORT.
  struct Off {
    int idfld;
    int jdir;
  };
  std::vector<Off> off;
  if (qb::HaveDirectory() && IDTAB >= 1 && IDTAB <= qb::Dir(qb::kDcMXTAB)) {
    for (const int f : qb::KeyFields(IDTAB)) {
      const int iktab = Fld(f, qb::kFdIKTAB);
      if (iktab < 1 || iktab > qb::Dir(qb::kDcMXTAB)) continue;
      const int mask = Rca(iktab, qb::kStISKEY);
      if (qb::IsTwoWayKey(Fld(f, qb::kFdKDFLD))) {
        if (mask > 0 && (mask & 1) != 0) off.push_back({f, JFORWD});
        if (mask > 0 && (mask & 2) != 0) off.push_back({f, JREVER});
      } else if (mask > 0 && (mask & 1) != 0) {
        off.push_back({f, JNONE});
      }
    }
  }
  const bool table = qb::HaveDirectory() && IDTAB >= 1 && IDTAB <= qb::Dir(qb::kDcMXTAB);
  const int before = table ? Rca(IDTAB, qb::kStNOREC) : 0;
  for (const Off& o : off) QBSORT(IDTAB, o.idfld, o.jdir, JSTOFF);
  if (CREATE) CREATE();
  for (const Off& o : off) QBSORT(IDTAB, o.idfld, o.jdir, JSTON);
  // A load that made most of the table's records took its index blocks
  // between them: the blocks are gathered on pages of their own. (A small
  // addition to a large table leaves them where they are, so that the cost
  // stays in proportion to the records made.)
  if (!qb::HaveDirectory() || !table || Tab(IDTAB, qb::kTbNOKEY) <= 0) return;
  const int after = Rca(IDTAB, qb::kStNOREC);
  const int made = after - before;
  if (made >= kGatherAtLeast && made >= after / 2) {
    int status = 0;
    QbGatherIndexBlocks(IDTAB, status);
  }
}

uint64_t QbWriteCount() { return qb::TheWriteCount().n; }

int QbCurrentSlot() { return qb::HaveDirectory() ? qb::CurrentSlot() : 0; }

bool QbWrittenSince(uint64_t COUNT, const std::function<void(int, int)>& NOTED) {
  const qb::WriteCount& w = qb::TheWriteCount();
  if (COUNT < w.since) return false;
  auto first = std::lower_bound(w.notes.begin(), w.notes.end(), COUNT,
                                [](const qb::WriteCount::Note& n, uint64_t c) { return n.count < c; });
  for (auto n = first; n != w.notes.end(); ++n) NOTED(n->slot, n->address);
  return true;
}

namespace qb {
void DropWriteNotes(WriteCount& w) {
  w.notes.clear();
  w.since = w.n;
}
}  // namespace qb

void QbCountAccesses(int IDTAB, int N) {
  if (N <= 0 || !qb::HaveDirectory() || Level() < 4 || IDTAB < 1 || IDTAB > qb::Dir(qb::kDcMXTAB)) return;
  Rca(IDTAB, qb::kStNAREC) += N;
}

void QBIRCI(int IDTAB, int IAREC) { SetAddressWords(IDTAB, IAREC, qb::Locate(IAREC)); }

namespace {

void SetAddressWords(int IDTAB, int IAREC, int64_t p, bool mark) {
  if (!qb::InArea(p)) return;
  const int32_t lw = qb::Blk(p, qb::kBkLW);
  // Words [at, at + n) that lie in the record's data set to JNOADR.
  const int64_t low = p + 5, high = p + lw - 1;  // data words: low .. high - 1
  auto set = [&](int64_t at, int64_t n) {
    const int64_t from = std::max(at, low), to = std::min(at + n, high);
    if (from >= to) return;
    if (qb::InArea(from) && qb::InArea(to - 1)) {
      std::fill(&W(from), &W(from) + (to - from), JNOADR);
    } else {
      for (int64_t i = from; i < to; ++i) W(i) = JNOADR;
    }
  };
  for (const AddressField& a : AddressFieldsOf(IDTAB)) {
    const int64_t at = p + a.offset;
    if (a.kind == JAVAR) set(at, 1);
    if (a.kind == JAARF) set(at, a.length);
    if (a.kind == JAARV) set(at + W(at + qb::kVarOffset), W(at + qb::kVarCount));
  }
  if (mark) QBPAGE(JPDT, IAREC);
}

}  // namespace

void QBRECN(int IDTAB, int& IAREC, int& STATUS) {
  IAREC = JNOADR;
  STATUS = 0;
  if (!CheckTableForCreate(IDTAB, false)) return;
  const int32_t l = Tab(IDTAB, qb::kTbILTAB);
  int lw = (std::abs(l) - 1) / 4 + 2;
  int64_t loc = 0;
  int iarec = JNOADR;
  QBIDAL(IDTAB, lw, loc, iarec, STATUS);
  if (STATUS != 0 || iarec == JNOADR) return;
  QBIRCA(IDTAB, iarec, loc, lw);
  if (Tab(IDTAB, qb::kTbINIST) == JINIT) {
    // The zeros and then the address fields' initial value, on the block
    // located once: marking the page changed moves no page, so that it is
    // marked after both, once for each as they would.
    const int64_t p = qb::Locate(iarec);
    ZeroDataAt(p, iarec, false);
    SetAddressWords(IDTAB, iarec, p, false);
    MarkChanged(iarec, qb::InArea(p) ? 2 : 1);
  }
  EnterKeys(IDTAB, iarec, STATUS);
  IAREC = iarec;
}

namespace {

using PlanField = VariablePlan::Field;

// Word K of the definition of field F: from the definitions read in place
// where they are, else by the word access with its checks.
int32_t FieldWord(std::span<const int32_t> defs, int f, int k) {
  return defs.empty() ? Fld(f, k) : defs[static_cast<size_t>(qb::kFieldWords) * (f - 1) + (k - 1)];
}

// The checks of level 5 of the fields named, each failure reported; false
// when one reported anything.
bool CheckVariableFields(int IDTAB, int NVFLD, std::span<const int32_t> AIDFLD, int n, int mxfld,
                         std::span<const int32_t> defs) {
  constexpr std::string_view R = "QBRECV";
  // The table check above reports a fixed-length table and goes on.
  bool silent = Tab(IDTAB, qb::kTbILTAB) <= 0;
  for (int i = 0; i < n; ++i) {
    int ierr = 0;
    // The field check reports only a field out of range or undefined.
    if (AIDFLD[i] < 1 || AIDFLD[i] > mxfld || FieldWord(defs, AIDFLD[i], qb::kFdKDFLD) == 0) {
      QBICFL(1, AIDFLD[i], ierr);
      silent = false;
    }
    const int kind = FieldWord(defs, AIDFLD[i], qb::kFdKDFLD);
    if (!IsVariableKind(kind)) {
      Report(QbStatus::kFieldNotVariable, R, {AIDFLD[i]});
      silent = false;
    }
    if (FieldWord(defs, AIDFLD[i], qb::kFdIDTBF) != IDTAB) {
      Report(QbStatus::kFieldNotInTable, R, {AIDFLD[i], IDTAB});
      silent = false;
    }
  }
  if (NVFLD != Tab(IDTAB, qb::kTbIVFLD)) {
    Report(QbStatus::kBadFieldCount, R, {NVFLD, Tab(IDTAB, qb::kTbIVFLD)});
    silent = false;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (AIDFLD[i] == AIDFLD[j]) {
        Report(QbStatus::kFieldRepeated, R, {AIDFLD[i], i + 1, j + 1});
        silent = false;
      }
    }
  }
  return silent;
}

// The fields' kinds, places and text lengths read from their definitions,
// into FEW when they fit, else into MANY; false when the call ends (the
// checks reported it). SILENT tells whether nothing was reported.
bool ReadVariableFields(int IDTAB, int NVFLD, std::span<const int32_t> AIDFLD, int n, bool level5,
                        std::array<PlanField, 16>& few, std::vector<PlanField>& many,
                        std::span<const PlanField>& fields, bool& silent) {
  if (!CheckTableForCreate(IDTAB, true)) return false;
  if (n < NVFLD || NVFLD < 0) {
    Report(QbStatus::kBadFieldCount, "QBRECV", {NVFLD, Tab(IDTAB, qb::kTbIVFLD)});
    return false;
  }
  // The definitions of the fields named are read in place when every
  // number is in range and the area holds them all (the usual case); else
  // word by word, with the checks of any word access.
  const int mxfld = qb::Dir(qb::kDcMXFLD);
  bool inRange = mxfld >= 1;
  for (int i = 0; i < n && inRange; ++i) inRange = AIDFLD[i] >= 1 && AIDFLD[i] <= mxfld;
  const std::span<const int32_t> defs =
      inRange ? qb::Words(qb::FieldIndex(1, 1), int64_t{qb::kFieldWords} * mxfld) : std::span<const int32_t>{};
  if (level5) silent = CheckVariableFields(IDTAB, NVFLD, AIDFLD, n, mxfld, defs);
  if (n > 16) many.resize(static_cast<size_t>(n));
  PlanField* const to = n > 16 ? many.data() : few.data();
  for (int i = 0; i < n; ++i) {
    const int f = AIDFLD[i];
    to[i] = {f, FieldWord(defs, f, qb::kFdKDFLD), FieldWord(defs, f, qb::kFdIOFLD), FieldWord(defs, f, qb::kFdLSFLD)};
  }
  fields = std::span<const PlanField>(to, static_cast<size_t>(n));
  return true;
}

// The plan of table IDTAB kept for the next creation with these fields;
// the fields as kept.
std::span<const PlanField> KeepPlan(int IDTAB, int NVFLD, std::span<const PlanField> fields, bool level5) {
  std::vector<VariablePlan>& tables = PlansState().tables;
  if (static_cast<size_t>(IDTAB) >= tables.size()) tables.resize(static_cast<size_t>(IDTAB) + 1);
  VariablePlan& v = tables[static_cast<size_t>(IDTAB)];
  v.fields.assign(fields.begin(), fields.end());
  v.epoch = qb::Area().epoch;
  v.definitions = qb::Area().definitions;
  v.words = qb::Area().words;
  v.checked = level5;
  v.nvfld = NVFLD;
  return v.fields;
}

// The descriptors of the variable fields in the record at R: size, no
// maximum yet, and the data's offset.
void WriteDescriptors(int64_t r, std::span<const PlanField> fields, std::span<const int32_t> ASZFLD,
                      const int64_t* offsets, int n) {
  for (int i = 0; i < n; ++i) {
    const PlanField& f = fields[static_cast<size_t>(i)];
    const int64_t d = r + f.iofld;
    if (f.kind == JRARV) {
      SetReal(d, static_cast<float>(ASZFLD[i]));
      SetReal(d + 1, -1.0f);
      SetReal(d + 2, static_cast<float>(offsets[i]));
    } else if (f.kind == JDARV) {
      const int64_t dd = r + 2 * int64_t{f.iofld};
      SetDouble(dd + 2 * qb::kVarCount, ASZFLD[i]);
      SetDouble(dd + 2 * qb::kVarMax, -1.0);
      SetDouble(dd + 2 * qb::kVarOffset, static_cast<double>(offsets[i]));
    } else {
      W(d + qb::kVarCount) = ASZFLD[i];
      W(d + qb::kVarMax) = -1;
      W(d + qb::kVarOffset) = static_cast<int32_t>(offsets[i]);
    }
  }
}

}  // namespace

void QBRECV(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD, int& IAREC,
            int& STATUS) {
  constexpr std::string_view R = "QBRECV";
  IAREC = JNOADR;
  STATUS = 0;
  const bool level5 = Level() == 5;
  const int n = std::min<int>({NVFLD, static_cast<int>(ASZFLD.size()), static_cast<int>(AIDFLD.size())});
  const VariablePlan* kept =
      n == NVFLD && n >= 0 ? KeptPlan(IDTAB, NVFLD, AIDFLD.first(static_cast<size_t>(n)), level5) : nullptr;
  // The fields' kinds, places and text lengths: the kept plan's, or read
  // from their definitions (room for the usual few without an allocation).
  std::array<PlanField, 16> few;
  std::vector<PlanField> many;
  std::span<const PlanField> fields;
  bool silent = true;  // nothing reported by the checks of the definitions
  if (kept != nullptr) {
    fields = kept->fields;
  } else if (!ReadVariableFields(IDTAB, NVFLD, AIDFLD, n, level5, few, many, fields, silent)) {
    return;
  }
  // A negative length would place descriptors outside the block.
  for (int i = 0; i < n; ++i) {
    if (ASZFLD[i] < 0) Report(QbStatus::kBadFieldSize, R, {i + 1, ASZFLD[i], AIDFLD[i]});
  }
  // Layout: each data area at the next multiple of 4 bytes (8 for double
  // precision) after the fixed part, in list order. The block is sized to
  // the layout, padding included, so data never reach the trailer.
  const int64_t fixedBytes = std::abs(static_cast<int64_t>(Tab(IDTAB, qb::kTbILTAB)));
  int64_t pos = fixedBytes;
  int64_t added = 0;
  // Room for the usual few variable fields without an allocation.
  std::array<int64_t, 16> offsetsFew;
  std::vector<int64_t> offsetsMany(n > 16 ? static_cast<size_t>(n) : 0, 0);
  int64_t* const offsets = n > 16 ? offsetsMany.data() : offsetsFew.data();
  for (int i = 0; i < n; ++i) {
    const PlanField& f = fields[static_cast<size_t>(i)];
    const int64_t words = AddedWords(f.kind, ASZFLD[i], f.lsfld);
    if (words < 0) {
      Report(QbStatus::kUnexpectedBranch, R, {});
      return;
    }
    const int unit = f.kind == JDARV ? 8 : 4;
    pos = (pos + unit - 1) / unit * unit;
    offsets[i] = pos / unit - f.iofld;
    pos += 4 * words;
    added += words;
  }
  if (kept == nullptr && silent && n <= 64) fields = KeepPlan(IDTAB, NVFLD, fields, level5);
  const int64_t lwFormula = (fixedBytes - 1) / 4 + 2 + added;
  const int64_t lwLayout = (pos + 3) / 4 + 1;
  const int64_t lw64 = std::max(lwFormula, lwLayout);
  if (lw64 > qb::kMaxDirectorySize) {
    Report(QbStatus::kRecordExceedsDirectory, "QBIDAL",
           {static_cast<int32_t>(std::min<int64_t>(lw64, qb::kMaxInt)),
            qb::SlotWord(qb::Slot::kMSDIR, qb::CurrentSlot())});
    STATUS = -9;
    return;
  }
  int lw = static_cast<int>(lw64);
  int64_t loc = 0;
  int iarec = JNOADR;
  QBIDAL(IDTAB, lw, loc, iarec, STATUS);
  if (STATUS != 0 || iarec == JNOADR) return;
  QBIRCA(IDTAB, iarec, loc, lw);
  ZeroData(IDTAB, iarec);
  WriteDescriptors(qb::Locate(iarec, lw), fields, ASZFLD, offsets, n);
  QBPAGE(JPDT, iarec);
  Finish(IDTAB, iarec, STATUS);
  IAREC = iarec;
}

bool QbVariableRun::Holds(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD,
                          std::span<const int32_t> AIDFLD) const {
  if (data_.empty() || IDTAB != idtab_ || NVFLD != nvfld_ || qb::CurrentSlot() != slot_ ||
      qb::Area().definitions != definitions_ || qb::Area().words != words_ || !qb::HaveDirectory() || IDTAB < 1 ||
      IDTAB > qb::Dir(qb::kDcMXTAB) || Tab(IDTAB, qb::kTbNOKEY) > 0 || Tab(IDTAB, qb::kTbINIST) != JINIT)
    return false;
  const auto n = static_cast<size_t>(NVFLD);
  if (ASZFLD.size() < n || AIDFLD.size() < n) return false;
  // The usual few sizes and fields, compared in one pass.
  for (size_t i = 0; i < sizes_.size(); ++i) {
    if (sizes_[i] != ASZFLD[i] || ids_[i] != AIDFLD[i]) return false;
  }
  return true;
}

void QbVariableRun::Make(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD,
                         int& IAREC, int& STATUS) {
  if (Holds(IDTAB, NVFLD, ASZFLD, AIDFLD)) {
    IAREC = JNOADR;
    STATUS = 0;
    int lw = lw_;
    int64_t loc = 0;
    int iarec = JNOADR;
    QBIDAL(IDTAB, lw, loc, iarec, STATUS);
    if (STATUS != 0 || iarec == JNOADR) return;
    QBIRCA(IDTAB, iarec, loc, lw);
    const int64_t r = qb::Locate(iarec, lw);
    const auto kept = static_cast<int64_t>(data_.size());
    if (lw == lw_ && qb::InArea(r + 5) && qb::InArea(r + 4 + kept)) {
      std::copy(data_.begin(), data_.end(), &W(r + 5));
      qb::PageOp(JPDT, iarec);
    } else {
      // A larger block (from the free list): zeros, the kept words and
      // then the address fields over the whole block, as QBRECV leaves it.
      ZeroData(IDTAB, iarec);
      const int64_t p = qb::Locate(iarec, lw);
      for (int64_t k = 0; k < kept && k < lw - 6; ++k) W(p + 5 + k) = data_[static_cast<size_t>(k)];
      QBIRCI(IDTAB, iarec);
    }
    IAREC = iarec;
    return;
  }
  QBRECV(IDTAB, NVFLD, ASZFLD, AIDFLD, IAREC, STATUS);
  data_.clear();
  if (one_) return;
  if (STATUS != 0 || IAREC == JNOADR || NVFLD < 0 || !qb::HaveDirectory() || IDTAB < 1 ||
      IDTAB > qb::Dir(qb::kDcMXTAB) || Tab(IDTAB, qb::kTbNOKEY) > 0 || Tab(IDTAB, qb::kTbINIST) != JINIT)
    return;
  const auto n = static_cast<size_t>(NVFLD);
  if (ASZFLD.size() < n || AIDFLD.size() < n) return;
  // A negative size is reported at each creation: such records are not kept.
  if (std::any_of(ASZFLD.begin(), ASZFLD.begin() + NVFLD, [](int32_t z) { return z < 0; })) return;
  const int64_t r = qb::LiveBlock(IAREC, IDTAB);
  if (r == kUndefined) return;
  const int32_t lw = qb::Blk(r, qb::kBkLW);
  if (lw < 7) return;
  const std::span<const int32_t> made = qb::Words(r + 5, lw - 6);
  if (made.empty()) return;
  data_.assign(made.begin(), made.end());
  idtab_ = IDTAB;
  nvfld_ = NVFLD;
  slot_ = qb::CurrentSlot();
  definitions_ = qb::Area().definitions;
  words_ = qb::Area().words;
  lw_ = lw;
  sizes_.assign(ASZFLD.begin(), ASZFLD.begin() + NVFLD);
  ids_.assign(AIDFLD.begin(), AIDFLD.begin() + NVFLD);
}

void QBNEWR(int IDTAB, int& IAREC, int& STATUS) {
  QBRECN(IDTAB, IAREC, STATUS);
  if (STATUS != 0 || IAREC == JNOADR) return;
  for (const qb::DynamicField& d : qb::DynamicFields(IDTAB)) DEDYIF(IDTAB, d.idfld, IAREC, d.kind);
}

void QBNEWV(int IDTAB, int NVFLD, std::span<const int32_t> ASZFLD, std::span<const int32_t> AIDFLD, int& IAREC,
            int& STATUS) {
  int status = 0;
  QBRECV(IDTAB, NVFLD, ASZFLD, AIDFLD, IAREC, status);
  STATUS = status;
  if (status != 0 || IAREC == JNOADR) return;
  for (const qb::DynamicField& d : qb::DynamicFields(IDTAB)) DEDYIF(IDTAB, d.idfld, IAREC, d.kind);
}

void QBRECD(int IDTAB, int IAREC) {
  int ierr = 0;
  int level = Level();
  if (level < 1 || level > 5) {
    Report(QbStatus::kUnexpectedBranch, "QBRECD", {});
    level = 5;
  }
  if (level == 5) QBICTB(1, IDTAB, ierr);
  if (level >= 2) QBICAD(IDTAB, IAREC, ierr);
  const int64_t p = qb::LiveBlock(IAREC, 0);
  if (p == kUndefined) {
    Report(QbStatus::kNoRecordAtAddress, "QBRECD", {IDTAB, IAREC});
    return;
  }
  if (qb::Blk(p, qb::kBkIDTAB) != IDTAB) {
    Report(QbStatus::kRecordTableMismatch, "QBRECD", {IDTAB, IAREC, qb::Blk(p, qb::kBkIDTAB)});
    return;
  }
  QBPAGE(JPF, IAREC);
  const int nokey = Tab(IDTAB, qb::kTbNOKEY);
  if (nokey > 0) QBIKYD(true, nokey, IDTAB, Rca(IDTAB, qb::kStNOREC), IAREC);
  QBIRCD(IDTAB, IAREC);
  const int64_t q = qb::Locate(IAREC);
  QBIDLB(q, IAREC);
  QBPAGE(JPRDT, IAREC);
}

void QBDELR(int IDTAB, int IAREC) {
  for (const qb::DynamicField& d : qb::DynamicFields(IDTAB)) DEDYDL(IDTAB, IAREC, d.idfld);
  QBRECD(IDTAB, IAREC);
}

void QBADAD(int IDTAB, int JDIRCT, int& IAREC) {
  int level = Level();
  int ierr = 0;
  if (level < 1 || level > 5) {
    Report(QbStatus::kUnexpectedBranch, "QBADAD", {});
    level = 5;
  }
  if (level == 5) QBICTB(1, IDTAB, ierr);
  if (level >= 2 && IAREC != JNOADR) QBICAD(IDTAB, IAREC, ierr);
  if (JDIRCT != JALLNX && JDIRCT != JALLPV) {
    Report(QbStatus::kBadDirection, "QBADAD", {JDIRCT});
    return;
  }
  const bool next = JDIRCT == JALLNX;
  if (IAREC == JNOADR) {
    IAREC = Rca(IDTAB, next ? qb::kStIAFST : qb::kStIALST);
    return;
  }
  const int64_t p = qb::LiveBlock(IAREC, 0);
  IAREC = p == kUndefined ? JNOADR : W(p + (next ? 2 : 1));
}

int QBNREC(int IDTAB, int& N) {
  N = 0;
  if (Level() == 5) {
    int ierr = 0;
    QBICTB(1, IDTAB, ierr);
  }
  if (!qb::HaveDirectory() || IDTAB < 1 || IDTAB > qb::Dir(qb::kDcMXTAB)) return 0;
  N = Rca(IDTAB, qb::kStNOREC);
  return N;
}

bool QBRECX(int IAREC, int IDTAB) {
  if (IAREC == JNOADR) return false;
  const int64_t p = qb::Locate(IAREC);
  const int level = qb::Initialised() ? Level() : 0;
  if (level < 1 || level > 5) return false;
  if (level == 1) return true;
  if (!qb::HaveDirectory() || IAREC < 1 || !qb::InArea(p)) return false;
  if (IDTAB > 0 && qb::Blk(p, qb::kBkIDTAB) != IDTAB) return false;
  if (W(p) == -IAREC) return false;
  return W(p) == IAREC;
}

int QbFieldKind(int IDFLD) {
  if (!qb::Initialised() || !qb::HaveDirectory() || IDFLD < 1 || IDFLD > qb::Dir(qb::kDcMXFLD)) return 0;
  return Fld(IDFLD, qb::kFdKDFLD);
}

int QbFieldDefinition(int IDFLD, int& LENGTH, int& DIMENSION) {
  LENGTH = DIMENSION = 0;
  const int kind = QbFieldKind(IDFLD);
  if (kind == 0) return 0;
  LENGTH = Fld(IDFLD, qb::kFdLSFLD);
  DIMENSION = Fld(IDFLD, qb::kFdLAFLD);
  return kind;
}

bool QbIsRecordOf(int IAREC, int IDTAB) { return IDTAB >= 1 && QbRecordTable(IAREC) == IDTAB; }

int QbRecordTable(int IAREC) {
  if (IAREC == JNOADR || IAREC < 1 || !qb::Initialised() || !qb::HaveDirectory()) return 0;
  const int64_t p = qb::Locate(IAREC);
  if (!qb::InArea(p) || W(p) != IAREC) return 0;
  return std::max(qb::Blk(p, qb::kBkIDTAB), 0);
}

int QBIRGF(int IDTAB) { return qb::FirstRegistryRecord(IDTAB); }

}  // namespace korvel
