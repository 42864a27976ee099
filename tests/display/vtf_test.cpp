// The viewer-file writer: number fields, the file's blocks and their
// numbering, appends, node orders, element values and part damages. Files
// are written under the run folder and read back by the format checker.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/vtf.h"
#include "session/vtf_output.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/units_iostat.h"
#include "platform/rawfile.h"
#include "tests/display/vtf_checker.h"
#include "tests/support/golden.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

platform::LocalDateTime FixedClock() { return {2026, 3, 7, 14, 5, 9}; }

struct ClockGuard {
  ClockGuard() { SetLocalClock(FixedClock); }
  ~ClockGuard() { SetLocalClock(nullptr); }
};

fs::path Folder(const std::string& name) {
  fs::path p = RunFolder() / ("vtf_" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

VtfWriter Writer(const fs::path& folder, const std::string& name) {
  VtfWriter w;
  w.prefix = folder.string() + "/";
  w.name = name;
  w.info.programName = "KORVEL";
  w.info.programVersion = "V2.4-01";
  w.info.programDescription = "Stochastic fatigue analysis";
  w.info.releaseDate = " 1-FEB-2026";
  return w;
}

// A 2 x 1 plate of 4-node shells (type 24), nodes 101-106.
VtfNodeList PlateNodes() {
  return {{101, 0, 0, 0}, {102, 1, 0, 0}, {103, 2, 0, 0}, {104, 0, 1, 0}, {105, 1, 1, 0}, {106, 2, 1, 0}};
}
std::vector<VtfElement> PlateElements() { return {{11, 24, {101, 102, 105, 104}}, {12, 24, {102, 103, 106, 105}}}; }

// The element loop of a point-results output of the plate: 10 positions a
// shell (5 per surface, position 3 repeating node 1), values per surface.
void WritePlatePoints(VtfWriter& w, int& status) {
  w.newBlock = true;
  const std::vector<int> map = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3};
  for (int e = 0; e < 2; ++e) {
    std::vector<float> v(8);
    for (int k = 0; k < 8; ++k) v[static_cast<std::size_t>(k)] = 0.01f * static_cast<float>(10 * e + k + 1);
    w.ElementValues(24, map, v, 20.0f, "STRS-PNT", "        ", status);
    ASSERT_EQ(status, 0);
  }
  w.ScalarAndGeometry(2, "STRS-PNT", "        ", 1, false, status);
  w.ScalarAndGeometry(3, "STRS-PNT", "        ", 1, false, status);
}

std::vector<std::string> Lines(const fs::path& p) { return ReadLines(p); }

// ---- number fields ----

TEST(VtfFields, FixedWidthNumbersWithAsterisksOnOverflow) {
  struct Case {
    double v;
    int w, d;
    const char* want;
  };
  const Case cases[] = {{-1.23456e-3, 12, 4, " -1.2346E-03"}, {123.456789, 16, 8, "  1.23456789E+02"},
                        {0.0, 12, 4, "  0.0000E+00"},         {1e100, 12, 4, "  1.0000+100"},
                        {-1e300, 8, 4, "********"},           {NAN, 12, 4, "************"}};
  for (const Case& c : cases) EXPECT_EQ(VtfExp(c.v, c.w, c.d), c.want) << c.v;
  EXPECT_EQ(VtfInt(42, 5), "   42");
  EXPECT_EQ(VtfInt(123456, 5), "*****");
  EXPECT_EQ(VtfInt(-7, 4), "  -7");
}

// ---- element kinds and group table ----

TEST(VtfGroups, TableOrdersGroupsByTypeNotByElementOrder) {
  const VtfGroupTable t = VtfBuildGroups({33, 33, 20, 99, 33});
  EXPECT_EQ(t[1], 2);    // groups
  EXPECT_EQ(t[2], 20);   // presence slot of 20
  EXPECT_EQ(t[11], 33);  // presence slot of 33
  EXPECT_EQ(t[3], 0);    // 21 absent
  EXPECT_EQ(t[12], 20);  // group 1 is the 20-node solid
  EXPECT_EQ(t[13], 33);  // group 2 the tetrahedron
  EXPECT_EQ(t[22], 1);   // node-order rows of the groups
  EXPECT_EQ(t[23], 10);
  EXPECT_EQ(t[31 + 28], 6);  // row of type 28
  EXPECT_EQ(t[265], 1);      // elements per group
  EXPECT_EQ(t[266], 3);
  EXPECT_EQ(t[65 + 20 * 5 + 1], 3);  // second entry of the 8-node shell row
}

// The format numbers corners first, then the mid-edge nodes edge by edge.
// A fixture element of each type has its corners at distinct points and its
// mid-edge nodes at the midpoints of the model's edges; the element line
// written must put at each of the format's mid-edge positions the midpoint
// of the format's corner pair.
TEST(VtfGroups, MidEdgeNodesAreMidpointsOfTheFormatsCornerPairs) {
  struct Fixture {
    int type;
    std::map<int, std::array<double, 3>> corners;  // model node -> point
    std::vector<std::array<int, 3>> modelMid;      // model mid node, its two model ends
    std::vector<std::array<int, 3>> formatMid;     // format position, its two format corners
  };
  const std::vector<Fixture> fixtures = {
      {28,
       {{1, {0, 0, 0}}, {3, {4, 0, 0}}, {5, {4, 3, 0}}, {7, {0, 3, 1}}},
       {{2, 1, 3}, {4, 3, 5}, {6, 5, 7}, {8, 7, 1}},
       {{5, 1, 2}, {6, 2, 3}, {7, 3, 4}, {8, 4, 1}}},
      {31,
       {{1, {0, 0, 0}}, {3, {4, 0, 0}}, {5, {0, 3, 0}}, {10, {1, 1, 5}}},
       {{2, 1, 3}, {4, 3, 5}, {6, 5, 1}, {7, 1, 10}, {8, 3, 10}, {9, 5, 10}},
       {{5, 1, 2}, {6, 2, 3}, {7, 3, 1}, {8, 1, 4}, {9, 2, 4}, {10, 3, 4}}},
      {30,
       {{1, {0, 0, 0}}, {3, {4, 0, 0}}, {5, {0, 3, 0}}, {10, {0, 0, 6}}, {12, {4, 0, 7}}, {14, {0, 3, 8}}},
       {{2, 1, 3}, {4, 3, 5}, {6, 5, 1}, {7, 1, 10}, {8, 3, 12}, {9, 5, 14}, {11, 10, 12}, {13, 12, 14}, {15, 14, 10}},
       {{7, 1, 2}, {8, 2, 3}, {9, 3, 1}, {10, 4, 5}, {11, 5, 6}, {12, 6, 4}, {13, 1, 4}, {14, 2, 5}, {15, 3, 6}}},
      {20,
       {{1, {0, 0, 0}},
        {3, {4, 0, 0}},
        {5, {4, 3, 0}},
        {7, {0, 3, 0}},
        {13, {0, 0, 5}},
        {15, {4, 0, 6}},
        {17, {4, 3, 7}},
        {19, {0, 3, 8}}},
       {{2, 1, 3},
        {4, 3, 5},
        {6, 5, 7},
        {8, 7, 1},
        {9, 1, 13},
        {10, 3, 15},
        {11, 5, 17},
        {12, 7, 19},
        {14, 13, 15},
        {16, 15, 17},
        {18, 17, 19},
        {20, 19, 13}},
       {{9, 1, 2},
        {10, 2, 3},
        {11, 3, 4},
        {12, 4, 1},
        {13, 5, 6},
        {14, 6, 7},
        {15, 7, 8},
        {16, 8, 5},
        {17, 1, 5},
        {18, 2, 6},
        {19, 3, 7},
        {20, 4, 8}}},
  };
  ClockGuard clock;
  const fs::path folder = Folder("orders");
  std::vector<fs::path> checked;
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.type);
    std::map<int, std::array<double, 3>> at = f.corners;
    for (const auto& m : f.modelMid)
      for (int c = 0; c < 3; ++c)
        at[m[0]][static_cast<std::size_t>(c)] =
            0.5 * (at[m[1]][static_cast<std::size_t>(c)] + at[m[2]][static_cast<std::size_t>(c)]);
    const int nn = VtfNodeCount(f.type);
    ASSERT_EQ(static_cast<int>(at.size()), nn);
    VtfNodeList nodes;
    VtfElement el{1, f.type, {}};
    for (int k = 1; k <= nn; ++k) {
      nodes.push_back({1000 + k, at[k][0], at[k][1], at[k][2]});
      el.nodes.push_back(1000 + k);
    }
    VtfWriter w = Writer(folder, "t" + std::to_string(f.type));
    int st = 0;
    w.ContourPlot("STRS-PNT", "", "R1", 1, nodes, {el}, st);
    ASSERT_EQ(st, 0);
    w.Close();
    // The element line follows the keyword line.
    const auto lines = Lines(w.FullName());
    std::vector<int> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == VtfKeyword(f.type)) {
        std::istringstream in(lines[i + 1]);
        for (int v; in >> v;) numbers.push_back(v);
      }
    ASSERT_EQ(static_cast<int>(numbers.size()), nn + 1);
    auto point = [&](int position) { return at[numbers[static_cast<std::size_t>(position)] - 1000]; };
    for (const auto& m : f.formatMid)
      for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(point(m[0])[static_cast<std::size_t>(c)],
                         0.5 * (point(m[1])[static_cast<std::size_t>(c)] + point(m[2])[static_cast<std::size_t>(c)]))
            << "format position " << m[0];
    checked.push_back(w.FullName());
  }
  EXPECT_VTF_VALID(checked);
}

