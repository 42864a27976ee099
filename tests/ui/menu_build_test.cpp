#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/ui/ui_test_env.h"
#include "ui/menu.h"
#include "ui/menu_scan.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvel {
namespace {

using testing::BuildPath;
using testing::DataPath;
using testing::ReadFile;
using testing::WriteFile;

class MenuBuildTest : public testing::UiTest {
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
  WxMenuItem* root_ = nullptr;
  WxMenuItem* main_ = nullptr;
};

TEST_F(MenuBuildTest, FixtureTreeMatchesGoldenDump) {
  WxMenuItem* bar = WxMenuParseFile(main_, DataPath("fixture.mnu"));
  ASSERT_NE(bar, nullptr);
  const std::string dump = WxMenuTreeDump(root_);
  WriteFile(BuildPath("fixture_tree.txt"), dump);
  EXPECT_EQ(dump, ReadFile(DataPath("fixture_tree.txt")));
}

// A menu file stands in place of the built-in text: a program that carries
// one of its own gets the file's tree alone.
TEST_F(MenuBuildTest, MenuFileIsReadInsteadOfTheBuiltinText) {
  static const char* const kBuiltin[] = {"Other:", "MenuBar", "{", "  MenuButton \"Builtin\"", "}", nullptr};
  WxSetBuiltinMenuText(kBuiltin);
  WxMenuItem* bar = WxMenuParseFile(main_, DataPath("fixture.mnu"));
  WxSetBuiltinMenuText(nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(WxMenuTreeDump(root_), ReadFile(DataPath("fixture_tree.txt")));
}

// The scanner takes a built-in line's characters as runs, a file's one at a
// time: the same text gives the same tokens, lines and case notes either way.
std::string ScanAll() {
  std::string out;
  for (menu::Token t = menu::NextToken(); t.kind != menu::Tok::kEnd; t = menu::NextToken()) {
    // (A keyword read from tokens made ahead is named by its index alone.)
    const bool madeKeyword = t.kind == menu::Tok::kKeyword && menu::Scan().tokens != nullptr;
    out += std::to_string(static_cast<int>(t.kind)) + " [" +
           (madeKeyword ? std::string(menu::KeywordName(t.keyword)) : std::string(t.Text())) + "] " +
           std::to_string(t.keyword) + " " + std::to_string(t.integer) + " " + std::to_string(t.real) + " " +
           std::to_string(t.variable) + " line " + std::to_string(menu::Scan().menuLine) + "\n";
  }
  return out + menu::Scan().caseNote.value_or("");
}

TEST_F(MenuBuildTest, BuiltinLinesScanAsTheSameTextInAFile) {
  const std::vector<std::vector<std::string>> texts{
      {"App: % a comment", "  Word12 \"str\"\"q\" 12 3.5e2 .5 7e 1.", "", "% only a comment", "last"},
      {"\tName\r = 4 + -2 \"a\" \"b\"", "Bounds [0:10] <1.5:*> (*:2]", "x.y 1.e+3 2E-2"},
      {"unclosed \"ab\"\" rest", "\"ab\"cd", "next \"say \"\"hi\"\"\" menubar MenuBar  "},
      {"A:", "  #include \"fixture_inc.mnu\"", "after # stray", "#INCLUDE \"fixture_inc.mnu\" tail"},
      {"%", "", "   ", "W"},
      // Words, numbers and strings at the ends of lines and next to other
      // tokens, keywords in another case, words longer than any keyword.
      {"B: pushbutton PushButton PushButton12", "VeryLongWordOfTwentyOne HLB hlb Hlb",
       "123456789012345678901234 12abc 7E5 007 12", "\"x\"\"\"", "\"end\"", "Text\"a\"12{}(),=+-Label", "\"q\"\"",
       "\"\"\"\" tail"},
      // A string of 128 characters or more (its length two bytes in the made
      // tokens) and tokens after seven lines and more.
      {"C: \"" + std::string(150, 's') + "\" \"" + std::string(127, 't') + "\"", "", "", "", "", "", "", "",
       "Word \"after\" {", "", "", "", "", "", "", "", "", "} 12"}};
  for (const auto& lines : texts) {
    std::vector<const char*> builtin;
    std::string file;
    for (const std::string& l : lines) {
      builtin.push_back(l.c_str());
      file += l + "\n";
    }
    builtin.push_back(nullptr);
    menu::ResetScan();
    menu::InitLayoutVariables(8.0, 16.0, 0.6, 4.0);
    menu::Scan().builtin = builtin.data();
    ::testing::internal::CaptureStdout();
    const std::string fromLines = ScanAll();
    const std::string printedFromLines = ::testing::internal::GetCapturedStdout();
    menu::ResetScan();
    menu::InitLayoutVariables(8.0, 16.0, 0.6, 4.0);
    WriteFile(BuildPath("scan.mnu"), file);
    menu::OpenMenuFile(BuildPath("scan.mnu"));
    const std::string fromFile = ScanAll();
    menu::ResetScan();
    EXPECT_EQ(fromLines, fromFile) << lines.front();
    // The tokens made ahead from the lines read back as the lines scan,
    // the characters passed over printed at the same places.
    const std::vector<unsigned char> made = menu::MakeBuiltinTokens(builtin.data());
    menu::InitLayoutVariables(8.0, 16.0, 0.6, 4.0);
    menu::Scan().builtin = builtin.data();
    menu::Scan().tokens = made.data();
    ::testing::internal::CaptureStdout();
    const std::string fromTokens = ScanAll();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), printedFromLines) << lines.front();
    menu::ResetScan();
    EXPECT_EQ(fromTokens, fromLines) << lines.front();
    EXPECT_NE(fromLines.find("line " + std::to_string(lines.size())), std::string::npos) << lines.front();
  }
}

