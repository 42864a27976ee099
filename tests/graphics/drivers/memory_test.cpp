// The memory-array driver: which commands it stores, the compression of
// positions, the device-full stop and its resumption, and a recorded
// picture decoded back to the commands the kernel sent.
#include "graphics/drivers/memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/kernel/gs.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/vrax.h"
#include "graphics/kernel/attributes.h"
#include "tests/graphics/drivers/drivers_fixture.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;

class MemoryArrayTest : public DriverTest {
 protected:
  // Opens the driver and designates an array of SIZE words, every word -7,
  // with the kernel's indices starting at NEXT (offset 0).
  void Designate(int32_t size, int32_t next = 1) {
    array_.assign(static_cast<std::size_t>(size), -7);
    address_ = GsRegisterWords(array_);
    Inquire(DRMEMA, 64);
    Inquire(DRMEMA, 66, {0, size + 1, next, 2, address_, 0});
  }
  std::vector<int32_t> Stored(std::size_t n) const { return {array_.begin(), array_.begin() + static_cast<long>(n)}; }

  std::vector<int32_t> array_;
  int32_t address_ = 0;
};

constexpr int32_t kDraw = 5 + 16 * 3;
constexpr int32_t kMove = 5 + 16 * 1;

TEST_F(MemoryArrayTest, PositionsOmitTheCoordinatesThatRepeatThePreviousOne) {
  Designate(40);
  Execute(DRMEMA, {10 + 16 * 1});  // picture begin: compare with the origin
  Execute(DRMEMA, Move(3, 5.0f, 3.0f, 0.0f));
  Execute(DRMEMA, Move(1, 5.0f, 7.0f, 0.0f));
  Execute(DRMEMA, Move(1, 0.0f, 0.0f, 0.0f));
  Execute(DRMEMA, {10});  // picture end: the staged words reach the array
  EXPECT_EQ(Stored(8), (std::vector<int32_t>{kDraw + 1024, PutReal(5.0f), PutReal(3.0f),  // z = 0 as before
                                             kMove + 256 + 1024, PutReal(7.0f),           // x and z repeat
                                             kMove + 1024, PutReal(0.0f), PutReal(0.0f)}));
  EXPECT_EQ(array_[8], -7);
  // After a class 1 command the origin is the reference again.
  Execute(DRMEMA, {1 + 16 * 2});
  Execute(DRMEMA, Move(1, 0.0f, 0.0f, 0.0f));
  const float nan = std::bit_cast<float>(0x7FC00000);
  Execute(DRMEMA, Move(3, nan, 0.0f, 0.0f));
  Execute(DRMEMA, Move(3, nan, 0.0f, 0.0f));  // a NaN never repeats
  Execute(DRMEMA, {10});
  EXPECT_EQ(Stored(14)[8], 1 + 16 * 2);
  EXPECT_EQ(Stored(14)[9], kMove + 256 + 512 + 1024);
  EXPECT_EQ(Stored(14)[10], kDraw + 512 + 1024);
  EXPECT_EQ(Stored(14)[12], kDraw + 512 + 1024);
}

TEST_F(MemoryArrayTest, OnlyTheStorableClassesReachTheArray) {
  Designate(40);
  struct Case {
    std::vector<int32_t> words;
    bool stored;
  };
  const std::vector<Case> cases = {
      {{11 + 16 * 1 + 256 * 4, 2, 255, 0, 0}, false},  // colour table
      {{11 + 16 * 6 + 256 * 3, 1, 1, 7}, false},       // pixel row
      {{11 + 16 * 8 + 256 * 3, 1, 2, 3}, false},       // hatch
      {{8 + 16 * 10 + 256 * 1}, false},                // update mode
      {{0}, false},
      {{6}, false},
      {{9 + 16}, false},
      {{13 + 16 * 2 + 256}, false},
      {{14}, false},
      {{11 + 16 * 0 + 256, 3}, true},               // colour index
      {{11 + 16 * 2 + 256 * 4, 3, 1, 1, 5}, true},  // pattern definition
      {{11 + 16 * 3 + 256 * 2, 3, 150}, true},      // pattern scale
      {{8 + 16 * 1 + 256 * 3}, true},               // line style
      {{12 + 16 * 2 + 256 * 20}, true},             // width in tenths
      {{4 + 16 * 6 + 256, PutReal(0.01f)}, true},   // marker size
      {{7 + 16 + 256 * 3, ('A' << 8) | 'B', 'C' << 8}, true},
      {{3 + 16 * 4}, true},
  };
  std::vector<int32_t> expected;
  for (const Case& c : cases) {
    Execute(DRMEMA, c.words);
    if (c.stored) expected.insert(expected.end(), c.words.begin(), c.words.end());
  }
  Execute(DRMEMA, {10});
  EXPECT_EQ(Stored(expected.size() + 1), [&] {
    auto e = expected;
    e.push_back(-7);
    return e;
  }());
  Inquire(DRMEMA, 69);
  EXPECT_EQ(Kernel().params[1], 1 + static_cast<int32_t>(expected.size()));
}

