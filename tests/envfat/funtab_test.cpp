#include "envfat/funtab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"
#include "tests/envfat/env_fixture.h"

namespace korvel::envtest {
namespace {

class FunTabTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    BringModel(true);
  }
  void TearDown() override {
    Close();
    EnvTest::TearDown();
  }
  static int PutFunction(std::string_view name, std::string_view type, std::vector<float> par) {
    Chars<16> typ(type);
    Chars<216> txt;
    txt = std::string("line one").append(64, ' ') + "line two";
    std::array<int32_t, 2> scl{1, 1};
    int npar = static_cast<int>(par.size());
    int st = 99;
    ZUAFUN("PUT", name, typ.span(), txt.span(), scl, npar, par, st);
    return st;
  }
  static std::vector<std::string> List(std::string_view type, int maxn, int len = 8) {
    std::string names(static_cast<size_t>(maxn * len), '?');
    int n = -1;
    ZUFLNA("FUN.NAM", type, maxn, n, std::span<char>(names), len);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(names).substr(i * len, len)));
    return out;
  }
  void PutSpectra() {
    for (auto [name, type] : {std::pair{"PM10", "WAV-SPC-PM"},
                              {"PM2", "WAV-SPC-PM"},
                              {"JS1", "WAV-SPC-JONSWAP"},
                              {"A", "WAV-SPC-ISSC"},
                              {"PM7", "WAV-SPC-PM"},
                              {"COS2", "WAV-SPR-COS"}}) {
      ASSERT_EQ(PutFunction(name, type, {1, 2, 3}), 0);
    }
  }
};

TEST_F(FunTabTest, ExistenceByNameAndTypePrefix) {
  EXPECT_FALSE(ZUEXIS("FUN.NAM", " ", " "));
  ASSERT_EQ(PutFunction("COS2", "WAV-SPR-COS", {2}), 0);
  EXPECT_TRUE(ZUEXIS("FUN.NAM", " ", " "));
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "WAV-SPC", " "));
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "WAV-SPR", " "));
  ASSERT_EQ(PutFunction("PM1", "WAV-SPC-PM", {1}), 0);
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "WAV-SPC", " "));
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "WAV-SPC", "COS2"));
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "WAV-SPR-COS", "COS2"));
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "", "COS2"));
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "WAV-SPR-COSINE", "COS2"));
  EXPECT_FALSE(ZUEXIS("FUN.NAM", " ", "NONE"));
  EXPECT_FALSE(ZUEXIS("XYZ.NAM", " ", " "));
  EXPECT_FALSE(ZUEXIS("SNC.NAM", " ", " "));
}

TEST_F(FunTabTest, NameListsInKeyOrNumericOrderWithOverflow) {
  PutSpectra();
  EXPECT_EQ(List("WAV-SPC", 10), (std::vector<std::string>{"A", "JS1", "PM2", "PM7", "PM10"}));
  EXPECT_EQ(List("WAV-SPC-PM", 10), (std::vector<std::string>{"PM10", "PM2", "PM7"}));
  EXPECT_EQ(List(" ", 10), (std::vector<std::string>{"A", "COS2", "JS1", "PM10", "PM2", "PM7"}));
  EXPECT_EQ(List("EQU-SPC", 10), (std::vector<std::string>{}));
  qbtest::Messages().clear();
  EXPECT_EQ(List("WAV-SPC-PM", 2), (std::vector<std::string>{"PM10", "PM2"}));
  EXPECT_TRUE(Said("Number of names in field FUN.NAM is greater"));
  EXPECT_TRUE(Said("than declared array in the application"));
  EXPECT_TRUE(Said("S/R ZUFLNA: NTXT=    3 , MTXT=    2"));
  // The first names in key order, then in numeric order.
  EXPECT_EQ(List("WAV-SPC", 4), (std::vector<std::string>{"A", "JS1", "PM2", "PM10"}));
  // Elements longer than the names come back blank-padded.
  EXPECT_EQ(List("WAV-SPR", 1, 12), (std::vector<std::string>{"COS2"}));
}

