// Named displays: the display table, lookup by type and name, creation,
// reset and selection, and the element shrink and label-position factors.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "graphics/kernel/transform.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::Display;
using drawing::Module;
using drawing::State;

// Limits come in pairs, low then high, for x, y and z. A graph starts on the unit cube, the other
// two types on a cube of side 2 about the origin.
std::array<float, 6> InitialWindow(int32_t code) {
  if (code == drawing::kGraph) return {0, 1, 0, 1, 0, 1};
  return {-1, 1, -1, 1, -1, 1};
}

// Puts the display's own settings back to those of a new display of its type.
void ResetRecord(int32_t code, Display& d) {
  const std::array<float, 6> w = InitialWindow(code);
  d.world = d.frame = d.temp = w;
  d.viewport = {0, 1, 0, 1};
  // The middle of each axis pair: 0.5 on each axis for a graph, 0 for a 2D or 3D display. SKIDIS
  // and SKSDIS hand this point to the extent tracker.
  d.centre = {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
  // A new display views along the z axis: the plan view of a graph, and the
  // identity a 2D or 3D display starts from before its eye direction is
  // applied at its first selection.
  d.transform = {};
  // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix; the line above has zeroed the
  // rest.
  for (std::size_t i = 0; i < 4; ++i) d.transform[i * 5] = 1.0f;
  d.charFactor = 1.0f;
  d.font = 0;
  d.lineType = 1;
  d.fill = 1;
  d.lineTypes.fill(1);
  d.colours.fill(-1);
  d.edgeColours.fill(-1);
  // -1 is the source that SKDELE puts back as kFromDefault after each element.
  d.colourSource.fill(-1);
  // The two factors are reset for 2D and 3D displays only; a graph's record keeps whatever it
  // holds in them.
  if (code != drawing::kGraph) {
    d.shrink = 1.0f;
    d.labelPos = 1.0f;
  } else {
    // The whole graph part is cleared first, as this would also wipe the axis titles set below.
    d.graph = {};
    d.graph.lineTypes.fill(-1);
    d.graph.markerTypes.fill(-1);
    static constexpr std::array<std::string_view, 3> kTitles = {"X", "Y", "Z"};
    for (std::size_t a = 0; a < 3; ++a) d.graph.axes[a].title = std::string(kTitles[a]);
  }
}

// Only the first letter of the option counts, in either case, so "GET" and "g" do the same. With
// an unknown option the factor stays as the caller gave it.
void FactorOption(std::string_view routine, std::string_view option, float& factor, bool shrink) {
  Module& m = State();
  const std::string_view t = PaddedTrim(option);
  const char c = t.empty() ? ' ' : t.front();
  const bool get = c == 'G' || c == 'g';
  const bool put = c == 'P' || c == 'p';
  if (!get && !put) {
    MSGPUT(std::string(routine) + " called with unimplemented option:");
    MSGADD(1, t);
    MSGUSE(2);
    return;
  }
  // Without a selection a read answers 1, the factor that changes nothing, and a store is dropped
  // without a message.
  if (m.selectedType < 1) {
    // No display to read or store the factor in.
    if (get) factor = 1.0f;
    return;
  }
  Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  float& value = shrink ? d.shrink : d.labelPos;
  if (get) {
    factor = value;
  } else {
    // A factor of 1.7 is stored as 1 and -0.2 as 0; the caller's own variable is not changed.
    value = std::clamp(factor, 0.0f, 1.0f);
  }
}

}  // namespace

// Both edges of an axis are multiplied, so the viewport shrinks toward the origin: with hFactor
// 0.8, x limits of 0.5 and 1 become 0.4 and 0.8. Graph 1 is the reserved display and keeps its
// viewport.
std::array<float, 4> ScaledViewport(int32_t code, int32_t id) {
  const Module& m = State();
  const Display& d = drawing::DisplayOf(code, id);
  const bool reserved = code == drawing::kGraph && id == 1;
  const float fx = reserved ? 1.0f : m.hFactor, fy = reserved ? 1.0f : m.vFactor;
  return {d.viewport[0] * fx, d.viewport[1] * fx, d.viewport[2] * fy, d.viewport[3] * fy};
}

