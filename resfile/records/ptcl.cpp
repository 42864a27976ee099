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

void PTCL73(std::string_view TYPNAM, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  StorageEngine& e = EngineState();
  if (PaddedTrim(OutputKind()) != "GRAMEK") return;
  const std::string name = TypeName8(TYPNAM);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  PDGR73(name, idgr, nref, irec, IERR);
  if (idgr == 0 || s.D(idgr, kNWALL) >= 0) return;
  auto D = [&](int w) -> std::int64_t& { return s.D(idgr, w); };
  const std::int64_t file = OutputFile();
  const std::int64_t source = D(kIATAB);
  const bool double_ = D(kNRTAB) / 100 == 2;
  const std::int64_t perInteger = double_ ? 1 : std::max<std::int64_t>(1, MDIP02(file));
  std::int64_t K[3] = {0, 0, 0};
  std::int64_t linkRead = 0, linkAt = 0;
  auto fail = [&](std::int32_t code) {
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
    if (e.IERR() == -219) e.IERR() = 0;
  };
  if (nref <= 1) {
    const std::int64_t from = D(kIPTAB);
    D(kNWALL) = D(kNWTAB);
    D(kIFTAB) = file;
    D(kIHDTAB) = 0;
    D(kIPTAB) = 0;
    const std::int64_t array = D(kIATAB);
    D(kIATAB) = 0;  // the header is written for a table on the file
    PHED73(name, idgr, nref, IERR);
    D(kIATAB) = array;
    std::array<std::int64_t, kPiece> buffer{};
    std::int64_t src = from, dst = D(kIPTAB);
    for (std::int64_t n = D(kNWTAB) + 1; n > 0 && !EngineFailed() && dst > 0;) {
      const std::int64_t k = std::min(n, kPiece);
      std::span<std::int64_t> piece(buffer.data(), static_cast<std::size_t>(k));
      NCDR01(source, src, k, piece);
      if (!EngineFailed()) MAWI02(file, dst, k, piece);
      n -= k;
    }
    if (EngineFailed()) return fail(-kRecTableWriteFailed);
  } else if (nref <= 3) {
    const std::int64_t from = D(kIPTAB) + 1;
    const std::int64_t count = D(kIDSEQ);
    D(kNWALL) = D(kNWTAB);
    D(kNWALL2) = D(kNWTAB2);
    if (nref == 3) D(kNWALL3) = D(kNWTAB3);
    D(kIFTAB) = file;
    D(kIHDTAB) = 0;
    D(kIPTAB) = 0;
    if (nref == 3 && EngineFailed()) return fail(-kRecTableAllocationFailed);
    const std::int64_t array = D(kIATAB);
    D(kIATAB) = 0;
    PHED73(name, idgr, nref, IERR);
    D(kIATAB) = array;
    const std::int64_t n1 = D(kNWTAB), n2 = D(kNWTAB2), n3 = nref == 3 ? D(kNWTAB3) : 1;
    if (D(kIPTAB) > 0 && !EngineFailed()) {
      std::int64_t ip = D(kIPTAB);
      MDCI02(file, ip, n1 * n2 * n3 + 1, 0);
    }
    if (EngineFailed() || D(kIPTAB) <= 0) return fail(-kRecTableAllocationFailed);
    const std::int64_t table = D(kIPTAB);
    int words[3] = {2, nref == 2 && irec == 5 ? 6 : 3, 4};
    const int keyWords = std::max(nref, irec) + 1;
    std::array<std::int64_t, kPiece> list{};
    std::int64_t src = from;
    for (std::int64_t left = count; left > 0;) {
      const std::int64_t k = std::min(left, kPiece);
      NCDR01(source, src, k, std::span<std::int64_t>(list.data(), static_cast<std::size_t>(k)));
      if (EngineFailed()) return fail(-kRecTableReadFailed);
      left -= k;
      for (std::int64_t j = 0; j < k; ++j) {
        const std::int64_t ra = list[static_cast<std::size_t>(j)];
        if (ra == 0) continue;
        // The key words in the group's own precision.
        std::array<double, 8> key{};
        std::int64_t at = ra;
        if (double_) {
          MARD02(file, at, keyWords, std::span<double>(key.data(), static_cast<std::size_t>(keyWords)));
        } else {
          std::array<float, 8> single{};
          MARS02(file, at, keyWords, std::span<float>(single.data(), static_cast<std::size_t>(keyWords)));
          for (int w = 0; w < keyWords; ++w) key[static_cast<std::size_t>(w)] = single[static_cast<std::size_t>(w)];
        }
        if (EngineFailed()) return fail(-kRecTableReadFailed);
        for (int w = 0; w < nref; ++w) K[w] = RoundWord(key[static_cast<std::size_t>(words[w] - 1)]);
        const std::int64_t lim[3] = {n1, n2, n3};
        bool outside = false;
        for (int w = 0; w < nref; ++w) outside = outside || K[w] < 1 || K[w] > lim[w];
        if (outside) {
          // Such a key would address words outside the table.
          IERR = -kRecReferenceOutsideTable;
          WriterLine(IWLine("     Reference outside pointer table. IDGR:")
                         .T(name)
                         .I(K[0], 8)
                         .I(K[1], 8)
                         .I(nref == 3 ? K[2] : 0, 8)
                         .str());
          continue;
        }
        const std::int64_t ea =
            nref == 2 ? table + (K[0] - 1) * n2 + K[1] : table + ((K[0] - 1) * n2 + K[1] - 1) * n3 + K[2];
        std::array<std::int64_t, 1> entry{};
        std::int64_t p = ea;
        MARI02(file, p, 1, entry);
        if (EngineFailed()) return fail(-kRecTableReadFailed);
        if (entry[0] == 0) {
          p = ea;
          const std::array<std::int64_t, 1> v{ra};
          MAWI02(file, p, 1, v);
          if (EngineFailed()) return fail(-kRecTableWriteFailed);
          D(kIPSEQ) = ea;
        } else if (entry[0] > 0 && nref == 2 && irec == 5) {
          // Walk to the last record of the chain; a chain longer than the
          // records listed is circular.
          std::int64_t last = entry[0];
          for (std::int64_t steps = 0;; ++steps) {
            std::array<std::int64_t, 1> link{};
            linkAt = LinkWord(last, perInteger);
            std::int64_t q = linkAt;
            MARI02(file, q, 1, link);
            linkRead = link[0];
            if (EngineFailed() || steps > count) return fail(-kRecUntextedFault);
            if (link[0] <= 0) break;
            last = link[0];
          }
          std::int64_t q = LinkWord(last, perInteger);
          const std::int64_t first = q;
          const std::array<std::int64_t, 1> toNew{ra}, zero{0};
          MAWI02(file, q, 1, toNew);
          q = LinkWord(ra, perInteger);
          if (!EngineFailed()) MAWI02(file, q, 1, zero);
          if (EngineFailed()) return fail(-kRecTableWriteFailed);
          D(kIPSEQ) = first;
        } else if (entry[0] > 0) {
          IERR = kRecAlreadyEstablished;
          if (s.IPRSW > 0) {
            WriterLine(
                IWLine("     Record is already established. IDGR:").T(name).I(nref, 8).I(K[0], 8).I(K[1], 8).str());
            IWLine more("                    ");
            if (nref == 3) more.I(K[2], 8);
            more.I(idgr, 8).I(D(kIATAB), 8).I(D(kIFTAB), 8).I(ea, 8).I(entry[0], 8);
            WriterLine(more.str());
          }
        }
      }
    }
    if (EngineFailed()) return fail(-kRecTableWriteFailed);
    D(kIDSEQ) = 0;
  }
  // Give the scratch array back.
  bool pooled = false;
  for (std::int64_t k = 1; k <= s.NSCRCD; ++k) {
    if (s.ISCRCD[static_cast<std::size_t>(k)] == -source) {
      s.ISCRCD[static_cast<std::size_t>(k)] = source;
      s.ISCRDG[static_cast<std::size_t>(k)] = 0;
      pooled = true;
    }
  }
  if (!pooled) {
    int status = 0;
    SCRREL(static_cast<int>(source), status);
    if (status < 0) {
      IERR = -kRecScratchNotLocated;
      WriterLine(IWLine(" *** ERROR PTCL73, FLAG=").I(IERR, 6).T(" Scratch array not available.").str());
      return;
    }
  }
  D(kIATAB) = 0;
  if (name != "PTAB    " && D(kIDRTAB) > 0) {
    std::int64_t at = D(kIDRTAB);
    const std::array<std::int64_t, 1> v{D(kIHDTAB)};
    MAWI02(file, at, 1, v);
  }
  if (s.IPRSW >= 2) WriterLine(IWLine("     Pointer table completed. IDGR: ").T(name).I(D(kNWTAB), 8).str());
}

}  // namespace korvel
