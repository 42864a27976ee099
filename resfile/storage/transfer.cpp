// The buffered word read and write of the engine's direct-access files.
//
// Words go through the buffer pool block by block; a run of at least DIRTRA
// words that starts on a block boundary goes straight between the file and
// the caller's array (a read then lays the pool's modified blocks over what
// came from the file; a write first drops the pool's copies of the blocks it
// replaces). A write beyond the data starts its block from IZERO words and,
// with LZERO, writes IZERO blocks over the gap before it. The file's high-
// water word (packet word 9) is one more than the highest address written;
// a read may not go beyond it. With LASY every transfer ends by starting the
// write of the file's least recently used modified block ("write-behind");
// a transfer that misses the pool finishes a pending one first, since the
// block in transit is on no chain.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/print/pages.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

void ReadError(std::int64_t code, std::int64_t indx, std::int64_t nw, std::int64_t ip) {
  PrintErrorReturn("IBRD02", code);
  PrintEmptyLines(1);
  PrintIW(EngineLine("     INPUT ARGUMENTS : INDX=").I(indx, 4).T(" NW=").I(nw, 5).T(" IP=").I(ip, 15));
}

// The error lines of the write; `own` the cause's own line, or `ownLines`
// writing them.
template <typename Own>
void WriteErrorWith(std::int64_t code, std::int64_t indx, std::int64_t nw, std::int64_t ip, Own ownLines) {
  PrintEmptyLines(2);
  PrintIW(" *** ERROR RETURN FROM IBWT02 ***");
  PrintIW(EngineLine("     ERROR FLAG =").I(code, 3));
  ownLines();
  PrintIW(EngineLine("     Input arguments: INDX=").I(indx, 4).T(" NW=").I(nw, 8).T(" IP=").I(ip, 12));
}

void WriteError(std::int64_t code, std::int64_t indx, std::int64_t nw, std::int64_t ip, const std::string& own) {
  WriteErrorWith(code, indx, nw, ip, [&] {
    if (!own.empty()) PrintIW(own);
  });
}

void TraceCall(StorageEngine& e, std::int64_t kind, std::int64_t indx, std::int64_t nw, std::int64_t ip) {
  e.traceKind = kind;
  e.trINDX = indx;
  e.trN = nw;
  e.trIP = ip;
  // The trace prints a row only above level 2 of either switch: the call
  // is spared below, where every transfer would make it for nothing.
  const auto above = [&](std::int64_t s) { return s > 2 || s < -2; };
  if (e.Switch(kParIPSWMD) != 0 && (above(e.Switch(kParIPSWMD)) || above(e.Switch(kParIPSWCD)))) IOTR02(kind);
}

// " *** Error writing to file" with the file number, the address, the
// block size and the file's size up to that block in gigabytes.
void WritingToFileLine(StorageEngine& e, std::int64_t indx, std::int64_t lad) {
  const std::int64_t nwr = e.H(kHdNWR);
  std::int64_t nbyin = 8;
  IDHS00("NBYIN", nbyin, 2);
  const double size = static_cast<double>(((lad + nwr) / 1024) * nbyin) / 1048576.0;
  PrintErrorLine(EngineLine(" *** Error writing to file")
                     .I(indx / kPacketLength, 2)
                     .T(" at pointer")
                     .I(lad, 20)
                     .T(" length")
                     .I(nwr, 10)
                     .T(" file size")
                     .F(size, 8, 3)
                     .T("GB")
                     .str());
}

// A write-behind of the read's file that could not be finished (-11) or
// started (-12); a status of -7 (the file cannot be extended) ends the read
// with -7. The code the read ends with.
std::int64_t ReadAsyncFailure(StorageEngine& e, std::int64_t code, std::int64_t status, std::int64_t b,
                              std::int64_t indx, std::int64_t nw, std::int64_t ip) {
  if (status == -7) {
    e.IERR() = -7;
    PrintIW(EngineLine("     Unable to extend file size.")
                .T(" Buffer index")
                .I(e.Buf(b, kBfOwner), 8)
                .T(" File address")
                .I(e.Buf(b, kBfAddress), 15)
                .T(" MRC")
                .I(e.Pk(indx, kPkHighWater), 15));
    ReadError(-7, indx, nw, ip);
    return -7;
  }
  PrintErrorReturn("IBRD02", code);
  PrintEmptyLines(1);
  PrintIW("     Error from finish of asyncronous transfer.");
  PrintIW(EngineLine("     IST=").I(status, 8).T(" IU=").I(e.Pk(indx, kPkCatalogue), 5).T(" L=").I(b, 8));
  WritingToFileLine(e, indx, e.Buf(b, kBfAddress));
  ReadError(code, indx, nw, ip);
  return code;
}

