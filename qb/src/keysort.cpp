// Key index sorting: QBSORT, the index sort and the two in-memory sorts.
// All three partition with one rule: an element stays left when its key is
// below the pivot's, or equal to it while it stands before the middle.
#include "qb/src/keysort.h"

#include <algorithm>
#include <array>
#include <vector>

#include "qb/src/checks.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keycache.h"
#include "qb/src/keyindex.h"
#include "qb/src/keylookup.h"
#include "qb/src/pagearea.h"
#include "qb/src/pagefile.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::kUndefined;
using qb::Rca;
using qb::Report;
using qb::W;

constexpr int kStack = 32;
constexpr int kInsertionLimit = 16;

struct Range {
  int64_t lo;
  int64_t hi;
};

// A stack of pending ranges; the smaller sub-range is always handled first,
// so 32 entries suffice for any index.
struct Stack {
  std::array<Range, kStack> items{};
  int size = 0;
  bool Push(Range r) {
    if (size == kStack) {
      Report(QbStatus::kUnexpectedBranch, "QBIKYS", {});
      return false;
    }
    items[size++] = r;
    return true;
  }
  bool Pop(Range& r) {
    if (size == 0) return false;
    r = items[--size];
    return true;
  }
};

// A position of the index kept resident: the leaf holding it stays fixed
// while the cursor is on it.
class Cursor {
 public:
  Cursor(int idfld, int dir) : idfld_(idfld), dir_(dir) {}
  ~Cursor() { Release(); }
  // Page-area index of the entry of position `pos`.
  int64_t At(int64_t pos) {
    if (block_ == JNOADR || pos < first_ || pos > last_) [[unlikely]]
      return Move(pos);
    return base_ + pos;
  }
  int32_t Get(int64_t pos) { return W(At(pos)); }
  void Set(int64_t pos, int32_t value) {
    W(At(pos)) = value;
    changed_ = true;
  }
  void Release() {
    if (block_ == JNOADR) return;
    QBPAGE(changed_ ? JPRDT : JPRT, block_);
    block_ = JNOADR;
    changed_ = false;
  }

 private:
  // At for a position outside the leaf held: the leaf of `pos` is found
  // and fixed instead.
  [[gnu::noinline]] int64_t Move(int64_t pos) {
    Release();
    int first = 0;
    int last = 0;
    int64_t base = 0;
    int block = JNOADR;
    QBIKYP(idfld_, dir_, static_cast<int>(pos), first, last, base, block);
    if (block == JNOADR) return 0;
    first_ = first;
    last_ = last;
    base_ = base;
    block_ = block;
    QBPAGE(JPF, block_);
    return base_ + pos;
  }

  int idfld_;
  int dir_;
  int64_t first_ = 1;
  int64_t last_ = 0;
  int64_t base_ = 0;
  int32_t block_ = JNOADR;
  bool changed_ = false;
};

struct KeyReader {
  int idtab;
  int iofld;
  int nw;
  bool reverse;
  // The records are found as LiveBlock finds them, the frame map looked up
  // once while no frame changes.
  mutable qb::BlockLocator blocks{};
  // The key of record `addr` in direction order (reversed words for the
  // reverse index, so that the copies compare in plain order).
  void Read(int32_t addr, int32_t* out) const {
    const int64_t p = blocks.Live(addr, idtab);
    if (p == kUndefined) {
      Report(QbStatus::kAddressingError, "QBIKYS", {addr, 0});
      return;
    }
    const int64_t at = p + iofld;
    if (nw >= 1 && qb::InArea(at) && qb::InArea(at + nw - 1)) {
      // The key's words read in place.
      const int32_t* const key = qb::Area().words + (at - 1);
      if (reverse) {
        for (int k = 0; k < nw; ++k) out[k] = key[nw - 1 - k];
      } else {
        for (int k = 0; k < nw; ++k) out[k] = key[k];
      }
      return;
    }
    for (int k = 0; k < nw; ++k) out[k] = W(at + (reverse ? nw - 1 - k : k));
  }
};

// Partition of lo..hi with the pivot at mid: `less(i, pivot)` style
// comparisons go through `cmp(i)` (key at i against the pivot's). `get` and
// `set` reach the elements. Returns the pivot's final place.
template <typename Cmp, typename Get, typename Set>
int64_t Partition(int64_t lo, int64_t hi, Cmp cmp, Get get, Set set) {
  const int64_t mid = (lo + hi) / 2;
  const int32_t pivot = get(mid);
  set(mid, get(lo));
  set(lo, pivot);
  int64_t i = lo + 1;
  int64_t j = hi;
  while (i <= hi) {
    const int ci = cmp(i);
    if (ci < 0 || (ci == 0 && i < mid)) {
      ++i;
      continue;
    }
    while (j >= i && cmp(j) >= 0) --j;
    if (j < i) {
      j = i - 1;
      break;
    }
    const int32_t a = get(i);
    set(i, get(j));
    set(j, a);
    ++i;
    --j;
  }
  // Pivot at j, the element from j to lo.
  set(lo, get(j));
  set(j, pivot);
  return j;
}

