// B-trees in node records: splits, equal keys with counters, removal and
// stepping, against a std::set model.
#include <random>
#include <set>

#include "qb/src/btree.h"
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
