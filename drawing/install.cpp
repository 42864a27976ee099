#include "drawing/install.h"

#include <cstdint>
#include <string_view>

#include "session/drawing_hooks.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

int Start(std::string_view program, std::string_view version, int plotUnit) {
  int32_t status = 0;
  SKINIT(program, version, "VANTO PROG VERS DATE", plotUnit, status);
  return status;
}

int Exit() {
  // A run that never started the module has nothing to close.
  if (SKWINF(0) != 0) return 0;
  int32_t status = 0;
  SKEXIT(status);
  return status;
}

}  // namespace

void SkInstallSessionHooks() {
  KvDrawing().start = Start;
  KvDrawing().exit = Exit;
}

}  // namespace korvel
