// Closing MD-files (one, with its extension chain, or all of them and the
// engine), the flush of the whole buffer pool, and the fill of a run of
// integer words with one value.
//
// A close records the file's length and allocation account in its control
// information: the "GRAMEK" or "SCRATCH" packet receives the high-water
// word (one single word NSPI x MRC for a file of one single word per word,
// else the 64-bit MRC at data word 4), and an account of kind 2 or 3 is
// written back at its ISAV address.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

// Shuts files of the storage engine down in stages: lengths and accounts go into control words,
// pending transfers are finished, changed buffers are written, and then descriptors are closed.
// MACL02 with a file number does this over that file's own buffer chain and its extensions; with 0
// it records the files, lets CLOS02 empty the pool and closes them one by one. They share the
// state from EngineState, where a positive owner word marks a changed buffer and a negative one a
// buffer already written. An IERR from before the call is set aside during the work and put back.
// MDCI02, apart from this, fills a range of words.
std::vector<std::int32_t> AccountSingles(std::span<const std::int64_t> record, std::int64_t v, std::int64_t nspi);

namespace {

void MaclErrorReturn(StorageEngine& e) {
  PrintEmptyLines(3);
  PrintIW(" *** ERROR RETURN FROM MACL02 ***");
  PrintEmptyLines(1);
  PrintIW(EngineLine("     ERROR FLAG =").I(e.IERR(), 5));
}

// The length and account of file I written into its control information;
// WALK visits every packet, else only the first.
void UpdateControl(StorageEngine& e, std::int64_t i, bool walk) {
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  const std::int64_t m = i * kPacketLength;
  // Here a is the position of the packet's count word, so data word 1 lies at a + 1 and data word
  // 4 at a + 4. For a kind other than 1 or 2, or a kind 2 packet whose count is 4 or less, no
  // length is written.
  auto writeLength = [&](std::int64_t a, std::int64_t n, std::int64_t v) {
    if (v == 1) {
      const std::array<std::int32_t, 1> w{static_cast<std::int32_t>(nspi * e.Pk(m, kPkHighWater))};
      std::int64_t at = a + 1;
      MAWS02(i, at, 1, std::span<const std::int32_t>(w));
    } else if (v == 2 && n > 4) {
      const std::int64_t mrc = e.Pk(m, kPkHighWater);
      // The low half goes first, then the high half. A high-water word of 5000000000 is stored as
      // 705032704 and 1, since 1 x 4294967296 + 705032704 gives it back.
      const std::array<std::int32_t, 2> w{static_cast<std::int32_t>(mrc & 0xFFFFFFFF),
                                          static_cast<std::int32_t>(mrc >> 32)};
      std::int64_t at = a + 4;
      MAWS02(i, at, 2, std::span<const std::int32_t>(w));
    }
  };
  // Copies the account of file I, ten words from position 10 x I + 1 (21 to 30 for file 2), to the
  // address in its second word. It does nothing when NCDF is 0 or NCDA is below 10, which is why
  // closing everything must keep NCDF set until the walk is done.
  auto copyAccount = [&](std::int64_t v) {
    if (e.H(kHdNCDF) == 0 || e.P(kParNCDA) < 10) return;
    if (ICDR00(10, 10 * i + 1) <= 1) return;
    std::array<std::int64_t, 10> rec{};
    std::int64_t pos = 10 * i + 1;
    NCDR01(10, pos, 10, rec);
    if (e.IERR() < 0 || rec[1] <= 0) return;
    const std::vector<std::int32_t> words = AccountSingles(rec, v, nspi);
    std::int64_t at = rec[1];
    MAWS02(i, at, static_cast<std::int64_t>(words.size()), std::span<const std::int32_t>(words));
  };
  std::int64_t p = 1;
  // The position p moves from packet to packet. The limit of 10000 rounds ends the walk even if
  // damaged counts lead it back to a packet it has already passed.
  for (int guard = 0; guard < 10000 && e.IERR() >= 0; ++guard) {
    std::array<std::int32_t, 6> head{};
    std::int64_t at = p;
    MARS02(i, at, 6, head);
    if (e.IERR() < 0) return;
    const std::int64_t l = head[0] % 256;
    if (l == 0 || head[1] == 0) return;
    Chars<8> key;
    std::int64_t nchar = 0, ntw = 0;
    CNVT02(key.span(), nchar, head, ntw, 2);
    // A key of 2 to 5 words keeps head[ntw], the count word behind the key, inside the six words
    // read above.
    if (nchar == 0 || ntw < 2 || ntw > 5) return;
    const std::int64_t a = p + ntw;
    std::array<std::int32_t, 10> data{};
    std::int64_t n = head[static_cast<std::size_t>(ntw)];
    const std::int64_t readable = std::clamp<std::int64_t>(n, 1, 10);
    std::int64_t da = a;
    MARS02(i, da, readable, std::span<std::int32_t>(data).first(static_cast<std::size_t>(readable)));
    if (e.IERR() < 0) return;
    // The read starts at the count word, so data[3] is data word 3, the kind. A packet with a
    // count of 3 or less has no such word and is taken as kind 1.
    const std::int64_t v = n <= 3 ? 1 : data[3];
    const std::string k(key.view());
    if (!walk) {
      writeLength(a, n, v);
      copyAccount(v);
      return;
    }
    if (k == "GRAMEK  " || k == "SCRATCH ") {
      writeLength(a, n, v);
      // The count includes its own word, so the next packet begins at a + n. With p = 1, a key of
      // 2 words and a count of 10, a is 3 and the next key is at 13.
      p = a + n;
    } else if (k == "ALLOCATE") {
      // The account of a file is kept in the units of the file-control
      // packet before it, whose factor is in the descriptor.
      copyAccount(e.Pk(m, kPkFormat) / 1000 == 1 ? 1 : 2);
      return;
    } else if (k == "FILENAME" || k == "UNKNOWN ") {
      p = a + n;
    } else {
      return;
    }
  }
}

// The buffers of the pool in address order: the main area's, then the
// extended area's.
std::vector<std::int64_t> AllBuffers(StorageEngine& e) {
  std::vector<std::int64_t> out;
  const std::int64_t icp = e.H(kHdICP);
  if (icp <= 0) return out;
  LinkAllFreeBuffers(e);
  const std::int64_t nwr = e.H(kHdNWR);
  // Buffers lie NWR + 5 words apart in both areas. With icp 12, a hash table of 10 and NWR 1024,
  // the first main buffer is at 10 + 7 + 10 = 27 and the second at 1056.
  const std::int64_t slot = nwr + 5;
  const std::int64_t n = icp - 2;
  const std::int64_t p = e.Cp(icp, kCpTableSize);
  const std::int64_t nbuf = e.H(kHdNBUF);
  const std::int64_t main = MainBuffersInPool();
  for (std::int64_t b = 1; b <= main; ++b) out.push_back(n + 7 + p + (b - 1) * slot);
  for (std::int64_t k = 1; k <= nbuf - main; ++k) out.push_back(e.extendedFirst + (k - 1) * slot);
  return out;
}

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// Completes the pending transfer of the file at m (HCHK02's rule).
bool FinishPendingOf(StorageEngine& e, std::int64_t m, std::int64_t& status) {
  // kPkPending holds the buffer position negated, so the callers test for a value below zero
  // before they come here. On a failed wait the value stays set and the buffer is not relinked.
  const std::int64_t b = -e.Pk(m, kPkPending);
  const std::int64_t id = e.Pk(m, kPkCatalogue);
  status = ICHK00(id, m - 18);
  if (status >= 0) status = IWAT00(id);
  if (status < 0) return false;
  e.Pk(m, kPkPending) = 0;
  // The negative owner says the buffer has been written, so the owner tests in CloseOne and CLOS02
  // do not write it a second time.
  e.Buf(b, kBfOwner) = -m;
  // Two negative links mean the buffer was out of its chain during the transfer. It goes back in
  // front of nx, its old successor. The predecessor is taken from nx as it stands now, so nx's
  // backward link may be overwritten only as the last step.
  if (e.Buf(b, kBfBackward) < 0 && e.Buf(b, kBfForward) < 0) {
    const std::int64_t nx = -e.Buf(b, kBfForward);
    e.Buf(b, kBfForward) = nx;
    e.Buf(b, kBfBackward) = e.Buf(nx, kBfBackward);
    e.Buf(e.Buf(nx, kBfBackward), kBfForward) = b;
    e.Buf(nx, kBfBackward) = b;
  }
  return true;
}

// Appends b to the free list, whose last buffer links forward to icp. The old last buffer must be
// linked to b before kCpFreeLast is overwritten, as its position is read from there. The caller
// must already have taken b out of its former chain, because both links are replaced.
void LinkFreeTail(StorageEngine& e, std::int64_t b) {
  LinkAllFreeBuffers(e);
  const std::int64_t icp = e.H(kHdICP);
  e.Buf(b, kBfForward) = icp;
  e.Buf(b, kBfBackward) = e.Cp(icp, kCpFreeLast);
  e.Buf(e.Cp(icp, kCpFreeLast), kBfForward) = b;
  e.Cp(icp, kCpFreeLast) = b;
}

// Closes the one MD-file IFILE: its control record brought up to date, a
// pending transfer finished and its changed buffers written. False after an
// error (IERR set).
bool CloseOne(StorageEngine& e, std::int64_t ifile, std::int64_t& remembered) {
  // One round closes one file, and the end of the round moves on to its extension file. The limit
  // of 100 rounds stops a chain of extensions that runs in a circle.
  for (int guard = 0; guard < 100; ++guard) {
    const std::int64_t m = ifile * kPacketLength;
    std::int64_t& kmax = e.Pk(m, kPkLimit);
    std::int64_t& mrc = e.Pk(m, kPkHighWater);
    // A limit of 0 means the file is not open. The flag 209 is positive, so it does not count as
    // an error: the result is true and the later tests for IERR below zero let it pass.
    if (kmax == 0) {
      e.IERR() = 209;
      if (e.Switch(kParIPSWMD) >= 0) {
        PrintIW(EngineLine(" *** MD-FILE")
                    .I(ifile, 5)
                    .T(" IS NOT OPEN.")
                    .T("     NIPREA")
                    .I(e.Pk(m, kPkFormat), 4)
                    .T(" MRC")
                    .I(mrc, 12)
                    .T(" KMAX")
                    .I(kmax, 12));
      }
      remembered = mrc;
      mrc = 0;
      return true;
    }
    // This comes before the buffers are written, so that control words changed in the pool go to
    // disk with them in the loop below. Files shorter than six words are left out because
    // UpdateControl starts by reading six.
    if (kmax > 0 && mrc >= 6 && e.Pk(m, kPkBlock) >= 0) UpdateControl(e, ifile, false);
    if (e.Pk(m, kPkPending) < 0) {
      std::int64_t status = 0;
      if (!FinishPendingOf(e, m, status)) {
        e.IERR() = -211;
        PrintIW(EngineLine(" *** Error from finish of asyncronous transfer. IST:").I(status, 6));
        MaclErrorReturn(e);
        return false;
      }
    }
    const std::int64_t nwr = e.H(kHdNWR);
    const std::int64_t nbuf = e.H(kHdNBUF);
    const std::int64_t icp = e.H(kHdICP);
    const std::int64_t nh = icp > 0 ? e.Cp(icp, kCpTableSize) : 0;
    std::int64_t released = 0;
    for (std::int64_t p = e.Pk(m, kPkNext); p > m;) {
      // The successor is read first because LinkFreeTail overwrites the forward link. The chain is
      // a ring through the file's packet at m, and the loop ends when the position is no longer
      // above m.
      const std::int64_t next = e.Buf(p, kBfForward);
      if (e.Buf(p, kBfOwner) > 0) {
        e.trIP = e.Buf(p, kBfAddress);
        e.trN = nwr;
        e.trLAD = p;
        if (e.Switch(kParIPSWMD) != 0) IOTR02(2);
        const std::int64_t put = IOUT00(e.Pk(m, kPkCatalogue), nwr, BufferData(p), e.Buf(p, kBfAddress), m - 18);
        // A short count is an error just like a negative status. The return comes before any
        // unlinking, so the buffer still belongs to the file and keeps its contents.
        if (put != nwr) {
          e.IERR() = -2;
          PrintIW(EngineLine(" *** Error writing buffer to disk. IST:").I(put, 6));
          MaclErrorReturn(e);
          return false;
        }
      }
      e.Buf(e.Buf(p, kBfBackward), kBfForward) = e.Buf(p, kBfForward);
      e.Buf(e.Buf(p, kBfForward), kBfBackward) = e.Buf(p, kBfBackward);
      LinkFreeTail(e, p);
      // The slot is found from address plus m: a sum of 1065 in a table of 101 gives slot 55. A
      // slot holds the position of a single buffer, or a negative count when several share it, so
      // taking one of three away turns -3 into -2. Any other value means that table and chain
      // disagree.
      std::int64_t& slot = e.HashSlot(icp, (e.Buf(p, kBfAddress) + m) % nh);
      if (slot == p) {
        slot = 0;
      } else if (slot < 0) {
        ++slot;
      } else {
        e.IERR() = -255;
        PrintIW(EngineLine(" MACL02 Undetected error in hashing table.")
                    .T("        Hash value        ")
                    .I((e.Buf(p, kBfAddress) + m) % nh, 8));
        PrintIW(EngineLine("        Hash table index  ").I(icp, 8));
        PrintIW(EngineLine("        Hash table entry L").I(slot, 8));
        PrintIW(EngineLine("        Buffer index   LAD").I(p, 8));
        PrintIW(EngineLine("        NRBUF=").I(e.Buf(p, kBfOwner), 8));
        PrintIW(EngineLine("        Record address").I(e.Buf(p, kBfAddress), 12));
        e.traceKind = 3;
        IOTR02(9);
        HCHK02();
        NOOP00();
        MaclErrorReturn(e);
        return false;
      }
      // These words are cleared last because the hash step above, and its error report, still need
      // the address and the owner.
      e.Buf(p, kBfAddress) = 0;
      e.Buf(p, kBfOwner) = 0;
      e.Buf(p, kBfStamp) = 0;
      // A chain cannot hold more buffers than the pool has, so a higher count shows that the links
      // run in a loop.
      if (++released > nbuf) {
        e.IERR() = -204;
        PrintIW(EngineLine("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:").I(released, 8));
        MaclErrorReturn(e);
        return false;
      }
      p = next;
    }
    ICLO00(e.Pk(m, kPkCatalogue));
    // This must be read before the two resets below, because kmax and mrc are references into the
    // file's packet.
    remembered = e.Pk(m, kPkBlock) < 0 ? 0 : (kmax < 0 ? -1 : mrc);
    kmax = 0;
    mrc = 0;
    std::int64_t& ext = e.Pk(m, kPkExtension);
    if (ext <= 0) return true;
    // The link is negated once it has been followed, so a later close of this file stops here. The
    // link is a packet position, which divided by the packet length gives the extension's file
    // number.
    ext = -ext;
    ifile = -ext / kPacketLength;
  }
  return true;
}

}  // namespace

