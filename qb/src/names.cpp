// The name registry, its resolver and the per-directory cache of the
// registry records of each table's fields.
#include "qb/src/names.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/pagearea.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::Rca;
using qb::Tab;
using qb::W;

// The triples of resolved names by the packed words of their first 16
// characters: an open-addressed table (a power of two of slots, at most
// three quarters of them used), the first entry of a key kept.
class ResolvedNames {
 public:
  using Key = std::array<int32_t, 4>;
  using Triple = std::array<int32_t, 3>;

  void Clear() {
    slots_.clear();
    used_ = 0;
  }
  // Makes room for N names without a rehash.
  void Reserve(size_t n) {
    if (4 * n > 3 * slots_.size()) Rehash(std::bit_ceil(std::max<size_t>(n + n / 3 + 1, 16)));
  }
  const Triple* Find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Index(key);; i = (i + 1) & mask) {
      const Slot& e = slots_[i];
      if (!e.used) return nullptr;
      if (e.key == key) return &e.triple;
    }
  }
  void Add(const Key& key, const Triple& triple) {
    Reserve(used_ + 1);
    const size_t mask = slots_.size() - 1;
    for (size_t i = Index(key);; i = (i + 1) & mask) {
      Slot& e = slots_[i];
      if (!e.used) {
        e = Slot{key, triple, true};
        ++used_;
        return;
      }
      if (e.key == key) return;
    }
  }

 private:
  struct Slot {
    Key key{};
    Triple triple{};
    bool used = false;
  };
  // The key's words mixed (the 64-bit finaliser of a well-known hash), the
  // slot taken from the high bits: the low bits of the words alone are
  // alike for names that share their blank-padded tails.
  size_t Index(const Key& key) const {
    uint64_t h = (uint64_t{static_cast<uint32_t>(key[0])} << 32 | static_cast<uint32_t>(key[1])) ^
                 (uint64_t{static_cast<uint32_t>(key[2])} << 32 | static_cast<uint32_t>(key[3])) * 0x9E3779B97F4A7C15u;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    return static_cast<size_t>(h >> shift_);
  }
  void Rehash(size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(size);
    used_ = 0;
    for (const Slot& e : old) {
      if (e.used) Add(e.key, e.triple);
    }
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
  int shift_ = 64;
};

struct RegistryState {
  // The registry's numbers, the same in every directory (0 until DEDIDT).
  int idTable = 0;
  int keyField = 0;
  int tripleField = 0;
  int keyTable = 0;
  int blockLength = 100;

  // Cache of a directory's registry, rebuilt when its stamp (directory and
  // the registry table's counts) differs.
  struct Cache {
    std::tuple<int, int, int32_t, int32_t, int32_t> stamp{-1, -1, 0, 0, 0};
    // By table number (from 0): its first registry record of a field
    // (JNOADR when none) and its dynamic fields.
    std::vector<int32_t> firstRecord;
    std::vector<std::vector<qb::DynamicField>> dynamics;
    // The triples of the names resolved under this stamp, by the packed
    // words of the name's first 16 characters (the cache is made with
    // every name of the registry, the first record of a key kept).
    ResolvedNames resolved;
    // The answers of LookUpNames that found every name of their list, by
    // the list's names: kept and dropped with `resolved`, whose answers
    // they are.
    struct KeptList {
      std::vector<std::string> names;
      std::vector<std::array<int32_t, 3>> triples;
      // The caller's constant list these names came from (nullptr for
      // any other list): found again by its address.
      const std::string_view* constant = nullptr;
    };
    std::vector<KeptList> kept;

    Cache() = default;
    void Clear() {
      stamp = {-1, -1, 0, 0, 0};
      firstRecord.clear();
      dynamics.clear();
      resolved.Clear();
      kept.clear();
    }
  };
  // The current directory's, and the one of the directory current before
  // it: a run that goes to and fro between two directories (a body's and
  // the common one) finds each registry as it was left. Only a directory
  // that is current is written, and a write to its registry moves its
  // stamp on; a directory opened or closed drops both (RegistryForget).
  Cache current, previous;

