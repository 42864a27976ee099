/*
 * Gives every caller the same writable hook table.
 */
#include "session/engine_hooks.h"

namespace korvel {

KvEngineHooks& KvEngine() {
  // Built at the first call, with all hooks null.
  static KvEngineHooks hooks;
  return hooks;
}

}  // namespace korvel
