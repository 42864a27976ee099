// The refusal of an input value that would make a computation meaningless:
// one message line that names the quantity, the value given and the range
// the value must lie in.
#pragma once

#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/str.h"

namespace korvel {

// Puts "<what> = <value> is out of range: <range>" as the first line of a
// message; the caller adds what was not done and issues it.
inline void ZuPutOutOfRange(std::string_view what, float value, std::string_view range) {
  MSGPUT(what);
  MSGADD(1, "= " + StrFromFloat(value) + " is out of range:");
  MSGADD(1, range);
}

}  // namespace korvel
