// The element check of a run with a stand-in stochastic step: the USE
// records it writes (worst point with ties, K-factors with the "SHELL SCF"
// fallback, thickness factors, elements that cannot be checked), the result
// records stored and read back, the capacity test of the result
// directories, and the table of the highest usage factors.
#include "fatigue/elemcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "envfat/newmodel.h"
#include "fatigue/checkinputs.h"
#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runcmd.h"
#include "fatigue/userec.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/keylookup.h"
#include "qb/src/store.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/support/results_open.h"
#include "session/vtf_output.h"

namespace korvel::fatiguetest {
namespace {

// What the stand-in stochastic step returns per element name: the damage of
// each check point (cycles are 10 times the damage, the Weibull values 1, 2
// and 3 times it), and what it was handed.
struct StandIn {
  std::map<std::string, std::vector<float>> damages;
  std::map<std::string, std::array<float, 3>> kfac;
  std::map<std::string, std::vector<float>> thfac;
  std::vector<std::string> called;
  int status = 0;
  bool store = false;  // store the results as KVSTOM does when they are saved
};
StandIn& Stand() {
  static StandIn s;
  return s;
}

void StandInStep(int, std::string_view, std::span<const float>, std::span<const float> THFAC,
                 std::span<const float, 3> KFAC, int, std::span<int32_t>, std::span<float>, float& DMGSEA,
                 float& CYCSEA, int& ISEA, int& IPSEA, int& STATUS) {
  RunAreas& a = FatigueState().areas;
  const std::string name(PaddedTrim(a.T(runtxt::kCheckedName)));
  StandIn& s = Stand();
  s.called.push_back(name);
  s.kfac[name] = {KFAC[0], KFAC[1], KFAC[2]};
  const int npt = a.I(runint::kCheckPoints);
  s.thfac[name] = std::vector<float>(THFAC.begin(), THFAC.begin() + npt);
  FatigueWorkArrays& w = FatigueWork();
  const std::vector<float>& d = s.damages[name];
  for (int j = 1; j <= npt; ++j) {
    const float v = j <= static_cast<int>(d.size()) ? d[static_cast<std::size_t>(j - 1)] : 0.0f;
    w.DMGTOT(j) = v;
    w.CYCTOT(j) = 10.0f * v;
    for (int k = 1; k <= 3; ++k) w.WEIBPT(k, j) = static_cast<float>(k) * v;
    for (int sea = 1; sea <= w.sizes.NSEAST; ++sea) {
      w.DMGSEA(sea, j) = v / static_cast<float>(sea);
      w.CYCSEA(sea, j) = 100.0f * static_cast<float>(sea) + static_cast<float>(j);
    }
  }
  DMGSEA = d.empty() ? 0.0f : d[0] / 2.0f;
  CYCSEA = 7.0f;
  ISEA = 2;
  IPSEA = 1;
  STATUS = s.status;
  if (STATUS == 0 && s.store) KVDSPG("PUT", STATUS);
}

// The wave environment of the tests: two frequencies, two directions of
// which one has a probability, three sea states.
void SmallEnvironment() {
  WaveEnvironment& e = WaveEnv();
  e.NWFREQ = 2;
  e.NFWDIR = 2;
  e.NWADIR = 1;
  e.NSEAST = 3;
  e.NSSTAB = 3;
  e.DIRPOS = {0, 1};
  e.KMW = {2, 2, 2};
  KvWorkSizesFromEnvironment(0);
}

// A row of the table of the highest usage factors.
std::string Row(std::string_view name, std::string_view value, std::string_view conclusion) {
  std::string n(name);
  n.resize(8, ' ');
  std::string c(conclusion);
  c.resize(10, ' ');
  return "|  " + n + "   | " + std::string(value) + " |  " + c + "   |";
}

std::vector<std::string> IssuedLines() {
  std::vector<std::string> out;
  for (const auto& m : envfattest::IssuedMessages()) out.insert(out.end(), m.lines.begin(), m.lines.end());
  return out;
}

bool HasLine(const std::string& line) {
  const std::vector<std::string> lines = IssuedLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ElementCheckTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    Stand() = StandIn{};
    ResetFatigueWorkState();
    ResetCheckInputsState();
    ResetWaveEnvState();
    FatigueState().testSteps.stochastic = StandInStep;
    int st = 0;
    KVDSRS("NEW", 2, st);
    ASSERT_EQ(st, 0);
    SelectDirectory(2);
    SmallEnvironment();
    int ierr = 0;
    HBDFTC("FATIGUE CHECK POINTS", "STRS-PNT", "KEEP", ierr);
    HBCHTC("FATIGUE CHECK POINTS", "STRS-PNT");
    HBDFTC("RUN NAME", "      R1", "KEEP", ierr);
    HBCHTC("RUN NAME", "      R1");
    HBDFTC("CHECK TYPE", "FATIGUE", "KEEP", ierr);
    HBCHTC("CHECK TYPE", "FATIGUE");
    HBDFRC("DAMAGE FAILURE CRITERION", 1.0f, "KEEP", ierr);
    HBCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HBDFRC("MAX FACTOR", 0.0f, "KEEP", ierr);
    HBCHRC("MAX FACTOR", 0.0f);
    HBDFRC("MAX SEA USAGE FACTOR", 0.0f, "KEEP", ierr);
    HBCHRC("MAX SEA USAGE FACTOR", 0.0f);
    HBDFRC("FATIGUE LIFE", 20.0f, "KEEP", ierr);
    HBCHRC("FATIGUE LIFE", 20.0f);
    HBDFRC("UNIT LEN FACTOR", 1.0f, "KEEP", ierr);
    HBCHRC("UNIT LEN FACTOR", 1.0f);
    HBDFIC("EXCEEDENCE LEVELS", 10, "KEEP", ierr);
    HBCHIC("EXCEEDENCE LEVELS", 10);
    HBDFIC("ELEMENTS SO FAR", 3, "KEEP", ierr);
    HBCHIC("ELEMENTS SO FAR", 3);
    std::array<float, 24> scf{};
    for (int i = 0; i < 24; ++i) scf[static_cast<std::size_t>(i)] = 1.0f + static_cast<float>(i + 1) / 100.0f;
    HBPURA("SHELL SCF", 24, scf, 1, ierr);
    ASSERT_EQ(ierr, 0);
    HBDFTC("DEFAULT SN CURVE", "USER-C", "KEEP", ierr);
    HBCHTC("DEFAULT SN CURVE", "USER-C");
    Material("STEEL", 2.1e11f);
    // m1 3, log A1 12: an ordinary curve; thickness: reference 0.025,
    // cut-off 0.03, exponent 0.25.
    Curve("USER-C", {3, 100, 7, 12, 5, 100, 7, 15, 5, 15}, {0.025f, 0.03f, 0.25f});
    Curve("YTX2020_T1", {3, 100, 7, 12, 5, 100, 7, 15, 5, 15}, {0.025f, 0.03f, 0.25f});
    SelectDirectory(2);
  }
  void TearDown() override {
    FatigueState().testSteps.stochastic = nullptr;
    ResetFatigueWorkState();
    ResetWaveEnvState();
    FatigueTest::TearDown();
  }

