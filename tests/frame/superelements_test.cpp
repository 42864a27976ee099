// Superelement print, store, directory and presence check; deterministic
// wave directions; beam axes.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/newmodel.h"
#include "frame/axes.h"
#include "frame/superelements.h"
#include "frame/wavedirs.h"
#include "modeldir/records.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

class SuperelementTest : public FrameTest {};

TEST_F(SuperelementTest, PrintGivesTheBoxedTableAndMarksTheFilesUnknown) {
  const std::array<int32_t, 2> types{7, 12}, indices{0, 3}, hie{0, 14};
  // Both texts lie end to end in one string, 72 characters each: 24 + 48 for the first and 5 + 67
  // for the second. A wrong count of blanks would shift the second row of the table.
  std::string texts = std::string("First level superelement") + std::string(48, ' ') + "+ 1 2" + std::string(67, ' ');
  // Two entries of 10 characters. The filler shows that each entry is overwritten over its full
  // width, blanks included.
  std::string files(20, '#');
  SUPPRI(2, types, indices, hie, texts, files, 72, 10);
  EXPECT_EQ(files, "Unknown   Unknown   ");
  const std::vector<std::string> want{"",
                                      "---------------------------------------------------------------",
                                      "|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |",
                                      "--------------------------------------------------------------|",
                                      "|    S U P E R E L E M E N T                       | F I L E  |",
                                      "|-------------------------------------------------------------|",
                                      "|  Key   Type  Index  Text/Route                   |  Ref-Id  |",
                                      "|-------------------------------------------------------------|",
                                      "|    1      7   N/A   First level superelement     |     0    |",
                                      "|    2     12     3   + 1 2                        |    14    |",
                                      "---------------------------------------------------------------",
                                      ""};
  // Index 0 is printed as N/A, while a Ref-Id of 0 is printed as the number.
  EXPECT_EQ(AllLines(), want);
  for (const auto& m : IssuedMessages()) EXPECT_EQ(m.severity, 0);
}

