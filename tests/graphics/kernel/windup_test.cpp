// A fatal graphics error in a program with an open model: the devices are
// closed, the program's wind-up saves the model, and the process ends with
// exit code 1. Driven through a small program that opens a model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.h"
#include "tests/support/test_files.h"

#ifdef KORVEL_GRAPHICS_PROBE
namespace korvel {
namespace {

std::string ProbePath() {
  std::string path = KORVEL_GRAPHICS_PROBE;
#ifdef _WIN32
  if (path.starts_with('/')) path.insert(0, "Z:");
#endif
  return path;
}

int RunProbe(std::vector<std::string> args) {
  platform::ProcessSpec spec;
  spec.program = ProbePath();
  args.insert(args.begin(), spec.program);
  spec.args = args;
  const auto process = platform::StartProcess(spec);
  if (!process) return -1;
  return platform::WaitProcess(*process);
}

TEST(GraphicsFatalEnd, SavesTheOpenModelBeforeTheProcessEnds) {
  const std::string folder = RunFolderText() + "windup-model";
  const std::string report = RunFolderText() + "windup-report.txt";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_EQ(RunProbe({"stop", folder, report}), 1);
  const std::string text = ReadAll(report);
  const std::string graphics = " **VRAX ERROR            11\n * SEVERITY               3\n";
  const std::size_t reported = text.find(graphics);
  const std::size_t saved = text.find(" KORVEL FILES SAVED BY \"KORVEL:WINDUP\"");
  ASSERT_NE(reported, std::string::npos) << text;
  ASSERT_NE(saved, std::string::npos) << text;
  EXPECT_LT(reported, saved);
  EXPECT_NE(text.find(" * VALUE                300\n"), std::string::npos) << text;
  EXPECT_EQ(RunProbe({"check", folder}), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvel
#endif
