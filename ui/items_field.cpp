// Input fields and labels: value checks, check messages and the data-buffer
// transfers.
#include <cstdio>

#include "ui/debug.h"
#include "ui/interp.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Implements input fields and labels: their class rows, the check of typed text, the messages and
// help that explain the check, and the transfer of values to and from the data buffer.
// FieldTextToValue turns text into a result code, and FieldCheckValue takes that code and words it
// for the user, so the two must agree on the numbers. The Ai transfers are hung on an item when it
// is created and use its first ident as the buffer key. Lists of forbidden values are filled once
// per field, before the first check or help output.
constexpr int kPass = kWxPassToCommon;

// Relies on the numeric type codes lying together from kWxInteger to kWxDouble; a code inserted
// between them would count as numeric.
bool Numeric(int32_t fieldType) { return fieldType >= kWxInteger && fieldType <= kWxDouble; }

const std::string* FirstIdent(const WxMenuItem* item) { return WxFirst(item->ident); }

// Both the check and the help call this first, since they read list->values directly. The mark on
// the field makes later calls return at once, and ids without a define list are skipped.
void PrepareLists(WxInputField* f) {
  if (f->listCheckPrepared != 0) return;
  for (const std::string& id : f->notFromList) {
    if (WxDefineList* list = WxFindDefineList(id)) WxFillListOnce(list);
  }
  // Comes after the loop, so the flags are applied to lists that have been filled.
  WxListApplyFlags();
  f->listCheckPrepared = 1;
}

// Compares in the manner of the field type. For a kWxReal field "1.0" equals "1", because both are
// converted first, and text that does not convert matches nothing. Whole numbers and names go
// through the wildcard match with the input in first place; other types ignore case.
bool EqualsListValue(const WxInputField* f, const std::string& input, const std::string& value) {
  switch (f->fieldType) {
    case kWxInteger:
    case kWxName: return StrWildMatch(input, value, false);
    case kWxReal: {
      float a = 0.0f, b = 0.0f;
      return StrToFloat(input, a) && StrToFloat(value, b) && a == b;
    }
    case kWxDouble: {
      double a = 0.0, b = 0.0;
      return StrToDouble(input, a) && StrToDouble(value, b) && a == b;
    }
    default: return StrEqualNoCase(input, value);
  }
}

// ---- Class rows ----------------------------------------------------------------------------

WxMenuItem* NewField(WxMenuItem* parent, int32_t fieldType) { return FieldNew(parent, fieldType); }

// The copy gives up the top label while the rest of the record is kept.
WxMenuItem* CopyField(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxInputField>(item);
  c->topLabel.reset();
  return c;
}

int SetField(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return 0;
  switch (a) {
    case kAttBounds: {
      const auto* b = WxValueAs<WxBoundsChain>(v);
      // Bounds make sense for numbers only, so other field types refuse them, and GetField does
      // the same when they are read.
      if (b == nullptr || !Numeric(f->fieldType)) return 0;
      f->bounds.clear();
      // Just the first bounds of the chain are kept, which is all that the check, prompt and help
      // look at. An empty chain removes the bounds.
      if (!b->empty()) f->bounds.push_back(b->front());
      return 1;
    }
    case kAttLength:
    case kAttWidth: {
      const auto* n = WxValueAs<int32_t>(v);
      if (n == nullptr) return 0;
      if (a == kAttLength) f->length = *n;
      else f->width = static_cast<int16_t>(*n);
      return 1;
    }
    case kAttNotFromList: {
      const auto* l = WxValueAs<StrList>(v);
      if (l == nullptr) return 0;
      // Lists are appended, not replaced: setting {"A"} and then {"B"} leaves both. Their order
      // matters, because the position of a list is part of the code that FieldTextToValue returns.
      f->notFromList.insert(f->notFromList.end(), l->begin(), l->end());
      return 1;
    }
    case kAttPosInp: {
      const auto* p = WxValueAs<WxPoint>(v);
      if (p == nullptr) return 0;
      f->posInp = *p;
      return 1;
    }
    case kAttTopLabel:
    case kAttValue: {
      const auto* t = WxValueAs<std::string>(v);
      if (t == nullptr) return 0;
      (a == kAttTopLabel ? f->topLabel : f->value) = *t;
      return 1;
    }
    case kAttType:
      if (const auto* l = WxValueAs<StrList>(v)) {
        // The words are stored for GetField to hand back; fieldType stays as FieldNew set it.
        f->typeList = *l;
        return 1;
      }
      return std::holds_alternative<WxTypeCodes>(v) ? 1 : 0;
    case kAttUpperCase: {
      const auto* n = WxValueAs<int32_t>(v);
      if (n == nullptr) return 0;
      f->upperCase = *n;
      return 1;
    }
    default: return kPass;
  }
}

