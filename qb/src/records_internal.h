// Helpers shared by the record, space, key-index and dynamic-array sources of
// the database library (not for its callers).
//
// Record block layout (words from 1, in the directory's word space):
//   1       own address IAREC (minus it in a free block)
//   2, 3    previous and next record of the table (free block: free list)
//   4       IDTAB
//   5       block length LW, header and trailer included
//   6..LW-1 field data
//   LW      own address again (minus it in a free block)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/qbint.h"

namespace korvel::qb {

inline constexpr int kBlockHeader = 5;

inline bool HaveDirectory() { return Initialised() && CurrentSlot() >= 1; }

// QBPAGE taken in place where the operation is known, for the page
// operations made once or more for every record made: a resident page of
// the current directory without a call, anything else the full way.
[[gnu::always_inline]] inline void PageOp(int jop, int iarec) {
  if (!PageFast(jop, iarec)) [[unlikely]]
    PageSlow(jop, iarec);
}

// Index in the page area of the word at record address `iarec` (its page is
// brought in when needed, as many pages as `nwords` asks); kUndefined when it
// cannot be had.
int64_t LocateSlow(int32_t iarec, int nwords);
[[gnu::always_inline]] inline int64_t Locate(int32_t iarec, int nwords = 1) {
  // A resident page of the current directory is found in the frame map
  // that the page cache holds; anything else goes the ordinary way.
  const PageCache& c = CurrentPages();
  if (c.usable && iarec >= 1) {
    const auto a = static_cast<uint32_t>(iarec) / 8;
    const uint32_t p = a / kPage;
    if (p < c.pages) {
      const int32_t mapped = c.map[p];
      if (mapped >= 1) return mapped + a % kPage;
    }
    return LocateSlow(iarec, nwords);
  }
  const int d = CurrentSlot();
  if (iarec >= 1 && d >= 1) {
    const int64_t a = iarec / 8;
    const int64_t p = a / kPage;
    if (p < PagesOfSlot(d)) {
      const int32_t mapped = W(W(kOFCMA) + p);
      if (mapped >= 1) return mapped + a % kPage;
    }
  }
  return LocateSlow(iarec, nwords);
}

// Index of word 1 of the live block at `iarec` of table `idtab` (0: any
// table), checked: the address resolves, the block's words 1 and 5 and its
// trailer are consistent and, when asked, word 4 names the table. Returns
// kUndefined for anything else; nothing is reported.
[[gnu::always_inline]] inline int64_t BlockAt(int64_t p, int32_t iarec, int idtab);
[[gnu::always_inline]] inline int64_t LiveBlock(int32_t iarec, int idtab) {
  return BlockAt(Locate(iarec), iarec, idtab);
}
// The checks of LiveBlock on the block that `iarec` resolves to, word 1 at
// W(p): P when they hold, else kUndefined.
[[gnu::always_inline]] inline int64_t BlockAt(int64_t p, int32_t iarec, int idtab) {
  // The header words are read only where the area has them: a damaged
  // address may resolve to the last words of the area.
  if (!InArea(p) || !InArea(p + kBlockHeader - 1) || W(p) != iarec) return kUndefined;
  const int32_t lw = Blk(p, kBkLW);
  if (lw < 6 || !InArea(p + lw - 1) || W(p + lw - 1) != iarec) return kUndefined;
  if (idtab > 0 && Blk(p, kBkIDTAB) != idtab) return kUndefined;
  return p;
}

// LiveBlock for many addresses in a row: the current directory's frame map
// and its length are looked up once and trusted while the page-area epoch
// stays the same (a change of directory or of any frame moves it on); an
// address whose page is not resident goes the ordinary way.
class BlockLocator {
 public:
  // Index of word 1 of the block at `iarec` when its page is resident in
  // the frame map last looked up, unchecked; kUndefined otherwise.
  int64_t Peek(int32_t iarec) const {
    const AreaWords& area = Area();
    if (epoch_ != area.epoch || iarec < 1) return kUndefined;
    const int64_t a = iarec / 8;
    const int64_t page = a / kPage;
    if (page >= pages_) return kUndefined;
    const int32_t mapped = area.words[map_ + page - 1];
    const int64_t p = mapped + a % kPage;
    return mapped >= 1 && p + 4 <= area.size ? p : kUndefined;
  }
  [[gnu::always_inline]] int64_t Live(int32_t iarec, int idtab) {
    const AreaWords& area = Area();
    if (epoch_ != area.epoch) Refresh();
    if (iarec >= 1) {
      const int64_t a = iarec / 8;
      const int64_t page = a / kPage;
      if (page < pages_) {
        const int32_t mapped = area.words[map_ + page - 1];
        if (mapped >= 1) return Check(area, mapped + a % kPage, iarec, idtab);
      }
    }
    return LiveBlock(iarec, idtab);
  }

 private:
  static int64_t Check(const AreaWords& area, int64_t p, int32_t iarec, int idtab) {
    if (p + 4 > area.size) return kUndefined;
    const int32_t* w = area.words + (p - 1);
    if (w[0] != iarec || (idtab > 0 && w[3] != idtab)) return kUndefined;
    const int32_t lw = w[4];
    if (lw < 6 || p + lw - 1 > area.size || w[lw - 1] != iarec) return kUndefined;
    return p;
  }
  void Refresh() {
    epoch_ = Area().epoch;
    pages_ = 0;
    const int d = CurrentSlot();
    if (d < 1) return;
    const int64_t map = W(kOFCMA);
    const int pages = PagesOfSlot(d);
    if (map < 1 || map + pages - 1 > Area().size) return;
    map_ = map;
    pages_ = pages;
  }

