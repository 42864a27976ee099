// The field identifiers are resolved at every call: the routines serve the
// common-data directory and every body directory, and a lookup in the
// registry as it stands (which keeps its answers only while the registry
// and the current directory are unchanged) is the one way that never
// applies one directory's identifiers to another.
#include "envfat/funtab.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

constexpr int kMaxTabulated = 201;

struct FieldId {
  int idtab = 0;
  int idfld = 0;
  bool ok = false;
};

FieldId Resolve(std::string_view name) {
  FieldId f;
  int kind = 0;
  int ierr = 0;
  QBGTID(name, f.idtab, f.idfld, kind, ierr);
  f.ok = ierr == 0;
  return f;
}

// "FUN.NAM" -> "FUN.TYP".
FieldId ResolveType(std::string_view field) {
  return Resolve(std::string(field.substr(0, std::min<size_t>(4, field.size()))) + "TYP");
}

bool IsBlank(std::string_view text) { return PaddedLength(text) == 0; }

// The name field FIELD and its type field. The function table's, whose
// lists the dialogs fill at every command, are looked up together as one
// constant list (the registry gives its answer again while the registry
// and the current directory stand as they were); past a name not found,
// and for any other field, each is looked up alone.
std::pair<FieldId, FieldId> ResolveKeyAndType(std::string_view FIELD) {
  static constexpr std::array<std::string_view, 2> kFunction{"FUN.NAM", "FUN.TYP"};
  if (FIELD != kFunction[0]) return {Resolve(FIELD), ResolveType(FIELD)};
  std::array<std::array<int32_t, 3>, kFunction.size()> triples{};
  const size_t found = QbResolveConstantNames(kFunction, triples);
  if (found == 0) return {Resolve(FIELD), ResolveType(FIELD)};
  const FieldId key{triples[0][0], triples[0][1], true};
  return {key, found == 2 ? FieldId{triples[1][0], triples[1][1], true} : ResolveType(FIELD)};
}

// The row whose character key equals NAME, JNOADR when none. The key is
// passed at the longest key length so that it covers the field's.
int FindByName(const FieldId& key, std::string_view name) {
  int pos = 0;
  int iarec = JNOADR;
  QBKCH1(key.idtab, key.idfld, Chars<JMXCKY>(name), pos, iarec);
  return iarec;
}

bool TypeMatches(std::string_view type, std::string_view filter) {
  const std::string_view f = PaddedTrim(filter);
  return type.size() >= f.size() && type.substr(0, f.size()) == f;
}

std::string ReadType(const FieldId& type, int iarec, int length) {
  std::string text(static_cast<size_t>(length), ' ');
  int nch = 0;
  QBFC1(JGET, type.idtab, iarec, type.idfld, std::span<char>(text), nch);
  return text;
}

// Sort key of a name in its field of LEN characters: a name that ends in
// digits before the field's end gets the number right-justified to the
// field's end, without leading zeros.
std::string JustifiedKey(std::string_view name) {
  const size_t len = name.size();
  const size_t last = PaddedLength(name);
  if (last == 0 || last >= len) return std::string(name);
  size_t first = last;
  while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') --first;
  if (first == last) return std::string(name);
  std::string digits(name.substr(first, last - first));
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  std::string key(name.substr(0, first));
  key.resize(len - digits.size(), ' ');
  return key + digits;
}

struct FunIds {
  FieldId nam, typ, txt, scl, par, frq, amp;
};

// The function table's fields, looked up together: the registry gives its
// answer for the list again while the registry and the current directory
// stand as they were. Past a name not found each is looked up alone, as
// single look-ups would find them.
FunIds ResolveFun() {
  static constexpr std::array<std::string_view, 7> kNames{"FUN.NAM", "FUN.TYP", "FUN.TXT", "FUN.SCL",
                                                          "FUN.PAR", "FUN.FRQ", "FUN.AMP"};
  std::array<std::array<int32_t, 3>, kNames.size()> triples{};
  const size_t found = QbResolveConstantNames(kNames, triples);
  std::array<FieldId, kNames.size()> ids{};
  for (size_t i = 0; i < found; ++i) ids[i] = {triples[i][0], triples[i][1], true};
  for (size_t i = found + 1; i < kNames.size(); ++i) ids[i] = Resolve(kNames[i]);
  return {ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6]};
}

