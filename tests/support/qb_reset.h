// The model database library back to its state before QBINIT, for tests
// and benchmarks that open many models in one process: open files are
// dropped without writing; the page area, the schema tables, the fatal
// recursion guard and every module's own state (the field engine, the
// B-trees, the object sets, the dump file, the keyed store) are cleared,
// each by the reset it registered as a database-layer reset, and the
// report hooks are put back.
#pragma once

#include "foundation/state/reset.h"
#include "qb/src/qb.h"

namespace korvel {

inline void QbResetForTests() {
  ResetLayerState(ResetLayer::Database);
  QbSetMessageSink(nullptr);
  QbSetMessageBox(nullptr);
}

}  // namespace korvel
