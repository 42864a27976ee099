// Key lookups by class, the combined finder by field name, and the check
// of a key-field argument.
#include "qb/src/keylookup.h"

#include <algorithm>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/checks.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/names.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::Rca;
using qb::Report;

// Look-ups here compare this with 5; at any other level they skip QBICKY and rely on UsableField
// alone.
int Level() { return qb::W(qb::kICHCK); }

bool IsArrayKey(int k) { return k == JIAKY || k == JIAK2 || k == JAAKY || k == JAAK2; }

// The tests run in order: the directory must exist before its limits are read, and IDFLD must be
// in range before its kind is read. Only ranges and kind are tested; that the field belongs to the
// table is left to QBICKY.
bool UsableField(int idtab, int idfld) {
  return qb::HaveDirectory() && idtab >= 1 && idtab <= qb::Dir(qb::kDcMXTAB) && idfld >= 1 &&
         idfld <= qb::Dir(qb::kDcMXFLD) && qb::IsKeyKind(Fld(idfld, qb::kFdKDFLD));
}

// Whether every check QBICKY makes of a character-key look-up holds (so
// that it would report nothing): the table and field are defined, the field
// is a character key of the table whose text the key covers, and its index
// is sorted.
bool TextKeyHolds(int idtab, int idfld, int len) {
  if (!qb::HaveDirectory()) return false;
  const int mxtab = qb::Dir(qb::kDcMXTAB);
  if (idtab < 1 || idtab > mxtab || qb::Tab(idtab, qb::kTbICODE) == 0) return false;
  if (idfld < 1 || idfld > qb::Dir(qb::kDcMXFLD) || Fld(idfld, qb::kFdKDFLD) != JCKEY) return false;
  const int iktab = Fld(idfld, qb::kFdIKTAB);
  // IKTAB is range-checked before it serves as a table number in Rca.
  return Fld(idfld, qb::kFdIDTBF) == idtab && len >= Fld(idfld, qb::kFdLSFLD) && iktab >= 1 && iktab <= mxtab &&
         Rca(iktab, qb::kStISKEY) > 0;
}

}  // namespace

// LEN counts only for classes 2 and 3, so callers with other classes may pass any number. IERR
// keeps the first failure, as each one ends the routine.
void QBICKY(int IDTAB, int IDFLD, int CLASS, bool CHKSORT, int LEN, int& IERR) {
  constexpr std::string_view R = "QBICKY";
  IERR = 0;
  // The table and field checks come first because everything below reads the field's directory
  // entry.
  QBICTB(1, IDTAB, IERR);
  if (IERR != 0) return;
  QBICFL(1, IDFLD, IERR);
  if (IERR != 0) return;
  auto fail = [&](QbStatus e, std::initializer_list<int32_t> p) {
    IERR = QbCode(e);
    Report(e, R, p);
  };
  if (Fld(IDFLD, qb::kFdIDTBF) != IDTAB) return fail(QbStatus::kFieldNotInTable, {IDFLD, IDTAB});
  const int kind = Fld(IDFLD, qb::kFdKDFLD);
  switch (CLASS) {
    case 1:
      if (kind != JIKEY && kind != JAKEY) return fail(QbStatus::kFieldNotIntegerKey, {IDFLD});
      break;
    case 2:
      if (kind != JCKEY) return fail(QbStatus::kFieldNotCharacterKey, {IDFLD});
      if (LEN < Fld(IDFLD, qb::kFdLSFLD))
        return fail(QbStatus::kKeyTextTooShort, {LEN, Fld(IDFLD, qb::kFdLSFLD), IDTAB, IDFLD});
      break;
    case 3:
      if (!IsArrayKey(kind)) return fail(QbStatus::kFieldNotIntegerArrayKey, {IDFLD});
      if (LEN < Fld(IDFLD, qb::kFdLAFLD))
        return fail(QbStatus::kKeyArrayTooShort, {LEN, Fld(IDFLD, qb::kFdLAFLD), IDTAB, IDFLD});
      break;
    case 0:
      if (!qb::IsKeyKind(kind)) return fail(QbStatus::kFieldNotKey, {IDFLD});
      break;
    default:
      // An unknown class is reported, then handled like class 0; IERR stays 0 if the field is a
      // key.
      Report(QbStatus::kUnexpectedBranch, R, {});
      if (!qb::IsKeyKind(kind)) return fail(QbStatus::kFieldNotKey, {IDFLD});
      break;
  }
  // ISKEY is a mask: 1 forward, 2 reverse, 3 both. Any positive value passes, so an index sorted
  // only in reverse (2) is accepted here even for a forward search; QBIFND tests the direction
  // itself.
  if (CHKSORT && Rca(Fld(IDFLD, qb::kFdIKTAB), qb::kStISKEY) <= 0) fail(QbStatus::kKeyNotSorted, {IDFLD});
}

