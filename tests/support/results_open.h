// Opens a builder-made results file as FILE OPEN leaves it: the storage
// engine started with three MD-files and its print unit on a file, the file
// opened as results file 1 and its first superelement selected. Close()
// (or the destructor) closes it and resets the record layer and the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "resfile/builder/results_builder.h"
#include "foundation/state/reset.h"

namespace korvel {

class OpenResultsFile {
 public:
  static constexpr std::int32_t kEnginePrintUnit = 41;

  OpenResultsFile() { ResetLayerState(ResetLayer::Results); }
  ~OpenResultsFile() { Close(); }
  OpenResultsFile(const OpenResultsFile&) = delete;
  OpenResultsFile& operator=(const OpenResultsFile&) = delete;

  // Starts the engine; PRINTFILE receives its output.
  void Boot(const std::string& printFile) {
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    ASSERT_EQ(UnitOpen(kEnginePrintUnit, printFile, spec), 0);
    std::int64_t ncda = 0, nmdf = 3, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(3, 1), units(3, 0);
    EngineState().P(kParIW) = kEnginePrintUnit;
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    EngineState().P(kParIW) = kEnginePrintUnit;
    RecordLayerState& s = RecordsState();
    s.mdFileCount = nmdf;
    for (std::int64_t i = 1; i <= nmdf; ++i) s.mdFileUnits[static_cast<std::size_t>(i)] = -(10 + i);
    booted_ = true;
  }

  // Builds SPEC at PATH, starts the engine, opens the file and selects its
  // superelement.
  void Open(const ResultsFileSpec& spec, const std::string& path, const std::string& printFile) {
    ASSERT_TRUE(BuildResultsFile(spec, path));
    Boot(printFile);
    Chars<20> status("READ");
    OPEN73(1, "", path, "", status.span());
    ASSERT_EQ(status.trimmed(), "RESULTS");
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0);
  }

  void Close() {
    std::int32_t ierr = 0;
    if (booted_) CLOS73(0, ierr);
    booted_ = false;
    ResetLayerState(ResetLayer::Results);
    UnitClose(kEnginePrintUnit);
  }

 private:
  bool booted_ = false;
};

}  // namespace korvel
