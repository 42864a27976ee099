// The scatter import on results files made by the results-file builder:
// naming, probabilities and occurrences, continuation records, the FWD
// assignment, and the diagrams it refuses.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "envfat/scatimport.h"
#include "envfat/wavedirs.h"
#include "foundation/utility/units.h"
#include "qb/src/fieldname.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "tests/envfat/wst_fixture.h"
#include "resfile/builder/results_builder.h"

namespace korvel::envtest {
namespace {

constexpr float kRightAngle = 1.5707964f;  // 90 degrees in radians

class ScatterImportTest : public WstTest {
 protected:
  void TearDown() override {
    int ierr = 0;
    if (opened_) CLOS73(0, ierr);
    ResetRecordLayerState();
    ResetStorageEngineState();
    WstTest::TearDown();
  }

  // Writes the file and makes it the record layer's input.
  void Import(const ResultsFileSpec& spec, float orientation) {
    const std::string path = Path("hydro.vkb");
    ASSERT_TRUE(BuildResultsFile(spec, path));
    UnitOpenSpec print;
    print.status = UnitStatus::Replace;
    ASSERT_EQ(UnitOpen(41, Path("engine.prt"), print), 0);
    EngineState().P(kParIW) = 41;
    std::int64_t ncda = 0, nmdf = 1, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(1, 1), units(1, 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    RecordLayerState& s = RecordsState();
    s.mdFileCount = 1;
    s.mdFileUnits[1] = -11;
    Chars<20> status("READ");
    OPEN73(1, "", path, "", status.span());
    ASSERT_EQ(status.trimmed(), "RESULTS");
    opened_ = true;
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0);
    HBDFRC("STRUCT ORIENT", orientation, " ", ierr);
    HBCHRC("STRUCT ORIENT", orientation);
    qbtest::Messages().clear();
    int st = 9;
    ZURSCT(st);
    EXPECT_EQ(st, 0);
  }

  // A FWD row at the angle, keyed as the transfer of the results file writes it.
  static void AddFwd(float degrees) {
    int tab = 0, dir = 0, kind = 0, ierr = 0;
    QBGTID("FWD.DIR", tab, dir, kind, ierr);
    int omg = 0, res = 0;
    QBGTID("FWD.OMG", tab, omg, kind, ierr);
    QBGTID("FWD.RES", tab, res, kind, ierr);
    const std::array<int32_t, 2> sizes = {4, 4};
    const std::array<int32_t, 2> fields = {omg, res};
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, 2, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    int32_t key = ZuDirectionKey(degrees, 0.0f, 36000);
    QBFI1(JPUT, tab, iarec, dir, key);
  }
  // FWD.STA of the row with KEY, or "<none>".
  static std::string StatisticsAt(int32_t key) {
    int tab = 0, dir = 0, sta = 0, kind = 0, ierr = 0;
    QBGTID("FWD.DIR", tab, dir, kind, ierr);
    QBGTID("FWD.STA", tab, sta, kind, ierr);
    int rows = 0;
    QBNREC(tab, rows);
    for (int k = 1; k <= rows; ++k) {
      int iarec = JNOADR;
      QBADIX(tab, dir, JNONE, k, iarec);
      int32_t d = 0;
      QBFI1(JGET, tab, iarec, dir, d);
      if (d == key) return Text(iarec, sta, 8);
    }
    return "<none>";
  }
  static std::string Text(int iarec, int fld, int len) {
    int tab = 0, f = 0, kind = 0, ierr = 0;
    QBGTID("FWD.DIR", tab, f, kind, ierr);
    std::string t(static_cast<size_t>(len), ' ');
    int nch = len;
    QBFC1(JGET, tab, iarec, fld, std::span<char>(t), nch);
    return std::string(PaddedTrim(t));
  }