  // The answer of the last look-up of a constant list that found every
  // name, with what it was found under: nothing written to the database
  // since (the write count moves with every page marked changed and every
  // directory opened or closed), no definition made, the same page area
  // and current directory, and the same registry numbers. Under those the
  // current directory's registry and definitions hold what they held
  // (frames paged in and out, or another directory made current and this
  // one again, change where the words are, not what they are), so that
  // its usability and its cache's stamp are what they were and the
  // look-up would find the same answer.
  struct ConstantAnswer {
    const std::string_view* list = nullptr;
    size_t size = 0;
    uint64_t writes = 0, definitions = 0;
    const int32_t* words = nullptr;
    int slot = 0;
    std::array<int, 3> ids{};
    std::vector<std::array<int32_t, 3>> triples;
    ConstantAnswer() : triples() {}
  };
  ConstantAnswer constantAnswer;
};

RegistryState& State() { return ModuleState<RegistryState, Lifetime::Program, ResetLayer::Database>::Get(); }

bool IsDynamicKind(int k) { return k == JIARD || k == JRARD || k == JDARD || k == JCARD; }

using PackedName = std::array<int32_t, 4>;

// True when the registry's numbers name the registry in the current
// directory.
bool CheckRegistry();

// Only definitions change what RegistryUsable reads, and the words of a
// directory's definitions stay where they are while the page area's epoch
// is the same: the answer is kept for the definitions in force.
struct UsableCache {
  uint64_t epoch = ~uint64_t{0};
  uint64_t definitions = 0;
  const int32_t* words = nullptr;
  int slot = 0;
  std::array<int, 3> ids{};
  bool usable = false;
};

bool RegistryUsable() {
  UsableCache& cache = ModuleState<UsableCache, Lifetime::Program, ResetLayer::Database>::Get();
  const RegistryState& s = State();
  const std::array<int, 3> ids{s.idTable, s.keyField, s.tripleField};
  const int slot = qb::Initialised() ? qb::CurrentSlot() : 0;
  if (cache.epoch == qb::Area().epoch && cache.definitions == qb::Area().definitions &&
      cache.words == qb::Area().words && cache.slot == slot && cache.ids == ids) {
    return cache.usable;
  }
  const bool usable = CheckRegistry();
  cache = UsableCache{qb::Area().epoch, qb::Area().definitions, qb::Area().words, slot, ids, usable};
  return usable;
}

bool CheckRegistry() {
  const RegistryState& s = State();
  if (!qb::HaveDirectory() || s.idTable < 1 || s.idTable > qb::Dir(qb::kDcMXTAB) || s.keyField < 1 ||
      s.tripleField < 1 || s.keyField > qb::Dir(qb::kDcMXFLD) || s.tripleField > qb::Dir(qb::kDcMXFLD)) {
    return false;
  }
  return Tab(s.idTable, qb::kTbICODE) == JAPPL && Fld(s.keyField, qb::kFdKDFLD) == JCKEY &&
         Fld(s.keyField, qb::kFdIDTBF) == s.idTable && Fld(s.tripleField, qb::kFdKDFLD) == JIARF &&
         Fld(s.tripleField, qb::kFdIDTBF) == s.idTable && Fld(s.tripleField, qb::kFdLAFLD) == 3;
}

bool ReadTriple(int32_t iarec, std::array<int32_t, 3>& t) {
  const int64_t p = qb::LiveBlock(iarec, State().idTable);
  if (p == qb::kUndefined) return false;
  const int64_t at = p + Fld(State().tripleField, qb::kFdIOFLD);
  for (int k = 0; k < 3; ++k) t[k] = W(at + k);
  return true;
}

