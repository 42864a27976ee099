// Start-up and event entry.
#include "ui/startup.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "foundation/messages/hooks.h"
#include "foundation/text/chars.h"
#include "foundation/text/str.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/help.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/menu.h"
#include "ui/printout.h"
#include "ui/proctalk.h"
#include "ui/states.h"
#include "ui/ui_msg.h"
#include "ui/winiface.h"
#include "ui/xs.h"

namespace korvel {
namespace {

struct StartupState {
  bool lineMode = false;
  std::string programName;
  std::string appName;
  // The first argument handed back to the caller: a copy of the application
  // name that lives as long as the process.
  std::string firstArgument;
  WxMenuItem* root = nullptr;
  WxMenuItem* menuBar = nullptr;
  bool parentTalk = false;
  bool initialised = false;
  WxVersionTexts version;
};

StartupState& State() { return ModuleState<StartupState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool OptionSet(const char* name) { return ClIsSet(name) == 1; }

std::optional<std::string> Option(const char* name) {
  int status = 0;
  std::optional<std::string> value = ClGetStr(name, status);
  if (status != 0) return std::nullopt;
  return value;
}

// A switch option that is given and not negated (/NONAME stores "OFF").
bool SwitchOn(const char* name) {
  if (!OptionSet(name)) return false;
  const std::optional<std::string> value = Option(name);
  return !value || !StrEqualNoCase(*value, "OFF");
}

void Fill(std::span<char> field, std::string_view text) {
  std::fill(field.begin(), field.end(), ' ');
  for (std::size_t i = 0; i < text.size() && i < field.size(); ++i) field[i] = text[i];
}

// Module and Version ID with two blanks between, Module alone without one.
std::string ProgramTitle(const WxVersionTexts& v) {
  return v.versionId ? v.module.value_or("") + "  " + *v.versionId : v.module.value_or("");
}

}  // namespace

void VERSION_1(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date) {
  Fill(name, "ZUROVUZ");
  Fill(description, "VANTO User Interface Environment");
  Fill(version, "3.3-15");
  Fill(spare1, " ");
  Fill(spare2, " ");
  Fill(date, "13-APR-2011");
}

void WxVersionInfoLoad(int programOnly) {
  StartupState& s = State();
  WxVersionTexts& v = s.version;
  const RoutineEntry* entry = RtnFindEntry("VERSION_0");
  if (entry != nullptr && std::holds_alternative<VersionRoutine>(entry->function)) {
    XSRSET();
    WxAiPutVersionInfo(programOnly != 0 ? 1 : 0, std::get<VersionRoutine>(entry->function));
  } else if (RtnFindEntry("STARTUPINFO") != nullptr) {
    XSRSET();
    int status = 0;
    RtnCallByName("STARTUPINFO", "", &status);
    if (status != 0) {
      // No text changes; a program that never had a title gets its name.
      if (v.title.empty()) v.title = v.module ? ProgramTitle(v) : s.programName;
      return;
    }
  } else {
    v.title = s.programName;
    return;
  }
  WxAiSelect();
  auto read = [](const char* key, std::optional<std::string>& held) {
    if (WxAiIsPresent(key) == 0) return;
    std::optional<std::string> value;
    if (WxAiGetTxt(key, value) == 0 && value) held = value;
  };
  read("Module", v.module);
  read("Version ID", v.versionId);
  read("Version Date", v.versionDate);
  read("Subtitle", v.subtitle);
  read("Impl Update", v.implUpdate);
  read("Access Time", v.accessTime);
  read("Computer", v.computer);
  read("Oper System", v.operSystem);
  read("Installation", v.installation);
  read("User Name", v.userName);
  if (WxAiIsPresent("CPU Id") != 0) WxAiGetInt("CPU Id", v.cpuId);
  v.title = v.module ? ProgramTitle(v) : s.programName;
  WxJnlFacts facts;
  facts.program = v.module;
  facts.version = v.versionId;
  facts.date = v.versionDate;
  facts.user = v.userName;
  facts.installation = v.installation;
  facts.computer = v.computer;
  facts.system = v.operSystem;
  WxJnlSetFacts(facts);
}

const WxVersionTexts& WxVersion() { return State().version; }
bool WxLineMode() { return State().lineMode; }
bool WxParentTalk() { return State().parentTalk; }
const std::string& WxAppName() { return State().appName; }
WxMenuItem* WxRootItem() { return State().root; }
WxMenuItem* WxMenuBarItem() { return State().menuBar; }

void FileMenuCbk(const char* action, int* status) {
  *status = 0;
  const std::string code = action != nullptr ? action : "";
  if (code == "Fil+Linemode+On+Acc") WxAiClrAppState("NoLinemodeToolbar");
  if (code == "Fil+Clipboard+On+Acc") WxAiClrAppState("NoClipboardToolbar");
  if (code == "Fil+Pri+Set+Acc") WxWin().selectPrinter();
}

namespace {

WxMenuItem* Entry(WxMenuItem* pullDown, const char* label, const char* action) {
  WxMenuItem* b = MenuButtonNew(pullDown);
  b->labels = {label};
  b->actTxt = action;
  b->cbkAcc = "FileMenuCbk";
  b->noLog = 1;
  b->graphics = 1;
  return b;
}

// The peer "Parent" is always there; in line mode it learns the parent
// process's address from PARENT-NETADDR and PARENT-NODE. Talk with the
// parent is on only when both were read and the peer took them.
void ParentPeerSetup(StartupState& s) {
  PrTlkSelect("Parent");
  if (s.lineMode && uimsg::StatusSeverity() == 0) {
    int addressStatus = 0;
    int textStatus = 0;
    int nodeStatus = 0;
    const int32_t address = ClGetInt("PARENT-NETADDR", addressStatus);
    const std::optional<std::string> addressText = ClGetStr("PARENT-NETADDR", textStatus);
    const std::optional<std::string> node = ClGetStr("PARENT-NODE", nodeStatus);
    if (addressStatus == 0 && textStatus == 0 && nodeStatus == 0 && addressText && node) {
      PrTlkSetInt("net-address", address);
      PrTlkSetText("parent-node", *node);
      // The address text is a whole number, so the trace file's name
      // cannot reach outside the working folder.
      if (SwitchOn("NETDEBUG")) PrTlkSetText("debug-file", *addressText + ".dbg");
      s.parentTalk = true;
    }
  }
  if (uimsg::StatusSeverity() != 0) {
    // The failure is shown; the program goes on without the parent.
    s.parentTalk = false;
    uimsg::StatusUse(9);
  }
  // Selecting the peer selected its data buffer; the interface's own
  // values live in another one.
  WxAiSelect();
}

// Digits of reals and doubles that survive in texts: found by adding ever
// smaller powers of ten to one, both in plain arithmetic and through a value
// stored in the data buffer and read back.
constexpr int kPowerLimit = 400;

template <typename T>
int PlainDigits() {
  volatile T power = 1;
  int made = 0;
  while (made < kPowerLimit) {
    power = power * static_cast<T>(0.1);
    ++made;
    volatile double sum = 1.0 + static_cast<double>(power);
    if (sum == 1.0) break;
  }
  return made - 1;
}

template <typename T>
int StoredDigits() {
  volatile T power = 1;
  int k = 0;
  while (k < kPowerLimit) {
    ++k;
    power = power * static_cast<T>(0.1);
    const T value = static_cast<T>(1) + power;
    T back = 0;
    int status = 0;
    if constexpr (std::is_same_v<T, float>) {
      status = WxAiPutRea("Dummy", value);
      if (status == 0) status = WxAiGetRea("Dummy", back);
    } else {
      status = WxAiPutDbl("Dummy", value);
      if (status == 0) status = WxAiGetDbl("Dummy", back);
    }
    if (status != 0 || back == static_cast<T>(1)) break;
  }
  return k - 1;
}

}  // namespace

void WxNumberFormatsInit() {
  const int k1 = PlainDigits<float>();
  const int k2 = StoredDigits<float>();
  // The probe key changes its type: the real goes first.
  WxAiDelete("Dummy");
  const int k3 = PlainDigits<double>();
  const int k4 = StoredDigits<double>();
  WxAiDelete("Dummy");
  uimsg::StatusClear();
  int n = std::min(k3, k4);
  if (n > 1) n -= 1;
  const int realDigits = std::max(std::min({k1, k2, n}) - 1, 1);
  const int doubleDigits = std::max(n, 1);
  StrSetFloatFormat("%." + std::to_string(realDigits) + "g");
  StrSetDoubleFormat("%." + std::to_string(doubleDigits) + "g");
}

void WxFileMenuBuild(WxMenuItem* menuBar) {
  if (menuBar == nullptr) return;
  WxMenuItem* file = nullptr;
  for (WxMenuItem* c = menuBar->child; c != nullptr; c = c->next) {
    const std::string* l = WxFirst(c->labels);
    if (l != nullptr && *l == "File") {
      file = c;
      break;
    }
  }
  if (file != nullptr) {
    SeparatorNew(file);
  } else {
    file = PullDownNew(menuBar);
    file->labels = {"File"};
    WxMenuItemUnlink(file);
    file->parent = menuBar;
    file->next = menuBar->child;
    menuBar->child = file;
  }
  RtnRegister(Kind2Routine(FileMenuCbk), "FileMenuCbk", 2);
  Entry(file, "Select Printer...", "Fil+Pri+Set");
  WxMenuItem* sep = SeparatorNew(file);
  sep->ifAppState = {"NoLinemodeToolbar", "NoClipboardToolbar"};
  Entry(file, "Enable Command Line Input", "Fil+Linemode+On")->ifAppState = {"NoLinemodeToolbar"};
  Entry(file, "Show Clipboard Buttons", "Fil+Clipboard+On")->ifAppState = {"NoClipboardToolbar"};
}

void WxMenuTreeBuild() {
  StartupState& s = State();
  s.root = WxRootNew();
  WxMenuItem* mainWindow = WxMainWindowNew(s.root);
  s.menuBar = WxMenuParse(mainWindow);
  WxToolbarNamesInit(s.menuBar, mainWindow);
  WxHelpMenuBuild(s.menuBar);
  WxFileMenuBuild(s.menuBar);
  WxDebugMenuFind(s.menuBar);
  // Taken only when no help file was found before.
  if (const auto* root = WxAs<WxRoot>(s.root); root != nullptr && root->appName && !root->appName->empty()) {
    WxHelpFileSet(*root->appName + ".hlp");
  }
}

int WxInit(int argc, char** argv) {
  StartupState& s = State();
  s.programName = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  if (std::optional<std::string> mode = Option("INTERFACE");
      mode && mode->size() >= 4 && StrNEqualNoCase(*mode, "LINE", 4)) {
    s.lineMode = true;
  }
  if (OptionSet("PARENT-NETADDR")) s.lineMode = true;
  // Without a window mode the program starts in line mode and says how
  // it is started (once the message channel is up).
  const bool onlyLineMode = !s.lineMode && !WxWindowModeAvailable();
  if (onlyLineMode) s.lineMode = true;
  WxSetWindowMode(!s.lineMode);
  if (!s.lineMode) WxInstallWindowModeLayer();
  WxTtySetParentProcess(false);
  ParentPeerSetup(s);
  WxCbkRegisterBuiltins();
  WxDebugRegister();
  WxVersionInfoLoad(1);
  ClReadArgFile(s.version.module.value_or(s.programName).c_str());
  WxHelpSetProgramName(s.version.module.value_or(s.programName));
  // Message boxes only in window mode: in line mode every message must
  // reach the standard streams.
  WxMsgInstallSinks();
  WxMsgInit(s.programName, s.lineMode ? 0 : 1);
  WxMsgSetHook(WxJnlHook);
  if (onlyLineMode) {
    std::string program = StrLowerDup(s.programName.substr(s.programName.find_last_of("/\\") + 1)).value_or("");
    if (program.empty()) program = "korvel";
    WxMsgAdd(
        "This build has no window mode: the program runs in line mode. Start it as\n"
        "    " +
        program +
        " /INTERFACE=LINE /NAME=<model> /STATUS=NEW|OLD [/COMMAND-FILE=<file>]\n"
        "(the questions that follow ask for what is not given). The commands are listed\n"
        "in docs/commands.md; type ? at any prompt for the words possible there.\n");
    WxMsgShow(kWxMsgInfo, WxMsgParent());
  }
  WxPrintInstallHooks();
  WxNumberFormatsInit();
  WxHelpFileStartup(Option("HELPFILE"), s.programName);
  WxSetState("None", nullptr);
  StrVec always{"AlwaysActive"};
  WxSetAppFlags(always, nullptr);
  WxCbkInstallListFill();
  WxMenuTreeBuild();
  if (const auto* root = WxAs<WxRoot>(s.root); root != nullptr && root->appName) s.appName = *root->appName;
  if (argc > 0 && argv != nullptr && !s.appName.empty()) {
    s.firstArgument = s.appName;
    argv[0] = s.firstArgument.data();
  }
  WxTtySetParentProcess(s.parentTalk);
  WxTtyInit(s.menuBar, s.version.module.value_or(s.programName));
  // Window mode answers with the creation of the main window. The flag is
  // set in both modes before the answer goes back, so that WxStart accepts
  // the call that follows.
  const int result = s.lineMode ? 1 : WxWin().startMainWindow(argc, argv);
  s.initialised = true;
  return result;
}

void WxStart() {
  StartupState& s = State();
  if (!s.initialised) {
    std::fputs("PROGRAMMING ERROR: WxInit has not been called before", stdout);
    std::fputs(" WxStart.\n", stdout);
    std::fflush(stdout);
    PRGEXI(1);
  }
  if (s.lineMode) WxTtyMainLoop();
  WxWin().mainLoop();
  std::fputs("STARTUP ERROR: The event handler did not get control.\n", stderr);
  PRGEXI(1);
}

void ResetStartupState() { ModuleState<StartupState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
