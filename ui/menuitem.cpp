// Menu tree: names, construction, links, copies, the common attributes, the
// per-type dispatch, tree queries and walks.
#include "ui/menuitem.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/text/str_ascii.h"
#include "platform/bigmem.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Indexed by the type number, so the order must follow the kWx type constants. A name too few
// still compiles and leaves a null entry at the end, from which WxMenuItemTypeName could not build
// its string.
constexpr const char* kTypeNames[kWxMenuItemTypeCount] = {
    "AttDialogBox", "DefineList", "DialogBox",    "FinalButtons", "Fixedmenu",    "GraphicsType",
    "InputField",   "Label",      "ListBox",      "MainWindow",   "Matrix",       "MenuBar",
    "MenuButton",   "MListBox",   "OptionButton", "OptionMenu",   "PFListBox",    "PullDown",
    "PushButton",   "RadioBox",   "RadioButton",  "Root",         "Selection",    "Separator",
    "VantoDbs",     "VantoJnl",   "Slider",       "TextEdit",     "ToggleButton", "ToolBar"};

// Field types count from 1, so WxFieldTypeName reads this table at fieldType - 1: 1 gives
// "Integer", 7 gives "Text".
constexpr const char* kFieldTypeNames[] = {"Integer", "Real", "Double", "Name", "Filename", "Dirname", "Text"};

// Attribute keywords; an empty text for the numbers without a keyword.
constexpr const char* kAttribNames[kWxAttribCount] = {
    "Accel",       "Action",     "ActTxt",    "AppDef",    "Bitmap",     "Bounds",     "CbkAcc",
    "CbkEch",      "CbkFil",     "CbkHlp",    "CbkPck",    "CbkUpd",     "Default",    "Delete",
    "Exit",        "Filter",     "Graphics",  "Height",    "HelpKey",    "Ident",      "IfAppState",
    "IfFlag",      "IfState",    "Init",      "Interrupt", "JnlNewline", "JnlReplace", "",
    "LastAsDef",   "Length",     "List",      "Line",      "Loop",       "NoLabel",    "Nolog",
    "NotFromList", "Obsolete",   "PosGlob",   "PosInp",    "PosLab",     "Prompt",     "Return",
    "Select",      "SetState",   "",          "Tip",       "TopLabel",   "Transient",  "Transparent",
    "Type",        "UpdateList", "UpperCase", "Validate",  "",           "",           "Width"};

// Shared by the whole tree; the cell size of 8 by 16 holds until WxSetCharacterCell is called.
struct MenuTreeState {
  // Null means no hook is set, and WxFillWindowSlots then does nothing.
  WxWindowSlotsHook windowSlots = nullptr;
  int cellWidth = 8;
  int cellHeight = 16;
};

// The state is built on the first call, so code that runs during static initialisation can use it
// too.
MenuTreeState& State() {
  static MenuTreeState state;
  return state;
}

// Members of the common part by attribute number.
WxOptText WxMenuItem::*TextMember(int32_t a) {
  // A null member pointer says that the attribute is not a text; SetCommonOf and
  // WxMenuItemGetCommon then try the other kinds in turn. An attribute belongs in one of the three
  // maps at most, because the first map that knows it decides the type of its value.
  switch (a) {
    case kAttActTxt: return &WxMenuItem::actTxt;
    case kAttCbkAcc: return &WxMenuItem::cbkAcc;
    case kAttCbkEch: return &WxMenuItem::cbkEch;
    case kAttCbkFil: return &WxMenuItem::cbkFil;
    case kAttCbkHlp: return &WxMenuItem::cbkHlp;
    case kAttCbkPck: return &WxMenuItem::cbkPck;
    case kAttCbkUpd: return &WxMenuItem::cbkUpd;
    case kAttInterrupt: return &WxMenuItem::interrupt;
    case kAttLoop: return &WxMenuItem::loopText;
    case kAttSetState: return &WxMenuItem::setState;
    case kAttTip: return &WxMenuItem::tip;
    default: return nullptr;
  }
}

// Ident is missing here on purpose of the types: the member is no WxOptList, so the setter and the
// getter treat it in a branch of their own.
WxOptList WxMenuItem::*ListMember(int32_t a) {
  switch (a) {
    case kAttBitmap: return &WxMenuItem::bitmap;
    case kAttDefault: return &WxMenuItem::defaults;
    case kAttHelpKey: return &WxMenuItem::helpKey;
    case kAttIfAppState: return &WxMenuItem::ifAppState;
    case kAttIfFlag: return &WxMenuItem::ifFlag;
    case kAttIfState: return &WxMenuItem::ifState;
    case kAttJnlReplace: return &WxMenuItem::jnlReplace;
    case kAttPrompt: return &WxMenuItem::prompt;
    case kAttUpdateList: return &WxMenuItem::updateList;
    default: return nullptr;
  }
}

