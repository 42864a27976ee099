// The debug switches and the two callbacks of a Debug pull-down.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "tests/ui/recording_layer.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/debug.h"
#include "ui/menuitem.h"

namespace korvel {
namespace {

class DebugTest : public testing::RecordingUiTest {
 protected:
  void TearDown() override {
    if (root != nullptr) WxMenuItemFree(root);
    ResetCallByNameState();
    RecordingUiTest::TearDown();
  }
  // A menu bar with children of the given types and labels.
  WxMenuItem* MenuBar(std::initializer_list<std::pair<int32_t, const char*>> children) {
    root = WxRootNew();
    WxMenuItem* main = WxMainWindowNew(root);
    WxMenuItem* bar = WxMenuItemNew(main, kWxMenuBar, 0);
    for (const auto& [type, label] : children) {
      WxMenuItem* c = WxMenuItemNew(bar, type, 0);
      c->labels.push_back(label);
    }
    return bar;
  }
  static WxMenuItem* Child(WxMenuItem* bar, int n) {
    WxMenuItem* c = bar->child;
    while (n-- > 0) c = c->next;
    return c;
  }
  static std::optional<std::string> Value(const char* ident) {
    std::optional<std::string> v;
    WxAiGetTxt(ident, v);
    return v;
  }
  WxMenuItem* root = nullptr;
};

TEST_F(DebugTest, SwitchesStartOffAndAreSetAndRead) {
  EXPECT_EQ(WxDebugBufferDump(), 0);
  EXPECT_EQ(WxDebugXsPrint(), 0);
  EXPECT_EQ(WxDebug().callbackHeader, 0);
  WxDebugSetBufferDump(3);
  WxDebugSetXsPrint(2);
  EXPECT_EQ(WxDebugBufferDump(), 3);
  EXPECT_EQ(WxDebugXsPrint(), 2);
  EXPECT_EQ(WxDebug().dataBufferDump, 3);
}

TEST_F(DebugTest, MenuFindTakesOnlyAPullDownLabelledDebug) {
  WxMenuItem* bar = MenuBar({{kWxPullDown, "File"}, {kWxPullDown, "DEBUG"}, {kWxPushButton, "debug"}});
  WxDebugMenuFind(bar);
  EXPECT_EQ(WxDebug().pullDown, Child(bar, 1));

  // A second bar whose only Debug child is no PullDown keeps the choice.
  WxMenuItem* other = WxMenuItemNew(bar->parent, kWxMenuBar, 0);
  WxMenuItem* button = WxMenuItemNew(other, kWxPushButton, 0);
  button->labels.push_back("Debug");
  WxDebugMenuFind(other);
  EXPECT_EQ(WxDebug().pullDown, Child(bar, 1));

  // No Debug child at all: none.
  button->labels.front() = "Tools";
  WxDebugMenuFind(other);
  EXPECT_EQ(WxDebug().pullDown, nullptr);
}

TEST_F(DebugTest, VisibilityCallback) {
  int status = -1;
  WxDebugVisCbk("Dbg+Hid+Acc", &status);
  EXPECT_EQ(status, 1);  // no Debug pull-down

  WxMenuItem* bar = MenuBar({{kWxPullDown, "Debug"}});
  WxDebugMenuFind(bar);
  WxMenuItem* pd = Child(bar, 0);
  struct Case {
    const char* action;
    int status;
    int32_t obsolete;
  } cases[] = {
      {"Dbg+Hid+Acc", 0, 1}, {"Dbg+Hid+Acc", 0, 1}, {"dbg+vis+acc", 1, 1},
      {"Dbg+Vis+Acc", 0, 0}, {"Dbg+Vis+Upd", 1, 0}, {nullptr, 1, 0},
  };
  for (const auto& c : cases) {
    WxDebugVisCbk(c.action, &status);
    EXPECT_EQ(status, c.status) << (c.action ? c.action : "null");
    EXPECT_EQ(pd->obsolete, c.obsolete) << (c.action ? c.action : "null");
  }
}

TEST_F(DebugTest, UpdateStoresTheSwitchTexts) {
  struct Case {
    int header, xs, dump;
    const char *headerText, *xsText, *dumpText;
  } cases[] = {
      {0, 0, 0, "Off", "Off", "Off"},  {1, 2, 1, "Error", "All", "From Wendix"}, {2, 1, 2, "All", "Error", "To Wendix"},
      {7, -1, 4, "Off", "Off", "Off"}, {0, 0, 3, "Off", "Off", "All"},
  };
  for (const auto& c : cases) {
    WxDebug().callbackHeader = c.header;
    WxDebug().xsPrint = c.xs;
    WxDebug().dataBufferDump = c.dump;
    int status = -1;
    WxDebugCbkCbk("Dbg+Cbk+Upd", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Value("Header"), c.headerText);
    EXPECT_EQ(Value("XSPr"), c.xsText);
    EXPECT_EQ(Value("Buffer"), c.dumpText);
  }
  EXPECT_EQ(AllShown(), "");
}

TEST_F(DebugTest, AcceptAppliesTheDialogTexts) {
  struct Case {
    const char *header, *xs, *dump;
    int wantHeader, wantXs, wantDump;
  } cases[] = {
      {"Error", "All", "To Wendix", 1, 2, 2}, {"all", "Error", "From Wendix", 1, 1, 1},  // "all": header unchanged
      {"All", "bogus", "Off", 2, 0, 0},                                                  // unknown XS print text: Off
      {"Off", "All", "ALL", 0, 2, 0},                                                    // unknown dump text: Off
      {"Off", "Off", "All", 0, 0, 3},
  };
  for (const auto& c : cases) {
    WxAiPutTxt("Header", c.header);
    WxAiPutTxt("XSPr", c.xs);
    WxAiPutTxt("Buffer", c.dump);
    int status = -1;
    WxDebugCbkCbk("Dbg+Cbk+Acc", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WxDebug().callbackHeader, c.wantHeader) << c.header;
    EXPECT_EQ(WxDebugXsPrint(), c.wantXs) << c.xs;
    EXPECT_EQ(WxDebugBufferDump(), c.wantDump) << c.dump;
  }
  const std::string shown = AllShown();
  EXPECT_NE(shown.find("Setting Callback Header Debug option to: Error\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Setting XS print switch to: All\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Setting data buffer dump switch to: To Wendix\n"), std::string::npos) << shown;
}

TEST_F(DebugTest, AcceptWithoutDialogValuesReportsAndKeepsSwitches) {
  WxDebug().callbackHeader = 2;
  WxDebugSetXsPrint(1);
  WxDebugSetBufferDump(3);
  int status = -1;
  WxDebugCbkCbk("Dbg+Cbk+Acc", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WxDebug().callbackHeader, 2);
  EXPECT_EQ(WxDebugXsPrint(), 1);
  EXPECT_EQ(WxDebugBufferDump(), 3);
  const std::string shown = AllShown();
  for (const char* text :
       {"Cannot get Header value\n", "Cannot get XS print switch\n", "Cannot get data buffer dump switch\n"})
    EXPECT_NE(shown.find(text), std::string::npos) << shown;
  bool error = false;
  for (const auto& m : testing::Shown()) error = error || m.kind == 102;
  EXPECT_TRUE(error);
}

TEST_F(DebugTest, OtherActionsAreErrors) {
  struct Case {
    const char* action;
    const char* message;
  } cases[] = {
      {"Dbg+Cbk+Hlp", "WxDebugCbkCbk called with illegal Action: Dbg+Cbk+Hlp\n"},
      {"dbg+cbk+acc", "WxDebugCbkCbk called with illegal Action: dbg+cbk+acc\n"},
      {nullptr, "WxDebugCbkCbk called with NULL Action text\n"},
  };
  for (const auto& c : cases) {
    testing::Shown().clear();
    int status = 0;
    WxDebugCbkCbk(c.action, &status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(testing::Shown().size(), 1u);
    EXPECT_EQ(testing::Shown()[0].kind, 102);
    EXPECT_EQ(testing::Shown()[0].text, c.message);
  }
}

TEST_F(DebugTest, CallbacksAreRegisteredByName) {
  ResetCallByNameState();
  WxDebugRegister();
  WxMenuItem* bar = MenuBar({{kWxPullDown, "Debug"}});
  WxDebugMenuFind(bar);
  int status = -1;
  EXPECT_EQ(RtnCallByName("WxDebugVisCbk", "Dbg+Hid+Acc", &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Child(bar, 0)->obsolete, 1);
}

// In window mode the callbacks' messages go to the Debug pull-down's window.
TEST_F(DebugTest, MessagesAreAddressedToThePullDownWindow) {
  WxMenuItem* bar = MenuBar({{kWxPullDown, "Debug"}});
  Child(bar, 0)->window = 4711;
  WxDebugMenuFind(bar);
  testing::BeginRecordedWindowMode();
  int status = 0;
  WxDebugCbkCbk("Dbg+Cbk+Xyz", &status);
  const std::vector<testing::LayerRecord::Box> boxes = testing::Recorded().boxes;
  testing::EndRecordedWindowMode();
  EXPECT_EQ(status, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].parent, 4711);
  EXPECT_EQ(boxes[0].text, "WxDebugCbkCbk called with illegal Action: Dbg+Cbk+Xyz\n");
  EXPECT_EQ(WxMsgParent(), 0);
}

}  // namespace
}  // namespace korvel
