// PHED73: the pointer-table header on the output file. A new header and
// its table are allocated as one area; an existing header's used lengths
// are brought up to date in place.
//
// Header at IHDTAB (integer words of IFTAB): the name block (N units, N
// integer words; two units a word on a 64-bit file), the length word L
// (5, 7 or 9), the class code (NRTAB less 100 for single precision), IPTAB,
// then the lengths: 0/1 key NWTAB, NWALL; 2 keys compatible NWTAB x 100000 +
// NWTAB2 and NWALL x 100000 + NWALL2, or expanded NWTAB, NWALL, NWTAB2,
// NWALL2; 3 keys compatible with 1000000 and 1000, or expanded with the six.
#include <array>
#include <cstring>
#include <limits>

#include "foundation/state/module_state.h"
#include "resfile/records/header.h"
#include "resfile/records/pointer_header.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

void Closing(std::int32_t IERR) { PrintIW(EngineLine(" *** ERROR RETURN FROM PHED73, ERROR FLAG =").I(IERR, 6)); }

void Corrupted(std::string_view name, std::int64_t idgr, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  IERR = -kRecTableEmptyOrCorrupt;
  PrintIW(EngineLine("     Pointer table is empty or corrupted, IDGR:").T(name));
  static constexpr std::array<std::string_view, 8> kLabels{"         IATAB", "         IPTAB", "         NWTAB",
                                                           "         NWALL", "         IDSEQ", "         IFTAB",
                                                           "         NRTAB", "         IPSEQ"};
  for (int w = 0; w < 8; ++w) PrintIW(EngineLine(kLabels[static_cast<std::size_t>(w)]).I(s.D(idgr, kIATAB + w), 10));
  Closing(IERR);
}

// After a write: 0, or -kRecWritingNotAllowed / -kRecTableWriteFailed with their lines.
void AfterWrite(std::int32_t& IERR) {
  StorageEngine& e = EngineState();
  if (e.IERR() >= 0) return;
  if (e.IERR() == -219) {
    IERR = -kRecWritingNotAllowed;
    PrintIW("     Writing is not allowed on this file.");
    e.IERR() = 0;
  } else {
    IERR = -kRecTableWriteFailed;
    PrintIW("     Error writing to pointer table.");
  }
  Closing(IERR);
}

void WriteOne(std::int64_t file, std::int64_t address, std::int64_t value) {
  std::array<std::int64_t, 1> v{value};
  MAWI02(file, address, 1, v);
}

}  // namespace

bool CompatibleHeaderFits(std::int64_t nref, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t singlesPerInteger) {
  std::int64_t packed = 0;
  if (nref == 2) {
    if (a1 > 21473 || a2 > 99999) return false;
    packed = a1 * 100000 + a2;
  } else if (nref == 3) {
    if (a1 > 2147 || a2 > 999 || a3 > 999) return false;
    packed = a1 * 1000000 + a2 * 1000 + a3;
  } else {
    return true;
  }
  // A file of 32-bit integer words cannot hold a packed value beyond their range.
  return singlesPerInteger != 1 || packed <= std::numeric_limits<std::int32_t>::max();
}

