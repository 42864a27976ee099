// GREC73 on the direct-access input (see grec.h).
#include "resfile/records/grec.h"

#include <algorithm>

#include "resfile/records/gres_core.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"

namespace korvel {

namespace {

// Walks one data group's pointer table, a record per call, and delivers the record found. GREC73
// looks the group up with LKDG73, takes either the pending successor of a chain or the next filled
// entry that the cursor reaches, and fetches its words with ReadRecordAt. The position is kept in
// the group's descriptor in the shared record-layer state, not by the caller, so each call for a
// type continues from where the last one left it. Negative flags are followed by the closing line,
// positive ones are not.
void ClosingLine(std::int32_t ierr) { WriteIW(IWLine(" *** ERROR RETURN FROM GREC73, ERROR FLAG =").I(ierr, 6)); }

// Steps the cursor (i1, i2, i3) through the allocated lengths in walk order
// `order`; false at the end. A cursor at its start moves to (1, 1, 1).
bool Step(int keys, std::int64_t order, const std::int64_t lim[3], std::int64_t idx[3]) {
  // A zero in any key in use means the walk has not begun, so the first entry is handed out
  // without counting up.
  if (idx[0] == 0 || idx[1] == 0 || (keys == 3 && idx[2] == 0)) {
    idx[0] = idx[1] = 1;
    idx[2] = keys == 3 ? 1 : 0;
    return true;
  }
  // Key positions from fastest to slowest.
  int seq[3] = {1, 0, -1};
  if (keys == 2) {
    if (order == 2) seq[0] = 0, seq[1] = 1;
  } else if (order == 1) {
    seq[0] = 2, seq[1] = 1, seq[2] = 0;
  } else if (order == 2) {
    seq[0] = 2, seq[1] = 0, seq[2] = 1;
  } else {
    seq[0] = 0, seq[1] = 1, seq[2] = 2;
  }
  // Counts like an odometer: a key at its limit falls back to 1 and carries into the next slower
  // key. With two keys, order 1 and limits (2, 3), the cursor (1, 3) becomes (2, 1). From (2, 3)
  // the carry leaves the last key and the walk ends with idx at (1, 1), which the caller must not
  // store.
  for (int k = 0; k < keys; ++k) {
    const int key = seq[k];
    if (idx[key] < lim[key]) {
      ++idx[key];
      return true;
    }
    idx[key] = 1;
  }
  return false;
}

}  // namespace

void GREC73(std::string_view TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t LREC,
            std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  IERR = 0;
  if (PaddedTrim(InputKind()) != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriteIW(IWLine("     Impossible file type for operation. ").T(InputKind()));
    ClosingLine(IERR);
    return;
  }
  if (s.IPRSW > 3) WriteIW(IWLine("     GREC73, IDGR: ").T(name));
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73(name, idgr, nref, irec, IERR);
  if (idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table does not exist. IDGR: ").T(name));
    return;
  }
  IERR = 0;
  GroupView g;
  g.IATAB = s.D(idgr, kIATAB);
  g.IPTAB = s.D(idgr, kIPTAB);
  g.NWTAB = s.D(idgr, kNWTAB);
  g.NWALL = s.D(idgr, kNWALL);
  g.IFTAB = s.D(idgr, kIFTAB);
  g.NRTAB = s.D(idgr, kNRTAB);
  g.NWALL2 = s.D(idgr, kNWALL2);
  g.NWALL3 = s.D(idgr, kNWALL3);
  std::int64_t entry = 0;
  // A pending successor is taken without touching the cursor, so the table walk resumes after the
  // chain's own entry once the chain is used up.
  if (irec == 5 && s.D(idgr, kIPSEQ) > 0) {
    entry = s.D(idgr, kIPSEQ);
  } else {
    // Repeats until an entry above 0 turns up. The cursor is stored before the entry is read, so
    // empty entries are passed for good and an unreadable one is not tried again by the next call.
    for (;;) {
      std::int64_t address = 0;
      bool end = false;
      if (nref <= 1) {
        const std::int64_t i = s.D(idgr, kIDSEQ) + 1;
        end = i > g.NWTAB;
        if (!end) {
          s.D(idgr, kIDSEQ) = i;
          address = g.IPTAB + i;
        }
      } else {
        if (g.NWALL <= 0) {
          IERR = kRecTableTemporary;
          if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table is temporary and not completed.").T(name));
          return;
        }
        const int keys = nref >= 3 ? 3 : 2;
        const std::int64_t lim[3] = {g.NWALL, g.NWALL2, keys == 3 ? g.NWALL3 : 1};
        std::int64_t idx[3] = {s.D(idgr, kIDSEQ), s.D(idgr, kIDSEQ2), s.D(idgr, kIDSEQ3)};
        const std::int64_t order = s.D(idgr, kIORTAB);
        // An order outside 1 to keys is walked as 1, for example a 3 stored for a two-key table.
        end = !Step(keys, order < 1 || order > keys ? 1 : order, lim, idx);
        if (!end) {
          s.D(idgr, kIDSEQ) = idx[0];
          s.D(idgr, kIDSEQ2) = idx[1];
          s.D(idgr, kIDSEQ3) = idx[2];
          // The last key is contiguous in the table. With NWALL2 = 4, keys (2, 3) give IPTAB + 1 *
          // 4 + 3 = IPTAB + 7.
          address = keys == 2 ? g.IPTAB + (idx[0] - 1) * g.NWALL2 + idx[1]
                              : g.IPTAB + ((idx[0] - 1) * g.NWALL2 + idx[1] - 1) * g.NWALL3 + idx[2];
        }
      }
      if (end) {
        s.D(idgr, kIDSEQ) = s.D(idgr, kIDSEQ2) = s.D(idgr, kIDSEQ3) = 0;
        s.D(idgr, kIPSEQ) = 0;
        IERR = kRecEndOfGroupType;
        if (s.IPRSW > 0) WriteIW(IWLine("     End of data group type.").T(name));
        return;
      }
      if (ReadEntry(g, address, entry) != 0) {
        IERR = -kRecTableReadFailed;
        WriteIW("     Error reading pointer table.");
        ClosingLine(IERR);
        return;
      }
      if (entry > 0) break;
    }
  }
  if (irec == 5) {
    std::int64_t link = 0;
    if (ReadChainLink(g, entry, link) != 0) {
      IERR = -kRecAddressableReadFailed;
      WriteIW(IWLine("     Error reading addressable results file.").T(name));
      ClosingLine(IERR);
      return;
    }
    // A link that does not move forward is damage; it ends the chain, so the
    // walk cannot loop.
    if (link <= entry) link = 0;
    // Stored before the record itself is read, so the next call goes on to the successor even if
    // this record turns out cut, empty or unreadable.
    s.D(idgr, kIPSEQ) = link;
    IERR = link > 0 ? kRecMoreWithSameId : kRecLastWithSameId;
  }
  const std::int32_t chainStatus = IERR;
  const int read = ReadRecordAt(g, entry, RECORD, LREC, NWG);
  if (read < 0) {
    IERR = -kRecAddressableReadFailed;
    WriteIW(IWLine("     Error reading addressable results file.").T(name).I(nref, 4));
    ClosingLine(IERR);
    return;
  }
  if (NWG <= 0) {
    IERR = -kRecDestroyed;
    WriteIW(IWLine("     Record is empty or destroyed.").T(" IDGR:").T(name));
    WriteIW(IWLine("     POINTER:").I(entry, 12).T(" NWG:").I(NWG, 8));
    WriteIW(IWLine("     NREF:")
                .I(nref, 6)
                .T(" IREF:")
                .I(s.D(idgr, kIDSEQ), 8)
                .I(s.D(idgr, kIDSEQ2), 8)
                .I(s.D(idgr, kIDSEQ3), 8));
    ClosingLine(IERR);
    return;
  }
  // A cut record hides the chain status from the caller, but the stored link still makes the next
  // call deliver the successor.
  IERR = read == kRecLongerThanBuffer ? kRecLongerThanBuffer : chainStatus;
  if (FileIsSwapped(g.IFTAB)) TXCV73(name, static_cast<std::int32_t>(g.IFTAB), RECORD, NWG);
  if (s.IPRSW > 2) {
    IWLine line("                   ");
    line.T(name);
    for (std::size_t k = 0; k < 4 && k < static_cast<std::size_t>(NWG); ++k) line.E(RECORD[k], 16, 8);
    WriteIW(line);
  }
}

}  // namespace korvel
