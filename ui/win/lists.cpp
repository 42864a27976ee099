// Controls of the list items: the list box with its label and optional
// Mask field shared by ListBox, MListBox, PFListBox and Matrix, filled with
// the values that pass the mask and sized to them; the single and multiple
// selections, the list of prompted values with its input field, and the
// matrix with its column fields and row buttons.
#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "foundation/text/str.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/items.h"
#include "ui/items_matrix.h"
#include "ui/items_mlist.h"
#include "ui/items_pflist.h"
#include "ui/states.h"
#include "ui/win/handles.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

using win32::H;

// The same gap goes to StrVecToFixed when a row is built and to StrVecFromFixed when it is split;
// if the two differed, the columns would be cut at the wrong places.
constexpr int kGap = 3;

// ---- The shared list box ------------------------------------------------------------

// An input field that a list or matrix made for itself: its focus changes
// and Return go to the list's own handlers.
void CreateOwnField(WxMenuItem* field, WiHandler focus, WiHandler ret) {
  // Callers hand over the result of PFListBoxField or MatrixField unchecked, so a null field ends
  // here.
  if (field == nullptr) return;
  WxRunOp(field->ops.create, field);
  WiOn(field, kWiFocusGained, focus);
  // Gaining and losing the focus share one handler, which tells them apart by WiCurrentEventKind.
  WiOn(field, kWiFocusLost, focus);
  WiOn(field, kWiReturn, ret);
}

// Declared ahead because WiListCreate attaches it to the mask before its definition.
void WiMaskEvent(WxMenuItem* mask);

// Works downward from the label position: label, mask line, then the list. With the label at (1,
// 1) and a mask, the mask goes to y 1.92 with its input at x 7.5, y grows to 2.0, and the label's
// 0.85 puts the list at 2.85.
void WiListCreate(WxMenuItem* item, WxListPart& part) {
  if (part.noLabel == 0) item->labelWindow = WiCreateLabelStatic(item);
  WxMenuItemPosLab(item);
  float x = item->posLab ? item->posLab->x : 1.0f, y = item->posLab ? item->posLab->y : 1.0f;
  if (part.mask != nullptr) {
    part.mask->posLab = WxPoint{x, y + 0.92f};
    if (auto* f = WxAs<WxInputField>(part.mask)) f->posInp = WxPoint{x + 6.5f, y + 0.92f};
    WxRunOp(part.mask->ops.create, part.mask);
    for (int kind : {kWiFocusGained, kWiFocusLost, kWiReturn}) WiOn(part.mask, kind, WiMaskEvent);
    y += 1.0f;
  }
  // A position that is already set is kept, whatever the label and the mask take up. After this
  // block posInp always has a value, which WiListFill relies on when it dereferences it.
  if (!part.posInp) {
    if (item->labelWindow != 0) y += 0.85f;
    part.posInp = WxPoint{x, y};
  }
  const WiCell& cell = WiCellSize();
  const int width = WiListCreateWidth(part.width, cell.charWidth, GetSystemMetrics(SM_CXVSCROLL));
  // Rows are scaled by the line factor, then 6 pixels are added: 10 rows of 16 pixels at factor
  // 0.6 give 96 + 6 = 102.
  const int height = static_cast<int>(static_cast<float>(part.height * cell.charHeight) * cell.lineFactor) + 6;
  // LBS_NOTIFY makes the list box report selection changes and double clicks to its parent;
  // without it the handlers attached after creation would not hear of them.
  DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY;
  // These two types work on several selected rows; the others read a single selected row.
  if (item->type == kWxMListBox || item->type == kWxMatrix) style |= LBS_EXTENDEDSEL;
  // The computed width is 0 until the first fill when the list has no fixed width, so the control
  // starts at least one pixel wide.
  item->window = WiNewControl(item, "listbox", "", style, WxPointX(*part.posInp), WxPointY(*part.posInp),
                              std::max(width, 1), height, true);
  WiOn(item, kWiF1, WiItemHelp);
  WiSubclassKeys(item, 1, kWiF1Keys);
}

// Rebuilds the rows from part.entries, leaving out those the mask rejects. A row number in the
// window is therefore not an index into entries once a mask is in force. Emptying also drops the
// selection, which callers must set again.
void WiListFill(WxMenuItem* item, WxListPart& part) {
  if (item->window == 0) return;
  WiListEmpty(item->window);
  std::size_t longest = 0;
  int added = 0;
  for (const std::string& v : part.entries) {
    if (!WxListMaskMatch(part, v)) continue;
    WiListAdd(item->window, &v);
    // Rejected entries do not count, so the list is sized to what it shows.
    longest = std::max(longest, v.size());
    ++added;
  }
  RECT r;
  GetWindowRect(H(item->window), &r);
  const int current = r.right - r.left;
  const WiCell& cell = WiCellSize();
  const int width = WiListFillWidth(part.width, current, longest, added, part.height, item->type == kWxMatrix,
                                    cell.charWidth, GetSystemMetrics(SM_CXVSCROLL));
  // Position and height stay as they were; the width alone follows the content.
  MoveWindow(H(item->window), WxPointX(*part.posInp), WxPointY(*part.posInp), width, r.bottom - r.top, TRUE);
  // The dialog is grown to the list's new bottom-right corner, and only when the width really
  // changed and the item's init is 0.
  if (width != current && item->init == 0) {
    WxMenuItem* dialog = WxMenuItemDialog(item);
    RECT d;
    if (dialog != nullptr && dialog->window != 0 && GetWindowRect(H(dialog->window), &d)) {
      WiDialogGrow(item, WxPointX(*part.posInp) + width, WxPointY(*part.posInp) + (r.bottom - r.top));
    }
  }
}

