// Key index sorting: loads with the sorting off, sorting in work memory or
// by partitioning in place, the direction bits, and the in-memory sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "tests/qb/records_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

class KeySortTest : public RecordsTest {
 protected:
  int64_t AreaWords() const override { return frames_ * 4096; }
  void Reinit(int64_t frames) {
    frames_ = frames;
    QbResetForTests();
    QbSetMessageSink(&Capture);
    QBINIT(33, 4, 4, 8, 5, 6, 6, AreaWords());
  }
  void Open(int keyKind, int lafld, int msdir, int unit = 0) {
    if (unit > 0) {
      int mxdir = 2;
      int ierr = 0;
      QBDBFO(unit, JNEW, Path("sort.MOD"), mxdir, ierr);
      ASSERT_EQ(ierr, 0);
    }
    OpenModel(
        unit, JNEWRW,
        [&] {
          QBTAB(tab, "SRT", JINIT, "");
          QBFLD(key, "SRT.KEY", keyKind, keys, 100, lafld, keyKind == JCKEY ? 8 : JNONE, "");
        },
        msdir);
  }
  // Creates n records with random keys while the sorting is off.
  void Load(int n, int nw, int dir, uint32_t seed) {
    QBSORT(tab, key, dir, JSTOFF);
    std::mt19937 rng(seed);
    for (int i = 0; i < n; ++i) {
      int r = 0;
      int st = 0;
      QBRECN(tab, r, st);
      ASSERT_EQ(st, 0);
      std::vector<int32_t> w(static_cast<size_t>(nw));
      for (int32_t& x : w) x = static_cast<int32_t>(rng() % 1000) - 500;
      SetWords(tab, r, key, w);
    }
  }
  bool Sorted(int nw, int dir) {
    std::vector<std::vector<int32_t>> seen;
    for (int32_t r : IndexOrder(tab, key, dir)) {
      std::vector<int32_t> w = GetWords(tab, r, key, nw);
      if (dir == JREVER) std::reverse(w.begin(), w.end());
      seen.push_back(w);
    }
    return std::is_sorted(seen.begin(), seen.end());
  }
  int64_t frames_ = 2048;
  int tab = 0, key = 0, keys = 0;
};

TEST_F(KeySortTest, HundredThousandRandomKeysAreSortedWhenTheSortingIsSwitchedOn) {
  Reinit(2048);
  Open(JIKEY, JNONE, 1 << 24);
  Load(100000, 1, JNONE, 1);
  EXPECT_FALSE(Sorted(1, JFORWD));
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 0);
  QBSORT(tab, key, JNONE, JSTON);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 1);
  EXPECT_TRUE(Sorted(1, JFORWD));
  int ipos = 0;
  int iarec = 0;
  QBKIN1(tab, key, -500, ipos, iarec);
  EXPECT_EQ(ipos, 1);
}

TEST_F(KeySortTest, PartitioningInPlaceSortsWhenNoWorkAreaFits) {
  // Keys of 30 words (more than the 24 a fixed pivot buffer would hold) in a
  // page area of 24 frames: the work area for the whole index does not fit.
  Reinit(24);
  Open(JIAKY, 30, 64 * 4096, 13);  // on a file, so that pages can be replaced
  Load(3000, 30, JNONE, 2);
  EXPECT_FALSE(Sorted(30, JFORWD));
  QBSORT(tab, key, JNONE, JSTON);
  EXPECT_TRUE(Sorted(30, JFORWD));
  int n = 0;
  QBNREC(tab, n);
  EXPECT_EQ(n, 3000);
  EXPECT_EQ(IndexOrder(tab, key).size(), 3000u);
}

TEST_F(KeySortTest, DirectionsOfATwoWayKeyAreSwitchedSeparately) {
  Reinit(64);
  Open(JIAK2, 3, 64 * 4096);
  QBSORT(tab, key, JREVER, JSTOFF);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 1);
  Load(500, 3, JFORWD, 3);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 0);
  QBSORT(tab, key, JFORWD, JSTON);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 1);
  EXPECT_TRUE(Sorted(3, JFORWD));
  EXPECT_FALSE(Sorted(3, JREVER));
  QBSORT(tab, key, JREVER, JSTON);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 3);
  EXPECT_TRUE(Sorted(3, JREVER));
  // Sorted already: nothing changes.
  const std::vector<int32_t> before = IndexOrder(tab, key);
  QBSORT(tab, key, JFORWD, JSTON);
  EXPECT_EQ(IndexOrder(tab, key), before);
}

// The bulk road: records made inside QbCreateMany come out in key order
// with only the directions that were kept sorted before sorted again, and
// the index keeps itself sorted for records made afterwards.
TEST_F(KeySortTest, CreateManySortsOnceAndRestoresTheDirectionsThatWereOn) {
  Reinit(64);
  Open(JIAK2, 3, 256 * 4096, 14);  // on a file: more index and record pages than frames
  QBSORT(tab, key, JREVER, JSTOFF);
  std::mt19937 rng(16);
  int made = 0;
  int maskInside = -1;
  QbCreateMany(tab, [&] {
    maskInside = qb::Rca(keys, qb::kStISKEY);
    for (int i = 0; i < 20000; ++i) {
      int r = 0;
      int st = 0;
      QBRECN(tab, r, st);
      ASSERT_EQ(st, 0);
      std::vector<int32_t> w(3);
      for (int32_t& x : w) x = static_cast<int32_t>(rng() % 100) - 50;
      SetWords(tab, r, key, w);
      ++made;
    }
  });
  EXPECT_EQ(maskInside, 0);
  EXPECT_EQ(made, 20000);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 1);
  EXPECT_TRUE(Sorted(3, JFORWD));
  EXPECT_FALSE(Sorted(3, JREVER));
  int r = 0;
  int st = 0;
  QBRECN(tab, r, st);
  SetWords(tab, r, key, {-100, 0, 0});
  EXPECT_EQ(IndexOrder(tab, key).front(), r);
  EXPECT_TRUE(Sorted(3, JFORWD));
  // A table without key fields and a table number out of range just run.
  int calls = 0;
  QbCreateMany(0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(qb::Rca(keys, qb::kStISKEY), 1);
}

