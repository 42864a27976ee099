// Lists: DefineList and its fills, the list part of the list items, ListBox,
// and the model side of MListBox, PFListBox, Matrix and Selection (their
// attributes and copies).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/state/module_state.h"
#include "ui/debug.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/items_matrix.h"
#include "ui/items_mlist.h"
#include "ui/items_pflist.h"
#include "ui/items_selection.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {

// Declared ahead of the unnamed namespace because State() names it as a template argument; the
// body comes last, where it can also reach the rest of the state.
void ResetListsState();

namespace {

// Third answer of the Set and Get functions here: 1 means handled, 0 means refused (wrong item
// type or wrong value type), and this one hands the attribute on to the common handling.
constexpr int kPass = kWxPassToCommon;

// The lists found by their Ident while the menu parse asks for them (a few
// hundred times, over some seventy lists): places found from a hash of the
// Ident and searched onward, each holding a list whose Ident it was.
constexpr std::size_t kFoundPlaces = 256;

// Everything the list code remembers between calls. ResetListsState assigns a fresh object over
// it, so a new member is reset without further code as long as it has a default initialiser.
struct ListState {
  // Taken from the parent of the first list made and kept until the reset. Lookups scan only the
  // direct children of this item.
  WxMenuItem* listRoot = nullptr;
  bool remember = false;
  // Number of places in use. It stops at half the table, so a search that steps from place to
  // place always meets an empty one and ends.
  std::size_t remembered = 0;
  // The pointers are borrowed from the menu tree. An empty place ends a search, so places are
  // emptied all together; emptying a single one would hide lists stored beyond it.
  std::array<WxDefineList*, kFoundPlaces> found{};
  // Idents of lists that came back with values, gathered by ListVecAiToItem until WxListApplyFlags
  // turns them into application flags.
  StrList flagSetNames;
  StrList flagClearNames;
  StrList ifFlagNames;
  // May be null; WxFillListOnce then marks a list as filled without filling it.
  WxListFillHook fill = nullptr;
  // Each of its callbacks may be null and is tested before it is called.
  WxListWatch watch;
};

ListState& State() { return ModuleState<ListState, Lifetime::Program, ResetLayer::Interface, ResetListsState>::Get(); }

void ForgetFoundLists();

// Silent unless the debug print level is at least 1, so a failed read or write normally shows only
// in the item keeping or losing its value.
void WarnBySwitch(const char* text) {
  if (WxDebug().xsPrint < 1) return;
  uimsg::Put(text);
  uimsg::Show(101);
}

const int32_t* Int(const WxAttrValue& v) { return WxValueAs<int32_t>(v); }

// Refuses a value of another type before touching the field, so a 0 answer leaves the old number
// in place.
int SetInt(int32_t& field, const WxAttrValue& v) {
  if (Int(v) == nullptr) return 0;
  field = *Int(v);
  return 1;
}

int SetPos(std::optional<WxPoint>& field, const WxAttrValue& v) {
  const auto* p = WxValueAs<WxPoint>(v);
  if (p == nullptr) return 0;
  field = *p;
  return 1;
}

// With no position set the answer is left as the caller passed it, though the getters still return
// 1.
void AnswerPos(WxAttrValue& r, const std::optional<WxPoint>& p) {
  if (p) r = *p;
}

// ---- List part -----------------------------------------------------------------------------

int SetListList(WxMenuItem* item, WxListPart& part, const WxAttrValue& v) {
  const auto* names = WxValueAs<StrList>(v);
  if (names == nullptr) return 0;
  // Here -1 means that no list has been seen yet. Two lists of one type give that type; two of
  // different types give kWxText, and a third cannot change it back. An empty row of names ends as
  // kWxText too.
  int32_t common = -1;
  for (const std::string& name : *names) {
    WxDefineList* list = WxFindDefineList(name);
    if (list == nullptr) return 0;
    common = common == -1 || common == list->fieldType ? list->fieldType : kWxText;
    // Being a dependent is what makes the item reload and redraw: ListVecAiToItem and
    // DefineListFillWin both walk this vector.
    list->dependents.push_back(item);
  }
  // Stored only after each name has been found, so a refused row leaves the earlier names and type
  // in the part.
  part.list = *names;
  part.fieldType = common == -1 ? kWxText : common;
  return 1;
}

// Makes the filter field as a child of the item, at most once: a second Filter setting finds the
// mask and returns.
void MakeMask(WxMenuItem* item, WxListPart& part) {
  if (part.mask != nullptr) return;
  auto* mask = static_cast<WxInputField*>(FieldNew(item, kWxText));
  // RelinkMask recognises the copied field by this exact label, so the two texts must change
  // together.
  mask->labels = {"Mask:"};
  mask->width = 8;
  WxMenuItemCopyConditions(item, mask);
  part.mask = mask;
}

// The attributes shared by the list items. The item setters try their own cases first and come
// here for the rest, so a case they handle themselves never reaches this switch.
int SetPart(WxMenuItem* item, WxListPart& part, int32_t a, const WxAttrValue& v) {
  switch (a) {
    case kAttFilter:
      if (Int(v) == nullptr) return 0;
      MakeMask(item, part);
      return 1;
    case kAttHeight: return SetInt(part.height, v);
    case kAttWidth: return SetInt(part.width, v);
    case kAttNoLabel: return SetInt(part.noLabel, v);
    case kAttPosInp: return SetPos(part.posInp, v);
    case kAttType: {
      const auto* codes = WxValueAs<WxTypeCodes>(v);
      if (codes == nullptr) return 0;
      // A list item has one type, so only the first code is used. List also writes this field, and
      // whichever of the two is set later decides it.
      part.fieldType = (*codes)[0];
      return 1;
    }
    case kAttList: return SetListList(item, part, v);
    default: return kPass;
  }
}

int GetPart(const WxListPart& part, int32_t a, WxAttrValue& r) {
  switch (a) {
    case kAttFilter: r = part.mask != nullptr ? 1 : 0; return 1;
    case kAttHeight: r = part.height; return 1;
    case kAttWidth: r = part.width; return 1;
    case kAttNoLabel: r = part.noLabel; return 1;
    case kAttPosInp: AnswerPos(r, part.posInp); return 1;
    case kAttType: {
      // The answer has the form of a full row of codes, but only the first place carries the
      // item's type.
      WxTypeCodes codes{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
      codes[0] = part.fieldType;
      r = codes;
      return 1;
    }
    case kAttList: r = part.list; return 1;
    default: return kPass;
  }
}

// A copy of a list item: its own entries and mask copy, entered as a
// dependent of the named lists, lists to be filled again.
void CopyPart(WxMenuItem* copy, WxListPart& part) {
  part.filled = 0;
  // The copied pointer still leads to the original's field. It stays null until WxListRelinkMask
  // finds the copy's own one among its children.
  part.mask = nullptr;
  for (const std::string& name : part.list) {
    if (WxDefineList* list = WxFindDefineList(name)) list->dependents.push_back(copy);
  }
}

// The mask field is copied with the children; find it again among them.
void RelinkMask(WxMenuItem* item, WxListPart& part) {
  // Matches on type and first label. The loop does not stop at a hit, so the last matching child
  // would win.
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    const std::string* l = WxFirst(c->labels);
    if (c->type == kWxInputField && l != nullptr && *l == "Mask:") part.mask = c;
  }
}

// Fills the entries from one of two sources: with no List names, a vector read under the item's
// first Ident; otherwise the values of the named lists joined in the order of the names. Returns
// the status of the read, or 0 when nothing was read, as for an item with neither names nor Ident.
int LoadEntries(WxMenuItem* item, WxListPart& part) {
  part.entries.clear();
  if (part.list.empty()) {
    const std::string* key = WxFirst(item->ident);
    if (key == nullptr) return 0;
    int status = 0;
    part.entries = WxAiGetVecAsText(*key, part.fieldType, status);
    return status;
  }
  // Sorting needs every list found to be of type kWxName. Names B, A joined with a text list
  // holding X stay B, A, X; two name lists are sorted together. Lists that cannot be found have no
  // say.
  bool allNames = true;
  for (const std::string& name : part.list) {
    const WxDefineList* list = WxFindDefineList(name);
    if (list == nullptr) continue;
    allNames = allNames && list->fieldType == kWxName;
    part.entries.insert(part.entries.end(), list->values.begin(), list->values.end());
  }
  if (allNames) StrVecSortNatural(part.entries);
  return 0;
}

// ---- DefineList ---------------------------------------------------------------------------------

WxMenuItem* NewList(WxMenuItem* parent, int32_t) { return ListNew(parent); }
WxMenuItem* CopyList(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxDefineList>(item);
  // The original's dependents stay with the original; copied items enter themselves by name
  // through CopyPart.
  c->dependents.clear();
  return c;
}

int SetDefineList(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* l = WxAs<WxDefineList>(item);
  if (l == nullptr) return 0;
  // (A list's Ident may change: the lists found by theirs are found again.)
  ForgetFoundLists();
  // Only Type is kept in the list itself. Other attributes, Ident among them, go on to the common
  // handling, after the found lists have been forgotten above.
  if (a != kAttType) return kPass;
  const auto* codes = WxValueAs<WxTypeCodes>(v);
  if (codes == nullptr) return 0;
  l->fieldType = (*codes)[0];
  return 1;
}

int GetDefineList(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* l = WxAs<WxDefineList>(item);
  if (l == nullptr) return 0;
  if (a != kAttType) return kPass;
  WxTypeCodes codes{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  codes[0] = l->fieldType;
  r = codes;
  return 1;
}

void DefineListFillWin(WxMenuItem* item) {
  auto* l = WxAs<WxDefineList>(item);
  if (l == nullptr) return;
  for (WxMenuItem* d : l->dependents) {
    // An item inside a dialog counts as shown when its dialog base has a window; without a base
    // its own window decides. Dependents not on screen are passed over.
    WxMenuItem* base = WxMenuItemDialogBase(d);
    if ((base != nullptr ? base : d)->window != 0) WxRunOp(d->ops.fillWin, d);
  }
}

// ---- ListBox -------------------------------------------------------------------------------------

WxMenuItem* NewListBox(WxMenuItem* parent, int32_t) { return ListBoxNew(parent); }
WxMenuItem* CopyListBox(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxListBox>(item);
  CopyPart(c, c->part);
  return c;
}

int SetListBox(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxListBox>(item);
  if (b == nullptr) return 0;
  if (a == kAttDefault) {
    // The common handling must store the default first, because the selection is then taken from
    // item->defaults. If no default is left, the selection stays as it was.
    if (WxMenuItemSetCommon(item, a, v) == 0) return 0;
    if (const std::string* first = WxFirst(item->defaults)) b->selection = *first;
    return 1;
  }
  if (a == kAttReturn) return SetInt(b->ret, v);
  if (a == kAttValue) {
    const auto* t = WxValueAs<std::string>(v);
    if (t == nullptr) return 0;
    b->selection = *t;
    return 1;
  }
  return SetPart(item, b->part, a, v);
}

int GetListBox(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxListBox>(item);
  if (b == nullptr) return 0;
  if (a == kAttReturn) return r = b->ret, 1;
  if (a == kAttValue) {
    // A selection is answered only while it can be found among the present entries. After a reload
    // has dropped it, r is left alone and the call still returns 1.
    if (b->selection && StrVecAbbrevFind(b->part.entries, *b->selection) >= 0) r = *b->selection;
    return 1;
  }
  return GetPart(b->part, a, r);
}

// ---- MListBox ----------------------------------------------------------------------------------------

WxMenuItem* NewMListBox(WxMenuItem* parent, int32_t) { return MListBoxNew(parent); }
// The copy keeps the choice, the actions and the flags of the selection
// under way, but starts with no group and outside parentheses.
WxMenuItem* CopyMListBox(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxMListBox>(item);
  CopyPart(c, c->part);
  c->group = 0;
  c->outside = 1;
  return c;
}

// Action words are applied in turn, so the last of ONLY, INCLUDE, EXCLUDE and NONE sets the
// default action. EXCLUDE followed by REQUIRED gives defaultAction 2 and required 1. These codes
// differ from those of SetMatrix, where EXCLUDE is 1, INCLUDE 2 and ONLY 4.
int SetMListBox(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxMListBox>(item);
  if (b == nullptr) return 0;
  if (a != kAttAction) return SetPart(item, b->part, a, v);
  const auto* words = WxValueAs<StrList>(v);
  if (words == nullptr) return 0;
  for (const std::string& w : *words) {
    if (StrAbbrevMatch("ONLY", w) != 0) b->defaultAction = 3;
    else if (StrAbbrevMatch("INCLUDE", w) != 0) b->defaultAction = 1;
    else if (StrAbbrevMatch("EXCLUDE", w) != 0) b->defaultAction = 2;
    else if (StrAbbrevMatch("REQUIRED", w) != 0) b->required = 1;
    else if (StrAbbrevMatch("NONE", w) != 0) b->defaultAction = 0, b->required = 1;
    else return 0;
  }
  return 1;
}

int GetMListBox(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxMListBox>(item);
  if (b == nullptr) return 0;
  // Answers the numeric default action, unlike GetMatrix, which gives back the words that were
  // set. The comma assigns r first and then returns 1.
  if (a == kAttAction) return r = b->defaultAction, 1;
  return GetPart(b->part, a, r);
}

// ---- PFListBox and Matrix -----------------------------------------------------------------------------

WxMenuItem* NewPFList(WxMenuItem* parent, int32_t) { return PFListBoxNew(parent); }
// A built item's input-field child is copied with the children, and the
// copy keeps the names and values; an item not built yet is copied without
// them. The current row is taken over.
WxMenuItem* CopyPFList(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxPFListBox>(item);
  // Here filled tells whether the item has been built, so unlike CopyPart this copy leaves it as
  // it is; resetting it would have the fields built a second time.
  if (c->part.filled == 0) {
    c->names.clear();
    c->values.clear();
  }
  return c;
}

int SetPFList(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr) return 0;
  switch (a) {
    case kAttBounds: {
      const auto* b = WxValueAs<WxBoundsChain>(v);
      if (b == nullptr) return 0;
      p->bounds = *b;
      return 1;
    }
    case kAttLength: return SetInt(p->length, v);
    case kAttWidth:
      if (Int(v) == nullptr) return 0;
      // Caught before SetPart's own Width case, since this box keeps its width in a separate
      // 16-bit field. GetPFList widens it again, so callers see an int32_t both ways.
      p->width = static_cast<int16_t>(*Int(v));
      return 1;
    case kAttType: {
      const auto* codes = WxValueAs<WxTypeCodes>(v);
      if (codes == nullptr) return 0;
      p->fieldType = (*codes)[0];
      return 1;
    }
    default: return SetPart(item, p->part, a, v);
  }
}

int GetPFList(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr) return 0;
  switch (a) {
    case kAttBounds: r = p->bounds; return 1;
    case kAttLength: r = p->length; return 1;
    case kAttWidth: r = static_cast<int32_t>(p->width); return 1;
    default: return GetPart(p->part, a, r);
  }
}