// Keys of up to this many words are sorted as numbers when they are all
// distinct.
constexpr int kNumberWords = 4;

// A key of at most kNumberWords words as two unsigned numbers whose order
// (the first, then the second) is the keys' order word by word as signed
// integers: each word's sign bit turned over, the first word highest.
struct KeyNumber {
  uint64_t high = 0;
  uint64_t low = 0;
  int32_t start = 0;
};

KeyNumber NumberOf(const int32_t* k, int nw, int32_t start) {
  const auto word = [&](int i) -> uint64_t { return i < nw ? static_cast<uint32_t>(k[i]) ^ 0x80000000u : 0; };
  if (nw == kNumberWords) {
    // The usual key (a text of 16 characters), taken as it is.
    const auto flip = [&](int i) -> uint64_t { return static_cast<uint32_t>(k[i]) ^ 0x80000000u; };
    return {flip(0) << 32 | flip(1), flip(2) << 32 | flip(3), start};
  }
  return {word(0) << 32 | word(1), word(2) << 32 | word(3), start};
}

// MemorySort of keys that are all distinct, of at most kNumberWords words:
// distinct keys have one order only, which the partition sort gives too,
// so that any sort gives the same IDX. False, with IDX as it was, when two
// keys are equal (their order is then the partition sort's own).
bool SortDistinct(int n, int nw, std::span<const int32_t> keys, std::span<int32_t> idx) {
  if (nw < 1 || nw > kNumberWords) return false;
  std::vector<KeyNumber> numbers(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) numbers[static_cast<size_t>(i)] = NumberOf(keys.data() + (idx[i] - 1), nw, idx[i]);
  const auto before = [](const KeyNumber& a, const KeyNumber& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  };
  std::sort(numbers.begin(), numbers.end(), before);
  for (size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i].high == numbers[i - 1].high && numbers[i].low == numbers[i - 1].low) return false;
  }
  for (int i = 0; i < n; ++i) idx[i] = numbers[static_cast<size_t>(i)].start;
  return true;
}

// In-memory sort of IDX (1-based key starts) with keys of nw words.
void MemorySort(int n, int nw, std::span<const int32_t> keys, std::span<int32_t> idx) {
  if (n < 2) return;
  if (SortDistinct(n, nw, keys, idx)) return;
  auto key = [&](int32_t start) { return keys.data() + (start - 1); };
  std::vector<int32_t> pivotKey(static_cast<size_t>(nw));
  Stack stack;
  Range r{0, n - 1};
  for (;;) {
    while (r.hi - r.lo >= kInsertionLimit) {
      const int64_t mid = (r.lo + r.hi) / 2;
      std::copy_n(key(idx[mid]), nw, pivotKey.begin());
      const int64_t j = Partition(
          r.lo, r.hi, [&](int64_t i) { return qb::CompareKeys(key(idx[i]), pivotKey.data(), nw, false); },
          [&](int64_t i) { return idx[i]; }, [&](int64_t i, int32_t v) { idx[i] = v; });
      Range left{r.lo, j - 1};
      Range right{j + 1, r.hi};
      const bool leftSmaller = 2 * j <= r.lo + r.hi;
      if (!stack.Push(leftSmaller ? right : left)) return;
      r = leftSmaller ? left : right;
    }
    for (int64_t i = r.lo + 1; i <= r.hi; ++i) {
      const int32_t x = idx[i];
      int64_t k = i - 1;
      while (k >= r.lo && qb::CompareKeys(key(idx[k]), key(x), nw, false) > 0) {
        idx[k + 1] = idx[k];
        --k;
      }
      idx[k + 1] = x;
    }
    if (!stack.Pop(r)) return;
  }
}

bool IsArrayKey(int k) { return k == JIAKY || k == JIAK2 || k == JAAKY || k == JAAK2; }

}  // namespace

void QBIQS1(int n, std::span<const int32_t> KEYS, std::span<int32_t> IDX) {
  MemorySort(std::min<int>(n, static_cast<int>(IDX.size())), 1, KEYS, IDX);
}

void QBIQSN(int n, int NW, std::span<const int32_t> KEYS, std::span<int32_t> IDX) {
  MemorySort(std::min<int>(n, static_cast<int>(IDX.size())), std::max(NW, 1), KEYS, IDX);
}

