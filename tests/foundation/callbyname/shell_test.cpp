// Shell commands run through the platform's interpreter and are waited for;
// a command too long for the interpreter's command line is not run at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/callbyname/shell.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  fs::path dir = RunFolder() / ("korvel_shell_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// "echo" with redirection reads the same in cmd.exe and /bin/sh.
std::string MakeFileCommand(const fs::path& file) { return "echo made> \"" + file.string() + "\""; }

TEST(RunShellCommand, WaitsForTheCommand) {
  const fs::path file = Scratch("wait") / "made.txt";
  RunShellCommand(MakeFileCommand(file).c_str(), 0);
  // Waited for: the file is there the moment the call returns.
  EXPECT_TRUE(fs::exists(file));
}

TEST(RunShellCommand, RunsInTheCurrentDirectory) {
  const fs::path dir = Scratch("cwd");
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  RunShellCommand("echo made> relative.txt", 0);
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(dir / "relative.txt"));
}

TEST(RunShellCommand, TooLongCommandIsRefusedNotCut) {
  const fs::path dir = Scratch("long");
  const std::string base = MakeFileCommand(dir / "made.txt");
  const std::size_t lineWithoutCommand = ShellCommandLine("")->size();
  const std::size_t room = kShellLineSize - 1 - lineWithoutCommand;  // characters left for it
  ASSERT_LT(base.size(), room);

  // Trailing blanks do not change what the command does, so only the length
  // decides whether it runs.
  const std::string fits = base + std::string(room - base.size(), ' ');
  const std::string tooLong = fits + " ";
  ASSERT_TRUE(ShellCommandLine(fits.c_str()).has_value());
  EXPECT_EQ(ShellCommandLine(fits.c_str())->size(), kShellLineSize - 1);
  EXPECT_FALSE(ShellCommandLine(tooLong.c_str()).has_value());

  RunShellCommand(tooLong.c_str(), 0);
  EXPECT_FALSE(fs::exists(dir / "made.txt"));
  RunShellCommand(fits.c_str(), 0);
  EXPECT_TRUE(fs::exists(dir / "made.txt"));
}

TEST(RunShellCommand, NullCommandDoesNothing) {
  EXPECT_FALSE(ShellCommandLine(nullptr).has_value());
  RunShellCommand(nullptr, 0);
}

}  // namespace
}  // namespace korvel