// Empties the whole buffer pool: it finishes pending transfers, writes changed buffers and returns
// the buffers to the free list with zeroed data. The files stay open, as no descriptor is closed
// here. The first failure ends the flush, leaving later buffers and the hash table as they are.
void CLOS02() {
  StorageEngine& e = EngineState();
  // A flag left by an earlier error does not stop the flush: the changed
  // buffers are written and the first error is reported afterwards.
  const std::int64_t earlier = e.IERR();
  if (earlier < 0) e.IERR() = 0;
  if (e.Switch(kParIPSWCD) > 0 || e.Switch(kParIPSWMD) > 0) {
    PrintEmptyLines(1);
    PrintIW("     ENTERING CLOS02");
  }
  e.traceKind = 6;
  e.trIA = 0;
  const std::int64_t nwr = e.H(kHdNWR);
  auto leave = [&] {
    if (e.Switch(kParIPSWCD) > 0 || e.Switch(kParIPSWMD) > 0) {
      PrintEmptyLines(1);
      PrintIW("     LEAVING CLOS02");
    }
    if (earlier < 0) e.IERR() = earlier;
  };
  auto errorReturn = [&] {
    PrintEmptyLines(1);
    PrintIW(" *** ERROR RETURN FROM CLOS02 ***");
    PrintIW(EngineLine("     ERROR FLAG =").I(e.IERR(), 3));
    leave();
  };
  // The positions are collected before the loop starts, so the relinking inside it cannot disturb
  // the order of the visit.
  for (const std::int64_t p : AllBuffers(e)) {
    if (e.Buf(p, kBfOwner) != 0) {
      const std::int64_t m = Magnitude(e.Buf(p, kBfOwner));
      if (e.Pk(m, kPkPending) < 0) {
        std::int64_t status = 0;
        if (!FinishPendingOf(e, m, status)) {
          e.IERR() = -12;
          PrintIW(
              EngineLine("     ERROR RETURN FROM IWAT00: IST=").I(status, 4).T(" INDX=").I(e.Pk(m, kPkCatalogue), 10));
          // Status -7 keeps its own flag, here and for the direct write below, so a caller can
          // tell a file that could not grow from other failures.
          if (status == -7) {
            e.IERR() = -7;
            PrintEmptyLines(1);
            PrintIW("     Unable to extend file when writing.");
          }
          return errorReturn();
        }
      }
      // The owner is tested again because finishing the transfer may have just marked this very
      // buffer as written.
      if (e.Buf(p, kBfOwner) > 0) {
        const std::int64_t indx = e.Buf(p, kBfOwner);
        e.trIP = e.Buf(p, kBfAddress);
        e.trINDX = indx;
        e.trLAD = p;
        if (e.Switch(kParIPSWMD) != 0) IOTR02(2);
        const std::int64_t put = IOUT00(e.Pk(indx, kPkCatalogue), nwr, BufferData(p), e.Buf(p, kBfAddress), indx - 18);
        if (put != nwr) {
          e.IERR() = put == -7 ? -7 : -1;
          return errorReturn();
        }
      }
    }
    if (e.Buf(p, kBfBackward) > 0 && e.Buf(p, kBfForward) > 0) {
      e.Buf(e.Buf(p, kBfBackward), kBfForward) = e.Buf(p, kBfForward);
      e.Buf(e.Buf(p, kBfForward), kBfBackward) = e.Buf(p, kBfBackward);
    }
    // Free buffers are moved too, so the free list comes out in the order of AllBuffers.
    LinkFreeTail(e, p);
    e.Buf(p, kBfAddress) = 0;
    e.Buf(p, kBfOwner) = 0;
    e.Buf(p, kBfStamp) = 0;
    std::span<std::int64_t> data = BufferData(p);
    std::fill(data.begin(), data.end(), 0);
  }
  const std::int64_t icp = e.H(kHdICP);
  if (icp > 0) {
    // With the pool empty the table can be zeroed as a whole, without the slot-by-slot bookkeeping
    // of CloseOne.
    for (std::int64_t s = 0; s < e.Cp(icp, kCpTableSize); ++s) e.HashSlot(icp, s) = 0;
  }
  e.blockBuffers.clear();
  leave();
}

