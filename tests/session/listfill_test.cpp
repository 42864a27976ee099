// The shared dialog lists on a model transferred from a small results file
// (five elements: shells of types 24 and 28 with materials 5, 12, 5, 3 and
// thicknesses 0.02, 0.015, 0.02, 0.02, a solid of material 3 on a thicker
// geometry), with runs, weld normal lines and hot spots added by hand and
// the run settings and wave environment of a stand-in engine installed
// through the list hooks.
#include "session/listfill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "envfat/tables.h"
#include "qb/src/dynarray.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "modeldir/records.h"
#include "session/engine_hooks.h"
#include "session/tables.h"
#include "session/transfer_model.h"
#include "tests/respstat/access_counts.h"
#include "tests/frame/frame_fixture.h"
#include "tests/session/transfer_directory.h"
#include "tests/session/transfer_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

using Names = std::vector<std::string>;

ResultsFileSpec ListFixture() {
  ResultsFileSpec spec = transfertest::NineNodeFixture();
  // Elements 11..15: materials 5, 12, 5, 3, 3; geometries 1, 2, 1, 1, 3.
  const std::vector<std::pair<float, float>> refs{{5, 1}, {12, 2}, {5, 1}, {3, 1}, {3, 3}};
  for (ResultsDataGroup& g : spec.groups) {
    if (g.name == "MISOSEL") {
      g.records = {{3, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f},
                   {5, 2.0e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f},
                   {12, 7.0e10f, 0.33f, 2700.0f, 0.0f, 2.3e-5f}};
    }
    if (g.name == "GELREF1") {
      for (std::size_t e = 0; e < g.records.size(); ++e) {
        g.records[e][1] = refs[e].first;
        g.records[e][8] = refs[e].second;
      }
    }
  }
  ResultsDataGroup th;
  th.name = "GELTH";
  th.classCode = 21;
  th.records = {{1, 0.02f}, {2, 0.015f}, {3, 0.03f}};
  spec.groups.push_back(th);
  return spec;
}

// The run settings and wave environment of the stand-in engine.
struct Engine {
  std::vector<int32_t> exponents;
  std::vector<float> periods;
  bool staticStress = false;
  int32_t directions = 0, frequencies = 0;
  std::vector<float> angles, probabilities, omegas;
  std::vector<int32_t> seaDirections;
  bool perDirection = false;
  int32_t current = 0;
  int builds = 0;
  KvStressDisplay display;
  int runRecord = 0;
  KvRunLongTerm loaded;
  std::vector<std::string> components;
};
Engine& E() {
  static Engine e;
  return e;
}

void InstallEngine() {
  KvListHooks& h = KvListEngine();
  h = KvListHooks{};
  h.probabilityExponents = [] { return E().exponents; };
  h.setProbabilityExponents = [](std::span<const int32_t> v) { E().exponents.assign(v.begin(), v.end()); };
  h.returnPeriods = [] { return E().periods; };
  h.setReturnPeriods = [](std::span<const float> v) { E().periods.assign(v.begin(), v.end()); };
  h.staticStress = [] { return E().staticStress; };
  h.buildWaveEnvironment = [](std::string_view, bool) {
    ++E().builds;
    return 0;
  };
  h.waveEnvironment = [](KvListWaveEnvironment& env) {
    Engine& e = E();
    env.directionCount = &e.directions;
    env.angles = e.angles;
    env.probabilities = e.probabilities;
    env.frequencyCount = &e.frequencies;
    env.frequencies = e.omegas;
    env.seaStateCount = static_cast<int32_t>(e.seaDirections.size());
    env.seaDirections = e.seaDirections;
    env.perDirection = e.perDirection;
    env.currentDirection = e.current;
    return true;
  };
  h.stressDisplay = [] { return E().display; };
  h.currentRunRecord = [] { return E().runRecord; };
  h.applyRunLongTerm = [](const KvRunLongTerm& run) {
    E().loaded = run;
    E().components.clear();
    for (int k = 0; k < run.components && k < 10; ++k) E().components.push_back(run.codes[static_cast<std::size_t>(k)]);
  };
  h.longTermComponents = [] { return E().components; };
}

class ListFillTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetKvModelState();
    ResetListFillState();
    XSRSET();
    E() = Engine{};
    InstallEngine();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name
    file_.Open(Spec(), RunFolderText() + name + ".VKB", RunFolderText() + name + ".prt");
    CommonData();
    DefineSuperelementDirectory();
    if (::testing::Test::HasFatalFailure()) return;
    int status = 0;
    for (void (*step)(int&) : {KVCMAT, KVCJNT, YXSPOS, KVCMEM, KVCSET}) {
      step(status);
      ASSERT_EQ(status, 0);
    }
    IssuedMessages().clear();
  }
  virtual ResultsFileSpec Spec() const { return ListFixture(); }
  void TearDown() override {
    file_.Close();
    KvListEngine() = KvListHooks{};
    ResetListFillState();
    ResetKvModelState();
    XSRSET();
    FrameTest::TearDown();
  }

  static int Fill(std::string_view action) {
    int status = -9;
    KVCLST(action, status);
    return status;
  }

  static Names Texts(std::string_view key, int length) {
    std::string buffer(static_cast<std::size_t>(50 * length), ' ');
    int32_t got = 0;
    int st = 0;
    XSGTVC(key, buffer, 50, got, st, length);
    Names out;
    if (st != 0) return out;
    for (int k = 0; k < got; ++k) {
      std::string t = buffer.substr(static_cast<std::size_t>(k * length), static_cast<std::size_t>(length));
      while (!t.empty() && t.back() == ' ') t.pop_back();
      out.push_back(t);
    }
    return out;
  }
  static std::vector<float> Reals(std::string_view key) {
    std::vector<float> v(50);
    int32_t got = 0;
    int st = 0;
    XSGRVC(key, v, 50, got, st);
    v.resize(st == 0 ? static_cast<std::size_t>(got) : 0);
    return v;
  }
  static std::vector<int32_t> Ints(std::string_view key) {
    std::vector<int32_t> v(50);
    int32_t got = 0;
    int st = 0;
    XSGIVC(key, v, 50, got, st);
    v.resize(st == 0 ? static_cast<std::size_t>(got) : 0);
    return v;
  }
  static bool Present(std::string_view key) {
    int32_t n = 0, len = 0;
    int st = 0;
    XSGNVL(key, n, len, st);
    return st == 0;
  }

  // A RUN record: NAME, its check kind, whether it kept its results and
  // whether it was computed with long-term stress.
  static int AddRun(std::string_view name, std::string_view check, bool saved, bool longTerm) {
    const Field nam = Id("RUN.NAM"), irs = Id("RUN.IRS"), chk = Id("RUN.CHK"), lrs = Id("RUN.LRS"), irz = Id("RUN.IRZ");
    const std::array<int32_t, 1> sizes{451}, fields{irs.fld};
    int iarec = JNOADR, st = 0;
    QBNEWV(nam.tab, 1, sizes, fields, iarec, st);
    EXPECT_EQ(st, 0);
    Chars<8> n(name), c(check);
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, n.span(), nc);
    QBFC1(JPUT, chk.tab, iarec, chk.fld, c.span(), nc);
    std::array<int32_t, 100> logicals{};
    logicals.fill(1);
    logicals[9] = saved ? 0 : 1;
    logicals[81] = longTerm ? 0 : 1;
    int nl = 100;
    QBFIA1(JPUT, lrs.tab, iarec, lrs.fld, logicals, 100, nl);
    std::array<int32_t, 4> z{451, 50, 100, 100};
    int nz = 4;
    QBFIA1(JPUT, irz.tab, iarec, irz.fld, z, 4, nz);
    return iarec;
  }

  // A weld normal line ("WNL") or hot spot ("HOT") with its status.
  static int AddEntry(std::string_view table, std::string_view name, std::string_view status) {
    const Field nme = Id(std::string(table) + ".NME"), sta = Id(std::string(table) + ".STA");
    int iarec = JNOADR, st = 0;
    QBNEWR(nme.tab, iarec, st);
    if (st != 0) {
      // A variable-length table: every variable field empty.
      QBNEWV(nme.tab, 0, {}, {}, iarec, st);
    }
    EXPECT_EQ(st, 0);
    if (st != 0) return JNOADR;
    Chars<12> n(name), s(status);
    int nc = 12;
    QBFC1(JPUT, nme.tab, iarec, nme.fld, n.span(), nc);
    QBFC1(JPUT, sta.tab, iarec, sta.fld, s.span(), nc);
    return iarec;
  }

  std::string LastMessage() const {
    if (IssuedMessages().empty()) return "";
    std::string all;
    for (const std::string& l : IssuedMessages().back().lines) all += (all.empty() ? "" : " ") + l;
    return all;
  }

  OpenResultsFile file_;
};

TEST_F(ListFillTest, ElementTypesMaterialsAndThicknessesOfTheModel) {
  EXPECT_EQ(Fill("ElTyp+Fil"), 0);
  EXPECT_EQ(Texts("ElTyp", 8), (Names{"FQUS24", "SCQS28", "TETR33"}));
  // A type the program does not handle is left out.
  std::array<int32_t, 200> types{};
  for (int32_t t : {24, 28}) types[static_cast<std::size_t>(t - 1)] = t;
  int st = 0;
  HBPUIA("KORVEL ELEMENTS", 200, types, JPUT, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Fill("ElTyp+Fil"), 0);
  EXPECT_EQ(Texts("ElTyp", 8), (Names{"FQUS24", "SCQS28"}));
  EXPECT_EQ(Fill("ElMat+Fil"), 0);
  // Numerically sorted, not as texts.
  EXPECT_EQ(Texts("ElMat", 8), (Names{"3", "5", "12"}));
  EXPECT_EQ(Fill("ElThc+Fil"), 0);
  // The solid's geometry adds nothing.
  EXPECT_EQ(Reals("ElThc"), (std::vector<float>{0.015f, 0.02f}));
  EXPECT_TRUE(IssuedMessages().empty()) << LastMessage();
}

