// PRES73: one record put into its data group on the output file. On a
// direct-access output the group's pointer table is found (or started as a
// growing table), the record placed by its reference values, its address
// entered and its words written; chained groups keep a link word before each
// record. Formatted and unformatted outputs go to the sequential writer.
#include <algorithm>
#include <array>
#include <cmath>

#include "resfile/records/generation.h"
#include "resfile/records/gres_core.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

bool EngineFailed() { return EngineState().IERR() < 0; }

struct Call {
  std::string name;
  std::int32_t idgr = 0, nref = 0, irec = 0;
  std::int64_t ref[3] = {0, 0, 0};
  std::int32_t& IERR;
  // The record layer's state, fetched once for the call (its address is
  // fixed for the run; a reset rebuilds it in place).
  RecordLayerState& state = RecordsState();
};

void Closing(const Call& c) {
  RecordLayerState& s = RecordsState();
  WriterLine(IWLine(" *** ERROR RETURN FROM PRES73, ERROR FLAG =").I(c.IERR, 6).I(EngineState().IERR(), 6).str());
  if (s.IPRSW >= 0) {
    WriterLine(IWLine("     Pointer table error. IDGR:")
                   .T(c.name)
                   .I(c.nref, 8)
                   .I(c.ref[0], 8)
                   .I(c.ref[1], 8)
                   .I(c.ref[2], 8)
                   .str());
  }
}

// A failed allocation or write: -kRecWritingNotAllowed on a protected file (the engine's flag
// cleared), else `otherwise`.
void Fail(Call& c, std::int32_t otherwise, std::string_view text) {
  StorageEngine& e = EngineState();
  if (e.IERR() == -319 || e.IERR() == -219) {
    c.IERR = -kRecWritingNotAllowed;
    e.IERR() = 0;
    WriterLine("     Writing is not allowed on this file.");
  } else {
    c.IERR = otherwise;
    WriterLine(std::string(text));
  }
  Closing(c);
}

void Corrupted(Call& c) {
  RecordLayerState& s = RecordsState();
  c.IERR = -kRecTableEmptyOrCorrupt;
  WriterLine("     Pointer table is empty or corrupted, IDGR:" + c.name);
  static constexpr std::array<std::string_view, 8> kLabels{"IATAB", "IPTAB", "NWTAB", "NWALL",
                                                           "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
  for (int w = 0; w < 8; ++w) {
    std::string label(14 - kLabels[static_cast<std::size_t>(w)].size(), ' ');
    label += kLabels[static_cast<std::size_t>(w)];
    WriterLine(IWLine(label).I(s.D(c.idgr, w + 1), 10).str());
  }
  Closing(c);
}

bool ReadEntryWord(std::int64_t idgr, std::int64_t ea, std::int64_t& entry) {
  RecordLayerState& s = RecordsState();
  std::array<std::int64_t, 1> w{};
  std::int64_t p = ea;
  if (s.D(idgr, kIATAB) > 0) NCDR01(s.D(idgr, kIATAB), p, 1, w);
  else if (s.D(idgr, kIFTAB) > 0) MARI02(s.D(idgr, kIFTAB), p, 1, w);
  else return false;
  entry = w[0];
  return !EngineFailed();
}

bool WriteEntryWord(std::int64_t idgr, std::int64_t ea, std::int64_t value) {
  RecordLayerState& s = RecordsState();
  const std::array<std::int64_t, 1> w{value};
  std::int64_t p = ea;
  if (s.D(idgr, kIATAB) > 0) NCDW01(s.D(idgr, kIATAB), p, 1, w);
  else if (s.D(idgr, kIFTAB) > 0) MAWI02(s.D(idgr, kIFTAB), p, 1, w);
  else return false;
  return !EngineFailed();
}

// Writes n words of RECORD at `address` in the group's precision.
void WriteWords(std::int64_t file, bool double_, std::int64_t address, std::span<const float> RECORD, std::int64_t n) {
  std::int64_t ipt = address;
  if (!double_) {
    MAWS02(file, ipt, n, RECORD.first(static_cast<std::size_t>(n)));
    return;
  }
  std::array<double, kConversionWords> area{};
  for (std::int64_t done = 0; done < n && !EngineFailed();) {
    const std::int64_t k = std::min<std::int64_t>(n - done, kConversionWords);
    for (std::int64_t i = 0; i < k; ++i) area[static_cast<std::size_t>(i)] = RECORD[static_cast<std::size_t>(done + i)];
    MAWT02(file, ipt, k, std::span<const double>(area.data(), static_cast<std::size_t>(k)));
    done += k;
  }
}

// The integer word that holds the link before the record at `record`.
std::int64_t LinkWord(std::int64_t record, std::int64_t perInteger) { return (record - 1) / perInteger; }

// Extends the group's table to the extents `ext`; false when the call ends.
bool Extend(Call& c, std::span<const std::int32_t> ext) {
  RecordLayerState& s = RecordsState();
  std::int32_t st = 0;
  PTAB73(c.name, ext, c.nref, st);
  if (st < 0 || EngineFailed()) {
    c.IERR = st < 0 ? st : c.IERR;
    Closing(c);
    return false;
  }
  c.IERR = kRecReferenceOutsideTable;
  if (s.IPRSW > 0) WriterLine(IWLine("     Pointer table extended.").T(c.name).I(c.nref, 8).str());
  return true;
}

bool HeaderUpdate(Call& c) {
  std::int32_t st = 0;
  PHED73(c.name, c.idgr, c.nref, st);
  if (st < 0) {
    c.IERR = st;
    Closing(c);
    return false;
  }
  return true;
}

}  // namespace

