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

#include "envfat/funtab.h"
#include "envfat/snlib.h"
#include "platform/files.h"
#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/respstat/stored_function.h"
#include "tests/session/opened_model.h"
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
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 1 1",
       "N must be above 0 and at most 12, L at least 3 + N / 1000 and at most 40;\n      with N = 1, L from 3.001 to "
       "12.06."},
      {"CREATE WAVE-SPECTRUM G1 'g' GENERAL-GAMMA SINGLE 4 8 1e20 1",
       "General Gamma spectra with L = 1.0E+20 and N = 1.0"},
      // Moments that the closed form cannot give: D9LGIT found no
      // convergence.
      {"CREATE WAVE-SPECTRUM G2 'g' GENERAL-GAMMA SINGLE 4 8 1e5 1e5",
       "N must be above 0 and at most 12, L at least 3 + N / 1000 and at most 40.\n      No wave spectra are made"},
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

// The long-term environment of the barge with every sea state of YTX-NA in
// the General Gamma shape L, N.
std::string GammaEnvironment(const std::string& shape) {
  return "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-NA\n"
         "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA GENERAL-GAMMA " +
         shape + " ALL\n";
}

// A General Gamma shape outside the range the moments and the densities'
// coefficients are computed in is refused where it is assigned, with that
// range, in the response statistics as in the main menu; the shapes at
// the edges of the range are assigned, and the long-term response of the
// sea states in them is computed.
TEST_F(KorvelValueLimits, AGeneralGammaShapeOutsideItsRangeIsNotAssigned) {
  struct Case {
    std::string shape, said;
  };
  const std::string range = "N must be above 0 and at most 12, L at least 3 + N / 1000 and at most 40";
  const std::vector<Case> refused{
      {"1 1", "The General Gamma shape has L = 1.0 and N = 1.0:\n      " + range +
                  ";\n      with N = 1, L from 3.001 to 12.06."},
      {"3 4", "has L = 3.0 and N = 4.0:"},
      {"5 0", "has L = 5.0 and N = 0.0:\n      " + range + "."},
      {"5 -4", "has L = 5.0 and N = -4.0:"},
      {"1e5 1e5", "has L = 100000.0 and N = 100000.0:\n      " + range + "."},
      {"41 4", "has L = 41.0 and N = 4.0:"},
      {"5 13", "has L = 5.0 and N = 13.0:"},
      {"12.1 1", "with N = 1, L from 3.001 to 12.06."},
      // The closed-form moments would lose their digits: m0 came out -1.6.
      {"3.001 12", "with N = 12, L from 3.012 to 40.00."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.shape);
    const std::string folder = Prepared("gg" + std::to_string(&c - refused.data()));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
    const KorvelResult r =
        Run(folder, GammaEnvironment(c.shape) + "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE PITCH 0\nFILE EXIT\n");
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(Has(r, c.said)) << r.out;
    EXPECT_TRUE(Has(r, "The General Gamma spectrum is NOT assigned")) << r.out;
    EXPECT_TRUE(Has(r, "Line 4 of the command file cmd.jnl was refused")) << r.out;
    EXPECT_FALSE(Has(r, "Establishing environmental data")) << r.out;
    EXPECT_FALSE(Has(r, "WALKBACK")) << r.out;
  }
  // The main menu's ASSIGN refuses the same.
  {
    const std::string folder = Folder("main");
    OfferedMenu(folder);
    const KorvelResult r =
        KorvelRun::Run(folder, "T1", "NEW", "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA GENERAL-GAMMA 1 1 ALL\nFILE EXIT\n",
                       "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(Has(r, "The General Gamma shape has L = 1.0 and N = 1.0:")) << r.out;
    EXPECT_TRUE(Has(r, "The General Gamma spectrum is NOT assigned")) << r.out;
  }
  // At the edges: the long-term response of the sea states, and the
  // response spectrum of a spectrum of the same shape, its densities and
  // moments finite.
  const std::vector<std::string> edges{"12.06 1", "40 12", "3.012 12", "3.001 1", "3.001 0.3"};
  for (const std::string& shape : edges) {
    SCOPED_TRACE(shape);
    const std::string folder = Prepared("edge" + std::to_string(&shape - edges.data()));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
    const KorvelResult r = Run(folder, GammaEnvironment(shape) +
                                           "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE PITCH 0\n"
                                           "CREATE WAVE-SPECTRUM GX 'g' GENERAL-GAMMA SINGLE 4 8 " +
                                           shape + "\nCREATE RESPONSE-SPECTRUM PITCH 0 GX NONE\nFILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r, "Creating long term response for variable PITCH")) << r.out;
    EXPECT_TRUE(Has(r, "Created response spectrum")) << r.out;
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    const StoredFunction sea = ReadFunction("GX");
    // The response spectrum is the body's.
    RsReopenDataSets(sessiontest::OpenedModel::Unit());
    int st = 0;
    GETBDS("BODY1", st);
    ASSERT_EQ(st, 0);
    const StoredFunction response = ReadFunction("INRS   1");
    ASSERT_TRUE(sea.found && response.found);
    ASSERT_FALSE(sea.y.empty());
    for (float v : sea.y) EXPECT_TRUE(std::isfinite(v)) << v;
    ASSERT_GE(response.par.size(), 6u);
    EXPECT_TRUE(std::isfinite(response.par[1]) && response.par[1] > 0.0f) << "m0 " << response.par[1];
    EXPECT_TRUE(std::isfinite(response.par[5]) && response.par[5] > 0.0f) << "Hs " << response.par[5];
  }
}

// The stored parameters of function NAME with PAR[K] set to VALUE for each
// (K, VALUE), written into the model: as a model made before the range
// was checked holds them.
void SetParameters(const std::string& model, const std::string& name, std::vector<std::pair<int, float>> values) {
  sessiontest::OpenedModel m(model);
  ASSERT_EQ(m.status(), 0);
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 10> par{};
  int npar = 10, st = 0;
  ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0) << name;
  for (const auto& [k, v] : values) par[static_cast<std::size_t>(k)] = v;
  ZUAFUN("PUT", name, type.span(), text.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0) << name;
}

// A model that already holds a General Gamma shape or spectrum outside the
// range opens; each command that meets it says which one and what to
// change, computes nothing and ends the command file in error; once it is
// changed the same commands complete.
TEST_F(KorvelValueLimits, AModelHoldingAnUnusableGeneralGammaShapeSaysWhatToChange) {
  const std::string folder = Prepared("held");
  ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
  ASSERT_EQ(
      Run(folder, GammaEnvironment("5 4") + "CREATE WAVE-SPECTRUM G2 'g' GENERAL-GAMMA SINGLE 4 8 5 4\n"
                                            "CREATE WAVE-SPECTRUM SEA1 'g' GENERAL-GAMMA SINGLE 4 8 5 4\n"
                                            "CREATE WAVE-SPECTRUM SEA2 'pm' PIERSON-MOSKOWITZ SINGLE 2 6\nFILE EXIT\n")
          .code,
      0);
  SetParameters(In(folder, "M.MOD"), "PDGM1", {{1, 1.0f}, {2, 1.0f}});
  SetParameters(In(folder, "M.MOD"), "G2", {{4, 1e5f}, {5, 1e5f}});
  SetParameters(In(folder, "M.MOD"), "SEA1", {{4, 2.0f}, {5, 4.0f}});
  std::filesystem::copy_file(In(folder, "M.MOD"), In(folder, "HELD.MOD"));
  struct Case {
    std::string command, said, remedy;
  };
  const std::vector<Case> cases{
      {"CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE PITCH 0", "Wave spectrum shape PDGM1 has L = 1.0 and N = 1.0:",
       "Assign the wave statistics a shape in that range (ASSIGN WAVE-SPECTRUM-SHAPE)."},
      {"CREATE LONG-TERM-FATIGUE HEAVE 0 '" + std::string(ZuLibraryRowC(0).name.trimmed()) + "'",
       "Wave spectrum shape PDGM1 has L = 1.0 and N = 1.0:", "ASSIGN WAVE-SPECTRUM-SHAPE"},
      {"CREATE RESPONSE-SPECTRUM HEAVE 0 G2 NONE", "General Gamma wave spectrum G2 has L = 100000.0 and N = 100000.0:",
       "Change its L and N (CHANGE CHANGE-WAVE-SPECTRUM) or choose another spectrum."},
      {"CREATE SHORT-TERM-RESPONSE HEAVE 0 SEA 1 2 NONE",
       "General Gamma wave spectrum SEA1 has L = 2.0 and N = 4.0:", "CHANGE CHANGE-WAVE-SPECTRUM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Removed first: the Windows build's library refuses an overwrite.
    std::filesystem::remove(In(folder, "M.MOD"));
    std::filesystem::copy_file(In(folder, "HELD.MOD"), In(folder, "M.MOD"));
    const KorvelResult r =
        KorvelRun::Run(folder, "M", "OLD", c.command + "\nFILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(Has(r, c.said)) << r.out;
    EXPECT_TRUE(Has(r, c.remedy)) << r.out;
    EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << r.out;
    for (const char* never : {"WALKBACK", "Created", "Creating", "WINDUP"}) EXPECT_FALSE(Has(r, never)) << r.out;
  }
  // Changed as the messages say, the same commands complete.
  std::filesystem::remove(In(folder, "M.MOD"));
  std::filesystem::copy_file(In(folder, "HELD.MOD"), In(folder, "M.MOD"));
  std::string all;
  for (const Case& c : cases) all += c.command + "\n";
  const KorvelResult r = KorvelRun::Run(folder, "M", "OLD",
                                        "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA GENERAL-GAMMA 5 4 ALL\n"
                                        "CHANGE CHANGE-WAVE-SPECTRUM G2 'g' GENERAL-GAMMA 4 8 5 4\n"
                                        "CHANGE CHANGE-WAVE-SPECTRUM SEA1 'g' GENERAL-GAMMA 4 8 5 4\n" +
                                            all + "FILE EXIT\n",
                                        "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  for (const char* done :
       {"Creating long term response for variable PITCH", "Creating long term fatigue for variable HEAVE",
        "Created response spectrum", "Created short term response"})
    EXPECT_TRUE(Has(r, done)) << done << "\n" << r.out;
}

}  // namespace
}  // namespace korvel
