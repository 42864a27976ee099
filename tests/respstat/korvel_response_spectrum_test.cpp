// A user-specified response variable, a JONSWAP sea and the response
// spectra made from them through the module's menu file in the shipped
// program; the stored moments and statistics are checked against a numpy
// trapezoid of the same stored arrays with encounter-frequency powers.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "respstat/accessors.h"
#include "tests/respstat/stored_function.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelResponseSpectrum : public sessiontest::KorvelRun {
 protected:
  // A folder of NAME holding the response statistics' menu.
  std::string MenuFolder(const std::string& name) {
    const std::string folder = Folder(name);
    std::filesystem::copy_file(std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu",
                               In(folder, "respstat.mnu"));
    return folder;
  }
  // A new model M in FOLDER made by COMMANDS through that menu.
  KorvelResult RunMenu(const std::string& folder, const std::string& commands) {
    return Run(folder, "M", "NEW", commands, "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  // The response spectra INRS 1 .. COUNT of a model made in a folder of
  // NAME by COMMANDS through the menu (one not stored is not found).
  std::vector<StoredFunction> SpectraMadeBy(const char* name, const std::string& commands, int count) {
    const std::string folder = MenuFolder(name);
    const KorvelResult r = RunMenu(folder, commands + "FILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out + r.err;
    std::vector<StoredFunction> stored;
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    EXPECT_EQ(m.status(), 0);
    for (int k = 1; k <= count; ++k) {
      char spectrum[16];
      std::snprintf(spectrum, sizeof spectrum, "INRS%4d", k);
      stored.push_back(ReadFunction(spectrum));
    }
    return stored;
  }
};

using Function = StoredFunction;

std::string List(const std::vector<float>& v) {
  std::ostringstream s;
  s.precision(9);
  s << "[";
  for (float x : v) s << x << ",";
  s << "]";
  return s.str();
}

TEST_F(KorvelResponseSpectrum, StoredMomentsEqualATrapezoidOfTheSameArraysWithEncounterPowers) {
  const std::string folder = MenuFolder("rs");
  // HEAVE at Froude numbers 0 and 0.1 in head seas, typed out of order.
  const KorvelResult r =
      RunMenu(folder,
              "CREATE RESPONSE-VARIABLE HEAVE 'User heave' USER-SPECIFIED SPEED-INCLUDED 0 ( "
              "0.1 0 2.0 0.1 0.05  0 0 0.1 1 0  0 0 0.7 0.8 -0.3  0.1 0 0.1 1.1 0  0 0 2.0 0.1 0.02  "
              "0.1 0 0.7 0.9 -0.2  0 0 1.2 0.4 -0.4  0.1 0 1.2 0.5 -0.3 )\n"
              "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
              "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n"
              "FILE EXIT\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_NE(all.find("Created response spectrum"), std::string::npos) << all;
  EXPECT_NE(all.find("Number:    2  using: HEAVE  Dir=0.0  Fro=0.10  JON"), std::string::npos) << all;

  // What the model file holds: the rows the program stored, read through
  // the record layer (no body was imported, so directory 1 holds them).
  std::vector<Function> spectra;
  Function sea;
  std::vector<std::vector<float>> tf;
  float g = 0, length = 0;
  {
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    sea = ReadFunction("JON");
    for (const char* n : {"INRS   1", "INRS   2"}) spectra.push_back(ReadFunction(n));
    EXPECT_FALSE(ReadFunction("INRS   3").found);
    for (float fn : {0.0f, 0.1f}) {
      std::array<float, 201> f{}, re{}, im{};
      int n = 0, st = 0;
      GETTRD("HEAVE", 0.0f, fn, n, f, re, im, st);
      ASSERT_EQ(st, 0);
      tf.emplace_back(f.begin(), f.begin() + n);
      tf.emplace_back(re.begin(), re.begin() + n);
      tf.emplace_back(im.begin(), im.begin() + n);
    }
    g = sessiontest::OpenedModel::Real("GRAVITY");
    std::array<float, 1> l{0};
    int n = 1, ierr = 0;
    HBGERA("CHAR LENGTH", 1, 1, n, l, ierr);
    length = l[0];
  }
  ASSERT_TRUE(sea.found);
  ASSERT_GT(sea.x.size(), 10u);
  // Sorted by frequency within each Froude number.
  EXPECT_EQ(tf[0], (std::vector<float>{0.1f, 0.7f, 1.2f, 2.0f}));
  EXPECT_EQ(tf[4], (std::vector<float>{1.1f, 0.9f, 0.5f, 0.1f}));
  for (const Function& s : spectra) {
    ASSERT_TRUE(s.found);
    ASSERT_EQ(s.par.size(), 10u);
    EXPECT_EQ(s.x, sea.x);
  }
  EXPECT_FLOAT_EQ(spectra[1].par[9], 0.1f);
#ifdef _WIN32
  GTEST_SKIP() << "the numpy quadrature needs python3, which the Windows test run has not";
#endif
  // The first python3 that has numpy: the one on the path, or the system's.
  std::string python;
  for (const char* p : {"python3", "/usr/bin/python3"}) {
    if (std::system((std::string(p) + " -c \"import numpy\" > /dev/null 2>&1").c_str()) == 0) {
      python = p;
      break;
    }
  }
  if (python.empty()) GTEST_SKIP() << "python3 with numpy is not installed";
  std::ostringstream py;
  py << "import numpy as np\n"
     << "w = np.array(" << List(sea.x) << ", dtype=float)\n"
     << "S = np.array(" << List(sea.y) << ", dtype=float)\n"
     << "trap = getattr(np, 'trapezoid', None) or np.trapz\n"
     << "g, L = " << g << ", " << length << "\n"
     << "tfs = [(" << List(tf[0]) << "," << List(tf[1]) << "," << List(tf[2]) << ", 0.0), (" << List(tf[3]) << ","
     << List(tf[4]) << "," << List(tf[5]) << ", 0.1)]\n"
     << "for f, re, im, fn in tfs:\n"
     << "    h = np.interp(w, f, np.hypot(re, im), left=0.0, right=0.0)\n"
     << "    sr = h * h * S\n"
     << "    we = w + fn * np.sqrt(g * L) / g * w * w * np.cos(0.0)\n"
     << "    m = [trap(we ** j * sr, w) for j in (0, 1, 2, 4)]\n"
     << "    print(' '.join(repr(float(x)) for x in m + [4 * np.sqrt(m[0]), 2 * np.pi * np.sqrt(m[0] / m[2])]))\n";
  const std::string script = In(folder, "moments.py"), out = In(folder, "moments.txt");
  {
    std::FILE* fp = std::fopen(script.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs(py.str().c_str(), fp);
    std::fclose(fp);
  }
  ASSERT_EQ(std::system((python + " \"" + script + "\" > \"" + out + "\" 2>&1").c_str()), 0) << testing::ReadFile(out);
  std::istringstream lines(testing::ReadFile(out));
  for (const Function& s : spectra) {
    // m0, m1, m2, m4 at PAR 2..5, Hs and Tz at 6 and 7.
    const std::array<int, 6> slot{1, 2, 3, 4, 5, 6};
    for (int k : slot) {
      double want = 0;
      ASSERT_TRUE(lines >> want) << testing::ReadFile(out);
      EXPECT_NEAR(s.par[static_cast<std::size_t>(k)], want, 1e-5 * std::fabs(want)) << "PAR " << k + 1;
    }
  }
  // Forward speed in head seas raises the moments of order above 0.
  EXPECT_GT(spectra[1].par[4] / spectra[1].par[1], spectra[0].par[4] / spectra[0].par[1]);
}

// The dialog's list of wave spectra is kept from command to command while
// only spectra of other types are stored; a wave spectrum made or deleted
// between two commands is offered, or refused, by the next one.
TEST_F(KorvelResponseSpectrum, TheWaveSpectrumListFollowsSpectraMadeAndDeletedBetweenCommands) {
  const std::string folder = MenuFolder("rslist");
  const KorvelResult r = RunMenu(folder,
                                 "CREATE RESPONSE-VARIABLE HEAVE 'Heave' USER-SPECIFIED ZERO-SPEED 0 ( "
                                 "0 0.3 1 0  0 0.7 0.8 -0.3  0 1.2 0.4 -0.4  0 2.0 0.1 0.02 )\n"
                                 "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n"
                                 "CREATE WAVE-SPECTRUM PM 'Swell' PIERSON-MOSKOWITZ SINGLE 3 9\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 0 PM NONE\n"
                                 "DELETE WAVE-SPECTRUM JON\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 0 PM NONE\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n"
                                 "FILE EXIT\n");
  const std::string all = r.out + r.err;
  EXPECT_NE(r.code, 0) << all;
  EXPECT_TRUE(
      sessiontest::InOrder(all, {"Number:    1  using: HEAVE  Dir=0.0  JON", "Number:    2  using: HEAVE  Dir=0.0  PM",
                                 "Deleted Wave Spectrum: JON", "Number:    3  using: HEAVE  Dir=0.0  PM",
                                 "JON does not match alternative list", "Line 8 of the command file"}))
      << all;
  {
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_TRUE(ReadFunction("INRS   3").found);
    EXPECT_FALSE(ReadFunction("INRS   4").found);
  }
}

// The settings a spectrum is made with are kept from command to command:
// a gravity defined between two commands gives the second the spectra a
// session that defined it first makes, and at forward speed (where the
// encounter frequency holds it) other spectra than the first command's.
TEST_F(KorvelResponseSpectrum, AGravityDefinedBetweenTwoCommandsIsTheOneTheSecondUses) {
  const std::string made =
      "CREATE RESPONSE-VARIABLE HEAVE 'User heave' USER-SPECIFIED SPEED-INCLUDED 0 ( "
      "0 0 0.1 1 0  0 0 0.7 0.8 -0.3  0 0 1.2 0.4 -0.4  0 0 2.0 0.1 0.02  "
      "0.1 0 0.1 1.1 0  0.1 0 0.7 0.9 -0.2  0.1 0 1.2 0.5 -0.3  0.1 0 2.0 0.1 0.05 )\n"
      "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n";
  const std::string spectra = "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n", gravity = "DEFINE CONSTANTS 4.0 : : : :\n";
  const auto run = [&](const char* name, const std::string& commands) {
    return SpectraMadeBy(name, made + commands, 4);
  };
  const std::vector<Function> between = run("rsgrav1", spectra + gravity + spectra);
  const std::vector<Function> first = run("rsgrav2", gravity + spectra);
  ASSERT_TRUE(between[3].found);
  ASSERT_TRUE(first[1].found);
  EXPECT_FALSE(first[2].found);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(between[static_cast<std::size_t>(k) + 2].par, first[static_cast<std::size_t>(k)].par);
    EXPECT_EQ(between[static_cast<std::size_t>(k) + 2].y, first[static_cast<std::size_t>(k)].y);
  }
  // At Froude number 0.1 the first moment moves with the gravity.
  EXPECT_FLOAT_EQ(between[3].par[9], 0.1f);
  EXPECT_NE(between[1].par[2], between[3].par[2]);
}

// The sea a spectrum is made from is kept from command to command: a sea
// changed, or deleted and made again under its name as another kind,
// between two commands gives the second the spectrum a session that had
// that sea from the start makes.
TEST_F(KorvelResponseSpectrum, ASeaChangedOrMadeAgainBetweenTwoCommandsIsTheOneTheSecondUses) {
  const std::string made =
      "CREATE RESPONSE-VARIABLE HEAVE 'Heave' USER-SPECIFIED ZERO-SPEED 0 ( "
      "0 0.3 1 0  0 0.7 0.8 -0.3  0 1.2 0.4 -0.4  0 2.0 0.1 0.02 )\n"
      "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n";
  const std::string spectrum = "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n",
                    changed = "CHANGE CHANGE-WAVE-SPECTRUM JON 'North Sea' JONSWAP HS-TZ 3 9 3.3 0.07 0.09\n",
                    again = "DELETE WAVE-SPECTRUM JON\nCREATE WAVE-SPECTRUM JON 'Swell' PIERSON-MOSKOWITZ SINGLE 3 9\n";
  const auto run = [&](const char* name, const std::string& commands) {
    return SpectraMadeBy(name, made + commands, 3);
  };
  const std::vector<Function> between = run("rssea1", spectrum + changed + spectrum + again + spectrum);
  const std::vector<Function> changedFirst = run("rssea2", changed + spectrum);
  const std::vector<Function> againFirst = run("rssea3", again + spectrum);
  ASSERT_TRUE(between[2].found);
  ASSERT_TRUE(changedFirst[0].found);
  ASSERT_TRUE(againFirst[0].found);
  EXPECT_NE(between[0].y, between[1].y);
  EXPECT_NE(between[1].y, between[2].y);
  EXPECT_EQ(between[1].par, changedFirst[0].par);
  EXPECT_EQ(between[1].y, changedFirst[0].y);
  EXPECT_EQ(between[2].par, againFirst[0].par);
  EXPECT_EQ(between[2].x, againFirst[0].x);
  EXPECT_EQ(between[2].y, againFirst[0].y);
}

// The directions of a response variable are kept from command to command:
// a variable mirrored between two commands gives the second its new
// directions (the barge's heave at 0 and 90 degrees, mirrored onto 270).
TEST_F(KorvelResponseSpectrum, AVariableMirroredBetweenTwoCommandsGivesTheSecondItsDirections) {
  const std::string folder = MenuFolder("rsmirror");
  ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder, "barge")));
  const KorvelResult r = RunMenu(folder,
                                 "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
                                 "CREATE WAVE-SPECTRUM PM4 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 90 PM4 NONE\n"
                                 "CHANGE RESPONSE-VARIABLE MIRROR HEAVE\n"
                                 "CREATE RESPONSE-SPECTRUM HEAVE 270 PM4 NONE\n"
                                 "FILE EXIT\n");
  const std::string all = r.out + r.err;
  EXPECT_EQ(r.code, 0) << all;
  EXPECT_TRUE(sessiontest::InOrder(all, {"Number:    1  using: HEAVE  Dir=90.0  PM4", "CHANGE RESPONSE-VARIABLE MIRROR",
                                         "Number:    2  using: HEAVE  Dir=270.0  PM4"}))
      << all;
}

