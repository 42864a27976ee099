// End-to-end runs of the list items in line mode: the multiple-selection
// list, the matrix, the prompted list and the object selection driven from
// a command file; what the application's routines received; the journal the
// run wrote and its replay.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/linemode_run.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items_matrix.h"
#include "ui/items_selection.h"
#include "ui/progmode.h"

namespace korvel {
namespace {

using testing::Body;
using testing::RunResult;

class ListsLineMode : public testing::LineModeRun {
 protected:
  ListsLineMode() : LineModeRun("lists.mnu") {}
};

// The recorded calls without those of listing operations, which are not
// journalled and so are not replayed.
std::string WithoutListings(const std::string& calls) {
  std::string kept;
  bool skipping = false;
  std::size_t from = 0;
  while (from < calls.size()) {
    std::size_t nl = calls.find('\n', from);
    if (nl == std::string::npos) nl = calls.size() - 1;
    const std::string line = calls.substr(from, nl + 1 - from);
    if (line[0] != ' ') skipping = line.find("+List+") != std::string::npos;
    if (!skipping) kept += line;
    from = nl + 1;
  }
  return kept;
}

const char* const kSession =
    "PICK OBJECTS A*\n"
    "PICK OBJECTS ( B1 EXCL A2 )\n"
    "PICK OBJ ( INCL A1 A2 EXCL GROUP <<< B1 )\n"
    "PICK STEPS GROUP 1 10 3\n"
    "PICK TABLE ( 10 0.5 20 0.25 LIST INS 20 0.25 15 0.125 30 <<< )\n"
    "PICK VALUES 1.5 2.5 3.5\n"
    "PICK ELEMENTS ( EXCL e1 e2 INCL e3 LIST e1 )\n"
    "PICK ELEM EXCL e4\n"
    "PICK ELEM LIST e4\n"
    "PICK ELEM ( INCL e5 EXCL ..\n"
    "FILE EXIT\n";

TEST_F(ListsLineMode, EachListTypeThroughTheInterpreterAndTheReplayOfItsJournal) {
  const RunResult first = Run("T", "cmd.jnl", kSession);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVOBJS(Obj+Fil)\n"
            // A* chooses A1 and A2; ( B1 EXCL A2 ) adds B1 and drops A2.
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 A2)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 B1)\n"
            // <<< withdrew the group under way; EXCL stays: B1 is excluded.
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 A2)\n"
            "KVMATR(Pck+Stp+Acc)\n  STEPS(1 4 7 10)\n  DIRS((none))\n  PROBS((none))\n"
            // 15 inserted before the row 20; the half row 30 was withdrawn.
            "KVMATR(Pck+Tab+Acc)\n  STEPS((none))\n  DIRS(10 15 20)\n  PROBS(0.5 0.125 0.25)\n"
            "KVPFFL(Pck+Val+Fil)\n"
            "KVPFLS(Pck+Val+Acc)\n  VALS(1.5 2.5 3.5)\n"
            // EXCL stays the default for e2 inside the parentheses.
            "KVSELE(Pck+Ele+Exclude+Acc)\n  ELEM(e1)\n  FIRST(-1)\n"
            "KVSELE(Pck+Ele+Exclude+Acc)\n  ELEM(e2)\n  FIRST(0)\n"
            "KVSELE(Pck+Ele+Include+Acc)\n  ELEM(e3)\n  FIRST(0)\n"
            "KVSELE(Pck+Ele+List+Acc)\n  ELEM(e1)\n  FIRST(0)\n"
            "KVSELE(Pck+Ele+Exclude+Acc)\n  ELEM(e4)\n  FIRST(-1)\n"
            "KVSELE(Pck+Ele+List+Acc)\n  ELEM(e4)\n  FIRST(-1)\n"
            "KVSELE(Pck+Ele+Include+Acc)\n  ELEM(e5)\n  FIRST(-1)\n"
            "KVEXIT(Fil+Acc)\n");
  // Full action words, the default actions taken, no listings, no
  // withdrawn input.
  EXPECT_EQ(Body(first.journal),
            "PICK OBJECTS INCLUDE A*\n"
            "PICK OBJECTS ( INCLUDE B1 EXCLUDE A2 )\n"
            "PICK OBJECTS ( INCLUDE A1 A2 EXCLUDE B1 )\n"
            "PICK STEPS INCLUDE GROUP 1 10 3\n"
            "PICK TABLE ( INCLUDE\n"
            "    10 0.5\n"
            "    20 0.25 INSERT-BEFORE\n"
            "    20 0.25\n"
            "    15 0.125 )\n"
            "PICK VALUES 1.5 2.5 3.5\n"
            "PICK ELEMENTS ( EXCLUDE e1 e2 INCLUDE e3 )\n"
            "PICK ELEMENTS EXCLUDE e4\n"
            // ".." keeps the operation that ran and closes the parentheses.
            "PICK ELEMENTS ( INCLUDE e5 )\n");
  // LIST of the matrix and the names the application left for the
  // selection's listing, the selected one in parentheses.
  EXPECT_NE(first.out.find("Dir   Prob\n10    0.5\n20    0.25\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Available values (selected values are shown in parentheses):\n"
                           "     e1     (e2)   e3"),
            std::string::npos)
      << first.out;

  const RunResult replay = Run("T2", "T.jnl", "");
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(replay.calls, WithoutListings(first.calls));
  EXPECT_EQ(Body(replay.journal), Body(first.journal));
}

