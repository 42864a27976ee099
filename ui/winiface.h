// The boundary between the interface environment and its window layer: every
// call the environment makes to windows goes through this one table of
// function pointers. A headless table is installed by default (line mode and
// tests); the Windows layer installs its own at start-up.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

void WxHeadlessSubmit(int refresh, const std::string& line);
bool WxHeadlessVisible(intptr_t window);
int WxHeadlessStartMainWindow(int argc, char** argv);

struct WxWindowLayer {
  // Message display: 0 while message boxes are not enabled (the caller then
  // writes the text to a standard stream), 1 when the text was shown.
  int (*messageBox)(int kind, intptr_t parent, const std::string& text);
  // Title and message-box mode of the message window (mode 1 enables boxes).
  void (*messageWindowTitle)(const std::string& title, int mode);
  // Print text window.
  void (*printWindowOpen)(const std::string& title, intptr_t owner);
  void (*printWindowText)(const std::string& line);
  void (*printWindowEnd)();
  // Interrupt dialog and its poll: true when the user asked to stop.
  void (*interruptShow)(const std::string& text);
  void (*interruptClose)();
  bool (*interruptPoll)();
  // Cursors: wait (busy) and arrow.
  void (*waitCursor)();
  void (*arrowCursor)();
  // Main window title and layout.
  void (*setTitle)(const std::string& title);
  void (*layout)();
  // Printer selection and file dialogs (none in the headless layer).
  void (*selectPrinter)();
  // Window-mode main loop; returns only when the layer has none.
  void (*mainLoop)();
  // Shutdown step of the window layer before the process ends.
  void (*shutdown)();
  // Opens a dialog in window mode.
  void (*openDialog)(void* dialog);
  // Hands a line to the command-line panel as if the user had typed it
  // (refresh 1 refreshes the panel afterwards); nothing in the headless layer.
  void (*submitCommandLine)(int refresh, const std::string& line) = WxHeadlessSubmit;
  // Whether a window is visible (the headless layer counts every window as
  // visible).
  bool (*windowVisible)(intptr_t window) = WxHeadlessVisible;
  // Window mode's start: registers the main window's class and creates the
  // main window with the program's arguments (the first one is the
  // application name by then); the result is what start-up returns. The
  // headless layer has no main window and answers 1.
  int (*startMainWindow)(int argc, char** argv) = WxHeadlessStartMainWindow;
};

// The installed layer (the headless one until another is installed).
const WxWindowLayer& WxWin();
void WxSetWindowLayer(const WxWindowLayer& layer);
// The headless layer: no boxes, no windows, no interrupts.
const WxWindowLayer& WxHeadlessLayer();

// The layer of window mode, registered by the Windows build at start-up
// with a routine that prepares it (for example the window slots of new
// items); none by default. WxInit installs it, and runs the routine, when
// it selects window mode, before anything is shown or built.
void WxSetWindowModeLayer(const WxWindowLayer* layer, void (*prepare)());
void WxInstallWindowModeLayer();
// Whether the build has a window mode: a window-mode layer is registered,
// or a layer with its own message loop is installed. Without one (the
// Linux build) the program can run in line mode only.
bool WxWindowModeAvailable();

}  // namespace korvel