// The materials offered are those of the live elements: a material only
// deleted elements name is left out, one a deleted element names before a
// live one is still offered. The lists filled before the deletions are
// not offered again.
TEST_F(ListFillTest, MaterialsOfDeletedElementsAreLeftOut) {
  EXPECT_EQ(Fill("ElMat+Fil"), 0);
  EXPECT_EQ(Texts("ElMat", 8), (Names{"3", "5", "12"}));
  const int before = CurrentDirectory();
  SelectDirectory(2);
  const Field key = Id("MEM.KEY");
  std::vector<int> elements;
  for (int iarec = JNOADR;;) {
    QBADAD(key.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    elements.push_back(iarec);
  }
  // In storage order the elements name materials 5, 12, 5, 3 and 3.
  ASSERT_EQ(elements.size(), 5u);
  for (const int iarec : {elements[0], elements[1]}) {
    int32_t deleted = -1;
    QBFI1(JPUT, key.tab, iarec, key.fld, deleted);
  }
  SelectDirectory(before);
  EXPECT_EQ(Fill("ElMat+Fil"), 0);
  EXPECT_EQ(Texts("ElMat", 8), (Names{"3", "5"}));
  EXPECT_TRUE(IssuedMessages().empty()) << LastMessage();
}

// The access counts of the model directory's tables.
std::map<std::string, long> ModelCounts() {
  const int before = CurrentDirectory();
  SelectDirectory(2);
  std::map<std::string, long> counts = respstat::AccessCounts();
  SelectDirectory(before);
  return counts;
}

// What each count of AFTER adds to BEFORE.
std::map<std::string, long> Added(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
  std::map<std::string, long> added;
  for (const auto& [table, n] : after) {
    const auto was = before.find(table);
    const long d = n - (was == before.end() ? 0 : was->second);
    if (d != 0) added[table] = d;
  }
  return added;
}

// A list whose fill waits for its first use has what its first fill
// counts counted without the list being built: the same counts as the
// fill makes, whether the element rows were read before (by the fill) or
// are read for the count alone, with a deleted element among them; and
// the count leaves the list's values as they were.
TEST_F(ListFillTest, AListsFirstFillCountedWithoutTheListCountsWhatTheFillCounts) {
  const int before = CurrentDirectory();
  SelectDirectory(2);
  const Field key = Id("MEM.KEY");
  int first = JNOADR;
  QBADAD(key.tab, JALLNX, first);
  int32_t deleted = -1;
  QBFI1(JPUT, key.tab, first, key.fld, deleted);
  SelectDirectory(before);
  for (const std::string list : {"ElTyp", "ElMat", "SnCrv"}) {
    for (const bool fillFirst : {false, true}) {
      SCOPED_TRACE(list + (fillFirst ? ", filled first" : ", counted first"));
      const std::string action = list + "+Fil";
      // A write to the element table: the rows kept are read again.
      SelectDirectory(2);
      QBFI1(JPUT, key.tab, first, key.fld, deleted);
      SelectDirectory(before);
      XSRSET();
      std::map<std::string, long> byFill, byCount;
      for (const bool fill : {fillFirst, !fillFirst}) {
        const std::map<std::string, long> at = ModelCounts();
        if (fill) {
          EXPECT_EQ(Fill(action), 0);
        } else {
          EXPECT_EQ(KvListFillMayWait("KVCLST", action, true), 1);
          if (!fillFirst) {
            EXPECT_FALSE(Present(list));
          }
        }
        (fill ? byFill : byCount) = Added(at, ModelCounts());
      }
      // (The model holds no S-N curve: that list reads no element.)
      EXPECT_EQ(byFill.empty(), list == "SnCrv");
      EXPECT_EQ(byCount, byFill);
    }
  }
  EXPECT_TRUE(IssuedMessages().empty()) << LastMessage();
}

// The reading cursors of the record types the thickness walk reads.
using Cursors = std::array<RecordCursorWords, 3>;
Cursors ThicknessCursors() {
  Cursors c{};
  for (std::size_t k = 0; k < c.size(); ++k)
    EXPECT_TRUE(RecordCursor(std::array<std::string_view, 3>{"GELMNT1", "GELREF1", "GELTH"}[k], c[k]));
  return c;
}
void SetThicknessCursors(const Cursors& c) {
  for (std::size_t k = 0; k < c.size(); ++k)
    SetRecordCursor(std::array<std::string_view, 3>{"GELMNT1", "GELREF1", "GELTH"}[k], c[k]);
}

// The list fixture with the geometries of the last shell element (the
// fourth) changed: GEOMETRY its geometry, the geometry records kept.
struct ThicknessVariant {
  const char* name;
  float geometry;
  std::vector<std::vector<float>> geometries;
};

void PrintTo(const ThicknessVariant& v, std::ostream* os) { *os << v.name; }

class ThicknessWalkTest : public ListFillTest, public ::testing::WithParamInterface<ThicknessVariant> {
 protected:
  ResultsFileSpec Spec() const override {
    ResultsFileSpec spec = ListFixture();
    for (ResultsDataGroup& g : spec.groups) {
      if (g.name == "GELREF1") g.records[3][8] = GetParam().geometry;
      if (g.name == "GELTH") g.records = GetParam().geometries;
    }
    return spec;
  }
};

// The thickness list's first fill counted without the list: the same
// counts as the fill and the results file's reading cursors left where the
// walk leaves them, whether the last shell element's geometry is found, is
// missing from the table or lies outside it (the walk's one-by-one reads
// of the records its runs miss then leave them); from cursors both on
// records the walk reads and elsewhere.
TEST_P(ThicknessWalkTest, FirstFillCountedWithoutTheListLeavesWhatTheFillLeaves) {
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "cursors elsewhere" : "cursors as the transfer left them");
    Cursors start = ThicknessCursors();
    if (elsewhere)
      for (RecordCursorWords& c : start) c[0] = 2;
    std::map<std::string, long> byFill, byCount;
    Cursors afterFill{}, afterCount{};
    for (const bool fill : {true, false}) {
      SetThicknessCursors(start);
      XSRSET();
      const std::map<std::string, long> at = ModelCounts();
      if (fill) {
        EXPECT_EQ(Fill("ElThc+Fil"), 0);
      } else {
        EXPECT_EQ(KvListFillMayWait("KVCLST", "ElThc+Fil", true), 1);
        EXPECT_FALSE(Present("ElThc"));
      }
      (fill ? byFill : byCount) = Added(at, ModelCounts());
      (fill ? afterFill : afterCount) = ThicknessCursors();
    }
    EXPECT_EQ(byCount, byFill);
    EXPECT_EQ(afterCount, afterFill);
  }
  EXPECT_TRUE(IssuedMessages().empty()) << LastMessage();
}

