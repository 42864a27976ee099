// The default keys of a new model.
#include <cmath>

#include "qb/src/accessors.h"
#include "qb/src/defaults_table.h"
#include "tests/qb/store_fixture.h"

namespace korvel::qbtest {
namespace {

TEST(DefaultKeysTable, HoldsTheKeysInDefinitionOrder) {
  const auto keys = DefaultKeys();
  int scalars = 0;
  int arrays = 0;
  // Entries are counted, not distinct names: a key held in two tables adds two to the 120 scalars.
  // Every kind but 'A' counts as a scalar.
  for (const DefaultKey& d : keys) (d.kind == 'A' ? arrays : scalars)++;
  EXPECT_EQ(scalars, 120);
  EXPECT_EQ(arrays, 2);
  EXPECT_EQ(keys.front().key, "COMPANY NAME");
  EXPECT_EQ(keys[20].key, "DRAW GRID");
  EXPECT_EQ(keys.back().key, "VLD SET TITLE");
  // A key in two tables: the double precision value first.
  const auto at = std::find_if(keys.begin(), keys.end(), [](const DefaultKey& d) { return d.key == "GRA BAR WIDT"; });
  // The assertion must be the fatal kind, since the next lines dereference the iterator and its
  // successor.
  ASSERT_NE(at, keys.end());
  EXPECT_EQ(at->kind, 'D');
  EXPECT_EQ((at + 1)->kind, 'R');
}

class DefaultsTest : public StoreTest {};

TEST_F(DefaultsTest, ANewModelHoldsEveryDefaultWithItsResetFlag) {
  Bring(true);
  // Every key exists in the table of its kind.
  for (const DefaultKey& d : DefaultKeys()) {
    // The kind letter picks the table: 'D' gives "DC", for instance. Whatever is not I, R, D or T
    // falls through to "IA", which is how the array keys ('A') are looked up.
    const char* kind = d.kind == 'I' ? "IC" : d.kind == 'R' ? "RC" : d.kind == 'D' ? "DC" : d.kind == 'T' ? "TC" : "IA";
    EXPECT_TRUE(HBEXKY(kind, d.key)) << d.key;
  }
  struct IntCase {
    const char* key;
    int32_t value;
  };
  for (const IntCase& c : std::vector<IntCase>{{"DISP WI RIGH", 120},
                                               {"DISP DEVICE", 72},
                                               {"PLOT DEVICE", 90},
                                               {"FIL DBS UNIT", 11},
                                               {"FIL DMP UNIT", 7},
                                               {"GRA BAR FILL", -1},
                                               {"PRINT PAG-HE", 60},
                                               {"VLD SET TITLE", 0}}) {
    // Matches none of the expected values, so a read that leaves v alone fails even for the key
    // whose default is 0.
    int32_t v = -999;
    HBGEIC(c.key, v);
    EXPECT_EQ(v, c.value) << c.key;
  }
  struct TextCase {
    const char* key;
    const char* value;
  };
  for (const TextCase& c : std::vector<TextCase>{{"FIL PLO PRFX", "/work/models/"},
                                                 {"FIL THD PRFX", "/work/models/"},
                                                 {"FIL PRT NAME", "HULL"},
                                                 {"FIL RIF NAME", "R1"},
                                                 {"FIL THD EXT1", "VKB Direct Access"},
                                                 {"SYSTEM NAME", "VANTO"},
                                                 {"VERSION DATE", "01-JAN-2026"},
                                                 {"COMPANY NAME", ""}}) {
    Chars<80> t;
    HBGETC(c.key, t);
    EXPECT_EQ(t.trimmed(), c.value) << c.key;
  }
  // Both start at 1 because the expected value is 0: a getter that stored nothing would otherwise
  // pass.
  float r = 1;
  double d = 1;
  HBGERC("GRA X MIN", r);
  HBGEDC("GRA X MIN", d);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(d, 0.0);
  HBGERC("DRAW EYE X", r);
  // The f suffix matters: 0.6 has no exact binary form, and the stored float would not equal the
  // double 0.6.
  EXPECT_EQ(r, 0.6f);
  int32_t arr[25] = {};
  int n = 0;
  int ierr = 0;
  // The buffer holds 25 elements, more than the key has, so n = 20 shows the stored length and
  // arr[19] is the last value.
  HBGEIA("GRA LIN M-TY", 25, 1, n, arr, ierr);
  EXPECT_EQ(n, 20);
  EXPECT_EQ(arr[19], -1);
  // Reset flags straight from the records.
  int idtab = 0, res = 0, key = 0, kind = 0;
  QBGTID("DIC.RES", idtab, res, kind, ierr);
  QBGTID("DIC.KEY", idtab, key, kind, ierr);
  for (const auto& [k, flag] : std::vector<std::pair<const char*, int>>{
           {"DISP DESTINA", 1}, {"PLOT COLOUR", 0}, {"PRINT SCR-HE", 1}, {"DRAW GRID", 0}}) {
    int ipos = 0, iarec = 0;
    // The lookup takes all 16 characters, not just the key's own length. The temporary Chars lives
    // until the call returns; a view kept beyond this statement would dangle.
    QBKCH1(idtab, key, std::string_view(Chars<16>(k).span().data(), 16), ipos, iarec);
    int32_t got = -1;
    QBFI1(JGET, idtab, iarec, res, got);
    EXPECT_EQ(got, flag) << k;
  }
}

// DISP DEVICE is defined as 5 before HBINCD runs. The installed list answers 93 to any request, so
// 5 and 93 afterwards tell a kept key from a filled one.
TEST_F(DefaultsTest, AnExistingDeviceKeyIsKeptAndTheListNotAsked) {
  Bring(true, false);
  // Static, so the lambda can count without a capture; set to 0 separately because the initialiser
  // runs once per process, even if the test is repeated.
  static int asked = 0;
  asked = 0;
  HbSetDeviceList([](std::string_view, std::span<char>, std::span<int32_t> codes, int, int&, int& status) {
    ++asked;
    codes[0] = 93;
    status = 0;
  });
  int ierr = 0;
  HBDFIC("DISP DEVICE", 5, "", ierr);
  HBINCD("P", "N", "PROG", "V", "D", 0, 11, ierr);
  EXPECT_EQ(ierr, 0);
  int32_t v = 0;
  HBGEIC("DISP DEVICE", v);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(asked, 1);  // the hardcopy device only
  HBGEIC("PLOT DEVICE", v);
  EXPECT_EQ(v, 93);
}

TEST(DeviceList, AnswersEachMode) {
  // The device list outlives a single test, so a function set elsewhere is dropped before the
  // answers are checked.
  HbSetDeviceList(nullptr);
  Chars<120> names;
  int32_t codes[6] = {};
  int count = 0;
  int status = 0;
  PLTDEV("HARDCOPY-LIST", names, codes, 6, count, status);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(status, 1);
  // The size argument sets the limit, not the array: five devices fit in 6 (status 1) but not in 2
  // (status -1), though codes has six elements both times.
  PLTDEV("HARDCOPY-LIST", names, codes, 2, count, status);
  EXPECT_EQ(status, -1);
  // In this mode codes[0] is input: 80 selects the device whose name comes back.
  codes[0] = 80;
  PLTDEV("HARDCOPY-DEFAULT", names, codes, 1, count, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(names.span().data(), 9), "HPGL-7550");
  codes[0] = 12;
  PLTDEV("DEVICE-NAME", names, codes, 1, count, status);
  EXPECT_EQ(status, -3);
  PLTDEV("OTHER", names, codes, 1, count, status);
  EXPECT_EQ(status, -99);
  HbSetDeviceList(nullptr);
}

}  // namespace
}  // namespace korvel::qbtest
