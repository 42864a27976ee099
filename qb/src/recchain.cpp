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

void QBIRCA(int IDTAB, int IAREC, int64_t LOC, int LW) {
  QBPAGE(JPF, IAREC);
  const int32_t last = Rca(IDTAB, qb::kStIALST);
  W(LOC) = IAREC;
  qb::Blk(LOC, qb::kBkPREV) = last;
  qb::Blk(LOC, qb::kBkNEXT) = JNOADR;
  qb::Blk(LOC, qb::kBkIDTAB) = IDTAB;
  qb::Blk(LOC, qb::kBkLW) = LW;
  W(LOC + LW - 1) = IAREC;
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
  Rca(IDTAB, qb::kStIALST) = IAREC;
  if (Rca(IDTAB, qb::kStNOREC) == 0) Rca(IDTAB, qb::kStIAFST) = IAREC;
  ++Rca(IDTAB, qb::kStNOREC);
  Rca(IDTAB, qb::kStSZREC) += LW;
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
