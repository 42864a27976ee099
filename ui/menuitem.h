// The menu tree: one tree of WxMenuItem records holds every menu, dialog and
// control of the application. The common part below is the same for every
// item type; each type adds its own fields in a derived record (items.h).
// Per type there is one class row (constructor, copy, attribute setter and
// getter) and each item carries nine operation slots (WxItemOps); a slot the
// type does not fill stays empty and callers skip it. The window slots are
// filled by the Windows layer through the window-slot hook.
//
// Ownership: an item owns its texts, lists, positions, bounds and children;
// deleting an item deletes its subtree (unlink it first when it is linked).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "foundation/text/str.h"
#include "ui/aivalue.h"
#include "ui/checks.h"
#include "ui/opttext.h"

namespace korvel {

enum WxMenuItemType : int32_t {
  kWxAttDialogBox = 0,
  kWxDefineList = 1,
  kWxDialogBox = 2,
  kWxFinalButtons = 3,
  kWxFixedmenu = 4,
  kWxGraphicsType = 5,
  kWxInputField = 6,
  kWxLabel = 7,
  kWxListBox = 8,
  kWxMainWindow = 9,
  kWxMatrix = 10,
  kWxMenuBar = 11,
  kWxMenuButton = 12,
  kWxMListBox = 13,
  kWxOptionButton = 14,
  kWxOptionMenu = 15,
  kWxPFListBox = 16,
  kWxPullDown = 17,
  kWxPushButton = 18,
  kWxRadioBox = 19,
  kWxRadioButton = 20,
  kWxRoot = 21,
  kWxSelection = 22,
  kWxSeparator = 23,
  kWxVantoDbs = 24,
  kWxVantoJnl = 25,
  kWxSlider = 26,
  kWxTextEdit = 27,
  kWxToggleButton = 28,
  kWxToolBar = 29,
};
inline constexpr int32_t kWxMenuItemTypeCount = 30;

// Attribute numbers; the keyword is the word of the menu description.
enum WxAttrib : int32_t {
  kAttAccel = 0,
  kAttAction,
  kAttActTxt,
  kAttAppDef,
  kAttBitmap,
  kAttBounds,
  kAttCbkAcc,
  kAttCbkEch,
  kAttCbkFil,
  kAttCbkHlp,
  kAttCbkPck,
  kAttCbkUpd,
  kAttDefault,
  kAttDelete,
  kAttExit,
  kAttFilter,
  kAttGraphics,
  kAttHeight,
  kAttHelpKey,
  kAttIdent,
  kAttIfAppState,
  kAttIfFlag,
  kAttIfState,
  kAttInit,
  kAttInterrupt,
  kAttJnlNewline,
  kAttJnlReplace,
  kAttJump,
  kAttLastAsDef,
  kAttLength,
  kAttList,
  kAttLine,
  kAttLoop,
  kAttNoLabel,
  kAttNolog,
  kAttNotFromList,
  kAttObsolete,
  kAttPosGlob,
  kAttPosInp,
  kAttPosLab,
  kAttPrompt,
  kAttReturn,
  kAttSelect,
  kAttSetState,
  kAttChoice,
  kAttTip,
  kAttTopLabel,
  kAttTransient,
  kAttTransparent,
  kAttType,
  kAttUpdateList,
  kAttUpperCase,
  kAttValidate,
  kAttValidationMark,
  kAttValue,
  kAttWidth,
};
inline constexpr int32_t kWxAttribCount = 56;

// A position in character cells: x in character widths, y in heights.
struct WxPoint {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const WxPoint&) const = default;
};

struct WxMenuItem;

// The ten field-type codes of a Type attribute (unused places hold 7).
using WxTypeCodes = std::array<int32_t, 10>;

// The value of one attribute: a flag or number, a text, a text list, a
// position, a bounds chain, an item, or the ten type codes.
using WxAttrValue =
    std::variant<std::monostate, int32_t, std::string, StrList, WxPoint, WxBoundsChain, WxMenuItem*, WxTypeCodes>;

using WxItemOp = void (*)(WxMenuItem* item);

// The nine operation slots, in order.
struct WxItemOps {
  WxItemOp getFromWin = nullptr;   // control contents into the item
  WxItemOp itemToAi = nullptr;     // item value into the data buffer
  WxItemOp aiToItem = nullptr;     // data-buffer value into the item
  WxItemOp vecAiToItem = nullptr;  // data-buffer vector as the item's entries
  WxItemOp putToWin = nullptr;     // item value into the control
  WxItemOp fillWin = nullptr;      // rebuild the control's entries
  WxItemOp create = nullptr;       // create the control
  WxItemOp update = nullptr;       // show, enable or disable by state
  WxItemOp hide = nullptr;         // hide the control
};