bool AlignedForDirect(StorageEngine& e, std::int64_t indx, std::int64_t ip0, std::int64_t r, std::int64_t rest) {
  const std::int64_t nwr = e.H(kHdNWR);
  if (e.DIRTRA < 0 || rest < e.DIRTRA || rest < nwr) return false;
  const std::int64_t block = e.Pk(indx, kPkBlock);
  return block > 1 ? ip0 % block == 0 : r == 0;
}

// Lays the pool's modified blocks of [from, from + count) over words[0 ..).
void OverlayModified(StorageEngine& e, std::int64_t indx, std::int64_t from, std::int64_t count,
                     std::span<std::int64_t> words) {
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t end = from + count;
  std::int64_t pos = from;
  while (pos < end) {
    std::int64_t n = end - pos;
    std::int64_t b = FindInPool(e, indx, pos, n);
    if (b == 0) return;
    if (b < 0) {
      b = -b;
      pos += n;
    }
    const std::int64_t lad = e.Buf(b, kBfAddress);
    if (e.Buf(b, kBfOwner) > 0) {
      const std::int64_t offset = pos - lad;
      const std::int64_t m = std::min(nwr - offset, end - pos);
      CPYW02(BufferData(b).subspan(static_cast<std::size_t>(offset)),
             words.subspan(static_cast<std::size_t>(pos - from)), m);
    }
    pos = lad + nwr;
  }
}

// Reads the block at LAD into buffer B; the words after the end of the file
// are IZERO. False when the read failed.
bool ReadBlock(StorageEngine& e, std::int64_t indx, std::int64_t b, std::int64_t lad) {
  const std::int64_t nwr = e.H(kHdNWR);
  std::span<std::int64_t> data = BufferData(b);
  std::int64_t n = IINP00(e.Pk(indx, kPkCatalogue), nwr, data, lad, indx - kPacketLength + 1);
  if (n == -3) n = 0;
  if (n < 0 || n > nwr) return false;
  std::fill(data.begin() + n, data.end(), e.IZERO);
  return true;
}

}  // namespace

std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> A, std::int64_t& IP) {
  return BufferedRead(EngineState(), INDX, NW, A, IP);
}