namespace {

// The data group whose header PHED73 works on: its descriptor, its file and
// the header's name units N and length word L as far as they are known.
struct HeaderJob {
  RecordLayerState& s;
  std::int32_t idgr;
  Chars<8> name;
  std::int64_t file = 0;
  std::int64_t S = 0;  // singles per integer word of the file
  std::int64_t N = 0;
  std::int64_t L = 0;
  std::int64_t& D(int w) { return s.D(idgr, w); }
};

bool ReadFailed(std::int32_t& IERR) {
  IERR = -kRecTableReadFailed;
  PrintIW("     Error reading from to pointer table.");
  Closing(IERR);
  return false;
}

// Reads the name and length word of the header already on the file, or
// counts the name units of a header still to be made; false (IERR set and
// reported) when the header cannot be read or does not belong to the group.
bool LearnHeaderShape(HeaderJob& j, std::int32_t& IERR) {
  if (j.D(kIHDTAB) <= 0) {
    if (j.name.trimmed().empty()) {
      Corrupted(j.name.view(), j.idgr, IERR);
      return false;
    }
    j.N = 3;  // an 8-character name: (8 - 1) div 4 + 2 units
    return true;
  }
  Chars<8> stored;
  std::int64_t units = 0, extent = 0;
  if (!ReadTextItem(j.file, j.D(kIHDTAB), false, stored.span(), units, extent)) return ReadFailed(IERR);
  if (units == 0 || stored.trimmed().empty() || !(stored == j.name.view())) {
    Corrupted(j.name.view(), j.idgr, IERR);
    return false;
  }
  j.N = extent;
  std::array<std::int64_t, 1> lw{};
  std::int64_t at = j.D(kIHDTAB) + j.N;
  if (!ReadIntegers(j.file, at, 1, lw)) return ReadFailed(IERR);
  j.L = lw[0];
  j.s.savedHeaderLength = j.L;
  return true;
}

enum class HeaderAction { kNone, kUpdate, kCreate };

// Whether the header is made, brought up to date or left alone: a table in
// memory gets a header only when it has a file and none yet; a table on the
// file gets one when it has none, and its lengths updated otherwise.
HeaderAction ChooseHeaderAction(HeaderJob& j) {
  if (j.D(kIATAB) != 0) return j.file > 0 && j.D(kIHDTAB) == 0 ? HeaderAction::kCreate : HeaderAction::kNone;
  if (j.file <= 0 || j.D(kIHDTAB) < 0) return HeaderAction::kNone;
  return j.D(kIHDTAB) == 0 ? HeaderAction::kCreate : HeaderAction::kUpdate;
}

// Writes the used lengths into the existing header: one packed word in the
// compatible form (L = 5), or one word per key in the expanded form.
void UpdateUsedLengths(HeaderJob& j, std::int32_t NREF, std::int32_t& IERR) {
  StorageEngine& e = EngineState();
  const std::int64_t base = j.D(kIHDTAB) + j.N;
  const std::int64_t first = base + kPhUsed;
  if (NREF <= 1) {
    if (j.L != kPhCompatibleLength) {
      IERR = -kRecUntextedFault;
      PrintIW("     Error in pointer table header on file.");
      e.IERR() = 0;
      return Closing(IERR);
    }
    WriteOne(j.file, first, j.D(kNWTAB));
  } else if (NREF == 2) {
    if (j.L == kPhCompatibleLength) {
      WriteOne(j.file, first, j.D(kNWTAB) * 100000 + j.D(kNWTAB2));
    } else {
      WriteOne(j.file, first, j.D(kNWTAB));
      if (e.IERR() >= 0) WriteOne(j.file, base + kPhUsed2, j.D(kNWTAB2));
    }
  } else {
    if (j.L == kPhCompatibleLength) {
      WriteOne(j.file, first, j.D(kNWTAB) * 1000000 + j.D(kNWTAB2) * 1000 + j.D(kNWTAB3));
    } else {
      WriteOne(j.file, first, j.D(kNWTAB));
      if (e.IERR() >= 0) WriteOne(j.file, base + kPhUsed2, j.D(kNWTAB2));
      if (e.IERR() >= 0) WriteOne(j.file, base + kPhUsed3, j.D(kNWTAB3));
    }
  }
  AfterWrite(IERR);
}

// Allocates the header and its table as one area and sets IHDTAB and IPTAB;
// false (IERR set and reported) when the file refuses the area.
bool AllocateHeaderArea(HeaderJob& j, std::int32_t NREF, std::int64_t table, std::int32_t& IERR) {
  StorageEngine& e = EngineState();
  const std::int64_t area = HeaderArea(j.file, j.N + j.L + 1 + table);
  if (area <= 0 || e.IERR() < 0) {
    if (e.IERR() == -319) {
      IERR = -kRecWritingNotAllowed;
      PrintIW("     Writing is not allowed on this file.");
      e.IERR() = 0;
      Closing(IERR);
      return false;
    }
    IERR = -kRecTableAllocationFailed;
    PrintIW(EngineLine(" *** ERROR PHED73, FLAG=").I(IERR, 6).T(" ZAV ERROR FLAG=").I(e.IERR(), 6));
    PrintIW(EngineLine("     Error in allocation of pointer table.")
                .I(j.idgr, 8)
                .I(j.D(kIATAB), 8)
                .I(j.D(kIPTAB), 8)
                .I(j.D(kNWTAB), 8));
    Closing(IERR);
    return false;
  }
  j.D(kIHDTAB) = area;
  if (NREF <= 1) {
    j.D(kIPTAB) = area + j.N + kPhCompatibleLength;
  } else if (j.D(kIPTAB) == 0) {
    j.D(kIPTAB) = area + j.N + j.L;
  }
  return true;
}

// The L integer words after the name: length word, class code, IPTAB, then
// the used and allocated lengths, packed (compatible) or one per key.
std::array<std::int64_t, kPhMaxWords> HeaderWords(HeaderJob& j, std::int32_t NREF, bool compatible, std::int64_t a1,
                                                  std::int64_t a2, std::int64_t a3) {
  std::array<std::int64_t, kPhMaxWords> h{};
  h[kPhLength] = j.L;
  const std::int64_t code = j.D(kNRTAB);
  h[kPhClass] = code >= 100 && code <= 199 ? code - 100 : code;
  h[kPhTable] = j.D(kIPTAB);
  if (NREF <= 1) {
    h[kPhUsed] = j.D(kNWTAB);
    h[kPhAllocated] = a1;
  } else if (compatible && NREF == 2) {
    h[kPhUsed] = j.D(kNWTAB) * 100000 + j.D(kNWTAB2);
    h[kPhAllocated] = a1 * 100000 + a2;
  } else if (compatible) {
    h[kPhUsed] = j.D(kNWTAB) * 1000000 + j.D(kNWTAB2) * 1000 + j.D(kNWTAB3);
    h[kPhAllocated] = a1 * 1000000 + a2 * 1000 + a3;
  } else {
    h[kPhUsed] = j.D(kNWTAB);
    h[kPhAllocated] = a1;
    h[kPhUsed2] = j.D(kNWTAB2);
    h[kPhAllocated2] = a2;
    h[kPhUsed3] = j.D(kNWTAB3);
    h[kPhAllocated3] = a3;
  }
  return h;
}

// Writes the name units and the header words at IHDTAB: as singles and
// integers on a 32-bit-integer file, as one run of integer words otherwise.
void WriteHeader(HeaderJob& j, const std::array<std::int64_t, kPhMaxWords>& h, std::int32_t& IERR) {
  StorageEngine& e = EngineState();
  std::array<std::int32_t, 6> units{};
  std::int64_t nchar = 0, nw = 0;
  Chars<8> text(j.name.view());
  CNVT02(text.span(), nchar, units, nw, 1);
  std::int64_t at = j.D(kIHDTAB);
  const std::int64_t N = j.N, L = j.L;
  if (j.S == 1) {
    MAWS02(j.file, at, N, std::span<const std::int32_t>(units).first(static_cast<std::size_t>(N)));
    if (e.IERR() >= 0) MAWI02(j.file, at, L, std::span<const std::int64_t>(h).first(static_cast<std::size_t>(L)));
  } else {
    std::array<std::int64_t, 12> all{};
    std::memcpy(all.data(), units.data(), static_cast<std::size_t>(4 * N));
    for (std::int64_t k = 0; k < L; ++k) all[static_cast<std::size_t>(N + k)] = h[static_cast<std::size_t>(k)];
    MAWI02(j.file, at, N + L, std::span<const std::int64_t>(all).first(static_cast<std::size_t>(N + L)));
  }
  AfterWrite(IERR);
}

// Makes the header and its table on the file: the form (compatible when the
// packed lengths fit, else expanded), the area, the header words.
void CreateHeader(HeaderJob& j, std::int32_t NREF, std::int32_t& IERR) {
  const std::int64_t a1 = j.D(kNWALL), a2 = j.D(kNWALL2), a3 = j.D(kNWALL3);
  const bool compatible = CompatibleHeaderFits(NREF, a1, a2, a3, j.S);
  j.L = NREF <= 1 ? kPhCompatibleLength
                  : (compatible ? kPhCompatibleLength : (NREF == 2 ? kPhExpanded2Length : kPhExpanded3Length));
  if (NREF >= 2) {
    const bool show = NREF == 3 && !compatible ? j.s.IPRSW > -2 : j.s.IPRSW > 0;
    if (show) {
      PrintIW(EngineLine("     Pointer table for ")
                  .T(j.name.view())
                  .T(compatible ? " in compatible form on file." : " in expanded format on file."));
    }
  }
  const std::int64_t table = NREF <= 1 ? a1 : (NREF == 2 ? a1 * a2 : a1 * a2 * a3);
  if (!AllocateHeaderArea(j, NREF, table, IERR)) return;
  WriteHeader(j, HeaderWords(j, NREF, compatible, a1, a2, a3), IERR);
}

}  // namespace

