// Choice items and the text edit: ToggleButton, RadioBox, OptionMenu, TextEdit.
#include "ui/channel.h"
#include "ui/debug.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Supplies the class rows and the behaviour of toggle, radio box, option menu and text edit items.
// WxChoiceFamilyClass hands out a row by type code, and its create entry calls the public
// constructors, which install the transfer routines in the item's ops. Those routines move the
// item's state to and from the data buffer under its first Ident. Setters and getters handle the
// type's own attributes and return kPass for the rest. In line mode TextEditInput edits the text
// line by line, and closed and lineIndex hold its place between tokens, which the prompt defaults
// and alternatives read too.
constexpr int kPass = kWxPassToCommon;

// Reports a failed transfer only when xsPrint is 1 or more. With a lower setting the failure
// passes without a message, and the caller carries on either way.
void WarnBySwitch(const char* text) {
  if (WxDebug().xsPrint < 1) return;
  uimsg::Put(text);
  uimsg::Show(101);
}

// The first Ident is the item's key in the data buffer. Null means the item has none, and the
// transfer routines then return without touching the buffer.
const std::string* Key(const WxMenuItem* item) { return WxFirst(item->ident); }

// Gives no text both for a missing choice and for a choice without a label, so callers need not
// tell the two apart.
std::optional<std::string> ChoiceLabel(const WxMenuItem* choice) {
  if (choice == nullptr || WxFirst(choice->labels) == nullptr) return std::nullopt;
  return *WxFirst(choice->labels);
}

// Returns 1 when the value was taken and 0 when it holds another kind. On 0 the field keeps its
// old content, a rule SetInt follows as well.
int SetPos(std::optional<WxPoint>& field, const WxAttrValue& v) {
  const auto* p = WxValueAs<WxPoint>(v);
  if (p == nullptr) return 0;
  field = *p;
  return 1;
}

int SetInt(int32_t& field, const WxAttrValue& v) {
  const auto* n = WxValueAs<int32_t>(v);
  if (n == nullptr) return 0;
  field = *n;
  return 1;
}

// Choice boxes: the choice by item or by label.
int SetChoiceBox(WxMenuItem* item, WxMenuItem*& choice, std::optional<WxPoint>& posInp, int32_t a,
                 const WxAttrValue& v) {
  switch (a) {
    case kAttPosInp: return SetPos(posInp, v);
    case kAttChoice: {
      const auto* p = WxValueAs<WxMenuItem*>(v);
      if (p == nullptr) return 0;
      // p only tells whether the value holds an item pointer. The pointer itself may be null, and
      // setting it then clears the choice.
      choice = *p;
      return 1;
    }
    case kAttValue: {
      const auto* t = WxValueAs<std::string>(v);
      if (t == nullptr) return 0;
      WxMenuItem* found = WxMenuItemFindLabel(item, *t, true);
      // An unknown label is refused and the earlier choice stays. This differs from
      // ChooseFromText, which reports the text and falls back to an active choice.
      if (found == nullptr) return 0;
      choice = found;
      return 1;
    }
    default: return kPass;
  }
}

// Returns 1 for its own attributes even when there is no position or label to give. In that case r
// stays as the caller passed it, so a caller that must notice the absence has to look at r.
int GetChoiceBox(const WxMenuItem* choice, const std::optional<WxPoint>& posInp, int32_t a, WxAttrValue& r) {
  switch (a) {
    case kAttPosInp:
      if (posInp) r = *posInp;
      return 1;
    // The attribute value holds a non-const item pointer, hence the cast. The item is not changed
    // here.
    case kAttChoice: r = const_cast<WxMenuItem*>(choice); return 1;
    case kAttValue:
      if (auto label = ChoiceLabel(choice)) r = *label;
      return 1;
    default: return kPass;
  }
}

// ---- ToggleButton -------------------------------------------------------------------------

WxMenuItem* NewToggle(WxMenuItem* parent, int32_t) { return ToggleBtnNew(parent); }
WxMenuItem* CopyToggle(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxToggleButton>(item);
  // A copy starts off whatever the state of its source. The other fields come over with the
  // record.
  c->state = 0;
  return c;
}

// Accepts a text that WxOnOffMatch can decide. An ambiguous text (-1) or one without a match (-2)
// gives 0 and leaves the state alone.
int SetToggle(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr) return 0;
  if (a != kAttValue) return kPass;
  const auto* text = WxValueAs<std::string>(v);
  if (text == nullptr) return 0;
  const int m = WxOnOffMatch(*text);
  if (m < 0) return 0;
  t->state = m;
  return 1;
}

