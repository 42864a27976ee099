// B-trees of integer keys in node records: search, insertion with node
// splits, removal without rebalancing, stepping in key order. Each routine
// reads a node it needs once, works on it in memory and writes back the
// nodes it changed when it ends; inside a batch the nodes stay in memory
// across calls and are written back once, when the batch ends.
#include "qb/src/btree.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

constexpr int kLevels = 10;
constexpr int kE = kBtreeEntries;

// A node read into memory; written back whole when it has changed. Its
// key and address arrays are taken from the words of the nodes held
// (NodeWords), keys first.
struct Node {
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  Node(Node&&) = default;
  Node& operator=(Node&&) = default;
  int rec = -1;
  int32_t lev = 0, num = 0, lky = 0, typ = 0, apr = 0, asu = 0, ipr = 0, isu = 0;
  std::span<int32_t> key;
  std::span<int32_t> adr;
  bool changed = false;
  int W() const { return lky + typ; }
  int32_t* Entry(int i) { return key.data() + static_cast<ptrdiff_t>(i - 1) * W(); }
  const int32_t* Entry(int i) const { return key.data() + static_cast<ptrdiff_t>(i - 1) * W(); }
};

// The node table's fields, in the order of the offsets kept of them.
enum Field : size_t { kLev, kNum, kLky, kTyp, kApr, kAsu, kIpr, kIsu, kAky, kAad };

// The words of the nodes' arrays while they are held, handed out in turn
// from blocks kept from one batch to the next: no allocation a node.
class NodeWords {
 public:
  std::span<int32_t> Take(size_t n) {
    while (block_ < blocks_.size() && used_ + n > blocks_[block_].size) {
      ++block_;
      used_ = 0;
    }
    if (block_ == blocks_.size()) {
      // Words not set until taken: every array taken is filled first.
      const size_t size = std::max(kBlockWords, n);
      blocks_.push_back({std::make_unique_for_overwrite<int32_t[]>(size), size});
      used_ = 0;
    }
    const std::span<int32_t> out(blocks_[block_].words.get() + used_, n);
    used_ += n;
    return out;
  }
  // Every word given back once no node is held; the blocks beyond a bound
  // are freed.
  void Reset() {
    constexpr size_t kKeptBlocks = 12;
    if (blocks_.size() > kKeptBlocks) blocks_.resize(kKeptBlocks);
    block_ = 0;
    used_ = 0;
  }

 private:
  static constexpr size_t kBlockWords = 16384;
  struct Block {
    std::unique_ptr<int32_t[]> words;
    size_t size;
  };
  std::vector<Block> blocks_;
  size_t block_ = 0, used_ = 0;  // the block taken from and its words taken
};

struct BtreeState {
  int idtab = 0;
  int lev = 0, num = 0, lky = 0, typ = 0, apr = 0, asu = 0, ipr = 0, isu = 0, aky = 0, aad = 0;
  // The path of the last descent.
  int depth = 0;
  int type = 0;  // T of the tree searched last
  std::array<int, kLevels> node{};
  std::array<int, kLevels> count{};
  std::array<int, kLevels> pos{};
  // The tree whose last insertion, inside a batch, went to the end of the
  // last leaf along the rightmost path (-1: none): a greater key then takes
  // the same path, which need not be searched again.
  int appended = -1;
  int appendedType = 0;  // T of that tree
  Node* last = nullptr;  // that leaf, held
  // The nodes read since the outermost routine or batch began, by record
  // (references stay valid while others are added), and the changed ones
  // in the order they first changed: written back when it ends.
  int open = 0;
  int fieldsInPlace = 0;  // 1: the node table's fields were found movable in place, -1: not; 0: not yet asked
  // While fieldsInPlace is 1, the word offsets in a node record of the
  // fields, in the order of Field.
  std::array<int32_t, 10> at{};
  std::unordered_map<int, Node> held;
  std::vector<int> changed;
  NodeWords words;  // the arrays of the nodes held
};
BtreeState& S() { return ModuleState<BtreeState, Lifetime::Program, ResetLayer::Database>::Get(); }