// USABLE: whether the caller found RegistryUsable() true just before.
void Refresh(bool usable = false) {
  RegistryState& s = State();
  if (!usable && !RegistryUsable()) {
    s.current.Clear();
    return;
  }
  const int d = qb::CurrentSlot();
  const auto stamp =
      std::make_tuple(qb::SlotWord(qb::Slot::kUNDIR, d), qb::SlotWord(qb::Slot::kIDDIR, d),
                      Rca(s.idTable, qb::kStNOREC), Rca(s.idTable, qb::kStNDREC), Rca(s.idTable, qb::kStIALST));
  if (stamp == s.current.stamp) return;
  if (stamp == s.previous.stamp) {
    std::swap(s.current, s.previous);
    return;
  }
  // Another directory's cache is kept as the one before; the current
  // directory's own, out of date, is made again.
  if (std::get<0>(stamp) != std::get<0>(s.current.stamp) || std::get<1>(stamp) != std::get<1>(s.current.stamp))
    std::swap(s.current, s.previous);
  s.current.Clear();
  // Every name of the registry is resolved on the way, from its record's
  // key words, where the key is the 16 characters QBGTID packs.
  const bool keyed = Fld(s.keyField, qb::kFdLSFLD) == 16;
  const int64_t keyOffset = Fld(s.keyField, qb::kFdIOFLD);
  const int64_t tripleOffset = Fld(s.tripleField, qb::kFdIOFLD);
  int32_t r = Rca(s.idTable, qb::kStIAFST);
  const int32_t n = Rca(s.idTable, qb::kStNOREC);
  if (keyed) s.current.resolved.Reserve(static_cast<size_t>(std::max(n, 0)));
  // The triples' tables are tables of the directory (a number outside its
  // range is no table's and is left out).
  const int mxtab = std::max(qb::Dir(qb::kDcMXTAB), 0);
  s.current.firstRecord.assign(static_cast<size_t>(mxtab) + 1, JNOADR);
  s.current.dynamics.resize(static_cast<size_t>(mxtab) + 1);
  qb::BlockLocator blocks;
  for (int32_t k = 0; k < n && r != JNOADR; ++k) {
    const int64_t p = blocks.Live(r, s.idTable);
    if (p == qb::kUndefined) break;
    const std::array<int32_t, 3> t{W(p + tripleOffset), W(p + tripleOffset + 1), W(p + tripleOffset + 2)};
    if (t[1] >= 0 && t[0] >= 0 && t[0] <= mxtab) {
      const auto table = static_cast<size_t>(t[0]);
      if (s.current.firstRecord[table] == JNOADR) s.current.firstRecord[table] = r;
      if (IsDynamicKind(t[2])) s.current.dynamics[table].push_back({t[1], t[2]});
    }
    if (keyed) {
      s.current.resolved.Add({W(p + keyOffset), W(p + keyOffset + 1), W(p + keyOffset + 2), W(p + keyOffset + 3)}, t);
    }
    r = W(p + 2);
  }
  s.current.stamp = stamp;
}

