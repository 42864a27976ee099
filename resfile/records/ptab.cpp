// The writers' data-group lookup PDGR73 and the pointer-table builder
// PTAB73: file tables of known extents behind their header on the output
// MD-file, growing tables in a scratch CD-array until they are completed,
// the fixed directory table, and the declaration records of the formatted
// and unformatted outputs.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/header.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kMaxEntries = 2147300000;
constexpr std::int64_t kPiece = 300;
// Entries any table may have while a sequential file is converted, however
// small the file, and the entries each byte of that file can account for.
constexpr std::int64_t kFreeEntries = std::int64_t{1} << 20;
constexpr std::int64_t kEntriesPerByte = 16;

bool EngineFailed() { return EngineState().IERR() < 0; }

std::int64_t Extent(std::span<const std::int32_t> ITAB, std::size_t k) { return k < ITAB.size() ? ITAB[k] : 0; }

// Header areas come from the output file's allocation account, so that they
// never meet the record areas handed out by the same account.
std::int64_t AccountArea(std::int64_t file, std::int64_t nw) {
  std::int64_t f = file;
  return IAMI03(f, nw);
}

std::int32_t CompleteHook(std::string_view name) {
  std::int32_t ierr = 0;
  PTCL73(name, ierr);
  return ierr;
}

std::int32_t ReleaseScratchHook(std::int64_t icda) {
  int status = 0;
  SCRREL(static_cast<int>(icda), status);
  return status;
}

std::int32_t ReleaseChunksHook() {
  std::int64_t adr = 0;
  std::int32_t ierr = 0;
  CHNK73(" ", {}, 0, 0, adr, 0, ierr);
  return ierr;
}

// Copies N integer words from (array or file) to (array or file), through
// the engine's work buffer in pieces of 300.
void CopyWords(std::int64_t fromArray, std::int64_t fromFile, std::int64_t from, std::int64_t toArray,
               std::int64_t toFile, std::int64_t to, std::int64_t n) {
  std::array<std::int64_t, kPiece> buffer{};
  std::int64_t src = from, dst = to;
  while (n > 0 && !EngineFailed()) {
    const std::int64_t k = std::min(n, kPiece);
    std::span<std::int64_t> piece(buffer.data(), static_cast<std::size_t>(k));
    if (fromArray > 0) NCDR01(fromArray, src, k, piece);
    else MARI02(fromFile, src, k, piece);
    if (EngineFailed()) return;
    if (toArray > 0) NCDW01(toArray, dst, k, piece);
    else MAWI02(toFile, dst, k, piece);
    n -= k;
  }
}

void FlagLine(std::int32_t ierr, std::string_view tail = {}) {
  WriterLine(IWLine(" *** ERROR PTAB73, ERROR FLAG=").I(ierr, 6).T(tail).str());
}

// A negative engine flag after a write or release: -kRecWritingNotAllowed for a protected
// file (the flag cleared), else `otherwise` with its line.
void WriteFailure(std::int32_t& IERR, std::int32_t otherwise, std::string_view text) {
  StorageEngine& e = EngineState();
  if (e.IERR() == -219 || e.IERR() == -319) {
    IERR = -kRecWritingNotAllowed;
    WriterLine("     Writing is not allowed on this file.");
    e.IERR() = 0;
    return;
  }
  IERR = otherwise;
  FlagLine(IERR);
  WriterLine(std::string(text));
}

void AllocationFailure(std::int32_t& IERR, std::int64_t idgr) {
  StorageEngine& e = EngineState();
  RecordLayerState& s = RecordsState();
  if (e.IERR() == -319 || e.IERR() == -219) {
    IERR = -kRecWritingNotAllowed;
    WriterLine("     Writing is not allowed on this file.");
    e.IERR() = 0;
    return;
  }
  IERR = -kRecTableAllocationFailed;
  WriterLine(IWLine(" *** ERROR PTAB73, FLAG=").I(IERR, 6).T(" ZAV ERROR FLAG=").I(e.IERR(), 6).str());
  WriterLine(IWLine("     Error in allocation of pointer table.")
                 .I(idgr, 8)
                 .I(s.D(idgr, kIATAB), 8)
                 .I(s.D(idgr, kIPTAB), 8)
                 .I(s.D(idgr, kNWTAB), 8)
                 .str());
}

