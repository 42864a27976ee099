// Start-up of the interface: the mode and the parent peer from the options,
// the number formats, the help file choice, the built-in File entries and
// their callback, the event entry without start-up, and printed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/str.h"
#include "foundation/utility/options.h"
#include "platform/files.h"
#include "tests/ui/recording_layer.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/databuf.h"
#include "ui/help.h"
#include "ui/interp.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/printout.h"
#include "ui/proctalk.h"
#include "ui/progmode.h"
#include "ui/startup.h"
#include "ui/winiface.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using testing::BuildPath;
using testing::ReadFile;
using testing::WriteFile;

const char* const kMenu =
    "Korvel:\n"
    "MenuBar \"Main\"\n"
    "{\n"
    "  PullDownMenu \"Run\" ActTxt \"Run\"\n"
    "  {\n"
    "    MenuButton \"Check\" ActTxt \"+Chk\" CbkAcc KVNONE\n"
    "  }\n"
    "  PullDownMenu \"File\" ActTxt \"Fil\"\n"
    "  {\n"
    "    MenuButton \"Open\" ActTxt \"+Opn\" CbkAcc KVNONE\n"
    "  }\n"
    "}\n";

// Every module that WxInit sets up, back to its start.
void ResetStartup() {
  if (WxMenuItem* root = WxRootItem()) WxMenuItemFree(root);
  ResetStartupState();
  ResetLineModeState();
  ResetInterpState();
  ResetTokensState();
  ResetProgModeState();
  ResetProcTalkState();
  ResetHelpState();
  ResetPrintoutState();
  ResetChannelState();
  ResetJournalState();
  ResetCallbacksState();
  WxSetWindowLayer(WxHeadlessLayer());
  ResetStrState();
  ResetOptionsState();
}

class StartupTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    RecordingUiTest::SetUp();
    ResetStartup();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = BuildPath(std::string("startup_") + info->name());
    // Emptied, not removed: a death test's child runs this again while the
    // folder is the parent's working folder.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) std::filesystem::remove_all(entry, ec);
    previous_ = std::filesystem::current_path().string();
    ASSERT_TRUE(platform::ChangeDirectory(folder_));
  }
  void TearDown() override {
    platform::ChangeDirectory(previous_);
    WxSetWindowModeLayer(nullptr, nullptr);
    ResetStartup();
    ResetInterface();
    RecordingUiTest::TearDown();
  }

  // Parses the options as the program would and runs WxInit on the menu
  // text (written to the test's folder).
  // stored: values kept as typed, past the option parser's keyword
  // abbreviations.
  // result: what WxInit is to answer.
  void Init(const std::vector<std::string>& options, const std::string& menu = kMenu,
            const std::string& program = "korvel_program",
            const std::vector<std::pair<std::string, std::string>>& stored = {}, int result = 1) {
    WriteFile("startup.mnu", menu);
    std::vector<std::string> words{program, "/MENUFILE=startup.mnu"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<const char*> pointers;
    for (const std::string& w : words) pointers.push_back(w.c_str());
    ASSERT_EQ(ClParse(nullptr, static_cast<int>(pointers.size()), pointers.data()), 0);
    for (const auto& [name, value] : stored) ClStoreValue(name.c_str(), kOptionText, 0, 0.0, value.c_str());
    argument_ = program;
    char* argv[] = {argument_.data(), nullptr};
    // A build with a window mode registers its layer; the one installed
    // stands in for it here.
    static WxWindowLayer windowLayer;
    windowLayer = WxWin();
    WxSetWindowModeLayer(windowModeBuilt_ ? &windowLayer : nullptr, nullptr);
    EXPECT_EQ(WxInit(1, argv), result);
    firstArgument_ = argv[0];
  }

  static void ResetInterface() { testing::ResetInterface(); }

  std::string folder_;
  std::string previous_;
  std::string argument_;
  std::string firstArgument_;
  bool windowModeBuilt_ = true;
};

// ---- Mode and parent peer ---------------------------------------------------

