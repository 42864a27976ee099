// Record space allocation: next-fit over a circular free list kept inside
// the word space, with boundary tags (a block's first and last word hold its
// address, negated while it is free) so that a freed block finds its free
// neighbours in the same page without a search.
#include "qb/src/space.h"

#include <algorithm>

#include "qb/src/dbfile.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/pagefile.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::kUndefined;
using qb::Locate;
using qb::Report;
using qb::W;

constexpr int32_t kNone = -1;

int32_t& Head() { return Dir(qb::kDcIADEL); }

// Resident index of the free block at `addr`, checked to carry the free
// mark and a sane length; kUndefined (after a fatal report) otherwise.
int64_t FreeBlock(int32_t addr) {
  const int64_t p = addr > 0 ? Locate(addr) : kUndefined;
  if (!qb::InArea(p) || W(p) != -addr || qb::Blk(p, qb::kBkLW) < 6 || !qb::InArea(p + qb::Blk(p, qb::kBkLW) - 1)) {
    Report(QbStatus::kAddressingError, "QBIDAL", {addr, 0});
    return kUndefined;
  }
  return p;
}

// Takes the free block at `addr` out of the list; the head moves to its
// successor, or -1 when it was alone.
bool Unlink(int32_t addr) {
  int64_t p = FreeBlock(addr);
  if (p == kUndefined) return false;
  const int32_t prev = qb::Blk(p, qb::kBkPREV);
  const int32_t next = qb::Blk(p, qb::kBkNEXT);
  if (next == addr) {
    Head() = kNone;
    return true;
  }
  const int64_t pp = FreeBlock(prev);
  if (pp == kUndefined) return false;
  qb::Blk(pp, qb::kBkNEXT) = next;
  QBPAGE(JPDT, prev);
  const int64_t np = FreeBlock(next);
  if (np == kUndefined) return false;
  qb::Blk(np, qb::kBkPREV) = prev;
  QBPAGE(JPDT, next);
  Head() = next;
  return true;
}

// Inserts the free block at `addr` (resident at `p`, pinned by the caller)
// after the head and makes it the head.
bool Insert(int32_t addr, int64_t p) {
  if (Head() == kNone) {
    qb::Blk(p, qb::kBkPREV) = addr;
    qb::Blk(p, qb::kBkNEXT) = addr;
    Head() = addr;
    return true;
  }
  const int32_t h = Head();
  const int64_t hp = FreeBlock(h);
  if (hp == kUndefined) return false;
  const int32_t hn = qb::Blk(hp, qb::kBkNEXT);
  qb::Blk(p, qb::kBkPREV) = h;
  qb::Blk(p, qb::kBkNEXT) = hn;
  qb::Blk(hp, qb::kBkNEXT) = addr;
  QBPAGE(JPDT, h);
  const int64_t np = FreeBlock(hn);
  if (np == kUndefined) return false;
  qb::Blk(np, qb::kBkPREV) = addr;
  QBPAGE(JPDT, hn);
  Head() = addr;
  return true;
}

// Gives the multi-page block cut from the end of a free block of r words
// its own page-map entries and frame group.
void SplitPages(int32_t freeAddr, int64_t r) {
  const int64_t page = qb::WordOf(freeAddr) / kPageWords;
  const int64_t moved = page + r / kPageWords;
  const int32_t filePage = W(W(qb::kOFDBA) + page);
  W(W(qb::kOFDBA) + moved) = filePage == kUndefined ? kUndefined : filePage + static_cast<int32_t>(r / kPageWords);
  const int32_t frame = W(W(qb::kOFCMA) + page);
  if (frame < 1) return;
  const int32_t loc = frame + static_cast<int32_t>(r);
  W(W(qb::kOFCMA) + moved) = loc;
  qb::NoteFramePage(loc, moved);
  const int64_t f = (loc - 1) / kPageWords;
  qb::TmPag(f) = W(qb::kTIMEC);
  qb::CdPag(f) = -1;
  qb::CdPag((frame - 1) / kPageWords) = -1;
  qb::NoteWrite();
}

