// Table and field definitions with their checks against the saved ones.
#include "qb/src/schema.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/checks.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/qbint.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::Fld;
using qb::Rca;
using qb::Slot;
using qb::SlotWord;
using qb::Tab;
using qb::W;

struct SchemaState {
  // Dynamic kind of a field, by (unit, directory, field).
  std::map<std::tuple<int, int, int>, int> dynamicKinds;
};

SchemaState& State() { return ModuleState<SchemaState, Lifetime::Program, ResetLayer::Database, QbResetSchema>::Get(); }

bool IsKeyKind(int k) {
  return k == JIKEY || k == JIAKY || k == JIAK2 || k == JAKEY || k == JAAKY || k == JAAK2 || k == JCKEY;
}
bool IsDynamicKind(int k) { return k == JIARD || k == JAARD || k == JRARD || k == JDARD; }
bool NeedsLAFLD(int k) {
  return k == JIARF || k == JIAKY || k == JIAK2 || k == JAARF || k == JAAKY || k == JAAK2 || k == JRARF || k == JDARF ||
         k == JCAFF;
}
bool NeedsLSFLD(int k) { return k == JCVAF || k == JCAFF || k == JCAVF || k == JCKEY; }

// Room (bytes) and alignment unit of a kind in the fixed part of a record;
// a negative room marks a variable-length field's descriptor.
void SizeAndUnit(int kind, int lafld, int lsfld, int64_t& size, int& unit) {
  const int64_t la = lafld >= 1 ? lafld : 1;
  const int64_t words = lsfld >= 1 ? (lsfld - 1) / 4 + 1 : 1;
  unit = 4;
  switch (kind) {
    case 102:
    case 106:
    case 107:
    case 109:
    case 113:
    case 114:
    case 116: size = 4 * la; return;
    case 103:
    case 110:
    case 117:
    case 124:
    case 126: size = -12; return;
    case 104:
    case 111:
    case 118:
    case 122: size = 8; return;
    case 119:
      size = 8;
      unit = 8;
      return;
    case 120:
      size = 8 * la;
      unit = 8;
      return;
    case 121:
      size = -24;
      unit = 8;
      return;
    case 123:
    case 127: size = 4 * words; return;
    case 125: size = 4 * words * la; return;
    default: size = 4; return;  // the one-word kinds, and any unknown kind
  }
}

int AccessMode(int d) {
  switch (SlotWord(Slot::kDOSTA, d)) {
    case JNEWRW: return 4;
    case JOLDRW: return 3;
    case JOLDR: return 2;
    default: break;
  }
  qb::Report(QbStatus::kUnexpectedBranch, "QBTAB ", {});
  return 0;
}

bool IsDescriptionError(int ierr) { return (ierr <= -31 && ierr >= -35) || (ierr <= -44 && ierr >= -59); }

void CountError(int ierr) {
  if (IsDescriptionError(ierr)) ++SlotWord(Slot::kNEDIR, qb::CurrentSlot());
}

// Reports a description error in the name of `routine` and counts it.
void DescError(std::string_view routine, QbStatus ierr, std::initializer_list<int32_t> params,
               std::string_view text = {}) {
  qb::Report(ierr, routine, params, text);
  CountError(QbCode(ierr));
}

// A caller's name as the stored 16-character names are compared with it:
// its length without trailing blanks and NULs (a longer one than 16 is
// the name of no slot), and its characters blank-padded to 16, four to a
// word with the first in the high byte, as the names are stored.
// `exact` has the bits of the characters within the name's length, which
// a stored name must have as they are (a quick refusal of most slots).
struct NameKey {
  std::size_t length = 0;
  std::array<uint32_t, 4> words{};
  std::array<uint32_t, 4> exact{};
};

NameKey KeyOf(std::string_view name) {
  NameKey key;
  key.length = PaddedLength(name);
  // The characters blank-padded to 16, taken four to a word.
  std::array<char, 16> chars;
  chars.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(key.length, 16), chars.begin());
  for (std::size_t w = 0; w < 4; ++w) {
    uint32_t v = 0;
    std::memcpy(&v, chars.data() + 4 * w, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    key.words[w] = v;
    const std::size_t within = key.length > 4 * w ? std::min<std::size_t>(key.length - 4 * w, 4) : 0;
    key.exact[w] = within == 0 ? 0u : ~uint32_t{0} << (8 * (4 - within));
  }
  return key;
}

