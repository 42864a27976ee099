// What a reader keeps of the records is forgotten exactly when a record it
// was read from is written (a field or an array's values), and all of it
// when a directory is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "respstat/kept_reads.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

class KeptReadsTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    OpenModel(0, JNEWRW, [&] {
      QBTAB(tab, "OWN", JINIT, "owners");
      int iktab = JNONE;
      QBFLD(number, "OWN.NUM", JIVAR, iktab, JNONE, JNONE, JNONE, "a number");
      QBFLDY(reals, "OWN.REAS", JRARD, "");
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
  int tab = 0, number = 0, reals = 0, a = 0, b = 0, c = 0;
  std::vector<float> values = std::vector<float>(40, 2.5f);
  respstat::KeptReads kept;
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

}  // namespace
}  // namespace korvel::qbtest
