// B-trees of integer keys in node records: search, insertion with node
// splits, removal without rebalancing, stepping in key order.
#include "qb/src/btree.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

constexpr int kLevels = 10;
constexpr int kE = kBtreeEntries;

struct BtreeState {
  int idtab = 0;
  int lev = 0, num = 0, lky = 0, typ = 0, apr = 0, asu = 0, ipr = 0, isu = 0, aky = 0, aad = 0;
  // The path of the last descent.
  int depth = 0;
  int type = 0;  // T of the tree searched last
  std::array<int, kLevels> node{};
  std::array<int, kLevels> count{};
  std::array<int, kLevels> pos{};
};
BtreeState& S() { return ModuleState<BtreeState, Lifetime::Program, ResetLayer::Database>::Get(); }

// A node read into memory and written back whole.
struct Node {
  int rec = -1;
  int32_t lev = 0, num = 0, lky = 0, typ = 0, apr = 0, asu = 0, ipr = 0, isu = 0;
  std::vector<int32_t> key;
  std::vector<int32_t> adr;
  int W() const { return lky + typ; }
  int32_t* Entry(int i) { return key.data() + static_cast<ptrdiff_t>(i - 1) * W(); }
  const int32_t* Entry(int i) const { return key.data() + static_cast<ptrdiff_t>(i - 1) * W(); }
};

Node Load(int rec) {
  BtreeState& s = S();
  Node n;
  n.rec = rec;
  QBFI4(JGET, s.idtab, rec, s.lev, n.lev, s.num, n.num, s.lky, n.lky, s.typ, n.typ);
  QBFI4(JGET, s.idtab, rec, s.apr, n.apr, s.asu, n.asu, s.ipr, n.ipr, s.isu, n.isu);
  n.key.assign(static_cast<size_t>(kE * n.W()), 0);
  n.adr.assign(kE, -1);
  int nk = 0, na = 0;
  QBFIA2(JGET, s.idtab, rec, s.aky, n.key, static_cast<int>(n.key.size()), nk, s.aad, n.adr, kE, na);
  return n;
}

void Store(Node& n) {
  BtreeState& s = S();
  QBFI4(JPUT, s.idtab, n.rec, s.lev, n.lev, s.num, n.num, s.lky, n.lky, s.typ, n.typ);
  QBFI4(JPUT, s.idtab, n.rec, s.apr, n.apr, s.asu, n.asu, s.ipr, n.ipr, s.isu, n.isu);
  int nk = static_cast<int>(n.key.size());
  int na = kE;
  QBFIA2(JPUT, s.idtab, n.rec, s.aky, n.key, nk, nk, s.aad, n.adr, kE, na);
}

void SetLinks(int rec, int apr, int asu, int ipr, int isu) {
  BtreeState& s = S();
  QBFI4(JPUT, s.idtab, rec, s.apr, apr, s.asu, asu, s.ipr, ipr, s.isu, isu);
}
int32_t Get(int rec, int fld) {
  int32_t v = 0;
  QBFI1(JGET, S().idtab, rec, fld, v);
  return v;
}
void Put(int rec, int fld, int32_t v) { QBFI1(JPUT, S().idtab, rec, fld, v); }

// A new node record of the level, key length and type, empty, both lists
// pointing to itself; -1 when it cannot be made.
int Create(int lev, int l, int t) {
  BtreeState& s = S();
  const std::vector<int32_t> lengths{kE * (l + t), kE};
  const std::vector<int32_t> fields{s.aky, s.aad};
  int rec = -1;
  int status = 0;
  QBRECV(s.idtab, 2, lengths, fields, rec, status);
  if (status != 0 || rec < 1) return -1;
  Node n;
  n.rec = rec;
  n.lev = lev;
  n.lky = l;
  n.typ = t;
  n.apr = n.asu = n.ipr = n.isu = rec;
  n.key.assign(static_cast<size_t>(kE * (l + t)), 0);
  n.adr.assign(kE, -1);
  Store(n);
  return rec;
}