INSTANTIATE_TEST_SUITE_P(Geometries, ThicknessWalkTest,
                         ::testing::Values(ThicknessVariant{"Found", 1, {{1, 0.02f}, {2, 0.015f}, {3, 0.03f}}},
                                           ThicknessVariant{"MissingFromTheTable", 1, {{2, 0.015f}, {3, 0.03f}}},
                                           ThicknessVariant{
                                               "OutsideTheTable", 7, {{1, 0.02f}, {2, 0.015f}, {3, 0.03f}}},
                                           ThicknessVariant{"ShortRecord", 2, {{1, 0.02f}, {2}, {3, 0.03f}}}),
                         [](const ::testing::TestParamInfo<ThicknessVariant>& i) { return std::string(i.param.name); });

// The thickness list filled after it waited (its first fill counted as
// the dialog opened) leaves the results file's reading cursors where they
// are: a session that filled it then reads nothing now. Filled at once, it
// moves them.
TEST_F(ListFillTest, AThicknessFillAfterAWaitLeavesTheReadingCursors) {
  Cursors start = ThicknessCursors();
  for (RecordCursorWords& c : start) c[0] = 2;
  for (const bool waited : {true, false}) {
    SCOPED_TRACE(waited ? "after a wait" : "at once");
    SetThicknessCursors(start);
    XSRSET();
    KvListFillWaited(waited);
    EXPECT_EQ(Fill("ElThc+Fil"), 0);
    KvListFillWaited(false);
    EXPECT_EQ(Reals("ElThc"), (std::vector<float>{0.015f, 0.02f}));
    EXPECT_EQ(ThicknessCursors() == start, waited);
  }
}

TEST_F(ListFillTest, AttributeListIsClippedAtTheCapacityAndSaysSo) {
  // Room for one text of 8 in a buffer with a guard after it: the other
  // two element types are dropped and reported, the guard left alone.
  std::string texts(8 + 4, '#');
  std::vector<float> rval(1);
  std::vector<int32_t> ival(1);
  int nout = 0, status = -9;
  KVLATC("Typ", 1, nout, std::span<char>(texts.data(), 8), 8, rval, ival, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nout, 1);
  EXPECT_EQ(texts, "FQUS24  ####");
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_NE(LastMessage().find("element types. 2 values ignored."), std::string::npos) << LastMessage();

  // A stated capacity above the arrays given is held to the arrays.
  std::vector<float> one(1, -1.0f);
  KVLATC("Thc", 5, nout, {}, 8, one, ival, status);
  EXPECT_EQ(nout, 1);
  EXPECT_EQ(one[0], 0.015f);
  int count = 0;
  KVLATT("Thc", count, status);
  EXPECT_EQ(count, 2);
}

