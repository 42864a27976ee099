// Colour names and the colour table: the default, graded and given tables,
// loading them on the device, object colours by name and the colour index a
// drawing object is finally drawn with.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/attributes.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::ColourTable;
using drawing::Module;
using drawing::State;

// Hue in degrees with blue at 0, red at 120 and green at 240; lightness and saturation in percent.
// SKWCTB converts them for the device.
struct DefaultColour {
  std::string_view name;
  float hue, lightness, saturation;
};

// The position is the colour index that displays store and the default lists below refer to, so
// new colours belong at the end. The length must agree with the count of 34 that SKWCDF sets.
constexpr std::array<DefaultColour, 34> kDefault = {{
    {"BACKGROUND", 0, 0, 0},
    {"ANTI-BACKGROUND", 0, 100, 0},
    {"RED", 120, 50, 100},
    {"GREEN", 240, 50, 100},
    {"BLUE", 0, 50, 100},
    {"CYAN", 300, 50, 100},
    {"MAGENTA", 60, 50, 100},
    {"YELLOW", 180, 50, 100},
    {"ORANGE", 150, 50, 100},
    {"YELLOW-GREEN", 210, 50, 100},
    {"TURQUOISE", 270, 50, 100},
    {"CYAN-BLUE", 330, 50, 100},
    {"VIOLET", 30, 50, 100},
    {"PURPLE", 90, 50, 100},
    {"DARK-GREY", 0, 33, 0},
    {"LIGHT-GREY", 0, 66, 0},
    {"REDDISH-BROWN", 120, 50, 50},
    {"ABSINTHE", 180, 50, 50},
    {"GREYISH-GREEN", 240, 50, 50},
    {"STEEL-GREY", 300, 50, 50},
    {"LAVENDER", 0, 50, 50},
    {"GREYISH-MAGENTA", 60, 50, 50},
    {"DARK-RED", 120, 25, 100},
    {"DARK-GREEN", 240, 25, 100},
    {"DARK-BLUE", 0, 25, 100},
    {"DIM-RED", 120, 75, 100},
    {"DIM-GREEN", 240, 75, 100},
    {"DIM-BLUE", 0, 75, 100},
    {"VERY-DARK-GREY", 0, 14, 0},
    {"MEDIUM-DARK-GREY", 0, 44, 0},
    {"MEDIUM-LIGHT-GREY", 0, 56, 0},
    {"VERY-LIGHT-GREY", 0, 86, 0},
    {"BLACK", 0, 0, 0},
    {"WHITE", 0, 100, 0},
}};

// The position plus one is the object number used throughout: 4 is the polygon edge, 9 the curve,
// and those two are stored apart from the other colours.
constexpr std::array<std::string_view, 9> kObjects = {
    "POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE",
    "TEXT",  "CURVE"};
// Colour indices by object number, used by SKWGCO when no colour was chosen. With the default
// table an element centroid is yellow (7), an element node cyan (5) and an element edge red (2).
constexpr std::array<int32_t, 9> kObjectDefault = {1, 1, 1, 1, 7, 5, 2, 1, 1};
// Colours for negative object numbers, taken in turn; the length must equal the divisor 13 in
// SKWGCO.
constexpr std::array<int32_t, 13> kCycle = {7, 5, 3, 1, 6, 2, 4, 8, 9, 10, 11, 12, 13};

