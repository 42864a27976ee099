// The keyed settings store: tables, directory bracket, scalar values,
// arrays and deletion by key pattern.
#include "qb/src/store.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/paths_text.h"
#include "qb/src/access.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

enum Table : int { kIC, kRC, kDC, kTC, kIA, kRA, kDA, kTA, kTables };
constexpr std::array<const char*, kTables> kTableName{"DIC", "DRC", "DDC", "DCC", "DIA", "DRA", "DDA", "DCA"};
constexpr std::array<const char*, kTables> kTableText{
    "Integer value", "Real value", "Double precision value", "Text value",
    "Integer array", "Real array", "Double presicion array", "Text array"};
constexpr std::array<const char*, kTables> kNflText{
    "Number of fields in the integer value table",      "Number of fields in the Real value table",
    "Number of fields in the Double prc value table",   "Number of fields in the Text value table",
    "Number of fields in the integer array table",      "Number of fields in the real array table",
    "Number of fields in the double pres. array table", "Number of fields in the text array table"};
constexpr int kValueKey = 16;
constexpr int kArrayKey = 24;
constexpr int kTextValue = 80;

struct Ids {
  bool resolved = false;
  int err = 0;
  int idtab = 0, nfl = 0, key = 0, def = 0, cur = 0, res = 0, arr = 0;
  int keyLength = 0;  // QbTextKeyLength of the key field, as resolved
};

// A value record made in a batch: its key's 16 characters, as two words
// of eight (the records are only looked for by their whole key, so that
// the words' order is any that is the same every time), and its address.
struct KnownKey {
  uint64_t first = 0;
  uint64_t second = 0;
  int32_t iarec = JNOADR;
  bool used = false;
};

// The words of KEY's first 16 characters (fewer padded with zeros).
KnownKey KnownWords(std::string_view key) {
  std::array<char, kValueKey> k{};
  std::copy_n(key.begin(), std::min<size_t>(key.size(), k.size()), k.begin());
  KnownKey out;
  std::memcpy(&out.first, k.data(), sizeof out.first);
  std::memcpy(&out.second, k.data() + sizeof out.first, sizeof out.second);
  return out;
}

// The records made in one value table during a batch, by the words of
// their keys: an open-addressed table (linear probing) kept at most half
// full, so that a look-up or an entry costs a few probes instead of a
// search of a sorted list and a shift of its tail.
class KnownKeys {
 public:
  void clear() {
    slots_.clear();
    used_ = 0;
  }
  // The slot of WORDS: its entry, or the free slot where it belongs.
  const KnownKey* find(const KnownKey& words) const { return slots_.empty() ? nullptr : &slots_[Slot(words)]; }
  // The slot of WORDS with room for one more entry: its entry, or the free
  // slot where an entry for it is to be made (fill).
  KnownKey* place(const KnownKey& words) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    return &slots_[Slot(words)];
  }
  // Makes the entry of WORDS for record IAREC in the free SLOT that place
  // gave for them.
  void fill(KnownKey* slot, const KnownKey& words, int32_t iarec) {
    *slot = words;
    slot->iarec = iarec;
    slot->used = true;
    ++used_;
  }

 private:
  static constexpr size_t kFirstSize = 256;
  size_t Slot(const KnownKey& words) const {
    const size_t mask = slots_.size() - 1;
    size_t i =
        static_cast<size_t>(((words.first * 0x9E3779B97F4A7C15ull) ^ words.second) * 0xFF51AFD7ED558CCDull >> 32) &
        mask;
    while (slots_[i].used && (slots_[i].first != words.first || slots_[i].second != words.second)) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<KnownKey> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSize : 2 * old.size(), KnownKey{});
    for (const KnownKey& k : old) {
      if (k.used) slots_[Slot(k)] = k;
    }
  }
  std::vector<KnownKey> slots_;
  size_t used_ = 0;
};

struct StoreState {
  int directory = -1;  // the store's directory, -1 until installed
  int savedUnit = -1;
  int savedDirectory = -1;
  bool selected = false;
  std::array<Ids, kTables> ids{};
  // While HbDefineMany runs its definitions: the records made in the value
  // tables by their keys (blank-padded, upper case), looked up instead of
  // the tables' key indexes, which are not kept sorted meanwhile.
  bool many = false;
  std::array<KnownKeys, kTC + 1> known{};
  // The real values read while an HbHeldReals stands: the key (as Normal
  // makes it), the value and the accesses its reading counted.
  struct HeldReal {
    std::array<char, kValueKey> key;
    float value;
    QbKept::Counts tally;
    int again;  // the times it was given since, its accesses not yet counted
  };
  int holds = 0;
  std::vector<HeldReal> held;
  // The real values read, kept from command to command while the record
  // each was read from is not written (the database's notes of the blocks
  // written; a directory opened or closed forgets them): a use counts the
  // accesses of its reading again.
  struct KeptReal {
    std::string key;
    float value = 0.0f;
    QbKept::Counts tally;
  };
  std::vector<KeptReal> kept;
  // The integer and real arrays read a few values at a time (a setting of
  // one direction), kept as the real values are: under the table, the
  // place and number asked for and the key (KeptArrayKey), with what the
  // reading delivered.
  struct KeptArray {
    std::string key;
    std::array<int32_t, 4> words{};  // the values delivered, as words
    int n = 0;
    int ierr = 0;
    QbKept::Counts tally;
  };
  std::vector<KeptArray> keptArrays;
  // The integer and real arrays written through the store (the table and
  // the key as Normal makes it): their readings are not kept, as the
  // record of a count the commands read and write again would be read
  // again at each use anyway.
  std::vector<std::string> putArrays;
  QbKeptReads keptReads;  // the records they were read from
};
StoreState& State() { return ModuleState<StoreState, Lifetime::Program, ResetLayer::Database>::Get(); }