// Blank-padded equality of the four stored words of a name and a key (see
// SameName).
inline bool SameNameWords(const int32_t* stored, const NameKey& key) {
  if (key.length > 16) return false;
  for (std::size_t w = 0; w < 4; ++w) {
    const auto word = static_cast<uint32_t>(stored[w]);
    if (((word ^ key.words[w]) & key.exact[w]) != 0) return false;
  }
  for (std::size_t w = 0; w < 4; ++w) {
    const auto word = static_cast<uint32_t>(stored[w]);
    if (word == key.words[w]) continue;
    for (std::size_t b = 0; b < 4; ++b) {
      const uint32_t shift = 24 - 8 * static_cast<uint32_t>(b);
      const uint32_t have = (word >> shift) & 0xFFu, want = (key.words[w] >> shift) & 0xFFu;
      if (have != want && !(4 * w + b >= key.length && have == 0)) return false;
    }
  }
  return true;
}

// Blank-padded equality of a stored 16-character name and a caller's name
// (a table or field definition compares its name with every slot's): the
// stored characters up to the name's length are the name's, the rest
// blanks or NULs.
bool SameName(int64_t index, const NameKey& key) {
  if (key.length > 16) return false;
  const std::span<const int32_t> stored = qb::Words(index, 4);
  // A name outside the area compares as words of zero, as before.
  static constexpr int32_t kNone[4] = {0, 0, 0, 0};
  return SameNameWords(stored.empty() ? kNone : stored.data(), key);
}

bool SameName(int64_t index, std::string_view name) { return SameName(index, KeyOf(name)); }

// A table or field slot as PickSlot sees it: the report for a number out of
// range, the text of a name mismatch, the word that is 0 in a free slot and
// the place of the packed name.
// (The two are the callers' own functions, so that the search over every
// slot has them inline.)
template <typename Code, typename NameIndex>
struct SlotKind {
  QbStatus rangeError;
  const char* mismatch;
  Code code;            // int32_t(int id)
  NameIndex nameIndex;  // int64_t(int id)
  int64_t codeWord;     // the word of `code` in a slot (0 the first)
  int64_t nameWord;     // the first word of the name in a slot
  int64_t stride;       // words of a slot
};

// A stored 16-character name as the key of a caller's name that matches it
// (see SameNameWords): the blanks and NULs after its last other character
// made blanks.
std::array<uint32_t, 4> StoredKey(const int32_t* stored) {
  std::array<uint32_t, 4> words;
  for (std::size_t w = 0; w < 4; ++w) words[w] = static_cast<uint32_t>(stored[w]);
  for (int w = 3; w >= 0; --w) {
    uint32_t& word = words[static_cast<std::size_t>(w)];
    if (word == 0x20202020u || word == 0) {
      word = 0x20202020u;
      continue;
    }
    // The last characters first, from the low byte.
    for (uint32_t shift = 0; shift < 32; shift += 8) {
      const uint32_t c = (word >> shift) & 0xFFu;
      if (c != ' ' && c != 0) return words;
      word = (word & ~(0xFFu << shift)) | (uint32_t{' '} << shift);
    }
  }
  return words;
}

// How far the used field slots of the current directory reach: every slot
// after `tail` is free. Worked out by a name search that went over every
// slot, and kept while QBFLD is the only definition made since (each
// definition advances the area's count by one; QBFLD itself then moves the
// tail to the slot it took): a new field's search then stops at the tail
// instead of passing over every free slot after it.
// Under the same terms the names of the used slots up to the tail are kept
// in a hash table, each with its lowest slot, and the first free slot up to
// the tail: a search then looks its name up there instead of going over
// the slots. Only QBFLD defines field slots, so nothing else changes them
// while the definitions made are the count kept.
struct FieldSlotTail {
  struct Entry {
    std::array<uint32_t, 4> words{};
    int slot = 0;  // 0: an empty entry
  };

  uint64_t epoch = 0;
  uint64_t definitions = 0;
  const int32_t* words = nullptr;
  int slot = 0;
  int max = 0;
  int tail = 0;
  bool known = false;
  bool indexed = false;      // `names` and `firstFree` hold
  int firstFree = 0;         // the first free slot up to the tail, 0 when none
  std::vector<Entry> names;  // open addressing, a power of two long

  // Whether the terms of the tail still hold for the definition QBFLD is
  // making (its count already advanced).
  bool Current() const {
    return known && epoch == qb::Area().epoch && definitions == qb::Area().definitions && words == qb::Area().words &&
           slot == qb::CurrentSlot();
  }

