// The pieces of the WAMIT import on small files: the scale factors, the
// result references and their limits, the converters' record layouts, the
// free-surface points, the second-order converters and the generator's own
// consistency.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "respstat/fileread.h"
#include "respstat/rows.h"
#include "ui/xs.h"
#include "respstat/wamit.h"
#include "tests/respstat/hydro_fixture.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel::rstest {
namespace {

// Writes small WAMIT output files, runs the import routines on them and compares the stored
// records and issued messages with values worked out from what was put into the files. Some tests
// drive single steps: open a scratch results file, let WAMREF build the references, pass them to
// WAMRDF, fetch records and close. Others go through WAMIMP, or through KCREAD and then the
// transfer functions. Scaling factors, the open results file and the message list outlive a single
// call. So scaling is started before factors are asked for, a file is open before records are
// written, and messages are cleared where old ones could mislead a check.
constexpr float kRad = 3.1415927f / 180.0f;

// Fixture for the tests that need the booted program. The WamitScaling test does without it,
// because RWDIMI and RWDIMF need neither a results file nor the message list there. File names are
// relative, so the tests write into the current directory and keep apart by using different base
// names.
class WamitParts : public HydroTest {
 protected:
  void SetUp() override {
    HydroTest::SetUp();
    Boot();
  }
  static void Text(const std::string& path, const std::string& text) {
    // Binary mode keeps "\n" as one byte on each platform, and trunc replaces a file of the same
    // name instead of adding to it.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
  }
  // A scratch results file open as the import opens it.
  static void OpenScratch(const std::string& path) {
    // The text goes in as "NEW" and is overwritten by the call: "ERROR" in the same buffer is how
    // a failed open shows.
    Chars<20> status("NEW");
    OPEN73(1, "", path, "", status.span());
    // An ASSERT in a helper leaves only the helper. After a failed open the test is marked as
    // failed, but its body goes on with the next statement.
    ASSERT_NE(status.trimmed(), "ERROR");
    std::int32_t in = 1, out = 1, ierr = 0;
    FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
    // Only a negative code counts as failure; a positive one passes.
    ASSERT_GE(ierr, 0);
    int st = 0;
    // The tables belong to the file, so they are declared on each new one before a record can go
    // in.
    DEFHYD(st);
    ASSERT_EQ(st, 0);
  }
  static void CloseScratch() {
    std::int32_t ierr = 0;
    // Also used after WAMIMP and WAMRDF, which leave the results file open so that the tests can
    // still read its records. The return code is not looked at.
    CLOS73(0, ierr);
  }
  // The references of the force file PATH.
  static WamitReferences References(const std::string& path, float toldir, int& status) {
    // Callers open a scratch results file first and give toldir in radians. The outcome of WAMREF
    // comes back through status, and the table is returned even when WAMREF refuses the file.
    WamitReferences refs;
    const std::int32_t unit = UnitFindFree();
    UnitOpenSpec spec;
    spec.status = UnitStatus::Old;
    spec.readOnly = true;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(UnitOpen(unit, path, spec), 0) << path;
    WAMREF(unit, toldir, 0.0001f, kWamitMaxReferences, refs, status);
    UnitClose(unit);
    return refs;
  }
  // A force line of the .2/.3/.4 layout.
  static std::string Line(double period, double heading, int mode, double re, double im) {
    // The columns are period, heading, mode, modulus, phase, real and imaginary part. The phase is
    // written as 0 even when im is not, so expected values must be taken from the last two
    // columns. A line takes 90 characters and the newline, well within the buffer.
    char b[160];
    std::snprintf(b, sizeof b, "%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", period, heading, mode, std::hypot(re, im),
                  0.0, re, im);
    return b;
  }
  static int ReadWamit(const std::string& name) {
    // Settings of an earlier read would otherwise remain in force, so they are cleared before the
    // three used here are set.
    XSRSET();
    int st = 0;
    XSPALT("Format", "WAMIT Output", st);
    XSPTXT("Prefix", " ", st);
    XSPTXT("Name", name, st);
    // Starts at a value that is neither success nor the usual -1, so a call that never sets the
    // status cannot pass for a good one. The st = -9 in the tests serves the same end.
    int status = -9;
    KCREAD("Fil+Rea+Acc", status);
    return status;
  }
  static std::vector<float> Record(std::string_view type, std::initializer_list<int> refs) {
    std::vector<float> r;
    // A failed read gives an empty vector, whatever was filled in before. Tests use this both
    // ways: a size check before indexing, and empty() to prove that a record does not exist.
    if (!respstat::ReadHydroRecord(type, refs, r)) r.clear();
    return r;
  }
};

TEST(WamitScaling, FactorsOfTheConversionsAndTheirKeywords) {
  // Stores density 1025, length 80 and gravity 9.81 for the RWDIMF calls below, which take them
  // from this shared state.
  RWDIMI(1025.0f, 80.0f, 1.0f, 9.81f, 1.0f);
  // The 7s mark elements that RWDIMF leaves alone. Motions get 1 for translations and 1/80 =
  // 0.0125 for rotations, and the third element stays 7.
  std::array<float, 3> f{7.0f, 7.0f, 7.0f};
  RWDIMF("WAMIT-TO-DIM", "MOTION", 0.0f, f);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_FLOAT_EQ(f[1], 0.0125f);
  EXPECT_EQ(f[2], 7.0f) << "the caller's third element is kept";
  f = {7.0f, 7.0f, 7.0f};
  // Trailing blanks in the keyword do not matter, but case does: the lower-case keyword further
  // down gives -999999 in the first element and leaves the second untouched. The force factor is
  // 1025 * 9.81 * 80^2 = 64353600, and moments take one more length.
  RWDIMF("WAMIT-TO-DIM    ", "FORCE", 0.0f, f);
  EXPECT_FLOAT_EQ(f[0], 1025.0f * 9.81f * 80.0f * 80.0f);
  EXPECT_FLOAT_EQ(f[1], f[0] * 80.0f);
  EXPECT_EQ(f[2], 7.0f);
  f = {7.0f, 7.0f, 7.0f};
  RWDIMF("wamit-to-dim", "FORCE", 0.0f, f);
  EXPECT_EQ(f[0], -999999.0f);
  EXPECT_EQ(f[1], 7.0f);
  f = {0.0f, 0.0f, 0.0f};
  // Damping uses all three elements and depends on the frequency argument: the third is 1025 * 0.5
  // * 80^5, about 1.679E12.
  RWDIMF("WAMIT-TO-DIM", "ADDED-DAMP", 0.5f, f);
  EXPECT_FLOAT_EQ(f[2], 1025.0f * 0.5f * std::pow(80.0f, 5.0f));
  // Drift and second-order forces share their factors in every conversion;
  // WAMIT to dimensional and on to TELVO is WAMIT to TELVO.
  for (const char* conv : {"WAMIT-TO-TELVO", "WAMIT-TO-DIM", "DIM-TO-TELVO", "TELVO-TO-DIM"}) {
    std::array<float, 3> a{}, b{};
    RWDIMF(conv, "DRIFT", 0.7f, a);
    RWDIMF(conv, "FORCE2", 0.7f, b);
    EXPECT_EQ(a, b) << conv;
  }
  for (const char* q : {"ADDED-MASS", "ADDED-DAMP", "RESTORING", "FORCE", "PRESSURE", "MOTION", "VELOCITY", "PRESS2"}) {
    std::array<float, 3> d{}, t{}, w{};
    RWDIMF("WAMIT-TO-DIM", q, 0.7f, d);
    RWDIMF("DIM-TO-TELVO", q, 0.7f, t);
    RWDIMF("WAMIT-TO-TELVO", q, 0.7f, w);
    // The tolerance is relative because the factors differ by many orders of magnitude, and a
    // product of two rounded floats need not equal the direct factor to the last bit.
    EXPECT_NEAR(d[0] * t[0], w[0], 1e-5f * std::abs(w[0])) << q;
  }
}

TEST_F(WamitParts, ScalingBeforeItsStartSaysSoAndGivesNoFactor) {
  // The scaling state is shared by the whole process, so a start made by an earlier test has to be
  // undone first.
  ResetWamitScaling();
  std::array<float, 3> f{1.0f, 2.0f, 3.0f};
  RWDIMF("WAMIT-TO-DIM", "FORCE", 0.0f, f);
  EXPECT_EQ(f[0], -999999.0f);
  EXPECT_TRUE(Issued("The TELVO-WAMIT scaling sub-system", 2));
  EXPECT_TRUE(Issued("this entry point (RWDIMF)", 2));
}

TEST_F(WamitParts, HeadingsAreMatchedWithTheDirectionToleranceInRadians) {
  // Headings 0 and 0.1 degrees: with "TOLER DIR DEG" 0.005 degrees they are
  // two headings; applied to radians unconverted the tolerance would take
  // them as one.
  std::string text;
  for (double t : {10.0, 6.0})
    for (double h : {0.0, 0.1})
      for (int m = 1; m <= 6; ++m) text += Line(t, h, m, 0.1 * m, -0.01 * m);
  Text("TOL.3", text);
  OpenScratch("TOL.VKB");
  int st = -9;
  // 0.005 degrees is about 0.0000873 rad and the headings lie 0.1 degrees = 0.001745 rad apart, so
  // 2 periods and 2 headings give 4 references. Taken as 0.005 rad the tolerance exceeds that gap
  // and leaves one heading per period, hence 2.
  WamitReferences refs = References("TOL.3", 0.005f * kRad, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(refs.NREF, 4);
  CloseScratch();
  OpenScratch("TOL2.VKB");
  refs = References("TOL.3", 0.005f, st);
  EXPECT_EQ(refs.NREF, 2) << "the unconverted tolerance merges the headings";
  CloseScratch();
  // The import converts the setting.
  Text("TOLB.3", text);
  int ifile = 0;
  std::string scratch;
  // A .3 file alone is enough for the import to succeed. WAMIMP opens the results file itself, so
  // no scratch file is opened here, but it must be closed afterwards.
  WAMIMP(" ", "TOLB", ifile, scratch, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(respstat::HydroRecordCount("WDRESREF"), 4);
  CloseScratch();
}

TEST_F(WamitParts, ModesOfAFurtherBodyInTheFirstBlockAreSkippedWithAMessageEach) {
  std::string one, two;
  for (double t : {10.0, 6.0})
    for (double h : {0.0, 45.0}) {
      for (int m = 1; m <= 6; ++m) one += Line(t, h, m, 0.1, 0.0);
      for (int m = 1; m <= 12; ++m) two += Line(t, h, m, 0.1, 0.0);
    }
  Text("ONE.3", one);
  Text("TWOB.3", two);
  int st = -9;
  OpenScratch("ONE.VKB");
  const WamitReferences a = References("ONE.3", 0.005f * kRad, st);
  CloseScratch();
  // Drops what the one-body file and the opening of its scratch file may have issued, so that the
  // count below belongs to TWOB.3 alone.
  IssuedMessages().clear();
  OpenScratch("TWOB.VKB");
  const WamitReferences b = References("TWOB.3", 0.005f * kRad, st);
  CloseScratch();
  EXPECT_EQ(st, 0);
  // Must stop the test on a difference, since the loop indexes both tables up to a.NREF.
  ASSERT_EQ(b.NREF, a.NREF);
  EXPECT_EQ(a.NREF, 4);
  for (int k = 0; k < a.NREF; ++k) {
    // Exact comparison is right here: both files print the same period and heading text, so the
    // same floats are read.
    EXPECT_EQ(a.table[static_cast<std::size_t>(k)].heading, b.table[static_cast<std::size_t>(k)].heading);
    EXPECT_EQ(a.table[static_cast<std::size_t>(k)].frequency, b.table[static_cast<std::size_t>(k)].frequency);
  }
  int said = 0;
  for (const envfattest::Issued& m : IssuedMessages())
    for (const std::string& l : m.lines)
      if (l.find("converted. Mode number") != std::string::npos) ++said;
  // The file holds modes 7 to 12 in four blocks, 24 lines in all, but only the first block is
  // reported: 6 messages and not 24.
  EXPECT_EQ(said, 6) << "modes 7 to 12 of the first block";
}

TEST_F(WamitParts, ReferencesBeyondTheLimitsAreRefused) {
  struct Case {
    const char* what;
    int periods, headings;
    const char* message;
  };
  // The first two cases hold the other dimension at 1. The third has 61 periods and 60 headings,
  // each far below the counts refused above it, so it is their product, 61 * 60 = 3660, that is
  // too large.
  const Case cases[] = {
      {"202 frequencies", 202, 1, "frequencies"},
      {"361 headings", 1, 361, "wave headings"},
      {"3660 conditions", 61, 60, "wave conditions"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    // The steps keep the values distinct and valid: 202 periods run from 30 s down to 9.9 s, and
    // 361 headings from 0 to 180 degrees without wrapping round.
    for (int p = 0; p < c.periods; ++p)
      for (int h = 0; h < c.headings; ++h) text += Line(30.0 - 0.1 * p, 0.5 * h, 1, 1.0, 0.0);
    const std::string name = "LIM" + std::to_string(++n);
    Text(name + ".3", text);
    IssuedMessages().clear();
    OpenScratch(name + ".VKB");
    int st = 0;
    const WamitReferences refs = References(name + ".3", 0.005f * kRad, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(Issued(std::string("The WAMIT results hold more ") + c.message, 2));
    // Even on refusal the count must stay within the table, or a caller looping to NREF would run
    // past its end.
    EXPECT_LE(refs.NREF, kWamitMaxReferences);
    CloseScratch();
  }
}

TEST_F(WamitParts, MatchingTakesTheLowestReferenceAndSecondOrderReferencesAreFoundAgain) {
  WamitReferences refs;
  refs.NREF = 2;
  refs.table = {{0.0f, 1.0f}, {0.001f, 1.00005f}};
  refs.TOLDIR = 0.01f;
  refs.TOLFR = 0.001f;
  int iref = 0, st = 0;
  // Both entries lie within 0.01 in heading and 0.001 in frequency of the point asked for, so the
  // match is ambiguous and the lower number wins. References count from 1, which leaves 0 free to
  // mean no match, as the next call shows.
  WAMMCH(0, 0.0005f, 1.00002f, refs, iref, st);
  EXPECT_EQ(iref, 1);
  WAMMCH(2, 0.0f, 2.0f, refs, iref, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(iref, 0);
  EXPECT_TRUE(Issued("match found for wave frequency:", 2));

  // WAM2RF stores a WDRESREF record for each new pair, so it needs an open file, unlike WAMMCH
  // above.
  OpenScratch("SECOND.VKB");
  int a = 0, b = 0, c = 0;
  WAM2RF({0.0f, 0.0f}, {0.5f, 0.7f}, a, st);
  WAM2RF({0.0f, 0.0f}, {0.5f, 0.7f}, b, st);
  // The order within a pair counts: the swapped frequencies are a new reference, while the
  // repeated pair before it got its old number back.
  WAM2RF({0.0f, 0.0f}, {0.7f, 0.5f}, c, st);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(respstat::HydroRecordCount("WDRESREF"), 2);
  const std::vector<float> r1 = Record("WDRESREF", {1}), r2 = Record("WDRESREF", {2});
  ASSERT_EQ(r2.size(), 14u);
  // Each component keeps a list of its own: both frequencies are new to
  // their lists.
  EXPECT_EQ(r2[10], 2.0f);
  EXPECT_EQ(r2[12], 2.0f);
  EXPECT_EQ(r2[5], r1[5]) << "the heading is known";
  EXPECT_FLOAT_EQ(r2[11], 0.7f);
  EXPECT_FLOAT_EQ(r2[13], 0.5f);
  CloseScratch();
}

TEST_F(WamitParts, ZeroAndInfinitePeriodLinesLeaveTheMatricesAsTheyAre) {
  wamitgen::BargeSet with, without;
  without.zeroAndInfinite = false;
  // Index 0 holds the records of the set with the extra lines, index 1 those of the set without
  // them.
  std::vector<std::vector<float>> records[2];
  int k = 0;
  for (const wamitgen::BargeSet* set : {&with, &without}) {
    const std::string base = k == 0 ? "WITH" : "WITHOUT";
    ASSERT_TRUE(wamitgen::WriteBargeSet(*set, base));
    int ifile = 0, st = -9;
    std::string scratch;
    IssuedMessages().clear();
    WAMIMP(" ", base, ifile, scratch, st);
    ASSERT_EQ(st, 0) << base;
    EXPECT_FALSE(Issued("Error detected")) << base;
    const int n = respstat::HydroRecordCount("W1MATRIX");
    // Three periods, each with one added mass and one damping record. The zero and infinite period
    // lines must not add to these 6.
    EXPECT_EQ(n, 6) << base;
    for (int r = 1; r <= n; ++r) records[k].push_back(Record("W1MATRIX", {r}));
    CloseScratch();
    ++k;
  }
  EXPECT_EQ(records[0], records[1]);
  // Guards the comparison above: if the generator stopped writing the extra lines, the two sets
  // would agree without proving anything.
  std::ifstream one("WITH.1");
  std::string first;
  std::getline(one, first);
  EXPECT_NE(first.find("-1.000000E+00"), std::string::npos) << "the set begins with the zero-frequency lines";
}

TEST_F(WamitParts, MatrixRecordsNameTheRowBodyBeforeTheColumnBody) {
  // Two bodies: the added mass of body 1's surge under body 2's surge.
  std::string three, one;
  for (int m = 1; m <= 6; ++m) three += Line(8.0, 0.0, m, 0.1, 0.0);
  // Mode 7 is the surge of the second body, which appears in no other place in the two files. Only
  // row 1 column 7 is given, not its transpose, so a swap of the bodies would put the value in the
  // wrong record.
  one =
      "  8.000000E+00     1     1  1.000000E-02  2.000000E-03\n"
      "  8.000000E+00     1     7  3.000000E-03  4.000000E-04\n"
      "  8.000000E+00     7     7  5.000000E-03  6.000000E-04\n";
  Text("TWO.3", three);
  Text("TWO.1", one);
  // No .gdf is written here, so the expected value uses the length from the settings and not the
  // 80 of the generated sets.
  const float L = ArrayReal("CHAR LENGTH", 1);
  int ifile = 0, st = -9;
  std::string scratch;
  WAMIMP(" ", "TWO", ifile, scratch, st);
  ASSERT_EQ(st, 0);
  // Per row body 1, 2 and column body 1, 2: added mass, then damping.
  EXPECT_EQ(respstat::HydroRecordCount("W1MATRIX"), 8);
  float coupling = 0.0f;
  for (int r = 1; r <= 8; ++r) {
    const std::vector<float> rec = Record("W1MATRIX", {r});
    // Six leading words and a 6 by 6 matrix. Word 1 is the record number, 2 the row body, 3 the
    // column body, and 12 in word 5 marks added mass; word 6 is the first matrix element, surge
    // under surge.
    ASSERT_EQ(rec.size(), 42u);
    EXPECT_EQ(rec[1], static_cast<float>(r));
    if (rec[2] == 1.0f && rec[3] == 2.0f && rec[5] == 12.0f) coupling = rec[6];
    if (rec[2] == 2.0f && rec[3] == 1.0f && rec[5] == 12.0f) {
      EXPECT_EQ(rec[6], 0.0f) << "no value under row 7 column 1";
    }
  }
  EXPECT_FLOAT_EQ(coupling, 3.0e-3f * 1025.0f * L * L * L);
  CloseScratch();
}

TEST_F(WamitParts, PanelPressuresReachFileReadInItsLayout) {
  wamitgen::BargeSet set;
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, "PAN"));
  std::string text;
  for (double t : set.periods)
    for (double h : set.headings)
      for (int panel = 1; panel <= 2; ++panel) {
        // The real part contains the period, so a wrong frequency order shows in the values. The
        // heading does not enter, so any heading of the set would give the same numbers.
        char b[200];
        std::snprintf(b, sizeof b, "%14.6E%14.6E%6d%6d%14.6E%14.6E%14.6E%14.6E\n", t, h, 1, panel, 1.0, 0.0,
                      0.25 * panel + t, -0.5 * panel);
        text += b;
      }
  Text("PAN.5p", text);
  ASSERT_EQ(ReadWamit("PAN"), 0);
  EXPECT_EQ(TfType("PS1P1"), "PANEL-PRESSURE");
  EXPECT_EQ(TfType("PS1P2"), "PANEL-PRESSURE");
  const Tf p = Get("PS1P2", 90.0f);
  ASSERT_EQ(p.status, 0);
  ASSERT_EQ(p.n, 3);
  // Ascending frequency: the period 12 first.
  EXPECT_FLOAT_EQ(p.re[0], (0.5f + 12.0f) * 1025.0f * 9.81f);
  EXPECT_FLOAT_EQ(p.im[2], -1.0f * 1025.0f * 9.81f);
}

TEST_F(WamitParts, FourHundredFreeSurfacePointsGiveRecordsOf338And62) {
  wamitgen::BargeSet set;
  set.fieldPoints = 3;
  set.freeSurfacePoints = 400;
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, "FS"));
  // The velocity files in the layout of the pressures: the pressures'
  // values give the velocities too.
  for (const char* ext : {".7x", ".7y", ".7z"}) std::filesystem::copy_file("FS.6", std::string("FS") + ext);
  OpenScratch("FS.VKB");
  int st = -9;
  const WamitReferences refs = References("FS.3", 0.005f * kRad, st);
  ASSERT_EQ(st, 0);
  WamitReaderInput in;
  in.options.assign(16, 0);
  // Entry k - 1 switches on the files numbered k, here .6 and .7.
  in.options[5] = in.options[6] = 1;
  in.freeSurfacePoints = 400;
  in.length = 80.0f;
  int nfield = 0;
  WAMRDF(" ", "FS", in, refs, nfield, st);
  EXPECT_EQ(st, 0);
  // The count covers both kinds of points: 400 on the free surface and 3 in the fluid.
  EXPECT_EQ(nfield, 403);
  for (int ref : {1, 2}) {
    const std::vector<float> a = Record("WSURFACE", {ref, 1}), b = Record("WSURFACE", {ref, 2});
    // Eight leading words, then three per point beginning with its number. 400 points split into
    // 338 and 62, that is 1022 and 194 words. The last point of the second record starts at word 8
    // + 3 * 61 = 191.
    ASSERT_EQ(a.size(), static_cast<std::size_t>(3 * 338 + 8)) << ref;
    ASSERT_EQ(b.size(), static_cast<std::size_t>(3 * 62 + 8)) << ref;
    EXPECT_EQ(a[3], 400.0f) << "the first record of a reference counts the points";
    EXPECT_EQ(b[3], 0.0f);
    EXPECT_EQ(a[8], 1.0f) << "free-surface point numbers start at 1";
    EXPECT_EQ(b[8 + 3 * 61], 400.0f);
    EXPECT_TRUE(Record("WSURFACE", {ref, 3}).empty());
  }
  // The field points: pressure records and their coordinates.
  const std::vector<float> p3 = Record("WFLUIDKN", {1, 3}), xyz = Record("WFKPOINT", {3});
  ASSERT_EQ(p3.size(), 12u);
  // A velocity (re, im) goes in as (-im, re) times g / (L w), beside the
  // pressure times rho g.
  const float w = 2.0f * 3.1415927f / 12.0f, fv = 9.81f / (80.0f * w);
  EXPECT_FLOAT_EQ(p3[6], -p3[5] / (1025.0f * 9.81f) * fv);
  EXPECT_FLOAT_EQ(p3[7], p3[4] / (1025.0f * 9.81f) * fv);
  EXPECT_FLOAT_EQ(p3[10], p3[6]);
  // There are only 3 field points; the free-surface points go to WSURFACE and must not turn up
  // here as well.
  EXPECT_TRUE(Record("WFLUIDKN", {1, 4}).empty());
  ASSERT_EQ(xyz.size(), 5u);
  EXPECT_FLOAT_EQ(xyz[4], -3.0f);
  CloseScratch();
}

TEST_F(WamitParts, SecondOrderFilesGiveMirroredRecordsWithoutStaleValues) {
  auto line = [](double t1, double t2, int m, double re, double im) {
    char b[200];
    std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", t1, t2, 0.0, 0.0, m,
                  std::hypot(re, im), 0.0, re, im);
    return std::string(b);
  };
  // Pair (10 s, 8 s) with modes 1 and 3; the diagonal (8 s, 8 s) with mode
  // 1 only: its mode 3 must not carry the first pair's value.
  const std::string second = line(10, 8, 1, 1.0, 0.5) + line(10, 8, 3, 2.0, -0.25) + line(8, 8, 1, 3.0, 0.0);
  for (const char* ext : {".12d", ".12s", ".16d"}) Text(std::string("SO") + ext, second);
  std::string drift;
  for (int m = 1; m <= 6; ++m) {
    char b[200];
    std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", 8.0, 0.0, 30.0, m, 1.0, 0.0, 0.1 * m,
                  0.01 * m);
    drift += b;
  }
  Text("SO.9", drift);
  std::string press;
  for (int panel = 1; panel <= 2; ++panel) {
    char b[220];
    std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%14.6E%6d%6d%14.6E%14.6E%14.6E%14.6E\n", 10.0, 8.0, 0.0, 0.0, 1,
                  panel, 1.0, 0.0, 0.5 * panel, 0.25);
    press += b;
  }
  Text("SO.13s", press);
  Text("SO.13d", press);
  const float L = 80.0f, rhog = 1025.0f * 9.81f;
  // Two imports in one run, each on a scratch file of its own: the tables
  // are declared on each.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // A new file must also start the reference numbering again: the second run expects the same
    // numbers 1, 2 and 3 as the first.
    OpenScratch("SO" + std::to_string(run) + ".VKB");
    WamitReaderInput in;
    in.options.assign(16, 0);
    for (int k : {9, 12, 13, 16}) in.options[static_cast<std::size_t>(k - 1)] = 1;
    in.sum = in.difference = true;
    in.length = L;
    WamitReferences refs;  // no first-order references needed
    int nfield = 0, st = -9;
    IssuedMessages().clear();
    WAMRDF(" ", "SO", in, refs, nfield, st);
    EXPECT_EQ(st, 0);
    EXPECT_FALSE(Issued("Error detected"));
    // The references in order of first need: (w10, w8), its mirror, (w8, w8).
    const std::vector<float> r1 = Record("WDRESREF", {1}), r2 = Record("WDRESREF", {2});
    ASSERT_EQ(r1.size(), 14u);
    EXPECT_FLOAT_EQ(r1[11], 2.0f * 3.1415927f / 10.0f);
    EXPECT_FLOAT_EQ(r2[11], 2.0f * 3.1415927f / 8.0f);
    const std::vector<float> dif = Record("W2EXFDIF", {1, 1}), mir = Record("W2EXFDIF", {1, 2});
    ASSERT_EQ(dif.size(), 16u);
    ASSERT_EQ(mir.size(), 16u);
    // Second-order forces scale with density * gravity * length, 10055.25 * 80 = 804420. Mode m
    // has its real part at word 4 + 2 * (m - 1), so mode 3 is at word 8.
    const float f1 = rhog * L;
    EXPECT_FLOAT_EQ(dif[4], 1.0f * f1);
    EXPECT_FLOAT_EQ(dif[5], 0.5f * f1);
    EXPECT_FLOAT_EQ(mir[5], -0.5f * f1) << "a difference-frequency mirror is conjugated";
    EXPECT_FLOAT_EQ(mir[8], 2.0f * f1);
    const std::vector<float> sum = Record("W2EXFSUM", {1, 2});
    ASSERT_EQ(sum.size(), 16u);
    EXPECT_FLOAT_EQ(sum[5], 0.5f * f1) << "a sum-frequency mirror carries the same values";
    const std::vector<float> diag = Record("W2EXFDIF", {1, 3});
    ASSERT_EQ(diag.size(), 16u);
    EXPECT_FLOAT_EQ(diag[4], 3.0f * f1);
    EXPECT_EQ(diag[8], 0.0f) << "no stale value of the pair before";
    // The drift file adds the diagonal of headings 0 and 30 and its mirror.
    EXPECT_GE(respstat::HydroRecordCount("WDRESREF"), 5);
    // Motions with the motion factors; no zero diagonal made from .9.
    const std::vector<float> mot = Record("W2MOTDIF", {1, 1});
    ASSERT_EQ(mot.size(), 16u);
    EXPECT_FLOAT_EQ(mot[4], 1.0f / L);
    EXPECT_TRUE(Issued("cannot be made from the mean drift forces of WAMIT file .9.", 1));
    // Second-order panel pressures keyed by their second-order reference.
    const std::vector<float> ps = Record("W2PANSUM", {1, 2}), pd = Record("W2PANDIF", {2, 2});
    ASSERT_EQ(ps.size(), 10u);
    EXPECT_FLOAT_EQ(ps[5], 1.0f * rhog / L);
    ASSERT_EQ(pd.size(), 10u);
    EXPECT_FLOAT_EQ(pd[6], -0.25f * rhog / L);
    CloseScratch();
  }
}