namespace {

// The group's descriptor word w.
std::int64_t& D(const Call& c, int w) { return c.state.D(c.idgr, w); }

// Finds the record's data group, starting a growing pointer table for it
// when the type has none yet; false (IERR set) when no group can be had.
bool FindOrStartGroup(Call& c) {
  std::int32_t st = 0;
  PDGR73(c.name, c.idgr, c.nref, c.irec, st);
  if (st != kRecUnknownGroupType && st != kRecNoPointerTable) return true;
  if (st == kRecUnknownGroupType) c.nref = 1;
  const std::array<std::int32_t, 3> itab{-1, 0, 0};
  const std::int32_t ntab = c.irec < 2 ? c.nref : (c.irec == 4 ? 40 + c.nref : 10 * c.irec);
  std::int32_t pt = 0;
  PTAB73(c.name, itab, ntab, pt);
  if (pt < 0) {
    // No data group to place the record in (for instance the 201st).
    c.IERR = pt;
    Closing(c);
    return false;
  }
  PDGR73(c.name, c.idgr, c.nref, c.irec, st);
  if (EngineFailed() || c.idgr == 0) {
    if (c.IERR == 0) c.IERR = -kRecTooManyTableHeaders;
    Closing(c);
    return false;
  }
  return true;
}

// Takes the reference values from their words of RECORD; false (IERR set)
// for one of zero or below or one beyond the extents a table can have.
bool TakeReferences(Call& c, std::span<const float> RECORD) {
  const std::size_t room = RECORD.size();
  int words[3];
  ReferenceWords(c.nref, c.irec, words);
  for (int k = 0; k < c.nref && k < 3; ++k) {
    const std::size_t w = static_cast<std::size_t>(words[k] - 1);
    c.ref[k] = w < room ? RoundWord(RECORD[w]) : 0;
    if (c.ref[k] <= 0) {
      c.IERR = -kRecReferenceNotPositive;
      WriterLine(IWLine("     Reference is zero or negative. IDGR:")
                     .T(c.name)
                     .T("  NREF:")
                     .I(c.nref, 8)
                     .T("  IREF:")
                     .I(c.ref[0], 8)
                     .I(c.ref[1], 8)
                     .I(c.ref[2], 8)
                     .str());
      Closing(c);
      return false;
    }
  }
  // Extents are 4-byte values: a reference beyond them is never placed. The
  // limit is taken once for the record's references.
  const std::int64_t limit = c.nref > 0 ? ReferenceLimit() : 0;
  for (int k = 0; k < c.nref && k < 3; ++k) {
    if (c.ref[k] > limit) {
      c.IERR = -kRecReferenceTooLarge;
      WriterLine(IWLine("     Maximum reference value exceeded. IDGR: ").T(c.name).I(c.ref[k], 12).str());
      Closing(c);
      return false;
    }
  }
  return true;
}

// The record's pointer-table entry: its address `ea` and, when already
// read, the address it holds.
struct Entry {
  std::int64_t ea = 0;
  std::int64_t value = 0;
  bool known = false;
};

bool EntryReadFailed(Call& c) {
  c.IERR = -kRecTableReadFailed;
  WriterLine("     Error reading from pointer table.");
  Closing(c);
  return false;
}

// The entry in a growing table (still in memory): the next sequence number
// without keys, the key itself for one key (new entries up to it cleared),
// the next entry of the key list for two or three keys.
bool EntryInGrowingTable(Call& c, Entry& en) {
  const std::int64_t I1 = c.ref[0], I2 = c.ref[1], I3 = c.ref[2];
  if (c.nref == 0) {
    D(c, kIDSEQ) = D(c, kNWTAB) + 1;
    en.ea = D(c, kIPTAB) + D(c, kIDSEQ);
    D(c, kNWTAB) = D(c, kIDSEQ);
  } else if (c.nref == 1) {
    en.ea = D(c, kIPTAB) + I1;
    if (I1 <= D(c, kNWTAB)) {
      if (!ReadEntryWord(c.idgr, en.ea, en.value)) return EntryReadFailed(c);
    } else {
      // The new entries up to I1 itself start empty, so that an entry
      // stays readable when this record fails to be placed.
      std::int64_t ip = D(c, kIPTAB) + D(c, kNWTAB) + 1;
      CDAC01(D(c, kIATAB), ip, I1 - D(c, kNWTAB), 0);
      en.value = 0;
    }
    D(c, kNWTAB) = std::max(D(c, kNWTAB), I1);
    D(c, kIDSEQ) = I1;
  } else {
    D(c, kIDSEQ) += 1;
    en.ea = D(c, kIPTAB) + D(c, kIDSEQ);
    D(c, kNWTAB) = std::max(D(c, kNWTAB), I1);
    D(c, kNWTAB2) = std::max(D(c, kNWTAB2), I2);
    if (c.nref == 3) D(c, kNWTAB3) = std::max(D(c, kNWTAB3), I3);
  }
  en.known = true;
  D(c, kIPSEQ) = en.ea;
  return true;
}

// The entry in a table of fixed extents: the table is extended (and, on the
// file, its header brought up to date) when the keys lie beyond it, then
// the entry is found by the keys; false (IERR set) when that fails.
bool EntryInFixedTable(Call& c, Entry& en) {
  const std::int64_t I1 = c.ref[0], I2 = c.ref[1], I3 = c.ref[2];
  const bool onFile = D(c, kNWALL) >= 0;
  if (c.nref == 0) {
    if (D(c, kNWALL) == 0) {
      Corrupted(c);
      return false;
    }
    D(c, kIDSEQ) = D(c, kNWTAB) + 1;
    const std::int64_t seq = D(c, kIDSEQ);
    if (onFile && seq > D(c, kNWALL)) {
      const std::array<std::int32_t, 1> ext{static_cast<std::int32_t>(seq)};
      if (!Extend(c, ext)) return false;
    }
    if (onFile && seq > D(c, kNWTAB)) {
      D(c, kNWTAB) = seq;
      if (!HeaderUpdate(c)) return false;
    }
    D(c, kIDSEQ) = seq;
    en.ea = D(c, kIPTAB) + seq;
  } else if (c.nref == 1) {
    if (onFile && I1 > D(c, kNWALL)) {
      const std::array<std::int32_t, 1> ext{static_cast<std::int32_t>(I1)};
      if (!Extend(c, ext)) return false;
    }
    if (onFile && I1 > D(c, kNWTAB)) {
      D(c, kNWTAB) = I1;
      if (!HeaderUpdate(c)) return false;
    }
    en.ea = D(c, kIPTAB) + I1;
    D(c, kIDSEQ) = I1;
  } else {
    const bool three = c.nref == 3;
    if (I1 > D(c, kNWALL) || I2 > D(c, kNWALL2) || (three && I3 > D(c, kNWALL3))) {
      const std::array<std::int32_t, 3> ext{static_cast<std::int32_t>(std::max(I1, D(c, kNWALL))),
                                            static_cast<std::int32_t>(std::max(I2, D(c, kNWALL2))),
                                            static_cast<std::int32_t>(three ? std::max(I3, D(c, kNWALL3)) : 0)};
      if (!Extend(c, std::span<const std::int32_t>(ext).first(three ? 3 : 2))) return false;
    }
    if (I1 > D(c, kNWTAB) || I2 > D(c, kNWTAB2) || (three && I3 > D(c, kNWTAB3))) {
      D(c, kNWTAB) = std::max(D(c, kNWTAB), I1);
      D(c, kNWTAB2) = std::max(D(c, kNWTAB2), I2);
      if (three) D(c, kNWTAB3) = std::max(D(c, kNWTAB3), I3);
      if (!HeaderUpdate(c)) return false;
    }
    en.ea = three ? D(c, kIPTAB) + ((I1 - 1) * D(c, kNWALL2) + I2 - 1) * D(c, kNWALL3) + I3
                  : D(c, kIPTAB) + (I1 - 1) * D(c, kNWALL2) + I2;
    D(c, kIDSEQ) = I1;
    D(c, kIDSEQ2) = I2;
    if (three) D(c, kIDSEQ3) = I3;
  }
  return true;
}

// A record of a chained group: an area sized by word 1 with a link word
// before it, entered in the table when the entry is empty, else linked at
// the end of the entry's chain. False (IERR set) when that fails.
bool PlaceChained(Call& c, const Entry& en, std::int64_t head, std::int64_t& address, std::int64_t& allocated) {
  const std::int64_t file = D(c, kIFTAB);
  const bool double_ = D(c, kNRTAB) / 100 == 2;
  allocated = std::max<std::int64_t>(head, 1);
  const std::int64_t L = std::max<std::int64_t>(1, MDIP02(file));
  std::int64_t f = file;
  const std::int64_t area = double_ ? IAMD03(f, allocated + 1) : IAMS03(f, L + allocated);
  if (area <= 0 || EngineFailed()) {
    Fail(c, -kRecRecordAllocationFailed, "     Error in allocation of result file record.");
    return false;
  }
  if (EngineState().IERR() > 0) EngineState().IERR() = 0;
  address = area + (double_ ? 1 : L);
  const std::int64_t perInteger = double_ ? 1 : L;
  if (en.value <= 0) {
    if (!WriteEntryWord(c.idgr, en.ea, address)) {
      Fail(c, -kRecTableWriteFailed, "     Error writing to pointer table.");
      return false;
    }
  } else {
    std::int64_t last = en.value;
    for (std::int64_t steps = 0;; ++steps) {
      std::array<std::int64_t, 1> link{};
      std::int64_t q = LinkWord(last, perInteger);
      MARI02(file, q, 1, link);
      if (EngineFailed()) {
        Fail(c, -kRecTableReadFailed, "     Error reading from pointer table.");
        return false;
      }
      if (link[0] <= 0) break;
      // A chain that does not move forward is damage; it ends here.
      if (link[0] == last || steps > (std::int64_t{1} << 40)) break;
      last = link[0];
    }
    std::int64_t q = LinkWord(last, perInteger);
    D(c, kIPSEQ) = q;
    const std::array<std::int64_t, 1> v{address};
    MAWI02(file, q, 1, v);
    if (EngineFailed()) {
      Fail(c, -kRecTableWriteFailed, "     Error writing to pointer table.");
      return false;
    }
  }
  std::int64_t q = LinkWord(address, perInteger);
  const std::array<std::int64_t, 1> zero{0};
  MAWI02(file, q, 1, zero);
  if (EngineFailed()) {
    Fail(c, -kRecTableWriteFailed, "     Error writing to pointer table.");
    return false;
  }
  return true;
}

// A record of an unchained group: refused (+kRecAlreadyEstablished) when its
// entry is taken, else given an area (two-key single-precision groups in
// chunks) and entered in the table. False when the record is not written.
bool PlaceUnchained(Call& c, const Entry& en, std::int64_t NW, std::int64_t head, std::int64_t& address,
                    std::int64_t& allocated) {
  RecordLayerState& s = RecordsState();
  const std::int64_t file = D(c, kIFTAB);
  const bool double_ = D(c, kNRTAB) / 100 == 2;
  if (en.value > 0) {
    c.IERR = kRecAlreadyEstablished;
    if (s.IPRSW >= 0) {
      WriterLine(IWLine("     Record is already established. IDGR:")
                     .T(c.name)
                     .I(c.nref, 8)
                     .I(c.ref[0], 8)
                     .I(c.ref[1], 8)
                     .I(c.ref[2], 8)
                     .str());
      WriterLine(IWLine("                    ")
                     .I(c.idgr, 16)
                     .I(D(c, kIATAB), 16)
                     .I(D(c, kIFTAB), 16)
                     .I(en.ea, 16)
                     .I(en.value, 16)
                     .str());
    }
    return false;
  }
  allocated = std::max<std::int64_t>(NW, head);
  if (allocated <= 0) allocated = 1;
  if (c.nref == 2 && !double_) {
    const std::array<std::int32_t, 1> ref{static_cast<std::int32_t>(c.ref[0])};
    std::int32_t ch = 0;
    CHNK73(c.name, ref, c.nref, file, address, allocated, ch);
    if (ch < 0) {
      c.IERR = ch;
      Closing(c);
      return false;
    }
  } else {
    std::int64_t f = file;
    address = double_ ? IAMD03(f, allocated) : IAMS03(f, allocated);
    if (address <= 0 || EngineFailed()) {
      Fail(c, -kRecRecordAllocationFailed, "     Error in allocation of result file record.");
      return false;
    }
    if (EngineState().IERR() > 0) EngineState().IERR() = 0;
  }
  if (!WriteEntryWord(c.idgr, en.ea, address)) {
    Fail(c, -kRecTableWriteFailed, "     Error writing to pointer table.");
    return false;
  }
  return true;
}

// A record of a two-key single-precision group on the file whose chunk has
// room: the entry is read and, when empty, given the chunk's area in one
// access of the table (CHNK73 then takes the area: it touches no file, so
// nothing lies between the read and the write of the entry). False, with
// nothing done, when the record does not go this way; else `placed` tells
// whether it is to be written.
bool TakeEntryAtHand(Call& c, Entry& en, std::int64_t NW, std::int64_t head, std::int64_t& address,
                     std::int64_t& allocated, bool& placed) {
  const std::int64_t file = D(c, kIFTAB);
  if (c.irec == 5 || c.nref != 2 || D(c, kIATAB) > 0 || file <= 0 || D(c, kNRTAB) / 100 == 2) return false;
  std::int64_t area = std::max<std::int64_t>(NW, head);
  if (area <= 0) area = 1;
  std::int64_t at = 0;
  if (!ChunkRoomAtHand(file, static_cast<std::int32_t>(c.ref[0]), area, at)) return false;
  if (!TakeEmptyInteger(file, en.ea, at, en.value)) return false;
  en.known = true;
  if (en.value > 0) {
    placed = PlaceUnchained(c, en, NW, head, address, allocated);  // refused: already established
    return true;
  }
  allocated = area;
  const std::array<std::int32_t, 1> ref{static_cast<std::int32_t>(c.ref[0])};
  std::int32_t ch = 0;
  CHNK73(c.name, ref, c.nref, file, address, allocated, ch);
  placed = ch == 0 && address == at;
  return true;
}

}  // namespace