WxMenuItem* NewMatrix(WxMenuItem* parent, int32_t) { return MatrixNew(parent); }
// The column fields are copied with the children, so a built matrix stays
// built (building again would add a second set of fields and drop the rows);
// the copy has the rows, types, bounds and actions of the original.
WxMenuItem* CopyMatrix(const WxMenuItem* item) { return WxCopyRecord<WxMatrix>(item); }

int SetMatrix(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return 0;
  switch (a) {
    case kAttAction: {
      const auto* words = WxValueAs<StrList>(v);
      if (words == nullptr) return 0;
      // Each word as an abbreviation, in this order of preference.
      struct Word {
        const char* word;
        int32_t action;  // -1 REQUIRED, -2 NONE
      };
      // The order of the rows settles words that fit more than one: a word accepted for both
      // INCLUDE and INSERT gets 2, and one accepted for both ONLY and OVERWRITE gets 4.
      static constexpr Word kWords[] = {{"ONLY", 4},      {"INCLUDE", 2},   {"EXCLUDE", 1}, {"INSERT", 3},
                                        {"OVERWRITE", 5}, {"REQUIRED", -1}, {"NONE", -2}};
      // Worked out in locals and stored after the last word, so an unknown word refuses the whole
      // row and leaves the matrix unchanged. INCLUDE, ONLY, REQUIRED ends as action 4 with
      // required 1.
      int32_t defaultAction = m->defaultAction, required = m->required;
      for (const std::string& w : *words) {
        const Word* found = nullptr;
        for (const Word& k : kWords) {
          // The test for null keeps the first matching row, as the loop runs on to the end of the
          // table.
          if (found == nullptr && StrAbbrevMatch(k.word, w) != 0) found = &k;
        }
        if (found == nullptr) return 0;
        if (found->action > 0) defaultAction = found->action;
        if (found->action == -1) required = 1;
        if (found->action == -2) defaultAction = 0, required = 1;
      }
      m->defaultAction = defaultAction;
      m->required = required;
      // The words are kept as given besides the codes worked out from them, because GetMatrix
      // answers with the words.
      m->actions = *words;
      return 1;
    }
    case kAttBounds: {
      const auto* b = WxValueAs<WxBoundsChain>(v);
      if (b == nullptr) return 0;
      m->bounds = *b;
      return 1;
    }
    case kAttLength: return SetInt(m->length, v);
    case kAttWidth: return SetInt(m->width, v);
    case kAttType: {
      const auto* codes = WxValueAs<WxTypeCodes>(v);
      if (codes == nullptr) return 0;
      // The whole row of codes is kept, one type per column, where the other list items use only
      // the first.
      m->columnTypes = *codes;
      return 1;
    }
    default: return SetPart(item, m->part, a, v);
  }
}

