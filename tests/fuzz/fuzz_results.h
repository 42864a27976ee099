// The shared part of the results-file fuzz targets: each input is written
// to a file in a folder of this run (under the system's temporary folder,
// removed at exit) and read the way FILE OPEN reads a results file, with the
// record layer and the storage engine started afresh for every input.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/writer.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel::fuzz {

constexpr std::int32_t kPrintUnit = 41;
constexpr std::int32_t kInputUnit = 42;
constexpr std::int32_t kListUnit = 43;

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("korvel_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return p;
  }();
  return folder;
}

inline std::string PathOf(const std::string& name) { return (Folder() / name).string(); }

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void Quiet(int, int, std::string_view) {}

// The engine started with three MD-files and scratch control-data arrays,
// its lines on a print file of the run.
inline bool Start() {
  Hooks().messageSink = &Quiet;
  ResetStorageEngineState();
  ResetRecordLayerState();
  ResetRecordWritersState();
  ResetScratchState();
  UnitOpenSpec print;
  print.status = UnitStatus::Replace;
  if (UnitOpen(kPrintUnit, PathOf("engine.prt"), print) != 0) return false;
  // The print module's unit, where the record layer's lines go.
  if (UnitOpen(kListUnit, PathOf("print.lis"), print) != 0) return false;
  ResetPrintState();
  INIOPT();
  INIUNI(kListUnit);
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  EngineState().P(kParIW) = kPrintUnit;
  std::int64_t ncda = 20, nmdf = 3, nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws(3, 1), units(3, 0), cd{81, 82};
  OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
  if (EngineState().IERR() != 0) return false;
  EngineState().P(kParIW) = kPrintUnit;
  ScratchSlotsStart(static_cast<int>(EngineState().cdArrays));
  RecordLayerState& s = RecordsState();
  s.mdFileCount = nmdf;
  for (std::int64_t i = 1; i <= nmdf; ++i) s.mdFileUnits[static_cast<std::size_t>(i)] = -(10 + i);
  return true;
}

inline void Stop() {
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  UnitClose(kInputUnit);
  ResetRecordLayerState();
  ResetRecordWritersState();
  ResetScratchState();
  ResetStorageEngineState();
  UnitClose(kPrintUnit);
  UnitClose(kListUnit);
}

// Whether the pointer table of data group NAME could lie in an input of
// BYTES bytes at all (an entry takes at least two bytes). The record count
// bounds a table by the file's recorded length, which a damaged file can set
// far past its real end; counting a table of billions of entries there is
// slow, not wrong, so such tables are not counted here, lest a fuzz run
// report the time it takes as a fault.
inline bool TableFitsInInput(const std::string& name, std::size_t bytes) {
  std::int32_t idgr = 0, nref = 0, irec = 0, ierr = 0;
  LKDG73(name, idgr, nref, irec, ierr);
  if (ierr != 0 || idgr <= 0) return true;
  RecordLayerState& s = RecordsState();
  double entries = static_cast<double>(std::max<std::int64_t>(0, s.D(idgr, kNWTAB)));
  if (nref >= 2) entries *= static_cast<double>(std::max<std::int64_t>(1, s.D(idgr, kNWTAB2)));
  if (nref == 3) entries *= static_cast<double>(std::max<std::int64_t>(1, s.D(idgr, kNWTAB3)));
  return entries <= static_cast<double>(bytes) / 2.0 + 1.0;
}

// What a transfer reads of the input now selected: every data group's
// record count and a few of its records by their references. BYTES is the
// input's size.
inline void ReadGroups(std::size_t bytes) {
  RecordLayerState& s = RecordsState();
  std::vector<float> record(512);
  for (std::int64_t g = 1; g <= s.NGROUP && g <= kMaxDataGroups; ++g) {
    const std::string name(s.Name(g).view());
    if (!TableFitsInInput(name, bytes)) continue;
    std::array<std::int32_t, 3> iref{};
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    GNRC73(name, nrec, iref, nref, ierr);
    if (ierr < 0 || nref < 1 || nref > 3) continue;
    for (std::int32_t k = 1; k <= 4; ++k) {
      const std::vector<std::int32_t> refs(static_cast<std::size_t>(nref), k);
      std::int32_t nwg = 0, st = 0;
      GRES73(name, nwg, refs, nref, record, static_cast<std::int32_t>(record.size()), st);
    }
  }
}

}  // namespace korvel::fuzz