// ---- whole files ----

TEST(VtfFile, TwoSurfaceShellRunMatchesItsGoldenFile) {
  ClockGuard clock;
  const fs::path folder = Folder("shell");
  VtfWriter w = Writer(folder, "PANEL");
  w.def.defined = w.def.pointResults = w.def.accumulated = true;
  w.def.code = 1;
  int st = 0;
  w.ContourPlot("STRS-PNT", "        ", "      R1", 1, PlateNodes(), PlateElements(), st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(w.secondSurface);
  WritePlatePoints(w, st);
  w.Close();
  EXPECT_VTF_VALID(w.FullName());
  testing::ExpectGolden(ReadAll(w.FullName()), KORVEL_VTF_GOLDEN "/shell24.vtf");
}

TEST(VtfFile, SolidRunOfLivesMatchesItsGoldenFile) {
  ClockGuard clock;
  const fs::path folder = Folder("solid");
  VtfWriter w = Writer(folder, "BLOCK");
  w.def.defined = w.def.elementResults = true;
  w.def.code = 2;
  w.def.lifeLimit = 1000.0f;
  VtfNodeList nodes;
  VtfElement el{7, 20, {}};
  for (int k = 1; k <= 20; ++k) {
    nodes.push_back({k, 0.1 * k, 0.2 * k, -0.3 * k});
    el.nodes.push_back(k);
  }
  int st = 0;
  w.ContourPlot("SURF-PNT", "", "SOL", 3, nodes, {el}, st);
  ASSERT_EQ(st, 0);
  EXPECT_FALSE(w.secondSurface);
  w.newBlock = true;
  // Damage 1e-5 and a design life of 20 years give 2e6 years, written as
  // the limit of 1000.
  std::vector<float> v = {2e-6f, 1e-5f, 3e-6f};
  w.valueIndex = VtfWriter::LargestIndex(v);
  EXPECT_EQ(w.valueIndex, 2);
  w.ElementValues(20, {1, 3, 5, 7, 13, 15, 17, 19}, v, 20.0f, "SURF-PNT", "", st);
  ASSERT_EQ(st, 0);
  EXPECT_FLOAT_EQ(v[1], 1000.0f);
  w.ScalarAndGeometry(2, "SURF-PNT", "", 3, true, st);
  w.Close();
  const std::string text = ReadAll(w.FullName());
  EXPECT_NE(text.find("\n  1.0000E+03\n"), std::string::npos);
  EXPECT_NE(text.find("%NAME \"AccuDam: FatLife Run  SOL_1\"\n"), std::string::npos);
  EXPECT_VTF_VALID(w.FullName());
  testing::ExpectGolden(text, KORVEL_VTF_GOLDEN "/solid20.vtf");
}

TEST(VtfFile, AppendContinuesTheCountersFromTheFile) {
  ClockGuard clock;
  const fs::path folder = Folder("append");
  VtfWriter w = Writer(folder, "PANEL");
  w.def.defined = w.def.pointResults = w.def.accumulated = true;
  int st = 0;
  w.ContourPlot("STRS-PNT", "", "R1", 1, PlateNodes(), PlateElements(), st);
  WritePlatePoints(w, st);
  w.Close();
  // A second writer (a later session) knows no counters: they come from the file.
  VtfWriter a = Writer(folder, "PANEL");
  a.def = w.def;
  a.def.newFile = false;
  a.ContourPlot("STRS-PNT", "", "R2", 1, PlateNodes(), PlateElements(), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(a.elementBlocks, 2);
  EXPECT_EQ(a.resultBlocks, 2);
  EXPECT_EQ(a.geometryCount, 1);
  WritePlatePoints(a, st);
  a.Close();
  const auto lines = Lines(a.FullName());
  int geometries = 0, nodeBlocks = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "*GLVIEWGEOMETRY 1") ++geometries;
    if (lines[i].rfind("*NODES", 0) == 0) ++nodeBlocks;
    if (lines[i] == "*ELEMENTS 2") {
      EXPECT_EQ(lines[i + 3], "%NODES #1");
    }
  }
  EXPECT_EQ(geometries, 1);
  EXPECT_EQ(nodeBlocks, 1);
  EXPECT_EQ(lines.back(), "    1,    2");
  EXPECT_VTF_VALID(a.FullName());
  EXPECT_FALSE(fs::exists(a.FullName() + ".bak"));

  // "NEW" over the file keeps it as the backup.
  const std::string before = ReadAll(a.FullName());
  VtfWriter n = Writer(folder, "PANEL");
  n.def = w.def;
  n.ContourPlot("STRS-PNT", "", "R3", 1, PlateNodes(), PlateElements(), st);
  n.Close();
  EXPECT_EQ(ReadAll(a.FullName() + ".bak"), before);
  EXPECT_EQ(n.elementBlocks, 1);
}

