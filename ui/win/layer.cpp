// The Win32 window layer as the interface's table, registered as the layer
// of window mode when the program starts (the interface installs it only
// when WxInit selects window mode; line mode keeps the headless layer).
#include <windows.h>

#include "ui/win/wi.h"
#include "ui/win/layer.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

int Box(int kind, intptr_t parent, const std::string& text) { return WiMessageBox(kind, parent, text); }
void PrintOpen(const std::string& title, intptr_t owner) { WiPrintWinOpen(title, owner); }
void PrintText(const std::string& line) { WiPrintWinText(&line); }
void PrintEnd() { WiPrintWinEnd(); }
// The interrupt dialog and the printer selection are services of the
// common window part; until it is there, nothing is shown and the user
// cannot interrupt (as headless).
void NoInterruptText(const std::string&) {}
void Nothing() {}
bool NoInterrupt() { return false; }
void MainLoop() { WiMainLoop(); }
void OpenDialog(void* dialog) { WiDialogOpen(static_cast<WxMenuItem*>(dialog)); }
void Submit(int refresh, const std::string& line) { WiCmdLineSubmit(refresh, line); }
bool Visible(intptr_t window) { return window != 0 && IsWindowVisible(reinterpret_cast<HWND>(window)) != FALSE; }
int StartMainWindow(int argc, char** argv) {
  const std::string name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  return WiStart(reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr)), name);
}

const WxWindowLayer& WindowsLayer() {
  static const WxWindowLayer layer = [] {
    WxWindowLayer l = WxHeadlessLayer();
    l.messageBox = Box;
    l.messageWindowTitle = WiMsgWinTitle;
    l.printWindowOpen = PrintOpen;
    l.printWindowText = PrintText;
    l.printWindowEnd = PrintEnd;
    l.interruptShow = NoInterruptText;
    l.interruptClose = Nothing;
    l.interruptPoll = NoInterrupt;
    l.waitCursor = WiWaitCursor;
    l.arrowCursor = WiArrowCursor;
    l.setTitle = WiSetMainTitle;
    l.layout = WiLayoutMainWin;
    l.mainLoop = MainLoop;
    l.shutdown = Nothing;
    l.openDialog = OpenDialog;
    l.submitCommandLine = Submit;
    l.windowVisible = Visible;
    l.startMainWindow = StartMainWindow;
    return l;
  }();
  return layer;
}

// New items get their window slots from here on.
void Prepare() { WxSetWindowSlotsHook(WiFillWindowSlots); }

struct Registration {
  Registration() { WxSetWindowModeLayer(&WindowsLayer(), Prepare); }
};
const Registration registration;

}  // namespace

void WiRegisterWindowLayer() { WxSetWindowModeLayer(&WindowsLayer(), Prepare); }

}  // namespace korvel
