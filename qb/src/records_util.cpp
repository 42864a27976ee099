// Shared helpers of the record-level sources: checked block access, the
// key and field chains of a table, key comparison and raw field words.
#include <algorithm>
#include <vector>

#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/keyindex.h"
#include "qb/src/pagearea.h"
#include "qb/src/records_internal.h"

namespace korvel::qb {

int64_t LocateSlow(int32_t iarec, int nwords) {
  if (!HaveDirectory() || iarec < 1) return kUndefined;
  const int64_t a = WordOf(iarec);
  const int64_t p = a / kPage;
  if (p < PagesOfSlot(CurrentSlot())) {
    const int32_t mapped = W(W(kOFCMA) + p);
    if (mapped >= 1) return mapped + a % kPage;
  } else {
    return kUndefined;
  }
  int address = iarec;
  const int64_t at = QBIPAD(address, nwords, 0);
  return InArea(at) ? at : kUndefined;
}

int KeyWords(int idfld) {
  const int kind = Fld(idfld, kFdKDFLD);
  if (kind == JCKEY) return std::max(1, TextWords(Fld(idfld, kFdLSFLD)));
  if (kind == JIKEY || kind == JAKEY) return 1;
  return std::max(1, static_cast<int>(Fld(idfld, kFdLAFLD)));
}

std::vector<int> TableFields(int idtab) {
  std::vector<int> out;
  out.reserve(32);
  const int mxfld = Dir(kDcMXFLD);
  int f = Tab(idtab, kTbIFFLD);
  while (f >= 1 && f <= mxfld && static_cast<int>(out.size()) < mxfld && Fld(f, kFdIDTBF) == idtab &&
         Fld(f, kFdKDFLD) != 0) {
    if (std::find(out.begin(), out.end(), f) != out.end()) break;
    out.push_back(f);
    f = Fld(f, kFdINFLD);
  }
  return out;
}

std::vector<int> KeyFields(int idtab) {
  std::vector<int> out;
  const int nokey = Tab(idtab, kTbNOKEY);
  const int mxfld = Dir(kDcMXFLD);
  int f = Tab(idtab, kTbIFKEY);
  for (int steps = 0; f >= 1 && f <= mxfld && steps < mxfld && static_cast<int>(out.size()) < nokey; ++steps) {
    if (Fld(f, kFdIDTBF) != idtab) break;
    if (IsKeyKind(Fld(f, kFdKDFLD))) out.push_back(f);
    f = Fld(f, kFdINFLD);
  }
  return out;
}

namespace {

// Word range of a field's value: first page-area index and word count.
bool FieldRange(int idtab, int32_t iarec, int idfld, int64_t& first, int64_t& count) {
  int64_t f = 0;
  int64_t l = 0;
  QBFLDA(idtab, iarec, idfld, f, l);
  if (l < f) {
    first = f;
    count = 0;
    return InArea(f) || f == 1;
  }
  const int kind = Fld(idfld, kFdKDFLD);
  if (kind == JDVAR || kind == JDARF || kind == JDARV) {
    first = 2 * f - 1;
    count = 2 * (l - f + 1);
  } else {
    first = f;
    count = l - f + 1;
  }
  return InArea(first) && InArea(first + count - 1);
}

// The word range of a field that holds its words in the fixed part of a
// resident record whose checks all hold, for the plain kinds (one word, a
// fixed array or a fixed text) and the keys, as QBFLDA gives it; KIND is
// the field's kind. False, with nothing done, for anything else:
// FieldRange then takes it, with its checks and reports. True counts the
// access, as QBFLDA does.
bool ResidentRange(int idtab, int32_t iarec, int idfld, int64_t& first, int64_t& count, int& kind) {
  int64_t r = 0;
  if (!ResidentRecord(idtab, iarec, idfld, r)) return false;
  kind = Fld(idfld, kFdKDFLD);
  switch (kind) {
    case JIVAR:
    case JAVAR:
    case JRVAR:
    case JIKEY:
    case JAKEY: count = 1; break;
    case JIARF:
    case JAARF:
    case JRARF:
    case JIAKY:
    case JIAK2:
    case JAAKY:
    case JAAK2: count = Fld(idfld, kFdLAFLD); break;
    case JCVAF:
    case JCKEY: count = (int64_t{Fld(idfld, kFdLSFLD)} - 1) / 4 + 1; break;
    default: return false;
  }
  first = r + Fld(idfld, kFdIOFLD);
  if (count < 1 || !InArea(first) || !InArea(first + count - 1)) return false;
  CountAccess(idtab);
  QBPAGE(JPT, iarec);
  return true;
}

}  // namespace

bool ReadFieldWords(int idtab, int32_t iarec, int idfld, std::span<int32_t> out) {
  int64_t first = 0;
  int64_t count = 0;
  int kind = 0;
  if (!ResidentRange(idtab, iarec, idfld, first, count, kind) && !FieldRange(idtab, iarec, idfld, first, count))
    return false;
  const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(out.size()));
  for (int64_t k = 0; k < n; ++k) out[k] = W(first + k);
  return true;
}

namespace {

// WriteFieldWords; REREAD, when given, as the overload with it tells.
bool WriteWords(int idtab, int32_t iarec, int idfld, std::span<const int32_t> in, int64_t* reread) {
  if (reread != nullptr) *reread = -1;
  int64_t first = 0;
  int64_t count = 0;
  int kind = 0;
  const bool resident = ResidentRange(idtab, iarec, idfld, first, count, kind);
  if (!resident) {
    if (!FieldRange(idtab, iarec, idfld, first, count)) return false;
    kind = Fld(idfld, kFdKDFLD);
  }
  if (IsKeyKind(kind)) {
    const int nw = KeyWords(idfld);
    if (static_cast<int64_t>(in.size()) < nw || count < nw) return false;
    bool same = true;
    for (int k = 0; k < nw && same; ++k) same = W(first + k) == in[k];
    if (same) return true;
    int status = 0;
    QBIKYX(idtab, iarec, first, idfld, nw, in.data(), false, status);
    // The field's place is asked for again (and counted again) after the
    // entry moved. A resident record's frame stayed fixed while its entry
    // moved: its place is the one found, and only the access is counted
    // and its page touched, as its range would.
    if (resident) {
      CountAccess(idtab);
      QBPAGE(JPT, iarec);
    } else if (!FieldRange(idtab, iarec, idfld, first, count)) {
      return false;
    }
  }
  const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(in.size()));
  if (n > 0 && InArea(first) && InArea(first + n - 1)) {
    std::copy_n(in.data(), n, &W(first));
  } else {
    for (int64_t k = 0; k < n; ++k) W(first + k) = in[k];
  }
  QBPAGE(JPDT, iarec);
  // A read right after finds the resident record where it was (marking
  // the page changed moved no page) and the field's range as found.
  if (reread != nullptr && resident && !IsKeyKind(kind)) *reread = count;
  return true;
}

}  // namespace

bool WriteFieldWords(int idtab, int32_t iarec, int idfld, std::span<const int32_t> in) {
  return WriteWords(idtab, iarec, idfld, in, nullptr);
}

bool WriteFieldWords(int idtab, int32_t iarec, int idfld, std::span<const int32_t> in, int64_t& reread) {
  return WriteWords(idtab, iarec, idfld, in, &reread);
}

void CountReread(int idtab, int32_t iarec) {
  CountAccess(idtab);
  QBPAGE(JPT, iarec);
}

}  // namespace korvel::qb
