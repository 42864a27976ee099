// Runs of the line-mode driver in a child process for the end-to-end tests:
// a folder per test with the menu description, a command file, and what
// the run left behind (exit code, output streams, the calls the fake
// callbacks recorded, the journal).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/ui/ui_test_env.h"

namespace korvel::testing {

struct RunResult {
  int code = -1;
  std::string out, err, calls, journal;
};

inline std::string DriverPath() { return ChildProgramPath(KORVEL_UI_DRIVER); }

// menu_ names the menu description under the test data that the runs use.
class LineModeRun : public ::testing::Test {
 protected:
  explicit LineModeRun(std::string menu = "linemode.mnu") : menu_(std::move(menu)) {}

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = BuildPath("linemode_") + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteFile(folder_ + "/" + menu_, ReadFile(DataPath(menu_)));
  }

  // input: what the program reads from standard input after the command
  // file (nothing by default).
  RunResult Run(const std::string& name, const std::string& commandFile, const std::string& commands,
                const std::string& extra = "/FORCED-EXIT=ON", const std::string& input = "") {
    if (!commands.empty()) WriteFile(folder_ + "/" + commandFile, commands);
    std::filesystem::remove(folder_ + "/calls.txt");
    const std::string previous = std::filesystem::current_path().string();
    EXPECT_TRUE(platform::ChangeDirectory(folder_));
    const std::string arguments = "/INTERFACE=LINE /MENUFILE=" + menu_ + " /PREFIX=\" \" /NAME=" + name +
                                  " /STATUS=NEW /COMMAND-FILE=" + commandFile + " " + extra;
    WriteFile("nothing.txt", input);
    RunResult r;
    r.code = RunRedirected(DriverPath(), arguments, {"nothing.txt", "out.txt", "err.txt"});
    platform::ChangeDirectory(previous);
    // The standard streams are text streams: CR LF line ends on Windows.
    r.out = WithoutCr(ReadFile(folder_ + "/out.txt"));
    r.err = WithoutCr(ReadFile(folder_ + "/err.txt"));
    r.calls = ReadFile(folder_ + "/calls.txt");
    r.journal = ReadFile(folder_ + "/" + name + ".jnl");
    return r;
  }

  std::string menu_;
  std::string folder_;
};

}  // namespace korvel::testing
