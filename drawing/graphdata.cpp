// The graph data store: real and text vectors known by id, kept without
// gaps in creation order, and the table of curves that name them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

using Store = ModuleState<GraphStore, Lifetime::Program, ResetLayer::Interface>;

// The first character of the trimmed text, with a to z raised to capitals by ASCII code. Blank
// text gives a space, which matches none of the option letters tested by SKOARR and SKOLEG.
char FirstLetter(std::string_view text) {
  const std::string_view t = PaddedTrim(text);
  if (t.empty()) return ' ';
  const char c = t.front();
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Linear search by id; KIND 0 matches either kind. "Not found" is the table's size, so callers
// compare with that before indexing.
std::size_t IndexOf(int32_t id, int32_t kind) {
  const GraphStore& s = Graphs();
  for (std::size_t i = 0; i < s.table.size(); ++i)
    if (s.table[i].id == id && (kind == 0 || s.table[i].kind == kind)) return i;
  return s.table.size();
}

// The size of a vector in its area: values, or characters of its texts.
int32_t AreaSize(const DataVector& v) { return v.kind == kTextVector ? v.length * v.width : v.length; }

// The areas have no gaps, so an area's length is both the room taken and the start of the next
// vector of that kind.
int32_t InUse(int32_t kind) {
  return kind == kTextVector ? static_cast<int32_t>(Graphs().texts.size())
                             : static_cast<int32_t>(Graphs().values.size());
}

// Appends a vector of KIND at the end of the table and its area; the caller
// has checked the room.
void Append(int32_t id, int32_t kind, int32_t length, int32_t width) {
  // The start is taken from the area's present length, so Append must run before the data is
  // written. The area itself grows only in the caller's WRITE step.
  GraphStore& s = Graphs();
  s.table.push_back({id, InUse(kind), length, kind, width});
}

// Checks N against the values given and reports a count that cannot be a
// vector's length.
bool CountUsable(std::string_view routine, int32_t n, std::size_t given) {
  // Zero is a usable count and stores an empty vector. The sign is tested first because a negative
  // N cast to an unsigned size would become huge.
  if (n >= 0 && static_cast<std::size_t>(n) <= given) return true;
  MSGPUT(std::string(routine) + " called with an illegal number of values:");
  MSGADI(1, n);
  if (n >= 0) {
    MSGPUT("Only");
    MSGADI(1, static_cast<int32_t>(given));
    MSGADD(1, "values were given. Nothing is stored.");
  } else {
    MSGPUT("Nothing is stored.");
  }
  MSGUSE(2);
  return false;
}

// The common road of SKPDAT and SKPLAB: room check, then a new vector or a
// replacement. SIZE is the vector's size in its area; WRITE puts the data at
// a 0-based area position.
template <typename Write>
void PutVector(int32_t& id, int32_t kind, int32_t length, int32_t width, int32_t& status, Write write) {
  GraphStore& s = Graphs();
  const int32_t size = kind == kTextVector ? length * width : length;
  const int32_t limit = kind == kTextVector ? kMaxTextChars : kMaxValues;
  // An id below 1 asks for a new vector. On refusal neither the id nor the store is changed.
  if (id < 1) {
    if (InUse(kind) + size > limit || static_cast<int32_t>(s.table.size()) >= kMaxVectors) {
      status = kNoRoom;
      return;
    }
    status = 0;
    id = s.nextData++;
    Append(id, kind, length, width);
    write(s.table.back().start);
    return;
  }
  // The search is by kind, so the id of a text vector given to SKPDAT ends in kNoSuchVector, not
  // in a change of kind.
  const std::size_t at = IndexOf(id, kind);
  if (at == s.table.size()) {
    status = kNoSuchVector;
    return;
  }
  // The old vector's room counts as free. With 10 values in use, replacing a vector of 4 by one of
  // 6 tests 10 - 4 + 6 = 12 against the limit. The test comes before the deletion, so a refusal
  // leaves the old data in place.
  if (InUse(kind) - AreaSize(s.table[at]) + size > limit) {
    status = kNoRoom;
    return;
  }
  status = 0;
  // The same shape is overwritten where it stands, and no start moves.
  if (s.table[at].length == length && s.table[at].width == width) {
    write(s.table[at].start);
    return;
  }
  // Another shape is taken out and appended at the end under its old id, so curves naming it stay
  // valid although its table position changes. The index AT is stale from here on, hence back().
  // The id is at least 1 here, so SKKDAT cannot take its branch that empties the store.
  SKKDAT(id);
  Append(id, kind, length, width);
  write(s.table.back().start);
}

}  // namespace

