// Start-up and event entry: WxInit reads the interface's command-line
// options, sets up messages, registrations and printed output, builds the
// menu tree from the menu description and prepares line mode or window
// mode; WxStart enters the event loop of the mode and never returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/callbyname/callbyname.h"
#include "ui/menuitem.h"

namespace korvel {

struct WxVersionTexts {
  std::optional<std::string> module, versionId, versionDate, subtitle, implUpdate, accessTime, computer, operSystem,
      installation, userName;
  int32_t cpuId = 0;
  std::string title;
};

// argv[0] is the program name; the options must have been parsed (ClParse).
// Returns 1 in line mode, the window layer's creation of the main window in
// window mode (1 in the headless layer).
// argv[0] is then replaced by a copy of the application name, owned by the
// interface for the rest of the run.
int WxInit(int argc, char** argv);
[[noreturn]] void WxStart();
void WxVersionInfoLoad(int programOnly);
const WxVersionTexts& WxVersion();
bool WxLineMode();
// Set when PARENT-NETADDR and PARENT-NODE named a parent process and its
// peer took them.
bool WxParentTalk();
// The name at the head of the menu description.
const std::string& WxAppName();
// Steps of WxInit: the text formats of reals and doubles (digits found from
// the arithmetic: %.6g and %.14g with IEEE numbers); the menu tree with the
// built-in Help, File and Debug parts; the built-in File entries.
void WxNumberFormatsInit();
void WxMenuTreeBuild();
void WxFileMenuBuild(WxMenuItem* menuBar);
WxMenuItem* WxRootItem();
WxMenuItem* WxMenuBarItem();
void FileMenuCbk(const char* action, int* status);
void VERSION_1(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date);
void ResetStartupState();

}  // namespace korvel
