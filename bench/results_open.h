// Opening a results file in a benchmark as FILE OPEN and FILE TRANSFER do:
// the storage engine started with its messages on a print file of the
// bench's own, the record layer given its MD-file units, NAME opened as
// results file 1 and its first superelement selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel::bench {

// The unit of the engine's print file in the benchmarks.
constexpr std::int32_t kEnginePrintUnit = 41;

// False when the print file, the engine, the open or the selection fails.
inline bool OpenResultsFile(const std::string& printFile, const std::string& name) {
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  if (UnitOpen(kEnginePrintUnit, printFile, spec) != 0) return false;
  std::int64_t ncda = 0, nmdf = 3, nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws(3, 1), units(3, 0);
  EngineState().P(kParIW) = kEnginePrintUnit;
  OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
  if (EngineState().IERR() != 0) return false;
  EngineState().P(kParIW) = kEnginePrintUnit;
  RecordLayerState& s = RecordsState();
  s.mdFileCount = nmdf;
  for (std::int64_t i = 1; i <= nmdf; ++i) s.mdFileUnits[static_cast<std::size_t>(i)] = -(10 + i);
  Chars<20> status("READ");
  OPEN73(1, "", name, "", status.span());
  if (status.trimmed() != "RESULTS") return false;
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  return ierr == 0;
}

}  // namespace korvel::bench
