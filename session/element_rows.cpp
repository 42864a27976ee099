// The element rows are read with the database's in-place gather, which
// counts nothing and touches each page as the accessors would; what it
// read is kept as an answer resting on the element table (and, for the
// S-N curve names, on the check-position table) of the directory it was
// read in.
#include "session/element_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/packing.h"
#include "modeldir/records.h"
#include "qb/src/gather.h"
#include "qb/src/kept.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

constexpr int kMaterialWords = 2, kCurveWords = 4;

struct ElementRowsState {
  ElementRowsState()
      : rows(), kept(), directory(0), curves(), curvesKept(), curvesTable(0), marks(), marksHeld(false) {}
  KvElementRows rows;
  QbKept kept;
  int directory;
  KvElementCurveNames curves;
  QbKept curvesKept;
  int curvesTable;
  KvElementMarks marks;
  bool marksHeld = false;  // the marks are those of the rows
};

ElementRowsState& State() { return ModuleState<ElementRowsState, Lifetime::Program, ResetLayer::Database>::Get(); }

int CurrentDirectory() {
  int d = 0;
  RSCURD(d);
  return d;
}

template <std::size_t N>
std::array<char, N> Text(const int32_t* words) {
  std::array<char, N> t{};
  WRDCHR(t, std::span<const int32_t>(words, (N + 3) / 4), static_cast<int>((N + 3) / 4));
  return t;
}

// The first names of one text column, each kept once in NAMES (after
// those it holds already) and found again by its words: as the name found
// last (a run of records of one name), among a few names by looking at
// each, among more through a map.
template <std::size_t N>
class NamePlaces {
 public:
  static constexpr std::size_t kWords = (N + 3) / 4;
  explicit NamePlaces(std::vector<std::array<char, N>>& names)
      : names_(names), first_(static_cast<int32_t>(names.size())) {}
  // The place in NAMES of the name of WORDS (of a field of LENGTH
  // characters or entries: blanks when it is empty).
  int32_t Place(int32_t length, const int32_t* words) {
    Key key;
    if (length >= 1) std::copy_n(words, kWords, key.begin());
    else key.fill(kBlankWord);
    if (last_ < 0 || key != keys_[static_cast<std::size_t>(last_)]) {
      // Names that alternate are found again in a small table by their
      // words' hash.
      int32_t& cached = cache_[Slot(key)];
      if (cached < 0 || key != keys_[static_cast<std::size_t>(cached)]) cached = Find(key);
      last_ = cached;
    }
    return first_ + last_;
  }

 private:
  using Key = std::array<int32_t, kWords>;
  static constexpr int32_t kBlankWord = 0x20202020;  // four blanks
  static constexpr std::size_t kFew = 8;
  static constexpr std::size_t kSlots = 64;
  static std::size_t Slot(const Key& key) {
    uint32_t h = 0;
    for (const int32_t w : key) h = (h ^ static_cast<uint32_t>(w)) * 0x9E3779B1u;
    return h >> 26;  // the top six bits: one of kSlots
  }
  int32_t Find(const Key& key) {
    if (keys_.size() <= kFew) {
      for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k] == key) return static_cast<int32_t>(k);
    } else if (const auto at = known_.find(key); at != known_.end()) {
      return at->second;
    }
    const auto k = static_cast<int32_t>(keys_.size());
    keys_.push_back(key);
    known_.emplace(key, k);
    names_.push_back(Text<N>(key.data()));
    return k;
  }
  std::vector<std::array<char, N>>& names_;
  int32_t first_;  // the place of the first name found
  std::vector<Key> keys_;
  std::map<Key, int32_t> known_;
  std::array<int32_t, kSlots> cache_ = [] {
    std::array<int32_t, kSlots> none{};
    none.fill(-1);
    return none;
  }();
  int32_t last_ = -1;
};

