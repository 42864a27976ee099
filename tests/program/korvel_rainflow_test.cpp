// The rainflow counting of the fatigue check chosen from a command file
// through the real program: DEFINE FATIGUE-RAINFLOW-COUNTING takes the
// option, the time step, the step exponent and the seed; a run then counts
// the cycles of a simulated stress history instead of taking them from the
// spectral moments; a time
// step or an exponent that no history can have is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

class KorvelRainflow : public KorvelRun {};

constexpr const char* kPrint = "PRINT FATIGUE-CHECK-RESULTS 'R1' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n";

TEST_F(KorvelRainflow, TheOptionSetInACommandFileMakesTheRunCountRainflowCycles) {
  const std::string spectral = Folder("spectral"), rainflow = Folder("rainflow");
  const std::string run = "RUN FATIGUE-CHECK 'R1' 'Cycles' ELEMENT-FATIGUE-CHECK NO\n";
  const KorvelResult s = Run(spectral, "EXA", "NEW", ExampleModelCommands() + run + kPrint + "FILE EXIT\n");
  ASSERT_EQ(s.code, 0) << s.out << s.err;
  const KorvelResult r =
      Run(rainflow, "EXA", "NEW",
          ExampleModelCommands() + "DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.25 12 4711\n" + run + kPrint + "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // Element 5004's line: usage factor, then the count of stress cycles.
  const auto row = [](const std::string& out) {
    const std::size_t at = out.find("\n5004    *FAIL ");
    return at == std::string::npos ? std::string() : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  };
  const std::string moments = row(s.out), counted = row(r.out);
  ASSERT_FALSE(moments.empty()) << s.out;
  ASSERT_FALSE(counted.empty()) << r.out;
  // The counted cycles of a simulated history are not the spectral
  // moments' count, and the damage is close to the spectral one.
  EXPECT_NE(moments.substr(50, 10), counted.substr(50, 10)) << moments << "\n" << counted;
  const double um = std::stod(moments.substr(14, 9)), uc = std::stod(counted.substr(14, 9));
  EXPECT_NEAR(uc, um, 0.2 * um) << moments << "\n" << counted;
  const std::string journal = JournalBody(ReadFile(In(rainflow, "EXA.JNL")));
  EXPECT_NE(journal.find("DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.25 12 4711\n"), std::string::npos) << journal;
}

TEST_F(KorvelRainflow, ATimeStepOrStepExponentNoHistoryCanHaveIsRefused) {
  struct Case {
    const char* values;
    const char* said;
  };
  const Case cases[] = {
      {"0 14 1", "The time step of the rainflow counting must be a positive number:"},
      {"-0.2 14 1", "The time step of the rainflow counting must be a positive number:"},
      {"0.2 0 1", "The step exponent of the rainflow counting must lie between 1 and 30:"},
      {"0.2 31 1", "The step exponent of the rainflow counting must lie between 1 and 30:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    const std::string folder = Folder(std::string("bad-") + std::to_string(&c - cases));
    const KorvelResult r =
        Run(folder, "EXA", "NEW",
            std::string("DEFINE FATIGUE-RAINFLOW-COUNTING ON ") + c.values + "\nPRINT RUN-OVERVIEW RUNS\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("PRINT RUN-OVERVIEW"), std::string::npos) << "the rest of the file is not run\n" << r.out;
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