int Count(const FieldId& f, int iarec) {
  int n = 0;
  DEDYLA(f.idtab, iarec, f.idfld, n);
  return n;
}

// Stores N values: appended to an empty array, in place of the values of
// one that holds some.
// The values are copied (the array routine takes a changeable span): a
// function of the usual length in a room on the stack, a longer one in one
// made for it.
void StoreTabulated(const FieldId& f, int iarec, int n, std::span<const float> values) {
  const size_t size = std::min<size_t>(values.size(), std::max(n, 0));
  std::array<float, kMaxTabulated> room;
  std::vector<float> longer;
  std::span<float> copy(room.data(), size);
  if (size > room.size()) {
    longer.resize(size);
    copy = std::span<float>(longer);
  }
  std::copy_n(values.begin(), size, copy.begin());
  int count = static_cast<int>(size);
  DEDYAR(Count(f, iarec) == 0 ? JPUT : 5, f.idtab, iarec, f.idfld, 1, count, copy);
}

// The rows of a table in key order with their keys and types, as the lists
// by type read them, kept for the few tables listed last. They are kept
// true by the database's notes of what it wrote: while nothing was written
// they stand as read; after writes only the records noted as written are
// read again and put back in key order, their places checked against the
// table's index (any doubt, and everything is read again). The dialogs
// fill a list of a table at every command of a command file, the table
// growing by a record a command: reading every row each time would make a
// long command file's cost grow with the square of its length.
struct TypedRows {
  TypedRows() : kept(), records(), keys(), types() {}
  bool valid = false;
  QbKept kept;  // what the rows rest on: the table's records
  uint64_t used = 0;
  int unit = 0, dir = 0, slot = 0, idtab = 0, idfld = 0, typeTab = 0, typeFld = 0;
  std::vector<int> records;
  std::vector<std::array<char, 80>> keys;
  std::vector<std::array<char, 72>> types;
  std::vector<int> byAddress;  // the records, sorted
  // The records (in key order) whose type begins with each filter a list
  // asked for, kept while no row of such a type is written, made or
  // deleted: a list by type then walks its own rows only.
  struct Matching {
    std::string filter;
    std::vector<int> records;
  };
  mutable std::vector<Matching> matching;
};

// Whether type T begins with FILTER, as a list by type compares them.
bool Begins(std::string_view filter, const std::array<char, 72>& t) {
  return filter.size() <= t.size() && (filter.empty() || t[0] == filter[0]) &&
         std::string_view(t.data(), filter.size()) == filter;
}

// The filters whose lists a row of type T changes are forgotten.
void Touched(const TypedRows& r, const std::array<char, 72>& t) {
  std::erase_if(r.matching, [&t](const TypedRows::Matching& m) { return Begins(m.filter, t); });
}

// The records of R whose type begins with FILTER, in key order.
const std::vector<int>& MatchingRecords(const TypedRows& r, std::string_view filter) {
  for (const TypedRows::Matching& m : r.matching) {
    if (m.filter == filter) return m.records;
  }
  // A few filters a table: the lists of one dialog.
  if (r.matching.size() >= 8) r.matching.clear();
  TypedRows::Matching& m = r.matching.emplace_back();
  m.filter = filter;
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    if (Begins(filter, r.types[i])) m.records.push_back(r.records[i]);
  }
  return m.records;
}
// A row read again after a write, before it is put in its place.
struct WrittenRow {
  int iarec;
  std::array<char, 80> key;
  std::array<char, 72> type;
};
// The rooms a bringing up to date works in, kept from one to the next: a
// list is brought up to date at every command.
struct CatchUpRooms {
  std::vector<int> written, held, same;
  std::vector<size_t> gone, again;
  std::vector<WrittenRow> made;
};
struct KeptRows {
  KeptRows() : tables() {}
  uint64_t clock = 0;
  std::array<TypedRows, 6> tables;
  CatchUpRooms rooms;
};
KeptRows& Kept() { return ModuleState<KeptRows, Lifetime::Program, ResetLayer::Database>::Get(); }