std::int64_t BufferedRead(StorageEngine& e, std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> A,
                          std::int64_t& IP) {
  TraceCall(e, 2, INDX, NW, IP);
  const std::int64_t nwr = e.H(kHdNWR);
  if ((IP - 1) + (NW - 1) > e.Pk(INDX, kPkHighWater)) {
    ReadError(-20, INDX, NW, IP);
    return -20;
  }
  if (NW < 0 || NW > static_cast<std::int64_t>(A.size())) {
    ReadError(-4, INDX, NW, IP);
    return -4;
  }
  std::int64_t ip0 = IP - 1, k = 0, rest = NW;
  bool directAllowed = true;
  while (rest > 0) {
    const std::int64_t r = ip0 % nwr;
    const std::int64_t lad = ip0 - r;
    std::int64_t n = rest;
    std::int64_t b = FindInPool(e, INDX, ip0, n);
    if (b <= 0 && e.Pk(INDX, kPkPending) != 0) {
      // The block in transit may be the one wanted: finish it, search again.
      const std::int64_t a = -e.Pk(INDX, kPkPending);
      const std::int64_t status = FinishWriteBehind(INDX);
      if (status < 0) return ReadAsyncFailure(e, -11, status, a, INDX, NW, IP);
      continue;
    }
    if (b <= 0) {
      if (directAllowed && AlignedForDirect(e, INDX, ip0, r, rest)) {
        const std::int64_t d = ((rest + r) / nwr) * nwr - r;
        std::int64_t done = 0;
        bool endOfFile = false;
        while (done < d) {
          const std::int64_t got =
              IINP00(e.Pk(INDX, kPkCatalogue), d - done, A.subspan(static_cast<std::size_t>(k + done)), ip0 + done,
                     INDX - kPacketLength + 1);
          if (got == -3) {
            endOfFile = true;
            break;
          }
          if (got <= 0) {
            ReadError(-1, INDX, NW, IP);
            return -1;
          }
          done += got;
        }
        OverlayModified(e, INDX, ip0, done, A.subspan(static_cast<std::size_t>(k)));
        k += done;
        ip0 += done;
        rest -= done;
        // The end of the file came first: the rest goes through the buffers.
        if (endOfFile) directAllowed = false;
        continue;
      }
      b = IBGT02(INDX, lad, 0, 0);
      if (b < 0) {
        if (b == -7) PrintIW("     Unable to extend file size.");
        const std::int64_t code = b == -7 ? -7 : -6;
        ReadError(code, INDX, NW, IP);
        return code;
      }
      e.Buf(b, kBfAddress) = lad;
      e.Buf(b, kBfOwner) = -INDX;
      if (e.Switch(kParIPSWMD) != 0) BSTA02(0, -INDX, 1);
      EnterInHashTable(INDX, b);
      if (!ReadBlock(e, INDX, b, lad)) {
        DropBuffer(INDX, b);
        ReadError(-3, INDX, NW, IP);
        return -3;
      }
    }
    const std::int64_t m = std::min(nwr - r, rest);
    // The words of one buffer move as one piece, the buffer stamped as used.
    std::memmove(&A[static_cast<std::size_t>(k)], &e.Buf(b, kBfData) + r,
                 static_cast<std::size_t>(m) * sizeof(std::int64_t));
    e.Buf(b, kBfStamp) = e.useCounter++;
    k += m;
    ip0 += m;
    rest -= m;
  }
  std::int64_t behind = 0;
  const std::int64_t started = StartWriteBehind(e, INDX, behind);
  if (started < 0) return ReadAsyncFailure(e, -12, started, behind, INDX, NW, IP);
  IP = ip0 + 1;
  return NW;
}

