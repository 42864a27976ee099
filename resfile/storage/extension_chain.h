// Private to the storage engine: a run of engine words across the chain of
// extension files of an MD-file, shared by the typed reads and writes.
//
// A file's words go up to its limit KMAX (descriptor word 15); an address
// beyond it lies in the next file of the chain (descriptor word 9, the next
// file's packet index), whose first NWR words hold that file's own control
// information, so address A of the chain is A - KMAX + NWR there.
#pragma once

#include <algorithm>
#include <cstdint>

#include "resfile/storage/engine_state.h"

namespace korvel {

// Moves N engine words from engine address ADDRESS of the file at INDX on
// through its chain: `limit(file)` is the file's KMAX as the caller counts
// it; `room(file, address)` the words the file can give or take from the
// address; `move(file, address, k, take)` transfers `take` words of the run
// from its word k and is false when that failed. 0 when the run is moved;
// `stop(kmax)` when it leaves the last file or meets a file without room;
// -1 when a transfer failed.
template <typename Limit, typename Room, typename Stop, typename Move>
std::int64_t AcrossExtensionChain(StorageEngine& e, std::int64_t indx, std::int64_t address, std::int64_t n,
                                  Limit limit, Room room, Stop stop, Move move) {
  const std::int64_t nwr = e.H(kHdNWR);
  std::int64_t file = indx, k = 0, rest = n;
  while (rest > 0) {
    const std::int64_t kmax = limit(file);
    if (address > kmax) {
      const std::int64_t next = e.Pk(file, kPkExtension);
      if (next <= 0 || kmax <= 0) return stop(kmax);
      address = address - kmax + nwr;
      file = next;
      continue;
    }
    const std::int64_t free = room(file, address);
    if (free <= 0) return stop(kmax);
    const std::int64_t take = std::min(rest, free);
    if (!move(file, address, k, take)) return -1;
    address += take;
    k += take;
    rest -= take;
  }
  return 0;
}

}  // namespace korvel