// Every keyword of the table, written as it stands, scans as that keyword;
// a word that differs from one in a single letter, in its length or in case
// scans as a name, whether it comes from a built-in line or from a file.
TEST_F(MenuBuildTest, WordsAreKeywordsExactlyAsTheTableWritesThem) {
  std::vector<std::pair<std::string, int>> words;
  for (int k = 0; k < menu::kKeywordCount; ++k) {
    const std::string keyword = menu::kKeywords[k];
    words.emplace_back(keyword, k);
    std::string last = keyword;
    last.back() = last.back() == 'z' ? 'y' : 'z';
    std::string middle = keyword;
    middle[middle.size() / 2] = middle[middle.size() / 2] == 'q' ? 'r' : 'q';
    std::string lower = keyword;
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    for (const std::string& miss : {last, middle, lower, keyword + "s", keyword.substr(0, keyword.size() - 1),
                                    "X" + keyword.substr(1), keyword + keyword}) {
      if (menu::KeywordIndex(miss.c_str()) < 0) words.emplace_back(miss, -1);
    }
  }
  std::string line;
  for (const auto& [word, keyword] : words) line += word + " ";
  const std::vector<const char*> builtin{line.c_str(), nullptr};
  for (const bool fromFile : {false, true}) {
    menu::ResetScan();
    if (fromFile) {
      WriteFile(BuildPath("words.mnu"), line + "\n");
      menu::OpenMenuFile(BuildPath("words.mnu"));
    } else {
      menu::Scan().builtin = builtin.data();
    }
    for (const auto& [word, keyword] : words) {
      const menu::Token t = menu::NextToken();
      EXPECT_EQ(t.text, word) << fromFile;
      EXPECT_EQ(t.kind, keyword >= 0 ? menu::Tok::kKeyword : menu::Tok::kName) << word << " " << fromFile;
      EXPECT_EQ(t.keyword, keyword) << word << " " << fromFile;
    }
    EXPECT_EQ(menu::NextToken().kind, menu::Tok::kEnd);
  }
  menu::ResetScan();
  menu::Scan().builtin = nullptr;
}

