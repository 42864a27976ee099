// Kept answers: the accesses of their reading and the records and tables
// they rest on, checked against the database's notes of what it wrote.
#include "qb/src/kept.h"

#include <algorithm>

#include "qb/src/pagearea.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::W;

bool Counting() { return qb::Initialised() && W(qb::kICHCK) >= 4; }

bool HoldsDirectory(int d) { return d >= 1 && d <= qb::Slots() && qb::SlotWord(qb::Slot::kCMDIR, d) != 0; }

// Word K of the record-state block of table IDTAB of the directory of
// SLOT (the current one for 0), found where it lies without making the
// directory current; nullptr when there is no such table or the word is
// not in the area.
// The record-state blocks of the tables of the directory of SLOT (the
// current one for 0), found once for words of several of its tables.
class StateWords {
 public:
  explicit StateWords(int slot) {
    if (!qb::Initialised()) return;
    if (slot == 0) slot = qb::CurrentSlot();
    if (!HoldsDirectory(slot)) return;
    const qb::SlotStates o = qb::StatesOfSlot(slot);
    if (!qb::InArea(o.dct)) return;
    tables_ = W(int64_t{o.dct} + qb::kDcMXTAB);
    rca_ = o.rca;
  }
  // Word K of table IDTAB's block; nullptr when there is no such table or
  // the word is not in the area.
  int32_t* Word(int idtab, int k) const {
    if (idtab < 1 || idtab > tables_) return nullptr;
    const int64_t at = rca_ + 10LL * idtab + (k - 1);
    return qb::InArea(at) ? &W(at) : nullptr;
  }

 private:
  int64_t tables_ = 0;  // none until the directory's blocks are found
  int64_t rca_ = 0;
};

int32_t* StateWord(int slot, int idtab, int k) { return StateWords(slot).Word(idtab, k); }

int TablesOf(int slot) {
  if (!qb::Initialised() || !HoldsDirectory(slot)) return 0;
  const qb::SlotStates o = qb::StatesOfSlot(slot);
  return qb::InArea(o.dct) ? std::max(W(int64_t{o.dct} + qb::kDcMXTAB), 0) : 0;
}

// The access counts of tables 1..N of the directory of SLOT (the current
// one for 0); empty when they are not counted or not all in the area.
std::vector<int32_t> AccessCounts(int slot = 0) {
  std::vector<int32_t> counts;
  if (!Counting()) return counts;
  if (slot == 0) slot = qb::CurrentSlot();
  const int n = TablesOf(slot);
  if (n < 1 || StateWord(slot, 1, qb::kStNAREC) == nullptr || StateWord(slot, n, qb::kStNAREC) == nullptr)
    return counts;
  // The state blocks lie ten words apart in one stretch of the area: the
  // slot's offsets are found once for all its tables.
  const int64_t first = int64_t{qb::StatesOfSlot(slot).rca} + 10 + (qb::kStNAREC - 1);
  counts.resize(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) counts[static_cast<std::size_t>(t)] = W(first + 10LL * t);
  return counts;
}

// The record count of table IDTAB of the directory of SLOT; -1 for none.
int32_t RowsOf(int slot, int idtab) {
  const int32_t* w = StateWord(slot, idtab, qb::kStNOREC);
  return w != nullptr ? *w : -1;
}

// The accesses counted in the directory of SLOT (the current one by
// default) since BEFORE was taken.
QbKept::Counts CountedSince(const std::vector<int32_t>& before, int slot = 0) {
  QbKept::Counts c;
  c.slot = slot == 0 ? qb::CurrentSlot() : slot;
  const std::vector<int32_t> now = AccessCounts(c.slot);
  const std::size_t n = std::min(now.size(), before.size());
  for (std::size_t t = 0; t < n; ++t)
    if (now[t] != before[t]) c.tables.emplace_back(static_cast<int>(t) + 1, now[t] - before[t]);
  return c;
}

