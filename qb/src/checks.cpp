// Handle checks and field element ranges.
#include "qb/src/checks.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/text/chars.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::Fld;
using qb::Rca;
using qb::Report;
using qb::Tab;
using qb::W;

// Validates table, field and record handles against the current directory, and turns a record
// address plus a field number into the stretch of the page area that holds the value. QBFLDA first
// tries ResidentRecord, which tests everything without reporting or loading a page; when that
// fails, LevelChecks runs the reporting checks that the checking level in W(kICHCK) asks for, and
// Resolve finds the block, bringing its page in if needed. QBFLDL always takes the second path.
// The field's kind code then decides how the length, offset and descriptor words are read.
bool HaveCurrent() { return qb::Initialised() && qb::CurrentSlot() >= 1; }

// Index of the word at IAREC, bringing its page in; kUndefined on failure.
int64_t Resolve(int iarec) {
  // An address below 1 is refused here, so the divisions below work on positive numbers and the
  // page index cannot be negative.
  if (!HaveCurrent() || iarec < 1) return qb::kUndefined;
  // Dividing by 8 drops the low three bits of the address and leaves a word position: 83 gives
  // word 10. That position splits into a page number and an offset within the page.
  const int64_t a = iarec / 8;
  const int64_t p = a / kPageWords;
  if (p < qb::PagesOfSlot(qb::CurrentSlot())) {
    // W(kOFCMA) locates the frame map, whose entry for a page is the area index of the page's
    // first word, or below 1 when the page is not resident.
    const int64_t mapped = W(W(qb::kOFCMA) + p);
    if (mapped >= 1) return mapped + a % kPageWords;
  }
  int address = iarec;
  return QBIPAD(address, 1, 0);
}

float RealAt(int64_t i) { return std::bit_cast<float>(W(i)); }

// The bytes are copied rather than the words reinterpreted in place, which keeps clear of
// alignment and aliasing rules.
double DoubleAt(int64_t du) {
  // 8-byte unit du overlays words 2du-1 and 2du in memory order.
  const int32_t words[2] = {W(2 * du - 1), W(2 * du)};
  double v = 0;
  std::memcpy(&v, words, sizeof v);
  return v;
}

// Descriptors of real and double fields hold their counts and offsets as floating point. Halves
// round away from zero (2.5 gives 3), and NaN, infinity or a magnitude above 2147483647 gives 0,
// because the conversion would otherwise be undefined.
int32_t Nearest(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return static_cast<int32_t>(std::lround(v));
}

// HaveCurrent must come first, since Dir reads the current directory. Only the range is tested: a
// number in range may still be undefined.
bool ValidField(int idfld) { return HaveCurrent() && idfld >= 1 && idfld <= Dir(qb::kDcMXFLD); }
bool ValidTable(int idtab) { return HaveCurrent() && idtab >= 1 && idtab <= Dir(qb::kDcMXTAB); }

// Level 1 tests nothing, 2 and 3 test the address, 4 also counts the access, and 5 adds the table
// and field checks. The error codes are dropped here, so callers test the field and the resolved
// index again before reading.
void LevelChecks(int idtab, int iarec, int idfld, bool count, std::string_view routine) {
  int level = W(qb::kICHCK);
  if (level < 1 || level > 5) {
    // A level outside 1 to 5 is reported and then treated as the strictest.
    Report(QbStatus::kUnexpectedBranch, routine, {});
    level = 5;
  }
  int ierr = 0;
  if (level == 5) {
    QBICTB(1, idtab, ierr);
    QBICFL(1, idfld, ierr);
  }
  if (count && level >= 4 && ValidTable(idtab)) ++Rca(idtab, qb::kStNAREC);
  if (level >= 2) QBICAD(idtab, iarec, ierr);
}

}  // namespace

namespace qb {

bool ResidentRecord(int idtab, int iarec, int idfld, int64_t& r) {
  const int level = W(kICHCK);
  // An invalid level fails here so that the caller falls back to LevelChecks, which reports it.
  if (level < 1 || level > 5 || !HaveCurrent() || iarec < 1) return false;
  if (idtab < 1 || idtab > Dir(kDcMXTAB) || Tab(idtab, kTbICODE) == 0) return false;
  if (idfld < 1 || idfld > Dir(kDcMXFLD) || Fld(idfld, kFdKDFLD) == 0) return false;
  const int64_t a = iarec / 8;
  const int64_t p = a / kPageWords;
  int64_t mapped = 0;
  // The frame map of the current directory as the page cache holds it.
  if (const PageCache& c = CurrentPages(); c.usable) {
    if (static_cast<uint64_t>(p) >= c.pages) return false;
    mapped = c.map[p];
  } else {
    if (p >= PagesOfSlot(CurrentSlot())) return false;
    mapped = W(W(kOFCMA) + p);
  }
  if (mapped < 1) return false;
  // R is set before the last test, so it means something only when the result is true.
  r = mapped + a % kPageWords;
  return InArea(r) && W(r) == iarec;
}

void CountAccess(int idtab) {
  if (W(kICHCK) >= 4) ++Rca(idtab, kStNAREC);
}

}  // namespace qb

