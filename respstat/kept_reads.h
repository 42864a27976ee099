// What a reader keeps of the database's records, and when to forget it.
//
// A reader that reads the same rows again and again (the equation solver
// reads every body matrix and excitation force at every wave direction)
// keeps what it read under a key of its own, and notes here the records it
// was read from: a control or data row, whose dynamic arrays' values are
// noted as written with it.
// Check then names the keys that a record written since the last check was
// read from, using the database's notes of the blocks written; a directory
// opened or closed, or notes that no longer reach back, forget everything.
// A use of what was kept counts, with QbCountAccesses, the accesses its
// reading counted (a QbAccessTally taken about the reading), so that the
// access counts the model file keeps are those of reading every time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qb/src/records.h"

namespace korvel::respstat {

class KeptReads {
 public:
  // What a reading counted, table by table.
  using Tally = std::vector<std::pair<int, int32_t>>;

  // The keys are the caller's: what it keeps under KEY was read from
  // record ADDRESS of the current directory (its fields and its dynamic
  // arrays).
  void From(const std::string& key, int32_t address);
  // Calls FORGET(key) for each key a record written since the last check
  // was read from, or once with an empty key when everything is to be
  // forgotten (the notes of the records then start again). A reader checks
  // before it reads what it keeps.
  void Check(const std::function<void(const std::string&)>& FORGET);

 private:
  // The keys by (directory slot, record address).
  std::unordered_map<uint64_t, std::vector<std::string>> readers_;
  uint64_t writes_ = 0;  // the write count of the last check
  bool checked_ = false;
};

}  // namespace korvel::respstat
