// A drawing session on the PostScript device with the plot file named by
// the plot settings: the file is complete once the plot file is closed, and
// Ghostscript renders the page with the display, the frame, the label band
// and the logo.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/utility/dates.h"
#include "graphics/drivers/install.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/poly.h"
#include "qb/src/store.h"
#include "session/drawing_hooks.h"
#include "session/kvsession.h"
#include "sketra/src/install.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"
#include "tests/qb/store_fixture.h"
#include "tests/sketra/sketra_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::sketratest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

platform::LocalDateTime FixedClock() { return {2026, 3, 5, 14, 7, 9}; }

class PostScriptSession : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    Bring(true);
    sketra::ResetSketraState();
    GrInstallDrivers();
    SetLocalClock(&FixedClock);
    Messages().clear();
    Hooks().messageSink = &Record;
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "YTX VANTO PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    // The plot settings: plots go to the PostScript device, in colour, into
    // a file named by the plot-file prefix and name.
    std::filesystem::create_directories("plots");
    HBCHIC("DISP DESTINA", 2);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHIC("PLOT COLOUR ", 1);
    HBCHTC("FIL PLO PRFX", "plots/");
    HBCHTC("FIL PLO NAME", "HULL");
    HBCHTC("COMPANY NAME", "NORTH YARD");
    SKGSET(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(SKWGDV(), 90);
    SKNDIS("2D", "Section", status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    KvDrawing() = {};
    SetLocalClock(nullptr);
    ResetHooksState();
    sketra::ResetSketraState();
    qbtest::StoreTest::TearDown();
  }
  // One session: a red triangle and a blue square in the 2D display.
  static void DrawSession() {
    int32_t status = 0;
    SKBDRW(status);
    ASSERT_EQ(status, 0);
    SKBDIS("2D", "Section", status);
    ASSERT_EQ(status, 0);
    COTIND(2);
    POLY3(std::array<float, 3>{-0.6f, 0.2f, -0.2f}, std::array<float, 3>{-0.5f, -0.5f, 0.3f},
          std::array<float, 3>{0, 0, 0}, 3, 1);
    COTIND(4);
    POLY3(std::array<float, 4>{0.2f, 0.6f, 0.6f, 0.2f}, std::array<float, 4>{0.1f, 0.1f, 0.5f, 0.5f},
          std::array<float, 4>{0, 0, 0, 0}, 4, 1);
    SKEDIS(status);
    SKEDRW(status);
    ASSERT_EQ(status, 0);
  }
  static bool Complete(const std::string& text) {
    return text.rfind("%!PS", 0) == 0 && text.find("%%Trailer") != std::string::npos;
  }
  WorkInRunFolder here_;
};

TEST_F(PostScriptSession, ThePlotFileIsCompleteAtCloseAndRendersWithFrameLabelBandAndLogo) {
  DrawSession();
  const std::string name = "plots/HULL.PS";
  ASSERT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(Complete(ReadAll(name))) << "the file is open until it is closed";
  int32_t status = 0;
  SKOFIL("C", status);
  EXPECT_EQ(status, 0);
  const std::string text = ReadAll(name);
  ASSERT_TRUE(Complete(text));
  EXPECT_NE(text.find("showpage"), std::string::npos);
  // The texts are drawn as strokes (the default character mode), so only
  // the picture shows them; the command-file session reads them back.
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string command = "\"" + std::string(kGhostscript) +
                              "\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 -sOutputFile=hull.png " + name +
                              " > gs.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll("gs.log");
  EXPECT_GT(std::filesystem::file_size("hull.png"), 1000u);
  if (const char* keep = std::getenv("KORVEL_KEEP_PICTURES"); keep != nullptr && *keep != '\0') {
    std::filesystem::copy_file(name, std::filesystem::path(keep) / "HULL.PS",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file("hull.png", std::filesystem::path(keep) / "hull.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(PostScriptSession, ExitAndTheFatalWindupCompleteThePlotFile) {
  SkInstallSessionHooks();
  // Exit after a finished session; the wind-up in the middle of a display.
  DrawSession();
  KvDrawing().exit();
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS")));
  std::filesystem::remove("plots/HULL.PS.bak");
  int32_t status = 0;
  SKBDRW(status);
  ASSERT_EQ(status, 0);
  SKBDIS("2D", "Section", status);
  COTIND(2);
  POLY3(std::array<float, 3>{-0.6f, 0.2f, -0.2f}, std::array<float, 3>{-0.5f, -0.5f, 0.3f},
        std::array<float, 3>{0, 0, 0}, 3, 1);
  KvWindup();
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS")));
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS.bak"))) << "the first session's file is kept";
  EXPECT_TRUE(sketra::State().plotFile.name.empty());
}

}  // namespace
}  // namespace korvel::sketratest
