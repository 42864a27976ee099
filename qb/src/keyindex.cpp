// Key index search, leaf location, entry moves, repositioning after a key
// change, removal of a record and entry of a new record.
#include "qb/src/keyindex.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "qb/src/errors.h"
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
int64_t Block(const Index& ix, int32_t addr) {
  const int64_t p = qb::LiveBlock(addr, ix.iktab);
  if (p == kUndefined || W(p + 4) < ix.b + 6) {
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

// The leaf of position `pos`; `parent` and `parentFirst` receive the block
// above the leaf and the first position it covers (-1 for a one-level tree).
bool LocateLeaf(const Index& ix, int64_t pos, Leaf& leaf, int32_t* parent = nullptr, int64_t* parentFirst = nullptr) {
  if (ix.levels < 1 || pos < 1 || pos > Power(ix.b, ix.levels)) {
    Report(-2, "QBIKYP", {});
    return false;
  }
  int32_t node = Root(ix);
  int64_t m = pos;
  if (parent != nullptr) *parent = JNOADR;
  for (int j = ix.levels - 1; j >= 1; --j) {
    const int64_t pw = Power(ix.b, j);
    const int64_t c = (m - 1) / pw;
    if (j == 1 && parent != nullptr) {
      *parent = node;
      *parentFirst = pos - m + 1;
    }
    m -= c * pw;
    const int64_t p = Block(ix, node);
    if (p == kUndefined) return false;
    node = W(p + 5 + c);
  }
  const int64_t p = Block(ix, node);
  if (p == kUndefined) return false;
  leaf.block = node;
  leaf.last = static_cast<int>(pos - m + ix.b);
  leaf.first = leaf.last - ix.b + 1;
  leaf.base = p + 5 - leaf.first;
  return true;
}

// Finds the leaves of a run of positions, reaching a leaf through the block
// above it while the run stays under that block.
class LeafWalker {
 public:
  explicit LeafWalker(const Index& ix) : ix_(ix) {}
  bool Get(int64_t pos, Leaf& leaf) {
    const int64_t span = int64_t{ix_.b} * ix_.b;
    if (parent_ != JNOADR && pos >= parentFirst_ && pos < parentFirst_ + span) {
      const int64_t c = (pos - parentFirst_) / ix_.b;
      const int64_t pp = Block(ix_, parent_);
      if (pp == kUndefined) return false;
      const int32_t node = W(pp + 5 + c);
      const int64_t p = Block(ix_, node);
      if (p == kUndefined) return false;
      leaf.block = node;
      leaf.first = static_cast<int>(parentFirst_ + c * ix_.b);
      leaf.last = leaf.first + ix_.b - 1;
      leaf.base = p + 5 - leaf.first;
      return true;
    }
    return LocateLeaf(ix_, pos, leaf, &parent_, &parentFirst_);
  }

 private:
  const Index& ix_;
  int32_t parent_ = JNOADR;
  int64_t parentFirst_ = 0;
};

int32_t EntryAt(const Index& ix, int64_t pos) {
  Leaf leaf;
  if (!LocateLeaf(ix, pos, leaf)) return JNOADR;
  return W(leaf.base + pos);
}

void SetEntry(const Index& ix, int64_t pos, int32_t value) {
  Leaf leaf;
  if (!LocateLeaf(ix, pos, leaf)) return;
  W(leaf.base + pos) = value;
  QBPAGE(JPDT, leaf.block);
}

// The key words of the record at position `pos`, and its address.
const int32_t* KeyAt(const Index& ix, int64_t pos, int32_t& addr) {
  addr = EntryAt(ix, pos);
  const int64_t p = qb::LiveBlock(addr, ix.idtab);
  if (p == kUndefined) {
    Report(-3, "QBIFND", {addr, static_cast<int32_t>(pos)});
    return nullptr;
  }
  return &W(p + ix.iofld);
}

// KEY compared with the key at `pos`: -1 smaller, 0 equal, 1 greater.
int CompareAt(const Index& ix, const int32_t* key, int64_t pos, int32_t& addr) {
  const int32_t* k = KeyAt(ix, pos, addr);
  if (k == nullptr) return 0;
  return qb::CompareKeys(key, k, ix.nw, ix.reverse);
}

bool DirectionSorted(const Index& ix) {
  const int mask = Rca(ix.iktab, qb::kStISKEY);
  return (mask & (ix.reverse ? 2 : 1)) != 0 && mask > 0;
}

void Find(int mode, const Index& ix, int n, const int32_t* key, int& iarec, int& ipos) {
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
    const int c = CompareAt(ix, key, 1, addr);
    if (c <= 0) {
      iarec = c == 0 ? addr : JNOADR;
      ipos = 1;
      return;
    }
  } else {
    const int c = CompareAt(ix, key, n, addr);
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
    while (hi > lo + 1) {
      const int64_t mid = (lo + hi) / 2;
      const int c = CompareAt(ix, key, mid, addr);
      if (c < 0) {
        hi = mid;
      } else if (c > 0) {
        lo = mid;
      } else {
        found = true;
        if (mode == 1) hi = mid; else lo = mid;
      }
    }
    if (mode == 1) {
      ipos = static_cast<int>(hi);
      iarec = found ? EntryAt(ix, hi) : JNOADR;
      return;
    }
    if (mode == 2) {
      ipos = static_cast<int>(found ? lo : lo + 1);
      iarec = found ? EntryAt(ix, lo) : JNOADR;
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
    if (p < at && CompareAt(ix, key, p, addr) != 0) break;
    if (EntryAt(ix, p) == want) {
      ipos = static_cast<int>(p);
      iarec = want;
      return;
    }
  }
  ipos = 0;
  iarec = JNOADR;
}

void Move(const Index& ix, int64_t from, int64_t to) {
  if (from == to) return;
  LeafWalker walker(ix);
  Leaf leaf;
  if (!walker.Get(from, leaf)) return;
  const int32_t x = W(leaf.base + from);
  int64_t p = from;
  for (;;) {
    if (!walker.Get(p, leaf)) return;
    QBPAGE(JPF, leaf.block);
    int32_t* e = &W(leaf.base + leaf.first);  // entries of the leaf, resident while fixed
    const int64_t f = leaf.first;
    if (from < to) {
      const int64_t end = std::min<int64_t>(to, leaf.last);
      std::memmove(e + (p - f), e + (p - f) + 1, static_cast<size_t>(end - p) * sizeof(int32_t));
      if (end == to) {
        e[to - f] = x;
        QBPAGE(JPRDT, leaf.block);
        return;
      }
      Leaf next;
      if (!walker.Get(end + 1, next)) return;
      e[end - f] = W(next.base + end + 1);
      QBPAGE(JPRDT, leaf.block);
      p = end + 1;
    } else {
      const int64_t start = std::max<int64_t>(to, leaf.first);
      std::memmove(e + (start - f) + 1, e + (start - f), static_cast<size_t>(p - start) * sizeof(int32_t));
      if (start == to) {
        e[to - f] = x;
        QBPAGE(JPRDT, leaf.block);
        return;
      }
      Leaf prev;
      if (!walker.Get(start - 1, prev)) return;
      e[start - f] = W(prev.base + start - 1);
      QBPAGE(JPRDT, leaf.block);
      p = start - 1;
    }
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
    const int32_t below = l >= 2 ? W(p + 5) : JNOADR;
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
  for (int k = 0; k < ix.b; ++k) W(p + 5 + k) = JNOADR;
  QBPAGE(JPDT, iarec);
  return iarec;
}

std::vector<Index> Directions(int idfld, std::string_view routine) {
  std::vector<Index> out;
  Index ix;
  if (!Open(idfld, JFORWD, ix, routine)) return out;
  out.push_back(ix);
  if (qb::IsTwoWayKey(Fld(idfld, qb::kFdKDFLD))) {
    ix.reverse = true;
    out.push_back(ix);
  }
  return out;
}

}  // namespace

void QBIFND(int MODE, int IDTAB, int IDFLD, int DIR, int N, int NW, std::span<const int32_t> KEY, int& IAREC,
            int& IPOS) {
  Index ix;
  if (!Open(IDFLD, DIR, ix, "QBIFND")) return;
  ix.idtab = IDTAB > 0 ? IDTAB : ix.idtab;
  ix.nw = NW;
  std::vector<int32_t> key(static_cast<size_t>(std::max(NW, 1)), 0);
  std::copy_n(KEY.begin(), std::min<size_t>(KEY.size(), key.size()), key.begin());
  Find(MODE, ix, N, key.data(), IAREC, IPOS);
}

void QBIKYP(int IDFLD, int DIR, int POS, int& FIRST, int& LAST, int64_t& BASE, int& BLOCK) {
  Index ix;
  Leaf leaf;
  if (!Open(IDFLD, DIR, ix, "QBIKYP") || !LocateLeaf(ix, POS, leaf)) return;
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
  Move(ix, FROM, TO);
}

void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, std::span<const int32_t> NEWKEY,
            bool UNIQUE, int& STATUS) {
  STATUS = 0;
  std::vector<int32_t> oldKey(static_cast<size_t>(std::max(NW, 1)), 0);
  for (int k = 0; k < NW; ++k) oldKey[k] = W(OLDLOC + k);
  std::vector<int32_t> newKey(oldKey.size(), 0);
  std::copy_n(NEWKEY.begin(), std::min<size_t>(NEWKEY.size(), newKey.size()), newKey.begin());
  const int n = Rca(IDTAB, qb::kStNOREC);
  QBPAGE(JPF, IAREC);
  for (Index ix : Directions(IDFLD, "QBIKYX")) {
    ix.idtab = IDTAB;
    ix.nw = NW;
    if (!DirectionSorted(ix)) continue;
    int addr = IAREC;
    int p = 0;
    Find(3, ix, n, oldKey.data(), addr, p);
    if (p < 1) {
      Report(-2, "QBIKYX", {});
      break;
    }
    const int nn = p == n ? n - 1 : n;
    int found = JNOADR;
    int ipos = 0;
    Find(2, ix, nn, newKey.data(), found, ipos);
    if (found != JNOADR && UNIQUE) break;
    int target = found != JNOADR ? ipos + 1 : ipos;
    if (target > p) --target;
    if (target != p) Move(ix, p, target);
  }
  QBPAGE(JPRDT, IAREC);
}

void QBIKYX(int IDTAB, int IAREC, int64_t OLDLOC, int IDFLD, int NW, const int32_t* NEWKEY, bool UNIQUE,
            int& STATUS) {
  QBIKYX(IDTAB, IAREC, OLDLOC, IDFLD, NW, std::span<const int32_t>(NEWKEY, static_cast<size_t>(std::max(NW, 0))),
         UNIQUE, STATUS);
}

void QBIKYD(bool MOVE, int NKEYS, int IDTAB, int N, int IAREC) {
  std::vector<int> fields = qb::KeyFields(IDTAB);
  if (static_cast<int>(fields.size()) > NKEYS) fields.resize(static_cast<size_t>(std::max(NKEYS, 0)));
  for (int f : fields) {
    std::vector<Index> dirs = Directions(f, "QBIKYD");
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
      Report(-98, "QBIKYD", {f});
      return;
    }
    std::vector<int32_t> key(static_cast<size_t>(first.nw), 0);
    if (MOVE) {
      const int64_t rp = qb::LiveBlock(IAREC, IDTAB);
      if (rp == kUndefined) {
        Report(-2, "QBIKYD", {});
        return;
      }
      for (int k = 0; k < first.nw; ++k) key[k] = W(rp + first.iofld + k);
    }
    for (Index ix : dirs) {
      ix.idtab = IDTAB;
      if (MOVE) {
        int addr = IAREC;
        int p = 0;
        Find(3, ix, N, key.data(), addr, p);
        if (p < 1) {
          Report(-2, "QBIKYD", {});
          return;
        }
        if (p < N) Move(ix, p, N);
      }
      if (r != 1) {
        SetEntry(ix, N, JNOADR);
        continue;
      }
      const int32_t root = Root(ix);
      if (shrink) {
        const int64_t rp = Block(ix, root);
        if (rp == kUndefined) return;
        const int32_t newRoot = N == 1 ? JNOADR : W(rp + 5);
        const int32_t second = l >= 2 ? W(rp + 6) : JNOADR;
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
        const int32_t child = W(np + 5 + c);
        if (m == 1) {
          W(np + 5 + c) = JNOADR;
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
  const std::vector<int> fields = qb::KeyFields(IDTAB);
  if (fields.empty()) return;
  const int n = Rca(IDTAB, qb::kStNOREC);
  QBPAGE(JPF, IAREC);
  // The blocks every direction needs are taken before anything changes, so
  // a full directory leaves the indexes as they were.
  struct Plan {
    Index ix;
    bool grows = false;
    int newLevels = 0;
    std::vector<int32_t> blocks;
  };
  std::vector<Plan> plans;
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
            node = W(p + 5 + digit);
            if (node == JNOADR) {
              needed = j;
              break;
            }
          }
        }
      }
      for (int k = 0; k < needed && STATUS == 0; ++k) {
        const int32_t blk = NewIndexBlock(plan.ix, STATUS);
        if (STATUS == 0) plan.blocks.push_back(blk);
      }
      plans.push_back(std::move(plan));
      if (STATUS != 0) break;
    }
    if (STATUS != 0) break;
  }
  if (STATUS != 0) {
    for (Plan& plan : plans) {
      for (int32_t blk : plan.blocks) FreeIndexBlock(plan.ix, blk);
    }
    QBPAGE(JPRT, IAREC);
    return;
  }
  for (Plan& plan : plans) {
    Index& ix = plan.ix;
    size_t next = 0;
    if (n % ix.b == 1) {
      if (plan.grows) {
        const int32_t top = plan.blocks[next++];
        const int64_t p = Block(ix, top);
        if (p == kUndefined) break;
        W(p + 5) = Root(ix);
        QBPAGE(JPDT, top);
        Root(ix) = top;
      }
      int32_t node = Root(ix);
      for (int j = plan.newLevels - 1; j >= 1; --j) {
        const int64_t p = Block(ix, node);
        if (p == kUndefined) break;
        const int64_t digit = ((int64_t{n} - 1) / Power(ix.b, j)) % ix.b;
        int32_t child = W(p + 5 + digit);
        if (child == JNOADR && next < plan.blocks.size()) {
          child = plan.blocks[next++];
          const int64_t q = Block(ix, node);
          W(q + 5 + digit) = child;
          QBPAGE(JPDT, node);
        }
        node = child;
      }
    }
    ix.levels = plan.newLevels;
    SetEntry(ix, n, IAREC);
  }
  for (const Plan& plan : plans) Rca(plan.ix.iktab, qb::kStNLEVL) = plan.newLevels;
  // First key values, each sorting after (or equal to) every existing key.
  for (int f : fields) {
    Index ix;
    if (!Open(f, JFORWD, ix, "QBIKYA")) continue;
    ix.idtab = IDTAB;
    std::vector<int32_t> value(static_cast<size_t>(ix.nw), 0);
    const int kind = Fld(f, qb::kFdKDFLD);
    const int32_t* last = nullptr;
    int32_t lastAddr = JNOADR;
    if (n > 1) last = KeyAt(ix, n - 1, lastAddr);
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