GraphStore& Graphs() { return Store::Get(); }
void ResetGraphStore() { Store::Reset(); }

// The pointer leads into the table itself, so do not hold it across a call that stores or deletes
// vectors.
const DataVector* FindVector(int32_t id, int32_t kind) {
  const GraphStore& s = Graphs();
  const std::size_t at = IndexOf(id, kind);
  return at < s.table.size() ? &s.table[at] : nullptr;
}

// Curve numbers run from 1 to nextCurve - 1 and sit one lower in the array. Records beyond that
// range may hold old curves and are not handed out.
const Curve* CurveOf(int32_t icur) {
  const GraphStore& s = Graphs();
  if (icur < 1 || icur >= s.nextCurve) return nullptr;
  return &s.curves[static_cast<std::size_t>(icur - 1)];
}

// Returns a copy, which later changes to the store do not touch. An unknown id or that of a text
// vector gives an empty result.
std::vector<float> RealValues(int32_t id) {
  const DataVector* v = FindVector(id, kRealVector);
  if (v == nullptr) return {};
  const auto first = Graphs().values.begin() + v->start;
  return {first, first + v->length};
}

GraphOptions& SelectedGraph() {
  const Module& m = State();
  return DisplayOf(m.selectedType, m.selectedId).graph;
}

int32_t SlotOf(const GraphOptions& g, int32_t icur) {
  for (int32_t i = 0; i < g.curveCount; ++i)
    if (g.slots[static_cast<std::size_t>(i)].curve == icur) return i;
  return -1;
}

std::string_view CurveTypeName(int32_t code) {
  switch (code) {
    case kPoints: return "Points";
    case kHistogram: return "Histogram";
    case kBar2D: return "Bar2D";
    case kBar3D: return "Bar3D";
    case kPie2D: return "Pie2D";
    case kSurface: return "Surface";
    case kContour: return "Contour";
    default: return "";
  }
}

// Completes a message whose first lines the caller has already put, then issues it with MSGUSE. A
// blank legend is left out.
void RefusalTail(std::string_view word, int32_t number, std::string_view legend, int severity) {
  MSGPUT(word);
  MSGADI(1, number);
  const std::string_view text = PaddedTrim(legend);
  if (!text.empty()) {
    MSGADD(1, "with legend:");
    MSGADD(1, text);
  }
  MSGADD(1, "will not be drawn.");
  MSGUSE(severity);
}

}  // namespace drawing

using drawing::Graphs;
using drawing::GraphStore;

void SKPDAT(int32_t& id, int32_t n, std::span<const float> values, int32_t& status) {
  // A negative count would make a vector of negative length, and a count
  // past the caller's values would read beyond them: both are refused
  // before the store is touched.
  if (!drawing::CountUsable("SKPDAT", n, values.size())) {
    status = 1;
    return;
  }
  drawing::PutVector(id, drawing::kRealVector, n, 0, status, [&](int32_t start) {
    std::vector<float>& area = Graphs().values;
    // The area grows for an appended vector only; an overwrite in place already has its room.
    if (area.size() < static_cast<std::size_t>(start + n)) area.resize(static_cast<std::size_t>(start + n));
    std::copy_n(values.begin(), n, area.begin() + start);
  });
}

void SKPLAB(int32_t& id, int32_t n, std::span<const std::string_view> texts, int32_t& status) {
  if (!drawing::CountUsable("SKPLAB", n, texts.size())) {
    status = 1;
    return;
  }
  int32_t width = 1;
  for (int32_t i = 0; i < n; ++i)
    width = std::max(width, static_cast<int32_t>(PaddedTrim(texts[static_cast<std::size_t>(i)]).size()));
  drawing::PutVector(id, drawing::kTextVector, n, width, status, [&](int32_t start) {
    std::string& area = Graphs().texts;
    const auto w = static_cast<std::size_t>(width);
    if (area.size() < static_cast<std::size_t>(start) + w * static_cast<std::size_t>(n))
      area.resize(static_cast<std::size_t>(start) + w * static_cast<std::size_t>(n), ' ');
    for (int32_t i = 0; i < n; ++i) {
      std::string text(PaddedTrim(texts[static_cast<std::size_t>(i)]));
      // Padding to exactly W characters keeps the replacement the same size as the part replaced;
      // otherwise the texts behind it would shift.
      text.resize(w, ' ');
      area.replace(static_cast<std::size_t>(start) + w * static_cast<std::size_t>(i), w, text);
    }
  });
}