// Resolves the fields of a table once; the status of the last failing
// resolution is kept.
const Ids& Resolve(int t) {
  Ids& ids = State().ids[static_cast<size_t>(t)];
  if (ids.resolved) return ids;
  ids.resolved = true;
  const std::string base = kTableName[static_cast<size_t>(t)];
  auto field = [&](const char* name, int& id) {
    int idtab = 0;
    int kind = 0;
    int ierr = 0;
    QBGTID(base + "." + name, idtab, id, kind, ierr);
    if (ierr != 0) {
      ids.err = ierr;
    } else {
      ids.idtab = idtab;
    }
  };
  field("NFL", ids.nfl);
  field("KEY", ids.key);
  ids.keyLength = QbTextKeyLength(ids.key);
  if (t <= kTC) {
    field("DEF", ids.def);
    field("CUR", ids.cur);
    field("RES", ids.res);
  } else {
    field("ARR", ids.arr);
  }
  return ids;
}

// HBSDIR "HB": the store's directory made current, the caller's kept; 0,
// or -1 when no store is installed.
int SelectStore() {
  StoreState& s = State();
  if (s.selected) return 0;
  QBCURD(s.savedUnit, s.savedDirectory);
  s.selected = true;
  if (s.savedDirectory == s.directory) return 0;
  if (s.directory == -1) return -1;
  int ierr = 0;
  QBDIRC(s.savedUnit, s.directory, ierr);
  return 0;
}

// HBSDIR "RESET": the caller's directory current again.
void RestoreCaller() {
  StoreState& s = State();
  if (!s.selected) return;
  s.selected = false;
  if (s.savedDirectory == s.directory) return;
  int ierr = 0;
  QBDIRC(s.savedUnit, s.savedDirectory, ierr);
}

// Selects the store's directory for the life of the object.
struct Bracket {
  Bracket() { SelectStore(); }
  ~Bracket() { RestoreCaller(); }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;
};

// The key blank-padded or cut to `length` characters (a value's or an
// array's key length), upper case as UPCASE makes it; held without an
// allocation.
class Normal {
 public:
  Normal(std::string_view key, int length) : n_(std::min<size_t>(static_cast<size_t>(std::max(length, 0)), kArrayKey)) {
    chars_.fill(' ');
    std::copy_n(key.begin(), std::min(key.size(), n_), chars_.begin());
    // Eight characters at a time: a byte from 'a' to 'z' loses 0x20, every
    // other byte (blanks past the key's length among them) stays.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x80 * kOnes;
    for (size_t at = 0; at < chars_.size(); at += sizeof(uint64_t)) {
      uint64_t x = 0;
      std::memcpy(&x, chars_.data() + at, sizeof x);
      const uint64_t low = x & ~kHigh;
      const uint64_t fromA = low + (0x80 - 'a') * kOnes;      // high bit: at least 'a'
      const uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;  // high bit: beyond 'z'
      const uint64_t lower = (fromA ^ pastZ) & ~x & kHigh;
      x -= lower >> 2;
      std::memcpy(chars_.data() + at, &x, sizeof x);
    }
  }
  operator std::string_view() const { return {chars_.data(), n_}; }  // NOLINT: used as its text
  std::string_view view() const { return *this; }

 private:
  std::array<char, kArrayKey> chars_;
  size_t n_;
};

// The records by key of the value table of `ids` while HbDefineMany runs;
// nullptr otherwise.
KnownKeys* Known(const Ids& ids) {
  StoreState& s = State();
  if (!s.many) return nullptr;
  const auto t = static_cast<size_t>(&ids - s.ids.data());
  return t < s.known.size() ? &s.known[t] : nullptr;
}

// A value key looked for by a definition: the record that holds it, or
// JNOADR; in a batch, also the place where the record made for it is
// entered (Made).
struct Looked {
  int iarec = JNOADR;
  KnownKeys* known = nullptr;
  KnownKey* slot = nullptr;
  KnownKey words;
};

int Find(const Ids& ids, std::string_view key);

// KEY (16 characters) looked for in the value table of `ids`.
Looked LookFor(const Ids& ids, std::string_view key) {
  Looked out;
  out.known = ids.err == 0 ? Known(ids) : nullptr;
  if (out.known == nullptr || key.size() != kValueKey) {
    out.known = nullptr;
    out.iarec = Find(ids, key);
    return out;
  }
  out.words = KnownWords(key);
  out.slot = out.known->place(out.words);
  if (out.slot->used) out.iarec = out.slot->iarec;
  return out;
}

// The record IAREC made for the key LOOKED found without record.
void Made(const Looked& looked, int32_t iarec) {
  if (looked.known != nullptr) looked.known->fill(looked.slot, looked.words, iarec);
}

int Find(const Ids& ids, std::string_view key) {
  if (ids.err != 0) return JNOADR;
  if (auto* known = Known(ids)) {
    // A record made holds a key of 16 characters: a key of another length
    // is none of them.
    if (key.size() != kValueKey) return JNOADR;
    const KnownKey* at = known->find(KnownWords(key));
    return at != nullptr && at->used ? at->iarec : JNOADR;
  }
  int ipos = 0;
  int iarec = JNOADR;
  QBKCH1(ids.idtab, ids.key, key, ipos, iarec);
  return iarec;
}

void Missing(const char* routine, const char* what, std::string_view key) {
  MSGPUT(std::string(routine) + ": Attempt to get a non-existing " + what);
  MSGPUT(std::string(routine) + ": Key: $$$$$$$$$$$$$$$$");
  MSGCHR(key);
  MSGUSE(-1);
}