namespace {

// Where IBWT02 stands in its caller's words: NW words of A from address IP
// (kept as given for the error lines), the next word ip0 (0-based) and the
// k words done, `rest` to go, and the file's high-water mark.
struct WriteCursor {
  std::int64_t INDX, NW, IP;
  std::span<const std::int64_t> A;
  std::int64_t ip0, k, rest;
  std::int64_t& hw;
  // Moves the cursor past m words written.
  void Advance(std::int64_t m) {
    k += m;
    ip0 += m;
    rest -= m;
    hw = std::max(hw, ip0);
  }
};

// A write status outside the storage engine's error codes: the words went
// straight to the file and the loop goes on with the next block.
constexpr std::int64_t kWrittenDirect = 1;

// Finishes the write-behind in transit (it may hold the block wanted); 0, or
// -11 with its lines.
std::int64_t FinishTransit(StorageEngine& e, const WriteCursor& c, std::int64_t lad) {
  const std::int64_t status = FinishWriteBehind(c.INDX);
  if (status >= 0) return 0;
  WriteError(-11, c.INDX, c.NW, c.IP,
             EngineLine("     Error from finish of asyncronous transfer. ")
                 .T("IST=")
                 .I(status, 8)
                 .T(" INDF=")
                 .I(e.Pk(c.INDX, kPkCatalogue), 5)
                 .T(" L=")
                 .I(lad, 10)
                 .str());
  return -11;
}

// Drops the pool's copies of the blocks a direct write of d words replaces;
// the first block's buffer when it is in the pool (found > 0), 0 when none
// is, or -255 for a broken hashing table.
std::int64_t DropReplacedCopies(const WriteCursor& c, std::int64_t lad, std::int64_t d, std::int64_t r,
                                std::int64_t& found) {
  for (;;) {
    std::int64_t range = d + r;
    found = IBTS02(c.INDX, lad, 0, range);
    if (found >= 0) return 0;
    if (!DropBuffer(c.INDX, -found)) {
      WriteError(-255, c.INDX, c.NW, c.IP, "     Undetected error in hashing table.");
      return -255;
    }
  }
}

// Writes d words from the cursor straight to the file; 0, or -7 / -1 with
// their lines.
std::int64_t PutDirect(StorageEngine& e, const WriteCursor& c, std::int64_t d) {
  std::int64_t done = 0;
  while (done < d) {
    const std::int64_t put =
        IOUT00(e.Pk(c.INDX, kPkCatalogue), d - done, c.A.subspan(static_cast<std::size_t>(c.k + done)), c.ip0 + done,
               c.INDX - kPacketLength + 1);
    if (put <= 0) {
      const std::int64_t code = put == -7 ? -7 : -1;
      if (code == -7) e.IERR() = -7;
      WriteError(code, c.INDX, c.NW, c.IP,
                 EngineLine("     Error from direct transfer. ")
                     .T("IST=")
                     .I(put, 8)
                     .T(" INDF=")
                     .I(e.Pk(c.INDX, kPkCatalogue), 5)
                     .T(" IP=")
                     .I(c.ip0 + done, 12)
                     .T(" NO=")
                     .I(d - done, 8)
                     .str());
      return code;
    }
    done += std::min(put, d - done);
  }
  return 0;
}

// The whole blocks from the cursor go straight to the file unless the first
// of them is in the pool: kWrittenDirect, 0 with `b` the pool's buffer, or a
// negative error.
std::int64_t WriteWholeBlocks(StorageEngine& e, WriteCursor& c, std::int64_t lad, std::int64_t r, std::int64_t& b) {
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t d = ((c.rest + r) / nwr) * nwr - r;
  std::int64_t found = 0;
  if (const std::int64_t status = DropReplacedCopies(c, lad, d, r, found); status < 0) return status;
  if (found != 0) {
    b = found;  // the first block is in the pool: written there
    return 0;
  }
  if (const std::int64_t status = PutDirect(e, c, d); status < 0) return status;
  c.Advance(d);
  return kWrittenDirect;
}

// Writes the cleared blocks between the file's end and LAD (with the gap
// rule of LZERO); 0, or -7 / -2 with their lines.
std::int64_t ClearGap(StorageEngine& e, WriteCursor& c, std::span<std::int64_t> data, std::int64_t end,
                      std::int64_t lad) {
  const std::int64_t nwr = e.H(kHdNWR);
  for (std::int64_t at = end; at < lad; at += nwr) {
    const std::int64_t put = IOUT00(e.Pk(c.INDX, kPkCatalogue), nwr, data, at, c.INDX - kPacketLength + 1);
    if (put != nwr) {
      const std::int64_t code = put == -7 ? -7 : -2;
      if (code == -7) e.IERR() = -7;
      WriteError(code, c.INDX, c.NW, c.IP,
                 EngineLine("     Error clearing a block on file. ")
                     .T("IST=")
                     .I(put, 8)
                     .T(" INDF=")
                     .I(e.Pk(c.INDX, kPkCatalogue), 5)
                     .T(" L=")
                     .I(at, 10)
                     .T(" NWR=")
                     .I(nwr, 8)
                     .str());
      return code;
    }
    c.hw = std::max(c.hw, at + nwr);
  }
  return 0;
}

// Gives the block at LAD a buffer of the pool: cleared beyond the file's
// end (the gap written first when asked), else read from the file unless
// the write covers it whole. 0 with `b` the buffer, or a negative error.
std::int64_t TakeBlockBuffer(StorageEngine& e, WriteCursor& c, std::int64_t lad, std::int64_t r, std::int64_t end,
                             bool gap, std::int64_t& b) {
  const std::int64_t nwr = e.H(kHdNWR);
  b = IBGT02(c.INDX, lad, 0, 0);
  if (b < 0) {
    WriteError(-6, c.INDX, c.NW, c.IP, "");
    return -6;
  }
  e.Buf(b, kBfAddress) = lad;
  EnterInHashTable(c.INDX, b);
  std::span<std::int64_t> data = BufferData(b);
  if (lad >= end) {
    std::fill(data.begin(), data.end(), e.IZERO);
    e.Buf(b, kBfOwner) = c.INDX;
    return gap ? ClearGap(e, c, data, end, lad) : 0;
  }
  e.Buf(b, kBfOwner) = -c.INDX;
  if (!(r == 0 && c.rest >= nwr) && !ReadBlock(e, c.INDX, b, lad)) {
    DropBuffer(c.INDX, b);
    WriteError(-3, c.INDX, c.NW, c.IP, "");
    return -3;
  }
  return 0;
}

// A block not in the pool: written straight to the file when the write is
// aligned for it (kWrittenDirect), else given a buffer (0 with `b`); or a
// negative error.
std::int64_t BlockNotInPool(StorageEngine& e, WriteCursor& c, std::int64_t lad, std::int64_t r, std::int64_t& b) {
  if (c.hw < 0) {
    WriteError(-9, c.INDX, c.NW, c.IP, "");
    return -9;
  }
  const std::int64_t nwr = e.H(kHdNWR);
  const std::int64_t end = c.hw > 0 ? ((c.hw - 1) / nwr) * nwr + nwr : 0;
  const bool gap = (e.LZERO & 1) != 0 && lad > end;
  if (!gap && AlignedForDirect(e, c.INDX, c.ip0, r, c.rest)) return WriteWholeBlocks(e, c, lad, r, b);
  return TakeBlockBuffer(e, c, lad, r, end, gap, b);
}

// Copies the cursor's next words into buffer B from word r on and marks
// the block modified.
void CopyIntoBuffer(StorageEngine& e, WriteCursor& c, std::int64_t b, std::int64_t r) {
  if (e.Switch(kParIPSWMD) != 0) BSTA02(e.Buf(b, kBfOwner), c.INDX, 1);
  e.Buf(b, kBfOwner) = c.INDX;
  const std::int64_t m = std::min(e.H(kHdNWR) - r, c.rest);
  std::memmove(&e.Buf(b, kBfData) + r, &c.A[static_cast<std::size_t>(c.k)],
               static_cast<std::size_t>(m) * sizeof(std::int64_t));
  e.Buf(b, kBfStamp) = e.useCounter++;
  c.Advance(m);
}

}  // namespace

