// B-trees in node records: splits, equal keys with counters, removal and
// stepping, against a std::set model.
#include <algorithm>
#include <random>
#include <set>

#include "qb/src/accessors.h"
#include "qb/src/btree.h"
#include "qb/src/names.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

class BtreeTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    OpenModel(
        0, JNEWRW, [] { D1BINI("INIT"); }, 256 * 4096);
  }
  // Every entry of a tree in key order by stepping from the lowest key.
  static std::vector<std::pair<int32_t, int>> Walk(int root, int l = 1) {
    std::vector<std::pair<int32_t, int>> out;
    std::vector<int32_t> key(static_cast<size_t>(l), kBtreeLowest);
    int cnt = 0;
    for (;;) {
      std::vector<int32_t> next(static_cast<size_t>(l));
      int addr = 0, found = 0;
      D1BNXT(root, key, cnt, next, addr, found);
      if (!found) return out;
      out.emplace_back(next[0], cnt);
      key = next;
      if (out.size() > 100000) return out;
    }
  }
};

TEST_F(BtreeTest, TheTwentyThirdInsertionSplitsTheRoot) {
  int root = -1;
  D1BNEW(0, 1, root);
  ASSERT_GT(root, 0);
  int status = 0;
  for (int k = 1; k <= 22; ++k) {
    const int32_t key[1] = {10 * k};
    D1BPUT(root, key, 1000 + k, status);
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(D1BInfo(root).count, 22);
  EXPECT_EQ(D1BInfo(root).level, 1);
  const int32_t again[1] = {50};
  D1BPUT(root, again, 1, status);
  EXPECT_EQ(status, 0);
  const int32_t last[1] = {225};
  D1BPUT(root, last, 9, status);
  EXPECT_EQ(status, 1);
  const BtreeNodeInfo r = D1BInfo(root);
  EXPECT_EQ(r.level, 2);
  EXPECT_EQ(r.count, 2);
  const BtreeNodeInfo left = D1BInfo(r.leafNext);
  const BtreeNodeInfo right = D1BInfo(left.leafNext);
  EXPECT_EQ(left.count, 11);
  EXPECT_EQ(right.count, 12);
  EXPECT_EQ(right.leafNext, root);
  // The root's second entry is the right leaf's first key.
  int node = 0, pos = 0, found = 0;
  const int32_t probe[1] = {120};
  D1BSRC(root, probe, 0, node, pos, found);
  EXPECT_EQ(node, left.leafNext);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(Walk(root).size(), 23u);
  D1BFRE(root);
}

TEST_F(BtreeTest, EqualKeysGetCountersInInsertionOrder) {
  int root = -1;
  D1BNEW(1, 1, root);
  int status = 0;
  const int32_t small[1] = {1};
  const int32_t same[1] = {7};
  D1BPUT(root, same, 71, status);
  D1BPUT(root, small, 11, status);
  D1BPUT(root, same, 72, status);
  D1BPUT(root, same, 73, status);
  const auto walk = Walk(root);
  EXPECT_EQ(walk, (std::vector<std::pair<int32_t, int>>{{1, 1}, {7, 1}, {7, 2}, {7, 3}}));
  D1BDEL(root, same, 2, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Walk(root), (std::vector<std::pair<int32_t, int>>{{1, 1}, {7, 1}, {7, 3}}));
  D1BDEL(root, same, 2, status);
  EXPECT_EQ(status, 0);
}

TEST_F(BtreeTest, RandomInsertsAndDeletesMatchASetModel) {
  int root = -1;
  D1BNEW(0, 1, root);
  std::set<int32_t> model;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> keys(-3000, 3000);
  for (int step = 0; step < 10000; ++step) {
    const int32_t key[1] = {keys(random)};
    int status = 0;
    if (random() % 3 == 0) {
      D1BDEL(root, key, 0, status);
      EXPECT_EQ(status == -1, model.erase(key[0]) == 1) << step;
    } else {
      D1BPUT(root, key, key[0] + 100000, status);
      EXPECT_EQ(status == 1, model.insert(key[0]).second) << step;
    }
    if (step % 2500 == 2499 || step == 9999) {
      const auto walk = Walk(root);
      std::vector<int32_t> got;
      for (const auto& e : walk) got.push_back(e.first);
      EXPECT_EQ(got, std::vector<int32_t>(model.begin(), model.end())) << step;
    }
  }
  // Stepping from the largest entry finds nothing; the addresses came along.
  const int32_t top[1] = {*model.rbegin()};
  int cnt = 0, addr = 0, found = 0;
  std::vector<int32_t> out(1);
  D1BNXT(root, top, cnt, out, addr, found);
  EXPECT_EQ(found, 0);
  const int32_t below[1] = {*model.begin() - 1};
  D1BNXT(root, below, cnt, out, addr, found);
  EXPECT_EQ(found, -1);
  EXPECT_EQ(addr, *model.begin() + 100000);
  // Removing everything leaves the root with no entries; the walk is empty.
  for (int32_t k : std::vector<int32_t>(model.begin(), model.end())) {
    const int32_t key[1] = {k};
    int status = 0;
    D1BDEL(root, key, 0, status);
    EXPECT_EQ(status, -1);
  }
  EXPECT_TRUE(Walk(root).empty());
}

// Every node of a tree in the order of the all-nodes list: level, count, key
// length, type, the four list fields as places in that order, the stored
// key words and the addresses (child nodes as places).
std::vector<std::vector<int32_t>> Nodes(int root) {
  std::vector<int> order{root};
  for (int rec = D1BInfo(root).allNext; rec != root && rec > 0 && order.size() < 10000; rec = D1BInfo(rec).allNext) {
    order.push_back(rec);
  }
  auto place = [&](int rec) {
    const auto it = std::find(order.begin(), order.end(), rec);
    return it == order.end() ? -1000000 - rec : static_cast<int32_t>(it - order.begin());
  };
  int tab = 0, aky = 0, aad = 0, kind = 0, ierr = 0;
  QBGTID("D1BAKY", tab, aky, kind, ierr);
  QBGTID("D1BAAD", tab, aad, kind, ierr);
  std::vector<std::vector<int32_t>> out;
  for (const int rec : order) {
    const BtreeNodeInfo n = D1BInfo(rec);
    std::vector<int32_t> keys(static_cast<size_t>(kBtreeEntries * (n.keyLength + n.type))), addresses(kBtreeEntries);
    int nk = 0, na = 0;
    QBFIA2(JGET, tab, rec, aky, keys, static_cast<int>(keys.size()), nk, aad, addresses, kBtreeEntries, na);
    std::vector<int32_t> node{n.level,          n.count,           n.keyLength,       n.type, place(n.allPrev),
                              place(n.allNext), place(n.leafPrev), place(n.leafNext), nk,     na};
    node.insert(node.end(), keys.begin(), keys.end());
    for (const int32_t a : addresses) node.push_back(n.level > 1 ? place(a) : a);
    out.push_back(node);
  }
  return out;
}

std::vector<int32_t> Keys(int32_t from, int32_t to, int32_t step = 1) {
  std::vector<int32_t> out;
  for (int32_t k = from; k <= to; k += step) out.push_back(k);
  return out;
}

// A run put in one call (BtreePutMany, in a batch as the set module puts
// it) leaves the tree node for node, the node table's access count and the
// page clock as its keys put one by one in a batch leave them: runs of
// lengths about a node's entries and about the splits of the root on two
// and three levels, into empty trees and trees holding keys before the
// run, around it and after it, with repeated and smaller keys in the run.
TEST_F(BtreeTest, ARunPutInOneCallLeavesWhatItsKeysPutOneByOneLeave) {
  struct Case {
    const char* name;
    std::vector<int32_t> before, run;
  };
  auto cat = [](std::vector<std::vector<int32_t>> parts) {
    std::vector<int32_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  std::vector<Case> cases;
  for (const int32_t n : {1, 21, 22, 23, 33, 34, 35, 242, 243, 244, 3000}) {
    cases.push_back({"empty tree", {}, Keys(1, n)});
  }
  cases.push_back({"keys before, one leaf", {-30, -20, -10}, Keys(1, 60)});
  cases.push_back({"keys before, two levels", Keys(1, 300), Keys(301, 800, 2)});
  cases.push_back({"keys around, run inside the first leaf", Keys(0, 2000, 100), Keys(1, 99)});
  cases.push_back({"keys around, run past the last key", Keys(0, 2000, 100), Keys(1950, 2400)});
  cases.push_back({"keys after", Keys(1000, 1100), Keys(1, 500)});
  cases.push_back({"run starting at the last key", Keys(1, 22), Keys(22, 80)});
  cases.push_back({"ascending but for neighbours swapped now and then", {}, [] {
                     std::vector<int32_t> v = Keys(1, 600);
                     for (size_t i = 5; i + 1 < v.size(); i += 7 + i % 5) std::swap(v[i], v[i + 1]);
                     return v;
                   }()});
  cases.push_back({"repeated and smaller keys in the run", Keys(5, 15),
                   cat({Keys(1, 50), {50, 50}, Keys(51, 120), {30}, Keys(121, 400)})});
  // The tree, the accesses counted and the clock ticks that the run leaves,
  // put in one call or key by key, each in a model of its own made alike.
  struct Effects {
    std::vector<std::vector<int32_t>> nodes;
    int32_t accesses = 0, ticks = 0;
    int added = 0;
  };
  const auto put = [this](const Case& c, bool inOneCall) {
    TearDown();
    SetUp();
    int root = -1;
    D1BNEW(0, 1, root);
    int status = 0;
    for (const int32_t k : c.before) {
      const int32_t key[1] = {k};
      D1BPUT(root, key, 3, status);
    }
    int tab = 0, lev = 0, kind = 0, ierr = 0;
    QBGTID("D1BLEV", tab, lev, kind, ierr);
    Effects e;
    const int32_t accesses = qb::Rca(tab, qb::kStNAREC), clock = qb::W(qb::kTIMEC);
    {
      const BtreeBatch batch;
      if (inOneCall) {
        BtreePutMany(root, c.run, 7, e.added);
      } else {
        for (const int32_t k : c.run) {
          const int32_t key[1] = {k};
          D1BPUT(root, key, 7, status);
          e.added += status;
        }
      }
    }
    e.accesses = qb::Rca(tab, qb::kStNAREC) - accesses;
    e.ticks = qb::W(qb::kTIMEC) - clock;
    e.nodes = Nodes(root);
    return e;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.run.size()) + " keys");
    const Effects many = put(c, true), each = put(c, false);
    EXPECT_EQ(many.added, each.added);
    EXPECT_EQ(many.accesses, each.accesses);
    EXPECT_EQ(many.ticks, each.ticks);
    EXPECT_TRUE(many.nodes == each.nodes);
    EXPECT_GT(each.accesses, 0);
  }
}

TEST_F(BtreeTest, RemovingTheOnlyEntryKeepsTheRoot) {
  int root = -1;
  D1BNEW(0, 1, root);
  const int32_t key[1] = {5};
  int status = 0;
  D1BPUT(root, key, 1, status);
  D1BDEL(root, key, 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(D1BInfo(root).count, 0);
  D1BFRE(root);
}

}  // namespace
}  // namespace korvel::qbtest
