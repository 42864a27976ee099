// Runs of the real program in line mode in a child process, each in a
// folder of its own under the system's temporary folder (removed after the
// test): command files go in, the exit code, the output streams and the
// files the run left come back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"
#include "session/program.h"
#include "tests/ui/ui_test_env.h"

namespace korvel::sessiontest {

using korvel::testing::ReadFile;
using korvel::testing::WriteFile;

struct KorvelResult {
  int code = -1;
  std::string out, err;
};

inline std::string ProgramPath() { return korvel::testing::ChildProgramPath(KORVEL_PROGRAM); }

using korvel::testing::WithoutCr;
// The journal without its "%%" lines.
inline std::string JournalBody(const std::string& journal) { return korvel::testing::Body(journal); }

class KorvelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Short and of the same length in every run: cmd, which runs the
    // program on Windows, cannot start in a folder of more than 260
    // characters, so under a long TEMP a name of varying length made a test
    // fail now and then.
    root_ =
        std::filesystem::temp_directory_path() / ("korvel-" + ShortFolderName(info->name()) + "-" + FixedWidthStamp());
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A sub-folder of the test's folder, made when missing.
  std::string Folder(const std::string& name) const {
    const std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p);
    return p.string();
  }
  static std::string In(const std::string& folder, const std::string& file) {
    return (std::filesystem::path(folder) / file).string();
  }

  // Runs korvel (program_) in line mode in folder with the model NAME and STATUS;
  // commands, when given, are written to cmd.jnl and named as the command
  // file; input is what standard input holds.
  KorvelResult Run(const std::string& folder, const std::string& name, const std::string& status,
                   const std::string& commands = "", const std::string& extra = "/FORCED-EXIT=ON",
                   const std::string& input = "") {
    std::string options = "/INTERFACE=LINE /PREFIX=\" \" /NAME=" + name + " /STATUS=" + status;
    if (!commands.empty()) {
      WriteFile(In(folder, "cmd.jnl"), commands);
      options += " /COMMAND-FILE=cmd.jnl";
    }
    WriteFile(In(folder, "input.txt"), input);
    const std::string previous = std::filesystem::current_path().string();
    EXPECT_TRUE(platform::ChangeDirectory(folder));
    KorvelResult r;
    r.code = korvel::testing::RunRedirected(program_, options + " " + extra, {"input.txt", "out.txt", "err.txt"});
    platform::ChangeDirectory(previous);
    r.out = WithoutCr(ReadFile(In(folder, "out.txt")));
    r.err = WithoutCr(ReadFile(In(folder, "err.txt")));
    return r;
  }

  // The built-in menu text with the hidden earthquake dialogs and the Assign
  // pull-down offered (the latter waits for a transferred model otherwise),
  // written into FOLDER as korvel.mnu for /MENUFILE=korvel.mnu.
  static std::string OfferedMenu(const std::string& folder) {
    std::string text;
    for (const char* const* line = kKorvelMenuText; *line != nullptr; ++line) {
      std::string l = *line;
      const bool earthquake = l.find("EquDmp") != std::string::npos || l.find("EquSpc") != std::string::npos;
      if (earthquake && l.find("RefCopy") != std::string::npos) l = l.substr(0, l.find(" IfState \"NotUsed\""));
      if (l.find("PullDownMenu \"Assign\"") != std::string::npos) l = l.substr(0, l.find(" IfFlag \"Model\""));
      text += l + "\n";
    }
    const std::string path = In(folder, "korvel.mnu");
    WriteFile(path, text);
    return path;
  }

  std::filesystem::path root_;
  // The program Run starts: the shipped korvel unless a fixture names a
  // test copy of it.
  std::string program_ = ProgramPath();
};

#ifdef KORVEL_EXAMPLE_DIR
// The commands most end-to-end tests start from: the bundled example's
// results file opened, its panel transferred, four elements selected, and
// two equally likely headings given the built-in scatter diagram YTX-WW.
inline std::string ExampleModelCommands() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
         "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
         "ASSIGN WAVE-STATISTICS 90 YTX-WW\n";
}
#endif

// The output with the program's continued lines joined: a message line
// longer than the screen's width ends " &" and goes on after "& " on the
// next line, so that where a long folder's name breaks depends on its
// length.
inline std::string Unwrapped(std::string text) {
  for (std::size_t at = text.find(" &\n"); at != std::string::npos; at = text.find(" &\n", at)) {
    std::size_t next = at + 3;
    while (next < text.size() && text[next] == ' ') ++next;
    if (text.compare(next, 2, "& ") == 0) {
      text.erase(at, next + 2 - at);
    } else {
      at += 3;
    }
  }
  return text;
}

// True when the texts stand in the output in this order (continued lines
// joined).
inline ::testing::AssertionResult InOrder(const std::string& given, std::initializer_list<std::string> texts) {
  const std::string out = Unwrapped(given);
  std::size_t at = 0;
  for (const std::string& t : texts) {
    const std::size_t found = out.find(t, at);
    if (found == std::string::npos) {
      return ::testing::AssertionFailure() << "\"" << t << "\" missing after offset " << at << " in:\n" << out;
    }
    at = found + t.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace korvel::sessiontest
