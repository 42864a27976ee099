// The buffer pool while the engine runs: finding the buffer of a block
// through the hashing table, obtaining a buffer (free, or stolen from the
// least recently used ends of the files' chains), writing a modified block
// back, the buffer statistics and the word copy of every transfer.
//
// IBUF words of buffer B (see buffers.cpp for the layout at start):
//   B + 7   backward link (towards the least recently used end)
//   B + 8   forward link (towards the most recently used end)
//   B + 9   LAD, the file address of the block held
//   B + 10  owner: 0 free, -INDX clean, +INDX modified block of file INDX
//   B + 11  use stamp
//   B + 12  the NWR data words
// A file's chain is anchored at its packet: INDX + 7 its least recently
// used buffer, INDX + 8 its most recently used one. The free chain is
// anchored at the control packet ICP, and the hashing table holds slot s at
// ICP + 12 + s for the hash (INDX + LAD) mod P: 0 none, B one buffer, -k k
// buffers (found by walking the file's chain).
#include <algorithm>
#include <cstring>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/nspi.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

[[gnu::always_inline]] inline std::int64_t& SlotOf(StorageEngine& e, std::int64_t indx, std::int64_t lad) {
  const std::int64_t icp = e.H(kHdICP);
  const std::int64_t p = e.Cp(icp, kCpTableSize);
  return e.HashSlot(icp, (indx + lad) % p);
}

// Takes the block entry of buffer B of the file at INDX away, when it is
// B's (see BlockKey).
void ForgetBlock(StorageEngine& e, std::int64_t indx, std::int64_t b);

// Unlinks B from the chain it is on.
[[gnu::always_inline]] inline void Unlink(StorageEngine& e, std::int64_t b) {
  const std::int64_t back = e.Buf(b, kBfBackward), forward = e.Buf(b, kBfForward);
  e.Buf(back, kBfForward) = forward;
  e.Buf(forward, kBfBackward) = back;
}

// Puts B at the most recently used end of the chain anchored at `anchor`.
// (This and the look-up steps below are inlined: every transfer that finds
// its block in the pool takes them.)
[[gnu::always_inline]] inline void LinkMostRecent(StorageEngine& e, std::int64_t anchor, std::int64_t b) {
  const std::int64_t first = e.Buf(anchor, kBfForward);
  e.Buf(b, kBfForward) = first;
  e.Buf(b, kBfBackward) = anchor;
  e.Buf(first, kBfBackward) = b;
  e.Buf(anchor, kBfForward) = b;
}

// Puts B at the least recently used end of the chain anchored at `anchor`.
void LinkLeastRecent(StorageEngine& e, std::int64_t anchor, std::int64_t b) {
  const std::int64_t last = e.Buf(anchor, kBfBackward);
  e.Buf(b, kBfBackward) = last;
  e.Buf(b, kBfForward) = anchor;
  e.Buf(last, kBfForward) = b;
  e.Buf(anchor, kBfBackward) = b;
}

// Finishes the write-behind pending for file INDX; its status (0 or more on
// success).
std::int64_t FinishPending(StorageEngine& e, std::int64_t indx) {
  const std::int64_t catalogue = e.Pk(indx, kPkCatalogue);
  std::int64_t status = ICHK00(catalogue, indx - kPacketLength + 1);
  const std::int64_t idle = IWAT00(catalogue);
  if (status >= 0 && idle < 0) status = idle;
  if (status < 0) return status;
  const std::int64_t a = Magnitude(e.Pk(indx, kPkPending));
  e.Pk(indx, kPkPending) = 0;
  e.Buf(a, kBfOwner) = -indx;
  if (e.Buf(a, kBfBackward) < 0 && e.Buf(a, kBfForward) < 0) LinkLeastRecent(e, indx, a);
  return status;
}

void ReportFinishFailure(StorageEngine& e, std::string_view routine, std::int64_t status, std::int64_t b,
                         std::int64_t indx) {
  PrintIW(EngineLine(" *** ERROR RETURN FROM ").T(routine).T(" ***"));
  PrintIW(EngineLine("     ERROR FLAG =").I(status, 3));
  PrintIW(status == -7 ? "     Unable to extend file size." : "     Wrong status from asynchronous IO ");
  PrintIW(EngineLine("     Buffer index")
              .I(e.Buf(b, kBfOwner), 8)
              .T(" File address")
              .I(e.Buf(b, kBfAddress), 12)
              .T(" MRC")
              .I(e.Pk(indx, kPkHighWater), 12));
  if (status == -7) e.IERR() = -7;
  IOTR02(3);
}

