// Reset of every module state of the library, for tests.
#include "qb/src/qb.h"
#include "qb/src/pagefile.h"
#include "qb/src/records_internal.h"
#include "qb/src/access.h"
#include "qb/src/btree.h"
#include "qb/src/objset.h"
#include "qb/src/store.h"

namespace korvel {

void QbResetForTests() {
  PageFileAbandonAll();
  QbResetPageArea();
  QbResetSchema();
  qb::ResetRegistryState();
  QbResetAccess();
  QbResetBtree();
  QbResetObjectSets();
  QbResetDump();
  HbResetStore();
  QbResetErrors();
  QbSetMessageSink(nullptr);
  QbSetMessageBox(nullptr);
}

}  // namespace korvel
