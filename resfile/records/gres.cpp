// GRES73 and GNRC73 (see gres.h) over the data group's descriptor and the
// record fetch pieces of gres_core.h.
#include "resfile/records/gres.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "resfile/records/gres_core.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/wordint.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "platform/bigarray.h"

namespace korvel {

namespace {

GroupView ViewOf(RecordLayerState& s, std::int64_t idgr) {
  GroupView g;
  g.IATAB = s.D(idgr, kIATAB);
  g.IPTAB = s.D(idgr, kIPTAB);
  g.NWTAB = s.D(idgr, kNWTAB);
  g.NWALL = s.D(idgr, kNWALL);
  g.IFTAB = s.D(idgr, kIFTAB);
  g.NRTAB = s.D(idgr, kNRTAB);
  g.NWTAB2 = s.D(idgr, kNWTAB2);
  g.NWTAB3 = s.D(idgr, kNWTAB3);
  g.NWALL2 = s.D(idgr, kNWALL2);
  g.NWALL3 = s.D(idgr, kNWALL3);
  g.IDSEQ = s.D(idgr, kIDSEQ);
  g.IDSEQ2 = s.D(idgr, kIDSEQ2);
  g.IDSEQ3 = s.D(idgr, kIDSEQ3);
  g.IPSEQ = s.D(idgr, kIPSEQ);
  return g;
}

void ClosingLine(std::string_view routine, std::int32_t ierr) {
  WriteIW(IWLine(" *** ERROR RETURN FROM ").T(routine).T(", ERROR FLAG =").I(ierr, 6));
}

IWLine& FourRefs(IWLine& line, std::span<const std::int32_t> IREF) {
  line.T(" IREF:");
  for (std::size_t k = 0; k < 4; ++k) line.I(k < IREF.size() ? IREF[k] : 0, 8);
  return line;
}

bool DirectInput() { return PaddedTrim(InputKind()) == "GRAMEK"; }

}  // namespace

void GRES73(std::string_view TYPNAM, std::int32_t& NWG, std::span<const std::int32_t> IREF, std::int32_t NIREF,
            std::span<float> RECORD, std::int32_t LREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  if (!DirectInput()) {
    IERR = -kRecImpossibleFileType;
    WriteIW("     Impossible file type for operation.");
    ClosingLine("GRES73", IERR);
    return;
  }
  if (s.IPRSW > 3) {
    IWLine line("     GRES73, IDGR: ");
    line.T(name);
    for (std::int32_t k = 0; k < std::max(1, NIREF) && static_cast<std::size_t>(k) < IREF.size(); ++k)
      line.I(IREF[static_cast<std::size_t>(k)], 8);
    WriteIW(line);
  }
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73(name, idgr, nref, irec, IERR);
  if (idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) WriteIW(IWLine("     Pointer table does not exist, IDGR:").T(name));
    return;
  }
  IERR = 0;
  if (NIREF != nref && nref > 0) {
    WriteIW(IWLine("     Wrong number of Reference values.")
                .T(" IDGR:")
                .T(name)
                .T(" NIREF:")
                .I(NIREF, 6)
                .T(" NREF:")
                .I(nref, 6));
    // Missing reference values would be taken from whatever the caller's
    // array holds beyond them: refuse the read.
    if (NIREF < nref) {
      IERR = -kRecWrongReferenceCount;
      ClosingLine("GRES73", IERR);
      return;
    }
  }
  GroupView g = ViewOf(s, idgr);
  std::int64_t address = 0;
  if (EntryAddress(g, nref, IREF, address) != 0) {
    IERR = kRecReferenceOutsideTable;
    if (s.IPRSW > 0) {
      IWLine line("     Reference outside pointer table.");
      line.T(" IDGR:").T(name).T(" NREF:").I(nref, 6);
      WriteIW(FourRefs(line, IREF));
    }
    return;
  }
  auto ref = [&](std::size_t k) -> std::int64_t { return k < IREF.size() ? IREF[k] : 0; };
  s.D(idgr, kIDSEQ) = ref(0);
  if (nref >= 2) {
    s.D(idgr, kIDSEQ2) = ref(1);
    s.D(idgr, kIDSEQ3) = nref >= 3 ? ref(2) : 0;
  }
  std::int64_t entry = 0;
  if (ReadEntry(g, address, entry) != 0) {
    IERR = -kRecTableReadFailed;
    WriteIW("     Error reading from pointer table.");
    ClosingLine("GRES73", IERR);
    return;
  }
  if (entry <= 0) {
    IERR = kRecEmpty;
    if (s.IPRSW > 0) {
      IWLine line("     Record does not exist.");
      line.T(" IDGR:").T(name).T(" NREF:").I(nref, 6);
      WriteIW(FourRefs(line, IREF));
    }
    return;
  }
  if (irec == 5) {
    std::int64_t link = 0;
    if (ReadChainLink(g, entry, link) != 0) {
      IERR = -kRecAddressableReadFailed;
      WriteIW("     Error reading from results file.");
      ClosingLine("GRES73", IERR);
      return;
    }
    s.D(idgr, kIPSEQ) = link;
    IERR = link > 0 ? kRecMoreWithSameId : kRecLastWithSameId;
  }
  const std::int32_t chainStatus = IERR;
  const int read = ReadRecordAt(g, entry, RECORD, LREC, NWG);
  if (read < 0) {
    IERR = -kRecAddressableReadFailed;
    WriteIW("     Error reading from results file.");
    ClosingLine("GRES73", IERR);
    return;
  }
  if (NWG > 0 && ReferencesMatch(nref, irec, RECORD, NWG, IREF)) {
    IERR = read == kRecLongerThanBuffer ? kRecLongerThanBuffer : chainStatus;
    if (FileIsSwapped(g.IFTAB)) TXCV73(name, static_cast<std::int32_t>(g.IFTAB), RECORD, NWG);
    if (s.IPRSW > 2) {
      IWLine line("                   ");
      line.T(name);
      for (std::size_t k = 0; k < 4 && k < static_cast<std::size_t>(NWG); ++k) line.E(RECORD[k], 16, 8);
      WriteIW(line);
    }
    return;
  }
  IERR = -kRecDestroyed;
  WriteIW(IWLine("     Record is empty or destroyed.").T(" IDGR:").T(name));
  WriteIW(IWLine("     POINTER:").I(entry, 12).T(" NWG:").I(NWG, 8));
  IWLine refs("     NREF:");
  refs.I(nref, 6);
  WriteIW(FourRefs(refs, IREF));
  IWLine dump("     RECORD:");
  for (std::size_t k = 0; k < 6 && k < static_cast<std::size_t>(std::max(0, NWG)); ++k) dump.E(RECORD[k], 16, 8);
  WriteIW(dump);
  ClosingLine("GRES73", IERR);
}