// Makes directory slot D current while it stands (the slot current before
// is made current again after); Current() false when D holds no directory.
class InSlot {
 public:
  explicit InSlot(int d) : was_(qb::Initialised() ? qb::CurrentSlot() : 0) {
    ok_ = qb::Initialised() && HoldsDirectory(d);
    if (ok_ && d != was_) QBISCD(d);
  }
  ~InSlot() {
    if (qb::Initialised() && qb::CurrentSlot() != was_) QBISCD(was_);
  }
  InSlot(const InSlot&) = delete;
  InSlot& operator=(const InSlot&) = delete;
  bool Current() const { return ok_; }

 private:
  int was_ = 0;
  bool ok_ = false;
};

// Calls NOTED(slot, address) for each note of a write from count FROM on,
// in their order, as QbWrittenSince does, walking the notes in place: the
// lists of a dialog are checked at every command, each past the notes of
// the blocks the command wrote. False when the notes no longer reach back
// to FROM.
template <class Noted>
bool EachWrittenSince(uint64_t from, Noted&& noted) {
  const qb::WriteCount& w = qb::TheWriteCount();
  if (from < w.since) return false;
  const auto first = std::lower_bound(w.notes.begin(), w.notes.end(), from,
                                      [](const qb::WriteCount::Note& n, uint64_t c) { return n.count < c; });
  for (auto n = first; n != w.notes.end(); ++n) noted(n->slot, n->address);
  return true;
}

}  // namespace

QbKept::Reading::Reading(QbKept& kept, Scope scope, bool counted) : kept_(kept), scope_(scope), counted_(counted) {
  kept_.Forget();
  start_ = qb::TheWriteCount().n;
  if (!qb::Initialised()) return;
  if (scope == Scope::kCurrentDirectory) {
    if (qb::HaveDirectory()) before_.emplace_back(qb::CurrentSlot(), std::vector<int32_t>());
  } else {
    for (int d = 1; d <= qb::Slots(); ++d)
      if (qb::SlotWord(qb::Slot::kCMDIR, d) != 0) before_.emplace_back(d, std::vector<int32_t>());
  }
  for (auto& [slot, counts] : before_) counts = AccessCounts(slot);
}

QbKept::Reading::~Reading() {
  QbKept& k = kept_;
  for (const auto& [slot, before] : before_) {
    if (!qb::Initialised() || !HoldsDirectory(slot)) continue;
    Counts counted = CountedSince(before, slot);
    // Without access counts the directories it read in are not known:
    // the answer rests on all of them.
    if (!Counting() || !counted.tables.empty() || before_.size() == 1) k.slots_.push_back(slot);
    if (!counted_)
      for (std::size_t t = 0; t < before.size(); ++t)
        if (int32_t* w = StateWord(slot, static_cast<int>(t) + 1, qb::kStNAREC)) *w = before[t];
    if (!counted.tables.empty()) k.counts_.push_back(std::move(counted));
  }
  std::sort(k.records_.begin(), k.records_.end());
  k.records_.erase(std::unique(k.records_.begin(), k.records_.end()), k.records_.end());
  // It holds from the start of its reading: what the reading itself wrote
  // of what it rests on is found by the first check.
  k.everyDirectory_ = scope_ == Scope::kEveryDirectory;
  k.writes_ = k.seen_ = start_;
  k.kept_ = true;
}

void QbKept::From(int IAREC) {
  if (qb::HaveDirectory() && IAREC > 0) records_.emplace_back(qb::CurrentSlot(), IAREC);
}

void QbKept::OnTable(int IDTAB) {
  if (qb::HaveDirectory()) tables_.push_back({qb::CurrentSlot(), IDTAB, RowsOf(0, IDTAB)});
}

void QbKept::OnTablesRead() {
  // Without access counts the tables read are not known: the answer rests
  // on every record of the directories it read in.
  if (!Counting()) everyRecord_ = true;
  for (const Counts& c : counts_)
    for (const auto& [idtab, n] : c.tables) tables_.push_back({c.slot, idtab, RowsOf(c.slot, idtab)});
}

