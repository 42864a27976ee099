// The options of the selected graph display: its curves and how each is
// drawn, the axes' spacing, limits and titles, the legend title, the text
// block, the area adjustment, and the title lines shared by all displays.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::GraphOptions;
using drawing::Module;
using drawing::State;

// Gives the upper-case letter at a position of the trimmed text, or a blank past its end, so an
// empty action falls through to a caller's unimplemented branch. Callers that test the first
// letter accept "PUT", "put" and "P" alike. Letters outside a to z are returned unchanged.
char Letter(std::string_view text, std::size_t at = 0) {
  const std::string_view t = PaddedTrim(text);
  if (t.size() <= at) return ' ';
  const char c = t[at];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view View(std::span<const char> text) { return PaddedTrim(std::string_view(text.data(), text.size())); }

// The cut comes before the trim, so the limit counts characters of the text as given, and blanks
// left at the cut are removed. The result may therefore be shorter than n.
std::string Cut(std::string_view text, std::size_t n) {
  return std::string(PaddedTrim(text.substr(0, std::min(n, text.size()))));
}

void Unimplemented(std::string_view routine, std::string_view action, int severity) {
  MSGPUT(std::string(routine) + " called with unimplemented option:");
  MSGADD(1, PaddedTrim(action));
  MSGUSE(severity);
}

// Gives the position in the list counted from 1. An empty key returns 0 without reaching KEYMAT,
// and callers take anything below 1 as no match.
int Match(std::string_view key, std::span<const std::string_view> list) {
  const std::string_view t = PaddedTrim(key);
  if (t.empty()) return 0;
  return KEYMAT(t, list, static_cast<int>(list.size()));
}

// The axis a text names: "X", "Y", anything else Z.
std::size_t AxisIndex(std::string_view axis) {
  // The comparison is exact, so a lower-case "x" also gives 2. The result is a valid index into
  // the three axes whatever the text.
  const std::string_view t = PaddedTrim(axis);
  if (t == "X") return 0;
  if (t == "Y") return 1;
  return 2;
}

// True means the caller must return at once. The options fetch the selected graph after this check
// has passed, so keep that order in new routines.
bool Refused(std::string_view routine) { return SKWCHK("Selected GRA", false, true, routine); }

// Runs parallel to kTypeCodes: a name's position selects the code, so both lists must change
// together. "Surface" is the sixth name and gives code 11.
constexpr std::array<std::string_view, 7> kTypeNames = {"Points", "Histogram", "Bar2D",  "Bar3D",
                                                        "Pie2D",  "Surface",   "Contour"};
constexpr std::array<int32_t, 7> kTypeCodes = {1, 2, 3, 4, 5, 11, 12};
// The order of the names in this list and the three below fixes the stored codes, because SKOTYP
// computes a code from the position. Inserting a name in the middle would change the meaning of
// codes already held.
constexpr std::array<std::string_view, 5> kFonts = {"STANDARD", "SIMPLEX-ROMAN", "COMPLEX-ROMAN", "COMPLEX-ITALIC",
                                                    "DUPLEX-ITALIC"};
constexpr std::array<std::string_view, 7> kLines = {"DEFAULT", "BLANK",  "SOLID",   "END-POINTS",
                                                    "DOTTED",  "DASHED", "DASH-DOT"};
constexpr std::array<std::string_view, 9> kMarkers = {"DEFAULT", "NONE",   "DELTA",   "NABLA", "PLUS",
                                                      "CROSS",   "SQUARE", "DIAMOND", "CIRCLE"};
constexpr std::array<std::string_view, 4> kFills = {"DEFAULT", "HOLLOW", "HATCHED", "SOLID"};

}  // namespace

