// The file faults that a test sets for a whole program run through the
// environment (KORVEL_TEST_FAULTS) reach only the test copy of the program,
// korvel_faulttest: the shipped korvel has no reader of the variable, runs
// as if it were not set, and does not even hold its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// True when the program file holds the text (the files are large: a
// skipping search).
bool Holds(const std::string& file, const std::string& text) {
  return std::search(file.begin(), file.end(), std::boyer_moore_horspool_searcher(text.begin(), text.end())) !=
         file.end();
}

// The reader is test code: the shipped program holds neither the variable's
// name nor the reader's words, while the test copy does, which shows that
// the words looked for are the reader's own.
TEST(ShippedProgram, HoldsNoFaultReader) {
  const std::string shipped = korvel::testing::ReadFile(kShipped);
  const std::string tested = korvel::testing::ReadFile(kTestCopy);
  ASSERT_GT(shipped.size(), 100000u) << kShipped;
  ASSERT_GT(tested.size(), 100000u) << kTestCopy;
  for (const std::string word : {"KORVEL_TEST_FAULTS", "nospace-from=", "raw file writes: "}) {
    EXPECT_FALSE(Holds(shipped, word)) << word;
    EXPECT_TRUE(Holds(tested, word)) << word;
  }
}

}  // namespace
}  // namespace korvel::sessiontest
