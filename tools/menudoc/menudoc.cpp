// Writes the command reference of the program from its menu description:
// every command the line-mode interface offers (the menu words as typed),
// the fields of its dialog with their Idents, and the routine each item
// calls with its action code. Run by the build:
//   korvel_menudoc <menu description> <output markdown file>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "program/install.h"
#include "session/program.h"
#include "ui/items.h"
#include "ui/menu.h"
#include "ui/states.h"

namespace korvel {
namespace {

std::string Label(const WxMenuItem* item) {
  const std::string* first = WxFirst(item->labels);
  return first ? *first : std::string();
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Word(const WxMenuItem* item) { return WxTtyNormalise(true, Label(item)); }

// The action words of the item and its ancestors from the menu bar down.
std::string Prefix(const WxMenuItem* item) {
  std::string code;
  for (; item != nullptr && item->type != kWxMainWindow; item = item->parent) {
    if (item->actTxt) code = *item->actTxt + code;
  }
  return code;
}

std::string Joined(const StrList& list) {
  std::string text;
  for (const std::string& s : list) text += (text.empty() ? "" : ", ") + s;
  return text;
}

// The commands whose routines are not installed in the program, with the
// missing routine: they answer that they are not built yet.
std::vector<std::pair<std::string, std::string>>& NotBuilt() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}

// The first routine of the command's own work (its update and accept, and
// those of its dialog's final buttons) that the program does not have.
std::optional<std::string> MissingRoutine(const WxMenuItem* item) {
  std::vector<const WxMenuItem*> items{item};
  if (item->type == kWxDialogBox) {
    for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      if (c->type == kWxFinalButtons) items.push_back(c);
    }
  }
  for (const WxMenuItem* i : items) {
    for (const WxOptText* r : {&i->cbkUpd, &i->cbkAcc}) {
      if (*r && RtnFindEntry(**r) == nullptr) return **r;
    }
  }
  return std::nullopt;
}

// Items a line-mode user never meets in the state the program starts in.
bool Offered(const WxMenuItem* item) { return WxIfStateTrue(item) && item->graphics == 0 && item->obsolete == 0; }

std::string Conditions(const WxMenuItem* item) {
  std::string text;
  if (!item->ifFlag.empty()) text += "when flag " + Joined(item->ifFlag) + " is set";
  if (!item->ifAppState.empty())
    text += std::string(text.empty() ? "" : "; ") + "when state " + Joined(item->ifAppState);
  return text;
}

std::string Callbacks(const WxMenuItem* item) {
  std::string text;
  const std::string prefix = Prefix(item);
  auto add = [&](const std::optional<std::string>& routine, const char* kind) {
    if (routine) text += std::string(text.empty() ? "" : ", ") + "`" + *routine + "` (`" + prefix + kind + "`)";
  };
  add(item->cbkUpd, "+Upd");
  add(item->cbkAcc, "+Acc");
  add(item->cbkFil, "+Fil");
  add(item->cbkPck, "+Pck");
  return text;
}

std::string Kind(const WxMenuItem* item) {
  if (item->type == kWxInputField) {
    return WxFieldTypeName(static_cast<const WxInputField*>(item)->fieldType) + " field";
  }
  return WxMenuItemTypeName(item->type);
}

std::string Cell(std::string text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

// One table row per item of a dialog, nested items indented under their parent.
void DialogRows(const WxMenuItem* parent, int depth, std::ostream& out) {
  for (const WxMenuItem* c = parent->child; c != nullptr; c = c->next) {
    if (!Offered(c) || c->type == kWxSeparator) continue;
    if (c->type == kWxFinalButtons) {
      std::string buttons;
      for (const WxMenuItem* b = c->child; b != nullptr; b = b->next) {
        buttons += (buttons.empty() ? "" : ", ") + Trimmed(Label(b));
      }
      out << "| " << std::string(depth * 2, ' ') << "(final buttons) | " << Cell(buttons) << " | | " << Callbacks(c)
          << " |\n";
      continue;
    }
    if (c->type == kWxPushButton) {
      const auto* button = static_cast<const WxPushButton*>(c);
      std::string what = "push button";
      if (button->jump != nullptr) what += " opening \"" + Label(button->jump) + "\"";
      out << "| " << std::string(depth * 2, ' ') << Cell(Trimmed(Label(c))) << " | " << what << " | | " << Callbacks(c)
          << " |\n";
      continue;
    }
    std::string word = Word(c);
    if (c->type == kWxRadioButton || c->type == kWxOptionButton) word = "= " + word;
    std::string kind = Kind(c);
    const std::string conditions = Conditions(c);
    if (!c->defaults.empty()) kind += ", default " + Joined(c->defaults);
    if (!conditions.empty()) kind += ", " + conditions;
    out << "| " << std::string(depth * 2, ' ') << Cell(word) << " | " << Cell(kind) << " | "
        << (WxFirst(c->ident) ? "`" + *WxFirst(c->ident) + "`" : std::string()) << " | " << Callbacks(c) << " |\n";
    if (c->type != kWxPushButton) DialogRows(c, depth + 1, out);
  }
}

void Command(const std::string& words, const WxMenuItem* item, std::ostream& out) {
  out << "### " << words << "\n\n";
  const std::string conditions = Conditions(item);
  if (item->type == kWxDialogBox) {
    out << "Dialog \"" << Label(item) << "\", action code prefix `" << Prefix(item) << "`";
  } else {
    out << "Command, action code `" << Prefix(item) << "`";
  }
  if (!conditions.empty()) out << "; enabled " << conditions;
  out << ".";
  const std::string calls = Callbacks(item);
  if (!calls.empty()) out << " Calls " << calls << ".";
  if (const std::optional<std::string> missing = MissingRoutine(item)) {
    out << " **Not built yet**: `" << *missing << "` is not installed, so the command answers with an error.";
    NotBuilt().emplace_back(words, *missing);
  }
  out << "\n\n";
  if (item->type == kWxDialogBox && item->child != nullptr) {
    out << "| Word | Kind | Ident | Calls |\n|---|---|---|---|\n";
    DialogRows(item, 0, out);
    out << "\n";
  }
}

void Menu(const std::string& words, const WxMenuItem* menu, std::ostream& out) {
  for (const WxMenuItem* c = menu->child; c != nullptr; c = c->next) {
    const WxMenuItem* item = c;
    // A dialog on a menu stands below a push button without a label of its own.
    if (item->type == kWxPushButton && item->labels.empty() && item->child != nullptr) item = item->child;
    // Items without a word (a separator of the menu bar) are no command.
    if (!Offered(c) || !Offered(item) || Word(item).empty()) continue;
    const std::string here = (words.empty() ? "" : words + " ") + Word(item);
    switch (item->type) {
      case kWxPullDown: {
        const std::string conditions = Conditions(item);
        if (words.empty()) out << "## " << here << "\n\n";
        if (!conditions.empty()) out << here << " is enabled " << conditions << ".\n\n";
        Menu(here, item, out);
        break;
      }
      case kWxMenuButton:
      case kWxDialogBox:
        if (words.empty()) out << "## " << here << "\n\n";
        Command(here, item, out);
        break;
      default: break;
    }
  }
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  if (argc != 3) {
    std::cerr << "usage: korvel_menudoc <menu description> <output file>\n";
    return 2;
  }
  // The routines the program registers tell which commands are built: the
  // modules are installed as the program's entry installs them.
  KvInstallModules();
  KVREGS();
  WxMenuItem* root = WxRootNew();
  WxMenuItem* main = WxMainWindowNew(root);
  WxMenuItem* bar = WxMenuParseFile(main, argv[1]);
  if (bar == nullptr) return 1;
  WxSetState("All", nullptr);
  std::ostringstream out;
  out << "# KORVEL commands\n\n"
         "Made from the program's menu description by the build; do not edit it by hand.\n\n"
         "In line mode and in command files a command is the words of the menus down to the command, "
         "each word abbreviated as far as it stays unique (every hyphen-separated part may be shortened), "
         "followed by the values of its dialog's fields, one after another in the order listed. "
         "A field's word (the Word column) is not typed: it names the field in the prompt and in `?`, and a "
         "value goes to the field whose turn it is. Only a word after \"=\" is typed: it is one choice of the "
         "RadioBox or OptionMenu above it, and the rows indented below a choice are the fields that follow once "
         "it is chosen. `:` gives a field its default (the value the prompt shows between slashes). A field is "
         "never skipped: a command goes on over the next lines until its last field has a value, and then runs; "
         "push buttons and final buttons are not typed. `?` lists the words possible at any point.\n\n"
         "Toggles, lists and matrices (the examples are the main program's commands):\n\n"
         "- A ToggleButton takes ON or OFF (OF will do; O is ambiguous): `DISPLAY LABEL ON OFF OFF` labels "
         "the element numbers alone, and `DISPLAY LABEL ELEMENT-NUMBERS ON` is refused "
         "(\"Input: ELEMENT-NUMBERS does not match: On or Off.\").\n"
         "- A ListBox takes one of its entries, abbreviated, or a wildcard pattern that matches one entry.\n"
         "- An MListBox takes one entry or wildcard pattern (`PRINT SN-CURVE YTXC-I`, `PRINT SN-CURVE YTXC-*`), "
         "or several in brackets, each one an entry, a pattern or GROUP from to step (numbered entries), after "
         "the action words ONLY, INCLUDE and EXCLUDE: `PRINT SN-CURVE ( YTXC-I YTX2010_D-AIR )`, "
         "`PRINT SN-CURVE ( YTXC-* EXCLUDE YTXC-I )`. The first one without an action word takes the list's "
         "default action, ONLY in most lists (PRINT SN-CURVE's among them: what is typed is the whole "
         "selection) and INCLUDE in the others; the later ones INCLUDE, and an action word holds until the next "
         "one (`( YTXC-* EXCLUDE YTXC-I YTXC-II )` leaves three of the five YTXC curves). Without brackets the list "
         "takes one, "
         "and the next value goes to the next field.\n"
         "- A Matrix takes rows, each row the values of its columns in order: one row alone, or several in "
         "brackets. `CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED ( 30 1 -30 2 0 3 )` gives three "
         "directions with their weights. The rows typed replace the rows held where the matrix's default "
         "action is ONLY (as in the main program's CREATE dialogs) and are added to them where it is INCLUDE (its "
         "CHANGE dialogs); in brackets INCLUDE adds the "
         "rows after it, EXCLUDE removes the rows they match, ONLY starts again, INSERT-BEFORE takes a row to "
         "find and then the rows to put before it, OVERWRITE a row to find and then the rows that replace it "
         "and the rows after it, and LIST prints the rows: `CHANGE WAVE-SPREADING-FUNCTION USR : USER-DEFINED ( "
         "EXCLUDE 0 3 INCLUDE 60 0.5 )` removes "
         "the direction 0 and adds 60, `CHANGE WAVE-SPREADING-FUNCTION USR : USER-DEFINED ( OVERWRITE 0 3 0 5 )` "
         "gives the direction 0 the weight 5.\n\n"
         "Each item names the routine it calls and the action code the routine receives. "
         "Commands enabled by a flag appear only once the flag is set: `VkbOpen` by a new model, "
         "`VkbTran` by FILE OPEN, `Model` by FILE TRANSFER.\n\n";
  Menu("", bar, out);
  out << "## Commands not built yet\n\n";
  if (NotBuilt().empty()) {
    out << "Every command is built.\n";
  } else {
    out << "These " << NotBuilt().size()
        << " commands are in the menus but their routines are not in the program yet: each answers "
           "\"Not installed\" with an error (a non-zero exit in a command file) and nothing is journalled.\n\n"
           "| Command | Missing routine |\n|---|---|\n";
    for (const auto& [command, routine] : NotBuilt()) out << "| " << command << " | `" << routine << "` |\n";
  }
  WxMenuItemFree(root);
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