template <typename Value>
void MissingChange(const char* routine, const char* what, std::string_view key, Value value) {
  MSGPUT(std::string(routine) + ": Attempt to change a non-existing " + what);
  MSGPUT(std::string(routine) + ": Key: $$$$$$$$$$$$$$$$   Value: $$$$$$$$$$");
  MSGCHR(key);
  if constexpr (std::is_same_v<Value, int32_t>) {
    MSGINT(value);
  } else if constexpr (std::is_same_v<Value, float>) {
    MSGREA(value);
  } else {
    MSGDBL(value);
  }
  MSGUSE(-1);
}

bool IsReset(std::string_view word) { return PaddedTrim(word) == "RESET"; }

// The words a value's key of 16 characters is stored in, as the key's
// call packs them.
std::array<int32_t, kValueKey / 4> KeyWords(std::string_view key) {
  std::array<int32_t, kValueKey / 4> words;  // filled by PackText
  qb::PackText(words, key.substr(0, kValueKey));
  return words;
}

// Writes a new value record's key, NFL, default, current value and RES in
// one go (QbPutWords) as the field writes of the record's definition make
// them: FIELDS are the key's call (its words KeyWords), the call of NFL and
// the value's words (the fields of the one call or of two calls), with the
// words the calls store. False, with nothing done, where the one go is not
// to be had: the caller then makes the calls.
bool PutNewValue(const Ids& ids, int iarec, std::span<const FieldWords> fields) {
  if (ids.keyLength != kValueKey) return false;
  return QbPutWords(ids.idtab, iarec, fields);
}

// Creates a value record with its key, NFL and RES; the record or JNOADR.
void WriteNewValue(const Ids& ids, int iarec, std::string_view key, std::string_view resword);

int NewValue(const Ids& ids, const Looked& looked, std::string_view key, std::string_view resword, int& IERR) {
  int iarec = JNOADR;
  QBRECN(ids.idtab, iarec, IERR);
  if (IERR != 0) return JNOADR;
  Made(looked, iarec);
  WriteNewValue(ids, iarec, key, resword);
  return iarec;
}

// The key, NFL and RES of a new value record, field by field.
void WriteNewValue(const Ids& ids, int iarec, std::string_view key, std::string_view resword) {
  Chars<kValueKey> k(key);
  int n = kValueKey;
  QBFC1(JPUT, ids.idtab, iarec, ids.key, k, n);
  int32_t nfl = 5;
  int32_t res = IsReset(resword) ? 1 : 0;
  QBFI2(JPUT, ids.idtab, iarec, ids.nfl, nfl, ids.res, res);
}

template <typename T>
void DeleteMatching(int t, std::string_view pattern) {
  Bracket bracket;
  const Ids& ids = Resolve(t);
  if (ids.err != 0) return;
  HBKSRC(pattern, ids.idtab, ids.key);
}

// Reads of the three array kinds share one frame.
// KEEP(iarec, counts) is called, the store's directory current, after a
// reading that found the key's record, with what the reading counted when
// TALLY was asked for.
template <typename Read, typename Keep>
void ReadArray(int t, std::string_view KEY, int NMAX, int IFIRST, int& N, int& IERR, Read read, bool tally, Keep keep) {
  IERR = 0;
  const int first = std::max(IFIRST, 1);
  int count = 0;
  Bracket bracket;
  const Ids& ids = Resolve(t);
  std::optional<QbKeptReads::Tally> reading;
  if (tally) reading.emplace();
  const int iarec = Find(ids, Normal(KEY, kArrayKey));
  if (iarec == JNOADR) {
    IERR = -1;
  } else {
    int nv = 0, namax = 0, ns = 0, nsmax = 0;
    DEDYNV(ids.idtab, iarec, ids.arr, nv, namax, ns, nsmax);
    int avail = nv - first + 1;
    if (avail < 1) {
      count = avail;
    } else {
      if (N > 0) avail = std::min(avail, N);
      if (avail > NMAX) {
        count = NMAX;
        IERR = avail - NMAX;
      } else {
        count = avail;
      }
      if (count > 0) read(ids, iarec, first, count);
    }
  }
  N = std::max(count, 0);
  if (reading && iarec != JNOADR) keep(iarec, reading->Counted());
}

template <typename Read>
void ReadArray(int t, std::string_view KEY, int NMAX, int IFIRST, int& N, int& IERR, Read read) {
  ReadArray(t, KEY, NMAX, IFIRST, N, IERR, read, false, [](int, const QbKept::Counts&) {});
}

template <typename Write>
void WriteArray(int t, std::string_view KEY, int N, int IFIRST, int& IERR, Write write) {
  IERR = 0;
  Bracket bracket;
  const Ids& ids = Resolve(t);
  if (ids.err != 0) {
    IERR = ids.err;
    return;
  }
  const Normal key(KEY, kArrayKey);
  int iarec = Find(ids, key);
  int put = 0;
  int append = 0;
  if (iarec == JNOADR) {
    QBNEWR(ids.idtab, iarec, IERR);
    if (IERR != 0) return;
    Chars<kArrayKey> k(key);
    int n = kArrayKey;
    QBFC1(JPUT, ids.idtab, iarec, ids.key, k, n);
    int32_t nfl = 3;
    QBFI1(JPUT, ids.idtab, iarec, ids.nfl, nfl);
    put = N;
  } else {
    int nold = 0, namax = 0, ns = 0, nsmax = 0;
    DEDYNV(ids.idtab, iarec, ids.arr, nold, namax, ns, nsmax);
    if (IFIRST < 1 || IFIRST > nold) {
      append = N;
    } else if (IFIRST + N - 1 <= nold) {
      put = N;
    } else {
      put = nold - IFIRST + 1;
      append = N - put;
    }
  }
  if (put > 0) write(ids, iarec, JPUT, std::max(1, IFIRST), 0, put);
  if (append > 0) write(ids, iarec, JAPP, 1, put, append);
}

}  // namespace

void HbResetStore() { ModuleState<StoreState, Lifetime::Program, ResetLayer::Database>::Reset(); }