int GetToggle(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr) return 0;
  if (a != kAttValue) return kPass;
  r = std::string(t->state != 0 ? "On" : "Off");
  return 1;
}

// ---- RadioBox, OptionMenu ----------------------------------------------------------------------

WxMenuItem* NewRadioBox(WxMenuItem* parent, int32_t) { return RadioBoxNew(parent); }
WxMenuItem* CopyRadioBox(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxRadioBox>(item);
  // The copied pointer would still refer to the source's choice, so the copy starts with none.
  // RadioBoxItemtoAi picks one later if it is still missing.
  c->choice = nullptr;
  return c;
}
int SetRadioBox(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxRadioBox>(item);
  return b == nullptr ? 0 : SetChoiceBox(item, b->choice, b->posInp, a, v);
}
int GetRadioBox(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxRadioBox>(item);
  return b == nullptr ? 0 : GetChoiceBox(b->choice, b->posInp, a, r);
}

WxMenuItem* NewOptionMenu(WxMenuItem* parent, int32_t) { return OptionMenuNew(parent); }
WxMenuItem* CopyOptionMenu(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxOptionMenu>(item);
  // Cleared for the same reason as in CopyRadioBox, but here nothing fills it in on the way to the
  // buffer: the copy stores an undefined value until a choice is set.
  c->choice = nullptr;
  return c;
}
int SetOptionMenu(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* b = WxAs<WxOptionMenu>(item);
  return b == nullptr ? 0 : SetChoiceBox(item, b->choice, b->posInp, a, v);
}
int GetOptionMenu(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* b = WxAs<WxOptionMenu>(item);
  return b == nullptr ? 0 : GetChoiceBox(b->choice, b->posInp, a, r);
}

// ---- TextEdit ------------------------------------------------------------------------------------

WxMenuItem* NewTextEdit(WxMenuItem* parent, int32_t) { return TextEditNew(parent); }
WxMenuItem* CopyTextEdit(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxTextEdit>(item);
  // The lines are copied, but an entry under way in the source is not continued: the copy begins
  // outside a "(" sequence at its first line.
  c->closed = 1;
  c->lineIndex = 0;
  return c;
}

int SetTextEdit(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr) return 0;
  switch (a) {
    case kAttHeight: return SetInt(t->height, v);
    case kAttLength: return SetInt(t->length, v);
    case kAttUpperCase: return SetInt(t->upperCase, v);
    case kAttPosInp: return SetPos(t->posInp, v);
    case kAttWidth: {
      // SetInt needs an int32_t to write to and width is an int16_t, so the value goes through a
      // local. The field is written only after the kind has been checked.
      int32_t w = 0;
      if (SetInt(w, v) == 0) return 0;
      t->width = static_cast<int16_t>(w);
      return 1;
    }
    default: return kPass;
  }
}

int GetTextEdit(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr) return 0;
  switch (a) {
    case kAttHeight: r = t->height; return 1;
    case kAttLength: r = t->length; return 1;
    case kAttUpperCase: r = t->upperCase; return 1;
    // Widened so that the result has the same kind the setter asks for. A value read here can be
    // passed back to SetTextEdit.
    case kAttWidth: r = static_cast<int32_t>(t->width); return 1;
    case kAttPosInp:
      if (t->posInp) r = *t->posInp;
      return 1;
    default: return kPass;
  }
}

// Each attribute number becomes one bit, so numbers must lie between 0 and 63. For example,
// IfAppState 20, IfFlag 21 and IfState 22 together give 0x700000.
constexpr uint64_t kVm = WxAttrMask({kAttValidate, kAttValidationMark});
// Shared by the radio box and the option menu. An attribute added here applies to both.
constexpr uint64_t kChoiceCommon =
    WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkHlp, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState, kAttIfFlag,
                kAttIfState, kAttJnlNewline, kAttLastAsDef, kAttLoop, kAttPosLab, kAttPrompt}) |
    kVm;

// The last mask lists the attributes SetToggle and GetToggle handle themselves, the one before it
// those of the common part. A new case in the setter or getter needs its bit in the last mask as
// well.
const WxItemClass kToggle{NewToggle,
                          CopyToggle,
                          SetToggle,
                          GetToggle,
                          WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkAcc, kAttCbkHlp, kAttCbkUpd, kAttDefault,
                                      kAttHelpKey, kAttIdent, kAttIfAppState, kAttIfFlag, kAttIfState, kAttInit,
                                      kAttJnlNewline, kAttPosLab, kAttPrompt, kAttUpdateList}) |
                              kVm,
                          WxAttrMask({kAttValue})};
