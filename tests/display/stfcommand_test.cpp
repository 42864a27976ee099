// The stress-transfer-function command called by name with its dialog's
// values in the interface's data buffer, on a model whose superelement holds
// one 8-node shell (external number 1043) with complex stresses for two
// wave directions and three frequencies: the curves equal the file's
// stresses, the curve limit, appends that continue the numbers, a file that
// cannot be opened, and the kept element numbers against a scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "display/modeldisplay.h"
#include "display/stf.h"
#include "display/stfcommand.h"
#include "display/vtfseries.h"
#include "envfat/wavedirs.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/callbyname/shell.h"
#include "session/engine_hooks.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "session/vtf_output.h"
#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "tests/display/vtf_checker.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/hotspot/ckstress_fixture.h"
#include "tests/support/results_open.h"
#include "hotspot/ckstress.h"
#include "graphics/drivers/install.h"
#include "qb/src/store.h"
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/support/test_files.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using fatiguetest::FatigueTest;
using frametest::Id;
using frametest::SelectDirectory;

constexpr int kElement = 1043;
const std::vector<float> kOmega = {0.0f, 0.5f, 1.0f};
// 0 and 90 degrees with their own stresses, then 1 to 48 degrees with the
// stresses of 0 degrees: fifty directions for the curve limit.
std::vector<float> DirectionsOfTheModel() {
  std::vector<float> d = {0.0f, 90.0f};
  for (int k = 1; k <= 48; ++k) d.push_back(static_cast<float>(k));
  return d;
}
const std::vector<float> kHalf = {-0.5f, 0.5f};

// The stress of point P (1..8) for frequency F (0..2) and direction D (0..1):
// xx = 100 d + 10 f + p - i p/10, yy = 5 (real), the rest 0.
std::array<float, 12> PointStress(int p, int f, int d) {
  return {100.0f * static_cast<float>(d) + 10.0f * static_cast<float>(f) + static_cast<float>(p),
          -0.1f * static_cast<float>(p),
          5.0f,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0};
}

int Case(int f, int d) { return 1 + f + 3 * d; }

ResultsFileSpec Spec() {
  ResultsFileSpec spec;
  // 1043 an 8-node shell of 8 stress points; 3000 a 4-node shell of two
  // (the command offers 10 points for it).
  spec.groups.push_back(
      {"GELMNT1",
       31,
       {{static_cast<float>(kElement), 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {3000, 2, 24, 0, 1, 2, 3, 4}}});
  spec.groups.push_back({"RDPOINTS",
                         2,
                         {hotspottest::Definition(1, 1, 2, 28, 2, 2, 2, hotspottest::FullGrid(kHalf, kHalf, kHalf)),
                          hotspottest::Definition(1, 2, 3, 24, 2, 1, 1, hotspottest::FullGrid(kHalf, {0}, {0}))}});
  spec.groups.push_back({"RDIELCOR", 21, {hotspottest::GridCoordinates(2, kHalf, kHalf, kHalf)}});
  spec.groups.push_back({"RDSTRESS", 1, {{9, 6, 1, 2, 3, 4, 5, 6}}});
  ResultsDataGroup stress{"RVSTRESS", 2, {}};
  ResultsDataGroup refs{"RDRESREF", 1, {}};
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 3; ++f) {
      std::vector<float> w = {static_cast<float>(Case(f, d)), 1, 1, 9};
      for (int p = 1; p <= 8; ++p) {
        const std::array<float, 12> v = PointStress(p, f, d);
        w.insert(w.end(), v.begin(), v.end());
      }
      stress.records.push_back(w);
      std::vector<float> shell = {static_cast<float>(Case(f, d)), 2, 1, 9};
      for (int p = 1; p <= 2; ++p) {
        const std::array<float, 12> v = PointStress(p, f, d);
        shell.insert(shell.end(), v.begin(), v.end());
      }
      stress.records.push_back(shell);
      refs.records.push_back({static_cast<float>(Case(f, d)), 0, 0, 2, 1, 0});
    }
  spec.groups.push_back(stress);
  spec.groups.push_back(refs);
  return spec;
}

// A complex wave load case of result case IRS in the common data.
int LoadCaseRecord(int irs) {
  SelectDirectory(1);
  const frametest::Field nam = Id("RES.NAM");
  int iarec = JNOADR, st = 0;
  const std::vector<int32_t> sizes{0, 0, 0}, fields{Id("RES.ATR").fld, Id("RES.IDR").fld, Id("RES.REF").fld};
  QBRECV(nam.tab, 3, sizes, fields, iarec, st);
  EXPECT_EQ(st, 0);
  Chars<8> name("W" + std::to_string(irs));
  int nch = 8;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), nch);
  int32_t cal = 2, cpx = 1, number = irs;
  QBFI1(JPUT, nam.tab, iarec, Id("RES.CAL").fld, cal);
  QBFI1(JPUT, nam.tab, iarec, Id("RES.CPX").fld, cpx);
  QBFI1(JPUT, nam.tab, iarec, Id("RES.IRS").fld, number);
  return iarec;
}

