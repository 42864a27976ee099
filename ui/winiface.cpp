// Headless window layer: every window call is a no-op, message boxes are
// never enabled and the user never interrupts.
#include "ui/winiface.h"

namespace korvel {
namespace {

int NoBox(int, intptr_t, const std::string&) { return 0; }
void NoTitle(const std::string&, int) {}
void NoOpen(const std::string&, intptr_t) {}
void NoText(const std::string&) {}
void Nothing() {}
bool NoInterrupt() { return false; }
void NoDialog(void*) {}

constexpr WxWindowLayer kHeadless{NoBox,   NoTitle, NoOpen, NoText,  Nothing, NoText,  Nothing, NoInterrupt,
                                  Nothing, Nothing, NoText, Nothing, Nothing, Nothing, Nothing, NoDialog};

struct LayerState {
  WxWindowLayer layer = kHeadless;
  const WxWindowLayer* windowMode = nullptr;
  void (*prepare)() = nullptr;
};

LayerState& State() {
  static LayerState state;
  return state;
}

}  // namespace

void WxHeadlessSubmit(int, const std::string&) {}
bool WxHeadlessVisible(intptr_t) { return true; }
int WxHeadlessStartMainWindow(int, char**) { return 1; }

const WxWindowLayer& WxWin() { return State().layer; }
void WxSetWindowLayer(const WxWindowLayer& layer) { State().layer = layer; }
const WxWindowLayer& WxHeadlessLayer() { return kHeadless; }

void WxSetWindowModeLayer(const WxWindowLayer* layer, void (*prepare)()) {
  State().windowMode = layer;
  State().prepare = prepare;
}

bool WxWindowModeAvailable() { return State().windowMode != nullptr || State().layer.mainLoop != kHeadless.mainLoop; }

void WxInstallWindowModeLayer() {
  LayerState& s = State();
  if (s.windowMode == nullptr) return;
  s.layer = *s.windowMode;
  if (s.prepare != nullptr) s.prepare();
}

}  // namespace korvel
