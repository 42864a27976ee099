// PTCL73: a growing pointer table moved from its scratch CD-array onto the
// output MD-file behind a new header. One key: the table is copied. Two and
// three keys: the scratch array holds the addresses of the records in the
// order written; each record's keys are read back from the record and its
// address entered in the new table, records of equal keys chained in a
// chained data group.
#include <algorithm>
#include <array>
#include <cmath>

#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kPiece = 300;

bool EngineFailed() { return EngineState().IERR() < 0; }

void ErrorHead(std::int32_t ierr) { WriterLine(IWLine(" *** ERROR FROM PTCL73, ERROR FLAG=").I(ierr, 6).str()); }

// The integer word that holds the chain link of the record at `record`
// (its address in the group's own words): L singles (or one double) before it.
std::int64_t LinkWord(std::int64_t record, std::int64_t perInteger) { return (record - 1) / perInteger; }

}  // namespace

namespace {

// The data group PTCL73 completes: its descriptor, the scratch array that
// holds the table, the output file, and the values the error lines show.
struct Completion {
  RecordLayerState& s;
  std::int32_t& IERR;
  std::string name;
  std::int32_t idgr = 0, nref = 0, irec = 0;
  std::int64_t file = 0;
  std::int64_t source = 0;  // the scratch array of the table
  bool double_ = false;
  std::int64_t perInteger = 1;
  std::int64_t K[3] = {0, 0, 0};
  std::int64_t linkRead = 0, linkAt = 0;
  std::int64_t& D(int w) { return s.D(idgr, w); }