// These members are plain numbers with no unset state, unlike the optional texts and posLab:
// reading one gives a number in any case.
int32_t WxMenuItem::*IntMember(int32_t a) {
  switch (a) {
    case kAttAppDef: return &WxMenuItem::appDef;
    case kAttGraphics: return &WxMenuItem::graphics;
    case kAttInit: return &WxMenuItem::init;
    case kAttJnlNewline: return &WxMenuItem::jnlNewline;
    case kAttLastAsDef: return &WxMenuItem::lastAsDef;
    case kAttLine: return &WxMenuItem::line;
    case kAttNolog: return &WxMenuItem::noLog;
    case kAttObsolete: return &WxMenuItem::obsolete;
    case kAttSelect: return &WxMenuItem::select;
    case kAttValidate: return &WxMenuItem::validate;
    case kAttValidationMark: return &WxMenuItem::validationMark;
    default: return nullptr;
  }
}

// Takes the first label alone, as in "PushButton: Save"; an item without labels gives just its
// type name. The item must not be null.
std::string TypeAndLabel(const WxMenuItem* item) {
  std::string text = WxMenuItemTypeName(item->type);
  if (const std::string* label = WxFirst(item->labels)) text += ": " + *label;
  return text;
}

void ReportIllegal(const char* routine, const WxMenuItem* item) {
  uimsg::Put(std::string(routine) + " called with illegal menuitem: " + TypeAndLabel(item));
  uimsg::Show(102);
}

// Both kinds of dialog box are borders for the walks below. WxMenuItemDialog, by contrast, looks
// for kWxDialogBox alone.
bool IsDialogBase(const WxMenuItem* item) { return item->type == kWxDialogBox || item->type == kWxAttDialogBox; }

}  // namespace

// The pick entry keeps the armed item; it forgets an item being deleted.
void WxPickForget(const WxMenuItem* item);

// ---- The record pool ------------------------------------------------------------

// Records, and the texts and lists they keep by pointer, are cut in turn
// from blocks of the pool; a record given back goes on the list of free
// records of its size, which the next record of that size takes first
// (WxPoolAlloc, WxPoolFree). A block is 256 KiB of the system's zeroed
// pieces, which the text lists' nodes share: the whole start-up tree (about
// 1.2 MiB) and its lists cost one large page's fault instead of one for each
// 4 KiB the heap grows by. The blocks are never given back: the menu tree
// lives as long as the program.
namespace wxpool {

namespace {
// The largest pooled record, (kSizes - 1) * kStep bytes, must fit in one block: TakeSlow does not
// compare the size with a block it has just taken.
constexpr std::size_t kBlock = std::size_t{256} * 1024;
}  // namespace

void* TakeSlow(std::size_t bytes) {
  // Rounds up to whole steps; were the step 16, a request for 40 bytes would take 3 steps, or 48
  // bytes. Requests of zero bytes, and those of kSizes steps or more, go to the heap and must be
  // released there (GiveSlow).
  const std::size_t steps = (bytes + kStep - 1) / kStep;
  if (!kPooled || steps == 0 || steps >= kSizes) return ::operator new(bytes);
  // WxPoolAlloc found the free list of this size empty and the current
  // block too short: a new block is cut.
  const std::size_t size = steps * kStep;
  Pool& pool = ThePool();
  // What is left of the old block is dropped when a new one starts, as the pool keeps a single
  // pair of pointers.
  if (static_cast<std::size_t>(pool.end - pool.next) < size) {
    void* block = platform::BigPieceTake(kBlock);
    // Thrown before the pool's pointers change, so that the current block stays usable for smaller
    // records. Callers see the same exception as from the heap branch above.
    if (block == nullptr) throw std::bad_alloc();
    pool.next = static_cast<char*>(block);
    pool.end = pool.next + kBlock;
  }
  void* record = pool.next;
  pool.next += size;
  return record;
}

// The counterpart of the heap branch in TakeSlow. A record cut from a block must not come here,
// since it is no heap allocation of its own.
void GiveSlow(void* block, std::size_t) { ::operator delete(block); }

}  // namespace wxpool

// Deletes the whole subtree: siblings in the loop, deeper levels by recursion through delete. The
// parent's child list is not touched, so a linked item has to be unlinked first, as WxMenuItemFree
// does.
WxMenuItem::~WxMenuItem() {
  WxPickForget(this);
  WxMenuItem* c = child;
  while (c != nullptr) {
    // Read before the delete, because the link is gone with the item.
    WxMenuItem* following = c->next;
    delete c;
    c = following;
  }
}

// ---- Names --------------------------------------------------------------------------

std::string WxMenuItemTypeName(int32_t type) {
  // A number out of range still gives a printable text, which the report of an illegal type relies
  // on.
  if (type < 0 || type >= kWxMenuItemTypeCount) return "??????";
  return kTypeNames[type];
}

std::string WxFieldTypeName(int32_t fieldType) {
  if (fieldType < 1 || fieldType > 7) return "??????";
  return kFieldTypeNames[fieldType - 1];
}

std::string WxAttribName(int32_t attribute) {
  // The third test catches numbers inside the range that have no keyword, such as 27, whose entry
  // is the empty text.
  if (attribute < 0 || attribute >= kWxAttribCount || kAttribNames[attribute][0] == '\0') return "??????";
  return kAttribNames[attribute];
}

