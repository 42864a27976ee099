/*
 * Checks the module's version texts, the callbacks it registers, the directory bracket ZUSDIR and
 * the callbacks ZUCCRE, ZUCDEL and ZUCASS. The fixture brings up a model with its defaults in
 * directory 1; tests of the bracket and of refused actions then make directory 2 current, so that
 * a switch and its undoing can be seen. Callbacks are driven by action codes such as
 * "Def+RFC+Acc", and their effect is read from the status, the messages, the dialog values or the
 * stored keys. Registry, interface and layer state outlive a single test, so they are reset around
 * the tests that use them.
 */
#include "envfat/frame.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "envfat/defaults.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/hooks.h"
#include "qb/src/directory.h"
#include "qb/src/store.h"
#include "tests/envfat/env_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "ui/xs.h"
#include "foundation/state/reset.h"

namespace korvel::envtest {
namespace {

TEST(ZunlibVersion, TextsArePaddedToTheirAreas) {
  Chars<20> name, version, spare1, date;
  Chars<255> description;
  // Starts non-blank, so the empty text expected below shows that VERSION_3 overwrites the area.
  Chars<100> spare2("x");
  VERSION_3(name, description, version, spare1, spare2, date);
  EXPECT_EQ(name.str(), "ZUNLIB");
  EXPECT_EQ(description.str(), "Environment and Fatigue module");
  EXPECT_EQ(version.str(), "3.5-12");
  EXPECT_EQ(spare1.str(), "");
  EXPECT_EQ(spare2.str(), "");
  EXPECT_EQ(date.str(), "15-APR-2011");
}

TEST(ZunlibRegistration, OnlyTheBuiltCallbacksAreRegisteredInOrder) {
  // Cleared first so that the entries found can come only from ZUREGC, and again at the end so
  // that later tests do not see them.
  ResetCallByNameState();
  ZUREGC();
  const RoutineEntry* cass = RtnFindEntry("ZUCASS");
  const RoutineEntry* ccre = RtnFindEntry("zuccre");
  const RoutineEntry* cdel = RtnFindEntry("ZUCDEL");
  ASSERT_NE(cass, nullptr);
  ASSERT_NE(ccre, nullptr);
  ASSERT_NE(cdel, nullptr);
  EXPECT_EQ(cass->kind, 1);
  EXPECT_EQ(cass->name, "ZUCASS");
  ASSERT_NE(RtnFindEntry("ZUCLST"), nullptr);
  ASSERT_NE(RtnFindEntry("ZUCPRI"), nullptr);
  EXPECT_EQ(RtnFindEntry("ZUCPRI")->kind, 1);
  EXPECT_EQ(RtnFindEntry("ZUCDIS"), nullptr);
  ResetCallByNameState();
}

class FrameTest : public EnvTest {
 protected:
  // The resets come before the model and ZUDEFS, so that they do not undo what those set up. The
  // rainflow tests rely on the state left here: they expect option 0, step 0.2, 14 steps and seed
  // 123456 without storing them first.
  void SetUp() override {
    EnvTest::SetUp();
    korvel::testing::ResetInterface();
    ResetLayerState(ResetLayer::Environment);
    BringModel(true);
    int st = 0;
    ZUDEFS(st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    ResetLayerState(ResetLayer::Environment);
    korvel::testing::ResetInterface();
    Close();
    EnvTest::TearDown();
  }
  // A second directory of the model, made current.
  void OpenSecondDirectory() {
    OpenDirectory(11, JNEWRW, 2);
    int ierr = 0;
    QBDIRU(11, 2, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(Current(), 2);
  }
  static int Current() {
    int unit = 0, dir = 0;
    QBCURD(unit, dir);
    return dir;
  }
  static int Call(void (*callback)(std::string_view, int&), std::string_view action) {
    // 99 is no status expected here, so a callback that leaves its status untouched is not taken
    // for one that returned 0 or 1.
    int status = 99;
    callback(action, status);
    return status;
  }
  static int32_t IKey(std::string_view key) {
    int32_t v = -999;
    HBGEIC(key, v);
    return v;
  }
  static float RKey(std::string_view key) {
    float v = -999;
    HBGERC(key, v);
    return v;
  }
  // The argument's type picks the dialog call, hence int32_t{10} and 0.5f in the tests; a plain
  // 0.5 would be ambiguous between the integer and real overloads.
  static void Put(std::string_view ident, std::string_view alt) {
    int s = 0;
    XSPALT(ident, alt, s);
  }
  static void Put(std::string_view ident, int32_t v) {
    int s = 0;
    XSPINT(ident, v, s);
  }
  static void Put(std::string_view ident, float v) {
    int s = 0;
    XSPREA(ident, v, s);
  }
};

TEST_F(FrameTest, DirectoryIsAdoptedFromTheStoreAndRestored) {
  OpenSecondDirectory();
  int st = 9;
  ZUSDIR("RESET", st);  // nothing selected: nothing happens
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Current(), 2);
  ZUSDIR("ZU", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Current(), 1);
  // Had this call saved the directory current now, 1, the RESET below would return to 1 instead of
  // 2.
  ZUSDIR("ZU", st);  // no nesting: the first saved directory stays
  EXPECT_EQ(Current(), 1);
  ZUSDIR("RESET", st);
  EXPECT_EQ(Current(), 2);
  ZUSDIR("RESET", st);
  EXPECT_EQ(Current(), 2);
  // Options are matched with their case: "zu" gives -2 and leaves the directory alone, as does the
  // unknown "INSTALL".
  ZUSDIR("zu", st);
  EXPECT_EQ(st, -2);
  ZUSDIR("INSTALL", st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Current(), 2);
  // Once adopted, the store's bracket is not consulted again.
  int none = -1;
  HBSDIR("INSTALL", none);
  ZUSDIR("ZU", st);
  EXPECT_EQ(Current(), 1);
  ZUSDIR("RESET", st);
  EXPECT_EQ(Current(), 2);
}

void ToStderr(int kind, int, std::string_view text) {
  // EXPECT_EXIT matches its pattern against stderr, so the message must be printed there. The view
  // need not end in a null, so its length is passed as the precision.
  if (kind == -1) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

TEST_F(FrameTest, BracketBeforeTheStoreIsInstalledIsAFatalStop) {
  // The block runs in a child process, so the sink and the resets do not reach this one. The layer
  // is reset along with the store because a directory already adopted would be used without asking
  // the store.
  EXPECT_EXIT(
      {
        Hooks().messageSink = &ToStderr;
        HbResetStore();
        ResetLayerState(ResetLayer::Environment);
        int st = 0;
        ZUSDIR("ZU", st);
      },
      ::testing::ExitedWithCode(1), "ZUSDIR cannot be called with an option other");
}

TEST_F(FrameTest, ObjectWordAloneChoosesTheSubCallback) {
  OpenSecondDirectory();
  struct Case {
    void (*callback)(std::string_view, int&);
    const char* action;
    const char* routine;
  };
  // The routine is the one the refusal must name. "Xyz+SNC+Acc" still reaches ZUDLSN, as the first
  // word does not matter there, while "Cre+Snc+Acc" differs in case from "SNC" and is refused by
  // ZUCCRE itself.
  const Case cases[] = {
      {&ZUCCRE, "Cre+EqD+Hlp", "ZUCEQD"},
      {&ZUCCRE, "Cha+EqD+Acc", "ZUCEQD"},
      {&ZUCCRE, "Cre+SNC+Nam+Acc", "ZUCSNC"},
      {&ZUCCRE, "Cre+WSF+Hs+Acc", "ZUCWSF"},
      {&ZUCDEL, "Xyz+SNC+Acc", "ZUDLSN"},
      {&ZUCDEL, "Del+Spr+Hlp", "ZUDLSP"},
      {&ZUCASS, "Ass+IWa+Occ+Hlp", "ZUAINW"},
      {&ZUCASS, "Ass+SNT+Hlp", "ZUASNT"},
      {&ZUCASS, "Ass+WDP+Hlp", "ZUAWDP"},
      {&ZUCASS, "Ass+WSS+Hlp", "ZUAWSS"},
      {&ZUCASS, "Ass+EqS+Hlp", "ZUAEQS"},
      // Not an object of the callback, too short, or a suffix it does not know.
      {&ZUCASS, "Ass+RFC+Upd", "ZUCASS"},
      {&ZUCASS, "Ass", "ZUCASS"},
      {&ZUCCRE, "Cre+Snc+Acc", "ZUCCRE"},
      {&ZUCDEL, "Del+WSt+Acc", "ZUCDEL"},
      {&ZUCASS, "Def+RFC+Hlp", "ZUCASS"},
  };
  for (const Case& c : cases) {
    qbtest::Messages().clear();
    EXPECT_EQ(Call(c.callback, c.action), 1) << c.action;
    EXPECT_TRUE(Said("Callback to S/R " + std::string(c.routine) + " is illegal. Action code:")) << c.action;
    EXPECT_TRUE(Said(c.action)) << c.action;
    // A refused action must also leave the caller's directory current.
    EXPECT_EQ(Current(), 2) << c.action;
  }
}

TEST_F(FrameTest, RainflowDialogShowsAndStoresTheSettings) {
  EXPECT_EQ(Call(&ZUCASS, "Def+RFC+Upd"), 0);
  Chars<20> alt;
  int s = 0;
  XSGALT("RFOpt", alt.span(), s);
  EXPECT_EQ(alt.str(), "Off");
  float step = 0;
  XSGREA("TimStp", step, s);
  EXPECT_EQ(step, 0.2f);
  int32_t n = 0;
  XSGINT("StpNum", n, s);
  EXPECT_EQ(n, 14);
  XSGINT("Seed", n, s);
  EXPECT_EQ(n, 123456);

  // "Off" stores 0 and leaves the other three.
  Put("RFOpt", "Off");
  Put("TimStp", 0.5f);
  Put("StpNum", int32_t{10});
  Put("Seed", int32_t{99});
  EXPECT_EQ(Call(&ZUCASS, "Def+RFC+Acc"), 0);
  EXPECT_EQ(IKey("RAINFLOW OPTION"), 0);
  EXPECT_EQ(RKey("RAINFLOW TIME STEPS"), 0.2f);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 14);
  EXPECT_EQ(IKey("RAINFLOW SEED"), 123456);

  // Any other alternative stores 1 and the three values.
  Put("RFOpt", "on");
  // The dialog still holds 0.5, 10 and 99 from the "Off" pass, and now they are stored. The word
  // before the first plus may be missing here, though "Ass+RFC+Upd" is refused.
  EXPECT_EQ(Call(&ZUCASS, "+RFC+Acc"), 0);
  EXPECT_EQ(IKey("RAINFLOW OPTION"), 1);
  EXPECT_EQ(RKey("RAINFLOW TIME STEPS"), 0.5f);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 10);
  EXPECT_EQ(IKey("RAINFLOW SEED"), 99);

