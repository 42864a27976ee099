// Control-data arrays: numbered arrays of 64-bit words the engine and the
// record layer keep their bookkeeping in (the allocation accounts are
// CD-array 10).
//
// With the master file and the CD-file (NCDF 2), a CD-array's words lie in
// data blocks of the CD-file, found through directory blocks of the master
// file; a = NWR - 3 data words per block:
//
// | block     | word 1            | word 2                  | word 3              | words 4 .. NWR              |
// |-----------|-------------------|-------------------------|---------------------|-----------------------------|
// | data      | F, first word no. | previous data block     | next data block     | CD-array words F .. F + a-1 |
// | directory | 0                 | previous directory blk. | next directory blk. | data-block addresses        |
//
// The first directory block of CD-array IA is block IA of the master file;
// the k-th directory block holds in word 4 + j the address of the data block
// with ordinal k a + j (0 while it does not exist). New blocks go at
// count x NWR + 1 of their file. Every block is reached through the buffer
// pool (IBRD02 / IBWT02 on the master and CD packets).
//
// Without CD files the arrays are kept in memory, one growing vector each.
//
// Entry of CD-array IA at INDI = CP + 4 IA: IBUF words INDI + 6 .. INDI + 9,
// the last being the length (the highest element written).
#include <algorithm>
#include <array>
#include <limits>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

bool OnFiles(StorageEngine& e) { return e.H(kHdNCDF) == 2; }

std::int64_t EntryIndex(StorageEngine& e, std::int64_t ia) { return e.cdIndex + 4 * ia; }

std::int64_t& Length(StorageEngine& e, std::int64_t ia) {
  const std::int64_t at = EntryIndex(e, ia);
  e.EnsureWorkArea(at + 9);
  return e.W(at + 9);
}

std::vector<std::int64_t>& MemoryArray(StorageEngine& e, std::int64_t ia) {
  if (static_cast<std::int64_t>(e.cdMemory.size()) < ia) e.cdMemory.resize(static_cast<std::size_t>(ia));
  return e.cdMemory[static_cast<std::size_t>(ia - 1)];
}

void InputLine(std::int64_t ia, std::int64_t jj, std::int64_t indi) {
  PrintEmptyLines(1);
  PrintIW(EngineLine("     INPUT ARGUMENTS : IA=").I(ia, 4).T(" JJ=").I(jj, 8).T(" INDI=").I(indi, 5));
}

std::int64_t LookupError(std::int64_t code, std::int64_t status, std::int64_t ia, std::int64_t jj, std::int64_t indi) {
  if (code == -2) PrintIW(EngineLine("     Error reading from CD-file. ISTUS=").I(status, 6));
  if (code == -3) PrintIW(EngineLine("     Error reading from Master-file. ISTUS=").I(status, 6));
  PrintEmptyLines(3);
  PrintIW(" *** ERROR RETURN FROM IWRB01 ***");
  PrintIW(EngineLine("     ERROR FLAG =").I(code, 3));
  InputLine(ia, jj, indi);
  return code;
}

// One word of a block at file address ADDR (word w at ADDR + w - 1).
bool ReadWord(std::int64_t indx, std::int64_t addr, std::int64_t& value, std::int64_t& status) {
  std::array<std::int64_t, 1> w{};
  std::int64_t ip = addr;
  status = IBRD02(indx, 1, w, ip);
  if (status <= 0) return false;
  value = w[0];
  return true;
}

bool WriteWords(std::int64_t indx, std::int64_t addr, std::span<const std::int64_t> words, std::int64_t& status) {
  std::int64_t ip = addr;
  status = IBWT02(indx, static_cast<std::int64_t>(words.size()), words, ip);
  return status > 0;
}

