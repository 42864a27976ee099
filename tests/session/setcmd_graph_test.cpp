/*
 * Drives the graph dialogs of the SET command: axes, line options, pie and histogram. Each test
 * puts items into the interface, sends an "Acc" action and checks the stored keys; several then
 * send "Upd" and check that the stored values come back into the items. XSRSET between runs clears
 * the items but not the store, so what one accept stored is what the next update shows. Items are
 * put before an update too, since absent ones are skipped.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/session/setcmd_fixture.h"

namespace korvel::settest {
namespace {

// Reads all 20 entries of a per-line setting, so a test can compare the whole array and notice a
// change to a neighbouring line. Entries that are not delivered stay -999.
std::array<int32_t, 20> Array(std::string_view key) {
  std::array<int32_t, 20> values{};
  values.fill(-999);
  int n = 0, ierr = 0;
  HBGEIA(key, 20, 1, n, values, ierr);
  EXPECT_EQ(n, 20) << key;
  return values;
}

// Both limits are kept twice, as double and as real, and must agree. The store starts at 0 and 1
// while the items offer 2.5 and 7: "Free" leaves 0 and 1, "Fixed" or its short form "Fix" stores
// the items. These numbers are exact in a float, so plain equality holds.
TEST_F(SetTest, AxisLimitsAreStoredOnlyWhenFixed) {
  const struct {
    char axis;
    const char* limits;
    double min, max;
  } cases[] = {{'X', "Free", 0.0, 1.0}, {'X', "Fixed", 2.5, 7.0}, {'Y', "Fix", 2.5, 7.0}, {'Z', "Free", 0.0, 1.0}};
  for (const auto& c : cases) {
    const std::string a(1, c.axis);
    // For axis X this gives "GRA X MIN" and "GRA X MAX" below, and the action becomes
    // "Set+Gra+Xax+Acc".
    const std::string key = "GRA " + a + " ";
    HBCHDC(key + "MIN", 0.0);
    HBCHRC(key + "MIN", 0.0f);
    HBCHDC(key + "MAX", 1.0);
    HBCHRC(key + "MAX", 1.0f);
    XSRSET();
    Alt("Limit", c.limits);
    Dbl(a + "min", 2.5);
    Dbl(a + "max", 7.0);
    ASSERT_EQ(Run("Set+Gra+" + a + "ax+Acc"), 0) << c.axis << c.limits;
    EXPECT_EQ(DKey(key + "MIN"), c.min) << c.axis << c.limits;
    EXPECT_EQ(RKey(key + "MIN"), static_cast<float>(c.min)) << c.axis << c.limits;
    EXPECT_EQ(DKey(key + "MAX"), c.max) << c.axis << c.limits;
    EXPECT_EQ(RKey(key + "MAX"), static_cast<float>(c.max)) << c.axis << c.limits;
  }
}

// One key, "GRA X TITLE", holds both an integer, the title type, and a text, the title itself.
// With "Default" the type becomes 1 and "Old title" stays although the item offers another; with
// "Specified" the type is 2 and the item's text is stored.
TEST_F(SetTest, AxisTitleAndFormat) {
  const struct {
    const char* titleType;
    const char* format;
    int32_t type;
    const char* stored;
    int32_t code;
  } cases[] = {{"Default", "Exponential", 1, "Old title", 3},
               {"Specified", "General", 2, "Stress range", 0},
               {"Spec", "Int", 2, "Stress range", 1}};
  for (const auto& c : cases) {
    HBCHTC("GRA X TITLE", "Old title");
    XSRSET();
    Alt("TitTyp", c.titleType);
    Txt("Title", "Stress range");
    Alt("Format", c.format);
    Alt("Spac", "Logarithmic");
    ASSERT_EQ(Run("Set+Gra+Xax+Acc"), 0) << c.titleType;
    EXPECT_EQ(IKey("GRA X TITLE"), c.type) << c.titleType;
    EXPECT_EQ(TKey("GRA X TITLE"), c.stored) << c.titleType;
    EXPECT_EQ(IKey("GRA X DEC-FO"), c.code) << c.format;
    EXPECT_EQ(IKey("GRA X LOGLIN"), 2);
  }
  // Shown back: the stored values in the items.
  HBCHDC("GRA X MAX", 4.5);
  // The last row left type 2, format code 1 and the title in the store; only the maximum and the
  // fixed limits are added for the update.
  HBCHIC("GRA X FIX/FR", 1);
  XSRSET();
  for (std::string_view ident : {"Limit", "Spac", "TitTyp", "Format"}) Alt(ident, "x");
  Dbl("Xmax", 0);
  Txt("Title", "");
  ASSERT_EQ(Run("Set+Gra+Xax+Upd"), 0);
  EXPECT_EQ(GetAlt("Limit"), "Fixed");
  EXPECT_EQ(GetAlt("Spac"), "Logarithmic");
  EXPECT_EQ(GetAlt("TitTyp"), "Specified");
  EXPECT_EQ(GetAlt("Format"), "Integer");
  EXPECT_EQ(GetTxt("Title"), "Stress range");
  double xmax = 0;
  int s = 0;
  XSGDBL("Xmax", xmax, s);
  EXPECT_EQ(xmax, 4.5);
}

TEST_F(SetTest, LineAndMarkerTypesGoToTheirLineNumber) {
  const struct {
    int32_t markerLine;
    const char* marker;
    int32_t markerCode;
    int32_t line;
    const char* lineType;
    int32_t lineCode;
  } cases[] = {{4, "Star", 8, 20, "Dash Dot", 5},
               {7, "Default", -1, 1, "Blank", 0},
               {9, "Diamond", 6, 2, "Default", -1},
               {3, "Plus", 3, 5, "End", 2}};
  for (const auto& c : cases) {
    const std::array<int32_t, 20> markersBefore = Array("GRA LIN M-TY");
    const std::array<int32_t, 20> linesBefore = Array("GRA LIN L-TY");
    XSRSET();
    Log("Marker", true);
    Dbl("MSiz", 1.5);
    Int("LLiNo", c.line);
    Alt("LType", c.lineType);
    Int("MLiNo", c.markerLine);
    Alt("MType", c.marker);
    ASSERT_EQ(Run("Set+Gra+LOp+Acc"), 0) << c.marker;
    std::array<int32_t, 20> markers = markersBefore, lines = linesBefore;
    markers[static_cast<std::size_t>(c.markerLine - 1)] = c.markerCode;
    lines[static_cast<std::size_t>(c.line - 1)] = c.lineCode;
    EXPECT_EQ(Array("GRA LIN M-TY"), markers) << c.marker;
    EXPECT_EQ(Array("GRA LIN L-TY"), lines) << c.lineType;
    EXPECT_EQ(IKey("GRA LIN MARK"), 1);
    EXPECT_EQ(DKey("GRA LIN M-SI"), 1.5);
    EXPECT_EQ(RKey("GRA LIN M-SI"), 1.5f);
  }
  // Shown: the choice made last in this run.
  XSRSET();
  Int("LLiNo", 0);
  Alt("LType", "x");
  Int("MLiNo", 0);
  Alt("MType", "x");
  ASSERT_EQ(Run("Set+Gra+LOp+Upd"), 0);
  // Both items were put as 0, so 5 and 3 come from the last row of the table. The short form "End"
  // is shown back in full.
  EXPECT_EQ(GetInt("LLiNo"), 5);
  EXPECT_EQ(GetAlt("LType"), "End Point");
  EXPECT_EQ(GetInt("MLiNo"), 3);
  EXPECT_EQ(GetAlt("MType"), "Plus");
}

TEST_F(SetTest, LineOptionsRefuseBadLineNumbersAndTypes) {
  const struct {
    int32_t line;
    const char* type;
  } cases[] = {{0, "Solid"}, {21, "Solid"}, {3, "Dash"}, {3, "Wavy"}};
  const std::array<int32_t, 20> before = Array("GRA LIN L-TY");
  for (const auto& c : cases) {
    XSRSET();
    Int("LLiNo", c.line);
    Alt("LType", c.type);
    EXPECT_EQ(Run("Set+Gra+LOp+Acc"), 1) << c.line << " " << c.type;
    EXPECT_EQ(Array("GRA LIN L-TY"), before) << c.line << " " << c.type;
  }
}

// The fill codes start at -1: "Hollow" is -1, "Solid" 0 and "Hatched" 1. The segment name is
// stored only when "Expl" asks for it.
TEST_F(SetTest, PieAndHistogramFilling) {
  XSRSET();
  Alt("Fill", "Hollow");
  Alt("Expl", "Segment Name");
  Txt("SegNam", "Wave");
  ASSERT_EQ(Run("Set+Gra+Pie+Acc"), 0);
  EXPECT_EQ(IKey("GRA PIE FILL"), -1);
  EXPECT_EQ(IKey("GRA PIE EXPL"), 2);
  EXPECT_EQ(TKey("GRA PIE SEGM"), "Wave");
  // With "Off" the segment name stays; label items are served when present.
  XSRSET();
  Alt("Fill", "Hatched");
  Alt("Expl", "Off");
  Txt("SegNam", "Swell");
  Alt("LabPos", "Inside");
  ASSERT_EQ(Run("Set+Gra+Pie+Acc"), 0);
  EXPECT_EQ(IKey("GRA PIE FILL"), 1);
  EXPECT_EQ(TKey("GRA PIE SEGM"), "Wave");
  EXPECT_EQ(IKey("GRA PIE LAB POS"), 3);

  HBCHIC("GRA PIE FILL", -1);
  XSRSET();
  Alt("Fill", "x");
  ASSERT_EQ(Run("Set+Gra+Pie+Upd"), 0);
  EXPECT_EQ(GetAlt("Fill"), "Hollow");

  XSRSET();
  Int("Col", 12);
  Alt("Fill", "Solid");
  ASSERT_EQ(Run("Set+Gra+His+Acc"), 0);
  EXPECT_EQ(IKey("GRA HIS COLU"), 12);
  EXPECT_EQ(IKey("GRA HIS FILL"), 0);
  XSRSET();
  Int("Col", 0);
  ASSERT_EQ(Run("Set+Gra+His+Upd"), 0);
  EXPECT_EQ(GetInt("Col"), 12);
}

}  // namespace
}  // namespace korvel::settest
