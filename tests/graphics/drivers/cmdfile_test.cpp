// The command-file driver: records of 280 words behind "SVRA", positions
// without z unless option word 9 asks for it, the name from a text option or
// the prompt, a refused open, and a picture read back to its commands.
#include "graphics/drivers/cmdfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/vrax.h"
#include "platform/rawfile.h"
#include "tests/graphics/drivers/drivers_fixture.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;

// Commands go to the driver either directly or through the kernel's drawing calls, and the file is
// then read back as words or raw bytes and compared with what was sent. The tests talk to the
// driver through the shared kernel state: words, inquiry parameters and the execute status. The
// file name must be in place before the open, and the driver is terminated before the words are
// decoded, because a partly filled record is not yet in the file.
constexpr int32_t kClose = 8 + 16 * 4 + 256 * 255;

class CommandFileTest : public DriverTest {
 protected:
  // Opens the driver on a file of the run folder with option word 9.
  std::string Open(const std::string& leaf, int32_t option9 = 0) {
    const std::string name = RunFolderText() + leaf;
    // The driver takes the name from the kernel state during the open call, so it has to be stored
    // first.
    Kernel().optionText[1] = name;
    Call(DRCMDF, kDriverOpen);
    // Inquire fills parameter words from 1 onward, so the ninth value of the list lands in word 9.
    Inquire(DRCMDF, 64, {0, 0, 8 * 256 + 2, 0, 0, 0, 0, 0, option9});
    return name;
  }
};

TEST_F(CommandFileTest, PositionsLoseTheirZUnlessOptionNineIsOne) {
  for (const int32_t option : {0, 1}) {
    const std::string name = Open("z" + std::to_string(option) + ".cmd", option);
    Inquire(DRCMDF, 67);
    EXPECT_EQ(Kernel().params[6], 0);
    EXPECT_EQ(Kernel().params[1], 0);
    Execute(DRCMDF, Move(1, 1.0f, 2.0f, 3.0f));
    Execute(DRCMDF, {kClose});
    Call(DRCMDF, kDriverTerminate);
    std::string error;
    const std::vector<int32_t> words = ReadCommandFile(name, error);
    EXPECT_EQ(error, "");
    // Adding 1024 to the command word marks an omitted z. The move 5 + 16 = 21 with three
    // coordinates becomes 1045 with two, so option 0 gives four words in all and option 1 gives
    // five.
    const std::vector<int32_t> expected =
        option == 1 ? std::vector<int32_t>{5 + 16, PutReal(1.0f), PutReal(2.0f), PutReal(3.0f), kClose}
                    : std::vector<int32_t>{5 + 16 + 1024, PutReal(1.0f), PutReal(2.0f), kClose};
    // A record is stored at full length even when few words were sent, so only the head is
    // compared. This check keeps the iterator range below inside the vector.
    ASSERT_GE(words.size(), expected.size());
    EXPECT_EQ(std::vector<int32_t>(words.begin(), words.begin() + static_cast<long>(expected.size())), expected);
  }
}

TEST_F(CommandFileTest, RecordsHold279CommandWordsAfterTheIdentifier) {
  const std::string name = Open("records.cmd");
  // One-word commands whose values cycle through 1 to 9, so neighbouring words differ and a
  // shifted or lost word shows.
  for (int i = 0; i < 279; ++i) Execute(DRCMDF, {8 + 16 + 256 * (i % 9 + 1)});
  const std::string bytes1 = ReadAll(name);
  // The file is read before the terminate call, which proves that filling the record triggers the
  // write. The size is 4 + 1120 + 4 = 1128 bytes, the outer fours being the frame.
  EXPECT_EQ(bytes1.size(), 4u + 280 * 4 + 4);  // one framed record, written when full
  EXPECT_EQ(bytes1.substr(4, 4), "SVRA");
  Execute(DRCMDF, {kClose});
  Call(DRCMDF, kDriverTerminate);
  std::string error;
  const std::vector<int32_t> words = ReadCommandFile(name, error);
  EXPECT_EQ(error, "");
  // The reader drops the identifier of each record, so two records of 280 words give 558 words,
  // not 560.
  ASSERT_EQ(words.size(), 2u * 279);
  EXPECT_EQ(words[278], 8 + 16 + 256 * (278 % 9 + 1));
  EXPECT_EQ(words[279], kClose);  // the 280th word starts the second record
  const std::string bytes = ReadAll(name);
  EXPECT_EQ(bytes.size(), 2u * (4 + 280 * 4 + 4));
  EXPECT_EQ(bytes.substr(4 + 1120 + 4 + 4, 4), "SVRA");
}

