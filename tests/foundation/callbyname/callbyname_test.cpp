/*
 * Tests a registry that maps names to routines of different signatures and calls them by name or
 * address. Small routines note in one shared variable what they were given, then change their text
 * or status so that both directions of a call can be checked. The kind given at registration
 * decides how a name is matched and how the text is handed over. The registry and the last status
 * are global, so the fixture resets them around each of its tests. The last test needs no registry
 * and covers the conversions between padded and ordinary texts.
 */
#include "foundation/callbyname/callbyname.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/chars.h"

namespace korvel {
namespace {

// What the test routines saw on their last call.
struct Seen {
  std::string routine;
  std::string text;
  // The value on entry, taken before the routine overwrites its argument.
  int arg = 0;
};
Seen seen;

// Notes the incoming status first and then sets 1, so a test can tell what was passed in from what
// came back.
void KvSelf(std::string_view action, int& status) {
  seen = {"KvSelf", std::string(action), status};
  status = 1;
}
void KvOther(std::string_view action, int& status) { seen = {"KvOther", std::string(action), status}; }
// Takes plain pointers and notes a null as "(null)" or -1 instead of failing. It sets 0 where
// KvSelf sets 1, which tells the two apart by status too.
void FileMenuCbk(const char* action, int* status) {
  seen = {"FileMenuCbk", action != nullptr ? action : "(null)", status != nullptr ? *status : -1};
  if (status != nullptr) *status = 0;
}
// Works in the caller's memory. Blanks become underscores and arg becomes the size, which shows
// whether the whole padded area was passed.
void Upcase(std::span<char> text, int& arg) {
  for (char& c : text) c = static_cast<char>(c == ' ' ? '_' : c);
  arg = static_cast<int>(text.size());
}
// Leaves two characters, so the caller's area must be filled with blanks behind them.
void Shorten(std::string& text) {
  seen = {"Shorten", text, 0};
  text.resize(2);
}
// Makes the text longer than the caller's area, so the way back has to cut it.
void Lengthen(std::string& text, int* arg) {
  seen = {"Lengthen", text, *arg};
  text += "-and-more-than-fits";
  *arg = 7;
}
void Reverse(std::span<char> text) { std::reverse(text.begin(), text.end()); }

class CallByName : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCallByNameState();
    seen = {};
  }
  void TearDown() override { ResetCallByNameState(); }
};

