// Key indexes changed through their copies in memory: the leaves written
// from a copy must be the leaves the entry moves would have made, through
// commits, unsaved closes, reopens and a save cut short at any write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rawfile.h"
#include "qb/src/checks.h"
#include "qb/src/keycache.h"
#include "qb/src/keyindex.h"
#include "tests/qb/records_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

constexpr int kUnit = 11;
constexpr int kLeavesOnly = 1 << 30;  // no index is this large: every change goes to the leaves

struct Ids {
  int tab = 0, nam = 0, num = 0, val = 0, namKeys = 0, numKeys = 0;
};

// What the model holds, kept alongside: every live record's keys.
struct Model {
  std::multimap<std::string, int32_t> names;
  std::multimap<int32_t, int32_t> nums;
  std::map<int32_t, std::pair<std::string, int32_t>> live;
  std::vector<int32_t> addrs;  // the live records, in the order the random choices see them
};

class KeyCopies : public RecordsTest {
 protected:
  // Opens directory 1 of the file on kUnit (new or old) with small index
  // blocks, so that the trees have several levels.
  void Open(int status) {
    OpenModel(
        kUnit, status,
        [&] {
          QBTAB(ids_.tab, "PNT", JINIT, "points");
          QBFLD(ids_.nam, "PNT.NAM", JCKEY, ids_.namKeys, 7, JNONE, 10, "name");
          QBFLD(ids_.num, "PNT.NUM", JIKEY, ids_.numKeys, 16, JNONE, JNONE, "number");
          int none = JNONE;
          QBFLD(ids_.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
        },
        2048 * 4096);
  }

  // A fresh library (as a new run) with copies from `copyFrom` entries on,
  // and the file opened.
  void NewRun(const std::string& file, int fileStatus, int dirStatus, int copyFrom) {
    QbResetForTests();
    QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
    QbSetMessageSink(&Capture);
    QbSetKeyCopyFrom(copyFrom);
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(kUnit, fileStatus, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    Open(dirStatus);
  }

  static void Save(int mode, int& ierr) {
    int unit = kUnit;
    int iddir = 1;
    QBDIRS(unit, iddir, mode, ierr);
  }

  void NewKeys(std::mt19937& rng, std::string& name, int32_t& num) {
    char text[16];
    std::snprintf(text, sizeof text, "P%09d", static_cast<int>(rng() % 3000));  // many duplicates
    name = text;
    num = static_cast<int32_t>(rng() % 3000) - 1500;
  }

  static void Forget(Model& m, int32_t r) {
    const auto& [name, num] = m.live.at(r);
    for (auto [lo, hi] = m.names.equal_range(name); lo != hi; ++lo) {
      if (lo->second == r) {
        m.names.erase(lo);
        break;
      }
    }
    for (auto [lo, hi] = m.nums.equal_range(num); lo != hi; ++lo) {
      if (lo->second == r) {
        m.nums.erase(lo);
        break;
      }
    }
  }

  // `count` random creations (half), key changes (three in ten) and
  // deletions; every fifth step also looks a key up, and the positions and
  // records the lookups give are added to `seen`.
  void RandomOps(Model& m, std::mt19937& rng, int count, std::vector<int>* seen = nullptr) {
    for (int op = 0; op < count && !HasFatalFailure(); ++op) {
      const unsigned what = rng() % 10;
      if (m.addrs.empty() || what < 5) {
        int r = JNOADR;
        int st = 0;
        QBRECN(ids_.tab, r, st);
        ASSERT_EQ(st, 0);
        std::string name;
        int32_t num = 0;
        NewKeys(rng, name, num);
        SetText(ids_.tab, r, ids_.nam, name);
        SetInt(ids_.tab, r, ids_.num, num);
        SetInt(ids_.tab, r, ids_.val, r / 8);
        m.live[r] = {name, num};
        m.names.emplace(name, r);
        m.nums.emplace(num, r);
        m.addrs.push_back(r);
      } else if (what < 8) {
        const int32_t r = m.addrs[rng() % m.addrs.size()];
        Forget(m, r);
        auto& [name, num] = m.live[r];
        std::string newName;
        int32_t newNum = 0;
        NewKeys(rng, newName, newNum);
        if (what != 6) {
          SetText(ids_.tab, r, ids_.nam, newName);
          name = newName;
        }
        if (what != 5) {
          SetInt(ids_.tab, r, ids_.num, newNum);
          num = newNum;
        }
        m.names.emplace(name, r);
        m.nums.emplace(num, r);
      } else {
        const size_t k = rng() % m.addrs.size();
        const int32_t r = m.addrs[k];
        m.addrs[k] = m.addrs.back();
        m.addrs.pop_back();
        Forget(m, r);
        m.live.erase(r);
        QBRECD(ids_.tab, r);
        ASSERT_FALSE(QBRECX(r, ids_.tab));
      }
      if (op % 5 == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "P%09d", static_cast<int>(rng() % 3000));
        int ipos = 0;
        int found = JNOADR;
        QBKCH1(ids_.tab, ids_.nam, text, ipos, found);
        int npos = 0;
        int nfound = JNOADR;
        QBKIN1(ids_.tab, ids_.num, static_cast<int32_t>(rng() % 3000) - 1500, npos, nfound);
        if (seen != nullptr) seen->insert(seen->end(), {ipos, found, npos, nfound});
      }
    }
  }

  // Both indexes hold exactly the model's (key, record) pairs in key
  // order, and every key is found.
  void Check(const Model& m, const char* when) {
    SCOPED_TRACE(when);
    int n = 0;
    ASSERT_EQ(QBNREC(ids_.tab, n), static_cast<int>(m.live.size()));
    std::vector<std::pair<std::string, int32_t>> names;
    for (const int32_t r : IndexOrder(ids_.tab, ids_.nam)) {
      ASSERT_TRUE(m.live.count(r)) << r;
      names.emplace_back(qb::UnpackString(GetWords(ids_.tab, r, ids_.nam, 3), 10), r);
      ASSERT_EQ(names.back().first, m.live.at(r).first);
      if (names.size() >= 2) {
        ASSERT_LE(names[names.size() - 2].first, names.back().first);
      }
    }
    std::vector<std::pair<int32_t, int32_t>> nums;
    for (const int32_t r : IndexOrder(ids_.tab, ids_.num)) {
      ASSERT_TRUE(m.live.count(r)) << r;
      nums.emplace_back(GetInt(ids_.tab, r, ids_.num), r);
      ASSERT_EQ(nums.back().first, m.live.at(r).second);
      if (nums.size() >= 2) {
        ASSERT_LE(nums[nums.size() - 2].first, nums.back().first);
      }
    }
    std::sort(names.begin(), names.end());
    std::sort(nums.begin(), nums.end());
    using NamePairs = std::vector<std::pair<std::string, int32_t>>;
    using NumPairs = std::vector<std::pair<int32_t, int32_t>>;
    NamePairs wantNames(m.names.begin(), m.names.end());
    NumPairs wantNums(m.nums.begin(), m.nums.end());
    std::sort(wantNames.begin(), wantNames.end());
    std::sort(wantNums.begin(), wantNums.end());
    ASSERT_EQ(names, wantNames);
    ASSERT_EQ(nums, wantNums);
    for (const auto& [r, keys] : m.live) {
      int ipos = 0;
      int found = JNOADR;
      QBKCH1(ids_.tab, ids_.nam, keys.first, ipos, found);
      ASSERT_NE(found, JNOADR) << keys.first;
      ASSERT_EQ(m.live.at(found).first, keys.first);
      QBKIN1(ids_.tab, ids_.num, keys.second, ipos, found);
      ASSERT_NE(found, JNOADR) << keys.second;
      ASSERT_EQ(m.live.at(found).second, keys.second);
      ASSERT_EQ(GetInt(ids_.tab, r, ids_.val), r / 8);
    }
  }

  std::vector<int32_t> Order(int idfld) const { return IndexOrder(ids_.tab, idfld); }

  Ids ids_;
};

// The same random work done once with every change in the leaves (the way
// a file is written without copies) and once through copies gives the
// same entries in the same places, equal keys included, and the same
// lookup answers; each file then opens the other way and takes more work
// alike.
TEST_F(KeyCopies, GiveTheLeavesTheEntryMovesWouldGive) {
  struct Run {
    std::string file;
    int copyFrom;
    Model model;
    std::vector<int> seen;
    std::vector<int32_t> names, nums;
  };
  std::vector<Run> runs = {{Path("leaves.MOD"), kLeavesOnly, {}, {}, {}, {}}, {Path("copies.MOD"), 64, {}, {}, {}, {}}};
  for (Run& run : runs) {
    SCOPED_TRACE(run.file);
    NewRun(run.file, JNEW, JNEWRW, run.copyFrom);
    std::mt19937 rng(4242);
    RandomOps(run.model, rng, 12000, &run.seen);
    ASSERT_FALSE(HasFatalFailure());
    run.names = Order(ids_.nam);
    run.nums = Order(ids_.num);
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(runs[0].seen, runs[1].seen);
  EXPECT_EQ(runs[0].names, runs[1].names);
  EXPECT_EQ(runs[0].nums, runs[1].nums);
  // Each file in the other way: it reads the same, and more work on it
  // again leaves the same entries.
  for (size_t k = 0; k < runs.size(); ++k) {
    Run& run = runs[k];
    SCOPED_TRACE(run.file);
    NewRun(run.file, JOLD, JOLDRW, runs[1 - k].copyFrom);
    ASSERT_EQ(Order(ids_.nam), run.names);
    Check(run.model, "reopened the other way");
    ASSERT_FALSE(HasFatalFailure());
    std::mt19937 rng(77);
    run.seen.clear();
    RandomOps(run.model, rng, 4000, &run.seen);
    run.names = Order(ids_.nam);
    run.nums = Order(ids_.num);
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(runs[0].seen, runs[1].seen);
  EXPECT_EQ(runs[0].names, runs[1].names);
  EXPECT_EQ(runs[0].nums, runs[1].nums);
}

// Key changes asked to keep keys unique: a key some record holds already
// moves nothing, any other key moves the entry to its place. The copies
// (whose positions come from the counts of their chunks) and the leaves
// alone must give the same index.
TEST_F(KeyCopies, UniqueKeyChangesLeaveTakenKeysAlone) {
  std::vector<std::vector<int32_t>> orders;
  for (const int copyFrom : {kLeavesOnly, 64}) {
    SCOPED_TRACE(copyFrom);
    NewRun(Path(copyFrom == 64 ? "unique_copies.MOD" : "unique_leaves.MOD"), JNEW, JNEWRW, copyFrom);
    std::vector<int32_t> recs;
    std::multiset<int32_t> keys;
    for (int i = 0; i < 600; ++i) {
      int r = JNOADR;
      int st = 0;
      QBRECN(ids_.tab, r, st);
      ASSERT_EQ(st, 0);
      SetInt(ids_.tab, r, ids_.num, 2 * i);
      recs.push_back(r);
      keys.insert(2 * i);
    }
    std::mt19937 rng(99);
    int moved = 0;
    for (int k = 0; k < 500; ++k) {
      const int32_t r = recs[rng() % recs.size()];
      const int32_t want = static_cast<int32_t>(rng() % 1300);
      int64_t first = 0;
      int64_t last = 0;
      QBFLDA(ids_.tab, r, ids_.num, first, last);
      const int32_t old = qb::W(first);
      int st = -1;
      QBIKYX(ids_.tab, r, first, ids_.num, 1, &want, true, st);
      ASSERT_EQ(st, 0);
      if (keys.count(want) != 0) continue;  // taken: the record keeps its key and its place
      keys.erase(keys.find(old));
      keys.insert(want);
      qb::W(first) = want;
      QBPAGE(JPDT, r);
      ++moved;
    }
    EXPECT_GT(moved, 100);
    // Every key in the index in turn, asked for by another record: taken,
    // so the index stays exactly as it is (this reaches the first and last
    // entry of every chunk of a copy).
    const std::vector<int32_t> before = IndexOrder(ids_.tab, ids_.num);
    for (const int32_t holder : before) {
      const int32_t want = GetInt(ids_.tab, holder, ids_.num);
      const int32_t r = recs[rng() % recs.size()];
      int64_t first = 0;
      int64_t last = 0;
      QBFLDA(ids_.tab, r, ids_.num, first, last);
      int st = -1;
      QBIKYX(ids_.tab, r, first, ids_.num, 1, &want, true, st);
      ASSERT_EQ(st, 0);
    }
    std::vector<int32_t> order = IndexOrder(ids_.tab, ids_.num);
    EXPECT_EQ(order, before);
    std::vector<int32_t> inOrder;
    for (const int32_t r : order) inOrder.push_back(GetInt(ids_.tab, r, ids_.num));
    EXPECT_EQ(inOrder, std::vector<int32_t>(keys.begin(), keys.end()));
    orders.push_back(order);
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(orders[0], orders[1]);
}

// One key change: the record holding key `from` asks for key `to`.
struct KeyChange {
  int32_t from = 0;
  int32_t to = 0;
  bool unique = false;
};

// Keys 1000, 2000, ..., 384000 on 384 records: a copy made afresh cuts
// them into six chunks of 64 entries, chunk k holding the keys
// 1000 * (64 k + 1) to 1000 * (64 k + 64).
constexpr int kEdgeRecords = 384;
constexpr int32_t kStep = 1000;

// `count` changes of the keys from `from` on (stepping `by`) to the keys
// from `to` on (stepping by one).
void Changes(std::vector<KeyChange>& out, int count, int32_t from, int32_t by, int32_t to) {
  for (int j = 0; j < count; ++j) out.push_back({from + j * by, to + j, true});
}

// The second chunk drains until it joins the third; the change that joins
// them puts its entry in the chunk after those two, whose place the
// join moved.
std::vector<KeyChange> JoiningChanges() {
  std::vector<KeyChange> out;
  Changes(out, 48, 65 * kStep, kStep, 400 * kStep);
  out.push_back({113 * kStep, 193 * kStep + 500, true});
  return out;
}

// The first and third chunks are filled to their most entries from the
// top, so that the second, drained, cannot join either and goes; its last
// change puts the entry in the third chunk, which the removal moved down.
std::vector<KeyChange> RemovingChanges() {
  std::vector<KeyChange> out;
  Changes(out, 64, 384 * kStep, -kStep, kStep + 1);
  Changes(out, 64, 320 * kStep, -kStep, 129 * kStep + 1);
  Changes(out, 63, 65 * kStep, kStep, 500 * kStep);
  out.push_back({128 * kStep, 129 * kStep + 500, true});
  return out;
}

// Key changes made through a copy of the index, at the edges of its
// chunks: a new key whose place is the first entry of a chunk is taken
// when the last key of the chunk before is equal; an entry that leaves an
// earlier place of the chunk its new place is in moves that place back
// one; a change whose removal joins or removes chunks finds its place
// again. After every change the index order and the lookups (which go
// through the copy) must be those of a sorted map.
TEST_F(KeyCopies, KeyChangesAtChunkEdgesKeepOrderAndLookups) {
  constexpr int32_t k = kStep;
  struct Case {
    const char* name;
    std::vector<KeyChange> changes;
  };
  const std::vector<Case> cases = {
      {"taken: the last key of the chunk before the place",
       {{20 * k, 64 * k, true}, {200 * k, 64 * k, true}, {100 * k, 128 * k, true}, {300 * k, 256 * k, true}}},
      {"taken: the first key, a key inside a chunk, the first key of a chunk, the last key",
       {{5 * k, 1 * k, true}, {5 * k, 30 * k, true}, {5 * k, 65 * k, true}, {5 * k, 384 * k, true}}},
      {"free keys at the edges of chunks and of the index",
       {{200 * k, 64 * k + 500, true}, {10 * k, 500, true}, {30 * k, 999 * k, true}, {129 * k, 128 * k + 1, true}}},
      {"the old entry earlier in the chunk of the new place",
       {{10 * k, 30 * k + 500, true},
        {1 * k, 63 * k + 500, true},
        {129 * k, 191 * k + 500, false},
        {66 * k, 67 * k + 500, false}}},
      {"the old entry later in the chunk or in another chunk",
       {{50 * k, 20 * k + 500, true},
        {10 * k, 100 * k + 500, true},
        {100 * k, 10 * k + 500, false},
        {300 * k, 2 * k + 500, true}}},
      {"a key changed to its own",
       {{10 * k, 10 * k, true},
        {10 * k, 10 * k, false},
        {64 * k, 64 * k, false},
        {65 * k, 65 * k, false},
        {64 * k, 64 * k, true},
        {1 * k, 1 * k, false},
        {320 * k, 320 * k, false}}},
      {"a change that joins two chunks", JoiningChanges()},
      {"a change that removes a chunk", RemovingChanges()},
  };
  // One case on a file of its own; a case that fails stops there, and the
  // next one still runs.
  const auto run = [&](const Case& c, const std::string& file) {
    ASSERT_NO_FATAL_FAILURE(NewRun(file, JNEW, JNEWRW, kLeavesOnly));
    std::map<int32_t, int32_t> model;  // key -> record
    for (int i = 1; i <= kEdgeRecords; ++i) {
      int r = JNOADR;
      int st = 0;
      QBRECN(ids_.tab, r, st);
      ASSERT_EQ(st, 0);
      ASSERT_NO_FATAL_FAILURE(SetInt(ids_.tab, r, ids_.num, i * k));
      model[i * k] = r;
    }
    // No copy exists yet: the first change makes one afresh.
    QbSetKeyCopyFrom(2);
    Lines().clear();
    ASSERT_LT(c.changes.size(), 1000u);
    for (size_t step = 0; step < c.changes.size(); ++step) {
      const KeyChange& ch = c.changes[step];
      SCOPED_TRACE(testing::Message() << "change " << step + 1 << ": " << ch.from << " to " << ch.to
                                      << (ch.unique ? " (unique)" : ""));
      ASSERT_TRUE(model.count(ch.from));
      const int32_t r = model.at(ch.from);
      const bool moves = !ch.unique || model.count(ch.to) == 0;
      int64_t first = 0;
      int64_t last = 0;
      QBFLDA(ids_.tab, r, ids_.num, first, last);
      int st = -1;
      QBIKYX(ids_.tab, r, first, ids_.num, 1, &ch.to, ch.unique, st);
      ASSERT_EQ(st, 0);
      if (moves) {
        model.erase(ch.from);
        model[ch.to] = r;
        qb::W(first) = ch.to;
        QBPAGE(JPDT, r);
      }
      std::vector<int32_t> want;
      for (const auto& [key, rec] : model) want.push_back(rec);
      ASSERT_EQ(Order(ids_.num), want);
      int rank = 0;
      for (const auto& [key, rec] : model) {
        int ipos = 0;
        int found = JNOADR;
        QBKIN1(ids_.tab, ids_.num, key, ipos, found);
        ASSERT_EQ(found, rec) << key;
        ASSERT_EQ(ipos, ++rank) << key;
      }
      // The keys of the change that no record holds are not found, and
      // their place is after the keys below them.
      for (const int32_t key : {ch.from, ch.to, ch.to + 1}) {
        if (model.count(key) != 0) continue;
        int ipos = 0;
        int found = 0;
        QBKIN1(ids_.tab, ids_.num, key, ipos, found);
        ASSERT_EQ(found, JNOADR) << key;
        ASSERT_EQ(ipos, std::distance(model.begin(), model.lower_bound(key)) + 1) << key;
      }
    }
    EXPECT_TRUE(Lines().empty()) << Lines().front();
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
    ASSERT_EQ(ierr, 0);
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(cases[n].name);
    run(cases[n], Path("edges" + std::to_string(n + 1) + ".MOD"));
  }
}

// Random work with saves, closes without a save (the directory comes back
// as last saved) and reopens in a new run, the model checked after each.
TEST_F(KeyCopies, SurviveSavesUnsavedClosesAndReopens) {
  const std::string file = Path("random.MOD");
  NewRun(file, JNEW, JNEWRW, 256);
  std::mt19937 rng(1612);
  Model m;
  Model saved = m;
  for (int round = 1; round <= 24 && !HasFatalFailure(); ++round) {
    SCOPED_TRACE(round);
    RandomOps(m, rng, 1500);
    ASSERT_FALSE(HasFatalFailure());
    int ierr = 0;
    switch (round % 4) {
      case 0:  // close without a save: back to the last save
        Save(3, ierr);
        ASSERT_EQ(ierr, 0);
        Open(JOLDRW);
        m = saved;
        Check(m, "after an unsaved close");
        break;
      case 1:
      case 2:  // save and go on
        Save(2, ierr);
        ASSERT_EQ(ierr, 0);
        saved = m;
        Check(m, "after a save");
        break;
      default:  // save, end the run, open the file in a new one
        QBDBFS(kUnit, 1, ierr);
        ASSERT_EQ(ierr, 0);
        saved = m;
        NewRun(file, JOLD, JOLDRW, 256);
        Check(m, "after a reopen");
        break;
    }
  }
}

// A save whose every write in turn is the last one made (the run is cut
// off there) leaves the file as last saved; the save that completes leaves
// every change made through the copies.
TEST_F(KeyCopies, SaveCutOffAtAnyWriteLeavesTheLastSave) {
  const std::string base = Path("base.MOD");
  const std::string work = Path("work.MOD");
  NewRun(base, JNEW, JNEWRW, 256);
  std::mt19937 rng(9);
  Model before;
  RandomOps(before, rng, 3000);
  ASSERT_FALSE(HasFatalFailure());
  int ierr = 0;
  QBDBFS(kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int cut = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 2000);
    QbResetForTests();
    std::error_code ec;
    std::filesystem::remove(work + ".jnl", ec);
    // Removed first: the Windows build's copy_file does not replace an
    // existing file.
    std::filesystem::remove(work, ec);
    std::filesystem::copy_file(base, work, ec);
    ASSERT_FALSE(ec);
    NewRun(work, JOLD, JOLDRW, 256);
    Model after = before;
    std::mt19937 again(10);
    RandomOps(after, again, 600);
    ASSERT_FALSE(HasFatalFailure());
    platform::RawFailNthWrite(n, EIO);
    Save(2, ierr);
    platform::RawFailNthWrite(0, 0);
    if (ierr == 0) {
      // Every write has been cut once: the whole save goes through.
      NewRun(work, JOLD, JOLDRW, 256);
      Check(after, "after the save that went through");
      break;
    }
    ++cut;
    NewRun(work, JOLD, JOLDRW, 256);
    Check(before, "after a save cut off");
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_GE(cut, 10) << "the save writes the changed leaves and records";
}

}  // namespace
}  // namespace korvel::qbtest
