// CSEL73: superelement selection. The RESULTS section of the superelement
// gives the address of its PTAB directory, a pointer-table header whose
// entries are the addresses of the superelement's data-group headers; each
// header is read back into a descriptor slot.
#include <array>
#include <vector>

#include "resfile/records/generation.h"
#include "resfile/records/pointer_header.h"
#include "resfile/records/records.h"
#include "resfile/records/sections.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kMaxIend = 1000;
constexpr std::int64_t kDirectoryBlock = 300;

void ErrorReturn(std::int32_t IERR) { PrintIW(EngineLine(" *** ERROR RETURN FROM CSEL73, ERROR FLAG =").I(IERR, 6)); }

void FilePointer(std::int64_t file, std::int64_t address) {
  PrintIW(EngineLine("     File:").I(file, 4).T(" Pointer:").I(address, 12));
}

void DestroyedBlock(std::int64_t file, std::int64_t address, std::span<const std::int64_t> words) {
  PrintIW(" *** Pointer table header is empty or destroyed.");
  PrintIW(EngineLine("     File:").I(file, 4).T(" Pointer:").I(address, 12).T(" Text:").T(" "));
  EngineLine line("     Header:");
  for (std::size_t k = 0; k < static_cast<std::size_t>(kPhCompatibleLength); ++k)
    line.I(k < words.size() ? words[k] : 0, 10);
  PrintIW(line);
}

bool IsHierarchy(std::string_view name) { return name == "HIERARCH" || name == "HSUPTRAN" || name == "HSUPSTAT"; }

// Drops the descriptors of the input file except the hierarchy groups.
void DropSelection(RecordLayerState& s, std::int64_t file) {
  for (std::int64_t i = s.NGROUP; i >= 1; --i) {
    if (!s.Name(i).trimmed().empty() && s.S(i, kIFTAB) == file) {
      if (s.S(i, kNWTAB) == 0) {
        s.ClearSlot(i);
      } else if (!IsHierarchy(s.Name(i).trimmed())) {
        const std::int64_t nref = s.S(i, kNRTAB) % 10;
        std::int64_t size = s.S(i, kNWALL);
        if (nref <= 1) s.S(i, kIDSEQ) = 0;
        if (nref == 2) size *= s.S(i, kNWALL2);
        if (nref == 3) size *= s.S(i, kNWALL2) * s.S(i, kNWALL3);
        // A table held in a CD-array gives its area (entry 0 and the
        // entries) back to the array; a growing one (NWALL -1) has none yet.
        if (s.S(i, kIATAB) > 0 && s.S(i, kNWALL) >= 0 && size >= 0) RECD03(s.S(i, kIATAB), s.S(i, kIPTAB), size + 1);
        s.ClearSlot(i);
      }
    }
    if (i == s.NGROUP && s.Name(i).trimmed().empty()) --s.NGROUP;
  }
}

struct Header {
  Chars<8> name;
  std::int64_t extent = 0;                        // integer words of the name block
  std::int64_t first = 0;                         // the first word as read (0: empty)
  std::array<std::int64_t, kPhMaxWords> words{};  // from the length word on
  std::int64_t L = 0;
};

// Reads the header at integer address ADDRESS; false on an engine error.
bool ReadHeader(std::int64_t file, std::int64_t address, Header& h) {
  StorageEngine& e = EngineState();
  std::int64_t units = 0;
  if (!ReadTextItem(file, address, false, h.name.span(), units, h.extent)) return false;
  std::int64_t at = address;
  if (units == 0) {
    // No name: an empty header (first word 0) or a destroyed one.
    std::array<std::int64_t, 1> first{};
    if (!ReadIntegers(file, at, 1, first)) return false;
    h.first = first[0];
    h.name = "";
    return true;
  }
  h.first = 1;
  at = address + h.extent;
  if (!ReadIntegers(file, at, 1, std::span<std::int64_t>(h.words).first(1))) return false;
  h.L = h.words[kPhLength];
  if (h.L < kPhCompatibleLength || h.L > kPhMaxWords)
    return e.IERR() >= 0;  // a length out of range reads as the compatible form
  at = address + h.extent;
  return ReadIntegers(file, at, h.L, std::span<std::int64_t>(h.words).first(static_cast<std::size_t>(h.L)));
}