TEST_F(StartupTest, ModeAndParentPeerFromTheOptions) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::pair<std::string, std::string>> stored;
    bool lineMode;
    bool parentTalk;
    int32_t netAddress;
    std::string parentNode;  // empty: none
    std::string debugFile;   // empty: none
  } cases[] = {
      {{}, {}, false, false, 0, "", ""},
      {{"/INTERFACE=line"}, {}, true, false, 0, "", ""},
      {{"/INTERFACE=LINEMODE"}, {}, true, false, 0, "", ""},
      {{"/INTERFACE=WINDOWS"}, {}, false, false, 0, "", ""},
      {{"-L"}, {}, true, false, 0, "", ""},
      // The value itself must begin with the whole word; the parser turns a
      // typed /INTERFACE=L into its keyword LINE first.
      {{}, {{"INTERFACE", "L"}}, false, false, 0, "", ""},
      {{}, {{"INTERFACE", "LIN"}}, false, false, 0, "", ""},
      {{"/INTERFACE=L"}, {}, true, false, 0, "", ""},
      // An address alone gives line mode, but no parent to talk to.
      {{"/PARENT-NETADDR=4711"}, {}, true, false, 0, "", ""},
      {{"/INTERFACE=LINE", "/PARENT-NODE=hostA"}, {}, true, false, 0, "", ""},
      {{"/PARENT-NETADDR=4711", "/PARENT-NODE=hostA"}, {}, true, true, 4711, "hostA", ""},
      {{"/PARENT-NETADDR=0042", "/PARENT-NODE=hostA", "/NETDEBUG"}, {}, true, true, 42, "hostA", "0042.dbg"},
      {{"/PARENT-NETADDR=4711", "/PARENT-NODE=hostA", "/NONETDEBUG"}, {}, true, true, 4711, "hostA", ""},
  };
  for (const auto& c : cases) {
    const std::string label = ::testing::PrintToString(c.options) + ::testing::PrintToString(c.stored);
    ResetStartup();
    ResetInterface();
    Init(c.options, kMenu, "korvel_program", c.stored);
    EXPECT_EQ(WxLineMode(), c.lineMode) << label;
    EXPECT_EQ(WxWindowMode(), !c.lineMode) << label;
    EXPECT_EQ(WxParentTalk(), c.parentTalk) << label;
    EXPECT_EQ(WxTtyParentProcess(), c.parentTalk) << label;
    // The peer exists in every mode; it is not connected.
    const PrTlkProcess* parent = PrTlkFind("PARENT");
    ASSERT_NE(parent, nullptr) << label;
    EXPECT_EQ(parent->name, "Parent");
    EXPECT_EQ(parent->netAddress, c.netAddress) << label;
    EXPECT_EQ(parent->parentNode.value_or(""), c.parentNode) << label;
    EXPECT_EQ(parent->debugFile.value_or(""), c.debugFile) << label;
    EXPECT_EQ(parent->callIdent, 0) << label;
    if (!c.debugFile.empty()) {
      EXPECT_TRUE(std::filesystem::exists(c.debugFile)) << label;
    }
    // The interface's own buffer is the current one again.
    ASSERT_NE(BfCurrentBuffer(), nullptr);
    EXPECT_EQ(BfCurrentBuffer(), BfSelectBuffer("Wendix")) << label;
  }
}

TEST_F(StartupTest, FailedParentSetUpLeavesTheTalkOffAndShowsWhy) {
  uimsg::Put("The earlier step failed");
  uimsg::StatusSet("OTHER MODULE", "EARLY", -5, 2);
  Init({"/PARENT-NETADDR=4711", "/PARENT-NODE=hostA"});
  EXPECT_TRUE(WxLineMode());
  EXPECT_FALSE(WxParentTalk());
  EXPECT_FALSE(WxTtyParentProcess());
  EXPECT_EQ(uimsg::StatusSeverity(), 0);
  EXPECT_NE(AllShown().find("The earlier step failed"), std::string::npos) << AllShown();
}

// ---- Number formats ---------------------------------------------------------------