// A name's first 16 characters packed as a registry key, blank-padded, as
// PackText packs them (four to a word, 7 bits each, the first in the high
// byte).
PackedName PackedKey(std::string_view name) {
  std::array<char, 16> chars;
  chars.fill(' ');
  std::copy_n(name.begin(), std::min<size_t>(name.size(), chars.size()), chars.begin());
  PackedName key;
  for (size_t w = 0; w < key.size(); ++w) {
    uint32_t v = 0;
    std::memcpy(&v, chars.data() + 4 * w, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    key[w] = static_cast<int32_t>(v & 0x7F7F7F7Fu);
  }
  return key;
}

// The page-area word of resident record IAREC whose first word is its
// address, kUndefined when its page is not resident: the place the record
// checks find for a record of a table and field they have passed.
int64_t ResidentAt(int32_t iarec) {
  if (iarec < 1) return qb::kUndefined;
  const int64_t a = iarec / 8;
  const int64_t p = a / qb::kPage;
  int64_t mapped = 0;
  if (const qb::PageCache& c = qb::CurrentPages(); c.usable) {
    if (static_cast<uint64_t>(p) >= c.pages) return qb::kUndefined;
    mapped = c.map[p];
  } else {
    if (p >= qb::PagesOfSlot(qb::CurrentSlot())) return qb::kUndefined;
    mapped = W(W(qb::kOFCMA) + p);
  }
  if (mapped < 1) return qb::kUndefined;
  const int64_t r = mapped + a % qb::kPage;
  return qb::InArea(r) && W(r) == iarec ? r : qb::kUndefined;
}

// The words [at, at + n) lie in the area.
bool InArea(int64_t at, int n) { return qb::InArea(at) && qb::InArea(at + n - 1); }

// The few words of a key or a triple against, or into, the area's words at
// TO, word by word.
template <size_t N>
bool SameWords(const std::array<int32_t, N>& words, const int32_t* to) {
  for (size_t w = 0; w < N; ++w) {
    if (to[w] != words[w]) return false;
  }
  return true;
}
template <size_t N>
void PutWords(const std::array<int32_t, N>& words, int32_t* to) {
  for (size_t w = 0; w < N; ++w) to[w] = words[w];
}

// The accesses and page operations of WRITES field writes in a row to the
// resident record IAREC of table IDTAB, nothing paged in between: each
// counts an access, touches the page and marks it changed. The frame is
// looked up once when QBPAGE would take each operation inline.
void CountedWrites(int idtab, int32_t iarec, int writes) {
  if (W(qb::kICHCK) >= 4) Rca(idtab, qb::kStNAREC) += writes;
  const int64_t f = qb::ResidentFrame(iarec);
  if (f < 0) {
    for (int k = 0; k < writes; ++k) {
      QBPAGE(JPT, iarec);
      QBPAGE(JPDT, iarec);
    }
    return;
  }
  qb::ThePageCache().cd[f] = -1;
  qb::NoteWrite(iarec);
  for (int k = 0; k < 2 * writes; ++k) qb::TickFrame(f);
}

// Writes the key and the triple of a registry record just made, as the
// field writes of the record routines do: the same accesses counted, the
// same page stamps and the key index told of the key's change. False, with
// nothing done, when the record is not resident with its checks holding:
// the caller then writes through them.
bool WriteNewRecord(int32_t iarec, const PackedName& key, const std::array<int32_t, 3>& triple) {
  const RegistryState& s = State();
  // The checks of the record and its table and key field, which hold for
  // the triple field too (a defined field of the same table).
  int64_t r = 0;
  if (!qb::ResidentRecord(s.idTable, iarec, s.keyField, r)) return false;
  const int32_t keyOffset = Fld(s.keyField, qb::kFdIOFLD), tripleOffset = Fld(s.tripleField, qb::kFdIOFLD);
  if (!InArea(r + keyOffset, 4) || !InArea(r + tripleOffset, 3)) return false;
  // The key (four words of a text key of 16 characters): one access to
  // find the stored key, another after the index has moved the entry.
  qb::CountAccess(s.idTable);
  QBPAGE(JPT, iarec);
  if (!SameWords(key, qb::Area().words + (r + keyOffset - 1))) {
    int status = 0;
    QBIKYX(s.idTable, iarec, r + keyOffset, s.keyField, 4, key.data(), false, status);
    r = ResidentAt(iarec);
    if (r != qb::kUndefined && InArea(r + keyOffset, 4) && InArea(r + tripleOffset, 3)) {
      // The key and then the triple (below), written in place.
      PutWords(key, qb::Area().words + (r + keyOffset - 1));
      PutWords(triple, qb::Area().words + (r + tripleOffset - 1));
      CountedWrites(s.idTable, iarec, 2);
      return true;
    } else {
      // The page went out meanwhile: the fields are located the full way.
      int64_t first = 0, last = 0;
      QBFLDA(s.idTable, iarec, s.keyField, first, last);
      if (last < first) {
        if (qb::InArea(first) || first == 1) QBPAGE(JPDT, iarec);
      } else if (qb::InArea(first) && qb::InArea(last)) {
        std::copy_n(key.begin(), std::min<int64_t>(last - first + 1, 4), &W(first));
        QBPAGE(JPDT, iarec);
      }
      qb::WriteFieldWords(s.idTable, iarec, s.tripleField, triple);
      return true;
    }
  }
  // The triple, a fixed array of three words.
  PutWords(triple, qb::Area().words + (r + tripleOffset - 1));
  CountedWrites(s.idTable, iarec, 1);
  return true;
}

// Registers the name whose 16 characters NAMEWORDS hold packed, as a
// table's or a field's definition stores them, with its triple unless
// present. `made`, when given, holds the packed keys of every record of the
// registry (the registry was empty when the caller began and only
// this routine added to it): the name is then looked for there instead of
// in the key index. The key's words are the definition's words as PackText
// packs the characters they hold (7 bits each).
bool Register(std::span<const int32_t> nameWords, const std::array<int32_t, 3>& triple, ResolvedNames* made = nullptr) {
  RegistryState& s = State();
  // Words outside the area (none given) read as a blank name.
  PackedName key{};
  for (size_t w = 0; w < key.size(); ++w) {
    key[w] = nameWords.size() < key.size() ? 0x20202020
                                           : static_cast<int32_t>(static_cast<uint32_t>(nameWords[w]) & 0x7F7F7F7Fu);
  }
  int iarec = JNOADR;
  if (made != nullptr) {
    if (made->Find(key) != nullptr) return true;
    made->Add(key, triple);
  } else {
    int ipos = 0;
    QBKCH1(s.idTable, s.keyField, qb::UnpackString(nameWords, 16), ipos, iarec);
    if (iarec != JNOADR) return true;
  }
  int status = 0;
  QBRECN(s.idTable, iarec, status);
  if (status != 0 || iarec == JNOADR) return false;
  // The registry's key is a text key of 16 characters where its numbers
  // are usable, as DEDCID found them.
  if (Fld(s.keyField, qb::kFdLSFLD) == 16 && WriteNewRecord(iarec, key, triple)) return true;
  qb::WriteFieldWords(s.idTable, iarec, s.keyField, key);
  qb::WriteFieldWords(s.idTable, iarec, s.tripleField, triple);
  return true;
}

}  // namespace