// Input position, top label and value may be unset. The answer is then still 1, with r left as the
// caller passed it.
int GetField(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return 0;
  switch (a) {
    case kAttBounds:
      if (!Numeric(f->fieldType)) return 0;
      r = f->bounds;
      return 1;
    case kAttLength: r = f->length; return 1;
    case kAttWidth: r = static_cast<int32_t>(f->width); return 1;
    case kAttNotFromList: r = f->notFromList; return 1;
    case kAttPosInp:
      if (f->posInp) r = *f->posInp;
      return 1;
    case kAttTopLabel:
      if (f->topLabel) r = *f->topLabel;
      return 1;
    case kAttValue:
      if (f->value) r = *f->value;
      return 1;
    case kAttType: r = f->typeList; return 1;
    case kAttUpperCase: r = f->upperCase; return 1;
    default: return kPass;
  }
}

WxMenuItem* NewLabel(WxMenuItem* parent, int32_t) { return LabelNew(parent); }
// The choice item belongs to the original label, so the copy starts without one.
WxMenuItem* CopyLabel(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxLabel>(item);
  c->choice = nullptr;
  return c;
}

int SetLabel(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* l = WxAs<WxLabel>(item);
  if (l == nullptr) return 0;
  // Calls the common setter directly and returns its result, because kAttLine stands in the
  // label's own mask and not in the common one.
  if (a == kAttLine) return WxMenuItemSetCommon(item, a, v);
  if (a == kAttChoice) {
    const auto* p = WxValueAs<WxMenuItem*>(v);
    if (p == nullptr) return 0;
    l->choice = *p;
    return 1;
  }
  return kPass;
}

int GetLabel(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* l = WxAs<WxLabel>(item);
  if (l == nullptr) return 0;
  if (a == kAttLine) return WxMenuItemGetCommon(item, a, r);
  if (a == kAttChoice) {
    r = l->choice;
    return 1;
  }
  return kPass;
}

constexpr uint64_t kVm = WxAttrMask({kAttValidate, kAttValidationMark});

// The second mask names the attributes that SetField handles itself, and it has to be kept in step
// with that switch.
const WxItemClass kField{
    NewField,
    CopyField,
    SetField,
    GetField,
    WxAttrMask({kAttActTxt,     kAttAppDef,    kAttCbkAcc, kAttCbkEch,     kAttCbkHlp, kAttCbkPck,  kAttCbkUpd,
                kAttDefault,    kAttHelpKey,   kAttIdent,  kAttIfAppState, kAttIfFlag, kAttIfState, kAttInit,
                kAttJnlNewline, kAttLastAsDef, kAttPosLab, kAttPrompt,     kAttSelect, kAttTip,     kAttUpdateList}) |
        kVm,
    WxAttrMask({kAttBounds, kAttLength, kAttNotFromList, kAttPosInp, kAttTopLabel, kAttType, kAttUpperCase, kAttValue,
                kAttWidth})};
