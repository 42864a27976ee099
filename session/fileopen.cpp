// File > Open and File > Transfer: one results interface file connected to
// the model, its superelements listed, one superelement's model and load
// cases transferred into a directory of its own; and the report of a failed
// interface-file or dialog read.
#include "session/fileopen.h"
#include "qb/src/settings.h"
#include "session/engine_hooks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/paths_text.h"
#include "foundation/utility/units.h"
#include "frame/fields.h"
#include "frame/loadsets.h"
#include "frame/superelements.h"
#include "frame/tables.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"
#include "resfile/records/writer.h"
#include "respstat/dirs.h"
#include "modeldir/records.h"
#include "session/kvsession.h"
#include "session/tables.h"
#include "session/transfer_loads.h"
#include "session/transfer_model.h"
#include "platform/files.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

constexpr int kMaxSuperelements = 1000;
constexpr int kRouteLength = 72;

KvFileOpenState& State() { return ModuleState<KvFileOpenState, Lifetime::Model, ResetLayer::Session>::Get(); }

void Message(std::initializer_list<std::string_view> lines, int severity) {
  for (std::string_view line : lines) MSGPUT(line);
  MSGUSE(severity);
}

// A failed dialog, record-layer or database call: the report names the
// routine recorded last and its status.
void ReadFailure(int status) {
  MSGPUT("An error occured during the reading of Results File");
  MSGPUT("Routine KVRESF, Call to $$$$$$, Status = $$$$$");
  MSGPUT("Please contact your local VANTO representative");
  MSGCHR(State().lastRoutine);
  MSGINT(status);
  MSGUSE(0);
}

constexpr auto& Flag = xsput::PutTextField<8>;

int RifCount() {
  const YxField idx = YxResolve("RIF.IDX");
  if (!idx.ok) return 0;
  int n = 0;
  QBNREC(idx.tab, n);
  return n;
}

void OneFileOnly(bool point) {
  MSGPUT("Only");
  MSGADI(1, 1);
  MSGADD(1, "Results File may be connected to the");
  MSGPUT("database. The FILE OPEN command you");
  MSGPUT(point ? "have just issued is ignored." : "have just issued is ignored");
  MSGUSE(3);
}

void NoFileOpen() { Message({"No interface file is open.", "Use command File Open to identify file."}, 3); }

// Reads a text item; false (reported) when the read fails.
bool ReadText(std::string_view item, std::span<char> text, std::string_view routine = "XSGTXT") {
  int status = 0;
  State().lastRoutine = std::string(routine);
  if (routine == "XSGALT") {
    XSGALT(item, text, status);
  } else {
    XSGTXT(item, text, status);
  }
  if (status != 0) {
    ReadFailure(status);
    return false;
  }
  return true;
}

// A RIF record's results-file index, prefix and name (trimmed).
struct RifEntry {
  int32_t index = 0;
  std::string prefix, name;
};

// The next (JALLNX) or previous (JALLPV) RIF record from IAREC (JNOADR:
// the first or the last); false when there is none, or no RIF table.
bool NextRif(int direction, int& iarec, RifEntry& entry) {
  const YxField idx = YxResolve("RIF.IDX"), prf = YxResolve("RIF.PRF"), nam = YxResolve("RIF.NAM");
  if (!idx.ok || !prf.ok || !nam.ok) return false;
  QBADAD(idx.tab, direction, iarec);
  if (iarec == JNOADR) return false;
  Chars<80> prefix, name;
  int len = 0;
  QBFI1(JGET, idx.tab, iarec, idx.fld, entry.index);
  QBFC1(JGET, prf.tab, iarec, prf.fld, prefix, len);
  QBFC1(JGET, nam.tab, iarec, nam.fld, name, len);
  entry.prefix = std::string(prefix.trimmed());
  entry.name = std::string(name.trimmed());
  return true;
}

// The RIF record of PREFIX and NAME, walking backwards from the last.
int FindRif(std::string_view prefix, std::string_view name, int& index) {
  int iarec = JNOADR;
  RifEntry entry;
  while (NextRif(JALLPV, iarec, entry)) {
    if (entry.prefix == PaddedTrim(prefix) && entry.name == PaddedTrim(name)) {
      index = entry.index;
      return iarec;
    }
  }
  return JNOADR;
}