// The free-list part of QBIDAL: true when a block was found (or a fatal
// damage was reported).
bool FromFreeList(int& lw, int64_t& loc, int& iarec) {
  if (Head() == kNone || lw > Dir(qb::kDcMXDEL)) return false;
  const int32_t start = Head();
  int32_t addr = start;
  int32_t largest = 0;
  const int64_t limit = int64_t{Dir(qb::kDcNDDIR)} + 1;
  for (int64_t seen = 0; seen < limit; ++seen) {
    const int64_t p = FreeBlock(addr);
    if (p == kUndefined) return true;
    const int32_t s = qb::Blk(p, qb::kBkLW);
    const int32_t next = qb::Blk(p, qb::kBkNEXT);
    largest = std::max(largest, s);
    const bool fits = s >= lw && (s <= kPageWords || lw > kPageWords);
    if (fits) {
      const int64_t r = int64_t{s} - lw;
      const int32_t tag = qb::NextTag(qb::TagOf(addr));
      if (r >= Dir(qb::kDcSZMIN) && r >= lw) {
        if (r >= kPageWords && (r % kPageWords != 0 || qb::WordOf(addr) % kPageWords != 0)) {
          Report(QbStatus::kAddressingError, "QBIDAL", {addr, static_cast<int32_t>(r)});
          return true;
        }
        qb::Blk(p, qb::kBkLW) = static_cast<int32_t>(r);
        W(p + r - 1) = -addr;
        Head() = addr;
        Dir(qb::kDcSDDIR) -= lw;
        QBPAGE(JPDT, addr);
        if (r >= kPageWords) SplitPages(addr, r);
        loc = p + r;
        iarec = static_cast<int32_t>(8 * (qb::WordOf(addr) + r) + tag);
        return true;
      }
      QBPAGE(JPF, addr);
      bool ok = true;
      if (next == addr) {
        Head() = kNone;
        Dir(qb::kDcSDDIR) = 0;
        Dir(qb::kDcNDDIR) = 0;
        Dir(qb::kDcMXDEL) = 0;
      } else {
        ok = Unlink(addr);
        Dir(qb::kDcSDDIR) -= s;
        Dir(qb::kDcNDDIR) -= 1;
      }
      QBPAGE(JPRT, addr);
      if (!ok) return true;
      lw = s;
      loc = Locate(addr);
      iarec = static_cast<int32_t>(8 * qb::WordOf(addr) + tag);
      return true;
    }
    addr = next;
    if (addr == start) break;
  }
  Dir(qb::kDcMXDEL) = largest;
  return false;
}

// The usual request, with the directory's control words read in place: no
// free block can serve it (the list is empty or holds none as long) and it
// fits in what is left of the page the high-water mark is on. Sets what
// QBIDAL sets and returns true; false, with nothing done, for anything else.
bool OnCurrentPage(int& lw, int64_t& loc, int& iarec) {
  const int64_t base = W(qb::kOFDCT);
  if (!qb::InArea(base + 1) || !qb::InArea(base + qb::kDcSZMIN)) return false;
  int32_t* const dir = qb::Area().words + (base - 1);  // dir[k] is Dir(k)
  if (dir[qb::kDcIADEL] != kNone && lw <= dir[qb::kDcMXDEL]) return false;
  const int64_t h = dir[qb::kDcSZDIR];
  if (h % 2 != 0 || h < 0 || lw > kPageWords || h % kPageWords == 0) return false;
  int64_t e = h - 1 + lw;
  if (e / kPageWords > h / kPageWords) return false;
  const int64_t g = (e / kPageWords + 1) * kPageWords - 1 - e;
  if (g < dir[qb::kDcSZMIN] || g < lw) {
    lw += static_cast<int>(g);
    e += g;
  }
  dir[qb::kDcSZDIR] = static_cast<int32_t>(e + 1);
  iarec = static_cast<int32_t>(8 * h + 1);
  loc = Locate(iarec);
  return true;
}

}  // namespace

