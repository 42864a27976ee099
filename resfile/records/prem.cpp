// PREM73: a stretch of a record written from any word. On the direct-access
// output the record is created when its entry is empty and moved to a larger
// area (its words carried over) when it is shorter than the length asked
// for; on a sequential output the further words of the record that PRES73
// began are appended.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "foundation/utility/units.h"
#include "resfile/records/gres_core.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kPiece = 300;

bool EngineFailed() { return EngineState().IERR() < 0; }

void Closing(std::int32_t ierr) { WriterLine(IWLine(" *** ERROR RETURN FROM PREM73, ERROR FLAG =").I(ierr, 6).str()); }

// A failed allocation or write: -kRecWritingNotAllowed on a protected file (the engine's
// flag cleared), else `otherwise` with its line.
void Fail(std::int32_t& IERR, std::int32_t otherwise, std::string_view text) {
  StorageEngine& e = EngineState();
  if (e.IERR() == -319 || e.IERR() == -219) {
    IERR = -kRecWritingNotAllowed;
    e.IERR() = 0;
    WriterLine("     Writing is not allowed on this file.");
  } else {
    IERR = otherwise;
    WriterLine(std::string(text));
  }
  Closing(IERR);
}

std::int64_t Ref(std::span<const std::int32_t> IREF, std::size_t k) { return k < IREF.size() ? IREF[k] : 0; }

IWLine RefLine(std::string_view head, const std::string& name, std::int32_t NREF, std::span<const std::int32_t> IREF) {
  IWLine line(head);
  line.T(" IDGR:").T(name).T(" NIREF:").I(NREF, 4).T(" IREF:");
  for (std::size_t k = 0; k < 3; ++k) line.I(Ref(IREF, k), 8);
  return line;
}

// One write of the direct branch: the data group, its references and the
// descriptor words of its pointer table.
struct DirectWrite {
  const std::string& name;
  std::int32_t NREF = 0;
  std::span<const std::int32_t> IREF;
  std::int32_t idgr = 0;
  std::int32_t irec = 0;
  std::int64_t& D(int w) const { return RecordsState().D(idgr, w); }
  std::int64_t r(std::size_t k) const { return Ref(IREF, k); }
};

// The data group by name, and the first word asked for inside a record.
// False (IERR set) when the group has no pointer table or the word lies
// before the record's first.
bool FindGroup(DirectWrite& w, std::int32_t IPREC, std::int32_t& IERR) {
  std::int32_t nref = 0, st = 0;
  PDGR73(w.name, w.idgr, nref, w.irec, st);
  if (w.idgr == 0) {
    IERR = kRecNoPointerTable;
    WriterLine("     Pointer table does not exist, IDGR:" + w.name);
    return false;
  }
  if (IPREC < 1) {
    IERR = kRecPointerOutsideRecord;
    if (RecordsState().IPRSW > 0)
      WriterLine(IWLine("     Pointer is outside record size. IDGR:").T(w.name).T(" IPREC:").I(IPREC, 8).str());
    return false;
  }
  return true;
}

bool ReferenceOutside(const DirectWrite& w, std::int32_t& IERR) {
  IERR = kRecReferenceOutsideTable;
  if (RecordsState().IPRSW > 0)
    WriterLine(RefLine("     Reference outside pointer table.", w.name, w.NREF, w.IREF).str());
  return false;
}

bool ReferenceNotPositive(const DirectWrite& w, std::int32_t& IERR) {
  IERR = -kRecReferenceNotPositive;
  WriterLine(IWLine("     Reference is zero or negative. IDGR:")
                 .T(w.name)
                 .T("  NREF:")
                 .I(w.NREF, 8)
                 .T("  IREF:")
                 .I(w.r(0), 8)
                 .I(w.r(1), 8)
                 .I(w.r(2), 8)
                 .str());
  Closing(IERR);
  return false;
}

