// KCCREF: the CREATE callback of the response-statistics module.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavedirs.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/kept.h"
#include "qb/src/names.h"
#include "respstat/callbacks.h"
#include "respstat/dirs.h"
#include "respstat/callbacks_internal.h"
#include "respstat/longterm.h"
#include "respstat/response_spectra.h"
#include "respstat/respvar_create.h"
#include "respstat/shortterm.h"
#include "respstat/spectra.h"
#include "respstat/startup.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

// The table is filled once, on the first call, and each later call hands out the same object. The
// reference is not const, so a change made through it is seen by later accepts. Accept and
// AcceptWaveSpectrum test an entry for null before they call it and report a null one as not
// available.
RsComputations& KvResponseComputations() {
  static RsComputations c = [] {
    RsComputations r;
    RsInstallWaveSpectra(r);
    RsInstallWaveSpectrumChanges(r);
    r.CRESTR = CRESTR;
    RsInstallSpecificPoints(r);
    RsInstallVariableChanges(r);
    RsInstallResponseVariables(r);
    RsInstallResponseSpectra(r);
    RsInstallLongTerm(r);
    return r;
  }();
  return c;
}

namespace rscb {

// Sets STATUS but cannot stop its caller. It returns void so that a void callback can write
// "return Illegal(...)" and leave in the same statement.
void Illegal(std::string_view routine, std::string_view ACTION, int& STATUS) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(PaddedTrim(ACTION));
  MSGUSE(5);
  STATUS = 1;
}

// WHAT is set between "The" and "(ROUTINE) is not available", so it has to be a noun phrase
// without its article, such as "workability analysis".
void NotAvailable(std::string_view what, std::string_view routine, int& STATUS) {
  MSGPUT("The " + std::string(what));
  MSGADD(1, "(" + std::string(routine) + ")");
  MSGADD(1, "is not available in this version of the program.");
  MSGUSE(2);
  STATUS = 1;
}

// Each line is put on its own and the whole is issued once. With newTry set, XSNTRY is called
// after the message. FillNames asks for that, while the refusals in Update do not.
void Refuse(std::initializer_list<std::string_view> lines, int& STATUS, bool newTry) {
  for (std::string_view l : lines) MSGPUT(l);
  MSGUSE(2);
  if (newTry) XSNTRY(1);
  STATUS = 1;
}

namespace {

// The names a list was filled with, kept while nothing its reading read has
// been written, made or deleted: a dialog fills its lists each time it is
// opened (each command of a command file), and a use of the kept names
// counts the accesses of the reading it stands for again.
struct KeptNames {
  QbKept kept;
  // The names stand back to back, kRsNameLength characters each and without separators, so the
  // size is n * kRsNameLength.
  std::vector<char> names;
  int n = 0;
};

struct KeptLists {
  KeptLists() : lists() {}
  std::unordered_map<std::string, KeptNames> lists;  // by field, type, directory and room
};

// The lists are module state bound to the model's lifetime and the database reset layer, not a
// plain static: names read from one model must not be offered for another.
KeptLists& Lists() { return ModuleState<KeptLists, Lifetime::Model, ResetLayer::Database>::Get(); }

// The names of FIELD's rows of TYPE, at most MAXN, into NAMES: those kept
// when they still hold, else listed (and kept unless the room was filled,
// when the listing may have said so: it says it again next time). The
// functions are listed anew each time: nearly every command of the module
// makes one (a spectrum), so their list would not hold from one command to
// the next, and its check would only add to the listing.
void ListNames(std::string_view field, std::string_view type, bool common, int maxn, int& n, std::span<char> names) {
  if (field == "FUN.NAM") {
    const rscb::Where where(common);
    LSTRVA(field, type, maxn, n, names, kRsNameLength);
    return;
  }
  // The zero character keeps field and type apart, as "AB" with "C" would otherwise give the same
  // key as "A" with "BC". The type needs no such mark after it, because the letter and the digits
  // can be told off from the end of the key.
  std::string key(field);
  key += '\0';
  key += type;
  key += common ? 'C' : 'D';
  // The room is part of the key because it decides whether a listing counts as complete: a
  // spreading list asks for one name fewer than the others.
  key += std::to_string(maxn);
  // The first request for a key makes an empty entry here. The reference stays good if other lists
  // are added, since an unordered_map does not move its elements when it grows.
  KeptNames& k = Lists().lists[key];
  // Set before the kept names are checked, so that the check and a new listing both run under the
  // same choice of directory.
  const rscb::Where where(common);
  if (k.kept.Holds()) {
    // This copy checks no bounds. It fits because names are kept only when there are fewer than
    // maxn of them, and maxn is in the key.
    std::copy(k.names.begin(), k.names.end(), names.begin());
    n = k.n;
    k.kept.Use();
    return;
  }
  {
    // The recording lasts as long as this object. The block ends it right after the listing,
    // before OnTablesRead and the look-up of the field's own table.
    const QbKept::Reading reading(k.kept, QbKept::Scope::kEveryDirectory);
    LSTRVA(field, type, maxn, n, names, kRsNameLength);
  }
  k.kept.OnTablesRead();
  // It rests on its own table too: a list of no rows (or of rows whose
  // reading counts nothing) read no table that says so.
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID(field, tab, fld, kind, ierr);
  if (ierr == 0) k.kept.OnTable(tab);
  // A list that exactly fills the room is not kept, since it may have been cut short: with maxn
  // 10, nine names are kept and ten are not. The caller still gets the names and n as listed. The
  // test for a negative n also protects the length worked out below.
  if (ierr != 0 || n < 0 || n >= maxn) {
    k.kept.Forget();
    return;
  }
  k.n = n;
  // Only the n names are copied. The caller's buffer is uninitialised past them.
  k.names.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n) * kRsNameLength);
}

}  // namespace