int Compare(const int32_t* stored, const int32_t* key, int cnt, int l) {
  for (int k = 0; k < l; ++k) {
    if (stored[k] != key[k]) return key[k] > stored[k] ? 1 : -1;
  }
  if (cnt == 0) return 0;
  // -2 and -1 stand before and after every counter; they are decided without
  // reading one, since entries of nodes without counters have no such word.
  if (cnt == -2) return -1;
  if (cnt == -1) return 1;
  const int32_t counter = stored[l];
  if (cnt == counter) return 0;
  return cnt < counter ? -1 : 1;
}

int Binary(const Node& n, const int32_t* key, int cnt, int count) {
  if (count <= 1) return 1;
  int lo = 1;
  int hi = count + 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (Compare(n.Entry(mid), key, n.typ == 0 ? 0 : cnt, n.lky) == -1) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return lo;
}

// Descent recording the path; the leaf node's position adjusted as the
// search routine gives it.
void Descend(int root, const int32_t* key, int cnt, int& node, int& pos, int& found) {
  BtreeState& s = S();
  s.depth = 0;
  s.type = Get(root, s.typ);
  int rec = root;
  const int inner = cnt == 0 ? -1 : cnt;
  for (;;) {
    const Node n = Load(rec);
    const int d = s.depth++;
    s.node[static_cast<size_t>(d)] = rec;
    s.count[static_cast<size_t>(d)] = n.num;
    if (n.num == 0) {
      s.pos[static_cast<size_t>(d)] = 0;
      node = rec;
      pos = 0;
      found = 0;
      return;
    }
    const int p = Binary(n, key, inner, n.num);
    s.pos[static_cast<size_t>(d)] = p;
    if (n.lev > 1 && s.depth < kLevels) {
      rec = n.adr[static_cast<size_t>(p - 1)];
      continue;
    }
    node = rec;
    const int c = Compare(n.Entry(p), key, n.typ == 0 ? 0 : cnt, n.lky);
    pos = c == -1 ? p - 1 : p;
    found = c == 0 ? -1 : 0;
    return;
  }
}

void LinkAtEnd(int root, int rec) {
  BtreeState& s = S();
  const int last = Get(root, s.apr);
  Put(last, s.asu, rec);
  Put(rec, s.apr, last);
  Put(rec, s.asu, root);
  Put(root, s.apr, rec);
}

void MoveEntries(const Node& from, int first, int count, Node& to, int at) {
  const int w = from.W();
  for (int k = 0; k < count; ++k) {
    std::copy_n(from.Entry(first + k), w, to.Entry(at + k));
    to.adr[static_cast<size_t>(at + k - 1)] = from.adr[static_cast<size_t>(first + k - 1)];
  }
}
void ClearEntries(Node& n, int first, int last) {
  for (int i = first; i <= last; ++i) {
    std::fill_n(n.Entry(i), n.W(), 0);
    n.adr[static_cast<size_t>(i - 1)] = -1;
  }
}

