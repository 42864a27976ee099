// A model file created by the start-up dialog's accept: the superelement
// table is there and no superelement is current yet.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/messages/hooks.h"
#include "frame/superelements.h"
#include "platform/files.h"
#include "qb/src/names.h"
#include "modeldir/records.h"
#include "session/kvsession.h"
#include "tests/frame/frame_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

void ToStderr(int kind, int, std::string_view text) {
  if (kind == -1) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// Creates the model W1 in FOLDER and exits with 10 + the presence check's
// status; 3 when the model cannot be created, 4 without the SUP table.
void NewModelThenCheck(const std::string& folder) {
  Hooks().messageSink = ToStderr;
  platform::ChangeDirectory(folder);
  int st = 0;
  XSPTXT("Prefix", " ", st);
  XSPTXT("ModelPrefix", "W1", st);
  XSPALT("Status", "New", st);
  XSPTXT("Device", "Unknown", st);
  int status = 99;
  KVINIT("Initiate+Acc", status);
  if (status != 0) std::exit(3);
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  int tab = 0, fld = 0, kind = 0;
  QBGTID("SUP.DDS", tab, fld, kind, ierr);
  if (ierr != 0) std::exit(4);
  RSSELD(saved, ierr);
  std::fflush(stderr);
  YXNSUP(status);
  std::fflush(stderr);
  std::exit(10 + status);
}

class NewModelTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    korvel::testing::ResetInterface();
    ResetKvSessionState();
  }
  void TearDown() override {
    ResetKvSessionState();
    korvel::testing::ResetInterface();
    FrameTest::TearDown();
  }
};

TEST_F(NewModelTest, NoSuperelementBeforeTheFirstTransfer) {
  const std::string folder = Path("new");
  std::filesystem::create_directories(folder);
  EXPECT_EXIT(NewModelThenCheck(folder), ::testing::ExitedWithCode(11),
              "WARNING - This database does not contain any superelements\\.");
}

}  // namespace
}  // namespace korvel::frametest