// Returns true when the dialog took the names. Any failure also sets STATUS to 1, so a caller may
// ignore the result, as KCCREF does.
bool FillNames(std::string_view ident, std::string_view field, std::string_view type, bool common,
               std::string_view empty, bool spreading, int& STATUS) {
  // The list's room is not cleared: the listing writes every entry it
  // counts, blanks included, and nothing past them is read.
  const std::size_t room = static_cast<std::size_t>(kRsMaxNames) * kRsNameLength;
  const auto buffer = std::make_unique_for_overwrite<char[]>(room);
  const std::span<char> names(buffer.get(), room);
  int n = 0;
  // A spreading list leaves one place free for "NONE". Without it, a full listing would put that
  // entry past the end of the buffer.
  ListNames(field, type, common, kRsMaxNames - (spreading ? 1 : 0), n, names);
  if (spreading) {
    PadInto(names.subspan(static_cast<std::size_t>(n) * kRsNameLength, kRsNameLength), "NONE");
    ++n;
  }
  if (n == 0) {
    Refuse({empty}, STATUS, true);
    return false;
  }
  int put = 0, st = 0;
  // The view covers just the n names, and the last argument gives their width so that they can be
  // told apart. The characters are not zero-terminated.
  XSPTVC(ident, std::string_view(names.data(), static_cast<std::size_t>(n) * kRsNameLength), n, put, st, kRsNameLength);
  if (st != 0) STATUS = 1;
  return st == 0;
}

}  // namespace rscb