// A new directory block at the end of the master file, linked from the
// directory block at PREV; its address, or 0 after a failed write.
std::int64_t NewDirectoryBlock(StorageEngine& e, std::int64_t prev, std::int64_t& status) {
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t b = e.masterBlocks * nwr + 1;
  const std::array<std::int64_t, 1> link{b};
  if (!WriteWords(e.masterIndex, prev + 2, link, status)) return 0;
  ++e.masterBlocks;
  std::vector<std::int64_t> block(static_cast<std::size_t>(nwr), 0);
  block[1] = prev;
  for (std::int64_t at = 0; at < nwr; at += 3) {
    const std::int64_t n = std::min<std::int64_t>(3, nwr - at);
    if (!WriteWords(
            e.masterIndex, b + at,
            std::span<const std::int64_t>(block).subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(n)),
            status)) {
      return 0;
    }
  }
  return b;
}

// The address of the directory block that holds ordinal ORD's word, walking
// (and with CREATE appending) the directory chain of CD-array IA; 0 and
// CODE set on failure.
std::int64_t DirectoryBlock(StorageEngine& e, std::int64_t ia, std::int64_t ord, bool create, std::int64_t& code,
                            std::int64_t& status) {
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t a = nwr - 3;
  std::int64_t dir = (ia - 1) * nwr + 1;
  for (std::int64_t q = ord; q >= a; q -= a) {
    std::int64_t link = 0;
    if (!ReadWord(e.masterIndex, dir + 2, link, status)) {
      code = -3;
      return 0;
    }
    if (link < 0 || (link == 0 && !create)) {
      code = -2;
      return 0;
    }
    if (link == 0) {
      link = NewDirectoryBlock(e, dir, status);
      if (link == 0) {
        code = status == -20 ? -4 : -3;
        return 0;
      }
    }
    dir = link;
  }
  return dir;
}

// The body of one lookup; -20 asks for a restart.
std::int64_t Lookup(StorageEngine& e, std::int64_t ia, std::int64_t jj, std::int64_t& status, std::int64_t& f,
                    std::int64_t& d) {
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t a = nwr - 3;
  const std::int64_t target = (jj - 1) / a;
  std::int64_t code = 0;
  const std::int64_t dir = DirectoryBlock(e, ia, target, true, code, status);
  if (dir == 0) return code;
  if (!ReadWord(e.masterIndex, dir + 3 + target % a, d, status)) return -3;
  if (d < 0) return -2;
  if (d == 0) {
    // The last existing data block before the one asked for.
    std::int64_t ord = target - 1;
    std::int64_t found = 0;
    for (; ord >= 0; --ord) {
      const std::int64_t at = DirectoryBlock(e, ia, ord, false, code, status);
      if (at == 0) return code;
      std::int64_t v = 0;
      if (!ReadWord(e.masterIndex, at + 3 + ord % a, v, status)) return -3;
      if (v < 0) return -2;
      if (v > 0) {
        found = v;
        break;
      }
    }
    const std::int64_t limit = std::abs(e.Pk(e.cdIndex, kPkLimit));
    auto newBlock = [&](std::int64_t first, std::int64_t prev) -> std::int64_t {
      const std::int64_t n = e.cdBlocks * nwr + 1;
      if (limit > 0 && n - 1 + nwr > limit) return -4;
      ++e.cdBlocks;
      const std::array<std::int64_t, 3> header{first, prev, 0};
      if (!WriteWords(e.cdIndex, n, header, status)) return status == -20 ? -4 : -3;
      return n;
    };
    if (found == 0) {
      ord = 0;
      const std::int64_t n = newBlock(1, 0);
      if (n < 0) return n;
      const std::array<std::int64_t, 1> w{n};
      if (!WriteWords(e.masterIndex, (ia - 1) * nwr + 1 + 3, w, status)) return -3;
      found = n;
      f = 1;
    } else if (!ReadWord(e.cdIndex, found, f, status)) {
      return -3;
    }
    d = found;
    for (std::int64_t k = ord + 1; k <= target; ++k) {
      const std::int64_t n = newBlock(f + a, d);
      if (n < 0) return n;
      const std::array<std::int64_t, 1> next{n};
      if (!WriteWords(e.cdIndex, d + 2, next, status)) return -3;
      const std::int64_t at = DirectoryBlock(e, ia, k, false, code, status);
      if (at == 0) return code;
      if (!WriteWords(e.masterIndex, at + 3 + k % a, next, status)) return -3;
      f += a;
      d = n;
    }
  }
  if (!ReadWord(e.cdIndex, d, f, status)) return status == -20 ? -20 : -2;
  return 0;
}

}  // namespace