const WxItemClass kLabel{
    NewLabel,
    CopyLabel,
    SetLabel,
    GetLabel,
    WxAttrMask({kAttActTxt, kAttAppDef, kAttBitmap, kAttCbkHlp, kAttDefault, kAttHelpKey, kAttIdent, kAttIfAppState,
                kAttIfFlag, kAttIfState, kAttJnlNewline, kAttLastAsDef, kAttPosLab, kAttSelect}) |
        kVm,
    WxAttrMask({kAttLine, kAttChoice})};

void Warn(const char* text) {
  uimsg::Put(text);
  uimsg::Show(101);
}

// For failures that matter only when debugging; silent unless xsPrint is at least 1. The label
// transfers use it, while the field transfers warn in any case.
void WarnBySwitch(const char* text) {
  if (WxDebug().xsPrint >= 1) Warn(text);
}

}  // namespace

// Each word carries its own full stop and newline, because it ends the "is not a" sentence in
// FieldCheckValue.
const char* WxFieldTypeWord(int32_t fieldType) {
  switch (fieldType) {
    case kWxInteger: return "whole number.\n";
    case kWxReal:
    case kWxDouble: return "numerical value.\n";
    case kWxName: return "name.\n";
    case kWxFilename: return "file name.\n";
    case kWxDirname: return "directory name.\n";
    default: return "text.\n";
  }
}

const WxItemClass* WxFieldFamilyClass(int32_t type) {
  if (type == kWxInputField) return &kField;
  if (type == kWxLabel) return &kLabel;
  return nullptr;
}

WxMenuItem* FieldNew(WxMenuItem* parent, int32_t fieldType) {
  auto* f = WxNewItem<WxInputField>(parent, kWxInputField);
  // A code outside the known range becomes kWxText, so the switches on fieldType never see a code
  // outside it from here.
  f->fieldType = (fieldType >= kWxInteger && fieldType <= kWxText) ? fieldType : kWxText;
  f->ops.itemToAi = FieldItemtoAi;
  f->ops.aiToItem = FieldAiToItem;
  return f;
}

WxMenuItem* LabelNew(WxMenuItem* parent) {
  auto* l = WxNewItem<WxLabel>(parent, kWxLabel);
  l->ops.itemToAi = LabelItemtoAi;
  l->ops.aiToItem = LabelAiToItem;
  return l;
}

// Returns 1 for acceptable text, 0 for text that is not of the field's type, -3 for too long, -9
// for a missing text, and -100 - k if the value is found in the k-th notFromList entry. Codes from
// the numeric checks are passed on unchanged; FieldCheckValue reads -1 as too small and -2 as too
// large.
int FieldTextToValue(WxMenuItem* item, StrArg text) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return 0;
  PrepareLists(f);
  const WxBounds* bounds = f->bounds.empty() ? nullptr : &f->bounds.front();
  // A text of exactly the allowed length passes: with length 8, eight characters are accepted and
  // nine give -3.
  const auto tooLong = [&] { return static_cast<int32_t>(text.size()) > f->length; };
  int code = 1;
  switch (f->fieldType) {
    case kWxInteger: code = WxIntegerCheck(text, bounds); break;
    case kWxReal: code = WxRealCheck(text, bounds); break;
    case kWxDouble: code = WxDoubleCheck(text, bounds); break;
    case kWxName:
      // A pattern is checked against the lists only; it is no name itself.
      code = tooLong() ? -3 : (StrHasWildcard(text) || WxNameCheck(text) != 0) ? 1 : 0;
      break;
    case kWxFilename:
    case kWxDirname: code = tooLong() ? -3 : 1; break;
    default: code = !text ? -9 : tooLong() ? -3 : 1; break;
  }
  // The lists are searched only for text that passed the type check, so a type or length error
  // takes precedence over a match.
  if (code != 1) return code;
  const std::string input(text.view());
  int k = 0;
  for (const std::string& id : f->notFromList) {
    // Counted before the test for a missing list, so k remains the position in notFromList even
    // when some ids have no list.
    ++k;
    const WxDefineList* list = WxFindDefineList(id);
    if (list == nullptr) continue;
    for (const std::string& value : list->values) {
      // A match in the second list gives -102, from which FieldCheckValue recovers the 2.
      if (EqualsListValue(f, input, value)) return -100 - k;
    }
  }
  // A name pattern was let through above so that the lists could be tried. "AB*" gives -101 if the
  // first list holds a match such as "ABC"; with no match it ends here as 0, not as an accepted
  // name.
  if (f->fieldType == kWxName && StrHasWildcard(text)) return 0;
  return 1;
}

