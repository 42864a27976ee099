// The dialogs of the DEFINE callback that check what they store: the
// fatigue constants against the run and S-N curve tables, the time range
// against the saved series, the colour limits against each other and the
// redesign sections against the section table.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/define.h"
#include "frame/rundefs.h"
#include "tests/frame/frame_fixture.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

// Each test fills the XS item buffer with what a user would type, sends one action code to YCSDEF,
// then reads back the status, the stored settings and the issued messages. The buffer, the
// settings store, the saved time series and the run switches live outside the fixture, so a test
// sets them up before the call. XSRSET empties the buffer between cases; without it an item typed
// for one case would still be there for the next. Refusals are tested from both sides: what the
// message says and what the store holds afterwards.
void DefineKeyTable(const char* table, const char* key, std::vector<const char*> texts = {}) {
  int idtab = 0, idfld = 0, iktab = 0;
  QBTAB(idtab, table, JINIT, "test table");
  QBFLD(idfld, key, JCKEY, iktab, 1000, JNONE, 8, "name");
  for (const char* t : texts) {
    int f = 0, none = JNONE;
    QBFLD(f, t, JCVAF, none, JNONE, JNONE, 16, "text");
  }
}

class DefineChecksTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetYcsdefState();
    // The accessor hands out a reference to state that outlives the test. A series left by one
    // test would make the "No time series has been saved" check depend on test order, so it is
    // blanked here and again in TearDown.
    YxSavedTimeSeries() = YxTimeSeries{};
    YxSessionIndex() = 0;
    TwoDirectories();
    int idtab = 0;
    QBTAB(idtab, "RUN", JINIT, "runs");
    // Key fields pass a key table number of 0 and 1000 entries, other fields JNONE for both. A
    // length of 0 also becomes JNONE, as for the real RUN.STR and the integer RUN.KEY.
    auto fld = [](const char* name, int kind, int chars) {
      int f = 0;
      const bool key = kind == JCKEY;
      int iktab = key ? 0 : JNONE;
      QBFLD(f, name, kind, iktab, key ? 1000 : JNONE, JNONE, chars > 0 ? chars : JNONE, "field");
    };
    fld("RUN.NAM", JCKEY, 8);
    fld("RUN.TXT", JCVAF, 72);
    fld("RUN.COD", JCVAF, 16);
    fld("RUN.TYP", JCVAF, 16);
    fld("RUN.LSN", JCVAF, 16);
    fld("RUN.STR", JRVAR, 0);
    fld("RUN.KEY", JIVAR, 0);
    int ierr = 0;
    DEDCID(ierr);
    // The two settings start as "NONE" and 20.0, values the cases below move away from before they
    // judge an accept.
    HBDFTC("ACCUMULATE FATIGUE RUN", "NONE", "RESET", ierr);
    HBDFRC("FATIGUE LIFE", 20.0f, "RESET", ierr);
    XSRSET();
  }
  void TearDown() override {
    ResetYcsdefState();
    YxSavedTimeSeries() = YxTimeSeries{};
    FrameTest::TearDown();
  }
  static int Call(std::string_view action) {
    // No test expects -9, so a callback that leaves its status unset fails the comparison instead
    // of passing as 0.
    int status = -9;
    YCSDEF(action, status);
    return status;
  }
  // The name must come padded on the left to 8 characters, as in "   RFAT1". A failed ASSERT_GT
  // leaves just this helper; the calling test runs on and fails again at its own checks.
  static void AddRun(std::string_view name, std::string_view type) {
    Chars<8> nam(name), lsn("    LS01");
    Chars<72> txt("A run");
    Chars<16> cod("NORSOK"), typ(type);
    float str = 0.5f;
    int iarec = -9;
    YXPRUN("PUT", nam.span(), txt.span(), cod.span(), typ.span(), lsn.span(), str, iarec);
    ASSERT_GT(iarec, 0);
  }
  static std::string Text(std::string_view key) {
    Chars<80> v;
    HBGETC(key, v.span());
    return v.str();
  }
  static float Real(std::string_view key) {
    // The start value -999 shows up in the comparison if the get does not deliver a value.
    float v = -999.0f;
    HBGERC(key, v);
    return v;
  }
  static void Put(std::string_view item, std::string_view text) {
    // The put's status is dropped, so an item that was not taken shows up later as a wrong status
    // or stored value.
    int st = 0;
    XSPTXT(item, text, st);
  }
  static void PutReal(std::string_view item, float v) {
    int st = 0;
    XSPREA(item, v, st);
  }
  static void PutInt(std::string_view item, int32_t v) {
    int st = 0;
    XSPINT(item, v, st);
  }
  // TEXT within the issued lines, read as one text (the message module
  // wraps long lines at a blank).
  static bool Said(std::string_view text) {
    std::string all;
    // The blank added after each line lets a phrase broken by wrapping be found. The search covers
    // whatever has been issued since the last clear, which is why tests clear IssuedMessages()
    // before the call they judge.
    for (const std::string& l : AllLines()) all += l + " ";
    return all.find(text) != std::string::npos;
  }
};

