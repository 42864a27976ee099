// FILE READ of hydrodynamic results files made by the generator: the data
// set of each body with its settings, directions, transfer functions and
// matrices, the coupling matrices of two bodies, and the refusals.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "envfat/wavedirs.h"
#include "qb/src/records.h"
#include "respstat/dirs.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/startup.h"
#include "tests/respstat/hydro_fixture.h"

namespace korvel::rstest {
namespace {

// The box barge at two speeds with every further family: three sections,
// a fluid point on the surface and one below it, a general response, two
// panels, drift, and three of the four second-order types.
HydroSpec Full() {
  HydroSpec s = BoxBarge();
  s.bodies[0].speeds = {0.0f, 5.0f};
  s.sections = 3;
  s.fluidPoints = {{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -5.0f}};
  s.responses = {{123, 1, 3, 0}};
  s.panels = {{7, 2}, {1234, 1}};
  s.drift = true;
  s.secondOrder = {"W2EXFDIF", "W2MOTDIF", "W2EXFSUM"};
  return s;
}

int SupRows() {
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("TEST", {"SUP.NAM"});
  int n = 0;
  QBNREC(f[0].tab, n);
  return n;
}

class FileReadTest : public HydroTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileReadTest, ABodyGetsItsDataSetSettingsDirectionsTransferFunctionsAndMatrices) {
  const std::string kind = GetParam();
  HydroSpec spec = Full();
  // The record catalogue of the sequential road knows W1PANPRE with one
  // reference only; the panels travel there as WPANPRE, which FILE READ
  // reads in its place.
  spec.panelsAsWpanpre = kind != "VKB";
  Write(spec, "BARGE", kind);
  ASSERT_EQ(Read("BARGE", kind), 0);
  // The copy of a sequential file does not carry the text record of the
  // body's name (a type the record catalogue does not know): the body
  // gets the name of its data set.
  const std::string body = kind == "VKB" ? "BARGE" : "BODY1";
  EXPECT_TRUE(Issued("Transferring data for body " + body, 0));
  EXPECT_TRUE(Issued("Current body is now: " + body, 0));
  EXPECT_EQ(SupRows(), 2);
  EXPECT_EQ(CurrentDirectory(), 2);
  int st = -9;
  GETBDS(body, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CurrentDirectory(), 2);

  EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", 2), 100.0f);
  EXPECT_EQ(ArrayInt("FORWARD SPEED", 2), 2);
  EXPECT_FLOAT_EQ(ArrayReal("LOWER FREQ", 2), 0.2f);
  EXPECT_FLOAT_EQ(ArrayReal("UPPER FREQ", 2), spec.frequencies.back());
  EXPECT_EQ(IntSetting("MULTIPLE BODY"), 0);

  // Directions written 90, 0, 180 are stored 0, 90, 180.
  std::array<float, 10> dirs{};
  int n = 0;
  Select(1);
  ZUGDIR(10, n, dirs, st);
  Select(2);
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(dirs[0], 0.0f);
  EXPECT_FLOAT_EQ(dirs[1], 90.0f);
  EXPECT_FLOAT_EQ(dirs[2], 180.0f);

  struct Expect {
    const char* name;
    const char* type;
  };
  for (const Expect& e : std::vector<Expect>{{"SURGE", "RIGID-MOTION"},
                                             {"YAW", "RIGID-MOTION"},
                                             {"FORCE1", "EXCITATION-FORCE"},
                                             {"FORCE6", "EXCITATION-FORCE"},
                                             {"DRIFT1", "MEAN-DRIFT-FORCE"},
                                             {"DRIFT6", "MEAN-DRIFT-FORCE"},
                                             {"HDRFT1", "DRIFT-FORCE"},
                                             {"HDRFT2", "DRIFT-FORCE"},
                                             {"HDRFT6", "DRIFT-FORCE"},
                                             {"SECL31", "SECTIONAL-FORCE"},
                                             {"SECL36", "SECTIONAL-FORCE"},
                                             {"PRES1", "SEA-SURFACE-ELEV"},
                                             {"PVEL11", "SEA-SURFACE-ELEV"},
                                             {"PVEL13", "SEA-SURFACE-ELEV"},
                                             {"ELEV1", "SEA-SURFACE-ELEV"},
                                             {"PRES2", "SEA-SURFACE-ELEV"},
                                             {"GRES1", "GENERAL-RESPONSE"},
                                             {"PS2P7", "PANEL-PRESSURE"},
                                             {"P1P1234", "PANEL-PRESSURE"}}) {
    EXPECT_EQ(TfType(e.name), e.type) << e.name;
  }
  // The point below the surface has no elevation.
  EXPECT_EQ(TfType("ELEV2"), "<none>");
  std::string descr;
  TfType("GRES1", &descr);
  EXPECT_EQ(descr, "Dis_Z_Node_123");
  TfType("SECL34", &descr);
  EXPECT_EQ(descr, "Sectional moment in section 3");
  TfType("PS2P7", &descr);
  EXPECT_EQ(descr, "Pressure on panel 7 on symmetry part 2");
  TfType("PVEL12", &descr);
  EXPECT_EQ(descr, "Particle velocity in point     FKPT1");