void DEDIDT(int& IERR) {
  IERR = 0;
  RegistryState& s = State();
  const std::string blank(72, ' ');
  QBTAB(s.idTable, "ID", JINIT, blank);
  QBFLD(s.keyField, "ID.KEY", JCKEY, s.keyTable, s.blockLength, JNONE, 16, blank);
  int none = JNONE;
  QBFLD(s.tripleField, "ID.TBL", JIARF, none, JNONE, 3, JNONE, blank);
}

void DEDCID(int& IERR) {
  IERR = 0;
  if (!RegistryUsable()) {
    IERR = -1;
    return;
  }
  // A registry without records (a new directory) holds only the names
  // registered here: they are looked for among those, by their key words,
  // and the key index is not searched for each. The keys are the names'
  // 16 characters packed in four words, as the registry defines them. Its
  // records are then made with the index's sorting off and the index
  // sorted once after them: the names are distinct, so the index ends as
  // entering each in its place would leave it.
  const RegistryState& s = State();
  ResolvedNames registered;
  ResolvedNames* const made =
      Rca(s.idTable, qb::kStNOREC) == 0 && Fld(s.keyField, qb::kFdLSFLD) == 16 ? &registered : nullptr;
  if (made != nullptr) {
    size_t names = 0;
    for (int t = 1; t <= qb::Dir(qb::kDcMXTAB); ++t) names += Tab(t, qb::kTbICODE) == JAPPL ? 1 : 0;
    for (int f = 1; f <= qb::Dir(qb::kDcMXFLD); ++f) names += Fld(f, qb::kFdKDFLD) > 0 ? 1 : 0;
    registered.Reserve(names);
  }
  auto all = [&] {
    const int mxtab = qb::Dir(qb::kDcMXTAB);
    for (int t = 1; t <= mxtab; ++t) {
      if (Tab(t, qb::kTbICODE) != JAPPL) continue;
      if (!Register(qb::Words(qb::TableIndex(t, qb::kTbNMTAB), 4), {t, -1, 0}, made)) {
        IERR = -1;
        return;
      }
    }
    const int mxfld = qb::Dir(qb::kDcMXFLD);
    const std::vector<int> kinds = QbDynamicKinds();
    for (int f = 1; f <= mxfld; ++f) {
      if (Fld(f, qb::kFdKDFLD) <= 0) continue;
      const int dyn = static_cast<size_t>(f) < kinds.size() ? kinds[static_cast<size_t>(f)] : 0;
      if (!Register(qb::Words(qb::FieldIndex(f, qb::kFdNMFLD), 4),
                    {Fld(f, qb::kFdIDTBF), f, IsDynamicKind(dyn) ? dyn : -1}, made)) {
        IERR = -1;
        return;
      }
    }
  };
  if (made != nullptr) {
    QbCreateMany(s.idTable, all);
  } else {
    all();
  }
}