void QBICTB(int MODE, int IDTAB, int& IERR) {
  IERR = 0;
  if (!HaveCurrent()) {
    IERR = QbCode(QbStatus::kNoCurrentDirectory);
    Report(QbStatus::kNoCurrentDirectory, "QBICTB", {});
    return;
  }
  const int mxtab = Dir(qb::kDcMXTAB);
  if (IDTAB < 1 || IDTAB > mxtab) {
    // Mode 1, a user's access, has its own error codes; the definition modes share the other set.
    IERR = QbCode(MODE == 1 ? QbStatus::kTableOutOfRange : QbStatus::kDescTableOutOfRange);
    Report(QbStatusFromCode(IERR), "QBICTB", {IDTAB, mxtab});
    return;
  }
  const bool used = Tab(IDTAB, qb::kTbICODE) != 0;
  switch (MODE) {
    case 1:
    case 2:
      if (!used) {
        IERR = QbCode(MODE == 1 ? QbStatus::kTableUndefined : QbStatus::kDescTableUndefined);
        Report(QbStatusFromCode(IERR), "QBICTB", {IDTAB});
      }
      return;
    // In mode 3 the table may or may not exist, so the range test above is enough.
    case 3: return;
    case 4:
      if (used) {
        IERR = QbCode(QbStatus::kTableAlreadyDefined);
        Report(QbStatus::kTableAlreadyDefined, "QBICTB", {IDTAB});
      }
      return;
    default: IERR = QbCode(QbStatus::kUnexpectedBranch); Report(QbStatus::kUnexpectedBranch, "QBICTB", {});
  }
}

void QBICFL(int MODE, int IDFLD, int& IERR) {
  IERR = 0;
  if (!HaveCurrent()) {
    IERR = QbCode(QbStatus::kNoCurrentDirectory);
    Report(QbStatus::kNoCurrentDirectory, "QBICFL", {});
    return;
  }
  const int mxfld = Dir(qb::kDcMXFLD);
  if (IDFLD < 1 || IDFLD > mxfld) {
    IERR = QbCode(MODE == 1 ? QbStatus::kFieldOutOfRange : QbStatus::kDescFieldOutOfRange);
    Report(QbStatusFromCode(IERR), "QBICFL", {IDFLD, mxfld});
    return;
  }
  const bool used = Fld(IDFLD, qb::kFdKDFLD) != 0;
  const bool noTable = Dir(qb::kDcIDTBC) == 0;
  switch (MODE) {
    case 1:
    case 2:
      if (!used) {
        IERR = QbCode(MODE == 1 ? QbStatus::kFieldUndefined : QbStatus::kDescFieldUndefined);
        Report(QbStatusFromCode(IERR), "QBICFL", {IDFLD});
      }
      return;
    case 3:
      if (noTable) {
        IERR = QbCode(QbStatus::kFieldBeforeTable);
        Report(QbStatus::kFieldBeforeTable, "QBICFL", {});
      }
      return;
    case 4:
      if (used) {
        IERR = QbCode(QbStatus::kFieldAlreadyDefined);
        Report(QbStatus::kFieldAlreadyDefined, "QBICFL", {IDFLD});
      }
      // Both faults can be reported in one call; IERR then keeps this later one.
      if (noTable) {
        IERR = QbCode(QbStatus::kFieldBeforeTable);
        Report(QbStatus::kFieldBeforeTable, "QBICFL", {});
      }
      return;
    default: IERR = QbCode(QbStatus::kUnexpectedBranch); Report(QbStatus::kUnexpectedBranch, "QBICFL", {});
  }
}