// The buffer found for the block: a pending write-behind of it finished,
// then moved to the most recently used end of the file's chain.
[[gnu::always_inline]] inline std::int64_t Found(StorageEngine& e, std::int64_t indx, std::int64_t b, std::int64_t& n) {
  if (Magnitude(e.Pk(indx, kPkPending)) == b) {
    const std::int64_t status = FinishPending(e, indx);
    if (status < 0) {
      ReportFinishFailure(e, "IBTS02", status, b, indx);
      return -Magnitude(status);
    }
  }
  // A buffer already at the most recently used end stays there: unlinking
  // and linking it again would leave the chain as it is.
  if (e.Buf(indx, kBfForward) != b || e.Buf(b, kBfBackward) != indx) {
    Unlink(e, b);
    LinkMostRecent(e, indx, b);
  }
  n = 0;
  return b;
}

// The key of the block at LAD of the file at packet INDX in the engine's
// block entries; false when either lies outside the key's fields.
bool BlockKey(std::int64_t indx, std::int64_t lad, std::uint64_t& key) {
  constexpr std::int64_t kLadBits = 44;
  if (indx < 0 || indx >= (std::int64_t{1} << (63 - kLadBits)) || lad < 0 || lad >= (std::int64_t{1} << kLadBits))
    return false;
  key = (static_cast<std::uint64_t>(indx) << kLadBits) | static_cast<std::uint64_t>(lad);
  return true;
}

// The buffer on the chain of file INDX that holds its block at LAD, found
// from the block entries; 0 when there is none. A buffer in transit
// (write-behind) is off the chain, as the chain walk finds it.
std::int64_t ChainedBuffer(StorageEngine& e, std::int64_t indx, std::int64_t lad) {
  std::uint64_t key = 0;
  if (!BlockKey(indx, lad, key)) return 0;
  const auto it = e.blockBuffers.find(key);
  if (it == e.blockBuffers.end()) return 0;
  const std::int64_t b = it->second;
  if (e.Buf(b, kBfAddress) != lad || Magnitude(e.Buf(b, kBfOwner)) != indx) return 0;
  if (e.Buf(b, kBfBackward) <= 0 || e.Buf(b, kBfForward) <= 0) return 0;
  return b;
}

// The chain walk's answer for a range of a few blocks from the block
// entries: the buffer of the block holding IP, else the one of the first
// later block inside the range (N its distance from IP, the buffer
// negative), else 0. False when the walk itself is to answer (a range of
// many blocks, a block outside the entries' keys).
bool BlocksInRange(StorageEngine& e, std::int64_t indx, std::int64_t ip, std::int64_t& n, std::int64_t& slot,
                   std::int64_t& found) {
  constexpr std::int64_t kMostBlocks = 64;
  const std::int64_t nwr = e.H(kHdNWR);
  std::uint64_t key = 0;
  if (n <= 0 || ip < 0 || nwr <= 0) return false;
  const std::int64_t r = ip % nwr, lad = ip - r;
  if ((r + n) / nwr > kMostBlocks || !BlockKey(indx, lad + r + n, key)) return false;
  if (const std::int64_t b = ChainedBuffer(e, indx, lad); b > 0) {
    if (slot == 0 || slot == -1) slot = b;  // repaired: the block is reachable directly again
    found = Found(e, indx, b, n);
    return true;
  }
  found = 0;
  for (std::int64_t k = nwr; k < r + n; k += nwr) {
    if (const std::int64_t b = ChainedBuffer(e, indx, lad + k); b > 0) {
      n = lad + k - ip;
      found = -b;
      return true;
    }
  }
  return true;
}