TEST_F(CallByName, MatchesKindOneNamesIgnoringCaseAndKindTwoNamesExactly) {
  ASSERT_EQ(RtnRegister(KvSelf, "KVSELF", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(FileMenuCbk, "FileMenuCbk", kInterfaceFunction), 0);
  struct Case {
    const char* query;
    const char* found;
  };
  // The name with a trailing blank is not found: this lookup does not trim, unlike RTNCTA, which
  // accepts a padded name.
  const Case cases[] = {
      {"KVSELF", "KVSELF"},           {"kvself", "KVSELF"},     {"KvSelf", "KVSELF"}, {"KVSELF ", nullptr},
      {"FileMenuCbk", "FileMenuCbk"}, {"filemenucbk", nullptr}, {"", nullptr},        {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const RoutineEntry* entry = RtnFindEntry(c.query);
    if (c.found == nullptr) {
      EXPECT_EQ(entry, nullptr) << (c.query ? c.query : "(null)");
    } else {
      ASSERT_NE(entry, nullptr) << c.query;
      EXPECT_EQ(entry->name, c.found);
    }
  }
  EXPECT_EQ(RtnGetAddress("kvself"), RoutineAddress(KvSelf));
  EXPECT_EQ(RtnGetAddress("filemenucbk"), RoutineAddress());
  EXPECT_EQ(RtnGetKind(FileMenuCbk), kInterfaceFunction);
  EXPECT_EQ(RtnGetKind(KvOther), 0);
  EXPECT_EQ(RtnGetKind(RoutineAddress()), 0);
}

TEST_F(CallByName, SecondRegistrationReplacesFunctionAndKindInPlace) {
  // A null or empty name is refused with 1 and no entry is made.
  EXPECT_EQ(RtnRegister(KvSelf, nullptr, 1), 1);
  EXPECT_EQ(RtnRegister(KvSelf, "", 1), 1);

  ASSERT_EQ(RtnRegister(KvSelf, "Alpha", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(KvOther, "Beta", kComputationalRoutine), 0);
  const RoutineEntry* alpha = RtnFindEntry("Alpha");
  // ALPHA finds the entry Alpha because that is still of kind 1. The entry then takes kind 2, so
  // from here on only the exact spelling finds it.
  ASSERT_EQ(RtnRegister(FileMenuCbk, "ALPHA", kInterfaceFunction), 0);
  EXPECT_EQ(RtnFindEntry("Alpha"), alpha);  // same entry, first name kept
  EXPECT_EQ(alpha->name, "Alpha");
  EXPECT_EQ(alpha->kind, kInterfaceFunction);
  EXPECT_EQ(alpha->function, RoutineAddress(FileMenuCbk));
  EXPECT_EQ(RtnFindEntry("alpha"), nullptr);  // now matched exactly

  // An earlier kind-1 entry shadows a later name that differs only in case.
  ASSERT_EQ(RtnRegister(KvSelf, "gamma", kInterfaceFunction), 0);
  // The entry gamma is of kind 2 and does not match GAMMA, so a second entry is made. The query
  // gamma meets the first entry exactly, while Gamma fits only the second, which ignores case.
  ASSERT_EQ(RtnRegister(KvOther, "GAMMA", kComputationalRoutine), 0);
  EXPECT_EQ(RtnFindEntry("gamma")->function, RoutineAddress(KvSelf));
  EXPECT_EQ(RtnFindEntry("Gamma")->function, RoutineAddress(KvOther));
}

// Hundreds of names, as the program registers at its start: each is found
// by its own name, in the order of registration, also after the lookup
// table has grown, and a kind changed by a second registration changes the
// matching of the entry.
TEST_F(CallByName, ManyNamesAreFoundInRegistrationOrder) {
  constexpr int kNames = 300;
  for (int i = 0; i < kNames; ++i) {
    // Every third name is of kind 1, so upper-case queries must find Rtn0, Rtn3 and so on but not
    // Rtn1 or Rtn2.
    const int kind = i % 3 == 0 ? kComputationalRoutine : kInterfaceFunction;
    ASSERT_EQ(
        RtnRegister(i % 2 == 0 ? RoutineAddress(KvSelf) : RoutineAddress(KvOther), "Rtn" + std::to_string(i), kind), 0);
  }
  ASSERT_EQ(RtnRegister(KvSelf, "late", kInterfaceFunction), 0);
  ASSERT_EQ(RtnRegister(KvOther, "LATE", kComputationalRoutine), 0);
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "Rtn" + std::to_string(i);
    const RoutineEntry* entry = RtnFindEntry(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->name, name);
    const RoutineEntry* upper = RtnFindEntry("RTN" + std::to_string(i));
    EXPECT_EQ(upper, i % 3 == 0 ? entry : nullptr) << name;
  }
  EXPECT_EQ(RtnFindEntry("late")->function, RoutineAddress(KvSelf));
  EXPECT_EQ(RtnFindEntry("Late")->function, RoutineAddress(KvOther));
  EXPECT_EQ(RtnFindEntry("Rtn300"), nullptr);

  // Rtn1 starts with kind 2, as 1 is not divisible by 3. The second registration makes it kind 1
  // in the same entry, so the pointer taken here stays valid and rtn1 now finds it.
  const RoutineEntry* one = RtnFindEntry("Rtn1");
  EXPECT_EQ(RtnFindEntry("rtn1"), nullptr);
  ASSERT_EQ(RtnRegister(Upcase, "Rtn1", kComputationalRoutine), 0);
  EXPECT_EQ(RtnFindEntry("rtn1"), one);
  ASSERT_EQ(RtnRegister(KvSelf, "RTN0", kInterfaceFunction), 0);  // found as Rtn0 by its kind 1
  EXPECT_EQ(RtnFindEntry("Rtn0")->kind, kInterfaceFunction);
  EXPECT_EQ(RtnFindEntry("RTN0"), nullptr);  // Rtn0 is now matched exactly
}

TEST_F(CallByName, KindOneNamesMatchOnTheirFirst95Characters) {
  // With 94 characters in the stem, the one after it is the 95th and last that counts. X and x
  // there are equal and Y is not.
  const std::string stem(94, 'N');
  const std::string a = stem + "X-first";
  const std::string b = stem + "x-second";  // equal to a in 95 characters ignoring case
  const std::string c = stem + "Y";
  ASSERT_EQ(RtnRegister(KvSelf, a, kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(KvOther, b, kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(FileMenuCbk, c, kInterfaceFunction), 0);
  // Registering b replaced the function of a, so the query b finds the entry under the name a, and
  // the query a finds the function of b.
  EXPECT_EQ(RtnFindEntry(b)->name, a);
  EXPECT_EQ(RtnFindEntry(a)->function, RoutineAddress(KvOther));
  EXPECT_EQ(RtnFindEntry(c)->name, c);
  EXPECT_EQ(RtnFindEntry(stem + "X")->name, a);
  EXPECT_EQ(RtnFindEntry(stem), nullptr);  // 94 characters are not 95
}

TEST_F(CallByName, CallsByAddressAndByNameFollowTheKind) {
  ASSERT_EQ(RtnRegister(KvSelf, "KVSELF", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(FileMenuCbk, "FileMenuCbk", kInterfaceFunction), 0);
  // A kind other than the two known ones can be registered. It is refused only when called.
  ASSERT_EQ(RtnRegister(KvOther, "Odd", 3), 0);
  ASSERT_EQ(RtnRegister(Upcase, "Shape", kComputationalRoutine), 0);

  int status = 5;
  EXPECT_EQ(RtnCallByName("kvself", "Del+Hot+Upd", &status), 0);
  EXPECT_EQ(seen.routine, "KvSelf");
  EXPECT_EQ(seen.text, "Del+Hot+Upd");
  EXPECT_EQ(seen.arg, 5);
  EXPECT_EQ(status, 1);

  EXPECT_EQ(RtnCallAddress(KvSelf, nullptr, nullptr), 0);  // blank text, scratch status
  EXPECT_EQ(seen.text, " ");

  EXPECT_EQ(RtnCallByName("FileMenuCbk", "Fil+Opn+Acc", &status), 0);
  EXPECT_EQ(seen.routine, "FileMenuCbk");
  EXPECT_EQ(status, 0);

  // The refused calls below must run no routine and leave the status alone, so seen is emptied and
  // status set to a value that none of the routines writes.
  seen = {};
  status = 9;
  EXPECT_EQ(RtnCallByName("filemenucbk", "x", &status), 1);
  EXPECT_EQ(RtnCallByName("Odd", "x", &status), 1);    // unknown kind
  EXPECT_EQ(RtnCallByName("Shape", "x", &status), 1);  // not a callback shape
  EXPECT_EQ(RtnCallAddress(RoutineAddress(), "x", &status), 1);
  EXPECT_EQ(RtnCallAddress(Reverse, "x", &status), 1);  // never registered
  EXPECT_EQ(seen.routine, "");
  EXPECT_EQ(status, 9);
}

TEST_F(CallByName, ComputationalCallsPassOrCopyTheTextAndSetTheStatus) {
  ASSERT_EQ(RtnRegister(Upcase, "UPCASE", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(KvSelf, "KVSELF", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(Lengthen, "Lengthen", kInterfaceFunction), 0);
  ASSERT_EQ(RtnRegister(FileMenuCbk, "FileMenuCbk", kInterfaceFunction), 0);
  ASSERT_EQ(RtnRegister(Shorten, "Shorten", kInterfaceFunction), 0);
  ASSERT_EQ(RtnRegister(Reverse, "REVERSE", kComputationalRoutine), 0);
  int status = -5;

  // The area is six characters with three blanks behind the text. All of them turn into
  // underscores, which proves that the routine got the full area and not a trimmed copy.
  Chars<6> text("A B");
  int arg = 0;
  RTNCTA("upcase    ", text, arg);  // kind 1 works on the caller's area itself
  EXPECT_EQ(text.view(), "A_B___");
  EXPECT_EQ(arg, 6);
  RTNSTA(1, status);
  EXPECT_EQ(status, 0);

  text = "Upd";
  arg = 3;
  RTNCTA("KVSELF", text, arg);
  // A kind 1 routine that takes a view also sees the padding, six characters in all.
  EXPECT_EQ(seen.text, "Upd   ");
  EXPECT_EQ(arg, 1);

  Chars<10> longer("abc  ");
  arg = 4;
  RTNCTA("Lengthen", longer, arg);  // kind 2 gets a trimmed copy, written back cut
  EXPECT_EQ(seen.text, "abc");
  EXPECT_EQ(seen.arg, 4);
  EXPECT_EQ(arg, 7);
  EXPECT_EQ(longer.view(), "abc-and-mo");

  // The text now fills all ten characters, so trimming has nothing to remove.
  RTNCTA("FileMenuCbk", longer, arg);
  EXPECT_EQ(seen.text, "abc-and-mo");
  EXPECT_EQ(arg, 0);

  Chars<8> shortened("Hello");
  RTNCTX("Shorten", shortened);
  EXPECT_EQ(seen.text, "Hello");
  EXPECT_EQ(shortened.view(), "He      ");

  Chars<4> word("abcd");
  RTNCTX("reverse", word);
  EXPECT_EQ(word.view(), "dcba");
  RTNSTA(1, status);
  EXPECT_EQ(status, 0);

  struct Failing {
    const char* name;
    bool withArg;
  };
  // The failures are an unknown name with and without argument, a kind 2 name in the wrong case, a
  // routine without argument called with one, a routine with argument called without, and an empty
  // name.
  const Failing failing[] = {{"NOBODY", true},  {"NOBODY", false}, {"shorten", false},
                             {"Shorten", true}, {"UPCASE", false}, {"", true}};
  for (const Failing& f : failing) {
    Chars<4> untouched("same");
    if (f.withArg) {
      RTNCTA(f.name, untouched, arg);
    } else {
      RTNCTX(f.name, untouched);
    }
    // Set to a value that RTNSTA must overwrite, so the 1 below is known to come from the failed
    // call.
    status = -5;
    RTNSTA(1, status);
    EXPECT_EQ(status, 1) << f.name;
    EXPECT_EQ(untouched.view(), "same") << f.name;
  }

  // Code 2 stores the status and code 1 fetches it. Code 3 does neither: status stays 0 after it,
  // and the stored 42 is still there.
  status = 42;
  RTNSTA(2, status);
  status = 0;
  RTNSTA(3, status);
  EXPECT_EQ(status, 0);
  RTNSTA(1, status);
  EXPECT_EQ(status, 42);
}

TEST_F(CallByName, VersionTextsOfRegisteredVersionRoutines) {
  ASSERT_EQ(RtnRegister(VERSION_18, "VERSION_18", kComputationalRoutine), 0);
  ASSERT_EQ(RtnRegister(KvSelf, "KVSELF", kComputationalRoutine), 0);
  struct Case {
    const char* letter;
    const char* text;
  };
  // Only the first character of the request counts, so VERSION gives the same as V. Case matters,
  // and an unknown or empty request yields the error text in place of a version text.
  const Case cases[] = {
      {"P", "BINDOR"},
      {"S", ""},
      {"V", "1.3-04"},
      {"I", ""},
      {"R", ""},
      {"D", "13-APR-2011"},
      {"d", "Error in GETVRS"},
      {"", "Error in GETVRS"},
      {"VERSION", "1.3-04"},
  };
  for (const Case& c : cases) {
    Chars<20> text("old");
    GETVRS("version_18", c.letter, text);
    EXPECT_EQ(text.trimmed(), c.text) << c.letter;
  }
  Chars<6> small;
  GETVRS("VERSION_18", "D", small);
  EXPECT_EQ(small.view(), "13-APR");

  // The x in every text shows that a failed RTNVRS blanks its outputs and does not leave old
  // contents behind.
  Chars<20> p("x"), v("x"), i("x"), d("x");
  Chars<255> s("x");
  Chars<100> r("x");
  int status = -1;
  RTNVRS("VERSION_18", p, s, v, i, r, d);
  RTNSTA(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p.trimmed(), "BINDOR");
  EXPECT_EQ(d.trimmed(), "13-APR-2011");
  RTNVRS("KVSELF", p, s, v, i, r, d);  // registered, but no version routine
  RTNSTA(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(p.view(), Chars<20>().view());
  EXPECT_EQ(s.view(), Chars<255>().view());

  EXPECT_EQ(RtnGetVersionText("Version_18", "PROGRAM"), std::optional<std::string>("BINDOR"));
  EXPECT_EQ(RtnGetVersionText("Version_18", "VERSION"), std::optional<std::string>("1.3-04"));
  // An empty version text comes back as one blank, since it passes through the same conversion as
  // a blank padded field. No value at all is kept for a null argument or a name without a version
  // routine.
  EXPECT_EQ(RtnGetVersionText("Version_18", "SPARE"), std::optional<std::string>(" "));
  EXPECT_EQ(RtnGetVersionText("Version_18", "x"), std::optional<std::string>("Error in GETVRS"));
  EXPECT_EQ(RtnGetVersionText("Version_0", "PROGRAM"), std::nullopt);
  EXPECT_EQ(RtnGetVersionText("KVSELF", "PROGRAM"), std::nullopt);
  EXPECT_EQ(RtnGetVersionText(nullptr, "PROGRAM"), std::nullopt);
  EXPECT_EQ(RtnGetVersionText("Version_18", nullptr), std::nullopt);
}

TEST(CallByNameConvert, PaddedAndHeapTexts) {
  struct Case {
    std::string_view padded;
    const char* text;
  };
  // Only trailing blanks go: a leading blank and a tab stay, and a NUL ends the text. A field of
  // blanks gives one blank, while a field of length zero gives an empty text.
  const Case cases[] = {
      {"    ", " "}, {"AB   ", "AB"}, {"", ""}, {" A ", " A"}, {std::string_view("AB\0CD", 5), "AB"}, {"A\t ", "A\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(PadToStr(c.padded), std::optional<std::string>(c.text)) << c.padded;

  Chars<10> area("xxxxxxxxxx");
  // The result is 1 when the text had to be cut and 0 when it fitted. A null text counts as
  // fitting and blanks the area.
  EXPECT_EQ(StrToPad("ABCDEFGHIJKL", area), 1);
  EXPECT_EQ(area.view(), "ABCDEFGHIJ");
  EXPECT_EQ(StrToPad("ABC", area), 0);
  EXPECT_EQ(area.view(), "ABC       ");
  EXPECT_EQ(StrToPad(nullptr, area), 0);
  EXPECT_EQ(area.view(), "          ");

  // Three fields of four characters are read, "AB  ", "C   " and "  D ", and trimmed on the right.
  // The remaining four characters are ignored.
  EXPECT_EQ(PadVecToStrVec(3, "AB  C     D     ", 4), std::optional<StrVec>(StrVec{"AB", "C", "  D"}));
  EXPECT_EQ(PadVecToStrVec(0, "AB", 2), std::nullopt);
  EXPECT_EQ(PadVecToStrVec(2, "AB", 0), std::nullopt);
  EXPECT_EQ(PadVecToStrVec(2, "ABC", 2), std::nullopt);  // array shorter than N * len

  std::string array(9, '#');
  // The fields become "too", "ok " and three blanks: the first is cut, which gives the result 1,
  // and the third has no text in the vector.
  EXPECT_EQ(StrVecToPad(3, StrVec{"toolong", "ok"}, 3, array), 1);
  EXPECT_EQ(array, "toook    ");
  EXPECT_EQ(StrVecToPad(0, StrVec{"x"}, 3, array), 0);

  char raw[8] = {'a', 'b', ' ', '\t', ' ', 'z', 'z', 'z'};
  // Here the tab is trimmed along with the blanks. The cleared part runs through index 5, one past
  // the given length, so the first z is overwritten and the area must have room for it.
  PadStrTrim(raw, 5);
  EXPECT_EQ(std::string(raw, 8), std::string("ab\0\0\0\0zz", 8));
  char full[3] = {'a', ' ', ' '};
  PadStrTrim(full, 99);  // the NUL stays inside the area
  EXPECT_EQ(std::string(full, 3), std::string("a\0\0", 3));
}

}  // namespace
}  // namespace korvel
