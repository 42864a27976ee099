// KCREAD: the FILE READ command, the opening of its source and the body
// matrices.
#include "respstat/fileread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "envfat/scatimport.h"
#include "envfat/tables.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/units.h"
#include "modeldir/records.h"
#include "platform/files.h"
#include "qb/src/checks.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/records.h"
#include "resfile/records/status.h"
#include "resfile/records/writer.h"
#include "respstat/callbacks.h"
#include "respstat/callbacks_internal.h"
#include "respstat/dirs.h"
#include "respstat/equation.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "respstat/startup.h"
#include "respstat/tables.h"
#include "respstat/wamit.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace respstat {

bool ReadHydroRecord(std::string_view type, std::initializer_list<int> refs, std::vector<float>& buf) {
  buf.assign(10000, 0.0f);
  std::array<std::int32_t, 3> r{};
  std::int32_t n = 0;
  for (int v : refs) {
    if (n < 3) r[static_cast<std::size_t>(n++)] = v;
  }
  std::int32_t nwg = 0, ierr = 0;
  GRES73(type, nwg, r, n, buf, 10000, ierr);
  if (ierr != 0 && ierr != kRecMoreWithSameId && ierr != kRecLastWithSameId) return false;
  if (nwg < 1) return false;
  buf.resize(static_cast<std::size_t>(std::min<std::int32_t>(nwg, 10000)));
  // The record's own reference words must be those asked for: a table
  // declared with fewer references than the type has would otherwise give
  // the same record for every value of the later ones.
  for (std::int32_t k = 0; k < n; ++k) {
    const std::size_t w = static_cast<std::size_t>(k + 1);
    if (w >= buf.size() || std::lround(buf[w]) != r[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}

int HydroRecordCount(std::string_view type) {
  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> iref{};
  GNRC73(type, nrec, iref, nref, ierr);
  return ierr == 0 ? std::max(nrec, 0) : 0;
}

}  // namespace respstat

namespace {

using respstat::ReadHydroRecord;

int Nint(float v) { return static_cast<int>(std::lround(v)); }

// The scratch copy of a sequential source, removed at the close; it lives
// as long as the results file read from it.
struct ScratchState {
  std::string path;
};

std::string& ScratchPath() { return ModuleState<ScratchState, Lifetime::Model, ResetLayer::Results>::Get().path; }

// The SUP records of directory 1.
int SupCount() {
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("KCREAD", {"SUP.NAM"});
  if (f.empty()) return 0;
  int n = 0;
  QBNREC(f[0].tab, n);
  return n;
}

// The end of a refusal: its last line, the message issued at severity 2,
// the source closed when CLOSE, the common directory selected, status 1.
void Terminated(bool close, int& STATUS) {
  MSGPUT("The FILE READ command is terminated");
  MSGUSE(2);
  if (close) CLORES();
  int st = 0;
  RSSELD(1, st);
  STATUS = 1;
}

void Refuse3(std::string_view a, std::string_view b, int value, int& STATUS) {
  MSGPUT(a);
  MSGPUT(b);
  if (value >= 0) MSGINT(value);
  Terminated(true, STATUS);
}

std::string Today() {
  Chars<72> date;
  DATTXT(date.span());
  return std::string(date.trimmed());
}

// Directory D of the model database on UNIT: free, in use (open or written
// on the file: a data set, or a transferred superelement and its fatigue
// results, which hold directories 2 and up), or beyond the directories the
// database file can hold.
enum class DirectoryState { Free, InUse, BeyondDatabase };

// The database's answer to a directory number above those its file holds.
constexpr int kDirectoryBeyondFile = -62;

DirectoryState Probe(int unit, int d) {
  for (int slot = 1; slot <= qb::Slots(); ++slot) {
    int u = 0, dir = 0;
    Chars<80> text;
    QBTABQ(slot, u, dir, text.span());
    if (u == unit && dir == d) return DirectoryState::InUse;
  }
  Chars<80> text;
  int dbdir = 0, w2 = 0, w3 = 0, ierr = 0;
  QBIDTE(1, unit, d, text.span(), dbdir, w2, w3, ierr);
  if (ierr == kDirectoryBeyondFile) return DirectoryState::BeyondDatabase;
  return ierr == 0 && dbdir >= 1 ? DirectoryState::InUse : DirectoryState::Free;
}

// The first COUNT directories that nothing uses (no data set named in SUP,
// nothing open or on the file): those above the directories of a
// superelement and its fatigue results first, so that a FILE TRANSFER can
// still be made, then, in a database too small for those, the ones from 2
// up. Fewer when the database holds no more.
std::vector<int> FreeDirectories(int unit, int count) {
  std::vector<int> taken;
  for (const RsDataSetRow& row : RsDataSetRows("KCREAD")) taken.push_back(row.directory);
  std::vector<int> free;
  const auto collect = [&](int from, int to) {
    for (int d = from; d <= to && static_cast<int>(free.size()) < count; ++d) {
      const DirectoryState state = Probe(unit, d);
      if (state == DirectoryState::BeyondDatabase) return;
      if (state == DirectoryState::Free && std::find(taken.begin(), taken.end(), d) == taken.end()) free.push_back(d);
    }
  };
  collect(kRsFirstBodyDirectory, std::numeric_limits<int>::max() - 1);
  collect(2, kRsFirstBodyDirectory - 1);
  return free;
}

// The refusal of bodies for which the database has no free directory left;
// nothing is written, and the source is closed when OPENED.
void RefuseNoDirectory(int needed, int left, bool opened, int& STATUS) {
  MSGPUT("The model database has no free directory left for the data set");
  MSGPUT("of a body: $$$ needed, $$$ free. Read the hydrodynamic results");
  MSGINT(needed);
  MSGINT(left);
  MSGPUT("into a model database of their own.");
  Terminated(opened, STATUS);
}

// The words a body's data set may grow to, and the share of them its
// second-order transfer functions may take (the rest is the room of its
// first-order data and matrices).
constexpr int kBodyDirectoryWords = 16 * 1024 * 1024;
constexpr int64_t kSecondOrderRoom = int64_t{kBodyDirectoryWords} / 4 * 3;

// True when the second-order transfer functions of every body fit in its
// data set. Otherwise the file is refused, before anything is written, with
// what they need and the room there is; the source is closed.
bool SecondOrderFits(const std::vector<HydroBodyEntry>& bodies, int& STATUS) {
  for (const HydroBodyEntry& body : bodies) {
    int64_t words = 0;
    for (const int cond : body.conditions) words += RsSecondOrderWords(cond);
    if (words <= kSecondOrderRoom) continue;
    Chars<16> name;
    std::int32_t nname = 0, nline = 0, ierr = 0;
    Chars<72> text;
    GTXT73("TDBODNAM", std::array<std::int32_t, 1>{body.body}, 1, name.span(), nname, 1, text.span(), 72, nline, ierr);
    MSGPUT("The second-order transfer functions of body $$$$$$$$$$$$$$$$ need about");
    MSGCHR(ierr == 0 && nname >= 1 ? name.view() : std::string_view("(no name)"));
    MSGPUT("$$$$$$$$$$$$ words of the model database, more than the $$$$$$$$$$$$ a");
    MSGINT(static_cast<int>(std::min<int64_t>(words, std::numeric_limits<int>::max())));
    MSGINT(static_cast<int>(kSecondOrderRoom));
    MSGPUT("body's data set holds for them. Read the body with fewer second-order");
    MSGPUT("direction or frequency pairs.");
    Terminated(true, STATUS);
    return false;
  }
  return true;
}

// The per-data-set settings hold one entry per directory number: entries
// up to directory D are filled with their defaults first, so that the
// body's entries go to position D, also past a gap of directories that the
// fatigue module uses.
template <typename Setting, typename Value>
void PadEntries(const Setting& key, int d, Value fill) {
  std::vector<Value> stored(static_cast<std::size_t>(d));
  int n = 0, ierr = 0;
  key.get(d, 1, n, stored, ierr);
  if (ierr < 0) n = 0;
  if (n >= d - 1) return;
  const std::vector<Value> gap(static_cast<std::size_t>(d - 1 - n), fill);
  key.put(static_cast<int>(gap.size()), gap, n + 1, ierr);
}

void PadDataSetSettings(int d) {
  PadEntries(settings::kCharLengths, d, 1.0f);
  PadEntries(settings::kLowerFreq, d, 0.1f);
  PadEntries(settings::kUpperFreq, d, 1.0f);
  PadEntries(settings::kForwardSpeed, d, int32_t{0});
  PadEntries(settings::kMaxReSpec, d, int32_t{0});
  PadEntries(settings::kMaxCoSpec, d, int32_t{0});
  PadEntries(settings::kMaxStResp, d, int32_t{0});
}

// Directory D made for a body, with the module's tables; current on return.
bool MakeBodyDirectory(int unit, int d, std::string_view name) {
  Chars<80> text("Body directory: " + std::string(Chars<16>(name).view()));
  // Room for the body's data beside second-order transfer functions as
  // large as FILE READ accepts (SecondOrderFits).
  int mxtab = 96, mxfld = 288, msdir = kBodyDirectoryWords, ierr = 0;
  QBDIRO(unit, d, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return false;
  DEDIDT(ierr);
  if (ierr == 0) DEDYDT(ierr);
  int st = 0;
  if (ierr == 0) DESTAB(st);
  if (ierr == 0 && st == 0) ZUDFUN(st);
  if (ierr != 0 || st != 0) return false;
  QBDIRU(unit, d, 0, 0, ierr);
  if (ierr == 0) DEDCID(ierr);
  return ierr == 0;
}

void Update(int& STATUS) {
  Chars<72> prefix;
  settings::kFilRifPrfx.get(prefix.span());
  int st = 0;
  XSPTXT("Prefix", prefix.view(), st);
  if (st == 0) XSPTXT("Name", "G1", st);
  if (st != 0) {
    int s1 = 0;
    RSSELD(1, s1);
    STATUS = 1;
  }
}

// The source opened: WAMIT files through a scratch results file, the
// others as they are; st as the opening leaves it.
void OpenSource(std::string_view format, const Chars<72>& prefix, const Chars<72>& name, int& st) {
  const std::string_view f = format;
  std::string kind = f.starts_with("VKT") ? "VKT" : f.starts_with("VKB") ? "VKB" : f.starts_with("VKU") ? "VKU" : "MIT";
  int ifile = 0;
  if (kind == "MIT") {
    // The WAMIT files are first turned into a scratch results file, which
    // is then read as any other.
    std::string scratch;
    WAMIMP(prefix.view(), name.view(), ifile, scratch, st);
    ScratchPath() = scratch;
    if (st != 0) CLORES();
  } else {
    OPNRES(prefix.view(), name.view(), kind, ifile, st);
  }
}

// The bodies of the source and their conditions (WBODCON), each with its
// forward speed; false, refused, when there are more than one read takes.
bool ReadBodies(std::vector<HydroBodyEntry>& bodies, std::vector<float>& buf, int& STATUS) {
  const int nbodcon = respstat::HydroRecordCount("WBODCON");
  for (int r = 1; r <= nbodcon; ++r) {
    if (!ReadHydroRecord("WBODCON", {r}, buf) || buf.size() < 4) break;
    const int body = Nint(buf[2]);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const HydroBodyEntry& b) { return b.body == body; });
    if (it == bodies.end()) {
      if (static_cast<int>(bodies.size()) >= kHydroMaxBodies) {
        Refuse3("The results file holds more bodies than one FILE READ can take.", "Maximum number of bodies is $$$",
                kHydroMaxBodies, STATUS);
        return false;
      }
      bodies.push_back({body, {}, {}});
      it = bodies.end() - 1;
    }
    // The forward speed: the last parameter of code 1; none gives speed 0.
    float speed = 0.0f;
    const int ng = Nint(buf[3]);
    for (int g = 0; g < ng && 6 + 3 * g < static_cast<int>(buf.size()); ++g) {
      if (Nint(buf[static_cast<std::size_t>(4 + 3 * g)]) == 1) speed = buf[static_cast<std::size_t>(6 + 3 * g)];
    }
    if (static_cast<int>(it->conditions.size()) >= kHydroMaxConditions) {
      Refuse3("A body of the results file has more body conditions than one body can take.",
              "Maximum number of body conditions (forward speeds) is $$$", kHydroMaxConditions, STATUS);
      return false;
    }
    it->conditions.push_back(r);
    it->speeds.push_back(speed);
  }
  return true;
}

// Whether the new bodies may join the data sets of the database; refused
// when not.
bool BodiesFit(const std::vector<HydroBodyEntry>& bodies, int& STATUS) {
  if (bodies.empty()) return true;
  int32_t multiple = 0;
  settings::kMultipleBody.get(multiple);
  if (multiple >= 1) {
    Refuse3("The KELMARIN data base may only contain one multiple body", "solution or one or several single bodies", -1,
            STATUS);
    return false;
  }
  const int nsup = SupCount();
  const int nnew = static_cast<int>(bodies.size());
  // Every data set has its element of the per-data-set settings (ten of
  // them): the bodies of the source must fit beside those stored.
  if (nsup + nnew > kHydroMaxDataSets) {
    Refuse3("Number of bodies or data sets stored in the same data base",
            "is too large. Maximum number including common area is $$$", kHydroMaxDataSets, STATUS);
    return false;
  }
  if (nsup >= 2 && nnew >= 2) {
    Refuse3("It is not allowed to store a multiple body solution",
            "on the same data base as one or several single bodies", -1, STATUS);
    return false;
  }
  return true;
}

// Gravity, water density and depth of the source (WGLOBDEF), kept in the
// settings; without them the settings' gravity and density.
void GlobalConstants(std::vector<float>& buf, float& g, float& rho, float& depth) {
  if (ReadHydroRecord("WGLOBDEF", {1}, buf) && buf.size() >= 5) {
    g = buf[1];
    rho = buf[2];
    depth = Nint(buf[3]) != 0 ? buf[4] : 0.0f;
    settings::kGravity.set(g);
    settings::kWaterDensity.set(rho);
  } else {
    settings::kGravity.get(g);
    settings::kWaterDensity.get(rho);
  }
}

// The name (upper case) and text of a body, BODY<n> and a text of its data
// set when the source names none.
void BodyName(const HydroBodyEntry& body, Chars<16>& bname, Chars<72>& btext) {
  std::int32_t nname = 0, nline = 0, ierr = 0;
  GTXT73("TDBODNAM", std::array<std::int32_t, 1>{body.body}, 1, bname.span(), nname, 1, btext.span(), 72, nline, ierr);
  const int nsup = SupCount();
  if (ierr != 0 || nname < 1 || bname.trimmed().empty()) {
    Chars<4> n(std::to_string(nsup));
    bname = "BODY" + std::string(n.view());
    btext = "Body stored in data set " + std::string(n.view());
  }
  std::string upper(bname.view());
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bname = upper;
}

// A body whose transfer failed: its directory goes again, the source is
// closed and the command stops.
void DropFailedBody(int unit, int d, const Chars<16>& bname, int& STATUS) {
  int s1 = 0;
  RSSELD(1, s1);
  int du = unit, dd = d, e = 0;
  QBDIRS(du, dd, 5, e);
  RSSELD(1, s1);
  CLORES();
  MSGPUT("The transfer of body $$$$$$$$$$$$$$$$ failed.");
  MSGCHR(bname.view());
  MSGPUT("The FILE READ command is terminated");
  MSGUSE(2);
  STATUS = 1;
}

// One body (the b-th, from 0) transferred into a data set of its own and
// listed; its name and directory in lastName and lastDir. False when the
// command stops.
bool TransferBody(int unit, std::size_t b, const HydroBodyEntry& body, float g, float rho, float depth,
                  std::string& lastName, int& lastDir, int& STATUS) {
  Chars<16> bname;
  Chars<72> btext;
  BodyName(body, bname, btext);
  MSGPUT(" ");
  MSGPUT("Transferring data for body $$$$$$$$$$$$$$$$");
  MSGCHR(bname.view());
  MSGPUT(" ");
  MSGUSE(0);
  const std::vector<int> free = FreeDirectories(unit, 1);
  if (free.empty()) {
    RefuseNoDirectory(1, 0, true, STATUS);
    return false;
  }
  const int d = free.front();
  PadDataSetSettings(d);
  if (!MakeBodyDirectory(unit, d, bname.view())) {
    MSGPUT("The directory of body $$$$$$$$$$$$$$$$ cannot be made.");
    MSGCHR(bname.view());
    MSGUSE(2);
    CLORES();
    STATUS = 1;
    return false;
  }
  int tst = 0;
  TRABOD(bname.view(), btext.view(), body, g, rho, depth, tst);
  if (tst == 0) {
    TRAMAT(static_cast<int>(b) + 1, static_cast<int>(b) + 1, body.conditions.front(), body.conditions.front(), depth,
           tst);
  }
  if (tst != 0) {
    DropFailedBody(unit, d, bname, STATUS);
    return false;
  }
  int s1 = 0;
  RSSELD(1, s1);
  LSTSUP(bname.view(), -1, -1, btext.view(), -1, d, Today(), 0, s1);
  MSGPUT("Transfer of body data completed");
  MSGPUT(" ");
  MSGUSE(0);
  lastName = std::string(bname.view());
  lastDir = d;
  return true;
}

// The coupling matrices of every pair of different bodies.
void CoupledMatrices(const std::vector<HydroBodyEntry>& bodies, float depth) {
  MSGPUT("Transferring matrices for coupled bodies");
  MSGPUT(" ");
  MSGUSE(0);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (std::size_t j = 0; j < bodies.size(); ++j) {
      if (i == j) continue;
      int tst = 0;
      TRAMAT(static_cast<int>(i) + 1, static_cast<int>(j) + 1, bodies[i].conditions.front(),
             bodies[j].conditions.front(), depth, tst);
    }
}

// The end of a read: the body read last made current, the scatter diagrams
// transferred, the source closed.
void FinishRead(const std::string& lastName, int lastDir) {
  if (lastDir > 0) {
    int s1 = 0;
    RSSELD(lastDir, s1);
    settings::kBodyName.set(lastName);
    MSGPUT("Current body is now: $$$$$$$$$$$$$$$$");
    MSGCHR(lastName);
    MSGUSE(0);
  }
  if (respstat::HydroRecordCount("WSCATTER") > 0) {
    MSGPUT(" ");
    MSGPUT("Transferring scatter diagrams");
    MSGPUT(" ");
    MSGUSE(0);
    const ScopedDirectory kept(1);
    int s1 = 0;
    ZURSCT(s1);
  }
  CLORES();
  // The body read last stays current (not the directory of the entry).
  if (lastDir > 0) {
    int s1 = 0;
    RSSELD(lastDir, s1);
  }
}

void Accept(int& STATUS) {
  int32_t unit = 0;
  settings::kFilDbsUnit.get(unit);
  Chars<30> format;
  Chars<72> prefix, name;
  int st = 0;
  XSGALT("Format", format.span(), st);
  if (st == 0) XSGTXT("Prefix", prefix.span(), st);
  if (st == 0) XSGTXT("Name", name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  OpenSource(format.view(), prefix, name, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }

  // The bodies and their conditions.
  std::vector<HydroBodyEntry> bodies;
  std::vector<float> buf;
  if (!ReadBodies(bodies, buf, STATUS) || !BodiesFit(bodies, STATUS)) return;
  // Each body's data set needs a directory of its own.
  if (const int left = static_cast<int>(FreeDirectories(unit, static_cast<int>(bodies.size())).size());
      left < static_cast<int>(bodies.size())) {
    RefuseNoDirectory(static_cast<int>(bodies.size()), left, true, STATUS);
    return;
  }
  if (!SecondOrderFits(bodies, STATUS)) return;

  float g = 9.81f, rho = 1025.0f, depth = 0.0f;
  GlobalConstants(buf, g, rho, depth);
  if (bodies.size() > 1) settings::kMultipleBody.set(1);

  std::string lastName;
  int lastDir = 0;
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    if (!TransferBody(unit, b, bodies[b], g, rho, depth, lastName, lastDir, STATUS)) return;
  }

  if (bodies.size() >= 2) CoupledMatrices(bodies, depth);
  FinishRead(lastName, lastDir);
}

}  // namespace

void OPNRES(std::string_view PREFIX, std::string_view NAME, std::string_view KIND, int& IFILE, int& STATUS) {
  STATUS = 0;
  IFILE = 1;
  const std::string kind(PaddedTrim(KIND));
  const std::string path = std::string(PaddedTrim(PREFIX)) + std::string(PaddedTrim(NAME)) + "." + kind;
  auto fail = [&](std::string_view line) {
    MSGPUT(line);
    MSGPUT(path);
    MSGUSE(2);
    STATUS = -1;
  };
  if (kind == "VKB") {
    if (!platform::PathExists(path)) return fail("Cannot open Results Interface File");
    Chars<20> status("READ");
    OPEN73(1, "", path, "", status.span());
    const std::string_view s = status.trimmed();
    if (s == "EMPTY" || s == "ERROR") return fail("Cannot open Results Interface File");
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    if (ierr != 0) {
      CLORES();
      return fail("Cannot set current Result Interface File");
    }
    return;
  }
  if (kind != "VKT" && kind != "VKU") {
    MSGPUT("Result file $$$ type does not exist");
    MSGCHR(kind);
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const bool formatted = kind == "VKT";
  const std::int32_t unit = UnitFindFree();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
  spec.readOnly = true;
  if (unit <= 0 || !platform::PathExists(path) || UnitOpen(unit, path, spec) != 0)
    return fail("Cannot open Result Interface File");
  const std::string scratch = path + ".SCR";
  Chars<20> status("NEW");
  OPEN73(1, "", scratch, "", status.span());
  if (status.trimmed() == "ERROR") {
    UnitClose(unit);
    MSGPUT("Cannot open scratch vkb file");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  ScratchPath() = scratch;
  ResultsConversion conversion;
  conversion.inputUnit = unit;
  conversion.formatted = formatted;
  conversion.scratchFile = 1;
  const ConversionOutcome outcome = ConvertResultsFile(conversion);
  UnitClose(unit);
  if (outcome.status < 0 || outcome.records == 0) {
    CLORES();
    fail("The Results Interface File cannot be copied into the scratch file:");
    if (!outcome.message.empty()) {
      MSGPUT(outcome.message);
      MSGUSE(2);
    }
  }
}

void CLORES() {
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  if (!ScratchPath().empty()) {
    platform::RemoveFile(ScratchPath());
    ScratchPath().clear();
  }
}

void TRAMAT(int I, int J, int ROWCOND, int COLCOND, float DEPTH, int& STATUS) {
  STATUS = 0;
  const int n = respstat::HydroRecordCount("W1MATRIX");
  if (n <= 0) return;
  struct Kind {
    int code;
    const char *own, *prefix, *descr, *unit;
  };
  static constexpr std::array<Kind, 7> kKinds{{{11, "BODYMASS", "BOD", "Body mass and inertia matrix", "Mass"},
                                               {12, "ADDMASS", "ADD", "Added mass matrix", "Mass"},
                                               {21, "POTENTIA", "POT", "Potential damping matrix", "Damping"},
                                               {22, "VISCOUS", "VIS", "Viscous damping matrix", "Damping"},
                                               {31, "RESTORIN", "RES", "Hydrostatic restoring matrix", "Force"},
                                               {32, "ANCHORIN", "ANC", "Anchoring restoring matrix", "Force"},
                                               {0, "DAMPING", "DAM", "Total damping matrix", "Damping"}}};
  Chars<5> pair;
  if (I != J) {
    char p[8];
    std::snprintf(p, sizeof p, "%2d.%2d", I % 100, J % 100);
    pair = p;
  }
  // The accessors make the key of a pair from the kind and the pair text.
  auto kindName = [&](const Kind& k) { return std::string(k.own); };
  auto control = [&](const Kind& k, bool withDepth) {
    Chars<144> text(std::string(Chars<72>(k.descr).view()) + k.unit);
    std::array<float, 8> par{};
    if (withDepth) par[0] = DEPTH;
    int npar = 8, st = 0;
    ACCMAC("PUT", pair.view(), kindName(k), text.span(), 72, npar, par, st);
  };
  auto find = [&](int code) -> const Kind& {
    for (const Kind& k : kKinds)
      if (k.code == code) return k;
    return kKinds.back();
  };
  bool potential = false, viscous = false, addedMade = false, potentialMade = false;
  std::vector<float> buf, ref;
  for (int r = 1; r <= n; ++r) {
    if (!ReadHydroRecord("W1MATRIX", {r}, buf) || buf.size() < 42) break;
    if (Nint(buf[2]) != ROWCOND || Nint(buf[3]) != COLCOND) continue;
    const int code = Nint(buf[5]);
    const std::span<const float> terms(buf.data() + 6, 36);
    int st = 0;
    switch (code) {
      case 11:
      case 31:
        control(find(code), false);
        PUTMAD(pair.view(), kindName(find(code)), 0.0f, 6, 6, terms, st);
        break;
      case 22:
      case 32:
        control(find(code), true);
        PUTMAD(pair.view(), kindName(find(code)), 0.0f, 6, 6, terms, st);
        if (code == 22) viscous = true;
        break;
      case 12:
      case 21: {
        if (!ReadHydroRecord("WDRESREF", {Nint(buf[4])}, ref) || ref.size() < 4) break;
        float w = -1.0f;
        const int ng = Nint(ref[3]);
        for (int g = 0; g < ng && 6 + 3 * g < static_cast<int>(ref.size()); ++g)
          if (Nint(ref[static_cast<std::size_t>(4 + 3 * g)]) == 2) w = ref[static_cast<std::size_t>(6 + 3 * g)];
        if (w < 0.0f) break;
        bool& made = code == 12 ? addedMade : potentialMade;
        if (!made) control(find(code), true);
        made = true;
        if (code == 21) potential = true;
        PUTMAD(pair.view(), kindName(find(code)), w, 6, 6, terms, st);
        break;
      }
      default: break;
    }
  }
  if (!(potential && viscous)) return;
  const Kind& total = kKinds.back();
  control(total, true);
  std::array<float, 36> vis{}, pot{}, sum{};
  int nr = 6, nc = 6, st = 0;
  GETMAD(pair.view(), kindName(find(22)), 0.0f, nr, nc, vis, st);
  if (st != 0) return;
  std::array<float, kRsMaxMatrixFrequencies> frq{};
  int nf = 201;
  CHKMAT(I == J ? std::string_view{} : pair.view(), kindName(find(21)), nf, frq, st);
  if (st != 0) return;
  for (int k = 0; k < nf; ++k) {
    nr = nc = 6;
    GETMAD(pair.view(), kindName(find(21)), frq[static_cast<std::size_t>(k)], nr, nc, pot, st);
    if (st != 0) continue;
    for (std::size_t t = 0; t < 36; ++t) sum[t] = pot[t] + vis[t];
    PUTMAD(pair.view(), kindName(total), frq[static_cast<std::size_t>(k)], 6, 6, sum, st);
  }
}

void KCREAD(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view item = ACTION.size() >= 11 ? ACTION.substr(8, 3) : std::string_view{};
  if (item == "Upd") return Update(STATUS);
  if (item == "Acc") return Accept(STATUS);
  rscb::Illegal("KCREAD", ACTION, STATUS);
}

void KvRegisterHydrodynamicCallbacks() {
  AIRGCB(1, Kind1Routine(KCREAD), "KCREAD");
  AIRGCB(1, Kind1Routine(KCRUNF), "KCRUNF");
}

}  // namespace korvel