std::int64_t WalkChain(StorageEngine& e, std::int64_t indx, std::int64_t ip, std::int64_t& n, std::int64_t& slot) {
  if (std::int64_t found = 0; BlocksInRange(e, indx, ip, n, slot, found)) return found;
  const std::int64_t nbuf = e.H(kHdNBUF);
  const std::int64_t nwr = e.H(kHdNWR);
  std::int64_t candidate = 0, count = 0;
  std::int64_t p = e.Pk(indx, kPkNext);
  for (; p > indx; p = e.Buf(p, kBfForward)) {
    if (++count > nbuf) {
      e.IERR() = -2;
      PrintIW(EngineLine("     ERROR RETURN FROM IBTS02 ERROR FLAG:").I(-2, 4));
      PrintIW(EngineLine("     Chain of buffers is linked in loop. N:").I(count, 8));
      return 0;
    }
    const std::int64_t d = e.Buf(p, kBfAddress) - ip;
    if (d >= n || nwr + d <= 0) continue;
    if (d <= 0) {
      if (slot == 0 || slot == -1) slot = p;  // repaired: the block is reachable directly again
      return Found(e, indx, p, n);
    }
    candidate = p;
    n = d;
  }
  if (p != indx && p != 0) {
    e.IERR() = -1;
    PrintIW(EngineLine("     ERROR RETURN FROM IBTS02 ERROR FLAG:").I(-1, 4));
    PrintIW(
        EngineLine("     A buffer in front of control packet.").T(" INDX:").I(indx, 8).T(" LAD:").I(ip - ip % nwr, 12));
    e.P(kParIPSWMD) = 4;
    e.traceKind = 3;
    IOTR02(7);
    return 0;
  }
  return -candidate;
}

void ForgetBlock(StorageEngine& e, std::int64_t indx, std::int64_t b) {
  std::uint64_t key = 0;
  if (!BlockKey(indx, e.Buf(b, kBfAddress), key)) return;
  const auto it = e.blockBuffers.find(key);
  if (it != e.blockBuffers.end() && it->second == b) e.blockBuffers.erase(it);
}

// Counts the statistics entry of an owner word; entries beyond the files in
// use are not counted.
void Count(StorageEngine& e, std::int64_t owner, std::int64_t n) {
  if (owner == 0) return;
  auto& table = owner < 0 ? e.cleanCounts : e.modifiedCounts;
  const std::int64_t f = Magnitude(owner) / kPacketLength;
  if (f >= 0 && f < static_cast<std::int64_t>(table.size())) table[static_cast<std::size_t>(f)] += n;
}

std::span<std::int64_t> Data(StorageEngine& e, std::int64_t b) {
  return {&e.Buf(b, kBfData), static_cast<std::size_t>(e.H(kHdNWR))};
}

bool Excluded(StorageEngine& e, std::int64_t anchor) {
  return anchor <= e.H(kHdNMDF) * kPacketLength && e.Pk(anchor, kPkBlock) < 0;
}

// The chains stealing may take from: the MD-files whose block word is not
// negative, then the master file and the CD-array entries.
template <typename Visit>
void ForEachStealableChain(StorageEngine& e, Visit visit) {
  for (std::int64_t k = 1; k <= e.H(kHdNMDF); ++k) {
    if (e.Pk(k * kPacketLength, kPkBlock) >= 0) visit(k * kPacketLength);
  }
  if (e.H(kHdNCDF) <= 0) return;
  visit(e.masterIndex);
  for (std::int64_t c = 1; c <= e.cdEntries; ++c) visit(e.cdIndex + 4 * c);
}

std::int64_t StealCandidate(StorageEngine& e) {
  const std::int64_t first = e.H(kHdNEXT);
  // The first buffer of the main area starts as the candidate only when its
  // file may lose buffers.
  std::int64_t candidate = 0;
  const std::int64_t owner = Magnitude(e.Buf(first, kBfOwner));
  if (owner != 0 && !Excluded(e, owner)) candidate = first;
  ForEachStealableChain(e, [&](std::int64_t anchor) {
    const std::int64_t lru = e.Buf(anchor, kBfBackward);
    if (lru < first) return;
    if (candidate == 0 || e.Buf(lru, kBfStamp) < e.Buf(candidate, kBfStamp)) candidate = lru;
  });
  return candidate;
}