// The same holds for a whole description: the fixture as built-in lines
// gives the tree the file gives.
TEST_F(MenuBuildTest, FixtureAsBuiltinLinesGivesTheFileTree) {
  std::istringstream in(ReadFile(DataPath("fixture.mnu")));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<const char*> builtin;
  for (const std::string& l : lines) builtin.push_back(l.c_str());
  builtin.push_back(nullptr);
  WxSetBuiltinMenuText(builtin.data());
  WxMenuItem* bar = WxMenuParse(main_);
  WxSetBuiltinMenuText(nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(WxMenuTreeDump(root_), ReadFile(DataPath("fixture_tree.txt")));
}

// Lines as a test writes them for a built-in text, ended by a null.
struct BuiltinLines {
  explicit BuiltinLines(std::vector<std::string> text) : lines(std::move(text)) {
    for (const std::string& l : lines) pointers.push_back(l.c_str());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> lines;
  std::vector<const char*> pointers;
};

// The fixture's tokens made ahead give its tree too: they stop at its
// include, after which the text is read (and the included file with it).
TEST_F(MenuBuildTest, FixtureTokensMadeAheadGiveTheFileTree) {
  std::istringstream in(ReadFile(DataPath("fixture.mnu")));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const BuiltinLines text(lines);
  const std::vector<unsigned char> made = menu::MakeBuiltinTokens(text.pointers.data());
  WxSetBuiltinMenuText(text.pointers.data());
  WxSetBuiltinMenuTokens(made.data(), made.size());
  WxMenuItem* bar = WxMenuParse(main_);
  WxSetBuiltinMenuText(nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(WxMenuTreeDump(root_), ReadFile(DataPath("fixture_tree.txt")));
}

// A fault of a built-in text is reported at start with its line whether the
// text or its tokens made ahead are read: the faults of the scanner (where
// the tokens stop and the text is read from the token before), of the parser
// and of the builder.
TEST_F(MenuBuildTest, BuiltinTextFaultsAreReportedTheSameFromItsTokens) {
  const std::string longWord(205, 'w');
#if defined(_WIN32)
  // The message box's title goes to the window layer there, not to the
  // error stream.
  const std::string boxTitle;
#else
  const std::string boxTitle = "Error in menu file\\s*";
#endif
  struct Case {
    std::vector<std::string> lines;
    std::string pattern;
  };
  const std::vector<Case> cases{
      {{"App:", "MenuBar", "{", "  MenuButton \"A\"", "  }", "}"}, "syntax error\\s*Error near line 6 in menu"},
      {{"App:", "MenuBar", "{", "  MenuButton \"A\" Tip " + longWord, "}"},
       "Token too long \\(more than 199 characters\\)\\s*Error near line 4 in menu"},
      {{"App:", "MenuBar", "{", "", "  MenuButton \"\"", "}"}, "SCAN:Character constant cannot be empty.Line 5"},
      {{"App:", "MenuBar", "{", "  #include \"missing.mnu\"", "}"},
       "Cannot open menu file: missing.mnu\\s*Error near line 4 in menu"},
      {{"App:", "MenuBar", "{", "  PullDownMenu \"P\"", "  {", "    ToggleButton \"T\"", "  }", "}"},
       "ToggleButton cannot be a child of: PullDown"},
      {{"App:", "MenuBar", "{", "  PullDownMenu \"P\" {", "    PushButton \"B\" List \"NoSuchList\"", "  }", "}"},
       "There is no List with Ident: NoSuchList\\s*Error in the argument for the List attribute in PushButton "
       "declaration\\s*" +
           boxTitle + "Error near line 6 in menu"},
  };
  for (const Case& c : cases) {
    const BuiltinLines text(c.lines);
    const std::vector<unsigned char> made = menu::MakeBuiltinTokens(text.pointers.data());
    for (const bool tokens : {false, true}) {
      WxSetBuiltinMenuText(text.pointers.data());
      if (tokens) WxSetBuiltinMenuTokens(made.data(), made.size());
      EXPECT_EXIT(WxMenuParse(main_), ::testing::ExitedWithCode(1), c.pattern) << c.lines[3] << " " << tokens;
    }
  }
  WxSetBuiltinMenuText(nullptr);
}

}  // namespace
}  // namespace korvel
