// The registry of named routines and the calls into it from the interface code.
#include "foundation/callbyname/callbyname.h"
#include "foundation/state/module_state.h"

#include <new>
#include <string>
#include <vector>

#include "foundation/callbyname/registry_internal.h"
#include "foundation/text/str_ascii.h"

namespace korvel {

namespace callbyname_detail {

RegistryState& Registry() { return ModuleState<RegistryState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

const RoutineEntry* FindPadded(std::string_view NAME, int& status) {
  const std::optional<std::string> name = PadToStr(NAME);
  const RoutineEntry* entry = name ? RtnFindEntry(*name) : nullptr;
  if (entry == nullptr) status = 1;
  return entry;
}

}  // namespace callbyname_detail

using callbyname_detail::Registry;

namespace {

// Kind-1 names match on their first 95 characters with letters upper-cased.
bool SameComputationalName(std::string_view a, std::string_view b) {
  a = a.substr(0, kRoutineNameMatchLength);
  b = b.substr(0, kRoutineNameMatchLength);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!str_detail::EqualNoCase(a[i], b[i])) return false;
  return true;
}

bool NameMatches(const RoutineEntry& entry, std::string_view name) {
  return entry.name == name || (entry.kind == kComputationalRoutine && SameComputationalName(entry.name, name));
}

// Hash of the part of a name that matching looks at, letters upper-cased.
uint32_t NameKey(std::string_view name) {
  name = name.substr(0, kRoutineNameMatchLength);
  uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(str_detail::ToUpperAscii(c));
    h *= 16777619u;
  }
  return h;
}

void PlaceEntry(callbyname_detail::RegistryState& r, std::size_t number) {
  const std::size_t mask = r.slots.size() - 1;
  std::size_t at = r.keys[number] & mask;
  while (r.slots[at] != 0) at = (at + 1) & mask;
  r.slots[at] = static_cast<uint32_t>(number + 1);
}

// Keeps the table (a power of two long) at most half full with one entry
// more: a larger table places every entry again.
void GrowSlots(callbyname_detail::RegistryState& r) {
  const std::size_t wanted = 2 * (r.entries.size() + 1);
  if (r.slots.size() >= wanted) return;
  std::size_t size = 64;
  while (size < wanted) size *= 2;
  std::vector<uint32_t> grown(size, 0);
  r.slots.swap(grown);
  for (std::size_t i = 0; i < r.entries.size(); ++i) PlaceEntry(r, i);
}

// The first entry in registration order whose name matches: every entry of
// the name's hash is looked at, the lowest number wins.
RoutineEntry* FindMutable(std::string_view name) {
  callbyname_detail::RegistryState& r = Registry();
  if (r.slots.empty()) return nullptr;
  const uint32_t key = NameKey(name);
  const std::size_t mask = r.slots.size() - 1;
  std::size_t best = r.entries.size();
  for (std::size_t at = key & mask; r.slots[at] != 0; at = (at + 1) & mask) {
    const std::size_t number = r.slots[at] - 1;
    if (number < best && r.keys[number] == key && NameMatches(r.entries[number], name)) best = number;
  }
  return best < r.entries.size() ? &r.entries[best] : nullptr;
}

const RoutineEntry* FirstHolding(const RoutineAddress& function) {
  if (std::holds_alternative<std::monostate>(function)) return nullptr;
  for (const RoutineEntry& entry : Registry().entries)
    if (entry.function == function) return &entry;
  return nullptr;
}

}  // namespace

int RtnRegister(RoutineAddress function, StrArg name, int32_t kind) {
  if (name.size() == 0) return 1;
  if (RoutineEntry* entry = FindMutable(name.view())) {
    entry->function = function;
    entry->kind = kind;
    return 0;
  }
  callbyname_detail::RegistryState& r = Registry();
  try {
    r.keys.reserve(r.entries.size() + 1);
    GrowSlots(r);
    r.entries.push_back(RoutineEntry{std::string(name.view()), kind, function});
  } catch (const std::bad_alloc&) {
    return -99;  // the registry's entries are as they were; a grown table holds them all
  }
  r.keys.push_back(NameKey(name.view()));
  PlaceEntry(r, r.entries.size() - 1);
  return 0;
}

const RoutineEntry* RtnFindEntry(StrArg name) {
  if (name.is_null()) return nullptr;
  return FindMutable(name.view());
}

RoutineAddress RtnGetAddress(StrArg name) {
  const RoutineEntry* entry = RtnFindEntry(name);
  return entry != nullptr ? entry->function : RoutineAddress{};
}

int32_t RtnGetKind(const RoutineAddress& function) {
  const RoutineEntry* entry = FirstHolding(function);
  return entry != nullptr ? entry->kind : 0;
}

int RtnCallAddress(const RoutineAddress& function, const char* text, int* argument) {
  const RoutineEntry* entry = FirstHolding(function);
  if (entry == nullptr) return 1;
  if (entry->kind == kInterfaceFunction) {
    const auto* routine = std::get_if<Kind2Routine>(&function);
    if (routine == nullptr) return 1;
    (*routine)(text, argument);
    return 0;
  }
  if (entry->kind == kComputationalRoutine) {
    const auto* routine = std::get_if<Kind1Routine>(&function);
    if (routine == nullptr) return 1;
    int scratch = 0;
    (*routine)(text != nullptr ? std::string_view(text) : std::string_view(" "),
               argument != nullptr ? *argument : scratch);
    return 0;
  }
  return 1;
}

int RtnCallByName(StrArg name, const char* text, int* argument) {
  const RoutineEntry* entry = RtnFindEntry(name);
  if (entry == nullptr) return 1;
  return RtnCallAddress(entry->function, text, argument);
}

std::vector<std::string> RtnNames() {
  std::vector<std::string> names;
  for (const RoutineEntry& e : Registry().entries) names.push_back(e.name);
  return names;
}

void ResetCallByNameState() {
  ModuleState<callbyname_detail::RegistryState, Lifetime::Program, ResetLayer::Foundation>::Reset();
}

}  // namespace korvel
