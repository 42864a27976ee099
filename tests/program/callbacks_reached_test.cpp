// Every callback the program registers is reached from a menu: the two
// menus a user works in (korvel.mnu, respstat.mnu) or, for the dialogs kept
// hidden from them, a test menu file. A callback that no menu names cannot
// be called by a user; the README's section of what the system does not do
// names each such routine with the reason, and names no routine a menu
// reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "program/install.h"
#include "session/program.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The menu files: the program's two and every test menu below tests/.
std::vector<fs::path> MenuFiles() {
  const fs::path root(KORVEL_SOURCE_ROOT);
  std::vector<fs::path> files = {root / "session" / "korvel.mnu", root / "session" / "respstat.mnu"};
  for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
    if (entry.is_regular_file() && entry.path().extension() == ".mnu") files.push_back(entry.path());
  }
  return files;
}

// The routines a menu file names after one of its callback attributes.
std::set<std::string> NamedRoutines(const std::string& text) {
  static const std::set<std::string> kAttributes = {"CbkAcc", "CbkEch", "CbkFil", "CbkHlp", "CbkPck", "CbkUpd"};
  std::set<std::string> names;
  std::istringstream words(text);
  for (std::string word, previous; words >> word; previous = word) {
    if (kAttributes.contains(previous)) names.insert(Upper(word));
  }
  return names;
}

// The routines the README says no menu reaches: the backquoted upper-case
// names of its section of what the system does not do.
std::set<std::string> ReadmeUnreached() {
  const std::string text = ReadFile(fs::path(KORVEL_SOURCE_ROOT) / "README.md");
  const auto begin = text.find("\n## What the system does not do here");
  EXPECT_NE(begin, std::string::npos);
  if (begin == std::string::npos) return {};
  const auto end = text.find("\n## ", begin + 1);
  const std::string section = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  std::set<std::string> names;
  for (std::size_t at = section.find('`'); at != std::string::npos; at = section.find('`', at + 1)) {
    const auto close = section.find('`', at + 1);
    if (close == std::string::npos) break;
    const std::string word = section.substr(at + 1, close - at - 1);
    const bool routine = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
      return std::isupper(c) || std::isdigit(c) || c == '_';
    });
    if (routine) names.insert(word);
    at = close;
  }
  return names;
}

// The registered callbacks: routines of the (ACTION, STATUS) shapes that the
// menus call, of either calling kind.
std::set<std::string> RegisteredCallbacks() {
  std::set<std::string> names;
  for (const std::string& name : RtnNames()) {
    const RoutineEntry* entry = RtnFindEntry(name);
    if (entry == nullptr) continue;
    const bool callback =
        std::holds_alternative<Kind1Routine>(entry->function) || std::holds_alternative<Kind2Routine>(entry->function);
    if (callback) names.insert(Upper(name));
  }
  return names;
}

// Callbacks that no menu item names but another callback hands its actions
// on to, so that the menus reach them all the same.
const std::set<std::string> kDispatched = {
    "KVDIST",  // DISPLAY's callback hands the stress-transfer display's actions on
    "ZUCPLO",  // the environment's plots, called by name from DISPLAY and PLOT
};

class CallbacksReached : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KvInstallModules();
    KVREGS();
  }
};

TEST_F(CallbacksReached, EveryRegisteredCallbackIsNamedByAMenuOrListedAsUnreached) {
  std::set<std::string> named;
  for (const fs::path& file : MenuFiles()) named.merge(NamedRoutines(ReadFile(file)));
  ASSERT_TRUE(named.contains("KVINIT"));
  const std::set<std::string> listed = ReadmeUnreached();
  const std::set<std::string> callbacks = RegisteredCallbacks();
  // The three modules register theirs: the main program, the response
  // statistics and the frame structures.
  for (const char* name : {"KVINIT", "KCDISF", "YCDELU"}) ASSERT_TRUE(callbacks.contains(name)) << name;
  for (const std::string& name : callbacks) {
    if (named.contains(name) || kDispatched.contains(name)) {
      EXPECT_FALSE(listed.contains(name)) << name << " is named by a menu but the README lists it as unreached";
      continue;
    }
    EXPECT_TRUE(listed.contains(name)) << name
                                       << " is registered as a callback, but no menu names it and the README's "
                                          "section of what the system does not do does not list it";
  }
}

}  // namespace
}  // namespace korvel
