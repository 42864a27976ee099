// CREATE of element check points and hot spots, CREATE and ASSIGN of weld
// normal lines and DELETE of hot spots, runs and lines, through the real
// program in line mode on the bundled example: each command file is run on
// a fresh model and its journal replayed into another, and the records the
// two leave are compared with what the commands asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fatigue/runareas.h"
#include "qb/src/dynarray.h"
#include "foundation/messages/hooks.h"
#include "hscommands/hotspots.h"
#include "hscommands/weldlines.h"
#include "qb/src/keylookup.h"
#include "tests/hotspot/ckstress_fixture.h"
#include "ui/xs.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// The test models begin with these commands: open and transfer the example, select elements, and
// give the two wave directions their probabilities, 0.5 + 0.5 = 1, and their statistics. GROUP is
// the first and last element number; the step 1 follows, so "5001 5025" selects the 25 elements
// that the weld line test counts.
std::string ModelCommands(const std::string& group = "5001 5002") {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
         "SELECT ELEMENTS DEFAULT INCLUDE GROUP " +
         group +
         " 1\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
         "ASSIGN WAVE-STATISTICS 90 YTX-WW\n";
}

// A hot spot on the plate's first row of nodes (1001 at x = 0, 1002 at
// 0.2, 1003 at 0.4), moved to the top side by an auxiliary point above the
// plate's middle plane.
std::string HotSpotByNodes(const std::string& name, const std::string& action = "INCLUDE") {
  // The three points are the hot spot, the t/2 point and the 3t/2 point, in that order, each as a
  // node and its element. They lie at equal spacing on y = 0, so no straight-line message is
  // expected. NAME goes in without quotes and must therefore be a single word.
  return "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'First spot' CURRENT-SUPERELEMENT NODE 1001 5001 NODE 1002 "
         "5001 NODE 1003 5002 ENTER COORDINATES 0.1 0.12 0.005 " +
         action + " " + name + "\n";
}
// A hot spot by coordinates on the plate, the auxiliary point skipped.
std::string HotSpotByCoordinates(const std::string& name, const std::string& action = "INCLUDE",
                                 const std::string& middle = "0.7 0.1 0 5004") {
  // MIDDLE is the t/2 point as x, y, z and element. The other two points stay at x = 0.5 and 0.9
  // on y = 0.1, so a caller that changes only MIDDLE can take it off the line (y 0.11), out of the
  // plate (z 5) or onto the 3t/2 point (0.9 0.1 0 5005).
  return "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'Second spot' CURRENT-SUPERELEMENT COORDINATES 0.5 0.1 0 5003 "
         "COORDINATES " +
         middle + " COORDINATES 0.9 0.1 0 5005 SKIP " + action + " " + name + "\n";
}

// What a HOT record holds.
struct HotRecord {
  int address = -1;
  std::string status, text, element;
  // Nodes and surfaces are in the order hot spot, t/2, 3t/2. Alternatives tells how each of these
  // points and then the auxiliary point was given; the tests show 0 for a skipped point, 1 for a
  // node, 2 for coordinates and 3 for element coordinates.
  std::array<int32_t, 3> nodes{}, surfaces{};
  std::array<int32_t, 4> alternatives{};
  int32_t line = 0, common = 0;
};

// Only trailing blanks are cut. Names that are stored right-justified keep their leading ones,
// which is why the tests compare with "      R1" and "    5001". LEN bounds what can be read,
// because the buffer is no longer than that.
std::string Text(std::string_view field, int iarec, int len) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  std::string t(static_cast<std::size_t>(len), ' ');
  int n = len;
  QBFC1(JGET, tab, iarec, fld, std::span<char>(t.data(), t.size()), n);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}