// Closes file IFIL, or all files and the engine's own two when it is 0. Only the remainder by
// 1073741824 counts, so 1073741829 means file 5. A negative number stays negative and is refused
// with -201, like one above NMDF.
void MACL02(std::int64_t IFIL) {
  StorageEngine& e = EngineState();
  const std::int64_t ifile = IFIL % (std::int64_t{1} << 30);
  if (e.Switch(kParIPSWMD) > 2) {
    PrintEmptyLines(1);
    PrintIW(EngineLine("     ENTERING MACL02 : IFIL=").I(ifile, 5));
  }
  std::int64_t remembered = 0;
  auto leaving = [&] {
    if (e.Switch(kParIPSWMD) > 0) {
      PrintEmptyLines(1);
      PrintIW(EngineLine("     LEAVING MACL02 : NW=").I(remembered, 8));
    }
  };
  const std::int64_t nmdf = e.H(kHdNMDF);
  if (ifile < 0 || ifile > nmdf) {
    e.IERR() = -201;
    PrintIW(EngineLine(" *** FILE NUMBER IS WRONG").I(ifile, 8).T(" MAXIMUM").I(nmdf, 8));
    MaclErrorReturn(e);
    return leaving();
  }
  // An error flag left by an earlier call does not stop the close from
  // recording the files and writing their buffers; the first error is the
  // one reported.
  const std::int64_t earlier = e.IERR();
  if (earlier < 0) e.IERR() = 0;
  auto restore = [&] {
    if (earlier < 0) e.IERR() = earlier;
  };
  if (ifile == 0) {
    // The walk must come before CLOS02, since it reads and writes control words while files and
    // CD-file are still in use. It stops at the first error, but the flush and the closes below
    // are still carried out.
    for (std::int64_t k = 1; k <= nmdf && e.IERR() >= 0; ++k) {
      const std::int64_t m = k * kPacketLength;
      if (e.Pk(m, kPkLimit) > 0 && e.Pk(m, kPkBlock) >= 0 && e.Pk(m, kPkHighWater) >= 6) UpdateControl(e, k, true);
    }
    const std::int64_t beforeFlush = e.IERR();
    CLOS02();
    if (beforeFlush < 0) e.IERR() = beforeFlush;
    for (std::int64_t k = 1; k <= nmdf; ++k) {
      const std::int64_t m = k * kPacketLength;
      if (e.Pk(m, kPkLimit) != 0) {
        remembered = e.Pk(m, kPkBlock) < 0 ? 0 : (e.Pk(m, kPkLimit) < 0 ? -1 : e.Pk(m, kPkHighWater));
        ICLO00(e.Pk(m, kPkCatalogue));
        e.Pk(m, kPkLimit) = 0;
      }
      e.Pk(m, kPkHighWater) = 0;
    }
    // These two files go last because the accounts copied in the walk above come from them.
    // Setting NCDF to 0 marks them closed, and a second call skips this step.
    if (e.H(kHdNCDF) == 2) {
      ICLO00(e.Pk(e.masterIndex, kPkCatalogue));
      ICLO00(e.Pk(e.cdIndex, kPkCatalogue));
      remembered = e.H(kHdNWR) * e.cdBlocks;
      e.H(kHdNCDF) = 0;
    }
    restore();
    return leaving();
  }
  if (!CloseOne(e, ifile, remembered)) {
    restore();
    return leaving();
  }
  if (earlier < 0) {
    e.IERR() = earlier;
  }
  leaving();
}