namespace {

// QBGTID's look-up of NAME once the registry was found usable and its cache
// refreshed: the name's triple, false when it is not registered.
bool LookUp(std::string_view NAME, std::array<int32_t, 3>& triple) {
  RegistryState& s = State();
  const bool cached = std::get<0>(s.current.stamp) != -1 && s.keyField >= 1 && Fld(s.keyField, qb::kFdLSFLD) == 16;
  std::array<int32_t, 4> packed{};
  if (cached) {
    packed = PackedKey(NAME);
    if (const auto* t = s.current.resolved.Find(packed)) {
      triple = *t;
      return true;
    }
  }
  std::string name(NAME.substr(0, 80));
  name.resize(80, ' ');
  int ipos = 0;
  int iarec = JNOADR;
  QBKCH1(s.idTable, s.keyField, name, ipos, iarec);
  std::array<int32_t, 3> t{};
  if (iarec == JNOADR || !ReadTriple(iarec, t)) return false;
  if (cached) s.current.resolved.Add(packed, t);
  triple = t;
  return true;
}

}  // namespace

void QBGTID(std::string_view NAME, int& IDTAB, int& IDFLD, int& KIND, int& IERR) {
  IERR = 0;
  if (!RegistryUsable()) {
    IERR = -1;
    return;
  }
  // A name resolved before under the registry as it stands is not looked
  // up again (the registry's records change only as records are added,
  // which moves the stamp on). The key's words are the name's first 16
  // characters, blank-padded, as the look-up packs them.
  Refresh(true);
  std::array<int32_t, 3> t{};
  if (!LookUp(NAME, t)) {
    IERR = -1;
    return;
  }
  IDTAB = t[0];
  IDFLD = t[1];
  KIND = t[2];
}