  uint64_t epoch_ = ~uint64_t{0};
  int64_t map_ = 0;    // page-area index of the frame-map entry of page 0
  int64_t pages_ = 0;  // pages of the current directory (0: resolve the ordinary way)
};

// The record address arithmetic of the word space.
inline int64_t WordOf(int32_t iarec) { return iarec / 8; }
inline int32_t TagOf(int32_t iarec) { return iarec & 7; }
inline int32_t NextTag(int32_t tag) { return tag >= 7 ? 1 : tag + 1; }

// The words of one key, zero-filled, held without an allocation for keys of
// up to 64 words (a 256-character text); longer keys go to the heap.
class KeyBuffer {
 public:
  explicit KeyBuffer(int nw) : n_(nw < 1 ? 1 : nw) {
    if (n_ > kInline) {
      heap_.assign(static_cast<size_t>(n_), 0);
    } else {
      for (int i = 0; i < n_; ++i) small_[i] = 0;
    }
  }
  // Room for NW words that the caller sets in full before it reads them
  // (the heap's words, for a long key, are zeroed all the same).
  struct Unset {};
  KeyBuffer(int nw, Unset) : n_(nw < 1 ? 1 : nw) {
    if (n_ > kInline) heap_.assign(static_cast<size_t>(n_), 0);
  }
  KeyBuffer(int nw, std::span<const int32_t> from) : KeyBuffer(nw) {
    const size_t k = from.size() < static_cast<size_t>(n_) ? from.size() : static_cast<size_t>(n_);
    for (size_t i = 0; i < k; ++i) data()[i] = from[i];
  }
  int32_t* data() { return n_ > kInline ? heap_.data() : small_; }
  std::span<int32_t> span() { return {data(), static_cast<size_t>(n_)}; }
  int size() const { return n_; }

 private:
  static constexpr int kInline = 64;
  int n_;
  int32_t small_[kInline];  // the first n_ are zeroed
  std::vector<int32_t> heap_;
};

// Kinds. (Inline, a bit of a mask for each kind: they are asked at every
// key entry and change.)
inline bool IsKeyKind(int kind) {
  constexpr int kFirst = 101;
  constexpr uint32_t kKeys = (1u << (JIKEY - kFirst)) | (1u << (JIAKY - kFirst)) | (1u << (JIAK2 - kFirst)) |
                             (1u << (JAKEY - kFirst)) | (1u << (JAAKY - kFirst)) | (1u << (JAAK2 - kFirst)) |
                             (1u << (JCKEY - kFirst));
  const uint32_t bit = static_cast<uint32_t>(kind) - uint32_t{kFirst};
  return bit < 32 && ((kKeys >> bit) & 1u) != 0;
}
inline bool IsTwoWayKey(int kind) { return kind == JIAK2 || kind == JAAK2; }
// Words of the key of field `idfld` (1, LAFLD or ceil(LSFLD / 4)).
int KeyWords(int idfld);

// The key fields of table `idtab` in chain order (IFKEY, then INFLD,
// skipping other kinds), at most the table's NOKEY of them. Fields that do
// not belong to the table or a chain that loops end the walk.
std::vector<int> KeyFields(int idtab);
// Every field of table `idtab` in chain order.
std::vector<int> TableFields(int idtab);

// Compares two keys of nw words word by word as signed integers, forward
// (words 1..nw) or reverse (nw..1): -1, 0 or 1.
// (Inline: every probe of a key search compares.)
inline int CompareKeys(const int32_t* a, const int32_t* b, int nw, bool reverse) {
  for (int k = 0; k < nw; ++k) {
    const int i = reverse ? nw - 1 - k : k;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// Words of a field's value in a live record, read and written through the
// field's element range (QBFLDA). Writing a key field repositions the
// record in the field's key index first.
bool ReadFieldWords(int idtab, int32_t iarec, int idfld, std::span<int32_t> out);
bool WriteFieldWords(int idtab, int32_t iarec, int idfld, std::span<const int32_t> in);
// WriteFieldWords that tells, in REREAD, how many words a ReadFieldWords of
// the same field made right after it (nothing paged, written or defined
// between) would read from the place just written: its accesses are then
// those of CountReread. -1 when that read would go another way.
bool WriteFieldWords(int idtab, int32_t iarec, int idfld, std::span<const int32_t> in, int64_t& reread);
// The accesses of such a read: one access counted and the page touched.
void CountReread(int idtab, int32_t iarec);

// Dynamic-array fields of a table as the name registry records them, and
// the first registry record of the table's fields (-1 when none). Both come
// from a cache rebuilt whenever the directory or the registry changed.
struct DynamicField {
  int idfld;
  int kind;
};
std::vector<DynamicField> DynamicFields(int idtab);
int32_t FirstRegistryRecord(int idtab);

// QBGTID for each of NAMES in turn, the triples (table, field, kind) into
// TRIPLES, up to the first name that is not registered: the count of names
// resolved (0 when the registry is not usable).
size_t LookUpNames(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples);
// LookUpNames for a constant list of the caller's (static names whose
// views and characters never change): its answer, once kept, is found
// again by the list's address without comparing its names.
size_t LookUpConstantNames(std::span<const std::string_view> names, std::span<std::array<int32_t, 3>> triples);

// The registry's cache is dropped: a directory was opened into a slot or
// closed (its records may be other ones under the same counts).
void RegistryForget();

// Module resets (tests and a new model).
void ResetRegistryState();

}  // namespace korvel::qb