int GetMatrix(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return 0;
  switch (a) {
    case kAttAction: r = m->actions; return 1;
    case kAttBounds: r = m->bounds; return 1;
    case kAttLength: r = m->length; return 1;
    case kAttWidth: r = m->width; return 1;
    case kAttType: r = m->columnTypes; return 1;
    default: return GetPart(m->part, a, r);
  }
}

// ---- Selection -------------------------------------------------------------------------------------------

WxMenuItem* NewSelection(WxMenuItem* parent, int32_t) { return SelectionNew(parent); }
// The copy keeps the position, Line, the offered actions, the current and
// previous action and the journal-pending and parentheses flags.
WxMenuItem* CopySelection(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxSelection>(item);
  c->toLog = 0;
  c->computed = 0;
  c->actionRun = 0;
  c->offered.clear();
  return c;
}

int SetSelection(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* s = WxAs<WxSelection>(item);
  if (s == nullptr) return 0;
  switch (a) {
    case kAttAction: {
      const auto* words = WxValueAs<StrList>(v);
      if (words == nullptr) return 0;
      // The words are checked and stored by SelectionSetActions, whose result becomes the answer
      // for the attribute.
      return SelectionSetActions(item, *words);
    }
    // Line has a case here because the class row counts it among the item's own attributes, yet
    // its value is held by the common part.
    case kAttLine: return WxMenuItemSetCommon(item, a, v);
    case kAttPosInp: return SetPos(s->posInp, v);
    default: return kPass;
  }
}

