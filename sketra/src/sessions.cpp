// Drawing sessions: the state refusals of beginning and ending sessions and
// displays, and the release of devices and plot files at exit.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "graphics/kernel/vrax.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"

namespace korvel {
namespace {

void NotYet(std::string_view routine, int32_t& status) {
  MSGPUT(std::string(routine) + ": drawing sessions are not available in this version");
  MSGUSE(2);
  status = 1;
}

}  // namespace

void SKBDRW(int32_t& status) {
  if (SKWCHK("Initialized", false, true, "SKBDRW") || SKWCHK("Drawing", true, true, "SKBDRW")) {
    status = -1;
    return;
  }
  NotYet("SKBDRW", status);
}

void SKBDIS(std::string_view type, std::string_view name, int32_t& status) {
  (void)type;
  (void)name;
  if (SKWCHK("Drawing", false, true, "SKBDIS") || SKWCHK("Drawing DIS", true, true, "SKBDIS")) {
    status = -1;
    return;
  }
  NotYet("SKBDIS", status);
}

void SKEDIS(int32_t& status) {
  if (SKWCHK("Drawing DIS", false, true, "SKEDIS")) {
    status = -1;
    return;
  }
  NotYet("SKEDIS", status);
}

void SKEDRW(int32_t& status) {
  if (SKWCHK("Drawing DIS", true, true, "SKEDRW") || SKWCHK("Drawing", false, true, "SKEDRW")) {
    status = -1;
    return;
  }
  NotYet("SKEDRW", status);
}

void SKEXIT(int32_t& status) {
  if (SKWCHK("Initialized", false, true, "SKEXIT")) {
    status = -1;
    return;
  }
  sketra::Module& m = sketra::State();
  status = 0;
  // The plot file is complete only once its device is released and the file
  // closed; a session left open is ended first so the device can change.
  m.drawingType = -1;
  int32_t st = 0;
  SKOFIL("C", st);
  for (sketra::DeviceEntry& d : m.devices) {
    if (!d.initialised) continue;
    RLSDEV(d.number % 100);
    d.initialised = false;
  }
  if (st < 0) status = st;
}

}  // namespace korvel