TEST(VtfFile, AppendToAMissingFileStartsANewOne) {
  ClockGuard clock;
  const fs::path folder = Folder("missing");
  VtfWriter w = Writer(folder, "NONE");
  w.elementBlocks = w.resultBlocks = w.geometryCount = 9;
  std::string filsta = "OLD";
  int st = 0;
  w.Open(filsta, "ContourPlot", "STRS-PNT", "R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(filsta, "NEW");
  EXPECT_EQ(w.elementBlocks + w.resultBlocks + w.geometryCount, 0);
  w.Close();
  EXPECT_EQ(Lines(w.FullName()).front(), "*VTF-1.00");
}

// A file whose last output was not a contour plot does not end with the
// geometry block: the append keeps every line, takes the counters from the
// blocks in the file and writes the one geometry block at the end.
TEST(VtfFile, AppendAfterOtherOutputLosesNoLines) {
  ClockGuard clock;
  const fs::path folder = Folder("curve");
  VtfWriter w = Writer(folder, "PANEL");
  w.def.defined = w.def.pointResults = w.def.accumulated = true;
  int st = 0;
  w.ContourPlot("STRS-PNT", "", "R1", 1, PlateNodes(), PlateElements(), st);
  WritePlatePoints(w, st);
  w.Close();
  {
    std::ofstream o(w.FullName(), std::ios::app | std::ios::binary);
    o << "# Explanation of SERIES_NAME description\n*2DPLOTSERIES 1\n%NAME \"curve\"\n 0.1000000   1.000000E+00\n \n";
  }
  const std::string before = ReadAll(w.FullName());
  VtfWriter a = Writer(folder, "PANEL");
  a.def = w.def;
  a.def.newFile = false;
  a.ContourPlot("STRS-PNT", "", "R2", 1, PlateNodes(), PlateElements(), st);
  EXPECT_EQ(a.elementBlocks, 2);
  EXPECT_EQ(a.resultBlocks, 2);
  WritePlatePoints(a, st);
  a.Close();
  const std::string after = ReadAll(a.FullName());
  EXPECT_NE(after.find("*2DPLOTSERIES 1\n%NAME \"curve\"\n 0.1000000   1.000000E+00\n"), std::string::npos);
  EXPECT_NE(after.find("*RESULTS 4"), std::string::npos);
  EXPECT_EQ(Lines(a.FullName()).back(), "    1,    2");
  EXPECT_GT(after.size(), before.size());
}

TEST(VtfFile, FailedOpenWritesNothingAndSaysWhy) {
  VtfWriter w;
  w.prefix = (RunFolder() / "no_such_folder" / "deeper").string() + "/";
  w.name = "X";
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "STRS-PNT", "R1", st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(filsta, "UNKNOWN");
  EXPECT_NE(w.message.find("Error return from OPENSQ when opening file"), std::string::npos);
  EXPECT_FALSE(w.IsOpen());
}

// A write the system refuses (here a full disc) fails the run's output and
// says why, instead of leaving a short file as if it were complete; the next
// output writes again.
TEST(VtfFile, RefusedWriteFailsTheRunAndSaysWhy) {
  ClockGuard clock;
  const fs::path folder = Folder("full");
  VtfRun run;
  run.name = "R1";
  run.nodes = PlateNodes();
  run.elements = PlateElements();
  VtfElementData shell;
  shell.type = 24;
  shell.nodemap = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3};
  shell.pointNumbers = {1, 2, 3, 4, 5, 6, 7, 8};
  shell.usage = shell.cycles = shell.partDamage = shell.thickness = {1, 2, 3, 4, 5, 6, 7, 8};
  shell.designLife = 20;
  run.data = {shell, shell};
  VtfWriter w = Writer(folder, "FULL");
  w.def.defined = true;
  w.def.elementResults = true;
  int st = 0;
  platform::RawSetDiscFull(true);
  VtfWriteRun(w, run, st);
  platform::RawFaultsReset();
  EXPECT_EQ(st, kIoNoSpaceLeft);
  EXPECT_NE(w.message.find("NO SPACE LEFT ON DEVICE"), std::string::npos) << w.message;
  EXPECT_FALSE(w.IsOpen());
  VtfWriteRun(w, run, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(w.WriteStatus(), 0);
  EXPECT_VTF_VALID(fs::path(w.FullName()));
}

// ---- element values ----

TEST(VtfValues, ShellCheckPointsMapToNodesOfBothSurfaces) {
  ClockGuard clock;
  const fs::path folder = Folder("values");
  VtfWriter w = Writer(folder, "Q8");
  w.def.defined = w.def.pointResults = w.def.accumulated = true;
  w.shells = w.secondWanted = true;
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "STRS-PNT", "R1", st);
  ASSERT_TRUE(w.secondSurface);
  w.newBlock = true;
  std::vector<float> v = {1, 2, 3, 4, 5, 6, 7, 8};
  w.ElementValues(28, {1, 3, 7, 5, 1, 3, 7, 5}, v, 20.0f, "STRS-PNT", "", st);
  ASSERT_EQ(st, 0);
  const std::vector<std::string> second = w.secondLines;
  w.Close();
  // Format order 1,3,5,7 corners, then mid nodes 2,4,6,8 of the model.
  // Surface A: node1=1, node3=2, node7=3, node5=4; mids: 2=(1+2)/2, 4=(2+4)/2, 6=(4+3)/2, 8=(3+1)/2.
  const auto lines = Lines(w.FullName());
  std::vector<std::string> a(lines.end() - 8, lines.end());
  const std::vector<std::string> wantA = {"  1.0000E+00", "  2.0000E+00", "  4.0000E+00", "  3.0000E+00",
                                          "  1.5000E+00", "  3.0000E+00", "  3.5000E+00", "  2.0000E+00"};
  EXPECT_EQ(a, wantA);
  const std::vector<std::string> wantB = {"*RESULTS 2",   "%DIMENSION 1", "%PER_ELEMENT_NODE #0", "  5.0000E+00",
                                          "  6.0000E+00", "  8.0000E+00", "  7.0000E+00",         "  5.5000E+00",
                                          "  7.0000E+00", "  7.5000E+00", "  6.0000E+00"};
  EXPECT_EQ(second, wantB);
}