// The lists by type are read again only for the rows written since the
// last list: after every kind of change of the table they must still be
// what a reading of every row gives (the names in key order, each with the
// type its control data holds now).
TEST_F(FunTabTest, NameListsFollowEveryChangeOfTheTable) {
  PutSpectra();
  const auto truth = [](std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& name : List(" ", 2000)) {
      Chars<16> typ;
      Chars<216> txt;
      std::array<int32_t, 2> scl{};
      std::array<float, 10> par{};
      int npar = 10, st = 0;
      ZUAFUN("GET", name, typ.span(), txt.span(), scl, npar, par, st);
      if (st == 0 && typ.view().substr(0, prefix.size()) == prefix) out.push_back(name);
    }
    return out;
  };
  const auto record = [](std::string_view name) {
    int idtab = 0, idfld = 0, kind = 0, ierr = 0, pos = 0, iarec = JNOADR;
    QBGTID("FUN.NAM", idtab, idfld, kind, ierr);
    QBKCH1(idtab, idfld, Chars<JMXCKY>(name), pos, iarec);
    return std::array<int, 3>{idtab, idfld, iarec};
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a new function", [] { PutFunction("PM3", "WAV-SPC-PM", {1}); }},
      {"a type rewritten", [] { PutFunction("JS1", "WAV-SPR-COS", {1}); }},
      {"a function deleted",
       [&] {
         const auto [idtab, idfld, iarec] = record("PM2");
         ASSERT_NE(iarec, JNOADR);
         QBDELR(idtab, iarec);
       }},
      {"a name changed",
       [&] {
         const auto [idtab, idfld, iarec] = record("A");
         ASSERT_NE(iarec, JNOADR);
         Chars<8> name("ZZ");
         int nch = 2;
         QBFC1(JPUT, idtab, iarec, idfld, name.span(), nch);
       }},
      {"a deleted name made again", [] { PutFunction("PM2", "WAV-SPR-COS", {1}); }},
      // Rows written whose name and type stay as they were keep their places.
      {"a function written again as it was",
       [] {
         PutFunction("PM7", "WAV-SPC-PM", {4, 5, 6});
       }},
      {"a function deleted and made again as it was",
       [&] {
         const auto [idtab, idfld, iarec] = record("PM10");
         ASSERT_NE(iarec, JNOADR);
         QBDELR(idtab, iarec);
         PutFunction("PM10", "WAV-SPC-PM", {1});
       }},
      {"a name changed and one written as it was",
       [&] {
         const auto [idtab, idfld, iarec] = record("JS1");
         ASSERT_NE(iarec, JNOADR);
         Chars<8> name("JT");
         int nch = 2;
         QBFC1(JPUT, idtab, iarec, idfld, name.span(), nch);
         PutFunction("PM7", "WAV-SPC-PM", {7});
       }},
      {"many functions at once",
       [] {
         for (int k = 0; k < 300; ++k)
           PutFunction("M" + std::to_string(1000 + k), k % 2 ? "WAV-SPC-PM" : "WAV-SPR", {1});
       }},
      {"one function among many", [] { PutFunction("M1001", "EQU-SPC", {1}); }},
      {"the model closed and opened again",
       [this] {
         Close();
         BringModel(false);
       }},
      {"a change after the opening", [] { PutFunction("B", "WAV-SPC-ISSC", {1}); }},
  };
  for (const char* prefix : {"WAV-SP", "WAV-SPR", "WAV-SPC-PM"}) EXPECT_EQ(List(prefix, 2000), truth(prefix));
  for (const auto& [what, change] : changes) {
    change();
    for (const char* prefix : {"WAV-SP", "WAV-SPR", "WAV-SPC-PM"}) {
      // Twice: as brought up to date and as kept.
      EXPECT_EQ(List(prefix, 2000), truth(prefix)) << what << ", " << prefix;
      EXPECT_EQ(List(prefix, 2000), truth(prefix)) << what << ", " << prefix;
    }
  }
  EXPECT_EQ(List("WAV-SPR", 2000).front(), "COS2");
}