namespace {

using rscb::Steps;

// The codes are views, their lengths known when compiled: each action
// code of every callback is compared with them.
struct NameCheck {
  std::string_view code;
  bool common;
  const char* field;
  // The eight $ signs match the eight characters of the name that CheckName reads and hands to
  // MSGCHR after this text.
  const char* message;
};
// An object whose dialog checks names needs a row here, because KCCREF refuses a "Nam" item that
// matches none. The first flag picks the directory and has to agree with where the field's table
// is kept.
constexpr NameCheck kNameChecks[] = {
    {"Cre+RVa+Nam+Acc", false, "TRC.NAM", "Response variable $$$$$$$$ already exists"},
    {"Cre+SPP+Nam+Acc", true, "SPP.NAM", "Specific point $$$$$$$$ already exists"},
    {"Cre+SPR+Nam+Acc", true, "SPD.NAM", "Curve $$$$$$$$ already exists"},
    {"Cre+WSP+Nam+Acc", true, "FUN.NAM", "The name $$$$$$$$ is already in use"},
    {"Cre+Wor+Nam+Acc", false, "WAC.NAM", "Workability analysis named $$$$$$$$ already exists"},
};

struct NameList {
  // Up to four action codes share a row when they list the same names. Places not used stay empty
  // views, which KCCREF skips.
  std::array<std::string_view, 4> codes;
  std::array<const char*, 4> idents;  // one per code, or the first for all
  const char* field;
  bool common;
  const char* type;
  const char* empty;  // null: a spreading list, never empty
};
constexpr NameList kNameLists[] = {
    {{"Cha+LTF+RNm+Fil", "Cre+LTF+RNm+Fil"}, {"ResNam"}, "TRC.NAM", false, "", "No Fatigue-computation is created"},
    {{"Cha+LTR+RNm+Fil", "Cre+LTR+RNm+Fil"}, {"ResNam"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cha+LTR+RNW+Fil", "Cre+LTR+RNW+Fil"}, {"ResNamNW"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cha+LTR+PNm+Fil", "Cre+LTR+PNm+Fil"}, {"PoiNam"}, "SPP.NAM", true, "", "No specific points exist"},
    {{"Cre+RCS+R1N+Fil"}, {"Resp1"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cre+RCS+R2N+Fil"}, {"Resp2"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cre+RCS+Spc+Fil", "Cre+RSp+Spc+Fil"}, {"WavSpc"}, "FUN.NAM", true, "WAV-SPC", "No wave spectra exist"},
    {{"Cre+RCS+Spr+Fil", "Cre+RSp+Spr+Fil", "Cre+STR+Spr+Fil"}, {"WavSpr"}, "FUN.NAM", true, "WAV-SPR", nullptr},
    {{"Cre+RSp+RNm+Fil", "Cre+STR+RNm+Fil"}, {"ResNam"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cre+RVa+PNm+Fil"}, {"PoiNam"}, "SPP.NAM", true, "", "No specfic points exist"},
    {{"Cre+RVa+RCN+Fil"}, {"ResNam"}, "TRC.NAM", false, "RIGID-MOTION", "No motion response variables exist"},
    {{"Cre+RVa+RFN+Fil"}, {"FirNam"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cre+RVa+RSN+Fil"}, {"SecNam"}, "TRC.NAM", false, "", "No response variables exist"},
    {{"Cre+WSP+GNm+Fil", "Cre+WSP+JNm+Fil", "Cre+WSP+PNm+Fil", "Cre+WSP+INm+Fil"},
     {"GSDNam", "JSDNam", "PSDNam", "ISDNam"},
     "WST.NAM",
     true,
     "SCATTER",
     "No wave statistics exist"},
};

// A code added here also needs its item part looked at in FillDirections: all but Di1, Di2 and DNW
// fill "WavDir".
constexpr std::string_view kDirectionLists[] = {
    "Cha+LTR+Di1+Fil", "Cha+LTR+Di2+Fil", "Cha+LTF+Di1+Fil", "Cre+LTF+Di1+Fil", "Cre+LTR+Di1+Fil", "Cre+LTR+Di2+Fil",
    "Cre+RCS+Dir+Fil", "Cre+RSp+Dir+Fil", "Cre+STR+Dir+Fil", "Cre+Wor+Dir+Fil", "Cre+LTR+DNW+Fil", "Cha+LTR+DNW+Fil"};

bool Exists(bool common, std::string_view field, std::string_view type = "") {
  // The guard has to be a named object. An unnamed temporary would be gone before the look-up on
  // the next line.
  const rscb::Where where(common);
  return ZUEXIS(field, type, "");
}

// A free name leaves STATUS as it was. A name that cannot be read fails without a message from
// here, and a taken one gives the message and a new try.
void CheckName(const NameCheck& c, int& STATUS) {
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  bool taken = false;
  {
    // The directory choice covers the look-up alone and ends with the block, before any message or
    // dialog call.
    const rscb::Where where(c.common);
    taken = ZUEXIS(c.field, "", name.view());
  }
  if (!taken) return;
  MSGPUT(c.message);
  MSGCHR(name.view());
  MSGUSE(2);
  XSNTRY(1);
  STATUS = 1;
}

void FillDirections(std::string_view item, int& STATUS) {
  // The room is not cleared: the directions read are written, and only
  // those are listed.
  const auto room = std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(kRsMaxNames));
  const std::span<float> angles(room.get(), static_cast<std::size_t>(kRsMaxNames));
  int n = 0, st = 0;
  {
    // The directions are read with directory 1 in force. The block ends that before the dialog is
    // filled.
    const RsKeptDirectory common(1);
    ZUGDIR(kRsMaxNames, n, angles, st);
  }
  const char* ident = item == "Di1" ? "WavDi1" : item == "Di2" ? "WavDi2" : item == "DNW" ? "WavDi1NW" : "WavDir";
  int put = 0;
  st = 0;
  // The count becomes the length of the span below, so it is held to the buffer's size: -1 becomes
  // 0, and a count above kRsMaxNames becomes kRsMaxNames.
  n = std::clamp(n, 0, kRsMaxNames);
  XSPRVC(ident, std::span<const float>(angles.data(), static_cast<std::size_t>(n)), n, put, st);
  if (st != 0) STATUS = 1;
}

// Each branch gives the items of one dialog their opening state through a chain of steps, whose
// outcome is looked at once, at the end. Refusals come before the first step, so a refused dialog
// has had no item changed here.
void Update(std::string_view object, int& STATUS) {
  Steps s;
  if (object == "Cre+Wor") {
    s.undef("Resp").undef("Allow").undef("WavDir");
  } else if (object == "Cre+STR") {
    s.undef("ResNam").undef("WavDir").text("WavSpr", "NONE");
  } else if (object == "Cre+RSp") {
    s.undef("ResNam").undef("WavDir").undef("WavSpc").text("WavSpr", "NONE");
  } else if (object == "Cre+RCS") {
    s.undef("WavDir").undef("WavSpc").text("WavSpr", "NONE");
  } else if (object == "Cha+LTF" || object == "Cre+LTF") {
    if (!Exists(false, "TRC.NAM")) {
      rscb::Refuse({"No response variable exist.", "Cannot create long term fatigue."}, STATUS, false);
      return;
    }
    s.undef("ResNam").undef("WavDi1");
  } else if (object == "Cha+LTR" || object == "Cre+LTR") {
    const bool points = Exists(true, "SPP.NAM"), variables = Exists(false, "TRC.NAM");
    if (!points && !variables) {
      rscb::Refuse({"No response variable or specific point exist.", "Cannot create long term response."}, STATUS,
                   false);
      return;
    }
    // Buttons get -1 when the data they need exist and 1 when they do not. With points but no
    // variables, RVarBtn and RVNWBtn get 1 and SlamBtn gets -1.
    s.valid("RVarBtn", variables ? -1 : 1)
        .valid("RVNWBtn", variables ? -1 : 1)
        .valid("SlamBtn", points ? -1 : 1)
        .alt("LTRTyp", "Response Variable")
        .undef("ResNam")
        .undef("ResNamNW")
        .undef("WavDi1")
        .undef("WavDi1NW")
        .real("Slam", 1.0f)
        .real("Thres", 0.15f)
        .undef("WavDi2");
  } else if (object == "Cre+RVa") {
    const bool points = Exists(true, "SPP.NAM"), variables = Exists(false, "TRC.NAM"),
               motions = Exists(false, "TRC.NAM", "RIGID-MOTION");
    // Combined motion needs both a specific point and a rigid-motion variable, while the other
    // combinations need any response variable. Variables without points therefore open the dialog
    // on "General Combination", and an empty model opens it on "User Specified".
    const bool m = points && motions, r = variables;
    s.alt("RType", m   ? "Combined Motion"
                   : r ? "General Combination"
                       : "User Specified")
        .valid("CombMot", m ? -1 : 1)
        .valid("FirstDer", r ? -1 : 1)
        .valid("GenComb", r ? -1 : 1)
        .valid("SecondDer", r ? -1 : 1)
        .valid("PoiNam", m ? -1 : 0);
    // The item is cleared only when it is made valid. Without motions it gets 0, and no undef step
    // follows.
    if (m) {
      s.valid("ResNam", -1).undef("ResNam");
    } else {
      s.valid("ResNam", 0);
    }
    s.alt("MType", "Displacement").alt("RelAbs", "Absolute").alt("RMode", "Z").alt("AMode", "Z");
    s.valid("FirNam", r ? -1 : 0);
    if (r) {
      s.valid("GResp", -1).undef("GResp").valid("Fact", -1).undef("Fact");
    } else {
      s.valid("GResp", 0).valid("Fact", 0);
    }
    s.valid("SecNam", r ? -1 : 0).undef("Fronu").undef("UDir").undef("UFreq").undef("Real").undef("Imag");
  } else if (object == "Cre+WSP") {
    s.alt("SpcTyp", "Pierson Moskowitz")
        .alt("GSFR", "Single")
        .real("GFL", 5)
        .real("GFN", 4)
        .real("GSDL", 5)
        .real("GSDN", 4)
        .real("GSL", 5)
        .real("GSN", 4)
        .alt("JSFR", "Single")
        .alt("FHsAl", "Hs Tz")
        .real("JFHGam", 3.3f)
        .real("JFHSiA", 0.07f)
        .real("JFHSiB", 0.09f)
        .real("JFAGam", 3.3f)
        .real("JFASiA", 0.07f)
        .real("JFASiB", 0.09f);
    // The three items for scatter diagrams depend on stored SCATTER statistics, and the JSD values
    // are preset only when there are some. The other JONSWAP groups get the same 3.3, 0.07 and
    // 0.09 in any case.
    const bool scatter = Exists(true, "WST.NAM", "SCATTER");
    s.valid("GSDVal", scatter ? -1 : 1).valid("JSDVal", scatter ? -1 : 1).valid("PSDVal", scatter ? -1 : 1);
    if (scatter) s.real("JSDGam", 3.3f).real("JSDSiA", 0.07f).real("JSDSiB", 0.09f);
    s.alt("SHsAl", "Hs Tz")
        .real("JSHGam", 3.3f)
        .real("JSHSiA", 0.07f)
        .real("JSHSiB", 0.09f)
        .real("JSAGam", 3.3f)
        .real("JSASiA", 0.07f)
        .real("JSASiB", 0.09f)
        .alt("PSFR", "Single")
        .alt("TSFR", "Single")
        .alt("ISFR", "Single")
        .undef("Freq")
        .undef("Dens")
        .undef("Head-2D")
        .undef("Freq-2D")
        .undef("Dens-2D");
  }
  if (!s.ok) STATUS = 1;
}

// The alternative of item KEY matched against the texts; 0 when none or
// several match, -1 when it cannot be read.
int Choice(std::string_view key, std::initializer_list<std::string_view> texts) {
  // Twenty characters hold the longest text matched here, the 17 of "Pierson Moskowitz".
  Chars<20> alt;
  int st = 0;
  XSGALT(key, alt, st);
  if (st != 0) return -1;
  const std::vector<std::string_view> list(texts);
  // The result is the 1-based place in TEXTS, so the order in which a caller lists its texts fixes
  // what each number means. Negative results of KEYMAT become 0, which leaves -1 for an item that
  // could not be read.
  return std::max(KEYMAT(alt.trimmed(), list, static_cast<int>(list.size())), 0);
}

void AcceptWaveSpectrum(int& STATUS) {
  const RsComputations& c = KvResponseComputations();
  const int type = Choice("SpcTyp", {"General Gamma", "JONSWAP", "Pierson Moskowitz", "User Specified", "Torsethaugen",
                                     "Ochi Hubble", "2D User Specified", "ISSC"});
  if (type <= 0) {
    STATUS = 1;
    return;
  }
  // Indexed by type - 1, in the order of the texts above: "Torsethaugen" is type 5 and takes
  // "TSFR". The two user-specified types have no range item, so their entry is null and mode stays
  // 0. A new type needs its place in the texts, in this table and in the switch.
  static constexpr const char* kRange[] = {"GSFR", "JSFR", "PSFR", nullptr, "TSFR", "OHFR", nullptr, "ISFR"};
  int mode = 0;
  if (kRange[type - 1] != nullptr) {
    mode = Choice(kRange[type - 1], {"Full Range", "Scatter Diagram", "Single"});
    if (mode <= 0) {
      STATUS = 1;
      return;
    }
  }
  // The mode is captured by reference and must be settled before this is called.
  const auto run = [&](RsComputations::Mode f, const char* name) {
    if (f == nullptr) return rscb::NotAvailable("creation of this wave spectrum", name, STATUS);
    f(mode, STATUS);
  };
  const auto plain = [&](RsComputations::Plain f, const char* name) {
    if (f == nullptr) return rscb::NotAvailable("creation of this wave spectrum", name, STATUS);
    f(STATUS);
  };
  switch (type) {
    case 1: return run(c.CREGAM, "CREGAM");
    case 2: {
      int param = 0;
      // The parameter item depends on the range: mode 1 reads "FHsAl" and mode 3 reads "SHsAl".
      // For a scatter diagram, mode 2, nothing is read and param goes on as 0.
      if (mode != 2) {
        param = Choice(mode == 1 ? "FHsAl" : "SHsAl", {"Hs Tz", "Alpha OmegaP"});
        if (param <= 0) {
          STATUS = 1;
          return;
        }
      }
      if (c.CREJON == nullptr) return rscb::NotAvailable("creation of this wave spectrum", "CREJON", STATUS);
      return c.CREJON(mode, param, STATUS);
    }
    case 3: return run(c.CREPMS, "CREPMS");
    case 4: return plain(c.CREUSR, "CREUSR");
    case 5: return run(c.CRETOR, "CRETOR");
    case 6: return run(c.CREOCH, "CREOCH");
    case 7: return plain(c.CREU2D, "CREU2D");
    // Only type 8, ISSC, gets here: Choice was given eight texts, and results of 0 or less have
    // already returned.
    default: return run(c.CREISS, "CREISS");
  }
}

void Accept(std::string_view ACTION, std::string_view object, int& STATUS) {
  const RsComputations& c = KvResponseComputations();
  // The action code is passed on whole, so one routine can serve both the "Cha" and the "Cre" form
  // of a dialog and tell them apart itself.
  const auto action = [&](RsComputations::Action f, const char* name, const char* what) {
    if (f == nullptr) return rscb::NotAvailable(what, name, STATUS);
    f(ACTION, STATUS);
  };
  if (object == "Cha+LTF" || object == "Cre+LTF") return action(c.CRELTF, "CRELTF", "long-term fatigue computation");
  if (object == "Cha+LTR" || object == "Cre+LTR") return action(c.CRELTR, "CRELTR", "long-term response computation");
  if (object == "Cre+RCS" || object == "Cre+RSp") return action(c.CRERCS, "CRERCS", "response spectrum computation");
  if (object == "Cre+STR") return action(c.CRESTR, "CRESTR", "short-term response computation");
  if (object == "Cre+Wor") return action(c.CREWOR, "CREWOR", "workability analysis");
  if (object == "Cre+RVa") {
    if (c.CRERVA == nullptr) return rscb::NotAvailable("creation of response variables", "CRERVA", STATUS);
    return c.CRERVA(STATUS);
  }
  if (object == "Cre+SPP") {
    Chars<8> name;
    Chars<72> descr;
    std::array<float, 3> xyz{};
    // Each read has a status of its own, because all five are made before the test and a later
    // success must not hide an earlier failure.
    int st = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    XSGTXT("Name", name, st);
    XSGTXT("Descr", descr, s2);
    XSGREA("XCoor", xyz[0], s3);
    XSGREA("YCoor", xyz[1], s4);
    XSGREA("ZCoor", xyz[2], s5);
    if (st != 0 || s2 != 0 || s3 != 0 || s4 != 0 || s5 != 0) {
      STATUS = 1;
      return;
    }
    if (c.CRESPP == nullptr) return rscb::NotAvailable("creation of specific points", "CRESPP", STATUS);
    // Directory 1 is in force while the point is created. The object lives until the return below
    // has made its call.
    const RsKeptDirectory common(1);
    return c.CRESPP(1, name.view(), descr.view(), xyz, STATUS);
  }
  if (object == "Cre+SPR") {
    Chars<8> name;
    Chars<72> descr;
    int st = 0, s2 = 0;
    XSGTXT("Name", name, st);
    XSGTXT("Descr", descr, s2);
    if (st != 0 || s2 != 0) {
      STATUS = 1;
      return;
    }
    if (c.CRESPD == nullptr) return rscb::NotAvailable("creation of speed-reduction curves", "CRESPD", STATUS);
    return c.CRESPD(name.view(), descr.view(), STATUS);
  }
  if (object == "Cre+SPW") {
    Chars<8> name;
    int st = 0;
    XSGTXT("Name", name, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    if (c.CRESPW == nullptr) return rscb::NotAvailable("directions of speed-reduction curves", "CRESPW", STATUS);
    return c.CRESPW(name.view(), STATUS);
  }
  if (object == "Cre+WSP") return AcceptWaveSpectrum(STATUS);
}

}  // namespace

void KCCREF(std::string_view ACTION, int& STATUS) {
  // The routines below only ever raise STATUS to 1, so it has to be cleared here first.
  STATUS = 0;
  // Declared ahead of the rest so that it outlives all work done here, whichever return is taken.
  const RsKeptDirectory kept;
  const Chars<40> code(rscb::ActionTrimmed(ACTION));
  // "Cre+RVa+Nam+Acc" gives object "Cre+RVa" and item "Nam". The parts are cut from the full-width
  // view because substr throws when it starts past the end, as it would for a trimmed code of
  // fewer than eight characters. The views point into code, which must stay alive as long as they
  // are used.
  const std::string_view whole = code.trimmed(), object = code.view().substr(0, 7), item = code.view().substr(8, 3);
  // Name checks end in "+Acc" as well, but their item part is "Nam". They are settled here and
  // never reach Accept.
  if (item == "Nam") {
    for (const NameCheck& c : kNameChecks) {
      if (whole == c.code) return CheckName(c, STATUS);
    }
    // A name check of an object with no table of its own checks nothing:
    // it is refused.
    return rscb::Illegal("KCCREF", ACTION, STATUS);
  }
  // Every list's code ends in "+Fil": the update and the acceptance of a
  // dialog skip the lists.
  if (whole.ends_with("+Fil")) {
    for (const NameList& l : kNameLists) {
      for (std::size_t k = 0; k < l.codes.size(); ++k) {
        if (l.codes[k].empty() || whole != l.codes[k]) continue;
        // "Cre+WSP+JNm+Fil" is the second code of its row and fills "JSDNam". "Cre+RSp+Spc+Fil" is
        // also a second code, but its row has one item, so it falls back to "WavSpc".
        const char* ident = l.idents[k] != nullptr ? l.idents[k] : l.idents[0];
        // A null text for the empty list marks the row as spreading. It is turned into an empty
        // view here because a string_view must not be made from a null pointer.
        rscb::FillNames(ident, l.field, l.type, l.common, l.empty == nullptr ? "" : l.empty, l.empty == nullptr,
                        STATUS);
        return;
      }
    }
    for (const std::string_view d : kDirectionLists) {
      if (whole == d) return FillDirections(item, STATUS);
    }
  }
  if (item == "Upd") return Update(object, STATUS);
  // A "+Fil" code found in neither table comes through to here too, and is refused unless its item
  // part is "Upd" or "Acc".
  if (item != "Acc") return rscb::Illegal("KCCREF", ACTION, STATUS);
  Accept(ACTION, object, STATUS);
}

void KvRegisterResponseStatisticsCallbacks() {
  // The routine and its name as text are given separately, and the compiler does not check that
  // they agree. A renamed callback needs both changed.
  AIRGCB(1, Kind1Routine(KCCREF), "KCCREF");
  AIRGCB(1, Kind1Routine(KCCHAF), "KCCHAF");
  AIRGCB(1, Kind1Routine(KCDEFF), "KCDEFF");
  AIRGCB(1, Kind1Routine(KCDELF), "KCDELF");
  AIRGCB(1, Kind1Routine(KCLSTF), "KCLSTF");
  AIRGCB(1, VersionRoutine(VERSION_5), "VERSION_5");
}

}  // namespace korvel
