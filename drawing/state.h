// The drawing module's own state, shared by its source files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::drawing {

inline constexpr int kGraph = 1;
inline constexpr int k2D = 2;
inline constexpr int k3D = 3;
// Displays each type can hold: GRAPH, 2D, 3D.
inline constexpr std::array<int, 4> kCapacity = {0, 6, 4, 4};
inline constexpr int kMaxDevices = 10;

// One axis of a graph display: linear (1) or logarithmic (2) scale, fixed
// or free limits, the decimal format and the title.
struct GraphAxis {
  int32_t scale = 1;
  bool fixed = false;
  float min = 0.0f, max = 1.0f, step = 0.1f;
  int32_t decimals = 0;
  bool defaultTitle = true;
  std::string title;
  bool titleLocked = false;  // a title chosen in the settings stays
};

// One curve slot of a graph display: the curve id (-1 none), its colour,
// fill and curve type codes, whether the drawing may use it, and its
// contour levels (minimum, maximum, step). Marker and line type of the slot
// are kept in the display's marker and line-type lists.
struct CurveSlot {
  int32_t curve = -1;
  int32_t colour = -1;
  int32_t fill = -1;
  int32_t type = 1;
  bool drawable = true;
  std::array<float, 3> contour{0.0f, 0.2f, 1.0f};
};

// The settings a graph display takes from the user's graphics settings.
struct GraphOptions {
  int32_t grid = 3;
  int32_t adjust = 1;
  bool markers = true;
  float markerSize = 2.0f;
  std::array<int32_t, 50> lineTypes{};
  std::array<int32_t, 50> markerTypes{};
  std::array<GraphAxis, 3> axes{};
  std::string exploded;  // the exploded pie segments, blank for none
  bool pieLabelsVisible = true;
  int32_t pieLabelPosition = 1;
  int32_t pieLabelOrientation = 0;
  bool pieLabelValues = false;
  // The curves shown, in the order they were added, and the texts around
  // the plot: the legend title and the block of text lines.
  int32_t curveCount = 0;
  std::array<CurveSlot, 50> slots{};
  std::string legendTitle;
  std::vector<std::string> textLines;
};