// Adds a curve to the selected graph and gives it a type. Status tells apart no graph display, an
// unknown curve and, as 1 and without a message, a graph whose slots are all taken.
void SKOCUR(std::string_view action, int32_t icur, std::string_view ctype, int32_t& status) {
  status = drawing::kNoGraphDisplay;
  if (Refused("SKOCUR")) return;
  if (drawing::CurveOf(icur) == nullptr) {
    status = drawing::kNoSuchCurve;
    return;
  }
  if (Letter(action) != 'A') {
    status = 0;
    Unimplemented("SKOCUR", action, 5);
    return;
  }
  GraphOptions& g = drawing::SelectedGraph();
  if (g.curveCount >= drawing::kMaxSlots) {
    status = 1;
    return;
  }
  status = 0;
  // The curve must be in its slot and counted before SKOCTY runs, since SKOCTY looks the slot up
  // by curve number and returns silently when there is none.
  g.slots[static_cast<std::size_t>(g.curveCount++)].curve = icur;
  // SKOCTY takes a writable span because its get action fills it, so the type is passed in a local
  // copy.
  std::string type(PaddedTrim(ctype));
  SKOCTY("PUT", icur, type);
}

void SKOCTY(std::string_view action, int32_t icur, std::span<char> ctype) {
  if (Refused("SKOCTY")) return;
  const char a = Letter(action);
  if (a != 'G' && a != 'P') {
    Unimplemented("SKOCTY", action, 2);
    return;
  }
  GraphOptions& g = drawing::SelectedGraph();
  const int32_t slot = drawing::SlotOf(g, icur);
  // A curve that is not in this graph is passed over without a message, and on a get the caller's
  // text stays as it was.
  if (slot < 0) return;
  drawing::CurveSlot& s = g.slots[static_cast<std::size_t>(slot)];
  if (a == 'G') {
    PadInto(ctype, drawing::CurveTypeName(s.type));
    return;
  }
  const int p = Match(View(ctype), kTypeNames);
  if (p < 1) {
    MSGPUT("SKOCTY called with illegal curve type:");
    MSGADD(1, View(ctype));
    MSGUSE(2);
    return;
  }
  s.type = kTypeCodes[static_cast<std::size_t>(p - 1)];
  // A fill of -1 is the code of "DEFAULT" in SKOTYP. It is replaced here by the module's fill for
  // the type; a fill already chosen, or filled in for an earlier type, is kept when the type
  // changes.
  if (s.fill == -1) {
    const Module& m = State();
    if (s.type == drawing::kHistogram) s.fill = m.histFill;
    if (s.type == drawing::kBar2D || s.type == drawing::kBar3D) s.fill = m.barFill;
    if (s.type == drawing::kPie2D) s.fill = m.pieFill;
  }
}

// Reads or sets one type code through a pointer, so that all four objects share the same
// conversion. The choice of object settles the name list, the code's address and the offset
// between position and code.
void SKOTYP(std::string_view action, std::string_view object, int32_t icur, std::span<char> type) {
  if (SKWCHK("Drawing DIS", false, true, "SKOTYP")) return;
  static constexpr std::array<std::string_view, 4> kObjects = {"TEXT", "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL"};
  const int obj = Match(object, kObjects);
  if (obj < 1) {
    MSGPUT("SKOTYP called with illegal OBJECT:");
    MSGADD(1, PaddedTrim(object));
    MSGUSE(2);
    return;
  }
  // Only the exact word "PUT" sets a value here; any other action reads, unlike the routines that
  // go by the first letter.
  const bool put = PaddedTrim(action) == "PUT";
  Module& m = State();
  std::span<const std::string_view> names;
  int32_t* code = nullptr;
  int32_t offset = 1;  // the code of the list's first name
  if (obj == 1) {
    names = kFonts;
    code = &drawing::DisplayOf(m.selectedType, m.selectedId).font;
  } else {
    // The font belongs to the display and needs no graph, while the curve objects need a selected
    // graph that holds the curve.
    if (Refused("SKOTYP")) return;
    GraphOptions& g = drawing::SelectedGraph();
    const int32_t slot = drawing::SlotOf(g, icur);
    if (slot < 0) return;
    const auto i = static_cast<std::size_t>(slot);
    // These lists begin with "DEFAULT" as code -1. "DASHED" is the sixth line name, so it is
    // stored as 6 - 1 - 1 = 4 and read back from index 4 + 1 = 5.
    offset = -1;
    if (obj == 2) {
      names = kLines;
      code = &g.lineTypes[i];
    } else if (obj == 3) {
      names = kMarkers;
      code = &g.markerTypes[i];
    } else {
      names = kFills;
      code = &g.slots[i].fill;
    }
  }
  if (!put) {
    // A stored code outside the list gives an empty name instead of indexing past its end.
    const int32_t at = *code - offset;
    PadInto(type, at >= 0 && at < static_cast<int32_t>(names.size()) ? names[static_cast<std::size_t>(at)] : "");
    return;
  }
  const int p = Match(View(type), names);
  if (p < 1) {
    MSGPUT("SKOTYP called with illegal TYPE:");
    MSGADD(1, View(type));
    MSGADD(1, "when setting");
    MSGADD(1, PaddedTrim(object));
    MSGUSE(2);
    return;
  }
  *code = p - 1 + offset;
}

