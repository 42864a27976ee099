// Table print module: device and definition refusals, record layouts,
// value formatting, free text, nomenclature wrapping and status texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Opens PATH as a new print file on UNIT; returns the I/O status.
int OpenPrint(int unit, const std::string& path) {
  int status = 0;
  // The whole path goes in one argument and the parts around it stay empty. The file is opened as
  // "NEW", and the death test below removes an earlier report before it calls this.
  OPNPRT(unit, "", path, "", "NEW", status);
  return status;
}

std::vector<std::string>& Shown() {
  // A function-local static lets the print sink, a lambda without captures, reach the list. It
  // outlives each test, so SetUp has to empty it.
  static std::vector<std::string> shown;
  return shown;
}

// Gives each test a fresh print module with one device, SCREEN, whose output lands in Shown()
// instead of on a terminal.
class PrintTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come before the hooks and the device are set, so that nothing set below is wiped
    // again.
    ResetRunState();
    ResetHooksState();
    ResetPrintState();
    Shown().clear();
    Hooks().printSink = [](std::string_view text) { Shown().emplace_back(text); };
    // The pager answers 1, "continue", every time, so a full screen page never holds back a record
    // in these tests.
    Hooks().pageEnd = [] { return 1; };
    int status = 0;
    PTINIT(0, status);
    int device = 0;
    // SCREEN is the first device defined and so gets number 1. Tests that call PTDSIZ(1, ...) rely
    // on this, as do those that expect the next device to be 2.
    PTDDEV("SCREEN", 6, 1, device, status);
    PTSDEV("SCREEN", device, status);
    // Print files are named relative to the run folder: a print file's
    // name holds 80 characters, and the run folder's full path may be longer.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
  }
  void TearDown() override {
    // The module is reset while the run folder is still current, because its print files have
    // relative names. The old folder comes back last.
    ResetPrintState();
    ResetHooksState();
    ResetRunState();
    std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

struct FieldSpec {
  int line;
  const char* name;
  const char* format;
  // With 0 here Table() skips PTFWID, so the format keeps its own width and `decimals` is ignored.
  // An "E" field then prints ten wide with three decimals, as in " 1.235E+03".
  int width;
  int decimals;
  const char* text = "";
};

// Defines table NAME of `mode` from the fields (sequential numbers in order
// per line), activates it on the screen and returns its number.
int Table(const char* name, int mode, const std::vector<FieldSpec>& fields, int* statusOut = nullptr) {
  int table = 0;
  bool exists = false;
  int status = 0;
  PTBTAB(name, mode, table, exists, status);
  // PTBTAB only finds a name that exists and leaves its definition closed. Deleting the table and
  // beginning again lets a test define the same name many times with other fields, as the loop
  // over "VAL" does.
  if (exists) {
    PTDTAB(name, status);
    PTBTAB(name, mode, table, exists, status);
  }
  PTBREC(table, status);
  int lines = 1;
  // The record needs as many lines as the highest line number used, because a field on a line
  // beyond that is refused with 39.
  for (const FieldSpec& f : fields) lines = std::max(lines, f.line);
  PTRLIN(table, lines, status);
  int seq[9] = {};
  for (const FieldSpec& f : fields) {
    const int q = ++seq[f.line];
    PTDFLD(table, f.line, q, f.name, f.text, f.format, status);
    EXPECT_EQ(status, 0) << f.name;
    if (f.width > 0) PTFWID(table, f.line, q, f.width, f.decimals, status);
    EXPECT_EQ(status, 0) << f.name;
  }
  // The record must end before the table does: PTETAB answers 74 while a record is open.
  PTEREC(table, status);
  EXPECT_EQ(status, 0);
  PTETAB(table, status);
  PTBEGN();
  int active = 0;
  PTATAB(name, active, status);
  // A caller that passes `statusOut` judges the activation itself; for the others a refused
  // activation fails the test.
  if (statusOut != nullptr) *statusOut = status;
  else EXPECT_EQ(status, 0);
  // Drops whatever the activation showed, so that index 0 is the first line the test itself
  // prints.
  Shown().clear();
  return table;
}

TEST_F(PrintTableTest, DeviceCallsRefuseBadNamesTypesAndNumbers) {
  int status = 0;
  int device = 0;
  int unit = 0;
  PTDDEV("FILE", 31, 0, device, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(device, 2);
  // A repeated name is refused, yet `device` still returns the number of the device that has it.
  PTDDEV("FILE", 32, 0, device, status);
  EXPECT_EQ(status, 95);
  EXPECT_EQ(device, 2);
  PTGDEV("FILE", unit, status);
  EXPECT_EQ(unit, 31);  // the first definition stays
  unit = 0;
  PTGOUN("FILE", unit, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(unit, 31);
  PTGOUN("NONE", unit, status);
  EXPECT_EQ(status, 125);
  PTGOUN("   ", unit, status);
  EXPECT_EQ(status, 94);
  // The cases build on each other. SCREEN and FILE already exist, so A, B and C become devices 3
  // to 5 and D finds no place. The refused cases before them use up no number, and an empty name
  // has another status than a blank one.
  struct Case {
    const char* name;
    int type;
    int status;
  } cases[] = {{"", 0, 92}, {"   ", 0, 94}, {"ELEVENCHARS", 0, 93}, {"PLOT", 3, 62}, {"A", 0, 0}, {"B", 2, 0},
               {"C", 0, 0}, {"D", 0, 1}};
  for (const Case& c : cases) {
    PTDDEV(c.name, 33, c.type, device, status);
    EXPECT_EQ(status, c.status) << c.name;
  }
  PTSDEV("file", device, status);
  EXPECT_EQ(status, 89);  // names are compared in their letter case
  PTGDEV("NONE", unit, status);
  EXPECT_EQ(status, 125);
  // Device numbers end at 5, so 6 is refused before the size matters.
  PTDSIZ(6, 10, 10, status);
  EXPECT_EQ(status, 2);
  PTDSIZ(2, 0, 2000, status);
  EXPECT_EQ(status, 0);
  PTDSIZ(2, 0, 0, status);
  EXPECT_EQ(status, 0);
  PTDFIL("SCREEN", "", "x", status);
  EXPECT_EQ(status, 118);
  PTDFIL("FILE", "", "   ", status);
  EXPECT_EQ(status, 117);
  PTDFIL("NONE", "", "x", status);
  EXPECT_EQ(status, 89);
  // With no device defined at all, a look-up answers 126 instead of the 125 for an unknown name
  // among existing ones.
  ResetPrintState();
  PTINIT(0, status);
  PTGDEV("FILE", unit, status);
  EXPECT_EQ(status, 126);
  PTGOUN("FILE", unit, status);
  EXPECT_EQ(status, 126);
  const std::string_view extras[] = {"a", "b", "c", "d", "e"};
  PTPROG("S", "P", "T", "V", "", "", "D", 5, extras, status);
  EXPECT_EQ(status, 3);
}

TEST_F(PrintTableTest, DefinitionCallsCheckInOrder) {
  int status = 0;
  int table = 0;
  bool exists = false;
  PTBTAB(std::string_view("TWELVECHARS!"), 3, table, exists, status);
  EXPECT_EQ(status, 4);
  PTBTAB("ABCD  ", 9, table, exists, status);
  EXPECT_EQ(status, 5);
  PTBTAB("      ", 3, table, exists, status);
  EXPECT_EQ(status, 6);
  PTBTAB("ABCD  ", 3, table, exists, status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(exists);
  // Only one table can be under definition at a time, so OTHER is refused until PTETAB has closed
  // ABCD.
  int other = 0;
  PTBTAB("OTHER", 3, other, exists, status);
  EXPECT_EQ(status, 7);
  PTTHDR(table + 1, "heading", status);
  EXPECT_EQ(status, 17);
  PTDFLD(table, 1, 1, "X", "", "I", status);
  EXPECT_EQ(status, 35);  // no record yet
  PTBREC(table, status);
  EXPECT_EQ(status, 0);
  PTBREC(table, status);
  EXPECT_EQ(status, 28);
  // The steps share one record, and a refused step leaves it as it was. Sequence numbers must
  // follow on without a gap: after 1, number 3 gives 43 and a second 1 gives 42, while 2 is
  // accepted. The fields left at the end are I, F, E and A, which the widths below refer to.
  struct Step {
    int line, seq;
    const char* format;
    int status;
  } steps[] = {{1, 1, "I", 0},  {1, 3, "I", 43}, {1, 1, "I", 42}, {1, 0, "I", 41}, {1, 37, "I", 40},
               {2, 1, "I", 39}, {1, 2, "f", 26}, {1, 2, "F", 0},  {1, 3, "E", 0},  {1, 4, "A", 0}};
  for (const Step& s : steps) {
    PTDFLD(table, s.line, s.seq, "Name", "", s.format, status);
    EXPECT_EQ(status, s.status) << s.line << "/" << s.seq << " " << s.format;
  }
  // Each limit is tried from both sides. An integer may be 20 wide but not 21, a text 72 but not
  // 73. An F field with 3 decimals needs width 6, and an E field with 2 decimals needs 7. Field 5
  // was never defined.
  struct Width {
    int seq, width, decimals, status;
  } widths[] = {{1, 21, 0, 31}, {1, 20, 0, 0}, {2, 5, 3, 67},  {2, 6, 3, 0},  {2, 21, 3, 33},
                {3, 6, 2, 33},  {3, 7, 2, 0},  {4, 73, 0, 34}, {4, 72, 0, 0}, {5, 8, 0, 45}};
  for (const Width& w : widths) {
    PTFWID(table, 1, w.seq, w.width, w.decimals, status);
    EXPECT_EQ(status, w.status) << w.seq << " " << w.width;
  }
  PTFPOS(table, 1, 1, 2, 1, 2, status);
  EXPECT_EQ(status, 66);
  // Only the fourth argument differs in these three calls for field 2, and each value has its own
  // status: 4 gives 60, 6 gives 54 and 1 gives 59.
  PTFPOS(table, 1, 2, 4, 1, 1, status);
  EXPECT_EQ(status, 60);
  PTFPOS(table, 1, 2, 6, 1, 1, status);
  EXPECT_EQ(status, 54);
  PTFPOS(table, 1, 2, 1, 1, 1, status);
  EXPECT_EQ(status, 59);
  PTETAB(table, status);
  EXPECT_EQ(status, 74);  // the record is still under definition
  PTEREC(table, status);
  EXPECT_EQ(status, 0);
  PTETAB(table, status);
  EXPECT_EQ(status, 0);
  PTTHDR(table, "late", status);
  EXPECT_EQ(status, 8);

  // An existing name is found, not redefined.
  int again = 0;
  PTBTAB("ABCD", 3, again, exists, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(again, table);
  // Finding the table again does not reopen it, so the heading is still refused with 8.
  PTTHDR(again, "heading", status);
  EXPECT_EQ(status, 8);
  PTDTAB("NOPE", status);
  EXPECT_EQ(status, 121);

  // A mode-1 record has no value columns.
  int absolute = 0;
  PTBTAB("ABS", 1, absolute, exists, status);
  PTBREC(absolute, status);
  PTFPOS(absolute, 1, 1, 2, 1, 1, status);
  EXPECT_EQ(status, 71);
  PTDFLD(absolute, 1, 1, "X", "", "I", status);
  PTEREC(absolute, status);
  EXPECT_EQ(status, 64);
}

TEST_F(PrintTableTest, SixthTableReusesTheSlotsInTurn) {
  int status = 0;
  int table = 0;
  bool exists = false;
  const char* names[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7"};
  const int expected[] = {1, 2, 3, 4, 5, 1, 2};
  for (int k = 0; k < 7; ++k) {
    PTBTAB(names[k], 4, table, exists, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(table, expected[k]) << names[k];
    // Without a PTRLIN call the record has one line, which is enough for the single field.
    PTBREC(table, status);
    PTDFLD(table, 1, 1, "F", "", "I", status);
    PTEREC(table, status);
    // Each table is closed before the next begins; otherwise the next PTBTAB would answer 7.
    PTETAB(table, status);
  }
  PTBTAB("T1", 4, table, exists, status);
  EXPECT_FALSE(exists);  // deleted when T6 took its slot
  // The turn goes on after T7 in slot 2, so the new T1 takes slot 3, where T3 was.
  EXPECT_EQ(table, 3);
}

TEST_F(PrintTableTest, LayoutModesPlaceValuesAndNames) {
  // Mode 3: line 2's two fields stand under line 1's fields 2 and 3.
  int table =
      Table("MODE3", 3,
            {{1, "A", "I", 4, 0}, {1, "B", "I", 4, 0}, {1, "C", "I", 4, 0}, {2, "D", "I", 4, 0}, {2, "E", "I", 4, 0}});
  int status = 0;
  PTPIVA(table, 1, 1, 1, status);
  PTPIVA(table, 1, 2, 2, status);
  PTPIVA(table, 1, 3, 3, status);
  PTPIVA(table, 2, 1, 4, status);
  PTPIVA(table, 2, 2, 5, status);
  PTPEND(table, status);
  ASSERT_EQ(status, 0);
  // Fields 4 wide with a blank between them end in columns 4, 9 and 14. The values 4 and 5 end in
  // columns 9 and 14, under B and C.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"   1    2    3", "        4    5"}));

  // A name wider than the value: centred in mode 3, right-aligned in mode 4.
  for (const auto& [mode, value] : {std::pair{3, "   1.50"}, std::pair{4, "     1.50"}}) {
    table = Table("AMPL", mode, {{1, "Amplitude", "F", 6, 2}, {1, "Id", "I", 3, 0}});
    // PTNPAG takes the mode by reference and may change it, so it needs a variable, set anew on
    // each pass.
    int nmode = 2;
    PTNPAG(table, nmode, status);
    PTPRVA(table, 1, 1, 1.5f, status);
    PTPEND(table, status);
    ASSERT_EQ(Shown().size(), 3u);
    if (mode == 3) {
      EXPECT_EQ(Shown()[0], "Amplitude  Id");
    }
    // The rule spans both columns: 9 for "Amplitude", a blank and 3 for "Id" make 13. The value is
    // 6 wide in a column of 9, so mode 3 puts (9 - 6) / 2 = 1 blank before it and mode 4 puts 3.
    // The Id gets no value and leaves no trailing blanks.
    EXPECT_EQ(Shown()[1], "-------------") << mode;
    EXPECT_EQ(Shown()[2], value) << mode;
  }

  // Wrapping at width 79: fields 1 and 2 share a line, field 3 wraps and is
  // aligned on the right end of the first line.
  table = Table("WRAP", 4, {{1, "", "A", 30, 0}, {1, "", "A", 30, 0}, {1, "", "A", 30, 0}});
  PTPCVA(table, 1, 1, "first", status);
  PTPCVA(table, 1, 2, "second", status);
  PTPCVA(table, 1, 3, "third", status);
  PTPEND(table, status);
  // Two fields take 30 + 1 + 30 = 61 columns, and a third would need 92. It goes to the next line
  // and ends in column 61 too, so it starts after 61 - 30 = 31 blanks.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"first                          second", std::string(31, ' ') + "third"}));
  // A column wider than the device refuses the activation.
  Table("WIDE", 4, {{1, "", "A", 72, 0}, {1, "Too wide for the screen of seventy-nine", "I", 8, 0}}, &status);
  EXPECT_EQ(status, 0);
  int active = 0;
  // The table was accepted at width 79. At 60 its text column of 72 fits on no line, even by
  // itself, so the same definition is now refused when it is activated.
  PTDSIZ(1, 0, 60, status);
  PTATAB("WIDE", active, status);
  EXPECT_EQ(status, 90);
}

TEST_F(PrintTableTest, ValuesFillTheirFieldsOrStars) {
  struct Case {
    const char* format;
    int width, decimals;
    // A double holds both kinds of value, INT_MIN included. It is cast to a 32-bit integer or a
    // float when it is put, so the expected texts are those of the float.
    double value;
    const char* expected;
  } cases[] = {
      {"I", 5, 0, 12345, "12345"},
      {"I", 5, 0, -1234, "-1234"},
      {"I", 5, 0, -12345, "*****"},
      {"I", 3, 0, 0, "  0"},
      {"I", 11, 0, INT_MIN, "-2147483648"},
      {"F", 8, 2, 123.456, "  123.46"},
      {"F", 8, 2, 123456.7, "********"},
      {"F", 8, 2, 99999.99, "99999.99"},
      {"F", 5, 2, 0.125, " 0.13"},  // an exact tie rounds away from zero
      {"F", 5, 2, -0.5, "-0.50"},
      {"F", 5, 2, -0.999, "-1.00"},
      {"F", 5, 2, -10.0, "*****"},
      {"E", 0, 0, 1234.5, " 1.235E+03"},
      {"E", 0, 0, -1234.5, "-1.235E+03"},
      {"E", 0, 0, 0.0, " 0.000E+00"},
      {"E", 0, 0, 9999.5, " 1.000E+04"},
      {"E", 0, 0, 1.0e-30, " 1.000E-30"},
      {"E", 12, 5, 2.0 / 3.0, " 6.66667E-01"},
  };
  // Rounding comes before the check for room: -0.999 becomes "-1.00" and just fits 5 columns,
  // while -10.0 needs 6 and gives stars. In E format a carry moves the exponent, so 9999.5 turns
  // into 1.000E+04.
  for (const Case& c : cases) {
    const int table = Table("VAL", 4, {{1, "", c.format, c.width, c.decimals}});
    int status = -1;
    if (c.format[0] == 'I') PTPIVA(table, 1, 1, static_cast<std::int32_t>(c.value), status);
    else PTPRVA(table, 1, 1, static_cast<float>(c.value), status);
    ASSERT_EQ(status, 0) << c.expected;
    PTPEND(table, status);
    ASSERT_EQ(Shown().size(), 1u);
    const std::string& shown = Shown()[0];
    const std::string expected(c.expected);
    // The shown line is filled with blanks on the left up to the expected length before the
    // comparison. A longer line gets no filling and so fails.
    EXPECT_EQ(std::string(std::max<std::size_t>(expected.size(), shown.size()) - shown.size(), ' ') + shown, expected)
        << c.format << c.width << "." << c.decimals << " " << c.value;
  }
}

TEST_F(PrintTableTest, TextsAndWrongTypes) {
  const int table = Table("TXT", 4, {{1, "", "A", 8, 0}, {1, "", "I", 4, 0}, {1, "", "E", 0, 0}, {1, "", "A", 8, 0}});
  int status = 0;
  PTPCVA(table, 1, 1, "TWELVE CHARS", status);
  PTPCVA(table, 1, 4, "abc", status);
  // PTPFTX needs an int it can write to. The temporary pointer supplies one that lives until the
  // call is over.
  PTPFTX(table, 1, 2, "None", *std::make_unique<int>(1), status);
  int mode = 3;
  PTPFTX(table, 1, 3, " None", mode, status);
  EXPECT_EQ(status, 0);
  // A mode out of range is replaced by 1 in the caller's variable, and the text is still taken.
  EXPECT_EQ(mode, 1);
  PTPEND(table, status);
  ASSERT_EQ(Shown().size(), 1u);
  // The first text is cut to its 8 columns. Free texts stand at the left of their fields: " None"
  // fills the first 5 of the E field's 10 columns, which leaves 5 blanks and the separator before
  // "abc".
  EXPECT_EQ(Shown()[0], "TWELVE C None  None      abc");
  struct Wrong {
    int which, status;
  } wrong[] = {{0, 107}, {1, 113}, {2, 114}, {3, 39}, {4, 45}, {5, 101}};
  for (const Wrong& w : wrong) {
    // Cleared on each pass, so that the status checked comes from this call and not from the one
    // before.
    status = 0;
    switch (w.which) {
      case 0: PTPIVA(table, 1, 1, 1, status); break;
      case 1: PTPRVA(table, 1, 2, 1.0f, status); break;
      case 2: PTPCVA(table, 1, 2, "x", status); break;
      case 3: PTPIVA(table, 2, 2, 1, status); break;
      case 4: PTPIVA(table, 1, 5, 1, status); break;
      default: PTPIVA(table + 1, 1, 2, 1, status); break;
    }
    EXPECT_EQ(status, w.status) << w.which;
  }
  PTPCVA(table, 9, 9, "   ", status);
  EXPECT_EQ(status, 0);  // a blank text changes nothing, whatever its field
}

// The text store holds 600 pieces of 131 characters: 60 texts of 1310 fill
// it, the next text is refused, and the texts of a deleted table make room.
TEST_F(PrintTableTest, AFullTextStoreRefusesTheNextTextUntilATableGoes) {
  int status = 0, table = 0;
  bool exists = false;
  const std::string longText(1310, 'x');
  PTBTAB("LONG", 4, table, exists, status);
  PTBREC(table, status);
  PTRLIN(table, 8, status);
  for (int k = 0; k < 60; ++k) {
    PTDFLD(table, 1 + k / 8, 1 + k % 8, "", longText, "I", status);
    ASSERT_EQ(status, 0) << k;
    PTFWID(table, 1 + k / 8, 1 + k % 8, 4, 0, status);
    ASSERT_EQ(status, 0) << k;
  }
  PTEREC(table, status);
  ASSERT_EQ(status, 0);
  // LONG has to be closed here, or SHORT could not be begun.
  PTETAB(table, status);
  ASSERT_EQ(status, 0);
  int other = 0;
  PTBTAB("SHORT", 4, other, exists, status);
  PTBREC(other, status);
  PTRLIN(other, 1, status);
  PTDFLD(other, 1, 1, "", "x", "I", status);
  // A text of one character needs a whole piece, and none is free.
  EXPECT_EQ(status, 16);
  PTDTAB("LONG", status);
  ASSERT_EQ(status, 0);
  // The sequence number is 2, not 1: the field was entered although its text was refused, and
  // numbers must follow on without a gap.
  PTDFLD(other, 1, 2, "", longText, "I", status);
  EXPECT_EQ(status, 0);
}

TEST_F(PrintTableTest, NomenclatureTextsWrapAtBlanksAndMarkers) {
  int status = 0;
  int device = 0;
  PTDDEV("FILE", 43, 0, device, status);
  const std::string path = std::string("print_nome");
  std::filesystem::remove(path + ".LIS");
  PTDSIZ(device, 0, 79, status);
  PTDFIL("FILE", "", path, status);
  // FILE is selected before Table() runs, because a table is activated on the device selected at
  // that time.
  PTSDEV("FILE", device, status);
  const int table = Table("NOME", 4, {{1, "Name", "I", 4, 0}});
  (void)table;
  PTWTXT("Key", std::string(200, 'x'), 0, 14, 0, status);
  EXPECT_EQ(status, 103);
  PTWTXT(std::string(80, 'k'), "text", 0, 14, 0, status);
  EXPECT_EQ(status, 102);
  PTWTXT("Key", "text", 40, 14, 0, status);
  EXPECT_EQ(status, 104);
  // ".SP." leaves a blank line and ".br." starts a new one; neither is printed, and the markers
  // work in these letter cases. The hyphen inside a word stays as it is.
  const std::string words =
      "The first phrase.SP.after a space line a long run of words that has to be wrapped at a blank before the end "
      "of the line, and a well-known hyphen.br.last";
  PTWTXT("Key", words, 0, 14, 0, status);
  EXPECT_EQ(status, 0);
  // The file is closed before it is read back, so that all its lines are there.
  PTCLOS(0, device, status);
  std::ifstream in(path + ".LIS", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Stops the test here if the file is too short, since `end() - 5` needs at least five lines.
  ASSERT_GE(lines.size(), 5u);
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  const std::vector<std::string> expected = {
      " Key          The first phrase",
      "  ",
      "              after a space line a long run of words that has to be wrapped at",
      "              a blank before the end of the line, and a well-known hyphen",
      "              last",
  };
  // Continuation lines start with 14 blanks. The first of them is 78 characters long with "at" as
  // its last word; a blank and "a" would make 80, so "a" moves down.
  EXPECT_EQ(tail, expected);
}

TEST_F(PrintTableTest, StatusTextsComeFromTheTableOrTheOutOfRangeLine) {
  struct Case {
    int status;
    const char* text;
  } cases[] = {
      {44, "No more fields available in buffer"},
      {-8, "PTPEND has not been called since last output of data"},
      {48, ""},
      {1, "Number of logical devices req. exceed number of available"},
      {126, "No logical device names exist"},
      {-9, "ZEPHAX module ERROR detected in routine PTPFTX"},
      {0, "MESSAGE OUT OF RANGE, REQUESTED NR =         0"},
      {127, "MESSAGE OUT OF RANGE, REQUESTED NR =       127"},
      {-10, "MESSAGE OUT OF RANGE, REQUESTED NR =       -10"},
  };
  // Texts exist from -9 to 126, apart from 0, and the cases step over both ends. Status 48 lies
  // inside the range with an empty text, which is not the same as being out of range.
  for (const Case& c : cases) {
    // The old contents show whether PTMTXT overwrites the whole text, above all for status 48,
    // where it must come back blank.
    Chars<60> text("previous contents");
    PTMTXT(c.status, text);
    EXPECT_EQ(text.trimmed(), c.text) << c.status;
  }
  Chars<30> shortText;
  PTMTXT(1, shortText);
  // A shorter target gets the first 30 characters and nothing else.
  EXPECT_EQ(shortText.view(), "Number of logical devices req.");

  // A message being composed is not touched by an out-of-range text.
  int nstars = 5;
  int mstaru = 2;
  TIDMEL(0, nstars, mstaru);
  MSGPUT("Print status $$$$ in report");
  Chars<60> text;
  PTMTXT(500, text);
  // The number still fills the four places marked "$$$$", right-aligned, after PTMTXT has built
  // its own line with a number in it.
  MSGINT(42);
  Chars<80> line;
  int length = 0;
  MSGGET(line, length);
  EXPECT_EQ(line.trimmed(), "Print status   42 in report");
  MSGGET(line, length);
  // Length -1 means that no line is left: the out-of-range text has added none to the queue.
  EXPECT_EQ(length, -1);
  // The fixture does not reset the message module by name, so the test does it after changing its
  // settings.
  ResetMessagesState();
}

TEST_F(PrintTableTest, PageRequestsOfAReport) {
  int status = 0;
  int device = 0;
  PTDDEV("FILE", 44, 0, device, status);
  const std::string path = std::string("print_pages_req");
  std::filesystem::remove(path + ".LIS");
  PTDFIL("FILE", "", path, status);
  PTSDEV("FILE", device, status);
  const int table = Table("REQ", 4, {{1, "Name", "I", 4, 0}});
  int mode = 5;
  PTNPAG(table, mode, status);  // page 1 with the column headings
  // A mode out of range comes back as 1, as it does from PTPFTX.
  EXPECT_EQ(mode, 1);
  // The column heading takes two lines, the name and the rule under it. Every new page of this
  // table therefore starts with a count of 2.
  EXPECT_EQ(GETLIN(), 2);
  PTNLIN(table, 1, 1, status);  // the page-started mark: another page start
  EXPECT_EQ(GETLIN(), 2);
  for (int k = 0; k < 50; ++k) PTWLIN(table, "line", status);
  EXPECT_EQ(GETLIN(), 52);  // 8 lines left of 60
  // Seven lines fit in the 8 that are left, so nothing moves. The request for 10 does not fit and
  // starts a page, which brings the count back to 2.
  PTNLIN(table, 7, 1, status);
  EXPECT_EQ(GETLIN(), 52);
  PTNLIN(table, 10, 1, status);
  EXPECT_EQ(GETLIN(), 2);
  mode = 0;
  PTNPAG(table, mode, status);  // the column headings still fit: nothing
  EXPECT_EQ(GETLIN(), 2);
  PTNPAG(table + 1, mode, status);
  EXPECT_EQ(status, 101);
  PTCLOS(1, 0, status);
}

TEST_F(PrintTableTest, ShortPagesDropHeadingLinesInsteadOfEndingTheProgram) {
  int status = 0;
  int device = 0;
  PTPROG("KORVEL", "KORVEL", "T", "1.0", "", "", "15-DEC-2026", 0, {}, status);
  PTDDEV("FILE", 45, 0, device, status);
  const std::string path = std::string("print_short");
  PTDFIL("FILE", "", path, status);
  PTSDEV("FILE", device, status);
  PTDSIZ(device, 5, 0, status);  // 2 program heading lines + 2 column headings do not fit with a line to spare
  // No status pointer is passed, so Table() itself checks that the activation succeeds on a page
  // of 5 lines.
  int table = Table("SHORT", 4, {{1, "Name", "I", 4, 0}});
  PTPIVA(table, 1, 1, 7, status);
  PTPEND(table, status);
  EXPECT_EQ(status, 0);
  PTDSIZ(device, 3, 0, status);  // not even the column headings fit
  int active = 0;
  PTATAB("SHORT", active, status);
  // A page too short for the column headings is refused with the same status as a column too wide
  // for the device.
  EXPECT_EQ(status, 90);
  PTCLOS(1, 0, status);
}

// ---- a bad field number ends the program after the dump ------------------

TEST(PrintTableDeathTest, BadFieldNumberDumpsAndEnds) {
  // The path starts from the run folder because the child process changes its current folder,
  // while the parent reads the report from its own.
  const std::string report = (RunFolder() / "print_gfpr_report.txt").string();
  std::filesystem::remove(report);
  // The block runs in a child process, so its resets, hooks and folder change do not reach the
  // other tests. PTGFPR must end the program itself with code 1 after calling the windup hook; if
  // it returned, the exit with 0 would fail the test.
  EXPECT_EXIT(
      {
        ResetRunState();
        ResetHooksState();
        ResetPrintState();
        OpenPrint(6, report);
        Hooks().windup = [] { std::fprintf(stderr, "WINDUP-HOOK-RAN\n"); };
        int status = 0;
        PTINIT(0, status);
        // The dump goes to PTDUMP.DMP in the current folder: make that the
        // scratch folder, so that the test leaves nothing where it was run.
        std::filesystem::current_path(RunFolder());
        PTGFPR(1, 999, 4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "WINDUP-HOOK-RAN");
  // The report is written by the child and read here once it has ended.
  const std::string text = ReadAll(report);
  EXPECT_NE(text.find("       SUBROUTINE: PTGFPR\n"), std::string::npos);
  EXPECT_NE(text.find("      Pointer to ITFLD is out of range 999\n"), std::string::npos);
  std::filesystem::remove(report);
}

}  // namespace
}  // namespace korvel