struct Display {
  std::string name;  // without trailing blanks
  std::array<float, 6> world{};
  std::array<float, 6> frame{};
  std::array<float, 6> temp{};
  std::array<float, 4> viewport{0, 1, 0, 1};
  std::array<float, 16> transform{};
  std::array<float, 3> centre{};
  float charFactor = 1.0f;
  int32_t font = 0;
  int32_t lineType = 1;
  int32_t fill = 1;
  std::array<int32_t, 10> lineTypes{};
  std::array<float, 3> eye{0.6f, -1.0f, 0.5f};
  bool viewPending = true;
  float shrink = 1.0f;
  float labelPos = 1.0f;
  // Colour index of each drawing object 1 to 8 (-1 its default), of the
  // ten polygon edges, and the colour source of each primitive.
  std::array<int32_t, 9> colours{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int32_t, 10> edgeColours{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int32_t, 9> colourSource{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  GraphOptions graph;  // GRAPH displays only
};

struct ColourEntry {
  std::string name;  // upper case, without trailing blanks
  float hue = 0.0f;  // blue 0, red 120, green 240
  float lightness = 0.0f;
  float saturation = 0.0f;
};

struct ColourTable {
  int32_t count = 0;
  std::array<ColourEntry, 256> entries{};
  int32_t logo1 = -1;
  int32_t logo2 = -1;
  int32_t background = 0;
  int32_t foreground = 1;
  // Filled when the table is loaded on the device: hue with red at 0, and
  // lightness and saturation as fractions.
  std::array<float, 256> deviceHue{};
  std::array<float, 256> deviceLightness{};
  std::array<float, 256> deviceSaturation{};
  // The name last found whole and its entry, forgotten when the table is
  // defined again: the drawing routines name the same colour element after
  // element.
  std::string foundName;
  int32_t foundIndex = -1;
};

struct DeviceEntry {
  int32_t number = 0;
  bool initialised = false;
};

struct OpenPlotFile {
  std::string name;  // blank (empty) when none is open
  int32_t device = 0;
  bool isFile = false;
  bool unitFile = false;
};

// The extent tracker: the box of every point drawn since it was started and
// the box of those that fell inside the current window.
struct ExtentTracker {
  bool enabled = true;
  int32_t added = -1;  // negative: neither SET nor RESET called yet
  int32_t visible = -1;
  std::array<float, 6> all{};
  std::array<float, 6> seen{};
};

struct Module {
  bool initialised = false;
  bool kernelStarted = false;  // the graphics package was initialised once
  int32_t drawingType = -1;
  int32_t selectedType = 0;
  int32_t selectedId = 0;
  ColourTable colours;

  // Displays by type code 1 to 3, index id - 1; next id per type.
  std::array<std::vector<Display>, 4> displays;
  std::array<int32_t, 4> nextId{1, 1, 1, 1};
  // Eye directions and pending flags of the 2D and 3D slots before their
  // displays exist.
  float hFactor = 1.0f;
  float vFactor = 0.97f;

  // Settings.
  int32_t plotUnit = 0;
  int32_t device = 21;
  std::vector<DeviceEntry> devices{{21, false}};
  bool plotMode = false;
  int32_t plotHandle = 0;
  OpenPlotFile plotFile;
  std::string prefix;
  std::string fileName = "SKETRA";
  std::string company;
  std::string program;
  std::string version;
  std::string labelWords;
  std::array<std::string, 8> titles;
  std::array<int32_t, 4> wsWindow{50, 120, 30, 100};
  int32_t plotScale = 4;
  int32_t charMode = 1;
  int32_t charSizeMode = 2;
  float charSizeFactor = 1.0f;
  float charSizeMm = 2.0f;
  int32_t screenColour = 1;
  int32_t plotColour = 0;
  int32_t histFill = -1;
  int32_t barFill = -1;
  int32_t pieFill = -1;
  char escape = '@';
  bool colourMode = true;
  std::array<float, 3> eye{0.6f, -1.0f, 0.5f};

  // The kernel's window of the selected display (xmin, xmax, ymin, ymax,
  // zmin, zmax), the extent tracker, and the session's device area and the
  // viewport on it of the display being drawn.
  std::array<float, 6> window{0, 1, 0, 1, 0, 1};
  ExtentTracker tracker;
  std::array<float, 4> deviceArea{0, 1, 0, 1};
  std::array<float, 4> displayViewport{0, 1, 0, 1};
  float charWidth = 0.01f;
  float charHeight = 0.02f;
};

Module& State();
void ResetDrawingState();
// The colour-table index of a colour name (matched as the menus match
// it), or -1 when the table has no such colour.
int32_t ColourOfName(std::string_view name);

// Long and short page side in millimetres of plot scale row 0 to 5.
inline constexpr std::array<std::array<int32_t, 2>, 6> kPageSizes = {
    {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};

// The display record of a type code and id (both valid).
Display& DisplayOf(int32_t code, int32_t id);

// The type word of a code ("GRAPH", "2D", "3D").
std::string_view TypeWord(int32_t code);

// Looks the display of TYPE and NAME up for ROUTINE: its type code and id,
// true when found. An illegal type or a missing display is said in
// ROUTINE's words and STATUS set to kIllegalDisplayType or kNoSuchDisplay;
// STATUS is left as it is when the display is found.
bool FindDisplay(std::string_view routine, std::string_view type, std::string_view name, int32_t& code, int32_t& id,
                 int32_t& status);

// The drawing states by their index in the state checker's list (SKWCHK's
// keywords, from 1), for callers that check a state per element drawn.
inline constexpr int kStateDrawingDis = 3;
inline constexpr int kStateDrawing3D = 5;
inline constexpr int kStateSelectedDis = 7;
// SKWCHK of the state of INDEX (1 to 12): true when its value is BAD,
// reported for CALLER when REPORT.
bool CheckState(int index, bool bad, bool report, std::string_view caller);

// SKOCOL("PUT", ...) by numbers for the element drawing: drawing object
// OBJECT (1 to 8) of the selected display takes the colour named NAME, as
// SKOCOL would set it; a name the table does not hold goes through SKOCOL,
// which says so.
void PutObjectColour(int32_t object, std::string_view objectName, std::string_view name);

// SKWCTR("ADD") of the first N points of X, Y, Z, their window points given
// in WX, WY (as USRWIN makes them), without copying them.
void AddExtentPoints(std::size_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
                     std::span<const float> wx, std::span<const float> wy);
// The same, and then whether all N window points lie on one outer side of
// the window (SKWOUT of window points), in one pass.
bool AddExtentPointsOutside(std::size_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
                            std::span<const float> wx, std::span<const float> wy);
// Whether SKWCTR("ADD") takes points now (the extents are being tracked).
bool TrackingExtents();

// SKWCIN by numbers: the colour source of drawing object PRIMITIVE (1
// point, 2 line, 3 polygon surface, 4 polygon edge, 8 text) becomes SOURCE
// (-1 the default, 5 the element centroid, 6 the element node, 7 the
// element edge) in the selected display; CALLER is named when no display
// is selected.
void SetColourSource(int32_t primitive, int32_t source, std::string_view caller);

// Issues LINES (the first starts the message) with SEVERITY.
void Say(std::initializer_list<std::string_view> lines, int severity);

}  // namespace korvel::drawing
