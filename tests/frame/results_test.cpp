// Superelement list, print and reselection, the reopened model's load-set
// check and the local axes of beam elements, on results files made by the
// results-file builder.
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utility/units.h"
#include "frame/axes.h"
#include "frame/loadsets.h"
#include "frame/superelements.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "tests/frame/frame_fixture.h"
#include "resfile/builder/results_builder.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {
namespace {

// The results file's superelement is 5; the hierarchy above and below it
// is described by "HIERARCH" records (words 2..: reference, type, index,
// selection flag, a spare word, parent, number of subsuperelements and
// their references).
ResultsDataGroup Hierarchy(bool wide) {
  std::vector<float> top{1, 10, 0, 1, 0, 0};
  // With `wide`, 5 is the hundredth subsuperelement of the top.
  std::vector<float> children{5, 6};
  if (wide) {
    children.assign(99, 90.0f);
    children.push_back(5);
    children.push_back(6);
  }
  top.push_back(static_cast<float>(children.size()));
  top.insert(top.end(), children.begin(), children.end());
  return {"HIERARCH", 1, {top, {5, 20, 1, 1, 0, 1, 1, 7}, {6, 21, 2, 1, 0, 1, 0}, {7, 30, 3, 1, 0, 5, 0}}};
}

class ResultsFileTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    file_.emplace();
  }
  void TearDown() override {
    file_.reset();
    FrameTest::TearDown();
  }

  // The file NAME.VKB in the run folder, for this test alone.
  std::string FileName(const std::string& name) const {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name;
  }
  std::string Build(const ResultsFileSpec& spec, const std::string& name) {
    const std::string path = RunFolderText() + FileName(name) + ".VKB";
    EXPECT_TRUE(BuildResultsFile(spec, path));
    return path;
  }

  void Boot() { file_->Boot(Path("engine.prt")); }

  // Builds SPEC, starts the engine, opens the file on number 1 and selects
  // its superelement, as FILE OPEN leaves it.
  void Open(const ResultsFileSpec& spec) {
    file_->Open(spec, RunFolderText() + FileName("PLATE") + ".VKB", Path("engine.prt"));
  }

  static std::int64_t Selected() { return RecordsState().Slot(RecordsState().IINP).ISELSE; }

  std::optional<OpenResultsFile> file_;
};

// ------------------------------------------------------- superelement list

TEST_F(ResultsFileTest, FileWithoutHierarchyListsTheFirstLevelSuperelement) {
  ResultsFileSpec spec;
  spec.superelement = 5;
  spec.groups = {{"IDENT", 20, {{1, 7, 1}}}};
  Open(spec);
  int nsup = 0, status = -9;
  std::array<int32_t, 2> keys{}, types{}, indices{-1, -1}, hie{-1, -1};
  std::string texts(2 * 72, '#');
  SUPLST(nsup, {}, keys, types, indices, hie, texts, status, 72);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(nsup, 1);
  EXPECT_EQ(keys[0], 1);
  EXPECT_EQ(types[0], 7);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(hie[0], 0);
  EXPECT_EQ(texts.substr(0, 72), "First level superelement" + std::string(48, ' '));
  EXPECT_TRUE(IssuedMessages().empty());
  std::string files(8, ' ');
  SUPPRI(nsup, types, indices, hie, texts, files, 72, 8);
  const std::vector<std::string> lines = AllLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[8], "|    1      7   N/A   First level superelement     |     0    |");
  EXPECT_EQ(files, "Unknown ");
}