int32_t Int(std::string_view field, int iarec) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  int32_t v = 0;
  QBFI1(JGET, tab, iarec, fld, v);
  return v;
}
// KEY must have the blanks of the stored value, so run R1 is looked up as eight characters, "
// R1". The address starts as JNOADR, and the element check test asserts that the result is above 0
// before it reads the record.
int Find(std::string_view field, std::string_view key) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  int pos = 0, iarec = JNOADR;
  QBKCH1(tab, fld, key, pos, iarec);
  return iarec;
}
std::vector<int> All(std::string_view field) {
  int tab = 0;
  FieldOf(field, tab);
  std::vector<int> r;
  // QBADAD steps from the address it is given to the next record: JNOADR going in asks for the
  // first, and JNOADR coming back ends the walk, so an empty table gives an empty list. Only the
  // table of FIELD matters here.
  for (int iarec = JNOADR;;) {
    QBADAD(tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    r.push_back(iarec);
  }
  return r;
}

std::map<std::string, HotRecord> HotSpots(const std::string& model) {
  std::map<std::string, HotRecord> spots;
  // What the tests compare is copied into the map while InModel has the model open. The map is
  // keyed by name, so two records of one name would show as one; a test that must count records
  // uses All instead.
  InModel(model, [&] {
    int tab = 0;
    FieldOf("HOT.NME", tab);
    for (int iarec : All("HOT.NME")) {
      HotRecord h;
      h.address = iarec;
      h.status = Text("HOT.STA", iarec, 12);
      h.text = Text("HOT.TXT", iarec, 72);
      h.element = Text("HOT.ELH", iarec, 12);
      static constexpr std::array<std::string_view, 3> kNd = {"HOT.NDH", "HOT.NDI", "HOT.NDJ"},
                                                       kSu = {"HOT.SUH", "HOT.SUI", "HOT.SUJ"};
      for (std::size_t p = 0; p < 3; ++p) {
        h.nodes[p] = Int(kNd[p], iarec);
        h.surfaces[p] = Int(kSu[p], iarec);
      }
      int atab = 0;
      const int afld = FieldOf("HOT.ALT", atab);
      int n = 4;
      QBFIA1(JGET, atab, iarec, afld, h.alternatives, 4, n);
      h.line = Int("HOT.WNL", iarec);
      h.common = Int("HOT.TRN", iarec);
      spots[Text("HOT.NME", iarec, 12)] = h;
    }
  });
  return spots;
}

std::map<std::string, std::string> Statuses(const std::string& model) {
  std::map<std::string, std::string> s;
  for (const auto& [name, h] : HotSpots(model)) s[name] = h.status;
  return s;
}

// The last command of JOURNAL that starts with PREFIX, on one line with
// single blanks.
std::string LastCommand(const std::string& journal, const std::string& prefix) {
  // PREFIX is looked for in the raw text, before lines are joined, so it must stand in the journal
  // on one line with single blanks. Everything from there to the end is kept, which makes the
  // result one command only when that command is the last of the journal.
  const std::size_t at = journal.rfind(prefix);
  if (at == std::string::npos) return "";
  std::string flat;
  for (char ch : journal.substr(at)) {
    if (ch == '\n') ch = ' ';
    // Line ends have become blanks by now, so "NODE 1002", a line break, two blanks and "5001"
    // give "NODE 1002 5001", and the wrapping of journal lines does not matter.
    if (ch == ' ' && !flat.empty() && flat.back() == ' ') continue;
    flat += ch;
  }
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  return flat;
}

class KorvelHotspotCommands : public KorvelRun {
 protected:
  // A copy of folder FROM named TO.
  std::string Copy(const std::string& from, const std::string& to) {
    // The source folder is only read, so several cases can start from one prepared model. The
    // journal lies beside the model and goes along, so later commands are added to the history
    // that made the copy.
    const std::string folder = Folder(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
      CopyOver(e.path(), std::filesystem::path(folder) / e.path().filename());
    return folder;
  }
  // Runs COMMANDS on a new model in folder NAME and replays its journal
  // into folder NAME + "-replay"; both must end with CODE (2 when a command
  // of the file is refused, which the journal keeps). The two folders.
  std::array<std::string, 2> RunAndReplay(const std::string& name, const std::string& commands, int code = 0) {
    const std::string first = Folder(name);
    // FILE EXIT is added to both command files here, so callers leave it out. The checks are
    // EXPECT because the function returns the folders, and the fatal ASSERT macros can only stand
    // in functions that return void.
    const KorvelResult made = Run(first, "EXA", "NEW", commands + "FILE EXIT\n");
    EXPECT_EQ(made.code, code) << made.out << made.err;
    const std::string second = Folder(name + "-replay");
    const KorvelResult replayed =
        Run(second, "EXA", "NEW", JournalBody(ReadFile(In(first, "EXA.JNL"))) + "FILE EXIT\n");
    EXPECT_EQ(replayed.code, code) << replayed.out << replayed.err;
    last_ = made;
    return {first, second};
  }
  KorvelResult last_;
};

struct ElementCase {
  const char* words;
  const char* kind;
  const char* side;
};

TEST_F(KorvelHotspotCommands, ElementCheckKindIsStoredUnderBothKeysAndARunTakesItWithTheSide) {
  const std::vector<ElementCase> cases{{"ELEMENT-SURFACES +Z-SIDE", "SURF-PNT", "TOP"},
                                       {"ELEMENT-CORNERS -Z-SIDE", "CORN-PNT", "BOTTOM"},
                                       {"ELEMENT-STRESS-POINTS BOTH-SIDES", "STRS-PNT", "BOTH"},
                                       {"ELEMENT-MIDDLE-PLANE", "MID-PLAN", ""}};
  int k = 0;
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.words);
    const auto folders = RunAndReplay("elm" + std::to_string(k++),
                                      ModelCommands() + "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK " + c.words +
                                          " CURRENT-SUPERELEMENT\n"
                                          "RUN FATIGUE-CHECK 'R1' 'One' ELEMENT-FATIGUE-CHECK YES\n");
    for (const std::string& folder : folders) {
      InModel(In(folder, "EXA.MOD"), [&] {
        const int run = Find("RUN.NAM", "      R1");
        // An ASSERT in a lambda leaves the lambda only; the test goes on with the checks after
        // InModel. It keeps Text from reading at an address that was not found.
        ASSERT_GT(run, 0);
        EXPECT_EQ(Text("RUN.FCP", run, 8), c.kind);
        EXPECT_EQ(Text("RUN.FCS", run, 8), c.side);
        EXPECT_EQ(Text("RUN.CRS", run, 72), "CURRENT-SUPERELEMENT");
      });
      OpenedModel m(In(folder, "EXA.MOD"));
      EXPECT_EQ(OpenedModel::Text("FATIGUE CHECK POINTS"), c.kind);
      EXPECT_EQ(OpenedModel::Text("ELEMENT CHECK POSITION"), c.kind);
    }
    // Reopened, the dialog is preset from the run: its defaults are the
    // choices made.
    const KorvelResult again =
        Run(folders[1], "EXA", "OLD", "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ;\nFILE EXIT\n");
    ASSERT_EQ(again.code, 0) << again.out << again.err;
    // The ";" takes the default for all that is left of the command, and the journal writes the
    // values out. The original words therefore return only if the dialog was preset from the
    // stored run, here in the replayed model.
    EXPECT_EQ(
        LastCommand(JournalBody(ReadFile(In(folders[1], "EXA.JNL"))), "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK"),
        std::string("CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ") + c.words + " CURRENT-SUPERELEMENT");
  }
}