int GetSelection(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* s = WxAs<WxSelection>(item);
  if (s == nullptr) return 0;
  switch (a) {
    case kAttAction: r = s->actions; return 1;
    case kAttLine: return WxMenuItemGetCommon(item, a, r);
    case kAttPosInp: AnswerPos(r, s->posInp); return 1;
    default: return kPass;
  }
}

// ---- Class rows ----------------------------------------------------------------------------------------------

constexpr uint64_t kVm = WxAttrMask({kAttValidate, kAttValidationMark});

// The rows are filled by position: make, copy, set, get, then two attribute masks. The second mask
// names attributes that the row's Set function, or SetPart behind it, has a case for; adding such
// a case means adding its bit here as well.
const WxItemClass kDefineList{NewList,
                              CopyList,
                              SetDefineList,
                              GetDefineList,
                              WxAttrMask({kAttActTxt, kAttCbkFil, kAttIdent, kAttIfFlag}),
                              WxAttrMask({kAttType})};
// Default stands in the first mask although SetListBox has a case for it: that case calls the
// common handling itself and then moves the selection.
const WxItemClass kListBox{
    NewListBox,
    CopyListBox,
    SetListBox,
    GetListBox,
    WxAttrMask({kAttActTxt, kAttAppDef,     kAttCbkAcc,    kAttCbkEch, kAttCbkFil,     kAttCbkHlp, kAttCbkPck,
                kAttCbkUpd, kAttDefault,    kAttHelpKey,   kAttIdent,  kAttIfAppState, kAttIfFlag, kAttIfState,
                kAttInit,   kAttJnlNewline, kAttLastAsDef, kAttPosLab, kAttPrompt,     kAttTip,    kAttUpdateList}) |
        kVm,
    WxAttrMask(
        {kAttFilter, kAttHeight, kAttList, kAttNoLabel, kAttPosInp, kAttReturn, kAttType, kAttValue, kAttWidth})};