// Takes the window's rows as the truth and overwrites part.entries with them. A row whose text
// cannot be had becomes an empty entry, so that row numbers and entry indexes stay equal.
void WiListReadAll(WxMenuItem* item, WxListPart& part) {
  part.entries.clear();
  const int n = WiListCount(item->window);
  for (int i = 0; i < n; ++i) part.entries.push_back(WiListEntry(item->window, i).value_or(""));
}

// A hidden item is left alone here; hiding is the work of WiListHide. The mask is an item of its
// own and is updated through its own operation.
void WiListShow(WxMenuItem* item, WxListPart& part) {
  if (!WxMenuItemIsShown(item) || item->window == 0) return;
  const bool sensitive = WxMenuItemIsSensitive(item);
  WiShowControl(item->labelWindow, sensitive);
  WiShowControl(item->window, sensitive);
  if (part.mask != nullptr) WxRunOp(part.mask->ops.update, part.mask);
}

void WiListHide(WxMenuItem* item, WxListPart& part) {
  WiHideControl(item->labelWindow);
  WiHideControl(item->window);
  if (part.mask != nullptr) WxRunOp(part.mask->ops.hide, part.mask);
}

// Outside window mode the mask field is not written.
void WiListMaskPut(WxListPart& part) {
  if (part.mask != nullptr && WxWindowMode()) WxRunOp(part.mask->ops.putToWin, part.mask);
}

// Runs on the mask field but acts for the list that is its parent. Other parents than ListBox and
// MListBox are ignored.
void WiMaskEvent(WxMenuItem* mask) {
  WxMenuItem* list = mask->parent;
  WxListPart* part = list != nullptr ? WxListPartOf(list) : nullptr;
  if (part == nullptr || (list->type != kWxListBox && list->type != kWxMListBox)) return;
  switch (WiCurrentEventKind()) {
    case kWiReturn: {
      // The field is read first, since maskText is taken from its value; a field without a value
      // removes the mask text.
      WxRunOp(mask->ops.getFromWin, mask);
      auto* f = WxAs<WxInputField>(mask);
      part->maskText = f != nullptr && f->value ? StrTrim(*f->value) : std::nullopt;
      // For both list types putToWin refills the rows when a mask exists, so the new mask takes
      // effect at once.
      WxRunOp(list->ops.putToWin, list);
      // A list without a fixed width may have changed its size in the refill and is painted again
      // as a whole.
      if (part->width < 1) InvalidateRect(H(list->window), nullptr, TRUE);
      break;
    }
    case kWiFocusGained: WiItemSetDefault(list, false); break;
    case kWiFocusLost: WiItemSetDefault(list, true); break;
    default: break;
  }
}

// ---- ListBox ------------------------------------------------------------------------

void ListBoxPutToWin(WxMenuItem* item);

// Refills the rows and then settles the selection: a value no longer among the entries is dropped,
// and the first entry takes its place if lastAsDef is set. The search covers all entries,
// including those the mask hides.
void ListBoxFillWin(WxMenuItem* item) {
  auto* l = WxAs<WxListBox>(item);
  if (l == nullptr || item->window == 0) return;
  const bool present = l->selection && StrVecFind(*l->selection, l->part.entries) >= 0;
  WiListFill(item, l->part);
  if (!present) {
    l->selection.reset();
    if (!l->part.entries.empty() && item->lastAsDef != 0) l->selection = l->part.entries.front();
  }
  if (l->selection) {
    WiListSelectText(item->window, l->selection);
    int r = WiListSelected(item->window);
    // Shows one row of context above the selected one: row 4 is shown from row 3. With a height of
    // 1 this would push the selected row itself out of sight.
    if (r > 0 && l->part.height > 1) --r;
    if (r >= 0) WiListShowRows(item->window, l->part.height, r);
  }
}

// Without a mask the rows are left as they are and only the selection is set; new entries then
// need ListBoxFillWin.
void ListBoxPutToWin(WxMenuItem* item) {
  auto* l = WxAs<WxListBox>(item);
  if (l == nullptr || item->window == 0) return;
  if (l->part.mask != nullptr) ListBoxFillWin(item);
  WiListSelectText(item->window, l->selection);
  WiListMaskPut(l->part);
}