void TraceTaken(std::string_view what, std::int64_t indx, std::int64_t b) {
  StorageEngine& e = EngineState();
  if (e.Switch(kParIPSWMD) >= -3) return;
  PrintIW(EngineLine(" IBGT02 ")
              .T(what)
              .T(" BUFFER: I=")
              .I(indx, 6)
              .T(" K=")
              .I(e.Buf(b, kBfOwner), 6)
              .T(" LAD=")
              .I(b, 6)
              .I(e.Buf(b, kBfForward), 6)
              .I(e.Buf(b, kBfBackward), 6));
}

}  // namespace

void CPYW02(std::span<const std::int64_t> FROM, std::span<std::int64_t> TO, std::int64_t N) {
  if (N <= 0) return;
  const auto n =
      static_cast<std::size_t>(std::min<std::int64_t>(N, static_cast<std::int64_t>(std::min(FROM.size(), TO.size()))));
  std::memmove(TO.data(), FROM.data(), n * sizeof(std::int64_t));
}

void BSTA02(std::int64_t OLD, std::int64_t NEW, std::int64_t N) {
  if (OLD == NEW) return;
  StorageEngine& e = EngineState();
  Count(e, OLD, -N);
  Count(e, NEW, N);
}

std::int64_t IBTS02(std::int64_t INDX, std::int64_t IP, std::int64_t IDUM, std::int64_t& N) {
  return FindInPool(EngineState(), INDX, IP, N);
}

std::int64_t FindInPool(StorageEngine& e, std::int64_t INDX, std::int64_t IP, std::int64_t& N) {
  const std::int64_t icp = e.H(kHdICP);
  const std::int64_t p = icp > 0 ? e.Cp(icp, kCpTableSize) : 0;
  if (icp <= 0 || p <= 0) {
    PrintIW(EngineLine(" *** ERROR Hashing table is corrupted.").T(" IXHASH:").I(icp, 8).T(" NWHASH:").I(p, 8));
    return 0;
  }
  const std::int64_t nwr = e.H(kHdNWR);
  if (nwr <= 0) {
    PrintIW(EngineLine(" *** ERROR NWR is wrong: ").I(nwr, 8));
    return 0;
  }
  const std::int64_t r = IP % nwr;
  const std::int64_t lad = IP - r;
  std::int64_t& slot = SlotOf(e, INDX, lad);
  if (slot > 0 && e.Buf(slot, kBfAddress) == lad && Magnitude(e.Buf(slot, kBfOwner)) == INDX)
    return Found(e, INDX, slot, N);
  if (slot < 0) return WalkChain(e, INDX, IP, N, slot);
  // Inside one block nothing more is probed; a longer range looks at the
  // slots of its following blocks.
  for (std::int64_t k = nwr; k < r + N; k += nwr) {
    const std::int64_t next = SlotOf(e, INDX, lad + k);
    if (next < 0) return WalkChain(e, INDX, IP, N, slot);
    if (next > 0 && e.Buf(next, kBfAddress) == lad + k && Magnitude(e.Buf(next, kBfOwner)) == INDX) {
      N = lad + k - IP;
      return -next;
    }
  }
  return 0;
}

