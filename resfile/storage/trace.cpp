// The buffer-chain check and the transfer trace of the buffer pool.
//
// The pool's words are read through the engine's named accessors (the
// buffer words kBf..., the control packet's kCp... and the hashing table of
// engine_state.h). A hashing-table slot holds 0 when empty, p > 0 for one
// buffer, -n for n buffers sharing the slot. A file chain is headed by the
// file's packet (its links at kPkPrevious and kPkNext) and ends at a link not
// above the file's packet index m.
#include <array>
#include <string_view>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Descriptor word d (1 to 19) of the file at row index m.

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

void PrintLeaving(StorageEngine& e, std::int64_t lastWords) {
  if (e.Switch(kParIPSWMD) <= 0) return;
  PrintEmptyLines(1);
  PrintIW(EngineLine("     LEAVING HCHK02 : NW=").I(lastWords, 8));
}

void ErrorReturn(StorageEngine& e, std::int64_t lastWords) {
  PrintEmptyLines(3);
  PrintIW(" *** ERROR RETURN FROM HCHK02 ***");
  PrintEmptyLines(1);
  PrintIW(EngineLine("     ERROR FLAG =").I(e.IERR(), 5));
  PrintLeaving(e, lastWords);
}

// Completes the pending transfer of the file at m; false on failure.
bool FinishPending(StorageEngine& e, std::int64_t m) {
  const std::int64_t b = -e.Pk(m, kPkPending);
  const std::int64_t id = e.Pk(m, kPkCatalogue);
  std::int64_t status = ICHK00(id, m - 18);
  if (status >= 0) status = IWAT00(id);
  if (status < 0) {
    e.IERR() = -211;
    PrintIW(EngineLine(" *** Error from finish of asyncronous transfer. IST:").I(status, 6));
    return false;
  }
  e.Pk(m, kPkPending) = 0;
  e.Buf(b, kBfOwner) = -m;
  if (e.Buf(b, kBfBackward) < 0 && e.Buf(b, kBfForward) < 0) {
    const std::int64_t n = -e.Buf(b, kBfForward);
    e.Buf(b, kBfForward) = n;
    e.Buf(b, kBfBackward) = e.Buf(n, kBfBackward);
    e.Buf(e.Buf(n, kBfBackward), kBfForward) = b;
    e.Buf(n, kBfBackward) = b;
  }
  return true;
}

void PrintHashTable(StorageEngine& e, std::int64_t h, std::int64_t nh) {
  PrintIW("     Hashing table");
  EngineLine line("     ");
  int onLine = 0;
  for (std::int64_t s = 0; s < nh; ++s) {
    line.I(e.HashSlot(h, s), 10);
    if (++onLine == 10) {
      PrintIW(line);
      line = EngineLine("     ");
      onLine = 0;
    }
  }
  if (onLine > 0) PrintIW(line);
}

// Walks the chain of the file at m; false (with IERR set) on an error.
bool WalkChain(StorageEngine& e, std::int64_t m, std::int64_t h, std::int64_t nh, std::int64_t nbuf) {
  std::int64_t count = 0;
  for (std::int64_t p = e.Pk(m, kPkNext); p > m; p = e.Buf(p, kBfForward)) {
    const std::int64_t s = nh > 0 ? (e.Buf(p, kBfAddress) + m) % nh : -1;
    std::int64_t* slot = s >= 0 ? &e.HashSlot(h, s) : nullptr;
    const std::int64_t value = slot != nullptr ? *slot : 0;
    if (slot != nullptr && value == -1) {
      *slot = p;  // the one buffer left for that slot becomes directly reachable
    } else if (slot == nullptr || (value != p && value >= -1)) {
      e.IERR() = -255;
      PrintIW(" HCHK02 Undetected error in hashing table.");
      PrintIW(EngineLine().X(8).T("Hash value        ").I(s, 8));
      PrintIW(EngineLine().X(8).T("Hash table index  ").I(h, 8));
      PrintIW(EngineLine().X(8).T("Hash table entry L").I(value, 8));
      PrintIW(EngineLine().X(8).T("Buffer index   LAD").I(p, 8));
      PrintIW(EngineLine().X(8).T("NRBUF             ").I(e.Buf(p, kBfOwner), 8));
      PrintIW(EngineLine().X(8).T("Record Address").I(e.Buf(p, kBfAddress), 12));
      e.traceKind = 3;
      e.trLAD = p;
      IOTR02(9);
      PrintHashTable(e, h, nh);
      NOOP00();
      return false;
    }
    if (++count > nbuf) {
      e.IERR() = -204;
      PrintIW(EngineLine("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:").I(count, 8));
      return false;
    }
  }
  return true;
}

}  // namespace