  static void Material(std::string_view name, float e) {
    const frametest::Field pro = Id("MAT.PRO");
    std::vector<float> props{e, 0.3f, 7850.0f};
    const std::vector<int32_t> sizes{3}, fields{pro.fld};
    int iarec = JNOADR, ierr = 0;
    QBRECV(pro.tab, 1, sizes, fields, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    int n = 3;
    QBFRA1(JPUT, pro.tab, iarec, pro.fld, props, n, n);
    Chars<8> key(name);
    int nc = 8;
    QBFC1(JPUT, pro.tab, iarec, Id("MAT.NAM").fld, key.span(), nc);
  }

  static void Curve(std::string_view name, std::array<float, 10> par, std::array<float, 3> thi) {
    SelectDirectory(1);
    const frametest::Field nam = Id("SNC.NAM");
    int iarec = JNOADR, ierr = 0;
    QBRECN(nam.tab, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<16> key(name);
    int n = 16;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, key.span(), n);
    Chars<72> typ("USER");
    n = 72;
    QBFC1(JPUT, nam.tab, iarec, Id("SNC.TYP").fld, typ.span(), n);
    int np = 10;
    QBFRA1(JPUT, nam.tab, iarec, Id("SNC.PAR").fld, par, np, np);
    np = 3;
    QBFRA1(JPUT, nam.tab, iarec, Id("SNC.THI").fld, thi, np, np);
    SelectDirectory(2);
  }

  // A check-position record naming the S-N curve CURVE.
  static int Positions(std::string_view curve) {
    std::vector<int32_t> sizes, fields;
    for (const char* f : {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"}) {
      fields.push_back(Id(f).fld);
      sizes.push_back(f == std::string_view("POS.SNC") ? 1 : 0);
    }
    const frametest::Field snc = Id("POS.SNC");
    int iarec = JNOADR, ierr = 0;
    QBRECV(snc.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    std::string text = (std::string(curve) + std::string(16, ' ')).substr(0, 16);
    int one = 1, nval = 1, nch = 16;
    QBFCA1(JPUT, snc.tab, iarec, snc.fld, std::span<char>(text), one, nval, nch, 16);
    return iarec;
  }

  // An element NAME of TYPE with internal element number CON and K-factors
  // KFC; CURVE its own S-N curve (blank: the default curve).
  static int Element(std::string_view name, int type, int con, std::array<float, 3> kfc, std::string_view curve = "") {
    const int fck = curve.empty() ? 0 : Positions(curve);
    std::vector<int32_t> sizes, fields;
    for (const char* f : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      fields.push_back(Id(f).fld);
      const std::string_view v(f);
      sizes.push_back(v == "MEM.CON" || v == "MEM.LEN" || v == "MEM.MAT" ? 1 : 0);
    }
    const frametest::Field len = Id("MEM.LEN");
    int iarec = JNOADR, ierr = 0;
    QBRECV(len.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    std::array<float, 1> l{1.0f};
    int n = 1;
    QBFRA1(JPUT, len.tab, iarec, len.fld, l, n, n);
    std::array<int32_t, 1> c{con};
    n = 1;
    QBFIA1(JPUT, len.tab, iarec, Id("MEM.CON").fld, c, n, n);
    std::string mat = "STEEL   ";
    int one = 1, nval = 1, nch = 8;
    QBFCA1(JPUT, len.tab, iarec, Id("MEM.MAT").fld, std::span<char>(mat), one, nval, nch, 8);
    Chars<8> key(name);
    nch = 8;
    QBFC1(JPUT, len.tab, iarec, Id("MEM.NAM").fld, key.span(), nch);
    int32_t t = type, fckv = fck;
    QBFI1(JPUT, len.tab, iarec, Id("MEM.TYP").fld, t);
    QBFI1(JPUT, len.tab, iarec, Id("MEM.FCK").fld, fckv);
    int three = 3;
    QBFRA1(JPUT, len.tab, iarec, Id("MEM.KFC").fld, kfc, three, three);
    return iarec;
  }

  // A run R1 of ELEMENTS, current in the run areas.
  int Run(const std::vector<int>& elements, bool save = false) {
    const int run = NewRun("R1");
    const frametest::Field mem = Id("RUN.MEM");
    std::vector<int32_t> list(elements.begin(), elements.end());
    int n = static_cast<int>(list.size());
    DEDYIA(JPUT, mem.tab, run, mem.fld, 1, n, list);
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = run;
    a.I(runint::kElementsInRun) = static_cast<int>(elements.size());
    a.I(runint::kCapacityMark) = 1000;
    a.SetText(runtxt::kRunKind, "ELEMENT ");
    a.SetText(runtxt::kRunName, "      R1");
    a.SetText(runtxt::kShellSide, "TOP");
    a.L(runlog::kSaveResults) = save;
    return run;
  }

  struct UseRow {
    std::string mem, fcp, snc;
    float rea = 0, cyc = 0;
    int pos = 0, srf = 0, run = 0, htp = 0, hot = 0, ssm = 0;
    std::array<float, 3> wbu{}, scf{};
    std::array<float, 10> thc{};
    int32_t key = 0;
  };
  static std::vector<UseRow> UseRows() {
    std::vector<UseRow> rows;
    const frametest::Field rea = Id("USE.REA");
    for (int iarec = JNOADR;;) {
      QBADAD(rea.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      UseRow r;
      Chars<8> mem, fcp;
      Chars<16> snc;
      int n = 8;
      QBFC1(JGET, rea.tab, iarec, Id("USE.MEM").fld, mem.span(), n);
      n = 8;
      QBFC1(JGET, rea.tab, iarec, Id("USE.FCP").fld, fcp.span(), n);
      n = 16;
      QBFC1(JGET, rea.tab, iarec, Id("USE.SNC").fld, snc.span(), n);
      r.mem = mem.trimmed();
      r.fcp = fcp.trimmed();
      r.snc = snc.trimmed();
      QBFR1(JGET, rea.tab, iarec, rea.fld, r.rea);
      QBFR1(JGET, rea.tab, iarec, Id("USE.CYC").fld, r.cyc);
      int32_t v = 0;
      QBFI1(JGET, rea.tab, iarec, Id("USE.POS").fld, v);
      r.pos = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.SRF").fld, v);
      r.srf = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.RUN").fld, v);
      r.run = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.HTP").fld, v);
      r.htp = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.HOT").fld, v);
      r.hot = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.SSM").fld, v);
      r.ssm = v;
      QBFI1(JGET, rea.tab, iarec, Id("USE.INT").fld, r.key);
      int m = 0;
      QBFRA1(JGET, rea.tab, iarec, Id("USE.WBU").fld, r.wbu, 3, m);
      QBFRA1(JGET, rea.tab, iarec, Id("USE.SCF").fld, r.scf, 3, m);
      QBFRA1(JGET, rea.tab, iarec, Id("USE.THC").fld, r.thc, 10, m);
      rows.push_back(r);
    }
    return rows;
  }
  static void SetFailures(int run, int32_t n) {
    const frametest::Field nfl = Id("RUN.NFL");
    QBFI1(JPUT, nfl.tab, run, nfl.fld, n);
  }
  static int32_t Failures(int run) {
    int32_t n = -1;
    const frametest::Field nfl = Id("RUN.NFL");
    QBFI1(JGET, nfl.tab, run, nfl.fld, n);
    return n;
  }
};

// An element whose S-N curve is missing is left out of the run, reported
// once for its curve however many elements have it, and the check fails
// without the table of highest usage factors of part of the check.
TEST_F(ElementCheckTest, ElementsWhoseCurveIsMissingAreLeftOutAndTheCheckFails) {
  const int e1 = Element("101", 20, 1, {1.0f, 1.0f, 1.0f});
  const int e2 = Element("104", 20, 4, {1.0f, 1.0f, 1.0f}, "NO-SUCH-CURVE");
  const int e3 = Element("106", 20, 6, {1.0f, 1.0f, 1.0f}, "NO-SUCH-CURVE");
  Stand().damages = {{"101", {0.5f}}};
  Run({e1, e2, e3});
  envfattest::IssuedMessages().clear();
  EXPECT_EQ(KVFATC(), kStepCurveRefused) << Issued();
  EXPECT_EQ(Stand().called, (std::vector<std::string>{"101"}));
  const std::string flat = Flat(Issued());
  EXPECT_NE(flat.find("Cannot find SN curve"), std::string::npos) << Issued();
  const auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t at = flat.find(text); at != std::string::npos; at = flat.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("has no usable slope"), 1) << Issued();
  EXPECT_NE(flat.find("S-N curve NO-SUCH-CURVE of element 104 has no usable slope"), std::string::npos) << Issued();
  EXPECT_NE(flat.find("2 element(s) or point(s) were not checked"), std::string::npos) << Issued();
  EXPECT_EQ(flat.find("H I G H E S T"), std::string::npos) << Issued();
}

// Solid elements: the worst check point (ties keep the first), the K-factors
// of the element or of "SHELL SCF" and a thickness factor of 1.
TEST_F(ElementCheckTest, SolidElementsGiveOneUseRecordForTheirWorstPoint) {
  const int e1 = Element("101", 20, 1, {2.0f, 3.0f, 4.0f});
  const int e2 = Element("102", 20, 2, {0.0f, -1.0f, 0.0f});
  const int e3 = Element("103", 20, 3, {0.0f, 2.5f, -1.0f});
  const int e5 = Element("105", 20, 5, {1.0f, 1.0f, 1.0f});
  Stand().damages = {{"101", {0.1f, 0.2f, 0.4f, 0.3f, 0.4f, 0.0f, 0.0f, 0.0f}},
                     {"102", {}},
                     {"103", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.5f}},
                     {"105", {1.0f}}};
  const int run = Run({e1, -1, e2, e3, e5});
  envfattest::IssuedMessages().clear();
  EXPECT_EQ(KVFATC(), 0) << Issued();

  EXPECT_EQ(Stand().called, (std::vector<std::string>{"101", "102", "103", "105"}));
  const std::vector<UseRow> rows = UseRows();
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* mem;
    float rea, cyc;
    int pos;
    std::array<float, 3> scf;
  } expected[] = {
      {"101", 0.4f, 4.0f, 3, {2.0f, 3.0f, 4.0f}},
      // No K-factor above 0: values 7, 13 and 19 of "SHELL SCF".
      {"102", 0.0f, 0.0f, 1, {1.07f, 1.13f, 1.19f}},
      // One positive value keeps all three.
      {"103", 1.5f, 15.0f, 8, {0.0f, 2.5f, -1.0f}},
      {"105", 1.0f, 10.0f, 1, {1.0f, 1.0f, 1.0f}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].mem);
    const UseRow& r = rows[i];
    EXPECT_EQ(r.mem, expected[i].mem);
    EXPECT_EQ(r.rea, expected[i].rea);
    EXPECT_EQ(r.cyc, expected[i].cyc);
    EXPECT_EQ(r.pos, expected[i].pos);
    EXPECT_EQ(r.scf, expected[i].scf);
    EXPECT_EQ(Stand().kfac[expected[i].mem], expected[i].scf);
    EXPECT_EQ(r.wbu, (std::array<float, 3>{expected[i].rea, 2 * expected[i].rea, 3 * expected[i].rea}));
    EXPECT_EQ(r.fcp, "STRS-PNT");
    EXPECT_EQ(r.snc, "USER-C");
    EXPECT_EQ(r.run, run);
    EXPECT_EQ(r.hot, -1);
    EXPECT_EQ(r.htp, 10000);
    EXPECT_EQ(r.ssm, 2);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(r.thc[static_cast<std::size_t>(j)], 1.0f) << j;
  }
  // 1.5 failed; the usage exactly at the criterion passes in the table.
  EXPECT_EQ(Failures(run), 1);
  const std::string flat = Flat(Issued());
  EXPECT_TRUE(HasLine(Row("103", "    1.50000", "**Fail**"))) << Issued();
  EXPECT_EQ(flat.find("| 105"), std::string::npos) << Issued();
  EXPECT_NE(flat.find("Fatigue check completed - Sorting Results.......: Please Wait"), std::string::npos);
  float maxFactor = 0;
  HBGERC("MAX FACTOR", maxFactor);
  EXPECT_EQ(maxFactor, 1.5f);
  EXPECT_EQ(FatigueState().areas.I(runint::kCompleted), 4);
  EXPECT_EQ(FatigueState().areas.T(runtxt::kRunPhase), "POS");
}

// A failing stochastic step ends the check: no USE record, no table.
TEST_F(ElementCheckTest, AFailedStochasticStepEndsTheCheck) {
  const int e1 = Element("101", 20, 1, {1.0f, 1.0f, 1.0f});
  const int e2 = Element("102", 20, 2, {1.0f, 1.0f, 1.0f});
  Run({e1, e2});
  Stand().status = 3;
  envfattest::IssuedMessages().clear();
  EXPECT_EQ(KVFATC(), 3);
  EXPECT_EQ(Stand().called.size(), 1u);
  EXPECT_TRUE(UseRows().empty());
  EXPECT_EQ(Flat(Issued()).find("H I G H E S T"), std::string::npos) << Issued();
}

// A run that asks for a viewer file while no writer is installed is
// refused before any element.
TEST_F(ElementCheckTest, AViewerFileOfTheRunWithoutAWriterIsRefused) {
  const int e1 = Element("101", 20, 1, {1.0f, 1.0f, 1.0f});
  Run({e1});
  FatigueState().areas.L(runlog::kVtfRequested) = true;
  envfattest::IssuedMessages().clear();
  EXPECT_NE(KVFATC(), 0);
  EXPECT_NE(Flat(Issued()).find("is not available in this version of the program."), std::string::npos) << Issued();
  EXPECT_TRUE(Stand().called.empty());
  EXPECT_TRUE(UseRows().empty());
}

// With a writer installed the run starts it, hands it every checked
// element with the values of its check points, closes it at the end and
// uses up the request; a writer that fails to close fails the run.
struct VtfCalls {
  std::vector<int> modes;
  std::vector<KvVtfElementValues> elements;
  int closeStatus = 0;
};
VtfCalls& Calls() {
  static VtfCalls c;
  return c;
}
TEST_F(ElementCheckTest, AViewerFileOfTheRunIsWrittenThroughTheWriter) {
  const KvVtfHooks saved = KvVtfHook();
  KvVtfHook().results = [](int, int IMODE, int, int, bool LAST, int& ISTAT) {
    Calls().modes.push_back(IMODE * 10 + (LAST ? 1 : 0));
    ISTAT = IMODE == 3 ? Calls().closeStatus : 0;
  };
  KvVtfHook().element = [](const KvVtfElementValues& v, int& STATUS) {
    Calls().elements.push_back(v);
    STATUS = 0;
  };
  for (int closeStatus : {0, 29}) {
    SCOPED_TRACE(closeStatus);
    Calls() = VtfCalls{};
    Calls().closeStatus = closeStatus;
    const int e1 = Element("101", 20, 1, {1.0f, 2.0f, 3.0f});
    const int e2 = Element("102", 20, 2, {1.0f, 1.0f, 1.0f});
    Run({e1, e2});
    FatigueState().areas.L(runlog::kVtfRequested) = true;
    EXPECT_EQ(KVFATC(), closeStatus);
    EXPECT_EQ(Calls().modes, (std::vector<int>{10, 31}));
    ASSERT_EQ(Calls().elements.size(), 2u);
    const KvVtfElementValues& v = Calls().elements[0];
    EXPECT_EQ(v.record, e1);
    EXPECT_EQ(v.type, 20);
    EXPECT_EQ(v.points.size(), v.usage.size());
    EXPECT_EQ(v.points.size(), v.thickness.size());
    EXPECT_FALSE(v.points.empty());
    EXPECT_EQ(v.kFactors, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(v.designLife, 20.0f);
    EXPECT_FALSE(FatigueState().areas.L(runlog::kVtfRequested));
  }
  KvVtfHook() = saved;
}

// Shell elements: the plate thickness of each element from the results
// file gives the factor (max(t, cut-off) / reference) ^ exponent; an
// element whose thickness cannot be read is not checked and does not take
// the thickness of the element before it.
class ShellCheckTest : public ElementCheckTest {
 protected:
  void OpenFile() {
    ResultsFileSpec spec;
    auto ref = [](float el, float geo) { return std::vector<float>{el, 0, 0, 0, 0, 0, 0, 0, geo}; };
    spec.groups = {{"GELREF1", 21, {ref(1, 1.0f), ref(2, 2.0f), ref(4, 1.0f)}},
                   {"GELTH", 21, {{1, 0.04f}, {2, 0.02f}}}};
    file_.Open(spec, Path("PLATE.VKB"), Path("engine.prt"));
  }
  OpenResultsFile file_;
};

TEST_F(ShellCheckTest, ThicknessFactorsFollowThePlateThickness) {
  OpenFile();
  const int e1 = Element("201", 24, 1, {1.0f, 1.0f, 1.0f});
  const int e2 = Element("202", 24, 2, {1.0f, 1.0f, 1.0f});
  const int e3 = Element("203", 24, 3, {1.0f, 1.0f, 1.0f});  // no thickness
  const int e4 = Element("204", 24, 4, {10.0f, 10.0f, 10.0f}, "YTX2020_T1");
  const int e5 = Element("205", 24, 4, {1.0f, 10.01f, 1.0f}, "YTX2020_T1");
  Stand().damages = {{"201", {0.5f}}, {"202", {0.5f}}, {"204", {0.5f}}, {"205", {0.5f}}};
  Run({e1, e2, e3, e4, e5});
  envfattest::IssuedMessages().clear();
  EXPECT_EQ(KVFATC(), 0) << Issued();
  EXPECT_EQ(Stand().called, (std::vector<std::string>{"201", "202", "204", "205"})) << Issued();
  EXPECT_NE(Flat(Issued()).find("is not checked: its plate thickness could not be read."), std::string::npos)
      << Issued();
  const struct {
    const char* name;
    float factor;
  } cases[] = {
      {"201", std::pow(0.04f / 0.025f, 0.25f)},
      {"202", std::pow(0.03f / 0.025f, 0.25f)},  // below the cut-off
      {"204", std::pow(0.04f / 0.025f, 0.25f)},  // K-factors of 10 keep the exponent
      {"205", std::pow(0.04f / 0.025f, 0.30f)},  // one above 10 makes it 0.30
  };
  const std::vector<UseRow> rows = UseRows();
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::vector<float>& seen = Stand().thfac[cases[i].name];
    ASSERT_EQ(seen.size(), 4u);  // the four top points of the shell
    for (float f : seen) EXPECT_NEAR(f, cases[i].factor, 1e-6f);
    EXPECT_EQ(rows[i].mem, cases[i].name);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(rows[i].thc[static_cast<std::size_t>(j)], cases[i].factor, 1e-6f);
    EXPECT_EQ(rows[i].pos, 6);  // the first top point of a quadrilateral shell
  }
}

// With results saved, the records stored for each element are keyed by the
// run, the element record and the element number the check sets.
TEST_F(ElementCheckTest, SavedResultsOfEachElementReadBack) {
  const int e1 = Element("301", 20, 1, {1.0f, 1.0f, 1.0f});
  const int e2 = Element("302", 20, 2, {1.0f, 1.0f, 1.0f});
  Stand().damages = {{"301", {0.5f, 0.25f}}, {"302", {0.0f, 0.75f}}};
  Stand().store = true;
  const int run = Run({e1, e2}, true);
  EXPECT_EQ(KVFATC(), 0) << Issued();
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  for (const auto& [element, number, damage] : {std::tuple{e1, 301, 0.5f}, std::tuple{e2, 302, 0.0f}}) {
    SCOPED_TRACE(number);
    a.I(runint::kRunRecord) = run;
    a.I(runint::kCheckedRecord) = element;
    a.I(runint::kCheckedNumber) = number;
    std::fill(w.DMGSEA.values.begin(), w.DMGSEA.values.end(), -1.0f);
    int status = -9;
    KVDSPG("GET", status);
    ASSERT_EQ(status, 0) << Issued();
    EXPECT_EQ(w.DMGSEA(1, 1), damage);
    EXPECT_EQ(w.DMGSEA(3, 1), damage / 3.0f);
    EXPECT_EQ(w.CYCSEA(2, 8), 208.0f);
  }
}

// The run driver checks the elements of a run with this check: the run
// completes, its RUN record stays and every element has its USE record.
TEST_F(ElementCheckTest, TheRunDriverRunsTheElementCheck) {
  Element("401", 20, 1, {1.0f, 1.0f, 1.0f});
  Element("402", 20, 2, {1.0f, 1.0f, 1.0f});
  Stand().damages = {{"401", {0.5f}}, {"402", {2.0f}}};
  FatigueState().testSteps.waveEnvironment = [] {
    SmallEnvironment();
    return 0;
  };
  FatigueState().testSteps.capacity = [] { return 0; };
  int st = 0;
  HBDFTC("FATIGUE CHECK", "STOCHASTIC", "KEEP", st);
  HBCHTC("FATIGUE CHECK", "STOCHASTIC");
  for (const char* key : {"RUN TEXT", "COORD REF SYSTEM"}) HBDFTC(key, "X", "KEEP", st);
  HBDFRC("THRESHOLD", 0.0f, "KEEP", st);
  HBDFIC("RAINFLOW OPTION", 0, "KEEP", st);
  HBCHIC("ELEMENTS SO FAR", 2);
  FatigueState().areas.SetText(runtxt::kShellSide, "TOP");
  envfattest::IssuedMessages().clear();
  int status = 0;
  KVRUNF(status);
  EXPECT_EQ(status, 0) << Issued();
  EXPECT_EQ(Stand().called, (std::vector<std::string>{"401", "402"})) << Issued();
  const std::vector<UseRow> rows = UseRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].rea, 2.0f);
  EXPECT_EQ(rows[0].run, FatigueState().areas.I(runint::kRunRecord));
  EXPECT_EQ(Failures(rows[0].run), 1);
  EXPECT_TRUE(HasLine(Row("402", "    2.00000", "**Fail**"))) << Issued();
}

