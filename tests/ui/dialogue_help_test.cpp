// Specific help ("??") in the line-mode dialogue: the help sections and the
// help routine of an item, each given once, the help of its type when it
// has neither, and the list items handing the entries that match a word to
// their help routine.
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
    WxHelpReset();
    WxMsgReset();
    WxCallbacksReset();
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
    WxCallbacksReset();
    WxHelpReset();
    WxMsgReset();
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
  WxMenuItem* root_ = nullptr;
  WxMenuItem* bar_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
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

}  // namespace
}  // namespace korvel