TEST_F(SuperelementTest, StoredSuperelementGivesItsDirectory) {
  CommonData();
  int status = -9;
  // The SUPERELEMENT setting starts blank, so the name read from it further down can only come
  // from the SET action.
  HBDFTC("SUPERELEMENT", " ", "RESET", status);
  // The 2 before the date is the superelement's directory, the number that SUPDIR hands back
  // later.
  SUPPUT("TOPSE", 1, 0, "First level superelement", 1, 2, "15-DEC-2026", 1, status);
  EXPECT_EQ(status, 0);
  const Field nam = Id("SUP.NAM");
  int pos = 0, iarec = JNOADR;
  // The key is searched for as a 16-character, blank-padded name. A record address still equal to
  // JNOADR would mean that nothing was stored under it.
  QBKCH1(nam.tab, nam.fld, Chars<16>("TOPSE").view(), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  Chars<72> text;
  int len = 0;
  QBFC1(JGET, nam.tab, iarec, Id("SUP.TXT").fld, text, len);
  EXPECT_EQ(text.trimmed(), "First level superelement");
  // No superelement is current while directory 1 is.
  YXNSUP(status);
  // TOPSE is already stored at this point, so status 1 does not come from an empty superelement
  // table.
  EXPECT_EQ(status, 1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"", "WARNING - This database does not contain any superelements.",
                                      "Use commands FILE OPEN and FILE TRANSFER to read .VKB file.", ""}));
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
  // The superelement's directory.
  Chars<80> dtext("Superelement directory");
  int mxtab = 96, mxfld = 288, msdir = 64 * 4096, ierr = 0;
  // Directory 2 has to be open before SET can select it; its number matches the one stored with
  // TOPSE.
  QBDIRO(11, 2, JNEWRW, 0, JCOMON, dtext.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  // Starting from directory 1 separates the two actions: GET returns the number and stays here,
  // SET moves to directory 2.
  SelectDirectory(1);
  int dds = 0;
  SUPDIR("GET", "TOPSE", dds, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dds, 2);
  EXPECT_EQ(CurrentDirectory(), 1);
  SUPDIR("SET", "TOPSE", dds, status);
  EXPECT_EQ(CurrentDirectory(), 2);
  // The name left by SET is read with directory 1 selected, not in the superelement's own
  // directory.
  SelectDirectory(1);
  Chars<80> current;
  HBGETC("SUPERELEMENT", current);
  EXPECT_EQ(current.trimmed(), "TOPSE");
  SelectDirectory(2);
  // The warning from the first check is still in the list and would make the emptiness test below
  // fail.
  IssuedMessages().clear();
  YXNSUP(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(IssuedMessages().empty());
  // A name not stored is reported; the directory stays.
  dds = -9;
  SUPDIR("GET", "NOSUCH", dds, status);
  EXPECT_EQ(status, 1);
  // An unknown name leaves the caller's directory number untouched, so callers must look at the
  // status before using it.
  EXPECT_EQ(dds, -9);
  EXPECT_EQ(CurrentDirectory(), 2);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines,
            (std::vector<std::string>{"I Cannot Find Superelement NOSUCH",
                                      "Please try again!. If in doubt to the superelements",
                                      "stored in your database, use : PRINT SUPERELEMENTS"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 1);
}

void WrongAction() {
  // A death test matches its pattern against what the child process writes to stderr, so messages
  // of kind -1 are copied there. The hook is replaced in the child only and needs no restoring.
  Hooks().messageSink = [](int kind, int, std::string_view text) {
    if (kind == -1) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  };
  int dds = 0, status = 0;
  SUPDIR("PUT", "TOPSE", dds, status);
}

TEST_F(SuperelementTest, WrongActionStopsTheProgram) {
  CommonData();
  int status = 0;
  // TOPSE exists before the call, so the action word and not a missing name is what stops the
  // program.
  SUPPUT("TOPSE", 1, 0, "", 1, 2, "", 1, status);
  // Each expectation runs the call in a process of its own and matches one pattern, so the two
  // message texts need two runs. The dots are escaped because the text is a regular expression.
  EXPECT_EXIT(WrongAction(), ::testing::ExitedWithCode(1), "Routine SUPDIR with a PUT argument\\.");
  EXPECT_EXIT(WrongAction(), ::testing::ExitedWithCode(1), "Program deliberetly crashed for traceback");
}

TEST_F(SuperelementTest, BlankTextsAreStored) {
  CommonData();
  int status = -9;
  SUPPUT("TOPSE", 1, 0, "    ", 1, 2, "", 1, status);
  EXPECT_EQ(status, 0);
  int dds = 0;
  SUPDIR("GET", "TOPSE", dds, status);
  // Looking the name up again proves that the record is complete enough to be used, although its
  // text is blank and its date empty.
  EXPECT_EQ(dds, 2);
}

TEST_F(SuperelementTest, StoreWithoutTheTableStoresNothing) {
  // CommonData is not called here, so the superelement table is not defined and the store has to
  // answer with -1.
  Bring(true);
  int status = 0;
  SUPPUT("TOPSE", 1, 0, "", 1, 2, "", 1, status);
  EXPECT_EQ(status, -1);
}

TEST_F(SuperelementTest, SelectingADirectoryThatIsNotOpenIsAnError) {
  TwoDirectories();
  // Output written while the directories were set up is dropped, so that the comparison below sees
  // only what RSSELD prints.
  qbtest::Lines().clear();
  int status = 0;
  RSSELD(3, status);
  EXPECT_EQ(status, -67);
  // The failed selection leaves directory 2 current.
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(qbtest::Lines(),
            (std::vector<std::string>{"                  DIRECTORY DBUNI =       11 and IDDIR =        3",
                                      "                  DIRECTORY is NOT OPEN"}));
  // The saved directory comes back as before.
  RSSELD(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentDirectory(), 1);
}

// ------------------------------------------------------- wave directions

class WaveDirectionTest : public FrameTest {
 protected:
  void Model() {
    Bring(true);
    int status = 0, ierr = 0;
    ZuDefineModelTables(status);
    DEDCID(ierr);
  }
  // A DWD record of direction NUMBER at ANGLE degrees with the waves'
  // occurrences OCC (one step and factor 1.5 each).
  static void AddDirection(int32_t number, float degrees, std::vector<float> occ) {
    const std::vector<const char*> variable{"DWD.RES", "DWD.HGT", "DWD.PER", "DWD.OCC", "DWD.NST", "DWD.DAF"};
    const int n = static_cast<int>(occ.size());
    // The sizes run parallel to the field names: two load cases in DWD.RES, then one entry per
    // wave in the other five arrays. Changing the order of one list means changing the other.
    std::vector<int32_t> sizes{2, n, n, n, n, n}, fields;
    for (const char* v : variable) fields.push_back(Id(v).fld);
    const Field dir = Id("DWD.DIR");
    int iarec = JNOADR, ierr = 0;
    // The record is created with room for its arrays before any values are put into them. Heights
    // and periods get room but no values; the checks below do not look at them.
    QBRECV(dir.tab, 6, sizes, fields, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    QBFI1(JPUT, dir.tab, iarec, dir.fld, number);
    // Angles are stored in radians: 90 degrees becomes 1.5707964, which is what the run arrays are
    // expected to hold.
    float rad = degrees * 3.1415927f / 180.0f;
    QBFR1(JPUT, dir.tab, iarec, Id("DWD.ANG").fld, rad);
    // The load cases follow from the number: direction 2 gets 20 and 21.
    std::vector<int32_t> cases{number * 10, number * 10 + 1}, steps(occ.size(), 1);
    std::vector<float> daf(occ.size(), 1.5f);
    int two = 2;
    QBFIA1(JPUT, dir.tab, iarec, Id("DWD.RES").fld, cases, 2, two);
    int nn = n;
    QBFRA1(JPUT, dir.tab, iarec, Id("DWD.OCC").fld, occ, n, nn);
    QBFIA1(JPUT, dir.tab, iarec, Id("DWD.NST").fld, steps, n, nn);
    QBFRA1(JPUT, dir.tab, iarec, Id("DWD.DAF").fld, daf, n, nn);
  }
};

TEST_F(WaveDirectionTest, NoDirections) {
  Model();
  SelectDirectory(1);
  int ndir = -9, status = -9;
  YXCDWD(ndir, status);
  EXPECT_EQ(ndir, 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"No deterministic wave directions found", "Cannot perform a fatigue analysis"}));
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
}

TEST_F(WaveDirectionTest, DirectionWithoutWavesCountsAsZero) {
  Model();
  AddDirection(1, 0.0f, {0.05f, 3.0f});
  AddDirection(2, 90.0f, {0.2f});
  int ndir = 0, status = -9;
  YXCDWD(ndir, status);
  EXPECT_EQ(ndir, 2);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines[0], "Number of individual waves have not been defined");
  EXPECT_EQ(IssuedMessages()[0].severity, 1);
  const YxRunDirections& run = YxRunDirectionArrays();
  // The wave of 0.05 brings the whole direction to zero although its other wave occurs 3 times, so
  // the sum alone does not decide. The limit lies above 0.09, refused in the next test, and not
  // above the 0.2 accepted here.
  EXPECT_EQ(run.occurrence[0], 0.0f);
  EXPECT_EQ(run.occurrence[1], 0.2f);
  EXPECT_EQ(run.waves[0], 2);
  // The single waves are still loaded for a direction that counts as zero; only its total is
  // cleared. Status stays 0 because direction 2 contributes 0.2.
  EXPECT_EQ(run.waveOccurrence[0][1], 3.0f);
  EXPECT_EQ(run.waveDaf[1][0], 1.5f);
  EXPECT_EQ(run.cases[1][1], 21);
  EXPECT_NEAR(run.angle[1], 1.5707964f, 1e-6f);
}

