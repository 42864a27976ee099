/*
 * Exercises a store of values held under text keys, through XS calls that take blank-padded text
 * and return a status by reference, and through WxAi functions that work on the same store. Tests
 * put values first and then get, convert or query them, so later steps often depend on what
 * earlier ones left. Status 0 is success, 1 means that there is no value to fetch, and negative
 * numbers tell failures and cuts apart. The message module and the debug switch are shared state
 * that some tests change on purpose.
 */
#include <gtest/gtest.h>

#include "foundation/text/chars.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel {
namespace {

class XsTest : public testing::RecordingUiTest {};

TEST_F(XsTest, BlankPaddedCallsReturnTheirStatuses) {
  int status = 99;
  // Trailing blanks are not part of the key: this entry is fetched below as TITLE, and COUNT is
  // found with either padding.
  XSPTXT("TITLE   ", "abcdef  ", status);
  EXPECT_EQ(status, 0);
  XSPINT("COUNT ", 5, status);
  EXPECT_EQ(status, 0);
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and see only the keys put above.
    int (*run)();
    int status;
  };
  const Case cases[] = {
      {"text fits",
       [] {
         Chars<8> t;
         int s;
         XSGTXT("TITLE", t, s);
         return s;
       },
       0},
      {"text cut",
       [] {
         // The six letters of abcdef do not go into four characters, which gives -4 instead of a
         // silent cut.
         Chars<4> t;
         int s;
         XSGTXT("TITLE", t, s);
         return s;
       },
       -4},
      {"missing key",
       [] {
         Chars<4> t;
         int s;
         XSGTXT("NONE", t, s);
         return s;
       },
       1},
      {"wrong type",
       [] {
         double d;
         int s;
         // An integer is not converted to a double, although the last case reads the same key as a
         // logical.
         XSGDBL("COUNT", d, s);
         return s;
       },
       -2},
      {"index out of range",
       [] {
         Chars<4> t;
         int s;
         // TITLE holds a single text, so index 2 is past its end.
         XSGTV1("TITLE", 2, t, s);
         return s;
       },
       -3},
      {"integer",
       [] {
         int32_t v;
         int s;
         XSGINT("COUNT   ", v, s);
         // Folds the value check into the status: a wrong value returns 77, which no case expects.
         return v == 5 ? s : 77;
       },
       0},
      {"logical",
       [] {
         int32_t v;
         int s;
         XSGLOG("COUNT", v, s);
         // Logical true is -1, and the stored 5 counts as true.
         return v == -1 ? s : 77;
       },
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.status) << c.what;
}

TEST_F(XsTest, AStatusLeftBeforeTheCallDoesNotLeakIntoIt) {
  int status = 0;
  XSPINT("COUNT", 5, status);
  // A caller leaves an error status in the message module ...
  MsgStatusSet("CALLER", "CALLER", -17, 2);
  int32_t value = 0;
  XSGINT("COUNT", value, status);
  // ... and the successful get still reports success.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 5);
  MsgStatusSet("CALLER", "CALLER", -17, 2);
  EXPECT_EQ(WxAiPutInt("N", 1), 0);
}

TEST_F(XsTest, VectorGetCutToMaxnWarnsAndReturnsMinus3) {
  // Five names of four characters each; the 4 that ends the XSPTVC and XSGTVC calls is this entry
  // length.
  Chars<20> names("A   B   C   D   E   ");
  int32_t nput = 0;
  int status = 0;
  XSPTVC("NAMES", names.view(), 5, nput, status, 4);
  EXPECT_EQ(nput, 5);
  Chars<8> two;
  int32_t ngot = 0;
  XSGTVC("NAMES", two.span(), 2, ngot, status, 4);
  // The values that fit are still delivered, so -3 here means a partial result, not an empty one.
  EXPECT_EQ(ngot, 2);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(AllShown(),
            "ERROR from XSGTVC:\nTXT vector with key NAMES truncated from 5 values (stored) to 2 values\n(fetched).\n");
  Chars<20> all;
  // A maximum of 0 sets no limit: all five names come back, and the 20 characters of the buffer
  // just hold them.
  XSGTVC("NAMES", all.span(), 0, ngot, status, 4);
  EXPECT_EQ(ngot, 5);
  EXPECT_EQ(status, 0);
}

TEST_F(XsTest, MissingKeyIsShownOnlyWithXsPrintAll) {
  int32_t value = 0;
  int status = 0;
  XSGINT("NONE", value, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(testing::Shown().empty());
  WxDebug().xsPrint = 2;
  XSGINT("NONE", value, status);
  EXPECT_EQ(AllShown(), "Cannot find any data with key:\nNONE\n");
  // Starts at 7 to prove that a missing key sets the number of values to 0.
  int32_t nval = 7;
  int32_t length = 0;
  XSGNVL("NONE", nval, length, status);
  EXPECT_EQ(nval, 0);
  EXPECT_EQ(status, 1);
}

TEST_F(XsTest, TestOfActionCodesFlagsAndTypes) {
  int status = 0;
  int32_t nput = 0;
  WxAiPutTvc("CurAppFlag", StrVec{"Model", "VkbTran"});
  // X now exists without a value, so the cases below find it as UND and IDENT but not as INT.
  XSPUND("X", status);
  struct Case {
    const char* what;
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"acc", "Del+Hot+Acc   ", -1},
      {"ACC", "Acc", -1},
      {"acc", "Ac", 0},
      {"UPD", "Del+Acc", 0},
      {"HLP", "Del+Hlp", 0},
      {"FLAG", "model", -1},
      {"FLAG", "Run", 0},
      {"UND", "X", -1},
      {"IDENT", "X", -1},
      {"IDENT", "Y", 0},
      {"INT", "X", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(XSTEST(c.what, c.text), c.expected) << c.what << " " << c.text;
  XSPINT("X", 3, status);
  EXPECT_EQ(XSTEST("UND", "X"), 0);
  EXPECT_EQ(XSTEST("INT", "X"), -1);
  EXPECT_EQ(XSTEST("LOG", "X"), -1);
  // Flag keys are kept as lists, no entry is made under the key itself.
  WxAiPutTvc("ClrAppFlag", StrVec{"Model"});
  Chars<16> flags("Model   Other   ");
  XSPTVC("SetAppFlag", flags.view(), 2, nput, status, 8);
  StrVec set, clr;
  WxAiGetTvc("SetAppFlag", set);
  WxAiGetTvc("ClrAppFlag", clr);
  EXPECT_EQ(set, (StrVec{"Model", "Other"}));
  // Putting Model in the set list took it out of the clear list, so a flag does not stand in both.
  EXPECT_TRUE(clr.empty());
}

TEST_F(XsTest, ValuesByIdentMarksAndTextConversions) {
  WxAiPutUndefined("D");
  EXPECT_EQ(WxAiIsPresent("D"), 1);
  EXPECT_EQ(WxAiGetType("D"), "UND");
  double d = 0;
  // An undefined entry is present, yet getting its value returns 1, just as a missing key does.
  EXPECT_EQ(WxAiGetDbl("D", d), 1);
  EXPECT_EQ(WxAiPutDbl("D", 2.5), 0);
  EXPECT_EQ(WxAiGetType("D"), "DBL");
  EXPECT_EQ(WxAiGetValidate("D"), -1);
  WxAiPutInt("I", 4);
  EXPECT_EQ(WxAiPutValFromText("I", kWxInteger, "12.5"), -11);
  int32_t i = 0;
  WxAiGetInt("I", i);
  // The refused text 12.5 left the earlier integer in place.
  EXPECT_EQ(i, 4);
  WxAiPutTxt("N", "  ab c  ");
  int status = 0;
  EXPECT_EQ(WxAiGetValAsText("N", kWxName, status), "ab c");
  // The trimmed text is returned together with an error status, so a result alone does not mean
  // success.
  EXPECT_EQ(status, -11);
  EXPECT_EQ(WxAiPutVecFromText("R", kWxReal, StrVec{" "}), 0);
  // A blank text is accepted and stores an undefined entry, not a zero.
  EXPECT_EQ(WxAiGetType("R"), "UND");
  EXPECT_EQ(WxAiGetValAsText("N", 9, status), std::nullopt);
  EXPECT_EQ(status, -7);
  WxAiSetAppFlag("Model");
  WxAiSetAppFlag("MODEL");
  WxAiClrAppFlag("model");
  StrVec set, clr;
  WxAiGetTvc("SetAppFlag", set);
  WxAiGetTvc("ClrAppFlag", clr);
  // One clear in another case removes the flag set as Model and MODEL, and the clear list keeps
  // the spelling of the clearing call.
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(clr, StrVec{"model"});
}

}  // namespace
}  // namespace korvel
