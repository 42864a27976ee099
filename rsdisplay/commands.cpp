// The DISPLAY and PLOT callbacks of the response-statistics menu.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavedirs.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/callbacks_internal.h"
#include "respstat/dirs.h"
#include "respstat/print.h"
#include "respstat/startup.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/destination.h"
#include "drawing/graph.h"
#include "drawing/drawing.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr std::string_view kGraph = "KELMARIN GRAPH";
constexpr std::string_view kOrigin = "KELMARIN FREQ";
constexpr std::string_view kPhaseGraph = "PHASE";
constexpr int kMaxList = kRsMaxNames, kNameLen = kRsNameLength, kMaxBodies = 10, kBodyLen = 17, kMaxFroude = 10,
              kMaxPair = 360;

// An item of the display dialog, the kind of its value and the key of the
// store that keeps its accepted value.
struct Entry {
  std::string_view ident, type, key;
};
// The accepted dialog values PLOT and Refresh put back, in the order they
// are put back.
constexpr std::array<Entry, 31> kDisplayState{{
    {"Spec", "TVC", settings::kDisplayIdSpec.key},
    {"RVar", "TVC", settings::kDisplayIdRvar.key},
    {"Absc", "ALT", settings::kDisplayIdAbsc.key},
    {"Prob", "REA", settings::kDisplayIdProb.key},
    {"DoF", "INT", settings::kDisplayIdDof.key},
    {"LSeq", "INT", settings::kDisplayIdLseq.key},
    {"USeq", "INT", settings::kDisplayIdUseq.key},
    {"RCSp", "IVC", settings::kDisplayIdRcsp.key},
    {"RSpec", "IVC", settings::kDisplayIdRspec.key},
    {"STR", "IVC", settings::kDisplayIdStr.key},
    {"Froude", "RVC", settings::kDisplayIdFroude.key},
    {"WavDir", "REA", settings::kDispIdWavDir.key},
    {"Plane", "ALT", settings::kDisplayIdPlane.key},
    {"MBody", "TVC", settings::kDisplayIdMbody.key},
    {"MWavDir", "RVC", settings::kDisplayIdMwavdir.key},
    {"Body", "TXT", settings::kDisplayIdBody.key},
    {"Freq", "RVC", settings::kDisplayIdFreq.key},
    {"Elem", "IVC", settings::kDisplayIdElemList.key},
    {"RVaS", "TXT", settings::kDisplayIdRvas.key},
    {"RVaC", "TXT", settings::kDisplayIdRvac.key},
    {"RVaG", "TVC", settings::kDisplayIdRvag.key},
    {"WavDi1", "REA", settings::kDispIdWavDi1.key},
    {"WavDi2", "REA", settings::kDispIdWavDi2.key},
    {"WavDi3", "REA", settings::kDispIdWavDi3.key},
    {"WavDi4", "REA", settings::kDispIdWavDi4.key},
    {"MWavDi5", "RVC", settings::kDisplayIdMwavdi5.key},
    {"MWavDi6", "RVC", settings::kDisplayIdMwavdi6.key},
    {"Fixval", "REA", settings::kDisplayIdFixval.key},
    {"Order", "ALT", settings::kDisplayIdOrder.key},
    {"2ndType", "ALT", settings::kDisplayId2ndType.key},
    // The speed-reduction curves, so that PLOT can repeat their display.
    {"SPC", "TVC", settings::kDisplayIdSpc.key},
}};

bool Holds(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// Whether the dialog's order choice is "Second Order".
bool SecondOrderChosen() {
  if (!Holds("Order")) return false;
  Chars<80> order;
  int ost = 0;
  XSGALT("Order", order.span(), ost);
  return ost == 0 && order.trimmed().substr(0, 1) == "S";
}

std::vector<std::string> Split(const std::vector<char>& area, int n, int len) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(
        PaddedTrim(std::string_view(area.data() + static_cast<std::size_t>(i) * len, static_cast<std::size_t>(len))));
  return out;
}

// "No <kind> has been selected" (severity 2).
void NoneSelected(std::string_view kind, int& STATUS) {
  MsgSay({"No", kind, "has been selected"}, 2);
  STATUS = 1;
}

// Reads at most MAXN names of LEN characters; false (STATUS 1) when the read
// fails or, with NONEMPTY, when none is selected.
bool ReadNames(std::string_view ident, int maxn, int len, std::string_view kind, std::vector<std::string>& out,
               int& STATUS) {
  std::vector<char> area(static_cast<std::size_t>(maxn) * static_cast<std::size_t>(len), ' ');
  int32_t n = 0;
  int st = 0;
  XSGTVC(ident, area, maxn, n, st, len);
  if (st != 0 && n > 0) {
    STATUS = 1;
    return false;
  }
  out = Split(area, std::max(n, 0), len);
  if (out.empty()) {
    NoneSelected(kind, STATUS);
    return false;
  }
  return true;
}