// The record's key (80 characters) and type (72), as a list reads them.
void ReadRow(const FieldId& key, const FieldId& type, int iarec, std::array<char, 80>& name,
             std::array<char, 72>& text) {
  std::fill(name.begin(), name.end(), ' ');
  std::fill(text.begin(), text.end(), ' ');
  int nch = 0;
  QBFC1(JGET, key.idtab, iarec, key.idfld, std::span<char>(name), nch);
  QBFC1(JGET, type.idtab, iarec, type.idfld, std::span<char>(text), nch);
}

void ReadAll(TypedRows& r, const FieldId& key, const FieldId& type) {
  const QbKept::Reading reading(r.kept);
  r.kept.OnTable(key.idtab);
  r.records.clear();
  r.keys.clear();
  r.types.clear();
  r.matching.clear();
  int rows = 0;
  QBNREC(key.idtab, rows);
  for (int i = 1; i <= rows; ++i) {
    int iarec = JNOADR;
    QBADIX(key.idtab, key.idfld, JNONE, i, iarec);
    r.records.push_back(iarec);
    ReadRow(key, type, iarec, r.keys.emplace_back(), r.types.emplace_back());
  }
  r.byAddress = r.records;
  std::sort(r.byAddress.begin(), r.byAddress.end());
}

// Keys compared as the index orders them, character by character as
// unsigned bytes (memcmp's order).
bool KeyLess(const std::array<char, 80>& a, const std::array<char, 80>& b) {
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// Brings R up to date with the records written since it was read; false
// when that cannot be done with certainty (R must then be read anew).
bool ReadWritten(TypedRows& r, const FieldId& key, const FieldId& type, CatchUpRooms& rooms) {
  std::vector<int>& written = rooms.written;
  if (!r.kept.Written(written)) return false;
  if (written.empty()) return true;
  // Many written records: reading the table again costs as much.
  if (written.size() > 64 + r.records.size() / 8) return false;
  // The places of the rows written (a command writes a few: each is looked
  // for in the rows, rather than every row in what was written).
  constexpr std::size_t kFew = 8;
  const auto placesOf = [&](const std::vector<int>& addresses, std::vector<size_t>& places) {
    // Most records written are new to the table, or of another table:
    // only those it holds are looked for among its rows.
    std::vector<int>& held = rooms.held;
    held.clear();
    for (const int iarec : addresses) {
      if (std::binary_search(r.byAddress.begin(), r.byAddress.end(), iarec)) held.push_back(iarec);
    }
    places.clear();
    if (held.size() <= kFew) {
      // Looked for from the last row: a table grows by records made after
      // the others, and it is mostly the one made last (whose successor is
      // made) that is written again.
      for (const int iarec : held) {
        const auto at = std::find(r.records.rbegin(), r.records.rend(), iarec);
        if (at != r.records.rend()) places.push_back(static_cast<size_t>(r.records.rend() - at) - 1);
      }
      std::sort(places.begin(), places.end());
    } else {
      std::sort(held.begin(), held.end());
      for (size_t i = 0; i < r.records.size(); ++i) {
        if (std::binary_search(held.begin(), held.end(), r.records[i])) places.push_back(i);
      }
    }
  };
  // The rows written go (the rows before the first of them stay as they
  // are).
  std::vector<size_t>& gone = rooms.gone;
  placesOf(written, gone);
  // A row written whose key and type read as they are kept stays where it
  // is: the one made last is written again when its successor is made, its
  // key and type unchanged.
  std::vector<int>& same = rooms.same;
  same.clear();
  std::erase_if(gone, [&](size_t i) {
    const int iarec = r.records[i];
    if (!QbIsRecordOf(iarec, key.idtab)) return false;
    WrittenRow row;
    ReadRow(key, type, iarec, row.key, row.type);
    if (row.key != r.keys[i] || row.type != r.types[i]) return false;
    same.push_back(iarec);
    return true;
  });
  std::sort(same.begin(), same.end());
  if (!gone.empty()) {
    for (const size_t i : gone) {
      const auto at = std::lower_bound(r.byAddress.begin(), r.byAddress.end(), r.records[i]);
      if (at != r.byAddress.end() && *at == r.records[i]) r.byAddress.erase(at);
    }
    size_t kept = gone.front(), next = 0;
    for (size_t i = gone.front(); i < r.records.size(); ++i) {
      if (next < gone.size() && gone[next] == i) {
        Touched(r, r.types[i]);
        ++next;
        continue;
      }
      r.records[kept] = r.records[i];
      r.keys[kept] = r.keys[i];
      r.types[kept] = r.types[i];
      ++kept;
    }
    r.records.resize(kept);
    r.keys.resize(kept);
    r.types.resize(kept);
  }
  std::vector<WrittenRow>& made = rooms.made;
  made.clear();
  for (const int iarec : written) {
    if (std::binary_search(same.begin(), same.end(), iarec) || !QbIsRecordOf(iarec, key.idtab)) continue;
    WrittenRow& row = made.emplace_back();
    row.iarec = iarec;
    ReadRow(key, type, iarec, row.key, row.type);
  }
  if (made.size() > 1) {
    std::stable_sort(made.begin(), made.end(),
                     [](const WrittenRow& a, const WrittenRow& b) { return KeyLess(a.key, b.key); });
  }
  // The places the rows read again are put in (a later one put before an
  // earlier moves it on).
  std::vector<size_t>& again = rooms.again;
  again.clear();
  for (const WrittenRow& row : made) {
    Touched(r, row.type);
    r.byAddress.insert(std::upper_bound(r.byAddress.begin(), r.byAddress.end(), row.iarec), row.iarec);
    const auto at = std::upper_bound(r.keys.begin(), r.keys.end(), row.key, KeyLess) - r.keys.begin();
    for (size_t& p : again) p += p >= static_cast<size_t>(at) ? 1 : 0;
    again.push_back(static_cast<size_t>(at));
    r.records.insert(r.records.begin() + at, row.iarec);
    r.keys.insert(r.keys.begin() + at, row.key);
    r.types.insert(r.types.begin() + at, row.type);
  }
  // The rows not written keep their order in the index; each row read
  // again must stand where the index has it, and the count must agree.
  int rows = 0;
  QBNREC(key.idtab, rows);
  if (rows != static_cast<int>(r.records.size())) return false;
  if (made.empty()) return true;
  std::sort(again.begin(), again.end());
  for (const size_t i : again) {
    int iarec = JNOADR;
    QBADIX(key.idtab, key.idfld, JNONE, static_cast<int>(i) + 1, iarec);
    if (iarec != r.records[i]) return false;
  }
  return true;
}

// The rows of the table in key order with their types: those kept, brought
// up to date, or read and kept. The reads made here are not counted: the
// list counts the accesses of the reads it stands for, whichever of these
// ways gave the rows (the model file keeps the counts).
const TypedRows& ReadRows(const FieldId& key, const FieldId& type) {
  const QbKept::Uncounted keyCounts(key.idtab);
  const QbKept::Uncounted typeCounts(type.idtab);
  KeptRows& kept = Kept();
  int unit = 0, dir = 0;
  QBCURD(unit, dir);
  const int slot = QbCurrentSlot();
  TypedRows* r = nullptr;
  for (TypedRows& t : kept.tables) {
    if (t.valid && t.unit == unit && t.dir == dir && t.slot == slot && t.idtab == key.idtab && t.idfld == key.idfld &&
        t.typeTab == type.idtab && t.typeFld == type.idfld) {
      r = &t;
      break;
    }
  }
  r = r != nullptr ? r : &*std::min_element(kept.tables.begin(), kept.tables.end(), [](const auto& a, const auto& b) {
    return a.used < b.used;
  });
  r->used = ++kept.clock;
  // Only fixed text keys and types are kept: every change of theirs is a
  // change of their record's words.
  const int typeKind = QbFieldKind(type.idfld);
  const bool keepable = slot >= 1 && QbFieldKind(key.idfld) == JCKEY && (typeKind == JCVAF || typeKind == JCVAV);
  const bool same = r->valid && r->unit == unit && r->dir == dir && r->slot == slot && r->idtab == key.idtab &&
                    r->idfld == key.idfld && r->typeTab == type.idtab && r->typeFld == type.idfld;
  if (!same || !keepable || !ReadWritten(*r, key, type, kept.rooms)) {
    r->valid = false;
    ReadAll(*r, key, type);
    r->unit = unit;
    r->dir = dir;
    r->slot = slot;
    r->idtab = key.idtab;
    r->idfld = key.idfld;
    r->typeTab = type.idtab;
    r->typeFld = type.idfld;
  }
  // Brought up to date, the rows hold from now; read anew, from the start
  // of their reading (a record of the table written meanwhile is read
  // again next time).
  r->kept.Caught();
  r->valid = keepable && r->kept.kept();
  return *r;
}

}  // namespace

