// Values by Ident in the interface buffer "Wendix".
#include "ui/aivalue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/install.h"
#include "ui/checks.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// The key of a mark kept beside IDENT's value, made in room of its own when
// it fits there (the marks are looked at for every field a list shows), and
// given to the buffer's routines as a text.
class MarkKey {
 public:
  // Joins prefix and ident without a heap allocation while both fit in the 96 characters of room_.
  // The prefix "WxUndefined_" has 12 characters, so idents of up to 84 stay in room_ and longer
  // ones go to spill_; key_ views whichever was filled.
  MarkKey(std::string_view prefix, StrArg ident) {
    const std::string_view name = ident.view();
    if (prefix.size() + name.size() <= room_.size()) {
      std::copy(prefix.begin(), prefix.end(), room_.begin());
      std::copy(name.begin(), name.end(), room_.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
      key_ = std::string_view(room_.data(), prefix.size() + name.size());
    } else {
      spill_.reserve(prefix.size() + name.size());
      spill_.append(prefix).append(name);
      key_ = spill_;
    }
  }
  // key_ points into this object's own room_ or spill_, so a copy would view the storage of its
  // source. UndefinedKey and ValidateKey can still return by value because the result is
  // constructed directly in the caller's place.
  MarkKey(const MarkKey&) = delete;
  MarkKey& operator=(const MarkKey&) = delete;
  // The text lives only as long as the MarkKey. A temporary passed straight to a buffer routine
  // lasts until that call is over; a StrArg kept beyond the statement would dangle.
  operator StrArg() const { return StrArg(key_); }  // NOLINT: used as the text it holds

 private:
  // Left uninitialised on purpose of speed alone: key_ covers just the characters written, and its
  // length, not a closing zero, marks the end.
  std::array<char, 96> room_;
  std::string spill_;
  std::string_view key_;
};
MarkKey UndefinedKey(StrArg ident) { return MarkKey("WxUndefined_", ident); }
MarkKey ValidateKey(StrArg ident) { return MarkKey("WxValidate_", ident); }

// Text with leading and trailing white space stripped; empty when nothing is left.
std::string Stripped(const std::string& text) { return StrTrim(text).value_or(std::string()); }

void IllegalFieldType(const char* routine, int32_t fieldType, StrArg ident) {
  uimsg::Put(std::string(routine) + " called with illegal fieldtype: " + std::to_string(fieldType) + " and Ident " +
             (ident ? std::string(ident.view()) : std::string("NULL")));
  uimsg::Show(2);
}

// Adds name to the list under addKey and takes it out of the list under
// removeKey (names compared ignoring case).
void MoveName(const char* addKey, const char* removeKey, StrArg name) {
  // A null or blank name changes neither list.
  if (!name || StrIsBlank(name)) return;
  StrVec list;
  if (WxAiIsPresent(addKey) != 0) {
    if (WxAiGetTvc(addKey, list) != 0) return;
    // A name already on the list ends the call here, so it is never listed twice and the other
    // list is not looked at.
    if (StrVecFindNoCase(name, list) >= 0) return;
  }
  list.emplace_back(name.view());
  WxAiClearUndefined(addKey);
  WxAiPutTvc(addKey, list);
  if (WxAiIsPresent(removeKey) == 0) return;
  StrVec other;
  if (WxAiGetTvc(removeKey, other) != 0) return;
  const int at = StrVecFindNoCase(name, other);
  if (at < 0) return;
  other.erase(other.begin() + at);
  // The shortened list is written back even when the name was its only entry; the key itself is
  // not deleted.
  WxAiPutTvc(removeKey, other);
}

// Date of 11 characters, a blank and the time of 8 characters.
std::string AccessTime() {
  Chars<11> date;
  Chars<8> time;
  DATTXT(date);
  TIMTXT(time);
  return std::string(date.view()) + " " + std::string(time.view());
}

// A text of nothing but padding becomes the undefined mark, so the field stays known but without
// value instead of holding blanks.
void PutTextOrUndefined(const char* key, std::string_view padded) {
  if (PaddedLength(padded) == 0) {
    WxAiPutUndefined(key);
    return;
  }
  WxAiPutTxt(key, PadToStr(padded));
}

}  // namespace