void ListBoxGetFromWin(WxMenuItem* item) {
  auto* l = WxAs<WxListBox>(item);
  if (l == nullptr || item->window == 0) return;
  const int k = WiListSelected(item->window);
  // With no row selected the previous selection is kept rather than cleared.
  if (k >= 0) l->selection = WiListEntry(item->window, k);
}

void WiListBoxSelect(WxMenuItem* item) {
  if (WiListSelected(item->window) < 0) return;
  // A refusal left from an earlier value is cleared before the dialog is activated. The enclosing
  // radio button is chosen only if that activation returns 0.
  WxSetRefusedValue(false);
  if (WxDialogActivate(0, item) == 0) WiChooseEnclosingRadio(item);
}

void WiListBoxDouble(WxMenuItem* item) {
  auto* l = WxAs<WxListBox>(item);
  if (l == nullptr || WiListCount(item->window) == 0) return;
  // While init is nonzero a double click presses the default button only for a list whose ret is
  // set.
  if (item->init != 0 && l->ret == 0) return;
  WiItemPressDefault(item);
}

void ListBoxCreate(WxMenuItem* item) {
  auto* l = WxAs<WxListBox>(item);
  // A list that already has a window is not created again.
  if (l == nullptr || item->window != 0) return;
  WiListCreate(item, l->part);
  ListBoxPutToWin(item);
  WiOn(item, kWiSelectionChanged, WiListBoxSelect);
  WiOn(item, kWiDoubleClick, WiListBoxDouble);
}

// ---- MListBox -----------------------------------------------------------------------

void WiMListBoxShowSelection(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr || item->window == 0) return;
  // Run before the flags are read because chosen may have been set without it, as MListCreate does
  // from the defaults.
  MListBoxFind(item);
  // The row advances only for entries that pass the mask. With entries A, B, C and B masked out, C
  // has index 2 but row 1.
  int row = 0, first = -1;
  for (std::size_t i = 0; i < m->part.entries.size(); ++i) {
    if (!WxListMaskMatch(m->part, m->part.entries[i])) continue;
    const bool on = i < m->flags.size() && m->flags[i] != 0;
    // Unflagged rows are switched off explicitly, so no earlier selection survives.
    WiListSetSelection(item->window, row, on);
    if (on && first < 0) first = row;
    ++row;
  }
  // One row of context is shown above the first selected one, unless the list is a single row high
  // or already starts there.
  if (first > 0 && m->part.height >= 2) --first;
  if (first >= 0) WiListShowRows(item->window, m->part.height, first);
}

// The refill loses the window's selection, so it is set again from the chosen values.
void MListFillWin(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr || item->window == 0) return;
  WiListFill(item, m->part);
  WiMListBoxShowSelection(item);
}

void MListPutToWin(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr || item->window == 0) return;
  // The shown selection follows the chosen values also without a mask.
  MListFillWin(item);
  WiListMaskPut(m->part);
}

// Replaces the chosen values as a whole; unlike ListBoxGetFromWin, no selected row here means an
// empty choice.
void MListGetFromWin(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr || item->window == 0) return;
  m->chosen = WiListSelectedTexts(item->window);
  MListBoxFind(item);
}

void WiMListBoxSelect(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr) return;
  const StrVec now = WiListSelectedTexts(item->window);
  // A notification that leaves the selected texts unchanged ends here, so the dialog is not
  // activated again for the same choice.
  if (now == m->chosen) return;
  m->chosen = now;
  MListBoxFind(item);
  if (WxDialogActivate(0, item) == 0) WiChooseEnclosingRadio(item);
}

void MListDouble(WxMenuItem* item) {
  if (WiListCount(item->window) > 0 && item->init == 0) WiItemPressDefault(item);
}

void MListCreate(WxMenuItem* item) {
  auto* m = WxAs<WxMListBox>(item);
  if (m == nullptr || item->window != 0) return;
  WiListCreate(item, m->part);
  // The defaults become the choice unless appDef is set. Nothing is selected in the window yet;
  // that follows with the next fill, put or update.
  if (!item->defaults.empty() && item->appDef == 0) m->chosen.assign(item->defaults.begin(), item->defaults.end());
  WiOn(item, kWiSelectionChanged, WiMListBoxSelect);
  WiOn(item, kWiDoubleClick, MListDouble);
}

// ListBox and MListBox: shown (a multiple selection with its selection
// shown again) or hidden.
void ListUpdate(WxMenuItem* item) {
  WxListPart* part = WxListPartOf(item);
  if (part == nullptr) return;
  if (!WxMenuItemIsShown(item)) {
    WiListHide(item, *part);
    return;
  }
  if (item->type == kWxMListBox) WiMListBoxShowSelection(item);
  WiListShow(item, *part);
}

void ListHideItem(WxMenuItem* item) {
  if (WxListPart* part = WxListPartOf(item)) WiListHide(item, *part);
}

// ---- PFListBox ----------------------------------------------------------------------