bool TakeEmptyInteger(std::int64_t IFILE, std::int64_t IPT, std::int64_t VALUE, std::int64_t& OLD) {
  StorageEngine& e = EngineState();
  // The conditions under which the read and the write each find the block
  // at its slot, move nothing but the word and print nothing: no trace, no
  // write-behind to start or finish, no conversion of the word.
  // (The pool's statistics, counted at a level of -1 or -2, are counted
  // here as the write counts them.)
  const std::int64_t md = e.Switch(kParIPSWMD), cd = e.Switch(kParIPSWCD);
  if (e.IERR() < 0 || md > 0 || (md != 0 && (md < -2 || cd > 2 || cd < -2)) || e.Switch(kParIPSWAL) > 2) return false;
  if (IPT < 1 || IFILE < 1 || IFILE > e.H(kHdNMDF)) return false;
  const std::int64_t code = e.FilePk(IFILE, kPkFormat);
  if (code % 1000 != 1 || (code / 1000 == 1 && EngineSinglesPerInteger(e) != 1)) return false;
  if (e.FilePk(IFILE, kPkBlock) <= 0 || IPT > e.FilePk(IFILE, kPkHighWater) || IPT > e.FilePk(IFILE, kPkLimit)) {
    return false;
  }
  const std::int64_t indx = IFILE * kPacketLength;
  const std::int64_t icp = e.H(kHdICP), nwr = e.H(kHdNWR);
  if (icp <= 0 || e.Cp(icp, kCpTableSize) <= 0 || nwr <= 0) return false;
  const std::int64_t r = (IPT - 1) % nwr;
  const std::int64_t lad = IPT - 1 - r;
  const std::int64_t b = SlotOf(e, indx, lad);
  if (b <= 0 || e.Buf(b, kBfAddress) != lad || Magnitude(e.Buf(b, kBfOwner)) != indx) return false;
  // Each transfer ends by starting a write-behind (with LASY), which does
  // nothing while one is pending; the pending one is finished only when it
  // is of this block. So: none pending and LASY off, or one pending of
  // another block.
  const std::int64_t pending = e.Pk(indx, kPkPending);
  if (pending == 0 ? (e.LASY & 1) != 0 : Magnitude(pending) == b) return false;
  // The read: the block to the most recently used end, the word, the stamp.
  std::int64_t n = 1;
  Found(e, indx, b, n);
  std::int64_t& word = (&e.Buf(b, kBfData))[r];
  OLD = word;
  e.Buf(b, kBfStamp) = e.useCounter++;
  e.traceKind = 2;
  e.trINDX = indx;
  e.trN = 1;
  e.trIP = IPT;
  if (OLD > 0) return true;
  // The write: the block, already at the most recently used end, modified.
  e.traceKind = 1;
  if (md != 0) BSTA02(e.Buf(b, kBfOwner), indx, 1);
  e.Buf(b, kBfOwner) = indx;
  word = VALUE;
  e.Buf(b, kBfStamp) = e.useCounter++;
  e.FilePk(IFILE, kPkHighWater) = std::max(e.FilePk(IFILE, kPkHighWater), IPT);
  return true;
}

std::int64_t IBGT02(std::int64_t INDX, std::int64_t LAD, std::int64_t IBSPEC, std::int64_t IDUM) {
  StorageEngine& e = EngineState();
  const std::int64_t icp = e.H(kHdICP);
  std::int64_t b = IBSPEC;
  if (b > 0 || e.Switch(kParIPSWMD) < -3) {
    LinkAllFreeBuffers(e);  // a buffer asked for by its place, or the trace shows the chain
  } else if (e.Cp(icp, kCpFreeFirst) == icp) {
    LinkNextFreeBuffer(e);
  }
  if (b <= 0 && e.Cp(icp, kCpFreeFirst) != icp) {
    b = e.Cp(icp, kCpFreeFirst);
    TraceTaken("FREE", INDX, b);
    Unlink(e, b);
    LinkMostRecent(e, INDX, b);
    return b;
  }
  if (b <= 0) {
    b = StealCandidate(e);
    if (b <= 0) return -6;
    TraceTaken("STOLEN", INDX, b);
  }
  std::int64_t f = Magnitude(e.Buf(b, kBfOwner));
  if (f > 0 && e.Pk(f, kPkPending) != 0) {
    const std::int64_t a = Magnitude(e.Pk(f, kPkPending));
    const std::int64_t status = FinishPending(e, f);
    if (status < 0) {
      ReportFinishFailure(e, "IBGT02", status, a, f);
      return -Magnitude(status);
    }
    if (a != b && e.Buf(a, kBfStamp) <= e.Buf(b, kBfStamp)) b = a;  // the finished buffer, older, goes instead
  }
  if (e.Buf(b, kBfBackward) > 0 && e.Buf(b, kBfForward) > 0) Unlink(e, b);
  e.Buf(b, kBfBackward) = 0;
  e.Buf(b, kBfForward) = 0;
  const std::int64_t owner = e.Buf(b, kBfOwner);
  f = Magnitude(owner);
  const std::int64_t nwr = e.H(kHdNWR);
  if (owner > 0) {
    const std::int64_t written =
        IOUT00(e.Pk(f, kPkCatalogue), nwr, Data(e, b), e.Buf(b, kBfAddress), f - kPacketLength + 1);
    if (written != nwr) {
      PrintIW(EngineLine(" *** ERROR FROM IBGT02 ***")
                  .T(" ERROR WRITING BUFFER TO FILE")
                  .I(written, 10)
                  .I(LAD, 10)
                  .I(nwr, 10));
      if (written == -7) e.IERR() = -7;
      LinkMostRecent(e, f, b);  // the block stays in the pool, still modified
      return -Magnitude(written);
    }
  }
  if (owner != 0) {
    ForgetBlock(e, f, b);
    std::int64_t& slot = SlotOf(e, f, e.Buf(b, kBfAddress));
    if (slot == b) {
      slot = 0;
    } else if (slot < 0) {
      ++slot;
    } else {
      PrintIW(EngineLine(" IBGT02 Undetected error in hashing table.")
                  .I(slot, 6)
                  .I(b, 6)
                  .I(f, 6)
                  .I(e.Buf(b, kBfAddress), 6));
      HCHK02();
      return -255;
    }
    if (e.Switch(kParIPSWMD) != 0) BSTA02(owner, 0, 1);
  }
  e.Buf(b, kBfAddress) = 0;
  e.Buf(b, kBfOwner) = 0;
  e.Buf(b, kBfStamp) = 0;
  LinkMostRecent(e, INDX, b);
  return b;
}