TEST_F(ListsLineMode, TextEditLinesThroughTheInterpreterAndTheReplayOfItsJournal) {
  const char* const session =
      "PICK NOTES ( first 'second line' )\n"
      "PICK NOTES third\n"
      "PICK NOTES (\n"
      "a\n"
      "b\n"
      "c )\n"
      "PICK NOTES : : : )\n"
      "PICK NOTES )\n"
      "PICK NOTES ( x ..\n"
      "PICK NOTES y\n"
      "PICK NOTES ;\n"
      "FILE EXIT\n";
  const RunResult first = Run("T", "cmd.jnl", session);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVNOTS(Pck+Not+Acc)\n  REMARK(first|second line)\n"
            // A single input replaces the first line only.
            "KVNOTS(Pck+Not+Acc)\n  REMARK(third|second line)\n"
            "KVNOTS(Pck+Not+Acc)\n  REMARK(a|b|c)\n"
            // Three default requests and ")" keep the first two lines.
            "KVNOTS(Pck+Not+Acc)\n  REMARK(a|b)\n"
            // ")" with nothing open keeps the lines.
            "KVNOTS(Pck+Not+Acc)\n  REMARK(a|b)\n"
            // ".." closed the text: y is the first line again.
            "KVNOTS(Pck+Not+Acc)\n  REMARK(y|b)\n"
            "KVNOTS(Pck+Not+Acc)\n  REMARK(y|b)\n"
            "KVEXIT(Fil+Acc)\n");
  // The lone ")" is journalled as the lines it kept, so that the replay
  // gives the application the same text.
  EXPECT_EQ(Body(first.journal),
            "PICK NOTES ( first 'second line' )\n"
            "PICK NOTES third\n"
            "PICK NOTES ( a b c )\n"
            "PICK NOTES ( a b )\n"
            "PICK NOTES ( a b )\n"
            "PICK NOTES y\n"
            "PICK NOTES ( y b )\n");
  const RunResult replay = Run("T2", "T.jnl", "");
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(replay.calls, first.calls);
  EXPECT_EQ(Body(replay.journal), Body(first.journal));
}