TEST_F(ListFillTest, WeldNormalLinesAndHotSpotsAllInactive) {
  // No record at all: the lists are undefined.
  EXPECT_EQ(Fill("WNLine+Fil"), 0);
  EXPECT_FALSE(Present("WNLine"));
  AddEntry("WNL", "W1", "INACTIVE");
  AddEntry("WNL", "W2", "INACTIVE");
  AddEntry("HOT", "H1", "INACTIVE");
  EXPECT_EQ(Fill("WNLine+Fil"), 0);
  EXPECT_EQ(Texts("WNLine", 30), (Names{"NONE"}));
  EXPECT_EQ(Fill("AllWNLine+Fil"), 0);
  EXPECT_EQ(Texts("AllWNLine", 30), (Names{"W1", "W2"}));
  EXPECT_EQ(Fill("HotLst+Fil"), 0);
  EXPECT_EQ(Texts("HotLst", 30), (Names{""}));
  int n = 0, st = 0;
  KVLATT("Wnl", n, st);
  EXPECT_EQ(n, 1);
  KVLATT("AHt", n, st);
  EXPECT_EQ(n, 1);
}

// The hot spots of a hot-spot run are the live entries of its list: a hot
// spot deleted after the run is passed by, not read at its old address.
TEST_F(ListFillTest, RunHotSpotsPassByADeletedHotSpot) {
  const int h1 = AddEntry("HOT", "H1", "ACTIVE"), h2 = AddEntry("HOT", "H2", "ACTIVE");
  const int run = AddRun("HR", "HOTSPOT", true, false);
  ASSERT_GT(run, 0);
  std::vector<int32_t> list{h1, h1, h1, h2, h2, h2};
  const Field hot = Id("RUN.HOT");
  int n = static_cast<int>(list.size());
  DEDYIA(JPUT, hot.tab, run, hot.fld, 1, n, list);
  ASSERT_EQ(n, 6);
  KvListHooks& h = KvListEngine();
  static std::string current;
  current.clear();
  h.currentRunName = [] { return current; };
  h.setCurrentRunName = [](std::string_view name) { current = std::string(name); };
  h.loadRun = [](std::string_view, std::string& check, int& entries) {
    check = "HOTSPOT";
    entries = 6;
    return true;
  };
  EXPECT_EQ(Fill("RunHot+Fil"), 0);
  EXPECT_EQ(Texts("RunHot", 30), (Names{"H1", "H2"}));
  QBDELR(Id("HOT.NME").tab, h1);
  EXPECT_EQ(Fill("RunHot+Fil"), 0);
  EXPECT_EQ(Texts("RunHot", 30), (Names{"H2"}));
}

TEST_F(ListFillTest, RunListsByKindLastStoredFirst) {
  AddRun("A", "ELEMENT", true, false);
  AddRun("  B", "HOTSPOT", true, false);  // leading blanks are dropped
  AddRun("C", "ELEMENT", false, false);   // kept no results
  AddRun("D", "HOTSPOT", true, true);
  EXPECT_EQ(Fill("ExeRuns+Fil"), 0);
  EXPECT_EQ(Texts("ExeRuns", 8), (Names{"D", "C", "B", "A"}));
  struct Case {
    std::string_view kind;
    Names names;
    int count;  // KVLRNS: no count for the long-term kinds
  } cases[] = {
      {"SEx", {"D", "B", "A"}, 3}, {"SEr", {"D"}, 0},      {"Ele", {"C", "A"}, 2}, {"SEl", {"A"}, 1}, {"SEt", {}, 0},
      {"Hot", {"D", "B"}, 2},      {"SHo", {"D", "B"}, 2}, {"SHt", {"D"}, 0},      {"Xyz", {}, 0},
  };
  for (const Case& c : cases) {
    std::string names(10 * 8, '#');
    int nout = -1, st = -1;
    KVLRNC(c.kind, 10, nout, names, 8, st);
    EXPECT_EQ(st, 0);
    Names got;
    for (int k = 0; k < nout; ++k) got.emplace_back(PaddedTrim(std::string_view(names).substr(k * 8, 8)));
    EXPECT_EQ(got, c.names) << c.kind;
    // Every place of the capacity is blanked, also past the names.
    EXPECT_EQ(names.find('#'), std::string::npos) << c.kind;
    int nrun = -1;
    KVLRNS(c.kind, nrun, st);
    EXPECT_EQ(nrun, c.count) << c.kind;
  }
  // The update codes of the run dialogs refill the executed runs.
  XSRSET();
  EXPECT_EQ(Fill("Del+Run+Upd"), 0);
  EXPECT_EQ(Texts("ExeRuns", 8).size(), 4u);
}