struct PfWidths {
  // Column widths of the last fill, needed to split the rows again. The value column starts at 6,
  // the same width PfFillWin uses when all values are empty.
  int prompt = 0, value = 6;
};
// The first access for an item makes its default entry. References into a std::map stay valid when
// others are added, so callers may hold one across calls that use the map again.
std::map<WxMenuItem*, PfWidths>& PfColumns() {
  static std::map<WxMenuItem*, PfWidths> widths;
  return widths;
}

// Lays out one row per name and value, each column as wide as its longest text: names "Name" and
// "City" with values "Bo" and "Paris" give widths 4 and 5. Names and values of different counts
// leave the list untouched.
void PfFillWin(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr || item->window == 0 || p->names.size() != p->values.size()) return;
  PfWidths& w = PfColumns()[item];
  w.prompt = static_cast<int>(StrVecMaxLen(p->names));
  w.value = static_cast<int>(StrVecMaxLen(p->values));
  // Columns without any value still get room for 6 characters, so that a short reply fits without
  // a refill.
  if (w.value == 0) w.value = 6;
  const int widths[] = {w.prompt, w.value};
  p->part.entries.clear();
  for (std::size_t i = 0; i < p->names.size(); ++i) {
    const std::string row[] = {p->names[i], p->values[i]};
    // A row that cannot be formatted becomes empty instead of being skipped, which keeps entries
    // in step with names.
    p->part.entries.push_back(StrVecToFixed(row, widths, kGap).value_or(""));
  }
  WiListFill(item, p->part);
}

// Splits the shown rows by the widths of the last fill, so those widths must not change between
// filling and reading.
void PfGetFromWin(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr || item->window == 0) return;
  WiListReadAll(item, p->part);
  // If the row count does not match, the stored values are kept.
  if (p->part.entries.size() != p->values.size()) return;
  const PfWidths& w = PfColumns()[item];
  const int widths[] = {w.prompt, w.value};
  for (std::size_t i = 0; i < p->values.size(); ++i) {
    const StrVec fields = StrVecFromFixed(p->part.entries[i], widths, kGap);
    // A row that does not split into exactly two fields yields a single blank as its value.
    p->values[i] = fields.size() == 2 ? fields[1] : " ";
  }
}

void PfPutToWin(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p != nullptr && !p->names.empty() && p->names.size() == p->values.size()) PfFillWin(item);
}

// Copies the selected row's value into the input field for editing, without the padding that the
// fixed column added.
void WiPFListBoxPick(WxMenuItem* item) {
  WxMenuItem* field = PFListBoxField(item);
  const int r = WiListSelected(item->window);
  if (field == nullptr || r < 0) return;
  const PfWidths& w = PfColumns()[item];
  const int widths[] = {w.prompt, w.value};
  const StrVec fields = StrVecFromFixed(WiListEntry(item->window, r).value_or(""), widths, kGap);
  if (auto* f = WxAs<WxInputField>(field)) f->value = fields.size() == 2 ? StrTrim(fields[1]) : std::nullopt;
  WxRunOp(field->ops.putToWin, field);
}

// Return in the input field stores its text in the selected row, selects the following row and
// empties the field, so that values can be typed one after another. A field without a value
// changes no row but still moves on.
void WiPFListBoxStore(WxMenuItem* field) {
  WxMenuItem* item = field->parent;
  auto* p = item != nullptr ? WxAs<WxPFListBox>(item) : nullptr;
  auto* f = WxAs<WxInputField>(field);
  if (p == nullptr || f == nullptr) return;
  int r = WiListSelected(item->window);
  // With nothing selected the first row receives the text.
  if (r < 0) r = 0;
  WxRunOp(field->ops.getFromWin, field);
  const std::optional<std::string> text = f->value;
  if (text && static_cast<std::size_t>(r) < p->names.size()) {
    PfWidths& w = PfColumns()[item];
    // A text that fits replaces just the row in the window; the item's values learn of it when
    // PfGetFromWin next runs.
    if (static_cast<int>(text->size()) <= w.value) {
      const int widths[] = {w.prompt, w.value};
      const std::string row[] = {p->names[static_cast<std::size_t>(r)], *text};
      const std::string fixed = StrVecToFixed(row, widths, kGap).value_or("");
      WiListReplace(item->window, r, &fixed);
    } else {
      // Earlier replies may exist only in the window, so they are read back before the longer text
      // is set. Refilling straight from the stored values would lose them.
      PfGetFromWin(item);
      p->values[static_cast<std::size_t>(r)] = *text;
      PfFillWin(item);
    }
  }
  // Wraps around: with 3 names, row 2 is followed by row 0.
  const int next = r + 1 < static_cast<int>(p->names.size()) ? r + 1 : 0;
  WiListSelect(item->window, next);
  f->value.reset();
  WxRunOp(field->ops.putToWin, field);
}

// Passes false to WiItemSetDefault while the field has the focus and true when it leaves, as
// WiMaskEvent does for the list.
void PfFieldFocus(WxMenuItem* field) { WiItemSetDefault(field, WiCurrentEventKind() != kWiFocusGained); }

