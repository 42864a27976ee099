// A model of many records: random creation, key changes and deletions must
// keep every index sorted, the space accounted for block by block, and all
// data intact through a save and a reopen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/rawfile.h"
#include "qb/src/keycache.h"
#include "qb/src/pagefile.h"
#include "tests/qb/records_fixture.h"
#include "tests/support/qb_reset.h"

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
  OpenModel(
      11, JNEWRW, [&] { Define(ids); }, 512 * 4096);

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

// Pages the directory grows by go to the file once each, at the save, and
// read back whole.
TEST_F(ModelTest, NewPagesAreWrittenOnce) {
  const std::string file = Path("grow.MOD");
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(11, JNEW, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids ids;
  OpenModel(
      11, JNEWRW, [&] { Define(ids); }, 512 * 4096);
  const int64_t pagesBefore = (qb::Dir(qb::kDcSZDIR) + 4095) / 4096;
  const int64_t writesBefore = PageFileWriteCount();
  std::map<int32_t, Point> live;
  for (int i = 0; i < 6000; ++i) {
    int r = JNOADR;
    int st = 0;
    QBRECN(ids.tab, r, st);
    ASSERT_EQ(st, 0);
    char name[16];
    std::snprintf(name, sizeof name, "G%09d", (i * 7919) % 6000);
    live[r] = Point{name, 6000 - i};
    SetText(ids.tab, r, ids.nam, live[r].name);
    SetInt(ids.tab, r, ids.num, live[r].num);
    SetInt(ids.tab, r, ids.val, r / 8);
  }
  const int64_t grown = qb::Dir(qb::kDcSZDIR) / 4096 - pagesBefore;
  ASSERT_GE(grown, 16);
  EXPECT_EQ(PageFileWriteCount(), writesBefore);  // nothing yet: the page area holds them
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // The grown pages once each, plus a few for the first page, the control
  // block, the file header and the journal copies of those that were on
  // the file already; a zero write ahead of each new page would double it.
  const int64_t writes = PageFileWriteCount() - writesBefore;
  EXPECT_GE(writes, grown);
  EXPECT_LT(writes, 2 * grown) << grown;
  QbResetPageArea();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids again;
  OpenModel(11, JOLDRW, [&] { Define(again); });
  CheckIndexes(again, live);
  CheckData(again, live);
  CheckSpace();
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

// 10^5 random creations, key changes and deletions; after every 1,000 the
// two indexes must hold exactly the (key, record) pairs of a std::multimap
// kept alongside, in key order, and lookups must land on an equal key; the
// same after a save and a reopen. Small index blocks give trees of several
// levels, and the small page area makes pages go out and come back.
class RandomModelTest : public ModelTest {
 protected:
  using Names = std::multimap<std::string, int32_t>;
  using Nums = std::multimap<int32_t, int32_t>;

  // The (key, record) pairs of an index in position order must ascend in
  // key and be the pairs of `model`.
  template <typename Key, typename KeyOf>
  void CheckAgainst(const std::multimap<Key, int32_t>& model, const std::vector<int32_t>& index, KeyOf keyOf, int op) {
    ASSERT_EQ(index.size(), model.size()) << "after operation " << op;
    std::vector<std::pair<Key, int32_t>> got;
    got.reserve(index.size());
    for (int32_t r : index) {
      got.emplace_back(keyOf(r), r);
      if (got.size() >= 2) {
        ASSERT_LE(got[got.size() - 2].first, got.back().first) << "index out of order after operation " << op;
      }
    }
    std::vector<std::pair<Key, int32_t>> want(model.begin(), model.end());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got, want) << "after operation " << op;
  }

  void CheckAll(const Ids& ids, const Names& names, const Nums& nums, std::mt19937& rng, int op) {
    int n = 0;
    ASSERT_EQ(QBNREC(ids.tab, n), static_cast<int>(names.size()));
    CheckAgainst(
        names, IndexOrder(ids.tab, ids.nam),
        [&](int32_t r) { return UnpackString(GetWords(ids.tab, r, ids.nam, 3), 10); }, op);
    CheckAgainst(
        nums, IndexOrder(ids.tab, ids.num), [&](int32_t r) { return GetInt(ids.tab, r, ids.num); }, op);
    // Lookups of keys present and absent.
    for (int k = 0; k < 20; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "P%09d", static_cast<int>(rng() % 30000));
      int ipos = 0;
      int found = JNOADR;
      QBKCH1(ids.tab, ids.nam, name, ipos, found);
      const auto [lo, hi] = names.equal_range(name);
      if (lo == hi) {
        EXPECT_EQ(found, JNOADR) << name;
      } else {
        EXPECT_TRUE(std::any_of(lo, hi, [&](const auto& e) { return e.second == found; })) << name;
      }
      const int32_t num = static_cast<int32_t>(rng() % 30000) - 15000;
      QBKIN1(ids.tab, ids.num, num, ipos, found);
      const auto [nlo, nhi] = nums.equal_range(num);
      if (nlo == nhi) {
        EXPECT_EQ(found, JNOADR) << num;
      } else {
        EXPECT_TRUE(std::any_of(nlo, nhi, [&](const auto& e) { return e.second == found; })) << num;
      }
    }
  }

  static std::string UnpackString(const std::vector<int32_t>& w, size_t n) { return qb::UnpackString(w, n); }

  template <typename Key>
  static void Erase(std::multimap<Key, int32_t>& m, const Key& key, int32_t r) {
    auto [lo, hi] = m.equal_range(key);
    for (auto it = lo; it != hi; ++it) {
      if (it->second == r) {
        m.erase(it);
        return;
      }
    }
    ADD_FAILURE() << "record " << r << " missing from the model";
  }
};