// Splits the node at path level d; false when a node could not be made.
bool Split(int root, int d) {
  BtreeState& s = S();
  for (;;) {
    Node n = Load(s.node[static_cast<size_t>(d)]);
    const int total = n.num;
    const int n1 = (total + 1) / 2;
    const int n2 = total - n1;
    if (n.rec == root) {
      const int left = Create(n.lev, n.lky, n.typ);
      if (left < 0) return false;
      const int right = Create(n.lev, n.lky, n.typ);
      if (right < 0) {
        QBRECD(s.idtab, left);
        return false;
      }
      Node l = Load(left);
      Node r = Load(right);
      l.num = n1;
      r.num = n2;
      MoveEntries(n, 1, n1, l, 1);
      MoveEntries(n, n1 + 1, n2, r, 1);
      Store(l);
      Store(r);
      LinkAtEnd(root, left);
      LinkAtEnd(root, right);
      n = Load(root);
      if (n.lev == 1) {
        Put(root, s.isu, left);
        SetLinks(left, Get(left, s.apr), Get(left, s.asu), root, right);
        SetLinks(right, Get(right, s.apr), Get(right, s.asu), left, root);
        Put(root, s.ipr, right);
        n = Load(root);
      }
      const Node rr = Load(right);
      ClearEntries(n, 1, kE);
      n.lev += 1;
      n.num = 2;
      std::fill_n(n.Entry(1), n.W(), kBtreeLowest);
      n.adr[0] = left;
      std::copy_n(rr.Entry(1), n.W(), n.Entry(2));
      n.adr[1] = right;
      Store(n);
      return true;
    }
    const int fresh = Create(n.lev, n.lky, n.typ);
    if (fresh < 0) return false;
    Node m = Load(fresh);
    m.num = n2;
    MoveEntries(n, n1 + 1, n2, m, 1);
    ClearEntries(n, n1 + 1, total);
    n.num = n1;
    if (n.lev == 1) {
      const int next = n.isu;
      m.ipr = n.rec;
      m.isu = next;
      n.isu = fresh;
    }
    Store(n);
    Store(m);
    if (n.lev == 1) {
      const int next = Get(fresh, s.isu);
      if (next == n.rec) {
        Put(n.rec, s.ipr, fresh);
      } else {
        Put(next, s.ipr, fresh);
      }
    }
    LinkAtEnd(root, fresh);
    // The separator goes into the parent right after the entry of the node.
    Node parent = Load(s.node[static_cast<size_t>(d - 1)]);
    const int32_t* sep = m.Entry(1);
    const int p = Binary(parent, sep, parent.typ == 0 ? 0 : sep[parent.lky], parent.num);
    if (parent.adr[static_cast<size_t>(p - 1)] != n.rec) MSGSYS("D1BPUT");
    const int before = parent.num;
    for (int i = before; i > p; --i) {
      std::copy_n(parent.Entry(i), parent.W(), parent.Entry(i + 1));
      parent.adr[static_cast<size_t>(i)] = parent.adr[static_cast<size_t>(i - 1)];
    }
    std::copy_n(sep, parent.W(), parent.Entry(p + 1));
    parent.adr[static_cast<size_t>(p)] = fresh;
    parent.num = before + 1;
    Store(parent);
    if (before < kE - 1) return true;
    d -= 1;
  }
}

// The first entry of the subtree below REC in key order.
bool FirstIn(int rec, Node& leaf, int& pos) {
  const Node n = Load(rec);
  if (n.lev <= 1) {
    if (n.num == 0) return false;
    leaf = n;
    pos = 1;
    return true;
  }
  for (int i = 1; i <= n.num; ++i) {
    if (FirstIn(n.adr[static_cast<size_t>(i - 1)], leaf, pos)) return true;
  }
  return false;
}

}  // namespace

