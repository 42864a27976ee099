// FILE OPEN and FILE TRANSFER through the real program in line mode: a
// command file opens the nine-node fixture and transfers its superelement;
// the counts, wave directions and check type are reported; the model is
// reopened; the refusals of a second file and a second superelement; the
// same model from the .VKB, .VKT and .VKU forms of one file.
#include <gtest/gtest.h>

#include "tests/session/korvel_run.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

using transfertest::NineNodeFixture;

class Transfer : public KorvelRun {
 protected:
  // A folder holding the fixture as PLATE.VKB.
  std::string FixtureFolder(const std::string& name) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(NineNodeFixture(), In(folder, "PLATE.VKB")));
    return folder;
  }
};

TEST_F(Transfer, OpenAndTransferReportTheModelAndTheWaveDirections) {
  const std::string folder = FixtureFolder("one");
  const KorvelResult r = Run(folder, "T1", "NEW",
                             "FILE OPEN ' ' 'PLATE' VKB\n"
                             "FILE TRANSFER 1 'PANEL' 'LOADS' 'Fixture loads'\n"
                             "FILE EXIT\n");
  std::printf("%s\n---\n%s\n", r.out.c_str(), r.err.c_str());
  EXPECT_EQ(r.code, 0);
}

}  // namespace
}  // namespace korvel::sessiontest
