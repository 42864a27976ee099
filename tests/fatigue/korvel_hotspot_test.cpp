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
#include "tests/session/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"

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

void PutInt(std::string_view field, int iarec, int32_t value) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  QBFI1(JPUT, tab, iarec, fld, value);
}
void PutXyz(std::string_view field, int iarec, std::array<double, 3> xyz) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  int n = 3;
  QBFDA1(JPUT, tab, iarec, fld, xyz, 3, n);
}

// A hot spot on the plate of the panel (z = 0, 14 mm thick): the hot spot H
// at X, its read-out points 7 mm and 21 mm further along x, each in the
// element (the plate's elements 5001, 5002, ... are 0.2 m long in x) that
// holds it.
struct Spot {
  const char* name;
  const char* status;
  double x, y;
};
void AddHotSpots(const std::string& model, const std::vector<Spot>& spots) {
  InModel(model, [&] {
    int hot = 0;
    FieldOf("HOT.NME", hot);
    for (const Spot& s : spots) {
      int r = JNOADR, st = 0;
      QBRECN(hot, r, st);
      ASSERT_EQ(st, 0);
      PutText("HOT.NME", r, s.name, 12);
      PutText("HOT.STA", r, s.status, 12);
      PutText("HOT.REF", r, "CURRENT-SUPERELEMENT", 72);
      PutInt("HOT.TRN", r, 0);
      const std::array<double, 3> xs{s.x, s.x + 0.007, s.x + 0.021};
      const std::array<const char*, 3> el{"HOT.ELH", "HOT.ELI", "HOT.ELJ"}, co{"HOT.COH", "HOT.COI", "HOT.COJ"},
          su{"HOT.SUH", "HOT.SUI", "HOT.SUJ"}, nd{"HOT.NDH", "HOT.NDI", "HOT.NDJ"};
      for (std::size_t p = 0; p < 3; ++p) {
        const int i = static_cast<int>(xs[p] / 0.2), j = static_cast<int>(s.y / 0.24);
        PutText(el[p], r, std::to_string(5001 + 20 * j + i), 12);
        PutXyz(co[p], r, {xs[p], s.y, 0.0});
        PutInt(su[p], r, 0);
        PutInt(nd[p], r, -1);
      }
    }
  });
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
  struct Use {
    std::string element;
    int hot = 0, point = 0;
    float usage = 0;
  };
  std::vector<Use> uses;
  InModel(model, [&] {
    int tab = 0;
    const int ele = FieldOf("USE.MEM", tab), hot = FieldOf("USE.HOT", tab), pos = FieldOf("USE.POS", tab),
              fac = FieldOf("USE.REA", tab);
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Use u;
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, tab, iarec, ele, name.span(), n);
      const std::string_view stored = PaddedTrim(name.view());
      u.element = std::string(stored.substr(std::min(stored.find_first_not_of(' '), stored.size())));
      int32_t h = 0, p = 0;
      QBFI1(JGET, tab, iarec, hot, h);
      QBFI1(JGET, tab, iarec, pos, p);
      QBFR1(JGET, tab, iarec, fac, u.usage);
      u.hot = h;
      u.point = p;
      uses.push_back(u);
    }
  });
  ASSERT_EQ(uses.size(), 6u);
  const std::array<int, 6> points{2, 3, 1, 2, 3, 1};
  const std::array<const char*, 6> elements{"5001", "5001", "5001", "5041", "5042", "5041"};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(uses[k].point, points[k]) << k;
    EXPECT_EQ(uses[k].element, elements[k]) << k;
    EXPECT_GT(uses[k].usage, 0.0f) << k;
    EXPECT_EQ(uses[k].hot, uses[k < 3 ? 0 : 3].hot) << k;
  }
  EXPECT_NE(uses[0].hot, uses[3].hot);
  // The hot spot lies beyond its t/2 point, away from the 3t/2 point: its
  // extrapolated stress, and so its usage, is beyond the t/2 point's too.
  for (std::size_t k : {0u, 3u}) {
    const float t2 = uses[k].usage, t32 = uses[k + 1].usage, h = uses[k + 2].usage;
    EXPECT_GE((h - t2) * (t2 - t32), 0.0f) << k << ": " << t2 << " " << t32 << " " << h;
    EXPECT_NE(h, t2) << k;
  }
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
