// Values checked where they enter the response statistics, through the
// shipped program with the module's menu file: a value that is not finite,
// or too large for the computations and the graphics, a General Gamma shape
// without moments, a range of more spectra than the program holds, and a
// WAMIT set whose scale factors or numbers cannot be taken are refused with
// a message, and the command file stops with a non-zero exit.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelValueLimits : public sessiontest::KorvelRun {
 protected:
  std::string Prepared(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    const std::string folder = Folder(name);
    std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
    return folder;
  }
  KorvelResult Run(const std::string& folder, const std::string& commands) {
    return KorvelRun::Run(folder, "M", "NEW", commands, "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  static bool Has(const KorvelResult& r, const std::string& text) {
    return (r.out + r.err).find(text) != std::string::npos;
  }
};

const std::string kHeave =
    "CREATE RESPONSE-VARIABLE HEAVE 'User heave' USER-SPECIFIED ZERO-SPEED 0 ( 0 1.2 0.5 0.1  0 0.2 1 0  "
    "0 2.0 0.1 0.02 )\n";

// Each refused line stops the file: the line after it, which would succeed,
// is not run.
TEST_F(KorvelValueLimits, ValuesBeyondTheLimitsAreRefusedWhereTheyAreTyped) {
  struct Case {
    std::string line, message;
    int refused = 2;
  };
  const std::vector<Case> cases{
      // No finite moments: the response spectrum would stop in the gamma
      // function.
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 1 1", "L must exceed 3 and N 0."},
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 1e20 1",
       "General Gamma spectra with L = 1.0E+20 and N = 1.0"},
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 5 1e31", "is not a finite number of at most 1.0E+30"},
      // A range of 100,001 spectra, and one of 26.
      {"CREATE WAVE-SPECTRUM PM 'pm' PIERSON-MOSKOWITZ FULL-RANGE 2 1e38 0.8", "The value of PTzMax = 1E+38"},
      {"CREATE WAVE-SPECTRUM PM 'pm' PIERSON-MOSKOWITZ FULL-RANGE 2 22.5 0.8",
       "A range makes at most 25 spectra: use a larger increment."},
      {"CREATE RESPONSE-VARIABLE H2 'h' USER-SPECIFIED ZERO-SPEED 0 ( 0 1.2 0.5 0.1  0 0.2 1e37 0 )",
       "The value of an entry of the table = 1E+37"},
      {"CREATE RESPONSE-VARIABLE TW 'Twice' GENERAL-COMBINATION ( HEAVE 1e36 )", "The value of a factor = 1E+36"},
      {"CREATE SPEED-REDUCTION-CURVE SPD 'Curve' ( 2 0.25  4 1e37 )", "The value of a Froude number = 1E+37"},
      {"CREATE SPECIFIC-POINT P1 'Deck corner' 3 -2 1e38", "The value of a coordinate = 1E+38"},
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 5 4\n"
       "CHANGE CHANGE-WAVE-SPECTRUM G1 'g' GENERAL-GAMMA 4 8 1 1",
       "General Gamma spectra with L = 1 and N = 1:", 3},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string folder = Prepared("c" + std::to_string(i));
    const KorvelResult r =
        Run(folder, kHeave + cases[i].line + "\nCREATE WAVE-SPECTRUM OK 'pm' PIERSON-MOSKOWITZ SINGLE 2 8\n");
    EXPECT_TRUE(Has(r, cases[i].message)) << cases[i].line << "\n" << r.out;
    EXPECT_TRUE(Has(r, "Line " + std::to_string(cases[i].refused) + " of the command file cmd.jnl was refused"))
        << cases[i].line << "\n"
        << r.out;
    EXPECT_FALSE(Has(r, "Created Pierson")) << cases[i].line;
    EXPECT_NE(r.code, 0) << cases[i].line;
  }

  // The limits let ordinary values through: 25 spectra of a range, a
  // General Gamma shape of L = 5, N = 4, and the response spectrum of it.
  const std::string folder = Prepared("ordinary");
  const KorvelResult r = Run(folder, kHeave +
                                         "CREATE WAVE-SPECTRUM PM 'pm' PIERSON-MOSKOWITZ FULL-RANGE 2 21.2 0.8\n"
                                         "CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 5 4\n"
                                         "CREATE RESPONSE-SPECTRUM HEAVE 0 G1 NONE\nFILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r, "from PM1 (Tz = 2.0) to PM25 (Tz = 21.2)")) << r.out;
  EXPECT_TRUE(Has(r, "Created response spectrum")) << r.out;
}

