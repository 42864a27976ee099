// Key indexes and lookups: searches at the edges, equal keys, text and
// array orders, the tree shrinking on removal, and the finder by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
      {1, 5, 1, 1},  {2, 5, 3, 3}, {1, 4, 1, 0}, {2, 4, 1, 0}, {1, 10, 5, 0},
      {2, 10, 5, 0}, {1, 6, 4, 0}, {2, 6, 4, 0}, {2, 9, 4, 4},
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

// Field 1 is an integer key in one directory and, in the other, a text key
// of two words after another field, in a table and with a key table of
// other numbers; with both open, records are made in each in turn.
TEST_F(RecordsTest, AFieldNumberKeyedInTwoOpenDirectoriesKeepsEachDirectorysIndex) {
  struct Directory {
    int iddir, kind, lsfld;
    bool after;  // another table and field come first
    int tab = 0, fld = 1, keys = 0;
  };
  Directory dirs[] = {{1, JIKEY, JNONE, false}, {2, JCKEY, 8, true}};
  for (Directory& d : dirs) {
    Chars<80> text("Keys");
    int mxtab = 8, mxfld = 8, msdir = 16 * 4096, ierr = 0;
    QBDIRO(0, d.iddir, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    int none = JNONE;
    if (d.after) {
      int other = 0;
      QBTAB(other, "OTHER", JINIT, "");
    }
    QBTAB(d.tab, "KEYS", JINIT, "");
    if (d.after) {
      int pad = 2;
      QBFLD(pad, "KEYS.PAD", JDVAR, none, JNONE, JNONE, JNONE, "");
    }
    QBFLD(d.fld, "KEYS.KEY", d.kind, d.keys, 4, JNONE, d.lsfld, "");
    ASSERT_EQ(d.fld, 1);
  }
  ASSERT_NE(dirs[0].tab, dirs[1].tab);
  ASSERT_NE(dirs[0].keys, dirs[1].keys);
  const auto key = [](const Directory& d, int i) {
    std::vector<int32_t> w(d.kind == JIKEY ? 1 : 2);
    if (d.kind == JIKEY) {
      w[0] = 10 - i;
    } else {
      qb::PackText(w, "NAME" + std::to_string(5 - i));
    }
    return w;
  };
  constexpr int kRecords = 6;
  for (int i = 0; i < kRecords; ++i) {
    for (const Directory& d : dirs) {
      int ierr = 0;
      QBDIRC(0, d.iddir, ierr);
      ASSERT_EQ(ierr, 0);
      int r = JNOADR;
      int st = 0;
      QBRECN(d.tab, r, st);
      ASSERT_EQ(st, 0);
      SetWords(d.tab, r, d.fld, key(d, i));
    }
  }
  // Made in falling order, the keys stand in rising order in each index.
  for (const Directory& d : dirs) {
    int ierr = 0;
    QBDIRC(0, d.iddir, ierr);
    for (int i = 0; i < kRecords; ++i) {
      const std::vector<int32_t> w = key(d, i);
      int iarec = JNOADR;
      int ipos = 0;
      QBIFND(1, d.tab, d.fld, JFORWD, kRecords, static_cast<int>(w.size()), w, iarec, ipos);
      EXPECT_EQ(ipos, kRecords - i) << d.iddir << " " << i;
      EXPECT_NE(iarec, JNOADR) << d.iddir << " " << i;
    }
  }
}

// New records take the first key values and the last places of every
// direction, across leaves and levels, while another table and key field
// are defined between them and a first key value is changed.
TEST_F(KeyIndexTest, NewRecordsTakeTheLastPlacesWhileDefinitionsChangeBetweenThem) {
  Open(4);
  std::vector<int32_t> made;
  // COUNT new records, the integer key of the first of them FIRST.
  const auto make = [&](int count, int32_t first) {
    for (int i = 0; i < count; ++i) {
      made.push_back(New());
      const int32_t r = made.back();
      EXPECT_EQ(GetInt(k.tab, r, k.num), first + i) << made.size();
      EXPECT_EQ(GetWords(k.tab, r, k.txt, 2), (std::vector<int32_t>{0x7E7E7E7E, 0x7E7E7E7E})) << made.size();
      EXPECT_EQ(GetWords(k.tab, r, k.arr, 2), (std::vector<int32_t>{JMXINT, JMXINT})) << made.size();
    }
  };
  make(13, 1);
  int other = 0, otherKey = 0, otherKeys = 0;
  QBTAB(other, "OTHER", JINIT, "");
  QBFLD(otherKey, "OTHER.KEY", JIKEY, otherKeys, 4, JNONE, JNONE, "");
  make(9, 14);
  // A record of the other table, then a changed key of the last record:
  // the next records' first keys follow it.
  int r = JNOADR;
  int st = 0;
  QBRECN(other, r, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(GetInt(other, r, otherKey), 1);
  SetInt(k.tab, made.back(), k.num, 40);
  make(20, 41);
  EXPECT_EQ(IndexOrder(k.tab, k.num), ChainOrder(k.tab));
  EXPECT_EQ(IndexOrder(k.tab, k.txt), ChainOrder(k.tab));
  EXPECT_EQ(IndexOrder(k.tab, k.arr, JFORWD), ChainOrder(k.tab));
  EXPECT_EQ(IndexOrder(k.tab, k.arr, JREVER), ChainOrder(k.tab));
  EXPECT_EQ(IndexOrder(other, otherKey), (std::vector<int32_t>{r}));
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
    int records;  // before the removal
    int removed;  // record number removed (1-based creation order)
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

// Lookups repeated on a large index that does not change are answered from
// a copy of its keys: the answers stay those of the index itself, for keys
// present once, several times and not at all, in both directions, and stay
// so after a key change and a deletion.
TEST_F(KeyIndexTest, RepeatedLookupsGiveTheAnswersOfTheIndex) {
  Open(50);
  std::vector<int> recs;
  for (int i = 0; i < 3000; ++i) {
    recs.push_back(New());
    SetInt(k.tab, recs.back(), k.num, (i * 7919) % 2000);  // 1,000 keys twice
    SetWords(k.tab, recs.back(), k.arr, {i % 3, (i * 31) % 1000});
    SetText(k.tab, recs.back(), k.txt, "T" + std::to_string((i * 13) % 2500));
  }
  // What a search of the index gives, worked out from its order.
  const auto expect = [&](int mode, int field, int dir, const std::vector<int32_t>& key) {
    const std::vector<int32_t> order = IndexOrder(k.tab, field, dir);
    const int nw = static_cast<int>(key.size());
    int lt = 0;
    int le = 0;
    for (int32_t r : order) {
      std::vector<int32_t> w = GetWords(k.tab, r, field, nw);
      std::vector<int32_t> want = key;
      if (dir == JREVER) {
        std::reverse(w.begin(), w.end());
        std::reverse(want.begin(), want.end());
      }
      lt += w < want;
      le += w <= want;
    }
    const bool found = le > lt;
    if (mode == 1) return std::pair<int, int32_t>{lt + 1, found ? order[lt] : JNOADR};
    return std::pair<int, int32_t>{found ? le : lt + 1, found ? order[le - 1] : JNOADR};
  };
  const auto check = [&](const char* when) {
    for (int round = 0; round < 2; ++round) {  // the first round makes the copies
      for (int v = -1; v <= 2001; v += round == 0 ? 1 : 37) {
        for (int mode : {1, 2}) {
          const std::vector<int32_t> key{v};
          int ipos = 0;
          int iarec = 0;
          QBIFND(mode, k.tab, k.num, JFORWD, static_cast<int>(recs.size()), 1, key, iarec, ipos);
          if (round == 1) {
            EXPECT_EQ(std::make_pair(ipos, iarec), expect(mode, k.num, JFORWD, key)) << when << " " << v;
          }
          const std::vector<int32_t> pair{v % 3, v % 1000};
          QBIFND(mode, k.tab, k.arr, JREVER, static_cast<int>(recs.size()), 2, pair, iarec, ipos);
          if (round == 1) {
            EXPECT_EQ(std::make_pair(ipos, iarec), expect(mode, k.arr, JREVER, pair)) << when << " " << v;
          }
        }
        int ipos = 0;
        int iarec = 0;
        std::string text = "T" + std::to_string(v);
        text.resize(6, ' ');
        QBKCH1(k.tab, k.txt, text, ipos, iarec);
        if (round == 1) {
          std::vector<int32_t> w(2);
          qb::PackText(w, text);
          EXPECT_EQ(std::make_pair(ipos, iarec), expect(1, k.txt, JFORWD, w)) << when << " " << text;
        }
      }
    }
  };
  check("loaded");
  SetInt(k.tab, recs[10], k.num, 5);        // joins the two records of key 5
  SetInt(k.tab, recs[20], k.num, 1999999);  // leaves its key with one record
  SetText(k.tab, recs[30], k.txt, "T7");
  check("changed");
  QBRECD(k.tab, recs[40]);
  recs.erase(recs.begin() + 40);
  check("deleted");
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
      {"KEY.NUM", 1, {42}, "", 0},     {"KEY.NUM", 1, {41}, "", 1},          {"KEY.TXT", 0, {}, "ALPHA ", 0},
      {"KEY.TXT", 0, {}, "ALPHB ", 1}, {"KEY.ARR", 2, {3, 4}, "FORWARD", 0}, {"KEY.ARR", 2, {3, 4}, "REVERSE", 0},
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