TEST_F(WaveDirectionTest, AllDirectionsWithoutWavesSumToZero) {
  Model();
  AddDirection(1, 0.0f, {0.0f});
  AddDirection(2, 45.0f, {0.09f});
  int ndir = 0, status = 0;
  YXCDWD(ndir, status);
  EXPECT_EQ(status, -1);
  // One message for each of the two directions, then one for the zero sum that makes the status
  // -1.
  ASSERT_EQ(IssuedMessages().size(), 3u);
  // The message gives the angle in degrees although the record holds radians.
  EXPECT_EQ(IssuedMessages()[1].lines[1], "Fatigue analysis not performed for wave direction    45.00");
  EXPECT_EQ(IssuedMessages()[2].lines,
            (std::vector<std::string>{"Sum of wave occurrences over all wave directions is zero",
                                      "Cannot perform a fatigue analysis"}));
}

// ------------------------------------------------------------ beam axes

TEST(FrameAxes, HandComputedTransformation) {
  // A beam along global y with its reference vector along global x, the
  // vector tilted towards the beam: z is global x, y = z cross x is global z.
  const float p1[3] = {1.0f, 2.0f, 3.0f}, p2[3] = {1.0f, 6.0f, 3.0f};
  const float s = 1.0f / std::sqrt(2.0f);
  const float u[3] = {s, s, 0.0f};
  std::array<float, 12> t{};
  // The filler shows that the last three values are really set to zero and not just left alone.
  t.fill(9.0f);
  int status = -9;
  YxBeamAxes(p1, p2, u, t.data(), status);
  ASSERT_EQ(status, 0);
  // The first nine values are the local x, y and z axes in turn, each as a global vector. Taking
  // the part along the beam out of (s, s, 0) leaves (s, 0, 0), so z is (1, 0, 0).
  const std::array<float, 12> want{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(t[i], want[i], 1e-6f) << i;
}

TEST(FrameAxes, ToleranceFollowsTheLength) {
  // The tolerance is 0.0001 times the length, held between 1e-8 and 0.0001. Length 2 would give
  // 0.0002 and is cut to 0.0001; length 0.00005 would give 5e-9 and is raised to 1e-8.
  EXPECT_FLOAT_EQ(YxAxesTolerance(2.0f), 0.0001f);
  EXPECT_FLOAT_EQ(YxAxesTolerance(0.5f), 5e-5f);
  EXPECT_FLOAT_EQ(YxAxesTolerance(5e-5f), 1e-8f);
  // A unit vector along the element fails; so do coinciding nodes.
  const float p1[3] = {0, 0, 0}, p2[3] = {0, 0, 2.0f}, along[3] = {0, 0, 1.0f}, x[3] = {1.0f, 0, 0};
  std::array<float, 12> t{};
  int status = -9;
  YxBeamAxes(p1, p2, along, t.data(), status);
  EXPECT_EQ(status, 1);
  const float near[3] = {0, 0, 5e-9f};
  // A length of 5e-9 is below the lower bound of 1e-8, so the nodes count as coinciding.
  YxBeamAxes(p1, near, x, t.data(), status);
  EXPECT_EQ(status, 1);
  // A short element just above its tolerance still gets its axes.
  const float shortEnd[3] = {0, 0, 5e-5f};
  YxBeamAxes(p1, shortEnd, x, t.data(), status);
  EXPECT_EQ(status, 0);
  // The element runs along global z, which puts the 1 at the third place of local x. The reference
  // vector is already square to it and becomes local z unchanged, starting at index 6.
  EXPECT_NEAR(t[2], 1.0f, 1e-5f);
  EXPECT_NEAR(t[6], 1.0f, 1e-5f);
}

}  // namespace
}  // namespace korvel::frametest
