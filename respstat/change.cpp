// KCCHAF: the CHANGE callback of the response-statistics module.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/callbacks_internal.h"
#include "respstat/dirs.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/startup.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// What the callback keeps between calls.
struct ChangeState {
  // Set when the dialog opens and when a name is chosen. The Froude update, the general update and
  // FillDirections take the variable from here and not from the dialog's "Name" item, so one of
  // those two updates must come first.
  Chars<8> variable;  // the response variable last shown
  // UpdateSpectrum sets this on every path that reaches CHAWSP, and FillParameters reads it to
  // know whose parameters to list.
  Chars<8> spectrum;  // the wave spectrum last read or shown
  // The matrix alternative shown when the dialog opens. An element update sets it to the matrix
  // just touched, so a reopened dialog starts on that one.
  Chars<20> matrixType{"Body Matrix"};
};
ChangeState& State() { return ModuleState<ChangeState, Lifetime::Model, ResetLayer::Session>::Get(); }

// Only the value 1 counts as several bodies; every other value, the initial 0 included, takes the
// single-body path.
bool MultipleBody() {
  int32_t m = 0;
  settings::kMultipleBody.get(m);
  return m == 1;
}

// The distinct directions and Froude numbers of a response variable.
struct Spread {
  // Both lists have full capacity from the start because FNDTRC writes into storage its caller
  // provides. Only the first nd directions and ns speeds mean anything; the rest is zero filling.
  std::vector<float> dirs = std::vector<float>(kRsMaxRows), speeds = std::vector<float>(kRsMaxRows);
  int nd = 0, ns = 0;
};
// True says only that the lookup gave status 0. Callers that go on to read dirs[0] or speeds[0]
// test the counts themselves.
bool Find(std::string_view name, Spread& s) {
  int st = 0;
  FNDTRC(name, s.nd, s.dirs, s.ns, s.speeds, st);
  return st == 0;
}

