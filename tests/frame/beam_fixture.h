// A small beam model on a results file made by the results-file builder,
// opened as FILE OPEN leaves it, on top of the scratch model database.
#pragma once

#include <optional>
#include <string>

#include "resfile/builder/results_builder.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {

class BeamFileTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    file_.emplace();
  }
  void TearDown() override {
    file_.reset();
    FrameTest::TearDown();
  }

  // Builds SPEC in the run folder, starts the engine, opens the file as
  // results file 1 and selects its superelement.
  void Open(const ResultsFileSpec& spec) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    file_->Open(spec, RunFolderText() + name + "_BEAM.VKB", Path("engine.prt"));
  }

  std::optional<OpenResultsFile> file_;
};

}  // namespace korvel::frametest
