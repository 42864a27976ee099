#include <gtest/gtest.h>

#include <string>

#include "ui/channel.h"

namespace korvel {
namespace {

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { WxMsgReset(); }
  void TearDown() override { WxMsgReset(); }
};

TEST_F(ChannelTest, ColumnsFitSeventyNineCharacters) {
  WxMsgColumns({"A", "BB", "CCC", "DDDD", "EEEEE", "FFFFFFFFFF"});
  EXPECT_EQ(WxMsgPending(),
            "     A            BB           CCC          DDDD         EEEEE     \n"
            "     FFFFFFFFFF   \n");
  WxMsgClear();
  WxMsgColumns({std::string(32, 'x'), "y", "z"});
  EXPECT_EQ(WxMsgPending(), "     " + std::string(32, 'x') + "   y" + std::string(31, ' ') + "\n     z" +
                                std::string(31, ' ') + "   \n");
  WxMsgClear();
  WxMsgColumns({std::string(33, 'x'), "y"});
  EXPECT_EQ(WxMsgPending(), "     " + std::string(33, 'x') + "\n     y" + std::string(32, ' ') + "\n");
}

TEST_F(ChannelTest, SinkLinesAreIssuedByKindToTheirStreams) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxAimsgl(-1, -1, "first   ");
  WxAimsgl(-1, -1, "      ");
  WxAimsgl(-1, -1, "third");
  WxAimsgl(1, -1, "");
  WxAimsgl(-1, -1, "bad");
  WxAimsgl(2, -1, "");
  WxAimsgl(-1, -1, "stays");
  WxAimsgl(7, -1, "");
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "first\n\nthird\n");
  EXPECT_EQ(err, "bad\n");
  EXPECT_EQ(WxMsgPending(), "stays\n");
}

std::string hooked;
void Hook(int unit, const std::string& text) { hooked += std::to_string(unit) + ":" + text; }

TEST_F(ChannelTest, HookGetsMessagesOnlyWhileALogUnitIsSet) {
  hooked.clear();
  WxMsgSetHook(Hook);
  ::testing::internal::CaptureStdout();
  WxMsgAdd("no unit\n");
  WxMsgShow(kWxMsgInfo, 0);
  WxAimsgl(-1, -1, "with unit");
  WxAimsgl(0, 3, "");
  WxMsgShow(kWxMsgInfo, 0);  // nothing pending: nothing happens
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(hooked, "3:with unit\n");
}

}  // namespace
}  // namespace korvel
