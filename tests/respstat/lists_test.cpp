// The module's name lists and body pairs.
#include <array>
#include <string>
#include <vector>

#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/startup.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

// Checks the name lists and body pairs by calling the list routines directly on a new model that
// each test starts with. The helpers pack names into one blank-filled character buffer of
// fixed-width slots, as the routines expect, and unpack the count they return into trimmed
// strings. Order matters in every comparison, because the expected lists are compared element by
// element.
class ListTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
  }
  static std::vector<std::string> Names(std::string_view field, std::string_view type, int maxn = 20, int len = 8) {
    std::string buf(static_cast<std::size_t>(maxn * len), ' ');
    int n = -1;
    LSTRVA(field, type, maxn, n, buf, len);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(buf).substr(i * len, len)));
    return out;
  }
  // The count goes in as the number of names given and comes back as the number kept. The buffer
  // has only maxn slots, so the input must not hold more names than that.
  static std::vector<std::string> Filter(std::vector<std::string> in, int maxn, int& nover) {
    const int len = 12;
    std::string buf(static_cast<std::size_t>(maxn * len), ' ');
    for (std::size_t i = 0; i < in.size(); ++i) PadInto(std::span<char>(buf).subspan(i * len, len), in[i]);
    int n = static_cast<int>(in.size());
    FLTBOD(maxn, buf, len, n, nover);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(buf).substr(i * len, len)));
    return out;
  }
};

void Transfer(std::string_view name, std::string_view type) {
  Chars<16> t(type);
  Chars<216> text;
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
}

TEST_F(ListTest, TransferFunctionsComeGroupedByTypeWithNumbersInTheirOrder) {
  Transfer("DRIFT2", "DRIFT-FORCE");
  Transfer("RAO1", "RIGID-MOTION");
  Transfer("SEC10", "SECTIONAL-FORCE");
  Transfer("SEC2", "SECTIONAL-FORCE");
  Transfer("ELEV1", "SEA-SURFACE-ELEV");
  Transfer("EXC1", "EXCITATION-FORCE");
  EXPECT_EQ(Names("TRC.NAM", ""), (std::vector<std::string>{"RAO1", "EXC1", "DRIFT2", "ELEV1", "SEC2", "SEC10"}));
  // Only the list without a type puts 2 before 10. With a type given, SEC10 stays ahead of SEC2,
  // which is both their order of creation and their character order.
  EXPECT_EQ(Names("TRC.NAM", "BASIC"), (std::vector<std::string>{"RAO1", "EXC1", "SEC10", "SEC2"}));
  EXPECT_EQ(Names("TRC.NAM", "SECTIONAL"), (std::vector<std::string>{"SEC10", "SEC2"}));
  // A list that fills up keeps the names that fit.
  EXPECT_EQ(Names("TRC.NAM", "", 3), (std::vector<std::string>{"RAO1", "EXC1", "DRIFT2"}));
}

TEST_F(ListTest, BodyListsLoseCommonAndGainEveryOrderedPairInAModelOfSeveralBodies) {
  int nover = -1;
  EXPECT_EQ(Filter({"COMMON", "A", "B"}, 20, nover), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(nover, 0);
  HBCHIC("MULTIPLE BODY", 1);
  EXPECT_EQ(Filter({"A", "COMMON", "B", "C"}, 20, nover),
            (std::vector<std::string>{"A", "B", "C", "A-B", "A-C", "B-A", "B-C", "C-A", "C-B"}));
  EXPECT_EQ(nover, 0);
  EXPECT_EQ(Filter({"COMMON", "A", "B", "C"}, 5, nover), (std::vector<std::string>{"A", "B", "C", "A-B", "A-C"}));
  // Three bodies make 3 * 2 = 6 ordered pairs, so 9 names in all; 5 fit and 4 are counted as left
  // over. COMMON is not among them.
  EXPECT_EQ(nover, 4);
}

TEST_F(ListTest, PairEntriesResolveOnlyToWholeBodyNamesOnBothSides) {
  AddBody(3, "A");
  AddBody(4, "AB");
  AddBody(5, "B");
  struct Case {
    const char* text;
    int status;
    const char* key;
    const char* body1;
    const char* body2;
  };
  // The key holds the bodies' positions in the list, not their directory numbers: A, AB and B are
  // 1, 2 and 3, so A-B gives 1 and 3. A single body gives its own name as key.
  for (const Case& c : {Case{"A-B", 0, " 1. 3", "A", "B"}, Case{"AB-A", 0, " 2. 1", "AB", "A"},
                        Case{"A-AB", 0, " 1. 2", "A", "AB"}, Case{"B", 0, "B", "B", ""}, Case{"AB", 0, "AB", "AB", ""},
                        Case{"A-", -1, "", "", ""}, Case{"C-A", -1, "", "", ""}, Case{"COMMON", -1, "", "", ""}}) {
    // The # marks show that a refused entry blanks all three outputs.
    Chars<16> key("#"), b1("#"), b2("#");
    int st = -9;
    LSTBOD(c.text, key, b1, b2, st);
    EXPECT_EQ(st, c.status) << c.text;
    EXPECT_EQ(key.trimmed(), c.key) << c.text;
    EXPECT_EQ(b1.trimmed(), c.body1) << c.text;
    EXPECT_EQ(b2.trimmed(), c.body2) << c.text;
  }
  EXPECT_EQ(CurrentDirectory(), 1);
}

}  // namespace
}  // namespace korvel::rstest
