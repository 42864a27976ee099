// Input of a choice box in the line-mode dialogue through its Transparent
// buttons: a token the box itself rejects goes to the contents of each
// Transparent button, and the button whose contents take it becomes the
// box's choice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "tests/ui/ui_test_env.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class DialogueInputTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    WxMsgClear();
    ResetDialogueState();
    root_.reset(WxRootNew());
    WxMenuItem* dialog = DialogBoxNew(root_.get());
    dialog->labels = {"Load"};
    box_ = RadioBoxNew(dialog);
    box_->labels = {"Mode"};
    plain_ = RadioButtonNew(box_);
    plain_->labels = {"Plain"};
    scaled_ = RadioButtonNew(box_);
    scaled_->labels = {"Scaled"};
    EXPECT_EQ(WxMenuItemSetAttrib(scaled_, kAttTransparent, int32_t{1}), 1);
    factor_ = FieldNew(scaled_, kWxReal);
    factor_->labels = {"Factor"};
    named_ = RadioButtonNew(box_);
    named_->labels = {"Named"};
    EXPECT_EQ(WxMenuItemSetAttrib(named_, kAttTransparent, int32_t{1}), 1);
    kind_ = OptionMenuNew(named_);
    kind_->labels = {"Kind"};
    wave_ = OptionButtonNew(kind_);
    wave_->labels = {"Wave"};
    OptionButtonNew(kind_)->labels = {"Swell"};
  }
  void TearDown() override {
    ResetInterpState();
    WxMsgClear();
    root_.reset();
    testing::RecordingUiTest::TearDown();
  }
  std::unique_ptr<WxMenuItem> root_;
  WxMenuItem* box_ = nullptr;
  WxMenuItem* plain_ = nullptr;
  WxMenuItem* scaled_ = nullptr;
  WxMenuItem* factor_ = nullptr;
  WxMenuItem* named_ = nullptr;
  WxMenuItem* kind_ = nullptr;
  WxMenuItem* wave_ = nullptr;
};

TEST_F(DialogueInputTest, TransparentButtonsTakeWhatTheBoxRejects) {
  const struct {
    const char* input;
    int outcome;
    WxMenuItem* next;
    WxMenuItem* choice;
    const char* logged;
  } cases[] = {
      {"PL", kOutChosen, plain_, plain_, "PLAIN"},
      // The label of an item inside the button's contents.
      {"wav", kOutChosen, wave_, named_, "WAVE"},
      {"2.5", kOutAccepted, factor_, scaled_, "2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::size_t pos = 0;
    WxTtyTokenPtr t = WxTtyTokenise(c.input, pos);
    int outcome = 0;
    EXPECT_EQ(WxTtyMenuItemInput(box_, *t, outcome), c.next);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(WxMenuItemGetChoice(box_), c.choice);
    EXPECT_EQ(t->raw.value_or(""), c.logged);
    EXPECT_EQ(WxMsgPending(), "");
  }
  EXPECT_EQ(WxMenuItemGetChoice(kind_), wave_);
  EXPECT_EQ(WxAs<WxInputField>(factor_)->value.value_or(""), "2.5");

  // Rejected everywhere: one error message, the choice stays.
  std::size_t pos = 0;
  WxTtyTokenPtr t = WxTtyTokenise("ZZ", pos);
  int outcome = 0;
  ::testing::internal::CaptureStderr();
  WxTtyMenuItemInput(box_, *t, outcome);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, kOutRejected);
  EXPECT_NE(shown.find("Input: ZZ does not match alternative list\n"), std::string::npos) << shown;
  EXPECT_EQ(WxMenuItemGetChoice(box_), scaled_);
  EXPECT_EQ(WxMsgPending(), "");
}