void QBIKYS(int IDTAB, int IDFLD, int DIR, int NW) {
  const int n = Rca(IDTAB, qb::kStNOREC);
  qb::KeyCacheChanged(Fld(IDFLD, qb::kFdIKTAB));
  // The whole index is laid down again: whatever was read in its order
  // is read anew.
  qb::NoteBlockWrite(qb::CurrentSlot(), 0);
  const int owner = -qb::Slots() - 2;
  const KeyReader reader{IDTAB, Fld(IDFLD, qb::kFdIOFLD), NW, DIR == JREVER};
  Stack stack;
  Range r{1, n};
  // The pivot's key, as long as the key (array keys may be of any length).
  std::vector<int32_t> pivotKey(static_cast<size_t>(NW));
  std::vector<int32_t> other(static_cast<size_t>(NW));
  for (;;) {
    const int64_t count = r.hi - r.lo + 1;
    if (count < 2) {
      if (!stack.Pop(r)) return;
      continue;
    }
    const int64_t words = (NW + 2) * count;
    const int64_t pages = (words - 1) / kPageWords + 1;
    int64_t loc = 0;
    int ierr = -10;
    if (pages <= qb::Frames()) QBIPAL(0, static_cast<int>(pages), owner, 1, 0, loc, ierr);
    bool fits = ierr == 0 && loc != 0;
    if (fits) {
      int64_t l1 = 0;
      int64_t l2 = 0;
      int e1 = 0;
      int e2 = 0;
      QBIPAL(0, 1, owner, 1, 0, l1, e1);
      QBIPAL(0, 1, owner, 1, 0, l2, e2);
      if (e1 == 0 && l1 != 0) QBIPFR(1, owner, l1);
      if (e2 == 0 && l2 != 0) QBIPFR(1, owner, l2);
      if (e1 != 0 || e2 != 0 || l1 == 0 || l2 == 0) {
        QBIPFR(static_cast<int>(pages), owner, loc);
        fits = false;
      }
    }
    if (fits) {
      const int64_t keysAt = loc;
      const int64_t idxAt = loc + NW * count;
      const int64_t addrAt = idxAt + count;
      {
        Cursor cur(IDFLD, DIR);
        for (int64_t k = 0; k < count; ++k) {
          const int32_t addr = cur.Get(r.lo + k);
          W(addrAt + k) = addr;
          W(idxAt + k) = static_cast<int32_t>(k * NW + 1);
          reader.Read(addr, &W(keysAt + k * NW));
        }
      }
      MemorySort(static_cast<int>(count), NW, qb::Words(keysAt, NW * count), qb::Words(idxAt, count));
      {
        Cursor cur(IDFLD, DIR);
        for (int64_t k = 0; k < count; ++k) cur.Set(r.lo + k, W(addrAt + (W(idxAt + k) - 1) / NW));
      }
      QBIPFR(static_cast<int>(pages), owner, loc);
      if (!stack.Pop(r)) return;
      continue;
    }
    // In place: the pivot's key is copied once; every other key is read from
    // its record as the scan meets it.
    Cursor ci(IDFLD, DIR);
    Cursor cj(IDFLD, DIR);
    Cursor ck(IDFLD, DIR);
    const int64_t mid = (r.lo + r.hi) / 2;
    reader.Read(ck.Get(mid), pivotKey.data());
    auto cmp = [&](int64_t pos) {
      Cursor& c = pos >= mid ? cj : ci;
      const int32_t addr = c.Get(pos);
      reader.Read(addr, other.data());
      return qb::CompareKeys(other.data(), pivotKey.data(), NW, false);
    };
    auto get = [&](int64_t pos) { return ck.Get(pos); };
    auto set = [&](int64_t pos, int32_t v) { ck.Set(pos, v); };
    const int64_t j = Partition(r.lo, r.hi, cmp, get, set);
    ci.Release();
    cj.Release();
    ck.Release();
    Range left{r.lo, j - 1};
    Range right{j + 1, r.hi};
    const bool leftSmaller = 2 * j <= r.lo + r.hi;
    if (!stack.Push(leftSmaller ? right : left)) return;
    r = leftSmaller ? left : right;
  }
}

void QBSORT(int IDTAB, int IDFLD, int JDIR, int JSORT) {
  if (W(qb::kICHCK) == 5) {
    int ierr = 0;
    QBICTB(1, IDTAB, ierr);
    QBICFL(1, IDFLD, ierr);
    QBICKY(IDTAB, IDFLD, 0, false, 0, ierr);
    const bool twoWay = qb::IsTwoWayKey(Fld(IDFLD, qb::kFdKDFLD));
    const bool ok = twoWay ? (JDIR == JFORWD || JDIR == JREVER) : JDIR == JNONE;
    if (!ok) Report(QbStatus::kBadKeySign, "QBSORT", {JDIR});
    if (JSORT != JSTOFF && JSORT != JSTON) Report(QbStatus::kBadSortOrder, "QBSORT", {JSORT});
  }
  const int kind = Fld(IDFLD, qb::kFdKDFLD);
  if (!qb::IsKeyKind(kind)) return;
  const int iktab = Fld(IDFLD, qb::kFdIKTAB);
  int32_t& mask = Rca(iktab, qb::kStISKEY);
  const int d = JDIR == JREVER ? 2 : 1;
  qb::KeyCacheChanged(iktab);
  qb::NoteBlockWrite(qb::CurrentSlot(), 0);
  if (JSORT == JSTOFF) {
    if (mask == 3 || mask == d) mask -= d;
    return;
  }
  if (mask > 0 && (mask & d) != 0) return;
  int nw = 1;
  if (kind == JCKEY) nw = qb::TextWords(Fld(IDFLD, qb::kFdLSFLD));
  if (IsArrayKey(kind)) nw = Fld(IDFLD, qb::kFdLAFLD);
  QBIKYS(IDTAB, IDFLD, JDIR == JREVER ? JREVER : JFORWD, nw);
  mask = mask == 0 ? d : 3;
}

}  // namespace korvel