// The long-term settings of the current run come from its RUN record: the
// component count and block of RUN.IRS, the codes of RUN.TRS 69 onwards.
TEST_F(ListFillTest, LongTermComponentsOfTheCurrentRun) {
  const int run = AddRun("LT", "ELEMENT", true, true);
  const Field irs = Id("RUN.IRS"), trs = Id("RUN.TRS");
  std::vector<int32_t> ints(451, 0);
  ints[2] = 2;    // two long-term components
  ints[3] = 400;  // the block starts after position 400
  for (int k = 0; k < 10; ++k) ints[static_cast<std::size_t>(400 + k)] = 10 + k;
  int n = 451;
  QBFIA1(JPUT, irs.tab, run, irs.fld, ints, 451, n);
  std::string texts(100 * 72, ' ');
  texts.replace(68 * 72, 3, "Sxx");
  texts.replace(69 * 72, 3, "Seq");
  int nt = 100, nch = 72;
  QBFCA1(JPUT, trs.tab, run, trs.fld, texts, 100, nt, nch, 72);

  // No current run: nothing is loaded and nothing written.
  EXPECT_EQ(Fill("LngTrmStrVtfRun+Fil"), 0);
  EXPECT_FALSE(Present("LngTrmStrVtfRun"));
  E().runRecord = run;
  EXPECT_EQ(Fill("LngTrmStrVtfRun+Fil"), 0);
  EXPECT_EQ(E().loaded.components, 2);
  EXPECT_EQ(E().loaded.block[0], 10);
  EXPECT_EQ(E().loaded.block[9], 19);
  EXPECT_EQ(Texts("LngTrmStrVtfRun", 3), (Names{"Sxx", "Seq"}));
  // Another option than "GET" changes nothing.
  E().loaded = KvRunLongTerm{};
  int st = 0;
  KVLRUN("PUT", st);
  EXPECT_EQ(E().loaded.components, 0);
}

TEST_F(ListFillTest, ProbabilityDefaultsAreStoredAndShownOnce) {
  EXPECT_EQ(Fill("UsrPrbExp+Fil"), 0);
  EXPECT_EQ(E().exponents, (std::vector<int32_t>{2, 4, 6, 7, 8}));
  EXPECT_EQ(Ints("UsrPrbExp"), E().exponents);
  EXPECT_EQ(Ints("Prob"), E().exponents);
  XSRSET();
  E().exponents = {3, 5};
  EXPECT_EQ(Fill("UsrPrbExp+Fil"), 0);
  EXPECT_EQ(Ints("UsrPrbExp"), (std::vector<int32_t>{3, 5}));
  EXPECT_FALSE(Present("Prob"));
  // Return periods: written under both keys every time.
  EXPECT_EQ(Fill("UsrRtnPrd+Fil"), 0);
  EXPECT_EQ(Reals("RetPrd"), (std::vector<float>{0.5f, 1.0f, 5.0f, 10.0f, 100.0f}));
}

// Without list hooks of their own the exponents and periods are the
// engine's run areas: count at 26 (27), values from 28 (reals from 5).
TEST_F(ListFillTest, ProbabilityDefaultsGoIntoTheRunAreas) {
  static std::array<int32_t, 451> ints{};
  static std::array<float, 51> reals{};
  ints.fill(0);
  reals.fill(0.0f);
  KvListEngine().probabilityExponents = nullptr;
  KvListEngine().returnPeriods = nullptr;
  KvEngineHooks& e = KvEngine();
  const KvEngineHooks before = e;
  e.runInt = [](int p) { return &ints.at(static_cast<std::size_t>(p)); };
  e.runReal = [](int p) { return &reals.at(static_cast<std::size_t>(p)); };
  EXPECT_EQ(Fill("UsrPrbExp+Fil"), 0);
  EXPECT_EQ(ints[26], 5);
  EXPECT_EQ((std::vector<int32_t>(ints.begin() + 28, ints.begin() + 33)), (std::vector<int32_t>{2, 4, 6, 7, 8}));
  EXPECT_EQ(Ints("Prob"), (std::vector<int32_t>{2, 4, 6, 7, 8}));
  ints[26] = 2;
  ints[28] = 3;
  XSRSET();
  EXPECT_EQ(Fill("UsrPrbExp+Fil"), 0);
  EXPECT_EQ(Ints("UsrPrbExp"), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Fill("UsrRtnPrd+Fil"), 0);
  EXPECT_EQ(ints[27], 5);
  EXPECT_EQ(reals[9], 100.0f);
  e = before;
}

TEST_F(ListFillTest, FixedParameterListsFollowTheStaticStressFlag) {
  EXPECT_EQ(Fill("LtrRtnVtfPar+Fil"), 0);
  Names v = Texts("LtrRtnVtfPar", 30);
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v[4], "Probability Level");
  EXPECT_EQ(Names(v.end() - 2, v.end()), (Names{"Weibull Shape", "Max Amplitude Point"}));
  E().staticStress = true;
  EXPECT_EQ(Fill("LtrRtnVtfPar+Fil"), 0);
  v = Texts("LtrRtnVtfPar", 30);
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(Names(v.end() - 3, v.end()), (Names{"Weibull Shape", "Static Stress", "Max Amplitude Point"}));
  EXPECT_EQ(Fill("LtrPrbPrtPar+Fil"), 0);
  EXPECT_EQ(Texts("LtrPrbPrtPar", 30).size(), 9u);
  EXPECT_EQ(Texts("LtrPrbPrtPar", 30)[4], "Return Period");
  EXPECT_EQ(Fill("HotStrPnt+Fil"), 0);
  EXPECT_EQ(Texts("HotStrPnt", 30), (Names{"Hotspot", "1t/2", "3t/2"}));
}