// A wave direction of the model with its frequencies and load cases.
void Direction(float degrees, const std::vector<int32_t>& cases) {
  SelectDirectory(1);
  const frametest::Field dir = Id("FWD.DIR");
  const int n = static_cast<int>(kOmega.size());
  const std::array<int32_t, 2> sizes{2 * n, n}, fields{Id("FWD.OMG").fld, Id("FWD.RES").fld};
  int iarec = JNOADR, st = 0;
  QBRECV(dir.tab, 2, sizes, fields, iarec, st);
  ASSERT_EQ(st, 0);
  int32_t key = ZuDirectionKey(degrees, 360.0f, 0);
  QBFI1(JPUT, dir.tab, iarec, dir.fld, key);
  float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
  QBFR1(JPUT, dir.tab, iarec, Id("FWD.ANG").fld, radians);
  std::vector<float> omg(kOmega);
  omg.insert(omg.end(), kOmega.begin(), kOmega.end());
  std::vector<int32_t> res(cases);
  int nv = 2 * n;
  QBFRA1(JPUT, dir.tab, iarec, Id("FWD.OMG").fld, std::span<float>(omg), 2 * n, nv);
  nv = n;
  QBFIA1(JPUT, dir.tab, iarec, Id("FWD.RES").fld, std::span<int32_t>(res), n, nv);
}

class StfCommand : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    file_.Open(Spec(), Path("PANEL.VKB"), Path("engine.prt"));
    ResetStfState();
    ResetStfCommandState();
    ResetVtfSeriesState();
    std::array<std::vector<int32_t>, 2> cases;
    for (int d = 0; d < 2; ++d)
      for (int f = 0; f < 3; ++f) cases[static_cast<std::size_t>(d)].push_back(LoadCaseRecord(Case(f, d)));
    for (float degrees : DirectionsOfTheModel()) Direction(degrees, cases[degrees == 90.0f ? 1 : 0]);
    int ierr = 0;
    HBDFTC("VTF FIL EXT", "vtf", "RESET", ierr);
    HBDFTC("COORD REF SYSTEM", "HIGHEST-SUPERELEMENT", "RESET", ierr);
    SelectDirectory(2);
    // The file is named as a user names it, in the working folder.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(Path("x")).parent_path());
    ResetCallByNameState();
    KvInstallStressTransfer();
    KvEngine().registerCallbacks();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ResetStfState();
    ResetStfCommandState();
    ResetVtfSeriesState();
    file_.Close();
    FatigueTest::TearDown();
  }

  // The dialog of an element of the results file: points, components and
  // directions, the abscissa and the file.
  void Dialog(const std::vector<int32_t>& points, const std::vector<std::string>& comps, const std::vector<float>& dirs,
              std::string_view axis = "Period", std::string_view status = "New") {
    XSRSET();
    int xs = 0, n = 0;
    XSPALT("SelEleHot", "VKB File", xs);
    XSPINT("VkbEle", kElement, xs);
    XSPIVC("VkbStrPnt", points, static_cast<int>(points.size()), n, xs);
    std::string texts;
    for (const std::string& c : comps) texts += c + std::string(8 - c.size(), ' ');
    XSPTVC("VkbStrCmp", texts, static_cast<int>(comps.size()), n, xs, 8);
    XSPRVC("VkbWavDir", dirs, static_cast<int>(dirs.size()), n, xs);
    XSPALT("Xax", axis, xs);
    XSPTXT("VtfNam", "KorvelStf", xs);
    XSPALT("DisStfVtfFil", status, xs);
  }
  // The messages as one line each (a message's lines joined by blanks).
  static std::string Flat() {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages()) {
      std::string one;
      for (const std::string& l : m.lines) one += (one.empty() ? "" : " ") + l;
      all += one + "\n";
    }
    return all;
  }
  int Call(std::string_view action) {
    int status = -9;
    EXPECT_EQ(RtnCallByName("KVDIST", std::string(action).c_str(), &status), 0) << "KVDIST is registered";
    return status;
  }
  std::string File() const { return Path("KorvelStf.vtf"); }

  OpenResultsFile file_;
  std::filesystem::path previous_;
};