void SKKDAT(int32_t id) {
  GraphStore& s = Graphs();
  // A negative id empties the whole store and restarts the ids at 1. An id that is not in the
  // table is ignored.
  if (id < 0) {
    s.nextData = 1;
    s.table.clear();
    s.values.clear();
    s.texts.clear();
    return;
  }
  const std::size_t at = drawing::IndexOf(id, 0);
  if (at == s.table.size()) return;
  // A copy, because its kind and size are still needed while the table is being changed.
  const drawing::DataVector gone = s.table[at];
  const int32_t size = drawing::AreaSize(gone);
  if (gone.kind == drawing::kRealVector) {
    s.values.erase(s.values.begin() + gone.start, s.values.begin() + gone.start + size);
  } else if (gone.kind == drawing::kTextVector) {
    s.texts.erase(static_cast<std::size_t>(gone.start), static_cast<std::size_t>(size));
  }
  // Within a kind, table order is area order, so just the later vectors of that kind move down.
  // Real vectors of 3, 4 and 2 values start at 0, 3 and 7; deleting the second moves the third to
  // 3.
  for (std::size_t i = at + 1; i < s.table.size(); ++i)
    if (s.table[i].kind == gone.kind) s.table[i].start -= size;
  s.table.erase(s.table.begin() + static_cast<std::ptrdiff_t>(at));
}

// An unknown id and an empty vector both give 0, so the result cannot tell them apart.
int32_t SKWLDV(int32_t id) {
  const drawing::DataVector* v = drawing::FindVector(id, 0);
  return v == nullptr ? 0 : v->length;
}

void SKWGDA(int32_t id, int32_t first, int32_t& n, std::span<float> values, int32_t& status) {
  const drawing::DataVector* v = drawing::FindVector(id, drawing::kRealVector);
  if (v == nullptr) {
    n = 0;
    status = drawing::kNoSuchVector;
    return;
  }
  first = std::max(first, 1);
  // N comes in as the count wanted and goes out as the count delivered. From a vector of 10, FIRST
  // 8 and N 5 give min(5, 3) = 3 values if the caller's span has room. A short delivery still has
  // status 0, so callers compare N, as SKWPIE does.
  n = std::max(0, std::min({n, v->length - first + 1, static_cast<int32_t>(values.size())}));
  status = 0;
  std::copy_n(Graphs().values.begin() + v->start + first - 1, n, values.begin());
}

void SKWGLA(int32_t id, int32_t first, int32_t& n, std::span<std::span<char>> texts, int32_t& status) {
  const drawing::DataVector* v = drawing::FindVector(id, drawing::kTextVector);
  if (v == nullptr) {
    n = 0;
    status = drawing::kNoSuchVector;
    return;
  }
  first = std::max(first, 1);
  n = std::max(0, std::min({n, v->length - first + 1, static_cast<int32_t>(texts.size())}));
  status = 0;
  const std::string& area = Graphs().texts;
  const auto w = static_cast<std::size_t>(v->width);
  for (int32_t i = 0; i < n; ++i) {
    std::span<char> out = texts[static_cast<std::size_t>(i)];
    std::fill(out.begin(), out.end(), ' ');
    const std::size_t from = static_cast<std::size_t>(v->start) + w * static_cast<std::size_t>(first - 1 + i);
    const std::size_t count = std::min(w, out.size());
    std::copy_n(area.begin() + static_cast<std::ptrdiff_t>(from), count, out.begin());
    // The stored width is compared, not the single text's length, so kTextsCut can be reported
    // even when only padding was lost. The texts are delivered all the same.
    if (w > out.size()) status = drawing::kTextsCut;
  }
}

void SKWSCU(int32_t& icur, int32_t& status) {
  GraphStore& s = Graphs();
  // A negative number asks for a new curve, while others select an existing one. Selecting 0
  // succeeds but leaves no curve current, as SKOARR and SKOLEG require at least 1.
  if (icur < 0) {
    status = 0;
    if (s.nextCurve <= drawing::kMaxCurves) {
      icur = s.nextCurve++;
      // SKKCUR resets only the counter, so a reused record may still hold an earlier curve's ids
      // and legend and must be cleared here.
      s.curves[static_cast<std::size_t>(icur - 1)] = {};
    }
    s.current = icur;
    return;
  }
  if (icur >= s.nextCurve) {
    status = 1;
    return;
  }
  status = 0;
  s.current = icur;
}