void QBIDAL(int IDTAB, int& LW, int64_t& LOC, int& IAREC, int& STATUS) {
  LOC = kUndefined;
  IAREC = JNOADR;
  STATUS = 0;
  if (!qb::HaveDirectory()) {
    Report(QbStatus::kNoCurrentDirectory, "QBIDAL", {});
    STATUS = -71;
    return;
  }
  if (LW < 6) LW = 6;
  if (LW % 2 != 0) ++LW;
  if (LW > kPageWords) LW = (LW + kPageWords - 1) / kPageWords * kPageWords;
  if (OnCurrentPage(LW, LOC, IAREC)) return;
  if (FromFreeList(LW, LOC, IAREC)) return;

  const int d = qb::CurrentSlot();
  int64_t h = Dir(qb::kDcSZDIR);
  if (h % 2 != 0 || h < 0) {
    Report(QbStatus::kAddressingError, "QBIDAL", {static_cast<int32_t>(h), 2});
    return;
  }
  int64_t e = h - 1 + LW;
  const bool newPages = LW > kPageWords || h % kPageWords == 0 || e / kPageWords > h / kPageWords;
  if (newPages) {
    if (h % kPageWords != 0) {
      // The rest of the page becomes a free block of its own.
      const int32_t rest = static_cast<int32_t>(kPageWords - h % kPageWords);
      const int32_t addr = static_cast<int32_t>(8 * h + 1);
      const int64_t p = Locate(addr);
      if (!qb::InArea(p) || rest < 6) {
        Report(QbStatus::kAddressingError, "QBIDAL", {addr, rest});
        return;
      }
      W(p) = addr;
      qb::Blk(p, qb::kBkLW) = rest;
      W(p + rest - 1) = addr;
      QBPAGE(JPDT, addr);
      h += rest;
      Dir(qb::kDcSZDIR) = static_cast<int32_t>(h);
      QBIDLB(p, addr);
      e = h - 1 + LW;
    }
    const int32_t msdir = qb::SlotWord(qb::Slot::kMSDIR, d);
    if (msdir <= e) {
      Report(QbStatus::kRecordExceedsDirectory, "QBIDAL", {LW, msdir});
      STATUS = -9;
      return;
    }
    const int count = (LW - 1) / kPageWords + 1;
    const int unit = qb::SlotWord(qb::Slot::kUNDIR, d);
    const int owner = unit > 0 ? d : -d;
    int64_t loc = 0;
    int ierr = 0;
    QBIPAL(1, count, owner, -1, 0, loc, ierr);
    if (ierr != 0 || loc == 0) {
      STATUS = ierr != 0 ? ierr : -10;
      return;
    }
    qb::FillWith(qb::Words(loc, int64_t{count} * kPageWords), kUndefined);
    int32_t first = kUndefined;
    if (unit > 0) {
      // The new pages are not zeroed on the file: their frames are marked
      // changed as they are taken, so each goes out whole, once, when it is
      // written back or saved.
      int fp = 0;
      QBIFAP(unit, count, 0, fp, ierr);
      if (ierr != 0 || fp == 0) {
        QBIPFR(count, owner, loc);
        STATUS = ierr != 0 ? ierr : kIosWriteFailed;
        return;
      }
      first = fp;
    }
    const int64_t page = h / kPageWords;
    W(W(qb::kOFDBA) + page) = first;
    W(W(qb::kOFCMA) + page) = static_cast<int32_t>(loc);
    qb::NoteFramePage(loc, page);
  }
  if (LW <= kPageWords) {
    const int64_t g = (e / kPageWords + 1) * kPageWords - 1 - e;
    if (g < Dir(qb::kDcSZMIN) || g < LW) {
      LW += static_cast<int>(g);
      e += g;
    }
  }
  Dir(qb::kDcSZDIR) = static_cast<int32_t>(e + 1);
  IAREC = static_cast<int32_t>(8 * h + 1);
  LOC = Locate(IAREC);
}

void QBIDLB(int64_t LOC, int IAREC) {
  constexpr std::string_view R = "QBIDLB";
  if (!qb::HaveDirectory() || !qb::InArea(LOC)) return;
  QBPAGE(JPF, IAREC);
  const int32_t s = qb::Blk(LOC, qb::kBkLW);
  const int64_t a = qb::WordOf(IAREC);
  int64_t mloc = LOC;
  int32_t maddr = IAREC;
  int64_t mlen = s;
  int merges = 0;
  auto fail = [&](int32_t v1, int32_t v2) {
    Report(QbStatus::kAddressingError, R, {v1, v2});
    QBPAGE(JPRT, IAREC);
  };
  if (s <= kPageWords) {
    if (a % kPageWords != 0) {
      const int32_t t = W(LOC - 1);
      const int64_t tw = qb::WordOf(t < 0 ? -t : t);
      const int64_t ppos = LOC - (a - tw);
      if (tw >= a || tw / kPageWords != a / kPageWords || W(ppos) != t || ppos + qb::Blk(ppos, qb::kBkLW) != LOC) {
        return fail(qb::InArea(ppos) ? W(ppos) : 0, t);
      }
      if (t < 0) {
        const int32_t plen = qb::Blk(ppos, qb::kBkLW);
        if (!Unlink(-t)) return fail(t, 0);
        mloc = ppos;
        maddr = -t;
        mlen = int64_t{plen} + s;
        W(LOC) = -IAREC;
        ++merges;
      }
    }
    const int64_t end = qb::WordOf(maddr) + mlen;
    if (end % kPageWords != 0 && end != Dir(qb::kDcSZDIR)) {
      const int64_t npos = mloc + mlen;
      const int32_t t = W(npos);
      const int64_t tw = qb::WordOf(t < 0 ? -t : t);
      if (tw != end) return fail(t, static_cast<int32_t>(end));
      if (t < 0) {
        const int32_t flen = qb::Blk(npos, qb::kBkLW);
        if (!Unlink(-t)) return fail(t, 0);
        mlen += flen;
        ++merges;
      }
    }
  }
  W(mloc) = -maddr;
  qb::Blk(mloc, qb::kBkLW) = static_cast<int32_t>(mlen);
  W(mloc + mlen - 1) = -maddr;
  if (!Insert(maddr, mloc)) return fail(maddr, 0);
  Dir(qb::kDcSDDIR) += s;
  Dir(qb::kDcNDDIR) += 1 - merges;
  Dir(qb::kDcMXDEL) = std::max<int32_t>(Dir(qb::kDcMXDEL), static_cast<int32_t>(mlen));
  QBPAGE(JPRDT, IAREC);
}

}  // namespace korvel
