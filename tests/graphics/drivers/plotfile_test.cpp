// The parts every plot-file driver shares: the output descriptor, opening a
// named file, the user-pattern checks and the buffered character output.
#include "graphics/drivers/plotfile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "graphics/kernel/gs.h"
#include "platform/rawfile.h"
#include "tests/graphics/kernel/kernel_fixture.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Descriptor choice, file opening and pattern checks are tested by their return values and report
// lines, the buffered writer by its counters and by the file it leaves. The writer has two stages:
// characters collect in a small buffer, which is handed to a larger block when it reaches the
// threshold or when Hand is called, and the block goes on to the file. Drain empties both stages,
// so it has to come before the descriptor is closed and the content is compared.
class PlotFileTest : public graphicstest::KernelTest {};

TEST(PlotChannelTest, OptionOneIsPreferredThenTheHundredsThenOne) {
  struct Case {
    int32_t hundreds, option1, channel;
  };
  // A positive option 1 wins, otherwise a positive hundreds digit, otherwise 1. Negative options
  // count as not given: {2, -1} yields 2 and {0, -5} yields 1.
  const Case cases[] = {
      {0, 0, 1},  // nothing given: descriptor 1
      {3, 0, 3},  // device 390 without option 1
      {3, 2, 2},  // option 1 smaller than the hundreds still wins
      {0, 7, 7}, {4, 9, 9}, {0, -5, 1}, {2, -1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlotChannel(c.hundreds, c.option1), c.channel) << c.hundreds << " " << c.option1;
}

TEST_F(PlotFileTest, PlotFileNamesKeepInnerBlanksAndLoseTrailingOnes) {
  const std::string name = RunFolderText() + "My Plots x.PS";
  const int32_t d = PlotOpenFile("My Plots x.PS    ");
  // Descriptors 0 to 2 are the standard streams, so a newly opened file is expected at 3 or above.
  ASSERT_GE(d, 3);
  // GsWriteChars takes one character per 32-bit word, not packed bytes.
  const int32_t text[] = {'%', '!', '\n'};
  GsWriteChars(d, text, 3);
  GsCloseFile(d);
  EXPECT_EQ(ReadAll(name), "%!\n");
  // A name of blanks alone has nothing left after trimming and is refused with a negative result,
  // like a path whose folder is missing.
  EXPECT_LT(PlotOpenFile("     "), 0);
  EXPECT_LT(PlotOpenFile("no-such-folder/x.PS"), 0);
}

TEST_F(PlotFileTest, PatternDefinitionsOutsideTheSlotsOrWithoutCellsAreRefusedWithALine) {
  EXPECT_TRUE(PlotPatternAccepted("PS", 3, 1, 1));
  EXPECT_TRUE(PlotPatternAccepted("PS", 7, 32, 32));
  struct Case {
    int32_t pattern, columns, rows;
    const char* line;
  };
  // Each row breaks one rule only, so the expected line names that rule: the number must lie in 3
  // to 7, and columns and rows must be at least 1.
  const Case refused[] = {
      {2, 4, 4, "PS: fill pattern definition ignored: pattern number 2 is not 3 to 7"},
      {0, 4, 4, "PS: fill pattern definition ignored: pattern number 0 is not 3 to 7"},
      {8, 4, 4, "PS: fill pattern definition ignored: pattern number 8 is not 3 to 7"},
      {5, 0, 4, "PS: fill pattern definition ignored: columns 0 is less than 1"},
      {5, 4, -1, "PS: fill pattern definition ignored: rows -1 is less than 1"},
  };
  std::vector<std::string> expected;
  for (const Case& c : refused) {
    EXPECT_FALSE(PlotPatternAccepted("PS", c.pattern, c.columns, c.rows));
    expected.push_back(c.line);
  }
  // Comparing the whole report also shows that the two accepted definitions above added no line.
  EXPECT_EQ(Report(), expected);
}

TEST_F(PlotFileTest, WriterContentDoesNotDependOnItsBufferSizes) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += static_cast<char>(i % 7 == 6 ? '\n' : 'a' + i % 26);
  std::vector<std::string> files;
  for (const int32_t threshold : {1, 80, 300}) {
    // A block of 1 passes characters on at once, while 8192 exceeds the 2000 characters of the
    // text, so there the content depends on Drain.
    for (const int32_t block : {1, 500, 8192}) {
      const std::string leaf = "w" + std::to_string(threshold) + "-" + std::to_string(block);
      const std::string name = RunFolderText() + leaf;
      const int32_t d = PlotOpenFile(leaf);
      ASSERT_GE(d, 3);
      PlotWriter w(threshold, block);
      w.Open(d);
      for (std::size_t i = 0; i < text.size(); ++i) {
        w.Put(static_cast<unsigned char>(text[i]));
        // Hands over a partly filled buffer at positions unrelated to the threshold, which must
        // neither lose nor repeat characters.
        if (i % 333 == 0) w.Hand();
      }
      w.Drain();
      EXPECT_FALSE(w.failed());
      GsCloseFile(d);
      EXPECT_EQ(ReadAll(name), text) << threshold << " " << block;
    }
  }
}