// The case flag is set only when the buffer has just been created. A buffer that exists keeps the
// flag it has, which is why WxAiAnyPresent looks at the flag before comparing keys itself.
void WxAiSelect() {
  BfBuffer* found = BfFindConstantBuffer(kWxInterfaceBuffer);
  if (found == nullptr) {
    BfSelectBuffer(kWxInterfaceBuffer);
    BfSetCaseSensitive(1);
    return;
  }
  BfMakeCurrent(found);
}

void WxAiBegin() {
  uimsg::StatusClear();
  WxAiSelect();
}

// Code and severity are both read before StatusUse disposes of the pending message. Code -1 (key
// not found) becomes 1, the codes -2 to -5 and -99 pass unchanged, and any other nonzero code
// becomes -90.
int WxAiStatus() {
  const int c = uimsg::StatusCode();
  const int s = uimsg::StatusSeverity();
  int result = -90;
  if (c == 0) result = 0;
  else if (c == -1) result = 1;
  else if (c == -2 || c == -3 || c == -4 || c == -5 || c == -99) result = c;
  const int d = WxDebug().xsPrint;
  bool issue = false;
  // With a severity set, the message is issued unless the severity is 1 and the print switch is
  // below 1. A missing key, or a status without severity, is issued only from switch 2 on, so
  // ordinary lookups of absent idents stay quiet.
  if (c != -1 && s != 0) issue = !(s == 1 && d < 1);
  else issue = d >= 2;
  uimsg::StatusUse(issue ? 9 : -1);
  return result;
}

// An ident with only its undefined mark counts as present. The status is not cleared here, unlike
// in the operations that start with WxAiBegin, so a status still pending survives the question.
int WxAiIsPresent(StrArg ident) {
  WxAiSelect();
  if (!ident) return 0;
  if (BfGetNval(ident) > 0) return 1;
  return BfFindEntry(UndefinedKey(ident)) != nullptr ? 1 : 0;
}

int WxAiDelete(StrArg ident) {
  WxAiBegin();
  if (ident) {
    BfDeleteKey(ident);
    // The undefined mark goes with the value, otherwise WxAiIsPresent would still answer 1. The
    // validation mark is left in place.
    BfDeleteKey(UndefinedKey(ident));
  }
  return WxAiStatus();
}

void WxAiDeleteAll(std::span<const char* const> idents) {
  // A delete sets no status: each one's WxAiStatus would empty the pending
  // message and clear the status again, which once does as well. A print
  // switch of 2 or more issues the message at each one: delete one by one.
  if (WxDebug().xsPrint >= 2) {
    for (const char* ident : idents) WxAiDelete(ident);
    return;
  }
  // Nothing to delete leaves the message status untouched as well.
  if (idents.empty()) return;
  WxAiBegin();
  BfDeleteKeysAndMarks(idents, "WxUndefined_");
  WxAiStatus();
}

bool WxAiAnyPresent(std::span<const char* const> idents) {
  WxAiSelect();
  const BfBuffer* buffer = BfCurrentBuffer();
  // Only a buffer that compares keys exactly is looked at in one pass.
  if (buffer == nullptr || buffer->caseFlag != 1) return true;
  constexpr std::string_view kMark = "WxUndefined_";
  // The idents measured once, not at every entry they are compared with.
  std::vector<std::string_view> views;
  views.reserve(idents.size());
  for (const char* ident : idents) {
    if (ident != nullptr) views.emplace_back(ident);
  }
  for (const BfEntry& entry : buffer->entries) {
    const std::string_view key = entry.key;
    const bool isMark = key.size() >= kMark.size() && key.substr(0, kMark.size()) == kMark;
    const std::string_view name = isMark ? key.substr(kMark.size()) : key;
    for (const std::string_view ident : views) {
      // The entry "WxUndefined_OpenDialog" matches the ident "OpenDialog" through its name part.
      // The whole key is compared too, since an ident may itself begin with the prefix.
      if (key == ident || (isMark && name == ident)) return true;
    }
  }
  return false;
}

std::optional<std::string> WxAiGetType(StrArg ident) {
  WxAiSelect();
  if (!ident) return std::nullopt;
  // A stored value decides the type even if an undefined mark exists beside it; "UND" is the
  // answer only when no value has a type to give.
  std::optional<std::string> type = BfGetTypeName(ident);
  if (type) return type;
  if (BfFindEntry(UndefinedKey(ident)) != nullptr) return std::string("UND");
  return std::nullopt;
}

