// Key index search, leaf location, entry moves, repositioning after a key
// change, removal of a record and entry of a new record.
#include "qb/src/keyindex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/state/module_state.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keycache.h"
#include "qb/src/pagearea.h"
#include "qb/src/recchain.h"
#include "qb/src/records_internal.h"
#include "qb/src/space.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::kUndefined;
using qb::Rca;
using qb::Report;
using qb::Tab;
using qb::W;

constexpr int64_t kBig = int64_t{1} << 62;

// b^j, saturated.
int64_t Power(int64_t b, int j) {
  int64_t p = 1;
  for (int k = 0; k < j; ++k) p = p > kBig / b ? kBig : p * b;
  return p;
}

struct Index {
  int idtab = 0;
  int idfld = 0;
  int iktab = 0;
  int b = 0;
  int levels = 0;
  int nw = 1;
  int iofld = 0;
  bool reverse = false;
};

int32_t& Root(const Index& ix) { return Rca(ix.iktab, ix.reverse ? qb::kStIATB2 : qb::kStIATBL); }

// What Open finds of each key field that owns a usable index, kept for the
// field definitions in force (the area's epoch and the count of
// definitions made name them): a record's key entries and changes open the
// same fields again and again.
struct OpenedFields {
  struct Field {
    bool known = false;
    int idtab = 0, iktab = 0, b = 0, nw = 1, iofld = 0;
  };
  uint64_t epoch = ~uint64_t{0};
  uint64_t definitions = 0;
  const int32_t* words = nullptr;
  std::vector<Field> byField;  // by field number
};

OpenedFields& Opened() { return ModuleState<OpenedFields, Lifetime::Program, ResetLayer::Database>::Get(); }

// Whether what O keeps is of the field definitions in force.
bool Current(const OpenedFields& o) {
  return o.epoch == qb::Area().epoch && o.definitions == qb::Area().definitions && o.words == qb::Area().words;
}

// What Open keeps of key field IDFLD for the definitions in force; null
// when it keeps nothing of it.
const OpenedFields::Field* KeptField(int idfld) {
  const OpenedFields& o = Opened();
  if (!Current(o) || idfld < 1 || static_cast<size_t>(idfld) >= o.byField.size()) return nullptr;
  const OpenedFields::Field& f = o.byField[static_cast<size_t>(idfld)];
  return f.known ? &f : nullptr;
}

// The forward index of key field IDFLD as Open kept it in F (its levels not
// read).
Index KeptIndex(int idfld, const OpenedFields::Field& f) {
  Index ix;
  ix.idfld = idfld;
  ix.idtab = f.idtab;
  ix.iktab = f.iktab;
  ix.b = f.b;
  ix.nw = f.nw;
  ix.iofld = f.iofld;
  return ix;
}

bool OpenInFull(int idfld, int dir, Index& ix, std::string_view routine);

// The index of key field `idfld` in direction `dir`; a field that owns no
// usable index is error -2.
bool Open(int idfld, int dir, Index& ix, std::string_view routine) {
  OpenedFields& o = Opened();
  if (!Current(o)) [[unlikely]] {
    o.epoch = qb::Area().epoch;
    o.definitions = qb::Area().definitions;
    o.words = qb::Area().words;
    o.byField.clear();
  }
  if (idfld >= 1 && static_cast<size_t>(idfld) < o.byField.size() && o.byField[static_cast<size_t>(idfld)].known) {
    ix = KeptIndex(idfld, o.byField[static_cast<size_t>(idfld)]);
    ix.reverse = dir == JREVER;
    ix.levels = Rca(ix.iktab, qb::kStNLEVL);
    return true;
  }
  if (!OpenInFull(idfld, dir, ix, routine)) return false;
  if (static_cast<size_t>(idfld) >= o.byField.size()) o.byField.resize(static_cast<size_t>(idfld) + 1);
  o.byField[static_cast<size_t>(idfld)] = {true, ix.idtab, ix.iktab, ix.b, ix.nw, ix.iofld};
  return true;
}

bool OpenInFull(int idfld, int dir, Index& ix, std::string_view routine) {
  if (!qb::HaveDirectory() || idfld < 1 || idfld > qb::Dir(qb::kDcMXFLD) || !qb::IsKeyKind(Fld(idfld, qb::kFdKDFLD))) {
    Report(QbStatus::kUnexpectedBranch, routine, {});
    return false;
  }
  ix.idfld = idfld;
  // The field's definition words, read in place when they lie in the area.
  const std::span<const int32_t> def = qb::Words(qb::FieldIndex(idfld, 1), qb::kFieldWords);
  if (def.empty()) {
    ix.idtab = Fld(idfld, qb::kFdIDTBF);
    ix.iktab = Fld(idfld, qb::kFdIKTAB);
    ix.b = Fld(idfld, qb::kFdLBLCK);
    ix.nw = qb::KeyWords(idfld);
    ix.iofld = Fld(idfld, qb::kFdIOFLD);
  } else {
    const auto word = [&](int k) { return def[static_cast<size_t>(k - 1)]; };
    ix.idtab = word(qb::kFdIDTBF);
    ix.iktab = word(qb::kFdIKTAB);
    ix.b = word(qb::kFdLBLCK);
    const int kind = word(qb::kFdKDFLD);
    ix.nw = kind == JCKEY                    ? std::max(1, qb::TextWords(word(qb::kFdLSFLD)))
            : kind == JIKEY || kind == JAKEY ? 1
                                             : std::max(1, static_cast<int>(word(qb::kFdLAFLD)));
    ix.iofld = word(qb::kFdIOFLD);
  }
  ix.reverse = dir == JREVER;
  const int mxtab = qb::Dir(qb::kDcMXTAB);
  if (ix.iktab < 1 || ix.iktab > mxtab || ix.idtab < 1 || ix.idtab > mxtab || ix.b < 2) {
    Report(QbStatus::kUnexpectedBranch, routine, {});
    return false;
  }
  ix.levels = Rca(ix.iktab, qb::kStNLEVL);
  return true;
}

// Resident index of index block `addr`, checked.
inline int64_t Block(const Index& ix, int32_t addr) {
  const int64_t p = qb::LiveBlock(addr, ix.iktab);
  if (p == kUndefined || qb::Blk(p, qb::kBkLW) < ix.b + 6) [[unlikely]] {
    Report(QbStatus::kAddressingError, "QBIKYP", {addr, 0});
    return kUndefined;
  }
  return p;
}

struct Leaf {
  int first = 0;
  int last = 0;
  int64_t base = 0;
  int32_t block = JNOADR;
};

constexpr int kMaxLevels = 32;  // b >= 2 and N < 2^31

// Whether the page of record address `addr` of the current directory is in
// the page area (nothing is brought in).
bool Resident(int32_t addr) {
  if (addr < 1) return false;
  const int64_t page = int64_t{addr} / 8 / qb::kPage;
  // The frame map of the current directory as the page cache holds it.
  if (const qb::PageCache& c = qb::CurrentPages(); c.usable)
    return static_cast<uint64_t>(page) < c.pages && c.map[page] >= 1;
  const int d = qb::CurrentSlot();
  if (d < 1) return false;
  return page < qb::PagesOfSlot(d) && W(W(qb::kOFCMA) + page) >= 1;
}

// While a save writes the leaves out from the key copies, a block whose
// page could not be brought in (the page area failed to write out a frame
// for it) is a failed transfer, not an addressing error: the walk stops
// without a report and the save reports the failed write.
struct SaveWalk {
  bool active = false;
  bool failed = false;
};
SaveWalk& Saving() { return ModuleState<SaveWalk, Lifetime::Program, ResetLayer::Database>::Get(); }

// The blocks from the root down to the last leaf reached, each resolved and
// checked once: a run of positions or a binary search reaches the next leaf
// from the deepest block that covers it. The resolved indexes are trusted
// while no frame of the page area changes hands (its epoch); a page brought
// in on the way makes the next call start from the root again.
class Path {
 public:
  explicit Path(const Index& ix) : ix_(ix) {
    span_[0] = 0;
    if (ix.levels < 1 || ix.levels >= kMaxLevels) return;
    span_[ix.levels] = 1;
    for (int d = ix.levels - 1; d >= 0 && d < kMaxLevels; --d) span_[d] = SatMul(span_[d + 1], ix.b);
  }

  // The leaf of position `pos`; false (reported) when a block fails its
  // check or `pos` lies outside the tree.
  bool Get(int64_t pos, Leaf& leaf) {
    const int levels = ix_.levels;
    if (levels < 1 || levels >= kMaxLevels || pos < 1 || pos > span_[0]) [[unlikely]] {
      Report(QbStatus::kUnexpectedBranch, "QBIKYP", {});
      return false;
    }
    const uint64_t epoch = qb::Area().epoch;
    int d = epoch == epoch_ ? depth_ : 0;
    while (d > 0 && (pos < first_[d - 1] || pos >= first_[d - 1] + span_[d - 1])) --d;
    if (d == 0) {
      addr_[0] = Root(ix_);
      first_[0] = 1;
      at_[0] = BlockAt(addr_[0]);
      if (at_[0] == kUndefined) return Fail();
      d = 1;
    }
    for (; d < levels; ++d) {
      const int64_t c = (pos - first_[d - 1]) / span_[d];
      child_[d] = c;
      addr_[d] = qb::IndexEntry(at_[d - 1], c);
      first_[d] = first_[d - 1] + c * span_[d];
      at_[d] = BlockAt(addr_[d]);
      if (at_[d] == kUndefined) return Fail();
    }
    // A page brought in on the way may have taken the frame of a block
    // above: only a walk without one is kept.
    depth_ = levels;
    epoch_ = qb::Area().epoch == epoch ? epoch : ~uint64_t{0};
    leaf.block = addr_[levels - 1];
    leaf.first = static_cast<int>(first_[levels - 1]);
    leaf.last = static_cast<int>(first_[levels - 1] + ix_.b - 1);
    leaf.base = at_[levels - 1] + (qb::kBkDATA - 1) - leaf.first;
    return true;
  }