void PfCreate(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr || item->window != 0) return;
  PFListBoxBuild(item);
  WiListCreate(item, p->part);
  WiOn(item, kWiSelectionChanged, WiChooseEnclosingRadio);
  // A single click only chooses the enclosing radio button; the double click brings the value into
  // the field.
  WiOn(item, kWiDoubleClick, WiPFListBoxPick);
  CreateOwnField(PFListBoxField(item), PfFieldFocus, WiPFListBoxStore);
}

void PfHide(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr) return;
  if (WxMenuItem* field = PFListBoxField(item)) WxRunOp(field->ops.hide, field);
  WiListHide(item, p->part);
}

// The input field takes the list's sensitivity state.
void PfUpdate(WxMenuItem* item) {
  auto* p = WxAs<WxPFListBox>(item);
  if (p == nullptr) return;
  WxMenuItemCopyState(PFListBoxField(item), item);
  if (WxMenuItemIsShown(item)) {
    WiListShow(item, p->part);
  } else {
    PfHide(item);
  }
}

// ---- Matrix -------------------------------------------------------------------------

struct MatrixExtra {
  // Column widths of the last MatrixPutToWin; rows in the window can only be split with these.
  std::vector<int> widths;
  // The last row action: 2 include, 3 insert before, 5 overwrite. WiMatrixAddRow looks for 3;
  // MatrixOf(item)->action is a separate value that WiMatrixFieldReturn tests.
  int lastAction = 2;
  // When true, MatrixGetFromWin keeps the cells as they are. Code that needs the window's present
  // rows sets it to false first.
  bool rowsRead = false;
  // True only while WiMatrixFieldReturn moves the focus itself, so that the focus handler can tell
  // this from a move by the user.
  bool movingFocus = false;
  // The button items outlive their windows and are reused when the matrix is created again; the
  // order is that of the table in MatrixCreate.
  WxMenuItem* buttons[6] = {};
};
std::map<WxMenuItem*, MatrixExtra>& Matrices() {
  static std::map<WxMenuItem*, MatrixExtra> matrices;
  return matrices;
}

// Climbs the parents, so handlers may be given the matrix itself, one of its fields or a row
// button.
WxMatrix* MatrixOf(WxMenuItem* item) {
  for (WxMenuItem* i = item; i != nullptr; i = i->parent) {
    if (auto* m = WxAs<WxMatrix>(i)) return m;
  }
  return nullptr;
}

// Rebuilds the cells column by column from the rows in the window.
void MatrixGetFromWin(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr || item->window == 0) return;
  MatrixExtra& x = Matrices()[item];
  if (x.rowsRead) return;
  WiListReadAll(item, m->part);
  m->cells.assign(static_cast<std::size_t>(m->columns), StrVec());
  // Only missing widths are added, as 6; existing ones must stay because the rows were laid out
  // with them.
  x.widths.resize(static_cast<std::size_t>(m->columns), 6);
  m->rows = 0;
  for (const std::string& row : m->part.entries) {
    // Blank rows are not counted, so the matrix may end up with fewer rows than the window shows.
    if (StrIsBlank(row)) continue;
    const StrVec fields = StrVecFromFixed(row, x.widths, kGap);
    for (int k = 0; k < m->columns; ++k) {
      // Fields missing from a row are filled with empty text, which keeps all columns equally
      // long.
      m->cells[static_cast<std::size_t>(k)].push_back(
          k < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(k)] : "");
    }
    ++m->rows;
  }
}

void MatrixPutToWin(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr || item->window == 0) return;
  MatrixExtra& x = Matrices()[item];
  // A column takes the length of its longest cell, and 6 only if it has no text: cells "a" and
  // "abc" give 3, an empty column gives 6.
  x.widths.assign(static_cast<std::size_t>(m->columns), 6);
  for (int k = 0; k < m->columns && k < static_cast<int>(m->cells.size()); ++k) {
    const int longest = static_cast<int>(StrVecMaxLen(m->cells[static_cast<std::size_t>(k)]));
    if (longest > 0) x.widths[static_cast<std::size_t>(k)] = longest;
  }
  m->part.entries.clear();
  for (int r = 0; r < m->rows; ++r) {
    StrVec row;
    for (int k = 0; k < m->columns; ++k) {
      const StrVec& col = m->cells[static_cast<std::size_t>(k)];
      // A column shorter than the row count shows empty cells at its end.
      row.push_back(r < static_cast<int>(col.size()) ? col[static_cast<std::size_t>(r)] : "");
    }
    m->part.entries.push_back(StrVecToFixed(row, x.widths, kGap).value_or(""));
  }
  WiListFill(item, m->part);
}

// The column values; false when one is empty or blank.
bool ReadColumns(WxMatrix* m, StrVec& values) {
  values.clear();
  bool complete = true;
  for (int k = 0; k < m->columns; ++k) {
    WxMenuItem* field = MatrixField(m, k);
    auto* f = field != nullptr ? WxAs<WxInputField>(field) : nullptr;
    // A missing field stops the reading at once, whereas an empty one is noted and the rest are
    // still read.
    if (f == nullptr) return false;
    WxRunOp(field->ops.getFromWin, field);
    values.push_back(f->value.value_or(""));
    if (!f->value || StrIsBlank(*f->value)) complete = false;
  }
  return complete;
}

