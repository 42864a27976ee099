#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/ui/ui_test_env.h"
#include "ui/menu.h"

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

}  // namespace
}  // namespace korvel