// Trims white space at both ends, then turns each inner blank or tab into a dash: "  Save as "
// becomes "SAVE-AS" with UPPER set and "Save-as" without. Two blanks in a row give two dashes.
// Letters outside a to z keep their form.
void WxTtyNormaliseInto(bool upper, StrArg text, std::string& out) {
  std::string_view s = text.view();
  while (!s.empty() && str_detail::IsSpaceAscii(s.front())) s.remove_prefix(1);
  while (!s.empty() && str_detail::IsSpaceAscii(s.back())) s.remove_suffix(1);
  // The trimmed text replaces what OUT held; a caller that passes the same string again can reuse
  // its room.
  out.assign(s);
  for (char& c : out) {
    if (c == ' ' || c == '\t') c = '-';
    else if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string WxTtyNormalise(bool upper, StrArg text) {
  std::string t;
  WxTtyNormaliseInto(upper, text, t);
  return t;
}

// ---- Construction and links ---------------------------------------------------------

namespace {

const WxItemClass* ClassOfFamilies(int32_t type) {
  // The families are asked in this order and the first one that knows the type answers.
  for (auto family :
       {WxMenuFamilyClass, WxDialogFamilyClass, WxFieldFamilyClass, WxListFamilyClass, WxChoiceFamilyClass}) {
    if (const WxItemClass* c = family(type)) return c;
  }
  return nullptr;
}

}  // namespace

// Keeps the answer in the byType table, a null one included. A type out of range is looked up as
// well but not kept, as the table has no place for it.
const WxItemClass* WxClassOfFamilies(int32_t type) {
  const WxItemClass* c = ClassOfFamilies(type);
  if (type >= 0 && type < kWxMenuItemTypeCount) WxClasses().byType[static_cast<std::size_t>(type)] = c;
  return c;
}

void WxSetWindowSlotsHook(WxWindowSlotsHook hook) { State().windowSlots = hook; }

// The item is passed on unchecked, so the hook must cope with whatever its callers give, null
// included.
void WxFillWindowSlots(WxMenuItem* item) {
  if (State().windowSlots != nullptr) State().windowSlots(item);
}

namespace {

// The report of a type without constructor (WxMenuItemNew), kept out of the
// constructor's own path.
[[gnu::noinline, gnu::cold]] WxMenuItem* ReportNoConstructor(const WxMenuItem* parent, int32_t type) {
  std::string text = "WxMenuItemNew called with illegal menuitem type: " + WxMenuItemTypeName(type) + "\n";
  text += "Parent is: " + (parent != nullptr ? TypeAndLabel(parent) : std::string("??????")) + "\n";
  uimsg::Put(text);
  uimsg::Show(102);
  return nullptr;
}

}  // namespace

// Null comes back both for a type without a class and for a class without a constructor, after a
// report. The field type is passed to the constructor whatever the item type is, and the result is
// the constructor's own.
WxMenuItem* WxMenuItemNew(WxMenuItem* parent, int32_t type, int32_t fieldType) {
  const WxItemClass* c = WxClassOf(type);
  if (c == nullptr || c->create == nullptr) return ReportNoConstructor(parent, type);
  return c->create(parent, fieldType);
}

void WxMenuItemInit(WxMenuItem* item, int32_t type) {
  if (item != nullptr) item->type = type;
}

// Appends behind the last child, which keeps the children in the order they were linked; the
// search for the end makes this linear in their number. An item that still hangs under another
// parent must be unlinked first, since the old parent's list is not corrected here.
void WxMenuItemLink(WxMenuItem* parent, WxMenuItem* item) {
  if (parent == nullptr || item == nullptr) return;
  // A leftover link would draw the item's former siblings into this list.
  item->next = nullptr;
  item->parent = parent;
  if (parent->child == nullptr) {
    parent->child = item;
    return;
  }
  WxMenuItem* last = parent->child;
  while (last->next != nullptr) last = last->next;
  last->next = item;
}

void WxMenuItemUnlink(WxMenuItem* item) {
  if (item == nullptr || item->parent == nullptr) return;
  // LINK points at the pointer that leads to the item, either the parent's child or a sibling's
  // next, so removing the first child needs no case of its own.
  WxMenuItem** link = &item->parent->child;
  while (*link != nullptr && *link != item) link = &(*link)->next;
  // If the parent's list does not hold the item, the list stays as it is and just the item's own
  // links are cleared. The item keeps its children.
  if (*link == item) *link = item->next;
  item->parent = nullptr;
  item->next = nullptr;
}

// The item is built for this parent and takes over its conditions, yet comes back unlinked: the
// caller places it with WxMenuItemLink or frees it.
WxMenuItem* WxMenuItemNewChild(WxMenuItem* parent, int32_t type, int32_t fieldType) {
  WxMenuItem* item = WxMenuItemNew(parent, type, fieldType);
  if (item == nullptr) return nullptr;
  // Undoes any link the constructor made, so that a later WxMenuItemLink does not enter the item
  // twice.
  WxMenuItemUnlink(item);
  WxMenuItemCopyConditions(parent, item);
  return item;
}

void WxMenuItemFree(WxMenuItem* item) {
  if (item == nullptr) return;
  // Must come before the delete, or the parent's list would keep a pointer to the deleted item.
  WxMenuItemUnlink(item);
  delete item;
}

WxMenuItem* WxRootNew() {
  // Made directly, not through the class table that WxMenuItemNew uses; the type number is
  // therefore set here.
  auto* root = new WxRoot();
  WxMenuItemInit(root, kWxRoot);
  return root;
}

WxMenuItem* WxMainWindowNew(WxMenuItem* root) {
  auto* main = new WxMenuItem();
  WxMenuItemInit(main, kWxMainWindow);
  // With a null root nothing is linked, and the window belongs to the caller.
  WxMenuItemLink(root, main);
  return main;
}

// Works through the copy routine of the item's class; the subtree is the business of
// WxMenuItemCopyChildren. With a null newParent the copy is left unlinked and the caller owns it.
WxMenuItem* WxMenuItemCopy(const WxMenuItem* item, WxMenuItem* newParent) {
  if (item == nullptr) return nullptr;
  const WxItemClass* c = WxClassOf(item->type);
  if (c == nullptr || c->copy == nullptr) {
    ReportIllegal("WxMenuItemCopy", item);
    return nullptr;
  }
  WxMenuItem* copy = c->copy(item);
  if (copy != nullptr && newParent != nullptr) WxMenuItemLink(newParent, copy);
  return copy;
}

// Copies the subtree depth first. A child that cannot be copied is left out together with
// everything below it, while its siblings are still copied. TO must not be FROM itself, because
// the copies would be appended to the very list being walked.
void WxMenuItemCopyChildren(const WxMenuItem* from, WxMenuItem* to) {
  if (from == nullptr || to == nullptr) return;
  for (const WxMenuItem* c = from->child; c != nullptr; c = c->next) {
    WxMenuItem* copy = WxMenuItemCopy(c, to);
    if (copy != nullptr) WxMenuItemCopyChildren(c, copy);
  }
  // Runs when the children of TO are in place, and through the recursion for each copied item, the
  // deepest first.
  WxListRelinkMask(to);
}

void WxMenuItemCopyCommon(const WxMenuItem* from, WxMenuItem* to) {
  if (from == nullptr || to == nullptr) return;
  // The links say where TO stands in its own tree; they are kept aside and put back, or TO would
  // end up pointing into the tree of FROM.
  WxMenuItem* parent = to->parent;
  WxMenuItem* next = to->next;
  WxMenuItem* child = to->child;
  // The casts limit the assignment to the common part, so members that a derived item adds are
  // left alone.
  static_cast<WxMenuItem&>(*to) = static_cast<const WxMenuItem&>(*from);
  to->parent = parent;
  to->next = next;
  to->child = child;
  // The windows belong to FROM; with zeros the copy does not take them for its own.
  to->window = to->labelWindow = 0;
}

void WxMenuItemCopyConditions(const WxMenuItem* from, WxMenuItem* to) {
  if (from == nullptr || to == nullptr) return;
  // (A list copied from an empty one onto an empty one stays as it is.)
  const auto copy = [](WxOptList& into, const WxOptList& list) {
    // An empty list does overwrite one with names, so the conditions of TO are replaced and not
    // merged.
    if (!list.empty() || !into.empty()) into = list;
  };
  copy(to->ifState, from->ifState);
  copy(to->ifAppState, from->ifAppState);
  copy(to->ifFlag, from->ifFlag);
}

// ---- Attributes -------------------------------------------------------------------------

uint64_t WxCommonAttribs(int32_t type) {
  // Bit N stands for attribute N. A type without a class gives 0, the same as a class without such
  // attributes.
  const WxItemClass* c = WxClassOf(type);
  return c != nullptr ? c->common : 0;
}

uint64_t WxOwnAttribs(int32_t type) {
  const WxItemClass* c = WxClassOf(type);
  return c != nullptr ? c->own : 0;
}

namespace {

// The common part's setter; VALUE is moved from when TAKE is set.
template <bool kTake>
int SetCommonOf(WxMenuItem* item, int32_t a, std::conditional_t<kTake, WxAttrValue&, const WxAttrValue&> value) {
  // Returns 1 when the value is stored and 0 when the attribute is not common or the value holds
  // another type; in the latter cases neither item nor value is changed.
  if (item == nullptr) return 0;
  if (auto member = TextMember(a)) {
    auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) return 0;
    if constexpr (kTake) item->*member = std::move(*text);
    else item->*member = *text;
    return 1;
  }
  if (a == kAttIdent) {
    auto* list = std::get_if<StrList>(&value);
    if (list == nullptr) return 0;
    if constexpr (kTake) item->ident = std::move(*list);
    else item->ident = *list;
    return 1;
  }
  if (auto member = ListMember(a)) {
    auto* list = std::get_if<StrList>(&value);
    if (list == nullptr) return 0;
    if constexpr (kTake) item->*member = std::move(*list);
    else item->*member = *list;
    // The names are read from the item's list, since with kTake the value's own list has just been
    // moved from.
    if (a == kAttIfFlag) WxListNoteFlagNames(item->*member);
    return 1;
  }
  if (auto member = IntMember(a)) {
    const auto* number = WxValueAs<int32_t>(value);
    if (number == nullptr) return 0;
    // JnlNewline works as a mark: whatever number is given, 0 included, stores 1.
    item->*member = a == kAttJnlNewline ? 1 : *number;
    return 1;
  }
  if (a == kAttPosLab) {
    const auto* point = WxValueAs<WxPoint>(value);
    if (point == nullptr) return 0;
    item->posLab = *point;
    return 1;
  }
  return 0;
}

template <bool kTake>
int SetAttribOf(WxMenuItem* item, int32_t attribute,
                std::conditional_t<kTake, WxAttrValue&, const WxAttrValue&> value) {
  if (item == nullptr) return 0;
  // The class is asked before the attribute's range is tested, so an item of an illegal type is
  // reported even for an attribute number that makes no sense.
  const WxItemClass* c = WxClassOf(item->type);
  if (c == nullptr || c->set == nullptr) {
    ReportIllegal("WxMenuItemSetAttrib", item);
    return 0;
  }
  if (attribute < 0 || attribute >= kWxAttribCount) return 0;
  // The range test above must come first, since a shift by a negative count or by 64 and more is
  // undefined; it also means that kWxAttribCount may not grow past 64.
  const uint64_t bit = uint64_t{1} << attribute;
  // An attribute the class lists in neither mask is refused with 0, without a report and without
  // calling the class's setter.
  if (((c->common | c->own) & bit) == 0) return 0;
  // The class has the first word, even on common attributes, and returns kWxPassToCommon for what
  // it leaves to the common part.
  const int r = c->set(item, attribute, value);
  if (r != kWxPassToCommon) return r;
  // An attribute that is in the own mask alone does not reach the common members, even if the
  // class passes it on.
  return (c->common & bit) != 0 ? SetCommonOf<kTake>(item, attribute, value) : 0;
}

}  // namespace

int WxMenuItemSetAttrib(WxMenuItem* item, int32_t attribute, const WxAttrValue& value) {
  return SetAttribOf<false>(item, attribute, value);
}

int WxMenuItemSetAttrib(WxMenuItem* item, int32_t attribute, WxAttrValue&& value) {
  // Texts and lists that end in the common part are moved, so the caller's value should not be
  // read again after a success.
  return SetAttribOf<true>(item, attribute, value);
}

int WxMenuItemSetCommon(WxMenuItem* item, int32_t a, const WxAttrValue& value) {
  // Goes straight to the common members, without the class's masks or its setter.
  return SetCommonOf<false>(item, a, value);
}

int WxMenuItemGetAttrib(const WxMenuItem* item, int32_t attribute, WxAttrValue& result) {
  // Cleared first, so that a return of 0 from the tests below does not leave an earlier answer in
  // RESULT.
  result = std::monostate{};
  if (item == nullptr) return 0;
  const WxItemClass* c = WxClassOf(item->type);
  if (c == nullptr || c->get == nullptr) {
    ReportIllegal("WxMenuItemGetAttrib", item);
    return 0;
  }
  if (attribute < 0 || attribute >= kWxAttribCount) return 0;
  const uint64_t bit = uint64_t{1} << attribute;
  uint64_t answered = c->common | c->own;
  // An option button answers for Prompt even if its masks do not list it. The setter has no such
  // exception and goes by the masks.
  if (item->type == kWxOptionButton) answered |= uint64_t{1} << kAttPrompt;
  if ((answered & bit) == 0) return 0;
  const int r = c->get(item, attribute, result);
  if (r != kWxPassToCommon) return r;
  // Unlike the setter, this does not test the common mask again, so the Prompt let through above
  // can still be answered by the common part.
  return WxMenuItemGetCommon(item, attribute, result);
}

int WxMenuItemGetCommon(const WxMenuItem* item, int32_t a, WxAttrValue& result) {
  if (item == nullptr) return 0;
  if (auto member = TextMember(a)) {
    // An unset text counts as answered: the return is 1 and RESULT is empty. Callers have to look
    // at both to tell an unset attribute from an unknown one.
    if (item->*member) result = *(item->*member);
    else result = std::monostate{};
    return 1;
  }
  if (a == kAttIdent) {
    result = item->ident;
    return 1;
  }
  if (auto member = ListMember(a)) {
    result = (item->*member).list();
    return 1;
  }
  if (auto member = IntMember(a)) {
    result = item->*member;
    return 1;
  }
  if (a == kAttPosLab) {
    if (item->posLab) result = *item->posLab;
    else result = std::monostate{};
    return 1;
  }
  return 0;
}

void WxSetConditionList(WxMenuItem* item, int32_t attribute, const StrList& names, bool merge) {
  // Any attribute other than IfState and IfAppState lands in the flag list, so callers should pass
  // one of the three. The item must not be null.
  WxOptList* list = attribute == kAttIfState      ? &item->ifState
                    : attribute == kAttIfAppState ? &item->ifAppState
                                                  : &item->ifFlag;
  // Without MERGE the old names are lost; with it they stay and the new ones are added one by one.
  if (!merge) *list = names;
  else
    for (const std::string& name : names) StrListAddUnique(list->edit(), name, false);
  if (attribute == kAttIfFlag) WxListNoteFlagNames(names);
}

int WxMenuItemSetChoice(WxMenuItem* item, WxMenuItem* choice) {
  // A null choice is passed on as a value holding a null pointer, which differs from an empty
  // value. The result is 0 for types that do not know the attribute.
  return WxMenuItemSetAttrib(item, kAttChoice, WxAttrValue(choice));
}

int WxMenuItemSetJump(WxMenuItem* item, WxMenuItem* dialog) {
  return WxMenuItemSetAttrib(item, kAttJump, WxAttrValue(dialog));
}

int WxMenuItemSetValue(WxMenuItem* item, StrArg value) {
  return WxMenuItemSetAttrib(item, kAttValue, WxAttrValue(std::string(value.view())));
}

int WxMenuItemSetPosition(WxMenuItem* item, int32_t attribute, double x, double y) {
  // The coordinates are narrowed to float, the form in which WxPoint holds them.
  return WxMenuItemSetAttrib(item, attribute, WxAttrValue(WxPoint{static_cast<float>(x), static_cast<float>(y)}));
}

WxMenuItem* WxMenuItemGetChoice(const WxMenuItem* item) {
  WxAttrValue v;
  // Null has several meanings here: no choice made, a type without the attribute, or a null item.
  if (WxMenuItemGetAttrib(item, kAttChoice, v) == 0) return nullptr;
  const auto* p = std::get_if<WxMenuItem*>(&v);
  return p != nullptr ? *p : nullptr;
}

WxMenuItem* WxMenuItemGetJump(const WxMenuItem* item) {
  WxAttrValue v;
  if (WxMenuItemGetAttrib(item, kAttJump, v) == 0) return nullptr;
  const auto* p = std::get_if<WxMenuItem*>(&v);
  return p != nullptr ? *p : nullptr;
}

int32_t WxMenuItemGetFlag(const WxMenuItem* item, int32_t attribute) {
  WxAttrValue v;
  // 0 stands for a number that is 0 as well as for an attribute that is unknown or not a number.
  if (WxMenuItemGetAttrib(item, attribute, v) == 0) return 0;
  const auto* p = std::get_if<int32_t>(&v);
  return p != nullptr ? *p : 0;
}

std::optional<std::string> WxMenuItemGetValue(const WxMenuItem* item) {
  WxAttrValue v;
  if (WxMenuItemGetAttrib(item, kAttValue, v) == 0) return std::nullopt;
  // An empty text is returned as a text; nullopt is kept for a value that is missing or not a
  // text.
  if (const auto* p = std::get_if<std::string>(&v)) return *p;
  return std::nullopt;
}

// ---- Tree queries ------------------------------------------------------------------------

WxMenuItem* WxMenuItemRoot(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  while (item->parent != nullptr) item = item->parent;
  return item;
}

WxMenuItem* WxMenuItemDialog(WxMenuItem* item) {
  // The item itself counts, and a kWxAttDialogBox on the way up is passed by. WxMenuItemDialogBase
  // stops at either kind.
  for (; item != nullptr; item = item->parent) {
    if (item->type == kWxDialogBox) return item;
  }
  return nullptr;
}

WxMenuItem* WxMenuItemDialogBase(WxMenuItem* item) {
  for (; item != nullptr; item = item->parent) {
    if (IsDialogBase(item)) return item;
  }
  return nullptr;
}

bool WxMenuItemIsBelow(const WxMenuItem* item, const WxMenuItem* ancestor) {
  if (item == nullptr || ancestor == nullptr) return false;
  // Starts at the parent, so an item is not below itself.
  for (const WxMenuItem* p = item->parent; p != nullptr; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

WxMenuItem* WxMenuItemRadioButton(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  // The search stays inside the nearest dialog box and does not test the item itself. Radio
  // buttons that are not transparent are passed over, so the button found need not be the nearest
  // one.
  for (WxMenuItem* p = item->parent; p != nullptr && !IsDialogBase(p); p = p->parent) {
    if (p->type == kWxRadioButton && WxMenuItemGetFlag(p, kAttTransparent) == 1) return p;
  }
  return nullptr;
}

WxMenuItem* WxMenuItemSelection(WxMenuItem* item) {
  for (; item != nullptr; item = item->parent) {
    if (item->type == kWxSelection) return item;
  }
  return nullptr;
}

bool WxMenuItemInSelection(WxMenuItem* item) { return WxMenuItemSelection(item) != nullptr; }

WxMenuItem* WxMenuItemFindIdent(WxMenuItem* item, StrArg name) {
  if (item == nullptr || !name) return nullptr;
  // The walk is bounded by the dialog box and not by ITEM: when ITEM is no dialog box, the items
  // that follow it in the same dialog are looked at too.
  for (WxMenuItem* i = item->child; i != nullptr; i = WxMenuItemWalkNext(i)) {
    // An input field is known by its first name alone, whereas other items match on any of their
    // names.
    if (i->type == kWxInputField) {
      const std::string* first = WxFirst(i->ident);
      if (first != nullptr && *first == name.view()) return i;
      continue;
    }
    for (const std::string& id : i->ident) {
      if (id == name.view()) return i;
    }
  }
  return nullptr;
}

WxMenuItem* WxMenuItemFindLabel(WxMenuItem* item, StrArg text, bool includeTransparent) {
  if (item == nullptr || !text) return nullptr;
  const std::string wanted = WxTtyNormalise(true, text);
  const bool inDialog = WxMenuItemDialogBase(item) != nullptr;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    WxMenuItem* tested = c;
    // Outside a dialog box, a button that has a child is judged by that child, for both its
    // activity and its label. The button itself is what is returned.
    if (!inDialog && (c->type == kWxPushButton || c->type == kWxMenuButton) && c->child != nullptr) {
      tested = c->child;
    }
    if (!WxMenuItemIsActive(tested)) continue;
    if (c->type == kWxRadioButton && !includeTransparent && WxMenuItemGetFlag(c, kAttTransparent) == 1) continue;
    // Both forms are compared, so a button "Open file" that leads to a dialog is found by "open
    // file" and by "Open file...".
    std::optional<std::string> label = WxMenuItemLabelText(tested);
    const std::string* own = WxFirst(tested->labels);
    if (own != nullptr && WxTtyNormalise(true, *own) == wanted) return c;
    if (label && WxTtyNormalise(true, *label) == wanted) return c;
  }
  return nullptr;
}

// The label as displayed: the item's own first label, else that of the dialog box it opens, with
// "..." added when the item leads to a dialog box or a jump.
std::optional<std::string> WxMenuItemLabelText(const WxMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  const bool opensDialog = item->child != nullptr && item->child->type == kWxDialogBox;
  const std::string* own = WxFirst(item->labels);
  std::optional<std::string> label;
  if (own != nullptr) label = *own;
  else if (opensDialog && WxFirst(item->child->labels) != nullptr) label = *WxFirst(item->child->labels);
  if (!label) return std::nullopt;
  if (!(opensDialog || WxMenuItemGetJump(item) != nullptr)) return label;
  // A label that has the dots anywhere gets no second set.
  if (label->find("...") != std::string::npos) return label;
  // The dots go in front of trailing blanks: in "Open  " the last other character is at 3, so they
  // are inserted at 4 and give "Open...  ". A blank or empty label gets them at 0.
  const std::size_t end = label->find_last_not_of(' ');
  const std::size_t at = end == std::string::npos ? 0 : end + 1;
  label->insert(at, "...");
  return label;
}

int WxMenuItemPosLab(WxMenuItem* item) {
  if (item == nullptr) return 0;
  // A position already set is kept; a default is made just for items inside a dialog box.
  if (WxMenuItemDialog(item) != nullptr && !item->posLab) {
    WxMenuItem* rb = item->parent;
    if (rb != nullptr && rb->type == kWxRadioButton && WxMenuItemGetFlag(rb, kAttTransparent) == 1 &&
        rb->parent != nullptr) {
      const auto* box = WxAs<WxRadioBox>(rb->parent);
      // The default for an item below a transparent radio button starts from the box's input
      // position, or 1,1 without one. Each radio button ahead of this one adds a line; then come 2
      // to the right and 1 down. With the box at 5,3 and the third button, y goes from 3 to 5 and
      // the result is 7,6.
      WxPoint p = box != nullptr && box->posInp ? *box->posInp : WxPoint{1.0f, 1.0f};
      for (WxMenuItem* s = rb->parent->child; s != nullptr && s != rb; s = s->next) {
        if (s->type == kWxRadioButton) p.y += 1.0f;
      }
      p.x += 2.0f;
      p.y += 1.0f;
      item->posLab = p;
    } else {
      item->posLab = WxPoint{1.0f, 1.0f};
    }
  }
  // The result tells whether there is a label to place, not whether a position was filled in.
  return WxFirst(item->labels) != nullptr ? 1 : 0;
}

void WxSetCharacterCell(int width, int height) {
  State().cellWidth = width;
  State().cellHeight = height;
}

int WxPointX(const WxPoint& point) {
  // Rounds to the nearest whole number and gives at least 1: with a cell 8 wide, 10.3 becomes 82
  // (from 82.4), while 0 and negative values become 1.
  return std::max(1, static_cast<int>(std::lround(point.x * static_cast<float>(State().cellWidth))));
}

int WxPointY(const WxPoint& point) {
  return std::max(1, static_cast<int>(std::lround(point.y * static_cast<float>(State().cellHeight))));
}

// ---- Walks ----------------------------------------------------------------------------------

WxMenuItem* WxMenuItemWalkNext(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  // Children come before siblings. If the first child is a dialog box, the whole child list is
  // passed by, so a walk does not enter a dialog from outside. In a dialog with A, its child A1,
  // and B, the walk gives A, A1, B and then null.
  if (item->child != nullptr && !IsDialogBase(item->child)) return item->child;
  for (WxMenuItem* i = item; i != nullptr; i = i->parent) {
    // Climbing up to a dialog box means that its contents are finished.
    if (i != item && IsDialogBase(i)) return nullptr;
    if (i->next != nullptr) {
      // Reached with the start item itself: what stands beside a dialog box is no part of the
      // walk.
      if (IsDialogBase(i)) return nullptr;
      return i->next;
    }
    if (i->parent != nullptr && IsDialogBase(i->parent)) return nullptr;
  }
  return nullptr;
}

namespace {

bool IsActiveItem(WxMenuItem* item) { return WxMenuItemIsActive(item); }

// The walk order restricted to a subset: step from item, skipping the
// subtrees below items that fail the test.
WxMenuItem* SkipSubtree(WxMenuItem* item) {
  // The same climb as in WxMenuItemWalkNext without the step to the children. A dialog box as the
  // start differs: its own siblings are ignored, and the climb goes on to what follows its parent.
  for (WxMenuItem* i = item; i != nullptr; i = i->parent) {
    if (IsDialogBase(i) && i != item) return nullptr;
    if (i->next != nullptr && !IsDialogBase(i)) return i->next;
    if (i->parent != nullptr && IsDialogBase(i->parent)) return nullptr;
  }
  return nullptr;
}

}  // namespace

WxMenuItem* WxMenuItemNext(WxMenuItem* item) {
  // The start item is not tested. An inactive item hides everything below it, so the step from it
  // goes past its subtree.
  WxMenuItem* i = WxMenuItemWalkNext(item);
  while (i != nullptr && !IsActiveItem(i)) i = SkipSubtree(i);
  return i;
}

WxMenuItem* WxMenuItemNextAlternative(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  WxMenuItem* i = nullptr;
  const bool choiceBox = item->type == kWxRadioBox || item->type == kWxOptionMenu;
  if (choiceBox) {
    WxMenuItem* choice = WxMenuItemGetChoice(item);
    // From a radio box or option menu the walk continues at the chosen alternative, passing those
    // before it. Without a choice the whole box is skipped, as no alternative applies.
    i = choice != nullptr ? choice : SkipSubtree(item);
  } else {
    i = WxMenuItemWalkNext(item);
  }
  while (i != nullptr && !IsActiveItem(i)) i = SkipSubtree(i);
  return i;
}

WxMenuItem* WxMenuItemMenuNext(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  // Unlike the other walks, this one enters dialog boxes; it ends on climbing to the menu bar,
  // whose siblings are not visited.
  if (item->child != nullptr) return item->child;
  for (WxMenuItem* i = item; i != nullptr && i->type != kWxMenuBar; i = i->parent) {
    if (i->next != nullptr) return i->next;
  }
  return nullptr;
}

WxMenuItem* WxMenuItemSearch(WxMenuItem* start, WxItemPredicate predicate, WxItemStep step) {
  // The start item is tested first, and the search ends when STEP returns null, so STEP has to get
  // there at some point.
  for (WxMenuItem* i = start; i != nullptr; i = step(i)) {
    if (predicate(i)) return i;
  }
  return nullptr;
}

WxMenuItem* WxMenuItemFirstActive(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (WxMenuItemIsActive(c)) return c;
  }
  return nullptr;
}

WxMenuItem* WxMenuItemNextActiveSibling(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (WxMenuItem* c = item->next; c != nullptr; c = c->next) {
    if (WxMenuItemIsActive(c)) return c;
  }
  return nullptr;
}

void WxMenuItemCreateChildren(WxMenuItem* item) {
  if (item == nullptr) return;
  // Dialog boxes among the children are included here, whereas updating and hiding leave out those
  // of type kWxDialogBox. Just the direct children are run through; deeper levels are left to each
  // child's own operation.
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) WxRunOp(c->ops.create, c);
}

void WxMenuItemUpdateChildren(WxMenuItem* item) {
  if (item == nullptr) return;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type != kWxDialogBox) WxRunOp(c->ops.update, c);
  }
}

void WxMenuItemHideChildren(WxMenuItem* item) {
  if (item == nullptr) return;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type != kWxDialogBox) WxRunOp(c->ops.hide, c);
  }
}

void WxMenuItemCopyState(WxMenuItem* to, const WxMenuItem* from) {
  if (to == nullptr || from == nullptr) return;
  to->validate = from->validate;
  to->validationMark = from->validationMark;
  to->insensitive = from->insensitive;
  // Runs after the members are set, so that the update works from the new state.
  WxRunOp(to->ops.update, to);
}

}  // namespace korvel