std::string FieldPromptLine(const WxMenuItem* item) {
  const auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return std::string();
  const std::string n = std::to_string(f->length);
  std::string line;
  switch (f->fieldType) {
    case kWxInteger: line = "<WHOLE NUMBER>"; break;
    case kWxReal:
    case kWxDouble: line = "<NUMERICAL VALUE>"; break;
    case kWxName: line = "<NAME> not longer than " + n + " characters"; break;
    case kWxFilename: line = "<FILE NAME> not longer than " + n + " characters"; break;
    case kWxDirname: line = "<DIRECTORY NAME> not longer than " + n + " characters"; break;
    default: line = "<TEXT> not longer than " + n + " characters"; break;
  }
  if (!f->bounds.empty()) line += WxBoundsText(f->bounds.front());
  line += ".";
  // The field's tip says what the value means and its unit.
  if (item->tip && !StrIsBlank(*item->tip)) line += "\n     " + *item->tip;
  return line;
}

// Explains a code from FieldTextToValue. The text is both input and output: for -3 it is cut to
// the field length, so the caller goes on with the shortened value.
void FieldCheckValue(WxMenuItem* item, std::string& text, int code) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return;
  // Text fields report truncation only; their other codes pass without a message.
  if (f->fieldType == kWxText && code != -3) return;
  const std::string* label = WxFirst(item->labels);
  // Tested before the code is looked at, so blank input is called missing instead of being named
  // as a wrong number or name.
  if (StrIsBlank(text)) {
    uimsg::Put(label != nullptr ? "No input to: " + *label + ".\n" : "No input. " + FieldPromptLine(item));
    return;
  }
  std::string m = label != nullptr ? *label + ": " : std::string();
  if (code == -3) {
    m += text + " has been truncated to ";
    // Must follow the line that quotes the full text and precede the one that quotes the rest.
    // With length 4, "ABCDEF" is reported as truncated to "ABCD". The lower limit of 0 keeps a
    // negative length from turning into a huge size.
    if (static_cast<int32_t>(text.size()) > f->length) text.resize(static_cast<std::size_t>(std::max(f->length, 0)));
    m += text + " (" + std::to_string(f->length) + " characters)\n";
  } else if (code == -1 || code == -2) {
    m += text + (code == -2 ? " is too large." : " is too small.") + " It must be";
    if (!f->bounds.empty()) m += WxBoundsText(f->bounds.front());
    m += ".\n";
  } else if (code == 0) {
    m += text + " is not a " + WxFieldTypeWord(f->fieldType);
  } else if (code <= -101) {
    m += text + " matches ";
    if (f->fieldType == kWxName) m += "the name of ";
    std::string listLabel;
    // Undoes the coding of the check: -102 gives k = 2, and the loop stops counting at the second
    // id. Without a labelled list the name in the message stays empty.
    const int k = -100 - code;
    int i = 0;
    for (const std::string& id : f->notFromList) {
      if (++i != k) continue;
      if (const WxDefineList* list = WxFindDefineList(id); list != nullptr && WxFirst(list->labels) != nullptr) {
        listLabel = *WxFirst(list->labels);
      }
    }
    m += "an existing " + listLabel + ".\n";
  } else {
    // A code with no wording, including 1 for accepted text, drops the started message and prints
    // nothing.
    return;
  }
  uimsg::Put(m);
}

