// A model file brought up as the start-up does: common-data directory with
// the registry, the dynamic-array tables, the administration table and the
// store's tables; the first administration record; the store installed;
// the default keys.
#pragma once

#include <string>

#include "qb/src/admin.h"
#include "qb/src/defaults.h"
#include "qb/src/store.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {

class StoreTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    HbResetStore();
    HbSetDeviceList(nullptr);
  }
  void TearDown() override {
    HbResetStore();
    HbSetDeviceList(nullptr);
    RecordsTest::TearDown();
  }
  // Creates (new) or opens the model "model.MOD" on unit 11.
  void Bring(bool fresh, bool defaults = true) {
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(11, fresh ? JNEW : JOLD, Path("model.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, fresh ? JNEWRW : JOLDRW,
        [] {
          int e = 0;
          HBDADM(e);
          HBDCTB(e);
        },
        64 * 4096, 48, 144);
    Chars<11> apn("KORVEL"), apv("1.0");
    Chars<72> ttl("NONE");
    int32_t dbv = 1;
    HBCADM(fresh ? "INIT" : "ENTER", apn, apv, dbv, ttl, ierr);
    ASSERT_EQ(ierr, 0);
    int dir = 1;
    HBSDIR("INSTALL", dir);
    if (fresh && defaults) {
      HBINCD("/work/models/", "HULL", "KORVEL", "1.0", "01-JAN-2026", 0, 11, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }
  void Close() {
    int ierr = 0;
    QBDBFS(11, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  static bool Said(std::string_view text) {
    for (const std::string& m : Messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace korvel::qbtest
