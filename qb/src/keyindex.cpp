// Key index search, leaf location, entry moves, repositioning after a key
// change, removal of a record and entry of a new record.
#include "qb/src/keyindex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/state/reset.h"
#include "qb/src/errors.h"
#include "qb/src/keycache.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/records.h"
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

// The index of key field `idfld` in direction `dir`; a field that owns no
// usable index is error -2.
bool Open(int idfld, int dir, Index& ix, std::string_view routine) {
  if (!qb::HaveDirectory() || idfld < 1 || idfld > qb::Dir(qb::kDcMXFLD) || !qb::IsKeyKind(Fld(idfld, qb::kFdKDFLD))) {
    Report(-2, routine, {});
    return false;
  }
  ix.idfld = idfld;
  ix.idtab = Fld(idfld, qb::kFdIDTBF);
  ix.iktab = Fld(idfld, qb::kFdIKTAB);
  ix.b = Fld(idfld, qb::kFdLBLCK);
  ix.nw = qb::KeyWords(idfld);
  ix.iofld = Fld(idfld, qb::kFdIOFLD);
  ix.reverse = dir == JREVER;
  const int mxtab = qb::Dir(qb::kDcMXTAB);
  if (ix.iktab < 1 || ix.iktab > mxtab || ix.idtab < 1 || ix.idtab > mxtab || ix.b < 2) {
    Report(-2, routine, {});
    return false;
  }
  ix.levels = Rca(ix.iktab, qb::kStNLEVL);
  return true;
}

// Resident index of index block `addr`, checked.
inline int64_t Block(const Index& ix, int32_t addr) {
  const int64_t p = qb::LiveBlock(addr, ix.iktab);
  if (p == kUndefined || qb::Blk(p, qb::kBkLW) < ix.b + 6) [[unlikely]] {
    Report(-3, "QBIKYP", {addr, 0});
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
      Report(-2, "QBIKYP", {});
      return false;
    }
    const uint64_t epoch = qb::gArea.epoch;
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
    epoch_ = qb::gArea.epoch == epoch ? epoch : ~uint64_t{0};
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
    if (d < 1 || depth_ != levels || epoch_ != qb::gArea.epoch) [[unlikely]] {
      return Get(step > 0 ? int64_t{leaf.last} + 1 : int64_t{leaf.first} - 1, leaf);
    }
    const int64_t c = child_[d] + step;
    if (c < 0 || c >= ix_.b) return Get(step > 0 ? first_[d] + ix_.b : first_[d] - 1, leaf);
    const int64_t above = at_[d - 1];
    const int32_t addr = qb::IndexEntry(above, c);
    const uint64_t epoch = epoch_;
    const int64_t at = BlockAt(addr);
    if (at == kUndefined) return Fail();
    if (qb::gArea.epoch != epoch) [[unlikely]] {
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
      Report(-3, "QBIKYP", {addr, 0});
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
    const int32_t* w = qb::gArea.words + (p - 1);
    const int64_t bytes = std::min<int64_t>(int64_t{ix_.b} + 6, qb::gArea.size - p + 1) * 4;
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
    Report(-3, "QBIFND", {addr, static_cast<int32_t>(pos)});
    return nullptr;
  }
  return &W(p + ix.iofld);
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
    Report(-2, "QBIFND", {});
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
  for (int k = 0; k < ix.b; ++k) qb::IndexEntry(p, k) = JNOADR;
  QBPAGE(JPDT, iarec);
  return iarec;
}

