#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "tests/ui/recording_layer.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/states.h"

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
    ResetChannelState();
    ResetCallbacksState();
    root_ = WxRootNew();
    bar_ = WxMenuItemNew(root_, kWxMenuBar, 0);
    pull_ = WxMenuItemNew(bar_, kWxPullDown, 0);
    pull_->actTxt = "Del";
    button_ = WxMenuItemNew(pull_, kWxMenuButton, 0);
    button_->actTxt = "+Hot";
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    ResetChannelState();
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

TEST_F(CallbackTest, UnknownRoutineIsAnErrorForItsWorkAndSaidOnceForItsList) {
  // The routine that does the item's work fails, every time it is asked for.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WxCbkCall(std::string("NOBODY"), "Del+Hot+Upd"), 1);
  EXPECT_EQ(WxCbkCall(std::nullopt, "Del+Hot+Upd"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unknown: NOBODY(Del+Hot+Upd). Not installed.\n"
            "This command is not built yet: nothing was done.\n"
            "Unknown: (NULL)(Del+Hot+Upd). Not installed.\n"
            "This command is not built yet: nothing was done.\n");
  // A fill routine that is missing leaves the list empty: said once, and
  // the fill counts as done.
  button_->cbkFil = "NOFILL";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(WxCbkFill(1, button_), 0);
  EXPECT_EQ(WxCbkFill(1, button_), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Unknown: NOFILL(Del+Hot+Fil). Not installed.\n"
            "Its list or help is not built yet; the command works without it.\n");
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
  ResetLineModeState();
  EXPECT_EQ(WxTtyDoLine(std::string("FILE \\\n")), ">> ");
  ResetLineModeState();
}

// ---- Window-mode accept and update ---------------------------------------------

using testing::Recorded;

// What the accept routines saw, and the keys they answer with.
struct AcceptCall {
  std::vector<std::string> actions;  // "routine:action"
  std::vector<std::pair<std::string, std::string>> texts;
  StrVec setStates;
  int status = 0;
};

AcceptCall& Acc() {
  static AcceptCall call;
  return call;
}

void Answer(const char* routine, std::string_view action, int& status) {
  AcceptCall& a = Acc();
  a.actions.push_back(std::string(routine) + ":" + std::string(action));
  for (const auto& [key, value] : a.texts) WxAiPutTxt(key, value);
  if (!a.setStates.empty()) WxAiPutTvc("SetAppState", a.setStates);
  status = a.status;
}
void KvAcc(std::string_view action, int& status) { Answer("KVACC", action, status); }
void KvUpd(std::string_view action, int& status) { Answer("KVUPD", action, status); }
void KvNext(std::string_view action, int& status) {
  Acc().texts.clear();
  Answer("KVNEXT", action, status);
}
void KvFill(std::string_view, int& status) {
  WxAiPutTvc("SETS", StrVec{"S1", "S2"});
  status = 2;
}
void KvBye(std::string_view, int& status) {
  std::fputs("bye from the exit item\n", stderr);
  status = 0;
}

class WindowCallbackTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    testing::RecordingUiTest::SetUp();
    ResetCallbacksState();
    ResetChannelState();
    ResetJournalState();
    Acc() = AcceptCall{};
    RtnRegister(Kind1Routine(KvAcc), "KVACC", 1);
    RtnRegister(Kind1Routine(KvUpd), "KVUPD", 1);
    RtnRegister(Kind1Routine(KvNext), "KVNEXT", 1);
    RtnRegister(Kind1Routine(KvFill), "KVFILL", 1);
    RtnRegister(Kind1Routine(KvBye), "KVBYE", 1);
    testing::BeginRecordedWindowMode();
    root_ = WxRootNew();
    WxMenuItem* main = WxMainWindowNew(root_);
    main->window = 900;
    WxMenuItem* bar = MenuBarNew(main);
    bar->labels = {"Main"};
    WxMenuItem* file = PullDownNew(bar);
    file->labels = {"File"};
    open_ = PushButtonNew(file);
    open_->labels = {"Open..."};
    dialog_ = DialogBoxNew(open_);
    dialog_->labels = {"Open file"};
    dialog_->actTxt = "+Opn";
    dialog_->window = 77;
    WxDialogRegister("OPEN", dialog_);
    name_ = FieldNew(dialog_, kWxText);
    name_->labels = {"Name"};
    name_->ident = {"NAME"};
    name_->actTxt = "+Nam";
    WxAs<WxInputField>(name_)->value = "wave.dat";
    ok_ = PushButtonNew(dialog_);
    ok_->labels = {"OK"};
    ok_->actTxt = "+Ok";
    ok_->cbkAcc = "KVACC";
    // One file per test: the tests may run side by side.
    journal_ =
        ::testing::TempDir() + "callbacks_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jnl";
    ASSERT_EQ(WxJnlOpenPath(journal_, true), 1);
  }
  void TearDown() override {
    WxJnlClose();
    std::remove(journal_.c_str());
    WxMsgClear();
    WxMenuItemFree(root_);
    testing::EndRecordedWindowMode();
    ResetInterpState();
    ResetJournalState();
    ResetCallbacksState();
    ResetChannelState();
    testing::RecordingUiTest::TearDown();
  }
  // The commands written to the journal so far (its "%" lines left out).
  std::string Commands() {
    WxJnlClose();
    std::string body;
    std::istringstream in(testing::ReadFile(journal_));
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("%")) body += line + "\n";
    }
    EXPECT_EQ(WxJnlOpenPath(journal_, false), 1);
    return body;
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* open_ = nullptr;
  WxMenuItem* dialog_ = nullptr;
  WxMenuItem* name_ = nullptr;
  WxMenuItem* ok_ = nullptr;
  std::string journal_;
};

