// A small program for the graphics kernel's fatal-end test: it opens a new
// model as the start-up dialog's accept does, with the session's wind-up
// installed, changes a setting of the model and then makes a graphics call
// with an argument out of range, which ends the process.
//
//   korvel_graphics_windup_probe stop FOLDER REPORT   exits 1 through the wind-up
//   korvel_graphics_windup_probe check FOLDER         0 when FOLDER/W1.MOD holds the change
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/vrax.h"
#include "platform/files.h"
#include "qb/src/store.h"
#include "session/kvsession.h"
#include "tests/session/opened_model.h"
#include "ui/xs.h"

namespace {

constexpr const char* kSetting = "Saved before the graphics stop";

// The start-up messages are of no interest here.
void Silent(int, int, std::string_view) {}

int Stop(const std::string& folder, const std::string& report) {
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
  NITDEV(0);
  CLRDEV(0, 300);  // mode out of range: the run ends here
  return 4;
}

int Check(const std::string& folder) {
  korvel::sessiontest::OpenedModel model(folder + "/W1.MOD");
  if (model.status() != 0) return 5;
  return korvel::sessiontest::OpenedModel::Text("COMPANY NAME") == kSetting ? 0 : 6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "stop") return Stop(argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
  std::fprintf(stderr, "usage: stop FOLDER REPORT | check FOLDER\n");
  return 2;
}