TEST_F(KorvelHotspotCommands, HotSpotByNodesWithAnAuxiliaryPointIsStoredOnTheTopSideAndOfferedAgainAfterReopening) {
  const auto folders = RunAndReplay("nodes", ModelCommands() + HotSpotByNodes("HS1"));
  EXPECT_TRUE(InOrder(
      last_.out,
      {"PROCESSING INPUT DATA FOR HOTSPOT: HS1", "AUXILIARY POINT", "HOTSPOT is moved to surface 2 of element 5001",
       "PROCESSING OF INPUT DATA COMPLETED FOR  HOTSPOT: HS1", "STATUS: INPUT ACCEPTED AND SAVED"}));
  EXPECT_EQ(last_.out.find("not on a straight line"), std::string::npos) << "the points are on one line";
  for (const std::string& folder : folders) {
    const auto spots = HotSpots(In(folder, "EXA.MOD"));
    ASSERT_EQ(spots.size(), 1u);
    const HotRecord& h = spots.at("HS1");
    EXPECT_EQ(h.status, "ACTIVE");
    EXPECT_EQ(h.text, "First spot");
    EXPECT_EQ(h.element, "    5001");
    EXPECT_EQ(h.nodes, (std::array<int32_t, 3>{1001, 1002, 1003}));
    EXPECT_EQ(h.surfaces, (std::array<int32_t, 3>{2, 2, 2}));
    // The three points were given as nodes (1) and the auxiliary point by coordinates (2). That
    // point lies at z = 0.005, above the middle plane, and so puts all three points on surface 2.
    EXPECT_EQ(h.alternatives, (std::array<int32_t, 4>{1, 1, 1, 2}));
    EXPECT_EQ(h.line, -1);
    EXPECT_EQ(h.common, 1);
    OpenedModel m(In(folder, "EXA.MOD"));
    EXPECT_EQ(OpenedModel::Text("FATIGUE CHECK POINTS"), "HOTSPOTS");
    EXPECT_EQ(OpenedModel::Text("COORD REF SYSTEM"), "CURRENT-SUPERELEMENT");
  }
  // Reopened, the dialog offers the stored hot spot: taking every default
  // gives back the command that made it.
  const KorvelResult again = Run(folders[1], "EXA", "OLD", "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK ;\nFILE EXIT\n");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  const std::string flat =
      LastCommand(JournalBody(ReadFile(In(folders[1], "EXA.JNL"))), "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK");
  EXPECT_EQ(flat,
            "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'First spot' CURRENT-SUPERELEMENT NODE 1001 5001 NODE 1002 "
            "5001 NODE 1003 5002 ENTER COORDINATES 0.1 0.12 0.005 HS1");
}

TEST_F(KorvelHotspotCommands, AHotSpotGivenByElementCoordinatesKeepsTheElementsApplicationStates) {
  const auto folders = RunAndReplay(
      "natural", ModelCommands("5001 5020") +
                     "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'Natural' CURRENT-SUPERELEMENT ELEMENT-COORDINATES "
                     "5003 0.5 0 0 COORDINATES 0.7 0.1 0 5004 COORDINATES 0.9 0.1 0 5005 SKIP INCLUDE HN1\n");
  EXPECT_TRUE(InOrder(last_.out, {"IE: Element no. = 5003", "STATUS: INPUT ACCEPTED AND SAVED"}));
  for (const std::string& folder : folders) {
    const auto spots = HotSpots(In(folder, "EXA.MOD"));
    ASSERT_EQ(spots.count("HN1"), 1u);
    EXPECT_EQ(spots.at("HN1").alternatives, (std::array<int32_t, 4>{3, 2, 2, 0}));
    EXPECT_EQ(spots.at("HN1").surfaces, (std::array<int32_t, 3>{0, 0, 0})) << "no auxiliary point: no move";
    // The field is six texts of 18 characters, read into one string of 108 without separators.
    // Characters 0..35 are the first two texts, each filled up with blanks to 18, so the expected
    // literal needs its trailing blanks.
    std::string states(6 * 18, ' ');
    InModel(In(folder, "EXA.MOD"), [&] {
      int tab = 0;
      const int fld = FieldOf("HOT.IAS", tab);
      int n = 6, nch = 18;
      QBFCA1(JGET, tab, spots.at("HN1").address, fld, states, 6, n, nch, 18);
    });
    EXPECT_EQ(states.substr(0, 36), "Hot-Quadri        Hot-FQUS24        ");
  }
}

// The accepted flag decides what is checked: an accepted case must end with code 0 and its journal
// must replay to the same statuses, while for a refused one only the messages and statuses count.
// The texts in says are in printing order, and statuses is the whole set of hot spots, so an extra
// or missing one fails.
struct ActivityCase {
  const char* title;
  std::string commands;
  bool accepted;
  std::vector<std::string> says;
  std::map<std::string, std::string> statuses;
};