TEST(VtfValues, FourNodeShellSkipsTheRepeatedPositionAndLivesKeepZero) {
  ClockGuard clock;
  const fs::path folder = Folder("values24");
  VtfWriter w = Writer(folder, "Q4");
  w.def.defined = w.def.pointResults = w.def.accumulated = true;
  w.def.code = 2;
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "MID-PLAN", "R1", st);
  w.newBlock = true;
  std::vector<float> v = {0.0f, 0.5f, 0.25f, 0.125f};
  v.resize(8, 9.0f);
  w.ElementValues(24, {1, 2, 1, 4, 3, 1, 2, 1, 4, 3}, v, 1.0f, "MID-PLAN", "", st);
  w.Close();
  const auto lines = Lines(w.FullName());
  const std::vector<std::string> got(lines.end() - 4, lines.end());
  // Values 1..4 go to nodes 1, 2, 4, 3; a usage factor of 0 stays 0.
  const std::vector<std::string> want = {"  0.0000E+00", "  2.0000E+00", "  8.0000E+00", "  4.0000E+00"};
  EXPECT_EQ(got, want);
}

TEST(VtfValues, PartDamagesByDirectionAndSeaState) {
  VtfWriter w;
  w.def.pointResults = w.def.partDamage = true;
  VtfPointDamage p;
  p.damagePerDirection = {0.1f, 0.3f};
  p.cyclesPerDirection = {100.0f, 300.0f};
  p.principalTf = {1.0f, 2.0f, 3.0f, 4.0f};                   // frequency 1: dirs 1, 2; frequency 2: dirs 1, 2
  p.partDamage = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};  // 2 directions x 3 sea states
  p.partCycles = {1, 2, 3, 4, 5, 6};
  struct Case {
    bool perDir;
    int code, dir, sea, freq;
    bool shared;
    float want;
  };
  const Case cases[] = {
      {true, 11, 2, 1, 1, false, 0.3f},        {true, 12, 2, 1, 1, false, 0.75f},
      {true, 13, 1, 1, 1, false, 100.0f},      {true, 17, 2, 1, 2, false, 4.0f},
      {false, 11, 1, 2, 1, false, 0.02f},      {false, 12, 1, 5, 1, false, 0.125f},
      {false, 13, 1, 3, 1, true, 3.0f + 6.0f}, {false, 11, 1, 1, 1, true, 0.01f + 0.04f},
  };
  for (const Case& c : cases) {
    w.def.perDirection = c.perDir;
    w.def.perSeaState = !c.perDir;
    w.def.code = c.code;
    w.def.direction = c.dir;
    w.def.seaState = c.sea;
    w.def.frequencyIndex = c.freq;
    p.sharedScatter = c.shared;
    float v = -1.0f;
    EXPECT_TRUE(w.PartDamage(p, v));
    EXPECT_NEAR(v, c.want, 1e-6f) << c.code << " " << c.perDir;
  }
  // A damage fraction of a point without damage is 0, not a division by zero.
  VtfPointDamage none;
  none.damagePerDirection = {0.0f, 0.0f};
  none.partDamage = {0.0f, 0.0f};
  w.def.code = 12;
  for (bool perDir : {true, false}) {
    w.def.perDirection = perDir;
    w.def.perSeaState = !perDir;
    w.def.seaState = w.def.direction = 1;
    float v = -1.0f;
    EXPECT_TRUE(w.PartDamage(none, v));
    EXPECT_EQ(v, 0.0f);
  }
  // Not a part-damage output: nothing is set.
  w.def.partDamage = false;
  float v = -1.0f;
  EXPECT_FALSE(w.PartDamage(p, v));
  EXPECT_EQ(v, -1.0f);
}

