// SELECT ELEMENTS by "Line" and "With Section" through the real program in
// line mode, on a small beam model: the count lines, the refusals and the
// set they leave.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "resfile/builder/results_builder.h"
#include "tests/session/model_fields.h"
#include "tests/support/korvel_run.h"

namespace korvel::frametest {
namespace {

// The Ghostscript that renders the plots, or none: then the plot files are
// checked as text and the tests skip their renders.
#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

using sessiontest::InOrder;
using sessiontest::KorvelResult;
using sessiontest::KorvelRun;
using sessiontest::ReadFile;

// Joints along x and shells 11 to 16 on them:
//
//   joint 1 (0,0,0)   2 (1,0,0)   3 (2,0,0)   4 (2.15,0,0)   5 (0,1,0)
//   joint 6 (2.05,0.05,0)   7, 8 off the line at z = 5
//   11: 1-2   12: 2-3   13: 3-4   14: 1-5   15: 3-6  (each with 8, 7)
//   16: 1, 2, 3, 5
//
// The program transfers no beam elements, so the test makes 11 to 15 the
// two-joint members of a frame model by cutting their joint lists to their
// first two joints in the model file (Members()).
ResultsFileSpec LineModel() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  const std::vector<std::vector<float>> xyz{{1, 0, 0, 0}, {2, 1, 0, 0},         {3, 2, 0, 0}, {4, 2.15f, 0, 0},
                                            {5, 0, 1, 0}, {6, 2.05f, 0.05f, 0}, {7, 0, 1, 5}, {8, 1, 1, 5}};
  std::vector<std::vector<float>> gnode;
  for (const auto& p : xyz) gnode.push_back({p[0], p[0], 6.0f, 123456.0f});
  const std::vector<std::vector<float>> ends{{1, 2}, {2, 3}, {3, 4}, {1, 5}, {3, 6}};
  std::vector<std::vector<float>> gelmnt, gelref;
  // External numbers 11 to 16; the internal numbers, which key the
  // element records, run 1 to 6 as on every results file.
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const float e = static_cast<float>(11 + k), internal = static_cast<float>(1 + k);
    gelmnt.push_back({e, internal, 24, 0, ends[k][0], ends[k][1], 8, 7});
  }
  gelmnt.push_back({16, 6, 24, 0, 1, 2, 3, 5});
  for (int e = 1; e <= 6; ++e) gelref.push_back({static_cast<float>(e), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  spec.groups = {
      {"IDENT", 20, {{1, 1, 3}}},
      {"MISOSEL", 20, {{1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}}},
      {"GELTH", 21, {{1, 0.02f, 5}}},
      {"GNODE", 31, gnode},
      {"GCOORD", 21, xyz},
      {"GELMNT1", 31, gelmnt},
      {"GELREF1", 21, gelref},
      {"RDRESREF", 21, {{1, 0, 0, 2, 1, 2, 5, 0, 0.0f, 7, 0, 0.5f}}},
  };
  return spec;
}

// Cuts the joint lists of members 11 to 15 of MODEL to their first two.
void Members(const std::string& model) {
  sessiontest::InModel(model, [] {
    int tab = 0;
    const int nam = sessiontest::FieldOf("MEM.NAM", tab), jnt = sessiontest::FieldOf("MEM.JNT", tab);
    int cut = 0;
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, tab, iarec, nam, name.span(), n);
      const std::string_view stored = PaddedTrim(name.view());
      if (stored == "      16") continue;
      std::array<int32_t, 20> joints{};
      int nval = 20;
      QBFIA1(JGET, tab, iarec, jnt, joints, 20, nval);
      ASSERT_NE(joints[3], JNOADR) << stored;
      joints[2] = joints[3] = JNOADR;
      QBFIA1(JPUT, tab, iarec, jnt, joints, 20, nval);
      ++cut;
    }
    EXPECT_EQ(cut, 5);
  });
}

// The counts of the "Number of Elements in DEFAULT selection" lines, in
// order.
std::vector<int> Counts(const std::string& out) {
  std::vector<int> counts;
  const std::string head = "Number of Elements in DEFAULT selection";
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
    const std::size_t colon = out.find(": ", at);
    counts.push_back(std::stoi(out.substr(colon + 2)));
  }
  return counts;
}

class KorvelSelectMembers : public KorvelRun {
 protected:
  KorvelResult Select(const std::string& name, const std::string& commands) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(LineModel(), In(folder, "LINE.VKB")));
    const KorvelResult made =
        Run(folder, "SEL", "NEW", "FILE OPEN ' ' 'LINE' VKB\nFILE TRANSFER 1 'FRAME' 'LOADS' 'Line'\nFILE EXIT\n");
    EXPECT_EQ(made.code, 0) << made.out << made.err;
    Members(In(folder, "SEL.MOD"));
    return Run(folder, "SEL", "OLD", commands + "FILE EXIT\n");
  }
};

