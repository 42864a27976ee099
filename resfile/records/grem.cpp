// GREM73 on the direct-access input (see grem.h).
#include "resfile/records/grem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "resfile/records/gres_core.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer_internal.h"

namespace korvel {

namespace {

// Reads part of one record, chosen by reference values and a start word, from the current input.
// GREM73 passes formatted and unformatted inputs to GremSequential. For a direct-access input it
// turns the references into a table address, reads the entry there, then the record's length word,
// and only then the words asked for. On the way it moves the cursor in the group's shared
// descriptor, which GREC73 continues from.
void ClosingLine(std::int32_t ierr) { WriteIW(IWLine(" *** ERROR RETURN FROM GREM73, ERROR FLAG =").I(ierr, 6)); }

// Prints three reference values whatever NREF is, with 0 for those the caller's span does not
// hold.
IWLine RefLine(std::string_view head, std::string_view name, std::int32_t NREF, std::span<const std::int32_t> IREF) {
  IWLine line(head);
  line.T(" IDGR: ").T(name).T(" NREF:").I(NREF, 6).T(" IREF:");
  for (std::size_t k = 0; k < 3; ++k) line.I(k < IREF.size() ? IREF[k] : 0, 8);
  return line;
}

}  // namespace

void GREM73(std::string_view TYPNAM, std::int32_t& NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t& NREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  std::int32_t idgr = 0, nrefGroup = 0, irec = 0;
  LKDG73(name, idgr, nrefGroup, irec, IERR);
  if (PaddedTrim(InputKind()) == "FORMATTED" || PaddedTrim(InputKind()) == "UNFORMATTED") {
    return GremSequential(name, NWR, IPREC, RECORD, NREC, IERR);
  }
  if (PaddedTrim(InputKind()) != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriteIW(IWLine("     Impossible file type for operation. ").T(InputKind()));
    ClosingLine(IERR);
    return;
  }
  if (s.IPRSW > 3) {
    IWLine line("     GREM73, IDGR: ");
    line.T(name);
    for (std::int32_t k = 0; k < std::max(1, NREF) && static_cast<std::size_t>(k) < IREF.size(); ++k)
      line.I(IREF[static_cast<std::size_t>(k)], 8);
    WriteIW(line);
  }
  if (idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table does not exist, IDGR: ").T(name));
    return;
  }
  IERR = 0;
  // A start word below 1 would address the words before the record.
  if (IPREC < 1) {
    IERR = -kRecPointerOutsideRecord;
    WriteIW(IWLine("     Pointer is outside record size. ").T(name).I(IPREC, 8));
    ClosingLine(IERR);
    return;
  }
  GroupView g;
  g.IATAB = s.D(idgr, kIATAB);
  g.IPTAB = s.D(idgr, kIPTAB);
  g.NWTAB = s.D(idgr, kNWTAB);
  g.NWALL = s.D(idgr, kNWALL);
  g.IFTAB = s.D(idgr, kIFTAB);
  g.NRTAB = s.D(idgr, kNRTAB);
  g.NWALL2 = s.D(idgr, kNWALL2);
  g.NWALL3 = s.D(idgr, kNWALL3);
  if (NREF == 2 && g.NWALL <= 0) {
    IERR = kRecTableTemporary;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table is temporary and not completed.").T(name));
    return;
  }
  std::int64_t address = 0;
  // The range test on NREF must come first, so that EntryAddress sees only counts from 0 to 3. A
  // rejected reference returns before the cursor is touched.
  if (NREF < 0 || NREF > 3 || EntryAddress(g, NREF, IREF, address) != 0) {
    IERR = kRecReferenceOutsideTable;
    if (s.IPRSW > 0) WriteIW(RefLine("     Reference outside pointer table.", name, NREF, IREF));
    return;
  }
  auto ref = [&](std::size_t k) -> std::int64_t { return k < IREF.size() ? IREF[k] : 0; };
  // The cursor moves before the entry is read, so a reference to an empty or unreadable entry
  // still repositions the walk. For a one-key table, reference 7 makes GREC73 try entry 8 next.
  s.D(idgr, kIDSEQ) = ref(0);
  if (NREF >= 2) {
    s.D(idgr, kIDSEQ2) = ref(1);
    if (NREF == 3) s.D(idgr, kIDSEQ3) = ref(2);
  }
  std::int64_t entry = 0;
  if (ReadEntry(g, address, entry) != 0) {
    IERR = -kRecTableReadFailed;
    WriteIW(IWLine("     Error reading from pointer table. IDGR: ").T(name));
    ClosingLine(IERR);
    return;
  }
  if (entry <= 0) {
    IERR = kRecEmpty;
    if (s.IPRSW > 0) WriteIW(RefLine("     Record does not exist.", name, NREF, IREF));
    return;
  }
  // The length word is fetched on its own because both the check of IPREC and the number of words
  // to read depend on it.
  std::array<float, 1> head{};
  if (ReadWordsAt(g, entry, 1, head, 1) != 0) {
    IERR = -kRecAddressableReadFailed;
    WriteIW(IWLine("     Error reading from results file. IDGR: ").T(name).I(IPREC, 8).I(NREC, 8));
    ClosingLine(IERR);
    return;
  }
  // Leaves the length word with the caller on the returns just below; a successful read of the
  // wanted words then overwrites it.
  if (!RECORD.empty()) RECORD[0] = head[0];
  // The length is stored as a float among the record's words, so it is rounded rather than
  // truncated.
  const auto nwg = static_cast<std::int32_t>(std::lround(head[0]));
  if (nwg <= 0) {
    NWR = nwg;
    IERR = -kRecDestroyed;
    WriteIW(IWLine("     Record is empty or destroyed.").T(" IDGR:").T(name));
    WriteIW(IWLine("     POINTER:").I(entry, 12).T(" NWG:").I(nwg, 8));
    WriteIW(RefLine("     NREF:", name, NREF, IREF));
    ClosingLine(IERR);
    return;
  }
  if (IPREC > nwg) {
    NWR = nwg;
    IERR = kRecPointerOutsideRecord;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer is outside record size. ").T(name).I(ref(0), 8).I(IPREC, 8));
    return;
  }
  // Both ends count: with nwg = 10 and IPREC = 4, n is 7, for words 4 to 10. The check above keeps
  // n at 1 or more.
  std::int32_t n = nwg - IPREC + 1;
  // The room is the smaller of the span and NREC, with a negative NREC taken as 0. If NREC is 5 in
  // that example, words 4 to 8 are delivered with kRecLongerThanBuffer, and a further call with
  // IPREC = 9 gets the last two.
  const auto room =
      static_cast<std::int32_t>(std::min<std::size_t>(RECORD.size(), static_cast<std::size_t>(std::max(0, NREC))));
  if (n > room) {
    IERR = kRecLongerThanBuffer;
    n = room;
  }
  NWR = n;
  // The flag set for a cut stretch stays as the result unless this read fails; NWR is already set
  // by then, so a caller has to look at IERR before using it.
  if (ReadWordsAt(g, entry, IPREC, RECORD, n) != 0) {
    IERR = -kRecAddressableReadFailed;
    WriteIW(IWLine("     Error reading from results file. IDGR: ").T(name).I(IPREC, 8).I(NREC, 8));
    ClosingLine(IERR);
    return;
  }
  if (s.IPRSW > 3) {
    IWLine line("                   ");
    line.T(name);
    for (std::size_t k = 0; k < 4 && k < static_cast<std::size_t>(n); ++k) line.E(RECORD[k], 16, 8);
    WriteIW(line);
  }
}

}  // namespace korvel