  // Sets IERR to CODE and writes its lines; the completion stops there.
  bool Fail(std::int32_t code) {
    IERR = code;
    ErrorHead(code);
    if (code == -kRecTableReadFailed) WriterLine("     Error reading from pointer table.");
    if (code == -kRecTableWriteFailed) WriterLine("     Error writing to pointer table.");
    if (code == -kRecTableAllocationFailed) {
      WriterLine(IWLine("     Error in allocation of pointer table.")
                     .I(idgr, 8)
                     .I(D(kIATAB), 8)
                     .I(D(kIPTAB), 8)
                     .I(D(kNWTAB), 8)
                     .str());
    }
    if (code == -kRecUntextedFault) {
      WriterLine("     Error in chaining of records. IDGR:" + name);
      WriterLine(IWLine("                ")
                     .I(linkRead, 8)
                     .I(linkAt, 8)
                     .I(irec, 8)
                     .I(nref, 8)
                     .I(K[0], 8)
                     .I(K[1], 8)
                     .I(D(kNWTAB), 8)
                     .I(D(kNWTAB2), 8)
                     .str());
    }
    if (EngineState().IERR() == -219) EngineState().IERR() = 0;
    return false;
  }
};

// Writes the header of the table on the file (PHED73 sees the table as one
// on the file while it does).
void WriteFileHeader(Completion& c) {
  const std::int64_t array = c.D(kIATAB);
  c.D(kIATAB) = 0;
  PHED73(c.name, c.idgr, c.nref, c.IERR);
  c.D(kIATAB) = array;
}

// A table of one key or none: the header, then the table copied from the
// scratch array to the file as it is.
bool MoveOneKeyTable(Completion& c) {
  const std::int64_t from = c.D(kIPTAB);
  c.D(kNWALL) = c.D(kNWTAB);
  c.D(kIFTAB) = c.file;
  c.D(kIHDTAB) = 0;
  c.D(kIPTAB) = 0;
  WriteFileHeader(c);
  std::array<std::int64_t, kPiece> buffer{};
  std::int64_t src = from, dst = c.D(kIPTAB);
  for (std::int64_t n = c.D(kNWTAB) + 1; n > 0 && !EngineFailed() && dst > 0;) {
    const std::int64_t k = std::min(n, kPiece);
    std::span<std::int64_t> piece(buffer.data(), static_cast<std::size_t>(k));
    NCDR01(c.source, src, k, piece);
    if (!EngineFailed()) MAWI02(c.file, dst, k, piece);
    n -= k;
  }
  if (EngineFailed()) return c.Fail(-kRecTableWriteFailed);
  return true;
}

// Reads the key words of the record at RA (in the group's own precision)
// into K; false when the file cannot be read.
bool ReadRecordKeys(Completion& c, std::int64_t ra) {
  const int words[3] = {2, c.nref == 2 && c.irec == 5 ? 6 : 3, 4};
  const int keyWords = std::max(c.nref, c.irec) + 1;
  std::array<double, 8> key{};
  std::int64_t at = ra;
  if (c.double_) {
    MARD02(c.file, at, keyWords, std::span<double>(key.data(), static_cast<std::size_t>(keyWords)));
  } else {
    std::array<float, 8> single{};
    MARS02(c.file, at, keyWords, std::span<float>(single.data(), static_cast<std::size_t>(keyWords)));
    for (int w = 0; w < keyWords; ++w) key[static_cast<std::size_t>(w)] = single[static_cast<std::size_t>(w)];
  }
  if (EngineFailed()) return c.Fail(-kRecTableReadFailed);
  for (int w = 0; w < c.nref; ++w) c.K[w] = RoundWord(key[static_cast<std::size_t>(words[w] - 1)]);
  return true;
}

// Puts the new record RA at the end of the chain that starts at FIRST (two
// keys, record type 5); a chain longer than the `count` records listed is
// circular.
bool AppendToChain(Completion& c, std::int64_t first, std::int64_t ra, std::int64_t count) {
  std::int64_t last = first;
  for (std::int64_t steps = 0;; ++steps) {
    std::array<std::int64_t, 1> link{};
    c.linkAt = LinkWord(last, c.perInteger);
    std::int64_t q = c.linkAt;
    MARI02(c.file, q, 1, link);
    c.linkRead = link[0];
    if (EngineFailed() || steps > count) return c.Fail(-kRecUntextedFault);
    if (link[0] <= 0) break;
    last = link[0];
  }
  std::int64_t q = LinkWord(last, c.perInteger);
  const std::int64_t written = q;
  const std::array<std::int64_t, 1> toNew{ra}, zero{0};
  MAWI02(c.file, q, 1, toNew);
  q = LinkWord(ra, c.perInteger);
  if (!EngineFailed()) MAWI02(c.file, q, 1, zero);
  if (EngineFailed()) return c.Fail(-kRecTableWriteFailed);
  c.D(kIPSEQ) = written;
  return true;
}

// Enters the record at RA in the table at TABLE (n1 x n2 x n3 entries) under
// its keys: in an empty entry, at the end of its chain, or reported as
// established already. A key outside the table leaves the record out.
bool PlaceRecord(Completion& c, std::int64_t ra, std::int64_t table, const std::int64_t (&lim)[3], std::int64_t count) {
  if (!ReadRecordKeys(c, ra)) return false;
  const std::int64_t n2 = lim[1], n3 = lim[2];
  bool outside = false;
  for (int w = 0; w < c.nref; ++w) outside = outside || c.K[w] < 1 || c.K[w] > lim[w];
  if (outside) {
    // Such a key would address words outside the table.
    c.IERR = -kRecReferenceOutsideTable;
    WriterLine(IWLine("     Reference outside pointer table. IDGR:")
                   .T(c.name)
                   .I(c.K[0], 8)
                   .I(c.K[1], 8)
                   .I(c.nref == 3 ? c.K[2] : 0, 8)
                   .str());
    return true;
  }
  const std::int64_t ea =
      c.nref == 2 ? table + (c.K[0] - 1) * n2 + c.K[1] : table + ((c.K[0] - 1) * n2 + c.K[1] - 1) * n3 + c.K[2];
  std::array<std::int64_t, 1> entry{};
  std::int64_t p = ea;
  MARI02(c.file, p, 1, entry);
  if (EngineFailed()) return c.Fail(-kRecTableReadFailed);
  if (entry[0] == 0) {
    p = ea;
    const std::array<std::int64_t, 1> v{ra};
    MAWI02(c.file, p, 1, v);
    if (EngineFailed()) return c.Fail(-kRecTableWriteFailed);
    c.D(kIPSEQ) = ea;
  } else if (entry[0] > 0 && c.nref == 2 && c.irec == 5) {
    return AppendToChain(c, entry[0], ra, count);
  } else if (entry[0] > 0) {
    c.IERR = kRecAlreadyEstablished;
    if (c.s.IPRSW > 0) {
      WriterLine(
          IWLine("     Record is already established. IDGR:").T(c.name).I(c.nref, 8).I(c.K[0], 8).I(c.K[1], 8).str());
      IWLine more("                    ");
      if (c.nref == 3) more.I(c.K[2], 8);
      more.I(c.idgr, 8).I(c.D(kIATAB), 8).I(c.D(kIFTAB), 8).I(ea, 8).I(entry[0], 8);
      WriterLine(more.str());
    }
  }
  return true;
}

// A table of two or three keys: the header and a cleared table on the file,
// then every record the scratch array lists entered under its keys.
bool MoveKeyedTable(Completion& c) {
  const std::int64_t from = c.D(kIPTAB) + 1;
  const std::int64_t count = c.D(kIDSEQ);
  c.D(kNWALL) = c.D(kNWTAB);
  c.D(kNWALL2) = c.D(kNWTAB2);
  if (c.nref == 3) c.D(kNWALL3) = c.D(kNWTAB3);
  c.D(kIFTAB) = c.file;
  c.D(kIHDTAB) = 0;
  c.D(kIPTAB) = 0;
  if (c.nref == 3 && EngineFailed()) return c.Fail(-kRecTableAllocationFailed);
  WriteFileHeader(c);
  const std::int64_t lim[3] = {c.D(kNWTAB), c.D(kNWTAB2), c.nref == 3 ? c.D(kNWTAB3) : 1};
  if (c.D(kIPTAB) > 0 && !EngineFailed()) {
    std::int64_t ip = c.D(kIPTAB);
    MDCI02(c.file, ip, lim[0] * lim[1] * lim[2] + 1, 0);
  }
  if (EngineFailed() || c.D(kIPTAB) <= 0) return c.Fail(-kRecTableAllocationFailed);
  const std::int64_t table = c.D(kIPTAB);
  std::array<std::int64_t, kPiece> list{};
  std::int64_t src = from;
  for (std::int64_t left = count; left > 0;) {
    const std::int64_t k = std::min(left, kPiece);
    NCDR01(c.source, src, k, std::span<std::int64_t>(list.data(), static_cast<std::size_t>(k)));
    if (EngineFailed()) return c.Fail(-kRecTableReadFailed);
    left -= k;
    for (std::int64_t j = 0; j < k; ++j) {
      const std::int64_t ra = list[static_cast<std::size_t>(j)];
      if (ra != 0 && !PlaceRecord(c, ra, table, lim, count)) return false;
    }
  }
  if (EngineFailed()) return c.Fail(-kRecTableWriteFailed);
  c.D(kIDSEQ) = 0;
  return true;
}

// Gives the scratch array back: to the layer's pool when it came from
// there, else released; false (IERR set) when it cannot be found.
bool GiveBackScratch(Completion& c) {
  bool pooled = false;
  for (std::int64_t k = 1; k <= c.s.NSCRCD; ++k) {
    if (c.s.ISCRCD[static_cast<std::size_t>(k)] == -c.source) {
      c.s.ISCRCD[static_cast<std::size_t>(k)] = c.source;
      c.s.ISCRDG[static_cast<std::size_t>(k)] = 0;
      pooled = true;
    }
  }
  if (pooled) return true;
  int status = 0;
  SCRREL(static_cast<int>(c.source), status);
  if (status >= 0) return true;
  c.IERR = -kRecScratchNotLocated;
  WriterLine(IWLine(" *** ERROR PTCL73, FLAG=").I(c.IERR, 6).T(" Scratch array not available.").str());
  return false;
}

}  // namespace

