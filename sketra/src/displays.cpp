// Named displays: the display table, lookup by type and name, creation,
// reset and selection, and the element shrink and label-position factors.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"

namespace korvel {
namespace {

using sketra::Display;
using sketra::Module;
using sketra::State;

std::array<float, 6> InitialWindow(int32_t code) {
  if (code == sketra::kGraph) return {0, 1, 0, 1, 0, 1};
  return {-1, 1, -1, 1, -1, 1};
}

// Puts the display's own settings back to those of a new display of its type.
void ResetRecord(int32_t code, Display& d) {
  const std::array<float, 6> w = InitialWindow(code);
  d.world = d.frame = d.temp = w;
  d.viewport = {0, 1, 0, 1};
  d.centre = {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
  // A new display views along the z axis: the plan view of a graph, and the
  // identity a 2D or 3D display starts from before its eye direction is
  // applied at its first selection.
  d.transform = {};
  for (std::size_t i = 0; i < 4; ++i) d.transform[i * 5] = 1.0f;
  d.charFactor = 1.0f;
  d.font = 0;
  d.lineType = 1;
  d.fill = 1;
  d.lineTypes.fill(1);
  d.colours.fill(-1);
  d.edgeColours.fill(-1);
  d.colourSource.fill(-1);
  if (code != sketra::kGraph) {
    d.shrink = 1.0f;
    d.labelPos = 1.0f;
  }
}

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
  if (m.selectedType < 1) {
    // No display to read or store the factor in.
    if (get) factor = 1.0f;
    return;
  }
  Display& d = sketra::DisplayOf(m.selectedType, m.selectedId);
  float& value = shrink ? d.shrink : d.labelPos;
  if (get) {
    factor = value;
  } else {
    value = std::clamp(factor, 0.0f, 1.0f);
  }
}

}  // namespace

void SKWFND(std::string_view type, std::string_view name, int32_t& code, int32_t& id, int32_t& status) {
  const std::string_view t = PaddedTrim(type);
  code = 0;
  for (int32_t c = 1; c <= 3; ++c)
    if (t == sketra::TypeWord(c)) code = c;
  if (code == 0) {
    status = 4;
    return;
  }
  const std::string_view n = PaddedTrim(name);
  const auto& list = State().displays[static_cast<std::size_t>(code)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == n) {
      id = static_cast<int32_t>(i + 1);
      return;
    }
  }
  status = 2;
}

void SKNDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0, st = 0;
  SKWFND(type, name, code, id, st);
  if (st == 4) {
    MSGPUT("ERROR: SKNDIS called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    status = 4;
    return;
  }
  if (st == 0) {
    MSGPUT("Cannot initialize new");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("There is another display with the same name.");
    MSGUSE(2);
    status = 6;
    return;
  }
  status = 0;
  const std::size_t c = static_cast<std::size_t>(code);
  if (m.nextId[c] > sketra::kCapacity[c]) {
    MSGPUT("No more");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "displays available.");
    MSGADD(1, "Cannot initialize new display.");
    MSGUSE(2);
    status = 1;
    return;
  }
  ++m.nextId[c];
  Display d;
  d.name = std::string(PaddedTrim(name).substr(0, 40));
  d.eye = m.eye;
  m.displays[c].push_back(d);
  SKIDIS(type, name, status);
}

void SKIDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  SKWFND(type, name, code, id, status);
  if (status == 4) {
    MSGPUT("ERROR: SKIDIS called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    return;
  }
  if (status == 2) {
    MSGPUT("There is no");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("Please call SKNDIS before SKIDIS.");
    MSGUSE(2);
    return;
  }
  const bool selected = m.selectedType == code && m.selectedId == id;
  if (m.drawingType >= 1 && !selected) {
    MSGPUT("Programming error using Sketra routine SKIDIS");
    MSGPUT("Cannot initialize a display while it is being");
    MSGADD(1, "drawn");
    MSGUSE(2);
    return;
  }
  ResetRecord(code, sketra::DisplayOf(code, id));
}

void SKSDIS(std::string_view type, std::string_view name, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  SKWFND(type, name, code, id, status);
  if (status == 4) {
    MSGPUT("ERROR: SKSDIS called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    return;
  }
  if (status == 2) {
    MSGPUT("There is no");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("Please call SKNDIS before SKSDIS.");
    MSGUSE(2);
    return;
  }
  const bool selected = m.selectedType == code && m.selectedId == id;
  if (m.drawingType >= 1 && !selected) {
    MSGPUT("Another display is currently being drawn.");
    MSGPUT("Cannot select");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGUSE(2);
    status = 3;
    return;
  }
  // Selecting sets the display's window, viewport and view in the kernel,
  // which the window and view part of the module does; until it is there the
  // selection is refused rather than left half made.
  MSGPUT("SKSDIS: selecting a display on the device is not available in this version");
  MSGUSE(2);
  status = 1;
}

void SKOSRK(std::string_view option, float& factor) { FactorOption("SKOSRK", option, factor, true); }
void SKOSLP(std::string_view option, float& factor) { FactorOption("SKOSLP", option, factor, false); }

}  // namespace korvel
