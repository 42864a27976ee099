// A 3D display being drawn on device 90 served by the kernel's recorder, the
// window 0 to 10 on every axis under the identity view, for the tests of
// elements, members, the hidden-surface display and picking.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "drawing/allocation.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {

using Command = std::vector<int32_t>;

class DrawingTest : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
    int32_t status = 0;
    SKNDIS("3D", "Model", status);
    drawing::Module& m = drawing::State();
    m.selectedType = drawing::k3D;
    m.selectedId = 1;
    m.drawingType = drawing::k3D;
    SetWindow(0, 10);
    RecorderAnswers answers;
    answers.capability = 1 | 2;
    answers.storageType = storage_;
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    NITDEV(90);
    WINDW3(lo_, hi_, lo_, hi_, lo_, hi_);
    BGNPIC(1);
    int32_t n = 0;
    std::array<float, 1> none{};
    SKWCTR("RESET", n, none, none, none);
    RecorderClear(slot_);
    Messages().clear();
  }
  void TearDown() override {
    drawing::SetAllocationRefusal(nullptr);
    DrawingModuleTest::TearDown();
  }
  // The window LO to HI on every axis, as kernel window, frame and view.
  void SetWindow(float lo, float hi) {
    lo_ = lo, hi_ = hi;
    drawing::Module& m = drawing::State();
    m.window = {lo, hi, lo, hi, lo, hi};
    drawing::Display& d = Model();
    d.frame = m.window;
    d.temp = m.window;
  }
  static drawing::Display& Model() { return drawing::DisplayOf(drawing::k3D, 1); }
  std::vector<Command> Commands() const {
    std::vector<Command> runs;
    for (const RecordedCall& c : RecorderCalls(slot_)) {
      if (c.code == kDriverExecute) runs.push_back(c.words);
    }
    return runs;
  }
  // The lines of every message so far joined with blanks, as one text
  // whatever the width the message module wraps them at.
  static std::string Joined() {
    std::string all;
    for (const std::string& line : AllLines()) all += (all.empty() ? "" : " ") + line;
    return all;
  }
  // The items in the store, in the order they were stored.
  static std::vector<drawing::Item> Stored() {
    std::vector<drawing::Item> items;
    const drawing::ItemStore& s = drawing::Items();
    for (int32_t i = 0; i < s.count; ++i) items.push_back(drawing::DecodeItem(s.pointers[static_cast<std::size_t>(i)]));
    return items;
  }
  // Collects items for picking (every item kept with key 0).
  static void Collect() {
    drawing::Items().pickState = 1;
    ASSERT_TRUE(drawing::StartItemStore(10000, 10000, 0, 0));
  }
  int32_t slot_ = 0;
  // The device's storage type: 4 makes the kernel keep retained pictures.
  int32_t storage_ = 0;
  float lo_ = 0, hi_ = 10;
};

}  // namespace korvel::drawingtest
