// The three record layouts of the results table over the check-point
// kinds, priorities, Weibull print choices and formats: slots, fields per
// line, number of lines and record widths.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/messages/hooks.h"
#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/state/reset.h"
#include "foundation/text/chars.h"
#include "reports/layouts.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

using print::FieldName;
using print::TableAt;

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    int st = 0;
    PTINIT(0, st);
    int device = 0;
    PTDDEV("SCREEN", 6, 1, device, st);
    PTSDEV("SCREEN", device, st);
  }
  void TearDown() override { ResetAllState(); }

  // Defines the record with LAYOUT (1 landscape, 2 portrait, 3 wide) and
  // returns the table number; the record must be accepted.
  int Define(int layout, std::string_view kind, std::string_view prior, int weibull, std::string_view format,
             SlotDescription& slots, int category = 2) {
    FatigueState().areas.I(runint::kWeibullPrint) = weibull;
    int tab = 0, st = 0;
    bool exists = false;
    PTBEGN();
    PTBTAB("FATIGUE ", 3, tab, exists, st);
    Chars<7> fmt(format);
    if (layout == 3) KVPRFU(tab, category, prior, fmt.span(), kind, kMaxSlots, 1.0f, slots);
    else if (layout == 2) KVPRSU(tab, category, prior, fmt.view(), kind, kMaxSlots, 1.0f, slots);
    else KVPRWS(tab, category, prior, fmt.view(), kind, kMaxSlots, 1.0f, slots);
    if (layout == 3) {
      EXPECT_EQ(fmt, "FULL");
    }
    PTEREC(tab, st);
    EXPECT_EQ(st, 0) << "record refused";
    return tab;
  }
};

struct Case {
  std::string_view kind, prior;
  int weibull;
  std::string_view format;
  int fields, lrecwl;              // wide-and-long
  int ptLines, ptSlots;            // portrait
  int lsLines, lsPerLine, lrecls;  // landscape
};

// Expected values worked out by hand from the column tables of the three
// layouts.
constexpr Case kCases[] = {
    {"STRS-PNT", "MWL", 0, "FULL", 17, 176, 3, 9, 2, 5, 114},
    {"STRS-PNT", "MWL", 1, "FULL", 20, 212, 4, 12, 2, 6, 125},
    {"STRS-PNT", "MWL", 2, "FULL", 17, 176, 3, 9, 2, 6, 125},
    {"STRS-PNT", "WSS", 0, "FULL", 23, 226, 4, 12, 2, 6, 124},
    {"STRS-PNT", "WSS", 1, "FULL", 26, 262, 5, 15, 3, 6, 124},
    {"STRS-PNT", "WSS", 2, "FULL", 23, 226, 4, 12, 3, 6, 124},
    {"STRS-PNT", "MWL", 0, "SUMMARY", 17, 176, 1, 3, 1, 5, 114},
    {"STRS-PNT", "WSS", 1, "SUMMARY", 26, 262, 1, 3, 1, 6, 124},
    {"CORN-PNT", "MWL", 0, "FULL", 18, 185, 3, 9, 2, 5, 114},
    {"CORN-PNT", "MWL", 1, "FULL", 21, 221, 4, 12, 2, 6, 125},
    {"CORN-PNT", "WSS", 0, "FULL", 24, 235, 4, 12, 2, 6, 124},
    {"CORN-PNT", "WSS", 1, "SUMMARY", 27, 271, 1, 3, 1, 6, 124},
    {"HOTSPOTS", "MWL", 0, "FULL", 20, 206, 4, 12, 2, 7, 125},
    {"HOTSPOTS", "MWL", 1, "FULL", 23, 242, 5, 15, 2, 7, 125},
    {"HOTSPOTS", "WSS", 0, "FULL", 26, 256, 5, 15, 2, 7, 124},
    {"HOTSPOTS", "WSS", 1, "FULL", 29, 292, 6, 18, 3, 7, 124},
    {"HOTSPOTS", "MWL", 2, "SUMMARY", 20, 206, 1, 3, 1, 7, 125},
};

