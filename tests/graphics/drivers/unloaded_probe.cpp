// A small program for the test of a device that is not loaded: it opens a
// new model with the session's wind-up installed, changes a setting, installs
// the drivers and then opens device 87 ("open") or draws on it ("draw"),
// which ends the process through the graphics wind-up.
//
//   korvel_graphics_unloaded_probe open|draw FOLDER REPORT   exits 1 through the wind-up
//   korvel_graphics_unloaded_probe check FOLDER              0 when FOLDER/W1.MOD holds the change
#include <cstdio>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "graphics/drivers/install.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/vrax.h"
#include "platform/files.h"
#include "qb/src/store.h"
#include "session/kvsession.h"
#include "tests/session/opened_model.h"
#include "ui/xs.h"

namespace {

constexpr const char* kSetting = "Saved before the unloaded device stop";

void Silent(int, int, std::string_view) {}

int Stop(const std::string& mode, const std::string& folder, const std::string& report) {
  using namespace korvel;
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  UnitOpen(40, report, spec);
  int in = 5, out = 40;
  IOUNIT(1, in, out);
  Hooks().messageSink = Silent;
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  KvInstallWindup();
  platform::ChangeDirectory(folder);
  int st = 0;
  XSPTXT("Prefix", " ", st);
  XSPTXT("ModelPrefix", "W1", st);
  XSPALT("Status", "New", st);
  XSPTXT("Device", "Unknown", st);
  int status = 99;
  KVINIT("Initiate+Acc", status);
  if (status != 0) return 3;
  HBCHTC("COMPANY NAME", kSetting);
  GrInstallDrivers();
  int32_t available = 0;
  INQDRV(87, available);
  if (available != -1) return 5;
  if (mode == "open") {
    NITDEV(87);  // the stub refuses it: error 133 ends the run
    return 4;
  }
  // A device of the slot made current as an open one would be: the first
  // command it gets is the fatal error 134.
  NITDEV(0);
  KernelState& k = Kernel();
  const int32_t slot = GraphicsSlotOf(87);
  k.openSlot[1] = slot;
  k.currentSlot = slot;
  k.currentNumber = 87;
  G1CMDV(8, 0, 1);  // a marker command word
  return 4;
}

int Check(const std::string& folder) {
  korvel::sessiontest::OpenedModel model(folder + "/W1.MOD");
  if (model.status() != 0) return 5;
  return korvel::sessiontest::OpenedModel::Text("COMPANY NAME") == kSetting ? 0 : 6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && (std::string(argv[1]) == "open" || std::string(argv[1]) == "draw"))
    return Stop(argv[1], argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
  std::fprintf(stderr, "usage: open|draw FOLDER REPORT | check FOLDER\n");
  return 2;
}