  // The leaf next to the one the last Get or Step gave (STEP +1: the next
  // positions, -1: the previous ones). A neighbour under the same block
  // above is reached through that block's entry alone, and the leaf after
  // it is asked for ahead of time, so that a long run of leaves costs
  // little more than the entries moved; anything else walks from the top.
  [[gnu::always_inline]] bool Step(int step, Leaf& leaf) {
    const int levels = ix_.levels;
    const int d = levels - 1;
    if (d < 1 || depth_ != levels || epoch_ != qb::Area().epoch) [[unlikely]] {
      return Get(step > 0 ? int64_t{leaf.last} + 1 : int64_t{leaf.first} - 1, leaf);
    }
    const int64_t c = child_[d] + step;
    if (c < 0 || c >= ix_.b) return Get(step > 0 ? first_[d] + ix_.b : first_[d] - 1, leaf);
    const int64_t above = at_[d - 1];
    const int32_t addr = qb::IndexEntry(above, c);
    const uint64_t epoch = epoch_;
    const int64_t at = BlockAt(addr);
    if (at == kUndefined) return Fail();
    if (qb::Area().epoch != epoch) [[unlikely]] {
      // A page came in: the blocks above may have lost their frames.
      epoch_ = ~uint64_t{0};
    }
    child_[d] = c;
    addr_[d] = addr;
    at_[d] = at;
    first_[d] += step * span_[d];
    leaf.block = addr;
    leaf.first = static_cast<int>(first_[d]);
    leaf.last = static_cast<int>(first_[d] + ix_.b - 1);
    leaf.base = at + (qb::kBkDATA - 1) - leaf.first;
    const int64_t ahead = c + 4 * step;
    if (ahead >= 0 && ahead < ix_.b && epoch_ == epoch) Prefetch(qb::IndexEntry(above, ahead));
    return true;
  }

  // Index of word 1 of the live record `addr` of the indexed table.
  int64_t Record(int32_t addr) { return locator_.Live(addr, ix_.idtab); }

  // The entry of position `pos`, JNOADR when its leaf cannot be had.
  int32_t Entry(int64_t pos) {
    // A position in the leaf of the walk that holds is read at once (as Get
    // would give that leaf).
    const int levels = ix_.levels;
    if (depth_ == levels && epoch_ == qb::Area().epoch && levels >= 1 && levels < kMaxLevels && pos >= 1 &&
        pos <= span_[0] && pos >= first_[levels - 1] && pos < first_[levels - 1] + ix_.b) {
      return W(at_[levels - 1] + (qb::kBkDATA - 1) - first_[levels - 1] + pos);
    }
    Leaf leaf;
    if (!Get(pos, leaf)) return JNOADR;
    return W(leaf.base + pos);
  }

 private:
  static int64_t SatMul(int64_t a, int64_t b) { return a > kBig / b ? kBig : a * b; }
  // Resident index of index block `addr`, checked (as Block).
  [[gnu::always_inline]] int64_t BlockAt(int32_t addr) {
    const int64_t p = locator_.Live(addr, ix_.iktab);
    if (p == kUndefined || qb::Blk(p, qb::kBkLW) < ix_.b + 6) [[unlikely]] {
      if (p == kUndefined && Saving().active && !Resident(addr)) {
        Saving().failed = true;
        return kUndefined;
      }
      Report(QbStatus::kAddressingError, "QBIKYP", {addr, 0});
      return kUndefined;
    }
    return p;
  }
  bool Fail() {
    depth_ = 0;
    return false;
  }
  // Asks for the words of index block `addr` ahead of their use when its
  // page is resident (nothing is brought in).
  void Prefetch(int32_t addr) const {
    const int64_t p = locator_.Peek(addr);
    if (p == kUndefined) return;
    const int32_t* w = qb::Area().words + (p - 1);
    const int64_t bytes = std::min<int64_t>(int64_t{ix_.b} + 6, qb::Area().size - p + 1) * 4;
    for (int64_t k = 0; k < bytes; k += 64) __builtin_prefetch(reinterpret_cast<const char*>(w) + k, 1);
  }

  const Index& ix_;
  qb::BlockLocator locator_;
  uint64_t epoch_ = ~uint64_t{0};
  int depth_ = 0;  // levels of the path that hold
  // Depths 0..levels-1, written before they are read (left uninitialised:
  // a Path is made for every search).
  std::array<int32_t, kMaxLevels> addr_;      // block address at depth d
  std::array<int64_t, kMaxLevels> at_;        // its page-area index
  std::array<int64_t, kMaxLevels> first_;     // first position it covers
  std::array<int64_t, kMaxLevels> child_;     // its entry in the block above
  std::array<int64_t, kMaxLevels + 1> span_;  // positions a block at depth d covers
};

// Keeps the frame of one index block fixed while entries are moved in it,
// fixing a frame only when the next block lies in another frame than the
// one held; the frame is marked changed and touched when it is let go (as
// QBPAGE JPF and JPRDT would, without looking the frame up again).
class FixedFrame {
 public:
  ~FixedFrame() { Release(); }
  void Hold(const Leaf& leaf) {
    const int64_t frame = (leaf.base + leaf.first - 6) / qb::kPage;
    if (frame == frame_) return;
    ++qb::FxPag(frame);
    Release();
    frame_ = frame;
  }
  void Release() {
    if (frame_ < 0) return;
    int32_t& fix = qb::FxPag(frame_);
    if (fix > 0) --fix;
    qb::CdPag(frame_) = -1;
    qb::NoteWrite();
    W(qb::kTIMEC) = W(qb::kTIMEC) >= qb::kMaxInt ? 1 : W(qb::kTIMEC) + 1;
    qb::TmPag(frame_) = W(qb::kTIMEC);
    frame_ = -1;
  }

 private:
  int64_t frame_ = -1;
};

// The key words of the record at position `pos`, and its address.
const int32_t* KeyAt(const Index& ix, Path& path, int64_t pos, int32_t& addr) {
  addr = path.Entry(pos);
  const int64_t p = path.Record(addr);
  if (p == kUndefined) [[unlikely]] {
    Report(QbStatus::kAddressingError, "QBIFND", {addr, static_cast<int32_t>(pos)});
    return nullptr;
  }
  const int64_t at = p + ix.iofld;
  return qb::InArea(at) ? qb::Area().words + (at - 1) : &W(at);
}

// KEY compared with the key at `pos`: -1 smaller, 0 equal, 1 greater.
int CompareAt(const Index& ix, Path& path, const int32_t* key, int64_t pos, int32_t& addr) {
  const int32_t* k = KeyAt(ix, path, pos, addr);
  if (k == nullptr) return 0;
  return qb::CompareKeys(key, k, ix.nw, ix.reverse);
}

void SetEntry(const Index& ix, int64_t pos, int32_t value) {
  Path path(ix);
  Leaf leaf;
  if (!path.Get(pos, leaf)) return;
  W(leaf.base + pos) = value;
  QBPAGE(JPDT, leaf.block);
}

bool DirectionSorted(const Index& ix) {
  const int mask = Rca(ix.iktab, qb::kStISKEY);
  return (mask & (ix.reverse ? 2 : 1)) != 0 && mask > 0;
}

void Find(int mode, const Index& ix, Path& path, int n, const int32_t* key, int& iarec, int& ipos) {
  const int32_t want = iarec;
  if (n < 1) {
    iarec = JNOADR;
    ipos = mode == 3 ? 0 : 1;
    return;
  }
  if (!DirectionSorted(ix)) {
    Report(QbStatus::kUnexpectedBranch, "QBIFND", {});
    return;
  }
  int32_t addr = JNOADR;
  int64_t at = 0;  // mode 3: the last equal position
  if (mode == 1) {
    const int c = CompareAt(ix, path, key, 1, addr);
    if (c <= 0) {
      iarec = c == 0 ? addr : JNOADR;
      ipos = 1;
      return;
    }
  } else {
    const int c = CompareAt(ix, path, key, n, addr);
    if (c > 0) {
      iarec = JNOADR;
      ipos = mode == 2 ? n + 1 : 0;
      return;
    }
    if (c == 0 && mode == 2) {
      iarec = addr;
      ipos = n;
      return;
    }
    if (c == 0) at = n;
  }
  if (at == 0) {
    int64_t lo = 0;
    int64_t hi = int64_t{n} + 1;
    bool found = false;
    int32_t loAddr = JNOADR;
    int32_t hiAddr = JNOADR;
    while (hi > lo + 1) {
      const int64_t mid = (lo + hi) / 2;
      const int c = CompareAt(ix, path, key, mid, addr);
      if (c < 0) {
        hi = mid;
        hiAddr = addr;
      } else if (c > 0) {
        lo = mid;
        loAddr = addr;
      } else {
        found = true;
        if (mode == 1) {
          hi = mid;
          hiAddr = addr;
        } else {
          lo = mid;
          loAddr = addr;
        }
      }
    }
    if (mode == 1) {
      ipos = static_cast<int>(hi);
      iarec = found ? hiAddr : JNOADR;
      return;
    }
    if (mode == 2) {
      ipos = static_cast<int>(found ? lo : lo + 1);
      iarec = found ? loAddr : JNOADR;
      return;
    }
    if (!found) {
      ipos = 0;
      iarec = JNOADR;
      return;
    }
    at = lo;
  }
  for (int64_t p = at; p >= 1; --p) {
    if (p < at && CompareAt(ix, path, key, p, addr) != 0) break;
    if (path.Entry(p) == want) {
      ipos = static_cast<int>(p);
      iarec = want;
      return;
    }
  }
  ipos = 0;
  iarec = JNOADR;
}

// Moves the entry at `from` to `to`; the entries between shift by one
// place towards `from`, leaf by leaf with memmove on the fixed leaf, the
// entry that crosses into the neighbouring leaf carried over by hand.
void Move(const Index& ix, Path& path, int64_t from, int64_t to) {
  if (from == to) return;
  Leaf leaf;
  if (!path.Get(from, leaf)) return;
  FixedFrame fixed;
  fixed.Hold(leaf);
  const int32_t x = W(leaf.base + from);
  int64_t p = from;
  // The leaf is stepped on in place (no copies of it in the loop): `e` and
  // `f` still name the leaf just done while the entry that crosses over is
  // carried.
  for (;;) {
    int32_t* e = &W(leaf.base + leaf.first);  // entries of the leaf, resident while fixed
    const int64_t f = leaf.first;
    if (from < to) {
      const int64_t end = std::min<int64_t>(to, leaf.last);
      std::memmove(e + (p - f), e + (p - f) + 1, static_cast<size_t>(end - p) * sizeof(int32_t));
      if (end == to) {
        e[to - f] = x;
        return;
      }
      if (!path.Step(1, leaf)) return;
      e[end - f] = W(leaf.base + end + 1);
      p = end + 1;
    } else {
      const int64_t start = std::max<int64_t>(to, leaf.first);
      std::memmove(e + (start - f) + 1, e + (start - f), static_cast<size_t>(p - start) * sizeof(int32_t));
      if (start == to) {
        e[to - f] = x;
        return;
      }
      if (!path.Step(-1, leaf)) return;
      e[start - f] = W(leaf.base + start - 1);
      p = start - 1;
    }
    fixed.Hold(leaf);
  }
}