TEST_F(KorvelHotspotCommands, OnlyIncludeAndExcludeGiveTheirMessagesAndARefusalChangesNothing) {
  const std::string base = Folder("base");
  const KorvelResult made =
      Run(base, "EXA", "NEW",
          ModelCommands("5001 5020") + HotSpotByNodes("HS1") + HotSpotByCoordinates("HS2") + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  ASSERT_EQ(Statuses(In(base, "EXA.MOD")), (std::map<std::string, std::string>{{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}}));

  // In the off-line case the line runs from x 0.5 to 0.9 at y 0.1 and the t/2 point is (0.7, 0.11,
  // 0). Its foot PP is (0.7, 0.1, 0), at RD = 0.2 / 0.4 = 0.5 and DP = 0.01; the point is accepted
  // with a report. In the case with z = 5 the refused point must not let ONLY make the other hot
  // spots inactive, so HS1 and HS2 stay active.
  const std::vector<ActivityCase> cases{
      {"exclude",
       HotSpotByNodes("HS1", "EXCLUDE"),
       true,
       {"Hotspot HS1 is made inactive"},
       {{"HS1", "INACTIVE"}, {"HS2", "ACTIVE"}}},
      {"only an existing one",
       HotSpotByNodes("HS2", "ONLY"),
       true,
       {"All hotspots except hotspot HS2 are made inactive", "STATUS: INPUT ACCEPTED AND SAVED"},
       {{"HS1", "INACTIVE"}, {"HS2", "ACTIVE"}}},
      {"include an inactive one",
       HotSpotByNodes("HS1", "EXCLUDE") + HotSpotByNodes("HS1", "INCLUDE"),
       true,
       {"Hotspot HS1 is inactive but is made active again with the same data."},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}}},
      {"include an active one",
       HotSpotByNodes("HS1"),
       false,
       {"!!! Hotspot HS1 exists and is active. Change hotspot name!", "STATUS: INPUT NOT ACCEPTED. SEE MESSAGES ABOVE"},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}}},
      {"exclude an unknown one",
       HotSpotByNodes("HS9", "EXCLUDE"),
       false,
       {"!!! No Hotspots exist. Action \"Exclude\" is ignored."},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}}},
      {"only a new one",
       HotSpotByCoordinates("HS3", "ONLY"),
       true,
       {"All hotspots except hotspot HS3 are made inactive", "STATUS: INPUT ACCEPTED AND SAVED"},
       {{"HS1", "INACTIVE"}, {"HS2", "INACTIVE"}, {"HS3", "ACTIVE"}}},
      {"only a new one whose point is refused",
       HotSpotByCoordinates("HS3", "ONLY", "0.7 0.1 5 5004"),
       false,
       {"STATUS: INPUT NOT ACCEPTED. SEE MESSAGES ABOVE"},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}}},
      {"a t/2 point off the line",
       HotSpotByCoordinates("HS3", "INCLUDE", "0.7 0.11 0 5004"),
       true,
       {"!!! The hotspot and the interpolation points are not on a straight line.", "                    T/2",
        "     *---------------|----------------------------------*",
        "   Hotspot           PP                                3T/2", "PP: Point at Hotspot-3T/2 line",
        "    DP, RD      =", "    PP: X,Y,Z   = 7.0000000", "STATUS: INPUT ACCEPTED AND SAVED"},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}, {"HS3", "ACTIVE"}}},
      {"read-out points at one place",
       HotSpotByCoordinates("HS3", "INCLUDE", "0.9 0.1 0 5005"),
       true,
       {"!!! The integration points are located in the same element.",
        "!!! The interpolation points are at the same position.", "STATUS: INPUT ACCEPTED AND SAVED"},
       {{"HS1", "ACTIVE"}, {"HS2", "ACTIVE"}, {"HS3", "ACTIVE"}}},
  };
  int k = 0;
  for (const ActivityCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The number goes up here, so the copy case0 belongs with the folder replay1 further down.
    // Every case gets a new copy, because the expected statuses assume that HS1 and HS2 are both
    // active at the start.
    const std::string folder = Copy(base, "case" + std::to_string(k++));
    const KorvelResult r = Run(folder, "EXA", "OLD", c.commands + "FILE EXIT\n");
    // A refused selection action is reported; the batch run goes on.
    if (c.accepted) {
      EXPECT_EQ(r.code, 0) << r.out << r.err;
    }
    // Each text is looked for after the end of the one before. A missing text leaves the position
    // where it was, so one failure does not by itself make the later texts fail as well.
    std::size_t at = 0;
    for (const std::string& s : c.says) {
      const std::size_t found = r.out.find(s, at);
      EXPECT_NE(found, std::string::npos) << "\"" << s << "\" missing in:\n" << r.out;
      if (found != std::string::npos) at = found + s.size();
    }
    EXPECT_EQ(Statuses(In(folder, "EXA.MOD")), c.statuses);
    if (!c.accepted) continue;
    // The whole journal, replayed on a new model, leaves the same hot spots.
    const std::string replay = Folder("replay" + std::to_string(k));
    // The copied journal also holds the commands that made the base model, so it can be replayed
    // on a new one.
    const KorvelResult rr = Run(replay, "EXA", "NEW", JournalBody(ReadFile(In(folder, "EXA.JNL"))) + "FILE EXIT\n");
    EXPECT_EQ(rr.code, 0) << rr.out << rr.err;
    EXPECT_EQ(Statuses(In(replay, "EXA.MOD")), c.statuses);
  }
  EXPECT_EQ(made.out.find("not on a straight line"), std::string::npos);
}