TEST_F(DialogueInputTest, ADialogUnderInputIsNotChosenAgain) {
  WxMenuItem* menu = PullDownNew(root_.get());
  menu->labels = {"Run"};
  WxMenuItem* dialog = DialogBoxNew(menu);
  dialog->labels = {"Setup"};
  WxTtyReset(root_.get());
  for (const bool underInput : {false, true}) {
    SCOPED_TRACE(underInput ? "under input" : "not under input");
    if (underInput) WxTtyPush(dialog);
    std::size_t pos = 0;
    WxTtyTokenPtr t = WxTtyTokenise("SETUP", pos);
    int outcome = 0;
    EXPECT_EQ(WxTtyMenuItemInput(menu, *t, outcome), dialog);
    EXPECT_EQ(outcome, underInput ? kOutRejected : kOutChosen);
  }
}

// A text longer than its item's Length is refused, not cut: the item keeps
// its value, nothing is logged for the journal, and the message names the
// item and its length. A text of exactly the Length is taken whole.
TEST_F(DialogueInputTest, ATextLongerThanItsLengthIsRefusedAndNothingIsStored) {
  WxMenuItem* dialog = DialogBoxNew(root_.get());
  WxMenuItem* prefix = FieldNew(dialog, kWxText);
  prefix->labels = {"File Prefix"};
  WxAs<WxInputField>(prefix)->length = 12;
  WxMenuItem* file = FieldNew(dialog, kWxFilename);
  file->ident = {"OUTFILE"};  // no label: the Ident names it
  WxAs<WxInputField>(file)->length = 8;
  WxMenuItem* name = FieldNew(dialog, kWxName);
  name->labels = {"Name"};
  WxAs<WxInputField>(name)->length = 4;
  WxAs<WxInputField>(name)->upperCase = 1;
  WxMenuItem* lines = TextEditNew(dialog);
  lines->labels = {"Title"};
  WxAs<WxTextEdit>(lines)->length = 6;
  const struct {
    WxMenuItem* item;
    const char* tooLong;  // one character more than the Length
    const char* fits;     // exactly the Length
    const char* named;    // what the message starts with
    int length;
  } cases[] = {
      {prefix, "'/a/long/dirs/'", "'/a/long/dir/'", "File Prefix: ", 12},
      {file, "RES12.LIS", "RES1.LIS", "OUTFILE: ", 8},
      {name, "abcde", "abcd", "Name: ", 4},
      {lines, "'ab cdef'", "'ab cde'", "Title: ", 6},
  };
  const auto stored = [](WxMenuItem* item) -> std::string {
    if (const auto* f = WxAs<WxInputField>(item)) return f->value.value_or("<none>");
    const auto* t = WxAs<WxTextEdit>(item);
    return t->lines.empty() ? "<none>" : t->lines.front();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tooLong);
    std::size_t pos = 0;
    WxTtyTokenPtr t = WxTtyTokenise(c.tooLong, pos);
    const std::optional<std::string> logged = t->raw;
    int outcome = 0;
    ::testing::internal::CaptureStderr();
    testing::Shown().clear();
    WxTtyMenuItemInput(c.item, *t, outcome);
    const std::string shown = ::testing::internal::GetCapturedStderr() + AllShown();
    EXPECT_EQ(outcome, kOutRejected);
    EXPECT_EQ(stored(c.item), "<none>");
    EXPECT_EQ(t->raw, logged);  // the journal line is not rewritten to a cut value
    const std::size_t size =
        std::string(c.tooLong).find('\'') == 0 ? std::strlen(c.tooLong) - 2 : std::strlen(c.tooLong);
    EXPECT_NE(shown.find(std::string(c.named) + "Specified text is too long (" + std::to_string(size) +
                         " characters).\nIt must not be longer than " + std::to_string(c.length) + " characters.\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("truncated"), std::string::npos) << shown;

    pos = 0;
    t = WxTtyTokenise(c.fits, pos);
    WxTtyMenuItemInput(c.item, *t, outcome);
    EXPECT_NE(outcome, kOutRejected);
    std::string whole = c.fits;
    if (whole.front() == '\'') whole = whole.substr(1, whole.size() - 2);
    if (c.item == name) whole = "ABCD";
    EXPECT_EQ(stored(c.item), whole);
  }
}

}  // namespace
}  // namespace korvel
