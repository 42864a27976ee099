// The module's tables in the common directory and in a body directory, the
// data-set directories by name, and the start-up defaults.
#include <array>
#include <string>

#include "qb/src/names.h"
#include "qb/src/store.h"
#include "respstat/dirs.h"
#include "respstat/tables.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

class TablesTest : public RsTest {};

bool Resolves(std::string_view name) {
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID(Chars<16>(name).view(), tab, fld, kind, ierr);
  return ierr == 0 && tab > 0 && fld > 0;
}

TEST_F(TablesTest, EveryFieldResolvesInTheCommonAndInABodyDirectoryButSupOnlyInTheCommon) {
  NewModel();
  AddBody(3, "HULL");
  for (int dir : {1, 3}) {
    Select(dir);
    int fields = 0;
    for (const YxTableDef& t : RsModuleTables()) {
      for (const YxFieldDef& f : t.fields) {
        EXPECT_TRUE(Resolves(f.name)) << f.name << " in directory " << dir;
        ++fields;
      }
    }
    EXPECT_EQ(fields, 81);
    // The one field name with two letters after the point, padded to 16.
    EXPECT_TRUE(Resolves("SPD.HS          "));
    EXPECT_EQ(Resolves("SUP.NAM"), dir == 1) << dir;
  }
}

TEST_F(TablesTest, GetbdsSelectsTheDataSetsDirectoryAndLeavesTheCallersForAnUnknownName) {
  NewModel();
  AddBody(3, "HULL");
  AddBody(4, "BARGE");
  struct Case {
    const char* name;
    int from, status, current;
  };
  for (const Case& c : {Case{"COMMON", 3, 0, 1}, Case{"BARGE", 1, 0, 4}, Case{"HULL", 4, 0, 3}, Case{"HULLX", 4, 1, 4},
                        Case{"", 3, 1, 3}}) {
    Select(c.from);
    int st = -9;
    GETBDS(c.name, st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_EQ(CurrentDirectory(), c.current) << c.name;
  }
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(TablesTest, RsinitWritesTheDefaultsWhereTheStoreCutsKeysAndKeepsWhatTheUserChanged) {
  NewModel();
  // Scalar keys are kept as their first 16 characters: the five direction
  // keys are one value.
  HBCHRC("DISPLAY ID WavDi3", 37.5f);
  float v = 0.0f;
  HBGERC("DISPLAY ID WavDir", v);
  EXPECT_EQ(v, 37.5f);
  std::array<int32_t, 12> p{};
  int n = 0, ierr = 0;
  HBGEIA("L_T_PROBABILITY", 12, 1, n, p, ierr);
  ASSERT_EQ(n, 10);
  EXPECT_EQ((std::array<int32_t, 10>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]}),
            (std::array<int32_t, 10>{2, 4, 6, 8, 10, 0, 0, 0, 0, 0}));
  int32_t scratch = 0, elem = 0;
  HBGEIC("SCRATCH RIF", scratch);
  HBGEIC("DISPLAY ID Elem", elem);
  EXPECT_EQ(scratch, 14);
  EXPECT_EQ(elem, 11);
  std::array<float, 6> rp{};
  HBGERA("RETURN PERIOD", 6, 1, n, rp, ierr);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(rp[4], 100.0f);
  Chars<20> absc;
  HBGETC("DISPLAY ID Absc", absc);
  EXPECT_EQ(absc.trimmed(), "Wave Direction");
  // A second start-up keeps a scalar the user changed.
  HBCHIC("MULTIPLE BODY", 1);
  int st = -9;
  RSINIT(20, st);
  EXPECT_EQ(st, 0);
  int32_t multiple = 0;
  HBGEIC("MULTIPLE BODY", multiple);
  HBGEIC("SCRATCH RIF", scratch);
  EXPECT_EQ(multiple, 1);
  EXPECT_EQ(scratch, 14);
  EXPECT_TRUE(IssuedMessages().empty());
}

}  // namespace
}  // namespace korvel::rstest