namespace {

// Counts the positive entries of one run of `count` consecutive entries from
// `address` (and, for chains, every further record of each chain).
bool CountRun(const GroupView& g, std::int64_t address, std::int64_t count, bool chained, std::int64_t& total) {
  std::array<std::int64_t, 300> run{};
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min<std::int64_t>(300, count - done);
    if (ReadEntries(g, address + done + 1, n, run) != 0) return false;
    for (std::int64_t i = 0; i < n; ++i) {
      std::int64_t entry = run[static_cast<std::size_t>(i)];
      if (entry <= 0) continue;
      ++total;
      // Follow the chain. Later records of a chain are written after the
      // earlier ones, so a link that does not move forward is damage: it ends
      // the chain, which can then never loop.
      for (std::int64_t link = 0; chained;) {
        if (ReadChainLink(g, entry, link) != 0) return false;
        if (link <= entry) break;
        ++total;
        entry = link;
      }
    }
    done += n;
  }
  return true;
}

// Whether the extents and counts of a pointer table with NREF references
// can be those of a sound table.
bool TableSound(const GroupView& g, std::int32_t NREF) {
  // The used extents of a table on the file lie within its allocated ones,
  // so that the runs counted never overlap and never pass the table: a
  // damaged length is refused before any entry is read.
  const bool onFile = g.NWALL > 0;
  // Nor can a table on the file hold more entries than the file's written
  // words (an entry takes at least half a word): a damaged count is refused
  // before a run of that many entries is read.
  bool fits = true;
  if (NREF >= 1 && g.IATAB <= 0 && g.IFTAB > 0) {
    const std::int64_t written = std::max<std::int64_t>(0, EngineState().FilePk(g.IFTAB, kPkHighWater));
    const std::int64_t room = written > INT64_MAX / 2 ? INT64_MAX : 2 * written;
    std::int64_t entries = 1;
    const std::array<std::int64_t, 3> extents{onFile ? g.NWALL : g.NWTAB, NREF >= 2 ? g.NWALL2 : 1,
                                              NREF == 3 ? g.NWALL3 : 1};
    for (const std::int64_t n : extents) {
      if (n < 0 || (n > 0 && entries > room / n)) fits = false;
      entries *= fits ? n : 0;
    }
    fits = fits && g.NWTAB >= 0 && entries <= room;
  }
  return fits &&
         !(onFile && (g.NWTAB > g.NWALL || (NREF >= 2 && g.NWTAB2 > g.NWALL2) || (NREF == 3 && g.NWTAB3 > g.NWALL3)));
}