// What a WNL record holds.
struct LineRecord {
  // The address and angle start at -1, which differs from the angle 0 that a stored line may hold.
  // Nodes is all zero for a line given by coordinates; for one given by nodes the first two are
  // the node numbers entered.
  int address = -1;
  std::string status, reference, set;
  std::array<int32_t, 4> nodes{};
  std::array<float, 3> cosines{};
  float angle = -1;
};

std::map<std::string, LineRecord> Lines(const std::string& model) {
  std::map<std::string, LineRecord> lines;
  InModel(model, [&] {
    for (int iarec : All("WNL.NME")) {
      LineRecord l;
      l.address = iarec;
      l.status = Text("WNL.STA", iarec, 12);
      l.reference = Text("WNL.REF", iarec, 72);
      l.set = Text("WNL.SET", iarec, 12);
      int tab = 0, n = 4;
      int fld = FieldOf("WNL.NOD", tab);
      QBFIA1(JGET, tab, iarec, fld, l.nodes, 4, n);
      fld = FieldOf("WNL.COS", tab);
      n = 3;
      QBFRA1(JGET, tab, iarec, fld, l.cosines, 3, n);
      fld = FieldOf("WNL.ANG", tab);
      QBFR1(JGET, tab, iarec, fld, l.angle);
      lines[Text("WNL.NME", iarec, 12)] = l;
    }
  });
  return lines;
}

// The elements (by name) whose MEM.WNL is LINE.
std::vector<std::string> ElementsOf(const std::string& model, int line) {
  // LINE is the address of a line, not its name, since that is what MEM.WNL holds. The names come
  // back with their leading blanks, as in "    5100".
  std::vector<std::string> names;
  InModel(model, [&] {
    for (int iarec : All("MEM.NAM"))
      if (Int("MEM.WNL", iarec) == line) names.push_back(Text("MEM.NAM", iarec, 8));
  });
  return names;
}