// Only builds the message; showing it is left to the caller. The prefix is the first label, or the
// first ident if the label is missing or blank, or nothing if neither helps. A negative length is
// shown as 0.
std::string WxTextTooLongMessage(const WxMenuItem* item, std::size_t size, int32_t length) {
  const std::string* name = WxFirst(item->labels);
  if (name == nullptr || StrIsBlank(*name)) name = WxFirst(item->ident);
  std::string m = name != nullptr && !StrIsBlank(*name) ? *name + ": " : std::string();
  m += "Specified text is too long (" + std::to_string(size) + " characters).\nIt must not be longer than " +
       std::to_string(std::max(length, 0)) + " characters.\n";
  return m;
}

// An unset value is stored as undefined rather than skipped, so the buffer does not go on offering
// an older one.
void FieldItemtoAi(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return;
  const std::string* key = FirstIdent(item);
  if (key == nullptr) {
    Warn("Error from FieldItemtoAi\n");
    return;
  }
  if (!f->value) {
    WxAiPutUndefined(*key);
    return;
  }
  const int status = WxAiPutValFromText(*key, f->fieldType, *f->value);
  if (status == 0) return;
  // After a failed store the key is made undefined, so readers do not take what it held before for
  // the current value. The user is then told which value was lost, by label or else by key.
  WxAiPutUndefined(*key);
  Warn("Error from FieldItemtoAi\n");
  const std::string* label = WxFirst(item->labels);
  WxTtyValueNotStored("The value " + *f->value + " of " + (label != nullptr ? *label : *key) + " cannot be stored.\n");
}

// Status 1 is treated as "no value" and clears the field; other nonzero codes give a warning and
// leave the field's old value in place.
void FieldAiToItem(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return;
  const std::string* key = FirstIdent(item);
  if (key == nullptr) return;
  int status = 0;
  std::optional<std::string> text = WxAiGetValAsText(*key, f->fieldType, status);
  if (status == 1) {
    f->value.reset();
    if (item->appDef != 0) item->defaults.clear();
    return;
  }
  if (status != 0) {
    Warn("Error from FieldAiToItem\n");
    return;
  }
  std::string value = text.value_or(std::string());
  // Types with codes up to kWxName lose surrounding blanks. The rest keep them, as blanks can be
  // part of a text.
  if (f->fieldType <= kWxName) value = StrTrim(value).value_or(std::string());
  if (f->upperCase != 0) value = StrUpperDup(value).value_or(value);
  f->value = value;
  // With appDef set, the buffer value replaces the whole list of defaults, just as an undefined
  // one empties it above.
  if (item->appDef != 0) item->defaults = {value};
}

// Works on members common to all items, so it needs no cast. A label without an ident takes no
// part in the transfer and gives no warning, unlike a field.
void LabelItemtoAi(WxMenuItem* item) {
  const std::string* key = FirstIdent(item);
  if (key == nullptr) return;
  const std::string* label = WxFirst(item->labels);
  if (label == nullptr) {
    WxAiPutUndefined(*key);
    return;
  }
  if (WxAiPutValFromText(*key, kWxText, *label) != 0) WarnBySwitch("Error from LabelItemtoAi\n");
}

void LabelAiToItem(WxMenuItem* item) {
  const std::string* key = FirstIdent(item);
  if (key == nullptr) return;
  int status = 0;
  std::optional<std::string> text = WxAiGetValAsText(*key, kWxText, status);
  if (status == 1) {
    // A single blank instead of an empty list, so the item still has a first label.
    item->labels = {" "};
    return;
  }
  if (status != 0) {
    WarnBySwitch("Error from LabelAiToItem\n");
    return;
  }
  if (item->appDef != 0) item->labels = {text.value_or(std::string())};
}

}  // namespace korvel

#include "ui/channel.h"
#include "ui/help.h"