TEST_F(StfCommand, CurvesOfTheResultsFileEqualItsStresses) {
  Dialog({2, 9}, {"SxxRe", "sxxim", "PhaSxx"}, {90.0f});
  ASSERT_EQ(Call("Dis+Str+Vkb+Acc"), 0) << Issued();
  ASSERT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  // Point 9 of an 8-point element is dropped with a warning.
  EXPECT_NE(Flat().find("Stress point 9 is not relevant for element 1043 and is disregarded"), std::string::npos)
      << Issued();
  EXPECT_NE(Flat().find("Function: 3 transfer functions selected"), std::string::npos) << Issued();
  const std::vector<std::string> lines = ReadLines(File());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the file ends in a line holding one blank, written trimmed";
  auto series = [&](const std::string& name) {
    std::vector<std::string> values;
    auto at = std::find(lines.begin(), lines.end(), "%SERIES_NAME \"" + name + "\"");
    EXPECT_NE(at, lines.end()) << name;
    for (++at; at != lines.end() && !at->empty() && (*at)[0] != '%' && (*at)[0] != '*'; ++at)
      if ((*at)[0] == ' ') values.push_back(*at);
    return values;
  };
  // Periods of the frequencies 0, 0.5 and 1 rad/s: 10000.0, 4*pi and 2*pi.
  const std::vector<std::string> re = {"   10000.00    1.020000E+02", " 12.5663710    1.120000E+02",
                                       "  6.2831855    1.220000E+02"};
  EXPECT_EQ(series("Blk001\\Ele\\SxxRe\\El1043-2\\VktData\\WavD90.0"), re);
  const std::vector<std::string> im = {"   10000.00   -2.000000E-01", " 12.5663710   -2.000000E-01",
                                       "  6.2831855   -2.000000E-01"};
  EXPECT_EQ(series("Blk001\\Ele\\SxxIm\\El1043-2\\VktData\\WavD90.0"), im);
  // xx = a - 0.2i peaks where |a cos + 0.2 sin| does: about atan(0.2/a).
  const std::vector<std::string> phase = series("Blk002\\Ele\\PhaSxx\\El1043-2\\VktData\\WavD90.0");
  ASSERT_EQ(phase.size(), 3u);
  for (std::size_t f = 0; f < 3; ++f) {
    const double a = 102.0 + 10.0 * static_cast<double>(f);
    const double got = std::stod(phase[f].substr(13));
    EXPECT_NEAR(got, std::atan(0.2 / a) * 180.0 / 3.14159265, 1.0) << phase[f];
  }
  EXPECT_VTF_VALID(std::filesystem::path(File()));
}

// The origin, current element and file choice go into the run areas, so
// that a run saved afterwards keeps them and the dialog offers them again
// when the run is restored; a run saved before they were kept (its
// positions zero, as in a model file from before) gives the dialog's
// defaults.
TEST_F(StfCommand, TheSettingsAreSavedWithARunAndAnOlderRunGivesTheDefaults) {
  KvRunAreasStart();
  const int older = NewRun("R0");
  KVRESV("PUT", older);
  Dialog({2}, {"SxxRe"}, {0.0f}, "Period", "Old");
  ASSERT_EQ(Call("Dis+Str+Vkb+Acc"), 0) << Issued();
  Call("Dis+Str+Vkb+Sel+Acc");
  EXPECT_EQ(FatigueState().areas.I(runint::kStfOrigin), 1);
  EXPECT_EQ(FatigueState().areas.I(runint::kStfElement), kElement);
  const int run = NewRun("R1");
  KVRESV("PUT", run);
  struct Shown {
    std::string origin;
    int32_t element = -1;
    std::string file;
    bool operator==(const Shown&) const = default;
  };
  auto shown = [&]() {
    ResetStfCommandState();
    XSRSET();
    EXPECT_EQ(Call("Dis+Str+Upd"), 0) << Issued();
    Shown sh;
    Chars<20> t;
    int xs = 0;
    XSGALT("SelEleHot", t.span(), xs);
    sh.origin = t.str();
    XSGINT("VkbEle", sh.element, xs);
    if (xs != 0) sh.element = -1;
    XSGALT("DisStfVtfFil", t.span(), xs);
    sh.file = t.str();
    return sh;
  };
  KvRunAreasStart();
  EXPECT_EQ(shown(), (Shown{"Element", -1, "New"})) << "a new session";
  KVRESV("GET", run);
  EXPECT_EQ(shown(), (Shown{"VKB File", kElement, "Old"})) << "the run that kept them";
  KVRESV("GET", older);
  EXPECT_EQ(shown(), (Shown{"Element", -1, "New"})) << "a run from before";
}

