// The door for kept answers: what a reader keeps of the records is
// forgotten exactly when a record it rests on is written (a field or an
// array's values), made or deleted in a table it rests on, and all of it
// when a directory is opened; a use counts the accesses of its reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/kept.h"
#include "qb/src/qbint.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

class KeptReadsTest : public RecordsTest {
 public:
  void SetUp() override {
    RecordsTest::SetUp();
    OpenModel(0, JNEWRW, [&] {
      QBTAB(tab, "OWN", JINIT, "owners");
      int iktab = JNONE;
      QBFLD(number, "OWN.NUM", JIVAR, iktab, JNONE, JNONE, JNONE, "a number");
      QBFLDY(reals, "OWN.REAS", JRARD, "");
      QBTAB(other, "OTH", JINIT, "others");
      QBFLD(size, "OTH.SIZ", JIVAR, iktab, JNONE, JNONE, JNONE, "a size");
    });
    int st = 0;
    for (int* r : {&a, &b, &c}) {
      QBNEWR(tab, *r, st);
      ASSERT_EQ(st, 0);
      int n = 40;
      DEDYAR(JAPP, tab, *r, reals, 1, n, values);
    }
    kept.Check([](const std::string&) {});
    kept.From("a", a);
    kept.From("b", b);
    kept.From("b too", b);
  }
  // The keys forgotten since the last check; "*" for all of them.
  std::set<std::string> Forgotten() {
    std::set<std::string> keys;
    kept.Check([&](const std::string& key) { keys.insert(key.empty() ? "*" : key); });
    return keys;
  }
  int tab = 0, number = 0, reals = 0, a = 0, b = 0, c = 0, other = 0, size = 0;
  std::vector<float> values = std::vector<float>(40, 2.5f);
  QbKeptReads kept;
};

TEST_F(KeptReadsTest, AWriteForgetsTheKeysReadFromItsRecordAndNoOther) {
  EXPECT_TRUE(Forgotten().empty());
  // Reads, and writes of a record nothing was read from, forget nothing.
  int n = 0;
  DEDYAR(JGET, tab, a, reals, 1, n, values);
  n = 3;
  DEDYAR(JPUT, tab, c, reals, 1, n, values);
  int32_t v = 7;
  QBFI1(JPUT, tab, c, number, v);
  EXPECT_TRUE(Forgotten().empty());
  // An array's values written in place forget what was read from its record.
  n = 2;
  DEDYAR(JPUT, tab, b, reals, 5, n, values);
  EXPECT_EQ(Forgotten(), (std::set<std::string>{"b", "b too"}));
  // So does a field of the record; a key read again from it is watched again.
  kept.From("b", b);
  QBFI1(JPUT, tab, a, number, v);
  EXPECT_EQ(Forgotten(), (std::set<std::string>{"a"}));
  n = 1;
  DEDYAR(JAPP, tab, b, reals, 1, n, values);
  EXPECT_EQ(Forgotten(), (std::set<std::string>{"b"}));
  EXPECT_TRUE(Forgotten().empty());
}