TEST_F(LayoutTest, SlotsFieldsLinesAndWidths) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.prior) + " weibull " + std::to_string(c.weibull) + " " +
                 std::string(c.format));
    const bool hot = c.kind == "HOTSPOTS";
    {
      SlotDescription s;
      const int tab = Define(3, c.kind, c.prior, c.weibull, c.format, s);
      EXPECT_EQ(s.nslot, c.fields);
      EXPECT_EQ(s.nslpl, c.fields);
      EXPECT_EQ(TableAt(tab).lines, 1);
      EXPECT_EQ(TableAt(tab).nfields[0], c.fields);
      EXPECT_EQ(ReportRecordWidths().LRECWL, c.lrecwl);
      for (int k = 1; k <= kMaxSlots; ++k) EXPECT_EQ(s.kind[static_cast<std::size_t>(k)], 'C');
      int st = 0;
      PTDTAB("FATIGUE ", st);
    }
    {
      SlotDescription s;
      const int tab = Define(2, c.kind, c.prior, c.weibull, c.format, s);
      EXPECT_EQ(s.nslpl, 3);
      EXPECT_EQ(s.nslot, c.ptSlots);
      EXPECT_EQ(TableAt(tab).lines, c.ptLines);
      // Five fixed columns and three slots on every line.
      for (int l = 0; l < c.ptLines; ++l) EXPECT_EQ(TableAt(tab).nfields[static_cast<std::size_t>(l)], 8);
      EXPECT_EQ(ReportRecordWidths().LRECPT, hot ? 79 : 78);
      EXPECT_EQ(s.field[static_cast<std::size_t>(s.nslot)][0], c.ptLines);
      int st = 0;
      PTDTAB("FATIGUE ", st);
    }
    {
      SlotDescription s;
      const int tab = Define(1, c.kind, c.prior, c.weibull, c.format, s);
      const int fixed = (hot ? 5 : 6) + (c.prior == "WSS" ? 1 : 0);
      EXPECT_EQ(s.nslpl, c.lsPerLine);
      EXPECT_EQ(s.nslot, c.lsLines * c.lsPerLine);
      EXPECT_EQ(TableAt(tab).lines, c.lsLines);
      for (int l = 0; l < c.lsLines; ++l)
        EXPECT_EQ(TableAt(tab).nfields[static_cast<std::size_t>(l)], fixed + c.lsPerLine);
      EXPECT_EQ(ReportRecordWidths().LRECLS, c.lrecls);
      for (int k = 1; k <= s.nslot; ++k)
        EXPECT_EQ(s.field[static_cast<std::size_t>(k)][1], fixed + s.place[static_cast<std::size_t>(k)][1]);
      int st = 0;
      PTDTAB("FATIGUE ", st);
    }
  }
}

// The slot kinds follow the quantities: reals in exponent form for the
// lives, cycles and coordinates, texts for curves and K-factors; the
// portrait layout keeps the kinds of the whole list under "SUMMARY".
TEST_F(LayoutTest, SlotKinds) {
  SlotDescription s;
  Define(2, "STRS-PNT", "MWL", 1, "SUMMARY", s);
  EXPECT_EQ(std::string(s.kind.begin() + 1, s.kind.begin() + 13), "EECEEECCCEEE");
  int st = 0;
  PTDTAB("FATIGUE ", st);
  Define(1, "STRS-PNT", "MWL", 1, "FULL", s);
  EXPECT_EQ(std::string(s.kind.begin() + 1, s.kind.begin() + 13), "EEEEEECCCCEE");
  PTDTAB("FATIGUE ", st);
  // Weibull option 2: the stress-range, scale and shape slots are empty.
  Define(1, "STRS-PNT", "MWL", 2, "FULL", s);
  EXPECT_EQ(std::string(s.kind.begin() + 1, s.kind.begin() + 13), "EEEEECCCCCCC");
}

// The element record of the portrait layout shows "atNode" and "atSide"
// under "ChkPnt" for a corner point of a shell, blank fillers otherwise.
TEST_F(LayoutTest, PortraitCheckPointColumn) {
  SlotDescription s;
  int tab = Define(2, "CORN-PNT", "MWL", 0, "FULL", s, 2);
  auto name = [&](int line, int seq) {
    return std::string(
        FieldName(TableAt(tab).fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)]));
  };
  EXPECT_EQ(name(1, 4), "ChkPnt");
  EXPECT_EQ(name(2, 4), "atNode");
  EXPECT_EQ(name(3, 4), "atSide");
  int st = 0;
  PTDTAB("FATIGUE ", st);
  tab = Define(2, "STRS-PNT", "MWL", 0, "FULL", s, 5);
  EXPECT_EQ(name(2, 4), "");
  EXPECT_EQ(name(3, 4), "");
}

}  // namespace
}  // namespace korvel