const WxItemClass kMListBox{
    NewMListBox,
    CopyMListBox,
    SetMListBox,
    GetMListBox,
    WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkAcc, kAttCbkFil, kAttCbkHlp, kAttCbkUpd, kAttDefault, kAttHelpKey,
                kAttIdent, kAttIfAppState, kAttIfFlag, kAttIfState, kAttInit, kAttJnlNewline, kAttPosLab, kAttPrompt}) |
        kVm,
    WxAttrMask({kAttAction, kAttFilter, kAttHeight, kAttList, kAttNoLabel, kAttPosInp, kAttType, kAttWidth})};
// Neither List nor Filter is among its own attributes, so CopyPFList has no lists to join and no
// mask to part from the original.
const WxItemClass kPFListBox{
    NewPFList,
    CopyPFList,
    SetPFList,
    GetPFList,
    WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkFil, kAttCbkHlp, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState,
                kAttIfFlag, kAttIfState, kAttJnlNewline, kAttPosLab, kAttPrompt, kAttSelect}) |
        kVm,
    WxAttrMask({kAttBounds, kAttHeight, kAttLength, kAttNoLabel, kAttPosInp, kAttType, kAttWidth})};
const WxItemClass kMatrix{
    NewMatrix,
    CopyMatrix,
    SetMatrix,
    GetMatrix,
    WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkAcc, kAttCbkHlp, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState,
                kAttIfFlag, kAttIfState, kAttJnlNewline, kAttPosLab, kAttPrompt}) |
        kVm,
    WxAttrMask({kAttAction, kAttBounds, kAttHeight, kAttLength, kAttNoLabel, kAttPosInp, kAttType, kAttWidth})};
const WxItemClass kSelection{
    NewSelection,
    CopySelection,
    SetSelection,
    GetSelection,
    WxAttrMask({kAttActTxt, kAttCbkAcc, kAttCbkHlp, kAttCbkUpd, kAttHelpKey, kAttIdent, kAttIfAppState, kAttIfFlag,
                kAttIfState, kAttInit, kAttJnlNewline, kAttNolog, kAttPosLab, kAttPrompt}) |
        kVm,
    WxAttrMask({kAttAction, kAttLine, kAttPosInp})};

}  // namespace

// The rows are static objects of this file, so the pointer stays good for the whole run and is not
// to be freed. Types outside the list family give null.
const WxItemClass* WxListFamilyClass(int32_t type) {
  switch (type) {
    case kWxDefineList: return &kDefineList;
    case kWxListBox: return &kListBox;
    case kWxMListBox: return &kMListBox;
    case kWxPFListBox: return &kPFListBox;
    case kWxMatrix: return &kMatrix;
    case kWxSelection: return &kSelection;
    default: return nullptr;
  }
}