constexpr std::array<std::string_view, 5> kPrimitives = {"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "TEXT"};
// Runs parallel to kPrimitives and gives the object numbers of kObjects, which is why TEXT is 8
// and not 5.
constexpr std::array<int32_t, 5> kPrimitiveNumbers = {1, 2, 3, 4, 8};
constexpr std::array<std::string_view, 4> kSources = {"DEFAULT", "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE"};
// Runs parallel to kSources: -1 for the default, otherwise the object number of the element
// object.
constexpr std::array<int32_t, 4> kSourceValues = {-1, 5, 6, 7};

// Kept apart from -1, which is a real stored value meaning DEFAULT; SKOCOL returns blanks for this
// one.
constexpr int32_t kNoColour = -101;

std::string_view Part(std::string_view mode, std::size_t from, std::size_t n) {
  // Characters FROM to FROM + N - 1 (1-based), blank when the mode is shorter.
  if (mode.size() < from - 1 + n) return {};
  return mode.substr(from - 1, n);
}

// The result is a 1-based position in the list; callers take a value below 1 as no match.
int Match(std::string_view key, std::span<const std::string_view> list) {
  return KEYMAT(PaddedTrim(key), list, static_cast<int>(list.size()));
}

// The index of a colour name among the table's names, or -1.
int32_t ColourIndex(std::string_view name) {
  ColourTable& t = State().colours;
  // The index is checked against the count as well, so a remembered entry outside the current
  // table is not returned.
  if (t.foundIndex >= 0 && t.foundIndex < t.count && name == t.foundName) return t.foundIndex;
  // A name given whole (as the drawing routines give theirs) is the first
  // entry of that name, as the abbreviation match would find it.
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  // Lengths are compared without trailing blanks, so a blank-padded name still equals its entry. A
  // blank name gives 0 and skips the loop.
  const auto n = static_cast<std::size_t>(LSTNBL(name));
  for (int32_t i = 0; i < t.count && n > 0; ++i) {
    const std::string_view e = t.entries[static_cast<std::size_t>(i)].name;
    if (static_cast<std::size_t>(LSTNBL(e)) != n) continue;
    std::size_t k = 0;
    while (k < n && upper(name[k]) == upper(e[k])) ++k;
    if (k == n) {
      // Only whole names are remembered. A name found as an abbreviation below is searched again
      // each time.
      t.foundName.assign(name);
      t.foundIndex = i;
      return i;
    }
  }
  std::vector<std::string_view> names;
  for (int32_t i = 0; i < t.count; ++i) names.emplace_back(t.entries[static_cast<std::size_t>(i)].name);
  if (names.empty()) return -1;
  const int p = Match(name, names);
  return p >= 1 ? p - 1 : -1;
}

}  // namespace

int32_t drawing::ColourOfName(std::string_view name) {
  // The name found last is compared here, in place: the drawing asks for
  // one name for each element it draws.
  const ColourTable& t = State().colours;
  // The remembered index is -1 after SKWCDF has changed the table, which sends the first request
  // through the full search.
  if (t.foundIndex >= 0 && t.foundIndex < t.count && name.size() == t.foundName.size()) {
    std::size_t k = 0;
    while (k < name.size() && name[k] == t.foundName[k]) ++k;
    if (k == name.size()) return t.foundIndex;
  }
  return ColourIndex(name);
}

// Builds the table in memory only; SKWCTB loads it on the device. Mono and Specified fill from
// index 2 and leave entries 0 and 1, background and foreground, as they are.
void SKWCDF(std::string_view mode, int32_t ncol, std::span<const std::string_view> names, std::span<const float> hls) {
  ColourTable& t = State().colours;
  // The remembered name may stand at another index, or nowhere, in the new table.
  t.foundIndex = -1;
  t.logo1 = t.logo2 = -1;
  // The limit of 254 leaves room for the two reserved entries, so the count stays at 256 or below.
  const int32_t n = std::clamp(ncol, 0, 254);
  const std::string_view m = PaddedTrim(mode);
  if (m == "Default") {
    for (std::size_t i = 0; i < kDefault.size(); ++i)
      t.entries[i] = {std::string(kDefault[i].name), kDefault[i].hue, kDefault[i].lightness, kDefault[i].saturation};
    t.count = 34;
    t.logo1 = 35;
    t.logo2 = 36;
  } else if (m.substr(0, std::min<std::size_t>(4, m.size())) == "Mono") {
    // Grey keeps both at zero, as does a colour word that is not recognised.
    float hue = 0, saturation = 0;
    if (Part(m, 6, 4) == "Grey") {
    } else if (Part(m, 6, 3) == "Red") {
      hue = 120;
      saturation = 100;
    } else if (Part(m, 6, 5) == "Green") {
      hue = 240;
      saturation = 100;
    } else if (Part(m, 6, 4) == "Blue") {
      hue = 0;
      saturation = 100;
    }
    // Lightness falls evenly from 86 at index 2 to 14 at the last index. Three shades give M = 5
    // and k = 3, 4, 5, hence 86, 50 and 14.
    const float M = static_cast<float>(n + 2);
    for (int32_t i = 2; i <= n + 1; ++i) {
      const float k = static_cast<float>(i + 1);
      // One shade has no range to fall through: it takes the middle of the
      // graded range, where the formula would divide zero by zero.
      const float lightness = n == 1 ? 50.0f : (72.0f * k + 42.0f - 86.0f * M) / (3.0f - M);
      drawing::ColourEntry& e = t.entries[static_cast<std::size_t>(i)];
      e.hue = hue;
      e.lightness = lightness;
      e.saturation = saturation;
    }
    t.count = n + 2;
  } else if (m == "Specified") {
    // The shortest input decides, with three values in hls for each colour: five names with nine
    // values give three colours.
    const int32_t given = std::min({n, static_cast<int32_t>(names.size()), static_cast<int32_t>(hls.size() / 3)});
    for (int32_t i = 0; i < given; ++i) {
      drawing::ColourEntry& e = t.entries[static_cast<std::size_t>(i + 2)];
      e.name = std::string(PaddedTrim(names[static_cast<std::size_t>(i)].substr(0, 20)));
      e.hue = hls[static_cast<std::size_t>(3 * i)];
      e.lightness = hls[static_cast<std::size_t>(3 * i + 1)];
      e.saturation = hls[static_cast<std::size_t>(3 * i + 2)];
    }
    t.count = given + 2;
  } else {
    // An unknown mode leaves an empty table, in which no colour name is found.
    t.count = 0;
    t.logo1 = 1;
    t.logo2 = 2;
  }
  // A full table of 256 leaves both logo indices at -1, and SKWCTB then loads no logo colours.
  if (m != "Default" && t.count >= 2 && t.count < 256) {
    t.logo1 = t.count + 1;
    t.logo2 = t.count + 2;
  }
  t.background = 0;
  t.foreground = 1;
}