bool ZUEXIS(std::string_view FIELD, std::string_view TYPE, std::string_view NAME) {
  const FieldId key = Resolve(FIELD);
  if (!key.ok) return false;
  const bool byType = !IsBlank(TYPE);
  const FieldId type = byType ? ResolveType(FIELD) : FieldId{};
  if (byType && !type.ok) return false;
  const std::string_view filter = TYPE.substr(0, std::min<size_t>(TYPE.size(), 16));
  if (!IsBlank(NAME)) {
    const int iarec = FindByName(key, NAME);
    if (iarec == JNOADR) return false;
    return !byType || TypeMatches(ReadType(type, iarec, 16), filter);
  }
  int n = 0;
  QBNREC(key.idtab, n);
  if (!byType) return n > 0;
  for (int i = 1; i <= n; ++i) {
    int iarec = JNOADR;
    QBADIX(key.idtab, key.idfld, JNONE, i, iarec);
    if (TypeMatches(ReadType(type, iarec, 16), filter)) return true;
  }
  return false;
}

namespace {

// The names of the rows of TYPE (rows TYPED, or every row of the key's
// table when the type is blank), as ZUFLNA gives them.
void ListByType(const FieldId& key, const FieldId& type, const TypedRows* typed, std::string_view FIELD,
                std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN) {
  // The filter's text, as a row's type (72 characters) must begin with it.
  const std::string_view filter = PaddedTrim(TYPE);
  const auto begins = [&filter](const std::array<char, 72>& t) { return Begins(filter, t); };
  int rows = 0;
  if (typed != nullptr) {
    rows = static_cast<int>(typed->records.size());
  } else {
    QBNREC(key.idtab, rows);
  }
  // A list by type counts one read of the type of every row it looks at,
  // as the reading of each row's type from its record does: the table's
  // access count (kept in the model file) stays the same however the rows
  // were got.
  int looked = -1;
  const auto countTypeReads = [&](int n) {
    looked = n;
    if (typed != nullptr) QbKept::CountCalls(type.idtab, n);
  };
  const auto put = [&](int iarec) {
    std::span<char> element = NAMES.subspan(static_cast<size_t>(N - 1) * LEN, static_cast<size_t>(LEN));
    std::fill(element.begin(), element.end(), ' ');
    int nch = 0;
    QBFC1(JGET, key.idtab, iarec, key.idfld, element, nch);
  };
  // The rows of the type, when they fit: the rows of other types are only
  // looked at (and counted).
  const std::vector<int>* matching = typed != nullptr ? &MatchingRecords(*typed, filter) : nullptr;
  if (matching != nullptr && matching->size() <= static_cast<size_t>(std::max(MAXN, 0))) {
    for (const int iarec : *matching) {
      ++N;
      put(iarec);
    }
    rows = 0;
  }
  for (int i = 1; i <= rows; ++i) {
    int iarec = JNOADR;
    if (typed != nullptr) {
      iarec = typed->records[static_cast<size_t>(i - 1)];
      if (!begins(typed->types[static_cast<size_t>(i - 1)])) continue;
    } else {
      QBADIX(key.idtab, key.idfld, JNONE, i, iarec);
    }
    ++N;
    if (N > MAXN) {
      // The rows looked at so far, the last one included.
      countTypeReads(i);
      MSGPUT("Number of names in field $$$$$$$ is greater");
      MSGCHR(FIELD);
      MSGPUT("than declared array in the application");
      MSGPUT("S/R ZUFLNA: NTXT= $$$$ , MTXT= $$$$ ");
      MSGINT(N);
      MSGINT(MAXN);
      MSGUSE(2);
      N = MAXN;
      break;
    }
    put(iarec);
  }
  if (looked < 0) countTypeReads(typed != nullptr ? static_cast<int>(typed->records.size()) : rows);
  if (PaddedTrim(FIELD) == "FUN.NAM" && PaddedTrim(TYPE) == "WAV-SPC") ZUJUST(N, NAMES, LEN);
}

}  // namespace

