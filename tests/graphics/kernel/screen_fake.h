// A fake screen driver for the hit-device, pick and input tests: a device of
// storage type 4 that keeps every run and inquiry it receives and answers the
// input inquiries with what the test sets.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/kernel/kernel.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/vrax.h"

namespace korvel::graphicstest {

inline constexpr int32_t kScreen = 72;  // device number of the screen

struct FakeScreen {
  int32_t features = 417;  // selective erase among them
  int32_t capability = 417;
  int32_t waitAnswer = 1;          // inquiry 70: position of the tool, 0 none, -1 time ran out
  std::array<float, 2> locator{};  // reals of a locator report
  std::array<int32_t, 10> hit{};   // integers of a hit report
  int32_t hitWindow = 1;           // word after the integers
  std::array<float, 4> pick{};     // pick position and aperture
  int32_t status = 0;              // inquiry 67 after opening
  std::vector<std::vector<int32_t>> runs;
  std::vector<RecordedCall> inquiries;
};

inline FakeScreen& Screen() {
  static FakeScreen screen;
  return screen;
}

inline void FakeScreenDriver(int32_t& code) {
  KernelState& k = Kernel();
  FakeScreen& s = Screen();
  if (code == kDriverExecute) {
    s.runs.emplace_back(k.words.begin(), k.words.begin() + std::max(k.wordCount, int32_t{0}));
    return;
  }
  if (code != kDriverInquiry) return;
  RecordedCall call;
  call.code = code;
  call.inquiry = k.inquiry;
  call.params = k.params;
  s.inquiries.push_back(call);
  switch (k.inquiry % 256) {
    case 67:
      k.params[1] = s.status;
      k.params[4] = 4;
      k.params[5] = s.features;
      k.params[6] = s.capability;
      break;
    case 70: k.params[3] = s.waitAnswer; break;
    case 72:
      if (k.params[1] == 3) {
        for (int i = 0; i < 10; ++i) k.words[static_cast<std::size_t>(i + 1)] = s.hit[static_cast<std::size_t>(i)];
        k.words[11] = s.hitWindow;
        for (int i = 0; i < 4; ++i) k.reals[static_cast<std::size_t>(i + 1)] = s.pick[static_cast<std::size_t>(i)];
      } else {
        k.reals[1] = s.locator[0];
        k.reals[2] = s.locator[1];
      }
      break;
    default: break;
  }
}

// Opens the screen with the fake driver (after ResetAllState).
inline void OpenFakeScreen(const FakeScreen& answers = {}) {
  Screen() = answers;
  G1SETD(GraphicsSlotOf(kScreen), FakeScreenDriver);
  NITDEV(kScreen);
}

// Every word the screen received, run after run.
inline std::vector<int32_t> ScreenWords() {
  std::vector<int32_t> words;
  for (const auto& run : Screen().runs) words.insert(words.end(), run.begin(), run.end());
  return words;
}

// The command words (word 0 of each run) the screen received.
inline std::vector<int32_t> ScreenCommands() {
  std::vector<int32_t> words;
  for (const auto& run : Screen().runs)
    if (!run.empty()) words.push_back(run[0]);
  return words;
}

}  // namespace korvel::graphicstest