// --- result records ---------------------------------------------------------------

class ResultRecordTest : public ElementCheckTest {
 protected:
  // Work arrays of NPT check points for the current element, every value
  // distinct; the principal-stress arrays hold values no record may keep.
  static void Fill(int npt) {
    FatigueWork().sizes.NPT = npt;
    FatigueState().areas.I(runint::kCheckPoints) = npt;
    int st = 0;
    KVALL2(st);
    ASSERT_EQ(st, 0);
    KVALL4(st);
    ASSERT_EQ(st, 0);
    FatigueWorkArrays& w = FatigueWork();
    float v = 1.0f;
    for (auto* a : {&w.TFAMP, &w.WEIBPT, &w.CYCSEA, &w.DMGSEA, &w.MOMM0, &w.MOMM1, &w.MOMM2, &w.MOMM4})
      for (float& x : a->values) x = (v += 1.0f);
    int32_t k = 1;
    for (int32_t& x : w.WSTSEA.values) x = ++k;
    for (auto* a : {&w.TFPRI1, &w.TFPRI2, &w.TFPRI3}) std::fill(a->values.begin(), a->values.end(), 99.0f);
  }
  static void Key(int run, int element, int number) {
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = run;
    a.I(runint::kCheckedRecord) = element;
    a.I(runint::kCheckedNumber) = number;
  }
  static int Count(std::string_view field, int dir) {
    SelectDirectory(dir);
    int n = 0;
    QBNREC(Id(field).tab, n);
    SelectDirectory(2);
    return n;
  }
};

