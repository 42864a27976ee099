// Message channel: one pending message for the whole program, issued to the
// window layer or to a standard stream by kind.
#include "ui/channel.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

struct ChannelState {
  // Configuration.
  bool streamsSet = false;
  WxMsgHook hook = nullptr;
  // Changing state.
  std::vector<std::string> pieces;
  intptr_t parent = 0;
  int logUnit = -1;
  int savedLogUnit = -1;
  int64_t shown = 0;  // messages shown (WxMsgShownCount)
};

ChannelState& State() { return ModuleState<ChannelState, Lifetime::Program, ResetLayer::Interface>::Get(); }

constexpr int kLineWidth = 79;
constexpr int kIndent = 5;
constexpr int kGap = 3;

std::FILE* StreamOf(int kind) {
  switch (kind) {
    case kWxMsgInfo:
    case kWxMsgWarning:
    case kWxMsgQuestion:
    case kWxMsgEcho: return stdout;
    case kWxMsgError: return stderr;
    default: return nullptr;
  }
}

// TEXT without its trailing white space and nulls, ended by a newline: the
// line as a message gives it. Blank-padded texts are skipped 8 blanks at a
// time first.
std::string LineOf(std::string_view text) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020u;
  std::size_t n = text.size();
  while (n >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + n - 8, 8);
    if (word != kBlanks) break;
    n -= 8;
  }
  while (n > 0) {
    const char c = text[n - 1];
    if (c != ' ' && c != '\0' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') break;
    --n;
  }
  std::string line;
  line.reserve(n + 1);
  line.append(text.substr(0, n)).push_back('\n');
  return line;
}

}  // namespace

void WxMsgInit(StrArg title, int mode) {
  ChannelState& s = State();
  s.streamsSet = true;
  WxWin().messageWindowTitle(!title.is_null() ? std::string(title.view()) : std::string(), mode);
}

namespace {

// PIECE added to the pending message; 0 when there is no room for it (the
// piece is dropped).
int AddPiece(std::string&& piece) {
  try {
    State().pieces.push_back(std::move(piece));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace

int WxMsgAdd(StrArg text) {
  if (text.is_null()) return 1;
  try {
    State().pieces.emplace_back(text.view());
  } catch (const std::bad_alloc&) {
    return 0;  // the piece is dropped
  }
  return 1;
}

void WxMsgNewLines(int n) {
  if (n <= 0) return;
  State().pieces.emplace_back(static_cast<std::size_t>(n), '\n');
}

void WxMsgClear() { State().pieces.clear(); }

std::string WxMsgPending() {
  const std::vector<std::string>& pieces = State().pieces;
  std::size_t size = 0;
  for (const std::string& p : pieces) size += p.size();
  std::string all;
  all.reserve(size);
  for (const std::string& p : pieces) all += p;
  return all;
}

void WxMsgShow(int kind, intptr_t parent) {
  ChannelState& s = State();
  std::string text = WxMsgPending();
  s.pieces.clear();
  if (text.empty()) return;
  ++s.shown;
  if (WxWin().messageBox(kind, parent, text) == 0) {
    if (std::FILE* stream = StreamOf(kind)) {
      if (stream == stderr) std::fflush(stdout);
      std::fwrite(text.data(), 1, text.size(), stream);
      std::fflush(stream);
    }
  }
  MSGLOG(text);
  if (s.logUnit >= 0 && s.hook != nullptr) s.hook(s.logUnit, text);
}

void WxMsgFlush(int kind) {
  switch (kind) {
    case 0: WxMsgShow(kWxMsgInfo, 0); return;
    case 1: WxMsgShow(kWxMsgWarning, 0); return;
    case 2: WxMsgShow(kWxMsgError, 0); return;
    case kWxMsgInfo:
    case kWxMsgWarning:
    case kWxMsgError:
    case kWxMsgQuestion: WxMsgShow(kind, State().parent); return;
    default: return;  // unknown kinds stay pending
  }
}

void WxMsgSetParent(intptr_t parent) { State().parent = parent; }
intptr_t WxMsgParent() { return State().parent; }
void WxMsgSetHook(WxMsgHook hook) { State().hook = hook; }

int64_t WxMsgShownCount() { return State().shown; }

void WxMsgLogUnitPush(int unit) {
  ChannelState& s = State();
  s.savedLogUnit = s.logUnit;
  s.logUnit = unit;
}

void WxMsgLogUnitPop() { State().logUnit = State().savedLogUnit; }

void WxMsgLines(const StrList& texts) {
  for (const std::string& t : texts) WxMsgAdd("     " + t + "\n");
}

void WxMsgColumns(const StrList& texts) {
  std::size_t w = 0;
  for (const std::string& t : texts) w = std::max(w, t.size());
  if (texts.empty() || w == 0) return;
  int perLine = (kLineWidth - kGap - kIndent) / (kGap + static_cast<int>(w));
  if (perLine < 1) perLine = 1;
  int column = 0;
  for (const std::string& t : texts) {
    if (column == 0) WxMsgAdd("     ");
    std::string cell = t;
    cell.resize(w, ' ');
    WxMsgAdd(cell);
    ++column;
    if (column == perLine) {
      WxMsgAdd("\n");
      column = 0;
    } else {
      WxMsgAdd("   ");
    }
  }
  if (column != 0) WxMsgAdd("\n");
}

void WxAimsgl(int MODE, int UNIT, std::string_view TEXT) {
  if (MODE == -1) {
    AddPiece(LineOf(TEXT));
    return;
  }
  if (MODE < -1) return;
  WxMsgLogUnitPush(UNIT);
  WxMsgFlush(MODE);
  WxMsgLogUnitPop();
}

void WxAibanl(int MODE, std::string_view TEXT) {
  if (MODE == 0) {
    AddPiece(LineOf(TEXT));
    return;
  }
  if (MODE > 0) WxMsgFlush(0);
}

void WxMsgInstallSinks() {
  Hooks().messageSink = WxAimsgl;
  Hooks().bannerSink = WxAibanl;
}

void ResetChannelState() { ModuleState<ChannelState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