// Where the notes no longer reach back, an answer read in every directory
// (a list) is taken to hold when no directory was opened or closed since and
// its tables hold as many records as when it was read: reading every list
// again after a command that wrote more blocks than the notes keep would
// cost as much as the command, and count accesses that a model file of a
// session that kept its lists does not hold. Any other answer is read
// again.
bool QbKept::Unchanged() const {
  if (!everyDirectory_ || everyRecord_ || !records_.empty()) return false;
  const std::vector<uint64_t>& opened = qb::TheWriteCount().opened;
  if (std::any_of(opened.begin(), opened.end(), [this](uint64_t at) { return at > writes_; })) return false;
  return std::all_of(tables_.begin(), tables_.end(), [](const Table& t) { return RowsOf(t.slot, t.idtab) == t.rows; });
}

bool QbKept::Touches(int slot, int address) {
  // Read in every directory, it may list what a directory opened holds.
  if (address == 0 && everyDirectory_) return true;
  if (std::find(slots_.begin(), slots_.end(), slot) == slots_.end()) return false;
  return address == 0 || everyRecord_ || std::binary_search(records_.begin(), records_.end(), std::pair{slot, address});
}

bool QbKept::Holds() {
  if (!kept_) return false;
  const qb::WriteCount& w = qb::TheWriteCount();
  if (w.n == writes_) return true;
  if (w.n < writes_) {  // the database was made anew: its count starts again
    Forget();
    return false;
  }
  std::vector<std::pair<int, int>> written;  // of the slots of its tables
  bool changed = false;
  // Notes that no longer reach back: the answer may still hold by the
  // directories and record counts, and then by the notes there are.
  const bool reached = writes_ + 1 >= w.since;
  if (!reached && !Unchanged()) {
    Forget();
    return false;
  }
  // The notes since, walked here rather than through QbWrittenSince's
  // callback: a selection writes thousands of blocks, and every list's
  // answer walks them all at its next use.
  const uint64_t from = reached ? writes_ + 1 : w.since;
  const auto first = std::lower_bound(w.notes.begin(), w.notes.end(), from,
                                      [](const qb::WriteCount::Note& n, uint64_t c) { return n.count < c; });
  // Room for every note at once: a command writes a few dozen blocks.
  if (!tables_.empty()) written.reserve(static_cast<size_t>(w.notes.end() - first));
  for (auto n = first; n != w.notes.end(); ++n) {
    const int slot = n->slot, address = n->address;
    if (Touches(slot, address)) {
      changed = true;
      break;
    }
    if (std::any_of(tables_.begin(), tables_.end(), [slot](const Table& t) { return t.slot == slot; })) {
      // A block written again at once is noted again: looked at once.
      if (written.empty() || written.back() != std::pair{slot, address}) written.emplace_back(slot, address);
    }
  }
  if (changed) {
    Forget();
    return false;
  }
  // A record made or written in one of its tables is live there; one
  // deleted changes the table's record count. The notes are looked at in
  // their order, unsorted: a table's answer is whether any of them is one
  // of its records, and sorting thousands of notes for each answer cost
  // more than looking at a note twice.
  // Each slot of its tables once, at its first table (an answer has a few
  // tables, mostly of one slot).
  for (auto t0 = tables_.begin(); t0 != tables_.end(); ++t0) {
    const int slot = t0->slot;
    if (std::any_of(tables_.begin(), t0, [slot](const Table& t) { return t.slot == slot; })) continue;
    const InSlot in(slot);
    for (const Table& t : tables_) {
      if (t.slot == slot && !(in.Current() && RowsOf(slot, t.idtab) == t.rows)) {
        Forget();
        return false;
      }
    }
    for (const auto& [at, address] : written) {
      if (at != slot) continue;
      const int table = QbRecordTable(address);
      if (table != 0 && std::any_of(tables_.begin(), tables_.end(),
                                    [&](const Table& t) { return t.slot == slot && t.idtab == table; })) {
        Forget();
        return false;
      }
    }
  }
  writes_ = w.n;
  return true;
}