TEST(VtfValues, LifeLimitCapsLives) {
  EXPECT_FLOAT_EQ(VtfLife(1e-5f, 20.0f, 0.0f), 2e6f);
  EXPECT_FLOAT_EQ(VtfLife(1e-5f, 20.0f, 1000.0f), 1000.0f);
  EXPECT_FLOAT_EQ(VtfLife(0.0f, 20.0f, 1000.0f), 0.0f);
}

// ---- scalar and geometry blocks ----

TEST(VtfScalars, NamesAndTheGeometryList) {
  ClockGuard clock;
  const fs::path folder = Folder("names");
  VtfWriter w = Writer(folder, "N");
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "STRS-PNT", "R1", st);
  w.def.elementResults = w.def.longTerm = true;
  w.def.code = 18;
  w.def.probabilityExponent = 8;
  w.def.probabilityWeibull = true;
  w.def.component = "Sp1";
  w.elementBlocks = 11;
  w.resultBlocks = 4;
  w.geometryCount = 10;
  w.ScalarAndGeometry(2, "STRS-PNT", "", 1, false, st);
  EXPECT_EQ(w.geometryCount, 11);
  EXPECT_EQ(w.geometryLines, 6);
  w.def.code = 25;
  w.ScalarAndGeometry(2, "STRS-PNT", "", 1, false, st);
  w.Close();
  const std::string t = ReadAll(w.FullName());
  EXPECT_NE(t.find("%NAME \"LtrPar: MaxStress-Sp1/Glb PrbLev=-8.0 WeibFit WavDir=All\"\n"), std::string::npos) << t;
  EXPECT_NE(t.find("%NAME \"LtrPar: StaticStress-Sp1/Glb WavDir=All\"\n"), std::string::npos);
  EXPECT_NE(t.find("%DESCRIPTION \"Long Term Response. Element Fatigue Results\"\n%STEP 1\n     4\n"),
            std::string::npos);
  EXPECT_NE(t.find("%ELEMENTS\n    1,    2,    3,    4,    5,    6,    7,    8,    9,   10,\n   11\n"),
            std::string::npos);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