// One pass over the element table: false when it cannot be read in place.
bool Read(KvElementRows& r) {
  r = KvElementRows{};
  r.type = YxResolve("MEM.TYP");
  if (!r.type.ok) return false;
  r.table = r.type.tab;
  r.key = YxResolve("MEM.KEY");
  r.material = YxResolve("MEM.MAT");
  r.check = YxResolve("MEM.FCK");
  r.connection = YxResolve("MEM.CON");
  r.curve = YxResolve("MEM.SNC");
  std::vector<QbWordsColumn> columns{{r.type.fld, 1}};
  // A field of another table is read as the accessors would read it, on
  // that table: not here.
  for (const YxField* f : {&r.key, &r.material, &r.check, &r.connection, &r.curve})
    if (f->ok && f->tab != r.table) return false;
  const auto add = [&](const YxField& f, int words) {
    if (f.ok) columns.push_back({f.fld, words});
    return f.ok ? static_cast<int>(columns.size()) - 1 : -1;
  };
  const int key = add(r.key, 1), material = add(r.material, kMaterialWords), check = add(r.check, 1);
  const int connection = add(r.connection, 1), curve = add(r.curve, kCurveWords);
  std::vector<std::size_t> at(columns.size(), 0);  // each column's first word in a row
  std::size_t stride = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    at[c] = stride;
    stride += static_cast<std::size_t>(columns[c].words);
  }
  const auto expected = static_cast<std::size_t>([&] {
    int n = 0;
    QBNREC(r.table, n);
    return std::clamp(n, 0, 1 << 20);
  }());
  const auto reserve = [&](std::vector<int32_t>& v, int c) {
    if (c >= 0) v.reserve(expected);
  };
  reserve(r.records, 0);
  reserve(r.types, 0);
  reserve(r.keys, key);
  reserve(r.checks, check);
  reserve(r.connections, connection);
  reserve(r.connectionLengths, connection);
  reserve(r.materials, material);
  reserve(r.curves, curve);
  NamePlaces<8> materials(r.materialNames);
  NamePlaces<16> curves(r.curveNames);
  const std::size_t width = columns.size();
  const bool read = QbGatherFirstWords(
      r.table, columns, [&](std::span<const int32_t> records, const int32_t* lengths, const int32_t* words) {
        const std::size_t base = r.records.size(), n = records.size();
        r.records.insert(r.records.end(), records.begin(), records.end());
        // Column C of each record of the batch into V, through VALUE (of
        // the column's length and first words).
        const auto fill = [&](std::vector<int32_t>& v, int c, auto&& value) {
          if (c < 0) return;
          v.resize(base + n);
          const int32_t* l = lengths + c;
          const int32_t* w = words + at[static_cast<std::size_t>(c)];
          for (std::size_t i = 0; i < n; ++i, l += width, w += stride) v[base + i] = value(*l, w);
        };
        const auto first = [](int32_t, const int32_t* w) { return *w; };
        fill(r.types, 0, first);
        fill(r.keys, key, first);
        fill(r.checks, check, first);
        fill(r.connections, connection, first);
        fill(r.connectionLengths, connection, [](int32_t l, const int32_t*) { return l; });
        fill(r.materials, material, [&](int32_t l, const int32_t* w) { return materials.Place(l, w); });
        fill(r.curves, curve, [&](int32_t l, const int32_t* w) { return curves.Place(l, w); });
      });
  return read;
}

// The marks counted from rows read.
KvElementMarks MarksOf(const KvElementRows& rows) {
  KvElementMarks m;
  m.table = rows.table;
  m.key = rows.key;
  m.check = rows.check;
  m.records = static_cast<int>(rows.records.size());
  for (std::size_t i = 0; i < rows.records.size(); ++i) {
    if (rows.key.ok && rows.keys[i] < 0) continue;
    ++m.live;
    if (rows.check.ok && rows.checks[i] >= 1) ++m.liveChecked;
  }
  return m;
}

// The partial rows read in one pass over the key, check and connection
// fields: false where Read would find no rows for a field's table or kind
// (each field of a record it reads lies in the record's block, which this
// pass reads too).
bool ReadPartial(KvElementRows& r) {
  r = KvElementRows{};
  r.partial = true;
  const YxField type = YxResolve("MEM.TYP");
  if (!type.ok) return false;
  r.table = type.tab;
  r.key = YxResolve("MEM.KEY");
  r.check = YxResolve("MEM.FCK");
  r.connection = YxResolve("MEM.CON");
  const YxField material = YxResolve("MEM.MAT"), curve = YxResolve("MEM.SNC");
  std::vector<QbWordsColumn> all{{type.fld, 1}};
  for (const YxField* f : std::array<const YxField*, 5>{&r.key, &material, &r.check, &r.connection, &curve}) {
    if (f->ok && f->tab != r.table) return false;
    if (f->ok) all.push_back({f->fld, f == &material ? kMaterialWords : f == &curve ? kCurveWords : 1});
  }
  if (!QbWordsColumnsReadable(r.table, all)) return false;
  // (The type is read only for a table with none of the three.)
  std::vector<QbWordsColumn> columns;
  const auto add = [&](const YxField& f) {
    if (f.ok) columns.push_back({f.fld, 1});
    return f.ok ? static_cast<int>(columns.size()) - 1 : -1;
  };
  const int key = add(r.key), check = add(r.check), connection = add(r.connection);
  if (columns.empty()) columns.push_back({type.fld, 1});
  const std::size_t width = columns.size();
  // Room for the records the table counts (no more than a damaged count
  // can ask for: the vectors grow past it as records are found).
  const auto expected = static_cast<std::size_t>([&] {
    int n = 0;
    QBNREC(r.table, n);
    return std::clamp(n, 0, 1 << 20);
  }());
  r.records.reserve(expected);
  for (auto [v, c] : std::array<std::pair<std::vector<int32_t>*, int>, 4>{
           {{&r.keys, key}, {&r.checks, check}, {&r.connections, connection}, {&r.connectionLengths, connection}}})
    if (c >= 0) v->reserve(expected);
  return QbGatherFirstWords(r.table, columns,
                            [&](std::span<const int32_t> records, const int32_t* lengths, const int32_t* words) {
                              const std::size_t base = r.records.size(), n = records.size();
                              r.records.insert(r.records.end(), records.begin(), records.end());
                              const auto fill = [&](std::vector<int32_t>& v, int c, const int32_t* from) {
                                if (c < 0) return;
                                v.resize(base + n);
                                for (std::size_t i = 0; i < n; ++i)
                                  v[base + i] = from[i * width + static_cast<std::size_t>(c)];
                              };
                              fill(r.keys, key, words);
                              fill(r.checks, check, words);
                              fill(r.connections, connection, words);
                              fill(r.connectionLengths, connection, lengths);
                            });
}

