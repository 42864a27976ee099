// A model of the response statistics with the drawing module set up to
// draw the module's graph displays ("KELMARIN GRAPH" and "PHASE") into a
// PostScript plot file of the test's folder, and the curves of the graph
// store read back after a display routine has drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/chars.h"
#include "graphics/drivers/install.h"
#include "platform/files.h"
#include "qb/src/store.h"
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rsdisplaytest {

struct Curve {
  std::string legend;
  std::vector<float> x, y, z;
};

class GraphDisplayTest : public rstest::RsTest {
 protected:
  std::string previous_;
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    drawing::ResetDrawingState();
    GrInstallDrivers();
    int32_t st = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 18, st);
    ASSERT_EQ(st, 0);
    // Drawn into a PostScript plot file of the test's folder (a relative
    // name: the plot file's name has room for 72 characters).
    previous_ = std::filesystem::current_path().string();
    ASSERT_TRUE(platform::ChangeDirectory(std::filesystem::path(Path("model.MOD")).parent_path().string()));
    HBCHIC("DISP DESTINA", 2);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHTC("FIL PLO PRFX", " ");
    HBCHTC("FIL PLO NAME", "LT");
    SKGSET(st);
    ASSERT_EQ(st, 0);
    SKNDIS("GRAPH", "KELMARIN GRAPH", st);
    ASSERT_EQ(st, 0);
    SKNDIS("GRAPH", "PHASE", st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    drawing::ResetDrawingState();
    if (!previous_.empty()) platform::ChangeDirectory(previous_);
    RsTest::TearDown();
  }
  // Draws with ROUTINE and returns the curves of the graph store.
  template <typename Routine>
  static std::vector<Curve> Draw(Routine routine, int& status) {
    int32_t st = 0;
    SKKCUR(-1);
    SKKDAT(-1);
    SKBDRW(st);
    EXPECT_EQ(st, 0);
    SKBDIS("GRAPH", "KELMARIN GRAPH", st);
    EXPECT_EQ(st, 0);
    rstest::IssuedMessages().clear();  // the plot file's opening
    routine(status);
    SKEDIS(st);
    SKEDRW(st);
    std::vector<Curve> curves;
    for (int32_t icur = 1;; ++icur) {
      int32_t cur = icur, s = 0;
      SKWSCU(cur, s);
      if (s != 0) break;
      Curve c;
      Chars<60> legend;
      SKOLEG("GET", legend.span());
      c.legend = legend.str();
      int32_t idx = 0, idy = 0, idz = 0;
      SKOARR("GET", "X", idx);
      SKOARR("GET", "Y", idy);
      SKOARR("GET", "Z", idz);
      for (const auto& [id, out] : {std::pair{idx, &c.x}, std::pair{idy, &c.y}, std::pair{idz, &c.z}}) {
        if (id < 1) continue;
        int32_t n = SKWLDV(id);
        out->resize(static_cast<std::size_t>(n));
        SKWGDA(id, 1, n, *out, s);
      }
      curves.push_back(c);
    }
    return curves;
  }
};

}  // namespace korvel::rsdisplaytest