struct WxMenuItem {
  virtual ~WxMenuItem();
  // The records come from a pool of their own (menuitem.cpp): a tree of a
  // few thousand records is made at start-up, and a record given back is
  // kept for the next one of its size.
  static void* operator new(std::size_t bytes) { return WxPoolAlloc(bytes); }
  static void operator delete(void* record, std::size_t bytes) { WxPoolFree(record, bytes); }

  WxMenuItem* parent = nullptr;
  WxMenuItem* next = nullptr;   // next sibling
  WxMenuItem* child = nullptr;  // first child
  intptr_t window = 0;
  intptr_t labelWindow = 0;
  int32_t type = 0;
  StrList labels;  // the first is the label shown
  WxOptList bitmap;
  StrList ident;  // the first is the data-buffer key
  WxOptList helpKey;
  WxOptList prompt;
  WxOptList defaults;
  int32_t appDef = 0;
  int32_t lastAsDef = 0;
  WxOptText tip;
  WxOptText loopText;
  int32_t select = 0;
  int32_t noLog = 0;
  std::optional<WxPoint> posLab;
  WxOptText actTxt;
  int32_t init = 0;
  WxOptText cbkAcc;
  WxOptText cbkFil;
  WxOptText cbkUpd;
  WxOptText cbkHlp;
  WxOptText cbkPck;
  WxOptText cbkEch;
  WxItemOps ops;
  WxOptList updateList;
  WxOptText interrupt;
  WxOptText setState;
  WxOptList ifState;
  WxOptList ifAppState;
  WxOptList ifFlag;
  int32_t validate = 0;
  int32_t insensitive = 0;
  int32_t validationMark = -1;
  int32_t graphics = 0;
  int32_t line = 0;
  int32_t obsolete = 0;
  WxOptList jnlReplace;
  int32_t jnlNewline = 0;
};

// ---- Names --------------------------------------------------------------------

// "??????" for codes outside the tables.
std::string WxMenuItemTypeName(int32_t type);
std::string WxFieldTypeName(int32_t fieldType);
std::string WxAttribName(int32_t attribute);

// The first text of a list, or null.
inline const std::string* WxFirst(const StrList& list) { return list.empty() ? nullptr : &list.front(); }

// ---- Construction and links -------------------------------------------------------

// Creates an item of the type (fieldType is used by InputField only) as the
// last child of parent; null for a type without constructor, after the
// illegal-type message.
WxMenuItem* WxMenuItemNew(WxMenuItem* parent, int32_t type, int32_t fieldType);
void WxMenuItemInit(WxMenuItem* item, int32_t type);
void WxMenuItemLink(WxMenuItem* parent, WxMenuItem* item);
void WxMenuItemUnlink(WxMenuItem* item);
// WxMenuItemNew, unlinked again, with copies of the parent's condition lists.
WxMenuItem* WxMenuItemNewChild(WxMenuItem* parent, int32_t type, int32_t fieldType);
// Unlinks and deletes the item with its subtree.
void WxMenuItemFree(WxMenuItem* item);
// The Root and the MainWindow, which have no constructor of their own.
WxMenuItem* WxRootNew();
WxMenuItem* WxMainWindowNew(WxMenuItem* root);

// Copies of one item (not its children) / of every child, depth first.
WxMenuItem* WxMenuItemCopy(const WxMenuItem* item, WxMenuItem* newParent);
void WxMenuItemCopyChildren(const WxMenuItem* from, WxMenuItem* to);
void WxMenuItemCopyCommon(const WxMenuItem* from, WxMenuItem* to);
void WxMenuItemCopyConditions(const WxMenuItem* from, WxMenuItem* to);

// Hook through which the Windows layer fills the window slots of a new item;
// null (the default) leaves them empty.
using WxWindowSlotsHook = void (*)(WxMenuItem* item);
void WxSetWindowSlotsHook(WxWindowSlotsHook hook);
void WxFillWindowSlots(WxMenuItem* item);

// ---- Attributes -------------------------------------------------------------------