// The directions of key field `idfld`: the forward index, and the reverse
// one for a two-way key; none when the field owns no usable index.
struct Directions {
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

// --- key copies (see keycache.h) ----------------------------------------------

// Keys of up to this many words are copied (texts of up to 16 characters).
constexpr int kCopiedKeyWords = 4;
// Indexes smaller than this are searched in the records alone.
constexpr int kCopyFrom = 2048;

struct KeyCopy {
  int slot = 0;
  int idtab = 0;
  int idfld = 0;
  int iktab = 0;
  bool reverse = false;
  bool valid = false;
  int n = 0;
  int nw = 0;
  int64_t lookups = 0;        // since the last change, while not valid
  int64_t pagesIn = 0;        // pages those lookups brought into the page area
  std::vector<int32_t> keys;  // n x nw words, in the direction's word order
};

struct KeyCopyState {
  std::vector<KeyCopy> copies;
};

KeyCopyState& Copies() {
  static KeyCopyState state;
  return state;
}

void Drop(KeyCopy& c) {
  c.valid = false;
  c.lookups = 0;
  c.pagesIn = 0;
  c.keys.clear();
  c.keys.shrink_to_fit();
}

KeyCopy& CopyOf(const Index& ix) {
  const int slot = qb::CurrentSlot();
  for (KeyCopy& c : Copies().copies) {
    if (c.slot == slot && c.idfld == ix.idfld && c.reverse == ix.reverse && c.idtab == ix.idtab) return c;
  }
  KeyCopy& c = Copies().copies.emplace_back();
  c.slot = slot;
  c.idtab = ix.idtab;
  c.idfld = ix.idfld;
  c.iktab = ix.iktab;
  c.reverse = ix.reverse;
  return c;
}

// Copies the keys of the n entries in position order; false (nothing kept)
// when an entry or its record cannot be had. The records are read in the
// order of their addresses, so that a table larger than the page area is
// read page after page instead of one page per key.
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
  c.keys.assign(static_cast<size_t>(n) * static_cast<size_t>(ix.nw), 0);
  for (const uint64_t entry : entries) {
    const auto addr = static_cast<int32_t>(entry >> 32);
    const int64_t pos = static_cast<int64_t>(entry & 0xFFFFFFFFu);
    const int64_t p = path.Record(addr);
    if (p == kUndefined) {
      Drop(c);
      return false;
    }
    const int32_t* k = &W(p + ix.iofld);
    int32_t* out = c.keys.data() + pos * ix.nw;
    for (int w = 0; w < ix.nw; ++w) out[w] = k[ix.reverse ? ix.nw - 1 - w : w];
  }
  c.n = n;
  c.nw = ix.nw;
  c.valid = true;
  return true;
}

// Whether the page of record address `addr` of the current directory is in
// the page area (nothing is brought in).
bool Resident(int32_t addr) {
  const int d = qb::CurrentSlot();
  if (addr < 1 || d < 1) return false;
  const int64_t page = int64_t{addr} / 8 / qb::kPage;
  return page < qb::PagesOfSlot(d) && W(W(qb::kOFCMA) + page) >= 1;
}

// KEY in the direction's word order against copied key k.
inline int CompareCopied(const int32_t* key, const int32_t* k, int nw) {
  for (int w = 0; w < nw; ++w) {
    if (key[w] != k[w]) return key[w] < k[w] ? -1 : 1;
  }
  return 0;
}

// A copy is made after n / 16 lookups, or sooner once the lookups without
// it have brought in about as many pages as making it costs: one pass over
// the model's pages and a sort of the n entries (some n / 64 page reads'
// worth). A table larger than the page area then pays for its copy within
// a few thousand lookups instead of tens of thousands of paged searches.
int64_t FillWorth(int n) {
  const int d = qb::CurrentSlot();
  const int64_t pages = d >= 1 ? std::max<int32_t>(qb::SlotWord(qb::Slot::kLSTRC, d), 0) : 0;
  return pages + n / 64;
}