// N's arrays made for its key length and type, keys 0 and addresses -1.
void Shape(Node& n) {
  const auto nk = static_cast<size_t>(std::max(kE * n.W(), 0));
  const std::span<int32_t> v = S().words.Take(nk + kE);
  n.key = v.first(nk);
  n.adr = v.subspan(nk);
  std::fill(n.key.begin(), n.key.end(), 0);
  std::fill(n.adr.begin(), n.adr.end(), -1);
}

bool FieldsInPlace();

// What holds alike for every node record that is to be moved in place (a
// directory, the check level, the node table's fields as D1BINI defines
// them) and where the current directory's pages are found: asked once for
// the many records written back together.
struct Places {
  bool ready = false;
  int64_t pages = 0;  // the current directory's pages
  int64_t map = 0;    // where the current directory's frame map begins
};
Places InPlaceReady() {
  BtreeState& s = S();
  if (!qb::HaveDirectory() || s.idtab < 1 || s.idtab > qb::Dir(qb::kDcMXTAB)) return {};
  const int level = qb::W(qb::kICHCK);
  if (level < 1 || level > 5) return {};
  if (s.fieldsInPlace == 0) s.fieldsInPlace = FieldsInPlace() ? 1 : -1;
  if (s.fieldsInPlace < 0) return {};
  return {true, qb::PagesOfSlot(qb::CurrentSlot()), qb::W(qb::kOFCMA)};
}

// The page-area index of node record REC when its fields can be moved in
// place as the accessors move them: the record's block is live in the node
// table, resident, and the node table's fields are the plain integer
// fields and arrays D1BINI defines; kUndefined otherwise (the accessors are
// used, and report what is wrong).
int64_t InPlace(int rec, const Places& view) {
  if (!view.ready) return qb::kUndefined;
  const int64_t a = rec / 8;
  if (rec < 1 || a / qb::kPage >= view.pages || qb::W(view.map + a / qb::kPage) < 1) return qb::kUndefined;
  return qb::LiveBlock(rec, S().idtab);
}
int64_t InPlace(int rec) { return InPlace(rec, InPlaceReady()); }

// Whether the node table's fields are the plain integer fields and arrays
// that D1BINI defines (asked once while the nodes are held).
bool FieldsInPlace() {
  BtreeState& s = S();
  const std::array<std::pair<int, int>, 10> fields{{{s.lev, JIVAR},
                                                    {s.num, JIVAR},
                                                    {s.lky, JIVAR},
                                                    {s.typ, JIVAR},
                                                    {s.apr, JAVAR},
                                                    {s.asu, JAVAR},
                                                    {s.ipr, JAVAR},
                                                    {s.isu, JAVAR},
                                                    {s.aky, JIARV},
                                                    {s.aad, JAARV}}};
  for (const auto& [fld, kind] : fields) {
    if (fld < 1 || fld > qb::Dir(qb::kDcMXFLD) || qb::Fld(fld, qb::kFdKDFLD) != kind ||
        qb::Fld(fld, qb::kFdIDTBF) != s.idtab) {
      return false;
    }
  }
  for (size_t k = 0; k < fields.size(); ++k) s.at[k] = qb::Fld(fields[k].first, qb::kFdIOFLD);
  return true;
}

// What CALLS accessor calls on the node record count and touch: the
// field-address requests of the check levels 4 and 5, and the page (marked
// changed when written).
void Accessed(int rec, bool written, int calls = 3) {
  BtreeState& s = S();
  if (qb::W(qb::kICHCK) >= 4) qb::Rca(s.idtab, qb::kStNAREC) += calls;
  for (int k = 0; k < calls; ++k) QBPAGE(written ? JPDT : JPT, rec);
}