bool WxAiHoldsInt(StrArg ident) {
  WxAiSelect();
  if (!ident) return false;
  const BfEntry* entry = BfFindEntry(ident);
  return entry != nullptr && entry->type == kBfInt;
}

void WxAiPutUndefined(StrArg ident) {
  WxAiBegin();
  if (!ident) return;
  // The mark's existence is what counts, its 0 is not read by the functions here. Deleting the
  // value afterwards makes WxAiGetType answer "UND" instead of the old type, while WxAiIsPresent
  // stays 1.
  BfPutInt(UndefinedKey(ident), 0);
  BfDeleteKey(ident);
  WxAiStatus();
}

// Selects without clearing the status, so the Put functions can call it between their WxAiBegin
// and WxAiStatus.
void WxAiClearUndefined(StrArg ident) {
  WxAiSelect();
  if (ident) BfDeleteKey(UndefinedKey(ident));
}

void WxAiPutValidate(StrArg ident, int32_t value) {
  WxAiBegin();
  if (!ident) return;
  BfPutInt(ValidateKey(ident), value);
  WxAiStatus();
}

int32_t WxAiGetValidate(StrArg ident) {
  WxAiSelect();
  if (!ident) return 0;
  const BfEntry* mark = BfFindEntry(ValidateKey(ident));
  // A mark counts only as an INT entry holding a value. Without one, a present ident gives -1, the
  // value WxValidateGet accepts, so an item the application never marked is not refused; an
  // undefined ident is present in this sense too.
  if (mark != nullptr && mark->type == kBfInt && mark->count > 0) return mark->ival;
  return WxAiIsPresent(ident) != 0 ? -1 : 0;
}

// ---- Typed access -------------------------------------------------------------

int WxAiGetInt(StrArg ident, int32_t& value) {
  WxAiBegin();
  // The caller's variable is overwritten whatever the status, here and in the other scalar reads,
  // so a default set before the call does not survive a failed one.
  value = BfGetInt(ident);
  return WxAiStatus();
}

int WxAiPutInt(StrArg ident, int32_t value) {
  WxAiBegin();
  // Every typed Put removes the undefined mark before storing, so that an ident does not carry a
  // value and the mark together.
  WxAiClearUndefined(ident);
  BfPutInt(ident, value);
  return WxAiStatus();
}

int WxAiGetLog(StrArg ident, int32_t& value) {
  const int status = WxAiGetInt(ident, value);
  // Logicals are kept as INT, and any nonzero value reads as 1: a stored 5 gives 1. The value is
  // normalised even when the read failed, so the status has to be checked first.
  value = value != 0 ? 1 : 0;
  return status;
}

int WxAiPutLog(StrArg ident, int32_t value) { return WxAiPutInt(ident, value != 0 ? 1 : 0); }

int WxAiGetRea(StrArg ident, float& value) {
  WxAiBegin();
  value = BfGetRea(ident);
  return WxAiStatus();
}

int WxAiPutRea(StrArg ident, float value) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutRea(ident, value);
  return WxAiStatus();
}

int WxAiGetDbl(StrArg ident, double& value) {
  WxAiBegin();
  value = BfGetDbl(ident);
  return WxAiStatus();
}

int WxAiPutDbl(StrArg ident, double value) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutDbl(ident, value);
  return WxAiStatus();
}

int WxAiGetTxt(StrArg ident, std::optional<std::string>& value) {
  WxAiBegin();
  value = BfGetTxt(ident);
  return WxAiStatus();
}

int WxAiPutTxt(StrArg ident, StrArg value) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutTxt(ident, value);
  return WxAiStatus();
}

int WxAiGetIvc(StrArg ident, std::vector<int32_t>& values) {
  WxAiBegin();
  BfGetIvc(ident, 0, 0, values);
  return WxAiStatus();
}

int WxAiPutIvc(StrArg ident, std::span<const int32_t> values) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutIvc(ident, values);
  return WxAiStatus();
}

int WxAiGetRvc(StrArg ident, std::vector<float>& values) {
  WxAiBegin();
  BfGetRvc(ident, 0, 0, values);
  return WxAiStatus();
}

int WxAiPutRvc(StrArg ident, std::span<const float> values) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutRvc(ident, values);
  return WxAiStatus();
}

int WxAiGetDvc(StrArg ident, std::vector<double>& values) {
  WxAiBegin();
  BfGetDvc(ident, 0, 0, values);
  return WxAiStatus();
}