// The status is written only on failure, so a caller that tests it must set it to 0 first. The
// code is valid even when the name is not found, which SKNDIS relies on; the id is then left
// untouched.
void SKWFND(std::string_view type, std::string_view name, int32_t& code, int32_t& id, int32_t& status) {
  const std::string_view t = PaddedTrim(type);
  code = 0;
  for (int32_t c = 1; c <= 3; ++c)
    if (t == drawing::TypeWord(c)) code = c;
  if (code == 0) {
    status = drawing::kIllegalDisplayType;
    return;
  }
  const std::string_view n = PaddedTrim(name);
  const auto& list = State().displays[static_cast<std::size_t>(code)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == n) {
      // Ids are list positions counted from 1, so reordering a list would make a held selectedId
      // point at another display.
      id = static_cast<int32_t>(i + 1);
      return;
    }
  }
  status = drawing::kNoSuchDisplay;
}

bool drawing::FindDisplay(std::string_view routine, std::string_view type, std::string_view name, int32_t& code,
                          int32_t& id, int32_t& status) {
  // A local status starts at 0, so an old value in the caller's status cannot pass for a failure.
  // On success the caller's status is left alone.
  int32_t st = 0;
  SKWFND(type, name, code, id, st);
  if (st == kIllegalDisplayType) {
    MSGPUT("ERROR: " + std::string(routine) + " called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    status = kIllegalDisplayType;
    return false;
  }
  if (st == kNoSuchDisplay) {
    MSGPUT("There is no");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("Please call SKNDIS before " + std::string(routine) + ".");
    MSGUSE(2);
    status = kNoSuchDisplay;
    return false;
  }
  return true;
}

void SKNDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0, st = 0;
  SKWFND(type, name, code, id, st);
  if (st == drawing::kIllegalDisplayType) {
    MSGPUT("ERROR: SKNDIS called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    status = drawing::kIllegalDisplayType;
    return;
  }
  // Here a successful lookup is the failure: the name is taken. Only kNoSuchDisplay goes on to the
  // creation.
  if (st == 0) {
    MSGPUT("Cannot initialize new");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("There is another display with the same name.");
    MSGUSE(2);
    status = drawing::kDuplicateDisplay;
    return;
  }
  // Set here because SKIDIS below does not itself write 0 when it simply succeeds.
  status = 0;
  const std::size_t c = static_cast<std::size_t>(code);
  if (m.nextId[c] > drawing::kCapacity[c]) {
    MSGPUT("No more");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "displays available.");
    MSGADD(1, "Cannot initialize new display.");
    MSGUSE(2);
    status = drawing::kNoMoreDisplays;
    return;
  }
  ++m.nextId[c];
  Display d;
  d.name = std::string(PaddedTrim(name).substr(0, 40));
  // The eye direction comes from the module's setting; ResetRecord does not touch it, so it also
  // survives a later SKIDIS.
  d.eye = m.eye;
  // The record must be in the list before SKIDIS is called, which looks it up by name.
  m.displays[c].push_back(d);
  SKIDIS(type, name, status);
}

void SKIDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!drawing::FindDisplay("SKIDIS", type, name, code, id, status)) return;
  const bool selected = m.selectedType == code && m.selectedId == id;
  if (m.drawingType >= 1 && !selected) {
    MSGPUT("Programming error using Sketra routine SKIDIS");
    MSGPUT("Cannot initialize a display while it is being");
    MSGADD(1, "drawn");
    MSGUSE(2);
    return;
  }
  Display& d = drawing::DisplayOf(code, id);
  ResetRecord(code, d);
  float cx = d.centre[0], cy = d.centre[1], cz = d.centre[2];
  int32_t one = 1;
  // Restarts the extent tracker with the display's centre as its one point.
  SKWCTR("SET", one, std::span<float>(&cx, 1), std::span<float>(&cy, 1), std::span<float>(&cz, 1));
  // The display is selected for its reset and the selection put back after.
  const int32_t oldType = m.selectedType, oldId = m.selectedId;
  const bool restore = oldType >= 1 && !selected;
  // With no other display selected there is no other transformation to save, so setting the two
  // selection fields is enough.
  if (!restore) {
    m.selectedType = code;
    m.selectedId = id;
  } else {
    int32_t st = 0;
    SKSDIS(drawing::TypeWord(code), d.name, st);
    if (st != 0) {
      status = st;
      return;
    }
  }
  // Builds the starting view in the kernel and copies it into the record. SKSPOS works on the
  // selected display, hence the selection above.
  IDEN();
  if (code == drawing::kGraph) SKSPOS(2, std::array<float, 3>{0, 0, 1});
  SAVTRN(d.transform);
  if (restore) {
    const std::string oldName = drawing::DisplayOf(oldType, oldId).name;
    // Selecting the old display saves the kernel's transformation into the reset display once
    // more, which is the same matrix, and then loads the old one's view, window and viewport.
    SKSDIS(drawing::TypeWord(oldType), oldName, status);
  } else if (!selected) {
    m.selectedType = 0;
    m.selectedId = 0;
  }
}

void SKSDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!drawing::FindDisplay("SKSDIS", type, name, code, id, status)) return;
  const bool selected = m.selectedType == code && m.selectedId == id;
  if (m.drawingType >= 1 && !selected) {
    MSGPUT("Another display is currently being drawn.");
    MSGPUT("Cannot select");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGUSE(2);
    status = drawing::kDisplayBusy;
    return;
  }
  status = 0;
  // The outgoing display's view lives in the kernel and must be saved before TRAN replaces it.
  // Selecting the same display again saves and reloads one matrix, so its current view is kept.
  if (m.selectedType >= 1) SAVTRN(drawing::DisplayOf(m.selectedType, m.selectedId).transform);
  m.selectedType = code;
  m.selectedId = id;
  Display& d = drawing::DisplayOf(code, id);
  TRAN(d.transform);
  const std::array<float, 4> vp = ScaledViewport(code, id);
  // Windows and viewports without extent are refused where they come in, so
  // the fitting cannot fail here.
  SKWSWI(vp, d.temp);
  // SKWSWI widened d.temp in place, so the display keeps the fitted window: one of 2 by 2 in a
  // viewport of 1 by 0.5 becomes 4 by 2.
  m.window = d.temp;
  WINDW3(m.window[0], m.window[1], m.window[2], m.window[3], m.window[4], m.window[5]);
  WINDW(m.window[0], m.window[1], m.window[2], m.window[3]);
  VPORT(vp[0], vp[1], vp[2], vp[3]);
  float cx = d.centre[0], cy = d.centre[1], cz = d.centre[2];
  int32_t one = 1;
  SKWCTR("SET", one, std::span<float>(&cx, 1), std::span<float>(&cy, 1), std::span<float>(&cz, 1));
  // A new window or eye direction of a 2D or 3D display takes effect now.
  if (code != drawing::kGraph && d.viewPending && m.drawingType < 1) {
    // While a drawing is open the flag stays set, and the eye direction waits for a later
    // selection.
    d.viewPending = false;
    SKSPOS(2, d.eye);
  }
}

// The last argument picks the field: true the shrink factor, false the label position.
void SKOSRK(std::string_view option, float& factor) { FactorOption("SKOSRK", option, factor, true); }
void SKOSLP(std::string_view option, float& factor) { FactorOption("SKOSLP", option, factor, false); }

}  // namespace korvel
