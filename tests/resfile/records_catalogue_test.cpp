// The record-type catalogue, the data-group lookup and the error texts.
#include <string>

#include "tests/resfile/records_fixture.h"

namespace korvel::storagetest {
namespace {

using RecordsCatalogueTest = RecordsTest;

std::string Text(std::int32_t flag) {
  Chars<60> text;
  GERR73(flag, text.span());
  return std::string(text.view());
}

TEST(RecordsCatalogue, CountsAndEntries) {
  int named = 0;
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
  EXPECT_EQ(FindRecordType(""), 44);
}

TEST(RecordsCatalogue, ErrorTexts) {
  const std::string notDefined = "ERROR MESSAGE NOT DEFINED, ";
  auto pad = [](std::string t) { return t + std::string(60 - t.size(), ' '); };
  struct Case {
    std::int32_t flag;
    std::string text;
  };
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
    if (t.rfind(notDefined, 0) == 0) {
      EXPECT_EQ(t.substr(27, 9), "     " + std::to_string(f));
    }
  }
}

TEST_F(RecordsCatalogueTest, LookupWithoutTables) {
  std::int32_t idgr = -1, nref = -1, irec = -1, ierr = -1;
  LKDG73("GNODE", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0);
  EXPECT_EQ(irec, 3);
  EXPECT_EQ(nref, 1);
  EXPECT_EQ(ierr, 7309);
  LKDG73("RDNODRES", idgr, nref, irec, ierr);
  EXPECT_EQ(ierr, 7331);
  EXPECT_EQ(idgr + nref + irec, 0);
  LKDG73("        ", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0);
  EXPECT_EQ(nref, 0);
  EXPECT_EQ(irec, 0);
  EXPECT_EQ(ierr, 7309);
}

}  // namespace
}  // namespace korvel::storagetest
