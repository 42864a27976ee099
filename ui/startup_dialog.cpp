// Start-up database and journal dialog.
#include "ui/startup_dialog.h"
#include "foundation/state/module_state.h"

#include <cstdlib>

#include "foundation/utility/run.h"

#include "foundation/utility/options.h"
#include "ui/items.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

struct JnlDbsState {
  WxMenuItem* owner = nullptr;
  WxMenuItem* dialog = nullptr;
  WxInputField* prefix = nullptr;
  WxInputField* name = nullptr;
  WxRadioBox* status = nullptr;
  WxMenuItem* ok = nullptr;
  WxMenuItem* cancel = nullptr;
  bool database = false;
  bool upperCase = false;
  bool valuesGiven = false;
  bool inProgress = false;
};

JnlDbsState& State() { return ModuleState<JnlDbsState, Lifetime::Program, ResetLayer::Interface>::Get(); }

std::optional<std::string> Option(const char* name) {
  int status = 0;
  std::optional<std::string> value = ClGetStr(name, status);
  if (status != 0) return std::nullopt;
  return value;
}

[[noreturn]] void Fatal(const std::string& text) {
  uimsg::Put(text);
  uimsg::Show(102);
  PRGEXI(1);
}

WxInputField* Field(WxMenuItem* dialog, int32_t type, const char* label, const char* ident) {
  auto* f = static_cast<WxInputField*>(FieldNew(dialog, type));
  f->labels = {label};
  f->ident = {ident};
  return f;
}

}  // namespace

WxMenuItem* WxJnlDbsBuild(WxMenuItem* owner, bool database) {
  JnlDbsState& s = State();
  s = JnlDbsState{};
  s.owner = owner;
  s.database = database;
  const auto* root = WxAs<WxRoot>(owner);
  const std::string defaultName = root != nullptr && root->appName ? *root->appName : std::string();
  const char* kind = database ? "Database" : "Journal";

  WxMenuItem* dialog = DialogBoxNew(owner);
  dialog->labels = {"JnlDbs"};
  s.dialog = dialog;

  WxMenuItem* heading = LabelNew(dialog);
  heading->labels = {std::string("Please specify the ") + kind + " File"};
  heading->posLab = WxPoint{1.0f, 1.0f};

  const std::optional<std::string> prefixOption = Option("PREFIX");
  const std::optional<std::string> nameOption = Option("NAME");
  const std::optional<std::string> statusOption = Option("STATUS");
  s.valuesGiven = prefixOption || nameOption || statusOption;

  s.prefix = Field(dialog, kWxFilename, "Prefix", "Prefix");
  s.prefix->prompt = {std::string(kind) + " File Prefix"};
  s.prefix->value = prefixOption.value_or(" ");
  s.prefix->defaults = {*s.prefix->value};
  s.prefix->appDef = 1;
  s.prefix->posLab = WxPoint{1.0f, 3.0f};
  s.prefix->posInp = WxPoint{10.0f, 3.0f};

  s.name = Field(dialog, kWxFilename, "Name", "ModelPrefix");
  s.name->prompt = {std::string(kind) + " File Name"};
  s.name->value = nameOption.value_or(defaultName);
  s.name->defaults = {*s.name->value};
  s.name->appDef = 1;
  s.name->select = 1;
  s.name->topLabel = defaultName + (database ? " Model file" : " Journal file");
  s.name->typeList = database ? StrList{"*.mod", "Database files (*.mod)"} : StrList{"*.jnl", "Journal files (*.jnl)"};
  s.name->posLab = WxPoint{1.0f, 4.5f};
  s.name->posInp = WxPoint{10.0f, 4.5f};

  WxInputField* device = Field(dialog, kWxText, "Device", "Device");
  device->value = "Unknown";
  device->defaults = {"Unknown"};
  device->validate = 1;
  device->validationMark = 0;

  s.status = static_cast<WxRadioBox*>(RadioBoxNew(dialog));
  s.status->labels = {"Status"};
  s.status->prompt = {std::string(kind) + " File Status"};
  s.status->ident = {"Status"};
  s.status->defaults = {"Old"};
  s.status->appDef = 1;
  s.status->noLog = 1;
  s.status->posLab = WxPoint{1.0f, 6.5f};
  s.status->posInp = WxPoint{10.0f, 6.5f};
  RadioButtonNew(s.status)->labels = {"New"};
  WxMenuItem* old = RadioButtonNew(s.status);
  old->labels = {"Old"};
  s.status->choice = old;
  if (statusOption) WxMenuItemSetValue(s.status, *statusOption);

  WxMenuItem* buttons = FinalBtnsNew(dialog);
  buttons->noLog = 1;
  buttons->posLab = WxPoint{1.0f, 9.5f};
  WxMenuItemSetAttrib(buttons, kAttAction, WxAttrValue(StrList{"OK", "Cancel"}));
  s.ok = buttons->child;
  s.cancel = s.ok != nullptr ? s.ok->next : nullptr;
  return dialog;
}

