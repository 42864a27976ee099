// Picking: the identifiers spelt in named parts and read back from a hit
// path, the refusals, the pick picture's size and its halving when memory is
// short, and on the screen a scripted locator (under Windows the mouse's
// messages posted to the device window) that picks the nearer of two
// overlapping faces and whose two clicks zoom the display; the buffer's
// array, made without clearing its words, keeps those it held.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/transform.h"
#include "drawing/allocation.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/pick.h"
#include "tests/drawing/drawing_fixture.h"
#include "graphics/drivers/gw.h"
#include "graphics/drivers/winscreen.h"
#include "graphics/drivers/winscreen_core.h"
#include "graphics/drivers/gw_raster.h"
#include "drawing/state.h"
#include "platform/bigarray.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace korvel::drawingtest {
namespace {

using drawing::Allocation;
using drawing::Items;

TEST(PickIdentifiers, RoundTripThroughTheirNamedParts) {
  struct Case {
    int32_t p;
    std::vector<int32_t> names;
  };
  const int32_t b = 3999;
  for (const Case& c : {Case{5, {1, 6}}, Case{3999, {2, 1}}, Case{b * b + 7, {1, 1, 8}}, Case{1, {1, 2}},
                        Case{b * b - 1, {3999, 3999}}, Case{INT32_MAX, {}}}) {
    std::vector<int32_t> names = drawing::PickNames(c.p);
    if (c.p != INT32_MAX) {
      EXPECT_EQ(names, c.names) << c.p;
    }
    std::vector<int32_t> path{drawing::kPickPicture};
    path.insert(path.end(), names.begin(), names.end());
    EXPECT_EQ(drawing::PickIdentifier(path), c.p) << c.p;
  }
  // Another picture gives its first name; picture 0 or no names, nothing.
  EXPECT_EQ(drawing::PickIdentifier(std::vector<int32_t>{7, 42, 3}), 42);
  EXPECT_EQ(drawing::PickIdentifier(std::vector<int32_t>{0, 42}), 0);
  EXPECT_EQ(drawing::PickIdentifier(std::vector<int32_t>{101}), 0);
}

class Picking : public DrawingTest {
 protected:
  Picking() { storage_ = 4; }
  static void Square(int32_t id, float lo, float hi, float z, int32_t& status) {
    const std::array<float, 4> x{lo, hi, hi, lo}, y{lo, lo, hi, hi}, zz{z, z, z, z};
    SKDPOL(id, 0, {}, x, y, zz, 4, 1, status);
  }
  void PickOn() {
    int32_t status = 9;
    SKBPCK("ON", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(Items().pickState, 1);
  }
};

TEST_F(Picking, LargeIdentifiersComeBackWhole) {
  // Above 2^24 a single real word would round 123456789 to 123456792.
  PickOn();
  int32_t status = 0;
  for (const int32_t id : {123456789, INT32_MAX, 16777217, 5}) Square(id, 1, 2, 5, status);
  std::vector<int32_t> back;
  for (const drawing::Item& it : Stored()) back.push_back(it.pickId);
  EXPECT_EQ(back, (std::vector<int32_t>{123456789, INT32_MAX, 16777217, 5}));
}

TEST_F(Picking, ItCannotRunWithTheHiddenDisplayAndDoesNothingOnAPlotDevice) {
  Items().hiddenState = 1;
  int32_t status = 9;
  SKBPCK("ON", status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Joined(), "Interactive picking in the graphics display cannot be used when hidden display is enabled.");
  EXPECT_EQ(Messages()[0].kind, 2);
  EXPECT_EQ(Items().pickState, 0);
  Items().hiddenState = 0;
  drawing::State().plotMode = true;
  SKBPCK("ON", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().pickState, 0);
  SKEPCK();  // nothing to complete
  EXPECT_EQ(Items().pickState, 0);
}

TEST_F(Picking, ThePickPictureHoldsFiftyWordsAnItemAndAtLeastTwoThousand) {
  for (const auto& [items, words] : {std::pair{30, 2000}, {1000, 50000}}) {
    PickOn();
    int32_t status = 0;
    for (int32_t i = 0; i < items; ++i) Square(i + 1, 1, 2, 5, status);
    SKEPCK();
    EXPECT_EQ(drawing::PickBufferWords(), words) << items;
    EXPECT_EQ(Items().pickState, 0);
    EXPECT_EQ(Items().count, 0);
  }
  // The next switch-on frees the buffer (and takes it from the kernel).
  PickOn();
  EXPECT_EQ(drawing::PickBufferWords(), 0);
}

// An array made through TryAllocate without clearing its new words still
// keeps the words it held as it grows into new room and shrinks, and a
// refused size leaves it as it was.
bool RefuseAbove(Allocation, int64_t words) { return words > 1000; }
TEST(UnsetOnGrowth, AnArrayKeepsItsWordsThroughGrowthAndShrinking) {
  std::vector<int32_t, platform::UnclearedArrayAllocator<int32_t>> v;
  ASSERT_TRUE(drawing::TryAllocate(v, 3, Allocation::PickPicture));
  for (int32_t i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = 7 * i + 1;
  ASSERT_TRUE(drawing::TryAllocate(v, 900, Allocation::PickPicture));  // moved into new room
  ASSERT_EQ(v.size(), 900u);
  EXPECT_EQ((std::vector<int32_t>(v.begin(), v.begin() + 3)), (std::vector<int32_t>{1, 8, 15}));
  v.push_back(-4);
  EXPECT_EQ(v.back(), -4);
  ASSERT_TRUE(drawing::TryAllocate(v, 2, Allocation::PickPicture));
  EXPECT_EQ((std::vector<int32_t>(v.begin(), v.end())), (std::vector<int32_t>{1, 8}));
  drawing::SetAllocationRefusal(&RefuseAbove);
  EXPECT_FALSE(drawing::TryAllocate(v, 5000, Allocation::PickPicture));
  drawing::SetAllocationRefusal(nullptr);
  EXPECT_EQ((std::vector<int32_t>(v.begin(), v.end())), (std::vector<int32_t>{1, 8}));
  // Copies hold the same words.
  const std::vector<int32_t, platform::UnclearedArrayAllocator<int32_t>> copy = v;
  EXPECT_EQ((std::vector<int32_t>(copy.begin(), copy.end())), (std::vector<int32_t>{1, 8}));
}

std::vector<int64_t>& Asked() {
  static std::vector<int64_t> asked;
  return asked;
}
int64_t g_allowed = 0;
bool PictureAbove(Allocation where, int64_t words) {
  if (where != Allocation::PickPicture) return false;
  Asked().push_back(words);
  return words > g_allowed;
}
bool NoStore(Allocation where, int64_t) { return where == Allocation::Store; }
bool NoSort(Allocation where, int64_t) { return where == Allocation::Sort; }

TEST_F(Picking, ShortMemoryHalvesThePickPictureUntilItGivesUp) {
  struct Case {
    int64_t allowed;
    std::vector<int64_t> asked;
    int64_t words;
  };
  for (const Case& c : {Case{30000, {50000, 25000}, 25000}, Case{0, {50000, 25000, 12500}, 0}}) {
    Asked().clear();
    g_allowed = c.allowed;
    drawing::SetAllocationRefusal(&PictureAbove);
    PickOn();
    int32_t status = 0;
    for (int32_t i = 0; i < 1000; ++i) Square(i + 1, 1, 2, 5, status);
    Messages().clear();
    RecorderClear(slot_);
    SKEPCK();
    EXPECT_EQ(Asked(), c.asked) << c.allowed;
    EXPECT_EQ(drawing::PickBufferWords(), c.words);
    if (c.words == 0) {
      EXPECT_EQ(Joined(), "Cannot allocate enough memory. Pick in graphics window disabled.");
      EXPECT_FALSE(Commands().empty()) << "the items are still drawn";
    } else {
      EXPECT_TRUE(Messages().empty());
    }
    drawing::SetAllocationRefusal(nullptr);
  }
}

TEST_F(Picking, NoMemoryForTheStoreOrTheSortIsReported) {
  drawing::SetAllocationRefusal(&NoStore);
  int32_t status = 9;
  SKBPCK("ON", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Joined(), "Cannot allocate enough memory. Pick in graphics window disabled.");
  EXPECT_EQ(Messages().back().kind, 1);
  EXPECT_EQ(Items().pickState, 0);

  drawing::SetAllocationRefusal(&NoSort);
  PickOn();
  Square(1, 1, 2, 5, status);
  Messages().clear();
  SKEPCK();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines, (std::vector<std::string>{"Cannot allocate enough memory for sorting.",
                                                           "Picking may not select closest object."}));
  EXPECT_GT(drawing::PickBufferWords(), 0) << "the pick picture is still built, unsorted";
}

// On the screen device through the raster layer, the mouse scripted.
class ScreenPicking : public DrawingModuleTest {
 protected:
  // A session on the screen with display TYPE "Model" of window -1 to 1
  // being drawn (seen from above) and picking on.
  void Begin(std::string_view type) {
    int32_t available = 0;
    INQDRV(72, available);
    if (available != 1) GTEST_SKIP() << "no screen driver in this build";
#ifndef _WIN32
    GwRasterSetDisplay(1024, 768, 340, 24);
#endif
    Init();
    int32_t status = 0;
    SKNDIS(type, "Model", status);
    const std::array<float, 6> window{-1, 1, -1, 1, -1, 1};
    SKSWIN(type, "Model", window, status);
    ASSERT_EQ(status, 0);
    SKSDEV(72, status);
    SKBDRW(status);
#ifdef _WIN32
    if (status != 0) GTEST_SKIP() << "no screen window could be opened (no display)";
    ASSERT_NE(GwGetHwnd(1), 0) << "the screen's window 1 has no handle";
#endif
    ASSERT_EQ(status, 0);
    SKBDIS(type, "Model", status);
    ASSERT_EQ(status, 0);
    if (type == "3D") SKSPOS(2, std::array<float, 3>{0, 0, 1});
    SKBPCK("ON", status);
    ASSERT_EQ(status, 0);
  }
  static void Face(int32_t id, float xlo, float xhi, float z) {
    const std::array<float, 4> x{xlo, xhi, xhi, xlo}, y{-0.9f, -0.9f, 0.9f, 0.9f}, zz{z, z, z, z};
    int32_t status = 0;
    SKDPOL(id, 0, {}, x, y, zz, 4, 1, status);
  }
  // The identifier under the scripted mouse at REACH pixels right of the
  // window's centre (0 for none), with ENABLE.
  // (Under Windows the mouse's moves and clicks are posted to the device
  // window as the window system would send them.)
  static int32_t PickAt(int32_t reach, int32_t enable = 1, int32_t* found = nullptr) {
    const DrawWindow& w = ScreenState().windows[1];
    PointerTo(w.width1 / 2 + reach, w.height1 / 2);
    GwRasterPush({GwScriptEvent::Type::Move, 1, w.width1 / 2 + reach, w.height1 / 2});
    int32_t hit = 0, id = 0;
    SKGHIT(0, 0, enable, hit, id);
    if (found != nullptr) *found = hit;
    return hit == 1 ? id : 0;
  }
  static int32_t Reach() { return ScreenState().windows[1].height1 / 4; }
  // Under Windows the window system's own pointer goes to column X, row Y
  // of the device window as well: a window that comes up under the pointer
  // is told where it is, after the moves posted to it.
  static void PointerTo([[maybe_unused]] int32_t x, [[maybe_unused]] int32_t y) {
#ifdef _WIN32
    POINT p{x, y};
    ClientToScreen(reinterpret_cast<HWND>(GwGetHwnd(1)), &p);
    SetCursorPos(p.x, p.y);
#endif
  }
  // The locator's point of a click of the left button at column X, row Y
  // (rows downwards) of the device window.
  static std::array<float, 2> ClickAt(int32_t x, int32_t y) {
    PointerTo(x, y);
    GwRasterPush({GwScriptEvent::Type::Down, 1, x, y, 1});
    GwRasterPush({GwScriptEvent::Type::Up, 1, x, y, 1});
    std::array<float, 2> point{};
    int32_t status = 9;
    SKGPCK("None", point, status);
    EXPECT_EQ(status, 0);
    return point;
  }
  static void End() {
    int32_t status = 0;
    SKEDIS(status);
    SKEDRW(status);
    SKEXIT(status);
  }
};

// Two overlapping faces seen from above, the nearer covering the left half
// of the farther: a scripted mouse position over each part picks the face
// that lies on top there.
TEST_F(ScreenPicking, TheLocatorPicksTheNearerOfTwoOverlappingFaces) {
  Begin("3D");
  if (IsSkipped()) return;
  Face(22, -0.9f, 0.0f, 0.5f);   // near, left half, drawn first
  Face(11, -0.9f, 0.9f, -0.5f);  // far, the whole square, drawn last
  float wx = 0, wy = 0, zNear = 0, zFar = 0;
  USRWIN(0, 0, 0.5f, wx, wy, zNear);
  USRWIN(0, 0, -0.5f, wx, wy, zFar);
  ASSERT_GT(zNear, zFar) << "seen from above, z 0.5 is nearer";
  SKEPCK();
  EXPECT_EQ(PickAt(-Reach()), 22) << "over both: the nearer";
  EXPECT_EQ(PickAt(Reach()), 11) << "over the far face only";
  EXPECT_EQ(PickAt(Reach() * 3), 0) << "outside both";
  int32_t found = 9;
  EXPECT_EQ(PickAt(-Reach(), 0, &found), 0);
  EXPECT_EQ(found, 0) << "ENABLE 0 returns no hit";
  End();
}

// In a 2D display every item has the same key: the face drawn last is
// replayed first and is the one picked where two overlap.
TEST_F(ScreenPicking, InATwoDimensionalDisplayTheLastDrawnIsPicked) {
  Begin("2D");
  if (IsSkipped()) return;
  Face(7, -0.9f, 0.9f, 0);
  Face(8, -0.9f, 0.0f, 0);
  Face(9, -0.9f, 0.9f, 0);
  SKEPCK();
  EXPECT_EQ(PickAt(-Reach()), 9);
  EXPECT_EQ(PickAt(Reach()), 9);
  End();
}

// Zoom by the locator, as VIEW takes its points: two clicks in the device
// window give the corners of the rectangle, in device-window units, and
// zooming in on them brings the rectangle's centre to the viewport's centre
// with the display's window narrowed to the rectangle.
TEST_F(ScreenPicking, TwoClicksOfTheLocatorZoomTheDisplayOntoTheirRectangle) {
  Begin("2D");
  if (IsSkipped()) return;
  Face(7, -0.9f, 0.9f, 0);
  SKEPCK();
  int32_t status = 0;
  SKEDIS(status);
  // As VIEW asks for them: the display drawn, the session still open.
  const DrawWindow& w = ScreenState().windows[1];
  const float scale = w.scale;
  const std::array<float, 2> p1 = ClickAt(w.width1 / 4, w.height1 * 3 / 4);
  const std::array<float, 2> p2 = ClickAt(w.width1 / 2, w.height1 / 2);
  EXPECT_NEAR(p1[0], static_cast<float>(w.width1 / 4) / scale, 1e-4f);
  EXPECT_NEAR(p1[1], static_cast<float>(w.height1 - w.height1 * 3 / 4) / scale, 1e-4f);
  EXPECT_NEAR(p2[0], static_cast<float>(w.width1 / 2) / scale, 1e-4f);
  EXPECT_NEAR(p2[1], static_cast<float>(w.height1 - w.height1 / 2) / scale, 1e-4f);
  SKSDIS("2D", "Model", status);
  ASSERT_EQ(status, 0);
  int32_t code = 0, id = 0;
  SKWFND("2D", "Model", code, id, status);
  ASSERT_EQ(status, 0);
  const std::array<float, 6> before = drawing::DisplayOf(code, id).temp;
  // The viewport's centre, and the user point under the rectangle's centre.
  std::array<float, 3> centre{};
  WINNDC((before[0] + before[1]) / 2, (before[2] + before[3]) / 2, (before[4] + before[5]) / 2, centre[0], centre[1],
         centre[2]);
  std::array<float, 3> win{}, user{};
  NDCWIN((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, 0.5f, win[0], win[1], win[2]);
  WINUSR(1, win[0], win[1], win[2], user[0], user[1], user[2]);
  SKWZOM(1, p1, p2);
  const std::array<float, 6> after = drawing::DisplayOf(code, id).temp;
  EXPECT_LT(after[1] - after[0], (before[1] - before[0]) * 0.5f);
  EXPECT_GT(after[1] - after[0], (before[1] - before[0]) * 0.2f);
  std::array<float, 3> shown{}, ndc{};
  USRWIN(user[0], user[1], user[2], shown[0], shown[1], shown[2]);
  WINNDC(shown[0], shown[1], shown[2], ndc[0], ndc[1], ndc[2]);
  EXPECT_NEAR(ndc[0], centre[0], 1e-3f);
  EXPECT_NEAR(ndc[1], centre[1], 1e-3f);
  SKEDRW(status);
  SKEXIT(status);
}

}  // namespace
}  // namespace korvel::drawingtest