TEST_F(ListFillTest, UnknownCodesAndListsWithoutARoutineChangeNothing) {
  for (std::string_view code : {"Pri+Add+Upd", "FatLoa+Fil", "StaLoaCom+Fil", "Xyz+Com"}) {
    EXPECT_EQ(Fill(code), 0) << code;
  }
  EXPECT_FALSE(Present("FatLoa"));
  EXPECT_TRUE(IssuedMessages().empty()) << LastMessage();
}

TEST_F(ListFillTest, EnvironmentListsNeedProbabilityAndStatistics) {
  // No FWD record with a probability: the list is undefined and the
  // environment is not built.
  EXPECT_EQ(Fill("WavDirUse+Fil"), 0);
  EXPECT_FALSE(Present("WavDirUse"));
  EXPECT_EQ(E().builds, 0);
  // A run list in a model without runs is undefined before the wave data
  // are looked at.
  EXPECT_EQ(Fill("WavDirRun+Fil"), 0);
  EXPECT_FALSE(Present("WavDirRun"));
  // Frequencies already held are not built again.
  E().frequencies = 2;
  E().omegas = {0.2f, 0.5f};
  EXPECT_EQ(Fill("AngFrq+Fil"), 0);
  EXPECT_EQ(Reals("AngFrq"), (std::vector<float>{0.2f, 0.5f}));
  EXPECT_EQ(E().builds, 0);
}

TEST_F(ListFillTest, EngineListsAreRefusedWithoutTheEngine) {
  KvListEngine() = KvListHooks{};
  EXPECT_EQ(Fill("UsrPrbExp+Fil"), 1);
  EXPECT_FALSE(Present("UsrPrbExp"));
  EXPECT_NE(LastMessage().find("needs the fatigue engine"), std::string::npos) << LastMessage();
  // The model's own lists still fill.
  EXPECT_EQ(Fill("ElTyp+Fil"), 0);
  EXPECT_EQ(Texts("ElTyp", 8).size(), 3u);
}

// The environment lists through the callback, over the wave directions the
// load-case transfer leaves (0 and 45 degrees, no probability, no wave
// statistics).
TEST_F(ListFillTest, EnvironmentListNeedsStatisticsOnEveryDirectionWithProbability) {
  int saved = 0, ierr = 0, status = 0;
  RSCURD(saved);
  // Two wave directions in the common data, as the load-case transfer
  // leaves them.
  RSSELD(1, ierr);
  ZUDFWD(status);
  ASSERT_EQ(status, 0);
  DEDCID(ierr);
  const Field prb = Id("FWD.PRB"), sta = Id("FWD.STA"), omg = Id("FWD.OMG"), res = Id("FWD.RES");
  std::vector<int> fwd;
  for (int k = 0; k < 2; ++k) {
    const std::array<int32_t, 2> sizes{2, 1}, fields{omg.fld, res.fld};
    int iarec = JNOADR;
    QBNEWV(prb.tab, 2, sizes, fields, iarec, status);
    ASSERT_EQ(status, 0);
    fwd.push_back(iarec);
  }
  RSSELD(saved, ierr);
  const auto set = [&](int k, float p, std::string_view statistics) {
    RSSELD(1, ierr);
    QBFR1(JPUT, prb.tab, fwd[static_cast<std::size_t>(k)], prb.fld, p);
    Chars<8> t(statistics);
    int n = 8;
    QBFC1(JPUT, sta.tab, fwd[static_cast<std::size_t>(k)], sta.fld, t.span(), n);
    RSSELD(saved, ierr);
  };
  RSSELD(saved, ierr);
  Engine& e = E();
  e.seaDirections = {1, 1, 2, 2, 3};
  e.current = 2;
  // The second direction has a probability but no statistics.
  set(0, 0.5f, "WS1");
  set(1, 0.5f, "$NONE");
  EXPECT_EQ(Fill("SeaStates+Fil"), 0);
  EXPECT_FALSE(Present("SeaStates"));
  EXPECT_EQ(e.builds, 0);
  // Every direction with probability has statistics: built and listed.
  set(1, 0.0f, "NONE");
  EXPECT_EQ(Fill("SeaStates+Fil"), 0);
  EXPECT_EQ(e.builds, 1);
  EXPECT_EQ(Ints("SeaStates"), (std::vector<int32_t>{3, 4}));
  // A failed build is reported and writes nothing.
  XSRSET();
  KvListEngine().buildWaveEnvironment = [](std::string_view, bool) { return -1; };
  EXPECT_EQ(Fill("SeaStates+Fil"), 0);
  EXPECT_FALSE(Present("SeaStates"));
  EXPECT_EQ(LastMessage(), "Error in Kvgenv called from Kvclst for sea states list");
}

