// A model of many records: random creation, key changes and deletions must
// keep every index sorted, the space accounted for block by block, and all
// data intact through a save and a reopen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

struct Ids {
  int tab = 0, nam = 0, num = 0, val = 0, namKeys = 0, numKeys = 0;
};

void Define(Ids& ids) {
  QBTAB(ids.tab, "PNT", JINIT, "points");
  QBFLD(ids.nam, "PNT.NAM", JCKEY, ids.namKeys, 50, JNONE, 10, "name");
  QBFLD(ids.num, "PNT.NUM", JIKEY, ids.numKeys, 50, JNONE, JNONE, "number");
  int none = JNONE;
  QBFLD(ids.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
}

struct Point {
  std::string name;
  int32_t num;
};

class ModelTest : public RecordsTest {
 protected:
  // Free blocks walked from the list head: count, words, and whether two
  // of them touch inside one page (a merge that was missed).
  void CheckSpace() {
    const int32_t head = qb::Dir(qb::kDcIADEL);
    std::vector<std::pair<int64_t, int64_t>> blocks;
    int64_t words = 0;
    for (int32_t a = head; a != JNOADR;) {
      const int64_t p = qb::Locate(a);
      ASSERT_EQ(qb::W(p), -a);
      const int32_t len = qb::W(p + 4);
      ASSERT_EQ(qb::W(p + len - 1), -a);
      blocks.emplace_back(qb::WordOf(a), len);
      words += len;
      a = qb::W(p + 2);
      if (a == head) break;
      ASSERT_LE(blocks.size(), 1000000u);
    }
    EXPECT_EQ(static_cast<int64_t>(blocks.size()), qb::Dir(qb::kDcNDDIR));
    EXPECT_EQ(words, qb::Dir(qb::kDcSDDIR));
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); ++i) {
      const int64_t end = blocks[i - 1].first + blocks[i - 1].second;
      const bool samePage = end / 4096 == blocks[i].first / 4096 && end % 4096 != 0;
      EXPECT_FALSE(end == blocks[i].first && samePage) << "unmerged neighbours at word " << end;
    }
    // Every word below the high-water mark is in a record block or a free
    // block.
    int64_t used = words;
    for (int t = 1; t <= qb::Dir(qb::kDcMXTAB); ++t) used += qb::Rca(t, qb::kStSZREC);
    EXPECT_EQ(used, qb::Dir(qb::kDcSZDIR));
  }

  void CheckIndexes(const Ids& ids, const std::map<int32_t, Point>& live) {
    int n = 0;
    ASSERT_EQ(QBNREC(ids.tab, n), static_cast<int>(live.size()));
    std::vector<std::string> names;
    std::vector<int32_t> nums;
    for (const auto& [addr, p] : live) {
      names.push_back(p.name);
      nums.push_back(p.num);
    }
    std::sort(names.begin(), names.end());
    std::sort(nums.begin(), nums.end());
    std::vector<std::string> byIndex;
    for (int32_t r : IndexOrder(ids.tab, ids.nam)) {
      ASSERT_TRUE(live.count(r)) << r;
      byIndex.push_back(live.at(r).name);
    }
    EXPECT_EQ(byIndex, names);
    std::vector<int32_t> numIndex;
    for (int32_t r : IndexOrder(ids.tab, ids.num)) numIndex.push_back(live.at(r).num);
    EXPECT_EQ(numIndex, nums);
  }

  void CheckData(const Ids& ids, const std::map<int32_t, Point>& live) {
    for (const auto& [addr, p] : live) {
      int ipos = 0;
      int found = JNOADR;
      QBKCH1(ids.tab, ids.nam, p.name, ipos, found);
      ASSERT_NE(found, JNOADR) << p.name;
      EXPECT_EQ(GetInt(ids.tab, found, ids.num), live.at(found).num);
      EXPECT_EQ(GetInt(ids.tab, addr, ids.val), addr / 8);
      QBKIN1(ids.tab, ids.num, p.num, ipos, found);
      ASSERT_NE(found, JNOADR);
      EXPECT_EQ(GetInt(ids.tab, found, ids.num), p.num);
    }
  }
};

TEST_F(ModelTest, RandomKeysChangesAndDeletionsSurviveSaveAndReopen) {
  const std::string file = Path("model.MOD");
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(11, JNEW, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids ids;
  OpenModel(11, JNEWRW, [&] { Define(ids); }, 512 * 4096);

  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> pick(0, 999999);
  std::map<int32_t, Point> live;
  std::vector<int32_t> order;
  for (int i = 0; i < 10000; ++i) {
    int r = JNOADR;
    int st = 0;
    QBRECN(ids.tab, r, st);
    ASSERT_EQ(st, 0);
    char name[16];
    std::snprintf(name, sizeof name, "P%09d", pick(rng) % 5000);  // duplicates on purpose
    Point p{name, pick(rng) - 500000};
    SetText(ids.tab, r, ids.nam, p.name);
    SetInt(ids.tab, r, ids.num, p.num);
    SetInt(ids.tab, r, ids.val, r / 8);
    live[r] = p;
    order.push_back(r);
  }
  for (int i = 0; i < 3000; ++i) {
    const int32_t r = order[pick(rng) % order.size()];
    char name[16];
    std::snprintf(name, sizeof name, "Q%09d", pick(rng));
    live[r].name = name;
    live[r].num = pick(rng);
    SetText(ids.tab, r, ids.nam, live[r].name);
    SetInt(ids.tab, r, ids.num, live[r].num);
  }
  std::shuffle(order.begin(), order.end(), rng);
  for (int i = 0; i < 5000; ++i) {
    QBRECD(ids.tab, order[i]);
    live.erase(order[i]);
    EXPECT_FALSE(QBRECX(order[i], ids.tab));
  }
  CheckIndexes(ids, live);
  CheckSpace();
  std::vector<int32_t> chain = ChainOrder(ids.tab);
  EXPECT_EQ(chain.size(), live.size());

  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  QbResetPageArea();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids again;
  OpenModel(11, JOLDRW, [&] { Define(again); });
  EXPECT_EQ(again.tab, ids.tab);
  CheckIndexes(again, live);
  CheckData(again, live);
  CheckSpace();
  EXPECT_EQ(ChainOrder(again.tab), chain);
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace korvel::qbtest