// A scratch CD-array for a growing table of NAME; 0 when none can be had.
std::int64_t ScratchArray(std::string_view name) {
  const std::string descr = "POINTER TABLE " + TypeName8(name);
  for (int attempt = 0; attempt < kScratchSlots + 1; ++attempt) {
    int slot = 0, status = 0;
    SCRRES("PTAB73", descr, slot, status);
    if (status == 0) return slot;
    Chars<50> found("POINTER TABLE");
    int at = 0;
    SCRFND("PTAB73", found.span(), at, status);
    if (status != 0) return 0;
    const std::string other(found.view().substr(14, 8));
    std::int32_t ierr = 0;
    PTCL73(other, ierr);
    if (ierr < 0) return 0;
  }
  return 0;
}

}  // namespace

WriterState& Writers() {
  return ModuleState<WriterState, Lifetime::Model, ResetLayer::Results, ResetRecordWritersState>::Get();
}

void InstallWriterHooks() {
  RecordLayerState& s = RecordsState();
  s.completeTable = &CompleteHook;
  s.releaseScratch = &ReleaseScratchHook;
  s.releaseChunks = &ReleaseChunksHook;
  SetHeaderAllocator(&AccountArea);
}

void PDGR73(std::string_view TYPNAM, std::int32_t& IDGR, std::int32_t& NREF, std::int32_t& IREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  WriterState& w = Writers();
  IDGR = 0;
  IERR = 0;
  const std::string name = TypeName8(TYPNAM);
  const bool blank = PaddedTrim(name).empty();
  const std::int64_t file = OutputFile();
  auto hit = [&](std::int64_t i) {
    w.lastHit = i;
    IDGR = static_cast<std::int32_t>(DescriptorIndex(i));
    const std::int64_t code = s.S(i, kNRTAB);
    NREF = static_cast<std::int32_t>(code % 10);
    IREC = static_cast<std::int32_t>((code % 100) / 10);
    if (s.IPRSW >= 4) {
      WriterLine(IWLine("     Pointer table, IDGR: ")
                     .T(name)
                     .T("  IND:")
                     .I(IDGR, 4)
                     .T("  NREF:")
                     .I(NREF, 2)
                     .T("  IREC:")
                     .I(IREC, 2)
                     .str());
    }
  };
  if (!blank) {
    const std::int64_t c = w.lastHit;
    if (c >= 1 && c <= s.NGROUP && s.Name(c).view() == name && s.S(c, kIFTAB) == file) return hit(c);
    std::int64_t other = 0;
    for (std::int64_t i = 1; i <= s.NGROUP; ++i) {
      if (s.Name(i).view() != name) continue;
      if (s.S(i, kIFTAB) == file) return hit(i);
      other = i;
    }
    auto predefined = [&] {
      if (s.IPRSW >= 4) {
        WriterLine(
            IWLine("     Predefined data group, IDGR: ").T(name).T("  NREF:").I(NREF, 2).T("  IREC:").I(IREC, 2).str());
      }
      IERR = kRecNoPointerTable;
    };
    if (const std::int32_t pos = FindRecordType(name); pos > 0) {
      const std::int32_t code = RecordTypeClass(pos);
      NREF = code % 10;
      IREC = (code % 100) / 10;
      return predefined();
    }
    if (other > 0) {
      const std::int64_t code = s.S(other, kNRTAB);
      NREF = static_cast<std::int32_t>(code % 10);
      IREC = static_cast<std::int32_t>((code % 100) / 10);
      return predefined();
    }
  } else {
    WriterLine(IWLine("     Data group name is blank, IDGR: ").T(name).str());
  }
  NREF = 0;
  IREC = 0;
  IERR = kRecUnknownGroupType;
  if (s.IPRSW >= 4) WriterLine(IWLine("     Unknown data group type, IDGR: ").T(name).str());
}