// A large load takes its index blocks between its records; afterwards the
// blocks of both directions lie on pages of their own, in position order,
// with the same entries, and the model saves and reopens with them.
TEST_F(KeySortTest, CreateManyGathersTheIndexBlocksOfALargeLoad) {
  Reinit(64);
  Open(JIAK2, 2, 256 * 4096, 15);
  std::mt19937 rng(17);
  QbCreateMany(tab, [&] {
    for (int i = 0; i < 6000; ++i) {
      int r = 0;
      int st = 0;
      QBRECN(tab, r, st);
      ASSERT_EQ(st, 0);
      SetWords(tab, r, key, {static_cast<int32_t>(rng() % 500), static_cast<int32_t>(rng() % 500)});
    }
  });
  ASSERT_TRUE(Sorted(2, JFORWD));
  ASSERT_TRUE(Sorted(2, JREVER));
  // The leaves: 60 a direction, 106 words each, 38 to a page.
  for (int dir : {JFORWD, JREVER}) {
    std::vector<int64_t> pages;
    int32_t previous = 0;
    for (int pos = 1; pos <= 6000; pos += 100) {
      int first = 0, last = 0, block = -1;
      int64_t base = 0;
      QBIKYP(key, dir, pos, first, last, base, block);
      EXPECT_GT(block, previous) << pos;  // taken in position order
      previous = block;
      pages.push_back(block / 8 / 4096);
    }
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    EXPECT_LE(pages.size(), 3u) << dir;
  }
  const std::vector<int32_t> forward = IndexOrder(tab, key, JFORWD);
  const std::vector<int32_t> reverse = IndexOrder(tab, key, JREVER);
  int n = 0;
  QBNREC(keys, n);
  EXPECT_EQ(n, 2 * (60 + 1));  // leaves and a root for each direction
  int ierr = 0;
  QBDBFS(15, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int mxdir = 0;
  QBDBFO(15, JOLD, Path("sort.MOD"), mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(15, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(IndexOrder(tab, key, JFORWD), forward);
  EXPECT_EQ(IndexOrder(tab, key, JREVER), reverse);
  // The index keeps working: a change and a deletion.
  SetWords(tab, forward.back(), key, {-1, -1});
  EXPECT_EQ(IndexOrder(tab, key, JFORWD).front(), forward.back());
  QBRECD(tab, forward.back());
  EXPECT_TRUE(Sorted(2, JFORWD));
  EXPECT_TRUE(Sorted(2, JREVER));
}

TEST(KeySortMemoryTest, InMemorySortsOrderEveryLengthAroundTheInsertionLimit) {
  std::mt19937 rng(4);
  for (int nw : {1, 2, 30}) {
    for (int n : {0, 1, 2, 15, 16, 17, 18, 100, 1000}) {
      std::vector<int32_t> keys(static_cast<size_t>(n * nw));
      for (int32_t& k : keys) k = static_cast<int32_t>(rng() % 7) - 3;  // many equal keys
      std::vector<int32_t> idx(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) idx[k] = k * nw + 1;
      if (nw == 1) {
        QBIQS1(n, keys, idx);
      } else {
        QBIQSN(n, nw, keys, idx);
      }
      std::vector<std::vector<int32_t>> got;
      for (int32_t s : idx) got.emplace_back(keys.begin() + (s - 1), keys.begin() + (s - 1 + nw));
      EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << nw << " " << n;
      std::vector<int32_t> sortedIdx = idx;
      std::sort(sortedIdx.begin(), sortedIdx.end());
      for (int k = 0; k < n; ++k) ASSERT_EQ(sortedIdx[k], k * nw + 1);  // a permutation
    }
  }
}

// Distinct keys of one to five words, from the whole range of the words,
// come out in their order word by word as signed integers.
TEST(KeySortMemoryTest, InMemorySortsOrderDistinctKeysAsSignedWords) {
  std::mt19937 rng(11);
  const std::vector<int32_t> edges{INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (int nw : {1, 2, 3, 4, 5}) {
    for (int n : {2, 7, 17, 300}) {
      std::vector<std::vector<int32_t>> distinct;
      while (static_cast<int>(distinct.size()) < n) {
        std::vector<int32_t> key(static_cast<size_t>(nw));
        for (int32_t& w : key) w = rng() % 3 == 0 ? edges[rng() % edges.size()] : static_cast<int32_t>(rng());
        if (std::find(distinct.begin(), distinct.end(), key) == distinct.end()) distinct.push_back(key);
      }
      std::vector<int32_t> keys;
      for (const std::vector<int32_t>& key : distinct) keys.insert(keys.end(), key.begin(), key.end());
      std::vector<int32_t> idx(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) idx[k] = k * nw + 1;
      QBIQSN(n, nw, keys, idx);
      std::vector<std::vector<int32_t>> got;
      for (int32_t s : idx) got.emplace_back(keys.begin() + (s - 1), keys.begin() + (s - 1 + nw));
      std::sort(distinct.begin(), distinct.end());
      EXPECT_EQ(got, distinct) << nw << " " << n;
    }
  }
}

}  // namespace
}  // namespace korvel::qbtest
