// The item types: their own fields after the common part, their
// constructors and the model-side operations (data-buffer transfers, value
// checks). The window side of every type belongs to the Windows layer.
#pragma once

#include <optional>
#include <string_view>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ui/menuitem.h"

namespace korvel {

// ---- Dialogs (DialogBox, AttDialogBox, FinalButtons) ------------------------

struct WxDialogBox final : WxMenuItem {
  WxOptText accel;
  WxOptText topLabel;
  WxPoint posGlob{100.0f, 100.0f};
  int32_t transient = 0;
  intptr_t windowWord = 0;
  WxMenuItem* choice = nullptr;    // window side, not copied
  WxMenuItem* pickItem = nullptr;  // window side, not copied
};

struct WxAttDialogBox final : WxMenuItem {
  intptr_t windowWord = 0;
};

struct WxFinalButtons final : WxMenuItem {
  std::optional<WxPoint> posInp;
};

// ---- Menus and buttons -----------------------------------------------------------

struct WxPullDown final : WxMenuItem {
  WxMenuItem* choice = nullptr;
};

struct WxMenuButton final : WxMenuItem {
  WxOptText accel;
  int32_t exit = 0;
};

struct WxPushButton final : WxMenuItem {
  WxOptText accel;
  int32_t del = 0;
  int32_t exit = 0;
  int32_t ret = 0;
  WxMenuItem* jump = nullptr;
  intptr_t windowWords[2] = {0, 0};
};

struct WxRadioButton final : WxMenuItem {
  WxMenuItem* choice = nullptr;
  WxMenuItem* jump = nullptr;
  int32_t transparent = 0;
  int32_t chosen = 0;
};

struct WxOptionButton final : WxMenuItem {
  int32_t del = 0;
  WxMenuItem* choice = nullptr;
  WxMenuItem* jump = nullptr;
  int32_t transparent = 0;
};

// ---- Fields and labels --------------------------------------------------------------

struct WxInputField final : WxMenuItem {
  int32_t fieldType = kWxText;
  std::optional<WxPoint> posInp;
  int32_t length = 80;
  int16_t width = 20;
  WxOptText value;
  int32_t upperCase = 0;
  WxBoundsChain bounds;  // at most one record
  int32_t listCheckPrepared = 0;
  StrList notFromList;
  WxOptText windowText;
  StrList typeList;  // file pattern and its description (Filename fields)
  WxOptText topLabel;
};

struct WxLabel final : WxMenuItem {
  WxMenuItem* choice = nullptr;
};

// ---- Lists ---------------------------------------------------------------------------

struct WxDefineList final : WxMenuItem {
  int32_t fieldType = kWxText;
  StrVec values;
  std::vector<WxMenuItem*> dependents;
  int32_t filled = 0;  // 1 filled; 0 not (or a refill asked for); -1 no longer current
  // Its fill waits for the first use of its values (filled is then -1).
  bool waiting = false;
};

// The list part shared by the list items.
struct WxListPart {
  int32_t filled = 0;
  int32_t noLabel = 0;
  std::optional<WxPoint> posInp;
  int32_t fieldType = kWxText;
  int32_t height = 6;
  int32_t width = 0;
  StrList list;                // DefineList Idents
  StrVec entries;              // copies of the values in this model
  WxMenuItem* mask = nullptr;  // InputField child, or null
  WxOptText maskText;
};

struct WxListBox final : WxMenuItem {
  WxListPart part;
  WxOptText selection;
  int32_t ret = 0;
};

struct WxMListBox final : WxMenuItem {
  WxListPart part;
  StrVec chosen;
  int32_t defaultAction = 1;  // 0 INITIAL, 1 INCLUDE, 2 EXCLUDE, 3 ONLY
  int32_t required = 0;
  // Line-mode selection under way.
  std::vector<int32_t> flags;  // one per entry: chosen
  int32_t action = 0;          // current action, 0 none yet
  int32_t group = 0;           // 0 none, 1 from, 2 to, 3 step expected, 4 complete
  int32_t actionGiven = 0;
  int32_t jnlPending = 0;
  double groupFrom = 0.0, groupTo = 0.0, groupStep = 0.0;
  int32_t outside = 1;  // no "(" open
};

struct WxPFListBox final : WxMenuItem {
  WxListPart part;
  int32_t fieldType = kWxText;
  int32_t length = 0;
  int16_t width = 0;
  WxBoundsChain bounds;
  StrVec names;
  StrVec values;
  int32_t currentRow = -1;
};

struct WxMatrix final : WxMenuItem {
  WxListPart part;
  WxTypeCodes columnTypes{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  WxBoundsChain bounds;
  int32_t length = 0;
  int32_t width = 0;
  StrList actions;
  int32_t defaultAction = 2;  // 0 none, 1 EXCLUDE, 2 INCLUDE, 3 INSERT, 4 ONLY, 5 OVERWRITE
  int32_t required = 0;
  // Rows: one vector per column (the column fields are the item's children).
  int32_t columns = 0;
  std::vector<StrVec> cells;
  int32_t rows = 0;
  // Line-mode row entry under way.
  int32_t action = 0;
  int32_t group = 0;  // 0 none, 1 from, 2 to, 3 step, 4 complete
  int32_t selecting = 0;
  int32_t position = 0;  // 1-based row, 0 none
  int32_t column = 0;    // column being entered
  double groupFrom = 0.0, groupTo = 0.0, groupStep = 0.0;
  int32_t outside = 1;
  int32_t jnlPending = 0;
  // The rows when the open "(" began, given back when the input is
  // withdrawn as a whole ("..", or "<<<" with no row under way).
  std::vector<StrVec> cellsAtOpen;
  int32_t rowsAtOpen = 0;
};

struct WxSelection final : WxMenuItem {
  std::optional<WxPoint> posInp;
  StrList actions;
  StrList offered;       // active action buttons' names
  int32_t current = 0;   // action code, 0 none
  int32_t previous = 0;  // default of the next operation; 0 stands for Include
  int32_t toLog = 0;     // action whose dialog was opened, for the journal
  int32_t jnlPending = 0;
  int32_t computed = 0;   // offered actions up to date
  int32_t parens = 0;     // "(" open
  int32_t actionRun = 0;  // an action with its dialog has run
};

// ---- Choice items and text edit ---------------------------------------------------------

struct WxToggleButton final : WxMenuItem {
  int32_t state = 0;
};

struct WxRadioBox final : WxMenuItem {
  std::optional<WxPoint> posInp;
  WxMenuItem* choice = nullptr;
};

struct WxOptionMenu final : WxMenuItem {
  WxMenuItem* choice = nullptr;
  std::optional<WxPoint> posInp;
  intptr_t windowWords[2] = {0, 0};
};

struct WxTextEdit final : WxMenuItem {
  std::optional<WxPoint> posInp;
  int32_t height = 5;
  int32_t length = 132;
  int16_t width = 40;
  int32_t upperCase = 0;
  int32_t helpShown = 0;
  int32_t closed = 1;
  int32_t lineIndex = 0;
  StrVec lines;
  StrVec linesAtOpen;  // the lines when the open "(" sequence began
};

// ---- Root ---------------------------------------------------------------------------------

struct WxRoot final : WxMenuItem {
  int32_t startupKind = 0;  // 1 database (VantoDbs), 0 journal (VantoJnl)
  WxOptText appName;
};

// The item as its record type, or null when it is of another type. Each
// record type is final, so that an item is of that type exactly when its
// dynamic type is that one: its type identity is compared, without the
// search through the class hierarchy a cast makes.
template <typename T>
T* WxAs(WxMenuItem* item) {
  if constexpr (std::is_final_v<T>) {
    return item != nullptr && typeid(*item) == typeid(T) ? static_cast<T*>(item) : nullptr;
  } else {
    return dynamic_cast<T*>(item);
  }
}
template <typename T>
const T* WxAs(const WxMenuItem* item) {
  if constexpr (std::is_final_v<T>) {
    return item != nullptr && typeid(*item) == typeid(T) ? static_cast<const T*>(item) : nullptr;
  } else {
    return dynamic_cast<const T*>(item);
  }
}

// ---- Constructors ----------------------------------------------------------------------------

WxMenuItem* DialogBoxNew(WxMenuItem* parent);
WxMenuItem* AttDialogBoxNew(WxMenuItem* parent);
// Window mode: part of a dialog was shown anew with item at its top. The
// dialog's pick item is released when it is no longer shown and kept when it
// is shown below item; otherwise the next shown item with a pick routine
// (from item on in the dialog's walk order, then from the dialog's start)
// becomes the pick item when it lies below item.
void DialogBoxUpdateShown(WxMenuItem* item);
WxMenuItem* FinalBtnsNew(WxMenuItem* parent);
WxMenuItem* MenuBarNew(WxMenuItem* parent);
WxMenuItem* ToolBarNew(WxMenuItem* parent);
WxMenuItem* SeparatorNew(WxMenuItem* parent);
WxMenuItem* PullDownNew(WxMenuItem* parent);
WxMenuItem* MenuButtonNew(WxMenuItem* parent);
WxMenuItem* PushButtonNew(WxMenuItem* parent);
WxMenuItem* RadioButtonNew(WxMenuItem* parent);
WxMenuItem* OptionButtonNew(WxMenuItem* parent);
WxMenuItem* FieldNew(WxMenuItem* parent, int32_t fieldType);
WxMenuItem* LabelNew(WxMenuItem* parent);
WxMenuItem* ListNew(WxMenuItem* parent);
WxMenuItem* ListBoxNew(WxMenuItem* parent);
WxMenuItem* MListBoxNew(WxMenuItem* parent);
WxMenuItem* PFListBoxNew(WxMenuItem* parent);
WxMenuItem* MatrixNew(WxMenuItem* parent);
WxMenuItem* SelectionNew(WxMenuItem* parent);
WxMenuItem* ToggleBtnNew(WxMenuItem* parent);
WxMenuItem* RadioBoxNew(WxMenuItem* parent);
WxMenuItem* OptionMenuNew(WxMenuItem* parent);
WxMenuItem* TextEditNew(WxMenuItem* parent);

// ---- Input fields ----------------------------------------------------------------------------

// Check of a text for the field: 1 valid, 0 not of the type, -1 too small,
// -2 too large, -3 too long (truncate), -9 no value, -100-k equal to a value
// of the k-th NotFromList list.
int FieldTextToValue(WxMenuItem* item, StrArg text);
// Appends the message of a check code to the pending message; a -3 cuts
// text to the field's length in place.
void FieldCheckValue(WxMenuItem* item, std::string& text, int code);
// The line-mode refusal of a text of SIZE characters for an item whose
// Length is LENGTH: the item's label (else its Ident), "Specified text is
// too long." with the two counts, and a line feed. Line mode and command
// files refuse such a text rather than cut it, since a cut file name or
// folder would send the output where the user never said.
std::string WxTextTooLongMessage(const WxMenuItem* item, std::size_t size, int32_t length);
// What a value of the field type is called in "... is not a " messages,
// with the full stop and line feed.
const char* WxFieldTypeWord(int32_t fieldType);
void FieldItemtoAi(WxMenuItem* item);
void FieldAiToItem(WxMenuItem* item);
void LabelItemtoAi(WxMenuItem* item);
void LabelAiToItem(WxMenuItem* item);

// ---- Lists -------------------------------------------------------------------------------------

// The DefineList with the Ident (first Ident compared exactly), or null.
WxDefineList* WxFindDefineList(StrArg ident);
// While ON (the menu parse, which asks for the lists by their Ident a few
// hundred times), the lists found are remembered by their Ident; an attribute
// set on a list forgets them, and so does the end of the parse.
void WxRememberFoundLists(bool on);
// The list root: the item under which the first DefineList was made.
WxMenuItem* WxListRoot();
// Notes IfFlag names for the start-up fill of lists.
void WxListNoteFlagNames(const StrList& names);
const StrList& WxListFlagNames();
// Flag names gathered during fills, applied by WxListApplyFlags.
void WxListApplyFlags();
void ListVecAiToItem(WxMenuItem* item);
void ListBoxItemToAi(WxMenuItem* item);
void ListBoxAiToItem(WxMenuItem* item);
void ListBoxVecAiToItem(WxMenuItem* item);
bool WxListMaskMatch(const WxListPart& part, StrArg text);
// The list part of a list item, or null.
WxListPart* WxListPartOf(WxMenuItem* item);
// Finds the mask field of a copied list item among its copied children.
void WxListRelinkMask(WxMenuItem* item);

// ---- Choice items ------------------------------------------------------------------------------

// 1 on, 0 off, -1 ambiguous, -2 no match.
int WxOnOffMatch(StrArg text);
int ToggleBtnGetValue(const WxMenuItem* item);
int RadioButtonIsChosen(const WxMenuItem* item);
void ToggleBtnItemtoAi(WxMenuItem* item);
void ToggleBtnAiToItem(WxMenuItem* item);
void RadioBoxItemtoAi(WxMenuItem* item);
void RadioBoxAiToItem(WxMenuItem* item);
void OptionMenuItemtoAi(WxMenuItem* item);
void OptionMenuAiToItem(WxMenuItem* item);
void TextEditItemtoAi(WxMenuItem* item);
void TextEditAiToItem(WxMenuItem* item);

// ---- Dialog registry -----------------------------------------------------------------------------

void WxDialogRegister(StrArg name, WxMenuItem* dialog);
WxMenuItem* WxDialogLookup(StrArg name);

// The environment's exit item (an item with Exit).
void WxSetExitItem(WxMenuItem* item);
WxMenuItem* WxExitItem();

// Clears the interface-wide item state (registry, list root, flag names,
// exit item); for tests.
void ResetItemsState();

}  // namespace korvel

namespace korvel {
// Filling of a DefineList by its fill callback, installed by the callback
// layer; without it a list is left as it is.
using WxListFillHook = void (*)(WxDefineList* list);
void WxSetListFillHook(WxListFillHook hook);
// The watch a higher layer keeps on what a list's fill read: begin and end
// are called about each fill, and current says whether a filled list still
// lists what its fill read (false: a record of what it lists was made,
// written or deleted since, and the list is filled again before it is
// used). Without a watch a filled list stays as it is until a routine asks
// for it to be filled again.
// A refill the watch asked for (REFILL true in begin) is one a session that
// kept its lists filled did not make: the watch keeps it from counting in
// what the model file keeps.
struct WxListWatch {
  void (*begin)(const WxDefineList& list, bool refill) = nullptr;
  void (*end)(const WxDefineList& list) = nullptr;
  bool (*current)(const WxDefineList& list) = nullptr;
  // Whether the fill of a list that is not filled (FIRST: never yet) by
  // ROUTINE with ACTION may wait until its values are first used: 1 it
  // waits; 2 it is filled now, as a refill; 0 it is filled now as before.
  // For a first fill that waits or is filled as a refill, the watch has
  // counted the accessor calls the fill would count.
  int (*wait)(const WxDefineList& list, std::string_view routine, std::string_view action, bool first) = nullptr;
};
void WxSetListWatch(const WxListWatch& watch);
// Whether the list is filled and, under a watch, still current (a list no
// longer current is marked as not filled).
bool WxListFilled(WxDefineList* list);
// Fills the list unless it is filled and current.
void WxFillListOnce(WxDefineList* list);
// Puts off the fill of a list not filled, when the watch lets it: true
// when the list is filled and current or waits for its first use.
bool WxListPutOff(WxDefineList* list, std::string_view action);
// Whether a list the part names waits for its fill (the part's items then
// fill their lists again before they use them).
bool WxListPartWaiting(const WxListPart& part);
// The line-mode prompt line of an input field ("<WHOLE NUMBER>." ...).
std::string FieldPromptLine(const WxMenuItem* item);
}  // namespace korvel