TEST_F(ResultRecordTest, StoredRecordsReadBackAfterReopening) {
  const int run = Run({});
  const int e1 = Element("101", 20, 1, {1, 1, 1});
  Key(run, e1, 101);
  Fill(3);
  FatigueWorkArrays& w = FatigueWork();
  const FatigueWorkArrays stored = w;
  int status = -9;
  KVDSPG("PUT", status);
  ASSERT_EQ(status, 0) << Issued();
  EXPECT_EQ(frametest::CurrentDirectory(), 2);
  // The principal-stress fields hold zeros, whatever the work arrays held.
  SelectDirectory(3);
  std::vector<float> sp1(18, -1.0f);
  int n = 0, rec = JNOADR, pos = 0;
  const std::array<int32_t, 3> key{run, e1, 101};
  QBKIA1(Id("FS1.IDT").tab, Id("FS1.IDT").fld, JNONE, key, 3, pos, rec);
  QBFRA1(JGET, Id("FS1.SP1").tab, rec, Id("FS1.SP1").fld, sp1, 18, n);
  EXPECT_EQ(n, 2 * 2 * 3);
  for (int i = 0; i < n; ++i) EXPECT_EQ(sp1[static_cast<std::size_t>(i)], 0.0f) << i;
  SelectDirectory(2);

  Reopen();
  int st = 0;
  KVDSRS("OLD", 2, st);
  ASSERT_EQ(st, 0);
  SmallEnvironment();
  SelectDirectory(2);
  // A reader with arrays for one check point: the stored three set the
  // lengths, and the arrays are made for them.
  Fill(1);
  for (auto* a : {&w.TFAMP, &w.WEIBPT, &w.CYCSEA, &w.DMGSEA, &w.MOMM0, &w.MOMM1, &w.MOMM2, &w.MOMM4})
    std::fill(a->values.begin(), a->values.end(), 0.0f);
  Key(run, e1, 101);
  KVDSPG("GET", status);
  ASSERT_EQ(status, 0) << Issued();
  EXPECT_EQ(w.sizes.NPT, 3);
  EXPECT_EQ(w.WSTSEA.values, stored.WSTSEA.values);
  for (auto [got, want] : {std::pair{&w.TFAMP, &stored.TFAMP},
                           {&w.WEIBPT, &stored.WEIBPT},
                           {&w.CYCSEA, &stored.CYCSEA},
                           {&w.DMGSEA, &stored.DMGSEA},
                           {&w.MOMM0, &stored.MOMM0},
                           {&w.MOMM1, &stored.MOMM1},
                           {&w.MOMM2, &stored.MOMM2},
                           {&w.MOMM4, &stored.MOMM4}})
    EXPECT_EQ(got->values, want->values);
  // Every sea state belongs to the one direction with probability: its sums
  // are the totals.
  for (int p = 1; p <= 3; ++p) {
    float cycles = 0, damage = 0;
    for (int s = 1; s <= 3; ++s) {
      cycles += w.CYCSEA(s, p);
      damage += w.DMGSEA(s, p);
    }
    EXPECT_EQ(w.CYCDIR(1, p), cycles);
    EXPECT_EQ(w.CYCTOT(p), cycles);
    EXPECT_EQ(w.DMGDIR(1, p), damage);
    EXPECT_EQ(w.DMGTOT(p), damage);
  }

  // A record that is missing: FS1 and FS2 are read, then -1 and a message
  // naming the PCS directory.
  SelectDirectory(5);
  int pcs = JNOADR;
  QBKIA1(Id("PCS.IDT").tab, Id("PCS.IDT").fld, JNONE, key, 3, pos, pcs);
  QBDELR(Id("PCS.IDT").tab, pcs);
  SelectDirectory(2);
  std::fill(w.TFAMP.values.begin(), w.TFAMP.values.end(), 0.0f);
  envfattest::IssuedMessages().clear();
  KVDSPG("GET", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(w.TFAMP.values, stored.TFAMP.values);
  EXPECT_NE(Flat(Issued()).find("Could not get fatigue results data from database. directory 5."), std::string::npos)
      << Issued();
  // The reduced reader stops at the same record, with its own message.
  FatigueState().areas.SetText(runtxt::kRunName, "      R1");
  envfattest::IssuedMessages().clear();
  KVDSPD("GET", status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(Flat(Issued()).find("Data not saved or error in address parameters. Run name = R1"), std::string::npos)
      << Issued();
  // Any other mode does nothing.
  KVDSPG("NON", status);
  EXPECT_EQ(status, 0);
}

// A load case's RES record is read in the common data; the caller's
// directory is current again, and record -1 reads nothing.
TEST_F(ResultRecordTest, LoadCaseReader) {
  SelectDirectory(1);
  const frametest::Field nam = Id("RES.NAM");
  int iarec = JNOADR, st = 0;
  const std::vector<int32_t> sizes{0, 0, 0}, fields{Id("RES.ATR").fld, Id("RES.IDR").fld, Id("RES.REF").fld};
  QBRECV(nam.tab, 3, sizes, fields, iarec, st);
  ASSERT_EQ(st, 0);
  Chars<8> name("LC7");
  int nch = 8;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), nch);
  int32_t cal = 3, cpx = 1, irs = 7;
  QBFI1(JPUT, nam.tab, iarec, Id("RES.CAL").fld, cal);
  QBFI1(JPUT, nam.tab, iarec, Id("RES.CPX").fld, cpx);
  QBFI1(JPUT, nam.tab, iarec, Id("RES.IRS").fld, irs);
  SelectDirectory(2);
  int ical = 0, icpx = 0, jrs = 0, status = -9;
  Chars<8> got;
  KVRESG(iarec, ical, icpx, jrs, got, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ((std::array<int, 3>{ical, icpx, jrs}), (std::array<int, 3>{3, 1, 7}));
  EXPECT_EQ(got, "LC7");
  EXPECT_EQ(frametest::CurrentDirectory(), 2);
  KVRESG(-1, ical, icpx, jrs, got, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(frametest::CurrentDirectory(), 2);
}

// The space of FS1 and PCS is tested before any record of the element is
// written: a PCS directory without room leaves no record at all.
TEST_F(ResultRecordTest, ADirectoryWithoutRoomStoresNothingOfTheElement) {
  // PCS in a directory of its own that is nearly full.
  Chars<80> text("Part Cycles of Sea states");
  int ntab = 12, nfld = 36, msdir = 2 * 4096, st = 0;
  QBDIRO(11, 30, JNEWRW, 0, JCOMON, text.span(), ntab, nfld, msdir, st);
  ASSERT_EQ(st, 0);
  DEDIDT(st);
  KVDPCS(st);
  QBDIRU(11, 30, 0, 0, st);
  DEDCID(st);
  ASSERT_EQ(st, 0);
  SelectDirectory(2);
  RunAreas& a = FatigueState().areas;
  a.I(runint::kDirPcs) = 30;
  const int run = Run({});
  Key(run, 7, 101);
  // Many sea states: one PCS record needs more than the directory has.
  WaveEnvironment& e = WaveEnv();
  e.NSEAST = 1000;
  e.KMW.assign(1000, 2);
  KvWorkSizesFromEnvironment(0);
  Fill(8);
  a.I(runint::kCompleted) = 5;
  a.I(runint::kCapacityMark) = 4;
  a.I(runint::kElementsInRun) = 9;
  envfattest::IssuedMessages().clear();
  int status = -9;
  KVDSPG("PUT", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Count("FS1.IDT", 3), 0);
  EXPECT_EQ(Count("FS2.IDT", 4), 0);
  EXPECT_EQ(Count("PCS.IDT", 30), 0);
  const std::string flat = Flat(Issued());
  EXPECT_NE(flat.find("Exceeding capasity of database directory 30 (Part Cycles of Sea States):"), std::string::npos)
      << Issued();
  EXPECT_NE(flat.find("Processing element 5 of total 9 elements."), std::string::npos) << Issued();
  EXPECT_NE(flat.find("Required record size 8000 exceeds free space"), std::string::npos) << Issued();
  EXPECT_NE(flat.find("assigned parameters below."), std::string::npos) << Issued();
  EXPECT_NE(flat.find("Elements = 9. Wave directions = 1. Scatter points = 1000"), std::string::npos) << Issued();

  // Before the capacity mark nothing is tested, and the records are written
  // only if they fit; FS1 of this small element fits.
  a.I(runint::kCapacityMark) = 10;
  e.NSEAST = 3;
  e.KMW.assign(3, 2);
  KvWorkSizesFromEnvironment(0);
  Fill(1);
  KVDSPG("PUT", status);
  EXPECT_EQ(status, 0) << Issued();
  EXPECT_EQ(Count("FS1.IDT", 3), 1);
  EXPECT_EQ(Count("PCS.IDT", 30), 1);
}

// --- the highest usage factors ------------------------------------------------------

class WorstResultsTest : public ElementCheckTest {
 protected:
  // A USE record of RUN for element NAME with usage U.
  static void Use(int run, std::string_view name, float u, UseAccumulators& acc) {
    UseRecordInput in;
    in.element = name;
    in.usage = u;
    in.seaUsage = u / 2.0f;
    in.checkPoints = "STRS-PNT";
    in.runRecord = run;
    in.category = 5;
    KVUSEW(in, acc);
  }
  // The lines from the table head to its closing rule.
  static std::vector<std::string> Table() {
    std::vector<std::string> lines = IssuedLines();
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
      if (l.find("H I G H E S T") != std::string::npos) in = true;
      if (in) out.push_back(l);
    }
    return out;
  }
};

TEST_F(WorstResultsTest, PassingRunShowsTheWorstElementOnly) {
  const int run = Run({});
  UseAccumulators acc;
  Use(run, "E1", 0.25f, acc);
  Use(run, "E2", 0.5f, acc);
  EXPECT_EQ(acc.failures, 0);
  SetFailures(run, 7);
  envfattest::IssuedMessages().clear();
  KVRWST("MEMBER", run, acc.failures, acc.worstRecord, acc.maxUsage, acc.maxSeaUsage, false);
  const std::vector<std::string> expected{
      "|  H I G H E S T  U S A G E  F A C T O R S  |",
      "|-------------------------------------------|",
      "|  **FAIL** = Usage Factor >  1.000         |",
      "|...........................................|",
      "|  Member          Usage       Conclusion   |",
      "|                  Factor                   |",
      "|-------------------------------------------|",
      Row("E2", "0.500000000", "  Pass"),
      "---------------------------------------------",
      "",
      "All elements in the check have passed without fatigue failure",
      "",
      "To print the results from the run R1, use command:",
      "PRINT FATIGUE-CHECK-RESULTS R1 and select sorting method.",
  };
  EXPECT_EQ(Table(), expected);
  EXPECT_EQ(Failures(run), 0);
  // Nothing failed: the keys are not computed.
  for (const auto& r : UseRows()) EXPECT_EQ(r.key, 0);
}

TEST_F(WorstResultsTest, FailuresAreListedFromTheHighestOfTheRunOnly) {
  const int other = Run({});
  UseAccumulators before;
  Use(other, "X1", 9.0f, before);
  const int run = Run({});
  HBCHRC("MAX FACTOR", 0.0f);
  UseAccumulators acc;
  Use(run, "E1", 1.0f, acc);  // at the criterion: counted here, passes in the table
  Use(run, "E2", 2.5f, acc);
  Use(other, "X2", 8.0f, before);  // a record of another run between the run's own
  Use(run, "E3", -1.0f, acc);      // Euler stress exceeded
  Use(run, "E4", 1.25f, acc);
  EXPECT_EQ(acc.failures, 3);
  envfattest::IssuedMessages().clear();
  KVRWST("MEMBER", run, acc.failures, acc.worstRecord, acc.maxUsage, acc.maxSeaUsage, false);
  const std::vector<std::string> table = Table();
  const std::vector<std::string> body(table.begin() + 7, table.begin() + 11);
  const std::vector<std::string> expected{
      "|  E3         | ** Euler stress exceeded ** |",
      Row("E2", "    2.50000", "**Fail**"),
      Row("E4", "    1.25000", "**Fail**"),
      "---------------------------------------------",
  };
  EXPECT_EQ(body, expected);
  EXPECT_EQ(Failures(run), 3);
  std::map<std::string, int32_t> keys;
  for (const auto& r : UseRows()) keys[r.mem] = r.key;
  EXPECT_EQ(keys["E3"], 2000000000);
  EXPECT_EQ(keys["E2"], 1000000000);
  EXPECT_EQ(keys["E4"], 500000000);
  EXPECT_EQ(keys["E1"], 400000000);
  EXPECT_EQ(keys["X1"], 0);
  EXPECT_EQ(keys["X2"], 0);
}

TEST_F(WorstResultsTest, WideUsageFactorsAndEmptyTables) {
  // No USE record at all: the zero-damage note, and RUN.NFL is left alone.
  int run = Run({});
  SetFailures(run, 7);
  float maxu = 0, maxsu = 0;
  envfattest::IssuedMessages().clear();
  KVRWST("MEMBER", run, 0, 0, maxu, maxsu, false);
  std::string flat = Flat(Issued());
  EXPECT_NE(flat.find("Each element checked has zero damage and fatigue lifes are infinite. Are you sure your "
                      "Wave/SN/Scf data are correct?"),
            std::string::npos)
      << Issued();
  EXPECT_EQ(Failures(run), 7);

  UseAccumulators acc;
  Use(run, "E1", 123456.7f, acc);
  Use(run, "E2", 5.0f, acc);
  envfattest::IssuedMessages().clear();
  KVRWST("MEMBER", run, acc.failures, acc.worstRecord, acc.maxUsage, acc.maxSeaUsage, false);
  const std::vector<std::string> table = Table();
  ASSERT_GE(table.size(), 9u);
  EXPECT_EQ(table[7], Row("E1", "   123456.7", "**Fail**"));
  EXPECT_EQ(table[8], Row("E2", "        5.0", "**Fail**"));
}

// The check-point kind stored with a USE record: the mid-plane kinds of a
// solid element are its stress points.
TEST_F(WorstResultsTest, CheckPointKindOfSolidsAndShells) {
  const int run = Run({});
  const struct {
    const char* kind;
    int category;
    const char* stored;
  } cases[] = {{"MEMBRANE", 5, "STRS-PNT"},
               {"MID-PLAN", 5, "STRS-PNT"},
               {"MEMBRANE", 2, "MEMBRANE"},
               {"SURF-PNT", 5, "SURF-PNT"},
               {"CORN-PNT", 2, "CORN-PNT"}};
  UseAccumulators acc;
  for (const auto& c : cases) {
    UseRecordInput in;
    in.element = "E1";
    in.checkPoints = c.kind;
    in.category = c.category;
    in.runRecord = run;
    KVUSEW(in, acc);
  }
  const std::vector<UseRow> rows = UseRows();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].fcp, cases[i].stored) << cases[i].kind;
}

