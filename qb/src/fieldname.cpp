// Records by place in key order and the library's version routine.
#include "qb/src/fieldname.h"

#include "foundation/text/chars.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/keylookup.h"
#include "qb/src/pagearea.h"
#include "qb/src/qbint.h"
#include "qb/src/records_internal.h"

namespace korvel {

void QBADIX(int IDTAB, int IDFLD, int JKSIGN, int IXKEY, int& IAREC) {
  int level = qb::Initialised() ? qb::W(qb::kICHCK) : 0;
  if (level < 1 || level > 5) {
    qb::Report(QbStatus::kUnexpectedBranch, "QBADIX", {});
    level = 5;
  }
  if (level == 5) {
    int ierr = 0;
    QBICKY(IDTAB, IDFLD, 0, false, 0, ierr);
    const bool twoWay = qb::IsTwoWayKey(qb::Fld(IDFLD, qb::kFdKDFLD));
    const bool ok = twoWay ? (JKSIGN == JFORWD || JKSIGN == JREVER) : JKSIGN == JNONE;
    if (!ok) qb::Report(QbStatus::kBadKeySign, "QBADIX", {JKSIGN});
  }
  if (level >= 3) {
    const int nrec = qb::Rca(IDTAB, qb::kStNOREC);
    if (IXKEY < 1 || IXKEY > nrec) qb::Report(QbStatus::kKeyIndexOutOfRange, "QBADIX", {IXKEY, nrec, IDTAB});
  }
  int first = 0;
  int last = 0;
  int64_t base = 0;
  int block = 0;
  QBIKBL(IDFLD, JKSIGN == JREVER ? JREVER : JFORWD, IXKEY, first, last, base, block);
  IAREC = qb::InArea(base + IXKEY) ? qb::W(base + IXKEY) : JNOADR;
  if (block > 0) QBPAGE(JPT, block);
}

void VERSION_17(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date) {
  PadInto(name, "QB");
  PadInto(description, "");
  PadInto(version, "6.5-09");
  PadInto(spare1, "");
  PadInto(spare2, "");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
