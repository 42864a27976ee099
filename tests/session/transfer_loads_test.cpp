// Load cases of a results file into RES, and the wave directions of the
// load cases into FWD / DWD with the run's wave tables. Load cases are read
// from files made by the results-file builder; the direction tests write
// their RES records directly.
#include "session/transfer_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "envfat/defaults.h"
#include "envfat/tables.h"
#include "foundation/utility/units.h"
#include "tests/frame/frame_fixture.h"
#include "resfile/builder/results_builder.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using envfattest::IssuedMessages;
using frametest::Field;
using frametest::Id;

constexpr float kDeg = 0.017453292519943295f;

struct Attr {
  int code, ident;
  float value;
};

class TransferLoadsTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetKvTransferLoadsState();
  }
  void TearDown() override {
    file_.Close();
    ResetKvTransferLoadsState();
    FrameTest::TearDown();
  }

  // Directory 1 as a new model has it: the load-case and wave-direction
  // tables and the settings KVCRES and KVDIRL read and write.
  void Model() {
    Bring(true);
    int status = 0, ierr = 0;
    YXDRIF(status);
    YXDLST(status);
    YXDLCS(status);
    ZUDFWD(status);
    ZuDefineSharedTables(status);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    ZUDEFS(status);
    ASSERT_EQ(status, 0);
    HBDFTC("FATIGUE CHECK", "AUTO", " ", ierr);
    HBDFIC("DAMAGE FACTORS OPTION", 0, " ", ierr);
    HBDFIC("FATIGUE TIME OPTION", 0, " ", ierr);
  }

  // Writes SPEC, starts the engine and opens the file with its superelement
  // selected, as FILE OPEN leaves it.
  void OpenResults(const ResultsFileSpec& spec) {
    const std::string path =
        RunFolderText() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_LOADS.VKB";
    file_.Open(spec, path, Path("engine.prt"));
  }

  // --- record words of the results file (from word 2) ---
  static std::vector<float> ResRef(int irs, int type, int cpx, std::vector<Attr> attrs) {
    std::vector<float> w{static_cast<float>(irs),         0, 0, static_cast<float>(type), static_cast<float>(cpx),
                         static_cast<float>(attrs.size())};
    for (const Attr& a : attrs) w.insert(w.end(), {static_cast<float>(a.code), static_cast<float>(a.ident), a.value});
    return w;
  }
  static std::vector<float> WaveRef(int irs, std::vector<Attr> attrs) {
    std::vector<float> w{static_cast<float>(irs), 0, static_cast<float>(attrs.size())};
    for (const Attr& a : attrs) w.insert(w.end(), {static_cast<float>(a.code), static_cast<float>(a.ident), a.value});
    return w;
  }
  struct Basic {
    int irs;
    float factor, phase;
  };
  static std::vector<float> Combination(int irs, std::vector<Basic> basics) {
    std::vector<float> w{static_cast<float>(irs), 0, static_cast<float>(basics.size())};
    for (const Basic& b : basics) w.insert(w.end(), {static_cast<float>(b.irs), b.factor, b.phase});
    return w;
  }
  static ResultsDataGroup Texts(std::vector<std::pair<int, std::vector<std::string>>> cases) {
    ResultsDataGroup g{"TDRESREF", 41, {}, HeaderForm::Automatic};
    for (const auto& [irs, lines] : cases) {
      g.records.push_back({static_cast<float>(irs), 108, 100.0f * static_cast<float>(lines.size() - 1) + 72});
      g.texts.push_back(lines);
    }
    return g;
  }

  // --- RES records as KVCRES leaves them ---
  static int AddCase(std::string_view name, int cal, int cpx, std::vector<Attr> attrs) {
    const Field atr = Id("RES.ATR"), idr = Id("RES.IDR"), ref = Id("RES.REF");
    const int entries = std::max<int>(20, static_cast<int>(attrs.size()));
    const std::vector<int32_t> sizes(3, entries), fields{atr.fld, idr.fld, ref.fld};
    int iarec = JNOADR, ierr = 0;
    QBNEWV(atr.tab, 3, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    Chars<8> key(name);
    int n8 = 8;
    const Field nam = Id("RES.NAM"), fcal = Id("RES.CAL"), fcpx = Id("RES.CPX");
    QBFC1(JPUT, nam.tab, iarec, nam.fld, key, n8);
    int32_t v = cal;
    QBFI1(JPUT, fcal.tab, iarec, fcal.fld, v);
    v = cpx;
    QBFI1(JPUT, fcpx.tab, iarec, fcpx.fld, v);
    if (!attrs.empty()) {
      std::vector<int32_t> codes, ids;
      std::vector<float> values;
      for (const Attr& a : attrs) codes.push_back(a.code), ids.push_back(a.ident), values.push_back(a.value);
      int n = static_cast<int>(attrs.size()), m = n, r = n;
      QBFIA2(JPUT, atr.tab, iarec, atr.fld, codes, n, m, idr.fld, ids, n, m);
      QBFRA1(JPUT, ref.tab, iarec, ref.fld, values, n, r);
    }
    return iarec;
  }
  // A wave case of direction ANGLE (radians) and frequency OMEGA.
  static int AddWave(std::string_view name, float angle, float omega, int cpx = 1) {
    return AddCase(name, 2, cpx, {{5, 1, angle}, {7, 0, omega}});
  }

  // --- reading back ---
  static std::vector<int32_t> Ints(std::string_view field, int iarec) {
    const Field f = Id(field);
    std::vector<int32_t> v(400);
    int n = 0;
    QBFIA1(JGET, f.tab, iarec, f.fld, v, 400, n);
    v.resize(static_cast<std::size_t>(std::min(n, 400)));
    return v;
  }
  static std::vector<float> Reals(std::string_view field, int iarec) {
    const Field f = Id(field);
    std::vector<float> v(400);
    int n = 0;
    QBFRA1(JGET, f.tab, iarec, f.fld, v, 400, n);
    v.resize(static_cast<std::size_t>(std::min(n, 400)));
    return v;
  }
  static int32_t Int(std::string_view field, int iarec) {
    const Field f = Id(field);
    int32_t v = -99;
    QBFI1(JGET, f.tab, iarec, f.fld, v);
    return v;
  }
  static float Real(std::string_view field, int iarec) {
    const Field f = Id(field);
    float v = -99;
    QBFR1(JGET, f.tab, iarec, f.fld, v);
    return v;
  }
  static std::string Text(std::string_view field, int iarec, int len) {
    const Field f = Id(field);
    std::string t(static_cast<std::size_t>(len), '#');
    int n = len;
    QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t.data(), t.size()), n);
    return t;
  }
  // The records of a table in creation order.
  static std::vector<int> Records(std::string_view field) {
    const Field f = Id(field);
    std::vector<int> out;
    int iarec = JNOADR;
    for (QBADAD(f.tab, JALLNX, iarec); iarec != JNOADR; QBADAD(f.tab, JALLNX, iarec)) out.push_back(iarec);
    return out;
  }
  static std::string CheckType() {
    Chars<16> t;
    HBGETC("FATIGUE CHECK", t);
    return t.str();
  }
  static int32_t Key(std::string_view key) {
    int32_t v = -99;
    HBGEIC(key, v);
    return v;
  }
  // The message holding TEXT (its lines joined), or "" when none was issued.
  static const envfattest::Issued* Message(std::string_view text) {
    for (const envfattest::Issued& m : IssuedMessages()) {
      for (const std::string& l : m.lines) {
        if (l.find(text) != std::string::npos) return &m;
      }
    }
    return nullptr;
  }
  static std::string LineWith(std::string_view text) {
    for (const envfattest::Issued& m : IssuedMessages()) {
      for (const std::string& l : m.lines) {
        if (l.find(text) != std::string::npos) return l;
      }
    }
    return "";
  }

  OpenResultsFile file_;
};

