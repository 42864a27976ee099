// The system services: character streams and plot files, the word-buffer
// registry, waiting and the header texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "graphics/kernel/gs.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

std::vector<int32_t> Words(std::string_view text) {
  std::vector<int32_t> words;
  for (char c : text) words.push_back(static_cast<unsigned char>(c));
  return words;
}

std::string Text(const int32_t* words, int32_t n) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += static_cast<char>(words[i]);
  return text;
}

int32_t Create(const std::string& path) {
  const std::vector<int32_t> name = Words(path);
  return GsOpenFile(name.data(), static_cast<int32_t>(name.size()));
}

TEST_F(KernelTest, CharactersAreWrittenInChunksOfEightyFromTheirLowBytes) {
  const std::string path = RunFolderText() + "chunks.plt";
  std::vector<int32_t> chars(200);
  for (int i = 0; i < 200; ++i) chars[static_cast<std::size_t>(i)] = 0x100 + 'a' + i % 26;  // high bits dropped
  // Failing the third write leaves two whole chunks: writes of 80, 80 and 40.
  // A failed write ends the transfer: nothing lands in the place of the lost chunk.
  for (const auto& [failing, size] : std::vector<std::pair<int, std::size_t>>{{3, 160}, {2, 80}, {4, 200}}) {
    const int32_t fd = Create("chunks.plt");  // relative to the run folder, the working directory
    ASSERT_GE(fd, 3);
    platform::RawFailNthWrite(failing, EIO);
    // A failed write ends the transfer and the count says so.
    EXPECT_EQ(GsWriteChars(fd, chars.data(), 200), static_cast<int32_t>(size));
    platform::RawFaultsReset();
    EXPECT_EQ(GsWriteChars(fd, chars.data(), 0), 0);
    GsCloseFile(fd);
    const std::string written = ReadAll(path);
    EXPECT_EQ(written.size(), size) << failing;
    EXPECT_EQ(written.substr(0, 3), "abc");
  }
}

// A plot file's block goes out in one write, from the low bytes; a refused
// write leaves nothing of the block and says so.
TEST_F(KernelTest, ABlockIsWrittenInOneWriteFromItsLowBytes) {
  const std::string path = RunFolderText() + "block.plt";
  std::vector<int32_t> chars(5000);
  for (std::size_t i = 0; i < chars.size(); ++i) chars[i] = 0x200 + 'a' + static_cast<int32_t>(i % 26);
  const int32_t fd = Create("block.plt");
  ASSERT_GE(fd, 3);
  EXPECT_EQ(GsWriteBlock(fd, chars.data(), 0), 0);
  EXPECT_EQ(GsWriteBlock(fd, chars.data(), 5000), 5000);
  platform::RawFailNthWrite(1, EIO);
  EXPECT_EQ(GsWriteBlock(fd, chars.data(), 3), 0);
  platform::RawFaultsReset();
  EXPECT_EQ(GsWriteBlock(fd, chars.data() + 1, 2), 2) << "the next block follows the last written one";
  GsCloseFile(fd);
  const std::string written = ReadAll(path);
  ASSERT_EQ(written.size(), 5002u);
  EXPECT_EQ(written.substr(0, 3), "abc");
  EXPECT_EQ(written.substr(4998), "ghbc");
}

TEST_F(KernelTest, LinesAreReadUpToTheirLineFeedAndTheRestIsKept) {
  const std::string path = RunFolderText() + "replies.txt";
  const int32_t fd = Create(path);
  const std::string text = "abcdefghijk\n" + std::string(100, 'x') + "\n\xE9nd";
  const std::vector<int32_t> words = Words(text);
  GsWriteChars(fd, words.data(), static_cast<int32_t>(words.size()));
  GsRewindFile(fd);
  std::vector<int32_t> line(200, 0);
  EXPECT_EQ(GsReadLine(fd, line.data(), 5), 5);
  EXPECT_EQ(Text(line.data(), 5), "abcde");
  EXPECT_EQ(GsReadLine(fd, line.data(), 200), 100);  // across two reads
  EXPECT_EQ(GsReadLine(fd, line.data(), 200), 3);    // the end of input ends the line
  EXPECT_EQ(line[0], -23);                           // sign-extended
  EXPECT_EQ(GsReadLine(fd, line.data(), 200), 0);
  GsCloseFile(fd);
}

