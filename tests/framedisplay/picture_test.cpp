// A displaced pipe member plotted to PostScript and rendered by
// Ghostscript: the undisplaced tubes, then the same member swept along its
// deformed course (a cantilever bent down by its load case) in the
// displaced colours, its end segments in theirs.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framedisplay/memberdraw.h"
#include "qb/src/store.h"
#include "tests/framedisplay/framedisplay_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::framedisplaytest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

// Elements 1 to 3 (node k to node k + 1) of a cantilever 6 long along x;
// result case 1 bends it down, each node further and turned more about y.
ResultsFileSpec Cantilever() {
  ResultsFileSpec spec;
  spec.groups = {
      {"GELMNT1", 31, {{101, 1, 15, 0, 1, 2}, {102, 2, 15, 0, 2, 3}, {103, 3, 15, 0, 3, 4}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}}},
      {"RDNODRES", 21, {{1, 6, 1, 2, 3, 4, 5, 6}}},
      {"RVNODDIS",
       22,
       {{1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 1, 0, 0, 0, -0.3f, 0, 0.28f, 0},
        {1, 3, 1, 0, 0, 0, -1.0f, 0, 0.42f, 0},
        {1, 4, 1, 0, 0, 0, -1.9f, 0, 0.47f, 0}}},
  };
  return spec;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The pixels of a binary PPM image.
std::vector<Rgb> ReadPpm(const std::string& name, int& width, int& height) {
  std::ifstream in(name, std::ios::binary);
  auto field = [&in]() {
    std::string token;
    while (in >> token) {
      if (token[0] != '#') return token;
      std::string rest;
      std::getline(in, rest);
    }
    return std::string();
  };
  const std::string magic = field();
  width = std::atoi(field().c_str());
  height = std::atoi(field().c_str());
  const int maximum = std::atoi(field().c_str());
  in.get();
  std::vector<Rgb> pixels;
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0 || width > 5000 || height > 5000) return pixels;
  std::vector<unsigned char> bytes(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return pixels;
}

class MemberPicture : public FrameDisplayTest {
 protected:
  void SetUp() override {
    ModelSetUp();
    if (HasFatalFailure()) return;
    frametest::SelectDirectory(1);
    lc_ = AddResultCase("     LC1", 1, 1, 1, 0);
    frametest::SelectDirectory(2);
    Open(Cantilever());
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    std::filesystem::create_directories("plots");
    HBCHIC("DISP DESTINA", 2);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHIC("PLOT COLOUR ", 1);
    HBCHTC("FIL PLO PRFX", "plots/");
    HBCHTC("FIL PLO NAME", "PIPE");
    SKGSET(status);
    ASSERT_EQ(SKWGDV(), 90);
  }
  int lc_ = 0;
  WorkInRunFolder here_;
};

TEST_F(MemberPicture, ADisplacedPipeMemberIsSweptAlongItsBentCourse) {
  const int j1 = Joint("J1", 0, 0, 0), j2 = Joint("J2", 6, 0, 0);
  AddSection("PIPE1", "GPIPE", {0, 0.5f});
  // Its last length is 0: only the first segment is an end segment.
  const int m = AddBeam(Beam("P1", {j1, j2}, {1, 2, 3, 3}, {2, 2, 2, 0}, {"PIPE1", "PIPE1", "PIPE1", "PIPE1"}));
  int32_t status = 0;
  SKNDIS("3D", "YCDISP", status);
  SKSWIN("3D", "YCDISP", std::array<float, 6>{-0.5f, 6.5f, -2.5f, 2.5f, -2.5f, 1.5f}, status);
  ASSERT_EQ(status, 0);
  SKBDRW(status);
  ASSERT_EQ(status, 0);
  SKBDIS("3D", "YCDISP", status);
  ASSERT_EQ(status, 0);
  SKSPOS(2, std::array<float, 3>{0.3f, -1.0f, 0.2f});
  const std::array<int32_t, 3> none3{};
  const std::array<int32_t, 5> none5{};
  const std::array<std::string_view, 3> texts{"", "", ""};
  const std::array<std::string_view, 5> colours{"GREEN", "ORANGE", "YELLOW", "RED", "BLUE"};
  const std::array<float, 2> scale{1.0f, 0.0f};
  const std::array<float, 302> values{};
  int irsmod = 0, istat = 9;
  for (int mode : {0, 3}) {
    const std::array<int, 2> display{mode, lc_};
    DSPMEM(m, 2, none3, none5, none3, texts, colours, display, scale, 1.0f, irsmod, 0, {}, values, 0, 0.0f, istat);
    EXPECT_EQ(istat, 0) << mode;
  }
  SKEDIS(status);
  SKEDRW(status);
  EXPECT_EQ(status, 0);
  SKOFIL("C", status);
  const std::string name = "plots/PIPE.PS";
  ASSERT_TRUE(std::filesystem::exists(name));
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string gs = "\"" + std::string(kGhostscript) + "\" -q -dSAFER -dBATCH -dNOPAUSE ";
  ASSERT_EQ(std::system((gs + "-sDEVICE=png16m -r60 -sOutputFile=pipe.png " + name + " > gs.log 2>&1").c_str()), 0)
      << ReadAll("gs.log");
  ASSERT_EQ(std::system((gs + "-sDEVICE=ppmraw -r36 -sOutputFile=pipe.ppm " + name + " > gs.log 2>&1").c_str()), 0);
  int width = 0, height = 0;
  const std::vector<Rgb> pixels = ReadPpm("pipe.ppm", width, height);
  ASSERT_FALSE(pixels.empty());
  // The undisplaced tube in green, its first segment yellow; the displaced
  // one in orange, its first segment red: each colour covers a part of the
  // page.
  auto count = [&](auto near) {
    int n = 0;
    for (const Rgb& p : pixels) n += near(p) ? 1 : 0;
    return n;
  };
  const int green = count([](const Rgb& p) { return p.g > 150 && p.r < 100 && p.b < 100; });
  const int red = count([](const Rgb& p) { return p.r > 150 && p.g < 80 && p.b < 80; });
  const int orange = count([](const Rgb& p) { return p.r > 150 && p.g > 60 && p.g < 200 && p.b < 80; });
  // Yellow in its darker paper shade.
  const int yellow = count([](const Rgb& p) { return p.r > 120 && p.g > 120 && p.b < 60 && std::abs(p.r - p.g) < 30; });
  EXPECT_GT(green, 100) << "the undisplaced member";
  EXPECT_GT(yellow, 30) << "the undisplaced end segment";
  EXPECT_GT(orange, 100) << "the displaced member";
  EXPECT_GT(red, 30) << "the displaced end segment";
}

}  // namespace
}  // namespace korvel::framedisplaytest