namespace korvel {
namespace {

// Prints the field's bounds, then the limit of the number type for a side that has no bound,
// marked by an operator of 0. A field with just a lower bound thus gets the bounds line and the
// "largest" line. If whole is set, low and high must fit an int, since they are cast to one.
void HelpBounds(const WxInputField* f, const char* smallest, const char* largest, double low, double high, bool whole) {
  const WxBounds* b = f->bounds.empty() ? nullptr : &f->bounds.front();
  if (b != nullptr) WxHelpLine("The number must be" + WxBoundsText(*b) + ".");
  // Room for the fixed wording and a number; snprintf cuts instead of overrunning. %g keeps six
  // digits, so the single precision limit appears as 3.40282e+38.
  char text[128];
  if (b == nullptr || b->lowerOp == 0) {
    if (whole) std::snprintf(text, sizeof text, "%s%d", smallest, static_cast<int>(low));
    else std::snprintf(text, sizeof text, "%s%g", smallest, low);
    WxHelpLine(text);
  }
  if (b == nullptr || b->upperOp == 0) {
    if (whole) std::snprintf(text, sizeof text, "%s%d", largest, static_cast<int>(high));
    else std::snprintf(text, sizeof text, "%s%g", largest, high);
    WxHelpLine(text);
  }
}

}  // namespace

// header and closing switch the title and the final closing call separately, so the caller can
// place this text inside a larger help output.
void FieldTtyHelp(bool header, bool closing, WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return;
  PrepareLists(f);
  WxMsgAdd("\n");
  const auto title = [&](const char* text) {
    if (header) WxHelpHeader(std::string(text));
  };
  switch (f->fieldType) {
    case kWxInteger:
      title("Input of a whole number");
      WxHelpLine("A whole number can be entered in any format, as long as it transforms");
      WxHelpLine("to a whole number. Programming expressions can also be used.");
      WxHelpLine("Examples:    1000    1.0    2.1e3    $ 2.0**15 $\n");
      HelpBounds(f, "The smallest acceptable whole number is: ", "The largest acceptable whole number is:   ",
                 -2147483647.0, 2147483647.0, true);
      break;
    case kWxReal:
    case kWxDouble: {
      const bool single = f->fieldType == kWxReal;
      title(single ? "Single precision numerical input" : "Double precision numerical input");
      WxHelpLine(single ? "A single precision numerical value can be entered in free format."
                        : "A double precision numerical value can be entered in free format.");
      WxHelpLine("Programming expressions can also be used.");
      WxHelpLine("Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n");
      if (single) {
        HelpBounds(f, "The smallest acceptable single precision value is: ",
                   "The largest acceptable single precision value is:   ", -3.4028234663852886e38,
                   3.4028234663852886e38, false);
      } else {
        HelpBounds(f, "The smallest acceptable double precision value is: ",
                   "The largest acceptable double precision value is:   ", -1.7976931348623157e308,
                   1.7976931348623157e308, false);
      }
      break;
    }
    case kWxName:
      title("Input of a name");
      WxHelpLine("A name must start with a letter or digit (a-zA-Z0-9) and other");
      WxHelpLine("characters must be letters (a-zA-Z), underscores (_), hyphens (-)");
      WxHelpLine("or digits (0-9).");
      break;
    case kWxFilename:
    case kWxDirname:
      title(f->fieldType == kWxFilename ? "Input of a file name" : "Input of a directory name");
      WxHelpLine("A file name cannot contain any embedded blank space or tab character");
      break;
    default:
      title("Text input");
      WxHelpLine("A text must be enclosed in '' if it contains blank(s) or special");
      WxHelpLine("characters.");
      break;
  }
  // Delays the heading until a list with values turns up. If all lists are missing or empty,
  // nothing about forbidden values is printed.
  bool first = true;
  for (const std::string& id : f->notFromList) {
    const WxDefineList* list = WxFindDefineList(id);
    if (list == nullptr || list->values.empty()) continue;
    if (first) {
      WxHelpLine(" ");
      WxHelpLine("It cannot be any of:");
      first = false;
    }
    WxMsgColumns(StrList(list->values.begin(), list->values.end()));
  }
  if (closing) WxHelpHeader(std::nullopt);
}

}  // namespace korvel