void EnterInHashTable(std::int64_t indx, std::int64_t b) {
  StorageEngine& e = EngineState();
  std::int64_t& slot = SlotOf(e, indx, e.Buf(b, kBfAddress));
  if (std::uint64_t key = 0; BlockKey(indx, e.Buf(b, kBfAddress), key)) e.blockBuffers[key] = b;
  if (slot == 0) {
    slot = b;
  } else if (slot > 0) {
    slot = -2;
  } else {
    --slot;
  }
}

bool DropBuffer(std::int64_t indx, std::int64_t b) {
  StorageEngine& e = EngineState();
  std::int64_t& slot = SlotOf(e, indx, e.Buf(b, kBfAddress));
  if (slot == b) {
    slot = 0;
  } else if (slot < 0) {
    ++slot;
  } else {
    return false;
  }
  ForgetBlock(e, indx, b);
  if (e.Switch(kParIPSWMD) != 0) BSTA02(e.Buf(b, kBfOwner), 0, 1);
  e.Buf(b, kBfAddress) = 0;
  e.Buf(b, kBfOwner) = 0;
  e.Buf(b, kBfStamp) = 0;
  Unlink(e, b);
  LinkAllFreeBuffers(e);
  LinkLeastRecent(e, e.H(kHdICP), b);  // the free chain's far end: taken last
  return true;
}

void StampUse(std::int64_t b) {
  StorageEngine& e = EngineState();
  e.Buf(b, kBfStamp) = e.useCounter++;
}

std::span<std::int64_t> BufferData(std::int64_t b) { return Data(EngineState(), b); }

std::int64_t FinishWriteBehind(std::int64_t indx) {
  StorageEngine& e = EngineState();
  if (e.Pk(indx, kPkPending) == 0) return 0;
  return FinishPending(e, indx);
}

std::int64_t StartWriteBehind(StorageEngine& e, std::int64_t indx, std::int64_t& buffer) {
  buffer = 0;
  if ((e.LASY & 1) == 0 || indx > e.H(kHdNMDF) * kPacketLength || e.Pk(indx, kPkPending) != 0) return 0;
  // The least recently used buffer, when the chain holds another one and
  // this one is modified.
  const std::int64_t b = e.Pk(indx, kPkPrevious);
  if (b <= indx || e.Buf(b, kBfBackward) == indx || e.Buf(b, kBfOwner) <= 0) return 0;
  Unlink(e, b);
  e.Buf(b, kBfBackward) = -indx;
  e.Buf(b, kBfForward) = -indx;
  e.Pk(indx, kPkPending) = -b;
  const std::int64_t catalogue = e.Pk(indx, kPkCatalogue);
  const std::int64_t nwr = e.H(kHdNWR);
  IBEG00(catalogue);
  const std::int64_t written = IOUT00(catalogue, nwr, Data(e, b), e.Buf(b, kBfAddress), indx - kPacketLength + 1);
  if (written == nwr) return 0;
  // Not started: the block stays modified at the least recently used end,
  // to be written when the buffer is given up or the file is closed.
  IWAT00(catalogue);
  e.Pk(indx, kPkPending) = 0;
  LinkLeastRecent(e, indx, b);
  buffer = b;
  return written < 0 ? written : -100;
}