  std::size_t Home(const std::array<uint32_t, 4>& w) const {
    const uint64_t h = (uint64_t{w[0]} * 0x9E3779B97F4A7C15u) ^ (uint64_t{w[1]} * 0xC2B2AE3D27D4EB4Fu) ^
                       (uint64_t{w[2]} * 0x165667B19E3779F9u) ^ (uint64_t{w[3]} * 0x85EBCA77C2B2AE63u);
    return static_cast<std::size_t>(h ^ (h >> 29)) & (names.size() - 1);
  }
  int Find(const std::array<uint32_t, 4>& w) const {
    for (std::size_t i = Home(w);; i = (i + 1) & (names.size() - 1)) {
      if (names[i].slot == 0) return 0;
      if (names[i].words == w) return names[i].slot;
    }
  }
  // Enters slot F under its name unless a lower slot has the name.
  void Enter(const std::array<uint32_t, 4>& w, int f) {
    for (std::size_t i = Home(w);; i = (i + 1) & (names.size() - 1)) {
      if (names[i].slot == 0) {
        names[i] = Entry{w, f};
        return;
      }
      if (names[i].words == w) {
        names[i].slot = std::min(names[i].slot, f);
        return;
      }
    }
  }
  // The names and the first free slot of slots 1..tail, from the first
  // slot's code word CODES (STRIDE words a slot, the name NAME words after
  // the code).
  void Index(const int32_t* codes, int64_t stride, int64_t name) {
    std::size_t size = 64;
    while (size < 2 * static_cast<std::size_t>(max) + 2) size *= 2;
    names.assign(size, Entry{});
    firstFree = 0;
    const int32_t* s = codes;
    for (int i = 1; i <= tail; ++i, s += stride) {
      if (s[0] == 0) {
        if (firstFree == 0) firstFree = i;
      } else {
        Enter(StoredKey(s + name), i);
      }
    }
    indexed = true;
  }
};

FieldSlotTail& FieldTail() { return ModuleState<FieldSlotTail, Lifetime::Program, ResetLayer::Database>::Get(); }

// Chooses the slot that QBTAB or QBFLD defines. With a number (a parameter
// directory, or ID given) the number must lie in 1..MAX; a used slot with
// another name is reported and defined anew. Without one, the slot that
// holds NAME, else the first free slot. ANEW says whether the slot is to be
// defined afresh. False after a range report: the caller stops.
template <typename Kind>
bool PickSlot(std::string_view R, const Kind& kind, bool byNumber, int max, bool rangeReported, std::string_view NAME,
              int& id, bool& anew, FieldSlotTail* tail = nullptr) {
  if (byNumber || id != 0) {
    if (id < 1 || id > max) {
      if (!rangeReported) DescError(R, kind.rangeError, {id, max});
      return false;
    }
    anew = kind.code(id) == 0;
    if (!anew && !SameName(kind.nameIndex(id), NAME)) {
      DescError(R, QbStatus::kFieldValueChanged, {0, 0, id}, kind.mismatch);
      anew = true;
    }
    return true;
  }
  int found = 0;
  int firstFree = 0;
  const NameKey key = KeyOf(NAME);
  // The slots lie one after another in the area: when all of them are
  // there, they are searched in its words directly.
  const std::span<const int32_t> all =
      max >= 1 ? qb::Words(kind.nameIndex(1) - kind.nameWord, kind.stride * max) : std::span<const int32_t>{};
  if (!all.empty()) {
    // The search ends at the tail of the used slots where it is known (the
    // same definitions but this one, in the same area and directory).
    const bool known = tail != nullptr && tail->known && tail->epoch == qb::Area().epoch &&
                       tail->definitions + 1 == qb::Area().definitions && tail->words == qb::Area().words &&
                       tail->slot == qb::CurrentSlot() && tail->max == max;
    const int last = known ? std::min(tail->tail, max) : max;
    if (known && tail->indexed) {
      found = key.length <= 16 ? tail->Find(key.words) : 0;
      firstFree = found != 0 ? 0 : tail->firstFree != 0 ? tail->firstFree : last < max ? last + 1 : 0;
      if (found == 0 && firstFree == 0) {
        DescError(R, kind.rangeError, {max + 1, max});
        return false;
      }
      tail->definitions = qb::Area().definitions;
      tail->tail = std::max(tail->tail, found != 0 ? found : firstFree);
      anew = found == 0;
      id = found != 0 ? found : firstFree;
      return true;
    }
    int lastUsed = 0;
    // A slot whose first name word differs from the key's within the name
    // is passed over at once; the rest are compared in full.
    const int32_t* slot = all.data();
    const uint32_t first = key.words[0], mask = key.exact[0];
    const int64_t code = kind.codeWord, name = kind.nameWord, stride = kind.stride;
    for (int i = 1; i <= last; ++i, slot += stride) {
      if (slot[code] == 0) {
        if (firstFree == 0) firstFree = i;
      } else {
        lastUsed = i;
        if (((static_cast<uint32_t>(slot[name]) ^ first) & mask) == 0 && SameNameWords(slot + name, key)) {
          found = i;
          break;
        }
      }
    }
    if (found == 0 && firstFree == 0 && last < max) firstFree = last + 1;
    if (tail != nullptr) {
      // The slot chosen may be taken now: the tail reaches it.
      const int chosen = found != 0 ? found : firstFree;
      if (known || found == 0) {
        tail->tail = std::max(known ? tail->tail : lastUsed, chosen);
        tail->epoch = qb::Area().epoch;
        tail->definitions = qb::Area().definitions;
        tail->words = qb::Area().words;
        tail->slot = qb::CurrentSlot();
        tail->max = max;
        tail->known = true;
        tail->Index(all.data() + kind.codeWord, stride, name - code);
      } else {
        tail->known = false;
        tail->indexed = false;
      }
    }
  } else {
    if (tail != nullptr) tail->known = tail->indexed = false;
    for (int i = 1; i <= max && found == 0; ++i) {
      if (kind.code(i) == 0) {
        if (firstFree == 0) firstFree = i;
      } else if (SameName(kind.nameIndex(i), key)) {
        found = i;
      }
    }
  }
  if (found == 0 && firstFree == 0) {
    DescError(R, kind.rangeError, {max + 1, max});
    return false;
  }
  anew = found == 0;
  id = found != 0 ? found : firstFree;
  return true;
}