// 1 when the item's type takes the attribute, 0 when it refuses it.
int WxMenuItemSetAttrib(WxMenuItem* item, int32_t attribute, const WxAttrValue& value);
// The same, moving a text or text list that the common part keeps out of
// VALUE instead of copying it.
int WxMenuItemSetAttrib(WxMenuItem* item, int32_t attribute, WxAttrValue&& value);
int WxMenuItemSetCommon(WxMenuItem* item, int32_t attribute, const WxAttrValue& value);
// 1 with the stored value (a copy) in result, 0 when not answered.
int WxMenuItemGetAttrib(const WxMenuItem* item, int32_t attribute, WxAttrValue& result);
int WxMenuItemGetCommon(const WxMenuItem* item, int32_t attribute, WxAttrValue& result);
// The two accepted-attribute groups of a type (bit n: attribute n): those
// kept in the common part and those the type handles itself.
uint64_t WxCommonAttribs(int32_t type);
uint64_t WxOwnAttribs(int32_t type);

// One-attribute helpers.
int WxMenuItemSetChoice(WxMenuItem* item, WxMenuItem* choice);
int WxMenuItemSetJump(WxMenuItem* item, WxMenuItem* dialog);
int WxMenuItemSetValue(WxMenuItem* item, StrArg value);
int WxMenuItemSetPosition(WxMenuItem* item, int32_t attribute, double x, double y);
WxMenuItem* WxMenuItemGetChoice(const WxMenuItem* item);
WxMenuItem* WxMenuItemGetJump(const WxMenuItem* item);
int32_t WxMenuItemGetFlag(const WxMenuItem* item, int32_t attribute);  // Exit, Graphics, Line, Return, Transparent
std::optional<std::string> WxMenuItemGetValue(const WxMenuItem* item);

// ---- Tree queries -----------------------------------------------------------------

WxMenuItem* WxMenuItemRoot(WxMenuItem* item);
WxMenuItem* WxMenuItemDialog(WxMenuItem* item);
WxMenuItem* WxMenuItemDialogBase(WxMenuItem* item);
bool WxMenuItemIsBelow(const WxMenuItem* item, const WxMenuItem* ancestor);
WxMenuItem* WxMenuItemRadioButton(WxMenuItem* item);
WxMenuItem* WxMenuItemSelection(WxMenuItem* item);
bool WxMenuItemInSelection(WxMenuItem* item);
WxMenuItem* WxMenuItemFindIdent(WxMenuItem* item, StrArg name);
// The child whose label equals text after normalising (case and blanks);
// see menuitem.cpp.
WxMenuItem* WxMenuItemFindLabel(WxMenuItem* item, StrArg text, bool includeTransparent);
std::optional<std::string> WxMenuItemLabelText(const WxMenuItem* item);
int WxMenuItemPosLab(WxMenuItem* item);
// Position in pixels of a cell count (at least 1).
int WxPointX(const WxPoint& point);
int WxPointY(const WxPoint& point);
void WxSetCharacterCell(int width, int height);

// ---- Walks --------------------------------------------------------------------

WxMenuItem* WxMenuItemWalkNext(WxMenuItem* item);
WxMenuItem* WxMenuItemNext(WxMenuItem* item);
WxMenuItem* WxMenuItemNextAlternative(WxMenuItem* item);
WxMenuItem* WxMenuItemMenuNext(WxMenuItem* item);
using WxItemPredicate = bool (*)(WxMenuItem* item);
using WxItemStep = WxMenuItem* (*)(WxMenuItem* item);
WxMenuItem* WxMenuItemSearch(WxMenuItem* start, WxItemPredicate predicate, WxItemStep step);
WxMenuItem* WxMenuItemFirstActive(WxMenuItem* item);
WxMenuItem* WxMenuItemNextActiveSibling(WxMenuItem* item);

void WxMenuItemCreateChildren(WxMenuItem* item);
void WxMenuItemUpdateChildren(WxMenuItem* item);
void WxMenuItemHideChildren(WxMenuItem* item);
void WxMenuItemCopyState(WxMenuItem* to, const WxMenuItem* from);

// Runs an operation slot when it is filled.
inline void WxRunOp(WxItemOp op, WxMenuItem* item) {
  if (op != nullptr && item != nullptr) op(item);
}

}  // namespace korvel

namespace korvel {
// A trimmed copy with every blank between the first and last non-blank
// character turned into "-", upper-cased when upper is set: the form in which
// line mode shows and matches labels.
std::string WxTtyNormalise(bool upper, StrArg text);
// WxTtyNormalise into OUT, whose room is used again.
void WxTtyNormaliseInto(bool upper, StrArg text, std::string& out);
}  // namespace korvel