HbHeldReals::HbHeldReals() { ++State().holds; }

namespace {

// The accesses of the held values given again, counted in the store's
// directory; the values forgotten.
void ForgetHeld() {
  StoreState& s = State();
  if (std::any_of(s.held.begin(), s.held.end(), [](const StoreState::HeldReal& h) { return h.again > 0; })) {
    Bracket bracket;
    for (const StoreState::HeldReal& h : s.held)
      for (int k = 0; k < h.again; ++k) QbKeptReads::Use(h.tally);
  }
  s.held.clear();
}

}  // namespace

HbHeldReals::~HbHeldReals() {
  StoreState& s = State();
  if (s.holds > 0 && --s.holds == 0) ForgetHeld();
}

void HBSDIR(std::string_view MODE, int& IVAL) {
  StoreState& s = State();
  const std::string_view mode = PaddedTrim(MODE);
  if (mode == "INSTALL") {
    ForgetHeld();
    s.kept.clear();
    s.keptArrays.clear();
    s.putArrays.clear();
    s.directory = IVAL;
    // Another model may be open: its field identifiers are resolved anew.
    for (Ids& ids : s.ids) ids = Ids{};
    return;
  }
  if (mode == "HB") {
    IVAL = SelectStore();
    return;
  }
  if (mode == "RESET") {
    IVAL = 0;
    RestoreCaller();
    return;
  }
  IVAL = -2;
}

void HbDefineMany(const std::function<void()>& DEFINE) {
  StoreState& s = State();
  // Inside another bracket or batch, or without a store: the plain way.
  if (s.many || s.selected || s.directory == -1) {
    if (DEFINE) DEFINE();
    return;
  }
  int ival = 0;
  HBSDIR("HB", ival);
  // Only a new store's value tables, without records, are batched: the
  // records made in the batch are then all the keys to look for.
  std::array<int, kTC + 1> tables{};
  bool usable = ival == 0;
  for (int t = kIC; t <= kTC && usable; ++t) {
    const Ids& ids = Resolve(t);
    int n = 0;
    usable = ids.err == 0 && QBNREC(ids.idtab, n) == 0;
    tables[static_cast<size_t>(t)] = ids.idtab;
  }
  if (!usable) {
    HBSDIR("RESET", ival);
    if (DEFINE) DEFINE();
    return;
  }
  // The definitions run in the caller's directory, as without the batch;
  // the store's directory is current again when each table's index is
  // sorted after them.
  std::function<void()> step = [&] {
    HBSDIR("RESET", ival);
    for (auto& known : s.known) known.clear();
    s.many = true;
    if (DEFINE) DEFINE();
    s.many = false;
    for (auto& known : s.known) known.clear();
    HBSDIR("HB", ival);
  };
  for (int t = kTC; t >= kIC; --t) {
    step = [idtab = tables[static_cast<size_t>(t)], inner = std::move(step)] { QbCreateMany(idtab, inner); };
  }
  step();
  HBSDIR("RESET", ival);
}

void HBDCTB(int& IERR) {
  IERR = 0;
  constexpr std::array<int, 4> valueKind{JIVAR, JRVAR, JDVAR, JCVAF};
  constexpr std::array<int, 4> arrayKind{JIARD, JRARD, JDARD, JCARD};
  for (int t = 0; t < kTables; ++t) {
    const std::string name = kTableName[static_cast<size_t>(t)];
    int idtab = 0;
    QBTAB(idtab, name, JINIT, kTableText[static_cast<size_t>(t)]);
    int none = JNONE;
    int id = 0;
    QBFLD(id, name + ".NFL", JIVAR, none, JNONE, JNONE, JNONE, kNflText[static_cast<size_t>(t)]);
    int iktab = 0;
    id = 0;
    QBFLD(id, name + ".KEY", JCKEY, iktab, 500, JNONE, t < kIA ? kValueKey : kArrayKey,
          t < kIA ? "Identification of value" : "Identification of array");
    if (t < kIA) {
      const int kind = valueKind[static_cast<size_t>(t)];
      const int ls = kind == JCVAF ? kTextValue : JNONE;
      none = JNONE;
      id = 0;
      QBFLD(id, name + ".DEF", kind, none, JNONE, JNONE, ls, "Initial value");
      none = JNONE;
      id = 0;
      QBFLD(id, name + ".CUR", kind, none, JNONE, JNONE, ls, "Current value");
      none = JNONE;
      id = 0;
      QBFLD(id, name + ".RES", JIVAR, none, JNONE, JNONE, JNONE, "1: Reset to default at start. 0: Keep current");
    } else {
      id = 0;
      QBFLDY(id, name + ".ARR", arrayKind[static_cast<size_t>(t - kIA)], "Used array");
    }
  }
}

// --- the typed values and arrays ----------------------------------------------------

