// Handle checks and the element ranges of field values in a record.
#include <bit>
#include <cstring>

#include "qb_fixture.h"

namespace korvel::qbtest {
namespace {

using qb::W;

// A directory with one table of fields of most kinds and one record block,
// laid out by hand at word address 0 of a resident page.
class Fields : public QbTest {
 protected:
  void SetUp() override {
    QbTest::SetUp();
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(11, JNEW, Path("fields.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenDirectory(11, JNEWRW);
    int first = 0;
    QBIFAP(11, 8, 1, first, ierr);
    // Each of the eight directory pages is mapped straight to a buffer page, page p to first + p,
    // so the record can be written through W without being read from the file.
    for (int p = 0; p < 8; ++p) W(W(qb::kOFDBA) + p) = first + p;
    // The pages lie below the high-water mark, as pages of records do.
    qb::Dir(qb::kDcSZDIR) = 8 * 4096;
    QBTAB(table_, "REC", JINIT, "records");
    // Only the key and dynamic kinds get a key table argument (0) and a count of 100; the other
    // kinds take JNONE for both.
    auto field = [&](const char* name, int kind, int la, int ls) {
      int id = 0;
      const bool keyed = kind == JCKEY || kind == JIARD;
      int iktab = keyed ? 0 : JNONE;
      QBFLD(id, name, kind, iktab, keyed ? 100 : JNONE, la, ls, "");
      return id;
    };
    // Definition order fixes the offsets noted at the right, and ElementRanges repeats them as
    // numbers, so a field inserted here shifts the expectations there. An offset u in 8-byte units
    // is word 2u: REC.DAR at 11 starts at word 22, leaving word 21 unused after REC.TXA.
    fInt_ = field("REC.INT", JIVAR, JNONE, JNONE);  // IOFLD 5
    fDbl_ = field("REC.DBL", JDVAR, JNONE, JNONE);  // 3 (8-byte units)
    fKey_ = field("REC.KEY", JCKEY, JNONE, 10);     // 8, three words
    fArr_ = field("REC.ARR", JIARF, 4, JNONE);      // 11
    fTxa_ = field("REC.TXA", JCAFF, 3, 6);          // 15, 3 x 2 words
    fDar_ = field("REC.DAR", JDARF, 2, JNONE);      // 11 (8-byte units)
    fIav_ = field("REC.IAV", JIARV, JNONE, JNONE);  // 26, descriptor
    fCvv_ = field("REC.CVV", JCVAV, JNONE, JNONE);  // 29, descriptor
    fRav_ = field("REC.RAV", JRARV, JNONE, JNONE);  // 32, descriptor of reals
    fDav_ = field("REC.DAV", JDARV, JNONE, JNONE);  // 18 (8-byte units), descriptor of doubles
    fDyn_ = field("REC.DYN", JIARD, JNONE, JNONE);
    ASSERT_TRUE(Lines().empty()) << Lines().front();
    iarec_ = 1;  // word address 0, tag 1
    int address = iarec_;
    r_ = QBIPAD(address, 1, 0);
    ASSERT_GE(r_, 1);
    // W counts from 1, so a record that starts on an 8-byte boundary has an odd index. The
    // conversion (r_ - 1) / 2 to double units relies on this.
    ASSERT_EQ(r_ % 2, 1);
    // The block carries its own address in its first and last words, its table in word 3 and its
    // length in word 4. With 120 words, the last one is r_ + 119.
    W(r_) = iarec_;
    W(r_ + 3) = table_;
    W(r_ + 4) = 120;
    W(r_ + 119) = iarec_;
  }

  // Writes the three descriptor words of an integer or text value. The offset counts from the
  // descriptor's own first word, not from the start of the record. REC.RAV and REC.DAV hold these
  // values as reals and doubles, so they are filled in separately.
  void Descriptor(int idfld, int count, int capacity, int offset) {
    const int64_t d = r_ + qb::Fld(idfld, qb::kFdIOFLD);
    W(d) = count;
    W(d + 1) = capacity;
    W(d + 2) = offset;
  }

  int table_ = 0;
  int fInt_, fDbl_, fKey_, fArr_, fTxa_, fDar_, fIav_, fCvv_, fRav_, fDav_, fDyn_;
  int iarec_ = 0;
  // Index in W of the record's first word, whereas iarec_ is the address stored in the record.
  int64_t r_ = 0;
};

// Both ends of a range are inclusive. For REC.IAV, count 3 and offset 7 give words 33 to 35 of the
// record; for REC.CVV, 9 characters need three words, 34 to 36.
TEST_F(Fields, ElementRanges) {
  Descriptor(fIav_, 3, 3, 7);
  Descriptor(fCvv_, 9, 12, 5);
  {
    const int64_t d = r_ + qb::Fld(fRav_, qb::kFdIOFLD);
    // The count 2.4 rounds to 2 and the offset 5.5 to 6, so the values occupy words 38 and 39.
    W(d) = std::bit_cast<int32_t>(2.4f);
    W(d + 1) = std::bit_cast<int32_t>(4.0f);
    W(d + 2) = std::bit_cast<int32_t>(5.5f);  // halves away from zero: 6
  }
  {
    // Double units count from 1 as well, and unit du begins at word 2 * du - 1. With unit offset
    // 18 this is r_ + 36, where count, capacity and offset are stored as three doubles.
    const int64_t du = (r_ - 1) / 2 + qb::Fld(fDav_, qb::kFdIOFLD) + 1;
    const double values[3] = {2.0, 2.0, 3.0};
    std::memcpy(&W(2 * du - 1), values, sizeof values);
  }
  const int64_t du0 = (r_ - 1) / 2 + 1;  // first 8-byte unit of the record
  struct Case {
    const char* what;
    int idfld;
    int64_t first, last;
  } const cases[] = {
      {"integer", fInt_, r_ + 5, r_ + 5},
      {"double", fDbl_, du0 + 3, du0 + 3},
      {"text key of 10", fKey_, r_ + 8, r_ + 10},
      {"integer array", fArr_, r_ + 11, r_ + 14},
      {"texts of 6, three of them", fTxa_, r_ + 15, r_ + 20},
      {"double array", fDar_, du0 + 11, du0 + 12},
      {"integer array, length per record", fIav_, r_ + 26 + 7, r_ + 26 + 7 + 2},
      {"text, length per record", fCvv_, r_ + 29 + 5, r_ + 29 + 5 + 2},
      {"reals, length per record", fRav_, r_ + 32 + 6, r_ + 32 + 6 + 1},
      {"doubles, length per record", fDav_, du0 + 18 + 3, du0 + 18 + 3 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t first = 0;
    int64_t last = 0;
    QBFLDA(table_, iarec_, c.idfld, first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  // Each QBFLDA call adds exactly one to the table's access count.
  EXPECT_EQ(qb::Rca(table_, qb::kStNAREC), static_cast<int>(std::size(cases)));
  // Empty values: a text of no characters still has one word, an array of
  // no elements an empty range.
  Descriptor(fIav_, 0, 3, 7);
  // The capacities stay at 3 and 12; a count of zero alone makes the value empty.
  Descriptor(fCvv_, 0, 12, 5);
  int64_t first = 0;
  int64_t last = 0;
  QBFLDA(table_, iarec_, fIav_, first, last);
  EXPECT_EQ(last, first - 1);
  QBFLDA(table_, iarec_, fCvv_, first, last);
  EXPECT_EQ(last, first);
  EXPECT_TRUE(Lines().empty());
}

// JNONE marks a length that the kind does not have. Fixed fields report their defined length as
// both current and maximum, while descriptor fields take the two from count and capacity, such as
// 3 and 5 for REC.IAV.
TEST_F(Fields, Lengths) {
  Descriptor(fIav_, 3, 5, 7);
  Descriptor(fCvv_, 9, 12, 5);
  struct Case {
    const char* what;
    int idfld;
    int na, namax, ns, nsmax;
  } const cases[] = {
      {"integer", fInt_, JNONE, JNONE, JNONE, JNONE},
      {"double", fDbl_, JNONE, JNONE, JNONE, JNONE},
      {"text key", fKey_, JNONE, JNONE, 10, 10},
      {"integer array", fArr_, 4, 4, JNONE, JNONE},
      {"texts", fTxa_, 3, 3, 6, 6},
      {"double array", fDar_, 2, 2, JNONE, JNONE},
      {"integers per record", fIav_, 3, 5, JNONE, JNONE},
      {"text per record", fCvv_, JNONE, JNONE, 9, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int na = 0, namax = 0, ns = 0, nsmax = 0;
    QBFLDL(table_, iarec_, c.idfld, na, namax, ns, nsmax);
    EXPECT_EQ(na, c.na);
    EXPECT_EQ(namax, c.namax);
    EXPECT_EQ(ns, c.ns);
    EXPECT_EQ(nsmax, c.nsmax);
  }
  EXPECT_EQ(qb::Rca(table_, qb::kStNAREC), 0);  // lengths are not counted as accesses
}

// The range comes back as 1 to 0, so a loop from first to last does nothing and the run goes on.
TEST_F(Fields, DescriptorOutsideThePageAreaGivesAnEmptyRange) {
  Descriptor(fIav_, 5, 5, 1 << 30);  // damaged on the file
  int64_t first = 0;
  int64_t last = 0;
  QBFLDA(table_, iarec_, fIav_, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 0);
}

// The first argument picks the rule: 4 wants a free number, 2 an existing one and 3 accepts
// either. With these modes a failure sets a code and writes a message but does not end the
// program. Table 7 and field 15 are within range but undefined; 99 and 17 are beyond it.
TEST_F(Fields, DefinitionChecks) {
  struct Case {
    const char* what;
    std::function<int()> check;
    int ierr;
  } const cases[] = {
      {"table in use, must be free",
       [&] {
         int e;
         QBICTB(4, table_, e);
         return e;
       },
       -32},
      {"table free, must exist",
       [&] {
         int e;
         QBICTB(2, 7, e);
         return e;
       },
       -33},
      {"table may exist",
       [&] {
         int e;
         QBICTB(3, 7, e);
         return e;
       },
       0},
      {"table out of range",
       [&] {
         int e;
         QBICTB(2, 99, e);
         return e;
       },
       -31},
      {"field in use, must be free",
       [&] {
         int e;
         QBICFL(4, fInt_, e);
         return e;
       },
       -56},
      {"field free, must exist",
       [&] {
         int e;
         QBICFL(2, 15, e);
         return e;
       },
       -57},
      {"field out of range",
       [&] {
         int e;
         QBICFL(3, 17, e);
         return e;
       },
       -55},
      {"live record",
       [&] {
         int e;
         QBICAD(table_, iarec_, e);
         return e;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages from the case before would otherwise count against this one.
    Lines().clear();
    EXPECT_EQ(c.check(), c.ierr);
    EXPECT_EQ(Lines().empty(), c.ierr == 0);
  }
}

// Mode 1 of the same checks, and a bad record address, end the process with exit code 1 after the
// report.
TEST_F(Fields, AccessChecksAreFatal) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* report;
  } const cases[] = {
      {"deleted record",
       [&] {
         // A negated address in the first word marks the record as deleted.
         W(r_) = -iarec_;
         int e;
         QBICAD(table_, iarec_, e);
       },
       "Attempt to access deleted RECORD\nIDTAB =        1 and IAREC =            1"},
      {"reused place",
       [&] {
         // Address 2 stored where address 1 is asked for means that the place now belongs to
         // another record.
         W(r_) = iarec_ + 1;
         int e;
         QBICAD(table_, iarec_, e);
       },
       "No RECORD with this address"},
      {"address below 1",
       [&] {
         int e;
         QBICAD(table_, 0, e);
       },
       "No RECORD with this address"},
      {"table out of range",
       [&] {
         int e;
         QBICTB(1, 99, e);
       },
       "IDTAB =       99 is out of range 1 to        8"},
      {"undefined table",
       [&] {
         int e;
         QBICTB(1, 8, e);
       },
       "IDTAB =        8 is undefined"},
      {"undefined field",
       [&] {
         int e;
         QBICFL(1, 16, e);
       },
       "IDFLD =       16 is undefined"},
      {"dynamic field address",
       [&] {
         int64_t a, b;
         QBFLDA(table_, iarec_, fDyn_, a, b);
       },
       "FIELD kind =      104 is not implemented\nIDFLD =       11 cannot be accessed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each call runs in a child process, so the overwritten record header does not reach the next
    // case. EXPECT_EXIT matches the child's standard error, hence the change of message sink.
    EXPECT_EXIT(
        {
          QbSetMessageSink(&ToStderr);
          c.call();
        },
        ::testing::ExitedWithCode(1), Rx(c.report));
  }
}

}  // namespace
}  // namespace korvel::qbtest