// The lists by type of two tables, each brought up to date in turn after
// rows of both were made or rewritten, hold the names a reading of every
// row gives (their order, numeric where names end in numbers, is the
// other tests' matter): what one table's list learnt of its writes is none
// of the other's.
TEST_F(FunTabTest, NameListsOfTwoTablesFollowTheirOwnChangesInTurn) {
  PutSpectra();
  const auto ids = [](std::string_view field) {
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID(field, tab, fld, kind, ierr);
    EXPECT_EQ(ierr, 0) << field;
    return std::array<int, 2>{tab, fld};
  };
  const auto listOf = [](std::string_view field, std::string_view type, int len) {
    std::string names(static_cast<size_t>(2000 * len), '?');
    int n = -1;
    ZUFLNA(field, type, 2000, n, std::span<char>(names), len);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(names).substr(i * len, len)));
    std::sort(out.begin(), out.end());
    return out;
  };
  // Every name of the table (no type asked for), kept when its type as
  // stored begins with PREFIX.
  const auto truth = [&](std::string_view field, std::string_view prefix, int len) {
    const auto [tab, fld] = ids(field);
    const auto [typTab, typFld] = ids(std::string(field.substr(0, 4)) + "TYP");
    std::vector<std::string> out;
    for (const std::string& name : listOf(field, " ", len)) {
      int pos = 0, iarec = JNOADR;
      QBKCH1(tab, fld, Chars<JMXCKY>(name), pos, iarec);
      Chars<72> typ;
      int nch = 0;
      QBFC1(JGET, typTab, iarec, typFld, typ.span(), nch);
      if (typ.view().substr(0, prefix.size()) == prefix) out.push_back(name);
    }
    return out;
  };
  const auto putCurve = [&](std::string_view name, std::string_view type) {
    const auto [tab, fld] = ids("SNC.NAM");
    const auto [typTab, typFld] = ids("SNC.TYP");
    int pos = 0, iarec = JNOADR, st = 0;
    QBKCH1(tab, fld, Chars<JMXCKY>(name), pos, iarec);
    if (iarec == JNOADR) {
      QBNEWR(tab, iarec, st);
      ASSERT_EQ(st, 0);
      Chars<16> key(name);
      int nch = 16;
      QBFC1(JPUT, tab, iarec, fld, key.span(), nch);
    }
    Chars<72> typ(type);
    int nch = 72;
    QBFC1(JPUT, typTab, iarec, typFld, typ.span(), nch);
  };
  for (const char* name : {"DNV-B1", "DNV-C", "USER-1"}) putCurve(name, name[0] == 'U' ? "USER" : "LOGA");
  const auto same = [&](const std::string& what) {
    // Twice each: as brought up to date and as kept.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(listOf("FUN.NAM", "WAV-SPC", 8), truth("FUN.NAM", "WAV-SPC", 8)) << what;
      EXPECT_EQ(listOf("SNC.NAM", "LOGA", 16), truth("SNC.NAM", "LOGA", 16)) << what;
      EXPECT_EQ(listOf("SNC.NAM", "USER", 16), truth("SNC.NAM", "USER", 16)) << what;
    }
  };
  same("as made");
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    ASSERT_EQ(PutFunction("PX" + n, k % 2 ? "WAV-SPC-PM" : "WAV-SPR", {1}), 0);
    putCurve("CURVE-" + n, k % 3 ? "LOGA" : "USER");
    same("new rows " + n);
    // Rows of both rewritten to the other type, one table listed first
    // in turn.
    ASSERT_EQ(PutFunction("PX" + n, k % 2 ? "WAV-SPR" : "WAV-SPC-JS", {1}), 0);
    putCurve(k % 2 ? "DNV-C" : "USER-1", k % 2 ? "USER" : "LOGA");
    if (k % 2) {
      EXPECT_EQ(listOf("SNC.NAM", "USER", 16), truth("SNC.NAM", "USER", 16)) << k;
    } else {
      EXPECT_EQ(listOf("FUN.NAM", "WAV-SPC", 8), truth("FUN.NAM", "WAV-SPC", 8)) << k;
    }
    same("rows rewritten " + n);
  }
}