TEST_F(DefineChecksTest, TheAccumulateRunMustBeAFatigueRun) {
  AddRun("  RYIELD", "YIELD");
  AddRun("   RFAT1", "FATIGUE");
  HBCHTC("ACCUMULATE FATIGUE RUN", "RFAT1");
  struct Case {
    const char* typed;
    int status;
    const char* stored;
    const char* said;  // nullptr: nothing about the run
  };
  // Typed names carry no padding, while the accepted one is stored right-aligned in 8 characters:
  // "RFAT1" becomes "   RFAT1". The word NONE is matched by letter case, so "none" is looked up as
  // a run name and refused. USERSPEC passes although no such run was added.
  const Case cases[] = {
      {"RYIELD", 1, "NONE", "total accumulated fatigue, is a YIELD"},
      {"NOSUCH", 1, "NONE", "total accumulated fatigue, does not"},
      {"RFAT1", 0, "   RFAT1", nullptr},
      {"", 0, "NONE", nullptr},
      {"none", 1, "NONE", "does not"},
      {"NONE", 0, "NONE", nullptr},
      {"USERSPEC", 0, "USERSPEC", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Putting RFAT1 back before each case proves that a stored "NONE" was written by this accept
    // and is not left from the case before.
    HBCHTC("ACCUMULATE FATIGUE RUN", "RFAT1");
    XSRSET();
    Put("FatAcc", c.typed);
    // 25 differs from the 20 of SetUp, so the later check can tell that the life was stored even
    // where the run is refused.
    PutReal("Fat", 25.0f);
    IssuedMessages().clear();
    EXPECT_EQ(Call("Def+Fat+Acc"), c.status);
    EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), c.stored);
    EXPECT_FLOAT_EQ(Real("FATIGUE LIFE"), 25.0f) << "the reals before the run are stored";
    if (c.said != nullptr) {
      EXPECT_TRUE(Said(c.said));
      EXPECT_TRUE(Said("reset to NONE"));
      EXPECT_EQ(IssuedMessages().back().severity, 1);
    } else {
      EXPECT_FALSE(Said("The Run Name:"));
    }
  }
  // A missing item counts as blank: "NONE", and the S-N curve "$NONE".
  XSRSET();
  EXPECT_EQ(Call("Def+Fat+Acc"), 0) << "the status of the last array write";
  EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), "NONE");
  EXPECT_EQ(Text("DEFAULT SN CURVE"), "$NONE");
}

TEST_F(DefineChecksTest, AnUnknownSnCurveStopsTheAccept) {
  HBCHTC("DEFAULT SN CURVE", "YTXC-I");
  Put("DSN", "NO-SUCH-CURVE");
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+Fat+Acc"), 1);
  EXPECT_TRUE(Said("SN curve NO-SUCH-CURVE does not exist."));
  // A refused curve leaves the old one in place, unlike a refused run name, which is replaced by
  // "NONE".
  EXPECT_EQ(Text("DEFAULT SN CURVE"), "YTXC-I");
}

