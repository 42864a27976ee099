// Key indexes and lookups: searches at the edges, equal keys, text and
// array orders, the tree shrinking on removal, and the finder by name.
#include <gtest/gtest.h>

#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

struct Keys {
  int tab = 0, txt = 0, num = 0, arr = 0;
  int txtKeys = 0, numKeys = 0, arrKeys = 0;
};

class KeyIndexTest : public RecordsTest {
 protected:
  void Open(int block) {
    OpenModel(0, JNEWRW, [&] {
      QBTAB(k.tab, "KEY", JINIT, "");
      QBFLD(k.txt, "KEY.TXT", JCKEY, k.txtKeys, block, JNONE, 6, "");
      QBFLD(k.num, "KEY.NUM", JIKEY, k.numKeys, block, JNONE, JNONE, "");
      QBFLD(k.arr, "KEY.ARR", JIAK2, k.arrKeys, block, 2, JNONE, "");
    });
  }
  int New() {
    int r = JNOADR;
    int st = 0;
    QBRECN(k.tab, r, st);
    EXPECT_EQ(st, 0);
    return r;
  }
  Keys k;
};

TEST_F(KeyIndexTest, SearchesOfEmptyAndFullIndexes) {
  Open(4);
  struct Case {
    int mode, key, ipos, found;  // found: 0 none, else the record number 1..3
  };
  int ipos = -5;
  int iarec = 0;
  QBKIN1(k.tab, k.num, 7, ipos, iarec);
  EXPECT_EQ(ipos, 1);
  EXPECT_EQ(iarec, JNOADR);
  const std::array<int32_t, 1> seven{7};
  for (int mode : {1, 2, 3}) {
    QBIFND(mode, k.tab, k.num, JFORWD, 0, 1, seven, iarec, ipos);
    EXPECT_EQ(ipos, mode == 3 ? 0 : 1);
    EXPECT_EQ(iarec, JNOADR);
  }
  // Keys 5, 5, 5, 9 in creation order.
  std::vector<int> r;
  for (int v : {5, 5, 5, 9}) {
    r.push_back(New());
    SetInt(k.tab, r.back(), k.num, v);
  }
  const Case cases[] = {
      {1, 5, 1, 1}, {2, 5, 3, 3}, {1, 4, 1, 0}, {2, 4, 1, 0}, {1, 10, 5, 0}, {2, 10, 5, 0}, {1, 6, 4, 0},
      {2, 6, 4, 0}, {2, 9, 4, 4},
  };
  for (const Case& c : cases) {
    const std::array<int32_t, 1> key{c.key};
    iarec = JNOADR;
    QBIFND(c.mode, k.tab, k.num, JFORWD, 4, 1, key, iarec, ipos);
    EXPECT_EQ(ipos, c.ipos) << c.mode << " " << c.key;
    EXPECT_EQ(iarec, c.found == 0 ? JNOADR : r[c.found - 1]) << c.mode << " " << c.key;
  }
  // Mode 3 finds a given record among equal keys, or reports 0.
  iarec = r[1];
  QBIFND(3, k.tab, k.num, JFORWD, 4, 1, std::array<int32_t, 1>{5}, iarec, ipos);
  EXPECT_EQ(ipos, 2);
  iarec = r[3];
  QBIFND(3, k.tab, k.num, JFORWD, 4, 1, std::array<int32_t, 1>{5}, iarec, ipos);
  EXPECT_EQ(ipos, 0);
  EXPECT_EQ(iarec, JNOADR);
}

TEST_F(KeyIndexTest, TextAndArrayKeysOrderWordByWord) {
  Open(3);
  struct Case {
    std::string text;
    std::vector<int32_t> arr;
    int32_t num;
  };
  const Case cases[] = {
      {"abc", {1, 9}, 0}, {"ABC", {2, 1}, -1}, {"AB", {1, 2}, 3}, {"ABC   ", {-5, 100}, 2}, {"B", {1, 3}, 1},
  };
  std::vector<int> r;
  for (const Case& c : cases) {
    r.push_back(New());
    SetText(k.tab, r.back(), k.txt, c.text);
    SetWords(k.tab, r.back(), k.arr, c.arr);
    SetInt(k.tab, r.back(), k.num, c.num);
  }
  // Upper case before lower case; a prefix before its extension; trailing
  // blanks do not count (equal keys keep the later one after).
  EXPECT_EQ(IndexOrder(k.tab, k.txt), (std::vector<int32_t>{r[2], r[1], r[3], r[4], r[0]}));
  EXPECT_EQ(IndexOrder(k.tab, k.num), (std::vector<int32_t>{r[1], r[0], r[4], r[3], r[2]}));
  EXPECT_EQ(IndexOrder(k.tab, k.arr, JFORWD), (std::vector<int32_t>{r[3], r[2], r[4], r[0], r[1]}));
  EXPECT_EQ(IndexOrder(k.tab, k.arr, JREVER), (std::vector<int32_t>{r[1], r[2], r[4], r[0], r[3]}));
  int ipos = 0;
  int iarec = 0;
  QBKCH1(k.tab, k.txt, "ABC   ", ipos, iarec);
  EXPECT_EQ(iarec, r[1]);
  EXPECT_EQ(ipos, 2);
  QBKIA1(k.tab, k.arr, JREVER, std::vector<int32_t>{1, 9}, 2, ipos, iarec);
  EXPECT_EQ(iarec, r[0]);
  EXPECT_EQ(ipos, 4);
}