void QbKept::Use() const {
  for (const Counts& c : counts_) QbKeptReads::Use(c);
}

bool QbKept::Written(std::vector<int>& ADDRESSES) const {
  ADDRESSES.clear();
  const uint64_t now = qb::TheWriteCount().n;
  if (!kept_ || slots_.size() != 1 || now < writes_) return false;
  seen_ = now;
  if (now == writes_) return true;
  const int mine = slots_.front();
  bool whole = false;
  const bool reached = EachWrittenSince(writes_ + 1, [&](int slot, int address) {
    if (slot != mine) return;
    if (address == 0) whole = true;
    // A block written again at once is noted again: taken once (the
    // addresses are made unique below).
    if (ADDRESSES.empty() || ADDRESSES.back() != address) ADDRESSES.push_back(address);
  });
  std::sort(ADDRESSES.begin(), ADDRESSES.end());
  ADDRESSES.erase(std::unique(ADDRESSES.begin(), ADDRESSES.end()), ADDRESSES.end());
  return reached && !whole;
}

void QbKept::Caught() {
  writes_ = seen_;
  for (Table& t : tables_) t.rows = RowsOf(t.slot, t.idtab);
}

void QbKept::Forget() {
  kept_ = false;
  everyRecord_ = false;
  everyDirectory_ = false;
  slots_.clear();
  counts_.clear();
  records_.clear();
  tables_.clear();
}

void QbKept::CountCalls(int IDTAB, int N) { QbCountAccesses(IDTAB, N); }

QbKept::Uncounted::Uncounted(int IDTAB) {
  if (const int32_t* w = StateWord(0, IDTAB, qb::kStNAREC)) {
    idtab_ = IDTAB;
    slot_ = qb::CurrentSlot();
    count_ = *w;
  }
}

QbKept::Uncounted::~Uncounted() {
  if (idtab_ == 0) return;
  if (int32_t* w = StateWord(slot_, idtab_, qb::kStNAREC)) *w = count_;
}

namespace {

uint64_t Place(int slot, int32_t address) {
  return uint64_t{static_cast<uint32_t>(slot)} << 32 | static_cast<uint32_t>(address);
}

}  // namespace

void QbKeptReads::From(const std::string& key, int32_t address) {
  std::vector<std::string>& keys = readers_[Place(QbCurrentSlot(), address)];
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void QbKeptReads::Check(const std::function<void(const std::string&)>& FORGET) {
  const uint64_t now = QbWriteCount();
  if (!checked_ || readers_.empty()) {
    writes_ = now;
    checked_ = true;
    return;
  }
  if (now == writes_) return;
  bool all = now < writes_;  // the database was made anew: its count starts again
  std::vector<std::string> written;
  // The writes since the last check: a note's count is the write count its
  // write made, beyond the count the check saw.
  const bool reached = all || EachWrittenSince(writes_ + 1, [&](int slot, int address) {
                         if (address == 0) {
                           all = true;
                           return;
                         }
                         const auto it = readers_.find(Place(slot, address));
                         if (it == readers_.end()) return;
                         written.insert(written.end(), it->second.begin(), it->second.end());
                         readers_.erase(it);
                       });
  writes_ = now;
  if (all || !reached) {
    readers_.clear();
    FORGET(std::string());
    return;
  }
  for (const std::string& key : written) FORGET(key);
}

QbKeptReads::Tally::Tally() : slot_(QbCurrentSlot()), counts_(AccessCounts()) {}

QbKept::Counts QbKeptReads::Tally::Counted() const {
  if (counts_.empty() || !qb::HaveDirectory() || qb::CurrentSlot() != slot_) return {slot_, {}};
  return CountedSince(counts_);
}

void QbKeptReads::Use(const QbKept::Counts& COUNTS) {
  if (!Counting() || COUNTS.tables.empty()) return;
  const StateWords states(COUNTS.slot);
  for (const auto& [idtab, n] : COUNTS.tables)
    if (int32_t* w = states.Word(idtab, qb::kStNAREC)) *w += n;
}

}  // namespace korvel