// Takes index block `addr` out of the key-block table and frees it.
void FreeIndexBlock(const Index& ix, int32_t addr) {
  const int64_t p = Block(ix, addr);
  if (p == kUndefined) return;
  QBIRCD(ix.iktab, addr);
  const int64_t q = qb::Locate(addr);
  if (qb::InArea(q)) QBIDLB(q, addr);
}

// Frees block `addr` at level `level` and the blocks below it through their
// first entries.
void FreePath(const Index& ix, int32_t addr, int level) {
  for (int l = level; l >= 1 && addr != JNOADR; --l) {
    const int64_t p = Block(ix, addr);
    if (p == kUndefined) return;
    const int32_t below = l >= 2 ? qb::IndexEntry(p, 0) : JNOADR;
    FreeIndexBlock(ix, addr);
    addr = below;
  }
}

// A new index block of -1 entries.
int32_t NewIndexBlock(const Index& ix, int& status) {
  int lw = ix.b + 6;
  int64_t loc = 0;
  int iarec = JNOADR;
  QBIDAL(ix.iktab, lw, loc, iarec, status);
  if (status != 0 || iarec == JNOADR) return JNOADR;
  QBIRCA(ix.iktab, iarec, loc, lw);
  const int64_t p = qb::Locate(iarec);
  const std::span<int32_t> entries = qb::Words(p + (qb::kBkDATA - 1), ix.b);
  if (!entries.empty()) {
    qb::FillWith(entries, JNOADR);
  } else {
    for (int k = 0; k < ix.b; ++k) qb::IndexEntry(p, k) = JNOADR;
  }
  QBPAGE(JPDT, iarec);
  return iarec;
}

// The directions of key field `idfld`: the forward index, and the reverse
// one for a two-way key; none when the field owns no usable index.
struct Directions {
  Directions() = default;
  Directions(int idfld, std::string_view routine) {
    Index ix;
    if (!Open(idfld, JFORWD, ix, routine)) return;
    items[count++] = ix;
    if (qb::IsTwoWayKey(Fld(idfld, qb::kFdKDFLD))) {
      ix.reverse = true;
      items[count++] = ix;
    }
  }
  const Index* begin() const { return items.data(); }
  const Index* end() const { return items.data() + count; }
  bool empty() const { return count == 0; }
  size_t size() const { return static_cast<size_t>(count); }
  const Index& front() const { return items[0]; }

  std::array<Index, 2> items{};
  int count = 0;
};

// Gathers the blocks of one direction (see QbGatherIndexBlocks); its old
// blocks are added to `freed`, to be freed once every direction has its new
// ones (so that no new block is taken from the space of an old one).
void Gather(const Index& ix, std::vector<int32_t>& freed, int& status) {
  if (ix.levels < 1 || ix.levels >= kMaxLevels) return;
  // The blocks level by level from the root, each level in position order.
  std::vector<std::vector<int32_t>> old(static_cast<size_t>(ix.levels));
  old[0].push_back(Root(ix));
  for (int d = 0; d + 1 < ix.levels; ++d) {
    for (const int32_t addr : old[d]) {
      const int64_t p = Block(ix, addr);
      if (p == kUndefined) return;
      for (int k = 0; k < ix.b; ++k) {
        const int32_t child = qb::IndexEntry(p, k);
        if (child != JNOADR) old[d + 1].push_back(child);
      }
    }
  }
  std::vector<std::vector<int32_t>> made(old.size());
  const auto undo = [&] {
    for (const std::vector<int32_t>& level : made) {
      for (const int32_t addr : level) FreeIndexBlock(ix, addr);
    }
  };
  for (size_t d = 0; d < old.size(); ++d) {
    for (const int32_t addr : old[d]) {
      const int32_t copy = NewIndexBlock(ix, status);
      if (status != 0 || copy == JNOADR) {
        if (status == 0) status = -10;
        undo();
        return;
      }
      made[d].push_back(copy);
      // Both blocks are looked up again: taking the new one may have
      // brought a page in over the old one's frame.
      const int64_t from = Block(ix, addr);
      const int64_t to = Block(ix, copy);
      if (from == kUndefined || to == kUndefined) {
        undo();
        return;
      }
      for (int k = 0; k < ix.b; ++k) qb::IndexEntry(to, k) = qb::IndexEntry(from, k);
      QBPAGE(JPDT, copy);
    }
  }
  // Child entries name the new blocks: the children of a level are the next
  // level's blocks in the same order.
  for (size_t d = 0; d + 1 < made.size(); ++d) {
    size_t next = 0;
    for (const int32_t addr : made[d]) {
      const int64_t p = Block(ix, addr);
      if (p == kUndefined) return;
      for (int k = 0; k < ix.b; ++k) {
        int32_t& e = qb::IndexEntry(p, k);
        if (e != JNOADR && next < made[d + 1].size()) e = made[d + 1][next++];
      }
      QBPAGE(JPDT, addr);
    }
  }
  Root(ix) = made[0][0];
  for (const std::vector<int32_t>& level : old) freed.insert(freed.end(), level.begin(), level.end());
}

// --- working forms (see keycache.h) -------------------------------------------

// Keys of up to this many words are copied (texts of up to 16 characters).
constexpr int kCopiedKeyWords = 4;
// Indexes smaller than this are searched and changed in the leaves and
// records alone. (A copy pays for itself within a few dozen searches or
// changes, which even a small index of a new model's tables gets as its
// records are made and named: a new model's start runs some 65,000
// instructions shorter with copies from 8 entries on than from 32.)
constexpr int kCopyFrom = 8;
// Entries of a chunk of the working form: a chunk is split in two when it
// outgrows kChunkMax, joined to a neighbour when it falls below kChunkMin,
// and a fresh form is cut into chunks of kChunkFill.
constexpr int kChunkMax = 128;
constexpr int kChunkMin = 16;
constexpr int kChunkFill = 64;
// Entries a chunk has room for when it is made: a chunk of kChunkFill takes
// this many puts before its vector must grow (a new room for every first
// put after a fresh form was most of a change's cost).
constexpr int kChunkRoom = kChunkFill + kChunkFill / 2;

// The entries of one direction of a key index in position order, each its
// key words (in the direction's word order) followed by its record
// address, cut into chunks so that an entry is put in or taken out by
// moving the entries of one chunk. The leaves in the page area hold the
// same entries up to the first chunk changed since they were written
// (dirty); from that chunk on they are written from here (Settle) before
// anything reads them. The positions where chunks start come from a
// Fenwick tree over the chunks' entry counts: an entry put in or taken out
// adjusts it in log(chunks) steps, and a chunk split, joined or removed has
// it built again when next asked (a linear pass, once per many entries), so
// that a lookup's position after a change costs no walk over the chunks.
struct KeyCopy {
  int slot = 0;
  int idtab = 0;
  int idfld = 0;
  int iktab = 0;
  bool reverse = false;
  bool valid = false;
  int n = 0;
  int nw = 0;
  int64_t lookups = 0;  // since the last change, while not valid
  int64_t pagesIn = 0;  // pages those lookups brought into the page area
  std::vector<std::vector<int32_t>> chunks;
  std::vector<int64_t> tree;  // Fenwick tree of the chunks' entry counts, 1-based (valid when treeOk)
  bool treeOk = false;
  std::vector<int32_t> lasts;  // the key of each chunk's last entry, nw words each, side by side for the search
  size_t dirty = SIZE_MAX;     // first chunk whose entries the leaves may not hold

