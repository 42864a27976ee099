// The module's printed tables, written to a print file and read back.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/print/print.h"
#include "qb/src/store.h"
#include "reports/printcb.h"
#include "reports/respstat_print.h"
#include "reports/resvar.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "respstat/print.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel::rstest {
namespace {

// Runs the print routines against a small model, lets them write to a print file, and checks the
// lines read back. The fixture sets up the print system and a temporary working folder; Printed
// opens a file there, runs the given calls, closes the file and returns its lines without trailing
// blanks. Tests then search those lines with CountOf and LineWith. Some call a print routine
// directly, others go through the callback KVPRIF, whose choices come from the shared dialog data
// buffer. Page orientation, dialog items, issued messages and the current directory persist
// between calls, so tests set or clear them before they matter.
class PrintTablesTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    int st = 0;
    PTINIT(0, st);
    PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, st);
    int device = 0;
    // PTDDEV hands back the device number that PTSDEV then selects, so the two calls cannot be
    // swapped.
    PTDDEV("FILE", 47, 0, device, st);
    PTSDEV("FILE", device, st);
    // A short file prefix relative to a folder of the test's own.
    folder_ = RunFolder() / ("kvpt" + std::to_string(std::random_device{}() % 1000000));
    std::filesystem::create_directories(folder_);
    // Saved before the working directory changes, because TearDown needs it to go back.
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  // Undoes SetUp in reverse. The process leaves the folder before deleting it, since some
  // platforms refuse to remove the current directory. The error_code overloads keep a failed
  // cleanup from throwing, so the base TearDown still runs.
  void TearDown() override {
    XSRSET();  // the next tests find the data buffer empty
    ResetPrintState();
    std::error_code ec;
    std::filesystem::current_path(oldCwd_, ec);
    std::filesystem::remove_all(folder_, ec);
    RsTest::TearDown();
  }
  // Sets the page orientation for later prints. The tests use 1, 2 and 3; 2 is portrait, the
  // narrowest, where descriptions are cut and tables split into the most blocks.
  static void Orient(int o) { HBCHIC("PRINT ORIENT", o); }

  // The lines of the print file that BODY writes.
  template <typename Body>
  std::vector<std::string> Printed(Body body) {
    static int count = 0;
    const std::string file = "pt" + std::to_string(++count);
    int st = 0, device = 0;
    PTDFIL("FILE", "./", file, st);
    PTSDEV("FILE", device, st);
    body();
    // The file has to be closed before it is read, or lines still held in a buffer could be
    // missing.
    PTCLOS(1, 0, st);
    std::ifstream in((folder_ / (file + ".LIS")).string());
    std::vector<std::string> lines;
    // Trailing blanks and carriage returns are cut from each line. Tests rely on this when they
    // compare the end of a line, for example its last digit.
    for (std::string l; std::getline(in, l);) {
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }
  // Counts lines, not occurrences: text found twice in one line counts once.
  static int CountOf(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // Returns the first line that contains the text, or null if there is none. The pointer refers
  // into the caller's vector, so it is valid only while that vector lives unchanged; null must be
  // checked before use.
  static const std::string* LineWith(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return &l;
    }
    return nullptr;
  }

  std::filesystem::path folder_;
  std::filesystem::path oldCwd_;
};

TEST_F(PrintTablesTest, TheLimitsAreTenLinesEachAfterABlankLine) {
  const std::vector<std::string> lines = Printed([] { PRILIM(); });
  ASSERT_NE(LineWith(lines, "Limitations in version:"), nullptr);
  ASSERT_NE(LineWith(lines, " of KELMARIN"), nullptr);
  std::vector<std::size_t> at;
  // Collects the positions of the limit lines, so that their spacing can be checked as well as
  // their number.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Maximum ") != std::string::npos) at.push_back(i);
  }
  ASSERT_EQ(at.size(), 10u);
  for (std::size_t k = 0; k < at.size(); ++k) {
    EXPECT_TRUE(lines[at[k] - 1].find_first_not_of(' ') == std::string::npos) << lines[at[k] - 1];
    if (k > 0) {
      EXPECT_EQ(at[k], at[k - 1] + 2);  // nothing else in between: 20 lines in all
    }
  }
  const std::string& first = lines[at[0]];
  const std::size_t label = first.find("Maximum Number of Wave Directions");
  // The label is padded to 48 characters before the colon. The comparison runs to the end of the
  // line, so nothing may follow the value.
  EXPECT_EQ(first.substr(label + 48), ": 360");
  EXPECT_NE(LineWith(lines, "Maximum Number of Siginficant Wave Heights      : 25"), nullptr);
  EXPECT_NE(LineWith(lines, "Maximum Length of User given text strings       : 50"), nullptr);
}