  // Empties the dialog, so that "On" below can come only from the stored option 1 and not from the
  // "on" entered above.
  korvel::testing::ResetInterface();
  EXPECT_EQ(Call(&ZUCASS, "+RFC+Upd"), 0);
  XSGALT("RFOpt", alt.span(), s);
  EXPECT_EQ(alt.str(), "On");
}

// SetUp leaves the dialog empty, so each value is missing until Put supplies it. Acc stores as it
// goes and takes nothing back on failure: with the seed absent it returns non-zero, yet the
// option, 0.4 and 12 stay stored.
TEST_F(FrameTest, RainflowValueMissingFromTheDialogIsNotStored) {
  // No option at all: nothing changes.
  EXPECT_NE(Call(&ZUCASS, "Def+RFC+Acc"), 0);
  EXPECT_EQ(IKey("RAINFLOW OPTION"), 0);
  // The seed missing: the values before it are stored, the seed is kept.
  Put("RFOpt", "On");
  Put("TimStp", 0.4f);
  Put("StpNum", int32_t{12});
  EXPECT_NE(Call(&ZUCASS, "Def+RFC+Acc"), 0);
  EXPECT_EQ(IKey("RAINFLOW OPTION"), 1);
  EXPECT_EQ(RKey("RAINFLOW TIME STEPS"), 0.4f);
  EXPECT_EQ(IKey("RAINFLOW NOF STEPS"), 12);
  EXPECT_EQ(IKey("RAINFLOW SEED"), 123456);
}

}  // namespace
}  // namespace korvel::envtest
