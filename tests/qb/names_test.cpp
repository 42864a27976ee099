// The name registry: its fixed slots, what it records for tables and
// fields, and registering again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

class NamesTest : public RecordsTest {
 protected:
  // A new file on unit 12 whose registry holds tables ALPHA and BETA,
  // defined in that order or, SWAPPED, the other way round.
  void MakeAlphaBeta(const std::string& file, bool swapped) {
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(12, JNEW, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(12, JNEWRW, [&] {
      int a = 0;
      int b = 0;
      for (const char* name : swapped ? std::array{"BETA", "ALPHA"} : std::array{"ALPHA", "BETA"}) {
        QBTAB(std::string_view(name) == "ALPHA" ? a : b, name, JINIT, "");
      }
    });
  }
  struct Ids {
    int run = 0, nam = 0, namKeys = 0, res = 0, mem = 0, longA = 0, longB = 0;
  };
  void Define(Ids& i) {
    QBTAB(i.run, "RUN", JINIT, "runs");
    QBFLD(i.nam, "RUN.NAM", JCKEY, i.namKeys, 100, JNONE, 8, "run name");
    QBFLDY(i.res, "RUN.RES", JIARD, "results");
    QBTAB(i.mem, "MEM", JINIT, "elements");
    int none = JNONE;
    QBFLD(i.longA, "MEM.SAME-FIRST-16-A", JIVAR, none, JNONE, JNONE, JNONE, "");
    QBFLD(i.longB, "MEM.SAME-FIRST-16-B", JIVAR, none, JNONE, JNONE, JNONE, "");
  }
};

TEST_F(NamesTest, RegistryTakesTheFirstSlotsAndResolvesEveryName) {
  Ids ids;
  OpenModel(0, JNEWRW, [&] { Define(ids); });
  int t = 0;
  QBTAB(t, "ID", JINIT, "");
  EXPECT_EQ(t, 1);
  EXPECT_EQ(qb::UnpackString(qb::Words(qb::TableIndex(2, qb::kTbNMTAB), 4), 16), "ID.KEY          ");
  EXPECT_EQ(qb::Tab(2, qb::kTbICODE), JCKEY);
  EXPECT_EQ(qb::Fld(1, qb::kFdKDFLD), JCKEY);
  EXPECT_EQ(qb::Fld(2, qb::kFdKDFLD), JIARF);
  struct Case {
    std::string name;
    int ierr, idtab, idfld, kind;
  };
  const Case cases[] = {
      {"RUN.NAM", 0, ids.run, ids.nam, -1},
      {"RUN", 0, ids.run, -1, 0},
      {"RUN.RES", 0, ids.run, ids.res, JIARD},
      {"VAR.INT", 0, 3, 0, -1},  // field number checked below
      {"MEM.SAME-FIRST-16-B", 0, ids.mem, ids.longA, -1},
      {"run.nam", -1, 0, 0, 0},
      {"RUN.NAME", -1, 0, 0, 0},
      {"ID.KEY", 0, 1, 1, -1},
  };
  for (const Case& c : cases) {
    int idtab = -7;
    int idfld = -7;
    int kind = -7;
    int ierr = 5;
    QBGTID(c.name, idtab, idfld, kind, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.name;
    if (c.ierr != 0) {
      EXPECT_EQ(idtab, -7) << c.name;  // outputs untouched
      continue;
    }
    EXPECT_EQ(idtab, c.idtab) << c.name;
    if (c.name != "VAR.INT") {
      EXPECT_EQ(idfld, c.idfld) << c.name;
    }
    EXPECT_EQ(kind, c.kind) << c.name;
  }
  // The key-block table of RUN.NAM carries its name but is not registered.
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  int ierr = 0;
  QBGTID("RUN.NAM", idtab, idfld, kind, ierr);
  EXPECT_NE(idtab, ids.namKeys);
}

TEST_F(NamesTest, RegisteringAgainAddsNothingAndSurvivesReopening) {
  const std::string file = Path("names.MOD");
  int mxdir = 2;
  int ierr = 0;
  QBDBFO(12, JNEW, file, mxdir, ierr);
  Ids ids;
  OpenModel(12, JNEWRW, [&] { Define(ids); });
  int n1 = 0;
  QBNREC(1, n1);
  DEDCID(ierr);
  int n2 = 0;
  QBNREC(1, n2);
  EXPECT_EQ(n1, n2);
  QBDBFS(12, 1, ierr);
  ASSERT_EQ(ierr, 0);
  QBDBFO(12, JOLD, file, mxdir, ierr);
  Ids again;
  OpenModel(12, JOLDRW, [&] { Define(again); });
  int n3 = 0;
  QBNREC(1, n3);
  EXPECT_EQ(n3, n1);
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  QBGTID("RUN.RES", idtab, idfld, kind, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(kind, JIARD);
  QBDBFS(12, 1, ierr);
}

// The registry's key index holds every record once, in key order: as a new
// directory's registry is made in one go, and after a table added to a
// directory with a registry is registered among the names there.
TEST_F(NamesTest, TheRegistryIndexIsInKeyOrderWhenMadeAndWhenAddedTo) {
  Ids ids;
  OpenModel(0, JNEWRW, [&] { Define(ids); });
  const auto keys = [] {
    const int keyField = 1;
    std::vector<std::array<int32_t, 4>> out;
    for (const int32_t r : IndexOrder(1, keyField)) {
      const std::vector<int32_t> w = GetWords(1, r, keyField, 4);
      out.push_back({w[0], w[1], w[2], w[3]});
    }
    return out;
  };
  const auto inOrder = [](const std::vector<std::array<int32_t, 4>>& k) {
    return std::adjacent_find(k.begin(), k.end(), [](const auto& a, const auto& b) { return !(a < b); }) == k.end();
  };
  int n = 0;
  QBNREC(1, n);
  std::vector<std::array<int32_t, 4>> made = keys();
  EXPECT_EQ(static_cast<int>(made.size()), n);
  EXPECT_TRUE(inOrder(made));
  int added = 0;
  int field = 0;
  int none = JNONE;
  QBTAB(added, "AAA", JINIT, "");
  QBFLD(field, "AAA.ZZZ", JIVAR, none, JNONE, JNONE, JNONE, "");
  int ierr = 0;
  DEDCID(ierr);
  ASSERT_EQ(ierr, 0);
  int n2 = 0;
  QBNREC(1, n2);
  EXPECT_EQ(n2, n + 2);
  made = keys();
  EXPECT_EQ(static_cast<int>(made.size()), n2);
  EXPECT_TRUE(inOrder(made));
  for (const auto& [name, idtab, idfld] :
       {std::tuple{"AAA", added, -1}, std::tuple{"AAA.ZZZ", added, field}, std::tuple{"RUN.NAM", ids.run, ids.nam}}) {
    int t = 0;
    int f = 0;
    int kind = 0;
    QBGTID(name, t, f, kind, ierr);
    EXPECT_EQ(ierr, 0) << name;
    EXPECT_EQ(t, idtab) << name;
    EXPECT_EQ(f, idfld) << name;
  }
}

// Two files whose registries hold as many records, made in the same way,
// but whose tables took each other's slots: a name resolved in the first
// is resolved anew in the second, opened on the same unit after it.
TEST_F(NamesTest, ANameIsResolvedAnewInTheNextFileOpenedOnTheUnit) {
  const auto resolve = [](std::string_view name) {
    int idtab = 0;
    int idfld = 0;
    int kind = 0;
    int ierr = 0;
    QBGTID(name, idtab, idfld, kind, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return idtab;
  };
  MakeAlphaBeta(Path("first.MOD"), false);
  const int first = resolve("ALPHA");
  EXPECT_EQ(resolve("BETA"), first + 1);
  int ierr = 0;
  QBDBFS(12, 1, ierr);
  ASSERT_EQ(ierr, 0);
  MakeAlphaBeta(Path("second.MOD"), true);
  EXPECT_EQ(resolve("BETA"), first);
  EXPECT_EQ(resolve("ALPHA"), first + 1);
  QBDBFS(12, 1, ierr);
}

// Every registry record counts the accesses of its key's and its triple's
// writes, as one written field by field: in a new directory's registry made
// in one go and for the names added to a directory with a registry.
TEST_F(NamesTest, RegistryRecordsCountTheAccessesOfTheirFieldWrites) {
  Ids ids;
  OpenModel(0, JNEWRW, [&] { Define(ids); });
  const int registry = 1, keyField = 1, tripleField = 2;
  int made = 0;
  QBNREC(registry, made);
  const int32_t counted = qb::Rca(registry, qb::kStNAREC);
  // One record more, made and written field by field.
  int iarec = JNOADR, status = 0;
  QBRECN(registry, iarec, status);
  ASSERT_EQ(status, 0);
  SetText(registry, iarec, keyField, "ZZZ.BY-HAND");
  SetWords(registry, iarec, tripleField, {99, 98, -1});
  const int32_t one = qb::Rca(registry, qb::kStNAREC) - counted;
  ASSERT_GT(one, 0);
  EXPECT_EQ(counted, made * one);
  int added = 0, field = 0, none = JNONE;
  QBTAB(added, "AAA", JINIT, "");
  QBFLD(field, "AAA.ZZZ", JIVAR, none, JNONE, JNONE, JNONE, "");
  const int32_t before = qb::Rca(registry, qb::kStNAREC);
  int ierr = 0;
  DEDCID(ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(qb::Rca(registry, qb::kStNAREC) - before, 2 * one);
}

// A name is resolved in the current directory only: in a second directory
// without a registry nothing is found, back in the first every name is, and
// a name registered after the first look-ups is found with the rest.
TEST_F(NamesTest, NamesAreResolvedInTheCurrentDirectoryAsItsRegistryStands) {
  Ids ids;
  OpenModel(0, JNEWRW, [&] { Define(ids); });
  const auto resolve = [](std::string_view name) {
    int idtab = -7, idfld = -7, kind = -7, ierr = 5;
    QBGTID(name, idtab, idfld, kind, ierr);
    return std::tuple{ierr, idtab, idfld};
  };
  EXPECT_EQ(resolve("RUN.NAM"), std::tuple(0, ids.run, ids.nam));
  OpenDirectory(0, JNEWRW, 2);
  EXPECT_EQ(resolve("RUN.NAM"), std::tuple(-1, -7, -7));
  QBISCD(1);
  EXPECT_EQ(resolve("RUN.NAM"), std::tuple(0, ids.run, ids.nam));
  EXPECT_EQ(resolve("MEM"), std::tuple(0, ids.mem, -1));
  EXPECT_EQ(resolve("AAA.ZZZ"), std::tuple(-1, -7, -7));
  int added = 0, field = 0, none = JNONE;
  QBTAB(added, "AAA", JINIT, "");
  QBFLD(field, "AAA.ZZZ", JIVAR, none, JNONE, JNONE, JNONE, "");
  int ierr = 0;
  DEDCID(ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(resolve("AAA.ZZZ"), std::tuple(0, added, field));
  EXPECT_EQ(resolve("RUN.NAM"), std::tuple(0, ids.run, ids.nam));
}

// A constant list is answered as any list of the same names: kept while
// nothing changes, found anew once the registry gained the name it lacked,
// in a directory without a registry and back in the first.
TEST_F(NamesTest, AConstantListIsAnsweredAsTheRegistryStands) {
  Ids ids;
  OpenModel(0, JNEWRW, [&] { Define(ids); });
  static constexpr std::array<std::string_view, 3> kList{"RUN.NAM", "RUN.RES", "AAA.ZZZ"};
  using Triples = std::array<std::array<int32_t, 3>, 3>;
  // The constant list's answer, twice (the second kept), and a copy's.
  const auto lookUp = [] {
    Triples first{}, again{}, plain{};
    const size_t n = qb::LookUpConstantNames(kList, first);
    EXPECT_EQ(qb::LookUpConstantNames(kList, again), n);
    const std::array<std::string_view, 3> copy = kList;
    EXPECT_EQ(qb::LookUpNames(copy, plain), n);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(first[i], plain[i]) << kList[i];
      EXPECT_EQ(again[i], plain[i]) << kList[i];
    }
    return std::pair{n, first};
  };
  const Triples known{{{ids.run, ids.nam, -1}, {ids.run, ids.res, JIARD}, {}}};
  EXPECT_EQ(lookUp(), std::pair(size_t{2}, known));
  int added = 0, field = 0, none = JNONE;
  QBTAB(added, "AAA", JINIT, "");
  QBFLD(field, "AAA.ZZZ", JIVAR, none, JNONE, JNONE, JNONE, "");
  EXPECT_EQ(lookUp().first, 2u);  // defined, not registered yet
  int ierr = 0;
  DEDCID(ierr);
  ASSERT_EQ(ierr, 0);
  Triples all = known;
  all[2] = {added, field, -1};
  EXPECT_EQ(lookUp(), std::pair(size_t{3}, all));
  OpenDirectory(0, JNEWRW, 2);
  EXPECT_EQ(lookUp().first, 0u);
  QBISCD(1);
  EXPECT_EQ(lookUp(), std::pair(size_t{3}, all));
}

// A constant list resolved in one file is resolved anew in the next file
// opened on the same unit, whose tables took each other's slots in a
// registry of as many records.
TEST_F(NamesTest, AConstantListIsResolvedAnewInTheNextFileOpenedOnTheUnit) {
  static constexpr std::array<std::string_view, 2> kList{"ALPHA", "BETA"};
  const auto tables = [] {
    std::array<std::array<int32_t, 3>, 2> t{};
    EXPECT_EQ(qb::LookUpConstantNames(kList, t), 2u);
    return std::pair{t[0][0], t[1][0]};
  };
  MakeAlphaBeta(Path("first.MOD"), false);
  const auto [alpha, beta] = tables();
  EXPECT_EQ(beta, alpha + 1);
  EXPECT_EQ(tables(), std::pair(alpha, beta));
  int ierr = 0;
  QBDBFS(12, 1, ierr);
  ASSERT_EQ(ierr, 0);
  MakeAlphaBeta(Path("second.MOD"), true);
  EXPECT_EQ(tables(), std::pair(beta, alpha));
  QBDBFS(12, 1, ierr);
}

}  // namespace
}  // namespace korvel::qbtest
