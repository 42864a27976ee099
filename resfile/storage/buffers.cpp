// The buffer area: the control packet, the prime-sized hashing table and the
// buffers in the rest of the work area, and once a run the extended buffer
// area, whose buffers join the same free chain.
//
// IBUF layout after the set-up (N the first word after the packets):
//   ICP = N + 2           control packet; ICP + 7 / ICP + 8 the free chain's
//                         last and first buffer; ICP + 9 the first extended
//                         buffer (0 for none); ICP + 10 the table size P
//   ICP + 12 .. + 11 + P  the hashing table, all 0
//   N + 7 + P + (b-1) L   buffer b of the main area, L = NWR + 5; its words
//                         p + 7 .. p + 11 are the previous and next link,
//                         record address, owner and spare word
// The extended area is one block of LENEXT words whose first word is IBUF
// index kExtendedBase; its buffers start at E = kExtendedBase - 7, so that a
// buffer's link words fall on the block's first words.
#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/utility/install.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// The first odd candidate above Q that no odd divisor below its rounded
// square root + 1 divides (3 is always tried).
std::int64_t HashTableSize(std::int64_t q) {
  for (std::int64_t t = q + 2;; t += 2) {
    const auto root = static_cast<std::int64_t>(std::lround(std::sqrt(static_cast<float>(t)))) + 1;
    bool divisible = t % 3 == 0;
    for (std::int64_t d = 5; !divisible && d < root; d += 2) divisible = t % d == 0;
    if (!divisible) return t;
  }
}

void AskForExtendedArea(StorageEngine& e, std::int64_t slot) {
  const std::int64_t nbyin = e.NBYIN > 0 ? e.NBYIN : 8;
  std::int32_t configured = 0;
  GETMSZ("DHSBUF  ", configured);
  std::int64_t size = configured;
  if (size == 0) {
    size = e.LENEXT * nbyin;
  } else if (e.LENEXT <= 0) {
    e.LENEXT = size / nbyin;
  } else {
    e.LENEXT = std::max(e.LENEXT, size / nbyin);
  }
  e.extendedFirst = 0;
  e.extendedLast = 0;
  if (e.LENEXT <= e.H(kHdNWR)) return;
  try {
    e.extended.assign(static_cast<std::size_t>(e.LENEXT), 0);
  } catch (const std::bad_alloc&) {
    e.extended.clear();
    return;  // no memory: no extended area, no message
  }
  e.extendedFirst = kExtendedBase - 7;
  e.extendedLast = kExtendedBase + e.LENEXT - 11;
  if ((e.extendedLast - e.extendedFirst) / slot <= 0) {
    PrintIW("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
    PrintIW(EngineLine("     REQUESTED BYTES:").I(e.LENEXT * nbyin, 10).T("  GRANTED BYTES:").I(e.LENEXT * nbyin, 10));
  }
}

void LinkAtTail(StorageEngine& e, std::int64_t icp, std::int64_t p) {
  e.Buf(p, kBfForward) = icp;
  e.Buf(p, kBfAddress) = 0;
  e.Buf(p, kBfOwner) = 0;
  e.Buf(p, kBfStamp) = 0;
  e.Buf(p, kBfBackward) = e.Cp(icp, kCpFreeLast);
  e.Buf(e.Cp(icp, kCpFreeLast), kBfForward) = p;
  e.Cp(icp, kCpFreeLast) = p;
}

}  // namespace

bool LinkNextFreeBuffer(StorageEngine& e) {
  const std::int64_t slot = e.H(kHdNWR) + 5;
  std::int64_t p = 0;
  if (e.unlinkedMainLeft > 0) {
    p = e.unlinkedMain;
    e.unlinkedMain += slot;
    --e.unlinkedMainLeft;
  } else if (e.unlinkedExtendedLeft > 0) {
    p = e.unlinkedExtended;
    e.unlinkedExtended += slot;
    --e.unlinkedExtendedLeft;
  } else {
    return false;
  }
  LinkAtTail(e, e.H(kHdICP), p);
  return true;
}

void LinkAllFreeBuffers(StorageEngine& e) {
  while (LinkNextFreeBuffer(e)) {
  }
}