// The used extents of the table into IREF and the count of its records
// into TOTAL; false when the table could not be read.
bool CountRecords(const GroupView& g, std::int32_t NREF, std::int32_t irec, std::span<std::int32_t, 3> IREF,
                  std::int64_t& total) {
  bool ok = true;
  if (NREF == 0) {
    total = g.NWTAB;
    IREF[0] = static_cast<std::int32_t>(g.NWTAB);
  } else if (NREF == 1) {
    IREF[0] = static_cast<std::int32_t>(g.NWTAB);
    if (g.NWTAB > 0) ok = CountRun(g, g.IPTAB, g.NWTAB, false, total);
  } else if (NREF == 2) {
    IREF[0] = static_cast<std::int32_t>(g.NWTAB);
    IREF[1] = static_cast<std::int32_t>(g.NWTAB2);
    if (g.NWTAB > 0 && g.NWTAB2 > 0 && g.NWALL > 0 && g.NWALL2 > 0) {
      for (std::int64_t i1 = 1; ok && i1 <= g.NWTAB; ++i1)
        ok = CountRun(g, g.IPTAB + (i1 - 1) * g.NWALL2, g.NWTAB2, irec == 5, total);
    }
  } else {
    IREF[0] = static_cast<std::int32_t>(g.NWTAB);
    IREF[1] = static_cast<std::int32_t>(g.NWTAB2);
    IREF[2] = static_cast<std::int32_t>(g.NWTAB3);
    if (g.NWTAB > 0 && g.NWTAB2 > 0 && g.NWTAB3 > 0 && g.NWALL > 0 && g.NWALL2 > 0 && g.NWALL3 > 0) {
      for (std::int64_t i1 = 1; ok && i1 <= g.NWTAB; ++i1)
        for (std::int64_t i2 = 1; ok && i2 <= g.NWTAB2; ++i2)
          ok = CountRun(g, g.IPTAB + ((i1 - 1) * g.NWALL2 + i2 - 1) * g.NWALL3, g.NWTAB3, false, total);
    }
  }
  return ok;
}

}  // namespace

