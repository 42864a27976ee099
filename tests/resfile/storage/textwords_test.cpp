// Text records and the library's message entries.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/storage/cio.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

using TextWordsTest = StorageTest;

// Shows the four bytes in memory order. The explicit length keeps blanks and zero bytes in the
// result.
std::string WordText(std::int32_t word) {
  char c[4];
  std::memcpy(c, &word, 4);
  return std::string(c, 4);
}

TEST(TextRecords, PackingHeaders) {
  struct Case {
    std::string text;
    std::int64_t nchar, nw;
  };
  // A record is a header word plus one word per four characters, with at least one text word.
  // Longer text is cut at 80 characters: 100 give NCHAR 80, NW 21 and header 21 + 256 * 80 =
  // 20501, so the arrays need 21 words.
  const Case cases[] = {{"", 0, 2}, {"ABCD", 4, 2}, {"ABCDEFGH", 8, 3}, {std::string(100, 'x'), 80, 21}};
  for (const Case& c : cases) {
    std::string text = c.text;
    std::vector<std::int32_t> words(21, -1);
    std::int64_t nchar = -1, nw = -1;
    CNVT02(text, nchar, words, nw, 1);
    EXPECT_EQ(nchar, c.nchar) << c.text.size();
    EXPECT_EQ(nw, c.nw) << c.text.size();
    EXPECT_EQ(words[0], c.nw + 256 * c.nchar) << c.text.size();
  }
  // 8 characters: header 2051; an empty text: one word of four blanks.
  std::string eight = "PLATE-01";
  std::vector<std::int32_t> words(21, 0);
  std::int64_t nchar = 0, nw = 0;
  CNVT02(eight, nchar, words, nw, 1);
  EXPECT_EQ(words[0], 2051);
  EXPECT_EQ(WordText(words[1]) + WordText(words[2]), "PLATE-01");
  std::string empty;
  CNVT02(empty, nchar, words, nw, 1);
  EXPECT_EQ(WordText(words[1]), "    ");
}

TEST(TextRecords, UnpackingAndRefusals) {
  std::string five = "HELLO";
  std::vector<std::int32_t> words(21, 0);
  std::int64_t nchar = 0, nw = 0;
  CNVT02(five, nchar, words, nw, 1);

  Chars<3> shortText;
  // The receiving text decides the cut or the padding, while NCHAR still reports the 5 characters
  // stored.
  CNVT02(shortText, nchar, words, nw, 2);
  EXPECT_EQ(shortText.view(), "HEL");
  Chars<10> longText;
  CNVT02(longText, nchar, words, nw, 2);
  EXPECT_EQ(longText.view(), "HELLO     ");
  EXPECT_EQ(nchar, 5);
  EXPECT_EQ(nw, 3);

  // Refused headers give a blank text and NCHAR 0; NW keeps its value.
  struct Case {
    std::int32_t header;
    std::int64_t nw;
  };
  // Nine characters need NW 4, so a header with 3 is refused; NW 1 leaves no word for text; a
  // count of 0 is refused too, so a packed empty text reads back as blanks.
  for (const Case c : {Case{3 + 256 * 9, 3}, Case{1 + 256 * 1, 1}, Case{2 + 256 * 0, 2}}) {
    words[0] = c.header;
    Chars<10> text("XXXXXXXXXX");
    CNVT02(text, nchar, words, nw, 2);
    EXPECT_EQ(text.view(), "          ") << c.header;
    EXPECT_EQ(nchar, 0);
    EXPECT_EQ(nw, c.nw);
  }
  // Another mode does nothing.
  Chars<4> untouched("KEEP");
  nchar = 9;
  CNVT02(untouched, nchar, words, nw, 3);
  EXPECT_EQ(untouched.view(), "KEEP");
  EXPECT_EQ(nchar, 9);
}

TEST_F(TextWordsTest, SwappedRecordRestoration) {
  std::vector<std::int64_t> record(3, 0);
  // Native file: nothing changes.
  EXPECT_EQ(CNVW02(5, record), 0);
  // From here on 5 counts as swapped, and CNVW02 answers 1 for it even when it leaves the record
  // unchanged.
  SWPM00(2, 5);
  // A header giving NW = 1 is left as it is.
  record[0] = SwappedWordValue(1);
  const std::vector<std::int64_t> before = record;
  EXPECT_EQ(CNVW02(5, record), 1);
  EXPECT_EQ(record, before);
}

TEST_F(TextWordsTest, MessageEntries) {
  const std::string forty(40, 'm');
  E().IERR() = -3;  // messages are written whatever the flag
  CMSG00(forty);
  EXPECT_EQ(Take(), (std::vector<std::string>{" ROUTINE CMSG00 CALLED:", " " + forty}));
  MSGW00();
  EXPECT_EQ(Take(), (std::vector<std::string>{" DUMMY ROUTINE MSGW00 CALLED:"}));
  MSGA00("SHORT");
  // After the leading blank the text is padded to 120 characters, here 5 + 115.
  EXPECT_EQ(Take(), (std::vector<std::string>{" SHORT" + std::string(115, ' '), " ROUTINE MSGA00 CALLED:"}));
  std::vector<std::int64_t> words(2, 0);
  // Only the first four bytes of each word are text, so the x and y bytes must not appear. The
  // count 6 still prints both words whole, 8 characters and 112 blanks.
  std::memcpy(&words[0], "ABCDxxxx", 8);
  std::memcpy(&words[1], "EFGHyyyy", 8);
  CMSH00(6, words);
  EXPECT_EQ(Take(), (std::vector<std::string>{" ROUTINE CMSG00 CALLED:", " ABCDEFGH" + std::string(112, ' ')}));
  MLGW00("LOGGED LINE AND MORE", 11);
  EXPECT_EQ(Take(), (std::vector<std::string>{"LOGGED LINE"}));
  EXPECT_EQ(E().IERR(), -3);
}

}  // namespace
}  // namespace korvel::storagetest