void QBICAD(int IDTAB, int IAREC, int& IERR) {
  IERR = 0;
  if (!HaveCurrent()) {
    IERR = QbCode(QbStatus::kNoCurrentDirectory);
    Report(QbStatus::kNoCurrentDirectory, "QBICAD", {});
    return;
  }
  const int64_t at = Resolve(IAREC);
  // The index must be inside the area before W(at) is read, as Resolve may have failed.
  if (IAREC < 1 || !qb::InArea(at)) {
    IERR = QbCode(QbStatus::kNoRecordAtAddress);
    Report(QbStatus::kNoRecordAtAddress, "QBICAD", {IDTAB, IAREC});
    return;
  }
  if (W(at) == IAREC) return;
  // A live block starts with its own address and a deleted one with the negated address: at
  // address 800, 800 is live, -800 is deleted, and any other word means no record.
  IERR = QbCode(W(at) == -IAREC ? QbStatus::kRecordDeleted : QbStatus::kNoRecordAtAddress);
  Report(QbStatusFromCode(IERR), "QBICAD", {IDTAB, IAREC});
}

void QBFLDA(int IDTAB, int IAREC, int IDFLD, int64_t& IFIRST, int64_t& ILAST) {
  int64_t r = qb::kUndefined;
  // First 1 and last 0 form the empty range, which stays in place on the early returns below.
  IFIRST = 1;
  ILAST = 0;
  if (qb::ResidentRecord(IDTAB, IAREC, IDFLD, r)) {
    qb::CountAccess(IDTAB);
  } else {
    LevelChecks(IDTAB, IAREC, IDFLD, true, "QBFLDA");
    r = Resolve(IAREC);
    if (!ValidField(IDFLD) || !qb::InArea(r)) return;
  }
  QBPAGE(JPT, IAREC);
  const int kind = Fld(IDFLD, qb::kFdKDFLD);
  const int64_t p = Fld(IDFLD, qb::kFdIOFLD);
  const int64_t la = Fld(IDFLD, qb::kFdLAFLD);
  const int64_t ls = Fld(IDFLD, qb::kFdLSFLD);
  // The offset of a double field counts 8-byte units. With r = 9 and p = 0 this gives 4 + 0 + 1 =
  // 5, the unit over words 9 and 10.
  const int64_t du = (r - 1) / 2 + p + 1;  // 8-byte unit of a double field
  // Four characters go to a word, rounded up: length 10 gives 9 / 4 + 1 = 3 words.
  const int64_t textWords = (ls - 1) / 4 + 1;
  bool units8 = false;
  switch (kind) {
    case 101:
    case 105:
    case 108:
    case 112:
    case 115:
      IFIRST = r + p;
      ILAST = IFIRST;
      break;
    case 102:
    case 106:
    case 107:
    case 109:
    case 113:
    case 114:
    case 116:
      IFIRST = r + p;
      ILAST = IFIRST + la - 1;
      break;
    case 103:
    case 110: {
      const int64_t dsc = r + p;
      // The stored offset is relative to the descriptor itself, not to the start of the record. A
      // count of 0 puts ILAST one below IFIRST, an empty range.
      IFIRST = dsc + W(dsc + qb::kVarOffset);
      ILAST = IFIRST + W(dsc + qb::kVarCount) - 1;
      break;
    }
    case 117: {
      const int64_t dsc = r + p;
      IFIRST = dsc + Nearest(RealAt(dsc + qb::kVarOffset));
      ILAST = IFIRST + Nearest(RealAt(dsc + qb::kVarCount)) - 1;
      break;
    }
    case 119:
      IFIRST = du;
      ILAST = IFIRST;
      units8 = true;
      break;
    case 120:
      IFIRST = du;
      ILAST = IFIRST + la - 1;
      units8 = true;
      break;
    case 121:
      // The descriptor is read as doubles, so its position, its offset and the resulting range are
      // all in 8-byte units.
      IFIRST = du + Nearest(DoubleAt(du + qb::kVarOffset));
      ILAST = IFIRST + Nearest(DoubleAt(du + qb::kVarCount)) - 1;
      units8 = true;
      break;
    case 123:
    case 127:
      IFIRST = r + p;
      ILAST = IFIRST + (ls - 1) / 4;
      break;
    case 124: {
      const int64_t dsc = r + p;
      IFIRST = dsc + W(dsc + qb::kVarOffset);
      // The count here is in characters: 9 of them give 8 / 4 = 2, so the range covers three
      // words.
      ILAST = IFIRST + (W(dsc + qb::kVarCount) - 1) / 4;
      break;
    }
    case 125:
      IFIRST = r + p;
      // Each text of the array starts on a word of its own, so 3 texts of length 10 take 3 * 3 = 9
      // words.
      ILAST = IFIRST + la * textWords - 1;
      break;
    case 126: {
      const int64_t dsc = r + p;
      IFIRST = dsc + W(dsc + qb::kVarOffset);
      ILAST = IFIRST + W(dsc + qb::kVarCount) * textWords - 1;
      break;
    }
    case 104:
    case 111:
    case 118:
    case 122: Report(QbStatus::kFieldKindNotImplemented, "QBFLDA", {kind, IDFLD}); return;
    default:
      Report(QbStatus::kUnexpectedBranch, "QBFLDA", {});
      IFIRST = r + p;
      ILAST = IFIRST;
      break;
  }
  // Descriptor words come from the file: a range outside the page area is
  // returned empty rather than used.
  const int64_t limit = units8 ? qb::AreaSize() / 2 : qb::AreaSize();
  if (IFIRST < 1 || IFIRST > limit || ILAST > limit) {
    IFIRST = 1;
    ILAST = 0;
  }
}

