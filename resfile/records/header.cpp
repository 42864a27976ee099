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

#include "resfile/records/header.h"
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
  for (int w = 0; w < 8; ++w) PrintIW(EngineLine(kLabels[static_cast<std::size_t>(w)]).I(s.D(idgr, w + 1), 10));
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

void PHED73(std::string_view TYPNAM, std::int32_t IDGR, std::int32_t NREF, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  StorageEngine& e = EngineState();
  IERR = 0;
  const Chars<8> name(TYPNAM);
  if (OutputKind() != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    PrintIW("     Impossible file type.");
    return Closing(IERR);
  }
  if (IDGR < 1 || IDGR > DescriptorIndex(kMaxDataGroups)) return Corrupted(name.view(), 1, IERR);
  auto D = [&](int w) -> std::int64_t& { return s.D(IDGR, w); };
  const std::int64_t file = D(kIFTAB);
  const std::int64_t S = file > 0 ? SinglesPerInteger(file) : 0;
  std::int64_t N = 0;
  std::int64_t L = 0;
  if (D(kIHDTAB) > 0) {
    Chars<8> stored;
    std::int64_t units = 0, extent = 0;
    if (!ReadTextItem(file, D(kIHDTAB), false, stored.span(), units, extent)) {
      IERR = -kRecTableReadFailed;
      PrintIW("     Error reading from to pointer table.");
      return Closing(IERR);
    }
    if (units == 0 || stored.trimmed().empty() || !(stored == name.view())) return Corrupted(name.view(), IDGR, IERR);
    N = extent;
    std::array<std::int64_t, 1> lw{};
    std::int64_t at = D(kIHDTAB) + N;
    if (!ReadIntegers(file, at, 1, lw)) {
      IERR = -kRecTableReadFailed;
      PrintIW("     Error reading from to pointer table.");
      return Closing(IERR);
    }
    L = lw[0];
    s.savedHeaderLength = L;
  } else {
    if (name.trimmed().empty()) return Corrupted(name.view(), IDGR, IERR);
    N = 3;  // an 8-character name: (8 - 1) div 4 + 2 units
  }
  if (NREF == 2 || NREF == 3) {
    if (D(kNWALL) < 0) return Corrupted(name.view(), IDGR, IERR);
  } else if (NREF != 0 && NREF != 1) {
    return;
  }
  bool create = false;
  if (D(kIATAB) != 0) {
    create = file > 0 && D(kIHDTAB) == 0;
    if (!create) return;
  } else {
    if (file <= 0 || D(kIHDTAB) < 0) return;
    create = D(kIHDTAB) == 0;
  }
  if (!create) {
    const std::int64_t h = D(kIHDTAB);
    if (NREF <= 1) {
      if (L != 5) {
        IERR = -kRecUntextedFault;
        PrintIW("     Error in pointer table header on file.");
        e.IERR() = 0;
        return Closing(IERR);
      }
      WriteOne(file, h + N + 3, D(kNWTAB));
    } else if (NREF == 2) {
      if (L == 5) {
        WriteOne(file, h + N + 3, D(kNWTAB) * 100000 + D(kNWTAB2));
      } else {
        WriteOne(file, h + N + 3, D(kNWTAB));
        if (e.IERR() >= 0) WriteOne(file, h + N + 5, D(kNWTAB2));
      }
    } else {
      if (L == 5) {
        WriteOne(file, h + N + 3, D(kNWTAB) * 1000000 + D(kNWTAB2) * 1000 + D(kNWTAB3));
      } else {
        WriteOne(file, h + N + 3, D(kNWTAB));
        if (e.IERR() >= 0) WriteOne(file, h + N + 5, D(kNWTAB2));
        if (e.IERR() >= 0) WriteOne(file, h + N + 7, D(kNWTAB3));
      }
    }
    return AfterWrite(IERR);
  }
  // Create.
  const std::int64_t a1 = D(kNWALL), a2 = D(kNWALL2), a3 = D(kNWALL3);
  const bool compatible = CompatibleHeaderFits(NREF, a1, a2, a3, S);
  L = NREF <= 1 ? 5 : (compatible ? 5 : (NREF == 2 ? 7 : 9));
  if (NREF >= 2) {
    const bool show = NREF == 3 && !compatible ? s.IPRSW > -2 : s.IPRSW > 0;
    if (show) {
      PrintIW(EngineLine("     Pointer table for ")
                  .T(name.view())
                  .T(compatible ? " in compatible form on file." : " in expanded format on file."));
    }
  }
  const std::int64_t table = NREF <= 1 ? a1 : (NREF == 2 ? a1 * a2 : a1 * a2 * a3);
  const std::int64_t area = HeaderArea(file, N + L + 1 + table);
  if (area <= 0 || e.IERR() < 0) {
    if (e.IERR() == -319) {
      IERR = -kRecWritingNotAllowed;
      PrintIW("     Writing is not allowed on this file.");
      e.IERR() = 0;
      return Closing(IERR);
    }
    IERR = -kRecTableAllocationFailed;
    PrintIW(EngineLine(" *** ERROR PHED73, FLAG=").I(IERR, 6).T(" ZAV ERROR FLAG=").I(e.IERR(), 6));
    PrintIW(EngineLine("     Error in allocation of pointer table.")
                .I(IDGR, 8)
                .I(D(kIATAB), 8)
                .I(D(kIPTAB), 8)
                .I(D(kNWTAB), 8));
    return Closing(IERR);
  }
  D(kIHDTAB) = area;
  if (NREF <= 1) {
    D(kIPTAB) = area + N + 5;
  } else if (D(kIPTAB) == 0) {
    D(kIPTAB) = area + N + L;
  }
  std::array<std::int64_t, 9> h{};
  h[0] = L;
  const std::int64_t code = D(kNRTAB);
  h[1] = code >= 100 && code <= 199 ? code - 100 : code;
  h[2] = D(kIPTAB);
  if (NREF <= 1) {
    h[3] = D(kNWTAB);
    h[4] = a1;
  } else if (compatible && NREF == 2) {
    h[3] = D(kNWTAB) * 100000 + D(kNWTAB2);
    h[4] = a1 * 100000 + a2;
  } else if (compatible) {
    h[3] = D(kNWTAB) * 1000000 + D(kNWTAB2) * 1000 + D(kNWTAB3);
    h[4] = a1 * 1000000 + a2 * 1000 + a3;
  } else {
    h[3] = D(kNWTAB);
    h[4] = a1;
    h[5] = D(kNWTAB2);
    h[6] = a2;
    h[7] = D(kNWTAB3);
    h[8] = a3;
  }
  std::array<std::int32_t, 6> units{};
  std::int64_t nchar = 0, nw = 0;
  Chars<8> text(name.view());
  CNVT02(text.span(), nchar, units, nw, 1);
  std::int64_t at = area;
  if (S == 1) {
    MAWS02(file, at, N, std::span<const std::int32_t>(units).first(static_cast<std::size_t>(N)));
    if (e.IERR() >= 0) MAWI02(file, at, L, std::span<const std::int64_t>(h).first(static_cast<std::size_t>(L)));
  } else {
    std::array<std::int64_t, 12> all{};
    std::memcpy(all.data(), units.data(), static_cast<std::size_t>(4 * N));
    for (std::int64_t k = 0; k < L; ++k) all[static_cast<std::size_t>(N + k)] = h[static_cast<std::size_t>(k)];
    MAWI02(file, at, N + L, std::span<const std::int64_t>(all).first(static_cast<std::size_t>(N + L)));
  }
  AfterWrite(IERR);
}

}  // namespace korvel

namespace korvel {

namespace {

// The engine's integer-word allocation in the file's account.
std::int64_t AccountArea(std::int64_t file, std::int64_t nw) {
  std::int64_t f = file;
  return IAMI03(f, nw);
}

HeaderAllocator& Allocator() {
  static HeaderAllocator allocator = &AccountArea;
  return allocator;
}

}  // namespace

void SetHeaderAllocator(HeaderAllocator allocator) { Allocator() = allocator != nullptr ? allocator : &AccountArea; }

std::int64_t HeaderArea(std::int64_t file, std::int64_t nw) { return Allocator()(file, nw); }

}  // namespace korvel
