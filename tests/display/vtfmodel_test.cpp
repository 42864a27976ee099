// The model of a viewer file read from a results file: nodes with and
// without coordinates, elements with their external node numbers, and the
// file they make passing the format checker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/vtf.h"
#include "display/vtfmodel.h"
#include "foundation/utility/dates.h"
#include "tests/display/vtf_checker.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Two 8-node shells side by side (internal elements 1 and 2, external 501
// and 502) over 13 nodes numbered 1001 upward; node 13 has no coordinates.
ResultsFileSpec TwoQuads8() {
  ResultsFileSpec spec;
  ResultsDataGroup nodes{"GNODE", 31, {}}, coords{"GCOORD", 21, {}};
  const float xy[13][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2},
                           {0, 1}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 2}};
  for (int n = 1; n <= 13; ++n) {
    nodes.records.push_back({1000.0f + n, static_cast<float>(n), 6, 0});
    if (n < 13) coords.records.push_back({static_cast<float>(n), xy[n - 1][0], xy[n - 1][1], 0.5f});
  }
  spec.groups = {
      nodes,
      coords,
      {"GELMNT1", 31, {{501, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {502, 2, 28, 0, 3, 9, 10, 11, 12, 13, 5, 4}}}};
  return spec;
}

TEST(VtfModel, NodesAndElementsComeFromTheResultsFile) {
  OpenResultsFile file;
  const std::string dir = RunFolderText();
  file.Open(TwoQuads8(), dir + "vtf_quads8.rf", dir + "vtf_quads8.prt");
  VtfNodeList nodes;
  int st = 0;
  VtfReadNodes(nodes, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(nodes.size(), 13u);
  EXPECT_EQ(nodes[0].number, 1001);
  EXPECT_DOUBLE_EQ(nodes[3].x, 2.0);
  EXPECT_DOUBLE_EQ(nodes[3].z, 0.5);
  EXPECT_FALSE(nodes[12].hasCoords);
  std::vector<VtfElement> elements(2);
  for (int i = 1; i <= 2; ++i) {
    VtfReadElement(i, elements[static_cast<std::size_t>(i - 1)], st);
    ASSERT_EQ(st, 0);
  }
  EXPECT_EQ(elements[1].number, 502);
  EXPECT_EQ(elements[1].type, 28);
  EXPECT_EQ(elements[1].nodes, (std::vector<int>{1003, 1009, 1010, 1011, 1012, 1013, 1005, 1004}));
  VtfElement missing;
  VtfReadElement(7, missing, st);
  EXPECT_EQ(st, -1);
  file.Close();

  // The node without coordinates is left out; element 502 names it, so the
  // checker must find that fault and nothing else.
  VtfWriter w;
  w.prefix = dir;
  w.name = "vtf_quads8";
  int cst = 0;
  w.ContourPlot("STRS-PNT", "", "R1", 1, nodes, elements, cst);
  w.Close();
  if (!CheckerRuns()) GTEST_SKIP() << "the format checker needs python3, which is not installed (nor under Wine)";
  const std::string out = w.FullName() + ".check";
  const std::string cmd = "python3 \"" KORVEL_VTF_CHECKER "\" \"" + w.FullName() + "\" > \"" + out + "\" 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const std::string faults = ReadAll(out);
  EXPECT_NE(faults.find("element 502 names node 1013, not in *NODES 1"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("element 501"), std::string::npos) << faults;
}

}  // namespace
}  // namespace korvel
