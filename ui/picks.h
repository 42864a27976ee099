// Graphic picks: a point picked in a graphics window is handed to the armed
// item's pick routine with the pick's data in the data buffer ("PickIdent",
// "PickWindow", "PickButton", "PickKeyboard", "PickX", "PickY", "PickMode");
// the routine answers with the values hit ("PickHitValue", "PickHitDesc").
// An item is armed by line mode (the current input item with a pick routine)
// or by the window side (a field that gains the focus); a window-mode arming
// also makes the item the default pick item, which is armed again whenever
// line mode leaves its own pick item.
#pragma once

#include <cstdint>

#include "foundation/text/str.h"
#include "ui/menuitem.h"

namespace korvel {

// Makes the item the armed item; byLineMode 0 also makes it the default.
void WxPickSetItem(WxMenuItem* item, int byLineMode);
// Disarms; keep 1 arms the default pick item again when it is shown.
void WxPickRestore(int keep);
// Puts the pick variables into the data buffer: 1 done, 0 no armed item or
// window, or a put failed.
int WxPickExport();
// Takes the values hit (and their descriptions when there is one per value)
// from the data buffer: 1 done, 0 no armed item or window, or a failed read.
int WxPickImport();
// A pick in a graphics window (button 2 middle, 3 right, else left;
// keyboard 2 shift, 3 control, else none).
void WxGraPointPicked(intptr_t window, int x, int y, int button, int keyboard);
// Arms the pick for the current line-mode input item when it (or, for a
// Selection, RadioBox or OptionMenu, the item line mode asks through it)
// has a pick routine; otherwise the default pick item is restored.
void WxTtyArmPick();

WxMenuItem* WxPickArmedItem();
WxMenuItem* WxPickDefaultItem();
bool WxPickArmedByLineMode();
const StrVec& WxPickHitValues();
const StrVec& WxPickHitDescs();
// Drops every reference to an item that is being deleted.
void WxPickForget(const WxMenuItem* item);

void ResetPicksState();

}  // namespace korvel