void ZUFLNA(std::string_view FIELD, std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN) {
  N = 0;
  const auto [key, type] = ResolveKeyAndType(FIELD);
  const bool byType = !IsBlank(TYPE);
  if (!key.ok || (byType && !type.ok)) return;
  ListByType(key, type, byType ? &ReadRows(key, type) : nullptr, FIELD, TYPE, MAXN, N, NAMES, LEN);
}

ZuTypedNames::ZuTypedNames(std::string_view FIELD) : field_(FIELD) {
  const FieldId key = Resolve(FIELD);
  const FieldId type = ResolveType(FIELD);
  keyTab_ = key.idtab;
  keyFld_ = key.idfld;
  keyOk_ = key.ok;
  typeTab_ = type.idtab;
  typeFld_ = type.idfld;
  typeOk_ = type.ok;
}

void ZuTypedNames::List(std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN) {
  N = 0;
  const FieldId key{keyTab_, keyFld_, keyOk_}, type{typeTab_, typeFld_, typeOk_};
  const bool byType = !IsBlank(TYPE);
  if (!key.ok || (byType && !type.ok)) return;
  if (byType && rows_ == nullptr) rows_ = &ReadRows(key, type);
  ListByType(key, type, byType ? static_cast<const TypedRows*>(rows_) : nullptr, field_, TYPE, MAXN, N, NAMES, LEN);
}

