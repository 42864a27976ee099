// Runs of the window test program (the program with the window test
// interpreter, Windows build under Wine with a virtual display) in a test's
// folder: a command file and a window script go in; the exit code, the
// windows' facts, the pictures and the pixel counts of the script come back.
#pragma once

#ifdef _WIN32

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {

inline std::string WindowsPath(const std::string& path) { return korvel::testing::ChildProgramPath(path); }

// The pixel counts of a "colours" step, by colour name.
inline std::map<std::string, long> Counts(const std::string& text) {
  std::map<std::string, long> counts;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = WithoutCr(text.substr(from, nl - from));
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) != "size" && line.find('.') > eq) {
      counts[line.substr(0, eq)] = std::atol(line.c_str() + eq + 1);
    }
    from = nl + 1;
  }
  return counts;
}

// The box of colour NAME in the lines of a "colours" step: left, top,
// right, bottom; all -1 when the colour is not there. WHICH "part" gives
// the box of the colour's large connected parts (a drawing's lines without
// the legend's letters in the same colour).
inline std::array<int, 4> ColourBox(const std::string& text, const std::string& name, const char* which = "box") {
  std::array<int, 4> box{-1, -1, -1, -1};
  const std::string key = name + "." + which + "=";
  const std::size_t at = ("\n" + text).find("\n" + key);
  if (at == std::string::npos) return box;
  std::sscanf(text.c_str() + at + key.size(), "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]);
  return box;
}

// The value of fact NAME in the lines of a "facts" step.
inline std::string WindowFact(const std::string& facts, const std::string& name) {
  const std::size_t at = facts.find("\n" + name + "=");
  if (at == std::string::npos) return "<missing>";
  const std::size_t from = at + name.size() + 2;
  std::string value = facts.substr(from, facts.find('\n', from) - from);
  if (!value.empty() && value.back() == '\r') value.pop_back();
  return value;
}

class WindowRun : public KorvelRun {
 protected:
  // Runs the window test program in FOLDER with the model NAME, the command
  // file COMMANDS (empty: none) and the window script SCRIPT; the printer's
  // documents go to printer-N.ps in the folder. The exit code.
  int RunWindow(const std::string& folder, const std::string& name, const std::string& status,
                const std::string& commands, const std::string& script, const std::string& extra = "") {
    WriteFile(In(folder, "script.txt"), script);
    WriteFile(In(folder, "input.txt"), "");
    std::string options = "/PREFIX=\" \" /NAME=" + name + " /STATUS=" + status + " " + extra;
    if (!commands.empty()) {
      WriteFile(In(folder, "cmd.jnl"), commands);
      options += " /COMMAND-FILE=cmd.jnl";
    }
    const std::string previous = std::filesystem::current_path().string();
    EXPECT_TRUE(platform::ChangeDirectory(folder));
    platform::SetEnvironment("KORVEL_WINTEST", WindowsPath(In(folder, "script.txt")));
    platform::SetEnvironment("KORVEL_WINTEST_PRINTER", WindowsPath(In(folder, "printer.ps")));
    const int code = korvel::testing::RunRedirected(WindowsPath(KORVEL_WINDOW_PROGRAM), options,
                                                    {"input.txt", "out.txt", "err.txt"});
    platform::SetEnvironment("KORVEL_WINTEST", std::nullopt);
    platform::SetEnvironment("KORVEL_WINTEST_PRINTER", std::nullopt);
    platform::ChangeDirectory(previous);
    return code;
  }
  // Keeps the file FROM as NAME in the build folder's SUBFOLDER, for the
  // look at it. An older copy is removed first: under Wine the library
  // can refuse to copy over an existing file ("File exists") even when told
  // to overwrite it, as the printer tests met on a second run.
  static void Keep(const std::string& from, const std::string& subfolder, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(KORVEL_TEST_BUILD) / subfolder;
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / name);
    std::filesystem::copy_file(from, folder / name);
  }
  // Script lines that take the picture of the main window as NAME.png and
  // count the graphics window's pixels into NAME.txt.
  static std::string Look(const std::string& folder, const std::string& name) {
    return "wait\nwait\nshot main " + WindowsPath(In(folder, name + ".png")) + "\ncolours graphics " +
           WindowsPath(In(folder, name + ".txt")) + "\n";
  }
  // The script's end: the picture of the main window (main.png), the
  // graphics window's pixels counted (main.txt), the windows' facts
  // (facts.txt), and FILE EXIT typed into the panel.
  static std::string Looked(const std::string& folder) {
    return Look(folder, "main") + "facts " + WindowsPath(In(folder, "facts.txt")) + "\npanel\nwait\ntype FILE EXIT\n";
  }
};

}  // namespace korvel::sessiontest

#endif  // _WIN32
