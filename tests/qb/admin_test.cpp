// The administration table of a model file.
#include "qb/src/accessors.h"
#include "tests/qb/store_fixture.h"

namespace korvel::qbtest {
namespace {

// The helpers look the table and its fields up by name on each call, so they still work after the
// store is reset and the model reopened.
class AdminTest : public StoreTest {
 protected:
  // Records count from 1: each step asks for the next record, starting from JNOADR, so Exit(2)
  // takes two steps.
  std::string Exit(int record) {
    int idtab = 0, dte = 0, kind = 0, ierr = 0;
    QBGTID("ADM.DTE", idtab, dte, kind, ierr);
    int iarec = JNOADR;
    for (int k = 0; k < record; ++k) QBADAD(idtab, JALLNX, iarec);
    Chars<24> t;
    int n = 0;
    QBFC1(JGET, idtab, iarec, dte, t, n);
    return std::string(t.trimmed());
  }
  int Records() {
    int idtab = 0, f = 0, kind = 0, ierr = 0, n = 0;
    QBGTID("ADM", idtab, f, kind, ierr);
    QBNREC(idtab, n);
    return n;
  }
};

TEST_F(AdminTest, OneRecordForEachRunThatOpensTheFile) {
  Bring(true);
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(Exit(1), "*** NOT CLOSED ***");
  Chars<11> apn("X"), apv("Y");
  Chars<72> ttl("T");
  int32_t dbv = 9;
  int ierr = 0;
  // A second INIT in the same run is refused with -2 and adds no record.
  HBCADM("INIT", apn, apv, dbv, ttl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(Records(), 1);
  Close();
  HbResetStore();
  Bring(false);
  EXPECT_EQ(Records(), 2);
  EXPECT_EQ(Exit(2), "*** NOT CLOSED ***");
  // LAST overwrites the arguments, so X, Y, T and 9 from the refused INIT must be gone.
  HBCADM("LAST", apn, apv, dbv, ttl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(apn.trimmed(), "KORVEL");
  EXPECT_EQ(apv.trimmed(), "1.0");
  EXPECT_EQ(ttl.trimmed(), "NONE");
  EXPECT_EQ(dbv, 1);
  EXPECT_EQ(Records(), 2);
  HBCADM("EXIT", apn, apv, dbv, ttl, ierr);
  // EXIT stamps the newest record only; the first run's record stays marked as not closed.
  EXPECT_EQ(Exit(1), "*** NOT CLOSED ***");
  EXPECT_NE(Exit(2), "*** NOT CLOSED ***");
  EXPECT_EQ(Exit(2).size(), 20u);  // DD-MON-YYYY, blank, HH:MM:SS
  // Action names are case-sensitive: "init" is as unknown as "OTHER".
  for (const char* action : {"init", "OTHER"}) {
    HBCADM(action, apn, apv, dbv, ttl, ierr);
    EXPECT_EQ(ierr, -4) << action;
  }
}

// NONSENSE also gives -1 here, not -4, so the missing table is reported before the action name is
// judged.
TEST_F(AdminTest, ADirectoryWithoutTheTableGivesMinusOne) {
  OpenModel(0, JNEWRW, [] {});
  Chars<11> apn, apv;
  Chars<72> ttl;
  int32_t dbv = 0;
  for (const char* action : {"INIT", "ENTER", "LAST", "EXIT", "NONSENSE"}) {
    int ierr = 0;
    HBCADM(action, apn, apv, dbv, ttl, ierr);
    EXPECT_EQ(ierr, -1) << action;
  }
}

// HBDADM defines the table but adds no record, which leaves these actions nothing to work on.
TEST_F(AdminTest, EmptyTableGivesMinusThree) {
  OpenModel(0, JNEWRW, [] {
    int e = 0;
    HBDADM(e);
  });
  Chars<11> apn, apv;
  Chars<72> ttl;
  int32_t dbv = 0;
  for (const char* action : {"CHANGE", "ENTER", "LAST", "EXIT"}) {
    int ierr = 0;
    HBCADM(action, apn, apv, dbv, ttl, ierr);
    EXPECT_EQ(ierr, -3) << action;
  }
}

}  // namespace
}  // namespace korvel::qbtest
