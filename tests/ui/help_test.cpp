#include <gtest/gtest.h>

#include <span>
#include <string>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "tests/ui/ui_test_env.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/help.h"
#include "ui/items.h"
#include "ui/menuitem.h"
#include "ui/progmode.h"

namespace korvel {
namespace {

class HelpTest : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    ResetHelpState();
    ResetChannelState();
    ResetProgModeState();
  }
  void TearDown() override {
    ResetHelpState();
    ResetChannelState();
    ResetProgModeState();
    testing::UiTest::TearDown();
  }
  // Shows the keys and returns what reached standard output.
  std::string Show(int lineMode, const StrList& keys, int& result) {
    ::testing::internal::CaptureStdout();
    result = WxHelpShow(lineMode, keys);
    return ::testing::internal::GetCapturedStdout();
  }
  template <typename F>
  std::string Output(F f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }
};

const std::string kDash70(70, '-');

TEST_F(HelpTest, SectionsAreShownByKeyWithTheModeFilter) {
  ASSERT_EQ(WxHelpFileSet(testing::DataPath("help_sections.hlp")), 1);
  EXPECT_EQ(WxHelpFileSet("other.hlp"), 2);
  // The rest of the directive line, leading blank included, is the title.
  const std::string heading = "     " + std::string(27, '-') + "  Opening files " + std::string(27, '-') + "\n\n";
  int result = 9;
  // Line mode: both OPEN sections, the line-only text included.
  EXPECT_EQ(Show(1, {"Open"}, result), heading +
                                           "     Open reads a results file.\n"
                                           "     Type the file name after the prompt.\n"
                                           "     Second section for the same key.\n"
                                           "     Shown in both modes.\n");
  EXPECT_EQ(result, 0);
  // Window mode: the line-only filter of the first section also hides the
  // second one's text until it is switched off.
  EXPECT_EQ(Show(0, {"OPEN"}, result), heading +
                                           "     Open reads a results file.\n"
                                           "     Shown in both modes.\n");
  const std::string graphics = "\n     ----   Notes\n\n     Always there.\n";
  EXPECT_EQ(Show(1, {"graphics"}, result), graphics);
  EXPECT_EQ(Show(0, {"graphics"}, result), "     Press the button.\n" + graphics);
  // Only directives: no message, but the no-more flag is reported.
  EXPECT_EQ(Show(1, {"EMPTY"}, result), "");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Show(1, {"STOP"}, result), "\n     " + kDash70 + "\n     Last help.\n");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Show(1, {"NOWHERE", "ALSO"}, result), "");
  EXPECT_EQ(result, 1);
}

TEST_F(HelpTest, MissingFilesAndLongLines) {
  int result = 0;
  EXPECT_EQ(WxHelpFileSet(testing::BuildPath("no_such_help.hlp")), 0);
  EXPECT_EQ(WxHelpLoad(), 1);
  EXPECT_EQ(Show(1, {"OPEN"}, result), "");
  EXPECT_EQ(result, 1);
  // A line longer than 199 characters is shown as several lines.
  const std::string path = testing::BuildPath("help_long.hlp");
  testing::WriteFile(path, "..KEY.. LONG\r\n" + std::string(250, 'x') + "\r\nend");
  ASSERT_EQ(WxHelpFileSet(path), 1);
  EXPECT_EQ(Show(1, {"LONG"}, result),
            "     " + std::string(199, 'x') + "\n     " + std::string(51, 'x') + "\n     end\n");
}

TEST_F(HelpTest, HeadingLayouts) {
  const struct {
    std::optional<std::string> title;
    std::string text;
  } cases[] = {
      {"Support", "     " + std::string(30, '-') + " Support " + std::string(31, '-') + "\n\n"},
      {std::nullopt, "\n     " + kDash70 + "\n"},
      {std::string(80, 't'), "      " + std::string(80, 't') + " \n\n"},
  };
  for (const auto& c : cases) {
    WxMsgClear();
    WxHelpHeader(c.title);
    EXPECT_EQ(WxMsgPending(), c.text) << c.title.value_or("(none)");
  }
  WxMsgClear();
  WxHelpSubHeader("Wildcards:");
  EXPECT_EQ(WxMsgPending(), "\n     ----  Wildcards:\n\n");
  WxMsgClear();
}