// A formatted (.VKT) or unformatted (.VKU) file brought into a scratch
// direct-access file on MD-file INDEX, which then becomes the input:
// "RESULTS"; "EMPTY" when the file holds no record; "DAMAGED" (reported)
// when it cannot be read or converted. The sequential unit is closed either
// way.
std::string ConvertSequential(int index, const std::string& path, bool formatted) {
  const int32_t unit = UnitFindFree();
  if (unit <= 0) return "EMPTY";
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
  spec.readOnly = true;
  if (UnitOpen(unit, path, spec) != 0) {
    MSGPUT("The results file cannot be opened:");
    MSGADD(1, path);
    MSGUSE(3);
    return "DAMAGED";
  }
  Chars<20> status("NEW");
  OPEN73(index, "", path, ".SCR", status);
  bool ok = PaddedTrim(status.view()) != "ERROR";
  bool damaged = false;
  // The scratch file serves this session only: it is removed at the
  // close, and a reopened model converts its file again.
  if (ok) State().scratchFiles.push_back(path + ".SCR");
  if (ok) {
    ResultsConversion conversion;
    conversion.inputUnit = unit;
    conversion.formatted = formatted;
    conversion.scratchFile = index;
    const ConversionOutcome outcome = ConvertResultsFile(conversion);
    ok = outcome.status >= 0 && outcome.records > 0;
    if (outcome.status < 0) {
      damaged = true;
      MSGPUT("The results file is damaged and cannot be converted:");
      MSGADD(1, path);
      MSGPUT(outcome.message.empty() ? std::string(" ") : outcome.message);
      MSGUSE(3);
    }
  }
  UnitClose(unit);
  return ok ? "RESULTS" : damaged ? "DAMAGED" : "EMPTY";
}

// A direct-access results file just opened as the input: its first
// superelement selected, so that a file that is empty, cut short or not a
// results file at all is refused at the open with what is wrong, not
// accepted and then failed by the transfer. True when it can be used.
bool DirectResultsUsable(const std::string& path) {
  int32_t top = 0, ierr = 0;
  CSEL73(top, ierr);
  if (ierr == 0) return true;
  Chars<60> text;
  GERR73(ierr, text.span());
  MSGPUT("The results file cannot be used: it is damaged or holds no results.");
  MSGADD(1, path);
  MSGPUT(std::string(text.trimmed()));
  MSGUSE(3);
  return false;
}

// Opens the file of the dialog's prefix, name and extension as the
// record layer's input: the open-status text as OPEN73 leaves it.
std::string OpenResults(int index, const std::string& prefix, const std::string& name, const std::string& ext) {
  State().scratchConverted = false;
  if (ext == ".VKT" || ext == ".VKU") {
    std::string path = std::string(PaddedTrim(prefix)) + std::string(PaddedTrim(name)) + ext;
    if (!platform::PathExists(path)) return "ERROR";
    State().scratchConverted = true;
    return ConvertSequential(index, path, ext == ".VKT");
  }
  const std::string path = std::string(PaddedTrim(prefix)) + std::string(PaddedTrim(name)) + ext;
  if (!platform::PathExists(path)) return "ERROR";
  Chars<20> status("READ");
  OPEN73(index, prefix, name, ext, status);
  const std::string opened(PaddedTrim(status.view()));
  if (opened == "ERROR") {
    Message({"The results file cannot be opened as a direct-access results file:", path}, 3);
    return "DAMAGED";
  }
  if (opened == "RESULTS" && !DirectResultsUsable(path)) return "DAMAGED";
  return opened;
}

// The Open dialog shows the prefix and name of the results file last
// named; with a file already connected, the dialog is refused.
void Prefill(int& STATUS) {
  Chars<72> prefix, name;
  settings::kFilRifPrfx.get(prefix);
  settings::kFilRifName.get(name);
  int status = 0;
  State().lastRoutine = "XSPTXT";
  XSPTXT("Prefix", prefix.view(), status);
  if (status == 0) XSPTXT("Name", name.view(), status);
  if (status != 0) {
    ReadFailure(status);
    STATUS = 1;
    return;
  }
  if (RifCount() >= 1) {
    OneFileOnly(false);
    STATUS = 1;
  }
}

