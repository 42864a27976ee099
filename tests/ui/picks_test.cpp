// Graphic picks: the pick variables handed to the armed item's routine, the
// values hit taken by a field or list, the move to the dialog's next pick
// item, the arming by line mode and by the window side, and the picks that
// are ignored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/callbyname/callbyname.h"
#include "tests/ui/recording_layer.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/linemode.h"
#include "ui/picks.h"
#include "ui/states.h"

namespace korvel {
namespace {

using testing::Recorded;

// What the pick routine saw, and what it answers.
struct PickCall {
  int calls = 0;
  std::string action;
  std::string ident, button, keyboard, mode;
  int32_t window = 0, x = 0, y = 0;
  StrVec values, descs;
  std::optional<std::string> openDialog;
  int status = 0;
};

PickCall& Call() {
  static PickCall call;
  return call;
}

std::string Text(const char* key) {
  std::optional<std::string> value;
  WxAiGetTxt(key, value);
  return value.value_or("<none>");
}

int32_t Int(const char* key) {
  int32_t value = -1;
  WxAiGetInt(key, value);
  return value;
}

void KvPick(std::string_view action, int& status) {
  PickCall& c = Call();
  ++c.calls;
  c.action = std::string(action);
  c.ident = Text("PickIdent");
  c.button = Text("PickButton");
  c.keyboard = Text("PickKeyboard");
  c.mode = Text("PickMode");
  c.window = Int("PickWindow");
  c.x = Int("PickX");
  c.y = Int("PickY");
  if (!c.values.empty()) WxAiPutTvc("PickHitValue", c.values);
  if (!c.descs.empty()) WxAiPutTvc("PickHitDesc", c.descs);
  if (c.openDialog) WxAiPutTxt("OpenDialog", *c.openDialog);
  status = c.status;
}

// A pick routine that is itself interrupted by a second pick.
int nestedResult = -5;
void KvNested(std::string_view, int& status) {
  nestedResult = WxCbkPick(0, WxPickArmedItem());
  WxGraPointPicked(9, 2, 2, 1, 1);
  WxAiPutTvc("PickHitValue", StrVec{"OUTER"});
  status = 0;
}

class PickTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    ResetCallbacksState();
    ResetChannelState();
    Call() = PickCall{};
    RtnRegister(Kind1Routine(KvPick), "KVPICK", 1);
    RtnRegister(Kind1Routine(KvNested), "KVNEST", 1);
    testing::BeginRecordedWindowMode();
    root_ = WxRootNew();
    WxMenuItem* main = WxMainWindowNew(root_);
    bar_ = MenuBarNew(main);
    bar_->labels = {"Main"};
    WxMenuItem* model = PullDownNew(bar_);
    model->labels = {"Model"};
    model->actTxt = "Mod";
    WxMenuItem* button = PushButtonNew(model);
    button->labels = {"Nodes..."};
    dialog_ = DialogBoxNew(button);
    dialog_->labels = {"Nodes"};
    dialog_->actTxt = "+Nod";
    WxDialogRegister("NODES", dialog_);
    first_ = Field("First", "FIRST", kWxText);
    label_ = LabelNew(dialog_);
    label_->labels = {"Marker"};
    label_->ident = {"MARKER"};
    label_->cbkPck = "KVPICK";
    second_ = Field("Second", "SECOND", kWxInteger);
    list_ = ListBoxNew(dialog_);
    list_->labels = {"Sets"};
    list_->ident = {"SETS"};
    list_->cbkPck = "KVPICK";
  }
  void TearDown() override {
    WxMsgClear();
    WxMenuItemFree(root_);
    testing::EndRecordedWindowMode();
    ResetInterpState();
    ResetCallbacksState();
    ResetChannelState();
    testing::RecordingUiTest::TearDown();
  }
  WxMenuItem* Field(const char* label, const char* ident, int32_t type) {
    WxMenuItem* f = FieldNew(dialog_, type);
    f->labels = {label};
    f->ident = {ident};
    f->cbkPck = "KVPICK";
    f->actTxt = std::string("+") + label;
    return f;
  }
  static std::string FieldValue(WxMenuItem* item) { return WxAs<WxInputField>(item)->value.value_or("<none>"); }

  WxMenuItem* root_ = nullptr;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* first_ = nullptr;
  WxMenuItem* label_ = nullptr;
  WxMenuItem* second_ = nullptr;
  WxMenuItem* list_ = nullptr;
};