TEST_F(MemoryArrayTest, AFullArrayKeepsTheCommandAndResumesWhenGivenRoom) {
  Designate(10, 3);
  Inquire(DRMEMA, 66, {0, 3, 3, 2, address_, 0});  // no room at all
  EXPECT_EQ(Execute(DRMEMA, {4 + 16 * 7 + 512, PutReal(1.5f), PutReal(2.5f)}), 1);
  EXPECT_EQ(Stored(10), std::vector<int32_t>(10, -7));
  // The kernel makes room at the end of the same array: the next call goes
  // on with the kept command and ignores the new command words.
  Inquire(DRMEMA, 66, {0, 11, 3, 2, address_, 0});
  EXPECT_EQ(Execute(DRMEMA, {8 + 16 + 256 * 2}), 0);
  Execute(DRMEMA, {10});
  EXPECT_EQ(Stored(6), (std::vector<int32_t>{-7, -7, 4 + 16 * 7 + 512, PutReal(1.5f), PutReal(2.5f), -7}));
  // A command cut off in one record does not continue into another array.
  Inquire(DRMEMA, 66, {0, 6, 5, 2, address_, 0});
  EXPECT_EQ(Execute(DRMEMA, {4 + 16 * 7 + 512, PutReal(8.0f), PutReal(9.0f)}), 1);
  Inquire(DRMEMA, 66, {0, 0, 0, 0, 0, 0});
  std::vector<int32_t> other(10, -9);
  const int32_t second = GsRegisterWords(other);
  Inquire(DRMEMA, 66, {0, 11, 1, 2, second, 0});
  Execute(DRMEMA, {8 + 16 + 256 * 2});
  Execute(DRMEMA, {10});
  EXPECT_EQ(other[0], 8 + 16 + 256 * 2);
  EXPECT_EQ(other[1], -9);
}

TEST_F(MemoryArrayTest, InquiriesAnswerTheirWordsAndLeaveTheOthers) {
  Inquire(DRMEMA, 64);
  EXPECT_EQ(Kernel().params[4], 1);
  EXPECT_EQ(Kernel().params[5], 0);
  EXPECT_EQ(Kernel().params[6], 1);
  std::vector<int32_t> array(30);
  const int32_t address = GsRegisterWords(array);
  Inquire(DRMEMA, 66, {0, 20, 7, 2, address, 4});
  Inquire(DRMEMA, 69);
  EXPECT_EQ(Kernel().params[1], 7);
  for (const int32_t code : {67, 68, 70, 71, 72, 73, 74, 75}) {
    Inquire(DRMEMA, code, {11, 12, 13, 14, 15, 16});
    EXPECT_EQ(Kernel().params[1], 11) << code;
    EXPECT_EQ(Kernel().params[6], 16) << code;
  }
  KernelState& k = Kernel();
  k.words.fill(3);
  k.reals.fill(9.0f);
  Inquire(DRMEMA, 65, {16, 1, 4, 81});
  EXPECT_EQ(k.words[8], 1);
  EXPECT_EQ(k.words[16], 5);
  EXPECT_EQ(k.words[7], 3);
  EXPECT_EQ(k.reals[3], 10000.0f);
  EXPECT_EQ(k.reals[4], 1.0f);
  EXPECT_EQ(k.reals[5], 9.0f);  // only the four asked for
}

// Forwards every run to the memory array and keeps the ones it stores.
std::vector<std::vector<int32_t>>& Forwarded() {
  static std::vector<std::vector<int32_t>> runs;
  return runs;
}
void ForwardingDriver(int32_t& code) {
  const KernelState& k = Kernel();
  if (code == kDriverExecute) {
    const int32_t w = k.words[0];
    const int32_t kind = w & 15, sub = (w & 255) / 16;
    const bool stored = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 12 ||
                        (kind == 8 && sub != 10) || (kind == 11 && (sub == 0 || sub == 2 || sub == 3));
    if (stored) Forwarded().emplace_back(k.words.begin(), k.words.begin() + k.wordCount);
  }
  DRMEMA(code);
}

TEST_F(MemoryArrayTest, ARetainedPictureDecodesToTheCommandsTheKernelSent) {
  Forwarded().clear();
  G1SETD(1, ForwardingDriver);
  std::vector<int32_t> buffer(4000);
  NITBUF(buffer, 4000);
  NITDEV(0);
  BGNPIC(7);
  COTIND(3);
  LINE(0.1f, 0.1f, 0);
  for (int i = 1; i <= 40; ++i) LINE(0.1f + 0.02f * static_cast<float>(i), i % 2 == 0 ? 0.1f : 0.3f, 1);
  LINE(0.5f, 0.5f, 0);
  MARKER(3);
  COTIND(5);
  LINE(0.5f, 0.9f, 2);
  ENDPIC();
  const int32_t record = GraphicsFindSegment(1, 7);
  ASSERT_GT(record, 0);
  const int32_t used = buffer[static_cast<std::size_t>(record - 1)];
  ASSERT_GT(used, 2);
  const std::span<const int32_t> data(buffer.data() + record + 1, static_cast<std::size_t>(used - 2));
  bool complete = false;
  const std::vector<MemoryRun> runs = MemoryArrayRuns(data, complete);
  EXPECT_TRUE(complete);
  ASSERT_EQ(runs.size(), Forwarded().size());
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].words, Forwarded()[i]) << i;
  // Compression made the record shorter than the commands.
  std::size_t sent = 0;
  for (const auto& r : Forwarded()) sent += r.size();
  EXPECT_LT(static_cast<std::size_t>(used - 2), sent);
}

}  // namespace
}  // namespace korvel