std::int64_t ReferenceLimit() {
  RecordLayerState& s = RecordsState();
  std::int64_t limit = kMaxEntries;
  if (s.IINP > 0) {
    const FileSlot& in = s.Slot(s.IINP);
    const std::string_view kind = in.FTYPE.trimmed();
    if ((kind == "FORMATTED" || kind == "UNFORMATTED") && in.IFILE > 0) {
      const std::int64_t bytes = UnitFileSize(static_cast<std::int32_t>(in.IFILE));
      if (bytes >= 0) limit = std::min(limit, std::max(kFreeEntries, kEntriesPerByte * bytes));
    }
  }
  return limit;
}

namespace {

// The pointer table PTAB73 defines: the request, the group's descriptor and,
// for a table made again at another size, the old descriptor it comes from.
struct TableJob {
  RecordLayerState& s;
  std::int32_t& IERR;
  std::string name;
  std::span<const std::int32_t> ITAB;
  std::int32_t NTAB;
  std::int32_t idgr = 0, nref = 0, irec = 0;
  std::int64_t P = 1;
  std::int64_t e1 = 0, e2 = 0, e3 = 0;
  bool rebuild = false;
  std::array<std::int64_t, kDescriptorWords + 1> old{};
  std::int64_t file = 0;
  bool growing = false;
  std::int64_t& D(int w) { return s.D(idgr, w); }
};

// A type without a data group gets the next descriptor; false (IERR set)
// when all are taken.
bool StartNewGroup(TableJob& j, std::int32_t st) {
  RecordLayerState& s = j.s;
  j.P = std::max<std::int64_t>(1, j.NTAB / 100);
  if (st == kRecUnknownGroupType) {
    j.irec = (j.NTAB % 100) / 10;
    j.nref = j.NTAB % 10;
  }
  if (s.NGROUP >= kMaxDataGroups) {
    j.IERR = -kRecTooManyTableHeaders;
    WriterLine(IWLine(" *** ERROR PTAB73, ERROR FLAG=").I(j.IERR, 6).T(" NGROUP:").I(kMaxDataGroups + 1, 4).str());
    WriterLine("     Too many pointer tables. IDGR: " + j.name);
    return false;
  }
  j.IERR = 0;
  ++s.NGROUP;
  s.ClearSlot(s.NGROUP);
  s.Name(s.NGROUP) = j.name;
  j.idgr = static_cast<std::int32_t>(DescriptorIndex(s.NGROUP));
  if (s.IPRSW >= 3) {
    WriterLine(IWLine("     Pointer table to be created. IDGR: ").T(j.name).T(" IND:").I(j.idgr, 8).str());
    WriterLine(IWLine("     NTAB:")
                   .I(j.NTAB, 8)
                   .T(" NREF:")
                   .I(j.nref, 8)
                   .T(" IREC:")
                   .I(j.irec, 8)
                   .T(" ITAB:")
                   .I(j.e1, 8)
                   .I(j.e2, 8)
                   .I(j.e3, 8)
                   .str());
  }
  return true;
}

// A group with a table already: a growing table is completed first, the old
// descriptor kept, and the table made again only at other extents (a
// smaller one is refused with a warning); false when nothing more is done.
bool ResizeExistingGroup(TableJob& j) {
  RecordLayerState& s = j.s;
  j.P = j.irec == 4 ? 1 : std::max<std::int64_t>(1, j.D(kNRTAB) / 100);
  if (j.D(kNWALL) < 0) {
    std::int32_t ierr = 0;
    PTCL73(j.name, ierr);
    if (ierr < 0) {
      j.IERR = ierr;
      return false;
    }
  }
  for (int w = 1; w <= kDescriptorWords; ++w) j.old[static_cast<std::size_t>(w)] = j.D(w);
  j.IERR = kRecPointerTableExists;
  if (s.IPRSW > 0) WriterLine(" Pointer table already exists. IDGR: " + j.name);
  const auto& old = j.old;
  const std::int64_t oldTab = old[kNWTAB], oldTab2 = old[kNWTAB2], oldTab3 = old[kNWTAB3];
  const std::int64_t e1 = j.e1, e2 = j.e2, e3 = j.e3;
  bool shrink = false, same = false;
  if (j.nref <= 1) {
    shrink = e1 > 0 && e1 < oldTab;
    same = e1 == old[kNWALL];
  } else if (j.nref == 2 || j.nref == 3) {
    shrink = (e1 > 0 && e1 < oldTab) || (e2 > 0 && e2 < oldTab2) || (j.nref == 3 && e3 > 0 && e3 < oldTab3);
    same = e1 == old[kNWALL] && e2 == old[kNWALL2] && (j.nref == 2 || e3 == old[kNWALL3]);
  }
  if (shrink) {
    j.IERR = kRecTableReductionIgnored;
    if (s.IPRSW >= 0) {
      WriterLine("     WARNING PTAB73, IDGR: " + j.name);
      WriterLine("     Attempt to reduce pointer table size is ignored.");
    }
    return false;
  }
  if (same) {
    if (s.IPRSW > 0) WriterLine("     Pointer table already has requested size. IDGR: " + j.name);
    return false;
  }
  j.rebuild = true;
  return true;
}

// The number of keys must be 0 to 3, and the product of the extents is
// refused before it can overflow and when more than the file being
// converted can account for; false (IERR set) otherwise.
bool ExtentsAcceptable(TableJob& j) {
  if (j.nref < 0 || j.nref > 3) {
    j.IERR = -kRecTableCreateFailed;
    WriterLine(IWLine(" *** ERROR PTAB73, FLAG=")
                   .I(j.IERR, 6)
                   .T(" Failure to create pointer table. IDGR: ")
                   .T(j.name)
                   .I(j.NTAB, 8)
                   .str());
    return false;
  }
  const std::int64_t limit = ReferenceLimit();
  const std::int64_t a = std::max<std::int64_t>(j.e1, 1);
  const std::int64_t b = j.nref >= 2 ? std::max<std::int64_t>(j.e2, 1) : 1;
  const std::int64_t c = j.nref == 3 ? std::max<std::int64_t>(j.e3, 1) : 1;
  if (a <= limit / b && a * b <= limit / c) return true;
  j.IERR = -kRecReferenceTooLarge;
  FlagLine(j.IERR);
  IWLine line("     Maximum reference value exceeded. IDGR: ");
  line.T(j.name).T(" NTAB:").I(j.NTAB, 4).T(" ITAB:").I(j.e1, 8);
  if (j.nref >= 2) line.I(j.e2, 8);
  if (j.nref == 3) line.I(j.e3, 8);
  WriterLine(line.str());
  return false;
}

// Clears the descriptor for the new table, keeping its directory entry and
// selection, and sets file, class code and order.
void ResetDescriptor(TableJob& j) {
  const std::int64_t savedIDRTAB = j.D(kIDRTAB), savedISLTAB = j.D(kISLTAB);
  for (int w = 1; w <= kDescriptorWords; ++w) j.D(w) = 0;
  j.D(kIDRTAB) = savedIDRTAB;
  j.D(kISLTAB) = savedISLTAB;
  j.D(kIFTAB) = j.file;
  j.D(kNRTAB) = 100 * j.P + 10 * j.irec + j.nref;
  j.D(kIORTAB) = j.s.IORDEF;
}

// A growing table: the sequence list in a scratch array of its own.
bool AllocateGrowingList(TableJob& j) {
  const std::int64_t array = ScratchArray(j.name);
  if (array <= 0) {
    j.IERR = -kRecScratchNotLocated;
    WriterLine(IWLine(" *** ERROR PTAB73, FLAG=").I(j.IERR, 6).T(" Scratch array not available.").str());
    return false;
  }
  j.D(kIATAB) = array;
  j.D(kNWALL) = -1;
  j.D(kIPTAB) = IACD03(array, 0);
  if (j.nref <= 1 && !EngineFailed()) {
    std::int64_t ip = j.D(kIPTAB);
    const std::array<std::int64_t, 1> zero{0};
    NCDW01(array, ip, 1, zero);
  }
  if (EngineFailed()) {
    AllocationFailure(j.IERR, j.idgr);
    return false;
  }
  return true;
}

// A growing table of directory records (record type 1 with keys): the fixed
// table in the directory's own CD-array, cleared.
bool AllocateDirectoryTable(TableJob& j) {
  RecordLayerState& s = j.s;
  j.D(kIATAB) = s.IPTCDA;
  std::int64_t product = 0;
  if (j.nref == 2) {
    j.D(kNWALL) = 100000 * j.e1 + j.e2;
    j.D(kIDSEQ) = 100000;
    product = std::max<std::int64_t>(0, j.e1) * std::max<std::int64_t>(0, j.e2);
  } else {
    j.D(kNWALL) = j.e1;
    j.D(kNWALL2) = j.e2;
    j.D(kNWALL3) = j.e3;
    product = std::max<std::int64_t>(0, j.e1) * std::max<std::int64_t>(0, j.e2) * std::max<std::int64_t>(0, j.e3);
  }
  j.D(kIPTAB) = IACD03(s.IPTCDA, product + 1);
  std::int64_t ip = j.D(kIPTAB);
  if (!EngineFailed()) CDAC01(s.IPTCDA, ip, product + 1, 0);
  if (EngineFailed()) {
    AllocationFailure(j.IERR, j.idgr);
    return false;
  }
  return true;
}

// A table of fixed extents on the file: its header, the table cleared, and
// for two-key groups of one precision the record chunks; false when the
// table is not made (a protected file keeps the old table as it was).
bool AllocateFixedTable(TableJob& j) {
  j.D(kNWALL) = j.e1;
  std::int64_t product = j.e1;
  if (j.nref >= 2) {
    j.D(kNWALL2) = j.e2;
    product *= j.e2;
    if (j.nref == 2) j.D(kIDSEQ) = 1;
  }
  if (j.nref == 3) {
    j.D(kNWALL3) = j.e3;
    product *= j.e3;
  }
  std::int32_t phed = 0;
  PHED73(j.name, j.idgr, j.nref, phed);
  if (phed != 0) j.IERR = phed;
  if (phed >= 0 && !EngineFailed()) {
    std::int64_t ip = j.D(kIPTAB);
    MDCI02(j.file, ip, product + 1, 0);
  }
  if (EngineFailed()) {
    AllocationFailure(j.IERR, j.idgr);
    return false;
  }
  if (phed < 0) {
    // A table that may not be widened on a protected file stays as it
    // was, so that its records still read.
    if (j.rebuild && phed == -kRecWritingNotAllowed) {
      for (int w = 1; w <= kDescriptorWords; ++w) j.D(w) = j.old[static_cast<std::size_t>(w)];
    }
    return false;
  }
  if (j.nref == 2 && j.irec == 0 && j.P == 1) {
    std::int64_t adr = j.D(kIPTAB);
    std::int32_t chunk = 0;
    CHNK73(j.name, j.ITAB, j.nref, j.file, adr, 0, chunk);
    if (chunk < 0) j.IERR = chunk;
  }
  return true;
}

// Copies the old table's entries into the new one; the number of entry
// words copied for a list.
std::int64_t CopyOldEntries(TableJob& j) {
  const auto& old = j.old;
  const std::int64_t oldArray = old[kIATAB], oldFile = old[kIFTAB], oldPtab = old[kIPTAB];
  const std::int64_t newArray = j.D(kIATAB), newPtab = j.D(kIPTAB);
  std::int64_t copied = 0;
  if (j.nref <= 1) {
    copied = old[kNWTAB] + 1;
    CopyWords(oldArray, oldFile, oldPtab, newArray, j.file, newPtab, copied);
  } else if (j.D(kNWALL) > 0 && !j.growing) {
    for (std::int64_t k1 = 1; k1 <= old[kNWTAB] && !EngineFailed(); ++k1) {
      if (j.nref == 2) {
        CopyWords(oldArray, oldFile, oldPtab + 1 + (k1 - 1) * old[kNWALL2], newArray, j.file,
                  newPtab + 1 + (k1 - 1) * j.e2, old[kNWTAB2]);
        continue;
      }
      for (std::int64_t k2 = 1; k2 <= old[kNWTAB2] && !EngineFailed(); ++k2) {
        CopyWords(oldArray, oldFile, oldPtab + 1 + ((k1 - 1) * old[kNWALL2] + (k2 - 1)) * old[kNWALL3], newArray,
                  j.file, newPtab + 1 + ((k1 - 1) * j.e2 + (k2 - 1)) * j.e3, old[kNWTAB3]);
      }
    }
  } else if (j.growing && j.D(kNWALL) == -1) {
    // The old table's entries become the new sequence list.
    if (old[kNWALL] > 0) {
      copied = old[kNWALL] * old[kNWALL2] * (j.nref == 3 ? old[kNWALL3] : 1) + 1;
    } else {
      copied = old[kNWTAB] + 1;
    }
    CopyWords(oldArray, oldFile, oldPtab, newArray, j.file, newPtab, copied);
  }
  return copied;
}

// A table made again: the old entries and used extents carried over, the
// new header brought up to date, the old table's area given back; false
// (IERR set) when that fails.
bool CarryOverOldTable(TableJob& j) {
  const auto& old = j.old;
  const std::int64_t copied = CopyOldEntries(j);
  j.D(kNWTAB) = old[kNWTAB];
  j.D(kIDSEQ) = j.growing && j.nref >= 2 && j.D(kNWALL) == -1 ? std::max<std::int64_t>(0, copied - 1) : old[kIDSEQ];
  j.D(kIORTAB) = old[kIORTAB];
  if (j.nref >= 2) {
    j.D(kNWTAB2) = old[kNWTAB2];
    j.D(kIDSEQ2) = old[kIDSEQ2];
  }
  if (j.nref == 3) {
    j.D(kNWTAB3) = old[kNWTAB3];
    j.D(kIDSEQ3) = old[kIDSEQ3];
  }
  if (EngineFailed()) {
    WriteFailure(j.IERR, -kRecTableWriteFailed, "     Error writing to pointer table.");
    return false;
  }
  // The used extents carried over go into the new header.
  if (j.D(kIATAB) <= 0 && j.D(kIHDTAB) > 0) {
    std::int32_t upd = 0;
    PHED73(j.name, j.idgr, j.nref, upd);
    if (upd < 0) {
      j.IERR = upd;
      return false;
    }
  }
  if (old[kNWALL] > 0 && old[kIHDTAB] > 0) {
    std::int64_t size = old[kNWALL];
    if (j.nref >= 2) size *= old[kNWALL2];
    if (j.nref == 3) size *= old[kNWALL3];
    const std::int64_t n = old[kIPTAB] + size - old[kIHDTAB] + 1;
    if (old[kIATAB] > 0) RECD03(old[kIATAB], old[kIHDTAB], n);
    else REMI03(old[kIFTAB], old[kIHDTAB], n);
    if (EngineFailed()) {
      WriteFailure(j.IERR, -kRecTableReleaseFailed, "     Error releasing pointer table.");
      return false;
    }
    if (EngineState().IERR() > 0) EngineState().IERR() = 0;
  }
  return true;
}

}  // namespace

