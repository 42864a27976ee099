// The message channel: every text the user should read as a message is
// assembled here piece by piece and issued as one text with a kind. The
// window layer shows it when message boxes are enabled (window mode);
// otherwise it goes to standard output (information, warning, question,
// command-file echo) or standard error (error). Every issued message also
// goes to the message log and, while a log unit is set, to the log hook (the
// journal's copying hook).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/str.h"

namespace korvel {

enum WxMsgKind : int {
  kWxMsgInfo = 100,
  kWxMsgWarning = 101,
  kWxMsgError = 102,
  kWxMsgQuestion = 110,
  kWxMsgEcho = 200,
};

using WxMsgHook = void (*)(int unit, const std::string& text);

// Sets the streams of the kinds at the first call; passes title and mode to
// the window layer (mode 1 enables message boxes).
void WxMsgInit(StrArg title, int mode);
// Appends a copy of the text as a piece; a null text appends nothing. 1.
int WxMsgAdd(StrArg text);
void WxMsgNewLines(int n);
void WxMsgClear();
// Issues the pending message (nothing when it is empty).
void WxMsgShow(int kind, intptr_t parent);
// Issues with the kind mapping of the computational code (0, 1, 2 without
// parent; 100, 101, 102, 110 with the message parent; others stay pending).
void WxMsgFlush(int kind);
void WxMsgSetParent(intptr_t parent);
intptr_t WxMsgParent();
void WxMsgSetHook(WxMsgHook hook);
void WxMsgLogUnitPush(int unit);
void WxMsgLogUnitPop();
// Each text as a line: five blanks, the text, a newline.
void WxMsgLines(const StrList& texts);
// The texts in columns of the longest text's width within 79 columns.
void WxMsgColumns(const StrList& texts);
// The pending text (for tests and the journal echo).
std::string WxMsgPending();
// The number of messages shown so far (a routine that said something
// since a moment shows a larger count).
int64_t WxMsgShownCount();

// Text sinks of the message module and of the start banner (installed as
// the foundation's message and banner hooks).
void WxAimsgl(int MODE, int UNIT, std::string_view TEXT);
void WxAibanl(int MODE, std::string_view TEXT);
// Installs the two sinks as the foundation's hooks.
void WxMsgInstallSinks();

void ResetChannelState();

}  // namespace korvel