namespace {

// GNRC73's count; WRITE whether its lines are written. What it would write
// is told by the return: true when no line would be.
bool CountOfType(std::string_view TYPNAM, std::int32_t& NREC, std::span<std::int32_t, 3> IREF, std::int32_t& NREF,
                 std::int32_t& IERR, bool write) {
  bool quiet = true;
  const auto say = [&](const auto& line) {
    quiet = false;
    if (write) WriteIW(line);
  };
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  if (!DirectInput()) {
    NREC = 0;
    IERR = -kRecImpossibleFileType;
    say(IWLine(" *** ERROR GNRC73, FLAG=").I(IERR, 6).T(" Impossible file type for operation."));
    return quiet;
  }
  std::int32_t idgr = 0, irec = 0;
  LKDG73(name, idgr, NREF, irec, IERR);
  if (IERR == kRecUnknownGroupType) {
    if (s.IPRSW > 0) say(IWLine(" Unknown data group type ").T(name));
    NREC = 0;
    IREF[0] = 0;
    return quiet;
  }
  if (IERR == kRecNoPointerTable || idgr == 0) {
    IERR = kRecNoPointerTable;
    if (s.IPRSW > 0) say(IWLine(" No records of type ").T(name));
    NREC = 0;
    for (int k = 0; k < std::max<std::int32_t>(1, std::min<std::int32_t>(NREF, 3)); ++k)
      IREF[static_cast<std::size_t>(k)] = 0;
    return quiet;
  }
  const GroupView g = ViewOf(s, idgr);
  NREC = 0;
  if (!TableSound(g, NREF)) {
    IERR = -kRecTableEmptyOrCorrupt;
    say(IWLine(" *** ERROR GNRC73, FLAG=").I(IERR, 6));
    say(IWLine("     Pointer table is empty or corrupted, IDGR:").T(name));
    return quiet;
  }
  std::int64_t total = 0;
  const bool ok = CountRecords(g, NREF, irec, IREF, total);
  if (!ok) {
    IERR = -kRecTableReadFailed;
    say(IWLine(" *** ERROR GNRC73, FLAG=").I(IERR, 6));
    say("     Error reading pointer table.");
    return quiet;
  }
  NREC = static_cast<std::int32_t>(std::min<std::int64_t>(total, 0x7fffffff));
  IERR = 0;
  if (s.IPRSW > 3) {
    IWLine line("     GNRC73, IDGR: ");
    line.T(name).T(" NREC:").I(NREC, 8).T(" IREF:");
    for (std::size_t k = 0; k < 3; ++k) line.I(IREF[k], 8);
    line.I(0, 8);
    say(line);
  }
  return quiet;
}

}  // namespace

void GNRC73(std::string_view TYPNAM, std::int32_t& NREC, std::span<std::int32_t, 3> IREF, std::int32_t& NREF,
            std::int32_t& IERR) {
  CountOfType(TYPNAM, NREC, IREF, NREF, IERR, true);
}

bool GNRC73Quiet(std::string_view TYPNAM, std::int32_t& NREC, std::span<std::int32_t, 3> IREF, std::int32_t& NREF,
                 std::int32_t& IERR) {
  // The type's look-up traces itself under these switches.
  if (RecordsState().IPRSW > 3) return false;
  return CountOfType(TYPNAM, NREC, IREF, NREF, IERR, false);
}

namespace {

// The descriptor handle of TYPNAM, looked up without a trace line; 0 for
// none.
std::int32_t QuietHandle(std::string_view TYPNAM) {
  RecordLayerState& s = RecordsState();
  if (!DirectInput()) return 0;
  const std::int32_t switches = s.IPRSW;
  s.IPRSW = 0;
  std::int32_t idgr = 0, nref = 0, irec = 0, ierr = 0;
  LKDG73(TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size())), idgr, nref, irec, ierr);
  s.IPRSW = switches;
  return idgr;
}

}  // namespace

bool RecordCursor(std::string_view TYPNAM, RecordCursorWords& CURSOR) {
  const std::int32_t idgr = QuietHandle(TYPNAM);
  if (idgr == 0) return false;
  RecordLayerState& s = RecordsState();
  CURSOR = {s.D(idgr, kIDSEQ), s.D(idgr, kIDSEQ2), s.D(idgr, kIDSEQ3), s.D(idgr, kIPSEQ)};
  return true;
}

void SetRecordCursor(std::string_view TYPNAM, const RecordCursorWords& CURSOR) {
  const std::int32_t idgr = QuietHandle(TYPNAM);
  if (idgr == 0) return;
  RecordLayerState& s = RecordsState();
  s.D(idgr, kIDSEQ) = CURSOR[0];
  s.D(idgr, kIDSEQ2) = CURSOR[1];
  s.D(idgr, kIDSEQ3) = CURSOR[2];
  s.D(idgr, kIPSEQ) = CURSOR[3];
}

