// The built-in window-mode help texts of the controls, shown by F1 after
// the item's own help callback: the lists (single, multiple and prompted),
// the matrix with its row buttons, the selection with its action buttons
// and the input fields (with the Mask field of a list).
#include <string>

#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/items.h"
#include "ui/items_matrix.h"
#include "ui/items_pflist.h"
#include "ui/items_selection.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

void Lines(std::initializer_list<const char*> lines) {
  for (const char* l : lines) WxHelpLine(l);
}

void NewLine() { WxMsgAdd("\n"); }

// Has neither header nor closing of its own, so it can be placed inside a list's text or stand
// alone for the Mask field.
void MaskHelp() {
  WxHelpSubHeader("Masking out values");
  Lines({"The Mask field can be used to mask out some values in the box, by",
         "typing a mask followed by <Return>. Wildcards or abbreviation can be", "used to define the mask."});
  NewLine();
  Lines({"Values that are masked out will, if selected, remain so until a new", "selection is made."});
}

// Tells whether the list has a Mask field, so that the paragraph about masking appears only where
// there is one to type in.
bool HasMask(WxMenuItem* item) {
  const WxListPart* part = WxListPartOf(item);
  return part != nullptr && part->mask != nullptr;
}

bool IsMaskField(WxMenuItem* field) {
  WxMenuItem* list = field->parent;
  if (list == nullptr || (list->type != kWxListBox && list->type != kWxMListBox)) return false;
  const WxListPart* part = WxListPartOf(list);
  // Compares identity and not just type: another input field under the same list gets the ordinary
  // field help.
  return part != nullptr && part->mask == field;
}

void ListBoxHelpText(WxMenuItem* item) {
  // Header calls come in pairs: one with a title opens the text, and one with nullopt after the
  // last line closes it.
  WxHelpHeader(std::string("Single selection in list of items - Point and Click"));
  Lines({"The selected item is highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list."});
  NewLine();
  WxHelpLine("Click on an item to select it and deselect all other items.");
  if (HasMask(item)) MaskHelp();
  WxHelpHeader(std::nullopt);
}

void MListBoxHelpText(WxMenuItem* item) {
  WxHelpHeader(std::string("Multiple selection in list of items - Point and Click"));
  Lines({"All selected items are highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list."});
  WxHelpSubHeader("Making an initial selection");
  Lines({"To select a single item and deselect other items, click on the item.",
         "To select a series of items and deselect other items, click on an item",
         "drag the pointer through the list. When the mouse button is released,",
         "the highlighted items are selected and all other items are deselected."});
  WxHelpSubHeader("Modifying a selection");
  Lines({"To add/remove individual items to/from the selection, press and hold",
         "the <Ctrl> key while clicking or clicking and dragging, as described", "above."});
  NewLine();
  Lines({"To add all items between the start point of the selection and another",
         "item, press and hold the <Shift> key while clicking on the last item.",
         "All items between the two are added to the selection."});
  // Placed before the closing header call, so that the masking paragraph still belongs to the
  // list's text.
  if (HasMask(item)) MaskHelp();
  WxHelpHeader(std::nullopt);
}

// The help of an input field; inside a prompted list without its own
// header and closed by a new line only.
void FieldHelp(WxMenuItem* field) {
  // The parent decides the form. In a plain dialog the field gets a header, the <Return> line and
  // a closing header call; in a matrix the <Return> line is dropped; in a prompted list the header
  // and closing go as well.
  WxMenuItem* parent = field->parent;
  const bool inPfList = parent != nullptr && parent->type == kWxPFListBox;
  const bool inMatrix = parent != nullptr && parent->type == kWxMatrix;
  FieldTtyHelp(!inPfList, false, field);
  NewLine();
  Lines({"Click on the field to activate it, or navigate through the dialog box",
         "using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,",
         "edit the field using the keyboard and/or the mouse. "});
  // In a matrix or a prompted list <Return> transfers the value to the list, as their own texts
  // explain, so the sentence about the default pushbutton would be untrue there.
  if (!inPfList && !inMatrix) WxHelpLine("If you type <Return>, you will activate the default pushbutton.");
  if (inPfList) {
    // The header is still open here and is closed by PfListHelp; closing it now would end the
    // list's text too early.
    NewLine();
  } else {
    WxHelpHeader(std::nullopt);
  }
}

void PfListHelp(WxMenuItem* item) {
  WxHelpHeader(std::string("Giving values to a list of items"));
  Lines({"The selected item is highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list. "});
  NewLine();
  Lines({"The first (left) part of the list is a prompt. The second part can be",
         "changed using the input field below the box. "});
  NewLine();
  Lines({"Click on an item to select it. Doubleclick on an item to transfer the",
         "value to the input field. Edit the value in the input field and",
         "transfer it to the highlighted entry in the box by typing: <Return>.",
         "The next value in the box will then be highlighted, wrapping around to",
         "the first item if necessary. Note that the default pushbutton will NOT",
         "be activated from this input field. "});
  // The field's help is nested in the list's own text. A list without an input field simply leaves
  // the part out.
  if (WxMenuItem* field = PFListBoxField(item)) FieldHelp(field);
  WxHelpHeader(std::nullopt);
}