TEST_F(KeyIndexTest, RemovalShrinksTheTreeOnlyWhenTheRestFitsOneLevelLess) {
  Open(2);
  struct Case {
    int records;     // before the removal
    int removed;     // record number removed (1-based creation order)
    int levelsBefore, levelsAfter, blocksAfter;
  };
  // b = 2: 3 records need 2 levels (root and two leaves); 2 records 1 level.
  const Case cases[] = {{3, 3, 2, 1, 1}, {3, 1, 2, 1, 1}, {2, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {5, 2, 3, 2, 3}};
  for (const Case& c : cases) {
    std::vector<int> r;
    for (int i = 0; i < c.records; ++i) {
      r.push_back(New());
      SetInt(k.tab, r.back(), k.num, 10 * (i + 1));
    }
    EXPECT_EQ(qb::Rca(k.numKeys, qb::kStNLEVL), c.levelsBefore) << c.records;
    QBRECD(k.tab, r[c.removed - 1]);
    EXPECT_EQ(qb::Rca(k.numKeys, qb::kStNLEVL), c.levelsAfter) << c.records << " " << c.removed;
    int n = 0;
    EXPECT_EQ(QBNREC(k.numKeys, n), c.blocksAfter) << c.records << " " << c.removed;
    for (int i = 0; i < c.records; ++i) {
      if (i == c.removed - 1) continue;
      int ipos = 0;
      int iarec = 0;
      QBKIN1(k.tab, k.num, 10 * (i + 1), ipos, iarec);
      EXPECT_EQ(iarec, r[i]);
    }
    for (int i = 0; i < c.records; ++i) {
      if (i != c.removed - 1) QBRECD(k.tab, r[i]);
    }
    EXPECT_EQ(qb::Rca(k.numKeys, qb::kStNLEVL), 0);
    EXPECT_EQ(QBNREC(k.numKeys, n), 0);
    EXPECT_EQ(qb::Rca(k.numKeys, qb::kStIATBL), JNOADR);
  }
}

TEST_F(KeyIndexTest, FinderByNameTellsTheThreeOutcomes) {
  Open(4);
  const int a = New();
  SetInt(k.tab, a, k.num, 42);
  SetText(k.tab, a, k.txt, "ALPHA");
  SetWords(k.tab, a, k.arr, {3, 4});
  struct Case {
    std::string name;
    int nkey;
    std::vector<int32_t> ikey;
    std::string ckey;
    int ierr;
  };
  const Case cases[] = {
      {"KEY.NUM", 1, {42}, "", 0},       {"KEY.NUM", 1, {41}, "", 1},
      {"KEY.TXT", 0, {}, "ALPHA ", 0},   {"KEY.TXT", 0, {}, "ALPHB ", 1},
      {"KEY.ARR", 2, {3, 4}, "FORWARD", 0}, {"KEY.ARR", 2, {3, 4}, "REVERSE", 0},
      {"KEY.XYZ", 1, {42}, "", 2},
  };
  for (const Case& c : cases) {
    int ierr = -9;
    const int r = QBFNDK(c.name, c.nkey, c.ikey, c.ckey, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.name << " " << c.ckey;
    EXPECT_EQ(r, c.ierr == 0 ? a : JNOADR) << c.name;
  }
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        int ierr = 0;
        QBFNDK("KEY.ARR", 2, std::vector<int32_t>{3, 4}, "SIDEWAYS", ierr);
      },
      ::testing::ExitedWithCode(1), "Illegal value of JKSIGN =       -2");
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        int ipos = 0;
        int iarec = 0;
        QBKCH1(k.tab, k.txt, "ALP", ipos, iarec);
      },
      ::testing::ExitedWithCode(1), "Length of used character KEY variable =        3");
}

}  // namespace
}  // namespace korvel::qbtest