TEST_F(CommandFileTest, WithoutANameTheDriverAsksForOne) {
  const std::string name = RunFolderText() + "asked.cmd";
  const std::string input = RunFolderText() + "answer.txt";
  WriteFile(input, "asked.cmd\n");  // relative to the run folder, the working directory
  // The driver reads the answer from standard input, so the redirection has to come before the
  // open.
  ASSERT_NE(std::freopen(input.c_str(), "r", stdin), nullptr);
  testing::internal::CaptureStdout();
  Call(DRCMDF, kDriverOpen);
  Inquire(DRCMDF, 64);
  const std::string prompt = testing::internal::GetCapturedStdout();
  EXPECT_EQ(prompt, "Name of file where VRAX-F commands are to be stored:\n");
  Call(DRCMDF, kDriverTerminate);
  EXPECT_TRUE(FileExists(name));
}

TEST_F(CommandFileTest, AFileThatCannotBeOpenedRefusesTheDevice) {
  testing::internal::CaptureStdout();
  Open("no-such-folder/x.cmd");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error when opening file\n");
  Inquire(DRCMDF, 67);
  EXPECT_EQ(Kernel().params[1], 133);
  // Reading the error clears it: the second inquiry finds 0.
  Inquire(DRCMDF, 67);
  EXPECT_EQ(Kernel().params[1], 0);
  EXPECT_EQ(Execute(DRCMDF, {8 + 16 + 256}), 0);  // nothing to write to
}

TEST_F(CommandFileTest, AFailedRecordWriteSetsTheDeviceFullFlag) {
  Open("full.cmd");
  // These 278 words leave the record one short of its 279, so nothing is written yet and the fault
  // set next hits exactly one write.
  for (int i = 0; i < 278; ++i) EXPECT_EQ(Execute(DRCMDF, {8 + 16 + 256}), 0);
  platform::RawSetDiscFull(true);
  EXPECT_EQ(Execute(DRCMDF, {8 + 16 + 256}), -1);  // the word that fills the record
  platform::RawFaultsReset();
  Call(DRCMDF, kDriverTerminate);
}

TEST_F(CommandFileTest, DeviceDataAreTheFixedList) {
  // A sentinel value, so that an element the driver leaves alone cannot pass for an answer.
  Kernel().reals.fill(7.0f);
  Inquire(DRCMDF, 65, {0, 1, 6, 81});
  EXPECT_EQ(Kernel().reals[4], 1.0f);
  EXPECT_EQ(std::bit_cast<int32_t>(Kernel().reals[5]), 0x3B0039B3);
  EXPECT_EQ(Kernel().reals[6], 0.001f);
}

// Keeps every run the kernel sends and hands it on to the driver.
std::vector<std::vector<int32_t>>& Sent() {
  // The driver slot takes a plain function, which can carry no state of its own, so the runs live
  // in a static list that a test clears before use.
  static std::vector<std::vector<int32_t>> runs;
  return runs;
}
void Spy(int32_t& code) {
  const KernelState& k = Kernel();
  // A lone zero word is not recorded, so the comparison does not expect it in the file. Runs are
  // copied because the kernel uses the same word array for the next command.
  if (code == kDriverExecute && !(k.words[0] == 0 && k.wordCount <= 1))
    Sent().emplace_back(k.words.begin(), k.words.begin() + k.wordCount);
  DRCMDF(code);
}

TEST_F(CommandFileTest, APictureDrawnThroughTheKernelReadsBackToItsCommands) {
  Sent().clear();
  // Device 8 is served by slot 9. The spy replaces the driver that the fixture installed, and must
  // do so before the device is initialised.
  G1SETD(9, Spy);
  const std::string name = RunFolderText() + "picture.cmd";
  EXPECT_EQ(NITTTY(8, "picture.cmd"), 99);
  NITDEV(8);
  BGNPIC(1);
  COTIND(2);
  LINE(0.2f, 0.2f, 0);
  // At three stored words each, 150 positions need 450 words, more than the 279 of one record, so
  // the picture runs across a record boundary.
  for (int i = 0; i < 150; ++i) LINE(0.2f + 0.004f * static_cast<float>(i), i % 2 == 0 ? 0.3f : 0.6f, 1);
  MARKER(4);
  ENDPIC();
  RLSDEV(8);
  std::string error;
  const std::vector<int32_t> words = ReadCommandFile(name, error);
  EXPECT_EQ(error, "");
  const std::vector<std::vector<int32_t>> read = SplitCommandWords(words);
  ASSERT_EQ(read.size(), Sent().size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    std::vector<int32_t> expected = Sent()[i];
    // The kernel sends positions with z and the file holds them without: {21, x, y, z} is expected
    // back as {1045, x, y}. Other commands must return unchanged.
    if ((expected[0] & 15) == 5) {
      expected[0] += 1024;
      expected.pop_back();
    }
    EXPECT_EQ(read[i], expected) << i;
  }
  EXPECT_EQ(read.back(), std::vector<int32_t>{kClose});
}

}  // namespace
}  // namespace korvel