// Keeps the names and the first free slot of the tail in step with slot F,
// which the current definition took anew.
void NoteFieldTaken(int f) {
  FieldSlotTail& tail = FieldTail();
  if (!tail.indexed || !tail.Current() || f < 1 || f > tail.tail) return;
  if (Fld(f, qb::kFdKDFLD) == 0) {
    if (tail.firstFree == 0 || f < tail.firstFree) tail.firstFree = f;
    return;
  }
  const std::span<const int32_t> name = qb::Words(qb::FieldIndex(f, qb::kFdNMFLD), 4);
  if (name.size() != 4) {
    tail.indexed = false;
    return;
  }
  tail.Enter(StoredKey(name.data()), f);
  if (tail.firstFree != f) return;
  tail.firstFree = 0;
  for (int i = f + 1; i <= tail.tail && tail.firstFree == 0; ++i) {
    if (Fld(i, qb::kFdKDFLD) == 0) tail.firstFree = i;
  }
}

void PackInto(int64_t index, int words, std::string_view text) { qb::PackText(qb::Words(index, words), text); }

bool HaveCurrentDirectory(std::string_view routine) {
  if (qb::Initialised() && qb::CurrentSlot() >= 1) return true;
  qb::Report(QbStatus::kNoCurrentDirectory, routine, {});
  return false;
}

void DefineKeyTable(int iktab, int idfld, int kind, std::string_view name) {
  Tab(iktab, qb::kTbINIST) = JNONE;
  Tab(iktab, qb::kTbICODE) = kind;
  Tab(iktab, qb::kTbILTAB) = 20;
  Tab(iktab, qb::kTbIFFLD) = idfld;
  PackInto(qb::TableIndex(iktab, qb::kTbNMTAB), 4, name);
  Rca(iktab, qb::kStIAFST) = JNOADR;
  Rca(iktab, qb::kStIALST) = JNOADR;
  Rca(iktab, qb::kStIATBL) = JNOADR;
  Rca(iktab, qb::kStIATB2) = JNOADR;
  Rca(iktab, qb::kStISKEY) = (kind == JIAK2 || kind == JAAK2) ? 3 : 1;
}