int WxAiPutDvc(StrArg ident, std::span<const double> values) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutDvc(ident, values);
  return WxAiStatus();
}

int WxAiGetTvc(StrArg ident, StrVec& values) {
  WxAiBegin();
  BfGetTvc(ident, 0, 0, values);
  return WxAiStatus();
}

int WxAiPutTvc(StrArg ident, std::span<const std::string> values) {
  WxAiBegin();
  WxAiClearUndefined(ident);
  BfPutTvc(ident, values);
  return WxAiStatus();
}

// ---- Text conversions ---------------------------------------------------------

std::optional<std::string> WxAiGetValAsText(StrArg ident, int32_t fieldType, int& status) {
  // Numbers and plain texts yield a text only with status 0. Each branch reads with the type that
  // belongs to the field type, so a value stored as another type shows up in the status.
  switch (fieldType) {
    case kWxInteger: {
      int32_t value = 0;
      status = WxAiGetInt(ident, value);
      if (status != 0) return std::nullopt;
      return StrFromInt(value);
    }
    case kWxReal: {
      float value = 0.0f;
      status = WxAiGetRea(ident, value);
      if (status != 0) return std::nullopt;
      return StrFromFloat(value);
    }
    case kWxDouble: {
      double value = 0.0;
      status = WxAiGetDbl(ident, value);
      if (status != 0) return std::nullopt;
      return StrFromDouble(value);
    }
    case kWxText: {
      std::optional<std::string> text;
      status = WxAiGetTxt(ident, text);
      if (status != 0) return std::nullopt;
      return text;
    }
    case kWxName:
    case kWxFilename:
    case kWxDirname: {
      std::optional<std::string> text;
      status = WxAiGetTxt(ident, text);
      if (status != 0) return std::nullopt;
      std::string value = Stripped(text.value_or(std::string()));
      if (fieldType == kWxName) {
        // A name that fails the check is still returned, with status -11, so the caller can show
        // what was refused. An empty name is not checked and keeps status 0.
        if (!value.empty() && WxNameCheck(value) == 0) status = -11;
        return value;
      }
      // An empty file or directory name comes back as one blank, not as an empty text.
      if (value.empty()) value = " ";
      return value;
    }
    default:
      status = -7;
      IllegalFieldType("WxAiGetValAsText", fieldType, ident);
      return std::nullopt;
  }
}

StrVec WxAiGetVecAsText(StrArg ident, int32_t fieldType, int& status) {
  StrVec texts;
  if (!ident) {
    status = -10;
    return texts;
  }
  switch (fieldType) {
    case kWxInteger: {
      std::vector<int32_t> values;
      status = WxAiGetIvc(ident, values);
      // Values are converted whatever the status, so the part of a vector that was read is still
      // returned along with the status that reports the cut.
      for (int32_t v : values) texts.push_back(StrFromInt(v));
      break;
    }
    case kWxReal: {
      std::vector<float> values;
      status = WxAiGetRvc(ident, values);
      for (float v : values) texts.push_back(StrFromFloat(v));
      break;
    }
    case kWxDouble: {
      std::vector<double> values;
      status = WxAiGetDvc(ident, values);
      for (double v : values) texts.push_back(StrFromDouble(v));
      break;
    }
    case kWxName:
    case kWxFilename:
    case kWxDirname:
      status = WxAiGetTvc(ident, texts);
      // Blank entries become empty but keep their place, so positions still agree with the stored
      // vector. Names are not checked here, unlike in WxAiGetValAsText.
      for (std::string& t : texts) t = Stripped(t);
      break;
    case kWxText: status = WxAiGetTvc(ident, texts); break;
    default:
      status = -7;
      IllegalFieldType("WxAiGetVecAsText", fieldType, ident);
      break;
  }
  // Only running out of memory discards the texts already gathered.
  if (status == -99) texts.clear();
  return texts;
}

// The text is converted before the buffer is touched, so a refusal with -11 leaves the old value
// and its marks as they were. Unlike the reading functions, an illegal field type is answered with
// -7 and no message.
int WxAiPutValFromText(StrArg ident, int32_t fieldType, StrArg text) {
  if (!ident || !text) return -10;
  switch (fieldType) {
    case kWxInteger: {
      int32_t value = 0;
      if (!WxIntegerValue(text, value)) return -11;
      return WxAiPutInt(ident, value);
    }
    case kWxReal: {
      float value = 0.0f;
      if (!WxRealValue(text, value)) return -11;
      return WxAiPutRea(ident, value);
    }
    case kWxDouble: {
      double value = 0.0;
      if (!StrToDouble(text, value)) return -11;
      return WxAiPutDbl(ident, value);
    }
    case kWxName:
      if (WxNameCheck(text) == 0) return -11;
      return WxAiPutTxt(ident, text);
    case kWxFilename:
    case kWxDirname:
    case kWxText: return WxAiPutTxt(ident, text);
    default: return -7;
  }
}

