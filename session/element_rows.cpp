// The element rows are read with the database's in-place gather, which
// counts nothing and touches each page as the accessors would; what it
// read is kept as an answer resting on the element table (and, for the
// S-N curve names, on the check-position table) of the directory it was
// read in.
#include "session/element_rows.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "foundation/state/module_state.h"
#include "foundation/text/packing.h"
#include "modeldir/records.h"
#include "qb/src/gather.h"
#include "qb/src/kept.h"

namespace korvel {
namespace {

constexpr int kMaterialWords = 2, kCurveWords = 4;

struct ElementRowsState {
  ElementRowsState() : rows(), kept(), directory(0), curves(), curvesKept(), curvesTable(0) {}
  KvElementRows rows;
  QbKept kept;
  int directory;
  std::vector<std::array<char, 16>> curves;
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
  std::vector<int32_t> lengths, words;
  if (!QbGatherFirstWords(r.table, columns, r.records, lengths, words)) return false;
  std::vector<int> at(columns.size(), 0);  // each column's first word in a row
  int stride = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    at[c] = stride;
    stride += columns[c].words;
  }
  const std::size_t n = r.records.size();
  r.types.resize(n);
  r.keys.assign(n, 0);
  r.checks.assign(n, 0);
  r.connections.assign(n, 0);
  r.connectionLengths.assign(n, 0);
  std::array<char, 8> blank8{};
  blank8.fill(' ');
  std::array<char, 16> blank16{};
  blank16.fill(' ');
  r.materials.assign(n, blank8);
  r.curves.assign(n, blank16);
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t* w = words.data() + i * static_cast<std::size_t>(stride);
    const int32_t* l = lengths.data() + i * columns.size();
    const auto word = [&](int c) { return w[at[static_cast<std::size_t>(c)]]; };
    r.types[i] = word(0);
    if (key >= 0) r.keys[i] = word(key);
    if (check >= 0) r.checks[i] = word(check);
    if (connection >= 0) {
      r.connections[i] = word(connection);
      r.connectionLengths[i] = l[connection];
    }
    if (material >= 0 && l[material] >= 1) r.materials[i] = Text<8>(w + at[static_cast<std::size_t>(material)]);
    if (curve >= 0 && l[curve] >= 1) r.curves[i] = Text<16>(w + at[static_cast<std::size_t>(curve)]);
  }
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

const std::vector<std::array<char, 16>>* KvElementCurves(const KvElementRows& ROWS, const YxField& POSITIONS) {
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
  if (!read) {
    s.curvesKept.Forget();
    s.curvesTable = 0;
    return nullptr;
  }
  std::array<char, 16> blank{};
  blank.fill(' ');
  s.curves.assign(ROWS.checks.size(), blank);
  std::size_t k = 0;
  for (std::size_t i = 0; i < ROWS.checks.size(); ++i) {
    if (!live(i)) continue;
    if (lengths[k] >= 1) s.curves[i] = Text<16>(words.data() + k * kCurveWords);
    ++k;
  }
  s.curvesKept.OnTable(POSITIONS.tab);
  s.curvesTable = POSITIONS.tab;
  return &s.curves;
}

}  // namespace korvel