namespace {

// Words of the file read at a time by ReadRecordRun, and pointer entries
// of a file of 4-byte integers: the most the storage engine widens from
// 4-byte words in one call. A file of 8-byte integers gives its entries in
// runs as long as the words' while the engine traces no call.
constexpr std::int64_t kRunWords = 1 << 16;
constexpr std::int64_t kEntryRun = 1024;

// A window of consecutive words of one MD-file, refilled as the records
// read from it move on: never past the word END - 1, so that no word past
// the records' own is asked for.
class WordWindow {
 public:
  WordWindow(const GroupView& g, std::int64_t end) : g_(g), end_(end) {}

  // The N words from word address AT, or an empty span when they cannot be
  // read (the engine's flag cleared).
  std::span<const float> Words(std::int64_t at, std::int64_t n) {
    if (at < first_ || at + n > first_ + static_cast<std::int64_t>(words_.size())) {
      const std::int64_t count = std::max(n, std::min(kRunWords, end_ - at));
      first_ = at;
      // Looked at where the engine reads them, not copied.
      std::int64_t ipt = at;
      words_ = MARS02Held(g_.IFTAB, ipt, count, held_);
      if (EngineErrorFlag() < 0) {
        ClearEngineErrorFlag();
        words_ = {};
        return {};
      }
    }
    return words_.subspan(static_cast<std::size_t>(at - first_), static_cast<std::size_t>(n));
  }

  // The words held from word address AT to the end of the window, without
  // reading; empty when AT is not held.
  std::span<const float> Held(std::int64_t at) const {
    const auto offset = static_cast<std::uint64_t>(at - first_);
    if (offset >= words_.size()) return {};
    return std::span<const float>(words_.data() + offset, words_.size() - offset);
  }

 private:
  const GroupView& g_;
  std::int64_t end_;
  std::int64_t first_ = 0;
  std::span<const float> words_;
  HeldSingles held_;
};

// The run read of ReadRecordRun and ReadRecordRuns: each record delivered
// to SINK.Add, SINK.Hand called before the window moves (the words of the
// records added before are then no longer held) and at the end.
template <typename Sink>
bool RunOfRecords(std::string_view TYPNAM, std::int32_t ROOM, std::int32_t& NREC, Sink& sink) {
  RecordLayerState& s = RecordsState();
  const std::string_view name = TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size()));
  NREC = 0;
  // GRES73 writes a line for every record read under these print switches.
  if (!DirectInput() || s.IPRSW > 2) return false;
  std::int32_t idgr = 0, nref = 0, irec = 0, ierr = 0;
  LKDG73(name, idgr, nref, irec, ierr);
  if (idgr == 0 || nref != 1 || irec == 5) return false;
  const GroupView g = ViewOf(s, idgr);
  // A table still being built is read entry by entry.
  if (g.IATAB > 0 || DoublePrecision(g) || FileIsSwapped(g.IFTAB) || !TableSound(g, nref)) return false;
  // Every entry is read before it is looked at: the room is not cleared
  // first (and, large, comes in large pages).
  const auto tableWords = static_cast<std::size_t>(std::max<std::int64_t>(g.NWTAB, 0));
  std::vector<std::int64_t, platform::UnclearedArrayAllocator<std::int64_t>> table(tableWords);
  const std::span<std::int64_t> entries(table.data(), tableWords);
  std::int64_t count = 0;
  const std::int64_t run =
      SinglesPerInteger(g.IFTAB) == 2 && EngineState().Switch(kParIPSWMD) <= 0 ? kRunWords : kEntryRun;
  for (std::int64_t done = 0; done < static_cast<std::int64_t>(entries.size());) {
    const std::int64_t n = std::min<std::int64_t>(run, static_cast<std::int64_t>(entries.size()) - done);
    const std::span<std::int64_t> part = entries.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(n));
    if (g.IFTAB > 0 && SinglesPerInteger(g.IFTAB) == 2) {
      // Read as ReadEntries reads them, into the table's room directly.
      std::int64_t ipt = g.IPTAB + 1 + done;
      MARI02Direct(g.IFTAB, ipt, n, part);
      if (EngineErrorFlag() < 0) {
        ClearEngineErrorFlag();
        return false;
      }
    } else if (ReadEntries(g, g.IPTAB + 1 + done, n, part) != 0) {
      return false;
    }
    done += n;
  }
  // The last record's length word is the last word the window may reach.
  std::int64_t end = 0;
  for (const std::int64_t entry : entries) {
    count += entry > 0 ? 1 : 0;
    end = std::max(end, entry + 1);
  }
  NREC = static_cast<std::int32_t>(std::min<std::int64_t>(count, 0x7fffffff));
  WordWindow window(g, end);
  int words[3];
  ReferenceWords(nref, irec, words);
  const long word = words[0];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int64_t entry = entries[i];
    if (entry <= 0) continue;
    // Most records lie whole in the window already read.
    const std::span<const float> held = window.Held(entry);
    if (held.empty()) sink.Hand();
    const std::span<const float> head = held.empty() ? window.Words(entry, 1) : held;
    if (head.empty()) continue;
    const long nw = RecordWordRounded(head[0]);
    if (nw <= 0 || nw > ROOM) continue;
    const bool whole = static_cast<std::size_t>(nw) <= held.size();
    if (!whole) sink.Hand();
    const std::span<const float> record =
        whole ? std::span<const float>(held.data(), static_cast<std::size_t>(nw)) : window.Words(entry, nw);
    const std::int32_t ref = static_cast<std::int32_t>(i) + 1;
    // The one reference word, as ReferencesMatch looks at it: up to 2^24 a
    // word equal to the reference as a float is the reference, which saves
    // rounding it.
    if (record.empty()) continue;
    if (word <= nw) {
      const float at = record[static_cast<std::size_t>(word - 1)];
      const bool exact = ref <= (1 << 24) && at == static_cast<float>(ref);
      if (!exact && RecordWordRounded(at) != ref) continue;
    }
    sink.Add(ref, record);
  }
  sink.Hand();
  return true;
}