std::int64_t WriteBackModifiedBuffers(std::int64_t indx) {
  StorageEngine& e = EngineState();
  const std::int64_t nwr = e.H(kHdNWR);
  std::int64_t count = 0;
  for (std::int64_t p = e.Pk(indx, kPkNext); p > indx; p = e.Buf(p, kBfForward)) {
    if (e.Buf(p, kBfOwner) <= 0) continue;
    if (IOUT00(e.Pk(indx, kPkCatalogue), nwr, Data(e, p), e.Buf(p, kBfAddress), indx - kPacketLength + 1) != nwr)
      return -1;
    e.Buf(p, kBfOwner) = -indx;
    ++count;
  }
  return count;
}

}  // namespace korvel

namespace korvel {

std::int64_t MainBuffersInPool() {
  StorageEngine& e = EngineState();
  const std::int64_t icp = e.H(kHdICP);
  if (icp <= 0) return 0;
  // The set-up laid the main buffers out after the hashing table, up to 199
  // words below the top of the work area.
  const std::int64_t slot = e.H(kHdNWR) + 5;
  const std::int64_t laidOut = (e.H(kHdLENGT) - (icp + 3 + e.Cp(icp, kCpTableSize)) - 199) / slot;
  return std::min(e.H(kHdNBUF), laidOut - e.packetBuffers);
}

namespace {

// Takes main buffer B out of the pool for good (its block written back
// first when modified) and clears its words; false when it could not be
// given up.
bool LeavePool(StorageEngine& e, std::int64_t indx, std::int64_t b) {
  LinkAllFreeBuffers(e);
  std::int64_t got = IBGT02(indx, 0, b, 0);
  if (got > 0 && got != b) {
    // An older buffer of a finished write-behind was given up instead: it
    // goes to the free chain, and B is asked for again.
    Unlink(e, got);
    LinkLeastRecent(e, e.H(kHdICP), got);
    got = IBGT02(indx, 0, b, 0);
  }
  if (got != b) return false;
  Unlink(e, b);
  const std::int64_t slot = e.H(kHdNWR) + 5;
  for (std::int64_t w = b + 7; w < b + 7 + slot; ++w) e.W(w) = 0;
  --e.H(kHdNBUF);
  ++e.packetBuffers;
  return true;
}

}  // namespace

std::int64_t TPKT02(std::int64_t INDX) {
  StorageEngine& e = EngineState();
  // Slots of LCP words from the top of the work area down, kept above the
  // last main buffer still in the pool, so that a slot never lies over a
  // buffer. When the slots there are all taken, the topmost main buffer
  // leaves the pool and its words become more slots.
  const std::int64_t slot = e.H(kHdNWR) + 5;
  const std::int64_t lengt = e.H(kHdLENGT);
  const std::int64_t first = e.H(kHdNEXT);
  for (;;) {
    const std::int64_t mainBuffers = MainBuffersInPool();
    const std::int64_t floor = first + mainBuffers * slot + 7;  // after the last main buffer's words
    for (std::int64_t s = lengt; s - 9 >= floor; s -= kPacketLength) {
      if (e.Pk(s, kPkState) != 0 || e.Pk(s, kPkPrevious) != 0 || e.Pk(s, kPkNext) != 0) continue;
      for (std::int64_t j = 9; j >= -9; --j) e.W(s + j) = e.W(INDX + j);
      e.Pk(s, kPkPrevious) = INDX;
      e.Pk(s, kPkNext) = e.Pk(INDX, kPkNext);
      e.Pk(s, kPkState) = 0;
      return s;
    }
    // The pool keeps three buffers at least, and a file excluded from
    // stealing keeps its buffers here too.
    if (mainBuffers < 1 || e.H(kHdNBUF) <= 3) return 0;
    const std::int64_t top = first + (mainBuffers - 1) * slot;
    const std::int64_t owner = Magnitude(e.Buf(top, kBfOwner));
    if (owner != 0 && Excluded(e, owner)) return 0;
    if (!LeavePool(e, INDX, top)) return 0;
  }
}

}  // namespace korvel