std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI) {
  StorageEngine& e = EngineState();
  std::int64_t total = 0;
  for (;;) {
    std::int64_t status = 0, f = 0, d = 0;
    const std::int64_t code = Lookup(e, IA, JJ, status, f, d);
    if (code == -20) {
      e.IERR() = 0;
      total -= 20;
      PrintEmptyLines(3);
      PrintIW(" *** WARNING FROM IWRB01 ***");
      PrintIW(EngineLine("     FLAG =").I(total, 3));
      InputLine(IA, JJ, INDI);
      if (total < -1000) return LookupError(-2, status, IA, JJ, INDI);
      continue;
    }
    if (code < 0) return LookupError(code, status, IA, JJ, INDI);
    e.cdBlockAddress = d;
    std::int64_t n = 1;
    const std::int64_t b = FindInPool(e, e.cdIndex, d - 1, n);
    e.currentBuffer = b > 0 ? b : 0;
    return JJ - f;
  }
}

namespace {

void CdError(std::string_view routine, std::int64_t code, const EngineLine& entering) {
  StorageEngine& e = EngineState();
  e.IERR() = code;
  PrintEmptyLines(3);
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(routine).T(" ***"));
  PrintIW(EngineLine("     ERROR FLAG =").I(code, 3));
  PrintIW(entering);
}

EngineLine NcdrLine(std::string_view verb, std::int64_t ia, std::int64_t ip, std::int64_t nw) {
  return EngineLine("     ").T(verb).T(" : IA=").I(ia, 4).T(" IP=").I(ip, 8).T(" NW=").I(nw, 8);
}

// The shared body of NCDR01 and NCDW01.
void Transfer(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::int64_t* words, bool write) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::string_view verb = write ? "ENTERING NCDW01" : "ENTERING NCDR01";
  if (e.Switch(kParIPSWCD) > 1 || e.IERR() > 0) PrintIW(NcdrLine(verb, IA, IP, NW));
  if (IA <= 0 || IA > e.P(kParNCDA) || IP <= 0 || NW < 0) {
    PrintIW(" *** Input argument in error.");
    return CdError("NCDR01", -2, NcdrLine("ENTERING NCDR01", IA, IP, NW));
  }
  if (NW == 0) return;
  if (!OnFiles(e)) {
    std::vector<std::int64_t>& v = MemoryArray(e, IA);
    if (!write && IP + NW - 1 > static_cast<std::int64_t>(v.size())) {
      PrintIW(" *** Attempt to read outside written data.");
      return CdError("NCDR01", -3, NcdrLine("ENTERING NCDR01", IA, IP, NW));
    }
    if (write && IP + NW - 1 > static_cast<std::int64_t>(v.size())) v.resize(static_cast<std::size_t>(IP + NW - 1), 0);
    for (std::int64_t k = 0; k < NW; ++k) {
      std::int64_t& w = v[static_cast<std::size_t>(IP - 1 + k)];
      if (write) {
        w = words[k];
      } else {
        words[k] = w;
      }
    }
    IP += NW;
    return;
  }
  std::int64_t& length = Length(e, IA);
  if (!write && IP + NW - 1 > length) {
    PrintIW(" *** Attempt to read outside written data.");
    return CdError("NCDR01", -3, NcdrLine("ENTERING NCDR01", IA, IP, NW));
  }
  const std::int64_t a = e.H(kHdNWR) - 3;
  const std::int64_t indi = EntryIndex(e, IA);
  std::int64_t done = 0;
  while (done < NW) {
    const std::int64_t at = IWRB01(IA, IP, indi);
    if (at < 0) {
      if (at == -4) PrintIW(" *** Attempt to write outside file limit.");
      return CdError("NCDR01", at == -4 ? -4 : -1, NcdrLine("ENTERING NCDR01", IA, IP, NW - done));
    }
    const std::int64_t k = std::min(a - at, NW - done);
    std::int64_t addr = e.cdBlockAddress + 3 + at;
    const std::int64_t got =
        write ? IBWT02(e.cdIndex, k, std::span<const std::int64_t>(words + done, static_cast<std::size_t>(k)), addr)
              : IBRD02(e.cdIndex, k, std::span<std::int64_t>(words + done, static_cast<std::size_t>(k)), addr);
    if (got != k) return CdError("NCDR01", -1, NcdrLine("ENTERING NCDR01", IA, IP, NW - done));
    IP += k;
    done += k;
  }
  if (write && IP - 1 > length) length = IP - 1;
  if (e.Switch(kParIPSWCD) > 1) PrintIW(EngineLine("     LEAVING NCDR01 : IP=").I(IP, 8));
}

}  // namespace