TEST_F(StartupTest, NumberFormatsFollowTheArithmetic) {
  // Before: every number with the long format.
  EXPECT_EQ(StrFromFloat(0.1f), "0.10000000149012");
  WxNumberFormatsInit();
  const struct {
    std::string text, expected;
  } cases[] = {
      {StrFromFloat(0.1f), "0.1"},
      {StrFromFloat(1.0f / 3.0f), "0.333333"},
      {StrFromFloat(123456789.0f), "1.23457e+08"},
      {StrFromDouble(0.1), "0.1"},
      {StrFromDouble(1.0 / 3.0), "0.33333333333333"},
      {StrFromDouble(2.0), "2.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
  // The probe value is not left behind in the interface's buffer.
  WxAiSelect();
  EXPECT_EQ(WxAiIsPresent("Dummy"), 0);
}

// ---- Help file --------------------------------------------------------------------

TEST_F(StartupTest, HelpFileIsTheFirstFoundOfOptionProgramAndApplication) {
  const struct {
    std::vector<std::string> present;
    std::string option;  // empty: not given
    std::string program;
    std::string chosen;  // empty: none
  } cases[] = {
      {{"given.hlp", "Tool.hlp", "Korvel.hlp"}, "given.hlp", "Tool.exe.bin", "given.hlp"},
      // A given file that is missing hands on to the program's name.
      {{"Tool.hlp", "Korvel.hlp"}, "missing.hlp", "Tool.EXE.bin", "Tool.hlp"},
      // Seven characters keep the ".exe"; eight lose it.
      {{"Too.exe.hlp", "Too.hlp", "Korvel.hlp"}, "", "Too.exe", "Too.exe.hlp"},
      {{"Tool.exe.hlp", "Tool.hlp", "Korvel.hlp"}, "", "Tool.exe", "Tool.hlp"},
      {{"longname.hlp"}, "", "longname", "longname.hlp"},
      {{"Korvel.hlp"}, "", "Tool.exe", "Korvel.hlp"},
      {{}, "", "Tool.exe", ""},
  };
  for (const auto& c : cases) {
    const std::string label = c.program + " " + c.option;
    ResetStartup();
    ResetInterface();
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    for (const std::string& name : c.present) WriteFile(name, "..KEY.. X\nText\n");
    std::vector<std::string> options{"/INTERFACE=LINE"};
    if (!c.option.empty()) options.push_back("/HELPFILE=" + c.option);
    Init(options, kMenu, c.program);
    EXPECT_EQ(WxHelpFileName().value_or(""), c.chosen) << label;
  }
}

// ---- Menu tree: application name, File entries -------------------------------------

std::string Labels(const WxMenuItem* parent) {
  std::string out;
  for (const WxMenuItem* c = parent->child; c != nullptr; c = c->next) {
    const std::string* l = WxFirst(c->labels);
    out += c->type == kWxSeparator ? std::string("-") : l != nullptr ? *l : std::string("?");
    out += "|";
  }
  return out;
}

const WxMenuItem* Child(const WxMenuItem* parent, const std::string& label) {
  for (const WxMenuItem* c = parent->child; c != nullptr; c = c->next) {
    const std::string* l = WxFirst(c->labels);
    if (l != nullptr && *l == label) return c;
  }
  return nullptr;
}

TEST_F(StartupTest, FileEntriesFollowTheApplicationsFilePullDown) {
  Init({"/INTERFACE=LINE"});
  EXPECT_EQ(WxAppName(), "Korvel");
  EXPECT_EQ(firstArgument_, "Korvel");
  WxMenuItem* bar = WxMenuBarItem();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Labels(bar), "Run|File|Help|");
  const WxMenuItem* file = Child(bar, "File");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Labels(file), "Open|-|Select Printer...|-|Enable Command Line Input|Show Clipboard Buttons|");
  const struct {
    std::string label, action;
    StrList ifAppState;
  } entries[] = {
      {"Select Printer...", "Fil+Pri+Set", {}},
      {"Enable Command Line Input", "Fil+Linemode+On", {"NoLinemodeToolbar"}},
      {"Show Clipboard Buttons", "Fil+Clipboard+On", {"NoClipboardToolbar"}},
  };
  for (const auto& e : entries) {
    const WxMenuItem* b = Child(file, e.label);
    ASSERT_NE(b, nullptr) << e.label;
    EXPECT_EQ(b->type, kWxMenuButton);
    EXPECT_EQ(b->actTxt.value_or(""), e.action);
    EXPECT_EQ(b->cbkAcc.value_or(""), "FileMenuCbk");
    EXPECT_EQ(b->noLog, 1);
    EXPECT_EQ(b->graphics, 1);
    EXPECT_EQ(b->ifAppState, e.ifAppState) << e.label;
  }
  // The separator before the two switches hides with both of them.
  const WxMenuItem* second = Child(file, "Select Printer...")->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->type, kWxSeparator);
  EXPECT_EQ(second->ifAppState, (StrList{"NoLinemodeToolbar", "NoClipboardToolbar"}));
  EXPECT_NE(RtnFindEntry("FileMenuCbk"), nullptr);
  // The Debug callbacks are registered with the built-in ones.
  EXPECT_NE(RtnFindEntry("WxDebugVisCbk"), nullptr);
  EXPECT_NE(RtnFindEntry("WxDebugCbkCbk"), nullptr);
}