// ----------------------------------------------------------------- KVCRES

// Names, texts, attributes and combinations of the RES records: a case
// with a text record, one without after it (its text must not be the
// previous case's), a static case and a combination of the first two.
TEST_F(TransferLoadsTest, LoadCasesBecomeResRecordsWithNamesAttributesAndCombinations) {
  Model();
  ResultsFileSpec spec;
  spec.groups = {{"RDRESREF",
                  1,
                  {ResRef(1, 2, 1, {{5, 1, 0.0f}, {7, 0, 0.8f}}), ResRef(7, 2, 1, {{5, 1, 0.0f}, {7, 0, 0.2f}}),
                   ResRef(9, 0, 0, {}), ResRef(12, 100, 1, {})}},
                 Texts({{1, {"HEAD", "Head sea, 0.8 rad/s"}}}),
                 {"RDRESCMB", 1, {Combination(12, {{1, 1.5f, 0.0f}, {7, -1.0f, 90.0f}})}}};
  OpenResults(spec);
  int count = 0, status = -9;
  std::vector<int32_t> records;
  KVCRES(3, count, records, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(count, 4);
  const std::vector<int> made = Records("RES.NAM");
  ASSERT_EQ(records, std::vector<int32_t>(made.begin(), made.end()));

  EXPECT_EQ(Text("RES.NAM", records[0], 8), "HEAD    ");
  EXPECT_EQ(Text("RES.TXT", records[0], 72).substr(0, 20), "Head sea, 0.8 rad/s ");
  EXPECT_EQ(Text("RES.NAM", records[1], 8), "       7");
  EXPECT_EQ(Text("RES.TXT", records[1], 72).substr(0, 5), "NONE ");
  for (int r : records) {
    EXPECT_EQ(Int("RES.RIF", r), 3);
    EXPECT_EQ(Text("RES.LIM", r, 6), "NORMAL");
    EXPECT_EQ(Real("RES.FAC", r), 1.0f);
  }
  EXPECT_EQ(Int("RES.IRS", records[1]), 7);
  EXPECT_EQ(Int("RES.CAL", records[2]), 0);
  EXPECT_EQ(Int("RES.CPX", records[0]), 1);
  EXPECT_EQ(Ints("RES.ATR", records[0]), (std::vector<int32_t>{5, 7}));
  EXPECT_EQ(Ints("RES.IDR", records[0]), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Reals("RES.REF", records[1]), (std::vector<float>{0.0f, 0.2f}));
  EXPECT_TRUE(Ints("RES.ATR", records[2]).empty());

  EXPECT_EQ(Int("RES.CNB", records[3]), 2);
  std::vector<int32_t> basic(2);
  std::vector<float> factors(2), phases(2);
  int n = 2;
  const Field cnm = Id("RES.CNM"), cfc = Id("RES.CFC"), cph = Id("RES.CPH");
  DEDYIA(JGET, cnm.tab, records[3], cnm.fld, 1, n, basic);
  n = 2;
  DEDYAR(JGET, cfc.tab, records[3], cfc.fld, 1, n, factors);
  n = 2;
  DEDYAR(JGET, cph.tab, records[3], cph.fld, 1, n, phases);
  EXPECT_EQ(basic, (std::vector<int32_t>{records[0], records[1]}));
  EXPECT_EQ(factors, (std::vector<float>{1.5f, -1.0f}));
  EXPECT_EQ(phases, (std::vector<float>{0.0f, 90.0f}));

  // The key index is in order after the bulk creation.
  int pos = 0, found = JNOADR;
  const Field irs = Id("RES.IRS");
  QBKIN1(irs.tab, irs.fld, 9, pos, found);
  EXPECT_EQ(found, records[2]);
  EXPECT_EQ(LineWith("Number of Loadcases Transferred"), "Number of Loadcases Transferred...... : 4");
  EXPECT_FALSE(Message("Modeshapes"));
  EXPECT_FALSE(KvWaveDataFlag());
  EXPECT_EQ(Key(kRainflowTimeStepsKey), 0);
  EXPECT_EQ(Key("TIME HISTORY LOAD CASES"), 0);
  EXPECT_EQ(CheckType(), "AUTO");
}

// With "WDRESREF" records a case's wave data follow its own triples from
// entry 11, and its frequency replaces the value of its code-7 triple.
TEST_F(TransferLoadsTest, WaveDataRecordsFillTheAttributesFromEntryEleven) {
  Model();
  ResultsFileSpec spec;
  spec.groups = {
      {"RDRESREF", 1, {ResRef(1, 2, 1, {{5, 1, 0.5f}, {7, 0, 9.0f}}), ResRef(2, 2, 1, {{5, 1, 0.5f}, {7, 0, 9.0f}})}},
      {"WDRESREF", 1, {WaveRef(1, {{2, 0, 0.6f}, {4, 0, 0.65f}})}}};
  OpenResults(spec);
  int count = 0, status = -9;
  std::vector<int32_t> records;
  KVCRES(1, count, records, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(count, 2);
  EXPECT_TRUE(KvWaveDataFlag());
  std::vector<int32_t> codes(12, 0);
  codes[0] = 5, codes[1] = 7, codes[10] = 2, codes[11] = 4;
  EXPECT_EQ(Ints("RES.ATR", records[0]), codes);
  const std::vector<float> ref = Reals("RES.REF", records[0]);
  ASSERT_EQ(ref.size(), 12u);
  EXPECT_EQ(ref[1], 0.6f);
  EXPECT_EQ(ref[10], 0.6f);
  EXPECT_EQ(ref[11], 0.65f);
  // A case without a record of its own keeps its attributes as they are.
  EXPECT_EQ(Reals("RES.REF", records[1]), (std::vector<float>{0.5f, 9.0f}));
}

// Attribute fields are sized to what a case holds, and a case whose
// attributes would run into its wave data is refused.
TEST_F(TransferLoadsTest, AttributeFieldsHoldEveryTripleOrTheCaseIsRefused) {
  std::vector<Attr> many;
  for (int k = 1; k <= 25; ++k) many.push_back({9, k, static_cast<float>(k)});
  {
    Model();
    ResultsFileSpec spec;
    spec.groups = {{"RDRESREF", 1, {ResRef(1, 2, 1, many)}}};
    OpenResults(spec);
    int count = 0, status = -9;
    std::vector<int32_t> records;
    KVCRES(1, count, records, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Ints("RES.IDR", records[0]).size(), 25u);
    EXPECT_EQ(Reals("RES.REF", records[0]).back(), 25.0f);
  }
  TearDown();
  SetUp();
  {
    Model();
    std::vector<Attr> eleven(many.begin(), many.begin() + 11);
    ResultsFileSpec spec;
    spec.groups = {{"RDRESREF", 1, {ResRef(1, 2, 1, eleven)}}, {"WDRESREF", 1, {WaveRef(1, {{2, 0, 0.6f}})}}};
    OpenResults(spec);
    int count = 0, status = -9;
    std::vector<int32_t> records;
    KVCRES(1, count, records, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(Message("attributes besides its wave"));
  }
}

// Failures of the load-case transfer: each ends it with STATUS 1 (or -1
// for a file without load cases) and a report.
TEST_F(TransferLoadsTest, BadRecordsEndTheTransferWithAReport) {
  struct Case {
    const char* what;
    std::vector<ResultsDataGroup> groups;
    int status;
    const char* message;
  };
  // The triple count announces more words than the record holds.
  std::vector<float> shortRef = ResRef(1, 2, 1, {{5, 1, 0.0f}});
  shortRef[5] = 3;
  // A combination announcing 400 basic cases (3 x 400 + 4 words) in a record
  // of three.
  std::vector<float> shortCmb = Combination(2, {{1, 1.0f, 0.0f}});
  shortCmb[2] = 400;
  const std::vector<Case> cases = {
      {"no load cases", {{"RDRESCMB", 1, {Combination(2, {})}}}, -1, "No RDRESREF cards found on the interface"},
      {"short attributes", {{"RDRESREF", 1, {shortRef}}}, 1, "needs    16 words but holds    10"},
      {"short combination",
       {{"RDRESREF", 1, {ResRef(1, 2, 1, {}), ResRef(2, 100, 1, {})}}, {"RDRESCMB", 1, {shortCmb}}},
       1,
       "needs  1204 words but holds     7"},
      {"combination without its record",
       {{"RDRESREF", 1, {ResRef(1, 2, 1, {}), ResRef(2, 100, 1, {})}}},
       1,
       "Routine KVCRES, Call to GRES73, Status =  7309"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model();
    ResultsFileSpec spec;
    spec.groups = c.groups;
    OpenResults(spec);
    int count = 0, status = -9;
    std::vector<int32_t> records;
    KVCRES(1, count, records, status);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(Message(c.message)) << ::testing::PrintToString(AllLines());
    TearDown();
    SetUp();
  }
}

// A basic case that comes after its combination is reported and kept as -1.
TEST_F(TransferLoadsTest, CombinationBeforeItsBasicCaseKeepsNoAddress) {
  Model();
  ResultsFileSpec spec;
  spec.groups = {{"RDRESREF", 1, {ResRef(1, 2, 1, {}), ResRef(2, 100, 1, {}), ResRef(3, 2, 1, {})}},
                 {"RDRESCMB", 1, {Combination(2, {{1, 1.0f, 0.0f}, {3, 2.0f, 0.0f}})}}};
  OpenResults(spec);
  int count = 0, status = -9;
  std::vector<int32_t> records;
  KVCRES(1, count, records, status);
  ASSERT_EQ(status, 0);
  std::vector<int32_t> basic(2);
  int n = 2;
  const Field cnm = Id("RES.CNM");
  DEDYIA(JGET, cnm.tab, records[1], cnm.fld, 1, n, basic);
  EXPECT_EQ(basic, (std::vector<int32_t>{records[0], JNOADR}));
  EXPECT_EQ(LineWith("Combination:"), "Combination:        2  Resultcase:        3");
}

// Mode shapes are counted apart; a time series sets the time-history keys.
TEST_F(TransferLoadsTest, ModeShapesAndTimeSeriesAreSummed) {
  {
    Model();
    ResultsFileSpec spec;
    spec.groups = {{"RDRESREF", 1, {ResRef(1, 1, 0, {}), ResRef(2, 1, 0, {})}}};
    OpenResults(spec);
    int count = 0, status = -9;
    std::vector<int32_t> records;
    KVCRES(1, count, records, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(LineWith("Number of Loadcases"), "Number of Loadcases Transferred...... : 0");
    EXPECT_EQ(LineWith("Number of Modeshapes"), "Number of Modeshapes Transferred..... : 2");
  }
  TearDown();
  SetUp();
  {
    Model();
    std::vector<std::vector<float>> series;
    for (int k = 0; k < 200; ++k) series.push_back(ResRef(k + 1, 2, 0, {{5, 4, 0.0f}, {2, 0, 10.0f + 0.5f * k}}));
    ResultsFileSpec spec;
    spec.groups = {{"RDRESREF", 1, series}};
    OpenResults(spec);
    int count = 0, status = -9;
    std::vector<int32_t> records;
    KVCRES(1, count, records, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 200);
    EXPECT_EQ(Key(kRainflowTimeStepsKey), 200);
    EXPECT_EQ(Key("RAINFLOW NOF STEPS"), 200);
    EXPECT_EQ(Key("TIME HISTORY LOAD CASES"), 1);
    EXPECT_EQ(Key("RAINFLOW OPTION"), 1);
    EXPECT_EQ(Key("FATIGUE TIME OPTION"), 1);
    float step = 0;
    HBGERC("RAINFLOW TIME STEPS", step);
    EXPECT_FLOAT_EQ(step, 0.5f);
    EXPECT_EQ(CheckType(), "TIME HISTORY");
    // The directions of the series follow as a time-history check.
    int st = -9;
    KVDIRL(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(CheckType(), "TIME HISTORY");
    const std::vector<int> dwd = Records("DWD.DIR");
    ASSERT_EQ(dwd.size(), 1u);
    EXPECT_EQ(Ints("DWD.RES", dwd[0]).size(), 200u);
    EXPECT_EQ(Reals("DWD.TIM", dwd[0]), (std::vector<float>{10.0f, 109.5f, 0.5f, 200.0f, 4.0f, 1.0f}));
    EXPECT_TRUE(KvWaveRunArea().longTimeSeries);
  }
}

// ----------------------------------------------------------------- KVDIRL

// Frequencies met out of order come back ascending in every direction, with
// the result cases permuted alike; the static case stays out.
TEST_F(TransferLoadsTest, DirectionsGetKeysAndAscendingFrequencies) {
  Model();
  std::vector<int> lc;
  int n = 0;
  for (float angle : {0.0f, 45.0f * kDeg}) {
    for (float omega : {0.8f, 0.2f, 0.5f}) lc.push_back(AddWave("LC" + std::to_string(++n), angle, omega));
  }
  AddCase("STATIC", 0, 0, {});
  int status = -9;
  KVDIRL(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(CheckType(), "STOCHASTIC");
  const std::vector<int> fwd = Records("FWD.DIR");
  ASSERT_EQ(fwd.size(), 2u);
  EXPECT_EQ(Int("FWD.DIR", fwd[0]), 36000);
  EXPECT_EQ(Int("FWD.DIR", fwd[1]), 40500);
  EXPECT_FLOAT_EQ(Real("FWD.ANG", fwd[1]), 45.0f * kDeg);
  EXPECT_EQ(Text("FWD.STA", fwd[0], 8), "$NONE   ");
  EXPECT_EQ(Reals("FWD.OMG", fwd[0]), (std::vector<float>{0.2f, 0.5f, 0.8f, 0.2f, 0.5f, 0.8f}));
  EXPECT_EQ(Ints("FWD.RES", fwd[0]), (std::vector<int32_t>{lc[1], lc[2], lc[0]}));
  EXPECT_EQ(Ints("FWD.RES", fwd[1]), (std::vector<int32_t>{lc[4], lc[5], lc[3]}));

  const KvWaveTables& run = KvWaveRunArea();
  EXPECT_EQ(run.directions, 2);
  EXPECT_EQ(run.frequencies, 3);
  EXPECT_EQ(run.omega, (std::vector<float>{0.2f, 0.5f, 0.8f}));
  EXPECT_EQ(run.referenceDirection, 1);
  EXPECT_TRUE(run.sameFrequencies);
  EXPECT_TRUE(run.complexStochastic);
  EXPECT_EQ(run.cases[0 * 2 + 1], lc[4]);
  EXPECT_EQ(run.casesMet[0 * 2 + 1], lc[3]);
  EXPECT_FLOAT_EQ(run.grid[0], 0.2f);
  EXPECT_FLOAT_EQ(run.grid[100], 0.5f);
  EXPECT_FLOAT_EQ(run.grid[200], 0.8f);
  EXPECT_EQ(LineWith("Number of wave directions found"), "Number of wave directions found ..... : 2");
  EXPECT_EQ(LineWith("Number of wave frequencies found"), "Number of wave frequencies found .... : 3");
  EXPECT_EQ(LineWith("Fatigue check type"), "Fatigue check type is set to ........ : STOCHASTIC");
}

// Angles within the tolerance are one direction; keys round to hundredths
// of a degree.
TEST_F(TransferLoadsTest, DirectionToleranceAndKeys) {
  struct Case {
    float second;
    std::vector<int32_t> keys;
  };
  for (const Case& c :
       std::vector<Case>{{0.0001f, {36000}}, {0.001f, {36000, 36006}}, {-90.0f * kDeg, {36000, 27000}}}) {
    SCOPED_TRACE(c.second);
    Model();
    AddWave("A1", 0.0f, 0.5f);
    AddWave("A2", c.second, 0.5f);
    int status = -9;
    KVDIRL(status);
    ASSERT_EQ(status, 0);
    std::vector<int32_t> keys;
    for (int r : Records("FWD.DIR")) keys.push_back(Int("FWD.DIR", r));
    EXPECT_EQ(keys, c.keys);
    TearDown();
    SetUp();
  }
}

// Directions of differing frequency tables take the first direction at 90
// degrees or more as the reference; each direction is still sorted by its
// own frequencies.
TEST_F(TransferLoadsTest, DifferingFrequencyTablesTakeTheReferenceAtNinetyDegrees) {
  Model();
  AddWave("A1", 0.0f, 0.4f);
  AddWave("A2", 0.0f, 0.3f);
  AddWave("B1", 45.0f * kDeg, 0.6f);
  AddWave("B2", 45.0f * kDeg, 0.1f);
  AddWave("C1", 90.0f * kDeg, 0.9f);
  AddWave("C2", 90.0f * kDeg, 0.7f);
  int status = -9;
  KVDIRL(status);
  ASSERT_EQ(status, 0);
  const KvWaveTables& run = KvWaveRunArea();
  EXPECT_EQ(run.referenceDirection, 3);
  EXPECT_FALSE(run.sameFrequencies);
  EXPECT_EQ(run.omega, (std::vector<float>{0.7f, 0.9f}));
  const std::vector<int> fwd = Records("FWD.DIR");
  ASSERT_EQ(fwd.size(), 3u);
  EXPECT_EQ(Reals("FWD.OMG", fwd[1]), (std::vector<float>{0.1f, 0.6f, 0.1f, 0.6f}));
}

// The check type follows the attributes: frequencies make a stochastic
// check even when the cases carry wave heights, heights alone a
// deterministic one, whose DWD record lists the cases by height.
TEST_F(TransferLoadsTest, WaveHeightsMakeADeterministicCheck) {
  {
    Model();
    AddCase("W1", 2, 1, {{5, 1, 0.0f}, {6, 0, 2.0f}, {7, 0, 0.5f}});
    int status = -9;
    KVDIRL(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CheckType(), "STOCHASTIC");
  }
  TearDown();
  SetUp();
  {
    Model();
    const int a = AddCase("W1", 2, 0, {{5, 1, 0.0f}, {6, 0, 2.0f}});
    const int b = AddCase("W2", 2, 0, {{5, 1, 0.0f}, {6, 0, 5.0f}});
    const int c = AddCase("W3", 2, 0, {{5, 1, 0.0f}, {6, 0, 2.0005f}});
    int status = -9;
    KVDIRL(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CheckType(), "DETERMINISTIC");
    const std::vector<int> dwd = Records("DWD.DIR");
    ASSERT_EQ(dwd.size(), 1u);
    EXPECT_EQ(Reals("DWD.HGT", dwd[0]), (std::vector<float>{5.0f, 2.0f}));
    EXPECT_EQ(Ints("DWD.RES", dwd[0]), (std::vector<int32_t>{b, a, c}));
    EXPECT_EQ(Ints("DWD.NST", dwd[0]), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Text("DWD.DIS", dwd[0], 9), "PIECEWISE");
    EXPECT_TRUE(KvWaveRunArea().deterministicHeights);
  }
}

// Refusals end with STATUS 1 and the check type NONE: eleven wave heights,
// thirteen steps of one height, more than 36 directions, more than 120
// frequencies, no load cases.
TEST_F(TransferLoadsTest, LimitsRefuseTheCheck) {
  struct Case {
    const char* what;
    std::function<void()> cases;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"heights",
       [] {
         for (int k = 0; k < 11; ++k) AddCase("H" + std::to_string(k), 2, 0, {{5, 1, 0.0f}, {6, 0, 1.0f + k}});
       },
       "Max number of of waves exceeded for direction .. :"},
      {"steps",
       [] {
         for (int k = 0; k < 13; ++k) AddCase("S" + std::to_string(k), 2, 0, {{5, 1, 0.0f}, {6, 0, 3.0f}});
       },
       "Max number of steps exceeded for wave heigth ... :"},
      {"directions",
       [] {
         for (int k = 0; k < 37; ++k) AddWave("D" + std::to_string(k), k * 9.0f * kDeg, 0.5f);
       },
       "Maximum number of wave directions exceeded ..... : 36"},
      {"frequencies",
       [] {
         for (int k = 0; k < 121; ++k) AddWave("F" + std::to_string(k), 0.0f, 0.01f * k);
       },
       "Max number of frequencies exceeded for direction :"},
      {"no results", [] {}, "No results exists in database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model();
    c.cases();
    int status = -9;
    KVDIRL(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(CheckType(), "NONE");
    EXPECT_TRUE(Message(c.message)) << ::testing::PrintToString(AllLines());
    EXPECT_TRUE(Message("You may NOT perform a fatigue analysis"));
    TearDown();
    SetUp();
  }
}

// Load cases read from a file carry their directions through both steps:
// the wave data's frequencies order the directions.
TEST_F(TransferLoadsTest, TransferredCasesGiveSortedDirections) {
  Model();
  std::vector<std::vector<float>> refs, waves;
  int irs = 0;
  for (float angle : {0.0f, 45.0f * kDeg}) {
    for (float omega : {0.8f, 0.2f, 0.5f}) {
      ++irs;
      refs.push_back(ResRef(irs, 2, 1, {{5, 1, angle}, {7, 0, 0.0f}}));
      waves.push_back(WaveRef(irs, {{2, 0, omega}, {4, 0, omega + 0.01f}}));
    }
  }
  refs.push_back(ResRef(++irs, 0, 0, {}));
  ResultsFileSpec spec;
  spec.groups = {{"RDRESREF", 1, refs}, {"WDRESREF", 1, waves}};
  OpenResults(spec);
  int count = 0, status = -9;
  std::vector<int32_t> records;
  KVCRES(1, count, records, status);
  ASSERT_EQ(status, 0);
  KVDIRL(status);
  ASSERT_EQ(status, 0);
  const std::vector<int> fwd = Records("FWD.DIR");
  ASSERT_EQ(fwd.size(), 2u);
  EXPECT_EQ(Ints("FWD.RES", fwd[1]), (std::vector<int32_t>{records[4], records[5], records[3]}));
  const std::vector<float> omg = Reals("FWD.OMG", fwd[1]);
  ASSERT_EQ(omg.size(), 6u);
  EXPECT_FLOAT_EQ(omg[0], 0.2f);
  EXPECT_FLOAT_EQ(omg[2], 0.8f);
  EXPECT_FLOAT_EQ(omg[3], 0.21f);
  EXPECT_FLOAT_EQ(omg[5], 0.81f);
  EXPECT_TRUE(KvWaveRunArea().frequencyDiffers);
}

}  // namespace
}  // namespace korvel