TEST_F(DefineChecksTest, TheTimeRangeIsMovedOntoSavedInstants) {
  int ierr = 0;
  HBDFIC("TIME STEP INTERVAL", 1, "RESET", ierr);
  HBDFIC("FATIGUE TIME OPTION", 0, "RESET", ierr);
  struct Case {
    float trs, tre;
    int tsi;
    float start, end;
    int step;
    bool message;
  };
  // The series runs from 0 to 100 in steps of 1. 10.5 and 20.5 drop to 10 and 20 silently. A start
  // of -5 is raised to 0, and an end of 20 before the start of 30 becomes the series end 100.
  // Interval 50 is cut to the 10 steps that fit in 0 to 10, and interval 0 is raised to 1; these
  // corrections are announced.
  const Case cases[] = {
      {10.5f, 20.5f, 2, 10.0f, 20.0f, 2, false}, {-5.0f, 50.0f, 1, 0.0f, 50.0f, 1, true},
      {30.0f, 20.0f, 1, 30.0f, 100.0f, 1, true}, {0.0f, 10.0f, 50, 0.0f, 10.0f, 10, true},
      {0.0f, 10.0f, 0, 0.0f, 10.0f, 1, true},
  };
  // Without a saved series nothing is changed.
  XSRSET();
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+FET+Acc"), 1);
  EXPECT_TRUE(Said("No time series has been saved"));
  EXPECT_EQ(Call("TimRng+Fil"), 1);

  YxTimeSeries& t = YxSavedTimeSeries();
  t.present = true;
  // Entries 1 to 3 hold the start, end and step of the saved series; the accept leaves the chosen
  // range in entries 7 and 8, which are read below.
  t.at(1) = 0.0f;
  t.at(2) = 100.0f;
  t.at(3) = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trs);
    XSRSET();
    Put("FatExpTim", "Unit Year");
    PutReal("TRS", c.trs);
    PutReal("TRE", c.tre);
    PutInt("TSI", c.tsi);
    IssuedMessages().clear();
    EXPECT_EQ(Call("Def+FET+Acc"), 0);
    EXPECT_FLOAT_EQ(t.at(7), c.start);
    EXPECT_FLOAT_EQ(t.at(8), c.end);
    int32_t step = 0;
    HBGEIC("TIME STEP INTERVAL", step);
    EXPECT_EQ(step, c.step);
    // Comparing with the flag also checks silence: the first case must not produce the message.
    EXPECT_EQ(Said("Range values do not coincide with saved time instants. Time range changed to:"), c.message);
    if (c.message) {
      EXPECT_TRUE(Said("Time Step Interval = " + std::to_string(c.step)));
      char range[64];
      std::snprintf(range, sizeof range, "Time Range Start  = %.1f Time Range End    = %.1f", c.start, c.end);
      EXPECT_TRUE(Said(range)) << range;
    }
  }
  // The option was defined as 0, so the 2 comes from the accepted text "Unit Year".
  int32_t option = -1;
  HBGEIC("FATIGUE TIME OPTION", option);
  EXPECT_EQ(option, 2);
  // The update shows the range; the list its three values.
  XSRSET();
  EXPECT_EQ(Call("Def+FET+Upd"), 0);
  float trs = -1.0f;
  int st = 0;
  XSGREA("TRS", trs, st);
  // The 0 is the start of the last case's range; trs began at -1, so it must have been read from
  // the item.
  EXPECT_EQ(trs, 0.0f);
  EXPECT_EQ(Call("TimRng+Fil"), 0);
  std::vector<float> shown(3);
  int n = 0;
  XSGRVC("TimRng", shown, 3, n, st);
  // The list shows the full saved series 0, 100, 1, not the range 0 to 10 chosen by the last case.
  EXPECT_EQ(shown, (std::vector<float>{0.0f, 100.0f, 1.0f}));
}

TEST_F(DefineChecksTest, ColourLimitsMustDescendBeforeAnyIsStored) {
  const char* colourKeys[] = {"COLOR ONE", "COLOR TWO",   "COLOR THREE", "COLOR FOUR", "COLOR FIVE",
                              "COLOR SIX", "COLOR SEVEN", "COLOR EIGHT", "COLOR NINE"};
  const char* limitKeys[] = {"CCLIM ONE",  "CCLIM TWO", "CCLIM THREE", "CCLIM FOUR",
                             "CCLIM FIVE", "CCLIM SIX", "CCLIM SEVEN", "CCLIM EIGHT"};
  int ierr = 0;
  for (const char* k : colourKeys) HBDFTC(k, "BLUE", "RESET", ierr);
  // -1 is used by none of the typed limits, so a level that was written can be told from one left
  // alone.
  for (const char* k : limitKeys) HBDFRC(k, -1.0f, "RESET", ierr);
  // 100, 50, 60: refused at level 3, nothing of the levels stored.
  XSRSET();
  Put("FirLev", "RED");
  PutReal("FirLim1", 100.0f);
  Put("SecLev", "GREEN");
  PutReal("SecLim4", 50.0f);
  Put("ThrLev", "DARK-GREEN");
  PutReal("ThrLim12", 60.0f);
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 1);
  EXPECT_TRUE(Said("Limit values must be in descending order"));
  for (const char* k : limitKeys) EXPECT_EQ(Real(k), -1.0f) << k;
  EXPECT_EQ(Text("COLOR ONE"), "BLUE");

  // 100, 50, 50, 10, then colours the dialog does not know (letter case
  // differs, or blank): their levels repeat the limit before.
  XSRSET();
  Put("FirLev", "RED");
  PutReal("FirLim1", 100.0f);
  Put("SecLev", "GREEN");
  PutReal("SecLim4", 50.0f);
  Put("ThrLev", "DARK-GREEN");
  PutReal("ThrLim12", 50.0f);
  Put("FouLev", "CYAN");
  PutReal("FouLim5", 10.0f);
  // The colour decides which limit item is read: CYAN reads FouLim5, so the 999 in FouLim1 must be
  // ignored. Were it read, it would exceed the 50 above it and the accept would store nothing.
  PutReal("FouLim1", 999.0f);
  Put("FivLev", "Cyan");
  PutReal("FivLim5", 500.0f);
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 1) << "the last items are missing";
  // Two equal limits of 50 are allowed. "Cyan" is not recognised, so its 500 is not read and level
  // five repeats the 10 of level four, as do the levels after it.
  const float expected[] = {100.0f, 50.0f, 50.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Real(limitKeys[k]), expected[k]) << limitKeys[k];
  EXPECT_EQ(Text("COLOR FIVE"), "Cyan");
  // A level one of no known colour gets limit 0, not a stale value.
  XSRSET();
  Put("FirLev", "PINK");
  IssuedMessages().clear();
  Call("Def+Pre+CCP+Acc");
  // The accept before this one left 100 here, so 0 shows that the limit was overwritten.
  EXPECT_EQ(Real("CCLIM ONE"), 0.0f);
}

