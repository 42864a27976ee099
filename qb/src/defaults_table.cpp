// The default keys of a new model, in the order they are defined: the rows
// of settings.def that HBINCD defines. Where a key stands in two tables the
// double precision value comes first.
#include "qb/src/defaults_table.h"

#include <array>
#include <cstddef>

#include "qb/src/settings.h"

namespace korvel {
namespace {

// The kind letter of DefaultKey for a row of settings.def.
constexpr char KindLetter(settings::SettingKind kind) {
  switch (kind) {
    case settings::SettingKind::kInt: return 'I';
    case settings::SettingKind::kReal: return 'R';
    case settings::SettingKind::kDouble: return 'D';
    case settings::SettingKind::kText: return 'T';
    case settings::SettingKind::kIntArray: return 'A';
    case settings::SettingKind::kRealArray: return 'F';
  }
  return '?';
}

constexpr bool OwnedHere(const settings::SettingRow& row) { return row.owner == settings::SettingOwner::kQb; }

constexpr std::size_t kCount = [] {
  std::size_t n = 0;
  for (const settings::SettingRow& row : settings::kSettingRows) n += OwnedHere(row) ? 1 : 0;
  return n;
}();
static_assert(kCount == 122);

// The rows of every program in the order of settings.def.
constexpr std::array<DefaultKey, kCount> kDefaults = [] {
  std::array<DefaultKey, kCount> out{};
  std::size_t n = 0;
  for (const settings::SettingRow& row : settings::kSettingRows) {
    if (!OwnedHere(row)) continue;
    out[n++] = DefaultKey{row.key, KindLetter(row.kind), row.source, row.number, row.text, row.reset, row.count};
  }
  return out;
}();

}  // namespace

std::span<const DefaultKey> DefaultKeys() { return kDefaults; }

}  // namespace korvel
