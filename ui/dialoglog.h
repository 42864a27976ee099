// Logging window-mode dialog input as line-mode commands: the menu path to
// the dialog ("#" and the labels) and each item's value in the order line
// mode would ask for it, up to the item acted on.
#pragma once

#include "foundation/text/str.h"
#include "ui/menuitem.h"

namespace korvel {

// The entry of the window-mode update and accept steps; write 1 writes the
// command when the walk reaches the item.
void WxTtyLogDialog(WxMenuItem* item, int write);
void WxTtyLogDialogPath(WxMenuItem* dialog, WxMenuItem* end);
void WxTtyLogItems(WxMenuItem* first, WxMenuItem* end);
void WxTtyLogMenuPath(WxMenuItem* item);
void WxTtyLogButton(WxMenuItem* item);
void WxTtyLogLabel(StrArg label);

void ResetDialogLogState();

}  // namespace korvel
