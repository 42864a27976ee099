// XS routines over the data buffer's entry points for the computational code.
#include "ui/xs.h"

#include <algorithm>
#include <string>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "ui/aivalue.h"
#include "ui/databuf.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

std::string Key(std::string_view KEY) { return PadToStr(KEY).value_or(std::string(" ")); }

// The end of a put: a stored value replaces an earlier undefined mark.
void EndPut(std::string_view KEY, int& STATUS) {
  STATUS = WxAiStatus();
  if (STATUS == 0) WxAiClearUndefined(Key(KEY));
}

bool StatusIsError() { return uimsg::StatusSeverity() == 2; }

// Common frame of the vector gets; fetch runs the buffer's get.
template <typename Fetch>
void VectorGet(std::string_view KEY, const char* routine, const char* kind, int32_t& NGOT, int& STATUS, Fetch fetch) {
  WxAiBegin();
  NGOT = 0;
  int32_t stored = 0;
  BFGNVL(KEY, stored);
  if (!StatusIsError()) fetch();
  if (!StatusIsError() && NGOT < stored) {
    uimsg::Put(std::string("ERROR from ") + routine + ":");
    uimsg::Put(std::string(kind) + " vector with key");
    uimsg::Add(1, Key(KEY));
    uimsg::Add(1, "truncated from");
    uimsg::AddInt(1, stored);
    uimsg::Add(1, "values (stored) to");
    uimsg::AddInt(1, NGOT);
    uimsg::Add(1, "values (fetched).");
    uimsg::StatusSet("WENDIX", routine, -3, 2);
  }
  STATUS = WxAiStatus();
}

std::string Upper(std::string_view text) { return StrUpperDup(text).value_or(std::string()); }

}  // namespace

void XSGTXT(std::string_view KEY, std::span<char> TEXT, int& STATUS) {
  WxAiBegin();
  BFGTXT(KEY, TEXT);
  STATUS = WxAiStatus();
}

void XSPTXT(std::string_view KEY, std::string_view TEXT, int& STATUS) {
  WxAiBegin();
  BFPTXT(KEY, TEXT);
  EndPut(KEY, STATUS);
}

void XSGALT(std::string_view KEY, std::span<char> TEXT, int& STATUS) { XSGTXT(KEY, TEXT, STATUS); }
void XSPALT(std::string_view KEY, std::string_view TEXT, int& STATUS) { XSPTXT(KEY, TEXT, STATUS); }

void XSGINT(std::string_view KEY, int32_t& VALUE, int& STATUS) {
  WxAiBegin();
  BFGINT(KEY, VALUE);
  STATUS = WxAiStatus();
}

void XSPINT(std::string_view KEY, int32_t VALUE, int& STATUS) {
  WxAiBegin();
  BFPINT(KEY, VALUE);
  EndPut(KEY, STATUS);
}

void XSGREA(std::string_view KEY, float& VALUE, int& STATUS) {
  WxAiBegin();
  BFGREA(KEY, VALUE);
  STATUS = WxAiStatus();
}

void XSPREA(std::string_view KEY, float VALUE, int& STATUS) {
  WxAiBegin();
  BFPREA(KEY, VALUE);
  EndPut(KEY, STATUS);
}

void XSGDBL(std::string_view KEY, double& VALUE, int& STATUS) {
  WxAiBegin();
  BFGDBL(KEY, VALUE);
  STATUS = WxAiStatus();
}

void XSPDBL(std::string_view KEY, double VALUE, int& STATUS) {
  WxAiBegin();
  BFPDBL(KEY, VALUE);
  EndPut(KEY, STATUS);
}

void XSGLOG(std::string_view KEY, int32_t& VALUE, int& STATUS) {
  int32_t stored = 0;
  XSGINT(KEY, stored, STATUS);
  VALUE = (stored != 0 && STATUS == 0) ? -1 : 0;
}

void XSPLOG(std::string_view KEY, int32_t VALUE, int& STATUS) { XSPINT(KEY, (VALUE & 1) != 0 ? 1 : 0, STATUS); }

void XSGTVC(std::string_view KEY, std::span<char> TEXTS, int32_t MAXN, int32_t& NGOT, int& STATUS, int32_t LEN) {
  VectorGet(KEY, "XSGTVC", "TXT", NGOT, STATUS, [&] { BFGTVC(KEY, MAXN, 1, NGOT, TEXTS, LEN); });
}

void XSGRVC(std::string_view KEY, std::span<float> VALUES, int32_t MAXN, int32_t& NGOT, int& STATUS) {
  VectorGet(KEY, "XSGRVC", "REA", NGOT, STATUS, [&] { BFGRVC(KEY, MAXN, 1, NGOT, VALUES); });
}

void XSGIVC(std::string_view KEY, std::span<int32_t> VALUES, int32_t MAXN, int32_t& NGOT, int& STATUS) {
  VectorGet(KEY, "XSGIVC", "INT", NGOT, STATUS, [&] { BFGIVC(KEY, MAXN, 1, NGOT, VALUES); });
}

