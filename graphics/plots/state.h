// The presentation state: one record for the whole process, set to its
// defaults by G6INIT at the first presentation call, and the internal
// routines the presentation routines share.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

using PresentationMatrix = std::array<float, 16>;  // row by row, points are row vectors

// The axis that the label, title and grid routines work on.
struct CurrentAxisRecord {
  float dmin = 0.0f, dmax = 0.0f, step = 0.0f;
  float t0 = 0.0f;       // first tick value
  float length = 0.0f;   // page length of the axis
  float d0 = 0.0f;       // page distance of the first tick from the axis start
  float spacing = 0.0f;  // tick spacing on the page
  int32_t ticks = 0;
  float offset = 0.0f;  // how far annotation has reached across the axis
  float sign = 1.0f;    // outward sign
  PresentationMatrix frame{};
};

// A label number format: kind (0 automatic, 1 integer, 2 fixed, 3
// exponent), field width, decimals.
struct NumberFormat {
  int32_t kind = 0, width = 0, decimals = 0;
};

struct PieOptions {
  int32_t inside = 1;
  bool rotate = false;
  float explode = 0.0f;
  float boxMargin = 0.5f;
  int32_t arrow = 1;
  int32_t angleMode = 1;
  float angle = 0.0f;  // degrees
  bool justify = false;
  float justifyDistance = 0.0f;
  bool showData = false;
  std::string dataText = " ";
  bool showPercent = true;
  std::string percentText = "%";
  std::string prefix = " ";
  int32_t textColour = -1;
  int32_t boxColour = 0;
  int32_t frameColour = -1;
  bool textBox = true;
  bool frameBox = true;
  bool sum = false;
  int32_t outline = -1;
  float innerDistance = 1.0f, outerDistance = 1.0f;
  int32_t arrowColour = -1;
  bool segmentBlanking = true;
  NumberFormat dataFormat{0, 0, 0};
  NumberFormat percentFormat{2, 3, 1};
  int32_t textJustify = 2;
  int32_t arrowMode = 0;
  float arrowLength1 = 0.0f, arrowLength2 = 0.0f;
  int32_t boxWidthMode = 0;
  float boxWidth = 0.0f;
  float arrowSize = 0.3f;
  int32_t boxPosition = 0;
};

struct PieState {
  float x = 0.0f, y = 0.0f, radius = 0.0f;
  int32_t count = 0;
  float scale = 0.0f;
  std::array<float, 31> bounds{};
  std::array<float, 31> percent{};  // [1..30]
  PieOptions options;
  NumberFormat automaticFormat;  // the data format PIEDEF found for all values
  int32_t flag = 0;              // 0 never initialised, 1 options set, 2 reset asked
};

struct PresentationState {
  // ---- entry bracket ----
  std::array<int32_t, 5> stack{};
  int32_t depth = 0;
  int32_t outerCall = 0;
  bool initialised = false;

  // ---- page and axes ([1..3]) ----
  std::array<float, 4> pmin{}, pmax{};
  std::array<bool, 4> pageChanged{};
  std::array<float, 4> dmin{}, dmax{}, step{};
  std::array<bool, 4> axisChanged{}, axisDefined{};
  bool scalingValid = false;
  std::array<float, 4> scale{}, offset{};  // page = scale * data + offset
  std::array<float, 4> t0{}, spacing{}, d0{};
  std::array<int32_t, 4> ticks{};
  float undefinedValue = 1.0e30f;
  float tiny = 1e-6f;

  // ---- current axis ----
  int32_t axis = 0;
  int32_t side = 0;
  CurrentAxisRecord current;
  std::array<std::array<float, 3>, 4> savedOffset{};  // [axis 1..3][side 1..2]
  std::array<std::array<bool, 3>, 4> drawn{};
  bool standardRotation = true;

  // ---- annotation ----
  std::array<int32_t, 4> annotation{};
  float titleFactor = 1.0f;
  std::array<float, 10> chars{};  // the kernel's ten real character attributes
  int32_t axisLineType = 1;