// A two-way table grows to hold references past its allocation (IERR then
// says the reference was outside, and the write goes on), and its used
// extent to take them in. False (IERR set) when the table cannot grow.
bool GrowTwoWayTable(const DirectWrite& w, std::int32_t& IERR) {
  const std::int64_t r1 = w.r(0), r2 = w.r(1);
  if (r1 > w.D(kNWALL) || r2 > w.D(kNWALL2)) {
    const std::array<std::int32_t, 2> ext{static_cast<std::int32_t>(std::max(r1, w.D(kNWALL))),
                                          static_cast<std::int32_t>(std::max(r2, w.D(kNWALL2)))};
    std::int32_t pt = 0;
    PTAB73(w.name, ext, w.NREF, pt);
    if (pt < 0 || EngineFailed()) {
      IERR = pt < 0 ? pt : -kRecTableAllocationFailed;
      Closing(IERR);
      return false;
    }
    IERR = kRecReferenceOutsideTable;
    if (RecordsState().IPRSW > 0)
      WriterLine(IWLine("     Reference outside pointer table. IDGR:").T(w.name).T(" NIREF:").I(w.NREF, 4).str());
  }
  if (r1 > w.D(kNWTAB) || r2 > w.D(kNWTAB2)) {
    w.D(kNWTAB) = std::max(w.D(kNWTAB), r1);
    w.D(kNWTAB2) = std::max(w.D(kNWTAB2), r2);
    std::int32_t ph = 0;
    PHED73(w.name, w.idgr, w.NREF, ph);
    if (ph < 0) {
      IERR = ph;
      Closing(IERR);
      return false;
    }
  }
  return true;
}

// The address of the record's entry in the pointer table, from the
// references (a sequential table counts on from its last entry); the
// current references are kept. False (IERR set) when the references do not
// fit the table.
bool EntryAddress(const DirectWrite& w, std::int64_t& ea, std::int32_t& IERR) {
  const std::int64_t r1 = w.r(0), r2 = w.r(1), r3 = w.r(2);
  if (w.D(kNWALL) == -1) {
    if (w.NREF == 1) {
      if (w.D(kNWTAB) == 0 || r1 < 1 || r1 > w.D(kNWTAB)) return ReferenceOutside(w, IERR);
      ea = w.D(kIPTAB) + r1;
      w.D(kIDSEQ) = r1;
    } else if (w.NREF <= 0) {
      ea = w.D(kIPTAB) + w.D(kIDSEQ);
    } else {
      ea = w.D(kIPSEQ);
    }
  } else if (w.D(kNWALL) == 0) {
    return ReferenceOutside(w, IERR);
  } else if (w.NREF <= 1) {
    if (w.D(kNWTAB) == 0 || r1 > w.D(kNWTAB)) return ReferenceOutside(w, IERR);
    if (r1 < 0 || (w.NREF == 1 && r1 == 0)) return ReferenceNotPositive(w, IERR);
    if (r1 == 0) {
      ea = w.D(kIPTAB) + w.D(kIDSEQ);
    } else {
      ea = w.D(kIPTAB) + r1;
      w.D(kIDSEQ) = r1;
    }
  } else if (w.NREF == 2) {
    if (r1 <= 0 || r2 <= 0) return ReferenceNotPositive(w, IERR);
    if (!GrowTwoWayTable(w, IERR)) return false;
    ea = w.D(kIPTAB) + (r1 - 1) * w.D(kNWALL2) + r2;
    w.D(kIDSEQ) = r1;
    w.D(kIDSEQ2) = r2;
  } else {
    if (r1 <= 0 || r2 <= 0 || r3 <= 0) return ReferenceNotPositive(w, IERR);
    if (r1 > w.D(kNWALL) || r2 > w.D(kNWALL2) || r3 > w.D(kNWALL3)) return ReferenceOutside(w, IERR);
    ea = w.D(kIPTAB) + ((r1 - 1) * w.D(kNWALL2) + r2 - 1) * w.D(kNWALL3) + r3;
    w.D(kIDSEQ) = r1;
    w.D(kIDSEQ2) = r2;
    w.D(kIDSEQ3) = r3;
  }
  return true;
}

// The record's address from its pointer-table entry (0 when the record is
// not made yet). False (IERR set) when the entry cannot be read or marks the
// record as not existing.
bool ReadEntry(const DirectWrite& w, std::int64_t ea, std::int64_t& entry, std::int32_t& IERR) {
  std::array<std::int64_t, 1> word{};
  std::int64_t p = ea;
  if (w.D(kIATAB) > 0) NCDR01(w.D(kIATAB), p, 1, word);
  else ReadIntegers(w.D(kIFTAB), p, 1, word);  // as the file holds it, byte-swapped or not
  if (EngineFailed()) {
    IERR = -kRecTableReadFailed;
    WriterLine("     Error reading from pointer table.");
    Closing(IERR);
    return false;
  }
  entry = word[0];
  if (entry < 0) {
    IERR = kRecEmpty;
    if (RecordsState().IPRSW > 0) WriterLine(RefLine("     Record does not exist.", w.name, w.NREF, w.IREF).str());
    return false;
  }
  return true;
}