// Reads the dialog, keeps the file's prefix, name and extension in the
// store, and connects the results file: a file already open is kept, a
// second file, a missing, damaged or empty file, or one without results is
// refused. True when the file is connected (newly or already).
bool Open(int& STATUS) {
  KvFileOpenState& s = State();
  Chars<72> prefix, name, format;
  if (!ReadText("Prefix", prefix) || !ReadText("Name", name) || !ReadText("Format", format, "XSGALT")) {
    STATUS = 1;
    return false;
  }
  const std::string_view f = format.trimmed();
  std::string ext(f);
  if (f.starts_with("VKB")) {
    ext = ".VKB";
  } else if (f.starts_with("VKU")) {
    ext = ".VKU";
  } else if (f.starts_with("VKT")) {
    ext = ".VKT";
  }
  s.prefix = std::string(prefix.view());
  s.name = std::string(name.view());
  s.extension = ext;
  settings::kFilRifPrfx.set(s.prefix);
  settings::kFilRifName.set(s.name);
  settings::kFilRifExt.set(s.extension);

  int index = 0;
  if (FindRif(s.prefix, s.name, index) != JNOADR) {
    s.resultsIndex = index;
    MSGPUT("The file");
    MSGADD(1, prefix.trimmed());
    MSGADD(1, name.trimmed());
    MSGADD(1, "is already open.");
    MSGUSE(0);
    return true;
  }
  if (RifCount() >= 1) {
    OneFileOnly(true);
    STATUS = 1;
    return false;
  }
  index = RifCount() + 1;
  const std::string status = OpenResults(index, s.prefix, s.name, s.extension);
  if (status == "ERROR") {
    // The file as the program looked for it, with its full path, so that a
    // wrong prefix or name shows.
    const std::string wanted = std::string(PaddedTrim(s.prefix)) + std::string(PaddedTrim(s.name)) + s.extension;
    Message({"Results file cannot be found", platform::AbsoluteNormalPath(wanted), " "}, 3);
    STATUS = 1;
    return false;
  }
  if (status == "DAMAGED") {
    STATUS = 1;
    return false;
  }
  if (status == "EMPTY") {
    Message({" ", "Results file is empty", "Please try again", " "}, 0);
    STATUS = 1;
    return false;
  }
  if (status != "RESULTS") {
    Message({" ", "Results File does not contain any Results", "You cannot use this File", " "}, 0);
    STATUS = 1;
    return false;
  }
  s.resultsIndex = index;
  s.loadsetName = "NONE";
  int crif = 0;
  KVCRIF(index, s.prefix, s.name, "  Uknown  ", crif);
  if (crif != 0) {
    STATUS = 1;
    return false;
  }
  Message({"Use command FILE TRANSFER in order to select", "ONE superelement"}, 0);
  return true;
}