  // One WSCATTER record: diagram I, part P, reference R, kind K, rows N in
  // all and M here, Q columns, then the row words.
  static std::vector<float> Scatter(float i, float p, float R, float K, float N, float M, float Q,
                                    std::vector<float> rows) {
    std::vector<float> r = {i, p, R, K, N, M, Q};
    r.insert(r.end(), rows.begin(), rows.end());
    return r;
  }
  static ResultsDataGroup Directions() {
    // Reference 2: one entry of kind 1 (a wave direction) at 90 degrees,
    // after an entry of another kind.
    return {"WDRESREF", 1, {{2, 0, 2, 3, 0, 0.5f, 1, 0, kRightAngle}}, HeaderForm::Automatic};
  }

  // A TDSCATTE record of diagram I: one name line and one text line, the
  // items packed as the file holds them.
  static std::vector<float> TextRecord(float i, std::string name, std::string text) {
    std::vector<float> r = {i, 100, 100};
    for (std::string* t : {&name, &text}) {
      std::array<std::int32_t, 32> words{};
      std::int64_t nchar = 0, nw = 0;
      CNVT02(std::span<char>(t->data(), t->size()), nchar, words, nw, 1);
      for (std::int64_t k = 0; k < nw; ++k) r.push_back(std::bit_cast<float>(words[static_cast<std::size_t>(k)]));
    }
    return r;
  }