void D1BINI(std::string_view MODE) {
  BtreeState& s = S();
  const std::string_view mode = PaddedTrim(MODE);
  struct F {
    const char* name;
    int kind;
    const char* text;
    int BtreeState::*id;
  };
  static constexpr std::array<F, 10> fields{{
      {"D1BLEV", JIVAR, "Level of the node in the tree", &BtreeState::lev},
      {"D1BNUM", JIVAR, "Number of records in this node", &BtreeState::num},
      {"D1BLKY", JIVAR, "Length of the key", &BtreeState::lky},
      {"D1BTYP", JIVAR, "B-tree type", &BtreeState::typ},
      {"D1BAPR", JAVAR, "All-nodes two way list. Pre pointer", &BtreeState::apr},
      {"D1BASU", JAVAR, "All-nodes two way list. Suc pointer", &BtreeState::asu},
      {"D1BIPR", JAVAR, "Info two way list. Pre pointer", &BtreeState::ipr},
      {"D1BISU", JAVAR, "Info two way list. Suc pointer", &BtreeState::isu},
      {"D1BAKY", JIARV, "Array of keys", &BtreeState::aky},
      {"D1BAAD", JAARV, "Addresses of either other nodes, or objects", &BtreeState::aad},
  }};
  if (mode == "INIT") {
    s.idtab = 0;
    QBTAB(s.idtab, "D1BTRE", JNONE, "B-Tree for key sort");
    for (const F& f : fields) {
      s.*f.id = 0;
      int none = JNONE;
      QBFLD(s.*f.id, f.name, f.kind, none, JNONE, JNONE, JNONE, f.text);
    }
  } else if (mode == "RESTART") {
    int kind = 0, ierr = 0, t = 0;
    for (const F& f : fields) {
      QBGTID(f.name, t, s.*f.id, kind, ierr);
      if (ierr == 0) s.idtab = t;
    }
  }
}

void D1BNEW(int T, int L, int& ROOT) {
  const int rec = Create(1, L, T);
  if (rec > 0) ROOT = rec;
}

void D1BFRE(int ROOT) {
  BtreeState& s = S();
  int rec = Get(ROOT, s.asu);
  while (rec != ROOT && rec > 0) {
    const int next = Get(rec, s.asu);
    QBRECD(s.idtab, rec);
    rec = next;
  }
  QBRECD(s.idtab, ROOT);
}

void D1BPUT(int ROOT, std::span<const int32_t> KEY, int ADDR, int& STATUS) {
  BtreeState& s = S();
  for (;;) {
    const int t = Get(ROOT, s.typ);
    int node = 0, pos = 0, found = 0;
    Descend(ROOT, KEY.data(), t == 1 ? -1 : 0, node, pos, found);
    if (t == 0 && found) {
      STATUS = 0;
      return;
    }
    STATUS = 1;
    Node n = Load(node);
    if (n.num < kE) {
      for (int i = n.num; i > pos; --i) {
        std::copy_n(n.Entry(i), n.W(), n.Entry(i + 1));
        n.adr[static_cast<size_t>(i)] = n.adr[static_cast<size_t>(i - 1)];
      }
      std::copy_n(KEY.data(), n.lky, n.Entry(pos + 1));
      if (n.typ == 1) {
        const bool same = pos >= 1 && std::equal(KEY.data(), KEY.data() + n.lky, n.Entry(pos));
        n.Entry(pos + 1)[n.lky] = same ? n.Entry(pos)[n.lky] + 1 : 1;
      }
      n.adr[static_cast<size_t>(pos)] = ADDR;
      n.num += 1;
      Store(n);
      return;
    }
    if (!Split(ROOT, s.depth - 1)) {
      STATUS = 0;
      return;
    }
  }
}

