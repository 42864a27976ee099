#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/channel.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetChannelState(); }
  void TearDown() override { ResetChannelState(); }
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

struct BoxCall {
  int kind;
  intptr_t parent;
  std::string text;
};
std::vector<BoxCall> boxes;
int boxAnswer = 0;
int Box(int kind, intptr_t parent, const std::string& text) {
  boxes.push_back({kind, parent, text});
  return boxAnswer;
}

TEST_F(ChannelTest, KindsReachTheWindowLayerWithTheirParentsAndStreamsOnlyWithoutBoxes) {
  WxWindowLayer layer = WxHeadlessLayer();
  layer.messageBox = Box;
  WxSetWindowLayer(layer);
  WxMsgSetParent(77);
  const struct {
    int answer;  // of the window layer: 1 shown there
    int flushed;
    int kind;
    intptr_t parent;
    const char* out;
    const char* err;
  } cases[] = {
      {0, 0, kWxMsgInfo, 0, "m\n", ""},
      {0, 2, kWxMsgError, 0, "", "m\n"},
      {0, kWxMsgQuestion, kWxMsgQuestion, 77, "m\n", ""},
      {0, kWxMsgError, kWxMsgError, 77, "", "m\n"},
      {1, 1, kWxMsgWarning, 0, "", ""},
      {1, kWxMsgError, kWxMsgError, 77, "", ""},
  };
  for (const auto& c : cases) {
    boxes.clear();
    boxAnswer = c.answer;
    WxMsgAdd("m\n");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    WxMsgFlush(c.flushed);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << c.flushed;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.flushed;
    ASSERT_EQ(boxes.size(), 1u) << c.flushed;
    EXPECT_EQ(boxes[0].kind, c.kind) << c.flushed;
    EXPECT_EQ(boxes[0].parent, c.parent) << c.flushed;
    EXPECT_EQ(boxes[0].text, "m\n");
  }
  // Echoes of command-file lines go to standard output; a kind without a
  // stream is written nowhere.
  boxAnswer = 0;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxMsgAdd("echo\n");
  WxMsgShow(kWxMsgEcho, 0);
  WxMsgAdd("odd\n");
  WxMsgShow(150, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "echo\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(WxMsgPending(), "");
  WxSetWindowLayer(WxHeadlessLayer());
}

TEST_F(ChannelTest, PiecesLinesAndBanner) {
  WxMsgNewLines(0);
  WxMsgNewLines(-3);
  EXPECT_EQ(WxMsgPending(), "");
  WxMsgNewLines(2);
  EXPECT_EQ(WxMsgAdd(nullptr), 1);
  WxMsgLines({"one", "two"});
  EXPECT_EQ(WxMsgPending(), "\n\n     one\n     two\n");
  WxMsgClear();
  WxMsgColumns({});
  WxMsgColumns({"", ""});
  EXPECT_EQ(WxMsgPending(), "");
  ::testing::internal::CaptureStdout();
  WxAibanl(0, std::string("KORVEL  \0\0", 10));
  WxAibanl(-1, "ignored");
  EXPECT_EQ(WxMsgPending(), "KORVEL\n");
  WxAibanl(1, "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "KORVEL\n");
}

}  // namespace
}  // namespace korvel