TEST_F(StartupTest, FilePullDownIsMadeFirstWhenNoneIsLabelledExactlyFile) {
  const std::string menu =
      "Korvel:\n"
      "MenuBar \"Main\"\n"
      "{\n"
      "  PullDownMenu \"Run\" ActTxt \"Run\"\n"
      "  {\n"
      "    MenuButton \"Check\" ActTxt \"+Chk\" CbkAcc KVNONE\n"
      "  }\n"
      "  PullDownMenu \"file\" ActTxt \"Fil\"\n"
      "  {\n"
      "    MenuButton \"Open\" ActTxt \"+Opn\" CbkAcc KVNONE\n"
      "  }\n"
      "}\n";
  Init({"/INTERFACE=LINE"}, menu);
  WxMenuItem* bar = WxMenuBarItem();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Labels(bar), "File|Run|file|Help|");
  EXPECT_EQ(Labels(bar->child), "Select Printer...|-|Enable Command Line Input|Show Clipboard Buttons|");
  EXPECT_EQ(bar->child->type, kWxPullDown);
  EXPECT_EQ(bar->child->parent, bar);
  EXPECT_EQ(Labels(Child(bar, "file")), "Open|");
}

int g_printerAsked = 0;

TEST_F(StartupTest, FileMenuCallbackAsksForStatesAndThePrinter) {
  WxWindowLayer layer = WxHeadlessLayer();
  layer.selectPrinter = [] { ++g_printerAsked; };
  WxSetWindowLayer(layer);
  g_printerAsked = 0;
  const struct {
    const char* action;
    std::string cleared;  // the state asked to be cleared; empty: none
    int printer;
  } cases[] = {
      {"Fil+Linemode+On+Acc", "NoLinemodeToolbar", 0},
      {"Fil+Clipboard+On+Acc", "NoClipboardToolbar", 0},
      {"Fil+Pri+Set+Acc", "", 1},
      {"fil+linemode+on+acc", "", 0},
      {"Fil+Linemode+On+Upd", "", 0},
  };
  for (const auto& c : cases) {
    XSRSET();
    g_printerAsked = 0;
    int status = 9;
    FileMenuCbk(c.action, &status);
    EXPECT_EQ(status, 0) << c.action;
    EXPECT_EQ(g_printerAsked, c.printer) << c.action;
    StrVec cleared;
    WxAiSelect();
    if (WxAiIsPresent("ClrAppState") != 0) WxAiGetTvc("ClrAppState", cleared);
    EXPECT_EQ(cleared, c.cleared.empty() ? StrVec{} : StrVec{c.cleared}) << c.action;
  }
}

// What the STARTUPINFO routine of the next start-up stores, and its status.
struct StartupInfo {
  std::vector<std::pair<std::string, std::string>> texts;
  int status = 0;
};
StartupInfo g_info;

void StartupInfoRoutine(const char*, int* status) {
  for (const auto& [key, text] : g_info.texts) WxAiPutTxt(key, text);
  *status = g_info.status;
}

TEST_F(StartupTest, VersionTextsMakeTheProgramTitle) {
  RtnRegister(Kind2Routine(StartupInfoRoutine), "STARTUPINFO", 2);
  const struct {
    StartupInfo info;
    std::string title, module, user;
  } cases[] = {
      {{{{"Module", "KORVEL"}, {"Version ID", "7.2-1"}, {"User Name", "ann"}}, 0}, "KORVEL  7.2-1", "KORVEL", "ann"},
      {{{{"Module", "KORVEL"}}, 0}, "KORVEL", "KORVEL", ""},
      {{{{"Version ID", "7.2-1"}}, 0}, "korvel_program", "", ""},
      // A failing routine changes no text.
      {{{{"Module", "KORVEL"}}, 1}, "korvel_program", "", ""},
  };
  for (const auto& c : cases) {
    ResetStartup();
    ResetInterface();
    g_info = c.info;
    Init({"/INTERFACE=LINE"});
    EXPECT_EQ(WxVersion().title, c.title);
    EXPECT_EQ(WxVersion().module.value_or(""), c.module);
    EXPECT_EQ(WxVersion().userName.value_or(""), c.user);
  }
  // Later start-ups in this program see no routine that sets texts.
  g_info = StartupInfo{{}, 1};
}