TEST_F(KorvelHotspotCommands, WeldNormalLinesAreCreatedAssignedAndDeletedWithTheirAssignments) {
  // Each line probes a limit. WL1 is 2e-5 long and accepted, with the angle -10 raised to 0; WL2
  // has its 120 lowered to 90. WL3 is 5e-6 long, so its points count as equal, and WL4 names an
  // unknown node. These two refusals are why the run and its replay must end with code 2.
  const std::string lines =
      "CREATE WELD-NORMAL-LINE 'By points' COORDINATES CURRENT-SUPERELEMENT 0 0 0 2e-5 0 0 -10 INCLUDE WL1\n"
      "CREATE WELD-NORMAL-LINE 'By nodes' NODES 1001 1002 120 INCLUDE WL2\n"
      "CREATE WELD-NORMAL-LINE 'Too short' COORDINATES CURRENT-SUPERELEMENT 0 0 0 5e-6 0 0 45 INCLUDE WL3\n"
      "CREATE WELD-NORMAL-LINE 'Unknown node' NODES 1001 9999 45 INCLUDE WL4\n"
      "ASSIGN WELD-NORMAL-LINE ON WL1 ELEMENT DEFAULT\n";
  const auto folders = RunAndReplay(
      "lines", ModelCommands("5001 5025") + HotSpotByNodes("LONGNAME0001") + HotSpotByNodes("LONGNAME0002") + lines, 2);
  EXPECT_TRUE(InOrder(last_.out, {"!! The points defining the line are equal. Enter coordinates of two.",
                                  "different points.", "!! Node 9999 is not found in the model. Input ignored.",
                                  "WL1 line assigned to 25 elements in element set DEFAULT"}));
  for (const std::string& folder : folders) {
    const auto l = Lines(In(folder, "EXA.MOD"));
    ASSERT_EQ(l.size(), 2u) << "the refused lines are not stored";
    EXPECT_EQ(l.at("WL1").angle, 0.0f);
    EXPECT_EQ(l.at("WL1").cosines, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(l.at("WL1").nodes, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(l.at("WL1").set, "DEFAULT");
    EXPECT_EQ(l.at("WL2").angle, 90.0f);
    EXPECT_EQ(l.at("WL2").nodes, (std::array<int32_t, 4>{1001, 1002, 1, 2}));
    EXPECT_EQ(l.at("WL2").reference, "1.LevSup");
    EXPECT_EQ(l.at("WL2").status, "ACTIVE");
    EXPECT_EQ(ElementsOf(In(folder, "EXA.MOD"), l.at("WL1").address).size(), 25u);
  }

  // Later commands on the model: a reassignment, an unknown line, hot spots
  // whose names share their first 8 characters, and the deletions.
  const std::string folder = Copy(folders[0], "later");
  const auto before = Lines(In(folder, "EXA.MOD"));
  const int wl1 = before.at("WL1").address, wl2 = before.at("WL2").address;
  KorvelResult r = Run(folder, "EXA", "OLD",
                       "ASSIGN WELD-NORMAL-LINE ON WL1 ELEMENT 5100\n"
                       "ASSIGN WELD-NORMAL-LINE ON WL2 HOTSPOT INCLUDE LONGNAME0002\n"
                       "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(
      InOrder(r.out, {"Assigment of WL1 to element 5100", "Weld Normal Line WL2 assigned to hotspot LONGNAME0002"}));
  // An assignment to elements replaces the earlier one: the 25 elements of DEFAULT lose WL1 and
  // element 5100 alone holds it.
  EXPECT_EQ(ElementsOf(In(folder, "EXA.MOD"), wl1), (std::vector<std::string>{"    5100"}));
  auto spots = HotSpots(In(folder, "EXA.MOD"));
  EXPECT_EQ(spots.at("LONGNAME0001").line, -1) << "a name is compared on all its characters";
  EXPECT_EQ(spots.at("LONGNAME0002").line, wl2);

  // The activity actions of an existing line, and "Only" with a new line
  // whose input is refused, which leaves the other lines active.
  r = Run(folder, "EXA", "OLD",
          "CREATE WELD-NORMAL-LINE 'Again' NODES 1001 1003 30 EXCLUDE WL2\n"
          "CREATE WELD-NORMAL-LINE 'Again' NODES 1001 1003 30 INCLUDE WL2\n"
          "CREATE WELD-NORMAL-LINE 'New' NODES 1001 9999 30 ONLY WL5\n"
          "FILE EXIT\n");
  ASSERT_EQ(r.code, 2) << r.out << r.err;  // the new line is refused
  EXPECT_TRUE(
      InOrder(r.out, {"!! WN line WL2 is made inactive.", "!! WN line WL2 is made active again with original",
                      "Text: By nodes", "Pnt    Node  X-coordinate  Y-coordinate  Z-coordinate CoordRef SectorAngl",
                      " 1     1001  0.000000E+00  0.000000E+00  0.000000E+00 1.LevSup 90", " 2     1002  2.000000E-01",
                      "!! Node 9999 is not found in the model.", "STATUS: INPUT NOT ACCEPTED. SEE MESSAGES ABOVE"}));
  // For a stored name the action changes only the status, so the nodes 1001 1003 and the angle 30
  // given with WL2 are ignored and 1001 1002 remains. WL1 is still active because ONLY with the
  // refused WL5 must not make the others inactive.
  const auto after = Lines(In(folder, "EXA.MOD"));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.at("WL1").status, "ACTIVE");
  EXPECT_EQ(after.at("WL2").status, "ACTIVE");
  EXPECT_EQ(after.at("WL2").nodes, (std::array<int32_t, 4>{1001, 1002, 1, 2})) << "the stored line is kept";
  // Reopened, the dialog offers the newest line.
  r = Run(folder, "EXA", "OLD", "CREATE WELD-NORMAL-LINE ;\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // WL3, WL4 and WL5 were refused and left no record, so WL2 is the newest. The angle is offered
  // as the stored 90.0 and not as the 120 that was entered.
  EXPECT_EQ(LastCommand(JournalBody(ReadFile(In(folder, "EXA.JNL"))), "CREATE WELD-NORMAL-LINE"),
            "CREATE WELD-NORMAL-LINE 'By nodes' NODES 1001 1002 90.0 WL2");

  r = Run(folder, "EXA", "OLD",
          "DELETE WELD-NORMAL-LINE DELETE-LINE ( INCLUDE WL2 )\n"
          "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT 5100\n"
          "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Weld Normal Line WL2 and its assignments deleted.",
                              "The assignment of Weld Normal Line to element 5100 is deleted."}));
  spots = HotSpots(In(folder, "EXA.MOD"));
  // Deletion of the line sets the reference in the hot spot to 0, whereas LONGNAME0001, which
  // never had a line, holds -1. A value above 0 is what marks an assigned line.
  EXPECT_EQ(spots.at("LONGNAME0002").line, 0);
  EXPECT_TRUE(ElementsOf(In(folder, "EXA.MOD"), wl1).empty());
  EXPECT_EQ(Lines(In(folder, "EXA.MOD")).size(), 1u);
}

// USE records of hot spots and a run that lists one hot spot, as a hot-spot
// run would leave them: two records for each of the first two hot spots and
// one for the third.
void AddHotSpotResults(const std::string& model) {
  // The records are written straight into the database, past the program, so they leave no trace
  // in the journal; the replay check counts on that. HS1, HS2 and HS3 must exist in the model,
  // because hot.at throws for an unknown name.
  InModel(model, [] {
    std::map<std::string, int> hot;
    for (int iarec : All("HOT.NME")) hot[Text("HOT.NME", iarec, 12)] = iarec;
    int use = 0;
    const int useHot = FieldOf("USE.HOT", use);
    for (const char* name : {"HS1", "HS1", "HS2", "HS2", "HS3"}) {
      int iarec = JNOADR, st = 0;
      QBRECN(use, iarec, st);
      ASSERT_EQ(st, 0);
      int32_t v = hot.at(name);
      QBFI1(JPUT, use, iarec, useHot, v);
    }
    int run = 0;
    const int irs = FieldOf("RUN.IRS", run), list = FieldOf("RUN.HOT", run);
    const std::array<int32_t, 1> lengths{451}, fields{irs};
    int iarec = JNOADR, st = 0;
    // The run record is made first, because the list RUN.HOT needs its address: DEDYIF is called
    // for the new record, and DEDYIA then appends the one address to the list. The name is put in
    // as eight characters, the form in which Find looks it up.
    QBNEWV(run, 1, lengths, fields, iarec, st);
    ASSERT_EQ(st, 0);
    PutText("RUN.NAM", iarec, "      RH", 8);
    PutText("RUN.TYP", iarec, "FATIGUE", 16);
    PutText("RUN.CHK", iarec, "HOTSPOT", 8);
    std::array<int32_t, 1> spots{hot.at("HS1")};
    int n = 1;
    DEDYIF(run, list, iarec, JIARD);
    DEDYIA(JAPP, run, iarec, list, 1, n, spots);
  });
}

