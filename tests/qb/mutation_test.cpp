// Damaged directory control data: a fixed-seed run of single-word changes in
// the saved control data and page map. Every open either succeeds or is
// refused with a status, and what follows (definitions, the dump) stays
// inside the page area.
#include <random>

#include "qb_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

using Damage = QbTest;

void Define() {
  int a = 0;
  QBTAB(a, "ABC", JINIT, "first table");
  int f = 0;
  int iktab = JNONE;
  QBFLD(f, "ABC.INT", JIVAR, iktab, JNONE, JNONE, JNONE, "an integer");
  int b = 0;
  QBTAB(b, "KEY", JINIT, "");
  int k = 0;
  int kt = 0;
  QBFLD(k, "KEY.NAM", JCKEY, kt, 100, JNONE, 8, "");
}

TEST_F(Damage, SingleWordsOfTheControlData) {
  const std::string model = Path("good.MOD");
  MakeModel(model);
  const std::vector<int32_t> good = FileWords(model);
  // Page 2 holds the directory's control data (838 words for 8 tables and
  // 16 fields) and its page map (8 words).
  const int64_t firstWord = 4096 + 1;
  const int64_t words = 838 + 8;
  ASSERT_EQ(good[firstWord], 8);
  ASSERT_EQ(good[firstWord + 1], 16);
  // The slot counts and the page map first, then anywhere.
  const int64_t special[] = {0, 1, 838, 839, 845};
  std::mt19937 random(20261215);
  const int32_t values[] = {0, -1, 1, 7, 4096, -2147483647, 2147483647, 1 << 20, -(1 << 20)};
  int refused = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    QbResetForTests();
    QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
    QbSetMessageSink(&Capture);
    QbSetMessageBox(&BoxToStderr);
    const std::string file = Path("damaged.MOD");
    {
      std::ifstream in(model, std::ios::binary);
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << in.rdbuf();
    }
    const int64_t word =
        firstWord + (round < 10 ? special[round % std::size(special)] : static_cast<int64_t>(random() % words));
    const int32_t value =
        round < 10 || random() % 2 == 0 ? values[1 + round % (std::size(values) - 1)] : static_cast<int32_t>(random());
    PutFileWord(file, word, value);
    int mxdir = 0;
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    if (ierr != 0) {
      EXPECT_EQ(ierr, kIosBadData) << "word " << word << " = " << value;
      ++refused;
      continue;
    }
    Define();
    (void)QbDumpLines(0);
    (void)QbDumpLines(7);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace korvel::qbtest
