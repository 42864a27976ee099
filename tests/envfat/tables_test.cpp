/*
 * Compares the environment table definitions with what a model holds after it has been created,
 * closed and opened again. Names of the form table.field are resolved to a table id, a field id
 * and a kind, and row access then works with those ids. The definition list itself is also checked
 * by position, name and size, without a model. Each test closes the model it opened before it ends
 * or opens another.
 */
#include "envfat/tables.h"

#include <gtest/gtest.h>

#include "qb/src/accessors.h"
#include "qb/src/qb.h"
#include "tests/envfat/env_fixture.h"

namespace korvel::envtest {
namespace {

using TablesTest = EnvTest;

bool IsDynamic(int kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }

// The registry's kind of a field: its dynamic kind, or -1 for any other
// field; -99 when the name does not resolve.
int KindOf(std::string_view name) {
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(name, idtab, idfld, kind, ierr);
  return ierr == 0 ? kind : -99;
}

TEST_F(TablesTest, NewModelHasEveryFieldOfTheEightTablesAndNoRows) {
  // Closing and reopening makes the checks below see what was stored, not just what creating the
  // model left in memory.
  BringModel(true);
  Close();
  BringModel(false);
  ASSERT_EQ(EnvTableDefinitions().size(), 8u);
  for (const EnvTableDef& t : EnvTableDefinitions()) {
    for (const EnvFieldDef& f : t.fields) {
      EXPECT_EQ(KindOf(f.name), IsDynamic(f.kind) ? f.kind : -1) << f.name;
    }
    int idtab = 0, idfld = 0, kind = 0, ierr = 0;
    // QBGTID resolves field names, so the table id is obtained through the first field. Its
    // four-character prefix is replaced by t.name, which puts the table's own name to the test as
    // well.
    QBGTID(std::string(t.name) + "." + std::string(t.fields[0].name.substr(4)), idtab, idfld, kind, ierr);
    ASSERT_EQ(ierr, 0);
    int n = -1;
    QBNREC(idtab, n);
    EXPECT_EQ(n, 0) << t.name;
  }
  Close();
}

TEST_F(TablesTest, FieldTextsAndSizesAsTheOtherModulesUseThem) {
  const EnvTableDef* wst = EnvTableDefinition("WST");
  ASSERT_NE(wst, nullptr);
  EXPECT_EQ(wst->fields[6].name, "WST.PRB");
  EXPECT_EQ(wst->fields[6].text, "Probability of occurence of ith seastate (JRARD)");
  const EnvTableDef* dwd = EnvTableDefinition("DWD");
  ASSERT_NE(dwd, nullptr);
  std::string names;
  for (const EnvFieldDef& f : dwd->fields) names += std::string(f.name.substr(4)) + " ";
  EXPECT_EQ(names, "DIR TXT ANG RES DIS HGT PER OCC NST DAF TIM ");
  const EnvTableDef* snc = EnvTableDefinition("SNC");
  ASSERT_NE(snc, nullptr);
  EXPECT_EQ(snc->fields[0].chars, 16);
  EXPECT_EQ(snc->fields[4].count, 10);
  EXPECT_EQ(EnvTableDefinition("XYZ"), nullptr);
}

TEST_F(TablesTest, RowsOfTheSharedTablesCanBeWrittenAndReadBack) {
  BringModel(true);
  int idtab = 0, idnam = 0, idspc = 0, idscl = 0, kind = 0, ierr = 0;
  QBGTID("EQD.NAM", idtab, idnam, kind, ierr);
  QBGTID("EQD.SPC", idtab, idspc, kind, ierr);
  QBGTID("EQD.SCL", idtab, idscl, kind, ierr);
  ASSERT_EQ(ierr, 0);
  int iarec = -1, st = 0, nch = 8;
  QBRECN(idtab, iarec, st);
  ASSERT_EQ(st, 0);
  Chars<8> name("X"), spc("EQSPEC1");
  float scl = 1.5f;
  QBFC1(JPUT, idtab, iarec, idnam, name.span(), nch);
  QBFC1(JPUT, idtab, iarec, idspc, spc.span(), nch);
  QBFR1(JPUT, idtab, iarec, idscl, scl);
  Close();
  BringModel(false);
  QBGTID("EQD.NAM", idtab, idnam, kind, ierr);
  int pos = 0;
  // The row is searched again by its key text, so the address from before the close is not reused.
  // JNOADR means that no row has this key.
  QBKCH1(idtab, idnam, Chars<8>("X"), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  Chars<8> got;
  float s = 0;
  QBFC1(JGET, idtab, iarec, idspc, got.span(), nch);
  QBFR1(JGET, idtab, iarec, idscl, s);
  EXPECT_EQ(got.str(), "EQSPEC1");
  EXPECT_EQ(s, 1.5f);
  Close();
}

}  // namespace
}  // namespace korvel::envtest