  bool isDirty() const { return dirty < chunks.size(); }
  void changed(size_t k) { dirty = std::min(dirty, k); }
  // The chunks themselves changed (split, joined, removed, made).
  void reshaped() { treeOk = false; }
  void buildTree() {
    const size_t m = chunks.size();
    tree.assign(m + 1, 0);
    for (size_t i = 1; i <= m; ++i) {
      tree[i] += count(i - 1);
      const size_t up = i + (i & (~i + 1));
      if (up <= m) tree[up] += tree[i];
    }
    treeOk = true;
  }
  // Chunk k gained (+1) or lost (-1) an entry.
  void counted(size_t k, int64_t delta) {
    if (!treeOk) return;
    for (size_t i = k + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += delta;
  }
  // Entries before chunk k.
  int64_t startOf(size_t k) {
    if (k >= chunks.size()) return n;
    if (!treeOk) buildTree();
    int64_t sum = 0;
    for (size_t i = k; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
  }

  int stride() const { return nw + 1; }
  int64_t count(size_t k) const { return static_cast<int64_t>(chunks[k].size()) / stride(); }
  const int32_t* entry(size_t k, int64_t off) const { return chunks[k].data() + off * stride(); }
  const int32_t* lastKey(size_t k) const { return lasts.data() + k * static_cast<size_t>(nw); }
  // Takes the last key of chunk k into `lasts`.
  void setLast(size_t k) {
    std::copy_n(entry(k, count(k) - 1), nw, lasts.begin() + static_cast<std::ptrdiff_t>(k * static_cast<size_t>(nw)));
  }
  void addLast(size_t k) {
    lasts.insert(lasts.begin() + static_cast<std::ptrdiff_t>(k * static_cast<size_t>(nw)), static_cast<size_t>(nw), 0);
    setLast(k);
  }
  void eraseLast(size_t k) {
    const auto at = lasts.begin() + static_cast<std::ptrdiff_t>(k * static_cast<size_t>(nw));
    lasts.erase(at, at + nw);
  }
  int32_t addr(size_t k, int64_t off) const { return entry(k, off)[nw]; }
};

struct KeyCopyState {
  // Held by pointer: a copy stays where it is while others are added.
  std::vector<std::unique_ptr<KeyCopy>> copies;
  int copyFrom = kCopyFrom;  // the least entries of an index with a copy
};

KeyCopyState& Copies() { return ModuleState<KeyCopyState, Lifetime::Program, ResetLayer::Database>::Get(); }

void Drop(KeyCopy& c) {
  c.valid = false;
  c.lookups = 0;
  c.pagesIn = 0;
  c.n = 0;
  c.dirty = SIZE_MAX;
  c.treeOk = false;
  c.chunks.clear();
  c.chunks.shrink_to_fit();
  c.tree.clear();
  c.tree.shrink_to_fit();
  c.lasts.clear();
  c.lasts.shrink_to_fit();
}

// The copy of the direction of `ix` in the current directory, made empty
// when there is none yet; nullptr when there is none and `make` is false.
KeyCopy* FindCopy(const Index& ix, bool make) {
  const int slot = qb::CurrentSlot();
  for (const std::unique_ptr<KeyCopy>& c : Copies().copies) {
    if (c->slot == slot && c->idfld == ix.idfld && c->reverse == ix.reverse && c->iktab == ix.iktab) return c.get();
  }
  if (!make) return nullptr;
  KeyCopy& c = *Copies().copies.emplace_back(std::make_unique<KeyCopy>());
  c.slot = slot;
  c.idtab = ix.idtab;
  c.idfld = ix.idfld;
  c.iktab = ix.iktab;
  c.reverse = ix.reverse;
  return &c;
}
KeyCopy& CopyOf(const Index& ix) { return *FindCopy(ix, true); }

// KEY in the direction's word order against copied key k.
inline int CompareCopied(const int32_t* key, const int32_t* k, int nw) {
  for (int w = 0; w < nw; ++w) {
    if (key[w] != k[w]) return key[w] < k[w] ? -1 : 1;
  }
  return 0;
}

// A key in the record's word order turned into the direction's.
std::array<int32_t, kCopiedKeyWords> DirectionOrder(const int32_t* key, int nw, bool reverse) {
  std::array<int32_t, kCopiedKeyWords> out{};
  const int n = std::min(nw, kCopiedKeyWords);
  if (!reverse) {
    // The forward direction keeps the record's order: the words as they are.
    if (n > 0) std::copy_n(key, n, out.begin());
    return out;
  }
  for (int w = 0; w < n; ++w) out[w] = key[nw - 1 - w];
  return out;
}

// A place in the copy: chunk and entry in it.
struct Where {
  size_t chunk = 0;
  int64_t off = 0;
  bool found = true;
};

// The 0-based position of place `w`.
int64_t Pos(KeyCopy& c, const Where& w) { return c.chunks.empty() ? 0 : c.startOf(w.chunk) + w.off; }

// Where the first entry not below KEY (UPPER false) or above it (UPPER
// true) stands; the end of the last chunk when there is none.
Where Bound(const KeyCopy& c, const int32_t* key, bool upper) {
  const int nw = c.nw;
  size_t lo = 0;
  size_t hi = c.chunks.size();
  // Keys made in order come after every entry: the last key is compared
  // first, and the search is over the chunks before the last when it does
  // not settle the place.
  if (hi > 0) {
    const int r = CompareCopied(key, c.lastKey(hi - 1), nw);
    if (upper ? r >= 0 : r > 0) return {hi - 1, c.count(hi - 1)};
    --hi;
  }
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const int r = CompareCopied(key, c.lastKey(mid), nw);
    if (upper ? r >= 0 : r > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo == c.chunks.size()) {
    if (lo == 0) return {};
    return {lo - 1, c.count(lo - 1)};
  }
  int64_t a = 0;
  int64_t len = c.count(lo);
  while (len > 0) {
    const int64_t half = len / 2;
    // Both entries the next step may compare with are asked for ahead:
    // the chunk is seldom in the cache.
    __builtin_prefetch(c.entry(lo, a + half / 2));
    __builtin_prefetch(c.entry(lo, std::min(a + half + 1 + (len - half - 1) / 2, c.count(lo) - 1)));
    const int r = CompareCopied(key, c.entry(lo, a + half), nw);
    if (upper ? r >= 0 : r > 0) {
      a += half + 1;
      len -= half + 1;
    } else {
      len = half;
    }
  }
  return {lo, a};
}

// The last entry.
Where Last(const KeyCopy& c) { return {c.chunks.size() - 1, c.count(c.chunks.size() - 1) - 1}; }

// The place of record `addr` among the entries equal to KEY; not found
// when it is not there.
Where FindEntry(const KeyCopy& c, const int32_t* key, int32_t addr) {
  // A record just made has its entry at the end, with the first key that
  // sorts after every other: it is looked for there first. (A record has
  // one entry in a direction, so an entry with its address and key is the
  // one.)
  if (!c.chunks.empty()) {
    const Where last = Last(c);
    if (last.off >= 0 && c.addr(last.chunk, last.off) == addr &&
        CompareCopied(key, c.entry(last.chunk, last.off), c.nw) == 0)
      return last;
  }
  Where w = Bound(c, key, false);
  while (w.chunk < c.chunks.size()) {
    if (w.off >= c.count(w.chunk)) {
      ++w.chunk;
      w.off = 0;
      continue;
    }
    if (CompareCopied(key, c.entry(w.chunk, w.off), c.nw) != 0) break;
    if (c.addr(w.chunk, w.off) == addr) return w;
    ++w.off;
  }
  w.found = false;
  return w;
}

// Puts the entry (KEY, ADDR) in at place `w`; DIRTY false when the leaf
// already holds it there (an entry made at the end).
void Insert(KeyCopy& c, Where w, const int32_t* key, int32_t addr, bool dirty) {
  const int s = c.stride();
  if (c.chunks.empty()) {
    c.chunks.emplace_back();
    c.reshaped();
    c.lasts.assign(static_cast<size_t>(c.nw), 0);
    w = {};
  }
  std::vector<int32_t>& ch = c.chunks[w.chunk];
  const auto at = ch.begin() + static_cast<std::ptrdiff_t>(w.off * s);
  const auto put = ch.insert(at, static_cast<size_t>(s), 0);
  std::copy_n(key, c.nw, put);
  put[c.nw] = addr;
  ++c.n;
  c.counted(w.chunk, 1);
  if (dirty) c.changed(w.chunk);
  if (w.off + 1 == c.count(w.chunk)) c.setLast(w.chunk);
  if (c.count(w.chunk) > kChunkMax) {
    const int64_t half = c.count(w.chunk) / 2;
    std::vector<int32_t> upper;
    upper.reserve(static_cast<size_t>(kChunkRoom * s));
    upper.assign(c.chunks[w.chunk].begin() + static_cast<std::ptrdiff_t>(half * s), c.chunks[w.chunk].end());
    c.chunks[w.chunk].resize(static_cast<size_t>(half * s));
    c.chunks.insert(c.chunks.begin() + static_cast<std::ptrdiff_t>(w.chunk) + 1, std::move(upper));
    c.reshaped();
    c.addLast(w.chunk);
  }
}

// Joins chunk k + 1 to chunk k.
void Join(KeyCopy& c, size_t k) {
  std::vector<int32_t>& a = c.chunks[k];
  const std::vector<int32_t>& b = c.chunks[k + 1];
  a.insert(a.end(), b.begin(), b.end());
  c.chunks.erase(c.chunks.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  c.reshaped();
  c.eraseLast(k);
  c.changed(k);
}

// Takes out the entry at place `w` (found).
void Erase(KeyCopy& c, const Where& w) {
  const int s = c.stride();
  std::vector<int32_t>& ch = c.chunks[w.chunk];
  const auto at = ch.begin() + static_cast<std::ptrdiff_t>(w.off * s);
  ch.erase(at, at + s);
  --c.n;
  c.changed(w.chunk);
  c.counted(w.chunk, -1);
  const int64_t left = c.count(w.chunk);
  if (left == 0) {
    c.chunks.erase(c.chunks.begin() + static_cast<std::ptrdiff_t>(w.chunk));
    c.reshaped();
    c.eraseLast(w.chunk);
    return;
  }
  if (w.off == left) c.setLast(w.chunk);
  if (left < kChunkMin) {
    if (w.chunk + 1 < c.chunks.size() && left + c.count(w.chunk + 1) <= kChunkMax) {
      Join(c, w.chunk);
    } else if (w.chunk > 0 && left + c.count(w.chunk - 1) <= kChunkMax) {
      Join(c, w.chunk - 1);
    }
  }
}

// Writes the entries from the first chunk changed on into the leaves, each leaf once,
// and marks their pages changed. A leaf that cannot be had (reported by
// the walk) leaves the copy as it was.
void Settle(const Index& ix, KeyCopy& c) {
  if (!c.valid || !c.isDirty()) return;
  Path path(ix);
  Leaf leaf;
  Where w{c.dirty, 0};
  int64_t pos = c.startOf(c.dirty) + 1;
  if (!path.Get(pos, leaf)) return;
  FixedFrame fixed;
  fixed.Hold(leaf);
  for (;;) {
    const int64_t end = std::min<int64_t>(leaf.last, c.n);
    int32_t* e = &W(leaf.base + leaf.first);
    for (; pos <= end; ++pos) {
      if (w.off >= c.count(w.chunk)) {
        ++w.chunk;
        w.off = 0;
      }
      e[pos - leaf.first] = c.addr(w.chunk, w.off);
      ++w.off;
    }
    if (pos > c.n) break;
    if (!path.Step(1, leaf)) return;
    fixed.Hold(leaf);
  }
  c.dirty = SIZE_MAX;
}

// Settles the copy of `ix`'s direction when it has one.
void SettleCopy(const Index& ix) {
  KeyCopy* c = FindCopy(ix, false);
  if (c != nullptr) Settle(ix, *c);
}

// The index a copy belongs to, in the current directory.
bool IndexOf(const KeyCopy& c, Index& ix) {
  if (!Open(c.idfld, c.reverse ? JREVER : JFORWD, ix, "QBIKYP")) return false;
  ix.idtab = c.idtab;
  return true;
}

// Settles the copies of the current directory that match `which`, then
// drops those for which `drop` holds.
template <typename Which>
void SettleCopies(Which which, bool drop) {
  const int slot = qb::CurrentSlot();
  for (const std::unique_ptr<KeyCopy>& p : Copies().copies) {
    KeyCopy& c = *p;
    if (c.slot != slot || !which(c)) continue;
    Index ix;
    if (c.valid && c.isDirty() && IndexOf(c, ix)) Settle(ix, c);
    if (drop && (c.valid || c.lookups != 0)) Drop(c);
  }
}

// Copies the keys of the n entries in position order; false (nothing kept)
// when an entry or its record cannot be had. The leaves are up to date
// (there is no valid copy). The records are read in the order of their
// addresses, so that a table larger than the page area is read page after
// page instead of one page per key.
bool Fill(const Index& ix, Path& path, int n, KeyCopy& c) {
  // Address and position of every entry, leaf by leaf.
  std::vector<uint64_t> entries(static_cast<size_t>(n));
  for (int64_t pos = 1; pos <= n;) {
    Leaf leaf;
    if (!path.Get(pos, leaf)) return false;
    const int64_t end = std::min<int64_t>(leaf.last, n);
    const int32_t* e = &W(leaf.base + leaf.first);
    if (!qb::InArea(leaf.base + end)) return false;
    for (; pos <= end; ++pos) {
      const uint32_t addr = static_cast<uint32_t>(e[pos - leaf.first]);
      entries[static_cast<size_t>(pos - 1)] = (uint64_t{addr} << 32) | static_cast<uint64_t>(pos - 1);
    }
  }
  std::sort(entries.begin(), entries.end());
  const int s = ix.nw + 1;
  std::vector<int32_t> flat(static_cast<size_t>(n) * static_cast<size_t>(s), 0);
  for (const uint64_t entry : entries) {
    const auto addr = static_cast<int32_t>(entry >> 32);
    const int64_t pos = static_cast<int64_t>(entry & 0xFFFFFFFFu);
    const int64_t p = path.Record(addr);
    if (p == kUndefined) {
      Drop(c);
      return false;
    }
    const int32_t* k = &W(p + ix.iofld);
    int32_t* out = flat.data() + pos * s;
    for (int w = 0; w < ix.nw; ++w) out[w] = k[ix.reverse ? ix.nw - 1 - w : w];
    out[ix.nw] = addr;
  }
  Drop(c);
  c.nw = ix.nw;
  for (int64_t first = 0; first < n; first += kChunkFill) {
    const int64_t last = std::min<int64_t>(first + kChunkFill, n);
    std::vector<int32_t>& chunk = c.chunks.emplace_back();
    chunk.reserve(static_cast<size_t>(kChunkRoom * s));
    chunk.assign(flat.begin() + static_cast<std::ptrdiff_t>(first * s),
                 flat.begin() + static_cast<std::ptrdiff_t>(last * s));
    c.lasts.insert(c.lasts.end(), flat.begin() + static_cast<std::ptrdiff_t>((last - 1) * s),
                   flat.begin() + static_cast<std::ptrdiff_t>((last - 1) * s + ix.nw));
  }
  c.reshaped();
  c.n = n;
  c.valid = true;
  return true;
}

// A copy is made for lookups after n / 16 of them, or sooner once the
// lookups without it have brought in about as many pages as making it
// costs: one pass over the model's pages and a sort of the n entries (some
// n / 64 page reads' worth). A table larger than the page area then pays
// for its copy within a few thousand lookups instead of tens of thousands
// of paged searches.
int64_t FillWorth(int n) {
  const int d = qb::CurrentSlot();
  const int64_t pages = d >= 1 ? std::max<int32_t>(qb::SlotWord(qb::Slot::kLSTRC, d), 0) : 0;
  return pages + n / 64;
}

bool Copyable(const Index& ix, int n) { return n >= Copies().copyFrom && ix.nw >= 1 && ix.nw <= kCopiedKeyWords; }

// The valid copy of a sorted direction with n entries, for a change: made
// at once when the index is large enough (a change without it moves some
// n / 2 entries and reads a record for every compare, about what making
// the copy costs). A copy that disagrees with n is settled and dropped;
// nullptr when the change goes to the leaves.
KeyCopy* ForChange(const Index& ix, int n) {
  KeyCopy* c = FindCopy(ix, Copyable(ix, n));
  if (c == nullptr) return nullptr;
  if (c->valid && (c->n != n || c->nw != ix.nw)) {
    Settle(ix, *c);
    Drop(*c);
  }
  if (c->valid) return c;
  c->lookups = 0;
  c->pagesIn = 0;
  if (!Copyable(ix, n)) return nullptr;
  Path path(ix);
  return Fill(ix, path, n, *c) ? c : nullptr;
}

// The valid copy of a direction with n entries, when there is one (none
// is made); a copy that disagrees with n is settled and dropped.
KeyCopy* InStep(const Index& ix, int n) {
  KeyCopy* c = FindCopy(ix, false);
  if (c == nullptr || !c->valid) return nullptr;
  if (c->n == n && c->nw == ix.nw) return c;
  Settle(ix, *c);
  Drop(*c);
  return nullptr;
}

// A change made to the leaves of a direction without a copy: the lookups
// counted towards one start again.
void LeafChange(const Index& ix) {
  KeyCopy* c = FindCopy(ix, false);
  if (c == nullptr) return;
  if (c->valid) {
    Settle(ix, *c);
    Drop(*c);
  }
  c->lookups = 0;
  c->pagesIn = 0;
}

// The search through the copy of the index's keys; false when there is no
// copy to use (the caller searches the leaves and records, which are then
// up to date).
bool CopiedFind(int mode, const Index& ix, Path& path, int n, const int32_t* key, int& iarec, int& ipos) {
  KeyCopy* cp = FindCopy(ix, false);
  // A copy in step with the index answers every mode; one out of step (a
  // search of other than all the entries) has its leaves written first.
  if (cp == nullptr || !cp->valid || cp->n != n || cp->nw != ix.nw) {
    if (cp != nullptr && cp->valid) Settle(ix, *cp);
    if ((mode != 1 && mode != 2) || !Copyable(ix, n)) return false;
    KeyCopy& c = CopyOf(ix);
    if (c.valid) Drop(c);
    if ((++c.lookups < n / 16 && c.pagesIn < FillWorth(n)) || !Fill(ix, path, n, c)) return false;
    cp = &c;
  }
  KeyCopy& c = *cp;
  const std::array<int32_t, kCopiedKeyWords> want = DirectionOrder(key, ix.nw, ix.reverse);
  if (mode == 3) {
    const Where w = FindEntry(c, want.data(), iarec);
    if (!w.found) {
      iarec = JNOADR;
      ipos = 0;
    } else {
      ipos = static_cast<int>(Pos(c, w) + 1);
    }
    return true;
  }
  // Mode 1: the first entry not below KEY; mode 2: the last one not above.
  Where w = Bound(c, want.data(), mode == 2);
  int64_t at = Pos(c, w);  // 0-based position of the equal entry to look at
  if (mode == 2) {
    if (w.off > 0) {
      --w.off;
    } else if (w.chunk > 0) {
      --w.chunk;
      w.off = c.count(w.chunk) - 1;
    }
    --at;
  } else if (w.chunk < c.chunks.size() && w.off >= c.count(w.chunk)) {
    ++w.chunk;
    w.off = 0;
  }
  const bool found = at >= 0 && at < n && CompareCopied(want.data(), c.entry(w.chunk, w.off), ix.nw) == 0;
  if (!found) {
    iarec = JNOADR;
    ipos = static_cast<int>(mode == 2 ? at + 2 : at + 1);
    return true;
  }
  // The record found must hold the key the copy has for it: checked when
  // its page is in the page area (a lookup does not bring a page in for
  // the check alone).
  const int32_t addr = c.addr(w.chunk, w.off);
  if (Resident(addr)) {
    const int64_t p = path.Record(addr);
    const int32_t* held = p == kUndefined            ? nullptr
                          : qb::InArea(p + ix.iofld) ? qb::Area().words + (p + ix.iofld - 1)
                                                     : &W(p + ix.iofld);
    if (held == nullptr || qb::CompareKeys(key, held, ix.nw, ix.reverse) != 0) {
      Settle(ix, c);
      Drop(c);
      return false;
    }
  }
  iarec = addr;
  ipos = static_cast<int>(at + 1);
  return true;
}

void Changed(const Index& ix) { qb::KeyCacheChanged(ix.iktab); }

// --- entry of a new record (QBIKYA) ---------------------------------------------

// A list that holds its first N items in place: a new record's entry runs
// once for every record made and takes no allocation for the usual few key
// fields and directions.
// The first N items live in raw room of the list itself, which is not
// cleared beforehand (a record's creation makes one list of its plans).
template <typename T, size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  InlineList() = default;
  InlineList(const InlineList& other) : heap_(other.heap_), size_(other.size_) {
    if (heap_.empty()) std::memcpy(room_, other.room_, size_ * sizeof(T));
  }
  InlineList& operator=(const InlineList&) = delete;
  void push_back(const T& v) {
    if (heap_.empty() && size_ < N) {
      new (room_ + size_ * sizeof(T)) T(v);
      ++size_;
      return;
    }
    if (heap_.empty()) heap_.assign(small(), small() + size_);
    heap_.push_back(v);
    ++size_;
  }
  std::span<T> items() { return heap_.empty() ? std::span<T>(small(), size_) : std::span<T>(heap_); }
  bool empty() const { return size_ == 0; }

 private:
  T* small() { return std::launder(reinterpret_cast<T*>(room_)); }

  alignas(T) unsigned char room_[N * sizeof(T)];
  std::vector<T> heap_;
  size_t size_ = 0;
};

using KeyFieldList = InlineList<int, 16>;

// The key fields of table `idtab` in chain order, at most its NOKEY of
// them; a field of another table or a looping chain ends the walk.
KeyFieldList NewRecordKeyFields(int idtab) {
  KeyFieldList fields;
  const int nokey = Tab(idtab, qb::kTbNOKEY);
  const int mxfld = qb::Dir(qb::kDcMXFLD);
  int f = Tab(idtab, qb::kTbIFKEY);
  int found = 0;
  for (int steps = 0; f >= 1 && f <= mxfld && steps < mxfld && found < nokey; ++steps) {
    if (Fld(f, qb::kFdIDTBF) != idtab) break;
    if (qb::IsKeyKind(Fld(f, qb::kFdKDFLD))) {
      fields.push_back(f);
      ++found;
    }
    f = Fld(f, qb::kFdINFLD);
  }
  return fields;
}

// Key fields of a table that a new record's entry takes the usual way
// (EnterInLastLeaves).
constexpr size_t kMostEntryFields = 4;

// What a new record's entry works out of its table's definitions: the key
// fields (as NewRecordKeyFields finds them), the directions of each (as
// Directions opens them; their levels are read again at every entry) and
// each field's kind. Kept by table for the definitions in force (the
// area's epoch and the count of definitions made name them, as for Open),
// and only where every field has its index and the usual way can take them
// all: anything else works them out at each entry, as before. The tables
// are kept in a few places by their number (records are made in one or a
// few tables at a time), without an allocation.
struct EntryFieldsState {
  struct Table {
    int idtab = 0;
    uint64_t epoch = ~uint64_t{0};
    uint64_t definitions = 0;
    const int32_t* words = nullptr;
    int32_t nokey = 0;
    int32_t ifkey = 0;
    int32_t mxfld = 0;
    bool usable = false;  // the fields below hold for the entry
    size_t count = 0;
    std::array<int, kMostEntryFields> fields{};
    std::array<int, kMostEntryFields> kinds{};
    std::array<Directions, kMostEntryFields> dirs{};
  };
  static constexpr size_t kPlaces = 32;
  std::array<Table, kPlaces> tables{};  // table t at place t % kPlaces
};

EntryFieldsState& EntryFields() {
  return ModuleState<EntryFieldsState, Lifetime::Program, ResetLayer::Database>::Get();
}

// The directions of key field `idfld` as Directions gives them (but for
// their levels), from what Open kept of the field: nothing is opened or
// reported. False when Open keeps nothing of the field.
bool KeptDirections(int idfld, Directions& out) {
  const OpenedFields::Field* f = KeptField(idfld);
  if (f == nullptr) return false;
  Index ix = KeptIndex(idfld, *f);
  out = Directions{};
  out.items[out.count++] = ix;
  if (qb::IsTwoWayKey(Fld(idfld, qb::kFdKDFLD))) {
    ix.reverse = true;
    out.items[out.count++] = ix;
  }
  return true;
}

// Whether key field `idfld` is one whose index Open keeps and that has no
// direction kept sorted (its key table's sorting mask is 0); nothing is
// opened or reported.
bool KnownUnsorted(int idfld) {
  const OpenedFields::Field* f = KeptField(idfld);
  return f != nullptr && Rca(f->iktab, qb::kStISKEY) <= 0;
}

// The kept key fields of table `idtab` with their directions' levels as the
// index holds them now; nullptr when they are not to be had that way (the
// caller then works them out as before).
EntryFieldsState::Table* KeptEntryFields(int idtab) {
  if (idtab < 1) return nullptr;
  EntryFieldsState::Table& t = EntryFields().tables[static_cast<size_t>(idtab) % EntryFieldsState::kPlaces];
  // Read in the order NewRecordKeyFields reads them.
  const int32_t nokey = Tab(idtab, qb::kTbNOKEY);
  const int32_t mxfld = qb::Dir(qb::kDcMXFLD);
  const int32_t ifkey = Tab(idtab, qb::kTbIFKEY);
  if (t.idtab != idtab || t.epoch != qb::Area().epoch || t.definitions != qb::Area().definitions ||
      t.words != qb::Area().words || t.nokey != nokey || t.ifkey != ifkey || t.mxfld != mxfld) [[unlikely]] {
    t.idtab = 0;
    KeyFieldList fields = NewRecordKeyFields(idtab);
    const std::span<int> items = fields.items();
    if (items.empty() || items.size() > kMostEntryFields) {
      t.usable = false;
    } else {
      // Every field must be one that Open has kept (the entries made the
      // full way open them): until then nothing is kept, so that a field
      // without a usable index is still reported at each entry.
      for (size_t i = 0; i < items.size(); ++i) {
        if (!KeptDirections(items[i], t.dirs[i])) return nullptr;
        t.fields[i] = items[i];
        t.kinds[i] = Fld(items[i], qb::kFdKDFLD);
      }
      t.usable = true;
      t.count = items.size();
    }
    t.idtab = idtab;
    t.epoch = qb::Area().epoch;
    t.definitions = qb::Area().definitions;
    t.words = qb::Area().words;
    t.nokey = nokey;
    t.ifkey = ifkey;
    t.mxfld = mxfld;
  }
  if (!t.usable) return nullptr;
  for (size_t i = 0; i < t.count; ++i) {
    Directions& d = t.dirs[i];
    const int32_t levels = Rca(d.items[0].iktab, qb::kStNLEVL);
    for (int k = 0; k < d.count; ++k) d.items[static_cast<size_t>(k)].levels = levels;
  }
  return &t;
}

// What one direction needs for the new last entry: whether the tree grows a
// level, and the new blocks (a new leaf and every level above it at most),
// taken before anything changes so that a full directory leaves the indexes
// as they were.
struct EntryPlan {
  Index ix;
  bool grows = false;
  int newLevels = 0;
  KeyCopy* copy = nullptr;  // the direction's copy in step with it, which takes the entry too
  bool entered = false;
  std::array<int32_t, kMaxLevels + 1> blocks{};
  size_t nblocks = 0;
  std::span<const int32_t> taken() const { return {blocks.data(), nblocks}; }
};

using EntryPlans = InlineList<EntryPlan, 8>;

// The blocks direction `ix` must take for entry n: none unless entry n
// opens a new leaf; then one a level from the leaf up to the first block
// that exists, or a whole new path under a new root when the tree grows.
int BlocksNeeded(const Index& ix, int n, const EntryPlan& plan) {
  if (n % ix.b != 1 && ix.b != 1) return 0;
  if (plan.grows) return plan.newLevels;
  int32_t node = Root(ix);
  for (int j = ix.levels - 1; j >= 1; --j) {
    const int64_t p = Block(ix, node);
    if (p == kUndefined) return 0;
    const int64_t digit = ((int64_t{n} - 1) / Power(ix.b, j)) % ix.b;
    node = qb::IndexEntry(p, digit);
    if (node == JNOADR) return j;
  }
  return 0;
}

// Plans every direction of `fields` for entry n of table `idtab`, taking
// their blocks; STATUS the failing status when a block cannot be had (the
// plans made so far hold the blocks to give back).
void PlanEntries(std::span<const int> fields, int idtab, int n, EntryPlans& plans, int& status) {
  for (int f : fields) {
    for (const Index& ix : Directions(f, "QBIKYA")) {
      EntryPlan plan;
      plan.ix = ix;
      plan.ix.idtab = idtab;
      plan.grows = ix.levels == 0 || Power(ix.b, ix.levels) < n;
      plan.newLevels = plan.grows ? ix.levels + 1 : ix.levels;
      const int needed = BlocksNeeded(ix, n, plan);
      for (int k = 0; k < needed && k <= kMaxLevels && status == 0; ++k) {
        const int32_t blk = NewIndexBlock(plan.ix, status);
        if (status == 0) plan.blocks[plan.nblocks++] = blk;
      }
      plans.push_back(plan);
      if (status != 0) return;
    }
  }
}

void GiveBackBlocks(std::span<EntryPlan> plans) {
  for (const EntryPlan& plan : plans) {
    for (int32_t blk : plan.taken()) FreeIndexBlock(plan.ix, blk);
  }
}

// Enters record `iarec` as entry n of the plan's direction: a grown tree
// gets its new root over the old one, the new blocks are linked in down to
// the last leaf, and the entry is set. False when a block of the tree
// cannot be had (the entry is not made).
bool EnterAtEnd(EntryPlan& plan, int n, int iarec) {
  Index& ix = plan.ix;
  plan.copy = InStep(ix, n - 1);
  if (plan.copy == nullptr) LeafChange(ix);
  size_t next = 0;
  if (n % ix.b == 1) {
    if (plan.grows) {
      const int32_t top = plan.blocks[next++];
      const int64_t p = Block(ix, top);
      if (p == kUndefined) return false;
      qb::IndexEntry(p, 0) = Root(ix);
      QBPAGE(JPDT, top);
      Root(ix) = top;
    }
    int32_t node = Root(ix);
    for (int j = plan.newLevels - 1; j >= 1; --j) {
      const int64_t p = Block(ix, node);
      if (p == kUndefined) break;
      const int64_t digit = ((int64_t{n} - 1) / Power(ix.b, j)) % ix.b;
      int32_t child = qb::IndexEntry(p, digit);
      if (child == JNOADR && next < plan.nblocks) {
        child = plan.blocks[next++];
        qb::IndexEntry(Block(ix, node), digit) = child;
        QBPAGE(JPDT, node);
      }
      node = child;
    }
  }
  ix.levels = plan.newLevels;
  SetEntry(ix, n, iarec);
  plan.entered = true;
  return true;
}

// The first value of key field `f` for the new last record n, sorting after
// (or equal to) every existing key: the last integer key plus one, the
// highest text (or the last key when that sorts higher), or the largest
// integers.
void FirstKeyValue(const Index& ix, int f, int n, std::span<int32_t> value) {
  const int32_t* last = nullptr;
  const KeyCopy* copy = FindCopy(ix, false);
  if (n > 1 && copy != nullptr && copy->valid && copy->n == n - 1 && copy->nw == ix.nw && copy->n > 0) {
    const size_t k = copy->chunks.size() - 1;
    last = copy->entry(k, copy->count(k) - 1);
  } else if (n > 1) {
    Path path(ix);
    int32_t lastAddr = JNOADR;
    last = KeyAt(ix, path, n - 1, lastAddr);
  }
  const int kind = Fld(f, qb::kFdKDFLD);
  if (kind == JIKEY || kind == JAKEY) {
    value[0] = last == nullptr ? 1 : (last[0] == JMXINT ? JMXINT : last[0] + 1);
  } else if (kind == JCKEY) {
    std::fill(value.begin(), value.end(), 0x7E7E7E7E);
    if (last != nullptr && qb::CompareKeys(last, value.data(), ix.nw, false) > 0)
      std::copy_n(last, ix.nw, value.begin());
  } else {
    std::fill(value.begin(), value.end(), JMXINT);
  }
}

// Gives the key fields of the new record `iarec` their first values.
void GiveFirstKeys(std::span<const int> fields, int idtab, int iarec, int n) {
  for (int f : fields) {
    Index ix;
    if (!Open(f, JFORWD, ix, "QBIKYA")) continue;
    ix.idtab = idtab;
    qb::KeyBuffer key(ix.nw);
    FirstKeyValue(ix, f, n, key.span());
    const int64_t rp = qb::Locate(iarec);
    if (!qb::InArea(rp)) continue;
    for (int k = 0; k < ix.nw; ++k) W(rp + ix.iofld + k) = key.data()[k];
  }
}

// The copies take the new entry at their end, where the leaf has it
// already, with the first key just given; a copy whose direction did not
// take the entry is settled and dropped.
void AppendToCopies(std::span<EntryPlan> plans, int iarec, int n) {
  const int64_t rp = qb::Locate(iarec);
  for (const EntryPlan& plan : plans) {
    KeyCopy* c = plan.copy;
    if (c == nullptr) continue;
    if (!plan.entered || !qb::InArea(rp) || c->n != n - 1) {
      Settle(plan.ix, *c);
      Drop(*c);
      continue;
    }
    const std::array<int32_t, kCopiedKeyWords> k = DirectionOrder(&W(rp + plan.ix.iofld), plan.ix.nw, plan.ix.reverse);
    Where end;
    if (!c->chunks.empty()) end = {c->chunks.size() - 1, c->count(c->chunks.size() - 1)};
    Insert(*c, end, k.data(), iarec, false);
  }
}

// The copy of the direction of `ix` that takes entry n at its end: the
// valid copy in step with the n - 1 entries before it. A copy out of step
// is settled and dropped, and the lookups counted towards a copy start
// again, as for a change made to the leaves (InStep, then LeafChange).
KeyCopy* CopyForNewLast(const Index& ix, int n) {
  KeyCopy* c = FindCopy(ix, false);
  if (c == nullptr) return nullptr;
  if (c->valid && c->n == n - 1 && c->nw == ix.nw) return c;
  if (c->valid) {
    Settle(ix, *c);
    Drop(*c);
  }
  c->lookups = 0;
  c->pagesIn = 0;
  return nullptr;
}

// The leaf of position `pos` walked from the root with each block checked
// as a walk checks it, without the state a Path keeps for its runs; false
// when a block fails its check (the caller then walks the full way, which
// reports it). The position must lie in the tree.
bool LeafOf(const Index& ix, int64_t pos, Leaf& leaf) {
  int32_t node = Root(ix);
  int64_t first = 1;
  int64_t span = Power(ix.b, ix.levels - 1);
  for (int d = 0; d < ix.levels; ++d) {
    const int64_t p = qb::LiveBlock(node, ix.iktab);
    if (p == kUndefined || qb::Blk(p, qb::kBkLW) < ix.b + 6) return false;
    if (d + 1 == ix.levels) {
      leaf.first = static_cast<int>(first);
      leaf.last = static_cast<int>(first + ix.b - 1);
      leaf.base = p + (qb::kBkDATA - 1) - first;
      leaf.block = node;
      return true;
    }
    const int64_t c = (pos - first) / span;
    first += c * span;
    span /= ix.b;
    node = qb::IndexEntry(p, c);
  }
  return false;
}

// Whether entry n falls in the last leaf of direction `ix`, with room.
bool InLastLeaf(const Index& ix, int n) {
  return ix.levels >= 1 && ix.levels < kMaxLevels && n % ix.b != 1 && Power(ix.b, ix.levels) >= n;
}

// The entries of EnterInLastLeaves once every direction is known to take
// its entry in its last leaf: DIRS the directions of each field, KINDS
// (when given) each field's kind.
bool EnterInLastLeavesOf(std::span<const int> fields, std::span<const Directions> dirs, const int* kinds, int idtab,
                         int iarec, int n);

// The usual entry of a new record: entry n falls in the last leaf of every
// direction, which has room for it (n is not the first position of a
// leaf), so that no block is taken and no tree grows. The directions are
// entered field by field, each leaf found once: the entry is set, the
// field gets its first value from the entry before it (or from the copy's
// last), and the copies take the entry at their end. The leaves, the
// copies and the record come out as the plans of the general way make
// them. False, with nothing done, when a direction is not of that kind.
bool EnterInLastLeaves(std::span<const int> fields, int idtab, int iarec, int n) {
  if (n < 2 || fields.size() > kMostEntryFields) return false;
  std::array<Directions, kMostEntryFields> dirs;
  for (size_t i = 0; i < fields.size(); ++i) {
    dirs[i] = Directions(fields[i], "QBIKYA");
    for (const Index& ix : dirs[i]) {
      if (!InLastLeaf(ix, n)) return false;
    }
  }
  return EnterInLastLeavesOf(fields, std::span(dirs).first(fields.size()), nullptr, idtab, iarec, n);
}

// The same with the table's kept fields and directions.
bool EnterInLastLeaves(const EntryFieldsState::Table& t, int idtab, int iarec, int n) {
  if (n < 2) return false;
  for (size_t i = 0; i < t.count; ++i) {
    for (const Index& ix : t.dirs[i]) {
      if (!InLastLeaf(ix, n)) return false;
    }
  }
  return EnterInLastLeavesOf(std::span(t.fields).first(t.count), std::span(t.dirs).first(t.count), t.kinds.data(),
                             idtab, iarec, n);
}

bool EnterInLastLeavesOf(std::span<const int> fields, std::span<const Directions> dirs, const int* kinds, int idtab,
                         int iarec, int n) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (dirs[i].empty()) {
      // As the general way, which asks for the field's index again for its
      // first value.
      Index ix;
      Open(fields[i], JFORWD, ix, "QBIKYA");
      continue;
    }
    std::array<KeyCopy*, 2> copies{};
    Index forward = dirs[i].front();
    forward.idtab = idtab;
    // The forward leaf, while no page came in since it was found.
    Leaf forwardLeaf;
    uint64_t forwardEpoch = ~uint64_t{0};
    for (size_t d = 0; d < dirs[i].size(); ++d) {
      Index ix = dirs[i].items[d];
      ix.idtab = idtab;
      copies[d] = CopyForNewLast(ix, n);
      Leaf leaf;
      const uint64_t epoch = qb::Area().epoch;
      if (!LeafOf(ix, n, leaf)) {
        Path path(ix);
        if (!path.Get(n, leaf)) continue;
      }
      W(leaf.base + n) = iarec;
      qb::PageOp(JPDT, leaf.block);
      if (d == 0 && qb::Area().epoch == epoch) {
        forwardLeaf = leaf;
        forwardEpoch = epoch;
      }
    }
    // The first key value, as FirstKeyValue gives it.
    const int f = fields[i];
    // Every word of the value is set below.
    qb::KeyBuffer key(forward.nw, qb::KeyBuffer::Unset{});
    std::span<int32_t> value = key.span();
    const int32_t* last = nullptr;
    if (copies[0] != nullptr && copies[0]->n > 0) {
      const KeyCopy& c = *copies[0];
      const size_t k = c.chunks.size() - 1;
      last = c.entry(k, c.count(k) - 1);
    } else if (forwardEpoch == qb::Area().epoch) {
      // Entry n - 1 is in the leaf of entry n, found just now.
      const int32_t lastAddr = W(forwardLeaf.base + n - 1);
      const int64_t p = qb::LiveBlock(lastAddr, idtab);
      if (p == kUndefined) {
        Report(QbStatus::kAddressingError, "QBIFND", {lastAddr, n - 1});
      } else {
        last = &W(p + forward.iofld);
      }
    } else {
      Path path(forward);
      int32_t lastAddr = JNOADR;
      last = KeyAt(forward, path, n - 1, lastAddr);
    }
    const int kind = kinds != nullptr ? kinds[i] : Fld(f, qb::kFdKDFLD);
    if (kind == JIKEY || kind == JAKEY) {
      value[0] = last == nullptr ? 1 : (last[0] == JMXINT ? JMXINT : last[0] + 1);
      std::fill(value.begin() + 1, value.end(), 0);
    } else if (kind == JCKEY) {
      std::fill(value.begin(), value.end(), 0x7E7E7E7E);
      if (last != nullptr && qb::CompareKeys(last, value.data(), forward.nw, false) > 0)
        std::copy_n(last, forward.nw, value.begin());
    } else {
      std::fill(value.begin(), value.end(), JMXINT);
    }
    const int64_t rp = qb::Locate(iarec);
    if (qb::InArea(rp)) std::copy_n(key.data(), forward.nw, &W(rp + forward.iofld));
    for (size_t d = 0; d < dirs[i].size(); ++d) {
      KeyCopy* c = copies[d];
      if (c == nullptr) continue;
      const Index& ix = dirs[i].items[d];
      if (!qb::InArea(rp)) {
        Index settled = ix;
        settled.idtab = idtab;
        Settle(settled, *c);
        Drop(*c);
        continue;
      }
      const std::array<int32_t, kCopiedKeyWords> k = DirectionOrder(&W(rp + ix.iofld), ix.nw, ix.reverse);
      Where end;
      if (!c->chunks.empty()) end = {c->chunks.size() - 1, c->count(c->chunks.size() - 1)};
      Insert(*c, end, k.data(), iarec, false);
    }
  }
  return true;
}

}  // namespace