// What differs between the integer, real and double precision values and
// arrays of the store: their tables, the words of their messages and the
// field transfers of their type.
namespace {

template <typename T>
struct Typed;
template <>
struct Typed<int32_t> {
  static constexpr int kValue = kIC, kArray = kIA;
  static constexpr const char* kWhat = "Integer Value";
  static constexpr const char* kGet = "HBGEIC";
  static constexpr const char* kChange = "HBCHIC";
  static void One(int op, int idtab, int iarec, int idfld, int32_t& v) { QBFI1(op, idtab, iarec, idfld, v); }
  static void Array(int op, int idtab, int iarec, int idfld, int pos, int& n, std::span<int32_t> v) {
    DEDYIA(op, idtab, iarec, idfld, pos, n, v);
  }
};
template <>
struct Typed<float> {
  static constexpr int kValue = kRC, kArray = kRA;
  static constexpr const char* kWhat = "Real Value";
  static constexpr const char* kGet = "HBGERC";
  static constexpr const char* kChange = "HBCHRC";
  static void One(int op, int idtab, int iarec, int idfld, float& v) { QBFR1(op, idtab, iarec, idfld, v); }
  static void Two(int op, int idtab, int iarec, int f1, float& v1, int f2, float& v2) {
    QBFR2(op, idtab, iarec, f1, v1, f2, v2);
  }
  static void Array(int op, int idtab, int iarec, int idfld, int pos, int& n, std::span<float> v) {
    DEDYAR(op, idtab, iarec, idfld, pos, n, v);
  }
};
template <>
struct Typed<double> {
  static constexpr int kValue = kDC;
  static constexpr const char* kWhat = "Double prec. Value";
  static constexpr const char* kGet = "HBGEDC";
  static constexpr const char* kChange = "HBCHDC";
  static void One(int op, int idtab, int iarec, int idfld, double& v) { QBFD1(op, idtab, iarec, idfld, v); }
  static void Two(int op, int idtab, int iarec, int f1, double& v1, int f2, double& v2) {
    QBFD2(op, idtab, iarec, f1, v1, f2, v2);
  }
};

// What is kept of records written since the last check forgotten.
void CheckKept(StoreState& s) {
  s.keptReads.Check([&s](const std::string& key) {
    if (key.empty()) {
      s.kept.clear();
      s.keptArrays.clear();
    } else {
      std::erase_if(s.kept, [&key](const StoreState::KeptReal& k) { return k.key == key; });
      std::erase_if(s.keptArrays, [&key](const StoreState::KeptArray& k) { return k.key == key; });
    }
  });
}

// A real value kept from an earlier reading, its accesses counted again;
// false when none holds.
bool KeptValue(StoreState& s, const Normal& normal, float& value) {
  CheckKept(s);
  for (const StoreState::KeptReal& k : s.kept) {
    if (k.key != normal.view()) continue;
    QbKeptReads::Use(k.tally);
    value = k.value;
    return true;
  }
  return false;
}

template <typename T>
void GetValue(std::string_view key, T& value) {
  StoreState& s = State();
  const bool hold = std::is_same_v<T, float> && s.holds > 0;
  // Values are kept outside the definitions of HbDefineMany, whose records
  // are not in the key indexes yet.
  const bool keep = std::is_same_v<T, float> && !s.many;
  std::optional<Normal> normal;
  if constexpr (std::is_same_v<T, float>) {
    if (keep) {
      normal.emplace(key, kValueKey);
      if (KeptValue(s, *normal, value)) return;
    }
  }
  if (hold) {
    // A value held is given without selecting the store's directory; the
    // accesses of reading it are counted when the hold ends.
    if (!normal) normal.emplace(key, kValueKey);
    for (StoreState::HeldReal& h : s.held) {
      if (std::string_view(h.key.data(), h.key.size()) != normal->view()) continue;
      ++h.again;
      value = static_cast<T>(h.value);
      return;
    }
  }
  Bracket bracket;
  const Ids& ids = Resolve(Typed<T>::kValue);
  if (!normal) normal.emplace(key, kValueKey);
  // Only a value to be held needs what its reading counted.
  std::optional<QbKeptReads::Tally> tally;
  if (hold) tally.emplace();
  int iarec = JNOADR;
  const auto read = [&] {
    iarec = Find(ids, *normal);
    if (iarec != JNOADR) Typed<T>::One(JGET, ids.idtab, iarec, ids.cur, value);
  };
  if (keep) {
    const QbKeptReads::Tally reading;
    read();
    // The few settings of the commands: a longer list is begun again.
    if (iarec != JNOADR && s.kept.size() < 64) {
      StoreState::KeptReal made{std::string(normal->view()), static_cast<float>(value), reading.Counted()};
      s.keptReads.From(made.key, iarec);
      s.kept.push_back(std::move(made));
    }
  } else {
    read();
  }
  if (iarec == JNOADR) return Missing(Typed<T>::kGet, Typed<T>::kWhat, key);
  if (hold) {
    StoreState::HeldReal h{{}, static_cast<float>(value), tally->Counted(), 0};
    std::copy_n(normal->view().begin(), h.key.size(), h.key.begin());
    s.held.push_back(std::move(h));
  }
}

template <typename T>
void ChangeValue(std::string_view key, T value) {
  ForgetHeld();
  State().kept.clear();
  Bracket bracket;
  const Ids& ids = Resolve(Typed<T>::kValue);
  const int iarec = Find(ids, Normal(key, kValueKey));
  if (iarec == JNOADR) return MissingChange(Typed<T>::kChange, Typed<T>::kWhat, key, value);
  Typed<T>::One(JPUT, ids.idtab, iarec, ids.cur, value);
}

// A new real or double precision value: its default and its current value
// both `value` (an integer value writes its four words in one transfer).
template <typename T>
void DefineValue(std::string_view key, T value, std::string_view resword, int& ierr) {
  ForgetHeld();
  State().kept.clear();
  Bracket bracket;
  const Ids& ids = Resolve(Typed<T>::kValue);
  ierr = ids.err;
  if (ierr != 0) return;
  const Normal k(key, kValueKey);
  const Looked looked = LookFor(ids, k);
  if (looked.iarec != JNOADR) return;
  if constexpr (std::is_same_v<T, float>) {
    // The record and its words in one go where it can be had.
    int iarec = JNOADR;
    QBRECN(ids.idtab, iarec, ierr);
    if (ierr != 0) return;
    Made(looked, iarec);
    const std::array<int32_t, 1> nfl{5}, res{IsReset(resword) ? 1 : 0}, v{std::bit_cast<int32_t>(value)};
    const auto words = KeyWords(k);
    const FieldWords fields[] = {
        {ids.key, words}, {ids.nfl, nfl}, {ids.res, res, 0, true}, {ids.def, v}, {ids.cur, v, 0, true}};
    if (PutNewValue(ids, iarec, fields)) return;
    WriteNewValue(ids, iarec, k, resword);
    T def = value;
    T cur = value;
    Typed<T>::Two(JPUT, ids.idtab, iarec, ids.def, def, ids.cur, cur);
    return;
  }
  const int iarec = NewValue(ids, looked, k, resword, ierr);
  if (iarec == JNOADR) return;
  T def = value;
  T cur = value;
  Typed<T>::Two(JPUT, ids.idtab, iarec, ids.def, def, ids.cur, cur);
}

// The key an array's reading is kept under: a zero (no value's key
// begins so), the table, the first place, the room and the number asked
// for as words, and the key as Normal makes it; held without an
// allocation.
class KeptArrayKey {
 public:
  KeptArrayKey(int t, std::string_view key, int nmax, int ifirst, int n) {
    const std::array<int32_t, 3> words{ifirst, nmax, n};
    chars_[0] = '\0';
    chars_[1] = static_cast<char>(t);
    std::memcpy(chars_.data() + 2, words.data(), sizeof words);
    const Normal normal(key, kArrayKey);
    const std::string_view text = normal.view();
    std::copy(text.begin(), text.end(), chars_.begin() + 2 + sizeof words);
    size_ = 2 + sizeof words + text.size();
  }
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 2 + 3 * sizeof(int32_t) + kArrayKey> chars_;  // the first size_ are the key
  size_t size_ = 0;
};

// The table and key of an array written through the store, as putArrays
// holds them.
std::string PutArrayKey(int t, std::string_view key) {
  std::string out(1, static_cast<char>(t));
  out += Normal(key, kArrayKey).view();
  return out;
}

bool WasPut(const StoreState& s, int t, std::string_view key) {
  if (s.putArrays.empty()) return false;
  // Compared with the key as PutArrayKey makes it, without making it.
  const Normal normal(key, kArrayKey);
  const std::string_view text = normal.view();
  return std::any_of(s.putArrays.begin(), s.putArrays.end(), [&](const std::string& put) {
    return put.size() == text.size() + 1 && put[0] == static_cast<char>(t) && std::string_view(put).substr(1) == text;
  });
}

// An array's reading kept under KEY given again, its accesses counted
// again; false when none holds.
template <typename T>
bool KeptArrayRead(StoreState& s, std::string_view key, int& n, std::span<T> arr, int& ierr) {
  CheckKept(s);
  for (const StoreState::KeptArray& k : s.keptArrays) {
    if (k.key != key) continue;
    QbKeptReads::Use(k.tally);
    std::memcpy(arr.data(), k.words.data(), static_cast<size_t>(k.n) * sizeof(T));
    n = k.n;
    ierr = k.ierr;
    return true;
  }
  return false;
}

template <typename T>
void GetArray(std::string_view key, int nmax, int ifirst, int& n, std::span<T> arr, int& ierr) {
  static_assert(sizeof(T) == sizeof(int32_t));
  StoreState& s = State();
  // Readings of a few values are kept outside the definitions of
  // HbDefineMany, as the real values are.
  const bool keep = !s.many && nmax >= 1 && nmax <= static_cast<int>(StoreState::KeptArray{}.words.size()) &&
                    arr.size() >= static_cast<size_t>(nmax) && !WasPut(s, Typed<T>::kArray, key);
  std::optional<KeptArrayKey> keptKey;
  if (keep) {
    keptKey.emplace(Typed<T>::kArray, key, nmax, ifirst, n);
    if (KeptArrayRead(s, keptKey->view(), n, arr, ierr)) return;
  }
  const auto read = [&](const Ids& ids, int iarec, int first, int count) {
    int got = count;
    Typed<T>::Array(JGET, ids.idtab, iarec, ids.arr, first, got, arr.first(static_cast<size_t>(count)));
  };
  const auto made = [&](int iarec, const QbKept::Counts& counted) {
    // The few settings of the commands: a longer list is begun again.
    if (s.keptArrays.size() >= 64) return;
    StoreState::KeptArray k{std::string(keptKey->view()), {}, n, ierr, counted};
    std::memcpy(k.words.data(), arr.data(), static_cast<size_t>(n) * sizeof(T));
    s.keptReads.From(k.key, iarec);
    s.keptArrays.push_back(std::move(k));
  };
  ReadArray(Typed<T>::kArray, key, nmax, ifirst, n, ierr, read, keep, made);
}

template <typename T>
void PutArray(std::string_view key, int n, std::span<const T> arr, int ifirst, int& ierr) {
  StoreState& s = State();
  // A list of 64 takes no more: an array not in it is kept when read and
  // forgotten when written, as the notes tell.
  if (!WasPut(s, Typed<T>::kArray, key) && s.putArrays.size() < 64) {
    s.putArrays.push_back(PutArrayKey(Typed<T>::kArray, key));
  }
  WriteArray(Typed<T>::kArray, key, n, ifirst, ierr,
             [&](const Ids& ids, int iarec, int op, int pos, int from, int count) {
               // A copy the transfer may write to: on the stack for the
               // few values of most arrays.
               constexpr int kFew = 256;
               std::array<T, kFew> few;
               std::vector<T> many;
               std::span<T> values;
               if (count <= kFew) {
                 values = std::span(few).first(static_cast<size_t>(count));
               } else {
                 many.resize(static_cast<size_t>(count));
                 values = many;
               }
               std::copy_n(arr.begin() + from, count, values.begin());
               int put = count;
               Typed<T>::Array(op, ids.idtab, iarec, ids.arr, pos, put, values);
             });
}

}  // namespace

