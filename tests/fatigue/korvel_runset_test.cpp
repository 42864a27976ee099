// RUN FATIGUE-CHECK through the real program on the bundled example: the
// run's member set holds the elements of the selection, and the USE
// records the run leaves (every field the element check writes, and the
// order of the sorted usage-factor key) are those of the golden file, made
// by the program before the member set and the usage-key switch went
// through the frame-structure module.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/btree.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/program.h"
#include "tests/support/golden.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// The run command must come after all the setup commands, because the deletion test cuts this text
// at the first "RUN FATIGUE-CHECK" and keeps only what stands before it.
std::string Commands() {
  return ExampleModelCommands() +
         "RUN FATIGUE-CHECK 'E1' 'End to end' ELEMENT-FATIGUE-CHECK NO\n"
         "FILE EXIT\n";
}

// Gives the bit pattern of V as eight hex digits, so the golden comparison is exact and does not
// depend on decimal rounding: 1.0f becomes 3f800000, and 0.0f and -0.0f stay distinct.
std::string Hex(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  std::ostringstream s;
  s << std::hex << std::setw(8) << std::setfill('0') << bits;
  return s.str();
}

struct Saved {
  std::string use;                   // the USE records printed
  std::vector<std::string> members;  // the names in the run's member set
};

// Opens the model, resolves the field ids, walks the USE records, then walks the member set of run
// E1. Its expectations do not stop the function, so after a failure it still reads on and returns
// what it got.
Saved Read(const std::string& model) {
  Saved saved;
  OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  EXPECT_EQ(ierr, 0);
  // Resolves a TABLE.FIELD name to its pair {table, field}; the accessors below take the pair
  // whole, so the two numbers cannot get mixed between fields.
  auto id = [](const char* name) {
    int tab = 0, fld = 0, kind = 0, st = 0;
    QBGTID(name, tab, fld, kind, st);
    EXPECT_EQ(st, 0) << name;
    return std::array<int, 2>{tab, fld};
  };
  const auto mem = id("USE.MEM"), key = id("USE.INT"), rea = id("USE.REA"), cyc = id("USE.CYC"), pos = id("USE.POS"),
             run = id("USE.RUN"), ssu = id("USE.SSU"), ssi = id("USE.SSI"), ssm = id("USE.SSM"), srf = id("USE.SRF");
  std::ostringstream out;
  // Keeps the leading blanks of the eight-character name, which is why the tests compare with "
  // 5001" and not "5001".
  auto text8 = [](const std::array<int, 2>& f, int iarec) {
    Chars<8> t;
    int n = 8;
    QBFC1(JGET, f[0], iarec, f[1], t.span(), n);
    return std::string(t.view());
  };
  auto integer = [](const std::array<int, 2>& f, int iarec) {
    int32_t v = 0;
    QBFI1(JGET, f[0], iarec, f[1], v);
    return v;
  };
  auto real = [](const std::array<int, 2>& f, int iarec) {
    float v = 0;
    QBFR1(JGET, f[0], iarec, f[1], v);
    return Hex(v);
  };
  int count = 0;
  // iarec is both input and output: JNOADR starts the walk, each call replaces the address by the
  // next one, and JNOADR coming back ends it.
  for (int iarec = JNOADR;;) {
    QBADAD(mem[0], JALLNX, iarec);
    if (iarec == JNOADR) break;
    ++count;
    // The record address is printed too, so the golden file also fixes where each record lies, and
    // the order line below can refer to records by address.
    out << iarec << " [" << text8(mem, iarec) << "] INT " << integer(key, iarec) << " REA " << real(rea, iarec)
        << " CYC " << real(cyc, iarec) << " POS " << integer(pos, iarec) << " RUN " << integer(run, iarec) << " SSU "
        << real(ssu, iarec) << " SSI " << integer(ssi, iarec) << " SSM " << integer(ssm, iarec) << " SRF "
        << integer(srf, iarec) << "\n";
  }
  out << "USE.INT order:";
  // Ranks in the sorted key count from 1, and the walk above supplies the upper limit. The
  // addresses are listed in key order, so a changed ordering shows even when every record is
  // unchanged.
  for (int k = 1; k <= count; ++k) {
    int iarec = JNOADR;
    QBADIX(key[0], key[1], JNONE, k, iarec);
    out << " " << iarec;
  }
  out << "\n";
  saved.use = out.str();

  const auto name = id("MEM.NAM");
  DMINIT("RESTART");
  D1BINI("RESTART");
  int set = JNOADR;
  bool found = false;
  // Run names are right-adjusted in eight columns: six blanks, then E1. If the set is not found,
  // members stays empty and the callers' checks on it fail.
  DMFNAM("      E1", name[0], set, found);
  if (found) {
    DMOPEN(set);
    DMFRST(set, name[0]);
    // The limit keeps a damaged chain from looping forever; a set of four members ends on the
    // fifth call, when obj stays or becomes JNOADR.
    for (int guard = 0; guard < 100; ++guard) {
      int dir = 0, dir2 = 0, type = 0, obj = JNOADR;
      DMNEXT(set, dir, dir2, type, obj);
      if (obj == JNOADR) break;
      saved.members.push_back(text8(name, obj));
    }
    DMCLOS(set);
  }
  QBDIRC(11, 1, ierr);
  int dir = 1;
  HBSDIR("INSTALL", dir);
  return saved;
}