WxMenuItem* Child(WxMenuItem* item, const std::string& label) {
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next)
    if (WxMenuItemLabelText(c).value_or("") == label) return c;
  return nullptr;
}

std::string Labels(WxMenuItem* item) {
  std::string out;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) out += WxMenuItemLabelText(c).value_or("?") + "|";
  return out;
}

TEST_F(HelpTest, HelpPullDownEntries) {
  const struct {
    const char* program;
    bool helpKeys;
    const char* top;
  } cases[] = {
      {"KORVEL", false,
       "About VANTO|About Help|Support|User Manuals on web|Status Lists on web|Status List program|"
       "Command Input File|Line Mode|Programming Mode|"},
      {"status", true,
       "About VANTO|About Help|Overall|Support|User Manuals on web|Status Lists on web|Command Input File|Line Mode|"},
  };
  for (const auto& c : cases) {
    ResetHelpState();
    if (c.helpKeys) {
      ASSERT_EQ(WxHelpFileSet(testing::DataPath("help_sections.hlp")), 1);
    }
    WxHelpSetProgramName(c.program);
    WxMenuItem* bar = PullDownNew(nullptr);
    if (c.helpKeys) bar->helpKey.push_back("OPEN");
    WxHelpMenuBuild(bar);
    WxMenuItem* help = Child(bar, "Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->actTxt.value_or(""), "Hlp");
    EXPECT_EQ(Labels(help), c.top) << c.program;
    WxMenuItem* line = Child(help, "Line Mode");
    EXPECT_EQ(Labels(line), "Commands|Defaults|Selecting|Other facilities|");
    EXPECT_EQ(line->actTxt.value_or(""), "+Lin");
    EXPECT_EQ(Child(help, "Support")->cbkAcc.value_or(""), "HelpSupportCbk");
    EXPECT_EQ(Child(help, "Support")->noLog, 1);
    if (WxMenuItem* prog = Child(help, "Programming Mode")) {
      EXPECT_EQ(Labels(prog), "Overview|Expressions|Built In|Variables|");
    }
    WxMenuItemFree(bar);
  }
  // A menu button labelled Help gets nothing added; a pull-down is filled.
  WxMenuItem* bar = PullDownNew(nullptr);
  WxMenuItem* button = MenuButtonNew(bar);
  button->labels.push_back("HELP");
  WxHelpMenuBuild(bar);
  EXPECT_EQ(Labels(bar), "HELP|");
  EXPECT_EQ(button->child, nullptr);
  WxMenuItemFree(bar);
  bar = PullDownNew(nullptr);
  WxMenuItem* own = PullDownNew(bar);
  own->labels.push_back("help");
  WxHelpMenuBuild(bar);
  EXPECT_EQ(Labels(bar), "help|");
  EXPECT_NE(Child(own, "About Help"), nullptr);
  WxMenuItemFree(bar);
}

TEST_F(HelpTest, CallbacksIssueTheirTexts) {
  WxMenuItem* bar = PullDownNew(nullptr);
  WxHelpSetProgramName("KORVEL");
  WxHelpMenuBuild(bar);
  int status = 5;
  std::string about = Output([&] { RtnCallByName("HelpAboutCbk", "Hlp+Abo+Acc", &status); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(about.find("Overall"), std::string::npos);
  EXPECT_NE(about.find("     Select: About VANTO          to get general information.\n"), std::string::npos);
  EXPECT_NE(about.find("     Select: Command Input File   to get information about using\n     command input files.\n"),
            std::string::npos);
  EXPECT_NE(about.find("Type: ??   to get more specific information.\n" + kDash70 + "\n"), std::string::npos);
  EXPECT_EQ(about.find("(F1)"), std::string::npos);

  const std::string builtins = Output([&] { HelpProgBuiltinCbk("", &status); });
  EXPECT_NE(builtins.find("----  Functions:\n\n  The following builtin functions are available:\n     abs "),
            std::string::npos);
  EXPECT_NE(builtins.find("setseed"), std::string::npos);
  WxTtySetVariable("default", "Default value", 1);
  EXPECT_NE(Output([&] { HelpProgVarCbk("", &status); }).find("defined:\n     default"), std::string::npos);
  const std::string selection = Output([&] { HelpLineSelCbk("", &status); });
  EXPECT_NE(selection.find("----  Wildcards:"), std::string::npos);
  EXPECT_NE(selection.find("x*y&&1"), std::string::npos);
  EXPECT_NE(selection.find("----  Help:"), std::string::npos);

  static std::string opened;
  WxHelpSetUrlOpener([](const std::string& url) { opened = url; });
  WxHelpSetWebBases("http://s/", "http://m/");
  const struct {
    const char* program;
    const char* action;
    const char* url;
  } web[] = {
      {"KORVEL", "Hlp+Sta+Web+Acc", "http://s/KORVEL/KORVEL.html"},
      {"KORVEL", "Hlp+Man+Web+Acc", "http://m/KORVEL_UM.pdf"},
      {"STATUS", "Hlp+Sta+Web+Acc", "http://s/status.html"},
      {"Vanto Pilotan", "Hlp+Man+Web+Acc", "http://m/manuals.html"},
  };
  for (const auto& w : web) {
    WxHelpSetProgramName(w.program);
    status = 0;
    Output([&] { WxHelpStatusCbk(w.action, &status); });
    EXPECT_EQ(opened, w.url) << w.action;
    EXPECT_EQ(status, 0);
  }
  WxMenuItemFree(bar);
}

TEST_F(HelpTest, OverallHelpShowsTheMenuBarSections) {
  ASSERT_EQ(WxHelpFileSet(testing::DataPath("help_sections.hlp")), 1);
  WxMenuItem* bar = PullDownNew(nullptr);
  bar->helpKey.push_back("STOP");
  WxHelpMenuBuild(bar);
  int status = 7;
  const std::string shown = Output([&] { HelpOverAllCbk("Hlp+Ove+Acc", &status); });
  EXPECT_EQ(status, 0);
  EXPECT_NE(shown.find("     Last help.\n"), std::string::npos);
  WxMenuItemFree(bar);
}

void ProgramVersion(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                    std::span<char> spare, std::span<char> date) {
  PadInto(name, "VANTO PILOTAN");
  PadInto(description, " ");
  PadInto(version, "V2.1-03");
  PadInto(update, " ");
  PadInto(spare, " ");
  PadInto(date, "01-MAR-2011");
}

void LibraryVersion(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                    std::span<char> spare, std::span<char> date) {
  PadInto(name, "QBLIB");
  PadInto(description, " ");
  PadInto(version, "V1.4");
  PadInto(update, "NONE");
  PadInto(spare, " ");
  PadInto(date, "02-FEB-2009");
}

TEST_F(HelpTest, SupportTextCarriesTheVersionBlock) {
  ResetCallByNameState();
  ASSERT_EQ(RtnRegister(RoutineAddress(&ProgramVersion), "VERSION_0", 1), 0);
  ASSERT_EQ(RtnRegister(RoutineAddress(&LibraryVersion), "VERSION_1", 1), 0);
  // The version block reads the host facts through the message module.
  int stars = 2, highest = 2;
  TIDMEL(0, stars, highest);
  int status = 3;
  const std::string support = Output([&] { HelpSupportCbk("Hlp+Sup+Acc", &status); });
  ResetCallByNameState();
  ResetMessagesState();
  EXPECT_EQ(status, 0);
  const std::string expected[] = {
      "     Please enclose the following information with a support request:\n",
      "     Program          :  VANTO PILOTAN  V2.1-03\n",
      "     Program date     :  01-MAR-2011\n",
      "     CPU id           :  ",
      "\n     \n     Library      Version      Date               Implementation update\n"
      "     QBLIB        V1.4         02-FEB-2009      \n",
      "----  Program updates:",
      "----  Documentation:",
      "\"Download site\"",
      "\n\n     " + kDash70 + "\n",
  };
  std::size_t at = 0;
  for (const std::string& part : expected) {
    const std::size_t found = support.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\n" << support;
    at = found + part.size();
  }
  EXPECT_EQ(support.find("Impl. update"), std::string::npos);
}

}  // namespace
}  // namespace korvel
