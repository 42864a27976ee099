// Colour names, the built tables, object colours by name and the colour a
// drawing object is drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/vrax.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

// Each test starts from a freshly initialised module with one 3D display, "Model", selected as
// type 3, id 1, so every SKOCOL call works on that display. SKWCDF builds the colour table, SKOCOL
// turns a name into an index kept in the display, SKWGCO turns an object and index into the colour
// to draw with, and SKWCTB loads the table to the device. Tests read the results straight from the
// shared module state and the reported message lines. Index -1 stands for DEFAULT.
class Colours : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
    int32_t status = 0;
    SKNDIS("3D", "Model", status);
    drawing::State().selectedType = 3;
    drawing::State().selectedId = 1;
  }
  // Sets the line colour to NAME and reads it back.
  static std::string SetAndGet(const std::string& name) {
    Chars<20> c(std::string_view{name});
    SKOCOL("PUT", "LINE", 0, c);
    Chars<20> back;
    SKOCOL("GET", "LINE", 0, back);
    return back.str();
  }
  static int32_t LineIndex() { return drawing::DisplayOf(3, 1).colours[1]; }
};

TEST_F(Colours, NamesResolveByExactMatchOrUniqueAbbreviation) {
  struct Case {
    const char* name;
    int32_t index;
    const char* back;
  };
  // Case is ignored and a prefix may stop inside a word: "dark-r" gives entry 22. "D" also begins
  // the DARK- names, yet it resolves to DEFAULT, stored as -1.
  const std::vector<Case> cases = {
      {"RED", 2, "RED"},      {"red", 2, "RED"},      {"dark-r", 22, "DARK-RED"},      {"D", -1, "DEFAULT"},
      {"DEF", -1, "DEFAULT"}, {"WHITE", 33, "WHITE"}, {"BACKGROUND", 0, "BACKGROUND"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetAndGet(c.name), c.back) << c.name;
    EXPECT_EQ(LineIndex(), c.index) << c.name;
  }
  // RED puts a known index, 2, in place first, so the check after the refused "D-G" can tell an
  // untouched colour from a changed one.
  SetAndGet("RED");
  Messages().clear();
  SetAndGet("D-G");
  EXPECT_EQ(AllLines(), std::vector<std::string>{"SKOCOL called with illegal COLOUR: D-G"});
  EXPECT_EQ(LineIndex(), 2) << "a refused name changes nothing";
}

TEST_F(Colours, PolygonEdgesObjectsAndCurves) {
  Chars<20> c = "BLUE";
  // Edge number 0 sets all ten edges to BLUE (4). Number 3 then changes only the third, at array
  // position 2, to GREEN (3), and number 11 is out of range and leaves the array alone.
  SKOCOL("PUT", "POLYGON-EDGE", 0, c);
  c = "GREEN";
  SKOCOL("PUT", "POLYGON-EDGE", 3, c);
  SKOCOL("PUT", "POLYGON-EDGE", 11, c);
  const auto& edges = drawing::DisplayOf(3, 1).edgeColours;
  EXPECT_EQ(std::vector<int32_t>(edges.begin(), edges.end()), (std::vector<int32_t>{4, 4, 3, 4, 4, 4, 4, 4, 4, 4}));
  // The "X" shows that a refused GET blanks the caller's text instead of leaving it as it was.
  Chars<20> back = "X";
  SKOCOL("GET", "POLYGON-EDGE", 11, back);
  EXPECT_EQ(back.str(), "");
  EXPECT_EQ(AllLines().back(), "SKOCOL called with GET and illegal polygon edge number: 11");
  SKOCOL("GET", "Polygon-E", 3, back);
  EXPECT_EQ(back.str(), "GREEN");
  // Object names may be shortened and in mixed case, but the action may not: "get" is taken as a
  // set, and since back still holds GREEN the line colour becomes 3.
  SKOCOL("get", "LINE", 0, back);
  EXPECT_EQ(LineIndex(), 3) << "ACTION is exact: this was a set of GREEN";
  SKOCOL("PUT", "WALL", 0, c);
  EXPECT_EQ(AllLines().back(), "SKOCOL called with illegal OBJECT: WALL");
  Messages().clear();
  // Curves belong to graph displays, so with a 3D display selected the call is reported instead of
  // answered.
  SKOCOL("GET", "CURVE", 1, back);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Programming error using Sketra routine: SKOCOL",
                                                  "No graph display is selected"}));
  // SKWCIN binds the line colour to another object's colour, kept as that object's code (7 for
  // element edges). The reset by SKIDIS below undoes the binding and the edge colours, all back to
  // -1.
  SKWCIN("LINE", "ELEMENT-EDGE");
  EXPECT_EQ(drawing::DisplayOf(3, 1).colourSource[1], 7);
  SKWCIN("LINE", "WALL");
  EXPECT_EQ(AllLines().back(), "SKWCIN called with illegal high-level object: WALL");
  int32_t status = 0;
  SKIDIS("3D", "Model", status);
  EXPECT_EQ(drawing::DisplayOf(3, 1).colourSource[1], -1);
  EXPECT_EQ(drawing::DisplayOf(3, 1).edgeColours[2], -1);
}