// A hot spot NAME on element 1043 for all three of its points.
int HotSpot(std::string_view name) {
  SelectDirectory(2);
  const frametest::Field nme = Id("HOT.NME");
  int iarec = JNOADR, st = 0;
  QBRECN(nme.tab, iarec, st);
  EXPECT_EQ(st, 0);
  for (const auto& [field, value] : std::vector<std::pair<const char*, std::string>>{{"HOT.NME", std::string(name)},
                                                                                     {"HOT.STA", "ACTIVE"},
                                                                                     {"HOT.ELH", "1043"},
                                                                                     {"HOT.ELI", "1043"},
                                                                                     {"HOT.ELJ", "1043"}}) {
    Chars<12> t(value);
    int n = 12;
    QBFC1(JPUT, Id(field).tab, iarec, Id(field).fld, t.span(), n);
  }
  return iarec;
}

// Every point of a hot spot at the element's centre.
bool CentreOfTheElement(int, int, std::array<double, 4>& xi) {
  xi = {0.0, 0.0, 0.0, 0.0};
  return true;
}

// With only "3t/2" chosen the t/2 point is still computed first (the hot
// spot needs it) but only the 3t/2 curves are written: one per component,
// direction and hot spot.
TEST_F(StfCommand, HotSpotsWithOnlyThe3tHalfPointWriteOnlyItsCurves) {
  HotSpot("HS12");
  HotSpot("HS13");
  SetHotSpotPointReader(CentreOfTheElement);
  XSRSET();
  int xs = 0, n = 0;
  XSPALT("SelEleHot", "Hotspot", xs);
  XSPTVC("HotLst", "HS12        HS13        ", 2, n, xs, 12);
  XSPTVC("HotStrPnt", "3t/2        ", 1, n, xs, 12);
  XSPTVC("HotStrCmp", "Sp1     SxxRe   ", 2, n, xs, 8);
  XSPRVC("HotWavDir", std::vector<float>{0.0f, 90.0f}, 2, n, xs);
  XSPALT("Xax", "Period", xs);
  XSPTXT("VtfNam", "KorvelStf", xs);
  XSPALT("DisStfVtfFil", "New", xs);
  const int status = Call("Dis+Str+Hot+Sel+Acc");
  SetHotSpotPointReader(nullptr);
  ASSERT_EQ(status, 0) << Issued();
  EXPECT_NE(Flat().find("Function: 8 transfer functions selected"), std::string::npos) << Issued();
  const std::vector<std::string> lines = ReadLines(File());
  std::vector<std::string> names;
  for (const std::string& l : lines)
    if (l.rfind("%SERIES_NAME", 0) == 0) names.push_back(l);
  ASSERT_EQ(names.size(), 8u) << Issued();
  for (const std::string& l : names) EXPECT_NE(l.find("\\3t/2\\El1043\\Glo\\"), std::string::npos) << l;
  EXPECT_EQ(names.front(), "%SERIES_NAME \"Blk001\\Hot\\Sp1\\HS12\\3t/2\\El1043\\Glo\\WavD0.0\"");
  // The values need the hot spot's place in the element's geometry, which
  // this model has not: the hot-spot layer says so for each point, and
  // the curves are written all the same, as the command does.
  EXPECT_VTF_VALID(std::filesystem::path(File()));
}

// The long-term components of DEFINE FATIGUE-RESULTS-VTF-FILE through the
// data buffer: "sp1" is taken as "Sp1"; an eleventh name is refused (the
// command line cannot give one: its list holds the ten components once).
TEST_F(StfCommand, LongTermComponentsOfTheViewerFileDefinition) {
  KvInstallFatigueEngine();
  auto define = [&](const std::string& components, int count) {
    XSRSET();
    int xs = 0, n = 0;
    XSPALT("DefVtf", "Yes", xs);
    XSPTXT("DefVtfFilNam", "LT", xs);
    XSPALT("DefVtfFilApp", "New", xs);
    XSPALT("DefVtfRes", "Long Term Response", xs);
    XSPALT("DefVtfLtrRes", "Element Results", xs);
    XSPALT("DefVtfLtrInpEle", "Probability Exponent", xs);
    XSPREA("DefVtfLtrPrbExpEle", 8.0f, xs);
    XSPTVC("DefVtfLtrPrbStrCmpEle", components, count, n, xs, 3);
    XSPTXT("DefVtfLtrPrbWavEle", "ALL", xs);
    XSPTVC("DefVtfLtrPrbParEle", "MAX STRESS          STATIC STRESS       ", 2, n, xs, 20);
    int status = -9;
    KVDVTF("Def+Vtf+Acc", status);
    return status;
  };
  ASSERT_EQ(define("sp1Sxx", 2), 0) << Issued();
  EXPECT_EQ(KvVtf().components, (std::vector<std::string>{"Sp1", "Sxx"}));
  EXPECT_EQ(KvVtf().parameters, (std::vector<std::string>{"MAX STRESS", "STATIC STRESS"}));
  EXPECT_TRUE(KvVtf().defined);
  EXPECT_EQ(define("Sp1Sp2Sp3SeqSxxSyySzzSxySzxSyzSp1", 11), 1);
  EXPECT_NE(Flat().find("At most 10 stress components can be selected."), std::string::npos) << Issued();
  EXPECT_FALSE(KvVtf().defined);
  EXPECT_TRUE(KvVtf().components.empty()) << "a refusal clears the definition";

  // "No" clears every setting, whatever else the dialog shows.
  ASSERT_EQ(define("Sp1", 1), 0) << Issued();
  ASSERT_TRUE(RsLog(runlog::kVtfRequested));
  int xs = 0, status = -9;
  XSPALT("DefVtf", "No", xs);
  KVDVTF("Def+Vtf+Acc", status);
  EXPECT_EQ(status, 0);
  const KvVtfSettings& v = KvVtf();
  const KvVtfSettings none;
  EXPECT_FALSE(v.defined || v.longTerm || v.elementResults || v.pointResults || v.newFile);
  EXPECT_EQ(v.code, none.code);
  EXPECT_TRUE(v.components.empty() && v.parameters.empty() && v.fileName.empty() && v.component.empty());
  EXPECT_EQ(v.exponent, none.exponent);
  EXPECT_FALSE(RsLog(runlog::kVtfRequested)) << "the next run writes no file";
}

