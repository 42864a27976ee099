// A new model file as the session creates it: common-data directory with
// the registry, the dynamic-array tables, the administration table, the
// store's tables and the environment library's tables; the store installed.
#pragma once

#include <string>
#include <vector>

#include "envfat/newmodel.h"
#include "qb/src/admin.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "tests/qb/store_fixture.h"

namespace korvel::envtest {

class EnvTest : public qbtest::StoreTest {
 protected:
  // Creates (fresh) or opens "model.MOD" on unit 11. A fresh model gets the
  // tables that `define` lays down after the store's.
  template <typename Define>
  void BringModel(bool fresh, Define define) {
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(11, fresh ? JNEW : JOLD, Path("model.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, fresh ? JNEWRW : JOLDRW,
        [&] {
          int e = 0;
          HBDADM(e);
          HBDCTB(e);
          if (fresh) define();
        },
        64 * 4096, 48, 144);
    Chars<11> apn("KORVEL"), apv("1.0");
    Chars<72> ttl("NONE");
    int32_t dbv = 1;
    HBCADM(fresh ? "INIT" : "ENTER", apn, apv, dbv, ttl, ierr);
    ASSERT_EQ(ierr, 0);
    int dir = 1;
    HBSDIR("INSTALL", dir);
  }
  void BringModel(bool fresh) {
    BringModel(fresh, [] {
      int e = 0;
      ZuDefineModelTables(e);
    });
  }
  // The record addresses of a table in creation order.
  static std::vector<int32_t> Rows(std::string_view table) {
    int idtab = 0, idfld = 0, kind = 0, ierr = 0;
    QBGTID(std::string(table) + ".NAM", idtab, idfld, kind, ierr);
    return ChainOrder(idtab);
  }
};

}  // namespace korvel::envtest
