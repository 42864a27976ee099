// The model session: start-up banner, database start, NEW and OLD model
// files, print and graphics set-up, File > Exit, close-down and wind-up.
#include "session/kvsession.h"

#include "foundation/state/module_state.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "envfat/newmodel.h"
#include "frame/loadsets.h"
#include "frame/superelements.h"
#include "frame/tables.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/files.h"
#include "foundation/utility/install.h"
#include "foundation/utility/paths_text.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/rawfile.h"
#include "qb/src/accessors.h"
#include "qb/src/admin.h"
#include "qb/src/dbfile.h"
#include "qb/src/defaults.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/pagefile.h"
#include "qb/src/btree.h"
#include "qb/src/objset.h"
#include "qb/src/pagearea.h"
#include "qb/src/records.h"
#include "qb/src/dynarray.h"
#include "qb/src/settings.h"
#include "respstat/dirs.h"
#include "respstat/startup.h"
#include "respstat/tables.h"
#include "qb/src/store.h"
#include "resfile/records/toolkit.h"
#include "modeldir/records.h"
#include "session/defaults.h"
#include "session/drawing_hooks.h"
#include "session/engine_hooks.h"
#include "session/fileopen.h"
#include "session/program.h"
#include "session/tables.h"
#include "ui/callbacks.h"
#include "ui/linemode.h"
#include "ui/startup_dialog.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kMaxDirectories = 33;
constexpr const char* kCommonDirectory = "Directory 1 for Common Data";

// The six version texts at the lengths the session keeps them.
struct ProgramTexts {
  Chars<11> name;
  Chars<72> description;
  Chars<11> version, spare1;
  Chars<72> spare2;
  Chars<11> date;
};

ProgramTexts VersionTexts() {
  ProgramTexts t;
  VERSION_0(t.name, t.description, t.version, t.spare1, t.spare2, t.date);
  return t;
}

void Message(std::initializer_list<std::string_view> lines, int severity) {
  for (std::string_view line : lines) MSGPUT(line);
  MSGUSE(severity);
}

// The start-up failure report; the caller decides which units stay.
void StartupFailure(int status) {
  KvSessionState& s = KvSession();
  MSGPUT("An error occured during initialization");
  MSGPUT("S/R KVINIT, Call to $$$$$$, Status = $$$$$");
  MSGCHR(s.lastRoutine);
  MSGINT(status);
  MSGPUT("Please contact your VANTO representative");
  MSGUSE(0);
}

// Why a model file made by a first session that was stopped before its
// end-of-run save cannot be opened, and how to go on.
std::string NoCompletedSession(const std::string& modelFile) {
  return "it holds no completed session: the session that made it was stopped\n"
         "before its end, so nothing of it was saved. Make the model again with\n"
         "/STATUS=NEW (the file is replaced and kept as " +
         modelFile + ".bak).";
}

// Whether the file at PATH is there and holds no byte: a first session
// stopped before anything of its model reached the file.
bool EmptyFile(const std::string& path) {
  int err = 0;
  const int handle = platform::RawOpen(NativePath(path), platform::kRawRead, err);
  if (handle == platform::kInvalidRawHandle) return false;
  const std::int64_t size = platform::RawSize(handle, err);
  platform::RawClose(handle, err);
  return size == 0;
}

// What the database library's status of the file's open means for the
// user, for the line that names the model file.
std::string OpenProblem(int status, bool exists) {
  if (!exists) return "the file does not exist";
  switch (status) {
    case -16: return "it is not a KORVEL model file, or its header is damaged";
    case -17: return "it was written by a version of the database that is too old";
    case -18: return "it was written for another word length";
    case kIosBadRecord: return "it is damaged: it ends inside a page (it was cut short)";
    case kIosReadOnly: {
#ifdef EROFS
      const bool readOnlySystem = PageFileLastError() == EROFS;
#else
      const bool readOnlySystem = false;
#endif
      return std::string("it cannot be written: ") +
             (readOnlySystem ? "it is on a read-only file system" : "it is write-protected (permission denied)") +
             ".\nThe program writes to every model it opens: make the file writable,\n"
             "or work on a copy of it that may be written.";
    }
    case kIosFileShort: return "it is damaged: it is shorter than its header says (cut short)";
    case kIosInUse:
      return "it is in use: another session of the program has it open.\n"
             "One session at a time may work on a model: end the other session,\n"
             "or work on a copy of the model. The file is left as it is.";
    default: break;
  }
  if (status > 0) {
    return "it cannot be opened for reading and writing (status " + std::to_string(status) +
           ").\nThe program writes to every model it opens: check that the file\nand its folder may be written to.";
  }
  return "it is damaged or cannot be opened (see the messages above)";
}

