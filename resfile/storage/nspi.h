// The engine's NSPI parameter (singles per integer word) as IDHS00 gives it,
// for the word transfers that ask for it on every call: read from the state
// without IDHS00's search of the parameter names, and through IDHS00 when
// its trace is on, so that the trace shows the same lines.
#pragma once

#include <cstdint>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

inline std::int64_t EngineSinglesPerInteger(StorageEngine& e) {
  if (e.Switch(kParIPSWAL) > 2) {
    std::int64_t nspi = 0;
    IDHS00("NSPI", nspi, 2);
    return nspi;
  }
  return e.NSPI;
}

}  // namespace korvel
