// The check of a reopened model file's results files.
#include <array>
#include <string>
#include <vector>

#include "frame/loadsets.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {
namespace {

// Checks how YCSELR handles a load set whose results file cannot be found, a blank name and a name
// that the database does not hold. Each test first calls Model, which stores WAVES in directory 1,
// then selects directory 2 and empties the message list. YCSELR rewrites its name argument in
// place, so a refusal shows as "** None **" in the name while the status is still 0.
class LoadSetTest : public FrameTest {
 protected:
  // A load set WAVES with one load case in file 1, whose RIF record names
  // a file that does not exist.
  void Model(std::string_view date) {
    TwoDirectories();
    SelectDirectory(1);
    prefix_ = RunFolderText() + "nowhere/";
    AddLoadSetOfFile("WAVES", prefix_, "GONE", date);
    // Directory 2 differs from the one that holds WAVES, so the later CurrentDirectory checks show
    // that YCSELR restores the caller's selection.
    SelectDirectory(2);
    IssuedMessages().clear();
  }
  std::string prefix_;
};

TEST_F(LoadSetTest, MissingResultsFileMakesItsLoadSetUnusable) {
  Model("Tue Dec 15 10:00:00 2026");
  Chars<16> loadSet("WAVES");
  int status = -9;
  YCSELR(loadSet, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(loadSet.trimmed(), "** None **");
  EXPECT_EQ(CurrentDirectory(), 2);
  ASSERT_EQ(IssuedMessages().size(), 2u);
  // The run folder's length depends on where the tests run; a prefix above 53 characters is shown
  // as 53 asterisks. The date behaves alike: 24 characters come out as 14 asterisks, while the 11
  // of 15-DEC-2026 are printed.
  const std::string shownPrefix = prefix_.size() > 53 ? std::string(53, '*') : prefix_;
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"I Cannot Find Results File associated with Loadset WAVES",
                                      "The Results File details are as follows:", "Prefix  : " + shownPrefix,
                                      "Name    : GONE", "Created : **************"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
  EXPECT_EQ(IssuedMessages()[1].lines, (std::vector<std::string>{"", "IMPORTANT : You cannot use Loadset WAVES", ""}));
  EXPECT_EQ(IssuedMessages()[1].severity, 0);
  SelectDirectory(1);
  EXPECT_EQ(LoadSetUse("WAVES"), 1);
}

TEST_F(LoadSetTest, BlankAndAbsentLoadSets) {
  Model("15-DEC-2026");
  Chars<16> blank;
  int status = -9;
  YCSELR(blank, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(blank.trimmed(), "");
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(IssuedMessages()[0].lines.back(), "Created : 15-DEC-2026");
  IssuedMessages().clear();
  Chars<16> other("OTHER");
  YCSELR(other, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(other.trimmed(), "** None **");
  ASSERT_EQ(IssuedMessages().size(), 3u);
  EXPECT_EQ(IssuedMessages()[2].lines,
            (std::vector<std::string>{"I cannot Find Loadset OTHER",
                                      "Your database is corrupted. You are advised to re-create",
                                      "your database just to be on the safe side"}));
  EXPECT_EQ(IssuedMessages()[2].severity, 1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

}  // namespace
}  // namespace korvel::frametest