// ---------------------------------------------------------------------------
// MDCI02

std::span<std::int64_t> EngineRealWorkArea() {
  // Gives the real work area at the present length of NWORK, with a negative value taken as 0.
  // After NWORK changes, the next call resizes the vector, so a span from an earlier call must not
  // be kept.
  StorageEngine& e = EngineState();
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(e.P(kParNWORK), 0));
  if (e.realWork.size() != n) e.realWork.resize(n, 0);
  return e.realWork;
}

void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const std::int64_t ip0 = IP;
  const EngineLine entering = EngineLine("     ENTERING MDCI02 :")
                                  .T(" IFILE=")
                                  .I(IFILE, 6)
                                  .T(" IP=")
                                  .I(ip0, 6)
                                  .T(" NW=")
                                  .I(NW, 6)
                                  .T(" I =")
                                  .I(I, 10);
  if (e.Switch(kParIPSWMD) > 2) {
    PrintEmptyLines(1);
    PrintIW(entering);
  }
  auto finish = [&] {
    if (e.IERR() < 0) {
      // A refused write on a read-only file keeps its own flag for the caller.
      if (e.IERR() != -219) e.IERR() = -1;
      PrintEmptyLines(3);
      PrintIW(" *** ERROR RETURN FROM MDCI02 ***");
      PrintEmptyLines(1);
      PrintIW(EngineLine("     ERROR FLAG =").I(e.IERR(), 3));
      PrintIW(entering);
    }
    if (e.Switch(kParIPSWMD) > 2) {
      PrintEmptyLines(1);
      PrintIW(EngineLine("     LEAVING MDCI02 :").T(" IP=").I(IP, 6));
    }
  };
  if (NW <= 0) return finish();
  const std::int64_t g = IFILE >= 1 && IFILE <= e.H(kHdNMDF) ? NWSI02(IFILE) : 0;
  if (g == 0) {
    if (e.IERR() >= 0) e.IERR() = -1;
    return finish();
  }
  const std::int64_t nwork = e.P(kParNWORK);
  // Both lengths are the largest multiple of g that fits. For g = 300 the small piece is 3 x 300 =
  // 900 words and, with NWORK 1000000, the large one is 999900. A g beyond 1024 words makes c1
  // zero.
  const std::int64_t c1 = g * (1024 / g);
  const std::int64_t c2 = g * (nwork / g);
  const std::int64_t l = 10 * nwork;
  // The short way, through the integer work buffer in pieces of at most 1024 words. With pieces of
  // 900, a fill of 2500 words takes two full writes and one of 700.
  auto scratch = [&] {
    const std::int64_t ch = c1 != 0 ? std::abs(c1) : 1024;
    std::span<std::int64_t> buf = EngineIntegerWorkBuffer();
    std::fill(buf.begin(), buf.begin() + ch, I);
    for (std::int64_t k = 0; k < NW / ch && e.IERR() >= 0; ++k)
      MAWI02(IFILE, IP, ch, buf.first(static_cast<std::size_t>(ch)));
    if (NW % ch > 0 && e.IERR() >= 0) MAWI02(IFILE, IP, NW % ch, buf.first(static_cast<std::size_t>(NW % ch)));
  };
  // The large work area costs a save and a restore of its contents, so it is used above ten times
  // NWORK words, or when g is negative and too large for the small buffer.
  if (!(NW > l || (c1 == 0 && g < 0))) {
    scratch();
    return finish();
  }
  const std::int64_t c2m = std::abs(c2);
  const std::int64_t q = c2m > 0 ? NW / c2m : 0;
  const std::int64_t rest = NW - q * c2m;
  const std::int64_t ag = std::abs(g);
  // Without a full piece only the part needed is filled, rounded up beyond the rest: g of size
  // 2000 and a rest of 5000 give 2000 x 3 = 6000 words.
  const std::int64_t fill = q == 0 ? ag * (rest / ag + 1) : c2m;
  const std::int64_t savedSwitch = e.Switch(kParIPSWAL);
  // The switch is at -1 only while space is requested, which keeps the engine's own lines quiet
  // during an attempt that may fail. It is put back before any return.
  e.P(kParIPSWAL) = -1;
  std::int64_t f = -IFILE;
  const std::int64_t t = IAMI03(f, nwork);
  e.P(kParIPSWAL) = savedSwitch;
  if (e.IERR() == -1 || e.IERR() == -2) return finish();
  // No room for the saved copy is not fatal here: the flag is cleared and the short way does the
  // work, unless g is too large for it.
  if (e.IERR() < -2) {
    e.IERR() = 0;
    if (c1 == 0 && g < 0) {
      e.IERR() = -1;
      return finish();
    }
    scratch();
    return finish();
  }
  if (e.IERR() > 0) e.IERR() = 0;
  std::span<std::int64_t> work = EngineRealWorkArea();
  std::int64_t at = t;
  // The work area may hold a caller's data, so its NWORK words are parked in the space at t and
  // read back after the fill. A copy of t is passed, since t is needed again for the read and the
  // release.
  MAWI02(f, at, nwork, work);
  if (e.IERR() < 0) return finish();
  std::fill(work.begin(), work.begin() + std::min<std::int64_t>(fill, nwork), I);
  // For 25000000 words in pieces of 999900 this makes 25 writes, and the line below adds the
  // remaining 2500.
  for (std::int64_t k = 0; k < q && e.IERR() >= 0; ++k)
    MAWI02(IFILE, IP, c2m, work.first(static_cast<std::size_t>(c2m)));
  if (rest > 0 && e.IERR() >= 0) MAWI02(IFILE, IP, rest, work.first(static_cast<std::size_t>(rest)));
  if (e.IERR() < 0) return finish();
  at = t;
  MARI02(f, at, nwork, work);
  if (e.IERR() < 0) return finish();
  REMI03(f, t, nwork);
  finish();
}

}  // namespace korvel
