#include "respstat/kept_reads.h"

#include <algorithm>

namespace korvel::respstat {
namespace {

uint64_t Place(int slot, int32_t address) {
  return uint64_t{static_cast<uint32_t>(slot)} << 32 | static_cast<uint32_t>(address);
}

}  // namespace

void KeptReads::From(const std::string& key, int32_t address) {
  std::vector<std::string>& keys = readers_[Place(QbCurrentSlot(), address)];
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void KeptReads::Check(const std::function<void(const std::string&)>& FORGET) {
  const uint64_t now = QbWriteCount();
  if (!checked_ || readers_.empty()) {
    writes_ = now;
    checked_ = true;
    return;
  }
  if (now == writes_) return;
  bool all = now < writes_;  // the database was made anew: its count starts again
  std::vector<std::string> written;
  // The writes since the last check: a note's count is the write count its
  // write made, beyond the count the check saw.
  const bool reached = all || QbWrittenSince(writes_ + 1, [&](int slot, int address) {
                         if (address == 0) {
                           all = true;
                           return;
                         }
                         const auto it = readers_.find(Place(slot, address));
                         if (it == readers_.end()) return;
                         written.insert(written.end(), it->second.begin(), it->second.end());
                         readers_.erase(it);
                       });
  writes_ = now;
  if (all || !reached) {
    readers_.clear();
    FORGET(std::string());
    return;
  }
  for (const std::string& key : written) FORGET(key);
}

}  // namespace korvel::respstat