TEST_F(KorvelHotspotCommands, DeletingHotSpotsAndRunsRemovesOnlyWhatBelongsToThem) {
  const std::string base = Folder("base");
  KorvelResult r = Run(base, "EXA", "NEW",
                       ModelCommands() + HotSpotByNodes("HS1") + HotSpotByNodes("HS2") + HotSpotByNodes("HS3") +
                           "RUN FATIGUE-CHECK 'R1' 'One' ELEMENT-FATIGUE-CHECK YES\n"
                           "RUN FATIGUE-CHECK 'R2' 'Two' ELEMENT-FATIGUE-CHECK YES\n"
                           "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  AddHotSpotResults(In(base, "EXA.MOD"));
  const auto spots = HotSpots(In(base, "EXA.MOD"));
  const int hs3 = spots.at("HS3").address;
  // The records of R1 are counted before the deletion, since their number depends on the example.
  // Afterwards the table must hold exactly these and the one record of HS3: of the five added, two
  // go with HS1 and two with HS2, and those of R2 go with its run.
  std::size_t usesOfR1 = 0;
  InModel(In(base, "EXA.MOD"), [&] {
    const int r1 = Find("RUN.NAM", "      R1");
    for (int iarec : All("USE.RUN"))
      if (Int("USE.RUN", iarec) == r1) ++usesOfR1;
    int tab = 0;
    const int fld = FieldOf("RUN.HOT", tab);
    int n = 0;
    KVNREC(tab, Find("RUN.NAM", "      RH"), fld, n);
    EXPECT_EQ(n, 1) << "the hot-spot run lists one hot spot";
  });
  // With no records of R1 the later check that they stay would prove nothing.
  ASSERT_GT(usesOfR1, 0u);

  r = Run(base, "EXA", "OLD", "DELETE HOTSPOT ( INCLUDE HS1 HS2 )\nDELETE RUN R2\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"!!! Hotspot HS1 was checked in run: RH", "Hotspot HS1 deleted.", "Hotspot HS2 deleted.",
                              "Run R2 deleted", "Utilization of database directories:"}));
  // RH lists HS1 alone, so HS2 is deleted without the notice, although it too had USE records.
  EXPECT_EQ(r.out.find("Hotspot HS2 was checked"), std::string::npos);
  std::vector<int32_t> owners;
  std::vector<std::string> runs;
  InModel(In(base, "EXA.MOD"), [&] {
    for (int iarec : All("USE.HOT")) owners.push_back(Int("USE.HOT", iarec));
    for (int iarec : All("RUN.NAM")) runs.push_back(Text("RUN.NAM", iarec, 8));
  });
  EXPECT_EQ(std::count(owners.begin(), owners.end(), hs3), 1);
  EXPECT_EQ(std::count(owners.begin(), owners.end(), spots.at("HS1").address), 0);
  EXPECT_EQ(std::count(owners.begin(), owners.end(), spots.at("HS2").address), 0);
  EXPECT_EQ(owners.size(), usesOfR1 + 1) << "the records of run R1 stay";
  EXPECT_EQ(HotSpots(In(base, "EXA.MOD")).size(), 1u);
  EXPECT_EQ(runs, (std::vector<std::string>{"      R1", "      RH"}));

  // The journal, deletions included, replays on a new model.
  const std::string journal = JournalBody(ReadFile(In(base, "EXA.JNL")));
  EXPECT_NE(journal.find("DELETE HOTSPOT ( INCLUDE HS1 HS2 )"), std::string::npos) << journal;
  const std::string replay = Folder("replay");
  const KorvelResult rr = Run(replay, "EXA", "NEW", journal + "FILE EXIT\n");
  ASSERT_EQ(rr.code, 0) << rr.out << rr.err;
  EXPECT_EQ(Statuses(In(replay, "EXA.MOD")), (std::map<std::string, std::string>{{"HS3", "ACTIVE"}}));
  InModel(In(replay, "EXA.MOD"), [&] {
    std::vector<std::string> left;
    for (int iarec : All("RUN.NAM")) left.push_back(Text("RUN.NAM", iarec, 8));
    // RH is absent from the replayed model because it was put into the database directly and the
    // journal knows nothing of it. In the base model it stays, even after its only hot spot is
    // gone.
    EXPECT_EQ(left, (std::vector<std::string>{"      R1"}));
  });

  r = Run(base, "EXA", "OLD", "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ALL\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(InOrder(r.out, {"No Weld Normal Lines exist."}));
}