void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> ARR) {
  if (NW > static_cast<std::int64_t>(ARR.size())) NW = static_cast<std::int64_t>(ARR.size());
  Transfer(IA, IP, NW, ARR.data(), false);
}

void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<const std::int64_t> ARR) {
  StorageEngine& e = EngineState();
  if (NW > static_cast<std::int64_t>(ARR.size())) NW = static_cast<std::int64_t>(ARR.size());
  e.cdDirection = 1;
  Transfer(IA, IP, NW, const_cast<std::int64_t*>(ARR.data()), true);
  e.cdDirection = 2;
  if (e.IERR() < 0 && e.Switch(kParIPSWCD) > 1) PrintIW(" *** ERROR RETURN FROM NCDW01 ***");
}

std::int64_t ICDR00(std::int64_t IA, std::int64_t IP) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return 0;
  // The entering line, made only when it is printed: this is the engine's
  // most frequent call.
  const auto entering = [&] { return EngineLine("     ENTERING ICDR00 : IA=").I(IA, 4).T(" IP=").I(IP, 8); };
  if (e.Switch(kParIPSWCD) > 0) PrintIW(entering());
  if (IA <= 0 || IA > e.P(kParNCDA) || IP <= 0) {
    CdError("ICDR00", -2, entering());
    return 0;
  }
  const std::int64_t length = OnFiles(e) ? Length(e, IA) : static_cast<std::int64_t>(MemoryArray(e, IA).size());
  if (IP > length) {
    CdError("ICDR00", -3, entering());
    return 0;
  }
  std::array<std::int64_t, 1> w{};
  std::int64_t ip = IP;
  const std::int64_t saved = e.Switch(kParIPSWCD);
  e.P(kParIPSWCD) = 0;
  NCDR01(IA, ip, 1, w);
  e.P(kParIPSWCD) = saved;
  if (e.IERR() < 0) {
    e.IERR() = 0;
    CdError("ICDR00", -1, entering());
    return 0;
  }
  if (e.Switch(kParIPSWCD) > 0) PrintIW(EngineLine("     LEAVING ICDR00 : ICDR00=").I(w[0], 12));
  return w[0];
}

std::span<std::int64_t> EngineIntegerWorkBuffer() {
  StorageEngine& e = EngineState();
  if (e.integerWork.size() < 1024) e.integerWork.assign(1024, 0);
  return e.integerWork;
}

void CDAC01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::int64_t ICD) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t ip0 = IP;
  std::span<std::int64_t> work = EngineIntegerWorkBuffer().first(300);
  std::fill(work.begin(), work.end(), ICD);
  std::int64_t rest = NW;
  while (rest > 0 && e.IERR() >= 0) {
    const std::int64_t n = std::min<std::int64_t>(300, rest);
    NCDW01(IA, IP, n, work);
    rest -= n;
  }
  if (e.IERR() < 0) {
    CdError("CDAC01", -1,
            EngineLine("     ENTERING CDAC01 : IARR=")
                .I(IA, 4)
                .T(" IP=")
                .I(ip0, 8)
                .T(" NW=")
                .I(NW, 8)
                .T(" ICD=")
                .I(ICD, 8));
    return;
  }
  if (e.Switch(kParIPSWCD) > 0) PrintIW(EngineLine("     LEAVING CDAC01 : IP=").I(IP, 8));
}