void PHED73(std::string_view TYPNAM, std::int32_t IDGR, std::int32_t NREF, std::int32_t& IERR) {
  IERR = 0;
  HeaderJob j{RecordsState(), IDGR, Chars<8>(TYPNAM)};
  if (OutputKind() != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    PrintIW("     Impossible file type.");
    return Closing(IERR);
  }
  if (IDGR < 1 || IDGR > DescriptorIndex(kMaxDataGroups)) return Corrupted(j.name.view(), 1, IERR);
  j.file = j.D(kIFTAB);
  j.S = j.file > 0 ? SinglesPerInteger(j.file) : 0;
  if (!LearnHeaderShape(j, IERR)) return;
  if (NREF == 2 || NREF == 3) {
    if (j.D(kNWALL) < 0) return Corrupted(j.name.view(), IDGR, IERR);
  } else if (NREF != 0 && NREF != 1) {
    return;
  }
  switch (ChooseHeaderAction(j)) {
    case HeaderAction::kNone: return;
    case HeaderAction::kUpdate: return UpdateUsedLengths(j, NREF, IERR);
    case HeaderAction::kCreate: return CreateHeader(j, NREF, IERR);
  }
}

}  // namespace korvel

namespace korvel {

namespace {

// The engine's integer-word allocation in the file's account.
std::int64_t AccountArea(std::int64_t file, std::int64_t nw) {
  std::int64_t f = file;
  return IAMI03(f, nw);
}

// The routine that finds room for a header; SetHeaderAllocator replaces it.
struct AllocatorState {
  HeaderAllocator allocator = &AccountArea;
};
HeaderAllocator& Allocator() {
  return ModuleState<AllocatorState, Lifetime::Model, ResetLayer::Results>::Get().allocator;
}

}  // namespace

void SetHeaderAllocator(HeaderAllocator allocator) { Allocator() = allocator != nullptr ? allocator : &AccountArea; }

std::int64_t HeaderArea(std::int64_t file, std::int64_t nw) { return Allocator()(file, nw); }

}  // namespace korvel