int FakeLongTerm(bool weibull, std::vector<float>& values, int& index) {
  // Point 3 has the largest amplitude; the fit shows in the values.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = weibull ? 100.0f + static_cast<float>(i) : 1.0f;
  values[0] = 3.0f;  // read as the point of the largest amplitude by code 26
  index = 2;
  return 0;
}

TEST(VtfChooser, ValuesAndValueIndexByParameterCode) {
  ClockGuard clock;
  const fs::path folder = Folder("chooser");
  VtfWriter w = Writer(folder, "C");
  w.def.elementResults = true;
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "SURF-PNT", "R1", st);
  VtfElementData e;
  e.type = 21;
  e.nodemap = {1, 2, 3, 4};
  e.pointNumbers = {11, 12, 13, 14};
  e.usage = {0.2f, 0.5f, 0.5f, 0.1f};  // the first of the two largest wins
  e.cycles = {10, 20, 90, 40};         // not the largest cycle count
  e.thickness = {1.1f, 1.2f, 1.3f, 1.4f};
  e.kFactors = {2.0f, 3.0f, 4.0f};
  e.designLife = 20.0f;
  struct Case {
    int code;
    const char* line;
  };
  const Case cases[] = {{1, "  5.0000E-01"}, {2, "  4.0000E+01"},  {3, "  2.0000E+01"}, {7, "  1.1000E+00"},
                        {9, "  3.0000E+00"}, {20, "  1.0100E+02"}, {26, "  13"}};
  std::vector<float> values;
  for (const Case& c : cases) {
    w.def.code = c.code;
    w.def.probabilityWeibull = true;
    w.newBlock = false;
    VtfChooseValues(w, e, values, &FakeLongTerm, "SURF-PNT", "", st);
    ASSERT_EQ(st, 0);
  }
  w.Close();
  const auto lines = Lines(w.FullName());
  std::vector<std::string> got(lines.end() - 7, lines.end());
  std::vector<std::string> want;
  for (const Case& c : cases) want.push_back(c.line);
  EXPECT_EQ(got, want);
  // A long-term code without the long-term routine is refused.
  w.def.code = 18;
  VtfChooseValues(w, e, values, nullptr, "SURF-PNT", "", st);
  EXPECT_EQ(st, -1);
}