std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> A, std::int64_t& IP) {
  return BufferedWrite(EngineState(), INDX, NW, A, IP);
}

std::int64_t BufferedWrite(StorageEngine& e, std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> A,
                           std::int64_t& IP) {
  TraceCall(e, 1, INDX, NW, IP);
  const std::int64_t nwr = e.H(kHdNWR);
  if (NW < 0 || NW > static_cast<std::int64_t>(A.size())) {
    WriteError(-4, INDX, NW, IP, "");
    return -4;
  }
  WriteCursor c{INDX, NW, IP, A, IP - 1, 0, NW, e.Pk(INDX, kPkHighWater)};
  while (c.rest > 0) {
    const std::int64_t r = c.ip0 % nwr;
    const std::int64_t lad = c.ip0 - r;
    std::int64_t n = c.rest + r;
    std::int64_t b = FindInPool(e, INDX, lad, n);
    if (b <= 0 && e.Pk(INDX, kPkPending) != 0) {
      if (const std::int64_t status = FinishTransit(e, c, lad); status < 0) return status;
      continue;  // the block in transit may be the one wanted: search again
    }
    if (b <= 0) {
      const std::int64_t status = BlockNotInPool(e, c, lad, r, b);
      if (status < 0) return status;
      if (status == kWrittenDirect) continue;
    }
    CopyIntoBuffer(e, c, b, r);
  }
  std::int64_t behind = 0;
  const std::int64_t started = StartWriteBehind(e, INDX, behind);
  if (started < 0) {
    if (started == -7) e.IERR() = -7;
    WriteErrorWith(-12, INDX, NW, IP, [&] { WritingToFileLine(e, INDX, e.Buf(behind, kBfAddress)); });
    return -12;
  }
  IP = c.ip0 + 1;
  return NW;
}

}  // namespace korvel