void ClearColumns(WxMatrix* m) {
  for (int k = 0; k < m->columns; ++k) {
    WxMenuItem* field = MatrixField(m, k);
    if (auto* f = field != nullptr ? WxAs<WxInputField>(field) : nullptr) {
      // A single blank counts as incomplete in ReadColumns, so pressing Include again right away
      // does not add an empty row.
      f->value = " ";
      WxRunOp(field->ops.putToWin, field);
    }
  }
}

// Tells whether a new row needs wider columns: widths 6 and 4 hold "abc" and "1234" but not "abc"
// and "12345". More values than widths, as before the first layout, also counts as too long.
bool LongerThanColumns(const MatrixExtra& x, const StrVec& values) {
  for (std::size_t k = 0; k < values.size() && k < x.widths.size(); ++k) {
    if (static_cast<int>(values[k].size()) > x.widths[k]) return true;
  }
  return values.size() > x.widths.size();
}

// Adds the fields' values at the end, or before the first selected row when the last action was an
// insert. Incomplete fields leave the list and the fields as they are.
void WiMatrixAddRow(WxMenuItem* item) {
  WxMatrix* m = MatrixOf(item);
  if (m == nullptr) return;
  MatrixExtra& x = Matrices()[m];
  StrVec values;
  if (!ReadColumns(m, values)) return;
  const int count = WiListCount(m->window);
  int p = count;
  if (x.lastAction == 3) {
    const int first = WiListNextSelected(m->window, 0);
    if (first >= 0) p = first;
  }
  // A value too long for its column, or an empty list, needs new widths: the rows are read into
  // the cells, the new one is put in and all are laid out again. Otherwise one formatted row is
  // inserted directly.
  if (LongerThanColumns(x, values) || count == 0) {
    x.rowsRead = false;
    MatrixGetFromWin(m);
    for (int k = 0; k < m->columns; ++k) {
      StrVec& col = m->cells[static_cast<std::size_t>(k)];
      // The position is limited to the column's length, since MatrixGetFromWin leaves out blank
      // rows and p was counted in the window.
      col.insert(col.begin() + std::min<std::ptrdiff_t>(p, static_cast<std::ptrdiff_t>(col.size())),
                 values[static_cast<std::size_t>(k)]);
    }
    ++m->rows;
    MatrixPutToWin(m);
  } else {
    const std::string row = StrVecToFixed(values, x.widths, kGap).value_or("");
    WiListInsert(m->window, p < count ? p : -1, &row);
  }
  const int n = WiListCount(m->window);
  for (int i = 0; i < n; ++i) WiListSetSelection(m->window, i, false);
  // After an insert before row 1 of 4, the new row is 1 and the old one, now 2, stays selected, so
  // further inserts keep their typing order. An appended row is itself selected.
  const int chosen = p < count ? p + 1 : p;
  WiListSetSelection(m->window, chosen, true);
  WiListShowRows(m->window, m->part.height, chosen);
  ClearColumns(m);
}

void WiMatrixOverwrite(WxMenuItem* item) {
  WxMatrix* m = MatrixOf(item);
  if (m == nullptr) return;
  MatrixExtra& x = Matrices()[m];
  const int selected = WiListSelectedCount(m->window);
  // Overwriting needs exactly one target; both other cases get their own message and change
  // nothing.
  if (selected != 1) {
    WxMsgAdd(selected == 0 ? "Cannot Overwrite: No item is selected\n"
                           : "Cannot Overwrite: More than one item is selected\n");
    WxMsgShow(kWxMsgWarning, m->window);
    return;
  }
  StrVec values;
  if (!ReadColumns(m, values)) return;
  const int r = WiListNextSelected(m->window, 0);
  if (LongerThanColumns(x, values)) {
    // Cleared so that the cells are really taken from the window before one row of them is changed
    // and all are laid out anew.
    x.rowsRead = false;
    MatrixGetFromWin(m);
    for (int k = 0; k < m->columns; ++k)
      m->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = values[static_cast<std::size_t>(k)];
    MatrixPutToWin(m);
  } else {
    const std::string row = StrVecToFixed(values, x.widths, kGap).value_or("");
    WiListReplace(m->window, r, &row);
  }
  // Moves on to the next row and sets action to 5, so Return in the last column overwrites again.
  // At the last row that row stays selected and action 2 makes Return add rows instead.
  if (r + 1 < WiListCount(m->window)) {
    WiListSetSelection(m->window, r, false);
    WiListSetSelection(m->window, r + 1, true);
    WiListShowRows(m->window, m->part.height, r + 1);
    m->action = 5;
  } else {
    WiListSetSelection(m->window, r, true);
    m->action = 2;
  }
  ClearColumns(m);
}