TEST_F(ResultsFileTest, HierarchyGivesRoutesAndSelectionMarks) {
  ResultsFileSpec spec;
  spec.superelement = 5;
  spec.groups = {Hierarchy(false)};
  Open(spec);
  const std::array<int32_t, 4> hrefs{1, 5, 6, 7};
  int nsup = 4, status = -9;
  std::array<int32_t, 4> keys{}, types{}, indices{}, hie{};
  std::string texts(4 * 20, '#');
  SUPLST(nsup, hrefs, keys, types, indices, hie, texts, status, 20);
  ASSERT_EQ(status, 0) << ::testing::PrintToString(AllLines());
  EXPECT_EQ(nsup, 4);
  EXPECT_EQ(keys, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(types, (std::array<int32_t, 4>{10, 20, 21, 30}));
  EXPECT_EQ(indices, (std::array<int32_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(hie, hrefs);
  // Only superelement 5 is on the file (the top, reference 1, stands for
  // the file's first one). The route is that of the parent: 7 lies below 5,
  // the first subsuperelement of the top.
  const std::string blank(19, ' ');
  EXPECT_EQ(texts.substr(0, 20), "+" + blank);
  EXPECT_EQ(texts.substr(20, 20), "+" + blank);
  EXPECT_EQ(texts.substr(40, 20), "-" + blank);
  EXPECT_EQ(texts.substr(60, 20), "- 1" + std::string(17, ' '));
  // The default superelement is selected again; failed selections say nothing.
  EXPECT_EQ(Selected(), 5);
  EXPECT_TRUE(IssuedMessages().empty());
  std::string files(4 * 7, ' ');
  SUPPRI(nsup, types, indices, hie, texts, files, 20, 7);
  const std::vector<std::string> lines = AllLines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[9], "|    2     20     1   +                            |     5    |");
  EXPECT_EQ(lines[11], "|    4     30     3   - 1                          |     7    |");
}

TEST_F(ResultsFileTest, HundredthPositionLosesItsFirstDigitToTheMark) {
  ResultsFileSpec spec;
  spec.superelement = 5;
  spec.groups = {Hierarchy(true)};
  Open(spec);
  const std::array<int32_t, 1> hrefs{7};
  int nsup = 1, status = -9;
  std::array<int32_t, 1> keys{}, types{}, indices{}, hie{};
  std::string texts(8, '#');
  SUPLST(nsup, hrefs, keys, types, indices, hie, texts, status, 8);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(texts, "-00     ");
}

TEST_F(ResultsFileTest, UnreadableRecordsEndTheListWithTheirStatus) {
  ResultsFileSpec spec;
  spec.superelement = 5;
  spec.groups = {Hierarchy(false)};
  Open(spec);
  struct Case {
    int nsup;
    int32_t href;
    const char* step;
  };
  // No "IDENT" record at all; a "HIERARCH" reference beyond the table.
  for (const Case& c : {Case{0, 0, "GRES73"}, Case{1, 40, "GRES73"}}) {
    IssuedMessages().clear();
    const std::array<int32_t, 1> hrefs{c.href};
    int nsup = c.nsup, status = 0;
    std::array<int32_t, 1> keys{}, types{}, indices{}, hie{};
    std::string texts(24, ' ');
    SUPLST(nsup, hrefs, keys, types, indices, hie, texts, status, 24);
    EXPECT_GT(status, 0) << c.href;
    EXPECT_EQ(nsup, c.nsup);
    ASSERT_EQ(IssuedMessages().size(), 1u);
    const std::vector<std::string>& lines = IssuedMessages()[0].lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "An error occured during the reading of Results File");
    char want[64];
    std::snprintf(want, sizeof want, "Routine SUPLST, Call to %s, Status = %5d", c.step, status);
    EXPECT_EQ(lines[1], want);
    EXPECT_EQ(lines[2], "Please contact your local VANTO representative");
    EXPECT_EQ(IssuedMessages()[0].severity, 0);
  }
}

// --------------------------------------------- reselection and load sets

class StoredSuperelementTest : public ResultsFileTest {
 protected:
  // The results file PLATE.VKB with superelement 5; the model with its
  // RIF record (file 1), the load set WAVES of one load case in it, and the
  // superelements TOPSE (5, on the file) and OTHER (6, not on it).
  void Model() {
    ResultsFileSpec spec;
    spec.superelement = 5;
    spec.groups = {Hierarchy(false)};
    Build(spec, "PLATE");
    Boot();
    TwoDirectories();
    SelectDirectory(1);
    int status = 0;
    SUPPUT("TOPSE", 20, 1, "+", 5, 2, "15-DEC-2026", 1, status);
    ASSERT_EQ(status, 0);
    SUPPUT("OTHER", 21, 2, "-", 6, 2, "15-DEC-2026", 1, status);
    HBDFTC("SUPERELEMENT", "TOPSE", "RESET", status);
    // The prefix is relative to the run folder, the working directory, so
    // that it fits its field whatever TMPDIR is.
    AddLoadSetOfFile("WAVES", "./", FileName("PLATE"), "15-DEC-2026");
    SelectDirectory(2);
    IssuedMessages().clear();
  }
  WorkInRunFolder inRunFolder_;
};

TEST_F(StoredSuperelementTest, ReselectionByNameAndByTheSettingsKey) {
  Model();
  Chars<20> st("READ");
  OPEN73(1, "", "./" + FileName("PLATE") + ".VKB", "", st.span());
  ASSERT_EQ(st.trimmed(), "RESULTS");
  struct Case {
    const char* name;
    int status;
    int hie;
  };
  for (const Case& c : {Case{"TOPSE", 0, 5}, Case{"OTHER", 1, 6}, Case{"NOSUCH", 1, -9}, Case{"", 0, 5}}) {
    int hie = -9, status = -9;
    SUPHIE(Chars<16>(c.name).view(), hie, status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(hie, c.hie) << c.name;
    EXPECT_EQ(CurrentDirectory(), 2) << c.name;
  }
  EXPECT_EQ(Selected(), 5);
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(StoredSuperelementTest, LoadSetCheckSelectsItsFileAndSuperelement) {
  Model();
  Chars<16> loadSet("WAVES");
  int status = -9;
  YCSELR(loadSet, status);
  EXPECT_EQ(status, 0) << ::testing::PrintToString(AllLines());
  EXPECT_EQ(loadSet.trimmed(), "WAVES");
  EXPECT_TRUE(IssuedMessages().empty());
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(InputFile(), 1);
  EXPECT_EQ(Selected(), 5);
  SelectDirectory(1);
  EXPECT_EQ(LoadSetUse("WAVES"), 0);
}

TEST_F(StoredSuperelementTest, LoadSetWhoseSuperelementIsNotOnTheFile) {
  Model();
  SelectDirectory(1);
  HBCHTC("SUPERELEMENT", "OTHER");
  SelectDirectory(2);
  Chars<16> loadSet("WAVES");
  int status = -9;
  YCSELR(loadSet, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines, (std::vector<std::string>{"An error occured during The Loadset setting",
                                                                 "Routine YCSELR, Call to SRES73, Status =     1",
                                                                 "Please contact your VANTO representative"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 0);
  // After this failure the common directory stays current.
  EXPECT_EQ(CurrentDirectory(), 1);
}

// ------------------------------------------------------------ beam axes

// Elements (words 2..: external and internal number, type, a spare word,
// nodes), their coordinates, reference records (word 13 the
// transformation reference) and unit vectors.
ResultsFileSpec Beams() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  auto ref = [](float element, float transformation, std::vector<float> tail = {}) {
    std::vector<float> r{element, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, transformation};
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
  };
  const float s = 1.0f / std::sqrt(2.0f);
  spec.groups = {
      {"GELMNT1",
       31,
       {{101, 1, 15, 0, 1, 2},
        {102, 2, 15, 0, 1, 2},
        {103, 3, 15, 0, 1, 2},
        {104, 4, 15, 0, 3, 4},
        {105, 5, 15, 0, 3, 5},
        {106, 6, 11, 0, 9},
        {107, 7, 1, 0, 1, 2},
        {108, 8, 15, 0, 1, 2},
        {109, 9, 15, 0, 1, 2},
        {110, 10, 15, 0, 1, 9},
        {111, 11, 15, 0, 3, 3}}},
      {"GCOORD", 21, {{1, 1, 2, 3}, {2, 1, 6, 3}, {3, 0, 0, 0}, {4, 0, 0, 0.5f}, {5, 0, 0, 5e-5f}}},
      {"GELREF1",
       21,
       {ref(1, 3), ref(2, -1, {0, 0, 7, 0}), ref(3, 4), ref(4, 7), ref(5, 7), ref(8, 0), ref(9, -1, {0, 0, 0, 0}),
        ref(10, 3), ref(11, 7)}},
      {"GUNIVEC", 21, {{3, s, s, 0}, {4, 0, 1, 0}, {7, 1, 0, 0}}},
  };
  return spec;
}

TEST_F(ResultsFileTest, BeamAxesFromTheResultsFile) {
  Open(Beams());
  // Along global y: z is the reference vector's part normal to the beam.
  const std::array<float, 12> alongY{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
  const std::array<float, 12> alongZ{0, 0, 1, 0, -1, 0, 1, 0, 0, 0, 0, 0};
  struct Case {
    int element;
    int status;
    const std::array<float, 12>* want;
    const char* what;
  };
  const Case cases[] = {
      {1, 0, &alongY, "reference vector tilted towards the beam"},
      {2, 0, &alongY, "per-node references 0, 0, 7, 0 give 7"},
      {3, 1, nullptr, "reference vector along the beam"},
      {4, 0, &alongZ, "length 0.5, tolerance 5e-5"},
      {5, 0, &alongZ, "length 5e-5, tolerance 1e-8"},
      {6, 1, nullptr, "one node: no coordinates read"},
      {7, -1, nullptr, "unknown element type"},
      {8, -1, nullptr, "transformation reference 0"},
      {9, -1, nullptr, "no positive per-node reference"},
      {10, -1, nullptr, "second node without coordinates"},
      {11, 1, nullptr, "coinciding nodes"},
      {12, -1, nullptr, "no element record"},
  };
  for (const Case& c : cases) {
    std::array<float, 12> t{};
    t.fill(9.0f);
    int status = -9;
    YXELEM(c.element, t, status);
    EXPECT_EQ(status, c.status) << c.what;
    if (c.want == nullptr || status != 0) continue;
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(t[i], (*c.want)[i], 1e-5f) << c.what << " T" << i + 1;
  }
}

}  // namespace
}  // namespace korvel::frametest
