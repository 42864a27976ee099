// The command references (docs/commands.md and the response-statistics
// module's docs/respstat-commands.md, made by tools/menudoc) against the
// callbacks the program registers, with every module installed as the
// program's entry installs them: no routine a page lists as not built is
// registered, every command that calls a routine nobody registered is
// listed as not built, and no page lists any command as not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "program/install.h"
#include "session/program.h"

namespace korvel {
namespace {

// The two references: the main program's and the response-statistics module's.
const char* const kPages[] = {KORVEL_COMMANDS_DOC, KORVEL_RESPSTAT_COMMANDS_DOC};

std::string ReadPage(const char* path = KORVEL_COMMANDS_DOC) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the page says of each command: the routines of its own work (the
// update and accept callbacks of the command and of its dialog's final
// buttons), and the "Commands not built yet" table.
struct Page {
  std::map<std::string, std::set<std::string>> commandRoutines;
  std::map<std::string, std::string> notBuilt;  // command -> missing routine
};

Page ParsePage(const std::string& text) {
  Page page;
  const std::regex call("`([A-Za-z0-9_]+)` \\(`[^`]*\\+(Upd|Acc)`\\)");
  const std::regex notBuiltRow("^\\| ([A-Z0-9 -]+) \\| `([A-Za-z0-9_]+)` \\|$");
  std::istringstream lines(text);
  std::string line, command;
  bool inNotBuilt = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## Commands not built yet", 0) == 0) inNotBuilt = true;
    if (line.rfind("### ", 0) == 0) {
      command = line.substr(4);
      page.commandRoutines[command];
      continue;
    }
    std::smatch m;
    if (inNotBuilt) {
      if (std::regex_match(line, m, notBuiltRow)) page.notBuilt[m[1]] = m[2];
      continue;
    }
    // The command's own line, and the final-button rows of its dialog.
    const bool own = line.rfind("Dialog \"", 0) == 0 || line.rfind("Command, ", 0) == 0;
    const bool finalButtons = line.find("(final buttons)") != std::string::npos;
    if (command.empty() || !(own || finalButtons)) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), call); it != std::sregex_iterator(); ++it) {
      page.commandRoutines[command].insert((*it)[1]);
    }
  }
  return page;
}

class CommandsDoc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KvInstallModules();
    KVREGS();
  }
  static bool Registered(const std::string& routine) { return RtnFindEntry(routine) != nullptr; }
};

TEST_F(CommandsDoc, NoCommandListedAsNotBuiltHasItsRoutineRegistered) {
  for (const char* path : kPages) {
    const Page page = ParsePage(ReadPage(path));
    ASSERT_FALSE(page.commandRoutines.empty()) << path;
    for (const auto& [command, routine] : page.notBuilt) {
      EXPECT_FALSE(Registered(routine)) << path << ": " << command << " is listed as not built, but " << routine
                                        << " is registered";
      EXPECT_TRUE(page.commandRoutines.contains(command))
          << path << ": " << command << " is listed as not built but not described";
    }
  }
}

TEST_F(CommandsDoc, EveryCommandWithAnUnregisteredRoutineIsListedAsNotBuilt) {
  for (const char* path : kPages) {
    const Page page = ParsePage(ReadPage(path));
    ASSERT_FALSE(page.commandRoutines.empty()) << path;
    for (const auto& [command, routines] : page.commandRoutines) {
      std::vector<std::string> missing;
      for (const std::string& r : routines) {
        if (!Registered(r)) missing.push_back(r);
      }
      const auto listed = page.notBuilt.find(command);
      if (missing.empty()) {
        EXPECT_TRUE(listed == page.notBuilt.end()) << path << ": " << command << " is built but listed as not built";
        continue;
      }
      ASSERT_TRUE(listed != page.notBuilt.end()) << path << ": " << command << " calls " << missing.front()
                                                 << ", which is not registered, but is not listed as not built";
      EXPECT_NE(std::find(missing.begin(), missing.end(), listed->second), missing.end())
          << path << ": " << command << " is listed with " << listed->second;
    }
  }
}

// Every command of both references is built: a menu item naming a callback
// that nobody registered fails here, and the pages say so in their last
// section.
TEST_F(CommandsDoc, NoCommandIsListedAsNotBuilt) {
  for (const char* path : kPages) {
    const std::string text = ReadPage(path);
    const Page page = ParsePage(text);
    for (const auto& [command, routine] : page.notBuilt)
      ADD_FAILURE() << path << ": " << command << " (" << routine << ")";
    EXPECT_NE(text.find("## Commands not built yet\n\nEvery command is built."), std::string::npos) << path;
  }
}

// The commands of the modules that the installer adds are built: the
// hot-spot commands, the fatigue run and the result prints.
TEST_F(CommandsDoc, TheInstalledModulesCommandsAreBuilt) {
  const Page page = ParsePage(ReadPage());
  for (const char* command : {"ASSIGN WELD-NORMAL-LINE", "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK",
                              "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK", "CREATE WELD-NORMAL-LINE", "DELETE RUN",
                              "DELETE HOTSPOT", "DELETE WELD-NORMAL-LINE", "RUN FATIGUE-CHECK"}) {
    EXPECT_TRUE(page.commandRoutines.contains(command)) << command;
    EXPECT_FALSE(page.notBuilt.contains(command)) << command;
  }
  for (const char* routine : {"KVHOTS", "KVWLDC", "KVWLDA", "KVDELU", "KVRUNC", "KVPRIU"}) {
    EXPECT_TRUE(Registered(routine)) << routine;
  }
}

}  // namespace
}  // namespace korvel
