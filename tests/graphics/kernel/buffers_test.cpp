// Picture buffers: the layout of a new buffer, segments stored on the memory
// device, the directory through splits, deletes and compaction, named parts
// and the retained-mode decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/picture.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

// Word I (1-based) of BUFFER.
int32_t W(const std::vector<int32_t>& buffer, int32_t i) { return buffer[static_cast<std::size_t>(i - 1)]; }

TEST_F(KernelTest, NewBufferLayout) {
  std::vector<int32_t> buffer(500, -1);
  NITBUF(buffer, 500);
  EXPECT_EQ(W(buffer, 1), 0);
  EXPECT_EQ(W(buffer, 2), 9);
  EXPECT_EQ(W(buffer, 3), 500);
  EXPECT_EQ(W(buffer, 4), 381);
  EXPECT_EQ(W(buffer, 5), 0);
  EXPECT_EQ(W(buffer, 9), 381);
  EXPECT_EQ(W(buffer, 498), -106);
  EXPECT_EQ(W(buffer, 499), 496);
  EXPECT_EQ(W(buffer, 500), 12345);
  EXPECT_EQ(Kernel().storageKind, 1);
  NITBUF(buffer, 500);  // the same array again: refused, the first one kept
  EXPECT_EQ(Report(), ReportLines(2, 2, 2, 6, 1, 0));
  EXPECT_EQ(W(buffer, 4), 381);
  std::vector<int32_t> small(499);
  EXPECT_EXIT(NITBUF(small, 499), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Report()[7], " **VRAX ERROR            11");
  EXPECT_EQ(Report()[11], " * ARGUMENT NO.           2");
}

// An array of zeros taken without clearing it is the buffer NITBUF makes of
// any array: the same words, the same call counted, the same refusal of an
// array taken already.
TEST_F(KernelTest, AZeroedArrayIsTakenAsNitbufTakesAnyArray) {
  std::vector<int32_t> any(700, -1), zeros(700, 0);
  NITBUF(any, 700);
  const int32_t calls = Kernel().callCount;
  TearDown();  // a fresh kernel
  SetUp();
  RegisterZeroedBuffer(zeros, 700);
  EXPECT_EQ(Kernel().callCount, calls);
  EXPECT_EQ(zeros, any);
  EXPECT_EQ(Kernel().bufferHead, GsLoc(zeros[0]));
  EXPECT_EQ(Kernel().storageKind, 1);
  RegisterZeroedBuffer(zeros, 700);
  EXPECT_EQ(Report(), ReportLines(2, 2, 2, 6, 1, 0));
}

// The memory device open, a buffer of WORDS registered.
class BufferTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    NITDEV(0);
    buffer_.assign(static_cast<std::size_t>(kWords), 0);
    NITBUF(buffer_, kWords);
    address_ = GsLoc(buffer_[0]);
  }
  // A segment with one line in it.
  static void Segment(int32_t id) {
    BGNPIC(id);
    LINE(0, 0, 0);
    LINE(1, 1, 1);
    ENDPIC();
  }
  static constexpr int32_t kWords = 2000;
  std::vector<int32_t> buffer_;
  int32_t address_ = 0;
};

TEST_F(BufferTest, SegmentsOnTheMemoryDeviceAreStoredAsRecords) {
  Segment(7);
  const int32_t record = GraphicsFindSegment(1, 7);
  ASSERT_EQ(record, 9);
  // Length word, header, then the picture code from the begin word on.
  EXPECT_EQ(W(buffer_, 9), 2 + 1 + 4 + 4 + 1);
  EXPECT_EQ(static_cast<uint32_t>(W(buffer_, 10)), (1u << 30) | 7u);
  EXPECT_EQ(W(buffer_, 11), 7 * 16 + 10);
  EXPECT_EQ(W(buffer_, 20), 10);
  EXPECT_EQ(W(buffer_, 2), 9 + 12);
  EXPECT_EQ(W(buffer_, 21), W(buffer_, 4));

  // The same identifier again: the old record goes to the garbage.
  Segment(7);
  EXPECT_EQ(Report(), ReportLines(10, 2, 7, 60, 1, 7));
  EXPECT_EQ(W(buffer_, 5), 12);
  EXPECT_EQ(W(buffer_, 10), 0);
  EXPECT_EQ(GraphicsFindSegment(1, 7), 21);

  LPSPIC(7, 1);
  EXPECT_EQ(static_cast<uint32_t>(W(buffer_, 22)), (1u << 31) | (1u << 30) | 7u);
  LPSPIC(7, 0);
  EXPECT_EQ(static_cast<uint32_t>(W(buffer_, 22)), (1u << 30) | 7u);
  LPSPIC(8, 1);
  EXPECT_EQ(Report().size(), 14u);
  EXPECT_EQ(Report()[7], " **VRAX ERROR             9");
}