TEST_F(Colours, GradedTablesFallFromLightToDark) {
  SKWCDF("Mono-Grey", 125, {}, {});
  // This is a reference to the live table, so the checks after each later SKWCDF see the new
  // contents.
  const drawing::ColourTable& t = drawing::State().colours;
  // Two entries precede the shades, so 125 shades fill 2 to 126 and the count is 127. The logo
  // colours sit just past the count, at 128 and 129.
  EXPECT_EQ(t.count, 127);
  EXPECT_NEAR(t.entries[2].lightness, 86.0f, 1e-3f);
  EXPECT_NEAR(t.entries[126].lightness, 14.0f, 1e-3f);
  for (int i = 3; i <= 126; ++i) EXPECT_LT(t.entries[i].lightness, t.entries[i - 1].lightness);
  EXPECT_EQ(t.logo1, 128);
  EXPECT_EQ(t.logo2, 129);
  EXPECT_EQ(SetAndGet("RED"), "RED") << "the default names stay matched to the shades";
  EXPECT_EQ(LineIndex(), 2);

  struct Case {
    const char* mode;
    float hue, saturation;
  };
  for (const Case& c : std::vector<Case>{
           {"Mono-Red", 120, 100}, {"Mono-Green", 240, 100}, {"Mono-Blue", 0, 100}, {"Mono-Other", 0, 0}}) {
    // Four shades plus the two leading entries make 6. An unlisted "Mono-" name is still accepted
    // and gives a grey, with saturation 0.
    SKWCDF(c.mode, 4, {}, {});
    EXPECT_EQ(t.count, 6) << c.mode;
    EXPECT_EQ(t.entries[3].hue, c.hue) << c.mode;
    EXPECT_EQ(t.entries[3].saturation, c.saturation) << c.mode;
  }
  // One shade has no range: it takes the middle lightness, not 0/0.
  SKWCDF("Mono-Grey", 1, {}, {});
  EXPECT_EQ(t.count, 3);
  // A NaN is tested for by itself; the expected value is the midpoint of the range, (86 + 14) / 2
  // = 50.
  EXPECT_FALSE(std::isnan(t.entries[2].lightness));
  EXPECT_EQ(t.entries[2].lightness, 50.0f);
  SKWCDF("Mono-Grey", 0, {}, {});
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.logo1, 3);
  EXPECT_EQ(t.logo2, 4);
}

TEST_F(Colours, GivenTablesAndUnknownModes) {
  const std::vector<std::string_view> names = {"Sea", "Sky"};
  // The values come in threes, one group per name, with lightness second: Sky, the second name,
  // lands at entry 3 with lightness 50.
  const std::vector<float> hls = {10, 20, 30, 40, 50, 60};
  SKWCDF("Specified", 2, names, hls);
  const drawing::ColourTable& t = drawing::State().colours;
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.entries[3].name, "Sky");
  EXPECT_EQ(t.entries[3].lightness, 50.0f);
  // The entry keeps its spelling "Sky", while the lookup ignores case and the name read back is in
  // capitals.
  EXPECT_EQ(SetAndGet("sky"), "SKY");
  EXPECT_EQ(t.logo1, 5);
  // An unknown mode leaves an empty table, which SKWCTB then reports as not initialized.
  SKWCDF("Nothing", 0, {}, {});
  EXPECT_EQ(t.count, 0);
  Messages().clear();
  SKWCTB();
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Programming error using Sketra routine: SKWCTB",
                                                  "The colour table has not been initialized"}));
}

