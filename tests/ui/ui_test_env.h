// A clean interface environment for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/state/reset.h"
#include "tests/support/test_files.h"
#include "foundation/utility/options.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/items.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace korvel::testing {

// The interface's modules, for fixtures that have set up the layers below.
inline void ResetInterface() {
  ResetLayerState(ResetLayer::Interface);
  uimsg::Discard();
  uimsg::StatusClear();
}

// Every module linked into the test, through the reset registry.
inline void ResetAll() {
  ResetAllState();
  uimsg::Discard();
  uimsg::StatusClear();
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string DataPath(const std::string& name) { return std::string(KORVEL_TEST_DATA) + "/" + name; }
// A file the test writes: under this run's own scratch folder, never in the
// build tree, so two runs never meet and nothing is left behind.
inline std::string BuildPath(const std::string& name) { return RunFolderText() + name; }

// A program built in the tree, as a path its child process can be started
// with: under Wine the host path is reached through drive Z:.
inline std::string ChildProgramPath(const std::string& given) {
  std::string path = given;
#ifdef _WIN32
  if (path.starts_with('/')) path.insert(0, "Z:");
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

// Runs LINE, a command line that sends its standard output to OUT_FILE, through
// the command processor in the current folder and gives the exit code of
// the program it starts. Under Wine in a loaded run the command processor
// now and then fails to start at all: the line then never ran, which shows
// as an output file the redirection did not make, or as the command
// processor's own code for a command it could not recognise (9009, which
// the program never returns), and it is started again (a few times at
// most), so that output left by an earlier run is never taken for this
// one's.
inline int RunCommandLine(const std::string& line, const std::string& outFile) {
  for (int attempt = 1;; ++attempt) {
    std::error_code ec;
    std::filesystem::remove(outFile, ec);
#ifdef _WIN32
    // cmd /c drops the outer pair of quotes of a line that starts with one.
    const int code = std::system(("\"" + line + "\"").c_str());
    constexpr int kNotRecognised = 9009;
    if ((std::filesystem::exists(outFile) && code != kNotRecognised) || attempt == 3) return code;
    std::fprintf(stderr, "the command processor did not run the line (code %d); starting it again\n", code);
#else
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  }
}

inline std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The journal without its "%%" header and closing lines.
inline std::string Body(const std::string& journal) {
  std::string body;
  std::size_t from = 0;
  while (from < journal.size()) {
    std::size_t nl = journal.find('\n', from);
    if (nl == std::string::npos) nl = journal.size() - 1;
    const std::string line = journal.substr(from, nl + 1 - from);
    if (line.rfind("%%", 0) != 0) body += line;
    from = nl + 1;
  }
  return body;
}

}  // namespace korvel::testing

#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"

namespace korvel::testing {

// Records the messages shown through the message sink: each shown message
// as its lines joined by line feeds, with the kind it was shown with.
struct ShownMessage {
  int kind = 0;
  std::string text;
};

inline std::vector<ShownMessage>& Shown() {
  static std::vector<ShownMessage> shown;
  return shown;
}

inline std::string& Assembling() {
  static std::string text;
  return text;
}

inline void RecordingSink(int kind, int, std::string_view text) {
  if (kind == -1) {
    // Issued lines come with two star columns and a blank in front.
    std::string line(text);
    if (line.starts_with("** ") || line.starts_with("   ")) line.erase(0, 3);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    Assembling() += line + "\n";
    return;
  }
  if (kind < -1) return;
  Shown().push_back(ShownMessage{kind, Assembling()});
  Assembling().clear();
}

class RecordingUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetMessagesState();
    int stars = 2;
    int highest = 2;
    TIDMEL(0, stars, highest);
    Shown().clear();
    Assembling().clear();
    Hooks().messageSink = RecordingSink;
  }
  void TearDown() override {
    ResetHooksState();
    ResetMessagesState();
    UiTest::TearDown();
  }
  // Everything shown so far, in one text.
  static std::string AllShown() {
    std::string all;
    for (const auto& m : Shown()) all += m.text;
    return all;
  }
};

// A recording test with a tree to build items in: a Root and its main
// window, freed with everything below them after the test.
class ItemTreeUiTest : public RecordingUiTest {
 protected:
  void SetUp() override {
    RecordingUiTest::SetUp();
    root_ = WxRootNew();
    main_ = WxMainWindowNew(root_);
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    RecordingUiTest::TearDown();
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* main_ = nullptr;
};

}  // namespace korvel::testing