TEST_F(PrintTablesTest, TheDescriptionOfASpecificPointIsNarrowOnAPortraitPage) {
  const std::array<float, 3> xyz{10.0f, -4.0f, 25.0f};
  const std::string text = "Bridge wing on the port side, upper deck level";  // 46 characters
  int st = 0;
  CRESPP(1, "BRIDGE", text, xyz, st);
  ASSERT_EQ(st, 0);
  for (const int orient : {1, 2, 3}) {
    Orient(orient);
    // Starts at a value the routine is not expected to return, so the 0 checked later must have
    // been written by it.
    int status = 9;
    const std::vector<std::string> lines = Printed([&] {
      // The first argument is the stage of the table: 1 begins it, 2 adds the row of one point and
      // 3 ends it. Any row calls belong between the other two. The value 4, tried at the end of
      // the test, is refused with -1.
      PRISPP(1, "", status);
      PRISPP(2, "BRIDGE", status);
      PRISPP(2, "NOSUCH", status);  // read failure: nothing printed, STATUS 0
      PRISPP(3, "", status);
    });
    EXPECT_EQ(status, 0);
    const std::string* row = LineWith(lines, "BRIDGE");
    ASSERT_NE(row, nullptr) << orient;
    EXPECT_NE(row->find("1.000E+01"), std::string::npos) << *row;
    EXPECT_NE(row->find("-4.000E+00"), std::string::npos) << *row;
    const bool whole = row->find(text) != std::string::npos;
    // In orientation 2 the description is cut to 30 characters, so the whole text must be missing
    // there and present in the other two. Its first 29 characters, up to the comma, must appear in
    // all three.
    EXPECT_EQ(whole, orient != 2) << *row;
    EXPECT_NE(row->find(text.substr(0, 29)), std::string::npos) << *row;  // its first 30, the last a blank
    EXPECT_EQ(CountOf(lines, "NOSUCH"), 0);
  }
  int status = 0;
  PRISPP(4, "", status);
  EXPECT_EQ(status, -1);
}