// A hot-spot run lists its points by hot-spot name and point text; the worst
// kept for a run without failures is the first hot spot point itself.
TEST_F(WorstResultsTest, HotSpotTable) {
  const int run = Run({});
  const frametest::Field nme = Id("HOT.NME");
  int hot = JNOADR, st = 0;
  QBRECN(nme.tab, hot, st);
  ASSERT_EQ(st, 0);
  Chars<12> name("HS7");
  int nc = 12;
  QBFC1(JPUT, nme.tab, hot, nme.fld, name.span(), nc);
  UseAccumulators acc;
  for (const auto& [point, u] : {std::pair{2, 2.5f}, {1, 1.5f}, {3, 0.5f}}) {
    UseRecordInput in;
    in.element = "7";
    in.usage = u;
    in.checkPoints = "HOTSPOTS";
    in.runRecord = run;
    in.hotRecord = hot;
    in.hotNumber = 7;
    in.point = point;
    KVUSEW(in, acc);
  }
  EXPECT_EQ(UseRows()[0].htp, 20007);
  envfattest::IssuedMessages().clear();
  KVRWST("HOTSPOTS", run, acc.failures, acc.worstRecord, acc.maxUsage, acc.maxSeaUsage, false);
  const std::vector<std::string> table = Table();
  ASSERT_GE(table.size(), 10u) << Issued();
  EXPECT_EQ(table[0], "|       H I G H E S T  U S A G E  F A C T O R S       |");
  EXPECT_EQ(table[7], "|  HS7        |  Intp1t/2  |   2.50000 |  **Fail**    |");
  EXPECT_EQ(table[8], "|  HS7        |  Hotspot   |   1.50000 |  **Fail**    |");
  EXPECT_EQ(table[9], "-------------------------------------------------------");
  EXPECT_FALSE(HasLine("All hotspots in the check have passed without fatigue failure"));
  EXPECT_EQ(Failures(run), 2);
}

}  // namespace
}  // namespace korvel::fatiguetest