void SKNCUR(int32_t idx, int32_t idy, int32_t idz, int32_t idlab, std::string_view legend, int32_t& icur,
            int32_t& status) {
  // The -1 makes SKWSCU create a curve and make it current. That must come first, because SKOARR
  // and SKOLEG write to the current curve.
  icur = -1;
  SKWSCU(icur, status);
  if (status != 0) return;
  static constexpr std::array<std::string_view, 4> kArrays = {"X", "Y", "Z", "Label"};
  const std::array<int32_t, 4> ids = {idx, idy, idz, idlab};
  for (std::size_t i = 0; i < 4; ++i) {
    // A local copy, since SKOARR takes the id by reference. Ids of 0 or less mean "no such array"
    // and leave the record's default.
    int32_t id = ids[i];
    if (id > 0) SKOARR("PUT", kArrays[i], id);
  }
  Chars<60> text;
  PadInto(text.span(), legend.substr(0, std::min<std::size_t>(legend.size(), 60)));
  SKOLEG("PUT", text.span());
}

void SKOARR(std::string_view action, std::string_view array, int32_t& id) {
  GraphStore& s = Graphs();
  const char a = drawing::FirstLetter(action);
  if (a != 'G' && a != 'P') {
    MSGPUT("SKOARR called with unimplemented option:");
    MSGADD(1, PaddedTrim(action));
    MSGUSE(5);
    return;
  }
  const std::string_view name = PaddedTrim(array);
  // The value 5 marks an unknown array name and is one past the last index into a curve's ids.
  std::size_t which = 5;
  if (name == "X" || name == "x") {
    which = drawing::kX;
  } else if (name == "Y" || name == "y") {
    which = drawing::kY;
  } else if (name == "Z" || name == "z") {
    which = drawing::kZ;
  } else {
    // X, Y and Z must be the whole name, but labels and bar widths go by the first letter alone:
    // "Label" and "L" choose the same array.
    const char c = drawing::FirstLetter(name);
    if (c == 'L') which = drawing::kLabel;
    if (c == 'A') which = drawing::kWidth;
  }
  const bool current = s.current >= 1 && s.current < s.nextCurve;
  if (a == 'G') {
    // GET answers -1 when there is no current curve or the name is unknown.
    id = -1;
    if (current && which < 5) id = s.curves[static_cast<std::size_t>(s.current - 1)].ids[which];
    return;
  }
  // PUT silently ignores an id that is not in the store. The kind is not checked, so RealValues
  // yields nothing for a text vector put on an axis.
  if (!current || s.table.empty() || drawing::FindVector(id, 0) == nullptr || which >= 5) return;
  s.curves[static_cast<std::size_t>(s.current - 1)].ids[which] = id;
}

void SKOLEG(std::string_view action, std::span<char> legend) {
  GraphStore& s = Graphs();
  const char a = drawing::FirstLetter(action);
  const bool current = s.current >= 1 && s.current < s.nextCurve;
  if (a == 'G') {
    // Blanked first, so that a caller without a current curve gets a blank legend and not its old
    // buffer contents.
    PadInto(legend, "");
    if (current) PadInto(legend, s.curves[static_cast<std::size_t>(s.current - 1)].legend);
  } else if (a == 'P') {
    if (!current) return;
    const std::string_view text(legend.data(), std::min<std::size_t>(legend.size(), drawing::kLegendLength));
    s.curves[static_cast<std::size_t>(s.current - 1)].legend = std::string(PaddedTrim(text));
  } else {
    MSGPUT("SKOLEG called with unimplemented option:");
    MSGADD(1, PaddedTrim(action));
    MSGUSE(5);
  }
}

void SKKCUR(int32_t id) {
  GraphStore& s = Graphs();
  if (id < 0) {
    // The records stay in the array but are out of reach, because CurveOf tests against nextCurve.
    // The data vectors are not deleted.
    s.nextCurve = 1;
    s.current = 0;
    return;
  }
  MSGPUT("SKKCUR currently only supports an ID input value");
  MSGPUT("less than 0");
  MSGUSE(2);
}

void SKNXYC(int32_t n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view ctype, int32_t& idx, int32_t& idy, int32_t& icur, int32_t& status) {
  status = 0;
  // Setting the ids to -1 makes SKPDAT create new vectors whatever the caller passed in. With N of
  // 0 or less they go back as -1 with status 0.
  idx = idy = icur = -1;
  if (n <= 0) return;
  SKPDAT(idx, n, x, status);
  if (status != 0) return;
  SKPDAT(idy, n, y, status);
  // Each step needs the ids made by the one before. A failure stops here without undoing earlier
  // steps: if Y finds no room, the X vector stays stored under IDX.
  if (status != 0) return;
  SKNCUR(idx, idy, -1, -1, legend, icur, status);
  if (status != 0) return;
  SKOCUR("ADD", icur, ctype, status);
}

}  // namespace korvel