TEST_F(PickTest, RoutineSeesThePickAndTheFieldTakesTheFirstHit) {
  const struct {
    int button, keyboard;
    const char* buttonText;
    const char* keyboardText;
  } cases[] = {
      {1, 1, "Left", "None"},
      {2, 2, "Middle", "Shift"},
      {3, 3, "Right", "Ctrl"},
      {7, 0, "Left", "None"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttonText);
    Recorded().boxes.clear();
    WxAs<WxInputField>(first_)->value.reset();
    Call().values = {"N12", "N13"};
    Call().descs = {"Node 12 at (1,2)", "Node 13"};
    WxPickSetItem(first_, 0);
    WxGraPointPicked(4711, 30, 40, c.button, c.keyboard);
    EXPECT_EQ(Call().action, "Mod+Nod+First+Pck");
    EXPECT_EQ(Call().ident, "FIRST");
    EXPECT_EQ(Call().window, 4711);
    EXPECT_EQ(Call().x, 30);
    EXPECT_EQ(Call().y, 40);
    EXPECT_EQ(Call().button, c.buttonText);
    EXPECT_EQ(Call().keyboard, c.keyboardText);
    EXPECT_EQ(Call().mode, "Graphics");
    EXPECT_EQ(Recorded().Texts(kWxMsgInfo), "Picked: Node 12 at (1,2)\n");
    EXPECT_EQ(FieldValue(first_), "N12");
    EXPECT_EQ(WxPickHitValues(), (StrVec{"N12", "N13"}));
    EXPECT_EQ(WxPickHitDescs(), (StrVec{"Node 12 at (1,2)", "Node 13"}));
  }
}