// Links new field f of table ct after field p (0: at the front of the
// table's chain).
void LinkField(int f, int ct, int p) {
  Fld(f, qb::kFdIPFLD) = p;
  int next = 0;
  if (p != 0) {
    next = Fld(p, qb::kFdINFLD);
    Fld(p, qb::kFdINFLD) = f;
  } else if (Tab(ct, qb::kTbIFFLD) != f) {
    // A field added in front of the fields an existing table already has.
    next = Tab(ct, qb::kTbIFFLD);
    Tab(ct, qb::kTbIFFLD) = f;
  }
  const int mxfld = Dir(qb::kDcMXFLD);
  if (next < 1 || next > mxfld) next = 0;
  Fld(f, qb::kFdINFLD) = next;
  if (next != 0) Fld(next, qb::kFdIPFLD) = f;
}

void PlaceField(int f, int ct, int kind, int lafld, int lsfld) {
  int64_t size = 0;
  int unit = 4;
  SizeAndUnit(kind, lafld, lsfld, size, unit);
  int64_t l = Tab(ct, qb::kTbILTAB);
  const int64_t r = std::llabs(l) % unit;
  if (r != 0) l = l >= 0 ? l + (unit - r) : l - (unit - r);
  Fld(f, qb::kFdIOFLD) = static_cast<int32_t>(std::llabs(l) / unit);
  if (l < 0 || size < 0) {
    l = -(std::llabs(l) + std::llabs(size));
    if (size < 0) ++Tab(ct, qb::kTbIVFLD);
  } else {
    l += size;
  }
  Tab(ct, qb::kTbILTAB) = static_cast<int32_t>(l);
}

}  // namespace

void QBTAB(int& IDTAB, std::string_view NAME, int INIST, std::string_view TEXT) {
  ++qb::Area().definitions;
  // A table's definition leaves the field slots as they are: the tail of
  // the used ones stays known.
  if (FieldSlotTail& tail = FieldTail(); tail.known && tail.definitions + 1 == qb::Area().definitions)
    tail.definitions = qb::Area().definitions;
  constexpr std::string_view R = "QBTAB ";
  if (!HaveCurrentDirectory(R)) return;
  const int d = qb::CurrentSlot();
  const bool param = SlotWord(Slot::kPMDIR, d) == JPARAM;
  const int mxtab = Dir(qb::kDcMXTAB);
  bool rangeReported = false;
  if (W(qb::kICHCK) == 5) {
    if (param) {
      int ierr = 0;
      QBICTB(AccessMode(d), IDTAB, ierr);
      CountError(ierr);
      rangeReported = ierr == QbCode(QbStatus::kDescTableOutOfRange);
    }
    if (INIST != JINIT && INIST != JNONE) DescError(R, QbStatus::kBadInitialState, {INIST, IDTAB});
  }
  bool anew = false;
  const SlotKind tables{QbStatus::kDescTableOutOfRange,
                        "NMTAB of IKTAB",
                        [](int t) { return Tab(t, qb::kTbICODE); },
                        [](int t) { return qb::TableIndex(t, qb::kTbNMTAB); },
                        qb::kTbICODE - 1,
                        qb::kTbNMTAB - 1,
                        qb::kTableWords};
  if (!PickSlot(R, tables, param, mxtab, rangeReported, NAME, IDTAB, anew)) return;
  const int current = Dir(qb::kDcIDTBC);
  if (current >= 1 && current <= mxtab) {
    const int64_t l = std::llabs(static_cast<int64_t>(Tab(current, qb::kTbILTAB)));
    int64_t n = (l - 1) / 4 + 2;
    if (n % 2 != 0) ++n;
    Dir(qb::kDcSZMIN) = Dir(qb::kDcSZMIN) == 6 ? static_cast<int32_t>(n)
                                               : std::min<int32_t>(Dir(qb::kDcSZMIN), static_cast<int32_t>(n));
  } else {
    Dir(qb::kDcSZMIN) = 6;
  }
  Dir(qb::kDcIDTBC) = IDTAB;
  // A new field is linked after the last field defined in this table, never
  // after one of another table.
  Dir(qb::kDcIDFLC) = 0;
  if (anew) {
    Tab(IDTAB, qb::kTbILTAB) = 20;
    Tab(IDTAB, qb::kTbINIST) = INIST;
    Tab(IDTAB, qb::kTbICODE) = JAPPL;
    PackInto(qb::TableIndex(IDTAB, qb::kTbNMTAB), 4, NAME);
  } else {
    if (Tab(IDTAB, qb::kTbINIST) != INIST) DescError(R, QbStatus::kBadInitialState, {INIST, IDTAB});
    if (Tab(IDTAB, qb::kTbICODE) != JAPPL)
      DescError(R, QbStatus::kTableValueChanged, {JAPPL, Tab(IDTAB, qb::kTbICODE), IDTAB}, "ICODE");
  }
  PackInto(qb::TableIndex(IDTAB, qb::kTbTXTAB), 18, TEXT);
  if (anew) {
    Rca(IDTAB, qb::kStIAFST) = JNOADR;
    Rca(IDTAB, qb::kStIALST) = JNOADR;
    Rca(IDTAB, qb::kStISKEY) = JNOADR;
    Rca(IDTAB, qb::kStIATBL) = JNOADR;
    Rca(IDTAB, qb::kStIATB2) = JNOADR;
  }
}

