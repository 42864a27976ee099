// Stand-in for the message module until it is available: keeps the pending
// lines and the status record here and shows messages on standard output.
#include "ui/ui_msg.h"

#include <cstdio>
#include <vector>

namespace korvel::uimsg {
namespace {

struct MsgBridgeState {
  std::vector<std::string> pending;
  int code = 0;
  int severity = 0;
};

MsgBridgeState& State() {
  static MsgBridgeState state;
  return state;
}

}  // namespace

void Put(std::string_view text) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    State().pending.emplace_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

void StatusSet(std::string_view, std::string_view, int code, int severity) {
  State().code = code;
  State().severity = severity;
}

int StatusCode() { return State().code; }
int StatusSeverity() { return State().severity; }

void StatusClear() {
  State().code = 0;
  State().severity = 0;
}

void StatusUse(int mode) {
  if (mode == 9) Show(State().severity);
  else Discard();
  StatusClear();
}

void Trace(std::string_view, std::string_view, std::string_view) {}

void Show(int kind) {
  for (const auto& line : State().pending) std::printf("%s\n", line.c_str());
  (void)kind;
  State().pending.clear();
}

void Discard() { State().pending.clear(); }

}  // namespace korvel::uimsg