class KorvelRunSet : public KorvelRun {};

TEST_F(KorvelRunSet, TheRunFillsItsMemberSetAndStoresTheSameUsageRecords) {
  const std::string folder = Folder("run");
  const KorvelResult run = Run(folder, "EXA", "NEW", Commands());
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  ASSERT_NE(run.out.find("Run E1 completed."), std::string::npos) << run.out;
  Saved saved = Read(In(folder, "EXA.MOD"));
  // The order within the set is not under test. All names have eight characters, so sorting them
  // as text is also numeric order, and a duplicate member would still show.
  std::sort(saved.members.begin(), saved.members.end());
  EXPECT_EQ(saved.members, (std::vector<std::string>{"    5001", "    5002", "    5003", "    5004"}));
  korvel::testing::ExpectGolden(saved.use, std::string(KORVEL_FATIGUE_GOLDEN) + "/use_records_E1.txt");
}

// The built-in menu with the DELETE dialog of the frame-structure module
// offered, its block and a menu button beside it taken from the test menu
// file; written into FOLDER.
std::string DeletionMenu(const std::string& folder) {
  std::string block, button;
  {
    std::istringstream in(ReadFile(std::string(KORVEL_FRAME_DATA) + "/delete_runs.mnu"));
    // Sorts the test file's lines into two texts: those starting with MenuButton go to the button,
    // all others to the dialog block.
    for (std::string line; std::getline(in, line);) (line.rfind("MenuButton", 0) == 0 ? button : block) += line + "\n";
  }
  std::string text;
  bool skipping = false;
  for (const char* const* line = kKorvelMenuText; *line != nullptr; ++line) {
    std::string l = *line;
    if (l.find("RefCopy DialogBox DelFatig") != std::string::npos) {
      // Cuts the item's IfState condition, if it has one, so the dialog is always offered, and
      // puts the button on the next line. The button text ends in a newline, which pop_back
      // removes because the common append below adds one.
      l = l.substr(0, l.find(" IfState")) + "\n    " + button;
      l.pop_back();
    }
    // The new block goes in where the old one began; the old lines are then dropped up to and
    // including the closing "}", so the block must bring its own.
    if (l == "DelFatig:") {
      skipping = true;
      text += block;
      continue;
    }
    if (skipping) {
      if (l == "}") skipping = false;
      continue;
    }
    text += l + "\n";
  }
  const std::string path = (std::filesystem::path(folder) / "korvel.mnu").string();
  WriteFile(path, text);
  return path;
}

TEST_F(KorvelRunSet, TheDeleteDialogRefusesWhatItCannotDelete) {
  const std::string folder = Folder("delete");
  DeletionMenu(folder);
  const std::string menu = "/FORCED-EXIT=ON /MENUFILE=korvel.mnu";
  std::string setup = Commands();
  // This also removes the FILE EXIT at the end, so the command text below adds it again.
  setup.erase(setup.find("RUN FATIGUE-CHECK"));
  // Before any run: opening the dialog finds nothing to propose.
  const KorvelResult none = Run(folder, "EXA", "NEW", setup + "DELETE FATIGUE-CHECK-RESULTS 'E1'\nFILE EXIT\n", menu);
  EXPECT_NE(none.code, 0);
  EXPECT_NE(none.out.find("No Code Check Results exist."), std::string::npos) << none.out;
  EXPECT_EQ(none.out.find("does not exist"), std::string::npos) << "the dialog is refused before its accept";

  // OLD reopens the model that the refused run left behind, so the setup commands are not
  // repeated.
  const KorvelResult ran =
      Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'E1' 'End to end' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n", menu);
  ASSERT_EQ(ran.code, 0) << ran.out << ran.err;
  const Saved before = Read(In(folder, "EXA.MOD"));
  struct Case {
    const char* command;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"DELETE FATIGUE-CHECK-RESULTS 'NOSUCH'",
       {"The Run Name you have given does not exist. Please try again",
        "If in doubt use command : PRINT RUN to see all existing runs"}},
      {"DELETE FATIGUE-CHECK-RESULTS 'E1'",
       {"Run E1 holds fatigue check results and is not deleted here.",
        "Use command DELETE RUN to delete it with its results."}},
      {"DELETE CHECK-HELP", {"Callback to S/R YCDELU is illegal. Action code:", "Del+Hlp+Acc"}},
  };
  // The cases share one model, so each refusal must leave it intact for the next; comparing with
  // the state before the first case also catches damage that builds up.
  for (const Case& c : cases) {
    const KorvelResult r = Run(folder, "EXA", "OLD", std::string(c.command) + "\nFILE EXIT\n", menu);
    EXPECT_NE(r.code, 0) << c.command << ": a refused command ends the batch run in error";
    std::size_t at = 0;
    for (const std::string& l : c.lines) {
      // The search resumes at the previous match, so the lines must appear in the order listed.
      at = r.out.find(l, at);
      EXPECT_NE(at, std::string::npos) << c.command << ": " << l << " in\n" << r.out << r.err;
      if (at == std::string::npos) break;
    }
    // The run and everything it stored are still there.
    const Saved after = Read(In(folder, "EXA.MOD"));
    EXPECT_EQ(after.use, before.use) << c.command;
    EXPECT_EQ(after.members.size(), 4u) << c.command;
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