namespace qb {

void KeyCacheChanged(int iktab) {
  SettleCopies([iktab](const KeyCopy& c) { return c.iktab == iktab; }, true);
}

void KeyCacheDropSlot(int d) {
  std::vector<std::unique_ptr<KeyCopy>>& all = Copies().copies;
  all.erase(std::remove_if(all.begin(), all.end(), [d](const std::unique_ptr<KeyCopy>& c) { return c->slot == d; }),
            all.end());
}

bool KeyCacheSettleSlot(int d) {
  const int previous = CurrentSlot();
  bool any = false;
  for (const std::unique_ptr<KeyCopy>& c : Copies().copies) any = any || (c->slot == d && c->valid && c->isDirty());
  if (!any || d < 1) return true;
  if (previous != d) QBISCD(d);
  Saving() = SaveWalk{true, false};
  SettleCopies([](const KeyCopy&) { return true; }, false);
  const bool written = !Saving().failed;
  Saving() = SaveWalk{};
  if (previous != d) QBISCD(previous);
  return written;
}

}  // namespace qb

void QbResetKeyCache() { ModuleState<KeyCopyState, Lifetime::Program, ResetLayer::Database>::Reset(); }

void QbSetKeyCopyFrom(int n) {
  QbResetKeyCache();
  Copies().copyFrom = n < 1 ? kCopyFrom : n;
}