TEST_F(KeptReadsTest, ADirectoryOpenedForgetsEverything) {
  Chars<80> text("Directory 2");
  int mxtab = 16, mxfld = 40, msdir = 64 * 4096, ierr = 0;
  QBDIRO(0, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(Forgotten(), (std::set<std::string>{"*"}));
}

// The number each record of the owners' table holds, read as a list of
// them is (an answer resting on the table it read).
void ReadNumbers(int tab, int number, std::vector<int>& out) {
  out.clear();
  int rows = 0;
  QBNREC(tab, rows);
  int iarec = -1;
  for (int i = 0; i < rows; ++i) {
    QBADAD(tab, JALLNX, iarec);
    int32_t v = 0;
    QBFI1(JGET, tab, iarec, number, v);
    out.push_back(v);
  }
}

int32_t AccessCount(int idtab) { return qb::Rca(idtab, qb::kStNAREC); }

TEST_F(KeptReadsTest, AnAnswerOnTheTablesItReadHoldsUntilOneOfTheirRecordsIsMadeWrittenOrDeleted) {
  struct Case {
    const char* change;
    std::function<void(KeptReadsTest&)> make;
    bool holds;
  };
  const std::vector<Case> cases{
      {"nothing", [](KeptReadsTest&) {}, true},
      {"the records read again",
       [](KeptReadsTest& t) {
         std::vector<int> n;
         ReadNumbers(t.tab, t.number, n);
       },
       true},
      {"a record of another table made and written",
       [](KeptReadsTest& t) {
         int r = 0, st = 0;
         QBNEWR(t.other, r, st);
         int32_t v = 3;
         QBFI1(JPUT, t.other, r, t.size, v);
       },
       true},
      {"a record made",
       [](KeptReadsTest& t) {
         int r = 0, st = 0;
         QBNEWR(t.tab, r, st);
       },
       false},
      {"a field written",
       [](KeptReadsTest& t) {
         int32_t v = 9;
         QBFI1(JPUT, t.tab, t.b, t.number, v);
       },
       false},
      {"an array's values written",
       [](KeptReadsTest& t) {
         int n = 2;
         DEDYAR(JPUT, t.tab, t.c, t.reals, 1, n, t.values);
       },
       false},
      {"a record deleted", [](KeptReadsTest& t) { QBDELR(t.tab, t.a); }, false},
      {"a directory opened",
       [](KeptReadsTest&) {
         Chars<80> text("Directory 2");
         int mxtab = 16, mxfld = 40, msdir = 64 * 4096, ierr = 0;
         QBDIRO(0, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
       },
       false},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.change);
    TearDown();
    SetUp();
    QbKept list;
    std::vector<int> numbers;
    {
      const QbKept::Reading reading(list, QbKept::Scope::kEveryDirectory);
      ReadNumbers(tab, number, numbers);
    }
    list.OnTablesRead();
    ASSERT_TRUE(list.Holds());
    one.make(*this);
    EXPECT_EQ(list.Holds(), one.holds);
    // Once forgotten it stays forgotten until read again.
    if (!one.holds) {
      EXPECT_FALSE(list.Holds());
    }
  }
}

// An answer read from two tables of one directory, the second only in
// part: each written block is looked up for its table once, and a record
// of either table written forgets it, even one it did not read, however
// many blocks of a third table were written before it.
TEST_F(KeptReadsTest, AnAnswerOnTwoTablesIsForgottenByARecordOfEitherWrittenAmongOthers) {
  int st = 0, third = 0, count = 0, first = 0, second = 0;
  QBTAB(third, "THD", JINIT, "thirds");
  int iktab = JNONE;
  QBFLD(count, "THD.CNT", JIVAR, iktab, JNONE, JNONE, JNONE, "a count");
  for (int* r : {&first, &second}) {
    QBNEWR(other, *r, st);
    ASSERT_EQ(st, 0);
  }
  std::vector<int> thirds(50);
  for (int& r : thirds) QBNEWR(third, r, st);
  struct Case {
    const char* change;
    int table, field, record;
    bool holds;
  };
  const std::vector<Case> cases{
      {"only the third table written", 0, 0, 0, true},
      {"the first table written last", tab, number, a, false},
      {"a record of the second not read written last", other, size, second, false},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.change);
    QbKept list;
    std::vector<int> numbers;
    {
      const QbKept::Reading reading(list, QbKept::Scope::kEveryDirectory);
      ReadNumbers(tab, number, numbers);
      int32_t v = 0;
      QBFI1(JGET, other, first, size, v);
    }
    list.OnTablesRead();
    ASSERT_TRUE(list.Holds());
    int32_t v = 5;
    for (const int r : thirds) QBFI1(JPUT, third, r, count, v);
    if (one.table != 0) QBFI1(JPUT, one.table, one.record, one.field, v);
    EXPECT_EQ(list.Holds(), one.holds);
  }
}

// More blocks written than the database keeps notes of: a list still
// holds while its table keeps its record count and no directory was
// opened or closed; an answer on records is read again.
TEST_F(KeptReadsTest, AListOutlivesTheNotesOfManyWritesElsewhereAndAnAnswerOnRecordsDoesNot) {
  QbKept list, row;
  std::vector<int> numbers;
  {
    const QbKept::Reading reading(list, QbKept::Scope::kEveryDirectory);
    ReadNumbers(tab, number, numbers);
  }
  list.OnTablesRead();
  {
    const QbKept::Reading reading(row);
    int32_t v = 0;
    QBFI1(JGET, tab, a, number, v);
    row.From(a);
  }
  int st = 0, x = 0, y = 0;
  QBNEWR(other, x, st);
  QBNEWR(other, y, st);
  const auto manyWrites = [&] {
    for (int32_t i = 0; i < 40000; ++i) QBFI1(JPUT, other, i % 2 == 0 ? x : y, size, i);
  };
  manyWrites();
  EXPECT_TRUE(list.Holds());
  EXPECT_FALSE(row.Holds());
  // A record made in its table before the notes were dropped.
  int r = 0;
  QBNEWR(tab, r, st);
  manyWrites();
  EXPECT_FALSE(list.Holds());
}

