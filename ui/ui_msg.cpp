// The interface's link to the message module: every pending line, status
// and shown message of the interface passes through here.
#include "ui/ui_msg.h"

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"

namespace korvel::uimsg {

void Put(std::string_view text) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string line(text.substr(0, nl));
    MSGPUT(line.empty() ? std::string_view(" ") : std::string_view(line));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

void Add(int nblank, std::string_view text) { MSGADD(nblank, text); }
void AddInt(int nblank, int value) { MSGADI(nblank, value); }

void StatusSet(std::string_view in, std::string_view setBy, int code, int severity) {
  MsgStatusSet(std::string(in).c_str(), std::string(setBy).c_str(), code, severity);
}

int StatusCode() { return MsgStatusCode(); }
int StatusSeverity() { return MsgStatusSeverity(); }
void StatusUse(int mode) { MsgStatusUse(mode); }
void StatusClear() { MSGSTR(); }

void Trace(std::string_view in, std::string_view setBy, std::string_view text) {
  MsgTrace(std::string(in).c_str(), std::string(setBy).c_str(), std::string(text).c_str());
}

void Show(int kind) {
  Chars<256> line;
  int length = 0;
  bool any = false;
  while (true) {
    MSGGET(line, length);
    if (length < 0) break;
    AIMSGL(-1, -1, line.view().substr(0, static_cast<std::size_t>(length)));
    any = true;
  }
  if (any) AIMSGL(kind, -1, "");
}

void Discard() { MSGCLR(); }

}  // namespace korvel::uimsg
