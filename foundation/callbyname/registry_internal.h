// Private to the call-by-name module: its state and the lookup of a
// blank-padded name used by the computational-code entries.
#pragma once

#include <deque>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/callbyname/callbyname.h"

namespace korvel::callbyname_detail {

struct RegistryState {
  // Registered routines in registration order. A deque keeps entries in
  // place as it grows, so RtnFindEntry can hand out pointers to them.
  std::deque<RoutineEntry> entries;
  // A table of places for finding an entry by name: slot values are entry
  // numbers plus one (0 empty), placed by a hash of the name's first
  // kRoutineNameMatchLength characters upper-cased, which every name that
  // matches an entry shares with it. keys[i] is the hash of entries[i].
  std::vector<uint32_t> slots;
  std::vector<uint32_t> keys;
  // Status of the last call by name from the computational code: 0 done,
  // 1 unknown name or kind, -99 out of memory.
  int lastCallStatus = 0;
};

RegistryState& Registry();

// The entry registered under the blank-padded NAME, or null. Sets status to
// 1 when there is none (also when the name cannot be converted).
const RoutineEntry* FindPadded(std::string_view NAME, int& status);

}  // namespace korvel::callbyname_detail