void SKWCTB() {
  if (SKWCHK("Colour Init", false, true, "SKWCTB")) return;
  ColourTable& t = State().colours;
  for (int32_t i = 0; i < t.count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // The device circle has red at 0, so hues are turned by 120 degrees: red 120 becomes 0, green
    // 240 becomes 120, and blue 0 becomes -120, which wraps to 240.
    float hue = t.entries[k].hue - 120.0f;
    if (hue < 0.0f) hue += 360.0f;
    t.deviceHue[k] = hue;
    t.deviceLightness[k] = t.entries[k].lightness / 100.0f;
    t.deviceSaturation[k] = t.entries[k].saturation / 100.0f;
  }
  // Only entries from 2 on are sent; background and foreground are not loaded here, and a table
  // with just those two sends nothing.
  if (t.count > 2) {
    const std::size_t n = static_cast<std::size_t>(t.count - 2);
    COTHLS(2, std::span<const float>(t.deviceHue).subspan(2, n),
           std::span<const float>(t.deviceLightness).subspan(2, n),
           std::span<const float>(t.deviceSaturation).subspan(2, n), t.count - 2);
  }
  if (t.logo1 >= 0 && t.logo2 >= 0) SKWLGC(t.logo1, t.logo2);
}

// These colours go straight to the device and not into the table, so no colour name leads to them.
void SKWLGC(int32_t index1, int32_t index2) {
  const std::array<float, 1> r1{0.048f}, g1{0.254f}, b1{0.603f};
  const std::array<float, 1> r2{0.273f}, g2{0.605f}, b2{0.137f};
  COTRGB(index1, r1, g1, b1, 1);
  COTRGB(index2, r2, g2, b2, 1);
}

// The colour span is input for a put and output for GET. The number matters only for polygon edges
// and curves, and a curve needs a selected graph besides the selected display.
void SKOCOL(std::string_view action, std::string_view object, int32_t number, std::span<char> colour) {
  if (SKWCHK("Selected DIS", false, true, "SKOCOL")) return;
  Module& m = State();
  const int obj = Match(object, kObjects);
  if (obj < 1) {
    MSGPUT("SKOCOL called with illegal OBJECT:");
    MSGADD(1, PaddedTrim(object));
    MSGUSE(2);
    return;
  }
  // An action other than GET is handled as a put.
  const bool get = PaddedTrim(action) == "GET";
  int32_t index = kNoColour;
  if (!get) {
    // The table is searched first and DEFAULT is tried only when no colour matches. DEFAULT is
    // stored as -1 and becomes a real colour in SKWGCO at drawing time.
    index = ColourIndex(std::string_view(colour.data(), colour.size()));
    if (index < 0) {
      const std::array<std::string_view, 1> def = {"DEFAULT"};
      if (Match(std::string_view(colour.data(), colour.size()), def) == 1) {
        index = -1;
      } else {
        MSGPUT("SKOCOL called with illegal COLOUR:");
        MSGADD(1, PaddedTrim(std::string_view(colour.data(), colour.size())));
        MSGUSE(2);
        return;
      }
    }
  }
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  int32_t got = kNoColour;
  if (obj == 9) {
    if (SKWCHK("Selected GRA", false, true, "SKOCOL")) return;
    // The graph's curves are kept with its graph options; a display without
    // a curve of that id has no colour to give or take.
    const int32_t slot = drawing::SlotOf(d.graph, number);
    if (slot < 0) {
      got = kNoColour;
      if (!get) return;
    } else if (!get) {
      d.graph.slots[static_cast<std::size_t>(slot)].colour = index;
      return;
    } else {
      got = d.graph.slots[static_cast<std::size_t>(slot)].colour;
    }
  } else if (obj == 4) {
    if (!get) {
      // A put with a number below 1 sets the whole row of edges, and one above 10 is ignored
      // without a message, whereas GET reports both.
      if (number < 1) {
        d.edgeColours.fill(index);
      } else if (number <= 10) {
        d.edgeColours[static_cast<std::size_t>(number - 1)] = index;
      }
      return;
    }
    if (number < 1 || number > 10) {
      MSGPUT("SKOCOL called with GET and illegal polygon");
      MSGADD(1, "edge number:");
      MSGADI(1, number);
      MSGUSE(2);
      PadInto(colour, "");
      return;
    }
    got = d.edgeColours[static_cast<std::size_t>(number - 1)];
  } else {
    if (!get) {
      d.colours[static_cast<std::size_t>(obj - 1)] = index;
      return;
    }
    got = d.colours[static_cast<std::size_t>(obj - 1)];
  }
  // The stored index may lie beyond a smaller table set since; it then reads back as blanks, like
  // kNoColour.
  if (got == -1) {
    PadInto(colour, "DEFAULT");
  } else if (got < 0 || got >= m.colours.count) {
    PadInto(colour, "");
  } else {
    // A copy is changed to capitals, because names given with Specified keep their own letter case
    // in the table.
    std::string name = m.colours.entries[static_cast<std::size_t>(got)].name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    PadInto(colour, name);
  }
}

