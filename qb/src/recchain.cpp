// The chain of a table's records (see recchain.h).
#include "qb/src/recchain.h"

#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/records_internal.h"

namespace korvel {

using qb::kUndefined;
using qb::Rca;
using qb::Report;
using qb::W;

namespace {

// The block words of a record entered last in its table's chain, at B (the
// record's LW words in the area): its address at both ends, the previous
// record, no next one, the table and the length.
void WriteHeader(int32_t* b, int IAREC, int32_t last, int IDTAB, int LW) {
  b[0] = IAREC;
  b[qb::kBkPREV - 1] = last;
  b[qb::kBkNEXT - 1] = JNOADR;
  b[qb::kBkIDTAB - 1] = IDTAB;
  b[qb::kBkLW - 1] = LW;
  b[LW - 1] = IAREC;
}

// QBIRCA for a record whose page and the page of the table's last record
// are resident: the page operations of the full way (fix, changed, the
// last record's changed, release) made on the frames looked up once.
// False, with nothing done, for anything else.
bool EnterResident(int IDTAB, int IAREC, int64_t LOC, int LW) {
  const int64_t state = qb::StateIndex(IDTAB, 1);
  if (LW < qb::kBlockHeader || !qb::InArea(LOC) || !qb::InArea(LOC + LW - 1) || !qb::InArea(state) ||
      !qb::InArea(state + qb::kStateWords - 1))
    return false;
  const int64_t f = qb::ResidentFrame(IAREC);
  if (f < 0) return false;
  int32_t* const st = qb::Area().words + (state - 1);
  const int32_t last = st[qb::kStIALST - 1];
  const int64_t lf = last == JNOADR ? f : qb::ResidentFrame(last);
  if (lf < 0) return false;
  const qb::PageCache& c = qb::ThePageCache();
  ++c.fx[f];
  WriteHeader(&W(LOC), IAREC, last, IDTAB, LW);
  c.cd[f] = -1;
  qb::NoteWrite(IAREC);
  qb::TickFrame(f);
  if (last != JNOADR) {
    // The last record's place from the frame map, as Locate finds it for
    // the resident page that ResidentFrame found.
    const auto a = static_cast<uint32_t>(last) / 8;
    const int64_t lp = qb::BlockAt(int64_t{c.map[a / qb::kPage]} + a % qb::kPage, last, IDTAB);
    if (lp == kUndefined) {
      Report(QbStatus::kAddressingError, "QBIRCA", {last, 0});
      return true;
    }
    qb::Blk(lp, qb::kBkNEXT) = IAREC;
    c.cd[lf] = -1;
    qb::NoteWrite(last);
    qb::TickFrame(lf);
  }
  st[qb::kStIALST - 1] = IAREC;
  if (st[qb::kStNOREC - 1] == 0) st[qb::kStIAFST - 1] = IAREC;
  ++st[qb::kStNOREC - 1];
  st[qb::kStSZREC - 1] += LW;
  if (c.fx[f] > 0) --c.fx[f];
  qb::TickFrame(f);
  return true;
}

}  // namespace

void QBIRCA(int IDTAB, int IAREC, int64_t LOC, int LW) {
  if (EnterResident(IDTAB, IAREC, LOC, LW)) return;
  QBPAGE(JPF, IAREC);
  // The table's state words, in place when they lie in the area.
  const int64_t state = qb::StateIndex(IDTAB, 1);
  const bool inPlace = qb::InArea(state) && qb::InArea(state + qb::kStateWords - 1);
  const auto st = [&](int k) -> int32_t& { return inPlace ? qb::Area().words[state + k - 2] : Rca(IDTAB, k); };
  const int32_t last = st(qb::kStIALST);
  if (LW >= qb::kBlockHeader && qb::InArea(LOC) && qb::InArea(LOC + LW - 1)) {
    WriteHeader(&W(LOC), IAREC, last, IDTAB, LW);
  } else {
    W(LOC) = IAREC;
    qb::Blk(LOC, qb::kBkPREV) = last;
    qb::Blk(LOC, qb::kBkNEXT) = JNOADR;
    qb::Blk(LOC, qb::kBkIDTAB) = IDTAB;
    qb::Blk(LOC, qb::kBkLW) = LW;
    W(LOC + LW - 1) = IAREC;
  }
  QBPAGE(JPDT, IAREC);
  if (last != JNOADR) {
    const int64_t lp = qb::LiveBlock(last, IDTAB);
    if (lp == kUndefined) {
      Report(QbStatus::kAddressingError, "QBIRCA", {last, 0});
      return;
    }
    qb::Blk(lp, qb::kBkNEXT) = IAREC;
    QBPAGE(JPDT, last);
  }
  st(qb::kStIALST) = IAREC;
  if (st(qb::kStNOREC) == 0) st(qb::kStIAFST) = IAREC;
  ++st(qb::kStNOREC);
  st(qb::kStSZREC) += LW;
  QBPAGE(JPRT, IAREC);
}

void QBIRCD(int IDTAB, int IAREC) {
  const int64_t p = qb::LiveBlock(IAREC, 0);
  if (p == kUndefined) {
    Report(QbStatus::kNoRecordAtAddress, "QBIRCD", {IDTAB, IAREC});
    return;
  }
  if (qb::Blk(p, qb::kBkIDTAB) != IDTAB) {
    Report(QbStatus::kRecordTableMismatch, "QBIRCD", {IDTAB, IAREC, qb::Blk(p, qb::kBkIDTAB)});
    return;
  }
  QBPAGE(JPF, IAREC);
  const int32_t prev = qb::Blk(p, qb::kBkPREV);
  const int32_t next = qb::Blk(p, qb::kBkNEXT);
  const int32_t lw = qb::Blk(p, qb::kBkLW);
  // Both neighbours are checked before the chain is changed.
  const bool prevOk = prev == JNOADR || qb::LiveBlock(prev, IDTAB) != kUndefined;
  const bool nextOk = next == JNOADR || qb::LiveBlock(next, IDTAB) != kUndefined;
  if (!prevOk || !nextOk) {
    QBPAGE(JPRT, IAREC);
    Report(QbStatus::kAddressingError, "QBIRCD", {prevOk ? next : prev, IAREC});
    return;
  }
  --Rca(IDTAB, qb::kStNOREC);
  Rca(IDTAB, qb::kStSZREC) -= lw;
  ++Rca(IDTAB, qb::kStNDREC);
  if (Rca(IDTAB, qb::kStNOREC) == 0) {
    Rca(IDTAB, qb::kStIAFST) = JNOADR;
    Rca(IDTAB, qb::kStIALST) = JNOADR;
  } else if (Rca(IDTAB, qb::kStIAFST) == IAREC) {
    Rca(IDTAB, qb::kStIAFST) = next;
  } else if (Rca(IDTAB, qb::kStIALST) == IAREC) {
    Rca(IDTAB, qb::kStIALST) = prev;
  }
  if (prev != JNOADR) {
    W(qb::LiveBlock(prev, IDTAB) + 2) = next;
    QBPAGE(JPDT, prev);
  }
  if (next != JNOADR) {
    W(qb::LiveBlock(next, IDTAB) + 1) = prev;
    QBPAGE(JPDT, next);
  }
  QBPAGE(JPRT, IAREC);
}

}  // namespace korvel