void XSGTV1(std::string_view KEY, int32_t INDEX, std::span<char> TEXT, int& STATUS) {
  WxAiBegin();
  BFGTV1(KEY, INDEX, TEXT);
  STATUS = WxAiStatus();
}

void XSPTVC(std::string_view KEY, std::string_view TEXTS, int32_t N, int32_t& NPUT, int& STATUS, int32_t LEN) {
  using FlagRoutine = void (*)(StrArg);
  struct Special {
    const char* key;
    FlagRoutine routine;
  };
  static constexpr Special kSpecial[] = {{"SetAppFlag", WxAiSetAppFlag},
                                         {"ClrAppFlag", WxAiClrAppFlag},
                                         {"SetAppState", WxAiSetAppState},
                                         {"ClrAppState", WxAiClrAppState}};
  WxAiBegin();
  NPUT = 0;
  const std::string_view key = PaddedTrim(KEY);
  const auto special =
      std::find_if(std::begin(kSpecial), std::end(kSpecial), [&](const Special& s) { return key == s.key; });
  if (special != std::end(kSpecial)) {
    for (int32_t i = 0; i < N && LEN > 0; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(LEN);
      if (at >= TEXTS.size()) break;
      std::string_view text = TEXTS.substr(at, static_cast<std::size_t>(LEN));
      special->routine(PadToStr(text.substr(0, 80)));
    }
    uimsg::StatusClear();
    STATUS = WxAiStatus();
    if (STATUS == 0) WxAiClearUndefined(Key(KEY));
    NPUT = STATUS == 0 ? std::max(N, 0) : 0;
    return;
  }
  if (N < 1) {
    STATUS = WxAiStatus();
    return;
  }
  BFPTVC(KEY, N, TEXTS, LEN);
  EndPut(KEY, STATUS);
  NPUT = STATUS == 0 ? N : 0;
}

void XSPRVC(std::string_view KEY, std::span<const float> VALUES, int32_t N, int32_t& NPUT, int& STATUS) {
  WxAiBegin();
  BFPRVC(KEY, N, VALUES);
  NPUT = StatusIsError() ? 0 : N;
  EndPut(KEY, STATUS);
}

void XSPIVC(std::string_view KEY, std::span<const int32_t> VALUES, int32_t N, int32_t& NPUT, int& STATUS) {
  WxAiBegin();
  BFPIVC(KEY, N, VALUES);
  NPUT = StatusIsError() ? 0 : N;
  EndPut(KEY, STATUS);
}

void XSGNVL(std::string_view KEY, int32_t& NVAL, int32_t& LENGTH, int& STATUS) {
  uimsg::StatusClear();
  BFGNVL(KEY, NVAL);
  if (NVAL == 0) {
    STATUS = 1;
    return;
  }
  STATUS = WxAiStatus();
  if (STATUS != 0) return;
  BFGTLN(KEY, LENGTH);
  STATUS = WxAiStatus();
}

void XSPUND(std::string_view KEY, int& STATUS) {
  WxAiPutUndefined(Key(KEY));
  STATUS = WxAiStatus();
}

void XSPVAL(std::string_view KEY, int32_t VALUE, int& STATUS) {
  WxAiPutValidate(Key(KEY), VALUE);
  STATUS = WxAiStatus();
}

int XSNTRY(int32_t FLAG) { return WxAiPutInt("XS New Try", FLAG); }

void XSRSET() {
  WxAiSelect();
  BfEmptyBuffer();
}

int32_t XSTEST(std::string_view WHAT, std::string_view TEXT) {
  constexpr int32_t kTrue = -1;
  constexpr int32_t kFalse = 0;
  Chars<8> whatField(WHAT);
  const std::string what = Upper(whatField.trimmed());
  const std::string head = what.substr(0, 3);
  if (head == "ACC" || head == "UPD" || head == "FIL" || head == "PCK") {
    const std::size_t n = PaddedLength(TEXT);
    if (n < 3) return kFalse;
    return Upper(TEXT.substr(n - 3, 3)) == head ? kTrue : kFalse;
  }
  if (what == "FLAG" || what == "APPSTATE") {
    const char* listKey = what[0] == 'F' ? "CurAppFlag" : "CurAppState";
    const std::string wanted = Upper(PaddedTrim(TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 80))));
    WxAiSelect();
    const int32_t n = BfGetNval(listKey);
    for (int32_t i = 1; i <= n; ++i) {
      Chars<80> name;
      int status = 0;
      XSGTV1(listKey, i, name, status);
      if (status == 0 && Upper(name.trimmed()) == wanted) return kTrue;
    }
    return kFalse;
  }
  WxAiSelect();
  Chars<3> code(WxAiGetType(PadToStr(TEXT)).value_or(std::string()));
  const std::string type(code.trimmed());
  if (what == "IDENT") return type.empty() ? kFalse : kTrue;
  if (what == "TEXT" || what == "TXT" || what == "ALT") return (type == "TXT" || type == "ALT") ? kTrue : kFalse;
  if (what == "LOG" || what == "INT") return type == "INT" ? kTrue : kFalse;
  return (!type.empty() && type == what) ? kTrue : kFalse;
}

}  // namespace korvel
