/*
 * Keeps the debug switches of the interface and serves the Debug pull-down through which they are
 * shown and changed. One shared WxDebugSwitches record holds the switch values and the pull-down's
 * menu item. WxDebugMenuFind has to record that item before WxDebugVisCbk can show or hide it.
 * WxDebugCbkCbk carries the switches to the dialog as texts and takes the edited texts back, with
 * the data buffer values "Header", "XSPr" and "Buffer" in between. Both callbacks are registered
 * by name and report 0 or 1 through status.
 */
#include "ui/debug.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/callbyname/callbyname.h"
#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/menuitem.h"
#include "ui/ui_msg.h"

namespace korvel {

namespace {

constexpr std::array<const char*, 3> kLevelTexts = {"Off", "Error", "All"};
constexpr std::array<const char*, 4> kDumpTexts = {"Off", "From Wendix", "To Wendix", "All"};

template <std::size_t N>
const char* SwitchText(const std::array<const char*, N>& texts, int value) {
  // A value outside the table reads as "Off", so a switch set to an odd number still gives a valid
  // dialog text.
  return value >= 0 && value < static_cast<int>(N) ? texts[static_cast<std::size_t>(value)] : "Off";
}

// Index of the text in the table (exact comparison); -1 when absent.
template <std::size_t N>
int SwitchValue(const std::array<const char*, N>& texts, const std::optional<std::string>& text) {
  // An absent text and an unknown one both give -1; the caller chooses between keeping the old
  // value and falling back to "Off".
  if (!text) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (*text == texts[i]) return static_cast<int>(i);
  return -1;
}

// The messages of the Debug callbacks belong to the window of the Debug
// pull-down when there is one.
void Issue(std::string_view text, int kind) {
  const WxMenuItem* pullDown = WxDebug().pullDown;
  // The message parent is shared by the whole interface, so it is put back after the message is
  // shown.
  const intptr_t saved = WxMsgParent();
  if (pullDown != nullptr && pullDown->window != 0) WxMsgSetParent(pullDown->window);
  uimsg::Put(text);
  uimsg::Show(kind);
  WxMsgSetParent(saved);
}

void IssueSetting(std::string_view what, std::string_view text) {
  Issue(std::string(what) + std::string(text) + "\n", 100);
}

void Store(const char* ident, const char* text, const char* warning) {
  // A failed store only warns, and the caller goes on with its next value.
  if (WxAiPutTxt(ident, text) != 0) Issue(warning, 101);
}

// Reads a dialog text; false (after the error) when it cannot be read.
bool Fetch(const char* ident, std::optional<std::string>& text, const char* error) {
  if (WxAiGetTxt(ident, text) != 0) {
    Issue(error, 102);
    return false;
  }
  return true;
}

}  // namespace

// Hands out a reference to the one record, so a change made through it is seen by every later
// caller.
WxDebugSwitches& WxDebug() { return ModuleState<WxDebugSwitches, Lifetime::Program, ResetLayer::Interface>::Get(); }

void ResetDebugState() { ModuleState<WxDebugSwitches, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void WxDebugSetBufferDump(int32_t value) { WxDebug().dataBufferDump = value; }
int32_t WxDebugBufferDump() { return WxDebug().dataBufferDump; }
void WxDebugSetXsPrint(int32_t value) { WxDebug().xsPrint = value; }
int32_t WxDebugXsPrint() { return WxDebug().xsPrint; }

// Looks only at the direct children of the menu bar and takes the first pull-down whose first
// label is "Debug" in any case.
void WxDebugMenuFind(WxMenuItem* menuBar) {
  bool labelled = false;
  for (WxMenuItem* c = menuBar != nullptr ? menuBar->child : nullptr; c != nullptr; c = c->next) {
    const std::string* label = WxFirst(c->labels);
    if (label == nullptr || !StrEqualNoCase(*label, "Debug")) continue;
    if (c->type == kWxPullDown) {
      WxDebug().pullDown = c;
      return;
    }
    labelled = true;
  }
  // Without any item of that label, or without a menu bar, the old pointer is dropped. An item so
  // labelled that is no pull-down leaves it as it was.
  if (!labelled) WxDebug().pullDown = nullptr;
}

void WxDebugRegister() {
  RtnRegister(Kind2Routine(&WxDebugVisCbk), "WxDebugVisCbk", 2);
  RtnRegister(Kind2Routine(&WxDebugCbkCbk), "WxDebugCbkCbk", 2);
}

void WxDebugVisCbk(const char* action, int* status) {
  int result = 1;
  WxMenuItem* item = WxDebug().pullDown;
  if (item != nullptr && action != nullptr) {
    const std::string_view code(action);
    // -1 marks an action that is not known; status then stays 1 and the item is not touched.
    int32_t obsolete = -1;
    if (code == "Dbg+Vis+Acc") obsolete = 0;
    else if (code == "Dbg+Hid+Acc") obsolete = 1;
    if (obsolete >= 0) {
      result = 0;
      // A pull-down already in the wanted state counts as success without a redraw. For
      // "Dbg+Hid+Acc" on a visible item, 0 differs from 1, so the attribute is set and the update
      // routine called.
      if (item->obsolete != obsolete) {
        WxMenuItemSetAttrib(item, kAttObsolete, WxAttrValue(obsolete));
        if (item->ops.update != nullptr) item->ops.update(item);
      }
    }
  }
  if (status != nullptr) *status = result;
}

void WxDebugCbkCbk(const char* action, int* status) {
  int result = 0;
  WxDebugSwitches& d = WxDebug();
  // A string_view must not be built from a null pointer, so a null action becomes an empty view
  // and ends in the error branch.
  const std::string_view code = action != nullptr ? std::string_view(action) : std::string_view();
  if (action != nullptr && code == "Dbg+Cbk+Upd") {
    Store("Header", SwitchText(kLevelTexts, d.callbackHeader), "Cannot set default Header value\n");
    Store("XSPr", SwitchText(kLevelTexts, d.xsPrint), "Cannot set default XS print switch\n");
    Store("Buffer", SwitchText(kDumpTexts, d.dataBufferDump), "Cannot set default data buffer dump switch\n");
  } else if (action != nullptr && code == "Dbg+Cbk+Acc") {
    std::optional<std::string> text;
    if (Fetch("Header", text, "Cannot get Header value\n")) {
      const int v = SwitchValue(kLevelTexts, text);
      // An unknown Header text gives -1 and leaves the level alone. A value of 0 or more also
      // proves that text is present, which the dereference below needs.
      if (v >= 0 && v != d.callbackHeader) {
        d.callbackHeader = v;
        IssueSetting("Setting Callback Header Debug option to: ", *text);
      }
    }
    if (Fetch("XSPr", text, "Cannot get XS print switch\n")) {
      // Here an unknown text turns the switch off: max(-1, 0) is 0, the index of "Off".
      const int v = std::max(SwitchValue(kLevelTexts, text), 0);
      // Compared before the setter runs, since d refers to the same record and would already hold
      // the new value afterwards.
      const bool changed = v != d.xsPrint;
      WxDebugSetXsPrint(v);
      if (changed) IssueSetting("Setting XS print switch to: ", SwitchText(kLevelTexts, v));
    }
    if (Fetch("Buffer", text, "Cannot get data buffer dump switch\n")) {
      const int v = std::max(SwitchValue(kDumpTexts, text), 0);
      const bool changed = v != d.dataBufferDump;
      WxDebugSetBufferDump(v);
      if (changed) IssueSetting("Setting data buffer dump switch to: ", SwitchText(kDumpTexts, v));
    }
  } else {
    std::string line = "WxDebugCbkCbk called with ";
    line += action != nullptr ? "illegal Action: " + std::string(code) : std::string("NULL Action text");
    Issue(line + "\n", 102);
    // Only an illegal or null action gives status 1; a dialog value that could not be read is
    // reported by message alone.
    result = 1;
  }
  if (status != nullptr) *status = result;
}

}  // namespace korvel
