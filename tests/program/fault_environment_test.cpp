// The file faults that a test sets for a whole program run through the
// environment (KORVEL_TEST_FAULTS) reach only the test copy of the program,
// korvel_faulttest: the shipped korvel has no reader of the variable and
// runs as if it were not set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/rawfile.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

const std::string kShipped = korvel::testing::ChildProgramPath(KORVEL_PROGRAM);
const std::string kTestCopy = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);

// Sets the variable for the runs in its scope.
class FaultsSet {
 public:
  explicit FaultsSet(const std::string& faults) { platform::SetEnvironment("KORVEL_TEST_FAULTS", faults); }
  ~FaultsSet() { platform::SetEnvironment("KORVEL_TEST_FAULTS", std::nullopt); }
  FaultsSet(const FaultsSet&) = delete;
  FaultsSet& operator=(const FaultsSet&) = delete;
};

class FaultEnvironment : public KorvelRun {
 protected:
  KorvelResult NewModel(const std::string& program, const std::string& folder, const std::string& faults) {
    program_ = program;
    const FaultsSet set(faults);
    return Run(folder, "T1", "NEW", "FILE EXIT\n");
  }
};

TEST_F(FaultEnvironment, ShippedProgramRunsAsIfNoFaultsWereSet) {
  int run = 0;
  for (const char* faults : {"kill-at=1", "nospace-from=1", "kill-at=1,nospace-from=1,count"}) {
    SCOPED_TRACE(faults);
    const std::string folder = Folder("shipped" + std::to_string(++run));
    const KorvelResult r = NewModel(kShipped, folder, faults);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("raw file writes"), std::string::npos) << r.err;
    // The model it saved opens.
    program_ = kShipped;
    const KorvelResult o = Run(folder, "T1", "OLD", "FILE EXIT\n");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(o.out.find("damaged"), std::string::npos) << o.out;
  }
}

TEST_F(FaultEnvironment, TestCopyObeysTheFaults) {
  const KorvelResult killed = NewModel(kTestCopy, Folder("killed"), "kill-at=1");
  EXPECT_EQ(killed.code, platform::kRawKilledExitCode) << killed.out << killed.err;
  const KorvelResult full = NewModel(kTestCopy, Folder("full"), "nospace-from=1");
  EXPECT_NE(full.code, 0) << full.out << full.err;
  EXPECT_NE(full.code, platform::kRawKilledExitCode) << full.out << full.err;
  const KorvelResult counted = NewModel(kTestCopy, Folder("counted"), "count");
  EXPECT_EQ(counted.code, 0) << counted.out << counted.err;
  EXPECT_NE(counted.err.find("raw file writes: "), std::string::npos) << counted.err;
}

// The output with its digits masked: the clock's dates and times differ
// between two runs, and no other number of a new model's start and exit
// does.
std::string WithoutDates(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
  return text;
}

// The files a run left in FOLDER, each with its size.
std::map<std::string, std::uintmax_t> FilesIn(const std::string& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = entry.file_size();
  return files;
}

// What the shipped program does with every fault of the variable set is
// what it does without it: the same exit, the same output (dates aside) and
// the same files of the same sizes, in every build type. The test copy, run
// the same way, obeys the faults (TestCopyObeysTheFaults), so the variable
// set here is one that a reader would act on.
TEST_F(FaultEnvironment, ShippedProgramBehavesAsWithoutTheVariable) {
  program_ = kShipped;
  const std::string commands = "FILE EXIT\n";
  const std::string plainFolder = Folder("plain");
  const KorvelResult plain = Run(plainFolder, "T1", "NEW", commands);
  ASSERT_EQ(plain.code, 0) << plain.out << plain.err;
  const std::string faultedFolder = Folder("faulted");
  KorvelResult faulted;
  {
    const FaultsSet set("kill-at=1,nospace-from=1,count");
    faulted = Run(faultedFolder, "T1", "NEW", commands);
  }
  EXPECT_EQ(faulted.code, plain.code) << faulted.out << faulted.err;
  EXPECT_EQ(WithoutDates(faulted.out), WithoutDates(plain.out));
  EXPECT_EQ(WithoutDates(faulted.err), WithoutDates(plain.err));
  EXPECT_EQ(FilesIn(faultedFolder), FilesIn(plainFolder));
}

}  // namespace
}  // namespace korvel::sessiontest