const WxItemClass kRadioBox{NewRadioBox, CopyRadioBox,  SetRadioBox,
                            GetRadioBox, kChoiceCommon, WxAttrMask({kAttPosInp, kAttChoice, kAttValue})};
const WxItemClass kOptionMenu{NewOptionMenu, CopyOptionMenu, SetOptionMenu,
                              GetOptionMenu, kChoiceCommon,  WxAttrMask({kAttPosInp, kAttChoice, kAttValue})};
const WxItemClass kTextEdit{
    NewTextEdit,
    CopyTextEdit,
    SetTextEdit,
    GetTextEdit,
    WxAttrMask({kAttActTxt, kAttAppDef, kAttCbkHlp, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState, kAttIfFlag,
                kAttIfState, kAttInit, kAttJnlNewline, kAttLastAsDef, kAttPosLab, kAttPrompt}) |
        kVm,
    WxAttrMask({kAttHeight, kAttLength, kAttPosInp, kAttUpperCase, kAttWidth})};

// Looks the text up among the item's labels. If it is not there, the message is shown and the
// first active choice is taken instead. With no active choice either, the previous choice stays.
void ChooseFromText(WxMenuItem* item, WxMenuItem*& choice, const std::string& text, const char* boxName, int kind) {
  WxMenuItem* found = WxMenuItemFindLabel(item, text, true);
  if (found != nullptr) {
    choice = found;
    return;
  }
  const std::string* label = WxFirst(item->labels);
  uimsg::Put(text + " isn't a legal alternative in " + boxName + ": " + (label != nullptr ? *label : std::string()) +
             "\n");
  uimsg::Show(kind);
  if (WxMenuItem* first = WxMenuItemFirstActive(item)) choice = first;
}

void ChoiceItemToAi(WxMenuItem* item, WxMenuItem* choice, const char* error) {
  const std::string* key = Key(item);
  if (key == nullptr) return;
  if (choice == nullptr) {
    // No choice is stored as undefined rather than as an empty text, and ChoiceAiToItem turns
    // status 1 back into no choice.
    WxAiPutUndefined(*key);
    return;
  }
  if (WxAiPutTxt(*key, ChoiceLabel(choice)) != 0) WarnBySwitch(error);
}

// Status 0 brings a text to look up, 1 clears the choice, and any other status leaves the choice
// as it was after an optional warning.
void ChoiceAiToItem(WxMenuItem* item, WxMenuItem*& choice, const char* error, const char* boxName, int kind) {
  const std::string* key = Key(item);
  if (key == nullptr) return;
  int status = 0;
  std::optional<std::string> text = WxAiGetValAsText(*key, kWxText, status);
  if (status == 1) {
    choice = nullptr;
    return;
  }
  if (status != 0) {
    WarnBySwitch(error);
    return;
  }
  ChooseFromText(item, choice, text.value_or(std::string()), boxName, kind);
  // For an item with appDef set, the text read from the application also becomes its default,
  // replacing the whole list of defaults.
  if (item->appDef != 0) item->defaults = {text.value_or(std::string())};
}

}  // namespace

// The rows are constants that live as long as the program, so their addresses can be kept in the
// class cache. Null means the type belongs to another family.
const WxItemClass* WxChoiceFamilyClass(int32_t type) {
  switch (type) {
    case kWxToggleButton: return &kToggle;
    case kWxRadioBox: return &kRadioBox;
    case kWxOptionMenu: return &kOptionMenu;
    case kWxTextEdit: return &kTextEdit;
    default: return nullptr;
  }
}

int WxOnOffMatch(StrArg text) {
  const int on = StrAbbrevMatch("ON", text);
  const int off = StrAbbrevMatch("OFF", text);
  // A -1 from StrAbbrevMatch settles the answer before abbreviations are weighed. After that, a
  // text fitting both words is ambiguous, while "OF" can fit OFF alone and gives 0.
  if (on == -1) return 1;
  if (off == -1) return 0;
  if (on != 0 && off != 0) return -1;
  if (on != 0) return 1;
  if (off != 0) return 0;
  return -2;
}

WxMenuItem* ToggleBtnNew(WxMenuItem* parent) {
  auto* t = WxNewItem<WxToggleButton>(parent, kWxToggleButton);
  // WxNewItem has already set the type, linked the item under its parent and filled the window
  // slots. The transfer routines are entered last, as in the other constructors here.
  t->ops.itemToAi = ToggleBtnItemtoAi;
  t->ops.aiToItem = ToggleBtnAiToItem;
  return t;
}