// --- get ------------------------------------------------------------------------------

void HBGEIC(std::string_view KEY, int32_t& IVAL) { GetValue(KEY, IVAL); }
void HBGERC(std::string_view KEY, float& RVAL) { GetValue(KEY, RVAL); }
void HBGEDC(std::string_view KEY, double& DVAL) { GetValue(KEY, DVAL); }

void HBGETC(std::string_view KEY, std::span<char> TEXT) {
  Bracket bracket;
  const Ids& ids = Resolve(kTC);
  const int iarec = Find(ids, Normal(KEY, kValueKey));
  if (iarec == JNOADR) return Missing("HBGETC", "Text Value", KEY);
  Chars<kTextValue> value;
  int n = 0;
  QBFC1(JGET, ids.idtab, iarec, ids.cur, value, n);
  PadInto(TEXT, std::string_view(value.span().data(), kTextValue));
}

// --- change -------------------------------------------------------------------------------

void HBCHIC(std::string_view KEY, int32_t IVAL) { ChangeValue(KEY, IVAL); }
void HBCHRC(std::string_view KEY, float RVAL) { ChangeValue(KEY, RVAL); }
void HBCHDC(std::string_view KEY, double DVAL) { ChangeValue(KEY, DVAL); }

void HBCHTC(std::string_view KEY, std::string_view TEXT) {
  Bracket bracket;
  const Ids& ids = Resolve(kTC);
  const int iarec = Find(ids, Normal(KEY, kValueKey));
  if (iarec == JNOADR) {
    MSGPUT("HBCHTC: Attempt to change a non-existing Text Value");
    MSGPUT("HBCHTC: Key: $$$$$$$$$$$$$$$$");
    MSGCHR(KEY);
    MSGPUT("HBCHTC: Value: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
    MSGCHR(TEXT);
    MSGUSE(-1);
    return;
  }
  Chars<kTextValue> value(TEXT.substr(0, std::min<size_t>(TEXT.size(), kTextValue)));
  int n = kTextValue;
  QBFC1(JPUT, ids.idtab, iarec, ids.cur, value, n);
}

// --- define ---------------------------------------------------------------------------------

void HBDFIC(std::string_view KEY, int32_t IVAL, std::string_view RESWORD, int& IERR) {
  Bracket bracket;
  const Ids& ids = Resolve(kIC);
  IERR = ids.err;
  if (IERR != 0) return;
  const Normal key(KEY, kValueKey);
  const Looked looked = LookFor(ids, key);
  if (looked.iarec != JNOADR) return;
  int iarec = JNOADR;
  QBRECN(ids.idtab, iarec, IERR);
  if (IERR != 0) return;
  Made(looked, iarec);
  int32_t nfl = 5;
  int32_t def = IVAL;
  int32_t cur = IVAL;
  int32_t res = IsReset(RESWORD) ? 1 : 0;
  const auto words = KeyWords(key);
  const FieldWords fields[] = {{ids.key, words},
                               {ids.nfl, std::span(&nfl, 1)},
                               {ids.def, std::span(&def, 1), 0, true},
                               {ids.cur, std::span(&cur, 1), 0, true},
                               {ids.res, std::span(&res, 1), 0, true}};
  if (PutNewValue(ids, iarec, fields)) return;
  Chars<kValueKey> k(key);
  int n = kValueKey;
  QBFC1(JPUT, ids.idtab, iarec, ids.key, k, n);
  QBFI4(JPUT, ids.idtab, iarec, ids.nfl, nfl, ids.def, def, ids.cur, cur, ids.res, res);
}

void HBDFRC(std::string_view KEY, float RVAL, std::string_view RESWORD, int& IERR) {
  DefineValue(KEY, RVAL, RESWORD, IERR);
}
void HBDFDC(std::string_view KEY, double DVAL, std::string_view RESWORD, int& IERR) {
  DefineValue(KEY, DVAL, RESWORD, IERR);
}

void HBDFTC(std::string_view KEY, std::string_view TEXT, std::string_view RESWORD, int& IERR) {
  Bracket bracket;
  const Ids& ids = Resolve(kTC);
  IERR = ids.err;
  if (IERR != 0) return;
  const Normal key(KEY, kValueKey);
  const Looked looked = LookFor(ids, key);
  if (looked.iarec != JNOADR) return;
  int iarec = JNOADR;
  QBRECN(ids.idtab, iarec, IERR);
  if (IERR != 0) return;
  Made(looked, iarec);
  // The value as its 80 characters blank-padded or cut; PackText pads the
  // words with blanks as the padded text would fill them.
  const std::string_view value = TEXT.substr(0, std::min<size_t>(TEXT.size(), kTextValue));
  if (qb::Fld(ids.def, qb::kFdLSFLD) >= kTextValue && qb::Fld(ids.cur, qb::kFdLSFLD) >= kTextValue) {
    const std::array<int32_t, 1> nfl{5}, res{IsReset(RESWORD) ? 1 : 0};
    std::array<int32_t, kTextValue / 4> text;  // filled by PackText
    qb::PackText(text, value);
    const auto words = KeyWords(key);
    const FieldWords fields[] = {
        {ids.key, words}, {ids.nfl, nfl}, {ids.res, res, 0, true}, {ids.def, text}, {ids.cur, text, 0, true}};
    if (PutNewValue(ids, iarec, fields)) return;
  }
  WriteNewValue(ids, iarec, key, RESWORD);
  Chars<kTextValue> def(value);
  Chars<kTextValue> cur = def;
  int n1 = kTextValue;
  int n2 = kTextValue;
  QBFC2(JPUT, ids.idtab, iarec, ids.def, def, n1, ids.cur, cur, n2);
}

bool HBEXKY(std::string_view KIND, std::string_view KEY) {
  Bracket bracket;
  static constexpr std::array<std::string_view, kTables> kinds{"IC", "RC", "DC", "TC", "IA", "RA", "DA", "TA"};
  const std::string_view kind = PaddedTrim(KIND);
  const auto at = std::find(kinds.begin(), kinds.end(), kind);
  if (at == kinds.end()) return false;
  const int t = static_cast<int>(at - kinds.begin());
  const Ids& ids = Resolve(t);
  return Find(ids, Normal(KEY, t < kIA ? kValueKey : kArrayKey)) != JNOADR;
}

// --- arrays ------------------------------------------------------------------------------------

void HBGEIA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<int32_t> ARR, int& IERR) {
  GetArray(KEY, NMAX, IFIRST, N, ARR, IERR);
}
void HBGERA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<float> ARR, int& IERR) {
  GetArray(KEY, NMAX, IFIRST, N, ARR, IERR);
}

