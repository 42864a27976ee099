// The element rows are read with the database's in-place gather, which
// counts nothing and touches each page as the accessors would; what it
// read is kept as an answer resting on the element table (and, for the
// S-N curve names, on the check-position table) of the directory it was
// read in.
#include "session/element_rows.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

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
  ElementRowsState() : rows(), kept(), directory(0), curves(), curvesKept(), curvesTable(0) {}
  KvElementRows rows;
  QbKept kept;
  int directory;
  KvElementCurveNames curves;
  QbKept curvesKept;
  int curvesTable;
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
  std::vector<int> at(columns.size(), 0);  // each column's first word in a row
  int stride = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    at[c] = stride;
    stride += columns[c].words;
  }
  const int32_t expected = [&] {
    int n = 0;
    QBNREC(r.table, n);
    return std::clamp(n, 0, 1 << 20);
  }();
  const auto reserve = [&](auto& v, bool wanted) {
    if (wanted) v.reserve(static_cast<std::size_t>(expected));
  };
  reserve(r.records, true);
  reserve(r.types, true);
  reserve(r.keys, key >= 0);
  reserve(r.checks, check >= 0);
  reserve(r.connections, connection >= 0);
  reserve(r.connectionLengths, connection >= 0);
  reserve(r.materials, material >= 0);
  reserve(r.curves, curve >= 0);
  std::array<char, 8> blank8{};
  blank8.fill(' ');
  std::array<char, 16> blank16{};
  blank16.fill(' ');
  const std::size_t width = columns.size();
  const bool read = QbGatherFirstWords(
      r.table, columns, [&](std::span<const int32_t> records, const int32_t* lengths, const int32_t* words) {
        for (std::size_t i = 0; i < records.size(); ++i) {
          const int32_t* l = lengths + i * width;
          const int32_t* w = words + i * static_cast<std::size_t>(stride);
          const auto word = [&](int c) { return w[at[static_cast<std::size_t>(c)]]; };
          r.records.push_back(records[i]);
          r.types.push_back(word(0));
          if (key >= 0) r.keys.push_back(word(key));
          if (check >= 0) r.checks.push_back(word(check));
          if (connection >= 0) {
            r.connections.push_back(word(connection));
            r.connectionLengths.push_back(l[connection]);
          }
          if (material >= 0)
            r.materials.push_back(l[material] >= 1 ? Text<8>(w + at[static_cast<std::size_t>(material)]) : blank8);
          if (curve >= 0)
            r.curves.push_back(l[curve] >= 1 ? Text<16>(w + at[static_cast<std::size_t>(curve)]) : blank16);
        }
      });
  return read;
}

}  // namespace

const KvElementRows* KvKeptElementRows() {
  ElementRowsState& s = State();
  return s.directory != 0 && s.directory == CurrentDirectory() && s.kept.Holds() ? &s.rows : nullptr;
}

const KvElementRows* KvCurrentElementRows() {
  ElementRowsState& s = State();
  const int directory = CurrentDirectory();
  if (s.directory == directory && s.kept.Holds()) return &s.rows;
  s.directory = 0;
  s.curvesKept.Forget();
  s.curvesTable = 0;
  bool read = false;
  {
    const QbKept::Reading reading(s.kept);
    read = Read(s.rows);
  }
  if (!read) {
    s.kept.Forget();
    s.rows = KvElementRows{};
    return nullptr;
  }
  s.kept.OnTable(s.rows.table);
  s.directory = directory;
  return &s.rows;
}

const KvElementCurveNames* KvElementCurves(const KvElementRows& ROWS, const YxField& POSITIONS) {
  ElementRowsState& s = State();
  if (&ROWS != &s.rows || !POSITIONS.ok) return nullptr;
  if (s.curvesTable == POSITIONS.tab && s.curvesKept.Holds()) return &s.curves;
  // The check-position records of the live elements.
  const auto live = [&](std::size_t i) { return ROWS.checks[i] >= 1 && (!ROWS.key.ok || ROWS.keys[i] >= 0); };
  std::vector<int32_t> addresses;
  for (std::size_t i = 0; i < ROWS.checks.size(); ++i)
    if (live(i)) addresses.push_back(ROWS.checks[i]);
  std::vector<int32_t> lengths, words;
  bool read = false;
  {
    const QbKept::Reading reading(s.curvesKept);
    read = QbReadFirstWords(POSITIONS.tab, {POSITIONS.fld, kCurveWords}, addresses, lengths, words);
  }
  s.curves = KvElementCurveNames{};
  if (!read) {
    s.curvesKept.Forget();
    s.curvesTable = 0;
    return nullptr;
  }
  std::array<char, 16> blank{};
  blank.fill(' ');
  s.curves.names.push_back(blank);
  s.curves.index.assign(ROWS.checks.size(), 0);
  // Each name once, found again by its words.
  std::map<std::array<int32_t, kCurveWords>, int32_t> known;
  std::size_t k = 0;
  for (std::size_t i = 0; i < ROWS.checks.size(); ++i) {
    if (!live(i)) continue;
    if (lengths[k] >= 1) {
      std::array<int32_t, kCurveWords> key{};
      std::copy_n(words.begin() + static_cast<std::ptrdiff_t>(k * kCurveWords), kCurveWords, key.begin());
      const auto [at, made] = known.try_emplace(key, static_cast<int32_t>(s.curves.names.size()));
      if (made) s.curves.names.push_back(Text<16>(key.data()));
      s.curves.index[i] = at->second;
    }
    ++k;
  }
  s.curvesKept.OnTable(POSITIONS.tab);
  s.curvesTable = POSITIONS.tab;
  return &s.curves;
}

}  // namespace korvel