void PTAB73(std::string_view NAME, std::span<const std::int32_t> ITAB, std::int32_t NTAB, std::int32_t& IERR) {
  const std::string kind(OutputKind());
  if (kind == "FORMATTED" || kind == "UNFORMATTED") return DeclareOnSequential(NAME, ITAB, NTAB);
  if (kind != "GRAMEK") return;
  InstallWriterHooks();
  TableJob j{RecordsState(), IERR, TypeName8(NAME), ITAB, NTAB};
  std::int32_t st = 0;
  PDGR73(j.name, j.idgr, j.nref, j.irec, st);
  j.e1 = Extent(ITAB, 0);
  j.e2 = Extent(ITAB, 1);
  j.e3 = Extent(ITAB, 2);
  const bool goOn = j.idgr == 0 ? StartNewGroup(j, st) : ResizeExistingGroup(j);
  if (!goOn || !ExtentsAcceptable(j)) return;
  j.file = OutputFile();
  j.growing = j.nref <= 1 ? j.e1 <= 0 : (j.e1 <= 0 || j.e2 <= 0 || (j.nref == 3 && j.e3 <= 0));
  ResetDescriptor(j);
  bool made = false;
  if (j.growing && (j.nref <= 1 || j.irec != 1)) made = AllocateGrowingList(j);
  else if (j.growing) made = AllocateDirectoryTable(j);
  else made = AllocateFixedTable(j);
  if (!made) return;
  if (j.s.IPRSW >= 2 && j.nref != 2) {
    WriterLine(IWLine("     Pointer table created. IDGR: ").T(j.name).T(" IND:").I(j.idgr, 8).str());
    WriterLine(IWLine("     NREF:").I(j.nref, 8).T("ITAB:").I(j.e1, 8).I(j.e2, 8).I(j.e3, 8).str());
  }
  if (j.rebuild && !CarryOverOldTable(j)) return;
  if (PaddedTrim(j.name) != "PTAB" && j.D(kIDRTAB) > 0) {
    std::int64_t at = j.D(kIDRTAB);
    const std::array<std::int64_t, 1> word{j.D(kIATAB) <= 0 ? j.D(kIHDTAB) : 0};
    MAWI02(j.file, at, 1, word);
    if (EngineFailed()) return WriteFailure(IERR, -kRecTableWriteFailed, "     Error writing to pointer table.");
  }
}