void BUOP01() {
  StorageEngine& e = EngineState();
  const bool trace = e.Switch(kParIPSWAL) >= 0;
  if (e.Switch(kParIPSWAL) >= 2) {
    PrintEmptyLines(1);
    PrintIW("     ENTERING BUOP01");
  }
  // Without any packet laid out, the area starts at word 1 and is cleared,
  // as the other start steps do; a table at NEXT 0 would overlay the header.
  if (e.H(kHdNEXT) <= 0) {
    e.H(kHdNEXT) = 1;
    e.ClearArea();
  }
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t slot = nwr + 5;
  if (e.bufferFirstCall) {
    e.bufferFirstCall = false;
    AskForExtendedArea(e, slot);
  }
  e.unlinkedMainLeft = 0;
  e.unlinkedExtendedLeft = 0;
  const std::int64_t n = e.H(kHdNEXT);
  const std::int64_t lengt = e.H(kHdLENGT);
  e.EnsureWorkArea(lengt + 9);
  const std::int64_t icp = n + 2;
  e.H(kHdICP) = icp;
  e.Cp(icp, kCpFreeLast) = icp;
  e.Cp(icp, kCpFreeFirst) = icp;
  std::int64_t ne = e.extendedFirst > 0 ? (e.extendedLast - e.extendedFirst + 1) / slot : 0;
  if (ne < 0) ne = 0;
  const std::int64_t nb0 = (lengt - 3 * ne - (n + 3) - 199) / (nwr + 8);
  if (nb0 < 3) {
    e.IERR() = -5;
    e.H(kHdNBUF) = nb0;
    e.H(kHdNEXT) = n + 3;
    PrintEmptyLines(3);
    PrintIW(EngineLine(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =").I(-5, 3));
    PrintEmptyLines(1);
    PrintIW(EngineLine("     Insufficient buffer area: LENGTH=")
                .I(lengt, 6)
                .T(" NEXT=")
                .I(n + 3, 5)
                .T(" LNGTBF=")
                .I(slot, 5));
    PrintIW(EngineLine("    ")
                .T(" BUFFER AREA=")
                .I(lengt - n - 3, 8)
                .T(" BUFFER SIZE=")
                .I(nwr, 6)
                .T(" NUMBER OF BUFFERS=")
                .I(nb0, 5));
    PrintEmptyLines(1);
    PrintIW("     LEAVING BUOP01");
    return;
  }
  // Statistics per file number: MD-files, save files, master and CD-file.
  const auto files = static_cast<std::size_t>(e.H(kHdNMDF) + e.H(kHdNSF) + 3);
  e.cleanCounts.assign(files, 0);
  e.modifiedCounts.assign(files, 0);
  e.useCounter = 1;
  e.packetBuffers = 0;
  std::int64_t q = 3 * (nb0 + ne);
  if (q % 2 == 0) ++q;
  const std::int64_t p = HashTableSize(q);
  e.Cp(icp, kCpTableSize) = p;
  e.Cp(icp, kCpFirstExtended) = e.extendedFirst;
  for (std::int64_t s = 0; s < p; ++s) e.HashSlot(icp, s) = 0;
  e.blockBuffers.clear();
  e.blockBuffers.reserve(static_cast<std::size_t>(std::max<std::int64_t>(nb0 + ne, 0)));
  if (trace) PrintIW(EngineLine("    ").T(" HASHING TABLE WITH ").I(p, 6).T(" ENTRIES AT INDEX").I(icp, 5));

  e.H(kHdNEXT) = n + 5 + p;
  const std::int64_t nb = (lengt - e.H(kHdNEXT) - 199) / slot;
  e.H(kHdNBUF) = nb;
  e.H(kHdNEXT) += 2;
  // The buffers join the free chain when first taken (LinkNextFreeBuffer),
  // in the order linking them all here would give; linking them here would
  // write a page of the work area per buffer, most of them never used.
  e.unlinkedMain = n + 7 + p;
  e.unlinkedMainLeft = std::max<std::int64_t>(nb, 0);
  if (trace) {
    PrintIW(EngineLine("    ")
                .T(" BUFFER AREA=")
                .I(lengt - e.H(kHdNEXT), 8)
                .T(" BUFFER SIZE=")
                .I(nwr, 6)
                .T(" NUMBER OF BUFFERS=")
                .I(nb, 5));
  }
  if (ne >= 3) {
    e.unlinkedExtended = e.extendedFirst;
    e.unlinkedExtendedLeft = ne;
    if (trace) {
      PrintIW(EngineLine("    ")
                  .T(" EXTENDED BUFFER AREA=")
                  .I(e.extendedLast - e.extendedFirst + 1, 12)
                  .T(" BUFFER SIZE=")
                  .I(nwr, 6)
                  .T(" NUMBER OF BUFFERS=")
                  .I(ne, 5));
      PrintEmptyLines(1);
    }
    e.H(kHdNBUF) = nb + ne;
  }
  if (e.Switch(kParIPSWAL) >= 2) {
    PrintEmptyLines(1);
    PrintIW("     LEAVING BUOP01");
  }
}

}  // namespace korvel
