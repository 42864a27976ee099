/*
 * Checks that faulty menu descriptions end the program with exit code 1 and report the cause or
 * the place, and that a sound one builds the tree it describes. Descriptions come from data files
 * or from text that the fixture first writes to a file, and both are parsed under its main window.
 * The failing parses run as death tests in a child process, so the parent's tree stays as it was
 * and one fixture serves a whole table of cases.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/ui/ui_test_env.h"
#include "ui/menu.h"

namespace korvel {
namespace {

using testing::BuildPath;
using testing::DataPath;
using testing::WriteFile;

class MenuErrorsTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::SetEnvironment("VANTO_WRK", BuildPath("no-such-folder"));
    platform::SetEnvironment("VANTO_MAIN", DataPath(""));
    platform::SetEnvironment("VANTO_OFF", std::nullopt);
    root_ = WxRootNew();
    main_ = WxMainWindowNew(root_);
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    UiTest::TearDown();
  }
  // Parses a description given as text; returns the file's path.
  WxMenuItem* ParseText(const std::string& name, const std::string& text) {
    // The text is written anew at each call, so cases can share one file name. The result is the
    // item that WxMenuParseFile returns.
    const std::string path = BuildPath(name);
    WriteFile(path, text);
    return WxMenuParseFile(main_, path);
  }
  WxMenuItem* root_ = nullptr;
  WxMenuItem* main_ = nullptr;
};

// Error reports: message, line and file, and the include chain.
TEST_F(MenuErrorsTest, ErrorsReportLineFileAndIncludeChainAndExitWith1) {
  struct Case {
    const char* file;
    std::string pattern;
  };
  // Patterns are kept to the simple regular expressions that every build's
  // death tests understand; "\\s*" steps over line ends.
  const Case cases[] = {
      {"bad_syntax.mnu", "syntax error\\s*Error near line 7 in .*bad_syntax.mnu"},
      {"bad_include.mnu", "Cannot open menu file: missing.mnu\\s*Error near line 5 in .*bad_include.mnu"},
      {"bad_parent.mnu", "ToggleButton cannot be a child of: PullDown"},
      {"bad_parent.mnu", "Error near line 4 in .*bad_parent_inc.mnu\\s*Included at line 4 in .*bad_parent.mnu"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(WxMenuParseFile(main_, DataPath(c.file)), ::testing::ExitedWithCode(1), c.pattern) << c.file;
  }
}

TEST_F(MenuErrorsTest, DeclarationErrorsNameTheirCause) {
  struct Case {
    const char* text;
    const char* pattern;
  };
  const Case cases[] = {
      {"A:\nMenuBar { PullDownMenu \"F\" { DialogBox \"D\" { Label } } }\n", "Label must have a label."},
      {"A:\nMenuBar { PullDownMenu \"F\" { DialogBox \"D\" { Real } } }\n", "Real must have a label."},
      {"A:\nMenuBar { PullDownMenu \"F\" { Separator \"S\" } }\n", "Separator cannot have a label."},
      {"A:\nMenuBar { PullDownMenu \"F\" { MenuButton \"M\" } }\nX:\n{ DialogBox \"D\" }\n",
       "There is no RefCopy to: X"},
      {"A:\nMenuBar { PullDownMenu \"F\" { MenuButton \"M\" { RefJump DialogBox X } } }\n", "Error near line 2 in"},
      {"A:\nMenuBar { ToolBar \"T\" }\n", "syntax error"},
      {"A:\nMenuBar { PullDownMenu \"F\" { MenuButton \"M\" Tip \"t\" } }\n",
       "The Tip attribute cannot be used with MenuButton"},
      {"A:\nMenuBar { PullDownMenu \"F\" { DialogBox \"D\" { ListBox \"L\" List \"Q\" } } }\n",
       "There is no List with Ident: Q\\s*Error in the argument for the List attribute in ListBox declaration"},
      {"A:\nMenuBar { PullDownMenu \"F\" nolog }\n", "NOTE: nolog looks like Nolog, but uses different case."},
      {"A:\nMenuBar { PullDownMenu \"F\" { Slider \"S\" } }\n", "The menu item Slider is not yet implemented"},
      {"A:\nMenuBar { PullDownMenu \"F\" { MenuButton \"\" } }\n", "SCAN:Character constant cannot be empty.Line 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(ParseText("case.mnu", c.text), ::testing::ExitedWithCode(1), c.pattern) << c.text;
  }
}

TEST_F(MenuErrorsTest, NoMenuBarEndsTheProgram) {
  // The empty pattern matches any output, so just the exit code is checked.
  EXPECT_EXIT(ParseText("nobar.mnu", "A:\nx = 1\n"), ::testing::ExitedWithCode(1), "");
}

TEST_F(MenuErrorsTest, VariablesTypesAndReferencesBuildAsWritten) {
  // The variable w is 2, then 2 + 3 = 5, so PosInp (w, -(1+1)) gives 5 and -2. Of the two types
  // listed, fieldType takes the first.
  WxMenuItem* bar = ParseText("ok.mnu",
                              "A:\nw = 2\nw = w + 3\nMenuBar { PullDownMenu \"F\" { DialogBox \"D\" {\n"
                              "  ListBox \"L\" Ident \"L\" Type (\"Integer\", \"real\") PosInp (w, -(1+1))\n"
                              "  RefCopy DialogBox X\n  RefCopy DialogBox X ActTxt \"+Second\" } } }\n"
                              "X:\n{ DialogBox \"Shared\" ActTxt \"+First\" { Label \"L\" } }\n");
  ASSERT_NE(bar, nullptr);
  WxMenuItem* dialog = bar->child->child->child;
  ASSERT_EQ(dialog->type, kWxDialogBox);
  auto* list = WxAs<WxListBox>(dialog->child);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->part.fieldType, kWxInteger);
  EXPECT_EQ(*list->part.posInp, (WxPoint{5.0f, -2.0f}));
  WxMenuItem* first = list->next;
  WxMenuItem* second = first->next;
  ASSERT_NE(second, nullptr);
  // A RefCopy without its own ActTxt keeps the one written in X; a RefCopy with one replaces it in
  // its own copy only.
  EXPECT_EQ(first->child->actTxt, "+First");
  EXPECT_EQ(second->child->actTxt, "+Second");
  // Of the two copies of X, the lookup gives the later one.
  EXPECT_EQ(WxDialogLookup("X"), second->child);
  EXPECT_EQ(second->child->child->labels.front(), "L");
}

}  // namespace
}  // namespace korvel