  // Values: forces at speed 0, motions at the second speed's Froude number
  // (heading 0 is the file's heading 2).
  const float fn = 5.0f / std::sqrt(9.81f * 100.0f);
  const Tf heave = Get("FORCE3", 0.0f);
  ASSERT_EQ(heave.status, 0);
  ASSERT_EQ(heave.n, 12);
  const HydroVector f4 = spec.bodies[0].force(spec.frequencies[4], 0.0);
  EXPECT_FLOAT_EQ(heave.frq[4], spec.frequencies[4]);
  EXPECT_NEAR(heave.re[4], f4[2].real(), 1e-6 * std::abs(f4[2]));
  EXPECT_NEAR(heave.im[4], f4[2].imag(), 1e-6 * std::abs(f4[2]));
  const Tf pitch = Get("PITCH", 180.0f, fn);
  ASSERT_EQ(pitch.status, 0);
  const HydroVector x7 = HydroMotions(spec, spec.frequencies[7], std::numbers::pi)[0];
  EXPECT_NEAR(pitch.re[7], x7[4].real(), 1e-5 * std::abs(x7[4]));
  // A sectional force of section 3, heading 2 of the file (0 degrees).
  const Tf secl = Get("SECL32", 0.0f);
  EXPECT_FLOAT_EQ(secl.re[0], static_cast<float>(HydroExtraValue(1, 3, 2, 1, 1).real()));
  EXPECT_FLOAT_EQ(secl.im[0], static_cast<float>(HydroExtraValue(1, 3, 2, 1, 1).imag()));
  // Drift is real; the elevation is the pressure over rho g.
  const Tf drift = Get("HDRFT6", 90.0f);
  EXPECT_FLOAT_EQ(drift.re[2], static_cast<float>(HydroExtraValue(4, 0, 1, 3, 2).real()));
  EXPECT_EQ(drift.im[2], 0.0f);
  const Tf pres = Get("PRES1", 90.0f), elev = Get("ELEV1", 90.0f);
  ASSERT_EQ(elev.n, pres.n);
  EXPECT_FLOAT_EQ(elev.re[3], pres.re[3] / (1025.0f * 9.81f));
  EXPECT_FLOAT_EQ(elev.im[3], pres.im[3] / (1025.0f * 9.81f));