void HCHK02() {
  StorageEngine& e = EngineState();
  const std::int64_t h = e.H(kHdICP);
  const std::int64_t nh = e.Cp(h, kCpTableSize);
  const std::int64_t nbuf = e.H(kHdNBUF);
  std::int64_t active = 0, previous = 0, collisions = 0, empty = 0;
  for (std::int64_t s = 0; s < nh; ++s) {
    const std::int64_t slot = e.HashSlot(h, s);
    if (slot > 0) {
      ++active;
      const std::int64_t ic = (Magnitude(e.Buf(slot, kBfOwner)) + e.Buf(slot, kBfAddress)) % nh;
      if (ic != s) {
        PrintIW(" ERROR  HCHK02 Hash table entry is wrong.");
        PrintIW(EngineLine().X(8).T("IC =").I(ic, 6).T(" is not equal to  IH =").I(s, 6));
        PrintIW(EngineLine()
                    .X(8)
                    .T("LAD=")
                    .I(slot, 8)
                    .T(" NRBUF=")
                    .I(e.Buf(slot, kBfOwner), 8)
                    .T(" IBUF=")
                    .I(e.Buf(slot, kBfAddress), 12));
      }
    } else if (slot == -1) {
      ++previous;
    } else if (slot < -1) {
      collisions += -slot;
    } else {
      ++empty;
    }
  }
  const std::int64_t freeBuffers = nbuf - active - previous - collisions;
  PrintIW(EngineLine("     Hashing table size").I(nh, 6));
  PrintIW(EngineLine("     Active entries    ").I(active, 6));
  PrintIW(EngineLine("     Previous collision").I(previous, 6));
  PrintIW(EngineLine("     Collision entries ").I(collisions, 6));
  PrintIW(EngineLine("     Unused entries    ").I(empty, 6));
  PrintIW(EngineLine("     Free Buffers      ").I(freeBuffers, 6));
  if (freeBuffers < 0) PrintIW(" ERROR  HCHK02 Number of Entries exceed Buffers.");
  if (e.Switch(kParIPSWMD) > 2) {
    PrintEmptyLines(1);
    PrintIW(EngineLine("     ENTERING HCHK02 : IFILE=").I(1, 5));
  }

  // The MD-file descriptors, then the master file's when it lies above them.
  std::array<std::int64_t, 27> rows{};
  std::size_t count = 0;
  const std::int64_t nmdf = e.H(kHdNMDF);
  for (std::int64_t k = 1; k <= nmdf && count < rows.size(); ++k) rows[count++] = k * kPacketLength;
  if (e.cdIndex > 0 && e.masterIndex > nmdf * kPacketLength && count < rows.size()) rows[count++] = e.masterIndex;

  std::int64_t lastWords = 0;
  for (std::size_t r = 0; r < count; ++r) {
    const std::int64_t m = rows[r];
    if ((e.Pk(m, kPkHighWater) == 0 && e.Pk(m, kPkLimit) == 0) || e.Pk(m, kPkBlock) < 0) continue;
    lastWords = e.Pk(m, kPkHighWater);
    if (e.Pk(m, kPkPending) < 0 && !FinishPending(e, m)) return ErrorReturn(e, lastWords);
    if (!WalkChain(e, m, h, nh, nbuf)) return ErrorReturn(e, lastWords);
  }
  PrintLeaving(e, lastWords);
}

void IOTR02(std::int64_t OP) {
  StorageEngine& e = EngineState();
  const bool errorTrace = e.traceKind == 3;
  const std::int64_t cd = Magnitude(e.Switch(kParIPSWCD));
  const std::int64_t md = Magnitude(e.Switch(kParIPSWMD));
  if (!errorTrace && cd <= 2 && md <= 2) return;

  static constexpr std::string_view kTexts = "IBWTIBRDIERRMAWTMARDFLSHIAWTIARDICHK";
  const std::int64_t kind = e.traceKind;
  const std::string_view text =
      kind >= 1 && kind <= 9 ? kTexts.substr(static_cast<std::size_t>(4 * (kind - 1)), 4) : std::string_view("    ");
  if (e.traceLines % 25 == 0) {
    PrintIW(EngineLine(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST ")
                .X(6)
                .T("MRC     L       IRD    ISKR    IBUF NBUF")
                .T("   IACCL LADASY"));
  }
  // A row index below the first descriptor names no file; its words print as 0.
  const std::int64_t m = e.trINDX;
  auto word = [&](PacketOffset j) -> std::int64_t { return m >= kPacketLength ? e.Pk(m, j) : 0; };
  PrintIW(EngineLine(" ")
              .T(text)
              .I(OP, 3)
              .I(word(kPkCatalogue), 5)
              .I(m, 5)
              .I(e.trN, 5)
              .I(e.trIP, 8)
              .I(e.trIA, 5)
              .I(e.trLAD, 7)
              .I(e.trIST, 8)
              .I(word(kPkHighWater), 10)
              .X(8)
              .I(word(kPkPrevious), 8)
              .I(word(kPkNext), 8)
              .X(8)
              .I(word(kPkPending), 5));

  if (errorTrace || cd > 3 || md > 3) {
    LinkAllFreeBuffers(e);  // the chains listed as a set-up linking every buffer left them
    const std::int64_t first = e.H(kHdNEXT);
    const std::int64_t limit = e.H(kHdNBUF) + 1;
    std::int64_t listed = 0;
    for (std::int64_t x = e.trLAD; x > 0 && x >= first && listed <= limit; x = e.Buf(x, kBfForward), ++listed) {
      EngineLine line;
      line.X(61)
          .I(x, 8)
          .I(e.Buf(x, kBfBackward), 8)
          .I(e.Buf(x, kBfForward), 8)
          .I(e.Buf(x, kBfAddress), 8)
          .I(e.Buf(x, kBfOwner), 5)
          .I(e.Buf(x, kBfStamp), 8);
      if (Magnitude(e.Buf(x, kBfOwner)) > kPacketLength * e.H(kHdNMDF))
        line.I(e.Buf(x, kBfData), 8).I(e.W(x + kBfData + 1), 8).I(e.W(x + kBfData + 2), 8);
      PrintIW(line);
      if (e.Buf(x, kBfForward) <= 0) break;
    }
  }
  ++e.traceLines;
}

}  // namespace korvel