TEST_F(DefineChecksTest, RedesignSectionsAreCheckedAndKept) {
  // The sections lie in directory 1, so the lookup's flag is 1.
  SelectDirectory(1);
  DefineKeyTable("SEC", "SEC.NAM");
  int ierr = 0;
  DEDCID(ierr);
  // Section names are stored in upper case and right-aligned in 8 characters, while the dialog's
  // list below is typed in lower case and left-aligned. The accept has to bridge both differences
  // to find them.
  AddNamed("SEC.NAM", "    PIPE");
  AddNamed("SEC.NAM", "      IB");
  SelectDirectory(2);
  DEDCID(ierr);
  HBDFIC("MEMBER RED ANTSEC", 0, "RESET", ierr);

  XSRSET();
  int n = 0, st = 0;
  XSPTVC("MSecTab", "pipe    ib      ", 2, n, st, 8);
  EXPECT_EQ(Call("Def+MRe+Sec+Acc"), 0) << "success is 0 whatever the lookup's flag";
  int32_t count = 0;
  HBGEIC("MEMBER RED ANTSEC", count);
  EXPECT_EQ(count, 2);
  XSRSET();
  EXPECT_EQ(Call("Def+MRe+Sec+Upd"), 0);
  Chars<16> shown;
  XSGTVC("MSecTab", shown.span(), 2, n, st, 8);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(shown.view(), "PIPE    IB      ");

  // An unknown name stops the accept; the list and its count stay.
  XSRSET();
  XSPTVC("MSecTab", "pipe    box     ", 2, n, st, 8);
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+MRe+Sec+Acc"), 1);
  // The message shows the name right-aligned in 8 characters and in the letter case typed, hence
  // the run of blanks before "box".
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Section      box does not exist."});
  HBGEIC("MEMBER RED ANTSEC", count);
  // The count is still 2 from the accept before, although "pipe" in the refused list does exist.
  EXPECT_EQ(count, 2);

  // A stored count beyond the list's 500 names shows 500.
  HBCHIC("MEMBER RED ANTSEC", 900);
  XSRSET();
  EXPECT_EQ(Call("Def+MRe+Sec+Upd"), 0);
  int32_t nval = 0, len = 0;
  XSGNVL("MSecTab", nval, len, st);
  EXPECT_EQ(nval, 500);
}

TEST_F(DefineChecksTest, RunSwitchesNeedTheProgramsRunSettings) {
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+Pfi+Upd"), 1);
  EXPECT_TRUE(Said("The run settings are not available: Pfi is not changed."));
  static bool bdu = false;
  // The binding maps an item name to the program's switch. It answers for Bdu alone, so the accept
  // of MCd further down gets a null pointer and returns 1. The switch is static so that the lambda
  // can reach it without a capture.
  YxBindRunSwitches([](std::string_view item) -> bool* { return item == "Bdu" ? &bdu : nullptr; });
  XSRSET();
  int st = 0;
  XSPLOG("Bdu", 1, st);
  EXPECT_EQ(Call("Def+Bdu+Acc"), 0);
  EXPECT_TRUE(bdu);
  EXPECT_EQ(Call("Def+MCd+Acc"), 1);
  // Unbinding keeps later tests from finding this test's switch.
  YxBindRunSwitches(nullptr);
}

}  // namespace
}  // namespace korvel::frametest
