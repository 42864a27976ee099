// The start steps that lay out one packet per MD-file and per save file and
// open the files that have a unit through the catalogue's open entry.
#include <string>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Packets for the MD-files are laid out first and those for the save files after them, with both
// steps sharing the engine's header words. MDOP00 restarts NEXT at 1 and records NMDF; SAOP00 then
// places its packets behind that many and carries NEXT on, so it has to run second. A failure goes
// into IERR, and as both steps return at once on a negative IERR, the first error stops what
// follows. Packets laid out before the failure are not undone.
std::int64_t Entry(std::span<const std::int64_t> a, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i - 1)] : 0;
}

// A store outside 1 to the array's size is dropped, so a caller with a short array simply misses
// the returned value.
void SetEntry(std::span<std::int64_t> a, std::int64_t i, std::int64_t value) {
  if (i >= 1 && i <= static_cast<std::int64_t>(a.size())) a[static_cast<std::size_t>(i - 1)] = value;
}

// Callers return straight after this, leaving NWR and the packets as they stood; an empty message
// prints only the error return.
void MdopError(std::int64_t code, const std::string& message) {
  StorageEngine& e = EngineState();
  e.IERR() = code;
  if (!message.empty()) PrintIW(message);
  PrintErrorReturn("MDOP00", code);
}

void SaopError(std::int64_t code) {
  EngineState().IERR() = code;
  PrintErrorReturn("SAOP00", code);
}

}  // namespace

void MDOP00(std::int64_t NMDF, std::int64_t& NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> MAXL) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  if (e.H(kHdLENGT) > 0) e.ClearArea();
  e.H(kHdNWR) = NWR;
  e.H(kHdNEXT) = 1;
  e.H(kHdNMDF) = NMDF;
  const std::int64_t nspi = e.NSPI;
  // A switch of 0 already turns the trace on; only a negative value silences it.
  const bool trace = e.Switch(kParIPSWMD) >= 0;
  bool blockChanged = false;
  for (std::int64_t i = 1; i <= NMDF; ++i) {
    const std::int64_t indx = i * kPacketLength;
    // Must come before the packet's fields are set, so that the words up to indx + 9 exist.
    e.EnsureWorkArea(indx + 9);
    const std::int64_t mnws = Entry(MNWS, i);
    std::int64_t unit = Entry(MMDFU, i);
    if (unit < 0) unit = -unit;
    // No unit, or a MMDFU shorter than NMDF: the packet is only reserved, marked by state -1 and
    // catalogue 0, and keeps MNWS(I) unchecked, even 0.
    if (unit == 0) {
      e.Pk(indx, kPkState) = -1;
      e.Pk(indx, kPkFormat) = e.NIPRL;
      e.Pk(indx, kPkBlock) = mnws;
      e.Pk(indx, kPkLimit) = 0;
      e.Pk(indx, kPkCatalogue) = 0;
      e.Pk(indx, kPkHighWater) = 0;
      // A packet linked to itself both ways is an empty buffer chain.
      e.Pk(indx, kPkPrevious) = indx;
      e.Pk(indx, kPkNext) = indx;
      if (trace) {
        PrintIW(EngineLine("     MD-FILE").I(i, 5).T(" RESERVED IO PACKET").T(" WITH INDEX").I(e.H(kHdNEXT), 4));
      }
      e.H(kHdNEXT) += kPacketLength;
      continue;
    }
    if (mnws == 0) {
      return MdopError(-6, EngineLine("     *** MNWS(I)=0 I=").I(i, 8).T(" ILLEGAL FOR STANDARD VERSION ***").str());
    }
    // 1 asks for the common size NWR, and a negative value passes its magnitude: with NWR 1024,
    // MNWS of 1, 2048 and -512 request 1024, 2048 and 512.
    std::int64_t block = mnws == 1 ? e.H(kHdNWR) : (mnws > 1 ? mnws : -mnws);
    std::int64_t catalogue = unit;
    std::int64_t maxLength = 0;
    // All three arguments are read again afterwards: the unit comes back as the catalogue index,
    // with the block size and length in force.
    const std::int64_t status = e.openEntry(catalogue, block, maxLength);
    SetEntry(MAXL, i, maxLength);
    if (status < 0) {
      return MdopError(-1, EngineLine("     *** FILE NOT ESTABLISHED. STATUS:").I(status, 8).T(" WORDS ***").str());
    }
    // A size that is neither NWR nor the one requested replaces NWR, but only once. If NWR is 1024
    // and a file opens with 2048, NWR becomes 2048 and later files with MNWS 1 request that;
    // another deviating size ends in -5.
    if (block != e.H(kHdNWR) && block != -mnws && block != mnws) {
      if (blockChanged) {
        return MdopError(-5, "     **** ERROR **** BLOCKSIZE DIFFER FROM ONE MD-FILE TO ANOTHER");
      }
      blockChanged = true;
      if (trace) PrintIW(EngineLine("     BLOCKSIZE CHANGED FROM ").I(e.H(kHdNWR), 6).T(" TO ").I(block, 6));
      e.H(kHdNWR) = block;
      NWR = block;
    }
    e.Pk(indx, kPkState) = 0;
    // Two codes share the word: NSPI 2 and NIPRL 1 give 2001, which is split again by division and
    // remainder with 1000.
    e.Pk(indx, kPkFormat) = 1000 * nspi + e.NIPRL % 1000;
    // The sign and the value 1 are kept, so the packet still shows which kind of size was
    // requested.
    e.Pk(indx, kPkBlock) = mnws == 1 ? 1 : (mnws > 1 ? block : -block);
    e.Pk(indx, kPkLimit) = maxLength;
    e.Pk(indx, kPkCatalogue) = catalogue;
    e.Pk(indx, kPkPrevious) = indx;
    e.Pk(indx, kPkNext) = indx;
    e.Pk(indx, kPkHighWater) = 0;
    if (trace) {
      PrintIW(EngineLine("     MD-FILE")
                  .I(i, 5)
                  .T(" OPENED ON UNIT")
                  .I(unit, 4)
                  .T(" WITH INDEX")
                  .I(catalogue, 4)
                  .T(" MAX LENGTH=")
                  .I(maxLength, 12)
                  .T(" WORDS")
                  .T(" AND BLOCKSIZE=")
                  .I(block, 6));
    }
    e.H(kHdNEXT) += kPacketLength;
    if (maxLength == kTapeLength) {
      return MdopError(-3, "     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
    }
  }
  NWR = e.H(kHdNWR);
  const std::int64_t free = e.H(kHdLENGT) - e.H(kHdNEXT) + 1;
  // Each buffer takes NWR + 5 words. With 9900 words free and NWR 1024, 9900 / 1029 gives 9
  // buffers; 3000 free words give 2, which is refused because at least three are needed.
  e.H(kHdNBUF) = free / (e.H(kHdNWR) + 5);
  if (e.H(kHdNBUF) <= 2) {
    return MdopError(-2, EngineLine("     *** BUFFER AREA")
                             .I(free, 8)
                             .T(" WORDS TOO SMALL FOR")
                             .T(" BUFFER SIZE")
                             .I(e.H(kHdNWR) + 5, 5)
                             .T(" WORDS ***")
                             .str());
  }
  e.cdDirection = 2;
}

