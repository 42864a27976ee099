// RUN FATIGUE-CHECK of hot spots through the real program on the bundled
// example: two active hot spots and an inactive one, written into the model
// by this test (the hot-spot creation command is not part of this program
// yet), are checked point by point and the highest usage factors name them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "qb/src/directory.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "foundation/text/padded.h"
#include "tests/fatigue/flat_text.h"
#include "tests/session/example_hotspots.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"
#include "modeldir/records.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

std::string SetupCommands() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
         "ASSIGN WAVE-STATISTICS 90 YTX-WW\n";
}

struct Use {
  std::string element;
  int hot = 0, point = 0, surface = 0;
  float usage = 0;
};
// The USE records of the model in table order.
std::vector<Use> Uses(const std::string& model) {
  std::vector<Use> uses;
  InModel(model, [&] {
    int tab = 0;
    const int ele = FieldOf("USE.MEM", tab), hot = FieldOf("USE.HOT", tab), pos = FieldOf("USE.POS", tab),
              fac = FieldOf("USE.REA", tab), srf = FieldOf("USE.SRF", tab);
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Use u;
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, tab, iarec, ele, name.span(), n);
      const std::string_view stored = PaddedTrim(name.view());
      u.element = std::string(stored.substr(std::min(stored.find_first_not_of(' '), stored.size())));
      int32_t h = 0, p = 0, f = 0;
      QBFI1(JGET, tab, iarec, hot, h);
      QBFI1(JGET, tab, iarec, pos, p);
      QBFI1(JGET, tab, iarec, srf, f);
      QBFR1(JGET, tab, iarec, fac, u.usage);
      u.hot = h;
      u.point = p;
      u.surface = f;
      uses.push_back(u);
    }
  });
  return uses;
}

class KorvelHotSpotRun : public KorvelRun {};

