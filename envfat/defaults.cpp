/*
 * Filters the setting rows owned by kEnvfat into a constant table at compile time, then serves
 * that table in two ways: as a span for callers and as definitions in the keyed store. The same
 * ownership test sizes the array and fills it, so no entry is left blank or written past the end.
 * ZUDEFS walks the table in order, choosing the store call by the kind letter.
 */
#include "envfat/defaults.h"

#include <array>
#include <cstddef>

#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

constexpr bool OwnedHere(const settings::SettingRow& row) { return row.owner == settings::SettingOwner::kEnvfat; }

constexpr std::size_t kCount = [] {
  std::size_t n = 0;
  for (const settings::SettingRow& row : settings::kSettingRows) n += OwnedHere(row) ? 1 : 0;
  return n;
}();
// A change in the number of rows owned here stops the build until this figure is changed too.
static_assert(kCount == 19);

// The library's rows of settings.def, in their order.
constexpr std::array<EnvDefaultKey, kCount> kKeys = [] {
  std::array<EnvDefaultKey, kCount> out{};
  std::size_t n = 0;
  for (const settings::SettingRow& row : settings::kSettingRows) {
    if (!OwnedHere(row)) continue;
    const bool isInt = row.kind == settings::SettingKind::kInt, isReal = row.kind == settings::SettingKind::kReal;
    out[n++] = EnvDefaultKey{row.key,
                             isInt    ? 'I'
                             : isReal ? 'R'
                                      : 'T',
                             row.text, isInt ? static_cast<int>(row.number) : 0,
                             isReal ? static_cast<float>(row.number) : 0.0f};
  }
  return out;
}();

}  // namespace

std::span<const EnvDefaultKey> EnvDefaultKeys() { return kKeys; }

void ZUDEFS(int& STATUS) {
  STATUS = 0;
  constexpr std::string_view kNoReset = " ";
  for (const EnvDefaultKey& k : kKeys) {
    int ierr = 0;
    switch (k.kind) {
      case 'T': HBDFTC(k.key, k.text, kNoReset, ierr); break;
      case 'I': HBDFIC(k.key, k.ivalue, kNoReset, ierr); break;
      default: HBDFRC(k.key, k.rvalue, kNoReset, ierr); break;
    }
    // Keys defined before the failure stay defined; nothing here undoes them.
    if (ierr != 0) {
      STATUS = 1;
      return;
    }
  }
}

}  // namespace korvel
