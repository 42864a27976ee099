// Reset of every module state of the library, for tests.
#include "qb/src/qb.h"
#include "qb/src/pagefile.h"
#include "qb/src/records_internal.h"

namespace korvel {

void QbResetForTests() {
  PageFileAbandonAll();
  QbResetPageArea();
  QbResetSchema();
  qb::ResetRegistryState();
  QbResetErrors();
  QbSetMessageSink(nullptr);
  QbSetMessageBox(nullptr);
}

}  // namespace korvel