namespace {

// The checks of QBFLD's arguments that a checking level of 5 makes: the
// field and key table against the parameter directory, the kind, and the
// key block, array and text sizes that the kind needs or forbids. Says in
// REPORTED44 and RANGEREPORTED whether the directory check already
// reported a field before its table or a field out of range.
void CheckFieldArguments(std::string_view R, int d, bool param, bool keyed, int IDFLD, int KDFLD, int IKTAB, int LBLCK,
                         int LAFLD, int LSFLD, bool& reported44, bool& rangeReported) {
  if (param) {
    int ierr = 0;
    QBICFL(AccessMode(d), IDFLD, ierr);
    CountError(ierr);
    reported44 = ierr == QbCode(QbStatus::kFieldBeforeTable);
    rangeReported = ierr == QbCode(QbStatus::kDescFieldOutOfRange);
  }
  if (KDFLD < 101 || KDFLD > 127) DescError(R, QbStatus::kBadFieldKind, {KDFLD, IDFLD});
  if (keyed) {
    if (param) {
      int ierr = 0;
      QBICTB(AccessMode(d), IKTAB, ierr);
      CountError(ierr);
    }
    if (LBLCK < 2) DescError(R, QbStatus::kKeyBlockTooSmall, {LBLCK, IDFLD});
  } else {
    if (IKTAB != JNONE) DescError(R, QbStatus::kKeyTableNotNone, {IKTAB, IDFLD});
    if (LBLCK != JNONE) DescError(R, QbStatus::kKeyBlockNotNone, {LBLCK, IDFLD});
  }
  if (NeedsLAFLD(KDFLD)) {
    if (LAFLD < 1) DescError(R, QbStatus::kArraySizeTooSmall, {LAFLD, IDFLD});
  } else if (LAFLD != JNONE) {
    DescError(R, QbStatus::kArraySizeNotNone, {LAFLD, IDFLD});
  }
  if (KDFLD == JCKEY && (LSFLD < 1 || LSFLD > JMXCKY))
    DescError(R, QbStatus::kKeyTextSizeOutOfRange, {LSFLD, JMXCKY, IDFLD});
  if (NeedsLSFLD(KDFLD)) {
    if (LSFLD < 1) DescError(R, QbStatus::kTextSizeTooSmall, {LSFLD, IDFLD});
  } else if (LSFLD != JNONE) {
    DescError(R, QbStatus::kTextSizeNotNone, {LSFLD, IDFLD});
  }
}

// The key table of keyed field F: for a field defined before, the one it
// names (checked against NAME); for a new one, IKTAB as given (checked to
// be in range and free) or, where the caller left it 0 outside a parameter
// directory, the first free table. False when no table can be had.
bool KeyTableOfField(std::string_view R, int f, bool anew, bool param, int mxtab, std::string_view NAME, int& IKTAB) {
  if (!anew) {
    if (!param && IKTAB == 0) IKTAB = Fld(f, qb::kFdIKTAB);
    if (IKTAB >= 1 && IKTAB <= mxtab && !SameName(qb::TableIndex(IKTAB, qb::kTbNMTAB), NAME)) {
      DescError(R, QbStatus::kFieldValueChanged, {IKTAB, 0, f}, "NMTAB of IKTAB");
    }
  } else if (param || IKTAB != 0) {
    if (IKTAB < 1 || IKTAB > mxtab) {
      DescError(R, QbStatus::kDescTableOutOfRange, {IKTAB, mxtab});
      return false;
    }
    if (Tab(IKTAB, qb::kTbICODE) != 0) DescError(R, QbStatus::kTableAlreadyDefined, {IKTAB});
  } else {
    int chosen = 0;
    const NameKey key = KeyOf(NAME);
    // The table slots lie one after another in the area: when all of them
    // are there, they are searched in its words directly, the first free
    // one noted on the way.
    const std::span<const int32_t> slots =
        mxtab >= 1 ? qb::Words(qb::TableIndex(1, 1), int64_t{qb::kTableWords} * mxtab) : std::span<const int32_t>{};
    if (!slots.empty()) {
      int firstFree = 0;
      const int32_t* slot = slots.data();
      for (int t = 1; t <= mxtab; ++t, slot += qb::kTableWords) {
        if (slot[qb::kTbICODE - 1] == 0) {
          if (firstFree == 0) firstFree = t;
        } else if (key.length <= 16 && SameNameWords(slot + (qb::kTbNMTAB - 1), key)) {
          DescError(R, QbStatus::kFieldValueChanged, {t, 0, f}, "NMTAB of IKTAB");
          chosen = t;
          break;
        }
      }
      if (chosen == 0) chosen = firstFree;
    } else {
      for (int t = 1; t <= mxtab && chosen == 0; ++t) {
        if (Tab(t, qb::kTbICODE) != 0 && SameName(qb::TableIndex(t, qb::kTbNMTAB), key)) {
          DescError(R, QbStatus::kFieldValueChanged, {t, 0, f}, "NMTAB of IKTAB");
          chosen = t;
        }
      }
      for (int t = 1; t <= mxtab && chosen == 0; ++t) {
        if (Tab(t, qb::kTbICODE) == 0) chosen = t;
      }
    }
    if (chosen == 0) {
      DescError(R, QbStatus::kDescTableOutOfRange, {mxtab + 1, mxtab});
      return false;
    }
    IKTAB = chosen;
  }
  return true;
}

}  // namespace