// The length the record at ENTRY has (0 for a record not made yet). False
// (IERR set) when it cannot be read.
bool ReadRecordLength(const DirectWrite& w, std::int64_t entry, std::int64_t& length, std::int32_t& IERR) {
  length = 0;
  if (entry <= 0) return true;
  GroupView g;
  g.IFTAB = w.D(kIFTAB);
  g.NRTAB = w.D(kNRTAB);
  std::array<float, 1> head{};
  if (ReadWordsAt(g, entry, 1, head, 1) != 0) {
    IERR = -kRecAddressableReadFailed;
    WriterLine("     Error reading from results file.");
    Closing(IERR);
    return false;
  }
  length = RoundWord(head[0]);
  return true;
}

// The words after the length word of the old record into the new area,
// piece by piece. False (IERR set) on a failed read or write.
bool CopyRecordWords(std::int64_t file, bool double_, std::int64_t entry, std::int64_t area, std::int64_t oldLength,
                     std::int32_t& IERR) {
  std::array<double, kPiece> buffer{};
  std::array<float, kPiece> singles{};
  for (std::int64_t w = 2; w <= oldLength;) {
    const std::int64_t k = std::min(kPiece, oldLength - w + 1);
    std::int64_t from = entry + w - 1, to = area + w - 1;
    if (double_) MARD02(file, from, k, std::span<double>(buffer.data(), static_cast<std::size_t>(k)));
    else MARS02(file, from, k, std::span<float>(singles.data(), static_cast<std::size_t>(k)));
    if (EngineFailed()) {
      IERR = -kRecAddressableReadFailed;
      WriterLine("     Error reading from results file.");
      Closing(IERR);
      return false;
    }
    if (double_) MAWT02(file, to, k, std::span<const double>(buffer.data(), static_cast<std::size_t>(k)));
    else MAWS02(file, to, k, std::span<const float>(singles.data(), static_cast<std::size_t>(k)));
    if (EngineFailed()) {
      Fail(IERR, -kRecAddressableWriteFailed, "     Error writing to addressable results file.");
      return false;
    }
    w += k;
  }
  return true;
}

// A record shorter than NWR words moves to a new area of NWR words, which
// its pointer-table entry then names: the old area is freed, the new one
// gets the new length and the old words. ENTRY becomes the new area. False
// (IERR set) when the record cannot move (type 5 records never do).
bool MoveToLargerArea(const DirectWrite& w, std::int64_t ea, std::int64_t& entry, std::int64_t oldLength,
                      std::int32_t NWR, std::int32_t& IERR) {
  if (w.irec == 5) {
    IERR = -kRecTypeFiveNotExtendable;
    WriterLine("     Data group type 5. IDGR: " + w.name + " cannot be extended by PREM73");
    WriterLine(IWLine(std::string(24, ' ')).T("NWR: ").I(oldLength, 8).T(" NWG: ").I(NWR, 8).str());
    Closing(IERR);
    return false;
  }
  const std::int64_t file = w.D(kIFTAB);
  const bool double_ = w.D(kNRTAB) / 100 == 2;
  std::int64_t f = file;
  const std::int64_t area = double_ ? IAMD03(f, NWR) : IAMS03(f, NWR);
  if (area <= 0 || EngineFailed()) {
    Fail(IERR, -kRecRecordAllocationFailed, "     Error in allocation of result file record.");
    return false;
  }
  if (EngineState().IERR() > 0) EngineState().IERR() = 0;
  std::int64_t q = ea;
  const std::array<std::int64_t, 1> v{area};
  if (w.D(kIATAB) > 0) NCDW01(w.D(kIATAB), q, 1, v);
  else MAWI02(file, q, 1, v);
  if (EngineFailed()) {
    Fail(IERR, -kRecTableWriteFailed, "     Error writing to pointer table.");
    return false;
  }
  if (entry > 0 && oldLength > 0) {
    if (double_) REMD03(file, entry, oldLength);
    else REMS03(file, entry, oldLength);
    if (EngineState().IERR() > 0) EngineState().IERR() = 0;
    std::int64_t at = area;
    const std::array<double, 1> length{static_cast<double>(NWR)};
    if (double_) MAWT02(file, at, 1, length);
    else MAWS02(file, at, 1, std::array<float, 1>{static_cast<float>(NWR)});
    if (EngineFailed()) {
      Fail(IERR, -kRecAddressableWriteFailed, "     Error writing to addressable results file.");
      return false;
    }
    if (!CopyRecordWords(file, double_, entry, area, oldLength, IERR)) return false;
  }
  entry = area;
  return true;
}

