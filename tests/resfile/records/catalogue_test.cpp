// The record-type catalogue, the data-group lookup and the error texts.
#include <iterator>
#include <string>

#include "tests/resfile/records/records_fixture.h"

namespace korvel::storagetest {
namespace {

using RecordsCatalogueTest = RecordsTest;

// Returns all 60 characters with their trailing blanks, so expected texts have to be padded to the
// same width.
std::string Text(std::int32_t flag) {
  Chars<60> text;
  GERR73(flag, text.span());
  return std::string(text.view());
}

TEST(RecordsCatalogue, CountsAndEntries) {
  int named = 0;
  // Type numbers start at 1 and have gaps, so the names are counted rather than taken from the
  // size of the table.
  for (std::int32_t p = 1; p <= kRecordTypeCount; ++p) named += RecordTypeName(p).empty() ? 0 : 1;
  EXPECT_EQ(named, 140);
  for (std::int32_t p : {44, 57, 89, 110, 116, 120, 130, 145, 160, 170, 176, 183, 200}) {
    EXPECT_TRUE(RecordTypeName(p).empty()) << p;
    EXPECT_EQ(RecordTypeClass(p), 0) << p;
  }
  EXPECT_EQ(RecordTypeName(1), "CPDATA");
  EXPECT_EQ(RecordTypeClass(FindRecordType("GNODE")), 31);
  EXPECT_EQ(RecordTypeClass(FindRecordType("BNLOAX")), 52);
  EXPECT_EQ(RecordTypeClass(FindRecordType("TDFATDAM")), 41);
  EXPECT_EQ(FindRecordType("RDNODRES"), 0);
  // An empty name is compared like any other and so matches the first entry without a name, number
  // 44. A result above 0 therefore does not prove that the type exists, while an unknown name
  // gives 0.
  EXPECT_EQ(FindRecordType(""), 44);
}

TEST(RecordsCatalogue, ErrorTexts) {
  const std::string notDefined = "ERROR MESSAGE NOT DEFINED, ";
  // The text must not be longer than 60 characters, or the unsigned difference would wrap round.
  auto pad = [](std::string t) { return t + std::string(60 - t.size(), ' '); };
  struct Case {
    std::int32_t flag;
    std::string text;
  };
  // The sign makes no difference to a defined text. An undefined flag is printed with its sign,
  // right-aligned in nine characters: -7320 follows four blanks, 7323 five, and 0 eight. Flags
  // outside the range of defined ones, such as 7357 and -12, take the same path.
  const Case cases[] = {
      {7301, "End of result file."},
      {-7303, "End of data group type."},
      {7341, "File does not contain result data base."},
      {-7341, "File does not contain result data base."},
      {-7342, "Result data with same reference already exists."},
      {-7347, "Result data with same reference already exists."},
      {7353, "Record type 5 cannot be extended by PREM73."},
      {-7356, "Record is empty or destroyed."},
      {-7320, notDefined + "    -7320"},
      {7323, notDefined + "     7323"},
      {7357, notDefined + "     7357"},
      {7399, notDefined + "     7399"},
      {0, notDefined + "        0"},
      {-12, notDefined + "      -12"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.flag), pad(c.text)) << c.flag;
  // Every flag gives a text; the undefined ones carry their number.
  for (std::int32_t f = 7301; f <= 7356; ++f) {
    const std::string t = Text(f);
    EXPECT_NE(t.find_first_not_of(' '), std::string::npos);
    // The search may match only at position 0, so this asks whether the text starts with the words
    // for an undefined flag.
    if (t.rfind(notDefined, 0) == 0) {
      // Those words are 27 characters long, so the number field starts at offset 27; its nine
      // characters are five blanks and a flag of four digits.
      EXPECT_EQ(t.substr(27, 9), "     " + std::to_string(f));
    }
  }
}

// Every flag's text, verbatim, for both signs; a "$" field carries the flag.
TEST(RecordsCatalogue, EveryFlagsText) {
  struct Row {
    std::int32_t flag;
    std::string text;
  };
  // The rows are in flag order without gaps, undefined flags included, so that a text moved to a
  // neighbouring flag shows up as a mismatch.
  const Row rows[] = {
      {7301, "End of result file."},
      {7302, "End of superelement."},
      {7303, "End of data group type."},
      {7304, "Data group longer than buffer."},
      {7305, "Reference outside pointer table."},
      {7306, "Record is empty or not established."},
      {7307, "Record is already established with same reference."},
      {7308, "Impossible file type for operation."},
      {7309, "Pointer table is not established."},
      {7310, "Pointer table already exists."},
      {7311, "Scratch array not located."},
      {7312, "Failure to create pointer table."},
      {7313, "Error in allocation of pointer table."},
      {7314, "Error writing to pointer table."},
      {7315, "Error writing to addressable results file."},
      {7316, "Error writing to formatted results file."},
      {7317, "Error writing to unformatted results file."},
      {7318, "Error in allocation of result file record."},
      {7319, "Writing is not allowed on this file."},
      {7320, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7321, "Pointer table is temporary and not completed."},
      {7322, "Failure to release pointer table."},
      {7323, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7324, "Error reading pointer table."},
      {7325, "Error reading addressable result file."},
      {7326, "Error reading from formatted results file."},
      {7327, "Error reading from unformatted results file."},
      {7328, "Failure to release record."},
      {7329, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7330, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7331, "Unknown data group type."},
      {7332, "Pointer is outside record size."},
      {7333, "Attempt to reduce pointer table size is ignored."},
      {7334, "Maximum number of pointer table headers exceeded."},
      {7335, "Maximum reference value exceeded."},
      {7336, "Reference value is zero or negative."},
      {7337, "Pointer table is empty or corrupted."},
      {7338, "Wrong number of Reference values."},
      {7339, "Unsupported data group type."},
      {7340, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7341, "File does not contain result data base."},
      {7342, "Result data with same reference already exists."},
      {7343, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7344, "Impossible to update file key table."},
      {7345, "Specified Reference not found."},
      {7346, "Result data not found."},
      {7347, "Result data with same reference already exists."},
      {7348, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7349, "Error closing direct access results file."},
      {7350, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7351, "More records with same identification."},
      {7352, "Last record with this identification."},
      {7353, "Record type 5 cannot be extended by PREM73."},
      {7354, "Data precision has changed."},
      {7355, "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"},
      {7356, "Record is empty or destroyed."},
  };
  // From 7301 to 7356 there are 56 flags; a row lost or added while editing the table is caught
  // here.
  ASSERT_EQ(std::size(rows), 56u);
  for (const Row& r : rows) {
    // Each text is asked for with both signs, since callers may get a flag as a warning or as an
    // error.
    for (const std::int32_t flag : {r.flag, -r.flag}) {
      std::string want = r.text;
      if (const std::size_t at = want.find('$'); at != std::string::npos) {
        const std::string number = std::to_string(flag);
        // Nine "$" are replaced by nine characters, so the length of the text stays the same:
        // -7320 gives four blanks and five characters.
        want.replace(at, 9, std::string(9 - number.size(), ' ') + number);
      }
      // Shorter texts are filled with blanks to the 60 characters that Text returns.
      want.resize(60, ' ');
      EXPECT_EQ(Text(flag), want) << flag;
    }
  }
}

TEST_F(RecordsCatalogueTest, LookupWithoutTables) {
  // The -1 is a result that no lookup below should give, so a value the call failed to set would
  // be noticed.
  std::int32_t idgr = -1, nref = -1, irec = -1, ierr = -1;
  LKDG73("GNODE", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0);
  // GNODE has class 31, and its digits come back apart: 3 as the record type and 1 as the number
  // of references. They are known from the catalogue alone, even though no pointer table exists
  // and the group number is 0.
  EXPECT_EQ(irec, 3);
  EXPECT_EQ(nref, 1);
  EXPECT_EQ(ierr, 7309);
  LKDG73("RDNODRES", idgr, nref, irec, ierr);
  EXPECT_EQ(ierr, 7331);
  // The three variables still hold 0, 1 and 3 from the lookup before, so a sum of 0 shows that an
  // unknown type clears them.
  EXPECT_EQ(idgr + nref + irec, 0);
  // A blank name matches a nameless entry of the catalogue, whose class is 0. Hence both digits
  // are 0, and the answer is the missing pointer table, 7309, rather than the unknown type, 7331.
  LKDG73("        ", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0);
  EXPECT_EQ(nref, 0);
  EXPECT_EQ(irec, 0);
  EXPECT_EQ(ierr, 7309);
}

}  // namespace
}  // namespace korvel::storagetest