  // Matrices: added mass per frequency, total damping = potential + viscous.
  std::array<float, 36> add{}, pot{}, vis{}, dam{};
  int nr = 6, nc = 6;
  GETMAD("", "ADDMASS", spec.frequencies[5], nr, nc, add, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(add[14], spec.bodies[0].added(spec.frequencies[5])[14], 1.0);
  GETMAD("", "POTENTIA", spec.frequencies[5], nr, nc, pot, st);
  GETMAD("", "VISCOUS", 0.0f, nr, nc, vis, st);
  GETMAD("", "DAMPING", spec.frequencies[5], nr, nc, dam, st);
  ASSERT_EQ(st, 0);
  for (std::size_t t = 0; t < 36; ++t) EXPECT_FLOAT_EQ(dam[t], pot[t] + vis[t]) << t;
  std::array<float, 360> frq{};
  int nf = 201;
  CHKMAT("", "DAMPING", nf, frq, st);
  EXPECT_EQ(nf, 12);

  // Second order: the types held are stored; the missing W2MOTSUM does not
  // end the import before it, and gets its control rows with flag -1.
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0.0f;
  ACC2TC("GET", "MOTSUM1", type.span(), text.span(), 72, cpx, dep, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(cpx, -1);
  std::vector<float> f1(2500), f2(2500), re(2500), im(2500);
  int cnt = 2500;
  GET2TD("MOTDIF6", 90.0f, 90.0f, 0.0f, cnt, f1, f2, re, im, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(cnt, 9);
  cnt = 2500;
  GET2TD("FRCSUM2", 90.0f, 90.0f, 0.0f, cnt, f1, f2, re, im, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(cnt, 9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileReadTest, ::testing::Values("VKB", "VKT", "VKU"));

class FileReadRulesTest : public HydroTest {};

HydroSpec Bodies(int n) {
  HydroSpec s = DiagonalBody({1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1});
  const HydroBody one = s.bodies[0];
  s.bodies.clear();
  for (int b = 1; b <= n; ++b) {
    HydroBody body = one;
    body.number = b;
    body.name = "B" + std::to_string(b);
    s.bodies.push_back(body);
  }
  return s;
}

TEST_F(FileReadRulesTest, TwoBodiesGetTheirOwnDataSetsAndTheCouplingMatricesInTheCommonOne) {
  HydroSpec s = Bodies(2);
  HydroMatrix k{};
  k[0] = 7.0;
  s.couplings = {{0, 1, 12, k}, {1, 0, 12, k}};
  Write(s, "TWO");
  ASSERT_EQ(Read("TWO"), 0);
  EXPECT_EQ(IntSetting("MULTIPLE BODY"), 1);
  EXPECT_EQ(SupRows(), 3);
  EXPECT_EQ(CurrentDirectory(), 3);
  EXPECT_TRUE(Issued("Current body is now: B2", 0));
  Chars<16> current;
  HBGETC("BODY NAME", current.span());
  EXPECT_EQ(current.trimmed(), "B2");
  // One condition at speed 0 each.
  EXPECT_EQ(ArrayInt("FORWARD SPEED", 2), -1);
  EXPECT_EQ(ArrayInt("FORWARD SPEED", 3), -1);
  EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", 3), 50.0f);
  std::array<float, 360> frq{};
  int nf = 201, st = -9;
  CHKMAT(" 1. 2", "ADDMASS", nf, frq, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nf, 4);
  Select(1);
  const auto f = respstat::Fields("TEST:MAC", {"MAC.NAM"});
  EXPECT_GE(respstat::FindKey(f[0], "ADD 1. 2", 8), 0);
  EXPECT_GE(respstat::FindKey(f[0], "ADD 2. 1", 8), 0);
}

TEST_F(FileReadRulesTest, RefusesSourcesThatDoNotFitBesideTheStoredDataSets) {
  struct Case {
    const char* what;
    int stored;    // single bodies stored before
    int bodies;    // bodies of the source
    int multiple;  // "MULTIPLE BODY" before
    const char* message;
  };
  const std::vector<Case> cases{
      {"ten data sets already", 9, 1, 0, "Maximum number including common area is  10"},
      {"stored and new together pass ten", 0, 10, 0, "Maximum number including common area is  10"},
      {"a multiple-body source on a single body", 1, 2, 0, "It is not allowed to store a multiple body solution"},
      {"a model that holds a multiple-body solution", 0, 1, 1, "may only contain one multiple body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The rules count the SUP records only.
    for (int k = 0; k < c.stored; ++k) {
      int st = 0;
      LSTSUP("S" + std::to_string(k + 2), -1, -1, "Stored body", -1, k + 2, "17-DEC-2026", 0, st);
    }
    HBCHIC("MULTIPLE BODY", c.multiple);
    Write(Bodies(c.bodies), "SRC");
    IssuedMessages().clear();
    EXPECT_EQ(Read("SRC"), 1);
    EXPECT_TRUE(Issued(c.message, 2));
    EXPECT_TRUE(Issued("The FILE READ command is terminated", 2));
    EXPECT_EQ(SupRows(), 1 + c.stored);
    EXPECT_EQ(CurrentDirectory(), 1);
  }
}

TEST_F(FileReadRulesTest, MoreHeadingsThanABodyTakesStopTheCommandWithAMessageAndKeepNothing) {
  HydroSpec s = Bodies(2);
  s.extraHeadingNumbers = 360;  // 362 distinct headings
  Write(s, "MANY");
  EXPECT_EQ(Read("MANY"), 1);
  EXPECT_TRUE(Issued("more than 360 wave headings", 2));
  // The first body's transfer failed: its directory is gone, and the
  // second body is not attempted on the closed file.
  EXPECT_TRUE(Issued("Transferring data for body B1", 0));
  EXPECT_FALSE(Issued("Transferring data for body B2"));
  EXPECT_EQ(SupRows(), 1);
}

TEST_F(FileReadRulesTest, TheDialogShowsTheStoredPrefixAndTheNameG1) {
  HBCHTC("FIL RIF PRFX", "./hydro/");
  XSRSET();
  int st = -9;
  KCREAD("Fil+Rea+Upd", st);
  EXPECT_EQ(st, 0);
  Chars<72> prefix, name;
  int s = 0;
  XSGTXT("Prefix", prefix.span(), s);
  XSGTXT("Name", name.span(), s);
  EXPECT_EQ(prefix.trimmed(), "./hydro/");
  EXPECT_EQ(name.trimmed(), "G1");
}

TEST_F(FileReadRulesTest, AMissingFileAndAnUnknownFormatAreRefused) {
  EXPECT_EQ(Read("NOSUCH"), 1);
  EXPECT_TRUE(Issued("Cannot open Results Interface File", 2));
  XSRSET();
  int st = 0;
  XSPALT("Format", "WAMIT", st);
  XSPTXT("Prefix", " ", st);
  XSPTXT("Name", "X", st);
  int status = 0;
  KCREAD("Fil+Rea+Acc", status);
  EXPECT_EQ(status, 1);
  // Any other format is the WAMIT import, which finds no WAMIT files.
  EXPECT_TRUE(Issued("Error locating WAMIT results file:", 2));
  KCREAD("Fil+Rea+Xyz", status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Issued("Callback to S/R KCREAD is illegal. Action code:"));
}

}  // namespace
}  // namespace korvel::rstest
