// Reset of every module state of the library, for tests. Each module
// registers its own reset with the reset registry (foundation/state) as a
// database-layer reset; this runs them and puts the report hooks back.
#include "foundation/state/reset.h"
#include "qb/src/qb.h"

namespace korvel {

void QbResetForTests() {
  ResetLayerState(ResetLayer::Database);
  QbSetMessageSink(nullptr);
  QbSetMessageBox(nullptr);
}

}  // namespace korvel
