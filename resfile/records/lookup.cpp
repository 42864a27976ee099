// Data-group lookup by type name (in memory on the input, then the output
// file; else the catalogue's class), the start of a sequential read of a
// data group, and the text-word repair of records from byte-swapped files.
#include <algorithm>
#include <array>
#include <cstring>

#include "resfile/records/records.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

[[gnu::always_inline]] inline bool SameName(const Chars<8>& a, std::string_view b) {
  return a.trimmed() == PaddedTrim(b.substr(0, std::min<std::size_t>(b.size(), 8)));
}

std::int64_t FindDescriptor(std::string_view name, std::int64_t file) {
  RecordLayerState& s = RecordsState();
  if (file == 0) return 0;
  // The name as SameName compares it, trimmed once; a stored name whose
  // first character differs cannot match a name that is not blank.
  const std::string_view wanted = PaddedTrim(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  for (std::int64_t i = 1; i <= s.NGROUP; ++i) {
    if (s.S(i, kIFTAB) != file) continue;
    const Chars<8>& stored = s.Name(i);
    if (!wanted.empty() && stored.view()[0] != wanted[0]) continue;
    if (stored.trimmed() == wanted) return i;
  }
  return 0;
}

// FindDescriptor for the input file, trying first the slots the last
// searches found, each checked as the last lookup's slot is. Kept out of
// LKDG73, whose path for a repeated type stays short.
[[gnu::noinline]] std::int64_t SearchInputDescriptor(RecordLayerState& s, std::string_view name) {
  const std::int64_t file = InputFile();
  if (file == 0) return 0;
  for (const std::int64_t r : s.recentDG) {
    if (r >= 1 && r <= s.NGROUP && SameName(s.Name(r), name) && s.S(r, kIFTAB) == file) return r;
  }
  const std::int64_t slot = FindDescriptor(name, file);
  if (slot > 0) {
    std::copy_backward(s.recentDG.begin(), s.recentDG.end() - 1, s.recentDG.end());
    s.recentDG[0] = slot;
  }
  return slot;
}

}  // namespace

void LKDG73(std::string_view TYPNAM, std::int32_t& IDGR, std::int32_t& NREF, std::int32_t& IREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  IDGR = 0;
  NREF = 0;
  IREC = 0;
  IERR = 0;
  const Chars<8> name(TYPNAM);
  std::int64_t slot = 0;
  if (s.LSTDG >= 1 && s.LSTDG <= s.NGROUP && SameName(s.Name(s.LSTDG), TYPNAM) && s.S(s.LSTDG, kIFTAB) == InputFile() &&
      InputFile() != 0) {
    slot = s.LSTDG;
  }
  if (slot == 0) slot = SearchInputDescriptor(s, TYPNAM);
  if (slot == 0) slot = FindDescriptor(TYPNAM, OutputFile());
  if (slot > 0) {
    s.LSTDG = slot;
    IDGR = static_cast<std::int32_t>(DescriptorIndex(slot));
    const std::int64_t code = s.S(slot, kNRTAB);
    IREC = static_cast<std::int32_t>((code % 100) / 10);
    NREF = static_cast<std::int32_t>(code % 10);
    if (s.IPRSW >= 4) {
      PrintIW(EngineLine("     Pointer table, IDGR: ")
                  .T(name.view())
                  .T("  IND:")
                  .I(IDGR, 4)
                  .T("  NREF:")
                  .I(NREF, 2)
                  .T("  IREC:")
                  .I(IREC, 2));
    }
    return;
  }
  const std::int32_t position = FindRecordType(TYPNAM);
  if (position > 0) {
    const std::int32_t code = RecordTypeClass(position);
    IREC = (code % 100) / 10;
    NREF = code % 10;
    IERR = kRecNoPointerTable;
    if (s.IPRSW >= 4) {
      PrintIW(EngineLine("     Predefined data group, IDGR: ")
                  .T(name.view())
                  .T("  NREF:")
                  .I(NREF, 2)
                  .T("  IREC:")
                  .I(IREC, 2));
    }
    return;
  }
  IERR = kRecUnknownGroupType;
  if (s.IPRSW >= 4) PrintIW(EngineLine("     Unknown data group type, IDGR: ").T(name.view()));
}