// A list by type leaves the table's access count (kept in the model file)
// where reading every row would leave it: the count of a row's key looked
// up, its type read, and the name of every row listed read, whether the
// rows were read, kept or brought up to date.
TEST_F(FunTabTest, NameListsCountTheAccessesOfReadingEveryRow) {
  PutSpectra();
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID("FUN.NAM", idtab, idfld, kind, ierr);
  int typTab = 0, typFld = 0;
  QBGTID("FUN.TYP", typTab, typFld, kind, ierr);
  ASSERT_EQ(ierr, 0);
  // Every row's key and type read in key order, and the names of the rows
  // of the type, up to MAXN (the row past them read before it stops).
  const auto everyRow = [&](std::string_view prefix, int maxn) {
    std::vector<std::string> out;
    int rows = 0;
    QBNREC(idtab, rows);
    for (int i = 1; i <= rows; ++i) {
      int iarec = JNOADR;
      QBADIX(idtab, idfld, JNONE, i, iarec);
      Chars<72> typ;
      int nch = 0;
      QBFC1(JGET, typTab, iarec, typFld, typ.span(), nch);
      if (typ.view().substr(0, prefix.size()) != prefix) continue;
      if (static_cast<int>(out.size()) == maxn) break;
      Chars<8> name;
      QBFC1(JGET, idtab, iarec, idfld, name.span(), nch);
      out.push_back(name.str());
    }
    return out;
  };
  const auto counted = [&](const std::function<void()>& reading) {
    const int32_t before = qb::Rca(idtab, qb::kStNAREC);
    reading();
    return qb::Rca(idtab, qb::kStNAREC) - before;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"a new function", [] { PutFunction("PM3", "WAV-SPC-PM", {1}); }},
      {"a type rewritten", [] { PutFunction("JS1", "WAV-SPR-COS", {1}); }},
      {"many functions at once",
       [] {
         for (int k = 0; k < 300; ++k)
           PutFunction("M" + std::to_string(1000 + k), k % 2 ? "WAV-SPC-PM" : "WAV-SPR", {1});
       }},
      {"one function among many", [] { PutFunction("M1001", "EQU-SPC", {1}); }},
      {"the model closed and opened again",
       [this] {
         Close();
         BringModel(false);
       }},
  };
  const std::vector<std::pair<const char*, int>> lists = {{"WAV-SP", 2000}, {"WAV-SPC-PM", 2}, {"WAV-SPR", 2000}};
  for (const auto& [what, change] : changes) {
    change();
    for (const auto& [prefix, maxn] : lists) {
      // Twice: as read or brought up to date, and as kept.
      for (int k = 0; k < 2; ++k) {
        std::vector<std::string> listed, read;
        const int32_t byList = counted([&, p = prefix, n = maxn] { listed = List(p, n); });
        const int32_t byRows = counted([&, p = prefix, n = maxn] { read = everyRow(p, n); });
        EXPECT_EQ(listed, read) << what << ", " << prefix;
        EXPECT_EQ(byList, byRows) << what << ", " << prefix << ", " << k;
      }
    }
  }
}

TEST(FunTabOrder, NumbersAtTheEndOrderByValue) {
  // Names that fill their field are not justified; leading zeros count
  // for nothing.
  std::string names = "PM10    PM2     PM01    A       ABCDEFG9ABCDEFG1X9      X       ";
  ZUJUST(8, std::span<char>(names), 8);
  EXPECT_EQ(names, "A       ABCDEFG1ABCDEFG9PM01    PM2     PM10    X       X9      ");
  std::string zeros = "R000    R00     ";
  ZUJUST(2, std::span<char>(zeros), 8);
  EXPECT_EQ(zeros, "R000    R00     ");
}