WxMenuItem* ListNew(WxMenuItem* parent) {
  ListState& s = State();
  if (s.listRoot == nullptr) s.listRoot = parent;
  // All lists must share one parent, because SearchDefineList looks only at the children of the
  // root; a list under another parent would not be found by its Ident.
  if (parent != s.listRoot) {
    uimsg::Put("ListNew called with two different root nodes.");
    uimsg::Show(102);
  }
  auto* l = WxNewItem<WxDefineList>(parent, kWxDefineList);
  l->ops.vecAiToItem = ListVecAiToItem;
  l->ops.fillWin = DefineListFillWin;
  return l;
}

WxMenuItem* ListBoxNew(WxMenuItem* parent) {
  auto* b = WxNewItem<WxListBox>(parent, kWxListBox);
  b->ops.itemToAi = ListBoxItemToAi;
  b->ops.aiToItem = ListBoxAiToItem;
  // ListVecAiToItem runs this op on each dependent, which is how the box takes over new values
  // after one of its lists has been loaded.
  b->ops.vecAiToItem = ListBoxVecAiToItem;
  return b;
}

WxMenuItem* MListBoxNew(WxMenuItem* parent) {
  auto* b = WxNewItem<WxMListBox>(parent, kWxMListBox);
  b->ops.itemToAi = MListBoxItemToAi;
  b->ops.aiToItem = MListBoxAiToItem;
  b->ops.vecAiToItem = MListBoxVecAiToItem;
  return b;
}

WxMenuItem* PFListBoxNew(WxMenuItem* parent) {
  auto* b = WxNewItem<WxPFListBox>(parent, kWxPFListBox);
  b->ops.itemToAi = PFListBoxItemToAi;
  b->ops.aiToItem = PFListBoxAiToItem;
  b->ops.vecAiToItem = PFListBoxVecAiToItem;
  return b;
}

WxMenuItem* MatrixNew(WxMenuItem* parent) {
  auto* m = WxNewItem<WxMatrix>(parent, kWxMatrix);
  m->ops.itemToAi = MatrixItemToAi;
  m->ops.aiToItem = MatrixAiToItem;
  return m;
}
WxMenuItem* SelectionNew(WxMenuItem* parent) { return WxNewItem<WxSelection>(parent, kWxSelection); }

WxMenuItem* WxListRoot() { return State().listRoot; }

namespace {

// An FNV-1a style hash cut down to a place. Masking with kFoundPlaces - 1 covers the whole table
// only while kFoundPlaces is a power of two. The cast to unsigned char keeps bytes above 127 from
// being sign-extended into the hash.
std::size_t FoundPlace(std::string_view ident) {
  std::size_t h = 2166136261u;
  for (const char c : ident) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h & (kFoundPlaces - 1);
}

// Compares the list's present first Ident, so a different list met at the same place by collision
// is stepped over.
bool HasIdent(const WxMenuItem* list, std::string_view ident) {
  const std::string* first = WxFirst(list->ident);
  return first != nullptr && *first == ident;
}

// (The lists under the list root are passed over by the length of their
// first Ident before any letters are compared.)
WxDefineList* SearchDefineList(WxMenuItem* root, std::string_view ident) {
  // Goes through the root's direct children in order; if two lists carry the same first Ident, the
  // earlier one is returned.
  const std::size_t n = ident.size();
  for (WxMenuItem* c = root->child; c != nullptr; c = c->next) {
    if (c->type != kWxDefineList || c->ident.empty()) continue;
    const std::string& first = c->ident.front();
    if (first.size() == n && std::char_traits<char>::compare(first.data(), ident.data(), n) == 0) {
      return WxAs<WxDefineList>(c);
    }
  }
  return nullptr;
}

void ForgetFoundLists() {
  ListState& s = State();
  // SetDefineList comes here for each attribute it is given, so the usual case of nothing
  // remembered must cost next to nothing.
  if (s.remembered == 0) return;
  s.found.fill(nullptr);
  s.remembered = 0;
}

}  // namespace

void WxRememberFoundLists(bool on) {
  // Emptied on both switches: turning on starts from a clean table, and turning off leaves no
  // pointers behind.
  ForgetFoundLists();
  State().remember = on;
}

WxDefineList* WxFindDefineList(StrArg ident) {
  ListState& s = State();
  WxMenuItem* root = s.listRoot;
  // Before the first ListNew there is no root, so any name is simply not found.
  if (root == nullptr || !ident) return nullptr;
  const std::string_view name = ident.view();
  if (!s.remember) return SearchDefineList(root, name);
  std::size_t place = FoundPlace(name);
  // Steps on from the hashed place, wrapping at the end: from place 255 the next is (255 + 1) &
  // 255 = 0. When the loop ends, place is an empty one where this name may be stored.
  for (; s.found[place] != nullptr; place = (place + 1) & (kFoundPlaces - 1)) {
    if (HasIdent(s.found[place], name)) return s.found[place];
  }
  WxDefineList* list = SearchDefineList(root, name);
  // Beyond 128 lists the result is still returned but no longer stored. A name that is not found
  // is not stored either, so a list defined later under it will be seen.
  if (list != nullptr && s.remembered < kFoundPlaces / 2) {
    s.found[place] = list;
    ++s.remembered;
  }
  return list;
}