void D1BDEL(int ROOT, std::span<const int32_t> KEY, int CNT, int& STATUS) {
  BtreeState& s = S();
  STATUS = 0;
  int node = 0, pos = 0, found = 0;
  Descend(ROOT, KEY.data(), std::max(CNT, 0), node, pos, found);
  if (!found) return;
  STATUS = -1;
  int d = s.depth - 1;
  s.pos[static_cast<size_t>(d)] = pos;
  for (;;) {
    Node n = Load(s.node[static_cast<size_t>(d)]);
    const int p = s.pos[static_cast<size_t>(d)];
    const int old = n.num;
    n.num = old - 1;
    for (int i = p; i < old; ++i) {
      std::copy_n(n.Entry(i + 1), n.W(), n.Entry(i));
      n.adr[static_cast<size_t>(i - 1)] = n.adr[static_cast<size_t>(i)];
    }
    ClearEntries(n, n.num + 1, old);
    Store(n);
    if (n.num == 0 && n.rec != ROOT) {
      // Unlink from both lists and delete; go on in the parent.
      Put(n.apr, s.asu, n.asu);
      Put(n.asu, s.apr, n.apr);
      if (n.ipr != n.rec) {
        Put(n.ipr, s.isu, n.isu);
        Put(n.isu, s.ipr, n.ipr);
      }
      QBRECD(s.idtab, n.rec);
      d -= 1;
      continue;
    }
    if (n.num == 0 || n.rec == ROOT || p != 1) return;
    bool leftmost = true;
    for (int k = 0; k < d; ++k) leftmost = leftmost && s.pos[static_cast<size_t>(k)] == 1;
    if (leftmost) return;
    // The node's new first entry becomes its separator in the parent, and
    // upwards while that entry is itself a first one.
    std::vector<int32_t> first(n.Entry(1), n.Entry(1) + n.W());
    for (int k = d - 1; k >= 0; --k) {
      Node parent = Load(s.node[static_cast<size_t>(k)]);
      const int pp = s.pos[static_cast<size_t>(k)];
      std::copy(first.begin(), first.end(), parent.Entry(pp));
      Store(parent);
      if (pp != 1 || parent.rec == ROOT) break;
    }
    return;
  }
}

void D1BNXT(int ROOT, std::span<const int32_t> KEY, int& CNT, std::span<int32_t> KEYOUT, int& ADDR, int& FOUND) {
  BtreeState& s = S();
  FOUND = 0;
  const int cnt = std::max(CNT, 0);
  int node = 0, pos = 0, found = 0;
  Descend(ROOT, KEY.data(), cnt, node, pos, found);
  if (s.count[0] == 0) return;
  Node leaf = Load(node);
  // Position of the last entry not after the one asked for.
  int at = s.pos[static_cast<size_t>(s.depth - 1)];
  if (at >= 1 && Compare(leaf.Entry(at), KEY.data(), cnt == 0 ? -1 : cnt, leaf.lky) == -1) at -= 1;
  int p = at + 1;
  if (p > leaf.num) {
    bool got = false;
    for (int d = s.depth - 2; d >= 0 && !got; --d) {
      const Node n = Load(s.node[static_cast<size_t>(d)]);
      for (int i = s.pos[static_cast<size_t>(d)] + 1; i <= n.num && !got; ++i) {
        got = FirstIn(n.adr[static_cast<size_t>(i - 1)], leaf, p);
      }
    }
    if (!got) return;
  }
  FOUND = -1;
  std::copy_n(leaf.Entry(p), std::min<size_t>(static_cast<size_t>(leaf.lky), KEYOUT.size()), KEYOUT.begin());
  if (leaf.typ == 1) CNT = leaf.Entry(p)[leaf.lky];
  ADDR = leaf.adr[static_cast<size_t>(p - 1)];
}

void D1BSRC(int ROOT, std::span<const int32_t> KEY, int CNT, int& NODE, int& POS, int& FOUND) {
  Descend(ROOT, KEY.data(), CNT, NODE, POS, FOUND);
}

void D1BBIN(std::span<const int32_t> KEYS, std::span<const int32_t> KEY, int L, int CNT, int N, int& POS) {
  if (N <= 1) {
    POS = 1;
    return;
  }
  const int w = L + S().type;
  int lo = 1;
  int hi = N + 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (Compare(KEYS.data() + static_cast<ptrdiff_t>(mid - 1) * w, KEY.data(), CNT, L) == -1) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  POS = lo;
}

void D1BCMP(std::span<const int32_t> STORED, std::span<const int32_t> KEY, int CNT, int L, int& RESULT) {
  RESULT = Compare(STORED.data(), KEY.data(), CNT, L);
}

BtreeNodeInfo D1BInfo(int NODE) {
  const Node n = Load(NODE);
  return {n.lev, n.num, n.lky, n.typ, n.apr, n.asu, n.ipr, n.isu};
}

void QbResetBtree() { ModuleState<BtreeState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
