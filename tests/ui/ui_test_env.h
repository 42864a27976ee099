// A clean interface environment for each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/state/reset.h"
#include "tests/support/test_files.h"
#include "foundation/utility/options.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/items.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

#include "platform/process.h"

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

// The files a child program's standard streams go to, relative to the
// current folder.
struct ChildStreams {
  std::string in, out, err;
};

// The seconds a child program may run before it is taken for hung: far
// beyond the longest run of any test, also under a loaded Wine.
inline constexpr double kChildLimitSeconds = 600.0;

// Runs PROGRAM with ARGUMENTS (as a command line would hold them) in the
// current folder, its standard streams redirected to STREAMS, and gives its
// exit code. On Windows the program is started directly, not through the
// command processor: the processor's redirections share no writing, so
// that while any other handle was open for writing on an output file (a
// program of an earlier run not yet wholly gone) it printed "Sharing
// violation.", ran nothing and still ended with 0. A program that has not
// ended after LIMIT seconds is ended and the test fails naming it, so that
// a hang fails its own test rather than stopping the whole test program
// at its time limit.
inline int RunRedirected(const std::string& program, const std::string& arguments, const ChildStreams& streams,
                         double limit = kChildLimitSeconds) {
  const std::string line = "\"" + program + "\" " + arguments;
  platform::ProcessSpec spec;
#ifdef _WIN32
  spec.program = program;
  spec.commandLine = line;
  spec.standardInput = streams.in;
  spec.standardOutput = streams.out;
  spec.standardError = streams.err;
#else
  // Through the shell, which reads ARGUMENTS as the line's words and then
  // gives way to the program, so that ending the process ends the program.
  const auto quoted = [](const std::string& path) { return "\"" + path + "\""; };
  spec.program = "/bin/sh";
  spec.args = {
      "/bin/sh", "-c",
      "exec " + line + " > " + quoted(streams.out) + " 2> " + quoted(streams.err) + " < " + quoted(streams.in)};
#endif
  // Under a loaded Wine a start now and then fails at once and succeeds
  // when tried again: three tries, a second apart, before the test fails.
  std::optional<platform::ProcessHandle> child = platform::StartProcess(spec);
  for (int attempt = 2; !child && attempt <= 3; ++attempt) {
    std::fprintf(stderr, "could not start %s; trying again\n", line.c_str());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    child = platform::StartProcess(spec);
  }
  if (!child) {
    ADD_FAILURE() << "cannot start " << line << " (or open " << streams.in << ", " << streams.out << " or "
                  << streams.err << ")";
    return -1;
  }
  if (const std::optional<int> code = platform::WaitProcessFor(*child, limit)) return *code;
  platform::EndProcess(*child);
  ADD_FAILURE() << "the program had not ended after " << limit << " s and was ended: " << line;
  return -1;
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