void QbGatherIndexBlocks(int IDTAB, int& STATUS) {
  STATUS = 0;
  if (!qb::HaveDirectory() || IDTAB < 1 || IDTAB > qb::Dir(qb::kDcMXTAB)) return;
  std::vector<int32_t> freed;
  for (const int f : qb::KeyFields(IDTAB)) {
    for (Index ix : Directions(f, "QBIKYA")) {
      ix.idtab = IDTAB;
      SettleCopy(ix);
      Gather(ix, freed, STATUS);
      if (STATUS != 0) break;
    }
    if (STATUS != 0) break;
  }
  // Each old block leaves the key-block table it belongs to (word 4).
  for (const int32_t addr : freed) {
    const int64_t p = qb::LiveBlock(addr, 0);
    if (p == kUndefined) continue;
    QBIRCD(qb::Blk(p, qb::kBkIDTAB), addr);
    const int64_t q = qb::Locate(addr);
    if (qb::InArea(q)) QBIDLB(q, addr);
  }
}

void QBIFND(int MODE, int IDTAB, int IDFLD, int DIR, int N, int NW, std::span<const int32_t> KEY, int& IAREC,
            int& IPOS) {
  Index ix;
  if (!Open(IDFLD, DIR, ix, "QBIFND")) return;
  ix.idtab = IDTAB > 0 ? IDTAB : ix.idtab;
  ix.nw = NW;
  qb::KeyBuffer key(NW, KEY);
  Path path(ix);
  if (DirectionSorted(ix) && CopiedFind(MODE, ix, path, N, key.data(), IAREC, IPOS)) return;
  // The count of pages brought in, a word of the control table (the area
  // is there: the index opened).
  const int32_t& pagesIn = qb::Area().words[qb::kFLPAG - 1];
  const int32_t pagesBefore = pagesIn;
  Find(MODE, ix, path, N, key.data(), IAREC, IPOS);
  if ((MODE == 1 || MODE == 2) && N >= Copies().copyFrom && NW >= 1 && NW <= kCopiedKeyWords && pagesIn > pagesBefore) {
    CopyOf(ix).pagesIn += static_cast<int64_t>(pagesIn) - pagesBefore;
  }
}

