// Helpers for the action codes that callbacks receive.
//
// An action code is the action words of a menu item and its ancestors,
// concatenated as written, followed by a kind suffix: "+Acc" accept, "+Upd"
// update, "+Fil" fill a list, "+Hlp" help, "+Pck" graphic pick; for example
// "Del+Hot+Upd". A callback of the computational code gets it blank-padded.
// These helpers compare after dropping trailing blanks and NULs and are exact
// in case, so a callback states each code it serves whole instead of counting
// character positions.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// The action code without its trailing blanks and NULs.
constexpr std::string_view ActionText(std::string_view action) { return PaddedTrim(action); }

// True when the action code is exactly code: ActionIs(action, "Del+Hot+Upd").
constexpr bool ActionIs(std::string_view action, std::string_view code) { return ActionText(action) == code; }

// True when the action code begins with prefix: ActionStartsWith(action, "Del+").
constexpr bool ActionStartsWith(std::string_view action, std::string_view prefix) {
  return ActionText(action).starts_with(prefix);
}

// True when the action code ends with suffix: ActionEndsWith(action, "Opn+Acc").
constexpr bool ActionEndsWith(std::string_view action, std::string_view suffix) {
  return ActionText(action).ends_with(suffix);
}

// True when code stands in the action code at offset (0-based):
// ActionHas("Del+Hot+Upd", "Hot", 4).
constexpr bool ActionHas(std::string_view action, std::string_view code, std::size_t offset) {
  const std::string_view text = ActionText(action);
  return offset <= text.size() && text.substr(offset).starts_with(code);
}

// True when code occurs anywhere in the action code: ActionContains(action, "+Hot").
constexpr bool ActionContains(std::string_view action, std::string_view code) {
  return ActionText(action).find(code) != std::string_view::npos;
}

// The kind suffix ("+Acc", "+Upd", "+Fil", "+Hlp", "+Pck"): the text from the
// last "+" on; empty when the code holds no "+".
constexpr std::string_view ActionSuffix(std::string_view action) {
  const std::string_view text = ActionText(action);
  const std::size_t plus = text.rfind('+');
  return plus == std::string_view::npos ? std::string_view() : text.substr(plus);
}

// The action code without its kind suffix: "Del+Hot" for "Del+Hot+Upd".
constexpr std::string_view ActionStem(std::string_view action) {
  const std::string_view text = ActionText(action);
  return text.substr(0, text.size() - ActionSuffix(text).size());
}

}  // namespace korvel
