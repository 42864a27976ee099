// The drivers' test fixture: a fresh kernel with every driver of the folder
// installed, and helpers that hand one command or inquiry to a driver
// directly, as the kernel's dispatcher does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/drivers/install.h"
#include "graphics/kernel/kernel.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {

class DriverTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    GrInstallDrivers();
  }

 public:
  // Hands the command WORDS (command word first) to DRIVER with code 2 and
  // returns the device-full flag.
  static int32_t Execute(GraphicsDriver driver, std::initializer_list<int32_t> words) {
    KernelState& k = Kernel();
    int32_t i = 0;
    for (const int32_t w : words) k.words[static_cast<std::size_t>(i++)] = w;
    k.wordCount = i;
    k.executeStatus = 0;
    int32_t code = kDriverExecute;
    driver(code);
    return Kernel().executeStatus;
  }
  static int32_t Execute(GraphicsDriver driver, const std::vector<int32_t>& words) {
    KernelState& k = Kernel();
    for (std::size_t i = 0; i < words.size(); ++i) k.words[i] = words[i];
    k.wordCount = static_cast<int32_t>(words.size());
    k.executeStatus = 0;
    int32_t code = kDriverExecute;
    driver(code);
    return Kernel().executeStatus;
  }
  // Sends inquiry CODE with parameter words 1 onward to DRIVER.
  static void Inquire(GraphicsDriver driver, int32_t code, std::initializer_list<int32_t> params = {}) {
    KernelState& k = Kernel();
    k.params.fill(0);
    int32_t i = 1;
    for (const int32_t p : params) k.params[static_cast<std::size_t>(i++)] = p;
    k.inquiry = 16 * 256 + code;
    int32_t c = kDriverInquiry;
    driver(c);
  }
  static void Call(GraphicsDriver driver, int32_t code) { driver(code); }

  static std::vector<int32_t> Move(int32_t sub, float x, float y, float z) {
    return {5 + 16 * sub, PutReal(x), PutReal(y), PutReal(z)};
  }
};

}  // namespace korvel::graphicstest
