#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/channel.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

std::string Describe(const std::string& line) {
  std::string out;
  std::size_t pos = 0;
  for (int guard = 0; guard < 50; ++guard) {
    WxTtyTokenPtr t = WxTtyTokenise(line, pos);
    if (t->kind == kTokEnd) break;
    out += std::to_string(t->kind) + "[" + t->value.value_or("-") + "|" + t->raw.value_or("-") + "] ";
  }
  return out;
}

TEST(Tokeniser, KindsValuesAndRawTexts) {
  const struct {
    const char* line;
    const char* tokens;
  } cases[] = {
      {"name)", "4[name|name] 22[)|)] "},
      {"a))", "5[a)|a)] 22[)|)] "},
      {"#FILE", "10[-|#] 4[FILE|FILE] "},
      {"@cmd.jnl 3", "17[-|@] 5[cmd.jnl|cmd.jnl] 1[3|3] "},
      {"loop End LOOPS", "18[-|LOOP] 19[-|END] 4[LOOPS|LOOPS] "},
      {"abc? abc?? ?? ? ?x", "8[abc|abc?] 14[abc|abc??] 14[-|??] 8[-|?] 8[x|?x] "},
      {"-? @? @.. .. <<<", "15[-|-?] 16[-|@?] 20[-|@..] 9[-|..] 23[-|<<<] "},
      {"1.5D3 2147483648 -7", "2[1.5D3|1.5D3] 2[2147483648|2147483648] 1[-7|-7] "},
      {"'it''s' ''", "3[it's|'it''s'] 3[ |''] "},
      {": ; ( )", "6[-|-] 7[-|-] 21[(|(] 22[)|)] "},
      {"A % rest of line", "4[A|A] 11[-|% rest of line] "},
      {"$ 1+2 $ x", "12[ 1+2 |$ 1+2 $] 4[x|x] "},
      {"a.b x_y-z", "5[a.b|a.b] 4[x_y-z|x_y-z] "},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.line), c.tokens) << c.line;
}

TEST(Tokeniser, NumberValues) {
  std::size_t pos = 0;
  WxTtyTokenPtr t = WxTtyTokenise("1.5D3", pos);
  EXPECT_DOUBLE_EQ(t->realValue, 1500.0);
  pos = 0;
  t = WxTtyTokenise("-2147483648", pos);
  EXPECT_EQ(t->kind, kTokInteger);
  EXPECT_EQ(t->intValue, -2147483647 - 1);
}

TEST(Tokeniser, UnterminatedQuoteIsCompletedWithAWarning) {
  ResetChannelState();
  std::size_t pos = 0;
  ::testing::internal::CaptureStderr();
  WxTtyTokenPtr t = WxTtyTokenise("x 'open text", pos = 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(t->kind, kTokQuoted);
  EXPECT_EQ(t->value, "open text");
  EXPECT_EQ(t->raw, "'open text'");
  EXPECT_EQ(err, "Warning: Added missing ' at end of: 'open text\n");
}

TEST(CommandQueue, BlankLineQueuesOneDefaultOutsideCommandFiles) {
  ResetTokensState();
  WxTtySubstitute("   ");
  WxTtyTokenPtr t = WxTtyQueueGet();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, kTokColon);
  EXPECT_EQ(WxTtyQueueGet(), nullptr);
  WxTtySetReadingFile(true);
  WxTtySubstitute("");
  EXPECT_TRUE(WxTtyQueueEmpty());
  ResetTokensState();
}

// The queued tokens as "kind:value", programming-mode comments left out.
std::string Queued() {
  std::string out;
  while (WxTtyTokenPtr t = WxTtyQueueGet()) {
    if (t->kind == kTokExpression) continue;
    out += std::to_string(t->kind) + ":" + t->value.value_or("-") + " ";
  }
  return out;
}

TEST(CommandQueue, ShellCommandRunsTheRestOfTheLineAndIsNotQueued) {
  ResetTokensState();
  const std::string probe = "shell_token_probe.txt";
  std::remove(probe.c_str());
  WxTtySubstitute("A 'b c' !echo x> " + probe);
  EXPECT_EQ(Queued(), "4:A 3:b c ");
  std::FILE* f = std::fopen(probe.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (f != nullptr) std::fclose(f);
  std::remove(probe.c_str());
  // A blank command runs nothing and queues nothing.
  WxTtySubstitute("B !   ");
  EXPECT_EQ(Queued(), "4:B ");
}

TEST(CommandQueue, ProgrammingPartsOfLinesWithCarriageReturns) {
  ResetTokensState();
  ResetChannelState();
  // A command-file line keeps its carriage return; a part left open runs to
  // the end of the line.
  WxTtySubstitute("A $x=4$ $x*2\r\n");
  EXPECT_EQ(Queued(), "4:A 1:8 ");
  WxTtySubstitute("$ 2+3 $ B\r\n");
  EXPECT_EQ(Queued(), "1:5 4:B ");
  ResetTokensState();
}

}  // namespace
}  // namespace korvel