  // ---- plotting ----
  std::array<int32_t, 4> coordinateAxis{0, 1, 2, 2};  // coordinate 1..3 -> axis (0 none)
  std::array<float, 4> lastRaw{};
  float hatchSpacing = 2.0f;  // mm
  float fineHatch = 0.3f;     // mm
  int32_t outlineLineType = 1;

  // ---- pen ----
  float penX = 0.0f, penY = 0.0f;

  // ---- hatch repetition ----
  int32_t hatchLines = 1;
  float hatchBand = 0.0f;
  int32_t crossLines = 0;
  float crossBand = 0.0f;

  PieState pie;
};

// The state (built on first use; cleared by ResetPresentationState).
PresentationState& Presentation();
// Puts the presentation state back to its state at process start (the next
// presentation call initialises it afresh). Registered with the reset
// registry.
void ResetPresentationState();

// ---- entry, exit, errors ----

void G6ENTR(int32_t number);
void G6EXIT();
void G6ARGN(int32_t n);
void G6INIT();
// Range check of an integer argument (code 113 outside LOW..HIGH).
int32_t G6ICHK(int32_t value, int32_t low, int32_t high);
// Reports CODE with VALUE in the name of the running presentation routine.
void G6ERR(int32_t code, int32_t value);
// Option-name matching: the 1-based entry of TABLE (COUNT entries of
// ENTRYLEN characters) that TEXT begins with, 0 for none.
int32_t G6OPTN(std::string_view table, int32_t count, std::string_view text, int32_t entrylen);

// ---- page and scaling ----

void G6AXTR();
void G6AXDF(int32_t k);
// Saves the current offset under the current (axis, side).
void G6SAVO();
// Value I (1-based) of coordinate K from ARRAY, in page units.
float G6TVAL(int32_t k, std::span<const float> array, int32_t i);

// ---- pen and polylines ----

void G6PEN(float x, float y, int32_t ltype);
void G6PLIN(std::span<const float> x, std::span<const float> y, int32_t n, bool closed, int32_t ltype);
int32_t G6BLNK(std::span<const float> x, std::span<const float> y, int32_t n, int32_t flag);
// Sector polygon: at most NMAX - 1 arc points and the centre; N the count.
void G6ARCP(float cx, float cy, float r, float a1, float span, int32_t nmax, float* x, float* y, int32_t& n);

// ---- formats ----

// Formats VALUE into a 30-character field; returns the label (the field from
// its first character).
std::string G6LFMT(float value, int32_t kind, int32_t width, int32_t ndec);
// Writes VALUE right-aligned into TEXT (all of it is overwritten); returns
// the 0-based position of the first character, -1 when it does not fit.
int32_t G6RFMT(float value, char letter, int32_t ndec, std::string& text);
int32_t G6IFMT(int32_t value, int32_t base, std::string& text);

// ---- hatching and markers ----

using AreaRoutine = int32_t (*)(std::span<float> x, std::span<float> y, int32_t npts, std::span<const int32_t> parts,
                                int32_t nholes, float xref, float yref, float spacing, float angle, int32_t style);
int32_t G6HATC(std::span<float> x, std::span<float> y, int32_t npts, std::span<const int32_t> parts, int32_t nholes,
               float xref, float yref, float spacing, float angle, int32_t style);
int32_t G6FILL(std::span<float> x, std::span<float> y, int32_t npts, std::span<const int32_t> parts, int32_t nholes,
               float xref, float yref, float spacing, float angle, int32_t style);
void G6MARK(int32_t imark, float xp, float yp, float& size);
// The marker table code of marker M (0 to 89).
int32_t G6MCODE(int32_t m);
void G6BOX(float x0, float y0, float width, float height, int32_t flag);

// Reads the kernel's ten real character attributes into the state.
void G6CHRS();
// The text without trailing blanks.
std::string_view G6TRIM(std::string_view text);

}  // namespace korvel