TEST_F(KorvelHotSpotRun, ActiveHotSpotsAreCheckedPointByPointAndNamedAmongTheHighestUsage) {
  const std::string folder = Folder("hot");
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::string model = In(folder, "EXA.MOD");
  // HS2 spans two elements (H and I in 5041, J in 5042).
  AddHotSpots(model, {{"HS1", "ACTIVE", 0.05, 0.12}, {"HSX", "INACTIVE", 0.45, 0.12}, {"HS2", "ACTIVE", 0.185, 0.60}});
  // Every checked point counts as failed, so the table of the highest
  // usage factors lists them all.
  InModel(model, [] { HBCHRC("DAMAGE FAILURE CRITERION", 1.0e-6f); });

  const KorvelResult r =
      Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'H1' 'Hot spots' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string flat = fatiguetest::Flat(r.out);
  EXPECT_NE(flat.find("The number of hotspots to be checked is.........: 2"), std::string::npos) << r.out;
  EXPECT_NE(flat.find("Run H1 completed."), std::string::npos) << r.out;
  const std::size_t table = flat.find("Hotspot Point Usage Conclusion");
  ASSERT_NE(table, std::string::npos) << r.out;
  const std::string rest = flat.substr(table, flat.find("To print the results", table) - table);
  EXPECT_NE(rest.find("HS1"), std::string::npos) << rest;
  EXPECT_NE(rest.find("HS2"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("HSX"), std::string::npos) << rest;

  // Six USE records: t/2, 3t/2 and the hot spot of HS1, then of HS2, each
  // with a usage factor; the hot spot's own lies beyond its read-out
  // points' when they rise towards it.
  const std::vector<Use> uses = Uses(model);
  ASSERT_EQ(uses.size(), 6u);
  const std::array<int, 6> points{2, 3, 1, 2, 3, 1};
  const std::array<const char*, 6> elements{"5001", "5001", "5001", "5041", "5042", "5041"};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(uses[k].point, points[k]) << k;
    EXPECT_EQ(uses[k].element, elements[k]) << k;
    EXPECT_GT(uses[k].usage, 0.0f) << k;
    EXPECT_EQ(uses[k].hot, uses[k < 3 ? 0 : 3].hot) << k;
    EXPECT_EQ(uses[k].surface, 2) << k;  // the surface code of a four-node shell
  }
  EXPECT_NE(uses[0].hot, uses[3].hot);

  // The stored transfer functions of HS1's three points (FS2.SPM, one value
  // per frequency and direction): the hot spot's is the amplitude of the
  // complex vector extrapolated with factor 1.5 (21 mm over 14 mm) from t/2
  // (a) and 3t/2 (b). That is never below 1.5 |a| - 0.5 |b|, and, as the
  // example's stresses along the plate are in phase, equal to it.
  std::array<std::vector<float>, 3> spm;
  InModel(model, [&] {
    int tab = 0;
    const int nam = FieldOf("RUN.NAM", tab);
    int pos = 0, run = JNOADR;
    QBKCH1(tab, nam, "      H1", pos, run);
    ASSERT_GT(run, 0);
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    QBDIRO(11, 4, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    int ftab = 0;
    const int idt = FieldOf("FS2.IDT", ftab), sp = FieldOf("FS2.SPM", ftab);
    for (int k = 1; k <= 3; ++k) {
      const std::array<int32_t, 3> key{run, uses[0].hot, k};
      int at = 0, rec = JNOADR;
      QBKIA1(ftab, idt, JNONE, key, 3, at, rec);
      ASSERT_GT(rec, 0) << k;
      std::vector<float>& v = spm[static_cast<std::size_t>(k - 1)];
      v.assign(2000, 0.0f);
      int n = 0;
      QBFRA1(JGET, ftab, rec, sp, v, 2000, n);
      v.resize(static_cast<std::size_t>(std::max(n, 0)));
    }
    QBDIRC(11, 4, ierr);
    int d2 = 2, st = 0;
    RSSELD(d2, st);
  });
  ASSERT_FALSE(spm[0].empty());
  ASSERT_EQ(spm[0].size(), spm[1].size());
  ASSERT_EQ(spm[0].size(), spm[2].size());
  for (std::size_t i = 0; i < spm[0].size(); ++i) {
    const float h = spm[0][i], a = spm[1][i], b = spm[2][i];
    const float linear = 1.5f * a - 0.5f * b;
    EXPECT_GE(h, linear - 1e-3f * std::max(a, 1.0f)) << i;
    EXPECT_NEAR(h, linear, 0.01f * std::max(a, 1.0f)) << i;
  }
  EXPECT_NE(spm[0], spm[1]);
  // The hot spot lies beyond its t/2 point, away from the 3t/2 point: its
  // extrapolated stress, and so its usage, is beyond the t/2 point's too.
  for (std::size_t k : {0u, 3u}) {
    const float t2 = uses[k].usage, t32 = uses[k + 1].usage, h = uses[k + 2].usage;
    EXPECT_GE((h - t2) * (t2 - t32), 0.0f) << k << ": " << t2 << " " << t32 << " " << h;
    EXPECT_NE(h, t2) << k;
  }
}

// A hot spot whose point names an element that is not in the model is
// reported and skipped; a hot spot whose read-out point lies on an element
// type the check does not handle gets no USE record for that point and is
// not extrapolated from what an earlier hot spot left; the others are
// checked as usual.
TEST_F(KorvelHotSpotRun, HotSpotsWithoutBothReadOutPointsAreReportedAndSkipped) {
  const std::string folder = Folder("skips");
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::string model = In(folder, "EXA.MOD");
  AddHotSpots(model, {{"HS1", "ACTIVE", 0.05, 0.12},
                      {"HSM", "ACTIVE", 0.45, 0.12},
                      {"HST", "ACTIVE", 0.185, 0.60},
                      {"HSN", "ACTIVE", 0.05, 0.80}});
  InModel(model, [] {
    int tab = 0;
    // HSM's 3t/2 point names an element the model does not have.
    const int nme = FieldOf("HOT.NME", tab);
    int pos = 0, hsm = JNOADR;
    QBKCH1(tab, nme, "HSM         ", pos, hsm);
    ASSERT_GT(hsm, 0);
    PutText("HOT.ELJ", hsm, "9999", 12);
    // HST's 3t/2 point lies in element 5042, made of a type no check handles.
    const int nam = FieldOf("MEM.NAM", tab);
    int mem = JNOADR;
    QBKCH1(tab, nam, "    5042", pos, mem);
    ASSERT_GT(mem, 0);
    int ttab = 0;
    const int typ = FieldOf("MEM.TYP", ttab);
    int32_t t = 199;
    QBFI1(JPUT, ttab, mem, typ, t);
    // HSN lies in element 5061, given more result points than a point's
    // per-position blocks hold.
    int big = JNOADR;
    QBKCH1(tab, nam, "    5061", pos, big);
    ASSERT_GT(big, 0);
    int ntab = 0;
    const int nsp = FieldOf("MEM.NSP", ntab);
    int32_t eleven = 11;
    QBFI1(JPUT, ntab, big, nsp, eleven);
  });
  const KorvelResult r =
      Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'H2' 'Skips' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string flat = fatiguetest::Flat(r.out);
  EXPECT_NE(flat.find("Hot spot HSM is not checked: the element 9999 of its point at 3t/2 is not in the model."),
            std::string::npos)
      << r.out;
  EXPECT_NE(flat.find("Hot spot HST is not checked: its read-out points at t/2 and 3t/2 were not both computed."),
            std::string::npos)
      << r.out;
  for (int k : {2, 3, 1}) {
    EXPECT_NE(flat.find("Hot spot HSN point " + std::to_string(k) +
                        " is not checked: its element 5061 has 11 positions, at most 10 can be checked."),
              std::string::npos)
        << r.out;
  }
  EXPECT_NE(flat.find("Run H2 completed."), std::string::npos) << r.out;
  // HS1 whole; HSM its t/2 point only; HST its t/2 point only; HSN none.
  const std::vector<Use> uses = Uses(model);
  std::vector<std::pair<std::string, int>> got;
  for (const Use& u : uses) got.emplace_back(u.element, u.point);
  EXPECT_EQ(
      got, (std::vector<std::pair<std::string, int>>{{"5001", 2}, {"5001", 3}, {"5001", 1}, {"5003", 2}, {"5041", 2}}));
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