TEST_F(WamitParts, DriftFilesBecomeDriftTransferFunctions) {
  wamitgen::BargeSet set;
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, "DR"));
  std::string eight, nine;
  for (double t : set.periods)
    for (double h : set.headings) {
      // The .8 lines end with the real part while the .9 lines add an imaginary one. Mode enters
      // as 0.01 * m in the first and 0.1 * m in the second, which tells HDRFT from DRIFT in the
      // checks.
      char b[200];
      // A line of two headings is passed over; modes 1, 2 and 6 follow.
      std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E\n", t, h, h + 45.0, 1, 9.0, 0.0, 9.0);
      eight += b;
      for (int m : {1, 2, 6}) {
        std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E\n", t, h, h, m, 1.0, 0.0, 0.01 * m + t);
        eight += b;
      }
      for (int m = 1; m <= 6; ++m) {
        std::snprintf(b, sizeof b, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", t, h, h, m, 1.0, 0.0, 0.1 * m + t,
                      0.0);
        nine += b;
      }
    }
  Text("DR.8", eight);
  Text("DR.9", nine);
  ASSERT_EQ(ReadWamit("DR"), 0);
  EXPECT_EQ(TfType("HDRFT1"), "DRIFT-FORCE");
  EXPECT_EQ(TfType("DRIFT4"), "MEAN-DRIFT-FORCE");
  const float rhogL = 1025.0f * 9.81f * 80.0f;
  const Tf sway = Get("HDRFT2", 90.0f), yaw = Get("HDRFT6", 0.0f), roll = Get("DRIFT4", 0.0f);
  ASSERT_EQ(sway.n, 3);
  // Ascending frequency: the period 12 first.
  EXPECT_FLOAT_EQ(sway.re[0], (0.02f + 12.0f) * rhogL);
  EXPECT_FLOAT_EQ(yaw.re[2], (0.06f + 5.0f) * rhogL * 80.0f);
  ASSERT_EQ(roll.n, 3);
  EXPECT_FLOAT_EQ(roll.re[1], (0.4f + 8.0f) * rhogL * 80.0f);
}

