// Help in the line-mode dialogue. "??": the help sections and the help
// routine of an item, each given once, the help of its type when it has
// neither, the list items handing the entries that match a word to their
// help routine, a word naming the children whose help is given, and the
// items below Transparent buttons. "?": the listings, nested with "or"
// lines through Transparent buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/items.h"
#include "ui/menuitem.h"

namespace korvel {
namespace {

// What the help routine was handed, and how often the list was filled.
struct Seen {
  int helpCalls = 0;
  StrVec helpItems;
  bool listGiven = false;
  int fills = 0;
};

Seen& Calls() {
  static Seen seen;
  return seen;
}

void KvHelp(std::string_view, int& status) {
  Seen& s = Calls();
  ++s.helpCalls;
  s.helpItems.clear();
  s.listGiven = WxAiIsPresent("HelpItemList") != 0;
  if (s.listGiven) WxAiGetTvc("HelpItemList", s.helpItems);
  status = 0;
}

void KvWaves(std::string_view, int& status) {
  ++Calls().fills;
  WxAiPutTvc("WAVES", StrVec{"WAVE-A", "WAVE-B", "SWELL"});
  status = 0;
}

class DialogueHelpTest : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    ResetHelpState();
    ResetChannelState();
    ResetCallbacksState();
    ResetDialogueState();
    Calls() = Seen{};
    RtnRegister(Kind1Routine(KvHelp), "KVHELP", 1);
    RtnRegister(Kind1Routine(KvWaves), "KVWAVES", 1);
    WxCbkInstallListFill();
    root_ = WxRootNew();
    WxMenuItem* waves = ListNew(root_);
    waves->ident = {"WAVES"};
    waves->cbkFil = "KVWAVES";
    bar_ = MenuBarNew(WxMainWindowNew(root_));
    dialog_ = DialogBoxNew(bar_);
    dialog_->labels = {"Waves"};
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    ResetCallbacksState();
    ResetHelpState();
    ResetChannelState();
    testing::UiTest::TearDown();
  }
  template <typename F>
  static std::string Output(F f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // A radio box "Mode" with the buttons Plain, Scaled (Transparent, with
  // the real field Factor) and Named (Transparent, with the option menu
  // Kind of Wave and Swell).
  WxMenuItem* ModeBox() {
    WxMenuItem* box = RadioBoxNew(dialog_);
    box->labels = {"Mode"};
    plain_ = RadioButtonNew(box);
    plain_->labels = {"Plain"};
    WxMenuItem* scaled = RadioButtonNew(box);
    scaled->labels = {"Scaled"};
    EXPECT_EQ(WxMenuItemSetAttrib(scaled, kAttTransparent, int32_t{1}), 1);
    factor_ = FieldNew(scaled, kWxReal);
    factor_->labels = {"Factor"};
    named_ = RadioButtonNew(box);
    named_->labels = {"Named"};
    EXPECT_EQ(WxMenuItemSetAttrib(named_, kAttTransparent, int32_t{1}), 1);
    kind_ = OptionMenuNew(named_);
    kind_->labels = {"Kind"};
    wave_ = OptionButtonNew(kind_);
    wave_->labels = {"Wave"};
    OptionButtonNew(kind_)->labels = {"Swell"};
    return box;
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* plain_ = nullptr;
  WxMenuItem* factor_ = nullptr;
  WxMenuItem* named_ = nullptr;
  WxMenuItem* kind_ = nullptr;
  WxMenuItem* wave_ = nullptr;
};

TEST_F(DialogueHelpTest, AWordHandsTheMatchingEntriesOfAListToItsHelpRoutine) {
  const struct {
    int32_t type;
    const char* word;
    StrVec handed;
  } cases[] = {
      {kWxListBox, "WA", {"WAVE-A", "WAVE-B"}},
      {kWxMListBox, "*L*", {"SWELL"}},
      {kWxPFListBox, "wave-b", {"WAVE-B"}},
  };
  for (const auto& c : cases) {
    for (const bool routine : {true, false}) {
      SCOPED_TRACE(std::to_string(c.type) + (routine ? " with" : " without") + " a help routine");
      Calls() = Seen{};
      WxFindDefineList("WAVES")->filled = 0;
      WxMenuItem* item = WxMenuItemNew(dialog_, c.type, kWxText);
      item->labels = {"Wave"};
      if (routine) item->cbkHlp = "KVHELP";
      if (c.type == kWxPFListBox) {
        // The row names come from the item's own fill; a row is to be named.
        auto* p = WxAs<WxPFListBox>(item);
        p->select = 1;
        p->names = {"WAVE-A", "WAVE-B", "SWELL"};
        p->values.assign(3, "1");
      } else {
        ASSERT_EQ(WxMenuItemSetAttrib(item, kAttList, StrList{"WAVES"}), 1);
      }
      const std::string shown = Output([&] { WxTtyHelpItem(item, c.word); });
      EXPECT_EQ(shown, "");
      EXPECT_EQ(Calls().helpCalls, routine ? 1 : 0);
      if (routine) {
        EXPECT_TRUE(Calls().listGiven);
        EXPECT_EQ(Calls().helpItems, c.handed);
      }
      // The lists of the list items are filled first, once.
      EXPECT_EQ(Calls().fills, c.type == kWxPFListBox ? 0 : 1);
      // Without a word the routine gets no entries.
      if (routine) {
        Output([&] { WxTtyHelpItem(item, nullptr); });
        EXPECT_EQ(Calls().helpCalls, 2);
        EXPECT_FALSE(Calls().listGiven);
      }
      // The item stays in the tree: the list keeps it as a dependent.
    }
  }
}

TEST_F(DialogueHelpTest, SectionsAndRoutineAreGivenOnceAndTheTypeHelpOnlyWithoutEither) {
  ASSERT_EQ(WxHelpFileSet(testing::DataPath("help_sections.hlp")), 1);
  WxMenuItem* field = FieldNew(dialog_, kWxText);
  field->labels = {"File"};
  WxHelpMenuBuild(bar_);
  const struct {
    const char* what;
    bool helpKey;
    bool routine;
    std::size_t sections;  // times the section text is shown
    bool typeHelp;
  } cases[] = {
      {"keys and routine", true, true, 1, false},
      {"keys", true, false, 1, false},
      {"routine", false, true, 0, false},
      {"neither", false, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (WxMenuItem* item : {field, bar_}) {
      item->helpKey.clear();
      if (c.helpKey) item->helpKey = {"OPEN"};
      item->cbkHlp.reset();
      if (c.routine) item->cbkHlp = "KVHELP";
    }
    // "??" at the field.
    Calls() = Seen{};
    std::string shown = Output([&] { WxTtyHelpItem(field, nullptr); });
    EXPECT_EQ(Count(shown, "Open reads a results file."), c.sections);
    EXPECT_EQ(Calls().helpCalls, c.routine ? 1 : 0);
    EXPECT_EQ(Count(shown, "Text input"), c.typeHelp ? 1u : 0u);
    // The Help menu's "Overall" entry gives the menu bar's help the same
    // way; no help to give is no failure of the entry.
    Calls() = Seen{};
    int status = 7;
    shown = Output([&] { HelpOverAllCbk("Hlp+Ove+Acc", &status); });
    EXPECT_EQ(Count(shown, "Open reads a results file."), c.sections);
    EXPECT_EQ(Calls().helpCalls, c.routine ? 1 : 0);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(DialogueHelpTest, ListingsNestThroughTransparentButtonsWithOrLines) {
  WxMenuItem* box = ModeBox();
  WxMenuItem* toggle = ToggleBtnNew(dialog_);
  toggle->labels = {"Echo"};
  const struct {
    WxMenuItem* item;
    const char* word;
    bool loop;
    const char* shown;
  } cases[] = {
      {box, nullptr, false, "\n     PLAIN   \n  or\n     <NUMERICAL VALUE>.\n  or\n     SWELL   WAVE    \n\n"},
      // A word inside a nested listing leaves the field out.
      {box, "W", false, "\nThere is no item matching or starting with: W\n  or\n     WAVE   \n\n"},
      {box, nullptr, true,
       "\n     PLAIN   \n  or\n     <NUMERICAL VALUE>.\n  or\n     SWELL   WAVE    \n  or\n     END\n\n"},
      {toggle, nullptr, false, "\n     Please select:  ON   or:  OFF\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(WxFirst(c.item->labels)->c_str()) + " " + (c.word != nullptr ? c.word : "-"));
    if (c.loop) c.item->loopText = "End";
    EXPECT_EQ(Output([&] { WxTtyHelpList(c.item, c.word); }), c.shown);
    c.item->loopText.reset();
  }
}

TEST_F(DialogueHelpTest, HelpOfAChoiceBoxGoesOnBelowItsTransparentButtonsWithTheSelectionHelpOnce) {
  WxMenuItem* box = ModeBox();
  const std::string shown = Output([&] { WxTtyHelpItem(box, nullptr); });
  EXPECT_EQ(Count(shown, " Line mode selection "), 1u) << shown;
  EXPECT_EQ(Count(shown, " Single precision numerical input "), 1u) << shown;
  // A second request gives the selection help again.
  EXPECT_EQ(Count(Output([&] { WxTtyHelpItem(kind_, nullptr); }), " Line mode selection "), 1u);
}

TEST_F(DialogueHelpTest, AWordGivesTheHelpOfTheChildrenItNames) {
  WxMenuItem* box = ModeBox();
  WxMenuItem* matrix = MatrixNew(dialog_);
  matrix->labels = {"Table"};
  WxMenuItem* dir = FieldNew(matrix, kWxInteger);
  dir->labels = {"Dir"};
  WxMenuItem* prob = FieldNew(matrix, kWxReal);
  prob->labels = {"Prob"};
  for (WxMenuItem* helped : {plain_, wave_, named_, factor_}) helped->cbkHlp = "KVHELP";
  const struct {
    WxMenuItem* item;
    const char* word;
    int routineCalls;
    const char* part;  // of what is shown; empty: nothing is shown
  } cases[] = {
      {box, "PL", 1, ""},
      // Below the Transparent button Named, through its option menu.
      {box, "WAVE", 1, ""},
      {box, "*", 2, ""},
      {matrix, "D", 0, "A whole number can be entered in any format"},
      {matrix, "X", 0, ""},
      {factor_, "F", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(WxFirst(c.item->labels)->c_str()) + " " + c.word);
    Calls() = Seen{};
    const std::string shown = Output([&] { WxTtyHelpItem(c.item, c.word); });
    EXPECT_EQ(Calls().helpCalls, c.routineCalls);
    if (*c.part == '\0') {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_NE(shown.find(c.part), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace korvel
