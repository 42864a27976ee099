#include "session/drawing_hooks.h"

namespace korvel {

KvDrawingHooks& KvDrawing() {
  static KvDrawingHooks hooks;
  return hooks;
}

}  // namespace korvel