TEST_F(KorvelResponseSpectrum, CombinationsDerivativesAndCoSpectraThroughTheMenu) {
  const std::string folder = MenuFolder("cs");
  const KorvelResult r =
      RunMenu(folder,
              "CREATE RESPONSE-VARIABLE HEAVE 'User heave' USER-SPECIFIED ZERO-SPEED 0 ( 0 1.2 0.5 0.1  0 0.2 1 0  "
              "0 2.2 0.2 0.1 )\n"
              "CREATE RESPONSE-VARIABLE TWICE 'Twice' GENERAL-COMBINATION ( HEAVE 1 heave 1 )\n"
              "CREATE RESPONSE-VARIABLE ACC 'Accel' SECOND-DERIVATED HEAVE\n"
              "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
              "CREATE CROSS-SPECTRUM HEAVE TWICE 0 JON NONE\n"
              "CREATE RESPONSE-SPECTRUM ACC 0 JON NONE\n"
              "CREATE RESPONSE-VARIABLE ACC 'Again' SECOND-DERIVATED HEAVE\n"
              "FILE EXIT\n");
  const std::string all = r.out + r.err;
  EXPECT_NE(all.find("Number:    1  using: HEAVE-TWICE  Dir=0.0  JON"), std::string::npos) << all;
  EXPECT_NE(all.find("Number:    1  using: ACC  Dir=0.0  JON"), std::string::npos) << all;
  // Only the last line, whose name is taken, is refused.
  EXPECT_NE(all.find("Line 7 of the command file cmd.jnl was refused"), std::string::npos) << all;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  std::array<float, 201> f{}, re{}, im{};
  int n = 0, st = 0;
  GETTRD("TWICE", 0.0f, 0.0f, n, f, re, im, st);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(re.begin(), re.begin() + 3), (std::vector<float>{2.0f, 1.0f, 0.4f}));
  GETTRD("ACC", 0.0f, 0.0f, n, f, re, im, st);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(re[1], -1.2f * 1.2f * 0.5f, 1e-6f);
  const Function co = ReadFunction("INRC   1");
  ASSERT_TRUE(co.found);
  ASSERT_EQ(co.par.size(), 10u);
  // TWICE is twice HEAVE: fully correlated, four times the variance.
  EXPECT_NEAR(co.par[2], 1.0f, 0.02f);
  EXPECT_NEAR(co.par[4], 4.0f * co.par[3], 1e-4f * co.par[4]);
}

}  // namespace
}  // namespace korvel
