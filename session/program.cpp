// Program entry and registration of every module by name.
#include "session/program.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "envfat/frame.h"
#include "frame/define.h"
#include "frame/rundefs.h"
#include "frame/rundelete.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/machine.h"
#include "foundation/numerics/matvec.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/text/padded.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "qb/src/admin.h"
#include "qb/src/fieldname.h"
#include "qb/src/objset.h"
#include "session/assign.h"
#include "session/command_line.h"
#include "session/list_watch.h"
#include "session/dataset.h"
#include "session/define.h"
#include "session/engine_hooks.h"
#include "session/fileopen.h"
#include "session/kvsession.h"
#include "session/listfill.h"
#include "session/run_settings.h"
#include "session/select.h"
#include "session/setcmd.h"
#include "session/transfer_model.h"
#include "session/vtf_output.h"
#include "ui/callbacks.h"
#include "ui/menu.h"
#include "ui/startup.h"

namespace korvel {

// The built-in menu text's tokens, made from it at build time
// (korvel_menu_tokens.cpp).
extern const unsigned char kKorvelMenuTokens[];
extern const std::size_t kKorvelMenuTokensSize;

namespace {

struct VersionEntry {
  const char* name;
  VersionRoutine routine;
};

// The version routines of the modules that are built, in numeric order.
// VERSION_2 (drawing module), VERSION_4 and VERSION_10 (results-file record
// layer) and VERSION_5 (response statistics) join this list with their
// modules.
const VersionEntry kVersions[] = {
    {"VERSION_0", VERSION_0},   {"VERSION_1", VERSION_1},   {"VERSION_3", VERSION_3},   {"VERSION_6", VERSION_6},
    {"VERSION_7", VERSION_7},   {"VERSION_8", VERSION_8},   {"VERSION_9", VERSION_9},   {"VERSION_11", VERSION_11},
    {"VERSION_12", VERSION_12}, {"VERSION_13", VERSION_13}, {"VERSION_14", VERSION_14}, {"VERSION_15", VERSION_15},
    {"VERSION_16", VERSION_16}, {"VERSION_17", VERSION_17}, {"VERSION_18", VERSION_18},
};

struct CallbackEntry {
  const char* name;
  Kind1Routine routine;
};

// The main program's command callbacks that are built, in the order of the
// program's callback table. The callbacks of the response-statistics and
// frame-structure modules, the FILE, DEFINE, ASSIGN, SELECT, PRINT, RUN,
// DISPLAY and list callbacks join it as their commands are built; until
// then the menu items naming them report the missing routine.
const CallbackEntry kCallbacks[] = {
    {"KVSELF", KVSELF}, {"KVCLST", KVCLST}, {"KVEXIT", KVEXIT}, {"KVINIT", KVINIT},
    {"KVMSCF", KVMSCF}, {"KVMSNC", KVMSNC}, {"KVRESF", KVRESF}, {"KVSELE", KVSELE},
    {"KVDTRF", KVDTRF}, {"KVSDEF", KVSDEF}, {"KVDFPA", KVDFPA}, {"KVDUMP", KVDUMP},
};

// The session index that the frame-structure module's run definitions read
// and store is the main program's own.
int& ModelSessionIndex() { return KvModel().sessionIndex; }

// The run-setting logical of a switch of the frame-structure module's DEFINE
// dialogs; none while the program holds no run settings (the fatigue engine
// has installed no run areas), and the switch is then refused.
bool* FrameRunSwitch(std::string_view item) {
  const KvEngineHooks& h = KvEngine();
  if (h.runLogical == nullptr) return nullptr;
  if (item == "Pfi") return &RsLog(runlog::kPfi);
  if (item == "Bdu") return &RsLog(runlog::kBdu);
  if (item == "MCd") return &RsLog(runlog::kMCd);
  if (item == "THToFile") return &RsLog(runlog::kTimeHistoryToFile);
  return nullptr;
}

}  // namespace

void VERSION_0(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date) {
  PadInto(name, "KORVEL");
  PadInto(description, "Postprocessor for stochastic fatigue ");
  PadInto(version, "3.4-03");
  PadInto(spare1, " ");
  PadInto(spare2, " ");
  PadInto(date, "15-APR-2011");
}

void KVDTRF(std::string_view, int& STATUS) { STATUS = 0; }

void KVREGS() {
  int stars = 5, highest = 2;
  TIDMEL(6, stars, highest);
  MSGDSU(2);
  for (const VersionEntry& v : kVersions) AIRGCB(1, v.routine, v.name);
  for (const CallbackEntry& c : kCallbacks) AIRGCB(1, c.routine, c.name);
  // DEFINE and PRINT FATIGUE-RESULTS-VTF-FILE.
  AIRGCB(1, Kind1Routine(KVDVTF), "KVDVTF");
  // The DELETE callback of the frame-structure module, and the session
  // index its run definitions share with the main program.
  AIRGCB(1, Kind1Routine(YCDELU), "YCDELU");
  AIRGCB(1, Kind1Routine(YCSDEF), "YCSDEF");
  YxBindSessionIndex(ModelSessionIndex);
  // The frame-structure module's DEFINE switches are logicals of the run
  // settings, saved with every run.
  YxBindRunSwitches(FrameRunSwitch);
  if (KvEngine().registerCallbacks != nullptr) KvEngine().registerCallbacks();
  HBRCBK();
  AIRGCB(1, Kind1Routine(HBCSET), "HBCSET");
  ZUREGC();
  // The dialogs' lists are filled again when what they list has changed.
  KvInstallListWatch();
}

namespace {
void*& Instance() {
  static void* instance = nullptr;
  return instance;
}
}  // namespace

void KvSetInstance(void* instance) { Instance() = instance; }
void* KvInstance() { return Instance(); }

int KorvelMain(const char* commandLine, bool secondInstance) {
  KVREGS();
  KvInstallWindup();
  const std::string program = RtnGetVersionText("Version_0", "PROGRAM").value_or("KORVEL");
  // The argument vector lives until the process ends.
  static std::vector<std::string> args;
  args = {program};
  if (commandLine != nullptr) args.emplace_back(commandLine);
  static std::vector<char*> argv;
  argv.clear();
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  if (secondInstance) return 0;
  const std::string_view line = commandLine != nullptr ? std::string_view(commandLine) : std::string_view();
  if (KvAsksForHelp(line)) return KvCheckCommandLine(line, stdout, stderr);
  ClParse(nullptr, argc, argv.data());
  if (const int refused = KvCheckCommandLine(line, stdout, stderr); refused >= 0) return refused;
  // The message log waits for the model's open: a start refused (the model
  // in use, a missing file) leaves the folder's log as it was.
  HoldMessageLog(true);
  WxSetBuiltinMenuText(kKorvelMenuText);
  WxSetBuiltinMenuTokens(kKorvelMenuTokens, kKorvelMenuTokensSize);
  WxInit(argc, argv.data());
  WxStart();
  std::fputs("Illegal exit from Wendix main program.\n", stdout);
  PRGEXI(1);
}

}  // namespace korvel