void GTYP73(std::string_view TYPNAM, std::int32_t IORD, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  IERR = 0;
  if (InputKind() != "GRAMEK") return;
  // Only the walk orders 1, 2 and 3 exist; any other value would leave the
  // read cursor where it is for ever, so it counts as 1.
  const std::int32_t order = IORD == 0 ? 0 : (IORD >= 1 && IORD <= 3 ? IORD : 1);
  if (order != 0) s.IORDEF = order;
  std::int32_t idgr = 0, nref = 0, irec = 0, status = 0;
  LKDG73(TYPNAM, idgr, nref, irec, status);
  const Chars<8> name(TYPNAM);
  if (idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) PrintIW(EngineLine("     Pointer table does not exist, IDGR:").T(name.view()));
    return;
  }
  if (order != 0) s.D(idgr, kIORTAB) = order;
  if (s.D(idgr, kNWTAB) == 0) {
    IERR = kRecEndOfGroupType;
    if (s.IPRSW > 0) PrintIW(EngineLine("     End of data group type.").T(name.view()));
    return;
  }
  s.D(idgr, kIDSEQ) = 0;
  s.D(idgr, kIPSEQ) = 0;
  if (nref >= 2) s.D(idgr, kIDSEQ2) = 0;
  if (nref >= 3) s.D(idgr, kIDSEQ3) = 0;
}

void TXCV73(std::string_view TYPNAM, std::int32_t IFILE, std::span<float> RECORD, std::int32_t NWORDS) {
  RecordLayerState& s = RecordsState();
  if (SWPM00(0, IFILE) <= 0) return;
  if (!s.class41Built) {
    for (std::int32_t p = 1; p <= kRecordTypeCount; ++p) {
      if (RecordTypeClass(p) == 41) s.class41[static_cast<std::size_t>(s.class41Count++)] = p;
    }
    s.class41Built = true;
  }
  const std::string_view name = PaddedTrim(TYPNAM.substr(0, std::min<std::size_t>(TYPNAM.size(), 8)));
  std::int64_t start = 0;
  if (name == "DATE" || name == "TEXT") {
    start = 6;
  } else {
    for (std::int32_t k = 0; k < s.class41Count; ++k) {
      if (RecordTypeName(s.class41[static_cast<std::size_t>(k)]) == name) start = 5;
    }
  }
  if (start == 0) return;
  const std::int64_t last = std::min<std::int64_t>(NWORDS, static_cast<std::int64_t>(RECORD.size()));
  // Each text item of the record: its words as the file held them (8-byte
  // words, two singles each) are compacted by the engine and moved down
  // behind the item before, so the items stand one after another as on a
  // native file; the singles freed at the end are blank.
  std::int64_t k = start;
  std::int64_t out = start;
  while (k <= last) {
    const std::int64_t room = (last - k + 1) / 2;
    if (room < 1) break;
    std::array<std::int64_t, 21> words{};
    const std::int64_t n = std::min<std::int64_t>(room, 21);
    std::memcpy(words.data(), &RECORD[static_cast<std::size_t>(k - 1)], static_cast<std::size_t>(8 * n));
    const std::int64_t nw = CNVW02(IFILE, std::span<std::int64_t>(words).first(static_cast<std::size_t>(n)));
    if (nw < 2 || nw > n) break;
    std::memcpy(&RECORD[static_cast<std::size_t>(out - 1)], words.data(), static_cast<std::size_t>(4 * nw));
    k += 2 * nw;
    out += nw;
  }
  if (out < k) {
    const std::int64_t end = std::min(k - 1, last);
    for (std::int64_t w = out; w <= end; ++w) {
      std::memset(&RECORD[static_cast<std::size_t>(w - 1)], ' ', 4);
    }
  }
}

}  // namespace korvel