// The variable array field FLD of the block at P: its capacity, length and
// first data word.
struct ArrayPlace {
  int32_t capacity, length;
  int64_t data;
};
ArrayPlace ArrayAt(int64_t p, Field f) {
  const int64_t start = p + S().at[f];
  const int32_t current = qb::W(start + 1);
  return {qb::W(start), current, start + qb::W(start + 2)};
}

// Reads the node in place; false when it cannot be.
bool ReadInPlace(Node& n) {
  BtreeState& s = S();
  const int64_t p = InPlace(n.rec);
  if (p == qb::kUndefined) return false;
  auto word = [p, &s](Field f) { return qb::W(p + s.at[f]); };
  n.lev = word(kLev);
  n.num = word(kNum);
  n.lky = word(kLky);
  n.typ = word(kTyp);
  n.apr = word(kApr);
  n.asu = word(kAsu);
  n.ipr = word(kIpr);
  n.isu = word(kIsu);
  Shape(n);
  for (auto [f, to] : {std::pair{kAky, &n.key}, std::pair{kAad, &n.adr}}) {
    const ArrayPlace a = ArrayAt(p, f);
    const int32_t length = a.length < 0 ? a.capacity : a.length;
    const int64_t m = std::min<int64_t>(static_cast<int64_t>(to->size()), length);
    if (m > 0 && (!qb::InArea(a.data) || !qb::InArea(a.data + m - 1))) return false;
    if (m > 0) std::copy_n(&qb::W(a.data), m, to->begin());
  }
  Accessed(n.rec, false);
  return true;
}

// Writes the node in place; false when it cannot be.
bool WriteInPlace(const Node& n, const Places& view) {
  BtreeState& s = S();
  const int64_t p = InPlace(n.rec, view);
  if (p == qb::kUndefined) return false;
  const ArrayPlace keys = ArrayAt(p, kAky), addresses = ArrayAt(p, kAad);
  const auto nk = static_cast<int32_t>(n.key.size());
  if (nk > keys.capacity || kE > addresses.capacity || !qb::InArea(keys.data) || !qb::InArea(keys.data + nk - 1) ||
      !qb::InArea(addresses.data) || !qb::InArea(addresses.data + kE - 1)) {
    return false;
  }
  auto word = [p, &s](Field f) -> int32_t& { return qb::W(p + s.at[f]); };
  word(kLev) = n.lev;
  word(kNum) = n.num;
  word(kLky) = n.lky;
  word(kTyp) = n.typ;
  word(kApr) = n.apr;
  word(kAsu) = n.asu;
  word(kIpr) = n.ipr;
  word(kIsu) = n.isu;
  qb::W(p + s.at[kAky] + 1) = nk;
  qb::W(p + s.at[kAad] + 1) = kE;
  // Both ranges lie in the area (checked above).
  if (nk > 0) std::copy_n(n.key.begin(), nk, &qb::W(keys.data));
  std::copy_n(n.adr.begin(), kE, &qb::W(addresses.data));
  Accessed(n.rec, true);
  return true;
}

void Write(const Node& n, const Places& view) {
  if (WriteInPlace(n, view)) return;
  BtreeState& s = S();
  int32_t lev = n.lev, num = n.num, lky = n.lky, typ = n.typ, apr = n.apr, asu = n.asu, ipr = n.ipr, isu = n.isu;
  QBFI4(JPUT, s.idtab, n.rec, s.lev, lev, s.num, num, s.lky, lky, s.typ, typ);
  QBFI4(JPUT, s.idtab, n.rec, s.apr, apr, s.asu, asu, s.ipr, ipr, s.isu, isu);
  std::span<int32_t> key = n.key, adr = n.adr;
  int nk = static_cast<int>(key.size());
  int na = kE;
  QBFIA2(JPUT, s.idtab, n.rec, s.aky, key, nk, nk, s.aad, adr, kE, na);
}

