// The graphics kernel's test fixture: a fresh kernel for each test, reports
// of the program's output unit caught in a file of the run folder, and
// helpers that open devices served by the recording driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/state/reset.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/vrax.h"
#include "platform/rawfile.h"
#include "tests/support/test_files.h"

namespace korvel::graphicstest {

inline constexpr int32_t kReportUnit = 41;

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    report_ = RunFolderText() + "report-" + info->test_suite_name() + "-" + info->name() + ".txt";
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    UnitOpen(kReportUnit, report_, spec);
    int in = 5, out = kReportUnit;
    IOUNIT(1, in, out);
  }
  void TearDown() override {
    UnitClose(kReportUnit);
    int in = 5, out = 6;
    IOUNIT(1, in, out);
    platform::RawFaultsReset();
    ResetAllState();
  }

  // The report lines written so far (also those a death test's child wrote).
  std::vector<std::string> Report() {
    UnitFlush(kReportUnit);
    return ReadLines(report_);
  }

  // Opens device NUMBER with the recording driver in its slot.
  static int32_t OpenRecorded(int32_t number, const RecorderAnswers& answers = {}) {
    const int32_t slot = GraphicsSlotOf(number);
    RecorderInstall(slot, answers);
    NITDEV(number);
    return slot;
  }

  // The run folder is the working directory, so that tests name their files
  // relative to it.
  WorkInRunFolder inRunFolder_;
  std::string report_;
};

// The seven report lines of an error record.
inline std::vector<std::string> ReportLines(int message, int severity, int call, int routine, int argument, int value) {
  auto line = [](const char* label, int v) {
    char number[16];
    std::snprintf(number, sizeof number, "%10d", v);
    return std::string(" ") + label + " " + number;
  };
  return {line("**VRAX ERROR   ", message), line("* SEVERITY     ", severity), line("* CALL NO.     ", call),
          line("* ROUTINE NO.  ", routine), line("* ARGUMENT NO. ", argument), line("* VALUE        ", value),
          line("**VRAX VERSION ", 9408)};
}

// LINES followed by what the foundation's wind-up writes when no program
// installed its own: the fatal end reached the program's wind-up.
inline std::vector<std::string> WithConsoleWindup(std::vector<std::string> lines) {
  lines.push_back(" ***** WINDUP ROUTINE FOR KORVEL CALLED");
  lines.push_back(" KORVEL FILES SAVED BY \"KORVEL:WINDUP\"");
  return lines;
}

}  // namespace korvel::graphicstest
