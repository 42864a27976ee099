// Reading one control section of an MD-file, and closing one MD-file.
#include <array>

#include "resfile/records/records.h"
#include "resfile/records/sections.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

bool ReadControlSection(std::int64_t file, std::int64_t address, ControlSection& section) {
  StorageEngine& e = EngineState();
  section = ControlSection();
  section.address = address;
  std::int64_t units = 0;
  if (!ReadTextItem(file, address, true, section.name.span(), units, section.extent)) return false;
  if (units == 0) return true;
  std::array<std::int32_t, 101> singles{};
  std::int64_t at = address + section.extent;
  MARS02(file, at, 1, std::span<std::int32_t>(singles).first(1));
  if (e.IERR() < 0) return false;
  section.N = singles[0];
  if (section.N < 1 || section.N > 100) return true;
  at = address + section.extent;
  MARS02(file, at, section.N, std::span<std::int32_t>(singles).first(static_cast<std::size_t>(section.N)));
  if (e.IERR() < 0) return false;
  for (std::int64_t k = 0; k < section.N; ++k)
    section.words[static_cast<std::size_t>(k)] = singles[static_cast<std::size_t>(k)];
  return true;
}

void CloseMdFile(std::int64_t file) {
  StorageEngine& e = EngineState();
  if (file < 1 || file > e.H(kHdNMDF)) return;
  // The engine closes the file with its extension chain: changed blocks
  // are written back and its buffers freed.
  MACL02(file);
}

}  // namespace korvel
