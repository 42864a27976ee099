// The keyed settings store: keys, missing keys, definitions, the directory
// bracket, arrays and deletion by pattern.
#include <cctype>

#include "qb/src/dynarray.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "tests/qb/store_fixture.h"

namespace korvel::qbtest {
namespace {

TEST_F(StoreTest, KeysAreNormalisedAndMissingKeysChangeNothing) {
  Bring(true);
  int32_t v = 0;
  HBGEIC("disp wi left", v);
  EXPECT_EQ(v, 60);
  HBCHIC("DISP WI LEFT     and more", 61);  // only the first 16 characters count
  HBGEIC("DISP WI LEFT", v);
  EXPECT_EQ(v, 61);
  Messages().clear();
  v = 12345;
  HBGEIC("NO SUCH KEY", v);
  EXPECT_EQ(v, 12345);
  EXPECT_TRUE(Said("HBGEIC: Attempt to get a non-existing Integer Value"));
  EXPECT_TRUE(Said("HBGEIC: Key: NO SUCH KEY"));
  HBCHRC("NO SUCH KEY", 2.5f);
  EXPECT_TRUE(Said("HBCHRC: Attempt to change a non-existing Real Value"));
  EXPECT_FALSE(HBEXKY("RC", "NO SUCH KEY"));
  // Defining an existing key changes nothing.
  int ierr = -1;
  HBDFIC("DISP WI LEFT", 1, "RESET", ierr);
  EXPECT_EQ(ierr, 0);
  HBGEIC("DISP WI LEFT", v);
  EXPECT_EQ(v, 61);
  // Text values are cut to 80 and read into any length.
  const std::string longText = std::string(79, 'x') + "YZ";
  HBDFTC("LONG TEXT", longText, "", ierr);
  Chars<12> shortOut;
  Chars<100> longOut;
  HBGETC("LONG TEXT", shortOut);
  HBGETC("LONG TEXT", longOut);
  EXPECT_EQ(std::string(shortOut.span().data(), 12), std::string(12, 'x'));
  EXPECT_EQ(std::string(longOut.span().data(), 100), std::string(79, 'x') + "Y" + std::string(20, ' '));
  // Only the letters a to z are raised: the characters next to them and
  // those beyond the first 128 are kept.
  HBDFIC(
      "mixed`{~\xe1"
      "az",
      5, "", ierr);
  EXPECT_TRUE(HBEXKY("IC",
                     "MIXED`{~\xe1"
                     "AZ"));
  EXPECT_FALSE(HBEXKY("IC",
                      "MIXED@[^\xc1"
                      "AZ"));
  // Kinds are separate name spaces.
  EXPECT_TRUE(HBEXKY("IC", "DISP DEVICE"));
  EXPECT_FALSE(HBEXKY("RC", "DISP DEVICE"));
  EXPECT_FALSE(HBEXKY("XX", "DISP DEVICE"));
}

TEST_F(StoreTest, TheCallersDirectoryIsCurrentAgainAfterEveryCall) {
  Bring(true);
  Chars<80> text("Second directory");
  int mxtab = 8, mxfld = 16, msdir = 8 * 4096, ierr = 0;
  QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  int unit = 0, dir = 0;
  QBCURD(unit, dir);
  ASSERT_EQ(dir, 2);
  int32_t v = 0;
  HBGEIC("DISP WI TOP", v);
  EXPECT_EQ(v, 100);
  QBCURD(unit, dir);
  EXPECT_EQ(dir, 2);
  // One level: a second selection keeps the first saved directory.
  int ival = 0;
  HBSDIR("HB", ival);
  HBSDIR("HB", ival);
  QBCURD(unit, dir);
  EXPECT_EQ(dir, 1);
  HBSDIR("RESET", ival);
  QBCURD(unit, dir);
  EXPECT_EQ(dir, 2);
  HBSDIR("hb", ival);
  EXPECT_EQ(ival, -2);
}

TEST_F(StoreTest, SelectionBeforeInstallLeavesTheDirectory) {
  int ival = 5;
  HBSDIR("HB", ival);
  EXPECT_EQ(ival, -1);
  HBSDIR("RESET", ival);
  EXPECT_EQ(ival, 0);
}

// Definitions made as one batch: inside it the values are found, changed
// and tested as they are made, the caller's directory is current for them,
// and each value table's index ends holding every record once in key
// order; a batch on a store that holds values already runs as the calls
// one by one.
TEST_F(StoreTest, ABatchOfDefinitionsLeavesEveryIndexInKeyOrder) {
  Bring(true, false);
  Chars<80> text("Second directory");
  int mxtab = 8, mxfld = 16, msdir = 8 * 4096, ierr = 0;
  QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  const auto current = [] {
    int unit = 0, dir = 0;
    QBCURD(unit, dir);
    return dir;
  };
  const char* const keys[] = {"MIDDLE", "ZULU", "ALPHA", "alpha", "KILO", "BRAVO"};
  int32_t seen = 0;
  bool found = false;
  HbDefineMany([&] {
    EXPECT_EQ(current(), 2);
    int e = 0;
    for (int i = 0; i < 6; ++i) {
      HBDFIC(keys[i], 10 + i, "", e);
      HBDFRC(keys[i], 0.5f + static_cast<float>(i), "", e);
      HBDFTC(keys[i], keys[i], "", e);
      HBDFDC(keys[i], 2.0 * i, "", e);
    }
    HBGEIC("alpha", seen);
    HBCHIC("KILO", 99);
    found = HBEXKY("DC", "BRAVO") && !HBEXKY("DC", "NONE");
    EXPECT_EQ(current(), 2);
  });
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(seen, 12);  // the first definition of the key holds
  EXPECT_TRUE(found);
  int ival = 0;
  HBSDIR("HB", ival);
  const auto inKeyOrder = [](const char* table, int records) {
    SCOPED_TRACE(table);
    int idtab = 0, key = 0, kind = 0, e = 0;
    QBGTID(std::string(table) + ".KEY", idtab, key, kind, e);
    ASSERT_EQ(e, 0);
    int n = 0;
    EXPECT_EQ(QBNREC(idtab, n), records);
    std::vector<std::vector<int32_t>> words;
    for (const int32_t r : IndexOrder(idtab, key)) words.push_back(GetWords(idtab, r, key, 4));
    EXPECT_EQ(static_cast<int>(words.size()), records);
    for (size_t i = 1; i < words.size(); ++i) EXPECT_LT(words[i - 1], words[i]) << i;
  };
  for (const char* table : {"DIC", "DRC", "DCC", "DDC"}) inKeyOrder(table, 5);
  HBSDIR("RESET", ival);
  int32_t v = 0;
  HBGEIC("KILO", v);
  EXPECT_EQ(v, 99);
  float r = 0;
  HBGERC("ZULU", r);
  EXPECT_EQ(r, 1.5f);
  HbDefineMany([&] {
    int e = 0;
    HBDFIC("0 FIRST", 7, "", e);
    HBDFIC("MIDDLE", 70, "", e);
  });
  HBGEIC("0 FIRST", v);
  EXPECT_EQ(v, 7);
  HBGEIC("MIDDLE", v);
  EXPECT_EQ(v, 10);
  HBSDIR("HB", ival);
  inKeyOrder("DIC", 6);
  HBSDIR("RESET", ival);
  EXPECT_EQ(current(), 2);
}

// Values defined in a batch of a new store, where their records are
// written in one go, hold the words and count the accesses that values
// defined one by one do: key, count of fields, default, current value and
// reset flag of every kind, in every value table.
TEST_F(StoreTest, ABatchOfValuesHoldsWhatValuesDefinedOneByOneHold) {
  struct Held {
    std::vector<std::vector<int32_t>> words;
    std::vector<int32_t> accesses;
  };
  const auto define = [](int& e) {
    for (int i = 0; i < 3; ++i) {
      const std::string key = "VALUE " + std::to_string(i);
      HBDFIC(key, 10 + i, i == 1 ? "RESET" : "", e);
      HBDFRC(key, 0.25f * static_cast<float>(i), i == 2 ? "RESET" : "", e);
      HBDFTC(key, "text " + std::to_string(i), i == 0 ? "RESET" : "", e);
      HBDFDC(key, 1.5 * i, "", e);
    }
  };
  const auto held = [&](bool batch) {
    Bring(true, false);
    int e = 0;
    if (batch) {
      HbDefineMany([&] { define(e); });
    } else {
      define(e);
    }
    EXPECT_EQ(e, 0);
    int ival = 0;
    HBSDIR("HB", ival);
    Held h;
    for (const char* table : {"DIC", "DRC", "DCC", "DDC"}) {
      int idtab = 0, field = 0, kind = 0, ierr = 0;
      QBGTID(std::string(table) + ".KEY", idtab, field, kind, ierr);
      h.accesses.push_back(qb::Rca(idtab, qb::kStNAREC));
      for (const int32_t r : ChainOrder(idtab)) {
        for (const char* name : {".KEY", ".NFL", ".DEF", ".CUR", ".RES"}) {
          QBGTID(std::string(table) + name, idtab, field, kind, ierr);
          h.words.push_back(GetWords(idtab, r, field, std::string_view(table) == "DCC" ? 20 : 2));
        }
      }
    }
    HBSDIR("RESET", ival);
    Close();
    return h;
  };
  const Held oneByOne = held(false);
  const Held batch = held(true);
  EXPECT_EQ(batch.words.size(), 4u * 3 * 5);
  EXPECT_EQ(batch.words, oneByOne.words);
  EXPECT_EQ(batch.accesses, oneByOne.accesses);
}

// A batch larger than the few keys of the other cases: every key made is
// found again inside the batch and after it, a second definition of a key
// (in another case, or longer than 16 characters) leaves the first value,
// and a key that differs from one made only in its last character is a key
// of its own.
TEST_F(StoreTest, ABatchOfManyKeysFindsEachKeyItMade) {
  Bring(true, false);
  constexpr int kKeys = 700;
  const auto key = [](int i) { return "MANY KEY " + std::to_string(100000 + i); };  // 15 characters
  int inside = 0;
  HbDefineMany([&] {
    int e = 0;
    for (int i = 0; i < kKeys; ++i) {
      HBDFIC(key(i), i, "", e);
      HBDFTC(key(i), "text " + std::to_string(i), "", e);
      ASSERT_EQ(e, 0);
    }
    for (int i = 0; i < kKeys; ++i) {
      std::string lower = key(i);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      HBDFIC(lower, -1, "", e);
      HBDFIC(key(i) + " and more", -2, "", e);
      int32_t v = -3;
      HBGEIC(key(i), v);
      if (v == i) ++inside;
    }
    EXPECT_FALSE(HBEXKY("IC", "MANY KEY 1000000"));
    EXPECT_TRUE(HBEXKY("IC", "MANY KEY 100000"));
  });
  EXPECT_EQ(inside, kKeys);
  int after = 0;
  for (int i = 0; i < kKeys; ++i) {
    int32_t v = -3;
    HBGEIC(key(i), v);
    Chars<20> text;
    HBGETC(key(i), text);
    if (v == i && text.trimmed() == "text " + std::to_string(i)) ++after;
  }
  EXPECT_EQ(after, kKeys);
}

// Arrays longer than the few values the put copies on the stack are
// written and read back whole, at a position and appended.
TEST_F(StoreTest, LongArraysAreWrittenWhole) {
  Bring(true, false);
  std::vector<int32_t> values(1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(3 * i + 1);
  std::vector<float> reals(600);
  for (size_t i = 0; i < reals.size(); ++i) reals[i] = 0.5f * static_cast<float>(i);
  int ierr = 0;
  HBPUIA("LONG INTS", 1000, values, 1, ierr);
  ASSERT_EQ(ierr, 0);
  HBPUIA("LONG INTS", 300, std::span(values).subspan(700), 900, ierr);  // 100 over, 200 appended
  ASSERT_EQ(ierr, 0);
  HBPURA("LONG REALS", 600, reals, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<int32_t> ints(1200, 0);
  int n = 0;
  HBGEIA("LONG INTS", 1200, 1, n, ints, ierr);
  ASSERT_EQ(n, 1199);
  std::vector<int32_t> want(values.begin(), values.begin() + 899);
  want.insert(want.end(), values.begin() + 700, values.end());
  EXPECT_EQ(std::vector<int32_t>(ints.begin(), ints.begin() + n), want);
  std::vector<float> got(600, 0.0f);
  n = 0;
  HBGERA("LONG REALS", 600, 1, n, got, ierr);
  EXPECT_EQ(n, 600);
  EXPECT_EQ(got, reals);
}

TEST_F(StoreTest, ArraysReadAndWriteByPosition) {
  Bring(true, false);
  const std::vector<int32_t> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int ierr = 0;
  HBPUIA("ARRAY", 10, ten, 1, ierr);
  ASSERT_EQ(ierr, 0);
  struct ReadCase {
    int nmax, ifirst, n;
    int wantN, wantErr, wantFirst;
  };
  for (const ReadCase& c :
       std::vector<ReadCase>{{20, 4, 0, 7, 0, 4}, {5, 4, 0, 5, 2, 4}, {20, 11, 0, 0, 0, 0}, {20, 0, 3, 3, 0, 1}}) {
    std::vector<int32_t> out(20, 0);
    int n = c.n;
    HBGEIA("array", c.nmax, c.ifirst, n, out, ierr);
    EXPECT_EQ(n, c.wantN) << c.ifirst;
    EXPECT_EQ(ierr, c.wantErr) << c.ifirst;
    EXPECT_EQ(out[0], c.wantFirst) << c.ifirst;
  }
  struct WriteCase {
    int ifirst;
    std::vector<int32_t> want;
  };
  const std::vector<int32_t> three{-1, -2, -3};
  for (const WriteCase& c : std::vector<WriteCase>{{9, {1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3}},
                                                   {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -2, -3}},
                                                   {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -2, -3}}}) {
    HBKYIA("ARRAY");
    HBPUIA("ARRAY", 10, ten, 1, ierr);
    HBPUIA("ARRAY", 3, three, c.ifirst, ierr);
    std::vector<int32_t> out(20, 0);
    int n = 0;
    HBGEIA("ARRAY", 20, 1, n, out, ierr);
    out.resize(static_cast<size_t>(n));
    EXPECT_EQ(out, c.want) << c.ifirst;
  }
  int n = 0;
  std::vector<int32_t> out(2);
  HBGEIA("MISSING", 2, 1, n, out, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(n, 0);
  // Texts and reals.
  const std::string texts = "ONE TWO SIX ";
  HBPUTA("DISPLAY ID Spec", 3, std::span<const char>(texts.data(), texts.size()), 1, ierr, 4);
  Chars<12> back;
  HBGETA("display id spec", 3, 1, n, back, ierr, 4);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::string(back.span().data(), 12), texts);
  HBKYTA("DISPLAY ID Spec");
  EXPECT_FALSE(HBEXKY("TA", "DISPLAY ID SPEC"));
  const std::vector<float> reals{0.5f, 1.5f};
  HBPURA("PHASE ANGLES", 2, reals, 1, ierr);
  std::vector<float> rback(2);
  HBGERA("PHASE ANGLES", 2, 1, n, rback, ierr);
  EXPECT_EQ(rback, reals);
}

// A few values of an array read again are given as read, each use counting
// the accesses of the reading, until the array's record is written (by the
// store or past it), deleted or made.
TEST_F(StoreTest, AFewArrayValuesReadAgainAreTheirReadingUntilTheRecordIsWritten) {
  Bring(true, false);
  int ierr = 0;
  HBPUIA("FORWARD SPEED", 3, std::vector<int32_t>{0, 1, 0}, 1, ierr);
  HBPURA("LENGTHS", 2, std::vector<float>{100.0f, 200.0f}, 1, ierr);
  int dir = 1;
  HBSDIR("INSTALL", dir);  // the model opened again: the arrays written before
  struct Read {
    int n = 0, ierr = 0;
    float value = 0.0f;
    QbKept::Counts counted;
  };
  const auto read = [](bool real, std::string_view key, int ifirst) {
    Read r;
    r.n = 1;  // one value wanted
    const QbKeptReads::Tally tally;
    if (real) {
      std::array<float, 1> v{-1.0f};
      HBGERA(key, 1, ifirst, r.n, v, r.ierr);
      r.value = v[0];
    } else {
      std::array<int32_t, 1> v{-1};
      HBGEIA(key, 1, ifirst, r.n, v, r.ierr);
      r.value = static_cast<float>(v[0]);
    }
    r.counted = tally.Counted();
    return r;
  };
  // Three readings alike: the first's value and accesses every time.
  const auto expectRead = [&](bool real, std::string_view key, int ifirst, float want, const char* what) {
    const Read first = read(real, key, ifirst);
    EXPECT_EQ(first.n, 1) << what;
    EXPECT_EQ(first.ierr, 0) << what;
    EXPECT_EQ(first.value, want) << what;
    EXPECT_FALSE(first.counted.tables.empty()) << what;
    for (int again = 0; again < 2; ++again) {
      const Read r = read(real, key, ifirst);
      EXPECT_EQ(r.value, want) << what;
      EXPECT_EQ(r.n, 1) << what;
      EXPECT_EQ(r.counted.tables, first.counted.tables) << what;
    }
  };
  expectRead(false, "forward speed", 2, 1.0f, "an integer");
  expectRead(false, "FORWARD SPEED", 3, 0.0f, "another place");
  expectRead(true, "LENGTHS", 2, 200.0f, "a real");
  // The record written past the store.
  int idtab = 0, arr = 0, key = 0, kind = 0;
  QBGTID("DIA.ARR", idtab, arr, kind, ierr);
  QBGTID("DIA.KEY", idtab, key, kind, ierr);
  std::string padded = "FORWARD SPEED";
  padded.resize(24, ' ');
  int pos = 0, iarec = 0;
  QBKCH1(idtab, key, padded, pos, iarec);
  std::array<int32_t, 1> seven{7};
  int one = 1;
  DEDYIA(JPUT, idtab, iarec, arr, 2, one, seven);
  expectRead(false, "FORWARD SPEED", 2, 7.0f, "written past the store");
  // Written through the store, and read at every reading since.
  HBPURA("LENGTHS", 1, std::vector<float>{300.0f}, 2, ierr);
  expectRead(true, "LENGTHS", 2, 300.0f, "written by the store");
  HBPURA("LENGTHS", 1, std::vector<float>{400.0f}, 2, ierr);
  expectRead(true, "LENGTHS", 2, 400.0f, "written again");
  // Deleted, then made again.
  HBKYIA("FORWARD SPEED");
  const Read gone = read(false, "FORWARD SPEED", 2);
  EXPECT_EQ(gone.ierr, -1);
  EXPECT_EQ(gone.n, 0);
  HBPUIA("FORWARD SPEED", 2, std::vector<int32_t>{5, 6}, 1, ierr);
  expectRead(false, "FORWARD SPEED", 2, 6.0f, "made again");
}

TEST_F(StoreTest, APatternDeletesExactlyTheMatchingKeys) {
  Bring(true, false);
  const std::vector<int32_t> one{1};
  int ierr = 0;
  std::vector<std::string> kept{"PREFIXA 1", "PREFI", "OTHER 1", "PREFIY"};
  for (int k = 0; k < 45; ++k) HBPUIA("PREFIX " + std::to_string(100 + k), 1, one, 1, ierr);
  for (const std::string& key : kept) HBPUIA(key, 1, one, 1, ierr);
  HBPUIA("PREFIX", 1, one, 1, ierr);  // the prefix alone, without the blank: kept too
  HBKYIA("PREFIX *");
  for (int k = 0; k < 45; ++k) EXPECT_FALSE(HBEXKY("IA", "PREFIX " + std::to_string(100 + k))) << k;
  for (const std::string& key : kept) EXPECT_TRUE(HBEXKY("IA", key)) << key;
  // The last key in key order is examined too; "*" empties the table.
  HBPUIA("ZZZ LAST", 1, one, 1, ierr);
  HBKYIA("ZZZ *");
  EXPECT_FALSE(HBEXKY("IA", "ZZZ LAST"));
  HBKYIA("&THER*");
  EXPECT_FALSE(HBEXKY("IA", "OTHER 1"));
  HBKYIA("*");
  EXPECT_FALSE(HBEXKY("IA", "PREFI"));
  EXPECT_FALSE(HBEXKY("IA", "GRA LIN M-TY"));
}

}  // namespace
}  // namespace korvel::qbtest