TEST_F(RandomModelTest, HundredThousandOperationsMatchAMultimapThroughSaveAndReopen) {
  const std::string file = Path("random.MOD");
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(11, JNEW, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids ids;
  OpenModel(
      11, JNEWRW,
      [&] {
        QBTAB(ids.tab, "PNT", JINIT, "points");
        QBFLD(ids.nam, "PNT.NAM", JCKEY, ids.namKeys, 7, JNONE, 10, "name");
        QBFLD(ids.num, "PNT.NUM", JIKEY, ids.numKeys, 16, JNONE, JNONE, "number");
        int none = JNONE;
        QBFLD(ids.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
      },
      2048 * 4096);

  std::mt19937 rng(1612);
  Names names;
  Nums nums;
  std::map<int32_t, Point> live;
  std::vector<int32_t> addrs;  // the live records, in no order
  auto newKeys = [&](Point& p) {
    char name[16];
    std::snprintf(name, sizeof name, "P%09d", static_cast<int>(rng() % 30000));  // many duplicates
    p.name = name;
    p.num = static_cast<int32_t>(rng() % 30000) - 15000;
  };
  constexpr int kOps = 100000;
  for (int op = 1; op <= kOps; ++op) {
    const unsigned what = rng() % 10;
    if (addrs.empty() || what < 5) {
      int r = JNOADR;
      int st = 0;
      QBRECN(ids.tab, r, st);
      ASSERT_EQ(st, 0) << "operation " << op;
      Point p;
      newKeys(p);
      SetText(ids.tab, r, ids.nam, p.name);
      SetInt(ids.tab, r, ids.num, p.num);
      SetInt(ids.tab, r, ids.val, r / 8);
      names.emplace(p.name, r);
      nums.emplace(p.num, r);
      live[r] = p;
      addrs.push_back(r);
    } else if (what < 8) {
      const int32_t r = addrs[rng() % addrs.size()];
      Point& p = live[r];
      Erase(names, p.name, r);
      Erase(nums, p.num, r);
      newKeys(p);
      if (what == 5) {
        SetText(ids.tab, r, ids.nam, p.name);
      } else if (what == 6) {
        SetInt(ids.tab, r, ids.num, p.num);
      } else {
        SetText(ids.tab, r, ids.nam, p.name);
        SetInt(ids.tab, r, ids.num, p.num);
      }
      // A change of one key keeps the other.
      p.name = UnpackString(GetWords(ids.tab, r, ids.nam, 3), 10);
      p.num = GetInt(ids.tab, r, ids.num);
      names.emplace(p.name, r);
      nums.emplace(p.num, r);
    } else {
      const size_t k = rng() % addrs.size();
      const int32_t r = addrs[k];
      addrs[k] = addrs.back();
      addrs.pop_back();
      Erase(names, live[r].name, r);
      Erase(nums, live[r].num, r);
      live.erase(r);
      QBRECD(ids.tab, r);
      ASSERT_FALSE(QBRECX(r, ids.tab)) << "operation " << op;
    }
    if (op % 1000 == 0) {
      CheckAll(ids, names, nums, rng, op);
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
  CheckSpace();
  CheckData(ids, live);

  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  QbResetPageArea();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Ids again;
  OpenModel(11, JOLDRW, [&] {
    QBTAB(again.tab, "PNT", JINIT, "points");
    QBFLD(again.nam, "PNT.NAM", JCKEY, again.namKeys, 7, JNONE, 10, "name");
    QBFLD(again.num, "PNT.NUM", JIKEY, again.numKeys, 16, JNONE, JNONE, "number");
    int none = JNONE;
    QBFLD(again.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
  });
  ASSERT_EQ(again.tab, ids.tab);
  CheckAll(again, names, nums, rng, kOps);
  CheckData(again, live);
  CheckSpace();
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

// Rounds of random creations, key changes and deletions through the key
// copies (made here from 32 entries on), each round ended by a commit, a
// rollback (the directory closed unsaved and opened again, or the run ended
// without a save) or a close and a reopen of the file, against an in-memory model of the committed and the
// pending records. In some rounds the commit is killed at each of its writes
// in turn (the run ends there without closing anything): the file must then
// open at the last commit.
class CommitModelTest : public RandomModelTest {
 protected:
  using Live = std::map<int32_t, Point>;
  static constexpr int kCopyFrom = 32;

  int64_t AreaWords() const override { return 64 * 4096; }

  void SetUp() override {
    RandomModelTest::SetUp();
    QbSetKeyCopyFrom(kCopyFrom);
    file_ = Path("commits.MOD");
  }

  void Define() {
    QBTAB(ids_.tab, "PNT", JINIT, "points");
    QBFLD(ids_.nam, "PNT.NAM", JCKEY, ids_.namKeys, 7, JNONE, 10, "name");
    QBFLD(ids_.num, "PNT.NUM", JIKEY, ids_.numKeys, 16, JNONE, JNONE, "number");
    int none = JNONE;
    QBFLD(ids_.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
    // Large records: the table spans many more pages than the area has frames.
    QBFLD(pad_, "PNT.PAD", JIARF, none, JNONE, 200, JNONE, "padding");
  }

  // Opens the file (JNEW or JOLD) and its directory, in a fresh page area
  // when `fresh` (a new run after a kill).
  void Open(int status, bool fresh) {
    if (fresh) {
      QbResetForTests();
      QBINIT(33, 4, 4, 8, 5, 6, 6, AreaWords());
      QbSetMessageSink(std::getenv("QB_TRACE") ? &ToStderr : &Capture);
      QbSetKeyCopyFrom(kCopyFrom);
    }
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(11, status, file_, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, status == JNEW ? JNEWRW : JOLDRW, [&] { Define(); }, 2048 * 4096);
  }

  void Commit(int& ierr) {
    int unit = 11;
    int iddir = 1;
    QBDIRS(unit, iddir, 2, ierr);
  }

  // The operations of round `round`, the same every time the round is run
  // on the same committed records.
  void ApplyRound(int round, Live& live) {
    std::mt19937 rng(static_cast<unsigned>(7919 * round + 17));
    for (int op = 0; op < 120; ++op) {
      const unsigned what = rng() % 10;
      if (live.empty() || what < 4) {
        int r = JNOADR;
        int st = 0;
        QBRECN(ids_.tab, r, st);
        ASSERT_EQ(st, 0);
        Point p{Name(rng), Num(rng)};
        SetText(ids_.tab, r, ids_.nam, p.name);
        SetInt(ids_.tab, r, ids_.num, p.num);
        SetInt(ids_.tab, r, ids_.val, r / 8);
        live[r] = p;
        continue;
      }
      auto it = std::next(live.begin(), static_cast<std::ptrdiff_t>(rng() % live.size()));
      const int32_t r = it->first;
      if (what < 8) {
        if (what != 5) it->second.name = Name(rng);
        if (what != 6) it->second.num = Num(rng);
        SetText(ids_.tab, r, ids_.nam, it->second.name);
        SetInt(ids_.tab, r, ids_.num, it->second.num);
      } else {
        live.erase(it);
        QBRECD(ids_.tab, r);
      }
    }
  }

  // The directory holds exactly `live`: both indexes in key order with the
  // model's (key, record) pairs, lookups, data and space.
  void Check(const Live& live, int round) {
    SCOPED_TRACE(round);
    Names names;
    Nums nums;
    for (const auto& [r, p] : live) {
      names.emplace(p.name, r);
      nums.emplace(p.num, r);
    }
    std::mt19937 rng(static_cast<unsigned>(round));
    CheckAll(ids_, names, nums, rng, round);
    CheckData(ids_, live);
    CheckSpace();
  }

  void Run();
  void CheckJournalOrder();

  static std::string Name(std::mt19937& rng) {
    char name[16];
    std::snprintf(name, sizeof name, "P%09d", static_cast<int>(rng() % 30000));
    return name;
  }
  static int32_t Num(std::mt19937& rng) { return static_cast<int32_t>(rng() % 30000) - 15000; }

  std::string file_;
  Ids ids_;
  int pad_ = 0;
};

void CommitModelTest::Run() {
  Open(JNEW, false);
  Live committed;
  int ierr = 0;
  int kills = 0;
  for (int round = 1; round <= 24; ++round) {
    SCOPED_TRACE(round);
    if (round % 6 == 0) {
      // The commit of this round is killed at each of its writes in turn;
      // every run starts from a copy of the file as last committed.
      QBDBFS(11, 1, ierr);
      ASSERT_EQ(ierr, 0);
      const std::string saved = Path("committed.MOD");
      CopyOver(file_, saved);
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 500);
        QbResetForTests();
        CopyOver(saved, file_);
        Open(JOLD, true);
        Live pending = committed;
        ApplyRound(round, pending);
        platform::RawFailNthWrite(n, EIO);
        Commit(ierr);
        platform::RawFailNthWrite(0, 0);
        if (ierr == 0) {
          committed = pending;
          break;
        }
        ++kills;
        Open(JOLD, true);
        Check(committed, round);
        if (HasFailure()) return;
        QBDBFS(11, 1, ierr);
        ASSERT_EQ(ierr, 0);
      }
      Check(committed, round);
      continue;
    }
    Live pending = committed;
    ApplyRound(round, pending);
    Check(pending, round);
    switch (round % 3) {
      case 0:
        if (round % 4 == 1) {  // rollback: the run ends without a save, and the next one opens the file
          Open(JOLD, true);
        } else {  // rollback: the directory is closed unsaved and opened again in the same run
          int unit = 11;
          int iddir = 1;
          QBDIRS(unit, iddir, 3, ierr);
          ASSERT_EQ(ierr, 0);
          OpenModel(
              11, JOLDRW, [&] { Define(); }, 2048 * 4096);
        }
        break;
      case 1:  // commit
        Commit(ierr);
        ASSERT_EQ(ierr, 0);
        committed = pending;
        break;
      default:  // commit, close and reopen
        Commit(ierr);
        ASSERT_EQ(ierr, 0);
        committed = pending;
        QBDBFS(11, 1, ierr);
        ASSERT_EQ(ierr, 0);
        Open(JOLD, true);
        break;
    }
    Check(committed, round);
    if (HasFailure()) return;
  }
  EXPECT_GE(kills, 12) << "the killed commits had too few writes";
  EXPECT_GE(committed.size(), 2u * kCopyFrom) << "the indexes grew too little to be held in copies";
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(CommitModelTest, CommitsRollbacksReopensAndKilledCommitsMatchTheModel) { Run(); }

// The same in a page area of eight frames: changed pages go out to the file
// before their commit (a directory closed unsaved must give them back), and the commit's own
// writing of the leaves from the key copies brings pages in, so that a kill
// at one of its first writes fails the leaves' page-in (the save must report
// it, not stop the program on an addressing error).
class CommitModelSmallAreaTest : public CommitModelTest {
 protected:
  int64_t AreaWords() const override { return 8 * 4096; }
};

TEST_F(CommitModelSmallAreaTest, PagesWrittenBeforeTheCommitMatchTheModel) { Run(); }

// A page that the file held at the last commit point is overwritten only
// after its old contents are in the journal and the journal is flushed, so
// that a power loss (which keeps only what was flushed) still leaves what a
// rollback needs. In the small area pages are pushed out between commits,
// each with its own flush; in the large one every page waits for the save,
// whose pages, control data and header go to the journal together with one
// flush. A commit point is reached only once the pages written are flushed.
void CommitModelTest::CheckJournalOrder() {
  Open(JNEW, false);
  Live live;
  int ierr = 0;
  ApplyRound(1, live);
  Commit(ierr);
  ASSERT_EQ(ierr, 0);
  int64_t committed = static_cast<int64_t>(std::filesystem::file_size(file_) / (4 * qb::kPage));
  std::vector<PageFileEvent> trace;
  PageFileTrace(&trace);
  constexpr int kRounds = 5;
  for (int round = 2; round <= kRounds + 1; ++round) {
    ApplyRound(round, live);
    Commit(ierr);
    ASSERT_EQ(ierr, 0);
  }
  PageFileTrace(nullptr);
  std::set<int64_t> saved;    // pages in the journal since the commit point
  std::set<int64_t> flushed;  // of those, the ones a flush has made safe
  int64_t highest = committed;
  int flushes = 0;
  int overwrites = 0;
  bool unflushed = false;  // file pages written since the file's last flush
  for (const PageFileEvent& e : trace) {
    switch (e.kind) {
      case PageFileEvent::kJournalPage:
        EXPECT_LE(e.page, committed) << "a page made since the commit point needs no old contents";
        saved.insert(e.page);
        break;
      case PageFileEvent::kJournalFlush:
        flushed.insert(saved.begin(), saved.end());
        ++flushes;
        break;
      case PageFileEvent::kFilePage:
        highest = std::max(highest, e.page);
        unflushed = true;
        if (e.page <= committed) {
          ++overwrites;
          EXPECT_TRUE(flushed.count(e.page)) << "page " << e.page << " overwritten before its journal was flushed";
        }
        break;
      case PageFileEvent::kFileFlush: unflushed = false; break;
      case PageFileEvent::kCommit:
        EXPECT_FALSE(unflushed) << "a commit point reached before the pages written were flushed";
        committed = highest;
        saved.clear();
        flushed.clear();
        break;
    }
  }
  EXPECT_GT(overwrites, 20) << "the rounds overwrote too few committed pages to show the order";
  // One flush a save: its changed pages, the control data and the header
  // together.
  if (AreaWords() > 8 * 4096) {
    EXPECT_EQ(flushes, kRounds) << overwrites << " overwrites";
  }
  Check(live, kRounds + 1);
}

TEST_F(CommitModelTest, PagesAreOverwrittenOnlyAfterTheirJournalIsFlushed) { CheckJournalOrder(); }
TEST_F(CommitModelSmallAreaTest, PagesAreOverwrittenOnlyAfterTheirJournalIsFlushed) { CheckJournalOrder(); }

}  // namespace
}  // namespace korvel::qbtest