void ZUJUST(int N, std::span<char> NAMES, int LEN) {
  // One name or none: nothing to reorder.
  if (N < 2) return;
  const size_t len = static_cast<size_t>(LEN);
  std::vector<std::string> names;
  std::vector<std::string> keys;
  for (int i = 0; i < N; ++i) {
    names.emplace_back(NAMES.data() + static_cast<size_t>(i) * len, len);
    keys.push_back(JustifiedKey(names.back()));
  }
  // The exchange sort of the original ordering: equal keys may change
  // places, exactly as they always did.
  for (int i = 1; i < N; ++i) {
    for (int j = 0; j < i; ++j) {
      if (keys[static_cast<size_t>(i)] < keys[static_cast<size_t>(j)]) {
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        std::swap(names[static_cast<size_t>(i)], names[static_cast<size_t>(j)]);
      }
    }
  }
  for (int i = 0; i < N; ++i) std::copy_n(names[static_cast<size_t>(i)].data(), len, NAMES.data() + i * len);
}

namespace {

// The type (16 characters), the text (three lines of 72) and the two
// scales of row IAREC written in one go (QbPutWords), as the three field
// calls of ZUAFUN write them: only for fields defined as the table defines
// them, where those calls check and report nothing (a text as long as its
// field, every line and scale given). False, with nothing done, otherwise:
// the caller then makes the calls.
bool PutControl(const FunIds& f, int iarec, std::span<const char> TYP, std::span<const char> TXT,
                std::span<const int32_t> SCL) {
  constexpr int kType = 16, kLine = 72, kLines = 3, kScales = 2;
  if (TYP.size() != kType || TXT.size() != size_t{kLine} * kLines || SCL.size() < kScales) return false;
  if (f.typ.idtab != f.nam.idtab || f.txt.idtab != f.nam.idtab || f.scl.idtab != f.nam.idtab) return false;
  int length = 0, dimension = 0;
  if (QbFieldDefinition(f.typ.idfld, length, dimension) != JCVAF || length != kType) return false;
  if (QbFieldDefinition(f.txt.idfld, length, dimension) != JCAFF || length != kLine || dimension != kLines)
    return false;
  if (QbFieldDefinition(f.scl.idfld, length, dimension) != JIARF || dimension != kScales) return false;
  std::array<int32_t, kType / 4> type;            // filled by PackText
  std::array<int32_t, kLine / 4 * kLines> lines;  // filled by PackText
  qb::PackText(type, std::string_view(TYP.data(), TYP.size()));
  for (size_t k = 0; k < kLines; ++k) {
    qb::PackText(std::span(lines).subspan(k * (kLine / 4), kLine / 4), std::string_view(TXT.data() + k * kLine, kLine));
  }
  const FieldWords fields[] = {{f.typ.idfld, type}, {f.txt.idfld, lines, kLine / 4}, {f.scl.idfld, SCL.first(kScales)}};
  return QbPutWords(f.nam.idtab, iarec, fields);
}

}  // namespace