TEST_F(PrintTablesTest, WorkabilityIsPrintedInBlocksOfDirectionsWithACombinedRow) {
  constexpr int kDirs = 20;
  std::vector<float> dirs(kDirs), occ(kDirs), wam(kDirs);
  // Eight blank-filled characters per direction; the four letters of the name go at the start of
  // each field.
  std::vector<char> sca(kDirs * 8, ' ');
  for (int i = 0; i < kDirs; ++i) {
    // Directions run from 0 to 342 degrees in steps of 18. The first two occurrence values are 1.0
    // and 1.6, so both ways of printing that figure show up in the first block.
    dirs[i] = 18.0f * static_cast<float>(i);
    occ[i] = i == 0 ? 1.0f : i == 1 ? 1.6f : 0.5f;
    wam[i] = 50.0f + static_cast<float>(i);
    std::copy_n("NSEA", 4, sca.begin() + i * 8);
  }
  Chars<72> text("Operations on deck");
  int nd = kDirs, st = 0;
  ACCWAC("PUT", "WORK1", text.span(), nd, dirs, sca, occ, st);
  ASSERT_EQ(st, 0);
  // Three variables are stored in this order because the row of the last one is printed under the
  // name "Combined". HEAVE therefore appears once per block and PITCH not at all.
  for (const char* v : {"HEAVE", "ROLL", "PITCH"}) {
    int n = kDirs;
    PUTWAD("WORK1", v, 2.5f, n, wam, st);
    ASSERT_EQ(st, 0);
  }
  struct Case {
    int orient, blocks;
  };
  // The number of blocks follows from how many directions fit across the page. Six per block give
  // four blocks for 20 directions in orientation 2, while orientation 3 takes all 20 in one.
  for (const Case c : {Case{2, 4}, Case{1, 3}, Case{3, 1}}) {
    Orient(c.orient);
    int status = 9;
    const std::vector<std::string> lines = Printed([&] { PRIWOR("WORK1", status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountOf(lines, "Workability measurement as percentage of occurencies:"), c.blocks) << c.orient;
    EXPECT_EQ(CountOf(lines, "Combined"), c.blocks);
    // Each "Combined" row comes after a separator row of dashes (a row that
    // the page width wraps ends in an empty second line).
    const auto dashes = [](const std::string& l) {
      return l.size() > 10 && l.find_first_not_of(" -") == std::string::npos;
    };
    int separated = 0;
    // Starts at 2 because the test looks up to two lines back. The comparison yields 0 or 1, so
    // adding it counts the rows that have a separator.
    for (std::size_t i = 2; i < lines.size(); ++i) {
      separated += lines[i].find("Combined") != std::string::npos && (dashes(lines[i - 1]) || dashes(lines[i - 2]));
    }
    EXPECT_EQ(separated, c.blocks);
    EXPECT_EQ(CountOf(lines, "HEAVE"), c.blocks);
    EXPECT_EQ(CountOf(lines, "PITCH"), 0);  // the last variable's row is named "Combined"
    EXPECT_NE(LineWith(lines, "Workability Analysis WORK1"), nullptr);
    if (c.orient == 2) {
      // Blocks of 6, 6, 6 and 2 directions: the last holds 324 and 342.
      const std::string* last = nullptr;
      // Keeps overwriting the pointer, so it ends at the column heading of the last block.
      // Direction 306 is the 18th and closes the third block, so it must not appear there.
      for (const std::string& l : lines) {
        if (l.find("RespVar") != std::string::npos) last = &l;
      }
      ASSERT_NE(last, nullptr);
      EXPECT_NE(last->find("324.000"), std::string::npos) << *last;
      EXPECT_NE(last->find("342.000"), std::string::npos) << *last;
      EXPECT_EQ(last->find("306.000"), std::string::npos) << *last;
      // A total of exactly 1.0 is a probability; 1.6 is the count 2.
      const std::string* zero = LineWith(lines, "NSEA");
      ASSERT_NE(zero, nullptr);
      EXPECT_NE(zero->find("1.0000E+00"), std::string::npos) << *zero;
      EXPECT_NE(LineWith(lines, "  18.000"), nullptr);
    }
  }
}

TEST_F(PrintTablesTest, SecondOrderRowsGiveAmplitudeAndPhase) {
  Chars<16> type("DIFF-FREQUENCY");
  Chars<216> text("Drift force surge");
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = 0;
  // Both variables get the same type and the same values; they differ in name alone. Even so, the
  // rows of SURGE show the difference of the two frequencies and those of SURGESUM their sum.
  for (const char* name : {"SURGE", "SURGESUM"}) {
    ACC2TC("PUT", name, type, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
    // The first point is 3 + 4i, which gives amplitude 5 and phase atan(4/3) = 53.130 degrees. The
    // second is zero and has equal frequencies, 0.5 and 0.5, so its difference is 0 too.
    std::vector<float> f1{0.8f, 0.5f}, f2{0.3f, 0.5f}, re{3.0f, 0.0f}, im{4.0f, 0.0f};
    int n = 2;
    PUT2TD(name, 0.0f, 30.0f, 0.0f, n, f1, f2, re, im, st);
    ASSERT_EQ(st, 0);
  }
  HBCHIC("ABSCISSA AXIS", 1);
  Orient(2);
  int status = 0;
  const std::vector<std::string> lines = Printed([&] {
    // As with the specific points, 1 begins the table, 2 adds a variable and 3 ends it. An unknown
    // stage such as 7 gives -1.
    PRIRVA(1, "", 0, 0, 0, status);
    PRIRVA(2, "SURGE", 0.0f, 30.0f, 0.0f, status);
    PRIRVA(2, "SURGESUM", 0.0f, 30.0f, 0.0f, status);
    PRIRVA(3, "", 0, 0, 0, status);
  });
  EXPECT_EQ(status, 0);
  EXPECT_NE(LineWith(lines, "Response variable: SURGE"), nullptr);
  EXPECT_NE(LineWith(lines, "Response variable: Drift force surge"), nullptr);
  EXPECT_NE(LineWith(lines, "Directions       :    0.0  30.0"), nullptr);
  EXPECT_EQ(LineWith(lines, "Froude number"), nullptr);  // no forward speed in this data set
  const std::string* row = LineWith(lines, "5.000E+00");
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->find("53.130"), std::string::npos) << *row;
  EXPECT_NE(row->find("0.500"), std::string::npos) << *row;  // the difference 0.8 - 0.3
  EXPECT_NE(LineWith(lines, "1.100"), nullptr);              // the sum 0.8 + 0.3 of SURGESUM
  // A zero value gives amplitude and phase 0.
  EXPECT_EQ(CountOf(lines, "0.000E+00  0.000E+00  0.000E+00"), 2);
  PRIRVA(7, "", 0, 0, 0, status);
  EXPECT_EQ(status, -1);
}

TEST_F(PrintTablesTest, SpectrumStatisticsGiveTheSignificantResponse) {
  Chars<16> type("RES-SPC-AUTO");
  Chars<216> text("Heave in head sea");
  std::array<int32_t, 2> scl{};
  int st = 0;
  // The values checked in the printed row come from here: 4.0 in the second place leads to a
  // significant response of 8.0, and 7.25 is printed as it stands.
  std::array<float, 9> p{0, 4.0f, 1.5f, 2.5f, 3.5f, 0, 7.25f, 0, 0};
  int npar = 9;
  // The key is the four letters INRS followed by the spectrum number, right-justified in four
  // characters. PRIRCS is given just the number.
  ZUAFUN("PUT", "INRS   1", type, text, scl, npar, p, st);
  ASSERT_EQ(st, 0);
  // The second spectrum differs from the first in this value alone. With zero here the significant
  // response must print as zero.
  p[1] = 0.0f;
  ZUAFUN("PUT", "INRS   2", type, text, scl, npar, p, st);
  Orient(1);
  int status = 0;
  const std::vector<std::string> lines = Printed([&] {
    PRIRCS(1, 1, 0, status);
    PRIRCS(2, 1, 1, status);
    PRIRCS(2, 1, 2, status);
    PRIRCS(2, 1, 3, status);  // no such spectrum: no row
    PRIRCS(3, 1, 0, status);
  });
  EXPECT_EQ(status, 0);
  EXPECT_NE(LineWith(lines, "Response Spectra"), nullptr);
  std::vector<const std::string*> rows;
  for (const std::string& l : lines) {
    if (l.find("Heave in head sea") != std::string::npos) rows.push_back(&l);
  }
  // Both spectra share one description, so two matching lines mean one row each and none for the
  // missing number 3.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0]->find("8.000E+00"), std::string::npos) << *rows[0];
  EXPECT_NE(rows[0]->find("7.250"), std::string::npos) << *rows[0];
  EXPECT_NE(rows[1]->find("0.000E+00"), std::string::npos) << *rows[1];
}

TEST_F(PrintTablesTest, DataSetsAndOverviewsCountInTheirDirectories) {
  AddBody(3, "HULL");
  int st = 0;
  const std::array<float, 3> xyz{1, 2, 3};
  CRESPP(1, "P1", "Bow", xyz, st);
  CRESPP(1, "P2", "Stern", xyz, st);
  Select(3);
  HBCHTC("BODY NAME", "HULL");
  Chars<16> type("RIGID-MOTION");
  Chars<216> text("Heave of the hull");
  int32_t cpx = 1;
  float dep = 0.0f;
  // Two variables of the same type are stored in the body's directory. They are the 2 that the
  // global overview and CNTTYP must both arrive at.
  ACCTRC("PUT", "HEAVE", type, text, 72, cpx, dep, st);
  ACCTRC("PUT", "ROLL", type, text, 72, cpx, dep, st);
  const std::vector<std::string> sets = Printed([] { PRISUP("Dat"); });
  EXPECT_NE(LineWith(sets, "Data sets"), nullptr);
  EXPECT_NE(LineWith(sets, "COMMON"), nullptr);
  EXPECT_NE(LineWith(sets, "Body stored in data set"), nullptr);
  EXPECT_NE(LineWith(sets, "Current data set is : HULL"), nullptr);
  // The listing covers several directories, yet must return to the one that was current. The same
  // check follows the overviews below.
  EXPECT_EQ(CurrentDirectory(), 3);
  const std::vector<std::string> supers = Printed([] { PRISUP("Sup"); });
  EXPECT_NE(LineWith(supers, "Current super element is : HULL"), nullptr);
  EXPECT_NE(LineWith(supers, "Index"), nullptr);

  const std::vector<std::string> all = Printed([] { PRIOVW("All"); });
  const std::string* motions = LineWith(all, "Rigid Body Motions Read From File       =");
  ASSERT_NE(motions, nullptr);
  EXPECT_EQ(motions->back(), '2');
  const std::string* points = LineWith(all, "Specific Points Created                 =");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->back(), '2');  // counted in directory 1 while the body is current
  EXPECT_EQ(CurrentDirectory(), 3);
  const std::vector<std::string> names = Printed([] { PRIOVW("RVa"); });
  EXPECT_NE(LineWith(names, "Overview of Response Variables"), nullptr);
  EXPECT_NE(LineWith(names, "HEAVE"), nullptr);
  // HEAVE and ROLL were stored with the same description, so it must appear on two lines.
  EXPECT_EQ(CountOf(names, "Heave of the hull"), 2);
  const std::vector<std::string> spp = Printed([] { PRIOVW("SPP"); });
  EXPECT_NE(LineWith(spp, "Stern"), nullptr);
  EXPECT_EQ(CurrentDirectory(), 3);
  int n = -1;
  // The leading part of a type is enough: "RIGID" matches both RIGID-MOTION variables. A type that
  // no variable has counts 0 and is not an error.
  CNTTYP("TRC.NAM", "RIGID", n);
  EXPECT_EQ(n, 2);
  CNTTYP("TRC.NAM", "EXCITATION-FORCE", n);
  EXPECT_EQ(n, 0);
}

// ---- the PRINT callback -----------------------------------------------------

TEST_F(PrintTablesTest, TheCallbackSendsEachCodeToItsPrint) {
  struct Case {
    const char* code;
    const char* printed;
  };
  for (const Case c :
       {Case{"Pri+Dat+Acc", "Data sets"}, Case{"Pri+Sup+Acc", "Super elements"},
        Case{"Pri+Lim+Acc", "Limitations in version:"}, Case{"Pri+Ovv+RSp+Acc", "Overview of Response Spectra"},
        Case{"Pri+Ovv+All+Acc", "Global overview"}}) {
    int st = -9;
    const std::vector<std::string> lines = Printed([&] { KVPRIF(c.code, st); });
    EXPECT_EQ(st, 0) << c.code;
    EXPECT_NE(LineWith(lines, c.printed), nullptr) << c.code;
  }
  // Three ways for a code to be illegal: an unknown print, an action that this print does not
  // take, and a part too many. Each gives status 1 and one message that repeats the code
  // unchanged.
  for (const char* code : {"Pri+Xyz+Acc", "Pri+RVa+Fil", "Pri+Mat+AdM+Foo+Fil"}) {
    IssuedMessages().clear();
    int st = -9;
    KVPRIF(code, st);
    EXPECT_EQ(st, 1) << code;
    ASSERT_EQ(IssuedMessages().size(), 1u) << code;
    EXPECT_EQ(IssuedMessages()[0].lines,
              (std::vector<std::string>{"Callback to S/R KVPRIF is illegal. Action code:", code}));
  }
}

TEST_F(PrintTablesTest, TheCallbackFillsTheDialogLists) {
  XSRSET();
  int st = -9;
  KVPRIF("Pri+Mat+Tot+Ele+Fil", st);
  EXPECT_EQ(st, 0);
  std::vector<int32_t> elems(50);
  int32_t n = 0;
  XSGIVC("Elem", elems, 50, n, st);
  // The elements of a 6 x 6 matrix are listed row by row as 10 * row + column. Index 5 is thus 16,
  // the end of row 1, index 6 is 21, and index 35 is 66.
  ASSERT_EQ(n, 36);
  EXPECT_EQ(elems[0], 11);
  EXPECT_EQ(elems[5], 16);
  EXPECT_EQ(elems[6], 21);
  EXPECT_EQ(elems[35], 66);
  // The spreading list ends with "NONE".
  KVPRIF("Pri+2ST+Spr+Fil", st);
  EXPECT_EQ(st, 0);
  // Room for ten names of 72 characters, stored end to end; name n starts at (n - 1) * 72.
  std::vector<char> names(10 * 72);
  XSGTVC("WavSpr", names, 10, n, st, 72);
  // Must stop the test if the list is empty, because the offset of the last name would then be
  // negative.
  ASSERT_GE(n, 1);
  EXPECT_EQ(PaddedTrim(std::string_view(names.data() + (n - 1) * 72, 72)), "NONE");
  // A dialog opened with one body: the body item needs no choice.
  KVPRIF("Pri+Mat+AdM+Upd", st);
  EXPECT_EQ(st, 0);
  Chars<20> mode;
  XSGALT("PreMod", mode, st);
  EXPECT_EQ(mode.str(), "Full Matrix");
}

TEST_F(PrintTablesTest, AnEmptySelectionKeepsTheDialogAndEveryReturnRestoresTheDirectory) {
  AddBody(3, "HULL");
  Select(3);
  XSRSET();
  // Opens the four dialogs without choosing anything, so that the Acc codes below meet an empty
  // selection.
  for (const char* code : {"Pri+SPP+Upd", "Pri+Wor+Upd", "Pri+RVa+Upd", "Pri+RSp+Upd"}) {
    int st = -9;
    KVPRIF(code, st);
    EXPECT_EQ(st, 0) << code;
  }
  struct Case {
    const char* code;
    const char* message;
  };
  for (const Case c :
       {Case{"Pri+SPP+Acc", "No specific points selected"}, Case{"Pri+Wor+Acc", "No workability analysis selected"},
        Case{"Pri+RSp+Acc", "No response spectra selected"}, Case{"Pri+RVa+Acc", "No response variables selected"}}) {
    IssuedMessages().clear();
    int st = -9;
    KVPRIF(c.code, st);
    EXPECT_EQ(st, 1) << c.code;
    EXPECT_TRUE(Issued(c.message, 2)) << c.code;
    // The item "XS New Try" reads 1 when the dialog is to stay open for another attempt. It is set
    // back to 0 after each case, or the next one would find it already set.
    int32_t again = 0;
    XSGINT("XS New Try", again, st);
    EXPECT_EQ(again, 1) << c.code;
    XSNTRY(0);
    EXPECT_EQ(CurrentDirectory(), 3) << c.code;
  }
  int st = -9;
  // A list request and an illegal code leave the callback by other paths, and these must restore
  // the directory as well.
  KVPRIF("Pri+SPP+Nam+Fil", st);
  KVPRIF("Pri+Bad", st);
  EXPECT_EQ(CurrentDirectory(), 3);
  // The print of runs, which works in directory 2, leaves the directory as
  // it found it also when it stops early: here directory 2 holds none of the
  // model's tables.
  AddBody(2, "MODEL");
  Select(3);
  KVPRIU("Pri+Run+Acc", st);
  EXPECT_EQ(CurrentDirectory(), 3);
}

TEST_F(PrintTablesTest, AFirstOrderPrintNamesEachDirectionTheVariableLacks) {
  KvInstallTransferSource();
  Chars<16> type("RIGID-MOTION");
  Chars<216> text("Heave");
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("PUT", "HEAVE", type, text, 72, cpx, dep, st);
  std::vector<float> frq{0.5f}, re{3.0f}, im{4.0f};
  int n = 1;
  // Data exists for direction 0 alone. Choosing 0 and 45 below therefore prints one direction and
  // issues a message for the other, and the status stays 0.
  PUTTRD("HEAVE", 0.0f, 0.0f, n, frq, re, im, st);
  ASSERT_EQ(st, 0);
  XSRSET();
  // XSPTVC is told that names are 72 characters wide, so the text is padded to that length first.
  const std::string name(Chars<72>("HEAVE").view());
  int32_t nput = 0;
  XSPTVC("Name", name, 1, nput, st, 72);
  XSPALT("Order", "First", st);
  XSPRVC("WavDir", std::vector<float>{0.0f, 45.0f}, 2, nput, st);
  IssuedMessages().clear();
  int status = -9;
  const std::vector<std::string> lines = Printed([&] { KVPRIF("Pri+RVa+Acc", status); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Issued("available for response variable", 1));
  // The amplitude of 3 + 4i is 5, so direction 0 was printed although 45 was missing.
  EXPECT_NE(LineWith(lines, "5.000E+00"), nullptr);
  // No direction matches at all: STATUS 1.
  XSPRVC("WavDir", std::vector<float>{90.0f}, 1, nput, st);
  KVPRIF("Pri+RVa+Acc", status);
  EXPECT_EQ(status, 1);
  // Clears the source installed at the start, so that later tests do not read through it.
  KvTransferSource() = {};
}

TEST_F(PrintTablesTest, EveryOverviewOfAnEmptyKindPrintsItsHeadingAlone) {
  struct Case {
    const char* kind;
    const char* title;
  };
  for (const Case c :
       {Case{"LTR", "Overview of Long Term Responses"}, Case{"Mat", "Overview of Matrices"},
        Case{"RCS", "Overview of Response Co Spectra"}, Case{"RSp", "Overview of Response Spectra"},
        Case{"RVa", "Overview of Response Variables"}, Case{"STR", "Overview of Short Term Responses"},
        Case{"SPP", "Overview of Specific Points"}, Case{"WSF", "Overview of Wave Spreading Functions"},
        Case{"WSt", "Overview of Wave Statistics Models"}, Case{"Wor", "Overview of Workability Analysis"}}) {
    const std::vector<std::string> lines = Printed([&] { PRIOVW(c.kind); });
    ASSERT_NE(LineWith(lines, c.title), nullptr) << c.kind;
    // Nothing follows the column headings but the blank lines written before
    // the rows.
    std::size_t at = 0;
    // Finds the line with the column headings and keeps the last match. Lines with "Variable
    // description" are passed over, as they are not the headings meant here.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("Variable description") == std::string::npos && lines[i].find("Name") != std::string::npos &&
          lines[i].find("Description") != std::string::npos) {
        at = i;
      }
    }
    // Zero means that no heading was found. Without this check the loop below would start near the
    // top of the page and report misleading failures.
    ASSERT_GT(at, 0u) << c.kind;
    // Starts two lines below the headings, which leaves out the line directly under them.
    for (std::size_t i = at + 2; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].find_first_not_of(' '), std::string::npos) << c.kind << ": " << lines[i];
  }
}

