// The member drawing on a small frame: tubes and section outlines in the
// colours of their segments, displaced lines piece by piece, result values
// merged and filtered, load-case labels, the refusals, and the display of
// selected members before it is established.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framedisplay/memberdisplay.h"
#include "framedisplay/memberdraw.h"
#include "qb/src/store.h"
#include "tests/framedisplay/framedisplay_fixture.h"

namespace korvel::framedisplaytest {
namespace {

using Names = std::vector<std::string>;

const std::array<std::string_view, 5> kColours = {"GREEN", "ORANGE", "YELLOW", "RED", "BLUE"};

class MemberDrawingTest : public FrameDisplayTest {
 protected:
  void SetUp() override {
    FrameDisplayTest::SetUp();
    if (HasFatalFailure()) return;
    j1_ = Joint("J1", 1, 5, 5);
    j2_ = Joint("J2", 7, 5, 5);
    AddSection("PIPE1", "GPIPE", {0, 0.4f});
    AddSection("BOX1", "GBOX", {0.4f, 0.05f, 0.05f, 0.05f, 0.3f});
    Record();
  }
  struct Call {
    int kind = 1;
    int mode = 0;
    int loadCase = -1;
    std::array<int32_t, 3> memberLabels{};
    std::array<int32_t, 5> joints{};
    std::array<int32_t, 3> loadCaseLabels{};
    std::array<std::string_view, 3> loadCases{"", "", ""};
    int irsmod = 0;
    std::vector<float> positions, values;
    float lower = 0, upper = 0;
  };
  // Draws MEMBER as C asks; the status, with IRSMOD as the call leaves it.
  static int Draw(int member, Call& c) {
    std::array<float, 302> values{};
    std::copy(c.values.begin(), c.values.end(), values.begin());
    values[300] = c.lower;
    values[301] = c.upper;
    const std::array<int, 2> mode{c.mode, c.loadCase};
    const std::array<float, 2> scale{1.0f, 0.0f};
    int istat = 9;
    DSPMEM(member, c.kind, c.memberLabels, c.joints, c.loadCaseLabels, c.loadCases, kColours, mode, scale, 0.0f,
           c.irsmod, static_cast<int>(c.positions.size()), c.positions, values, 0, 0.0f, istat);
    return istat;
  }
  static Names ColoursOf(std::string_view kind) {
    Names out;
    for (const Drawn& d : Calls(kind)) out.push_back(d.colour);
    return out;
  }
  int j1_ = 0, j2_ = 0;
};

// A segment is an end segment when the member's first (last) length
// exceeds 1e-5: its tube takes the end colour, the others the member's.
TEST_F(MemberDrawingTest, PipeSegmentsAtMarkedEndsTakeTheEndColour) {
  struct Case {
    std::vector<float> lengths;
    std::vector<std::string> sections;
    Names tubes, outlines;
  };
  const std::vector<Case> cases = {
      {{1, 1, 1, 0}, {"PIPE1", "PIPE1", "PIPE1", "PIPE1"}, {"YELLOW", "GREEN", "GREEN"}, {}},
      {{1, 1, 1}, {"PIPE1", "PIPE1", "PIPE1"}, {"YELLOW", "GREEN", "YELLOW"}, {}},
      {{0, 1, 1, 1}, {"PIPE1", "PIPE1", "PIPE1", "PIPE1"}, {"GREEN", "GREEN", "YELLOW"}, {}},
      // A box outline is in the member's colour, end segment or not.
      {{1, 1}, {"BOX1", "PIPE1"}, {"YELLOW"}, {"GREEN"}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> elements;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) elements.push_back(static_cast<int32_t>(i + 1));
    const int m = AddBeam(Beam("P", {j1_, j2_}, elements, c.lengths, c.sections));
    DrawnCalls().clear();
    Call call;
    call.kind = 2;
    EXPECT_EQ(Draw(m, call), 0);
    EXPECT_EQ(ColoursOf("tube"), c.tubes);
    EXPECT_EQ(ColoursOf("section"), c.outlines);
    EXPECT_TRUE(Calls("cone").empty()) << "no member has second sections";
  }
  // The segments follow each other along the member.
  const std::vector<Drawn> tubes = Calls("tube");
  ASSERT_EQ(tubes.size(), 1u);
  EXPECT_FLOAT_EQ(tubes[0].ends[0], 4.0f);
  EXPECT_FLOAT_EQ(tubes[0].ends[3], 7.0f);
}

// Total displacements draw 14 pieces for an element along the member and
// one for an element against it; rigid ones one piece each. No load case
// gives the status -4 and the lines at the undisplaced place.
TEST_F(MemberDrawingTest, DisplacedLinesHaveFourteenPiecesPerElementAlongTheMember) {
  const int m = AddBeam(Beam("D", {j1_, j2_}, {1, -2, 3}, {1, 1, 1}));
  struct Case {
    int mode;
    std::size_t lines, elements;
  };
  for (const Case& c : {Case{3, 29, 0}, Case{4, 29, 1}, Case{1, 3, 0}, Case{2, 3, 1}, Case{0, 0, 1}, Case{7, 0, 0}}) {
    DrawnCalls().clear();
    Call call;
    call.mode = c.mode;
    EXPECT_EQ(Draw(m, call), c.mode >= 1 && c.mode <= 4 ? -4 : 0) << c.mode;
    const std::vector<Drawn> lines = Calls("line");
    EXPECT_EQ(lines.size(), c.lines) << c.mode;
    EXPECT_EQ(Calls("element").size(), c.elements) << c.mode;
    for (const Drawn& l : lines) {
      EXPECT_EQ(l.colour, "ORANGE");
      EXPECT_FLOAT_EQ(l.ends[1], 5.0f);
    }
    if (c.mode == 3) {
      EXPECT_FLOAT_EQ(lines[13].ends[3], 3.0f) << "the first element ends a third along";
      EXPECT_FLOAT_EQ(lines[14].ends[0], 5.0f) << "the reversed element runs from its end";
      EXPECT_FLOAT_EQ(lines[14].ends[3], 3.0f);
    }
  }
  // Drawn by cross-sections in mode 2, only the displaced member is drawn.
  DrawnCalls().clear();
  Call call;
  call.kind = 2;
  call.mode = 2;
  Draw(m, call);
  EXPECT_TRUE(Calls("tube").empty());
  EXPECT_TRUE(Calls("element").empty());
}

// With the reverse switch (a mode above 3, reduced by 3 in place) two
// values closer than 0.05 merge into one text: the smaller, at the first
// position.
TEST_F(MemberDrawingTest, CloseValuesMergeAndTheModeIsReduced) {
  const int m = AddBeam(Beam("V", {j1_, j2_}, {1}, {6}));
  struct Case {
    int irsmod;
    std::string colour;
    int after;
    Names texts;
  };
  for (const Case& c : {Case{5, "GREEN", 2, {"2.0"}}, Case{2, "GREEN", 2, {"3.25"}}, Case{5, "ORANGE", 2, {}},
                        Case{4, "ORANGE", 1, {"2.0"}}}) {
    DrawnCalls().clear();
    Call call;
    call.irsmod = c.irsmod;
    call.positions = {0.5f, 0.52f};
    call.values = {3.25f, 2.0f};
    call.lower = 100.0f;
    call.upper = 200.0f;
    std::array<std::string_view, 5> colours = kColours;
    colours[0] = c.colour;
    if (c.irsmod == 4) call.lower = 1.0f;
    std::array<float, 302> values{};
    values[0] = 3.25f, values[1] = 2.0f, values[300] = call.lower, values[301] = call.upper;
    const std::array<int, 2> mode{0, -1};
    const std::array<float, 2> scale{1.0f, 0.0f};
    int istat = 9;
    DSPMEM(m, 1, call.memberLabels, call.joints, call.loadCaseLabels, call.loadCases, colours, mode, scale, 0.0f,
           call.irsmod, 2, call.positions, values, 0, 0.0f, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(call.irsmod, c.after) << c.irsmod;
    Names texts;
    for (const Drawn& t : Calls("text")) texts.push_back(t.text);
    EXPECT_EQ(texts, c.texts) << c.irsmod << " " << c.colour;
    for (const Drawn& t : Calls("text")) EXPECT_FLOAT_EQ(t.ends[0], 4.0f) << "at position 0.5";
  }
}

TEST(LoadCaseLabel, ANameIsSplitAtItsBracketsUnderSettingTwo) {
  struct Case {
    std::string text;
    int setting, count;
    Names lines;
  };
  for (const Case& c : {Case{"LC3(WAVE 90)", 2, 0, {"LC3", "WAVE 90"}}, Case{"LC3(WAVE 90)", 1, 0, {"LC3(WAVE 90)"}},
                        Case{"LC3(WAVE 90)  ", 2, 0, {"LC3", "WAVE 90"}}, Case{"(WAVE)", 2, 0, {"", "WAVE"}},
                        Case{"WAVE 90)", 2, 0, {"", "WAVE 90"}}, Case{"LC3(", 2, 0, {"LC3("}},
                        Case{"LC3(WAVE 90)", 2, 1, {"LC3(WAVE 90)"}}, Case{"    ", 2, 0, {"    "}}}) {
    EXPECT_EQ(YxLoadCaseLines(c.text, c.setting, c.count), c.lines) << c.text << " " << c.setting;
  }
}

// The plain member carries its label lines to its element: a split name
// makes two lines, a whole one one.
TEST_F(MemberDrawingTest, TheLoadCaseNameLabelsThePlainMember) {
  const int m = AddBeam(Beam("L", {j1_, j2_}, {1}, {6}));
  int ierr = 0;
  for (int setting : {2, 1}) {
    HBDFIC("LOADCASE NAME", setting, "RESET", ierr);
    HBCHIC("LOADCASE NAME", setting);
    DrawnCalls().clear();
    Call call;
    call.loadCaseLabels = {-1, 0, 0};
    call.loadCases = {"LC3(WAVE 90)", "", ""};
    EXPECT_EQ(Draw(m, call), 0);
    const std::vector<Drawn> elements = Calls("element");
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].labels, setting == 2 ? 2 : 1) << setting;
    EXPECT_EQ(elements[0].colour, "GREEN");
  }
}

TEST_F(MemberDrawingTest, AMissingMemberOrJointIsRefusedAndTheColoursStay) {
  Chars<20> red("RED");
  SKOCOL("PUT", "ELEMENT-EDGE", 0, red.span());
  const int single = AddBeam(Beam("S", {j1_}, {1}, {6}));
  struct Case {
    int member, status;
    Names lines;
  };
  for (const Case& c :
       {Case{-1, -1, {"Error in DSPMEM: Member address illegal", "IARMEM=      -1"}},
        Case{single,
             -2,
             {"Error in DSPMEM: Joint address illegal",
              "IARMEM=" + std::string(8 - std::to_string(single).size(), ' ') + std::to_string(single) + ", IARJNT=(" +
                  std::string(8 - std::to_string(j1_).size(), ' ') + std::to_string(j1_) + ",      -1)"}}}) {
    IssuedMessages().clear();
    DrawnCalls().clear();
    Call call;
    EXPECT_EQ(Draw(c.member, call), c.status);
    ASSERT_EQ(IssuedMessages().size(), 1u);
    EXPECT_EQ(IssuedMessages()[0].lines, c.lines);
    EXPECT_EQ(IssuedMessages()[0].severity, 1);
    EXPECT_TRUE(DrawnCalls().empty());
    EXPECT_EQ(ColourOf("ELEMENT-EDGE"), "RED");
  }
  // A member drawn in other colours leaves the display's colours as found.
  const int m = AddBeam(Beam("C", {j1_, j2_}, {1, 2}, {3, 3}, {"BOX1", "PIPE1"}));
  Chars<20> cyan("CYAN");
  SKOCOL("PUT", "LINE", 0, cyan.span());
  for (int kind : {1, 2}) {
    Call call;
    call.kind = kind;
    call.mode = 4;
    call.memberLabels = {0, -1, 0};
    EXPECT_EQ(Draw(m, call), -4);
    EXPECT_FALSE(DrawnCalls().empty());
    EXPECT_EQ(ColourOf("ELEMENT-EDGE"), "RED");
    EXPECT_EQ(ColourOf("LINE"), "CYAN");
    EXPECT_EQ(ColourOf("POLYGON-SURFACE"), "DEFAULT");
  }
}

TEST_F(MemberDrawingTest, TheMemberDisplayDrawsNothingUntilItIsEstablished) {
  const int m = AddBeam(Beam("E", {j1_, j2_}, {1}, {6}));
  int status = 9;
  YSMDIS("Include", m, status);
  EXPECT_EQ(status, 0);
  YSMDIS("Include", -1, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(DrawnCalls().empty());
  EXPECT_TRUE(IssuedMessages().empty());
  EXPECT_FALSE(YsMemberDisplayEstablished());
  // Established but drawn by cross-sections: nothing either.
  YsMemberDisplaySettings settings;
  settings.drawingKind = 2;
  YsEstablishMemberDisplay(settings, std::nullopt, status);
  EXPECT_EQ(status, 0);
  YSMDIS("Include", m, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(DrawnCalls().empty());
}

}  // namespace
}  // namespace korvel::framedisplaytest
