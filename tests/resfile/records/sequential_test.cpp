// Formatted and unformatted results files: the line images, a hand-written
// formatted file read back, and files written by the layer read back at both
// value widths, records cut short included.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>

#include "foundation/utility/units.h"
#include "write_fixture.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/writer_internal.h"

namespace korvel::records3test {
namespace {

// Exercises sequential results files on one shared unit: records go out through PRES73 and PREM73
// and come back through GREC73 and GREM73. A test first fills a file, either with Output and
// PutRecord or as plain text with WriteFile, then calls Input, which attaches the same file for
// reading, and takes the records in file order with Next. Reading depends on that order, because
// the unit keeps its position and a FORMAT24 record changes the width of the values after it.
// RoundTrip repeats the write-and-read tests for both file forms and both value widths.
constexpr std::int32_t kUnit = 31;

class Sequential : public WriteRoad {
 protected:
  // The unit is closed here too, so that a test stopped by a failed ASSERT does not leave unit 31
  // connected for the next test.
  void TearDown() override {
    UnitClose(kUnit);
    WriteRoad::TearDown();
  }
  // A failed ASSERT in this helper returns from the helper alone; the calling test runs on and
  // then fails in its own checks.
  void OpenUnit(const std::string& name, bool formatted, UnitStatus status) {
    UnitOpenSpec spec;
    spec.status = status;
    spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
    ASSERT_EQ(UnitOpen(kUnit, Path(name), spec), 0);
  }
  // The sequential file as output (the direct-access file stays open).
  void Output(const std::string& name, bool formatted, std::int32_t print = 0) {
    OpenUnit(name, formatted, UnitStatus::Replace);
    std::int32_t in = 0, out = kUnit, ierr = 0;
    FDEF73(in, "DEFAULT", out, formatted ? "FORMATTED" : "UNFORMATTED", print, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The sequential file as input and MD-file 1 as output.
  void Input(const std::string& name, bool formatted, std::int32_t print = 0) {
    // The output slot of the unit is released first: the file is read anew.
    std::int32_t none = 0, gone = -kUnit, released = 0;
    // The negated unit number, here -31, is what releases the slot. The status in released is not
    // checked, because the tests with hand-written files come here without a call of Output, when
    // the unit never was an output.
    FDEF73(none, "DEFAULT", gone, formatted ? "FORMATTED" : "UNFORMATTED", 0, released);
    UnitClose(kUnit);
    OpenUnit(name, formatted, UnitStatus::Old);
    // Output 1 gives declarations met in the input a place to go: the table of NEWTYPE in the
    // hand-written file is created there and then examined with Word.
    std::int32_t in = kUnit, out = 1, ierr = 0;
    FDEF73(in, formatted ? "FORMATTED" : "UNFORMATTED", out, "GRAMEK", print, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::vector<std::string> FileLines(const std::string& name) {
    // The unit is still open for writing while a second stream reads the file, so lines still held
    // in its buffer must reach the file first.
    UnitFlush(kUnit);
    std::ifstream in(Path(name));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The stream closes when this returns, so the text is complete on disk before Input opens the
  // file.
  void WriteFile(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(Path(name));
    for (const std::string& l : lines) out << l << '\n';
  }
  // Outcome of one GREC73 call. The field lrec goes in as the room offered and comes back as the
  // number of words delivered when a record is cut.
  struct Got {
    std::string name;
    std::vector<float> words;
    std::int32_t ierr = 0;
    std::int32_t lrec = 0;
  };
  // The buffer has 400 words whatever lrec says, so lrec must not be above 400. A smaller value
  // makes GREC73 cut the record, which is how the tests reach GREM73.
  static Got Next(std::int32_t lrec = 400) {
    Got g;
    Chars<8> name;
    std::vector<float> rec(400, -1.0f);
    std::int32_t nwg = 0;
    g.lrec = lrec;
    GREC73(name.span(), nwg, rec, g.lrec, g.ierr);
    g.name = std::string(name.trimmed());
    // A negative count would become a huge size in the cast; it is taken as zero words instead.
    rec.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    g.words = rec;
    return g;
  }
  // The lines written since the last call, the lookup's lines left out.
  std::vector<std::string> Traces() {
    std::vector<std::string> lines;
    for (const std::string& l : Take())
      if (l.find("Unknown data group type") == std::string::npos) lines.push_back(l);
    return lines;
  }
  // With lrec left at 0 the whole record is offered. A smaller lrec cuts it: 10 words with lrec 8
  // give 7304, and the caller must supply the rest through PREM73.
  static std::int32_t PutRecord(const char* name, std::vector<float> words, std::int32_t lrec = 0) {
    std::int32_t nw = static_cast<std::int32_t>(words.size()), ierr = 0;
    if (lrec == 0) lrec = nw;
    PRES73(name, nw, words, lrec, ierr);
    return ierr;
  }
};

// Right-aligns text in a 16-column field: "1.0E+00" has 7 characters and gets 9 blanks. The text
// must not be longer than 16, since the subtraction is unsigned and would wrap.
std::string F16(const char* v) { return std::string(16 - std::string(v).size(), ' ') + v; }

TEST_F(Sequential, LineImagesOfValuesDeclarationsAndTheFormatSwitch) {
  // Width 16 carries 8 decimals and width 24 carries 16; blanks on the left fill the field.
  EXPECT_EQ(ValueField(1234.5, 16), "  1.23450000E+03");
  EXPECT_EQ(ValueField(-0.5, 24), " -5.0000000000000000E-01");
  Output("decl.vkt", true);
  std::int32_t ierr = 0;
  const std::array<std::int32_t, 2> two{10, 12};
  PTAB73("MYTABLE", two, 2, ierr);
  const std::array<std::int32_t, 1> one{7};
  PTAB73("GNODE", one, 1, ierr);  // a catalogue type needs no declaration
  // The third argument 231 yields two lines: the declaration, with 24.16 in its last field, and a
  // FORMAT24 line after it. With none for GNODE, the three calls give three lines.
  PTAB73("MYDOUBLE", one, 231, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> lines = FileLines("decl.vkt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "MYTABLE  -4.00000000E+00  2.00000000E+00  1.00000000E+01  1.20000000E+01");
  // The last field is 24.16 after passing through a float, hence 2.41599998E+01.
  EXPECT_EQ(lines[1], "MYDOUBLE -4.00000000E+00  2.31000000E+02  7.00000000E+00  2.41599998E+01");
  // The switch line itself is still laid out in 16-column fields; the new width counts from the
  // next line on.
  EXPECT_EQ(lines[2], "FORMAT24" + F16("2.00") + F16("24.16"));
  EXPECT_EQ(RecordsState().Slot(RecordsState().IOUT).valueWidth, 24);
}

TEST_F(Sequential, HandWrittenFormattedFileReadsBack) {
  const std::string text1 = "FIRST LINE OF THE RUN TEXT" + std::string(46, ' ');
  const std::string text2(72, 'x');
  // The first lines use 16-column values. FORMAT24 then changes the width, so GCOORD, the one data
  // record after it, has its values in 24 columns. The two text lines are 72 characters long (26 +
  // 46 for the first), as the 72.0 in the TEXT line says.
  WriteFile("hand.vkt",
            {"GNODE   " + F16("1.0E+00") + F16("1.0E+00") + F16("6.0E+00") + F16("0.0E+00"),
             "        " + F16("1.0E+00") + F16("1.0E+00") + F16("1.0E+00") + F16("0.0E+00"),
             "TEXT    " + F16("0.0") + F16("0.0") + F16("2.0") + F16("72.0"), text1, text2, "        " + F16("1.0"),
             "NEWTYPE " + F16("-4.0") + F16("21.0") + F16("500.0") + F16("0.0"),
             "NEWTYPE " + F16("3.0") + F16("1.5") + F16("0.0") + F16("0.0"), "FORMAT24" + F16("2.00") + F16("24.16"),
             "GCOORD  " + std::string(24 - 7, ' ') + "4.0E+00" + std::string(24 - 7, ' ') + "1.0E+00" +
                 std::string(24 - 22, ' ') + "1.2345678901234567E+00" + std::string(24 - 3, ' ') + "0.5",
             "IEND    " + F16("0.00")});
  Input("hand.vkt", true);
  Got g = Next();
  EXPECT_EQ(g.name, "GNODE");
  EXPECT_EQ(g.ierr, 7309);
  ASSERT_EQ(g.words.size(), 9u);
  // Word 0 is the length of the record, itself included: two lines of four values and this word
  // make 9. Value n of the file is therefore at index n, and the 6.0 at index 3.
  EXPECT_EQ(g.words[0], 9.0f);
  EXPECT_EQ(g.words[3], 6.0f);
  g = Next();
  EXPECT_EQ(g.name, "TEXT");
  // One length word, four values and 19 words for either text line: 1 + 4 + 2 * 19 = 43.
  EXPECT_EQ(g.words.size(), 43u);
  EXPECT_EQ(g.words[3], 2.0f);
  // The first word of a packed text line is an integer bit pattern, so it is compared as bits: 19
  // words in the low part and 72 characters times 256 give 18451. The 72 characters fill 18 words
  // and this one makes 19.
  EXPECT_EQ(std::bit_cast<std::int32_t>(g.words[5]), 19 + 256 * 72);
  // The blank-named line after the text is not a record.
  g = Next();
  EXPECT_TRUE(PrintedPart("     Unsupported data type ignored."));
  // The declaration made a 500-entry table on the output; the record follows.
  EXPECT_EQ(g.name, "NEWTYPE");
  EXPECT_EQ(Word("NEWTYPE", kNWALL), 500);
  EXPECT_EQ(Word("NEWTYPE", kNRTAB), 121);
  g = Next();
  EXPECT_EQ(g.name, "FORMAT24");
  // A width switch is handed to the caller as a status with no words, so a reader has to call
  // again to get the next data record.
  EXPECT_EQ(g.ierr, 7354);
  EXPECT_TRUE(g.words.empty());
  g = Next();
  EXPECT_EQ(g.name, "GCOORD");
  ASSERT_EQ(g.words.size(), 5u);
  EXPECT_EQ(g.words[3], 1.2345678901234567f);
  EXPECT_EQ(g.words[4], 0.5f);
  g = Next();
  // IEND gives the positive status; reading on past it gives the same number negated.
  EXPECT_EQ(g.ierr, 7301);
  g = Next();
  EXPECT_EQ(g.ierr, -7301);
}

TEST_F(Sequential, OverflowingFieldIsAReadError) {
  // 1.0E+50 is far above the largest float, about 3.4E+38, and the record words are floats.
  WriteFile("over.vkt", {"MYCOUNT " + F16("8.0") + F16("1.0E+50") + F16("0.0") + F16("0.0")});
  Input("over.vkt", true);
  EXPECT_EQ(Next().ierr, -7326);
  EXPECT_TRUE(PrintedPart("     Overflow or Underflow occurred when reading formatted results file."));
}

// With the print switch at 4, a record written in two parts and read back
// in two parts leaves the trace of every piece on the maintenance unit.
TEST_F(Sequential, HighPrintSwitchTracesWritingAndReadingARecord) {
  Output("trace.vku", false, 4);
  std::vector<float> counted(10);
  for (std::size_t i = 0; i < counted.size(); ++i) counted[i] = static_cast<float>(i) + 0.5f;
  counted[0] = 10.0f;
  // Drops what opening the file printed, so that Traces starts with the first record.
  Take();
  // PRES73 puts the first line only: the body would not fit whole.
  EXPECT_EQ(PutRecord("MYCOUNT", counted, 8), 7304);
  std::vector<float> rest(counted.begin() + 4, counted.end());
  std::int32_t nrec = static_cast<std::int32_t>(rest.size()), ierr = 0;
  // The 5 is the one-based place in the record of the first word passed: counted[4], which is 4.5.
  // The words already written and these, 4 + 6, complete the 10 that the first word announces.
  PREM73("MYCOUNT", 6, {}, 0, 5, rest, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(PutRecord("IEND", {0.0f, 0.0f, 0.0f, 0.0f}), 0);
  // The lookup's own lines of the unknown type are left aside. The PREM73
  // piece names the output's pending type, blank on an unformatted file.
  EXPECT_EQ(Traces(), (std::vector<std::string>{
                          "     PRES73, IDGR: MYCOUNT       10",
                          "     PREM73, IDGR:                1       6       6",
                          "          0.45000000E+01  0.55000000E+01  0.65000000E+01  0.75000000E+01",
                          "          0.85000000E+01  0.95000000E+01",
                          "     PRES73, IDGR: IEND           4",
                      }));

  Input("trace.vku", false, 4);
  Take();
  // Room for 8 cuts the record at the same place as in writing, after four words.
  Got g = Next(8);
  EXPECT_EQ(g.ierr, 7304);
  std::vector<float> more(20);
  std::int32_t nwr = 0;
  // nrec still holds the 6 from writing; it must now give the room in the new buffer.
  nrec = 20;
  GREM73("MYCOUNT", nwr, {}, 0, 5, more, nrec, ierr);
  EXPECT_EQ(nwr, 6);
  // The leading IRECSIZE lines belong to a record the test never wrote. The single Next call
  // passed over it and went on to MYCOUNT.
  EXPECT_EQ(Traces(), (std::vector<std::string>{
                          "     GREC73, IDGR: IRECSIZE",
                          "                   IRECSIZE  0.40000000E+01  0.10240000E+04  0.00000000E+00  0.00000000E+00",
                          "     GREC73, IDGR: MYCOUNT ",
                          "                   MYCOUNT   0.10000000E+02  0.15000000E+01  0.25000000E+01  0.35000000E+01",
                          "     GREM73, IDGR: MYCOUNT ",
                          "     GREM73, IDGR: MYCOUNT        1       6       6",
                          "          0.45000000E+01  0.55000000E+01  0.65000000E+01  0.75000000E+01",
                          "          0.85000000E+01  0.95000000E+01",
                          "                   MYCOUNT   0.45000000E+01  0.55000000E+01  0.65000000E+01  0.75000000E+01",
                      }));
}

// One combination for RoundTrip: the file form, and whether a FORMAT24 record at the start
// switches the values from 16 to 24.
struct Kind {
  bool formatted;
  bool wide;
};

class RoundTrip : public Sequential, public ::testing::WithParamInterface<Kind> {};

TEST_P(RoundTrip, RecordsWrittenReadBackWithCutRecordsContinued) {
  const Kind k = GetParam();
  Output("trip.vk", k.formatted);
  if (k.wide) {
    // This has to be the first record, since the switch affects what follows it. The reader
    // reports it as 7354, so the wide kinds need one extra Next before the data.
    ASSERT_EQ(PutRecord("FORMAT24", {2.0f, 24.0f, 0.0f, 0.0f}), 0);
  }
  std::vector<float> counted(30);
  for (std::size_t i = 0; i < counted.size(); ++i) counted[i] = 0.1f * static_cast<float>(i) + 1234.5f;
  counted[0] = 30.0f;
  const std::vector<float> gnode{0.0f, 1.0f, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.125f};
  std::vector<float> text(43, 0.0f);
  text[0] = 43.0f;
  text[3] = 2.0f;
  for (int line = 0; line < 2; ++line) {
    std::array<std::int32_t, 21> item{};
    std::string chars(72, static_cast<char>('A' + line));
    std::int64_t nchar = 0, nw = 0;
    // Packs 72 letters into integers, of which the first 19 are used. They are copied bit for bit,
    // because a conversion to float would change them. The second line fills words 24 to 42, the
    // end of the 43.
    CNVT02(std::span<char>(chars.data(), chars.size()), nchar, item, nw, 1);
    for (int w = 0; w < 19; ++w)
      text[static_cast<std::size_t>(5 + 19 * line + w)] = std::bit_cast<float>(item[static_cast<std::size_t>(w)]);
  }
  ASSERT_EQ(PutRecord("MYCOUNT", counted), 0);
  ASSERT_EQ(PutRecord("GNODE", gnode), 0);
  ASSERT_EQ(PutRecord("TEXT", text), 0);
  ASSERT_EQ(PutRecord("IEND", {0.0f, 0.0f, 0.0f, 0.0f}), 0);
  Input("trip.vk", k.formatted);

  Got g = Next();
  if (k.wide) {
    EXPECT_EQ(g.ierr, 7354);
    g = Next();
  }
  EXPECT_EQ(g.name, "MYCOUNT");
  // Exact equality holds in the formatted 16-column files too: 8 decimals and the leading digit
  // make 9 significant digits, enough to restore any float.
  EXPECT_EQ(g.words, counted);

  g = Next();
  EXPECT_EQ(g.name, "GNODE");
  // Seven values follow the first word of gnode. Two lines of four hold eight, so the reader
  // delivers 9 words and sets the first one accordingly, although 0 was written there.
  std::vector<float> nine = gnode;
  nine[0] = 9.0f;
  nine.push_back(0.0f);  // the continuation line is filled up
  EXPECT_EQ(g.words, nine);
  g = Next();
  EXPECT_EQ(g.name, "TEXT");
  EXPECT_EQ(g.words, text);
  EXPECT_EQ(Next().ierr, 7301);
}

TEST_P(RoundTrip, CutCountedRecordIsContinuedByGREM73) {
  const Kind k = GetParam();
  Output("cut.vk", k.formatted);
  if (k.wide) {
    ASSERT_EQ(PutRecord("FORMAT24", {2.0f, 24.0f, 0.0f, 0.0f}), 0);
  }
  std::vector<float> counted(30);
  for (std::size_t i = 0; i < counted.size(); ++i) counted[i] = static_cast<float>(i) + 0.5f;
  counted[0] = 30.0f;
  ASSERT_EQ(PutRecord("MYCOUNT", counted), 0);
  ASSERT_EQ(PutRecord("IEND", {0.0f, 0.0f, 0.0f, 0.0f}), 0);
  Input("cut.vk", k.formatted);
  if (k.wide) {
    ASSERT_EQ(Next().ierr, 7354);
  }
  // Room for 14 falls inside a formatted line: three lines make 12 words and a fourth would need
  // 16. Unformatted, the 26 words after the first four do not fit into the remaining 10.
  Got g = Next(14);
  EXPECT_EQ(g.ierr, 7304);
  // Formatted lines of four; an unformatted body block that does not fit
  // stays whole in the file.
  const std::size_t first = k.formatted ? 12 : 4;
  EXPECT_EQ(g.lrec, static_cast<std::int32_t>(first));
  ASSERT_EQ(g.words.size(), first);
  std::vector<float> rest(100, -1.0f);
  std::int32_t nwr = 0, nrec = 100, ierr = 0;
  // Reading resumes at word 13 or word 5, one past the words delivered, and must return the other
  // 18 or 26.
  GREM73("MYCOUNT", nwr, {}, 0, static_cast<std::int32_t>(first) + 1, rest, nrec, ierr);
  EXPECT_EQ(ierr, 7331);  // the lookup's status of an unknown type
  ASSERT_EQ(nwr, static_cast<std::int32_t>(30 - first));
  std::vector<float> whole = g.words;
  whole.insert(whole.end(), rest.begin(), rest.begin() + nwr);
  EXPECT_EQ(whole, counted);
  // The next record is the end mark, which shows that GREM73 consumed the rest of MYCOUNT and
  // nothing beyond it.
  EXPECT_EQ(Next().ierr, 7301);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip,
                         ::testing::Values(Kind{true, false}, Kind{true, true}, Kind{false, false}, Kind{false, true}),
                         [](const auto& kind) {
                           // Yields Formatted16, Formatted24, Unformatted16 and Unformatted24;
                           // googletest needs the names to be unique and free of blanks.
                           return std::string(kind.param.formatted ? "Formatted" : "Unformatted") +
                                  (kind.param.wide ? "24" : "16");
                         });

}  // namespace
}  // namespace korvel::records3test