// The long-term values a run made for the element are written as they are,
// at the point of the largest long-term maximum stress (not the point of the
// largest usage factor), and code 26 turns the point of the largest
// amplitude into that check point's number.
TEST(VtfChooser, LongTermValuesOfTheRunAreWrittenPerCheckPoint) {
  ClockGuard clock;
  const fs::path folder = Folder("chooser-lt");
  VtfWriter w = Writer(folder, "L");
  w.def.longTerm = true;
  w.def.elementResults = true;
  std::string filsta = "NEW";
  int st = 0;
  w.Open(filsta, "ContourPlot", "SURF-PNT", "R1", st);
  VtfElementData e;
  e.type = 21;
  e.nodemap = {1, 2, 3, 4};
  e.pointNumbers = {11, 12, 13, 14};
  e.usage = {0.9f, 0.1f, 0.1f, 0.1f};
  e.hasLongTerm = true;
  e.longTerm = {150.0f, 175.5f, 120.0f, 90.0f};
  e.longTermIndex = 2;
  std::vector<float> values;
  w.def.code = 18;
  w.newBlock = false;
  VtfChooseValues(w, e, values, nullptr, "SURF-PNT", "", st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(w.valueIndex, 2) << "the point of the largest maximum stress, not of the largest usage";
  w.def.code = 26;
  e.longTerm = {3.0f, 3.0f, 3.0f, 3.0f};
  VtfChooseValues(w, e, values, nullptr, "SURF-PNT", "", st);
  ASSERT_EQ(st, 0);
  w.Close();
  const auto lines = Lines(w.FullName());
  // Element results: the value of the point of the largest maximum stress.
  const std::vector<std::string> got(lines.end() - 2, lines.end());
  EXPECT_EQ(got, (std::vector<std::string>{"  1.7550E+02", "  13"}));
}

// PRINT of two runs with two long-term parameters makes four writes: only
// the first starts the file (when "New" is chosen), the others append, and
// the last is flagged. Without long-term response there is one per run.
TEST(VtfPrintWrites, RunsTimesComponentsAndParameters) {
  const std::vector<KvVtfWrite> w = KvVtfPrintWrites({"R1", "R2"}, {"Sp1"}, {"MAX STRESS", "STATIC STRESS"}, true);
  ASSERT_EQ(w.size(), 4u);
  const std::pair<const char*, int> order[] = {{"R1", 18}, {"R1", 25}, {"R2", 18}, {"R2", 25}};
  for (std::size_t i = 0; i < w.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w[i].run, order[i].first);
    EXPECT_EQ(w[i].code, order[i].second);
    EXPECT_EQ(w[i].component, "Sp1");
    EXPECT_EQ(w[i].parameter_index, i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(w[i].count, static_cast<int>(i + 1));
    EXPECT_EQ(w[i].newFile, i == 0);
    EXPECT_EQ(w[i].last, i == 3);
  }
  const std::vector<KvVtfWrite> old = KvVtfPrintWrites({"R1", "R2"}, {}, {}, false);
  ASSERT_EQ(old.size(), 2u);
  EXPECT_FALSE(old[0].newFile) << "\"Old\" appends from the first write";
  EXPECT_TRUE(old[1].last);
}

// Long-term stress components are matched ignoring case; parameters after
// upper-casing; anything else is refused (empty name, code 0).
TEST(VtfLongTermNames, ComponentsAndParametersOfTheDialogs) {
  const std::pair<const char*, const char*> components[] = {
      {"sp1", "Sp1"}, {"SEQ", "Seq"}, {"sZx", "Szx"}, {" Sp3", "Sp3"}, {"Sq1", ""}, {"Sp", ""}, {"Sp12", ""}, {"", ""}};
  for (const auto& [given, stored] : components) EXPECT_EQ(KvVtfComponentName(given), stored) << given;
  const std::pair<const char*, int> parameters[] = {
      {"MAX STRESS", 18},          {"max stress", 18},    {"Weibull Shape", 5}, {"WEIBULL SCALE", 4},
      {"Max Amplitude Point", 26}, {"Static Stress", 25}, {"MAX STRESSES", 0},  {"", 0}};
  for (const auto& [given, code] : parameters) EXPECT_EQ(KvVtfLongTermCode(given), code) << given;
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A mixed run of shells and solids written whole, for each kind of
// output, passes the checker; a second run appended to it too.
TEST(VtfRunOutput, EveryKindOfOutputMakesAValidFile) {
  ClockGuard clock;
  const fs::path folder = Folder("runs");
  std::vector<fs::path> checked;
  VtfRun run;
  run.name = "R7";
  run.nodes = PlateNodes();
  for (int k = 1; k <= 8; ++k) run.nodes.push_back({200 + k, 0.1 * k, 2.0, 0.2 * k});
  run.elements = PlateElements();
  run.elements.push_back({31, 21, {201, 202, 203, 204, 205, 206, 207, 208}});
  VtfElementData shell;
  shell.type = 24;
  shell.nodemap = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3};
  shell.pointNumbers = {1, 2, 3, 4, 5, 6, 7, 8};
  shell.usage = shell.cycles = shell.partDamage = shell.thickness = {1, 2, 3, 4, 5, 6, 7, 8};
  shell.designLife = 20;
  VtfElementData solid = shell;
  solid.type = 21;
  solid.nodemap = {1, 2, 3, 4, 5, 6, 7, 8};
  run.data = {shell, shell, solid};
  struct Case {
    const char* name;
    bool element, point, accumulated, part;
    const char* side;
    const char* kind;
    int resultBlocks;
  };
  const Case cases[] = {{"elem", true, false, false, false, "", "STRS-PNT", 1},
                        {"both", false, true, true, false, "", "STRS-PNT", 2},
                        {"top", false, true, true, false, "TOP", "STRS-PNT", 1},
                        {"mid", false, true, true, false, "", "MID-PLAN", 1},
                        {"part", false, true, false, true, "", "SURF-PNT", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtfWriter w = Writer(folder, c.name);
    w.def.defined = true;
    w.def.elementResults = c.element;
    w.def.pointResults = c.point;
    w.def.accumulated = c.accumulated;
    w.def.partDamage = c.part;
    w.def.perDirection = c.part;
    run.shellSide = c.side;
    run.pointKind = c.kind;
    int st = 0;
    VtfWriteRun(w, run, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(w.resultBlocks, c.resultBlocks);
    EXPECT_FALSE(w.IsOpen());
    fs::copy_file(w.FullName(), w.FullName() + ".first.vtf", fs::copy_options::overwrite_existing);
    checked.push_back(w.FullName() + ".first.vtf");
    w.def.newFile = false;
    VtfWriteRun(w, run, st);
    EXPECT_EQ(w.elementBlocks, 2);
    checked.push_back(w.FullName());
  }
  EXPECT_VTF_VALID(checked);
  VtfWriter h = Writer(folder, "hot");
  run.pointKind = "HOTSPOTS";
  int st = 0;
  VtfWriteRun(h, run, st);
  EXPECT_EQ(st, 1);
  EXPECT_FALSE(fs::exists(h.FullName()));
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A part-damage direction is matched in degrees rounded to 0.01.
TEST(VtfDirections, FortyFiveDegreesMatchItsRadiansAndNotANeighbour) {
  const struct {
    float radians, degrees;
    bool matches;
  } cases[] = {{0.785398f, 45.0f, true},  {0.785398f, 45.01f, false}, {0.785398f, 44.99f, false},
               {1.5707964f, 90.0f, true}, {0.0000100f, 0.0f, true},   {-0.0000100f, 0.0f, true}};
  for (const auto& c : cases) EXPECT_EQ(KvVtfDirectionMatches(c.radians, c.degrees), c.matches) << c.degrees;
}

// The checker itself: each broken copy of a good file gives its fault.
TEST(VtfChecker, FindsEachKindOfFault) {
  const std::string good = ReadAll(KORVEL_VTF_GOLDEN "/shell24.vtf");
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  };
  std::vector<Case> cases = {
      {"first", replaced("*VTF-1.00", "*VTF-2.00"), "the first line is not *VTF-1.00"},
      {"twice", replaced("*RESULTS 2", "*RESULTS 1"), "second *RESULTS 1"},
      {"header", replaced("*ELEMENTS 1", "*ELEMENTS"), "block header not of the form"},
      {"nodesref", replaced("%NODES #1", "%NODES #4"), "%NODES #4 names no nodes block"},
      {"perelem", replaced("%PER_ELEMENT_NODE #1\n  5.0", "%PER_ELEMENT_NODE #3\n  5.0"),
       "%PER_ELEMENT_NODE #3 names no element block"},
      {"count", replaced("  1.7000E-01\n", ""), "*RESULTS 2: 7 values, element block 1 needs 8"},
      {"nodes", replaced("      12      102      103      106      105", "      12      102      103      106"),
       "QUADS elements do not hold 4 nodes each"},
      {"nodeid", replaced("      105      104\n", "      105      999\n"), "element 11 names node 999"},
      {"step", replaced("%STEP 1\n     2", "%STEP 1\n     5"), "names result block 5"},
      {"geometry", replaced("%ELEMENTS\n    1", "%ELEMENTS\n    1,    2"), "names element block 2"},
  };
  // Curve blocks: a good one, then each fault in a copy of it.
  const std::string curves =
      "*VTF-1.00\n#\n*2DPLOTSERIES 1\n%NAME \"Korvel\\TransferFunctions001\\EleStresses\"\n"
      "%XAXIS_NAME \"Period\"\n%YAXIS_NAME \"stress\"\n%SERIES 1\n%SERIES_NAME \"Blk001\\Ele\"\n#\n"
      "  0.5000000    1.234560E+02\n%SERIES 2\n%SERIES_NAME \"Blk001\\Ele2\"\n  1.0000000    2.000000E+00\n \n";
  auto curve = [&](const std::string& from, const std::string& to) {
    std::string t = curves;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  const std::vector<Case> curveCases = {
      {"seriestwice", curve("%SERIES 2", "%SERIES 1"), "second %SERIES 1"},
      {"seriesfield", curve("  1.0000000", " **********"), "series line does not hold two numbers"},
      {"seriesquote", curve("\\Ele2\"", "\\Ele2"), "series name not in double quotes"},
      {"seriesblock", curve("%SERIES 2\n", "*2DPLOTSERIES 1\n%SERIES 2\n"), "second *2DPLOTSERIES 1"},
  };
  cases.insert(cases.end(), curveCases.begin(), curveCases.end());
  const fs::path folder = Folder("checker");
  WriteFile(folder / "curves.vtf", curves);
  std::vector<fs::path> files = {fs::path(KORVEL_VTF_GOLDEN "/shell24.vtf"), folder / "curves.vtf"};
  for (const Case& c : cases) {
    files.push_back(folder / (std::string(c.name) + ".vtf"));
    WriteFile(files.back(), c.text);
  }
  if (!CheckerRuns()) GTEST_SKIP() << "the format checker needs python3, which is not installed (nor under Wine)";
  // One run of the checker over all files; its lines begin with the file.
  const std::string all = CheckerFaults(files);
  EXPECT_EQ(all.find(files[0].string()), std::string::npos) << all;
  EXPECT_EQ(all.find(files[1].string() + ":"), std::string::npos) << all;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    bool found = false;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);)
      found = found || (l.rfind(files[i + 2].string() + ": ", 0) == 0 && l.find(cases[i].fault) != std::string::npos);
    EXPECT_TRUE(found) << cases[i].name << "\n" << all;
  }
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST(VtfFile, NameAndModelRefusals) {
  VtfWriter n;
  struct Case {
    const char *prefix, *name, *ext, *want;
  };
  const Case names[] = {{"", "Korvel", "vtf", "Korvel.vtf"},
                        {"out/  ", "PANEL   ", "vtf  ", "out/PANEL.vtf"},
                        {"", "X", "abcdefghijk", "X.abcdefghij"}};
  for (const Case& c : names) {
    n.prefix = c.prefix;
    n.name = c.name;
    n.extension = c.ext;
    EXPECT_EQ(n.FullName(), c.want);
  }

  ClockGuard clock;
  const fs::path folder = Folder("refusals");
  // No node with coordinates: STATUS 1 and the message, the elements
  // block still follows.
  VtfWriter w = Writer(folder, "NONODES");
  VtfNodeList nodes = PlateNodes();
  for (VtfNode& v : nodes) v.hasCoords = false;
  int st = 0;
  w.ContourPlot("STRS-PNT", "", "R1", 1, nodes, PlateElements(), st);
  w.Close();
  EXPECT_EQ(st, 1);
  EXPECT_EQ(w.message, "Error in KVVTFP: No nodes found");
  const std::string t = ReadAll(w.FullName());
  EXPECT_NE(t.find("*NODES 1\n%WITH_ID\n*ELEMENTS 1\n"), std::string::npos);

  // A run without elements: STATUS -1 and the message naming the run.
  VtfWriter e = Writer(folder, "NOELEMS");
  VtfRun run;
  run.name = "EMPTY";
  run.nodes = PlateNodes();
  VtfWriteRun(e, run, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(e.message, "Print of element data to vtf file for run EMPTY: No elements found");
  EXPECT_FALSE(e.IsOpen());
}

}  // namespace
}  // namespace korvel