void QBIKYP(int IDFLD, int DIR, int POS, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK) {
  Index ix;
  if (!Open(IDFLD, DIR, ix, "QBIKYP")) return;
  SettleCopy(ix);
  Path path(ix);
  Leaf leaf;
  if (!path.Get(POS, leaf)) return;
  FIRST = leaf.first;
  LAST = leaf.last;
  BASE = leaf.base;
  BLOCK = leaf.block;
}

void QBIKBL(int IDFLD, int JKSIGN, int IXKEY, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK) {
  QBIKYP(IDFLD, JKSIGN, IXKEY, FIRST, LAST, BASE, BLOCK);
}

void QBIKYM(int IDFLD, int DIR, int FROM, int TO) {
  Index ix;
  if (!Open(IDFLD, DIR, ix, "QBIKYM")) return;
  Changed(ix);
  Path path(ix);
  Move(ix, path, FROM, TO);
}

void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, std::span<const int32_t> NEWKEY, bool UNIQUE,
            int& STATUS) {
  STATUS = 0;
  // A field none of whose directions is kept sorted has nothing to move
  // (a registry made with its sorting off, sorted once after): told at once
  // for a field whose index Open keeps.
  if (KnownUnsorted(IDFLD)) return;
  const Directions dirs(IDFLD, "QBIKYX");
  bool sorted = false;
  for (const Index& ix : dirs) sorted = sorted || (ix.iktab >= 1 && DirectionSorted(ix));
  if (!sorted) return;
  qb::KeyBuffer oldKey(NW);
  for (int k = 0; k < NW; ++k) oldKey.data()[k] = W(OLDLOC + k);
  qb::KeyBuffer newKey(NW, NEWKEY);
  const int n = Rca(IDTAB, qb::kStNOREC);
  QBPAGE(JPF, IAREC);
  for (Index ix : dirs) {
    ix.idtab = IDTAB;
    ix.nw = NW;
    if (!DirectionSorted(ix)) continue;
    if (KeyCopy* c = ForChange(ix, n)) {
      const std::array<int32_t, kCopiedKeyWords> from = DirectionOrder(oldKey.data(), NW, ix.reverse);
      const std::array<int32_t, kCopiedKeyWords> to = DirectionOrder(newKey.data(), NW, ix.reverse);
      const Where at = FindEntry(*c, from.data(), IAREC);
      if (!at.found) {
        Report(QbStatus::kUnexpectedBranch, "QBIKYX", {});
        break;
      }
      // The place after the entries equal to the new key: the entry just
      // before it tells whether the key is taken, and it is where the
      // entry goes once it has left its old place.
      Where eq = Bound(*c, to.data(), true);
      if (UNIQUE && !c->chunks.empty()) {
        const int32_t* before = eq.off > 0     ? c->entry(eq.chunk, eq.off - 1)
                                : eq.chunk > 0 ? c->lastKey(eq.chunk - 1)
                                               : nullptr;
        if (before != nullptr && CompareCopied(to.data(), before, NW) == 0) break;
      }
      const size_t chunks = c->chunks.size();
      Erase(*c, at);
      // Places are counted within their chunk: taking the entry out moves
      // only those after it in its own chunk, unless chunks were joined or
      // removed.
      if (c->chunks.size() != chunks) {
        eq = Bound(*c, to.data(), true);
      } else if (at.chunk == eq.chunk && at.off < eq.off) {
        --eq.off;
      }
      Insert(*c, eq, to.data(), IAREC, true);
      continue;
    }
    LeafChange(ix);
    Path path(ix);
    int addr = IAREC;
    int p = 0;
    Find(3, ix, path, n, oldKey.data(), addr, p);
    if (p < 1) {
      Report(QbStatus::kUnexpectedBranch, "QBIKYX", {});
      break;
    }
    const int nn = p == n ? n - 1 : n;
    int found = JNOADR;
    int ipos = 0;
    Find(2, ix, path, nn, newKey.data(), found, ipos);
    if (found != JNOADR && UNIQUE) break;
    int target = found != JNOADR ? ipos + 1 : ipos;
    if (target > p) --target;
    if (target != p) Move(ix, path, p, target);
  }
  QBPAGE(JPRDT, IAREC);
}