void SKOCON(std::string_view action, float& min, float& max, float& step) {
  if (Refused("SKOCON")) return;
  const char a = Letter(action);
  if (a != 'G' && a != 'P') {
    Unimplemented("SKOCON", action, 2);
    return;
  }
  GraphOptions& g = drawing::SelectedGraph();
  if (g.curveCount < 1) {
    MSGPUT("SKOCON called while no curve is active.");
    MSGPUT("Setting of contour levels ignored.");
    MSGUSE(2);
    return;
  }
  // The levels belong to the curve added last, so they must be set after that curve is added and
  // before the next one.
  std::array<float, 3>& levels = g.slots[static_cast<std::size_t>(g.curveCount - 1)].contour;
  if (a == 'G') {
    min = levels[0];
    max = levels[1];
    step = levels[2];
    return;
  }
  // The step must lead from min towards max. From 10 to 2 a step of -2 gives -8 * -2 = 16 and is
  // taken, while a step of 2 gives -16 and is refused. Equal limits give 0 and are refused too.
  if (step == 0.0f || (max - min) * step <= 0.0f) {
    MSGPUT("SKOCON called with unusable contour levels:");
    MSGPUT("Min:");
    MSGADR(1, min, "Pretty", 6);
    MSGADD(1, "Max:");
    MSGADR(1, max, "Pretty", 6);
    MSGADD(1, "Step:");
    MSGADR(1, step, "Pretty", 6);
    MSGPUT("This setting is ignored.");
    MSGUSE(2);
    return;
  }
  levels = {min, max, step};
}

// With 1 the layout sizes the legend's room from its contents; with 0 it keeps a set room of 26
// character widths at the right or 9 lines below.
void SKOGAD(std::string_view action, std::span<char> cadj) {
  if (Refused("SKOGAD")) return;
  GraphOptions& g = drawing::SelectedGraph();
  const char a = Letter(action);
  if (a == 'G') {
    PadInto(cadj, g.adjust == 1 ? "Adjust" : "Fixed");
  } else if (a == 'P') {
    const char c = Letter(View(cadj));
    if (c == 'A') {
      g.adjust = 1;
    } else if (c == 'F') {
      g.adjust = 0;
    } else {
      MSGPUT("SKOGAD called with illegal CADJ:");
      MSGADD(1, View(cadj));
      MSGUSE(5);
    }
  } else {
    Unimplemented("SKOGAD", action, 5);
  }
}

void SKOASP(std::string_view action, std::string_view axis, std::span<char> spacing) {
  if (Refused("SKOASP")) return;
  drawing::GraphAxis& x = drawing::SelectedGraph().axes[AxisIndex(axis)];
  const char a = Letter(action);
  if (a == 'G') {
    PadInto(spacing, x.scale == 2 ? "LOG" : "LINEAR");
  } else if (a == 'P') {
    x.scale = Letter(View(spacing), 1) == 'I' ? 1 : 2;
  } else {
    Unimplemented("SKOASP", action, 5);
  }
}