int WxSetVantoJnlDbsAttrib(int32_t attribute, const WxAttrValue& value) {
  JnlDbsState& s = State();
  if (s.ok == nullptr) {
    Fatal("FATAL ERROR found in WxSetVantoJnlDbsAttrib\nCannot find OK button in VantoJnl/Dbs dialog box\n");
  }
  switch (attribute) {
    case kAttActTxt:
    case kAttCbkUpd: return WxMenuItemSetCommon(s.dialog, attribute, value);
    case kAttCbkAcc: return WxMenuItemSetCommon(s.ok, attribute, value);
    case kAttUpperCase:
      if (!s.upperCase && s.name != nullptr) {
        s.name->typeList =
            s.database ? StrList{"*.MOD", "Database files (*.MOD)"} : StrList{"*.JNL", "Journal files (*.JNL)"};
      }
      s.upperCase = true;
      return 1;
    default: return 0;
  }
}

std::string WxJnlDbsFilename(WxMenuItem* owner) {
  JnlDbsState& s = State();
  WxMenuItem* second = owner != nullptr && owner->child != nullptr ? owner->child->next : nullptr;
  if (second == nullptr || second->type != kWxDialogBox) {
    const auto* root = WxAs<WxRoot>(owner);
    return root != nullptr && root->appName ? *root->appName : std::string();
  }
  if (s.prefix == nullptr || s.name == nullptr) {
    std::string text = "FATAL ERROR found in WxJnlDbsFilename\n";
    if (s.prefix == nullptr) text += "Cannot find Prefix MenuItem in VantoJnl/Dbs dialog box\n";
    if (s.name == nullptr) text += "Cannot find Name MenuItem in VantoJnl/Dbs dialog box\n";
    Fatal(text);
  }
  const std::string prefix = s.prefix->value.value_or(std::string());
  const std::string name = s.name->value.value_or(std::string());
  if (StrIsBlank(prefix)) return name;
  return prefix + name;
}

std::string WxJnlDbsStatus(WxMenuItem* owner) {
  JnlDbsState& s = State();
  WxMenuItem* second = owner != nullptr && owner->child != nullptr ? owner->child->next : nullptr;
  if (second == nullptr || second->type != kWxDialogBox) return "New";
  if (s.status == nullptr)
    Fatal("FATAL ERROR found in WxJnlDbsStatus\nCannot find Status MenuItem in VantoJnl/Dbs dialog box\n");
  std::optional<std::string> value = WxMenuItemGetValue(s.status);
  return value.value_or("New");
}

void WxJnlDbsSetStatus(StrArg text) {
  JnlDbsState& s = State();
  if (!s.inProgress || s.status == nullptr) return;
  if (WxMenuItemSetValue(s.status, text) == 0) {
    uimsg::Put("Attempt to set illegal file status using\nWxJnlDbsSetStatus:\n" + std::string(text.view()) +
               "\nSetting ignored.\n");
    uimsg::Show(101);
    return;
  }
  if (s.dialog->window != 0) WxRunOp(s.status->ops.putToWin, s.status);
}

std::string WxJnlDbsHelp(const WxMenuItem* item) {
  const JnlDbsState& s = State();
  const char* kind = s.database ? "model" : "journal";
  if (item == nullptr) return std::string();
  if (item == s.prefix) {
    return std::string("The folder of the ") + kind +
           " file, ending in its separator (for example models/ or C:\\models\\);\n"
           "a blank (the default, shown / /) for the current folder.";
  }
  if (item == s.name) {
    return std::string("The name of the ") + kind + " without its extension: the program works on NAME" +
           (s.database ? ".MOD" : ".JNL") + "\nand writes the session's journal to NAME.JNL.";
  }
  if (item == s.status) {
    return std::string("OLD opens an existing ") + kind +
           " (the default); NEW makes a new one (an old file of\n"
           "that name is kept as NAME.MOD.bak).";
  }
  return std::string();
}

bool WxJnlDbsIsStatus(const WxMenuItem* item) { return item != nullptr && item == State().status; }

std::string WxJnlDbsModelPath() {
  const JnlDbsState& s = State();
  if (!s.database || s.dialog == nullptr) return std::string();
  return WxJnlDbsFilename(s.owner) + ".MOD";
}

std::string WxJnlExtension() { return State().upperCase ? ".JNL" : ".jnl"; }
bool WxJnlDbsExists() { return State().dialog != nullptr; }
bool WxJnlDbsValuesGiven() { return State().valuesGiven; }
void WxJnlDbsSetInProgress(bool inProgress) { State().inProgress = inProgress; }
WxMenuItem* WxJnlDbsDialog() { return State().dialog; }
void ResetJnlDbsState() { ModuleState<JnlDbsState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