// Each record handed on as it is found.
struct EachRecord {
  const std::function<void(std::int32_t, std::span<const float>)>& visit;
  void Add(std::int32_t ref, std::span<const float> record) { visit(ref, record); }
  void Hand() {}
};

// The records handed on in batches of records of the window as it is.
struct BatchedRecords {
  static constexpr std::size_t kBatch = 512;
  const std::function<void(std::span<const RunRecord>)>& visit;
  std::array<RunRecord, kBatch> batch{};
  std::size_t batched = 0;
  void Add(std::int32_t ref, std::span<const float> record) {
    batch[batched++] = {ref, record};
    if (batched == kBatch) Hand();
  }
  void Hand() {
    if (batched > 0) visit(std::span<const RunRecord>(batch.data(), batched));
    batched = 0;
  }
};

}  // namespace

bool ReadRecordRun(std::string_view TYPNAM, std::int32_t ROOM, std::int32_t& NREC,
                   const std::function<void(std::int32_t, std::span<const float>)>& VISIT) {
  EachRecord sink{VISIT};
  return RunOfRecords(TYPNAM, ROOM, NREC, sink);
}

bool RecordsReadQuietly(std::string_view TYPNAM, std::int32_t ROOM) {
  if (RecordsState().IPRSW > 0) return false;
  std::int32_t nrec = 0;
  std::int64_t delivered = 0;
  const bool runs = ReadRecordRuns(
      TYPNAM, ROOM, nrec, [&](std::span<const RunRecord> run) { delivered += static_cast<std::int64_t>(run.size()); });
  return runs && delivered == nrec;
}

bool ReadRecordRuns(std::string_view TYPNAM, std::int32_t ROOM, std::int32_t& NREC,
                    const std::function<void(std::span<const RunRecord>)>& VISIT) {
  BatchedRecords sink{VISIT};
  return RunOfRecords(TYPNAM, ROOM, NREC, sink);
}

}  // namespace korvel
