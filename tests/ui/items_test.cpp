/*
 * Builds small menu items below root_ and main_ and checks the rules they follow without running a
 * command: which attributes an item type takes, when an item is shown or can be used, how field
 * text is judged, how choice items exchange values with the data buffer and how a label is put
 * together. The current state, application states and flags belong to the interface and not to one
 * item, so the checks between two changes depend on their order. Field text passes first through
 * FieldTextToValue, whose code FieldCheckValue then turns into a message.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_test_env.h"
#include "ui/items.h"
#include "ui/menu.h"
#include "ui/states.h"

namespace korvel {
namespace {

class ItemsTest : public testing::ItemTreeUiTest {};

// One row per case: a type, an attribute and whether the type takes it.
TEST_F(ItemsTest, AcceptedAttributesPerType) {
  struct Case {
    int32_t type;
    int32_t attribute;
    // Compared directly with the setter's return value: 1 for an attribute taken, 0 for one
    // refused.
    int accepted;
  };
  const Case cases[] = {
      {kWxToolBar, kAttActTxt, 0},
      {kWxToolBar, kAttIfFlag, 1},
      {kWxSeparator, kAttIdent, 0},
      {kWxSeparator, kAttPosLab, 1},
      {kWxMenuBar, kAttSetState, 1},
      {kWxMenuBar, kAttIdent, 0},
      {kWxPullDown, kAttIfFlag, 1},
      {kWxPullDown, kAttCbkAcc, 0},
      {kWxMenuButton, kAttExit, 1},
      {kWxMenuButton, kAttDelete, 0},
      {kWxPushButton, kAttDelete, 1},
      {kWxPushButton, kAttTip, 1},
      {kWxRadioButton, kAttTransparent, 1},
      {kWxRadioButton, kAttDelete, 0},
      {kWxOptionButton, kAttDelete, 1},
      {kWxOptionButton, kAttPrompt, 0},
      {kWxDialogBox, kAttTopLabel, 1},
      {kWxDialogBox, kAttCbkAcc, 0},
      {kWxAttDialogBox, kAttIdent, 0},
      {kWxAttDialogBox, kAttInit, 1},
      {kWxFinalButtons, kAttPosInp, 1},
      {kWxFinalButtons, kAttDefault, 0},
      {kWxInputField, kAttLength, 1},
      {kWxInputField, kAttHeight, 0},
      {kWxLabel, kAttBitmap, 1},
      {kWxLabel, kAttPrompt, 0},
      {kWxListBox, kAttReturn, 1},
      {kWxListBox, kAttLength, 0},
      {kWxMListBox, kAttAction, 1},
      {kWxMListBox, kAttReturn, 0},
      {kWxPFListBox, kAttLength, 1},
      {kWxPFListBox, kAttList, 0},
      {kWxMatrix, kAttBounds, 1},
      {kWxMatrix, kAttFilter, 0},
      {kWxSelection, kAttLine, 1},
      {kWxSelection, kAttDefault, 0},
      {kWxToggleButton, kAttValue, 1},
      {kWxToggleButton, kAttLoop, 0},
      {kWxRadioBox, kAttLoop, 1},
      {kWxRadioBox, kAttInit, 0},
      {kWxOptionMenu, kAttLastAsDef, 1},
      {kWxTextEdit, kAttUpperCase, 1},
      {kWxTextEdit, kAttLoop, 0},
      {kWxDefineList, kAttType, 1},
      {kWxDefineList, kAttDefault, 0},
      {kWxDialogBox, kAttDelete, 0},
  };
  WxMenuItem* list = ListNew(root_);
  list->ident = {"L"};
  for (const Case& c : cases) {
    // A define list hangs below the root, every other type below main_. The field type is passed
    // for all of them, so one call serves the whole table.
    WxMenuItem* item = WxMenuItemNew(c.type == kWxDefineList ? root_ : main_, c.type, kWxInteger);
    ASSERT_NE(item, nullptr) << WxMenuItemTypeName(c.type);
    // The value is a variant, and the lines below replace the number by the alternative that goes
    // with the attribute: kAttTip gets the text "x", kAttPosLab a point. A new row whose attribute
    // needs another kind must be added there too.
    WxAttrValue value = int32_t{1};
    const std::string keyword = WxAttribName(c.attribute);
    const bool isText = c.attribute == kAttActTxt || c.attribute == kAttSetState || c.attribute == kAttTip ||
                        c.attribute == kAttTopLabel || c.attribute == kAttLoop || c.attribute == kAttCbkAcc;
    if (isText) value = std::string("x");
    if (c.attribute == kAttIfFlag || c.attribute == kAttIdent || c.attribute == kAttDefault ||
        c.attribute == kAttPrompt || c.attribute == kAttBitmap || c.attribute == kAttList)
      value = StrList{"L"};
    if (c.attribute == kAttAction) value = StrList{"ONLY"};
    if (c.attribute == kAttPosLab || c.attribute == kAttPosInp) value = WxPoint{1, 2};
    if (c.attribute == kAttBounds) value = WxBoundsChain{WxBounds{}};
    if (c.attribute == kAttType) value = WxTypeCodes{1, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    if (c.attribute == kAttValue) value = std::string("on");
    EXPECT_EQ(WxMenuItemSetAttrib(item, c.attribute, value), c.accepted)
        << WxMenuItemTypeName(c.type) << " " << keyword;
    // The attribute number is a bit position in the two masks. The masks and the setter must
    // agree, so an attribute given to a type in one place only fails one of these two checks.
    EXPECT_EQ((((WxCommonAttribs(c.type) | WxOwnAttribs(c.type)) >> c.attribute) & 1u) != 0, c.accepted == 1)
        << WxMenuItemTypeName(c.type) << " " << keyword;
  }
  EXPECT_EQ(WxMenuItemTypeName(kWxFixedmenu), "Fixedmenu");
  EXPECT_EQ(WxMenuItemTypeName(30), "??????");
  EXPECT_EQ(WxMenuItemSetCommon(main_, kAttDelete, WxAttrValue(int32_t{1})), 0);
}

TEST_F(ItemsTest, ShownSensitiveAndActiveFollowStatesFlagsAndMarks) {
  WxMenuItem* a = PushButtonNew(main_);
  a->ifAppState = {"AUTO", "STOCHASTIC"};
  WxMenuItem* s = PushButtonNew(main_);
  s->ifState = {"Edit"};
  WxMenuItem* f = PushButtonNew(main_);
  f->ifFlag = {"Model"};
  WxMenuItem* v = PushButtonNew(main_);
  v->validate = 1;
  // No application state matches yet. One match out of the two names is enough, and case is
  // ignored: "stochastic" shows the item that asks for "STOCHASTIC".
  EXPECT_FALSE(WxMenuItemIsShown(a));
  WxSetAppStates(StrVec{"stochastic"}, nullptr);
  EXPECT_TRUE(WxMenuItemIsShown(a));
  EXPECT_TRUE(WxMenuItemIsShown(s));  // current state "None" shows every item
  WxSetState("Other", nullptr);
  EXPECT_FALSE(WxMenuItemIsShown(s));
  // The same state in other letters counts as already set, and the call returns 0.
  EXPECT_EQ(WxSetState("other", nullptr), 0);
  WxSetState("NONE", nullptr);
  EXPECT_TRUE(WxMenuItemIsActive(s));
  // A flag that is not set leaves the item visible but not sensitive, unlike a state that does not
  // match, which hides it. To be active an item needs both.
  EXPECT_TRUE(WxMenuItemIsShown(f));
  EXPECT_FALSE(WxMenuItemIsSensitive(f));
  EXPECT_FALSE(WxMenuItemIsActive(f));
  WxSetAppFlags(StrVec{"MODEL"}, nullptr);
  EXPECT_TRUE(WxMenuItemIsSensitive(f));
  struct Mark {
    int32_t mark;
    bool shown, sensitive;
  };
  // Mark -1 leaves the item usable, 0 hides it and 1 shows it without letting it be used.
  for (const Mark& m : {Mark{-1, true, true}, Mark{0, false, false}, Mark{1, true, false}}) {
    v->validationMark = m.mark;
    EXPECT_EQ(WxMenuItemIsShown(v), m.shown) << m.mark;
    EXPECT_EQ(WxMenuItemIsSensitive(v), m.sensitive) << m.mark;
    EXPECT_EQ(WxMenuItemIsActive(v), m.mark == -1) << m.mark;
  }
}

TEST_F(ItemsTest, FieldTextToValueForEveryFieldType) {
  WxDefineList* list = WxAs<WxDefineList>(ListNew(root_));
  list->ident = {"Names"};
  list->labels = {"Runs"};
  list->values = {"ALPHA", "1.5"};
  list->filled = 1;
  struct Case {
    int32_t fieldType;
    std::string text;
    int code;
    std::optional<WxBounds> bounds;
  };
  // Each limit has a kind before it. The rows show that lower kind 1 refuses the limit itself (5
  // with limit 5 gives -1) while 2 accepts it, that upper kind 3 refuses 100 at limit 100, and
  // that 0 sets no limit on its side.
  const WxBounds percent{2, 3, 0.0, 100.0};
  // Code 1 is accepted, 0 unreadable for the type, -1 and -2 outside the lower and upper bound, -3
  // too long and -101 a match in the forbidden list. "ALPHA" and "1.5" both give -101, so the code
  // does not tell which value matched.
  const Case cases[] = {
      {kWxInteger, "2.1e3", 1, {}},
      {kWxInteger, "1.0", 1, {}},
      {kWxInteger, "2147483648", 0, {}},
      {kWxInteger, "1.5", 0, {}},
      {kWxInteger, "-5", -1, percent},
      {kWxInteger, "100", -2, percent},
      {kWxInteger, "5", -1, WxBounds{1, 0, 5.0, 0.0}},
      {kWxInteger, "5", 1, WxBounds{2, 0, 5.0, 0.0}},
      {kWxReal, "1e39", 0, {}},
      {kWxReal, "1.5", -101, {}},
      {kWxDouble, "1e39", 1, {}},
      {kWxDouble, "x", 0, {}},
      {kWxName, "A-1_b", 1, {}},
      {kWxName, "_A", 0, {}},
      {kWxName, "AL*", -101, {}},
      {kWxName, "B*", 0, {}},
      {kWxName, std::string(90, 'N'), -3, {}},
      {kWxFilename, "a b", 1, {}},
      {kWxDirname, std::string(81, 'd'), -3, {}},
      {kWxText, "alpha", -101, {}},
      {kWxText, "free", 1, {}},
  };
  for (const Case& c : cases) {
    auto* f = static_cast<WxInputField*>(FieldNew(main_, c.fieldType));
    // Every field gets the list, the integer ones too. "1.5" is in it, yet an integer field
    // returns 0 and not -101: text that does not fit the type is refused before the list counts.
    // For names a pattern is compared with the list, so "AL*" finds ALPHA and "B*" finds nothing.
    f->notFromList = {"Names"};
    if (c.bounds) f->bounds = {*c.bounds};
    EXPECT_EQ(FieldTextToValue(f, c.text), c.code) << WxFieldTypeName(c.fieldType) << " " << c.text;
  }
  auto* text = static_cast<WxInputField*>(FieldNew(main_, kWxText));
  EXPECT_EQ(FieldTextToValue(text, nullptr), -9);
  auto* name = static_cast<WxInputField*>(FieldNew(main_, kWxName));
  name->labels = {"Run"};
  name->notFromList = {"Names"};
  std::string input = "AL*";
  FieldCheckValue(name, input, -101);
  name->length = 4;
  std::string cut = "ABCDEF";
  // The text is passed by reference and shortened in place to the field's length of 4. The
  // messages of both calls are collected until Show puts them out, in the order they arose.
  FieldCheckValue(name, cut, -3);
  EXPECT_EQ(cut, "ABCD");
  uimsg::Show(1);
  EXPECT_EQ(AllShown(),
            "Run: AL* matches the name of an existing Runs.\nRun: ABCDEF has been truncated to ABCD (4 characters)\n");
}

TEST_F(ItemsTest, ChoiceItemsTravelThroughTheDataBuffer) {
  WxMenuItem* dialog = DialogBoxNew(PushButtonNew(main_));
  WxMenuItem* box = RadioBoxNew(dialog);
  box->ident = {"METHOD"};
  box->defaults = {"Exact"};
  RadioButtonNew(box)->labels = {"Fast"};
  RadioButtonNew(box)->labels = {"Exact"};
  RadioBoxItemtoAi(box);
  std::optional<std::string> text;
  WxAiGetTxt("METHOD", text);
  EXPECT_EQ(text, "Exact");
  WxAiPutTxt("METHOD", "Slow");
  RadioBoxAiToItem(box);
  // "Slow" names no button, so the box falls back to its first button, not to its default "Exact",
  // and a message is recorded.
  EXPECT_EQ(WxMenuItemGetValue(box), "Fast");
  EXPECT_EQ(testing::Shown().back().kind, 102);
  WxMenuItem* menu = OptionMenuNew(dialog);
  menu->ident = {"OUT"};
  OptionMenuItemtoAi(menu);
  // An option menu without options has no value to hand over, so the buffer entry is undefined.
  EXPECT_EQ(WxAiGetType("OUT"), "UND");
  // An abbreviation must be unique: "O" fits both words and gives -1, "of" is enough for off, and
  // "ONN" fits neither and gives -2.
  EXPECT_EQ(WxOnOffMatch("O"), -1);
  EXPECT_EQ(WxOnOffMatch("of"), 0);
  EXPECT_EQ(WxOnOffMatch("ONN"), -2);
  WxMenuItem* label = LabelNew(dialog);
  label->ident = {"LAB"};
  label->labels = {"Text"};
  WxAiPutUndefined("LAB");
  LabelAiToItem(label);
  EXPECT_EQ(label->labels.front(), " ");
}

TEST_F(ItemsTest, LabelTextShowsPointsForItemsThatOpenDialogs) {
  WxMenuItem* button = PushButtonNew(main_);
  button->labels = {"Open  "};
  DialogBoxNew(button)->labels = {"Dialog"};
  // The points go before the trailing blanks, which are kept. A button without a label of its own
  // borrows its dialog's, as the next case shows.
  EXPECT_EQ(WxMenuItemLabelText(button), "Open...  ");
  WxMenuItem* bare = PushButtonNew(main_);
  DialogBoxNew(bare)->labels = {"Transfer"};
  EXPECT_EQ(WxMenuItemLabelText(bare), "Transfer...");
  WxSetCharacterCell(8, 16);
  // 0.1 of a cell 8 wide is 0.8, which must come out as 1 and not be cut to 0.
  EXPECT_EQ(WxPointX(WxPoint{0.1f, 0.0f}), 1);
  const WxBounds above5{1, 0, 5.0, 0.0};
  EXPECT_EQ(WxIntegerCheck("2.5", nullptr), 0);
  EXPECT_EQ(WxIntegerCheck("5", &above5), -1);
}

}  // namespace
}  // namespace korvel