int WxAiPutVecFromText(StrArg ident, int32_t fieldType, std::span<const std::string> texts) {
  if (!ident) return -10;
  // No texts means nothing to store: the old value stays, and the field type is not even looked
  // at.
  if (texts.empty()) return 0;
  if (fieldType < kWxInteger || fieldType > kWxText) return -7;
  // The text kinds, 4 to 7, are stored as given, without the name check that WxAiPutValFromText
  // makes.
  if (fieldType >= kWxName) return WxAiPutTvc(ident, texts);
  // For a number field a single blank text means no value. In a list of two or more, a blank gets
  // no such treatment and goes through the conversion like its neighbours.
  if (texts.size() == 1 && StrIsBlank(texts[0])) {
    WxAiPutUndefined(ident);
    return 0;
  }
  if (fieldType == kWxInteger) {
    std::vector<int32_t> values;
    for (const std::string& t : texts) {
      int32_t v = 0;
      // All texts are converted before anything is stored: if the second of three is refused, the
      // result is -11 and the first is not written either.
      if (!WxIntegerValue(t, v)) return -11;
      values.push_back(v);
    }
    return WxAiPutIvc(ident, values);
  }
  if (fieldType == kWxReal) {
    std::vector<float> values;
    for (const std::string& t : texts) {
      float v = 0.0f;
      if (!WxRealValue(t, v)) return -11;
      values.push_back(v);
    }
    return WxAiPutRvc(ident, values);
  }
  // The range check and the branches above leave only kWxDouble here.
  std::vector<double> values;
  for (const std::string& t : texts) {
    double v = 0.0;
    if (!StrToDouble(t, v)) return -11;
    values.push_back(v);
  }
  return WxAiPutDvc(ident, values);
}

// ---- Flags and states -----------------------------------------------------------

void WxAiSetAppFlag(StrArg name) { MoveName("SetAppFlag", "ClrAppFlag", name); }
void WxAiClrAppFlag(StrArg name) { MoveName("ClrAppFlag", "SetAppFlag", name); }
void WxAiSetAppState(StrArg name) { MoveName("SetAppState", "ClrAppState", name); }
void WxAiClrAppState(StrArg name) { MoveName("ClrAppState", "SetAppState", name); }

// ---- Version information ----------------------------------------------------------

void WxAiPutVersionInfo(int index, VersionRoutine routine) {
  if (routine == nullptr) return;
  Chars<20> name;
  Chars<255> description;
  Chars<20> version;
  Chars<20> update;
  Chars<100> spare;
  Chars<20> date;
  // The routine fills the six fixed-length fields, which are padded; PadToStr turns them into
  // plain texts before they are stored.
  routine(name, description, version, update, spare, date);
  WxAiPutTxt("Module", PadToStr(name));
  WxAiPutTxt("Version ID", PadToStr(version));
  WxAiPutTxt("Version Date", PadToStr(date));
  // Only the first 80 of the 255 description characters are kept, so a description that is blank
  // up to there makes the subtitle undefined.
  PutTextOrUndefined("Subtitle", description.view().substr(0, 80));
  PutTextOrUndefined("Impl Update", update);
  // The fields below describe the running program and its host, so they are written for index 0
  // alone; other modules leave them as they are.
  if (index != 0) return;
  WxAiPutTxt("Access Time", AccessTime());
  Chars<25> computer;
  Chars<25> system;
  Chars<25> installation;
  int32_t host = 0;
  bool upper = false;
  GETINS(installation, computer, system, host, upper);
  WxAiPutTxt("Computer", PadToStr(computer));
  WxAiPutTxt("Oper System", PadToStr(system));
  WxAiPutTxt("Installation", PadToStr(installation));
  WxAiPutInt("CPU Id", host);
  Chars<20> user;
  USRNAM(user);
  WxAiPutTxt("User Name", PadToStr(user));
}

}  // namespace korvel