// Modes 1 and 2 of the search through the copy of the index's keys; false
// when there is no copy to use (the caller searches the records).
bool CopiedFind(int mode, const Index& ix, Path& path, int n, const int32_t* key, int& iarec, int& ipos) {
  if ((mode != 1 && mode != 2) || n < kCopyFrom || ix.nw > kCopiedKeyWords || ix.nw < 1) return false;
  KeyCopy& c = CopyOf(ix);
  if (!c.valid || c.n != n || c.nw != ix.nw) {
    if (c.valid) Drop(c);
    if ((++c.lookups < n / 16 && c.pagesIn < FillWorth(n)) || !Fill(ix, path, n, c)) return false;
  }
  std::array<int32_t, kCopiedKeyWords> want{};
  for (int w = 0; w < ix.nw; ++w) want[w] = key[ix.reverse ? ix.nw - 1 - w : w];
  const int nw = ix.nw;
  const int32_t* keys = c.keys.data();
  // The first position whose key is not below KEY (mode 1) or above it
  // (mode 2), as a count of the positions before it.
  int64_t lo = 0;
  int64_t len = n;
  while (len > 0) {
    const int64_t half = len / 2;
    const int r = CompareCopied(want.data(), keys + (lo + half) * nw, nw);
    if (mode == 1 ? r > 0 : r >= 0) {
      lo += half + 1;
      len -= half + 1;
    } else {
      len = half;
    }
  }
  const int64_t at = mode == 1 ? lo + 1 : lo;  // the equal position to look at
  const bool found = at >= 1 && at <= n && CompareCopied(want.data(), keys + (at - 1) * nw, nw) == 0;
  if (!found) {
    iarec = JNOADR;
    ipos = static_cast<int>(lo + 1);
    return true;
  }
  // The record found must hold the key the copy has for it: checked when
  // its page is in the page area (a lookup does not bring a page in for
  // the check alone).
  const int32_t addr = path.Entry(at);
  if (addr == JNOADR) {
    Drop(c);
    return false;
  }
  if (Resident(addr)) {
    const int64_t p = path.Record(addr);
    if (p == kUndefined || qb::CompareKeys(key, &W(p + ix.iofld), nw, ix.reverse) != 0) {
      Drop(c);
      return false;
    }
  }
  iarec = addr;
  ipos = static_cast<int>(at);
  return true;
}

void Changed(const Index& ix) { qb::KeyCacheChanged(ix.iktab); }

}  // namespace

namespace qb {

void KeyCacheChanged(int iktab) {
  const int slot = CurrentSlot();
  for (KeyCopy& c : Copies().copies) {
    if (c.slot == slot && c.iktab == iktab && (c.valid || c.lookups != 0)) Drop(c);
  }
}

void KeyCacheDropSlot(int d) {
  std::vector<KeyCopy>& all = Copies().copies;
  all.erase(std::remove_if(all.begin(), all.end(), [d](const KeyCopy& c) { return c.slot == d; }), all.end());
}

}  // namespace qb

void QbResetKeyCache() { Copies() = KeyCopyState{}; }