void MatrixHelpText(WxMenuItem* item) {
  auto* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return;
  // The header states the number of columns. It can still be 0 if the matrix has not been built,
  // so the build is done first.
  if (m->columns == 0) MatrixBuild(item);
  // Chooses singular or plural: 1 gives "Matrix with 1 column", 3 gives "Matrix with 3 columns". A
  // count that is still 0 after the build also reads as 1.
  WxHelpHeader(m->columns < 2 ? std::string("Matrix with 1 column")
                              : "Matrix with " + std::to_string(m->columns) + " columns");
  Lines({"A matrix has a fixed number of columns and any number of rows. You may",
         "include, insert, overwrite or exclude rows in the matrix by typing",
         "<Return> in the last input field or by pushing any of the buttons:"});
  NewLine();
  Lines({"   Exclude        Exclude the selected row(s). NOTE: You cannot get",
         "                  them back. There is no Undo facility here.",
         "   Include        Include the value in the input field(s) after the", "                  last row.",
         "   Insert before  Insert the value in the input field(s) before the", "                  first selected row.",
         "   Overwrite      Overwrite the selected row with the value in the", "                  input field(s).",
         "   Clear          Clear the contents of the matrix."});
  NewLine();
  Lines({"Click on the scrollbar or drag it with the mouse to see hidden parts", "of the list."});
  NewLine();
  Lines({"Click on a row to select it. Doubleclick on a row to transfer the row",
         "to the input field(s). Edit the value(s) in the input field(s) and",
         "transfer the value(s) to the highlighted row in the box by typing:",
         "<Return> in the bottom field, or by pushing a button. When typing",
         "<Return> in the bottom field, the last used of the Include, Insert",
         "before and Overwrite buttons will be used. Note that the default",
         "pushbutton in the dialogbox will NOT be activated from the input", "field(s) belonging to the matrix."});
  NewLine();
  Lines({"Several rows can be selected and excluded from the matrix at the same",
         "time. To select a series of rows and deselect all other rows, click on",
         "a row and drag the pointer through the list. When the mouse button is",
         "released, the highlighted rows are selected and all other rows are",
         "deselected. To add/remove individual rows to/from the selection, press",
         "and hold the <Ctrl> key while clicking or clicking and dragging, as",
         "described above. To add all rows between the start point of the selec-",
         "tion and another row, press and hold the <Shift> key while clicking on",
         "the last row. All rows between the two are added to the selection."});
  WxHelpHeader(std::nullopt);
}

void SelectionHelpText(WxMenuItem* item) {
  auto* s = WxAs<WxSelection>(item);
  if (s == nullptr) return;
  // Runs before the label and the actions are read, so the text describes the selection as it
  // stands after being applied.
  SelectionApply(item);
  const std::string* label = WxFirst(item->labels);
  // The selection's first label is the title; without labels the call is made with nullopt.
  WxHelpHeader(label != nullptr ? std::optional<std::string>(*label) : std::nullopt);
  Lines({"Click on one of the action buttons to modify your selection or to get",
         "information about the status of the selection."});
  NewLine();
  // One block per action, in the order of the list, so the help follows the actions this selection
  // actually offers. An action may yield several lines or none.
  for (const std::string& name : s->actions) {
    for (const std::string& line : SelectionTtyHelp(SelectionKeyword(name), false, false)) WxHelpLine(line);
  }
  // Added by hand after the loop, with the name padded to the column where the description starts.
  WxHelpLine("Help                 Show this text.");
  WxHelpHeader(std::nullopt);
}

}  // namespace

// The routines above only collect lines; nothing appears until WxMsgShow at the end. A new control
// type with built-in help needs a case here.
void WiItemHelpText(WxMenuItem* item) {
  if (item == nullptr) return;
  switch (item->type) {
    case kWxInputField:
      // A Mask field is an input field by type, so it has to be singled out before the general
      // field help is chosen.
      if (IsMaskField(item)) {
        MaskHelp();
      } else {
        FieldHelp(item);
      }
      break;
    case kWxListBox: ListBoxHelpText(item); break;
    case kWxMListBox: MListBoxHelpText(item); break;
    case kWxPFListBox: PfListHelp(item); break;
    case kWxMatrix: MatrixHelpText(item); break;
    case kWxSelection: SelectionHelpText(item); break;
    // Types without a built-in text add nothing, yet the message is still shown below, after the
    // item's help callback has had its turn in WiItemHelp.
    default: break;
  }
  // A selection passes 0 in place of its window; the other types pass their own.
  WxMsgShow(kWxMsgQuestion, item->type == kWxSelection ? 0 : item->window);
}

}  // namespace korvel