// Uses the same kind codes as QBFLDA and must be kept in step with it. Asking for lengths is not
// counted as an access, hence the false passed to LevelChecks.
void QBFLDL(int IDTAB, int IAREC, int IDFLD, int& NA, int& NAMAX, int& NS, int& NSMAX) {
  LevelChecks(IDTAB, IAREC, IDFLD, false, "QBFLDL");
  // Set before anything can return, so a failed check or a scalar kind leaves JNONE in all four.
  NA = NAMAX = NS = NSMAX = JNONE;
  const int64_t r = Resolve(IAREC);
  if (!ValidField(IDFLD) || !qb::InArea(r)) return;
  const int kind = Fld(IDFLD, qb::kFdKDFLD);
  const int32_t la = Fld(IDFLD, qb::kFdLAFLD);
  const int32_t ls = Fld(IDFLD, qb::kFdLSFLD);
  const int64_t dsc = r + Fld(IDFLD, qb::kFdIOFLD);
  const int64_t du = (r - 1) / 2 + Fld(IDFLD, qb::kFdIOFLD) + 1;
  switch (kind) {
    case 101:
    case 105:
    case 108:
    case 112:
    case 115:
    case 119: return;
    case 102:
    case 106:
    case 107:
    case 109:
    case 113:
    case 114:
    case 116:
    case 120: NA = NAMAX = la; return;
    case 103:
    case 110:
      NA = W(dsc + qb::kVarCount);
      NAMAX = W(dsc + qb::kVarMax);
      return;
    case 117:
      NA = Nearest(RealAt(dsc + qb::kVarCount));
      NAMAX = Nearest(RealAt(dsc + qb::kVarMax));
      return;
    case 121:
      NA = Nearest(DoubleAt(du + qb::kVarCount));
      NAMAX = Nearest(DoubleAt(du + qb::kVarMax));
      return;
    case 123:
    case 127: NS = NSMAX = ls; return;
    case 124:
      NS = W(dsc + qb::kVarCount);
      NSMAX = W(dsc + qb::kVarMax);
      return;
    case 125:
      NA = NAMAX = la;
      NS = NSMAX = ls;
      return;
    case 126:
      // The number of texts varies by record and comes from the descriptor, while their length is
      // fixed by the field definition.
      NA = W(dsc + qb::kVarCount);
      NAMAX = W(dsc + qb::kVarMax);
      NS = NSMAX = ls;
      return;
    case 104:
    case 111:
    case 118:
    case 122: Report(QbStatus::kFieldKindNotImplemented, "QBFLDL", {kind, IDFLD}); return;
    default: Report(QbStatus::kUnexpectedBranch, "QBFLDL", {}); return;
  }
}

// Reads the slot tables directly, so it needs an initialised library but no current directory.
void QBTABQ(int SLOT, int& DBUNI, int& IDDIR, std::span<char> TEXT) {
  if (!qb::Initialised() || SLOT < 1 || SLOT > qb::Slots()) {
    DBUNI = 0;
    IDDIR = 0;
    PadInto(TEXT, "");
    return;
  }
  DBUNI = qb::SlotWord(qb::Slot::kUNDIR, SLOT);
  IDDIR = qb::SlotWord(qb::Slot::kIDDIR, SLOT);
  qb::UnpackText(TEXT, qb::Words(qb::SlotIndex(qb::Slot::kTXDIR, SLOT), qb::kTextWordsDir));
}

}  // namespace korvel
