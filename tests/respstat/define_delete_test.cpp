// The DEFINE and DELETE callbacks, the Froude-number list and the module's
// version routine, driven through the interface's data buffer.
#include <array>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/callbyname/callbyname.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

class DefineDeleteTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    // Emptied last, so that a test starts with no items but those it puts itself; several tests
    // rely on an absent item making a call fail.
    XSRSET();
  }
  void TearDown() override {
    XSRSET();  // the next tests find the data buffer empty
    RsTest::TearDown();
  }

  // Asks for up to 20 entries from position 1 and cuts the vector to the count returned, so
  // comparing it with a literal list checks the stored length as well as the values.
  static std::vector<float> Reals(const settings::RealArraySetting& key) {
    std::vector<float> v(20);
    int n = 0, ierr = 0;
    key.get(20, 1, n, v, ierr);
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  static std::vector<int32_t> Ints(const settings::IntArraySetting& key) {
    std::vector<int32_t> v(20);
    int n = 0, ierr = 0;
    key.get(20, 1, n, v, ierr);
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  // An item that is undefined or absent gives an empty vector, as the count is used only when the
  // status is 0.
  static std::vector<float> ItemReals(std::string_view ident) {
    std::vector<float> v(20);
    int32_t n = 0;
    int st = 0;
    XSGRVC(ident, v, 20, n, st);
    v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
    return v;
  }
  static std::vector<int32_t> ItemInts(std::string_view ident) {
    std::vector<int32_t> v(20);
    int32_t n = 0;
    int st = 0;
    XSGIVC(ident, v, 20, n, st);
    v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
    return v;
  }
  static void PutReals(std::string_view ident, std::vector<float> v) {
    int32_t nput = 0;
    int st = 0;
    XSPRVC(ident, v, static_cast<int32_t>(v.size()), nput, st);
    ASSERT_EQ(st, 0);
  }
  // The names travel as one string of 72-character fields laid end to end, so two names make 144
  // characters and the second starts at offset 72. The field width passed to XSPTVC must match the
  // one used to build the string.
  static void PutNames(std::string_view ident, const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += std::string(Chars<72>(n).view());
    int32_t nput = 0;
    int st = 0;
    XSPTVC(ident, all, static_cast<int32_t>(names.size()), nput, st, 72);
    ASSERT_EQ(st, 0);
  }
  static std::string Alt(std::string_view ident) {
    Chars<40> t;
    int st = 0;
    XSGALT(ident, t, st);
    return st == 0 ? t.str() : "<none>";
  }
  // The application state the last call asked the interface to set or clear.
  static std::string State(std::string_view key) {
    Chars<80> name;
    int st = 0;
    XSGTV1(key, 1, name, st);
    return st == 0 ? name.str() : "<none>";
  }
  // A missing item reads as -999, a value that no test here puts, so a failed read cannot pass for
  // an expected number.
  static float Real(std::string_view ident) {
    float v = -999.0f;
    int st = 0;
    XSGREA(ident, v, st);
    return st == 0 ? v : -999.0f;
  }
  // The status starts at -9, so a callback that leaves it unset matches neither the 0 nor the 1
  // that the tests expect.
  static int Call(void (*cb)(std::string_view, int&), std::string_view action) {
    int st = -9;
    cb(action, st);
    return st;
  }

  // Stores the variable's header first, then one curve of three frequencies for every pair of
  // direction and Froude number. Three directions and two Froude numbers therefore give six data
  // rows. The real parts 1, 2, 3 at 0.2, 0.4, 0.6 let a later read tell which point it got.
  static void Transfer(std::string_view name, std::initializer_list<float> dirs, std::initializer_list<float> froudes) {
    Chars<16> type("RIGID-MOTION");
    Chars<216> text("Motion");
    int32_t cpx = 1;
    float dep = 0.0f;
    int st = -9;
    ACCTRC("PUT", name, type, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    std::vector<float> frq{0.2f, 0.4f, 0.6f}, re{1, 2, 3}, im{0, 0, 1};
    for (float d : dirs) {
      for (float f : froudes) {
        int n = 3;
        PUTTRD(name, d, f, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
      }
    }
  }
  // The field name serves only to find its table; the count is of the table's records, whatever
  // field is named.
  static int Records(std::string_view field) {
    int tab = 0, fld = 0, kind = 0, ierr = 0, n = 0;
    QBGTID(Chars<16>(field).view(), tab, fld, kind, ierr);
    QBNREC(tab, n);
    return n;
  }
  // The record number starts at -1 and only a positive one counts as found, so a failed lookup
  // reads as absent. The key is compared as an eight-character name, which is why numbered names
  // are written with their inner blanks.
  static bool HasName(std::string_view field, std::string_view name) {
    int tab = 0, fld = 0, kind = 0, ierr = 0, pos = 0, rec = -1;
    QBGTID(Chars<16>(field).view(), tab, fld, kind, ierr);
    QBKCH1(tab, fld, Chars<8>(name).view(), pos, rec);
    return rec > 0;
  }
};

// ---- DEFINE -------------------------------------------------------------------

TEST_F(DefineDeleteTest, ReturnPeriodsAndProbabilityLevelsAreFiveEntriesEndedByZeros) {
  PutReals("Period", {1.0f, 20.0f, 100.0f});
  EXPECT_EQ(Call(KCDEFF, "Def+ReP+Acc"), 0);
  EXPECT_EQ(Reals(settings::kReturnPeriod), (std::vector<float>{1.0f, 20.0f, 100.0f, 0.0f, 0.0f}));
  int st = 0;
  // Undefining the item first means that the three periods read below must have come from the
  // settings and not from the earlier put.
  XSPUND("Period", st);
  EXPECT_EQ(Call(KCDEFF, "Def+ReP+Upd"), 0);
  EXPECT_EQ(ItemReals("Period"), (std::vector<float>{1.0f, 20.0f, 100.0f}));

  // A zero among the levels ends the list the next update shows.
  int32_t nput = 0;
  // The zero in the middle is stored as given, with the entries after it, and the key's remaining
  // places are zero. Only the update stops at the first zero, so 4 alone is shown although 6, 7
  // and 8 are still in the key.
  std::vector<int32_t> levels{4, 0, 6, 7, 8};
  XSPIVC("Prob", levels, 5, nput, st);
  EXPECT_EQ(Call(KCDEFF, "Def+LTP+Acc"), 0);
  EXPECT_EQ(Ints(settings::kLtProbability), (std::vector<int32_t>{4, 0, 6, 7, 8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Call(KCDEFF, "Def+LTP+Upd"), 0);
  EXPECT_EQ(ItemInts("Prob"), (std::vector<int32_t>{4}));

  // Six periods: the first five are stored, the user is told, STATUS 0.
  PutReals("Period", {1, 2, 3, 4, 5, 6});
  // Too many entries is a warning to the user and not a failure: the sixth period is dropped and
  // the call still returns 0.
  EXPECT_EQ(Call(KCDEFF, "Def+ReP+Acc"), 0);
  EXPECT_EQ(Reals(settings::kReturnPeriod), (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Issued("The user may only define 5 return periods which", 2));

  // No levels at all: the item is shown undefined.
  XSPIVC("Prob", std::vector<int32_t>{0, 0, 0, 0, 0}, 5, nput, st);
  EXPECT_EQ(Call(KCDEFF, "Def+LTP+Acc"), 0);
  EXPECT_EQ(Call(KCDEFF, "Def+LTP+Upd"), 0);
  EXPECT_TRUE(ItemInts("Prob").empty());
}

TEST_F(DefineDeleteTest, EachDataSetKeepsItsOwnFrequencyRange) {
  AddBody(3, "HULL");
  // The key holds ten entries, one to a data set, and directory 3 uses the third, index 2. The
  // copy taken here is what the other nine are checked against.
  const std::vector<float> before = Reals(settings::kLowerFreq);
  ASSERT_EQ(before.size(), 10u);
  Select(3);
  int st = 0;
  XSPREA("Low", 0.25f, st);
  XSPREA("Upp", 2.5f, st);
  EXPECT_EQ(Call(KCDEFF, "Def+Frq+Acc"), 0);
  EXPECT_EQ(CurrentDirectory(), 3);
  std::vector<float> lower = Reals(settings::kLowerFreq), upper = Reals(settings::kUpperFreq);
  EXPECT_FLOAT_EQ(lower[2], 0.25f);
  EXPECT_FLOAT_EQ(upper[2], 2.5f);
  // Putting the old value back in the one entry that was meant to change lets a single comparison
  // cover the whole list.
  lower[2] = before[2];
  EXPECT_EQ(lower, before);  // the other data sets' entries are untouched
  // The same action code now shows another value, because the entry shown follows the current
  // directory.
  Select(1);
  EXPECT_EQ(Call(KCDEFF, "Def+Frq+Upd"), 0);
  EXPECT_FLOAT_EQ(Real("Low"), before[0]);
  Select(3);
  EXPECT_EQ(Call(KCDEFF, "Def+Frq+Upd"), 0);
  EXPECT_FLOAT_EQ(Real("Low"), 0.25f);
  EXPECT_FLOAT_EQ(Real("Upp"), 2.5f);
}

TEST_F(DefineDeleteTest, ConstantsAndStructureOrientationGoToTheirKeysAndBack) {
  int st = 0;
  const std::array<std::pair<const char*, float>, 6> items{
      {{"Grav", 9.80665f}, {"Dens", 1000.0f}, {"HsTol", 0.02f}, {"TzTol", 0.03f}, {"FrTol", 0.004f}, {"StrOri", 45}}};
  for (const auto& [ident, value] : items) XSPREA(ident, value, st);
  EXPECT_EQ(Call(KCDEFF, "Def+Con+Acc"), 0);
  EXPECT_EQ(Call(KCDEFF, "Def+SOr+Acc"), 0);
  float g = 0, tz = 0, ori = 0;
  HBGERC("GRAVITY", g);
  HBGERC("TOLERANCE TZ", tz);
  HBGERC("STRUCT ORIENT", ori);
  EXPECT_FLOAT_EQ(g, 9.80665f);
  EXPECT_FLOAT_EQ(tz, 0.03f);
  EXPECT_FLOAT_EQ(ori, 45.0f);
  // The items are overwritten with -1, which is none of the expected values, so the update has to
  // restore every one of them.
  for (const auto& [ident, value] : items) XSPREA(ident, -1.0f, st);
  EXPECT_EQ(Call(KCDEFF, "Def+Con+Upd"), 0);
  EXPECT_EQ(Call(KCDEFF, "Def+SOr+Upd"), 0);
  for (const auto& [ident, value] : items) EXPECT_FLOAT_EQ(Real(ident), value) << ident;

  // The logical item's -1 reaches the integer key unchanged; it is not turned into 1.
  XSPLOG("SpRed", -1, st);
  EXPECT_EQ(Call(KCDEFF, "Def+SpR+Acc"), 0);
  EXPECT_EQ(Ints(settings::kSpeedReduct), (std::vector<int32_t>{-1}));
  XSRSET();
  EXPECT_EQ(Call(KCDEFF, "Def+SpR+Upd"), 0);  // shows nothing, needs no item
}

TEST_F(DefineDeleteTest, PresentationStoresPositionsAndSetsTheBodyState) {
  int st = 0;
  // The dialog's texts are stored as positions counted from 1 in each item's list of alternatives,
  // so "Wave Length" becomes 3. "Real" is accepted for the longer "Real Imaginary": it is stored
  // as 3, and the update shows the full text.
  const std::array<std::pair<const char*, const char*>, 7> alts{{{"SimBod", "All"},
                                                                 {"AbsAxi", "Wave Length"},
                                                                 {"OrdVal", "Real"},
                                                                 {"OrdUni", "Degrees"},
                                                                 {"SOFixed", "Sum"},
                                                                 {"SOSumX", "Second Direction"},
                                                                 {"SODifX", "Difference"}}};
  for (const auto& [ident, text] : alts) XSPALT(ident, text, st);
  XSPREA("ConLow", -2.0f, st);
  XSPREA("ConHigh", 3.0f, st);
  XSPREA("ConStep", 0.5f, st);
  EXPECT_EQ(Call(KCDEFF, "Def+Pre+Acc"), 0);
  const std::array<std::pair<const char*, int32_t>, 7> stored{{{"BODY ON PLOT", 2},
                                                               {"ABSCISSA AXIS", 3},
                                                               {"ORDINATE VALUES", 3},
                                                               {"ORDINATE UNITS", 2},
                                                               {"SECOND ORDER FIXED", 4},
                                                               {"SECOND ORDER SUMX", 2},
                                                               {"SECOND ORDER DIFX", 3}}};
  for (const auto& [key, value] : stored) {
    int32_t v = 0;
    HBGEIC(key, v);
    EXPECT_EQ(v, value) << key;
  }
  // "All" bodies sets one application state and clears the other; "Single", further down, swaps
  // the two. Both have to be asked for, or the two states could be set together.
  EXPECT_EQ(State("SetAppState"), "MBody");
  EXPECT_EQ(State("ClrAppState"), "SBody");
  for (const auto& [ident, text] : alts) XSPALT(ident, "x", st);
  EXPECT_EQ(Call(KCDEFF, "Def+Pre+Upd"), 0);
  EXPECT_EQ(Alt("AbsAxi"), "Wave Length");
  EXPECT_EQ(Alt("OrdVal"), "Real Imaginary");
  EXPECT_EQ(Alt("SOFixed"), "Sum");
  EXPECT_FLOAT_EQ(Real("ConStep"), 0.5f);

  XSPALT("SimBod", "Single", st);
  EXPECT_EQ(Call(KCDEFF, "Def+Pre+Acc"), 0);
  EXPECT_EQ(State("SetAppState"), "SBody");
  EXPECT_EQ(State("ClrAppState"), "MBody");

  // A dialog without "OrdUni" stops there: the items after it are neither
  // stored nor shown.
  XSRSET();
  for (const auto& [ident, text] : alts) {
    if (std::string_view(ident) != "OrdUni") XSPALT(ident, "First Direction", st);
  }
  // These three replace the filler text with alternatives their own items accept, so that the call
  // gets as far as the missing "OrdUni" before it fails. "SOFixed" then holds another text than
  // before, yet its key keeps the 4 stored earlier for "Sum".
  XSPALT("SimBod", "All", st);
  XSPALT("AbsAxi", "Period", st);
  XSPALT("OrdVal", "Amplitude", st);
  EXPECT_EQ(Call(KCDEFF, "Def+Pre+Acc"), 1);
  int32_t fixed = 0;
  HBGEIC("SECOND ORDER FIXED", fixed);
  EXPECT_EQ(fixed, 4);
  // An alternative outside the table is refused.
  XSRSET();
  XSPALT("SimBod", "Several", st);
  EXPECT_EQ(Call(KCDEFF, "Def+Pre+Acc"), 1);
}

TEST_F(DefineDeleteTest, CodesOutsideTheTableAreIllegal) {
  // In turn: an unknown object, an unknown action, a missing action, the other callback's verb,
  // and a word too many.
  for (const char* code : {"Def+Xyz+Acc", "Def+Con+Fil", "Def+Con", "Del+Con+Acc", "Def+Con+Acc+X"}) {
    // Without this the message from the previous code would satisfy the check for the next one.
    IssuedMessages().clear();
    EXPECT_EQ(Call(KCDEFF, code), 1) << code;
    EXPECT_TRUE(Issued("Callback to S/R KCDEFF is illegal. Action code:", 2)) << code;
  }
  // An item that the dialog lacks makes the call fail.
  EXPECT_EQ(Call(KCDEFF, "Def+Con+Upd"), 1);
}

// ---- DELETE -----------------------------------------------------------------

TEST_F(DefineDeleteTest, DeletingAResponseVariableRemovesAllItsDataRows) {
  Transfer("RAO1", {0.0f, 90.0f, 180.0f}, {0.0f, 0.1f});
  Transfer("RAO2", {0.0f}, {0.0f});
  // RAO1 has 3 x 2 = 6 rows and RAO2 has one, 7 in all; deleting RAO1 must leave exactly one.
  ASSERT_EQ(Records("TRD.FRQ"), 7);
  // A name that is not stored is reported and passed over. It does not stop the deletion of the
  // others, and the call still returns 0.
  PutNames("Name", {"RAO1", "GONE"});
  EXPECT_EQ(Call(KCDELF, "Del+RVa+Acc"), 0);
  EXPECT_EQ(Records("TRD.FRQ"), 1);
  EXPECT_FALSE(HasName("TRC.NAM", "RAO1"));
  EXPECT_TRUE(HasName("TRC.NAM", "RAO2"));
  EXPECT_TRUE(Issued("Deleted Response Variable: RAO1", 0));
  EXPECT_TRUE(Issued("Cannot delete Response Variable: GONE", 0));
  int st = 0;
  float re = 0, im = 0;
  // RAO2 is read back by value, since a row count alone would not show that the surviving row
  // still belongs to its header. At 0.4, the second frequency, the real part is 2.
  GETTRS("RAO2", 0.0f, 0.0f, 0.4f, re, im, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(re, 2.0f);
}

TEST_F(DefineDeleteTest, TheFirstCodeWordNamesTheKind) {
  // The same name is stored both as a response variable and as a long-term response, so that a
  // deletion of the wrong kind would show.
  Transfer("RAO1", {0.0f}, {0.0f});
  Chars<16> type("RESPONSE");
  Chars<216> text;
  int st = 0;
  ACCLTC("PUT", "RAO1", type, text, 72, st);
  ASSERT_EQ(st, 0);
  PutNames("Name", {"RAO1"});
  // "LTR+RVa" holds "RVa" too, but it names long-term responses.
  EXPECT_EQ(Call(KCDELF, "Del+LTR+RVa+Acc"), 0);
  EXPECT_FALSE(HasName("LTC.NAM", "RAO1"));
  EXPECT_TRUE(HasName("TRC.NAM", "RAO1"));
  EXPECT_TRUE(Issued("Deleted L-T-R Response Variable: RAO1"));

  IssuedMessages().clear();
  // An unknown kind with a legal action only issues a message and returns 0, whereas the
  // incomplete list code after it is illegal and returns 1.
  EXPECT_EQ(Call(KCDELF, "Del+Xyz+Acc"), 0);
  EXPECT_TRUE(Issued("The delete action: Del+Xyz+Acc is not implemented.", 1));
  EXPECT_EQ(Call(KCDELF, "Del+RVa+Lst"), 1);
  EXPECT_TRUE(Issued("Callback to S/R KCDELF is illegal. Action code:", 2));
  // Nothing chosen: the dialog stays for a new try.
  XSRSET();
  // The item is present but undefined, so the failure comes from an empty selection and not from a
  // dialog that lacks the item.
  XSPUND("Name", st);
  IssuedMessages().clear();
  EXPECT_EQ(Call(KCDELF, "Del+RVa+Acc"), 1);
  EXPECT_TRUE(Issued("No Response Variable has been selected", 2));
}

TEST_F(DefineDeleteTest, AnEmptiedListIsShownOnceWithoutTheWarning) {
  AddBody(3, "HULL");
  int st = 0;
  const std::array<float, 3> xyz{1, 2, 3};
  CRESPP(1, "P1", "Bow", xyz, st);
  ASSERT_EQ(st, 0);
  Select(3);  // the points live in directory 1 whatever data set is current
  PutNames("Name", {"P1"});
  EXPECT_EQ(Call(KCDELF, "Del+SPP+Acc"), 0);
  EXPECT_EQ(CurrentDirectory(), 3);
  // HasName looks in the current directory, so the test moves to the points' directory for the
  // check and then back, to call the list action from another data set again.
  Select(1);
  EXPECT_FALSE(HasName("SPP.NAM", "P1"));
  Select(3);
  IssuedMessages().clear();
  // The deletion above emptied the list, and the first listing after it returns 0 without the
  // warning. That allowance is used up by this call: the second, identical one warns and returns
  // 1. A listing added between the deletion and this line would break the test.
  EXPECT_EQ(Call(KCDELF, "Del+SPP+Lst+Fil"), 0);
  EXPECT_FALSE(Issued("exist, thus none can be deleted."));
  EXPECT_EQ(Call(KCDELF, "Del+SPP+Lst+Fil"), 1);
  EXPECT_TRUE(Issued("No Specific Point exist, thus none can be deleted.", 1));
  EXPECT_EQ(CurrentDirectory(), 3);
}

TEST_F(DefineDeleteTest, NumberedObjectsAreListedAndChosenByNumber) {
  Chars<16> type("RES-SPC-AUTO");
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  // The number sits right-aligned in the last four of the eight characters, so 3 and 12 both have
  // to be recovered from blank-padded text.
  for (const char* name : {"INRS   3", "INRS  12"}) {
    int npar = 9, st = 0;
    ZUAFUN("PUT", name, type, text, scl, npar, par, st);
    ASSERT_EQ(st, 0);
  }
  int st = 0;
  // The dialog has a "Numb" item and no "Name" item, which makes the list come back as the
  // integers 3 and 12 instead of names.
  XSPUND("Numb", st);
  EXPECT_EQ(Call(KCDELF, "Del+RSp+Fil"), 0);
  EXPECT_EQ(ItemInts("Numb"), (std::vector<int32_t>{3, 12}));
  int32_t nput = 0;
  // The chosen number has to be turned back into the stored name: 12 removes "INRS  12" and must
  // leave "INRS   3".
  XSPIVC("Numb", std::vector<int32_t>{12}, 1, nput, st);
  EXPECT_EQ(Call(KCDELF, "Del+RSp+Acc"), 0);
  EXPECT_TRUE(Issued("Deleted Response Spectrum:       12", 0));
  EXPECT_TRUE(HasName("FUN.NAM", "INRS   3"));
  EXPECT_FALSE(HasName("FUN.NAM", "INRS  12"));
  // Response variables have no numbers.
  EXPECT_EQ(Call(KCDELF, "Del+RVa+Acc"), 1);
  EXPECT_TRUE(Issued("PROGRAMMING ERROR: KCDELF does not know which", 2));
}

TEST_F(DefineDeleteTest, RsdelfRefusesAnUnknownType) {
  int st = 0;
  // The two statuses differ: -1 is for a type that is refused, while 1, below, is for a type that
  // is accepted but whose object is not stored.
  RSDELF("RAO1", "MATRIX", st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("RSDELF called with illegal type: MATRIX", 2));
  RSDELF("RAO1", "RES-VAR-EXTRA", st);  // a RES-VAR type by its first seven characters
  EXPECT_EQ(st, 1);
}

// ---- Froude-number list and version -------------------------------------

TEST_F(DefineDeleteTest, TheFroudeListHoldsEachDistinctNumberOnceAscending) {
  // A variable at Froude number 0 adds nothing to the list.
  Transfer("STILL", {0.0f}, {0.0f});
  EXPECT_EQ(Call(KCLSTF, "Froude+Fil"), 0);
  EXPECT_TRUE(ItemReals("FroudeList").empty());
  Transfer("RAO1", {0.0f}, {0.2f, 0.1f});
  // 0.2002 is close enough to 0.2 to count as the same number, so the list keeps two entries.
  // RAO1's numbers are stored in descending order, so the ascending result also needs a sort.
  Transfer("RAO2", {0.0f}, {0.2002f});
  EXPECT_EQ(Call(KCLSTF, "Froude+Fil"), 0);
  EXPECT_EQ(ItemReals("FroudeList"), (std::vector<float>{0.1f, 0.2f}));
  // More than ten distinct numbers are all listed.
  for (int i = 12; i >= 1; --i) Transfer("F" + std::to_string(i), {0.0f}, {0.05f * static_cast<float>(i) + 0.3f});
  EXPECT_EQ(Call(KCLSTF, "Froude+Fil"), 0);
  const std::vector<float> got = ItemReals("FroudeList");
  ASSERT_EQ(got.size(), 14u);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1], got[i]);
  EXPECT_EQ(Call(KCLSTF, "Froude+Upd"), 1);
  EXPECT_TRUE(Issued("Callback to S/R KCLSTF is illegal. Action code:", 2));
}

TEST_F(DefineDeleteTest, TheModuleAnswersVersionQueriesByName) {
  // The registered names are shared by the whole process. Clearing them first proves that the
  // answers below come from this registration, and clearing them at the end keeps the entries from
  // later tests.
  ResetCallByNameState();
  KvRegisterResponseStatisticsCallbacks();
  EXPECT_EQ(RtnGetVersionText("VERSION_5", "PROGRAM"), "KELMARIN");
  EXPECT_EQ(RtnGetVersionText("VERSION_5", "VERSION"), "6.2-05");
  EXPECT_EQ(RtnGetVersionText("VERSION_5", "D"), "12-APR-2011");
  EXPECT_EQ(RtnGetVersionText("VERSION_5", "S"), "Postprocessor for General Response Statistics");
  for (const char* name : {"KCDEFF", "KCDELF", "KCLSTF"}) EXPECT_NE(RtnFindEntry(name), nullptr) << name;
  ResetCallByNameState();
}

}  // namespace
}  // namespace korvel::rstest
