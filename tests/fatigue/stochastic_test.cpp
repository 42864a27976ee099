// The stochastic fatigue of an element from a small results file: the
// usage factor of a shell whose stress transfer function is constant
// against the narrow-band formula, an element whose stresses are missing
// for one load case, a stress record longer than the first read's room, and
// the static stresses of a load combination.
#include "fatigue/stochastic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/static.h"
#include "fatigue/stresscs.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "qb/src/store.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/fatigue/pm_environment.h"
#include "tests/hotspot/ckstress_fixture.h"
#include "tests/support/results_open.h"

namespace korvel {
namespace {

using namespace fatiguetest;
using hotspottest::Definition;
using hotspottest::FullGrid;
using hotspottest::GridCoordinates;

constexpr float kAmplitude = 25.0f;  // |Sxx| of every wave load case
const std::vector<float> kHalf = {-0.5f, 0.5f}, kThirds = {-0.77f, 0.0f, 0.77f};

// Words 2.. of an RVSTRESS record of result case IRS and element EL with
// NPT points of six components, NVAL values each: VALUE(component, value).
std::vector<float> Stress(int irs, int el, int npt, int nval, const std::array<float, 12>& value) {
  std::vector<float> w = {static_cast<float>(irs), static_cast<float>(el), 1, 9};
  for (int p = 0; p < npt; ++p)
    for (int k = 0; k < 6 * nval; ++k) w.push_back(value[static_cast<size_t>(k)]);
  return w;
}

std::array<float, 12> Wave(int f) {
  const float phase = 0.3f * static_cast<float>(f);
  return {kAmplitude * std::cos(phase), kAmplitude * std::sin(phase), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Elements 1 and 2: thick quadrilateral shells of 8 points (2 lacks the
// stresses of load case 2); element 3 a brick of 27 points, whose complex
// records (329 words) are longer than the first read's room. Cases 1 to 3
// are the wave cases; 101 and 102 real static cases, 103 their combination
// (and a complex term that must be left out), 104 complex.
ResultsFileSpec Spec() {
  ResultsFileSpec spec;
  spec.groups.push_back({"RDPOINTS",
                         2,
                         {Definition(1, 1, 2, 28, 2, 2, 2, FullGrid(kHalf, kHalf, kHalf)),
                          Definition(1, 2, 2, 28, 2, 2, 2, FullGrid(kHalf, kHalf, kHalf)),
                          Definition(1, 3, 4, 21, 3, 3, 3, FullGrid(kThirds, kThirds, kThirds))}});
  spec.groups.push_back(
      {"RDIELCOR", 21, {GridCoordinates(2, kHalf, kHalf, kHalf), GridCoordinates(4, kThirds, kThirds, kThirds)}});
  spec.groups.push_back({"RDSTRESS", 1, {{9, 6, 1, 2, 3, 4, 5, 6}}});
  ResultsDataGroup stress{"RVSTRESS", 2, {}};
  for (int f = 1; f <= 3; ++f) {
    stress.records.push_back(Stress(f, 1, 8, 2, Wave(f)));
    if (f != 2) stress.records.push_back(Stress(f, 2, 8, 2, Wave(f)));
    stress.records.push_back(Stress(f, 3, 27, 2, Wave(f)));
  }
  stress.records.push_back(Stress(101, 1, 8, 1, {10, 2, 0, 0, 0, 0}));
  stress.records.push_back(Stress(102, 1, 8, 1, {-4, 6, 0, 0, 0, 0}));
  stress.records.push_back(Stress(104, 1, 8, 1, {1000, 1000, 0, 0, 0, 0}));
  // 105: Sxx 10 on the bottom points 1..4, 30 on the top points 5..8.
  std::vector<float> layered = Stress(105, 1, 8, 1, {10, 0, 0, 0, 0, 0});
  for (int p = 4; p < 8; ++p) layered[static_cast<size_t>(4 + 6 * p)] = 30;
  stress.records.push_back(layered);
  spec.groups.push_back(stress);
  auto ref = [](int irs, int type, int cpx) {
    return std::vector<float>{static_cast<float>(irs), 0, 0, static_cast<float>(type), static_cast<float>(cpx), 0};
  };
  spec.groups.push_back({"RDRESREF",
                         1,
                         {ref(1, 2, 1), ref(2, 2, 1), ref(3, 2, 1), ref(101, 0, 0), ref(102, 0, 0), ref(103, 100, 0),
                          ref(104, 2, 1), ref(105, 0, 0)}});
  spec.groups.push_back({"RDRESCMB", 1, {{103, 0, 3, 101, 1.35f, 0.0f, 102, 0.9f, 0.0f, 104, 5.0f, 0.0f}}});
  return spec;
}

// A RES record of the common data for wave case IRS (complex).
int LoadCaseRecord(int irs) {
  frametest::SelectDirectory(1);
  const frametest::Field nam = frametest::Id("RES.NAM");
  int iarec = JNOADR, st = 0;
  const std::vector<int32_t> sizes{0, 0, 0},
      fields{frametest::Id("RES.ATR").fld, frametest::Id("RES.IDR").fld, frametest::Id("RES.REF").fld};
  QBRECV(nam.tab, 3, sizes, fields, iarec, st);
  EXPECT_EQ(st, 0);
  Chars<8> name("W" + std::to_string(irs));
  int nch = 8;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), nch);
  int32_t cal = 2, cpx = 1, number = irs;
  QBFI1(JPUT, nam.tab, iarec, frametest::Id("RES.CAL").fld, cal);
  QBFI1(JPUT, nam.tab, iarec, frametest::Id("RES.CPX").fld, cpx);
  QBFI1(JPUT, nam.tab, iarec, frametest::Id("RES.IRS").fld, number);
  frametest::SelectDirectory(2);
  return iarec;
}

// A MEM record of element EL (internal number EL, 8 positions of type TYPE).
int ElementRecord(int el, int type) {
  frametest::SelectDirectory(2);
  const frametest::Field nam = frametest::Id("MEM.NAM");
  const std::array<int32_t, 5> sizes{3, 3, 3, 3, 12};
  std::array<int32_t, 5> fields{};
  const char* names[] = {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"};
  for (size_t k = 0; k < 5; ++k) fields[k] = frametest::Id(names[k]).fld;
  int iarec = JNOADR, st = 0;
  QBRECV(nam.tab, 5, sizes, fields, iarec, st);
  EXPECT_EQ(st, 0);
  Chars<8> key(std::to_string(5000 + el));
  int n = 8;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, key.span(), n);
  std::array<int32_t, 3> con{el, el, el};
  n = 3;
  QBFIA1(JPUT, nam.tab, iarec, frametest::Id("MEM.CON").fld, con, 3, n);
  int32_t nsp = 8, typ = type;
  QBFI1(JPUT, nam.tab, iarec, frametest::Id("MEM.NSP").fld, nsp);
  QBFI1(JPUT, nam.tab, iarec, frametest::Id("MEM.TYP").fld, typ);
  return iarec;
}

class StochasticTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    file_.Open(Spec(), Path("PANEL.VKB"), Path("engine.prt"));
    int ierr = 0;
    HBDFTC("FATIGUE CHECK POINTS", "STRS-PNT", "RESET", ierr);
    HBDFRC("FATIGUE LIFE", 20.0f, "RESET", ierr);
    HBDFRC("STRESS SCALING FACTOR", 1.0f, "RESET", ierr);
    HBDFIC("RAINFLOW OPTION", 0, "RESET", ierr);
    ResetStochasticState();
    SetUpEnvironment(3, 8.0f, {4.0f}, {1.0f}, 8);
    WaveEnvironment& e = WaveEnv();
    e.DIRRES = {LoadCaseRecord(1), LoadCaseRecord(2), LoadCaseRecord(3)};
    records_ = {ElementRecord(1, 28), ElementRecord(2, 28), ElementRecord(3, 21)};
    RunAreas& a = FatigueState().areas;
    a.SetText(runtxt::kShellSide, "BOTH");
    a.I(runint::kCompleted) = 1;
    a.I(runint::kExceedanceLevels) = 10;
  }
  void TearDown() override {
    ResetStochasticState();
    file_.Close();
    FatigueTest::TearDown();
  }

