// The named positions of the run areas, made from the one list
// session/run_positions.def: the constants (runint::kRunRecord,
// runlog::kSaveResults, ...), the list as a table of rows, and the check
// that no two names share a position unless the list says one aliases the
// other. The run areas are a stored layout that the session, the fatigue
// engine, the reports and the hot-spot commands all read; the list sits in
// session/, the lowest folder among them, so that each names a position the
// same way.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace korvel {

// Sizes of the stored arrays (RUN.IRS, RUN.RRS, RUN.LRS, RUN.TRS) and the
// width of each stored text.
inline constexpr int kRunInts = 450, kRunReals = 50, kRunLogicals = 100, kRunTexts = 100, kRunTextWidth = 72;

// The four stored arrays.
enum class RunArray { Ints, Reals, Logicals, Texts };

// The positions, one namespace per array: runint, runreal, runlog, runtxt.
#define KORVEL_RUN_POSITION(area, name, position, count, holds) \
  namespace run##area {                                         \
    inline constexpr int name = position;                       \
  }
#define KORVEL_RUN_ALIAS(area, name, canonical, position, count, holds) \
  namespace run##area {                                                 \
    inline constexpr int name = position;                               \
  }
#include "session/run_positions.def"
#undef KORVEL_RUN_POSITION
#undef KORVEL_RUN_ALIAS

// One row of the list. CANONICAL is empty for a position of its own and
// names the entry an alias row stands for.
struct RunPositionRow {
  RunArray area;
  std::string_view name;
  int position;
  int count;
  std::string_view canonical;
  std::string_view holds;
};

#define KORVEL_RUN_AREA_int RunArray::Ints
#define KORVEL_RUN_AREA_real RunArray::Reals
#define KORVEL_RUN_AREA_log RunArray::Logicals
#define KORVEL_RUN_AREA_txt RunArray::Texts
#define KORVEL_RUN_POSITION(area, name, position, count, holds) \
  RunPositionRow{KORVEL_RUN_AREA_##area, #name, position, count, {}, holds},
#define KORVEL_RUN_ALIAS(area, name, canonical, position, count, holds) \
  RunPositionRow{KORVEL_RUN_AREA_##area, #name, position, count, #canonical, holds},
inline constexpr RunPositionRow kRunPositions[] = {
#include "session/run_positions.def"
};
#undef KORVEL_RUN_POSITION
#undef KORVEL_RUN_ALIAS
#undef KORVEL_RUN_AREA_int
#undef KORVEL_RUN_AREA_real
#undef KORVEL_RUN_AREA_log
#undef KORVEL_RUN_AREA_txt

// The number of positions of AREA.
constexpr int RunAreaSize(RunArray area) {
  switch (area) {
    case RunArray::Ints: return kRunInts;
    case RunArray::Reals: return kRunReals;
    case RunArray::Logicals: return kRunLogicals;
    case RunArray::Texts: return kRunTexts;
  }
  return 0;
}

// What a check of a list of rows found: the first fault, the row it is in
// and, for a shared position or an alias, the other row (-1 when none).
enum class RunPositionFault {
  None,
  OutsideArea,            // a range not inside 1 to the size of its array
  SharedPosition,         // two rows cover one position and neither aliases the other
  UnknownCanonical,       // an alias names no position row of its array
  AliasOutsideCanonical,  // an alias not inside the range of its canonical entry
};
struct RunPositionCheck {
  RunPositionFault fault = RunPositionFault::None;
  int row = -1, other = -1;
};

namespace runpos_detail {

constexpr int Last(const RunPositionRow& r) { return r.position + r.count - 1; }
constexpr bool IsAlias(const RunPositionRow& r) { return !r.canonical.empty(); }
constexpr bool Overlap(const RunPositionRow& a, const RunPositionRow& b) {
  return a.area == b.area && a.position <= Last(b) && b.position <= Last(a);
}
// The index of the position row CANONICAL of AREA, or -1.
constexpr int Find(std::span<const RunPositionRow> rows, RunArray area, std::string_view canonical) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    if (rows[j].area == area && !IsAlias(rows[j]) && rows[j].name == canonical) return static_cast<int>(j);
  }
  return -1;
}
// Whether row I is an alias of row J.
constexpr bool AliasOf(std::span<const RunPositionRow> rows, std::size_t i, std::size_t j) {
  return IsAlias(rows[i]) && Find(rows, rows[i].area, rows[i].canonical) == static_cast<int>(j);
}
constexpr RunPositionCheck CheckRow(std::span<const RunPositionRow> rows, std::size_t i) {
  const RunPositionRow& r = rows[i];
  const int at = static_cast<int>(i);
  if (r.count < 1 || r.position < 1 || Last(r) > RunAreaSize(r.area)) return {RunPositionFault::OutsideArea, at, -1};
  if (!IsAlias(r)) return {};
  const int c = Find(rows, r.area, r.canonical);
  if (c < 0) return {RunPositionFault::UnknownCanonical, at, -1};
  const RunPositionRow& k = rows[static_cast<std::size_t>(c)];
  if (r.position < k.position || Last(r) > Last(k)) return {RunPositionFault::AliasOutsideCanonical, at, c};
  return {};
}

}  // namespace runpos_detail

// Checks ROWS: each inside its array, each alias inside its canonical
// entry, and no position covered by two rows unless one aliases the other.
constexpr RunPositionCheck CheckRunPositions(std::span<const RunPositionRow> rows) {
  using namespace runpos_detail;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RunPositionCheck c = CheckRow(rows, i);
    if (c.fault != RunPositionFault::None) return c;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (!Overlap(rows[i], rows[j]) || AliasOf(rows, i, j) || AliasOf(rows, j, i)) continue;
      return {RunPositionFault::SharedPosition, static_cast<int>(i), static_cast<int>(j)};
    }
  }
  return {};
}

static_assert(CheckRunPositions(kRunPositions).fault == RunPositionFault::None,
              "session/run_positions.def: a position outside its array, or two names on one position");

}  // namespace korvel