// Whether the model can take a superelement: refused, with the truth of
// what is there, when a superelement is already transferred or the
// response statistics' bodies hold the directories a superelement and its
// fatigue results take (2 to 31: a body read by an earlier version; bodies
// read now lie above them).
bool RoomForSuperelement(bool listing, int& STATUS) {
  Chars<16> superelement;
  if (settings::kSuperelement.exists()) settings::kSuperelement.get(superelement);
  const std::string_view se = superelement.trimmed();
  if (!se.empty() && se != "$NONE") {
    if (listing) Message({"A Superelement is already present in", "database."}, 3);
    else Message({"A Superelement is already present in database."}, 3);
    STATUS = 1;
    return false;
  }
  std::string body;
  {
    int saved = 0, sel = 0;
    RSCURD(saved);
    RSSELD(1, sel);
    for (const RsDataSetRow& row : RsDataSetRows("KVRESF")) {
      if (row.type == -1 && row.directory >= kRsFatigueFirstDirectory && row.directory <= kRsFatigueLastDirectory) {
        body = row.name;
        break;
      }
    }
    if (saved > 0) RSSELD(saved, sel);
  }
  if (!body.empty()) {
    MSGPUT("The database holds the hydrodynamic data set of body");
    MSGADD(1, body);
    MSGADD(1, "(FILE READ)");
    MSGPUT("in the directories a superelement and its fatigue results take.");
    MSGPUT("Transfer the superelement before FILE READ, or use a model database of its own.");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  return true;
}

// Lists the superelements of the connected results file for the Transfer
// dialog; refused when a superelement is already in the model or no file
// is connected.
bool List(int& STATUS) {
  KvFileOpenState& s = State();
  if (!RoomForSuperelement(true, STATUS)) return false;
  if (RifCount() == 0 && s.resultsIndex == 0) {
    NoFileOpen();
    STATUS = 1;
    return false;
  }
  auto failed = [&](int status) {
    ReadFailure(status);
    STATUS = 1;
    return false;
  };
  int32_t top = 0, ierr = 0;
  // A converted sequential file holds one superelement in its data groups
  // as they came, without a superelement section to select.
  if (!s.scratchConverted) {
    s.lastRoutine = "CSEL73";
    CSEL73(top, ierr);
    if (ierr != 0) return failed(ierr);
  }
  std::vector<int32_t> hrefs(kMaxSuperelements);
  int32_t nlist = 0;
  s.lastRoutine = "GESLST";
  GESLST(1, hrefs, kMaxSuperelements, nlist, ierr);
  if (ierr != 0) return failed(ierr);
  int nsup = nlist;
  const std::size_t room = static_cast<std::size_t>(std::max(nsup, 1));
  std::vector<int32_t> keys(room), types(room), indices(room), hie(room);
  std::vector<char> texts(room * kRouteLength, ' ');
  int status = 0;
  s.lastRoutine = "SUPLST";
  SUPLST(nsup, std::span<const int32_t>(hrefs.data(), static_cast<std::size_t>(nlist)), keys, types, indices, hie,
         texts, status, kRouteLength);
  if (status != 0) return failed(status);
  const std::size_t n = static_cast<std::size_t>(std::clamp(nsup, 0, static_cast<int>(room)));
  std::vector<char> files(n * 16, ' ');
  SUPPRI(static_cast<int>(n), types, indices, hie, texts, files, kRouteLength, 16);
  s.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
  s.types.assign(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(n));
  s.indices.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(n));
  s.hierarchy.assign(hie.begin(), hie.begin() + static_cast<std::ptrdiff_t>(n));
  s.routes.clear();
  s.offered.clear();
  for (std::size_t k = 0; k < n; ++k) {
    s.routes.emplace_back(texts.data() + k * kRouteLength, kRouteLength);
    if (s.routes.back().front() != '-') s.offered.push_back(s.keys[k]);
  }
  return true;
}

void FillList(int& STATUS) {
  const KvFileOpenState& s = State();
  int32_t put = 0;
  int status = 0;
  State().lastRoutine = "XSPIVC";
  XSPIVC("Super", s.offered, static_cast<int32_t>(s.offered.size()), put, status);
  if (status != 0) {
    ReadFailure(status);
    STATUS = 1;
  }
}

// The entry of key K in the list, or -1.
int EntryOf(int k) {
  const KvFileOpenState& s = State();
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    if (s.keys[i] == k) return static_cast<int>(i);
  }
  return -1;
}

std::string& NameOfKey(int k) {
  KvFileOpenState& s = State();
  if (k >= 1 && static_cast<std::size_t>(k) > s.namesByKey.size()) {
    s.namesByKey.resize(static_cast<std::size_t>(k), std::string(16, ' '));
  }
  static std::string none;
  if (k < 1) return none;
  return s.namesByKey[static_cast<std::size_t>(k - 1)];
}