TEST_F(ListsLineMode, RefusedSelectionsEndTheRunWithTheirMessages) {
  struct Case {
    const char* commands;
    const char* message;
  };
  const Case cases[] = {
      {"PICK TABLE INSERT-BEFORE\n", "Cannot select a value, there is none available.\n"},
      {"PICK STEPS GROUP 1 1\n", "The group TO value: 1 must be different from the group  FROM value: 1\n"},
      {"PICK OBJECTS ZZ\n", "Chosen: Cannot match: ZZ\n"},
      {"PICK ELEMENTS INCL (\n", "Selection start: ( cannot be set after first input.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    const RunResult r = Run("R", "cmd.jnl", c.commands);
    EXPECT_NE(r.code, 0);
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos);
  }
}

// Inside parentheses an object that matches nothing is told and the
// selection goes on; alone it is refused (above). A second command of the
// dialog starts from the choice of the first: a name given again stays
// chosen, and only EXCLUDE takes it out.
TEST_F(ListsLineMode, ASecondCommandKeepsTheChoiceAndAnUnmatchedObjectInParenthesesIsTold) {
  const RunResult r = Run("K", "cmd.jnl",
                          "PICK OBJECTS ( A1 ZZ )\n"
                          "PICK OBJECTS ( A1 B1 )\n"
                          "PICK OBJECTS A1\n"
                          "PICK OBJECTS ( B1 A1 )\n"
                          "PICK OBJECTS EXCL A1\n"
                          "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Chosen: Cannot match: ZZ\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVOBJS(Obj+Fil)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 B1)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 B1)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(A1 B1)\n"
            "KVMLST(Pck+Obj+Acc)\n  CHOSEN(B1)\n"
            "KVEXIT(Fil+Acc)\n");
}

// A list that its fill left empty when the dialog opened is filled again
// before a value typed into it is matched: the routine then sees the choice
// made and refuses with its own reason. The choice without the list is
// accepted with the list's fill called once.
TEST_F(ListsLineMode, AListLeftEmptyIsFilledAgainForTheValueTypedIntoIt) {
  RunResult r = Run("O", "cmd.jnl", "PICK ORDER ONE\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVORDF(Pck+Ord+Sec+Fil)\n  ORDER(One)\n"
            "KVORDA(Pck+Ord+Acc)\n"
            "KVEXIT(Fil+Acc)\n");
  r = Run("T", "cmd.jnl", "PICK ORDER TWO X\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_NE((r.out + r.err).find("Nothing for the second choice"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(r.calls,
            "KVINIT(Initiate+Acc)\n"
            "KVORDF(Pck+Ord+Sec+Fil)\n  ORDER(One)\n"
            "KVORDF(Pck+Ord+Sec+Fil)\n  ORDER(Two)\n"
            "KVEXIT(Fil+Acc)\n");
}

class ListsDialogue : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    root_.reset(WxRootNew());
    dialog_ = DialogBoxNew(root_.get());
    dialog_->labels = {"Dialog"};
  }
  void TearDown() override {
    ResetInterpState();
    WxProgReset();
    WxMsgClear();
    root_.reset();
    testing::UiTest::TearDown();
  }
  // The prompt line with the item as the current input item.
  std::string PromptLine(WxMenuItem* item) {
    WxTtyReset(root_.get());
    WxTtyPush(item);
    return WxTtyShowDefault();
  }
  std::unique_ptr<WxMenuItem> root_;
  WxMenuItem* dialog_ = nullptr;
};