void WxListNoteFlagNames(const StrList& names) {
  for (const std::string& n : names) StrListAddUnique(State().ifFlagNames, n, true);
}

const StrList& WxListFlagNames() { return State().ifFlagNames; }

void WxListApplyFlags() {
  ListState& s = State();
  // Both sets are copied and the stored ones emptied before the flag calls, so a name noted while
  // those calls run is kept for the next round instead of being wiped.
  const StrVec set(s.flagSetNames.begin(), s.flagSetNames.end());
  const StrVec clear(s.flagClearNames.begin(), s.flagClearNames.end());
  s.flagSetNames.clear();
  s.flagClearNames.clear();
  WxSetAppFlags(set, nullptr);
  WxClrAppFlags(clear, nullptr);
}

void WxSetListFillHook(WxListFillHook hook) { State().fill = hook; }

void WxSetListWatch(const WxListWatch& watch) { State().watch = watch; }

// The counter filled is positive when the list is filled, 0 when it never was, and -1 when it has
// to be filled again. Asking can change it: a list at 1 that the watch reports as out of date
// drops to -1 and the answer is false.
bool WxListFilled(WxDefineList* list) {
  if (list == nullptr || list->filled <= 0) return false;
  const WxListWatch& w = State().watch;
  // No longer current: filled again at its next use, as the watch's refill.
  if (w.current != nullptr && !w.current(*list)) list->filled = -1;
  return list->filled > 0;
}

void WxFillListOnce(WxDefineList* list) {
  if (list == nullptr || WxListFilled(list)) return;
  const ListState& s = State();
  if (s.fill != nullptr) {
    // The second argument is true for a refill (filled is -1) and false for a first fill (filled
    // is 0), so begin must run before filled is set below.
    if (s.watch.begin != nullptr) s.watch.begin(*list, list->filled < 0);
    s.fill(list);
    if (s.watch.end != nullptr) s.watch.end(*list);
  }
  // Set only after the hook has returned; while it runs, the list does not yet count as filled.
  list->filled = 1;
  list->waiting = false;
}

// True means that the caller need not fill the list now, because it is already waiting, is filled,
// or has just been put off. False means that the fill should go ahead.
bool WxListPutOff(WxDefineList* list, std::string_view action) {
  if (list == nullptr) return false;
  if (list->waiting || WxListFilled(list)) return true;
  const WxListWatch& w = State().watch;
  // Only a list with a fill callback is offered to the watch. The last argument tells it whether
  // the list has never been filled.
  const int wait = w.wait != nullptr && list->cbkFil ? w.wait(*list, *list->cbkFil, action, list->filled == 0) : 0;
  if (wait == 0) return false;
  list->filled = -1;  // what its first fill counts is counted
  // Of the answers, 0 changes nothing, 1 puts the list off, and any other lets the fill go ahead
  // but with filled at -1, so that WxFillListOnce announces it as a refill.
  if (wait != 1) return false;
  list->waiting = true;
  return true;
}

bool WxListPartWaiting(const WxListPart& part) {
  // One waiting list is enough to hold up the whole item; names without a list are passed over.
  for (const std::string& name : part.list) {
    const WxDefineList* list = WxFindDefineList(name);
    if (list != nullptr && list->waiting) return true;
  }
  return false;
}

// The pointer leads into the item itself and lives as long as it does. DefineList, Selection and
// items of other families have no list part and give null.
WxListPart* WxListPartOf(WxMenuItem* item) {
  if (auto* b = WxAs<WxListBox>(item)) return &b->part;
  if (auto* m = WxAs<WxMListBox>(item)) return &m->part;
  if (auto* p = WxAs<WxPFListBox>(item)) return &p->part;
  if (auto* x = WxAs<WxMatrix>(item)) return &x->part;
  return nullptr;
}

void ListVecAiToItem(WxMenuItem* item) {
  auto* l = WxAs<WxDefineList>(item);
  if (l == nullptr) return;
  // Emptied before the read, so after an error or without an Ident the list holds nothing rather
  // than old values.
  l->values.clear();
  const std::string* key = WxFirst(item->ident);
  if (key == nullptr) return;
  int status = 0;
  StrVec values = WxAiGetVecAsText(*key, l->fieldType, status);
  if (status != 0 && status != 1) {
    WarnBySwitch("Error from ListVecAiToItem\n");
    return;
  }
  l->values = std::move(values);
  if (l->fieldType == kWxName) StrVecSortNatural(l->values);
  // An empty list has its Ident noted for clearing, a list with values for setting. The flags
  // themselves change only in WxListApplyFlags.
  StrListAddUnique(l->values.empty() ? State().flagClearNames : State().flagSetNames, *key, true);
  // Must come after the values are stored and sorted, because the dependents copy them in
  // LoadEntries.
  for (WxMenuItem* d : l->dependents) WxRunOp(d->ops.vecAiToItem, d);
}

