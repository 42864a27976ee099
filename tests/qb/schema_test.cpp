// Tables and fields: record layout, definitions found again after a
// reopen, mismatches against the saved definitions, key-block tables, and
// the argument checks.
#include "qb_fixture.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/packing.h"
#include "qb/src/pagearea.h"

namespace korvel::qbtest {
namespace {

using qb::Fld;
using qb::Tab;

// Gives a test a new model file with a directory open for writing on unit 11. Tables and fields go
// into whichever directory is current, so a test that opens a second one has to switch back before
// it looks at the first again.
class Schema : public QbTest {
 protected:
  void SetUp() override {
    QbTest::SetUp();
    file_ = Path("schema.MOD");
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(11, JNEW, file_, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenDirectory(11, JNEWRW);
  }

  // Saves, closes and opens the directory again (read and write).
  void Reopen() {
    // The definitions must be saved before the directory is opened as an old one; what later calls
    // define is then compared with what was saved here.
    int unit = 11, iddir = 1, ierr = 0;
    QBDIRS(unit, iddir, 1, ierr);
    ASSERT_EQ(ierr, 0);
    OpenDirectory(11, JOLDRW);
  }

  // Defines a field in the table last named to QBTAB and returns its slot. With idfld 0 the slot
  // is found by name, or a free one is taken; another value asks for that very slot. The result is
  // 0 when there is no table to join or no slot left.
  int Field(std::string_view name, int kind, int lafld = JNONE, int lsfld = JNONE, int idfld = 0) {
    // The four key kinds pass 0, for which QBFLD makes a key-block table, together with a block
    // length. The other kinds must pass JNONE for both, or QBFLD reports an error, as
    // ArgumentChecks shows.
    int iktab = kind == JIKEY || kind == JCKEY || kind == JIAK2 || kind == JIARD ? 0 : JNONE;
    const int lblck = iktab == 0 ? 100 : JNONE;
    QBFLD(idfld, name, kind, iktab, lblck, lafld, lsfld, "a field");
    return idfld;
  }

  // The count belongs to the current directory slot and adds up over calls, so tests that expect
  // several errors compare it with a running total.
  int Errors() const { return qb::SlotWord(qb::Slot::kNEDIR, qb::CurrentSlot()); }

  std::string file_;
};

TEST_F(Schema, RecordLayout) {
  int idtab = 0;
  QBTAB(idtab, "LAY", JINIT, "layout");
  struct Case {
    const char* name;
    int kind, lafld, lsfld;
    // IOFLD counts from 0 in units of the element size; ILTAB is the record length in bytes once
    // the field is added. LAY.INT sits at 5 * 4 = 20 and ends at 24, LAY.DBL at 3 * 8 = 24 and
    // ends at 32. The ten characters of LAY.KEY take 12 bytes, from 32 to 44.
    int iofld, iltab;
  } const cases[] = {
      {"LAY.INT", JIVAR, JNONE, JNONE, 5, 24}, {"LAY.DBL", JDVAR, JNONE, JNONE, 3, 32},
      {"LAY.KEY", JCKEY, JNONE, 10, 8, 44},    {"LAY.ARV", JIARV, JNONE, JNONE, 11, -56},
      {"LAY.RAR", JRARF, 3, JNONE, 14, -68},   {"LAY.DAR", JDARF, 2, JNONE, 9, -88},
  };
  // The order of the cases matters, as offsets build on the fields before. LAY.ARV adds 12 bytes,
  // 44 to 56, and turns ILTAB negative, which it then stays. LAY.DAR needs an 8-byte boundary and
  // so skips from 68 to 9 * 8 = 72; two doubles bring the length to 88.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int f = Field(c.name, c.kind, c.lafld, c.lsfld);
    EXPECT_EQ(Fld(f, qb::kFdIOFLD), c.iofld);
    EXPECT_EQ(Tab(idtab, qb::kTbILTAB), c.iltab);
    EXPECT_EQ(Fld(f, qb::kFdIDTBF), idtab);
  }
  // One of the six fields is the variable array and one the key; IFKEY 3 is the slot of LAY.KEY,
  // the third field defined.
  EXPECT_EQ(Tab(idtab, qb::kTbIVFLD), 1);
  EXPECT_EQ(Tab(idtab, qb::kTbNOKEY), 1);
  EXPECT_EQ(Tab(idtab, qb::kTbIFKEY), 3);
  // The fields are chained in definition order.
  int f = Tab(idtab, qb::kTbIFFLD);
  std::vector<int> chain;
  for (; f != 0; f = Fld(f, qb::kFdINFLD)) chain.push_back(f);
  EXPECT_EQ(chain, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // A double precision field first in its table starts at byte 24.
  int second = 0;
  QBTAB(second, "DBL", JINIT, "doubles");
  EXPECT_EQ(Fld(Field("DBL.VAL", JDVAR), qb::kFdIOFLD), 3);
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Schema, KeyFieldOwnsAKeyBlockTable) {
  int idtab = 0;
  QBTAB(idtab, "RUN", JINIT, "runs");
  const int key = Field("RUN.NAM", JCKEY, JNONE, 8);
  const int k2 = Field("RUN.IDS", JIAK2, 4);
  for (int f : {key, k2}) {
    // The key-block table has a slot apart from the table that holds the field. It takes the
    // field's kind as its code and the field's name as its own, and leads back to the field
    // through IFFLD.
    const int iktab = Fld(f, qb::kFdIKTAB);
    SCOPED_TRACE(iktab);
    EXPECT_NE(iktab, idtab);
    EXPECT_EQ(Tab(iktab, qb::kTbICODE), Fld(f, qb::kFdKDFLD));
    EXPECT_EQ(Tab(iktab, qb::kTbINIST), JNONE);
    EXPECT_EQ(Tab(iktab, qb::kTbILTAB), 20);
    EXPECT_EQ(Tab(iktab, qb::kTbIFFLD), f);
    EXPECT_EQ(qb::UnpackString(qb::Words(qb::TableIndex(iktab, qb::kTbNMTAB), 4), 16),
              qb::UnpackString(qb::Words(qb::FieldIndex(f, qb::kFdNMFLD), 4), 16));
    // ISKEY tells the kinds apart: 3 for JIAK2 and 1 for JCKEY, while the ordinary table RUN has
    // -1.
    EXPECT_EQ(qb::Rca(iktab, qb::kStISKEY), f == k2 ? 3 : 1);
    EXPECT_EQ(qb::Rca(iktab, qb::kStIATBL), JNOADR);
  }
  EXPECT_EQ(qb::Rca(idtab, qb::kStISKEY), -1);
}

TEST_F(Schema, SameDefinitionsAfterReopenReportNothing) {
  // The same calls run before and after the reopen, so equal ids mean that the definitions were
  // found again in their old slots.
  auto define = [&](std::vector<int>& ids) {
    int a = 0, b = 0;
    QBTAB(a, "ONE", JINIT, "first");
    // A braced list is evaluated from left to right, so the fields are defined in the order
    // written and their slots do not depend on the compiler.
    ids = {a, Field("ONE.KEY", JIKEY), Field("ONE.TXT", JCVAF, JNONE, 20)};
    QBTAB(b, "TWO", JNONE, "second");
    ids.push_back(b);
    ids.push_back(Field("TWO.ARR", JIARF, 5));
    int dyn = 0;
    QBFLDY(dyn, "TWO.DYN", JRARD, "dynamic");
    ids.push_back(dyn);
  };
  std::vector<int> first;
  std::vector<int> again;
  define(first);
  // Entry 3 is table TWO and entry 5 its dynamic field. The length is kept for comparison because
  // repeating a definition must not lengthen the record a second time.
  const int iltab = Tab(first[3], qb::kTbILTAB);
  Reopen();
  define(again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(Tab(first[3], qb::kTbILTAB), iltab);
  EXPECT_EQ(Errors(), 0);
  // A dynamic field is stored as an integer array of length 6; the kind it was declared with is
  // read through QbDynamicKind instead.
  EXPECT_EQ(QbDynamicKind(first[5]), JRARD);
  EXPECT_EQ(Fld(first[5], qb::kFdKDFLD), JIARF);
  EXPECT_EQ(Fld(first[5], qb::kFdLAFLD), 6);
  EXPECT_TRUE(Lines().empty()) << Lines().front();
  int ierr = 0;
  QBDIRU(11, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(Schema, MismatchesAgainstTheSavedDefinitions) {
  int t = 0;
  QBTAB(t, "ONE", JINIT, "first");
  Field("ONE.INT", JIVAR);
  Field("ONE.ARR", JIARF, 4);
  Field("ONE.TXT", JCVAF, JNONE, 12);
  Reopen();
  struct Case {
    const char* what;
    std::function<void()> define;
    // Mismatched names are reported with 0 for both the new and the old value, so there the slot
    // number is what tells the reader where to look.
    std::vector<std::string> lines;  // the lines after the heading
  } const cases[] = {
      {"field kind",
       [&] { Field("ONE.INT", JRVAR); },
       {"Illegal value of KDFLD", "New value      115 =/      101 Old value", "IDFLD =        1"}},
      {"array length",
       [&] { Field("ONE.ARR", JIARF, 5); },
       {"Illegal value of LAFLD", "New value        5 =/        4 Old value", "IDFLD =        2"}},
      {"text length",
       [&] { Field("ONE.TXT", JCVAF, JNONE, 16); },
       {"Illegal value of LSFLD", "New value       16 =/       12 Old value", "IDFLD =        3"}},
      {"name at a given slot",
       [&] { Field("ONE.XXX", JIVAR, JNONE, JNONE, 1); },
       {"Illegal value of NMFLD of IDFLD", "New value        0 =/        0 Old value", "IDFLD =        1"}},
      {"table initialisation",
       [&] {
         // With id 0 the table is found by name and the check gets as far as INIST. In the next
         // case id 1 goes straight to slot 1, where the name itself differs.
         int id = 0;
         QBTAB(id, "ONE", JNONE, "first");
       },
       {"Illegal value of INIST =       -2", "IDTAB =        1"}},
      {"table name at a given slot",
       [&] {
         int id = 1;
         QBTAB(id, "TWO", JINIT, "other");
       },
       {"Illegal value of NMTAB of IKTAB", "New value        0 =/        0 Old value", "IDFLD =        1"}},
  };
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int id = 0;
    // Makes ONE the current table for the case. This call must not report anything itself, or the
    // running total of errors below would be off.
    QBTAB(id, "ONE", JINIT, "first");
    Lines().clear();
    c.define();
    ASSERT_EQ(Lines().size(), c.lines.size() + 1);
    EXPECT_EQ(Lines()[0].substr(0, 17), "%QB--------ERROR:");
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Lines()[i + 1], std::string(18, ' ') + c.lines[i]);
    EXPECT_EQ(Errors(), ++counted);
  }
  int ierr = 0;
  QBDIRU(11, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, -60);
}

TEST_F(Schema, SlotsRunOut) {
  int unit = 11, iddir = 1, ierr = 0;
  QBDIRS(unit, iddir, 1, ierr);
  Chars<80> text("tight");
  // AAA and BBB use up both table slots, so the next table asked for is number 3.
  int mxtab = 2, mxfld = 3, msdir = 4096;
  QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  int a = 0, b = 0;
  QBTAB(a, "AAA", JINIT, "");
  QBTAB(b, "BBB", JINIT, "");
  EXPECT_EQ(Errors(), 0);
  Lines().clear();
  int iktab = 0;
  int key = 0;
  QBFLD(key, "BBB.KEY", JIKEY, iktab, 100, JNONE, JNONE, "");  // no table slot left for its index
  ASSERT_FALSE(Lines().empty());
  EXPECT_EQ(Lines()[1], "                  IDTAB =        3 is out of range 1 to        2");
  // BBB.KEY keeps field slot 1 although its key-block table was refused. These two take slots 2
  // and 3, and BBB.THR would need slot 4.
  Field("BBB.ONE", JIVAR);
  Field("BBB.TWO", JIVAR);
  Lines().clear();
  const int none = Field("BBB.THR", JIVAR);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(Lines()[1], "                  IDFLD =        4 is out of range 1 to        3");
  int c = 0;
  QBTAB(c, "CCC", JINIT, "");
  EXPECT_EQ(c, 0);
  // The key-block table, BBB.THR and CCC count one error apiece; the two fields that fitted add
  // none.
  EXPECT_EQ(Errors(), 3);
  QBDIRU(11, 2, 0, 0, ierr);
  EXPECT_EQ(ierr, -60);
}

TEST_F(Schema, LongNamesNeverMatch) {
  int a = 0, b = 0;
  // A stored name has room for 16 characters, so a longer one cannot be found again, and the
  // second call takes another slot.
  QBTAB(a, "ABCDEFGHIJKLMNOPQ", JINIT, "");  // a 17th character
  QBTAB(b, "ABCDEFGHIJKLMNOPQ", JINIT, "");
  EXPECT_NE(a, b);
  int c = 0, d = 0;
  QBTAB(c, "ABCDEFGHIJKLMNOP   ", JINIT, "");  // only blanks after the 16th
  QBTAB(d, "ABCDEFGHIJKLMNOP", JINIT, "");
  EXPECT_EQ(c, d);
}

TEST_F(Schema, NamesMatchWhateverPadsThem) {
  int t = 0;
  QBTAB(t, "ONE", JINIT, "");
  const int a = Field("ONE.A", JIVAR);
  const int ab = Field("ONE.AB", JIVAR);
  const int long8 = Field("ONE.ABCDEFGH", JIVAR);
  EXPECT_NE(a, ab);
  EXPECT_NE(ab, long8);
  // The explicit length 7 keeps the two NULs in the view; built from the bare literal it would end
  // before them.
  struct Case {
    std::string_view name;
    int id;
  } cases[] = {
      {"ONE.A", a}, {"ONE.A      ", a}, {std::string_view("ONE.A\0\0", 7), a}, {"ONE.AB", ab}, {"ONE.ABCDEFGH", long8},
  };
  for (const Case& c : cases) EXPECT_EQ(Field(c.name, JIVAR), c.id) << c.name;
  // A stored name padded with NULs in place of blanks still matches.
  qb::W(qb::FieldIndex(ab, qb::kFdNMFLD) + 1) = static_cast<int32_t>(0x41420000);  // "AB", two NULs
  EXPECT_EQ(Field("ONE.AB", JIVAR), ab);
  EXPECT_EQ(Errors(), 0);
}

TEST(Texts, PackAsTheCharacterRoutinePacksThem) {
  const std::string_view texts[] = {"",
                                    "A",
                                    "ABC",
                                    "ABCD",
                                    "ABCDE",
                                    "ABCDEFGH",
                                    "ABCDEFGHIJ",
                                    "\xC1\xFF\x80\x7F\xE9z",
                                    "ABCDEFGHIJKLMNOPQ",
                                    "abcdefgh\xC1\xFF\x80\x7F\xE9z 0123456789ABCDEF",
                                    "The words of eighty characters: a text value as the store holds it, padded   "};
  for (std::string_view text : texts) {
    // n words hold 4 * n characters. ABCDE is cut to ABCD in one word and leaves three places to
    // fill in two; longer texts are cut in more of the sizes.
    for (size_t n : {0, 1, 2, 3, 4, 5, 6, 7, 9, 20, 24}) {
      // Both start filled with 7, so a word that one routine writes and the other leaves alone
      // shows up as a difference.
      std::vector<int32_t> packed(n, 7), expected(n, 7);
      qb::PackText(packed, text);
      CHRWRD(expected, text, static_cast<int>(n));
      EXPECT_EQ(packed, expected) << text << " in " << n << " words";
    }
  }
}

TEST_F(Schema, ArgumentChecks) {
  int t = 0;
  QBTAB(t, "CHK", JINIT, "");
  // A case breaks one rule for its kind. The limits are tried one step outside: 81 characters
  // against 80 for JCKEY, a block length of 1 against 2 for JIKEY.
  struct Case {
    const char* name;
    int kind, iktab, lblck, lafld, lsfld;
    const char* line;
  } const cases[] = {
      {"CHK.A", 100, JNONE, JNONE, JNONE, JNONE, "Illegal value of KDFLD =      100"},
      {"CHK.B", JIKEY, 0, 1, JNONE, JNONE, "Illegal value of LBLCK =        1 < 2"},
      {"CHK.C", JIVAR, 5, JNONE, JNONE, JNONE, "Illegal value of IKTAB =        5 =/ JNONE"},
      {"CHK.D", JIVAR, JNONE, 10, JNONE, JNONE, "Illegal value of LBLCK =       10 =/ JNONE"},
      {"CHK.E", JIARF, JNONE, JNONE, 0, JNONE, "Illegal value of LAFLD =        0 < 1"},
      {"CHK.F", JIVAR, JNONE, JNONE, 3, JNONE, "Illegal value of LAFLD =        3 =/ JNONE"},
      {"CHK.G", JCKEY, 0, 100, JNONE, 81, "LSFLD =       81 is out of range 1 to       80"},
      {"CHK.H", JCVAF, JNONE, JNONE, JNONE, 0, "Illegal value of LSFLD =        0 < 1"},
      {"CHK.I", JIVAR, JNONE, JNONE, JNONE, 8, "Illegal value of LSFLD =        8 =/ JNONE"},
  };
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines().clear();
    int idfld = 0;
    int iktab = c.iktab;
    QBFLD(idfld, c.name, c.kind, iktab, c.lblck, c.lafld, c.lsfld, "");
    ASSERT_GE(Lines().size(), 3u);
    EXPECT_EQ(Lines()[0], "%QB--------ERROR: FIELD description ERROR detected in QBFLD");
    EXPECT_EQ(Lines()[1], std::string(18, ' ') + c.line);
    // A refused definition counts as one error, however many lines its report has.
    EXPECT_EQ(Errors(), ++counted);
  }
}

TEST_F(Schema, FieldBeforeAnyTable) {
  Lines().clear();
  // The fixture opens the directory without defining a table, so there is no current table for the
  // field to join.
  const int f = Field("NOT.YET", JIVAR);
  EXPECT_EQ(f, 0);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1], "                  \"CALL QBTAB\" before \"CALL QBFLD\"");
  EXPECT_EQ(Errors(), 1);
}

TEST_F(Schema, NewFieldInAnExistingTableJoinsItsChain) {
  int one = 0, two = 0;
  QBTAB(one, "ONE", JINIT, "");
  const int a = Field("ONE.A", JIVAR);
  QBTAB(two, "TWO", JINIT, "");
  const int b = Field("TWO.B", JIVAR);
  Reopen();
  QBTAB(one, "ONE", JINIT, "");
  const int added = Field("ONE.NEW", JIVAR);  // before the stored field is repeated
  Field("ONE.A", JIVAR);
  std::vector<int> chain;
  // The size limit ends the walk should the links ever form a loop. The chain follows the order of
  // the calls after the reopen, so the new field comes ahead of ONE.A.
  for (int f = Tab(one, qb::kTbIFFLD); f != 0 && chain.size() < 5; f = Fld(f, qb::kFdINFLD)) chain.push_back(f);
  EXPECT_EQ(chain, (std::vector<int>{added, a}));
  EXPECT_EQ(Fld(b, qb::kFdINFLD), 0);  // the other table's chain is untouched
  EXPECT_EQ(Fld(b, qb::kFdIPFLD), 0);
}

// A field is looked for by name over every used slot, wherever the slots
// before it were taken: after fields of several tables, after a field put
// in a slot of its own number past the others, and in a second directory
// and back again. The same name gives the same slot; a new one the first
// free slot.
TEST_F(Schema, FieldsAreFoundByNameInEveryUsedSlot) {
  int one = 0, two = 0;
  QBTAB(one, "ONE", JINIT, "");
  const int a = Field("ONE.A", JIVAR);
  const int b = Field("ONE.B", JIKEY);
  QBTAB(two, "TWO", JINIT, "");
  const int c = Field("TWO.C", JIVAR);
  // Asking for slot 12 leaves free slots below it. A search that stopped at the first free slot,
  // or after as many slots as there are fields, would miss TWO.FAR.
  const int far = Field("TWO.FAR", JIVAR, JNONE, JNONE, 12);
  ASSERT_EQ(far, 12);
  const int d = Field("TWO.D", JIVAR);
  EXPECT_EQ(Field("TWO.FAR", JIVAR), far);
  EXPECT_EQ(Field("TWO.C", JIVAR), c);
  QBTAB(one, "ONE", JINIT, "");
  EXPECT_EQ(Field("ONE.A", JIVAR), a);
  EXPECT_EQ(Field("ONE.B", JIKEY), b);
  // A second directory has slots of its own; the first's are found again
  // after it.
  OpenDirectory(11, JNEWRW, 2);
  int other = 0;
  QBTAB(other, "OTH", JINIT, "");
  EXPECT_EQ(Field("OTH.X", JIVAR), 1);
  // Makes directory 1 current again. Slot numbers are per directory: OTH.X has slot 1 in the
  // second, as ONE.A has in the first.
  QBISCD(1);
  QBTAB(two, "TWO", JINIT, "");
  EXPECT_EQ(Field("TWO.FAR", JIVAR), far);
  const int e = Field("TWO.E", JIVAR);
  // The gap below slot 12 is still being filled, so the new field lands after TWO.D and not after
  // TWO.FAR.
  EXPECT_GT(e, d);
  EXPECT_LT(e, far);
  EXPECT_EQ(Field("TWO.E", JIVAR), e);
  EXPECT_EQ(Errors(), 0);
  std::set<int> slots{a, b, c, far, d, e};
  EXPECT_EQ(slots.size(), 6u);
}

// New fields take the free slots before the last used one in order, then
// the slots after it; every name, however much of it the others share, is
// found again in its own slot.
TEST_F(Schema, NewFieldsTakeTheFreeSlotsInOrderAndAreFoundAgain) {
  int t = 0;
  QBTAB(t, "TAB", JINIT, "");
  const int first = Field("TAB.FIELD.A", JIVAR);
  const int far = Field("TAB.FIELD.FAR", JIVAR, JNONE, JNONE, first + 4);
  ASSERT_EQ(far, first + 4);
  std::vector<std::string> names;
  std::vector<int> slots;
  // Three slots lie free between first and far: B, C and D fill them, and E to H go on after far.
  for (char c = 'B'; c <= 'H'; ++c) {
    // The names agree in their first ten characters, two whole words and half of the third, so
    // comparing just the leading words would give a wrong slot.
    names.push_back(std::string("TAB.FIELD.") + c);
    slots.push_back(Field(names.back(), JIVAR));
  }
  EXPECT_EQ(slots, (std::vector<int>{first + 1, first + 2, first + 3, far + 1, far + 2, far + 3, far + 4}));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Field(names[i], JIVAR), slots[i]) << names[i];
  EXPECT_EQ(Field("TAB.FIELD.FAR", JIVAR), far);
  EXPECT_EQ(Field("TAB.FIELD.A   ", JIVAR), first);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace korvel::qbtest