WxMenuItem* RadioBoxNew(WxMenuItem* parent) {
  auto* b = WxNewItem<WxRadioBox>(parent, kWxRadioBox);
  b->ops.itemToAi = RadioBoxItemtoAi;
  b->ops.aiToItem = RadioBoxAiToItem;
  return b;
}

WxMenuItem* OptionMenuNew(WxMenuItem* parent) {
  auto* b = WxNewItem<WxOptionMenu>(parent, kWxOptionMenu);
  b->posLab = WxPoint{1.0f, 1.0f};
  b->ops.itemToAi = OptionMenuItemtoAi;
  b->ops.aiToItem = OptionMenuAiToItem;
  return b;
}

WxMenuItem* TextEditNew(WxMenuItem* parent) {
  auto* t = WxNewItem<WxTextEdit>(parent, kWxTextEdit);
  t->ops.itemToAi = TextEditItemtoAi;
  t->ops.aiToItem = TextEditAiToItem;
  return t;
}

// Gives 0 for an item of another type or a null item, so 0 does not prove that the item is a
// toggle.
int ToggleBtnGetValue(const WxMenuItem* item) {
  const auto* t = WxAs<WxToggleButton>(item);
  return t != nullptr && t->state != 0 ? 1 : 0;
}

void ToggleBtnItemtoAi(WxMenuItem* item) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr || Key(item) == nullptr) return;
  if (WxAiPutLog(*Key(item), t->state) != 0) WarnBySwitch("Error from ToggleBtnItemtoAi\n");
}

void ToggleBtnAiToItem(WxMenuItem* item) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr || Key(item) == nullptr) return;
  int32_t value = 0;
  const int status = WxAiGetLog(*Key(item), value);
  // Three outcomes: a negative status is an error, a positive one leaves the toggle as it is, and
  // 0 brings a value. Any nonzero value is reduced to 1.
  if (status < 0) {
    WarnBySwitch("Error from ToggleBtnAiToItem\n");
    return;
  }
  if (status != 0) return;
  t->state = value != 0 ? 1 : 0;
  if (item->appDef != 0) item->defaults = {t->state != 0 ? "ON" : "OFF"};
}

void RadioBoxItemtoAi(WxMenuItem* item) {
  auto* b = WxAs<WxRadioBox>(item);
  if (b == nullptr) return;
  // A missing choice is settled before it is stored: first the choice whose label equals the first
  // default, then the first active one. If both fail, ChoiceItemToAi stores an undefined value.
  // The choice found is kept in the item.
  if (b->choice == nullptr && WxFirst(item->defaults) != nullptr) {
    b->choice = WxMenuItemFindLabel(item, *WxFirst(item->defaults), true);
  }
  if (b->choice == nullptr) b->choice = WxMenuItemFirstActive(item);
  ChoiceItemToAi(item, b->choice, "Error from RadioBoxItemtoAi\n");
}

void RadioBoxAiToItem(WxMenuItem* item) {
  auto* b = WxAs<WxRadioBox>(item);
  if (b != nullptr) ChoiceAiToItem(item, b->choice, "Error from RadioBoxAiToItem\n", "RadioBox", 102);
}

void OptionMenuItemtoAi(WxMenuItem* item) {
  auto* b = WxAs<WxOptionMenu>(item);
  // Unlike the radio box, an unset option menu is not given a choice here, so the application sees
  // an undefined value.
  if (b != nullptr) ChoiceItemToAi(item, b->choice, "Error from OptionMenuItemtoAi\n");
}

void OptionMenuAiToItem(WxMenuItem* item) {
  auto* b = WxAs<WxOptionMenu>(item);
  if (b != nullptr) ChoiceAiToItem(item, b->choice, "Error from OptionMenuAiToItem\n", "OptionMenu", 101);
}

void TextEditItemtoAi(WxMenuItem* item) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr || Key(item) == nullptr) return;
  // A text without lines is stored as undefined, and TextEditAiToItem turns that back into no
  // lines. A single empty line is a text of its own and is stored as such.
  if (t->lines.empty()) {
    WxAiPutUndefined(*Key(item));
    return;
  }
  if (WxAiPutTvc(*Key(item), t->lines) != 0) {
    // This message does not go through WarnBySwitch, so it appears whatever xsPrint is.
    uimsg::Put("Error from TextEditItemtoAi\n");
    uimsg::Show(101);
  }
}