// The check-position records of the live elements read one by one (in the
// order of the rows), each name kept once: false when a record cannot be
// read in place.
bool ReadCurveNames(const KvElementRows& rows, const YxField& positions, KvElementCurveNames& out) {
  std::array<char, 16> blank{};
  blank.fill(' ');
  out.names.push_back(blank);
  out.index.assign(rows.checks.size(), 0);
  NamePlaces<16> places(out.names);
  // With no record to read, the table is still asked.
  QbFirstWordsReader reader(positions.tab, {positions.fld, kCurveWords});
  if (!reader.Usable()) return false;
  std::array<int32_t, kCurveWords> words{};
  for (std::size_t i = 0; i < rows.checks.size(); ++i) {
    if (rows.checks[i] < 1 || (rows.key.ok && rows.keys[i] < 0)) continue;
    int32_t length = 0;
    if (!reader.Read(rows.checks[i], length, words.data())) return false;
    if (length >= 1) out.index[i] = places.Place(length, words.data());
  }
  return true;
}

// The rows of the current directory DIRECTORY read again with READ (all
// their fields, or those the counts and the box selection take), what was
// kept of them forgotten; false, with nothing kept, when they cannot be
// read in place.
bool ReadAgain(ElementRowsState& s, int directory, bool (*read)(KvElementRows&)) {
  s.directory = 0;
  s.curvesKept.Forget();
  s.curvesTable = 0;
  s.marksHeld = false;
  bool ok = false;
  {
    const QbKept::Reading reading(s.kept);
    ok = read(s.rows);
  }
  if (!ok) {
    s.kept.Forget();
    s.rows = KvElementRows{};
    return false;
  }
  s.kept.OnTable(s.rows.table);
  s.directory = directory;
  return true;
}

}  // namespace

const KvElementRows* KvKeptElementRows() {
  ElementRowsState& s = State();
  return s.directory != 0 && s.directory == CurrentDirectory() && s.kept.Holds() ? &s.rows : nullptr;
}

const KvElementRows* KvCurrentElementRows() {
  ElementRowsState& s = State();
  const int directory = CurrentDirectory();
  if (s.directory == directory && s.kept.Holds() && !s.rows.partial) return &s.rows;
  return ReadAgain(s, directory, Read) ? &s.rows : nullptr;
}

const KvElementMarks* KvCurrentElementMarks() {
  ElementRowsState& s = State();
  const int directory = CurrentDirectory();
  if ((s.directory != directory || !s.kept.Holds()) && !ReadAgain(s, directory, ReadPartial)) return nullptr;
  if (!s.marksHeld) s.marks = MarksOf(s.rows);
  s.marksHeld = true;
  return &s.marks;
}

const KvElementCurveNames* KvElementCurves(const KvElementRows& ROWS, const YxField& POSITIONS) {
  ElementRowsState& s = State();
  if (&ROWS != &s.rows || ROWS.partial || !POSITIONS.ok) return nullptr;
  if (s.curvesTable == POSITIONS.tab && s.curvesKept.Holds()) return &s.curves;
  s.curves = KvElementCurveNames{};
  bool read = false;
  {
    const QbKept::Reading reading(s.curvesKept);
    read = ReadCurveNames(ROWS, POSITIONS, s.curves);
  }
  if (!read) {
    s.curves = KvElementCurveNames{};
    s.curvesKept.Forget();
    s.curvesTable = 0;
    return nullptr;
  }
  s.curvesKept.OnTable(POSITIONS.tab);
  s.curvesTable = POSITIONS.tab;
  return &s.curves;
}

}  // namespace korvel