void QBFLD(int& IDFLD, std::string_view NAME, int KDFLD, int& IKTAB, int LBLCK, int LAFLD, int LSFLD,
           std::string_view TEXT) {
  ++qb::Area().definitions;
  constexpr std::string_view R = "QBFLD ";
  if (!HaveCurrentDirectory(R)) return;
  const int d = qb::CurrentSlot();
  const bool param = SlotWord(Slot::kPMDIR, d) == JPARAM;
  const int mxtab = Dir(qb::kDcMXTAB);
  const int mxfld = Dir(qb::kDcMXFLD);
  const bool keyed = IsKeyKind(KDFLD) || IsDynamicKind(KDFLD);
  bool reported44 = false;
  bool rangeReported = false;
  if (W(qb::kICHCK) == 5)
    CheckFieldArguments(R, d, param, keyed, IDFLD, KDFLD, IKTAB, LBLCK, LAFLD, LSFLD, reported44, rangeReported);
  const int ct = Dir(qb::kDcIDTBC);
  if (ct < 1 || ct > mxtab) {
    if (!reported44) DescError(R, QbStatus::kFieldBeforeTable, {});
    return;
  }
  bool anew = false;
  const SlotKind fields{QbStatus::kDescFieldOutOfRange,
                        "NMFLD of IDFLD",
                        [](int f) { return Fld(f, qb::kFdKDFLD); },
                        [](int f) { return qb::FieldIndex(f, qb::kFdNMFLD); },
                        qb::kFdKDFLD - 1,
                        qb::kFdNMFLD - 1,
                        qb::kFieldWords};
  if (!PickSlot(R, fields, param, mxfld, rangeReported, NAME, IDFLD, anew, &FieldTail())) return;
  const int f = IDFLD;
  // A slot taken anew enters the kept names as it is left, whichever way
  // the definition ends.
  struct Taken {
    int f;
    bool anew;
    ~Taken() {
      if (anew) NoteFieldTaken(f);
    }
  } taken{f, anew};
  if (Tab(ct, qb::kTbIFFLD) == 0) Tab(ct, qb::kTbIFFLD) = f;
  if (!anew) {
    if (Fld(f, qb::kFdKDFLD) != KDFLD)
      DescError(R, QbStatus::kFieldValueChanged, {KDFLD, Fld(f, qb::kFdKDFLD), f}, "KDFLD");
  } else {
    Fld(f, qb::kFdKDFLD) = KDFLD;
    const int p = Dir(qb::kDcIDFLC);
    LinkField(f, ct, p >= 1 && p <= mxfld && p != f ? p : 0);
  }
  Dir(qb::kDcIDFLC) = f;
  if (!anew) {
    if (Fld(f, qb::kFdIDTBF) != ct) DescError(R, QbStatus::kFieldValueChanged, {ct, Fld(f, qb::kFdIDTBF), f}, "IDTBC");
    if (Fld(f, qb::kFdLAFLD) != LAFLD)
      DescError(R, QbStatus::kFieldValueChanged, {LAFLD, Fld(f, qb::kFdLAFLD), f}, "LAFLD");
    if (Fld(f, qb::kFdLSFLD) != LSFLD)
      DescError(R, QbStatus::kFieldValueChanged, {LSFLD, Fld(f, qb::kFdLSFLD), f}, "LSFLD");
  } else {
    Fld(f, qb::kFdIDTBF) = ct;
    Fld(f, qb::kFdLAFLD) = LAFLD;
    Fld(f, qb::kFdLSFLD) = LSFLD;
  }
  if (keyed && !KeyTableOfField(R, f, anew, param, mxtab, NAME, IKTAB)) return;
  if (!anew) {
    if (Fld(f, qb::kFdIKTAB) != IKTAB)
      DescError(R, QbStatus::kFieldValueChanged, {IKTAB, Fld(f, qb::kFdIKTAB), f}, "IKTAB");
    if (Fld(f, qb::kFdLBLCK) != LBLCK)
      DescError(R, QbStatus::kFieldValueChanged, {LBLCK, Fld(f, qb::kFdLBLCK), f}, "LBLCK");
    return;
  }
  Fld(f, qb::kFdIKTAB) = IKTAB;
  Fld(f, qb::kFdLBLCK) = LBLCK;
  PackInto(qb::FieldIndex(f, qb::kFdNMFLD), 4, NAME);
  PackInto(qb::FieldIndex(f, qb::kFdTXFLD), 18, TEXT);
  PlaceField(f, ct, KDFLD, LAFLD, LSFLD);
  if (IsKeyKind(KDFLD) && ++Tab(ct, qb::kTbNOKEY) == 1) Tab(ct, qb::kTbIFKEY) = f;
  if (keyed) DefineKeyTable(IKTAB, f, KDFLD, NAME);
}

