// The RUN FATIGUE-CHECK callback in this process: the dialog filled from
// the settings, the action codes that do nothing, and the missing model.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/engine.h"
#include "fatigue/runcmd.h"
#include "session/defaults.h"
#include "session/kvsession.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "ui/xs.h"

namespace korvel::fatiguetest {
namespace {

class RunCallbackTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    KvSession().dbUnit = 11;
    int st = 0;
    SelectDirectory(1);
    KVINCO(st);
    SelectDirectory(2);
  }
  void TearDown() override {
    ResetKvSessionState();
    FatigueTest::TearDown();
  }
  static std::string Get(std::string_view key) {
    Chars<72> value;
    int st = 0;
    XSGTXT(key, value.span(), st);
    return st == 0 ? value.str() : "<" + std::to_string(st) + ">";
  }
  static std::string Alternative(std::string_view key) {
    Chars<24> value;
    int st = 0;
    XSGALT(key, value.span(), st);
    return st == 0 ? value.str() : "<" + std::to_string(st) + ">";
  }
};

// The dialog shows the last run's name and text, and the kind of check of
// that run when RUN holds it; merely opening it clears the two maxima.
TEST_F(RunCallbackTest, UpdateFillsTheDialogFromTheSettingsAndTheNamedRun) {
  HBCHTC("RUN NAME", "      R1");
  HBCHTC("RUN TEXT", "First run");
  HBCHRC("MAX FACTOR", 3.5f);
  HBCHRC("MAX SEA USAGE FACTOR", 2.5f);
  FatigueState().areas.L(runlog::kSaveResults) = true;
  int status = -9;
  KVRUNC("Run+Fat+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Get("Run"), "R1");
  EXPECT_EQ(Get("Txt"), "First run");
  EXPECT_EQ(Alternative("FatChckTyp"), "Element Fatigue Check");
  EXPECT_EQ(Alternative("SavResEle"), "Yes");
  float value = -1;
  HBGERC("MAX FACTOR", value);
  EXPECT_EQ(value, 0.0f);
  HBGERC("MAX SEA USAGE FACTOR", value);
  EXPECT_EQ(value, 0.0f);

  NewRun("R1", "HOTSPOT");
  FatigueState().areas.L(runlog::kSaveResults) = false;
  KVRUNC("Run+Fat+Upd", status);
  EXPECT_EQ(Alternative("SavResEle"), "No");
  EXPECT_EQ(Alternative("FatChckTyp"), "Hotspot Fatigue Check");
  // A name RUN does not hold leaves the kind read before.
  HBCHTC("RUN NAME", "   OTHER");
  KVRUNC("Run+Fat+Upd", status);
  EXPECT_EQ(Get("Run"), "OTHER");
  EXPECT_EQ(Alternative("FatChckTyp"), "Hotspot Fatigue Check");
}

// The menu's own Accept does nothing and succeeds; an unknown code is refused
// and changes nothing.
TEST_F(RunCallbackTest, OtherActionCodesDoNothing) {
  HBCHRC("MAX FACTOR", 3.5f);
  int status = -9;
  KVRUNC("Run+Acc", status);
  EXPECT_EQ(status, 0);
  envfattest::IssuedMessages().clear();
  KVRUNC("Run+Fat+Hlp", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(Flat(Issued()).find("KVRUNC Action not implemented: Run+Fat+Hlp"), std::string::npos) << Issued();
  float value = -1;
  HBGERC("MAX FACTOR", value);
  EXPECT_EQ(value, 3.5f);
}

// Without the model's superelement directory in the second slot the
// callback refuses every action that would read it.
TEST_F(RunCallbackTest, WithoutTheModelsDirectoryTheCallbackRefuses) {
  KvSession().dbUnit = 12;
  envfattest::IssuedMessages().clear();
  int status = 0;
  KVRUNC("Run+Fat+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(Flat(Issued()).find("WARNING - The database containing the VKB file data has not been opened. Use "
                                "commands FILE OPEN and FILE TRANSFER to read .VKB file."),
            std::string::npos)
      << Issued();
  EXPECT_NE(Flat(Issued()).find("Run attempt failed!!."), std::string::npos) << Issued();
}

}  // namespace
}  // namespace korvel::fatiguetest
