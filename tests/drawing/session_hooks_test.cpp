// The drawing module in the session: started with the model, and its plot
// file closed at File > Exit and in the fatal wind-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "session/drawing_hooks.h"
#include "session/kvsession.h"
#include "drawing/install.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::drawingtest {
namespace {

class SessionHooks : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
    SkInstallSessionHooks();
  }
  void TearDown() override {
    KvDrawing() = {};
    std::filesystem::current_path(saved_);
    DrawingModuleTest::TearDown();
  }
  // Starts the module as the session does and opens a PostScript plot file.
  static void StartWithPlotFile(const std::string& name) {
    ASSERT_EQ(KvDrawing().start("KORVEL", "1.0", 18), 0);
    EXPECT_EQ(drawing::State().plotUnit, 18);
    int32_t status = 0;
    SKSDEV(90, status);
    drawing::State().fileName = name;
    SKOFIL("O", status);
    ASSERT_EQ(status, 0);
    Messages().clear();
  }
  std::filesystem::path saved_;
};

TEST_F(SessionHooks, ExitClosesThePlotFileAndARunWithoutTheModuleSaysNothing) {
  KvDrawing().exit();
  EXPECT_TRUE(Messages().empty()) << "not started: nothing to close, no programming error";
  StartWithPlotFile("EXITRUN");
  KvDrawing().exit();
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Closed plot file: EXITRUN.PS"});
}

TEST_F(SessionHooks, AnIllegalPlotUnitFailsTheStart) {
  EXPECT_EQ(KvDrawing().start("KORVEL", "1.0", 0), -1);
  EXPECT_EQ(SKWINF(0), -1);
}

TEST_F(SessionHooks, TheFatalWindupClosesThePlotFile) {
  StartWithPlotFile("WINDRUN");
  KvWindup();
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Closed plot file: WINDRUN.PS"});
  EXPECT_TRUE(drawing::State().plotFile.name.empty());
}

}  // namespace
}  // namespace korvel::drawingtest