void ZUAFUN(std::string_view OPER, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<int32_t> SCL, int& NPAR, std::span<float> PAR, int& STATUS) {
  STATUS = 0;
  const bool put = PaddedTrim(OPER) == "PUT";
  const FunIds f = ResolveFun();
  if (!f.nam.ok) {
    STATUS = -1;
    NPAR = 0;
    return;
  }
  int iarec = FindByName(f.nam, NAME);
  if (iarec == JNOADR && !put) {
    MSGPUT("Function named $$$$$$$$ does not exist");
    MSGCHR(NAME);
    MSGPUT("No function control data return");
    MSGUSE(2);
    NPAR = 0;
    STATUS = -1;
    return;
  }
  if (iarec == JNOADR) {
    const std::array<int32_t, 1> sizes{std::max(NPAR, 0)};
    const std::array<int32_t, 1> fields{f.par.idfld};
    int status = 0;
    QBNEWV(f.nam.idtab, 1, sizes, fields, iarec, status);
    if (status != 0) {
      STATUS = status;
      return;
    }
    Chars<8> name(NAME);
    int nch = 8;
    QBFC1(JPUT, f.nam.idtab, iarec, f.nam.idfld, name.span(), nch);
  }
  const int op = put ? JPUT : JGET;
  int nval = 0;
  if (!put || !PutControl(f, iarec, TYP, TXT, SCL)) {
    const int line = static_cast<int>(TXT.size() / 3);
    int nch = std::min<int>(16, static_cast<int>(TYP.size()));
    QBFC1(op, f.typ.idtab, iarec, f.typ.idfld, TYP, nch);
    nval = 3;
    nch = std::min(72, line);
    QBFCA1(op, f.txt.idtab, iarec, f.txt.idfld, TXT, 3, nval, nch, line);
    nval = 2;
    QBFIA1(op, f.scl.idtab, iarec, f.scl.idfld, SCL, 2, nval);
  }
  // A stored row has room for the parameters it holds; more are not
  // written (the database refuses them as a fatal error).
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(f.par.idtab, iarec, f.par.idfld, na, namax, ns, nsmax);
  const int room = std::min({std::max(NPAR, 0), static_cast<int>(PAR.size()), put ? std::max(na, 0) : NPAR});
  nval = room;
  QBFRA1(op, f.par.idtab, iarec, f.par.idfld, PAR, room, nval);
  NPAR = std::min(room, put ? room : nval);
}

void ZUGFUA(std::string_view NAME, int& N, std::span<float> FRQ, std::span<float> AMP, int& STATUS) {
  STATUS = 0;
  const FunIds f = ResolveFun();
  const int iarec = f.nam.ok ? FindByName(f.nam, NAME) : JNOADR;
  if (iarec == JNOADR) {
    STATUS = -1;
    return;
  }
  N = 0;
  if (Count(f.frq, iarec) > 0) {
    N = std::min<int>(kMaxTabulated, static_cast<int>(FRQ.size()));
    DEDYAR(JGET, f.frq.idtab, iarec, f.frq.idfld, 1, N, FRQ);
  }
  if (Count(f.amp, iarec) > 0) {
    int m = std::min<int>(kMaxTabulated, static_cast<int>(AMP.size()));
    DEDYAR(JGET, f.amp.idtab, iarec, f.amp.idfld, 1, m, AMP);
  }
}

int ZuFunctionRecord(std::string_view NAME) {
  const FieldId key = Resolve("FUN.NAM");
  return key.ok ? FindByName(key, NAME) : JNOADR;
}

void ZUPFUA(std::string_view NAME, int N, std::span<const float> FRQ, std::span<const float> AMP, int& STATUS) {
  STATUS = 0;
  const FunIds f = ResolveFun();
  const int iarec = f.nam.ok ? FindByName(f.nam, NAME) : JNOADR;
  if (iarec == JNOADR) {
    STATUS = -1;
    return;
  }
  StoreTabulated(f.frq, iarec, N, FRQ);
  StoreTabulated(f.amp, iarec, N, AMP);
}

}  // namespace korvel