// Shows the variable's text (when asked) and its values for DIR and FROUDE.
void Refresh(std::string_view name, float dir, float froude, bool text, int& STATUS) {
  Chars<16> type;
  Chars<216> lines;
  int32_t cpx = 0;
  float dep = 0.0f;
  int st = 0;
  // The text buffer is three lines of 72 characters, 216 in all, of which the dialog shows the
  // first.
  ACCTRC("GET", name, type, lines, 72, cpx, dep, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  std::vector<float> frq(kRsMaxFrequencies), re(kRsMaxFrequencies), im(kRsMaxFrequencies);
  int n = 0;
  GETTRD(name, dir, froude, n, frq, re, im, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // The description belongs to the variable and not to a direction or speed, so a caller that
  // changes only those passes false and leaves the item alone.
  if (text) {
    XSPTXT("Descr", lines.view().substr(0, 72), st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
  }
  int put = 0;
  // The three lists go out with the same length n, so row k of each belongs to the same frequency.
  // The first failed put ends the loop, and lists already put stay in the dialog.
  for (const auto& [key, values] : {std::pair{"Freq", &frq}, std::pair{"RPart", &re}, std::pair{"IPart", &im}}) {
    XSPRVC(key, std::span<const float>(values->data(), static_cast<std::size_t>(n)), n, put, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
  }
}

void UpdateVariable(std::string_view whole, std::string_view item, int& STATUS) {
  if (!ZUEXIS("TRC.NAM", "", "")) {
    rscb::Refuse({"No response variables exist", "The CHANGE command is terminated"}, STATUS, true);
    return;
  }
  ChangeState& k = State();
  Spread s;
  int st = 0;
  if (whole == "Cha+RVa+Upd") {
    // One blank-filled block of fixed-width fields, kRsNameLength characters per entry. The name
    // proper is the first 8 characters of a field, which is why the first variable is taken as
    // characters 0 to 7.
    std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * kRsNameLength, ' ');
    int n = 0;
    LSTRVA("TRC.NAM", "", kRsMaxNames, n, names, kRsNameLength);
    k.variable = std::string_view(names.data(), 8);
    // The counts are tested here because dirs[0] and speeds[0] are read below without another
    // check.
    if (!Find(k.variable.view(), s) || s.nd < 1 || s.ns < 1) {
      STATUS = 1;
      return;
    }
    XSPTXT("Name", k.variable.view(), st);
    // The item gets -1 when there is a speed worth showing, else 0. Speeds {0} give 0, {5} gives
    // -1 through the second test, and {0, 5} gives -1 through the first.
    if (st == 0) XSPVAL("Froud", (s.ns > 1 || s.speeds[0] != 0.0f) ? -1 : 0, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    return Refresh(k.variable.view(), s.dirs[0], s.speeds[0], true, STATUS);
  }
  if (whole == "Cha+RVa+Nam+Upd") {
    // The choice is read straight into the kept state, where later direction and Froude updates
    // look for it.
    XSGTXT("Name", k.variable, st);
    if (st != 0 || !Find(k.variable.view(), s) || s.nd < 1 || s.ns < 1) {
      STATUS = 1;
      return;
    }
    XSPREA("Froud", s.speeds[0], st);
    if (st == 0) XSPVAL("Froud", s.ns < 2 ? 0 : -1, st);
    if (st == 0) XSPREA("WavDir", s.dirs[0], st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    return Refresh(k.variable.view(), s.dirs[0], s.speeds[0], true, STATUS);
  }
  float froude = 0.0f, dir = 0.0f;
  // A new speed starts again at the variable's first direction. The description is not put again,
  // since the variable is the same.
  if (whole == "Cha+RVa+Fro+Upd") {
    XSGREA("Froud", froude, st);
    if (st != 0 || !Find(k.variable.view(), s) || s.nd < 1) {
      STATUS = 1;
      return;
    }
    XSPREA("WavDir", s.dirs[0], st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    return Refresh(k.variable.view(), s.dirs[0], froude, false, STATUS);
  }
  // The list of chosen names is cleared, and control then falls through to the general update
  // below, which fills the values again.
  if (whole == "Cha+RVa+Nms+Upd") {
    XSPUND("Names", st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
  }
  // Any other update shows the variable, direction and Froude number that
  // the dialog shows.
  int s1 = 0, s2 = 0;
  // Each read has its own status, so the second cannot hide a failure of the first.
  XSGREA("WavDir", dir, s1);
  XSGREA("Froud", froude, s2);
  if (s1 != 0 || s2 != 0 || PaddedTrim(k.variable.view()).empty()) {
    STATUS = 1;
    return;
  }
  // The description is put again only for the items "Upd" and "Nam". For "Cha+RVa+Nms+Upd" the
  // item is "Nms", so just the three value lists are refreshed.
  Refresh(k.variable.view(), dir, froude, item == "Upd" || item == "Nam", STATUS);
}

// The matrix of the element dialog: "BODYMASS" for "Body Matrix", else
// the restoring matrix, and the items of its element and value.
struct MatrixItems {
  const char* kind;
  const char* element;
  const char* value;
};
// UpdateMatrix and Accept both take their item names from here, so the element shown and the
// element stored go through the same dialog items.
MatrixItems ItemsOf(bool body) {
  return body ? MatrixItems{"BODYMASS", "BElem", "BVal"} : MatrixItems{"RESTORING", "RElem", "RVal"};
}

// The data set whose matrix the dialog changes: in a model of several bodies
// the body chosen (a body pair's matrix lives in directory 1), else the
// current data set. PAIR receives the pair key of a pair; false after a
// message when the body cannot be found.
bool SelectBody(Chars<16>& pair, int& STATUS) {
  // An empty pair key stands for a matrix of a single body. With one body nothing else is needed,
  // and the current directory stays as it is.
  pair = "";
  if (!MultipleBody()) return true;
  Chars<72> body;
  int st = 0;
  XSGTXT("Body", body, st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  Chars<16> key, b1, b2;
  LSTBOD(body.view(), key, b1, b2, st);
  if (st != 0) {
    MSGPUT("Cannot find body specification:");
    MSGADD(1, body.trimmed());
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  // A blank second body means the specification names one body, not a pair. Both callers hold a
  // ScopedDirectory around this function because GETBDS may leave another data set current.
  if (PaddedTrim(b2.view()).empty()) {
    int bs = 0;
    GETBDS(b1.view(), bs);
    if (bs != 0) {
      MSGPUT("Cannot find body specification:");
      MSGADD(1, body.trimmed());
      MSGUSE(2);
      STATUS = 1;
      return false;
    }
  } else {
    // The first 5 characters of the key are what the matrix calls receive as the pair; the callers
    // trim its trailing blanks.
    pair = key.view().substr(0, 5);
  }
  return true;
}

void UpdateMatrix(std::string_view whole, int& STATUS) {
  ChangeState& k = State();
  int st = 0;
  if (whole == "Cha+Mat+Upd") {
    if (!MultipleBody()) {
      XSPVAL("Body", 0, st);
    } else {
      XSPVAL("Body", -1, st);
      std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * kRsNameLength, ' ');
      int n = 0;
      {
        // The body names are listed from directory 1, and the inner block ends that selection
        // before the dialog is filled.
        const ScopedDirectory common(1);
        LSTRVA("SUP.NAM", "", kRsMaxNames, n, names, kRsNameLength);
      }
      int nover = 0;
      FLTBOD(kRsMaxNames, names, kRsNameLength, n, nover);
      if (st == 0 && n > 0) XSPTXT("Body", std::string_view(names.data(), kRsNameLength), st);
    }
    rscb::Steps s;
    // The chain takes over the status so far, so a failed "Body" put suppresses every later put
    // and ends as STATUS 1.
    s.ok = st == 0;
    // No element is chosen yet when the dialog opens, so element and value are cleared for both
    // matrices and only the matrix type is set.
    s.undef("BElem").undef("RElem").undef("BVal").undef("RVal").alt("MatTyp", k.matrixType.view());
    if (!s.ok) STATUS = 1;
    return;
  }
  const bool bodyElement = whole == "Cha+Mat+BEl+Upd";
  if (bodyElement || whole == "Cha+Mat+REl+Upd") {
    const ScopedDirectory kept;
    Chars<16> pair;
    if (!SelectBody(pair, STATUS)) return;
    const MatrixItems m = ItemsOf(bodyElement);
    int32_t code = 0;
    XSGINT(m.element, code, st);
    // The element code is row times ten plus column: 35 is row 3, column 5. Codes such as 7 (row
    // 0), 30 (column 0) or 71 (row 7) are refused here, before they can index the array.
    const int i = code / 10, j = code % 10;
    if (st != 0 || i < 1 || i > 6 || j < 1 || j > 6) {
      STATUS = 1;
      return;
    }
    std::array<float, 36> a{};
    int nr = 6, nc = 6;
    // A matrix the source did not give (a WAMIT body has none) starts
    // from zeros.
    if (MatrixExists(pair.trimmed(), m.kind)) GETMAD(pair.trimmed(), m.kind, 0.0f, nr, nc, a, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    XSPINT(m.element, code, st);
    // The matrix is held column by column, so code 35 reads index (3 - 1) + (5 - 1) * 6 = 26.
    if (st == 0) XSPREA(m.value, a[static_cast<std::size_t>((i - 1) + (j - 1) * 6)], st);
    k.matrixType = bodyElement ? "Body Matrix" : "Restoring";
    if (st == 0) XSPALT("MatTyp", k.matrixType.view(), st);
    if (st != 0) STATUS = 1;
    return;
  }
  // Any other matrix update just puts the kept type back.
  XSPALT("MatTyp", k.matrixType.view(), st);
  if (st != 0) STATUS = 1;
}

void UpdatePoint(std::string_view whole, int& STATUS) {
  // Specific points are looked up in directory 1 whichever data set is current.
  const ScopedDirectory common(1);
  if (!ZUEXIS("SPP.NAM", "", "")) {
    rscb::Refuse({"No specific points exist", "The CHANGE command is terminated"}, STATUS, true);
    return;
  }
  rscb::Steps s;
  // On opening no point is chosen, so the items are cleared; the values come with the update that
  // follows the choice of a name.
  if (whole == "Cha+SPP+Upd") {
    s.undef("Descr").undef("XCoor").undef("YCoor").undef("ZCoor");
    if (!s.ok) STATUS = 1;
    return;
  }
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name, st);
  Chars<72> text;
  std::array<float, 3> xyz{};
  if (st == 0) GETSPP(name.view(), text, xyz, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  s.text("Descr", text.view()).real("XCoor", xyz[0]).real("YCoor", xyz[1]).real("ZCoor", xyz[2]);
  if (!s.ok) STATUS = 1;
}

// Fixes the spectrum the dialog is about, the first one listed on opening or else the one named in
// the dialog, and then hands the action code to CHAWSP.
void UpdateSpectrum(std::string_view ACTION, std::string_view whole, int& STATUS) {
  ChangeState& k = State();
  int st = 0;
  {
    // The selection of directory 1 covers the lookup and ends with this block, so CHAWSP runs with
    // the directory that was current before.
    const ScopedDirectory common(1);
    if (!ZUEXIS("FUN.NAM", "WAV-SPC", "")) {
      rscb::Refuse({"No wave spectra exist", "The CHANGE command is terminated"}, STATUS, true);
      return;
    }
    if (whole == "Cha+WSP+Upd") {
      std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * 8, ' ');
      int n = 0;
      ZUFLNA("FUN.NAM", "WAV-SPC", kRsMaxNames, n, names, 8);
      if (n < 1) ZUFLNA("DWC.NAM", "WAV-SPC", kRsMaxNames, n, names, 8);
      if (n < 1) {
        MSGPUT("No wave spectrum exits");
        MSGUSE(0);
        return;
      }
      k.spectrum = std::string_view(names.data(), 8);
      XSPTXT("Name", k.spectrum.view(), st);
    } else {
      XSGTXT("Name", k.spectrum, st);
    }
  }
  if (st != 0) {
    STATUS = 1;
    return;
  }
  const RsComputations& c = KvResponseComputations();
  if (c.CHAWSP == nullptr) return rscb::NotAvailable("change of wave spectra", "CHAWSP", STATUS);
  c.CHAWSP(ACTION, STATUS);
}

void FillElementCodes(std::string_view item, int& STATUS) {
  std::array<int32_t, 36> codes{};
  // Counts through the matrix row by row: i = 0 gives 11, i = 5 gives 16, i = 6 gives 21 and i =
  // 35 gives 66. These are the codes that UpdateMatrix and Accept take apart again.
  for (int i = 0; i < 36; ++i) codes[static_cast<std::size_t>(i)] = (i / 6 + 1) * 10 + i % 6 + 1;
  int put = 0, st = 0;
  XSPIVC(item == "BEl" ? "BElem" : "RElem", codes, 36, put, st);
  if (st != 0) STATUS = 1;
}

void FillBodies(int& STATUS) {
  std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * kRsNameLength, ' ');
  int n = 0;
  {
    const ScopedDirectory common(1);
    LSTRVA("SUP.NAM", "", kRsMaxNames, n, names, kRsNameLength);
  }
  int nover = 0;
  // The list is filtered only in a model of several bodies. FLTBOD may change n, so the put below
  // uses the count as it stands afterwards.
  if (MultipleBody()) FLTBOD(kRsMaxNames, names, kRsNameLength, n, nover);
  int put = 0, st = 0;
  XSPTVC("Body", std::string_view(names.data(), static_cast<std::size_t>(n) * kRsNameLength), n, put, st,
         kRsNameLength);
  if (st != 0) STATUS = 1;
}

void FillDirections(int& STATUS) {
  Spread s;
  // The directions are those of the kept variable, so this fails until an update has set one that
  // can be found.
  if (!Find(State().variable.view(), s)) {
    STATUS = 1;
    return;
  }
  int put = 0, st = 0;
  XSPRVC("WavDir", std::span<const float>(s.dirs.data(), static_cast<std::size_t>(s.nd)), s.nd, put, st);
  if (st != 0) STATUS = 1;
}

void FillParameters(int& STATUS) {
  const ScopedDirectory common(1);
  const std::string_view name = State().spectrum.view();
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int n = 9, st = 0;
  ZUADWC("GET", name, type, text, scl, n, par, st);
  if (st != 0) {
    n = 9;
    // The spectrum is sought through ZUADWC first and through ZUAFUN only when that fails. The
    // count goes in as the capacity of the array and comes back changed, so it is set to 9 again
    // before the second try.
    ZUAFUN("GET", name, type, text, scl, n, par, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
  }
  std::vector<std::string_view> names;
  const std::string_view t = type.trimmed();
  if (t == "WAV-SPC-PM" || t == "WAV-SPC-US2D") {
    names = {"Hs", "Tz"};
  } else if (t == "WAV-SPC-ISSC") {
    names = {"Hs", "T1"};
  } else if (t == "WAV-SPC-JONSWAP") {
    // The ninth parameter tells how a JONSWAP spectrum was given: a value that rounds to 1 means
    // Hs and Tz, anything else Alpha and Omega-p. With fewer than 9 parameters the second form is
    // assumed.
    if (n >= 9 && std::lround(par[8]) == 1) {
      names = {"Hs", "Tz"};
    } else {
      names = {"Alpha", "Omega-p"};
    }
    // The three shape parameters follow either pair, so a JONSWAP spectrum lists five names.
    names.insert(names.end(), {"Gamma", "Sigma-A", "Sigma-B"});
  } else if (t == "WAV-SPC-GAMMA") {
    names = {"Hs", "Tz", "L", "N"};
  } else if (t == "WAV-SPC-TH") {
    names = {"Hs", "Tp"};
  } else if (t == "WAV-SPC-OCHIHUBB") {
    names = {"HsS", "TpS", "GamS", "HsW", "TpW", "GamW"};
  }
  // A spectrum of another type (a user-specified one) has no parameters
  // to list: the list is empty.
  std::string texts;
  // Each name is padded to 8 characters because the put below cuts the text into fields of 8: "Hs"
  // and "Tz" become 16 characters, two entries.
  for (std::string_view p : names) texts += std::string(Chars<8>(p).view());
  int put = 0;
  if (names.empty()) {
    XSPUND("Param", st);
  } else {
    XSPTVC("Param", texts, static_cast<int>(names.size()), put, st, 8);
  }
  if (st == 0) XSPREA("Rot", 0.0f, st);
  if (st != 0) STATUS = 1;
}

// Reads the accepted dialog and stores the change. Matrices are changed here directly; variables,
// points and spectra go to installed computations, each tested for null before its call.
void Accept(std::string_view object, int& STATUS) {
  const RsComputations& c = KvResponseComputations();
  int st = 0;
  if (object == "Cha+RVa") {
    Chars<20> type;
    XSGALT("Type", type, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    // Mirroring works on a list of variables, passed on as n packed names of 8 characters; every
    // other type changes the one variable in "Name".
    if (type == "Mirror") {
      std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * 8, ' ');
      int32_t n = 0;
      XSGTVC("Names", names, kRsMaxNames, n, st, 8);
      if (st != 0) {
        STATUS = 1;
        return;
      }
      if (c.MIRRVA == nullptr) return rscb::NotAvailable("mirroring of response variables", "MIRRVA", STATUS);
      return c.MIRRVA(n, names, 8, STATUS);
    }
    Chars<8> name;
    Chars<72> descr;
    int s2 = 0;
    XSGTXT("Name", name, st);
    XSGTXT("Descr", descr, s2);
    if (st != 0 || s2 != 0) {
      STATUS = 1;
      return;
    }
    if (c.CHARVA == nullptr) return rscb::NotAvailable("change of response variables", "CHARVA", STATUS);
    return c.CHARVA(name.view(), descr.view(), STATUS);
  }
  if (object == "Cha+Mat") {
    const ScopedDirectory kept;
    Chars<16> pair;
    if (!SelectBody(pair, STATUS)) return;
    Chars<20> type;
    XSGALT("MatTyp", type, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    // Any type other than "Body Matrix" is taken as the restoring matrix.
    const MatrixItems m = ItemsOf(type == "Body Matrix");
    int32_t code = 0;
    float value = 0.0f;
    int s2 = 0;
    XSGINT(m.element, code, st);
    XSGREA(m.value, value, s2);
    const int i = code / 10, j = code % 10;
    // Everything is checked before the first write, so a refused element or value leaves the
    // stored matrix untouched.
    if (st != 0 || s2 != 0 || i < 1 || i > 6 || j < 1 || j > 6) {
      STATUS = 1;
      return;
    }
    std::array<float, 36> a{};
    int nr = 6, nc = 6;
    // An existing matrix is read whole, so the other 35 elements are written back unchanged.
    if (MatrixExists(pair.trimmed(), m.kind)) {
      GETMAD(pair.trimmed(), m.kind, 0.0f, nr, nc, a, st);
    } else {
      // The matrix is made, from zeros, with its control row.
      const bool mass = std::string_view(m.kind) == "BODYMASS";
      // The text is two lines of 72 characters: the description is padded to 72, so "Mass" or
      // "Force" starts the second line.
      Chars<144> text(
          std::string(Chars<72>(mass ? "Body mass and inertia matrix" : "Hydrostatic restoring matrix").view()) +
          (mass ? "Mass" : "Force"));
      std::array<float, 8> par{};
      int npar = 8;
      ACCMAC("PUT", pair.trimmed(), m.kind, text.span(), 72, npar, par, st);
    }
    if (st != 0) {
      STATUS = 1;
      return;
    }
    // Just the named element is set; code 35 does not touch element 53, which needs its own
    // change.
    a[static_cast<std::size_t>((i - 1) + (j - 1) * 6)] = value;
    PUTMAD(pair.trimmed(), m.kind, 0.0f, 6, 6, a, st);
    if (st != 0) STATUS = 1;
    return;
  }
  if (object == "Cha+SPP") {
    Chars<8> name;
    Chars<72> descr;
    std::array<float, 3> xyz{};
    int s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    XSGTXT("Name", name, st);
    XSGTXT("Descr", descr, s2);
    XSGREA("XCoor", xyz[0], s3);
    XSGREA("YCoor", xyz[1], s4);
    XSGREA("ZCoor", xyz[2], s5);
    if (st != 0 || s2 != 0 || s3 != 0 || s4 != 0 || s5 != 0) {
      STATUS = 1;
      return;
    }
    if (c.CRESPP == nullptr) return rscb::NotAvailable("change of specific points", "CRESPP", STATUS);
    // The guard lives until after the call in the return statement, so CRESPP runs with directory
    // 1 current.
    const ScopedDirectory common(1);
    return c.CRESPP(2, name.view(), descr.view(), xyz, STATUS);
  }
  if (object == "Cha+WSP") {
    Chars<8> name;
    XSGTXT("Name", name, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    Chars<16> type;
    {
      // The type is looked up in directory 1 in the same order as in FillParameters; the block
      // ends before the change routine is called.
      const ScopedDirectory common(1);
      Chars<216> text;
      std::array<int32_t, 2> scl{};
      std::array<float, 9> par{};
      int n = 9;
      ZUADWC("GET", name.view(), type, text, scl, n, par, st);
      if (st != 0) {
        n = 9;
        ZUAFUN("GET", name.view(), type, text, scl, n, par, st);
      }
    }
    if (st != 0) {
      STATUS = 1;
      return;
    }
    // Each row ties a spectrum type to its change routine and to the name used in the message when
    // that routine is not installed. A further type needs a row here, and the word must equal the
    // stored type exactly.
    const std::pair<const char*, std::pair<RsComputations::Plain, const char*>> kinds[] = {
        {"WAV-SPC-GAMMA", {c.CHAGAM, "CHAGAM"}},    {"WAV-SPC-JONSWAP", {c.CHAJON, "CHAJON"}},
        {"WAV-SPC-PM", {c.CHAPMS, "CHAPMS"}},       {"WAV-SPC-TH", {c.CHATOR, "CHATOR"}},
        {"WAV-SPC-OCHIHUBB", {c.CHAOCH, "CHAOCH"}}, {"WAV-SPC-USER", {c.CHAUSR, "CHAUSR"}},
        {"WAV-SPC-US2D", {c.CHAU2D, "CHAU2D"}},     {"WAV-SPC-ISSC", {c.CHAISS, "CHAISS"}},
    };
    for (const auto& [word, routine] : kinds) {
      if (type.trimmed() != word) continue;
      if (routine.first == nullptr) return rscb::NotAvailable("change of this wave spectrum", routine.second, STATUS);
      return routine.first(STATUS);
    }
    // Reached only when no row matched, since a matching row returns either way. The marked fields
    // are filled in order, 8 characters for the name and 16 for the type.
    MSGPUT("Wave spectrum $$$$$$$$ is of the type $$$$$$$$$$$$$$$$,");
    MSGCHR(name.view());
    MSGCHR(type.view());
    MSGPUT("which the CHANGE command does not change.");
    MSGUSE(2);
    STATUS = 1;
  }
}

}  // namespace

void KCCHAF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // The handlers select directories of their own; this puts back the caller's on every return
  // path.
  const ScopedDirectory kept;
  const Chars<40> code(rscb::ActionTrimmed(ACTION));
  // The object and item are cut from the padded 40 characters, so short codes cannot run past the
  // end. "Cha+Mat+BEl+Fil" gives the object "Cha+Mat" and the item "BEl".
  const std::string_view whole = code.trimmed(), object = code.view().substr(0, 7), item = code.view().substr(8, 3);
  if (whole == "Cha+RVa+Nam+Fil") {
    rscb::FillNames("Name", "TRC.NAM", "", false, "No response variables exist", false, STATUS);
    return;
  }
  if (whole == "Cha+RVa+Nms+Fil") {
    // Only variables of type "BASIC" are offered in the list used for mirroring, while the
    // single-name list above takes every type.
    rscb::FillNames("Names", "TRC.NAM", "BASIC", false, "No response variables exist", false, STATUS);
    return;
  }
  if (whole == "Cha+SPP+Nam+Fil") {
    rscb::FillNames("Name", "SPP.NAM", "", true, "No specific points exist", false, STATUS);
    return;
  }
  if (whole == "Cha+WSP+Nam+Fil") {
    rscb::FillNames("Name", "FUN.NAM", "WAV-SPC", true, "No wave spectra exist", false, STATUS);
    return;
  }
  if (whole == "Cha+Mat+Bdy+Fil") return FillBodies(STATUS);
  if (whole == "Cha+Mat+BEl+Fil" || whole == "Cha+Mat+REl+Fil") return FillElementCodes(item, STATUS);
  // An update is recognised by XSTEST or by a code ending in "Upd". The length test keeps the
  // subtraction from wrapping round for codes shorter than 3 characters.
  if (XSTEST("UPD", ACTION) != 0 || (whole.size() >= 3 && Chars<3>(whole.substr(whole.size() - 3)) == "Upd")) {
    if (object == "Cha+RVa") return UpdateVariable(whole, item, STATUS);
    if (object == "Cha+Mat") return UpdateMatrix(whole, STATUS);
    if (object == "Cha+SPP") return UpdatePoint(whole, STATUS);
    if (object == "Cha+WSP") return UpdateSpectrum(ACTION, whole, STATUS);
    // An update for any other object is ignored and leaves STATUS at 0.
    return;
  }
  if (whole == "Cha+RVa+Dir+Fil") return FillDirections(STATUS);
  if (whole == "Cha+WSP+Par+Fil") return FillParameters(STATUS);
  // By now the name lists, updates and other fills have been dealt with; what is neither one of
  // them nor an accept is reported as illegal.
  if (item == "Acc") return Accept(object, STATUS);
  rscb::Illegal("KCCHAF", ACTION, STATUS);
}

}  // namespace korvel