void WiMatrixExclude(WxMenuItem* item) {
  WxMatrix* m = MatrixOf(item);
  if (m == nullptr) return;
  Matrices()[m].lastAction = 2;
  int at = WiListNextSelected(m->window, 0);
  while (at >= 0 && at < WiListCount(m->window)) {
    WiListDelete(m->window, at);
    // Deleting moves the following rows up, so the search goes on at the same index. With rows 1
    // and 2 selected, the old row 2 is found again at 1.
    at = WiListNextSelected(m->window, at);
  }
}

void WiMatrixClear(WxMenuItem* item) {
  WxMatrix* m = MatrixOf(item);
  if (m == nullptr) return;
  // Only the window is emptied; the cells follow when the matrix is next read.
  WiListEmpty(m->window);
  Matrices()[m].lastAction = 2;
}

// Every row button clears the rows-read flag first, notes its action when
// it has one (the one Return in the last column repeats) and chooses the
// enclosing radio button afterwards.
void RowButton(WxMenuItem* button, int action, void (*operation)(WxMenuItem*)) {
  WxMatrix* m = MatrixOf(button);
  if (m == nullptr) return;
  MatrixExtra& x = Matrices()[m];
  x.rowsRead = false;
  // Exclude and Clear pass 0 and set the last action to 2 themselves.
  if (action != 0) x.lastAction = action;
  operation(m);
  WiChooseEnclosingRadio(m);
}
// Include and Insert run the same operation; the recorded action alone decides where the row goes.
void ButtonInclude(WxMenuItem* b) { RowButton(b, 2, WiMatrixAddRow); }
void ButtonInsert(WxMenuItem* b) { RowButton(b, 3, WiMatrixAddRow); }
void ButtonOverwrite(WxMenuItem* b) { RowButton(b, 5, WiMatrixOverwrite); }
void ButtonExclude(WxMenuItem* b) { RowButton(b, 0, WiMatrixExclude); }
void ButtonClear(WxMenuItem* b) { RowButton(b, 0, WiMatrixClear); }

void WiMatrixSelect(WxMenuItem* item) {
  Matrices()[item].rowsRead = false;
  WiChooseEnclosingRadio(item);
}

// Loads the first selected row into the column fields for editing, trimmed of padding; a column
// the row lacks leaves its field without a value.
void WiMatrixPick(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  MatrixExtra& x = Matrices()[item];
  const int r = WiListNextSelected(item->window, 0);
  if (m == nullptr || r < 0) return;
  const StrVec fields = StrVecFromFixed(WiListEntry(item->window, r).value_or(""), x.widths, kGap);
  for (int k = 0; k < m->columns; ++k) {
    WxMenuItem* field = MatrixField(m, k);
    if (auto* f = field != nullptr ? WxAs<WxInputField>(field) : nullptr) {
      f->value = k < static_cast<int>(fields.size()) ? StrTrim(fields[static_cast<std::size_t>(k)]) : std::nullopt;
      WxRunOp(field->ops.putToWin, field);
    }
  }
  x.rowsRead = false;
}

void WiMatrixFieldFocus(WxMenuItem* field) {
  WxMatrix* m = MatrixOf(field);
  MatrixExtra& x = Matrices()[m];
  x.rowsRead = false;
  // SetFocus sends its focus messages before it returns, so moves between columns made by
  // WiMatrixFieldReturn end here and leave the default button alone.
  if (x.movingFocus) return;
  const bool gained = WiCurrentEventKind() == kWiFocusGained;
  WiItemSetDefault(field, !gained);
  if (gained) {
    WiSetClipboardTarget(field->window, field);
    WiSetEventResult(0);
  }
}

// Return checks the field and goes to the next column; in the last one it stores the row and
// returns to the first. With 3 columns the focus runs 0, 1, 2, and then the row is stored and 0
// follows.
void WiMatrixFieldReturn(WxMenuItem* field) {
  WxMatrix* m = MatrixOf(field);
  if (m == nullptr) return;
  MatrixExtra& x = Matrices()[m];
  int column = -1;
  for (int k = 0; k < m->columns; ++k) {
    if (MatrixField(m, k) == field) column = k;
  }
  // The refusal and check flags are shared state: they are saved, set for a checked read of this
  // one field and then restored, so that the caller's values survive.
  const bool before = WxRefusedValue();
  const bool check = WxValueCheckFlag();
  WxSetRefusedValue(false);
  WxSetValueCheckFlag(true);
  WxRunOp(field->ops.getFromWin, field);
  WxSetValueCheckFlag(check);
  WxRunOp(field->ops.putToWin, field);
  const bool refused = WxRefusedValue();
  WxSetRefusedValue(before);
  // A refused value keeps the focus in its field and stores nothing.
  if (refused) return;
  int next = column + 1;
  if (column == m->columns - 1) {
    if (m->action == 5) {
      WiMatrixOverwrite(m);
    } else {
      // After an overwrite that does not go on, Return adds rows at the end; a preceding insert
      // stays in force.
      x.lastAction = x.lastAction == 5 ? 2 : x.lastAction;
      WiMatrixAddRow(m);
    }
    next = 0;
  }
  // With a single column the focus already is where it belongs.
  if (m->columns > 1) {
    if (WxMenuItem* f = MatrixField(m, next)) {
      x.movingFocus = true;
      SetFocus(H(f->window));
      x.movingFocus = false;
    }
  }
}