// The wave environment's lists through KVFENV directly.
TEST_F(ListFillTest, WaveEnvironmentLists) {
  Engine& e = E();
  e.directions = 3;
  e.angles = {0.0f, 30.0f / 57.295776f, 60.0f / 57.295776f};
  e.probabilities = {0.5f, 0.0f, 0.5f};
  std::vector<float> r(4, -1.0f);
  std::vector<int32_t> iv(6, -1);
  int nout = 0, nign = 0;
  KVFENV("Wav", 4, nout, r, iv, nign);
  EXPECT_EQ(nout, 3);
  KVFENV("WaU", 3, nout, r, iv, nign);
  EXPECT_EQ(nout, 2);
  EXPECT_FLOAT_EQ(r[1], 60.0f);
  EXPECT_EQ(r[2], 0.0f);
  IssuedMessages().clear();
  KVFENV("WaU", 1, nout, r, iv, nign);
  EXPECT_EQ(nout, 1);
  EXPECT_EQ(nign, 2);
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_NE(LastMessage().find("fill-in values of 2 values ignored."), std::string::npos) << LastMessage();

  struct SeaCase {
    std::vector<int32_t> dirs;
    bool perDirection;
    int32_t current;
    std::vector<int32_t> want;
  } seas[] = {
      {{1, 1, 2, 2, 3}, false, 2, {3, 4}},
      {{1, 1, 3}, false, 2, {0}},                            // none for the current direction
      {{1, 1, 2, 2, 3}, false, 0, {1, 2}},                   // none current: the first sea state's
      {std::vector<int32_t>(12, 1), true, 0, {1, 2, 3, 4}},  // 12 over 3 directions with probability
  };
  e.probabilities = {0.5f, 0.2f, 0.3f};
  for (const SeaCase& c : seas) {
    e.seaDirections = c.dirs;
    e.perDirection = c.perDirection;
    e.current = c.current;
    std::fill(iv.begin(), iv.end(), -1);
    KVFENV("Sea", 6, nout, r, iv, nign);
    EXPECT_EQ(std::vector<int32_t>(iv.begin(), iv.begin() + nout), c.want);
  }
  // Too few places for the frequencies: the count is cut to the room.
  e.frequencies = 3;
  e.omegas = {0.2f, 0.5f, 0.8f};
  IssuedMessages().clear();
  KVFENV("Frq", 2, nout, r, iv, nign);
  EXPECT_EQ(nout, 2);
  EXPECT_EQ(nign, 1);
  EXPECT_EQ(e.frequencies, 2);
  EXPECT_NE(LastMessage().find("angular frequencies. 1 values ignored."), std::string::npos) << LastMessage();
}

TEST_F(ListFillTest, StressComponentNamesByElementType) {
  std::string names(24 * 8, ' ');
  int n = 0, st = -1;
  E().display.elementType = 25;
  KVFTXT("Str", 8, 24, n, names, st);
  EXPECT_EQ(n, 15);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(PaddedTrim(std::string_view(names).substr(14 * 8, 8)), "PhaSxy");
  IssuedMessages().clear();
  KVFTXT("Str", 8, 10, n, names, st);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(st, 5);
  EXPECT_NE(LastMessage().find("Text vector too"), std::string::npos) << LastMessage();
  // No element type: the set used last, with the count given.
  E().display.elementType = 0;
  n = 3;
  KVFTXT("Str", 8, 24, n, names, st);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(PaddedTrim(std::string_view(names).substr(0, 8)), "Sp1");
}

// Before FILE TRANSFER no list is written, whatever the code.
class ListFillBeforeTransfer : public FrameTest {};

TEST_F(ListFillBeforeTransfer, EveryCodeWritesNothing) {
  CommonData();
  XSRSET();
  InstallEngine();
  for (std::string_view code : {"ElTyp+Fil", "ExeRuns+Fil", "UsrPrbExp+Fil", "SeaStates+Fil", "HotStrPnt+Fil",
                                "LtrRtnVtfPar+Fil", "Del+Run+Upd"}) {
    int status = -9;
    KVCLST(code, status);
    EXPECT_EQ(status, 0) << code;
  }
  for (std::string_view key : {"ElTyp", "ExeRuns", "UsrPrbExp", "Prob", "SeaStates", "HotStrPnt", "LtrRtnVtfPar"}) {
    int32_t n = 0, len = 0;
    int st = 0;
    XSGNVL(key, n, len, st);
    EXPECT_NE(st, 0) << key;
  }
  EXPECT_TRUE(E().exponents.empty());
  KvListEngine() = KvListHooks{};
  XSRSET();
}

}  // namespace
}  // namespace korvel::frametest
