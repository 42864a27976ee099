// The interface's own Help pull-down and its callbacks: fixed texts about
// the interface, the support text with the version block, the application's
// overall help and the status-list and manual entries.
#include <cctype>
#include <cstdio>
#include <string>
#include <variant>

#include "foundation/text/str_ascii.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/utility/paths.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/help.h"
#include "ui/help_internal.h"
#include "ui/items.h"
#include "ui/progmode.h"
#include "ui/xs.h"

namespace korvel {
namespace {

bool Contains(const char* action, const char* part) {
  return action != nullptr && std::string(action).find(part) != std::string::npos;
}

bool IsStatusProgram() { return UpperAscii(Help().programName) == "STATUS"; }

int LineMode() { return WxWindowMode() ? 0 : 1; }

void Dashes() { WxMsgAdd(std::string(70, '-') + "\n"); }

void Issue() { WxMsgShow(kWxMsgInfo, WxMsgParent()); }

WxMenuItem* AddButton(WxMenuItem* parent, const char* label, const char* act, const char* callback) {
  WxMenuItem* item = MenuButtonNew(parent);
  item->labels.push_back(label);
  item->actTxt = act;
  item->noLog = 1;
  item->cbkAcc = callback;
  return item;
}

WxMenuItem* AddPullDown(WxMenuItem* parent, const char* label, const char* prompt, const char* act) {
  WxMenuItem* item = PullDownNew(parent);
  item->labels.push_back(label);
  item->prompt.push_back(prompt);
  item->actTxt = act;
  item->noLog = 1;
  return item;
}

void Register(Kind2Routine routine, const char* name) { RtnRegister(routine, name, kInterfaceFunction); }

void Selects(const char* label, const char* first, const char* second = nullptr) {
  char line[160];
  std::snprintf(line, sizeof line, "Select: %-21s%s", label, first);
  WxHelpLine(line);
  if (second != nullptr) WxHelpLine(second);
}

std::string Text(const char* key) {
  std::optional<std::string> value;
  if (WxAiIsPresent(key) != 0 && WxAiGetTxt(key, value) == 0 && value) return *value;
  return {};
}

}  // namespace

void WxHelpSetWebBases(const std::string& statusBase, const std::string& manualBase) {
  Help().statusBase = statusBase;
  Help().manualBase = manualBase;
}

void WxHelpSetProgramName(const std::string& name) { Help().programName = name; }
const std::string& WxHelpProgramName() { return Help().programName; }

void WxHelpSetUrlOpener(void (*opener)(const std::string& url)) { Help().openUrl = opener; }

void WxHelpMenuBuild(WxMenuItem* menuBar) {
  HelpState& h = Help();
  h.menuBar = menuBar;
  if (menuBar == nullptr) return;
  WxMenuItem* help = nullptr;
  for (WxMenuItem* c = menuBar->child; c != nullptr; c = c->next) {
    const std::optional<std::string> label = WxMenuItemLabelText(c);
    if (label && UpperAscii(*label) == "HELP") {
      help = c;
      break;
    }
  }
  if (help != nullptr && help->type != kWxPullDown) return;
  if (help == nullptr) {
    help = PullDownNew(menuBar);
    help->labels.push_back("Help");
    help->actTxt = "Hlp";
  }
  AddButton(help, "About VANTO", "+Van", "HelpVantoCbk");
  AddButton(help, "About Help", "+Abo", "HelpAboutCbk");
  h.overall = (h.file && !menuBar->helpKey.empty()) || menuBar->cbkHlp.has_value();
  if (h.overall) AddButton(help, "Overall", "+Ove", "HelpOverAllCbk");
  AddButton(help, "Support", "+Sup", "HelpSupportCbk");
  AddButton(help, "User Manuals on web", "+Man+Web", "WxHelpStatusCbk");
  AddButton(help, "Status Lists on web", "+Sta+Web", "WxHelpStatusCbk");
  if (!IsStatusProgram()) AddButton(help, "Status List program", "+Sta+Run", "WxHelpStatusCbk");
  AddButton(help, "Command Input File", "+CIF", "HelpCIFCbk");
  WxMenuItem* line = AddPullDown(help, "Line Mode", "Line Mode Help", "+Lin");
  AddButton(line, "Commands", "+Com", "HelpLineCommCbk");
  AddButton(line, "Defaults", "+Def", "HelpLineDefCbk");
  AddButton(line, "Selecting", "+Sel", "HelpLineSelCbk");
  AddButton(line, "Other facilities", "+Oth", "HelpLineOtherCbk");
  if (!IsStatusProgram()) {
    WxMenuItem* prog = AddPullDown(help, "Programming Mode", "Programming Mode Help", "+Pro");
    AddButton(prog, "Overview", "+Ove", "HelpProgOverCbk");
    AddButton(prog, "Expressions", "+Exp", "HelpProgExprCbk");
    AddButton(prog, "Built In", "+Blt", "HelpProgBuiltinCbk");
    AddButton(prog, "Variables", "+Var", "HelpProgVarCbk");
  }
  Register(HelpVantoCbk, "HelpVantoCbk");
  Register(HelpAboutCbk, "HelpAboutCbk");
  Register(HelpOverAllCbk, "HelpOverAllCbk");
  Register(HelpSupportCbk, "HelpSupportCbk");
  Register(WxHelpStatusCbk, "WxHelpStatusCbk");
  Register(HelpCIFCbk, "HelpCIFCbk");
  Register(HelpLineCommCbk, "HelpLineCommCbk");
  Register(HelpLineDefCbk, "HelpLineDefCbk");
  Register(HelpLineSelCbk, "HelpLineSelCbk");
  Register(HelpLineOtherCbk, "HelpLineOtherCbk");
  Register(HelpProgOverCbk, "HelpProgOverCbk");
  Register(HelpProgExprCbk, "HelpProgExprCbk");
  Register(HelpProgBuiltinCbk, "HelpProgBuiltinCbk");
  Register(HelpProgVarCbk, "HelpProgVarCbk");
}

// The help of the menu bar item as for any item: its sections, then its help
// routine. No help to show (-1) is no failure of the entry.
void HelpOverAllCbk(const char*, int* status) {
  const int result = Help().menuBar != nullptr ? WxCbkHelp(LineMode(), Help().menuBar) : -1;
  *status = result == -1 ? 0 : result;
}

void WxHelpStatusCbk(const char* action, int* status) {
  HelpState& h = Help();
  const std::string name = h.programName;
  const std::string upper = UpperAscii(name);
  const bool index = upper.find("STATUS") != std::string::npos || upper.find("PILOTAN") != std::string::npos;
  if (Contains(action, "+Sta+Run+Acc")) {
    *status = LineMode() == 1 ? 0 : 1;
    WxMsgAdd("Starting status list program...\n");
    Issue();
    StatusListLaunch(*status);
    if (*status != 0) {
      WxMsgAdd("Cannot find status list program\n");
      WxMsgShow(kWxMsgError, WxMsgParent());
      *status = 1;
    }
  } else if (Contains(action, "+Sta+Web+Acc")) {
    WxMsgAdd("Starting web browser to read status list ...\n");
    Issue();
    const std::string url = index ? h.statusBase + "status.html" : h.statusBase + name + "/" + name + ".html";
    if (h.openUrl != nullptr) h.openUrl(url);
  } else if (Contains(action, "+Man+Web+Acc")) {
    WxMsgAdd("Starting web browser to locate user manual ...\n");
    Issue();
    const std::string url = index ? h.manualBase + "manuals.html" : h.manualBase + name + "_UM.pdf";
    if (h.openUrl != nullptr) h.openUrl(url);
  }
}

void HelpAboutCbk(const char*, int* status) {
  WxHelpHeader("About Help");
  WxHelpSubHeader("The Help Menu:");
  if (Help().overall) Selects("Overall", "to get information about the program.");
  Selects("About VANTO", "to get general information.");
  Selects("About Help", "to produce this message.");
  Selects("Support", "to get information about support");
  Selects("User Manuals on web", "to read or download Vanto manuals");
  Selects("Status List on web", "to read Vanto status lists in web browser");
  Selects("Status List program", "to run the status list reader program");
  Selects("Command Input File", "to get information about using", "command input files.");
  Selects("Line Mode", "to get information about how to use", "line mode.");
  Selects("Programming Mode", "to get information about how to use", "programming mode.");
  if (WxWindowMode()) {
    WxHelpSubHeader("Context sensitive help using the mouse:");
    WxHelpLine("Help may be accessed on the currently selected item by pressing");
    WxHelpLine("the Help key: (F1)");
  }
  WxHelpSubHeader("Context sensitive help in line mode:");
  WxHelpLine("Type: ?    to get basic information about the type of input expected.");
  WxHelpLine("Type: ??   to get more specific information.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpCIFCbk(const char*, int* status) {
  WxHelpHeader("Command Input Files");
  WxHelpLine("A command input file holds lines exactly as they would be typed in");
  WxHelpLine("line mode: commands, answers, defaults and comments. Several files");
  WxHelpLine("may be open at a time, and a file may open another one. Reading a");
  WxHelpLine("file stops at its end, at an error, or when it is closed.");
  WxHelpLine("");
  WxHelpLine("@filename       read commands from the file");
  WxHelpLine("@filename <n>   read commands from the file, n lines at a time");
  WxHelpLine("@  or  @ <n>    continue reading the current file (n lines)");
  WxHelpLine("@..             close the current command input file");
  WxHelpLine("@?              list the open command input files");
  WxHelpLine("");
  WxHelpLine("Lines read are echoed and written to the journal; programming-mode");
  WxHelpLine("expressions are logged as comments, followed by their values.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpLineCommCbk(const char*, int* status) {
  WxHelpHeader("Line mode - Manipulation of commands");
  WxHelpLine("#       start again from the top of the menu tree");
  WxHelpLine("-?      show the previous command path");
  WxHelpLine("LOOP    repeat the command that follows until END");
  WxHelpLine("END     end a LOOP");
  WxHelpLine("..      abort the current command and go one level up");
  WxHelpLine("<<<     go back to the previous input");
  WxHelpLine("CtrlC   interrupt the running command");
  Dashes();
  Issue();
  *status = 0;
}

void HelpLineDefCbk(const char*, int* status) {
  WxHelpHeader("Line mode - Default values");
  WxHelpLine("Default values are shown between slashes, as /Default/.");
  WxHelpLine(":  or an empty line    accepts one default value");
  WxHelpLine(";                      accepts the defaults of all following questions");
  WxHelpLine("A numerical default is also available in programming mode as the");
  WxHelpLine("variable \"default\", for example $default*2$.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpLineSelCbk(const char*, int* status) {
  WxHelpSelection(true);
  *status = 0;
}

void HelpLineOtherCbk(const char*, int* status) {
  WxHelpHeader("Line mode - Special facilities");
  WxHelpLine("!command    run an operating-system command");
  WxHelpLine("% text      a comment; the rest of the line is ignored");
  WxHelpLine("$ ... $     programming mode: an expression is replaced by its value");
  WxHelpLine("\\           at the end of a line: the line continues on the next");
  Dashes();
  Issue();
  *status = 0;
}

void HelpProgOverCbk(const char*, int* status) {
  WxHelpHeader("Programming mode");
  WxHelpLine("Programming mode computes numbers inside line-mode input. The text");
  WxHelpLine("between two dollars (or from a dollar to the end of the line) may");
  WxHelpLine("hold expressions, assignments to variables, show requests and quoted");
  WxHelpLine("command texts. The value of an expression is used as a number input;");
  WxHelpLine("a quoted text is used as command words.");
  WxHelpLine("");
  WxHelpLine("Example:  $x = 2.5$  followed by  $x*2$  gives the number 5.");
  WxHelpLine("show item   (or ? item) gives information on a variable, constant,");
  WxHelpLine("function or procedure; show expression prints its value.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpProgExprCbk(const char*, int* status) {
  WxHelpHeader("Programming mode - Expressions");
  WxHelpLine("Operators, from low to high precedence:");
  WxHelpLine("  + -       addition and subtraction");
  WxHelpLine("  * /       multiplication and division");
  WxHelpLine("  - +       sign");
  WxHelpLine("  **        power (right-associative: 2**3**2 is 2**9)");
  WxHelpLine("Parentheses group sub-expressions; functions are called as name(args).");
  WxHelpLine("A whole-number value is used as an integer, any other as a real.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpProgBuiltinCbk(const char*, int* status) {
  WxHelpHeader("Programming mode - Builtin facilities");
  WxHelpSubHeader("Constants:");
  WxTtySymHelp(0);
  WxHelpSubHeader("Functions:");
  WxTtySymHelp(1);
  WxHelpSubHeader("Procedures:");
  WxTtySymHelp(2);
  Dashes();
  Issue();
  *status = 0;
}

void HelpProgVarCbk(const char*, int* status) {
  WxHelpHeader("Programming mode - Variables");
  WxTtySymHelp(3);
  Dashes();
  Issue();
  *status = 0;
}

void HelpVantoCbk(const char*, int* status) {
  WxHelpHeader("About Vanto");
  WxHelpLine("Vanto is a family of engineering programs for the analysis of ship");
  WxHelpLine("and offshore structures: modelling, structural and hydrodynamic");
  WxHelpLine("analysis, fatigue and response statistics, and result presentation.");
  WxHelpLine("All programs share one user interface with menus, dialogs, line");
  WxHelpLine("mode, command input files and journals.");
  Dashes();
  Issue();
  *status = 0;
}

void HelpSupportCbk(const char*, int* status) {
  char line[400];
  WxHelpHeader("Support");
  WxHelpLine("Questions and problem reports are answered by the program support.");
  WxHelpLine("Please contact your local support office.");
  WxHelpLine("");
  WxHelpLine("Please enclose the following information with a support request:");
  WxHelpLine("");
  std::string programModule;
  for (int index = 0;; ++index) {
    const RoutineEntry* entry = RtnFindEntry("VERSION_" + std::to_string(index));
    if (entry == nullptr || !std::holds_alternative<VersionRoutine>(entry->function)) break;
    XSRSET();
    WxAiPutVersionInfo(index, std::get<VersionRoutine>(entry->function));
    WxAiSelect();
    const std::string module = Text("Module"), version = Text("Version ID"), date = Text("Version Date");
    const std::string update = Text("Impl Update");
    if (index == 0) {
      programModule = module;
      std::snprintf(line, sizeof line, "Program          :  %.150s  %.150s", module.c_str(), version.c_str());
      WxHelpLine(line);
      const struct {
        const char* label;
        std::string value;
      } facts[] = {{"Impl. update     :  ", update},
                   {"Program date     :  ", date},
                   {"Access time      :  ", Text("Access Time")},
                   {"Installation     :  ", Text("Installation")},
                   {"Operating system :  ", Text("Oper System")},
                   {"Computer         :  ", Text("Computer")}};
      for (const auto& f : facts)
        if (!f.value.empty()) WxHelpLine(f.label + f.value);
      int32_t id = 0;
      if (WxAiIsPresent("CPU Id") != 0) WxAiGetInt("CPU Id", id);
      std::snprintf(line, sizeof line, "CPU id           :  %d", static_cast<int>(id));
      WxHelpLine(line);
      continue;
    }
    if (module.empty() || version.empty() || date.empty()) continue;
    if (index == 1) {
      WxHelpLine("");
      WxHelpLine("Library      Version      Date               Implementation update");
    }
    if (update.empty() || UpperAscii(update) == "NONE") {
      std::snprintf(line, sizeof line, "%-12.100s %-12.100s %-17.100s", module.c_str(), version.c_str(), date.c_str());
    } else {
      std::snprintf(line, sizeof line, "%-12.80s %-12.80s %-17.80s  %.80s", module.c_str(), version.c_str(),
                    date.c_str(), update.c_str());
    }
    WxHelpLine(line);
  }
  WxHelpSubHeader("Program updates:");
  WxHelpLine("Program updates are available from your support office.");
  WxHelpSubHeader("Documentation:");
  WxHelpLine("User manuals can be read with the \"User Manuals on web\" entry of");
  WxHelpLine("this menu.");
  if (programModule == "VANTO PILOTAN") {
    WxHelpLine("New versions can also be fetched with the \"Download site\" button");
    WxHelpLine("of the File menu.");
  }
  WxMsgAdd("\n     " + std::string(70, '-') + "\n");
  Issue();
  *status = 0;
}

}  // namespace korvel
