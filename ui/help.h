// Help file and its display: sections keyed between two dots, shown for the
// help keys of a menu item as one information message; the text layout of
// help texts (line, heading, sub-heading); the line-mode selection help; and
// the interface's own Help pull-down with its callbacks.
#pragma once

#include <optional>
#include <string>

#include "foundation/text/str.h"
#include "ui/menuitem.h"

namespace korvel {

struct WxHelpSection {
  std::string key;
  StrList lines;  // owned texts, line breaks included
};

// Chooses the help file: 2 when one is chosen already, 1 when found (the
// name itself, then under the two installation folders), 0 when not.
int WxHelpFileSet(const std::string& name);
// The start-up search: the given option value, then the program path with
// ".exe" cut off and ".hlp" added. The first success wins.
int WxHelpFileStartup(const std::optional<std::string>& option, const std::string& programPath);
std::optional<std::string> WxHelpFileName();
// Loads the chosen file once: 0 done or loaded already, 1 no file chosen or
// it cannot be opened, 2 out of memory.
int WxHelpLoad();
// Shows every section whose key is in keys (mode 1 line mode, 0 window
// mode): 1 when none matched, 0 when shown, -1 when a "..NO MORE.." line
// was met.
int WxHelpShow(int lineMode, const StrList& keys);
// One section line: 0 nothing shown, 1 text line, 2 heading, 3 sub-heading.
int WxHelpRenderLine(const std::optional<std::string>& line);
bool WxHelpShown();
void WxHelpLine(const std::string& text);
void WxHelpHeader(const std::optional<std::string>& title);
void WxHelpSubHeader(const std::string& text);
void WxHelpSelection(bool wildcards);

// The interface's Help pull-down under the menu bar item.
void WxHelpMenuBuild(WxMenuItem* menuBar);
// The web base addresses of the status lists and user manuals, and the
// program name the web entries use.
void WxHelpSetWebBases(const std::string& statusBase, const std::string& manualBase);
// Opens a web page (the window layer installs the shell's "open"; none
// by default, so nothing is opened).
void WxHelpSetUrlOpener(void (*opener)(const std::string& url));
void WxHelpSetProgramName(const std::string& name);
const std::string& WxHelpProgramName();

// Callbacks of the Help pull-down (registered by name by WxHelpMenuBuild).
void HelpVantoCbk(const char* action, int* status);
void HelpAboutCbk(const char* action, int* status);
void HelpOverAllCbk(const char* action, int* status);
void HelpSupportCbk(const char* action, int* status);
void WxHelpStatusCbk(const char* action, int* status);
void HelpCIFCbk(const char* action, int* status);
void HelpLineCommCbk(const char* action, int* status);
void HelpLineDefCbk(const char* action, int* status);
void HelpLineSelCbk(const char* action, int* status);
void HelpLineOtherCbk(const char* action, int* status);
void HelpProgOverCbk(const char* action, int* status);
void HelpProgExprCbk(const char* action, int* status);
void HelpProgBuiltinCbk(const char* action, int* status);
void HelpProgVarCbk(const char* action, int* status);

void ResetHelpState();

}  // namespace korvel