// The words of RECORD from word IPREC of the record on (at most NREC and
// no further than the record's NWR words; a double-precision file gets
// them widened).
void WriteStretch(const DirectWrite& w, std::int64_t entry, std::int32_t NWR, std::int32_t IPREC,
                  std::span<float> RECORD, std::int32_t NREC, std::int32_t& IERR) {
  if (NWR < IPREC) {
    IERR = kRecPointerOutsideRecord;
    if (RecordsState().IPRSW > 0) {
      WriterLine(RefLine("     Pointer is outside record size.", w.name, w.NREF, w.IREF).str());
      WriterLine(
          IWLine(std::string(36, ' ')).T(" IPREC:").I(IPREC, 8).T(" NREC:").I(NREC, 8).T(" NWR: ").I(NWR, 8).str());
    }
    return;
  }
  std::int64_t n = NWR - IPREC + 1;
  if (n > NREC) {
    IERR = kRecLongerThanBuffer;
    n = NREC;
  }
  n = std::min<std::int64_t>(n, static_cast<std::int64_t>(RECORD.size()));
  const std::int64_t file = w.D(kIFTAB);
  std::int64_t at = entry + IPREC - 1;
  if (w.D(kNRTAB) / 100 != 2) {
    if (n > 0) MAWS02(file, at, n, std::span<const float>(RECORD.first(static_cast<std::size_t>(n))));
  } else {
    std::array<double, kConversionWords> area{};
    for (std::int64_t done = 0; done < n && !EngineFailed();) {
      const std::int64_t k = std::min<std::int64_t>(n - done, kConversionWords);
      for (std::int64_t i = 0; i < k; ++i)
        area[static_cast<std::size_t>(i)] = RECORD[static_cast<std::size_t>(done + i)];
      MAWT02(file, at, k, std::span<const double>(area.data(), static_cast<std::size_t>(k)));
      done += k;
    }
  }
  if (EngineFailed()) Fail(IERR, -kRecAddressableWriteFailed, "     Error writing to addressable results file.");
}

void Direct(const std::string& name, std::int32_t NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t NREC, std::int32_t& IERR) {
  DirectWrite w{name, NREF, IREF};
  if (!FindGroup(w, IPREC, IERR)) return;
  std::int64_t ea = 0, entry = 0, oldLength = 0;
  if (!EntryAddress(w, ea, IERR)) return;
  if (!ReadEntry(w, ea, entry, IERR)) return;
  if (!ReadRecordLength(w, entry, oldLength, IERR)) return;
  if (oldLength < NWR && !MoveToLargerArea(w, ea, entry, oldLength, NWR, IERR)) return;
  WriteStretch(w, entry, NWR, IPREC, RECORD, NREC, IERR);
}