TEST_F(KeptReadsTest, AnAnswerOnItsRecordsIgnoresTheTableAndAUseCountsItsReading) {
  QbKept kept1;
  int32_t v = 0;
  const int32_t before = AccessCount(tab);
  {
    const QbKept::Reading reading(kept1);
    QBFI1(JGET, tab, a, number, v);
    QBFI1(JGET, tab, a, number, v);
    kept1.From(a);
  }
  const int32_t read = AccessCount(tab) - before;
  ASSERT_GT(read, 0);
  kept1.Use();
  EXPECT_EQ(AccessCount(tab) - before, 2 * read);
  // A record made in its table, or another record written, leaves it.
  int r = 0, st = 0;
  QBNEWR(tab, r, st);
  v = 4;
  QBFI1(JPUT, tab, b, number, v);
  EXPECT_TRUE(kept1.Holds());
  QBFI1(JPUT, tab, a, number, v);
  EXPECT_FALSE(kept1.Holds());
  // What its own reading wrote of it counts: kept, it does not hold.
  {
    const QbKept::Reading reading(kept1);
    QBFI1(JGET, tab, a, number, v);
    kept1.From(a);
    QBFI1(JPUT, tab, a, number, v);
  }
  EXPECT_FALSE(kept1.Holds());
}

TEST_F(KeptReadsTest, UncountedReadsLeaveTheCountAndCountCallsAddsThem) {
  const int32_t before = AccessCount(tab);
  int32_t v = 0;
  {
    const QbKept::Uncounted uncounted(tab);
    QBFI1(JGET, tab, a, number, v);
    QBFI1(JGET, tab, b, number, v);
  }
  EXPECT_EQ(AccessCount(tab), before);
  QbKept::CountCalls(tab, 3);
  EXPECT_EQ(AccessCount(tab), before + 3);
  // A reading that is not counted leaves the counts, and still knows the
  // tables it read.
  QbKept list;
  std::vector<int> numbers;
  {
    const QbKept::Reading reading(list, QbKept::Scope::kEveryDirectory, false);
    ReadNumbers(tab, number, numbers);
  }
  list.OnTablesRead();
  EXPECT_EQ(AccessCount(tab), before + 3);
  EXPECT_TRUE(list.Holds());
  int r = 0, st = 0;
  QBNEWR(tab, r, st);
  EXPECT_FALSE(list.Holds());
}

// What a kept list is told was written since its reading: each record
// written once, in address order, however often and in whatever order its
// writes came, until it is brought up to date; nothing it can be sure of
// once the notes no longer reach back to its reading.
TEST_F(KeptReadsTest, TheRecordsWrittenSinceAReadingAreEachToldOnce) {
  QbKept list;
  std::vector<int> numbers;
  {
    const QbKept::Reading reading(list);
    ReadNumbers(tab, number, numbers);
  }
  list.OnTablesRead();
  std::vector<int> written{-1};
  ASSERT_TRUE(list.Written(written));
  EXPECT_TRUE(written.empty());
  for (int32_t v : {1, 2, 3}) QBFI1(JPUT, tab, c, number, v);
  for (int32_t v : {4, 5}) {
    QBFI1(JPUT, tab, a, number, v);
    QBFI1(JPUT, tab, c, number, v);
  }
  std::vector<int> expected{a, c};
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(list.Written(written));
  EXPECT_EQ(written, expected);
  // Told again from its reading until it is brought up to date.
  ASSERT_TRUE(list.Written(written));
  EXPECT_EQ(written, expected);
  list.Caught();
  ASSERT_TRUE(list.Written(written));
  EXPECT_TRUE(written.empty());
  int32_t six = 6;
  QBFI1(JPUT, tab, b, number, six);
  ASSERT_TRUE(list.Written(written));
  EXPECT_EQ(written, std::vector<int>{b});
  int x = 0, y = 0, st = 0;
  QBNEWR(other, x, st);
  QBNEWR(other, y, st);
  for (int32_t i = 0; i < 40000; ++i) QBFI1(JPUT, other, i % 2 == 0 ? x : y, size, i);
  EXPECT_FALSE(list.Written(written));
}

}  // namespace
}  // namespace korvel::qbtest