TEST_F(FunTabTest, ControlDataIsStoredAndRead) {
  ASSERT_EQ(PutFunction("JS1", "WAV-SPC-JONSWAP", {3.5f, 8.0f, 3.3f, 0.07f}), 0);
  Chars<16> typ;
  Chars<216> txt;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 99;
  ZUAFUN("GET", "JS1", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(typ.str(), "WAV-SPC-JONSWAP");
  EXPECT_EQ(std::string(txt.view().substr(0, 8)), "line one");
  EXPECT_EQ(std::string(txt.view().substr(72, 8)), "line two");
  EXPECT_EQ(scl, (std::array<int32_t, 2>{1, 1}));
  EXPECT_EQ(npar, 4);
  EXPECT_EQ(par[3], 0.07f);
  npar = 2;
  par.fill(0);
  ZUAFUN("GET", "JS1", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(npar, 2);
  EXPECT_EQ(par[2], 0.0f);

  // A row keeps the room it was made with.
  std::vector<float> more{9, 9, 9, 9, 9, 9};
  npar = 6;
  ZUAFUN("PUT", "JS1", typ.span(), txt.span(), scl, npar, more, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(npar, 4);
  npar = 9;
  ZUAFUN("GET", "JS1", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(npar, 4);
  EXPECT_EQ(par[3], 9.0f);

  npar = 5;
  ZUAFUN("GET", "NOPE", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(npar, 0);
  EXPECT_TRUE(Said("Function named NOPE     does not exist"));
  EXPECT_TRUE(Said("No function control data return"));
}

// A row put with a type of 16 characters and three lines of 72 has its
// type, text and scales written in one go; put with a longer type room
// (the same 16 characters stored) the field calls write them. The same
// puts on two fresh models, one way on each, leave the same words, access
// counts and page clock, for rows made and rows written again.
TEST_F(FunTabTest, ControlDataPutInOneGoIsWhatTheFieldCallsWrite) {
  const std::string lines = std::string("Heave  Dir=30.0  JON").append(52, ' ') +
                            std::string("Angular Frequency (rad/s)").append(47, '.') + "Energy density ((l**2)*s)";
  struct Case {
    const char* name;
    const char* type;
    std::string text;
    std::array<int32_t, 2> scl;
  } cases[] = {
      {"INRS   1", "RES-SPC-AUTO", lines, {1, 1}},
      {"JS1", "WAV-SPC-JONSWAP1", std::string(216, 'x'), {0, -3}},  // a type as long as its field
      {"EMPTY", "", "", {7, 2147483647}},
      {"INRS   1", "RES-SPC-CROSS", lines.substr(0, 100), {2, 1}},  // written again
  };
  // Per put: the table's access count and the page clock it moved on, then
  // the row's type, text and scale words.
  const auto puts = [&](bool oneGo) {
    int idtab = 0, kind = 0, ierr = 0;
    std::array<int, 3> fields{};  // type, text, scales
    QBGTID("FUN.TYP", idtab, fields[0], kind, ierr);
    QBGTID("FUN.TXT", idtab, fields[1], kind, ierr);
    QBGTID("FUN.SCL", idtab, fields[2], kind, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<std::vector<int32_t>> out;
    for (const Case& c : cases) {
      Chars<16> type(c.type);
      Chars<17> room(c.type);
      Chars<216> txt(c.text);
      std::array<float, 3> par{1, 2, 3};
      std::array<int32_t, 2> scl = c.scl;
      int npar = 3, st = 99;
      const int32_t accesses = qb::Rca(idtab, qb::kStNAREC), clock = qb::W(qb::kTIMEC);
      ZUAFUN("PUT", c.name, oneGo ? type.span() : room.span(), txt.span(), scl, npar, par, st);
      EXPECT_EQ(st, 0) << c.name;
      std::vector<int32_t>& got = out.emplace_back();
      got = {qb::Rca(idtab, qb::kStNAREC) - accesses, qb::W(qb::kTIMEC) - clock};
      const int iarec = ZuFunctionRecord(c.name);
      for (const auto& [field, n] : {std::pair{fields[0], 4}, {fields[1], 54}, {fields[2], 2}}) {
        std::vector<int32_t> w(static_cast<size_t>(n), -7);
        EXPECT_TRUE(qb::ReadFieldWords(idtab, iarec, field, w)) << c.name;
        got.insert(got.end(), w.begin(), w.end());
      }
    }
    return out;
  };
  const auto oneGo = puts(true);
  Close();
  BringModel(true);
  const auto byCalls = puts(false);
  ASSERT_EQ(oneGo.size(), byCalls.size());
  for (size_t k = 0; k < oneGo.size(); ++k) EXPECT_EQ(oneGo[k], byCalls[k]) << cases[k].name << ", put " << k;
}

TEST_F(FunTabTest, TabulatedValuesAreCutAt201AndReplaced) {
  ASSERT_EQ(PutFunction("USR1", "WAV-SPC-USER", {300}), 0);
  std::vector<float> frq(300), amp(300);
  for (int i = 0; i < 300; ++i) {
    frq[i] = 0.01f * i;
    amp[i] = 2.0f * i;
  }
  std::array<float, 201> f{}, a{};
  int n = -1, st = 99;
  ZUGFUA("USR1", n, f, a, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 0);
  ZUPFUA("USR1", 300, frq, amp, st);
  EXPECT_EQ(st, 0);
  ZUGFUA("USR1", n, f, a, st);
  EXPECT_EQ(n, 201);
  EXPECT_EQ(f[200], frq[200]);
  EXPECT_EQ(a[200], amp[200]);
  ZUPFUA("USR1", 3, std::vector<float>{1, 2, 3}, std::vector<float>{4, 5, 6}, st);
  ZUGFUA("USR1", n, f, a, st);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(a[2], 6.0f);
  ZUPFUA("NOPE", 3, frq, amp, st);
  EXPECT_EQ(st, -1);
  n = 7;
  ZUGFUA("NOPE", n, f, a, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(n, 7);
}

}  // namespace
}  // namespace korvel::envtest
