// CSEL73: superelement selection. The RESULTS section of the superelement
// gives the address of its PTAB directory, a pointer-table header whose
// entries are the addresses of the superelement's data-group headers; each
// header is read back into a descriptor slot.
#include <array>
#include <vector>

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
  for (std::size_t k = 0; k < 5; ++k) line.I(k < words.size() ? words[k] : 0, 10);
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
  std::int64_t extent = 0;              // integer words of the name block
  std::int64_t first = 0;               // the first word as read (0: empty)
  std::array<std::int64_t, 9> words{};  // from the length word on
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
  h.L = h.words[0];
  if (h.L < 5 || h.L > 9) return e.IERR() >= 0;  // a length out of range reads as the compatible form
  at = address + h.extent;
  return ReadIntegers(file, at, h.L, std::span<std::int64_t>(h.words).first(static_cast<std::size_t>(h.L)));
}

void Dump(std::span<const std::int64_t> words) {
  EngineLine line("     CSEL73, Header:");
  for (std::int64_t v : words) line.I(v, 10);
  PrintIW(line);
}

}  // namespace

void CSEL73(std::int32_t& ISEL, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  StorageEngine& e = EngineState();
  IERR = 0;
  if (InputKind() != "GRAMEK") return;
  FileSlot& slot = s.Slot(s.IINP);
  const std::int64_t file = slot.IFILE;
  auto readFailure = [&](std::int32_t flag, std::int64_t address) {
    IERR = flag;
    PrintIW(flag == -kRecAddressableReadFailed ? "     Error reading addressable result file."
                                               : "     Error reading pointer table.");
    FilePointer(file, address);
    ErrorReturn(IERR);
  };
  if (e.IERR() < 0) return readFailure(-kRecAddressableReadFailed, 1);
  if (ISEL == slot.ISELSE) return;
  slot.ISELSE = -1;
  DropSelection(s, file);
  s.LSTDG = 0;

  // The RESULTS section of the superelement.
  std::int64_t width = 1, address = 1, iends = 1;
  std::int64_t ptab = 0;
  bool retried = false;
  for (std::int64_t count = 0;; ++count) {
    ControlSection c;
    if (count >= kMaxSections || !ReadControlSection(file, address, c)) {
      if (count >= kMaxSections) {
        iends = kMaxIend;
      } else {
        return readFailure(-kRecAddressableReadFailed, address);
      }
    }
    const std::string_view name = c.name.trimmed();
    if (s.IPRSW > 2 && count < kMaxSections) PrintIW(EngineLine("     CSEL73, Text: ").T(c.name.view()).T(" Record:"));
    if (iends >= kMaxIend) {
      IERR = -kRecResultsNotFound;
      e.IERR() = 0;
      if (s.IPRSW > 0) {
        PrintIW(EngineLine("     Superelement result data not found. IREF:").I(ISEL, 8));
        PrintIW(EngineLine("     CSEL73, Text: ").T(c.name.view()));
      }
      return ErrorReturn(IERR);
    }
    const bool valid = c.N >= 1 && c.N <= 100;
    if (valid && (name == "GRAMEK" || name == "SCRATCH")) {
      width = c.IntegerWidth();
      if (name == "GRAMEK" && file >= 1 && file <= kMaxMdFiles) s.declaredWidth[static_cast<std::size_t>(file)] = width;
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
      if (ISEL == 0 || ISEL == c.words[1]) {
        if (ISEL == 0) ISEL = static_cast<std::int32_t>(c.words[1]);
        ptab = c.Wide(2, width);
        slot.IPTADR = ptab;
        break;
      }
    } else {
      IERR = kRecReferenceNotFound;
      e.IERR() = 0;
      if (s.IPRSW > 0) PrintIW(EngineLine("     Specified Reference not found. IREF:").I(ISEL, 8));
      if (ISEL != 1 || retried) return;
      ISEL = 0;
      retried = true;
      address = 1;
      iends = 1;
      continue;
    }
    address = c.Next();
  }

  // The PTAB directory.
  Header dir;
  if (!ReadHeader(file, ptab, dir)) return readFailure(-kRecTableReadFailed, ptab);
  if (!(dir.name == "PTAB")) {
    IERR = -kRecTableEmptyOrCorrupt;
    DestroyedBlock(file, ptab, dir.words);
    return ErrorReturn(IERR);
  }
  if (s.IPRSW > 4) Dump(std::span<const std::int64_t>(dir.words).first(static_cast<std::size_t>(dir.L)));
  const std::int64_t used = dir.words[3] % 8192;
  const std::int64_t tableStart = ptab + dir.extent + dir.L;
  std::vector<std::int64_t> entries;
  for (std::int64_t done = 0; done < used + 1;) {
    const std::int64_t n = std::min(kDirectoryBlock, used + 1 - done);
    entries.resize(static_cast<std::size_t>(done + n));
    std::int64_t at = tableStart + done;
    if (!ReadIntegers(file, at, n, std::span<std::int64_t>(entries).subspan(static_cast<std::size_t>(done))))
      return readFailure(-kRecTableReadFailed, tableStart + done);
    done += n;
  }
  for (std::int64_t k = 1; k <= used; ++k) {
    const std::int64_t where = entries[static_cast<std::size_t>(k)];
    if (where <= 0) continue;
    Header h;
    if (!ReadHeader(file, where, h)) return readFailure(-kRecTableReadFailed, where);
    if (h.first == 0) {
      IERR = kRecTableEmptyOrCorrupt;
      DestroyedBlock(file, where, h.words);
      continue;
    }
    if (h.name.trimmed().empty() || h.L < 5 || h.L > 9) {
      IERR = -kRecTableEmptyOrCorrupt;
      DestroyedBlock(file, where, h.words);
      return ErrorReturn(IERR);
    }
    std::int32_t idgr = 0, nref = 0, irec = 0, status = 0;
    LKDG73(h.name.view(), idgr, nref, irec, status);
    IERR = 0;
    std::int64_t i = idgr > 0 && s.D(idgr, kIFTAB) == file ? DescriptorSlot(idgr) : 0;
    for (std::int64_t j = 1; i == 0 && j <= kMaxDataGroups; ++j) {
      const bool same = s.Name(j) == h.name.view() && s.S(j, kIFTAB) == file;
      const bool free = s.Name(j).trimmed().empty() && s.S(j, kIFTAB) == 0;
      if (same || free) i = j;
    }
    if (i == 0) {
      IERR = -kRecTooManyTableHeaders;
      PrintIW("     Maximum number of Pointer tables exceeded.");
      return ErrorReturn(IERR);
    }
    s.NGROUP = std::max(s.NGROUP, i);
    s.Name(i) = h.name.view();
    if (s.IPRSW > 4) Dump(std::span<const std::int64_t>(h.words).first(static_cast<std::size_t>(h.L)));
    const auto& w = h.words;  // w[0] = L, w[1] class, w[2] IPTAB, w[3], w[4] lengths
    s.S(i, kIATAB) = 0;
    s.S(i, kIPTAB) = w[2];
    s.S(i, kNWTAB) = w[3];
    s.S(i, kNWALL) = w[4];
    s.S(i, kIDSEQ) = 0;
    s.S(i, kIFTAB) = file;
    s.S(i, kNRTAB) = w[1];
    s.S(i, kIPSEQ) = 0;
    s.S(i, kIORTAB) = s.IORDEF;
    s.S(i, kIHDTAB) = where;
    s.S(i, kIDRTAB) = tableStart + k;
    s.S(i, kISLTAB) = ISEL;
    const std::int64_t keys = w[1] % 10;
    if (h.L <= 5) {
      s.S(i, kNWTAB2) = s.S(i, kNWTAB3) = s.S(i, kNWALL2) = s.S(i, kNWALL3) = 0;
      if (keys == 2) {
        s.S(i, kNWTAB) = w[3] / 100000;
        s.S(i, kNWTAB2) = w[3] % 100000;
        s.S(i, kNWALL) = w[4] / 100000;
        s.S(i, kNWALL2) = w[4] % 100000;
      } else if (keys == 3) {
        s.S(i, kNWTAB) = w[3] / 1000000;
        s.S(i, kNWTAB2) = (w[3] / 1000) % 1000;
        s.S(i, kNWTAB3) = w[3] % 1000;
        s.S(i, kNWALL) = w[4] / 1000000;
        s.S(i, kNWALL2) = (w[4] / 1000) % 1000;
        s.S(i, kNWALL3) = w[4] % 1000;
      }
      if ((keys == 2 || keys == 3) && s.IPRSW > 0) {
        PrintIW(EngineLine("     Pointer table header ").T(h.name.view()).T(" expanded in memory."));
      }
    } else {
      s.S(i, kNWTAB2) = w[5];
      s.S(i, kNWALL2) = w[6];
      s.S(i, kNWTAB3) = h.L >= 9 ? w[7] : 0;
      s.S(i, kNWALL3) = h.L >= 9 ? w[8] : 0;
      s.S(i, kIDSEQ2) = 0;
      s.S(i, kIDSEQ3) = 0;
      if (s.IPRSW > 2)
        PrintIW(EngineLine("     Expanded pointer table header ").T(h.name.view()).T(" read from file."));
    }
    if (s.IPRSW > 2) {
      PrintIW(EngineLine("     CSEL73, Data group restored, IDGR: ")
                  .T(h.name.view())
                  .I(DescriptorIndex(i), 8)
                  .I(s.S(i, kNRTAB), 8)
                  .I(s.S(i, kNWTAB), 8));
    }
  }
  slot.ISELSE = ISEL;
}

}  // namespace korvel