TEST_F(KernelTest, FileNamesAreCutToSeventyNineCharactersAndFailuresAreNegative) {
  // Names relative to the run folder, the working directory, so that the
  // cut falls inside the name whatever TMPDIR is.
  const std::string folder = RunFolderText();
  const std::string name = std::string(100, 'n');
  const int32_t fd = Create(name);
  ASSERT_GE(fd, 3);
  GsCloseFile(fd);
  EXPECT_TRUE(FileExists(folder + name.substr(0, 79)));
  EXPECT_FALSE(FileExists(folder + name));
  EXPECT_LT(Create("missing/x.ps"), 0);
}

TEST_F(KernelTest, WordAddressesReachCallerBuffersByHandleAndIndex) {
  std::vector<int32_t> block(10, 0);
  const int32_t address = GsRegisterWords(block);
  ASSERT_NE(address, 0);
  EXPECT_EQ(GsRegisterWords(block), address);  // once registered, the same address
  EXPECT_EQ(IG2RIX(address), 1);
  EXPECT_EQ(IG2RIX(GsLoc(block[4])), 5);
  EXPECT_EQ(GsWord(GsLoc(block[4])), &block[4]);

  int32_t in[3] = {7, 8, 9};
  GsCopyWords(address, 3, in, 3, 1);
  EXPECT_EQ(block, (std::vector<int32_t>{0, 0, 7, 8, 9, 0, 0, 0, 0, 0}));
  int32_t out[3] = {};
  GsCopyWords(GsLoc(block[1]), 3, out, 3, 0);  // word 3 counted from block word 2
  EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{8, 9, 0}));
  GsCopyWords(address, 9, in, 3, 1);  // words past the block are not touched
  EXPECT_EQ(block[8], 7);
  EXPECT_EQ(block[9], 8);

  int32_t loose = 0;
  EXPECT_EQ(GsLoc(loose), 0);
  GsForgetWords(address);
  EXPECT_EQ(GsWord(address), nullptr);
  EXPECT_EQ(IG2RIX(address), 0);
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_EQ(Report()[0].substr(0, 24), " IG2RIX : Address error ");
}

TEST_F(KernelTest, SleepIsBoundedAndTimeTextsFollowTheClassicForm) {
  static std::vector<int32_t> waits;
  waits.clear();
  GsSetSleeper([](int32_t ms) { waits.push_back(ms); });
  for (int32_t ms : {0, 250, 60000, -5}) GsSleep(ms);
  EXPECT_EQ(waits, (std::vector<int32_t>{1000, 250, 10000, 1000}));

  SetLocalClock([] { return platform::LocalDateTime{2026, 12, 6, 4, 51, 8}; });
  const struct {
    int32_t kind;
    const char* text;
  } cases[] = {{5, "Sun Dec  6 04:51:08 2026"}, {3, "Sun Dec  6 2026"}, {4, "04:51:08"}, {2, ""}};
  for (const auto& c : cases) {
    int32_t chars[24] = {};
    int32_t n = -1;
    GsTimeText(c.kind, chars, n);
    EXPECT_EQ(Text(chars, n), c.text) << c.kind;
  }
  SetLocalClock([] { return platform::LocalDateTime{2000, 2, 29, 23, 0, 0}; });
  Chars<24> header;
  int32_t n = 0;
  G2HTXT(5, header, n);
  EXPECT_EQ(header.trimmed(), "Tue Feb 29 23:00:00 2000");
  G2HTXT(1, header, n);
  EXPECT_EQ(header.trimmed(), "VANTO(VRAX-F)");
  EXPECT_EQ(n, 13);
  G2HTXT(2, header, n);
  EXPECT_EQ(header.trimmed(), "?");
  EXPECT_EQ(n, 1);
  SetLocalClock(nullptr);

  EXPECT_EQ(G2LENS("ab  "), 2);
  EXPECT_EQ(G2LENS("   "), 0);
  EXPECT_EQ(G2LENS(""), 0);
}

}  // namespace
}  // namespace korvel::graphicstest