void PRES73(std::string_view TYPNAM, std::int32_t NW, std::span<float> RECORD, std::int32_t& LREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  NoteRecordLayerChange();
  IERR = 0;
  const std::string_view kind = OutputKind();
  if (kind == "FORMATTED" || kind == "UNFORMATTED") return PutSequential(TYPNAM, NW, RECORD, LREC, IERR);
  Call c{TypeName8(TYPNAM), 0, 0, 0, {0, 0, 0}, IERR};
  if (kind != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriterLine("     Impossible file type.");
    return Closing(c);
  }
  InstallWriterHooks();
  if (!FindOrStartGroup(c) || !TakeReferences(c, RECORD)) return;
  if (c.nref == 0 && s.IPRSW > 1) WriterLine("     PRES73, IDGR: " + c.name);
  if (c.nref > 0 && s.IPRSW > 3) {
    WriterLine(IWLine("     PRES73, IDGR: ").T(c.name).I(c.ref[0], 8).I(c.ref[1], 8).I(c.ref[2], 8).str());
  }
  Entry en;
  if (D(c, kNWALL) == -1) {
    if (!EntryInGrowingTable(c, en)) return;
  } else if (D(c, kNWALL) < -1 && c.nref >= 2) {
    return Corrupted(c);
  } else if (!EntryInFixedTable(c, en)) {
    return;
  }
  const std::size_t room = RECORD.size();
  const std::int64_t head = room > 0 ? RoundWord(RECORD[0]) : 0;
  std::int64_t address = 0, allocated = 0;
  bool placed = false;
  if (en.known || !TakeEntryAtHand(c, en, NW, head, address, allocated, placed)) {
    if (!en.known && !ReadEntryWord(c.idgr, en.ea, en.value)) {
      EntryReadFailed(c);
      return;
    }
    placed = c.irec == 5 ? PlaceChained(c, en, head, address, allocated)
                         : PlaceUnchained(c, en, NW, head, address, allocated);
  }
  if (!placed) return;
  std::int64_t n = std::min<std::int64_t>(NW, LREC);
  if (LREC < NW) IERR = kRecLongerThanBuffer;
  n = std::min<std::int64_t>(n, static_cast<std::int64_t>(room));
  // Never beyond the area: the words after it belong to other records.
  n = std::min(n, allocated);
  const std::int64_t file = D(c, kIFTAB);
  const bool double_ = D(c, kNRTAB) / 100 == 2;
  if (n > 0) WriteWords(file, double_, address, RECORD, n);
  if (EngineFailed()) return Fail(c, -kRecAddressableWriteFailed, "     Error writing to addressable results file.");
}

}  // namespace korvel