bool ReadReals(std::string_view ident, int maxn, std::string_view kind, std::vector<float>& out, int& STATUS) {
  std::vector<float> area(static_cast<std::size_t>(maxn));
  int32_t n = 0;
  int st = 0;
  XSGRVC(ident, area, maxn, n, st);
  if (st != 0 && n > 0) {
    STATUS = 1;
    return false;
  }
  out.assign(area.begin(), area.begin() + std::max(n, 0));
  if (out.empty()) {
    NoneSelected(kind, STATUS);
    return false;
  }
  return true;
}

bool ReadNumbers(std::string_view ident, std::string_view kind, std::vector<int>& out, int& STATUS) {
  std::vector<int32_t> area(static_cast<std::size_t>(kMaxList));
  int32_t n = 0;
  int st = 0;
  XSGIVC(ident, area, kMaxList, n, st);
  if (st != 0 && n > 0) {
    STATUS = 1;
    return false;
  }
  out.assign(area.begin(), area.begin() + std::max(n, 0));
  if (out.empty()) {
    NoneSelected(kind, STATUS);
    return false;
  }
  return true;
}

// Single values of the dialog; false (STATUS 1) when the read fails.
bool ReadInt(std::string_view ident, int& out, int& STATUS) {
  int32_t v = 0;
  int st = 0;
  XSGINT(ident, v, st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  out = v;
  return true;
}
bool ReadReal(std::string_view ident, float& out, int& STATUS) {
  int st = 0;
  XSGREA(ident, out, st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  return true;
}
// A chosen text; false (STATUS 1) when the read fails or, with KIND, when
// it is blank ("No <kind> has been selected").
bool ReadText(std::string_view ident, std::string_view kind, std::string& out, int& STATUS) {
  Chars<kNameLen> text;
  int st = 0;
  XSGTXT(ident, text.span(), st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  out = text.trimmed();
  if (out.empty() && !kind.empty()) {
    NoneSelected(kind, STATUS);
    return false;
  }
  return true;
}

void SaveNumbers(std::string_view ident, const std::vector<int>& values) {
  const std::string key = RsDisplayKey(ident);
  HBKYIA(key);
  const std::vector<int32_t> v(values.begin(), values.end());
  int ierr = 0;
  if (!v.empty()) HBPUIA(key, static_cast<int>(v.size()), v, 1, ierr);
}

// The keyed store: a list is written anew, a single value changed.
void SaveNames(std::string_view ident, const std::vector<std::string>& names, int len) {
  const std::string key = RsDisplayKey(ident);
  HBKYTA(key);
  std::string area;
  for (const std::string& n : names)
    area += std::string(Chars<kNameLen>(n).view().substr(0, static_cast<std::size_t>(len)));
  int ierr = 0;
  if (!names.empty()) HBPUTA(key, static_cast<int>(names.size()), area, 1, ierr, len);
}
void SaveReals(std::string_view ident, const std::vector<float>& values) {
  const std::string key = RsDisplayKey(ident);
  HBKYRA(key);
  int ierr = 0;
  if (!values.empty()) HBPURA(key, static_cast<int>(values.size()), values, 1, ierr);
}

// The message of a fill that finds nothing: "No <kind> exist" (severity 2).
void NoneExist(std::string_view kind, int& STATUS) {
  MsgSay({"No", kind, "exist"}, 2);
  STATUS = 1;
}

// Fills IDENT with the names of FIELD's rows of TYPE.
void FillNames(std::string_view ident, std::string_view field, std::string_view type, bool common,
               std::string_view kind, int& STATUS) {
  std::vector<char> names(static_cast<std::size_t>(kMaxList) * kNameLen, ' ');
  int n = 0;
  {
    const rscb::Where where(common);
    LSTRVA(field, type, kMaxList, n, names, kNameLen);
  }
  if (n == 0) {
    NoneExist(kind, STATUS);
    return;
  }
  int32_t put = 0;
  int st = 0;
  XSPTVC(ident, std::string_view(names.data(), static_cast<std::size_t>(n) * kNameLen), n, put, st, kNameLen);
  if (st != 0) STATUS = 1;
}

// Fills IDENT with the bodies of the hydrodynamic import (neither the
// common data set nor a superelement of the main program), and the pairs
// of different bodies of a multiple-body model.
void FillBodies(std::string_view ident, int& STATUS) {
  std::vector<char> names(static_cast<std::size_t>(kMaxList) * kNameLen, ' ');
  int n = 0;
  {
    const ScopedDirectory common(1);
    for (const RsDataSetRow& row : RsDataSetRows("KCDISF")) {
      if (row.type != -1 || row.name == "COMMON" || n >= kMaxList) continue;
      PadInto(std::span<char>(names).subspan(static_cast<std::size_t>(n) * kNameLen, kNameLen), row.name);
      ++n;
    }
  }
  int nover = 0;
  FLTBOD(kMaxList, names, kNameLen, n, nover);
  if (n == 0) {
    NoneExist("Body", STATUS);
    return;
  }
  int32_t put = 0;
  int st = 0;
  XSPTVC(ident, std::string_view(names.data(), static_cast<std::size_t>(n) * kNameLen), n, put, st, kNameLen);
  if (st != 0) STATUS = 1;
}

// Fills IDENT with the numbers of the functions of TYPE (the number part
// of each generated name).
void FillNumbers(std::string_view ident, std::string_view type, std::string_view kind, int& STATUS) {
  constexpr int kLen = 8;
  std::vector<char> names(static_cast<std::size_t>(kMaxList) * kLen, ' ');
  int n = 0;
  LSTRVA("FUN.NAM", type, kMaxList, n, names, kLen);
  std::vector<int32_t> numbers;
  for (int i = 0; i < n; ++i) {
    const std::string_view name(names.data() + static_cast<std::size_t>(i) * kLen, kLen);
    const std::string digits(PaddedTrim(name.substr(4)));
    if (!digits.empty() && digits.find_first_not_of(" 0123456789") == std::string::npos)
      numbers.push_back(std::stoi(digits));
  }
  if (numbers.empty()) {
    NoneExist(kind, STATUS);
    return;
  }
  int32_t put = 0;
  int st = 0;
  XSPIVC(ident, numbers, static_cast<int32_t>(numbers.size()), put, st);
  if (st != 0) STATUS = 1;
}

void FillDirections(std::string_view action, int& STATUS) {
  std::string_view ident = "MWavDir";
  if (action.size() >= 11 && action.substr(4, 7) == "SFD+Dir") {
    ident = "WavDir";
  } else if (const auto at = action.find("+Di"); at != std::string_view::npos && at + 3 < action.size()) {
    switch (action[at + 3]) {
      case '5': ident = "MWavDi5"; break;
      case '6': ident = "MWavDi6"; break;
      case '1': ident = "WavDi1"; break;
      case '2': ident = "WavDi2"; break;
      case '3': ident = "WavDi3"; break;
      case '4': ident = "WavDi4"; break;
      default: break;
    }
  }
  std::vector<float> dirs(kMaxList);
  int n = 0, left = 0;
  {
    const rscb::Where where(true);
    ZUGDIR(kMaxList, n, dirs, left);
  }
  if (left > 0)
    MsgSay({"Internal storage restriction hit.", std::to_string(left), "wave directions not available."}, 1);
  if (n == 0) {
    NoneExist("Wave direction", STATUS);
    return;
  }
  int32_t put = 0;
  int st = 0;
  XSPRVC(ident, dirs, n, put, st);
  if (st != 0) STATUS = 1;
}

void Fill(std::string_view action, bool bodyFlag, int& STATUS) {
  const auto has = [&](std::string_view s) { return action.find(s) != std::string_view::npos; };
  if (has("+Bdy+Fil")) {
    if (!bodyFlag) return;
    FillBodies(Holds("MBody") ? "MBody" : "Body", STATUS);
  } else if (has("+RVa+Fil")) {
    // Whether there is any: the count of the first-order names, without a
    // list to hold them.
    int n = 0;
    CNTTYP("TRC.NAM", " ", n);
    if (n == 0 && ZUEXIS("2TC.NAM", "", "")) {
      MsgSay({"No first order response variable exist"}, 1);
      return;
    }
    FillNames("RVar", "TRC.NAM", " ", false, "Response variable", STATUS);
  } else if (has("+RVS+Fil") || has("+RVC+Fil") || has("+RVG+Fil")) {
    // The letter of the fill action itself: the dialog's own code may hold
    // "+RV" before it ("Dis+RVa+RVS+Fil").
    const char letter = has("+RVS+Fil") ? 'S' : has("+RVC+Fil") ? 'C' : 'G';
    // Without any second-order transfer function these lists stay empty:
    // the dialog opened for a first-order display fills them too, and is no
    // less usable for it. Only a dialog with "Second Order" chosen is
    // refused for want of them.
    if (!ZUEXIS("2TC.NAM", "", "") && !SecondOrderChosen()) return;
    FillNames(std::string("RVa") + letter, "2TC.NAM", " ", false, "Second order response variable", STATUS);
  } else if (has("+RVL+Fil")) {
    FillNames("RVar", "LTC.NAM", "RESPONSE", false, "Response variable", STATUS);
  } else if (has("+SPL+Fil")) {
    // The slamming display reads its stations from Spec: filled there when
    // the dialog has it.
    FillNames(Holds("Spec") ? "Spec" : "RVar", "LTC.NAM", "SLAMMING", false, "Slamming stations", STATUS);
  } else if (has("+SPP+Fil")) {
    FillNames("Spec", "SPP.NAM", " ", true, "Specific point", STATUS);
  } else if (has("+Dir+Fil") || has("+Di1+Fil") || has("+Di2+Fil") || has("+Di3+Fil") || has("+Di4+Fil") ||
             has("+Di5+Fil") || has("+Di6+Fil")) {
    FillDirections(action, STATUS);
  } else if (has("+SPC+Fil")) {
    FillNames("SPC", "SPD.NAM", " ", true, "Speed-reduction curve", STATUS);
  } else if (has("+Ele+Fil")) {
    std::vector<int32_t> elements;
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) elements.push_back(10 * r + c);
    int32_t put = 0;
    int st = 0;
    XSPIVC("Elem", elements, 36, put, st);
    if (st != 0) STATUS = 1;
  } else if (has("+RCS+Fil")) {
    FillNumbers("RCSp", "RES-SPC-CROSS", "Response Co spectrum", STATUS);
  } else if (has("+RSp+Fil")) {
    FillNumbers("RSpec", "RES-SPC-AUTO", "Response spectrum", STATUS);
  } else if (has("+STR+Fil")) {
    FillNumbers("STR", "SHO-TRM-RESP", "Short term response", STATUS);
  } else {
    rscb::Illegal("KCDISF", action, STATUS);
  }
}

int32_t SpeedReduced() {
  if (!settings::kSpeedReduct.exists()) return 0;
  std::array<int32_t, 1> v{};
  int n = 0, ierr = 0;
  settings::kSpeedReduct.get(1, 1, n, v, ierr);
  return n > 0 ? v[0] : 0;
}

void Update(std::string_view action, bool bodyFlag, bool forward, int& STATUS) {
  const auto has = [&](std::string_view s) { return action.find(s) != std::string_view::npos; };
  bool ok = true;
  const auto call = [&ok](int st) { ok = ok && st == 0; };
  int st = 0;
  if (has("+RVa") && !has("+LTR")) {
    XSPVAL("Second", ZUEXIS("2TC.NAM", "", "") ? -1 : 0, st);
    call(st);
  }
  const auto body = [&](std::string_view ident) {
    if (!ok || !Holds(ident)) return;
    XSPVAL(ident, bodyFlag ? -1 : 0, st);
    call(st);
    if (ok && bodyFlag) {
      XSPUND(ident, st);
      call(st);
    }
  };
  const auto clear = [&](std::initializer_list<std::string_view> idents) {
    for (const std::string_view ident : idents) {
      if (!ok || !Holds(ident)) continue;
      XSPUND(ident, st);
      call(st);
    }
  };
  body("MBody");
  clear({"RVar", "RVaG", "SPC", "MWavDir", "MWavDi5", "MWavDi6", "Spec"});
  body("Body");
  clear({"RCSp", "RSpec", "STR"});
  if (ok && Holds("Froude")) {
    const bool show = forward && !(has("Dis+LTR") && SpeedReduced() == 1);
    XSPVAL("Froude", show ? -1 : 0, st);
    call(st);
    if (ok && show) clear({"Froude"});
  }
  clear({"WavDir", "Freq", "Elem"});
  if (!ok) STATUS = 1;
}

// An alternative that matches none of its list: a programming error.
void NotRecognised(std::string_view text, std::string_view action, std::string_view ident, int& STATUS) {
  MsgLine({"Programming error: KCDISF does not recognise", "the alternative:", text});
  MsgLine({"Action code:", action});
  MsgLine({"Ident:", ident});
  MSGUSE(5);
  STATUS = 1;
}

// The alternative chosen in IDENT, matched against LIST: its position (1
// up), 0 when the read fails (STATUS 1), -1 when it matches nothing.
template <std::size_t N>
int ReadAlternative(std::string_view ident, const std::array<std::string_view, N>& list, std::string& text,
                    int& STATUS) {
  Chars<80> value;
  int st = 0;
  XSGALT(ident, value.span(), st);
  if (st != 0) {
    STATUS = 1;
    return 0;
  }
  text = value.trimmed();
  const int which = KEYMAT(value.trimmed(), list, static_cast<int>(N));
  return which < 1 ? -1 : which;
}

// The long-term response display: its names, the abscissa and the routine.
void LongTerm(std::string_view action, const std::vector<std::string>& bodies, const std::vector<float>& dirs,
              const std::vector<float>& froude, int& STATUS, int& drawn) {
  const bool slamming = action.find("Sla") != std::string_view::npos;
  const std::string_view ident = slamming ? "Spec" : "RVar";
  std::vector<std::string> names;
  if (!ReadNames(ident, kMaxList, kNameLen, slamming ? "Specific point" : "Response variable", names, STATUS)) return;
  Chars<80> absc;
  int st = 0;
  XSGALT("Absc", absc.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  constexpr std::array<std::string_view, 2> kAbscissae{"Log-Q", "Wave Direction"};
  const int which = KEYMAT(absc.trimmed(), kAbscissae, 2);
  if (which < 1) {
    NotRecognised(absc.trimmed(), action, "Absc", STATUS);
    return;
  }
  float prob = 0.0f;
  if (which == 2) {
    XSGREA("Prob", prob, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    DISLTD(slamming, bodies, names, prob, froude, drawn);
  } else {
    DISLTP(slamming, bodies, names, dirs, froude, drawn);
  }
  if (drawn < 0) return;
  SaveNames(ident, names, kNameLen);
  HBCHTC(RsDisplayKey("Absc"), Chars<80>(kAbscissae[static_cast<std::size_t>(which - 1)]).view());
  if (which == 2) HBCHRC(RsDisplayKey("Prob"), prob);
}

// The response-variable display: first-order transfer functions, or a
// second-order one as a surface, a contour or curves along a line of its
// frequency plane. False when a read failed or nothing is to be drawn.
bool TransferFunctions(const std::vector<std::string>& bodies, const std::vector<float>& dirs,
                       const std::vector<float>& froude, std::string_view action, int& STATUS, int& drawn) {
  constexpr std::array<std::string_view, 2> kOrders{"First Order", "Second Order"};
  std::string order;
  const int which = ReadAlternative("Order", kOrders, order, STATUS);
  if (which == 0) return false;
  if (which < 0) {
    NotRecognised(order, action, "Order", STATUS);
    return false;
  }
  if (which == 1) {
    std::vector<std::string> names;
    if (!ReadNames("RVar", kMaxList, kNameLen, "Response variable", names, STATUS)) return false;
    DISRV1(bodies, names, dirs, froude, drawn);
    if (drawn >= 0) SaveNames("RVar", names, kNameLen);
  } else {
    constexpr std::array<std::string_view, 3> kTypes{"Surface", "Contour", "Graph"};
    std::string type;
    const int kind = ReadAlternative("2ndType", kTypes, type, STATUS);
    if (kind == 0) return false;
    if (kind == 1 || kind == 2) {
      const bool surface = kind == 1;
      std::string name;
      float dir1 = 0.0f, dir2 = 0.0f;
      if (!ReadText(surface ? "RVaS" : "RVaC", "Second order response variable", name, STATUS) ||
          !ReadReal(surface ? "WavDi1" : "WavDi3", dir1, STATUS) ||
          !ReadReal(surface ? "WavDi2" : "WavDi4", dir2, STATUS))
        return false;
      float low = 0.0f, high = 0.0f, step = 0.0f;
      if (!surface) {
        settings::kRvarContourLow.get(low);
        settings::kRvarContourHigh.get(high);
        settings::kRvarContourStep.get(step);
      }
      DISR2S(kTypes[static_cast<std::size_t>(kind - 1)], bodies.empty() ? std::string() : bodies.front(), name, dir1,
             dir2, low, high, step, drawn);
      if (drawn >= 0) {
        HBCHTC(RsDisplayKey(surface ? "RVaS" : "RVaC"), Chars<80>(name).view());
        HBCHRC(RsDisplayKey(surface ? "WavDi1" : "WavDi3"), dir1);
        HBCHRC(RsDisplayKey(surface ? "WavDi2" : "WavDi4"), dir2);
      }
    } else {
      // "Graph", and any choice that is neither of the others.
      std::vector<std::string> names;
      std::vector<float> first, second;
      float fixval = 0.0f;
      if (!ReadNames("RVaG", kMaxList, kNameLen, "Second order response variable", names, STATUS)) return false;
      if (Holds("MWavDi5") && !ReadReals("MWavDi5", kMaxPair, "Wave direction", first, STATUS)) return false;
      if (Holds("MWavDi6") && !ReadReals("MWavDi6", kMaxPair, "Wave direction", second, STATUS)) return false;
      if (!ReadReal("Fixval", fixval, STATUS)) return false;
      int32_t ifix = 1, sumx = 1, difx = 1;
      settings::kSecondOrderFixed.get(ifix);
      settings::kSecondOrderSumx.get(sumx);
      settings::kSecondOrderDifx.get(difx);
      const int iabsc = ifix == 1 ? 2 : ifix == 2 ? 1 : ifix == 3 ? difx : sumx;
      DISRV2(bodies, names, first, second, ifix, fixval, iabsc, drawn);
      if (drawn >= 0) {
        SaveNames("RVaG", names, kNameLen);
        SaveReals("MWavDi5", first);
        SaveReals("MWavDi6", second);
        HBCHRC(RsDisplayKey("Fixval"), fixval);
      }
    }
    const int saved = kind < 1 ? 3 : kind;
    if (drawn >= 0) HBCHTC(RsDisplayKey("2ndType"), Chars<80>(kTypes[static_cast<std::size_t>(saved - 1)]).view());
  }
  if (drawn >= 0) HBCHTC(RsDisplayKey("Order"), Chars<80>(kOrders[static_cast<std::size_t>(which - 1)]).view());
  return true;
}

// Ends what the accept began, on every way out.
struct Drawing {
  bool drawing = false, display = false;
  ~Drawing() {
    int32_t st = 0;
    if (display) SKEDIS(st);
    if (drawing) SKEDRW(st);
  }
};

bool Has(std::string_view action, std::string_view s) { return action.find(s) != std::string_view::npos; }

// A1: the module's graph display, emptied and set up for this display,
// with the phase graph of the transfer-function display above it.
bool PrepareGraph() {
  int32_t st = 0, code = 0, id = 0;
  SKWFND("GRAPH", kGraph, code, id, st);
  if (st == 2) {
    st = 0;
    SKNDIS("GRAPH", kGraph, st);
  }
  // The phase graph of the transfer-function display, above this one.
  if (st == 0) {
    SKWFND("GRAPH", kPhaseGraph, code, id, st);
    if (st == 2) {
      st = 0;
      SKNDIS("GRAPH", kPhaseGraph, st);
    }
  }
  if (st != 0) return false;
  SKKCUR(-1);
  SKKDAT(-1);
  SKIDIS("GRAPH", kGraph, st);
  if (st == 0) SKGSET(st);
  return st == 0;
}

// A2: the bodies, from the list or the single body of the dialog.
bool ReadBodies(std::vector<std::string>& bodies, int& STATUS) {
  if (Holds("MBody")) {
    if (!ReadNames("MBody", kMaxBodies, kBodyLen, "Body", bodies, STATUS)) return false;
  } else if (Holds("Body")) {
    Chars<kBodyLen> body;
    int32_t st = 0;
    XSGTXT("Body", body.span(), st);
    if (st == 0 && !body.trimmed().empty()) bodies.push_back(body.str());
  }
  return true;
}

// A6: the drawing and its graph display begun, ended by DRAWING on every
// way out.
bool BeginDrawing(Drawing& drawing) {
  int32_t st = 0;
  SKBDRW(st);
  if (st != 0) return false;
  drawing.drawing = true;
  SKBDIS("GRAPH", kGraph, st);
  if (st != 0) return false;
  drawing.display = true;
  Chars<8> adjust("Adjust");
  SKOGAD("PUT", adjust.span());
  return true;
}

// The long-term sectional force diagrams and their selections.
bool LongTermSectionalForces(const std::vector<std::string>& bodies, const std::vector<float>& dirs,
                             const std::vector<float>& froude, int& STATUS, int& drawn) {
  int dof = 0, lseq = 0, useq = 0;
  float prob = 0.0f;
  if (!ReadInt("DoF", dof, STATUS) || !ReadReal("Prob", prob, STATUS) || !ReadInt("LSeq", lseq, STATUS) ||
      !ReadInt("USeq", useq, STATUS))
    return false;
  DISLTS(bodies, dof, prob, dirs, lseq, useq, froude, drawn);
  if (drawn >= 0) {
    HBCHIC(RsDisplayKey("DoF"), dof);
    HBCHRC(RsDisplayKey("Prob"), prob);
    HBCHIC(RsDisplayKey("LSeq"), lseq);
    HBCHIC(RsDisplayKey("USeq"), useq);
  }
  return true;
}

// The elements of the added mass, potential or total damping matrices.
bool MatrixElements(std::string_view action, const std::vector<std::string>& bodies, int& STATUS, int& drawn) {
  const std::string_view kind = Has(action, "+AdM")   ? "ADDMASS"
                                : Has(action, "+Pot") ? "POTENTIA"
                                : Has(action, "+Tot") ? "DAMPING"
                                                      : "";
  if (kind.empty()) {
    rscb::Illegal("KCDISF", action, STATUS);
    return false;
  }
  std::vector<int> elements;
  if (!ReadNumbers("Elem", "Matrix element", elements, STATUS)) return false;
  DISMAT(bodies, kind, elements, drawn);
  if (drawn >= 0) SaveNumbers("Elem", elements);
  return true;
}

// Response spectra and co-spectra, or short-term responses, by number.
bool NumberedResults(std::string_view action, const std::vector<std::string>& bodies, int& STATUS, int& drawn) {
  const bool co = Has(action, "+RCS"), spectrum = co || Has(action, "+RSp");
  const std::string_view ident = co ? "RCSp" : spectrum ? "RSpec" : "STR";
  std::vector<int> numbers;
  if (!ReadNumbers(ident,
                   co         ? "Response Co spectrum"
                   : spectrum ? "Response spectrum"
                              : "Short term response",
                   numbers, STATUS))
    return false;
  if (spectrum) {
    DISRSP(co, bodies, numbers, drawn);
  } else {
    DISSTR(bodies, numbers, drawn);
  }
  if (drawn >= 0) SaveNumbers(ident, numbers);
  return true;
}

// The speed-reduction curves.
bool SpeedCurves(const std::vector<std::string>& bodies, int& STATUS, int& drawn) {
  std::vector<std::string> names;
  if (!ReadNames("SPC", kMaxList, kNameLen, "Speed-reduction curve", names, STATUS)) return false;
  DISSPD(bodies, names, drawn);
  // The display's own status is the answer: a curve left out fails the
  // display, which then keeps nothing (a status other than 0 or 1 is
  // no answer the interface knows, and -1 would end the program).
  if (drawn != 0) {
    STATUS = 1;
    return false;
  }
  SaveNames("SPC", names, kNameLen);
  return true;
}

// The sectional force diagrams of one direction at chosen frequencies.
bool SectionalForces(const std::vector<std::string>& bodies, const std::vector<float>& froude, int& STATUS,
                     int& drawn) {
  int dof = 0, lseq = 0, useq = 0;
  float dir = 0.0f;
  std::vector<float> freqs;
  if (!ReadInt("DoF", dof, STATUS) || !ReadReal("WavDir", dir, STATUS) ||
      !ReadReals("Freq", kMaxList, "Frequency", freqs, STATUS) || !ReadInt("LSeq", lseq, STATUS) ||
      !ReadInt("USeq", useq, STATUS))
    return false;
  DISSFD(bodies, freqs, dof, dir, lseq, useq, froude, drawn);
  if (drawn >= 0) {
    HBCHIC(RsDisplayKey("DoF"), dof);
    HBCHRC(RsDisplayKey("WavDir"), dir);
    SaveReals("Freq", freqs);
    HBCHIC(RsDisplayKey("LSeq"), lseq);
    HBCHIC(RsDisplayKey("USeq"), useq);
  }
  return true;
}

// The specific points, in the plane chosen.
bool SpecificPoints(std::string_view action, int& STATUS, int& drawn) {
  std::vector<std::string> names;
  if (!ReadNames("Spec", kMaxList, kNameLen, "Specific point", names, STATUS)) return false;
  Chars<80> plane;
  int32_t st = 0;
  XSGALT("Plane", plane.span(), st);
  constexpr std::array<std::string_view, 3> kPlanes{"XY Plane", "XZ Plane", "YZ Plane"};
  const int which = st == 0 ? KEYMAT(plane.trimmed(), kPlanes, 3) : 0;
  if (which < 1) {
    NotRecognised(plane.trimmed(), action, "Plane", STATUS);
    return false;
  }
  {
    const rscb::Where common(true);
    DISSPP(names, kPlanes[static_cast<std::size_t>(which - 1)], drawn);
  }
  if (drawn >= 0) {
    SaveNames("Spec", names, kNameLen);
    HBCHTC(RsDisplayKey("Plane"), Chars<80>(kPlanes[static_cast<std::size_t>(which - 1)]).view());
  }
  return true;
}

// A7: the display the action names, with the selections it keeps; false
// when the accept ends here.
bool Display(std::string_view action, const std::vector<std::string>& bodies, const std::vector<float>& dirs,
             const std::vector<float>& froude, int& STATUS, int& drawn) {
  const auto has = [&](std::string_view s) { return Has(action, s); };
  if (has("LTR+RVa+Acc") || has("LTR+Sla+Acc")) {
    LongTerm(action, bodies, dirs, froude, STATUS, drawn);
  } else if (has("LTR+SFD+Acc")) {
    return LongTermSectionalForces(bodies, dirs, froude, STATUS, drawn);
  } else if (has("+Mat")) {
    return MatrixElements(action, bodies, STATUS, drawn);
  } else if (has("+RCS+Acc") || has("+RSp+Acc") || has("+STR+Acc")) {
    return NumberedResults(action, bodies, STATUS, drawn);
  } else if (has("+SPC+Acc")) {
    return SpeedCurves(bodies, STATUS, drawn);
  } else if (has("+RVa+Acc")) {
    return TransferFunctions(bodies, dirs, froude, action, STATUS, drawn);
  } else if (has("SFD+Acc")) {
    return SectionalForces(bodies, froude, STATUS, drawn);
  } else if (has("+SPP+Acc")) {
    return SpecificPoints(action, STATUS, drawn);
  } else {
    rscb::Illegal("KCDISF", action, STATUS);
  }
  return true;
}

void Accept(std::string_view action, bool bodyFlag, bool forward, int& STATUS) {
  const auto has = [&](std::string_view s) { return Has(action, s); };
  if (!PrepareGraph()) {
    STATUS = 1;
    return;
  }
  // A2: the bodies.
  std::vector<std::string> bodies;
  if (bodyFlag && !ReadBodies(bodies, STATUS)) return;
  // A3 to A5: the directions and Froude numbers.
  std::vector<float> dirs, froude;
  // The second-order displays take their directions from lists of their
  // own: the first-order list beside them is not asked for.
  bool secondOrder = false;
  if (has("+RVa+Acc") && !has("LTR+") && Holds("Order")) {
    secondOrder = SecondOrderChosen();
  }
  const bool hasDirs = Holds("MWavDir") && !secondOrder;
  if (hasDirs && !ReadReals("MWavDir", kMaxList, "Wave direction", dirs, STATUS)) return;
  const bool readFroude = Holds("Froude") && forward && !(has("Dis+LTR") && SpeedReduced() == 1);
  if (readFroude && !ReadReals("Froude", kMaxFroude, "Froude number", froude, STATUS)) return;
  // A6: the drawing begins.
  Drawing drawing;
  if (!BeginDrawing(drawing)) {
    STATUS = 1;
    return;
  }
  // A7: the display.
  int drawn = -1;
  if (!Display(action, bodies, dirs, froude, STATUS, drawn)) return;
  if (STATUS != 0) return;
  // A8: a display that drew nothing keeps the previous one for PLOT.
  if (drawn < 0) {
    STATUS = 1;
    return;
  }
  // A9: the selections every display shares.
  if (bodyFlag) {
    SaveNames("MBody", bodies, kBodyLen);
    HBCHTC(RsDisplayKey("Body"), Chars<80>(bodies.empty() ? std::string() : bodies.front()).view());
  }
  if (hasDirs) SaveReals("MWavDir", dirs);
  if (forward && Holds("Froude")) SaveReals("Froude", froude);
  settings::kDisplayAction.set(Chars<60>(action).view());
  settings::kDisplayOrigin.set(Chars<20>(kOrigin).view());
}

// Puts the kept value of ENTRY back into the dialog buffer. A list with no
// kept values is left out of the buffer rather than put there empty: the
// display then reads it as a list its dialog does not have, so a display
// without wave directions (a specific point, say) is not refused on PLOT
// for want of a direction.
bool Restore(const Entry& e, int& STATUS) {
  const std::string key = RsDisplayKey(e.ident);
  int st = 0;
  if (e.type == "INT") {
    int32_t v = 0;
    HBGEIC(key, v);
    XSPINT(e.ident, v, st);
  } else if (e.type == "REA") {
    float v = 0.0f;
    HBGERC(key, v);
    XSPREA(e.ident, v, st);
  } else if (e.type == "ALT" || e.type == "TXT") {
    Chars<80> v;
    HBGETC(key, v.span());
    if (e.type == "ALT") {
      XSPALT(e.ident, v.view(), st);
    } else {
      XSPTXT(e.ident, v.view(), st);
    }
  } else if (e.type == "TVC") {
    std::vector<char> area(static_cast<std::size_t>(kMaxList) * kNameLen, ' ');
    int n = 0, ierr = 0;
    if (HBEXKY("TA", key)) HBGETA(key, kMaxList, 1, n, area, ierr, kNameLen);
    int32_t put = 0;
    if (n > 0) {
      XSPTVC(e.ident, std::string_view(area.data(), static_cast<std::size_t>(n) * kNameLen), n, put, st, kNameLen);
    }
  } else if (e.type == "RVC") {
    std::vector<float> v(kMaxList);
    int n = 0, ierr = 0;
    if (HBEXKY("RA", key)) HBGERA(key, kMaxList, 1, n, v, ierr);
    int32_t put = 0;
    if (n > 0) {
      XSPRVC(e.ident, v, n, put, st);
    }
  } else if (e.type == "IVC") {
    std::vector<int32_t> v(kMaxList);
    int n = 0, ierr = 0;
    if (HBEXKY("IA", key)) HBGEIA(key, kMaxList, 1, n, v, ierr);
    int32_t put = 0;
    if (n > 0) {
      XSPIVC(e.ident, v, n, put, st);
    }
  } else {
    MsgLine({"PROGRAMMING ERROR"});
    MsgLine({"Cannot transfer value:", e.ident, "of type:", e.type, "in KCPLOT"});
    MSGUSE(5);
    STATUS = 1;
    return false;
  }
  if (st != 0) STATUS = 1;
  return st == 0;
}

}  // namespace

std::string RsDisplayKey(std::string_view ident) {
  for (const Entry& e : kDisplayState) {
    if (e.ident == ident) return std::string(e.key);
  }
  return {};
}

void KCDISF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  const std::string_view action = PaddedTrim(ACTION);
  int32_t multiple = 0, onPlot = 1;
  settings::kMultipleBody.get(multiple);
  settings::kBodyOnPlot.get(onPlot);
  const bool bodyFlag = (action.find("+Mat") != std::string_view::npos && multiple == 1) || onPlot == 2;
  bool forward = false;
  {
    int dir = 0;
    RSCURD(dir);
    // One entry per directory number, also above the first ten.
    std::vector<int32_t> speeds(static_cast<std::size_t>(std::max(dir, 10)));
    int n = 0, ierr = 0;
    if (settings::kForwardSpeed.exists())
      settings::kForwardSpeed.get(static_cast<int>(speeds.size()), 1, n, speeds, ierr);
    forward = dir >= 1 && dir <= n && speeds[static_cast<std::size_t>(dir - 1)] > 0;
  }
  if (XSTEST("UPD", action) != 0) {
    Update(action, bodyFlag, forward, STATUS);
  } else if (XSTEST("FIL", action) != 0) {
    Fill(action, bodyFlag, STATUS);
  } else if (XSTEST("ACC", action) != 0) {
    Accept(action, bodyFlag, forward, STATUS);
  } else {
    rscb::Illegal("KCDISF", action, STATUS);
  }
}

void KCPLOT(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const drawing::KeptDestination destination;
  const std::string_view action = PaddedTrim(ACTION);
  if (action != "Plo+Acc" && action != "Fil+Plo+Acc" && action != "Dis+Ref+Acc") {
    rscb::Illegal("KCPLOT", action, STATUS);
    return;
  }
  Chars<20> origin;
  settings::kDisplayOrigin.get(origin.span());
  if (origin.trimmed() == "ZUNLIB") {
    // The environment library's own plot; its status is the answer.
    Chars<60> text(action);
    int st = 0;
    if (RtnCallByName("ZUCPLO", text.view().data(), &st) != 0) {
      rscb::NotAvailable("plot of the environment library's displays", "ZUCPLO", STATUS);
      return;
    }
    STATUS = st;
    return;
  }
  Chars<60> last;
  settings::kDisplayAction.get(last.span());
  if (last.trimmed().empty()) {
    MsgSay({"No display has been performed"}, 2);
    STATUS = 1;
    return;
  }
  if (action.find("Plo+Acc") != std::string_view::npos) destination.ToPlotDevice();
  XSRSET();
  for (const Entry& e : kDisplayState)
    if (!Restore(e, STATUS)) return;
  KCDISF(last.view(), STATUS);
}

void KvRegisterResponseDisplayCallbacks() {
  AIRGCB(1, Kind1Routine(KCDISF), "KCDISF");
  AIRGCB(1, Kind1Routine(KCPLOT), "KCPLOT");
}

}  // namespace korvel
