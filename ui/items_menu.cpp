// Menus and buttons: MenuBar, ToolBar, Separator, PullDown, MenuButton,
// PushButton, RadioButton, OptionButton. None carries a data-buffer value.
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/states.h"

namespace korvel {
namespace {

// Each setter and getter below reports 1 when it has dealt with the attribute, 0 when the item's
// record or the value has the wrong type, and kPass when the attribute is not one that the type
// handles itself. A new attribute therefore needs its own case before the final kPass, and a wrong
// value must end in 0, since kPass would hand it on to the common handling.
constexpr int kPass = kWxPassToCommon;

// Null means that the value holds another type, so the callers test the pointer before they read
// through it.
const int32_t* Int(const WxAttrValue& v) { return WxValueAs<int32_t>(v); }
const std::string* Text(const WxAttrValue& v) { return WxValueAs<std::string>(v); }
// Two cases fold into null here: a value of another type and an item pointer that is itself null.
// SetItem has to tell them apart, so it tests the type before it calls this.
WxMenuItem* Item(const WxAttrValue& v) {
  const auto* p = WxValueAs<WxMenuItem*>(v);
  return p != nullptr ? *p : nullptr;
}

// The integer is stored as given, not reduced to 0 or 1. With a value of another type the field
// keeps its old content and the result is 0.
int SetFlag(int32_t& field, const WxAttrValue& v) {
  if (Int(v) == nullptr) return 0;
  field = *Int(v);
  return 1;
}

// Only a text is accepted. The monostate that Answer gives for an unset text is not one, so
// handing that answer back yields 0 and leaves the field alone.
int SetText(WxOptText& field, const WxAttrValue& v) {
  if (Text(v) == nullptr) return 0;
  field = *Text(v);
  return 1;
}

// The type is tested, not the pointer: a null item pointer is a valid value and clears the link,
// while a value of another type leaves the link as it was.
int SetItem(WxMenuItem*& field, const WxAttrValue& v) {
  if (!std::holds_alternative<WxMenuItem*>(v)) return 0;
  field = Item(v);
  return 1;
}

// The result is overwritten in both cases. An unset field becomes monostate, which lets the caller
// tell "never set" from an empty text.
template <typename T>
void Answer(WxAttrValue& result, const std::optional<T>& field) {
  if (field) result = *field;
  else result = std::monostate{};
}

// For the accelerator texts this overload is taken rather than the template, because a plain
// function wins over a template that matches equally well.
void Answer(WxAttrValue& result, const WxOptText& field) {
  if (field) result = *field;
  else result = std::monostate{};
}

// ---- MenuBar, ToolBar, Separator ---------------------------------------------------

WxMenuItem* NewMenuBar(WxMenuItem* parent, int32_t) { return MenuBarNew(parent); }
// The second argument is ignored; it is there so that each of these functions fits the same slot
// of a class row.
WxMenuItem* NewToolBar(WxMenuItem* parent, int32_t) { return ToolBarNew(parent); }
WxMenuItem* NewSeparator(WxMenuItem* parent, int32_t) { return SeparatorNew(parent); }
// Enough for the menu bar, tool bar and separator, which are created as bare WxMenuItem records
// and so have no links of their own to reset.
WxMenuItem* CopyPlain(const WxMenuItem* item) { return WxCopyRecord<WxMenuItem>(item); }

int SetMenuBar(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  if (a != kAttSetState) return kPass;
  if (Text(v) == nullptr) return 0;
  item->setState = *Text(v);
  // Setting the attribute has an effect at once: the text is kept in the item and is also passed
  // to WxSetState. A value that is not a text returns before either happens.
  WxSetState(*Text(v), nullptr);
  return 1;
}

// For types without attributes of their own. The menu bar uses only the getter of this pair,
// because its one special attribute lives in the common record and needs no special reading.
int SetPassAll(WxMenuItem*, int32_t, const WxAttrValue&) { return kPass; }
int GetPassAll(const WxMenuItem*, int32_t, WxAttrValue&) { return kPass; }

// ---- PullDown --------------------------------------------------------------------------

WxMenuItem* NewPullDown(WxMenuItem* parent, int32_t) { return PullDownNew(parent); }
WxMenuItem* CopyPullDown(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxPullDown>(item);
  // The choice points to another item that belongs with the source, so the copy starts without one
  // and must be given its own.
  c->choice = nullptr;
  return c;
}

int SetPullDown(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* p = WxAs<WxPullDown>(item);
  if (p == nullptr) return 0;
  // The pull-down is the one type here that takes the condition attributes itself instead of
  // passing them on. The value must be a StrList. Reading is not special, so GetPullDown answers
  // kPass for the same three attributes.
  if (a == kAttIfAppState || a == kAttIfFlag || a == kAttIfState) {
    const auto* list = WxValueAs<StrList>(v);
    if (list == nullptr) return 0;
    WxSetConditionList(item, a, *list, true);
    return 1;
  }
  if (a == kAttChoice) return SetItem(p->choice, v);
  return kPass;
}

int GetPullDown(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* p = WxAs<WxPullDown>(item);
  if (p == nullptr) return 0;
  // An unset choice is answered as a null item pointer with result 1, not as monostate in the way
  // of an unset text.
  if (a == kAttChoice) {
    r = p->choice;
    return 1;
  }
  return kPass;
}

// ---- MenuButton ---------------------------------------------------------------------------

WxMenuItem* NewMenuButton(WxMenuItem* parent, int32_t) { return MenuButtonNew(parent); }
// Unlike the other button copies this one resets nothing, as neither the accelerator nor the exit
// flag links to another item.
WxMenuItem* CopyMenuButton(const WxMenuItem* item) { return WxCopyRecord<WxMenuButton>(item); }

int SetMenuButton(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxMenuButton>(item);
  if (b == nullptr) return 0;
  if (a == kAttAccel) return SetText(b->accel, v);
  if (a == kAttExit) {
    // The flag is stored before WxSetExitItem is called, so that function sees the new value in
    // the record. The call is made for a zero flag too; only a value of the wrong type skips it.
    if (SetFlag(b->exit, v) == 0) return 0;
    WxSetExitItem(item);
    return 1;
  }
  return kPass;
}

int GetMenuButton(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxMenuButton>(item);
  if (b == nullptr) return 0;
  // The comma operator writes the answer first and then makes 1 the value returned.
  if (a == kAttAccel) return Answer(r, b->accel), 1;
  if (a == kAttExit) return r = b->exit, 1;
  return kPass;
}

// ---- PushButton ------------------------------------------------------------------------------

WxMenuItem* NewPushButton(WxMenuItem* parent, int32_t) { return PushButtonNew(parent); }
WxMenuItem* CopyPushButton(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxPushButton>(item);
  // Only the jump target is reset, since it refers to another item. The accelerator and the flags
  // stay as copied.
  c->jump = nullptr;
  return c;
}

int SetPushButton(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxPushButton>(item);
  if (b == nullptr) return 0;
  switch (a) {
    case kAttAccel: return SetText(b->accel, v);
    case kAttDelete: return SetFlag(b->del, v);
    case kAttReturn: return SetFlag(b->ret, v);
    case kAttJump: return SetItem(b->jump, v);
    // Same order as for the menu button: store the flag, then call WxSetExitItem, and do neither
    // when the value is not an integer.
    case kAttExit:
      if (SetFlag(b->exit, v) == 0) return 0;
      WxSetExitItem(item);
      return 1;
    default: return kPass;
  }
}

// Flags are answered as integers and the jump as an item pointer, the types that SetPushButton
// accepts, so an answer can be set again on another button. The exception is an unset accelerator,
// answered as monostate.
int GetPushButton(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxPushButton>(item);
  if (b == nullptr) return 0;
  switch (a) {
    case kAttAccel: Answer(r, b->accel); return 1;
    case kAttDelete: r = b->del; return 1;
    case kAttReturn: r = b->ret; return 1;
    case kAttExit: r = b->exit; return 1;
    case kAttJump: r = b->jump; return 1;
    default: return kPass;
  }
}

// ---- RadioButton, OptionButton -----------------------------------------------------------------

WxMenuItem* NewRadioButton(WxMenuItem* parent, int32_t) { return RadioButtonNew(parent); }
WxMenuItem* CopyRadioButton(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxRadioButton>(item);
  // Both links are dropped, so a copied radio button neither stands for the source's choice nor
  // jumps to its target until they are set anew.
  c->choice = nullptr;
  c->jump = nullptr;
  return c;
}

int SetRadioButton(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxRadioButton>(item);
  if (b == nullptr) return 0;
  // The chosen state is not among these cases: it cannot be changed through an attribute here, and
  // RadioButtonIsChosen is the way to read it.
  switch (a) {
    case kAttJump: return SetItem(b->jump, v);
    case kAttChoice: return SetItem(b->choice, v);
    case kAttTransparent: return SetFlag(b->transparent, v);
    default: return kPass;
  }
}

int GetRadioButton(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxRadioButton>(item);
  if (b == nullptr) return 0;
  switch (a) {
    case kAttJump: r = b->jump; return 1;
    case kAttChoice: r = b->choice; return 1;
    case kAttTransparent: r = b->transparent; return 1;
    default: return kPass;
  }
}

WxMenuItem* NewOptionButton(WxMenuItem* parent, int32_t) { return OptionButtonNew(parent); }
WxMenuItem* CopyOptionButton(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxOptionButton>(item);
  // The links are reset as for a radio button; the delete and transparent flags keep their copied
  // values.
  c->choice = nullptr;
  c->jump = nullptr;
  return c;
}

int SetOptionButton(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxOptionButton>(item);
  if (b == nullptr) return 0;
  // The cases are those of the radio button plus the delete flag.
  switch (a) {
    case kAttDelete: return SetFlag(b->del, v);
    case kAttJump: return SetItem(b->jump, v);
    case kAttChoice: return SetItem(b->choice, v);
    case kAttTransparent: return SetFlag(b->transparent, v);
    default: return kPass;
  }
}

int GetOptionButton(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxOptionButton>(item);
  if (b == nullptr) return 0;
  switch (a) {
    case kAttDelete: r = b->del; return 1;
    case kAttJump: r = b->jump; return 1;
    case kAttChoice: r = b->choice; return 1;
    case kAttTransparent: r = b->transparent; return 1;
    default: return kPass;
  }
}

// ---- Class rows ------------------------------------------------------------------------------------

constexpr uint64_t kVm = WxAttrMask({kAttValidate, kAttValidationMark});

// In each row the second mask names exactly the attributes that the row's setter handles itself,
// and the first names further ones for which it returns kPass. When a case is added to a setter or
// removed from it, the second mask has to follow.
const WxItemClass kMenuBar{NewMenuBar,
                           CopyPlain,
                           SetMenuBar,
                           GetPassAll,
                           WxAttrMask({kAttActTxt, kAttCbkUpd, kAttHelpKey, kAttPrompt}),
                           WxAttrMask({kAttSetState})};
const WxItemClass kToolBar{
    NewToolBar, CopyPlain, SetPassAll, GetPassAll, WxAttrMask({kAttIdent, kAttIfAppState, kAttIfFlag, kAttIfState}), 0};
const WxItemClass kSeparator{NewSeparator,
                             CopyPlain,
                             SetPassAll,
                             GetPassAll,
                             WxAttrMask({kAttIfAppState, kAttIfFlag, kAttIfState, kAttPosLab}) | kVm,
                             0};
// The condition attributes stand in the second mask here and in the first one of the other rows
// that have them, because SetPullDown intercepts them.
const WxItemClass kPullDown{
    NewPullDown,
    CopyPullDown,
    SetPullDown,
    GetPullDown,
    WxAttrMask({kAttActTxt, kAttCbkUpd, kAttDefault, kAttGraphics, kAttHelpKey, kAttIdent, kAttJnlNewline,
                kAttJnlReplace, kAttLastAsDef, kAttLine, kAttLoop, kAttObsolete, kAttPrompt}) |
        kVm,
    WxAttrMask({kAttIfAppState, kAttIfFlag, kAttIfState, kAttChoice})};
const WxItemClass kMenuButton{
    NewMenuButton,
    CopyMenuButton,
    SetMenuButton,
    GetMenuButton,
    WxAttrMask({kAttActTxt, kAttBitmap, kAttCbkAcc, kAttCbkHlp, kAttGraphics, kAttHelpKey, kAttIdent, kAttIfAppState,
                kAttIfFlag, kAttIfState, kAttInterrupt, kAttJnlNewline, kAttJnlReplace, kAttLine, kAttNolog,
                kAttObsolete, kAttSetState, kAttUpdateList}) |
        kVm,
    WxAttrMask({kAttAccel, kAttExit})};
const WxItemClass kPushButton{
    NewPushButton,
    CopyPushButton,
    SetPushButton,
    GetPushButton,
    WxAttrMask({kAttActTxt,    kAttBitmap,     kAttCbkAcc,     kAttCbkHlp,   kAttCbkUpd,  kAttGraphics,
                kAttHelpKey,   kAttIdent,      kAttIfAppState, kAttIfFlag,   kAttIfState, kAttInit,
                kAttInterrupt, kAttJnlNewline, kAttJnlReplace, kAttLine,     kAttNolog,   kAttObsolete,
                kAttPosLab,    kAttPrompt,     kAttSelect,     kAttSetState, kAttTip,     kAttUpdateList}) |
        kVm,
    WxAttrMask({kAttAccel, kAttDelete, kAttExit, kAttJump, kAttReturn})};
const WxItemClass kRadioButton{
    NewRadioButton,
    CopyRadioButton,
    SetRadioButton,
    GetRadioButton,
    WxAttrMask({kAttActTxt, kAttCbkAcc, kAttCbkHlp, kAttCbkUpd, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState,
                kAttIfFlag, kAttIfState, kAttInit, kAttJnlNewline, kAttLoop, kAttPrompt, kAttSelect, kAttUpdateList}) |
        kVm,
    WxAttrMask({kAttJump, kAttChoice, kAttTransparent})};
// Compared with the radio button this row adds the interrupt attribute and the setter's own delete
// flag, and leaves out the prompt.
const WxItemClass kOptionButton{NewOptionButton,
                                CopyOptionButton,
                                SetOptionButton,
                                GetOptionButton,
                                WxAttrMask({kAttActTxt, kAttCbkAcc, kAttCbkHlp, kAttCbkUpd, kAttDefault, kAttHelpKey,
                                            kAttIdent, kAttIfAppState, kAttIfFlag, kAttIfState, kAttInit, kAttInterrupt,
                                            kAttJnlNewline, kAttLoop, kAttSelect, kAttUpdateList}) |
                                    kVm,
                                WxAttrMask({kAttDelete, kAttJump, kAttChoice, kAttTransparent})};

}  // namespace

// The result points to a constant row that lives as long as the program, so the caller must not
// free it. Null means that the type code is not one of this family.
const WxItemClass* WxMenuFamilyClass(int32_t type) {
  switch (type) {
    case kWxMenuBar: return &kMenuBar;
    case kWxToolBar: return &kToolBar;
    case kWxSeparator: return &kSeparator;
    case kWxPullDown: return &kPullDown;
    case kWxMenuButton: return &kMenuButton;
    case kWxPushButton: return &kPushButton;
    case kWxRadioButton: return &kRadioButton;
    case kWxOptionButton: return &kOptionButton;
    default: return nullptr;
  }
}

WxMenuItem* MenuBarNew(WxMenuItem* parent) {
  auto* item = WxNewItem<WxMenuItem>(parent, kWxMenuBar);
  // The prompt is a list, replaced here by a single text. The tool bar gets the same one; the
  // other constructors below set no prompt.
  item->prompt = {"# "};
  return item;
}

WxMenuItem* ToolBarNew(WxMenuItem* parent) {
  auto* item = WxNewItem<WxMenuItem>(parent, kWxToolBar);
  item->prompt = {"# "};
  return item;
}

WxMenuItem* SeparatorNew(WxMenuItem* parent) { return WxNewItem<WxMenuItem>(parent, kWxSeparator); }
// The record type and the type code have to be changed together: the setters and getters reach
// their fields through WxAs with the same record type and return 0 when it does not fit.
WxMenuItem* PullDownNew(WxMenuItem* parent) { return WxNewItem<WxPullDown>(parent, kWxPullDown); }
WxMenuItem* MenuButtonNew(WxMenuItem* parent) { return WxNewItem<WxMenuButton>(parent, kWxMenuButton); }
WxMenuItem* PushButtonNew(WxMenuItem* parent) { return WxNewItem<WxPushButton>(parent, kWxPushButton); }
WxMenuItem* RadioButtonNew(WxMenuItem* parent) { return WxNewItem<WxRadioButton>(parent, kWxRadioButton); }
WxMenuItem* OptionButtonNew(WxMenuItem* parent) { return WxNewItem<WxOptionButton>(parent, kWxOptionButton); }

// A null result of the cast gives 0, so the caller cannot tell an item that is no radio button
// from one that is not chosen.
int RadioButtonIsChosen(const WxMenuItem* item) {
  const auto* b = WxAs<WxRadioButton>(item);
  return b != nullptr ? b->chosen : 0;
}

}  // namespace korvel
