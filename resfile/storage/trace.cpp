// The buffer-chain check and the transfer trace of the buffer pool.
//
// Pool layout (indices of the engine word table A, h the hash block, m the
// row index of a file): a buffer p has A(p - 2) previous link, A(p - 1) next
// link, A(p) record address, A(p + 1) owner (+m changed, -m unchanged, 0
// free), A(p + 2) spare, then the data words. A(h) first extended buffer,
// A(h + 1) NH, A(h + 3 + s) hash slot s: 0 empty, p > 0 one buffer, -n n
// buffers sharing the slot. A file chain is headed by the file's descriptor
// (links at descriptor words 17 and 18) and ends at a link not above m.
#include <array>
#include <string_view>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Descriptor word d (1 to 19) of the file at row index m.
std::int64_t& Descriptor(StorageEngine& e, std::int64_t m, std::int64_t d) { return e.Pk(m, DescriptorOffset(d)); }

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
  const std::int64_t b = -Descriptor(e, m, 12);
  const std::int64_t id = Descriptor(e, m, 16);
  std::int64_t status = ICHK00(id, m - 18);
  if (status >= 0) status = IWAT00(id);
  if (status < 0) {
    e.IERR() = -211;
    PrintIW(EngineLine(" *** Error from finish of asyncronous transfer. IST:").I(status, 6));
    return false;
  }
  Descriptor(e, m, 12) = 0;
  e.A(b + 1) = -m;
  if (e.A(b - 2) < 0 && e.A(b - 1) < 0) {
    const std::int64_t n = -e.A(b - 1);
    e.A(b - 1) = n;
    e.A(b - 2) = e.A(n - 2);
    e.A(e.A(n - 2) - 1) = b;
    e.A(n - 2) = b;
  }
  return true;
}

void PrintHashTable(StorageEngine& e, std::int64_t h, std::int64_t nh) {
  PrintIW("     Hashing table");
  EngineLine line("     ");
  int onLine = 0;
  for (std::int64_t s = 0; s < nh; ++s) {
    line.I(e.A(h + 3 + s), 10);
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
  for (std::int64_t p = Descriptor(e, m, 18); p > m; p = e.A(p - 1)) {
    const std::int64_t s = nh > 0 ? (e.A(p) + m) % nh : -1;
    std::int64_t* slot = s >= 0 ? &e.A(h + 3 + s) : nullptr;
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
      PrintIW(EngineLine().X(8).T("NRBUF             ").I(e.A(p + 1), 8));
      PrintIW(EngineLine().X(8).T("Record Address").I(e.A(p), 12));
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
  const std::int64_t nh = e.A(h + 1);
  const std::int64_t nbuf = e.H(kHdNBUF);
  std::int64_t active = 0, previous = 0, collisions = 0, empty = 0;
  for (std::int64_t s = 0; s < nh; ++s) {
    const std::int64_t slot = e.A(h + 3 + s);
    if (slot > 0) {
      ++active;
      const std::int64_t ic = (Magnitude(e.A(slot + 1)) + e.A(slot)) % nh;
      if (ic != s) {
        PrintIW(" ERROR  HCHK02 Hash table entry is wrong.");
        PrintIW(EngineLine().X(8).T("IC =").I(ic, 6).T(" is not equal to  IH =").I(s, 6));
        PrintIW(EngineLine().X(8).T("LAD=").I(slot, 8).T(" NRBUF=").I(e.A(slot + 1), 8).T(" IBUF=").I(e.A(slot), 12));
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
    if ((Descriptor(e, m, 19) == 0 && Descriptor(e, m, 15) == 0) || Descriptor(e, m, 14) < 0) continue;
    lastWords = Descriptor(e, m, 19);
    if (Descriptor(e, m, 12) < 0 && !FinishPending(e, m)) return ErrorReturn(e, lastWords);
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
  auto word = [&](std::int64_t d) -> std::int64_t { return m >= kPacketLength ? Descriptor(e, m, d) : 0; };
  PrintIW(EngineLine(" ")
              .T(text)
              .I(OP, 3)
              .I(word(16), 5)
              .I(m, 5)
              .I(e.trN, 5)
              .I(e.trIP, 8)
              .I(e.trIA, 5)
              .I(e.trLAD, 7)
              .I(e.trIST, 8)
              .I(word(19), 10)
              .X(8)
              .I(word(17), 8)
              .I(word(18), 8)
              .X(8)
              .I(word(12), 5));

  if (errorTrace || cd > 3 || md > 3) {
    const std::int64_t first = e.H(kHdNEXT);
    const std::int64_t limit = e.H(kHdNBUF) + 1;
    std::int64_t listed = 0;
    for (std::int64_t x = e.trLAD; x > 0 && x >= first && listed <= limit; x = e.A(x - 1), ++listed) {
      EngineLine line;
      line.X(61).I(x, 8).I(e.A(x - 2), 8).I(e.A(x - 1), 8).I(e.A(x), 8).I(e.A(x + 1), 5).I(e.A(x + 2), 8);
      if (Magnitude(e.A(x + 1)) > kPacketLength * e.H(kHdNMDF)) line.I(e.A(x + 3), 8).I(e.A(x + 4), 8).I(e.A(x + 5), 8);
      PrintIW(line);
      if (e.A(x - 1) <= 0) break;
    }
  }
  ++e.traceLines;
}

}  // namespace korvel