void HBGETA(std::string_view KEY, int NMAX, int IFIRST, int& N, std::span<char> ARR, int& IERR, int LEN) {
  ReadArray(kTA, KEY, NMAX, IFIRST, N, IERR, [&](const Ids& ids, int iarec, int first, int count) {
    const auto part = ARR.first(static_cast<size_t>(count) * static_cast<size_t>(LEN));
    std::fill(part.begin(), part.end(), ' ');
    int n = count;
    DEDYAC(JGET, ids.idtab, iarec, ids.arr, first, n, part, LEN);
  });
}

void HBPUIA(std::string_view KEY, int N, std::span<const int32_t> ARR, int IFIRST, int& IERR) {
  PutArray(KEY, N, ARR, IFIRST, IERR);
}
void HBPURA(std::string_view KEY, int N, std::span<const float> ARR, int IFIRST, int& IERR) {
  PutArray(KEY, N, ARR, IFIRST, IERR);
}

void HBPUTA(std::string_view KEY, int N, std::span<const char> ARR, int IFIRST, int& IERR, int LEN) {
  WriteArray(kTA, KEY, N, IFIRST, IERR, [&](const Ids& ids, int iarec, int op, int pos, int from, int count) {
    const size_t len = static_cast<size_t>(LEN);
    std::vector<char> values(ARR.begin() + static_cast<ptrdiff_t>(from * len),
                             ARR.begin() + static_cast<ptrdiff_t>((from + count) * len));
    int n = count;
    DEDYAC(op, ids.idtab, iarec, ids.arr, pos, n, values, LEN);
  });
}