// The dialog's updates: the file name offered and the element's stress
// points listed; a hot spot that is not in the model is said.
TEST_F(StfCommand, UpdatesOfferTheFileAndTheElementsPoints) {
  int xs = 0;
  HBDFTC("VTF FIL NAME STRESS TRANSFER", "KorvelStf", "RESET", xs);
  XSRSET();
  ASSERT_EQ(Call("Dis+Str+Upd"), 0) << Issued();
  Chars<30> name;
  XSGTXT("VtfNam", name.span(), xs);
  EXPECT_EQ(name.trimmed(), "KorvelStf");
  // The dialog's lists are asked to be filled again (the integer 1 under
  // each list's Ident), so that they offer what the model holds now.
  for (const char* list : {"ElStrPnt", "ElStrCmp", "HotStrCmp", "HotLst", "WavDir"}) {
    int32_t asked = 0;
    XSGINT(list, asked, xs);
    EXPECT_EQ(asked, 1) << list;
  }
  // The interface starts every call with an empty buffer.
  XSRSET();
  XSPINT("DisEle", kElement, xs);
  XSPALT("StrPos", "Middle plane", xs);
  ASSERT_EQ(Call("Dis+Str+Ele+Update+Upd"), 0) << Issued();
  int32_t asked = 0;
  XSGINT("ElStrPnt", asked, xs);
  EXPECT_EQ(asked, 1) << "the stress points are filled again";
  // The fill that follows lists the element's 8 points.
  XSRSET();
  int st = 0;
  KVLSPT(st);
  std::array<int32_t, 10> points{};
  int32_t n = 0;
  XSGIVC("ElStrPnt", points, 10, n, xs);
  EXPECT_EQ(n, 8);
  EXPECT_EQ(points[7], 8);
  // The hot-spot list accepted: a name the model does not hold is said.
  XSRSET();
  HotSpot("HS12");
  XSPTVC("HotLst", "HS99        ", 1, n, xs, 12);
  EXPECT_EQ(Call("Dis+Str+Hot+Acc"), 1);
  EXPECT_NE(Flat().find("Input hotspot HS99 is not found"), std::string::npos) << Issued();
}

// The other selections that are refused, each with its message.
TEST_F(StfCommand, UnknownDirectionsAndComponentsAreRefused) {
  // An unknown direction: refused at once, the model's directions named.
  Dialog({1}, {"Sp1"}, {180.0f});
  EXPECT_EQ(Call("Dis+Str+Vkb+Acc"), 0);
  EXPECT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 1);
  EXPECT_NE(Flat().find("Wave direction 180.0 is undefined."), std::string::npos) << Issued();
  EXPECT_NE(Flat().find("Defined directions:"), std::string::npos) << Issued();
  EXPECT_FALSE(std::filesystem::exists(File()));
  // Within 0.1 degrees of a model direction is that direction.
  Dialog({1}, {"Sp1"}, {30.05f});
  EXPECT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  Dialog({1}, {"Sp1"}, {30.1f});
  EXPECT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 1);
  // A component outside the set of a curved shell in local axes.
  Dialog({1}, {"SzzRe"}, {0.0f});
  EXPECT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 1);
  EXPECT_NE(Flat().find("Stress component SZZRE is unknown"), std::string::npos) << Issued();
  // An element the superelement does not hold.
  int xs = 0;
  XSPINT("VkbEle", 77, xs);
  EXPECT_EQ(Call("Dis+Str+Vkb+Acc"), 1);
  EXPECT_NE(Flat().find("Element 77 is not found in current model."), std::string::npos) << Issued();
}