namespace qb {

namespace {

size_t LookUpKept(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples, bool constant);

// LookUpNames, CONSTANT telling that NAMES is a constant list of the
// caller's (see LookUpConstantNames).
// Whether A holds for a look-up of NAMES now; IDS are the registry's
// numbers and SLOT the current directory, as RegistryUsable takes them.
bool AnswerHolds(const RegistryState::ConstantAnswer& a, std::span<const std::string_view> names,
                 const std::array<int, 3>& ids, int slot) {
  const qb::AreaWords& area = qb::Area();
  return a.list == names.data() && a.size == names.size() && a.writes == qb::TheWriteCount().n &&
         a.definitions == area.definitions && a.words == area.words && a.slot == slot && a.ids == ids;
}

size_t LookUpList(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples, bool constant) {
  RegistryState& state = State();
  const std::array<int, 3> ids{state.idTable, state.keyField, state.tripleField};
  const int slot = qb::Initialised() ? qb::CurrentSlot() : 0;
  if (constant && state.constantAnswer.list == names.data() && triples.size() >= names.size() &&
      AnswerHolds(state.constantAnswer, names, ids, slot)) {
    std::copy(state.constantAnswer.triples.begin(), state.constantAnswer.triples.end(), triples.begin());
    return names.size();
  }
  const size_t found = LookUpKept(names, triples, constant);
  if (constant && found == names.size() && found > 0) {
    RegistryState::ConstantAnswer& a = state.constantAnswer;
    const qb::AreaWords& area = qb::Area();
    a.list = names.data();
    a.size = names.size();
    a.writes = qb::TheWriteCount().n;
    a.definitions = area.definitions;
    a.words = area.words;
    a.slot = slot;
    a.ids = ids;
    a.triples.assign(triples.begin(), triples.begin() + static_cast<std::ptrdiff_t>(found));
  }
  return found;
}

// LookUpList past the answer kept for a constant list.
size_t LookUpKept(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples, bool constant) {
  // A look-up reads the registry and changes neither its definitions nor
  // its records: the registry found usable and its cache refreshed for the
  // first name hold for the others.
  if (!RegistryUsable()) return 0;
  Refresh(true);
  RegistryState& s = State();
  const bool keep = std::get<0>(s.current.stamp) != -1 && s.keyField >= 1 && Fld(s.keyField, qb::kFdLSFLD) == 16 &&
                    triples.size() >= names.size();
  if (keep) {
    // A constant list kept before is found by its address, its names
    // unread: they are the ones kept.
    if (constant) {
      for (const RegistryState::Cache::KeptList& k : s.current.kept) {
        if (k.constant != names.data() || k.names.size() != names.size()) continue;
        std::copy(k.triples.begin(), k.triples.end(), triples.begin());
        return names.size();
      }
    }
    for (const RegistryState::Cache::KeptList& k : s.current.kept) {
      if (!std::equal(names.begin(), names.end(), k.names.begin(), k.names.end())) continue;
      std::copy(k.triples.begin(), k.triples.end(), triples.begin());
      return names.size();
    }
  }
  size_t found = 0;
  while (found < names.size() && found < triples.size() && LookUp(names[found], triples[found])) ++found;
  if (keep && found == names.size() && s.current.kept.size() < 16) {
    s.current.kept.push_back({std::vector<std::string>(names.begin(), names.end()),
                              std::vector<std::array<int32_t, 3>>(triples.begin(), triples.begin() + found),
                              constant ? names.data() : nullptr});
  }
  return found;
}

}  // namespace

size_t LookUpNames(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples) {
  return LookUpList(names, triples, false);
}

size_t LookUpConstantNames(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples) {
  return LookUpList(names, triples, true);
}

std::vector<DynamicField> DynamicFields(int idtab) {
  Refresh();
  const auto& dynamics = State().current.dynamics;
  return idtab >= 0 && static_cast<size_t>(idtab) < dynamics.size() ? dynamics[static_cast<size_t>(idtab)]
                                                                    : std::vector<DynamicField>{};
}

int32_t FirstRegistryRecord(int idtab) {
  Refresh();
  const auto& first = State().current.firstRecord;
  return idtab >= 0 && static_cast<size_t>(idtab) < first.size() ? first[static_cast<size_t>(idtab)] : JNOADR;
}

void RegistryForget() {
  RegistryState& s = State();
  s.current.Clear();
  s.previous.Clear();
  s.constantAnswer.list = nullptr;
}

void ResetRegistryState() { ModuleState<RegistryState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace qb

std::size_t QbResolveConstantNames(std::span<const std::string_view> NAMES,
                                   std::span<std::array<std::int32_t, 3>> TRIPLES) {
  return qb::LookUpConstantNames(NAMES, TRIPLES);
}

}  // namespace korvel
