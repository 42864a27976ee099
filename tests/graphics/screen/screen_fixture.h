// The screen driver's test fixture: a fresh kernel with the screen driver
// installed, the raster layer's display, and helpers that send command
// words and inquiries to the open screen as the kernel does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/drivers/gw.h"
#include "graphics/drivers/winscreen_install.h"
#include "graphics/drivers/winscreen.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/vrax.h"
#include "tests/graphics/kernel/kernel_fixture.h"
#include "graphics/drivers/gw_raster.h"

namespace korvel::screentest {

inline constexpr int32_t kScreen = 72;

// Sends one command: word 0 and its argument words.
inline void Send(int32_t word, std::initializer_list<int32_t> args = {}) {
  KernelState& k = Kernel();
  k.words[0] = word;
  int i = 1;
  for (int32_t a : args) k.words[static_cast<std::size_t>(i++)] = a;
  k.wordCount = i;
  G1EXEC();
}
inline int32_t R(float v) { return PutReal(v); }
inline void Move(float x, float y) { Send(CommandWord(5, 1, 0), {R(x), R(y), R(0)}); }
inline void Draw(float x, float y) { Send(CommandWord(5, 3, 0), {R(x), R(y), R(0)}); }
inline void Value(int32_t kind, int32_t sub, int32_t v) { Send(CommandWord(kind, sub, v)); }
inline void Colour(int32_t c) { Send(CommandWord(11, 0, 1), {c}); }
inline void Begin() { Send(10 + 16 * 1); }
inline void End() { Send(10); }
// Window command SUB on window ID with its argument words.
inline void WindowCmd(int32_t sub, int32_t id, std::initializer_list<int32_t> args = {}) {
  Send(CommandWord(2, sub, id), args);
}
// Text at the current point towards (DX, DY) with the up point (UX, UY).
inline void Text(const std::string& text, float ex, float ey, float ux, float uy) {
  Send(CommandWord(5, 5, 0), {R(ex), R(ey), R(0)});
  Send(CommandWord(5, 9, 0), {R(ux), R(uy), R(0)});
  std::vector<int32_t> words;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int32_t w = static_cast<unsigned char>(text[i]) << 8;
    if (i + 1 < text.size()) w |= static_cast<unsigned char>(text[i + 1]);
    words.push_back(w);
  }
  KernelState& k = Kernel();
  k.words[0] = CommandWord(7, 1, static_cast<int32_t>(text.size()));
  for (std::size_t i = 0; i < words.size(); ++i) k.words[i + 1] = words[i];
  k.wordCount = static_cast<int32_t>(words.size()) + 1;
  G1EXEC();
}
// The driver's pending error (inquiry 67).
inline int32_t Pending() {
  Kernel().params[1] = 0;
  G1INQ(1, 67);
  return Kernel().params[1];
}
// Input data of TOOL (get 72 or set 73) with the integers and reals.
inline void InputData(int32_t code, int32_t tool, std::vector<int32_t>& ints, std::vector<float>& reals) {
  KernelState& k = Kernel();
  if (code == 73) {
    for (std::size_t i = 0; i < ints.size(); ++i) k.words[i + 1] = ints[i];
    for (std::size_t i = 0; i < reals.size(); ++i) k.reals[i + 1] = reals[i];
  }
  k.params[1] = GraphicsToolCode(tool);
  k.params[2] = static_cast<int32_t>(ints.size());
  k.params[3] = 1;
  k.params[4] = static_cast<int32_t>(reals.size());
  k.params[5] = 81;
  G1INQ(5, code);
  if (code == 72) {
    for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = Kernel().words[i + 1];
    ints.push_back(Kernel().words[ints.size() + 1]);
    for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = Kernel().reals[i + 1];
  }
}
inline void SetData(int32_t tool, std::vector<int32_t> ints, std::vector<float> reals = {}) {
  InputData(73, tool, ints, reals);
}
// Inquiry 70 on TOOL: the answer word 3.
inline int32_t Request(int32_t tool) {
  KernelState& k = Kernel();
  k.words[1] = GraphicsToolCode(tool);
  k.params[1] = 1;
  k.params[2] = 1;
  k.params[3] = 0;
  k.params[5] = PutReal(-1.0f);
  G1INQ(5, 70);
  return Kernel().params[3];
}

// The colour of a window pixel at column X and row Y counted upwards.
inline int32_t PixelUp(int32_t id, int32_t x, int32_t y) {
  const DrawWindow& w = ScreenState().windows[static_cast<std::size_t>(id)];
  return GwPixel(id, x, w.height1 - y);
}

class ScreenTest : public graphicstest::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
#ifndef _WIN32
    GwRasterSetDisplay(1024, 768, 340, 24);
#endif
    GrInstallScreenDrivers();
  }
  void TearDown() override {
    // The windows a test left open go with it, so that none covers the
    // next test's window.
    for (int32_t id = 1; id <= kGwWindows; ++id) GwWindowOp(1, id, 1, 0);
    KernelTest::TearDown();
  }
  // Opens the screen (window 1 at its default place) and begins a picture.
  void OpenScreen() {
    NITDEV(kScreen);
    Begin();
  }
  // Pixel of unit coordinate V in window 1.
  static int32_t Px(float v) { return static_cast<int32_t>(v * ScreenState().scale + 0.5f); }
};

}  // namespace korvel::screentest