TEST_F(WindowCallbackTest, AcceptIsJournalledUnlessALineModeCommandIsHalfEntered) {
  const struct {
    const char* what;
    int lineMode;
    bool halfTyped;
    int result;
    bool called;
    const char* error;
    const char* journal;
  } cases[] = {
      {"window", 0, false, 0, true, "", "FILE OPEN wave.dat\n"},
      {"window, half typed", 0, true, 1, false, "Complete linemode command first.\n", ""},
      {"line mode, half typed", 1, true, 0, true, "", ""},
      {"line mode", 1, false, 0, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Acc().actions.clear();
    Recorded().boxes.clear();
    ResetJournalState();
    ASSERT_EQ(WxJnlOpenPath(journal_, true), 1);
    if (c.halfTyped) {
      WxJnlStore(kJnlHash, "#", nullptr);
      WxJnlStore(kJnlWord, "EDIT", nullptr);
    }
    EXPECT_EQ(WxDialogActivate(c.lineMode, ok_), c.result);
    EXPECT_EQ(WxLastActivationStatus(), c.result);
    EXPECT_EQ(Acc().actions.size(), c.called ? 1u : 0u);
    EXPECT_EQ(Recorded().Texts(kWxMsgError), c.error);
    if (*c.error != '\0') {
      EXPECT_EQ(Recorded().boxes.back().parent, 900);
    }
    EXPECT_FALSE(WxJournalActionFlag());
    EXPECT_EQ(Commands(), c.journal);
  }
  EXPECT_EQ(Acc().actions, (std::vector<std::string>{"KVACC:+Opn+Ok+Acc"}));
}

TEST_F(WindowCallbackTest, AButtonThatOpensADialogLeavesNoHalfEnteredCommand) {
  open_->cbkAcc = "KVACC";
  for (int graphics : {0, 1}) {
    SCOPED_TRACE(graphics);
    // A dialog that line mode can select is journalled by its own buttons;
    // one it cannot select makes the button a journalled action, but its
    // menu path alone is no command.
    dialog_->graphics = graphics;
    Acc() = AcceptCall{};
    ResetJournalState();
    ASSERT_EQ(WxJnlOpenPath(journal_, true), 1);
    EXPECT_EQ(WxDialogActivate(0, open_), 0);
    EXPECT_EQ(WxJnlStoreDump(), "");
    EXPECT_EQ(Commands(), "");
    EXPECT_EQ(WxDialogActivate(0, ok_), 0);
    EXPECT_EQ(Acc().actions, (std::vector<std::string>{"KVACC:+Acc", "KVACC:+Opn+Ok+Acc"}));
    EXPECT_EQ(Recorded().Texts(kWxMsgError), "");
    EXPECT_EQ(WxJnlStoreDump(), "");
    EXPECT_EQ(Commands(), graphics == 0 ? "FILE OPEN wave.dat\n" : "");
  }
}

TEST_F(WindowCallbackTest, ADialogHeldByLineModeRefusesWindowActions) {
  WxTtyReset(root_);
  WxTtyPush(open_);
  WxTtyPush(dialog_);
  EXPECT_EQ(WxDialogActivate(0, ok_), 1);
  EXPECT_EQ(WxLastActivationStatus(), 1);
  EXPECT_TRUE(Acc().actions.empty());
  EXPECT_EQ(Recorded().Texts(kWxMsgError),
            "This dialogbox is active in linemode.\nPlease go back to linemode and complete the command.\n");
  // Line mode itself goes on.
  EXPECT_EQ(WxDialogActivate(1, ok_), 0);
  EXPECT_EQ(Acc().actions.size(), 1u);
}

TEST_F(WindowCallbackTest, AJournalTextOfTheRoutineReplacesTheDialogAction) {
  Acc().texts = {{"JnlTextReplace", "READ 'wave.dat' FAST"}};
  EXPECT_EQ(WxDialogActivate(0, ok_), 0);
  EXPECT_EQ(Commands(), "READ 'wave.dat' FAST\n");
}

TEST_F(WindowCallbackTest, ACallbackThatSetsNoKeysChangesNothing) {
  Acc().texts = {{"MainTitle", "Model A"}, {"OpenDialog", "OPEN"}, {"JnlTextReplace", "MARK"}};
  Acc().setStates = {"Loaded"};
  EXPECT_EQ(WxCbkAccept(0, ok_), 0);
  EXPECT_EQ(Recorded().titles, (std::vector<std::string>{"Model A"}));
  EXPECT_EQ(Recorded().dialogs, (std::vector<void*>{dialog_}));
  EXPECT_EQ(WxAppStates(), (StrList{"Loaded"}));
  WxClrAppStates(StrVec{"Loaded"}, nullptr);
  Acc() = AcceptCall{};
  EXPECT_EQ(WxCbkAccept(0, ok_), 0);
  EXPECT_EQ(Recorded().titles.size(), 1u);
  EXPECT_EQ(Recorded().dialogs.size(), 1u);
  EXPECT_TRUE(WxAppStates().empty());
  EXPECT_EQ(WxOpenDialogItem(), nullptr);
  EXPECT_EQ(Commands(), "MARK\n");
}

TEST_F(WindowCallbackTest, NextCallbackGetsTheNextActionOrTheSameCode) {
  const struct {
    const char* nextAction;
    const char* seen;
  } cases[] = {{nullptr, "KVNEXT:+Opn+Ok+Acc"}, {"Special+Acc", "KVNEXT:Special+Acc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    Acc() = AcceptCall{};
    Acc().texts = {{"NextCallback", "KVNEXT"}};
    if (c.nextAction != nullptr) Acc().texts.push_back({"NextAction", c.nextAction});
    EXPECT_EQ(WxCbkAccept(1, ok_), 0);
    EXPECT_EQ(Acc().actions, (std::vector<std::string>{"KVACC:+Opn+Ok+Acc", c.seen}));
  }
  // An item without its own accept routine runs no held next routine.
  Acc() = AcceptCall{};
  EXPECT_EQ(WxCbkAccept(1, name_), 0);
  EXPECT_TRUE(Acc().actions.empty());
}

TEST_F(WindowCallbackTest, UpdateUsesTheDialogRoutineWithTheItemsCode) {
  dialog_->cbkUpd = "KVUPD";
  EXPECT_EQ(WxCbkUpdate(0, name_), 0);
  EXPECT_EQ(Acc().actions, (std::vector<std::string>{"KVUPD:+Opn+Nam+Upd"}));
  EXPECT_EQ(WxMsgParent(), 77);
  // The dialog named by OpenDialog is opened after a window-mode update.
  Acc().texts = {{"OpenDialog", "OPEN"}};
  EXPECT_EQ(WxCbkUpdate(0, name_), 0);
  EXPECT_EQ(Recorded().dialogs, (std::vector<void*>{dialog_}));
}

TEST_F(WindowCallbackTest, FillErrorIsShownAndTheVectorStillTaken) {
  WxMenuItem* sets = ListBoxNew(dialog_);
  sets->labels = {"Sets"};
  sets->ident = {"SETS"};
  sets->cbkFil = "KVFILL";
  sets->window = 78;
  EXPECT_EQ(WxCbkFill(0, sets), 2);
  EXPECT_EQ(Recorded().Texts(kWxMsgError), "        WxCbkFill: Error returned from application call back : Sets\n");
  EXPECT_EQ(Recorded().boxes.back().parent, 78);
  EXPECT_EQ(WxAs<WxListBox>(sets)->part.entries, (StrVec{"S1", "S2"}));
  EXPECT_GE(Recorded().arrows, 1);
}

TEST_F(WindowCallbackTest, HelpWithoutTextOrRoutineReportsMinusOne) {
  const struct {
    bool helpKey;
    const char* routine;
    int status;
    int result;
  } cases[] = {
      {false, nullptr, 0, -1},
      {true, nullptr, 0, -1},
      {false, "KVACC", 0, 0},
      {true, "KVACC", 3, 3},
  };
  for (const auto& c : cases) {
    name_->helpKey.clear();
    if (c.helpKey) name_->helpKey = {"NAME"};
    name_->cbkHlp.reset();
    if (c.routine != nullptr) name_->cbkHlp = c.routine;
    Acc().status = c.status;
    EXPECT_EQ(WxCbkHelp(1, name_), c.result) << c.helpKey << (c.routine != nullptr);
  }
}

TEST_F(WindowCallbackTest, HelpForListEntriesHandsTheMatchingEntries) {
  static StrVec asked;
  RtnRegister(Kind1Routine([](std::string_view, int& status) {
                asked.clear();
                WxAiGetTvc("HelpItemList", asked);
                status = 0;
              }),
              "KVHELP", 1);
  name_->cbkHlp = "KVHELP";
  const StrVec entries{"WAVE-A", "WAVE-B", "SWELL"};
  EXPECT_EQ(WxCbkHelpItems(name_, "WA", entries, kWxText), 0);
  EXPECT_EQ(asked, (StrVec{"WAVE-A", "WAVE-B"}));
  EXPECT_EQ(WxCbkHelpItems(name_, "*L*", entries, kWxText), 0);
  EXPECT_EQ(asked, (StrVec{"SWELL"}));
  // The list is handed only to that call.
  EXPECT_EQ(WxCbkHelp(1, name_), 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(WindowCallbackTest, ASelectionOperationIsJournalledWithItsAction) {
  WxMenuItem* elements = PushButtonNew(open_->parent);
  elements->labels = {"Elements..."};
  WxMenuItem* dialog = DialogBoxNew(elements);
  dialog->labels = {"Elements"};
  dialog->actTxt = "+Ele";
  WxMenuItem* selection = SelectionNew(dialog);
  selection->labels = {"Elements"};
  selection->cbkAcc = "KVACC";
  ASSERT_EQ(SelectionSetActions(selection, {"Include", "Exclude", "List"}), 1);
  WxMenuItem* element = FieldNew(selection, kWxName);
  element->labels = {"Element"};
  element->ident = {"ELEM"};
  WxAs<WxInputField>(element)->value = "e4";
  const auto button = [&](const char* label) {
    for (WxMenuItem* c = selection->child; c != nullptr; c = c->next) {
      if (c->labels == StrList{label}) return c;
    }
    return static_cast<WxMenuItem*>(nullptr);
  };
  // Each operation is a command as line mode would have taken it; a
  // listing is not journalled.
  const struct {
    const char* action;
    const char* journal;
  } cases[] = {
      {"Exclude", "FILE ELEMENTS EXCLUDE e4\n"},
      {"List", ""},
      {"Include", "FILE ELEMENTS INCLUDE e4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Acc() = AcceptCall{};
    ResetJournalState();
    ASSERT_EQ(WxJnlOpenPath(journal_, true), 1);
    EXPECT_EQ(WxDialogActivate(0, button(c.action)), 0);
    EXPECT_EQ(Acc().actions, (std::vector<std::string>{std::string("KVACC:+Ele+") + c.action + "+Acc"}));
    EXPECT_EQ(WxJnlStoreDump(), "");
    EXPECT_EQ(Commands(), c.journal);
  }
  // The written line used up the noted action.
  ResetJournalState();
  SelectionJournal(selection);
  EXPECT_EQ(WxJnlStoreDump(), "3:'( )' ");
}

// A fill routine of a DefineList that counts its calls.
int g_fills = 0;
void KvSets(std::string_view, int& status) {
  ++g_fills;
  WxAiPutTvc("SETLIST", StrVec{"S1", "S2"});
  status = 0;
}
int g_rebuilt = 0;
void CountRebuild(WxMenuItem*) { ++g_rebuilt; }

TEST_F(WindowCallbackTest, AnOpenedDialogBringsItsListItemsUpToDate) {
  RtnRegister(Kind1Routine(KvSets), "KVSETS", 1);
  WxCbkInstallListFill();
  WxMenuItem* list = ListNew(root_);
  list->ident = {"SETLIST"};
  list->cbkFil = "KVSETS";
  WxMenuItem* sets = ListBoxNew(dialog_);
  sets->labels = {"Sets"};
  ASSERT_EQ(WxMenuItemSetAttrib(sets, kAttList, StrList{"SETLIST"}), 1);
  sets->ops.fillWin = CountRebuild;
  g_fills = 0;
  g_rebuilt = 0;
  // Opened twice: the list is filled once, and the list box's control is
  // rebuilt from the entries on each opening.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    const int before = g_rebuilt;
    EXPECT_EQ(WxDialogActivate(0, dialog_), 0);
    EXPECT_EQ(g_fills, 1);
    EXPECT_GE(g_rebuilt, before + 1);
    if (opening == 2) {
      EXPECT_EQ(g_rebuilt, before + 1);
    }
  }
  EXPECT_EQ(WxAs<WxListBox>(sets)->part.entries, (StrVec{"S1", "S2"}));
  EXPECT_EQ(WxAppFlags(), (StrList{"SETLIST"}));
  // An item of the dialog brought up to date leaves the lists as they are.
  const int rebuilt = g_rebuilt;
  name_->init = 1;
  EXPECT_EQ(WxCbkUpdateAndFill(0, name_), 0);
  EXPECT_EQ(g_fills, 1);
  EXPECT_EQ(g_rebuilt, rebuilt);
}

// A watch of the list fills: each fill's begin, as a refill or not, and
// the answer its wait gives, the waits asked about a first fill noted.
std::vector<bool> g_refills;
int g_wait = 0;
std::vector<bool> g_waitFirst;
void NoteBegin(const WxDefineList&, bool refill) { g_refills.push_back(refill); }
int AnswerWait(const WxDefineList&, std::string_view routine, std::string_view action, bool first) {
  EXPECT_EQ(routine, "KVSETS");
  EXPECT_EQ(action, "SETLIST+Fil");
  g_waitFirst.push_back(first);
  return g_wait;
}

// A list box's list that the watch lets wait is filled when the list box
// first needs its entries, as a refill (what its first fill counts being
// counted by the watch as the dialog opened), and once; one the watch has
// filled now is filled as a refill at once; in window mode, or for a list
// box with a default, the list is filled as the dialog opens, as a first
// fill.
TEST_F(WindowCallbackTest, AListBoxsListWaitsInLineModeForItsFirstUseWhenTheWatchLetsIt) {
  RtnRegister(Kind1Routine(KvSets), "KVSETS", 1);
  WxCbkInstallListFill();
  WxMenuItem* list = ListNew(root_);
  list->ident = {"SETLIST"};
  list->cbkFil = "KVSETS";
  list->actTxt = "SETLIST";
  WxMenuItem* sets = ListBoxNew(dialog_);
  sets->labels = {"Sets"};
  ASSERT_EQ(WxMenuItemSetAttrib(sets, kAttList, StrList{"SETLIST"}), 1);
  WxSetListWatch({NoteBegin, nullptr, nullptr, AnswerWait});
  const struct {
    const char* what;
    int wait;
    bool window, withDefault;
    int fillsOpened;                  // fills as the dialog opens
    std::vector<bool> refillsOpened;  // their begins
    std::vector<bool> refills;        // the begins once the entries are used
    std::vector<bool> waitFirst;      // the waits asked
  } cases[] = {
      {"waits", 1, false, false, 0, {}, {true}, {true}},
      {"filled now as a refill", 2, false, false, 1, {true}, {true}, {true}},
      {"filled now", 0, false, false, 1, {false}, {false}, {true}},
      {"window mode", 1, true, false, 1, {false}, {false}, {}},
      {"a default", 1, false, true, 1, {false}, {false}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* l = WxAs<WxDefineList>(list);
    auto* b = WxAs<WxListBox>(sets);
    l->filled = 0;
    l->waiting = false;
    l->values.clear();
    b->part.filled = 0;
    b->part.entries.clear();
    sets->defaults = c.withDefault ? StrList{"S2"} : StrList{};
    g_fills = 0;
    g_refills.clear();
    g_waitFirst.clear();
    g_wait = c.wait;
    WxSetWindowMode(c.window);
    EXPECT_EQ(WxDialogActivate(c.window ? 0 : 1, dialog_), 0);
    EXPECT_EQ(g_fills, c.fillsOpened);
    EXPECT_EQ(g_refills, c.refillsOpened);
    // The entries asked for (a "?"), then a second opening: filled once.
    EXPECT_EQ(WxTtyAltList(sets), (StrList{"S1", "S2"}));
    EXPECT_EQ(WxDialogActivate(c.window ? 0 : 1, dialog_), 0);
    EXPECT_EQ(WxTtyAltList(sets), (StrList{"S1", "S2"}));
    EXPECT_EQ(g_fills, 1);
    EXPECT_EQ(g_refills, c.refills);
    EXPECT_EQ(g_waitFirst, c.waitFirst);
    // No longer current: filled again, as a refill, by the next opening or
    // by the list box it waits for, although that has used its entries.
    l->filled = -1;
    std::vector<bool> refills = c.refills, waitFirst = c.waitFirst;
    refills.push_back(true);
    if (!c.window && !c.withDefault) waitFirst.push_back(false);
    EXPECT_EQ(WxDialogActivate(c.window ? 0 : 1, dialog_), 0);
    EXPECT_EQ(WxTtyAltList(sets), (StrList{"S1", "S2"}));
    EXPECT_EQ(g_fills, 2);
    EXPECT_EQ(g_refills, refills);
    EXPECT_EQ(g_waitFirst, waitFirst);
  }
  WxSetListWatch({});
}

void KvAsk(std::string_view, int& status) {
  WxAiPutInt("SETLIST", 1);
  status = 0;
}

TEST_F(WindowCallbackTest, ARoutineAsksForAListToBeFilledAgain) {
  RtnRegister(Kind1Routine(KvSets), "KVSETS", 1);
  RtnRegister(Kind1Routine(KvAsk), "KVASK", 1);
  WxCbkInstallListFill();
  WxMenuItem* list = ListNew(root_);
  list->ident = {"SETLIST"};
  list->cbkFil = "KVSETS";
  WxMenuItem* sets = ListBoxNew(dialog_);
  ASSERT_EQ(WxMenuItemSetAttrib(sets, kAttList, StrList{"SETLIST"}), 1);
  WxMenuItem* apply = PushButtonNew(dialog_);
  apply->labels = {"Apply"};
  const struct {
    const char* routine;
    bool updateList;
    int fills;
  } cases[] = {
      {"KVACC", false, 0},
      {"KVASK", false, 1},  // the integer 1 under the list's Ident
      {"KVACC", true, 1},   // named in UpdateList, nothing put
      {"KVASK", true, 1},   // both: filled once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + (c.updateList ? " with UpdateList" : ""));
    WxFillListOnce(WxFindDefineList("SETLIST"));
    g_fills = 0;
    apply->cbkAcc = c.routine;
    apply->updateList.clear();
    if (c.updateList) apply->updateList = {"SETLIST"};
    EXPECT_EQ(WxCbkAccept(1, apply), 0);
    EXPECT_EQ(g_fills, c.fills);
    EXPECT_EQ(WxAs<WxListBox>(sets)->part.entries, (StrVec{"S1", "S2"}));
  }
}

TEST_F(WindowCallbackTest, AJournalledExitItemEndsTheProgramThroughTheQuitStep) {
  WxMenuItem* bye = MenuButtonNew(root_->child->child);
  bye->labels = {"Exit"};
  bye->cbkAcc = "KVBYE";
  WxSetExitItem(bye);
  WxAs<WxPushButton>(ok_)->exit = 1;
  EXPECT_EXIT(WxDialogActivate(0, ok_), ::testing::ExitedWithCode(0), "bye from the exit item");
}

// A fill routine that reports whether it was given the application states
// and sets a flag of its own.
bool g_sawStates = false;
void KvStateFill(std::string_view, int& status) {
  g_sawStates = WxAiIsPresent("CurAppState") != 0;
  WxAiPutTvc("SETLIST", StrVec{"S1"});
  WxAiPutTvc("SetAppFlag", StrVec{"Filled"});
  status = 0;
}

TEST_F(WindowCallbackTest, ARefillAfterAnAcceptKeepsTheUpdatesTheAcceptAskedFor) {
  RtnRegister(Kind1Routine(KvStateFill), "KVSTFL", 1);
  WxCbkInstallListFill();
  WxMenuItem* list = ListNew(root_);
  list->ident = {"SETLIST"};
  list->cbkFil = "KVSTFL";
  dialog_->cbkUpd = "KVUPD";
  ok_->updateList = {"SETLIST"};
  WxSetAppStates(StrVec{"Loaded"}, nullptr);
  Acc().texts = {{"UpdateDialog", "OPEN"}};
  g_sawStates = false;
  EXPECT_EQ(WxCbkAccept(1, ok_), 0);
  // The fill is a call of its own: it is given the states and its flag is
  // applied; the dialog named by the accept is still updated after it, and
  // once only, although its update routine (answering with the same keys)
  // asks for its own update again.
  EXPECT_TRUE(g_sawStates);
  EXPECT_EQ(WxAppFlags(), (StrList{"Filled", "SETLIST"}));
  EXPECT_EQ(Acc().actions, (std::vector<std::string>{"KVACC:+Opn+Ok+Acc", "KVUPD:+Opn+Upd"}));
}

// The value the accept routine found under NAME.
std::string& SeenName() {
  static std::string name;
  return name;
}
void KvSeen(std::string_view action, int& status) {
  std::optional<std::string> name;
  WxAiGetTxt("NAME", name);
  SeenName() = name.value_or("(none)");
  Answer("KVSEEN", action, status);
}

TEST_F(WindowCallbackTest, AWindowAcceptJournalsALineThatReplaysInLineMode) {
  RtnRegister(Kind1Routine(KvSeen), "KVSEEN", 1);
  ok_->cbkAcc = "KVSEEN";
  WxAs<WxInputField>(name_)->value = "wave data.dat";
  ASSERT_EQ(WxDialogActivate(0, ok_), 0);
  const std::string line = Commands();
  EXPECT_EQ(line, "FILE OPEN 'wave data.dat'\n");
  const std::vector<std::string> windowCalls = Acc().actions;
  EXPECT_EQ(SeenName(), "wave data.dat");

  // The journal line read back in line mode, with the field changed since:
  // the same routine gets the same action code and the logged value. Line
  // mode journals the full label of the dialog the button stands for.
  testing::EndRecordedWindowMode();
  WxMsgInstallSinks();
  WxAs<WxInputField>(name_)->value = "other.dat";
  SeenName().clear();
  Acc().actions.clear();
  ResetJournalState();
  ASSERT_EQ(WxJnlOpenPath(journal_, true), 1);
  WxTtyInit(open_->parent->parent, "T");
  WxTtyDoLine(line);
  EXPECT_EQ(Acc().actions, windowCalls);
  EXPECT_EQ(SeenName(), "wave data.dat");
  EXPECT_EQ(Commands(), "FILE OPEN-FILE 'wave data.dat'\n");
}

void KvRefuse(std::string_view action, int& status) {
  Answer("KVREFUSE", action, status);
  status = 1;
}

// In line mode a value item with an accept routine of its own, or with Init,
// is activated when it takes its value, before the dialog's button: the
// routine can check the value or load the dialog, and a refusal stops the
// command there.
TEST_F(WindowCallbackTest, ALineModeValueIsActivatedWhenItsItemHasAnAcceptRoutineOrInit) {
  testing::EndRecordedWindowMode();
  WxMsgInstallSinks();
  RtnRegister(Kind1Routine(KvRefuse), "KVREFUSE", 1);
  dialog_->cbkUpd = "KVUPD";
  WxTtyInit(open_->parent->parent, "T");
  const struct {
    const char* name;
    const char* accept;  // the field's accept routine, if any
    bool init;
    std::vector<std::string> calls;
  } cases[] = {
      {"plain field", nullptr, false, {"KVUPD:+Opn+Upd", "KVACC:+Opn+Ok+Acc"}},
      {"accept routine", "KVACC", false, {"KVUPD:+Opn+Upd", "KVACC:+Opn+Nam+Acc", "KVACC:+Opn+Ok+Acc"}},
      {"Init", nullptr, true, {"KVUPD:+Opn+Upd", "KVUPD:+Opn+Nam+Upd", "KVACC:+Opn+Ok+Acc"}},
      {"refused value", "KVREFUSE", false, {"KVUPD:+Opn+Upd", "KVREFUSE:+Opn+Nam+Acc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    name_->cbkAcc.reset();
    if (c.accept != nullptr) name_->cbkAcc = c.accept;
    name_->init = c.init ? 1 : 0;
    Acc().actions.clear();
    WxTtyDoLine("FILE OPEN 'a.dat'\n");
    EXPECT_EQ(Acc().actions, c.calls);
  }
}
// An update routine that leaves a list of positions under the Ident of a
// list box that names no list, in place of the chosen entry (or leaves the
// key alone, when the list is empty).
StrVec g_positions;
void KvPositions(std::string_view, int& status) {
  if (!g_positions.empty()) {
    WxAiDelete("POSITIONS");
    WxAiPutTvc("POSITIONS", g_positions);
  }
  status = 0;
}

TEST_F(WindowCallbackTest, LineModeListBoxTakesTheEntriesARoutineLeavesUnderItsIdent) {
  RtnRegister(Kind1Routine(KvPositions), "KVPOS", 1);
  WxMenuItem* box = ListBoxNew(dialog_);
  box->labels = {"Positions"};
  box->ident = {"POSITIONS"};
  name_->cbkUpd = "KVPOS";
  auto* b = WxAs<WxListBox>(box);
  WxSetWindowMode(false);
  g_positions = {"TOP", "BOTTOM"};
  EXPECT_EQ(WxCbkUpdate(1, name_), 0);
  EXPECT_EQ(b->part.entries, (StrVec{"TOP", "BOTTOM"}));
  // A routine that leaves the chosen entry alone leaves the entries too.
  b->selection = "BOTTOM";
  g_positions.clear();
  EXPECT_EQ(WxCbkUpdate(1, name_), 0);
  EXPECT_EQ(b->part.entries, (StrVec{"TOP", "BOTTOM"}));
  // New positions replace the old ones.
  g_positions = {"MID"};
  EXPECT_EQ(WxCbkUpdate(1, name_), 0);
  EXPECT_EQ(b->part.entries, (StrVec{"MID"}));
  // A box with a fill routine of its own keeps what that fill gave it.
  box->cbkFil = "KVFILLS";
  g_positions = {"OTHER"};
  EXPECT_EQ(WxCbkUpdate(1, name_), 0);
  EXPECT_EQ(b->part.entries, (StrVec{"MID"}));
  box->cbkFil.reset();
  // Window mode keeps its own way of showing them.
  WxSetWindowMode(true);
  g_positions = {"A", "B"};
  EXPECT_EQ(WxCbkUpdate(0, name_), 0);
  EXPECT_EQ(b->part.entries, (StrVec{"MID"}));
}

}  // namespace
}  // namespace korvel