// On an unusable field this returns without writing IPOS or IAREC, so the caller must preset them.
// The same holds for QBKIN1 and QBKIA1.
void QBKCH1(int IDTAB, int IDFLD, std::string_view KEY, int& IPOS, int& IAREC) {
  // A look-up whose checks all hold is on a usable field (a defined
  // character key of a table in range): it is not asked again.
  if (Level() != 5) {
    if (!UsableField(IDTAB, IDFLD)) return;
  } else if (!TextKeyHolds(IDTAB, IDFLD, static_cast<int>(KEY.size()))) {
    // QBICKY runs only to report what TextKeyHolds found wrong; its code is dropped, and the
    // search still goes ahead if the field is usable.
    int ierr = 0;
    QBICKY(IDTAB, IDFLD, 2, true, static_cast<int>(KEY.size()), ierr);
    if (!UsableField(IDTAB, IDFLD)) return;
  }
  // The width comes from the field, not from KEY: a length of 16 gives 4 words whatever text is
  // passed. At least one word is compared.
  const int nw = qb::TextWords(std::max(1, static_cast<int>(Fld(IDFLD, qb::kFdLSFLD))));
  qb::KeyBuffer words(nw);
  qb::PackText(words.span(), KEY);
  QBIFND(1, IDTAB, IDFLD, JFORWD, Rca(IDTAB, qb::kStNOREC), nw, words.span(), IAREC, IPOS);
}

void QBKIN1(int IDTAB, int IDFLD, int KEY, int& IPOS, int& IAREC) {
  if (Level() == 5) {
    int ierr = 0;
    QBICKY(IDTAB, IDFLD, 1, true, 1, ierr);
  }
  if (!UsableField(IDTAB, IDFLD)) return;
  const int32_t key[1] = {KEY};
  // With keys 3, 5, 5, 9 in the index, KEY 5 gives IPOS 2, and KEY 7 gives IPOS 4 with IAREC -1.
  QBIFND(1, IDTAB, IDFLD, JFORWD, Rca(IDTAB, qb::kStNOREC), 1, key, IAREC, IPOS);
}

void QBKIA1(int IDTAB, int IDFLD, int JKSIGN, std::span<const int32_t> KEY, int LEN, int& IPOS, int& IAREC) {
  if (Level() == 5) {
    int ierr = 0;
    QBICKY(IDTAB, IDFLD, 3, true, LEN, ierr);
    const bool twoWay = qb::IsTwoWayKey(Fld(IDFLD, qb::kFdKDFLD));
    const bool ok = twoWay ? (JKSIGN == JFORWD || JKSIGN == JREVER) : JKSIGN == JNONE;
    if (!ok) Report(QbStatus::kBadKeySign, "QBKIA1", {JKSIGN});
  }
  if (!UsableField(IDTAB, IDFLD)) return;
  const int nw = std::max(1, static_cast<int>(Fld(IDFLD, qb::kFdLAFLD)));
  // Elements the caller does not supply stay zero and take part in the comparison. With LAFLD 4,
  // LEN 2 and three elements in KEY, two are copied and two remain 0. A negative LEN is raised to
  // 0 before the cast, which would otherwise turn it into a huge count.
  std::vector<int32_t> key(static_cast<size_t>(nw), 0);
  std::copy_n(KEY.begin(), std::min<size_t>({KEY.size(), key.size(), static_cast<size_t>(std::max(LEN, 0))}),
              key.begin());
  QBIFND(1, IDTAB, IDFLD, JKSIGN, Rca(IDTAB, qb::kStNOREC), nw, key, IAREC, IPOS);
}

int QBFNDK(std::string_view NAME, int NKEY, std::span<const int32_t> IKEY, std::string_view CKEY, int& IERR) {
  IERR = 0;
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  int ierr = 0;
  QBGTID(NAME, idtab, idfld, kind, ierr);
  if (ierr != 0) {
    IERR = 2;
    return JNOADR;
  }
  int ipos = 0;
  // Preset because a look-up that rejects the field leaves it alone; that case then ends as IERR
  // 1, like a key that is absent.
  int iarec = JNOADR;
  if (NKEY == 1) {
    // An empty IKEY searches for key 0.
    QBKIN1(idtab, idfld, IKEY.empty() ? 0 : IKEY[0], ipos, iarec);
  } else if (NKEY <= 0) {
    QBKCH1(idtab, idfld, CKEY, ipos, iarec);
  } else {
    const std::string_view c = PaddedTrim(CKEY);
    // The match is exact, in capitals. Any other text gives JNONE, which QBIFND searches forward.
    const int dir = c == "FORWARD" ? JFORWD : c == "REVERSE" ? JREVER : JNONE;
    QBKIA1(idtab, idfld, dir, IKEY, NKEY, ipos, iarec);
  }
  if (iarec == JNOADR) IERR = 1;
  return iarec;
}

}  // namespace korvel
