// Text routines for names and labels.
#include <gtest/gtest.h>

#include <string>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/text.h"
#include "tests/ui/ui_test_env.h"
#include "ui/xs.h"

namespace korvel {
namespace {

TEST(FrameText, LeftJustifyCutsAt132) {
  struct Case {
    std::string in, out;
  };
  const std::string span150 = "A" + std::string(148, 'x') + "Z";
  const Case cases[] = {
      {"   ab  ", "ab     "},
      {"       ", "       "},
      {std::string("\0 ab", 4), "ab  "},  // NULs count as blanks
      {std::string(25, ' ') + span150 + std::string(25, ' '), span150.substr(0, 132) + std::string(68, ' ')},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    YXLADJ(text);
    EXPECT_EQ(text, c.out) << "[" << c.in << "]";
  }
}

TEST(FrameText, RightAdjustedIntegersAndLabels) {
  struct Int {
    int value, width;
    std::string out;
  };
  for (const Int& c : {Int{7, 3, "  7"}, Int{-12, 4, " -12"}, Int{123, 3, "123"}}) {
    std::string text(static_cast<std::size_t>(c.width), '#');
    YXRADJ(c.value, text, c.width);
    EXPECT_EQ(text, c.out) << c.value;
  }
  struct Label {
    std::string words;
    std::size_t length;
    float value;
    std::string out;
  };
  const Label labels[] = {
      {"A B             ", 24, 1.25f, "A-B-1.2500"},
      {"   A    B       ", 24, 1.25f, "A-B-1.2500"},  // any number of blanks between words
      {"                ", 24, 0.5f, "-0.5000"},      // no words: the hyphen and the number
      {"A B             ", 16, 1.25f, "A-B"},         // no longer than WORDS: no number
      {"PLATE1 K   ", 12, 2.0f, "PLATE1-K-2.0"},      // cut at the label's end
  };
  for (const Label& c : labels) {
    std::string label(c.length, '#');
    YXFNUM(c.words, c.value, label);
    EXPECT_EQ(PaddedTrim(label), c.out) << c.words;
    EXPECT_EQ(label.size(), c.length);
  }
}

TEST(FrameText, DialogTextComesRightJustified) {
  korvel::testing::ResetAll();
  MSGICK(0);  // the message module as the program starts it
  int status = -9;
  XSPTXT("SetNam", "ab", status);
  Chars<8> value;
  YGRTXT("SetNam", value, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value.view(), "      ab");
  // A missing key gives blanks, right-justified all the same.
  YGRTXT("NoSuchKey", value, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value.view(), "        ");
  korvel::testing::ResetAll();
}

}  // namespace
}  // namespace korvel
