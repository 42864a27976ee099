// Command interpreter: walks the menu tree with the tokens of the command
// queue on a position stack, activates dialogs, runs accept callbacks,
// writes each completed command as one journal line, and implements abort
// (".."), "<<<", nested commands ("#"), LOOP/END, help and the file controls.
#pragma once

#include <vector>

#include "ui/menuitem.h"
#include "ui/tokens.h"

namespace korvel {

void WxTtyCommand(WxTtyToken& token);
WxMenuItem* WxTtyCurInput();
WxMenuItem* WxTtyBase();
void WxTtyReset(WxMenuItem* item);
void WxTtyPush(WxMenuItem* item);
WxMenuItem* WxTtyPop();
void WxTtyPopN(int n);
void WxTtyAbort(int n);
int WxTtyAccept(WxMenuItem* item);
bool WxTtyOnStack(WxMenuItem* item);
bool WxTtyAbortFlag();
void WxTtySetAbortFlag(bool flag);
void WxTtyResetErrors();
// The stack from the top down (for the validity check).
std::vector<WxMenuItem*> WxTtyStackItems();
void WxTtyInterpReset();

}  // namespace korvel
