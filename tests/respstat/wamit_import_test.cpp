// FILE READ of WAMIT output sets written by the WAMIT generator: the values
// stored against the generator's, the references, RUN EQUATION on the
// imported body, the same barge read from a results interface file, and the
// cases of missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/equation.h"
#include "respstat/fileread.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "resfile/records/records.h"
#include "respstat/wamit.h"
#include "tests/respstat/hydro_fixture.h"
#include "tools/wamitgen/wamit_generator.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

using wamitgen::Barge;
using wamitgen::BargeSet;
using wamitgen::MakeBarge;
using wamitgen::WriteBargeSet;

// Names of the motion functions in the order of the generator's indices, so kDof[d] and FORCE
// followed by d + 1 belong to the same degree of freedom.
const char* const kDof[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// Compares what an import stored with what the generator computed for the same barge. A test
// writes a set of files, reads it through the FILE READ dialog and then looks into the model; a
// few go on to change matrices or run the equation on the imported body.
class WamitTest : public HydroTest {
 protected:
  void WriteSet(const BargeSet& set, const std::string& base = "BARGE") {
    // The files are written between closing and starting again, so the program is running when
    // this returns and ReadWamit can follow at once.
    Shut();
    std::string error;
    ASSERT_TRUE(WriteBargeSet(set, base, &error)) << error;
    Boot();
  }
  static int ReadWamit(const std::string& name = "BARGE") {
    // Clears the dialog first, so that items from an earlier command cannot take part in this one.
    // The status returned is that of the callback alone.
    XSRSET();
    int st = 0;
    XSPALT("Format", "WAMIT Output", st);
    XSPTXT("Prefix", " ", st);
    XSPTXT("Name", name, st);
    int status = -9;
    KCREAD("Fil+Rea+Acc", status);
    return status;
  }
  // A value against the generator's, to REL of the larger of the two or of
  // the largest value of its row.
  static void Near(double got, double want, double rowMax, double rel, const std::string& what) {
    // The allowance is REL times the expected magnitude, but never less than REL times a
    // thousandth of the row's largest value. That keeps values near zero from being held to a
    // vanishing tolerance: with REL 1e-6 and a largest value of 1e6, an expected 0 may be off by
    // 1e-3.
    EXPECT_LE(std::abs(got - want), rel * std::max(std::abs(want), 1e-3 * rowMax))
        << what << ": " << got << " vs " << want;
  }
  // The stored transfer function NAME at heading H (degrees) against
  // WANT (per period, ascending frequency = descending period).
  static void CheckRows(const std::string& name, float h, const std::vector<std::complex<double>>& want,
                        const std::vector<double>& frq, double rel) {
    const Tf t = Get(name, h);
    ASSERT_EQ(t.status, 0) << name << " at " << h;
    ASSERT_EQ(t.n, static_cast<int>(want.size())) << name;
    // The largest magnitude of the row sets the floor that Near uses for its small members.
    double big = 0.0;
    for (const auto& c : want) big = std::max(big, std::abs(c));
    for (int k = 0; k < t.n; ++k) {
      // Stored rows ascend in frequency while the generator's follow the periods, so the partner
      // is looked up as the nearest frequency and not by index. The check after it makes sure that
      // the nearest one is really the same frequency.
      const auto p = static_cast<std::size_t>(
          std::min_element(frq.begin(), frq.end(),
                           [&](double a, double b) { return std::abs(a - t.frq[k]) < std::abs(b - t.frq[k]); }) -
          frq.begin());
      EXPECT_NEAR(t.frq[k], frq[p], 1e-6) << name;
      Near(t.re[k], want[p].real(), big, rel, name + " re at " + std::to_string(t.frq[k]));
      Near(t.im[k], want[p].imag(), big, rel, name + " im at " + std::to_string(t.frq[k]));
    }
  }
  static std::vector<std::complex<double>> Column(const std::vector<wamitgen::Vector6>& v, std::size_t h,
                                                  std::size_t nh, int dof) {
    std::vector<std::complex<double>> out;
    // The generator lists the headings within a period, so one heading is found at every nh-th
    // place: with two headings, h = 1 takes the entries 1, 3, 5. The result has one value per
    // period.
    for (std::size_t k = h; k < v.size(); k += nh) out.push_back(v[k][static_cast<std::size_t>(dof)]);
    return out;
  }
  // Element (i, j) of the body matrix or the restoring matrix through the
  // CHANGE dialog.
  static int ChangeElement(bool body, int i, int j, float value) {
    XSRSET();
    int st = 0;
    XSPALT("MatTyp", body ? "Body Matrix" : "Restoring", st);
    // The dialog names an element by two digits, row then column, both counted from 1. With i = 2
    // and j = 4 this gives 35, the heave row and the pitch column.
    XSPINT(body ? "BElem" : "RElem", 10 * (i + 1) + j + 1, st);
    XSPREA(body ? "BVal" : "RVal", value, st);
    int status = -9;
    KCCHAF("Cha+Mat+Acc", status);
    return status;
  }
  static int RunAllFrequencies(const std::vector<float>& dirs) {
    // Starts from a cleared dialog, so the headings and the choice of all frequencies are the sole
    // entries of the run.
    XSRSET();
    int st = 0;
    int32_t nput = 0;
    XSPRVC("WavDir", dirs, static_cast<int32_t>(dirs.size()), nput, st);
    XSPALT("AltFrq", "All Frequencies", st);
    int status = -9;
    KCRUNF("Run+Equ+Acc", status);
    return status;
  }
};

// Follows the values from the files to the tables: gravity and length first, then forces and
// motions for each heading, then added mass and damping for each frequency. A tolerance of 1e-6
// leaves room for little more than single precision.
TEST_F(WamitTest, TheBargeIsStoredWithTheValuesOfTheFilesInDimensionalForm) {
  const BargeSet set;
  const Barge b = MakeBarge(set);
  WriteSet(set);
  ASSERT_EQ(ReadWamit(), 0);
  // Gravity and length come from the geometry file, with their message.
  EXPECT_TRUE(Issued("Gravity and characteristic length read from WAMIT files.", 0));
  EXPECT_TRUE(Issued("Gravity:", 0));
  EXPECT_TRUE(Issued("Characteristic length:", 0));
  EXPECT_TRUE(Issued("Water density:", 0));
  float g = 0.0f;
  HBGERC("GRAVITY", g);
  EXPECT_FLOAT_EQ(g, 9.81f);
  EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", 1), 80.0f);
  // The body's own data set carries the length too.
  EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", 2), 80.0f);
  EXPECT_FALSE(Issued("Error detected"));

  const std::size_t nh = set.headings.size();
  for (std::size_t h = 0; h < nh; ++h) {
    const float dir = static_cast<float>(set.headings[h]);
    for (int d = 0; d < 6; ++d) {
      CheckRows("FORCE" + std::to_string(d + 1), dir, Column(b.force, h, nh, d), b.frequencies, 1e-6);
      CheckRows(kDof[d], dir, Column(b.motion, h, nh, d), b.frequencies, 1e-6);
    }
  }
  for (std::size_t p = 0; p < set.periods.size(); ++p) {
    // The matrices are fetched by frequency and not by period number, in the single precision the
    // routine takes.
    const float w = static_cast<float>(b.frequencies[p]);
    for (const char* kind : {"ADDMASS", "POTENTIA"}) {
      std::array<float, 36> a{};
      int nr = 6, nc = 6, st = -9;
      GETMAD("", kind, w, nr, nc, a, st);
      ASSERT_EQ(st, 0) << kind << " at " << w;
      // ADDMASS is compared with the added mass and POTENTIA with the damping of the same period.
      const wamitgen::Matrix6& want = std::string_view(kind) == "ADDMASS" ? b.added[p] : b.damping[p];
      double big = 0.0;
      for (double v : want) big = std::max(big, std::abs(v));
      for (std::size_t t = 0; t < 36; ++t) Near(a[t], want[t], big, 1e-6, std::string(kind) + " " + std::to_string(t));
      // The coupling pattern: 1-3-5 with 1-3-5 and 2-4-6 with 2-4-6 only.
      EXPECT_NE(a[0 + 6 * 4], 0.0f);
      EXPECT_NE(a[1 + 6 * 5], 0.0f);
      EXPECT_EQ(a[0 + 6 * 1], 0.0f);
      EXPECT_EQ(a[2 + 6 * 3], 0.0f);
    }
  }
}

TEST_F(WamitTest, ReferencesFollowThePeriodsAndWithinAPeriodTheHeadings) {
  WriteSet(BargeSet{});
  int ifile = 0, st = -9;
  std::string scratch;
  // Called directly and not through the dialog, because the records of the intermediate file are
  // what is examined. The test thereby also takes over closing and removing that file.
  WAMIMP(" ", "BARGE", ifile, scratch, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(ifile, 1);
  EXPECT_EQ(respstat::HydroRecordCount("WDRESREF"), 6);
  const Barge b = MakeBarge(BargeSet{});
  std::vector<float> r;
  for (int ref = 1; ref <= 6; ++ref) {
    ASSERT_TRUE(respstat::ReadHydroRecord("WDRESREF", {ref}, r)) << ref;
    ASSERT_EQ(r.size(), 10u);
    // Undoes the numbering ref = 2 * p + h + 1 for three periods with two headings. Reference 4
    // gives p = 1 and h = 1, the second period at the second heading.
    const int p = (ref - 1) / 2, h = (ref - 1) % 2;
    EXPECT_EQ(r[5], static_cast<float>(h + 1)) << "heading index of reference " << ref;
    // Headings are kept in radians in these records, so the second one, 90 degrees, is about
    // 1.5708.
    EXPECT_FLOAT_EQ(r[6], h == 0 ? 0.0f : 90.0f * 3.1415927f / 180.0f);
    EXPECT_EQ(r[8], static_cast<float>(p + 1)) << "frequency index of reference " << ref;
    EXPECT_FLOAT_EQ(r[9], static_cast<float>(b.frequencies[static_cast<std::size_t>(p)]));
  }
  // The records of the driver: one body at zero speed, the length and the
  // reference volume in WBODY.
  ASSERT_TRUE(respstat::ReadHydroRecord("WBODCON", {1}, r));
  EXPECT_EQ(r, (std::vector<float>{7, 1, 1, 1, 1, 1, 0}));
  ASSERT_TRUE(respstat::ReadHydroRecord("WBODY", {1}, r));
  EXPECT_EQ(r[2], 80.0f);
  EXPECT_EQ(r[6], 1.0f);
  // The matrices: one added-mass and one damping record per frequency,
  // counted over the file, the row body before the column body.
  EXPECT_EQ(respstat::HydroRecordCount("W1MATRIX"), 6);
  // With two records per frequency, the fourth is the second one of the second frequency. Its
  // reference is 2 * 1 + 0 + 1 = 3.
  ASSERT_TRUE(respstat::ReadHydroRecord("W1MATRIX", {4}, r));
  EXPECT_EQ(r[5], 21.0f);
  EXPECT_EQ(r[4], 3.0f) << "the first reference of the second frequency";
  EXPECT_EQ(respstat::HydroRecordCount("W1EXFORC"), 6);
  EXPECT_EQ(respstat::HydroRecordCount("W1MOTION"), 6);
  std::int32_t ierr = 0;
  // Closes the file before its removal, as an open file cannot be deleted on every platform.
  CLOS73(0, ierr);
  std::filesystem::remove(scratch);
}

// Solves the equation of motion from the imported forces, added mass and damping, with mass and
// restoring typed in, and expects the motions the files gave. The wider 1e-4 allows for the
// solution being computed here instead of read.
TEST_F(WamitTest, RunEquationWithTheMassAndRestoringEnteredReproducesTheMotionsOfTheFiles) {
  const BargeSet set;
  const Barge b = MakeBarge(set);
  WriteSet(set);
  ASSERT_EQ(ReadWamit(), 0);
  // Without the body's mass and restoring the solver refuses, by name.
  IssuedMessages().clear();
  // Tried before any element is entered, so the body has no mass matrix yet and the run must end
  // with status 1.
  EXPECT_EQ(RunAllFrequencies({0.0f, 90.0f}), 1);
  EXPECT_TRUE(Issued("The matrix BODYMASS of body BODY1 does not exist.", 2)) << "the missing matrix is named";
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const double m = b.mass[static_cast<std::size_t>(i + 6 * j)],
                   c = b.restoring[static_cast<std::size_t>(i + 6 * j)];
      // Zero elements are not entered. The run below then has to succeed with just the nonzero
      // ones given.
      if (m != 0.0) {
        ASSERT_EQ(ChangeElement(true, i, j, static_cast<float>(m)), 0) << i << j;
      }
      if (c != 0.0) {
        ASSERT_EQ(ChangeElement(false, i, j, static_cast<float>(c)), 0) << i << j;
      }
    }
  IssuedMessages().clear();
  ASSERT_EQ(RunAllFrequencies({0.0f, 90.0f}), 0);
  const std::size_t nh = set.headings.size();
  for (std::size_t h = 0; h < nh; ++h)
    for (int d = 0; d < 6; ++d)
      CheckRows(kDof[d], static_cast<float>(set.headings[h]), Column(b.motion, h, nh, d), b.frequencies, 1e-4);
}

// Reads one barge by both routes into two data sets and compares them with each other, so a
// difference points to one of the importers and not to the comparison with the generator.
TEST_F(WamitTest, TheSameBargeFromAResultsFileGivesTheSameRows) {
  const BargeSet set;
  WriteSet(set);
  ASSERT_EQ(ReadWamit(), 0);
  Shut();
  // Written while the program is shut down. The data set read before must still be in the model
  // after the restart, since the loops below compare against it.
  ASSERT_TRUE(BuildHydroFile(wamitgen::AsHydroSpec(set), "SAME.VKB"));
  Boot();
  ASSERT_EQ(Read("SAME"), 0);
  // Data sets 2 (WAMIT) and 3 (results file).
  const Barge b = MakeBarge(set);
  // Get reads from the selected data set, so the selection has to come before it. It stays in
  // force afterwards, and each call selects anew.
  auto rows = [&](int dir, const std::string& name, float h) {
    Select(dir);
    return Get(name, h);
  };
  for (double hd : set.headings) {
    const float h = static_cast<float>(hd);
    for (int d = 0; d < 6; ++d)
      for (const std::string& name : {"FORCE" + std::to_string(d + 1), std::string(kDof[d])}) {
        const Tf a = rows(2, name, h), c = rows(3, name, h);
        ASSERT_EQ(a.status, 0);
        ASSERT_EQ(c.status, 0) << name;
        ASSERT_EQ(a.n, c.n);
        // Forces as written; the results file's motions are the
        // generator's own solution from the printed values.
        const double rel = name.starts_with("FORCE") ? 1e-6 : 1e-4;
        float big = 0.0f;
        // Takes the larger of the real and imaginary parts instead of the magnitude, which is
        // enough to set the floor for small values.
        for (int k = 0; k < a.n; ++k) big = std::max({big, std::abs(a.re[k]), std::abs(a.im[k])});
        for (int k = 0; k < a.n; ++k) {
          EXPECT_FLOAT_EQ(a.frq[k], c.frq[k]);
          Near(a.re[k], c.re[k], big, rel, name);
          Near(a.im[k], c.im[k], big, rel, name);
        }
      }
  }
  for (double w : b.frequencies)
    for (const char* kind : {"ADDMASS", "POTENTIA"}) {
      std::array<float, 36> a{}, c{};
      int nr = 6, nc = 6, st = -9;
      Select(2);
      GETMAD("", kind, static_cast<float>(w), nr, nc, a, st);
      ASSERT_EQ(st, 0);
      Select(3);
      GETMAD("", kind, static_cast<float>(w), nr, nc, c, st);
      ASSERT_EQ(st, 0);
      // A row maximum of 1.0 puts the floor at 1e-9, so elements that are zero in one data set
      // must be practically zero in the other.
      for (std::size_t t = 0; t < 36; ++t) Near(a[t], c[t], 1.0, 1e-6, kind);
    }
}

TEST_F(WamitTest, FilesThatAreMissingChooseTheSourcesOrStopTheImport) {
  struct Case {
    const char* what;
    bool gdf, two, three, four;
    int status;
    bool forces, motions;
  };
  const Case cases[] = {
      {"only .4", true, false, false, true, 0, false, true},
      {".2 and .4", true, true, false, true, 0, true, true},
      {"no .gdf", false, false, true, true, 0, true, true},
      {"none of .3, .2, .4", true, false, false, false, 1, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is a set of its own, read as a body of its own.
    const std::string base = "CASE" + std::to_string(++n);
    BargeSet set;
    set.gdf = c.gdf;
    set.two = c.two;
    set.three = c.three;
    set.four = c.four;
    WriteSet(set, base);
    int ierr = 0;
    // Unlike the 80 of the geometry file, so the length found on the body tells which of the two
    // sources was used. It is set for each case because WriteSet has just restarted the program.
    HBPURA("CHAR LENGTH", 1, std::array<float, 1>{33.0f}, 1, ierr);
    IssuedMessages().clear();
    ASSERT_EQ(ReadWamit(base), c.status);
    if (c.status != 0) {
      EXPECT_TRUE(Issued("Error locating WAMIT results file:", 2));
      EXPECT_TRUE(Issued(base + ".4", 2));
      EXPECT_TRUE(Issued("Transfer of data requires that FORCES or MOTIONS exist", 2));
      EXPECT_FALSE(std::filesystem::exists(base + ".WAMIT.VKB")) << "nothing was written";
      // A refused import stored no functions and no body, so the checks below do not apply.
      continue;
    }
    EXPECT_EQ(TfType("FORCE1") != "<none>", c.forces);
    EXPECT_EQ(TfType("SURGE") != "<none>", c.motions);
    // A successful import leaves the new body's directory selected, which is where its length is
    // looked up.
    const int dir = respstat::CurrentDir();
    if (!c.gdf) {
      EXPECT_TRUE(Issued("Default values for gravity and characteristic length used.", 0));
      EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", dir), 33.0f) << "the body takes the length of the setting";
    } else {
      EXPECT_FLOAT_EQ(ArrayReal("CHAR LENGTH", dir), 80.0f);
    }
    if (c.two) {
      const Barge b = MakeBarge(set);
      // Index 2 is heave, so FORCE3 at the first of the two headings is compared with the values
      // written to .2.
      CheckRows("FORCE3", 0.0f, Column(b.force, 0, 2, 2), b.frequencies, 1e-6);
    }
    EXPECT_FALSE(std::filesystem::exists(base + ".WAMIT.VKB")) << "the scratch file is removed";
  }
}

}  // namespace
}  // namespace korvel::rstest