// A real hot-spot run over two hot spots, then one of them deleted: the run
// keeps the deleted hot spot's address in its list, and every print of the
// run and its results, and the next check, pass it by.
TEST_F(KorvelHotspotCommands, ARunThatCheckedADeletedHotSpotPrintsAndRunsWithoutIt) {
  const std::string base = Folder("run");
  KorvelResult r = Run(base, "EXA", "NEW",
                       ModelCommands() + HotSpotByNodes("HS1") + HotSpotByCoordinates("HS2") +
                           "RUN FATIGUE-CHECK 'H1' 'Hot' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_NE(r.out.find("Run H1 completed."), std::string::npos) << r.out;

  // Korvel runs in the model's folder, where the print file goes.
  const std::string print = "SET PRINT FILE PORTRAIT 60 200 './' 'OUT'\n";
  // The print file is set first so that the prints that follow go to OUT.LIS. HS1 is deleted
  // before the first print and H2 is run in the same session, so the prints and the new check all
  // meet a run H1 whose list still has the address of HS1.
  r = Run(base, "EXA", "OLD",
          print +
              "DELETE HOTSPOT ( INCLUDE HS1 )\nPRINT RUN\n"
              "PRINT FATIGUE-CHECK-RESULTS 'H1' FULL HOTSPOT WORST-USAGE-FACTOR "
              "HOTSPOTS-AND-INTERPOLATION-POINTS ALL\n"
              "PRINT FATIGUE-CHECK-RESULTS 'H1' SUMMARY HOTSPOT SELECTED-HOTSPOTS HOTSPOTS ALL\n"
              "PRINT RUN-OVERVIEW ALL\n"
              "RUN FATIGUE-CHECK 'H2' 'Again' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"!!! Hotspot HS1 was checked in run: H1", "Hotspot HS1 deleted.",
                              "The number of hotspots to be checked is.........: 1", "Run H2 completed."}))
      << r.out;
  const std::string printed = ReadFile(In(base, "OUT.LIS"));
  // Both result prints list the remaining hot spot alone, the overview too.
  EXPECT_TRUE(InOrder(printed, {"Hotspot name                 : HS2", "HS2      HotS", "HS2      t3/2",
                                "Number of hotspots printed           : 1", "Hotspot name                 : HS2",
                                "Number of hotspots printed           : 1", "Current selection of Hotspots",
                                "HS2           ACTIVE    Second spot"}))
      << printed;
  EXPECT_EQ(printed.find("HS1"), std::string::npos) << printed;
  // "Hotspot HS1 deleted." has 20 characters, so the search begins right behind this message: the
  // notices up to it may name HS1, nothing later may.
  EXPECT_EQ(r.out.find("HS1", r.out.find("Hotspot HS1 deleted.") + 20), std::string::npos) << r.out;
  InModel(In(base, "EXA.MOD"), [&] {
    int tab = 0;
    const int fld = FieldOf("RUN.HOT", tab);
    int n = 0;
    KVNREC(tab, Find("RUN.NAM", "      H2"), fld, n);
    // A real run lists each hot spot with its t/2 and 3t/2 points, one entry per point: 1 x 3 = 3.
    // With HS1 still counted it would be 6.
    EXPECT_EQ(n, 3) << "the new run checks the three points of HS2 only";
  });
}

// Refusals that the line-mode dialogs cannot send (the interface offers
// only listed line names and text items), made by calling the callbacks in
// this process on a model the program left.
TEST_F(KorvelHotspotCommands, RefusedInputInsideTheCallbacksStoresAndAssignsNothing) {
  const std::string folder = Folder("model");
  const KorvelResult made = Run(folder, "EXA", "NEW",
                                ModelCommands("5001 5025") + HotSpotByNodes("HS1") +
                                    "CREATE WELD-NORMAL-LINE 'By nodes' NODES 1001 1002 45 INCLUDE WL1\n"
                                    "ASSIGN WELD-NORMAL-LINE ON WL1 ELEMENT DEFAULT\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const int wl1 = Lines(In(folder, "EXA.MOD")).at("WL1").address;
  InModel(In(folder, "EXA.MOD"), [&] {
    hotspottest::Captured().clear();
    Hooks().messageSink = &hotspottest::Capture;
    XSRSET();
    int st = 0;
    // An unknown line: nothing is written into the elements.
    XSPALT("WldnSwt", "On", st);
    XSPTXT("WnlNam", "WLX", st);
    XSPALT("EleHotSpc", "Element", st);
    XSPTXT("MemNam", " DEFAULT", st);
    int status = 0;
    KVWLDA("Ass+Wld+Nrml+Acc", status);
    EXPECT_EQ(status, 1);
    int assigned = 0, other = 0;
    // DEFAULT holds the 25 elements that already have WL1. All 25 still holding it, and none
    // holding another address above 0, shows that the unknown line was refused without a write.
    for (int iarec : All("MEM.NAM")) {
      const int32_t line = Int("MEM.WNL", iarec);
      if (line == wl1) ++assigned;
      else if (line > 0) ++other;
    }
    EXPECT_EQ(assigned, 25);
    EXPECT_EQ(other, 0);
    // A description the interface cannot give as text: no record is made.
    XSPTXT("HotNam", "HSX", st);
    // The description is read as text, so an integer under this key makes the read fail. No record
    // may be left behind by then: All counts records, not names, and would show even a half-filled
    // one beside HS1.
    XSPINT("HotTxt", 5, st);
    XSPALT("Refsys", "Current superelement", st);
    KVHOTS("Cre+Hot+Include+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(All("HOT.NME").size(), 1u);
    // The sink and the dialog values belong to the process and not to the test, so both are
    // cleared at the end; otherwise later messages would still go to Capture.
    Hooks().messageSink = nullptr;
    XSRSET();
  });
  std::string said;
  for (const std::string& l : hotspottest::Captured()) said += l + "\n";
  EXPECT_TRUE(InOrder(said, {"The weld normal line WLX does not exits. Input ignored. Nothing is", "assigned.",
                             "PROCESSING INPUT DATA FOR HOTSPOT: HSX", "YCPRIU Error from Wendix  STATUS:"}));
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