TEST_F(BufferTest, DirectoryFindsEverySegmentThroughSplitsDeletesAndCompaction) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 90; ++i) ids.push_back((i * 37) % 90 + 1);  // not in order
  for (int32_t id : ids) Segment(id);
  EXPECT_LT(W(buffer_, kWords - 2), -3 * 53);  // more nodes than the first leaf
  for (int32_t id = 1; id <= 90; ++id) EXPECT_EQ(W(buffer_, GraphicsFindSegment(1, id) + 1) & 0x0FFFFFFF, id) << id;
  const auto directory = GraphicsBufferDirectory(address_);
  ASSERT_EQ(directory.size(), 90u);
  for (std::size_t i = 1; i < directory.size(); ++i) EXPECT_LT(directory[i - 1].first, directory[i].first);

  // Delete every other segment by storing it again, until the garbage
  // outgrows the free area and the next record compacts the buffer.
  int32_t id = 1;
  bool grew = false;
  do {
    Segment(id);
    grew = grew || W(buffer_, 5) > 0;
    id += 2;
  } while (W(buffer_, 5) != 0 && id <= 90);
  ASSERT_TRUE(grew);
  ASSERT_EQ(W(buffer_, 5), 0) << "no compaction";
  EXPECT_EQ(W(buffer_, W(buffer_, 2)), W(buffer_, 4));
  for (int32_t k = 1; k <= 90; ++k) {
    const int32_t record = GraphicsFindSegment(1, k);
    ASSERT_NE(record, 0) << k;
    EXPECT_EQ(W(buffer_, record + 1) & 0x0FFFFFFF, k) << k;
    EXPECT_EQ(W(buffer_, record + 2), k * 16 + 10) << k;
  }
  EXPECT_EQ(GraphicsBufferDirectory(address_).size(), 90u);
}

TEST_F(BufferTest, FullBufferStoresUpToTheOverflowAndTheRunGoesOn) {
  BGNPIC(3);
  for (int i = 0; i < 600; ++i) LINE(static_cast<float>(i), 0, 1);
  ENDPIC();
  ASSERT_EQ(Report().size(), 7u);  // once for the segment
  EXPECT_EQ(Report()[0], " **VRAX ERROR             1");
  const int32_t record = GraphicsFindSegment(1, 3);
  ASSERT_EQ(record, 9);
  EXPECT_GT(W(buffer_, 9), 1000);
  EXPECT_LE(W(buffer_, 2) + W(buffer_, 4), kWords - 4 + W(buffer_, kWords - 2));
  // The record took what was free: the next segment is drawn, not stored,
  // and said so once more.
  Segment(4);
  EXPECT_EQ(GraphicsFindSegment(1, 4), 0);
  ASSERT_EQ(Report().size(), 14u);
  EXPECT_EQ(Report()[12], " * VALUE                  4");
}

TEST_F(BufferTest, ReleasedBufferStopsStorageAndDeletesItsSegmentsOnTheDevice) {
  Segment(5);
  RLSBUF(buffer_);
  EXPECT_EQ(Kernel().storageKind, 0);
  EXPECT_EQ(Kernel().bufferCurrent, 0);
  RLSBUF(buffer_);  // not registered any more
  EXPECT_EQ(Report(), ReportLines(2, 2, 8, 7, 1, 0));
  BGNPIC(6);  // stored device, no buffer: reported, drawn all the same
  EXPECT_EQ(Report().size(), 14u);
  EXPECT_EQ(Report()[7], " **VRAX ERROR             5");
  EXPECT_EQ(Kernel().segment, 6);
}

TEST_F(KernelTest, RetainedModeDecidesStorageOnHitDevices) {
  RecorderAnswers answers;
  answers.storageType = 4;
  const int32_t slot = OpenRecorded(72, answers);
  std::vector<int32_t> buffer(1000);
  NITBUF(buffer, 1000);
  BGNPIC(1);  // not retained: not stored
  ENDPIC();
  EXPECT_EQ(GraphicsFindSegment(1, 1), 0);
  RETAIN(1);
  BGNPIC(2);
  // The begin-segment word goes to the hit device alone: the begin of
  // storing is the last the device heard.
  const RecordedCall& begin = RecorderCalls(slot).back();
  EXPECT_EQ(begin.inquiry, 6 * 256 + 66);
  EXPECT_EQ(begin.params[4], 2);
  EXPECT_EQ(begin.params[6], 9);
  ENDPIC();
  EXPECT_EQ(GraphicsFindSegment(1, 2), 9);
  EXPECT_EQ(W(buffer, 9), 2);  // the device answered no length: header only
}