void Dump(std::span<const std::int64_t> words) {
  EngineLine line("     CSEL73, Header:");
  for (std::int64_t v : words) line.I(v, 10);
  PrintIW(line);
}

}  // namespace

namespace {

// The selection CSEL73 makes on the input file.
struct Selection {
  RecordLayerState& s;
  std::int32_t& ISEL;
  std::int32_t& IERR;
  FileSlot& slot;
  std::int64_t file;

  // A read that failed: IERR, its line, the file pointer and the closing line.
  bool ReadFailure(std::int32_t flag, std::int64_t address) {
    IERR = flag;
    PrintIW(flag == -kRecAddressableReadFailed ? "     Error reading addressable result file."
                                               : "     Error reading pointer table.");
    FilePointer(file, address);
    ErrorReturn(IERR);
    return false;
  }
};

// Walks the control sections of the file to the RESULTS section of the
// superelement ISEL (the first one for 0; reference 1 not found is tried
// again as 0) and gives its PTAB directory's address; false (IERR set) when
// it is not there or the file cannot be read.
bool FindResultsSection(Selection& sel, std::int64_t& ptab) {
  RecordLayerState& s = sel.s;
  StorageEngine& e = EngineState();
  std::int64_t width = 1, address = 1, iends = 1;
  bool retried = false;
  for (std::int64_t count = 0;; ++count) {
    ControlSection c;
    if (count >= kMaxSections || !ReadControlSection(sel.file, address, c)) {
      if (count < kMaxSections) return sel.ReadFailure(-kRecAddressableReadFailed, address);
      iends = kMaxIend;
    }
    const std::string_view name = c.name.trimmed();
    if (s.IPRSW > 2 && count < kMaxSections) PrintIW(EngineLine("     CSEL73, Text: ").T(c.name.view()).T(" Record:"));
    if (iends >= kMaxIend) {
      sel.IERR = -kRecResultsNotFound;
      e.IERR() = 0;
      if (s.IPRSW > 0) {
        PrintIW(EngineLine("     Superelement result data not found. IREF:").I(sel.ISEL, 8));
        PrintIW(EngineLine("     CSEL73, Text: ").T(c.name.view()));
      }
      ErrorReturn(sel.IERR);
      return false;
    }
    const bool valid = c.N >= 1 && c.N <= 100;
    if (valid && (name == "GRAMEK" || name == "SCRATCH")) {
      width = c.IntegerWidth();
      if (name == "GRAMEK" && sel.file >= 1 && sel.file <= kMaxMdFiles)
        s.declaredWidth[static_cast<std::size_t>(sel.file)] = width;
    } else if (valid && name == "ALLOCATE") {
    } else if (valid && name == "IEXT") {
      address = c.Link(width);
      if (address >= 1) continue;
      c.name = "";
    } else if (valid && name == "IEND") {
      ++iends;
    } else if (valid && name == "RESULTS" && c.N >= 3) {
      if (s.IPRSW > 4) {
        EngineLine line("     CSEL73, Text: ");
        line.T(c.name.view());
        for (std::size_t k = 0; k < 5; ++k) line.I(c.words[k], 8);
        PrintIW(line);
      }
      if (sel.ISEL == 0 || sel.ISEL == c.words[kResultsReference]) {
        if (sel.ISEL == 0) sel.ISEL = static_cast<std::int32_t>(c.words[kResultsReference]);
        ptab = c.Wide(kResultsDirectory, width);
        sel.slot.IPTADR = ptab;
        return true;
      }
    } else {
      sel.IERR = kRecReferenceNotFound;
      e.IERR() = 0;
      if (s.IPRSW > 0) PrintIW(EngineLine("     Specified Reference not found. IREF:").I(sel.ISEL, 8));
      if (sel.ISEL != 1 || retried) return false;
      sel.ISEL = 0;
      retried = true;
      address = 1;
      iends = 1;
      continue;
    }
    address = c.Next();
  }
}

// Reads the PTAB directory at PTAB: its used-entry count and entries 0 to
// used, and where its table starts; false (IERR set) when it is unreadable
// or not a PTAB header.
bool ReadDirectory(Selection& sel, std::int64_t ptab, std::vector<std::int64_t>& entries, std::int64_t& used,
                   std::int64_t& tableStart) {
  Header dir;
  if (!ReadHeader(sel.file, ptab, dir)) return sel.ReadFailure(-kRecTableReadFailed, ptab);
  if (!(dir.name == "PTAB")) {
    sel.IERR = -kRecTableEmptyOrCorrupt;
    DestroyedBlock(sel.file, ptab, dir.words);
    ErrorReturn(sel.IERR);
    return false;
  }
  if (sel.s.IPRSW > 4) Dump(std::span<const std::int64_t>(dir.words).first(static_cast<std::size_t>(dir.L)));
  used = dir.words[kPhUsed] % 8192;
  tableStart = ptab + dir.extent + dir.L;
  for (std::int64_t done = 0; done < used + 1;) {
    const std::int64_t n = std::min(kDirectoryBlock, used + 1 - done);
    entries.resize(static_cast<std::size_t>(done + n));
    std::int64_t at = tableStart + done;
    if (!ReadIntegers(sel.file, at, n, std::span<std::int64_t>(entries).subspan(static_cast<std::size_t>(done))))
      return sel.ReadFailure(-kRecTableReadFailed, tableStart + done);
    done += n;
  }
  return true;
}

// The descriptor slot for the data group NAME of the file: its own, else
// one of the same name on the file or a free one; 0 when all are taken.
std::int64_t SlotForGroup(Selection& sel, const Header& h) {
  RecordLayerState& s = sel.s;
  std::int32_t idgr = 0, nref = 0, irec = 0, status = 0;
  LKDG73(h.name.view(), idgr, nref, irec, status);
  sel.IERR = 0;
  std::int64_t i = idgr > 0 && s.D(idgr, kIFTAB) == sel.file ? DescriptorSlot(idgr) : 0;
  for (std::int64_t j = 1; i == 0 && j <= kMaxDataGroups; ++j) {
    const bool same = s.Name(j) == h.name.view() && s.S(j, kIFTAB) == sel.file;
    const bool free = s.Name(j).trimmed().empty() && s.S(j, kIFTAB) == 0;
    if (same || free) i = j;
  }
  return i;
}

// The table lengths of the header in descriptor slot I: unpacked from the
// compatible form (L = 5) or taken one per key from the expanded form.
void SetTableLengths(RecordLayerState& s, std::int64_t i, const Header& h) {
  const auto& w = h.words;
  const std::int64_t keys = w[kPhClass] % 10;
  if (h.L <= kPhCompatibleLength) {
    s.S(i, kNWTAB2) = s.S(i, kNWTAB3) = s.S(i, kNWALL2) = s.S(i, kNWALL3) = 0;
    if (keys == 2) {
      s.S(i, kNWTAB) = w[kPhUsed] / 100000;
      s.S(i, kNWTAB2) = w[kPhUsed] % 100000;
      s.S(i, kNWALL) = w[kPhAllocated] / 100000;
      s.S(i, kNWALL2) = w[kPhAllocated] % 100000;
    } else if (keys == 3) {
      s.S(i, kNWTAB) = w[kPhUsed] / 1000000;
      s.S(i, kNWTAB2) = (w[kPhUsed] / 1000) % 1000;
      s.S(i, kNWTAB3) = w[kPhUsed] % 1000;
      s.S(i, kNWALL) = w[kPhAllocated] / 1000000;
      s.S(i, kNWALL2) = (w[kPhAllocated] / 1000) % 1000;
      s.S(i, kNWALL3) = w[kPhAllocated] % 1000;
    }
    if ((keys == 2 || keys == 3) && s.IPRSW > 0) {
      PrintIW(EngineLine("     Pointer table header ").T(h.name.view()).T(" expanded in memory."));
    }
  } else {
    s.S(i, kNWTAB2) = w[kPhUsed2];
    s.S(i, kNWALL2) = w[kPhAllocated2];
    s.S(i, kNWTAB3) = h.L >= kPhExpanded3Length ? w[kPhUsed3] : 0;
    s.S(i, kNWALL3) = h.L >= kPhExpanded3Length ? w[kPhAllocated3] : 0;
    s.S(i, kIDSEQ2) = 0;
    s.S(i, kIDSEQ3) = 0;
    if (s.IPRSW > 2) PrintIW(EngineLine("     Expanded pointer table header ").T(h.name.view()).T(" read from file."));
  }
}

// Restores the data group whose header is at WHERE (directory entry K) into
// a descriptor of the layer; false (IERR set) when the header is damaged or
// no descriptor is free. An emptied header is reported and skipped.
bool RestoreDataGroup(Selection& sel, std::int64_t where, std::int64_t k, std::int64_t tableStart) {
  RecordLayerState& s = sel.s;
  Header h;
  if (!ReadHeader(sel.file, where, h)) return sel.ReadFailure(-kRecTableReadFailed, where);
  if (h.first == 0) {
    sel.IERR = kRecTableEmptyOrCorrupt;
    DestroyedBlock(sel.file, where, h.words);
    return true;
  }
  if (h.name.trimmed().empty() || h.L < kPhCompatibleLength || h.L > kPhMaxWords) {
    sel.IERR = -kRecTableEmptyOrCorrupt;
    DestroyedBlock(sel.file, where, h.words);
    ErrorReturn(sel.IERR);
    return false;
  }
  const std::int64_t i = SlotForGroup(sel, h);
  if (i == 0) {
    sel.IERR = -kRecTooManyTableHeaders;
    PrintIW("     Maximum number of Pointer tables exceeded.");
    ErrorReturn(sel.IERR);
    return false;
  }
  s.NGROUP = std::max(s.NGROUP, i);
  s.Name(i) = h.name.view();
  if (s.IPRSW > 4) Dump(std::span<const std::int64_t>(h.words).first(static_cast<std::size_t>(h.L)));
  const auto& w = h.words;
  s.S(i, kIATAB) = 0;
  s.S(i, kIPTAB) = w[kPhTable];
  s.S(i, kNWTAB) = w[kPhUsed];
  s.S(i, kNWALL) = w[kPhAllocated];
  s.S(i, kIDSEQ) = 0;
  s.S(i, kIFTAB) = sel.file;
  s.S(i, kNRTAB) = w[kPhClass];
  s.S(i, kIPSEQ) = 0;
  s.S(i, kIORTAB) = s.IORDEF;
  s.S(i, kIHDTAB) = where;
  s.S(i, kIDRTAB) = tableStart + k;
  s.S(i, kISLTAB) = sel.ISEL;
  SetTableLengths(s, i, h);
  if (s.IPRSW > 2) {
    PrintIW(EngineLine("     CSEL73, Data group restored, IDGR: ")
                .T(h.name.view())
                .I(DescriptorIndex(i), 8)
                .I(s.S(i, kNRTAB), 8)
                .I(s.S(i, kNWTAB), 8));
  }
  return true;
}

}  // namespace

void CSEL73(std::int32_t& ISEL, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  IERR = 0;
  if (InputKind() != "GRAMEK") return;
  FileSlot& slot = s.Slot(s.IINP);
  Selection sel{s, ISEL, IERR, slot, slot.IFILE};
  if (EngineState().IERR() < 0) {
    sel.ReadFailure(-kRecAddressableReadFailed, 1);
    return;
  }
  if (ISEL == slot.ISELSE) return;
  slot.ISELSE = -1;
  DropSelection(s, sel.file);
  s.ForgetLookups();
  std::int64_t ptab = 0, used = 0, tableStart = 0;
  std::vector<std::int64_t> entries;
  if (!FindResultsSection(sel, ptab) || !ReadDirectory(sel, ptab, entries, used, tableStart)) return;
  for (std::int64_t k = 1; k <= used; ++k) {
    const std::int64_t where = entries[static_cast<std::size_t>(k)];
    if (where > 0 && !RestoreDataGroup(sel, where, k, tableStart)) return;
  }
  slot.ISELSE = ISEL;
}

}  // namespace korvel