void QBFLDY(int& IDFLD, std::string_view NAME, int KIND, std::string_view TEXT) {
  IDFLD = 0;
  int iktab = JNONE;
  QBFLD(IDFLD, NAME, JIARF, iktab, JNONE, 6, JNONE, TEXT);
  if (IDFLD == 0) return;
  int unit = 0;
  int iddir = 0;
  const int d = qb::CurrentSlot();
  unit = SlotWord(Slot::kUNDIR, d);
  iddir = SlotWord(Slot::kIDDIR, d);
  State().dynamicKinds[{unit, iddir, IDFLD}] = KIND;
}

int QbDynamicKind(int IDFLD) {
  if (!qb::Initialised() || qb::CurrentSlot() < 1) return 0;
  const int d = qb::CurrentSlot();
  const auto it = State().dynamicKinds.find({SlotWord(Slot::kUNDIR, d), SlotWord(Slot::kIDDIR, d), IDFLD});
  return it == State().dynamicKinds.end() ? 0 : it->second;
}

int QbTextKeyLength(int IDFLD) {
  if (!qb::Initialised() || qb::CurrentSlot() < 1 || IDFLD < 1 || IDFLD > Dir(qb::kDcMXFLD)) return 0;
  return Fld(IDFLD, qb::kFdKDFLD) == JCKEY ? Fld(IDFLD, qb::kFdLSFLD) : 0;
}

std::vector<int> QbDynamicKinds() {
  std::vector<int> kinds;
  if (!qb::Initialised() || qb::CurrentSlot() < 1) return kinds;
  const int d = qb::CurrentSlot();
  const int unit = SlotWord(Slot::kUNDIR, d), iddir = SlotWord(Slot::kIDDIR, d);
  kinds.assign(static_cast<size_t>(std::max(Dir(qb::kDcMXFLD), 0)) + 1, 0);
  const auto& all = State().dynamicKinds;
  for (auto it = all.lower_bound({unit, iddir, 0}); it != all.end(); ++it) {
    const auto [u, dir, f] = it->first;
    if (u != unit || dir != iddir) break;
    if (f >= 0 && static_cast<size_t>(f) < kinds.size()) kinds[static_cast<size_t>(f)] = it->second;
  }
  return kinds;
}

void QbResetSchema() { State().dynamicKinds.clear(); }

}  // namespace korvel