// ---- Event entry ---------------------------------------------------------------------

TEST_F(StartupTest, WindowModeAnswersWithTheStartOfTheMainWindow) {
  using testing::Recorded;
  const struct {
    std::vector<std::string> options;
    int answer;  // of the window layer's start
    int result;
    std::vector<std::string> started;
  } cases[] = {
      {{}, 7, 7, {"Korvel"}},
      {{}, 0, 0, {"Korvel"}},
      {{"/INTERFACE=LINE"}, 7, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "window" : c.options[0]);
    ResetStartup();
    Recorded() = testing::LayerRecord{};
    Recorded().startResult = c.answer;
    WxSetWindowLayer(testing::RecordingLayer());
    Init(c.options, kMenu, "korvel_program", {}, c.result);
    // The window is made for the application, after the first argument
    // was replaced by its name.
    EXPECT_EQ(Recorded().started, c.started);
    EXPECT_EQ(firstArgument_, "Korvel");
  }
}

// A build without a window mode (the Linux one) starts in line mode
// when no interface is asked for, and says how the program is started.
TEST_F(StartupTest, WithoutAWindowModeTheProgramStartsInLineModeAndSaysHow) {
  windowModeBuilt_ = false;
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"/INTERFACE=WINDOWS"}}) {
    ResetStartup();
    ResetInterface();
    ::testing::internal::CaptureStdout();
    Init(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(WxLineMode());
    EXPECT_FALSE(WxWindowMode());
    EXPECT_NE(out.find("This build has no window mode: the program runs in line mode. Start it as\n"
                       "    korvel_program /INTERFACE=LINE /NAME=<model> /STATUS=NEW|OLD [/COMMAND-FILE=<file>]"),
              std::string::npos)
        << out;
  }
  // Asked for line mode, it says nothing of it.
  ResetStartup();
  ResetInterface();
  ::testing::internal::CaptureStdout();
  Init({"/INTERFACE=LINE"});
  EXPECT_EQ(::testing::internal::GetCapturedStdout().find("no window mode"), std::string::npos);
}

TEST_F(StartupTest, AfterAWindowModeInitTheEventLoopIsEntered) {
  Init({});
  ASSERT_FALSE(WxLineMode());
  // The headless layer has no message loop, so WxStart reports that the
  // loop returned: it was entered, not refused for want of WxInit.
  EXPECT_EXIT(WxStart(), ::testing::ExitedWithCode(1), "STARTUP ERROR: The event handler did not get control.");
}

TEST_F(StartupTest, StartWithoutInitIsAProgrammingError) {
  const std::string out = BuildPath("startup_without_init.txt");
  std::filesystem::remove(out);
  EXPECT_EXIT(
      {
        if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::_Exit(9);
        WxStart();
      },
      ::testing::ExitedWithCode(1), "");
  std::string text = ReadFile(out);
  std::erase(text, '\r');
  EXPECT_EQ(text, "PROGRAMMING ERROR: WxInit has not been called before WxStart.\n");
}

// A parent that takes every header and answers each with an
// acknowledgement; what it sees goes to a log file, since the program ends.
std::string g_talkLog;