// 10 points x 24 components x 42 directions are refused; 10 x 20 x 50 make
// 10000 curves, every one in the file.
TEST_F(StfCommand, TenThousandCurvesAreMadeAndMoreAreRefused) {
  auto element = [&](int ndir, int ncomp) {
    XSRSET();
    int xs = 0, n = 0;
    XSPALT("SelEleHot", "Element", xs);
    XSPALT("StrRef", "Global", xs);
    XSPALT("StrPos", "Result point", xs);
    XSPINT("DisEle", 3000, xs);
    std::vector<int32_t> points(10);
    for (int p = 0; p < 10; ++p) points[static_cast<std::size_t>(p)] = p + 1;
    XSPIVC("GloStrPnt", points, 10, n, xs);
    static constexpr std::array<const char*, 24> kAll = {"Sp1",    "Sp2",    "Sp3",    "Seq",    "SxxRe",  "SxxIm",
                                                         "SyyRe",  "SyyIm",  "SzzRe",  "SzzIm",  "SxyRe",  "SxyIm",
                                                         "SzxRe",  "SzxIm",  "SyzRe",  "SyzIm",  "PhaSp1", "PhaSeq",
                                                         "PhaSxx", "PhaSyy", "PhaSzz", "PhaSxy", "PhaSzx", "PhaSyz"};
    std::string texts;
    for (int c = 0; c < ncomp; ++c)
      texts += std::string(kAll[static_cast<std::size_t>(c)]) +
               std::string(8 - std::string(kAll[static_cast<std::size_t>(c)]).size(), ' ');
    XSPTVC("GloStrCmp", texts, ncomp, n, xs, 8);
    const std::vector<float> all = DirectionsOfTheModel();
    XSPRVC("GloWavDir", std::vector<float>(all.begin(), all.begin() + ndir), ndir, n, xs);
    XSPALT("Xax", "Frequency", xs);
    XSPTXT("VtfNam", "KorvelStf", xs);
    XSPALT("DisStfVtfFil", "New", xs);
  };
  element(42, 24);
  ASSERT_EQ(Call("Dis+Str+Ele+Acc"), 0) << Issued();
  EXPECT_EQ(Call("Dis+Str+Ele+Sel+Acc"), 1);
  EXPECT_NE(Flat().find("Display Element Stress Transfer: Function: 10080 transfer functions selected. The number "
                        "cannot exceed 10000."),
            std::string::npos)
      << Issued();
  EXPECT_FALSE(std::filesystem::exists(File()));
  element(50, 20);
  ASSERT_EQ(Call("Dis+Str+Ele+Sel+Acc"), 0) << Issued();
  EXPECT_NE(Flat().find("Function: 10000 transfer functions selected"), std::string::npos);
  const std::vector<std::string> lines = ReadLines(File());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("%SERIES ", 0) == 0; }),
            10000);
  // The 16 stress components share block 1, the 4 phases block 2.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "*2DPLOTSERIES 2"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "*2DPLOTSERIES 3"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "%SERIES_NAME \"Blk001\\Ele\\Sp1\\El3000-10\\StrP\\Glo\\WavD48.0\""),
            lines.end());
  EXPECT_VTF_VALID(std::filesystem::path(File()));
}

TEST_F(StfCommand, AnAppendContinuesTheNumbersOfTheFileAndNewStartsAgain) {
  Dialog({1}, {"Sp1", "SxxRe"}, {0.0f}, "Angular Frequency");
  ASSERT_EQ(Call("Dis+Str+Vkb+Acc"), 0);
  ASSERT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  // A new program run: the writer's numbers are gone, the file's are not.
  ResetStfCommandState();
  ResetVtfSeriesState();
  Dialog({1}, {"PhaSp1"}, {0.0f}, "Angular Frequency", "Old");
  ASSERT_EQ(Call("Dis+Str+Vkb+Acc"), 0);
  ASSERT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  std::vector<std::string> lines = ReadLines(File());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "*2DPLOTSERIES 2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "%SERIES 3"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "%SERIES_NAME \"Blk002\\Ele\\PhaSp1\\El1043-1\\VktData\\WavD0.0\""),
            lines.end());
  EXPECT_VTF_VALID(std::filesystem::path(File()));
  Dialog({1}, {"Sp1"}, {0.0f}, "Angular Frequency", "New");
  ASSERT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  lines = ReadLines(File());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '*'; }), 3)
      << "*VTF-1.00, *INTERNALSTRING and one curve block";
  EXPECT_TRUE(std::filesystem::exists(File() + ".bak"));
}

