// Reset of every module state of the library, for tests.
#include "qb/src/qb.h"
#include "qb/src/pagefile.h"

namespace korvel {

void QbResetForTests() {
  PageFileAbandonAll();
  QbResetPageArea();
  QbResetSchema();
  QbResetErrors();
  QbSetMessageSink(nullptr);
  QbSetMessageBox(nullptr);
}

}  // namespace korvel
