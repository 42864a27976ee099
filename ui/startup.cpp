// Start-up and event entry.
#include "ui/startup.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/messages/hooks.h"
#include "foundation/text/chars.h"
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
#include "ui/states.h"
#include "ui/winiface.h"
#include "ui/xs.h"

namespace korvel {
namespace {

struct StartupState {
  bool lineMode = false;
  std::string programName;
  std::string appName;
  WxMenuItem* root = nullptr;
  WxMenuItem* menuBar = nullptr;
  bool initialised = false;
  WxVersionTexts version;
};

StartupState& State() {
  static StartupState state;
  return state;
}

bool OptionSet(const char* name) { return ClIsSet(name) == 1; }

std::optional<std::string> Option(const char* name) {
  int status = 0;
  std::optional<std::string> value = ClGetStr(name, status);
  if (status != 0) return std::nullopt;
  return value;
}

void Fill(std::span<char> field, std::string_view text) {
  std::fill(field.begin(), field.end(), ' ');
  for (std::size_t i = 0; i < text.size() && i < field.size(); ++i) field[i] = text[i];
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
    if (status != 0) return;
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
  if (v.module) v.title = v.versionId ? *v.module + "  " + *v.versionId : *v.module;
  else v.title = s.programName;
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

void FileMenuBuild(WxMenuItem* menuBar) {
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

void MenuTreeBuild() {
  StartupState& s = State();
  s.root = WxRootNew();
  WxMenuItem* mainWindow = WxMainWindowNew(s.root);
  s.menuBar = WxMenuParse(mainWindow);
  WxToolbarNamesInit(s.menuBar, mainWindow);
  FileMenuBuild(s.menuBar);
  WxHelpMenuBuild(s.menuBar);
  WxDebugMenuFind(s.menuBar);
  WxDebugRegister();
}

}  // namespace

int WxInit(int argc, char** argv) {
  StartupState& s = State();
  s.programName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (std::optional<std::string> mode = Option("INTERFACE"); mode && mode->size() >= 4 &&
                                                                 StrNEqualNoCase(*mode, "LINE", 4)) {
    s.lineMode = true;
  }
  if (OptionSet("PARENT-NETADDR")) s.lineMode = true;
  WxSetWindowMode(!s.lineMode);
  WxCbkRegisterBuiltins();
  WxVersionInfoLoad(1);
  const RoutineEntry* v0 = RtnFindEntry("VERSION_0");
  (void)v0;
  ClReadArgFile(s.version.module.value_or(s.programName).c_str());
  WxHelpSetProgramName(s.version.module.value_or(s.programName));
  WxHelpFileStartup(Option("HELPFILE"), s.programName);
  // Message boxes only in window mode: in line mode every message must
  // reach the standard streams.
  WxMsgInstallSinks();
  WxMsgInit(s.programName, s.lineMode ? 0 : 1);
  WxMsgSetHook(WxJnlHook);
  WxPrintInstallHooks();
  WxSetState("None", nullptr);
  StrVec always{"AlwaysActive"};
  WxSetAppFlags(always, nullptr);
  WxCbkInstallListFill();
  MenuTreeBuild();
  if (const auto* root = WxAs<WxRoot>(s.root); root != nullptr && root->appName) s.appName = *root->appName;
  WxTtyInit(s.menuBar, s.version.module.value_or(s.programName));
  s.initialised = true;
  return 1;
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

void WxStartupReset() { State() = StartupState{}; }

}  // namespace korvel
