// The program's registration, the start-up callback's refusals, the record
// finder and the wind-up, in this process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "qb/src/accessors.h"
#include "qb/src/admin.h"
#include "qb/src/qb.h"
#include "qb/src/store.h"
#include "envfat/newmodel.h"
#include "session/kvsession.h"
#include "session/program.h"
#include "modeldir/records.h"
#include "session/tables.h"
#include "tests/qb/store_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The list is a function-local static, so it lives for the whole process and grows until someone
// clears it. Recorder fills it and Logged reads it. SetUp empties it for each test of the fixture,
// and a test that checks for silence partway through has to clear it again itself.
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Kinds other than -1 are dropped. The text is stored as a string of its own, so it stays valid
// after the caller's buffer has gone.
void Recorder(int kind, int, std::string_view text) {
  if (kind == -1) Lines().emplace_back(PaddedTrim(text));
}

// Messages to the error stream, where a death test looks for them.
void ToStderr(int kind, int, std::string_view text) {
  // A string_view need not end in a null character, so the length goes in as the precision, which
  // printf expects as an int.
  if (kind == -1) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// Matches any part of a recorded line, so a caller need not know the whole message. With nothing
// recorded the answer is false.
bool Logged(std::string_view text) {
  for (const std::string& line : Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The registry is process-wide: it is reset first so that earlier registrations do not count, and
// again at the end so that later tests start without these.
TEST(Registration, HoldsTheBuiltModulesVersionRoutinesAndCallbacksOnce) {
  ResetCallByNameState();
  KVREGS();
  // The vectors are compared element by element, so order counts as well as content. A name that
  // is missing, moved or registered twice fails the test, and a newly registered routine must be
  // added here at its place.
  const std::vector<std::string> expected{
      "VERSION_0",  "VERSION_1",  "VERSION_3",  "VERSION_6",  "VERSION_7",  "VERSION_8",  "VERSION_9",  "VERSION_11",
      "VERSION_12", "VERSION_13", "VERSION_14", "VERSION_15", "VERSION_16", "VERSION_17", "VERSION_18", "KVSELF",
      "KVCLST",     "KVEXIT",     "KVINIT",     "KVMSCF",     "KVMSNC",     "KVRESF",     "KVSELE",     "KVDTRF",
      "KVSDEF",     "KVDFPA",     "KVDUMP",     "KVDVTF",     "YCDELU",     "YCSDEF",     "HBCSET",     "ZUCASS",
      "ZUCCRE",     "ZUCDEL",     "ZUCPRI",     "ZUCLST"};
  EXPECT_EQ(RtnNames(), expected);
  // Names of modules that are not built are not registered.
  for (const char* absent : {"VERSION_2", "VERSION_4", "VERSION_5", "VERSION_10", "KVRUNC"}) {
    EXPECT_EQ(RtnFindEntry(absent), nullptr) << absent;
  }
  // Three spellings must reach the same entry, which shows that the lookup ignores case.
  for (const char* name : {"Version_0", "VERSION_0", "version_0"}) {
    EXPECT_EQ(RtnGetVersionText(name, "PROGRAM"), "KORVEL") << name;
    EXPECT_EQ(RtnGetVersionText(name, "VERSION"), "3.4-03") << name;
  }
  EXPECT_EQ(RtnGetVersionText("Version_0", "S"), "Postprocessor for stochastic fatigue");
  EXPECT_EQ(RtnGetVersionText("Version_0", "D"), "15-APR-2011");
  ResetCallByNameState();
}

// The flag true stands for the second instance. The return value 0 alone would not show that
// registration took place, hence the lookups that follow. The registry, the options and the hooks
// are all process-wide, so all three are reset.
TEST(Registration, SecondInstanceRegistersAndReturnsWithoutStarting) {
  ResetCallByNameState();
  EXPECT_EQ(KorvelMain("/INTERFACE=LINE", true), 0);
  EXPECT_NE(RtnFindEntry("KVINIT"), nullptr);
  EXPECT_EQ(RtnGetVersionText("Version_0", "P"), "KORVEL");
  ResetCallByNameState();
  ResetOptionsState();
  ResetHooksState();
}

TEST(Registration, DeterministicFatigueDialogsAcceptEveryCode) {
  for (std::string_view code : {"", " ", "Def+Lod+Acc", "anything at all"}) {
    // Starting from 99 makes a callback that never writes its status fail.
    int status = 99;
    KVDTRF(code, status);
    EXPECT_EQ(status, 0) << code;
  }
}

// The output unit of the run goes to the file REPORT.
void ReportTo(const std::string& report) {
  UnitOpenSpec spec;
  // The unit number here and the value of out below must agree, or the program's output would not
  // reach the report.
  UnitOpen(40, report, spec);
  int in = 5, out = 40;
  IOUNIT(1, in, out);
}

void UnknownGroup() {
  // This runs in the child process of a death test. Lines kept by Recorder would stay in the
  // child's memory, whereas the error stream is what the parent can match.
  Hooks().messageSink = ToStderr;
  int dir = 0, iarec = 0, status = 0;
  KVCADR("XYZ", "E1", dir, iarec, status);
}

void WindupTwice(const std::string& report) {
  ReportTo(report);
  // WUPSET puts the wind-up in the state of having been entered already, so the single call below
  // counts as the second entry.
  WUPSET();
  KvWindup();
}

// Creates the model W1 in FOLDER as the start-up dialog's accept does,
// changes a setting and stops with a fatal error.
void StopInNewModel(const std::string& report, const std::string& folder) {
  ReportTo(report);
  Hooks().messageSink = ToStderr;
  // Must come before the fatal stop at the end, which is what leads into the wind-up that saves
  // the model.
  KvInstallWindup();
  int st = 0;
  // The model file W1.MOD is created in the working directory. The change affects only the child
  // process, so the parent's directory stays as it was.
  platform::ChangeDirectory(folder);
  // The dialog values have to be in place before KVINIT is called with the accept code.
  XSPTXT("Prefix", " ", st);
  XSPTXT("ModelPrefix", "W1", st);
  XSPALT("Status", "New", st);
  XSPTXT("Device", "Unknown", st);
  int status = 99;
  KVINIT("Initiate+Acc", status);
  // Exit code 3 keeps a failed start-up apart from the expected stop with code 1, so the parent's
  // check fails instead of passing by accident.
  if (status != 0) std::exit(3);
  // Made after the model was created and with no save of its own here, so finding this text in the
  // file later proves that the wind-up wrote it.
  HBCHTC("COMPANY NAME", "Saved by the wind-up");
  MSGPUT("test stop");
  MSGSYS("TESTER");
}

class SessionTest : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    korvel::testing::ResetInterface();
    ResetKvSessionState();
    Lines().clear();
    Hooks().messageSink = Recorder;
  }
  // Undoes the set-up in reverse order, with the store last.
  void TearDown() override {
    ResetKvSessionState();
    korvel::testing::ResetInterface();
    qbtest::StoreTest::TearDown();
  }

  // A record of table TABLE with the character key FIELD = NAME in the
  // current directory.
  // VARIABLE names the table's variable-length fields, each made one value
  // long.
  static int AddNamed(const char* table, const char* field, std::string_view name,
                      std::vector<const char*> variable = {}) {
    int idtab = 0, idfld = 0, kind = 0, ierr = 0;
    // The table number comes from FIELD; TABLE itself is used only in the failure text.
    QBGTID(field, idtab, idfld, kind, ierr);
    EXPECT_EQ(ierr, 0) << field;
    int iarec = JNOADR;
    if (!variable.empty()) {
      std::vector<int32_t> sizes, fields;
      for (const char* v : variable) {
        int t = 0, f = 0, k = 0, e = 0;
        QBGTID(v, t, f, k, e);
        // One size per field, in the same order as the field numbers: five names in VARIABLE give
        // five sizes of 1.
        sizes.push_back(1);
        fields.push_back(f);
      }
      QBNEWV(idtab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    } else {
      QBRECN(idtab, iarec, ierr);
    }
    EXPECT_EQ(ierr, 0) << table;
    Chars<8> key(name);
    int n = 8;
    QBFC1(JPUT, idtab, iarec, idfld, key, n);
    return iarec;
  }

  // Directory 1 with a small section table, the library's S-N curve
  // table with one curve; directory 2 with the superelement's tables and
  // one element.
  void TwoDirectories() {
    Bring(true);
    int idtab = 0, idfld = 0, iktab = 0, ierr = 0;
    QBTAB(idtab, "SEC", JINIT, "sections");
    QBFLD(idfld, "SEC.NAM", JCKEY, iktab, 1000, JNONE, 8, "name");
    int none = JNONE;
    // The field number is handed back through this variable, so it is cleared before the next
    // definition rather than carrying over the number of SEC.NAM. The table number and iktab are
    // cleared below for the same reason.
    idfld = 0;
    QBFLD(idfld, "SEC.VIS", JIVAR, none, JNONE, JNONE, JNONE, "visibility");
    idtab = 0;
    QBTAB(idtab, "SNC", JINIT, "curves");
    iktab = 0;
    idfld = 0;
    QBFLD(idfld, "SNC.NAM", JCKEY, iktab, 1000, JNONE, 16, "name");
    // Follows each round of table definitions in these tests, before fields of the new tables are
    // looked up by name.
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    const int sec = AddNamed("SEC", "SEC.NAM", "HEB300");
    QBGTID("SEC.VIS", idtab, idfld, none, ierr);
    // The value 1 marks the section as not visible, which is why the finder answers -1 for HEB300
    // although it finds the record.
    int32_t vis = 1;
    QBFI1(JPUT, idtab, sec, idfld, vis);
    AddNamed("SNC", "SNC.NAM", "YTXC-I");
    Chars<80> text("Superelement directory");
    int mxtab = 96, mxfld = 288, msdir = 64 * 4096;
    QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    DEDYDT(ierr);
    // The element tables must exist before the MEM record can be added below. Directory 2 stays
    // current when the function returns, and the finder test relies on that.
    int status = -9;
    KVIUST(status);
    EXPECT_EQ(status, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    element_ = AddNamed("MEM", "MEM.NAM", "E1", {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"});
  }

  static int CurrentDirectory() {
    int unit = 0, dir = 0;
    QBCURD(unit, dir);
    return dir;
  }

  // Holds a record address only after TwoDirectories has run.
  int element_ = JNOADR;
};

TEST_F(SessionTest, StartupCallbackRefusesAnUnknownActionCode) {
  int status = 99;
  KVINIT("Initiate+Xyz", status);
  EXPECT_EQ(status, 1);
  // The message and the offending code are looked for separately, so they may stand on different
  // lines.
  EXPECT_TRUE(Logged("Illegal action text in S/R KVINIT:"));
  EXPECT_TRUE(Logged("Initiate+Xyz"));
}

TEST_F(SessionTest, FinderLooksInTheSuperelementAndTheCommonData) {
  TwoDirectories();
  ASSERT_EQ(CurrentDirectory(), 2);
  {
    int idtab = 0, idfld = 0, kind = 0, ierr = 0;
    QBGTID("MEM.TYP", idtab, idfld, kind, ierr);
    // Gives E1 the type that the TYP cases search for. "      24" and "24" both find it, so
    // padding does not matter, while "2x" is reported as not found instead of stopping the
    // program.
    int32_t type = 24;
    QBFI1(JPUT, idtab, element_, idfld, type);
  }
  struct Case {
    const char* group;
    const char* name;
    int status, dir;
    bool found;
  };
  // Status 0 is found, -1 found but not visible, -2 not found. A miss reports directory 2, even
  // for SNC, which is also looked up in directory 1.
  const Case cases[] = {
      {"MEM", "E1", 0, 2, true},       {"MEM", "NOSUCH", -2, 2, false},  // not searched further
      {"SNC", "YTXC-I", 0, 1, true},                                     // only in the common data
      {"SNC", "NOSUCH", -2, 2, false}, {"SEC", "HEB300", -1, 1, true},   // found there, marked not visible
      {"MAT", "HEB300", -2, 2, false},                                   // materials only in the superelement
      {"JNT", "E1", -2, 2, false},     {"TYP", "      24", 0, 2, true},  // found by a scan of the types
      {"TYP", "28", -2, 2, false},     {"TYP", "2x", -2, 2, false},
  };
  for (const Case& c : cases) {
    int dir = -9, iarec = -9, status = -9;
    KVCADR(c.group, c.name, dir, iarec, status);
    EXPECT_EQ(status, c.status) << c.group << " " << c.name;
    EXPECT_EQ(dir, c.dir) << c.group << " " << c.name;
    EXPECT_EQ(iarec != JNOADR, c.found) << c.group << " " << c.name;
    // Finding a curve or section means going to directory 1; the caller's directory must be
    // current again afterwards.
    EXPECT_EQ(CurrentDirectory(), 2) << c.group << " " << c.name;
  }
  int dir = 0, iarec = 0, status = 0;
  // The loop checks only that some record was returned; these calls check that it is the right
  // one.
  KVCADR("MEM", "E1", dir, iarec, status);
  EXPECT_EQ(iarec, element_);
  KVCADR("TYP", "24", dir, iarec, status);
  EXPECT_EQ(iarec, element_);
}

// A record with one value in each variable-length field of TABLE.
int AddRecord(const char* key, std::vector<const char*> variable) {
  // KEY only selects the table here. Unlike AddNamed, no key value is written.
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(key, idtab, idfld, kind, ierr);
  std::vector<int32_t> sizes, fields;
  for (const char* v : variable) {
    int t = 0, f = 0, k = 0, e = 0;
    QBGTID(v, t, f, k, e);
    sizes.push_back(1);
    fields.push_back(f);
  }
  int iarec = JNOADR;
  QBNEWV(idtab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
  EXPECT_EQ(ierr, 0) << key;
  return iarec;
}

TEST_F(SessionTest, WaveDataOfAnOldModelAreStochasticOrDeterministicDirections) {
  Bring(true);
  int status = -9, ierr = 0;
  // Defines the tables but adds no records, so the first KVDIRM call finds no wave data and
  // returns 1.
  ZuDefineModelTables(status);
  DEDCID(ierr);
  ASSERT_EQ(ierr, 0);
  KVDIRM(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Logged("Reading OLD file. No Wave Data found. You may NOT perform"));
  EXPECT_EQ(CurrentDirectory(), 1);
  // A deterministic or time-history model has directions in DWD only.
  AddRecord("DWD.DIR", {"DWD.RES", "DWD.HGT", "DWD.PER", "DWD.OCC", "DWD.NST", "DWD.DAF"});
  // The warning of the first call is still recorded and would make the check for silence fail.
  Lines().clear();
  KVDIRM(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(SessionTest, TableDefinersLayDownTheFrameModulesTables) {
  TwoDirectories();
  // The superelement directory: MAT before MEM, then JNT and POS.
  int mat = 0, mem = 0, jnt = 0, pos = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("MAT.NAM", mat, fld, kind, ierr);
  EXPECT_EQ(ierr, 0);
  QBGTID("MEM.NAM", mem, fld, kind, ierr);
  QBGTID("JNT.NAM", jnt, fld, kind, ierr);
  EXPECT_EQ(ierr, 0);
  QBGTID("POS.FSF", pos, fld, kind, ierr);
  EXPECT_EQ(ierr, 0);
  // Table numbers rise in the order of definition, so comparing them checks that order.
  EXPECT_LT(mat, mem);
  EXPECT_LT(mem, jnt);
  EXPECT_LT(jnt, pos);
  // The common directory of a new model file, with the room the start-up
  // gives it: RIF, LST and RES beside the response-statistics tables.
  Chars<80> common("Directory 1 for Common Data");
  int mxtab = 96, mxfld = 288, msdir = 64 * 4096;
  QBDIRO(11, 3, JNEWRW, 0, JCOMON, common.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  DEDIDT(ierr);
  DEDYDT(ierr);
  int status = -9;
  KVINTB(status);
  DEDCID(ierr);
  // Each table is looked up through one of its fields; an error code of 0 means the table was
  // defined.
  for (const char* name : {"RIF.DAT", "LST.UTS", "RES.CPH", "TRC.NAM", "SPC.DIR"}) {
    int tab = 0;
    QBGTID(name, tab, fld, kind, ierr);
    EXPECT_EQ(ierr, 0) << name;
  }
}

TEST_F(SessionTest, DirectorySaveAndReselect) {
  TwoDirectories();
  int saved = 0, status = -9;
  RSCURD(saved);
  EXPECT_EQ(saved, 2);
  // Moves from 2 to 1 and back, so the last selection must really change the directory to pass.
  RSSELD(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentDirectory(), 1);
  RSSELD(saved, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(SessionTest, FinderStopsTheProgramForAnUnknownGroup) {
  TwoDirectories();
  // The pattern is matched against the child's error stream. The message names YGCADR although
  // KVCADR was called, and the test holds to the text as printed.
  EXPECT_EXIT(UnknownGroup(), ::testing::ExitedWithCode(1), "Routine YGCADR with a XYZ argument\\.");
}

TEST_F(SessionTest, WindupEnteredAgainWhileSavingEndsWithExitCode1) {
  const std::string report = SharedPath("windup.txt");
  // A report left by an earlier run could otherwise satisfy the text checks.
  std::filesystem::remove(report);
  // The empty pattern accepts any error output, because the wind-up's messages go to the report,
  // which is read once the child has ended.
  EXPECT_EXIT(WindupTwice(report), ::testing::ExitedWithCode(1), "");
  const std::string text = korvel::testing::ReadFile(report);
  EXPECT_NE(text.find(" ***** WINDUP ROUTINE FOR KORVEL CALLED\n ***** ERROR WHEN SAVING MODEL FILE\n"
                      "       PROGRAM TERMINATED BY \"KORVEL:WINDUP\"\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("FILES SAVED"), std::string::npos) << text;
}

TEST_F(SessionTest, WindupOfAnOpenModelSavesItAndLeavesTheSessionMarkedNotClosed) {
  const std::string report = SharedPath("saved.txt");
  const std::string folder = SharedPath("model");
  std::filesystem::remove(report);
  std::filesystem::remove_all(folder);
  // The child changes into this folder, so it must exist beforehand, and it is emptied first so
  // that no earlier W1 is in the way of the new model.
  std::filesystem::create_directories(folder);
  EXPECT_EXIT(StopInNewModel(report, folder), ::testing::ExitedWithCode(1), "");
  const std::string text = korvel::testing::ReadFile(report);
  EXPECT_NE(text.find(" KORVEL FILES SAVED BY \"KORVEL:WINDUP\""), std::string::npos) << text;
  // The model file is readable and holds the change; its session never
  // reached its exit.
  int mxdir = 0, ierr = 0;
  // The parent opens the file the child left behind, so everything checked below comes from disk
  // and not from memory shared with the run.
  QBDBFO(12, JOLD, folder + "/W1.MOD", mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> description;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(12, 1, JOLDRW, 0, JCOMON, description.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  DEDIDT(ierr);
  DEDYDT(ierr);
  HbResetStore();
  int dir = 1;
  HBSDIR("INSTALL", dir);
  Chars<80> company;
  HBGETC("COMPANY NAME", company);
  EXPECT_EQ(company.str(), "Saved by the wind-up");
  int idtab = 0, dte = 0, kind = 0;
  QBGTID("ADM.DTE", idtab, dte, kind, ierr);
  // Starting from no address and stepping backwards gives the last record of the table, here the
  // entry of the child's session.
  int last = JNOADR;
  QBADAD(idtab, JALLPV, last);
  Chars<24> date;
  int n = 0;
  QBFC1(JGET, idtab, last, dte, date, n);
  EXPECT_EQ(date.str(), "*** NOT CLOSED ***");
  QBDBFS(12, 1, ierr);
  std::filesystem::remove_all(folder);
  std::filesystem::remove(report);
}

}  // namespace
}  // namespace korvel