// "Spectrum Table": the ordinates of the one spectrum chosen, by its number,
// on the print device; the cross spectra's dialog lists their own numbers.
TEST_F(PrintTablesTest, OneSpectrumIsPrintedAsItsTableOfOrdinates) {
  Chars<16> type("RES-SPC-CROSS");
  Chars<216> text("Heave and pitch");
  std::array<int32_t, 2> scl{};
  std::array<float, 9> p{3, 0, 0, 0, 0, 0, 0, 0, 0};
  int npar = 9, st = 0;
  // The number 12 is right-justified in the last four characters of the key. The dialog list must
  // give it back as the integer 12.
  ZUAFUN("PUT", "INRC  12", type, text, scl, npar, p, st);
  ASSERT_EQ(st, 0);
  // Ordinates of a cross spectrum can be negative, so one is included to check that its sign is
  // printed.
  const std::array<float, 3> w{0.5f, 0.75f, 1.0f}, s{0.25f, -0.5f, 0.125f};
  ZUPFUA("INRC  12", 3, w, s, st);
  ASSERT_EQ(st, 0);
  XSRSET();
  KVPRIF("Pri+RCS+SNm+Fil", st);
  ASSERT_EQ(st, 0);
  std::vector<int32_t> numbers(10);
  int32_t n = 0;
  XSGIVC("SinNum", numbers, 10, n, st);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(numbers[0], 12);

  // The dialog choice has to be in the data buffer before the Acc code runs, because KVPRIF reads
  // it from there.
  XSPALT("Spec", "Spectrum Table", st);
  HBCHIC("PRINT DESTIN", 2);
  int status = -9;
  const std::vector<std::string> lines = Printed([&] { KVPRIF("Pri+RCS+Acc", status); });
  EXPECT_EQ(status, 0);
  EXPECT_NE(LineWith(lines, "Print of cross response spectrum: 12"), nullptr);
  EXPECT_NE(LineWith(lines, "Heave and pitch"), nullptr);
  EXPECT_NE(LineWith(lines, " 7.500E-01 -5.000E-01"), nullptr);
  EXPECT_EQ(LineWith(lines, "not available"), nullptr);

  // A number without a spectrum fails; no number chosen keeps the dialog.
  int32_t nput = 0;
  XSPIVC("SinNum", std::vector<int32_t>{13}, 1, nput, st);
  // The printed lines are of no interest here; the status alone shows that spectrum 13 does not
  // exist.
  Printed([&] { KVPRIF("Pri+RCS+Acc", status); });
  EXPECT_EQ(status, 1);
  // The item still holds 13 from the previous step. It has to be undefined, or that number would
  // count as a choice and the message about an empty selection would not come.
  XSPUND("SinNum", st);
  IssuedMessages().clear();
  KVPRIF("Pri+RSp+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Issued("No response spectra selected", 2));
}

}  // namespace
}  // namespace korvel::rstest