void SKWCIN(std::string_view primitive, std::string_view object) {
  if (drawing::CheckState(drawing::kStateSelectedDis, false, true, "SKWCIN")) return;
  const int p = Match(primitive, kPrimitives);
  if (p < 1) {
    MSGPUT("SKWCIN called with illegal primitive:");
    MSGADD(1, PaddedTrim(primitive));
    MSGUSE(2);
    return;
  }
  const int o = Match(object, kSources);
  if (o < 1) {
    MSGPUT("SKWCIN called with illegal high-level object:");
    MSGADD(1, PaddedTrim(object));
    MSGUSE(2);
    return;
  }
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  // Both matches are 1-based positions. TEXT is match 5, object number 8 and so slot 7; with
  // ELEMENT-NODE that slot receives 6.
  d.colourSource[static_cast<std::size_t>(kPrimitiveNumbers[static_cast<std::size_t>(p - 1)] - 1)] =
      kSourceValues[static_cast<std::size_t>(o - 1)];
}

// A short way for callers that know the object number: it skips matching the object name. Unknown
// colours, DEFAULT, curves and a missing display go to SKOCOL, which stores or reports them.
void drawing::PutObjectColour(int32_t object, std::string_view objectName, std::string_view name) {
  const int32_t index = object >= 1 && object <= 8 ? ColourIndex(name) : -1;
  if (index < 0 || drawing::CheckState(drawing::kStateSelectedDis, false, false, "")) {
    // Said by SKOCOL in its own words.
    std::string colour(name);
    SKOCOL("PUT", objectName, 0, std::span<char>(colour.data(), colour.size()));
    return;
  }
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  // Fills the edges just as SKOCOL does for number 0, so both ways leave the same state.
  if (object == 4) d.edgeColours.fill(index);
  else d.colours[static_cast<std::size_t>(object - 1)] = index;
}

// Takes numbers where SKWCIN takes names. The primitive is a 1-based object number and is not
// checked here, so the caller must pass a valid one; source is a value as in kSourceValues.
void drawing::SetColourSource(int32_t primitive, int32_t source, std::string_view caller) {
  if (drawing::CheckState(drawing::kStateSelectedDis, false, true, caller)) return;
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  d.colourSource[static_cast<std::size_t>(primitive - 1)] = source;
}

int32_t SKWGCO(int32_t objnum, int32_t colour) {
  const Module& m = State();
  const ColourTable& t = m.colours;
  // Comes before the other choices: with colour mode off, even an explicitly chosen colour is
  // drawn in the foreground, and only the background index gets past this test.
  if (!m.colourMode && colour != t.background) return t.foreground;
  if (colour >= 0) return colour;
  if (objnum >= 1 && objnum <= 8) return kObjectDefault[static_cast<std::size_t>(objnum - 1)];
  if (objnum < 0) {
    // Written so that the most negative number cannot overflow.
    const int64_t k = (-static_cast<int64_t>(objnum) - 1) % 13;
    return kCycle[static_cast<std::size_t>(k)];
  }
  // Left for object number 0 and those above 8 without a chosen colour; the drawing still gets a
  // usable index.
  MSGPUT("Illegal use of SKWGCO: Trying to get a");
  MSGADD(1, "default colour for an unknown object");
  MSGADD(1, "number:");
  MSGADI(1, objnum);
  MSGUSE(2);
  return t.foreground;
}

}  // namespace korvel
