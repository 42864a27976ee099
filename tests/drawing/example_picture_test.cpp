// The bundled example's 360 shells, read through the record layer from its
// results file, drawn as a hidden-surface display in grey shades to a
// PostScript plot file, and the page rendered with Ghostscript: a shaded
// panel with its webs standing on the plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/text/chars.h"
#include "graphics/drivers/install.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "drawing/elements.h"
#include "drawing/hidden.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/qb/store_fixture.h"
#include "tests/drawing/module_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::drawingtest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// The Ghostscript that renders the page, or none: then the picture is
// checked up to its plot file and the render is skipped.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

constexpr int kShells = 360;

// One shell of the file: its node numbers and corner coordinates.
struct Shell {
  int32_t type = 0;
  std::array<int32_t, 4> nodes{};
  std::array<float, 12> xyz{};
};

// Reads element E and its nodes' coordinates through the record layer.
bool ReadShell(int32_t e, Shell& s) {
  std::vector<float> rec(64, 0.0f);
  std::int32_t nwg = 0, ierr = 0;
  GRES73("GELMNT1", nwg, std::array<std::int32_t, 1>{e}, 1, rec, 64, ierr);
  if (ierr != 0 || nwg < 9) return false;
  s.type = static_cast<int32_t>(std::lround(rec[3]));
  for (std::size_t k = 0; k < 4; ++k) {
    s.nodes[k] = static_cast<int32_t>(std::lround(rec[5 + k]));
    std::vector<float> c(8, 0.0f);
    GRES73("GCOORD", nwg, std::array<std::int32_t, 1>{s.nodes[k]}, 1, c, 8, ierr);
    if (ierr != 0 || nwg < 5) return false;
    for (std::size_t a = 0; a < 3; ++a) s.xyz[3 * k + a] = c[2 + a];
  }
  return true;
}

class ExamplePicture : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    Bring(true);
    file_.Boot(RunFolderText() + "example.prt");
    Chars<20> status("READ");
    OPEN73(1, "", std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKB", "", status.span());
    ASSERT_EQ(status.trimmed(), "RESULTS");
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0);
    drawing::ResetDrawingState();
    GrInstallDrivers();
    Messages().clear();
    Hooks().messageSink = &Record;
  }
  void TearDown() override {
    ResetHooksState();
    drawing::ResetDrawingState();
    file_.Close();
    qbtest::StoreTest::TearDown();
  }
  OpenResultsFile file_;
  WorkInRunFolder here_;
};

TEST_F(ExamplePicture, TheShellsOfTheExampleRenderAsAShadedPanel) {
  std::vector<Shell> shells(kShells);
  std::array<float, 6> box{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
  for (int32_t e = 1; e <= kShells; ++e) {
    Shell& s = shells[static_cast<std::size_t>(e - 1)];
    ASSERT_TRUE(ReadShell(e, s)) << "element " << e;
    ASSERT_EQ(s.type, kThinShellQuad4) << e;
    for (std::size_t k = 0; k < 4; ++k)
      for (std::size_t a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], s.xyz[3 * k + a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], s.xyz[3 * k + a]);
      }
  }
  EXPECT_NEAR(box[1] - box[0], 4.0f, 1e-4) << "the panel is 4 m long";

  int32_t status = 0;
  SKINIT("KORVEL", "1.0", "YTX VANTO PROG VERS DATE", 18, status);
  ASSERT_EQ(status, 0);
  std::filesystem::create_directories("plots");
  HBCHIC("DISP DESTINA", 2);
  HBCHIC("PLOT DEVICE ", 90);
  HBCHIC("PLOT COLOUR ", 1);
  HBCHTC("FIL PLO PRFX", "plots/");
  HBCHTC("FIL PLO NAME", "PANEL");
  SKGSET(status);
  ASSERT_EQ(SKWGDV(), 90);
  SKNDIS("3D", "Model", status);
  ASSERT_EQ(status, 0);
  // The panel's box, a little wider on every side; the webs stand 0.3 m.
  const std::array<float, 6> window{box[0] - 0.2f, box[1] + 0.2f, box[2] - 0.2f,
                                    box[3] + 0.2f, box[4] - 0.2f, box[5] + 0.2f};
  SKSWIN("3D", "Model", window, status);
  ASSERT_EQ(status, 0);
  SKBDRW(status);
  ASSERT_EQ(status, 0);
  SKBDIS("3D", "Model", status);
  ASSERT_EQ(status, 0);
  SKBHID("ON", 1.0f, status);
  ASSERT_EQ(status, 0);
  for (int32_t e = 1; e <= kShells; ++e) {
    Shell& s = shells[static_cast<std::size_t>(e - 1)];
    // Without node identifiers: nothing is picked here, so each shell is a
    // face and its outline.
    SKDELE(e, 0, {}, s.xyz, s.type, status);
    ASSERT_EQ(status, 0) << e;
  }
  Messages().clear();
  SKEHID();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0].lines, (std::vector<std::string>{"Hidden display created using    720 polygons"}))
      << "a face and its outline per shell";
  SKEDIS(status);
  SKEDRW(status);
  ASSERT_EQ(status, 0);
  SKOFIL("C", status);
  ASSERT_EQ(status, 0);

  const std::string ps = "plots/PANEL.PS";
  ASSERT_TRUE(std::filesystem::exists(ps));
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string gs = "\"" + std::string(kGhostscript) + "\" -q -dSAFER -dBATCH -dNOPAUSE ";
  ASSERT_EQ(std::system((gs + "-sDEVICE=png16m -r60 -sOutputFile=panel.png " + ps + " > gs.log 2>&1").c_str()), 0)
      << ReadAll("gs.log");
  ASSERT_EQ(std::system((gs + "-sDEVICE=ppmraw -r36 -sOutputFile=panel.ppm " + ps + " > gs.log 2>&1").c_str()), 0)
      << ReadAll("gs.log");
  // The shades on the page: the plate and the webs, lit from one side,
  // take several greys of their own (neither white nor black), and cover
  // much of the picture.
  std::ifstream in("panel.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  // The header's four fields, with Ghostscript's comment line among them.
  auto field = [&in]() {
    std::string token;
    while (in >> token) {
      if (token[0] != '#') return token;
      std::getline(in, token);
    }
    return std::string();
  };
  magic = field();
  width = std::atoi(field().c_str());
  height = std::atoi(field().c_str());
  maximum = std::atoi(field().c_str());
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(maximum, 255);
  ASSERT_TRUE(width > 0 && height > 0 && width < 2000 && height < 2000);
  std::vector<unsigned char> rgb(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  ASSERT_TRUE(in);
  std::set<int> greys;
  std::size_t shaded = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    if (r == g && g == b && r > 20 && r < 235) {
      greys.insert(r);
      ++shaded;
    }
  }
  EXPECT_GE(greys.size(), 3u) << "the plate and the two sides of the webs in different greys";
  EXPECT_GT(shaded, rgb.size() / 3 / 20) << "the shaded panel covers a good part of the page";
}

#endif

}  // namespace
}  // namespace korvel::drawingtest