TEST_F(KernelTest, NamedPartsNestTenDeepAndAreClosedAtTheEnd) {
  const int32_t slot = OpenRecorded(72);
  BGNPIC(1);
  RecorderClear(slot);
  for (int32_t name = 1; name <= 11; ++name) BGNNAM(name);
  EXPECT_EQ(Report(), ReportLines(21, 2, 13, 186, 0, 10));
  ENDNAM();
  ENDPIC();  // nine still open
  std::vector<int32_t> expected;
  for (int32_t name = 1; name <= 10; ++name) expected.push_back(name * 16 + 3);
  for (int i = 0; i < 10; ++i) expected.push_back(3);
  expected.push_back(10);
  EXPECT_EQ(RecorderWords(slot), expected);
  EXPECT_EQ(Report()[7], " **VRAX ERROR            16");
  EXPECT_EQ(Report()[12], " * VALUE                  9");
  BGNPIC(2);
  ENDNAM();  // none open
  EXPECT_EQ(Report()[14], " **VRAX ERROR            16");
  EXPECT_EXIT(BGNNAM(4096), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BGNPIC(268435456), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace korvel::graphicstest

namespace korvel::graphicstest {
namespace {

TEST_F(KernelTest, DirectoryStaysSearchableUnderRandomInsertsAndDeletes) {
  NITDEV(0);
  std::vector<int32_t> buffer(40000, 0);
  NITBUF(buffer, 40000);
  const int32_t address = GsLoc(buffer[0]);
  std::mt19937 random(58);
  std::vector<int32_t> ids(600);
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i * 7 + 3);
  std::shuffle(ids.begin(), ids.end(), random);
  for (int32_t id : ids) {
    BGNPIC(id);
    ENDPIC();
  }
  EXPECT_LT(buffer[40000 - 3], -25 * 53);  // at least 25 leaves: the tree has grown levels
  std::set<int32_t> live(ids.begin(), ids.end());
  std::shuffle(ids.begin(), ids.end(), random);
  for (std::size_t i = 0; i < 450; ++i) {
    G1STOR(3, ids[i], 0);
    live.erase(ids[i]);
    if (i % 50 != 0) continue;
    const auto directory = GraphicsBufferDirectory(address);
    ASSERT_EQ(directory.size(), live.size()) << i;
    std::size_t k = 0;
    for (int32_t id : live) EXPECT_EQ(directory[k++].first, id);
  }
  EXPECT_TRUE(Report().empty());
  for (int32_t id : ids) {
    const int32_t record = GraphicsFindSegment(1, id);
    if (live.count(id) == 0) {
      EXPECT_EQ(record, 0) << id;
      continue;
    }
    ASSERT_NE(record, 0) << id;
    EXPECT_EQ(buffer[static_cast<std::size_t>(record)] & 0x0FFFFFFF, id);
  }
  // New segments reuse the freed nodes and are found as well.
  for (int32_t id = 5000; id < 5100; ++id) {
    BGNPIC(id);
    ENDPIC();
  }
  for (int32_t id = 5000; id < 5100; ++id) EXPECT_NE(GraphicsFindSegment(1, id), 0) << id;
  EXPECT_EQ(GraphicsBufferDirectory(address).size(), live.size() + 100);
}

TEST_F(KernelTest, ReleasingAnotherBufferKeepsTheCurrentOne) {
  NITDEV(0);
  std::vector<int32_t> older(600), newer(600);
  NITBUF(older, 600);
  NITBUF(newer, 600);
  EXPECT_EQ(older[0], 0);
  EXPECT_EQ(newer[0], GsLoc(older[0]));
  RLSBUF(older);
  EXPECT_EQ(Kernel().bufferCurrent, GsLoc(newer[0]));
  EXPECT_EQ(newer[0], 0);  // unlinked
  BGNPIC(1);
  ENDPIC();
  EXPECT_EQ(GraphicsFindSegment(1, 1), 9);
  EXPECT_TRUE(Report().empty());
}

}  // namespace
}  // namespace korvel::graphicstest