void TextEditAiToItem(WxMenuItem* item) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr || Key(item) == nullptr) return;
  // Read into a local first, so that a failed read leaves the item's lines untouched.
  StrVec lines;
  const int status = WxAiGetTvc(*Key(item), lines);
  if (status == 0) {
    t->lines = std::move(lines);
    return;
  }
  if (status == 1) {
    t->lines.clear();
    if (item->appDef != 0) item->defaults.clear();
    return;
  }
  uimsg::Put("Error from TextEditAiToItem\n");
  uimsg::Show(101);
}

// ---- TextEdit line mode ------------------------------------------------------------------------

namespace {

bool TextValueToken(const WxTtyToken& t) {
  return t.kind == kTokInteger || t.kind == kTokReal || t.kind == kTokQuoted || t.kind == kTokName ||
         t.kind == kTokWord;
}

// Closes the "(" sequence; the next single input replaces the first line.
void TextEditClose(WxTextEdit* t) {
  // The saved linesAtOpen need no clearing, since they are read only while closed is 0 and every
  // opening sets them anew.
  t->closed = 1;
  t->lineIndex = 0;
}

// Compares with >= because the lines can be replaced by a shorter text while lineIndex stays. It
// is also true for an empty text, where the index 0 has no line. A negative index is not caught
// here.
bool PastLastLine(const WxTextEdit* t) { return t->lineIndex >= static_cast<int32_t>(t->lines.size()); }

// Journals the lines between "(" and ")", each on a line of its own when
// breaks is set.
void JournalLines(WxMenuItem* item, const StrVec& lines, bool breaks) {
  // With breaks set, two lines give three line breaks: one before each line and one before ")". An
  // empty text gives "(", one break and ")".
  WxJnlStore(kJnlOpen, "(", item);
  for (const std::string& line : lines) {
    if (breaks) WxJnlStore(kJnlNewline, nullptr, item);
    WxJnlStore(kJnlValue, WxJnlQuote(line), item);
  }
  if (breaks) WxJnlStore(kJnlNewline, nullptr, item);
  WxJnlStore(kJnlClose, ")", item);
}

}  // namespace

// Takes one token. kOutNothing means the entry goes on, kOutAccepted that the item is finished,
// and kOutRejected that a message has been added and the lines are unchanged. token.raw is
// rewritten to the text that stands for the step in the journal, or reset when there is none.
int TextEditInput(WxMenuItem* item, WxTtyToken& token) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr) return kOutRejected;
  // A negative index would pass PastLastLine and then turn into a huge subscript in the conversion
  // to size_t.
  if (t->lineIndex < 0) t->lineIndex = 0;
  if (TextValueToken(token)) {
    // Numbers keep the form they were typed in.
    std::string value =
        token.kind == kTokInteger || token.kind == kTokReal ? token.raw.value_or("") : token.value.value_or("");
    // A line longer than the item's Length is refused, not cut: the line
    // stays as it was and the dialog asks for it again.
    if (t->length > 0 && value.size() > static_cast<std::size_t>(t->length)) {
      WxMsgAdd(WxTextTooLongMessage(item, value.size(), t->length));
      return kOutRejected;
    }
    if (t->upperCase != 0) {
      value = StrUpperDup(value).value_or(value);
      if (token.raw) token.raw = StrUpperDup(*token.raw);
    }
    // Typed lines overwrite the old ones from the top and then extend the text. With A, B, C
    // stored, "(" X Y gives X, Y, C and index 2. With only A stored, Y is appended.
    if (PastLastLine(t)) {
      t->lines.push_back(value);
      t->lineIndex = static_cast<int32_t>(t->lines.size()) - 1;
    } else {
      t->lines[static_cast<std::size_t>(t->lineIndex)] = value;
    }
    // Outside "(" one value completes the input. It replaces the first line alone, and further
    // lines stay.
    if (t->closed != 0) {
      t->lineIndex = 0;
      return kOutAccepted;
    }
    ++t->lineIndex;
    return kOutNothing;
  }
  switch (token.kind) {
    case kTokColon:
    case kTokSemicolon:
      // A colon or semicolon takes the default for the current place. With the lines A and B, four
      // of them in a row stand for "(", A, B and ")", which leaves the text as it was.
      if (t->closed != 0) {
        t->closed = 0;
        t->lineIndex = 0;
        t->linesAtOpen = t->lines;
        token.raw = "(";
        return kOutNothing;
      }
      if (PastLastLine(t)) {
        TextEditClose(t);
        token.raw = ")";
        return kOutAccepted;
      }
      token.raw = WxJnlQuote(t->lines[static_cast<std::size_t>(t->lineIndex)]);
      ++t->lineIndex;
      return kOutNothing;
    case kTokOpen:
      // A second "(" must not reach the code below: it would save the half-entered text over
      // linesAtOpen, and a later abort could no longer restore the original.
      if (t->closed == 0) {
        // Nothing changes, so nothing is journalled either.
        WxMsgAdd("Repeated use of text input start ignored: (\n");
        WxMsgShow(kWxMsgInfo, WxMsgParent());
        token.raw.reset();
        return kOutNothing;
      }
      t->closed = 0;
      t->linesAtOpen = t->lines;
      token.raw = "(";
      return kOutNothing;
    case kTokClose:
      if (t->closed == 0) {
        // Old lines beyond the last one entered are dropped: A, B, C overwritten as X, Y, C with
        // index 2 becomes X, Y. The test keeps resize from adding empty lines when the index is
        // past the end. "( )" alone empties the text.
        if (!PastLastLine(t)) t->lines.resize(static_cast<std::size_t>(t->lineIndex));
        TextEditClose(t);
        return kOutAccepted;
      }
      // No sequence is open: the lines stay. The journal gets them as
      // they are, so that reading it back gives the same text (an empty
      // "( )" would read back as an empty text).
      token.raw.reset();
      JournalLines(item, t->lines, false);
      return kOutAccepted;
    case kTokAbort:
    case kTokBack:
      // The withdrawn sequence leaves the lines as they were before it,
      // as its journal entries are dropped too.
      if (t->closed == 0) t->lines = t->linesAtOpen;
      TextEditClose(t);
      return kOutAccepted;
    default: WxMsgAdd(token.raw.value_or("") + " is not a proper text value\n"); return kOutRejected;
  }
}