void LogTalk(const std::string& line) {
  if (std::FILE* f = std::fopen(g_talkLog.c_str(), "ab")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

void AckConnect(StrArg node, int32_t address, int32_t& handle) {
  LogTalk("connect " + std::string(node.view()) + " " + std::to_string(address));
  handle = 7;
}

void AckTransfer(const char* type, int32_t, void* data, int32_t count, int32_t& done, PrDirection d) {
  done = count;
  auto* bytes = static_cast<unsigned char*>(data);
  if (d == PrDirection::kReceive) {
    std::fill(bytes, bytes + count, 0);  // kind 0, count 0: an acknowledgement
    return;
  }
  int32_t kind = 0;
  if (count == kPrHeaderBytes) std::memcpy(&kind, bytes, 4);
  LogTalk(std::string("send ") + type + " " + std::to_string(count) + " kind " + std::to_string(kind));
}

void AckDisconnect(int32_t& handle) {
  LogTalk("disconnect " + std::to_string(handle));
  handle = 0;
}

TEST_F(StartupTest, ExitTellsAConnectedParentAndClosesTheTalk) {
  g_talkLog = folder_ + "/talk.log";
  std::filesystem::remove(g_talkLog);
  static const PrTransport transport{AckConnect, AckTransfer, AckDisconnect};
  PrSetTransport(&transport);
  Init({"/PARENT-NETADDR=4711", "/PARENT-NODE=hostA"});
  ASSERT_TRUE(WxParentTalk());
  EXPECT_EXIT(
      {
        PrTlkSelect("Parent");
        PrTlkOpen();
        if (PrTlkConnected() != 1) std::_Exit(9);
        WxExit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(g_talkLog),
            "connect hostA 4711\n"
            "send b 40 kind -1\n"
            "disconnect 7\n");
}

// ---- Printed output ------------------------------------------------------------------

struct PrintWindowLog {
  std::vector<std::string> opened, lines;
  int ended = 0;
};
PrintWindowLog g_print;

class PrintOutputTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_print = PrintWindowLog{};
    WxWindowLayer layer = WxHeadlessLayer();
    layer.printWindowOpen = [](const std::string& title, intptr_t owner) {
      g_print.opened.push_back(title + "@" + std::to_string(owner));
    };
    layer.printWindowText = [](const std::string& line) { g_print.lines.push_back(line); };
    layer.printWindowEnd = [] { ++g_print.ended; };
    WxSetWindowLayer(layer);
    ResetPrintoutState();
    ResetLineModeState();
    WxPrintInstallHooks();
  }
  void TearDown() override {
    ResetPrintoutState();
    ResetLineModeState();
    WxSetWindowLayer(WxHeadlessLayer());
    ResetHooksState();
    UiTest::TearDown();
  }
};

TEST_F(PrintOutputTest, LinesReachThePrintWindowWithoutTrailingBlanks) {
  WxPrintStart("Korvel  1.0", 77);
  EXPECT_EQ(g_print.opened, std::vector<std::string>{"Korvel  1.0@77"});
  const struct {
    std::string text, shown;
  } cases[] = {
      {"ABC" + std::string(10, ' '), "ABC\r\n"},
      {"", "\r\n"},
      {"      ", "\r\n"},
      {std::string("  x y\0\0", 7), "  x y\r\n"},
      {"tab\t \v\f\r\n", "tab\r\n"},
  };
  for (const auto& c : cases) {
    g_print.lines.clear();
    AIPRTL(c.text);
    EXPECT_EQ(g_print.lines, std::vector<std::string>{c.shown}) << c.text;
  }
  WxPrintEnd();
  WxPrintEnd();
  EXPECT_EQ(g_print.ended, 2);
}

TEST_F(PrintOutputTest, PageEndsAnswerAbortOnlyWhileAnInterruptIsPending) {
  for (const intptr_t owner : {intptr_t{0}, intptr_t{77}}) {
    ResetPrintoutState();
    WxInterruptClear();
    WxPrintStart("Korvel", owner);
    EXPECT_EQ(WxPrintPageEnd(), 1) << owner;
    EXPECT_EQ(AIPEND(), 1) << owner;
    WxInterruptSet();
    EXPECT_EQ(WxPrintPageEnd(), 2) << owner;
    EXPECT_EQ(AIPEND(), 2) << owner;
    EXPECT_TRUE(PrintAbortRequested()) << owner;
  }
  // The window layer's poll counts as an interrupt too.
  WxInterruptClear();
  WxWindowLayer layer = WxWin();
  layer.interruptPoll = [] { return true; };
  WxSetWindowLayer(layer);
  EXPECT_EQ(WxPrintPageEnd(), 2);
}

TEST_F(PrintOutputTest, WithoutOwnerLinesGoToStandardOutputNotToAWindow) {
  WxPrintStart("Korvel", 0);
  ::testing::internal::CaptureStdout();
  AIPRTL("Printed line   ");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Printed line\n");
  EXPECT_TRUE(g_print.opened.empty());
  EXPECT_TRUE(g_print.lines.empty());
  WxPrintEnd();
  EXPECT_EQ(g_print.ended, 0);
}

}  // namespace
}  // namespace korvel