void PTCL73(std::string_view TYPNAM, std::int32_t& IERR) {
  if (PaddedTrim(OutputKind()) != "GRAMEK") return;
  Completion c{RecordsState(), IERR, TypeName8(TYPNAM)};
  PDGR73(c.name, c.idgr, c.nref, c.irec, IERR);
  if (c.idgr == 0 || c.D(kNWALL) >= 0) return;
  c.file = OutputFile();
  c.source = c.D(kIATAB);
  c.double_ = c.D(kNRTAB) / 100 == 2;
  c.perInteger = c.double_ ? 1 : std::max<std::int64_t>(1, MDIP02(c.file));
  if (c.nref <= 1) {
    if (!MoveOneKeyTable(c)) return;
  } else if (c.nref <= 3) {
    if (!MoveKeyedTable(c)) return;
  }
  if (!GiveBackScratch(c)) return;
  c.D(kIATAB) = 0;
  if (c.name != "PTAB    " && c.D(kIDRTAB) > 0) {
    std::int64_t at = c.D(kIDRTAB);
    const std::array<std::int64_t, 1> v{c.D(kIHDTAB)};
    MAWI02(c.file, at, 1, v);
  }
  if (c.s.IPRSW >= 2) WriterLine(IWLine("     Pointer table completed. IDGR: ").T(c.name).I(c.D(kNWTAB), 8).str());
}

}  // namespace korvel