TEST_F(WamitParts, TheOptionsChooseTheFilesAndAShortOptionArrayIsReportedAfterTheReading) {
  wamitgen::BargeSet set;
  set.two = true;
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, "OPT"));
  // A .2 of other values beside the .3: the .3 is read.
  std::string two;
  for (double t : set.periods)
    for (double h : set.headings)
      for (int m = 1; m <= 6; ++m) two += Line(t, h, m, 77.0, 0.0);
  // Text truncates, so this replaces any .2 already written for the set. The value 77 would show
  // at once if the wrong file were read.
  Text("OPT.2", two);
  // The derivative file is a plain copy of the motions, so the current only multiplies each motion
  // by 1 + U w / g. At 12 s and 2 m/s that is about 1.107.
  std::filesystem::copy_file("OPT.4", "OPT.4U");
  OpenScratch("OPT.VKB");
  int st = -9;
  const WamitReferences refs = References("OPT.3", 0.005f * kRad, st);
  ASSERT_EQ(st, 0);
  WamitReaderInput in;
  in.options = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // twelve entries
  in.length = 80.0f;
  in.currentFlag = 1;
  in.currentSpeed = 2.0f;
  int nfield = 0;
  IssuedMessages().clear();
  WAMRDF(" ", "OPT", in, refs, nfield, st);
  // The status reports the short array, yet the records below are present and correct, because the
  // reading was done before the complaint.
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("Array IOP does not have the required length", 2));
  const wamitgen::Barge b = wamitgen::MakeBarge(set);
  const std::vector<float> f = Record("W1EXFORC", {1, 1}), x = Record("W1MOTION", {1, 1});
  ASSERT_EQ(f.size(), 16u);
  EXPECT_FLOAT_EQ(f[8], static_cast<float>(b.force[0][2].real())) << "the .3's heave force, not the .2's";
  // With a current the motions take the derivative file's term U w / g.
  ASSERT_EQ(x.size(), 16u);
  const float w = 2.0f * 3.1415927f / 12.0f, tau = 2.0f * w / 9.81f;
  EXPECT_NEAR(x[8], static_cast<float>(b.motion[0][2].real()) * (1.0f + tau), 1e-5f);
  CloseScratch();
}