void SAOP00(std::int64_t NSF, std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MSFU) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  e.H(kHdNSF) = NSF;
  // NEXT is still 0 when no MD-file step has set it, so the layout starts here.
  if (e.H(kHdNEXT) == 0) {
    e.H(kHdNEXT) = 1;
    e.ClearArea();
  }
  if (e.H(kHdNEXT) < 0) return SaopError(-4);
  const bool trace = e.Switch(kParIPSWSA) >= 0;
  const std::int64_t nmdf = e.H(kHdNMDF);
  for (std::int64_t j = 1; j <= NSF; ++j) {
    // Save file 2 after three MD-files gets packet 5.
    const std::int64_t indx = (nmdf + j) * kPacketLength;
    e.EnsureWorkArea(indx + 9);
    const std::int64_t msfu = Entry(MSFU, j);
    if (msfu == 0) {
      if (trace) {
        PrintIW(EngineLine("     SAVE-FILE").I(j, 3).T(" RESERVED IO PACKET").T(" WITH INDEX").I(e.H(kHdNEXT), 4));
      }
      e.H(kHdNEXT) += kPacketLength;
      e.Pk(indx, kPkBlock) = Entry(MNWSR, j);
      e.Pk(indx, kPkLimit) = 0;
      e.Pk(indx, kPkCatalogue) = 0;
      continue;
    }
    // The unit goes in with its sign reversed, unlike in MDOP00, and the variable returns as the
    // catalogue index.
    std::int64_t catalogue = -msfu;
    std::int64_t block = Entry(MNWSR, j);
    std::int64_t maxLength = 0;
    if (e.openEntry(catalogue, block, maxLength) < 0) return SaopError(-1);
    // The caller's request is overwritten by the size in force.
    SetEntry(MNWSR, j, block);
    const bool tape = maxLength == kTapeLength;
    e.Pk(indx, kPkSequentialMark) = tape ? -1 : 0;
    if (trace) {
      EngineLine line("     SAVE-FILE");
      line.I(j, 3).T(" OPENED ON UNIT").I(msfu, 4).T(" WITH INDEX").I(catalogue, 4);
      if (tape) {
        line.T(" ON MAGNETIC TAPE").T(" WITH BLOCKSIZE=").I(block, 6).T(" WORDS");
      } else {
        line.T(" MAX LENGTH=").I(maxLength, 10).T(" WORDS").T(" AND BLOCKSIZE=").I(block, 6).T(" WORDS");
      }
      PrintIW(line);
    }
    e.Pk(indx, kPkBlock) = block;
    e.Pk(indx, kPkLimit) = maxLength;
    e.Pk(indx, kPkCatalogue) = catalogue;
    e.H(kHdNEXT) += kPacketLength;
    // Takes the catalogue index, not the unit number, so it can only follow a successful open.
    IBEG00(catalogue);
  }
}

}  // namespace korvel