// A name found once is found again at its place in a table defined after
// it, and not at all in a table without it.
TEST_F(Colours, ANameFollowsTheTableDefinedAfterItsLookup) {
  const std::vector<float> hls = {10, 20, 30, 40, 50, 60};
  const std::vector<std::string_view> first = {"Sea", "Sky"}, second = {"Sky", "Sea"}, neither = {"Sun", "Sand"};
  SKWCDF("Specified", 2, first, hls);
  EXPECT_EQ(drawing::ColourOfName("Sky"), 3);
  // The repeated lookup covers a name that has already been found. After the swap, index 3 would
  // be Sea, so a remembered position must not outlive its table.
  EXPECT_EQ(drawing::ColourOfName("Sky"), 3);
  SKWCDF("Specified", 2, second, hls);
  EXPECT_EQ(drawing::ColourOfName("Sky"), 2);
  SKWCDF("Specified", 2, neither, hls);
  EXPECT_EQ(drawing::ColourOfName("Sky"), -1);
}

TEST_F(Colours, TheColourToDrawWith) {
  struct Case {
    int32_t object, colour;
    bool colourMode;
    int32_t index;
  };
  // A colour of 0 or more is used as given in colour mode; without it 12 becomes 1 while 0 stays
  // 0. With -1 the object's code picks the default. The last object is the smallest int32_t,
  // written as a subtraction because 2147483648 does not fit an int.
  const std::vector<Case> cases = {
      {2, 12, true, 12},
      {2, 12, false, 1},
      {2, 0, false, 0},
      {2, 0, true, 0},
      {-14, -1, true, 7},
      {-1, -1, true, 7},
      {-13, -1, true, 13},
      {-6, -1, true, 2},
      {5, -1, true, 7},
      {6, -1, true, 5},
      {7, -1, true, 2},
      {8, -1, true, 1},
      {-2147483647 - 1, -1, true, 11},
  };
  for (const Case& c : cases) {
    drawing::State().colourMode = c.colourMode;
    EXPECT_EQ(SKWGCO(c.object, c.colour), c.index) << c.object << " " << c.colour;
  }
  drawing::State().colourMode = true;
  // None of the cases above may report anything, so the two lines checked below come from object 9
  // alone, which falls back to colour 1.
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SKWGCO(9, -1), 1);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Illegal use of SKWGCO: Trying to get a default colour for an unknown object",
                                      "number: 9"}));
}

TEST_F(Colours, LoadingTurnsTheHuesSoThatRedIsZero) {
  const int32_t slot = GraphicsSlotOf(90);
  // The recorder is installed in the slot before NITDEV opens the device, so SKWCTB has an open
  // device to load.
  RecorderInstall(slot);
  NITDEV(90);
  SKWCTB();
  const drawing::ColourTable& t = drawing::State().colours;
  // Hues in the table count from blue at 0, with red at 120; the device wants red at 0. Turning
  // back by 120 takes green from 240 to 120 and blue from 0 round to 240.
  EXPECT_EQ(t.deviceHue[2], 0.0f) << "RED";
  EXPECT_EQ(t.deviceHue[3], 120.0f) << "GREEN";
  EXPECT_EQ(t.deviceHue[4], 240.0f) << "BLUE";
  EXPECT_EQ(t.deviceHue[14], 240.0f) << "DARK-GREY";
  // Entry 22 is DARK-RED. Device lightness is a fraction of 1, whereas the table counts up to 100.
  EXPECT_FLOAT_EQ(t.deviceLightness[22], 0.25f);
  EXPECT_TRUE(Messages().empty()) << "loaded on an open device without a report";
}

}  // namespace
}  // namespace korvel::drawingtest
