// The element rows are read with the database's in-place gather, which
// counts nothing and touches each page as the accessors would; what it
// read is kept as an answer resting on the element table (and, for the
// S-N curve names, on the check-position table) of the directory it was
// read in.
#include "session/element_rows.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string_view>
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

// The check-position records of the live elements read in batches of a
// few hundred (in the order of the rows), each name kept once: false when
// a record cannot be read in place.
bool ReadCurveNames(const KvElementRows& rows, const YxField& positions, KvElementCurveNames& out) {
  constexpr std::size_t kBatch = 512;
  const auto live = [&](std::size_t i) { return rows.checks[i] >= 1 && (!rows.key.ok || rows.keys[i] >= 0); };
  std::array<char, 16> blank{};
  blank.fill(' ');
  out.names.push_back(blank);
  out.index.assign(rows.checks.size(), 0);
  // Each name once, found again by its words; a run of elements of one
  // name finds it as the last one found.
  std::map<std::array<int32_t, kCurveWords>, int32_t> known;
  std::array<int32_t, kCurveWords> lastKey{};
  int32_t lastName = -1;
  std::vector<int32_t> addresses, rowsOf, lengths, words;
  addresses.reserve(kBatch);
  rowsOf.reserve(kBatch);
  bool asked = false;  // with no record to read, the table is still asked once
  const auto batch = [&] {
    if (addresses.empty() && asked) return true;
    asked = true;
    if (!QbReadFirstWords(positions.tab, {positions.fld, kCurveWords}, addresses, lengths, words)) return false;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
      if (lengths[k] < 1) continue;
      std::array<int32_t, kCurveWords> key{};
      std::copy_n(words.begin() + static_cast<std::ptrdiff_t>(k * kCurveWords), kCurveWords, key.begin());
      if (lastName < 0 || key != lastKey) {
        const auto [at, made] = known.try_emplace(key, static_cast<int32_t>(out.names.size()));
        if (made) out.names.push_back(Text<16>(key.data()));
        lastKey = key;
        lastName = at->second;
      }
      out.index[static_cast<std::size_t>(rowsOf[k])] = lastName;
    }
    addresses.clear();
    rowsOf.clear();
    return true;
  };
  for (std::size_t i = 0; i < rows.checks.size(); ++i) {
    if (!live(i)) continue;
    addresses.push_back(rows.checks[i]);
    rowsOf.push_back(static_cast<int32_t>(i));
    if (addresses.size() == kBatch && !batch()) return false;
  }
  return batch();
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
