#include <gtest/gtest.h>

#include <string>

#include "foundation/callbyname/callbyname.h"
#include "tests/ui/ui_test_env.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/linemode.h"

namespace korvel {
namespace {

std::string seen;
void Returns2(std::string_view action, int& status) {
  seen = std::string(action);
  status = 2;
}

class CallbackTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WxMsgReset();
    WxCallbacksReset();
    root_ = WxRootNew();
    bar_ = WxMenuItemNew(root_, kWxMenuBar, 0);
    pull_ = WxMenuItemNew(bar_, kWxPullDown, 0);
    pull_->actTxt = "Del";
    button_ = WxMenuItemNew(pull_, kWxMenuButton, 0);
    button_->actTxt = "+Hot";
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    WxMsgReset();
    UiTest::TearDown();
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* pull_ = nullptr;
  WxMenuItem* button_ = nullptr;
};

TEST_F(CallbackTest, ActionCodeJoinsTheWordsFromTheTopDown) {
  EXPECT_EQ(WxCbkActionTxt(button_, kCbkUpdate), "Del+Hot+Upd");
  EXPECT_EQ(WxCbkActionTxt(button_, kCbkAccept), "Del+Hot+Acc");
  EXPECT_EQ(WxCbkActionTxt(pull_, kCbkFill), "Del+Fil");
  EXPECT_EQ(WxCbkActionTxt(bar_, kCbkHelp), "+Hlp");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WxCbkActionTxt(button_, 9), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WxCbkActionTxt called with unknown callback type\n");
}

TEST_F(CallbackTest, UnknownRoutineWarnsAndCountsAsSuccess) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(WxCbkCall(std::string("NOBODY"), "Del+Hot+Upd"), 0);
  EXPECT_EQ(WxCbkCall(std::nullopt, "Del+Hot+Upd"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Unknown: NOBODY(Del+Hot+Upd). Not installed.\n"
            "Unknown: (NULL)(Del+Hot+Upd). Not installed.\n");
}

TEST_F(CallbackTest, TraceReportsAFailingStatus) {
  RtnRegister(Kind1Routine(Returns2), "KVTWO", 1);
  WxDebug().callbackHeader = 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WxCbkCall(std::string("KVTWO"), "Del+Hot+Acc"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Call of: KVTWO(Del+Hot+Acc) returned status = 2\n");
  EXPECT_EQ(seen, "Del+Hot+Acc");
}

TEST(LineDoLine, BackslashContinuesTheLineWithThePromptArrows) {
  WxLineModeReset();
  EXPECT_EQ(WxTtyDoLine(std::string("FILE \\\n")), ">> ");
  WxLineModeReset();
}

}  // namespace
}  // namespace korvel