// The scale factors of the geometry file and the numbers of the result
// files: a set that gives one that cannot be taken is not read, and the
// command file stops.
TEST_F(KorvelValueLimits, WamitFilesWithValuesThatCannotBeTakenAreNotRead) {
  struct Case {
    std::string name;
    double gravity, ulen;
    std::string extension, line;  // a line put at the start of that file, when given
    std::string message;
  };
  const double nan = std::nan("");
  const std::vector<Case> cases{
      {"gravity0", 0.0, 80.0, "", "", "The value of gravity = 0 in the WAMIT geometry file"},
      {"gravityneg", -9.81, 80.0, "", "", "The value of gravity = -9.81 in the WAMIT geometry file"},
      {"lengthnan", 9.81, nan, "", "", "The value of a number in a line of a WAMIT file = NaN"},
      {"inf4", 9.81, 80.0, ".4", "12.0 0.0 3 inf 0.0 1.0 0.0",
       "The value of a number in a line of a WAMIT file = Infinity"},
      {"huge4", 9.81, 80.0, ".4", "12.0 0.0 3 1e36 0.0 1.0 0.0",
       "The value of a number in a line of a WAMIT file = 1E+36"},
      // Panel pressures: a symmetry part and a panel number beyond what
      // their counter can hold.
      {"part", 9.81, 80.0, ".5p", "12.0 0.0 -2147483648 1 1.0 0.0 1.0 0.0",
       "gives the symmetry part\n      -2147483648, where 1 to 4 is allowed."},
      {"part70000", 9.81, 80.0, ".5p", "12.0 0.0 70000 70000 1.0 0.0 1.0 0.0",
       "gives the symmetry part 70000,\n      where 1 to 4 is allowed."},
      {"panel", 9.81, 80.0, ".5p", "12.0 0.0 1 70000000 1.0 0.0 1.0 0.0",
       "gives the panel number 70000000,\n      where 1 to 16777216 is allowed."},
  };
  for (const Case& c : cases) {
    const std::string folder = Prepared(c.name);
    wamitgen::BargeSet set;
    set.gravity = c.gravity;
    set.ulen = c.ulen;
    ASSERT_TRUE(wamitgen::WriteBargeSet(set, In(folder, "barge")));
    if (!c.line.empty()) {
      const std::string file = In(folder, "barge" + c.extension);
      const std::string old = std::filesystem::exists(file) ? sessiontest::ReadFile(file) : "";
      sessiontest::WriteFile(file, c.line + "\n" + old);
    }
    const KorvelResult r = Run(folder, "FILE READ ' ' 'barge' WAMIT-OUTPUT\nPRINT BODIES\n");
    EXPECT_TRUE(Has(r, c.message)) << c.name << "\n" << r.out;
    EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << c.name << "\n" << r.out;
    EXPECT_FALSE(Has(r, "Gravity:               0.00")) << c.name;
    EXPECT_NE(r.code, 0) << c.name;
  }

  // A panel pressure of an ordinary panel is read.
  {
    const std::string folder = Prepared("panelok");
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
    sessiontest::WriteFile(In(folder, "barge.5p"), "12.0 0.0 1 1 1.0 0.0 1.0 0.0\n");
    const KorvelResult r = Run(folder, "FILE READ ' ' 'barge' WAMIT-OUTPUT\nFILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r, "Transfer of body data completed")) << r.out;
  }

  // A geometry file without its "ULEN GRAV" line: the symmetry line "0 0"
  // stands in its place.
  const std::string folder = Prepared("noulen");
  ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
  const std::string gdf = In(folder, "barge.gdf");
  std::string text = sessiontest::ReadFile(gdf);
  const std::size_t second = text.find('\n') + 1;
  text.erase(second, text.find('\n', second) + 1 - second);
  sessiontest::WriteFile(gdf, text);
  const KorvelResult r = Run(folder, "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  EXPECT_TRUE(Has(r, "The value of gravity = 0 in the WAMIT geometry file")) << r.out;
  EXPECT_NE(r.code, 0);
}

// FILE READ on a full disc: the test copy of the program fails every write
// from the N-th on, for every other N of the run (a run is some 115
// writes); wherever the scratch file of the import is the first to fail,
// the message names the full disc.
TEST_F(KorvelValueLimits, AFileReadOnAFullDiscSaysTheDiscIsFull) {
  program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);
  int scratchFailures = 0;
  for (int n = 1; n <= 120; n += 2) {
    const std::string folder = Prepared("full" + std::to_string(n));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
    platform::SetEnvironment("KORVEL_TEST_FAULTS", "nospace-from=" + std::to_string(n));
    const KorvelResult r = Run(folder, "FILE READ ' ' 'barge' WAMIT-OUTPUT\nFILE EXIT\n");
    platform::SetEnvironment("KORVEL_TEST_FAULTS", std::nullopt);
    if (!Has(r, "Error detected when transferring") && !Has(r, "Cannot open scratch VKB file")) continue;
    ++scratchFailures;
    EXPECT_TRUE(Has(r, "cannot be written:\n      no space is left on the disc.")) << n << "\n" << r.out;
    EXPECT_NE(r.code, 0) << n;
  }
  EXPECT_GT(scratchFailures, 0) << "no run failed in the scratch file";
}

}  // namespace
}  // namespace korvel