void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, const int32_t* NEWKEY, bool UNIQUE, int& STATUS) {
  QBIKYX(IDTAB, IAREC, OLDLOC, IDFLD, NW, std::span<const int32_t>(NEWKEY, static_cast<size_t>(std::max(NW, 0))),
         UNIQUE, STATUS);
}

void QBIKYD(bool MOVE, int NKEYS, int IDTAB, int N, int IAREC) {
  std::vector<int> fields = qb::KeyFields(IDTAB);
  if (static_cast<int>(fields.size()) > NKEYS) fields.resize(static_cast<size_t>(std::max(NKEYS, 0)));
  for (int f : fields) {
    const Directions dirs(f, "QBIKYD");
    if (dirs.empty()) return;
    const Index& first = dirs.front();
    const int b = first.b;
    const int l = first.levels;
    const int r = N % b;
    // The tree loses a level when the remaining entries fit one level less;
    // a one-level tree keeps its level while an entry remains.
    const bool shrink = N == 1 || (l >= 2 && Power(b, l - 1) >= int64_t{N} - 1);
    const int mask = Rca(first.iktab, qb::kStISKEY);
    if (mask != (dirs.size() == 2 ? 3 : 1)) {
      Report(QbStatus::kKeyNotSorted, "QBIKYD", {f});
      return;
    }
    qb::KeyBuffer key(first.nw);
    if (MOVE) {
      const int64_t rp = qb::LiveBlock(IAREC, IDTAB);
      if (rp == kUndefined) {
        Report(QbStatus::kUnexpectedBranch, "QBIKYD", {});
        return;
      }
      for (int k = 0; k < first.nw; ++k) key.data()[k] = W(rp + first.iofld + k);
    }
    for (Index ix : dirs) {
      ix.idtab = IDTAB;
      if (KeyCopy* c = MOVE ? ForChange(ix, N) : InStep(ix, N)) {
        // The entry leaves the copy; the leaves from its place on are
        // written from the copy later, the last one gets no entry below.
        Where at = Last(*c);
        if (MOVE) {
          const std::array<int32_t, kCopiedKeyWords> k = DirectionOrder(key.data(), ix.nw, ix.reverse);
          at = FindEntry(*c, k.data(), IAREC);
          if (!at.found) {
            Report(QbStatus::kUnexpectedBranch, "QBIKYD", {});
            return;
          }
        }
        Erase(*c, at);
      } else {
        LeafChange(ix);
        if (MOVE) {
          int addr = IAREC;
          int p = 0;
          Path path(ix);
          Find(3, ix, path, N, key.data(), addr, p);
          if (p < 1) {
            Report(QbStatus::kUnexpectedBranch, "QBIKYD", {});
            return;
          }
          if (p < N) Move(ix, path, p, N);
        }
      }
      if (r != 1) {
        SetEntry(ix, N, JNOADR);
        continue;
      }
      const int32_t root = Root(ix);
      if (shrink) {
        const int64_t rp = Block(ix, root);
        if (rp == kUndefined) return;
        const int32_t newRoot = N == 1 ? JNOADR : qb::IndexEntry(rp, 0);
        const int32_t second = l >= 2 ? qb::IndexEntry(rp, 1) : JNOADR;
        FreeIndexBlock(ix, root);
        FreePath(ix, second, l - 1);
        Root(ix) = newRoot;
        continue;
      }
      int32_t node = root;
      int64_t m = N;
      for (int j = l - 1; j >= 1; --j) {
        const int64_t pw = Power(b, j);
        const int64_t c = (m - 1) / pw;
        m -= c * pw;
        const int64_t np = Block(ix, node);
        if (np == kUndefined) return;
        const int32_t child = qb::IndexEntry(np, c);
        if (m == 1) {
          qb::IndexEntry(np, c) = JNOADR;
          QBPAGE(JPDT, node);
          FreePath(ix, child, j);
          break;
        }
        node = child;
      }
    }
    if (shrink) Rca(first.iktab, qb::kStNLEVL) = l - 1;
  }
}

namespace {

// QBIKYA for the key fields FIELDS of table IDTAB, with their directions as
// KEPT keeps them when given.
void EnterNewRecord(const EntryFieldsState::Table* kept, std::span<const int> fields, int IDTAB, int IAREC,
                    int& STATUS) {
  if (fields.empty()) return;
  const int n = Rca(IDTAB, qb::kStNOREC);
  qb::PageOp(JPF, IAREC);
  if (kept != nullptr ? EnterInLastLeaves(*kept, IDTAB, IAREC, n) : EnterInLastLeaves(fields, IDTAB, IAREC, n)) {
    qb::PageOp(JPRDT, IAREC);
    return;
  }
  EntryPlans plans;
  PlanEntries(fields, IDTAB, n, plans, STATUS);
  if (STATUS != 0) {
    GiveBackBlocks(plans.items());
    QBPAGE(JPRT, IAREC);
    return;
  }
  for (EntryPlan& plan : plans.items()) {
    if (!EnterAtEnd(plan, n, IAREC)) break;
  }
  for (const EntryPlan& plan : plans.items()) Rca(plan.ix.iktab, qb::kStNLEVL) = plan.newLevels;
  GiveFirstKeys(fields, IDTAB, IAREC, n);
  AppendToCopies(plans.items(), IAREC, n);
  qb::PageOp(JPRDT, IAREC);
}

}  // namespace

void QBIKYA(int IDTAB, int IAREC, int& STATUS) {
  STATUS = 0;
  // The table's key fields and their directions as kept for its
  // definitions, else worked out here.
  if (const EntryFieldsState::Table* kept = KeptEntryFields(IDTAB)) {
    EnterNewRecord(kept, std::span<const int>(kept->fields).first(kept->count), IDTAB, IAREC, STATUS);
    return;
  }
  KeyFieldList list = NewRecordKeyFields(IDTAB);
  EnterNewRecord(nullptr, list.items(), IDTAB, IAREC, STATUS);
}

}  // namespace korvel