void Sequential(const std::string& name, std::int32_t NWR, std::span<float> RECORD, std::int32_t& NREC,
                std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  FileSlot& slot = s.Slot(s.IOUT);
  const bool formatted = PaddedTrim(slot.FTYPE.view()) == "FORMATTED";
  const std::int32_t unit = static_cast<std::int32_t>(slot.IFILE);
  const std::int64_t width = SlotWidth(slot);
  if (!formatted && PaddedTrim(name) == "IRECSIZE") {
    IERR = -kRecUnsupportedGroupType;
    WriterLine("     Impossible data group type. IDGR: " + name);
    return Closing(IERR);
  }
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73(name, idgr, nref, irec, IERR);
  if (IERR == kRecNoPointerTable || IERR == kRecUnknownGroupType) IERR = 0;
  if (!formatted) slot.PNDTYP = "";
  if (width != 16 && width != 24) return;
  const std::int64_t room = std::min<std::int64_t>(NREC, static_cast<std::int64_t>(RECORD.size()));
  auto failure = [&](int status) {
    IERR = formatted ? -kRecFormattedWriteFailed : -kRecUnformattedWriteFailed;
    WriterLine(formatted ? "     Error writing to formatted results file."
                         : "     Error writing to unformatted results file.");
    WriterLine(IWLine().I(status, 6).str());
    Closing(IERR);
  };
  auto values = [&](std::int64_t from, std::int64_t count) {
    std::vector<double> v(static_cast<std::size_t>(count), 0.0);
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t w = from + k;
      if (w >= 1 && w <= room) v[static_cast<std::size_t>(k)] = RECORD[static_cast<std::size_t>(w - 1)];
    }
    return v;
  };
  const bool text = irec == 4 || PaddedTrim(name) == "TEXT" || PaddedTrim(name) == "DATE";
  if (text && s.IINP > 0) {
    FileSlot& in = s.Slot(s.IINP);
    const std::int64_t L1 = RoundWord(in.pendingValues[2]), L2 = RoundWord(in.pendingValues[3]);
    if (L2 < L1) return;
    std::int64_t P = 1;
    for (std::int64_t L = L1; L <= L2; ++L) {
      if (P > room) break;
      const std::int32_t header = std::bit_cast<std::int32_t>(RECORD[static_cast<std::size_t>(P - 1)]);
      const std::int64_t nw = std::max<std::int32_t>(1, header % 256);
      std::vector<std::int32_t> item(static_cast<std::size_t>(nw), 0);
      for (std::int64_t k = 0; k < nw && P + k <= room; ++k)
        item[static_cast<std::size_t>(k)] = std::bit_cast<std::int32_t>(RECORD[static_cast<std::size_t>(P - 1 + k)]);
      std::array<char, 72> line{};
      line.fill(' ');
      std::int64_t nchar = 0, n = nw;
      CNVT02(line, nchar, item, n, 2);
      const std::string_view l(line.data(), line.size());
      const int st =
          formatted ? UnitWriteLine(unit, l) : UnitWriteRecord(unit, std::as_bytes(std::span<const char>(line)));
      if (st != 0) return failure(st);
      P += nw;
      if (L < L2 && P + nw - 1 > room) {
        IERR = kRecLongerThanBuffer;
        NREC = static_cast<std::int32_t>(P - 1);
        in.pendingValues[2] = static_cast<float>(L + 1);
        in.pendingValues[3] = static_cast<float>(L2);
        return;
      }
    }
    return;
  }
  if (!formatted && irec <= 1) {
    // No record size: the body goes on in blank-named records of four.
    const std::int64_t block = slot.IRECSZ > 0 ? slot.IRECSZ : 4;
    std::int64_t n = NWR;
    if (NWR > room) {
      IERR = kRecLongerThanBuffer;
      n = (room / block) * block;
      NREC = static_cast<std::int32_t>(n);
    } else if (room < block) {
      n = room;
    }
    const std::string blank(8, ' ');
    for (std::int64_t p = 1; p <= n; p += block) {
      const std::int64_t k = std::min(block, n - p + 1);
      // The trace names the output's pending type, blank on an unformatted file.
      if (s.IPRSW > 2) TracePiece("     PREM73, IDGR: ", slot.PNDTYP.view(), p, p + k - 1, k);
      std::vector<double> v = values(p, slot.IRECSZ > 0 ? k : 4);
      if (slot.IRECSZ <= 0)
        for (std::int64_t j = k; j < 4; ++j) v[static_cast<std::size_t>(j)] = 0.0;
      const int st = WriteValueRecord(unit, slot.IRECSZ > 0 ? nullptr : &blank, v, width == 24);
      if (st != 0) return failure(st);
      if (s.IPRSW > 2) TraceValues(std::vector<float>(v.begin(), v.begin() + k));
    }
    return;
  }
  std::int64_t n = NWR;
  if (NWR > room) {
    IERR = kRecLongerThanBuffer;
    n = (room / 4) * 4;
    NREC = static_cast<std::int32_t>(n);
  }
  for (std::int64_t p = 1; p <= n; p += 4) {
    const std::int64_t k = std::min<std::int64_t>(4, n - p + 1);
    std::vector<double> v = values(p, k);
    int st = 0;
    if (formatted) {
      st = UnitWriteLine(unit, ValueLine("", v, width));
    } else {
      if (s.IPRSW > 2) TracePiece("     PREM73, IDGR: ", slot.PNDTYP.view(), p, p + 3, 4);
      v.resize(4, 0.0);
      const std::string blank(8, ' ');
      st = WriteValueRecord(unit, &blank, v, width == 24);
    }
    if (st != 0) return failure(st);
    if (!formatted && s.IPRSW > 2) TraceValues(std::vector<float>(v.begin(), v.end()));
  }
}

}  // namespace

void PREM73(std::string_view TYPNAM, std::int32_t NWR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPREC, std::span<float> RECORD, std::int32_t& NREC, std::int32_t& IERR) {
  IERR = 0;
  const std::string kind(OutputKind());
  const std::string name = TypeName8(TYPNAM);
  if (kind == "FORMATTED" || kind == "UNFORMATTED") return Sequential(name, NWR, RECORD, NREC, IERR);
  if (kind != "GRAMEK") {
    IERR = -kRecImpossibleFileType;
    WriterLine("     Impossible file type for operation." + kind);
    return Closing(IERR);
  }
  InstallWriterHooks();
  Direct(name, NWR, IREF, NREF, IPREC, RECORD, NREC, IERR);
}

}  // namespace korvel