TEST_F(KorvelSelectMembers, LineKeepsMembersAlongItWithinTheTolerance) {
  // 11 and 12 lie on the line from 1 to 3; 15 ends 0.5 tolerance beyond
  // joint 3 and 0.05 off it; 13 ends 1.5 tolerance beyond it; 14 leaves
  // the line; the shell 16 has four joints.
  const KorvelResult r = Select("line",
                                "SELECT ELEMENTS DEFAULT ONLY LINE 1 3 0.1\n"
                                "SELECT ELEMENTS DEFAULT EXCLUDE LINE 2 3 0.1\n"
                                "SELECT ELEMENTS DEFAULT INCLUDE LINE 1 4 0.1\n"
                                "SELECT ELEMENTS DEFAULT ONLY LINE 3 1 0.04\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // 1-3: 11 12 15; less 2-3 (12 15): 11; plus 1-4 (11 12 13 15, 6 lies
  // 0.05 off within 0.1): 11 12 13 15; reversed with 0.04: 11 12.
  EXPECT_EQ(Counts(r.out), (std::vector<int>{3, 1, 4, 2})) << r.out;
}

TEST_F(KorvelSelectMembers, LineRefusalsSayWhatWasWrongAndKeepTheSet) {
  struct Case {
    const char* line;
    const char* message;
  };
  int run = 0;
  for (const Case& c : {Case{"LINE 1 99 0.1", "No Joint with this name: 99"},
                        Case{"LINE 2 2 0.1", "Start and End joints are at the same place: no line."},
                        Case{"LINE 1 3 0", "Tolerance must be greater than zero."}}) {
    const KorvelResult r =
        Select("refused" + std::to_string(++run),
               std::string("SELECT ELEMENTS DEFAULT ONLY LINE 1 2 0.1\nSELECT ELEMENTS DEFAULT INCLUDE ") + c.line +
                   "\nSELECT ELEMENTS DEFAULT INCLUDE CURRENT\n");
    EXPECT_EQ(r.code, 2) << c.line << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.line << r.out;
    // The refused selection changed nothing: still member 11 alone.
    EXPECT_EQ(Counts(r.out), (std::vector<int>{1, 1, 1})) << c.line << r.out;
  }
}

TEST_F(KorvelSelectMembers, WithSectionNamesAnAbsentSection) {
  // The model holds no section table: every section is absent.
  const KorvelResult r = Select("section",
                                "SELECT ELEMENTS DEFAULT ONLY ALL\n"
                                "SELECT ELEMENTS DEFAULT EXCLUDE WITH-SECTION PIPE1\n"
                                "SELECT ELEMENTS DEFAULT INCLUDE CURRENT\n");
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_NE(r.out.find("Section PIPE1 does not exist."), std::string::npos) << r.out;
  EXPECT_EQ(Counts(r.out), (std::vector<int>{6, 6, 6})) << r.out;
}

// Without a display both are refused before ONLY empties the set: the
// member selected before is still the selection.
TEST_F(KorvelSelectMembers, WindowAndPickWithoutADisplaySayWhatIsMissing) {
  int run = 0;
  for (const char* option : {"WINDOW", "GRAPHIC-PICK 0.01"}) {
    const KorvelResult r =
        Select("nodisplay" + std::to_string(++run),
               std::string("SELECT ELEMENTS DEFAULT ONLY LINE 1 2 0.1\nSELECT ELEMENTS DEFAULT ONLY ") + option +
                   "\nSELECT ELEMENTS DEFAULT INCLUDE CURRENT\n");
    EXPECT_NE(r.code, 0) << option << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {option, "Graphic display must be established."})) << r.out;
    EXPECT_EQ(Counts(r.out), (std::vector<int>{1, 1})) << r.out;
  }
}

// After DISPLAY SUPERELEMENTS has drawn the model (every element, none
// skipped), "Window" selects on that display: its window is the model's
// cube, so it holds every two-joint member and never the shell. The member
// display is not established by any command, so "Graphic Pick" is still
// refused, and the selection stays. The display plotted to PostScript
// renders.
TEST_F(KorvelSelectMembers, WindowSelectsOnTheDisplayOfTheModel) {
  const KorvelResult r = Select("display",
                                "DISPLAY SUPERELEMENTS\n"
                                "SELECT ELEMENTS DEFAULT ONLY WINDOW\n"
                                "SELECT ELEMENTS DEFAULT EXCLUDE LINE 1 3 0.1\n"
                                "SELECT ELEMENTS DEFAULT INCLUDE WINDOW\n"
                                "SET PLOT ON POSTSCRIPT A4 'sel_' 'LINE'\n"
                                "PLOT\n"
                                "SELECT ELEMENTS DEFAULT EXCLUDE WINDOW\n"
                                "SELECT ELEMENTS DEFAULT ONLY GRAPHIC-PICK 0.01\n"
                                "SELECT ELEMENTS DEFAULT INCLUDE CURRENT\n");
  EXPECT_NE(r.code, 0) << "the pick is refused" << r.out << r.err;
  EXPECT_EQ(r.out.find("Element skipped"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("KVDISP:"), std::string::npos) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"DISPLAY SUPERELEMENTS", "Number of Nodes......... : 8", "ONLY WINDOW", "PLOT",
                              "Opened plot file: sel_LINE.PS", "GRAPHIC-PICK", "Graphic display must be established."}))
      << r.out;
  // Window: 11 to 15; less the line 1-3 (11 12 15): 13 14; the window
  // again: 11 to 15; out again: none, which the refused pick leaves.
  EXPECT_EQ(Counts(r.out), (std::vector<int>{5, 2, 5, 0, 0})) << r.out;
  const std::string ps = In(Folder("display"), "sel_LINE.PS");
  const std::string text = ReadFile(ps);
  ASSERT_NE(text.find("PgEnd"), std::string::npos) << "a complete page";
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string png = In(Folder("display"), "sel_LINE.png");
  const std::string cmd = "\"" + std::string(kGhostscript) +
                          "\" -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r60 -sOutputFile=\"" + png + "\" \"" + ps +
                          "\" > \"" + In(Folder("display"), "gs.txt") + "\" 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(In(Folder("display"), "gs.txt"));
  EXPECT_GT(ReadFile(png).size(), 1000u);
}

}  // namespace
}  // namespace korvel::frametest