void QbGatherIndexBlocks(int IDTAB, int& STATUS) {
  STATUS = 0;
  if (!qb::HaveDirectory() || IDTAB < 1 || IDTAB > qb::Dir(qb::kDcMXTAB)) return;
  std::vector<int32_t> freed;
  for (const int f : qb::KeyFields(IDTAB)) {
    for (Index ix : Directions(f, "QBIKYA")) {
      ix.idtab = IDTAB;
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
  const int32_t pagesBefore = W(qb::kFLPAG);
  Find(MODE, ix, path, N, key.data(), IAREC, IPOS);
  if ((MODE == 1 || MODE == 2) && N >= kCopyFrom && NW >= 1 && NW <= kCopiedKeyWords && W(qb::kFLPAG) > pagesBefore) {
    CopyOf(ix).pagesIn += static_cast<int64_t>(W(qb::kFLPAG)) - pagesBefore;
  }
}

void QBIKYP(int IDFLD, int DIR, int POS, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK) {
  Index ix;
  if (!Open(IDFLD, DIR, ix, "QBIKYP")) return;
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
  qb::KeyBuffer oldKey(NW);
  for (int k = 0; k < NW; ++k) oldKey.data()[k] = W(OLDLOC + k);
  qb::KeyBuffer newKey(NW, NEWKEY);
  const int n = Rca(IDTAB, qb::kStNOREC);
  if (qb::HaveDirectory() && IDFLD >= 1 && IDFLD <= qb::Dir(qb::kDcMXFLD)) {
    qb::KeyCacheChanged(Fld(IDFLD, qb::kFdIKTAB));
  }
  QBPAGE(JPF, IAREC);
  for (Index ix : Directions(IDFLD, "QBIKYX")) {
    ix.idtab = IDTAB;
    ix.nw = NW;
    if (!DirectionSorted(ix)) continue;
    Path path(ix);
    int addr = IAREC;
    int p = 0;
    Find(3, ix, path, n, oldKey.data(), addr, p);
    if (p < 1) {
      Report(-2, "QBIKYX", {});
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
    Changed(first);
    const int b = first.b;
    const int l = first.levels;
    const int r = N % b;
    // The tree loses a level when the remaining entries fit one level less;
    // a one-level tree keeps its level while an entry remains.
    const bool shrink = N == 1 || (l >= 2 && Power(b, l - 1) >= int64_t{N} - 1);
    const int mask = Rca(first.iktab, qb::kStISKEY);
    if (mask != (dirs.size() == 2 ? 3 : 1)) {
      Report(-98, "QBIKYD", {f});
      return;
    }
    qb::KeyBuffer key(first.nw);
    if (MOVE) {
      const int64_t rp = qb::LiveBlock(IAREC, IDTAB);
      if (rp == kUndefined) {
        Report(-2, "QBIKYD", {});
        return;
      }
      for (int k = 0; k < first.nw; ++k) key.data()[k] = W(rp + first.iofld + k);
    }
    for (Index ix : dirs) {
      ix.idtab = IDTAB;
      if (MOVE) {
        int addr = IAREC;
        int p = 0;
        Path path(ix);
        Find(3, ix, path, N, key.data(), addr, p);
        if (p < 1) {
          Report(-2, "QBIKYD", {});
          return;
        }
        if (p < N) Move(ix, path, p, N);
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

void QBIKYA(int IDTAB, int IAREC, int& STATUS) {
  STATUS = 0;
  // The key fields in chain order, held without an allocation for the
  // usual few (this runs once for every record made).
  constexpr size_t kInlineFields = 16;
  std::array<int, kInlineFields> inlineFields{};
  std::vector<int> moreFields;
  size_t nfields = 0;
  {
    const int nokey = Tab(IDTAB, qb::kTbNOKEY);
    const int mxfld = qb::Dir(qb::kDcMXFLD);
    int f = Tab(IDTAB, qb::kTbIFKEY);
    for (int steps = 0; f >= 1 && f <= mxfld && steps < mxfld && static_cast<int>(nfields) < nokey; ++steps) {
      if (Fld(f, qb::kFdIDTBF) != IDTAB) break;
      if (qb::IsKeyKind(Fld(f, qb::kFdKDFLD))) {
        if (nfields < kInlineFields) {
          inlineFields[nfields] = f;
        } else {
          if (moreFields.empty()) moreFields.assign(inlineFields.begin(), inlineFields.end());
          moreFields.push_back(f);
        }
        ++nfields;
      }
      f = Fld(f, qb::kFdINFLD);
    }
  }
  if (nfields == 0) return;
  const std::span<const int> fields =
      moreFields.empty() ? std::span<const int>(inlineFields.data(), nfields) : std::span<const int>(moreFields);
  const int n = Rca(IDTAB, qb::kStNOREC);
  QBPAGE(JPF, IAREC);
  // The blocks every direction needs are taken before anything changes, so
  // a full directory leaves the indexes as they were.
  struct Plan {
    Index ix;
    bool grows = false;
    int newLevels = 0;
    std::array<int32_t, kMaxLevels + 1> blocks{};  // a new leaf and every level above it at most
    size_t nblocks = 0;
    size_t size() const { return nblocks; }
    void push_back(int32_t blk) { blocks[nblocks++] = blk; }
    const int32_t* begin() const { return blocks.data(); }
    const int32_t* end() const { return blocks.data() + nblocks; }
  };
  // One plan a direction: held inline for the usual few, on the heap past them.
  constexpr size_t kInlinePlans = 8;
  std::array<Plan, kInlinePlans> inlinePlans{};
  std::vector<Plan> morePlans;
  size_t nplans = 0;
  const auto addPlan = [&](const Plan& plan) {
    if (nplans < kInlinePlans) {
      inlinePlans[nplans] = plan;
    } else {
      if (morePlans.empty()) morePlans.assign(inlinePlans.begin(), inlinePlans.end());
      morePlans.push_back(plan);
    }
    ++nplans;
  };
  const auto allPlans = [&]() -> std::span<Plan> {
    return morePlans.empty() ? std::span<Plan>(inlinePlans.data(), nplans) : std::span<Plan>(morePlans);
  };
  for (int f : fields) {
    for (const Index& ix : Directions(f, "QBIKYA")) {
      Plan plan;
      plan.ix = ix;
      plan.ix.idtab = IDTAB;
      plan.grows = ix.levels == 0 || Power(ix.b, ix.levels) < n;
      plan.newLevels = plan.grows ? ix.levels + 1 : ix.levels;
      int needed = 0;
      if (n % ix.b == 1 || ix.b == 1) {
        if (plan.grows) {
          needed = plan.newLevels;
        } else {
          int32_t node = Root(ix);
          for (int j = ix.levels - 1; j >= 1; --j) {
            const int64_t p = Block(ix, node);
            if (p == kUndefined) break;
            const int64_t digit = ((int64_t{n} - 1) / Power(ix.b, j)) % ix.b;
            node = qb::IndexEntry(p, digit);
            if (node == JNOADR) {
              needed = j;
              break;
            }
          }
        }
      }
      for (int k = 0; k < needed && k <= kMaxLevels && STATUS == 0; ++k) {
        const int32_t blk = NewIndexBlock(plan.ix, STATUS);
        if (STATUS == 0) plan.push_back(blk);
      }
      addPlan(plan);
      if (STATUS != 0) break;
    }
    if (STATUS != 0) break;
  }
  if (STATUS != 0) {
    for (Plan& plan : allPlans()) {
      for (int32_t blk : plan) FreeIndexBlock(plan.ix, blk);
    }
    QBPAGE(JPRT, IAREC);
    return;
  }
  for (Plan& plan : allPlans()) {
    Index& ix = plan.ix;
    Changed(ix);
    size_t next = 0;
    if (n % ix.b == 1) {
      if (plan.grows) {
        const int32_t top = plan.blocks[next++];
        const int64_t p = Block(ix, top);
        if (p == kUndefined) break;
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
        if (child == JNOADR && next < plan.size()) {
          child = plan.blocks[next++];
          const int64_t q = Block(ix, node);
          qb::IndexEntry(q, digit) = child;
          QBPAGE(JPDT, node);
        }
        node = child;
      }
    }
    ix.levels = plan.newLevels;
    SetEntry(ix, n, IAREC);
  }
  for (const Plan& plan : allPlans()) Rca(plan.ix.iktab, qb::kStNLEVL) = plan.newLevels;
  // First key values, each sorting after (or equal to) every existing key.
  for (int f : fields) {
    Index ix;
    if (!Open(f, JFORWD, ix, "QBIKYA")) continue;
    ix.idtab = IDTAB;
    qb::KeyBuffer key(ix.nw);
    const std::span<int32_t> value = key.span();
    const int kind = Fld(f, qb::kFdKDFLD);
    const int32_t* last = nullptr;
    int32_t lastAddr = JNOADR;
    Path path(ix);
    if (n > 1) last = KeyAt(ix, path, n - 1, lastAddr);
    if (kind == JIKEY || kind == JAKEY) {
      value[0] = last == nullptr ? 1 : (last[0] == JMXINT ? JMXINT : last[0] + 1);
    } else if (kind == JCKEY) {
      std::fill(value.begin(), value.end(), 0x7E7E7E7E);
      if (last != nullptr && qb::CompareKeys(last, value.data(), ix.nw, false) > 0) {
        std::copy_n(last, ix.nw, value.begin());
      }
    } else {
      std::fill(value.begin(), value.end(), JMXINT);
    }
    const int64_t rp = qb::Locate(IAREC);
    if (!qb::InArea(rp)) continue;
    for (int k = 0; k < ix.nw; ++k) W(rp + ix.iofld + k) = value[k];
  }
  QBPAGE(JPRDT, IAREC);
}

}  // namespace korvel

// Registered with the reset registry as a database-layer reset.
namespace {
[[maybe_unused]] const bool kRegisteredQbResetKeyCache =
    korvel::RegisterReset(korvel::QbResetKeyCache, korvel::ResetLayer::Database);
}  // namespace