// What the system said of a failed write to the model file or its
// journal (ERR an errno value, 0 when unknown), for the save's message.
std::string WriteProblem(int err) { return platform::WriteProblemText(err, "a write to it failed"); }

void FileFailure(std::string_view action, std::string_view problem) {
  MSGPUT("The model file " + KvSession().modelFile + " cannot be " + std::string(action) + ":");
  // One message line per line of the problem.
  for (std::size_t from = 0; from <= problem.size();) {
    const std::size_t end = std::min(problem.find('\n', from), problem.size());
    MSGPUT(problem.substr(from, end - from));
    from = end + 1;
  }
  MSGUSE(0);
}

// A fatal stop of the database library while the model file is being opened
// ends the process from inside the library; the user still learns which
// file it was.
void NameFileAtExit() {
  const KvSessionState& s = KvSession();
  if (!s.opening) return;
  const std::string line = s.run.newModel
                               ? "\n The model file " + s.modelFile + " could not be created.\n"
                               : "\n The model file " + s.modelFile + " could not be opened: it is damaged.\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

void KvDefineDirectoryTables(int unit, int dir, std::span<const KvTableDefinition> tables, std::string& lastRoutine,
                             int& ierr) {
  ierr = 0;
  const auto step = [&](const char* routine, auto&& call) {
    if (ierr != 0) return;
    lastRoutine = routine;
    call();
  };
  step("DEDIDT", [&] { DEDIDT(ierr); });
  step("DEDYDT", [&] { DEDYDT(ierr); });
  for (const KvTableDefinition& t : tables) step(t.routine, [&] { t.define(ierr); });
  step("QBDIRU", [&] { QBDIRU(unit, dir, 0, 0, ierr); });
  step("DEDCID", [&] { DEDCID(ierr); });
}

namespace {

// Closes down after a failed start: the print unit and the plot unit are
// not closed when zeroed.
int FailStart(int status, bool zeroPrint) {
  KvSessionState& s = KvSession();
  StartupFailure(status);
  if (zeroPrint) s.printUnit = 0;
  s.plotUnit = 0;
  KVCLOS();
  return -1;
}

// A new model file: the banner, the common directory and its tables, the
// administration record and the installation defaults.
int NewModel(const Chars<32>& prefix, const Chars<32>& model, const ProgramTexts& t) {
  KvSessionState& s = KvSession();
  Message({" ", "============================================", "|                                          |",
           "| ............. Please wait .............. |"},
          0);
  Message({"| Initializing the KORVEL model file       |", "|                                          |",
           "============================================", " "},
          0);
  Chars<80> text(kCommonDirectory);
  int mxtab = 96, mxfld = 288, msdir = 268435456, ierr = 0;
  s.lastRoutine = "QBDIRO";
  QBDIRO(s.dbUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return ierr;
  s.modelOpen = true;
  static constexpr KvTableDefinition kCommonTables[] = {{"HBDADM", HBDADM}, {"HBDCTB", HBDCTB}, {"KVINTB", KVINTB}};
  KvDefineDirectoryTables(s.dbUnit, 1, kCommonTables, s.lastRoutine, ierr);
  if (ierr != 0) return FailStart(ierr, true);
  Chars<11> apn = t.name, apv = t.version;
  Chars<72> ttl("NONE");
  int32_t dbv = 1;
  s.lastRoutine = "HBCADM";
  HBCADM("INIT", apn, apv, dbv, ttl, ierr);
  if (ierr != 0) return FailStart(ierr, true);
  s.adminEntered = true;
  Message({"Initialization completed correctly", " ", "NEW journal file created", " "}, 0);
  int32_t put = 0, flagStatus = 0;
  XSPTVC("SetAppFlag", "VkbOpen ", 1, put, flagStatus, 8);
  int dir = 1;
  HBSDIR("INSTALL", dir);
  Message({"Please proceed as follows: ", "--------------------------", " "}, 0);
  Message({"Step 1 :........ Read a Results Interface File", "                 First use : FILE OPEN",
           "                 and then  : FILE TRANSFER", " "},
          0);
  Message({"Step 2 :........ Proceed with your task", " "}, 0);
  // The installation defaults, the program's own settings and the
  // response-statistics module's settings are defined as one batch of the
  // new store's values: the value tables' indexes are sorted once after
  // them all instead of at each value the later ones add. The module's
  // common data set holds the data every body shares.
  HbDefineMany([&] {
    s.lastRoutine = "HBINCD";
    HBINCD(prefix, model, t.name, t.version, t.date, s.screenUnit, s.dbUnit, ierr);
    if (ierr != 0) return;
    s.lastRoutine = "KVINCO";
    KVINCO(ierr);
    if (ierr != 0) return;
    for (const settings::IntSetting& key :
         {settings::kVldSetCmpnam, settings::kVldSetDisplay, settings::kVldSetDrawing, settings::kVldSetGraph,
          settings::kVldSetGraLin, settings::kVldSetGraX, settings::kVldSetGraY, settings::kVldSetGraZ,
          settings::kVldSetPlot, settings::kVldSetPrint, settings::kVldSetTitle}) {
      key.set(-1);
    }
    s.lastRoutine = "RSINIT";
    RSINIT(14, ierr);
  });
  if (ierr != 0) return FailStart(ierr, true);
  int32_t multiple = 0;
  settings::kMultipleBody.get(multiple);
  Chars<16> body("COMMON");
  settings::kBodyName.get(body);
  s.lastRoutine = "LSTSUP";
  {
    const ScopedDirectory common(1);
    LSTSUP(body.view(), 0, 0, kCommonDirectory, 0, 1, t.date.view(), 0, ierr);
  }
  if (ierr != 0) return FailStart(ierr, true);
  return 0;
}

// An old model file: its common directory and dictionaries opened, the
// administration record entered, and the superelement and load set it
// last used taken up.
int OldModel(const ProgramTexts& t) {
  KvSessionState& s = KvSession();
  Message({" ", "Accsessing an OLD database..... Please wait", " ", "OLD journal file opened", " "}, 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  // A file without its common directory was made by a first session that
  // was stopped before its end-of-run save: nothing of that session is in it.
  int dbdir = 0, w2 = 0, w3 = 0;
  QBIDTE(1, s.dbUnit, 1, text.span(), dbdir, w2, w3, ierr);
  if (ierr == 0 && dbdir < 1) {
    FileFailure("opened", NoCompletedSession(s.modelFile));
    s.printUnit = 0;
    s.plotUnit = 0;
    KVCLOS();
    return -1;
  }
  ierr = 0;
  s.lastRoutine = "QBDIRO";
  QBDIRO(s.dbUnit, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) {
    // A write the open makes (its journal, the file's header) that the
    // system refused, a full disc for one, is no damage of the file.
    std::string failed;
    int err = PageFileLastError();
    if (err == 0) err = platform::RawLastFailedWrite(failed);
    if (err != 0) {
      FileFailure("opened", "a write of the open failed: " + WriteProblem(err) +
                                ".\nThe file is left as it was: free space on the disc, and open it again.");
      s.printUnit = 0;
      s.plotUnit = 0;
      KVCLOS();
      return -1;
    }
    FileFailure("opened", "its common data cannot be read: the file is damaged or was not written completely");
    return FailStart(ierr, true);
  }
  s.modelOpen = true;
  s.lastRoutine = "DEDIDT";
  DEDIDT(ierr);
  if (ierr == 0) {
    s.lastRoutine = "DEDYDT";
    DEDYDT(ierr);
  }
  if (ierr != 0) return FailStart(ierr, true);
  Chars<11> apn = t.name, apv = t.version;
  Chars<72> ttl("NONE");
  int32_t dbv = 1;
  int admin = 0;
  HBCADM("ENTER", apn, apv, dbv, ttl, admin);
  s.adminEntered = admin == 0;
  int dir = 1;
  HBSDIR("INSTALL", dir);
  // A model without wave data can still be looked at; KVDIRM warns.
  int waves = 0;
  KVDIRM(waves);
  Chars<16> superelement;
  settings::kSuperelement.get(superelement);
  s.superelement = superelement.str();
  if (superelement == "$NONE") {
    Message({"This database contains no superelements", "Please use the commands: FILE OPEN and FILE TRANSFER", " "},
            0);
    s.loadset.assign(16, ' ');
    // A results file can be opened and transferred, as in a new model.
    int32_t put = 0, flagStatus = 0;
    XSPTVC("SetAppFlag", "VkbOpen ", 1, put, flagStatus, 8);
    // The response statistics' bodies: their data sets open again and the
    // last one current; a model holding a current body offers the model's
    // menus again (Assign among them), as after its FILE READ.
    RsReopenDataSets(s.dbUnit);
    if (settings::kBodyName.exists()) {
      Chars<16> body("COMMON");
      settings::kBodyName.get(body.span());
      if (!body.trimmed().empty() && body.trimmed() != "COMMON") {
        int32_t model = 0, modelStatus = 0;
        XSPTVC("SetAppFlag", "Model   ", 1, model, modelStatus, 8);
      }
    }
    return 0;
  }
  // The transferred superelement: its load set's results file selected
  // again, its directory opened and made current, its named sets attached.
  Chars<16> loadset;
  settings::kLoadset.get(loadset);
  int selected = 0;
  KvReconnectResults(loadset.span(), selected);
  if (selected != 0) return selected;
  s.loadset = loadset.str();
  int dds = 0;
  s.lastRoutine = "SUPDIR";
  SUPDIR("GET", superelement.view(), dds, ierr);
  if (ierr != 0) return FailStart(ierr, true);
  MSGPUT("Current Superelement is..... $$$$$$$$$$$$$$$$");
  MSGPUT("Current Loadset is ......... $$$$$$$$$$$$$$$$");
  MSGPUT(" ");
  MSGCHR(superelement.view());
  MSGCHR(loadset.view());
  MSGUSE(0);
  s.lastRoutine = "QBDIRO";
  QBDIRO(s.dbUnit, dds, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return FailStart(ierr, true);
  DMINIT("RESTART");
  D1BINI("RESTART");
  int32_t put = 0, flagStatus = 0;
  XSPTVC("SetAppFlag", "Model   ", 1, put, flagStatus, 8);
  s.superelementDir = dds;
  // The response statistics' bodies read beside the superelement: their
  // data sets open again and the last one current; the fatigue module
  // selects the superelement's directory itself.
  RsReopenDataSets(s.dbUnit);
  int current = 0, sel = 0;
  RSCURD(current);
  if (current == 1) RSSELD(dds, sel);
  // The fatigue-result directories and the last run are restored with the
  // fatigue engine, which keeps them.
  return 0;
}

// Opens the print file and the print devices, then the graphics device.
int PrintAndGraphics(const ProgramTexts& t) {
  KvSessionState& s = KvSession();
  INIOPT();
  int32_t printUnit = 0, dumpUnit = 0;
  settings::kFilPrtUnit.get(printUnit);
  settings::kFilDmpUnit.get(dumpUnit);
  s.printUnit = printUnit;
  Chars<11> system;
  settings::kSystemName.get(system);
  int status = 0, device = 0;
  PTINIT(dumpUnit, status);
  if (status == 0) {
    PTPROG(system, t.name, t.description, t.version, t.spare1, t.spare2, t.date, 0, {}, status);
  }
  if (status == 0) PTDDEV("FILE", s.printUnit, 0, device, status);
  if (status == 0) PTDDEV("SCREEN", s.screenUnit, 1, device, status);
  if (status == 0) PTDDEV("CSVFILE", s.printUnit, 2, device, status);
  if (status == 0) PTSDEV("SCREEN", device, status);
  if (status != 0) return FailStart(status, false);
  settings::kPrintDestin.set(1);

  s.lastRoutine = "GRDVCE";
  constexpr int kMaxDevices = 15, kNameLength = 20;
  std::array<char, kMaxDevices * kNameLength> names{};
  names.fill(' ');
  std::array<int32_t, kMaxDevices> codes{};
  int count = 0;
  int32_t display = 0;
  if (s.run.newModel && s.graphicsDevice.starts_with("X")) {
    PLTDEV("DISPLAY-LIST", names, codes, kMaxDevices, count, status);
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
      if (names[static_cast<std::size_t>(i * kNameLength)] == 'X') {
        chosen = i;
        break;
      }
    }
    display = count > 0 ? codes[static_cast<std::size_t>(chosen)] : 0;
    settings::kDispDevice.set(display);
  } else {
    settings::kDispDevice.get(display);
  }
  codes[0] = display;
  PLTDEV("DISPLAY-DEFAULT", names, codes, kMaxDevices, count, status);
  if (status != 0) return FailStart(status, false);
  s.graphicsDevice = std::string(PaddedTrim(std::string_view(names.data(), 15)));
  MSGPUT("Current Graphics Device : $$$$$$$$$$$$$$$");
  // Line mode shows nothing on a screen: it names no display device
  // (the stored choice stays for window mode).
  MSGCHR(WxWindowMode() ? std::string_view(names.data(), 15) : std::string_view("NONE (LINEMODE)"));
  MSGPUT(" ");
  MSGUSE(0);
  // The drawing module starts on the plot unit; without it there is no
  // plot file to close.
  if (KvDrawing().start == nullptr || KvDrawing().start(t.name, t.version, s.plotUnit) != 0) s.plotUnit = 0;
  return 0;
}

// The results-file library keeps its scratch files in the scratch folder:
// one that cannot take them is named, with what to do, before anything of
// the model is touched. False after the message.
bool ScratchFolderUsable() {
  const std::string problem = platform::ScratchFolderProblem();
  if (problem.empty()) return true;
  MSGPUT("The scratch folder cannot be used: TMPDIR names " + platform::ScratchFolderSetting().value_or("") + ",");
  MSGPUT("and " + problem + ".");
  MSGPUT("Set TMPDIR to a folder that may be written to (or unset it), and start again.");
  MSGPUT("No file of the model was opened or changed.");
  MSGUSE(2);
  return false;
}

// A NEW model: the journal of the earlier sessions of the name goes beside
// the old model's copy (NAME.JNL.bak), and this session's journal starts
// afresh. Returns the journal's name when it was kept, empty otherwise.
std::string KeepOldJournal(const Chars<32>& prefix, const Chars<32>& model) {
  Chars<72> journal;
  CONCA3(prefix, model, WxJnlExtension(), journal);
  const std::string path = journal.str();
  if (!FileExists(path)) return {};
  int renamed = 0;
  RENFIL(path, path + ".bak", renamed);
  if (renamed == 0) return path;
  MSGPUT("The journal file " + path + " of the earlier sessions cannot be kept as");
  MSGPUT(path + ".bak (the rename failed): this session's journal replaces it.");
  MSGUSE(2);
  return {};
}

// Says where the old model (REPLACING) and the old journal (OLDJOURNAL, when
// kept) of a NEW model went.
void SayWhatIsKept(bool replacing, const std::string& oldJournal) {
  const std::string& modelFile = KvSession().modelFile;
  if (replacing) {
    MSGPUT("The model file " + modelFile + " existed already: the old model is kept as");
    MSGPUT(modelFile + ".bak (an older .bak is replaced), and a new model is made.");
    if (!oldJournal.empty()) MSGPUT("The journal of its sessions is kept as " + oldJournal + ".bak.");
    MSGUSE(0);
  } else if (!oldJournal.empty()) {
    MSGPUT("The journal file " + oldJournal + " existed already: it is kept as");
    MSGPUT(oldJournal + ".bak (an older .bak is replaced), and a new journal is made.");
    MSGUSE(0);
  }
}

void Accept(int& STATUS) {
  KvSessionState& s = KvSession();
  const ProgramTexts t = VersionTexts();
  if (!ScratchFolderUsable()) {
    s.printUnit = 0;
    s.plotUnit = 0;
    STATUS = -1;
    return;
  }
  Chars<6> routine;
  platform::RawForgetFailedWrite();
  KVDBIN(s.screenUnit, s.dbUnit, s.plotUnit, s.rsUnit, routine, STATUS);
  s.lastRoutine = routine.str();
  if (STATUS != 0) {
    STATUS = FailStart(STATUS, true);
    return;
  }
  KvRunArea& run = s.run;
  run.dumpUnit1 = 31;
  run.dumpUnit2 = 89;
  run.vtfUnit1 = 35;
  run.vtfUnit2 = 36;
  run.longTermUnit = 37;
  run.programName = t.name.str();
  run.description = t.description.str();
  run.version = t.version.str();
  run.date = t.date.str();

  Chars<32> prefix, model;
  Chars<3> status;
  Chars<15> device;
  int st = 0;
  s.lastRoutine = "XSGTXT";
  XSGTXT("Prefix", prefix, st);
  if (st < 0) {
    STATUS = FailStart(st, true);
    return;
  }
  // The start-up dialog names its model-name item "ModelPrefix".
  const std::array<std::pair<const char*, std::span<char>>, 3> items{
      {{"ModelPrefix", model.span()}, {"Status", status.span()}, {"Device", device.span()}}};
  for (const auto& [ident, text] : items) {
    s.lastRoutine = std::string_view(ident) == "Status" ? "XSGALT" : "XSGTXT";
    if (std::string_view(ident) == "Status") {
      XSGALT(ident, text, st);
    } else {
      XSGTXT(ident, text, st);
    }
    if (st != 0) {
      STATUS = FailStart(st, true);
      return;
    }
  }
  run.newModel = status.view() == "New";
  s.graphicsDevice = device.str();
  Chars<72> file;
  CONCA3(prefix, model, ".MOD", file);
  s.modelFile = file.str();

  int mxdir = kMaxDirectories, ierr = 0;
  s.lastRoutine = "QBDBFO";
  static const bool registered = std::atexit(NameFileAtExit) == 0;
  (void)registered;
  s.opening = true;
  // A NEW model over an existing file keeps the old file as one backup.
  const bool replacing = run.newModel && FileExists(s.modelFile);
  QBDBFO(s.dbUnit, run.newModel ? JNEW : JOLD, s.modelFile, mxdir, ierr);
  if (ierr != 0 && ierr != -19) {
    s.opening = false;
    const bool exists = run.newModel || FileExists(s.modelFile);
    FileFailure(run.newModel ? "created" : "opened", !run.newModel && exists && EmptyFile(s.modelFile)
                                                         ? NoCompletedSession(s.modelFile)
                                                         : OpenProblem(ierr, exists));
    STATUS = FailStart(ierr, true);
    return;
  }
  // The whole session is one commit of the model file, made by the
  // end-of-run save: a session stopped part-way or a save that fails leaves
  // the model as it was before the session.
  QbHoldCommits(s.dbUnit, true);
  SayWhatIsKept(replacing, run.newModel ? KeepOldJournal(prefix, model) : std::string());
  STATUS = run.newModel ? NewModel(prefix, model, t) : OldModel(t);
  s.opening = false;
  if (STATUS != 0 && !run.newModel && !s.modelOpen) {
    // No directory of the file could be opened: the database wrote nothing
    // to it (the open is counted with the first write).
    if (UnitIsOpen(s.dbUnit)) QBIFCL(s.dbUnit, kKvPageLength, 0, "keep", ierr);
  }
  if (STATUS != 0) return;
  // The start is accepted: the model is open and this session's own. The
  // message log is taken up under its name now.
  if (const std::string log = KeepMessageLog(); !log.empty() && log != "KORVEL.MLG") {
    MSGPUT("The message log KORVEL.MLG is held by another session running in this folder:");
    MSGPUT("this session writes its log to " + log + ".");
    MSGUSE(0);
  }
  STATUS = PrintAndGraphics(t);
  // The fatigue engine takes up the model: its result directories and the
  // run areas of the last run of an old model.
  if (STATUS == 0 && KvEngine().modelStarted != nullptr) {
    int dir = 0;
    if (!run.newModel && s.superelement != "$NONE") dir = s.superelementDir;
    KvEngine().modelStarted(!run.newModel, dir);
    if (s.modelDamaged) {
      // Nothing is saved over a damaged model: it stays as it is.
      // A directory that could not be made because a write failed (a full
      // disc, a file-size limit) is no damage of the file: say what the
      // system said.
      if (const int err = PageFileLastError(); err != 0) {
        FileFailure("opened",
                    "a directory of it cannot be made:\n" + WriteProblem(err) + ".\nThe file is left as it was.");
      } else {
        FileFailure("opened", "it is damaged: a directory of it cannot be read (see the messages above).");
      }
      QbRollBackFiles();
      // Also when the database let the file go already: its journal goes
      // back now, and nothing is left beside the file.
      PageFileRecover(s.dbUnit, s.modelFile);
      s.modelOpen = false;
      STATUS = -1;
      WxExit(1);
    }
  }
}

}  // namespace

KvSessionState& KvSession() { return ModuleState<KvSessionState, Lifetime::Model, ResetLayer::Session>::Get(); }

void ResetKvSessionState() { ModuleState<KvSessionState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVDBIN(int& screenUnit, int& dbUnit, int& plotUnit, int& rsUnit, std::span<char> routine, int& STATUS) {
  KvSessionState& s = KvSession();
  dbUnit = 9;
  screenUnit = 6;
  plotUnit = 18;
  s.run.pageLength = kKvPageLength;
  s.run.pageArea = kKvPageArea;
  PadInto(routine, "QBINIT");
  QBINIT(kMaxDirectories, 4, 4, 8, 5, 6, 6, kKvPageArea);
  Chars<80> installation, host, system;
  int32_t hostNumber = 0;
  bool upper = false;
  GETINS(installation, host, system, hostNumber, upper);
  rsUnit = 14;
  // The results-file toolkit starts the storage engine: 10 CD-arrays (made
  // 30), one MD-file on unit 12. It takes two CD-file units, the master
  // file's (10) and the CD-file's (11: the two scratch files need names of
  // their own). Its print
  // unit is the program's output unit (6 unless the run moved it), which it
  // sets again.
  PadInto(routine, "VKTTOL");
  int input = 0, output = 6;
  IOUNIT(2, input, output);
  const std::array<int, 2> cdUnits = {10, 11};
  const std::array<int, 1> mdUnits = {12};
  STATUS = hostNumber;
  VKTTOL(output, -1, 10, cdUnits, 1, mdUnits, STATUS);
}

void KVINTB(int& STATUS) {
  DESSUP(STATUS);
  YXDRIF(STATUS);
  YXDLST(STATUS);
  // The response-statistics module's tables of the common data set.
  DESTAB(STATUS);
  YXDLCS(STATUS);
  ZuDefineModelTables(STATUS);
  KVTENV(STATUS);
}

void KVDIRM(int& STATUS) {
  STATUS = 0;
  int unit = 0, saved = 0, ierr = 0;
  QBCURD(unit, saved);
  if (unit != 0) QBDIRC(unit, 1, ierr);
  // Wave data are the wave directions of a transferred stochastic model or
  // the deterministic waves of a deterministic or time-history model.
  bool found = false;
  for (const char* field : {"FWD.DIR", "DWD.DIR"}) {
    int idtab = 0, idfld = 0, kind = 0, err = 0;
    QBGTID(field, idtab, idfld, kind, err);
    if (err != 0 || idtab < 1) continue;
    int iarec = JNOADR;
    QBADAD(idtab, JALLNX, iarec);
    if (iarec != JNOADR) found = true;
  }
  if (!found || ierr != 0) STATUS = 1;
  if (unit != 0) {
    QBDIRC(unit, saved, ierr);
    if (ierr != 0) STATUS = 1;
  }
  if (STATUS != 0) {
    MSGPUT("Reading OLD file. No Wave Data found.");
    MSGADD(1, "You may NOT perform a fatigue analysis");
    MSGUSE(1);
  }
}

namespace {
// Opening a model: one still open is closed as at the end of a session, and
// every module that holds a model's state starts afresh, so that nothing of
// a model opened before in this run is left.
void StartModelAfresh() {
  if (KvSession().modelOpen) KVCLOS();
  ResetModelState();
}
}  // namespace

void KVINIT(std::string_view ACTION, int& STATUS) {
  if (ActionIs(ACTION, "Initiate+Acc")) StartModelAfresh();
  KvSessionState& s = KvSession();
  STATUS = 0;
  s.lastRoutine.clear();
  s.run.newModel = true;
  s.run.tenthSwitch = true;
  if (ActionIs(ACTION, "Initiate+Upd")) {
    const ProgramTexts t = VersionTexts();
    bool done = false;
    PRGBEG(t.name, t.description, t.version, t.spare1, t.spare2, t.date, "SHORT", done);
  } else if (ActionIs(ACTION, "Initiate+Acc")) {
    Accept(STATUS);
  } else {
    MSGPUT("Illegal action text in S/R KVINIT:");
    MSGPUT("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
    MSGCHR(ACTION);
    MSGUSE(0);
    STATUS = 1;
  }
}

void KVEXIT(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  if (ACTION.find("Exit+Acc") == std::string_view::npos) return;
  // The fatigue engine saves the run areas into the current run.
  if (KvEngine().normalExit != nullptr) KvEngine().normalExit();
  // A plot file that could not be written ends the run in error too.
  const bool plotsWritten = KvDrawing().exit == nullptr || KvDrawing().exit() == 0;
  KVCLOS();
  if (KvSession().saveFailed || !plotsWritten) {
    // The model was not saved: the run ends in error, not as a normal exit.
    STATUS = 1;
    WxExit(1);
  }
  Message({" ", "Your KORVEL session is terminated", " "}, 0);
}

void KVCLOS() {
  KvSessionState& s = KvSession();
  int ios = 0;
  if (s.printUnit > 0) CLSFIL(s.printUnit, ios);
  if (s.run.vtfUnit1 > 0) CLSUNI(s.run.vtfUnit1, ios);
  // The session's administration record is marked closed.
  if (s.modelOpen && s.adminEntered) {
    int ierr = 0;
    QBDIRC(s.dbUnit, 1, ierr);
    if (ierr == 0) {
      Chars<11> apn, apv;
      Chars<72> ttl;
      int32_t dbv = 0;
      HBCADM("EXIT", apn, apv, dbv, ttl, ierr);
    }
    s.adminEntered = false;
  }
  int ierr = 0;
  QBDBFS(0, 0, ierr);
  if (ierr != 0 && s.modelOpen) {
    s.saveFailed = true;
    MSGPUT("The model file " + s.modelFile + " cannot be saved:");
    MSGPUT(WriteProblem(PageFileLastError()) + ".");
    // What the save wrote before it failed goes back at once: the file on
    // disc is the model as it was, without waiting for its next open.
    PageFileRecover(s.dbUnit, s.modelFile);
    MSGPUT("It opens as it was before this session; the changes of this session are lost.");
    MSGUSE(3);
  }
  s.modelOpen = false;
  KvRemoveResultsScratch();
}

void KvWindup() {
  int in = 0, out = 0;
  IOUNIT(2, in, out);
  UnitWriteLine(out, " ***** WINDUP ROUTINE FOR KORVEL CALLED");
  bool guard = false;
  WUPGET(guard);
  if (guard) {
    UnitWriteLine(out, " ***** ERROR WHEN SAVING MODEL FILE");
    UnitWriteLine(out, "       PROGRAM TERMINATED BY \"KORVEL:WINDUP\"");
    WALK();
    PRGEXI(1);
  }
  WUPSET();
  KvSessionState& s = KvSession();
  if (s.modelOpen) {
    int ierr = 0;
    QBDBFS(0, 0, ierr);
    s.modelOpen = false;
    UnitWriteLine(out, ierr == 0 ? " KORVEL FILES SAVED BY \"KORVEL:WINDUP\"" : " ***** ERROR WHEN SAVING MODEL FILE");
  }
  // A plot file is complete only once the drawing module has closed it.
  if (KvDrawing().exit != nullptr) KvDrawing().exit();
  KvRemoveResultsScratch();
  PRGEND("KORVEL");
}

void KvInstallWindup() { Hooks().windup = KvWindup; }

}  // namespace korvel