TEST_F(PickTest, DescriptionsThatDoNotMatchTheValuesAreDropped) {
  const struct {
    StrVec descs;
    const char* shown;
  } cases[] = {
      {{"Node 12"}, "Picked: N12\n"},
      {{}, "Picked: N12\n"},
      {{"Node 12", "Node 13"}, "Picked: Node 12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Recorded().boxes.clear();
    Call().values = {"N12", "N13"};
    Call().descs = c.descs;
    WxPickSetItem(first_, 0);
    WxGraPointPicked(5, 1, 1, 1, 1);
    EXPECT_EQ(Recorded().Texts(kWxMsgInfo), c.shown);
    EXPECT_EQ(WxPickHitDescs().size(), c.descs.size() == 2 ? 2u : 0u);
  }
}

TEST_F(PickTest, AfterAFieldTakesAPickTheNextPickItemOfTheDialogIsArmed) {
  auto* d = WxAs<WxDialogBox>(dialog_);
  Call().values = {"N12"};
  // The label takes picks too, but only fields and lists take the value;
  // the search after the first field finds the label first.
  WxPickSetItem(first_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(d->pickItem, label_);
  EXPECT_EQ(WxPickArmedItem(), label_);
  EXPECT_EQ(WxPickDefaultItem(), label_);
  EXPECT_FALSE(WxPickArmedByLineMode());
  // From the list, the last item, the search wraps to the dialog's start.
  WxPickSetItem(list_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(WxAs<WxListBox>(list_)->selection.value_or("<none>"), "N12");
  EXPECT_EQ(d->pickItem, first_);
  EXPECT_EQ(WxPickArmedItem(), first_);
  // An item that is not shown is passed over.
  label_->ifAppState = {"Drawing"};
  WxPickSetItem(first_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(WxPickArmedItem(), second_);
}

TEST_F(PickTest, AListTakesTheHitAsItsChoiceAndDefaultWithAppDef) {
  list_->appDef = 1;
  Call().values = {"SET-2", "SET-3"};
  WxPickSetItem(list_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(WxAs<WxListBox>(list_)->selection.value_or("<none>"), "SET-2");
  EXPECT_EQ(list_->defaults, (StrList{"SET-2"}));
}

TEST_F(PickTest, APickedTextIsCheckedLikeTypedInput) {
  const struct {
    const char* picked;
    int upperCase;
    const char* value;
    const char* warning;
  } cases[] = {
      {"12", 0, "12", ""},
      {"n12", 0, "<none>", "Second: n12 is not a "},
      {"7", 1, "7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    Recorded().boxes.clear();
    WxAs<WxInputField>(second_)->value.reset();
    WxAs<WxInputField>(second_)->upperCase = c.upperCase;
    Call().values = {c.picked};
    WxPickSetItem(second_, 0);
    WxGraPointPicked(5, 1, 1, 1, 1);
    EXPECT_EQ(FieldValue(second_), c.value);
    const std::string warning = Recorded().Texts(kWxMsgWarning);
    if (*c.warning == '\0') {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
    }
  }
  // A text field upper-cases a picked text when asked to.
  WxAs<WxInputField>(first_)->upperCase = 1;
  Call().values = {"node a"};
  WxPickSetItem(first_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(FieldValue(first_), "NODE A");
}

TEST_F(PickTest, APickArmedOnALabelLeavesTheNotImplementedTextPending) {
  Call().values = {"N12"};
  WxPickSetItem(label_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Call().calls, 1);
  EXPECT_EQ(WxMsgPending(), "Node of type Label has been armed ,for pick, but not implemented in WxGraPointPicked\n");
  EXPECT_EQ(Recorded().Texts(kWxMsgInfo), "Picked: N12\n");
  EXPECT_EQ(WxPickArmedItem(), label_);
  EXPECT_EQ(WxAs<WxDialogBox>(dialog_)->pickItem, nullptr);
}

TEST_F(PickTest, PicksThatAreIgnoredCallNoRoutine) {
  Call().values = {"N12"};
  // Nothing armed, or no window.
  WxGraPointPicked(5, 1, 1, 1, 1);
  WxPickSetItem(first_, 0);
  WxGraPointPicked(0, 1, 1, 1, 1);
  EXPECT_EQ(Call().calls, 0);
  // An armed item without Ident: the pick variables cannot be exported.
  first_->ident.clear();
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Call().calls, 0);
  EXPECT_EQ(FieldValue(first_), "<none>");
  // A refused control value stops the pick before the routine.
  first_->ident = {"FIRST"};
  WxSetRefusedValue(true);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Call().calls, 0);
  EXPECT_FALSE(WxRefusedValue());
  // A routine that fails or hits nothing changes nothing.
  for (int status : {1, 2, 0}) {
    Call().status = status;
    Call().values = status == 0 ? StrVec{} : StrVec{"N12"};
    WxGraPointPicked(5, 1, 1, 1, 1);
  }
  EXPECT_EQ(Call().calls, 3);
  EXPECT_EQ(FieldValue(first_), "<none>");
  EXPECT_EQ(Recorded().Texts(kWxMsgInfo), "");
}

TEST_F(PickTest, APickWhileAnotherRoutineRunsIsIgnored) {
  first_->cbkPck = "KVNEST";
  WxPickSetItem(first_, 0);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(nestedResult, 1);
  EXPECT_EQ(Call().calls, 0);
  EXPECT_EQ(WxPickHitValues(), (StrVec{"OUTER"}));
  EXPECT_EQ(FieldValue(first_), "OUTER");
}

TEST_F(PickTest, LineModePickIsSubmittedAsACommandLineInWindowMode) {
  Call().values = {"N12"};
  Call().openDialog = "NODES";
  WxPickSetItem(first_, 1);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Call().mode, "Line");
  EXPECT_EQ(Recorded().submitted, (std::vector<std::string>{"N12\r\n"}));
  // The field is left to the command line.
  EXPECT_EQ(FieldValue(first_), "<none>");
  EXPECT_EQ(Recorded().dialogs, (std::vector<void*>{dialog_}));
  // Without window mode nothing is submitted.
  WxSetWindowMode(false);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Recorded().submitted.size(), 1u);
}

TEST_F(PickTest, RestoreArmsTheShownDefaultItemAgain) {
  WxPickSetItem(first_, 0);
  WxPickSetItem(second_, 1);
  EXPECT_EQ(WxPickDefaultItem(), first_);
  WxPickRestore(0);
  EXPECT_EQ(WxPickArmedItem(), nullptr);
  WxPickRestore(1);
  EXPECT_EQ(WxPickArmedItem(), first_);
  EXPECT_FALSE(WxPickArmedByLineMode());
  first_->ifAppState = {"Drawing"};
  WxPickRestore(1);
  EXPECT_EQ(WxPickArmedItem(), nullptr);
}

TEST_F(PickTest, ADeletedItemIsNoLongerArmed) {
  WxPickSetItem(second_, 0);
  WxMenuItemFree(second_);
  second_ = nullptr;
  EXPECT_EQ(WxPickArmedItem(), nullptr);
  EXPECT_EQ(WxPickDefaultItem(), nullptr);
  WxGraPointPicked(5, 1, 1, 1, 1);
  EXPECT_EQ(Call().calls, 0);
}

TEST_F(PickTest, TheLineModeInputItemArmsThePick) {
  WxMenuItem* radio = RadioBoxNew(dialog_);
  radio->labels = {"Where"};
  WxMenuItem* plain = RadioButtonNew(radio);
  plain->labels = {"Plain"};
  WxMenuItem* through = RadioButtonNew(radio);
  through->labels = {"Through"};
  WxAs<WxRadioButton>(through)->transparent = 1;
  WxMenuItem* inner = FieldNew(through, kWxText);
  inner->labels = {"Inner"};
  inner->ident = {"INNER"};
  inner->cbkPck = "KVPICK";
  WxMenuItem* quiet = FieldNew(dialog_, kWxText);
  quiet->labels = {"Quiet"};

  WxPickSetItem(list_, 0);  // the window side's default
  WxTtyReset(root_);
  const struct {
    WxMenuItem* current;
    WxMenuItem* armed;
    bool byLine;
  } cases[] = {
      {second_, second_, true},
      {radio, inner, true},
      {quiet, list_, false},
      {nullptr, list_, false},  // back at the base
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current != nullptr ? *WxFirst(c.current->labels) : std::string("base"));
    WxTtyReset(root_);
    if (c.current != nullptr) WxTtyPush(c.current);
    WxTtyShowDefault();
    EXPECT_EQ(WxPickArmedItem(), c.armed);
    EXPECT_EQ(WxPickArmedByLineMode(), c.byLine);
  }
}

}  // namespace
}  // namespace korvel