TEST_F(WamitParts, AGeometryFileWithoutLengthAndGravityStopsTheImport) {
  wamitgen::BargeSet set;
  set.gdf = false;
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, "BADG"));
  // The generator is told not to write a .gdf, so this title-only file is the one the import
  // finds.
  Text("BADG.gdf", "A title and nothing more\n");
  int ifile = 0, st = 0;
  std::string scratch;
  // Refusal comes before a results file is opened, so no name is returned and there is nothing to
  // close.
  WAMIMP(" ", "BADG", ifile, scratch, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("does not give the characteristic length and gravity", 2));
  EXPECT_TRUE(scratch.empty()) << "nothing was written";
}

TEST_F(WamitParts, TheGeneratorsFilesAgreeWithThemselvesAndWithTheLongWaveLimit) {
  wamitgen::BargeSet set;
  const std::string base = "GEN";
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, base));
  const double d = wamitgen::ResolveAgainstMotions(set, base);
  // The lower bound matters: a negative result would otherwise pass the check below it.
  EXPECT_GE(d, 0.0);
  EXPECT_LT(d, 1e-5) << "the .4 is the solution of the .1 and .3 to their printed digits";
  // In a very long wave the heave force is the waterplane's restoring and
  // the heave motion follows the wave.
  set.periods = {2000.0};
  // Computed in memory from the changed set; the files written above still hold the original
  // periods.
  const wamitgen::Barge b = wamitgen::MakeBarge(set);
  // The waterplane of 100 by 20 over the length squared gives 2000 / 6400 = 0.3125. Index 2 is
  // heave and index 0 surge, whose force fades as the wave grows longer.
  EXPECT_NEAR(b.forcePrinted[0][2].real(), 100.0 * 20.0 / (80.0 * 80.0), 1e-4);
  EXPECT_NEAR(std::abs(b.forcePrinted[0][0]), 0.0, 1e-3);
  EXPECT_NEAR(b.motionPrinted[0][2].real(), 1.0, 1e-3);
}

}  // namespace
}  // namespace korvel::rstest
