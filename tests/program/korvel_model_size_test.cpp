// The size of a model file of the bundled example: the demo's settings,
// the transfer of the panel and three runs of the plate's fatigue check.
// Each of the model's 31 directories keeps on the file its control data and
// only the used part of its page map (a result directory would otherwise
// carry 16 pages of map from the transfer on: 10 MB for this model); what
// the model reads back is the same in the session that made the runs and
// after it is opened again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

namespace fs = std::filesystem;

#ifdef KORVEL_EXAMPLE_DIR

class KorvelModelSize : public KorvelRun {};

// The demo's command file up to its run, with the example's folder as the
// prefix of the results file.
std::string DemoSettings() {
  std::ifstream in(KORVEL_DEMO_COMMANDS);
  std::ostringstream kept;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RUN ", 0) == 0 || line.rfind("FILE EXIT", 0) == 0) continue;
    if (line.rfind("FILE OPEN", 0) == 0) line = std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR + "/' 'PANEL' VKU";
    kept << line << "\n";
  }
  return kept.str();
}

// The element rows of a print of the run's results.
std::string ResultRows(const std::string& out, const std::string& run) {
  const std::size_t at = out.find("Element fatigue results printed for run " + run);
  if (at == std::string::npos) return "";
  std::istringstream in(out.substr(at));
  std::string line, rows;
  int count = 0;
  while (std::getline(in, line) && count < 200) {
    if (line.size() > 8 && line.rfind("5", 0) == 0 && line.find("YTXC-I") != std::string::npos) {
      rows += line + "\n";
      ++count;
    }
  }
  return rows;
}

std::string Print(const std::string& run) {
  return "PRINT FATIGUE-CHECK-RESULTS '" + run + "' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n";
}

TEST_F(KorvelModelSize, TheExampleWithThreeRunsStaysSmallAndReadsBackTheSame) {
  const std::string dir = Folder("three");
  std::string commands = DemoSettings();
  for (const char* run : {"R1", "R2", "R3"}) {
    commands += std::string("RUN FATIGUE-CHECK '") + run + "' 'Bottom plate, 20 years' ELEMENT-FATIGUE-CHECK NO\n";
  }
  commands += Print("R1") + Print("R3") + "FILE EXIT\n";
  const KorvelResult made = Run(dir, "DEMO", "NEW", commands);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::string r1 = ResultRows(made.out, "R1"), r3 = ResultRows(made.out, "R3");
  ASSERT_EQ(std::count(r1.begin(), r1.end(), '\n'), 200) << made.out;
  EXPECT_EQ(r1, r3);
  EXPECT_NE(r1.find("5010    *FAIL 2.445E+00 7       StrsPt  8.179E+00  8.121E+07  YTXC-I"), std::string::npos) << r1;

  // 2.4 MB; 10.5 MB while each directory's whole page map was kept.
  const auto bytes = fs::file_size(In(dir, "DEMO.MOD"));
  EXPECT_LT(bytes, 20u * 1024 * 1024);
  EXPECT_LT(bytes, 4u * 1024 * 1024);

  // Opened again: the same rows, and a fourth run adds to the model.
  const KorvelResult again =
      Run(dir, "DEMO", "OLD",
          Print("R1") + Print("R3") + "RUN FATIGUE-CHECK 'R4' 'Again' ELEMENT-FATIGUE-CHECK NO\n" + Print("R4") +
              "FILE EXIT\n");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_EQ(ResultRows(again.out, "R1"), r1);
  EXPECT_EQ(ResultRows(again.out, "R3"), r1);
  EXPECT_EQ(ResultRows(again.out, "R4"), r1);
  EXPECT_LT(fs::file_size(In(dir, "DEMO.MOD")), 4u * 1024 * 1024);
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
