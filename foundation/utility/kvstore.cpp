#include "foundation/utility/kvstore.h"
#include "foundation/state/module_state.h"

#include <array>

#include "foundation/text/chars.h"

namespace korvel {

namespace {

struct Entry {
  Chars<kEnvValLength> key;
  Chars<kEnvValLength> value;
};

struct UtilityStoreState {
  std::array<Entry, kEnvValCapacity> entries;
  std::size_t used = 0;
  Chars<kProgramNameLength> programName;
};

UtilityStoreState& State() { return ModuleState<UtilityStoreState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// Equality of blank-padded texts: trailing blanks and NULs do not count.
bool SamePadded(std::string_view a, std::string_view b) { return PaddedTrim(a) == PaddedTrim(b); }

Entry* FindKey(std::string_view key) {
  UtilityStoreState& s = State();
  const Chars<kEnvValLength> wanted(key);
  for (std::size_t i = 0; i < s.used; ++i) {
    if (SamePadded(s.entries[i].key, wanted)) return &s.entries[i];
  }
  return nullptr;
}

}  // namespace

void ENVVAL(std::string_view operation, std::string_view key, std::span<char> value) {
  UtilityStoreState& s = State();
  if (SamePadded(operation, "PUT")) {
    const std::string_view text(value.data(), value.size());
    if (Entry* e = FindKey(key)) {
      e->value = text;
      return;
    }
    if (s.used == kEnvValCapacity) return;
    s.entries[s.used].key = key;
    s.entries[s.used].value = text;
    ++s.used;
    return;
  }
  if (SamePadded(operation, "GET")) {
    const Entry* e = FindKey(key);
    PadInto(value, e ? e->value.view() : std::string_view());
  }
}

void PRGNAM(std::string_view operation, std::span<char> name) {
  UtilityStoreState& s = State();
  if (!operation.empty() && (operation[0] == 'P' || operation[0] == 'p')) {
    const std::string_view text(name.data(), name.size());
    if (PaddedLength(text) > 0) s.programName = text;
    return;
  }
  PadInto(name, s.programName.view());
}

void ResetUtilityStoreState() { ModuleState<UtilityStoreState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

}  // namespace korvel