std::int64_t CDAD03(std::int64_t K, std::int64_t N) {
  StorageEngine& e = EngineState();
  const std::int64_t nwr = e.H(kHdNWR);
  if (!OnFiles(e)) return std::numeric_limits<std::int64_t>::max() / 2 - N;
  const std::int64_t l = std::abs(e.Pk(e.cdIndex, kPkLimit));
  const std::int64_t h = e.Pk(e.cdIndex, kPkHighWater);
  return ((l - h - 1) / nwr) * (nwr - 3) - N + Length(e, K) + 1;
}

namespace {

// The position of CD-array IA's allocation pointer in CD-array 10.
std::int64_t PointerPosition(std::int64_t ia) { return ICDR00(10, 10) + ia - 1; }

EngineLine AllocationLine(std::string_view routine, std::int64_t ia, std::int64_t ip, std::int64_t nw) {
  EngineLine line("     ENTERING ");
  line.T(routine).T(" : IARR=").I(ia, 4);
  if (ip != 0) line.T(" IP=").I(ip, 8);
  line.T(" NW=").I(nw, 8);
  return line;
}

}  // namespace

std::int64_t IACD03(std::int64_t IA, std::int64_t NW) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return 0;
  const EngineLine entering = AllocationLine("IACD03", IA, 0, NW);
  if (e.Switch(kParIPSWAL) > 2) PrintIW(entering);
  if (IA <= 0 || IA > e.P(kParNCDA) || NW < 0) {
    CdError("IACD03", -2, entering);
    return 0;
  }
  const std::int64_t p = PointerPosition(IA);
  std::int64_t next = e.IERR() < 0 ? 0 : ICDR00(10, p);
  if (e.IERR() < 0) {
    CdError("IACD03", -1, entering);
    return 0;
  }
  if (NW == 0) return next;
  if (next <= 0) {
    PrintIW(EngineLine(" *** WARNING FROM IACD03 ***")
                .T(" FLAG =")
                .I(2, 3)
                .T(" ALLOCATION POINTER IS NEGATIVE.")
                .T(" IP=")
                .I(next, 6));
    next = 1;
    PrintIW(EngineLine("     LEAVING IACD03 : IP=").I(1, 8));
  }
  if (CDAD03(IA, next) < NW) {
    CdError("IACD03", -3, entering);
    return 0;
  }
  const std::array<std::int64_t, 1> w{next + NW};
  std::int64_t at = p;
  NCDW01(10, at, 1, w);
  if (e.IERR() < 0) {
    CdError("IACD03", -1, entering);
    return 0;
  }
  if (e.Switch(kParIPSWAL) > 2) PrintIW(EngineLine("     LEAVING IACD03 : IP=").I(next, 8));
  return next;
}

void RECD03(std::int64_t IA, std::int64_t IP, std::int64_t NW) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const EngineLine entering = AllocationLine("RECD03", IA, IP, NW);
  if (e.Switch(kParIPSWAL) > 2) PrintIW(entering);
  if (IA <= 0 || IA > e.P(kParNCDA) || IP <= 0 || NW <= 0) return CdError("RECD03", -2, entering);
  const std::int64_t p = PointerPosition(IA);
  const std::int64_t next = ICDR00(10, p);
  if (e.IERR() < 0) return CdError("RECD03", -1, entering);
  if (IP + NW > next) {
    CdError("RECD03", -3, entering);
    PrintEmptyLines(1);
    PrintIW(EngineLine("     FIRST FREE ELEMENT IN CD-ARRAY:").I(next, 6));
    return;
  }
  if (IP + NW == next) {
    const std::array<std::int64_t, 1> w{IP};
    std::int64_t at = p;
    NCDW01(10, at, 1, w);
    if (e.IERR() < 0) return CdError("RECD03", -1, entering);
  }
  if (e.Switch(kParIPSWAL) > 2) PrintIW("     LEAVING RECD03");
}

}  // namespace korvel