void DeclareOnSequential(std::string_view NAME, std::span<const std::int32_t> ITAB, std::int32_t NTAB) {
  RecordLayerState& s = RecordsState();
  FileSlot& slot = s.Slot(s.IOUT);
  const std::string name = TypeName8(NAME);
  const std::int32_t unit = static_cast<std::int32_t>(slot.IFILE);
  const bool formatted = PaddedTrim(slot.FTYPE.view()) == "FORMATTED";
  const std::int64_t P = std::max<std::int32_t>(1, NTAB / 100);
  const std::int32_t nref = NTAB % 10;
  if (!(formatted && P == 1 && FindRecordType(name) > 0)) {
    std::vector<double> rec;
    if (nref < 0) {
      rec = {static_cast<double>(-nref - 1), static_cast<double>(Extent(ITAB, 0)), 0.0, 0.0};
    } else {
      const std::int64_t n = P == 2 ? std::max(4, nref + 3) : std::max(4, nref + 2);
      rec.assign(static_cast<std::size_t>(n), 0.0);
      rec[0] = -static_cast<double>(n);
      rec[1] = P == 2 ? NTAB : NTAB % 100;
      rec[2] = static_cast<double>(Extent(ITAB, 0));
      for (int k = 1; k < nref; ++k) rec[static_cast<std::size_t>(k + 2)] = Extent(ITAB, static_cast<std::size_t>(k));
      if (P == 2) rec[static_cast<std::size_t>(nref + 2)] = static_cast<double>(24.16f);
    }
    const std::span<const double> all(rec);
    if (formatted) {
      UnitWriteLine(unit, ValueLine(name, all.first(4), 16));
      for (std::size_t k = 4; k < all.size(); k += 4)
        UnitWriteLine(unit, ValueLine("", all.subspan(k, std::min<std::size_t>(4, all.size() - k)), 16));
    } else {
      WriteValueRecord(unit, &name, all.first(4), false);
      if (all.size() > 4) WriteValueRecord(unit, nullptr, all.subspan(4), false);
    }
    if (P == 2) {
      const std::int64_t width = SlotWidth(slot);
      const std::array<double, 2> two{2.0, 24.16};
      if (formatted && (width == 16 || width == 24)) {
        UnitWriteLine(unit, FixedLine("FORMAT24", two));
      } else if (width == 16) {
        const std::array<double, 4> v{2.0, static_cast<double>(24.16f), rec[2], rec[3]};
        const std::string f24 = "FORMAT24";
        WriteValueRecord(unit, &f24, v, false);
      } else if (width == 24) {
        const std::array<double, 4> v{2.0, static_cast<double>(24.16f), 0.0, 0.0};
        const std::string f24 = "FORMAT24";
        WriteValueRecord(unit, &f24, v, true);
      }
      slot.valueWidth = 24;
    }
  }
  if (s.IPRSW >= 2) {
    WriterLine(IWLine("     Pointer table information stored. IDGR: ")
                   .T(name)
                   .I(NTAB, 8)
                   .I(Extent(ITAB, 0), 8)
                   .I(Extent(ITAB, 1), 8)
                   .I(Extent(ITAB, 2), 8)
                   .str());
  }
}

}  // namespace korvel