TEST_F(ListsDialogue, PromptLinesUseThePromptNamesOfTheListTypes) {
  auto* mlist = WxAs<WxMListBox>(MListBoxNew(dialog_));
  mlist->labels = {"Objects"};
  mlist->part.filled = 1;
  EXPECT_EQ(PromptLine(mlist), "Objects (INCLUDE)? ");

  auto* matrix = WxAs<WxMatrix>(MatrixNew(dialog_));
  matrix->labels = {"Table", "Dir"};
  matrix->ident = {"DIR"};
  matrix->prompt = {"Direction"};
  EXPECT_EQ(PromptLine(matrix), "Direction (Include)? ");

  auto* pflist = WxAs<WxPFListBox>(PFListBoxNew(dialog_));
  pflist->labels = {"Values"};
  pflist->fieldType = kWxReal;
  pflist->names = {"LC1"};
  pflist->values = {"2.5"};
  EXPECT_EQ(PromptLine(pflist), "LC1? /2.5/");

  WxMenuItem* selection = SelectionNew(dialog_);
  selection->labels = {"Elements"};
  SelectionSetActions(selection, {"Include", "Exclude"});
  FieldNew(selection, kWxName)->labels = {"Element"};
  EXPECT_EQ(PromptLine(selection), "Elements (Include)? ");
  EXPECT_EQ(WxTtyAltList(selection), (StrList{"(", "INCLUDE", "EXCLUDE"}));
}

TEST_F(ListsDialogue, ANumericDefaultBecomesTheVariableDefault) {
  auto* pflist = WxAs<WxPFListBox>(PFListBoxNew(dialog_));
  pflist->labels = {"Values"};
  pflist->fieldType = kWxReal;
  pflist->names = {"LC1"};
  pflist->values = {"2.5"};
  PromptLine(pflist);
  const int n = WxTtySymLookup("default");
  ASSERT_GE(n, 0);
  EXPECT_DOUBLE_EQ(WxTtySymGet(n)->value, 2.5);
  EXPECT_EQ(WxTtySymGet(n)->description.value_or(""), "Default value");
}

TEST_F(ListsDialogue, DoubleQuestionMarkGivesTheTypeHelpWithoutHelpOfTheItem) {
  auto* matrix = WxAs<WxMatrix>(MatrixNew(dialog_));
  matrix->labels = {"Table", "Dir", "Prob"};
  matrix->ident = {"DIR", "PROB"};
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  WxTtyHelpItem(matrix, nullptr);
  WxTtyHelpList(matrix, nullptr);
  const std::string shown = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find(" Matrix with 2 columns "), std::string::npos) << shown;
  EXPECT_NE(shown.find("A single specification consists of one value for each column."), std::string::npos);
  // The column field's help comes without its own header inside a matrix.
  EXPECT_EQ(shown.find("Text input"), std::string::npos);
  EXPECT_NE(shown.find("Select between:"), std::string::npos);
}

TEST_F(ListsDialogue, InputFieldHelpByFieldType) {
  struct HelpCase {
    int32_t type;
    bool bounded;
    const char* header;
    const char* line;
  };
  const std::vector<HelpCase> cases{
      {kWxInteger, false, " Input of a whole number ", "The smallest acceptable whole number is: -2147483647\n"},
      {kWxInteger, true, " Input of a whole number ", "The number must be >= 0.0 and <= 100.0.\n"},
      {kWxDouble, false, " Double precision numerical input ",
       "The largest acceptable double precision value is:   1.79769e+308\n"},
      {kWxName, false, " Input of a name ", "or digits (0-9).\n"},
      {kWxDirname, false, " Input of a directory name ", "embedded blank space or tab character\n"},
      {kWxText, false, " Text input ", "characters.\n"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.header);
    auto* f = WxAs<WxInputField>(FieldNew(dialog_, c.type));
    if (c.bounded) f->bounds = {WxBounds{2, 4, 0.0, 100.0}};
    WxMsgClear();
    FieldTtyHelp(true, true, f);
    const std::string help = WxMsgPending();
    EXPECT_NE(help.find(c.header), std::string::npos) << help;
    EXPECT_NE(help.find(c.line), std::string::npos) << help;
    const bool unbounded = (c.type == kWxInteger && !c.bounded) || c.type == kWxDouble;
    EXPECT_EQ(help.find("The smallest") != std::string::npos, unbounded);
    WxMsgClear();
    FieldTtyHelp(false, false, f);
    EXPECT_EQ(WxMsgPending().find(c.header), std::string::npos);
  }
}

}  // namespace
}  // namespace korvel