bool WxListMaskMatch(const WxListPart& part, StrArg text) {
  // No mask text, or an empty one, lets every entry through.
  if (!part.maskText || part.maskText->empty()) return true;
  return StrMatch(text, *part.maskText);
}

void ListBoxItemToAi(WxMenuItem* item) {
  auto* b = WxAs<WxListBox>(item);
  const std::string* key = b != nullptr ? WxFirst(item->ident) : nullptr;
  if (key == nullptr) return;
  // With nothing selected the stored value is made undefined, so an earlier choice is not read
  // back.
  if (!b->selection) WxAiPutUndefined(*key);
  else if (WxAiPutValFromText(*key, b->part.fieldType, *b->selection) != 0)
    WarnBySwitch("Error from ListBoxItemToAi\n");
  if (b->part.mask != nullptr && item->window != 0) {
    // A mask without an Ident gets one from its box, once: a box with Ident List1 gives
    // List1Filter. It is needed before the mask's own itemToAi runs below.
    if (b->part.mask->ident.empty()) b->part.mask->ident = {*key + "Filter"};
    b->part.mask->appDef = item->appDef;
    WxRunOp(b->part.mask->ops.itemToAi, b->part.mask);
  }
}

void ListBoxVecAiToItem(WxMenuItem* item) {
  auto* b = WxAs<WxListBox>(item);
  if (b == nullptr) return;
  const int status = LoadEntries(item, b->part);
  if (status != 0 && status != 1) {
    WarnBySwitch("Error from ListBoxVecAiToItem\n");
    return;
  }
  // With AppDef set the selection belongs to the application and is read in ListBoxAiToItem, so
  // loading the entries must not choose one.
  if (item->appDef != 0) return;
  const std::string* def = WxFirst(item->defaults);
  const auto finds = [&](const std::string& t) { return StrVecAbbrevFind(b->part.entries, t) >= 0; };
  // Without LastAsDef each load goes back to the default if the entries contain it; otherwise the
  // selection stays.
  if (item->lastAsDef == 0) {
    if (def != nullptr && finds(*def)) b->selection = *def;
    return;
  }
  // With LastAsDef the last choice is kept unless the search answers exactly -2. Then the default
  // is tried, and after it the first entry; with no entries the old selection remains.
  if (b->selection && StrVecAbbrevFind(b->part.entries, *b->selection) != -2) return;
  if (def != nullptr && finds(*def)) b->selection = *def;
  else if (!b->part.entries.empty()) b->selection = b->part.entries.front();
}

void ListBoxAiToItem(WxMenuItem* item) {
  auto* b = WxAs<WxListBox>(item);
  const std::string* key = b != nullptr ? WxFirst(item->ident) : nullptr;
  if (key == nullptr) return;
  int status = 0;
  std::optional<std::string> text = WxAiGetValAsText(*key, b->part.fieldType, status);
  if (status == 1) {
    // Status 1 empties the selection, but only under AppDef; an item without it keeps the user's
    // choice.
    if (item->appDef != 0) b->selection.reset();
  } else if (status != 0) {
    WarnBySwitch("Error from ListBoxAiToItem\n");
  } else if (item->appDef != 0) {
    b->selection = text;
    // The value read also becomes the default, so later code that falls back on the default lands
    // on the application's value. A missing text is stored as an empty string.
    item->defaults = {text.value_or(std::string())};
  }
  if (b->part.mask != nullptr && item->window != 0) {
    // The mask field must fetch its value first, since maskText is taken from it just below. A
    // mask without a value leaves maskText unset, and WxListMaskMatch then accepts everything.
    WxRunOp(b->part.mask->ops.aiToItem, b->part.mask);
    const auto* mask = WxAs<WxInputField>(b->part.mask);
    b->part.maskText = mask != nullptr && mask->value ? StrTrim(*mask->value) : std::nullopt;
  }
}

void ResetListsState() {
  // This also drops the root, the fill hook and the watch. The next ListNew picks a new root,
  // while the hook and the watch have to be set again by their owners.
  State() = ListState{};
  ResetSelectionState();
}

// Mask relinking after a subtree copy is done by the builder's copy of the
// children; exposed for it.
void WxListRelinkMask(WxMenuItem* item) {
  // To be called once the children have been copied; before that there is no field to find and the
  // mask stays null. Items without a list part are left alone.
  if (WxListPart* part = WxListPartOf(item)) RelinkMask(item, *part);
}

}  // namespace korvel