  struct Result {
    int status = -9;
    float usage = 0, cycles = 0;
    int sea = 0, point = 0;
  };
  Result Element(int el, int type) {
    RunAreas& a = FatigueState().areas;
    a.I(runint::kCheckedRecord) = records_[static_cast<size_t>(el - 1)];
    a.SetText(runtxt::kCheckedName, std::to_string(el));
    std::vector<float> sn;
    for (int p = 0; p < 8; ++p) sn.insert(sn.end(), {3.0f, 0.0f, 0.0f, 12.164f, 0, 0, 0, 0, 0, 0});
    const std::vector<float> thk(8, 1.0f);
    std::array<int32_t, 8> ipos{};
    Result r;
    KVSTOM(type, "TEST-CURVE", sn, thk, std::array<float, 3>{1, 1, 1}, 0, ipos, {}, r.usage, r.cycles, r.sea, r.point,
           r.status);
    return r;
  }
  OpenResultsFile file_;
  std::array<int, 3> records_{};
};

TEST_F(StochasticTest, ConstantTransferFunctionGivesTheNarrowBandUsageFactor) {
  const Result r = Element(1, 28);
  ASSERT_EQ(r.status, 0) << Issued();
  FatigueWorkArrays& w = FatigueWork();
  EXPECT_EQ(FatigueState().areas.I(runint::kCheckPoints), 8);
  for (int j = 1; j <= 8; ++j)
    for (int f = 1; f <= 3; ++f) EXPECT_NEAR(w.TFAMP(f, 1, j), kAmplitude, 1e-4f * kAmplitude) << j << " " << f;
  auto h2 = [](double) { return static_cast<double>(kAmplitude) * kAmplitude; };
  const double m0 = ReferenceMoment(0, 4.0, 8.0, h2), m2 = ReferenceMoment(2, 4.0, 8.0, h2);
  const double usage = NarrowBand(m0, m2, 20.0, 3.0, 12.164);
  for (int j = 1; j <= 8; ++j) EXPECT_NEAR(w.DMGTOT(j), usage, 1e-3 * usage) << j;
  EXPECT_NEAR(r.usage, usage, 1e-3 * usage);
  EXPECT_EQ(r.sea, 1);
  EXPECT_EQ(r.point, 1);  // equal damages: the first position stays the worst
}

TEST_F(StochasticTest, MissingStressesEndTheElementWithClearedTotals) {
  ASSERT_EQ(Element(1, 28).status, 0);
  ASSERT_GT(FatigueWork().DMGTOT(1), 0.0f);
  frametest::IssuedMessages().clear();
  const Result r = Element(2, 28);
  EXPECT_NE(r.status, 0);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(FatigueWork().DMGTOT(j), 0.0f) << j;
  EXPECT_EQ(r.usage, 0.0f);
  const std::string said = Issued();
  EXPECT_NE(said.find("Error in KVSTOM"), std::string::npos) << said;
  EXPECT_NE(said.find("The stresses of element 2 for result case 2 cannot be read"), std::string::npos) << said;
}

TEST_F(StochasticTest, RecordsLongerThanTheFirstRoomAreReadWhole) {
  const Result r = Element(3, 21);
  ASSERT_EQ(r.status, 0) << Issued();
  for (int j = 1; j <= 8; ++j) EXPECT_GT(FatigueWork().TFAMP(2, 1, j), 0.0f) << j;
  // The same values as the shell, as every point carries the same stress.
  EXPECT_NEAR(FatigueWork().TFAMP(2, 1, 8), kAmplitude, 1e-4f * kAmplitude);
}

TEST_F(StochasticTest, StaticStressesOfACombinationAndOfCasesNotInTheFile) {
  RunAreas& a = FatigueState().areas;
  a.I(runint::kCheckPoints) = 8;
  a.R(runreal::kStaticLoadFactor) = 2.0f;
  const std::array<int32_t, 8> points{1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    int loadCase;
    float sxx, syy;  // expected, or NAN when the static stresses go off
  };
  // 103 = 1.35 x 101 + 0.9 x 102 (the complex term of 104 left out), times
  // the static load factor 2; 101 alone; 104 is complex, 555 not there.
  const std::vector<Case> cases = {
      {103, 2 * (1.35f * 10 + 0.9f * -4), 2 * (1.35f * 2 + 0.9f * 6)}, {101, 20, 4}, {104, NAN, NAN}, {555, NAN, NAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadCase);
    frametest::IssuedMessages().clear();
    a.L(runlog::kStaticStress) = true;
    a.I(runint::kStaticCase) = c.loadCase;
    std::array<float, 60> sta{}, stc{};
    sta.fill(-1.0f);
    int status = -9;
    KVSTAR(1, 28, 8, 2, 1, 0, std::array<float, 3>{1, 1, 1}, points, sta, stc, status);
    if (std::isnan(c.sxx)) {
      EXPECT_EQ(status, 1);
      EXPECT_FALSE(a.L(runlog::kStaticStress));
      EXPECT_TRUE(frametest::IssuedMessages().empty()) << Issued();
      EXPECT_EQ(sta[0], -1.0f);
      continue;
    }
    ASSERT_EQ(status, 0) << Issued();
    for (int p = 0; p < 8; ++p) {
      EXPECT_NEAR(sta[static_cast<size_t>(6 * p)], c.sxx, 1e-4f) << p;
      EXPECT_NEAR(sta[static_cast<size_t>(6 * p + 1)], c.syy, 1e-4f) << p;
      EXPECT_EQ(sta[static_cast<size_t>(6 * p + 3)], 0.0f) << p;
    }
  }

  // The membrane stress of a shell position is the mean of its bottom
  // point and the top point above it.
  HBCHTC("FATIGUE CHECK POINTS", "MEMBRANE");
  a.L(runlog::kStaticStress) = true;
  a.I(runint::kStaticCase) = 105;
  a.I(runint::kCheckPoints) = 4;
  std::array<float, 60> sta{}, stc{};
  int status = -9;
  KVSTAR(1, 28, 8, 2, 1, 0, std::array<float, 3>{1, 1, 1}, points, sta, stc, status);
  ASSERT_EQ(status, 0) << Issued();
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(sta[static_cast<size_t>(6 * p)], 2 * 20.0f, 1e-4f) << p;
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Weld normal lines looked up through the element's MEM record: no line, an
// active line (its direction normalised), an inactive one, and a line in
// the superelement system turned into the point's own system.
class WeldLineTest : public fatiguetest::FatigueTest {
 protected:
  static int Line(std::string_view status, std::array<float, 3> cos, float angle, std::string_view ref) {
    const frametest::Field sta = frametest::Id("WNL.STA");
    int iarec = JNOADR, st = 0;
    QBRECN(sta.tab, iarec, st);
    EXPECT_EQ(st, 0);
    Chars<12> s(status);
    Chars<72> r(ref);
    int n = 12;
    QBFC1(JPUT, sta.tab, iarec, sta.fld, s.span(), n);
    n = 72;
    QBFC1(JPUT, sta.tab, iarec, frametest::Id("WNL.REF").fld, r.span(), n);
    n = 3;
    QBFRA1(JPUT, sta.tab, iarec, frametest::Id("WNL.COS").fld, cos, 3, n);
    QBFR1(JPUT, sta.tab, iarec, frametest::Id("WNL.ANG").fld, angle);
    return iarec;
  }
  static void Element(std::string_view name, int line) {
    const frametest::Field nam = frametest::Id("MEM.NAM");
    int iarec = JNOADR, st = 0;
    // The variable fields as the transfer makes them.
    const std::array<int32_t, 5> sizes{3, 3, 3, 3, 12};
    std::array<int32_t, 5> fields{};
    const char* names[] = {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"};
    for (size_t k = 0; k < 5; ++k) fields[k] = frametest::Id(names[k]).fld;
    QBRECV(nam.tab, 5, sizes, fields, iarec, st);
    EXPECT_EQ(st, 0);
    Chars<8> key(name);
    int n = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, key.span(), n);
    int32_t l = line;
    QBFI1(JPUT, nam.tab, iarec, frametest::Id("MEM.WNL").fld, l);
  }
};

TEST_F(WeldLineTest, LinesOfElementsFromTheDatabase) {
  frametest::SelectDirectory(2);
  Element("11", 0);
  Element("12", Line("ACTIVE", {0, 0, 2}, 30, "CurEle"));
  Element("13", Line("INACTIVE", {0, 0, 1}, 30, "CurEle"));
  Element("14", Line("ACTIVE", {3, 0, 0}, 45, "1.LevSup"));
  // Two points: the first in the superelement's axes, the second turned a
  // quarter turn about z (rows: local x = global y, local y = -global x).
  const std::vector<float> mats = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  struct Case {
    const char* element;
    int flag;
    float angle;
    std::array<float, 6> dirs;
  };
  const std::vector<Case> cases = {
      {"11", 0, 0, {}}, {"12", 1, 30, {0, 0, 1, 0, 0, 1}}, {"13", 0, 0, {}}, {"14", 1, 45, {1, 0, 0, 0, -1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    int flag = -1;
    float angle = 0.0f;
    std::array<float, 30> dirs{};
    dirs.fill(9.0f);
    KVSCSY(2, "STRS-PNT    ", c.element, "", mats, flag, angle, dirs, 12, 8, 12);
    EXPECT_EQ(flag, c.flag);
    if (c.flag == 1) {
      EXPECT_EQ(angle, c.angle);
    }
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(dirs[static_cast<size_t>(k)], c.dirs[static_cast<size_t>(k)], 1e-6f) << k;
    EXPECT_EQ(dirs[29], 0.0f);
  }
}

}  // namespace
}  // namespace korvel