// Removes a superelement directory whose transfer failed, so that the model
// holds no half-filled superelement; directory 1 is current afterwards.
void RollBack(int unit, int dir) {
  int u = unit, d = dir, ierr = 0;
  QBDIRC(unit, dir, ierr);
  if (ierr == 0) QBDIRS(u, d, 5, ierr);
  if (ierr != 0) {
    MSGPUT("The directory $$ of the failed transfer could not be removed: status $$$$$");
    MSGINT(dir);
    MSGINT(ierr);
    MSGUSE(2);
  } else {
    Message({"The superelement directory of the failed transfer was removed.",
             "Correct the cause and give FILE TRANSFER again."},
            0);
  }
  // Closing the directory left none current: directory 1 by its unit.
  int sel = 0;
  QBDIRC(unit, 1, sel);
}

// Opens the superelement's directory DIR, defines its tables and transfers
// the model into it; a failure is reported, the directory rolled back, and
// false returned.
bool TransferModel(int dir) {
  KvFileOpenState& s = State();
  int32_t unit = 0;
  settings::kFilDbsUnit.get(unit);
  int ierr = 0;
  auto failed = [&](int status) {
    ReadFailure(status);
    return false;
  };
  Chars<80> text("Superelement directory");
  int mxtab = 96, mxfld = 288, msdir = 268435456;
  s.lastRoutine = "QBDIRO";
  QBDIRO(unit, dir, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) {
    failed(ierr);
    int sel = 0;
    RSSELD(1, sel);
    return false;
  }
  static constexpr KvTableDefinition kModelTables[] = {{"KVIUST", KVIUST}};
  KvDefineDirectoryTables(unit, dir, kModelTables, s.lastRoutine, ierr);
  if (ierr != 0) {
    failed(ierr);
    RollBack(unit, dir);
    return false;
  }
  int status = 0;
  KVCMOD(status);
  if (status != 0) {
    RollBack(unit, dir);
    return false;
  }
  return true;
}