  bool opened_ = false;
};

TEST_F(ScatterImportTest, OmnidirectionalAndDirectionalDiagrams) {
  AddFwd(60.0f);
  AddFwd(90.0f);
  ResultsFileSpec spec;
  spec.groups = {{"WSCATTER",
                  22,
                  {// 1: omnidirectional probabilities.
                   Scatter(1, 1, 0, 1, 2, 2, 3, {1, 4.5f, 0.6f, 2, 5.5f, 0.4f}),
                   // 2: four columns.
                   Scatter(2, 1, 0, 1, 1, 1, 4, {1, 4.5f, 1, 0}),
                   // 3: occurrences at 90 degrees, the second row in a continuation.
                   Scatter(3, 1, 2, 2, 2, 1, 3, {1, 4.5f, 3}), Scatter(3, 2, 2, 2, 2, 1, 3, {2, 4.5f, 1})},
                  HeaderForm::Automatic},
                 Directions()};
  Import(spec, 30.0f);

  const Stored one = Read("SCAT1");
  ASSERT_NE(one.iarec, JNOADR);
  EXPECT_EQ(one.text, "Omnidirectional scatter diagram for");
  EXPECT_EQ(one.type, "SCATTER");
  EXPECT_EQ(one.prb, (std::vector<float>{0.6f, 0.4f}));
  EXPECT_EQ(one.par, (std::vector<float>{2, 2, 0.6f + 0.4f}));
  EXPECT_TRUE(Said("Total probability of the scatter diagram:"));

  EXPECT_EQ(Read("SCAT2").iarec, JNOADR);
  EXPECT_TRUE(Said("The scatter diagram SCAT2    read from the interface"));
  EXPECT_TRUE(Said("file containts   4 columns. It shall have 3 columns,"));
  EXPECT_TRUE(Said("probablities or occurencies"));

  const Stored three = Read("SCAT3");
  ASSERT_NE(three.iarec, JNOADR);
  EXPECT_EQ(three.text, "Scatter diagram for global wave direction: 90");
  EXPECT_EQ(three.hs, (std::vector<float>{1, 2}));
  EXPECT_EQ(three.prb, (std::vector<float>{0.75f, 0.25f}));
  EXPECT_EQ(three.par, (std::vector<float>{2, 1, 1.0f}));
  EXPECT_EQ(three.spc, (std::vector<std::string>{"PDPM1", "PDPM1"}));
  EXPECT_EQ(three.spr, (std::vector<std::string>{"NONE", "NONE"}));
  EXPECT_TRUE(Said("Total number occurencies in the scatter diagram:        4"));
  EXPECT_EQ(FunType("PDPM1"), "WAV-SHA-PM");

  // 90 degrees of the results are 60 of the structure turned by 30.
  EXPECT_EQ(StatisticsAt(42000), "SCAT3");
  EXPECT_EQ(StatisticsAt(45000), "");
}

TEST_F(ScatterImportTest, RefusedAndShortDiagramsAreNotReadPastTheirWords) {
  ResultsFileSpec spec;
  spec.groups = {{"WSCATTER",
                  22,
                  {// 1: announces 5 rows in this record but holds one.
                   Scatter(1, 1, 0, 1, 5, 5, 3, {1, 4.5f, 1}),
                   // 2: more rows than a wave statistics keeps.
                   Scatter(2, 1, 0, 1, 626, 1, 3, {1, 4.5f, 1}),
                   // 3: no rows.
                   Scatter(3, 1, 0, 1, 0, 0, 3, {}),
                   // 4: three rows, the continuation with the other two missing.
                   Scatter(4, 1, 0, 1, 3, 1, 3, {1, 4.5f, 0.5f}),
                   // 5: a direction reference the file does not hold: skipped quietly.
                   Scatter(5, 1, 9, 1, 1, 1, 3, {1, 4.5f, 1}),
                   // 6: occurrences that add up to nothing.
                   Scatter(6, 1, 0, 2, 2, 2, 3, {1, 4.5f, 0, 2, 4.5f, 0}),
                   // 7: imported after all of them.
                   Scatter(7, 1, 0, 1, 1, 1, 3, {3, 6.5f, 1})},
                  HeaderForm::Automatic},
                 Directions()};
  Import(spec, 0.0f);

  for (const char* name : {"SCAT1", "SCAT2", "SCAT3", "SCAT5", "SCAT6"}) EXPECT_EQ(Read(name).iarec, JNOADR) << name;
  EXPECT_TRUE(Said("file announces        5 rows in a record that holds        1"));
  EXPECT_TRUE(Said("file has      626 rows, more than the 625 rows a wave"));
  EXPECT_TRUE(Said("file has no rows. It is not stored"));
  EXPECT_TRUE(Said("file has no occurencies. It is not stored"));
  EXPECT_FALSE(Said("SCAT5"));

  const Stored four = Read("SCAT4");
  ASSERT_NE(four.iarec, JNOADR);
  EXPECT_EQ(four.hs, (std::vector<float>{1}));
  EXPECT_TRUE(Said("Only    1 of the    3 rows of the scatter diagram SCAT4"));
  EXPECT_NE(Read("SCAT7").iarec, JNOADR);
}

TEST_F(ScatterImportTest, TextRecordsNameTheDiagramsAndASecondOfOneNameIsSkipped) {
  ResultsFileSpec spec;
  spec.groups = {{"WSCATTER",
                  22,
                  {Scatter(1, 1, 0, 1, 1, 1, 3, {1, 4.5f, 1}), Scatter(2, 1, 0, 1, 1, 1, 3, {2, 5.5f, 1})},
                  HeaderForm::Automatic},
                 {"TDSCATTE",
                  41,
                  {TextRecord(1, "north", "Northern North Sea"), TextRecord(2, "NORTH", "Again")},
                  HeaderForm::Automatic}};
  Import(spec, 0.0f);
  const Stored north = Read("NORTH");
  ASSERT_NE(north.iarec, JNOADR);
  EXPECT_EQ(north.text, "Northern North Sea");
  EXPECT_EQ(north.hs, (std::vector<float>{1}));
  EXPECT_TRUE(Said("Wave statistics NORTH"));
  EXPECT_EQ(Read("SCAT2").iarec, JNOADR);
}

TEST_F(ScatterImportTest, ExistingNameIsReportedAndSkipped) {
  ResultsFileSpec spec;
  spec.groups = {{"WSCATTER", 22, {Scatter(1, 1, 0, 1, 1, 1, 3, {1, 4.5f, 1})}, HeaderForm::Automatic}};
  Import(spec, 0.0f);
  ASSERT_NE(Read("SCAT1").iarec, JNOADR);
  qbtest::Messages().clear();
  int st = 9;
  ZURSCT(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Said("Wave statistics SCAT1"));
  EXPECT_TRUE(Said("already exists"));
}

}  // namespace
}  // namespace korvel::envtest