void SKOALM(std::string_view action, std::string_view axis, bool& fixed, float& min, float& max, float& step) {
  if (Refused("SKOALM")) return;
  drawing::GraphAxis& x = drawing::SelectedGraph().axes[AxisIndex(axis)];
  const char a = Letter(action);
  if (a == 'G') {
    fixed = x.fixed;
    // Without fixed limits the caller's min, max and step are left untouched, so fixed must be
    // tested before they are used.
    if (fixed) {
      min = x.min;
      max = x.max;
      step = x.step;
    }
  } else if (a == 'P') {
    // Releasing the limits keeps the stored numbers but they no longer count. Fixed limits are
    // judged later by SKWAXE, which replaces a step that is not positive on a linear axis and
    // refuses limits that are not positive on a logarithmic one.
    x.fixed = fixed;
    if (fixed) {
      x.min = min;
      x.max = max;
      x.step = step;
    }
  } else {
    Unimplemented("SKOALM", action, 5);
  }
}

void SKOATI(std::string_view action, std::string_view axis, std::span<char> title) {
  if (Refused("SKOATI")) return;
  drawing::GraphAxis& x = drawing::SelectedGraph().axes[AxisIndex(axis)];
  switch (Letter(action)) {
    case 'G': PadInto(title, x.title); break;
    case 'P':
      // A locked title silently ignores a put until "U" releases it; reading works in either
      // state.
      if (!x.titleLocked) x.title = Cut(std::string_view(title.data(), title.size()), 60);
      break;
    case 'L': x.titleLocked = true; break;
    case 'U': x.titleLocked = false; break;
    default: Unimplemented("SKOATI", action, 5);
  }
}

void SKOLTI(std::string_view action, std::span<char> title) {
  if (Refused("SKOLTI")) return;
  GraphOptions& g = drawing::SelectedGraph();
  const char a = Letter(action);
  if (a == 'G') {
    PadInto(title, g.legendTitle);
  } else if (a == 'P') {
    g.legendTitle = Cut(std::string_view(title.data(), title.size()), 60);
  } else {
    Unimplemented("SKOLTI", action, 2);
  }
}

void SKOPTX(std::string_view action, int32_t& n, std::span<std::span<char>> texts) {
  if (Refused("SKOPTX")) return;
  GraphOptions& g = drawing::SelectedGraph();
  const char a = Letter(action);
  if (a == 'P') {
    // The count is held to the texts supplied and to 0 to 20, so n = 25 with 30 texts stores 20
    // and a negative n just empties the block. More than 8 lines make the layout put the block at
    // the right.
    const int32_t count = std::clamp<int32_t>(std::min<int32_t>(n, static_cast<int32_t>(texts.size())), 0, 20);
    g.textLines.clear();
    for (int32_t i = 0; i < count; ++i) {
      const std::span<char> t = texts[static_cast<std::size_t>(i)];
      g.textLines.push_back(Cut(std::string_view(t.data(), t.size()), 26));
    }
  } else if (a == 'G') {
    // On a get, n comes in as the number of lines wanted and goes out as the number written; texts
    // beyond it are not touched.
    const int32_t count = std::clamp<int32_t>(
        std::min({n, static_cast<int32_t>(g.textLines.size()), static_cast<int32_t>(texts.size())}), 0, 20);
    for (int32_t i = 0; i < count; ++i)
      PadInto(texts[static_cast<std::size_t>(i)], g.textLines[static_cast<std::size_t>(i)]);
    n = count;
  } else {
    Unimplemented("SKOPTX", action, 2);
  }
}

// The titles belong to the module and not to a display, so no display has to be selected.
void SKOTIT(std::string_view action, int32_t n, std::span<char> title) {
  Module& m = State();
  const char a = Letter(action);
  const bool line = n >= 1 && n <= 8;
  if (a == 'P') {
    if (line) m.titles[static_cast<std::size_t>(n - 1)] = Cut(std::string_view(title.data(), title.size()), 60);
  } else if (a == 'G') {
    // Overwriting the text first keeps a number outside 1 to 8 from handing back the caller's old
    // contents. A put with such a number is ignored.
    PadInto(title, "");
    if (line) PadInto(title, m.titles[static_cast<std::size_t>(n - 1)]);
  } else {
    Unimplemented("SKOTIT", action, 5);
  }
}

}  // namespace korvel