// With the initial length of 132 this gives "<TEXT> not longer than 132 characters.". A length of
// 0 or less means no limit, as in TextEditInput, and leaves "<TEXT>.".
std::string TextEditPromptLine(const WxMenuItem* item) {
  const auto* t = WxAs<WxTextEdit>(item);
  std::string line = "<TEXT>";
  if (t != nullptr && t->length > 0) line += " not longer than " + std::to_string(t->length) + " characters";
  return line + ".";
}

void TextEditPrompt(WxMenuItem* item) { WxHelpLine(TextEditPromptLine(item)); }

void TextEditHelp(WxMenuItem* item, bool headers) {
  if (auto* t = WxAs<WxTextEdit>(item)) t->helpShown = 1;
  if (headers) WxHelpHeader(std::string("Text input"));
  WxHelpLine("A text must be enclosed in '' if it contains blank(s) or special");
  WxHelpLine("characters.");
  WxHelpLine("");
  WxHelpLine("If more than one line is input, the text input must be opened with");
  WxHelpLine("a left paranthesis: ( and closed with a right paranthesis: )");
  if (headers) WxHelpHeader(std::nullopt);
}

// Names what a colon or semicolon would enter next, so its cases must stay in step with those of
// TextEditInput: "(" when closed, ")" after the last line, otherwise the current line, quoted.
std::optional<std::string> TextEditDefaultText(WxMenuItem* item) {
  const auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr) return std::nullopt;
  if (t->closed != 0) return std::string("(");
  if (PastLastLine(t) || t->lineIndex < 0) return std::string(")");
  return WxJnlQuote(t->lines[static_cast<std::size_t>(t->lineIndex)]);
}

// Outside a sequence the list is "(" and the first line if there is one. Inside, it is the current
// line, if any, and ")". The line is quoted in journal form, as in TextEditDefaultText.
StrList TextEditAltList(WxMenuItem* item) {
  const auto* t = WxAs<WxTextEdit>(item);
  StrList list;
  if (t == nullptr) return list;
  if (t->closed != 0) list.push_back("(");
  if (t->lineIndex >= 0 && !PastLastLine(t)) {
    list.push_back(WxJnlQuote(t->lines[static_cast<std::size_t>(t->lineIndex)]));
  }
  if (t->closed == 0) list.push_back(")");
  return list;
}

// Writes the whole stored text, not just the lines entered last, with each line on a journal line
// of its own.
void TextEditJournal(WxMenuItem* item) {
  if (const auto* t = WxAs<WxTextEdit>(item)) JournalLines(item, t->lines, true);
}

}  // namespace korvel