TEST_F(StfCommand, AFileThatCannotBeOpenedIsNotWritten) {
  Dialog({1}, {"Sp1"}, {0.0f});
  int xs = 0;
  XSPTXT("VtfNam", "no-such-folder/KorvelStf", xs);
  ASSERT_EQ(Call("Dis+Str+Vkb+Acc"), 0);
  EXPECT_EQ(Call("Dis+Str+Vkb+Sel+Acc"), 1);
  EXPECT_NE(Flat().find("could not be opened."), std::string::npos) << Issued();
}

// The kept numbers give what the scan gives, messages included.
TEST_F(StfCommand, TheKeptElementNumbersAnswerAsTheScan) {
  for (int number : {kElement, 2000, 5, 0}) {
    std::array<int, 8> kept{}, scanned{};
    envfattest::IssuedMessages().clear();
    KVELCH(number, kept[0], kept[1], kept[2], kept[3], kept[4], kept[5], kept[6], kept[7]);
    const std::string keptSaid = Issued();
    envfattest::IssuedMessages().clear();
    KvElchScan(number, scanned[0], scanned[1], scanned[2], scanned[3], scanned[4], scanned[5], scanned[6], scanned[7]);
    EXPECT_EQ(kept, scanned) << number;
    EXPECT_EQ(keptSaid, Issued()) << number;
  }
  std::array<int, 8> e{};
  KVELCH(kElement, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
  EXPECT_EQ(e[7], 0);
  EXPECT_EQ(e[1], 1);
  EXPECT_EQ(e[2], 28);
  EXPECT_EQ(e[6], 8);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

struct Curve {
  std::string legend;
  std::vector<float> x, y;
};

// The curves of the drawing module's graph store, in order.
std::vector<Curve> StoredCurves() {
  std::vector<Curve> curves;
  for (int32_t icur = 1;; ++icur) {
    int32_t cur = icur, s = 0;
    SKWSCU(cur, s);
    if (s != 0) break;
    Curve c;
    Chars<60> legend;
    SKOLEG("GET", legend.span());
    c.legend = legend.str();
    int32_t idx = 0, idy = 0;
    SKOARR("GET", "X", idx);
    SKOARR("GET", "Y", idy);
    for (const auto& [id, out] : {std::pair{idx, &c.x}, std::pair{idy, &c.y}}) {
      int32_t n = SKWLDV(id);
      out->resize(static_cast<std::size_t>(n));
      SKWGDA(id, 1, n, *out, s);
    }
    curves.push_back(c);
  }
  return curves;
}

// The command drawing into the program's own graph through the display
// command, as the DISPLAY pull-down calls it; the screen is the dummy
// device, plots go to PostScript files in the test's folder.
class StfGraph : public StfCommand {
 protected:
  void SetUp() override {
    StfCommand::SetUp();
    drawing::ResetDrawingState();
    ResetModelDisplayState();
    // Both commands registered once, the display first, so that the chain
    // of registrations does not meet the last test's.
    KvEngine().registerCallbacks = nullptr;
    KvInstallModelDisplay();
    KvInstallStressTransfer();
    ResetCallByNameState();
    KvEngine().registerCallbacks();
    GrInstallDrivers();
    int32_t st = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 18, st);
    ASSERT_EQ(st, 0);
    HBCHIC("DISP DEVICE ", 1);
    HBCHIC("DISP DESTINA", 1);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHIC("PLOT COLOUR ", 1);
    HBCHTC("FIL PLO PRFX", "./");
    HBCHTC("FIL PLO NAME", "STF");
  }
  void TearDown() override {
    drawing::ResetDrawingState();
    ResetModelDisplayState();
    KvEngine().registerCallbacks = nullptr;
    StfCommand::TearDown();
  }
  static int Display(std::string_view action) {
    int status = -9;
    KVDISP(action, status);
    return status;
  }
};

// Two points, two components and both directions: eight curves against the
// circular frequency, in the order component, direction, point, each equal
// to the file's stresses, named by component, element, point and
// direction; no viewer file. PLOT draws the same graph on the plot device,
// which Ghostscript renders, and gives the screen back.
TEST_F(StfGraph, TheCurvesGoToTheProgramsGraphAndPlotDrawsThemAgain) {
  Dialog({2, 3}, {"SxxRe", "SxxIm"}, {0.0f, 90.0f}, "Angular frequency");
  int xs = 0;
  XSPALT("DisId", "Korvel", xs);
  ASSERT_EQ(Display("Dis+Str+Vkb+Acc"), 0) << Issued();
  ASSERT_EQ(Display("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  EXPECT_FALSE(std::filesystem::exists(File()));
  const std::vector<Curve> curves = StoredCurves();
  ASSERT_EQ(curves.size(), 8u) << Issued();
  std::size_t c = 0;
  for (const char* comp : {"SxxRe", "SxxIm"})
    for (int d = 0; d < 2; ++d)
      for (int p : {2, 3}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(curves[c].legend,
                  std::string(comp) + " El 1043 Pnt" + std::to_string(p) + (d == 0 ? " WDir 0.0" : " WDir 90.0"));
        EXPECT_EQ(curves[c].x, kOmega);
        ASSERT_EQ(curves[c].y.size(), 3u);
        for (int f = 0; f < 3; ++f) {
          const std::array<float, 12> v = PointStress(p, f, d);
          EXPECT_FLOAT_EQ(curves[c].y[static_cast<std::size_t>(f)], comp[3] == 'R' ? v[0] : v[1]);
        }
        ++c;
      }
  Chars<20> origin;
  HBGETC("DISPLAY ORIGIN", origin.span());
  EXPECT_EQ(origin.str(), "KORVEL");

  ASSERT_EQ(Display("Plo+Acc"), 0) << Issued();
  int32_t destination = 0;
  HBGEIC("DISP DESTINA", destination);
  EXPECT_EQ(destination, 1);
  EXPECT_EQ(StoredCurves().size(), 8u);
  int32_t st = 0;
  SKEXIT(st);
  std::string ps;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
    if (e.path().filename().string().rfind("STF", 0) == 0) ps = e.path().string();
  ASSERT_FALSE(ps.empty()) << "a plot file";
  const std::string text = ReadAll(ps);
  EXPECT_EQ(text.rfind("%!PS", 0), 0u);
  EXPECT_NE(text.find("%%Trailer"), std::string::npos);
  if (kGhostscript.empty()) GTEST_SKIP() << "no Ghostscript";
  const std::string ppm = (std::filesystem::current_path() / "stf.ppm").string();
  const std::string line = "\"" + std::string(kGhostscript) + "\" -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r40 " +
                           "-sOutputFile=\"" + ppm + "\" \"" + ps + "\"";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::string image = ReadAll(ppm);
  std::size_t at = 0;
  for (int fields = 0; fields < 4 && at < image.size(); ++fields) {
    while (at < image.size() && std::isspace(static_cast<unsigned char>(image[at]))) ++at;
    while (at < image.size() && !std::isspace(static_cast<unsigned char>(image[at]))) ++at;
  }
  ++at;
  int coloured = 0;
  for (; at + 2 < image.size(); at += 3) {
    const int r = static_cast<unsigned char>(image[at]), g = static_cast<unsigned char>(image[at + 1]),
              b = static_cast<unsigned char>(image[at + 2]);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++coloured;
  }
  // The curves are drawn in colour, the frame and texts in black.
  EXPECT_GT(coloured, 20);
}

// More curves than a graph holds: the first 49 are drawn and the rest are
// said to be left out; the viewer file is chosen again with "Pelvor", and
// an answer that is neither keeps the last destination.
TEST_F(StfGraph, AGraphHoldsFortyNineCurvesAndTheDestinationIsKept) {
  std::vector<float> dirs = {0.0f, 90.0f};
  for (int k = 1; k <= 23; ++k) dirs.push_back(static_cast<float>(k));
  Dialog({2, 3}, {"SxxRe"}, dirs, "Period");
  int xs = 0;
  XSPALT("DisId", "Korvel", xs);
  ASSERT_EQ(Display("Dis+Str+Vkb+Acc"), 0) << Issued();
  ASSERT_EQ(Display("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  EXPECT_EQ(StoredCurves().size(), 49u);
  EXPECT_NE(Flat().find("the graph shows the first 49 of 50 transfer functions"), std::string::npos) << Issued();
  // Periods: 10000.0 for 0 rad/s, then 4 pi and 2 pi.
  EXPECT_FLOAT_EQ(StoredCurves()[0].x[0], 10000.0f);
  // No answer: still the graph.
  Dialog({2}, {"SxxRe"}, {0.0f}, "Period");
  ASSERT_EQ(Display("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  EXPECT_EQ(StoredCurves().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(File()));
  Dialog({2}, {"SxxRe"}, {0.0f}, "Period");
  XSPALT("DisId", "Pelvor", xs);
  ASSERT_EQ(Display("Dis+Str+Vkb+Sel+Acc"), 0) << Issued();
  EXPECT_TRUE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace korvel