// Writes back every changed node and forgets them all.
void Flush() {
  BtreeState& s = S();
  s.appended = -1;
  const Places view = InPlaceReady();
  for (const int rec : s.changed) {
    const auto it = s.held.find(rec);
    if (it == s.held.end() || !it->second.changed) continue;
    Write(it->second, view);
    it->second.changed = false;
  }
  s.changed.clear();
  s.held.clear();
  s.words.Reset();
  s.fieldsInPlace = 0;
}

// Keeps the nodes in memory for the duration of one routine; the outermost
// one writes them back.
class Scope {
 public:
  Scope() { ++S().open; }
  ~Scope() {
    if (--S().open == 0) Flush();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// The node REC, read on first use.
Node& Fetch(int rec) {
  BtreeState& s = S();
  const auto [it, fresh] = s.held.try_emplace(rec);
  Node& n = it->second;
  if (!fresh) return n;
  n.rec = rec;
  if (ReadInPlace(n)) return n;
  QBFI4(JGET, s.idtab, rec, s.lev, n.lev, s.num, n.num, s.lky, n.lky, s.typ, n.typ);
  QBFI4(JGET, s.idtab, rec, s.apr, n.apr, s.asu, n.asu, s.ipr, n.ipr, s.isu, n.isu);
  Shape(n);
  int nk = 0, na = 0;
  QBFIA2(JGET, s.idtab, rec, s.aky, n.key, static_cast<int>(n.key.size()), nk, s.aad, n.adr, kE, na);
  return n;
}

void Changed(Node& n) {
  if (n.changed) return;
  n.changed = true;
  S().changed.push_back(n.rec);
}

// Deletes the node record REC, forgetting what was held of it.
void Delete(int rec) {
  BtreeState& s = S();
  s.held.erase(rec);
  QBRECD(s.idtab, rec);
}

// The successor in the all-nodes list, without reading the whole node when
// it is not held.
int32_t Successor(int rec) {
  BtreeState& s = S();
  const auto it = s.held.find(rec);
  if (it != s.held.end()) return it->second.asu;
  const int64_t p = InPlace(rec);
  if (p != qb::kUndefined) {
    Accessed(rec, false, 1);
    return qb::W(p + s.at[kAsu]);
  }
  int32_t v = 0;
  QBFI1(JGET, s.idtab, rec, s.asu, v);
  return v;
}

// A new node record of the level, key length and type, empty, both lists
// pointing to itself, held; nullptr when it cannot be made.
Node* Create(int lev, int l, int t) {
  BtreeState& s = S();
  const std::array<int32_t, 2> lengths{kE * (l + t), kE};
  const std::array<int32_t, 2> fields{s.aky, s.aad};
  int rec = -1;
  int status = 0;
  QBRECV(s.idtab, 2, lengths, fields, rec, status);
  if (status != 0 || rec < 1) return nullptr;
  Node& n = s.held[rec];
  n = Node{};
  n.rec = rec;
  n.lev = lev;
  n.lky = l;
  n.typ = t;
  n.apr = n.asu = n.ipr = n.isu = rec;
  Shape(n);
  Changed(n);
  return &n;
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
  if (n.lky == 1 && n.typ == 0) {
    // One key word and no counter: smaller means smaller in that word. A key
    // not below the last entry (one appended in ascending order) is placed
    // without the search.
    const int32_t k = key[0];
    if (k >= n.key[static_cast<size_t>(count - 1)]) return count;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (k < n.key[static_cast<size_t>(mid - 1)]) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    return lo;
  }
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
  s.type = Fetch(root).typ;
  int rec = root;
  const int inner = cnt == 0 ? -1 : cnt;
  for (;;) {
    const Node& n = Fetch(rec);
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

// Links N, made and held, at the end of the all-nodes list.
void LinkAtEnd(int root, Node& n) {
  const int rec = n.rec;
  Node& r = Fetch(root);
  Node& last = Fetch(r.apr);
  last.asu = rec;
  Changed(last);
  n.apr = last.rec;
  n.asu = root;
  Changed(n);
  r.apr = rec;
  Changed(r);
}

// Entries lie one after the other, W words each: a run of them is one run
// of words.
void MoveEntries(const Node& from, int first, int count, Node& to, int at) {
  if (count <= 0) return;
  std::copy_n(from.Entry(first), static_cast<ptrdiff_t>(count) * from.W(), to.Entry(at));
  std::copy_n(from.adr.begin() + (first - 1), count, to.adr.begin() + (at - 1));
}
void ClearEntries(Node& n, int first, int last) {
  if (last < first) return;
  std::fill_n(n.Entry(first), static_cast<ptrdiff_t>(last - first + 1) * n.W(), 0);
  std::fill_n(n.adr.begin() + (first - 1), last - first + 1, -1);
}

// Splits the node at path level d; false when a node could not be made.
bool Split(int root, int d) {
  BtreeState& s = S();
  for (;;) {
    Node& n = Fetch(s.node[static_cast<size_t>(d)]);
    const int total = n.num;
    const int n1 = (total + 1) / 2;
    const int n2 = total - n1;
    if (n.rec == root) {
      Node* const made = Create(n.lev, n.lky, n.typ);
      if (made == nullptr) return false;
      Node* const other = Create(n.lev, n.lky, n.typ);
      if (other == nullptr) {
        Delete(made->rec);
        return false;
      }
      Node& l = *made;
      Node& r = *other;
      const int left = l.rec, right = r.rec;
      l.num = n1;
      r.num = n2;
      MoveEntries(n, 1, n1, l, 1);
      MoveEntries(n, n1 + 1, n2, r, 1);
      LinkAtEnd(root, l);
      LinkAtEnd(root, r);
      if (n.lev == 1) {
        n.isu = left;
        l.ipr = root;
        l.isu = right;
        r.ipr = left;
        r.isu = root;
        n.ipr = right;
      }
      ClearEntries(n, 1, kE);
      n.lev += 1;
      n.num = 2;
      std::fill_n(n.Entry(1), n.W(), kBtreeLowest);
      n.adr[0] = left;
      std::copy_n(r.Entry(1), n.W(), n.Entry(2));
      n.adr[1] = right;
      Changed(n);
      return true;
    }
    Node* const made = Create(n.lev, n.lky, n.typ);
    if (made == nullptr) return false;
    Node& m = *made;
    const int fresh = m.rec;
    m.num = n2;
    MoveEntries(n, n1 + 1, n2, m, 1);
    ClearEntries(n, n1 + 1, total);
    n.num = n1;
    Changed(n);
    if (n.lev == 1) {
      const int next = n.isu;
      m.ipr = n.rec;
      m.isu = next;
      n.isu = fresh;
      if (next == n.rec) {
        n.ipr = fresh;
      } else {
        Node& after = Fetch(next);
        after.ipr = fresh;
        Changed(after);
      }
    }
    LinkAtEnd(root, m);
    // The separator goes into the parent right after the entry of the node.
    Node& parent = Fetch(s.node[static_cast<size_t>(d - 1)]);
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
    Changed(parent);
    if (before < kE - 1) return true;
    d -= 1;
  }
}

// The first entry of the subtree below REC in key order.
bool FirstIn(int rec, const Node*& leaf, int& pos) {
  const Node& n = Fetch(rec);
  if (n.lev <= 1) {
    if (n.num == 0) return false;
    leaf = &n;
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
  s.fieldsInPlace = 0;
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
  const Scope scope;
  if (const Node* made = Create(1, L, T)) ROOT = made->rec;
}

void D1BFRE(int ROOT) {
  const Scope scope;
  S().appended = -1;
  int rec = Successor(ROOT);
  while (rec != ROOT && rec > 0) {
    const int next = Successor(rec);
    Delete(rec);
    rec = next;
  }
  Delete(ROOT);
}

// Whether KEY, inserted into a tree of type T, follows the path of the last
// insertion, made at the end of the last leaf: the key lies after that
// leaf's last entry (a full leaf is then split along that path). The path
// is then brought up to date as a descent would leave it.
bool Appends(int root, int t, std::span<const int32_t> key, int& node, int& pos) {
  BtreeState& s = S();
  if (s.appended != root || s.open < 2 || s.depth < 1 || s.last == nullptr) return false;
  const size_t d = static_cast<size_t>(s.depth - 1);
  Node& leaf = *s.last;
  if (leaf.rec != s.node[d]) return false;
  if (leaf.num < 1 || leaf.num > kE || leaf.lev != 1) return false;
  if (Compare(leaf.Entry(leaf.num), key.data(), t == 1 ? -1 : 0, leaf.lky) != 1) return false;
  s.type = t;
  s.count[d] = leaf.num;
  s.pos[d] = leaf.num;
  node = leaf.rec;
  pos = leaf.num;
  return true;
}

void D1BPUT(int ROOT, std::span<const int32_t> KEY, int ADDR, int& STATUS) {
  BtreeState& s = S();
  const Scope scope;
  for (;;) {
    // Along the path of the last insertion the root's type and the leaf are
    // the ones held from it.
    const bool along = s.appended == ROOT && s.last != nullptr;
    const int t = along ? s.appendedType : Fetch(ROOT).typ;
    int node = 0, pos = 0, found = 0;
    const bool appends = along && Appends(ROOT, t, KEY, node, pos);
    if (!appends) {
      s.appended = -1;
      Descend(ROOT, KEY.data(), t == 1 ? -1 : 0, node, pos, found);
    }
    if (t == 0 && found) {
      STATUS = 0;
      return;
    }
    STATUS = 1;
    Node& n = appends ? *s.last : Fetch(node);
    if (n.num < kE) {
      // At the end of a leaf reached along the rightmost path, the next
      // greater key goes the same way.
      bool rightmost = pos == n.num;
      for (int d = 0; rightmost && d + 1 < s.depth; ++d) {
        rightmost = s.pos[static_cast<size_t>(d)] == s.count[static_cast<size_t>(d)];
      }
      s.appended = rightmost ? ROOT : -1;
      s.appendedType = t;
      s.last = rightmost ? &n : nullptr;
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
      Changed(n);
      return;
    }
    // The split leaves the held path; the next round descends again.
    s.appended = -1;
    s.last = nullptr;
    if (!Split(ROOT, s.depth - 1)) {
      STATUS = 0;
      return;
    }
  }
}

// The keys of KEYS from the first, appended to the last leaf while they
// ascend past its last key and it has room: what D1BPUT does for each by
// the path of the last insertion (Appends), without its checks a key. The
// number appended.
std::size_t AppendRun(int root, std::span<const int32_t> keys, int addr) {
  BtreeState& s = S();
  if (s.appended != root || s.last == nullptr || s.appendedType != 0 || s.depth < 1) return 0;
  Node& leaf = *s.last;
  const size_t d = static_cast<size_t>(s.depth - 1);
  if (leaf.rec != s.node[d] || leaf.lev != 1 || leaf.lky != 1 || leaf.typ != 0 || leaf.num < 1) return 0;
  std::size_t k = 0;
  int32_t num = leaf.num;
  for (; k < keys.size() && num < kE && keys[k] > leaf.key[static_cast<size_t>(num - 1)]; ++k, ++num) {
    leaf.key[static_cast<size_t>(num)] = keys[k];
    leaf.adr[static_cast<size_t>(num)] = addr;
  }
  if (k == 0) return 0;
  leaf.num = num;
  // The path as the last of those insertions leaves it.
  s.type = 0;
  s.count[d] = num - 1;
  s.pos[d] = num - 1;
  Changed(leaf);
  return k;
}

// A key greater than every entry of the full last leaf of the path of the
// last insertion, in a tree of type 0 and key length 1: what D1BPUT does
// for it, the leaf split and the key put at the end of the new last leaf,
// with the descent after the split taking the last entry of each node (the
// entry a search for that key finds) without its search. False, with
// nothing done, when the key or the path is not of that kind; else STATUS
// as D1BPUT sets it.
bool SplitAtEnd(int root, int32_t key, int addr, int& status) {
  BtreeState& s = S();
  if (s.appended != root || s.last == nullptr || s.appendedType != 0 || s.depth < 1) return false;
  Node& full = *s.last;
  const auto d = static_cast<size_t>(s.depth - 1);
  if (full.rec != s.node[d] || full.lev != 1 || full.lky != 1 || full.typ != 0 || full.num != kE ||
      key <= full.key[kE - 1]) {
    return false;
  }
  // The path as D1BPUT leaves it for the split (Appends).
  s.type = 0;
  s.count[d] = kE;
  s.pos[d] = kE;
  s.appended = -1;
  s.last = nullptr;
  if (!Split(root, s.depth - 1)) {
    status = 0;
    return true;
  }
  // The descent D1BPUT makes next, node by node; any node where the search
  // could end elsewhere is left to it.
  const std::array<int32_t, 1> one{key};
  Node* at = &Fetch(root);
  s.type = at->typ;
  s.depth = 0;
  int rec = root;
  for (;; at = &Fetch(rec)) {
    Node& n = *at;
    const auto k = static_cast<size_t>(s.depth++);
    if (n.num < 1 || n.lky != 1 || n.typ != 0 || (n.num > 1 && key < n.key[static_cast<size_t>(n.num - 1)])) break;
    s.node[k] = rec;
    s.count[k] = n.num;
    s.pos[k] = n.num;
    if (n.lev > 1 && s.depth < kLevels) {
      rec = n.adr[static_cast<size_t>(n.num - 1)];
      continue;
    }
    if (key <= n.key[static_cast<size_t>(n.num - 1)] || n.num >= kE) break;
    // At the end of the last leaf, along the last entries: the next greater
    // key goes the same way.
    s.appended = root;
    s.appendedType = 0;
    s.last = &n;
    n.key[static_cast<size_t>(n.num)] = key;
    n.adr[static_cast<size_t>(n.num)] = addr;
    n.num += 1;
    Changed(n);
    status = 1;
    return true;
  }
  D1BPUT(root, one, addr, status);
  return true;
}

void BtreePutMany(int ROOT, std::span<const int32_t> KEYS, int ADDR, int& ADDED) {
  const Scope scope;
  ADDED = 0;
  // Room held for the nodes that a run of new keys makes: one a half-full
  // leaf and a little more.
  BtreeState& s = S();
  s.held.reserve(s.held.size() + KEYS.size() / (kE / 2) + kLevels);
  for (std::size_t i = 0; i < KEYS.size();) {
    const std::size_t run = AppendRun(ROOT, KEYS.subspan(i), ADDR);
    if (run > 0) {
      ADDED += static_cast<int>(run);
      i += run;
      continue;
    }
    int status = 0;
    if (!SplitAtEnd(ROOT, KEYS[i], ADDR, status)) D1BPUT(ROOT, KEYS.subspan(i, 1), ADDR, status);
    ADDED += status;
    ++i;
  }
}

void D1BDEL(int ROOT, std::span<const int32_t> KEY, int CNT, int& STATUS) {
  BtreeState& s = S();
  const Scope scope;
  s.appended = -1;
  STATUS = 0;
  int node = 0, pos = 0, found = 0;
  Descend(ROOT, KEY.data(), std::max(CNT, 0), node, pos, found);
  if (!found) return;
  STATUS = -1;
  int d = s.depth - 1;
  s.pos[static_cast<size_t>(d)] = pos;
  for (;;) {
    Node& n = Fetch(s.node[static_cast<size_t>(d)]);
    const int p = s.pos[static_cast<size_t>(d)];
    const int old = n.num;
    n.num = old - 1;
    for (int i = p; i < old; ++i) {
      std::copy_n(n.Entry(i + 1), n.W(), n.Entry(i));
      n.adr[static_cast<size_t>(i - 1)] = n.adr[static_cast<size_t>(i)];
    }
    ClearEntries(n, n.num + 1, old);
    Changed(n);
    if (n.num == 0 && n.rec != ROOT) {
      // Unlink from both lists and delete; go on in the parent.
      const int rec = n.rec, apr = n.apr, asu = n.asu, ipr = n.ipr, isu = n.isu;
      Node& before = Fetch(apr);
      before.asu = asu;
      Changed(before);
      Node& after = Fetch(asu);
      after.apr = apr;
      Changed(after);
      if (ipr != rec) {
        Node& previous = Fetch(ipr);
        previous.isu = isu;
        Changed(previous);
        Node& next = Fetch(isu);
        next.ipr = ipr;
        Changed(next);
      }
      Delete(rec);
      d -= 1;
      continue;
    }
    if (n.num == 0 || n.rec == ROOT || p != 1) return;
    bool leftmost = true;
    for (int k = 0; k < d; ++k) leftmost = leftmost && s.pos[static_cast<size_t>(k)] == 1;
    if (leftmost) return;
    // The node's new first entry becomes its separator in the parent, and
    // upwards while that entry is itself a first one.
    const std::vector<int32_t> first(n.Entry(1), n.Entry(1) + n.W());
    for (int k = d - 1; k >= 0; --k) {
      Node& parent = Fetch(s.node[static_cast<size_t>(k)]);
      const int pp = s.pos[static_cast<size_t>(k)];
      std::copy(first.begin(), first.end(), parent.Entry(pp));
      Changed(parent);
      if (pp != 1 || parent.rec == ROOT) break;
    }
    return;
  }
}

void D1BNXT(int ROOT, std::span<const int32_t> KEY, int& CNT, std::span<int32_t> KEYOUT, int& ADDR, int& FOUND) {
  BtreeState& s = S();
  const Scope scope;
  s.appended = -1;
  FOUND = 0;
  const int cnt = std::max(CNT, 0);
  int node = 0, pos = 0, found = 0;
  Descend(ROOT, KEY.data(), cnt, node, pos, found);
  if (s.count[0] == 0) return;
  const Node* leaf = &Fetch(node);
  // Position of the last entry not after the one asked for.
  int at = s.pos[static_cast<size_t>(s.depth - 1)];
  if (at >= 1 && Compare(leaf->Entry(at), KEY.data(), cnt == 0 ? -1 : cnt, leaf->lky) == -1) at -= 1;
  int p = at + 1;
  if (p > leaf->num) {
    bool got = false;
    for (int d = s.depth - 2; d >= 0 && !got; --d) {
      const Node& n = Fetch(s.node[static_cast<size_t>(d)]);
      for (int i = s.pos[static_cast<size_t>(d)] + 1; i <= n.num && !got; ++i) {
        got = FirstIn(n.adr[static_cast<size_t>(i - 1)], leaf, p);
      }
    }
    if (!got) return;
  }
  FOUND = -1;
  std::copy_n(leaf->Entry(p), std::min<size_t>(static_cast<size_t>(leaf->lky), KEYOUT.size()), KEYOUT.begin());
  if (leaf->typ == 1) CNT = leaf->Entry(p)[leaf->lky];
  ADDR = leaf->adr[static_cast<size_t>(p - 1)];
}

void D1BSRC(int ROOT, std::span<const int32_t> KEY, int CNT, int& NODE, int& POS, int& FOUND) {
  const Scope scope;
  S().appended = -1;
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
  const Scope scope;
  const Node& n = Fetch(NODE);
  return {n.lev, n.num, n.lky, n.typ, n.apr, n.asu, n.ipr, n.isu};
}

BtreeBatch::BtreeBatch() { ++S().open; }
BtreeBatch::~BtreeBatch() {
  if (--S().open == 0) Flush();
}

void QbResetBtree() { ModuleState<BtreeState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