// Reads the Transfer dialog, takes the superelement(s) chosen and stores
// each in a directory of its own with its load cases. True when at least
// one superelement was stored.
bool Transfer(std::string_view ACTION, int& STATUS) {
  KvFileOpenState& s = State();
  Chars<72> text;
  if (!ReadText("Text", text)) {
    STATUS = 1;
    return false;
  }
  s.loadsetText = std::string(text.view());
  const int index = RifCount();
  if (index < 1) {
    NoFileOpen();
    STATUS = 1;
    return false;
  }
  if (!RoomForSuperelement(false, STATUS)) return false;
  std::vector<int32_t> chosen;
  if (ACTION.find("Rea+Acc") != std::string_view::npos) {
    chosen = s.offered;
  } else {
    int32_t one = 0;
    int status = 0;
    s.lastRoutine = "XSGINT";
    XSGINT("Super", one, status);
    if (status == 0) {
      chosen = {one};
      Chars<16> name;
      if (!ReadText("SupNam", name)) {
        STATUS = 1;
        return false;
      }
      s.supName = std::string(name.view());
    } else if (status == 1) {
      Message({"Superelement is undefined.", "Please select superelement to transfer."}, 1);
      STATUS = 1;
      return false;
    } else {
      std::vector<int32_t> list(kMaxSuperelements);
      int32_t got = 0;
      s.lastRoutine = "XSGIVC";
      XSGIVC("Super", list, kMaxSuperelements, got, status);
      if (status != 0) {
        ReadFailure(status);
        STATUS = 1;
        return false;
      }
      chosen.assign(list.begin(), list.begin() + std::clamp(got, 0, kMaxSuperelements));
    }
  }
  if (s.supName.empty()) s.supName.assign(16, ' ');

  int stored = 0;
  int lastDirectory = 0;
  std::string lastName;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const int k = chosen[i];
    const int entry = EntryOf(k);
    int32_t hie = entry >= 0 ? s.hierarchy[static_cast<std::size_t>(entry)] : k;
    int32_t ierr = 0;
    if (entry < 0) {
      ierr = kRecReferenceNotFound;
    } else if (!s.scratchConverted) {
      // SUP keeps the listed identifier; CSEL73 turns 0 into the number
      // of the superelement it selected.
      int32_t selected = hie;
      CSEL73(selected, ierr);
    }
    if (ierr == kRecReferenceNotFound) {
      MSGPUT("Selected Superelement with key");
      MSGADI(1, k);
      MSGADD(1, "does not exist in VKB file");
      MSGUSE(2);
    }
    if (ierr != 0) {
      STATUS = 1;
      break;
    }
    std::string name = s.supName;
    name.resize(16, ' ');
    MSGPUT(" ");
    MSGPUT("Transferring Geometry of Superelement");
    MSGADD(1, PaddedTrim(name));
    MSGPUT(" ");
    MSGUSE(0);
    const int dir = static_cast<int>(i) + 2;
    if (!TransferModel(dir)) {
      STATUS = 1;
      break;
    }
    int sel = 0;
    RSSELD(1, sel);
    NameOfKey(k) = name;
    const int type = s.types[static_cast<std::size_t>(entry)];
    const int idx = s.indices[static_cast<std::size_t>(entry)];
    int status = 0;
    SUPPUT(name, type, idx, "NONE", hie, dir, "UNKNOWN", index, status);
    settings::kSuperelement.set(name);
    Message({"Transfer of Superelement Geometry Completed", " "}, 0);
    ++stored;
    lastDirectory = dir;
    lastName = name;
  }
  if (stored == 0) return false;
  s.savedDirectory = lastDirectory;
  KvSession().superelement = lastName;
  MSGPUT(" ");
  MSGPUT("Your current superelement is......... :");
  MSGADD(1, lastName);
  MSGUSE(0);
  if (STATUS != 0) return true;

  // The load set of the file's load cases, kept with the RIF record.
  const YxField idxField = YxResolve("RIF.IDX"), lsn = YxResolve("RIF.LSN");
  if (idxField.ok && lsn.ok) {
    int pos = 0, iarec = JNOADR;
    QBKIN1(idxField.tab, idxField.fld, index, pos, iarec);
    if (iarec != JNOADR) {
      Chars<16> set(s.loadsetName);
      int len = std::clamp(LENTRM(s.loadsetName), 1, 16);
      QBFC1(JPUT, lsn.tab, iarec, lsn.fld, std::span<char>(set.span().data(), static_cast<std::size_t>(len)), len);
    }
  }
  int count = 0;
  std::vector<int32_t> records;
  int status = 0;
  KVCRES(index, count, records, status);
  if (status != 1) {
    int lst = 0;
    YXPLST(s.loadsetName, s.loadsetText, 0, 0, count, records, lst);
    int dirl = 0;
    KVDIRL(dirl);
    settings::kLoadset.set(s.loadsetName);
    KvSession().loadset = s.loadsetName;
    MSGPUT("Your current loadset is.............. :");
    MSGADD(1, s.loadsetName);
    MSGPUT(" ");
    MSGUSE(0);
  }
  STATUS = status == 1 ? 1 : 0;
  Message({" "}, 0);
  return true;
}

bool Has(std::string_view action, std::string_view word) { return action.find(word) != std::string_view::npos; }

}  // namespace

const KvFileOpenState& KvFileOpen() { return State(); }

void KvReconnectResults(std::span<char> LOADSET, int& STATUS) {
  STATUS = 0;
  Chars<72> ext;
  settings::kFilRifExt.get(ext);
  if (ext.trimmed() != ".VKT" && ext.trimmed() != ".VKU") {
    YCSELR(LOADSET, STATUS);
    return;
  }
  // A sequential file is converted again, as FILE OPEN did.
  int saved = 0, sel = 0;
  RSCURD(saved);
  RSSELD(1, sel);
  int iarec = JNOADR;
  RifEntry rif;
  if (NextRif(JALLNX, iarec, rif)) {
    KvFileOpenState& s = State();
    s.prefix = rif.prefix;
    s.name = rif.name;
    s.extension = std::string(ext.trimmed());
    if (OpenResults(rif.index, s.prefix, s.name, s.extension) == "RESULTS") {
      s.resultsIndex = rif.index;
    } else {
      MSGPUT("The results file $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$ of the model cannot be read;");
      MSGPUT("its load cases cannot be used in this session.");
      MSGCHR(s.prefix + s.name + s.extension);
      MSGUSE(1);
    }
  }
  if (saved > 0) RSSELD(saved, sel);
}