void HBKYIA(std::string_view PATTERN) { DeleteMatching<int32_t>(kIA, PATTERN); }
void HBKYRA(std::string_view PATTERN) { DeleteMatching<float>(kRA, PATTERN); }
void HBKYTA(std::string_view PATTERN) { DeleteMatching<char>(kTA, PATTERN); }

void HBKSRC(std::string_view PATTERN, int IDTAB, int IDFLD) {
  std::string work(static_cast<size_t>(kArrayKey), ' ');
  std::copy_n(PATTERN.begin(), std::min<size_t>(PATTERN.size(), work.size()), work.begin());
  STRMOD(std::span<char>(work), "Upper");
  const int lwork = std::max(LSTNBL(work), 1);
  const size_t star = PATTERN.find('*');
  const size_t amp = PATTERN.find('&');
  const int p1 = star == std::string_view::npos ? 0 : static_cast<int>(star) + 1;
  const int p2 = amp == std::string_view::npos ? 0 : static_cast<int>(amp) + 1;
  auto keyOf = [&](int iarec) {
    Chars<kArrayKey> key;
    int n = 0;
    QBFC1(JGET, IDTAB, iarec, IDFLD, key, n);
    std::string k(key.span().data(), kArrayKey);
    STRMOD(std::span<char>(k), "Upper");
    return k;
  };
  auto matches = [&](const std::string& key) { return CHRWLD(key, std::max(LSTNBL(key), 1), work, lwork); };
  if (p1 == 0 && p2 == 0) {
    int ipos = 0;
    int iarec = JNOADR;
    QBKCH1(IDTAB, IDFLD, work, ipos, iarec);
    if (iarec != JNOADR) QBDELR(IDTAB, iarec);
    return;
  }
  if (!PATTERN.empty() && (PATTERN[0] == '*' || PATTERN[0] == '&')) {
    int iarec = JNOADR;
    QBADAD(IDTAB, JALLNX, iarec);
    while (iarec != JNOADR) {
      int next = iarec;
      QBADAD(IDTAB, JALLNX, next);
      if (matches(keyOf(iarec))) QBDELR(IDTAB, iarec);
      iarec = next;
    }
    return;
  }
  int w = 1000;
  if (p1 > 0) w = std::min(w, p1);
  if (p2 > 0) w = std::min(w, p2);
  const int l = w - 1;
  std::string search(static_cast<size_t>(kArrayKey), ' ');
  std::copy_n(PATTERN.begin(), std::min<size_t>(static_cast<size_t>(l), PATTERN.size()), search.begin());
  for (;;) {
    int index = 0;
    int found = JNOADR;
    QBKCH1(IDTAB, IDFLD, search, index, found);
    int nrec = 0;
    QBNREC(IDTAB, nrec);
    if (index < 1 || index > nrec) return;
    std::vector<int> batch;
    bool finished = false;
    int iarec = JNOADR;
    QBADIX(IDTAB, IDFLD, JNONE, index, iarec);
    for (;;) {
      const std::string key = keyOf(iarec);
      if (matches(key)) {
        batch.push_back(iarec);
        if (batch.size() == 20) break;
      } else if (key.compare(0, static_cast<size_t>(l), work, 0, static_cast<size_t>(l)) != 0) {
        finished = true;
        break;
      }
      ++index;
      if (index > nrec) {
        finished = true;
        break;
      }
      QBADIX(IDTAB, IDFLD, JNONE, index, iarec);
    }
    for (int r : batch) QBDELR(IDTAB, r);
    if (batch.empty() || finished) return;
  }
}

}  // namespace korvel