void MatrixCreate(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr || item->window != 0) return;
  MatrixBuild(item);
  MatrixExtra& x = Matrices()[item];
  x.rowsRead = false;
  WiListCreate(item, m->part);
  WiOn(item, kWiSelectionChanged, WiMatrixSelect);
  WiOn(item, kWiDoubleClick, WiMatrixPick);
  const WxPoint at = item->posLab.value_or(WxPoint{1.0f, 1.0f});
  // The button rows start below the list, so their place depends on its height and on whether a
  // label is shown.
  const float y = WiMatrixButtonY(at.y, m->part.height, WiCellSize().lineFactor, m->columns, item->labelWindow != 0);
  const struct {
    const char* label;
    const char* tip;
    float dx, dy;
    WiHandler click;
  } rows[] = {
      {"Include", "Include new data", 0.0f, 0.0f, ButtonInclude},
      {"Exclude", "Remove selected data", 9.5f, 0.0f, ButtonExclude},
      {"Overwrite", "Overwrite selected data with new input", 19.0f, 0.0f, ButtonOverwrite},
      {"Insert before", "Insert new input before selected data", 0.0f, 1.1f, ButtonInsert},
      {"Clear", "Remove all data", 15.5f, 1.1f, ButtonClear},
      {"Help", "Provide a help message", 23.0f, 1.1f, WiItemHelp},
  };
  // The items are made on the first creation only, but position, window and click handler are set
  // each time.
  for (int i = 0; i < 6; ++i) {
    WxMenuItem* b = x.buttons[i];
    if (b == nullptr) {
      b = PushButtonNew(item);
      WxMenuItemUnlink(b);  // the row buttons are not columns of the matrix
      // The parent link is set again after the unlinking, since MatrixOf finds the matrix through
      // it.
      b->parent = item;
      b->labels = {rows[i].label};
      b->tip = rows[i].tip;
      b->noLog = 1;
      // The last entry of the table is Help, which shows the matrix's own help; its index must
      // follow if the table is reordered.
      if (i == 5) {
        b->helpKey = item->helpKey;
        b->cbkHlp = item->cbkHlp;
      }
      x.buttons[i] = b;
    }
    b->posLab = WxPoint{at.x + rows[i].dx, y + rows[i].dy};
    WxRunOp(b->ops.create, b);
    WiOn(b, kWiClick, rows[i].click);
  }
  // The fields come last, and each gets the matrix's handlers for focus and Return.
  for (int k = 0; k < m->columns; ++k) CreateOwnField(MatrixField(item, k), WiMatrixFieldFocus, WiMatrixFieldReturn);
}

// Buttons and fields take over the matrix's state before the list is shown, so that they appear
// and are disabled together with it.
void MatrixUpdate(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return;
  if (!WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return;
  }
  MatrixExtra& x = Matrices()[item];
  x.rowsRead = false;
  for (WxMenuItem* b : x.buttons) WxMenuItemCopyState(b, item);
  for (int k = 0; k < m->columns; ++k) WxMenuItemCopyState(MatrixField(item, k), item);
  WiListShow(item, m->part);
}

void MatrixHide(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return;
  MatrixExtra& x = Matrices()[item];
  for (WxMenuItem* b : x.buttons) {
    // The buttons do not exist before MatrixCreate has run, and hiding may come earlier.
    if (b != nullptr) WxRunOp(b->ops.hide, b);
  }
  for (int k = 0; k < m->columns; ++k) {
    WxMenuItem* f = MatrixField(item, k);
    if (f != nullptr) WxRunOp(f->ops.hide, f);
  }
  WiListHide(item, m->part);
}

}  // namespace

// Connects the functions above to the item types; the rest of the program reaches them through the
// items' operations. The matrix names no fillWin, as MatrixPutToWin builds its rows from the
// cells.
void WiListSlots(WxMenuItem* item) {
  // Per type: create, update, hide, getFromWin, putToWin, fillWin.
  static const WiTypeOps slots[] = {
      {kWxListBox, {ListBoxCreate, ListUpdate, ListHideItem, ListBoxGetFromWin, ListBoxPutToWin, ListBoxFillWin}},
      {kWxMListBox, {MListCreate, ListUpdate, ListHideItem, MListGetFromWin, MListPutToWin, MListFillWin}},
      {kWxPFListBox, {PfCreate, PfUpdate, PfHide, PfGetFromWin, PfPutToWin, PfFillWin}},
      {kWxMatrix, {MatrixCreate, MatrixUpdate, MatrixHide, MatrixGetFromWin, MatrixPutToWin}},
  };
  WiSetWindowOpsByType(item, slots);
}

}  // namespace korvel