void KvRemoveResultsScratch() {
  KvFileOpenState& s = State();
  if (s.scratchFiles.empty()) return;
  int32_t ierr = 0;
  CLOS73(0, ierr);
  for (const std::string& file : s.scratchFiles) {
    if (platform::PathExists(file) && !platform::RemoveFile(file)) {
      MSGPUT("The scratch file $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$ could not be removed.");
      MSGCHR(file);
      MSGUSE(1);
    }
  }
  s.scratchFiles.clear();
}

void ResetKvFileOpenState() { ModuleState<KvFileOpenState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVCRIF(int INDEX, std::string_view PREFIX, std::string_view NAME, std::string_view DATE, int& STATUS) {
  STATUS = 0;
  const YxField idx = YxResolve("RIF.IDX"), prf = YxResolve("RIF.PRF"), nam = YxResolve("RIF.NAM"),
                dat = YxResolve("RIF.DAT");
  if (!idx.ok) {
    STATUS = 1;
    return;
  }
  int iarec = JNOADR;
  QBRECN(idx.tab, iarec, STATUS);
  if (STATUS != 0 || iarec == JNOADR) {
    if (STATUS == 0) STATUS = 1;
    return;
  }
  int32_t value = INDEX;
  QBFI1(JPUT, idx.tab, iarec, idx.fld, value);
  auto put = [&](const YxField& f, std::string_view text, std::size_t room) {
    if (!f.ok) return;
    std::vector<char> buffer(std::clamp<std::size_t>(text.size(), 1, room), ' ');
    std::copy_n(text.data(), std::min(text.size(), buffer.size()), buffer.data());
    int len = static_cast<int>(buffer.size());
    QBFC1(JPUT, f.tab, iarec, f.fld, buffer, len);
  };
  put(prf, PREFIX, 80);
  put(nam, NAME, 80);
  put(dat, DATE, 72);
}

void KVCMOD(int& STATUS) {
  STATUS = 0;
  KVCMAT(STATUS);
  if (STATUS != 0) return;
  KVCJNT(STATUS);
  if (STATUS != 0) return;
  YXSPOS(STATUS);
  if (STATUS != 0) return;
  KVCMEM(STATUS);
  if (STATUS != 0) return;
  KVCSET(STATUS);
}

void KVRESF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvFileOpenState& s = State();
  const bool prefill = Has(ACTION, "Opn+Upd") || Has(ACTION, "Rea+Upd");
  enum class Kind { Prefill, Open, ReadAll, ReadChosen, ReadList, ReadFill, List, Fill, Transfer, Unknown };
  Kind kind = Kind::Unknown;
  if (prefill) {
    kind = Kind::Prefill;
  } else if (Has(ACTION, "Opn+Acc")) {
    kind = Kind::Open;
  } else if (Has(ACTION, "Rea+Acc")) {
    kind = Kind::ReadAll;
  } else if (Has(ACTION, "Rea+Sal+Acc")) {
    kind = Kind::ReadChosen;
  } else if (Has(ACTION, "Rea+Sel+Upd")) {
    kind = Kind::ReadList;
  } else if (Has(ACTION, "Rea+Sel+Sup+Fil")) {
    kind = Kind::ReadFill;
  } else if (Has(ACTION, "Rea+Sel+Acc")) {
    kind = Kind::ReadChosen;
  } else if (Has(ACTION, "Tra+Upd")) {
    kind = Kind::List;
  } else if (Has(ACTION, "Tra+Sup+Fil")) {
    kind = Kind::Fill;
  } else if (Has(ACTION, "Tra+Acc")) {
    kind = Kind::Transfer;
  }
  if (kind == Kind::Unknown) {
    MSGPUT("Sorry, feature not implemented");
    MSGPUT("Action code :");
    MSGADD(1, PaddedTrim(ACTION));
    MSGPUT(" ");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  if (kind == Kind::Fill || kind == Kind::ReadFill) {
    FillList(STATUS);
    return;
  }

  int32_t unit = 0;
  settings::kFilDbsUnit.get(unit);
  int saved = 0, sel = 0;
  RSCURD(saved);
  // The directory current on entry tells whether a superelement is there.
  s.savedDirectory = saved;
  RSSELD(1, sel);
  switch (kind) {
    case Kind::Prefill: Prefill(STATUS); break;
    case Kind::Open:
      if (Open(STATUS)) {
        Flag("SetAppFlag", "VkbTran");
        Flag("ClrAppFlag", "VkbOpen");
      }
      break;
    case Kind::ReadAll:
      if (Open(STATUS) && Transfer(ACTION, STATUS)) {
        Flag("SetAppFlag", "Model");
        if (KvEngine().superelementTransferred != nullptr) KvEngine().superelementTransferred(s.savedDirectory);
      }
      break;
    case Kind::ReadList:
      if (Open(STATUS)) List(STATUS);
      break;
    case Kind::List: List(STATUS); break;
    case Kind::ReadChosen:
    case Kind::Transfer:
      if (Transfer(ACTION, STATUS)) {
        Flag("SetAppFlag", "Model");
        if (KvEngine().superelementTransferred != nullptr) KvEngine().superelementTransferred(s.savedDirectory);
        Flag("ClrAppFlag", "VkbTran");
      }
      break;
    default: break;
  }
  if (s.savedDirectory > 0) {
    RSSELD(s.savedDirectory, sel);
    if (sel != 0) STATUS = 1;
  }
  // A body's data set current on entry (the response statistics' FILE READ
  // came first) stays current for the module's commands; the fatigue
  // module's commands select the superelement's directory themselves.
  if (saved >= kRsFirstBodyDirectory && s.savedDirectory != saved) RSSELD(saved, sel);
}

void KVRERR(std::string_view ROUTINE, std::string_view CALLER, std::string_view ID, int STATUS) {
  const std::string_view routine = PaddedTrim(ROUTINE);
  std::string_view text;
  bool warning = false;
  if (routine == "XSGINT" || routine == "XSGREA" || routine == "XSGTXT" || routine == "XSGDBL") {
    switch (STATUS) {
      case -3: text = "The string holding value of Id is too short.The value is truncated"; break;
      case -2: text = "Id holds a value of the wrong type"; break;
      case -1: text = "The Id identifier is not recognized"; break;
      case 1: text = "The Id value is undefined"; break;
      case -99: text = "Out of memory"; break;
      default: break;
    }
  } else if (routine == "GRES73") {
    switch (STATUS) {
      case kRecLongerThanBuffer:
        text = "Record is too long to fit in record array, only part of record was retrieved";
        break;
      case kRecReferenceOutsideTable: text = "Reference outside pointer table"; break;
      case kRecEmpty: text = "Record is empty or not established"; break;
      case -kRecImpossibleFileType: text = "Impossible file type of operation"; break;
      case kRecNoPointerTable: text = "Pointer table is not established"; break;
      case -kRecTableReadFailed: text = "Error reading from pointer table"; break;
      case kRecWrongReferenceCount: text = "Wrong number of Reference  value"; break;
      case kRecMoreWithSameId: text = "More records with same identification"; break;
      case kRecLastWithSameId: text = "Last record with this identification"; break;
      case -kRecDestroyed: text = "Record is empty or destroyed"; break;
      default: break;
    }
    warning = STATUS > 0 && !text.empty();
  } else if (routine == "GNRC73") {
    switch (STATUS) {
      case kRecNoPointerTable: text = "No record of this type"; break;
      case kRecUnknownGroupType: text = "Unknown data group type"; break;
      case -kRecImpossibleFileType: text = "Impossible file for operation"; break;
      case -kRecTableReadFailed: text = "Error reaqding pointer table"; break;
      default: break;
    }
    warning = STATUS > 0 && !text.empty();
  }
  std::string first = warning ? "WARNING FROM" : "ERROR MESSAGE FROM";
  first += " " + std::string(routine) + " CALLED BY " + std::string(PaddedTrim(CALLER)) +
           ", Id = " + std::string(PaddedTrim(ID)) + ":";
  MSGPUT(first);
  // A status without a text of its own gets a blank second line.
  MSGPUT(text.empty() ? std::string_view(" ") : text);
  MSGUSE(warning ? 0 : 2);
}

}  // namespace korvel