// Text is Put of each of its characters: after every piece the column, the
// characters waiting in the driver's buffer and the hand-overs agree, and
// both files hold the text, whatever the sizes of the buffer and the block
// and wherever the pieces' line feeds fall.
TEST_F(PlotFileTest, TextWritesAsPutOfEveryCharacter) {
  std::string text;
  // Two periods, 11 and 37, make the line lengths irregular, so line feeds fall at varying places
  // within the pieces.
  for (int i = 0; i < 3000; ++i) text += static_cast<char>(i % 11 == 10 || i % 37 == 36 ? '\n' : 'A' + i % 26);
  for (const int32_t threshold : {1, 7, 300}) {
    for (const int32_t block : {1, 50, 8192}) {
      const std::string tag = std::to_string(threshold) + "-" + std::to_string(block);
      const int32_t dp = PlotOpenFile("put" + tag), dt = PlotOpenFile("text" + tag);
      ASSERT_GE(dp, 3);
      ASSERT_GE(dt, 3);
      PlotWriter byPut(threshold, block), byText(threshold, block);
      byPut.Open(dp);
      byText.Open(dt);
      // The piece length runs 1, 4, 7 up to 43, then 5, 8 and so on, giving pieces shorter than,
      // equal to and longer than the threshold of 7. The step uses the old length before the new
      // one is computed, and substr shortens the last piece.
      for (std::size_t at = 0, n = 1; at < text.size(); at += n, n = n % 41 + 3) {
        const std::string_view piece = std::string_view(text).substr(at, n);
        for (const char c : piece) byPut.Put(static_cast<unsigned char>(c));
        byText.Text(piece);
        ASSERT_EQ(byText.column(), byPut.column()) << tag << " at " << at;
        ASSERT_EQ(byText.pending(), byPut.pending()) << tag << " at " << at;
        ASSERT_EQ(byText.handed(), byPut.handed()) << tag << " at " << at;
        // Both writers are handed over at the same points, so their counters stay comparable and
        // later pieces also start from an empty buffer.
        if (at % 5 == 0) {
          byPut.Hand();
          byText.Hand();
        }
      }
      byPut.Drain();
      byText.Drain();
      GsCloseFile(dp);
      GsCloseFile(dt);
      EXPECT_EQ(ReadAll(RunFolderText() + "put" + tag), text) << tag;
      EXPECT_EQ(ReadAll(RunFolderText() + "text" + tag), text) << tag;
    }
  }
}

TEST_F(PlotFileTest, WriterHandsItsBufferOverOnlyWhenFullAndCountsColumns) {
  const std::string name = RunFolderText() + "counted";
  const int32_t d = PlotOpenFile("counted");
  ASSERT_GE(d, 3);
  PlotWriter w(300);
  w.Open(d);
  // One character below the threshold of 300, so everything still waits and no hand-over is
  // counted.
  w.Text(std::string(299, 'x'));
  EXPECT_EQ(w.pending(), 299);
  EXPECT_EQ(w.handed(), 0);
  EXPECT_EQ(w.column(), 299);
  // The 300th character fills the buffer and causes the hand-over, and as a line feed it also
  // returns the column to 0.
  w.Put('\n');
  EXPECT_EQ(w.pending(), 0);
  EXPECT_EQ(w.handed(), 1);
  EXPECT_EQ(w.column(), 0);
  w.Text("ab");
  EXPECT_EQ(w.column(), 2);
  EXPECT_EQ(ReadAll(name), "");  // still in the block beneath
  w.Drain();
  GsCloseFile(d);
  EXPECT_EQ(ReadAll(name), std::string(299, 'x') + "\nab");
}

TEST_F(PlotFileTest, AFailedWriteIsKept) {
  const int32_t d = PlotOpenFile("full");
  ASSERT_GE(d, 3);
  PlotWriter w(10, 20);
  w.Open(d);
  w.Text("first line\n");
  // Draining here puts the first line in the file before the fault is set, so the later failure
  // can concern only the second line.
  w.Drain();
  EXPECT_FALSE(w.failed());
  platform::RawSetDiscFull(true);
  w.Text("second line\n");
  w.Drain();
  platform::RawFaultsReset();
  // The fault is already lifted at this point, so the writer must have remembered the failure
  // itself.
  EXPECT_TRUE(w.failed());
  GsCloseFile(d);
  EXPECT_EQ(ReadAll(RunFolderText() + "full"), "first line\n");
}

}  // namespace
}  // namespace korvel
